// The chapter-2 plays that both the places' suites and the chapter's walkthrough make: a search or a
// mini-game played through the window from the moment the player is in it, to its end. Each checks
// through GoogleTest (ASSERTs: call it, then stop on HasFatalFailure). Main thread only.
#pragma once

#include "tests/kit/SceneKit.h"

#include <string>

namespace ContentKit {

// The pharmacy counter's search, pass 1 (to the clip) or pass 2 (to the button), until its completion
// window shows.
void PlayThePharmacySearch(SceneKit::Kit &kit, int pass);
// The upper floor's chair search, until its completion window shows.
void PlayTheChairSearch(SceneKit::Kit &kit);
// The upper floor's locker search, until its completion window shows.
void PlayTheLockerSearch(SceneKit::Kit &kit);
// The Santos house table's search, pass 1 (to the net) or pass 2 (to the pick), until its completion
// window shows.
void PlayTheSantosSearch(SceneKit::Kit &kit, int pass);
// The workshop's search behind the shelves, until its completion window shows.
void PlayTheWorkshopSearch(SceneKit::Kit &kit);
// The ferry's search, until its completion window shows.
void PlayTheFerrySearch(SceneKit::Kit &kit);

// The workshop's table game: each card carried from its box to its place in the device, until the game is
// won and has left.
void PlayTheWorkshopTable(SceneKit::Kit &kit);
// The ferry's control panel: the valves turned and the amounts pressed to its solution.
void PlayTheFerryPanel(SceneKit::Kit &kit);

// In the printing press with the roll, the ink, the button and the knife in the inventory: the three put on
// the lower roller, the print made by the skip button, the knife put on the roller to cut the number.
void PrintThePressBySkip(SceneKit::Kit &kit);
// In a Morgana's room game that waits for an item on its board: the item (in the inventory) put in where
// the spot lies, the game skipped with its skip button, until its prize shows and the game takes input.
void PutInAndSkipToThePrize(SceneKit::Kit &kit, const std::string &game, const std::string &item,
                            const std::string &spot, const std::string &prize);

} // namespace ContentKit
