// The drugstore door lock played as a player meets it: the cross set into the door through the item
// hot-spot, the valves and the reset button pressed through the window, the opening that lights the valves
// and leads back to the road fork, the skip button, and a lock left and taken up again from its saved wheels.
#include "content/minigames_ch1_ch2/Chapter1_Roadfork_MiniGame.h"
#include "objects/LightMap.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"
#include "tests/content/ContentKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace Chapter1_Roadfork_MiniGame_test {

using Game = Mire::Chapter1_Roadfork_MiniGame;

const char kScene[] = "CH1-Roadfork-MG-drugstore";
const char kCross[] = "CH1-Roadfork-MG-drugstore_krestpol1_a";
const char kLowerFlap[] = "CH1-Roadfork-MG-drugstore_stvorkpol1niz_a";
const char kUpperFlap[] = "CH1-Roadfork-MG-drugstore_stvorkpol1verx_a";
const char kReset[] = "CH1-Roadfork-MG-drugstore_ResetButtom_00";
const std::vector<int> kStart = {1, 3, 0, 2, 4};

std::string Numbered(const char *name, int i) {
    return std::string(kScene) + "_" + name + std::to_string(i);
}

class Chapter1_Roadfork_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter1_Roadfork_MiniGame() : SceneFixture(kScene) {}

    int State() { return kit.GameVarInt(std::string(kScene) + "_GAME_STATE", -1); }
    std::vector<int> Values() {
        std::vector<int> values;
        for (int id = 0; id < 5; ++id)
            values.push_back(Scene()->GetDigitValue(id));
        return values;
    }
    std::vector<int> Saved() {
        std::vector<int> values;
        for (int n = 0; n < 5; ++n)
            values.push_back(kit.GameVarInt(Numbered("DIGIT_DATA_", n), -1));
        return values;
    }
    std::string LastRemark() { return kit.remarks.empty() ? std::string() : kit.remarks.back(); }
    void Give(const char *item) { ContentKit::GiveItem(kit, item); }
    // A click on the door's hot-spot, with the item in hand ("NOTHING": the empty hand).
    void ClickDoor(const char *item) { ContentKit::ClickWithItem(kit, item, Scene()->GetApplyObj()); }
    void PutCrossIn() {
        Give("CROSS");
        ClickDoor("CROSS");
        ASSERT_EQ(State(), 0);
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 200));
    }
    // A press through the window, then time until the lock takes clicks again (or opens).
    void Press(const std::string &piece) {
        ASSERT_TRUE(kit.Click(piece)) << piece;
        kit.Step();
        EXPECT_EQ(Scene()->GetInputLayer(), 1);
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0 || State() == 1; }, 100));
    }
    void PressValve(int index) { Press(Numbered("Valve_", index)); }
    bool Lit(int valve) {
        auto *light = dynamic_cast<Mire::SceneLightMap *>(kit.Object(Numbered("finalsvet_lm_", valve)));
        return light && !light->IsPaused();
    }
    void ExpectLeavesForTheRoadFork() { ContentKit::ExpectLeavesFor(kit, kScene, "Chapter1-roadfork"); }
    // Open: the cross moved in by 4 pixels and both flaps at their open places.
    void ExpectDoorOpen(float crossX) {
        EXPECT_EQ(ContentKit::Alpha(kit, kCross), 255);
        EXPECT_FLOAT_EQ(kit.Object(kCross)->mX, crossX - 4);
        EXPECT_FLOAT_EQ(kit.Object(kLowerFlap)->mX, 508);
        EXPECT_FLOAT_EQ(kit.Object(kLowerFlap)->mY, 381);
        EXPECT_FLOAT_EQ(kit.Object(kUpperFlap)->mX, 586);
        EXPECT_FLOAT_EQ(kit.Object(kUpperFlap)->mY, 173);
    }
    float CrossHomeX() {
        bool found = false;
        return Scene()->GetObjectRecord(kCross, found).pos.x;
    }
    void ExpectNoBoxes() {
        for (const std::string &box : kit.errorBoxes)
            for (const char *word : {"drugstore", "Roadfork", "roadfork", "Digit", "bb_", "BB_"})
                EXPECT_EQ(box.find(word), std::string::npos) << box;
    }
};

TEST_F(Chapter1_Roadfork_MiniGame, SceneFolderHoldsEveryIdTheScriptNames) {
    // Typed from the game's description, not read from its code or folder.
    std::vector<std::string> ids = {kCross, kLowerFlap, kUpperFlap, kReset,
                                    "CH1-Roadfork-MG-drugstore_ResetPress"};
    for (int i = 0; i < 5; ++i) {
        ids.push_back(Numbered("Valve_", i));
        ids.push_back(Numbered("finalsvet_lm_", i));
    }
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    EXPECT_EQ(Values(), kStart);
    ExpectNoBoxes();
}

TEST_F(Chapter1_Roadfork_MiniGame, TheCrossOpensTheFlapsOverTheLock) {
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(Saved(), kStart);
    EXPECT_EQ(ContentKit::Alpha(kit, kCross), 0);
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);
    // The hot-spot covers the lock: a click on a valve lands on it.
    EXPECT_FALSE(kit.Click(Numbered("Valve_", 0)));
    int x = 0, y = 0;
    ASSERT_TRUE(kit.SpotOf(Numbered("Valve_", 0), x, y));
    kit.ClickAt(x, y);
    kit.Step(5);
    EXPECT_EQ(Values(), kStart);
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/button_cross"), 0);

    ClickDoor("NOTHING");
    EXPECT_EQ(LastRemark(), "bb_there_is_an_item_missing_here"); // a new player plays the casual mode
    Give("POUCH");
    ClickDoor("POUCH");
    EXPECT_EQ(LastRemark(), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("POUCH"));
    EXPECT_EQ(State(), 2);

    Give("CROSS");
    ClickDoor("CROSS");
    EXPECT_FALSE(kit.HasItem("CROSS"));
    EXPECT_EQ(kit.GameVarInt("isDrugStoreDoorCrossInserted"), 1);
    EXPECT_TRUE(kit.HintTaskDone(150));
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/insert_cross"), 1);
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    // Fade in, slide, flaps: the mouse comes back 1.5 s after the click.
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 200));
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    ExpectDoorOpen(CrossHomeX());
    ExpectNoBoxes();
}

// Valves 1, 2, 3, 1, 2, 3, 4 from the start open the lock on the last press; the wheels each valve rolls,
// 4 rolling on to 0, are saved after every press. The open lock lights the valves and leads back to the
// road fork; a later visit leaves again at once.
TEST_F(Chapter1_Roadfork_MiniGame, SevenPressesOpenTheLockAndLeadBackToTheRoadFork) {
    PutCrossIn();
    const struct {
        int valve;
        std::vector<int> values;
    } presses[] = {{1, {1, 4, 0, 2, 0}}, {2, {1, 0, 1, 3, 0}}, {3, {1, 0, 1, 4, 0}}, {1, {1, 1, 1, 4, 1}},
                   {2, {1, 2, 2, 0, 1}}, {3, {1, 2, 2, 1, 1}}, {4, {2, 2, 2, 2, 2}}};
    int count = 0;
    for (const auto &press : presses) {
        SCOPED_TRACE(++count);
        EXPECT_EQ(State(), 0);
        PressValve(press.valve);
        EXPECT_EQ(Values(), press.values);
        EXPECT_EQ(Saved(), press.values);
    }
    EXPECT_EQ(kit.SfxPlays("Chapter1-roadfork/button_cross"), 7);
    for (int valve = 0; valve < 5; ++valve)
        EXPECT_TRUE(Lit(valve)) << valve;
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return State() == 1; }, 150));
    EXPECT_TRUE(kit.HintTaskDone(151));
    ExpectLeavesForTheRoadFork();

    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(Scene()->GetGameState(), 1);
    EXPECT_EQ(Values(), std::vector<int>(5, 2));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ExpectLeavesForTheRoadFork();
    ExpectNoBoxes();
}

// Five presses of one valve change nothing; the reset rolls every wheel, also those at their start value,
// and stores the starting layout; the lock left half-played comes back as it was, at once, with the cross in
// and the flaps open.
TEST_F(Chapter1_Roadfork_MiniGame, ResetAndResumeKeepTheWheels) {
    PutCrossIn();
    for (int i = 0; i < 5; ++i)
        PressValve(3);
    EXPECT_EQ(Values(), kStart);
    PressValve(0);
    EXPECT_EQ(Values(), (std::vector<int>{2, 3, 1, 2, 4}));

    ASSERT_TRUE(kit.Click(kReset));
    kit.Step(10);
    for (int id = 0; id < 5; ++id)
        EXPECT_GT(ContentKit::Alpha(kit, Numbered("Digit_", id)), 0) << id; // every wheel flashes as it rolls
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 100));
    EXPECT_EQ(Values(), kStart);
    EXPECT_EQ(Saved(), kStart);

    PressValve(4);
    const std::vector<int> left = {2, 3, 0, 3, 0};
    EXPECT_EQ(Values(), left);
    Reenter();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Values(), left);
    kit.Step();
    for (int id = 0; id < 5; ++id)
        EXPECT_EQ(ContentKit::Alpha(kit, Numbered("Digit_", id)), 0) << id; // no roll on entering
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    ExpectDoorOpen(CrossHomeX());
    PressValve(0);
    EXPECT_EQ(Values(), (std::vector<int>{3, 3, 1, 3, 0}));
}

// The skip button rolls every wheel to 2, lights the valves and ends like an opening by play: state 1, the
// wheels saved, back to the road fork.
TEST_F(Chapter1_Roadfork_MiniGame, SkipEndsLikeAnOpening) {
    PutCrossIn();
    PressValve(2);
    ContentKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Values(), std::vector<int>(5, 2));
    for (int valve = 0; valve < 5; ++valve)
        EXPECT_TRUE(Lit(valve)) << valve;
    kit.Step(110); // the win follows 1.0 s later
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_TRUE(kit.HintTaskDone(151));
    EXPECT_EQ(Saved(), std::vector<int>(5, 2));
    ExpectLeavesForTheRoadFork();
}

// Stored values no wheel can show read back as the wheels' start values.
TEST_F(Chapter1_Roadfork_MiniGame, StoredValuesOutOfRangeReadAsTheStart) {
    for (int n = 0; n < 5; ++n)
        kit.SetGameVarInt(Numbered("DIGIT_DATA_", n), n == 2 ? 9 : (n == 4 ? -3 : 2));
    kit.SetGameVarInt(std::string(kScene) + "_GAME_STATE", 0);
    Reenter();
    EXPECT_EQ(Values(), (std::vector<int>{2, 2, 0, 2, 4}));
}

// The rule the valves follow, pressed from the start: of every way to press the five valves (only the
// count of each, modulo 5, matters) exactly five open the lock; the shortest takes seven presses.
TEST(Chapter1_Roadfork_MiniGame_Lock, ExactlyFivePressPatternsOpenIt) {
    auto wheelsAfter = [](const std::array<int, 5> &counts) {
        std::array<int, 5> wheels;
        std::copy(kStart.begin(), kStart.end(), wheels.begin());
        for (int valve = 0; valve < 5; ++valve)
            for (int press = 0; press < counts[size_t(valve)]; ++press)
                wheels = Game::WheelsAfterPress(wheels, valve);
        return wheels;
    };
    const std::vector<std::vector<int>> expected = {
        {0, 2, 2, 2, 1}, {1, 3, 1, 4, 0}, {2, 4, 0, 1, 4}, {3, 0, 4, 3, 3}, {4, 1, 3, 0, 2}};
    std::vector<std::vector<int>> opening;
    int fewest = 100;
    for (int code = 0; code < 5 * 5 * 5 * 5 * 5; ++code) {
        std::array<int, 5> counts;
        for (int valve = 0, rest = code; valve < 5; ++valve, rest /= 5)
            counts[size_t(4 - valve)] = rest % 5;
        const auto wheels = wheelsAfter(counts);
        if (std::vector<int>(wheels.begin(), wheels.end()) != std::vector<int>(5, 2)) continue;
        opening.emplace_back(counts.begin(), counts.end());
        fewest = std::min(fewest, counts[0] + counts[1] + counts[2] + counts[3] + counts[4]);
    }
    EXPECT_EQ(opening, expected);
    EXPECT_EQ(fewest, 7);
    // Five more presses of any valve bring the same wheels; a valve the lock doesn't have rolls nothing.
    EXPECT_EQ(wheelsAfter({0, 7, 2, 2, 1}), wheelsAfter({0, 2, 2, 2, 1}));
    EXPECT_EQ(Game::WheelsAfterPress({1, 3, 0, 2, 4}, 5), (std::array<int, 5>{1, 3, 0, 2, 4}));
    EXPECT_EQ(Game::WheelsAfterPress({1, 3, 0, 2, 4}, -1), (std::array<int, 5>{1, 3, 0, 2, 4}));
}

// The solving press saves the wheels at once and the state only at the win a second later: a player who
// quits in between finds the lock opening as soon as the game is entered again.
TEST_F(Chapter1_Roadfork_MiniGame, ALockLeftBetweenTheSolvingPressAndTheWinOpensOnReturn) {
    PutCrossIn();
    for (int valve : {1, 2, 3, 1, 2, 3})
        PressValve(valve);
    ASSERT_TRUE(kit.Click(Numbered("Valve_", 4)));
    kit.Step(5);
    ASSERT_EQ(Saved(), std::vector<int>(5, 2));
    ASSERT_EQ(State(), 0);
    Reenter();
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    for (int valve = 0; valve < 5; ++valve)
        EXPECT_TRUE(Lit(valve)) << valve;
    ASSERT_TRUE(kit.StepUntil([&] { return State() == 1; }, 150));
    EXPECT_TRUE(kit.HintTaskDone(151));
    ExpectLeavesForTheRoadFork();
    ExpectNoBoxes();
}

} // namespace Chapter1_Roadfork_MiniGame_test
