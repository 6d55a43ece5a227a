/*
 * Keeps the store room's blind, box and lamp in step with their flags. An event first sets its
 * flag, then calls the matching Refresh method, which reads the flags and sets both the room and,
 * when it is open, the close-up. The same methods run at entry with no fade and no remark, so a
 * restored room and a freshly changed one go through one path. Setting a flag after its refresh
 * would leave the old picture standing.
 */
#include "content/chapter1/Chapter1_MuseumStoreRoom.h"

#include "content/LocationSteps.h"
#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/PickUpObject.h"
#include "media/MireSfxTable.h"
#include "scenes/CloseUpLoaderBase.h"

namespace Mire {

namespace {

// These ids are compared in OnCloseUpOpened and looked up again by the refreshes, which need the
// open close-up itself.
const char kBoxCloseUp[] = "Chapter1-Museumstoreroom-lboxCU";
const char kLampCloseUp[] = "Chapter1-Museumstoreroom-lampCU";

} // namespace

Chapter1_MuseumStoreRoom::Chapter1_MuseumStoreRoom(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

// The branches sway about a pivot off their corner, so they stand 25 off their recorded places.
BaseGameObj *Chapter1_MuseumStoreRoom::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    // The shift follows the side of the pivot: a branch recorded at x 100, y 50 stands at 75, 25
    // when its pivotX is -1 and at 125, 25 when it is 1.
    const struct {
        const char *id;
        float pivotX, shiftX;
    } branches[] = {
        {"CH1-MuseumStoreRoom_brunch1_f", -1.0f, -25},
        {"CH1-MuseumStoreRoom_brunch2_f", 1.0f, 25},
        {"CH1-MuseumStoreRoom_brunch3_f", 1.0f, 25},
    };
    for (const auto &branch : branches) {
        if (id != branch.id) continue;
        auto *sway = new FgBranch(this, branch.pivotX, -1.0f);
        sway->Setup(record.layer, record.pos.x + branch.shiftX, record.pos.y - 25, record.size.x, record.size.y);
        sway->SetStaticImageNarrow(record.image);
        return sway;
    }
    return HoGameScene::CreateObject(id, record);
}

void Chapter1_MuseumStoreRoom::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-MuseumStoreRoom_amb.ogg", true);
    CreateParticleEffectAt(L"dust_micro_cup", 640, 384, 24, 1, 0);
    RefreshBox(0, false);
    RefreshLamp(0, false);
    RefreshHoEntry(0);
}

// ---- refresh

void Chapter1_MuseumStoreRoom::RefreshHoEntry(float seconds) {
    // At most one of the two catchers is in play: the blind's while it is down, the search's once
    // it is up and the search unfinished. With the search complete neither is.
    if (Flag(L"IS_HO_OPENED")) {
        HideStepObject(this, "CH1-MuseumStoreRoom_zanavzap_f", seconds);
        SetInPlay(this, "CATCHER_HO_CLICK", false);
        const bool complete = GetGameVarInt(L"CH1-Museumstoreroom-ho_complete_no_object_name", 0) != 0;
        if (complete) CompleteHintTask(this, 87);
        SetInPlay(this, "CATCHER_STOREROOM_HO", !complete);
    } else {
        ShowStepObject(this, "CH1-MuseumStoreRoom_zanavzap_f", seconds);
        SetInPlay(this, "CATCHER_HO_CLICK", true);
        SetInPlay(this, "CATCHER_STOREROOM_HO", false);
    }
}

// The room's own objects are set on each call, the lid and its catcher only while the box's
// close-up is open; the pointer is null otherwise. The remark comes before the flags are read, so
// it appears whatever state the box is in.
void Chapter1_MuseumStoreRoom::RefreshBox(float seconds, bool justOpened) {
    if (justOpened) HoMsg::ShowText(L"BB_C1_MUSEUMSTOREROOM_BOX_OPEN", 0);
    CloseUpLoaderBase *open = OpenCloseUp(this, kBoxCloseUp);
    if (Flag(L"IS_BOX_OPENED")) {
        // Both items must be gone. With only the train taken the call falls through, the close-up
        // stays open and the ticket can still be picked up; taking the ticket then leads here and
        // closes it.
        if (Flag(L"IS_TRAIN_TAKEN") && Flag(L"IS_TICKET_TAKEN")) {
            // The emptied box keeps whatever picture the room shows of it.
            SetInPlay(this, "CATCHER_LBOX_CU", false);
            if (open) open->Close();
            return;
        }
        ShowStepObject(this, "CH1-MuseumStoreRoom_boxzap_f", seconds);
        // The lid goes with its hold on the mouse: in a close-up every picture stops clicks, and the
        // train and the ticket lie under it.
        if (open) {
            SetInPlay(this, "CATCHER_BOX", false);
            HideStepObject(this, "Chapter1-Museumstoreroom-lboxCU_box_f", seconds);
        }
    } else {
        SetInPlay(this, "CATCHER_LBOX_CU", true);
        HideStepObject(this, "CH1-MuseumStoreRoom_boxzap_f", seconds);
        // A closed box needs its lid and catcher back, the reverse of the opened case above.
        if (open) {
            SetInPlay(this, "CATCHER_BOX", true);
            ShowStepObject(this, "Chapter1-Museumstoreroom-lboxCU_box_f", seconds);
        }
    }
}

// The lamp's picture fades over the given seconds, but its light switches at once. Once the bulb
// is taken this also closes the close-up, so the click that takes it needs no closing of its own.
void Chapter1_MuseumStoreRoom::RefreshLamp(float seconds, bool justOpened) {
    if (justOpened) HoMsg::ShowText(L"BB_C1_MUSEUMSTOREROOM_LAMP_OPEN", 0);
    BaseGameObj *light = FindStepObject(this, "CH1-MuseumStoreRoom_redlamp_lm");
    if (Flag(L"IS_LAMP_TAKEN")) {
        SetInPlay(this, "CATCHER_LAMP_CU", false);
        HideStepObject(this, "CH1-MuseumStoreRoom_lampzap_f", seconds);
        if (light) light->SetVisible(false);
        if (CloseUpLoaderBase *open = OpenCloseUp(this, kLampCloseUp)) open->Close();
    } else {
        ShowStepObject(this, "CH1-MuseumStoreRoom_lampzap_f", seconds);
        if (light) light->SetVisible(true);
        SetInPlay(this, "CATCHER_LAMP_CU", true);
    }
}

// ---- events

void Chapter1_MuseumStoreRoom::OnCloseUpOpened(const std::string &closeUpId) {
    // The flag true brings up the remark; Init and the event handlers pass false and stay quiet.
    if (closeUpId == kBoxCloseUp)
        RefreshBox(0, true);
    else if (closeUpId == kLampCloseUp)
        RefreshLamp(0, true);
}

void Chapter1_MuseumStoreRoom::OnCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_HO_CLICK") {
        SetFlag(L"IS_HO_OPENED");
        PlaySfx("Chapter1_MuseumStoreRoom/blind_open");
        RefreshHoEntry(0.5f);
    } else if (name == "CATCHER_WALL_INFO") {
        HoMsg::ShowText(L"BB_C1_MUSEUM_WALL_INFO", 0);
    }
}

void Chapter1_MuseumStoreRoom::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_LAMP") {
        // Any other item, or an empty hand, gets an answer and changes nothing, so the lamp can be
        // tried again.
        if (HeldItem(this) != L"GLOVE") return AnswerUnusedItem(this, L"BB_C1_MUSEUMSTOREROOM_LAMP_CLICK");
        InventoryPanelBase *inventory = GetInventoryPanel();
        if (inventory) inventory->RemoveHeldItem();
        CompleteHintTask(this, 83);
        // The flag is set even when there is no inventory panel; only the glove's removal and the
        // bulb's arrival depend on the panel.
        SetFlag(L"IS_LAMP_TAKEN");
        // The bulb comes from the lamp itself, not from a pick-up.
        if (inventory) inventory->AddItem(L"BULB", 0, 0, 0, 0, false);
        PlaySfx("Chapter1_MuseumStoreRoom/lamp_eject");
        // RefreshLamp is about to close the close-up under the pointer, so the cursor is put back
        // to the arrow by hand first.
        SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
        RefreshLamp(0, false);
    } else if (name == "CATCHER_BOX") {
        // The flag precedes the refresh, which then fades the lid over a quarter of a second and
        // takes CATCHER_BOX out of play.
        SetFlag(L"IS_BOX_OPENED");
        PlaySfx("Chapter1_MuseumStoreRoom/open_box");
        CompleteHintTask(this, 84);
        RefreshBox(0.25f, false);
    }
}

// Train and ticket may come in either order: each sets its flag and refreshes, and the second of
// them empties the box. The plate needs neither flag nor refresh, as no Refresh method looks at
// it.
void Chapter1_MuseumStoreRoom::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"TRAINONE") {
        SetFlag(L"IS_TRAIN_TAKEN");
        CompleteHintTask(this, 86);
        RefreshBox(0, false);
    } else if (itemId == L"TICKET") {
        SetFlag(L"IS_TICKET_TAKEN");
        CompleteHintTask(this, 85);
        RefreshBox(0, false);
    } else if (itemId == L"PLATE") {
        CompleteHintTask(this, 82);
    }
}

} // namespace Mire
