#include "content/placeholder/PlaceholderHallOfDoors.h"

#include "content/placeholder/HallsSlot.h"
#include "frontend/MirethorneApp.h"
#include "scenes/SceneManager.h"
#include "scenes/XmlScene.h"

namespace Mire {

namespace {

// The hall of doors' way back into the story; its record names no scene, the story decides.
const char kToStory[] = "PH_Hub_to_Story";

} // namespace

PlaceholderHallOfDoors::PlaceholderHallOfDoors(QuibApp *app, const std::string &parentSceneId)
    : SCENE_DEFAULT(app, parentSceneId) {}

int PlaceholderHallOfDoors::GetSceneKind() const {
    return kSceneOther;
}

void PlaceholderHallOfDoors::OnCatcherClick(const std::string &name, bool success) {
    SCENE_DEFAULT::OnCatcherClick(name, success);
    if (!success) return;
    std::string target;
    if (name == kToStory) {
        target = HallsSlot::StoryPlace();
        if (target.empty()) target = ChapterFirstPlace();
    } else {
        bool found = false;
        const SceneObjectRecord door = GetObjectRecord(name, found);
        if (!found || door.sceneId.empty() || door.sceneId == SceneObjectRecord().sceneId) return;
        target = door.sceneId;
    }
    if (target.empty()) return;
    // As through any door: the held item goes back first.
    if (!IsHandEmpty(this)) return;
    if (name != kToStory && !HallsSlot::IsHall(target)) HallsSlot::ThroughDoor(GetSceneId(), target);
    StopAmbientMusic();
    SceneManager::GoToScene(target, 0.35f);
}

} // namespace Mire
