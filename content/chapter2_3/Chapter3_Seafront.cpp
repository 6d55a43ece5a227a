/*
 * Runs the seafront as a chain of flags: the event handlers set them, and the Refresh methods turn
 * them into what is shown and what can be clicked. A raised monologue comes back through
 * OnMonologStarted, which plays the movie for three of the talks, and its end comes back through
 * OnMonologClosing, which applies the result. Fixing the board leads through the closing of the
 * door's close-up to the fireman's leaving talk, and from there to FireIsOut. A flag has to be set
 * before its refresh is called, because the refreshes decide by the flags. The win of the
 * butterflies game is picked up on entry, in Init.
 */
#include "content/chapter2_3/Chapter3_Seafront.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/SceneScriptOps.h"
#include "scenes/XmlScene.h"

namespace Mire {

namespace {

const char kDoorCloseUp[] = "CH3-Seafront-FIreStationDoorCU";
const char kFiremanCloseUp[] = "CH3-Seafront-FireManCU";
const char kBarrowCloseUp[] = "CH3-Seafront-BarrowCU";
const char kGameWay[] = "CATCHER_MG_BUTTERFLIES";
const char kEntomologistWay[] = "ENTOMOLOG_HOUSE";
const char kParentsWay[] = "PARENTS_HOUSE";
const char kDepotWay[] = "FIREDEPOT";
const char kFiremanBefore[] = "FIREMAN_BEFOR_VAO";
const char kFiremanAfter[] = "FIREMAN_AFTER_OPENDOOR_VAO";
const char kPanicMovie[] = "PANIC_MOVIE";
const char kHelpMovie[] = "NEED_HELP_MOVIE";
const char kLeavingMovie[] = "POSHEL_TUSHIT_MOVIE";
const char kFirstMovie[] = "FIRST_MOVIE";
const char kOfferMovie[] = "BUTTERFLY_REVERS_MOVIE";
const char kIdleMovie[] = "FIREMAN_IDLE_MOVIE";
const char kTalkMovie[] = "BUKLANIT_MOVIE";
const char kButterfly[] = "inv_CH3-FIGURE-2-BUTTERFLY_o";
const char kFireLoop[] = "CH3-Seafront/firehouse_loop";
const char kPanicSound[] = "CH3-Seafront/01Panic";
const char kLeavingSound[] = "CH3-Seafront/Poshel_tushit";
const wchar_t kVoices[] = L"Res/Sounds/voices/firestation_entrance/";

const wchar_t kPanicShown[] = L"PANIC_MOVIE";
const wchar_t kBobberUsed[] = L"IS_CH3-BOBBER_USED";
const wchar_t kDepotOpen[] = L"IS_DEPOT_DOOR_OPEN";
const wchar_t kParentsOpen[] = L"IS_MORGANA_DOOR_OPEN";
const wchar_t kEntomologistOpen[] = L"IS_ENTOMOLOG_DOOR_OPEN";
const wchar_t kFirstTalkDone[] = L"IS_FIRST_VIDEO_PLAYED";
const wchar_t kButterflyTaken[] = L"IS_BUTTERFLY_TAKEN";
const wchar_t kSpatulaTaken[] = L"IS_CH3-SPATULA_TAKEN";
const wchar_t kScissorsTaken[] = L"IS_CH3-SCISSORS_TAKEN";
const wchar_t kGameWon[] = L"IS_MG_BUTTERFLIES_WIN";

// The values index the table in PhrasesOf and also travel as the talk's id to OnMonologStarted and
// OnMonologClosing, so a new talk needs its number and its row in the same place.
enum Monolog { kPanic = 0, kHelp = 1, kLeaving = 2, kFirstTalk = 3, kTalkAgain = 4 };
enum Task { kTaskBobber = 251, kTaskButterfly = 252, kTaskSpatula = 253, kTaskScissors = 254 };
constexpr int kPanicNote = 32, kFirstTalkNote = 33;
constexpr int kGameWonState = 1;
constexpr float kDoorDelay = 0.25f, kMovieOut = 0.5f;

// The table is static, so the returned reference outlives the call. The index isn't checked: id
// must be one of the Monolog values, 0 to 4, and the rows must keep that order. For kFirstTalk,
// which is 3, the result is the only row with two phrases.
const std::vector<CutScenePhrase> &PhrasesOf(int id) {
    static const std::vector<CutScenePhrase> phrases[] = {
        {{L"TT_CH2_SEAFRONT_FIREMAN_START_SPEEK_1", 1000.0f}},
        {{L"TT_CH2_SEAFRONT_FIREMAN_HELP_SPEEK_1", 1000.0f}},
        {{L"TT_CH2_SEAFRONT_FIREMAN_POSHEL_TUSHIT_SPEEK_1", 1000.0f}},
        {{L"TT_CH2_SEAFRONT_FIREMAN_START_SPEEK_AFTER_FIRE_CU_1", 10.0f},
         {L"TT_CH2_SEAFRONT_FIREMAN_START_SPEEK_AFTER_FIRE_CU_2", 1000.0f}},
        {{L"TT_CH2_SEAFRONT_FIREMAN_AFTER_CLICK_SPEEK_CU_1", 1000.0f}}};
    return phrases[id];
}

void Voice(const wchar_t *file) {
    PlayVoice(std::wstring(kVoices) + file);
}

// Null both for an object that isn't found and for one that is no vertex animation, so callers
// need a single test.
VertexAnimObj *AnimOf(HoGameScene *scene, const char *id) {
    return dynamic_cast<VertexAnimObj *>(FindStepObject(scene, id));
}

void PlayFromStart(HoGameScene *scene, const char *id) {
    if (VertexAnimObj *anim = AnimOf(scene, id)) StartVertexAnim(anim, 0, kVertexAnimPlayOn);
}

} // namespace

Chapter3_Seafront::Chapter3_Seafront(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true), butterflies("CH3-Seafront-ButterfliesMG", kGameWay) {}

CutSceneMonolog *Chapter3_Seafront::GetMonolog() const {
    return monolog.GetLive();
}

VaoDoors *Chapter3_Seafront::GetEntomologistDoor() const {
    return entomologistDoor.GetLive();
}

VaoDoors *Chapter3_Seafront::GetParentsDoor() const {
    return parentsDoor.GetLive();
}

VaoDoors *Chapter3_Seafront::GetDepotDoor() const {
    return depotDoor.GetLive();
}

// The order counts. The doors must exist before RefreshButterflies, which may swing the
// entomologist's door open, and the game's state must be read before it as well, because that
// reading sets kGameWon.
void Chapter3_Seafront::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/firestation_entrance.ogg", true);
    RefreshFireman();
    RefreshDoor(false);
    RefreshBarrow(false);

    // Passed on the first arrival only. RefreshFireman has already run with the flag unset and so
    // left the fireman's animation alone; with the flag set here, the refresh made when the panic
    // closes starts it.
    if (!Flag(kPanicShown)) {
        SetFlag(kPanicShown);
        Journal::AddNote(kPanicNote, false);
        RaiseMonolog(kPanic);
        // Stays hidden until OnMonologClosing sets it back for kPanic.
        HideSceneLayer = true;
    }

    // Each row ties a door's handle to its animation, its layer, the way it belongs to and the
    // flag that says it has been opened. A row whose way isn't found creates no door.
    const struct {
        ObjHandle<VaoDoors> *door;
        const wchar_t *animation;
        int layer;
        const char *way;
        const wchar_t *open;
    } doors[] = {{&entomologistDoor, L"DverEntamolog01", 27, kEntomologistWay, kEntomologistOpen},
                 {&parentsDoor, L"DverMorgani01", 23, kParentsWay, kParentsOpen},
                 {&depotDoor, L"DverPojarnaya01", 23, kDepotWay, kDepotOpen}};
    for (const auto &door : doors) {
        if (BaseGameObj *way = FindStepObject(this, door.way))
            *door.door = new VaoDoors(this, door.animation, door.layer, *way, nullptr);
        // A door opened on an earlier visit can be clicked at once. On the entry right after the
        // game is won the entomologist's flag is still unset at this point; RefreshButterflies
        // sets it further down.
        SetDoorClickable(*door.door, Flag(door.open));
    }

    // Only the win has a consequence here; the other states are merely noted once.
    if (butterflies.TakeNewLogState() == kGameWonState) SetFlag(kGameWon);
    RefreshButterflies();
}

void Chapter3_Seafront::RaiseMonolog(int id) {
    StartCutScene(this, id, monolog, PhrasesOf(id));
}

// ---- refresh

void Chapter3_Seafront::RefreshFireman() {
    // Taken out of play first and given back below only if the fire is out, so that one method
    // serves both states.
    for (const char *id : {"CATCHER_FIREMAN_CU", kDepotWay, kParentsWay})
        SetInPlay(this, id, false);
    const bool fireOut = Flag(kBobberUsed);
    // The fire's loop sounds while it burns and fades once it is out; a loop started anew after the fire
    // (on a later entry) would never stop.
    if (!fireOut && !fireLoopOn) {
        LoopSfx(kFireLoop, 1.0f);
        fireLoopOn = true;
    }
    if (Flag(kPanicShown)) PlayFromStart(this, kFiremanBefore);
    if (!fireOut) return;

    if (fireLoopOn) {
        FadeOutSfx(kFireLoop, 1.0f);
        fireLoopOn = false;
    }
    // From here on the burning scene is taken apart. The steps depend on kBobberUsed alone, so an
    // entry long after the fire gives the same picture as the moment it went out.
    SetInPlay(this, "CATHCER_FIREMAN_HELP", false);
    if (VertexAnimObj *before = AnimOf(this, kFiremanBefore)) before->Stop(true);
    HideStepObject(this, kFiremanBefore, 0);
    HideStepObject(this, "CH3-Seafront_Smoke", 0);
    if (auto *fire = dynamic_cast<MagicParticleEffect *>(FindStepObject(this, "CANDLE_PARTICLE"))) fire->Stop(true);
    HideStepObject(this, "CANDLE_PARTICLE", 0);
    HideStepObject(this, "CH3-Seafront_house-light_lm", 0);
    SetInPlay(this, kDepotWay, true);
    SetInPlay(this, kParentsWay, true);
    SetInPlay(this, "CATHCER_PARENTS_HOUSE_CLOSED", false);
    // The fireman stays after the fire only until the entomologist's house has been entered. This
    // is a story variable, not one of the scene's own flags read through Flag.
    if (!GetGameVarBool(StoryKeys::kEntomologistHouseEntered)) {
        PlayFromStart(this, kFiremanAfter);
        SetInPlay(this, "CATCHER_FIREMAN_CU", true);
    }
}

// With the board fixed the close-up has served its purpose: its catcher goes, and it is closed if
// open. That closing arrives in OnCloseUpClosed and raises the leaving talk, so kBobberUsed must
// be set before this is called.
void Chapter3_Seafront::RefreshDoor(bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CH3_SEAFRONT_DOOR_CU_OPEN", 0);
    if (!Flag(kBobberUsed)) return;
    SetInPlay(this, "CATCHER_DOOR_CU", false);
    CloseCloseUpIfOpen(this, kDoorCloseUp);
}

// Two flags choose between three stages: the first talk still to come, the butterfly on offer, the
// butterfly taken. Only the last puts CATHCER_BUKLANIT2 in play, so the fireman can't be asked
// again while he still holds out the figure. The fade time matters in the middle stage alone.
void Chapter3_Seafront::RefreshFiremanCloseUp(float fadeSeconds) {
    if (!OpenCloseUp(this, kFiremanCloseUp)) return;
    // Unseen, the figure still takes the click where the fireman holds it out.
    if (BaseGameObj *figure = FindStepObject(this, kButterfly)) figure->SetAlpha(0);
    SetInPlay(this, "CATHCER_BUKLANIT2", false);
    if (!Flag(kFirstTalkDone)) {
        // Marked before the talk starts: without its movie the talk ends at once and refreshes the
        // close-up again, which must then find it done.
        SetFlag(kFirstTalkDone);
        Journal::AddNote(kFirstTalkNote, false);
        Voice(L"04_talk.ogg");
        // The voice and movie of this talk, like those of kTalkAgain, are started where it is
        // raised, since OnMonologStarted has no branch for either.
        RaiseMonolog(kFirstTalk);
        plays.PlayMovie(kFirstMovie, 0, [this] {
            EndCutScene(monolog);
            RefreshFiremanCloseUp(0);
        }, false);
        return;
    }
    if (!Flag(kButterflyTaken)) {
        FadeStep(this, kFirstMovie, 0, fadeSeconds);
        PlayLooped(kOfferMovie);
        return;
    }
    PlayLooped(kIdleMovie);
    SetInPlay(this, "CATHCER_BUKLANIT2", true);
}

void Chapter3_Seafront::PlayLooped(const char *movieId) {
    if (auto *movie = dynamic_cast<MovieObj *>(FindStepObject(this, movieId))) {
        movie->SetLooped();
        StartMovie(movie, 0);
    }
}

// An item's picture goes as soon as it is taken, but the close-up stays until both are gone. With
// the spatula taken first, its picture is hidden and the method returns; when the scissors follow,
// the close-up is closed and its catcher leaves play.
void Chapter3_Seafront::RefreshBarrow(bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CH3_SEAFRONT_BARROW_CU_OPEN", 0);
    const bool scissors = Flag(kScissorsTaken), spatula = Flag(kSpatulaTaken);
    if (scissors) HideStepObject(this, "CH3-Seafront_scissors_f", 0);
    if (spatula) HideStepObject(this, "CH3-Seafront_spatula_f", 0);
    if (!scissors || !spatula) return;
    CloseCloseUpIfOpen(this, kBarrowCloseUp);
    SetInPlay(this, "CATCHER_BARROW_CU", false);
}

// While the fire burns neither way is left in play; once it is out the game's way is; after the
// win only the entomologist's house remains, whatever kBobberUsed says.
void Chapter3_Seafront::RefreshButterflies() {
    SetInPlay(this, kEntomologistWay, true);
    SetInPlay(this, kGameWay, Flag(kBobberUsed));
    if (!Flag(kGameWon)) {
        SetInPlay(this, kEntomologistWay, false);
        return;
    }
    SetInPlay(this, kGameWay, false);
    // The door swings once: the flag set below stops later calls here, and on the next entry Init
    // makes the door clickable from it.
    if (Flag(kEntomologistOpen)) return;
    OpenDoorAfter(entomologistDoor, kDoorDelay);
    SetFlag(kEntomologistOpen);
}

// Relies on kBobberUsed being set already. Without it RefreshFireman would return with the fire
// still burning while the two doors swung open.
void Chapter3_Seafront::FireIsOut() {
    RefreshFireman();
    RefreshButterflies();
    OpenDoorAfter(parentsDoor, kDoorDelay);
    OpenDoorAfter(depotDoor, kDoorDelay);
}

// ---- events

void Chapter3_Seafront::OnCatcherClick(const std::string &name, bool) {
    if (name == "CATHCER_FIREMAN_HELP")
        RaiseMonolog(kHelp);
    else if (name == "CATHCER_PARENTS_HOUSE_CLOSED")
        HoMsg::ShowWrongItemRemark(L"BB_C3_SEAFRONT_PARENTS_HOUSE_CLOSED", 0);
}

void Chapter3_Seafront::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == "CATHCER_ADD_BOBBER") {
        // Anything but the bobber, the empty hand included, gets the remark and changes nothing.
        if (HeldItem(this) != L"CH3-BOBBER") return AnswerUnusedItem(this, L"BB_CH2_SEAFRONT_DOOR_CLICK_CU");
        // Marked before the board moves: without its animation the step ends at once and closes the
        // close-up, which must then find the board fixed.
        SetFlag(kBobberUsed);
        SetFlag(kDepotOpen);
        SetFlag(kParentsOpen);
        CompleteHintTask(this, kTaskBobber);
        ReopenHintTask(this, kTaskButterfly);
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
        SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
        PlaySfx("CH3-Seafront/wood_up");
        // LESKA_VAO runs alongside, but the step is finished by the end of BOARD_VAO alone.
        PlayFromStart(this, "LESKA_VAO");
        plays.PlayVertexAnim("BOARD_VAO", 0, [this] {
            SetInputLayer(0);
            RefreshDoor(false);
        });
    } else if (name == "CATHCER_BUKLANIT2") {
        // The idle loop gives way to the talk; RefreshFiremanCloseUp starts it again afterwards,
        // as the butterfly is already taken by then.
        if (auto *idle = dynamic_cast<MovieObj *>(FindStepObject(this, kIdleMovie))) idle->CloseMovie(1.0f);
        Voice(L"05_i_need.ogg");
        RaiseMonolog(kTalkAgain);
        plays.PlayMovie(kTalkMovie, 0, [this] {
            EndCutScene(monolog);
            FadeStep(this, kTalkMovie, 0, kMovieOut);
            RefreshFiremanCloseUp(0);
        }, false);
    }
}

void Chapter3_Seafront::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kDoorCloseUp)
        RefreshDoor(true);
    else if (closeUpId == kFiremanCloseUp)
        RefreshFiremanCloseUp(0);
    else if (closeUpId == kBarrowCloseUp)
        RefreshBarrow(true);
}

void Chapter3_Seafront::OnCloseUpClosed(const std::string &closeUpId) {
    // The flag tells the closing that follows the repair from the player walking away with the
    // board still broken.
    if (closeUpId == kDoorCloseUp && Flag(kBobberUsed)) RaiseMonolog(kLeaving);
}

void Chapter3_Seafront::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CH3-FIGURE-2-BUTTERFLY") {
        SetFlag(kButterflyTaken);
        CompleteHintTask(this, kTaskButterfly);
        CloseCloseUpIfOpen(this, kFiremanCloseUp);
    } else if (itemId == L"CH3-SPATULA") {
        SetFlag(kSpatulaTaken);
        CompleteHintTask(this, kTaskSpatula);
    } else if (itemId == L"CH3-SCISSORS") {
        SetFlag(kScissorsTaken);
        CompleteHintTask(this, kTaskScissors);
    } else {
        return;
    }
    // The butterfly comes through here too without effect, since RefreshBarrow looks only at the
    // flags of the scissors and the spatula.
    RefreshBarrow(false);
}

void Chapter3_Seafront::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

void Chapter3_Seafront::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

// The movies of the talks start with their monologue; a movie's end ends the talk, and what the talk
// leaves behind is applied as it closes, so that a skip and a talk watched to its end come out alike. A
// movie that ends after its talk was skipped finds the talk gone through the handle.
void Chapter3_Seafront::OnMonologStarted(int id) {
    KeySceneBase::OnMonologStarted(id);
    if (id == kPanic) {
        // The panic shows while the scene's own layer is hidden.
        if (BaseGameObj *movie = FindStepObject(this, kPanicMovie)) {
            RemoveFromRender(movie);
            AddToRender(1, movie);
        }
        PlaySfx(kPanicSound);
        Voice(L"01_panic.ogg");
        plays.PlayMovie(kPanicMovie, 0, [this] {
            EndCutScene(monolog);
            PlayFromStart(this, kFiremanBefore);
        }, false);
    } else if (id == kHelp) {
        Voice(L"02_need_help.ogg");
        plays.PlayMovie(kHelpMovie, 0, [this] { EndCutScene(monolog); }, false);
    } else if (id == kLeaving) {
        PlaySfx(kLeavingSound);
        Voice(L"03_poshel_tushit.ogg");
        plays.PlayMovie(kLeavingMovie, 0, [this] {
            EndCutScene(monolog);
            FadeStep(this, kLeavingMovie, 0, kMovieOut);
            FireIsOut();
        }, false);
    }
}

// A skip can come in the middle of a movie, so every talk's case stops the voice itself and
// doesn't count on it having run out. The flags these refreshes read were set before the talk was
// raised.
void Chapter3_Seafront::OnMonologClosing(int id) {
    switch (id) {
    case kPanic:
        ReleaseMovie(this, kPanicMovie, kMovieOut);
        StopSfx(kPanicSound);
        StopVoice();
        HideSceneLayer = false;
        RefreshFireman();
        Journal::MarkNoteNew(kPanicNote);
        break;
    case kHelp:
        ReleaseMovie(this, kHelpMovie, kMovieOut);
        StopVoice();
        break;
    case kLeaving:
        ReleaseMovie(this, kLeavingMovie, kMovieOut);
        StopSfx(kLeavingSound);
        StopVoice();
        FireIsOut();
        break;
    case kFirstTalk:
        RefreshFiremanCloseUp(0);
        Journal::MarkNoteNew(kFirstTalkNote);
        StopVoice();
        break;
    case kTalkAgain:
        // The movie is released only while the close-up is open. The refresh after it checks the
        // same thing for itself and brings back the idle loop.
        if (OpenCloseUp(this, kFiremanCloseUp)) ReleaseMovie(this, kTalkMovie, kMovieOut);
        RefreshFiremanCloseUp(0);
        StopVoice();
        break;
    default:
        break;
    }
}

} // namespace Mire
