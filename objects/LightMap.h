// Light effects that run without a script: Mire::SceneLightMap, a light overlay that breathes and
// flickers or pulses between two levels, and Mire::DreamLightning, a flash that strikes at random
// intervals; beside them Mire::ObjectSelector, which shows exactly one of a list of objects (the digit
// wheels of a combination lock), and the table of the fast inverse square root the mini-games use.
// Light maps and flashes are scene objects owned by their scene. Main thread only.
#pragma once

#include "objects/AnimSprite.h"

#include <cstdint>
#include <vector>

namespace Mire {

class SceneLightMap : public AnimSprite {
public:
    // Drawn additively, alpha 20, in flicker mode between 30 and 8, running.
    explicit SceneLightMap(QuibScene *scene);

    void OnTimer(int timerId) override;
    void OnAddedToRender() override;

    // The mode is not changed: a new light map is in flicker mode.
    void SetFlicker(int alphaA, int alphaB, bool paused);
    // Alpha A at once, then fades to B and back, each lasting base plus a random 0..extra seconds.
    void SetPulse(int alphaA, int alphaB, float baseSeconds, float extraSeconds);
    // The next light step comes 0.1 s later.
    void Resume();
    // The light keeps its alpha; a pulse fade already started runs to its end.
    void Pause();
    bool IsPaused() const { return mPausedLight; }
    // On: Resume. Off: Pause and a linear fade to 0 over the seconds. Pending steps are dropped first.
    void SetLit(bool on, float seconds);

    bool IsPulse() const { return mPulseMode; }
    bool GetToggle() const { return mToggle; }

    bool mToggle = false; // which half of the cycle runs next
    bool mPulseMode = false;
    bool mPausedLight = false;
    uint8_t mAlphaA = 0, mAlphaB = 0;
    float mBaseSeconds = 0, mExtraSeconds = 0;
};

class DreamLightning : public AnimSprite {
public:
    // Invisible (alpha 0) between strikes.
    explicit DreamLightning(QuibScene *scene);

    void OnTimer(int timerId) override;
    void OnAddedToRender() override;

    void SetTiming(float fadeSeconds, float minInterval, float maxInterval);

    float mMinInterval = 5, mMaxInterval = 10, mFadeTime = 1;

private:
    // The next strike: a single (event 0) or double (event 1) flash after a random interval.
    void ScheduleStrike(float minInterval, float maxInterval);
};

// Shows one of its objects; not a scene object. The selected index must lie inside the list.
class ObjectSelector {
public:
    // The object turns invisible at once, then the selection is applied at once.
    void AddObject(BaseGameObj *obj);
    // Every object fades to 0 and the selected one to 255, over the seconds.
    void Select(int index, float seconds);
    void HideAll(float seconds);
    void ApplySelection(float seconds);

    std::vector<BaseGameObj *> mObjects;
    int mSelected = 0;
    bool mShown = true;
};

// The 512 entries behind FastInvSqrt; filled once by the application's constructor.
void InitInvSqrtTable();
// 1/√v from the table and two Newton steps; v must be positive and finite.
float FastInvSqrt(float v);
extern uint32_t gInvSqrtTable[512];
extern bool gInvSqrtTableReady;

} // namespace Mire
