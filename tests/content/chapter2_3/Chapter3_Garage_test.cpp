// The garage played through the window: the pliers and the board taken; the oiler filled at the tank with
// the scene shut while the oil pours; the flamethrower put together on the table, the igniter mounted at
// once after the hose or laid loose before it and dragged onto its mount (a fresh draggable igniter at each
// opening); the fire depot's paper on the table once read; the car's search in two passes, the second
// opened by the flamethrower; every step rebuilt from the player's file; the oil's step ending without its
// movie; and the way in from the chapter's hall and out to the fire depot.
#include "content/chapter2_3/Chapter3_Garage.h"
#include "hints/HintSystem.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Chapter3_Garage_test {

using Garage = Mire::Chapter3_Garage;

const char kScene[] = "CH3-Garage";
const char kSearch[] = "CH3-Garage-CarHOdouble";
const char kTank[] = "CH3-Garage-OilTankCU";
const char kTable[] = "CH3-Garage-TableCU";
const char kLoose[] = "CH3-Garage-TableCU_igniter-in-table_a";
const char kFlamethrower[] = "inv_CH3-FLAMETHOWER_o";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATHCER_HO",
                                            "CATCHER_OILTANK_CU",
                                            "CATCHER_TABLE_CU",
                                            "CH3-Garage_emty-oiler-patch_f",
                                            "CH3-Garage_without-oiler-patch_f",
                                            "CH3-Garage_flamethrower-patch_f",
                                            "PLIERS_VAO",
                                            "inv_CH3-PLIERS_o",
                                            "inv_CH3-BOARD_o",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kTank,
     {"CATHCER_NEED_OILER", "CATHCER_PUSH_HANDLE", "OIL_MOVIE", "CH3-Garage-OilTankCU_empty-oiler_f",
      "CH3-Garage-OilTankCU_full-oiler-patch_f", "inv_CH3-FULL-OILER_o"}},
    {kTable,
     {"CATCHER_TABLE_ADDITEM_CU", "CATCHER_MOUNT_IGNITER", "CH3-Garage-TableCU_hint-paper_f",
      "CH3-Garage-TableCU_balloon-hydrogen_f", "CH3-Garage-TableCU_pipe_f", "CH3-Garage-TableCU_fuel-hose_f",
      "CH3-Garage-TableCU_igniter_f", kLoose, "CH3-Garage-TableCU_igniter-in-table_s", kFlamethrower,
      "inv_CH3-WHENCH_o"}},
};

class Chapter3_Garage : public PlaceFixture<Garage> {
protected:
    Chapter3_Garage() : PlaceFixture(kScene) {}

    int Pass() const { return kit.GameVarInt("Chapter3_Garage_CarHO_Iteration", 1); }
    bool ItemGone(const char *item) {
        return kit.StepUntil([&] { return !kit.HasItem(item); }, 100);
    }
    void OnlyTheGarageLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if (task < 238 || task > 250) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    void Use(const char *item, const char *catcher) {
        Give(item);
        ASSERT_TRUE(kit.UseItemOn(item, catcher)) << catcher << ": " << kit.refusal;
        kit.Step(60);
    }
    void TakeFlamethrower() {
        ASSERT_TRUE(kit.Click(kFlamethrower)) << kit.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-FLAMETHOWER"));
        kit.Step(30);
    }
    void PassCompletedInTheSearch() {
        ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_HO", kSearch));
        kit.SetGameVarInt(std::string(kSearch) + "_complete_no_object_name", 1);
        ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));
    }
};

TEST_F(Chapter3_Garage, FoldersHoldEveryIdTheScriptNames) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
}

// The garage as first entered, and its pick-ups: the pliers drawn by their animation over an invisible
// pick-up, taken for good; the board taken.
TEST_F(Chapter3_Garage, ThePliersAndTheBoardAreTaken) {
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/firestaion_truck.ogg");
    EXPECT_TRUE(InPlay("CATHCER_HO"));
    EXPECT_TRUE(InPlay("CATCHER_OILTANK_CU"));
    EXPECT_TRUE(InPlay("CATCHER_TABLE_CU"));
    EXPECT_EQ(Alpha("inv_CH3-PLIERS_o"), 0);
    EXPECT_GT(Alpha("PLIERS_VAO"), 0);
    ASSERT_TRUE(kit.Click("inv_CH3-PLIERS_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-PLIERS"));
    EXPECT_TRUE(Flag("IS_PLIERS_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(241));
    kit.Step(40);
    EXPECT_EQ(Alpha("PLIERS_VAO"), 0);
    ASSERT_TRUE(kit.Click("inv_CH3-BOARD_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-BOARD"));
    EXPECT_TRUE(kit.HintTaskDone(242));
    Reenter();
    EXPECT_EQ(Alpha("PLIERS_VAO"), 0);
    EXPECT_FALSE(LocationKit::TakesMouse(kit, "inv_CH3-PLIERS_o"));
    EXPECT_FALSE(LocationKit::TakesMouse(kit, "inv_CH3-BOARD_o"));
    EXPECT_TRUE(kit.HasItem("CH3-PLIERS"));
    ExpectNoBox();
}

// The oil tank: the empty hand and a wrong item answered; the empty oiler set under the tap; the handle
// pours the oil with the scene shut until the movie ends; the full oiler taken closes the close-up and its
// catcher for good, both patches shown, also after a restart.
TEST_F(Chapter3_Garage, TheOilerIsFilledAtTheTank) {
    OnlyTheGarageLeft();
    for (int task : {241, 242, 243, 244, 245, 246, 247, 249})
        kit.Hints()->CompleteTask(task);
    ASSERT_TRUE(Open("CATCHER_OILTANK_CU", kTank));
    EXPECT_EQ(LastRemark(), "BB_CH3_GARAGE_OILTANK_CU_OPEN");
    EXPECT_FALSE(InPlay("CATHCER_PUSH_HANDLE"));
    EXPECT_FALSE(LocationKit::TakesMouse(kit, "inv_CH3-FULL-OILER_o"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_NEED_OILER"), "BB_CH3_GARAGE_OILTANK_ADD_SOMETHING_CU");
    EXPECT_EQ(RemarkFor("CH3-PIPE", "CATHCER_NEED_OILER"), "bb_you_must_try_something_else");
    Give("CH3-EMPTY-OILER");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 238));
    Use("CH3-EMPTY-OILER", "CATHCER_NEED_OILER");
    EXPECT_TRUE(ItemGone("CH3-EMPTY-OILER"));
    EXPECT_EQ(kit.SfxPlays("CH3-Garage/set_can"), 1);
    EXPECT_TRUE(Flag("IS_EMPTY_OILER"));
    EXPECT_TRUE(kit.HintTaskDone(238));
    EXPECT_EQ(Alpha("CH3-Garage-OilTankCU_empty-oiler_f"), 255);
    EXPECT_FALSE(InPlay("CATHCER_NEED_OILER"));
    EXPECT_TRUE(InPlay("CATHCER_PUSH_HANDLE"));
    EXPECT_EQ(Alpha("CH3-Garage_emty-oiler-patch_f"), 0);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 239));

    ASSERT_TRUE(kit.Click("CATHCER_PUSH_HANDLE")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-Garage/pump_oil"), 1);
    EXPECT_TRUE(Flag("IS_FULL_OILER"));
    EXPECT_TRUE(kit.HintTaskDone(239));
    ASSERT_TRUE(kit.EndMovie("OIL_MOVIE"));
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 300));
    kit.Step(20);
    EXPECT_EQ(Alpha("OIL_MOVIE"), 0);
    EXPECT_FALSE(InPlay("CATHCER_PUSH_HANDLE"));
    EXPECT_EQ(Alpha("CH3-Garage_without-oiler-patch_f"), 0);
    EXPECT_EQ(Alpha("inv_CH3-FULL-OILER_o"), 0); // invisible, yet in reach
    EXPECT_TRUE(LocationKit::TakesMouse(kit, "inv_CH3-FULL-OILER_o"));
    ASSERT_TRUE(kit.Click("inv_CH3-FULL-OILER_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-FULL-OILER"));
    kit.Step(30);
    EXPECT_TRUE(kit.HintTaskDone(240));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_OILTANK_CU"));
    EXPECT_EQ(Alpha("CH3-Garage_emty-oiler-patch_f"), 255);
    EXPECT_EQ(Alpha("CH3-Garage_without-oiler-patch_f"), 255);
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_OILTANK_CU"));
    EXPECT_EQ(Alpha("CH3-Garage_emty-oiler-patch_f"), 255);
    EXPECT_EQ(Alpha("CH3-Garage_without-oiler-patch_f"), 255);
    EXPECT_TRUE(kit.HasItem("CH3-FULL-OILER"));
    ExpectNoBox();
}

// The flamethrower put together, with the igniter given after the hose (mounted at once) and before it
// (laid loose, a fresh draggable igniter at every opening once the hose is in, dragged onto its mount);
// the fire depot's paper lies there once read; the flamethrower taken closes the table for good and opens
// the search's second pass.
TEST_F(Chapter3_Garage, TheFlamethrowerIsPutTogether) {
    for (const bool igniterFirst : {false, true}) {
        SCOPED_TRACE(igniterFirst ? "igniter before the hose" : "igniter after the hose");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        if (igniterFirst) kit.SetGameVarInt("isFiredepotHintReaded", 1);
        Enter();
        ASSERT_TRUE(Open("CATCHER_TABLE_CU", kTable));
        EXPECT_EQ(LastRemark(), "BB_CH3_GARAGE_TABLE_CU_OPEN");
        EXPECT_EQ(Alpha("CH3-Garage-TableCU_hint-paper_f"), igniterFirst ? 255 : 0);
        EXPECT_FALSE(LocationKit::TakesMouse(kit, kFlamethrower));
        EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_TABLE_ADDITEM_CU"), "BB_CH3_GARAGE_TABLE_CLICK_CU");
        EXPECT_EQ(RemarkFor("CH3-EMPTY-OILER", "CATCHER_TABLE_ADDITEM_CU"), "bb_you_must_try_something_else");
        Use("CH3-BALLOON-HYDROGEN", "CATCHER_TABLE_ADDITEM_CU");
        EXPECT_EQ(kit.SfxPlays("CH3-Garage/put_tank"), 1);
        EXPECT_TRUE(kit.HintTaskDone(244));
        EXPECT_EQ(Alpha("CH3-Garage-TableCU_balloon-hydrogen_f"), 255);
        Use("CH3-PIPE", "CATCHER_TABLE_ADDITEM_CU");
        EXPECT_EQ(kit.SfxPlays("CH3-Garage/pipe_put"), 1);
        EXPECT_TRUE(kit.HintTaskDone(245));
        if (igniterFirst) {
            Use("CH3-IGNITER", "CATCHER_TABLE_ADDITEM_CU");
            EXPECT_TRUE(Flag("Is_CH3-IGNITER_added_on_the_table"));
            EXPECT_FALSE(Flag("Is_CH3-IGNITER_added"));
            EXPECT_TRUE(kit.HintTaskDone(247));
            EXPECT_EQ(Alpha(kLoose), 255);
            EXPECT_EQ(Alpha("CH3-Garage-TableCU_igniter_f"), 0);
            EXPECT_EQ(Scene()->GetIgniterDragObject(), nullptr); // nothing to mount it on yet
            EXPECT_FALSE(InPlay("CATCHER_MOUNT_IGNITER"));
        }
        Use("CH3-FUEL-HOSE", "CATCHER_TABLE_ADDITEM_CU");
        EXPECT_EQ(kit.SfxPlays("CH3-Garage/nasos_put"), 1);
        EXPECT_TRUE(kit.HintTaskDone(246));
        if (igniterFirst) {
            EXPECT_TRUE(InPlay("CATCHER_MOUNT_IGNITER"));
            Mire::DreamInteractiveObjExt *first = Scene()->GetIgniterDragObject();
            ASSERT_NE(first, nullptr);
            const Mire::ObjHandle<Mire::DreamInteractiveObjExt> firstHandle = first;
            // Closed and opened again: the old draggable igniter is gone, a new one lies there.
            ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
            EXPECT_EQ(Scene()->GetIgniterDragObject(), nullptr);
            kit.Step(40);
            EXPECT_EQ(firstHandle.Get(), nullptr);
            ASSERT_TRUE(Open("CATCHER_TABLE_CU", kTable));
            ASSERT_NE(Scene()->GetIgniterDragObject(), nullptr);
            ASSERT_TRUE(ContentKit::Carry(kit, Scene()->GetIgniterDragObject(), "CATCHER_MOUNT_IGNITER"));
            kit.Step(60);
            EXPECT_EQ(Alpha(kLoose), 0);
        } else {
            Use("CH3-IGNITER", "CATCHER_TABLE_ADDITEM_CU");
            EXPECT_EQ(kit.SfxPlays("CH3-Garage/igniter_put"), 1);
            EXPECT_FALSE(Flag("Is_CH3-IGNITER_added_on_the_table"));
        }
        EXPECT_TRUE(Flag("Is_CH3-IGNITER_added"));
        EXPECT_TRUE(kit.HintTaskDone(247));
        EXPECT_EQ(Alpha("CH3-Garage-TableCU_igniter_f"), 255);
        EXPECT_FALSE(InPlay("CATCHER_TABLE_ADDITEM_CU"));
        EXPECT_FALSE(InPlay("CATCHER_MOUNT_IGNITER"));
        EXPECT_EQ(Alpha(kFlamethrower), 0);
        EXPECT_TRUE(LocationKit::TakesMouse(kit, kFlamethrower));

        Reenter();
        ASSERT_TRUE(Open("CATCHER_TABLE_CU", kTable));
        EXPECT_EQ(Alpha("CH3-Garage-TableCU_igniter_f"), 255);
        EXPECT_EQ(Alpha(kLoose), 0);
        EXPECT_EQ(Alpha("CH3-Garage-TableCU_hint-paper_f"), igniterFirst ? 255 : 0);
        TakeFlamethrower();
        EXPECT_TRUE(Flag("Is_CH3-FLAMETHOWER_taken"));
        EXPECT_TRUE(kit.HintTaskDone(248));
        EXPECT_EQ(OpenCloseUpId(), "");
        EXPECT_FALSE(InPlay("CATCHER_TABLE_CU"));
        EXPECT_EQ(Alpha("CH3-Garage_flamethrower-patch_f"), 0);
        Reenter();
        EXPECT_FALSE(InPlay("CATCHER_TABLE_CU"));
        EXPECT_EQ(Alpha("CH3-Garage_flamethrower-patch_f"), 0);
        EXPECT_TRUE(kit.HasItem("CH3-FLAMETHOWER"));
        ExpectNoBox();
    }
}

// The car's search: the first pass played before the flamethrower leaves the way in shut; taking the
// flamethrower opens it at once (task 250 reopened); the second pass played shuts it for good.
TEST_F(Chapter3_Garage, TheSecondPassWaitsForTheFlamethrower) {
    PassCompletedInTheSearch();
    EXPECT_EQ(Pass(), 2);
    EXPECT_EQ(kit.GameVarInt(std::string(kSearch) + "_state_no_object_name"), 2);
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_TRUE(kit.HintTaskDone(249));
    for (const char *part : {"Is_CH3-BALLOON-HYDROGEN_added", "Is_CH3-PIPE_added", "Is_CH3-FUEL-HOSE_added",
                             "Is_CH3-IGNITER_added"})
        SetFlag(part);
    Reenter();
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    ASSERT_TRUE(Open("CATCHER_TABLE_CU", kTable));
    TakeFlamethrower();
    EXPECT_TRUE(InPlay("CATHCER_HO"));
    EXPECT_FALSE(kit.HintTaskDone(250));
    PassCompletedInTheSearch();
    EXPECT_EQ(Pass(), 3);
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_TRUE(kit.HintTaskDone(250));
    Reenter();
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    ExpectNoBox();
}

using Chapter3_Garage_OwnKits = ContentKit::OwnKitsOnly<Chapter3_Garage>;

// Without the oil's movie the handle still fills the oiler and gives the input back.
TEST_F(Chapter3_Garage_OwnKits, TheOilIsPouredWithoutItsMovie) {
    const std::string dir = MireTest::MakeTempDir("garage_no_oil_movie");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "OIL_MOVIE", dir));
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    Mire::SetGameVarBool(Mire::WidenString(std::string(kScene) + "_IS_EMPTY_OILER"), true);
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_OILTANK_CU", kTank));
    ASSERT_TRUE(other.Click("CATHCER_PUSH_HANDLE")) << other.refusal;
    other.Step(20);
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_TRUE(LocationKit::TakesMouse(other, "inv_CH3-FULL-OILER_o"));
    EXPECT_FALSE(other.BoxesNaming({"OIL_MOVIE"}).empty());
    EXPECT_FALSE(other.unansweredLookups.empty());
    other.unansweredLookups.clear();
    other.Stop();
}

// Walking in as a player: the chapter's hall door leads in, only the board left, the hint points at that
// step of the garage, the board taken is kept by the halls' save; the way back leads to the fire depot,
// whose garage door leads in.
TEST_F(Chapter3_Garage, WalkingInThroughTheHall) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] {
        OnlyTheGarageLeft();
        for (int task : {238, 241, 243, 244, 245, 246, 247, 249})
            kit.Hints()->CompleteTask(task);
    }));
    kit.Step(60);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 242));
    ASSERT_TRUE(kit.Click("inv_CH3-BOARD_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-BOARD"));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_242"), 1);
    Enter();
    EXPECT_TRUE(kit.HasItem("CH3-BOARD"));
    EXPECT_FALSE(LocationKit::TakesMouse(kit, "inv_CH3-BOARD_o"));
    // The fire depot's garage door, its spring set, leads back in.
    Mire::SetGameVarBool(L"CH3-Firedepot_isDoorOpened", true);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH3-Firedepot"));
    kit.Step(30);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_GARAGE", kScene));
    kit.Step(30);
    EXPECT_TRUE(kit.HasItem("CH3-BOARD"));
    ExpectNoBox();
}

} // namespace Chapter3_Garage_test
