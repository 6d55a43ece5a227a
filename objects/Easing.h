// The easing curves shared by object tweens and the scene's camera zoom, and the two random helpers of
// the effects and scenes. Pure functions; the random ones use the process-wide generators (main thread).
#pragma once

namespace Mire {

// Easing types of EaseInterpolate.
enum EaseType : int {
    kEaseLinear = 0,
    kEaseLogistic = 1,
    kEaseSineInOut = 2,
    kEaseHalfWayAndBack = 3,
    kEaseSineIn = 4,
    kEaseSineOut = 5,
    kEaseElastic = 6,
};

// True for the types 0..6 that EaseInterpolate knows; tweens hold their start value for any other type
// and jump to the target at the end.
inline bool IsEaseType(int type) {
    return type >= kEaseLinear && type <= kEaseElastic;
}

// The value between from and to at t (0..1) along the curve; every type but the logistic one returns
// from for t <= 0 and to for t >= 1 exactly. An unknown type is linear.
float EaseInterpolate(int type, float from, float to, float t);

// low + (high - low) * r / 32767 with r from the C-library style generator: both ends can occur.
float RandomFloat(float low, float high);
// 0..max inclusive from the global 31-bit generator.
float RandomFloat(float max);

} // namespace Mire
