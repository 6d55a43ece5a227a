// The editorial office's type-setting machine played as a player does it: the red ball put in, discs
// grabbed and turned with the pointer (the scene's own mouse dispatch, press, drag and release), the ball
// handed from disc to disc down to the latch, dropped out of disc 7, reset, skipped, and a game left
// half done resumed from its variables alone.
#include "content/minigames_ch1_ch2/Chapter2_Editorial_MiniGame.h"
#include "framework/MireProfile.h"
#include "gameui/HintPanelBtn.h"
#include "platform/MireString.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace Chapter2_Editorial_MiniGame_test {

const char kScene[] = "CH2-Editorial-Office-Minigame-typography";
const char kOffice[] = "CH2-EditorialOffice";

using Game = Mire::Chapter2_Editorial_MiniGame;

std::string DiscId(int number) {
    return "CH2-Editorial-Office-Minigame-typography_Circle" + std::to_string(number);
}

float Mod360(float degrees) {
    const float m = std::fmod(degrees, 360.0f);
    return m < 0 ? m + 360 : m;
}

class Chapter2_Editorial_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter2_Editorial_MiniGame() : SceneFixture(kScene) {}

    Game::Circle *Disc(int number) { return Scene()->FindDisc(number); }
    int IndexOf(int number) {
        const auto &discs = Scene()->GetDiscs();
        for (size_t i = 0; i < discs.size(); ++i)
            if (discs[i]->number == number) return int(i);
        return -1;
    }
    int Holder() {
        for (Game::Circle *disc : Scene()->GetDiscs())
            if (disc->holdsBall) return disc->number;
        return 0;
    }
    // A game in play whose ball sits in the disc (none: no ball), opened afresh.
    void ResumeWithBallIn(int number) {
        kit.SetGameVarInt(sceneId + "_GAME_STATE", 0);
        Reenter();
        if (number) {
            Mire::SetSceneVarBool(Mire::FormatString(L"BALL_DATA_%d", IndexOf(number)), true);
            Reenter();
        }
        ASSERT_EQ(Holder(), number);
    }

    void Mouse(int kind, float sceneX, float sceneY) {
        const Mire::Vec2 at = kit.Scene()->ViewToScreen(sceneX, sceneY, false);
        const int x = int(std::lround(at.x)), y = int(std::lround(at.y));
        kit.DrawNow(); // the scene finds the disc under the mouse by the frame last drawn
        if (kind == 0) kit.Scene()->MouseDownButton(x, y, 0, 1);
        if (kind == 1) kit.Scene()->MouseDrag(x, y);
        if (kind == 2) kit.Scene()->MouseUpButton(x, y, 0, 1);
    }
    // Grabs the disc right of its centre and turns the pointer about the centre by `degrees` (clockwise
    // on the screen for positive values) in steps of at most 15 degrees, then lets go.
    void TurnDisc(int number, float degrees) {
        Game::Circle *disc = Disc(number);
        ASSERT_NE(disc, nullptr);
        const float cx = disc->mX, cy = disc->mY, radius = 120;
        Mouse(0, cx + 40, cy);
        ASSERT_EQ(Scene()->GetRotor()->held, disc) << number;
        const int steps = int(std::ceil(std::fabs(degrees) / 15)) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float a = degrees * float(i) / float(steps) * 0.01745329f;
            Mouse(1, cx + radius * std::cos(a), cy + radius * std::sin(a));
            kit.Step();
        }
        Mouse(2, cx + radius * std::cos(degrees * 0.01745329f),
              cy + radius * std::sin(degrees * 0.01745329f));
        kit.Step(10); // hand-overs land
    }
    // How far to turn disc `grab` so that disc `target` (turned by `ratio` of it) stands at `angle`.
    float TurnFor(int target, float ratio, float angle) {
        float delta = Mod360(angle - Disc(target)->mRotation);
        if (delta > 180) delta -= 360;
        return delta / ratio;
    }
    bool LeftForTheOffice() { return kit.Manager()->GetRequestedId() == kOffice; }
};

TEST_F(Chapter2_Editorial_MiniGame, SceneFolderHoldsEveryRecordTheGameReads) {
    std::vector<std::string> ids = {"CH2-Editorial-Office-Minigame-typography_probka_a",
                                    "CH2-Editorial-Office-Minigame-typography_rychkalev1_a",
                                    "CH2-Editorial-Office-Minigame-typography_rychkaprav1_a"};
    for (int n = 1; n <= 7; ++n)
        ids.push_back(DiscId(n));
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    EXPECT_EQ(kit.GameVarInt(sceneId + "_GAME_STATE"), 2);
    EXPECT_NE(Scene()->GetBall(), nullptr);
    EXPECT_NE(Scene()->GetResetValve(), nullptr);
    EXPECT_EQ(Scene()->GetBall()->cork, kit.Object("CH2-Editorial-Office-Minigame-typography_probka_a"));

    // Start angles, holes and the links the discs turn each other by.
    const float start[8] = {0, 270, 180, 90, 0, 270, 180, 0};
    const float hole[8] = {0, -0.63f, -0.77f, -0.84f, -0.86f, -0.88f, -0.89f, -0.89f};
    const std::map<int, std::vector<std::pair<int, float>>> links = {
        {7, {{6, 2.0f}}},
        {6, {{7, 0.5f}, {5, 0.5f}, {5, -0.5f}, {5, -0.5f}}},
        {5, {{6, 2.0f}, {6, -2.0f}, {6, -2.0f}, {4, 1.5f}, {4, 1.5f}}},
        {4, {{5, 0.6666667f}, {5, 0.6666667f}, {3, -2.5f}, {3, -2.5f}}},
        {3, {{4, -0.4f}, {4, -0.4f}, {2, 0.7f}, {2, 0.7f}}},
        {2, {{3, 1.4285715f}, {3, 1.4285715f}, {1, -1.6f}, {1, -1.6f}}},
        {1, {{2, -0.625f}, {2, -0.625f}}}};
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        Game::Circle *disc = Disc(n);
        ASSERT_NE(disc, nullptr);
        EXPECT_EQ(kit.Object(DiscId(n)), disc);
        EXPECT_FLOAT_EQ(disc->mRotation, start[n]);
        EXPECT_FLOAT_EQ(disc->holeBall->mLocalV, hole[n]);
        EXPECT_EQ(disc->holeBall->mAlpha, 0);
        const auto &expected = links.at(n);
        ASSERT_EQ(disc->links.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(disc->links[i].disc->number, expected[i].first);
            EXPECT_FLOAT_EQ(disc->links[i].ratio, expected[i].second);
        }
    }
}

// Before the ball is in, the hot-spot covers the discs and answers every hand; the ball then rolls in
// past the cork and settles in disc 7.
TEST_F(Chapter2_Editorial_MiniGame, TheRedBallRollsIntoDiscSeven) {
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);
    ASSERT_TRUE(kit.ClickObject(Scene()->GetApplyObj()));
    kit.Step(5);
    kit.Inventory()->AddItem(L"SNOWSHOE", 0, 0, 0, 0, true);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("SNOWSHOE"); }, 300));
    ASSERT_TRUE(kit.UseItemOnObject("SNOWSHOE", Scene()->GetApplyObj()));
    kit.Step(5);
    EXPECT_EQ(kit.remarks, (std::vector<std::string>{"bb_there_is_an_item_missing_here",
                                                     "bb_you_must_try_something_else"}));
    EXPECT_EQ(Scene()->GetRotor()->held, nullptr);

    kit.Inventory()->AddItem(L"CH2-RED-GLOB", 0, 0, 0, 0, true);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("CH2-RED-GLOB"); }, 300));
    ASSERT_TRUE(kit.UseItemOnObject("CH2-RED-GLOB", Scene()->GetApplyObj()));
    EXPECT_EQ(kit.GameVarInt(sceneId + "_GAME_STATE"), 0);
    EXPECT_TRUE(kit.HintTaskDone(152));
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(kit.SfxPlays("CH2-EditorialOffice/ball_insert"), 1);
    Game::Ball *ball = Scene()->GetBall();
    EXPECT_EQ(ball->mLayer, 24);
    kit.Step(60);
    EXPECT_NEAR(ball->mWidth, 50, 1); // shrunk at the inlet, now rolling
    ASSERT_TRUE(kit.StepUntil([&] { return Holder() == 7; }, 200));
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_EQ(Disc(7)->holeBall->mAlpha, 255);
    EXPECT_EQ(ball->mLayer, 22);
    EXPECT_FALSE(kit.HasItem("CH2-RED-GLOB"));
}

// Each disc turns its linked discs by their ratios; five turns of the pointer are 1800 degrees.
TEST_F(Chapter2_Editorial_MiniGame, LinkedDiscsTurnByTheirRatios) {
    ResumeWithBallIn(0);
    const struct {
        int grab;
        float turn;
        std::vector<std::pair<int, float>> turned; // disc, ratio
        int still;
    } rows[] = {
        {6, 30, {{7, 0.5f}, {5, -0.5f}}, 4}, {5, 30, {{6, -2.0f}, {4, 1.5f}}, 7}, {7, -30, {{6, 2.0f}}, 5}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.grab);
        std::map<int, float> before;
        for (int n = 1; n <= 7; ++n)
            before[n] = Disc(n)->mRotation;
        TurnDisc(row.grab, row.turn);
        EXPECT_NEAR(Disc(row.grab)->mRotation, before[row.grab] + row.turn, 0.5);
        for (const auto &[n, ratio] : row.turned)
            EXPECT_NEAR(Disc(n)->mRotation, before[n] + ratio * row.turn, 1.0) << n;
        EXPECT_FLOAT_EQ(Disc(row.still)->mRotation, before[row.still]);
    }
    const float disc4 = Disc(4)->mRotation;
    TurnDisc(4, 1800);
    EXPECT_NEAR(Disc(4)->mRotation, disc4 + 1800, 0.5);
}

// The ball handed down from disc 7 to disc 1 by turning the discs, out through the latch: the handles
// swing, the game is stored as solved and the scene leaves for the office.
TEST_F(Chapter2_Editorial_MiniGame, SolvedByTurningTheDiscs) {
    ResumeWithBallIn(7);
    // Disc 5 brings disc 6 up to disc 7's hole; 6 takes the ball and hands it straight on to 5.
    TurnDisc(5, 90);
    EXPECT_EQ(kit.SfxPlays("CH2-EditorialOffice/ball_in"), 2);
    EXPECT_EQ(Holder(), 5);
    EXPECT_TRUE(Mire::GetSceneVarBool(Mire::FormatString(L"BALL_DATA_%d", IndexOf(5)), false));
    TurnDisc(3, TurnFor(4, -0.4f, Disc(5)->mRotation));
    EXPECT_EQ(Holder(), 4);
    TurnDisc(2, TurnFor(3, 1.4285715f, Disc(4)->mRotation));
    EXPECT_EQ(Holder(), 3);
    // Disc 2 turned disc 1 round to the top as well: bringing disc 2 up lines all three up, holes up, and
    // the ball runs through disc 2 and disc 1 and out of the latch.
    TurnDisc(1, TurnFor(2, -0.625f, Disc(3)->mRotation));
    EXPECT_EQ(kit.SfxPlays("CH2-EditorialOffice/ball_in"), 6);
    EXPECT_EQ(kit.SfxPlays("CH2-EditorialOffice/ball_in_latch_open"), 1);
    EXPECT_EQ(Holder(), 0);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.GameVarInt(sceneId + "_GAME_STATE") == 1; }, 200));
    EXPECT_TRUE(kit.HintTaskDone(153));
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    kit.Step(110);
    Mire::BaseGameObj *left = kit.Object("CH2-Editorial-Office-Minigame-typography_rychkalev1_a");
    EXPECT_FLOAT_EQ(left->mX, 400);
    EXPECT_FLOAT_EQ(left->mRotation, -25);
    EXPECT_FALSE(LeftForTheOffice());
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForTheOffice(); }, 200));

    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForTheOffice(); }, 40));
}

// Disc 7 turned hole down drops the ball: the discs go back to their start and the ball rolls in again.
// The reset button does the same at any time.
TEST_F(Chapter2_Editorial_MiniGame, DroppedOutAndReset) {
    ResumeWithBallIn(7);
    TurnDisc(7, 120);
    EXPECT_EQ(kit.SfxPlays("CH2-EditorialOffice/ball_drop_out"), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(Scene()->GetRotor()->held, nullptr);
    EXPECT_EQ(Disc(7)->holeBall->mAlpha, 0);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CH2-EditorialOffice/ball_insert") == 1; }, 300));
    EXPECT_NEAR(Disc(7)->mRotation, 0, 0.01);
    EXPECT_NEAR(Disc(6)->mRotation, 180, 0.01);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 300));
    EXPECT_EQ(Holder(), 7);
    EXPECT_EQ(Disc(7)->holeBall->mAlpha, 255);

    TurnDisc(5, 90);
    ASSERT_EQ(Holder(), 5);
    ASSERT_TRUE(kit.Click("CH2-Editorial-Office-Minigame-typography_Reset"));
    EXPECT_EQ(kit.SfxPlays("CH2-EditorialOffice/reset"), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(Holder(), 7); // marked at once, the ball itself comes in again
    EXPECT_FLOAT_EQ(Disc(5)->savedAngle, 270);
    EXPECT_TRUE(Mire::GetSceneVarBool(Mire::FormatString(L"BALL_DATA_%d", IndexOf(7)), false));
    EXPECT_FALSE(Mire::GetSceneVarBool(Mire::FormatString(L"BALL_DATA_%d", IndexOf(5)), false));
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 400));
    EXPECT_EQ(kit.SfxPlays("CH2-EditorialOffice/ball_insert"), 2);
    EXPECT_FLOAT_EQ(Disc(5)->mRotation, 270);
}

// A game left after a turn comes back with the discs where the hand left them and the ball in its disc.
TEST_F(Chapter2_Editorial_MiniGame, LeftAndResumed) {
    ResumeWithBallIn(7);
    TurnDisc(5, 90);
    ASSERT_EQ(Holder(), 5);
    std::map<int, float> angles;
    for (int n = 1; n <= 7; ++n)
        angles[n] = Disc(n)->mRotation;
    Reenter();
    EXPECT_EQ(Holder(), 5);
    EXPECT_EQ(Disc(5)->holeBall->mAlpha, 255);
    for (int n = 1; n <= 7; ++n)
        EXPECT_FLOAT_EQ(Disc(n)->mRotation, angles[n]) << n;
}

// The skip turns every disc to 0 in 2 s, and the ball runs down to the latch and out; without a ball in
// a disc the scene still leaves.
TEST_F(Chapter2_Editorial_MiniGame, SkippedWithItsSkipButton) {
    for (int ballIn : {4, 0}) {
        SCOPED_TRACE(ballIn);
        ResumeWithBallIn(ballIn);
        Mire::HintPanelBtn *button = ContentKit::ChargeSkipButton(kit, Scene());
        ASSERT_NE(button, nullptr);
        int x = 0, y = 0;
        ASSERT_TRUE(kit.PointOfObject(button, x, y));
        const int latches = kit.SfxPlays("CH2-EditorialOffice/ball_in_latch_open");
        kit.ClickAt(x, y);
        EXPECT_EQ(kit.GameVarInt(sceneId + "_GAME_STATE"), 1);
        EXPECT_EQ(Scene()->GetInputLayer(), 1);
        EXPECT_FLOAT_EQ(Disc(7)->savedAngle, 0);
        ASSERT_TRUE(kit.StepUntil([&] { return !Disc(1)->mRotationTween.active; }, 250));
        EXPECT_FLOAT_EQ(Disc(1)->mRotation, 0);
        ASSERT_TRUE(kit.StepUntil([&] { return LeftForTheOffice(); }, 600));
        EXPECT_EQ(kit.SfxPlays("CH2-EditorialOffice/ball_in_latch_open"), latches + (ballIn ? 1 : 0));
        ASSERT_TRUE(kit.EnterScene(kScene));
    }
}

} // namespace Chapter2_Editorial_MiniGame_test
