// What the tests of the chapter-3 mini-games share on top of the content kit: the game's state and scene
// variables as the profile keeps them, the way in through the placeholder hall of mini-games, the replay
// that the bonus menu starts in save slot 3, and the pointer moved or resting over an object as a
// player's hand would. Main thread only.
#pragma once

#include "tests/content/ContentKit.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Mire {
class BaseGameObj;
}

namespace Chapter3MiniGameKit {

// An integer game variable of the game's own scope ("<scene>_<key>").
int SceneInt(const SceneKit::Kit &kit, const std::string &sceneId, const std::string &key,
             int defaultValue = -1);

// Enters the hall of mini-games and clicks the game's door there; false when the game is not on screen
// afterwards.
bool EnterThroughHall(SceneKit::Kit &kit, const std::string &sceneId);

// The bonus menu's replay of the tile's index: the menu's own preparation empties save slot 3 and seeds
// it for the game, and the game is entered as the main menu enters the current scene it names (the
// menu's fade between them is left out). False when the menu named another scene or the game is not on
// screen.
bool ReplayFromBonusMenu(SceneKit::Kit &kit, int replayIndex, const std::string &sceneId);

// The error boxes shown so far that concern the game: its scene, its pictures, sounds and texts.
std::vector<std::string> GameBoxes(const SceneKit::Kit &kit, const std::string &sceneId);

// Each hand ("NOTHING": the empty one) clicked on a game's cover that waits for an item draws exactly
// its remark, and the item goes back to the inventory.
void ExpectCoverRefuses(SceneKit::Kit &kit, Mire::BaseGameObj *cover,
                        const std::vector<std::pair<std::string, std::string>> &handsAndRemarks);

// A click on the scene's way back, on its upper edge, above the inventory panel when that is out.
bool ClickBackCatcher(SceneKit::Kit &kit);

// The pointer brought over the object and resting there (hover refreshed); false without a point.
bool HoverObject(SceneKit::Kit &kit, Mire::BaseGameObj *obj);
bool ClickObject(SceneKit::Kit &kit, Mire::BaseGameObj *obj);
// The pointer onto an empty corner of the scene, resting there.
void MoveAway(SceneKit::Kit &kit);

// The player in the place that leads into a game, with every hint task done but the open ones and the
// item the game wants carried; false when the place is not on screen.
bool InPlaceWithTasksLeft(SceneKit::Kit &kit, const std::string &placeId, const std::set<int> &open,
                          const std::string &item);

} // namespace Chapter3MiniGameKit
