// Mire::Chapter3_ParentsHouse: the burning house of Morgana's parents ("CH3-ParentsHouse", parent
// "CH3-Seafront"). A board laid over the burning floor and the bucket of water poured on the fire, which
// plays the fire-out movie in a skippable frame; the ashes searched for the igniter and the keys; the
// tube's bolt turned with the wrench and the tube taken; the chair's spring cut with the scissors and
// taken; the key game at the child room's door, open once the fire is out, whose win opens the door.
// Everything shown is rebuilt from the scene's variables and the key game's state on every entry. Main
// thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;
class VaoDoors;
struct FastenedPart;

class Chapter3_ParentsHouse : public KeySceneBase {
public:
    Chapter3_ParentsHouse(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;

    void RefreshTube(float seconds, bool withRemark);
    void RefreshChair(float seconds, bool withRemark);
    void RefreshFire(float seconds);
    void RefreshAshes(float seconds);
    void RefreshDoor();

    // The fire-out frame while it runs, else null; the door to the child room, null without its animation.
    CutSceneMonolog *GetMonolog() const;
    VaoDoors *GetDoor() const;

private:
    void RefreshFastened(const FastenedPart &part, float seconds, bool withRemark);
    void LoosenWithTool(const FastenedPart &part);
    void TakeLoosened(const FastenedPart &part);

    ObjHandle<CutSceneMonolog> monolog;
    ObjHandle<VaoDoors> door;
    HostedMiniGame keyGame;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
