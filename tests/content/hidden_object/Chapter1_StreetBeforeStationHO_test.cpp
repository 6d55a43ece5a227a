// The street before the station searched as a player does it: the spade clears the leaves, the letter block
// completes the word, the screwdriver opens the door to the red wire, every name is found and the rope is
// handed over; the hint follows the tools; a scene left half played comes back from its variables alone.
#include "content/hidden_object/Chapter1_StreetBeforeStationHO.h"
#include "framework/MireProfile.h"
#include "objects/DreamInteractiveObj.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedTestKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

namespace Chapter1_StreetBeforeStationHO_test {

// Drives the scene with clicks, carried tools and frame steps, then reads back variables, alphas,
// sound counts, panel text and hints. Two chains of state run through the tests: shovelState
// climbs 0, 1, 2 as first the spade and then the letter block are used, which frees the word,
// while isWireOpen is set by the screwdriver and frees the wire. The spade must come before the
// block; the door opens with shovelState at 1 as well as at 2. The last test leaves the word half
// freed before entering again.
const char kScene[] = "CH1-StreetBeforeStation-HO";
const char kWord[] = "CH1-StreetBeforeStation-HO_word-cat_o";
const char kWire[] = "CH1-StreetBeforeStation-HO_red-wire_o";
const char kRedLight[] = "CH1-StreetBeforeStation-HO_red-light_f";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kScriptIds = {"inv_CH3-ROPE_o",
                                             "CH1-StreetBeforeStation-HO_pearl_o",
                                             "CH1-StreetBeforeStation-HO_giraffe_o",
                                             "CH1-StreetBeforeStation-HO_number-6_o",
                                             "CH1-StreetBeforeStation-HO_red-wire_o",
                                             "CH1-StreetBeforeStation-HO_tobacco-pipe_o",
                                             "CH1-StreetBeforeStation-HO_amanita_o",
                                             "CH1-StreetBeforeStation-HO_word-cat_o",
                                             "CH1-StreetBeforeStation-HO_dice_o",
                                             "CH1-StreetBeforeStation-HO_train-near-semaphore_1",
                                             "CH1-StreetBeforeStation-HO_caterpillar-top_2",
                                             "CH1-StreetBeforeStation-HO_acorn_o",
                                             "CH1-StreetBeforeStation-HO_blue-light_f",
                                             "CH1-StreetBeforeStation-HO_red-light_f",
                                             "CH1-StreetBeforeStation-HO_spade_a",
                                             "CH1-StreetBeforeStation-HO_spade_s",
                                             "CH1-StreetBeforeStation-HO_block-c_a",
                                             "CH1-StreetBeforeStation-HO_block-c_s",
                                             "CH1-StreetBeforeStation-HO_screwdriver_a",
                                             "CH1-StreetBeforeStation-HO_screwdriver_s",
                                             "CH1-StreetBeforeStation-HO_word-cat-without-letter-c-patch_f",
                                             "CATHCER_CLICK_SPADE_APP",
                                             "CATHCER_CLICK_BLOCK_APP",
                                             "CATHCER_CLICK_SCREWDRIVER_APP",
                                             "LISTYA_LOPATA_VAO",
                                             "OTVERTKA_DVERCA_VAO"};

// The objects found without tools.
const std::vector<std::string> kPlainFinds = {"inv_CH3-ROPE_o",
                                              "CH1-StreetBeforeStation-HO_pearl_o",
                                              "CH1-StreetBeforeStation-HO_giraffe_o",
                                              "CH1-StreetBeforeStation-HO_number-6_o",
                                              "CH1-StreetBeforeStation-HO_tobacco-pipe_o",
                                              "CH1-StreetBeforeStation-HO_amanita_o",
                                              "CH1-StreetBeforeStation-HO_dice_o",
                                              "CH1-StreetBeforeStation-HO_train-near-semaphore_1",
                                              "CH1-StreetBeforeStation-HO_caterpillar-top_2",
                                              "CH1-StreetBeforeStation-HO_acorn_o"};

// SceneInt and Flag take a variable's short name, while RedLampOff asks for a game variable by its
// whole name and uses nothing of the fixture, which is why it can be static.
class StreetBeforeStation : public ContentKit::SceneFixture<Mire::Chapter1_StreetBeforeStationHO> {
protected:
    StreetBeforeStation() : SceneFixture(kScene) {}
    // 0 with the leaves in place, 1 once the spade has cleared them, 2 once the letter block is in
    // the word.
    int ShovelState() { return SceneInt("shovelState"); }
    bool WireOpen() { return Flag("isWireOpen"); }
    // The odd spelling is part of the lookup key: changing a letter here would read another
    // variable, and the compiler would not notice.
    static bool RedLampOff() { return Mire::GetGameVarBool(L"Is_StreatBeforeSttaion_Disable_red_lamp"); }
};

TEST_F(StreetBeforeStation, SceneFolderHoldsEveryIdTheScriptNames) {
    // Comparing with an empty list rather than testing a count makes a failure print the ids that
    // are missing.
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kScriptIds), std::vector<std::string>());
}

TEST_F(StreetBeforeStation, PlaysToTheRopeWithItsToolsThroughTheWindow) {
    const std::vector<std::string> panel = {"Rope",     "Pearl",        "Giraffe",     "Number 6",
                                            "Red wire", "Tobacco pipe", "Amanita",     "Word CAT",
                                            "Dice",     "Train",        "Caterpillar", "Acorn"};
    for (int line = 0; line < 12; ++line)
        EXPECT_EQ(ContentKit::PanelText(kit, line), panel[size_t(line)]) << line;
    // The scene's own objects, pictures and animations raise no box.
    EXPECT_EQ(ContentKit::BoxesNaming(kit, {"StreetBeforeStation", "VAO", "hiden", "Hidden qwer"}),
              std::vector<std::string>());

    // Locked at the start: the word behind the leaves, the wire behind the door.
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(kWord));
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(kWire));
    EXPECT_FALSE(ContentKit::Find(kit, kWord));
    EXPECT_FALSE(ContentKit::Find(kit, kWire));
    // The pair after the id is the hint's first point, the braces hold a further one. For the word
    // the first stays at 680, 324, and the further one moves from 412, 513 to 1017, 533 when the
    // spade has done its work.
    EXPECT_TRUE(HintButton::Shows(kit, kWord, 680, 324, {{412, 513}}));
    EXPECT_TRUE(HintButton::Shows(kit, kWire, 869, 178, {{992, 255}}));
    // No further point is given for an object that needs no tool. The giraffe is checked against
    // typed coordinates, the pearl against its own place.
    EXPECT_TRUE(HintButton::Shows(kit, "CH1-StreetBeforeStation-HO_giraffe_o", 226, 124));
    EXPECT_TRUE(HintButton::ShowsItself(kit, "CH1-StreetBeforeStation-HO_pearl_o"));

    // The spade clears the leaves; the hint for the word moves on to the letter block.
    Carry(Scene()->GetSpade(), "CATHCER_CLICK_SPADE_APP");
    // Nothing is stepped between Carry and these checks, so state, sound and alphas must already
    // be settled when Carry returns.
    EXPECT_EQ(ShovelState(), 1);
    EXPECT_EQ(kit.SfxPlays("Chapter1_StreetBeforeStation/shovel_leaves"), 1);
    EXPECT_EQ(Alpha("LISTYA_LOPATA_VAO"), 0);
    EXPECT_EQ(Scene()->GetSpade()->mAlpha, 0);
    EXPECT_FALSE(InPlay("CATHCER_CLICK_SPADE_APP"));
    EXPECT_TRUE(InPlay("CATHCER_CLICK_BLOCK_APP"));
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(kWord));
    EXPECT_TRUE(HintButton::Shows(kit, kWord, 680, 324, {{1017, 533}}));

    // The letter block completes the word, which becomes findable; the hint points at it.
    Carry(Scene()->GetLetterBlock(), "CATHCER_CLICK_BLOCK_APP");
    EXPECT_EQ(ShovelState(), 2);
    EXPECT_EQ(kit.SfxPlays("Chapter1_StreetBeforeStation/put_cube"), 1);
    EXPECT_EQ(Alpha("CH1-StreetBeforeStation-HO_word-cat-without-letter-c-patch_f"), 0);
    EXPECT_FALSE(InPlay("CATHCER_CLICK_BLOCK_APP"));
    EXPECT_FALSE(Scene()->IsObjectInClosedContainer(kWord));
    EXPECT_TRUE(HintButton::ShowsItself(kit, kWord));
    EXPECT_TRUE(ContentKit::Find(kit, kWord));

    // The screwdriver opens the door: the red light goes out and the wire can be found.
    Carry(Scene()->GetScrewdriver(), "CATHCER_CLICK_SCREWDRIVER_APP");
    EXPECT_TRUE(WireOpen());
    EXPECT_EQ(kit.SfxPlays("Chapter1_StreetBeforeStation/screwdriver"), 1);
    // An alpha of 0 could be a passing value of a pulse that still runs, so the stopped pulse is
    // checked as well.
    EXPECT_FALSE(kit.Object(kRedLight)->mAlphaPulse.active);
    EXPECT_EQ(Alpha(kRedLight), 0);
    EXPECT_TRUE(kit.Object("CH1-StreetBeforeStation-HO_blue-light_f")->mAlphaPulse.active);
    EXPECT_TRUE(HintButton::ShowsItself(kit, kWire));
    // The two checks around Find pin down the moment: opening the door leaves the variable false,
    // and taking the wire sets it.
    EXPECT_FALSE(RedLampOff());
    EXPECT_TRUE(ContentKit::Find(kit, kWire));
    EXPECT_TRUE(RedLampOff());

    // Word and wire were taken above, so these ten bring the total to twelve and the last one ends
    // the search.
    for (const std::string &id : kPlainFinds)
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    // The item is the object id without its prefix and suffix: inv_CH3-ROPE_o gives CH3-ROPE.
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH3-ROPE");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH1-StreetBeforeStation", "CH3-ROPE"));
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_complete_no_object_name"), 1);
}

TEST_F(StreetBeforeStation, ToolsOutOfOrderChangeNothing) {
    // A drop target clicked with an empty hand gives the remark.
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_SPADE_APP"));
    kit.Step(10);
    // The whole list is compared, so a second remark would fail the test too.
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"NO_CASUAL_WRONG_ITEM1"});
    EXPECT_EQ(ShovelState(), 0);

    // The letter block before the leaves are cleared flies home.
    Mire::DreamInteractiveObj *block = Scene()->GetLetterBlock();
    ASSERT_NE(block, nullptr);
    const float homeX = block->mX, homeY = block->mY;
    Carry(block, "CATHCER_CLICK_SPADE_APP");
    // The flight home takes time, so the idle state and the position are read only after it has
    // had 100 steps.
    kit.Step(100);
    EXPECT_EQ(ShovelState(), 0);
    EXPECT_EQ(block->GetState(), Mire::DreamInteractiveObj::kIdle);
    EXPECT_FLOAT_EQ(block->mX, homeX);
    EXPECT_FLOAT_EQ(block->mY, homeY);
    EXPECT_EQ(kit.SfxPlays("Chapter1_StreetBeforeStation/put_cube"), 0);
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(kWord));
}

// Leaves a mixed state, so that a wrongly restored part shows up: shovelState is 1 and isWireOpen
// true, hence the wire comes back free and the word still locked, the spade and the screwdriver
// hidden and the letter block visible.
TEST_F(StreetBeforeStation, ReenteringRestoresToolsDoorAndLightFromVariables) {
    ASSERT_TRUE(ContentKit::Find(kit, "CH1-StreetBeforeStation-HO_pearl_o"));
    Carry(Scene()->GetSpade(), "CATHCER_CLICK_SPADE_APP");
    Carry(Scene()->GetScrewdriver(), "CATHCER_CLICK_SCREWDRIVER_APP");
    ASSERT_EQ(ShovelState(), 1);
    ASSERT_TRUE(WireOpen());

    Reenter();
    // Everything is in place at once, without a tool animation.
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "OTVERTKA_DVERCA_VAO"));
    EXPECT_EQ(Alpha("LISTYA_LOPATA_VAO"), 0);
    EXPECT_EQ(Scene()->GetSpade()->mAlpha, 0);
    EXPECT_EQ(Scene()->GetScrewdriver()->mAlpha, 0);
    EXPECT_EQ(Scene()->GetLetterBlock()->mAlpha, 255);
    EXPECT_TRUE(InPlay("CATHCER_CLICK_BLOCK_APP"));
    EXPECT_FALSE(InPlay("CATHCER_CLICK_SPADE_APP"));
    EXPECT_FALSE(InPlay("CATHCER_CLICK_SCREWDRIVER_APP"));
    EXPECT_FALSE(kit.Object(kRedLight)->mAlphaPulse.active);
    EXPECT_EQ(Alpha(kRedLight), 0);
    EXPECT_FALSE(Scene()->IsObjectInClosedContainer(kWire));
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(kWord));
    EXPECT_EQ(ContentKit::PanelLineOf(kit, "CH1-StreetBeforeStation-HO_pearl_o"), -1);
    EXPECT_FALSE(kit.Object("CH1-StreetBeforeStation-HO_pearl_o")->mVisible);
    EXPECT_EQ(ContentKit::PanelText(kit, 1), "Pearl");
    // The same further point as after the spade in the full playthrough, so the hint follows the
    // restored shovelState.
    EXPECT_TRUE(HintButton::Shows(kit, kWord, 680, 324, {{1017, 533}}));

    // The play goes on from there.
    Carry(Scene()->GetLetterBlock(), "CATHCER_CLICK_BLOCK_APP");
    EXPECT_EQ(ShovelState(), 2);
    EXPECT_TRUE(ContentKit::Find(kit, kWord));
    EXPECT_TRUE(ContentKit::Find(kit, kWire));
}

} // namespace Chapter1_StreetBeforeStationHO_test
