// The watchmaster's workshop played through the window: the helper's video that takes the clock down
// (watched or skipped) with the helper back in the inventory; the opener that opens the clock onto the
// watchmaster's game; the doll's drumstick and weight, had once; the table's screwdriver set, screws, pins
// and screwdrivers in any order, a screwdriver refused until its screw and pin are in, and the opener taken
// from it; the destroyed clock's video after the game is won, once; the game's states noted on entry; the
// search behind its door entered and played; every step rebuilt from the player's file; and the ways in
// from the bonus chapter's hall and from the town.
#include "content/bonus_chapter/CE_WatchmastersWorkshop.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "tests/content/BonusPlay.h"
#include "tests/content/PlaceFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace CE_WatchmastersWorkshop_test {

using Workshop = Mire::CE_WatchmastersWorkshop;

const char kScene[] = "CE-Watchmasters-workshop-scene";
const char kTown[] = "CE-QuatskirtCity-Scene";
const char kGame[] = "CE-WatchmasterWorkshopMG";
const char kWatchCU[] = "CE-Watchmaster-workshop-WatchCu";
const char kDollCU[] = "CE-WatchmakerWorkshop-MechanicalDollCU";
const char kTableCU[] = "CE-Watchmakers-workshop-TableCU";
const char kHelper[] = "CATHCER_CLICK_HELPER_DOWN_CLOCK";
const char kWatchEntry[] = "CATCHER_CLOSEUP_WATCH";
const char kDollEntry[] = "CATCHER_CLOSEUP_MECHANICALDOLL";
const char kTableEntry[] = "CATCHER_CLOSEUP_TABLE";
const char kToGame[] = "CATHCER_TELEPORT_MG";
const char kToSearch[] = "CATHCER_HO";
const char kInsertOpener[] = "CATHCER_CLICK_INSERT_ACTIVATOR";
const char kGiveDrumstick[] = "CATHCER_CLICK_APPLY_DRUMSTICK";
const char kTakeWeight[] = "CATHCER_CLICK_TAKE_WEIGHT";
const char kInsertSet[] = "CATHCER_CLICK_INSERT_SCREWDRIVERS";
const char kTableArea[] = "CATHCER_CLICK_APPLY_SCREWDRIVER_1";
const char kTakeOpener[] = "CATHCER_CLICK_TAKE_FINAL_OBJECT";
const char kClockOnWall[] = "CHASI_VAO";
const char kClockDown[] = "CE-Watchmasters-workshop-scene_watch_f";
const char kClockAjar[] = "CE-Watchmasters-workshop-scene_ajar-watch_f";
const char kClockOpen[] = "CE-Watchmasters-workshop-scene_open-watch_f";
const char kClockBroken[] = "CE-Watchmasters-workshop-scene_broken-wathes-patch_f";
const char kWeight[] = "CE-Watchmasters-workshop-scene_wheight_f";
const char kHelperMovie[] = "HELPER_MOVIE";
const char kDestroyMovie[] = "DESTROY_MOVIE";

// Typed from the place's description, not read from its code or folder.
const char *const kParts[] = {"screwdriver1", "screwdriver2", "screwdriver3", "screw1",     "screw2",
                              "screw3",       "active-pin1",  "active-pin2",  "active-pin3"};
std::string PartId(int index, const char *suffix = "_a") {
    return std::string(kTableCU) + "_" + kParts[index] + suffix;
}
std::string Bolt(int group) {
    return "WATCHMAKER_WORKSHOP_BOLT_" + std::to_string(group) + "_VAO";
}
std::string Rod(int group) {
    return "WATCHMAKER_WORKSHOP_STERGEN_" + std::to_string(group) + "_VAO";
}
int Screwdriver(int group) {
    return group - 1;
}
int Screw(int group) {
    return group + 2;
}
int Pin(int group) {
    return group + 5;
}

const std::vector<std::string> kSceneIds = {kHelper,
                                            kWatchEntry,
                                            kDollEntry,
                                            kTableEntry,
                                            kToGame,
                                            kToSearch,
                                            kClockDown,
                                            kClockAjar,
                                            kClockOpen,
                                            "CE-Watchmasters-workshop-scene_key_f",
                                            kClockBroken,
                                            kWeight,
                                            kClockOnWall,
                                            kHelperMovie,
                                            kDestroyMovie,
                                            "PH_to_Hub"};
std::map<std::string, std::vector<std::string>> CloseUpIds() {
    std::vector<std::string> table = {kInsertSet, kTableArea, kTakeOpener};
    for (int group = 1; group <= 3; ++group) {
        table.push_back(Bolt(group));
        table.push_back(Rod(group));
    }
    for (int k = 0; k < Workshop::kTableParts; ++k) {
        table.push_back(PartId(k));
        table.push_back(PartId(k, "_s"));
    }
    return {{kWatchCU, {kInsertOpener, "KLUCH_VAO"}},
            {kDollCU, {kGiveDrumstick, kTakeWeight, "MEDVED_VAO", "MEDVED_GRYZIK_VAO"}},
            {kTableCU, table}};
}

class CE_WatchmastersWorkshop : public PlaceFixture<Workshop> {
protected:
    CE_WatchmastersWorkshop() : PlaceFixture(kScene) {}

    void SetClock(int state) { kit.SetGameVarInt(sceneId + "_clockState", state); }
    void SetGameState(int state) { kit.SetGameVarInt(std::string(kGame) + "_GAME_STATE", state); }
    bool WaitForInput() { return kit.StepUntil([&] { return Input() == 0; }, 500); }
    void WaitForMonologGone() {
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown() && !Scene()->GetMonolog(); }, 400));
    }
    bool Playing(const std::string &id) {
        const Mire::VertexAnimObj *anim = ContentKit::Anim(kit, id);
        return anim && anim->IsPlaying();
    }
    Mire::DreamInteractiveObjExt *Part(int index) { return Scene()->GetTablePart(index); }
    // A table part picked up and dropped on the opener's frame; the input it blocks comes back.
    void Drop(int index) {
        ASSERT_NE(Part(index), nullptr) << kParts[index];
        ASSERT_TRUE(ContentKit::Carry(kit, Part(index), kTableArea)) << kParts[index];
    }
    // The screwdriver of the group dropped: its bolt and rod are driven in while the input waits.
    void Drive(int group) {
        ASSERT_TRUE(ContentKit::DropOn(kit, Part(Screwdriver(group)), kTableArea));
        kit.Step(5);
        EXPECT_EQ(Input(), 1);
        EXPECT_TRUE(Playing(Bolt(group)));
        EXPECT_TRUE(Playing(Rod(group)));
        EXPECT_EQ(ShownAlpha(PartId(Screwdriver(group))), 0);
        EXPECT_FALSE(Flag("isAddScrewdriver" + std::to_string(group)));
        ASSERT_TRUE(kit.EndVertexAnimation(Bolt(group)));
        kit.Step(5);
        EXPECT_EQ(Input(), 0);
        EXPECT_TRUE(Flag("isAddScrewdriver" + std::to_string(group)));
        EXPECT_TRUE(ContentKit::AtLastFrame(kit, Bolt(group)));
        EXPECT_TRUE(ContentKit::AtLastFrame(kit, Rod(group)));
    }
    // The catcher clicked twice (the second time while its close-up closes, where it may still lie): the
    // item comes once and the close-up closes. The item is then taken away and given back, so that none
    // of a second one is left over.
    void TakeOnce(const char *catcher, const char *item) {
        ASSERT_TRUE(kit.Click(catcher)) << kit.refusal;
        kit.Click(catcher);
        ASSERT_TRUE(LocationKit::WaitForItem(kit, item));
        ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
        ASSERT_TRUE(kit.Inventory()->RemoveItem(Mire::WidenString(item)));
        ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }, 300));
        EXPECT_FALSE(kit.HasItem(item));
        Give(item);
    }
    // The clock's look and catchers for its state.
    void ExpectClock(int state) {
        SCOPED_TRACE("clock state " + std::to_string(state));
        EXPECT_EQ(SceneInt("clockState"), state);
        EXPECT_EQ(Alpha(kClockOnWall), state == 0 ? 255 : 0);
        EXPECT_EQ(Alpha(kClockDown), state == 1 ? 255 : 0);
        EXPECT_EQ(Alpha(kClockOpen), state == 2 ? 255 : 0);
        EXPECT_EQ(Alpha(kClockAjar), 0);
        EXPECT_EQ(Alpha(kClockBroken), state == 3 ? 255 : 0);
        EXPECT_EQ(InPlay(kHelper), state == 0);
        EXPECT_EQ(InPlay(kWatchEntry), state == 1);
        EXPECT_EQ(InPlay(kToGame), state == 2);
    }
};

TEST_F(CE_WatchmastersWorkshop, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, CloseUpIds()));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_clock_master.ogg");
    ExpectClock(0);
    EXPECT_TRUE(InPlay(kDollEntry));
    EXPECT_TRUE(InPlay(kTableEntry));
    EXPECT_TRUE(InPlay(kToSearch));
    EXPECT_EQ(Alpha(kWeight), 0);
    ExpectNoBox();
}

// The helper on the clock: the empty hand and another item get their remarks; the helper plays its video
// over the scene, whose catchers take no click meanwhile. Watched to its end or skipped, the clock is down
// (task 419), the watch's close-up offered, and the helper back in the inventory, not in the hand.
TEST_F(CE_WatchmastersWorkshop, TheHelperTakesTheClockDownAndComesBack) {
    EXPECT_EQ(RemarkFor("NOTHING", kHelper), "BB_CE_CLOCKMASTER_WORKSHOP_CLOCK_HELPER");
    EXPECT_EQ(RemarkFor("CE-DRUMSTICK", kHelper), "bb_you_must_try_something_else");
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        ContentKit::OnlyTasksLeft(kit, {414, 417, 419});
        Enter();
        Give("CE-HELP");
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 419));
        ASSERT_TRUE(kit.UseItemOn("CE-HELP", kHelper)) << kit.refusal;
        kit.Step(5);
        ASSERT_TRUE(kit.MonologueShown());
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CE_clock_master/helper_04") == 1; }, 200));
        kit.Step(2);
        EXPECT_EQ(kit.Object(kHelperMovie)->mGuiLayer, 1);
        EXPECT_TRUE(ContentKit::Shown(kit, kHelperMovie));
        EXPECT_FALSE(kit.Click(kTableEntry));
        EXPECT_EQ(SceneInt("clockState"), 0);
        if (skip)
            ASSERT_TRUE(kit.SkipMonologues());
        else
            ASSERT_TRUE(kit.EndMovie(kHelperMovie));
        WaitForMonologGone();
        kit.Step(60);
        ExpectClock(1);
        EXPECT_TRUE(kit.HintTaskDone(419));
        EXPECT_TRUE(kit.HasItem("CE-HELP"));
        EXPECT_EQ(kit.HeldItem(), "NOTHING");
        EXPECT_EQ(Alpha(kHelperMovie), 0);
        ExpectNoBox();
    }
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    ExpectClock(1);
    EXPECT_TRUE(kit.HasItem("CE-HELP"));
    // Every opening of the watch shows its remark.
    for (int opening = 0; opening < 2; ++opening) {
        kit.remarks.clear();
        ASSERT_TRUE(Open(kWatchEntry, kWatchCU)) << kit.refusal;
        EXPECT_EQ(LastRemark(), "BB_CE_CLOCKMASTER_WORKSHOP_CLOCK_CU_OPEN");
        ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    }
}

// The opener in the watch: the empty hand and another item get their remarks; the opener turns the key
// with the input held, the close-up closes and half a second later the clock stands open (task 420), the
// opener used up and the game's door in play, which leads to the game; kept across a restart.
TEST_F(CE_WatchmastersWorkshop, TheOpenerOpensTheClockOntoTheGame) {
    SetClock(1);
    ContentKit::OnlyTasksLeft(kit, {420});
    kit.SetGameVarInt("HINT_OBJ_419", 1);
    Reenter();
    Give("CE-CLOCK-OPENER");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 420));
    ASSERT_TRUE(Open(kWatchEntry, kWatchCU)) << kit.refusal;
    EXPECT_EQ(RemarkFor("NOTHING", kInsertOpener), "BB_CE_CLOCKMASTER_WORKSHOP_CLOCK_CU_KEY");
    EXPECT_EQ(RemarkFor("CE-HELP", kInsertOpener), "bb_you_must_try_something_else");
    ASSERT_TRUE(kit.UseItemOn("CE-CLOCK-OPENER", kInsertOpener)) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(Playing("KLUCH_VAO"));
    EXPECT_EQ(kit.SfxPlays("CE_clock_master/clock_opener_insert"), 1);
    ASSERT_TRUE(kit.EndVertexAnimation("KLUCH_VAO"));
    kit.Step(20);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(SceneInt("clockState"), 1);
    EXPECT_GT(Alpha(kClockAjar), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return SceneInt("clockState") == 2; }, 100));
    EXPECT_TRUE(kit.HintTaskDone(420));
    ASSERT_TRUE(WaitForInput());
    kit.Step(60);
    EXPECT_TRUE(OpenCloseUpId().empty());
    ExpectClock(2);
    EXPECT_FALSE(kit.HasItem("CE-CLOCK-OPENER"));
    EXPECT_TRUE(kit.HintPathOpen(kScene, kGame));
    ExpectNoBox();

    Reenter();
    ExpectClock(2);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kToGame, kGame));
}

// The doll: the drumstick plays the bear and its drum with the input held; the bear's end uses the
// drumstick up (task 417) and brings the weight out. The weight is not taken with an item in hand; taken,
// it closes the close-up for good and is given once, also to a second click while the close-up closes.
TEST_F(CE_WatchmastersWorkshop, TheDrumstickGetsTheWeightOnce) {
    ContentKit::OnlyTasksLeft(kit, {417, 418});
    Give("CE-DRUMSTICK");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 417));
    ASSERT_TRUE(Open(kDollEntry, kDollCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_CLOCKMASTER_WORKSHOP_DOLL_CU_OPEN");
    EXPECT_FALSE(InPlay(kTakeWeight));
    EXPECT_EQ(RemarkFor("NOTHING", kGiveDrumstick), "BB_CE_CLOCKMASTER_WORKSHOP_DOLL_CU_APP_DRUMSTICK");
    EXPECT_EQ(RemarkFor("CE-HELP", kGiveDrumstick), "bb_you_must_try_something_else");

    ASSERT_TRUE(kit.UseItemOn("CE-DRUMSTICK", kGiveDrumstick)) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(Playing("MEDVED_VAO"));
    EXPECT_TRUE(Playing("MEDVED_GRYZIK_VAO"));
    EXPECT_EQ(kit.SfxPlays("CE_clock_master/drumstick_insert"), 1);
    EXPECT_TRUE(kit.HasItem("CE-DRUMSTICK"));
    ASSERT_TRUE(kit.EndVertexAnimation("MEDVED_VAO"));
    kit.Step(30);
    EXPECT_EQ(Input(), 0);
    EXPECT_FALSE(kit.HasItem("CE-DRUMSTICK"));
    EXPECT_TRUE(Flag("isAppGira"));
    EXPECT_TRUE(kit.HintTaskDone(417));
    EXPECT_TRUE(InPlay(kTakeWeight));
    EXPECT_FALSE(InPlay(kGiveDrumstick));
    EXPECT_EQ(Alpha(kWeight), 255);

    Give("CE-HELP");
    ASSERT_TRUE(kit.UseItemOn("CE-HELP", kTakeWeight)) << kit.refusal;
    kit.Step(5);
    EXPECT_FALSE(Flag("isTakeWeight"));
    kit.Inventory()->ReturnHeldItem();
    kit.Step(60);
    TakeOnce(kTakeWeight, "CE-PLUMMET");
    EXPECT_TRUE(kit.HintTaskDone(418));
    EXPECT_FALSE(InPlay(kDollEntry));
    EXPECT_EQ(Alpha(kWeight), 0);

    Reenter();
    EXPECT_TRUE(kit.HasItem("CE-PLUMMET"));
    EXPECT_FALSE(InPlay(kDollEntry));
    EXPECT_EQ(Alpha(kWeight), 0);
    ExpectNoBox();
}

// Given but not taken, the doll's close-up opens on the bear's last frames with the weight to take.
TEST_F(CE_WatchmastersWorkshop, AGivenDrumstickIsRebuiltInTheCloseUp) {
    SetFlag("isAppGira");
    Reenter();
    EXPECT_EQ(Alpha(kWeight), 255);
    ASSERT_TRUE(Open(kDollEntry, kDollCU)) << kit.refusal;
    EXPECT_TRUE(InPlay(kTakeWeight));
    EXPECT_FALSE(InPlay(kGiveDrumstick));
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "MEDVED_VAO"));
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "MEDVED_GRYZIK_VAO"));
    ExpectNoBox();
}

// The table: a screw laid on the bare table is kept (hidden, also after the close-up is opened again) and
// shows as its bolt once the screwdriver set is in; the set wants its item (task 414); a screwdriver whose
// screw or pin is missing goes home with its remark and works once both are in; the frame answers a click
// with its remark; the groups are driven in any order, and with all three the opener is ready (task 415)
// and taken once (task 416), which closes the table for good. A restart midway rebuilds the table.
TEST_F(CE_WatchmastersWorkshop, TheTableAssemblesTheOpener) {
    ContentKit::OnlyTasksLeft(kit, {414, 415, 416});
    ASSERT_TRUE(Open(kTableEntry, kTableCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_CLOCKMASTER_WORKSHOP_TABLE_CU_OPEN");
    EXPECT_TRUE(InPlay(kInsertSet));
    EXPECT_FALSE(InPlay(kTableArea));
    EXPECT_FALSE(InPlay(kTakeOpener));
    for (int group = 1; group <= 3; ++group) {
        EXPECT_EQ(ShownAlpha(PartId(Screwdriver(group))), 0) << group;
        EXPECT_EQ(ShownAlpha(PartId(Screw(group))), 255) << group;
        EXPECT_EQ(ShownAlpha(PartId(Pin(group))), 255) << group;
        EXPECT_EQ(Alpha(Bolt(group)), 0) << group;
    }
    Drop(Screw(1));
    EXPECT_EQ(kit.SfxPlays("CE_clock_master/bolt_insert"), 1);
    EXPECT_TRUE(Flag("isAddScrew1"));
    EXPECT_EQ(ShownAlpha(PartId(Screw(1))), 0);
    EXPECT_EQ(Alpha(Bolt(1)), 0);
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    ASSERT_TRUE(Open(kTableEntry, kTableCU)) << kit.refusal;
    EXPECT_EQ(ShownAlpha(PartId(Screw(1))), 0);
    EXPECT_FALSE(Reachable(PartId(Screw(1))));

    EXPECT_EQ(RemarkFor("NOTHING", kInsertSet), "BB_CE_CLOCKMASTER_WORKSHOP_TABLE_CU_INS_SCREWDRIVERS");
    EXPECT_EQ(RemarkFor("CE-HELP", kInsertSet), "bb_you_must_try_something_else");
    Give("CE-SCREWDRIWERS");
    ASSERT_TRUE(kit.UseItemOn("CE-SCREWDRIWERS", kInsertSet)) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CE_clock_master/screwdriver_on_table"), 1);
    ASSERT_TRUE(WaitForInput());
    kit.Step(60);
    EXPECT_FALSE(kit.HasItem("CE-SCREWDRIWERS"));
    EXPECT_TRUE(kit.HintTaskDone(414));
    EXPECT_FALSE(InPlay(kInsertSet));
    EXPECT_TRUE(InPlay(kTableArea));
    for (int group = 1; group <= 3; ++group)
        EXPECT_EQ(ShownAlpha(PartId(Screwdriver(group))), 255) << group;
    EXPECT_EQ(Alpha(Bolt(1)), 255);
    EXPECT_FALSE(Playing(Bolt(1)));
    EXPECT_EQ(ContentKit::Anim(kit, Bolt(1))->mFrame, 0);
    EXPECT_EQ(RemarkFor("NOTHING", kTableArea), "BB_CE_CLOCKMASTER_WORKSHOP_TABLE_CU_NEED_ASSEMBLED");

    // Screwdriver 1 has its screw but not its pin: home again, with the remark.
    kit.remarks.clear();
    ASSERT_TRUE(ContentKit::DropOn(kit, Part(Screwdriver(1)), kTableArea));
    kit.Step(100);
    EXPECT_EQ(LastRemark(), "BB_CE_CLOCKMASTER_WORKSHOP_TABLE_CU_NEED_INSERT_ALL_PARTS");
    EXPECT_EQ(ShownAlpha(PartId(Screwdriver(1))), 255);
    EXPECT_FALSE(Flag("isAddScrewdriver1"));
    EXPECT_EQ(Input(), 0);
    Drop(Pin(1));
    EXPECT_EQ(kit.SfxPlays("CE_clock_master/rod_insert"), 1);
    EXPECT_EQ(Alpha(Rod(1)), 255);
    Drive(1);
    EXPECT_EQ(kit.SfxPlays("CE_clock_master/screwdriver_work"), 1);
    EXPECT_FALSE(kit.HintTaskDone(415));

    // Group 3's pin before its screw; then a restart with group 2 half done.
    Drop(Pin(3));
    Drop(Screw(3));
    Drive(3);
    Drop(Screw(2));
    Reenter();
    ASSERT_TRUE(Open(kTableEntry, kTableCU)) << kit.refusal;
    for (int group : {1, 3}) {
        EXPECT_TRUE(ContentKit::AtLastFrame(kit, Bolt(group))) << group;
        EXPECT_EQ(ShownAlpha(PartId(Screwdriver(group))), 0) << group;
        EXPECT_EQ(ShownAlpha(PartId(Pin(group))), 0) << group;
    }
    EXPECT_EQ(Alpha(Bolt(2)), 255);
    EXPECT_EQ(Alpha(Rod(2)), 0);
    EXPECT_EQ(ShownAlpha(PartId(Pin(2))), 255);
    EXPECT_FALSE(InPlay(kTakeOpener));
    Drop(Pin(2));
    Drive(2);
    EXPECT_TRUE(kit.HintTaskDone(415));
    EXPECT_FALSE(InPlay(kTableArea));
    EXPECT_TRUE(InPlay(kTakeOpener));

    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 416));
    TakeOnce(kTakeOpener, "CE-CLOCK-OPENER");
    EXPECT_TRUE(kit.HintTaskDone(416));
    EXPECT_TRUE(Flag("isTakeClock"));
    EXPECT_FALSE(InPlay(kTableEntry));
    Reenter();
    EXPECT_FALSE(InPlay(kTableEntry));
    ExpectNoBox();
}

// The game's states as this place notes them on entry: never entered (2) notes only "not started"; in
// play, skipped and finished without the reward note theirs, none of them destroys the clock; won (1),
// the clock's video plays over the hidden scene, left before its end it plays again, and once it has
// ended the clock is broken, note 67 added and the game's door gone for good. The win itself is never
// noted here.
TEST_F(CE_WatchmastersWorkshop, TheWonGameDestroysTheClockOnce) {
    const std::string log = std::string(kGame) + "_log_GAME_";
    const std::vector<std::string> flags = {"NOT_STARTED", "IN_PROCESS", "WIN_NOT_COMPLETE_WITHOUT_INVENTORY",
                                            "WIN_NOT_COMPLETE_WITH_INVENTORY", "WIN"};
    const auto noted = [&] {
        std::vector<std::string> set;
        for (const std::string &flag : flags)
            if (Flag(log + flag)) set.push_back(flag);
        return set;
    };
    EXPECT_EQ(noted(), std::vector<std::string>{"NOT_STARTED"});
    SetClock(2);
    for (const int state : {0, 3, 4}) {
        SetGameState(state);
        Reenter();
        EXPECT_FALSE(kit.MonologueShown()) << state;
        ExpectClock(2);
    }
    EXPECT_EQ(noted(), std::vector<std::string>(flags.begin(), flags.end() - 1));

    SetGameState(1);
    Reenter();
    ASSERT_TRUE(kit.MonologueShown());
    Reenter();
    ASSERT_TRUE(kit.MonologueShown());
    EXPECT_TRUE(Scene()->HideSceneLayer);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CE_clock_master/clock_crash") == 1; }, 200));
    kit.Step(2);
    EXPECT_TRUE(ContentKit::Heard(kit, "CE_clock_master/clock_crash"));
    EXPECT_EQ(kit.Object(kDestroyMovie)->mGuiLayer, 1);
    EXPECT_TRUE(ContentKit::Shown(kit, kDestroyMovie));
    EXPECT_FALSE(kit.Click(kToGame));
    ASSERT_TRUE(kit.EndMovie(kDestroyMovie));
    WaitForMonologGone();
    kit.Step(30);
    EXPECT_FALSE(ContentKit::Heard(kit, "CE_clock_master/clock_crash")); // stopped with its scene
    EXPECT_FALSE(Scene()->HideSceneLayer);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{67});
    ExpectClock(3);
    EXPECT_FALSE(kit.HintPathOpen(kScene, kGame));
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    ExpectClock(3);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{67});
    EXPECT_FALSE(Flag(log + "WIN"));
    ExpectNoBox();
}

// The search's door: the hint points at it while its task is open; entered and played to its end, the
// player is back here with the ink, the door out of play and task 421 done.
TEST_F(CE_WatchmastersWorkshop, TheSearchIsEnteredAndPlayed) {
    ContentKit::OnlyTasksLeft(kit, {421});
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 421));
    ContentKit::PlayTheWatchmakerSearch(kit);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(kit.HasItem("CE-INK"));
    kit.Step(30);
    EXPECT_FALSE(InPlay(kToSearch));
    EXPECT_TRUE(kit.HintTaskDone(421));
    Reenter();
    EXPECT_FALSE(InPlay(kToSearch));
    ExpectNoBox();
}

// Walking in as a player through the bonus chapter's hall door, which starts the workshop afresh, the hint
// pointing at the doll with the drumstick in hand and what the first entry noted kept in the halls' file
// across a restart; in the story, from the town (entered by its id; it is still the generic location,
// without a hint button), the drumstick carried in and the way back along the bottom leading there again.
TEST_F(CE_WatchmastersWorkshop, WalkingInThroughTheBonusHallAndFromTheTown) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] { ContentKit::OnlyTasksLeft(kit, {417}); }));
    kit.Step(50);
    ExpectClock(0);
    Give("CE-DRUMSTICK");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 417));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_TRUE(kit.GameVarFlag(std::string(kScene) + "_" + std::string(kGame) + "_log_GAME_NOT_STARTED"));

    // Back in the story, whose file the door left as it was.
    Mire::SwitchSaveSlot(0);
    ASSERT_TRUE(kit.EnterScene(kTown));
    kit.Step(50);
    Give("CE-DRUMSTICK");
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    EXPECT_TRUE(kit.HasItem("CE-DRUMSTICK"));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kTown));
    ExpectNoBox();
}

} // namespace CE_WatchmastersWorkshop_test
