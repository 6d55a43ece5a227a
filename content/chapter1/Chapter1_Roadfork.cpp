/*
 * Runs the road fork, where three doors, a lemon box and a coded mailbox each depend on flags and
 * variables. A click or pick-up sets its flag first and then calls the matching Refresh function,
 * which rebuilds the visible and clickable state from the flags; Init calls the same functions to
 * restore a visit. The talk with Babel comes before the drugstore, and two mini-games open the
 * side doors. Movies and animations run through the scripted plays, which need OnTimer, OnMovieEnd
 * and OnVertexAnimEnd passed on to them. Close-up objects are touched only while their close-up is
 * open.
 */
#include "content/chapter1/Chapter1_Roadfork.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "gameui/MapWindow.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kMailboxCloseUp[] = "ch1-roadfork-mailboxCU";
const char kLemonCloseUp[] = "Chapter1-roadfork-lemonCU";
const char kDoorCloseUp[] = "ch1-roadfork-CUdoor";
const char kCard[] = "ch1-roadfork-CUdoor_card-key_f";
const char kTablet[] = "inv_CH2-METAL-TABLET_o";
const char kLemon[] = "inv_CH2-LEMON_o";
const char kPryAnim[] = "RoadforkLemonFomka_VAO";
const char kBabelMovie[] = "BABEL_MOVIE";
const wchar_t kMusic[] = L"Res/Sounds/Music/apteka_entrance.ogg";

// Where the card rests in the slot: InsertCard moves it there, and RefreshCenterDoor places it
// there when the card is already in.
constexpr float kCardX = 473, kCardY = 342;
// Babel's cut-scene.
constexpr int kBabelMonolog = 0;
// Scene timer: the card has gone in, the handle can be reached.
constexpr int kEventCardIn = 1;

// Counted from 0 while the face sprites count from 1, so the lock opens with faces 1, 8, 9 and 2
// showing.
constexpr std::array<int, Chapter1_Roadfork::kWheels> kMailboxCode = {0, 7, 8, 1};

void Remark(const wchar_t *key) {
    HoMsg::ShowText(key, 0);
}

// The face of a wheel's position: the sprite numbered position + 1.
std::string WheelFace(int wheel, int face) {
    // The wheel is counted from 0 and the face from 1: wheel 0 with face 8 gives
    // "ch1-roadfork-mailboxCU_1delenie8_f".
    return FormatString("ch1-roadfork-mailboxCU_%ddelenie%d_f", wheel + 1, face);
}

// Wheel 2 gives "CATCHER_MAILBOX3_LOCK_CLICK"; OnCloseUpCatcherClick compares clicked names with
// these.
std::string WheelCatcher(int wheel) {
    return "CATCHER_MAILBOX" + std::to_string(wheel + 1) + "_LOCK_CLICK";
}

// The scene variable of a wheel's position, again numbered from 1: wheel 2 is kept in
// "Lock3State".
std::wstring WheelKey(int wheel) {
    return L"Lock" + std::to_wstring(wheel + 1) + L"State";
}

// The face a wheel of the mailbox's lock shows, 0 to kWheelPositions - 1.
int WheelPosition(int wheel) {
    return GetSceneVarIntIn(WheelKey(wheel), 0, 0, Chapter1_Roadfork::kWheelPositions - 1);
}

} // namespace

// Each mini-game gate is given its mini-game's scene and the catcher that leads to it.
Chapter1_Roadfork::Chapter1_Roadfork(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true), drugstore("CH1-Roadfork-MG-drugstore", "CATCHER_DRUGSTORE_MG"),
      house("CH1-Roadfork-MG-house-Santosa", "CATCHER_LEFT_DOOR_MG") {}

VaoDoors *Chapter1_Roadfork::GetRightDoor() const {
    return rightDoor.GetLive();
}

VaoDoors *Chapter1_Roadfork::GetLeftDoor() const {
    return leftDoor.GetLive();
}

VaoDoors *Chapter1_Roadfork::GetCenterDoor() const {
    return centerDoor.GetLive();
}

AnimSprite *Chapter1_Roadfork::GetBabel() const {
    return babel.GetLive();
}

CutSceneMonolog *Chapter1_Roadfork::GetMonolog() const {
    return babelMonolog.GetLive();
}

// Turns one way only and wraps from the last position to 0, so a player who passes the right face
// has to go round again.
int Chapter1_Roadfork::NextWheelPosition(int position) {
    return position == kWheelPositions - 1 ? 0 : position + 1;
}

// The positions must match the code wheel by wheel, in order.
bool Chapter1_Roadfork::IsMailboxCode(const std::array<int, kWheels> &positions) {
    return positions == kMailboxCode;
}

// Doors and Babel's sprite are created before the refreshes, which set door clicks and the
// sprite's alpha through the handles. With no close-up open yet, the refreshes here change only
// the scene's own objects.
void Chapter1_Roadfork::Init() {
    PlayAmbientMusic(kMusic, true);
    const struct {
        ObjHandle<VaoDoors> *door;
        const wchar_t *animation;
        int layer;
        const char *way;
    } doors[] = {{&rightDoor, L"RDOOR", 14, "CATCHER_RIGHT_DOOR"},
                 {&leftDoor, L"LDOOR", 14, "CATCHER_LEFT_DOOR"},
                 {&centerDoor, L"CDOOR", 16, "CATCHER_CENTER_DOOR"}};
    // A door takes its place from its catcher; if the catcher is missing no door is made and the
    // handle stays empty. These doors have no listener.
    for (const auto &door : doors)
        if (BaseGameObj *way = FindStepObject(this, door.way))
            *door.door = new VaoDoors(this, door.animation, door.layer, *way, nullptr);
    for (const wchar_t *effect :
         {L"CH1-Roadfork/listo4ki_roadfork", L"CH1-Roadfork/listo4ki_roadfork 2", L"CH1-Roadfork/rain_bulk2_roadfork",
          L"CH1-Roadfork/rain_bulk_roadfork", L"CH1-Roadfork/rain_cup_roadfork"})
        CreateParticleEffect(effect, 5, 1, 0);
    babel = CreateAnimSpriteNarrow("ANIM_babel", 755, 445, 132, 276, 7);

    // The cut-scene's note comes as it closes; a game left during the cut-scene still owes it.
    if (Flag(L"isBabelSpoken")) Journal::AddNote(30, true);
    RefreshLeftDoor();
    RefreshCenterDoor(0);
    RefreshDrugstore(0);
    RefreshLemon(0);
    RefreshMailbox(0);
}

void Chapter1_Roadfork::OnTimer(int timerId) {
    if (plays.OnTimer(timerId)) return;
    // The card has arrived: the valve replaces the ticket hole and the input shut in
    // OnCloseUpCatcherClick is given back.
    if (timerId != kEventCardIn) return;
    RefreshCenterDoor(0);
    SetInputLayer(0);
}

// ---- the doors

void Chapter1_Roadfork::RefreshLeftDoor() {
    // The mini-game's entry is refreshed first, then the way through and the door's clicks both
    // follow whether the game is done.
    house.RefreshEntry(this);
    const bool open = house.IsDone();
    SetInPlay(this, "CATCHER_LEFT_DOOR", open);
    SetDoorClickable(leftDoor, open);
    // On the first visit after the mini-game the door swings open by itself after a quarter of a
    // second.
    if (house.FirstVisitAfterDone(this, L"isFirstTimeAfterSantosMg")) OpenDoorAfter(leftDoor, 0.25f);
}

// Passes through three stages. Before the talk Babel is visible and clickable; after it the
// mini-game's entry is allowed and the mailbox door's catcher answers; once the mini-game is done
// the right door opens and that catcher leaves play.
void Chapter1_Roadfork::RefreshDrugstore(float seconds) {
    const bool spoken = Flag(L"isBabelSpoken");
    if (AnimSprite *sprite = babel.GetLive()) sprite->FadeTo(spoken ? 0 : 255, seconds, 0);
    SetInPlay(this, "CATCHER_BABEL", !spoken);
    // Babel stands before the drugstore until the talk.
    drugstore.RefreshEntry(this, spoken);
    const bool open = spoken && drugstore.IsDone();
    SetInPlay(this, "CATCHER_MAILBOX_DOOR", spoken && !open);
    SetInPlay(this, "CATCHER_RIGHT_DOOR", open);
    SetDoorClickable(rightDoor, open);
    // Asked only when the door is open, so the check is not made before the talk.
    if (open && drugstore.FirstVisitAfterDone(this, L"isFirstTimeAfterDrugsoreMg")) OpenDoorAfter(rightDoor, 0.25f);
    // The cross shows on an open door, or already after the talk if it has been inserted while the
    // mini-game is unfinished.
    const bool cross = open || (spoken && GetGameVarInt(L"isDrugStoreDoorCrossInserted", 0) == 1);
    if (cross)
        ShowStepObject(this, "Chapter1-roadfork_mg-cross_f", seconds);
    else
        HideStepObject(this, "Chapter1-roadfork_mg-cross_f", seconds);
}

// Two flags drive two parts: IS_TICKET_PUT arranges the close-up, if open, and IS_CENTER_DOOR_OPEN
// arranges the scene. A card put in therefore does not open the way until the valve is turned.
void Chapter1_Roadfork::RefreshCenterDoor(float seconds) {
    if (OpenCloseUp(this, kDoorCloseUp)) {
        const bool cardIn = Flag(L"IS_TICKET_PUT");
        FadeStep(this, kCard, cardIn ? 255 : 0, seconds);
        if (cardIn) {
            // Sets the card straight into the slot, which covers a close-up opened again later,
            // where InsertCard's motion does not run.
            if (BaseGameObj *card = FindStepObject(this, kCard)) card->SetPos(kCardX, kCardY);
            HideStepObject(this, "ch1-roadfork-CUdoor_plate-closed-patch_f", seconds);
        }
        // Hole and valve are never in play together: the card has to be in before the handle can
        // be used.
        SetInPlay(this, "CATCHER_VALVE", cardIn);
        SetInPlay(this, "CATCHER_TICKET_HOLE", !cardIn);
    }
    // The way through stays shut, and out of the hint's paths, until the handle has turned.
    const bool open = Flag(L"IS_CENTER_DOOR_OPEN");
    SetInPlay(this, "CATCHER_CENTER_DOOR", open);
    SetInPlay(this, "CATCHER_CENTER_DOOR_CU", !open);
    SetDoorClickable(centerDoor, open);
}

// Shows and moves the card only; the flag, the timer and the input lock belong to the caller.
void Chapter1_Roadfork::InsertCard(float speed) {
    BaseGameObj *card = FindStepObject(this, kCard);
    if (!card) return;
    card->FadeTo(255, 0.2f, 0);
    card->MoveTo(speed, true, kCardX, kCardY);
}

// ---- the lemon box

void Chapter1_Roadfork::RefreshLemon(float seconds) {
    // The box is shut, open with the lemon inside, or emptied. The lemon takes the mouse only in
    // the middle stage, and in the last one the close-up is closed and its entrance leaves play.
    const bool closeUpOpen = OpenCloseUp(this, kLemonCloseUp) != nullptr;
    if (Flag(L"isLemonBoxOpen")) {
        ShowStepObject(this, "Chapter1-roadfork_openbox_o", seconds);
        if (Flag(L"isLemonTaken")) {
            SetInPlay(this, "CATCHER_LEMON_CU", false);
            if (CloseUpLoaderBase *open = OpenCloseUp(this, kLemonCloseUp)) open->Close();
        } else if (closeUpOpen) {
            SetInPlay(this, "CATCHER_LEMON_BOX", false);
            SetMouseInput(this, kLemon, true);
            // The prying animation lies in the close-up as the picture of the shut box, so it is
            // hidden once the box is open.
            HideStepObject(this, kPryAnim, seconds);
        }
    } else {
        HideStepObject(this, "Chapter1-roadfork_openbox_o", seconds);
        if (closeUpOpen) {
            SetMouseInput(this, kLemon, false);
            ShowStepObject(this, kPryAnim, seconds);
        }
    }
}

// ---- the mailbox

std::array<int, Chapter1_Roadfork::kWheels> Chapter1_Roadfork::WheelPositions() const {
    // Reads the wheels from their scene variables each time, so no copy can fall behind what is
    // stored.
    std::array<int, kWheels> positions{};
    for (int wheel = 0; wheel < kWheels; ++wheel)
        positions[size_t(wheel)] = WheelPosition(wheel);
    return positions;
}

// Shows one face for each wheel, then tests the code. A wheel at position 7 leaves face 8 at alpha
// 255 and the others at 0. On a match the faces are hidden again, because the lock is gone from
// the opened door; the stored positions keep matching, so reopening the close-up hides them too.
void Chapter1_Roadfork::RefreshLocks() {
    if (!OpenCloseUp(this, kMailboxCloseUp)) return;
    const std::array<int, kWheels> positions = WheelPositions();
    for (int wheel = 0; wheel < kWheels; ++wheel)
        for (int face = 1; face <= kWheelPositions; ++face)
            FadeStep(this, WheelFace(wheel, face), face == positions[size_t(wheel)] + 1 ? 255 : 0, 0);
    if (!IsMailboxCode(positions)) return;
    // RefreshMailbox calls this function before it reads this flag, so the turn that completes the
    // code also opens the door in the same call.
    SetFlag(L"isMailboxRightCombitationEntered");
    for (int wheel = 0; wheel < kWheels; ++wheel)
        for (int face = 1; face <= kWheelPositions; ++face)
            FadeStep(this, WheelFace(wheel, face), 0, 0);
    PlaySfx("Chapter1-roadfork/open_letter_box");
}

// Three facts decide the picture: whether the code is known, entered, and the tablet taken.
// RefreshLocks has to run first since it may set the second of them.
void Chapter1_Roadfork::RefreshMailbox(float seconds) {
    RefreshLocks();
    const bool known = GetGameVarInt(L"isKnowMailBoxCode", 0) == 1;
    const bool entered = Flag(L"isMailboxRightCombitationEntered");
    const bool taken = Flag(L"isMetalPlateTaken");
    if (entered)
        ShowStepObject(this, "Chapter1-roadfork_open-mailbox_f", seconds);
    else
        HideStepObject(this, "Chapter1-roadfork_open-mailbox_f", seconds);
    if (entered && taken) SetInPlay(this, "CATCHER_MAILBOX_CU", false);
    CloseUpLoaderBase *open = OpenCloseUp(this, kMailboxCloseUp);
    if (!open) return;
    // Until the code is known a click brings a remark and the wheels do not turn; once it is known
    // the wheels take over, and after it is entered neither is in play.
    SetInPlay(this, "CATCHER_MAILBOX_MSG", !known && !entered);
    for (int wheel = 0; wheel < kWheels; ++wheel)
        SetInPlay(this, WheelCatcher(wheel), known && !entered);
    if (entered) {
        HideStepObject(this, "ch1-roadfork-mailboxCU_door1_f", seconds);
        ShowStepObject(this, "ch1-roadfork-mailboxCU_door2_f", seconds);
        // With the tablet gone there is nothing left to do here, so the close-up closes itself.
        if (taken) {
            HideStepObject(this, kTablet, 0);
            open->Close();
        } else {
            ShowStepObject(this, kTablet, 0);
        }
    } else {
        ShowStepObject(this, "ch1-roadfork-mailboxCU_door1_f", seconds);
        HideStepObject(this, "ch1-roadfork-mailboxCU_door2_f", seconds);
        SetMouseInput(this, kTablet, false);
    }
}

// The new position is stored before the refresh, which reads it back. With the wheels at 0, 7, 7,
// 1, turning the third stores 8, and the refresh finds the code complete.
void Chapter1_Roadfork::TurnWheel(int wheel) {
    SetSceneVarInt(WheelKey(wheel), NextWheelPosition(WheelPosition(wheel)));
    RefreshMailbox(0);
    PlaySfx("Chapter1-roadfork/pad_lock");
}

// ---- clicks

void Chapter1_Roadfork::OnCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_BABEL")
        BabelSpeaks();
    else if (name == "CATCHER_MAILBOX_DOOR")
        Remark(L"CATCHER_MAILBOX_DOOR");
}

// The flags are set before the cut-scene starts, so a game left in the middle counts the talk as
// done, and Init then adds the journal note that OnMonologClosed would have given.
void Chapter1_Roadfork::BabelSpeaks() {
    SetGameVarInt(L"IS_PHARMACY_DOUGHTER_KIDNAP", 1);
    Map::CloseTrainStationLocations();
    SetFlag(L"isBabelSpoken");
    CompleteHintTask(this, 100);
    MonologParts parts(3);
    MakeMonologPart(parts[0], L"", 2.0f, 0.0f, false, -1.0f);
    MakeMonologPart(parts[1], L"TT_C1_ROADFORK_BABEL_CUTSCENE_1", 25.0f, 2.5f, false, -1.0f);
    MakeMonologPart(parts[2], L"TT_C1_ROADFORK_BABEL_CUTSCENE_2", 10000.0f, 2.5f, false, -1.0f);
    PlayVoice(L"Res/Sounds/voices/CH1-RoadFork/Niece_Morgana.ogg");
    auto *monolog = new CutSceneMonolog(this, 2, kBabelMonolog, parts, this, true, true);
    monolog->ForceSkipText();
    babelMonolog = monolog;
    // The movie's end ends the talk; without the movie the talk runs on its phrases.
    plays.PlayMovie(kBabelMovie, 0.25f, [this] {
        FadeStep(this, kBabelMovie, 0, 0.25f);
        if (AnimSprite *sprite = babel.GetLive()) sprite->SetAlpha(0);
        SetInPlay(this, "CATCHER_BABEL", false);
        EndCutScene(babelMonolog);
        PlayAmbientMusic(kMusic, true);
        RefreshDrugstore(0);
    }, false);
}

void Chapter1_Roadfork::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kLemonCloseUp) {
        Remark(L"BB_C1_ROADFORK_LEMON_CU_OPEN");
        RefreshLemon(0);
    } else if (closeUpId == kDoorCloseUp) {
        Remark(L"BB_C1_ROADFORK_DOOR_CU_OPEN");
        FadeStep(this, kCard, 0, 0);
        RefreshCenterDoor(0);
    } else if (closeUpId == kMailboxCloseUp) {
        Remark(L"BB_C1_ROADFORK_MAILBOX_CU_OPEN");
        RefreshMailbox(0);
    }
}

void Chapter1_Roadfork::OnCloseUpCatcherClick(const std::string &name, bool) {
    // Read once for the branches below: the hole needs the card, the box the crowbar and the valve
    // an empty hand, given as "NOTHING".
    const std::wstring held = HeldItem(this);
    InventoryPanelBase *panel = GetInventoryPanel();
    if (name == "CATCHER_MAILBOX_MSG") {
        Remark(L"BB_C1_ROADFORK_MAILBOX_CU_MSG");
    } else if (name == "CATCHER_TICKET_HOLE") {
        if (held != L"CARD") return AnswerUnusedItem(this, L"BB_C1_ROADFORK_DOOR_CU_TIKET_HOLE_CLICK");
        CompleteHintTask(this, 188);
        // Stored before the card moves, so leaving midway does not lose it. RefreshCenterDoor
        // waits for the timer, because now it would put the card straight in place and skip the
        // motion.
        SetFlag(L"IS_TICKET_PUT");
        if (panel) panel->RemoveHeldItem();
        InsertCard(1.0f);
        CompleteHintTask(this, 103);
        // The input stays shut for the second the card needs; OnTimer opens it again.
        SetInputLayer(1);
        SetTimer(kEventCardIn, 1);
        PlaySfx("Chapter1-roadfork/insert_card_door");
    } else if (name == "CATCHER_VALVE") {
        if (held != L"NOTHING") return;
        CompleteHintTask(this, 189);
        SetFlag(L"IS_CENTER_DOOR_OPEN");
        RefreshCenterDoor(0);
        // The handle fades while the close-up still holds it.
        HideStepObject(this, "ch1-roadfork-CUdoor_handle-patch_f", 0.5f);
        // The handle's fade, the close-up's closing and the door's opening share the same half
        // second, so the door starts to swing as the close-up goes.
        if (CloseUpLoaderBase *open = OpenCloseUp(this, kDoorCloseUp)) open->CloseAfter(0.5f);
        OpenDoorAfter(centerDoor, 0.5f);
        PlaySfx("Chapter1-roadfork/handle_open");
    } else if (name == "CATCHER_LEMON_BOX") {
        if (held != L"CH2-CROWBAR") return AnswerUnusedItem(this, L"BB_C1_ROADFORK_LEMON_CU_BOX_CLICK");
        CompleteHintTask(this, 101);
        // The crowbar is used up here, unlike an item that is only shown in use and then returned.
        if (panel) panel->RemoveHeldItem();
        // Set at once, but the box changes its look only in the callback, after the animation;
        // refreshing earlier would hide the animation as it starts.
        SetFlag(L"isLemonBoxOpen");
        PlaySfx("Chapter1-roadfork/pull_away_nail");
        // The prying holds the input until it ends, at once when the animation is missing.
        plays.PlayVertexAnim(kPryAnim, 0, [this] {
            SetInputLayer(0);
            RefreshLemon(0);
        });
    } else {
        // The remaining names can only be wheel catchers; a name that fits no wheel does nothing.
        for (int wheel = 0; wheel < kWheels; ++wheel)
            if (name == WheelCatcher(wheel)) TurnWheel(wheel);
    }
}

// The flag comes first because the refresh reads it, and it is the refresh that closes the
// close-up.
void Chapter1_Roadfork::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CH2-LEMON") {
        CompleteHintTask(this, 102);
        SetFlag(L"isLemonTaken");
        RefreshLemon(0);
    } else if (itemId == L"CH2-METAL-TABLET") {
        CompleteHintTask(this, 104);
        SetFlag(L"isMetalPlateTaken");
        RefreshMailbox(0);
    }
}

// Hands the end to the scripted plays; without it the prying's callback would not run and the
// input would stay shut.
void Chapter1_Roadfork::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

void Chapter1_Roadfork::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

// Reached both after the movie's end and when the talk closes on its own, so a movie still present
// is faded out and closed here. It also stops the voice started in BabelSpeaks, which could
// otherwise outlast the talk, and adds the note.
void Chapter1_Roadfork::OnMonologClosed(int id) {
    KeySceneBase::OnMonologClosed(id);
    if (MovieObj *movie = FindMovieObj(kBabelMovie)) {
        movie->FadeTo(0, 0.25f, 0);
        movie->CloseMovie(0.25f);
    }
    PlayAmbientMusic(kMusic, true);
    RefreshDrugstore(0);
    Journal::AddNote(30, true);
    StopVoice();
}

} // namespace Mire
