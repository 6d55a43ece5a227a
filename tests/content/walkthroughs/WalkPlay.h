// The plays every walkthrough is made of, each through the window as a player plays it: a way walked
// through, a close-up opened, an item taken or used, time until the scene takes input again. Each checks
// through GoogleTest (ASSERTs): a failed one ends the walkthrough's step (SceneKit::Played). On each arrival
// in a place, each close-up opened and after each click, item and wait, the plays note the catchers that
// take a click over nothing drawn, for the walkthrough to list at its end. Main thread only.
#pragma once

#include "tests/kit/SceneKit.h"

#include <string>
#include <vector>

namespace WalkPlay {

// Through a door or way (the catcher) into the scene it leads to, once the catcher takes the click.
void Through(SceneKit::Kit &kit, const std::string &catcher, const std::string &scene);
// The same, checking first that the hint button points at the way on (the next task lies beyond it).
void WalkOnThrough(SceneKit::Kit &kit, const std::string &catcher, const std::string &scene);
void Open(SceneKit::Kit &kit, const std::string &catcher, const std::string &closeUp);
// A pick-up ("inv_<item>_o") taken, until the item is in the inventory.
void Take(SceneKit::Kit &kit, const std::string &item);
void ClickOn(SceneKit::Kit &kit, const std::string &id, int steps);
void Use(SceneKit::Kit &kit, const std::string &item, const std::string &catcher, int steps);
void WaitForInput(SceneKit::Kit &kit, int steps = 1500);
void WaitForCloseUpsClosed(SceneKit::Kit &kit);
// A cut-scene or a talk on screen plays to its end on the clock.
void WatchToTheEnd(SceneKit::Kit &kit, int steps = 3000);
// An item another chapter hands over, given as that chapter would.
void Give(SceneKit::Kit &kit, const char *item);
// Each item in its turn on the mini-game's hot-spot, until the panel is at rest again.
void PutIn(SceneKit::Kit &kit, const std::vector<std::string> &items);
// The mini-game on screen skipped with its skip button, once that has charged.
void Skip(SceneKit::Kit &kit);
// A hosted game won or left: back in its place once the game has left.
void BackIn(SceneKit::Kit &kit, const std::string &place);
// A frame the scene starts (a movie under a monologue) watched until its movie ends and the frame is gone;
// with thenInput, also until the scene takes input again (not where another frame follows at once).
void WatchTheFrame(SceneKit::Kit &kit, const std::string &movie, bool thenInput = false);

// From the hall of doors, a newcomer's round of the halls: every door of every hall taken, each into the
// halls' own save slot, and left again by a way out: the scene's door back to a hall, the end of a search
// or of two games won there (through their place), a restart, the pause menu and another player, the
// small world's way round. After each, the story's file is what it was before the door but for where the
// player stands, and the story's inventory is as it was.
void TourTheHalls(SceneKit::Kit &kit);

// What the plays noted so far, one "<place>: <catcher>" or "<place>/<close-up>: <catcher>" each, in the
// order first seen; the notes are cleared for the next walkthrough.
std::vector<std::string> TakeCatchersOverNothingDrawn();

// In the square with the chapter-2 lever and blank ticket held: the booth's sudoku entered from the
// ticket close-up, both put in, the game skipped, back in the square with the ferry ticket.
void PlayTheBoothSudoku(SceneKit::Kit &kit);

} // namespace WalkPlay
