// Mire::PlaceholderMiniGameHall: the two halls of the placeholder tree with a door into each mini-game.
// A door is a click catcher whose scene record names the game; a click with the empty hand hands over
// what the game's way in needs while the game is not done (the items it still waits for, and what the
// story tells the player before it: a note read, a recipe found, a lightning that struck), then leads
// into the game. A player who meets a game from its hall can play it at once.
// The items are lent, not given: the player's file keeps what the door handed over ("PH_HALL_LENT_TO",
// "PH_HALL_LENT_<item>"), and whatever of it the game did not take leaves the inventory as soon as any
// other scene is built, whichever way the player left (the game's way back, a door to a hall, the end of
// the game, a start elsewhere). What the game took is remembered ("PH_HALL_TAKEN_<game>_<item>") and not
// handed over again. What the door told that the story had not ("PH_HALL_LENT_TOLD") is forgotten then
// too, for the story to tell in its own time. So the halls leave nothing of theirs in the player's story.
#pragma once

#include "scenes/SceneDefault.h"

namespace Mire {

struct SceneObjectRecord;

class PlaceholderMiniGameHall : public SCENE_DEFAULT {
public:
    PlaceholderMiniGameHall(QuibApp *app, const std::string &parentSceneId);

    void OnCatcherClick(const std::string &name, bool success) override;

    // The scene-build hook: a scene other than the game the items were lent to takes them back.
    static void SettleLoan(const std::string &sceneId);

private:
    // Lends what the mini-game's way in needs, unless the game is done; nothing for a game that needs
    // nothing.
    void PrepareWayIn(const SceneObjectRecord &door);
};

} // namespace Mire
