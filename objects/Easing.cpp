/*
 * Turns progress along a curve into a weight and blends two end values with it. Outside the
 * logistic type, the ends are returned before a curve is evaluated, so rounding in a sine or power
 * can't move them.
 */
#include "objects/Easing.h"

#include "platform/MireRandom.h"

#include <algorithm>
#include <cmath>

namespace Mire {

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kE = 2.7182819843292236f;

float Weight(int type, float t) {
    switch (type) {
    case kEaseLogistic: {
        const float d = std::clamp((t - 0.5f) * 2.0f, -1.0f, 1.0f);
        return std::clamp(1.0f / (std::pow(kE, -15.0f * d) + 1.0f), 0.0f, 1.0f);
    }
    case kEaseSineInOut:
        return (std::sin((t - 0.5f) * kPi) + 1.0f) * 0.5f;
    // Peaks at half the distance at t = 0.5 and returns towards from.
    case kEaseHalfWayAndBack:
        return std::sin(t * kPi) * 0.5f;
    case kEaseSineIn:
        return std::sin((t - 1.0f) * 0.5f * kPi) + 1.0f;
    case kEaseSineOut:
        return std::sin(t * 0.5f * kPi);
    case kEaseElastic: {
        const float s = (t + 0.08f) * 10.0f;
        return 1.0f - 2.0f * std::cos(s) / std::pow(1.9f, 0.63f * s);
    }
    default:
        return t;
    }
}
} // namespace

float EaseInterpolate(int type, float from, float to, float t) {
    // The logistic weight clamps itself and merely nears its ends: at t = 0 it is 1 / (e^15 + 1),
    // about 3e-7.
    if (type != kEaseLogistic) {
        if (t <= 0.0f) return from;
        if (t >= 1.0f) return to;
    }
    const float w = Weight(type, t);
    return (1.0f - w) * from + w * to;
}

float RandomFloat(float low, float high) {
    return low + (high - low) * float(CRand()) / float(kCRandMax);
}

float RandomFloat(float max) {
    return float(double(NextRandom()) / 2147483647.0 * max);
}

} // namespace Mire
