// Mire::CE_CaveEntrance: the rainy entrance of the spider's cave outside the town ("CE-CaveEntrance",
// parent the town, whose way back runs along the bottom edge). The first arrival shows the heroes going
// in through the open door over a hidden scene; afterwards the door is shut until the spider seal is set
// into it, and the mat laid over the thorny bush frees the hammer. Everything shown is rebuilt from the
// scene's variables on every entry. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <string>

namespace Mire {

class CutSceneMonolog;
class VaoDoors;

class CE_CaveEntrance : public KeySceneBase {
public:
    CE_CaveEntrance(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;
    void OnMonologClosed(int id) override;

    void RefreshBush(float seconds, bool withRemark);
    void RefreshDoor(float seconds, bool withRemark);
    void RefreshTree(float seconds, bool withRemark);
    void RefreshNote(float seconds);

    VaoDoors *GetDoor() const;
    CutSceneMonolog *GetMonolog() const;

private:
    void StartHeroesVideo();
    void MatLaid();

    ObjHandle<VaoDoors> door;
    ObjHandle<CutSceneMonolog> monolog;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
