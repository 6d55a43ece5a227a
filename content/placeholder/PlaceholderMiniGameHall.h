// Mire::PlaceholderMiniGameHall: the two halls of the placeholder tree with a door into each mini-game.
// A door is a click catcher whose scene record names the game; a click with the empty hand hands over
// what the game's way in needs while the game has not begun (the items it waits for, and what the story
// tells the player before it: a note read, a recipe found, a lightning that struck), then leads into the
// game. A player who meets a game from its hall can play it at once.
#pragma once

#include "scenes/SceneDefault.h"

namespace Mire {

struct SceneObjectRecord;

class PlaceholderMiniGameHall : public SCENE_DEFAULT {
public:
    PlaceholderMiniGameHall(QuibApp *app, const std::string &parentSceneId);

    void OnCatcherClick(const std::string &name, bool success) override;

private:
    // Hands over what the mini-game's way in needs, unless the game has begun; nothing for a game that
    // needs nothing.
    void PrepareWayIn(const SceneObjectRecord &door);
};

} // namespace Mire
