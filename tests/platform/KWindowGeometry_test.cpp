// The 4:3 aspect correction of a full-screen window and its cursor confinement and mouse mapping.
#include "host/HostWindow.h"
#include "host/HostX11.h"
#include "platform/KFactory.h"
#include "platform/KMiscTools.h"
#include "platform/KUserInput.h"
#include "platform/KWindow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
        KMiscTools::setMessageBoxPresenter(nullptr);
        window.reset();
        Host::SetDesktopSizeOverride(0, 0);
    }
    std::unique_ptr<KWindow> window;
};

// Every renderer: OpenGL, Direct3D 9 and Direct3D 8.
class EveryRendererGeometry : public FullScreenGeometry, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Renderers, EveryRendererGeometry,
                         ::testing::Values(int(K_OPENGL), int(K_DIRECT3D9), int(K_DIRECT3D)),
                         [](const auto &info) {
                             return info.param == K_OPENGL      ? "OpenGL"
                                    : info.param == K_DIRECT3D9 ? "D3D9"
                                                                : "D3D8";
                         });

// The mapping holds from the window's first frame, before any flip.
TEST_P(EveryRendererGeometry, WidescreenDesktopMapsTheMouseIntoTheGame) {
    Host::SetDesktopSizeOverride(1920, 1080);
    window.reset(KFactory::createKWindow(GetParam()));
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

// A desktop without a window manager leaves a full-screen window at the size it had: the game is drawn
// and the mouse mapped for the size the window reports, from the next flip on.
TEST_P(EveryRendererGeometry, AFullScreenWindowLeftAtAnotherSizeFitsTheGameIntoIt) {
    window.reset(KFactory::createKWindow(GetParam()));
    window->setAspectCorrection(true);
    ASSERT_TRUE(window->createWindowAndDevice(1024, 768, 32, false, "fitted"));
    ASSERT_TRUE(window->isFullScreen());
    // The window the desktop really made has the mode's size: nothing moves.
    const int modeWidth = window->getModeWidth(), areaWidth = window->getClientWidth();
    window->flipBackBuffer(false);
    EXPECT_EQ(window->getModeWidth(), modeWidth);
    EXPECT_EQ(window->getClientWidth(), areaWidth);
    const struct {
        int width, height;    // what the window has
        int areaX, areaY;     // where the game lands
        int middleX, middleY; // the middle of the game in the window
    } cases[] = {
        {1536, 768, 256, 0, 768, 384},  // wider: bars left and right
        {1024, 1280, 0, 256, 512, 640}, // taller: bars above and below
        {2048, 1536, 0, 0, 1024, 768},  // 4:3 at twice the game's size
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        window->getHostWindow()->injectResize(c.width, c.height);
        window->flipBackBuffer(false);
        EXPECT_EQ(window->getModeWidth(), c.width);
        EXPECT_EQ(window->getModeHeight(), c.height);
        EXPECT_EQ(window->getAreaX(), c.areaX);
        EXPECT_EQ(window->getAreaY(), c.areaY);
        EXPECT_EQ(window->getClientWidth(), c.width - 2 * c.areaX);
        EXPECT_EQ(window->getClientHeight(), c.height - 2 * c.areaY);
        if (GetParam() == K_OPENGL) {
            GLint viewport[4] = {};
            glGetIntegerv(GL_VIEWPORT, viewport);
            EXPECT_EQ(viewport[0], c.areaX);
            EXPECT_EQ(viewport[1], c.areaY);
            EXPECT_EQ(viewport[2], c.width - 2 * c.areaX);
        }
        window->getHostWindow()->injectMouseMove(c.middleX, c.middleY);
        window->pumpWindowMessages();
        EXPECT_EQ(KUserInput::getMouseX(), 512);
        EXPECT_EQ(KUserInput::getMouseY(), 384);
        window->getHostWindow()->injectMouseMove(c.areaX, c.areaY);
        window->pumpWindowMessages();
        EXPECT_EQ(KUserInput::getMouseX(), 0);
        EXPECT_EQ(KUserInput::getMouseY(), 0);
    }
}

// On X11 without a window manager (Xvfb) nothing resizes a window made full screen: the game gives it
// the display's size itself, also when it comes back from the windowed mode.
TEST_P(EveryRendererGeometry, AFullScreenWindowCoversTheDisplayUnderX11) {
    window.reset(KFactory::createKWindow(GetParam()));
    window->setAspectCorrection(true);
    ASSERT_TRUE(window->createWindowAndDevice(1024, 768, 32, false, "covers"));
    ASSERT_TRUE(window->isFullScreen());
    SDL_Window *sdl = window->getHostWindow()->sdlWindow();
    int width = 0, height = 0;
    if (!Host::X11WindowSize(sdl, width, height)) GTEST_SKIP() << "not on X11";
    Host::DisplayMode desktop;
    ASSERT_TRUE(Host::GetDesktopMode(desktop));
    EXPECT_EQ(width, desktop.width);
    EXPECT_EQ(height, desktop.height);
    ASSERT_TRUE(window->toggleFullScreen(false));
    ASSERT_TRUE(Host::X11WindowSize(sdl, width, height));
    EXPECT_EQ(width, 1024);
    ASSERT_TRUE(window->toggleFullScreen(true));
    ASSERT_TRUE(Host::X11WindowSize(sdl, width, height));
    EXPECT_EQ(width, desktop.width);
    EXPECT_EQ(height, desktop.height);
}

// A cursor the engine hides, shown while the mouse was over the frame, is hidden again by a mode switch.
TEST_P(EveryRendererGeometry, ModeSwitchHidesTheCursorShownOverTheFrame) {
    Host::SetDesktopSizeOverride(1920, 1080);
    window.reset(KFactory::createKWindow(GetParam()));
    ASSERT_TRUE(window->createWindowAndDevice(320, 240, 32, true, "cursor"));
    KUserInput::hideMouseCursor();
    window->getHostWindow()->injectMouseLeave();
    window->pumpWindowMessages();
    EXPECT_EQ(Host::ShowCursor(false), -1); // shown over the frame: the count was 0
    Host::ShowCursor(true);
    window->toggleFullScreen(true);
    EXPECT_EQ(Host::ShowCursor(true), 0); // hidden again: the count was -1
    Host::ShowCursor(false);
    KUserInput::showMouseCursor();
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

// What the player could see when the box came up.
struct BoxMoment {
    std::string text;
    bool fullScreen;
    bool cursorHidden;
};
std::vector<BoxMoment> gBoxes;

bool RecordBox(const char *, const char *text) {
    gBoxes.push_back({text, KWindow::currentWindow && KWindow::currentWindow->isFullScreen(),
                      KUserInput::isCursorHidden()});
    return true;
}

TEST_F(FullScreenGeometry, ErrorBoxLeavesFullScreenAndShowsTheCursor) {
    Host::SetDesktopSizeOverride(1920, 1080);
    window.reset(KFactory::createKWindow(K_OPENGL));
    ASSERT_TRUE(window->createWindowAndDevice(1024, 768, 32, false, "box"));
    ASSERT_TRUE(window->isFullScreen());
    gBoxes.clear();
    KMiscTools::setMessageBoxPresenter(&RecordBox);

    KUserInput::hideMouseCursor();
    KMiscTools::showMessageBox("Err", "hidden cursor");
    EXPECT_TRUE(KUserInput::isCursorHidden()); // hidden again once the box is closed
    EXPECT_EQ(Host::ShowCursor(true), 0);
    EXPECT_EQ(Host::ShowCursor(false), -1);
    window->flipBackBuffer(false);
    EXPECT_TRUE(window->isFullScreen()); // back at the next flip

    KUserInput::showMouseCursor();
    KMiscTools::showMessageBoxW(L"Error!!!", L"shown cursor");
    EXPECT_FALSE(KUserInput::isCursorHidden());
    window->flipBackBuffer(false);

    ASSERT_EQ(gBoxes.size(), 2u);
    EXPECT_EQ(gBoxes[0].text, "hidden cursor");
    EXPECT_FALSE(gBoxes[0].fullScreen);
    EXPECT_FALSE(gBoxes[0].cursorHidden);
    EXPECT_EQ(gBoxes[1].text, "shown cursor");
    EXPECT_FALSE(gBoxes[1].fullScreen);
    EXPECT_FALSE(gBoxes[1].cursorHidden);
    EXPECT_TRUE(window->isFullScreen());
}

} // namespace
