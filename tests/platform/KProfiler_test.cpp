/*
 * Drives the profiler with a clock set by hand, so that the reported milliseconds are exact. The
 * fixture starts the clock at 1000; At moves it before sending an event, while the start and end
 * of a session take whatever time was set last. The finished report is then compared as one
 * string.
 */
#include "platform/KProfiler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

uint32_t gNow = 0;
uint32_t FakeClock() {
    return gNow;
}

class ProfilerTest : public ::testing::Test {
protected:
    ProfilerTest() {
        gNow = 1000;
        Mire::Profiler::SetClock(&FakeClock);
    }
    ~ProfilerTest() override { Mire::Profiler::SetClock(nullptr); }
    static void At(uint32_t time, const char *section, int kind) {
        gNow = time;
        Mire::Profiler::AddEvent(section, kind);
    }
};

using P = Mire::Profiler;

TEST_F(ProfilerTest, NoEventsReportsTheTotalOnly) {
    P::BeginSession();
    EXPECT_TRUE(P::IsActive());
    gNow = 1250;
    P::EndSession();
    EXPECT_FALSE(P::IsActive());
    EXPECT_EQ(P::GetReport(), "Total Time: 250 ms\n");
}

TEST_F(ProfilerTest, SectionsInNameOrderWithNestingAndStrayEnds) {
    P::BeginSession();
    At(1000, "update", P::kBegin);
    At(1010, "update", P::kBegin); // nested: counted, not timed
    At(1030, "update", P::kEnd);
    At(1040, "update", P::kEnd);
    At(1050, "draw", P::kBegin);
    At(1080, "draw", P::kEnd);
    At(1090, "never", P::kEnd); // an end without a begin changes nothing
    At(1100, "update", P::kBegin);
    At(1110, "update", P::kEnd);
    gNow = 1200;
    P::EndSession();
    // update is timed from 1000 to 1040 and from 1100 to 1110, so 50 of 200 ms is 25%; the nested
    // begin makes it 3 calls, hence 50 / 3 = 16.67 on average.
    EXPECT_EQ(P::GetReport(), "Total Time: 200 ms\n"
                              "draw (1 calls, %15.00 time): 30 ms (30.00 avg, 30 longest)\n"
                              "update (3 calls, %25.00 time): 50 ms (16.67 avg, 40 longest)\n");
}

TEST_F(ProfilerTest, ZeroTotalGivesZeroPercent) {
    P::BeginSession();
    At(1000, "s", P::kBegin);
    At(1000, "s", P::kEnd);
    P::EndSession();
    EXPECT_EQ(P::GetReport(), "Total Time: 0 ms\ns (1 calls, %0.00 time): 0 ms (0.00 avg, 0 longest)\n");
}

TEST_F(ProfilerTest, EventsOutsideASessionAreDroppedAndANewSessionStartsEmpty) {
    At(1000, "before", P::kBegin);
    P::BeginSession();
    At(1005, "a", P::kBegin);
    At(1007, "a", P::kEnd);
    gNow = 1010;
    P::EndSession();
    At(1020, "after", P::kBegin);
    P::BeginSession();
    gNow = 1030;
    P::EndSession();
    // The second session starts at 1020, the time the dropped event left on the clock, and ends at
    // 1030.
    EXPECT_EQ(P::GetReport(), "Total Time: 10 ms\n");
}

} // namespace
