/*
 * Takes a door through three states, locked, opening and open, and keeps the state in a game
 * variable from which Init rebuilds the scene. The key click starts the opening animation, and the
 * animation's end swaps the door for the doorway.
 */
#include "content/placeholder/PlaceholderHall.h"

#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "objects/ImagePlayer.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kDoor[] = "PH_Hall_door";
const char kDoorPicture[] = "PH_Hall_door_pic";
const char kOpening[] = "PH_Hall_doorOpening";
const char kDoorway[] = "PH_Hall_toHub";
const char kDoorwayPicture[] = "PH_Hall_doorway_pic";
const wchar_t kDoorOpen[] = L"PH_HALL_DOOR_OPEN";

} // namespace

PlaceholderHall::PlaceholderHall(QuibApp *app, const std::string &parentSceneId)
    : SCENE_DEFAULT(app, parentSceneId) {}

void PlaceholderHall::Init() {
    SCENE_DEFAULT::Init();
    HideObject(kOpening, 0);
    // State 1 counts as open too: a player who left during the animation has already spent the
    // key, so the door must not come back locked.
    if (GetGameVarInt(kDoorOpen, 0) > 0) {
        ShowDoorway(0);
        return;
    }
    HideObject(kDoorwayPicture, 0);
    DisableCatcher(kDoorway);
}

void PlaceholderHall::ShowDoorway(float seconds) {
    HideObject(kDoorPicture, seconds);
    DisableCatcher(kDoor);
    ShowObject(kDoorwayPicture, seconds);
    EnableCatcher(kDoorway);
}

void PlaceholderHall::OnCatcherClick(const std::string &name, bool success) {
    SCENE_DEFAULT::OnCatcherClick(name, success);
    InventoryPanelBase *panel = GetInventoryPanel();
    if (name != kDoor || !panel) return;
    if (panel->GetHeldItemId() != L"KEY") {
        HoMsg::ShowMessage(L"PH_DOOR_LOCKED", 0);
        return;
    }
    panel->RemoveHeldItem();
    panel->MarkClickHandled();
    SetGameVarInt(kDoorOpen, 1);
    DisableCatcher(kDoor);
    HideObject(kDoorPicture, 0);
    if (auto *opening = dynamic_cast<ImagePlayer *>(FindObject(kOpening))) {
        ShowObject(kOpening, 0);
        opening->Play(0);
    } else {
        // With no animation to wait for, finish at once; the null player passes the name check
        // there, so the state still reaches 2.
        OnImagePlayerEnd(nullptr);
    }
}

void PlaceholderHall::OnImagePlayerEnd(ImagePlayer *player) {
    if (player && player->GetName() != kOpening) return;
    SetGameVarInt(kDoorOpen, 2);
    HideObject(kOpening, 0);
    ShowDoorway(0.5f);
}

} // namespace Mire
