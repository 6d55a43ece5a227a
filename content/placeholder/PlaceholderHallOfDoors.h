// Mire::PlaceholderHallOfDoors: the halls of the placeholder tree (the hall of doors, the halls of each
// chapter's places, the two rooms of mini-games). A door is a click catcher whose scene record names
// the scene behind it; a click with the empty hand takes the player through, into the halls' own save
// slot (HallsSlot), so that whatever is played behind the door leaves the story as it was. The links
// between halls are teleports and stay in the story. A hall is no place of the story: it leaves the
// story's map and its current place as they were, and the hall of doors' way back to the story leads to
// that place (or, where the story names none, to the first place of its chapter).
#pragma once

#include "scenes/SceneDefault.h"

namespace Mire {

class PlaceholderHallOfDoors : public SCENE_DEFAULT {
public:
    PlaceholderHallOfDoors(QuibApp *app, const std::string &parentSceneId);

    // Neither a location, a mini-game nor a search.
    int GetSceneKind() const override;
    void OnCatcherClick(const std::string &name, bool success) override;
};

} // namespace Mire
