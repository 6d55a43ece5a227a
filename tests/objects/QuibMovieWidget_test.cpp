// The full-screen video widget: the fitted video rectangle, subtitle timing, voice and fonts, line
// breaking, skip corners and keys, the closing with its two callbacks, a video that can't be opened,
// the game's videos without subtitles, and frame pacing that waits by sleeping.
#include "objects/QuibMovieWidget.h"

#include "framework/MireWidgetManager.h"
#include "tests/objects/MediaTestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Mire::QuibMovieWidget;
using Mire::VideoRect;

TEST(QuibMovieWidgetLayoutTest, VideoIsFittedLetterboxedOrPillarboxed) {
    struct Case {
        int w, h, vw, vh;
        VideoRect rect;
    };
    // The rectangle is left, right, top, bottom. In the first case 600 / 480 = 1.25 makes the
    // video 800 wide, leaving 100 on each side. In the second 1000 / 2520 makes it 428 high,
    // leaving 86 above and below. A video without a width gives an empty rectangle instead of a
    // division by zero.
    const Case cases[] = {
        {1000, 600, 640, 480, {100, 900, 0, 600}},   // 4:3 in a wider window: pillarboxed
        {1000, 600, 2520, 1080, {0, 1000, 86, 514}}, // 21:9: a letterbox centred vertically
        {1024, 768, 1024, 768, {0, 1024, 0, 768}},
        {1000, 600, 0, 480, {0, 0, 0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuibMovieWidget::FitVideoRect(c.w, c.h, c.vw, c.vh), c.rect) << c.vw << "x" << c.vh;
}

TEST(QuibMovieWidgetLayoutTest, FontsByLanguageAndWindowWidth) {
    struct Case {
        const wchar_t *language;
        int width;
        const wchar_t *font;
        int spacing;
        const wchar_t *skipFont;
    };
    // The two widths lie on either side of the switch to smaller fonts; where exactly it happens
    // isn't fixed here. The skip font needs its own rule: for zh-chs at 800 it differs from the
    // subtitle font.
    const Case cases[] = {
        {L"en", 1024, L"FONT_VANI24", 1, L"FONT_VANI20"},
        {L"en", 800, L"FONT_VANI20", 1, L"FONT_VANI20"},
        {L"jap", 1024, L"FONT_VANI24", 3, L"FONT_VANI24"},
        {L"jap", 800, L"FONT_VANI24", 3, L"FONT_VANI24"},
        {L"ko-kr", 1024, L"FONT_VANI24", 3, L"FONT_VANI24"},
        {L"ko-kr", 800, L"WREN_FONT14_2", 2, L"WREN_FONT14_2"},
        {L"zh-chs", 1024, L"FONT_VANI24", 3, L"FONT_VANI24"},
        {L"zh-chs", 800, L"WREN_FONT14_2", 4, L"FONT_VANI24"},
    };
    for (const Case &c : cases) {
        const auto [font, spacing] = QuibMovieWidget::SubtitleFont(c.language, c.width);
        EXPECT_EQ(font, c.font);
        EXPECT_EQ(spacing, c.spacing);
        EXPECT_EQ(QuibMovieWidget::SkipFont(c.language, c.width), c.skipFont);
    }
    EXPECT_TRUE(QuibMovieWidget::BreaksCharacters(L"jap"));
    EXPECT_FALSE(QuibMovieWidget::BreaksCharacters(L"en"));
}

TEST(QuibMovieWidgetLayoutTest, SubtitleFadesInAndOutOverTwoHundredMilliseconds) {
    Mire::MovieSubtitle subtitle;
    subtitle.start = 1000;
    subtitle.end = 3000;
    // The ramp is the distance to the nearer end divided by 200 ms, held between 0 and 1: 1100 is
    // 100 ms after the start and gives 0.5, as does 2900 before the end.
    const std::pair<float, float> cases[] = {{999, 0},  {1000, 0},    {1100, 0.5f}, {1200, 1}, {2000, 1},
                                             {2800, 1}, {2900, 0.5f}, {3000, 0},    {3001, 0}};
    for (const auto &[time, ramp] : cases)
        EXPECT_FLOAT_EQ(QuibMovieWidget::SubtitleRamp(subtitle, time), ramp) << time;
}

TEST(QuibMovieWidgetLayoutTest, LongSubtitlesBreakAtSpacesOrBetweenCharacters) {
    // Replaces real font metrics. At 10 per character, "one two" is 70 wide and fits into 75,
    // while the whole text would be 130.
    const auto tenPerCharacter = [](const std::wstring &line) { return 10.0f * float(line.size()); };
    EXPECT_EQ(QuibMovieWidget::BreakSubtitle(L"one two three", false, 75, tenPerCharacter),
              (std::vector<std::wstring>{L"one two", L"three"}));
    // An ideographic full stop never starts a line: it stays with the character before it.
    const std::vector<std::wstring> lines = QuibMovieWidget::BreakSubtitle(
        L"\u3042\u3044\u3046\u3048\u3002\u304b\u304d", true, 30, tenPerCharacter);
    ASSERT_GE(lines.size(), 2u);
    for (const std::wstring &line : lines)
        EXPECT_NE(line.front(), L'\u3002');
    // The line may run past the width of 30: the fourth character has already exceeded it, and the
    // full stop is still added, making five characters.
    EXPECT_EQ(lines[0], L"\u3042\u3044\u3046\u3048\u3002");
    // Breaking between characters leaves a space after the final one, which is part of the
    // expected text.
    EXPECT_EQ(lines[1], L"\u304b\u304d ");
}

// Records the calls in order, so a test can check both their sequence and that neither comes
// twice.
class Callbacks : public Mire::QuibMovieWidget_Callbacks {
public:
    void OnMovieClosed() override { calls.push_back("closed"); }
    void OnMovieFinishing() override { calls.push_back("finishing"); }
    std::vector<std::string> calls;
};

// Drives the widget without a playable video and without real waiting. Playback time advances 10
// ms with each update, while frame pacing reads the separate clock in now; moving one doesn't move
// the other.
class QuibMovieWidgetTest : public ::testing::Test {
protected:
    QuibMovieWidgetTest() : app(1000, 600, true) {}
    ~QuibMovieWidgetTest() override { app.EndFrame(); }

    // A widget on a video that can't be opened (it counts as played), with a clock that the test moves.
    QuibMovieWidget *Make(const std::vector<Mire::MovieSubtitle> &subtitles, float endWait = 1) {
        // The two 600s are the cover's fade times in milliseconds, whereas the end wait is in
        // seconds.
        auto *widget =
            new QuibMovieWidget(&app, L"Res/video/missing.ogv", subtitles, &callbacks, 600, 600, endWait);
        widget->mPacingClock = [this] { return now; };
        // Moving the clock by the time slept lets the next frame see the wait as done, although no
        // real time passes.
        widget->mPacingSleep = [this](uint32_t ms) { sleeps.push_back(ms), now += ms; };
        // Must agree with the replaced clock, or the first wait would be measured between two
        // unrelated times.
        widget->mLastFrameTime = now;
        return widget;
    }
    // Frames of 10 ms: an update step, the smooth update, drawing.
    void Frames(QuibMovieWidget *widget, int count) {
        // Stops at the finish, because by then the widget has left the manager and is queued for
        // deletion.
        for (int i = 0; i < count && !widget->IsFinished(); ++i) {
            widget->Update();
            widget->UpdateSmooth(1.0f);
            widget->Draw(app.GetGraphics());
        }
    }

    MediaTest::MediaTestApp app;
    Callbacks callbacks;
    uint32_t now = 5000;
    std::vector<uint32_t> sleeps;
};

TEST_F(QuibMovieWidgetTest, AddsItselfWithFocusAndStartsTheIntroMusic) {
    ASSERT_TRUE(app.started);
    QuibMovieWidget *widget = Make({});
    // The constructor alone does all of this: no frame has run, and nothing here adds the widget
    // to the manager.
    EXPECT_TRUE(app.GetWidgetManager()->HasWidget(widget));
    EXPECT_EQ(app.GetWidgetManager()->GetFocusWidget(), widget);
    EXPECT_EQ(widget->mWidth, 1000);
    ASSERT_EQ(app.tracks.size(), 1u);
    EXPECT_EQ(app.tracks[0], (MediaTest::MediaTestApp::Track{2, 0.3f, false, false}));
}

// The game's own videos pass no subtitles; a video that can't be opened ends after the end wait, and
// the two callbacks come once each.
TEST_F(QuibMovieWidgetTest, UnplayableVideoWithoutSubtitlesClosesAfterTheEndWait) {
    QuibMovieWidget *widget = Make({});
    // These are exactly 1000 ms, equal to the end wait. The wait must be exceeded, so the closing
    // begins with frame 101.
    Frames(widget, 100);
    EXPECT_TRUE(callbacks.calls.empty());
    Frames(widget, 1);
    EXPECT_EQ(callbacks.calls, std::vector<std::string>{"finishing"});
    EXPECT_TRUE(widget->IsClosing());
    // The closing lasts as long as the fade of 600 ms, and after 60 frames it is only just
    // complete. The first callback marks its beginning, the second its end.
    Frames(widget, 60);
    EXPECT_FALSE(widget->IsFinished());
    Frames(widget, 2);
    EXPECT_TRUE(widget->IsFinished());
    EXPECT_EQ(callbacks.calls, (std::vector<std::string>{"finishing", "closed"}));
    EXPECT_FALSE(app.GetWidgetManager()->HasWidget(widget));
    EXPECT_TRUE(app.IsQueuedForDelete(widget));
    EXPECT_EQ(widget->GetSubtitleIndex(), 0);
}

TEST_F(QuibMovieWidgetTest, SubtitlesAdvanceAndStartTheirVoiceOnce) {
    std::vector<Mire::MovieSubtitle> subtitles(2);
    // The first value is the voice's track, and -1 stands for none, so the second line adds no
    // track.
    subtitles[0] = {5, true, 100, 300, L"First line"};
    subtitles[1] = {-1, false, 400, 500, L"Second line"};
    // An end wait of 100 s keeps the video that can't be opened from closing the widget during the
    // test.
    QuibMovieWidget *widget = Make(subtitles, 100);
    EXPECT_FALSE(widget->GetSubtitles()[0].shown);
    // This reaches 100 ms, the start time itself, which doesn't count yet; the subtitle appears in
    // the next frame.
    Frames(widget, 10);
    EXPECT_FALSE(widget->GetSubtitles()[0].shown);
    Frames(widget, 1); // elapsed 110 ms
    EXPECT_TRUE(widget->GetSubtitles()[0].shown);
    Frames(widget, 19);
    EXPECT_EQ(widget->GetSubtitleIndex(), 0);
    Frames(widget, 1); // 310 ms: the first has ended
    EXPECT_EQ(widget->GetSubtitleIndex(), 1);
    // The first track is the intro music from the constructor, the second the voice. Twenty frames
    // within the subtitle's time have not started it again.
    ASSERT_EQ(app.tracks.size(), 2u);
    EXPECT_EQ(app.tracks[1], (MediaTest::MediaTestApp::Track{5, 0, false, false}));
    Frames(widget, 30);
    EXPECT_EQ(widget->GetSubtitleIndex(), 2); // past the last one: nothing more is read
    Frames(widget, 10);
    EXPECT_EQ(app.tracks.size(), 2u);
}

TEST_F(QuibMovieWidgetTest, SkipCornersAndEscape) {
    struct Case {
        bool atTop;
        int x, y;
        bool skips;
    };
    // In the window of 1000 by 600 the skip corner is at the right, and mSkipAtTop moves it
    // between bottom and top. The last case is low enough but too far left.
    const Case cases[] = {{true, 1000 - 150, 100, true},
                          {false, 1000 - 150, 100, false},
                          {false, 1000 - 150, 500, true},
                          {true, 1000 - 150, 500, false},
                          {false, 700, 550, false}};
    for (const Case &c : cases) {
        callbacks.calls.clear();
        QuibMovieWidget *widget = Make({});
        widget->mSkipAtTop = c.atTop;
        widget->MouseDownButton(c.x, c.y, 0, 1);
        EXPECT_EQ(widget->IsClosing(), c.skips) << c.x << "," << c.y << " top " << c.atTop;
        widget->MouseDownButton(c.x, c.y, 0, 1); // a second click during the closing counts no more
        EXPECT_EQ(callbacks.calls.size(), c.skips ? 1u : 0u);
        // The widget added itself to the manager, so it has to be taken out before it is deleted
        // by hand, or the manager would keep a dangling pointer.
        app.GetWidgetManager()->RemoveWidget(widget);
        delete widget;
    }
    callbacks.calls.clear();
    QuibMovieWidget *widget = Make({});
    // Sent through the manager, so this also depends on the widget having the focus. The second
    // press falls into the closing and must not report again.
    app.GetWidgetManager()->KeyDown(24);
    app.GetWidgetManager()->KeyDown(24);
    EXPECT_EQ(callbacks.calls, std::vector<std::string>{"finishing"});
    // Without skip, neither counts.
    QuibMovieWidget *fixed = Make({});
    fixed->mSkipEnabled = false;
    fixed->MouseDownButton(990, 590, 0, 1);
    fixed->KeyDown(24);
    EXPECT_FALSE(fixed->IsClosing());
    (void)widget;
}

TEST_F(QuibMovieWidgetTest, FramesArePacedBySleepingNotSpinning) {
    QuibMovieWidget *widget = Make({});
    widget->Draw(app.GetGraphics());
    // No time has passed since the last frame, so the whole frame time of 34 ms is slept. Ten
    // milliseconds later just 24 remain.
    EXPECT_EQ(sleeps, std::vector<uint32_t>{34});
    now += 10;
    widget->Draw(app.GetGraphics());
    EXPECT_EQ(sleeps, (std::vector<uint32_t>{34, 24}));
    // Later than a full frame, so there must be no wait at all. The times are unsigned, and 34 -
    // 50 would wrap round to an enormous sleep.
    now += 50;
    widget->Draw(app.GetGraphics());
    EXPECT_EQ(sleeps.size(), 2u);
}

TEST_F(QuibMovieWidgetTest, CoverFadesInAndOut) {
    QuibMovieWidget *widget = Make({});
    EXPECT_FLOAT_EQ(widget->CoverLevel(), 0);
    Frames(widget, 30);
    // 300 ms of the 600 ms fade have passed.
    EXPECT_FLOAT_EQ(widget->CoverLevel(), 0.5f);
    Frames(widget, 30);
    // With the fade complete the level is 1.1 and not 1.
    EXPECT_FLOAT_EQ(widget->CoverLevel(), 1.1f);
    widget->KeyDown(24);
    Frames(widget, 30);
    // Halfway through the closing fade the level is back near 0.5; the tolerance allows for about
    // one frame.
    EXPECT_NEAR(widget->CoverLevel(), 0.5f, 0.02f);
}

} // namespace

namespace {

// The game's video widget shows the arrow on its own cursor.
TEST(MovieWidgetTest, ShowsTheArrowCursor) {
    MediaTest::MediaTestApp app(640, 480, true);
    ASSERT_TRUE(app.started);
    // No application is passed in, so the widget has to find the running one itself, which is why
    // app is created first. It also accepts null for the callbacks.
    auto *widget = new Mire::MovieWidget(L"Res/video/missing.ogv", {}, nullptr, 600, 600, 1);
    EXPECT_TRUE(widget->mCursorVisible);
    EXPECT_EQ(widget->GetCursorId(), L"ANIM_CURSOR_ARROW");
    EXPECT_EQ(widget->mAppPtr, &app);
}

} // namespace
