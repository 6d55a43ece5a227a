/*
 * Turns a hosted mini-game's stored state into what its location does: opening or closing the way
 * in, and one-time reactions. The state is read from the game-wide variables at each call and
 * never kept here, so the answers follow the game. What has already happened is remembered outside
 * too, in booleans of the profile and of the scene.
 */
#include "content/HostedMiniGame.h"

#include "content/LocationSteps.h"
#include "framework/MireProfile.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"

namespace Mire {

namespace {

constexpr int kNotStarted = 2, kSolved = 1;

} // namespace

HostedMiniGame::HostedMiniGame(std::string game, std::string entryCatcher)
    : gameId(std::move(game)), entryId(std::move(entryCatcher)) {}

int HostedMiniGame::State() const {
    return GetGameVarInt(WidenString(gameId) + L"_GAME_STATE", kNotStarted);
}

bool HostedMiniGame::IsDone() const {
    return State() == kSolved;
}

void HostedMiniGame::RefreshEntry(HoGameScene *location, bool reachable) const {
    SetInPlay(location, entryId, reachable && !IsDone());
}

bool HostedMiniGame::FirstVisitAfterDone(HoGameScene *location, const std::wstring &onceFlag) const {
    // This test comes before the flag is touched, so visits made while the game is unsolved don't
    // use up the one-time step.
    if (!IsDone()) return false;
    // The location's own scene variable, named in full: the game may be the scene loaded last.
    const std::wstring key = WidenString(location->GetSceneId()) + L"_" + onceFlag;
    Profile *profile = Profile::GetInstance();
    if (!profile->GetBool(key, true)) return false;
    profile->SetBool(key, false);
    return true;
}

int HostedMiniGame::TakeNewLogState(bool logWin) const {
    static constexpr struct {
        int state;
        const wchar_t *suffix;
    } kLogFlags[] = {{2, L"_log_GAME_NOT_STARTED"},
                     {0, L"_log_GAME_IN_PROCESS"},
                     {3, L"_log_GAME_WIN_NOT_COMPLETE_WITHOUT_INVENTORY"},
                     {4, L"_log_GAME_WIN_NOT_COMPLETE_WITH_INVENTORY"},
                     {1, L"_log_GAME_WIN"}};
    const int state = State();
    const std::wstring game = WidenString(gameId);
    for (const auto &log : kLogFlags) {
        // Each state has one row, so a state already logged ends in -1: state 3 returns 3 at the
        // first call and -1 at the next.
        if (log.state != state || (log.state == kSolved && !logWin)) continue;
        const std::wstring key = game + log.suffix;
        if (Flag(key.c_str())) continue;
        SetFlag(key.c_str());
        return state;
    }
    return -1;
}

} // namespace Mire
