// The museum street played through the window: the stamped ticket and the lever opening the side door
// on the way up to the roof, which stays reachable after the ant is taken; the notice's paper uncovering
// the ant; the tape catching the flies; the seeds feeding the pigeon for the feather and the spider; the
// input held and given back after each; wrong items; every step rebuilt from the player's file; plays
// whose object is missing; and the ways into the museum hall and onto the roof.
#include "content/chapter1/Chapter1_MuseumStreet.h"
#include "framework/MireProfile.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "objects/ImagePlayer.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace Chapter1_MuseumStreet_test {

using Street = Mire::Chapter1_MuseumStreet;

const char kScene[] = "ch1-museum-street";
const char kDoor[] = "ch1-museum-street-CUdoor";
const char kNotice[] = "ch1-museum-street-CUinsideCUdoor";
const char kPool[] = "ch1-museum-street-CUpool";
const char kBench[] = "ch1-museum-street-benchCU";
const char kRoof[] = "Chapter1-museum-roof";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_MUSEUM",
                                            "CATCHER_DOOR_CU",
                                            "CATCHER_POOL_CU",
                                            "CATCHER_BENCH_CU",
                                            "CATCHER_SPIDER_MSG",
                                            "ch1-museum-street_spider_f",
                                            "ch1-museum-street_tarelka_f",
                                            "ch1-museum-street_pero_f",
                                            "ch1-museum-street_stairpatch_f",
                                            "ANIM_flyes_scene",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kDoor,
     {"ch1-museum-street-CUdoor_plate_f", "ch1-museum-street-CUdoor_lever-patch_f", "ch1-museum-street-CUdoor_door_f",
      "Door_VAO", "ch1-museum-street-CUdoor_ticket_f", "ch1-museum-street-CUdoor_patch_f",
      "ch1-museum-street-CUdoor_patch-ant_f", "List_VAO", "CATCHER_LEVER", "CATCHER_TICKET_HOLE", "CATCHER_DOORINFO",
      "CATCHER_MUSEUM_ROOF", "CATCHER_INSIDE_DOOR_CU", "inv_ANT_o"}},
    {kNotice,
     {"TEXT_1", "TEXT_2", "TEXT_3", "TEXT_4", "TEXT_5", "CATHCER_CLICK_PAPER",
      "ch1-museum-street-CUinsideCUdoor_patch-for-paper_f", "List2_VAO"}},
    {kPool,
     {"CATCHER_FLIES", "ch1-museum-street-CUpool_scotch_f", "ANIM_fly3_fly", "ANIM_fly4_fly", "ANIM_fly5_fly",
      "ANIM_fly3_flytape", "ANIM_fly4_flytape", "ANIM_fly5_flytape"}},
    {kBench,
     {"CATCHER_PIGEON", "CATCHER_PIGEON_INFO", "PIGEON_MOVIE", "ch1-museum-street-benchCU_shqdow_pig_f",
      "ch1-museum-street-benchCU_semki_f", "inv_FEATHER_o", "inv_SPIDER_o"}},
};

class Chapter1_MuseumStreet : public PlaceFixture<Street> {
protected:
    Chapter1_MuseumStreet() : PlaceFixture(kScene) {}

    // Steps until the input is back on the scene; false when it is not within the steps.
    bool WaitForInput(int steps = 400) {
        return kit.StepUntil([&] { return Input() == 0; }, steps);
    }
    // Every task of the street done but those named, so that the hint points at one of them.
    void LeaveOnlyTasks(const std::set<int> &open) {
        for (int task = 44; task <= 50; ++task)
            if (!open.count(task)) kit.Hints()->CompleteTask(task);
    }
    void ExpectAt(const char *id, float x, float y) {
        Mire::BaseGameObj *obj = kit.Object(id);
        ASSERT_NE(obj, nullptr) << id;
        EXPECT_FLOAT_EQ(obj->mX, x) << id;
        EXPECT_FLOAT_EQ(obj->mY, y) << id;
    }
};

TEST_F(Chapter1_MuseumStreet, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kSceneIds), std::vector<std::string>());
    for (const auto &[closeUp, ids] : kCloseUpIds)
        EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, closeUp, ids), std::vector<std::string>()) << closeUp;
}

// The street as a new player finds it: its music, the small pigeon, the museum's door that swings open
// under the pointer and leads into the hall.
TEST_F(Chapter1_MuseumStreet, TheFirstVisitAndTheMuseumDoor) {
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/CH1-Museum-street_amb.ogg");
    ASSERT_NE(Scene()->GetScenePigeon(), nullptr);
    EXPECT_EQ(Scene()->GetScenePigeon()->mAlpha, 255);
    ASSERT_NE(Scene()->GetBenchPigeon(), nullptr);
    EXPECT_EQ(Scene()->GetBenchPigeon()->mAlpha, 0);
    EXPECT_EQ(Alpha("ch1-museum-street_stairpatch_f"), 0);
    EXPECT_EQ(Alpha("ch1-museum-street_tarelka_f"), 0);
    for (const char *catcher : {"CATCHER_DOOR_CU", "CATCHER_POOL_CU", "CATCHER_BENCH_CU", "CATCHER_SPIDER_MSG"})
        EXPECT_TRUE(InPlay(catcher)) << catcher;
    ASSERT_NE(Scene()->GetMuseumDoor(), nullptr);
    ASSERT_TRUE(kit.Click("CATCHER_SPIDER_MSG"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_MUSEUM_STREET_SPIDER_MSG");
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MUSEUM", "CH1-Museum"));
    ExpectNoBox();
}

// The stamped ticket goes into the slot and the input is held for 3 s; the lever then slides the plate
// aside and opens the door, the input held until 0.2 s after its animation; the way up to the roof is in
// play, and a later visit finds the close-up laid out open.
TEST_F(Chapter1_MuseumStreet, TheTicketAndTheLeverOpenTheWayToTheRoof) {
    LeaveOnlyTasks({49, 50});
    Give("TICKETFULL");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 49));
    ASSERT_TRUE(Open("CATCHER_DOOR_CU", kDoor));
    EXPECT_EQ(LastRemark(), "BB_C1_MUSEUM_STREET_DOOR_CU_OPEN");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 49));
    EXPECT_FALSE(InPlay("CATCHER_LEVER"));
    EXPECT_FALSE(InPlay("CATCHER_MUSEUM_ROOF"));
    EXPECT_TRUE(InPlay("CATCHER_DOORINFO"));
    EXPECT_EQ(Alpha("ch1-museum-street-CUdoor_ticket_f"), 0);
    ExpectAt("ch1-museum-street-CUdoor_plate_f", 718, 393);

    ASSERT_TRUE(kit.UseItemOn("TICKETFULL", "CATCHER_TICKET_HOLE"));
    kit.Step();
    EXPECT_TRUE(Flag("IS_TICKET_PUT"));
    EXPECT_EQ(kit.SfxPlays("Chapter1_MuseumStreet/ticket_insert"), 1);
    EXPECT_TRUE(kit.HintTaskDone(49));
    EXPECT_EQ(Input(), 1);
    kit.Step(290);
    EXPECT_EQ(Input(), 1);
    EXPECT_FALSE(InPlay("CATCHER_LEVER"));
    kit.Step(15);
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(LastRemark(), "BB_C1_MUSEUM_STREET_DOOR_CU_TICKET_HOLE_AFTER");
    EXPECT_FALSE(kit.HasItem("TICKETFULL"));
    EXPECT_TRUE(InPlay("CATCHER_LEVER"));
    EXPECT_FALSE(InPlay("CATCHER_TICKET_HOLE"));
    EXPECT_EQ(Alpha("ch1-museum-street-CUdoor_ticket_f"), 255);
    ExpectAt("ch1-museum-street-CUdoor_ticket_f", 657, 499);

    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 50));
    ASSERT_TRUE(kit.Click("CATCHER_LEVER"));
    kit.Step();
    EXPECT_TRUE(Flag("IS_CASH_OPENED"));
    EXPECT_EQ(kit.SfxPlays("Chapter1_MuseumStreet/lever_push"), 1);
    EXPECT_TRUE(kit.HintTaskDone(50));
    EXPECT_EQ(Input(), 1);
    EXPECT_FALSE(InPlay("CATCHER_LEVER"));
    EXPECT_TRUE(InPlay("CATCHER_MUSEUM_ROOF"));
    EXPECT_EQ(Alpha("ch1-museum-street-CUdoor_door_f"), 0);
    ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "Door_VAO"));
    kit.Step(18);
    EXPECT_EQ(Input(), 1);
    kit.Step(4);
    EXPECT_EQ(Input(), 0);
    EXPECT_FALSE(InPlay("CATCHER_DOORINFO"));
    EXPECT_TRUE(kit.HintPathOpen(kScene, kRoof));
    ExpectAt("ch1-museum-street-CUdoor_plate_f", 702, 439);
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_EQ(Alpha("ch1-museum-street_stairpatch_f"), 255);

    Reenter();
    EXPECT_EQ(Alpha("ch1-museum-street_stairpatch_f"), 255);
    ASSERT_TRUE(Open("CATCHER_DOOR_CU", kDoor));
    ExpectAt("ch1-museum-street-CUdoor_plate_f", 702, 439);
    ExpectAt("ch1-museum-street-CUdoor_ticket_f", 657, 499);
    EXPECT_EQ(Alpha("ch1-museum-street-CUdoor_lever-patch_f"), 0);
    EXPECT_EQ(Alpha("ch1-museum-street-CUdoor_door_f"), 0);
    auto *door = dynamic_cast<Mire::VertexAnimObj *>(kit.Object("Door_VAO"));
    ASSERT_NE(door, nullptr);
    ASSERT_NE(door->GetAnimation(), nullptr);
    EXPECT_EQ(int(door->mFrame), door->GetAnimation()->frameCount - 1);
    EXPECT_FALSE(InPlay("CATCHER_LEVER"));
    EXPECT_FALSE(InPlay("CATCHER_TICKET_HOLE"));
    EXPECT_FALSE(InPlay("CATCHER_DOORINFO"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MUSEUM_ROOF", kRoof));
    ExpectNoBox();
}

// The paper clicked in the notice's close-up uncovers the ant in the door's close-up beneath it; the ant
// taken closes the door's close-up. With the door open too, that close-up's catcher stays in play, for
// the way up to the roof lies in it, also after a restart.
TEST_F(Chapter1_MuseumStreet, ThePaperUncoversTheAntAndTheWayUpStaysReachable) {
    SetFlag("IS_TICKET_PUT");
    SetFlag("IS_CASH_OPENED");
    Reenter();
    ASSERT_TRUE(Open("CATCHER_DOOR_CU", kDoor));
    EXPECT_FALSE(kit.Click("inv_ANT_o"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 44));
    ASSERT_TRUE(Open("CATCHER_INSIDE_DOOR_CU", kNotice));
    EXPECT_EQ(LastRemark(), "BB_C1_MUSEUM_STREET_INSIDE_DOOR_CU_OPEN");
    for (const char *line : {"TEXT_1", "TEXT_2", "TEXT_3", "TEXT_4", "TEXT_5"}) {
        auto *text = dynamic_cast<Mire::TextML *>(kit.Object(line));
        ASSERT_NE(text, nullptr) << line;
        EXPECT_EQ(text->mAlignment, 2) << line;
    }
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 44));
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_PAPER"));
    kit.Step(40);
    EXPECT_TRUE(Flag("IS_PAPER_CLICKED"));
    EXPECT_FALSE(InPlay("CATHCER_CLICK_PAPER"));
    EXPECT_EQ(Alpha("ch1-museum-street-CUinsideCUdoor_patch-for-paper_f"), 0);
    EXPECT_EQ(Alpha("List2_VAO"), 0);
    // Already hidden beneath, before the notice closes.
    EXPECT_EQ(Alpha("ch1-museum-street-CUdoor_patch-ant_f"), 0);
    EXPECT_EQ(Alpha("List_VAO"), 0);
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_EQ(OpenCloseUpId(), kDoor);

    ASSERT_TRUE(kit.Click("inv_ANT_o"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "ANT"));
    EXPECT_TRUE(Flag("IS_ANT_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(44));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
    EXPECT_TRUE(InPlay("CATCHER_DOOR_CU"));
    EXPECT_TRUE(kit.HintPathOpen(kScene, kRoof));

    Reenter();
    EXPECT_TRUE(InPlay("CATCHER_DOOR_CU"));
    ASSERT_TRUE(Open("CATCHER_DOOR_CU", kDoor));
    EXPECT_FALSE(InPlay("CATCHER_INSIDE_DOOR_CU"));
    EXPECT_EQ(Alpha("ch1-museum-street-CUdoor_patch_f"), 0);
    EXPECT_FALSE(LocationKit::TakesMouse(kit, "inv_ANT_o"));
    EXPECT_TRUE(kit.HasItem("ANT"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MUSEUM_ROOF", kRoof));
    ExpectNoBox();
}

// The tape laid over the puddle holds the input while the flies land on it; the first fly's run ends the
// catch: the tape with flies, the close-up closed, the street's flies gone.
TEST_F(Chapter1_MuseumStreet, TheTapeCatchesTheFlies) {
    LeaveOnlyTasks({45});
    Give("TAPE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 45));
    ASSERT_TRUE(Open("CATCHER_POOL_CU", kPool));
    EXPECT_EQ(LastRemark(), "BB_C1_MUSEUM_STREET_POOL_CU_OPEN");
    EXPECT_EQ(Alpha("ch1-museum-street-CUpool_scotch_f"), 0);
    EXPECT_EQ(kit.SfxPlays("Chapter1_MuseumStreet/closeup_flies"), 1);
    EXPECT_TRUE(ContentKit::Heard(kit, "Chapter1_MuseumStreet/closeup_flies"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 45));
    ASSERT_TRUE(kit.UseItemOn("TAPE", "CATCHER_FLIES"));
    kit.Step(10);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("Chapter1_MuseumStreet/tape_flies"), 1);
    EXPECT_GT(Alpha("ch1-museum-street-CUpool_scotch_f"), 0);
    for (const char *fly : {"ANIM_fly3_fly", "ANIM_fly4_fly", "ANIM_fly5_fly"})
        EXPECT_EQ(Alpha(fly), 0) << fly;
    for (const char *run : {"ANIM_fly3_flytape", "ANIM_fly4_flytape", "ANIM_fly5_flytape"})
        EXPECT_TRUE(dynamic_cast<Mire::ImagePlayer *>(kit.Object(run))->IsPlaying()) << run;
    EXPECT_FALSE(Flag("IS_FLIES_TAKEN"));
    // Only the first fly's run ends the catch.
    ASSERT_TRUE(kit.EndImagePlayer("ANIM_fly4_flytape"));
    kit.Step(5);
    EXPECT_EQ(Input(), 1);
    ASSERT_TRUE(kit.EndImagePlayer("ANIM_fly3_flytape"));
    EXPECT_EQ(Input(), 0);
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "TAPEFLIES"));
    EXPECT_FALSE(kit.HasItem("TAPE"));
    EXPECT_TRUE(Flag("IS_FLIES_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(45));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
    kit.Step(100);
    EXPECT_FALSE(ContentKit::Heard(kit, "Chapter1_MuseumStreet/closeup_flies")); // faded with the close-up
    EXPECT_FALSE(InPlay("CATCHER_POOL_CU"));
    EXPECT_FALSE(dynamic_cast<Mire::ImagePlayer *>(kit.Object("ANIM_flyes_scene"))->IsPlaying());

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_POOL_CU"));
    EXPECT_FALSE(dynamic_cast<Mire::ImagePlayer *>(kit.Object("ANIM_flyes_scene"))->IsPlaying());
    EXPECT_TRUE(kit.HasItem("TAPEFLIES"));
    ExpectNoBox();
}

// The seeds feed the pigeon: the movie holds the input until 0.26 s after its end; the feather shows
// and the spider waits on the seat; the close-up closes at the second of the two, in either order, and
// the street shows the plate (and the feather until it is taken) at the bench.
TEST_F(Chapter1_MuseumStreet, TheSeedsFeedThePigeonForTheFeatherAndTheSpider) {
    for (const bool featherFirst : {false, true}) {
        SCOPED_TRACE(featherFirst);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        LeaveOnlyTasks({46, 47, 48});
        Give("PLATEWITHSEEDS");
        ASSERT_TRUE(Open("CATCHER_BENCH_CU", kBench));
        EXPECT_EQ(LastRemark(), "BB_C1_MUSEUM_STREET_BENCH_CU_OPEN");
        EXPECT_EQ(kit.SfxPlays("Chapter1_MuseumStreet/closeup_dove"), 1);
        EXPECT_TRUE(ContentKit::Heard(kit, "Chapter1_MuseumStreet/closeup_dove"));
        EXPECT_EQ(Scene()->GetBenchPigeon()->mAlpha, 255);
        EXPECT_EQ(Alpha("inv_FEATHER_o"), 0);
        EXPECT_FALSE(kit.Click("inv_FEATHER_o"));
        ASSERT_TRUE(kit.Click("CATCHER_PIGEON_INFO"));
        kit.Step(5);
        EXPECT_EQ(LastRemark(), "BB_C1_MUSEUM_STREET_BENCH_CU_PINGIN");
        // The spider comes first in the task table, and can be taken at once.
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 46));
        ASSERT_TRUE(kit.UseItemOn("PLATEWITHSEEDS", "CATCHER_PIGEON"));
        kit.Step();
        EXPECT_EQ(Input(), 1);
        EXPECT_TRUE(Flag("IS_SEED_PUT"));
        EXPECT_TRUE(kit.HintTaskDone(47));
        EXPECT_EQ(kit.SfxPlays("Chapter1_MuseumStreet/dove_eat"), 1);
        EXPECT_FALSE(InPlay("CATCHER_PIGEON"));
        EXPECT_FALSE(InPlay("CATCHER_PIGEON_INFO"));
        ASSERT_TRUE(kit.EndMovie("PIGEON_MOVIE"));
        kit.Step(24);
        EXPECT_EQ(Input(), 1);
        kit.Step(4);
        EXPECT_EQ(Input(), 0);
        kit.Step(40);
        EXPECT_FALSE(ContentKit::Heard(kit, "Chapter1_MuseumStreet/closeup_dove")); // the pigeon is fed
        EXPECT_EQ(OpenCloseUpId(), kBench);
        EXPECT_EQ(Scene()->GetBenchPigeon()->mAlpha, 0);
        EXPECT_EQ(Alpha("inv_FEATHER_o"), 255);
        EXPECT_EQ(Alpha("ch1-museum-street-benchCU_semki_f"), 255);
        EXPECT_EQ(Alpha("ch1-museum-street-benchCU_shqdow_pig_f"), 0);
        EXPECT_FALSE(kit.HasItem("PLATEWITHSEEDS"));

        const char *first = featherFirst ? "inv_FEATHER_o" : "inv_SPIDER_o";
        const char *second = featherFirst ? "inv_SPIDER_o" : "inv_FEATHER_o";
        const int firstTask = featherFirst ? 48 : 46;
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 46));
        ASSERT_TRUE(kit.Click(first));
        ASSERT_TRUE(LocationKit::WaitForItem(kit, featherFirst ? "FEATHER" : "SPIDER"));
        EXPECT_TRUE(kit.HintTaskDone(firstTask));
        kit.Step(30);
        EXPECT_EQ(OpenCloseUpId(), kBench);
        ASSERT_TRUE(kit.Click(second));
        ASSERT_TRUE(LocationKit::WaitForItem(kit, featherFirst ? "SPIDER" : "FEATHER"));
        ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
        EXPECT_TRUE(kit.HintTaskDone(46));
        EXPECT_TRUE(kit.HintTaskDone(48));
        EXPECT_TRUE(Flag("IS_FEATHER_TAKEN"));
        EXPECT_TRUE(Flag("IS_SPIDER_TAKEN"));
        EXPECT_FALSE(InPlay("CATCHER_BENCH_CU"));
    }
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_BENCH_CU"));
    EXPECT_EQ(Alpha("ch1-museum-street_tarelka_f"), 255);
    EXPECT_EQ(Alpha("ch1-museum-street_pero_f"), 0);
    EXPECT_EQ(Scene()->GetScenePigeon()->mAlpha, 0);
    EXPECT_TRUE(kit.HasItem("FEATHER"));
    EXPECT_TRUE(kit.HasItem("SPIDER"));
    ExpectNoBox();
}

// Items the slot, the flies and the pigeon have no use for: each its remark, and the item stays.
TEST_F(Chapter1_MuseumStreet, WrongItemsDrawTheirRemarks) {
    const std::set<std::string> random = {"bb_you_must_try_something_else", "bb_this_wont_help",
                                          "bb_its_not_what_i_need"};
    const struct {
        const char *closeUpCatcher, *closeUp, *item, *catcher, *remark; // remark null: the random answer
    } rows[] = {
        {"CATCHER_DOOR_CU", kDoor, "NOTHING", "CATCHER_TICKET_HOLE", "BB_C1_MUSEUM_STREET_DOOR_CU_TICKET_HOLE_CLICK"},
        {"CATCHER_DOOR_CU", kDoor, "TICKET", "CATCHER_TICKET_HOLE",
         "BB_C1_MUSEUM_STREET_DOOR_CU_TICKET_HOLE_TICKET_USE"},
        {"CATCHER_DOOR_CU", kDoor, "TAPE", "CATCHER_TICKET_HOLE", nullptr},
        {"CATCHER_DOOR_CU", kDoor, "NOTHING", "CATCHER_DOORINFO", "BB_C1_MUSEUM_STREET_DOOR_CU_INFO"},
        {"CATCHER_POOL_CU", kPool, "NOTHING", "CATCHER_FLIES", "BB_C1_MUSEUM_STREET_POOL_CU_FLIES"},
        {"CATCHER_POOL_CU", kPool, "PLATEWITHSEEDS", "CATCHER_FLIES", nullptr},
        {"CATCHER_BENCH_CU", kBench, "NOTHING", "CATCHER_PIGEON", "BB_C1_MUSEUM_STREET_BENCH_CU_PINGIN_PLATE"},
        {"CATCHER_BENCH_CU", kBench, "TAPE", "CATCHER_PIGEON", nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.catcher) + " " + row.item);
        ASSERT_TRUE(Open(row.closeUpCatcher, row.closeUp));
        const std::string remark = RemarkFor(row.item, row.catcher);
        if (row.remark)
            EXPECT_EQ(remark, row.remark);
        else
            EXPECT_TRUE(random.count(remark)) << remark;
        if (std::string(row.item) != "NOTHING") {
            EXPECT_TRUE(kit.HasItem(row.item));
        }
        ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    }
    for (const char *flag : {"IS_TICKET_PUT", "IS_FLIES_TAKEN", "IS_SEED_PUT"})
        EXPECT_FALSE(Flag(flag)) << flag;
    ExpectNoBox();
}

// Each step of the street as a restart finds it in the player's file.
TEST_F(Chapter1_MuseumStreet, EveryStepIsRebuiltFromTheProfile) {
    const struct {
        std::vector<const char *> flags;
        bool spiderDone;
        int stairs, plate, feather, smallPigeon;
        bool pool, bench, roofPath;
    } steps[] = {
        {{}, false, 0, 0, 0, 255, true, true, false},
        {{"IS_TICKET_PUT", "IS_CASH_OPENED"}, false, 255, 0, 0, 255, true, true, false},
        {{"IS_TICKET_PUT", "IS_CASH_OPENED", "IS_PAPER_CLICKED", "IS_ANT_TAKEN"}, false, 255, 0, 0, 255, true, true,
         true},
        {{"IS_FLIES_TAKEN", "IS_SEED_PUT"}, false, 0, 255, 255, 0, false, true, false},
        {{"IS_SEED_PUT", "IS_SPIDER_TAKEN", "IS_FEATHER_TAKEN"}, true, 0, 255, 0, 0, true, false, false},
    };
    int row = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(row++);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        for (const char *flag : step.flags)
            SetFlag(flag);
        kit.SetGameVarInt("IS_SPIDER_DONE", step.spiderDone ? 1 : 0);
        Enter();
        EXPECT_EQ(Alpha("ch1-museum-street_stairpatch_f"), step.stairs);
        EXPECT_EQ(Alpha("ch1-museum-street_tarelka_f"), step.plate);
        EXPECT_EQ(Alpha("ch1-museum-street_pero_f"), step.feather);
        EXPECT_EQ(Scene()->GetScenePigeon()->mAlpha, step.smallPigeon);
        EXPECT_EQ(InPlay("CATCHER_POOL_CU"), step.pool);
        EXPECT_EQ(InPlay("CATCHER_BENCH_CU"), step.bench);
        EXPECT_TRUE(InPlay("CATCHER_DOOR_CU"));
        EXPECT_EQ(kit.HintPathOpen(kScene, kRoof), step.roofPath);
        EXPECT_EQ(InPlay("CATCHER_SPIDER_MSG"), !step.spiderDone);
        EXPECT_EQ(Alpha("ch1-museum-street_spider_f"), step.spiderDone ? 0 : 255);
        // The bench close-up of a fed pigeon: no pigeon, the feather until it is taken.
        if (step.bench) {
            ASSERT_TRUE(Open("CATCHER_BENCH_CU", kBench));
            const bool fed = step.plate == 255;
            EXPECT_EQ(Scene()->GetBenchPigeon()->mAlpha, fed ? 0 : 255);
            EXPECT_EQ(InPlay("CATCHER_PIGEON"), !fed);
            EXPECT_EQ(Alpha("inv_FEATHER_o"), fed ? 255 : 0);
            EXPECT_EQ(LocationKit::TakesMouse(kit, "inv_FEATHER_o"), fed);
            ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
            EXPECT_EQ(Scene()->GetBenchPigeon()->mAlpha, 0);
        }
    }
    ExpectNoBox();
}

// Every play that holds the input ends its step at once when its object is missing from the folder: the
// input comes back and the step's result stands, with the box that names the missing object.
TEST_F(Chapter1_MuseumStreet, APlayWhoseObjectIsMissingStillEndsItsStep) {
    const struct {
        const char *missing;
        std::vector<const char *> flags;
        const char *item, *closeUpCatcher, *closeUp, *catcher;
        const char *gives;  // the item the step gives, or null
        const char *result; // the flag the step sets
    } rows[] = {
        {"Door_VAO", {"IS_TICKET_PUT"}, nullptr, "CATCHER_DOOR_CU", kDoor, "CATCHER_LEVER", nullptr,
         "IS_CASH_OPENED"},
        {"ANIM_fly3_flytape", {}, "TAPE", "CATCHER_POOL_CU", kPool, "CATCHER_FLIES", "TAPEFLIES", "IS_FLIES_TAKEN"},
        {"PIGEON_MOVIE", {}, "PLATEWITHSEEDS", "CATCHER_BENCH_CU", kBench, "CATCHER_PIGEON", nullptr, "IS_SEED_PUT"},
    };
    kit.Stop();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.missing);
        const std::string dir = MireTest::MakeTempDir((std::string("museumstreet_no_") + row.missing).c_str());
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, row.missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        for (const char *flag : row.flags)
            Mire::SetGameVarBool(Mire::WidenString(std::string(kScene) + "_" + flag), true);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, row.closeUpCatcher, row.closeUp));
        if (row.item) {
            MiniGameTestKit::GiveItem(other, row.item);
            ASSERT_TRUE(other.UseItemOn(row.item, row.catcher));
        } else {
            ASSERT_TRUE(other.Click(row.catcher));
        }
        ASSERT_TRUE(other.StepUntil([&] { return LocationKit::InputLayer(other) == 0; }, 100));
        if (row.gives) {
            EXPECT_TRUE(LocationKit::WaitForItem(other, row.gives));
        }
        EXPECT_TRUE(ContentKit::SceneFlag(kScene, row.result));
        EXPECT_EQ(other.BoxesNaming({row.missing}).size(), 1u);
        EXPECT_EQ(other.unansweredLookups,
                  std::vector<std::string>{std::string(kScene) + ": " + row.missing});
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walking in from the square as a player: with the square done and the lever still to pull, the hint
// points at the street's way; inside, at the side door; with the side door done and the roof's next, at
// the way up. What the player's file keeps of the walk.
TEST_F(Chapter1_MuseumStreet, WalkingInFromTheSquareAndOnToTheRoof) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    Mire::SetGameVarBool(L"Ch1-square_IS_FIRST_VISIT", false);
    // The square's wire is mended: its way to the museum is open.
    Mire::SetGameVarBool(L"Ch1-square_isWireTorn", true);
    Mire::SetGameVarBool(L"Ch1-square_isWireFixed", true);
    for (int task = 1; task <= 423; ++task)
        if (task != 50 && task != 44 && task != 88) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    SetFlag("IS_TICKET_PUT");
    ASSERT_TRUE(kit.EnterScene("Ch1-square"));
    kit.StepUntil([&] { return !kit.MonologueShown(); }, 1500);
    kit.Step(60);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MUSEUM_TP", kScene));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 50) || LocationKit::HintPointsAtTask(kit, 44));
    ASSERT_TRUE(Open("CATCHER_DOOR_CU", kDoor));
    ASSERT_TRUE(kit.Click("CATCHER_LEVER"));
    ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "Door_VAO"));
    ASSERT_TRUE(WaitForInput());
    kit.Hints()->CompleteTask(44);
    SetFlag("IS_ANT_TAKEN");
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    // The roof's task wants the empty jar: the hint points at the way up.
    Give("LEJDENJAREMPTY");
    float x = 0, y = 0;
    bool elsewhere = false;
    ASSERT_TRUE(kit.HintTarget(x, y, elsewhere));
    EXPECT_TRUE(elsewhere);
    EXPECT_FLOAT_EQ(x, 391.104f);
    EXPECT_TRUE(InPlay("CATCHER_DOOR_CU"));
    ASSERT_TRUE(Open("CATCHER_DOOR_CU", kDoor));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MUSEUM_ROOF", kRoof));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 88));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_TRUE(Flag("IS_CASH_OPENED"));
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    EXPECT_TRUE(kit.HintTaskDone(50));
    EXPECT_TRUE(kit.HasItem("LEJDENJAREMPTY"));
    EXPECT_EQ(Alpha("ch1-museum-street_stairpatch_f"), 255);
    ExpectNoBox();
}

// From the street into the hall as a player: with the street's tasks done and the hall's first task
// inside, the hint points at the museum's door; inside, at Jacob. What the player's file keeps.
TEST_F(Chapter1_MuseumStreet, WalkingIntoTheHallThroughTheMuseumDoor) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    for (int task = 1; task <= 423; ++task)
        if (task < 53 || task > 71) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    Enter();
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MUSEUM", "CH1-Museum"));
    kit.Step(60);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 53));
    // The hall's way back leads out into the street.
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarString("CURENT_SCENE"), kScene);
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    EXPECT_FALSE(kit.HintTaskDone(53));
    EXPECT_TRUE(kit.HintPathOpen(kScene, "CH1-Museum"));
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ExpectNoBox();
}

} // namespace Chapter1_MuseumStreet_test
