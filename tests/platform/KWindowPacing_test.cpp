// Frame pacing and the frame-time average of the flip, on a clock the test steps by hand.
#include "platform/KWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

uint32_t gNow = 100000;
uint32_t FakeNow() {
    return gNow;
}
void FakeSleep(unsigned ms) {
    gNow += ms;
}

// The shared flip without a device or host window.
class BareWindow : public KWindow {
public:
    BareWindow() : KWindow("Test: ", false) {}
    bool createWindowAndDevice(int, int, int, bool, const char *, int) override { return false; }

protected:
    void presentFrame() override {}
};

class Pacing : public ::testing::Test {
protected:
    void SetUp() override { KWindow::setClock(FakeNow, FakeSleep); }
    void TearDown() override { KWindow::setClock(nullptr, nullptr); }
    // Flips back to back and returns the clock after each flip.
    std::vector<uint32_t> flips(int count) {
        std::vector<uint32_t> times;
        for (int i = 0; i < count; ++i) {
            window.flipBackBuffer(false);
            times.push_back(gNow);
        }
        return times;
    }
    BareWindow window;
};

TEST_F(Pacing, FiftyAFrameRateFlipsTwentyMillisecondsApart) {
    window.setMaxFrameRate(50);
    const auto times = flips(6);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_EQ(times[i] - times[i - 1], 20u) << i;
}

TEST_F(Pacing, SixtyFramesTakeASecondWithTheErrorCarriedOver) {
    window.setMaxFrameRate(60);
    const auto times = flips(61);
    const uint32_t waits[] = {16, 17, 16, 17, 17, 16};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(times[i + 1] - times[i], waits[i]) << i;
    const uint32_t total = times[60] - times[0];
    EXPECT_GE(total, 999u);
    EXPECT_LE(total, 1000u);
}

TEST_F(Pacing, NoPacingWithoutARate) {
    for (int rate : {0, -1}) {
        window.setMaxFrameRate(rate);
        const auto times = flips(3);
        EXPECT_EQ(times[2], times[0]) << rate;
    }
}

TEST_F(Pacing, AverageFrameTime) {
    EXPECT_DOUBLE_EQ(window.getAverageFrameTime(), 16.666666666666668);
    window.resetFrameTiming();
    for (int i = 0; i < 3; ++i) {
        window.flipBackBuffer(false);
        gNow += 20;
    }
    EXPECT_NEAR(window.getAverageFrameTime(), 40.0 / 3.0, 1e-9);
    // A long pause counts as 2000 ms; only the last eight frames count.
    gNow += 5000;
    window.flipBackBuffer(false);
    EXPECT_NEAR(window.getAverageFrameTime(), (0 + 20 + 20 + 2000) / 4.0, 1e-9);
    for (int i = 0; i < 8; ++i) {
        gNow += 10;
        window.flipBackBuffer(false);
    }
    EXPECT_NEAR(window.getAverageFrameTime(), 10.0, 1e-9);
}

TEST_F(Pacing, ResetForgetsTheLastFlip) {
    window.setMaxFrameRate(50);
    window.flipBackBuffer(false);
    window.resetFrameTiming();
    const uint32_t before = gNow;
    window.flipBackBuffer(false); // first flip after a reset does not wait
    EXPECT_EQ(gNow, before);
}

} // namespace
