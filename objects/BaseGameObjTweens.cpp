// The tweens, paths and spin of Mire::BaseGameObj, run once a frame by the scene's smooth update.
#include "objects/BaseGameObj.h"

#include "objects/Easing.h"

#include <algorithm>
#include <cmath>

namespace Mire {

namespace {
// The eased value, or the start value held for an easing type without a curve.
float Ease(int type, float from, float to, float t) {
    return IsEaseType(type) ? EaseInterpolate(type, from, to, t) : from;
}

// Colour and alpha values are whole and stay in 0..255: an overshooting curve (elastic) must not wrap.
int Channel(float value) {
    // Rounds first, then clamps: 260.4 becomes 260 and then 255.
    return std::clamp(int(std::lround(value)), 0, 255);
}

float Fraction(const BaseGameObj::Tween &tween) {
    return tween.duration > 0 ? tween.elapsed / tween.duration : 1.0f;
}
} // namespace

// A time under a millisecond sets the alpha at once, cancels a running fade and returns without
// OnFadeDone; otherwise UpdateTweens carries the fade and calls the hook at its end.
void BaseGameObj::FadeTo(int alpha, float seconds, int easing) {
    if (seconds < 0.001f) {
        mFadeTween.active = false;
        SetColor(mRed, mGreen, mBlue, alpha);
        return;
    }
    mFadeTween.start = mAlpha;
    mFadeTween.target = alpha;
    mFadeTween.elapsed = 0;
    mFadeTween.duration = seconds;
    mFadeTween.easing = easing;
    mFadeTween.active = true;
}

// Has no immediate branch: with 0 seconds the colour changes at the next UpdateTweens, which also
// calls OnColorTweenDone.
void BaseGameObj::ColorTo(int red, int green, int blue, int alpha, float seconds) {
    (void)alpha; // only the colour is animated; the object keeps its alpha
    mColorTween.start[0] = mRed;
    mColorTween.start[1] = mGreen;
    mColorTween.start[2] = mBlue;
    mColorTween.target[0] = red;
    mColorTween.target[1] = green;
    mColorTween.target[2] = blue;
    mColorTween.elapsed = 0;
    mColorTween.duration = seconds;
    mColorTween.easing = kEaseLinear;
    mColorTween.active = true;
}

void BaseGameObj::SizeTo(float seconds, int easing, float width, float height) {
    if (FloatIsZero(seconds)) {
        // Switched off before the hook runs, so a SizeTo made inside OnSizeTweenDone stays active.
        // On this path the hook runs within the caller's own call.
        mSizeTween.active = false;
        SetSize(width, height);
        OnSizeTweenDone();
        return;
    }
    mSizeTween.startWidth = mWidth;
    mSizeTween.startHeight = mHeight;
    mSizeTween.targetWidth = width;
    mSizeTween.targetHeight = height;
    mSizeTween.elapsed = 0;
    mSizeTween.duration = seconds;
    mSizeTween.easing = easing;
    mSizeTween.active = true;
}

// The angle is eased as a plain number, with no search for the shorter way round: a linear turn
// from 350 to 10 runs down through 180, not up through 360.
void BaseGameObj::RotateTo(float degrees, float seconds, int easing) {
    if (FloatIsZero(seconds)) {
        mRotationTween.active = false;
        SetRotation(degrees);
        OnRotateDone();
        return;
    }
    mRotationTween.start = mRotation;
    mRotationTween.target = degrees;
    mRotationTween.elapsed = 0;
    mRotationTween.duration = seconds;
    mRotationTween.easing = easing;
    mRotationTween.active = true;
}

void BaseGameObj::SlideTo(int easing, float seconds, float x, float y) {
    mSlideTween.startX = mX;
    mSlideTween.startY = mY;
    mSlideTween.targetX = x;
    mSlideTween.targetY = y;
    mSlideTween.easing = easing;
    mSlideTween.easingY = easing;
    mSlideTween.elapsed = 0;
    mSlideTween.duration = seconds;
    // A slide and a path would both write the position, so starting one ends the other; MoveTo
    // does the same to the slide.
    mMovingAlongPath = false;
    mSlideTween.active = true;
}

// Aims from the present position: from (0, 0) to (30, 40) at speed 5 the length is 50, the
// direction (0.6, 0.8) and the velocity (3, 4) per tick. A target at the present position gives
// velocity 0, which PathStep takes as arrival.
void BaseGameObj::SetPathSegment(const Vec2 &target, float speed) {
    mPathTarget = target;
    mPathSpeed = speed;
    const float dx = target.x - mX, dy = target.y - mY;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float ux = length > 0 ? dx / length : 0.0f, uy = length > 0 ? dy / length : 0.0f;
    mPathVelocity = Vec2{ux * speed, uy * speed};
    // The clamp keeps a rounding error just above 1 from making acos return NaN. acos covers 0 to
    // 180, so a negative uy is mirrored: direction (0, -1) gives 90, then 270, and code 8 below.
    float heading = std::acos(std::clamp(ux, -1.0f, 1.0f)) * 180.0f / 3.1415927f;
    if (uy < 0) heading = 360.0f - heading;
    mHeading = heading;
    // The sector around 0 wraps past 360 and has to be tested first: a heading of 5 would
    // otherwise match the next branch. Sectors on the axes are 30 degrees wide, the diagonal ones
    // 60.
    if (heading > 345 || heading <= 15)
        mDirectionCode = 6;
    else if (heading <= 75)
        mDirectionCode = 3;
    else if (heading <= 105)
        mDirectionCode = 2;
    else if (heading <= 165)
        mDirectionCode = 1;
    else if (heading <= 195)
        mDirectionCode = 4;
    else if (heading <= 255)
        mDirectionCode = 7;
    else if (heading <= 285)
        mDirectionCode = 8;
    else
        mDirectionCode = 9;
}

// Begins a path or adds a point to the running one, and returns the travel time in seconds of this
// new leg alone; earlier legs and mSpeedMultiplier are not counted.
float BaseGameObj::MoveTo(float speed, bool clearPath, float x, float y) {
    mSlideTween.active = false;
    mSnapAtPathEnd = true;
    if (clearPath) {
        mWayPoints.clear();
        mWaySpeeds.clear();
        mMovingAlongPath = false;
    }
    const Vec2 from = mMovingAlongPath && !mWayPoints.empty() ? mWayPoints.back() : Vec2{mX, mY};
    const Vec2 point{x, y};
    mWayPoints.push_back(point);
    mWaySpeeds.push_back(speed);
    // With a path under way the point waits in the queue. The point being travelled to is queued
    // as well, because PathStep removes the front entry on arrival.
    if (!mMovingAlongPath) {
        SetPathSegment(point, speed);
        mMovingAlongPath = true;
    }
    const float dx = x - from.x, dy = y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Speed 0 puts the object on the point at the next frame: no travel time, and no division by 0.
    if (distance < 0.0001f || speed <= 0) return 0;
    // A step counts as a hundredth of a second: 300 units at speed 15 make 20 steps, so 0.2
    // seconds.
    const float steps = distance / speed;
    return steps < 1 ? 0.0f : steps * 0.01f;
}

// Leaves mMovingAlongPath alone: an object on its way still finishes the present segment, then
// PathStep finds the lists empty and ends the path.
void BaseGameObj::ClearPath() {
    mWayPoints.clear();
    mWaySpeeds.clear();
}

void BaseGameObj::PathStep(float ticks) {
    mPathLock = true;
    const float stepX = mPathVelocity.x * ticks * mSpeedMultiplier;
    const float stepY = mPathVelocity.y * ticks * mSpeedMultiplier;
    // An axis passes the target when the step moves along it and leaves the target behind.
    auto passes = [](float remaining, float step) {
        // remaining is what is left after the step: going from 98 to 100 with step 3 it is -1
        // against +3, so the target is passed. Landing exactly on it leaves 0 and does not count;
        // arrival is then noticed a frame later.
        return step != 0 && remaining != 0 && (remaining > 0) != (step > 0);
    };
    const bool moving = !FloatIsZero(mPathVelocity.x) || !FloatIsZero(mPathVelocity.y);
    if (moving && !passes(mPathTarget.x - (mX + stepX), stepX) && !passes(mPathTarget.y - (mY + stepY), stepY)) {
        SetPos(mX + stepX, mY + stepY);
    } else {
        if (!mWayPoints.empty()) mWayPoints.erase(mWayPoints.begin());
        if (!mWaySpeeds.empty()) mWaySpeeds.erase(mWaySpeeds.begin());
        if (!mWayPoints.empty() && !mWaySpeeds.empty()) {
            // In mid-path the object is not put on the point it reached: the next segment is aimed
            // from where it stands, and movement goes on in the next frame.
            SetPathSegment(mWayPoints.front(), mWaySpeeds.front());
            OnWayPointReached();
        } else {
            // Cleared before the hooks, so a MoveTo made inside OnMoveDone begins a new path that
            // nothing here switches off again.
            mMovingAlongPath = false;
            if (mSnapAtPathEnd) SetPos(mPathTarget.x, mPathTarget.y);
            OnWayPointReached();
            OnMoveDone();
        }
    }
    mPathLock = false;
}

namespace {
// One frame of a tween: at its end it is switched off and done() sets the target and calls the hook,
// otherwise eased(t) shows the value at t and the tween's time moves on.
template <class Done, class Eased> void RunTween(BaseGameObj::Tween &tween, float dt, Done done, Eased eased) {
    if (!tween.active) return;
    // Elapsed against duration first: a tween of duration 0 ends without dividing by it.
    if (tween.elapsed >= tween.duration || std::fabs(Fraction(tween) - 1.0f) < 1e-8f) {
        tween.active = false;
        done();
        return;
    }
    // Shows the value for the time before this frame is added: with duration 1 and dt 0.5, three
    // frames show t = 0, t = 0.5 and then the target.
    eased(Fraction(tween));
    tween.elapsed += dt;
}
} // namespace

void BaseGameObj::UpdateTweens(float ticks) {
    // Tweens count time as ticks times mStepDuration; the path and the spin take the bare ticks,
    // as their speeds are per tick.
    const float dt = ticks * mStepDuration;
    ColorTween &colour = mColorTween;
    RunTween(
        colour, dt,
        [&] {
            SetColor(colour.target[0], colour.target[1], colour.target[2], mAlpha);
            OnColorTweenDone();
        },
        [&](float t) {
            int channel[3];
            for (int i = 0; i < 3; ++i)
                channel[i] = Channel(Ease(colour.easing, float(colour.start[i]), float(colour.target[i]), t));
            // The colour tween passes on the current alpha and the fade below the current colour,
            // so both can run in one frame without undoing each other.
            SetColor(channel[0], channel[1], channel[2], mAlpha);
        });
    FadeTween &fade = mFadeTween;
    RunTween(
        fade, dt,
        [&] {
            SetColor(mRed, mGreen, mBlue, fade.target);
            OnFadeDone();
        },
        [&](float t) {
            SetColor(mRed, mGreen, mBlue, Channel(Ease(fade.easing, float(fade.start), float(fade.target), t)));
        });
    if (mMovingAlongPath) PathStep(ticks);
    SizeTween &size = mSizeTween;
    RunTween(
        size, dt,
        [&] {
            SetSize(size.targetWidth, size.targetHeight);
            OnSizeTweenDone();
        },
        [&](float t) {
            SetSize(Ease(size.easing, size.startWidth, size.targetWidth, t),
                    Ease(size.easing, size.startHeight, size.targetHeight, t));
        });
    SlideTween &slide = mSlideTween;
    RunTween(
        slide, dt,
        [&] {
            SetPos(slide.targetX, slide.targetY);
            OnMoveDone();
        },
        [&](float t) {
            SetPos(Ease(slide.easing, slide.startX, slide.targetX, t),
                   Ease(slide.easingY, slide.startY, slide.targetY, t));
        });
    RotationTween &turn = mRotationTween;
    // A rotation tween holds back the spin, in its last frame too; the spin later goes on from the
    // angle the tween left.
    if (turn.active) {
        RunTween(
            turn, dt,
            [&] {
                SetRotation(turn.target);
                OnRotateDone();
            },
            [&](float t) { SetRotation(Ease(turn.easing, turn.start, turn.target, t)); });
    } else if (!FloatIsZero(mSpinSpeed)) {
        SetRotation(mRotation + ticks * mSpinSpeed);
    }
}

} // namespace Mire
