// Tweens, paths and easing of game objects, one frame of 10 ms at a time.
#include "tests/objects/ObjectsFixture.h"

#include "objects/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using Mire::EaseInterpolate;
using ObjTest::Journal;
using ObjTest::ProbeObj;
using ObjTest::ProbeScene;

namespace {

// Checks the easing function by itself first, then drives one probe object through fade, colour,
// size, rotation, slide and path tweens. The fixture advances that object a frame at a time with
// UpdateTweens, and the tests read its fields afterwards. Completion hooks write lines into a
// shared journal, which Frames stamps with the running frame number, so a test can pin down both
// the order and the frame of a report. Most durations are in seconds, so 1.0 means 100 frames, and
// the closing report usually comes two frames later.
TEST(EaseInterpolate, TheSevenCurvesAtTheirTellingPoints) {
    struct Case {
        int type;
        float t;
        float expected;
        float tolerance;
    } cases[] = {
        {0, 0.25f, 25.0f, 1e-4f},
        {1, 0.5f, 50.0f, 1e-4f},
        {1, 0.0f, 0.0000306f, 1e-5f}, // no shortcut at the ends
        {1, 1.0f, 99.99997f, 1e-4f},
        {2, 0.25f, 14.6447f, 1e-3f},
        {3, 0.5f, 50.0f, 1e-4f}, // half-way, then back
        {3, 0.999f, 0.157f, 1e-2f},
        {3, 1.0f, 100.0f, 0},
        {4, 0.5f, 29.2893f, 1e-3f},
        {5, 0.5f, 70.7107f, 1e-3f},
        {6, 0.0001f, -0.685f, 0.01f}, // dips below the start
        {6, 0.234f, 156.2f, 0.5f},   // overshoots
        {6, 1.0f, 100.0f, 0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(EaseInterpolate(c.type, 0, 100, c.t), c.expected, c.tolerance) << "type " << c.type << " t " << c.t;
    // Type 1 is left out because it has no shortcut at the ends: on a range of 0 to 100 it gives
    // 0.0000306 at t = 0, so exact equality with the start or target would not hold.
    for (int type : {0, 2, 3, 4, 5, 6}) {
        EXPECT_EQ(EaseInterpolate(type, 10, 20, -0.5f), 10) << type;
        EXPECT_EQ(EaseInterpolate(type, 10, 20, 1.5f), 20) << type;
    }
}

TEST(RandomFloat, BothEndsAreIncludedAndEmptyRangesAreFixed) {
    // The results are random, so the range checks are repeated; the two empty ranges must give
    // their single value on each pass.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(Mire::RandomFloat(2.0f, 2.0f), 2.0f);
        EXPECT_EQ(Mire::RandomFloat(0.0f), 0.0f);
        const float a = Mire::RandomFloat(-1.0f, 1.0f), b = Mire::RandomFloat(3.0f);
        EXPECT_TRUE(a >= -1 && a <= 1) << a;
        EXPECT_TRUE(b >= 0 && b <= 3) << b;
    }
}

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : obj(&scene, "obj", &journal) {}
    // One frame; the journal line of a hook that came in it gets the frame number.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Remembers where the new lines begin, so that lines stamped by earlier frames don't
            // get a second number.
            const size_t before = journal.size();
            obj.UpdateTweens(1.0f);
            // Counted before the stamping, so the first frame is number 1; the count runs on
            // across calls of Frames within one test.
            ++frame;
            for (size_t j = before; j < journal.size(); ++j)
                journal[j] += " @" + std::to_string(frame);
        }
    }
    // The journal and the scene are declared before the object because its constructor takes their
    // addresses. Members are built in this order and destroyed in reverse, so both outlive the
    // object.
    Journal journal;
    ProbeScene scene;
    ProbeObj obj;
    int frame = 0;
};

TEST_F(TweenTest, AFadeEasesOverItsFramesAndReportsOnceAfterTheLastEasedFrame) {
    obj.FadeTo(0, 1.0f, Mire::kEaseLinear);
    int previous = 255;
    // One second is 100 frames. Frame 101 passes the duration but still writes an eased value, and
    // only frame 102 calls the hook.
    for (int i = 0; i < 101; ++i) {
        Frames(1);
        EXPECT_LE(obj.mAlpha, previous);
        previous = obj.mAlpha;
    }
    EXPECT_EQ(obj.mAlpha, 0);
    EXPECT_TRUE(journal.empty()) << "the frame that passes the duration still shows an eased value";
    Frames(3);
    EXPECT_EQ(journal, (Journal{"fade done obj @102"}));
}

TEST_F(TweenTest, AFadeShorterThanAMillisecondIsImmediateAndSilent) {
    // Half a millisecond: the alpha is set inside the call itself, so no tween is left to end and
    // no hook comes.
    obj.FadeTo(128, 0.0005f, Mire::kEaseLinear);
    EXPECT_EQ(obj.mAlpha, 128);
    Frames(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenTest, AColourTweenTurnsTheColourAndLeavesTheAlpha) {
    // The fourth argument is an alpha of 0, which the tween must ignore. After 100 of 200 frames
    // green is half-way from 255 to 0, at 127.5, hence the tolerance of 1.
    obj.ColorTo(255, 0, 0, 0, 2.0f);
    Frames(100);
    EXPECT_EQ(obj.mRed, 255);
    EXPECT_NEAR(obj.mGreen, 128, 1);
    EXPECT_EQ(obj.mAlpha, 255);
    Frames(110);
    EXPECT_EQ(obj.mGreen, 0);
    EXPECT_EQ(obj.mBlue, 0);
    EXPECT_EQ(obj.mAlpha, 255);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(TweenTest, AnElasticFadeStaysWithinTheAlphaRange) {
    obj.SetAlpha(0);
    obj.FadeTo(255, 1.0f, Mire::kEaseElastic);
    for (int i = 0; i < 110; ++i) {
        Frames(1);
        ASSERT_GE(obj.mAlpha, 0);
        ASSERT_LE(obj.mAlpha, 255) << "frame " << frame;
        // At a tenth of the duration the elastic curve is already beyond its target, so the
        // unclamped alpha would be above 255.
        if (frame == 10) {
            EXPECT_EQ(obj.mAlpha, 255) << "the overshoot is held at the top, not wrapped";
        }
    }
    EXPECT_EQ(obj.mAlpha, 255);
}

TEST_F(TweenTest, SlidesOfNoDurationAndColourTweensOfNoDurationEndInTheNextFrame) {
    obj.SlideTo(Mire::kEaseSineOut, 0.0f, 40, 50);
    obj.ColorTo(0, 0, 0, 255, 0.0f);
    EXPECT_EQ(obj.mX, 0) << "nothing before the frame";
    Frames(1);
    EXPECT_EQ(obj.mX, 40);
    EXPECT_EQ(obj.mY, 50);
    EXPECT_EQ(obj.mRed, 0);
    // The colour report comes first although the slide was started first: the order follows the
    // update of a frame, not the order of the calls.
    EXPECT_EQ(journal, (Journal{"colour done obj @1", "move done obj @1"}));
}

TEST_F(TweenTest, SizeAndRotationOfNoDurationApplyAtOnceWithTheirHook) {
    obj.SizeTo(0.0f, Mire::kEaseLinear, 80, 60);
    obj.RotateTo(45, 0.0f, Mire::kEaseLinear);
    EXPECT_EQ(obj.mWidth, 80);
    EXPECT_EQ(obj.mHalfHeight, 30);
    EXPECT_EQ(obj.mRotation, 45);
    // The lines carry no frame number because the hooks ran inside SizeTo and RotateTo, before any
    // call of Frames.
    EXPECT_EQ(journal, (Journal{"size done obj", "rotate done obj"}));
}

TEST_F(TweenTest, TheHalfWayCurveGoesToTheMiddleAndBackThenJumpsToTheTarget) {
    obj.SlideTo(Mire::kEaseHalfWayAndBack, 1.0f, 100, 0);
    Frames(51);
    EXPECT_NEAR(obj.mX, 50, 0.1);
    // Frame 101 is still eased and lies close to the start at 0; the next frame writes the target,
    // which gives the jump to 100.
    Frames(50);
    EXPECT_NEAR(obj.mX, 0, 0.5);
    Frames(1);
    EXPECT_EQ(obj.mX, 100);
    EXPECT_EQ(journal, (Journal{"move done obj @102"}));
}

TEST_F(TweenTest, AnUnknownEasingHoldsTheStartAndJumpsAtTheEnd) {
    // Easing 9 is outside the types 0 to 6. The angle stays at 0 for the 50 frames of the
    // duration, and the end of the tween still writes the target.
    obj.RotateTo(90, 0.5f, 9);
    Frames(50);
    EXPECT_EQ(obj.mRotation, 0);
    Frames(2);
    EXPECT_EQ(obj.mRotation, 90);
}

TEST_F(TweenTest, ARunningRotationTweenHoldsTheSpin) {
    // The spin is added per frame: 5 frames at 2 degrees give 10.
    obj.mSpinSpeed = 2;
    Frames(5);
    EXPECT_FLOAT_EQ(obj.mRotation, 10);
    obj.RotateTo(0, 0.1f, Mire::kEaseLinear);
    Frames(12); // the twelfth frame ends the tween
    EXPECT_FLOAT_EQ(obj.mRotation, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(obj.mRotation, 2) << "the spin comes back after the tween";
}

TEST_F(TweenTest, APathWalksItsWayPointsAtItsSpeedAndReportsTheCornerAndTheEnd) {
    obj.SetPos(10, 10);
    // Passing true starts a new path and false adds a way point to it. The result is the leg's
    // travel time: 100 units at 5 per frame take 20 frames, or 0.2 s, and the 50 units of the
    // second leg take 0.1 s.
    EXPECT_FLOAT_EQ(obj.MoveTo(5, true, 110, 10), 0.2f);
    EXPECT_FLOAT_EQ(obj.MoveTo(5, false, 110, 60), 0.1f);
    // Adding the second leg leaves the direction at that of the first, which is still to be
    // walked.
    EXPECT_EQ(obj.mDirectionCode, 6);
    Frames(20);
    EXPECT_FLOAT_EQ(obj.mX, 110);
    EXPECT_TRUE(journal.empty());
    // The corner is reached in frame 20 but reported in frame 21, which also turns the direction
    // to the next leg.
    Frames(1);
    EXPECT_EQ(journal, (Journal{"way point obj @21"}));
    EXPECT_EQ(obj.mDirectionCode, 2) << "heading straight down";
    Frames(11);
    EXPECT_FLOAT_EQ(obj.mY, 60);
    // The last way point is reported like any other, followed by the end of the move in the same
    // frame.
    EXPECT_EQ(journal, (Journal{"way point obj @21", "way point obj @32", "move done obj @32"}));
    EXPECT_FALSE(obj.mMovingAlongPath);
}

// The direction code is the numeric-keypad key pointing along the segment (y grows downwards): each
// sector on both sides of its edges.
TEST_F(TweenTest, ThePathsDirectionCodeIsTheKeypadKeyOfItsHeading) {
    // The sectors are not equal: the straight directions cover 30 degrees and the diagonals 60.
    // Key 6 changes to 3 between 14 and 16 degrees, and 3 changes to 2 between 74 and 76.
    const struct {
        float degrees;
        int code;
    } cases[] = {{0, 6},   {14, 6},  {16, 3},  {45, 3},  {74, 3},  {76, 2},  {90, 2},  {104, 2},
                 {106, 1}, {135, 1}, {164, 1}, {166, 4}, {180, 4}, {194, 4}, {196, 7}, {225, 7},
                 {254, 7}, {256, 8}, {270, 8}, {284, 8}, {286, 9}, {315, 9}, {344, 9}, {346, 6}};
    for (const auto &c : cases) {
        obj.SetPos(500, 500);
        const float radians = c.degrees * 3.1415927f / 180.0f;
        // Each case starts a fresh path, and its code and heading are ready without a frame being
        // run. Adding the sine to y makes 90 degrees point down the screen.
        obj.MoveTo(1, true, 500 + 100 * std::cos(radians), 500 + 100 * std::sin(radians));
        EXPECT_EQ(obj.mDirectionCode, c.code) << c.degrees << " degrees";
        EXPECT_NEAR(obj.mHeading, c.degrees, 0.01f);
    }
}

TEST_F(TweenTest, AMoveFromOutsideStopsThePathAndSpeedZeroArrivesInOneFrame) {
    obj.MoveTo(1, true, 100, 0);
    Frames(3);
    // Setting the position cancels the path without a report, so the five frames that follow must
    // not move the object.
    obj.SetPos(3, 50);
    Frames(5);
    EXPECT_EQ(obj.mX, 3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(obj.MoveTo(0, true, 40, 40), 0.0f) << "no travel time, no division by zero";
    Frames(1);
    EXPECT_EQ(obj.mX, 40);
    EXPECT_EQ(journal, (Journal{"way point obj @9", "move done obj @9"}));
}

TEST_F(TweenTest, AHookMayStartTheNextTweenOfItsKind) {
    struct Chained : ProbeObj {
        using ProbeObj::ProbeObj;
        // The base hook is called first because it writes the journal line that the test counts.
        void OnFadeDone() override {
            ProbeObj::OnFadeDone();
            // The condition ends the chain: the second fade finishes at 255, so its hook starts no
            // third one.
            if (mAlpha == 0) FadeTo(255, 0.05f, Mire::kEaseLinear);
        }
    } chained(&scene, "chain", &journal);
    chained.FadeTo(0, 0.05f, Mire::kEaseLinear);
    // Frames drives only the fixture's own object, so this one is updated directly and its journal
    // lines stay unnumbered. Twenty frames leave room for two fades of 5 frames with their closing
    // frames.
    for (int i = 0; i < 20; ++i)
        chained.UpdateTweens(1);
    EXPECT_EQ(chained.mAlpha, 255);
    EXPECT_EQ(journal, (Journal{"fade done chain", "fade done chain"}));
}

} // namespace
