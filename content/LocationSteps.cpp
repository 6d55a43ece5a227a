/*
 * Runs the scripted steps of the content scenes. A play call in ScriptedPlays finds its object,
 * starts it with the scene as its listener and files a wait; the end event the scene forwards then
 * removes that wait and runs its follow-up steps. The input locked by a play stays locked until a
 * step calls ReturnInput. The free functions build on one chain of lookups, from FindOptional
 * through FindQuietly to FindStepObject, so close-ups take precedence over the scene everywhere.
 * Cut-scenes and doors are reached through handles that are checked before each use.
 */
#include "content/LocationSteps.h"

#include "scenes/HeavenClouds.h"

#include "framework/MireProfile.h"
#include "framework/QuibApp.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/MotionCatcher.h"
#include "hints/HintSystem.h"
#include "objects/ImagePlayer.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/HoGameScene.h"
#include "scenes/KeySceneBase.h"
#include "scenes/SceneScriptOps.h"

#include <algorithm>

namespace Mire {

// Goes through the scene variables, so the same key names a different flag in another scene;
// HostedMiniGame builds a full key with the scene id where that matters.
bool Flag(const wchar_t *key, bool defaultValue) {
    return GetSceneVarBool(key, defaultValue);
}

void SetFlag(const wchar_t *key, bool value) {
    SetSceneVarBool(key, value);
}

// ---- play and wait ---------------------------------------------------------------------------------------

ScriptedPlays::ScriptedPlays(HoGameScene *scene, bool boxForMissing)
    : mScene(scene), mBoxForMissing(boxForMissing) {}

// Starts the animation first and then judges by its state whether an end can be expected. Only
// then is a wait filed; otherwise both steps run before this returns, so a caller must have its
// own state ready before the call.
void ScriptedPlays::PlayVertexAnim(const std::string &id, float fadeSeconds, Step onEnd, int markerId,
                                   Step onMarker) {
    // Locked before the lookup, so onEnd finds the input in the same state whether the object was
    // there or not, and has to give it back in both cases.
    mScene->SetInputLayer(1);
    auto *obj = dynamic_cast<VertexAnimObj *>(FindQuietly(mScene, id));
    if (!obj) Missing("VertexAnimObj", id);
    if (obj) {
        StartVertexAnim(obj, fadeSeconds, kVertexAnimPlayOn);
        // The scene has to be the listener, since it is the one that forwards the marker and end
        // events to the handlers below.
        obj->SetListener(mScene);
    }
    const VertexAnimation *animation = obj ? obj->GetAnimation() : nullptr;
    if (!obj || !animation || animation->frameCount < 1 || !obj->IsPlaying()) {
        // Nothing will ever end: the script goes on at once.
        if (onMarker) onMarker();
        // Marker before end, the same order as in Finish, so a script may rely on what its marker
        // step has set up.
        if (onEnd) onEnd();
        return;
    }
    Begin(id, obj, std::move(onEnd), markerId, std::move(onMarker));
}

// Only a missing movie ends the step at once here; one that is found always files a wait, even if
// its file turns out not to open.
void ScriptedPlays::PlayMovie(const std::string &id, float fadeSeconds, Step onEnd, bool lockInput) {
    if (lockInput) mScene->SetInputLayer(1);
    auto *movie = dynamic_cast<MovieObj *>(FindQuietly(mScene, id));
    if (!movie) {
        Missing("MovieObj", id);
        if (onEnd) onEnd();
        return;
    }
    // A file that does not open reports its end at the next update.
    StartMovie(movie, fadeSeconds);
    movie->SetListener(mScene);
    // A movie has no marker: the -1 goes with an empty marker step, which is what Finish and
    // OnVertexAnimMarker test.
    Begin(id, movie, std::move(onEnd), -1, Step());
}

void ScriptedPlays::PlayImagePlayer(const std::string &id, float fadeSeconds, Step onEnd, int startFrame) {
    mScene->SetInputLayer(1);
    auto *player = dynamic_cast<ImagePlayer *>(FindQuietly(mScene, id));
    if (!player) Missing("ImagePlayer", id);
    // A player without frames would never report an end, so it is treated like a missing one and
    // onEnd runs before this returns.
    if (!player || player->GetFrameCount() < 1) {
        if (onEnd) onEnd();
        return;
    }
    player->Play(startFrame);
    // Set to 0 first so that the fade starts from invisible, whatever alpha the last run left
    // behind.
    player->SetAlpha(0);
    player->FadeTo(255, fadeSeconds, 0);
    player->SetListener(mScene);
    Begin(id, player, std::move(onEnd), -1, Step());
}

// Keeps at most one wait per object. The steps of a replaced wait are dropped without being run,
// so a script that restarts an object must pass again whatever still has to happen at its end.
void ScriptedPlays::Begin(const std::string &id, BaseGameObj *obj, Step onEnd, int marker, Step onMarker) {
    // Playing an object again starts a new wait for it.
    mWaits.erase(std::remove_if(mWaits.begin(), mWaits.end(), [&](const Wait &w) { return w.object == obj; }),
                 mWaits.end());
    Wait wait;
    wait.id = id;
    wait.object = obj;
    wait.marker = marker;
    wait.onEnd = std::move(onEnd);
    wait.onMarker = std::move(onMarker);
    mWaits.push_back(std::move(wait));
}

// Common end of all three kinds of play. An object without a wait gives false, which leaves the
// event to the scene. A marker step still unreported runs first, so with a marker that never came
// the order is still marker, then end.
bool ScriptedPlays::Finish(BaseGameObj *obj) {
    const auto it =
        std::find_if(mWaits.begin(), mWaits.end(), [&](const Wait &w) { return w.object == obj; });
    if (it == mWaits.end()) return false;
    // The steps may start new waits: this one is gone before they run.
    Wait wait = std::move(*it);
    // Moving the wait out and erasing it first also lets a step play the same object again: its
    // new wait isn't the one being finished, and no iterator is used after the steps have run.
    mWaits.erase(it);
    if (wait.onMarker) wait.onMarker();
    if (wait.onEnd) wait.onEnd();
    return true;
}

bool ScriptedPlays::OnVertexAnimEnd(VertexAnimObj *obj) {
    return Finish(obj);
}

// Reports the marker but leaves the wait in place, since the end is still to come. Another marker
// id, or a second report of the same marker, gives false.
bool ScriptedPlays::OnVertexAnimMarker(VertexAnimObj *obj, int markerId) {
    const auto it =
        std::find_if(mWaits.begin(), mWaits.end(), [&](const Wait &w) { return w.object == obj; });
    if (it == mWaits.end() || !it->onMarker || it->marker != markerId) return false;
    // The step is taken out before it is called because it may start new plays, which can
    // reallocate mWaits and leave the iterator dangling. The explicit reset that follows is needed
    // as well: a moved-from std::function isn't guaranteed to be empty, and Finish would run the
    // step a second time.
    const Step onMarker = std::move(it->onMarker);
    it->onMarker = Step();
    onMarker();
    return true;
}

bool ScriptedPlays::OnMovieEnd(MovieObj *movie) {
    return Finish(movie);
}

bool ScriptedPlays::OnImagePlayerEnd(ImagePlayer *player) {
    return Finish(player);
}

bool ScriptedPlays::IsWaitingFor(const std::string &id) const {
    // Compares the ids given to the play calls, not the objects, so it can be asked without a
    // lookup.
    return std::any_of(mWaits.begin(), mWaits.end(), [&](const Wait &w) { return w.id == id; });
}

// The hold is only stored here; it is asked at the moment the input would go back, not when a
// delayed return is ordered.
void ScriptedPlays::SetInputReturn(int timerEvent, std::function<bool()> hold) {
    mReturnEvent = timerEvent;
    mHasReturnEvent = true;
    mHold = std::move(hold);
}

// With event 7 set, ReturnInput(0.5) only starts timer 7. When the scene forwards that timer,
// OnTimer calls ReturnInput(0), which asks the hold and then unlocks. Without an event the scene
// does the delayed switch itself, and there is no hold to ask, since SetInputReturn sets both
// together.
void ScriptedPlays::ReturnInput(double delaySeconds) {
    if (delaySeconds > 0) {
        if (mHasReturnEvent)
            mScene->SetTimer(mReturnEvent, delaySeconds);
        else
            mScene->SetInputLayerDelayed(0, delaySeconds);
        return;
    }
    // A refused return isn't tried again: whoever holds the input has to call ReturnInput once the
    // hold is over.
    if (mHold && mHold()) return;
    mScene->SetInputLayer(0);
}

bool ScriptedPlays::OnTimer(int timerEvent) {
    // The separate flag is needed because mReturnEvent is 0 until it is set, and a scene's own
    // timer 0 must not be taken for it.
    if (!mHasReturnEvent || timerEvent != mReturnEvent) return false;
    ReturnInput(0);
    return true;
}

void ScriptedPlays::Missing(const char *kind, const std::string &id) {
    KLog::write("%s: %s %s not found, the step goes on", mScene->GetSceneId().c_str(), kind, id.c_str());
    // The log line above is written at every miss, the box only at the first: insert reports false
    // for an id already in the set. With boxes off, nothing is recorded.
    if (!mBoxForMissing || !mReported.insert(id).second) return;
    KMiscTools::showMessageBox("HoGameScene Error", (std::string(kind) + ": " + id + " not found!").c_str());
}

// ---- cut-scenes ----------------------------------------------------------------------------------------

CutSceneMonolog *StartCutScene(HoGameScene *scene, int id, ObjHandle<CutSceneMonolog> &slot,
                               const std::vector<CutScenePhrase> &phrases, int guiLayer) {
    MonologParts parts;
    // One part per phrase, in the given order; each is created in the list and then filled in
    // place.
    for (const CutScenePhrase &phrase : phrases) {
        parts.emplace_back();
        MakeMonologPart(parts.back(), phrase.key, phrase.seconds, -1.0f, false, -1.0f);
    }
    auto *monolog = new CutSceneMonolog(scene, guiLayer, id, parts, scene, true, true);
    monolog->EnableSkip();
    slot = monolog;
    return monolog;
}

CutSceneMonolog *StartSilentCutScene(HoGameScene *scene, int id, ObjHandle<CutSceneMonolog> &slot,
                                     float seconds, int guiLayer) {
    // One part with an empty text key, so only its duration counts; a movie's end step can cut it
    // short with EndCutScene.
    return StartCutScene(scene, id, slot, {{L"", seconds}}, guiLayer);
}

void EndCutScene(const ObjHandle<CutSceneMonolog> &slot) {
    if (CutSceneMonolog *monolog = slot.GetLive()) monolog->SkipToEnd();
}

void SkipCutScenePhrase(const ObjHandle<CutSceneMonolog> &slot) {
    if (CutSceneMonolog *monolog = slot.GetLive()) monolog->SkipPhrase();
}

// ---- held items ----------------------------------------------------------------------------------------

std::wstring HeldItem(HoGameScene *scene) {
    // Only a KeySceneBase has an inventory panel, so any other scene gets the empty hand's answer.
    auto *location = dynamic_cast<KeySceneBase *>(scene);
    InventoryPanelBase *panel = location ? location->GetInventoryPanel() : nullptr;
    return panel ? panel->GetHeldItemId() : std::wstring(L"NOTHING");
}

namespace {

constexpr float kHeldItemFade = 0.25f;

// HeldItem manages with the panel's base class, but hiding, showing and removing the item need the
// full InventoryPanel. With another panel, or none, the held-item steps do nothing.
InventoryPanel *PanelOf(HoGameScene *scene) {
    auto *location = dynamic_cast<KeySceneBase *>(scene);
    return location ? dynamic_cast<InventoryPanel *>(location->GetInventoryPanel()) : nullptr;
}

} // namespace

void HideHeldForStep(HoGameScene *scene) {
    if (InventoryPanel *panel = PanelOf(scene)) panel->HideHeldItem(kHeldItemFade);
}

void EndHeldForStep(HoGameScene *scene, bool usedUp) {
    InventoryPanel *panel = PanelOf(scene);
    if (!panel) return;
    // Undoes the fade of HideHeldForStep and comes first in both cases, whether the item is then
    // removed or returned. A script that called HideHeldForStep has to end with this function.
    panel->ShowHeldItem(kHeldItemFade);
    if (usedUp)
        panel->RemoveHeldItem();
    else
        panel->ReturnHeldItem();
}

void AnswerUnusedItem(HoGameScene *scene, const std::wstring &emptyHandRemark) {
    // The empty hand is known by this literal. HeldItem also gives it when there is no panel, so
    // such a scene answers with the empty-hand remark.
    if (HeldItem(scene) == L"NOTHING")
        HoMsg::ShowWrongItemRemark(emptyHandRemark, 0);
    else
        HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
}

void AnswerWrongItem(HoGameScene *scene, const std::wstring &emptyHandRemark) {
    if (HeldItem(scene) == L"NOTHING")
        HoMsg::ShowWrongItemRemark(emptyHandRemark, 0);
    else
        scene->SayWrongItemRemark();
}

// ---- lookups -------------------------------------------------------------------------------------------

BaseGameObj *FindOptional(HoGameScene *scene, const std::string &id) {
    // The close-up opened last is at the back of the list, so walking backwards lets the top one
    // win when several hold the same id.
    for (auto it = scene->mOpenCloseUps.rbegin(); it != scene->mOpenCloseUps.rend(); ++it)
        if (BaseGameObj *obj = (*it)->FindOptionalObject(id)) return obj;
    return scene->FindOptionalObject(id);
}

BaseGameObj *FindQuietly(HoGameScene *scene, const std::string &id) {
    // Only the scene, asked last, counts a miss: an id of the scene isn't missing from the close-ups.
    if (BaseGameObj *obj = FindOptional(scene, id)) return obj;
    // Reached only after FindOptional has already searched the scene in vain. The second search is
    // there for FindObject to register the miss.
    return scene->FindObject(id);
}

BaseGameObj *FindStepObject(HoGameScene *scene, const std::string &id) {
    BaseGameObj *obj = FindQuietly(scene, id);
    if (!obj) KLog::write("%s: %s not found, its step is skipped", scene->GetSceneId().c_str(), id.c_str());
    return obj;
}

MotionCatcher *FindStepCatcher(HoGameScene *scene, const std::string &id) {
    // An object of another class gives null as well, but without a log line, since FindStepObject
    // did find something.
    auto *catcher = dynamic_cast<MotionCatcher *>(FindStepObject(scene, id));
    return catcher;
}

void FadeStep(HoGameScene *scene, const std::string &id, int alpha, float seconds, int easing) {
    if (BaseGameObj *obj = FindStepObject(scene, id)) obj->FadeTo(alpha, seconds, easing);
}

void ShowStepObject(HoGameScene *scene, const std::string &id, float seconds) {
    // The shadow is found by name: for "lamp" it is "lamp_s". It goes through FindOptional, so an
    // object without a shadow isn't logged as an error.
    if (BaseGameObj *obj = FindStepObject(scene, id))
        ShowObjectAndShadow(obj, FindOptional(scene, id + "_s"), seconds);
}

void HideStepObject(HoGameScene *scene, const std::string &id, float seconds) {
    if (BaseGameObj *obj = FindStepObject(scene, id))
        HideObjectAndShadow(obj, FindOptional(scene, id + "_s"), seconds);
}

void ShowOrHideStep(HoGameScene *scene, const std::string &id, bool shown, float seconds) {
    if (shown)
        ShowStepObject(scene, id, seconds);
    else
        HideStepObject(scene, id, seconds);
}

void SetInPlay(HoGameScene *scene, const std::string &id, bool inPlay) {
    MotionCatcher *catcher = FindStepCatcher(scene, id);
    if (!catcher) return;
    if (inPlay)
        catcher->Enable();
    else
        catcher->Disable(true);
}

void SetMouseInput(HoGameScene *scene, const std::string &id, bool on) {
    if (BaseGameObj *obj = FindStepObject(scene, id)) obj->SetMouseEnabled(on);
}

void SetMouseBlockingOf(HoGameScene *scene, const std::string &id, bool on) {
    if (BaseGameObj *obj = FindStepObject(scene, id)) obj->SetMouseBlocking(on);
}

void SetLayerOf(HoGameScene *scene, const std::string &id, int layer) {
    if (BaseGameObj *obj = FindStepObject(scene, id)) obj->SetLayer(layer);
}

// Null is passed along at each stage, so a scene without an application, or an application without
// this kind of hint system, gives null and not a crash.
HintSystem *HintsOf(const QuibScene *scene) {
    QuibApp *app = scene ? scene->GetApp() : nullptr;
    return dynamic_cast<HintSystem *>(app ? app->GetHintSystem() : nullptr);
}

void ReopenHintTask(const QuibScene *scene, int task) {
    if (HintSystem *hints = HintsOf(scene)) hints->ReopenTask(task);
}

void ReleaseMovie(HoGameScene *scene, const std::string &id, float seconds) {
    if (auto *movie = dynamic_cast<MovieObj *>(FindStepObject(scene, id))) {
        // The fade and the closing get the same seconds, so the picture isn't taken away before it
        // has faded out.
        movie->FadeTo(0, seconds, 0);
        movie->CloseMovie(seconds);
    }
}

void SetDoorClickable(const ObjHandle<VaoDoors> &door, bool on) {
    if (VaoDoors *live = door.GetLive()) live->SetClickable(on);
}

void OpenDoorAfter(const ObjHandle<VaoDoors> &door, float seconds) {
    if (VaoDoors *live = door.GetLive()) live->OpenAfter(seconds);
}

CloseUpLoaderBase *OpenCloseUp(HoGameScene *scene, const std::string &closeUpId) {
    // Only the top close-up counts. With A open and B opened over it, asking for A gives null, so
    // CloseCloseUpIfOpen leaves A alone until B is gone.
    if (scene->mOpenCloseUps.empty()) return nullptr;
    CloseUpLoaderBase *top = scene->mOpenCloseUps.back();
    return top->GetId() == closeUpId ? top : nullptr;
}

void CloseCloseUpIfOpen(HoGameScene *scene, const std::string &closeUpId) {
    if (CloseUpLoaderBase *open = OpenCloseUp(scene, closeUpId)) open->Close();
}

cHeavenClouds *SpawnMuseumRoofSky(HoGameScene *scene, int cloudLayer) {
    struct CloudPicture {
        const char *id;
        float width, height;
    };
    static const CloudPicture kPictures[] = {{"IMAGE_Chapter1-museum-roof_cloud1_f", 374, 242},
                                             {"IMAGE_Chapter1-museum-roof_cloud2_f", 354, 280},
                                             {"IMAGE_Chapter1-museum-roof_cloud3_f", 390, 296},
                                             {"IMAGE_Chapter1-museum-roof_cloud4_f", 374, 280},
                                             {"IMAGE_Chapter1-museum-roof_cloud5_f", 254, 234}};
    // The sky is fully set up before SpawnClouds, which therefore has to stay the last call; a
    // setting moved below it would come after the clouds were made.
    auto *sky = new cHeavenClouds(scene);
    sky->SetBand(0, 100);
    for (const CloudPicture &cloud : kPictures)
        sky->AddCloudImage(cloud.id, cloud.width, cloud.height);
    sky->SetCloudCount(8);
    sky->SetSpeedRange(230, 300);
    sky->SetCloudLayer(cloudLayer);
    sky->SpawnClouds();
    return sky;
}

} // namespace Mire
