// Mire::Chapter1_MuseumStoreRoom: the museum's store room ("CH1-MuseumStoreRoom", parent "CH1-Museum").
// A blind hides the way into its search; the glove takes the bulb from the red lamp; the box holds the
// train and the ticket; the plate lies in the open. All its state lives in game variables, restored at
// every entry. Main thread only.
#pragma once

#include "scenes/KeySceneBase.h"

namespace Mire {

class Chapter1_MuseumStoreRoom : public KeySceneBase {
public:
    Chapter1_MuseumStoreRoom(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;

    void RefreshHoEntry(float seconds);
    // justOpened: the close-up has just been opened, which brings up its remark.
    void RefreshBox(float seconds, bool justOpened);
    void RefreshLamp(float seconds, bool justOpened);
};

} // namespace Mire
