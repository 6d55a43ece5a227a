/*
 * Drives a hall of four small puzzles, each kept as one stored scene variable. A click or a picked
 * up item moves its variable forward, then calls the matching refresh method, which sets catchers
 * and pictures in both the close-up and the hall from that variable alone. Init calls the same
 * refreshes with zero seconds, so a return to the hall needs no record of how its state was
 * reached. The variable must therefore be stored before the refresh is called. Finished puzzles
 * close their close-up and take the way into it out of play.
 */
#include "content/bonus_chapter/CE_ParentsHouse.h"

#include "content/LocationSteps.h"
#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kPhotoCloseUp[] = "CE-ParentsHouse-PhotoCU";
const char kHandleCloseUp[] = "CE-ParentsHouse-HandleCU";
const char kBagCloseUp[] = "CE-ParentsHouse-BagCU";
const char kBlackDoorCloseUp[] = "CE-ParentsHouse-BlackDoorCU";

const char kPhotoWay[] = "CATCHER_PHOTOCU";
const char kHandleWay[] = "CATCHER_HANDLECU";
const char kBagWay[] = "CATCHER_BAGCU";
const char kBlackDoorWay[] = "CATCHER_BLACKDOORCU";
const char kMotherRoomDoor[] = "CATCHER_MOTHERROOM_DOOR";
const char kBlackDoor[] = "CATCHER_BLACK_DOOR";

const char kKeysSlot[] = "CATCHER_BACKDOOR_KEY";
const char kNoKeys[] = "CE-ParentsHouse-BlackDoorCU_without-keys-patch_f";
const char kHandleCatcher[] = "CATCHER_HANDLE";
const char kNoHandle[] = "CE-ParentsHouse-HandleCU_without-handle_f";
const char kHandleUnturned[] = "CE-ParentsHouse-HandleCU_not-push-handle_f";
const char kPhotoCatcher[] = "CATCHER_PHOTO";
const char kBagCatcher[] = "CATCHER_BAG";
const char kCookiesCatcher[] = "CATCHER_COOKIES";
const char kSyringePickUp[] = "inv_CE-SYRINGE_o";
const char kClosedBag[] = "CE-ParentsHouse-BagCU_close-bag-patch_f";
const char kNoTriangle[] = "CE-ParentsHouse-BagCU_without-triangle-patch_f";
const char kHallClosedBag[] = "CE-ParentsHouse_close-bag-patch_f";
const char kHallTriangleBag[] = "CE-ParentsHouse_trianglr-close-bag-patch_f";
const char kHallCookies[] = "CE-ParentsHouse_cookies_f";

const wchar_t kBackDoorState[] = L"backDoorState";
const wchar_t kHandleState[] = L"handleState";
const wchar_t kBagState[] = L"bagState";
const wchar_t kPhotoState[] = L"photoState";

// The back door's flags; the value 15 (keys in, all three turned) is never stored.
enum BackDoor { kLocksEmpty = 0, kKeysIn = 1, kTopTurned = 2, kCentreTurned = 4, kLowerTurned = 8,
                // Unlocked has a bit of its own and replaces the other four when it is stored, so
                // 16 stands alone and is not added to 15.
                kAllTurned = 15, kUnlocked = 16 };
// The steps are taken in this order, and the same catcher serves both of them.
enum Handle { kNoHandleSet = 0, kHandleSetIn = 1, kHandleTurned = 2 };
// The order of the values matters: RefreshBag compares them with < and >=, so a new step must be
// put in its proper place.
enum Bag { kBagShut = 0, kTriangleIn = 1, kBagOpen = 2, kSyringeTaken = 3, kCookiesTaken = 4 };
enum Task {
    kTaskSplinter = 324,
    kTaskTriangle = 325,
    kTaskOpenBag = 326,
    kTaskSyringe = 327,
    kTaskCookies = 328,
    kTaskHandleIn = 329,
    kTaskHandleTurned = 330,
    kTaskKeysIn = 331,
    kTaskPhoto = 335
};
constexpr int kPhotoNote = 52;
constexpr float kStepFade = 0.25f;

// The three keys of the back door, top to bottom.
struct Key {
    // The bit this key adds to backDoorState when it turns.
    int flag;
    // The click area, then the pictures for after and before the turn. While the keys are in and
    // the door is still locked, one picture of the pair is shown and the other hidden.
    const char *catcher, *turned, *unturned;
    int task;
};
// RefreshBlackDoor and OnCloseUpCatcherClick both loop over this table, so a key's flag, catcher,
// pictures and hint task are matched up here and nowhere else.
const Key kKeys[] = {
    {kTopTurned, "CATCHER_BACKDOOR_KEYTOP", "CE-ParentsHouse-BlackDoorCU_top-key-patch_f",
     "CE-ParentsHouse-BlackDoorCU_top_f", 332},
    {kCentreTurned, "CATCHER_BACKDOOR_KEYCENTER", "CE-ParentsHouse-BlackDoorCU_center-key-patch_f",
     "CE-ParentsHouse-BlackDoorCU_middle_f", 333},
    {kLowerTurned, "CATCHER_BACKDOOR_KEYLOWER", "CE-ParentsHouse-BlackDoorCU_lower-key-patch_f",
     "CE-ParentsHouse-BlackDoorCU_bottom_f", 334},
};

void Remark(const wchar_t *key) {
    HoMsg::ShowText(key, 0);
}

// Removes whatever is held without looking at it, so the caller must have checked the item first.
void UseUpHeld(KeySceneBase *scene) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->RemoveHeldItem();
}

} // namespace

CE_ParentsHouse::CE_ParentsHouse(QuibApp *app, std::string parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

// The values stored here are 1 with the keys in, then odd numbers up to 13 as keys turn, then 16.
// Zero means that the locks are still empty.
int CE_ParentsHouse::GetBackDoorState() {
    return GetSceneVarIntIn(kBackDoorState, kLocksEmpty, kLocksEmpty, kUnlocked);
}

int CE_ParentsHouse::GetHandleState() {
    return GetSceneVarIntIn(kHandleState, kNoHandleSet, kNoHandleSet, kHandleTurned);
}

int CE_ParentsHouse::GetBagState() {
    return GetSceneVarIntIn(kBagState, kBagShut, kBagShut, kCookiesTaken);
}

VaoDoors *CE_ParentsHouse::GetDoor() const {
    return door.GetLive();
}

void CE_ParentsHouse::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_hall_room.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    // A new door stands closed and takes no mouse until the refresh says so.
    if (BaseGameObj *way = FindStepObject(this, kBlackDoor)) door = new VaoDoors(this, L"Door01", 27, *way, nullptr);
    // Runs after the door is made, because the refresh makes that door clickable when the stored
    // state is unlocked.
    RefreshBlackDoor(0, false);
    RefreshPhoto(0, false);
    RefreshHandle(0, false);
    RefreshBag(0, false);
}

// ---- refresh

void CE_ParentsHouse::RefreshBlackDoor(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CE_PARENTSHOUSE_DOOR_CU_OPEN");
    CloseUpLoaderBase *open = OpenCloseUp(this, kBlackDoorCloseUp);
    const int state = GetBackDoorState();
    // The door object is left alone in this branch: it is new and still closed, and no handler
    // stores zero again.
    if (state == kLocksEmpty) {
        if (open) {
            SetInPlay(this, kKeysSlot, true);
            for (const Key &key : kKeys) {
                SetInPlay(this, key.catcher, false);
                HideStepObject(this, key.turned, seconds);
            }
        }
        SetInPlay(this, kBlackDoor, false);
        SetInPlay(this, kBlackDoorWay, true);
        return;
    }
    if (state & kUnlocked) {
        if (open) {
            SetInPlay(this, kKeysSlot, false);
            HideStepObject(this, kNoKeys, seconds);
            for (const Key &key : kKeys) {
                SetInPlay(this, key.catcher, false);
                ShowStepObject(this, key.turned, seconds);
            }
            // The wait equals the fade time, so the last key is seen turned before the close-up
            // goes away.
            open->CloseAfter(seconds);
        }
        SetInPlay(this, kBlackDoor, true);
        SetDoorClickable(door, true);
        SetInPlay(this, kBlackDoorWay, false);
        return;
    }
    // The keys are in, some perhaps turned.
    SetInPlay(this, kBlackDoorWay, true);
    SetDoorClickable(door, false);
    SetInPlay(this, kBlackDoor, false);
    if (!open) return;
    SetInPlay(this, kKeysSlot, false);
    HideStepObject(this, kNoKeys, seconds);
    for (const Key &key : kKeys) {
        // With state 5, which is 1 + 4, the centre key is turned and loses its catcher, while the
        // top and lower keys can still be clicked.
        const bool turned = state & key.flag;
        SetInPlay(this, key.catcher, !turned);
        ShowOrHideStep(this, key.turned, turned, seconds);
        ShowOrHideStep(this, key.unturned, !turned, seconds);
    }
}

void CE_ParentsHouse::RefreshPhoto(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CE_PARENTSHOUSE_PHOTO_CU_OPEN");
    CloseUpLoaderBase *open = OpenCloseUp(this, kPhotoCloseUp);
    const bool clicked = Flag(kPhotoState);
    if (open) {
        SetInPlay(this, kPhotoCatcher, !clicked);
        if (clicked) open->CloseAfter(seconds);
    }
    // The way in and the click inside end together, so the photo gives its note once.
    SetInPlay(this, kPhotoWay, !clicked);
}

void CE_ParentsHouse::RefreshHandle(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CE_PARENTSHOUSE_HANDLE_CU_OPEN");
    CloseUpLoaderBase *open = OpenCloseUp(this, kHandleCloseUp);
    const int state = GetHandleState();
    if (state < kNoHandleSet || state > kHandleTurned) return;
    const bool turned = state == kHandleTurned;
    if (open) {
        SetInPlay(this, kHandleCatcher, !turned);
        if (state == kHandleSetIn) HideStepObject(this, kNoHandle, seconds);
        if (turned) {
            HideStepObject(this, kHandleUnturned, seconds);
            open->CloseAfter(seconds);
        }
    }
    // The door and the way to its handle are opposites: one is in play exactly when the other is
    // not.
    SetInPlay(this, kMotherRoomDoor, turned);
    SetInPlay(this, kHandleWay, !turned);
}

void CE_ParentsHouse::RefreshBag(float seconds, bool withRemark) {
    const int state = GetBagState();
    if (state < kBagShut || state > kCookiesTaken) return;
    // The limit keeps the opening remark from showing after the syringe is taken, when
    // OnItemPickedUp also asks for a remark but the state is already 3.
    if (withRemark && state <= kBagOpen) Remark(L"BB_CE_PARENTSHOUSE_BAG_CU_OPEN");
    CloseUpLoaderBase *open = OpenCloseUp(this, kBagCloseUp);
    if (open) {
        // The cookies can be taken only in state 3, so the syringe has to go first. Once they are
        // taken the state is 4 and the catcher is out of play again.
        SetInPlay(this, kCookiesCatcher, state == kSyringeTaken);
        if (state >= kBagOpen) {
            SetInPlay(this, kBagCatcher, false);
            HideStepObject(this, kClosedBag, seconds);
            HideStepObject(this, kNoTriangle, seconds);
        } else {
            ShowStepObject(this, kClosedBag, seconds);
            // In state 0 the empty clasp is shown; in state 1 it is hidden, which leaves the
            // closed bag with the triangle in it.
            ShowOrHideStep(this, kNoTriangle, state == kBagShut, seconds);
        }
        // The syringe lies inside the bag: out of reach until it is open, and gone once taken.
        if (state == kBagOpen)
            open->ShowPickUp(kSyringePickUp, seconds);
        else if (state < kBagOpen)
            open->HidePickUp(kSyringePickUp, 0);
        if (state == kCookiesTaken) open->CloseAfter(seconds);
    }
    SetInPlay(this, kBagWay, state != kCookiesTaken);
    ShowOrHideStep(this, kHallTriangleBag, state == kTriangleIn, seconds);
    // The hall's pictures are hidden and not shown again, which is enough because the handlers
    // only move the bag forward.
    if (state >= kBagOpen) HideStepObject(this, kHallClosedBag, seconds);
    if (state == kCookiesTaken) HideStepObject(this, kHallCookies, seconds);
}

// ---- events

void CE_ParentsHouse::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kBagCloseUp)
        RefreshBag(0, true);
    else if (closeUpId == kBlackDoorCloseUp)
        RefreshBlackDoor(0, true);
    else if (closeUpId == kHandleCloseUp)
        RefreshHandle(0, true);
    else if (closeUpId == kPhotoCloseUp)
        RefreshPhoto(0, true);
}

void CE_ParentsHouse::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CE-SYRINGE") {
        // Stored before the refresh, which would otherwise still see an open bag and show the
        // syringe again.
        SetSceneVarInt(kBagState, kSyringeTaken);
        RefreshBag(0, true);
        CompleteHintTask(this, kTaskSyringe);
    } else if (itemId == L"CE-SPLINTER") {
        // The splinter changes none of the hall's variables, so there is nothing to refresh.
        CompleteHintTask(this, kTaskSplinter);
    }
}

void CE_ParentsHouse::TurnKey(int flag, int task) {
    PlaySfx("CE_hall_room/key_turn");
    // Adding the bit with OR lets the keys turn in any order. From 1, top gives 3, lower gives 11
    // and centre gives 15, which is then stored as 16.
    int state = GetBackDoorState() | flag;
    CompleteHintTask(this, task);
    if (state == kAllTurned) {
        SetDoorClickable(door, true);
        state = kUnlocked;
        // Uses the same delay as the refresh below, which closes the close-up after kStepFade, so
        // the door opens as the view returns to the hall.
        OpenDoorAfter(door, kStepFade);
    }
    SetSceneVarInt(kBackDoorState, state);
    RefreshBlackDoor(kStepFade, false);
}

void CE_ParentsHouse::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    const int handle = GetHandleState(), bag = GetBagState();
    // Keys are matched first and need no held item, since the bunch was used up when it went into
    // the locks.
    for (const Key &key : kKeys)
        if (name == key.catcher) return TurnKey(key.flag, key.task);
    if (name == kKeysSlot) {
        if (held != L"CE-BRUNCH-OF-KEYS") return AnswerWrongItem(this, L"BB_CE_PARENTSHOUSE_DOOR_CU_CLICK");
        PlaySfx("CE_hall_room/key_insert");
        CompleteHintTask(this, kTaskKeysIn);
        // Overwrites the whole state instead of adding a bit. The slot is in play only while the
        // locks are empty, so no turned key is lost.
        SetSceneVarInt(kBackDoorState, kKeysIn);
        UseUpHeld(this);
        RefreshBlackDoor(kStepFade, false);
    } else if (name == kHandleCatcher) {
        // The first click needs the handle in hand and sets it in; the second turns it, whatever
        // is held. A wrong item returns before anything is stored.
        if (handle == kNoHandleSet) {
            if (held != L"CE-HANDLE") return AnswerWrongItem(this, L"BB_CE_PARENTSHOUSE_HANDLE_CU_CLICK");
            PlaySfx("CE_hall_room/insert_metal");
            CompleteHintTask(this, kTaskHandleIn);
            SetSceneVarInt(kHandleState, kHandleSetIn);
            UseUpHeld(this);
        } else if (handle == kHandleSetIn) {
            PlaySfx("CE_hall_room/turn_handle");
            SetSceneVarInt(kHandleState, kHandleTurned);
            CompleteHintTask(this, kTaskHandleTurned);
        } else {
            return;
        }
        RefreshHandle(kStepFade, false);
    } else if (name == kPhotoCatcher) {
        CompleteHintTask(this, kTaskPhoto);
        Remark(L"BB_CE_PARENTSHOUSE_PHOTO_CU_CLICK");
        // Has to precede the refresh, which reads this flag to drop the catcher and close the
        // close-up.
        SetFlag(kPhotoState);
        Journal::AddNote(kPhotoNote, true);
        RefreshPhoto(kStepFade, false);
    } else if (name == kBagCatcher) {
        // Works like the handle: one click to set the triangle in, another to open the bag. From
        // the open state on, a click returns without a refresh.
        if (bag == kBagShut) {
            if (held != L"CE-TREANGLE") return AnswerWrongItem(this, L"BB_CE_PARENTSHOUSE_BAG_CU_CLICK");
            SetSceneVarInt(kBagState, kTriangleIn);
            CompleteHintTask(this, kTaskTriangle);
            PlaySfx("CE_hall_room/insert_tablet");
            UseUpHeld(this);
        } else if (bag == kTriangleIn) {
            PlaySfx("CE_hall_room/open_purse");
            CompleteHintTask(this, kTaskOpenBag);
            SetSceneVarInt(kBagState, kBagOpen);
        } else {
            return;
        }
        RefreshBag(kStepFade, false);
    } else if (name == kCookiesCatcher) {
        CompleteHintTask(this, kTaskCookies);
        // Moves the bag to its last state, so the refresh closes the close-up, removes the way
        // into it and fades the cookies out of the hall.
        SetSceneVarInt(kBagState, kCookiesTaken);
        RefreshBag(kStepFade, false);
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"CE-COOKIES", 0, 0, 0, 0, false);
    }
}

} // namespace Mire
