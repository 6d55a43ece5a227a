// The application run whole on a data tree the test writes, headless: start-up with its log and
// renderer choice, groups, input delivery, the screen fade, focus changes, closing, a second start,
// a broken resource list, start-up without any renderer, and copies into the user's folders.
#include "tests/framework/AppFixture.h"

#include "framework/MireDebug.h"
#include "framework/MireProfile.h"
#include "framework/MireProperties.h"
#include "framework/MireResourceManager.h"
#include "framework/MireWidgetManager.h"
#include "host/HostWindow.h"
#include "media/KSound.h"
#include "platform/KFactory.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/KWindow.h"
#include "tests/framework/LogCapture.h"
#include "tests/framework/ResourceTestSupport.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using AppTest::AppTreeTest;
using AppTest::RecordingWidget;

const char kTitle[] = "Mire Test Game";

class AppRun : public AppTreeTest {
protected:
    // One frame after the clock moved on by ms.
    void Frame(uint32_t ms = 10) {
        clock.now += ms;
        app->RunFrame();
    }
    std::unique_ptr<AppTest::TestApp> app = MakeApp();
};

TEST_F(AppRun, StartsWithItsLogRendererSettingsAndResources) {
    ASSERT_TRUE(app->Init());
    const auto lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::string("Start log: ") + kTitle + " 1.0");
    EXPECT_EQ(app->GetRendererType(), K_DIRECT3D9);
    EXPECT_EQ(KFactory::getRendererType(), K_DIRECT3D9);
    ASSERT_NE(app->GetWindow(), nullptr);
    EXPECT_EQ(app->GetWindow()->getWidth(), 320);
    EXPECT_TRUE(app->GetWindow()->getHostWindow()->hasIcon());

    // The shipped settings and defaults are read, the resource list and its first group loaded.
    EXPECT_EQ(app->GetMusicVolume(), 60);
    EXPECT_EQ(app->GetSfxVolume(), 85);
    EXPECT_EQ(app->GetDefaults()->GetInteger(L"Difficulty", 0), 2);
    EXPECT_TRUE(app->GetResourceManager()->IsGroupLoaded(L"MAP"));
    EXPECT_FALSE(app->GetResourceManager()->IsGroupLoaded(L"later"));
    EXPECT_EQ(Mire::GetLocalizedString(L"HELLO"), L"Hello");
    // The last "PreEnd" element wins.
    ASSERT_TRUE(Mire::gPreEndSymbols.present);
    ASSERT_EQ(Mire::gPreEndSymbols.count, 3);
    EXPECT_EQ(Mire::gPreEndSymbols.symbols[0], uint32_t('!'));
    EXPECT_TRUE(app->noPlayer);

    EXPECT_NE(app->GetWidgetManager(), nullptr);
    EXPECT_NE(app->GetFontManager(), nullptr);
    EXPECT_EQ(app->GetWidgetManager()->mWidth, 320);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dataDir));
}

// The video driver is chosen once a process: the OpenGL one needs a process whose earlier tests have
// not started the driver without OpenGL.
TEST_F(AppRun, OpenGLIsUsedWithoutTheSoftwareDevice) {
    MIRE_EXPECT_IN_FRESH_PROCESS({
        setenv("MIRE_SOFTWARE_DEVICE", "0", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const bool started = app->Init();
        unsetenv("MIRE_SOFTWARE_DEVICE");
        ASSERT_TRUE(started);
        EXPECT_EQ(app->GetRendererType(), K_OPENGL);
        EXPECT_TRUE(Logged("D3D9: couldn't open d3d9.dll, ERROR"));
        EXPECT_TRUE(Logged("D3D8: couldn't open d3d8.dll, ERROR"));
        app.reset();
    });
}

TEST_F(AppRun, InputReachesTheWidgetsInOrder) {
    ASSERT_TRUE(app->Init());
    auto owned = std::make_unique<RecordingWidget>(); // leaves the tree when deleted
    RecordingWidget *widget = owned.get();
    widget->Resize(0, 0, 320, 240);
    app->GetWidgetManager()->AddWidget(widget);
    app->GetWidgetManager()->SetFocus(widget);
    Host::Window *host = app->GetWindow()->getHostWindow();
    constexpr int kHidA = 4, kHidD = 7, kHidCtrl = 224, kKeyA = 25, kKeyD = 28, kKeyCtrl = 9;

    host->injectMouseMove(30, 40);
    host->injectMouseButton(1, true, 1, 30, 40);
    host->injectMouseButton(1, false, 1, 30, 40);
    host->injectMouseButton(2, true, 1, 31, 41);
    host->injectMouseButton(2, false, 1, 31, 41);
    host->injectMouseButton(2, true, 2, 31, 41); // a right double click
    host->injectMouseButton(2, false, 2, 31, 41);
    host->injectKey(kHidA, true);
    host->injectText("a");
    host->injectKey(kHidA, false);
    Frame();
    const std::vector<std::string> expected = {
        "move 30,40",       "down 30,40 b0 c1",
        "up 30,40 b0 c1",   "move 31,41",
        "down 31,41 b1 c1", "up 31,41 b1 c1",
        "down 31,41 b1 c1", "down 31,41 b1 c2",
        "up 31,41 b1 c1",   "key " + std::to_string(kKeyA),
        "char 97",          "keyup " + std::to_string(kKeyA),
    };
    EXPECT_EQ(widget->seen, expected);

    // Ctrl+D switches the debug mode and stays away from the widgets; D alone reaches them.
    widget->seen.clear();
    host->injectKey(kHidCtrl, true, Host::ModCtrl);
    host->injectKey(kHidD, true, Host::ModCtrl);
    Frame();
    EXPECT_TRUE(app->GetDebugToggle());
    host->injectKey(kHidD, false, Host::ModCtrl);
    host->injectKey(kHidCtrl, false);
    Frame();
    host->injectKey(kHidD, true);
    Frame();
    EXPECT_TRUE(app->GetDebugToggle());
    const std::vector<std::string> keys = {
        "key " + std::to_string(kKeyCtrl), "char 4",
        "keyup " + std::to_string(kKeyD),  "keyup " + std::to_string(kKeyCtrl),
        "key " + std::to_string(kKeyD),
    };
    EXPECT_EQ(widget->seen, keys);
}

// The developer layer's keys come after the framework's, with Control held, in debug mode or not:
// 4 switches the text objects' debug frames, 1 to 3 are taken and change nothing.
TEST_F(AppRun, ControlWithADigitReachesTheDeveloperKeys) {
    ASSERT_TRUE(app->Init());
    Mire::QuibApp &developer = *app; // the test class itself passes no key on
    const bool before = Mire::gTextDebugFrames;
    EXPECT_FALSE(developer.Mire::QuibApp::HandleDebugKey(Mire::kKeyDigit4)); // no Control
    EXPECT_EQ(Mire::gTextDebugFrames, before);

    constexpr int kHidCtrl = 224;
    app->GetWindow()->getHostWindow()->injectKey(kHidCtrl, true, Host::ModCtrl);
    Frame();
    EXPECT_TRUE(developer.Mire::QuibApp::HandleDebugKey(Mire::kKeyDigit4));
    EXPECT_EQ(Mire::gTextDebugFrames, !before);
    EXPECT_TRUE(developer.Mire::QuibApp::HandleDebugKey(Mire::kKeyDigit1));
    EXPECT_EQ(Mire::gTextDebugFrames, !before);
    EXPECT_FALSE(developer.Mire::QuibApp::HandleDebugKey(Mire::kKeyD));
    // In debug mode the framework's keys come first.
    app->SetDebugToggle(true);
    EXPECT_TRUE(developer.Mire::QuibApp::HandleDebugKey(Mire::kKeyF1));
    EXPECT_EQ(app->debugOverlayMode, 1);
    EXPECT_TRUE(developer.Mire::QuibApp::HandleDebugKey(Mire::kKeyDigit4));
    EXPECT_EQ(Mire::gTextDebugFrames, before);
    Mire::ReleaseDebugTools();
}

TEST_F(AppRun, AFadeInShowsBlackFirstAndEndsAfterItsTimePlusATenth) {
    ASSERT_TRUE(app->Init());
    struct Listener : Mire::ScreenFadeListener {
        int outDone = 0, inDone = 0;
        void OnFadeOutDone() override { ++outDone; }
        void OnFadeInDone() override { ++inDone; }
    } listener;
    app->FadeOutScreen(0.5f, &listener);
    app->FadeInScreen(1.0f, &listener); // ends the fade-out first
    EXPECT_EQ(listener.outDone, 1);
    int frames = 0;
    while (app->IsFadingIn() && frames < 200) {
        app->UpdateFades(1); // one 10 ms step
        ++frames;
    }
    EXPECT_EQ(listener.inDone, 1);
    // 0.1 s of black, then 1 s: done on the step that sees 1.1 s pass (rounding may add one).
    EXPECT_GE(frames, 111);
    EXPECT_LE(frames, 112);
}

TEST_F(AppRun, LosingTheFocusWritesTheSettingsAndSuspendsTheSound) {
    ASSERT_TRUE(app->Init());
    const std::string settings = AppDataFolder() + "settings.xml";
    ASSERT_FALSE(std::filesystem::exists(settings));
    app->GetWindow()->getHostWindow()->injectFocus(false);
    app->RunFrame(); // no time passes: no update step resumes the sound
    EXPECT_TRUE(KSound::isSuspended());
    EXPECT_TRUE(app->IsInBackground());
    const std::string written = MireTest::ReadFileBytes(settings);
    EXPECT_NE(written.find("<Integer id=\"MusicVolume\">60</Integer>"), std::string::npos) << written;
    EXPECT_NE(written.find("<Boolean id=\"IsWindowed\">true</Boolean>"), std::string::npos) << written;

    app->GetWindow()->getHostWindow()->injectFocus(true);
    app->RunFrame();
    EXPECT_FALSE(KSound::isSuspended());
    EXPECT_FALSE(app->IsInBackground());
}

TEST_F(AppRun, ClosingTheWindowSavesTheProfileAndSettingsAndEndsTheLog) {
    clock.tick = 3; // the loop runs on its own
    app->closeAfterUpdates = 5;
    ASSERT_TRUE(app->Init());
    ASSERT_TRUE(Mire::AddUserProfile(L"Ann"));
    Mire::SetGameVarInt(L"CHAPTER", 2);
    app->Start();
    EXPECT_GE(app->updateSteps, 5);

    // Everything the application owned is gone, each exactly once (a second delete would be reported).
    EXPECT_EQ(app->GetResourceManager(), nullptr);
    EXPECT_EQ(app->GetSoundManager(), nullptr);
    EXPECT_EQ(app->GetMusicManager(), nullptr);
    EXPECT_EQ(app->GetImageManager(), nullptr);
    EXPECT_EQ(app->GetFontManager(), nullptr);
    EXPECT_EQ(app->GetSettings(), nullptr);
    EXPECT_FALSE(KSound::isRunning());
    app.reset();

    std::wstring profilePath;
    Mire::GetUserFilePath(profilePath, 0);
    const std::string profile = MireTest::ReadFileBytes(std::string(profilePath.begin(), profilePath.end()));
    EXPECT_NE(profile.find("CHAPTER"), std::string::npos) << profile;
    const std::string settings = MireTest::ReadFileBytes(AppDataFolder() + "settings.xml");
    EXPECT_NE(settings.find("<Integer id=\"LastUserId\">0</Integer>"), std::string::npos) << settings;

    KLog::close();
    const auto lines = LogLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "End log");
    int runTimeLines = 0;
    for (const std::string &line : lines)
        runTimeLines += line.rfind("Seconds       = ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(runTimeLines, 1);
}

TEST_F(AppRun, RunApplicationEndsWithStatusZeroAfterTheWindowClosed) {
    clock.tick = 3;
    app->closeAfterUpdates = 2;
    EXPECT_EQ(Mire::RunApplication(*app), 0);
    EXPECT_TRUE(app->IsQuitting() || app->GetWindow()->isQuitRequested());
}

// Without the software device and with a video driver that has no OpenGL, no renderer starts. The
// driver is chosen once a process, and a test before this one may have chosen the OpenGL one (with it,
// OpenGL would start and the game would run on): the check runs in a process of its own.
TEST_F(AppRun, WithoutAnyRendererTheBoxIsShownAndTheStatusIsOne) {
    MIRE_EXPECT_IN_FRESH_PROCESS({
        setenv("MIRE_SOFTWARE_DEVICE", "0", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        const int status = Mire::RunApplication(*app);
        unsetenv("MIRE_SOFTWARE_DEVICE");
        EXPECT_EQ(status, 1);
        EXPECT_EQ(app->GetInitFailure(), Mire::MireAppBase::kInitNoRenderer);
        EXPECT_EQ(app->GetWindow(), nullptr);
        EXPECT_EQ(app->GetResourceManager(), nullptr);
        EXPECT_TRUE(app->IsQuitting());
        EXPECT_TRUE(Logged("Mire:MireAppBase::Init :Error: Creating Render Device!"));
        EXPECT_TRUE(
            Logged(MireTest::BoxLine(kTitle, "The game window could not be opened: no renderer (Direct3D 9, "
                                             "Direct3D 8 or OpenGL) could be set up.")));
        app.reset();
    });
}

TEST_F(AppRun, ABrokenResourceListRaisesItsBoxAndStartUpGoesOn) {
    Write("Res/resdb/resources.xml",
          ResourceTest::Manifest("<Resources id=\"map\">\n<Image id=\"a\"/>\n</Resources>"));
    ASSERT_TRUE(app->Init());
    const std::string failure = "Mire::ResourceManager::ParseCommonResource : ERROR : No path specified. On "
                                "Line 3 in File 'res/resdb/resources.xml'.";
    EXPECT_TRUE(Logged(failure));
    EXPECT_TRUE(Logged(MireTest::BoxLine("Resourse.xml Error!!!", failure)));
    EXPECT_EQ(Mire::GetLocalizedString(L"HELLO"), L"Hello");
}

// The second start, run by SecondStartIsRefusedWhileTheFirstRuns in a process of its own.
TEST(AppSecondStart, ChildProcess) {
    const char *home = std::getenv("MIRE_APP_FIRST_DATA_HOME");
    if (!home) GTEST_SKIP() << "started by AppRun.SecondStartIsRefusedWhileTheFirstRuns";
    setenv("XDG_DATA_HOME", home, 1);
    AppTest::TestClock clock;
    AppTest::TestApp second(clock);
    EXPECT_EQ(Mire::RunApplication(second), 0);
    EXPECT_EQ(second.GetInitFailure(), Mire::MireAppBase::kInitSecondInstance);
    EXPECT_EQ(second.GetWindow(), nullptr);
}

TEST_F(AppRun, SecondStartIsRefusedWhileTheFirstRuns) {
    ASSERT_TRUE(app->Init());
    const std::string logBefore = MireTest::ReadFileBytes(AppDataFolder() + "log.txt");
    EXPECT_FALSE(KMiscTools::takeRaiseRequest());
    const std::string command = "MIRE_APP_FIRST_DATA_HOME='" + std::string(std::getenv("XDG_DATA_HOME")) +
                                "' /proc/" + std::to_string(getpid()) +
                                "/exe --gtest_filter=AppSecondStart.ChildProcess > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The second start leaves the first one's log alone and asks it to come to the front.
    EXPECT_EQ(MireTest::ReadFileBytes(AppDataFolder() + "log.txt"), logBefore);
    EXPECT_TRUE(KMiscTools::takeRaiseRequest());
}

TEST(AppCopyToUserFolders, PlainNamesAreCopiedThroughATemporaryFileOthersRefused) {
    MireTest::LogCapture log;
    const std::string home = MireTest::TempHome();
    std::filesystem::create_directories(home + "/Pictures");
    std::filesystem::create_directories(home + "/Music");
    const std::string source = MireTest::MakeTempDir("src") + "/wall.jpg";
    ASSERT_TRUE(MireTest::WriteFileBytes(source, "picture bytes"));
    const std::wstring wideSource(source.begin(), source.end());

    EXPECT_TRUE(Mire::CopyFileToPicturesFolder(wideSource, L"Mirethorne_wall.jpg"));
    EXPECT_EQ(MireTest::ReadFileBytes(home + "/Pictures/Mirethorne_wall.jpg"), "picture bytes");
    EXPECT_TRUE(log.Has("Mire::CopyFileToPicturesFolder : copied '" + source + "' to '" + home +
                        "/Pictures/Mirethorne_wall.jpg'."));
    EXPECT_TRUE(Mire::CopyFileToMusicFolder(wideSource, L"track.ogg"));
    EXPECT_EQ(MireTest::ReadFileBytes(home + "/Music/track.ogg"), "picture bytes");

    struct Case {
        const wchar_t *name;
        const char *logged;
    } refused[] = {
        {L"../escape.jpg", "../escape.jpg"},
        {L"sub/a.jpg", "sub/a.jpg"},
        {L"sub\\a.jpg", "sub\\a.jpg"},
        {L"..", ".."},
        {L"", ""},
    };
    for (const Case &c : refused) {
        EXPECT_FALSE(Mire::CopyFileToPicturesFolder(wideSource, c.name)) << c.logged;
        EXPECT_TRUE(log.Has(std::string("Mire::CopyFileToPicturesFolder : ERROR : Refused file name '") +
                            c.logged + "'."))
            << c.logged;
    }
    EXPECT_FALSE(std::filesystem::exists(home + "/escape.jpg"));

    const std::string missing = source + ".missing";
    EXPECT_FALSE(Mire::CopyFileToPicturesFolder(std::wstring(missing.begin(), missing.end()), L"x.jpg"));
    EXPECT_TRUE(log.Has("Mire::CopyFileToPicturesFolder : ERROR : Couldn't copy '" + missing + "' to '" +
                        home + "/Pictures/x.jpg'."));
    // Only the copies are left: no temporary file.
    int entries = 0;
    for (const auto &entry : std::filesystem::directory_iterator(home + "/Pictures")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

} // namespace
