// The game's application class, run on the placeholder tree the build makes:
// a bitmap font of the tree drawn in a running frame, the player's cursor choices, the replay of ended
// music tracks and the volumes of the ambience and voice streams. It passes no debug key to the
// framework: in debug mode too, none of the keys acts.
//
// The reference tests/data/frontend/startup_font.png was written by this test (run it once with
// MIRE_WRITE_REFERENCE_FRAMES=1) and checked by eye.
#include "framework/MireCursor.h"
#include "framework/MireDebug.h"
#include "framework/MireGraphics.h"
#include "framework/MireResourceManager.h"
#include "framework/MireWidget.h"
#include "framework/MireWidgetManager.h"
#include "frontend/MirethorneApp.h"
#include "host/HostWindow.h"
#include "media/KSound.h"
#include "media/MireFont.h"
#include "media/MireImage.h"
#include "media/MireMusicManager.h"
#include "platform/KUserInput.h"
#include "platform/KWindow.h"
#include "platform/MireAppData.h"
#include "tests/support/FrameReference.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(MirethorneAppTest, DebugKeysStayInactiveInDebugMode) {
    Mire::MirethorneApp app;
    app.SetDebugToggle(true);
    for (int key : {Mire::kKeyF1, Mire::kKeyF2, Mire::kKeyF3, Mire::kKeyF8, Mire::kKeyF9, Mire::kKeyF11,
                    Mire::kKeyPageUp, Mire::kKeyPageDown})
        EXPECT_FALSE(app.HandleDebugKey(key)) << key;
    EXPECT_EQ(app.debugOverlayMode, 0);
    EXPECT_FALSE(app.showCoordinates);
    EXPECT_EQ(app.GetGameSpeed(), 100);
}

constexpr int kWidth = 320, kHeight = 240;

// The application at a small size on the build's tree, with a clock the test moves and the frame kept as
// Present is about to show it.
class SmallGameApp : public Mire::MirethorneApp {
public:
    SmallGameApp() {
        SetWindowSize(kWidth, kHeight);
        SetClock([this] { return now; });
        const std::string data = MireTest::BinaryDir();
        SetDataFolder(std::wstring(data.begin(), data.end()));
    }
    void DrawDebugOverlay() override {
        MirethorneApp::DrawDebugOverlay();
        frame = MireTest::ReadBackBuffer(GetWindow());
    }
    // Frames of 10 ms; the clock's first reading is 0, so update steps begin with the fourth.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            now += 10;
            RunFrame();
        }
    }
    uint32_t now = 1000;
    std::vector<uint32_t> frame;
};

// Black over the splash, and a line of the tree's bitmap font on it.
class FontLine : public Mire::Widget {
public:
    explicit FontLine(Mire::MireFont *font) : font(font) {}
    void Draw(Mire::Graphics *g) override {
        g->SetColor(Mire::Color(0, 0, 0, 255));
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetFont(font);
        g->SetColor(Mire::Color(255, 255, 255, 255));
        g->DrawString(L"Mirethorne 0123", 12, 40);
        g->SetColor(Mire::Color(255, 200, 60, 255));
        g->DrawString(L"Veil of Quorn!", 12, 90);
    }
    Mire::MireFont *font;
};

class GameAppRun : public ::testing::Test {
protected:
    GameAppRun() : previous(std::filesystem::current_path()) {
        // The software device presents into a window without OpenGL.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The shipped settings alone: a game run earlier in this process wrote the player's.
        const std::wstring settings = Mire::GetAppDataFolder() + L"settings.xml";
        std::filesystem::remove(std::filesystem::path(std::string(settings.begin(), settings.end())));
    }
    ~GameAppRun() override {
        if (app->GetWindow()) app->Shutdown(); // the application deletes its widgets
        app.reset();
        std::error_code error;
        std::filesystem::current_path(previous, error);
    }
    std::filesystem::path previous;
    std::unique_ptr<SmallGameApp> app = std::make_unique<SmallGameApp>();
};

// The font is the one the application's resource manager loads from the tree: its pages must come
// from the application's image cache, or the text measures but draws nothing.
TEST_F(GameAppRun, BitmapFontOfTheTreeDrawsInARunningFrame) {
    ASSERT_TRUE(app->Init());
    Mire::SharedItemRef<Mire::MireFont> font = app->GetResourceManager()->GetFont(L"FONT_MAIN");
    ASSERT_NE(font.Get(), nullptr);
    ASSERT_NE(font.Get()->GetPage(0), nullptr);
    auto line = std::make_unique<FontLine>(font.Get());
    line->Resize(0, 0, kWidth, kHeight);
    app->GetWidgetManager()->AddWidget(line.get());
    app->Frame();
    ASSERT_EQ(app->frame.size(), size_t(kWidth * kHeight));
    int lit = 0;
    for (uint32_t pixel : app->frame)
        lit += (pixel & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 200); // the text is there, not only black
    MireTest::CompareWithReferenceFrame(app->frame, kWidth, kHeight,
                                        MireTest::SourceDir() + "/tests/data/frontend/startup_font.png");
    app->GetWidgetManager()->RemoveWidget(line.get());
}

// The player's cursor choices over the tree's walk and zoom pictures.
TEST_F(GameAppRun, CursorChoicesOfThePlayer) {
    ASSERT_TRUE(app->Init());
    EXPECT_FALSE(app->IsCustomCursorsEnabled()); // absent from the tree's settings
    app->SetSettingBoolean(L"custom_cursors", true, false);
    EXPECT_TRUE(app->IsCustomCursorsEnabled());

    app->UseWalkCursorImage(4);
    Mire::MireImage *walk = app->GetResourceManager()->GetImageIfLoaded(L"IMAGE_NOT_CUSTOM_WALK_4").Get();
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(app->GetCustomCursorsEnabled());
    EXPECT_EQ(app->GetCursor(), Mire::kCursorArrow);
    EXPECT_FALSE(KUserInput::isCursorHidden()); // the arrow stays, the picture is drawn over it

    // The picture is drawn centred on the mouse (one pixel up and left).
    app->GetWindow()->getHostWindow()->injectMouseMove(100, 120);
    app->Frame();
    ASSERT_TRUE(app->GetWindow()->isMouseInside());
    ASSERT_EQ(app->frame.size(), size_t(kWidth * kHeight));
    int16_t left = 0, top = 0;
    Mire::CustomCursorOrigin(100, 120, walk->GetWidth(), walk->GetHeight(), left, top);
    bool differs = false;
    const std::vector<uint32_t> withPicture = app->frame;

    app->UseZoomCursorImage();
    EXPECT_NE(app->GetResourceManager()->GetImageIfLoaded(L"IMAGE_NOT_CUSTOM_ZOOM").Get(), nullptr);
    EXPECT_TRUE(app->GetCustomCursorsEnabled());

    app->UseStandardArrowCursor();
    EXPECT_FALSE(app->GetCustomCursorsEnabled());
    EXPECT_EQ(app->GetCursor(), Mire::kCursorArrow);
    EXPECT_EQ(Mire::LastAppliedCursor(), Mire::kCursorArrow);
    app->GetWidgetManager()->MarkAllDirty();
    app->Frame();
    for (int y = top; y < top + walk->GetHeight(); ++y)
        for (int x = left; x < left + walk->GetWidth(); ++x)
            differs = differs || withPicture[size_t(y * kWidth + x)] != app->frame[size_t(y * kWidth + x)];
    EXPECT_TRUE(differs); // no picture any more where it was drawn

    app->UseStandardHandCursor();
    EXPECT_EQ(app->GetCursor(), Mire::kCursorHand);
    EXPECT_EQ(Mire::LastAppliedCursor(), Mire::kCursorHand);
    EXPECT_FALSE(app->GetCustomCursorsEnabled());

    app->HideSystemCursor();
    EXPECT_EQ(app->GetCursor(), Mire::kCursorNone);
    EXPECT_TRUE(KUserInput::isCursorHidden());
    EXPECT_FALSE(app->GetCustomCursorsEnabled());
    app->UseStandardArrowCursor();
    EXPECT_FALSE(KUserInput::isCursorHidden());
}

// A music track that ended plays again; the ambience and voice streams don't, and a paused track is
// not restarted. Streams 0 and 1 keep the effects and voice volumes when the music volume changes.
TEST_F(GameAppRun, EndedTracksReplayAndSpecialStreamsKeepTheirVolumes) {
    KSoundSetup setup;
    setup.mixer.nullOutput = true;
    setup.refillThread = false;
    KSound::configure(setup);
    ASSERT_TRUE(app->Init());
    Mire::MusicManager *music = app->GetMusicManager();
    const std::wstring theme = L"Res/music/theme.ogg";
    for (int id : {0, 1, 7})
        ASSERT_TRUE(music->LoadStream(id, theme)) << id;
    app->SetSfxVolume(40, false);
    app->SetSettingInteger(L"VoiceVolume", 65, false);
    for (int id : {0, 1, 7})
        app->PlayMusicTrack(id, 0, true, false);

    app->SetMusicVolume(70, false);
    EXPECT_EQ(music->GetCurrentStreamVolume(7), 70);
    EXPECT_EQ(music->GetCurrentStreamVolume(0), 40);
    EXPECT_EQ(music->GetCurrentStreamVolume(1), 65);
    app->SetSfxVolume(30, false);
    EXPECT_EQ(music->GetCurrentStreamVolume(0), 30);
    EXPECT_EQ(music->GetCurrentStreamVolume(1), 65);

    // The music manager tells the application of an ended stream.
    for (int id : {0, 1, 7})
        music->GetSoundInstance(id)->stopStream();
    app->Frame(5);
    EXPECT_TRUE(music->IsStreamPlaying(7));
    EXPECT_FALSE(music->IsStreamPlaying(0));
    EXPECT_FALSE(music->IsStreamPlaying(1));

    // Paused, the track is not played again: its fade in goes on from where it was instead of
    // starting over from silence at every update step.
    app->Frame(30);
    const int fadedIn = music->GetCurrentStreamVolume(7);
    EXPECT_GT(fadedIn, 5);
    music->PauseStream(7, true);
    app->Frame(5);
    EXPECT_GE(music->GetCurrentStreamVolume(7), fadedIn);
    EXPECT_TRUE(music->GetSoundInstance(7)->isPaused());
    EXPECT_FALSE(music->GetSoundInstance(7)->isPlaying());
    music->PauseStream(7, false);
    EXPECT_TRUE(music->GetSoundInstance(7)->isPlaying());
}

} // namespace
