// The logo splash in the running start-up application: started on the placeholder tree (with its
// splashes.xml and two logos), stepped frame by frame on a test clock, with clicks through the window's
// event path and frames read back from the back buffer; then the hand-over to the title screen, and the
// hand-over at once when "noLogos" is there.
#include "framework/MireWidgetManager.h"
#include "frontend/MireStartupApp.h"
#include "host/HostWindow.h"
#include "media/KSound.h"
#include "objects/ShadowSceneWidget.h"
#include "objects/SplashShowerWidget.h"
#include "platform/KImage.h"
#include "platform/KWindow.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The start-up application on a data folder of its own that shares the built tree's Res/.
class StartupSplashTest : public ::testing::Test {
protected:
    StartupSplashTest() : previous(std::filesystem::current_path()), data(MireTest::MakeTempDir("data")) {
        std::filesystem::create_directory_symlink(MireTest::BinaryDir() + "/Res", data + "/Res");
        std::filesystem::copy_file(MireTest::BinaryDir() + "/splashes.xml", data + "/splashes.xml");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        KSoundSetup setup;
        setup.mixer.nullOutput = true;
        setup.mixer.clock = [](void *) -> uint64_t { return 0; };
        setup.refillThread = false;
        KSound::configure(setup);
    }
    ~StartupSplashTest() override {
        if (app) app->Shutdown();
        app.reset();
        std::filesystem::current_path(previous);
    }

    void Start() {
        app = std::make_unique<Mire::StartupApp>();
        app->SetDataFolder(std::wstring(data.begin(), data.end()));
        app->SetClock([this] { return now; });
        ASSERT_TRUE(app->Init());
        app->PreLoop();
    }
    // Frames 50 ms apart.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += 50;
            app->RunFrame();
        }
    }
    template <class T> int Count() const {
        int count = 0;
        for (Mire::Widget *widget : app->GetWidgetManager()->mWidgets)
            count += dynamic_cast<T *>(widget) != nullptr;
        return count;
    }
    // One pixel of the frame the widget tree draws now (0xAABBGGRR).
    uint32_t PixelAt(int x, int y) {
        app->GetWidgetManager()->MarkAllDirty();
        app->Draw(app->GetGraphics());
        const std::string path = MireTest::MakeTempDir("frame") + "/frame.png";
        EXPECT_TRUE(app->GetWindow()->saveBackBuffer(path.c_str(), K_IMAGE_PNG, 0, 0));
        const std::string bytes = MireTest::ReadFileBytes(path);
        KImage image;
        if (!KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()),
                                      bytes.size(), &image))
            return 0;
        return image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
    }
    static bool Near(uint32_t pixel, int r, int g, int b) {
        return std::abs(int(pixel & 0xFF) - r) <= 6 && std::abs(int(pixel >> 8 & 0xFF) - g) <= 6 &&
               std::abs(int(pixel >> 16 & 0xFF) - b) <= 6;
    }

    std::filesystem::path previous;
    std::string data;
    uint32_t now = 1000;
    std::unique_ptr<Mire::StartupApp> app;
};

TEST_F(StartupSplashTest, LogosFadeInAClickEndsAHoldAndTheTitleScreenFollows) {
    Start();
    ASSERT_NE(app->splash, nullptr);
    Mire::SplashShowerWidget *splash = app->splash;
    ASSERT_EQ(splash->GetRecords().size(), 2u);
    EXPECT_EQ(splash->GetRecords()[0].fileName, L"Res/images/Logos/QuibworksLogo.png");
    ASSERT_NE(splash->GetPicture(0), nullptr);
    ASSERT_NE(splash->GetPicture(1), nullptr);
    EXPECT_EQ(Count<Mire::SplashShowerWidget>(), 1);

    Frames(30); // 1.5 s: the first logo is held at full strength
    EXPECT_EQ(splash->GetState(), Mire::SplashShowerWidget::kHolding);
    // The logo's disc (#1f3f58) fills the middle of the window.
    EXPECT_TRUE(Near(PixelAt(app->GetWidth() / 2, app->GetHeight() * 260 / 600), 0x1f, 0x3f, 0x58));

    // A click through the window ends the hold at the next update.
    Host::Window *host = app->GetWindow()->getHostWindow();
    ASSERT_NE(host, nullptr);
    host->injectMouseButton(1, true, 1, 100, 100);
    host->injectMouseButton(1, false, 1, 100, 100);
    Frames(1);
    EXPECT_EQ(splash->GetCurrentIndex(), 1);
    EXPECT_EQ(splash->GetState(), Mire::SplashShowerWidget::kFadingIn);

    // The second logo's 3 s, the fade to black, then the title screen fading in.
    Frames(60);
    EXPECT_EQ(splash->GetState(), Mire::SplashShowerWidget::kHolding);
    Frames(3);
    EXPECT_EQ(splash->GetState(), Mire::SplashShowerWidget::kDone);
    EXPECT_EQ(Count<Mire::ShadowSceneWidget>(), 1);
    Frames(20);
    EXPECT_EQ(app->splash, nullptr);
    EXPECT_EQ(Count<Mire::SplashShowerWidget>(), 0);
    Frames(20);
    EXPECT_EQ(Count<Mire::ShadowSceneWidget>(), 0);
    ASSERT_EQ(app->GetWidgetManager()->mWidgets.size(), 1u);
    EXPECT_EQ(app->GetWidgetManager()->GetFocusWidget(), app->GetWidgetManager()->mWidgets.front());
    // The menu background's top colour (#1d3b4a) at the top of the window.
    EXPECT_TRUE(Near(PixelAt(app->GetWidth() / 2, 2), 0x1d, 0x3b, 0x4a));
}

TEST_F(StartupSplashTest, NoLogosHandsOverAtTheFirstUpdate) {
    ASSERT_TRUE(MireTest::WriteFileBytes(data + "/noLogos", ""));
    Start();
    ASSERT_NE(app->splash, nullptr);
    EXPECT_EQ(app->splash->GetState(), Mire::SplashShowerWidget::kDone);
    Frames(1);
    EXPECT_EQ(Count<Mire::ShadowSceneWidget>(), 1);
    Frames(16); // the fade to black: 100 ms delay and 600 ms
    EXPECT_EQ(app->splash, nullptr);
    EXPECT_EQ(Count<Mire::ShadowSceneWidget>(), 1); // now the fade from black
}

} // namespace
