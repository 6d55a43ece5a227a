/*
 * Runs four small step chains, for the jackhammer, the door, the pit and the corpse, with their
 * progress kept in scene variables and flags. A click in a close-up checks the item in hand and
 * the current step, stores the next step and calls the area's refresh method. The refresh methods
 * read the stored progress and set patches and catchers from it, so a value has to be stored
 * before its refresh is called. Longer steps finish later, in a timer event or an animation's
 * callback, and the input stays blocked until then.
 */
#include "content/chapter2_3/Chapter3_Mountains.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/MagicParticleEffect.h"
#include "scenes/HeavenClouds.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kJackhammerCloseUp[] = "CH3-Mountains-JackhammerCU";
const char kDoorCloseUp[] = "CH3-Mountains-RadiostationDoorCU";
const char kPitCloseUp[] = "CH3-Mountains-PitCU";
const char kCorpseCloseUp[] = "CH3-Mountains-EntomologistCorpseCU";
const char kNoteCloseUp[] = "CH3-Mountains-EntomologistCorpseCUnote";

// Click names are compared with these letter for letter, so a spelling can change here just
// together with the scene's own ids.
const char kApplyBattery[] = "CATHCER_APPLY_BATTERY";
const char kCloseLid[] = "CATHCER_BATTERY_CLICK";
const char kTakeJackhammer[] = "CATHCER_TAKE_JACKHAMMER";
const char kOilLock[] = "CATHCER_OIL_APPLY";
const char kPutKey[] = "CATHCER_KEY_APPLY";
const char kTurnKey[] = "CATHCER_KEY_ROTATE";
const char kPutRope[] = "CATHCER_APP_ROPE";
const char kPutMagnet[] = "CATHCER_APP_MAGNET";
const char kTakeFigure[] = "CATHCER_TAKE_FIGURE";
const char kOpenCase[] = "CATHCER_OPEN_CASE";
const char kNoteEntry[] = "CATCHER_CU_ENTOMOLOGIST_CORPSE_NOTE";
const char kCorpseClick[] = "CATHCER_CLICK_ON_CORPSE";
const char kOilAnim[] = "OIL_VAO";
const char kRopeAnim[] = "ROPE_VAO";
const char kRopeMagnetAnim[] = "ROPE_WITH_MAGNET_VAO";

// 0 is no battery, 1 the battery in with the lid open, 2 the lid closed, 3 the jackhammer taken.
const wchar_t kJackhammerState[] = L"jackhammerState";
// 0 is a rusty lock, 1 an oiled one, 2 the key put in, 3 the door open.
const wchar_t kDoorState[] = L"doorState";
// 0 is an empty pit, 1 the rope in, 2 the magnet on it, 3 the spider figure taken.
const wchar_t kRopeState[] = L"ropeState";
// The corpse has no step number: slingshot and button can be taken in either order, so each thing
// has a flag of its own.
const wchar_t kCaseOpen[] = L"isOpenCase";
const wchar_t kSlingshotTaken[] = L"isTakeSLINGSHOT";
const wchar_t kButtonTaken[] = L"isTakeBUTTON";
const wchar_t kNoteTaken[] = L"isTakeNOTE";

// The ids CompleteHintTask() is called with. Their values follow the order of the list, not the
// order of play: the empty oiler comes last but is needed before the lock can be oiled.
enum Task {
    kTaskBattery = 224,
    kTaskLid = 225,
    kTaskJackhammer = 226,
    kTaskCase = 227,
    kTaskButton = 228,
    kTaskSlingshot = 229,
    kTaskNote = 230,
    kTaskRope = 231,
    kTaskMagnet = 232,
    kTaskFigure = 233,
    kTaskOil = 234,
    kTaskKey = 235,
    kTaskTurn = 236,
    kTaskEmptyOiler = 237
};
constexpr int kNote = 41;

// The key turned: the lock springs 1.0 s later, the door is open 0.5 s after that.
enum TimerEvent { kEventLockSprings = 0, kEventDoorOpen = 1 };
constexpr double kLockSpringsAfter = 1.0;
constexpr double kDoorOpensAfter = 0.5;

// Reads a step variable within 0 to 3, the steps the refresh methods know; a chain that has not
// been started reads as 0.
int State(const wchar_t *key) {
    return GetSceneVarIntIn(key, 0, 0, 3);
}

// HideHeldItem() is called on InventoryPanel, while the scene hands out the base type. The result
// is null if the panel is missing or of another kind, so callers test it.
InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

void Remark(const wchar_t *key) {
    HoMsg::ShowText(key, 0);
}

} // namespace

Chapter3_Mountains::Chapter3_Mountains(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

void Chapter3_Mountains::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/radio_entrance.ogg", true);
    auto *clouds = new cHeavenClouds(this);
    clouds->SetBand(0, 50);
    clouds->SetupDefault(23);
    CreateParticleEffectExt(L"rain2", 7, 1, 0);
    // The leaves fall as if they had been falling for a while already.
    if (MagicParticleEffect *leaves = CreateParticleEffectExt(L"CH1-Ferry/listo4ki_parom_1", 7, 1, 0))
        leaves->StartAtInterval1(10.0f);
    // Zero seconds puts the stored progress on screen at once, without a fade, and no remark is
    // made on entry.
    RefreshJackhammer(0, false);
    RefreshDoor(0, false);
    RefreshPit(0, false);
    RefreshCorpse(0, false);
}

// ---- refresh

void Chapter3_Mountains::RefreshJackhammer(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CH3_MOUNTAINS_JACKHAMMER_CU_OPEN");
    const int state = State(kJackhammerState);
    // The tests add up because a newly loaded room starts with its patches showing: at step 2 both
    // the first and the second have to go.
    if (state >= 1) HideStepObject(this, "CH3-Mountains_jackhammer-without-baterry-patch_f", seconds);
    if (state >= 2) HideStepObject(this, "CH3-Mountains_jackhammer-with-battery-patch_f", seconds);
    if (state >= 3) {
        HideStepObject(this, "CH3-Mountains_jackhammer-ready-patch_f", seconds);
        SetInPlay(this, "CATCHER_CU_JACKHAMMER", false);
    }
    // What follows lies in the close-up and is skipped while that is shut; opening it calls this
    // method again.
    if (!OpenCloseUp(this, kJackhammerCloseUp)) return;
    SetInPlay(this, kApplyBattery, state == 0);
    SetInPlay(this, kCloseLid, state == 1);
    // Out of play once taken: a press while the close-up closes gives no second jackhammer.
    SetInPlay(this, kTakeJackhammer, state == 2);
    if (state == 1 || state == 2)
        HideStepObject(this, "CH3-Mountains-JackhammerCU_jackhammer-without-baterry-patch_f", seconds);
    if (state == 2) HideStepObject(this, "CH3-Mountains-JackhammerCU_jackhammer-with-battery-patch_f", seconds);
}

// The way to the station and the close-up's catcher exclude each other: at step 3 the first is in
// play and the second out, and the method returns before it touches the close-up.
void Chapter3_Mountains::RefreshDoor(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CH3_MOUNTAINS_DOOR_CU_OPEN");
    const int state = State(kDoorState);
    if (state >= 3) {
        SetInPlay(this, "CATCHER_CU_RADIOSTATION_DOOR", false);
        SetInPlay(this, "CATHCER_TO_RADIOSTATION", true);
        return;
    }
    SetInPlay(this, "CATHCER_TO_RADIOSTATION", false);
    if (!OpenCloseUp(this, kDoorCloseUp)) return;
    // One of the three catchers is in play at a time, so oil, key and turn can be done in that
    // order alone.
    SetInPlay(this, kOilLock, state == 0);
    SetInPlay(this, kPutKey, state == 1);
    SetInPlay(this, kTurnKey, state == 2);
    if (state >= 1) HideStepObject(this, "CH3-Mountains-RadiostationDoorCU_rust-patch_f", seconds);
    if (state >= 2) HideStepObject(this, "CH3-Mountains-RadiostationDoorCU_without-key_f", seconds);
}

void Chapter3_Mountains::RefreshPit(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CH3_MOUNTAINS_ROPE_CU_OPEN");
    const int state = State(kRopeState);
    // Step 3 is left out on purpose of the tests: once the figure is out, the room's rope patches
    // are not hidden and just the way into the pit goes.
    if (state == 1 || state == 2) HideStepObject(this, "CH3-Mountains_without-rope-patch_f", seconds);
    if (state == 2) HideStepObject(this, "CH3-Mountains_with-rope-patch_f", seconds);
    if (state >= 3) SetInPlay(this, "CATCHER_CU_PIT", false);
    if (!OpenCloseUp(this, kPitCloseUp)) return;
    SetInPlay(this, kPutRope, state == 0);
    SetInPlay(this, kPutMagnet, state == 1);
    // Out of play once pulled out: a press while the close-up closes gives no second figure.
    SetInPlay(this, kTakeFigure, state == 2);
    // After the figure is taken the close-up is about to shut, so its pictures are left as the
    // animation ended.
    if (state >= 3) return;
    if (state >= 1) HideStepObject(this, "CH3-Mountains-PitCU_without-rope-patch_f", seconds);
    if (state == 2) {
        HideStepObject(this, "CH3-Mountains-PitCU_without-magnet_f", seconds);
        // The rope with the magnet is an animation object; it is shown at step 2 and kept hidden
        // before that, until the magnet has been put on.
        ShowStepObject(this, kRopeMagnetAnim, seconds);
    } else {
        HideStepObject(this, kRopeMagnetAnim, seconds);
    }
}

void Chapter3_Mountains::RefreshCorpse(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CH3_MOUNTAINS_CORPSE_CU_OPEN");
    const bool slingshot = Flag(kSlingshotTaken), button = Flag(kButtonTaken), note = Flag(kNoteTaken);
    if (!Flag(kCaseOpen)) {
        if (OpenCloseUp(this, kCorpseCloseUp)) {
            // With the case shut the note cannot be reached; opening the case is the one step on
            // offer.
            SetInPlay(this, kNoteEntry, false);
            SetInPlay(this, kOpenCase, true);
        }
    } else {
        HideStepObject(this, "CH3-Mountains_close-bag-patch_f", seconds);
        if (OpenCloseUp(this, kCorpseCloseUp)) {
            SetInPlay(this, kOpenCase, false);
            HideStepObject(this, "CH3-Mountains-EntomologistCorpseCU_close-bag-patch_f", 0);
            // The note opens up after both the slingshot and the button are taken. With the
            // slingshot alone this is still false.
            SetInPlay(this, kNoteEntry, slingshot && button);
        }
        if (OpenCloseUp(this, kNoteCloseUp)) {
            if (note) {
                HideStepObject(this, "TEXT_BOX_1", seconds);
                HideStepObject(this, "CH3-Mountains-EntomologistCorpseCUnote_note-journal_f", seconds);
            }
            SetInPlay(this, "CATHCER_CLOSE_NOTE", true);
        }
    }
    const bool allTaken = slingshot && button && note;
    // Once all three things are taken, this catcher replaces the way into the close-up, and a
    // click on it gives a remark instead.
    SetInPlay(this, kCorpseClick, allTaken);
    if (!allTaken) return;
    SetInPlay(this, "CATCHER_CU_ENTOMOLOGIST_CORPSE", false);
    // The last thing taken also shuts the corpse's close-up if it is still open.
    CloseCloseUpIfOpen(this, kCorpseCloseUp);
}

// ---- clicks

void Chapter3_Mountains::OnCatcherClick(const std::string &name, bool) {
    // A click with an item in hand gets no remark here.
    if (HeldItem(this) != L"NOTHING") return;
    if (name == "CATHCER_ENTOMOLOGY_CORPS")
        Remark(L"BB_CH3_MOUNTAINS_CORPS_CLICK");
    else if (name == kCorpseClick)
        Remark(L"BB_CH3_MOUNTAINS_CORPSE_CU_OPEN");
}

void Chapter3_Mountains::BlockInputBriefly() {
    SetInputLayer(1);
    plays.ReturnInput(0.5);
}

// Compares the item in hand with the wanted one and removes it on a match. The stored step is not
// touched here: a caller that gets true has to set it and refresh. On a mismatch the answer has
// been given already and the caller just returns.
bool Chapter3_Mountains::TakeHeldItem(const wchar_t *item, const wchar_t *emptyHandRemark) {
    if (HeldItem(this) != item) {
        AnswerUnusedItem(this, emptyHandRemark);
        return false;
    }
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
    BlockInputBriefly();
    return true;
}

void Chapter3_Mountains::OnCloseUpCatcherClick(const std::string &name, bool) {
    // Read once before the branches, so later tests see the hand as it was at the click, even
    // after an item has been removed.
    const bool emptyHand = HeldItem(this) == L"NOTHING";
    if (name == kApplyBattery) {
        if (!TakeHeldItem(L"CH3-BATTERY", L"BB_CH3_MOUNTAINS_JACKHAMMER_CU_APPLY_BAT")) return;
        CompleteHintTask(this, kTaskBattery);
        // Stored before the refresh, which reads it: with 1 the refresh takes the battery catcher
        // out of play and puts the lid's in.
        SetSceneVarInt(kJackhammerState, 1);
        RefreshJackhammer(0.5f, false);
        PlaySfx("CH3-Mountains/battery_insert");
    } else if (name == kCloseLid) {
        // The step is tested as well as the hand, so a second click during the change, when the
        // step is already 2, does nothing.
        if (!emptyHand || State(kJackhammerState) != 1) return;
        BlockInputBriefly();
        CompleteHintTask(this, kTaskLid);
        SetSceneVarInt(kJackhammerState, 2);
        RefreshJackhammer(0.5f, false);
        PlaySfx("CH3-Mountains/close_lid");
    } else if (name == kTakeJackhammer) {
        if (!emptyHand || State(kJackhammerState) != 2) return;
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"CH3-JACKHAMMER", 0, 0, 0, 0, false);
        CompleteHintTask(this, kTaskJackhammer);
        // The refresh comes before the close-up is shut, since the take catcher can be put out of
        // play just while the close-up is open.
        SetSceneVarInt(kJackhammerState, 3);
        RefreshJackhammer(0, false);
        CloseCloseUpIfOpen(this, kJackhammerCloseUp);
    } else if (name == kOilLock) {
        if (HeldItem(this) != L"CH3-FULL-OILER") {
            AnswerUnusedItem(this, L"BB_CH3_MOUNTAINS_DOOR_CU_APP_OIL");
            if (emptyHand) PlaySfx("CH3-Mountains/latch_lock");
            return;
        }
        // The oiler is hidden, not removed: LockOiled() uses it up when the animation ends, and
        // the door stays at step 0 until then.
        if (InventoryPanel *panel = PanelOf(this)) panel->HideHeldItem(0.25f);
        plays.PlayVertexAnim(kOilAnim, 0, [this] { LockOiled(); });
        PlaySfx("CH3-Mountains/oil_dispenser");
    } else if (name == kPutKey) {
        if (!TakeHeldItem(L"CH3-RADIO-TOWER-KEY", L"BB_CH3_MOUNTAINS_DOOR_CU_APP_KEY")) return;
        CompleteHintTask(this, kTaskKey);
        SetSceneVarInt(kDoorState, 2);
        RefreshDoor(0.3f, false);
        PlaySfx("CH3-Mountains/insert_key");
    } else if (name == kTurnKey) {
        if (!emptyHand || State(kDoorState) != 2) return;
        // Nothing takes a click until the door has opened.
        SetInputLayer(1);
        FadeStep(this, "CH3-Mountains-RadiostationDoorCU_turned-key_f", 0, 0.5f);
        // First link of a chain: turned at 0 s, the lock springs at 1.0 s and the door is open at
        // 1.5 s. The stored step stays 2 all that time.
        SetTimer(kEventLockSprings, kLockSpringsAfter);
        PlaySfx("CH3-Mountains/key_move");
    } else if (name == kPutRope) {
        if (!TakeHeldItem(L"CH3-ROPE", L"BB_CH3_MOUNTAINS_ROPE_CU_APP_ROPE")) return;
        CompleteHintTask(this, kTaskRope);
        SetSceneVarInt(kRopeState, 1);
        RefreshPit(0.5f, false);
        PlaySfx("CH3-Mountains/rope_in");
    } else if (name == kPutMagnet) {
        if (!TakeHeldItem(L"CH3-MAGNET", L"BB_CH3_MOUNTAINS_ROPE_CU_APP_MAGNET")) return;
        CompleteHintTask(this, kTaskMagnet);
        SetSceneVarInt(kRopeState, 2);
        RefreshPit(0.5f, false);
        PlaySfx("CH3-Mountains/rope_magnet");
    } else if (name == kTakeFigure) {
        // The step remains 2 until the figure is out, so the running animation has to be tested
        // too; otherwise a second click would start the pull again.
        if (!emptyHand || State(kRopeState) != 2 || plays.IsWaitingFor(kRopeAnim)) return;
        plays.PlayVertexAnim(kRopeAnim, 0, [this] { FigurePulledOut(); });
        // Plays beside the first with an empty callback: the end of the rope's own animation alone
        // gives the figure.
        plays.PlayVertexAnim(kRopeMagnetAnim, 0, [] {});
        PlaySfx("CH3-Mountains/rope_throw");
    } else if (name == kOpenCase) {
        if (!emptyHand || Flag(kCaseOpen)) return;
        BlockInputBriefly();
        CompleteHintTask(this, kTaskCase);
        SetFlag(kCaseOpen);
        RefreshCorpse(0.5f, false);
        PlaySfx("CH3-Mountains/open_fly_bag");
    } else if (name == "CATHCER_CLOSE_NOTE") {
        if (emptyHand) CloseCloseUpIfOpen(this, kNoteCloseUp);
    }
}

// ---- timers and animations

void Chapter3_Mountains::OnTimer(int timerId) {
    if (timerId == kEventLockSprings) {
        // The test guards the fade alone. The second timer is set either way, so the chain reaches
        // the event that gives the input back.
        if (OpenCloseUp(this, kDoorCloseUp))
            FadeStep(this, "CH3-Mountains-RadiostationDoorCU_locked-lock_f", 0, 0.5f);
        SetTimer(kEventDoorOpen, kDoorOpensAfter);
        PlaySfx("CH3-Mountains/open_skeleton");
    } else if (timerId == kEventDoorOpen) {
        // Shut here because RefreshDoor() returns early at step 3 and does nothing to the
        // close-up.
        CloseCloseUpIfOpen(this, kDoorCloseUp);
        SetInputLayer(0);
        CompleteHintTask(this, kTaskTurn);
        SetSceneVarInt(kDoorState, 3);
        RefreshDoor(0, false);
    }
}

void Chapter3_Mountains::OnVertexAnimEnd(VertexAnimObj *obj) {
    // Hands the end to the scripted plays, which run the callback given at the start: LockOiled()
    // or FigurePulledOut().
    plays.OnVertexAnimEnd(obj);
}

void Chapter3_Mountains::LockOiled() {
    FadeStep(this, kOilAnim, 0, 0.3f);
    // Settles the oiler hidden at the click; true means it is used up.
    UseUpOrGiveBack(this, true);
    CompleteHintTask(this, kTaskOil);
    SetSceneVarInt(kDoorState, 1);
    RefreshDoor(0.3f, false);
    Remark(L"BB_CH3_MOUNTAINS_DOOR_CU_AFTER_APP_OIL");
    plays.ReturnInput();
}

void Chapter3_Mountains::FigurePulledOut() {
    if (InventoryPanelBase *panel = GetInventoryPanel())
        panel->AddItem(L"CH3-FIGURE-1-SPIDER", 0, 0, 0, 0, false);
    CompleteHintTask(this, kTaskFigure);
    // From here on the refresh takes the figure's catcher and the pit's way out of play, and this
    // happens before the close-up is shut.
    SetSceneVarInt(kRopeState, 3);
    RefreshPit(0, false);
    CloseCloseUpIfOpen(this, kPitCloseUp);
    plays.ReturnInput();
}

// ---- close-ups and pick-ups

void Chapter3_Mountains::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kJackhammerCloseUp) {
        RefreshJackhammer(0, true);
    } else if (closeUpId == kDoorCloseUp) {
        RefreshDoor(0, true);
        // The oil animation lies in the close-up as an object of its own; it is kept from taking
        // the mouse.
        SetMouseInput(this, kOilAnim, false);
    } else if (closeUpId == kPitCloseUp) {
        RefreshPit(0, true);
    } else if (closeUpId == kCorpseCloseUp) {
        RefreshCorpse(0, true);
    } else if (closeUpId == kNoteCloseUp) {
        Remark(L"BB_CH3_MOUNTAINS_CORPSE_NOTE_CU_OPEN");
        // The corpse's refresh also covers the note's close-up. It is called without its remark,
        // as the note's has just been shown.
        RefreshCorpse(0, false);
    }
}

void Chapter3_Mountains::OnCloseUpClosed(const std::string &closeUpId) {
    // However the note's close-up is closed, the note counts as read.
    if (closeUpId != kNoteCloseUp) return;
    Journal::AddNote(kNote, true);
    BlockInputBriefly();
    CompleteHintTask(this, kTaskNote);
    // Set before the refresh: with slingshot and button taken, this third flag makes the refresh
    // shut the corpse's close-up and end the area.
    SetFlag(kNoteTaken);
    RefreshCorpse(0.5f, false);
}

void Chapter3_Mountains::OnItemPickedUp(const std::wstring &itemId) {
    // The flag goes in before the refresh, which opens the way to the note as soon as both items
    // are flagged. The empty oiler changes nothing in the room and so has no flag.
    if (itemId == L"CH3-SLINGSHOT") {
        CompleteHintTask(this, kTaskSlingshot);
        SetFlag(kSlingshotTaken);
        RefreshCorpse(0, false);
    } else if (itemId == L"CH3-DOT-BUTTON") {
        CompleteHintTask(this, kTaskButton);
        SetFlag(kButtonTaken);
        RefreshCorpse(0, false);
    } else if (itemId == L"CH3-EMPTY-OILER") {
        CompleteHintTask(this, kTaskEmptyOiler);
    }
}

} // namespace Mire
