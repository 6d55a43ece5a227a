// The hint system as the scenes meet it: a playable scene's construction rebuilds the table and the
// graph, and a location's hint request answers from them.
#include "framework/MireProfile.h"
#include "framework/QuibApp.h"
#include "hints/HintSystem.h"
#include "tests/scenes/HoGameSceneFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class HintApp : public Mire::QuibApp {
public:
    void PlayMusicTrack(int, float, bool, bool) override {}
    Mire::HintSystemHooks *GetHintSystem() override { return &hints; }
    Mire::HintSystem hints;
};

class HintSceneTest : public SceneTest::SceneFolderTest {
protected:
    HintSceneTest() { Mire::Profile::GetInstance()->Clear(); }
    ~HintSceneTest() override { Mire::Profile::GetInstance()->Clear(); }
    std::unique_ptr<SceneTest::StubLocation> Enter(const std::string &id) {
        auto scene = std::make_unique<SceneTest::StubLocation>(&app, "SCENE_NONE");
        scene->SetSceneId(id);
        return scene;
    }
    SceneTest::StubUi ui;
    HintApp app;
};

TEST_F(HintSceneTest, ASceneBuildsTheTablesAndItsHintRequestAnswersFromThem) {
    auto scene = Enter("CH1-Compartment");
    EXPECT_EQ(app.hints.GetTasks().size(), 421u);
    EXPECT_TRUE(app.hints.IsPathOpen(L"CH1-StreetBeforeStation", L"CH1-Compartment"));

    bool flight = false;
    Mire::Vec2 target;
    EXPECT_TRUE(scene->OnHintRequested(&flight, &target)); // in this scene: the charge is spent
    EXPECT_TRUE(flight);
    EXPECT_FLOAT_EQ(target.x, 711);
    EXPECT_FLOAT_EQ(target.y, 445);

    // Nothing left here and the door open: the hint points at the exit and costs nothing.
    for (int n = 1; n <= 13; ++n)
        app.hints.CompleteTask(n);
    app.hints.OpenPath(L"CH1-Compartment", L"CH1-StreetBeforeStation");
    flight = false;
    EXPECT_FALSE(scene->OnHintRequested(&flight, &target));
    EXPECT_TRUE(flight);
    EXPECT_FLOAT_EQ(target.x, 1107);
    EXPECT_FLOAT_EQ(target.y, 378.563f);
    EXPECT_EQ(app.hints.GetLastHintNumber(), 14);

    // With the way closed there is nothing to show, and the remark says so.
    app.hints.ClosePath(L"CH1-Compartment", L"CH1-StreetBeforeStation");
    flight = true;
    EXPECT_FALSE(scene->OnHintRequested(&flight, &target));
    EXPECT_FALSE(flight);
    ASSERT_FALSE(ui.remarks.empty());
    EXPECT_EQ(ui.remarks.back(), L"TT_HINT_KEY_SCENE_NONE");
}

} // namespace
