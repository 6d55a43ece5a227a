#include "objects/DreamInteractiveObjMG.h"

#include "objects/Easing.h"
#include "objects/QuibScene.h"

namespace Mire {

namespace {

constexpr int kCarriedDepth = -1000;

} // namespace

DreamInteractiveObjMG::DreamInteractiveObjMG(Sprite *source, QuibScene *scene, BaseGameObj *target,
                                             DreamInteractiveObjMGListener *listener)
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

DreamInteractiveObjMG::~DreamInteractiveObjMG() {
    DreamCarry::ReleaseSource(mSourceRef);
}

void DreamInteractiveObjMG::SetShadow(BaseGameObj *shadow) {
    if (BaseGameObj *old = GetShadow()) old->Destroy();
    mShadow = shadow;
}

void DreamInteractiveObjMG::SetDragSprite(Sprite *sprite) {
    mDragSprite = sprite;
    if (!sprite) return;
    sprite->SetMouseEnabled(false);
    sprite->SetVisible(false);
    sprite->SetAlpha(0);
}

void DreamInteractiveObjMG::SetCatcherMouse(bool on) {
    if (ReCover *catcher = GetCatcher()) catcher->SetMouseEnabled(on);
}

void DreamInteractiveObjMG::Show(float seconds) {
    FadeTo(255, seconds, kEaseLinear);
    if (BaseGameObj *shadow = GetShadow()) shadow->FadeTo(255, seconds, kEaseLinear);
    SetMouseEnabled(true);
}

void DreamInteractiveObjMG::Hide(float seconds) {
    FadeTo(0, seconds, kEaseLinear);
    if (BaseGameObj *shadow = GetShadow()) shadow->FadeTo(0, seconds, kEaseLinear);
    SetMouseEnabled(false);
}

void DreamInteractiveObjMG::RestoreLook() {
    if (Sprite *source = mSourceRef.Get()) {
        SetStaticImage(source->GetImageId());
        SetLayer(source->mLayer);
        mDepth = source->mDepth;
        SetSize(source->mWidth, source->mHeight);
    }
}

void DreamInteractiveObjMG::ReturnHome() {
    RestoreLook();
    SetPos(mHomeX, mHomeY);
    mState = kIdle;
    if (BaseGameObj *shadow = GetShadow()) shadow->SetVisible(true);
    SetCatcherMouse(false);
}

void DreamInteractiveObjMG::OnTimer(int timerId) {
    switch (timerId) {
    case 0:
        // The drag picture stays on until the object is home.
        SetTimer(DreamCarry::StartReturn(this), 1);
        break;
    case 1:
    case 2:
        SetTimer(DreamCarry::ReturnStep(this, timerId, mHomeX, mHomeY), timerId + 1);
        break;
    case 3:
        RestoreLook();
        mState = kIdle;
        if (BaseGameObj *shadow = GetShadow()) shadow->SetVisible(true);
        SetCatcherMouse(false);
        if (mListener) mListener->OnReturnedHome(this);
        break;
    default:
        break;
    }
}

void DreamInteractiveObjMG::MouseDown(BaseGameObj *, float x, float y, int button, int clickCount) {
    if (clickCount != 1) return;
    if (mState == kCarried && button == 1) {
        mState = kReturning;
        SetTimer(0, 0);
        return;
    }
    if (button != 0) return;
    if (mState == kCarried) {
        mScene->SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
        BaseGameObj *target = mTarget.GetLive();
        if (target && target->HitTest(x, y)) {
            if (mListener) mListener->OnDropped(this);
            SetCatcherMouse(false);
        } else {
            mState = kReturning;
            OnTimer(0);
        }
    } else if (mState == kIdle) {
        if (mListener) mListener->OnPicked(this);
        if (mDragSprite) {
            SetStaticImage(mDragSprite->GetImageId());
            SetSize(mDragSprite->mWidth, mDragSprite->mHeight);
        }
        SetLayer(0);
        mDepth = kCarriedDepth;
        if (BaseGameObj *shadow = GetShadow()) shadow->SetVisible(false);
        mState = kCarried;
        SetCatcherMouse(true);
        SetPos(x + mDragX, y + mDragY);
    }
}

void DreamInteractiveObjMG::OnMouseMove(BaseGameObj *obj, float x, float y) {
    if (obj != GetCatcher() || mState != kCarried) return;
    SetPos(x + mDragX, y + mDragY);
}

void DreamInteractiveObjMG::OnMouseEnter(BaseGameObj *) {
    mScene->SetCursor(L"ANIM_CURSOR_WORK", 28, 29);
}

void DreamInteractiveObjMG::OnMouseLeave(BaseGameObj *) {
    ReCover *catcher = GetCatcher();
    if (!(catcher && catcher->IsMouseActive())) mScene->SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
}

} // namespace Mire
