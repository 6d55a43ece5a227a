/*
 * Runs the museum hall: the store room and laboratory doors, the talks with Jacob, and a butterfly
 * case whose slider drives a lamp and a needle. Progress lives in stored variables, not in the
 * objects: a click or a finished talk writes the new state through a setter, and a Refresh method
 * then reads it back and sets up the hall and, if it is open, the matching close-up. The setter
 * therefore has to come before the refresh. Jacob's talks run on their movies, whose ends close
 * the talk or move it to the next phrase. The slider stores its position, and its per-tick update
 * turns that into light, needle, alarm and the hatching.
 */
#include "content/chapter1/Chapter1_Museum.h"

#include "content/HostedMiniGame.h"
#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "framework/QuibApp.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "gameui/MotionCatcher.h"
#include "gameui/PickUpObject.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "objects/SceneObjectRecord.h"

#include <cmath>

namespace Mire {

namespace {

// Jacob's progress is a game variable while the case's is a scene variable, so the two must be
// read and written through different functions.
const wchar_t kJacobState[] = L"JACOB_STATE";
const wchar_t kButterflyState[] = L"BUTTERFLY_STATE";
const char kLabDoorCloseUp[] = "CH1-Museum-LabdoorCU";
const char kJacobCloseUp[] = "CH1-Museum-JacobCU";
const char kCaseCloseUp[] = "CH1-Museum-ButterflysCU";
const char kLetterCloseUp[] = "CH1-Museum-letterCU";
const char kSlider[] = "CH1-Museum-ButterflysCU_low-pos_f";
const char kNeedle[] = "CH1-Museum-ButterflysCU_arrow_f";
const char kAlarm[] = "Chapter1_Museum/switch_temp_alarm";
const wchar_t kVoices[] = L"Res/Sounds/voices/CH1-Museum/";

// The slider's track: its upper and lower end.
constexpr float kTopX = 279, kTopY = 230, kBottomX = 285, kBottomY = 348;
// The needle rests on the target within this many degrees of it.
constexpr float kTargetWindow = 12;

// Needed where the held item is hidden and shown again, which is done through InventoryPanel here
// and not through the base type. The result is null when the scene has no panel or one of another
// type, so callers test it.
InventoryPanel *PanelOf(KeySceneBase *scene) {
    return dynamic_cast<InventoryPanel *>(scene->GetInventoryPanel());
}

void UseUpHeldItem(KeySceneBase *scene) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->RemoveHeldItem();
}

void PlayJacobVoice(const wchar_t *name) {
    PlayVoice(std::wstring(kVoices) + name + L".ogg");
}

void AddNote(int note) {
    Journal::AddNote(note, true);
}

} // namespace

Chapter1_Museum::Chapter1_Museum(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

CutSceneMonolog *Chapter1_Museum::GetMonolog() const {
    return currentMonolog.GetLive();
}

// ---- Jacob's state --------------------------------------------------------------------------------------

int Chapter1_Museum::GetJacobState() {
    // Moves on from 0 as the talks go: 0 the greeting is due, 1 he waits for the web, 2 for the
    // mechanical spider, 3 he has the paper, 4 he holds out the key, 5 the key is taken. At 6 he
    // is hidden, and at 7 he is there but only answers with a remark.
    return GetGameVarIntIn(kJacobState, 0, 0, 7);
}

// None of these setters looks at the former state, so the caller has to make sure that the step is
// due; a second call would ask for the same note and hint task again.
void Chapter1_Museum::SetJacobState1(Chapter1_Museum *scene) {
    AddNote(8);
    CompleteHintTask(scene, 53);
    SetGameVarInt(kJacobState, 1);
}

void Chapter1_Museum::SetJacobState2(Chapter1_Museum *scene) {
    AddNote(9);
    CompleteHintTask(scene, 55);
    SetGameVarInt(kJacobState, 2);
}

void Chapter1_Museum::SetJacobState3(Chapter1_Museum *scene) {
    CompleteHintTask(scene, 56);
    SetGameVarInt(kJacobState, 3);
}

void Chapter1_Museum::SetJacobState4(Chapter1_Museum *scene) {
    AddNote(10);
    CompleteHintTask(scene, 57);
    SetGameVarInt(kJacobState, 4);
}

void Chapter1_Museum::SetJacobState5(Chapter1_Museum *scene) {
    CompleteHintTask(scene, 58);
    SetGameVarInt(kJacobState, 5);
}

// Unlike the five before it, this step and the next bring neither a note nor a hint task.
void Chapter1_Museum::SetJacobState6() { SetGameVarInt(kJacobState, 6); }

void Chapter1_Museum::SetJacobState7() { SetGameVarInt(kJacobState, 7); }

// ---- the case's state -----------------------------------------------------------------------------------

int Chapter1_Museum::GetButterflyState() {
    // 0 door closed without a bulb, 1 door open, 2 bulb inserted with the door still open, 3 door
    // closed and slider free, 4 hatched behind the closed door, 5 door open and dust within reach,
    // 6 dust taken.
    return GetSceneVarIntIn(kButterflyState, 0, 0, 6);
}

// The one step backwards: closing the door again before the bulb is in undoes state 1, so the task
// that state 1 completed has to be reopened.
void Chapter1_Museum::SetButterflyState0(Chapter1_Museum *scene) {
    SetSceneVarInt(kButterflyState, 0);
    if (HintSystem *hints = HintsOf(scene)) hints->ReopenTask(66);
}

void Chapter1_Museum::SetButterflyState1(Chapter1_Museum *scene) {
    SetSceneVarInt(kButterflyState, 1);
    CompleteHintTask(scene, 66);
}

void Chapter1_Museum::SetButterflyState2(Chapter1_Museum *scene) {
    SetSceneVarInt(kButterflyState, 2);
    CompleteHintTask(scene, 67);
}

void Chapter1_Museum::SetButterflyState3(Chapter1_Museum *scene) {
    SetSceneVarInt(kButterflyState, 3);
    CompleteHintTask(scene, 68);
}

void Chapter1_Museum::SetButterflyState4(Chapter1_Museum *scene) {
    CompleteHintTask(scene, 69);
    SetSceneVarInt(kButterflyState, 4);
}

void Chapter1_Museum::SetButterflyState5(Chapter1_Museum *scene) {
    CompleteHintTask(scene, 70);
    SetSceneVarInt(kButterflyState, 5);
}

void Chapter1_Museum::SetButterflyState6(Chapter1_Museum *scene) {
    CompleteHintTask(scene, 71);
    SetSceneVarInt(kButterflyState, 6);
}

// Called both by the needle's update and when the case closes. The flag makes a second call do
// nothing, and it must be cleared here so that the alarm can start again later.
void Chapter1_Museum::StopAlarm() {
    if (!alarmPlaying) return;
    FadeOutSfx(kAlarm, 5.0f);
    alarmPlaying = false;
}

// ---- Init and the doors ---------------------------------------------------------------------------------

void Chapter1_Museum::Init() {
    // The doors and Jacob have to be created before the four refreshes at the end, because those
    // make the doors clickable and set Jacob's alpha through the handles filled here.
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-Museum_amb.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    currentMonolog.Reset();

    // The doors swing open under the pointer only once they are made clickable.
    if (BaseGameObj *area = FindStepObject(this, "CATCHER_STOREROOM")) {
        storeRoomDoor = new VaoDoors(this, L"RDoor", 27, *area, nullptr);
        storeRoomDoor->SetClickable(false);
    }
    if (BaseGameObj *area = FindStepObject(this, "CATCHER_LABORATORY")) {
        laboratoryDoor = new VaoDoors(this, L"LDoor", 6, *area, nullptr);
        laboratoryDoor->SetClickable(false);
    }

    // The shadow is Jacob's child, so that it fades with him.
    jacob = CreateAnimSpriteNarrow("ANIM_JACOB_IDLE", 430, 416, 177, 494, 10);
    if (AnimSprite *sprite = jacob.Get()) {
        sprite->mLooped = true;
        if (BaseGameObj *shadow = FindStepObject(this, "CH1-Museum_jacobshadow_f")) {
            // The shadow is placed in scene coordinates, but as a child it is positioned relative
            // to Jacob. Without the conversion it would jump away from his feet when attached.
            const Vec2 at = sprite->SceneToLocal(shadow->mX, shadow->mY);
            shadow->AttachToParent(sprite, false, true, true, true, at.x, at.y);
        }
    }

    QuibApp *app = GetApp();
    if (!app || !app->IsWideScreen()) SetInPlay(this, "CATCHER_PIRAMID_INFO", false);

    RefreshStoreRoomDoor();
    RefreshLabDoor(0, false);
    RefreshJacob();
    RefreshButterflies(0, false);
}

// The store room stays shut until its mini-game is done. After that the door is clickable on each
// refresh, but it swings open by itself and opens the hint path only when FirstVisitAfterDone says
// so.
void Chapter1_Museum::RefreshStoreRoomDoor() {
    const HostedMiniGame insects("CH1-Museum-minigame-myzei", "CATCHER_STOREROOM_MG");
    insects.RefreshEntry(this);
    SetInPlay(this, "CATCHER_STOREROOM", insects.IsDone());
    if (!insects.IsDone()) return;
    VaoDoors *door = storeRoomDoor.Get();
    if (door) door->SetClickable(true);
    if (!insects.FirstVisitAfterDone(this, L"IS_MG_LOGIC_FIRST_RUN")) return;
    if (door) door->OpenAfter(0.5f);
    if (HintSystem *hints = HintsOf(this)) hints->OpenPath(L"CH1-Museum", L"CH1-MuseumStoreRoom");
}

void Chapter1_Museum::RefreshLabDoor(float seconds, bool remark) {
    if (remark) HoMsg::ShowText(L"BB_C1_MUSEUM_LAB_DOOR_CU_OPEN", 0);
    const bool placed = Flag(L"IS_KEY_PLACED"), turned = Flag(L"IS_KEY_TURNED");
    // Read before the block below clears it. Read afterwards it would be false every time, and the
    // door would not swing open by itself on the first refresh after the key was turned.
    const bool first = Flag(L"IS_LEFT_DOOR_OPEN_FIRST", true);
    if (turned) {
        SetSceneVarBool(L"IS_LEFT_DOOR_OPEN_FIRST", false);
        if (VaoDoors *door = laboratoryDoor.Get()) {
            door->SetClickable(true);
            if (first) door->OpenAfter(0.3f);
        }
        // Once the key is turned the close-up's catcher gives way to the one that leads into the
        // laboratory; the two are not in play together.
        SetInPlay(this, "CATCHER_LAB_DOOR_CU", false);
        SetInPlay(this, "CATCHER_LABORATORY", true);
    } else {
        SetInPlay(this, "CATCHER_LAB_DOOR_CU", true);
        SetInPlay(this, "CATCHER_LABORATORY", false);
    }
    if (GetOpenCloseUpId() != kLabDoorCloseUp) return;
    // Both key pictures are cleared first and only the inserted one is brought back. The turned
    // key is not restored here, so ClickKeyhole has to show it after calling this method.
    FadeStep(this, "CH1-Museum-LabdoorCU_key_f", 0, seconds);
    FadeStep(this, "CH1-Museum-LabdoorCU_key2_f", 0, seconds);
    if (placed) FadeStep(this, "CH1-Museum-LabdoorCU_key_f", 255, seconds);
}

void Chapter1_Museum::SetKeyPlaced() {
    SetSceneVarBool(L"IS_KEY_PLACED", true);
    CompleteHintTask(this, 59);
}

void Chapter1_Museum::SetKeyTurned() {
    SetSceneVarBool(L"IS_KEY_TURNED", true);
    if (HintSystem *hints = HintsOf(this)) hints->OpenPath(L"CH1-Museum", L"CH1-Museum-Laboratory");
    CompleteHintTask(this, 60);
}

// Takes two clicks: the first needs LABKEY in hand and puts it in, the second turns it whatever is
// held. The placed flag is stored, so a player who leaves in between comes back to a key that is
// already in the lock.
void Chapter1_Museum::ClickKeyhole() {
    if (!Flag(L"IS_KEY_PLACED")) {
        if (HeldItem(this) != L"LABKEY") {
            AnswerWrongItem(this, L"BB_C1_MUSEUM_LAB_DOOR_CU_KEY_HOLE_CLICK");
            return;
        }
        PlaySfx("misc/insert_key");
        SetKeyPlaced();
        UseUpHeldItem(this);
        RefreshLabDoor(0.3f, false);
        // The input layer goes back to 0 after 0.3, the same time the key takes to fade in.
        SetInputLayer(1);
        SetInputLayerDelayed(0, 0.3);
        return;
    }
    PlaySfx("misc/key_move");
    SetKeyTurned();
    RefreshLabDoor(0.2f, false);
    // These two fades must follow RefreshLabDoor, which has just sent the inserted key to 255 and
    // the turned one to 0; in the other order it would undo the turn.
    FadeStep(this, "CH1-Museum-LabdoorCU_key_f", 0, 0.2f);
    FadeStep(this, "CH1-Museum-LabdoorCU_key2_f", 255, 0.2f);
    // The close-up is told to close at 0.6, after the 0.2 fade has shown the turned key, and the
    // input layer returns at 0.7, just after that.
    if (CloseUpLoaderBase *open = OpenCloseUp(this, kLabDoorCloseUp)) open->CloseAfter(0.6f);
    SetInputLayer(1);
    SetInputLayerDelayed(0, 0.7);
}

// ---- Jacob ----------------------------------------------------------------------------------------------

void Chapter1_Museum::RefreshJacob() {
    // The first part sets up the hall and runs in any case; the rest needs Jacob's close-up. In
    // state 0 merely opening that close-up starts the greeting, without a click.
    const int state = GetJacobState();
    SetInPlay(this, "CATCHER_JACOB_CANTHELP", state == 7);
    SetInPlay(this, "CATCHER_JACOB_CU", state <= 5);
    if (AnimSprite *sprite = jacob.Get()) sprite->SetAlpha(state == 6 ? 0 : 255);

    CloseUpLoaderBase *closeUp = OpenCloseUp(this, kJacobCloseUp);
    if (!closeUp) return;
    // The misspelt id is the one OnCloseUpCatcherClick compares with too, so it has to be changed
    // in both places or not at all.
    if (MotionCatcher *catcher = FindStepCatcher(this, "CATHCER_JACOB"))
        catcher->mCursorKind = state == 3 || state == 4 ? 4 : 3;
    switch (state) {
    case 0:
        SetInputLayer(0);
        // The talk is under way before its movie starts: a movie that is missing ends it at once.
        StartMonolog(0);
        PlayTalkMovie("JACOB_GREETINGS_MOVIE", true);
        PlayJacobVoice(L"1_Jacob_FirstConversation");
        break;
    case 1:
    case 2:
        closeUp->PlayMovie("JACOB_WEBIDLE_MOVIE", 0);
        break;
    case 3:
        closeUp->PlayMovie("JACOB_PAPERIDLE", 0);
        break;
    case 4:
        closeUp->PlayMovie("JACOB_KEYIDLE", 0);
        break;
    case 5:
        closeUp->PlayMovie("JACOB_1ST_IDLE_MOVIE", 0);
        break;
    default:
        break;
    }
}

// An empty hand reads as the item "NOTHING". State 0 has no branch, so a click during the greeting
// does nothing, and in states 3 and 4 a click with an item in hand is ignored without a remark.
void Chapter1_Museum::ClickJacob() {
    const int state = GetJacobState();
    const std::wstring held = HeldItem(this);
    const bool empty = held == L"NOTHING";
    if (state == 1) {
        if (held == L"WEB") {
            // The web is only hidden during the talk. OnMonologClosing shows it again and removes
            // it in the same step that sets state 2, so the item and the state change together.
            if (InventoryPanel *panel = PanelOf(this)) panel->HideHeldItem(0.25f);
            StartMonolog(1);
            PlayTalkMovie("JACOB_WEB_MOVIE", true);
            PlayJacobVoice(L"Jacob_Web");
            ReleaseMovie("JACOB_WEBIDLE_MOVIE", 0.2f, false);
        } else {
            AnswerWrongItem(this, L"BB_C1_MUSEUM_JACOB_GIVEWEB");
        }
    } else if (state == 2) {
        if (held == L"MECHSPIDER") {
            // Here the state moves on before the talk, together with the loss of the spider, and
            // closing talk 3 does not set it again. No movie is started either: OnMonologVoice
            // starts one for each of the three phrases.
            SetJacobState3(this);
            UseUpHeldItem(this);
            StartMonolog(3);
        } else if (empty) {
            StartMonolog(2);
            PlayTalkMovie("JACOB_CATCHONE", true);
            PlayJacobVoice(L"5_Jacob_CatchOne");
        } else {
            SayWrongItemRemark();
        }
    } else if (state == 3 && empty) {
        ReleaseMovie("JACOB_PAPERIDLE", 0.3f, false);
        StartMonolog(4);
        PlayTalkMovie("JACOB_KEY", true);
        PlaySfx("Chapter1_Museum/paper_professor");
        PlayJacobVoice(L"8_Jacob_Key");
    } else if (state == 4 && empty) {
        // The cursor is set by hand because RefreshJacob, which normally picks it, runs only after
        // the key movie; calling it now would start the idle movie of state 5 over it.
        if (MotionCatcher *catcher = FindStepCatcher(this, "CATHCER_JACOB")) catcher->mCursorKind = 3;
        SetJacobState5(this);
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"LABKEY", 0, 0, 0, 0, false);
        ReleaseMovie("JACOB_KEYIDLE", 0.3f, false);
        plays.PlayMovie(
            "JACOB_KEYTAKEN", 0.3f,
            [this] {
                RefreshJacob();
                ReleaseMovie("JACOB_KEYTAKEN", 0.5f, true);
            },
            false);
    } else if (state == 5) {
        static const wchar_t *const labItems[] = {L"BOTTLE", L"DUST", L"FEATHER", L"LEJDENJAR", L"MOSS", L"ANTACID"};
        bool forLab = false;
        // The held item is compared with the whole list, and one match is enough. Anything else
        // except an empty hand gets the wrong-item remark.
        for (const wchar_t *item : labItems)
            forLab = forLab || held == item;
        if (empty) {
            StartMonolog(6);
            PlayTalkMovie("JACOB_LIST", true);
            PlayJacobVoice(L"11_Jacob_ListRepeat");
        } else if (forLab) {
            // The ingredient stays in hand: it is for the laboratory.
            if (InventoryPanelBase *panel = GetInventoryPanel()) panel->MarkClickHandled();
            StartMonolog(5);
            PlayTalkMovie("JACOB_LAB", true);
            PlayJacobVoice(L"11_Jacob_ForLab");
        } else {
            SayWrongItemRemark();
        }
    }
}

// The number is both the index into the table and the id that comes back in OnMonologVoice and
// OnMonologClosing, so a new talk needs a row here and a case there. A number outside 0 to 6 makes
// at() throw.
void Chapter1_Museum::StartMonolog(int number) {
    struct Phrase {
        const wchar_t *key;
        float last;
    };
    // The row decides, not the number in the key: talk 5, the laboratory answer, uses THIRD_5,
    // while talk 6, the repeated list, uses THIRD_4. Row 3 has three parts, which match phrases 0,
    // 1 and 2 in OnMonologVoice.
    static const std::vector<std::vector<Phrase>> talks = {
        {{L"TT_C1_MUSEUM_JACOB_CUTSCENE_FIRST_1", -1.0f}},
        {{L"TT_C1_MUSEUM_JACOB_CUTSCENE_SECOND_1", 5.0f}},
        {{L"TT_C1_MUSEUM_JACOB_CUTSCENE_SECOND_2", -1.0f}},
        {{L"TT_C1_MUSEUM_JACOB_CUTSCENE_THIRD_1", 1.0f}, {L"", -1.0f}, {L"TT_C1_MUSEUM_JACOB_CUTSCENE_THIRD_2", -1.0f}},
        {{L"TT_C1_MUSEUM_JACOB_CUTSCENE_THIRD_3", 4.0f}},
        {{L"TT_C1_MUSEUM_JACOB_CUTSCENE_THIRD_5", -1.0f}},
        {{L"TT_C1_MUSEUM_JACOB_CUTSCENE_THIRD_4", -1.0f}},
    };
    MonologParts parts;
    for (const Phrase &phrase : talks.at(number)) {
        parts.emplace_back();
        MakeMonologPart(parts.back(), phrase.key, 10000.0f, 2.5f, true, phrase.last);
    }
    auto *monolog = new CutSceneMonolog(this, 2, number, parts, this, false, true);
    if (number != 3) monolog->ForceSkipText();
    currentMonolog = monolog;
}

// The movie sets the length of the talk. With wholeTalk its end closes the monolog; without it
// only the current phrase is skipped, which is how talk 3 gets from one movie to the next. The
// callback reads currentMonolog when the movie ends, not when it starts.
void Chapter1_Museum::PlayTalkMovie(const char *id, bool wholeTalk) {
    plays.PlayMovie(
        id, 0,
        [this, wholeTalk] {
            if (wholeTalk)
                EndCutScene(currentMonolog);
            else
                SkipCutScenePhrase(currentMonolog);
        },
        false);
}

// A movie that is not in the scene is passed over, so callers may release one that was never
// started. With fade the picture goes to alpha 0 over the same time that is given for closing.
void Chapter1_Museum::ReleaseMovie(const char *id, float seconds, bool fade) {
    auto *movie = dynamic_cast<MovieObj *>(FindStepObject(this, id));
    if (!movie) return;
    if (fade) movie->FadeTo(0, seconds, 0);
    movie->CloseMovie(seconds);
}

// Only talk 3 is driven by its phrases: Jacob and the spider, the spider running away, then the
// paper. Each step releases the movie before it, and the end of each movie skips to the next
// phrase.
void Chapter1_Museum::OnMonologVoice(int id, int phrase) {
    if (id != 3) return;
    if (phrase == 0) {
        ReleaseMovie("JACOB_WEBIDLE_MOVIE", 0.3f, false);
        PlayTalkMovie("JACOB_SPIDER", false);
        PlayJacobVoice(L"6_Jacob_Spider");
    } else if (phrase == 1) {
        ReleaseMovie("JACOB_SPIDER", 0.3f, false);
        PlaySfx("Chapter1_Museum/spider_runaway");
        plays.PlayMovie("SPIDER_RUNAWAY_MOVIE", 0.25f, [this] { SkipCutScenePhrase(currentMonolog); }, false);
    } else if (phrase == 2) {
        ReleaseMovie("SPIDER_RUNAWAY_MOVIE", 0.4f, true);
        PlayTalkMovie("JACOB_PAPER", false);
        PlayJacobVoice(L"6_Jacob_Paper");
    }
}

// The state has to be set before RefreshJacob at the end, which picks the idle movie from it. If
// talk 0 left the state at 0, the refresh would start the greeting all over again.
void Chapter1_Museum::OnMonologClosing(int id) {
    StopVoice();
    switch (id) {
    case 0:
        ReleaseMovie("JACOB_GREETINGS_MOVIE", 0.2f, true);
        SetJacobState1(this);
        break;
    case 1:
        if (InventoryPanel *panel = PanelOf(this)) {
            panel->ShowHeldItem(0.25f);
            panel->RemoveHeldItem();
        }
        SetJacobState2(this);
        ReleaseMovie("JACOB_WEB_MOVIE", 0.3f, true);
        break;
    case 2:
        ReleaseMovie("JACOB_CATCHONE", 0.3f, true);
        break;
    case 3:
        ReleaseMovie("JACOB_PAPER", 0.3f, true);
        break;
    case 4:
        SetJacobState4(this);
        ReleaseMovie("JACOB_KEY", 0.3f, true);
        break;
    case 5:
        ReleaseMovie("JACOB_LAB", 0.3f, true);
        break;
    case 6:
        ReleaseMovie("JACOB_LIST", 0.3f, true);
        break;
    default:
        return;
    }
    RefreshJacob();
}

// ---- the hall's events ----------------------------------------------------------------------------------

void Chapter1_Museum::OnCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_STAND_INFO")
        HoMsg::ShowText(L"BB_C1_MUSEUM_STAND_INFO", 0);
    else if (name == "CATCHER_PIRAMID_INFO")
        HoMsg::ShowText(L"BB_C1_MUSEUM_PIRAMID_INFO", 0);
    else if (name == "CATCHER_JACOB_CANTHELP")
        HoMsg::ShowText(L"BB_C1_MUSEUM_JACOB_CANTHELP_MSG", 0);
}

// Names not known here are passed on to the case, and that includes the letter's own catcher,
// which ClickCaseCatcher answers by closing the topmost close-up.
void Chapter1_Museum::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == "CATCHER_LAB_CU_KEYHOLE")
        ClickKeyhole();
    else if (name == "CATHCER_JACOB")
        ClickJacob();
    else
        ClickCaseCatcher(name);
}

void Chapter1_Museum::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kLabDoorCloseUp) {
        RefreshLabDoor(0, true);
    } else if (closeUpId == kJacobCloseUp) {
        RefreshJacob();
    } else if (closeUpId == kCaseCloseUp) {
        RefreshButterflies(0, true);
    } else if (closeUpId == kLetterCloseUp) {
        AddNote(11);
        HoMsg::ShowText(L"BB_C1_MUSEUM_BUTTERFLIES_LETTER_CU_OPEN", 0);
        SetSceneVarBool(L"IS_LETTER_READED", true);
    }
}

// The alarm loop is the slider's, and the slider goes with its close-up: a case closed with the needle
// high would otherwise leave the alarm sounding for good.
void Chapter1_Museum::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kCaseCloseUp) StopAlarm();
}

void Chapter1_Museum::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"TAPE") {
        CompleteHintTask(this, 54);
    } else if (itemId == L"DUST") {
        // State 6 must be set before the refresh, which then takes the case's catcher out of play,
        // so the emptied case cannot be opened again from the hall.
        SetButterflyState6(this);
        if (CloseUpLoaderBase *open = OpenCloseUp(this, kCaseCloseUp)) open->Close();
        RefreshButterflies(0, false);
    }
}

void Chapter1_Museum::OnMovieEnd(MovieObj *movie) {
    // The callbacks given to plays.PlayMovie depend on this call; without it the talks would not
    // move on when their movies end.
    plays.OnMovieEnd(movie);
}

// ---- the butterfly case ---------------------------------------------------------------------------------

BaseGameObj *Chapter1_Museum::CreateCloseUpObject(const std::string &objectId, const SceneObjectRecord &record) {
    // Only the slider gets a class of its own. Its picture and size come from the record, but its
    // position does not: that comes from the stored variables or the lower end of the track.
    if (objectId != kSlider) return nullptr;
    return new ButterflySlider(this, record.image, kBottomX, kBottomY, record.size.x, record.size.y, kTopX, kTopY);
}

void Chapter1_Museum::RefreshButterflies(float seconds, bool justOpened) {
    CloseUpLoaderBase *closeUp = OpenCloseUp(this, kCaseCloseUp);
    if (justOpened && closeUp) {
        HoMsg::ShowText(L"BB_C1_MUSEUM_BUTTERFLIES_CU_OPEN", 0);
        // The six points cut the corner at -1, -1 off the letter's box, so clicks there are not
        // taken by the letter.
        if (BaseGameObj *letter = FindStepObject(this, "CATCHER_LETTER_CU"))
            letter->SetHitPolygon(
                "-1.000, 0.015, -0.283, -0.437, 0.040, -1.000, 1.000, -1.000, 1.000, 1.000, -1.000, 1.000");
        if (BaseGameObj *needle = FindStepObject(this, kNeedle)) {
            // The pivot has to be set before the rotation. The needle is put straight at the angle
            // of the stored slider position, so reopening the case does not make it sweep up from
            // rest.
            needle->mPivotU = 0.3f;
            needle->mPivotV = 0.0f;
            needle->mRotateAboutCentre = false;
            needle->SetRotation(ButterflySlider::GetArrowAngle());
        }
    }
    const int state = GetButterflyState();
    if (state == 6) SetInPlay(this, "CATCHER_BUTTERFLIES_CU", false);

    // The level runs from 0 to 1 and becomes an alpha: a slider halfway, at y 289, gives 0.5 and
    // so 127. Without a bulb the light is faded to 0 whatever the level.
    const int level = static_cast<int>(ButterflySlider::GetLightLevel() * 255);
    const bool open = state == 1 || state == 2 || state >= 5;
    const bool bulb = state >= 2;
    // Only the hall's objects while no close-up shows the case: the two share no ids.
    FadeStep(this, "CH1-Museum_door-open_f", open ? 255 : 0, seconds);
    FadeStep(this, "CH1-Museum_door-close_f", open ? 0 : 255, seconds);
    FadeStep(this, "CH1-Museum_bulb_f", bulb ? 255 : 0, seconds);
    FadeStep(this, "CH1-Museum_light_lm", bulb ? level : 0, seconds);

    if (!closeUp) return;
    if (auto *slider = dynamic_cast<ButterflySlider *>(FindStepObject(this, kSlider))) {
        // The slider moves only in state 3, with the bulb in and the door closed; in every other
        // state a drag still going on is cut off as well.
        if (state == 3)
            slider->EnableDrag();
        else
            slider->Disable();
    }
    // One row for each state from 0 to 6, telling which catchers take clicks. The door catchers
    // are named after where the door is, not what a click does: CATCHER_DOORCLOSE is in play while
    // it is closed and opens it. The letter can be reached only in states 0 and 3.
    struct Row {
        bool cocoon, poddon, doorOpen, doorClose, lamp, letter, glow;
    };
    static const Row rows[] = {
        {true, false, false, true, true, true, true},      {true, true, true, false, true, false, true},
        {true, true, true, false, false, false, false},    {true, false, false, true, false, true, false},
        {false, false, false, true, false, false, false},  {false, false, false, false, false, false, false},
        {false, false, false, false, false, false, false},
    };
    const Row &row = rows[state >= 0 && state <= 6 ? state : 0];
    SetInPlay(this, "CATCHER_COCOON", row.cocoon);
    SetInPlay(this, "CATCHER_PODDON", row.poddon);
    SetInPlay(this, "CATCHER_DOOROPEN", row.doorOpen);
    SetInPlay(this, "CATCHER_DOORCLOSE", row.doorClose);
    SetInPlay(this, "CATCHER_LAMP", row.lamp);
    SetInPlay(this, "CATCHER_LETTER_CU", row.letter);
    if (BaseGameObj *glow = FindStepObject(this, "LampLightingOnly_particle")) glow->SetVisible(row.glow);

    const bool hatched = state >= 4;
    FadeStep(this, "CH1-Museum-ButterflysCU_door-open_a", open ? 255 : 0, seconds);
    FadeStep(this, "CH1-Museum-ButterflysCU_door-close_a", open ? 0 : 255, seconds);
    FadeStep(this, "CH1-Museum-ButterflysCU_cocoon_f", hatched ? 0 : 255, seconds);
    FadeStep(this, "CH1-Museum-ButterflysCU_cocoon-fin_f", hatched ? 255 : 0, seconds);
    FadeStep(this, "CH1-Museum-ButterflysCU_bulb_f", bulb ? 255 : 0, seconds);
    FadeStep(this, "CH1-Museum-ButterflysCU_light_lm", bulb ? level : 0, seconds);
    // The dust can be seen as soon as the butterfly has hatched, in state 4, but takes the mouse
    // and glints only in state 5, once the door is open.
    FadeStep(this, "inv_DUST_o", state == 4 || state == 5 ? 255 : 0, seconds);
    SetMouseInput(this, "inv_DUST_o", state == 5);
    if (auto *dust = dynamic_cast<PickUpObject *>(FindStepObject(this, "inv_DUST_o"))) {
        if (state == 5)
            dust->AddGlint();
        else
            dust->RemoveGlint();
    }
}

void Chapter1_Museum::ClickCaseCatcher(const std::string &name) {
    const int state = GetButterflyState();
    if (name == "CATCHER_DOORCLOSE") {
        PlaySfx("Chapter1_Museum/close_glass_wood");
        if (state == 0) {
            // In state 3 the same click only gives the lever remark, so the door stays shut until
            // the hatching; state 4 then lets it open.
            SetButterflyState1(this);
            RefreshButterflies(0.2f, false);
        } else if (state == 3) {
            HoMsg::ShowText(L"BB_C1_MUSEUM_BUTTERFLIES_LEVER_MSG", 0);
        } else if (state == 4) {
            SetButterflyState5(this);
            RefreshButterflies(0.2f, false);
        }
    } else if (name == "CATCHER_DOOROPEN") {
        PlaySfx("Chapter1_Museum/open_glass_wood");
        if (state == 1) {
            SetButterflyState0(this);
            RefreshButterflies(0.2f, false);
        } else if (state == 2) {
            SetButterflyState3(this);
            RefreshButterflies(0.3f, false);
        }
    } else if (name == "CATCHER_COCOON") {
        HoMsg::ShowText(L"BB_C1_MUSEUM_BUTTERFLIES_CU_COCOON_CLICK", 0);
    } else if (name == "CATCHER_PODDON") {
        HoMsg::ShowText(L"BB_C1_MUSEUM_BUTTERFLIES_PODDON_MSG", 0);
    } else if (name == "CATCHER_LAMP") {
        // With the door closed the bulb cannot be put in even when it is in hand. The lamp's
        // catcher leaves play at state 2, so the bulb is inserted from state 1.
        if (state == 0) {
            HoMsg::ShowWrongItemRemark(L"BB_C1_MUSEUM_BUTTERFLIES_CU_NO_LAMP_CLICKCLOSED", 0);
        } else if (HeldItem(this) == L"BULB") {
            PlaySfx("Chapter1_Museum/insert_bulb");
            UseUpHeldItem(this);
            SetButterflyState2(this);
            RefreshButterflies(0.3f, false);
        } else {
            AnswerWrongItem(this, L"BB_C1_MUSEUM_BUTTERFLIES_CU_NO_LAMP_CLICK");
        }
    } else if (name == "CATCHER_CLICK_AT_LETTER") {
        if (!mOpenCloseUps.empty()) mOpenCloseUps.back()->Close();
    }
}

// The needle has come to rest on the target with the case ready: the butterfly hatches with the input held.
void Chapter1_Museum::Hatch() {
    // State 4 is stored before the movie starts. The next tick of the slider then fails its test
    // for state 3, so the hatching cannot start twice; the pictures change only when the movie has
    // ended.
    SetButterflyState4(this);
    PlaySfx("Chapter1_Museum/butterfly");
    PlaySfx("Chapter1_Museum/butterfly_rolik");
    plays.PlayMovie("BUTTERFLY_MOV", 0.25f, [this] {
        ReleaseMovie("BUTTERFLY_MOV", 0.2f, true);
        SetInputLayerDelayed(0, 0.2);
        RefreshButterflies(0.2f, false);
    });
}

// ---- the slider -----------------------------------------------------------------------------------------

Chapter1_Museum::ButterflySlider::ButterflySlider(Chapter1_Museum *museumScene, const std::string &pictureId,
                                                  float bottomXValue, float bottomYValue, float width,
                                                  float height, float topXValue, float topYValue)
    : AnimSprite(museumScene), museum(museumScene), topX(topXValue), topY(topYValue), bottomX(bottomXValue),
      bottomY(bottomYValue) {
    SetLayer(5);
    mDepth = 12;
    SetStaticImageNarrow(pictureId);
    SetSize(width, height);
    // Starts where the slider was last left, or at the lower end of the track if nothing is stored
    // yet.
    SetPos(GetSceneVarFloat(L"SLIDER_X", kBottomX), GetSceneVarFloat(L"SLIDER_Y", kBottomY));
    SetMouseListener(this);
    SetMouseBlocking(true);
    // The cover is an object of its own with the mouse off. It is switched on only while the
    // slider is being dragged.
    auto *cover = new ReCover(museumScene, this);
    cover->SetMouseEnabled(false);
    reCover = cover;
}

void Chapter1_Museum::ButterflySlider::Destroy() {
    // The cover was added to the scene separately and does not go with the slider by itself. Left
    // behind, it would keep a pointer to a slider that is gone.
    if (ReCover *cover = reCover.GetLive()) cover->Destroy();
    AnimSprite::Destroy();
}

// Works from the stored position and needs no slider object, so the hall can light its lamp while
// the case is closed. The lower end, y 348, gives 0 and the upper end, y 230, gives 1.
float Chapter1_Museum::ButterflySlider::GetLightLevel() {
    const float y = GetSceneVarFloat(L"SLIDER_Y", kBottomY);
    return 1.0f - (y - kTopY) / (kBottomY - kTopY);
}

// Runs from -45 degrees at the lower end to 205 at the upper; halfway, a level of 0.5 gives 80.
float Chapter1_Museum::ButterflySlider::GetArrowAngle() {
    return GetLightLevel() * 250.0f - 45.0f;
}

void Chapter1_Museum::ButterflySlider::SetPosAndSave(float x, float y) {
    SetPos(x, y);
    SetSceneVarFloat(L"SLIDER_X", x);
    SetSceneVarFloat(L"SLIDER_Y", y);
}

void Chapter1_Museum::ButterflySlider::Disable() {
    SetMouseEnabled(false);
    // The cover has to go off too, or a drag begun before this call would go on moving the slider.
    if (ReCover *cover = reCover.GetLive()) cover->SetMouseEnabled(false);
    museum->SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
}

void Chapter1_Museum::ButterflySlider::EnableDrag() {
    SetMouseEnabled(true);
}

void Chapter1_Museum::ButterflySlider::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    // From here the cover receives the drag and the release, so the pointer may leave the small
    // slider without dropping it.
    if (ReCover *cover = reCover.GetLive()) cover->SetMouseEnabled(true);
}

void Chapter1_Museum::ButterflySlider::OnMouseEnter(BaseGameObj *) {
    museum->SetCursor(L"ANIM_CURSOR_WORK", 28, 29);
}

void Chapter1_Museum::ButterflySlider::OnMouseLeave(BaseGameObj *) {
    museum->SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
}

void Chapter1_Museum::ButterflySlider::UpdateTweens(float ticks) {
    BaseGameObj::UpdateTweens(ticks);
    if (museum->GetOpenCloseUpId() != kCaseCloseUp) return;
    const float level = GetLightLevel();
    const int alpha = static_cast<int>(level * 255);
    if (BaseGameObj *light = FindQuietly(museum, "CH1-Museum_light_lm"))
        light->SetColor(light->mRed, light->mGreen, light->mBlue, alpha);
    if (BaseGameObj *light = FindQuietly(museum, "CH1-Museum-ButterflysCU_light_lm")) light->SetAlpha(alpha);

    BaseGameObj *needle = FindQuietly(museum, kNeedle);
    if (!needle) return;
    const float angle = GetArrowAngle();
    // The turn is started only when the target has moved by more than 0.1 degrees; otherwise it
    // would be restarted on every tick. The time grows with the distance, 0.05 for each degree:
    // from -45 to 205 that is 12.5.
    if (std::fabs(museum->lastArrowTarget - angle) > 0.1f) {
        museum->lastArrowTarget = angle;
        needle->RotateTo(angle, std::fabs(needle->mRotation - angle) * 0.05f, 0);
    } else if (std::fabs(needle->mRotation - angle) < 0.1f && angle >= GetTargetAngle() - kTargetWindow &&
               angle <= GetTargetAngle() + kTargetWindow && GetButterflyState() == 3) {
        museum->Hatch();
    }
    // Goes by where the needle is, not where it is heading, so the alarm lags behind the slider.
    // With 205 as the highest angle, only about the top 2.4 units of the track can set it off.
    if (needle->mRotation > 200 && !museum->alarmPlaying) {
        LoopSfx(kAlarm, 5.0f);
        museum->alarmPlaying = true;
    } else if (needle->mRotation <= 200 && museum->alarmPlaying) {
        museum->StopAlarm();
    }
}

// Centred on 640, 384 and 3000 wide and high, it reaches far beyond the track on every side, so a
// drag is still followed when the pointer strays.
Chapter1_Museum::ButterflySlider::ReCover::ReCover(Chapter1_Museum *scene, ButterflySlider *owner)
    : BaseGameObj(scene), slider(owner) {
    scene->AddToRender(0, this);
    SetPos(640, 384);
    SetSize(3000, 3000);
    SetLayer(0);
    SetMouseListener(this);
    SetMouseBlocking(true);
}

void Chapter1_Museum::ButterflySlider::ReCover::OnMouseEnter(BaseGameObj *) {
    slider->museum->SetCursor(L"ANIM_CURSOR_WORK", 28, 29);
}

// Only the pointer's y counts; x follows the leaning track. At y 289 t is 0.5 and x becomes 282,
// while a y beyond either end snaps to that end, which keeps the light level between 0 and 1.
void Chapter1_Museum::ButterflySlider::ReCover::OnMouseDrag(BaseGameObj *, float, float y) {
    if (y <= kTopY) {
        slider->SetPosAndSave(slider->topX, slider->topY);
    } else if (y >= kBottomY) {
        slider->SetPosAndSave(slider->bottomX, slider->bottomY);
    } else {
        const float t = (y - kTopY) / (kBottomY - kTopY);
        slider->SetPosAndSave(slider->topX * (1 - t) + slider->bottomX * t, y);
    }
}

void Chapter1_Museum::ButterflySlider::ReCover::OnMouseUp(BaseGameObj *, float, float, int, int) {
    slider->museum->SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
    SetMouseEnabled(false);
    // The fallback of 768 lies below the track, so a release with nothing stored gets the ordinary
    // sound. The alarm sound needs a y under 265, well before the needle's own alarm limit.
    const float y = GetSceneVarFloat(L"SLIDER_Y", 768.0f);
    PlaySfx(y < kTopY + 35 ? "Chapter1_Museum/swither_alarm" : "Chapter1_Museum/swither");
}

} // namespace Mire
