// The full-window fade: its darkness by kind and progress, the delay, the end after delay plus
// duration with its callback, the self-removal, the kind that fades back, and a fade without duration.
#include "objects/ShadowSceneWidget.h"

#include "framework/MireWidgetManager.h"
#include "objects/QuibScene.h"
#include "tests/objects/MediaTestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Mire::ShadowSceneWidget;

std::vector<std::string> gCalls;
void RecordCallback() {
    gCalls.push_back("callback");
}

// Smooth updates of 10 ms until the widget is done; how many it took (-1: not within 1000).
int StepsUntilDone(ShadowSceneWidget *widget) {
    for (int step = 1; step <= 1000; ++step) {
        widget->UpdateSmooth(1.0f);
        if (widget->IsDone()) return step;
    }
    return -1;
}

TEST(ShadowSceneWidgetTest, LevelByKindDuringDelayHalfWayAndEnd) {
    MediaTest::MediaTestApp app;
    struct Case {
        int kind, atDelay, halfWay;
    };
    const Case cases[] = {{Mire::FadeFromBlack, 255, 128},
                          {Mire::FadeToBlack, 0, 127},
                          {Mire::PauseOverlay, 200, 73},
                          {Mire::FadeToBlackAndBack, 0, 127}};
    for (const Case &c : cases) {
        auto *widget = new ShadowSceneWidget(c.kind, nullptr, nullptr, 400, 100);
        EXPECT_TRUE(app.GetWidgetManager()->HasWidget(widget));
        EXPECT_EQ(widget->mWidth, 1024);
        EXPECT_EQ(widget->GetLevel(), c.atDelay) << c.kind;
        for (int i = 0; i < 10; ++i) // the delay
            widget->UpdateSmooth(1.0f);
        EXPECT_EQ(widget->GetLevel(), c.atDelay) << c.kind;
        for (int i = 0; i < 20; ++i)
            widget->UpdateSmooth(1.0f);
        EXPECT_FLOAT_EQ(widget->GetElapsed(), 200);
        EXPECT_EQ(widget->GetLevel(), c.halfWay) << c.kind;
        app.GetWidgetManager()->RemoveWidget(widget);
        delete widget;
    }
}

// 600 ms after a delay of 100 ms: done after 70 steps of 10 ms, then the callback; the widget leaves
// the tree and goes at the end of the frame.
TEST(ShadowSceneWidgetTest, FadeToBlackEndsAfterDelayAndDurationAndCallsBack) {
    MediaTest::MediaTestApp app;
    gCalls.clear();
    auto *widget = new ShadowSceneWidget(Mire::FadeToBlack, nullptr, &RecordCallback, 600, 100);
    EXPECT_EQ(StepsUntilDone(widget), 71);
    EXPECT_EQ(gCalls, std::vector<std::string>{"callback"});
    EXPECT_FALSE(app.GetWidgetManager()->HasWidget(widget));
    EXPECT_TRUE(app.IsQueuedForDelete(widget));
    widget->UpdateSmooth(1.0f); // later updates of the frame call nothing again
    EXPECT_EQ(gCalls.size(), 1u);
    app.EndFrame();
}

// The scene that a fade to black closes is flagged before the callback runs.
Mire::QuibScene *gTarget = nullptr;
void RecordTargetState() {
    gCalls.push_back(gTarget->mClosing ? "callback after closing" : "callback before closing");
}

TEST(ShadowSceneWidgetTest, FadeToBlackClosesItsTargetBeforeTheCallback) {
    MediaTest::MediaTestApp app(640, 480, true);
    ASSERT_TRUE(app.started);
    gCalls.clear();
    Mire::QuibScene scene(&app);
    gTarget = &scene;
    auto *widget = new ShadowSceneWidget(Mire::FadeToBlack, &scene, &RecordTargetState, 600, 100);
    EXPECT_EQ(StepsUntilDone(widget), 71);
    EXPECT_EQ(gCalls, std::vector<std::string>{"callback after closing"});
    app.EndFrame();
}

// A scene deleted while its closing fade runs (another scene change came first) is left alone at the
// end; the callback still runs (AddressSanitizer watches the write).
TEST(ShadowSceneWidgetTest, FadeToBlackWhoseTargetIsGoneOnlyCallsBack) {
    MediaTest::MediaTestApp app(640, 480, true);
    ASSERT_TRUE(app.started);
    gCalls.clear();
    auto scene = std::make_unique<Mire::QuibScene>(&app);
    auto *widget = new ShadowSceneWidget(Mire::FadeToBlack, scene.get(), &RecordCallback, 600, 100);
    widget->UpdateSmooth(10.0f);
    scene.reset();
    EXPECT_EQ(StepsUntilDone(widget), 61);
    EXPECT_EQ(gCalls, std::vector<std::string>{"callback"});
    app.EndFrame();
}

TEST(ShadowSceneWidgetTest, FadeToBlackAndBackStartsAFadeFromBlack) {
    MediaTest::MediaTestApp app;
    gCalls.clear();
    auto *widget = new ShadowSceneWidget(Mire::FadeToBlackAndBack, nullptr, &RecordCallback, 100, 0);
    ASSERT_GT(StepsUntilDone(widget), 0);
    EXPECT_EQ(gCalls.size(), 1u);
    ASSERT_EQ(app.GetWidgetManager()->mWidgets.size(), 1u);
    auto *back = dynamic_cast<ShadowSceneWidget *>(app.GetWidgetManager()->mWidgets.front());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetKind(), Mire::FadeFromBlack);
    EXPECT_FLOAT_EQ(back->GetDelay(), 200);
    EXPECT_EQ(StepsUntilDone(back), 81);
    app.EndFrame();
}

// A fade without duration is over at its first update, fully dark (or clear), with no 0 / 0.
TEST(ShadowSceneWidgetTest, ZeroDurationFinishesAtTheFirstUpdate) {
    MediaTest::MediaTestApp app;
    gCalls.clear();
    auto *toBlack = new ShadowSceneWidget(Mire::FadeToBlack, nullptr, &RecordCallback, 0, 0);
    EXPECT_EQ(toBlack->GetLevel(), 255);
    auto *fromBlack = new ShadowSceneWidget(Mire::FadeFromBlack, nullptr, nullptr, 0, 0);
    EXPECT_EQ(fromBlack->GetLevel(), 0);
    EXPECT_EQ(StepsUntilDone(toBlack), 1);
    EXPECT_EQ(StepsUntilDone(fromBlack), 1);
    EXPECT_EQ(gCalls.size(), 1u);
    app.EndFrame();
}

TEST(ShadowSceneWidgetTest, FollowsTheApplicationWindowSize) {
    MediaTest::MediaTestApp app(800, 600);
    auto *widget = new ShadowSceneWidget(Mire::FadeFromBlack, nullptr, nullptr, 600, 100);
    EXPECT_EQ(widget->mWidth, 800);
    app.SetWindowSize(1280, 720);
    widget->UpdateSmooth(1.0f);
    EXPECT_EQ(widget->mWidth, 1280);
    EXPECT_EQ(widget->mHeight, 720);
}

} // namespace
