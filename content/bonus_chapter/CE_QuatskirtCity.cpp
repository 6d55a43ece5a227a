/*
 * Runs a street where a cutscene with some boys must be seen before three close-ups can be worked
 * on: a chest, a workshop entrance and a ticket machine. Each solved step is stored in a scene
 * variable, and three Refresh methods derive pictures, catchers and doors from those variables,
 * both on entry and after each change. The workshop and the toy store become reachable when their
 * refresh finds the puzzle finished and calls OpenWay. Steps that take time hold the input back,
 * and a timer or a callback from plays finishes them and returns it.
 */
#include "content/bonus_chapter/CE_QuatskirtCity.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"

namespace Mire {

namespace {

const char kChiselCloseUp[] = "CE-OutskirtCity-ChiselCU";
const char kWorkshopCloseUp[] = "CE-OutskirtCity-WatchmakerEntranceCU";
const char kToyCloseUp[] = "CE-QuatskirtCity-ToyStoreEntranceCU";

// The street.
const char kBoys[] = "CATHCER_CLICK_TROLL_CHILDREN";
const char *const kBoysShown[] = {"CHILDREN_IDLE_A", "Children_shadow"};
const char kBoysMovie[] = "TROLL_CHILDREN";
const char kLeftDoor[] = "CATHCER_CLICK_LEFT_DOOR";
const char kRightDoor[] = "CATHCER_CLICK_RIGHT_DOOR";
const char kToToyStore[] = "CATHCER_TOY_STORE";
const char kToWorkshop[] = "CATHCER_WATCHMAKER_WORKSHOP";
const char kToCave[] = "CATHCER_CAVE_ENTRANCE";
const char kChiselEntry[] = "CATCHER_CLOSEUP_CHISEL";
const char kWorkshopEntry[] = "CATCHER_CLOSEUP_WATCHMAKER_ENTRANCE";
const char kToyEntry[] = "CATCHER_CLOSEUP_TOY_STORE_ENTRANCE";
const char kChestCover[] = "CE-QuatskirtCity-Scene_cover_f";
const char kStreetLever[] = "CE-QuatskirtCity-scene_arrow_f";
const char kStreetGreen[] = "CE-QuatskirtCity-scene_lamp-green_lm";
const char kStreetRed[] = "CE-QuatskirtCity-Scene_lamp-red_lm";

// The workshop entrance.
const char kInsertKey[] = "CATHCER_CLICK_INSERT_KEY";
// Takes the chain, CE-CHAIN, although the id speaks of a coin; kChainIn has the same wording in
// its key.
const char kInsertChain[] = "CATHCER_CLICK_INSERT_COIN";
const char kKeyIn[] = "KLUCH_VAO";
const char kChainOn[] = "VELIKCEP_VAO";
const char kMechanismDown[] = "VELIKDOWN_VAO";
const char kMechanismUp[] = "VELIKUP_VAO";

// The chest.
const char kApplyHammer[] = "CATHCER_CLICK_APP_HAMMER";
const char kTakeChisel[] = "CATHCER_CLICK_TAKE_CHISEL";
const char kNoHammerPatch[] = "CE-OutskirtCity-ChiselCU_without-hammer-patch_f";
const char kClosedBoxPatch[] = "CE-OutskirtCity-ChiselCU_open-box-patch_f";

// The ticket machine.
const char kApplyInk[] = "CATHCER_APPLY_INK";
const char kInsertTicket[] = "CATHCER_INSERT_TIKET";
const char kInkPour[] = "INSERTINK_VAO";
const char kTicketIn[] = "TICKET_IN_VAO";
const char kTicketOut[] = "TICKET_OUT_VAO";
const char kInkPatch[] = "CE-QutskirtCity-ToyStoreCU_ink-patch_f";
const char kMachineGreen[] = "CE-QuatskirtCity-ToyStoreEntranceCU_green-light_lm2";
const char kMachineRed[] = "CE-QuatskirtCity-ToyStoreEntranceCU_red-light_lm2";

// True once the boys have gone, since BoysGone sets it, although the key reads the other way
// round.
const wchar_t kBoysLeft[] = L"IsChildrenTrolling";
const wchar_t kLeverTaken[] = L"isTakeArrow";
const wchar_t kChainIn[] = L"isInsertCoin";
const wchar_t kKeyInserted[] = L"isInsertKey";
const wchar_t kHammerState[] = L"hammerState";
const wchar_t kInkFull[] = L"isInkFull";
const wchar_t kToyWorked[] = L"isToyWorked";

// What HeldItem is compared with to recognise an empty hand.
const wchar_t kNothing[] = L"NOTHING";

// Values of kHammerState, which only move forward: the hammer takes 0 to 1 and picking up the
// chisel takes 1 to 2.
enum Chest { kChestShut = 0, kChestOpen = 1, kChiselTaken = 2 };
enum Task {
    kTaskLever = 378,
    kTaskChain = 379,
    kTaskKey = 380,
    kTaskHammer = 381,
    kTaskChisel = 382,
    kTaskInk = 383,
    kTaskTicket = 384,
    kTaskBoys = 385
};
enum Timer { kChestOpens = 0, kMechanismRuns = 1 };
constexpr int kBoysMonolog = 0;
constexpr int kBoysNote = 60, kStreetNote = 58;
constexpr int kWorkshopDoorLayer = 24, kToyStoreDoorLayer = 25;
constexpr float kStepFade = 0.5f, kMovieFade = 0.3f;
// After the hammer blow the input is away for 1.0 + 0.5 = 1.5 seconds: kChestSeconds until the box
// opens, then kInputBack.
constexpr float kChestSeconds = 1.0f, kMechanismDelay = 0.5f, kInputBack = 0.5f;

// A door made on the exit catcher whose area it takes; closed and dead until its step is done.
void MakeDoor(HoGameScene *scene, ObjHandle<VaoDoors> &slot, const wchar_t *animation, int layer,
              const char *exit) {
    // The exit's catcher lends the door its area, so without that catcher no door is made and the
    // slot is not assigned.
    if (BaseGameObj *area = FindStepObject(scene, exit)) slot = new VaoDoors(scene, animation, layer, *area, nullptr);
    SetDoorClickable(slot, false);
    SetInPlay(scene, exit, false);
}

// A finished door: hovering its area opens it, its exit leads through, its remark is gone.
void OpenWay(HoGameScene *scene, const ObjHandle<VaoDoors> &door, const char *exit, const char *remarkCatcher,
             const char *closeUpEntry) {
    // Sets fixed states and toggles nothing, so the refreshers may call it again for a door that
    // is already open. The close-up's entry goes because its puzzle is finished.
    SetInPlay(scene, closeUpEntry, false);
    SetDoorClickable(door, true);
    SetInPlay(scene, exit, true);
    SetInPlay(scene, remarkCatcher, false);
}

} // namespace

CE_QuatskirtCity::CE_QuatskirtCity(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

VaoDoors *CE_QuatskirtCity::GetWorkshopDoor() const {
    return workshopDoor.GetLive();
}

VaoDoors *CE_QuatskirtCity::GetToyStoreDoor() const {
    return toyStoreDoor.GetLive();
}

CutSceneMonolog *CE_QuatskirtCity::GetChildrenMonolog() const {
    return childrenMonolog.GetLive();
}

void CE_QuatskirtCity::Init() {
    CreateParticleEffectExt(L"rain2", 7, 1, 0);
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_street.ogg", true);
    // The doors come before the refreshers, which may call OpenWay. Made afterwards, they would
    // switch a finished door and its exit off again.
    MakeDoor(this, workshopDoor, L"doorRight", kWorkshopDoorLayer, kToWorkshop);
    MakeDoor(this, toyStoreDoor, L"doorLeft", kToyStoreDoorLayer, kToToyStore);

    RefreshChisel(0, false);
    RefreshWatchmakerEntrance(0, false);
    RefreshToyStoreEntrance(0, false);

    // Has to come after the refreshers, so that the lock has the last word over any catcher they
    // put in play. In the other branch the exits stay as the refreshers left them.
    if (!Flag(kBoysLeft)) {
        // Only the boys and the way back answer until they have had their say.
        for (const char *id : {kToCave, kToToyStore, kToWorkshop, kChiselEntry, kWorkshopEntry, kToyEntry, kLeftDoor,
                               kRightDoor})
            SetInPlay(this, id, false);
    } else {
        for (const char *id : kBoysShown)
            HideStepObject(this, id, 0);
        SetInPlay(this, kBoys, false);
    }
}

// ---- refresh

void CE_QuatskirtCity::RefreshChisel(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_QUATSKIRT_CITY_CHISEL_CU_OPEN", 0);
    const int state = GetSceneVarIntIn(kHammerState, kChestShut, kChestShut, kChiselTaken);
    // The cover lies in the street and is set in every state, while the catchers and patches
    // belong to the close-up and are touched only when it is open.
    const bool chestOpen = OpenCloseUp(this, kChiselCloseUp) != nullptr;
    switch (state) {
    case kChestShut:
        HideStepObject(this, kChestCover, seconds);
        if (chestOpen) {
            SetInPlay(this, kTakeChisel, false);
            SetInPlay(this, kApplyHammer, true);
        }
        break;
    case kChestOpen:
        ShowStepObject(this, kChestCover, seconds);
        if (chestOpen) {
            SetInPlay(this, kTakeChisel, true);
            SetInPlay(this, kApplyHammer, false);
            HideStepObject(this, kNoHammerPatch, seconds);
            HideStepObject(this, kClosedBoxPatch, seconds);
        }
        break;
    case kChiselTaken:
        // Repeated from the open state because entering the scene with the chisel already taken
        // comes straight to this case.
        ShowStepObject(this, kChestCover, seconds);
        SetInPlay(this, kChiselEntry, false);
        break;
    default:
        break;
    }
}

void CE_QuatskirtCity::RefreshWatchmakerEntrance(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_QUATSKIRT_CITY_WATCHMAKER_ENTRANCE_CU_OPEN", 0);
    // The key can go in at any time, but the chain needs the lever gone. With nothing done yet,
    // only the key's catcher is in play; taking the lever adds the chain's.
    const bool chainIn = Flag(kChainIn), keyIn = Flag(kKeyInserted), leverTaken = Flag(kLeverTaken);
    if (OpenCloseUp(this, kWorkshopCloseUp)) {
        ShowOrHideStep(this, kKeyIn, keyIn, seconds);
        SetInPlay(this, kInsertKey, !keyIn);
        ShowOrHideStep(this, kChainOn, chainIn, seconds);
        // The chain goes on only once the lever no longer lies on the mechanism.
        SetInPlay(this, kInsertChain, !chainIn && leverTaken);
    }
    if (leverTaken) HideStepObject(this, kStreetLever, seconds);
    // When the second part goes in this runs at once, before the mechanism has moved. PartInserted
    // then holds the input until the run is over.
    if (chainIn && keyIn) OpenWay(this, workshopDoor, kToWorkshop, kRightDoor, kWorkshopEntry);
}

void CE_QuatskirtCity::RefreshToyStoreEntrance(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CE_QUATSKIRT_CITY_TOY_CU_OPEN", 0);
    const bool ink = Flag(kInkFull);
    // Green and red are opposites driven by the one ink flag, here in the street and again on the
    // machine, so the two places agree.
    ShowOrHideStep(this, kStreetGreen, ink, seconds);
    ShowOrHideStep(this, kStreetRed, !ink, seconds);
    if (CloseUpLoaderBase *machine = OpenCloseUp(this, kToyCloseUp)) {
        SetInPlay(this, kApplyInk, !ink);
        SetInPlay(this, kInsertTicket, ink);
        ShowOrHideStep(this, kMachineGreen, ink, seconds);
        ShowOrHideStep(this, kMachineRed, !ink, seconds);
        // A still frame stands for the result: the last one for a filled machine, the first for an
        // empty one. Reopening the close-up thus shows the right state without playing the pouring
        // again.
        if (ink)
            machine->ShowVertexAnimLastFrame(kInkPour, 0);
        else
            machine->ShowVertexAnimFirstFrame(kInkPour, 0);
        // The ticket's animations stay out of sight until a ticket is used, which is why the click
        // on kInsertTicket shows kTicketIn before playing it.
        HideStepObject(this, kTicketIn, 0);
        HideStepObject(this, kTicketOut, 0);
    }
    if (Flag(kToyWorked)) OpenWay(this, toyStoreDoor, kToToyStore, kLeftDoor, kToyEntry);
}

// ---- the boys

void CE_QuatskirtCity::StartBoysMonolog() {
    // Drawn above the scene layer, which is hidden while the movie plays.
    if (BaseGameObj *movie = FindStepObject(this, kBoysMovie)) {
        RemoveFromRender(movie);
        AddToRender(1, movie);
    }
    MonologParts parts(4);
    MakeMonologPart(parts[0], L"", 1.0f, 2.5f, true, -1.0f);
    MakeMonologPart(parts[1], L"TT_CE_QUATSKIRT_CITY_BOY_SPEAK_1", 3.0f, 2.5f, true, -1.0f);
    MakeMonologPart(parts[2], L"TT_CE_QUATSKIRT_CITY_BOY_SPEAK_2", 3.0f, 2.5f, true, -1.0f);
    // Holds the frame until the movie ends.
    MakeMonologPart(parts[3], L"", 1000.0f, 2.5f, true, -1.0f);
    auto *monolog = new CutSceneMonolog(this, 2, kBoysMonolog, parts, this, true, true);
    // A skipped cutscene closes through OnMonologClosing just as a finished one does, so BoysGone
    // settles the street either way.
    monolog->EnableSkip();
    childrenMonolog = monolog;
}

void CE_QuatskirtCity::OnMonologStarted(int id) {
    KeySceneBase::OnMonologStarted(id);
    if (id != kBoysMonolog) return;
    // Set before PlayMovie because, with no movie to play, the callback may end the cutscene
    // straight away. BoysGone clears this flag, and setting it after that would leave the street
    // hidden.
    HideSceneLayer = true;
    // The movie's end, or its absence, closes the monologue that carries it.
    plays.PlayMovie(kBoysMovie, 0, [this] { EndCutScene(childrenMonolog); }, false);
    PlayVoice(L"Res/Sounds/voices/CE_Other/boys.ogg");
}

void CE_QuatskirtCity::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void CE_QuatskirtCity::OnMonologClosing(int id) {
    // A skip can come while the boys are still speaking, so the voice is cut here.
    StopVoice();
    if (id == kBoysMonolog) BoysGone();
}

void CE_QuatskirtCity::BoysGone() {
    ReleaseMovie(this, kBoysMovie, kMovieFade);
    Journal::AddNote(kBoysNote, true);
    HideSceneLayer = false;
    SetFlag(kBoysLeft);
    // These six ids and the two exits below are the eight that Init locks. An id added to one
    // place is needed in the other, or it stays locked until the scene is entered again.
    for (const char *id : {kToCave, kChiselEntry, kWorkshopEntry, kToyEntry, kLeftDoor, kRightDoor})
        SetInPlay(this, id, true);
    // The exits stay shut although the rest of the street is released. Only OpenWay, reached
    // through the refreshers below, puts them in play, and it does so when their puzzles are
    // solved.
    SetInPlay(this, kToWorkshop, false);
    SetInPlay(this, kToToyStore, false);
    for (const char *id : kBoysShown)
        HideStepObject(this, id, 0);
    SetInPlay(this, kBoys, false);
    RefreshChisel(0, false);
    RefreshWatchmakerEntrance(0, false);
    RefreshToyStoreEntrance(0, false);
    CompleteHintTask(this, kTaskBoys);
    Journal::AddNote(kStreetNote, true);
}

// ---- the street's catchers

void CE_QuatskirtCity::OnCatcherClick(const std::string &name, bool) {
    // With an item in hand, clicks on the boys and the doors are ignored without a remark.
    if (HeldItem(this) != kNothing) return;
    if (name == kBoys)
        StartBoysMonolog();
    else if (name == kLeftDoor)
        HoMsg::ShowText(L"BB_CE_QUATSKIRT_CITY_LEFT_DOOR_CLICK", 0);
    else if (name == kRightDoor)
        HoMsg::ShowText(L"BB_CE_QUATSKIRT_CITY_RIGHT_DOOR_CLICK", 0);
}

// ---- the close-ups

void CE_QuatskirtCity::OnCloseUpOpened(const std::string &closeUpId) {
    // Brings the freshly opened close-up into line with the stored state at once, with no fade,
    // and asks for its remark.
    if (closeUpId == kChiselCloseUp) {
        RefreshChisel(0, true);
    } else if (closeUpId == kWorkshopCloseUp) {
        RefreshWatchmakerEntrance(0, true);
    } else if (closeUpId == kToyCloseUp) {
        RefreshToyStoreEntrance(0, true);
        // The machine's animations and the ink patch let clicks through to the catchers.
        for (const char *id : {kInkPour, kTicketIn, kTicketOut, kInkPatch})
            SetMouseInput(this, id, false);
    }
}

void CE_QuatskirtCity::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId != L"CE-RAIL-WAY-BOOM") return;
    SetFlag(kLeverTaken);
    CompleteHintTask(this, kTaskLever);
    // Besides fading out the lever in the street, this puts the chain's catcher in play if the
    // chain is not on yet.
    RefreshWatchmakerEntrance(kStepFade, false);
}

void CE_QuatskirtCity::OnCloseUpCatcherClick(const std::string &name, bool) {
    // The wrong item, or none, gets a remark and changes nothing, except at the chisel, which
    // wants an empty hand. The key, the chain and the hammer are used up on the click. The ink and
    // the ticket are only hidden, and their fate is settled when the animation ends.
    const std::wstring held = HeldItem(this);
    if (name == kInsertKey) {
        if (held != L"CE-WINDER") return AnswerUnusedItem(this, L"BB_CE_QUATSKIRT_CITY_WATCHMAKER_ENTRANCE_CU_INSERT_KEY");
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
        // Stored before PartInserted, which reads both flags to decide whether the mechanism can
        // start.
        SetFlag(kKeyInserted);
        CompleteHintTask(this, kTaskKey);
        PartInserted();
    } else if (name == kInsertChain) {
        if (held != L"CE-CHAIN")
            return AnswerUnusedItem(this, L"BB_CE_QUATSKIRT_CITY_WATCHMAKER_ENTRANCE_CU_INSERT_CHAIN");
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
        SetFlag(kChainIn);
        CompleteHintTask(this, kTaskChain);
        PartInserted();
    } else if (name == kApplyHammer) {
        if (held != L"CE-HAMMER") return AnswerUnusedItem(this, L"BB_CE_QUATSKIRT_CITY_CHISEL_CU_HAMMER_APP");
        PlaySfx("CE_street/metal_insert");
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
        // The open state is stored on the blow, but RefreshChisel waits for the kChestOpens timer
        // so that the box opens a second later. Leaving in between loses nothing, as Init reads
        // the stored state.
        SetSceneVarInt(kHammerState, kChestOpen);
        CompleteHintTask(this, kTaskHammer);
        SetTimer(kChestOpens, kChestSeconds);
        FadeStep(this, kNoHammerPatch, 0, kStepFade);
        SetInputLayer(1);
    } else if (name == kTakeChisel) {
        if (held != kNothing) return;
        CloseCloseUpIfOpen(this, kChiselCloseUp);
        // Written before the refresh, which then takes the chest's entry out of the street.
        SetSceneVarInt(kHammerState, kChiselTaken);
        RefreshChisel(0, false);
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"CE-CHISEL", 0, 0, 0, 0, false);
        CompleteHintTask(this, kTaskChisel);
    } else if (name == kApplyInk) {
        if (held != L"CE-INK") return AnswerUnusedItem(this, L"BB_CE_QUATSKIRT_CITY_TOY_CU_INSERT_INK");
        HideHeldForStep(this);
        plays.PlayVertexAnim(kInkPour, 0, [this] { InkPoured(); });
        PlaySfx("CE_street/ink_pour");
    } else if (name == kInsertTicket) {
        if (held != L"CE-TICKET") return AnswerUnusedItem(this, L"BB_CE_QUATSKIRT_CITY_TOY_CU_INSERT_TIKET");
        HideHeldForStep(this);
        ShowStepObject(this, kTicketIn, 0);
        plays.PlayVertexAnim(kTicketIn, 0, [this] { TicketIn(); });
        PlaySfx("CE_street/insert_card");
    }
}

// ---- the workshop entrance

// The chain or the key is in; with both the mechanism starts half a second later.
void CE_QuatskirtCity::PartInserted() {
    RefreshWatchmakerEntrance(kStepFade, false);
    SetInputLayer(1);
    PlaySfx("CE_street/chain_pull");
    // If the key goes in first, kChainIn is still false and the input returns after 0.5 seconds.
    // When the chain follows, both flags are set, the timer starts the mechanism, and
    // MechanismStopped returns the input instead.
    if (Flag(kChainIn) && Flag(kKeyInserted)) {
        SetTimer(kMechanismRuns, kMechanismDelay);
        PlaySfx("CE_street/chain_bicycle");
    } else {
        SetInputLayerDelayed(0, kInputBack);
    }
}

// The mechanism's upper part ends the run, or at once when it is missing, so the input always comes back.
void CE_QuatskirtCity::MechanismStopped() {
    CloseCloseUpIfOpen(this, kWorkshopCloseUp);
    // The door is ready by now, because PartInserted's refresh has already called OpenWay. The
    // close-up is closed first, as the door stands in the street behind it.
    OpenDoorAfter(workshopDoor, 0);
    plays.ReturnInput();
}

void CE_QuatskirtCity::OnTimer(int eventId) {
    if (eventId == kChestOpens) {
        // The box was stored as open when the hammer struck; this refresh fades its patches away
        // and puts the chisel's catcher in play.
        RefreshChisel(kStepFade, false);
        SetInputLayerDelayed(0, kInputBack);
        PlaySfx("CE_street/open_wood_chest");
    } else if (eventId == kMechanismRuns) {
        // These three parts just play along, with no callback. The end of the run hangs on
        // kMechanismUp alone, which is started through plays even if the close-up has gone.
        if (CloseUpLoaderBase *entrance = OpenCloseUp(this, kWorkshopCloseUp))
            for (const char *part : {kChainOn, kMechanismDown, kKeyIn})
                entrance->PlayVertexAnim(part, 0);
        plays.PlayVertexAnim(kMechanismUp, 0, [this] { MechanismStopped(); });
    }
}

// ---- the ticket machine

void CE_QuatskirtCity::InkPoured() {
    // Passing true uses up the ink that the click had hidden.
    EndHeldForStep(this, true);
    plays.ReturnInput();
    // The flag precedes the refresh, which turns the lamps green and swaps the ink's catcher for
    // the ticket's.
    SetFlag(kInkFull);
    CompleteHintTask(this, kTaskInk);
    RefreshToyStoreEntrance(kStepFade, false);
}

void CE_QuatskirtCity::TicketIn() {
    if (!Flag(kInkFull)) {
        // No ink: the machine gives the ticket back, and the input waits for it.
        HoMsg::ShowText(L"BB_CE_QUATSKIRT_CITY_TOY_CU_INSERT_TIKET_ERROR", 0);
        plays.PlayVertexAnim(kTicketOut, 0, [this] {
            // False gives the hidden ticket back to the player, where the accepted one below is
            // used up with true.
            EndHeldForStep(this, false);
            plays.ReturnInput();
        });
        return;
    }
    EndHeldForStep(this, true);
    SetFlag(kToyWorked);
    CompleteHintTask(this, kTaskTicket);
    // Goes before OpenDoorAfter, because with kToyWorked set it calls OpenWay, which makes the
    // door clickable and puts its exit in play. The input comes back last, once the door has been
    // told to open and the close-up to close.
    RefreshToyStoreEntrance(0, false);
    OpenDoorAfter(toyStoreDoor, 0);
    CloseCloseUpIfOpen(this, kToyCloseUp);
    plays.ReturnInput();
}

void CE_QuatskirtCity::OnVertexAnimEnd(VertexAnimObj *obj) {
    // The ink, the ticket and the mechanism all wait for this hand-over. Without it their
    // callbacks would not run at the animation's end, and the input would stay held.
    plays.OnVertexAnimEnd(obj);
}

} // namespace Mire
