// The main loop's timing with a clock the test moves: the guarded application clock, fixed 10 ms
// update steps, the smooth step, the game speed, and deferred deletion.
#include "tests/framework/AppFixture.h"

#include "platform/KProfiler.h"

#include <gtest/gtest.h>

namespace {

using AppTest::TestApp;
using AppTest::TestClock;

TEST(AppClock, StallsAreCappedAndABackwardClockAdvancesByTheAverageStep) {
    TestClock clock;
    TestApp app(clock);
    struct Reading {
        uint32_t raw, appTime;
    } readings[] = {
        {1000, 0},   // the first reading starts the clock
        {1010, 10},  // average step 10
        {1030, 30},  // average step (10 + 20) / 2 = 15
        {1030, 30},  // no step
        {900, 45},   // backwards: the average step
        {5000, 295}, // a stall of 4100 ms counts 250
        {5001, 296},
    };
    for (const Reading &r : readings) {
        clock.now = r.raw;
        EXPECT_EQ(app.GetAppTime(), r.appTime) << "raw " << r.raw;
    }
}

TEST(AppClock, TheProfilerTimesOnTheApplicationClock) {
    using Mire::Profiler;
    {
        TestClock clock;
        TestApp app(clock);
        Profiler::BeginSession(); // the clock's first reading: application time 0
        clock.now = 1100;
        Profiler::AddEvent("frame", Profiler::kBegin);
        clock.now = 5100; // a stall: the application clock counts 250 ms of it
        Profiler::AddEvent("frame", Profiler::kEnd);
        Profiler::EndSession();
        EXPECT_EQ(Profiler::GetReport(), "Total Time: 350 ms\n"
                                         "frame (1 calls, %71.43 time): 250 ms (250.00 avg, 250 longest)\n");
    }
    // Without an application the platform clock serves again.
    Profiler::BeginSession();
    Profiler::EndSession();
    EXPECT_EQ(Profiler::GetReport().rfind("Total Time: ", 0), 0u);
}

TEST(AppMainLoop, FrameTimeBecomesUpdateStepsAndASmoothStep) {
    struct Case {
        const char *name;
        uint32_t frameMs;
        int speed;
        int steps;
        double remainder;
        float smooth;
    } cases[] = {
        {"35 ms", 35, 100, 3, 5, 3.5f},      {"exactly one step waits", 10, 100, 0, 10, 1.0f},
        {"11 ms", 11, 100, 1, 1, 1.1f},      {"a 2 s stall", 2000, 100, 9, 10, 10.0f},
        {"half speed", 20, 50, 0, 10, 1.0f}, {"double speed", 20, 200, 3, 10, 4.0f},
    };
    for (const Case &c : cases) {
        TestClock clock;
        TestApp app(clock);
        app.SetGameSpeed(c.speed);
        app.RunFrame(); // starts the clock at 0: no time yet
        clock.now += 10;
        app.RunFrame(); // the first frame with a time
        ASSERT_EQ(app.updateSteps, 0) << c.name;
        ASSERT_EQ(app.GetUpdateAccumulator(), 0) << c.name;
        app.smoothSteps.clear();

        clock.now += c.frameMs;
        app.RunFrame();
        EXPECT_EQ(app.updateSteps, c.steps) << c.name;
        EXPECT_DOUBLE_EQ(app.GetUpdateAccumulator(), c.remainder) << c.name;
        ASSERT_EQ(app.smoothSteps.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(app.smoothSteps[0], c.smooth) << c.name;
    }
}

TEST(AppMainLoop, AFrameLastsAtLeastTwoMilliseconds) {
    TestClock clock;
    TestApp app(clock);
    app.RunFrame();
    clock.now += 10;
    app.RunFrame();
    app.smoothSteps.clear();
    clock.now += 1;
    clock.tick = 1; // the clock moves while the frame waits
    app.RunFrame();
    ASSERT_EQ(app.smoothSteps.size(), 1u);
    EXPECT_GE(app.smoothSteps[0], 0.2f);
    EXPECT_LE(app.smoothSteps[0], 1.0f);
}

// The frames an application leaves undrawn (every frame but each third here) are not presented: the
// window would get the last frame again, with the cursor drawn over the one already on it.
TEST(AppMainLoop, OnlyTheFramesDrawnArePresented) {
    struct PresentCounting : TestApp {
        using TestApp::TestApp;
        int presents = 0;
        void Present() override {
            ++presents;
            TestApp::Present();
        }
    };
    for (const int interval : {1, 3}) {
        TestClock clock;
        PresentCounting app(clock);
        app.SetDrawInterval(interval);
        for (int frame = 0; frame < 7; ++frame) {
            clock.now += 10;
            app.RunFrame();
        }
        EXPECT_EQ(app.presents, 7 / interval) << "drawing every " << interval;
    }
}

struct Counted {
    explicit Counted(int &counter) : deletions(counter) {}
    virtual ~Counted() { ++deletions; }
    int &deletions;
};

TEST(AppMainLoop, DeferredDeletesHappenOnceAfterTheFrame) {
    TestClock clock;
    TestApp app(clock);
    int deletions = 0;
    auto *object = new Counted(deletions);
    app.AddDeferredDelete(object);
    app.AddDeferredDelete(object); // queued once only
    EXPECT_TRUE(app.IsQueuedForDelete(object));
    app.ProcessDeferredDeletes();
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(app.IsQueuedForDelete(object));
    app.ProcessDeferredDeletes();
    EXPECT_EQ(deletions, 1);
}

// Queues an object during the frame's smooth update and tries to delete it at once.
struct QueueingApp : TestApp {
    using TestApp::TestApp;
    Counted *pending = nullptr;
    int deletionsInFrame = -1;
    void UpdateSmooth(float steps) override {
        TestApp::UpdateSmooth(steps);
        if (!pending) return;
        AddDeferredDelete(pending);
        ProcessDeferredDeletes();
        deletionsInFrame = pending->deletions;
        pending = nullptr;
    }
};

TEST(AppMainLoop, AnObjectQueuedDuringAFrameIsDeletedAtItsEnd) {
    TestClock clock;
    QueueingApp app(clock);
    int deletions = 0;
    app.pending = new Counted(deletions);
    app.RunFrame();
    EXPECT_EQ(app.deletionsInFrame, 0);
    EXPECT_EQ(deletions, 1);
}

} // namespace
