// Pick-up objects taken with one click through the scene's mouse path: the item to the panel, the
// stored taken state, the scene told, the glint and the shadow; nothing with an item in hand; a taken
// object gone when its scene is built again. Foreground branches swinging from side to side.
#include "gameui/PickUpObject.h"

#include "framework/MireProfile.h"
#include "scenes/HoGameSceneGlints.h"
#include "tests/gameui/GameUiFixture.h"

#include <gtest/gtest.h>

using namespace UiTest;
using SceneTest::WriteSceneFile;

namespace {

using PickUpTest = UiSceneTest;

void WriteKeyScene() {
    WriteSceneFile("Loc",
                   {{{"type", "Object"}, {"id", "inv_KEY_s"}, {"pos", "505,405"}, {"size", "80,80"}},
                    {{"type", "PickUpObj"}, {"id", "inv_KEY_o"}, {"pos", "500,400"}, {"size", "80,80"}}});
}

TEST_F(PickUpTest, OneClickTakesTheItemAndTheSceneRemembersIt) {
    WriteKeyScene();
    auto scene = Enter<Location>("Loc");
    auto *key = dynamic_cast<Mire::PickUpObject *>(scene->FindObject("inv_KEY_o"));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetItemId(), L"KEY");
    EXPECT_EQ(scene->GetGlints()->GetPointCount(), 1u);

    // With an item in hand the cursor still offers to take it, but a click does nothing.
    ui.panel.held = L"ROPE";
    Move(scene.get(), 500, 400);
    EXPECT_EQ(scene->GetCursorId(), L"ANIM_CURSOR_TAKE");
    Click(scene.get(), 500, 400);
    EXPECT_TRUE(ui.panel.items.empty());
    EXPECT_FALSE(key->IsTaken());

    ui.panel.held = L"NOTHING";
    Click(scene.get(), 500, 400);
    EXPECT_EQ(ui.panel.items, (std::vector<std::wstring>{L"inv_KEY_o"}));
    EXPECT_EQ(scene->picked, (std::vector<std::wstring>{L"KEY"}));
    EXPECT_TRUE(Mire::GetSceneVarBool(L"Inventory_inv_KEY_o", false));
    EXPECT_EQ(scene->GetCursorId(), L"ANIM_CURSOR_ARROW");
    EXPECT_EQ(scene->GetGlints()->GetPointCount(), 0u);
    Run(scene.get(), 27);
    EXPECT_EQ(key->mAlpha, 0);
    EXPECT_EQ(scene->FindObject("inv_KEY_s")->mAlpha, 0);
    Click(scene.get(), 500, 400);
    EXPECT_EQ(ui.panel.items.size(), 1u);
}

TEST_F(PickUpTest, ATakenObjectIsGoneWithItsShadowWhenTheSceneIsBuiltAgain) {
    WriteKeyScene();
    Mire::SetSceneVarScope(std::string("Loc"));
    Mire::SetSceneVarBool(L"Inventory_inv_KEY_o", true);
    auto scene = Enter<Location>("Loc");
    Mire::BaseGameObj *key = scene->FindObject("inv_KEY_o");
    EXPECT_FALSE(key->mVisible);
    EXPECT_FALSE(key->IsMouseActive());
    EXPECT_FALSE(scene->FindObject("inv_KEY_s")->mVisible);
    EXPECT_EQ(scene->GetGlints()->GetPointCount(), 0u);
    Click(scene.get(), 500, 400);
    EXPECT_TRUE(ui.panel.items.empty());
}

TEST_F(PickUpTest, ABranchSwingsToTheOtherSideEachTime) {
    auto scene = Enter<Location>("Empty");
    auto *branch = new Mire::FgBranch(scene.get(), 0, 1);
    branch->Setup(0, 300, 300, 200, 100);
    scene->AddToRender(0, branch);
    EXPECT_GE(branch->mAmplitude, 0.25f);
    EXPECT_LE(branch->mAmplitude, 0.35f);
    EXPECT_GT(branch->mRotationTween.target, 0);
    EXPECT_FLOAT_EQ(branch->mBaseWidth, 200);
    for (float rotation : {0.0f, 0.3f, -0.3f}) {
        branch->mRotation = rotation;
        branch->OnRotateDone();
        if (rotation >= 0)
            EXPECT_LT(branch->mRotationTween.target, 0) << rotation;
        else
            EXPECT_GT(branch->mRotationTween.target, 0) << rotation;
        EXPECT_GE(branch->mRotationTween.duration, 0.88f);
    }
    branch->OnSizeTweenDone();
    EXPECT_NEAR(branch->mSizeTween.targetWidth, 200, 2.01);
    EXPECT_FALSE(branch->mRotateAboutCentre);
}

} // namespace
