// The renderer factory and the OpenGL window on the offscreen video driver: creation and its log lines,
// the capability probe, clearing, flipping and reading the frame back, and saving it to a file.
#include "platform/KFactory.h"
#include "platform/KImage.h"
#include "platform/KLog.h"
#include "platform/KUserInput.h"
#include "platform/gl/KWindowGL.h"
#include "tests/platform/LogTestSupport.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The engine log of this test process, written to a file of its own.
class LogFile {
public:
    LogFile() : path(MireTest::MakeTempDir("log") + "/log.txt") {
        KLog::open(MireTest::WidePath(path).c_str(), "window", "test");
    }
    std::vector<std::string> messages() const { return MireTest::LogMessages(MireTest::ReadFileBytes(path)); }
    bool has(const std::string &message) const {
        const auto all = messages();
        return std::find(all.begin(), all.end(), message) != all.end();
    }
    std::string path;
};

TEST(Factory, UnknownTypesAndNothingBeforeTheFirstWindow) {
    MIRE_EXPECT_IN_FRESH_PROCESS({
        EXPECT_EQ(KFactory::createKGraphic(), nullptr);
        EXPECT_EQ(KFactory::createKBatch(), nullptr);
        EXPECT_EQ(KFactory::createKWindow(2), nullptr);
        EXPECT_EQ(KFactory::createKWindow(7), nullptr);
        EXPECT_EQ(KFactory::getRendererType(), -1);
    });
}

TEST(Factory, DirectXWindowsFailLikeAMissingLibrary) {
    // The software device stands in for both libraries; switched off, they are missing.
    setenv("MIRE_SOFTWARE_DEVICE", "0", 1);
    LogFile log;
    struct Case {
        int type;
        const char *lines[2];
    } cases[] = {
        {K_DIRECT3D9,
         {"D3D9: creating 800x600 game window (windowed mode)", "D3D9: couldn't open d3d9.dll, ERROR"}},
        {K_DIRECT3D,
         {"D3D8: creating 800x600 game window (windowed mode)", "D3D8: couldn't open d3d8.dll, ERROR"}},
    };
    // A window that failed doesn't become the current one: the current window stays what it was (a test
    // before this one in the process may keep a window of its own open).
    KWindow *const current = KWindow::currentWindow;
    for (const Case &c : cases) {
        std::unique_ptr<KWindow> window(KFactory::createKWindow(c.type));
        ASSERT_TRUE(window);
        EXPECT_EQ(KFactory::getRendererType(), c.type);
        EXPECT_FALSE(window->createWindowAndDevice(800, 600, 32, true, "x"));
        EXPECT_TRUE(log.has(c.lines[0]));
        EXPECT_TRUE(log.has(c.lines[1]));
        EXPECT_EQ(KWindow::currentWindow, current);
    }
    unsetenv("MIRE_SOFTWARE_DEVICE");
}

class OpenGLWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window.reset(static_cast<KWindowGL *>(KFactory::createKWindow(K_OPENGL)));
        ASSERT_TRUE(window->createWindowAndDevice(160, 120, 32, true, "gl"));
    }
    LogFile log;
    std::unique_ptr<KWindowGL> window;
};

TEST_F(OpenGLWindow, CreationLogsItsSizeAndCapabilities) {
    EXPECT_EQ(KWindow::currentWindow, window.get());
    EXPECT_EQ(KWindowGL::currentGLWindow, window.get());
    EXPECT_TRUE(log.has("OpenGL: creating 160x120 game window (windowed mode)"));
    EXPECT_TRUE(log.has("OpenGL: game window successfully created, actual size is 160x120"));
    // Mesa's llvmpipe rasterises in software.
    EXPECT_TRUE(log.has("OpenGL: driver seems to do software rendering"));
    EXPECT_TRUE(log.has("OpenGL: render targets are supported"));
    EXPECT_TRUE(log.has("OpenGL: pixel shaders are supported"));
    EXPECT_TRUE(window->hasPixelShaders());
    EXPECT_EQ(window->getClampMode(), 2);
    int w = 0, h = 0;
    EXPECT_TRUE(window->getMaxTextureSize(&w, &h));
    EXPECT_GE(w, 512);
    EXPECT_EQ(w, h);
    EXPECT_EQ(window->getTotalVideoMemoryKb(), -1);
    char adapter[8];
    window->getAdapterName(adapter, sizeof(adapter));
    EXPECT_EQ(adapter[7], '\0');
}

TEST_F(OpenGLWindow, AccelerationProbeCountsSoftwareRenderersOut) {
    EXPECT_FALSE(window->isAccelerated());
    EXPECT_FALSE(window->isAccelerated());
    EXPECT_TRUE(KWindowGL::isSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(KWindowGL::isSoftwareRenderer("Softpipe"));
    EXPECT_TRUE(KWindowGL::isSoftwareRenderer("GDI Generic"));
    EXPECT_FALSE(KWindowGL::isSoftwareRenderer("Mesa Intel(R) UHD Graphics 620"));
    // The probe leaves this window's context current: drawing still reaches this window.
    window->setClearColor(0, 1, 0, 1);
    window->setView2D(0, 0, 0, 1, true);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(window->readBackBufferArea(pixels));
    EXPECT_EQ(pixels[0], 0xFF00FF00u);
}

TEST_F(OpenGLWindow, ClearFlipAndReadBack) {
    window->setClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    window->setView2D(0, 0, 0, 1, true);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(window->readBackBufferArea(pixels));
    ASSERT_EQ(pixels.size(), 160u * 120u);
    const uint32_t orange = 0xFF0080FFu; // bytes R 255, G 128, B 0, A 255
    EXPECT_EQ(pixels.front(), orange);
    EXPECT_EQ(pixels.back(), orange);
    window->flipBackBuffer(true);
    EXPECT_EQ(KWindowGL::parseVersion("4.5 (Compatibility Profile) Mesa 22.3.6"), 4.5);
    EXPECT_EQ(KWindowGL::parseVersion(nullptr), 1.0);
}

TEST_F(OpenGLWindow, SaveBackBufferWritesAPictureOrFails) {
    window->setClearColor(0, 0, 1, 1);
    window->setView2D(0, 0, 0, 1, true);
    const std::string dir = MireTest::MakeTempDir("shot");
    ASSERT_TRUE(window->saveBackBuffer((dir + "/shot.png").c_str(), K_IMAGE_PNG, 0, 0));
    const std::string bytes = MireTest::ReadFileBytes(dir + "/shot.png");
    KImage image;
    ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()),
                                         bytes.size(), &image));
    EXPECT_EQ(image.width, 160);
    EXPECT_EQ(image.height, 120);
    EXPECT_EQ(image.pixels[0], 0xFFFF0000u);

    // A file that can't be written is a failure, not a success.
    const std::string missing = dir + "/no/such/folder/shot.png";
    EXPECT_FALSE(window->saveBackBuffer(missing.c_str(), K_IMAGE_PNG, 80, 60));
    EXPECT_TRUE(log.has("OpenGL: failed to write '" + missing + "' for saveBackBuffer, ERROR"));
    EXPECT_FALSE(window->saveBackBuffer(MireTest::WidePath(missing).c_str(), K_IMAGE_PNG, 0, 0));
    // GIF has no encoder.
    EXPECT_FALSE(window->saveBackBuffer((dir + "/shot.gif").c_str(), K_IMAGE_GIF, 0, 0));
    EXPECT_TRUE(log.has("OpenGL: failed to encode image in format 4 for saveBackBuffer"));
}

TEST_F(OpenGLWindow, DestructionClearsTheCurrentWindow) {
    window.reset();
    EXPECT_EQ(KWindow::currentWindow, nullptr);
    EXPECT_EQ(KWindowGL::currentGLWindow, nullptr);
    EXPECT_TRUE(log.has("OpenGL: cleaned up"));
}

// A window that fails its requirements leaves nothing pointing at it: the next window's first flip
// reads the input state.
TEST(OpenGLWindowRequirements, TextureMinimumAboveTheDeviceFails) {
    LogFile log;
    {
        std::unique_ptr<KWindow> window(KFactory::createKWindow(K_OPENGL));
        window->setRequirements(1 << 30, 0, 0);
        EXPECT_FALSE(window->createWindowAndDevice(64, 64, 32, true, "req"));
        EXPECT_TRUE(log.has("OpenGL: minimum requirement of 1073741824x1073741824 textures not met, ERROR"));
        EXPECT_EQ(KUserInput::getWindow(), nullptr);
        EXPECT_EQ(KWindow::currentWindow, nullptr);
        EXPECT_EQ(KWindowGL::currentGLWindow, nullptr);
    }
    std::unique_ptr<KWindow> next(KFactory::createKWindow(K_OPENGL));
    ASSERT_TRUE(next->createWindowAndDevice(64, 64, 32, true, "next"));
    next->flipBackBuffer(false);
    EXPECT_EQ(KUserInput::getWindow(), next.get());
}

} // namespace
