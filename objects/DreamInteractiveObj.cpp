/*
 * Lets a picture be picked up, carried and dropped, as a small state machine driven by clicks and
 * timer events. A left click at home leads through Lift to kCarried, where the catcher supplies
 * the pointer moves and clicks. A hit on the target is reported and leaves the state at kCarried;
 * a miss or a right click sets kReturning and starts timer events 0 to 3. The last of them calls
 * Land, which makes the object idle and ready to be picked again.
 */
#include "objects/DreamInteractiveObj.h"

#include "objects/Easing.h"
#include "objects/QuibScene.h"

namespace Mire {

namespace {

// The timer step is longer than the turn, so each swing is finished before the next begins; the
// path home starts after two steps, 0.3 seconds.
constexpr float kWobbleSeconds = 0.1f, kWobbleStep = 0.15f;
constexpr float kReturnSpeed = 15;
constexpr int kCarriedDepth = -1000;

} // namespace

// ---- what both forms share ----

DreamCarriedObj::ReCover::ReCover(QuibScene *scene, ObjMouseListener *owner) : BaseGameObj(scene) {
    Setup(0, 640, 384, 12800, 7680);
    mDepth = -10000;
    SetMouseBlocking(true);
    SetMouseListener(owner ? owner : ObjMouseListener::GetNullListener());
    scene->AddToRender(0, this);
    // Stays deaf until Lift switches it on; covering the scene, it would otherwise take the clicks
    // meant for other objects.
    SetMouseEnabled(false);
}

DreamCarriedObj::DreamCarriedObj(Sprite *source, QuibScene *scene, BaseGameObj *target)
    : AnimSprite(scene), mSourceRef(source) {
    source->SetVisible(false);
    source->SetMouseEnabled(false);
    scene->RemoveFromRender(source);

    SetStaticImage(source->GetImageId());
    Setup(source->mLayer, source->mX, source->mY, source->mWidth, source->mHeight);
    mDepth = source->mDepth;
    mName = source->mName;

    SetMouseListener(this);
    SetMouseBlocking(true);
    SetMouseEnabled(true);
    mCatcher = new ReCover(scene, this);
    scene->AddToRender(0, this);

    mTarget = target;
    // Home is the source's place at construction; moving the source later does not move it.
    mHomeX = source->mX;
    mHomeY = source->mY;
    auto *placeholder = new BaseGameObj(scene);
    scene->AddToRender(0, placeholder);
    mShadow = placeholder;
    scene->mLayerSortMode[0] = 5;
}

DreamCarriedObj::~DreamCarriedObj() {
    // Taken out of the scene's lists, the source would outlive the scene; it ends with its stand-in
    // unless the scene holds it again (added back or destroyed), in which case the scene deletes it.
    Sprite *source = mSourceRef.Get();
    if (source && !source->mInScene && !source->mAddedToRender && !source->IsDead()) delete source;
}

// The former shadow is destroyed, the constructor's placeholder included.
void DreamCarriedObj::SetShadow(BaseGameObj *shadow) {
    if (BaseGameObj *old = GetShadow()) old->Destroy();
    mShadow = shadow;
}

void DreamCarriedObj::SetCursorNamed(const wchar_t *cursorId) {
    mScene->SetCursor(cursorId, 28, 29);
}

void DreamCarriedObj::ArrowUnlessCarried() {
    ReCover *catcher = GetCatcher();
    if (!(catcher && catcher->IsMouseActive())) SetCursorNamed(L"ANIM_CURSOR_ARROW");
}

void DreamCarriedObj::SetCatcherMouse(bool on) {
    if (ReCover *catcher = GetCatcher()) catcher->SetMouseEnabled(on);
}

void DreamCarriedObj::FadeWithShadow(int alpha, float seconds, bool mouse) {
    FadeTo(alpha, seconds, kEaseLinear);
    if (BaseGameObj *shadow = GetShadow()) shadow->FadeTo(alpha, seconds, kEaseLinear);
    SetMouseEnabled(mouse);
}

bool DreamCarriedObj::ClickWhileCarried(float x, float y, int button) {
    if (button == 1) {
        // Set before the timer fires, so a further click in between is neither a drop nor a pick.
        mState = kReturning;
        SetTimer(0, 0);
        return false;
    }
    SetCursorNamed(L"ANIM_CURSOR_ARROW");
    BaseGameObj *target = mTarget.GetLive();
    // A target that no longer lives counts as a miss.
    if (target && target->HitTest(x, y)) return true;
    mState = kReturning;
    OnTimer(0);
    return false;
}

void DreamCarriedObj::Lift(float x, float y) {
    SetLayer(0);
    mDepth = kCarriedDepth;
    if (BaseGameObj *shadow = GetShadow()) shadow->SetVisible(false);
    mState = kCarried;
    SetCatcherMouse(true);
    // Places the object at once; later positions come from OnMouseMove with the same offset.
    SetPos(x + mDragX, y + mDragY);
}

void DreamCarriedObj::ReturnStep(int event) {
    switch (event) {
    case 0:
        RotateTo(-15, kWobbleSeconds, kEaseSineInOut);
        SetTimer(kWobbleStep, 1);
        break;
    case 1:
        RotateTo(15, kWobbleSeconds, kEaseSineInOut);
        SetTimer(kWobbleStep, 2);
        break;
    case 2:
        RotateTo(0, kWobbleSeconds, kEaseSineInOut);
        // MoveTo returns the travel time, so event 3 comes when the flight is due to end: 600
        // units at speed 15 give 0.4 seconds. Already at home it returns 0.
        SetTimer(MoveTo(kReturnSpeed, true, mHomeX, mHomeY), 3);
        break;
    default:
        break;
    }
}

// Restores neither place, layer nor picture; the forms see to those before calling it.
void DreamCarriedObj::Land() {
    mState = kIdle;
    if (BaseGameObj *shadow = GetShadow()) shadow->SetVisible(true);
    SetCatcherMouse(false);
}

void DreamCarriedObj::OnMouseMove(BaseGameObj *obj, float x, float y) {
    // The object listens to its own mouse too, so moves not sent by the catcher are dropped. The
    // state test matters on the way home, when the catcher is still on and would pull the object
    // back to the pointer.
    if (obj != GetCatcher() || mState != kCarried) return;
    SetPos(x + mDragX, y + mDragY);
}

// ---- the location form ----

DreamInteractiveObj::DreamInteractiveObj(Sprite *source, QuibScene *scene, BaseGameObj *target,
                                         DreamInteractiveObjListener *listener)
    : DreamCarriedObj(source, scene, target), mListener(listener) {}

void DreamInteractiveObj::Show(float seconds) {
    FadeWithShadow(255, seconds, true);
}

void DreamInteractiveObj::Hide(float seconds) {
    FadeWithShadow(0, seconds, false);
}

void DreamInteractiveObj::ReturnHome() {
    SetCursorNamed(L"ANIM_CURSOR_ARROW");
    mState = kReturning;
    OnTimer(0);
}

void DreamInteractiveObj::OnTimer(int timerId) {
    // A source the scene has deleted meanwhile leaves the object as it is.
    Sprite *source = mSourceRef.Get();
    if (timerId == 0) {
        // The picture changes back as the wobble starts, but layer and depth wait for event 3, so
        // the object flies home in front of the scene.
        if (source) SetStaticImage(source->GetImageId());
        ReturnStep(0);
        if (mListener) mListener->OnReturnStart(this);
    } else if (timerId == 1 || timerId == 2) {
        ReturnStep(timerId);
    } else if (timerId == 3) {
        if (source) {
            SetLayer(source->mLayer);
            mDepth = source->mDepth;
        }
        Land();
        OnHomeHook();
        if (mListener) mListener->OnReturnedHome(this);
    }
}

void DreamInteractiveObj::MouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) {
    (void)obj;
    // The second press of a double click arrives with a count of 2 and is ignored; otherwise it
    // could drop the object just picked up.
    if (clickCount != 1 || IsPickBlocked()) return;
    if (mListener) mListener->OnClicked(this);
    if (mState == kCarried && (button == 0 || button == 1)) {
        if (ClickWhileCarried(x, y, button)) {
            OnDropHook();
            if (mListener) mListener->OnDropped(this);
            SetCatcherMouse(false);
        }
    } else if (mState == kIdle && button == 0) {
        // Hook and listener run before Lift, so they still find the object idle, at home and with
        // its old picture.
        OnPickHook();
        if (mListener) mListener->OnPicked(this);
        if (Sprite *drag = mDragSprite.Get()) SetStaticImage(drag->GetImageId());
        Lift(x, y);
    }
}

void DreamInteractiveObj::OnMouseEnter(BaseGameObj *obj) {
    (void)obj;
    SetCursorNamed(L"ANIM_CURSOR_WORK");
    if (mState == kIdle && mListener) mListener->OnDreamEvent4(this);
}

void DreamInteractiveObj::OnMouseLeave(BaseGameObj *obj) {
    (void)obj;
    ArrowUnlessCarried();
    if (mListener) mListener->OnClicked(this);
}

} // namespace Mire
