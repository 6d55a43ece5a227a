/*
 * Runs the museum roof from a few stored flags and two refresh methods that rebuild the table and
 * the roof from them. Progress sets a flag first and refreshes afterwards, so a later entry
 * arrives at the same picture as the click did. The two cut scenes run through the monolog
 * callbacks: the start plays a movie, the movie's end ends the cut scene, and the closing puts the
 * roof back in order. Lightning needs both the assistant's work and the battery in the elevator,
 * so it can start either from Init or from the end of the assistant's scene.
 */
#include "content/bonus_chapter/CE_MuseumRoof.h"

#include "content/BonusShared.h"
#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/HeavenClouds.h"

namespace Mire {

namespace {

const char kTableCloseUp[] = "CE-MuseumRoof-TableCU";
const char kTableEntry[] = "TABLE_CU";
const char kNeedHelper[] = "NEED_HELPER";
const char kToStreet[] = "CATHCER_MUSEUM_STREET";

const char kBatteryPatch[] = "CE-MuseumRoof_light-battary-patch_f";
const char kRoofRight[] = "CE-MuseumRoof_right_f";
const char kWeathercock[] = "CE-MuseumRoof_weathercock_f";
const char *const kArbourLight[] = {"CE-MuseumRoof_total-arbor-light_f", "CE-MuseumRoof_arbor-light_lm"};
const char kHelperVideo[] = "HELPER_VIDEO";
const char kLightningVideo[] = "LIGHTING_VIDEO";

const char kTableLight[] = "CE-MuseumRoof-TableCU_total-light_Lm";
const char kWithoutWire[] = "CE-MuseumRoof-TableCU_without-wire-patch_f";
const char kClamp[] = "Zagim_VAO";
const char kAddWire[] = "ADD_WIRE";
const char kTakeBattery[] = "TAKE_BATTERY";

const char kHelperSound[] = "CE_museum_roof/helper_03";
const char kThunderSound[] = "CE_museum_roof/thunder_strike";

// These are read through Flag and set as the tasks are done. The battery flag follows the wire
// flag, because TAKE_BATTERY comes into play only in the wire branch of RefreshTable.
const wchar_t kWireAdded[] = L"IS_WIRE_ADDED";
const wchar_t kBatteryTaken[] = L"IS_BATTERY_TAKEN";
const wchar_t kHelperWorked[] = L"IS_HELPER_WORKED";
const wchar_t kElevatorWon[] = L"IS_MG_WIN";

// The elevator game hosted here; its way in is out of play once it has been seen won.
const HostedMiniGame kElevator("CE-MuseumRoof-ElevatorMG", "CATHCER_MG");

// Ids handed to StartSilentCutScene; the OnMonolog callbacks compare them to tell the two scenes
// apart.
constexpr int kHelperMonolog = 0, kLightningMonolog = 1;
constexpr int kLightningNote = 53;
constexpr int kSolved = 1;
constexpr float kHeldFade = 0.25f, kWireFade = 0.34f, kMovieFade = 0.5f;
constexpr float kHeldItemX = 926, kHeldItemY = 681;
enum Task { kTaskWire = 348, kTaskBattery = 349, kTaskHelper = 350 };

constexpr int kCloudLayer = 28;

// Hiding, showing and returning the held item goes through the derived panel type. The result is
// null when there is no panel or it is of another type, so callers must test it.
InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

} // namespace

CE_MuseumRoof::CE_MuseumRoof(QuibApp *app, std::string parentSceneId) : KeySceneBase(app, parentSceneId, true) {}

CutSceneMonolog *CE_MuseumRoof::GetMonolog() const {
    return monolog.GetLive();
}

cHeavenClouds *CE_MuseumRoof::GetClouds() const {
    return clouds.GetLive();
}

void CE_MuseumRoof::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_museum_roof.ogg", true);
    CreateParticleEffectExt(L"rain2", 7, 1, 0);
    // A win is copied into the scene's own flag before RefreshRoof runs below, since that flag is
    // what opens the way to the street.
    if (kElevator.TakeNewLogState() == kSolved) SetFlag(kElevatorWon);

    clouds = SpawnMuseumRoofSky(this, kCloudLayer);

    RefreshTable(0, false);
    RefreshRoof();
    // Covers the order in which the assistant worked first and the battery reached the elevator
    // later. In the opposite order OnMonologClosed starts the lightning.
    if (!GetGameVarBool(BonusKeys::kLightningStruck) && Flag(kHelperWorked) &&
        GetGameVarBool(BonusKeys::kBatteryInElevator))
        StartLightning();
}

// ---- refresh

void CE_MuseumRoof::RefreshTable(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_MUSEUMROOF_TABLE_CU_OPEN", 0);
    // The table is first set to its state without the wire; the two blocks below then apply the
    // wire and the battery on top.
    HideStepObject(this, kBatteryPatch, 0);
    if (OpenCloseUp(this, kTableCloseUp)) {
        HideStepObject(this, kTableLight, 0);
        SetInPlay(this, kTakeBattery, false);
    }
    if (Flag(kWireAdded)) {
        ShowStepObject(this, kBatteryPatch, 0);
        if (CloseUpLoaderBase *table = OpenCloseUp(this, kTableCloseUp)) {
            ShowStepObject(this, kTableLight, seconds);
            HideStepObject(this, kWithoutWire, seconds);
            SetInPlay(this, kAddWire, false);
            SetInPlay(this, kTakeBattery, true);
            // Puts the clamp straight at its end position, so a table rebuilt later matches the
            // one left by the animation in OnCloseUpCatcherClick.
            table->ShowVertexAnimLastFrame(kClamp, 0);
        }
    }
    // Must stay after the wire block: the wire flag is still set once the battery is gone, so the
    // patch shown there has to be hidden again here.
    if (Flag(kBatteryTaken)) {
        HideStepObject(this, kBatteryPatch, 0);
        SetInPlay(this, kTableEntry, false);
        CloseCloseUpIfOpen(this, kTableCloseUp);
    }
}

void CE_MuseumRoof::RefreshRoof() {
    // Resets the roof to its state before any progress. The conditions below switch things on
    // again, so the reset has to come first or it would undo them.
    for (const char *light : kArbourLight)
        HideStepObject(this, light, 0);
    HideStepObject(this, kWeathercock, 0);
    SetInPlay(this, kToStreet, false);
    if (Flag(kHelperWorked)) {
        SetInPlay(this, kNeedHelper, false);
        HideStepObject(this, kRoofRight, 0);
        ShowStepObject(this, kWeathercock, 0);
    }
    if (Flag(kElevatorWon)) {
        SetInPlay(this, kElevator.GetEntryId(), false);
        SetInPlay(this, kToStreet, true);
    }
    if (GetGameVarBool(BonusKeys::kLightningStruck))
        for (const char *light : kArbourLight)
            ShowStepObject(this, light, 0);
}

// ---- the table

void CE_MuseumRoof::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kTableCloseUp) RefreshTable(0, true);
}

void CE_MuseumRoof::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == kAddWire) {
        if (HeldItem(this) != L"CE-WIRE") return AnswerUnusedItem(this, L"BB_CE_MUSEUMROOF_ADD_WIRE_CU");
        PlaySfx("CE_museum_roof/battery");
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
        ShowArrowCursor(this);
        // Stored before the clamp moves, so the wire counts as added even if the scene is rebuilt
        // before the animation ends.
        SetFlag(kWireAdded);
        CompleteHintTask(this, kTaskWire);
        ShowStepObject(this, kTableLight, kWireFade);
        HideStepObject(this, kWithoutWire, kWireFade);
        // The clamp closes over the wire; the input waits for it.
        plays.PlayVertexAnim(kClamp, 0, [this] {
            // This refresh is what swaps ADD_WIRE for TAKE_BATTERY. Until it runs the old catcher
            // is still in play.
            plays.ReturnInput();
            RefreshTable(0, false);
        });
    } else if (name == kTakeBattery) {
        TakeBattery();
    }
}

// The catcher is in play only while the battery lies there; taking it closes the close-up.
void CE_MuseumRoof::TakeBattery() {
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"CE-BATTERY", 0, 0, 0, 0, false);
    SetFlag(kBatteryTaken);
    CompleteHintTask(this, kTaskBattery);
    RefreshTable(0, false);
}

void CE_MuseumRoof::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

// ---- the assistant and the lightning

void CE_MuseumRoof::OnCatcherClick(const std::string &name, bool) {
    if (name != kNeedHelper) return;
    if (HeldItem(this) != L"CE-HELP") return AnswerUnusedItem(this, L"BB_CE_MUSEUMROOF_I_NEED_HELP");
    // The item is hidden, not removed, because OnMonologClosing shows it again and returns it to
    // the panel.
    if (InventoryPanel *panel = PanelOf(this)) panel->HideHeldItem(kHeldFade);
    // Drawn above the scene layer, which is hidden behind the video.
    if (BaseGameObj *movie = FindStepObject(this, kHelperVideo)) {
        RemoveFromRender(movie);
        AddToRender(1, movie);
    }
    StartSilentCutScene(this, kHelperMonolog, monolog);
}

void CE_MuseumRoof::StartLightning() {
    StartSilentCutScene(this, kLightningMonolog, monolog);
    // Set at the start of the scene, so Init does not begin it again on a later entry, and so the
    // refresh at the movie's end already finds it and shows the arbour light.
    SetGameVarBool(BonusKeys::kLightningStruck, true);
    Journal::AddNote(kLightningNote, false);
}

void CE_MuseumRoof::OnMonologStarted(int id) {
    KeySceneBase::OnMonologStarted(id);
    if (id == kHelperMonolog) {
        // Has to be paired with the reset in OnMonologClosing, or the scene layer would stay
        // hidden after the video.
        HideSceneLayer = true;
        plays.PlayMovie(kHelperVideo, 0, [this] { EndCutScene(monolog); }, false);
        PlaySfx(kHelperSound);
    } else if (id == kLightningMonolog) {
        plays.PlayMovie(
            kLightningVideo, 0,
            [this] {
                EndCutScene(monolog);
                FadeStep(this, kLightningVideo, 0, 0);
                RefreshRoof();
            },
            false);
        PlaySfx(kThunderSound);
    }
}

void CE_MuseumRoof::OnMovieEnd(MovieObj *movie) {
    // The callbacks given to PlayMovie depend on this call; they are what ends each cut scene.
    plays.OnMovieEnd(movie);
}

void CE_MuseumRoof::OnMonologClosing(int id) {
    if (id == kHelperMonolog) {
        HideSceneLayer = false;
        if (auto *movie = dynamic_cast<MovieObj *>(FindStepObject(this, kHelperVideo))) {
            movie->FadeTo(0, kMovieFade, 0);
            movie->CloseMovie(-1);
        }
        // The assistant comes back to the inventory: it is never used up.
        if (InventoryPanel *panel = PanelOf(this)) {
            panel->ShowHeldItem(kHeldFade);
            if (BaseGameObj *held = panel->GetHeldItemSprite()) held->SetPos(kHeldItemX, kHeldItemY);
            panel->ReturnHeldItem();
        }
        // The flag goes in before the refresh, which reads it to raise the weathercock and take
        // NEED_HELPER out of play.
        SetFlag(kHelperWorked);
        RefreshRoof();
        CompleteHintTask(this, kTaskHelper);
        StopSfx(kHelperSound);
    } else if (id == kLightningMonolog) {
        ReleaseMovie(this, kLightningVideo, kMovieFade);
        RefreshRoof();
        Journal::MarkNoteNew(kLightningNote);
        StopSfx(kThunderSound);
    }
}

void CE_MuseumRoof::OnMonologClosed(int id) {
    KeySceneBase::OnMonologClosed(id);
    if (id == kHelperMonolog) {
        // Both scenes share the monolog handle, so the lightning waits until the assistant's
        // monolog has closed, not merely begun to close.
        if (GetGameVarBool(BonusKeys::kBatteryInElevator)) StartLightning();
    } else if (id == kLightningMonolog) {
        HoMsg::ShowWrongItemRemark(L"BB_CE_MUSEUMROOF_I_CAN_PLAY_MG", 0);
    }
}

} // namespace Mire
