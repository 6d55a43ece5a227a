/*
 * Draws the room from stored flags and plays two cut scenes in it, the conversation and the
 * ending, through one monologue handle. Opening the close-up creates the conversation; closing
 * that monologue shuts the close-up, and the close-up's end sets the flag that swaps the catchers.
 * Init() reads the device game's result, and a win leads to PrepareEnding(). Both monologues
 * report through the same OnMonolog callbacks, which tell them apart by id. Movie ends are passed
 * on to the scripted plays, whose callback closes the ending monologue.
 */
#include "content/chapter2_3/Chapter3_MorganaDevice.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "frontend/GamePauseMenu.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireRandom.h"
#include "scenes/CloseUpLoaderBase.h"

namespace Mire {

namespace {

const char kMorganaCloseUp[] = "CH3-MorganaDevice-MorganaCU";
// These names are matched exactly against what the scene reports, so the odd spellings have to
// stay as long as the scene's ids have them.
const char kCloseUpCatcher[] = "CATCHER_CLOSEUP_MORGANA";
const char kMorganaCatcher[] = "CATHCER_CLICK_MORGANA_CLICK";
const char kFinalMovie[] = "FINEL_MOVIE";
const char kConversationMovie[] = "CONVERSATION_MOVIE";
const char kFinalSound[] = "CH3-MorganaDevice/MorganaFinal_Video";
const wchar_t kConversationLine[] = L"TT_CH3_MORGANA_DEVICE_MORGANA_MONOLOG";
const wchar_t kConversationVoice[] = L"Res/Sounds/voices/CH3-MorganaDevice/speak_with_morgana.ogg";

// Handed to CutSceneMonolog on creation and given back as the id in the OnMonolog callbacks.
enum Monolog { kConversation = 0, kEnding = 1 };
constexpr int kGameSolved = 1;
constexpr int kTakeHandle = 290, kSpeakWithMorgana = 291;
constexpr int kConversationNote = 46;

float Random01() {
    return float(NextRandom()) / 2147483647.0f;
}

} // namespace

// ---- spiders

Chapter3_MorganaDevice::Spider::Spider(const std::string &id, QuibScene *scene,
                                       const SceneObjectRecord &record)
    : AnimSprite(scene) {
    SetName(id);
    Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    const int last = GetNumberFromNameEnd(id, 1), beforeLast = GetNumberFromNameEnd(id, 2);
    // The second number from the end decides this: 1 or 2 there gives a spider that stays with its
    // idle run.
    mayAttack = beforeLast != 1 && beforeLast != 2;
    // A final 2 mirrors the sprite, whatever the attack rule above has decided.
    if (last == 2) SetMirror(true, false);
    SetAnimationNarrow(idleId, false);
    // Every run ends, so that the next one is drawn.
    mLooped = false;
}

void Chapter3_MorganaDevice::Spider::OnAnimationEnd() {
    // A draw above 0.8 attacks: 0.85 does, 0.8 exactly does not, so about one run in five if the
    // draws are even. A spider that may not attack makes no draw here.
    const bool attack = mayAttack && Random01() > 0.8f;
    SetAnimationNarrow(attack ? attackId : idleId, true);
    // A looping run would not end, and this method is what picks the next one.
    mLooped = false;
    // A run lasts its frame count at the drawn speed.
    const float speed = 15.0f + 5.0f * Random01();
    mFps = speed;
    // With 30 frames the run lasts 2 s at speed 15 and 1.5 s at speed 20. Without frames the
    // length is 0.
    mLoopDuration = mFrames.empty() ? 0.0f : float(mFrames.size()) / speed;
}

// ---- the room

Chapter3_MorganaDevice::Chapter3_MorganaDevice(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true), device("CH3-MorganaDevice-MG", "CATCHER_MORGANADEVICE_MG") {}

CutSceneMonolog *Chapter3_MorganaDevice::GetMonolog() const {
    return monolog.GetLive();
}

BaseGameObj *Chapter3_MorganaDevice::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    // The name alone decides: an id with SPIDER_C anywhere in it becomes a Spider, everything else
    // is left to the base scene.
    if (id.find("SPIDER_C") == std::string::npos) return HoGameScene::CreateObject(id, record);
    return new Spider(id, this, record);
}

void Chapter3_MorganaDevice::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/morgana.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);

    // The device shows what its game has put into it; the game keeps that under its own scope.
    if (GetGameVarBool(StoryKeys::kDeviceInhibitorInserted))
        HideStepObject(this, "CH3-MorganaDevice_mg-with-inhibitor_f", 0);
    if (GetGameVarBool(StoryKeys::kDeviceSpidersInserted))
        HideStepObject(this, "CH3-MorganaDevice_mg-without-spiders_f", 0);

    if (AnimSprite *gear = dynamic_cast<AnimSprite *>(FindStepObject(this, "GEAR_ANIM_1")))
        gear->SetMirror(true, false);
    for (const char *id : {"GEAR_ANIM_1", "GEAR_ANIM_2"})
        if (auto *gear = dynamic_cast<AnimSprite *>(FindStepObject(this, id))) {
            gear->mFrameBlending = true;
            gear->mBlendFraction = 1.0f;
        }

    // The flag outlives this one report of the win, and the next line tests the flag, not the
    // game.
    if (device.TakeNewLogState() == kGameSolved) SetFlag(L"PlayFinalVideo");
    if (Flag(L"PlayFinalVideo")) PrepareEnding();

    RefreshMorganaCatchers();
}

void Chapter3_MorganaDevice::PrepareEnding() {
    // The room stands still under the video; the video and the monologue run in the GUI layers above.
    SetPaused(true, false);
    if (BaseGameObj *movie = FindStepObject(this, kFinalMovie)) {
        // The movie is taken out of its present layer first, so that it is not listed in two.
        RemoveFromRender(movie);
        AddToRender(1, movie);
    }
    MonologParts parts(3);
    MakeMonologPart(parts[0], L"", 11, -1, false, -1);
    MakeMonologPart(parts[1], L"TT_CH3_MORGANA_DEVICE_MORGANA_MONOLOG_FINAL_1", 14, -1, false, -1);
    MakeMonologPart(parts[2], L"TT_CH3_MORGANA_DEVICE_MORGANA_MONOLOG_FINAL_2", 10, -1, false, -1);
    // The id kEnding routes this monologue's callbacks to the video, the won game and the credits.
    monolog = new CutSceneMonolog(this, 2, kEnding, parts, this, true, true);
}

// Before the conversation the close-up's catcher leads to her; afterwards a plain click catcher
// takes its place. Called on entry and again when the flag changes.
void Chapter3_MorganaDevice::RefreshMorganaCatchers() {
    if (Flag(L"isOpennedCloseapP")) {
        SetInPlay(this, kCloseUpCatcher, false);
        SetInPlay(this, kMorganaCatcher, true);
    } else {
        SetInPlay(this, kMorganaCatcher, false);
    }
}

void Chapter3_MorganaDevice::OnCatcherClick(const std::string &name, bool) {
    if (name == kMorganaCatcher && HeldItem(this) == L"NOTHING")
        HoMsg::ShowText(L"BB_CH3_MORGANA_DEVICE_CLICK_ON_MORGANA", 0);
}

void Chapter3_MorganaDevice::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId != kMorganaCloseUp) return;
    MonologParts parts(2);
    MakeMonologPart(parts[0], L"", 2, -1, false, -1);
    MakeMonologPart(parts[1], kConversationLine, 20, -1, false, -1);
    auto *conversation = new CutSceneMonolog(this, 2, kConversation, parts, this, true, true);
    monolog = conversation;
    // Skipping is switched on for the conversation alone; the ending gets no such call.
    conversation->EnableSkip();
}

void Chapter3_MorganaDevice::OnCloseUpClosed(const std::string &) {
    CompleteHintTask(this, kSpeakWithMorgana);
    // Set before the refresh, which reads this flag to choose between the two catchers.
    SetFlag(L"isOpennedCloseapP");
    RefreshMorganaCatchers();
}

void Chapter3_MorganaDevice::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CH3-NICHE-HANDLE") CompleteHintTask(this, kTakeHandle);
}

void Chapter3_MorganaDevice::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void Chapter3_MorganaDevice::OnMonologStarted(int id) {
    HoGameScene::OnMonologStarted(id);
    if (id == kEnding) {
        PlaySfx(kFinalSound);
        // The video's end closes the monologue; a monologue that has closed already is left alone.
        plays.PlayMovie(
            kFinalMovie, 0.3f, [this] { EndCutScene(monolog); }, false);
    } else if (id == kConversation) {
        // The conversation movie belongs to the close-up, so it is started through the close-up's
        // loader and left out if either is absent.
        if (CloseUpLoaderBase *open = OpenCloseUp(this, kMorganaCloseUp))
            if (FindStepObject(this, kConversationMovie)) open->PlayMovie(kConversationMovie, 0);
    }
}

void Chapter3_MorganaDevice::OnMonologVoice(int, int) {
    CutSceneMonolog *shown = monolog.GetLive();
    // The voice goes by the phrase's key, not by the numbers passed in, so the ending's lines and
    // the conversation's first part start none.
    if (shown && shown->GetCurrentPhraseKey() == kConversationLine) PlayVoice(kConversationVoice);
}

void Chapter3_MorganaDevice::OnMonologPhraseEnded(int, int) {
    StopVoice();
}

void Chapter3_MorganaDevice::OnMonologClosing(int id) {
    if (id == kEnding) {
        HideStepObject(this, kFinalMovie, 0.3f);
        // The win is stored before the scene is left.
        SetGameVarInt(StoryKeys::kGameWon, 1);
        LeaveSceneToCredits(this);
    } else if (id == kConversation) {
        StopVoice();
        if (CloseUpLoaderBase *open = OpenCloseUp(this, kMorganaCloseUp)) {
            if (MovieObj *movie = open->FindMovieObj(kConversationMovie)) {
                // The movie starts its 0.3 s fade before the close-up is told to close.
                movie->CloseMovie(0.3f);
                movie->FadeTo(0, 0.3f, 0);
            }
            open->Close();
        }
        // Outside the test above, so the note is added even when the close-up has already gone.
        Journal::AddNote(kConversationNote, true);
    }
}

} // namespace Mire
