/*
 * Swings two objects between two pairs of alphas in a cycle that keeps itself going. Start enters
 * it by calling OnTimer(0); each phase starts a fade on both objects and sets the timer for the
 * other phase. The wait equals the fade time, so one phase ends about when the next begins. The
 * partners are held through handles and looked up anew at each event.
 */
#include "objects/CrossFade.h"

#include "objects/QuibScene.h"
#include "platform/MireRandom.h"

namespace Mire {

CrossFadeLightMap::CrossFadeLightMap(QuibScene *scene) : BaseGameObj(scene) {
    Init();
}

CrossFadeLightMap::CrossFadeLightMap(QuibScene *scene, BaseGameObj *first, BaseGameObj *second,
                                     float minSeconds, float maxSeconds)
    : BaseGameObj(scene) {
    Init();
    SetFirstObject(first);
    SetSecondObject(second);
    SetParams(200, 40, 200, 40, minSeconds, maxSeconds);
}

void CrossFadeLightMap::Init() {
    mScene->AddToRender(0, this);
    mUsesGuiClock = true;
    mInstant = false;
    mEasing = 0;
}

void CrossFadeLightMap::SetFirstObject(BaseGameObj *obj) {
    mFirst = obj;
    // The flag is copied when the object is set; a later change of mPassGuiClock does not reach
    // it.
    if (obj) obj->mUsesGuiClock = mPassGuiClock;
}

void CrossFadeLightMap::SetSecondObject(BaseGameObj *obj) {
    mSecond = obj;
    if (obj) obj->mUsesGuiClock = mPassGuiClock;
}

void CrossFadeLightMap::SetFirstAlphas(int phaseOne, int phaseZero) {
    // The cast keeps the low eight bits, so 256 would become 0; alphas belong in 0..255.
    mFirstPhaseOne = uint8_t(phaseOne);
    mFirstPhaseZero = uint8_t(phaseZero);
}

void CrossFadeLightMap::SetSecondAlphas(int phaseZero, int phaseOne) {
    mSecondPhaseZero = uint8_t(phaseZero);
    mSecondPhaseOne = uint8_t(phaseOne);
}

void CrossFadeLightMap::SetParams(int firstPhaseOne, int firstPhaseZero, int secondPhaseZero,
                                  int secondPhaseOne, float minSeconds, float maxSeconds) {
    SetFirstAlphas(firstPhaseOne, firstPhaseZero);
    SetSecondAlphas(secondPhaseZero, secondPhaseOne);
    mMinSeconds = minSeconds;
    mMaxSeconds = maxSeconds;
}

void CrossFadeLightMap::ApplyPhaseOneAlphas() {
    if (BaseGameObj *first = mFirst.GetLive()) first->SetAlpha(mFirstPhaseOne);
    if (BaseGameObj *second = mSecond.GetLive()) second->SetAlpha(mSecondPhaseOne);
}

void CrossFadeLightMap::Start(bool applyNow) {
    if (!mFirst.GetLive() || !mSecond.GetLive()) return;
    if (applyNow) ApplyPhaseOneAlphas();
    OnTimer(0);
}

void CrossFadeLightMap::OnTimer(int timerId) {
    BaseGameObj *first = mFirst.GetLive();
    BaseGameObj *second = mSecond.GetLive();
    // A partner destroyed by its scene ends the cross-fade.
    if (!first || !second) return;
    const double n = NextRandom();
    // Drawn anew for each phase and shared by both objects: with limits 2 and 6, a draw of half
    // 2147483647 gives 4 seconds. With mInstant the fades get 0, yet the timer still waits d.
    const float d = mMinSeconds + float((mMaxSeconds - mMinSeconds) * n / 2147483647.0);
    const float fade = mInstant ? 0 : d;
    if (timerId == 0) {
        first->FadeTo(mFirstPhaseZero, fade, mEasing);
        second->FadeTo(mSecondPhaseZero, fade, mEasing);
        SetTimer(d, 1);
    } else if (timerId == 1) {
        second->FadeTo(mSecondPhaseOne, fade, mEasing);
        first->FadeTo(mFirstPhaseOne, fade, mEasing);
        SetTimer(d, 0);
    }
}

} // namespace Mire
