// The 4:3 aspect correction of a full-screen window and its cursor confinement and mouse mapping.
#include "host/HostWindow.h"
#include "platform/KFactory.h"
#include "platform/KUserInput.h"
#include "platform/KWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(WindowGeometry, AspectCorrectionBranches) {
    struct Case {
        int w, h, dw, dh;
        int branch, areaW, areaH, x, y;
        float scale;
        bool widescreen;
    } cases[] = {
        {1024, 768, 1920, 1080, 1, 1440, 1080, 240, 0, 1.40625f, true},
        {1024, 768, 1280, 1024, 2, 1280, 960, 0, 32, 1.25f, false},
        {800, 600, 800, 600, 1, 800, 600, 0, 0, 1.0f, true},      // same aspect: scale 1, no bars
        {1024, 768, 2560, 1080, 3, 1024, 768, 0, 0, 1.0f, false}, // 2.37: no correction
        {1360, 768, 1280, 1024, 2, 1280, 722, 0, 151, 1280.0f / 1360.0f, false},
    };
    for (const Case &c : cases) {
        const auto g = KWindow::computeAspectCorrection(c.w, c.h, c.dw, c.dh, true, true);
        EXPECT_EQ(g.branch, c.branch) << c.dw << "x" << c.dh;
        EXPECT_EQ(g.width, c.areaW);
        EXPECT_EQ(g.height, c.areaH);
        EXPECT_EQ(g.x, c.x);
        EXPECT_EQ(g.y, c.y);
        EXPECT_FLOAT_EQ(g.scale, c.scale);
        EXPECT_EQ(g.widescreen, c.widescreen);
        EXPECT_EQ(g.corrected, c.branch == 1 || c.branch == 2);
    }
    EXPECT_EQ(KWindow::computeAspectCorrection(1024, 768, 1920, 1080, false, true).branch, 0);
}

TEST(WindowGeometry, DesktopSizeBeforeAnyWindow) {
    int width = -1, height = -1;
    ASSERT_TRUE(KWindow::getDesktopSize(width, height));
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    Host::SetDesktopSizeOverride(1600, 900);
    EXPECT_TRUE(KWindow::getDesktopSize(width, height));
    Host::SetDesktopSizeOverride(0, 0);
    EXPECT_EQ(width, 1600);
    EXPECT_EQ(height, 900);
}

class FullScreenGeometry : public ::testing::Test {
protected:
    void TearDown() override {
        window.reset();
        Host::SetDesktopSizeOverride(0, 0);
    }
    std::unique_ptr<KWindow> window;
};

TEST_F(FullScreenGeometry, WidescreenDesktopMapsTheMouseIntoTheGame) {
    Host::SetDesktopSizeOverride(1920, 1080);
    window.reset(KFactory::createKWindow(K_OPENGL));
    window->setAspectCorrection(true);
    ASSERT_TRUE(window->createWindowAndDevice(1024, 768, 32, false, "geometry"));
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(window->isLetterboxed());
    EXPECT_EQ(window->getClientWidth(), 1440);
    EXPECT_EQ(window->getClientHeight(), 1080);
    EXPECT_EQ(window->getAreaX(), 240);

    const KWindow::Confinement c = window->computeConfinement();
    EXPECT_EQ(c.x0, 240);
    EXPECT_EQ(c.y0, 0);
    EXPECT_EQ(c.x1, 1679);
    EXPECT_EQ(c.y1, 1079);
    EXPECT_FLOAT_EQ(c.scale, 768.0f / 1080.0f);

    // The middle of the screen is the middle of the game; the bars map outside it.
    window->getHostWindow()->injectMouseMove(960, 540);
    window->pumpWindowMessages();
    EXPECT_EQ(KUserInput::getMouseX(), 512);
    EXPECT_EQ(KUserInput::getMouseY(), 384);
    window->getHostWindow()->injectMouseMove(240, 0);
    window->pumpWindowMessages();
    EXPECT_EQ(KUserInput::getMouseX(), 0);
    EXPECT_EQ(KUserInput::getMouseY(), 0);

    // Back to windowed: no correction, identity mapping.
    EXPECT_TRUE(window->toggleFullScreen(false));
    EXPECT_FALSE(window->isLetterboxed());
    EXPECT_EQ(window->getClientWidth(), 1024);
    window->getHostWindow()->injectMouseMove(300, 200);
    window->pumpWindowMessages();
    EXPECT_EQ(KUserInput::getMouseX(), 300);
    EXPECT_TRUE(window->toggleFullScreen(false)); // already windowed
}

TEST_F(FullScreenGeometry, NarrowDesktopConfinesToTheArea) {
    Host::SetDesktopSizeOverride(1280, 1024);
    window.reset(KFactory::createKWindow(K_OPENGL));
    window->setAspectCorrection(true);
    ASSERT_TRUE(window->createWindowAndDevice(1024, 768, 32, false, "narrow"));
    EXPECT_FALSE(window->isLetterboxed());
    EXPECT_EQ(window->getClientHeight(), 960);
    const KWindow::Confinement c = window->computeConfinement();
    EXPECT_EQ(c.x0, 0);
    EXPECT_EQ(c.y0, 32);
    EXPECT_EQ(c.x1, 1279);
    EXPECT_EQ(c.y1, 991);
    EXPECT_FLOAT_EQ(c.scale, 0.8f);
}

TEST_F(FullScreenGeometry, SuspendWhileWindowedDoesNothing) {
    window.reset(KFactory::createKWindow(K_OPENGL));
    ASSERT_TRUE(window->createWindowAndDevice(320, 240, 32, true, "suspend"));
    window->suspendFullScreen();
    window->flipBackBuffer(false);
    EXPECT_FALSE(window->isFullScreen());
}

TEST_F(FullScreenGeometry, SuspendedFullScreenReturnsAtTheNextFlip) {
    Host::SetDesktopSizeOverride(1920, 1080);
    window.reset(KFactory::createKWindow(K_OPENGL));
    window->setAspectCorrection(true);
    ASSERT_TRUE(window->createWindowAndDevice(1024, 768, 32, false, "suspend"));
    window->suspendFullScreen();
    EXPECT_FALSE(window->isFullScreen());
    window->flipBackBuffer(false);
    EXPECT_TRUE(window->isFullScreen());
}

} // namespace
