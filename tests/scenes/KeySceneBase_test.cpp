// The location base: the inventory panel and hint button it builds, the mouse passed on to the panel in
// GUI-view coordinates, the hint search and its remarks, and monologues switching the panel.
#include "scenes/KeySceneBase.h"

#include "scenes/HoGameSceneGlints.h"
#include "tests/scenes/HoGameSceneFixture.h"

#include <gtest/gtest.h>

using namespace SceneTest;

namespace {

class LocationTest : public SceneFolderTest {
protected:
    StubUi ui;
    StubApp app;
};

TEST_F(LocationTest, BuildsPanelAndHintButtonAndRoutesTheMouse) {
    StubLocation scene(&app, "SCENE_NONE");
    EXPECT_EQ(scene.GetInventoryPanel(), &ui.panel);
    EXPECT_NE(scene.GetHintButton(), nullptr);
    StubMiniGame game(&app, "SCENE_NONE");
    EXPECT_EQ(game.GetHintButton(), nullptr);

    // Half the view in each direction; the 1024 units wide view shows x 128..1152 of the scene.
    scene.Resize(0, 0, 512, 384);
    scene.MouseDownButton(100, 50, 0, 1);
    scene.MouseDownButton(100, 50, 0, 2);
    EXPECT_EQ(ui.remarkHides, 1); // a double click leaves the remark
    ASSERT_EQ(ui.panel.downs.size(), 2u);
    EXPECT_FLOAT_EQ(ui.panel.downs[0].x, 328);
    EXPECT_FLOAT_EQ(ui.panel.downs[0].y, 100);
    scene.MouseMove(10, 20);
    ASSERT_EQ(ui.panel.moves.size(), 1u);
    EXPECT_FLOAT_EQ(ui.panel.moves[0].x, 148);
    EXPECT_TRUE(Mire::KeySceneBase::IsHandEmpty(&scene));
    ui.panel.held = L"KEY";
    EXPECT_FALSE(Mire::KeySceneBase::IsHandEmpty(&scene));
}

TEST_F(LocationTest, HintSearchAnswers) {
    StubLocation scene(&app, "SCENE_NONE");
    scene.SetSceneId("Place");
    bool flight = false;
    Mire::Vec2 target{-1, -1};

    // Holding an item: nothing asked, nothing spent, nothing written.
    ui.panel.held = L"KEY";
    EXPECT_FALSE(scene.OnHintRequested(&flight, &target));
    EXPECT_TRUE(app.hints.asked.empty());
    EXPECT_EQ(target.x, -1);
    ui.panel.held = L"NOTHING";

    // Nothing to hint: the remark of the scene or of the open close-up.
    EXPECT_FALSE(scene.OnHintRequested(&flight, &target));
    EXPECT_FALSE(flight);
    scene.SetOpenCloseUpId("Desk");
    EXPECT_FALSE(scene.OnHintRequested(&flight, &target));
    EXPECT_EQ(ui.remarks, (std::vector<std::wstring>{L"TT_HINT_KEY_SCENE_NONE", L"TT_HINT_CLOSE_UP_NONE"}));
    EXPECT_EQ(app.hints.asked.back(), L"Place|Desk");

    // A target here is spent; one elsewhere gives the flight but spends nothing.
    app.hints.found = true;
    app.hints.point = {300, 400};
    EXPECT_TRUE(scene.OnHintRequested(&flight, &target));
    EXPECT_TRUE(flight);
    EXPECT_EQ(target.x, 300);
    app.hints.answerElsewhere = true;
    EXPECT_FALSE(scene.OnHintRequested(&flight, &target));
    EXPECT_TRUE(flight);
    EXPECT_EQ(ui.remarks.size(), 2u);
}

TEST_F(LocationTest, MonologuesSwitchThePanelAndTheGlints) {
    StubLocation scene(&app, "SCENE_NONE");
    scene.OnMonologOpened(1);
    EXPECT_FALSE(ui.panel.active);
    scene.OnMonologStarted(1);
    EXPECT_FALSE(scene.GetGlints()->IsActive());
    scene.OnMonologClosed(1);
    EXPECT_TRUE(ui.panel.active);
    EXPECT_TRUE(scene.GetGlints()->IsActive());
}

TEST_F(LocationTest, APlayableSceneWithoutItsOwnAnswerSpendsAFlightToTheCorner) {
    StubHiddenObjectScene scene(&app, "SCENE_NONE");
    bool flight = false;
    Mire::Vec2 target{5, 5};
    EXPECT_TRUE(scene.OnHintRequested(&flight, &target));
    EXPECT_TRUE(flight);
    EXPECT_EQ(target.x, 0);
    EXPECT_EQ(target.y, 0);
}

} // namespace
