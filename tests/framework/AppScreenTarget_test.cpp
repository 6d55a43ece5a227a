// Buffered rendering and the screen overlay through the running application: the widget tree drawn
// into the screen render target and copied to the window, switched by the settings and the debug
// keys, and a captured overlay laid over later frames at half opacity. Frames are read back from the
// software device.
#include "tests/framework/AppFixture.h"

#include "framework/MireDebug.h"
#include "framework/MireGraphics.h"
#include "framework/MireWidgetManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Fills its area with one colour and notes whether it was drawn into a picture.
class ColourWidget : public Mire::Widget {
public:
    void Draw(Mire::Graphics *g) override {
        g->SetColor(colour);
        g->FillRect(0, 0, mWidth, mHeight);
        intoPicture = Mire::Graphics::GetCurrentRenderTarget() != nullptr;
        ++draws;
    }
    Mire::Color colour{255, 0, 0, 255};
    bool intoPicture = false;
    int draws = 0;
};

class AppScreenTarget : public AppTest::AppTreeTest {
protected:
    void Start() {
        ASSERT_TRUE(app->Init());
        app->captureFrames = true;
        widget->Resize(0, 0, 160, 240);
        app->GetWidgetManager()->AddWidget(widget.get());
    }
    void Frame() {
        widget->MarkDirty();
        clock.now += 10;
        app->RunFrame();
    }
    std::unique_ptr<AppTest::TestApp> app = MakeApp();
    std::unique_ptr<ColourWidget> widget = std::make_unique<ColourWidget>();
};

TEST_F(AppScreenTarget, BufferedRenderingDrawsThroughThePictureAndReleaseSwitchesItOff) {
    Start();
    Frame();
    EXPECT_FALSE(widget->intoPicture);
    EXPECT_EQ(app->FramePixel(10, 10), 0xFF0000u);
    Mire::Graphics *backBuffer = app->GetGraphics();

    ASSERT_TRUE(app->CreateScreenRenderTarget());
    EXPECT_TRUE(app->bufferedRender);
    EXPECT_NE(app->GetGraphics(), backBuffer);
    widget->colour = Mire::Color(0, 255, 0, 255);
    Frame();
    EXPECT_TRUE(widget->intoPicture);
    EXPECT_EQ(app->FramePixel(10, 10), 0x00FF00u); // the target reached the window
    Frame();
    EXPECT_EQ(app->FramePixel(10, 10), 0x00FF00u);

    app->ReleaseScreenRenderTarget();
    EXPECT_FALSE(app->bufferedRender);
    EXPECT_EQ(app->GetGraphics(), backBuffer);
    widget->colour = Mire::Color(0, 0, 255, 255);
    Frame();
    EXPECT_FALSE(widget->intoPicture);
    EXPECT_EQ(app->FramePixel(10, 10), 0x0000FFu);

    // The picture is kept: switching on again reuses it.
    ASSERT_TRUE(app->CreateScreenRenderTarget());
    Frame();
    EXPECT_TRUE(widget->intoPicture);
    EXPECT_EQ(app->FramePixel(10, 10), 0x0000FFu);
    app->WriteSettings();
    EXPECT_NE(MireTest::ReadFileBytes(AppDataFolder() + "settings.xml")
                  .find("<Boolean id=\"IsBuferedRender\">true</Boolean>"),
              std::string::npos);
}

TEST_F(AppScreenTarget, TheSettingStartsBufferedAndTheDebugKeysSwitchIt) {
    std::filesystem::remove_all(AppDataFolder() + "settings.xml");
    Write("Res/resdb/settings.xml",
          "<Properties>\n<Boolean id=\"IsBuferedRender\">true</Boolean>\n</Properties>\n");
    Start();
    EXPECT_TRUE(app->bufferedRender);
    Frame();
    EXPECT_TRUE(widget->intoPicture);
    EXPECT_EQ(app->FramePixel(100, 100), 0xFF0000u);
    EXPECT_EQ(app->FramePixel(200, 100), 0x000000u); // outside the widget: the cleared target

    // F9 and F8 in debug mode, through the framework's keys (the test class passes none on).
    app->SetDebugToggle(true);
    EXPECT_TRUE(app->Mire::QuibApp::HandleDebugKey(Mire::kKeyF9));
    EXPECT_FALSE(app->bufferedRender);
    Frame();
    EXPECT_FALSE(widget->intoPicture);
    EXPECT_TRUE(app->Mire::QuibApp::HandleDebugKey(Mire::kKeyF8));
    EXPECT_TRUE(app->bufferedRender);
    Frame();
    EXPECT_TRUE(widget->intoPicture);
    EXPECT_EQ(app->FramePixel(100, 100), 0xFF0000u);
}

TEST_F(AppScreenTarget, ACapturedOverlayLiesOverLaterFramesAtHalfOpacity) {
    Start();
    Frame();
    EXPECT_FALSE(app->HasScreenOverlay());
    app->CaptureScreenOverlay(0.25f);
    ASSERT_TRUE(app->HasScreenOverlay());
    EXPECT_EQ(app->GetScreenOverlayParameter(), 0.25f);
    EXPECT_EQ(Mire::Graphics::GetCurrentRenderTarget(), nullptr); // the back buffer is the target again

    widget->colour = Mire::Color(0, 0, 255, 255);
    Frame();
    EXPECT_FALSE(widget->intoPicture);
    const uint32_t mixed = app->FramePixel(10, 10);
    EXPECT_NEAR(int(mixed >> 16), 128, 3) << std::hex << mixed; // red of the overlay
    EXPECT_EQ(int(mixed >> 8 & 0xFF), 0);
    EXPECT_NEAR(int(mixed & 0xFF), 128, 3); // blue of the frame
    // Outside the widget the overlay holds nothing: its transparent pixels leave the frame alone.
    EXPECT_EQ(app->FramePixel(300, 10), app->FramePixel(300, 200));

    // Buffered rendering and the overlay together: the copy first, the overlay over it.
    ASSERT_TRUE(app->CreateScreenRenderTarget());
    widget->colour = Mire::Color(0, 255, 0, 255);
    Frame();
    const uint32_t both = app->FramePixel(10, 10);
    EXPECT_NEAR(int(both >> 16), 128, 3) << std::hex << both;
    EXPECT_NEAR(int(both >> 8 & 0xFF), 128, 3);
}

} // namespace
