// Mire::HostedMiniGame: a location's side of a mini-game it hosts. The way in is a teleport catcher of
// the location's file whose target is the game; the way back is the game's own back catcher, which the
// registry points at the game's parent, this location. The location learns the outcome only from the
// game's state, read again on every visit, and may have something happen by itself once, on the first
// visit after the game is done (a close-up opening, a door swinging open). Main thread only.
#pragma once

#include <string>

namespace Mire {

class HoGameScene;

class HostedMiniGame {
public:
    HostedMiniGame(std::string gameId, std::string entryCatcherId);

    // The game's state as the game stored it ("<game id>_GAME_STATE"), 2 when it never did.
    int State() const;
    // Only 1 counts as done: a game that ends a skip like a win stores 1 for it too, and the states
    // between (a skip still to be played out, a ticket still to be taken) leave the location as it was.
    bool IsDone() const;

    // The way in is in play while the game can be reached and is not done, and out of play once it is
    // done. Looked up in the open close-ups first, then in the scene; a missing one is logged.
    void RefreshEntry(HoGameScene *location, bool reachable = true) const;

    // True exactly once: at the first call after the game is done, which clears the location's scene flag
    // (true until then) so that the step never happens by itself again; false before the game is done.
    bool FirstVisitAfterDone(HoGameScene *location, const std::wstring &onceFlag) const;

    // The start-hook watch of the game's log flags, the location's scene booleans "<game id>_log_GAME_…"
    // for the states 2, 0, 3, 4 and 1, tested in that order: the first state that is the game's and whose
    // flag is still false has its flag set and is returned, for the location's one-time reaction to it;
    // -1 when there is none. Each state so reaches the location once, however often it is entered.
    // Without logWin the win is never noted (a location that reacts to it on every visit keeps no flag).
    int TakeNewLogState(bool logWin = true) const;

    const std::string &GetId() const { return gameId; }
    const std::string &GetEntryId() const { return entryId; }

private:
    std::string gameId;
    std::string entryId;
};

} // namespace Mire
