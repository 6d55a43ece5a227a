// The fire depot played through the window: the locker's wire cut with the pliers, which come back, and
// its two items, out of reach through the shut door; the garage door's lock set with the spring, after
// which the door leads to the garage; the blowtorch on the table and the paper under it, read or merely
// closed; every step rebuilt from the player's file; the steps whose object is missing still ending; and
// the ways in from the chapter's hall and the seafront.
#include "content/chapter2_3/Chapter3_Firedepot.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Chapter3_Firedepot_test {

using Firedepot = Mire::Chapter3_Firedepot;

const char kScene[] = "CH3-Firedepot";
const char kTableCU[] = "CH3-Firedepot-TableCU";
const char kPaperCU[] = "CH3-Firedepot-TableCUhintPaper";
const char kLockerCU[] = "CH3-Firedepot-LockerCU";
const char kDoorCU[] = "CH3-Firedepot-DoorCU";
const char kBucket[] = "inv_CH3-EMPTY-BUCKET_o";
const char kDynamite[] = "inv_CH3-DYNAMITE_o";
const char kHintRead[] = "isFiredepotHintReaded";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_TABLECU",
                                            "CATCHER_LOCKERCU",
                                            "CATCHER_DOORCU",
                                            "CATCHER_GARAGE",
                                            "CH3-Firedepot_blowtorch-patch_f",
                                            "CH3-Firedepot_hint-paper-patch_f",
                                            "CH3-Firedepot_empty-bucket-patch_f",
                                            "CH3-Firedepot_dynamite-patch_f",
                                            "CH3-Firedepot_close-locker-patch_f",
                                            "CH3-Firedepot_door-locked-patch_f",
                                            "CH3-Firedepot_door-vao-patch_f",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kTableCU, {"CATCHER_TABLE_HINT_CU", "inv_CH3-BLOWTORCH_o"}},
    {kPaperCU, {"CATCHER_TABLE_HINT_CLICK"}},
    {kLockerCU, {"CATCHER_LOCKER_CLICK", "PROVOLKA_VAO", "CH3-Firedepot-LockerCU_locker-door_f", kBucket, kDynamite}},
    {kDoorCU, {"CATCHER_DOOR_CLICK", "KEY_VAO", "KEYLIGHT_VAO"}},
};

class Chapter3_Firedepot : public PlaceFixture<Firedepot> {
protected:
    Chapter3_Firedepot() : PlaceFixture(kScene) {}

    bool WaitForInput() {
        return kit.StepUntil([&] { return Input() == 0; }, 1500);
    }
    bool Closed() {
        return kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200);
    }
    // The locker opened and the pliers used on its wire, played to its end.
    void CutTheWire() {
        Give("CH3-PLIERS");
        ASSERT_TRUE(Open("CATCHER_LOCKERCU", kLockerCU));
        ASSERT_TRUE(kit.UseItemOn("CH3-PLIERS", "CATCHER_LOCKER_CLICK")) << kit.refusal;
        kit.Step();
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.SfxPlays("CH3-Firedepot/pliers"), 1);
        ASSERT_TRUE(kit.EndVertexAnimation("PROVOLKA_VAO"));
        ASSERT_TRUE(WaitForInput());
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-PLIERS"));
        kit.Step(30);
    }
};

TEST_F(Chapter3_Firedepot, FoldersHoldEveryIdTheScriptNames) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/firestaion.ogg");
    ExpectNoBox();
}

// The locker: shut, its items can't be taken through the door, which lets the mouse through; the empty
// hand and a wrong item are answered; the pliers cut the wire with the scene shut and come back; then the
// bucket and the dynamite are taken, the second closing the close-up for good. Entered again, both patches
// stay hidden and the locker's way stays shut.
TEST_F(Chapter3_Firedepot, ThePliersOpenTheLockerAndItsItemsAreTakenOnlyThen) {
    ASSERT_TRUE(Open("CATCHER_LOCKERCU", kLockerCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_FIREDEPOT_LOCKERCU_OPEN");
    for (const char *item : {kBucket, kDynamite}) {
        EXPECT_FALSE(LocationKit::TakesMouse(kit, item)) << item;
        EXPECT_EQ(Alpha(item), 0) << item;
        EXPECT_FALSE(kit.Click(item)) << item;
    }
    EXPECT_FALSE(kit.HasItem("CH3-DYNAMITE"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_LOCKER_CLICK"), "BB_CH3_FIREDEPOT_LOCKER_CU_CLICK");
    ExpectWrongItemAt("CH3-SPRING", "CATCHER_LOCKER_CLICK");
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    CutTheWire();
    EXPECT_TRUE(Flag("isLockerOpened"));
    EXPECT_TRUE(kit.HintTaskDone(198));
    EXPECT_TRUE(kit.HasItem("CH3-PLIERS"));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_EQ(OpenCloseUpId(), kLockerCU);
    EXPECT_FALSE(InPlay("CATCHER_LOCKER_CLICK"));
    EXPECT_EQ(Alpha("CH3-Firedepot-LockerCU_locker-door_f"), 0);
    EXPECT_EQ(Alpha("CH3-Firedepot_close-locker-patch_f"), 0);

    ASSERT_TRUE(kit.Click(kBucket)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-EMPTY-BUCKET"));
    EXPECT_TRUE(kit.HintTaskDone(199));
    EXPECT_EQ(OpenCloseUpId(), kLockerCU);
    EXPECT_EQ(Alpha("CH3-Firedepot_empty-bucket-patch_f"), 0);
    EXPECT_TRUE(InPlay("CATCHER_LOCKERCU"));
    ASSERT_TRUE(kit.Click(kDynamite)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-DYNAMITE"));
    EXPECT_TRUE(kit.HintTaskDone(200));
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(InPlay("CATCHER_LOCKERCU"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_LOCKERCU"));
    for (const char *patch : {"CH3-Firedepot_empty-bucket-patch_f", "CH3-Firedepot_dynamite-patch_f",
                              "CH3-Firedepot_close-locker-patch_f"})
        EXPECT_EQ(Alpha(patch), 0) << patch;
    EXPECT_TRUE(kit.HasItem("CH3-EMPTY-BUCKET"));
    EXPECT_TRUE(kit.HasItem("CH3-DYNAMITE"));
    EXPECT_TRUE(kit.HasItem("CH3-PLIERS"));
    ExpectNoBox();
}

// The garage door: the lock answers the empty hand and a wrong item; the spring turns the key with the
// scene shut, the close-up closes and the door swings open; the way to the garage is open. Entered again,
// the door is shut but live and the way leads to the garage.
TEST_F(Chapter3_Firedepot, TheSpringOpensTheGarageDoor) {
    EXPECT_FALSE(InPlay("CATCHER_GARAGE"));
    ASSERT_TRUE(Open("CATCHER_DOORCU", kDoorCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_FIREDEPOT_DOORCU_OPEN");
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_DOOR_CLICK"), "BB_CH3_FIREDEPOT_DOOR_CU_CLICK");
    ExpectWrongItemAt("CH3-PLIERS", "CATCHER_DOOR_CLICK");
    Give("CH3-SPRING");
    ASSERT_TRUE(kit.UseItemOn("CH3-SPRING", "CATCHER_DOOR_CLICK")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-Firedepot/spring_door"), 1);
    EXPECT_TRUE(kit.HintTaskDone(201));
    EXPECT_TRUE(Flag("isDoorOpened"));
    EXPECT_TRUE(ContentKit::Anim(kit, "KEYLIGHT_VAO")->IsPlaying());
    // The key's end closes its close-up, objects and all: it is played to its end.
    ASSERT_TRUE(Closed());
    ASSERT_TRUE(WaitForInput());
    EXPECT_TRUE(kit.StepUntil([&] { return !kit.HasItem("CH3-SPRING"); }, 100));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("misc/door_open") == 1; }, 100));
    EXPECT_FALSE(InPlay("CATCHER_DOORCU"));
    EXPECT_TRUE(InPlay("CATCHER_GARAGE"));
    EXPECT_EQ(Alpha("CH3-Firedepot_door-locked-patch_f"), 0);

    Reenter();
    kit.Step(60);
    EXPECT_EQ(kit.SfxPlays("misc/door_open"), 0);
    EXPECT_FALSE(InPlay("CATCHER_DOORCU"));
    EXPECT_TRUE(Scene()->GetGarageDoor()->GetClickArea()->IsMouseActive());
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_GARAGE", "CH3-Garage"));
    ExpectNoBox();
}

// The table: before the blowtorch is taken the paper can't be opened; once taken it can, and reading it
// (its catcher clicked) files note 35, or closing it unread counts as read without the note; either way
// the paper closes, the table's close-up after it, and the table is done for good.
TEST_F(Chapter3_Firedepot, TheBlowtorchAndThePaperOfHints) {
    for (const bool read : {true, false}) {
        SCOPED_TRACE(read ? "read" : "closed unread");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        ASSERT_TRUE(Open("CATCHER_TABLECU", kTableCU));
        EXPECT_EQ(LastRemark(), "BB_CH3_FIREDEPOT_TABLECU_OPEN");
        EXPECT_FALSE(InPlay("CATCHER_TABLE_HINT_CU"));
        ASSERT_TRUE(kit.Click("inv_CH3-BLOWTORCH_o")) << kit.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-BLOWTORCH"));
        EXPECT_TRUE(kit.HintTaskDone(202));
        EXPECT_TRUE(Flag("isBlowTorchTaken"));
        EXPECT_EQ(Alpha("CH3-Firedepot_blowtorch-patch_f"), 0);
        EXPECT_TRUE(InPlay("CATCHER_TABLE_HINT_CU"));
        ASSERT_TRUE(Open("CATCHER_TABLE_HINT_CU", kPaperCU));
        if (read) {
            ASSERT_TRUE(kit.Click("CATCHER_TABLE_HINT_CLICK")) << kit.refusal;
        } else {
            ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
        }
        ASSERT_TRUE(Closed());
        EXPECT_EQ(kit.GameVarInt(kHintRead), 1);
        EXPECT_TRUE(kit.HintTaskDone(203));
        EXPECT_EQ(kit.JournalNotes(), read ? std::vector<int>{35} : std::vector<int>{});
        EXPECT_FALSE(InPlay("CATCHER_TABLECU"));
        EXPECT_EQ(Alpha("CH3-Firedepot_hint-paper-patch_f"), 0);

        Reenter();
        EXPECT_FALSE(InPlay("CATCHER_TABLECU"));
        EXPECT_EQ(Alpha("CH3-Firedepot_blowtorch-patch_f"), 0);
        EXPECT_EQ(kit.GameVarInt(kHintRead), 1);
        EXPECT_TRUE(kit.HasItem("CH3-BLOWTORCH"));
        ExpectNoBox();
    }
}

using Chapter3_Firedepot_OwnKits = ContentKit::OwnKitsOnly<Chapter3_Firedepot>;

// A step whose object is missing still ends: without the wire's animation the pliers come back, the input
// returns and the locker's items can be taken.
TEST_F(Chapter3_Firedepot_OwnKits, AStepWhoseObjectIsMissingStillEnds) {
    const std::string dir = MireTest::MakeTempDir("firedepot_no_wire");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "PROVOLKA_VAO", dir));
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    ContentKit::GiveItem(other, "CH3-PLIERS");
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_LOCKERCU", kLockerCU));
    ASSERT_TRUE(other.UseItemOn("CH3-PLIERS", "CATCHER_LOCKER_CLICK"));
    other.Step(60);
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_TRUE(other.HasItem("CH3-PLIERS"));
    EXPECT_TRUE(LocationKit::TakesMouse(other, kBucket));
    EXPECT_FALSE(other.BoxesNaming({"PROVOLKA_VAO"}).empty());
    EXPECT_FALSE(other.unansweredLookups.empty());
    other.unansweredLookups.clear();
    other.Stop();
}

// Walking in as a player: the chapter's hall door leads in, only the locker left, the hint points at the
// locker, the pliers cut its wire and the halls' save keeps it. In the story, the locker opened there too
// and the pliers in hand, the seafront's way leads in, and the way back leads there.
TEST_F(Chapter3_Firedepot, WalkingInThroughTheHallAndFromTheSeafront) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] {
        for (int task = 1; task <= 423; ++task)
            if (task < 198 || task > 203) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
        for (int task : {201, 202, 203})
            kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }));
    kit.Step(60);
    Give("CH3-PLIERS");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 198));
    CutTheWire();
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "isLockerOpened"));
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_198"), 1);

    ASSERT_TRUE(Mire::SwitchSaveSlot(0));
    SetFlag("isLockerOpened");
    Mire::SetGameVarBool(L"CH3-Seafront_IS_CH3-BOBBER_USED", true);
    Mire::SetGameVarBool(L"CH3-Seafront_IS_DEPOT_DOOR_OPEN", true);
    Mire::SetGameVarBool(L"CH3-Seafront_PANIC_MOVIE", true);
    ASSERT_TRUE(kit.EnterScene("CH3-Seafront"));
    kit.Step(50);
    Give("CH3-PLIERS");
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "FIREDEPOT", kScene));
    kit.Step(30);
    EXPECT_EQ(Alpha("CH3-Firedepot_close-locker-patch_f"), 0);
    EXPECT_TRUE(kit.HasItem("CH3-PLIERS"));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH3-Seafront"));
    ExpectNoBox();
}

} // namespace Chapter3_Firedepot_test
