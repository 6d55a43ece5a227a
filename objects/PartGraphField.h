// Value graphs of the game's own particle system: a piecewise-linear curve of one value over time, kept
// as keys sorted by time (the first always at 0). Every parameter of an effect or emitter is one graph
// or a group (base, variation and a life graph over the particle's normalised age); the owner keeps
// them as members and registers them by name. Main thread only (the random evaluations draw from the
// process-wide C-style generator).
#pragma once

#include <utility>
#include <vector>

namespace Mire {

class PartGraphField {
public:
    struct Key {
        float time = 0, value = 0;
    };

    PartGraphField() = default;
    virtual ~PartGraphField() = default;
    // Copies the scales, time axis, range and default, then adds every key to the other graph (keys
    // of the other graph at other times stay).
    virtual void CopyTo(PartGraphField &other) const;

    // A time axis of maxTime (<= 0 means 1), the range [min(a, b), max(a, b)] (a + 0.001 above a when
    // both are equal), the default (min when outside the range); then ResetKeys.
    void Setup(float maxTime, float a, float b, float defaultValue);
    // Only the key (0, default).
    void ResetKeys();
    // The index of the key; -1 (and nothing changed) for a time past the axis. A key at that very
    // time takes the new value.
    int AddKey(float time, float value);
    // The curve at t, times the value scale; t is clamped to the axis and wraps at its end (a time
    // equal to the axis length reads the first key). Never clamped to the range. Inline for the
    // particles' many graphs of a single key.
    float Evaluate(float t) const {
        if (mKeys.empty()) return 0.0f;
        if (mKeys.size() < 2 || (t > -1e-8f && t < 1e-8f)) return mKeys.front().value * mValueScale;
        return EvaluateCurve(t);
    }

    // base(t) + variation(t) * (r - 0.5), r uniform 0..1, clamped to the base graph's range.
    static float EvaluateRandom(const PartGraphField &base, const PartGraphField &variation, float t);
    // The same times scale(t), then clamped to the base graph's range.
    static float EvaluateRandomScaled(const PartGraphField &base, const PartGraphField &variation,
                                      const PartGraphField &scale, float t);

    float Clamp(float v) const { return v < mMinValue ? mMinValue : (v > mMaxValue ? mMaxValue : v); }
    const std::vector<Key> &GetKeys() const { return mKeys; }

    float mValueScale = 1.0f;
    float mTimeScale = 1.0f;
    float mMaxTime = 1.0f;
    float mMinValue = 0.0f, mMaxValue = 1.0f;
    float mDefaultValue = 0.0f;

private:
    // Evaluate of two keys or more at a time other than 0.
    float EvaluateCurve(float t) const;

    std::vector<Key> mKeys;
};

// One graph in an object that can copy it to another wrapper.
class t2dGraphField_B {
public:
    virtual ~t2dGraphField_B() = default;
    virtual void CopyTo(t2dGraphField_B &other) const { mGraph.CopyTo(other.mGraph); }

    PartGraphField mGraph;
};

} // namespace Mire
