// Mire::Chapter3_Cab: the cab before the station ("CH3-Cab", parent "CH1-StreetBeforeStation"). A short
// visit in three stages kept in the game's "CH3_Cab_MonologPart": the driver speaks in a skippable frame,
// then the shovel waits behind his seat, and once it is taken the ending plays and the cab lets the
// player out, as it does again on every later visit. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;

class Chapter3_Cab : public KeySceneBase {
public:
    Chapter3_Cab(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;
    void OnMonologClosed(int id) override;
    void OnCongratulationClosed(std::wstring itemId) override;

    void RefreshStage();

    // The driver's frame while it runs, null once it has gone.
    CutSceneMonolog *GetMonolog() const;

private:
    void PlayIfThere(const char *movieId);
    // The end of the visit: the way back pressed as a player would.
    void LetThePlayerOut();

    ObjHandle<CutSceneMonolog> monolog;
    // The shovel's item window is up: leaving now would lose the shovel on its way to the inventory.
    bool spadeWindowOpen = false;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
