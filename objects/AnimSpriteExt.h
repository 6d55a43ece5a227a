// Mire::AnimSpriteExt: an animated sprite with four linear crop tweens, a listener, and a set of commands
// carried by named timers (negative ids -8000..-7993), which scene files and scripts schedule to change
// cells, visibility, alpha, place and size later, or to blink. Main thread only.
#pragma once

#include "objects/AnimSprite.h"

namespace Mire {

class AnimSpriteExt;

class AnimSpriteExtListener {
public:
    virtual ~AnimSpriteExtListener() = default;
    virtual void OnAnimationEnd(AnimSpriteExt *sprite) { (void)sprite; }
    virtual void OnClipTweenDone(AnimSpriteExt *sprite) { (void)sprite; }
};

class AnimSpriteExt : public AnimSprite {
public:
    // Named-timer commands; the name carries the arguments.
    enum Command : int {
        kCmdSetCell = -8000,    // "%d" cell
        kCmdShow = -7999,       //
        kCmdHide = -7998,       //
        kCmdFade = -7997,       // "%d %f" alpha, seconds
        kCmdSetPos = -7996,     // "%f %f" x, y
        kCmdSize = -7995,       // "%f %f %f" width, height, seconds (logistic)
        kCmdBlink = -7994,      // toggles visibility every blink period
        kCmdSwitchCell = -7993, // alternates two cells every switch period
    };

    explicit AnimSpriteExt(QuibScene *scene);

    void UpdateTweens(float ticks) override;
    void OnNamedTimer(int timerId, const std::string &name) override;
    void OnAnimationEnd() override;

    // The right edge of the shown part (ShowLeftPart) and the bottom edge (ShowTopPart).
    void StartClipRightTween(float seconds, float target);
    void StartClipBottomTween(float seconds, float target);
    // The left edge (ShowRightPart) and the top edge (ShowBottomPart).
    void StartClipLeftTween(float seconds, float target);
    void StartClipTopTween(float seconds, float target);

    struct ClipTween {
        bool active = false;
        float elapsed = 0, duration = 0, start = 0, target = 0;
    };
    AnimSpriteExtListener *mListener = nullptr;
    ClipTween mClipLeft, mClipRight, mClipTop, mClipBottom;
    float mBlinkPeriod = 0;
    float mSwitchPeriod = 0;
    int mSwitchCells[2] = {0, 0};
    bool mSwitchToggle = false;

private:
    void StartClip(ClipTween &tween, float seconds, float start, float target);
    // Steps the tween; true when it ended in this call.
    bool StepClip(ClipTween &tween, float ticks, void (Sprite::*apply)(float));
};

} // namespace Mire
