/*
 * Runs the same carry and return cycle with a drag sprite that also changes the object's size. The
 * look is therefore restored as a whole, by RestoreLook, when the object is home again. There are
 * two ways back: ReturnHome does it in one call, while FlyHome and a missed drop go through the
 * timer events and end with the listener's OnReturnedHome.
 */
#include "objects/DreamInteractiveObjMG.h"

#include "objects/QuibScene.h"

namespace Mire {

DreamInteractiveObjMG::DreamInteractiveObjMG(Sprite *source, QuibScene *scene, BaseGameObj *target,
                                             DreamInteractiveObjMGListener *listener)
    : DreamCarriedObj(source, scene, target), mListener(listener) {}

void DreamInteractiveObjMG::SetDragSprite(Sprite *sprite) {
    mDragSprite = sprite;
    // Null is allowed and clears the drag picture; a pick then keeps the present look.
    if (!sprite) return;
    sprite->SetMouseEnabled(false);
    sprite->SetVisible(false);
    sprite->SetAlpha(0);
}

void DreamInteractiveObjMG::RestoreLook() {
    // Once the source is deleted there is nothing to copy from, and the object keeps the look it
    // has.
    if (Sprite *source = mSourceRef.Get()) {
        SetStaticImage(source->GetImageId());
        SetLayer(source->mLayer);
        mDepth = source->mDepth;
        SetSize(source->mWidth, source->mHeight);
    }
}

void DreamInteractiveObjMG::ReturnHome() {
    RestoreLook();
    // Sets the position directly, as no path is flown here.
    SetPos(mHomeX, mHomeY);
    Land();
}

void DreamInteractiveObjMG::FlyHome() {
    SetCursorNamed(L"ANIM_CURSOR_ARROW");
    mState = kReturning;
    ReturnStep(0);
}

void DreamInteractiveObjMG::OnTimer(int timerId) {
    // The drag picture stays on until the object is home.
    if (timerId >= 0 && timerId <= 2) {
        ReturnStep(timerId);
    } else if (timerId == 3) {
        RestoreLook();
        // Look and idle state are back before the listener is told, so it finds the object ready
        // for another pick.
        Land();
        if (mListener) mListener->OnReturnedHome(this);
    }
}

void DreamInteractiveObjMG::MouseDown(BaseGameObj *, float x, float y, int button, int clickCount) {
    if (clickCount != 1) return;
    if (mState == kCarried && (button == 0 || button == 1)) {
        if (ClickWhileCarried(x, y, button)) {
            if (mListener) mListener->OnDropped(this);
            SetCatcherMouse(false);
        }
    } else if (mState == kIdle && button == 0) {
        if (mListener) mListener->OnPicked(this);
        if (Sprite *drag = mDragSprite.Get()) {
            SetStaticImage(drag->GetImageId());
            // Size goes with the picture; without it the drag image would be drawn at the source's
            // size.
            SetSize(drag->mWidth, drag->mHeight);
        }
        Lift(x, y);
    }
}

void DreamInteractiveObjMG::OnMouseEnter(BaseGameObj *) {
    SetCursorNamed(L"ANIM_CURSOR_WORK");
}

void DreamInteractiveObjMG::OnMouseLeave(BaseGameObj *) {
    ArrowUnlessCarried();
}

} // namespace Mire
