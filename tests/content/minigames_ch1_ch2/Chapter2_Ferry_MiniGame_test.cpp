// The ferry's control panel played as a player meets it: valve wheels, the wheel's push buttons, the
// numbered buttons and the reset lever pressed through the window; gauges held at their limits, bumping
// and swinging back; the lamps, the win that leads back to the ferry, the skip button, and a panel left and
// taken up again from its saved gauges.
#include "content/minigames_ch1_ch2/Chapter2_Ferry_MiniGame.h"
#include "objects/ObjMouseListener.h"
#include "objects/Sprite.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch1_ch2/GameOnText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Chapter2_Ferry_MiniGame_test {

using Game = Mire::Chapter2_Ferry_MiniGame;

const char kScene[] = "CH2-MGferry";
const char kValve1[] = "CH2-MGferry_RotationValve_1";
const char kValve2[] = "CH2-MGferry_RotationValve_2";
const char kUp2[] = "CH2-MGferry_ButtomForRot_1";   // gauge 2 up by 2
const char kDown1[] = "CH2-MGferry_ButtomForRot_2"; // gauge 2 down by 1
const char kWheel[] = "CH2-MGferry_ventel1_a";

std::string Number(int amount) {
    return std::string("CH2-MGferry_ButtomUnpressed_") + (amount < 10 ? "0" : "") + std::to_string(amount);
}
std::string Sensor(int number) {
    return "CH2-MGferry_Sensor_" + std::to_string(number);
}

class Chapter2_Ferry_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter2_Ferry_MiniGame() : SceneFixture(kScene) {}

    int State() { return kit.GameVarInt(std::string(kScene) + "_GAME_STATE", -1); }
    std::vector<int> Values() {
        std::vector<int> values;
        for (int number = 1; number <= 4; ++number)
            values.push_back(Scene()->GetSensorValue(number));
        return values;
    }
    // The scene file lists the gauges 1 to 4 in order, so list index i holds gauge i + 1.
    std::vector<int> Saved() {
        std::vector<int> values;
        for (int i = 0; i < 4; ++i)
            values.push_back(kit.GameVarInt(std::string(kScene) + "_SENSORS_DATA_" + std::to_string(i), -1));
        return values;
    }
    std::vector<bool> Lit() {
        std::vector<bool> lit;
        for (int number = 1; number <= 4; ++number)
            lit.push_back(Scene()->IsSensorLit(number));
        return lit;
    }
    float Rotation(const std::string &id) { return kit.Object(id)->mRotation; }
    // A valve or the wheel: the board shuts while it turns and opens again after.
    void Turn(const char *id) {
        ASSERT_TRUE(kit.Click(id)) << id;
        kit.Step();
        EXPECT_EQ(Scene()->GetInputLayer(), 1) << id;
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0 || State() == 1; }, 120)) << id;
    }
    void Press(int amount) { ASSERT_TRUE(kit.Click(Number(amount))) << amount; }
    void ExpectLeavesForTheFerry() { ContentKit::ExpectLeavesFor(kit, kScene, "CH2-FerryInside"); }
    void ExpectNoBoxes() {
        for (const std::string &box : kit.errorBoxes)
            for (const char *word : {"MGferry", "FERRYMG", "BB_", "SENSORS"})
                EXPECT_EQ(box.find(word), std::string::npos) << box;
    }
};

TEST_F(Chapter2_Ferry_MiniGame, SceneFolderHoldsEveryIdTheScriptNames) {
    // Typed from the game's description, not read from its code or folder.
    std::vector<std::string> ids = {kValve1,
                                    kValve2,
                                    kUp2,
                                    kDown1,
                                    kWheel,
                                    "CH2-MGferry_ventel1ten_a",
                                    "CH2-MGferry_ventil1teni_a",
                                    "CH2-MGferry_ventil2teni_a",
                                    "CH2-MGferry_buttomFirstPush",
                                    "CH2-MGferry_buttomSecondPush",
                                    "CH2-MGferry_reset1_a",
                                    "CH2-MGferry_svetlamp1_a",
                                    "CH2-MGferry_svetlamp2_lm",
                                    "CH2-MGferry_svetlamp3_lm",
                                    "CH2-MGferry_svetlamp4_lm"};
    for (int amount : {3, 2, 6, 7, 9, 10, 30, 40}) {
        ids.push_back(Number(amount));
        ids.push_back("CH2-MGferry_ButtomPress_" + Number(amount).substr(Number(amount).size() - 2));
    }
    for (int number = 1; number <= 4; ++number)
        ids.push_back(Sensor(number));
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    ExpectNoBoxes();
}

// The first opening is in play at once with the start values saved and every lamp dark. Valve 2 then valve 1
// bring gauges 1 and 4 to their marks (gauge 4 held at its top by the first), the wheel brings gauge 2 to 7
// and the numbered buttons gauge 3 into its range (221): the four lamps win the game, which leads back to the
// ferry.
TEST_F(Chapter2_Ferry_MiniGame, PlayedToTheWinThroughTheWindow) {
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Saved(), (std::vector<int>{80, 0, 0, 100}));
    EXPECT_EQ(Lit(), std::vector<bool>(4, false));
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/mg_gas_electr_loop"), 1);

    Turn(kValve2);
    EXPECT_EQ(Values(), (std::vector<int>{70, 0, 0, 100}));
    Turn(kValve1);
    EXPECT_EQ(Values(), (std::vector<int>{90, 0, 0, 90}));
    EXPECT_EQ(Saved(), Values());
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/mg_light_on"), 2);
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/mg_turn_valve"), 2);
    EXPECT_NEAR(Rotation(Sensor(1)), 24.0f, 0.01f);
    EXPECT_NEAR(Rotation(kValve1), 60.0f, 0.01f);
    EXPECT_NEAR(Rotation("CH2-MGferry_ventil2teni_a"), 60.0f, 0.01f); // valve 1's shadow turns with it

    for (int i = 0; i < 4; ++i)
        Turn(kUp2);
    EXPECT_EQ(Scene()->GetSensorValue(2), 8);
    kit.Step(5); // the wheel's last turn ends as the board opens
    EXPECT_NEAR(Rotation(kWheel), -240.0f, 0.01f);
    Turn(kDown1);
    EXPECT_EQ(Scene()->GetSensorValue(2), 7);
    EXPECT_NEAR(Rotation(Sensor(2)), 77.8f, 0.01f);

    for (int amount : {40, 40, 40, 40, 40, 9, 10})
        Press(amount);
    EXPECT_EQ(Scene()->GetSensorValue(3), 219); // just below the mark
    EXPECT_EQ(State(), 0);
    Press(2);
    EXPECT_EQ(Lit(), std::vector<bool>(4, true));
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/mg_button"), 8);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(50);
    EXPECT_EQ(Scene()->GetInputLayer(), 1); // the numbered button's own end does not open the won board
    ASSERT_TRUE(kit.StepUntil([&] { return State() == 1; }, 100));
    EXPECT_TRUE(kit.HintTaskDone(154));
    EXPECT_EQ(Saved(), (std::vector<int>{90, 7, 221, 90}));
    ExpectLeavesForTheFerry();

    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(Scene()->GetGameState(), 1);
    EXPECT_EQ(Values(), (std::vector<int>{90, 7, 221, 90}));
    ExpectLeavesForTheFerry();
    ExpectNoBoxes();
}

// At a limit it already stands on, a needle bumps 5 degrees towards the push and back; one that only reaches
// the limit turns there normally. Gauge 3 swings back to 0 from a press past its top and stays locked a
// second; it burns from 220 to 238.
TEST_F(Chapter2_Ferry_MiniGame, GaugesAtTheirLimitsAndMarks) {
    Turn(kDown1);
    EXPECT_EQ(Scene()->GetSensorValue(2), 0);
    kit.Step(5);
    EXPECT_NEAR(Rotation(kWheel), 60.0f, 0.01f); // the wheel still turns
    ASSERT_TRUE(kit.Click(kDown1));
    ASSERT_TRUE(kit.StepUntil([&] { return Rotation(Sensor(2)) < -4.9f; }, 30));
    ASSERT_TRUE(kit.StepUntil([&] { return Rotation(Sensor(2)) > -0.01f; }, 30));
    EXPECT_EQ(Scene()->GetSensorValue(2), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 100));

    for (int i = 0; i < 4; ++i)
        Turn(kValve1);
    EXPECT_EQ(Scene()->GetSensorValue(1), 160);
    Turn(kValve1);
    EXPECT_EQ(Scene()->GetSensorValue(1), 170);
    EXPECT_NEAR(Rotation(Sensor(1)), 209.4f, 0.01f);
    EXPECT_EQ(Scene()->GetSensorValue(4), 50);

    const struct {
        int amount, value;
        bool lit;
    } presses[] = {{40, 40, false},  {40, 80, false},  {40, 120, false}, {40, 160, false},
                   {40, 200, false}, {10, 210, false}, {9, 219, false},  {10, 229, true},
                   {9, 238, true},   {3, 241, false},  {40, 281, false}, {9, 290, false},
                   {10, 300, false}, {10, 310, false}, {10, 320, false}, {2, 0, false}};
    for (const auto &press : presses) {
        SCOPED_TRACE(press.value);
        Press(press.amount);
        EXPECT_EQ(Scene()->GetSensorValue(3), press.value);
        EXPECT_EQ(Scene()->IsSensorLit(3), press.lit);
    }
    // Locked for a second after the swing back: a press sounds but does not move the gauge.
    const int sounds = kit.SfxPlays("CH2-FerryInside/mg_button");
    Press(40);
    EXPECT_EQ(Scene()->GetSensorValue(3), 0);
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/mg_button"), sounds + 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Rotation(Sensor(3)) > 50.9f; }, 120)); // back at 0's angle
    Press(40);
    EXPECT_EQ(Scene()->GetSensorValue(3), 40);
    ExpectNoBoxes();
}

// The reset lever puts every gauge back to its start and saves it, the board opening again after a second;
// a panel left in play comes back with its gauges where they were, at once, also a stored value outside a
// gauge's range.
TEST_F(Chapter2_Ferry_MiniGame, ResetAndResume) {
    Turn(kValve1);
    Press(40);
    kit.Step(20); // the button's own end
    EXPECT_EQ(Values(), (std::vector<int>{100, 0, 40, 90}));
    ASSERT_TRUE(kit.Click("CH2-MGferry_reset1_a"));
    kit.Step();
    EXPECT_EQ(Values(), (std::vector<int>{80, 0, 0, 100}));
    EXPECT_EQ(Saved(), (std::vector<int>{80, 0, 0, 100}));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(90);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(15);
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_NEAR(Rotation(Sensor(1)), 0.0f, 0.01f);

    Turn(kValve2);
    Turn(kUp2);
    Reenter();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Values(), (std::vector<int>{70, 2, 0, 100}));
    EXPECT_NEAR(Rotation(Sensor(1)), -23.0f, 0.01f);
    EXPECT_NEAR(Rotation(Sensor(2)), 21.5f, 0.01f);

    kit.SetGameVarInt(std::string(kScene) + "_SENSORS_DATA_0", 200);
    Reenter();
    EXPECT_EQ(Scene()->GetSensorValue(1), 200);
    // Pushed from above its top, the gauge stops at the top and its needle turns there without a bump.
    Turn(kValve1);
    EXPECT_EQ(Scene()->GetSensorValue(1), 170);
    EXPECT_NEAR(Rotation(Sensor(1)), 209.4f, 0.01f);
    kit.Step(30);
    EXPECT_NEAR(Rotation(Sensor(1)), 209.4f, 0.01f);
}

// The lever answers any mouse button: the gauges go home, and the lever slides 20 down and back up,
// half a second each way.
TEST_F(Chapter2_Ferry_MiniGame, LeverTakesAnyButtonAndSlidesDownAndBack) {
    Turn(kValve1);
    Mire::BaseGameObj *lever = kit.Object("CH2-MGferry_reset1_a");
    ASSERT_NE(lever, nullptr);
    ASSERT_NE(lever->GetMouseListener(), nullptr);
    const float restX = lever->mX, restY = lever->mY;
    lever->GetMouseListener()->OnMouseDown(lever, restX, restY, 1, 1);
    EXPECT_EQ(Values(), (std::vector<int>{80, 0, 0, 100}));
    EXPECT_EQ(Saved(), Values());
    kit.Step(51);
    EXPECT_NEAR(lever->mX, restX, 0.01f);
    EXPECT_NEAR(lever->mY, restY + 20, 0.01f);
    kit.Step(51);
    EXPECT_NEAR(lever->mY, restY, 0.01f);
    kit.Step(60);
    EXPECT_NEAR(lever->mY, restY, 0.01f); // and stays there
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
}

// The level gauge moves in a hundred update steps whatever time it is given; its lamp sounds only when
// it lights, not while it stays lit nor when it goes dark.
TEST_F(Chapter2_Ferry_MiniGame, LevelGaugeMovesInAHundredStepsAndSoundsOnlyWhenLit) {
    Mire::BaseGameObj *level = kit.Object(Sensor(4));
    ASSERT_NE(level, nullptr);
    auto *sprite = dynamic_cast<Mire::Sprite *>(level);
    ASSERT_NE(sprite, nullptr);
    EXPECT_NEAR(sprite->mCropTop, 0.01f, 0.006f); // 100 shows 0.99 of the picture
    ASSERT_TRUE(kit.Click(kValve1));              // 100 -> 90 (0.904)
    kit.Step(50);
    EXPECT_NEAR(sprite->mCropTop, 0.053f, 0.006f); // half way
    kit.Step(44);
    EXPECT_LT(sprite->mCropTop, 0.0975f);
    kit.Step(12);
    EXPECT_NEAR(sprite->mCropTop, 0.1f, 0.006f);
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/mg_light_on"), 1); // gauge 4 lit at 90

    // Each lamp that lights sounds once; one that goes dark is silent.
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 120));
    Turn(kValve2);
    EXPECT_EQ(Values(), (std::vector<int>{90, 0, 0, 100}));
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/mg_light_on"), 2);
    Turn(kValve1);
    EXPECT_EQ(Values(), (std::vector<int>{110, 0, 0, 90}));
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/mg_light_on"), 3);
    Turn(kValve2);
    Turn(kValve2);
    EXPECT_EQ(Values(), (std::vector<int>{90, 0, 0, 100}));
    EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/mg_light_on"), 4);
}

// The skip button sends every gauge to its mark (gauge 3 to 225) and ends like a win.
TEST_F(Chapter2_Ferry_MiniGame, SkipEndsLikeAWin) {
    Turn(kValve1);
    ContentKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Values(), (std::vector<int>{90, 7, 225, 90}));
    EXPECT_EQ(Lit(), std::vector<bool>(4, true));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(110);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_TRUE(kit.HintTaskDone(154));
    EXPECT_EQ(Saved(), (std::vector<int>{90, 7, 225, 90}));
    ExpectLeavesForTheFerry();
}

// The gauges' edge cases, each from saved values through one press of a control: a needle pushed against
// the limit it stands on swings 5 degrees on and back, one carried to a limit from inside stops there
// without a swing; gauge 3 is on its mark from 220 to 238; the light-on sound marks only a lamp that goes
// from dark to lit; the level gauge takes a hundred update steps whatever the turn's time.
TEST_F(Chapter2_Ferry_MiniGame, GaugeEdgeCases) {
    constexpr int kUnchecked = 99;
    const struct {
        const char *what;
        std::vector<int> saved;
        std::string control;
        int gauge, value;
        int swing; // degrees the needle is sent past its final angle (signed), or kUnchecked
        bool lit;
        int lightSounds;
        int levelSteps; // update steps of the level's movement, or 0 when not checked
    } rows[] = {
        {"gauge 2 at its top pushed up", {80, 11, 0, 50}, kUp2, 2, 11, 5, false, 0, 0},
        {"gauge 2 at its bottom pushed down", {80, 0, 0, 50}, kDown1, 2, 0, -5, false, 0, 0},
        {"gauge 1 carried past its top from inside", {160, 0, 0, 50}, kValve1, 1, 170, 0, false, 0, 0},
        {"gauge 1 on its mark, a straight-line angle", {70, 0, 0, 50}, kValve1, 1, 90, 0, true, 1, 0},
        {"gauge 3 enters its range at 220", {80, 0, 218, 50}, Number(2), 3, 220, kUnchecked, true, 1, 0},
        {"gauge 3 stays lit up to 238", {80, 0, 229, 50}, Number(9), 3, 238, kUnchecked, true, 0, 0},
        {"gauge 3 leaves its range at 239", {80, 0, 236, 50}, Number(3), 3, 239, kUnchecked, false, 0, 0},
        {"gauge 4 sinks to its mark in 100 steps", {80, 0, 0, 100}, kValve1, 4, 90, kUnchecked, true, 1, 100},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        for (int i = 0; i < 4; ++i)
            kit.SetGameVarInt(std::string(kScene) + "_SENSORS_DATA_" + std::to_string(i), row.saved[size_t(i)]);
        Reenter();
        kit.Step(110); // the level gauge's movement to its loaded value
        const std::string sensor = Sensor(row.gauge);
        auto *level = dynamic_cast<Mire::Sprite *>(kit.Object(Sensor(4)));
        ASSERT_NE(level, nullptr);
        const int sounds = kit.SfxPlays("CH2-FerryInside/mg_light_on");
        Mire::BaseGameObj *needle = kit.Object(sensor);
        ASSERT_NE(needle, nullptr);
        // Where the needle is sent: a turn's aim while it runs (the swing's easing overshoots its aim).
        const auto aim = [&] { return needle->mRotationTween.active ? needle->mRotationTween.target : needle->mRotation; };
        float low = aim(), high = low, crop = level->mCropTop;
        int lastMove = 0;
        ASSERT_TRUE(kit.Click(row.control));
        for (int step = 1; step <= 150; ++step) {
            kit.Step();
            low = std::min(low, aim());
            high = std::max(high, aim());
            if (level->mCropTop != crop) lastMove = step;
            crop = level->mCropTop;
        }
        EXPECT_EQ(Scene()->GetSensorValue(row.gauge), row.value);
        EXPECT_EQ(Scene()->IsSensorLit(row.gauge), row.lit);
        EXPECT_EQ(kit.SfxPlays("CH2-FerryInside/mg_light_on") - sounds, row.lightSounds);
        if (row.swing != kUnchecked) {
            const float final = Rotation(sensor);
            const float past = row.swing < 0 ? low - final : high - final;
            EXPECT_NEAR(past, float(row.swing), 0.05f);
        }
        // The press is handled within a step that already moves the level once.
        if (row.levelSteps) {
            EXPECT_NEAR(lastMove, row.levelSteps, 2);
        }
    }
}

// A panel of only three gauges: the skip puts them all on their marks, but the win needs exactly four, so
// the game is not won and the board opens again.
TEST(Chapter2_Ferry_MiniGame_ThreeGauges, CheckWinNeedsExactlyFourGauges) {
    std::string text = "scene SCENE_DEFAULT\nscene CH2-FerryInside\nscene CH2-MGferry\n"
                       "picture KIT_NEEDLE 16 120 #e04030 Needle\n";
    for (int number = 1; number <= 3; ++number)
        text += GameOnText::SpriteNode(Sensor(number), "KIT_NEEDLE", 200 * number, 220, 16, 120, 10);
    std::unique_ptr<ContentKit::Kit> started = GameOnText::Enter("ferrythree", text, kScene);
    ASSERT_NE(started, nullptr);
    ContentKit::Kit &kit = *started;
    auto *game = dynamic_cast<Game *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    game->Skip();
    EXPECT_TRUE(game->IsSensorLit(1) && game->IsSensorLit(2) && game->IsSensorLit(3));
    EXPECT_TRUE(game->CheckWin());  // every gauge there is on its mark ...
    EXPECT_FALSE(game->IsSolved()); // ... but three are no win
    EXPECT_EQ(game->GetInputLayer(), 1);
    kit.Step(150);
    EXPECT_EQ(game->GetInputLayer(), 0);
    EXPECT_FALSE(kit.HintTaskDone(154));
    EXPECT_EQ(kit.SceneId(), kScene);
    // The folder made here holds the three gauges only: the panel's other pieces are missed on purpose.
    kit.unansweredLookups.clear();
}

} // namespace Chapter2_Ferry_MiniGame_test
