/*
 * Runs the toy shop with two stored states, one for the railway and one for the slot machine, and
 * hosts the search and the paw spider's game. A catcher click checks the state and the held item
 * and stores the new state before an animation starts, so a scene left halfway is rebuilt at the
 * later state. The refresh methods turn the variables into pictures, catchers and entries. The
 * slot machine yields the driver figure that the railway needs. OnTimer and OnVertexAnimEnd offer
 * an event to plays first and deal with what it does not claim.
 */
#include "content/bonus_chapter/CE_ToyStore.h"

#include "content/BonusShared.h"
#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kRailwayCloseUp[] = "CE-ToyStore-RailWayCU";
const char kSlotCloseUp[] = "CE-ToyStore-SlotMachineCU";

// The shop.
const char kSearchEntry[] = "CATCHER_HO";
const char kRailwayEntry[] = "CATCHER_RAILWAYCU";
const char kSlotEntry[] = "CATCHER_SLOTMACHINECU";
const char kLeverDown[] = "CE-ToyStore_leverdown_f";
const char kLeverUp[] = "CE-ToyStore_leverup_f";
const char kTools[] = "CE-ToyStore_instruments_f";
const char kTrainAround[] = "TRAIN01_VAO";
const char kTrainBack[] = "TRAIN02_VAO"; // its end is the ride's end
const char kFigure[] = "inv_CE-FIGURE-DRIVER_o";
const char kSlotOpen[] = "CE-ToyStore_open_f";
const char kSlotClosed[] = "CE-ToyStore_closed_f";
const char kPaw[] = "inv_CE-PAW_o";
const char kDamage[] = "CE-ToyStore_damage_f";
const char kClockworkIn[] = "CE-ToyStore_mg-activator_f";
const char kTemplateIn[] = "CE-ToyStore_spiderpaw_f";
const char kPawMovie[] = "PAW_MOVIE";

// The railway's close-up.
const char kRail[] = "CATCHER_RAIL";
const char kLeverSlot[] = "CATCHER_LEVER";
const char kCuLeverDown[] = "CE-ToyStore-RailWayCU_leverdown_f";
const char kCuLeverUp[] = "CE-ToyStore-RailWayCU_leverup_f";
const char kCuOpenDoor[] = "CE-ToyStore-RailWayCU_open-door_f";
const char kCuEmptyTrain[] = "CE-ToyStore-RailWayCU_empty-train_f";
const char kCuLoadedTrain[] = "CE-ToyStore-RailWayCU_train_f";
const char *const kLocomotive[] = {kCuEmptyTrain, kCuLoadedTrain, kCuOpenDoor};
const char kScrewdrivers[] = "inv_CE-SCREWDRIWERS_o";

// The slot machine's close-up.
const char kSlot[] = "CATCHER_SLOTMACHINE";
const char kCuClosedDoor[] = "CE-ToyStore-SlotMachineCU_closed-door_f";
const char kCuOpenDoorSlot[] = "CE-ToyStore-SlotMachineCU_opendoor_f";
const char kCuWithoutWeight[] = "CE-ToyStore-SlotMachineCU_without-bob_f";
const char kCuWithWeight[] = "CE-ToyStore-SlotMachineCU_with-bob_f";
const char kCuWeight[] = "CE-ToyStore-SlotMachineCU_bob_f";
const char kWeightGoesIn[] = "GIRYA_VAO";
const char kCuArrow[] = "CE-ToyStore-SlotMachineCU_arrow_f";
const char kCuWheel[] = "CE-ToyStore-SlotMachineCU_circle_f";

// railState rules once the train has ridden; figureAdded and leverAdded tell what is on the train
// while it still waits.
const wchar_t kRailState[] = L"railState";
const wchar_t kFigureAdded[] = L"figureAdded";
const wchar_t kLeverAdded[] = L"leverAdded";
const wchar_t kSlotState[] = L"slotMachineState";
const wchar_t kPawShown[] = L"pawShow";
const wchar_t kPawTaken[] = L"pawTaken";
const wchar_t kSearchComplete[] = L"CE-ToyStore-HO_complete_no_object_name";

const wchar_t kFigureItem[] = L"CE-FIGURE-DRIVER";
const wchar_t kLeverItem[] = L"CE-RAIL-WAY-BOOM";

// The railway: nothing on the train yet, ridden with the screwdrivers aboard, screwdrivers taken.
enum RailState { kRailWaiting = 0, kRailRidden = 1, kRailDone = 2 };
// The slot machine: shut, open on the figure, figure taken.
enum SlotState { kSlotShut = 0, kSlotOpened = 1, kSlotEmptied = 2 };
enum Task {
    kTaskSearch = 340,
    kTaskPaw = 341,
    kTaskWeight = 342,
    kTaskFigure = 343,
    kTaskDriver = 344,
    kTaskLever = 345,
    kTaskTools = 346
};
constexpr int kEventRide = 0;
constexpr int kPawMonolog = 0;
constexpr int kPawNote = 68;
// kRideDelay equals kLeverSeconds, so a lever put in last has just finished fading in when the
// ride begins; change them together.
constexpr float kPartSeconds = 0.25f, kLeverSeconds = 0.3f, kRideDelay = 0.3f, kCuLeverSeconds = 0.2f,
                kShopLeverSeconds = 0.4f, kWeightBack = 0.1f, kMovieFade = 0.2f;
// The running machine's arrow turns about a point near its top, the wheel about its centre.
constexpr float kArrowPivotU = 0.1f, kArrowPivotV = -0.4f, kSpinPerTick = 0.1f;

int RailStateNow() {
    return GetSceneVarIntIn(kRailState, kRailWaiting, kRailWaiting, kRailDone);
}

int SlotStateNow() {
    return GetSceneVarIntIn(kSlotState, kSlotShut, kSlotShut, kSlotEmptied);
}

void RemoveHeldItem(KeySceneBase *scene) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->RemoveHeldItem();
}

// Sets the speed instead of adding to it, so a repeated refresh does not make the part turn
// faster. An object that is not found is passed over.
void Spin(HoGameScene *scene, const char *id, bool aboutCentre, float pivotU, float pivotV) {
    BaseGameObj *obj = FindStepObject(scene, id);
    if (!obj) return;
    obj->mPivotU = pivotU;
    obj->mPivotV = pivotV;
    obj->mRotateAboutCentre = aboutCentre;
    obj->mSpinSpeed = kSpinPerTick;
}

} // namespace

CE_ToyStore::CE_ToyStore(QuibApp *app, const std::string &parentSceneId) : KeySceneBase(app, parentSceneId, true) {}

CutSceneMonolog *CE_ToyStore::GetPawMonolog() const {
    return pawMonolog.GetLive();
}

void CE_ToyStore::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_toy_store.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    RefreshRailway(0, false);
    RefreshSlotMachine(0, false);
    RefreshHoAndMiniGame();
}

void CE_ToyStore::OnTimer(int timerId) {
    // A timer that plays claims ends here; the ride's own id is tested after that.
    if (plays.OnTimer(timerId)) return;
    if (timerId == kEventRide) Ride();
}

// ---- refresh

void CE_ToyStore::RefreshRailway(float t, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_TOYSTORE_RAILWAY_CU_OPEN", 0);
    const int state = RailStateNow();
    const bool lever = Flag(kLeverAdded), figure = Flag(kFigureAdded);
    // Null while the close-up is not open; the shop's own pictures below are set in either case.
    CloseUpLoaderBase *railway = OpenCloseUp(this, kRailwayCloseUp);
    if (state == kRailWaiting) {
        if (railway) {
            ShowOrHideStep(this, kCuLeverDown, lever, t);
            HideStepObject(this, kCuLeverUp, t);
            // A place stays in play until its part is in, so with the figure on and the lever
            // missing the lever's catcher answers and the rail's does not.
            SetInPlay(this, kLeverSlot, !lever);
            if (figure) {
                ShowStepObject(this, kCuEmptyTrain, t);
                for (const char *id : {kCuLoadedTrain, kCuOpenDoor, kScrewdrivers})
                    HideStepObject(this, id, t);
            } else {
                // The cab's open door stays as the close-up's file shows it.
                HideStepObject(this, kScrewdrivers, t);
                HideStepObject(this, kCuLoadedTrain, t);
            }
            SetInPlay(this, kRail, !figure);
        }
        HideStepObject(this, kTools, t);
        HideStepObject(this, kLeverUp, t);
        ShowOrHideStep(this, kLeverDown, lever, t);
    } else if (state == kRailRidden) {
        if (railway) {
            ShowStepObject(this, kScrewdrivers, t);
            // Picking them up runs OnItemPickedUp, which moves the railway to kRailDone.
            SetMouseInput(this, kScrewdrivers, true);
            HideStepObject(this, kCuLeverDown, t);
            ShowStepObject(this, kCuLeverUp, t);
            ShowStepObject(this, kCuLoadedTrain, t);
            HideStepObject(this, kCuOpenDoor, t);
            HideStepObject(this, kCuEmptyTrain, t);
            SetInPlay(this, kRail, false);
            SetInPlay(this, kLeverSlot, false);
        }
        // The flags of lever and figure are not looked at in this state: the ride needed both.
        HideStepObject(this, kLeverDown, t);
        ShowStepObject(this, kLeverUp, t);
        ShowStepObject(this, kTools, t);
    } else if (state == kRailDone) {
        if (railway) {
            // The mouse goes off as well, so the screwdrivers cannot be taken twice while they
            // vanish.
            SetMouseInput(this, kScrewdrivers, false);
            HideStepObject(this, kScrewdrivers, t);
            railway->Close();
        }
        HideStepObject(this, kLeverDown, t);
        ShowStepObject(this, kLeverUp, t);
        SetInPlay(this, kRailwayEntry, false);
        // The train rides round the shop for as long as the shop is shown: every end of its round starts
        // the next one (OnVertexAnimEnd), and none of them touches the input.
        PlayVertexAnim(kTrainAround, 0);
        // The end of this animation keeps the round going; the end of kTrainAround starts nothing.
        PlayVertexAnim(kTrainBack, 0);
        HideStepObject(this, kTools, t);
    }
}

void CE_ToyStore::RefreshSlotMachine(float t, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_TOYSTORE_SLOTMACHINE_CU_OPEN", 0);
    const int state = SlotStateNow();
    CloseUpLoaderBase *slot = OpenCloseUp(this, kSlotCloseUp);
    // Shut: the closed door stays as it is shown, and what lies behind it is hidden.
    if (state == kSlotShut) {
        if (slot)
            for (const char *id : {kCuOpenDoorSlot, kCuWeight, kCuWithWeight})
                HideStepObject(this, id, t);
        HideStepObject(this, kFigure, t);
        HideStepObject(this, kSlotOpen, t);
        return;
    }
    // Both remaining states share the open door and the hung weight; a value outside the enum
    // changes nothing.
    if (state != kSlotOpened && state != kSlotEmptied) return;
    if (slot) {
        HideStepObject(this, kCuClosedDoor, t);
        ShowStepObject(this, kCuOpenDoorSlot, t);
        HideStepObject(this, kCuWithoutWeight, t);
        ShowStepObject(this, kCuWithWeight, t);
        HideStepObject(this, kCuWeight, t);
        SetInPlay(this, kSlot, false);
    }
    ShowStepObject(this, kSlotOpen, t);
    HideStepObject(this, kSlotClosed, t);
    if (state == kSlotOpened) {
        if (slot) {
            Spin(this, kCuArrow, false, kArrowPivotU, kArrowPivotV);
            Spin(this, kCuWheel, true, 0, 0);
        }
        // The figure lies in the shop, not in the close-up, so it is shown with the close-up
        // closed too.
        ShowStepObject(this, kFigure, t);
        return;
    }
    HideStepObject(this, kFigure, t);
    if (slot) slot->Close();
    SetInPlay(this, kSlotEntry, false);
}

void CE_ToyStore::RefreshHoAndMiniGame() {
    const bool searched = GetGameVarInt(kSearchComplete, 0) != 0;
    SetInPlay(this, kSearchEntry, !searched);
    if (searched) CompleteHintTask(this, kTaskSearch);
    pawSpider.RefreshEntry(this);
    if (pawSpider.IsDone()) {
        if (!Flag(kPawShown)) {
            // Set before the movie starts, so it plays once even when the shop is left in the
            // middle of it.
            SetFlag(kPawShown);
            StartSilentCutScene(this, kPawMonolog, pawMonolog);
        }
        ShowOrHideStep(this, kPaw, !Flag(kPawTaken), 0);
        ShowStepObject(this, kDamage, 0);
        HideStepObject(this, kClockworkIn, 0);
        HideStepObject(this, kTemplateIn, 0);
    } else {
        ShowOrHideStep(this, kTemplateIn, GetGameVarBool(BonusKeys::kPawSpiderHandTemplate), 0);
        ShowOrHideStep(this, kClockworkIn, GetGameVarBool(BonusKeys::kPawSpiderClockwork), 0);
        HideStepObject(this, kPaw, 0);
        HideStepObject(this, kDamage, 0);
    }
}

void CE_ToyStore::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kRailwayCloseUp)
        RefreshRailway(0, true);
    else if (closeUpId == kSlotCloseUp)
        RefreshSlotMachine(0, true);
}

void CE_ToyStore::OnCloseUpClosed(const std::string &closeUpId) {
    // The state is stored when the weight is hung, so this shows the open door and the figure even
    // if the weight's animation did not reach its end.
    if (closeUpId == kSlotCloseUp) RefreshSlotMachine(0, false);
}

// ---- the railway

void CE_ToyStore::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == kRail) {
        // After the second part the state is kRailRidden, so a click during the short wait before
        // the ride does nothing.
        if (RailStateNow() != kRailWaiting) return;
        if (HeldItem(this) != kFigureItem) return AnswerWrongItem(this, L"BB_CE_TOYSTORE_RAILWAY_CU_CLICK_RAIL");
        PutOnLocomotive(kFigureAdded, kTaskDriver, "CE_toy_store/locomotive_driver_insert");
    } else if (name == kLeverSlot) {
        if (RailStateNow() != kRailWaiting) return;
        if (HeldItem(this) != kLeverItem) return AnswerWrongItem(this, L"BB_CE_TOYSTORE_RAILWAY_CU_CLICK_LEVER");
        PutOnLocomotive(kLeverAdded, kTaskLever, "CE_toy_store/lever_insert");
    } else if (name == kSlot) {
        // The state changes at the hanging itself, so a second click cannot hang another weight.
        if (SlotStateNow() != kSlotShut) return;
        if (HeldItem(this) != L"CE-PLUMMET") return AnswerWrongItem(this, L"BB_CE_TOYSTORE_SLOTMACHINE_CU_CLICK");
        HangWeight();
    }
}

// One part onto the locomotive; with both on, the ride: at once after the figure, once the lever has
// swung into view after the lever.
void CE_ToyStore::PutOnLocomotive(const wchar_t *flag, int task, const char *sound) {
    PlaySfx(sound);
    CompleteHintTask(this, task);
    SetFlag(flag);
    RemoveHeldItem(this);
    // Compares the pointers, not the texts: a caller has to pass the constant kLeverAdded itself,
    // or the lever is not recognised.
    const bool lever = flag == kLeverAdded;
    if (lever && OpenCloseUp(this, kRailwayCloseUp)) ShowStepObject(this, kCuLeverDown, kLeverSeconds);
    // With one part on, the state stays kRailWaiting and the refresh redraws the train. For figure
    // then lever, the first call ends here and the second one goes on to the timer.
    if (!Flag(kFigureAdded) || !Flag(kLeverAdded)) return RefreshRailway(kPartSeconds, true);
    // Stored before the train moves, so an entry after a broken-off ride finds the screwdrivers
    // there.
    SetSceneVarInt(kRailState, kRailRidden);
    if (!OpenCloseUp(this, kRailwayCloseUp)) return;
    if (lever) return SetTimer(kEventRide, kRideDelay);
    Ride();
}

void CE_ToyStore::Ride() {
    if (CloseUpLoaderBase *railway = OpenCloseUp(this, kRailwayCloseUp)) {
        ShowStepObject(this, kCuLeverUp, kCuLeverSeconds);
        HideStepObject(this, kCuLeverDown, kCuLeverSeconds);
        for (const char *id : kLocomotive)
            HideStepObject(this, id, 0);
        railway->CloseAfter(0);
    }
    // Blocked until the train is back; the callback below gives the input back.
    SetInputLayer(1);
    PlaySfx("CE_toy_store/locomotive_move");
    // The two lever pictures cross-fade, one to alpha 0 and the other to 255, so the lever seems
    // to swing.
    FadeStep(this, kLeverDown, 0, kShopLeverSeconds);
    FadeStep(this, kLeverUp, 255, kShopLeverSeconds);
    PlayVertexAnim(kTrainAround, 0);
    // Only this round gives the input back at its end; the rounds after the screwdrivers never touch it.
    plays.PlayVertexAnim(kTrainBack, 0, [this] {
        SetInputLayer(0);
        // The state is already kRailRidden, so this refresh brings the screwdrivers into the
        // shop's view.
        RefreshRailway(kPartSeconds, false);
    });
}

void CE_ToyStore::OnVertexAnimEnd(VertexAnimObj *obj) {
    // The first ride belongs to plays and ends in its callback. A later round goes on to the test
    // below, and the refresh in kRailDone starts the next one.
    if (plays.OnVertexAnimEnd(obj)) return;
    if (obj && obj->GetName() == kTrainBack) RefreshRailway(kPartSeconds, false);
}

// ---- the slot machine

void CE_ToyStore::HangWeight() {
    PlaySfx("CE_toy_store/weight_clock");
    CompleteHintTask(this, kTaskWeight);
    SetSceneVarInt(kSlotState, kSlotOpened);
    RemoveHeldItem(this);
    if (!OpenCloseUp(this, kSlotCloseUp)) return;
    SetInputLayer(1);
    // The empty place fades out while the weight's animation moves in.
    FadeStep(this, kCuWithoutWeight, 0, kWeightBack);
    plays.PlayVertexAnim(kWeightGoesIn, 0, [this] {
        plays.ReturnInput(kWeightBack);
        // The moving weight vanishes just as the refresh shows the still picture of the hung one,
        // so the change is hard to notice.
        FadeStep(this, kWeightGoesIn, 0, 0);
        RefreshSlotMachine(0, false);
    });
}

void CE_ToyStore::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CE-PAW") {
        // The flag keeps RefreshHoAndMiniGame from showing the paw again at the next entry.
        SetFlag(kPawTaken);
        CompleteHintTask(this, kTaskPaw);
    } else if (itemId == kFigureItem) {
        // The emptied state takes the slot machine's entry out of play, and the figure can now go
        // to the railway's close-up.
        SetSceneVarInt(kSlotState, kSlotEmptied);
        CompleteHintTask(this, kTaskFigure);
        RefreshSlotMachine(0, false);
    } else if (itemId == L"CE-SCREWDRIWERS") {
        SetSceneVarInt(kRailState, kRailDone);
        CompleteHintTask(this, kTaskTools);
        RefreshRailway(0, false);
    }
}

// ---- the paw spider's movie

void CE_ToyStore::OnMonologStarted(int id) {
    KeySceneBase::OnMonologStarted(id);
    if (id != kPawMonolog) return;
    if (BaseGameObj *movie = FindStepObject(this, kPawMovie)) {
        // Moved to render layer 1, so the movie is drawn above the shop.
        RemoveFromRender(movie);
        AddToRender(1, movie);
    }
    PlaySfx("CE_toy_store/spider_leg");
    // The movie's end, or its absence, closes the monologue that carries it.
    plays.PlayMovie(kPawMovie, 0, [this] { EndCutScene(pawMonolog); }, false);
}

void CE_ToyStore::OnMovieEnd(MovieObj *movie) {
    // plays runs the callback given with the movie, which ends the monologue and so leads to
    // OnMonologClosing.
    plays.OnMovieEnd(movie);
}

// Reached at the movie's end and at a click that skips it alike.
void CE_ToyStore::OnMonologClosing(int id) {
    if (id != kPawMonolog) return;
    HideSceneLayer = false;
    // A skip can come while the movie and its sound still run, so both are ended here, and the
    // journal note is added for a skip as well.
    ReleaseMovie(this, kPawMovie, kMovieFade);
    StopSfx("CE_toy_store/spider_leg");
    Journal::AddNote(kPawNote, false);
}

} // namespace Mire
