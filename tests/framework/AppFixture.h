// The application tests' fixtures: a small game application class that does in the framework's hooks
// what the game's own class does, a clock the test moves by hand, a recording widget, and a data tree
// written by the test (resource list, strings, settings, a sound) in which the application starts.
#pragma once

#include "framework/MireWidget.h"
#include "framework/QuibApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace AppTest {

// Each reading returns now and then moves it on by tick.
struct TestClock {
    uint32_t now = 1000;
    uint32_t tick = 0;
    uint32_t Read() {
        const uint32_t value = now;
        now += tick;
        return value;
    }
};

class TestApp : public Mire::QuibApp {
public:
    explicit TestApp(TestClock &clock);
    ~TestApp() override;

    bool Init() override;
    void PreShutdown() override;
    void UpdateFrames() override;
    void UpdateSmooth(float steps) override;
    bool HandleDebugKey(int) override { return false; }

    // The sample and music managers alone, for tests that run without a window.
    void MakeSoundManagers();
    // Keeps the back buffer of every frame as Present is about to show it (after the target copy, the
    // overlay and the cursor), in frame: width x height pixels 0xAABBGGRR.
    void DrawDebugOverlay() override;
    bool captureFrames = false;
    std::vector<uint32_t> frame;
    // The frame's pixel at (x, y) as 0xRRGGBB.
    uint32_t FramePixel(int x, int y) const;

    int updateSteps = 0;
    std::vector<float> smoothSteps;
    bool profilesDamaged = false;
    bool noPlayer = false;
    int closeAfterUpdates = -1; // asks the window to close after that many update steps
};

// Mouse and key input as the widget received it, one line each.
class RecordingWidget : public Mire::Widget {
public:
    void MouseMove(int x, int y) override;
    void MouseDownButton(int x, int y, int button, int clicks) override;
    void MouseUpButton(int x, int y, int button, int clicks) override;
    void MouseWheel(int notches) override;
    void KeyDown(int keyCode) override;
    void KeyUp(int keyCode) override;
    void KeyChar(wchar_t character) override;
    std::vector<std::string> seen;
};

// While it lives the application draws one frame in `every`, for tests that let time pass: the game
// advances with its updates alone, and drawing every frame was most of such a test's time. At its end
// the frame the test goes on from is drawn if it was not, so the next input (whose hit tests follow the
// draw order) and the checks meet the frame a player would see.
class SparseDrawing {
public:
    SparseDrawing(Mire::MireAppBase &app, int every) : app_(app) { app_.SetDrawInterval(every); }
    ~SparseDrawing() {
        app_.SetDrawInterval(1);
        if (app_.FramesSinceDraw() > 0)
            if (Mire::Graphics *g = app_.GetGraphics()) app_.Draw(g);
    }
    SparseDrawing(const SparseDrawing &) = delete;
    SparseDrawing &operator=(const SparseDrawing &) = delete;

private:
    Mire::MireAppBase &app_;
};

// Movies on a test's clock: while it lives every movie reads `now` for its time, and a movie's update,
// which in the game sleeps a millisecond to leave the processor to its decode thread, waits instead until
// every movie's decoder has done all it can. On the machine's clock a movie ended after its length in
// real time however many frames a test ran, and on a busy machine its decoder fell behind the frames: a
// movie now plays alike on any machine, as on a fast one. One at a time; main thread.
class MoviesOnTestClock {
public:
    explicit MoviesOnTestClock(const uint32_t &now);
    ~MoviesOnTestClock();
    MoviesOnTestClock(const MoviesOnTestClock &) = delete;
    MoviesOnTestClock &operator=(const MoviesOnTestClock &) = delete;
};

// The software device into a window without OpenGL, and sound mixed into nothing on the test clock's
// terms (no thread, no device): what the application tests start with.
void UseHeadlessDevices();

// A fresh data folder with the tree of a small game; the working directory is restored afterwards.
class AppTreeTest : public ::testing::Test {
protected:
    AppTreeTest();
    ~AppTreeTest() override;

    void Write(const std::string &path, const std::string &bytes);
    // The application made on the tree, with null sound output driven by the test clock.
    std::unique_ptr<TestApp> MakeApp();
    static std::string AppDataFolder();
    // The application's own log.txt, one message a line without the time stamps.
    static std::vector<std::string> LogLines();
    static bool Logged(const std::string &line);

    std::string dataDir;
    TestClock clock;

private:
    std::filesystem::path previousDir;
};

} // namespace AppTest
