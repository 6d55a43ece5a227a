/*
 * Plays out three strands of the fire depot: a locker opened with pliers, a garage door freed with
 * a spring, and a table where a blowtorch covers a paper. Clicks and pick-ups store a flag, and
 * the refresh method of that strand redraws the room and the close-up, if open, from the flags.
 * The wire and key animations run through plays, whose end callbacks return the input and refresh,
 * so animation ends and timers must be forwarded to it. Init creates the garage door before the
 * refresh that uses it.
 */
#include "content/chapter2_3/Chapter3_Firedepot.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/SceneScriptOps.h"

namespace Mire {

namespace {

const char kTableCloseUp[] = "CH3-Firedepot-TableCU";
const char kPaperCloseUp[] = "CH3-Firedepot-TableCUhintPaper";
const char kLockerCloseUp[] = "CH3-Firedepot-LockerCU";
const char kDoorCloseUp[] = "CH3-Firedepot-DoorCU";
const char kGarageWay[] = "CATCHER_GARAGE";
const char kWireAnim[] = "PROVOLKA_VAO";
const char kKeyAnim[] = "KEY_VAO";
const char *const kLockerItems[] = {"inv_CH3-EMPTY-BUCKET_o", "inv_CH3-DYNAMITE_o"};

const wchar_t kLockerOpened[] = L"isLockerOpened";
const wchar_t kBucketTaken[] = L"isEmptyBucketTaken";
const wchar_t kDynamiteTaken[] = L"isDynamiteTaken";
const wchar_t kDoorOpened[] = L"isDoorOpened";
const wchar_t kBlowtorchTaken[] = L"isBlowTorchTaken";

enum Task { kTaskPliers = 198, kTaskBucket = 199, kTaskDynamite = 200, kTaskSpring = 201, kTaskBlowtorch = 202,
            kTaskPaper = 203 };
constexpr int kPaperNote = 35;
constexpr int kEventInputBack = 1;
// The picked-up items come before the locker's pictures in their layer.
constexpr int kPickUpDepth = 10;

// The reading is kept in a game variable and not in a scene flag, so it can be seen outside this
// room. Unset counts as unread.
bool HintReadBefore() {
    return GetGameVarInt(StoryKeys::kFiredepotHintRead, 0) == 1;
}

// The key turns only inside the lock's opening.
void ClipKey(HoGameScene *scene) {
    // Called when the close-up is refreshed and again just before the key turns; a key that is not
    // found is skipped.
    if (BaseGameObj *key = FindStepObject(scene, kKeyAnim)) key->SetClipRect(430, 327, 464, 382);
}

} // namespace

Chapter3_Firedepot::Chapter3_Firedepot(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {
    // Names the timer behind the delayed ReturnInput(0.25) calls. OnTimer has to forward it, or
    // the input would not come back.
    plays.SetInputReturn(kEventInputBack, nullptr);
}

VaoDoors *Chapter3_Firedepot::GetGarageDoor() const {
    return garageDoor.GetLive();
}

void Chapter3_Firedepot::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/firestaion.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    // In play while the door is being built on it; RefreshDoor below takes it out again if the
    // door is still locked.
    SetInPlay(this, kGarageWay, true);
    // If the catcher is not found, no door is created and the handle stays empty. This must come
    // before RefreshDoor, which passes the door on.
    if (BaseGameObj *way = FindStepObject(this, kGarageWay)) garageDoor = new VaoDoors(this, L"Door", 8, *way, nullptr);
    RefreshTable(0, false);
    RefreshDoor(0, false);
    RefreshLocker(0, false);
}

void Chapter3_Firedepot::OnTimer(int timerId) {
    plays.OnTimer(timerId);
}

// ---- refresh

void Chapter3_Firedepot::RefreshTable(float fadeSeconds, bool justOpened) {
    if (justOpened) HoMsg::ShowText(L"BB_CH3_FIREDEPOT_TABLECU_OPEN", 0);
    const bool taken = Flag(kBlowtorchTaken);
    CloseUpLoaderBase *table = OpenCloseUp(this, kTableCloseUp);
    if (taken) HideStepObject(this, "CH3-Firedepot_blowtorch-patch_f", fadeSeconds);
    // The paper lies under the blowtorch, so its catcher comes into play when the blowtorch is
    // gone.
    if (table) SetInPlay(this, "CATCHER_TABLE_HINT_CU", taken);
    // Both conditions finish the table. With the blowtorch taken and the paper unread, the table
    // stays open and its entry stays in play.
    if (!taken || !HintReadBefore()) return;
    HideStepObject(this, "CH3-Firedepot_hint-paper-patch_f", fadeSeconds);
    SetInPlay(this, "CATCHER_TABLECU", false);
    if (table) table->CloseAfter(fadeSeconds);
}

// Keeps two ways exclusive: while the door is locked its close-up can be entered and the garage
// cannot, and once it is opened the reverse holds.
void Chapter3_Firedepot::RefreshDoor(float fadeSeconds, bool justOpened) {
    if (justOpened) HoMsg::ShowText(L"BB_CH3_FIREDEPOT_DOORCU_OPEN", 0);
    const bool opened = Flag(kDoorOpened);
    CloseUpLoaderBase *door = OpenCloseUp(this, kDoorCloseUp);
    SetInPlay(this, "CATCHER_DOORCU", !opened);
    SetInPlay(this, kGarageWay, opened);
    SetDoorClickable(garageDoor, opened);
    if (!opened) {
        if (door) ClipKey(this);
        return;
    }
    HideStepObject(this, "CH3-Firedepot_door-locked-patch_f", fadeSeconds);
    HideStepObject(this, "CH3-Firedepot_door-vao-patch_f", fadeSeconds);
    if (door) door->CloseAfter(fadeSeconds);
}

void Chapter3_Firedepot::RefreshLocker(float fadeSeconds, bool justOpened) {
    if (justOpened) HoMsg::ShowText(L"BB_CH3_FIREDEPOT_LOCKERCU_OPEN", 0);
    CloseUpLoaderBase *locker = OpenCloseUp(this, kLockerCloseUp);
    if (!Flag(kLockerOpened)) {
        SetInPlay(this, "CATCHER_LOCKERCU", true);
        // The room's entry is already set above; the rest concerns objects of the close-up.
        if (!locker) return;
        SetInPlay(this, "CATCHER_LOCKER_CLICK", true);
        // The locker's door is a picture that lets the mouse through: what lies behind it stays out of
        // reach until the wire is cut.
        for (const char *item : kLockerItems)
            locker->HidePickUp(item, 0);
        return;
    }
    const bool bucket = Flag(kBucketTaken), dynamite = Flag(kDynamiteTaken);
    if (bucket) HideStepObject(this, "CH3-Firedepot_empty-bucket-patch_f", fadeSeconds);
    if (dynamite) HideStepObject(this, "CH3-Firedepot_dynamite-patch_f", fadeSeconds);
    // One item left keeps the entry in play: with the bucket taken and the dynamite not, !(true &&
    // false) is true.
    SetInPlay(this, "CATCHER_LOCKERCU", !(bucket && dynamite));
    if (bucket && dynamite && locker) {
        locker->CloseAfter(fadeSeconds);
        // Clearing the pointer skips the block below, since an emptied close-up that is closing
        // needs no redraw.
        locker = nullptr;
    }
    if (locker) {
        SetInPlay(this, "CATCHER_LOCKER_CLICK", false);
        // Must keep the order of kLockerItems, bucket at 0 and dynamite at 1, because one index
        // serves both arrays.
        const bool taken[] = {bucket, dynamite};
        for (int i = 0; i < 2; ++i) {
            if (taken[i]) continue;
            locker->ShowPickUp(kLockerItems[i], fadeSeconds);
            if (BaseGameObj *item = FindStepObject(this, kLockerItems[i])) item->mDepth = kPickUpDepth;
        }
        HideStepObject(this, "CH3-Firedepot-LockerCU_locker-door_f", fadeSeconds);
        FadeStep(this, kWireAnim, 0, fadeSeconds);
    }
    HideStepObject(this, "CH3-Firedepot_close-locker-patch_f", fadeSeconds);
}

// ---- events

void Chapter3_Firedepot::HintRead() {
    // Reached by the click on the paper and also when it closes, so it has to bear repetition: the
    // second call stores the same 1.
    CompleteHintTask(this, kTaskPaper);
    SetGameVarInt(StoryKeys::kFiredepotHintRead, 1);
}

void Chapter3_Firedepot::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel());
    if (name == "CATCHER_TABLE_HINT_CLICK") {
        Journal::AddNote(kPaperNote, true);
        HintRead();
        // The table is not refreshed here; that follows in OnCloseUpClosed when the paper has
        // closed.
        if (CloseUpLoaderBase *paper = OpenCloseUp(this, kPaperCloseUp)) paper->CloseAfter(0);
    } else if (name == "CATCHER_LOCKER_CLICK") {
        if (held != L"CH3-PLIERS") {
            // An empty hand gets the locker's own remark, any other wrong item the general one.
            // The door below answers in the same way.
            if (held == L"NOTHING") return HoMsg::ShowWrongItemRemark(L"BB_CH3_FIREDEPOT_LOCKER_CU_CLICK", 0);
            return SayWrongItemRemark();
        }
        if (panel) panel->HideHeldItem(0.25f);
        // Stored before the animation, so the locker counts as opened even if the wire's end never
        // arrives. The picture follows in the callback.
        SetFlag(kLockerOpened);
        PlaySfx("CH3-Firedepot/pliers");
        // The pliers go back into the inventory once the wire is cut.
        plays.PlayVertexAnim(kWireAnim, 0, [this] {
            UseUpOrGiveBack(this, false);
            CompleteHintTask(this, kTaskPliers);
            FadeStep(this, kWireAnim, 0, 0.25f);
            plays.ReturnInput(0.25);
            RefreshLocker(0.25f, false);
        });
    } else if (name == "CATCHER_DOOR_CLICK") {
        if (held != L"CH3-SPRING") {
            if (held == L"NOTHING") return HoMsg::ShowWrongItemRemark(L"BB_CH3_FIREDEPOT_DOOR_CU_CLICK", 0);
            return SayWrongItemRemark();
        }
        PlaySfx("CH3-Firedepot/spring_door");
        CompleteHintTask(this, kTaskSpring);
        // The spring is used up for good, unlike the pliers, which are hidden and then given back.
        if (panel) panel->RemoveHeldItem();
        SetFlag(kDoorOpened);
        ClipKey(this);
        // The light plays beside the key with no callback of its own; the sequence waits for the
        // key's end.
        if (auto *light = dynamic_cast<VertexAnimObj *>(FindStepObject(this, "KEYLIGHT_VAO")))
            StartVertexAnim(light, 0, kVertexAnimPlayOn);
        plays.PlayVertexAnim(kKeyAnim, 0, [this] {
            FadeStep(this, kKeyAnim, 0, 0.25f);
            plays.ReturnInput(0.25);
            RefreshDoor(0.25f, false);
            // Comes after RefreshDoor, which has made the door clickable, and its 0.5 delay
            // outlasts the 0.25 fades.
            OpenDoorAfter(garageDoor, 0.5f);
        });
    }
}

void Chapter3_Firedepot::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

void Chapter3_Firedepot::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kTableCloseUp)
        RefreshTable(0, true);
    else if (closeUpId == kLockerCloseUp)
        RefreshLocker(0, true);
    else if (closeUpId == kDoorCloseUp)
        RefreshDoor(0, true);
}

void Chapter3_Firedepot::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kPaperCloseUp) {
        // Closing the paper counts as reading it, without the note.
        HintRead();
        // HintRead has just set the variable, so with the blowtorch taken this refresh also
        // removes the table's entry and closes the table.
        RefreshTable(0, false);
    } else if (closeUpId == kTableCloseUp) {
        RefreshTable(0.25f, false);
    }
}

void Chapter3_Firedepot::OnItemPickedUp(const std::wstring &itemId) {
    // These ids lack the prefix and suffix of the names in kLockerItems. In each branch the flag
    // is set before the refresh that reads it.
    if (itemId == L"CH3-BLOWTORCH") {
        CompleteHintTask(this, kTaskBlowtorch);
        SetFlag(kBlowtorchTaken);
        RefreshTable(0, false);
    } else if (itemId == L"CH3-EMPTY-BUCKET") {
        CompleteHintTask(this, kTaskBucket);
        SetFlag(kBucketTaken);
        RefreshLocker(0, false);
    } else if (itemId == L"CH3-DYNAMITE") {
        CompleteHintTask(this, kTaskDynamite);
        SetFlag(kDynamiteTaken);
        RefreshLocker(0, false);
    }
}

} // namespace Mire
