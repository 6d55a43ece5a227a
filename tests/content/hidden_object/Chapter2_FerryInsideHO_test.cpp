// The ferry search played as a player plays it: the hammer carried to the bottle breaks it at its
// animation's marker and frees the sheep, the butterfly and the fish are found through their click zones
// and fade away, every name is found and the lever is handed over; a scene left half played comes back
// from its variables alone.
#include "content/hidden_object/Chapter2_FerryInsideHO.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/ImagePlayer.h"
#include "objects/VertexAnimObj.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedTestKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

namespace Chapter2_FerryInsideHO_test {

const char kScene[] = "CH2-FerryInside-HO";
const char kSheep[] = "CH2-FerryInside-HO_sheep_o";
const char kBottle[] = "CH2-FerryInside-HO_full-bottle_z";
const char kButterflyZone[] = "CH2-FerryInside-HO_butterfly-click-zone_o";
const char kFishZone[] = "CH2-FerryInside-HO_fish-click-zone_2";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kScriptIds = {"inv_CH2-LEVER-MG_o",
                                             "CH2-FerryInside-HO_harpoon_o",
                                             "CH2-FerryInside-HO_sheep_o",
                                             "CH2-FerryInside-HO_feather_o",
                                             "CH2-FerryInside-HO_butterfly-click-zone_o",
                                             "CH2-FerryInside-HO_horseshoe_o",
                                             "CH2-FerryInside-HO_number-4_o",
                                             "CH2-FerryInside-HO_letter-k_o",
                                             "CH2-FerryInside-HO_flag_o",
                                             "CH2-FerryInside-HO_crab_o",
                                             "CH2-FerryInside-HO_fish-bowl_2",
                                             "CH2-FerryInside-HO_fish-click-zone_2",
                                             "CH2-FerryInside-HO_anchor-in-the-box_1",
                                             "CH2-FerryInside-HO_hammer_a",
                                             "CH2-FerryInside-HO_hammer_s",
                                             "CH2-FerryInside-HO_full-bottle_z",
                                             "CATCHER_BOTLE",
                                             "HUMMER_VAO",
                                             "BUTTERFLY_VAO",
                                             "FISH_ImPl"};

// The objects found without the hammer, the click zones apart.
const std::vector<std::string> kPlainFinds = {"inv_CH2-LEVER-MG_o",
                                              "CH2-FerryInside-HO_harpoon_o",
                                              "CH2-FerryInside-HO_feather_o",
                                              "CH2-FerryInside-HO_horseshoe_o",
                                              "CH2-FerryInside-HO_number-4_o",
                                              "CH2-FerryInside-HO_letter-k_o",
                                              "CH2-FerryInside-HO_flag_o",
                                              "CH2-FerryInside-HO_crab_o",
                                              "CH2-FerryInside-HO_fish-bowl_2",
                                              "CH2-FerryInside-HO_anchor-in-the-box_1"};

class FerryInside : public ContentKit::SceneFixture<Mire::Chapter2_FerryInsideHO> {
protected:
    FerryInside() : SceneFixture(kScene) {}
    Mire::VertexAnimObj *Anim(const char *id) { return ContentKit::Anim(kit, id); }
    // Drops the hammer on the bottle and waits for the animation's marker (not its end).
    void SmashBottle() {
        ASSERT_TRUE(ContentKit::DropOn(kit, Scene()->GetHammer(), "CATCHER_BOTLE"));
        kit.Step();
        ASSERT_TRUE(Flag("isHummerUsed"));
        ASSERT_TRUE(kit.StepUntil([&] { return !Scene()->IsObjectInClosedContainer(kSheep); }, 200));
    }
};

TEST_F(FerryInside, SceneFolderHoldsEveryIdTheScriptNames) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kScriptIds), std::vector<std::string>());
}

TEST_F(FerryInside, PlaysToTheLeverThroughTheWindow) {
    const std::vector<std::string> panel = {"Lever",     "Harpoon",   "Sheep",    "Feather",
                                            "Butterfly", "Horseshoe", "Number 4", "Letter K",
                                            "Flag",      "Crab",      "Fish x2",  "Anchor"};
    for (int line = 0; line < 12; ++line)
        EXPECT_EQ(ContentKit::PanelText(kit, line), panel[size_t(line)]) << line;
    EXPECT_EQ(ContentKit::BoxesNaming(kit, {"FerryInside", "VAO", "FISH", "hiden", "Hidden qwer"}),
              std::vector<std::string>());
    EXPECT_EQ(Alpha(kButterflyZone), 0);
    EXPECT_EQ(Alpha(kFishZone), 0);

    // The sheep stays in its bottle; the bottle (also where the sheep shows through) wants the hammer.
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(kSheep));
    EXPECT_FALSE(ContentKit::Find(kit, kSheep));
    int x = 0, y = 0;
    ASSERT_TRUE(kit.SpotOf(kSheep, x, y));
    kit.ClickAt(x, y);
    kit.Step(5);
    ASSERT_TRUE(kit.Click("CATCHER_BOTLE"));
    kit.Step(10);
    EXPECT_EQ(kit.remarks, (std::vector<std::string>{"NO_CASUAL_WRONG_ITEM1", "NO_CASUAL_WRONG_ITEM1"}));

    // The bottle breaks at the marker, while the hammer still swings; input comes back at the end.
    SmashBottle();
    EXPECT_TRUE(Anim("HUMMER_VAO")->IsPlaying());
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/bottle_brake"), 1);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(40);
    EXPECT_EQ(Alpha(kBottle), 0);
    EXPECT_EQ(Scene()->GetHammer()->mAlpha, 0);
    EXPECT_FALSE(InPlay("CATCHER_BOTLE"));
    EXPECT_TRUE(ContentKit::Find(kit, kSheep));

    // The butterfly fades and grows over a second; the fish player fades.
    Mire::VertexAnimObj *butterfly = Anim("BUTTERFLY_VAO");
    ASSERT_NE(butterfly, nullptr);
    const float width = butterfly->mWidth;
    ASSERT_TRUE(ContentKit::Find(kit, kButterflyZone));
    EXPECT_TRUE(Flag("isButterflyTaken"));
    kit.Step(110);
    EXPECT_EQ(butterfly->mAlpha, 0);
    EXPECT_FLOAT_EQ(butterfly->mWidth, width * 1.2f);
    ASSERT_TRUE(ContentKit::Find(kit, kFishZone));
    EXPECT_EQ(ContentKit::PanelText(kit, 10), "Fish");
    EXPECT_TRUE(Flag("isFishTaken"));
    kit.Step(60);
    EXPECT_EQ(Alpha("FISH_ImPl"), 0);

    for (const std::string &id : kPlainFinds)
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH2-LEVER-MG");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH2-FerryInside", "CH2-LEVER-MG"));
}

TEST_F(FerryInside, SheepHintPointsAtTheHammerOnlyUntilItWorked) {
    Mire::DreamInteractiveObj *hammer = Scene()->GetHammer();
    Mire::BaseGameObj *sheep = kit.Object(kSheep);
    ASSERT_NE(sheep, nullptr);
    EXPECT_TRUE(HintButton::Shows(kit, kSheep, sheep->mX, sheep->mY, {{hammer->mX, hammer->mY}}));
    SmashBottle();
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_TRUE(HintButton::ShowsItself(kit, kSheep));
}

TEST_F(FerryInside, ReenteringRestoresBottleButterflyAndFishFromVariables) {
    SmashBottle();
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    ASSERT_TRUE(ContentKit::Find(kit, kButterflyZone));
    ASSERT_TRUE(ContentKit::Find(kit, kFishZone));

    Reenter();
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_FALSE(Anim("HUMMER_VAO")->IsPlaying());
    EXPECT_EQ(Alpha(kBottle), 0);
    EXPECT_EQ(Scene()->GetHammer()->mAlpha, 0);
    EXPECT_EQ(Alpha("CH2-FerryInside-HO_hammer_s"), 0);
    EXPECT_FALSE(InPlay("CATCHER_BOTLE"));
    EXPECT_FALSE(Scene()->IsObjectInClosedContainer(kSheep));
    EXPECT_EQ(Alpha("BUTTERFLY_VAO"), 0);
    auto *fish = dynamic_cast<Mire::ImagePlayer *>(kit.Object("FISH_ImPl"));
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->mAlpha, 0);
    EXPECT_FALSE(fish->IsPlaying());
    EXPECT_EQ(ContentKit::PanelText(kit, 10), "Fish");
    EXPECT_TRUE(ContentKit::Find(kit, kSheep));
}

} // namespace Chapter2_FerryInsideHO_test
