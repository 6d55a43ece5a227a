// Mire::CE_MuseumStreet: the street in front of the museum in the bonus chapter ("CE-Museum-street-scene",
// parent the square). The bench holds the blue cross; the soda machine is a mini-game whose reward, the
// mantis tablet, unlocks the museum door, which then opens under the pointer and leads into the hall.
// Once the hall has collapsed the door is shut for good and the lift cabin, down in the street, is the
// way up to the roof; the first entry after the collapse gives the map its locations back. Everything
// shown is rebuilt from the variables on every entry. Main thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <string>

namespace Mire {

class VaoDoors;

class CE_MuseumStreet : public KeySceneBase {
public:
    CE_MuseumStreet(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;

    void RefreshBench(float seconds, bool withRemark);
    void RefreshDoor(float seconds, bool withRemark);

    VaoDoors *GetDoor() const;

private:
    void RefreshLift();
    void GiveBackTheMap();

    ObjHandle<VaoDoors> door;
    HostedMiniGame sodaMachine;
};

} // namespace Mire
