// Mire::CrossFadeLightMap: two scene objects that cross-fade into each other on random timers (a lamp
// lit and unlit, a window by day and by night). It draws nothing itself and runs on the GUI clock, as do
// the two objects once set; the objects stay the scene's. Main thread only.
#pragma once

#include "objects/BaseGameObj.h"

#include <cstdint>

namespace Mire {

class CrossFadeLightMap : public BaseGameObj {
public:
    // Puts itself into the scene (GUI layer 0, on the GUI clock).
    explicit CrossFadeLightMap(QuibScene *scene);
    // Alphas preset: first 200 in phase 1 and 40 in phase 0, second 200 in phase 0 and 40 in phase 1.
    CrossFadeLightMap(QuibScene *scene, BaseGameObj *first, BaseGameObj *second, float minSeconds,
                      float maxSeconds);

    void OnTimer(int timerId) override;

    void SetFirstObject(BaseGameObj *obj);
    void SetSecondObject(BaseGameObj *obj);
    void SetFirstAlphas(int phaseOne, int phaseZero);
    void SetSecondAlphas(int phaseZero, int phaseOne);
    void SetParams(int firstPhaseOne, int firstPhaseZero, int secondPhaseZero, int secondPhaseOne,
                   float minSeconds, float maxSeconds);
    void ResetEasing() { mEasing = 0; }
    // Nothing unless both objects are set. With applyNow the phase-1 alphas are set at once; phase 0
    // begins at once.
    void Start(bool applyNow);
    void ApplyPhaseOneAlphas();

    BaseGameObj *GetFirstObject() const { return mFirst.Get(); }
    BaseGameObj *GetSecondObject() const { return mSecond.Get(); }

    ObjHandle<BaseGameObj> mFirst, mSecond;
    bool mPassGuiClock = true;
    uint8_t mFirstPhaseOne = 0, mFirstPhaseZero = 0, mSecondPhaseZero = 0, mSecondPhaseOne = 0;
    float mMinSeconds = 0, mMaxSeconds = 0;
    // The alphas change at the start of each phase instead of over it.
    bool mInstant = false;
    int mEasing = 0;

private:
    void Init();
};

} // namespace Mire
