// The game's application class run in-process on the placeholder tree, stepped frame by frame on a
// test clock, with clicks through the window's event path: the logo splash, the loading scene with
// its second resource list and guide read at 0.8 s, a click before 3 s ignored and one after it opening
// the main menu; the start-up steps in the log in their order; the music table's streams loaded.
#include "content/ContentScenes.h"
#include "framework/MireProfile.h"
#include "framework/MireResourceManager.h"
#include "framework/MireWidgetManager.h"
#include "frontend/LoadingScene.h"
#include "frontend/MainMenuScene.h"
#include "frontend/MirethorneApp.h"
#include "frontend/YesNoDlg.h"
#include "gameui/Tutorial.h"
#include "gameui/TutorialVisuals.h"
#include "hints/HintSystem.h"
#include "hints/StrategicGuide.h"
#include "host/HostWindow.h"
#include "media/KSound.h"
#include "media/MireMusicManager.h"
#include "objects/EditField.h"
#include "objects/MagicParticleBinding.h"
#include "objects/ShadowSceneWidget.h"
#include "objects/SplashShowerWidget.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "platform/KMiscTools.h"
#include "platform/KWindow.h"
#include "platform/MireAppData.h"
#include "platform/MireString.h"
#include "scenes/GameUiFactory.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneManager.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The application on a data folder of its own that shares the built tree's Res/.
class MirethorneAppRunTest : public ::testing::Test {
protected:
    MirethorneAppRunTest() : previous(std::filesystem::current_path()), data(MireTest::MakeTempDir("data")) {
        std::filesystem::create_directory_symlink(MireTest::BinaryDir() + "/Res", data + "/Res");
        std::filesystem::copy_file(MireTest::BinaryDir() + "/splashes.xml", data + "/splashes.xml");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        KSoundSetup setup;
        setup.mixer.nullOutput = true;
        setup.mixer.clock = [](void *) -> uint64_t { return 0; };
        setup.refillThread = false;
        KSound::configure(setup);
        // The guide of an earlier run in this process.
        Mire::GetGuideChapters().clear();
    }
    ~MirethorneAppRunTest() override {
        if (app) app->Shutdown();
        app.reset();
        std::filesystem::current_path(previous);
    }

    // `deferred`: as the entry point starts the game, the rest of the start-up after the first frame.
    void Start(bool deferred = false) {
        app = std::make_unique<Mire::MirethorneApp>();
        app->SetDataFolder(std::wstring(data.begin(), data.end()));
        app->SetClock([this] { return now; });
        app->SetDeferredStart(deferred);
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
    template <class T> T *Find() const {
        for (Mire::Widget *widget : app->GetWidgetManager()->mWidgets)
            if (auto *found = dynamic_cast<T *>(widget)) return found;
        return nullptr;
    }
    // Splash and loading scene over, the main menu up.
    void ToMainMenu() {
        for (int frames = 0; !Find<Mire::LoadingScene>() && frames < 200; ++frames)
            Frames(1);
        Frames(70);
        Click(1);
        Frames(2);
    }
    // A left click on a scene object through the window, at its centre.
    bool ClickObject(const std::string &id) {
        Mire::HoGameScene *scene =
            app->GetSceneManager() ? app->GetSceneManager()->GetCurrentScene() : nullptr;
        return scene && ClickOn(scene->FindObject(id));
    }
    // A left click on an object of the current scene through the window, at its centre.
    bool ClickOn(Mire::BaseGameObj *obj) {
        Mire::HoGameScene *scene =
            app->GetSceneManager() ? app->GetSceneManager()->GetCurrentScene() : nullptr;
        if (!scene || !obj) return false;
        const Mire::Vec2 at = obj->LocalToScene(0, 0);
        const Mire::Vec2 screen = scene->ViewToScreen(at.x, at.y, obj->mGuiLayer != 0);
        Host::Window *host = app->GetWindow()->getHostWindow();
        host->injectMouseMove(int(screen.x), int(screen.y));
        Frames(1);
        host->injectMouseButton(1, true, 1, int(screen.x), int(screen.y));
        Frames(1);
        host->injectMouseButton(1, false, 1, int(screen.x), int(screen.y));
        Frames(1);
        return true;
    }
    // The first live object of class T on the GUI layers of the current scene.
    template <class T> T *FindInScene() const {
        Mire::HoGameScene *scene =
            app->GetSceneManager() ? app->GetSceneManager()->GetCurrentScene() : nullptr;
        for (int layer = 1; scene && layer <= 4; ++layer)
            for (Mire::BaseGameObj *obj : scene->GetGuiLayerList(layer))
                if (auto *found = dynamic_cast<T *>(obj); found && !obj->IsDead()) return found;
        return nullptr;
    }
    std::string SceneId() {
        Mire::HoGameScene *scene =
            app->GetSceneManager() ? app->GetSceneManager()->GetCurrentScene() : nullptr;
        return scene ? scene->GetSceneId() : std::string();
    }
    // What the start-up reads after the first frame: the strings, the scenes' lists, the music table.
    bool StartWorkDone() {
        return app->GetStringTable() && app->GetResourceManager()->HasGroup(L"Res/Scenes/PH_Yard") &&
               app->GetMusicManager()->GetSoundInstance(4);
    }
    void Click(int button) {
        Host::Window *host = app->GetWindow()->getHostWindow();
        host->injectMouseButton(button, true, 1, app->GetWidth() / 2, app->GetHeight() / 2);
        host->injectMouseButton(button, false, 1, app->GetWidth() / 2, app->GetHeight() / 2);
    }

    std::filesystem::path previous;
    std::string data;
    uint32_t now = 1000;
    std::unique_ptr<Mire::MirethorneApp> app;
};

// As the player starts the game: the first frame shows the first logo, and only then is the rest read.
TEST_F(MirethorneAppRunTest, SplashLoadingSceneAndClickToTheMainMenu) {
    Start(true);
    ASSERT_NE(app->GetSplash(), nullptr);
    EXPECT_EQ(app->GetSplash()->GetRecords().size(), 2u);
    EXPECT_EQ(app->GetSceneManager(), nullptr);
    EXPECT_TRUE(app->IsStartPending());
    // No sound before the first frame: the sound system opens after it.
    EXPECT_EQ(app->GetMusicManager(), nullptr);
    EXPECT_EQ(app->GetSoundManager(), nullptr);
    EXPECT_FALSE(app->GetStringTable() || app->GetResourceManager()->HasGroup(L"Res/Scenes/PH_Yard"));
    Frames(1);
    EXPECT_FALSE(app->IsStartPending());
    EXPECT_TRUE(KSound::isRunning());
    EXPECT_TRUE(StartWorkDone());
    EXPECT_EQ(app->GetSplash()->GetCurrentIndex(), 0);
    // Start-up steps, in their order, after the framework's window.
    const std::string log =
        MireTest::ReadFileBytes(std::filesystem::path(Mire::GetAppDataFolder() + L"log.txt").string());
    size_t at = log.find("game window successfully created");
    ASSERT_NE(at, std::string::npos) << log;
    for (const char *step : {"logo splash", "line-breaking characters", "player profiles", "music table",
                             "resources and strings", "resource group map", "inventory pictures",
                             "scene resource lists", "vertex animations", "later logos", "particle batch"}) {
        const size_t next = log.find(std::string("MirethorneApp::Init: ") + step + "\n", at);
        ASSERT_NE(next, std::string::npos) << step << "\n" << log;
        at = next;
    }

    // Two logos of 1 s + 2 s each, the fade to black: then the loading scene.
    int frames = 0;
    while (!Find<Mire::LoadingScene>() && frames < 200)
        Frames(1), ++frames;
    EXPECT_GE(frames, 130);
    EXPECT_EQ(app->GetSplash(), nullptr);
    EXPECT_EQ(Find<Mire::SplashShowerWidget>(), nullptr);
    ASSERT_NE(app->GetSceneManager(), nullptr);
    EXPECT_EQ(Find<Mire::SceneManager>(), app->GetSceneManager());
    Mire::LoadingScene *loading = Find<Mire::LoadingScene>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(app->GetWidgetManager()->GetFocusWidget(), loading);
    EXPECT_TRUE(app->GetMusicManager()->IsStreamPlaying(4)); // the main theme
    EXPECT_EQ(loading->GetInputLayer(), 1);
    EXPECT_TRUE(loading->loadingText->mVisible);
    EXPECT_FALSE(loading->pressText->mVisible);
    EXPECT_FALSE(app->GetResourceManager()->HasGroup(L"mainmenu"));
    // The bar shows from its left edge (x 283) up to the slider.
    Frames(1);
    Mire::LoadingScene::Progress *bar = loading->progress;
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->mClipEnabled);
    EXPECT_TRUE(bar->mHitRectEnabled);
    EXPECT_FLOAT_EQ(bar->mClipLeft, 283);
    EXPECT_NEAR(bar->mClipLeft + bar->mClipWidth, loading->slider->mX, 0.01);
    EXPECT_LT(bar->mClipWidth, 100);

    // 0.8 s: the second resource list and the guide.
    while (loading->GetSceneClock() < 0.785) {
        now += 10;
        app->RunFrame();
    }
    EXPECT_LT(loading->GetSceneClock(), 0.8);
    EXPECT_FALSE(app->GetResourceManager()->HasGroup(L"mainmenu"));
    EXPECT_TRUE(Mire::GetGuideChapters().empty());
    Frames(1);
    EXPECT_TRUE(app->GetResourceManager()->HasGroup(L"mainmenu"));
    EXPECT_FALSE(Mire::GetGuideChapters().empty());

    // Before 3 s a left click does nothing.
    Frames(20);
    Click(1);
    Frames(2);
    EXPECT_EQ(Find<Mire::LoadingScene>(), loading);
    EXPECT_FALSE(loading->mClosing);
    EXPECT_TRUE(loading->slider->mVisible);

    // At 3 s the slider goes, the press text pulses; a right click still does nothing.
    Frames(25);
    EXPECT_FALSE(loading->slider->mVisible);
    EXPECT_FALSE(bar->mClipEnabled); // the whole bar, though the slider stopped 13 short of its end
    EXPECT_FALSE(bar->mHitRectEnabled);
    EXPECT_EQ(loading->GetInputLayer(), 0);
    EXPECT_TRUE(loading->pressText->mVisible);
    EXPECT_FALSE(loading->loadingText->mVisible);
    Click(3);
    Frames(2);
    EXPECT_EQ(Find<Mire::LoadingScene>(), loading);

    // The first left click after 3 s opens the main menu under a fade from black.
    Click(1);
    Frames(2);
    EXPECT_EQ(Find<Mire::LoadingScene>(), nullptr);
    Mire::MainMenuScene *menu = Find<Mire::MainMenuScene>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(app->mainMenu, menu);
    // Without a player the new-player dialog opens at once with the keyboard in its name field.
    if (app->noPlayerSelected)
        EXPECT_NE(dynamic_cast<Mire::TransparentEdit *>(app->GetWidgetManager()->GetFocusWidget()), nullptr);
    else
        EXPECT_EQ(app->GetWidgetManager()->GetFocusWidget(), menu);
    EXPECT_EQ(app->GetAppScreenState(), 1);
    EXPECT_FALSE(app->GetScreenFadeFlag());
    auto *fade = Find<Mire::ShadowSceneWidget>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetKind(), Mire::FadeFromBlack);
}

// Every track of the music table is a stream of the music manager after Init; the hint system is the
// application's, and the scenes build their interface through the game's factory.
TEST_F(MirethorneAppRunTest, MusicTableStreamsLoadAndTheHintSystemIsTheApplications) {
    Start();
    ASSERT_NE(app->GetHints(), nullptr);
    EXPECT_EQ(app->GetHintSystem(), app->GetHints());
    EXPECT_EQ(Mire::TheApp()->GetHintSystem(), app->GetHints());
    EXPECT_NE(Mire::GetGameUiFactory(), nullptr);
    Mire::MusicManager *music = app->GetMusicManager();
    for (int id : {2, 4, 5, 6, 7, 8, 9, 10})
        EXPECT_NE(music->GetSoundInstance(id), nullptr) << id;
    EXPECT_EQ(music->GetSoundInstance(3), nullptr);
}

// The game's start-up also makes the particle library, its batch, and the scenes' resource lists.
TEST_F(MirethorneAppRunTest, StartUpMakesTheParticleLibraryAndReadsTheSceneLists) {
    Start();
    ASSERT_NE(Mire::GetParticleDevice(), nullptr);
    EXPECT_NE(Mire::GetParticleDevice()->GetBatch(), nullptr);
    EXPECT_TRUE(app->GetResourceManager()->HasGroup(L"Res/Scenes/PH_Yard"));
    EXPECT_TRUE(app->GetResourceManager()->HasGroup(L"Res/Scenes/PH_Yard/closeups/PH_Chest"));
}

// From the main menu into the game: a new player wakes up in the train compartment, with the game's own
// script, and is asked for the tutorial; the compartment's door to the placeholder tree's hall of doors
// leads into the hidden-object searches, the mini-games and the placeholder world, which the player walks
// with the mouse.
TEST_F(MirethorneAppRunTest, APlayerWalksThePlaceholderWorldWithTheMouse) {
    // The walk is a player's progress: it runs in a process (and profile) of its own.
    MIRE_EXPECT_IN_FRESH_PROCESS({
        static std::vector<std::string> boxes;
        KMiscTools::setMessageBoxPresenter([](const char *caption, const char *text) {
            boxes.push_back(std::string(caption) + ": " + text);
            return true;
        });
        // The game binds its content's scene classes before it starts.
        Mire::RegisterContentScenes();
        Start();
        ToMainMenu();
        ASSERT_NE(app->mainMenu, nullptr);
        // What the main menu's play does.
        app->SetAppScreenState(2);
        app->SetScreenFadeFlag(true);
        app->mainMenu->mClosing = true;
        for (int frames = 0; SceneId().empty() && frames < 100; ++frames)
            Frames(1);
        ASSERT_EQ(SceneId(), "CH1-Compartment");
        // The awakening, then the tutorial query, answered yes: the first step shows, and its box's skip
        // button ends the tutorial.
        Mire::YesNoDlg *query = nullptr;
        for (int frames = 0; !(query = FindInScene<Mire::YesNoDlg>()) && frames < 400; ++frames)
            Frames(1);
        ASSERT_NE(query, nullptr);
        Frames(10);
        ASSERT_TRUE(ClickOn(query->GetYesButton()));
        Frames(20);
        EXPECT_EQ(Mire::GetGameVarInt(L"IS_TUTORIAL_DLG_SHOWED", 0), 1);
        EXPECT_TRUE(Mire::Tutorial::IsStepActive(2));
        auto *step = FindInScene<Mire::Tutorial::TutorialInfoDlg>();
        ASSERT_NE(step, nullptr);
        ASSERT_TRUE(ClickOn(step->GetSkipButton()));
        Frames(20);
        EXPECT_TRUE(Mire::Tutorial::IsStepDisabled(2));
        ASSERT_TRUE(ClickObject("PH_to_Hub"));
        for (int frames = 0; SceneId() != "PH_Hub" && frames < 200; ++frames)
            Frames(1);
        ASSERT_EQ(SceneId(), "PH_Hub");
        Frames(40);
        // The hall's doors: one into a hidden-object search, which plays, and one into the world.
        // (The door of the lowest row, just above the in-game interface.)
        ASSERT_TRUE(ClickObject("PH_Hub_to_CE_ToyStore_HO"));
        for (int frames = 0; SceneId() != "CE-ToyStore-HO" && frames < 200; ++frames)
            Frames(1);
        ASSERT_EQ(SceneId(), "CE-ToyStore-HO");
        app->GetSceneManager()->ChangeScene("PH_Hub", 0);
        for (int frames = 0; SceneId() != "PH_Hub" && frames < 200; ++frames)
            Frames(1);
        Frames(40);
        // The last door leads to the mini-games' hall, and from there into a mini-game.
        ASSERT_TRUE(ClickObject("PH_Hub_to_PH_MiniGames"));
        for (int frames = 0; SceneId() != "PH_MiniGames" && frames < 200; ++frames)
            Frames(1);
        ASSERT_EQ(SceneId(), "PH_MiniGames");
        Frames(40);
        ASSERT_TRUE(ClickObject("PH_MiniGames_to_CH1_InsideTrainStation_Minigame_boxes"));
        for (int frames = 0; SceneId() != "CH1-InsideTrainStation-Minigame-boxes" && frames < 200; ++frames)
            Frames(1);
        ASSERT_EQ(SceneId(), "CH1-InsideTrainStation-Minigame-boxes");
        app->GetSceneManager()->ChangeScene("PH_MiniGames", 0);
        for (int frames = 0; SceneId() != "PH_MiniGames" && frames < 200; ++frames)
            Frames(1);
        Frames(40);
        ASSERT_TRUE(ClickObject("PH_MiniGames_to_CH1_Compartment"));
        for (int frames = 0; SceneId() != "PH_Hub" && frames < 200; ++frames)
            Frames(1);
        ASSERT_EQ(SceneId(), "PH_Hub");
        Frames(40);
        ASSERT_TRUE(ClickObject("PH_Hub_to_World"));
        for (int frames = 0; SceneId() != "PH_Yard" && frames < 200; ++frames)
            Frames(1);
        ASSERT_EQ(SceneId(), "PH_Yard");
        EXPECT_EQ(Mire::NarrowString(Mire::GetGameVarString(L"CURENT_SCENE", L"")), "PH_Yard");
        Frames(40);
        ASSERT_TRUE(ClickObject("PH_Yard_toHall"));
        for (int frames = 0; SceneId() != "PH_Hall" && frames < 200; ++frames)
            Frames(1);
        EXPECT_EQ(SceneId(), "PH_Hall");
        KMiscTools::setMessageBoxPresenter(nullptr);
        for (const std::string &box : boxes)
            ADD_FAILURE() << box;
    });
}

TEST_F(MirethorneAppRunTest, NoLogosHandsOverAtTheFirstUpdate) {
    ASSERT_TRUE(MireTest::WriteFileBytes(data + "/noLogos", ""));
    Start();
    ASSERT_NE(app->GetSplash(), nullptr);
    EXPECT_EQ(app->GetSplash()->GetState(), Mire::SplashShowerWidget::kDone);
    Frames(1);
    EXPECT_NE(Find<Mire::ShadowSceneWidget>(), nullptr);
    Frames(16); // the fade to black: 100 ms delay and 600 ms
    EXPECT_EQ(app->GetSplash(), nullptr);
    EXPECT_NE(Find<Mire::LoadingScene>(), nullptr);
}

// A start whose rest waits for the first frame: the splash's end, reached before any frame, reads it
// first, and the loading scene finds it.
TEST_F(MirethorneAppRunTest, TheSplashEndBeforeTheFirstFrameReadsTheRestOfTheStart) {
    ASSERT_TRUE(MireTest::WriteFileBytes(data + "/noLogos", ""));
    Start(true);
    EXPECT_FALSE(StartWorkDone());
    Mire::EndOfSplash();
    EXPECT_FALSE(app->IsStartPending());
    EXPECT_TRUE(StartWorkDone());
    EXPECT_NE(Find<Mire::LoadingScene>(), nullptr);
    Frames(20);
    EXPECT_NE(Find<Mire::LoadingScene>(), nullptr);
}

} // namespace
