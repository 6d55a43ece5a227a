// Mire::Chapter2_Pharmacy: the pharmacy's ground floor ("CH2-Pharmacy", parent "Chapter1-roadfork"). The
// paper shelf's folder, read paper by paper in its nested close-ups down to the key card; the table's
// note that lemon juice reveals as the road fork's mailbox code; the cellar door the crowbar opens; the
// counter's search in two passes; and the door upstairs, which the cords-and-bulbs game stands before
// until it is won. Everything shown is rebuilt from the scene's variables on every entry and whenever a
// close-up opens. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class VaoDoors;

class Chapter2_Pharmacy : public KeySceneBase {
public:
    Chapter2_Pharmacy(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;

    void RefreshShelfCloseUp(float seconds, bool justOpened);
    void RefreshTableCloseUp(float seconds, bool justOpened);
    void RefreshRoom(float seconds);

    VaoDoors *GetDoor() const { return door.GetLive(); }

private:
    void ReadRevealedNote();

    ObjHandle<VaoDoors> door;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
