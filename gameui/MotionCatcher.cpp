/*
 * Turns pointer events over an invisible zone into listener calls and cursor changes or, without a
 * listener, into the zone's own action through OnActivate. A sparkling catcher is marked either by
 * a glint point registered with its scene or, for an mHoEntrance catcher, by a child particle
 * effect meant for casual mode. Enable and Disable switch the hint path, the sparkle and the mouse
 * together. The pointer handlers test mDisabled as well, because a catcher disabled with noMouse
 * false can still receive events.
 */
#include "gameui/MotionCatcher.h"

#include "framework/MireHintSystemHooks.h"
#include "framework/MireProfile.h"
#include "framework/QuibApp.h"
#include "gameui/HardMode.h"
#include "objects/MagicParticleEffect.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/HoGameSceneGlints.h"
#include "scenes/KeySceneBase.h"
#include "scenes/MotionCatcherEventListener.h"
#include "scenes/SceneManager.h"
#include "scenes/XmlScene.h"

#include <cstdio>

namespace Mire {

namespace {

// Gives null while there is no app, so Enable and Disable test the result before they touch a hint
// path.
HintSystemHooks *Hints() {
    QuibApp *app = TheApp();
    return app ? app->GetHintSystem() : nullptr;
}

} // namespace

MotionCatcher::MotionCatcher(QuibScene *scene, const std::wstring &glintName,
                             MotionCatcherEventListener *listener, const std::string &name, int motionKind,
                             float arrowRotation, bool sparkle)
    : BaseGameObj(scene), mCatcherName(name), mGlintName(glintName), mListener(listener),
      mMotionKind(motionKind), mArrowRotation(arrowRotation), mSparkle(sparkle) {
    mTypeTag = L"MC_MC";
    SetMouseListener(this);
}

MotionCatcher::~MotionCatcher() = default;

// Writes the hot spot as a side effect, so OnMouseEnter must call this before it reads mHotSpotX
// and mHotSpotY. The pair is reset to 28, 29 first, because kinds 1 and 5 set it to 0, 0 and a
// later change of kind would otherwise inherit that.
std::string MotionCatcher::GetCursorName() {
    mHotSpotX = 28;
    mHotSpotY = 29;
    switch (mCursorKind) {
    case 0:
        return "ANIM_CURSOR_ZOOM";
    case 1: {
        // A teleport keeps its direction in a field of its own, and mWalkDirection is ignored for
        // it. Direction 2 gives "ANIM_CURSOR_WALK_2".
        auto *teleport = dynamic_cast<MotionCatcherTeleport *>(this);
        const int direction = teleport ? teleport->mTeleportWalkDirection : mWalkDirection;
        mHotSpotX = mHotSpotY = 0;
        char id[40];
        std::snprintf(id, sizeof id, "ANIM_CURSOR_WALK_%d", direction);
        return id;
    }
    case 2:
        return "ANIM_CURSOR_ARROW_WORK";
    case 3:
        return "ANIM_CURSOR_WORK";
    case 4:
        return "ANIM_CURSOR_TAKE";
    case 5:
        mHotSpotX = mHotSpotY = 0;
        return "ANIM_CURSOR_BACK";
    default:
        return "ANIM_CURSOR_WALK";
    }
}

void MotionCatcher::AddGlintPoint() {
    auto *scene = dynamic_cast<HoGameScene *>(mScene);
    HoGameScene::GlintsDistribute *glints = scene ? scene->GetGlints() : nullptr;
    // Nothing is registered in a scene without glints or after RemoveGlint has cleared mGlintFlag.
    if (!glints || !mGlintFlag) return;
    // mGlintPoint is normalised to the catcher's box, so the catcher must have its place and size
    // before the point is registered.
    const Vec2 point = LocalToScene(mGlintPoint.x, mGlintPoint.y);
    glints->AddGlintPoint(this, mGlintName, point.x, point.y);
}

void MotionCatcher::RemoveGlintPoint() {
    auto *scene = dynamic_cast<HoGameScene *>(mScene);
    HoGameScene::GlintsDistribute *glints = scene ? scene->GetGlints() : nullptr;
    if (glints && mGlintFlag) glints->RemoveGlintPoint(this);
}

// Picks the kind of sparkle, so mSparkle, mHoEntrance, mIndoor and mGlintPoint must be set before
// the catcher is added to the render. If the entrance effect already exists, it is kept and no
// second one is made.
void MotionCatcher::OnAddedToRender() {
    if (!mSparkle) return;
    if (!mHoEntrance) {
        AddGlintPoint();
        return;
    }
    if (mEntranceEffect) return;
    mModeSeen = HardMode::GetMode();
    auto *effect = new MagicParticleEffect(mScene, mIndoor ? L"HO" : L"HO2");
    effect->SetLayer(mLayer);
    mScene->AddToRender(mGuiLayer, effect);
    effect->AttachToParent(this, false, true, false, true, mGlintPoint.x, mGlintPoint.y);
    effect->SetSize(mWidth, mHeight);
    effect->SetLoopMode(1);
    // The effect is created in every mode and merely stopped outside casual, so that UpdateTweens
    // has something to start when the player changes the mode.
    if (mModeSeen != kGameModeCasual) effect->Stop(true);
    mEntranceEffect = effect;
}

// Polls the mode at each update but touches the effect only when the mode differs from mModeSeen,
// so Play and Stop are not repeated every tick.
void MotionCatcher::UpdateTweens(float ticks) {
    BaseGameObj::UpdateTweens(ticks);
    const int mode = HardMode::GetMode();
    if (mode == mModeSeen) return;
    mModeSeen = mode;
    if (MagicParticleEffect *effect = mEntranceEffect.GetLive()) {
        if (mode == kGameModeCasual)
            effect->Play();
        else
            effect->Stop(true);
    }
}

// The mDead test makes a repeated call harmless. The glint point is withdrawn here so that the
// scene's glints do not go on naming a dead catcher.
void MotionCatcher::Destroy() {
    if (mDead) return;
    BaseGameObj::Destroy();
    RemoveGlintPoint();
}

void MotionCatcher::OnTimer(int timerId) {
    // Timer 112 is a delayed Enable; other timer ids are ignored.
    if (timerId == 112) Enable();
}

void MotionCatcher::OnMouseEnter(BaseGameObj *) {
    if (mDisabled) return;
    // The listener is told before the cursor is set, so it may still change mCursorKind, but a
    // cursor it sets itself is replaced unless KeepCursor was called.
    if (mListener) {
        if (mCloseUpFlag)
            mListener->OnCloseUpCatcherEnter(mCatcherName);
        else
            mListener->OnCatcherEnter(mCatcherName);
    }
    if (mCursorFlag) {
        const std::string cursor = GetCursorName();
        mScene->SetCursor(WidenString(cursor), mHotSpotX, mHotSpotY);
    }
}

void MotionCatcher::OnMouseLeave(BaseGameObj *) {
    if (mDisabled) return;
    if (mListener) {
        if (mCloseUpFlag)
            mListener->OnCloseUpCatcherLeave(mCatcherName);
        else
            mListener->OnCatcherLeave(mCatcherName);
    }
    // Uses the fixed 28, 29 rather than the stored hot spot, which is 0, 0 after a walk or back
    // cursor.
    if (mCursorFlag) mScene->SetCursor(mLeaveCursor, 28, 29);
}

// The scene is marked first, so the press counts as taken even if the action then refuses it. With
// a listener set, OnActivate is not called from here: opening the close-up or changing the scene
// is then left to the listener.
void MotionCatcher::OnLeftMouseDown(BaseGameObj *, float, float) {
    if (mDisabled) return;
    if (auto *mark = dynamic_cast<CatcherClickMark *>(mScene)) mark->MarkCatcherClick();
    if (!mListener)
        OnActivate(true);
    else if (mCloseUpFlag)
        mListener->OnCloseUpCatcherClick(mCatcherName, true);
    else
        mListener->OnCatcherClick(mCatcherName, true);
}

void MotionCatcher::Enable() {
    if (!mHintFrom.empty() && !mHintTo.empty())
        if (HintSystemHooks *hints = Hints()) hints->OpenPath(mHintFrom, mHintTo);
    // Undoes Disable(true), and also puts the catcher back as its own listener if none is set. A
    // different listener already in place is kept.
    if (!mMouseEnabled || !mMouseListener) {
        if (!mMouseListener) SetMouseListener(this);
        SetMouseEnabled(true);
    }
    mDisabled = false;
    // An entrance with its effect gets no glint point. Outside casual mode the effect stays
    // stopped here, and UpdateTweens starts it once the mode becomes casual.
    if (mHoEntrance && mEntranceEffect) {
        if (MagicParticleEffect *effect = mEntranceEffect.GetLive(); effect && mModeSeen == kGameModeCasual)
            effect->Play();
        return;
    }
    if (mSparkle) AddGlintPoint();
}

// Both hint ends must be named for a path to be closed, as in Enable. With noMouse false the mouse
// stays on and the handlers drop the events by testing mDisabled.
void MotionCatcher::Disable(bool noMouse) {
    if (!mHintFrom.empty() && !mHintTo.empty())
        if (HintSystemHooks *hints = Hints()) hints->ClosePath(mHintFrom, mHintTo);
    if (MagicParticleEffect *effect = mEntranceEffect.GetLive()) effect->Stop(true);
    RemoveGlintPoint();
    if (noMouse) {
        SetMouseEnabled(false);
        mHovered = false;
    }
    mDisabled = true;
}

void MotionCatcher::RemoveGlint() {
    if (!mGlintFlag) return;
    // The point has to go before the flag is cleared, because RemoveGlintPoint does nothing once
    // mGlintFlag is false. From then on Enable brings no glint back.
    RemoveGlintPoint();
    mGlintFlag = false;
}

// Sends the listener a single press of button 0 at the catcher's own position, so it takes the
// listener's normal click path. A null or disabled catcher is skipped, but mMouseEnabled is not
// consulted.
void MotionCatcher::SimulateClick(MotionCatcher *catcher) {
    if (!catcher || catcher->mDisabled || !catcher->mMouseListener) return;
    catcher->mMouseListener->OnMouseDown(catcher, catcher->mX, catcher->mY, 0, 1);
}

MotionCatcherCloseUpper::MotionCatcherCloseUpper(QuibScene *scene, const std::wstring &glintName,
                                                 const std::wstring &closeUpId,
                                                 MotionCatcherEventListener *listener, float arrowRotation,
                                                 bool noFrame, const std::string &frameType,
                                                 const std::string &name, int motionKind)
    : MotionCatcher(scene, glintName, listener, name, motionKind, arrowRotation, true), mCloseUpId(closeUpId),
      mFrameType(frameType), mNoFrame(noFrame) {
    mTypeTag = L"MC_CLOSE_UPPER";
    mCursorKind = 0;
}

void MotionCatcherCloseUpper::OnActivate(bool) {
    auto *scene = dynamic_cast<HoGameScene *>(mScene);
    if (!scene) return;
    // A held item does not stop the close-up; the panel is just told that the click is dealt with.
    // The cast relies on IsHandEmpty returning false only for a KeySceneBase.
    if (!KeySceneBase::IsHandEmpty(scene))
        static_cast<KeySceneBase *>(scene)->GetInventoryPanel()->MarkClickHandled();
    scene->OnCloseUpOpening(mCloseUpId);
    auto *closeUp = new CloseUpLoaderBase(scene);
    // The loader is entered as current and in the open list before Build, so whatever Build runs
    // already finds it there.
    scene->mCurrentCloseUp = closeUp;
    scene->mOpenCloseUps.push_back(closeUp);
    closeUp->Build(NarrowString(mCloseUpId), mLayer, mGuiLayer, mNoFrame, mFrameType);
}

MotionCatcherTeleport::MotionCatcherTeleport(QuibScene *scene, const std::wstring &glintName,
                                             int walkDirection, const std::wstring &targetSceneId,
                                             bool hoEntrance, float arrowRotation,
                                             MotionCatcherEventListener *listener, const std::string &name,
                                             int motionKind, bool sparkle)
    : MotionCatcher(scene, glintName, listener, name, motionKind, arrowRotation, sparkle),
      mTargetSceneId(targetSceneId), mTeleportWalkDirection(walkDirection) {
    mTypeTag = L"MC_TELEPORT";
    // Set in the body because the base constructor has no parameter for it; OnAddedToRender reads
    // it later. An entrance shows the zoom cursor, other teleports the walk cursor with their
    // direction.
    mHoEntrance = hoEntrance;
    mCursorKind = hoEntrance ? 0 : 1;
}

void MotionCatcherTeleport::OnActivate(bool success) {
    // The player must put the held item back first.
    if (!KeySceneBase::IsHandEmpty(dynamic_cast<HoGameScene *>(mScene))) return;
    // The music stops before success is tested, so a call with false silences the scene and stays
    // in it.
    StopAmbientMusic();
    if (!success) return;
    // In save slot 3 the target scene is not used: the teleport leads back to the main menu.
    if (Profile::GetInstance()->GetSaveSlot() == 3)
        LeaveSceneToMainMenu(dynamic_cast<HoGameScene *>(mScene));
    else
        SceneManager::GoToScene(NarrowString(mTargetSceneId), 0.35f);
}

} // namespace Mire
