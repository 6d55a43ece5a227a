// The bonus chapter's end, from the paw lying in the toy store: in the cave the medicine heals the spider,
// which hands over the disc; the disc opens the vault's lock, the vault opens and the map gives the town
// back; the paw taken in the toy store buys the spider's part, which opens Morgana's casket on the mascot;
// the mascot opens the pipeline into the conveyor, whose won run brings the last words and the credits.
#include "tests/content/BonusPlay.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/walkthroughs/BonusWalk.h"
#include "tests/content/walkthroughs/WalkPlay.h"

#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "platform/MireString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BonusWalk {

namespace {

using SceneKit::Kit;
using SceneKit::Played;
using SceneKit::WalkStep;
using namespace WalkPlay;

const char kCave[] = "CE-InsideCave-scene";
const char kSpider[] = "CE-InsideCave-SpiderCU";

// The spider takes what the player gives it, where the hint points (its task): its words read through,
// then its gift handed over; the spider's state has become `state` and the close-up takes clicks again.
void GiveTheSpider(Kit &kit, const char *item, const char *catcher, int state, int task) {
    WaitForInput(kit);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, task)) << item;
    Open(kit, "CATCHER_CLOSEUP_SPIDER", kSpider);
    Use(kit, item, catcher, 5);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 300)) << item;
    ASSERT_TRUE(kit.SkipMonologues(300));
    ASSERT_TRUE(
        kit.StepUntil([&] { return LocationKit::SceneVarInt(kit, kCave, "spiderState") == state; }, 1500))
        << item;
    WaitForInput(kit);
    // The item given leaves the hand as its picture fades.
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.HasItem(item); }, 100)) << item;
}

// Every task the chapter's places and games complete is complete: all of the hint table's bonus-chapter
// tasks but the conveyor's, which no scene completes.
void ExpectEveryBonusTaskDone(Kit &kit) {
    ASSERT_NE(kit.Hints(), nullptr);
    std::vector<int> open;
    for (const auto &[number, task] : kit.Hints()->GetTasks())
        if (Mire::NarrowString(task->GetSceneId()).rfind("CE-", 0) == 0 && number != 308 && !task->IsDone())
            open.push_back(number);
    EXPECT_EQ(open, std::vector<int>());
}

} // namespace

// The spider healed and the vault opened: played before the town's row by a player, who can reach the
// town only through the open vault.
const std::vector<WalkStep> &VaultSteps() {
    static const std::vector<WalkStep> steps = {
        {.name = "the medicine on the spider's wounded leg: its words, then the disc it hands over",
         .scene = kCave,
         .play = Played([](Kit &kit) {
             GiveTheSpider(kit, "CE-DRUG", "CATHCER_APPLY_DRUG", 3, 387);
             ClickOn(kit, "CATHCER_TAKE_SPIDER_DISK", 5);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-DISC-WITH-SPIDER"));
             WaitForCloseUpsClosed(kit);
             WaitForInput(kit);
         }),
         .ints = {{"CE-InsideCave-scene_spiderState", 4}},
         .items = {"CE-DISC-WITH-SPIDER", "CE-HELP"},
         .itemsGone = {"CE-DRUG"},
         .tasksDone = {387, 388}},
        {.name =
             "the disc in the vault's lock, its details pressed in order: back in the cave the vault opens "
             "and the map gives back the places it closed",
         .scene = kCave,
         .play = Played([](Kit &kit) {
             // The places the cave closed on the map stay closed until the lock is won.
             ASSERT_EQ(kit.GameVarInt("CE-MorganaRoom_MAP_STATE"), 0);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATHCER_TELEPORT_TO_CAVE_ENTRANCE"));
             ContentKit::PlayTheCaveLock(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             kit.Step(60);
             WaitForInput(kit);
             EXPECT_EQ(kit.SfxPlays("CE_cave_spider/unlock_vault"), 1);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATHCER_TELEPORT_TO_DOOR_MG"));
             // The way out, and the hint's way along it, open again.
             ASSERT_TRUE(kit.HintPathOpen(kCave, "CE-CaveEntrance"));
             Through(kit, "CATHCER_TELEPORT_TO_CAVE_ENTRANCE", "CE-CaveEntrance");
         }),
         .ints = {{"CE-InsideCave-ZamokMG_GAME_STATE", 1},
                  {"CE-MorganaRoom_MAP_STATE", 1},
                  {"CE-ParentsHouse_MAP_STATE", 1},
                  {"CE-MotherRoom_MAP_STATE", 1},
                  {"CE-CaveEntrance_MAP_STATE", 1}},
         .flags = {{"CE-InsideCave-scene_Is_mVaoDoors_first_open", true}},
         .itemsGone = {"CE-DISC-WITH-SPIDER"},
         .tasksDone = {396, 397}},
    };
    return steps;
}

const std::vector<WalkStep> &CaveSteps() {
    static const std::vector<WalkStep> steps = {
        {.name = "the paw on the spider: the mechanical leg, its words, then the spider's part it hands over",
         .scene = kCave,
         .play = Played([](Kit &kit) {
             GiveTheSpider(kit, "CE-PAW", "CATHCER_APPLY_PAW", 5, 389);
             ClickOn(kit, "CATHCER_TAKE_SPIDER_BUTT", 5);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-SPIDER-BUTT"));
             WaitForCloseUpsClosed(kit);
             WaitForInput(kit);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_CLOSEUP_SPIDER"));
         }),
         .ints = {{"CE-InsideCave-scene_spiderState", 6}},
         .items = {"CE-SPIDER-BUTT"},
         .itemsGone = {"CE-PAW"},
         .tasksDone = {389, 390}},
        {.name = "in Morgana's room the spider's part opens the casket on the mascot",
         .scene = "CE-MorganaRoom",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CASKET_CU", "CE-MorganaRoom-CasketCU");
             Use(kit, "CE-SPIDER-BUTT", "ADD_SPIDER_BUTT", 5);
             WaitForInput(kit);
             kit.Step(10);
             Take(kit, "CE-MASCOT");
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
         }),
         .flags = {{"CE-MorganaRoom_IS_SPIDER_BUTT_ADDED", true}, {"CE-MorganaRoom_IS_MASCOT_TAKEN", true}},
         .items = {"CE-MASCOT"},
         .itemsGone = {"CE-SPIDER-BUTT"},
         .tasksDone = {354, 355}},
        {.name =
             "the mascot opens the cave's pipeline straight into the conveyor; its stations set, the run won",
         .scene = kCave,
         .play = Played([](Kit &kit) {
             WaitForInput(kit);
             EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 395));
             Open(kit, "CATCHER_CLOSEUP_PIPELINE", "CE-InsideCave-ConveyorCU");
             Use(kit, "CE-MASCOT", "CATHCER_INS_MASCOT", 5);
             BackIn(kit, "CE-InsideCave-ConveyorMG");
             ContentKit::PlayTheCaveConveyor(kit);
         }),
         .ints = {{"CE-InsideCave-ConveyorMG_GAME_STATE", 1}},
         .flags = {{"CE-InsideCave-scene_isPipelineState", true}},
         .itemsGone = {"CE-MASCOT"},
         .tasksDone = {395}},
        {.name =
             "back in the cave the last words over the last movie: the chapter won, the credits asked for "
             "once",
         .scene = kCave,
         .play = Played([](Kit &kit) {
             // The chapter's walkthroughs run on the content kit, which watches for the credits.
             auto *game = static_cast<ContentKit::Kit *>(&kit);
             ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 300));
             ASSERT_TRUE(kit.EndMovie("PROFIT_MOVIE"));
             ASSERT_TRUE(game->StepUntil([&] { return game->CreditsRequests() > 0; }, 400));
             game->Step(100);
             EXPECT_EQ(game->CreditsRequests(), 1);
             ExpectEveryBonusTaskDone(kit);
             EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
         }),
         .ints = {{"IS_GAME_WIN_113", 1}}},
    };
    return steps;
}

} // namespace BonusWalk
