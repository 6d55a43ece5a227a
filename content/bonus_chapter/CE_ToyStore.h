// Mire::CE_ToyStore: the toy shop of the town ("CE-ToyStore", parent the town, whose way back runs along
// the bottom edge). The toy railway's close-up takes the driver figure and the lever in either order, and
// the train then rides round the shop and brings back the screwdrivers, riding on for good once they are
// taken; the slot machine's close-up takes the weight, which opens its door onto the driver figure. The
// shop hosts its search and the paw spider's game: while the game is unsolved the shop shows what has gone
// into its machine; the first entry after the win plays the spider's movie inside a silent monologue, and
// the shop then shows the damage and the spider's paw. Everything shown is rebuilt from the scene's
// variables on every entry. Main thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <string>

namespace Mire {

class CutSceneMonolog;

class CE_ToyStore : public KeySceneBase {
public:
    CE_ToyStore(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologStarted(int id) override;
    void OnMonologClosing(int id) override;

    void RefreshRailway(float seconds, bool withRemark);
    void RefreshSlotMachine(float seconds, bool withRemark);
    void RefreshHoAndMiniGame();

    // The paw movie's monologue while it runs, else null.
    CutSceneMonolog *GetPawMonolog() const;

private:
    void PutOnLocomotive(const wchar_t *flag, int task, const char *sound);
    void Ride();
    void HangWeight();

    ObjHandle<CutSceneMonolog> pawMonolog;
    HostedMiniGame pawSpider{"CE-ToyStore-PawSpiderMG", "CATCHER_MG"};
    ScriptedPlays plays{this, true};
};

} // namespace Mire
