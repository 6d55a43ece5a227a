// Value graphs of the particle system: set-up of axis, range and default, keys kept sorted and
// replaced at equal times, evaluation with its clamped and wrapped time axis, and the randomised
// evaluations clamped to the base graph's range.
#include "objects/PartGraphField.h"
#include "platform/MireRandom.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Mire::PartGraphField;

TEST(PartGraphField, SetupFixesAxisRangeAndDefault) {
    struct Case {
        float maxTime, a, b, def;
        float wantMaxTime, wantMin, wantMax, wantDefault;
    };
    const Case cases[] = {
        {1000, 0, 100, 1, 1000, 0, 100, 1},
        {5, 3, 3, 9, 5, 3, 3.001f, 3},           // equal ends; the default outside the range becomes min
        {0, 0, 1, 1, 1, 0, 1, 1},                // no axis: 1
        {-2, 100, -100, -50, 1, -100, 100, -50}, // ends in either order
        {1, 0, 1, -0.5f, 1, 0, 1, 0},
    };
    for (const Case &c : cases) {
        PartGraphField g;
        g.Setup(c.maxTime, c.a, c.b, c.def);
        EXPECT_EQ(g.mMaxTime, c.wantMaxTime);
        EXPECT_EQ(g.mMinValue, c.wantMin);
        EXPECT_FLOAT_EQ(g.mMaxValue, c.wantMax);
        EXPECT_EQ(g.mDefaultValue, c.wantDefault);
        ASSERT_EQ(g.GetKeys().size(), 1u);
        EXPECT_EQ(g.GetKeys()[0].time, 0);
        EXPECT_EQ(g.GetKeys()[0].value, c.wantDefault);
    }
}

TEST(PartGraphField, OneKeyGivesItsValueEverywhere) {
    PartGraphField g;
    g.Setup(1000, 0, 100, 1);
    for (float t : {0.0f, 0.5f, 999.0f, 1000.0f, 5000.0f, -3.0f})
        EXPECT_EQ(g.Evaluate(t), 1) << t;
    g.mValueScale = 2.5f;
    EXPECT_EQ(g.Evaluate(7), 2.5f);
}

TEST(PartGraphField, EvaluatesBetweenKeysAndWrapsAtTheEndOfTheAxis) {
    PartGraphField g;
    g.Setup(1, -100, 100, 1);
    EXPECT_EQ(g.AddKey(0.5f, 3), 1);
    EXPECT_EQ(g.AddKey(1, 0), 2);
    struct Case {
        float t, value;
    };
    const Case cases[] = {
        {0, 1},        {1e-9f, 1},     {0.25f, 2}, {0.5f, 3},
        {0.75f, 1.5f}, {0.99f, 0.06f}, {1, 1}, // the end of the axis wraps to its start
        {2, 1},                                // clamped to 1, then wrapped
        {-0.5f, 1},                            // clamped to 0
    };
    for (const Case &c : cases)
        EXPECT_NEAR(g.Evaluate(c.t), c.value, 1e-5) << c.t;
    g.mValueScale = 2;
    EXPECT_NEAR(g.Evaluate(0.25f), 4, 1e-5);
    // Evaluation never clamps to the range.
    g.mValueScale = 1000;
    EXPECT_NEAR(g.Evaluate(0.5f), 3000, 1e-2);
}

TEST(PartGraphField, ShortAxesKeepTheirLastKeyAtTheEnd) {
    // Below 0.25 the wrap length stays a hair longer than the axis, so its end is not wrapped.
    PartGraphField g;
    g.Setup(0.1f, 0, 10, 0);
    g.AddKey(0.1f, 10);
    EXPECT_NEAR(g.Evaluate(0.1f), 10, 1e-5);
    EXPECT_NEAR(g.Evaluate(0.05f), 5, 1e-4);
}

TEST(PartGraphField, KeysStaySortedAndEqualTimesReplace) {
    PartGraphField g;
    g.Setup(1, 0, 10, 2);
    EXPECT_EQ(g.AddKey(1.5f, 7), -1); // past the axis: refused
    EXPECT_EQ(g.GetKeys().size(), 1u);
    EXPECT_EQ(g.AddKey(0.8f, 4), 1);
    EXPECT_EQ(g.AddKey(0.3f, 5), 1);
    EXPECT_EQ(g.AddKey(0.8f, 6), 2); // replaces
    EXPECT_EQ(g.AddKey(0, 9), 0);    // replaces the reset key
    ASSERT_EQ(g.GetKeys().size(), 3u);
    const float times[] = {0, 0.3f, 0.8f}, values[] = {9, 5, 6};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g.GetKeys()[i].time, times[i]);
        EXPECT_EQ(g.GetKeys()[i].value, values[i]);
    }
    g.ResetKeys();
    ASSERT_EQ(g.GetKeys().size(), 1u);
    EXPECT_EQ(g.GetKeys()[0].value, 2);
}

TEST(PartGraphField, CopyToMergesKeysAndCopiesTheAxis) {
    PartGraphField from, to;
    from.Setup(10, -5, 5, 1);
    from.AddKey(4, 3);
    from.mValueScale = 2;
    from.mTimeScale = 0.5f;
    to.Setup(20, 0, 100, 50);
    to.AddKey(15, 60); // kept: CopyTo adds keys, it does not reset
    from.CopyTo(to);
    EXPECT_EQ(to.mMaxTime, 10);
    EXPECT_EQ(to.mMinValue, -5);
    EXPECT_EQ(to.mMaxValue, 5);
    EXPECT_EQ(to.mDefaultValue, 1);
    EXPECT_EQ(to.mValueScale, 2);
    EXPECT_EQ(to.mTimeScale, 0.5f);
    ASSERT_EQ(to.GetKeys().size(), 3u);
    EXPECT_EQ(to.GetKeys()[0].value, 1); // replaced at time 0
    EXPECT_EQ(to.GetKeys()[1].time, 4);
    EXPECT_EQ(to.GetKeys()[2].time, 15);

    Mire::t2dGraphField_B a, b;
    a.mGraph.Setup(1, 0, 1, 0.5f);
    a.CopyTo(b);
    EXPECT_EQ(b.mGraph.mDefaultValue, 0.5f);
    EXPECT_EQ(b.mGraph.Evaluate(0), 0.5f);
}

TEST(PartGraphField, RandomEvaluationsSpreadAroundTheBaseWithinItsRange) {
    Mire::CSeedRand(7);
    PartGraphField base, variation, none, scale;
    base.Setup(1000, 0, 100, 10);
    variation.Setup(1000, 0, 2000, 4);
    none.Setup(1000, 0, 2000, 0);
    scale.Setup(1000, 0, 100, 3);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        const float v = PartGraphField::EvaluateRandom(base, variation, 5);
        low = std::min(low, v);
        high = std::max(high, v);
        EXPECT_EQ(PartGraphField::EvaluateRandom(base, none, 5), 10);
    }
    EXPECT_GE(low, 8);
    EXPECT_LE(high, 12);
    EXPECT_LT(low, 8.05f);
    EXPECT_GT(high, 11.95f);
    // Scaled, then clamped to the base's range: 10..14 times 3 reaches past 100 only when clamped.
    PartGraphField wide;
    wide.Setup(1000, 0, 2000, 80);
    float top = 0;
    for (int i = 0; i < 500; ++i)
        top = std::max(top, PartGraphField::EvaluateRandomScaled(base, wide, scale, 0));
    EXPECT_EQ(top, 100);
    EXPECT_EQ(PartGraphField::EvaluateRandomScaled(base, none, scale, 0), 30);
}

} // namespace
