// LocationKit: what the location tests share on top of the content kit (tests/content/ContentKit.h, whose
// SceneFixture they use): close-ups opened through their catchers and closed through their close button,
// the scene's input layer, the ways into a hosted search or mini-game and back, the hint's point against
// the task table's, and the walk in through the placeholder tree's halls. Everything goes through the
// window's events as a player's clicks would. Main thread only, one kit at a time.
#pragma once

#include "tests/kit/SceneKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace LocationKit {

// Every id a place's script names is in its folder: the scene's ids in the scene's file, each close-up's
// in the close-up's; the assertion lists the missing ones.
::testing::AssertionResult FoldersHold(const std::string &sceneId, const std::vector<std::string> &sceneIds,
                                       const std::map<std::string, std::vector<std::string>> &closeUpIds);

// Makes in dir the placeholder tree of the place's scene text with the object of that id renamed away, so
// that a test can show what the script does without it; the assertion says what failed.
::testing::AssertionResult MakeTreeWithout(const std::string &sceneId, const std::string &objectId,
                                           const std::string &dir);
// Played on such a tree, the step without its object has ended: the input is back with the scene, an
// error box names the object, and no lookup but of that object went unanswered (those are cleared).
void ExpectStepEndedWithout(SceneKit::Kit &kit, const std::string &objectId);

// The text key of the last remark shown, empty before any.
std::string LastRemark(const SceneKit::Kit &kit);
// An integer scene variable ("<scene>_<name>") of the player.
int SceneVarInt(const SceneKit::Kit &kit, const std::string &sceneId, const std::string &name);
// The catcher of that id (of the open close-ups or the scene) is in play.
bool InPlay(const SceneKit::Kit &kit, const std::string &catcherId);
// The object takes the mouse (in play for a catcher or a pick-up); false when it is missing.
bool TakesMouse(const SceneKit::Kit &kit, const std::string &objectId);
// Steps until an item the scene gives has arrived in the inventory and the panel is at rest.
bool WaitForItem(SceneKit::Kit &kit, const std::string &itemId);

// The error boxes shown so far, less those of the interface's own vertex animations that the tree holds
// but the kit does not load (the game loads every group of Res/VertexAnimation at its start).
std::vector<std::string> UnexpectedBoxes(const SceneKit::Kit &kit);

// The catchers in play (of the open close-up, or of the place when none is open) among the ids given, under
// whose middle no picture of its own is drawn: nothing of the view (over an open close-up, what is drawn
// above its backdrop) smaller than a close-up's back (a picture, a movie showing its frames or a vertex
// animation, shown and not faded out) shows the player where to click.
std::vector<std::string> CatchersOverNothingDrawn(const SceneKit::Kit &kit, const std::vector<std::string> &sceneIds,
                                                  const std::map<std::string, std::vector<std::string>> &closeUpIds);

// The same for every catcher that takes the player's click now, whatever its id: a catcher of the top
// close-up (of the place when none is open) in play, hit in the layer that receives the mouse and under
// nothing that blocks it.
std::vector<std::string> CatchersTakingClicksOverNothingDrawn(const SceneKit::Kit &kit);

// The id of the open (top) close-up, empty when none.
std::string OpenCloseUpId(const SceneKit::Kit &kit);
// The GUI layer that receives the mouse (0: the scene).
int InputLayer(const SceneKit::Kit &kit);

// A vertex animation that plays on jumps to its last frame and reports its end as a run that ends does;
// false for a missing, looping or stopped one.
bool EndVertexAnimation(SceneKit::Kit &kit, const std::string &objectId);

// Clicks the close-up catcher and steps until that close-up has opened and settled; false when the click
// fails or another close-up (or none) is on top afterwards.
bool OpenCloseUp(SceneKit::Kit &kit, const std::string &catcherId, const std::string &closeUpId);
// Clicks the top close-up's close button (its backdrop when it has none) and steps until it is gone.
bool CloseCloseUp(SceneKit::Kit &kit);

// Clicks the catcher (a door, a search's or a mini-game's way in) and steps until that scene is current.
bool EnterThrough(SceneKit::Kit &kit, const std::string &catcherId, const std::string &sceneId);
// Clicks the scene's way back and steps until that scene is current.
bool LeaveThroughBack(SceneKit::Kit &kit, const std::string &sceneId);
// A finished search: clicks its completion window and steps until the location is back, with the reward
// handed over.
bool LeaveCompletedSearch(SceneKit::Kit &kit, const std::string &sceneId);

// The hint button points at the task's point of the task table: the point of the open close-up when the
// table has one for it, else the task's point in the scene. The hint system is asked, and the button is
// pressed through the window (its charge made full first): its flight goes there and the charge is spent.
// A mini-game in play shows its skip button instead: there the hint system is only asked.
::testing::AssertionResult HintPointsAtTask(SceneKit::Kit &kit, int task);
// The hint button points at the way out towards another scene: asked and pressed, the flight goes there
// and the charge stays.
::testing::AssertionResult HintPointsElsewhere(SceneKit::Kit &kit);

// Into a place (or a search, a mini-game) as a newcomer walks in from the placeholder tree's hall of
// doors: into the hall that has a door to it, and through that door, which leads into the halls' own save
// slot, emptied (the story's slot stays as it was, the player in the hall). behindTheDoor, when given,
// then sets what the test needs there (game variables, items) and the place is entered again on it. What
// is played there stays in the halls' slot until the player is back in a hall; the assertion names the
// first door that fails.
::testing::AssertionResult WalkInFromHalls(SceneKit::Kit &kit, const std::string &sceneId,
                                           const std::function<void()> &behindTheDoor = {});
// A hall of the placeholder tree (the hall of doors, the halls of places, the rooms of mini-games); the
// small world's scenes are none.
bool IsHall(const std::string &sceneId);
// Behind a hall's door, back to a hall through the scene's own door to one, once the scene lets the player
// go: its talks over, a question answered no. False with the reason in kit.refusal.
bool BackToTheHall(SceneKit::Kit &kit);
// The game stopped (saving) and started again as a new process: it starts in the story's slot, with the
// player in the hall the door was taken from. The halls' slot is then made current again, to read what
// was played behind the door back from its file.
::testing::AssertionResult RestartBehindTheDoor(SceneKit::Kit &kit);

} // namespace LocationKit
