/*
 * Runs the clockmaker's workshop, where a stored clock state leads from the clock on the wall to
 * its ruin, while the doll trades a drumstick for a weight and the table yields the clock's
 * opener. Handlers check the held item, change a variable and call RefreshClock, RefreshDoll or
 * RefreshTable, which rebuild the view from the variables. The table's movable parts exist just
 * while its close-up is open: OnCloseUpOpened makes them and OnCloseUpClosed destroys them. Longer
 * steps run through plays, whose callbacks carry the step on. Two silent monologues frame the
 * movies and change the clock when they close.
 */
#include "content/bonus_chapter/CE_WatchmastersWorkshop.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

const char kWatchCloseUp[] = "CE-Watchmaster-workshop-WatchCu";
const char kDollCloseUp[] = "CE-WatchmakerWorkshop-MechanicalDollCU";
const char kTableCloseUp[] = "CE-Watchmakers-workshop-TableCU";

// The scene's catchers.
const char kHelperEntry[] = "CATHCER_CLICK_HELPER_DOWN_CLOCK";
const char kWatchEntry[] = "CATCHER_CLOSEUP_WATCH";
const char kDollEntry[] = "CATCHER_CLOSEUP_MECHANICALDOLL";
const char kTableEntry[] = "CATCHER_CLOSEUP_TABLE";
const char kToGame[] = "CATHCER_TELEPORT_MG";
const char kToSearch[] = "CATHCER_HO";
// The close-ups' catchers.
const char kInsertOpener[] = "CATHCER_CLICK_INSERT_ACTIVATOR";
const char kGiveDrumstick[] = "CATHCER_CLICK_APPLY_DRUMSTICK";
const char kTakeWeight[] = "CATHCER_CLICK_TAKE_WEIGHT";
const char kInsertScrewdrivers[] = "CATHCER_CLICK_INSERT_SCREWDRIVERS";
const char kTableArea[] = "CATHCER_CLICK_APPLY_SCREWDRIVER_1";
const char kTakeOpener[] = "CATHCER_CLICK_TAKE_FINAL_OBJECT";

const char kClockOnWall[] = "CHASI_VAO";
const char kClockDown[] = "CE-Watchmasters-workshop-scene_watch_f";
const char kClockAjar[] = "CE-Watchmasters-workshop-scene_ajar-watch_f";
const char kClockOpen[] = "CE-Watchmasters-workshop-scene_open-watch_f";
const char kClockKey[] = "CE-Watchmasters-workshop-scene_key_f";
const char kClockBroken[] = "CE-Watchmasters-workshop-scene_broken-wathes-patch_f";
const char kWeight[] = "CE-Watchmasters-workshop-scene_wheight_f";
const char kHelperMovie[] = "HELPER_MOVIE";
const char kDestroyMovie[] = "DESTROY_MOVIE";
const char kKeyAnim[] = "KLUCH_VAO";
const char kBear[] = "MEDVED_VAO";
const char kBearDrum[] = "MEDVED_GRYZIK_VAO";

const char kHelperSound[] = "CE_clock_master/helper_04";
const char kCrashSound[] = "CE_clock_master/clock_crash";

const wchar_t kClockState[] = L"clockState";
const wchar_t kDrumstickGiven[] = L"isAppGira";
const wchar_t kWeightTaken[] = L"isTakeWeight";
const wchar_t kScrewdriversIn[] = L"isInsertScrewdrivers";
const wchar_t kOpenerTaken[] = L"isTakeClock";
// This place never writes the game's win mark; it only reads it.
const wchar_t kWinLogged[] = L"CE-WatchmasterWorkshopMG_log_GAME_WIN";
const wchar_t kSearchDone[] = L"CE-WatchmakerWorkshop-HO_complete_no_object_name";

const wchar_t kNothing[] = L"NOTHING";

// Closing the helper's monologue stores 1, the timer after the opener stores 2, and closing the
// destruction's monologue stores 3.
enum Clock { kOnWall = 0, kTakenDown = 1, kOpened = 2, kDestroyed = 3 };
enum Monolog { kHelperMonolog = 0, kDestroyMonolog = 1 };
enum Task {
    kTaskScrewdrivers = 414,
    kTaskAssembled = 415,
    kTaskTakeOpener = 416,
    kTaskDrumstick = 417,
    kTaskWeight = 418,
    kTaskHelper = 419,
    kTaskOpener = 420,
    kTaskSearch = 421
};
constexpr int kClockOpenEvent = 0;
constexpr int kBrokenClockNote = 67;
// kStepSeconds is both the fade and the input pause when a screw or pin is laid, so the part is in
// place before the next one can be dropped.
constexpr float kHeldFade = 0.25f, kStepSeconds = 0.5f, kMovieFade = 0.3f;

// The table's parts: kind 0 screwdriver, 1 screw, 2 pin; group 1 to 3.
enum PartKind { kScrewdriver = 0, kScrew = 1, kPin = 2 };
// The order is the index scheme: three names a kind, kinds in the order of PartKind, groups
// rising. KindOf, GroupOf and PartIndex break if the names are moved.
const char *const kPartNames[CE_WatchmastersWorkshop::kTableParts] = {
    "screwdriver1", "screwdriver2", "screwdriver3", "screw1",     "screw2",
    "screw3",       "active-pin1",  "active-pin2",  "active-pin3"};

// With three groups, index 7 (active-pin2) gives 7 / 3 = 2, a pin.
int KindOf(int index) {
    return index / CE_WatchmastersWorkshop::kGroups;
}
// Index 7 gives 7 % 3 + 1 = 2, as groups count from 1 like the numbers in the names.
int GroupOf(int index) {
    return index % CE_WatchmastersWorkshop::kGroups + 1;
}
// The way back: a pin of group 2 gives 2 * 3 + 2 - 1 = 7.
int PartIndex(PartKind kind, int group) {
    return kind * CE_WatchmastersWorkshop::kGroups + group - 1;
}
std::string PartPicture(int index, const char *suffix) {
    return std::string(kTableCloseUp) + "_" + kPartNames[index] + suffix;
}
std::string BoltAnim(int group) {
    return FormatString("WATCHMAKER_WORKSHOP_BOLT_%d_VAO", group);
}
std::string RodAnim(int group) {
    return FormatString("WATCHMAKER_WORKSHOP_STERGEN_%d_VAO", group);
}
std::wstring GroupKey(const char *name, int group) {
    return WidenString(FormatString("%s%d", name, group));
}
// Takes a screw or a pin: a screwdriver passed here would get the pin's key. A pin of group 2
// gives isAddPin2.
std::wstring PlacedKey(PartKind kind, int group) {
    return GroupKey(kind == kScrew ? "isAddScrew" : "isAddPin", group);
}
// Set when the screwdriver has finished its work, so it marks a whole group as done.
std::wstring DrivenKey(int group) {
    return GroupKey("isAddScrewdriver", group);
}

int ClockState() {
    return GetSceneVarIntIn(kClockState, kOnWall, kOnWall, kDestroyed);
}

InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

// The item stays held but unseen, so UseUpHeld or ReturnHeldItem has to follow at the end of the
// step.
void HideHeld(KeySceneBase *scene) {
    if (InventoryPanel *panel = PanelOf(scene)) panel->HideHeldItem(kHeldFade);
}

// The held item shows again and leaves the game.
void UseUpHeld(KeySceneBase *scene) {
    if (InventoryPanel *panel = PanelOf(scene)) {
        panel->ShowHeldItem(kHeldFade);
        panel->RemoveHeldItem();
    }
}

void GiveItem(KeySceneBase *scene, const wchar_t *item) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->AddItem(item, 0, 0, 0, 0, false);
}

// A vertex animation of the close-up shown on its first or last frame; one already shown is not faded in
// again, so that a refresh does not make it blink.
void ShowAnimFrame(CloseUpLoaderBase *closeUp, const std::string &id, bool last, float seconds) {
    const VertexAnimObj *anim = closeUp->FindVertexAnimObj(id);
    const float fade = anim && anim->mAlpha == 255 ? 0.0f : seconds;
    if (last)
        closeUp->ShowVertexAnimLastFrame(id, fade);
    else
        closeUp->ShowVertexAnimFirstFrame(id, fade);
}

} // namespace

CE_WatchmastersWorkshop::CE_WatchmastersWorkshop(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true), watchGame("CE-WatchmasterWorkshopMG", kToGame) {}

CutSceneMonolog *CE_WatchmastersWorkshop::GetMonolog() const {
    return monolog.GetLive();
}

DreamInteractiveObjExt *CE_WatchmastersWorkshop::GetTablePart(int index) const {
    // Null for an index out of range and for a part that is not made or already destroyed;
    // ShowPart tests for it.
    return index >= 0 && index < kTableParts ? tableParts[size_t(index)].GetLive() : nullptr;
}

void CE_WatchmastersWorkshop::Init() {
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_clock_master.ogg", true);

    // The game's states are noted once each; a won game destroys the clock on the next entry, until that
    // video has closed.
    watchGame.TakeNewLogState(false);
    // A state of 1 counts as won here. The last test stops a second showing, since
    // OnMonologClosing stores kDestroyed.
    if (watchGame.State() == 1 && !Flag(kWinLogged) && ClockState() != kDestroyed) {
        // Hides the room behind the movie; OnMonologClosing has to turn it on again.
        HideSceneLayer = true;
        StartSilentCutScene(this, kDestroyMonolog, monolog);
    }
    if (GetGameVarInt(kSearchDone, 0) != 0) {
        SetInPlay(this, kToSearch, false);
        CompleteHintTask(this, kTaskSearch);
    }
    RefreshClock(0, false);
    RefreshDoll(0, false);
    RefreshTable(0, false);
}

// ---- refresh

void CE_WatchmastersWorkshop::RefreshClock(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_CLOCKMASTER_WORKSHOP_CLOCK_CU_OPEN", 0);
    const int state = ClockState();
    if (state < kOnWall || state > kDestroyed) return;
    // On the wall the clock is the first frame of its animation; the later states use still
    // pictures instead.
    if (state == kOnWall)
        ShowVertexAnimFirstFrame(kClockOnWall, 0);
    else
        HideStepObject(this, kClockOnWall, seconds);
    ShowOrHideStep(this, kClockDown, state == kTakenDown, seconds);
    ShowOrHideStep(this, kClockOpen, state == kOpened, seconds);
    // The ajar clock and the key belong to no stored state, so a refresh clears them; the ajar
    // picture lasts from the key's turn to the timer.
    HideStepObject(this, kClockAjar, seconds);
    HideStepObject(this, kClockKey, seconds);
    ShowOrHideStep(this, kClockBroken, state == kDestroyed, seconds);
    // One of these three catchers is in play for states 0 to 2, and none once the clock is
    // destroyed, which leads the player through the steps in order.
    SetInPlay(this, kHelperEntry, state == kOnWall);
    SetInPlay(this, kWatchEntry, state == kTakenDown);
    SetInPlay(this, kToGame, state == kOpened);
    if (state == kOpened) CloseCloseUpIfOpen(this, kTableCloseUp);
}

void CE_WatchmastersWorkshop::RefreshDoll(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_CLOCKMASTER_WORKSHOP_DOLL_CU_OPEN", 0);
    CloseUpLoaderBase *doll = OpenCloseUp(this, kDollCloseUp);
    const bool given = Flag(kDrumstickGiven), taken = Flag(kWeightTaken);
    ShowOrHideStep(this, kWeight, given && !taken, seconds);
    if (doll) {
        SetInPlay(this, kTakeWeight, given);
        SetInPlay(this, kGiveDrumstick, !given);
        if (given) {
            // The last frames stand for the played animations, so a close-up opened again shows
            // the bear after its move without playing it.
            doll->ShowVertexAnimLastFrame(kBear, 0);
            doll->ShowVertexAnimLastFrame(kBearDrum, 0);
        }
    }
    if (!taken) return;
    SetInPlay(this, kDollEntry, false);
    if (doll) doll->CloseAfter(seconds);
}

void CE_WatchmastersWorkshop::RefreshTable(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_CLOCKMASTER_WORKSHOP_TABLE_CU_OPEN", 0);
    CloseUpLoaderBase *table = OpenCloseUp(this, kTableCloseUp);
    // Starts true and falls at the first group whose screwdriver has not been used, so the flags
    // of the whole set are needed for the opener.
    bool allDriven = true;
    for (int group = 1; group <= kGroups; ++group)
        allDriven = allDriven && Flag(DrivenKey(group).c_str());
    // Without the screwdrivers the bolts, the rods and the screwdriver parts are hidden, and the
    // catcher that takes the screwdrivers is in play instead of the table area.
    if (table && !Flag(kScrewdriversIn)) {
        for (int group = 1; group <= kGroups; ++group) {
            HideStepObject(this, BoltAnim(group), seconds);
            HideStepObject(this, RodAnim(group), seconds);
            ShowPart(PartIndex(kScrewdriver, group), false, seconds);
            // A screw or pin laid on the bare table is kept there, out of reach, not back at its place.
            for (PartKind kind : {kScrew, kPin})
                if (Flag(PlacedKey(kind, group).c_str())) ShowPart(PartIndex(kind, group), false, seconds);
        }
        SetInPlay(this, kTableArea, false);
        SetInPlay(this, kTakeOpener, false);
        SetInPlay(this, kInsertScrewdrivers, true);
    } else if (table) {
        SetInPlay(this, kTableArea, true);
        SetInPlay(this, kInsertScrewdrivers, false);
        SetInPlay(this, kTakeOpener, false);
        for (int group = 1; group <= kGroups; ++group) {
            const bool driven = Flag(DrivenKey(group).c_str());
            ShowPart(PartIndex(kScrewdriver, group), !driven, seconds);
            for (PartKind kind : {kScrew, kPin}) {
                const std::string anim = kind == kScrew ? BoltAnim(group) : RodAnim(group);
                // For group 2 with just its screw laid, the bolt shows its first frame and the
                // loose screw is hidden, while the rod is hidden and the loose pin lies ready.
                // Once driven, bolt and rod stand on their last frames and the loose parts are
                // gone.
                const bool placed = driven || Flag(PlacedKey(kind, group).c_str());
                if (placed)
                    ShowAnimFrame(table, anim, driven, seconds);
                else
                    HideStepObject(this, anim, seconds);
                ShowPart(PartIndex(kind, group), !placed, seconds);
            }
        }
    }
    // Has to come after the branch above, which puts the table area in play and the opener's
    // catcher out: this turns both round when the work is done.
    if (allDriven) {
        CompleteHintTask(this, kTaskAssembled);
        if (table) {
            SetInPlay(this, kTableArea, false);
            SetInPlay(this, kTakeOpener, true);
        }
    }
    if (!Flag(kOpenerTaken)) return;
    SetInPlay(this, kTableEntry, false);
    if (table) table->CloseAfter(seconds);
}

// ---- the table's carried parts

void CE_WatchmastersWorkshop::ShowPart(int index, bool shown, float seconds) {
    DreamInteractiveObjExt *part = GetTablePart(index);
    // No part exists while the table's close-up is closed, and one whose picture was not found is
    // missing; both are passed over.
    if (!part) return;
    if (shown)
        part->Show(seconds);
    else
        part->Hide(seconds);
}

void CE_WatchmastersWorkshop::MakeTableParts() {
    // A set from an earlier opening goes first, so that no part is left without a handle.
    DestroyTableParts();
    BaseGameObj *area = FindStepObject(this, kTableArea);
    if (!area) return;
    for (int k = 0; k < kTableParts; ++k) {
        auto *source = dynamic_cast<Sprite *>(FindStepObject(this, PartPicture(k, "_a")));
        // A missing picture leaves its own slot empty; the other parts keep their indices, on
        // which kind and group depend.
        if (!source) continue;
        auto *part = new DreamInteractiveObjExt(source, this, area, this);
        if (BaseGameObj *shadow = FindStepObject(this, PartPicture(k, "_s"))) part->SetShadow(shadow);
        tableParts[size_t(k)] = part;
    }
}

void CE_WatchmastersWorkshop::DestroyTableParts() {
    for (ObjHandle<DreamInteractiveObjExt> &slot : tableParts) {
        if (DreamInteractiveObjExt *part = slot.GetLive()) part->Destroy();
        slot = nullptr;
    }
}

void CE_WatchmastersWorkshop::OnDropped(DreamInteractiveObj *obj) {
    int index = -1;
    // The object's place in the array tells what was dropped; null or an unknown object leaves the
    // index at -1 and is ignored.
    for (int k = 0; k < kTableParts; ++k)
        if (obj && tableParts[size_t(k)].GetLive() == obj) index = k;
    if (index < 0) return;
    DreamInteractiveObjExt *part = tableParts[size_t(index)].GetLive();
    const int group = GroupOf(index);
    const auto kind = PartKind(KindOf(index));
    // Screws and pins go down in any order. The carried part vanishes at once, and the refresh
    // fades in the first frame of its animation instead.
    if (kind != kScrewdriver) {
        PlaySfx(kind == kScrew ? "CE_clock_master/bolt_insert" : "CE_clock_master/rod_insert");
        part->Hide(0);
        SetInputLayer(1);
        SetInputLayerDelayed(0, kStepSeconds);
        SetFlag(PlacedKey(kind, group).c_str());
        RefreshTable(kStepSeconds, false);
        return;
    }
    // Screwdriver 2 needs isAddScrew2 and isAddPin2; with one of them missing it goes back to its
    // place and the player gets a remark.
    if (!Flag(PlacedKey(kScrew, group).c_str()) || !Flag(PlacedKey(kPin, group).c_str())) {
        part->ReturnHome();
        HoMsg::ShowText(L"BB_CE_CLOCKMASTER_WORKSHOP_TABLE_CU_NEED_INSERT_ALL_PARTS", 0);
        return;
    }
    part->Hide(0);
    // The bolt's end finishes the group; the rod runs beside it.
    plays.PlayVertexAnim(BoltAnim(group), 0, [this, group] { GroupDriven(group); });
    if (CloseUpLoaderBase *table = OpenCloseUp(this, kTableCloseUp)) table->PlayVertexAnim(RodAnim(group), 0);
    PlaySfx("CE_clock_master/screwdriver_work");
}

void CE_WatchmastersWorkshop::GroupDriven(int group) {
    plays.ReturnInput();
    // Stored at the end of the animation and not at the drop: a close-up left in between offers
    // the screwdriver again, with screw and pin still laid.
    SetFlag(DrivenKey(group).c_str());
    RefreshTable(0, false);
}

// ---- the two videos

void CE_WatchmastersWorkshop::StartMovieCutScene(const char *movie, const char *sound) {
    // Drawn above the scene layer, which the destroyed clock's video hides.
    if (BaseGameObj *obj = FindStepObject(this, movie)) {
        RemoveFromRender(obj);
        AddToRender(1, obj);
    }
    // The movie's end, or its absence, closes the monologue that frames it.
    plays.PlayMovie(movie, 0, [this] { EndCutScene(monolog); }, false);
    PlaySfx(sound);
}

void CE_WatchmastersWorkshop::OnMonologStarted(int id) {
    KeySceneBase::OnMonologStarted(id);
    if (id == kHelperMonolog)
        StartMovieCutScene(kHelperMovie, kHelperSound);
    else if (id == kDestroyMonolog)
        StartMovieCutScene(kDestroyMovie, kCrashSound);
}

void CE_WatchmastersWorkshop::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void CE_WatchmastersWorkshop::OnMonologClosing(int id) {
    if (id == kHelperMonolog) {
        ReleaseMovie(this, kHelperMovie, kMovieFade);
        // Stored at the closing, which a finished and a skipped movie both reach, so the clock
        // comes down in either case.
        SetSceneVarInt(kClockState, kTakenDown);
        CompleteHintTask(this, kTaskHelper);
        RefreshClock(0, false);
        // The helper is not used up: back into the panel from below the clock.
        if (InventoryPanel *panel = PanelOf(this)) {
            // OnCatcherClick hid the helper, so it is shown first and then moved; its way back
            // starts from the position set here.
            panel->ShowHeldItem(kHeldFade);
            if (BaseGameObj *sprite = panel->GetHeldItemSprite()) sprite->SetPos(640, 600);
            panel->ReturnHeldItem();
        }
    } else if (id == kDestroyMonolog) {
        // Undoes the hiding done in Init; without it the room would stay unseen after the movie.
        HideSceneLayer = false;
        ReleaseMovie(this, kDestroyMovie, kMovieFade);
        Journal::AddNote(kBrokenClockNote, true);
        StopSfx(kCrashSound);
        SetSceneVarInt(kClockState, kDestroyed);
        RefreshClock(0, false);
        StopSfx(kCrashSound);
    }
}

void CE_WatchmastersWorkshop::OnMonologClosed(int id) {
    KeySceneBase::OnMonologClosed(id);
}

// ---- catchers, close-ups, animations

void CE_WatchmastersWorkshop::OnCatcherClick(const std::string &name, bool) {
    if (name != kHelperEntry) return;
    if (HeldItem(this) != L"CE-HELP") return AnswerUnusedItem(this, L"BB_CE_CLOCKMASTER_WORKSHOP_CLOCK_HELPER");
    HideHeld(this);
    StartSilentCutScene(this, kHelperMonolog, monolog);
}

void CE_WatchmastersWorkshop::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == kInsertOpener) {
        if (held != L"CE-CLOCK-OPENER") return AnswerUnusedItem(this, L"BB_CE_CLOCKMASTER_WORKSHOP_CLOCK_CU_KEY");
        HideHeld(this);
        PlaySfx("CE_clock_master/clock_opener_insert");
        // The turned key starts a chain: the clock in the room fades from closed to ajar, the
        // close-up goes, and half a second later OnTimer stores kOpened. Until then the state is
        // still kTakenDown and the opener is not used up, so the two change together.
        plays.PlayVertexAnim(kKeyAnim, 0, [this] {
            HideStepObject(this, kClockDown, kStepSeconds);
            ShowStepObject(this, kClockAjar, kStepSeconds);
            CloseCloseUpIfOpen(this, kWatchCloseUp);
            SetTimer(kClockOpenEvent, kStepSeconds);
        });
    } else if (name == kGiveDrumstick) {
        if (held != L"CE-DRUMSTICK")
            return AnswerUnusedItem(this, L"BB_CE_CLOCKMASTER_WORKSHOP_DOLL_CU_APP_DRUMSTICK");
        HideHeld(this);
        PlaySfx("CE_clock_master/drumstick_insert");
        plays.PlayVertexAnim(kBear, 0, [this] {
            // Item and flag change together at the end of the animation, so the drumstick is not
            // spent if the animation is broken off.
            UseUpHeld(this);
            CompleteHintTask(this, kTaskDrumstick);
            plays.ReturnInput();
            SetFlag(kDrumstickGiven);
            RefreshDoll(0, false);
        });
        if (CloseUpLoaderBase *doll = OpenCloseUp(this, kDollCloseUp)) doll->PlayVertexAnim(kBearDrum, 0);
    } else if (name == kTakeWeight) {
        // One weight, also for a second click while the close-up closes.
        if (held != kNothing || Flag(kWeightTaken)) return;
        SetFlag(kWeightTaken);
        RefreshDoll(0, false);
        CompleteHintTask(this, kTaskWeight);
        // The same item that the toy shop's slot machine takes.
        GiveItem(this, L"CE-PLUMMET");
    } else if (name == kInsertScrewdrivers) {
        // The toy shop's railway gives this item.
        if (held != L"CE-SCREWDRIWERS")
            return AnswerUnusedItem(this, L"BB_CE_CLOCKMASTER_WORKSHOP_TABLE_CU_INS_SCREWDRIVERS");
        SetInputLayer(1);
        SetInputLayerDelayed(0, kStepSeconds);
        PlaySfx("CE_clock_master/screwdriver_on_table");
        SetFlag(kScrewdriversIn);
        CompleteHintTask(this, kTaskScrewdrivers);
        RefreshTable(kStepSeconds, false);
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
    } else if (name == kTableArea) {
        if (held == kNothing) HoMsg::ShowText(L"BB_CE_CLOCKMASTER_WORKSHOP_TABLE_CU_NEED_ASSEMBLED", 0);
    } else if (name == kTakeOpener) {
        // One opener, also for a second click while the close-up closes.
        if (held != kNothing || Flag(kOpenerTaken)) return;
        GiveItem(this, L"CE-CLOCK-OPENER");
        CompleteHintTask(this, kTaskTakeOpener);
        SetFlag(kOpenerTaken);
        RefreshTable(0, false);
    }
}

void CE_WatchmastersWorkshop::OnTimer(int timerId) {
    if (timerId != kClockOpenEvent) return;
    // State first, so the refresh swaps the ajar clock for the open one and puts the way to the
    // game in play; then the hidden opener is spent.
    SetSceneVarInt(kClockState, kOpened);
    RefreshClock(0, false);
    UseUpHeld(this);
    CompleteHintTask(this, kTaskOpener);
    SetInputLayerDelayed(0, kStepSeconds);
}

void CE_WatchmastersWorkshop::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kWatchCloseUp) {
        RefreshClock(0, true);
    } else if (closeUpId == kDollCloseUp) {
        RefreshDoll(0, true);
    } else if (closeUpId == kTableCloseUp) {
        // Parts first: RefreshTable hides those already used, and without them it would have
        // nothing to set.
        MakeTableParts();
        RefreshTable(0, true);
    }
}

void CE_WatchmastersWorkshop::OnCloseUpClosed(const std::string &closeUpId) {
    // The parts are made from the close-up's own pictures, so they go when it closes.
    if (closeUpId == kTableCloseUp) DestroyTableParts();
}

void CE_WatchmastersWorkshop::OnVertexAnimEnd(VertexAnimObj *obj) {
    // Ends that belong to plays, such as the bolt's or the key's, are finished by their callbacks
    // and stop here.
    if (plays.OnVertexAnimEnd(obj)) return;
    if (obj && obj->GetName() == kClockOnWall) SetInputLayer(0);
}

} // namespace Mire
