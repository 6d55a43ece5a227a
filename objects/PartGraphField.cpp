#include "objects/PartGraphField.h"

#include "platform/MireRandom.h"

#include <cmath>

namespace Mire {

void PartGraphField::CopyTo(PartGraphField &other) const {
    other.mValueScale = mValueScale;
    other.mTimeScale = mTimeScale;
    other.mMaxTime = mMaxTime;
    other.mMinValue = mMinValue;
    other.mMaxValue = mMaxValue;
    other.mDefaultValue = mDefaultValue;
    for (const Key &key : mKeys)
        other.AddKey(key.time, key.value);
}

void PartGraphField::Setup(float maxTime, float a, float b, float defaultValue) {
    mMaxTime = maxTime <= 0 ? 1.0f : maxTime;
    mMinValue = a < b ? a : b;
    mMaxValue = a < b ? b : a;
    if (a == b) mMaxValue = a + 0.001f;
    mDefaultValue = (defaultValue < mMinValue || defaultValue > mMaxValue) ? mMinValue : defaultValue;
    ResetKeys();
}

void PartGraphField::ResetKeys() {
    mKeys.clear();
    mKeys.push_back(Key{0.0f, mDefaultValue});
}

int PartGraphField::AddKey(float time, float value) {
    if (time > mMaxTime) return -1;
    size_t i = 0;
    for (; i < mKeys.size(); ++i) {
        if (mKeys[i].time == time) {
            mKeys[i].value = value;
            return int(i);
        }
        if (mKeys[i].time > time) break;
    }
    mKeys.insert(mKeys.begin() + long(i), Key{time, value});
    return int(i);
}

float PartGraphField::EvaluateCurve(float t) const {
    t = t < 0 ? 0 : (t > mMaxTime ? mMaxTime : t);
    t *= mTimeScale;
    // The axis length plus a hair, rounded to a float: from 0.25 on the hair is lost, so the end of
    // the axis wraps to its start. Nearer 0 than that the remainder is t itself.
    const float wrap = float(double(mMaxTime) + 1e-8);
    if (!(std::fabs(t) < std::fabs(wrap))) t = std::fmod(t, wrap);
    if (t >= mKeys.back().time) return mKeys.back().value * mValueScale;
    for (size_t i = 0; i < mKeys.size(); ++i) {
        const Key &key = mKeys[i];
        if (key.time < t) continue;
        if (i == 0 || FloatsEqual(key.time, t)) return key.value * mValueScale;
        const Key &previous = mKeys[i - 1];
        const float f = (t - previous.time) / (key.time - previous.time);
        return ((1 - f) * previous.value + f * key.value) * mValueScale;
    }
    return mKeys.back().value * mValueScale;
}

namespace {
float Draw() {
    return float(CRand()) / float(kCRandMax);
}
} // namespace

float PartGraphField::EvaluateRandom(const PartGraphField &base, const PartGraphField &variation, float t) {
    const float v = base.Evaluate(t) + variation.Evaluate(t) * (Draw() - 0.5f);
    return base.Clamp(v);
}

float PartGraphField::EvaluateRandomScaled(const PartGraphField &base, const PartGraphField &variation,
                                           const PartGraphField &scale, float t) {
    const float v = (base.Evaluate(t) + variation.Evaluate(t) * (Draw() - 0.5f)) * scale.Evaluate(t);
    return base.Clamp(v);
}

} // namespace Mire
