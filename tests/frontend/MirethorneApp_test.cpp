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
#include "framework/MireProfile.h"
#include "framework/MireResourceManager.h"
#include "framework/MireWidget.h"
#include "framework/MireWidgetManager.h"
#include "frontend/LoadingScene.h"
#include "frontend/MainMenuScene.h"
#include "frontend/MirethorneApp.h"
#include "host/HostWindow.h"
#include "media/KSound.h"
#include "media/MireFont.h"
#include "media/MireImage.h"
#include "media/MireMusicManager.h"
#include "objects/ShadowSceneWidget.h"
#include "platform/KUserInput.h"
#include "platform/KWindow.h"
#include "platform/MireAppData.h"
#include "scenes/SceneManager.h"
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
        // The application asks for the desktop's size as it is made: only once the driver is chosen.
        app = std::make_unique<SmallGameApp>();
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
    // Sound output that mixes into nothing, without a refill thread: streams play and end as the test
    // steps them.
    static void UseSilentMixer() {
        KSoundSetup setup;
        setup.mixer.nullOutput = true;
        setup.refillThread = false;
        KSound::configure(setup);
    }
    std::filesystem::path previous;
    std::unique_ptr<SmallGameApp> app;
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
    app->EnableCustomCursors(true); // the options window's switch: a setting, not yet a drawn cursor
    EXPECT_TRUE(app->IsCustomCursorsEnabled());
    EXPECT_FALSE(app->GetCustomCursorsEnabled());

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
    UseSilentMixer();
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

// The window size for every kind of desktop, with the 1600 and 1360 pixel boundaries at 16:9 and the
// 1280 boundary at 16:10.
TEST(MirethorneAppTest, WindowSizeFollowsTheDesktop) {
    struct Case {
        int desktopWidth, desktopHeight, width, height;
        bool wide;
    };
    const Case cases[] = {
        {1920, 1080, 1360, 768, true},  {1366, 768, 1280, 720, true}, {1280, 720, 1024, 600, true},
        {1680, 1050, 1280, 768, true},  {1280, 800, 1024, 640, true}, {1280, 1024, 1024, 768, false},
        {1024, 768, 1024, 768, false},  {1600, 900, 1360, 768, true}, {1599, 899, 1280, 720, true},
        {1360, 768, 1024, 600, true},   {1361, 768, 1280, 720, true}, {1440, 900, 1280, 768, true},
        {1400, 1000, 1024, 768, false}, {0, 0, 1024, 768, false},
    };
    for (const Case &c : cases) {
        const Mire::GameWindowSize size = Mire::ChooseGameWindowSize(c.desktopWidth, c.desktopHeight);
        EXPECT_EQ(size.width, c.width) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(size.height, c.height) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(size.wideScreen, c.wide) << c.desktopWidth << "x" << c.desktopHeight;
    }
}

// The music channels fade around a voiced monologue in 0.3 s of update steps; a fade of no length
// applies its target at once (it divided by zero), and a fade with no track playing starts nothing.
TEST_F(GameAppRun, MusicChannelsFadeAroundAMonologue) {
    UseSilentMixer();
    ASSERT_TRUE(app->Init());
    Mire::MusicManager *music = app->GetMusicManager();
    app->SetMusicVolume(80, false);
    app->MuteSceneChannels();
    EXPECT_FALSE(app->IsChannelFadeActive()); // nothing plays

    app->PlayMusicTrack(4, 0, true, false);
    app->PlayMusicTrack(10, 0, true, false);
    music->SetStreamVolume(10, 60);
    app->MuteSceneChannels();
    EXPECT_TRUE(app->IsChannelFadeActive());
    app->StepChannelFade(15); // half way from the loudest, 80
    EXPECT_EQ(music->GetCurrentStreamVolume(4), 40);
    EXPECT_EQ(music->GetCurrentStreamVolume(10), 40);
    for (int step = 0; step < 15; ++step) // 0.3 s in all
        app->StepChannelFade(1);
    EXPECT_FALSE(app->IsChannelFadeActive());
    EXPECT_EQ(music->GetCurrentStreamVolume(4), 0);
    EXPECT_EQ(music->GetCurrentStreamVolume(10), 0);

    // Back to the music volume through the running application's frames.
    app->RestoreSceneChannels();
    app->Frame(40);
    EXPECT_FALSE(app->IsChannelFadeActive());
    EXPECT_EQ(music->GetCurrentStreamVolume(4), 80);
    EXPECT_EQ(music->GetCurrentStreamVolume(10), 80);

    app->StartChannelFade(25, 0);
    app->StepChannelFade(1);
    EXPECT_FALSE(app->IsChannelFadeActive());
    EXPECT_EQ(music->GetCurrentStreamVolume(4), 25);
    EXPECT_EQ(music->GetCurrentStreamVolume(10), 25);
}

// A track that ends while the intro video plays stays silent; once the video is over, one that ends
// starts again. The voice volume is the "VoiceVolume" setting and follows stream 1 when it plays.
TEST_F(GameAppRun, EndedTrackWaitsForTheMovieAndVoiceVolumeIsASetting) {
    UseSilentMixer();
    ASSERT_TRUE(app->Init());
    Mire::MusicManager *music = app->GetMusicManager();
    app->moviePlaying = true;
    app->PlayMusicTrack(7, 0, true, false);
    music->GetSoundInstance(7)->stopStream();
    app->Frame(5);
    EXPECT_FALSE(music->IsStreamPlaying(7));

    app->moviePlaying = false;
    app->PlayMusicTrack(7, 0, true, false);
    music->GetSoundInstance(7)->stopStream();
    app->Frame(5);
    EXPECT_TRUE(music->IsStreamPlaying(7));

    EXPECT_EQ(app->GetVoiceVolume(), 50);
    ASSERT_TRUE(music->LoadStream(1, L"Res/music/theme.ogg"));
    app->PlayMusicTrack(1, 0, true, false);
    app->SetVoiceVolume(35);
    EXPECT_EQ(app->GetVoiceVolume(), 35);
    int stored = 0;
    EXPECT_TRUE(app->GetSettingInteger(L"VoiceVolume", &stored));
    EXPECT_EQ(stored, 35);
    EXPECT_EQ(music->GetCurrentStreamVolume(1), 35);
}

// The end of the main menu's intro video: the menu closes to the screen it chose, the music fades out
// and ended tracks may play again; the video's last frames fade to black.
TEST_F(GameAppRun, IntroVideoEndClosesTheMenuAndFadesTheMusic) {
    UseSilentMixer();
    ASSERT_TRUE(app->Init());
    Mire::EndOfSplash();
    auto *menu = new Mire::MainMenuScene(app.get());
    app->GetWidgetManager()->AddWidget(menu);
    ASSERT_EQ(app->mainMenu, menu);
    Mire::MusicManager *music = app->GetMusicManager();
    app->PlayMusicTrack(4, 0, true, false);
    app->moviePlaying = true;
    app->SetAppScreenState(1); // the screen the menu chose before its video: here the menu once more

    app->GetFirstMovieListener()->OnMovieFinishing();
    Mire::ShadowSceneWidget *fade = nullptr;
    for (Mire::Widget *widget : app->GetWidgetManager()->mWidgets)
        if (auto *shadow = dynamic_cast<Mire::ShadowSceneWidget *>(widget)) fade = shadow;
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetKind(), Mire::FadeToBlack);
    EXPECT_FALSE(menu->mClosing);

    app->GetFirstMovieListener()->OnMovieClosed();
    EXPECT_TRUE(menu->mClosing);
    EXPECT_FALSE(app->moviePlaying);
    app->Frame(60);
    EXPECT_FALSE(music->IsStreamPlaying(4)); // faded out, and not restarted as an ended track
}

// Losing the focus lays the pause overlay over the screen at once.
TEST_F(GameAppRun, LosingTheFocusShowsThePauseOverlay) {
    ASSERT_TRUE(app->Init());
    app->AppLostFocus();
    Mire::ShadowSceneWidget *overlay = nullptr;
    for (Mire::Widget *widget : app->GetWidgetManager()->mWidgets)
        if (auto *shadow = dynamic_cast<Mire::ShadowSceneWidget *>(widget)) overlay = shadow;
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetKind(), Mire::PauseOverlay);
    EXPECT_EQ(overlay->GetDelay(), 90.0f); // one 10 ms step of its 100 ms delay has run
}

// The game screen opens the scene stored as "CURENT_SCENE", "CH1-Compartment" for a new player; the
// closing screen goes and the state returns to 0.
TEST(MirethorneAppScreens, GameStateOpensTheStoredScene) {
    const std::filesystem::path previous = std::filesystem::current_path();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const std::string data = MireTest::MakeTempDir("scenes");
    std::filesystem::create_directories(data + "/Res/Scenes");
    for (const auto &entry : std::filesystem::directory_iterator(MireTest::BinaryDir() + "/Res"))
        if (entry.path().filename() != "Scenes")
            std::filesystem::create_directory_symlink(entry.path(),
                                                      data + "/Res/" + entry.path().filename().string());
    // Each folder with a scene file of no objects (its node count only): a scene the game can show.
    for (const char *id : {"CH1-Compartment", "CH2-Pharmacy"}) {
        std::filesystem::create_directory(data + "/Res/Scenes/" + id);
        MireTest::WriteFileBytes(data + "/Res/Scenes/" + id + "/scene_base.btl", std::string(4, '\0'));
    }
    {
        auto app = std::make_unique<SmallGameApp>();
        app->SetDataFolder(std::wstring(data.begin(), data.end()));
        ASSERT_TRUE(app->Init());
        Mire::EndOfSplash();
        Mire::SceneManager *manager = app->GetSceneManager();
        ASSERT_NE(manager, nullptr);
        for (const wchar_t *stored : {L"", L"CH2-Pharmacy"}) {
            if (*stored) Mire::SetGameVarString(L"CURENT_SCENE", stored);
            Mire::LoadingScene *screen = nullptr;
            for (Mire::Widget *widget : app->GetWidgetManager()->mWidgets)
                if (auto *loading = dynamic_cast<Mire::LoadingScene *>(widget)) screen = loading;
            if (!screen) {
                screen = new Mire::LoadingScene(app.get());
                app->GetWidgetManager()->AddWidget(screen);
            }
            app->SetAppScreenState(2);
            app->GoToStartScene(screen);
            EXPECT_EQ(manager->GetRequestedId(), *stored ? "CH2-Pharmacy" : "CH1-Compartment");
            EXPECT_EQ(app->GetAppScreenState(), 0);
            EXPECT_TRUE(app->IsQueuedForDelete(screen));
            for (Mire::Widget *widget : app->GetWidgetManager()->mWidgets)
                EXPECT_NE(widget, screen);
            app->ProcessDeferredDeletes();
        }
        app->Shutdown();
    }
    std::filesystem::current_path(previous);
}

} // namespace
