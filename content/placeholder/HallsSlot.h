// Mire::HallsSlot: the halls of the placeholder tree play outside the story. The halls themselves (the
// hall of doors, the halls of places, the two rooms of mini-games) play in the story's save slot; what a
// hall's door opens (a search, a mini-game, a place of a hall of places, the small world, and wherever
// those lead on to) plays in a save slot of the halls' own. The door saves the story's slot, empties
// the halls' slot and writes what the way in needs there: the scene as the current one, a mini-game's
// start state, and the items and knowledge its way in asks for; and the player's own choices as they
// stand in the story (the difficulty, the tutorial's question answered, its steps declined or finished).
// A search done or a mini-game won behind the door, or left by its own way back, leads back to the hall
// the door was in. Any hall built again makes the story's slot current, as the door left it but for
// where the player stands; a restart and the main menu load the story's slot anyway. So each door
// starts fresh, and nothing won or used behind it reaches the story. A search's or a mini-game's way to
// its hall says "Back to" the hall only behind that hall's door.
// The slot is 4: 0 to 3 are the story, the bonus chapter, the record of the story won and the bonus
// menu's replays, and the credits only pass through 4, leaving it as they found it.
// Main thread only.
#pragma once

#include <string>

namespace Mire {

class HoGameScene;

namespace HallsSlot {

inline constexpr int kSlot = 4;

// The hall of doors, the halls of places and the rooms of mini-games.
inline constexpr const char *kHalls[] = {"PH_Hub",   "PH_Chapter1",  "PH_Chapter2",  "PH_Chapter3",
                                         "PH_Bonus", "PH_MiniGames", "PH_MiniGames2"};
bool IsHall(const std::string &sceneId);
// A scene of the halls' own, which no story leads to: the halls and the small world.
bool IsHallsScene(const std::string &sceneId);

// The hall's door was taken into the scene: its next build plays in the halls' slot.
void ThroughDoor(const std::string &hallId, const std::string &sceneId);

// The scene-build hook: a door's scene enters the halls' slot, and a hall returns to the story's.
void OnSceneBuild(const std::string &sceneId);

// The scene was entered through a hall's door and is played behind it (in the halls' slot). Not so for a
// scene the player walked on to from there, nor for any scene of the story.
bool BehindItsDoor(const std::string &sceneId);

// The scene-ready hook: the way of a search or a mini-game to its hall is named for where the player came
// from. Its two pictures lie at one place: one naming the hall ("To the hall"), the other leading back to
// it ("Back to the hall"); the one that doesn't hold is hidden. Behind the hall's own door the way leads
// back; in the story, and wherever the player walked on to from behind a door, it names the hall.
void OnSceneReady(HoGameScene *scene);

// The scene-end hook: the search or mini-game a hall's door opened leads back to that hall, finished
// behind the door or left by its own way back. Empty for any other scene (a place behind a door, and
// whatever the player walks on to from there), which leaves for the scene it belongs to.
std::string OnSceneEnd(const std::string &sceneId);

// The story's place the player left for the halls: the current place of the story's slot, which the
// halls, being no places of the story, leave as it was. Empty when the slot names none the game could go
// back to (none, a scene of the halls, one without a scene of its own or one that can't be shown).
std::string StoryPlace();

} // namespace HallsSlot

} // namespace Mire
