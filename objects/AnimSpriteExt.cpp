/*
 * Moves four crop edges over time and turns timer commands into sprite changes. A Start call arms
 * one ClipTween, and UpdateTweens then steps the active ones and reports each finish to mListener.
 * Commands arrive through OnNamedTimer with their arguments as text in the timer name. Blinking
 * and cell switching keep going by setting their own timer again each time it fires.
 */
#include "objects/AnimSpriteExt.h"

#include <algorithm>
#include <cstdio>

namespace Mire {

AnimSpriteExt::AnimSpriteExt(QuibScene *scene) : AnimSprite(scene) {}

void AnimSpriteExt::StartClip(ClipTween &tween, float seconds, float start, float target) {
    tween.active = true;
    tween.elapsed = 0;
    // The floor of 0.01 s keeps the division by duration in StepClip valid when seconds is zero or
    // negative.
    tween.duration = std::max(seconds, 0.01f);
    tween.start = start;
    tween.target = target;
    mCropped = true;
}

void AnimSpriteExt::StartClipRightTween(float seconds, float target) {
    StartClip(mClipRight, seconds, mCropRight, target);
}

void AnimSpriteExt::StartClipBottomTween(float seconds, float target) {
    StartClip(mClipBottom, seconds, mCropBottom, target);
}

void AnimSpriteExt::StartClipLeftTween(float seconds, float target) {
    // Left and top tweens run in the values handed to ShowRightPart and ShowBottomPart, hence the
    // inversion: a mCropLeft of 0.25 starts the tween at 0.75.
    StartClip(mClipLeft, seconds, 1.0f - mCropLeft, target);
}

void AnimSpriteExt::StartClipTopTween(float seconds, float target) {
    StartClip(mClipTop, seconds, 1.0f - mCropTop, target);
}

bool AnimSpriteExt::StepClip(ClipTween &tween, float ticks, void (Sprite::*apply)(float)) {
    if (!tween.active) return false;
    // Ticks are 10 ms units, so 5 ticks add 0.05 s.
    tween.elapsed += ticks * 0.01f;
    bool ended = false;
    if (tween.elapsed >= tween.duration) {
        // Clamping makes the last step land on the target however long the frame was.
        tween.elapsed = tween.duration;
        tween.active = false;
        ended = true;
    }
    (this->*apply)(tween.start + (tween.target - tween.start) * tween.elapsed / tween.duration);
    return ended;
}

void AnimSpriteExt::UpdateTweens(float ticks) {
    AnimSprite::UpdateTweens(ticks);
    ClipTween *tweens[4] = {&mClipLeft, &mClipRight, &mClipTop, &mClipBottom};
    void (Sprite::*applies[4])(float) = {&Sprite::ShowRightPart, &Sprite::ShowLeftPart, &Sprite::ShowBottomPart,
                                          &Sprite::ShowTopPart};
    // StepClip clears active before the listener hears of the end, so the callback may start the
    // same tween again.
    for (int i = 0; i < 4; ++i)
        if (StepClip(*tweens[i], ticks, applies[i]) && mListener) mListener->OnClipTweenDone(this);
}

void AnimSpriteExt::OnNamedTimer(int timerId, const std::string &name) {
    AnimSprite::OnNamedTimer(timerId, name);
    switch (timerId) {
    case kCmdSetCell: {
        int cell = 0;
        // Text that doesn't parse in full leaves the sprite unchanged; the other commands with
        // arguments do the same.
        if (std::sscanf(name.c_str(), "%d", &cell) == 1) SetCell(cell);
        break;
    }
    case kCmdShow:
        SetVisible(true);
        break;
    case kCmdHide:
        SetVisible(false);
        break;
    case kCmdFade: {
        int alpha = 0;
        float seconds = 0;
        if (std::sscanf(name.c_str(), "%d %f", &alpha, &seconds) == 2) FadeTo(alpha, seconds, 0);
        break;
    }
    case kCmdSetPos: {
        float x = 0, y = 0;
        if (std::sscanf(name.c_str(), "%f %f", &x, &y) == 2) SetPos(x, y);
        break;
    }
    case kCmdSize: {
        float width = 0, height = 0, seconds = 0;
        if (std::sscanf(name.c_str(), "%f %f %f", &width, &height, &seconds) == 3) SizeTo(seconds, 1, width, height);
        break;
    }
    case kCmdBlink:
        SetVisible(!mVisible);
        // Setting the timer again under the same id and name keeps the blink alive until that
        // timer is killed.
        SetNamedTimer(mBlinkPeriod, kCmdBlink, name);
        break;
    case kCmdSwitchCell:
        // With the toggle initially false, the first switch shows mSwitchCells[1].
        SetCell(mSwitchToggle ? mSwitchCells[0] : mSwitchCells[1]);
        mSwitchToggle = !mSwitchToggle;
        SetNamedTimer(mSwitchPeriod, kCmdSwitchCell, name);
        break;
    default:
        break;
    }
}

void AnimSpriteExt::OnAnimationEnd() {
    AnimSprite::OnAnimationEnd();
    if (mListener) mListener->OnAnimationEnd(this);
}

} // namespace Mire
