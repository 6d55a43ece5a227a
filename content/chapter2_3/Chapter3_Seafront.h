// Mire::Chapter3_Seafront: the seafront before the burning fire station ("CH3-Seafront", parent
// "CH3-Pier"). The fireman's panic on the first arrival; the bobber fixing the station door's board, after
// which he goes to put the fire out and the doors of the fire depot and the parents' house open; his
// close-up, where he offers the butterfly figure; the scissors and the spatula on the barrow; the
// butterflies game hosted here, whose win opens the entomologist's house. Everything shown is rebuilt from
// the scene's variables and the game's state on every entry. Main thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;
class VaoDoors;

class Chapter3_Seafront : public KeySceneBase {
public:
    Chapter3_Seafront(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;

    void RefreshFireman();
    void RefreshDoor(bool withRemark);
    void RefreshFiremanCloseUp(float fadeSeconds);
    void RefreshBarrow(bool withRemark);
    void RefreshButterflies();

    // The monologue raised last while it runs, else null.
    CutSceneMonolog *GetMonolog() const;
    VaoDoors *GetEntomologistDoor() const;
    VaoDoors *GetParentsDoor() const;
    VaoDoors *GetDepotDoor() const;

private:
    void RaiseMonolog(int id);
    // The fireman has gone to put the fire out: the scene without the fire, both doors swinging open.
    void FireIsOut();
    void PlayLooped(const char *movieId);

    ObjHandle<CutSceneMonolog> monolog;
    ObjHandle<VaoDoors> entomologistDoor, parentsDoor, depotDoor;
    ScriptedPlays plays{this, true};
    HostedMiniGame butterflies;
    bool fireLoopOn = false;
};

} // namespace Mire
