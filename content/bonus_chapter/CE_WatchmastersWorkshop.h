// Mire::CE_WatchmastersWorkshop: the watchmaster's workshop in the town of the bonus chapter
// ("CE-Watchmasters-workshop-scene", parent the town, whose way back runs along the bottom edge). The
// spider's little helper takes the big clock down from the wall, the clock opener made on the work table
// from screws, pins and screwdrivers opens it onto the watchmaster's game, and once that game is won the
// next entry shows the clock destroyed. The mechanical doll gives the weight for the drumstick; the
// workshop's search lies behind its own door. Everything shown is rebuilt from the scene's variables on
// every entry, the table's nine carried parts on every opening of its close-up. Main thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <array>
#include <string>

namespace Mire {

class CutSceneMonolog;
class DreamInteractiveObjExt;

class CE_WatchmastersWorkshop : public KeySceneBase, public DreamInteractiveObjListener {
public:
    // The table's parts in this order: screwdrivers 1 to 3, screws 1 to 3, pins 1 to 3.
    static constexpr int kGroups = 3, kTableParts = 3 * kGroups;

    CE_WatchmastersWorkshop(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;
    void OnMonologClosed(int id) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    void RefreshClock(float seconds, bool withRemark);
    void RefreshDoll(float seconds, bool withRemark);
    void RefreshTable(float seconds, bool withRemark);

    CutSceneMonolog *GetMonolog() const;
    // A carried part of the table (index as above), only while the table's close-up is open; else null.
    DreamInteractiveObjExt *GetTablePart(int index) const;

private:
    void MakeTableParts();
    void DestroyTableParts();
    void ShowPart(int index, bool shown, float seconds);
    void GroupDriven(int group);
    void StartMovieCutScene(const char *movie, const char *sound);

    ObjHandle<CutSceneMonolog> monolog;
    std::array<ObjHandle<DreamInteractiveObjExt>, kTableParts> tableParts;
    ScriptedPlays plays{this, true};
    HostedMiniGame watchGame;
};

} // namespace Mire
