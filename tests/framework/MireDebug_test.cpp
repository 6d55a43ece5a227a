// The debug keys, the rate counter and overlay texts, and screenshot numbering.
#include "framework/MireDebug.h"

#include "framework/QuibApp.h"

#include <gtest/gtest.h>

namespace {

using Mire::DebugAction;

// Each row runs twice, with debug mode on and off. The page keys depend on different control
// flags: Page Up changes speed with windowsCtrl, Page Down with engineCtrl, and with only the
// other flag set each means a screenshot. A screenshot is an action with taken false, so the two
// fields are checked separately.
TEST(MireDebugTest, KeysActOnlyInDebugModeAndControlDecidesThePageKeys) {
    struct Case {
        int key;
        bool windowsCtrl, engineCtrl;
        DebugAction action;
        bool taken;
    } cases[] = {
        {Mire::kKeyF1, false, false, DebugAction::CycleOverlay, true},
        {Mire::kKeyF2, false, false, DebugAction::ToggleProfiler, true},
        {Mire::kKeyF3, false, false, DebugAction::ToggleCoordinates, true},
        {Mire::kKeyF8, false, false, DebugAction::CreateRenderTarget, true},
        {Mire::kKeyF9, false, false, DebugAction::ReleaseRenderTarget, true},
        {Mire::kKeyF11, false, false, DebugAction::Screenshot, false},
        {Mire::kKeyPageUp, true, false, DebugAction::SpeedUp, true},
        {Mire::kKeyPageUp, false, true, DebugAction::Screenshot, false},
        {Mire::kKeyPageDown, false, true, DebugAction::SpeedDown, true},
        {Mire::kKeyPageDown, true, false, DebugAction::Screenshot, false},
        {Mire::kKeyD, true, true, DebugAction::None, false},
        {10 + 3, false, false, DebugAction::None, false}, // F4
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const Mire::DebugKeyResult on = Mire::ClassifyDebugKey(c.key, true, c.windowsCtrl, c.engineCtrl);
        EXPECT_EQ(on.action, c.action);
        EXPECT_EQ(on.taken, c.taken);
        // Same key and control flags as above, so debug mode alone makes the difference: each row
        // must now give None and not be taken.
        const Mire::DebugKeyResult off = Mire::ClassifyDebugKey(c.key, false, c.windowsCtrl, c.engineCtrl);
        EXPECT_EQ(off.action, DebugAction::None);
        EXPECT_FALSE(off.taken);
    }
}

// The expected speeds fit doubling and halving held within 50 to 800: 500 doubles to 1000 and is
// cut to 800, 60 halves to 30 and is raised to 50, and 101 halves to 50 in integers instead of
// dropping to 100.
TEST(MireDebugTest, OverlayCyclesAndSpeedStaysInItsRange) {
    int mode = 0;
    for (int i = 0; i < 3; ++i)
        mode = Mire::NextOverlayMode(mode);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(Mire::FasterGameSpeed(100), 200);
    EXPECT_EQ(Mire::FasterGameSpeed(800), 800);
    EXPECT_EQ(Mire::FasterGameSpeed(500), 800);
    EXPECT_EQ(Mire::SlowerGameSpeed(60), 50);
    EXPECT_EQ(Mire::SlowerGameSpeed(101), 50);
    EXPECT_EQ(Mire::SlowerGameSpeed(400), 200);
}

// The flag is a global, so its value is saved first and each check is made relative to it instead
// of assuming it starts off.
TEST(MireDebugTest, DeveloperKeysNeedControlAndOnlyFourChangesAnything) {
    const bool before = Mire::gTextDebugFrames;
    EXPECT_FALSE(Mire::HandleDeveloperKey(Mire::kKeyDigit4, false));
    EXPECT_EQ(Mire::gTextDebugFrames, before);
    // Covers digits 1 to 3, whose key codes must be consecutive. With control down they are taken,
    // yet leave the flag alone.
    for (int key = Mire::kKeyDigit1; key < Mire::kKeyDigit4; ++key)
        EXPECT_TRUE(Mire::HandleDeveloperKey(key, true));
    EXPECT_EQ(Mire::gTextDebugFrames, before);
    EXPECT_TRUE(Mire::HandleDeveloperKey(Mire::kKeyDigit4, true));
    EXPECT_EQ(Mire::gTextDebugFrames, !before);
    EXPECT_FALSE(Mire::HandleDeveloperKey(Mire::kKeyDigit1 + 4, true)); // 5
    // Put back so that later tests in the same process see the flag as it was.
    Mire::gTextDebugFrames = before;
}

// A rate of 0 prints a dash. Other rates are padded to three places, so 7 gets two extra spaces
// while 1234 simply runs wider.
TEST(MireDebugTest, CounterCoordinateAndOverlayTexts) {
    EXPECT_EQ(Mire::RateCounterText(L"DrawFPS", 0), L"DrawFPS: - Hz");
    EXPECT_EQ(Mire::RateCounterText(L"Update  FPS", 7), L"Update  FPS:   7 Hz");
    EXPECT_EQ(Mire::RateCounterText(L"UpdateF FPS", 1234), L"UpdateF FPS: 1234 Hz");
    EXPECT_EQ(Mire::CoordinatesText({L"a", L"b"}, 12, -3), L"a\nb\nx=12, y=-3");

    Mire::DebugOverlayInfo info;
    info.version = L"1.0";
    info.localTime = L"2026-12-12 15:00:00";
    info.windowed = false;
    info.rendererType = 3;
    info.width = 1024, info.height = 768, info.bitDepth = 32;
    info.screenWidth = 1920, info.screenHeight = 1080, info.refreshRate = 60;
    info.adapterName = "llvmpipe";
    info.osDescription = "Linux";
    info.totalVideoMemoryKb = 4096, info.freeVideoMemoryKb = 1024;
    // The order matters, since the result is compared as a whole vector. Used video memory is
    // derived as total minus free: 4096 - 1024 = 3072.
    const std::vector<std::wstring> expected = {
        L"^FFFFFF^Game Version: 1.0, Current Time: 2026-12-12 15:00:00",
        L"^FFFF00^Fullscreen DX9",
        L"^FFFF00^BackBuffer: 1024x768x32  DisplayMode: 1920x1080 @ 60Hz",
        L"^FF8000^llvmpipe",
        L"^FF00FF^Linux",
        L"^00FF80^Video Memory: [3072 Kb] Used / [4096 Kb] Availiable",
    };
    EXPECT_EQ(Mire::DebugOverlayLines(info), expected);
    // Only the second line depends on these two fields, so index 1 is enough. Renderer type 3 gave
    // DX9 above; 1 gives OpenGL and 0 gives DX8.
    info.windowed = true, info.rendererType = 1;
    EXPECT_EQ(Mire::DebugOverlayLines(info)[1], L"^FFFF00^Windowed OpenGL");
    info.rendererType = 0;
    EXPECT_EQ(Mire::DebugOverlayLines(info)[1], L"^FFFF00^Windowed DX8");
    // Mode 1 puts the overlay at the bottom, 768 - 60 = 708, and mode 2 at the top.
    EXPECT_EQ(Mire::DebugOverlayTop(1, 768, 60), 708);
    EXPECT_EQ(Mire::DebugOverlayTop(2, 768, 60), 0);
}

// The next number is the highest found plus one, so gaps are not filled: 0 and 7 give 8. With no
// files, numbering starts at 0.
TEST(MireDebugTest, ScreenshotNumberFollowsTheHighestTaken) {
    EXPECT_EQ(Mire::NextScreenshotNumber({}), 0);
    EXPECT_EQ(Mire::NextScreenshotNumber({L"image0.png", L"image7.png"}), 8);
    EXPECT_EQ(Mire::NextScreenshotNumber({L"image3.png.bak"}), 4);
    EXPECT_EQ(Mire::NextScreenshotNumber({L"image3.jpg", L"notes.txt", L"image.png", L"Image9.png"}), 4);
    EXPECT_EQ(Mire::ScreenshotPath(L"/d/Game_screenshots", 8), L"/d/Game_screenshots/image8.png");
}

// The framework's own key handler on the application: nothing outside debug mode; in it the overlay,
// coordinate display and game speed follow the keys.
TEST(MireDebugTest, ApplicationActsOnTheKeysOnlyInDebugMode) {
    Mire::QuibApp app; // no window
    // Debug mode has not been switched on yet, so the keys are refused and the state keeps its
    // defaults.
    EXPECT_FALSE(app.HandleDebugKey(Mire::kKeyF1));
    EXPECT_EQ(app.debugOverlayMode, 0);
    EXPECT_FALSE(app.HandleDebugKey(Mire::kKeyF3));
    EXPECT_FALSE(app.showCoordinates);

    app.SetDebugToggle(true);
    EXPECT_TRUE(app.HandleDebugKey(Mire::kKeyF1));
    EXPECT_EQ(app.debugOverlayMode, 1);
    // Two more presses complete the cycle of three and bring the mode back to 0.
    EXPECT_TRUE(app.HandleDebugKey(Mire::kKeyF1));
    EXPECT_TRUE(app.HandleDebugKey(Mire::kKeyF1));
    EXPECT_EQ(app.debugOverlayMode, 0);
    EXPECT_TRUE(app.HandleDebugKey(Mire::kKeyF3));
    EXPECT_TRUE(app.showCoordinates);
    EXPECT_FALSE(app.HandleDebugKey(Mire::kKeyF11));    // a screenshot, which needs a window
    // The handler takes no control flags as arguments. With no control key held, Page Up is not a
    // speed key, which is why the speed is still 100 below.
    EXPECT_FALSE(app.HandleDebugKey(Mire::kKeyPageUp)); // no control key down: also a screenshot
    EXPECT_EQ(app.GetGameSpeed(), 100);
    EXPECT_FALSE(app.HandleDebugKey(Mire::kKeyD));
    // Both displays are switched through the keys above, and drawing them without a window must
    // simply return.
    app.DrawCoordinates(); // no window: nothing to draw on
    app.DrawDebugOverlay();
    Mire::ReleaseDebugTools();
}

} // namespace
