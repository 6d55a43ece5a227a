// The museum storeroom search played with the scene test kit on the placeholder tree: the drawer, the
// curtain, the tweezers on the card slot and the handle on the net, through the window's events; what a
// new visit restores from the scene variables; the wrong tool, the tool's way home and the hint.
#include "content/hidden_object/Chapter1_MuseumstoreroomHO.h"
#include "content/hidden_object/HoToolCover.h"
#include "objects/AnimSprite.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedFixture.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Chapter1_MuseumstoreroomHO_test {

const char kScene[] = "CH1-Museumstoreroom-ho";
const std::string P = "Chapter1-Museumstoreroom-HO_";

// Typed from the scene's description, independently of the scene code and of its folder.
const std::vector<std::string> kFolderIds{
    "inv_LEJDENJAREMPTY_o", P + "playcard_o", P + "tassel_o", P + "bow1_1", P + "caterpillar_o",
    P + "amber_o", P + "honeycomb_o", P + "scoopnet_o", P + "scorpio_o", P + "mask_o", P + "fan_o",
    P + "olier_o", P + "tweezers_a", P + "handle_a", P + "chest_f", P + "scorpiozap_z", P + "zanaveska_f",
    P + "setka_f", P + "caterpillar_f", "KARTA_VAO", "CATCHER_BOX", "CATCHER_ZANAVESKA", "CATCHER_TWEEZERS",
    "CATCHER_HANDLE", "CATCHER_PLAYCARD_MSG", "CATCHER_SETKA_MSG", "CATCHER_PLAYCARD", "CATCHER_SETKA"};

class StoreroomTest : public ContentKit::SceneFixture<Mire::Chapter1_MuseumstoreroomHO> {
protected:
    StoreroomTest() : SceneFixture(kScene) { enterSteps = 5; }

    Mire::Chapter1_MuseumstoreroomHO *Storeroom() const {
        return dynamic_cast<Mire::Chapter1_MuseumstoreroomHO *>(Scene());
    }
    Mire::HoToolCover *Cover() const { return Storeroom()->GetToolCover(); }
    // A tool taken from its catcher and used on a target catcher.
    void Use(const char *toolCatcher, const char *target) {
        Press(toolCatcher);
        ASSERT_NE(Cover()->GetCarriedTool(), nullptr) << toolCatcher;
        Press(target);
    }
};

TEST_F(StoreroomTest, FolderHasEveryObjectTheScriptNames) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kFolderIds), std::vector<std::string>());
}

TEST_F(StoreroomTest, PlaysToCompletionThroughTheWindow) {
    // The locked objects are listed but out of reach.
    for (const std::string &id : {P + "scorpio_o", P + "honeycomb_o", P + "olier_o", P + "scoopnet_o"}) {
        EXPECT_GE(ContentKit::PanelLineOf(kit, id), 0) << id;
        EXPECT_FALSE(Reachable(id)) << id;
    }
    EXPECT_FALSE(InPlay("CATCHER_SETKA_MSG"));
    // The hint shows where each tool is used and sends a further flight to the tool.
    EXPECT_TRUE(HintButton::Shows(kit, P + "playcard_o", 612.71f, 510, {{889.41f, 496}}));
    EXPECT_TRUE(HintButton::Shows(kit, P + "scoopnet_o", 1030.59f, 566, {{207.06f, 351}}));

    for (const std::string &id : {std::string("inv_LEJDENJAREMPTY_o"), P + "tassel_o", P + "bow1_1", P + "amber_o",
                                  P + "mask_o", P + "fan_o"})
        ASSERT_TRUE(ContentKit::Find(kit, id)) << id;
    ASSERT_TRUE(ContentKit::Find(kit, P + "caterpillar_o"));
    EXPECT_EQ(ShownAlpha(P + "caterpillar_f"), 0);

    Press("CATCHER_BOX");
    EXPECT_EQ(kit.SfxPlays("Chapter1_MuseumStoreRoom/open_drawer_archive"), 1);
    EXPECT_FALSE(InPlay("CATCHER_BOX"));
    EXPECT_EQ(ShownAlpha(P + "chest_f"), 255);
    ASSERT_TRUE(ContentKit::Find(kit, P + "scorpio_o"));
    EXPECT_TRUE(Flag("IS_SCOORPIO_TAKEN"));

    Press("CATCHER_ZANAVESKA");
    EXPECT_EQ(kit.SfxPlays("Chapter1_MuseumStoreRoom/blind_open"), 1);
    EXPECT_EQ(ShownAlpha(P + "zanaveska_f"), 0);
    EXPECT_TRUE(InPlay("CATCHER_SETKA_MSG"));
    ASSERT_TRUE(ContentKit::Find(kit, P + "honeycomb_o"));
    ASSERT_TRUE(ContentKit::Find(kit, P + "olier_o"));

    // The tweezers pull the card out; it is found by itself once out.
    Use("CATCHER_TWEEZERS", "CATCHER_PLAYCARD");
    EXPECT_EQ(kit.SfxPlays("Chapter1_MuseumStoreRoom/card_eject"), 1);
    EXPECT_TRUE(Flag("IS_PLAYCARD_TAKEN"));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    ASSERT_TRUE(kit.StepUntil([&] { return ContentKit::PanelLineOf(kit, P + "playcard_o") < 0; }, 100));
    for (const char *catcher : {"CATCHER_TWEEZERS", "CATCHER_PLAYCARD", "CATCHER_PLAYCARD_MSG"})
        EXPECT_FALSE(InPlay(catcher)) << catcher;

    // The handle makes the scoop net, which the hint then finds where it lies.
    Use("CATCHER_HANDLE", "CATCHER_SETKA");
    EXPECT_EQ(kit.SfxPlays("Chapter1_MuseumStoreRoom/make_catcher"), 1);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_EQ(ShownAlpha(P + "setka_f"), 0);
    EXPECT_EQ(ShownAlpha(P + "handle_a"), 0);
    EXPECT_TRUE(HintButton::ShowsItself(kit, P + "scoopnet_o"));
    ASSERT_TRUE(ContentKit::Find(kit, P + "scoopnet_o"));
    EXPECT_TRUE(Flag("IS_SCOOPNET_TAKEN"));

    ASSERT_TRUE(ContentKit::Find(kit, P + "bow2_1"));
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "LEJDENJAREMPTY");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH1-MuseumStoreRoom", "LEJDENJAREMPTY"));
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_complete_no_object_name"), 1);

    // The scene's own pictures, animations, strings and effects were all there.
    ExpectNoBoxNaming({"MSR_", "Museumstoreroom", "LEJDENJAR", "CATCHER", "VertexAnim", "bb_", "dust_micro_cup"});
}

TEST_F(StoreroomTest, NewVisitRestoresTheScriptFromItsVariables) {
    Press("CATCHER_BOX");
    ASSERT_TRUE(ContentKit::Find(kit, P + "scorpio_o"));
    Press("CATCHER_ZANAVESKA");
    Use("CATCHER_TWEEZERS", "CATCHER_PLAYCARD");
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    Use("CATCHER_HANDLE", "CATCHER_SETKA");
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    ASSERT_TRUE(ContentKit::Find(kit, P + "honeycomb_o"));

    Reenter();
    for (const char *catcher : {"CATCHER_BOX", "CATCHER_ZANAVESKA", "CATCHER_TWEEZERS", "CATCHER_PLAYCARD",
                                "CATCHER_PLAYCARD_MSG", "CATCHER_HANDLE", "CATCHER_SETKA", "CATCHER_SETKA_MSG"})
        EXPECT_FALSE(InPlay(catcher)) << catcher;
    for (const std::string &id : {P + "scorpio_o", P + "zanaveska_f", P + "setka_f", P + "handle_a",
                                  P + "tweezers_a", P + "honeycomb_o"})
        EXPECT_EQ(ShownAlpha(id), 0) << id;
    EXPECT_EQ(ShownAlpha(P + "chest_f"), 255);
    EXPECT_EQ(ContentKit::PanelLineOf(kit, P + "playcard_o"), -1);
    // What is left is reachable without any further step.
    ASSERT_TRUE(ContentKit::Find(kit, P + "olier_o"));
    ASSERT_TRUE(ContentKit::Find(kit, P + "scoopnet_o"));
}

// A tool on the other tool's target gives the remark and stays in the hand; a click on nothing makes the
// tool shake and fly home, where its catcher takes it again.
TEST_F(StoreroomTest, WrongTargetsSendTheToolHome) {
    Press("CATCHER_ZANAVESKA");
    const struct {
        const char *tool, *target;
    } cases[] = {
        {"CATCHER_HANDLE", "CATCHER_PLAYCARD"},
        {"CATCHER_TWEEZERS", "CATCHER_SETKA"},
        {"CATCHER_TWEEZERS", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " on " + (c.target ? c.target : "nothing"));
        Press(c.tool);
        Mire::AnimSprite *tool = Cover()->GetCarriedTool();
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(Scene()->GetInputLayer(), 1);
        EXPECT_EQ(tool->mLayer, 0);
        if (c.target) {
            Press(c.target);
            EXPECT_EQ(Remark(), "bb_you_must_try_something_else");
            EXPECT_EQ(Cover()->GetCarriedTool(), tool);
        }
        int x = 0, y = 0;
        ASSERT_TRUE(kit.SpotOf(P + "back_bg", x, y));
        kit.ClickAt(x, y);
        ASSERT_TRUE(ContentKit::WaitForInput(kit));
        ASSERT_TRUE(kit.StepUntil([&] { return InPlay(c.tool); }, 300));
        EXPECT_EQ(Cover()->GetCarriedTool(), nullptr);
        EXPECT_EQ(tool->mAlpha, 255);
        const Mire::Vec2 home = Cover()->GetToolHome(Cover()->GetTool(1) == tool ? 1 : 2);
        EXPECT_NEAR(tool->mX, home.x, 1);
        EXPECT_NEAR(tool->mY, home.y, 1);
        // The tweezers lie on their own layer again; the handle stays in front.
        EXPECT_EQ(tool->mLayer, std::string(c.tool) == "CATCHER_TWEEZERS" ? 5 : 0);
    }
    EXPECT_FALSE(Flag("IS_PLAYCARD_TAKEN"));
    EXPECT_FALSE(Flag("IS_SCOOPNET_COLLECTED"));
    EXPECT_GE(ContentKit::PanelLineOf(kit, P + "playcard_o"), 0);
}

// Before the curtain is down the net takes no tool: the carried handle finds nothing there.
TEST_F(StoreroomTest, NetTakesNoToolBehindTheCurtain) {
    Press("CATCHER_HANDLE");
    ASSERT_NE(Cover()->GetCarriedTool(), nullptr);
    int x = 0, y = 0;
    ASSERT_TRUE(kit.SpotOf(P + "setka_f", x, y));
    kit.ClickAt(x, y);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_FALSE(Flag("IS_SCOOPNET_COLLECTED"));
    EXPECT_TRUE(kit.StepUntil([&] { return InPlay("CATCHER_HANDLE"); }, 300));
    // The slot's message catcher speaks for the card while nothing is carried.
    Press("CATCHER_PLAYCARD_MSG");
    EXPECT_EQ(Remark(), "bb_here_i_can_use_something");
}

} // namespace Chapter1_MuseumstoreroomHO_test
