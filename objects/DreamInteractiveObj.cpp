#include "objects/DreamInteractiveObj.h"

#include "objects/Easing.h"
#include "objects/QuibScene.h"

namespace Mire {

namespace {

constexpr float kWobbleSeconds = 0.1f, kWobbleStep = 0.15f;
constexpr float kReturnSpeed = 15;
constexpr int kCarriedDepth = -1000;

} // namespace

void DreamCarry::TakeOver(AnimSprite *obj, Sprite *source) {
    source->SetVisible(false);
    source->SetMouseEnabled(false);
    source->mScene->RemoveFromRender(source);
    obj->SetStaticImage(source->GetImageId());
    obj->Setup(source->mLayer, source->mX, source->mY, source->mWidth, source->mHeight);
    obj->mDepth = source->mDepth;
    obj->mName = source->mName;
}

void DreamCarry::ReleaseSource(const ObjHandle<Sprite> &sourceRef) {
    Sprite *source = sourceRef.Get();
    if (source && !source->mInScene && !source->mAddedToRender && !source->IsDead()) delete source;
}

float DreamCarry::StartReturn(BaseGameObj *obj) {
    obj->RotateTo(-15, kWobbleSeconds, kEaseSineInOut);
    return kWobbleStep;
}

float DreamCarry::ReturnStep(BaseGameObj *obj, int event, float homeX, float homeY) {
    if (event == 1) {
        obj->RotateTo(15, kWobbleSeconds, kEaseSineInOut);
        return kWobbleStep;
    }
    obj->RotateTo(0, kWobbleSeconds, kEaseSineInOut);
    return obj->MoveTo(kReturnSpeed, true, homeX, homeY);
}

DreamInteractiveObj::ReCover::ReCover(QuibScene *scene, ObjMouseListener *owner) : BaseGameObj(scene) {
    Setup(0, 640, 384, 12800, 7680);
    mDepth = -10000;
    SetMouseBlocking(true);
    SetMouseListener(owner ? owner : ObjMouseListener::GetNullListener());
    scene->AddToRender(0, this);
    SetMouseEnabled(false);
}

DreamInteractiveObj::DreamInteractiveObj(Sprite *source, QuibScene *scene, BaseGameObj *target,
                                         DreamInteractiveObjListener *listener)
    : AnimSprite(scene), mSource(source), mSourceRef(source) {
    DreamCarry::TakeOver(this, source);

    SetMouseListener(this);
    SetMouseBlocking(true);
    SetMouseEnabled(true);
    mCatcher = new ReCover(scene, this);
    scene->AddToRender(0, this);

    mListener = listener;
    mTarget = target;
    mHomeX = source->mX;
    mHomeY = source->mY;
    auto *placeholder = new BaseGameObj(scene);
    scene->AddToRender(0, placeholder);
    mShadow = placeholder;
    scene->mLayerSortMode[0] = 5;
}

DreamInteractiveObj::~DreamInteractiveObj() {
    DreamCarry::ReleaseSource(mSourceRef);
}

void DreamInteractiveObj::SetShadow(BaseGameObj *shadow) {
    if (BaseGameObj *old = GetShadow()) old->Destroy();
    mShadow = shadow;
}

void DreamInteractiveObj::SetCursorNamed(const wchar_t *cursorId) {
    mScene->SetCursor(cursorId, 28, 29);
}

void DreamInteractiveObj::SetCatcherMouse(bool on) {
    if (ReCover *catcher = GetCatcher()) catcher->SetMouseEnabled(on);
}

void DreamInteractiveObj::Show(float seconds) {
    FadeTo(255, seconds, kEaseLinear);
    if (BaseGameObj *shadow = GetShadow()) shadow->FadeTo(255, seconds, kEaseLinear);
    SetMouseEnabled(true);
}

void DreamInteractiveObj::Hide(float seconds) {
    FadeTo(0, seconds, kEaseLinear);
    if (BaseGameObj *shadow = GetShadow()) shadow->FadeTo(0, seconds, kEaseLinear);
    SetMouseEnabled(false);
}

void DreamInteractiveObj::ReturnHome() {
    SetCursorNamed(L"ANIM_CURSOR_ARROW");
    mState = kReturning;
    OnTimer(0);
}

void DreamInteractiveObj::OnTimer(int timerId) {
    switch (timerId) {
    case 0:
        SetStaticImage(mSource->GetImageId());
        SetTimer(DreamCarry::StartReturn(this), 1);
        if (mListener) mListener->OnReturnStart(this);
        break;
    case 1:
    case 2:
        SetTimer(DreamCarry::ReturnStep(this, timerId, mHomeX, mHomeY), timerId + 1);
        break;
    case 3:
        SetLayer(mSource->mLayer);
        mDepth = mSource->mDepth;
        mState = kIdle;
        if (BaseGameObj *shadow = GetShadow()) shadow->SetVisible(true);
        SetCatcherMouse(false);
        OnHomeHook();
        if (mListener) mListener->OnReturnedHome(this);
        break;
    default:
        break;
    }
}

void DreamInteractiveObj::MouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) {
    (void)obj;
    if (clickCount != 1 || IsPickBlocked()) return;
    if (mListener) mListener->OnClicked(this);
    if (mState == kCarried && button == 1) {
        mState = kReturning;
        SetTimer(0, 0);
        return;
    }
    if (button != 0) return;
    if (mState == kCarried) {
        SetCursorNamed(L"ANIM_CURSOR_ARROW");
        BaseGameObj *target = mTarget.GetLive();
        if (target && target->HitTest(x, y)) {
            OnDropHook();
            if (mListener) mListener->OnDropped(this);
            SetCatcherMouse(false);
        } else {
            mState = kReturning;
            OnTimer(0);
        }
    } else if (mState == kIdle) {
        OnPickHook();
        if (mListener) mListener->OnPicked(this);
        if (mDragSprite) SetStaticImage(mDragSprite->GetImageId());
        SetLayer(0);
        mDepth = kCarriedDepth;
        if (BaseGameObj *shadow = GetShadow()) shadow->SetVisible(false);
        mState = kCarried;
        SetCatcherMouse(true);
        SetPos(x + mDragX, y + mDragY);
    }
}

void DreamInteractiveObj::OnMouseMove(BaseGameObj *obj, float x, float y) {
    if (obj != GetCatcher() || mState != kCarried) return;
    SetPos(x + mDragX, y + mDragY);
}

void DreamInteractiveObj::OnMouseEnter(BaseGameObj *obj) {
    (void)obj;
    SetCursorNamed(L"ANIM_CURSOR_WORK");
    if (mState == kIdle && mListener) mListener->OnDreamEvent4(this);
}

void DreamInteractiveObj::OnMouseLeave(BaseGameObj *obj) {
    (void)obj;
    ReCover *catcher = GetCatcher();
    if (!(catcher && catcher->IsMouseActive())) SetCursorNamed(L"ANIM_CURSOR_ARROW");
    if (mListener) mListener->OnClicked(this);
}

} // namespace Mire
