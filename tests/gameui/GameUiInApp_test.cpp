// The in-game interface in the running application: a location added to the game's widget manager, the
// player's clicks arriving through the window's event queue and the main loop in 10 ms frames, reaching
// a click catcher the interface built from the scene file and a pick-up that goes into the inventory.
#include "tests/gameui/GameUiFixture.h"
#include "tests/objects/ObjectsFixture.h"

#include "framework/MireProfile.h"
#include "framework/MireWidgetManager.h"
#include "host/HostWindow.h"
#include "platform/KWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

class GameUiInApp : public ObjTest::SceneAppTest {
protected:
    UiTest::TestUi ui;
};

TEST_F(GameUiInApp, ClicksInTheWindowReachACatcherAndTakeAPickUp) {
    StartApp();
    // The scene files are read from the game's working folder, the tree.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dataDir);
    SceneTest::WriteSceneFile(
        "Loc", {{{"type", "CatcherClick"}, {"id", "lever"}, {"pos", "640,384"}, {"size", "200,200"}},
                {{"type", "PickUpObj"},
                 {"id", "inv_COIN_o"},
                 {"pos", "228,100"},
                 {"size", "100,100"},
                 {"image", "IMAGE_SMALL"}}});
    Mire::Profile::GetInstance()->Clear();
    auto scene = std::make_unique<UiTest::Location>(app.get(), "SCENE_NONE");
    scene->Resize(0, 0, app->GetWidth(), app->GetHeight());
    scene->SetSceneId("Loc");
    scene->LoadScene("Loc");
    app->GetWidgetManager()->AddWidget(scene.get());
    Frame();
    Frame();

    // The window shows the middle 1024 x 768 of the scene (x 128..1152) at 320 x 240: the lever is under the middle, the coin under
    // (31, 31).
    Host::Window *host = app->GetWindow()->getHostWindow();
    host->injectMouseMove(160, 120);
    host->injectMouseButton(1, true, 1, 160, 120);
    host->injectMouseButton(1, false, 1, 160, 120);
    Frame();
    Frame();
    host->injectMouseMove(31, 31);
    host->injectMouseButton(1, true, 1, 31, 31);
    host->injectMouseButton(1, false, 1, 31, 31);
    for (int i = 0; i < 30; ++i)
        Frame();

    // Hover needs two moves (every second one is dispatched); the press arrives once.
    EXPECT_EQ(std::count(scene->heard.begin(), scene->heard.end(), "click lever"), 1);
    EXPECT_EQ(ui.panel.items, (std::vector<std::wstring>{L"inv_COIN_o"}));
    EXPECT_EQ(scene->picked, (std::vector<std::wstring>{L"COIN"}));
    EXPECT_EQ(scene->FindObject("inv_COIN_o")->mAlpha, 0);
    app->GetWidgetManager()->RemoveWidget(scene.get());
    std::filesystem::current_path(previous);
}

} // namespace
