// The Santos work table searched twice as a player does it: the magnet pulls out the spoon and the wings
// complete the butterfly in the first pass, the lever frees the comb and the brush cleans the cross in
// the second, the drawers open and close in both; the hint follows the tools; a scene left half played
// comes back from its variables alone.
#include "content/hidden_object/Chapter2_SantosHouseHO.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "tests/content/ContentKit.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

namespace Chapter2_SantosHouseHO_test {

const char kScene[] = "CH2-SantosHouse-TableHOdouble";
const char kSpoon[] = "CH2-SantosHouse-TableHOdouble_spoon-ho1_o";
const char kButterfly[] = "CH2-SantosHouse-TableHOdouble_butterfly-ho1_o";
const char kCross[] = "CH2-SantosHouse-TableHOdouble_cross-ho2_o";
const char kComb[] = "CH2-SantosHouse-TableHOdouble_comb-ho2_o";
const char kKey[] = "CH2-SantosHouse-TableHOdouble_key-HALF-3-CRISPER-ho1_o";
const char kCurve[] = "CH2-SantosHouse-TableHOdouble_curve-HALF-1-CRISPER-ho1_o";
const char kMousetrap[] = "CH2-SantosHouse-TableHOdouble_mousetrap-HALF-2-CRISPER-ho1_o";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kScriptIds = {
    "inv_CH2-NET_o",
    "CH2-SantosHouse-TableHOdouble_hat-ho1_o",
    "CH2-SantosHouse-TableHOdouble_key-HALF-3-CRISPER-ho1_o",
    "CH2-SantosHouse-TableHOdouble_spoon-ho1_o",
    "CH2-SantosHouse-TableHOdouble_cup-ho1_o",
    "CH2-SantosHouse-TableHOdouble_mousetrap-HALF-2-CRISPER-ho1_o",
    "CH2-SantosHouse-TableHOdouble_curve-HALF-1-CRISPER-ho1_o",
    "CH2-SantosHouse-TableHOdouble_butterfly-ho1_o",
    "CH2-SantosHouse-TableHOdouble_feather-ho1_o",
    "CH2-SantosHouse-TableHOdouble_cherry-ho1_o",
    "CH2-SantosHouse-TableHOdouble_coins-ho1_o",
    "CH2-SantosHouse-TableHOdouble_number-46-ho1_o",
    "inv_CH2-PICK_o",
    "CH2-SantosHouse-TableHOdouble_hammer-ho2_o",
    "CH2-SantosHouse-TableHOdouble_weight-HALF-3-CRISPER-ho2_o",
    "CH2-SantosHouse-TableHOdouble_pliers-HALF-1-CRISPER-ho2_o",
    "CH2-SantosHouse-TableHOdouble_alarm-clock-ho2_o",
    "CH2-SantosHouse-TableHOdouble_lamp-HALF-2-CRISPER-ho2_o",
    "CH2-SantosHouse-TableHOdouble_cross-ho2_o",
    "CH2-SantosHouse-TableHOdouble_blue-ruler-ho2_o",
    "CH2-SantosHouse-TableHOdouble_shell-ho2_o",
    "CH2-SantosHouse-TableHOdouble_octopus-ho2_o",
    "CH2-SantosHouse-TableHOdouble_picture-ho2_o",
    "CH2-SantosHouse-TableHOdouble_comb-ho2_o",
    "CH2-SantosHouse-TableHOdouble_magnet-ho1_a",
    "CH2-SantosHouse-TableHOdouble_magnet-ho1_s",
    "CH2-SantosHouse-TableHOdouble_butterfly-winds-ho1_a",
    "CH2-SantosHouse-TableHOdouble_butterfly-winds-ho1_s",
    "CH2-SantosHouse-TableHOdouble_brush-ho2_a",
    "CH2-SantosHouse-TableHOdouble_brush-ho2_s",
    "CH2-SantosHouse-TableHOdouble_weight-patch-HALF-3-CRISPER_z",
    "CH2-SantosHouse-TableHOdouble_drawer-top-left-HALF-3-CRISPER_f",
    "CH2-SantosHouse-TableHOdouble_curve-patch-HALF-1-CRISPER_z",
    "CH2-SantosHouse-TableHOdouble_pliers-patch-HALF-1-CRISPER_z",
    "CH2-SantosHouse-TableHOdouble_drawer-lower-left-HALF-1-CRISPER_f",
    "CH2-SantosHouse-TableHOdouble_patch-for-HALF-2-CRISPER_z",
    "CH2-SantosHouse-TableHOdouble_drawer-top-right-HALF-2-CRISPER_f",
    "CH2-SantosHouse-TableHOdouble_butterfly-patch-ho1_z",
    "CH2-SantosHouse-TableHOdouble_cross-patch-ho2_z",
    "CH2-SantosHouse-TableHOdouble_clamped-in-vise-comb-patch_z",
    "CATCHER_SPOON",
    "CATCHER_BUTTERFLY",
    "CATCHER_CROSS",
    "CATCHER_LEVER",
    "CATCHER_LEFT_TOP_BOX_OPEN",
    "CATCHER_LEFT_TOP_BOX_CLOSE",
    "CATCHER_LEFT_BOTTOM_BOX_OPEN",
    "CATCHER_LEFT_BOTTOM_BOX_CLOSE",
    "CATCHER_RIGHT_TOP_BOX_OPEN",
    "CATCHER_RIGHT_TOP_BOX_CLOSE",
    "MAGNET_VAO",
    "BRUSH_VAO"};

const std::vector<std::string> kOpenFinds1 = {"inv_CH2-NET_o",
                                              "CH2-SantosHouse-TableHOdouble_hat-ho1_o",
                                              "CH2-SantosHouse-TableHOdouble_cup-ho1_o",
                                              "CH2-SantosHouse-TableHOdouble_feather-ho1_o",
                                              "CH2-SantosHouse-TableHOdouble_cherry-ho1_o",
                                              "CH2-SantosHouse-TableHOdouble_coins-ho1_o",
                                              "CH2-SantosHouse-TableHOdouble_number-46-ho1_o"};
const std::vector<std::string> kOpenFinds2 = {"inv_CH2-PICK_o",
                                              "CH2-SantosHouse-TableHOdouble_hammer-ho2_o",
                                              "CH2-SantosHouse-TableHOdouble_alarm-clock-ho2_o",
                                              "CH2-SantosHouse-TableHOdouble_blue-ruler-ho2_o",
                                              "CH2-SantosHouse-TableHOdouble_shell-ho2_o",
                                              "CH2-SantosHouse-TableHOdouble_octopus-ho2_o",
                                              "CH2-SantosHouse-TableHOdouble_picture-ho2_o"};

const std::vector<int> kLockedColour = {83, 177, 102, 255};

class SantosHouse : public ContentKit::SceneFixture<Mire::Chapter2_SantosHouseHO> {
protected:
    SantosHouse() : SceneFixture(kScene) {}
    void ExpectPanel(const std::vector<std::string> &names) {
        EXPECT_EQ(ContentKit::PanelTexts(kit), names);
    }
    void ExpectRemarkOn(const char *catcher) {
        EXPECT_EQ(RemarkOn(catcher), "That won't work here.") << catcher;
    }
    // Opens the drawer through its catcher, finds its object of the pass and closes it again.
    void FindInDrawer(const char *openCatcher, const char *closeCatcher, const char *object) {
        ASSERT_TRUE(kit.Click(openCatcher)) << openCatcher;
        kit.Step(40);
        EXPECT_FALSE(InPlay(openCatcher)) << openCatcher;
        EXPECT_TRUE(InPlay(closeCatcher)) << closeCatcher;
        EXPECT_TRUE(ContentKit::Find(kit, object)) << object;
        ASSERT_TRUE(kit.Click(closeCatcher)) << closeCatcher;
        kit.Step(40);
        EXPECT_TRUE(InPlay(openCatcher)) << openCatcher;
    }
};

TEST_F(SantosHouse, SceneFolderHoldsEveryIdTheScriptNames) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kScriptIds), std::vector<std::string>());
}

TEST_F(SantosHouse, BothPassesPlayToTheirRewardsThroughTheWindow) {
    ExpectPanel({"Net", "Hat", "Key", "Spoon", "Cup", "Mousetrap", "Curve", "Butterfly", "Feather", "Cherry",
                 "Coins", "Number 46"});
    // The second pass's tools are inert: the brush lies in sight but can't be taken, the lever is out of
    // play.
    EXPECT_EQ(Scene()->GetBrush()->mAlpha, 255);
    EXPECT_FALSE(Scene()->GetBrush()->IsMouseActive());
    EXPECT_FALSE(InPlay("CATCHER_LEVER"));
    EXPECT_FALSE(InPlay("CATCHER_CROSS"));
    for (const std::string &id : kOpenFinds1)
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;

    // The spoon: clicking its place gives the remark; the hint shows the place and flies to the magnet.
    EXPECT_EQ(Alpha(kSpoon), 0);
    ExpectRemarkOn("CATCHER_SPOON");
    EXPECT_TRUE(HintButton::ShowsAt(kit, kSpoon, 346, 377.5f, {Scene()->GetMagnet()}));
    Carry(Scene()->GetMagnet(), "CATCHER_SPOON");
    EXPECT_TRUE(Flag("isMagnetUsed"));
    EXPECT_EQ(kit.SfxPlays("CH2-SantosHouse/magnet"), 1);
    EXPECT_EQ(Alpha("MAGNET_VAO"), 0);
    EXPECT_FALSE(InPlay("CATCHER_SPOON"));
    EXPECT_TRUE(HintButton::ShowsAt(kit, kSpoon, kit.Object(kSpoon)));
    EXPECT_TRUE(ContentKit::Find(kit, kSpoon));
    EXPECT_TRUE(Flag("isSpoonTaken"));

    // The butterfly: the hint stays on it and flies to the wings as well.
    ExpectRemarkOn("CATCHER_BUTTERFLY");
    EXPECT_TRUE(HintButton::ShowsAt(kit, kButterfly, kit.Object(kButterfly), {Scene()->GetWings()}));
    Carry(Scene()->GetWings(), "CATCHER_BUTTERFLY");
    EXPECT_TRUE(Flag("isWingsUsed"));
    EXPECT_EQ(kit.SfxPlays("CH2-SantosHouse/butterfly"), 1);
    kit.Step(30);
    EXPECT_EQ(Alpha("CH2-SantosHouse-TableHOdouble_butterfly-patch-ho1_z"), 0);
    EXPECT_TRUE(HintButton::ShowsAt(kit, kButterfly, kit.Object(kButterfly)));
    EXPECT_TRUE(ContentKit::Find(kit, kButterfly));

    FindInDrawer("CATCHER_LEFT_TOP_BOX_OPEN", "CATCHER_LEFT_TOP_BOX_CLOSE", kKey);
    FindInDrawer("CATCHER_LEFT_BOTTOM_BOX_OPEN", "CATCHER_LEFT_BOTTOM_BOX_CLOSE", kCurve);
    EXPECT_EQ(kit.SfxPlays("CH2-SantosHouse/open_wood_drawer"), 2);
    EXPECT_EQ(kit.SfxPlays("CH2-SantosHouse/close_wood_drawer"), 2);
    // The upper right drawer is left open for the second pass.
    ASSERT_TRUE(kit.Click("CATCHER_RIGHT_TOP_BOX_OPEN"));
    kit.Step(40);
    EXPECT_TRUE(ContentKit::Find(kit, kMousetrap));
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH2-NET");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH2-SantosHouse", "CH2-NET"));

    // The house counts the pass up, re-arms the search and hands the reward over.
    kit.SetGameVarInt("HIDEN_COMPLETE_WINDOW", 0);
    Mire::HidenSceneBase::RearmScene(kScene, L"Chapter2_SantosHouseHO_Iteration", 2);
    Reenter();
    ExpectPanel({"Pick", "Hammer", "Weight", "Pliers", "Alarm clock", "Lamp", "Cross", "Blue ruler", "Shell",
                 "Octopus", "Picture", "Comb"});
    // None of the first pass's pieces is left, whatever its variables say.
    for (Mire::BaseGameObj *piece : {static_cast<Mire::BaseGameObj *>(Scene()->GetMagnet()),
                                     static_cast<Mire::BaseGameObj *>(Scene()->GetWings())}) {
        EXPECT_EQ(piece->mAlpha, 0);
        EXPECT_FALSE(piece->IsMouseActive());
    }
    for (const char *id : {"MAGNET_VAO", kSpoon, kButterfly, "CH2-SantosHouse-TableHOdouble_magnet-ho1_s"})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_FALSE(InPlay("CATCHER_SPOON"));
    EXPECT_FALSE(InPlay("CATCHER_BUTTERFLY"));
    EXPECT_TRUE(InPlay("CATCHER_LEVER"));
    for (const std::string &id : kOpenFinds2)
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;

    // The comb: the hint points at the lever until it is pulled.
    EXPECT_TRUE(HintButton::Shows(kit, kComb, 384.5f, 319));
    EXPECT_EQ(ContentKit::PanelColor(kit, 11), kLockedColour);
    ASSERT_TRUE(kit.Click("CATCHER_LEVER"));
    kit.Step(30);
    EXPECT_TRUE(Flag("isLeverUsed"));
    EXPECT_EQ(kit.SfxPlays("CH2-SantosHouse/squeak_metal"), 1);
    EXPECT_FALSE(InPlay("CATCHER_LEVER"));
    EXPECT_TRUE(HintButton::ShowsAt(kit, kComb, kit.Object(kComb)));
    EXPECT_TRUE(ContentKit::Find(kit, kComb));

    // The cross: cleaned by the brush's animation.
    ExpectRemarkOn("CATCHER_CROSS");
    EXPECT_TRUE(HintButton::ShowsAt(kit, kCross, kit.Object(kCross), {Scene()->GetBrush()}));
    Carry(Scene()->GetBrush(), "CATCHER_CROSS");
    EXPECT_TRUE(Flag("isBrushUsed"));
    EXPECT_EQ(kit.SfxPlays("CH2-SantosHouse/brush_cross"), 1);
    EXPECT_EQ(Alpha("BRUSH_VAO"), 0);
    EXPECT_EQ(Alpha("CH2-SantosHouse-TableHOdouble_cross-patch-ho2_z"), 0);
    EXPECT_TRUE(ContentKit::Find(kit, kCross));

    // The drawer left open in the first pass is open still; the others open again.
    EXPECT_FALSE(InPlay("CATCHER_RIGHT_TOP_BOX_OPEN"));
    EXPECT_TRUE(ContentKit::Find(kit, "CH2-SantosHouse-TableHOdouble_lamp-HALF-2-CRISPER-ho2_o"));
    EXPECT_FALSE(Shown(kMousetrap));
    FindInDrawer("CATCHER_LEFT_TOP_BOX_OPEN", "CATCHER_LEFT_TOP_BOX_CLOSE",
                 "CH2-SantosHouse-TableHOdouble_weight-HALF-3-CRISPER-ho2_o");
    EXPECT_FALSE(Shown(kKey));
    ASSERT_TRUE(kit.Click("CATCHER_LEFT_BOTTOM_BOX_OPEN"));
    kit.Step(40);
    EXPECT_TRUE(ContentKit::Find(kit, "CH2-SantosHouse-TableHOdouble_pliers-HALF-1-CRISPER-ho2_o"));
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH2-PICK");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH2-SantosHouse", "CH2-PICK"));

    for (const std::string &box : kit.errorBoxes)
        for (const char *word :
             {"SHT_", "SantosHouse", "CH2-NET", "CH2-PICK", "CATCHER", "_VAO", "NO_CASUAL"})
            EXPECT_EQ(box.find(word), std::string::npos) << box;
}

TEST_F(SantosHouse, ReenteringTheFirstPassRestoresMagnetSpoonAndDrawer) {
    Carry(Scene()->GetMagnet(), "CATCHER_SPOON");
    ASSERT_TRUE(ContentKit::Find(kit, kSpoon));
    ASSERT_TRUE(kit.Click("CATCHER_LEFT_TOP_BOX_OPEN"));
    kit.Step(40);

    Reenter();
    auto *magnetAnim = dynamic_cast<Mire::VertexAnimObj *>(kit.Object("MAGNET_VAO"));
    ASSERT_NE(magnetAnim, nullptr);
    EXPECT_FALSE(magnetAnim->IsPlaying());
    EXPECT_EQ(magnetAnim->mAlpha, 0);
    EXPECT_EQ(Scene()->GetMagnet()->mAlpha, 0);
    EXPECT_FALSE(Scene()->GetMagnet()->IsMouseActive());
    EXPECT_EQ(Alpha("CH2-SantosHouse-TableHOdouble_magnet-ho1_s"), 0);
    EXPECT_FALSE(Shown(kSpoon));
    EXPECT_FALSE(InPlay("CATCHER_SPOON"));
    EXPECT_EQ(ContentKit::PanelLineOf(kit, kSpoon), -1);
    // The butterfly is still to be completed.
    EXPECT_EQ(Scene()->GetWings()->mAlpha, 255);
    EXPECT_TRUE(InPlay("CATCHER_BUTTERFLY"));
    EXPECT_EQ(ContentKit::PanelColor(kit, 7), kLockedColour);
    // The drawer left open is open, its object shown and findable.
    EXPECT_FALSE(InPlay("CATCHER_LEFT_TOP_BOX_OPEN"));
    EXPECT_TRUE(InPlay("CATCHER_LEFT_TOP_BOX_CLOSE"));
    EXPECT_EQ(Alpha("CH2-SantosHouse-TableHOdouble_drawer-top-left-HALF-3-CRISPER_f"), 255);
    EXPECT_TRUE(ContentKit::Find(kit, kKey));
    // A closed drawer keeps its object locked and out of sight.
    EXPECT_FALSE(Shown(kCurve));
    EXPECT_EQ(ContentKit::PanelColor(kit, 6), kLockedColour);
}

} // namespace Chapter2_SantosHouseHO_test
