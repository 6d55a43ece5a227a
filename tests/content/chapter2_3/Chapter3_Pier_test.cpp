// The pier played through the window: the third chapter begins (the map closes the earlier chapters, the
// hint forgets the train station); the net cut with the scissors and the bobber taken; the bucket filled,
// which also opens the second pass of the search; the sketch laid on the map; both passes of the search,
// each counted once; all as the player's file keeps it.
#include "content/chapter2_3/Chapter3_Pier.h"
#include "gameui/MapWindow.h"
#include "hints/HintSystem.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace Chapter3_Pier_test {

using Pier = Mire::Chapter3_Pier;

const char kScene[] = "CH3-Pier";
const char kSearch[] = "CH3-Pier-HOdouble";
const char kTackle[] = "CH3-Pier-FishingTackleCU";
const char kMap[] = "CH3-Pier-MapCU";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_PIERHO", "CATCHER_FishingTackleCU", "CH3-Pier_sketch_f",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kTackle,
     {"CATHCER_SETKACLO_SETKA", "CATHCER_SETKACLO_WATER", "Paplavok01_VAO", "VedroVoda01_VAO",
      "VodaZatekaetVedro01_VAO", "VodaPleshitsya01_VAO", "CH3-Pier-FishingTackleCU_strange-patch_f",
      "inv_CH3-BOBBER_o"}},
    {kMap,
     {"CATHCER_MAPCLO_CLICK", "CH3-Pier-MapCU_map-without-sketch_f", "CH3-Pier-MapCU_designation-patch_f"}},
};
const std::vector<std::string> kWrongItemRemarks = {"bb_you_must_try_something_else", "bb_this_wont_help",
                                                    "bb_its_not_what_i_need"};

class Chapter3_Pier : public PlaceFixture<Pier> {
protected:
    Chapter3_Pier() : PlaceFixture(kScene) {}

    int Pass() const { return kit.GameVarInt("Chapter3_PierHO_Iteration", 1); }
    bool Visible(const std::string &id) const { return Alpha(id) > 0; }
    // The wrong item draws one of the random remarks and stays in hand until the panel takes it back.
    void ExpectWrongItemAt(const char *item, const char *catcher) {
        const std::string remark = RemarkFor(item, catcher);
        EXPECT_NE(std::find(kWrongItemRemarks.begin(), kWrongItemRemarks.end(), remark),
                  kWrongItemRemarks.end())
            << catcher << ": " << remark;
    }
    // A pass of the search played to its end as the search reports it, and the pier entered from it.
    void PassCompletedInTheSearch() {
        ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_PIERHO", kSearch));
        kit.SetGameVarInt(std::string(kSearch) + "_complete_no_object_name", 1);
        ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));
    }
    // The tackle close-up opened and the net cut with the scissors, which come back.
    void CutTheNet() {
        ASSERT_TRUE(Open("CATCHER_FishingTackleCU", kTackle));
        Give("CH3-SCISSORS");
        ASSERT_TRUE(kit.UseItemOn("CH3-SCISSORS", "CATHCER_SETKACLO_SETKA"));
        kit.Step();
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.SfxPlays("CH3-Pier/pliers_net"), 1);
        ASSERT_TRUE(ContentKit::WaitForInput(kit));
        kit.Step(60);
    }
    void FillTheBucket() {
        Give("CH3-EMPTY-BUCKET");
        ASSERT_TRUE(kit.UseItemOn("CH3-EMPTY-BUCKET", "CATHCER_SETKACLO_WATER"));
        kit.Step();
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.SfxPlays("CH3-Pier/bucket_water"), 1);
        ASSERT_TRUE(ContentKit::WaitForInput(kit));
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-WACKET-BUCKET"));
    }
};

TEST_F(Chapter3_Pier, FoldersHoldEveryIdTheScriptNames) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/riverbank.ogg");
    EXPECT_EQ(Scene()->GetBackCatcher(), nullptr);
    ExpectNoBox();
}

// The first visit begins the chapter: the map closes the places of chapters 1 and 2 (once: a place opened
// later stays open), the arrival remark comes once, and the hint forgets the way into the station.
TEST_F(Chapter3_Pier, TheFirstVisitBeginsTheThirdChapter) {
    EXPECT_EQ(kit.GameVarInt("IS_THE_THIRD_CHAPTER_STARTED"), 1);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"BB_C3_PIER_FIRST_THOUGHT"});
    EXPECT_TRUE(Flag("FIRST_THOUGHT_play"));

    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    for (const wchar_t *place : {L"CH1-Ferry", L"CH2-Pharmacy", L"CH3-Seafront"})
        Mire::Map::OpenLocation(place);
    kit.Hints()->OpenPathBothWays(L"CH1-Platform", L"CH1-InsideTrainStation");
    Enter();
    EXPECT_FALSE(Mire::Map::GetLocationState(L"CH1-Ferry"));
    EXPECT_FALSE(Mire::Map::GetLocationState(L"CH2-Pharmacy"));
    EXPECT_TRUE(Mire::Map::GetLocationState(L"CH3-Seafront"));
    EXPECT_FALSE(kit.HintPathOpen("CH1-Platform", "CH1-InsideTrainStation"));
    EXPECT_TRUE(kit.HintPathOpen("CH1-InsideTrainStation", "CH1-Platform"));

    // A later visit closes nothing and says nothing.
    Mire::Map::OpenLocation(L"CH1-Ferry");
    const size_t remarks = kit.remarks.size();
    Reenter();
    EXPECT_TRUE(Mire::Map::GetLocationState(L"CH1-Ferry"));
    EXPECT_EQ(kit.GameVarInt("IS_THE_THIRD_CHAPTER_STARTED"), 1);
    EXPECT_EQ(kit.remarks.size(), remarks);
    ExpectNoBox();
}

// The net: its close-up shows it whole with the bobber hidden; the empty hand and a wrong item are
// answered; the scissors cut it while the scene takes no clicks and come back; the bobber is taken.
TEST_F(Chapter3_Pier, TheNetIsCutAndTheBobberTaken) {
    ASSERT_TRUE(Open("CATCHER_FishingTackleCU", kTackle));
    EXPECT_EQ(LastRemark(), "BB_C3_PIER_SETKA_OPEN");
    EXPECT_GE(kit.SfxPlays("CH3-Pier/closeup_water"), 1);
    EXPECT_TRUE(ContentKit::Heard(kit, "CH3-Pier/closeup_water"));
    EXPECT_EQ(Alpha("inv_CH3-BOBBER_o"), 0);
    EXPECT_TRUE(Visible("Paplavok01_VAO"));
    EXPECT_TRUE(Visible("CH3-Pier-FishingTackleCU_strange-patch_f"));
    for (const char *anim :
         {"VodaPleshitsya01_VAO", "VodaZatekaetVedro01_VAO", "VedroVoda01_VAO", "Paplavok01_VAO"})
        EXPECT_FALSE(LocationKit::TakesMouse(kit, anim)) << anim;
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_SETKACLO_SETKA"), "BB_C3_PIER_SETKA_SETKACLICK");
    ExpectWrongItemAt("CH3-SKETCH", "CATHCER_SETKACLO_SETKA");
    EXPECT_FALSE(Flag("isScissorsUsed"));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_TRUE(ContentKit::FallsSilent(kit, "CH3-Pier/closeup_water")); // fades out with the close-up

    CutTheNet();
    EXPECT_TRUE(Flag("isScissorsUsed"));
    EXPECT_TRUE(kit.HintTaskDone(269));
    EXPECT_TRUE(kit.HasItem("CH3-SCISSORS"));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_FALSE(InPlay("CATHCER_SETKACLO_SETKA"));
    EXPECT_EQ(Alpha("Paplavok01_VAO"), 0);
    EXPECT_EQ(Alpha("CH3-Pier-FishingTackleCU_strange-patch_f"), 0);
    EXPECT_EQ(Alpha("inv_CH3-BOBBER_o"), 255);

    ASSERT_TRUE(kit.Click("inv_CH3-BOBBER_o"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-BOBBER"));
    EXPECT_TRUE(Flag("isPoplavokTaken"));
    EXPECT_TRUE(kit.HintTaskDone(270));
    EXPECT_EQ(OpenCloseUpId(), kTackle);
    EXPECT_TRUE(InPlay("CATCHER_FishingTackleCU"));

    Reenter();
    ASSERT_TRUE(Open("CATCHER_FishingTackleCU", kTackle));
    EXPECT_FALSE(InPlay("CATHCER_SETKACLO_SETKA"));
    EXPECT_EQ(Alpha("inv_CH3-BOBBER_o"), 0);
    EXPECT_EQ(Alpha("Paplavok01_VAO"), 0);
    EXPECT_TRUE(kit.HasItem("CH3-BOBBER"));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_EQ(kit.SfxPlays("CH3-Pier/closeup_water"), 1);
    ExpectNoBox();
}

// The bucket filled after the bobber was taken: the bucket of water comes, the tackle is done with (its
// close-up closes and its catcher leaves play), the sketch shows on the map and the second pass opens.
TEST_F(Chapter3_Pier, TheBucketIsFilledAndOpensTheSecondPass) {
    SetFlag("isScissorsUsed");
    SetFlag("isPoplavokTaken");
    kit.SetGameVarInt("Chapter3_PierHO_Iteration", 2);
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_PIERHO"));
    EXPECT_EQ(Alpha("CH3-Pier_sketch_f"), 0);
    ASSERT_TRUE(Open("CATCHER_FishingTackleCU", kTackle));
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_SETKACLO_WATER"), "BB_C3_PIER_SETKA_WATERCLICK");
    ExpectWrongItemAt("CH3-SKETCH", "CATHCER_SETKACLO_WATER");
    FillTheBucket();
    EXPECT_FALSE(kit.HasItem("CH3-EMPTY-BUCKET"));
    EXPECT_TRUE(Flag("isBucketUsed"));
    EXPECT_TRUE(Flag("isScetchPlaced"));
    EXPECT_TRUE(kit.HintTaskDone(271));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_FishingTackleCU"));
    EXPECT_TRUE(InPlay("CATCHER_PIERHO"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_FishingTackleCU"));
    EXPECT_TRUE(InPlay("CATCHER_PIERHO"));
    EXPECT_EQ(Alpha("CH3-Pier_sketch_f"), 255);
    EXPECT_TRUE(kit.HasItem("CH3-WACKET-BUCKET"));
    // The map then shows the sketch, whatever is held.
    ASSERT_TRUE(Open("CATCHER_MapCU", kMap));
    EXPECT_EQ(Alpha("CH3-Pier-MapCU_map-without-sketch_f"), 0);
    EXPECT_EQ(Alpha("CH3-Pier-MapCU_designation-patch_f"), 0);
    EXPECT_EQ(RemarkFor("CH3-WACKET-BUCKET", "CATHCER_MAPCLO_CLICK"), "BB_C3_PIER_MAPCLO_CLICK_AFTER");
    ExpectNoBox();
}

// Water drawn after both passes are over leaves the finished search closed.
TEST_F(Chapter3_Pier, WaterDrawnAfterBothPassesLeavesTheSearchClosed) {
    SetFlag("isScetchPlaced");
    kit.SetGameVarInt("Chapter3_PierHO_Iteration", 3);
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_PIERHO"));
    ASSERT_TRUE(Open("CATCHER_FishingTackleCU", kTackle));
    FillTheBucket();
    EXPECT_TRUE(Flag("isBucketUsed"));
    EXPECT_EQ(OpenCloseUpId(), kTackle);
    EXPECT_FALSE(InPlay("CATCHER_PIERHO"));
    ExpectNoBox();
}

// The sketch laid on the map: the map's patches fade, the journal note comes, clicks wait a second, and
// from then on the map only says it fits.
TEST_F(Chapter3_Pier, TheSketchIsLaidOnTheMap) {
    ASSERT_TRUE(Open("CATCHER_MapCU", kMap));
    EXPECT_EQ(LastRemark(), "BB_C3_PIER_MAPCLO_OPEN");
    EXPECT_EQ(Alpha("CH3-Pier-MapCU_map-without-sketch_f"), 255);
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_MAPCLO_CLICK"), "BB_C3_PIER_MAPCLO_CLICK");
    ExpectWrongItemAt("CH3-SCISSORS", "CATHCER_MAPCLO_CLICK");
    EXPECT_FALSE(Flag("isScetchPlaced"));

    Give("CH3-SKETCH");
    ASSERT_TRUE(kit.UseItemOn("CH3-SKETCH", "CATHCER_MAPCLO_CLICK"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(Flag("isScetchPlaced"));
    EXPECT_TRUE(kit.HintTaskDone(272));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{38});
    kit.Step(90);
    EXPECT_EQ(Input(), 1);
    EXPECT_FALSE(kit.HasItem("CH3-SKETCH"));
    kit.Step(20);
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(Alpha("CH3-Pier-MapCU_map-without-sketch_f"), 0);
    EXPECT_EQ(Alpha("CH3-Pier-MapCU_designation-patch_f"), 0);
    EXPECT_EQ(Alpha("CH3-Pier_sketch_f"), 255);
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_MAPCLO_CLICK"), "BB_C3_PIER_MAPCLO_CLICK_AFTER");

    Reenter();
    EXPECT_EQ(Alpha("CH3-Pier_sketch_f"), 255);
    ExpectNoBox();
}

// Both passes of the search: each completed pass raises the counter once and completes its task; the way
// in waits for the sketch before the second pass and stays closed after it; the hint follows.
TEST_F(Chapter3_Pier, BothPassesOfTheSearchAreCountedOnce) {
    EXPECT_TRUE(InPlay("CATCHER_PIERHO"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 267));
    PassCompletedInTheSearch();
    EXPECT_EQ(Pass(), 2);
    EXPECT_EQ(kit.GameVarInt(std::string(kSearch) + "_state_no_object_name"), 2);
    EXPECT_EQ(kit.GameVarInt(std::string(kSearch) + "_complete_no_object_name"), 0);
    EXPECT_TRUE(kit.HintTaskDone(267));
    EXPECT_FALSE(InPlay("CATCHER_PIERHO"));
    // Nothing left to do here without the items: the hint points the way out.
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    Reenter();
    EXPECT_EQ(Pass(), 2);
    EXPECT_FALSE(InPlay("CATCHER_PIERHO"));

    ASSERT_TRUE(Open("CATCHER_MapCU", kMap));
    Give("CH3-SKETCH");
    ASSERT_TRUE(kit.UseItemOn("CH3-SKETCH", "CATHCER_MAPCLO_CLICK"));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_TRUE(InPlay("CATCHER_PIERHO"));

    PassCompletedInTheSearch();
    EXPECT_EQ(Pass(), 3);
    EXPECT_TRUE(kit.HintTaskDone(268));
    EXPECT_FALSE(InPlay("CATCHER_PIERHO"));
    Reenter();
    EXPECT_EQ(Pass(), 3);
    EXPECT_FALSE(InPlay("CATCHER_PIERHO"));
    ExpectNoBox();
}

// In through the third chapter's hall door, no error box.
TEST_F(Chapter3_Pier, EnteredThroughTheHallsDoor) {
    ASSERT_TRUE(kit.EnterScene("PH_Chapter3"));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_Chapter3_to_CH3_Pier", kScene));
    EXPECT_TRUE(InPlay("CATCHER_PIERHO"));
    EXPECT_TRUE(InPlay("CATCHER_FishingTackleCU"));
    EXPECT_EQ(kit.GameVarInt("IS_THE_THIRD_CHAPTER_STARTED"), 1);
    ExpectNoBox();
}

} // namespace Chapter3_Pier_test
