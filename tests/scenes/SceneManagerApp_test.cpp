// The scene manager inside the running application: its update step counts a change down, the leaving
// scene hands itself to the application's scene-state handler, which has the manager build the next
// scene; the old scene leaves the widget tree and is deleted at the end of the frame.
#include "scenes/SceneManager.h"

#include "framework/MireProfile.h"
#include "framework/MireWidgetManager.h"
#include "scenes/HoGameScene.h"
#include "tests/framework/AppFixture.h"
#include "tests/scenes/HoGameSceneFixture.h"

#include <gtest/gtest.h>

namespace {

// The game application's handler for screen state 0, as the front end runs it.
class GameApp : public AppTest::TestApp {
public:
    using TestApp::TestApp;
    void GoToStartScene(Mire::Widget *finished) override {
        handedOver.push_back(static_cast<Mire::HoGameScene *>(finished)->GetSceneId());
        if (GetAppScreenState() == 0 && Mire::SceneManager::Get())
            Mire::SceneManager::Get()->ShowRequestedScene();
        GetWidgetManager()->RemoveWidget(finished);
        SafeDeleteWidget(finished);
    }
    std::vector<std::string> handedOver;
};

// Two empty scenes, A and B, in the tree.
class SceneManagerApp : public AppTest::AppTreeTest {
protected:
    SceneManagerApp() {
        Write("Res/Scenes/A/scene_base.btl", std::string(4, '\0'));
        Write("Res/Scenes/B/scene_base.btl", std::string(4, '\0'));
    }
};

TEST_F(SceneManagerApp, AChangeOfSceneRunsThroughTheApplication) {
    GameApp app(clock);
    app.SetDataFolder(std::wstring(dataDir.begin(), dataDir.end()));
    ASSERT_TRUE(app.Init());
    app.RunFrame();
    // One update step of the main loop (frames until the loop has run one).
    auto frame = [&] {
        const int before = app.updateSteps;
        for (int i = 0; i < 5 && app.updateSteps == before; ++i) {
            clock.now += 10;
            app.RunFrame();
        }
        ASSERT_EQ(app.updateSteps, before + 1);
    };

    auto *manager = new Mire::SceneManager;
    app.GetWidgetManager()->AddWidget(manager);
    Mire::SceneManager::GoToScene("A", 0);
    frame();
    Mire::HoGameScene *a = manager->GetCurrentScene();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetSceneId(), "A");
    EXPECT_EQ(a->mWidth, app.GetWidth());

    Mire::SceneManager::GoToScene("B", 0.5f);
    int frames = 0;
    while (manager->GetCurrentScene() == a && frames < 200) {
        frame();
        ++frames;
    }
    EXPECT_EQ(app.handedOver, std::vector<std::string>{"A"});
    // 50 steps of delay; the scene, updated after the manager, closes in the 50th.
    EXPECT_EQ(frames, 50);
    Mire::HoGameScene *b = manager->GetCurrentScene();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetSceneId(), "B");
    EXPECT_EQ(Mire::GetGameVarString(L"CURENT_SCENE", L""), L"B");
    frame();
    EXPECT_EQ(b->mWidth, app.GetWidth());

    app.GetWidgetManager()->RemoveWidget(b);
    app.GetWidgetManager()->RemoveWidget(manager);
    delete b;
    delete manager;
    app.Shutdown();
}

// What a scene changed is in the player's file as soon as the next scene is up: a game that ends
// without closing (a crash, a power cut) starts again from there.
TEST_F(SceneManagerApp, TheNextSceneFindsThePlayersFileSaved) {
    GameApp app(clock);
    app.SetDataFolder(std::wstring(dataDir.begin(), dataDir.end()));
    ASSERT_TRUE(app.Init());
    ASSERT_TRUE(Mire::AddUserProfile(L"Ann"));
    auto *manager = new Mire::SceneManager;
    app.GetWidgetManager()->AddWidget(manager);
    const auto runUntilCurrent = [&](const std::string &id) {
        for (int frames = 0; frames < 200; ++frames) {
            if (manager->GetCurrentScene() && manager->GetCurrentScene()->GetSceneId() == id) return true;
            clock.now += 10;
            app.RunFrame();
        }
        return false;
    };
    Mire::SceneManager::GoToScene("A", 0);
    ASSERT_TRUE(runUntilCurrent("A"));
    Mire::SetGameVarString(L"Found", L"the key");

    Mire::SceneManager::GoToScene("B", 0);
    ASSERT_TRUE(runUntilCurrent("B"));
    std::wstring path, scene, found;
    Mire::GetUserFilePath(path, 0);
    EXPECT_TRUE(Mire::ReadProfileString(path, L"CURENT_SCENE", scene));
    EXPECT_EQ(scene, L"B");
    EXPECT_TRUE(Mire::ReadProfileString(path, L"Found", found));
    EXPECT_EQ(found, L"the key");

    Mire::HoGameScene *b = manager->GetCurrentScene();
    app.GetWidgetManager()->RemoveWidget(b);
    app.GetWidgetManager()->RemoveWidget(manager);
    delete b;
    delete manager;
    app.Shutdown();
    Mire::gCurrentUserId = -1;
    Mire::Profile::GetInstance()->SetUserId(-1);
}

} // namespace
