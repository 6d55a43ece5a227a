/*
 * Drives a room through silent movies, spoken scenes and two counters, cocoonState (0 to 3) and
 * lockerState (0 to 2). A scene starts in StartMonolog, PlayFramed ties its movie to it so that
 * the movie's end closes it, and OnMonologClosing then does what follows, such as storing the
 * cocoon's next state. Because that state moves at the end of a scene, one that is broken off can
 * be started again, except the jump, whose flag is set as it begins. Looping close-up movies go
 * through PlayInCocoon instead, and OnMovieEnd restarts them while the state still calls for them.
 */
#include "content/chapter2_3/Chapter2_PharmacySecondFloor.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kLockerCloseUp[] = "CH2-PharmacySecondFloor-LockerCU";
const char kCocoonCloseUp[] = "CH2-PharmacySecondFloor-CocoonCU";
const char kJumpMovie[] = "MORGANAJUMP_MOVIE";
const char kCutMovie[] = "DECOCONIZATION_MOVIE";
const char kFirstTalkMovie[] = "FIRSTSPEAK_MOVIE";
const char kMedallionMovie[] = "IDMEDALION_MOVIE";
const char kIdleMovie[] = "IDLECU_MOVIE";
const char kClickMovie[] = "CLICK_MOVIE";
const char kChairSearchWay[] = "CATCHER_CHAIR_HO";
const char kLockerSearchWay[] = "CATCHER_LOCKER_HO";
const char kFreedCocoon[] = "Idle_ImPl";

const wchar_t kCocoonState[] = L"cocoonState";
const wchar_t kLockerState[] = L"lockerState";
const wchar_t kJumpShown[] = L"MORGANAJUMP_MOVIE_PLAY";
const wchar_t kFirstTalkKey[] = L"TT_CH2_PHARMACY_SECOND_FLOOR_COCOON_SPEEK_1";
const wchar_t kVoices[] = L"Res/Sounds/voices/CH2-PharmacySecondFloor/";

enum Monolog { kJumpFrame = 0, kCutFrame = 1, kFirstTalk = 2, kSecondTalk = 3 };
enum Cocoon { kBound = 0, kCut = 1, kHeard = 2, kMedallionTaken = 3 };
enum Locker { kLocked = 0, kOpen = 1, kSearched = 2 };
enum Task { kTaskChair = 169, kTaskWeb = 170, kTaskMedallion = 171, kTaskSnake = 172, kTaskLocker = 173 };
constexpr int kFirstTalkNote = 20;
constexpr int kJumpNote = 25;
constexpr int kLockReturnsInput = 0;

// Serves both counters, so the upper bound is the cocoon's 3; the locker's code uses no value
// above 2.
int SceneInt(const wchar_t *key) {
    return GetSceneVarIntIn(key, 0, 0, kMedallionTaken);
}
void SetSceneInt(const wchar_t *key, int value) {
    SetSceneVarInt(key, value);
}


} // namespace

Chapter2_PharmacySecondFloor::Chapter2_PharmacySecondFloor(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {
    // Pairs with ReturnInput in the locker click: the input comes back through a timer event that
    // OnTimer passes to plays.
    plays.SetInputReturn(kLockReturnsInput, nullptr);
}

CutSceneMonolog *Chapter2_PharmacySecondFloor::GetMonolog() const {
    return monolog.GetLive();
}

void Chapter2_PharmacySecondFloor::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/apteka_2floor.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);

    // The finished search is turned into lockerState before RefreshLocker reads it, so neither
    // locker catcher is in play on this entry.
    if (GetGameVarInt(L"CH2-PharmacySecondFloor-LockerHO_complete_no_object_name", 0) != 0) {
        SetSceneInt(kLockerState, kSearched);
        CompleteHintTask(this, kTaskLocker);
    }
    const bool chairSearched = GetGameVarInt(L"CH2-PharmacySecondFloor-ChairHO_complete_no_object_name", 0) != 0;
    SetInPlay(this, kChairSearchWay, !chairSearched);
    if (chairSearched) CompleteHintTask(this, kTaskChair);

    if (!Flag(kJumpShown)) {
        HideSceneLayer = true;
        // The jump plays above the scene's own layers, which are hidden while it runs.
        if (BaseGameObj *movie = FindStepObject(this, kJumpMovie)) {
            RemoveFromRender(movie);
            AddToRender(1, movie);
        }
        SetFlag(kJumpShown);
        SetGameVarInt(L"Is_Morgana_Jamp_From_Window", 1);
        StartMonolog(kJumpFrame);
    } else {
        // The flag is set as the jump starts: a player who quit during it still gets its note.
        Journal::AddNote(kJumpNote, true);
    }

    // isHideIdle is raised on an entry after the medallion was taken, not at the taking: the freed
    // cocoon's figure stays visible for the rest of that visit and is gone on the next.
    if (SceneInt(kCocoonState) == kMedallionTaken) SetGameVarBool(L"isHideIdle", true);
    RefreshLocker(0, false);
    RefreshCocoon(0, false);
    // RefreshCocoon puts this catcher in play for any state but kBound, so the override must
    // follow it; OnMonologClosed repeats the pair for the same reason.
    if (SceneInt(kCocoonState) == kMedallionTaken) SetInPlay(this, "CATCHER_CU_COCOON", false);
}

// The two silent scenes start their own movie; for the two talks the caller must call PlayFramed
// afterwards. Either way monolog is set before the movie starts, because a missing movie runs its
// callback at once and that callback ends the scene monolog holds.
void Chapter2_PharmacySecondFloor::StartMonolog(int id) {
    if (id == kJumpFrame || id == kCutFrame) {
        StartSilentCutScene(this, id, monolog);
        // The movie starts with its frame; without it the frame ends at once.
        if (id == kJumpFrame) PlaySfx("CH2-PharmacySecondFloor/MorganaJump");
        PlayFramed(id == kJumpFrame ? kJumpMovie : kCutMovie);
        if (id == kCutFrame) PlaySfx("CH2-PharmacySecondFloor/cut_cocoon");
        return;
    }
    MonologParts parts(2);
    if (id == kFirstTalk) {
        MakeMonologPart(parts[0], L"", 0.8f, -1, false, -1);
        MakeMonologPart(parts[1], kFirstTalkKey, 40, 2.5f, true, -1);
    } else {
        MakeMonologPart(parts[0], L"", 1, -1, false, -1);
        MakeMonologPart(parts[1], L"TT_CH2_PHARMACY_SECOND_FLOOR_COCOON_SPEEK_4", 1000, -1, false, -1);
    }
    auto *talk = new CutSceneMonolog(this, 2, id, parts, this, true, true);
    talk->EnableSkip();
    monolog = talk;
}

void Chapter2_PharmacySecondFloor::PlayFramed(const char *movieId) {
    plays.PlayMovie(movieId, 0, [this] { EndCutScene(monolog); }, false);
}

void Chapter2_PharmacySecondFloor::PlayInCocoon(const char *movieId) {
    // Without an open close-up or the movie itself this does nothing, so callers need not check.
    // These movies are not started through plays, so their end reaches the second half of
    // OnMovieEnd.
    CloseUpLoaderBase *cocoon = OpenCloseUp(this, kCocoonCloseUp);
    if (cocoon && FindStepObject(this, movieId)) cocoon->PlayMovie(movieId, 0);
}

// ---- refresh

void Chapter2_PharmacySecondFloor::RefreshLocker(float fadeSeconds, bool justOpened) {
    if (justOpened) HoMsg::ShowText(L"BB_CH2_PHARMACY_SECOND_FLOOR_LOCKER_CU_OPEN", 0);
    const int state = SceneInt(kLockerState);
    // Value 0 offers the close-up, 1 the search and 2 neither; the patch is gone from 1 on.
    SetInPlay(this, "CATCHER_CU_LOCKER", state == kLocked);
    SetInPlay(this, kLockerSearchWay, state == kOpen);
    if (state != kLocked) HideStepObject(this, "CH2-PharmacySecondFloor_locker-patch_f", fadeSeconds);
}

void Chapter2_PharmacySecondFloor::RefreshCocoon(float fadeSeconds, bool justOpened) {
    if (justOpened) HoMsg::ShowText(L"BB_CH2_PHARMACY_SECOND_FLOOR_COCOON_CU_OPEN", 0);
    const int state = SceneInt(kCocoonState);
    SetInPlay(this, "CATHCER_CLICK_OPEN_COCOON", state == kBound);
    SetInPlay(this, "CATCHER_CU_COCOON", state != kBound);
    const bool idleHidden = state == kBound || (state == kMedallionTaken && GetGameVarBool(L"isHideIdle"));
    ShowOrHideStep(this, kFreedCocoon, !idleHidden, fadeSeconds);
    ShowOrHideStep(this, "CH2-PharmacySecondFloor_coocon-patch_f", state == kBound, fadeSeconds);
    // The two catchers below are set with the close-up open; OnCloseUpOpened calls this method
    // again, so they catch up then.
    if (!OpenCloseUp(this, kCocoonCloseUp)) return;
    SetInPlay(this, "CATCHER_TAKE_MEDALLION", state == kHeard);
    SetInPlay(this, "CATCHER_SIMPLE_CLICK", state == kMedallionTaken);
}

// ---- events

void Chapter2_PharmacySecondFloor::OnTimer(int timerId) {
    plays.OnTimer(timerId);
}

void Chapter2_PharmacySecondFloor::OnCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == "CATHCER_CLICK_OPEN_COCOON") {
        if (held != L"CH2-KNIFE") return AnswerUnusedItem(this, L"BB_CH2_PHARMACY_SECOND_FLOOR_COCOON_CLICK_KNIFE");
        // The knife is hidden for the scene, and the state stays at kBound until the scene closes,
        // where the knife is used up or given back.
        if (auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel())) panel->HideHeldItem(0.25f);
        StartMonolog(kCutFrame);
    } else if (name == "CATHCER_CLICK_WINDOW" && held == L"NOTHING") {
        HoMsg::ShowText(L"BB_CH2_PHARMACY_SECOND_WINDOW", 0);
    }
}

void Chapter2_PharmacySecondFloor::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == "CATHCER_CLICK_LOCKER") {
        if (HeldItem(this) != L"CH2-SNAKE-IMAGE")
            return AnswerUnusedItem(this, L"BB_CH2_PHARMACY_SECOND_FLOOR_LOCKER_CU_PASTE");
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
        CompleteHintTask(this, kTaskSnake);
        PlaySfx("CH2-PharmacySecondFloor/insert_symbol");
        // Input is held for the same 0.5 seconds that the patch takes to fade and the close-up
        // waits before closing.
        SetInputLayer(1);
        plays.ReturnInput(0.5);
        FadeStep(this, "CH2-PharmacySecondFloor-LockerCU_lock-patch_f", 0, 0.5f);
        if (CloseUpLoaderBase *locker = OpenCloseUp(this, kLockerCloseUp)) locker->CloseAfter(0.5f);
        SetSceneInt(kLockerState, kOpen);
        RefreshLocker(0.5f, false);
    } else if (name == "CATCHER_TAKE_MEDALLION") {
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"CH2-RED-GLOB", 0, 0, 0, 0, false);
        CompleteHintTask(this, kTaskMedallion);
        // The state moves before the medallion movie is released: OnMovieEnd restarts that movie
        // at kHeard alone, so it cannot loop over the idle one.
        SetSceneInt(kCocoonState, kMedallionTaken);
        RefreshCocoon(0.5f, false);
        ReleaseMovie(this, kMedallionMovie, 0.5f);
        PlayInCocoon(kIdleMovie);
    } else if (name == "CATCHER_SIMPLE_CLICK") {
        ReleaseMovie(this, kIdleMovie, 0.5f);
        // The second talk's voice starts here, since OnMonologVoice answers to the first talk's
        // phrase alone.
        PlayVoice(std::wstring(kVoices) + L"talk2_journalist.ogg");
        StartMonolog(kSecondTalk);
        PlayFramed(kClickMovie);
    }
}

void Chapter2_PharmacySecondFloor::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kLockerCloseUp) return RefreshLocker(0, true);
    if (closeUpId != kCocoonCloseUp) return;
    RefreshCocoon(0, true);
    // At kCut the first talk runs whenever the close-up opens, until its closing stores kHeard.
    // After that the close-up opens straight into a loop: the medallion movie at 2, the idle one
    // at 3.
    switch (SceneInt(kCocoonState)) {
    case kCut:
        StartMonolog(kFirstTalk);
        PlayFramed(kFirstTalkMovie);
        break;
    case kHeard:
        PlayInCocoon(kMedallionMovie);
        break;
    case kMedallionTaken:
        PlayInCocoon(kIdleMovie);
        break;
    default:
        break;
    }
}

void Chapter2_PharmacySecondFloor::OnMovieEnd(MovieObj *movie) {
    // plays is asked first: a movie it started has its own callback to run and must not be taken
    // for a loop.
    if (plays.OnMovieEnd(movie)) return;
    const std::string id = NarrowString(movie->mName);
    if (id == kMedallionMovie && SceneInt(kCocoonState) == kHeard) {
        PlayInCocoon(kMedallionMovie);
    } else if (id == kIdleMovie && SceneInt(kCocoonState) == kMedallionTaken) {
        PlayInCocoon(kIdleMovie);
    }
}

void Chapter2_PharmacySecondFloor::OnMonologClosed(int id) {
    KeySceneBase::OnMonologClosed(id);
    // The room comes back from under the jump's frame as its variables say, ways included.
    if (id != kJumpFrame) return;
    RefreshLocker(0, false);
    RefreshCocoon(0, false);
    if (SceneInt(kCocoonState) == kMedallionTaken) SetInPlay(this, "CATCHER_CU_COCOON", false);
}

void Chapter2_PharmacySecondFloor::OnMonologVoice(int, int) {
    CutSceneMonolog *talk = monolog.GetLive();
    if (talk && talk->GetCurrentPhraseKey() == kFirstTalkKey) PlayVoice(std::wstring(kVoices) + L"firstSpeakOMG.ogg");
}

void Chapter2_PharmacySecondFloor::OnMonologClosing(int id) {
    switch (id) {
    case kJumpFrame:
        // The layers come back while the movie fades out over 0.5 seconds; the catchers follow in
        // OnMonologClosed.
        HideSceneLayer = false;
        ReleaseMovie(this, kJumpMovie, 0.5f);
        HoMsg::ShowText(L"BB_CH2_PHARMACY_SECOND_FLOOR_AFTER_MORGANA_JUMP", 0);
        Journal::AddNote(kJumpNote, true);
        break;
    case kCutFrame:
        ReleaseMovie(this, kCutMovie, 0.5f);
        SetSceneInt(kCocoonState, kCut);
        RefreshCocoon(0.5f, false);
        CompleteHintTask(this, kTaskWeb);
        // Records this use under the pharmacy's own key; the result decides whether the knife
        // hidden by the click is spent or returned.
        UseUpOrGiveBack(this, RecordKnifeUse(StoryKeys::kKnifeUsedInPharmacy));
        break;
    case kFirstTalk:
        SetSceneInt(kCocoonState, kHeard);
        RefreshCocoon(0, false);
        StopVoice();
        Journal::AddNote(kFirstTalkNote, true);
        // The state and the note are settled even if the close-up is shut. The movies are swapped
        // when it is open, and a later opening starts the medallion loop itself.
        if (OpenCloseUp(this, kCocoonCloseUp)) {
            ReleaseMovie(this, kFirstTalkMovie, 0.5f);
            PlayInCocoon(kMedallionMovie);
        }
        break;
    case kSecondTalk:
        StopVoice();
        ReleaseMovie(this, kClickMovie, 0.5f);
        PlayInCocoon(kIdleMovie);
        break;
    default:
        break;
    }
}

} // namespace Mire
