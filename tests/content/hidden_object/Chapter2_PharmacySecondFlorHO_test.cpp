// The armchair search on the pharmacy's second floor played as a player plays it: the chest opened, the
// table's handle knocked off, the knife worked into the table, the drawer opened, the rose poisoned and
// the curtain pulled down, every name found and the spider part handed over; the hint sends an extra
// effect to the tool a locked object waits for; the toy car drives every minute; a scene left at each
// step of the table comes back from its variables alone.
#include "content/hidden_object/Chapter2_PharmacySecondFlorHO.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/VertexAnimObj.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedTestKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Chapter2_PharmacySecondFlorHO_test {

const char kScene[] = "CH2-PharmacySecondFloor-ChairHO";
const char kSpoon[] = "CH2-PharmacySecondFloor-ChairHO_spoon-CRISPER_o";
const char kEnema[] = "CH2-PharmacySecondFloor-ChairHO_enema-CRISPER_o";
const char kDeadRose[] = "CH2-PharmacySecondFloor-ChairHO_dead-rose_o";
const char kRifle[] = "CH2-PharmacySecondFloor-ChairHO_rifle_o";
const char kDog[] = "CH2-PharmacySecondFloor-ChairHO_dog_o";
const char kDrawerClosed[] = "CH2-PharmacySecondFloor-ChairHO_drawer-table-close-CRISPER_f";
const char kDrawerOpen[] = "CH2-PharmacySecondFloor-ChairHO_drawer-table-open-CRISPER_f";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kScriptIds = {
    "inv_CH2-PART-OF-SPIDER_o",
    "CH2-PharmacySecondFloor-ChairHO_spoon-CRISPER_o",
    "CH2-PharmacySecondFloor-ChairHO_enema-CRISPER_o",
    "CH2-PharmacySecondFloor-ChairHO_bear_o",
    "CH2-PharmacySecondFloor-ChairHO_cane_o",
    "CH2-PharmacySecondFloor-ChairHO_key_o",
    "CH2-PharmacySecondFloor-ChairHO_dead-rose_o",
    "CH2-PharmacySecondFloor-ChairHO_magnifier_o",
    "CH2-PharmacySecondFloor-ChairHO_women-shoes_o",
    "CH2-PharmacySecondFloor-ChairHO_hanger_o",
    "CH2-PharmacySecondFloor-ChairHO_dog_o",
    "CH2-PharmacySecondFloor-ChairHO_rifle_o",
    "CH2-PharmacySecondFloor-ChairHO_knife-drawer_a",
    "CH2-PharmacySecondFloor-ChairHO_knife-drawer_s",
    "CH2-PharmacySecondFloor-ChairHO_poison-for-rose_a",
    "CH2-PharmacySecondFloor-ChairHO_poison-for-rose_s",
    "CH2-PharmacySecondFloor-ChairHO_curtain-rope_a",
    "CH2-PharmacySecondFloor-ChairHO_curtain-rope_s",
    "CH2-PharmacySecondFloor-ChairHO_chest-close-CRISPER_f",
    "CH2-PharmacySecondFloor-ChairHO_chest-open-CRISPER_f",
    "CH2-PharmacySecondFloor-ChairHO_enema-patch-CRISPER_z",
    "CH2-PharmacySecondFloor-ChairHO_drawer-table-open-CRISPER_f",
    "CH2-PharmacySecondFloor-ChairHO_drawer-table-close-CRISPER_f",
    "CH2-PharmacySecondFloor-ChairHO_still-alive-rose_z",
    "CH2-PharmacySecondFloor-ChairHO_curtain_z",
    "CH2-PharmacySecondFloor-ChairHO_curtain-shadow_f",
    "CH2-PharmacySecondFloor-ChairHO_branch-tree-programmer-animation_f",
    "CATCHER_BOX_CLOSE",
    "CATCHER_TABLE",
    "CATCHER_ROSE",
    "CATCHER_CURTAIN",
    "NOG_VAO",
    "RYCHKA_VAO",
    "YAD_VAO",
    "SOBAKA_XVOST_VAO",
    "CAR_VAO"};

const std::vector<std::string> kPlainFinds = {"inv_CH2-PART-OF-SPIDER_o",
                                              "CH2-PharmacySecondFloor-ChairHO_bear_o",
                                              "CH2-PharmacySecondFloor-ChairHO_cane_o",
                                              "CH2-PharmacySecondFloor-ChairHO_key_o",
                                              "CH2-PharmacySecondFloor-ChairHO_magnifier_o",
                                              "CH2-PharmacySecondFloor-ChairHO_women-shoes_o",
                                              "CH2-PharmacySecondFloor-ChairHO_hanger_o"};

class PharmacySecondFloor : public ContentKit::SceneFixture<Mire::Chapter2_PharmacySecondFlorHO> {
protected:
    PharmacySecondFloor() : SceneFixture(kScene) {}
    int TableState() { return SceneInt("TABLE_STATE"); }
    void ClickTable() {
        ASSERT_TRUE(kit.Click("CATCHER_TABLE"));
        ASSERT_TRUE(ContentKit::WaitForInput(kit));
        kit.Step(40);
    }
    // The hint for the object shows it and also flies to the tool (or, without one, nowhere else).
    void ExpectHint(const char *objectId, Mire::DreamInteractiveObj *tool = nullptr) {
        Mire::BaseGameObj *obj = kit.Object(objectId);
        ASSERT_NE(obj, nullptr);
        std::vector<Mire::Vec2> second;
        if (tool) second.push_back(Mire::Vec2{tool->mX, tool->mY});
        EXPECT_TRUE(HintButton::Shows(kit, objectId, obj->mX, obj->mY, second));
    }
};

TEST_F(PharmacySecondFloor, SceneFolderHoldsEveryIdTheScriptNames) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kScriptIds), std::vector<std::string>());
}

TEST_F(PharmacySecondFloor, PlaysToTheSpiderPartThroughTheWindow) {
    const std::vector<std::string> panel = {
        "Part of a spider", "Spoon",     "Enema",         "Bear",   "Cane", "Key",
        "Dead rose",        "Magnifier", "Women's shoes", "Hanger", "Dog",  "Rifle"};
    for (int line = 0; line < 12; ++line)
        EXPECT_EQ(ContentKit::PanelText(kit, line), panel[size_t(line)]) << line;
    EXPECT_EQ(ContentKit::BoxesNaming(kit, {"PharmacySecondFloor", "VAO", "hiden", "Hidden qwer"}),
              std::vector<std::string>());
    for (const char *id : {kSpoon, kEnema, kDeadRose, kRifle})
        EXPECT_TRUE(Scene()->IsObjectInClosedContainer(id)) << id;
    ExpectHint(kDeadRose, Scene()->GetPoison());
    ExpectHint(kRifle, Scene()->GetCurtainRope());

    // The chest opens with a click.
    EXPECT_FALSE(ContentKit::Find(kit, kEnema));
    ASSERT_TRUE(kit.Click("CATCHER_BOX_CLOSE"));
    kit.Step(40);
    EXPECT_TRUE(Flag("IS_BOX_OPENED"));
    EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/open_wood_drawer"), 1);
    EXPECT_FALSE(InPlay("CATCHER_BOX_CLOSE"));
    EXPECT_EQ(Alpha("CH2-PharmacySecondFloor-ChairHO_chest-open-CRISPER_f"), 255);
    EXPECT_TRUE(ContentKit::Find(kit, kEnema));

    // The table: the handle first; the spoon's hint then also points at the knife.
    ExpectHint(kSpoon);
    ClickTable();
    EXPECT_EQ(TableState(), 1);
    EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/handle_drop_on_floor"), 1);
    ExpectHint(kSpoon, Scene()->GetKnife());
    Carry(Scene()->GetKnife(), "CATCHER_TABLE");
    EXPECT_EQ(TableState(), 2);
    EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/knife_work"), 1);
    EXPECT_EQ(Alpha(kDrawerClosed), 255);
    EXPECT_EQ(Alpha(kSpoon), 255);
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(kSpoon));
    ExpectHint(kSpoon);
    ClickTable();
    EXPECT_EQ(TableState(), 3);
    EXPECT_EQ(Alpha(kDrawerOpen), 255);
    EXPECT_FALSE(InPlay("CATCHER_TABLE"));
    EXPECT_TRUE(ContentKit::Find(kit, kSpoon));
    EXPECT_TRUE(Flag("IsSpoonTaked"));

    // The poison kills the rose, the rope brings the curtain down.
    Carry(Scene()->GetPoison(), "CATCHER_ROSE");
    kit.Step(40);
    EXPECT_TRUE(Flag("IS_ROSE_DEAD"));
    EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/toxic_rose"), 1);
    EXPECT_FALSE(InPlay("CATCHER_ROSE"));
    ExpectHint(kDeadRose);
    EXPECT_TRUE(ContentKit::Find(kit, kDeadRose));
    Carry(Scene()->GetCurtainRope(), "CATCHER_CURTAIN");
    EXPECT_TRUE(Flag("IS_CURTAIN_OPEN"));
    EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/shtora"), 1);
    EXPECT_EQ(Alpha("CH2-PharmacySecondFloor-ChairHO_curtain_z"), 0);
    EXPECT_TRUE(ContentKit::Find(kit, kRifle));

    // The dog's tail stops wagging once the dog is found.
    ASSERT_TRUE(ContentKit::Find(kit, kDog));
    kit.Step(110);
    EXPECT_TRUE(Flag("Sobaka"));
    EXPECT_EQ(Alpha("SOBAKA_XVOST_VAO"), 0);

    for (const std::string &id : kPlainFinds)
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH2-PART-OF-SPIDER");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH2-PharmacySecondFloor", "CH2-PART-OF-SPIDER"));
}

TEST_F(PharmacySecondFloor, TheTableTakesEachStepOnlyInItsTurn) {
    Mire::DreamInteractiveObj *knife = Scene()->GetKnife();
    ASSERT_NE(knife, nullptr);
    const float homeX = knife->mX, homeY = knife->mY;
    // State 0: the knife is sent back.
    Carry(knife, "CATCHER_TABLE");
    kit.Step(100);
    EXPECT_EQ(TableState(), 0);
    EXPECT_EQ(knife->GetState(), Mire::DreamInteractiveObj::kIdle);
    EXPECT_FLOAT_EQ(knife->mX, homeX);
    EXPECT_FLOAT_EQ(knife->mY, homeY);
    // State 1: a click wants a tool.
    ClickTable();
    ASSERT_EQ(TableState(), 1);
    ASSERT_TRUE(kit.Click("CATCHER_TABLE"));
    kit.Step(5);
    EXPECT_EQ(TableState(), 1);
    // The rose and the curtain want theirs.
    ASSERT_TRUE(kit.Click("CATCHER_ROSE"));
    kit.Step(5);
    ASSERT_TRUE(kit.Click("CATCHER_CURTAIN"));
    kit.Step(5);
    EXPECT_EQ(kit.remarks, (std::vector<std::string>{"NO_CASUAL_WRONG_ITEM1", "NO_CASUAL_WRONG_ITEM1",
                                                     "NO_CASUAL_WRONG_ITEM1"}));
    EXPECT_FALSE(Flag("IS_ROSE_DEAD"));
    EXPECT_FALSE(Flag("IS_CURTAIN_OPEN"));
}

// A minute of play is 6000 update steps; the timer the car waits for is read instead, then its event
// is delivered as the scene's clock would deliver it.
TEST_F(PharmacySecondFloor, TheToyCarDrivesEveryMinute) {
    Mire::VertexAnimObj *car = ContentKit::Anim(kit, "CAR_VAO");
    ASSERT_NE(car, nullptr);
    // Seconds until the last car event set; -1 without one.
    auto carDue = [&] {
        double due = -1;
        for (const Mire::TimerEvent &timer : Scene()->GetTimers().Pending())
            if (timer.timerId == 0) due = std::max(due, timer.dueTime - Scene()->GetGuiClock());
        return due;
    };
    EXPECT_NEAR(carDue(), 60.0 - 0.5, 0.02);
    ASSERT_TRUE(kit.StepUntil([&] { return !car->IsPlaying(); }, 200));
    Scene()->OnTimer(0);
    EXPECT_TRUE(car->IsPlaying());
    EXPECT_NEAR(carDue(), 60.0, 0.001);
}

TEST_F(PharmacySecondFloor, ReenteringRestoresEachTableStateFromVariables) {
    // State 1: the handle lies on the floor, no drawer, no spoon.
    ClickTable();
    ASSERT_TRUE(ContentKit::Find(kit, kDog));
    Reenter();
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "RYCHKA_VAO"));
    EXPECT_EQ(Alpha(kDrawerClosed), 0);
    EXPECT_EQ(Alpha(kDrawerOpen), 0);
    EXPECT_EQ(Alpha(kSpoon), 0);
    EXPECT_EQ(Alpha("SOBAKA_XVOST_VAO"), 0);

    // State 2: the closed drawer with the locked spoon, no knife.
    Carry(Scene()->GetKnife(), "CATCHER_TABLE");
    ASSERT_EQ(TableState(), 2);
    Reenter();
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "RYCHKA_VAO"));
    EXPECT_EQ(Alpha(kDrawerClosed), 255);
    EXPECT_EQ(Alpha(kDrawerOpen), 0);
    EXPECT_EQ(Alpha(kSpoon), 255);
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(kSpoon));
    EXPECT_EQ(Scene()->GetKnife()->mAlpha, 0);
    EXPECT_TRUE(InPlay("CATCHER_TABLE"));

    // State 3 after the spoon was found: the drawer open, the spoon stays gone.
    ClickTable();
    ASSERT_TRUE(ContentKit::Find(kit, kSpoon));
    Reenter();
    EXPECT_EQ(Alpha(kDrawerOpen), 255);
    EXPECT_FALSE(InPlay("CATCHER_TABLE"));
    EXPECT_FALSE(kit.Object(kSpoon)->mVisible);
    EXPECT_EQ(ContentKit::PanelLineOf(kit, kSpoon), -1);
}

} // namespace Chapter2_PharmacySecondFlorHO_test
