// The garage car searched twice as a player does it. Pass 1: cookies and glove compartment clicked open,
// the fur carried to the lips, whose imprint turns opaque and findable at the pump's marker -185; the
// fuel hose handed over. Pass 2 after the location's re-arm: the lever drops the tracing paper, the cup
// spills the die; the tracing paper handed over. The hint follows the puzzles; a scene left half played
// comes back from its variables alone.
#include "content/hidden_object/Chapter3_Garage_CarHO.h"
#include "host/particles/ParticleLibrary.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/MagicParticleEffect.h"
#include "objects/VertexAnimObj.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedTestKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

namespace Chapter3_Garage_CarHO_test {

const char kScene[] = "CH3-Garage-CarHOdouble";
const char kRing[] = "CH3-Garage-CarHOdouble_ring-ho1_o";
const char kHorse[] = "CH3-Garage-CarHOdouble_horse-ho1_o";
const char kLips[] = "CH3-Garage-CarHOdouble_imprint-of-lips-ho1_o";
const char kPaper[] = "inv_CH3-TRACING-PAPER_o";
const char kDice[] = "CH3-Garage-CarHOdouble_dice-ho2_o";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kPass1 = {"inv_CH3-FUEL-HOSE_o",
                                         "CH3-Garage-CarHOdouble_boomerang-ho1_o",
                                         "CH3-Garage-CarHOdouble_ring-ho1_o",
                                         "CH3-Garage-CarHOdouble_star-ho1_o",
                                         "CH3-Garage-CarHOdouble_whistle-ho1_o",
                                         "CH3-Garage-CarHOdouble_imprint-of-lips-ho1_o",
                                         "CH3-Garage-CarHOdouble_horse-ho1_o",
                                         "CH3-Garage-CarHOdouble_black-cat-ho1_o",
                                         "CH3-Garage-CarHOdouble_hanger-ho1_o",
                                         "CH3-Garage-CarHOdouble_billiard-ball-ho1_o",
                                         "CH3-Garage-CarHOdouble_thermometer-ho1_o",
                                         "CH3-Garage-CarHOdouble_glasses-ho1_o"};
const std::vector<std::string> kPass2 = {"inv_CH3-TRACING-PAPER_o",
                                         "CH3-Garage-CarHOdouble_anchor-ho2_o",
                                         "CH3-Garage-CarHOdouble_airplane-ho2_o",
                                         "CH3-Garage-CarHOdouble_dice-ho2_o",
                                         "CH3-Garage-CarHOdouble_wrench-ho2_o",
                                         "CH3-Garage-CarHOdouble_spoon-ho2_o",
                                         "CH3-Garage-CarHOdouble_apple-ho2_o",
                                         "CH3-Garage-CarHOdouble_thread-ho2_o",
                                         "CH3-Garage-CarHOdouble_dollar-ho2_o",
                                         "CH3-Garage-CarHOdouble_corkscrew-ho2_o",
                                         "CH3-Garage-CarHOdouble_spring-ho2_o",
                                         "CH3-Garage-CarHOdouble_lantern-ho2_o"};
const std::vector<std::string> kOtherIds = {"CH3-Garage-CarHOdouble_furs-ho1_a",
                                            "CH3-Garage-CarHOdouble_furs-ho1_s",
                                            "CH3-Garage-CarHOdouble_full-cookies-patch-ho1_z",
                                            "CH3-Garage-CarHOdouble_close-glove-compartment-patch-ho1_f",
                                            "CATHCER_COOKIES",
                                            "CATHCER_COMPARTMENT",
                                            "CATHCER_LIPS",
                                            "CATHCER_HANDLE",
                                            "CATHCER_CUP",
                                            "CATHCER_HEAD",
                                            "MEXA_VAO",
                                            "PAPER_VAO",
                                            "CUP_VAO",
                                            "HEAD_VAO",
                                            "SHSH_PARTICLE",
                                            "CRACKER_PARTICLE"};

class GarageCar : public ContentKit::SceneFixture<Mire::Chapter3_Garage_CarHO> {
protected:
    GarageCar() : SceneFixture(kScene) {}
    // What the garage does before the second visit, then a new start of the scene.
    void ReenterForSecondPass() {
        Mire::HidenSceneBase::RearmScene(kScene, L"Chapter3_Garage_CarHO_Iteration", 2);
        Reenter();
    }
    void ClickAndWait(const char *catcher) {
        ASSERT_TRUE(kit.Click(catcher)) << catcher;
        ASSERT_TRUE(ContentKit::WaitForInput(kit));
        kit.Step(40);
    }
    void FindAll(const std::vector<std::string> &ids) {
        for (const std::string &id : ids) {
            if (ContentKit::PanelLineOf(kit, id) < 0) continue;
            EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
        }
    }
};

TEST_F(GarageCar, SceneFolderHoldsEveryIdTheScriptNames) {
    for (const std::vector<std::string> *ids : {&kPass1, &kPass2, &kOtherIds})
        EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", *ids), std::vector<std::string>());
}

TEST_F(GarageCar, PlaysBothPassesThroughTheWindow) {
    for (int line = 0; line < 12; ++line)
        EXPECT_EQ(ContentKit::PanelLineOf(kit, kPass1[size_t(line)]), line) << kPass1[size_t(line)];
    EXPECT_EQ(ContentKit::BoxesNaming(kit, {"Garage", "VAO", "SHSH", "CRACKER", "hiden", "Hidden qwer"}),
              std::vector<std::string>());
    // The first pass has no lever or cup puzzle.
    EXPECT_FALSE(InPlay("CATHCER_HANDLE"));
    EXPECT_FALSE(InPlay("CATHCER_CUP"));
    EXPECT_EQ(Alpha(kPaper), 0);
    EXPECT_EQ(Alpha(kDice), 0);
    ASSERT_NE(Scene()->GetNote(), nullptr);

    // The cookies and the glove compartment open with a click over 0.34 s.
    for (const char *locked : {kRing, kHorse, kLips})
        EXPECT_TRUE(Scene()->IsObjectInClosedContainer(locked)) << locked;
    ASSERT_TRUE(kit.Click("CATHCER_COOKIES"));
    kit.Step(17);
    const int halfway = Alpha("CH3-Garage-CarHOdouble_full-cookies-patch-ho1_z");
    EXPECT_GT(halfway, 60);
    EXPECT_LT(halfway, 200);
    kit.Step(30);
    EXPECT_EQ(Alpha("CH3-Garage-CarHOdouble_full-cookies-patch-ho1_z"), 0);
    EXPECT_TRUE(Flag("IsCookiesClicked"));
    EXPECT_EQ(kit.SfxPlays("CH3-Garage/click_cook"), 1);
    EXPECT_TRUE(ContentKit::Find(kit, kRing));
    ClickAndWait("CATHCER_COMPARTMENT");
    EXPECT_EQ(kit.SfxPlays("CH3-Garage/glove_compartment"), 1);
    EXPECT_TRUE(ContentKit::Find(kit, kHorse));

    // The lips want the fur; the imprint is faint and its hint also flies to the fur.
    ASSERT_TRUE(kit.Click("CATHCER_LIPS"));
    kit.Step(5);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"NO_CASUAL_WRONG_ITEM1"});
    EXPECT_EQ(Alpha(kLips), 90);
    Mire::DreamInteractiveObj *furs = Scene()->GetFurs();
    ASSERT_NE(furs, nullptr);
    Mire::BaseGameObj *lips = kit.Object(kLips);
    EXPECT_TRUE(HintButton::Shows(kit, kLips, lips->mX, lips->mY, {{furs->mX, furs->mY}}));

    // The imprint turns opaque at the pump's marker -185, while the pump still runs, not at the drop.
    ASSERT_TRUE(ContentKit::DropOn(kit, furs, "CATHCER_LIPS"));
    EXPECT_TRUE(Flag("IsLipsShown"));
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(kLips));
    Mire::VertexAnimObj *pump = ContentKit::Anim(kit, "MEXA_VAO");
    ASSERT_NE(pump, nullptr);
    ASSERT_TRUE(kit.StepUntil([&] { return !Scene()->IsObjectInClosedContainer(kLips); }, 200));
    EXPECT_TRUE(pump->IsPlaying());
    EXPECT_LT(Alpha(kLips), 255);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(110);
    EXPECT_EQ(Alpha(kLips), 255);
    EXPECT_EQ(pump->mAlpha, 0);
    EXPECT_EQ(kit.SfxPlays("CH3-Garage/air_pump"), 1);
    EXPECT_TRUE(ContentKit::Find(kit, kLips));

    // The head nods once per click.
    ASSERT_TRUE(kit.Click("CATHCER_HEAD"));
    kit.Step();
    EXPECT_TRUE(ContentKit::Anim(kit, "HEAD_VAO")->IsPlaying());
    EXPECT_FALSE(InPlay("CATHCER_HEAD"));
    ASSERT_TRUE(kit.StepUntil([&] { return InPlay("CATHCER_HEAD"); }, 200));

    FindAll(kPass1);
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH3-FUEL-HOSE");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH3-Garage", "CH3-FUEL-HOSE"));

    // The second pass: the first pass's puzzles are put away, the lever and the cup wait.
    ReenterForSecondPass();
    for (int line = 0; line < 12; ++line)
        EXPECT_EQ(ContentKit::PanelLineOf(kit, kPass2[size_t(line)]), line) << kPass2[size_t(line)];
    EXPECT_FALSE(kit.Object(kRing)->mVisible);
    EXPECT_FALSE(InPlay("CATHCER_COOKIES"));
    EXPECT_FALSE(InPlay("CATHCER_COMPARTMENT"));
    EXPECT_FALSE(InPlay("CATHCER_LIPS"));
    EXPECT_EQ(Scene()->GetFurs()->mAlpha, 0);
    EXPECT_TRUE(InPlay("CATHCER_HANDLE"));
    EXPECT_TRUE(InPlay("CATHCER_CUP"));
    Mire::BaseGameObj *handle = kit.Object("CATHCER_HANDLE"), *cup = kit.Object("CATHCER_CUP");
    EXPECT_TRUE(HintButton::Shows(kit, kPaper, handle->mX, handle->mY));
    EXPECT_TRUE(HintButton::Shows(kit, kDice, cup->mX, cup->mY));

    ClickAndWait("CATHCER_HANDLE");
    EXPECT_EQ(kit.SfxPlays("CH3-Garage/lever_car"), 1);
    EXPECT_EQ(Alpha(kPaper), 255);
    EXPECT_FALSE(InPlay("CATHCER_HANDLE"));
    EXPECT_TRUE(HintButton::ShowsItself(kit, kPaper));
    EXPECT_TRUE(ContentKit::Find(kit, kPaper));
    ClickAndWait("CATHCER_CUP");
    EXPECT_EQ(kit.SfxPlays("CH3-Garage/dice"), 1);
    EXPECT_TRUE(ContentKit::Find(kit, kDice));
    FindAll(kPass2);
    ASSERT_TRUE(kit.StepUntil(
        [&] { return kit.GameVarInt(std::string(kScene) + "_complete_no_object_name") == 1; }, 300));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH3-TRACING-PAPER");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH3-Garage", "CH3-TRACING-PAPER"));
}

TEST_F(GarageCar, ReenteringRestoresThePuzzlesFromVariables) {
    // Before the fur: the imprint is faint and locked.
    Reenter();
    EXPECT_EQ(Alpha(kLips), 90);
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(kLips));

    // The fur used, the imprint not found yet; the lever pulled in the second pass, the paper not found.
    ClickAndWait("CATHCER_COOKIES");
    ASSERT_TRUE(ContentKit::Carry(kit, Scene()->GetFurs(), "CATHCER_LIPS"));
    Reenter();
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_EQ(Alpha(kLips), 255);
    EXPECT_FALSE(Scene()->IsObjectInClosedContainer(kLips));
    EXPECT_FALSE(InPlay("CATHCER_LIPS"));
    EXPECT_EQ(Alpha("CH3-Garage-CarHOdouble_full-cookies-patch-ho1_z"), 0);
    EXPECT_FALSE(Scene()->IsObjectInClosedContainer(kRing));
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(kHorse));
    EXPECT_TRUE(ContentKit::Find(kit, kLips));

    ReenterForSecondPass();
    ClickAndWait("CATHCER_HANDLE");
    Reenter();
    Mire::VertexAnimObj *lever = ContentKit::Anim(kit, "PAPER_VAO");
    ASSERT_NE(lever, nullptr);
    EXPECT_FALSE(lever->IsPlaying());
    EXPECT_EQ(Alpha(kPaper), 255);
    EXPECT_FALSE(Scene()->IsObjectInClosedContainer(kPaper));
    EXPECT_FALSE(InPlay("CATHCER_HANDLE"));
    EXPECT_TRUE(InPlay("CATHCER_CUP"));
    EXPECT_EQ(Alpha(kDice), 0);
    EXPECT_TRUE(ContentKit::Find(kit, kPaper));
}

} // namespace Chapter3_Garage_CarHO_test
