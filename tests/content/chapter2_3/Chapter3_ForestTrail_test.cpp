// The forest trail played through the window: shut until the sketch is traced, with only the puzzled
// remark and the way back; then the pollen gathered from the flowers with the empty jar while the scene
// takes no clicks, and the knoll dug with the spade for the spider figure, taken once however often it is
// pressed; every step rebuilt from the player's file; the steps whose object is missing still ending; the
// swaying branch; and the ways in from the chapter's hall and from the street before the station.
#include "content/chapter2_3/Chapter3_ForestTrail.h"
#include "gameui/InventoryPanel.h"
#include "gameui/PickUpObject.h"
#include "hints/HintSystem.h"
#include "platform/MireString.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Chapter3_ForestTrail_test {

using Trail = Mire::Chapter3_ForestTrail;

const char kScene[] = "CH3-ForestTrail";
const char kStreet[] = "CH1-StreetBeforeStation";
const char kFlowers[] = "CH3-ForestTrail-FlowersCU";
const char kKnoll[] = "CH3-ForestTrail-KnollCU";
const char kKnollPatch[] = "CH3-ForestTrail_knoll-patch_f";
const char kSpiderPatch[] = "CH3-ForestTrail_figure-1-spider-patch_f";
const char kBranch[] = "CH3-ForestTrail_tree-programmer-animation_f";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {
    "CATCHER_ALL", "CATCHER_FlowersCU", "CATCHER_KnollCU", "CATCHER_MOUNTAINS", "CATCHER_CAVES",
    kKnollPatch,   kSpiderPatch,        kBranch,           "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kFlowers, {"CATCHER_FLOWER_CLICK", "FLOWER_MOV"}},
    {kKnoll, {"CATCHER_USE_SPADE", "CATCHER_TAKE_SPIDER", "vao_spade"}},
};
const std::vector<std::string> kWrongItemRemarks = {"bb_you_must_try_something_else", "bb_this_wont_help",
                                                    "bb_its_not_what_i_need"};

class Chapter3_ForestTrail : public PlaceFixture<Trail> {
protected:
    Chapter3_ForestTrail() : PlaceFixture(kScene) {}

    int Var(const char *name) const { return LocationKit::SceneVarInt(kit, kScene, name); }
    void SketchTraced() { kit.SetGameVarInt("IS_SCRETCH_PLACED", 1); }
    // Every task but the trail's three done: the hint button has only these left.
    void OnlyTheTrailLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if (task < 285 || task > 287) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    void ExpectWrongItemAt(const char *item, const char *catcher) {
        const std::string remark = RemarkFor(item, catcher);
        EXPECT_NE(std::find(kWrongItemRemarks.begin(), kWrongItemRemarks.end(), remark),
                  kWrongItemRemarks.end())
            << catcher << ": " << remark;
        EXPECT_TRUE(kit.HasItem(item)) << item;
    }
    // The knoll's close-up opened and the spade used on it, its animation played to its end.
    void DigTheKnoll() {
        Give("CH3-SPADE");
        ASSERT_TRUE(Open("CATCHER_KnollCU", kKnoll));
        ASSERT_TRUE(kit.UseItemOn("CH3-SPADE", "CATCHER_USE_SPADE")) << kit.refusal;
        kit.Step();
        EXPECT_EQ(Input(), 1);
        ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "vao_spade"));
        ASSERT_TRUE(ContentKit::WaitForInput(kit));
    }
};

TEST_F(Chapter3_ForestTrail, FoldersHoldEveryIdTheScriptNames) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
}

// Before the sketch is traced the trail leads nowhere: the close-ups and the ways on are shut, a click
// anywhere gives the puzzled remark, and only the way back works. Once it is traced the trail opens.
// The branch in front sways about a corner off its recorded place (1080, 90).
TEST_F(Chapter3_ForestTrail, ShutUntilTheSketchIsTraced) {
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/forest.ogg");
    const Mire::BaseGameObj *branch = kit.Object(kBranch);
    ASSERT_NE(branch, nullptr);
    EXPECT_NE(dynamic_cast<const Mire::FgBranch *>(branch), nullptr);
    EXPECT_FLOAT_EQ(branch->mX, 1105);
    EXPECT_FLOAT_EQ(branch->mY, 65);

    for (const char *off : {"CATCHER_FlowersCU", "CATCHER_KnollCU", "CATCHER_MOUNTAINS", "CATCHER_CAVES"})
        EXPECT_FALSE(InPlay(off)) << off;
    EXPECT_TRUE(InPlay("CATCHER_ALL"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_ALL"), "BB_FOREST_TRAIL_UNKNOWN");
    EXPECT_NE(Scene()->GetBackCatcher(), nullptr);

    SketchTraced();
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_ALL"));
    for (const char *on : {"CATCHER_FlowersCU", "CATCHER_KnollCU", "CATCHER_MOUNTAINS", "CATCHER_CAVES"})
        EXPECT_TRUE(InPlay(on)) << on;
    EXPECT_EQ(Alpha(kKnollPatch), 255);
    EXPECT_EQ(Alpha(kSpiderPatch), 255);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MOUNTAINS", "CH3-Mountains"));
    ExpectNoBox();
}

// The flowers: the empty hand and a wrong item are answered; the jar held to a flower plays the pollen's
// movie with the scene shut; at its end the close-up closes, the jar is used up, the pollen jar arrives and
// the flowers are done, also after a restart.
TEST_F(Chapter3_ForestTrail, TheJarGathersThePollen) {
    SketchTraced();
    OnlyTheTrailLeft();
    Reenter();
    ASSERT_TRUE(Open("CATCHER_FlowersCU", kFlowers));
    EXPECT_EQ(LastRemark(), "CH3_FOREST_TRAIL_FLOWERS_OPEN");
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_FLOWER_CLICK"), "BB_CH3_FOREST_TRAIL_FLOWER_CLICK");
    ExpectWrongItemAt("CH3-SPADE", "CATCHER_FLOWER_CLICK");
    Give("CH3-EMPTY-JAR");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 287));

    ASSERT_TRUE(kit.UseItemOn("CH3-EMPTY-JAR", "CATCHER_FLOWER_CLICK")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/put_flower"), 1);
    EXPECT_EQ(Var("IS_FLOWER_TAKEN"), 0);
    ASSERT_TRUE(kit.EndMovie("FLOWER_MOV"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-POLLEN-BANK"));
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(kit.HasItem("CH3-EMPTY-JAR"));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_EQ(Var("IS_FLOWER_TAKEN"), 1);
    EXPECT_TRUE(kit.HintTaskDone(287));
    EXPECT_FALSE(InPlay("CATCHER_FlowersCU"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_FlowersCU"));
    EXPECT_TRUE(InPlay("CATCHER_KnollCU"));
    EXPECT_TRUE(kit.HasItem("CH3-POLLEN-BANK"));
    EXPECT_FALSE(kit.HasItem("CH3-EMPTY-JAR"));
    EXPECT_TRUE(kit.HintTaskDone(287));
    ExpectNoBox();
}

// The knoll: the empty hand and a wrong item are answered; the spade digs it open with the scene shut
// and is used up at once; rebuilt from the player's file before the spider is taken, the knoll shows dug
// at once and only the spider can be taken. Pressed twice while its close-up closes, the spider is given
// once; afterwards the knoll is done for good.
TEST_F(Chapter3_ForestTrail, TheSpadeDigsUpTheSpiderOnce) {
    SketchTraced();
    OnlyTheTrailLeft();
    Reenter();
    ASSERT_TRUE(Open("CATCHER_KnollCU", kKnoll));
    EXPECT_EQ(LastRemark(), "IS_MUST_USE_SPADE");
    EXPECT_TRUE(InPlay("CATCHER_USE_SPADE"));
    EXPECT_FALSE(InPlay("CATCHER_TAKE_SPIDER"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_USE_SPADE"), "BB_CH3_FOREST_TRAIL_SPADE_USE");
    ExpectWrongItemAt("CH3-EMPTY-JAR", "CATCHER_USE_SPADE");
    Give("CH3-SPADE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 285));

    ASSERT_TRUE(kit.UseItemOn("CH3-SPADE", "CATCHER_USE_SPADE")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/dig_dirt"), 1);
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_EQ(Var("IS_SPADE_USE"), 1);
    EXPECT_TRUE(kit.HintTaskDone(285));
    ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "vao_spade"));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "vao_spade"));
    EXPECT_TRUE(kit.StepUntil([&] { return !kit.HasItem("CH3-SPADE"); }, 300));
    EXPECT_FALSE(InPlay("CATCHER_USE_SPADE"));
    EXPECT_TRUE(InPlay("CATCHER_TAKE_SPIDER"));
    EXPECT_EQ(Alpha(kKnollPatch), 0);
    EXPECT_EQ(Alpha(kSpiderPatch), 255);

    {
        SCOPED_TRACE("rebuilt before the spider is taken");
        Reenter();
        EXPECT_EQ(Alpha(kKnollPatch), 0);
        EXPECT_EQ(Alpha(kSpiderPatch), 255);
        EXPECT_TRUE(InPlay("CATCHER_KnollCU"));
        ASSERT_TRUE(Open("CATCHER_KnollCU", kKnoll));
        EXPECT_EQ(LastRemark(), "IS_MUST_TAKE_SPIDER");
        EXPECT_TRUE(ContentKit::AtLastFrame(kit, "vao_spade"));
        EXPECT_FALSE(InPlay("CATCHER_USE_SPADE"));
        EXPECT_TRUE(InPlay("CATCHER_TAKE_SPIDER"));
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 286));
    }

    int x = 0, y = 0;
    ASSERT_TRUE(kit.SpotOf("CATCHER_TAKE_SPIDER", x, y));
    kit.ClickAt(x, y);
    kit.Step();
    kit.ClickAt(x, y);
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-FIGURE-1-SPIDER"));
    kit.Step(60);
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_EQ(Var("IS_SPIDER_TAKE"), 1);
    EXPECT_TRUE(kit.HintTaskDone(286));
    EXPECT_FALSE(InPlay("CATCHER_KnollCU"));
    EXPECT_EQ(Alpha(kSpiderPatch), 0);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_KnollCU"));
    EXPECT_EQ(Alpha(kKnollPatch), 0);
    EXPECT_EQ(Alpha(kSpiderPatch), 0);
    EXPECT_FALSE(kit.HasItem("CH3-SPADE"));
    auto *panel = dynamic_cast<Mire::InventoryPanel *>(kit.Inventory());
    ASSERT_NE(panel, nullptr);
    const std::vector<std::wstring> &slots = panel->GetSlotOrder();
    EXPECT_EQ(std::count(slots.begin(), slots.end(), L"CH3-FIGURE-1-SPIDER"), 1);
    ExpectNoBox();
}

using Chapter3_ForestTrail_OwnKits = ContentKit::OwnKitsOnly<Chapter3_ForestTrail>;

// A step whose object is missing still ends: without the pollen's movie the pollen jar arrives at once and
// the input comes back; without the spade's animation the knoll is dug and the spider can be taken.
TEST_F(Chapter3_ForestTrail_OwnKits, AStepWhoseObjectIsMissingStillEnds) {
    const struct {
        const char *missing, *catcher, *closeUp, *use, *item;
    } rows[] = {{"FLOWER_MOV", "CATCHER_FlowersCU", kFlowers, "CATCHER_FLOWER_CLICK", "CH3-EMPTY-JAR"},
                {"vao_spade", "CATCHER_KnollCU", kKnoll, "CATCHER_USE_SPADE", "CH3-SPADE"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.missing);
        const std::string dir =
            MireTest::MakeTempDir((std::string("forest_trail_no_") + row.missing).c_str());
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, row.missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        other.SetGameVarInt("IS_SCRETCH_PLACED", 1);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ContentKit::GiveItem(other, row.item);
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, row.catcher, row.closeUp));
        ASSERT_TRUE(other.UseItemOn(row.item, row.use)) << other.refusal;
        other.Step(60);
        if (std::string(row.missing) == "FLOWER_MOV") {
            EXPECT_TRUE(LocationKit::WaitForItem(other, "CH3-POLLEN-BANK"));
        }
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_FALSE(other.HasItem(row.item));
        EXPECT_FALSE(other.BoxesNaming({row.missing}).empty());
        if (std::string(row.missing) == "FLOWER_MOV") {
            EXPECT_EQ(LocationKit::OpenCloseUpId(other), "");
        } else {
            EXPECT_TRUE(LocationKit::InPlay(other, "CATCHER_TAKE_SPIDER"));
            EXPECT_FALSE(LocationKit::InPlay(other, "CATCHER_USE_SPADE"));
        }
        EXPECT_FALSE(other.unansweredLookups.empty());
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// In through the third chapter's hall door before the sketch: the trail is shut, no error box.
TEST_F(Chapter3_ForestTrail, EnteredThroughTheHallsDoor) {
    ASSERT_TRUE(kit.EnterScene("PH_Chapter3"));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_Chapter3_to_CH3_ForestTrail", kScene));
    EXPECT_TRUE(InPlay("CATCHER_ALL"));
    EXPECT_FALSE(InPlay("CATCHER_KnollCU"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_ALL"), "BB_FOREST_TRAIL_UNKNOWN");
    ExpectNoBox();
}

// Walking in from the street before the station once the sketch is traced and the train has gone: the
// hint there points at the way to the trail, inside at the trail's tasks; the pollen gathered is kept in
// the player's file; the way back leads to the street.
TEST_F(Chapter3_ForestTrail, WalkingInFromTheStreet) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    OnlyTheTrailLeft();
    SketchTraced();
    kit.SetGameVarInt("IS_THE_THIRD_CHAPTER_STARTED", 1);
    kit.SetGameVarInt("CH3_Cab_MonologPart", 2);
    kit.SetGameVarInt(std::string(kStreet) + "_trainState", 2);
    ASSERT_TRUE(kit.EnterScene(kStreet));
    kit.Step(50);
    // Tracing the sketch also opens the hint's way between the street and the trail.
    kit.Hints()->OpenPathBothWays(L"CH3-ForestTrail", L"CH1-StreetBeforeStation");
    Give("CH3-EMPTY-JAR");
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "TELEPORT_TO_FOREST", kScene));
    kit.Step(50);
    EXPECT_FALSE(InPlay("CATCHER_ALL"));
    EXPECT_TRUE(InPlay("CATCHER_FlowersCU"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 287));
    ASSERT_TRUE(Open("CATCHER_FlowersCU", kFlowers));
    ASSERT_TRUE(kit.UseItemOn("CH3-EMPTY-JAR", "CATCHER_FLOWER_CLICK")) << kit.refusal;
    kit.Step();
    ASSERT_TRUE(kit.EndMovie("FLOWER_MOV"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-POLLEN-BANK"));
    ExpectNoBox();

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(Var("IS_FLOWER_TAKEN"), 1);
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_287"), 1);
    Enter();
    EXPECT_TRUE(kit.HasItem("CH3-POLLEN-BANK"));
    EXPECT_FALSE(kit.HasItem("CH3-EMPTY-JAR"));
    EXPECT_FALSE(InPlay("CATCHER_FlowersCU"));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kStreet));
}

} // namespace Chapter3_ForestTrail_test
