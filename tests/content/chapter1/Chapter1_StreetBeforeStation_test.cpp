// The street before the station played through the window: the machinist's talk (once), the lever, the
// nail file and the seeds for the plate; the wrong items' answers; the chapter-3 train freed with the
// flamethrower and its departure, the street's search and the silent steam afterwards; the pipe steam's
// spots and delays at both ends of the generator; a game left during the talk still owes its note.
#include "content/chapter1/Chapter1_StreetBeforeStation.h"
#include "framework/MireProfile.h"
#include "hints/HintSystem.h"
#include "objects/MagicParticleEffect.h"
#include "platform/MireRandom.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace Chapter1_StreetBeforeStation_test {

using LocationKit::HintPointsAtTask;
using Street = Mire::Chapter1_StreetBeforeStation;

const char kScene[] = "CH1-StreetBeforeStation";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"Chapter1-StreetBeforeStation_brunch3_f",
                                            "Chapter1-StreetBeforeStation_branch2_f",
                                            "CATCHER_CLICK_TRAIN",
                                            "CATCHER_CLOSEUP_ON_WINDOW_TRAIN",
                                            "TELEPORT_TO_CAB",
                                            "CATCHER_CLOSEUP_SUNFLOWER",
                                            "CATCHER_CLOSEUP_PILOCHKA",
                                            "TELEPORT_TO_ENTOMOLOGIST_HAUSE",
                                            "TELEPORT_TO_FOREST",
                                            "CLICK_TO_FOREST_LOCK",
                                            "CATHCER_HO",
                                            "CH1-StreetBeforeStation_cellar_f",
                                            "Chapter1-StreetBeforeStation_redlight_lm2",
                                            "Chapter1-StreetBeforeStation_trainweb_f",
                                            "STREETBEFORESTATIONWEB",
                                            "Chapter1-StreetBeforeStation_trainwebmashinist_f",
                                            "CH1-StreetBeforeStation_opendoor_f",
                                            "Chapter1-StreetBeforeStation_train_f",
                                            "SMOKE",
                                            "SHSHSHSH_LONG2",
                                            "RAIN_CUP1",
                                            "RAIN_CUP2",
                                            "RAIN_CUP3",
                                            "RAIN_CUP4",
                                            "Burn_web_MOVIE",
                                            "Departure_of_the_train_MOVIE",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {"Chapter1-StreetBeforeStation-sunflowerCU",
     {"Chapter1-StreetBeforeStation-sunflowerCU_plate_f",
      "Chapter1-StreetBeforeStation-sunflowerCU_seeds-01_f",
      "Chapter1-StreetBeforeStation-sunflowerCU_seeds-02_f",
      "Chapter1-StreetBeforeStation-sunflowerCU_seeds-03_f", "PODSBEZ_VAO", "PODSSEMKI_VAO", "NOGA_VAO",
      "SEMKI_PART", "CATHCER_CLICK_SUNFLOWER_CU"}},
    {"Chapter1-StreetBeforeStation-pilochkaCU", {"inv_PILOCHKA_o"}},
    {"ch1-street-before-station-CUdoor",
     {"LEVER_lm", "MACHINISTIDLE_TALK", "MACHINISTIDLE_CLICK", "CATHCER_CLICK_WINDOW_CU", "inv_LEVER_o"}},
};

class Chapter1_StreetBeforeStation : public ContentKit::SceneFixture<Street> {
protected:
    Chapter1_StreetBeforeStation() : SceneFixture(kScene) {}

    bool Flag(const std::string &name) const { return ContentKit::SceneFlag(kScene, name); }
    int Var(const std::string &name) const { return LocationKit::SceneVarInt(kit, kScene, name); }
    bool InPlay(const std::string &id) const { return LocationKit::InPlay(kit, id); }
    int Alpha(const std::string &id) const { return ContentKit::Alpha(kit, id); }
    std::string LastRemark() const { return LocationKit::LastRemark(kit); }
    bool WaitForItem(const std::string &item) { return LocationKit::WaitForItem(kit, item); }
    std::string Music() const { return Mire::NarrowString(Mire::GetAmbientMusicPath()); }
    void ExpectNoBox() const { EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>()); }
    // Chapter 3 has begun; the cab's monologue has come that far.
    void ChapterThree(int cabPart) {
        kit.SetGameVarInt("IS_THE_THIRD_CHAPTER_STARTED", 1);
        kit.SetGameVarInt("CH3_Cab_MonologPart", cabPart);
        Reenter();
    }
};

TEST_F(Chapter1_StreetBeforeStation, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
}

TEST_F(Chapter1_StreetBeforeStation, TheMachinistTheNailFileAndTheSeeds) {
    EXPECT_EQ(Music(), "Res/Sounds/Music/CH1-StreetBeforeStation_amb.ogg");
    for (const char *off : {"TELEPORT_TO_CAB", "TELEPORT_TO_ENTOMOLOGIST_HAUSE", "TELEPORT_TO_FOREST",
                            "CLICK_TO_FOREST_LOCK", "CATHCER_HO"})
        EXPECT_FALSE(InPlay(off)) << off;
    EXPECT_EQ(Alpha("CH1-StreetBeforeStation_cellar_f"), 0);

    // The first opening of the cab's door: the machinist talks, and the note comes when the talk ends.
    EXPECT_TRUE(HintPointsAtTask(kit, 14));
    ASSERT_TRUE(
        LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_ON_WINDOW_TRAIN", "ch1-street-before-station-CUdoor"));
    EXPECT_TRUE(kit.MonologueShown());
    EXPECT_TRUE(kit.HintTaskDone(14));
    EXPECT_FALSE(Flag("IS_FIRST_TIME_OPEN"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>());
    ASSERT_TRUE(kit.EndMovie("MACHINISTIDLE_TALK"));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 300));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{5});
    EXPECT_TRUE(HintPointsAtTask(kit, 17));
    ASSERT_TRUE(kit.Click("inv_LEVER_o"));
    ASSERT_TRUE(WaitForItem("LEVER"));
    EXPECT_TRUE(kit.HintTaskDone(17));
    EXPECT_EQ(Alpha("LEVER_lm"), 0);
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    // The talk plays once.
    ASSERT_TRUE(
        LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_ON_WINDOW_TRAIN", "ch1-street-before-station-CUdoor"));
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{5});
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    // The nail file on the bench.
    EXPECT_TRUE(HintPointsAtTask(kit, 15));
    ASSERT_TRUE(
        LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_PILOCHKA", "Chapter1-StreetBeforeStation-pilochkaCU"));
    EXPECT_EQ(LastRemark(), "BB_CH1_STREET_BEFORE_STATION_PILOCHKA_OPEN_CU");
    ASSERT_TRUE(kit.Click("inv_PILOCHKA_o"));
    ASSERT_TRUE(WaitForItem("PILOCHKA"));
    EXPECT_EQ(LocationKit::OpenCloseUpId(kit), "");
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_PILOCHKA"));
    EXPECT_TRUE(kit.HintTaskDone(15));

    // The plate under the sunflower: the seeds fall into it at 0.8, 1.7 and 2.5 s while the scene takes no
    // clicks, and the plate with the seeds comes when the falling ends.
    MiniGameTestKit::GiveItem(kit, "PLATE");
    EXPECT_TRUE(HintPointsAtTask(kit, 16));
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_SUNFLOWER",
                                         "Chapter1-StreetBeforeStation-sunflowerCU"));
    EXPECT_EQ(LastRemark(), "BB_CH1_STREET_BEFORE_STATION_SUNFLOWER_OPEN_CU");
    EXPECT_EQ(Alpha("Chapter1-StreetBeforeStation-sunflowerCU_seeds-01_f"), 0);
    ASSERT_TRUE(kit.UseItemOn("PLATE", "CATHCER_CLICK_SUNFLOWER_CU"));
    EXPECT_EQ(LocationKit::InputLayer(kit), 1);
    const struct {
        int steps;
        int seeds[3]; // -1: above 0
    } seen[] = {{70, {0, 0, 0}},    {30, {-1, 0, 0}},    {60, {255, 0, 0}},
                {20, {255, -1, 0}}, {60, {255, 255, 0}}, {20, {255, 255, -1}}};
    for (const auto &at : seen) {
        kit.Step(at.steps);
        for (int i = 0; i < 3; ++i) {
            const int alpha =
                Alpha("Chapter1-StreetBeforeStation-sunflowerCU_seeds-0" + std::to_string(i + 1) + "_f");
            if (at.seeds[i] < 0) {
                EXPECT_GT(alpha, 0) << i;
            } else {
                EXPECT_EQ(alpha, at.seeds[i]) << i << " after " << at.steps;
            }
        }
    }
    EXPECT_EQ(LocationKit::InputLayer(kit), 1);
    ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "PODSBEZ_VAO"));
    ASSERT_TRUE(WaitForItem("PLATEWITHSEEDS"));
    EXPECT_FALSE(kit.HasItem("PLATE"));
    EXPECT_EQ(LocationKit::OpenCloseUpId(kit), "");
    EXPECT_EQ(LocationKit::InputLayer(kit), 0);
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_SUNFLOWER"));
    EXPECT_TRUE(kit.HintTaskDone(16));
    EXPECT_GE(kit.SfxPlays("Chapter1_StreetBeforeStation/get_seed"), 1);

    // Nothing is left here in chapter 1: the hint points on to the platform.
    auto expectDone = [&] {
        EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
        for (int task : {14, 15, 16, 17})
            EXPECT_TRUE(kit.HintTaskDone(task)) << task;
        for (const char *flag : {"IS_PILOCHKA_TAKEN", "IS_SEEDS_TAKEN", "IS_LEVER_TAKEN"})
            EXPECT_TRUE(Flag(flag)) << flag;
        for (const char *item : {"LEVER", "PILOCHKA", "PLATEWITHSEEDS"})
            EXPECT_TRUE(kit.HasItem(item)) << item;
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{5});
    };
    expectDone();
    ExpectNoBox();
    Reenter();
    expectDone();
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_PILOCHKA"));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_SUNFLOWER"));
}

// What the player clicks in the street of chapter 1 is drawn where it lies, in the street and in each
// close-up: under the middle of each catcher in play lies a picture of its own, and what the player sees
// opens what it shows. (The bench with the nail file was drawn nowhere, and a click on the machinist did
// nothing: only the cab's window beside him opened his close-up.)
TEST_F(Chapter1_StreetBeforeStation, WhatThePlayerClicksIsDrawnWhereItLies) {
    std::vector<std::string> undrawn;
    auto check = [&](const std::string &stage) {
        for (const std::string &id : LocationKit::CatchersOverNothingDrawn(kit, kSceneIds, kCloseUpIds))
            undrawn.push_back(stage + ": " + id);
    };
    check("chapter 1");
    // The machinist stands at the cab's window (44 x 114 at (312, 174)): a click on him opens its close-up.
    const auto &objects = Scene()->GetObjectList();
    const auto machinist = std::find_if(objects.begin(), objects.end(), [](Mire::BaseGameObj *obj) {
        return obj->mX == 312 && obj->mY == 174 && obj->mWidth == 44 && obj->mHeight == 114;
    });
    ASSERT_NE(machinist, objects.end());
    int x = 0, y = 0;
    ASSERT_TRUE(kit.SpotOfObject(*machinist, x, y));
    kit.ClickAt(x, y);
    ASSERT_TRUE(kit.StepUntil([&] { return LocationKit::OpenCloseUpId(kit) == "ch1-street-before-station-CUdoor"; }, 100));
    ASSERT_TRUE(kit.EndMovie("MACHINISTIDLE_TALK"));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 300));
    check("the cab's door");
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    ASSERT_TRUE(
        LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_PILOCHKA", "Chapter1-StreetBeforeStation-pilochkaCU"));
    check("the bench");
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    MiniGameTestKit::GiveItem(kit, "PLATE");
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_SUNFLOWER",
                                         "Chapter1-StreetBeforeStation-sunflowerCU"));
    check("the sunflower");
    std::string report;
    for (const std::string &line : undrawn)
        report += line + "\n";
    EXPECT_TRUE(undrawn.empty()) << undrawn.size() << " catchers over nothing drawn:\n" << report;
}

TEST_F(Chapter1_StreetBeforeStation, WrongItemsAndTheEmptyHand) {
    MiniGameTestKit::GiveItem(kit, "JAKOBACID");
    MiniGameTestKit::GiveItem(kit, "PLATE");
    const struct {
        const char *item, *target, *remark;
    } cases[] = {
        {"NOTHING", "CATCHER_CLICK_TRAIN", "BB_CH1_STREET_BEFORE_STATION_TRAIN_CLICK"},
        {"JAKOBACID", "CATCHER_CLICK_TRAIN", "BB_CH1_STREET_BEFORE_STATION_TRAIN_CLICK_ACID"},
    };
    for (const auto &c : cases) {
        if (std::string(c.item) == "NOTHING")
            ASSERT_TRUE(kit.Click(c.target));
        else
            ASSERT_TRUE(kit.UseItemOn(c.item, c.target));
        kit.Step(10);
        EXPECT_EQ(LastRemark(), c.remark) << c.item;
        kit.Inventory()->ReturnHeldItem();
        kit.Step(30);
    }
    // Any other item gets one of the three wrong-item remarks.
    ASSERT_TRUE(kit.UseItemOn("PLATE", "CATCHER_CLICK_TRAIN"));
    kit.Step(10);
    EXPECT_TRUE(LastRemark() == "bb_you_must_try_something_else" ||
                LastRemark() == "bb_its_not_what_i_need" || LastRemark() == "bb_this_wont_help")
        << LastRemark();
    kit.Inventory()->ReturnHeldItem();
    kit.Step(30);

    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_SUNFLOWER",
                                         "Chapter1-StreetBeforeStation-sunflowerCU"));
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_SUNFLOWER_CU"));
    kit.Step(10);
    EXPECT_EQ(LastRemark(), "BB_CH1_STREET_BEFORE_STATION_SUNFLOWER_CLICK_CU");
    ASSERT_TRUE(kit.UseItemOn("JAKOBACID", "CATHCER_CLICK_SUNFLOWER_CU"));
    kit.Step(10);
    EXPECT_EQ(LastRemark(), "bb_you_must_try_something_else");
    kit.Inventory()->ReturnHeldItem();
    kit.Step(30);
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    // The cab's window: an item won't help; the empty hand has the machinist shrug (a monologue of its own,
    // after the talk of the first opening).
    ASSERT_TRUE(
        LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_ON_WINDOW_TRAIN", "ch1-street-before-station-CUdoor"));
    ASSERT_TRUE(kit.SkipMonologues());
    kit.Step(60);
    ASSERT_TRUE(kit.UseItemOn("PLATE", "CATHCER_CLICK_WINDOW_CU"));
    kit.Step(10);
    EXPECT_EQ(LastRemark(), "bb_this_wont_help");
    kit.Inventory()->ReturnHeldItem();
    kit.Step(30);
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_WINDOW_CU"));
    kit.Step(30);
    EXPECT_TRUE(kit.MonologueShown());
    ASSERT_TRUE(kit.EndMovie("MACHINISTIDLE_CLICK"));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 300));
    ExpectNoBox();
}

TEST_F(Chapter1_StreetBeforeStation, TheChapterThreeTrainIsFreedAndDeparts) {
    ChapterThree(0);
    EXPECT_LT(Scene()->GetBackCatcher()->mX, -4000.0f);
    EXPECT_TRUE(InPlay("TELEPORT_TO_ENTOMOLOGIST_HAUSE"));
    EXPECT_EQ(Alpha("CH1-StreetBeforeStation_cellar_f"), 255);
    EXPECT_EQ(LastRemark(), "BB_CH1_STREET_BEFORE_STATION_I_COME_WITH_ENTOMOLOGI_HOUSE");
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_FALSE(kit.MonologueShown());

    // The flamethrower burns the web away in a cut-scene; the cab opens. (The tasks of chapter 1 are done.)
    for (int task : {14, 15, 16, 17})
        kit.Hints()->CompleteTask(task);
    MiniGameTestKit::GiveItem(kit, "CH3-FLAMETHOWER");
    EXPECT_TRUE(HintPointsAtTask(kit, 18));
    ASSERT_TRUE(kit.UseItemOn("CH3-FLAMETHOWER", "CATCHER_CLICK_TRAIN"));
    kit.Step(60);
    EXPECT_TRUE(kit.MonologueShown());
    EXPECT_TRUE(ContentKit::Heard(kit, "Chapter1_StreetBeforeStation/flamethrower"));
    ASSERT_TRUE(kit.EndMovie("Burn_web_MOVIE"));
    ASSERT_TRUE(kit.StepUntil([&] { return Var("trainState") == 1; }, 300));
    kit.Step(60);
    EXPECT_FALSE(ContentKit::Heard(kit, "Chapter1_StreetBeforeStation/flamethrower")); // stopped with its scene
    EXPECT_FALSE(kit.HasItem("CH3-FLAMETHOWER"));
    EXPECT_TRUE(kit.HintTaskDone(18));
    EXPECT_TRUE(InPlay("TELEPORT_TO_CAB"));
    EXPECT_FALSE(InPlay("CATCHER_CLICK_TRAIN"));
    EXPECT_EQ(Alpha("CH1-StreetBeforeStation_opendoor_f"), 255);
    EXPECT_EQ(Alpha("Chapter1-StreetBeforeStation_trainweb_f"), 0);

    // Once the cab's monologue has come to its second part, the next entry runs the departure, and the
    // forest's music plays from that entry on.
    ChapterThree(2);
    EXPECT_TRUE(kit.MonologueShown());
    EXPECT_TRUE(Scene()->HideSceneLayer);
    EXPECT_EQ(Music(), "Res/Sounds/Music/forest.ogg");
    EXPECT_EQ(kit.GameVarInt("CanStartSecondEntomologistHO"), 1);
    EXPECT_TRUE(InPlay("CLICK_TO_FOREST_LOCK"));
    EXPECT_FALSE(InPlay("TELEPORT_TO_FOREST"));
    EXPECT_TRUE(InPlay("CATHCER_HO"));
    ASSERT_TRUE(kit.StepUntil(
        [&] { return ContentKit::Heard(kit, "Chapter1_StreetBeforeStation/train_pull_away"); }, 200));
    ASSERT_TRUE(kit.EndMovie("Departure_of_the_train_MOVIE"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.GameVarInt("TRAIN_GONE") == 1; }, 300));
    kit.Step(60);
    EXPECT_FALSE(ContentKit::Heard(kit, "Chapter1_StreetBeforeStation/train_pull_away"));
    EXPECT_FALSE(Scene()->HideSceneLayer);
    EXPECT_EQ(Var("trainState"), 2);
    EXPECT_EQ(Alpha("Chapter1-StreetBeforeStation_train_f"), 0);
    EXPECT_FALSE(Scene()->GetTrainSteam()->active);
    EXPECT_FALSE(Scene()->GetPipeSteam()->active);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{36});

    // The forest's lock answers the empty hand with the trail's note.
    ASSERT_TRUE(kit.Click("CLICK_TO_FOREST_LOCK"));
    kit.Step(10);
    EXPECT_EQ(LastRemark(), "BB_FOREST_TRAIL_UNKNOWN");
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{36, 37}));

    // The street's search, entered and left through its catcher.
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_HO", "CH1-StreetBeforeStation-HO"));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));

    // Later entries: no cut-scene, and the steam made again stays silent. The search completed, its catcher
    // stays off and its task is done on each entry.
    kit.SetGameVarInt("CH1-StreetBeforeStation-HO_complete_no_object_name", 1);
    kit.Hints()->ReopenTask(19);
    Reenter();
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_TRUE(kit.HintTaskDone(19));
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(Music(), "Res/Sounds/Music/forest.ogg");
    const int steam = kit.SfxPlays("Chapter1_StreetBeforeStation/train_steam");
    kit.Step(2000);
    EXPECT_EQ(kit.SfxPlays("Chapter1_StreetBeforeStation/train_steam"), steam);
    EXPECT_TRUE(Scene()->GetPipeSteam()->mTimers.IsEmpty());
    ExpectNoBox();
}

TEST_F(Chapter1_StreetBeforeStation, TheTrainSteamsEveryFifteenSeconds) {
    EXPECT_EQ(kit.SfxPlays("Chapter1_StreetBeforeStation/train_steam"), 0);
    kit.Step(1500);
    EXPECT_EQ(kit.SfxPlays("Chapter1_StreetBeforeStation/train_steam"), 1);
    kit.Step(1500);
    EXPECT_EQ(kit.SfxPlays("Chapter1_StreetBeforeStation/train_steam"), 2);
}

// The first seed whose first draw of the 15-bit generator is that value.
unsigned SeedDrawing(int value) {
    for (unsigned seed = 0; seed < 50000000u; ++seed) {
        Mire::CSeedRand(seed);
        if (Mire::CRand() == value) return seed;
    }
    return 0;
}

TEST_F(Chapter1_StreetBeforeStation, PipeSteamStaysOnItsFourSpotsAtBothEndsOfTheGenerator) {
    Street::SteamObj *pipe = Scene()->GetPipeSteam();
    ASSERT_NE(pipe, nullptr);
    ASSERT_NE(pipe->effectA, nullptr);
    const std::vector<std::pair<float, float>> spots = {{378, 392}, {343, 493}, {453, 311}, {382, 309}};
    EXPECT_EQ(pipe->spotPositions, spots);
    EXPECT_EQ(pipe->spotRotations, (std::vector<float>{60, 189, 27, 36}));
    // The first puff comes 5 to 10 s after the scene opened (half a second ago).
    ASSERT_EQ(pipe->mTimers.Count(), 1u);
    const double first = pipe->mTimers.Pending().front().dueTime - pipe->GetTime();
    EXPECT_GE(first, 4.5 - 0.05);
    EXPECT_LE(first, 9.5);
    for (int value : {0, Mire::kCRandMax}) {
        const unsigned seed = SeedDrawing(value);
        Mire::CSeedRand(seed);
        ASSERT_EQ(Mire::CRand(), value);
        Mire::CSeedRand(seed);
        pipe->KillAllTimers();
        pipe->OnTimer(2);
        // The spot: the lowest draw takes the first, the highest the fourth (never a fifth).
        const auto &spot = spots[value == 0 ? 0 : 3];
        EXPECT_EQ(pipe->effectA->mX, spot.first) << value;
        EXPECT_EQ(pipe->effectA->mY, spot.second) << value;
        ASSERT_EQ(pipe->mTimers.Count(), 1u);
        const double delay = pipe->mTimers.Pending().front().dueTime - pipe->GetTime();
        EXPECT_GE(delay, 5.0) << value;
        EXPECT_LE(delay, 10.0) << value;
    }
}

TEST_F(Chapter1_StreetBeforeStation, AGameLeftDuringTheTalkStillGetsItsNote) {
    ASSERT_TRUE(
        LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_ON_WINDOW_TRAIN", "ch1-street-before-station-CUdoor"));
    EXPECT_TRUE(kit.MonologueShown());
    // The game is closed while the machinist talks.
    Reenter();
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>());
    ASSERT_TRUE(
        LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_ON_WINDOW_TRAIN", "ch1-street-before-station-CUdoor"));
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{5});
    // Once there, it is not added again.
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    ASSERT_TRUE(
        LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_ON_WINDOW_TRAIN", "ch1-street-before-station-CUdoor"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{5});
}

TEST_F(Chapter1_StreetBeforeStation, WithoutItsFallingSeedsThePlateStillFillsAndTheInputComesBack) {
    // The street's folder without the animation of the falling seeds.
    const std::string dir = MireTest::MakeTempDir("streetnoseeds");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "PODSBEZ_VAO", dir));
    kit.Stop();
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    MiniGameTestKit::GiveItem(other, "PLATE");
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_CLOSEUP_SUNFLOWER",
                                         "Chapter1-StreetBeforeStation-sunflowerCU"));
    ASSERT_TRUE(other.UseItemOn("PLATE", "CATHCER_CLICK_SUNFLOWER_CU"));
    ASSERT_TRUE(other.StepUntil(
        [&] { return other.HasItem("PLATEWITHSEEDS") && other.Inventory()->IsIdle(); }, 1000));
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_EQ(LocationKit::OpenCloseUpId(other), "");
    EXPECT_EQ(other.BoxesNaming({"PODSBEZ_VAO"}).size(), 1u);
    // The scene asked for the animation its folder lacks on purpose here.
    EXPECT_EQ(other.unansweredLookups, std::vector<std::string>{"CH1-StreetBeforeStation: PODSBEZ_VAO"});
    other.unansweredLookups.clear();
}

} // namespace Chapter1_StreetBeforeStation_test
