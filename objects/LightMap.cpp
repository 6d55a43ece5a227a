/*
 * Runs light effects on alpha fades and timers: a timer event starts one fade or oscillation and
 * arms the next event, so an effect goes on until a step arms nothing. OnAddedToRender starts the
 * chain, and in the light map mToggle carries the phase from step to step. The object selector
 * uses the same fades but no timers. The inverse square root at the end relies on InitInvSqrtTable
 * having run first, since FastInvSqrt does not check.
 */
#include "objects/LightMap.h"

#include "objects/Easing.h"
#include "platform/MireRandom.h"

#include <cmath>
#include <cstring>

namespace Mire {

namespace {
// The generator's 31-bit range as the strike intervals divide by it.
constexpr double kNextRandomMax = 2147483647.0;
} // namespace

SceneLightMap::SceneLightMap(QuibScene *scene) : AnimSprite(scene) {
    mTypeTag = L"LightMap";
    mAdditiveBlend = true;
    SetAlpha(20);
    SetFlicker(30, 8, false);
}

void SceneLightMap::SetFlicker(int alphaA, int alphaB, bool paused) {
    mAlphaA = uint8_t(alphaA);
    mAlphaB = uint8_t(alphaB);
    mPausedLight = paused;
}

void SceneLightMap::SetPulse(int alphaA, int alphaB, float baseSeconds, float extraSeconds) {
    SetAlpha(alphaA);
    mAlphaPulse.active = false;
    mAlphaA = uint8_t(alphaA);
    mAlphaB = uint8_t(alphaB);
    mBaseSeconds = baseSeconds;
    mExtraSeconds = extraSeconds;
    mPulseMode = true;
}

void SceneLightMap::Resume() {
    mPausedLight = false;
    SetTimer(0.1, 0);
}

void SceneLightMap::Pause() {
    mPausedLight = true;
    mAlphaPulse.active = false;
}

void SceneLightMap::SetLit(bool on, float seconds) {
    KillAllTimers();
    if (on) {
        Resume();
        return;
    }
    Pause();
    FadeTo(0, seconds, kEaseLinear);
}

void SceneLightMap::OnTimer(int) {
    // A paused light arms no further timer, so the chain ends here and Resume has to start it
    // again.
    if (mPausedLight) return;
    if (mPulseMode) {
        // Base 2 and extra 1 give 2 to 3 s; fade and timer share the value, so each fade ends as
        // the next begins.
        const float d = mBaseSeconds + RandomFloat(0, mExtraSeconds);
        FadeTo(mToggle ? mAlphaB : mAlphaA, d, kEaseLinear);
        mToggle = !mToggle;
        SetTimer(d, 0);
        return;
    }
    mAlphaPulse.active = false;
    float next = 0;
    // The two halves are uneven: this one is followed after 0.2 to 0.4 s, the other after 4 to 12
    // s.
    if (!mToggle) {
        OscillateAlpha(0, mAlphaB, 40, 0);
        next = RandomFloat(0.2f, 0.4f);
    } else {
        OscillateAlpha(0, mAlphaA, RandomFloat(0.2f, 0.3f), 0);
        next = RandomFloat(4, 12);
    }
    mToggle = !mToggle;
    SetTimer(next, 0);
}

void SceneLightMap::OnAddedToRender() {
    if (mPulseMode) {
        OnTimer(0);
        return;
    }
    SetAlpha(20);
    const float r = float(CRand()) / float(kCRandMax);
    OscillateAlpha(0, mAlphaA, 0.2f + 0.1f * r, 0);
    const float r2 = float(CRand()) / float(kCRandMax);
    SetTimer(4 + 8 * r2, 0);
}

DreamLightning::DreamLightning(QuibScene *scene) : AnimSprite(scene) {
    SetAlpha(0);
}

void DreamLightning::SetTiming(float fadeSeconds, float minInterval, float maxInterval) {
    mFadeTime = fadeSeconds;
    mMinInterval = minInterval;
    mMaxInterval = maxInterval;
}

void DreamLightning::ScheduleStrike(float minInterval, float maxInterval) {
    const int event = NextRandom() & 1;
    // Scales the second random number to the interval: with 5 and 10, a number halfway up the
    // range waits about 7.5 s.
    const double n = NextRandom();
    SetTimer(minInterval + (maxInterval - minInterval) * n / kNextRandomMax, event);
}

void DreamLightning::OnAddedToRender() {
    KillAllTimers();
    ScheduleStrike(0, 3);
}

void DreamLightning::OnTimer(int timerId) {
    if (timerId == 0) {
        SetAlpha(255);
        FadeTo(0, mFadeTime, kEaseLinear);
        ScheduleStrike(mMinInterval, mMaxInterval);
    } else if (timerId == 1) {
        // A double strike dims to 75 over a quarter of the fade time, then event 0 flashes again
        // and schedules the next strike.
        SetAlpha(255);
        FadeTo(75, mFadeTime * 0.25f, kEaseLinear);
        SetTimer(mFadeTime * 0.25f, 0);
    }
}

void ObjectSelector::AddObject(BaseGameObj *obj) {
    mObjects.push_back(obj);
    obj->FadeTo(0, 0, kEaseLinear);
    ApplySelection(0);
}

void ObjectSelector::Select(int index, float seconds) {
    mSelected = index;
    ApplySelection(seconds);
}

void ObjectSelector::HideAll(float seconds) {
    // mSelected is kept, so a later ApplySelection brings the same object back.
    mShown = false;
    for (BaseGameObj *obj : mObjects)
        obj->FadeTo(0, seconds, kEaseLinear);
}

void ObjectSelector::ApplySelection(float seconds) {
    for (BaseGameObj *obj : mObjects)
        obj->FadeTo(0, seconds, kEaseLinear);
    if (mSelected >= 0 && size_t(mSelected) < mObjects.size())
        mObjects[size_t(mSelected)]->FadeTo(255, seconds, kEaseLinear);
}

uint32_t gInvSqrtTable[512];
bool gInvSqrtTableReady = false;

void InitInvSqrtTable() {
    for (uint32_t i = 0; i < 512; ++i) {
        // Places the index in the lowest exponent bit and top eight mantissa bits: 0 gives 0.5,
        // 256 gives 1.0, and 511 just under 2.
        const uint32_t bits = (i | 0x7E00u) << 15;
        float x = 0;
        std::memcpy(&x, &bits, sizeof x);
        const float y = 1.0f / std::sqrt(x);
        uint32_t out = 0;
        std::memcpy(&out, &y, sizeof out);
        gInvSqrtTable[i] = (out + 0x2000u) & 0x7F8000u;
    }
    // Entries from 256 up are used with the exponent of results below 1, so the exact 1.0 is
    // replaced by the largest mantissa, about 0.998.
    gInvSqrtTable[256] = 0x7F8000u;
    gInvSqrtTableReady = true;
}

float FastInvSqrt(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const uint32_t exponent = (bits >> 23) & 0xFFu;
    // For v = 4 the exponent is 129 and the index 256; 380 - 129 = 251 halves to 125, giving a
    // first guess near 0.499 that the two steps below bring to 0.5.
    const uint32_t out = gInvSqrtTable[(bits >> 15) & 0x1FFu] | (((380u - exponent) << 22) & 0xFF800000u);
    float y = 0;
    std::memcpy(&y, &out, sizeof y);
    y = y * (1.5f - 0.5f * v * y * y);
    y = y * (1.5f - 0.5f * v * y * y);
    return y;
}

} // namespace Mire
