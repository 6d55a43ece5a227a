// The sudoku of the square's ticket booth played as a player does it: the lever and the blank ticket put
// in, chips carried from the box onto the squares, picked up, thrown away and reset, the grid solved or
// skipped until the ferry ticket comes out; a half-filled grid comes back from its variables alone.
#include "content/minigames_ch1_ch2/Chapter1_Sudoku_MiniGame.h"
#include "framework/MireProfile.h"
#include "gameui/HintPanelBtn.h"
#include "platform/MireString.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace Chapter1_Sudoku_MiniGame_test {

const char kScene[] = "CH1-Square-MG-sydoky";
const char kSquare[] = "Ch1-square";

using Game = Mire::Chapter1_Sudoku_MiniGame;

// Typed from the game's description, row by row.
const int kStart[81] = {6, 0, 4, 7, 0, 1, 0, 0, 3, 5, 8, 0, 0, 9, 4, 0, 6, 0, 0, 3, 0, 0, 2, 6, 0, 0, 0,
                        9, 0, 0, 6, 1, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 7, 0, 2, 0, 0, 9, 0, 6,
                        3, 0, 9, 8, 0, 0, 0, 7, 0, 7, 0, 0, 0, 0, 2, 3, 0, 0, 0, 0, 5, 0, 0, 7, 6, 4, 9};
const int kSolved[81] = {6, 9, 4, 7, 8, 1, 2, 5, 3, 5, 8, 2, 3, 9, 4, 7, 6, 1, 1, 3, 7, 5, 2, 6, 8, 9, 4,
                         9, 5, 8, 6, 1, 3, 4, 2, 7, 2, 6, 3, 4, 7, 9, 5, 1, 8, 4, 7, 1, 2, 5, 8, 9, 3, 6,
                         3, 4, 9, 8, 6, 5, 1, 7, 2, 7, 1, 6, 9, 4, 2, 3, 8, 5, 8, 2, 5, 1, 3, 7, 6, 4, 9};

std::string CellId(int row, int column) {
    char name[64];
    std::snprintf(name, sizeof name, "CH1-Square-MG-sydoky_f_%d%d_a", row + 1, column + 1);
    return name;
}
std::string BoxChip(int digit) {
    char name[64];
    std::snprintf(name, sizeof name, "CH1-Square-MG-sydoky_fishka%d1_a", digit);
    return name;
}

class Chapter1_Sudoku_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter1_Sudoku_MiniGame() : SceneFixture(kScene) {}

    int Var(const std::string &key, int defaultValue = -1) {
        return kit.GameVarInt(sceneId + "_" + key, defaultValue);
    }
    Game::ChipPlaced *Cell(int row, int column) {
        return dynamic_cast<Game::ChipPlaced *>(kit.Object(CellId(row, column)));
    }
    // The index of the cell in the saved keys.
    int CellIndex(int row, int column) {
        const auto &cells = Scene()->GetCells();
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i] == Cell(row, column)) return int(i);
        return -1;
    }
    int Stored(int row, int column) {
        return Var("ChipPlacedNum" + std::to_string(CellIndex(row, column)) + "=");
    }

    void GiveItem(const char *item) {
        kit.Inventory()->AddItem(Mire::WidenString(item), 0, 0, 0, 0, true);
        ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem(item); }, 300)) << item;
    }
    // Uses the item on the board and waits until the panel has taken it.
    void UseItem(const char *item) {
        GiveItem(item);
        ASSERT_TRUE(kit.UseItemOnObject(item, Scene()->GetApplyObj()));
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.HasItem(item) && kit.Inventory()->IsIdle(); }, 300))
            << item;
    }
    void OpenGlass() {
        UseItem("CH2-LEVER-MG");
        UseItem("CH2-BLANK-TICKET");
        ASSERT_EQ(Scene()->GetGameState(), 0);
        kit.Step(60);
    }
    // Takes the digit from the box and sets it on the square.
    void Put(int row, int column, int digit) {
        ASSERT_TRUE(kit.Click(BoxChip(digit))) << digit;
        ASSERT_EQ(Scene()->GetHand()->value, digit);
        ASSERT_TRUE(kit.Click(CellId(row, column))) << row << ", " << column;
    }
    // Stores the digits as a left game would have them, then opens the game again.
    void ResumeWith(const std::vector<std::pair<int, int>> &digits) {
        kit.SetGameVarInt(sceneId + "_GAME_STATE", 0);
        for (const auto &[index, digit] : digits)
            kit.SetGameVarInt(sceneId + "_ChipPlacedNum" + std::to_string(index) + "=", digit);
        Reenter();
    }
    // Every empty square filled with the solution digits except one.
    std::vector<std::pair<int, int>> SolvedBut(int row, int column) {
        std::vector<std::pair<int, int>> digits;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                if (!kStart[r * 9 + c])
                    digits.push_back({CellIndex(r, c), r == row && c == column ? -1 : kSolved[r * 9 + c]});
        return digits;
    }
    // A click on the board where no chip, square or button lies.
    void ClickBeside() {
        const Mire::Vec2 at = kit.Scene()->ViewToScreen(200, 580, false);
        kit.ClickAt(int(at.x + 0.5f), int(at.y + 0.5f));
    }
    bool LeftForTheSquare() { return kit.Manager()->GetRequestedId() == kSquare; }
    // Runs the ending to its leave.
    void RunEnding() {
        ASSERT_TRUE(kit.StepUntil([&] { return LeftForTheSquare(); }, 500));
    }
};

TEST_F(Chapter1_Sudoku_MiniGame, SceneFolderHoldsEveryRecordTheGameReads) {
    std::vector<std::string> ids = {"CH1-Square-MG-sydoky_steklo1_a", "CH1-Square-MG-sydoky_richag1_a",
                                    "CH1-Square-MG-sydoky_richag2_a", "CH1-Square-MG-sydoky_richag3_a",
                                    "CH1-Square-MG-sydoky_bilet_a",   "CH1-Square-MG-sydoky_reset_a",
                                    "CH1-Square-MG-sydoky_reset2_a"};
    for (int digit = 1; digit <= 9; ++digit)
        ids.push_back(BoxChip(digit));
    int empty = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (!kStart[r * 9 + c]) {
                ids.push_back(CellId(r, c));
                ++empty;
            }
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());

    // One cell for every empty square, none for a given; the box chips carry their digits.
    EXPECT_EQ(empty, 46);
    ASSERT_EQ(Scene()->GetCells().size(), 46u);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(Scene()->GridAt(r, c), kStart[r * 9 + c]);
            if (kStart[r * 9 + c]) continue;
            ASSERT_NE(Cell(r, c), nullptr) << r << ", " << c;
            EXPECT_EQ(Cell(r, c)->row, r);
            EXPECT_EQ(Cell(r, c)->column, c);
            EXPECT_EQ(Cell(r, c)->value, -1);
        }
    for (int digit = 1; digit <= 9; ++digit) {
        auto *chip = dynamic_cast<Game::ChipBox *>(kit.Object(BoxChip(digit)));
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->value, digit);
    }
    EXPECT_NE(Scene()->GetResetButton(), nullptr);
}

// The win test takes the rules, not the solution table.
TEST(Chapter1_Sudoku_MiniGame_Rules, AnyCompleteGridWithoutRepeatsWins) {
    Game::Grid solved{}, relabelled{}, repeat{}, start{};
    for (int i = 0; i < 81; ++i) {
        solved[size_t(i)] = kSolved[i];
        start[size_t(i)] = kStart[i];
        // Digits 1 and 2 swapped everywhere: another grid without repeats.
        relabelled[size_t(i)] = kSolved[i] == 1 ? 2 : kSolved[i] == 2 ? 1 : kSolved[i];
    }
    repeat = solved;
    std::swap(repeat[0], repeat[9]); // one column stays right, two rows get a repeat each
    Game::Grid boxRepeat = solved;
    std::swap(boxRepeat[0], boxRepeat[1]); // the rows stay right; two columns break
    const struct {
        const char *name;
        const Game::Grid &grid;
        bool solvedResult;
    } rows[] = {{"solution", solved, true},
                {"relabelled", relabelled, true},
                {"start", start, false},
                {"swapped in a column", repeat, false},
                {"swapped in a row", boxRepeat, false}};
    for (const auto &row : rows)
        EXPECT_EQ(Game::IsSolved(row.grid), row.solvedResult) << row.name;
    EXPECT_EQ(Game::kSolution, solved);
    EXPECT_EQ(Game::kStartGrid, start);
}

// The hot-spot covers the board until the lever and the blank ticket are in; each hand is answered.
TEST_F(Chapter1_Sudoku_MiniGame, TheLeverAndTheBlankTicketOpenTheGlass) {
    EXPECT_EQ(Var("GAME_STATE"), 2);
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(ContentKit::Alpha(kit, "CH1-Square-MG-sydoky_richag1_a"), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, "CH1-Square-MG-sydoky_bilet_a"), 0);
    const float glassX = kit.Object("CH1-Square-MG-sydoky_steklo1_a")->mX;
    // The cells are stored empty from the first visit on.
    EXPECT_EQ(Stored(0, 1), -1);

    ASSERT_TRUE(kit.ClickObject(Scene()->GetApplyObj()));
    kit.Step(5);
    GiveItem("TICKET");
    ASSERT_TRUE(kit.UseItemOnObject("TICKET", Scene()->GetApplyObj()));
    kit.Step(5);
    EXPECT_TRUE(kit.HasItem("TICKET"));
    GiveItem("SNOWSHOE");
    ASSERT_TRUE(kit.UseItemOnObject("SNOWSHOE", Scene()->GetApplyObj()));
    kit.Step(5);
    EXPECT_EQ(kit.remarks,
              (std::vector<std::string>{"bb_ch1_sudoku_MG_I_need_a_lever", "CH2-SUDOKU-WRONG-TICKET",
                                        "bb_you_must_try_something_else"}));

    UseItem("CH2-LEVER-MG");
    EXPECT_FALSE(kit.HasItem("CH2-LEVER-MG"));
    EXPECT_EQ(kit.SfxPlays("Chapter1_Square/lever_in"), 1);
    EXPECT_TRUE(kit.HintTaskDone(186));
    EXPECT_EQ(kit.GameVarInt("CH2_SUDOKU_LEVER_PLACED"), 1);
    EXPECT_EQ(Var("GAME_STATE"), 2);
    kit.remarks.clear();
    ASSERT_TRUE(kit.ClickObject(Scene()->GetApplyObj()));
    kit.Step(5);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_ch1_sudoku_MG_I_need_a_ticket"});

    // Left with one item in, the game keeps it.
    Reenter();
    EXPECT_EQ(ContentKit::Alpha(kit, "CH1-Square-MG-sydoky_richag1_a"), 255);
    EXPECT_EQ(ContentKit::Alpha(kit, "CH1-Square-MG-sydoky_bilet_a"), 0);
    EXPECT_FLOAT_EQ(kit.Object("CH1-Square-MG-sydoky_steklo1_a")->mX, glassX);

    UseItem("CH2-BLANK-TICKET");
    EXPECT_EQ(kit.SfxPlays("Chapter1_Square/card_insert"), 1);
    EXPECT_TRUE(kit.HintTaskDone(185));
    EXPECT_EQ(kit.GameVarInt("CH2_SUDOKU_BLANK_TICKET_PLACED"), 1);
    EXPECT_EQ(Var("GAME_STATE"), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    kit.Step(60);
    EXPECT_FLOAT_EQ(kit.Object("CH1-Square-MG-sydoky_steklo1_a")->mX, glassX - 50);
    EXPECT_EQ(ContentKit::Alpha(kit, "CH1-Square-MG-sydoky_bilet_a"), 255);
}

// Every square filled from the box: the lever runs down and back, the ticket is stamped and slides
// out, the ferry ticket is handed over, the game is stored as solved and the scene leaves.
TEST_F(Chapter1_Sudoku_MiniGame, SolvedByPlay) {
    OpenGlass();
    int last = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (!kStart[r * 9 + c]) last = r * 9 + c;
    for (int i = 0; i < 81; ++i) {
        if (kStart[i]) continue;
        const int r = i / 9, c = i % 9;
        Put(r, c, kSolved[i]);
        EXPECT_EQ(Cell(r, c)->value, kSolved[i]);
        EXPECT_EQ(Scene()->GridAt(r, c), kSolved[i]);
        EXPECT_EQ(Stored(r, c), kSolved[i]);
        EXPECT_EQ(Scene()->GetHand()->value, -1);
        if (i != last) {
            ASSERT_EQ(Scene()->GetInputLayer(), 0) << i;
        }
    }
    EXPECT_EQ(kit.SfxPlays("Chapter1_Square/sudoku"), 46);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_TRUE(Cell(0, 1)->mGlow);
    EXPECT_EQ(Var("GAME_STATE"), 0);

    ASSERT_TRUE(
        kit.StepUntil([&] { return kit.SfxPlays("CH1-sguare-Minigame-kassa/ticket_stamp") == 1; }, 100));
    EXPECT_EQ(ContentKit::Alpha(kit, "CH1-Square-MG-sydoky_richag1_a"), 0);
    EXPECT_FALSE(kit.HasItem("CH2-FERRY-TICKET"));
    ASSERT_TRUE(kit.StepUntil([&] { return Var("GAME_STATE") == 1; }, 300));
    EXPECT_FLOAT_EQ(kit.Object("CH1-Square-MG-sydoky_bilet_a")->mX, 400);
    EXPECT_FLOAT_EQ(kit.Object("CH1-Square-MG-sydoky_bilet_a")->mY, 568);
    EXPECT_EQ(ContentKit::Alpha(kit, "CH1-Square-MG-sydoky_richag1_a"), 255);
    EXPECT_EQ(ContentKit::Alpha(kit, "CH1-Square-MG-sydoky_richag2_a"), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, "CH1-Square-MG-sydoky_richag3_a"), 0);
    EXPECT_TRUE(kit.HintTaskDone(187));
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    RunEnding();
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("CH2-FERRY-TICKET"); }, 300));

    // Opened again, it shows the digits and leaves at once; no second ticket.
    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(Cell(8, 0)->value, 8);
    EXPECT_EQ(Cell(8, 0)->mAlpha, 255);
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForTheSquare(); }, 40));
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/ticket_stamp"), 1);
}

// What the hand, the squares, the background and the reset button do with each click.
TEST_F(Chapter1_Sudoku_MiniGame, ChipsInTheHandAndOnTheSquares) {
    OpenGlass();
    Game::BigObj *hand = Scene()->GetHand();

    // Another box chip replaces the digit in the hand, silently.
    ASSERT_TRUE(kit.Click(BoxChip(3)));
    ASSERT_TRUE(kit.Click(BoxChip(9)));
    EXPECT_EQ(hand->value, 9);
    EXPECT_EQ(hand->chip->mAlpha, 255);
    ASSERT_TRUE(kit.Click(CellId(0, 1)));
    EXPECT_EQ(Cell(0, 1)->value, 9);
    EXPECT_EQ(Stored(0, 1), 9);
    EXPECT_EQ(kit.SfxPlays("Chapter1_Square/sudoku"), 1);

    // A chip in the hand never overwrites a digit, but the squares are saved.
    kit.SetGameVarInt(sceneId + "_ChipPlacedNum" + std::to_string(CellIndex(0, 1)) + "=", 4);
    ASSERT_TRUE(kit.Click(BoxChip(2)));
    ASSERT_TRUE(kit.Click(CellId(0, 1)));
    EXPECT_EQ(Cell(0, 1)->value, 9);
    EXPECT_EQ(hand->value, 2);
    EXPECT_EQ(Stored(0, 1), 9);

    // A click on the board beside the squares throws the chip away.
    ClickBeside();
    EXPECT_EQ(hand->value, -1);
    kit.Step(30);
    EXPECT_EQ(hand->chip->mAlpha, 0);

    // Picked up from its square, the digit leaves square and grid at once.
    ASSERT_TRUE(kit.Click(CellId(0, 1)));
    EXPECT_EQ(hand->value, 9);
    EXPECT_EQ(Cell(0, 1)->value, -1);
    EXPECT_EQ(Scene()->GridAt(0, 1), 0);
    EXPECT_EQ(Stored(0, 1), -1);
    // An empty hand on an empty square changes nothing.
    ClickBeside();
    ASSERT_TRUE(kit.Click(CellId(0, 4)));
    EXPECT_EQ(hand->value, -1);
    EXPECT_EQ(Cell(0, 4)->value, -1);

    // Only a single left click counts, and the others save nothing.
    Put(0, 4, 8);
    ASSERT_TRUE(kit.Click(BoxChip(5)));
    kit.SetGameVarInt(sceneId + "_ChipPlacedNum" + std::to_string(CellIndex(0, 4)) + "=", 3);
    const struct { int button, clicks; } presses[] = {{1, 1}, {2, 1}, {0, 2}};
    for (const auto &press : presses) {
        Cell(0, 4)->OnMouseDown(Cell(0, 4), 0, 0, press.button, press.clicks);
        Cell(0, 6)->OnMouseDown(Cell(0, 6), 0, 0, press.button, press.clicks);
        Scene()->GetResetButton()->OnMouseDown(Scene()->GetResetButton(), 0, 0, press.button, press.clicks);
        EXPECT_EQ(Cell(0, 4)->value, 8);
        EXPECT_EQ(Cell(0, 6)->value, -1);
        EXPECT_EQ(hand->value, 5);
        EXPECT_EQ(Stored(0, 4), 3);
    }
    EXPECT_EQ(kit.SfxPlays("Chapter1_Square/mg_reset_02"), 0);

    // Reset clears the squares and leaves the chip in the hand; the stored digits stay until the next
    // click on a square, so a game left right after a reset comes back as it was.
    kit.SetGameVarInt(sceneId + "_ChipPlacedNum" + std::to_string(CellIndex(0, 4)) + "=", 8);
    ASSERT_TRUE(kit.Click("CH1-Square-MG-sydoky_reset_a"));
    EXPECT_EQ(kit.SfxPlays("Chapter1_Square/mg_reset_02"), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(Cell(0, 4)->value, -1);
    EXPECT_EQ(Scene()->GridAt(0, 4), 0);
    EXPECT_EQ(Scene()->GridAt(0, 0), 6);
    EXPECT_EQ(hand->value, 5);
    kit.Step(45);
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, "CH1-Square-MG-sydoky_reset_a"), 255);
    EXPECT_EQ(ContentKit::Alpha(kit, "CH1-Square-MG-sydoky_reset2_a"), 0);
    EXPECT_EQ(Stored(0, 4), 8);

    Reenter();
    EXPECT_EQ(Cell(0, 4)->value, 8);
    EXPECT_EQ(Cell(0, 4)->mAlpha, 255);
    EXPECT_EQ(Scene()->GridAt(0, 4), 8);
    EXPECT_EQ(Scene()->GetHand()->value, -1); // the digit in the hand is not kept
    EXPECT_EQ(Cell(0, 1)->value, -1);
}

// A grid complete but for one repeat stays in play without a word; the right digit then ends it.
TEST_F(Chapter1_Sudoku_MiniGame, OneRepeatLeavesTheGameInPlay) {
    OpenGlass();
    ResumeWith(SolvedBut(0, 1));
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Cell(0, 2), nullptr); // a given
    EXPECT_EQ(Cell(0, 4)->value, 8);
    EXPECT_EQ(Cell(0, 4)->mAlpha, 255);
    Put(0, 1, 5); // 5 stands in the row already
    kit.Step(80);
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/ticket_stamp"), 0);
    EXPECT_TRUE(kit.remarks.empty());
    ASSERT_TRUE(kit.Click(CellId(0, 1)));
    ClickBeside();
    Put(0, 1, 9);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    RunEnding();
    EXPECT_TRUE(kit.StepUntil([&] { return kit.HasItem("CH2-FERRY-TICKET"); }, 300));
    EXPECT_EQ(Var("GAME_STATE"), 1);
}

// The skip keeps the right digits, fades the others out and back with the solution's, and runs the
// ending; the game stays in play until the ferry ticket is handed over, so an ending cut short runs again
// on the next visit.
TEST_F(Chapter1_Sudoku_MiniGame, SkippedWithItsSkipButton) {
    OpenGlass();
    Put(0, 1, 9); // right
    Put(0, 4, 3); // wrong
    Mire::HintPanelBtn *button = ContentKit::ChargeSkipButton(kit, Scene());
    ASSERT_NE(button, nullptr);
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOfObject(button, x, y));
    kit.ClickAt(x, y);
    EXPECT_EQ(Var("GAME_STATE"), 0);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_FALSE(Cell(0, 1)->mFadeTween.active);
    EXPECT_TRUE(Cell(0, 4)->mFadeTween.active);
    EXPECT_EQ(Cell(0, 4)->value, 8);
    EXPECT_EQ(Cell(8, 0)->value, 8);
    for (int i = 0; i < 81; ++i)
        EXPECT_EQ(Scene()->GridAt(i / 9, i % 9), kSolved[i]) << i;
    EXPECT_EQ(Stored(8, 0), 8);
    kit.Step(45);
    EXPECT_EQ(Cell(0, 4)->mAlpha, 255);
    EXPECT_TRUE(Cell(0, 4)->mGlow);
    EXPECT_FALSE(kit.HasItem("CH2-FERRY-TICKET"));

    // Cut short before the ticket comes out: the next visit runs the ending again.
    Reenter();
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    RunEnding();
    EXPECT_TRUE(kit.StepUntil([&] { return kit.HasItem("CH2-FERRY-TICKET"); }, 300));
    EXPECT_EQ(Var("GAME_STATE"), 1);
    EXPECT_TRUE(kit.HintTaskDone(187));
}

// A grid stored complete runs its ending as soon as the game opens and holds the input through it, as
// the ending after the last chip does: no chip comes off its square, early in the ending or late.
TEST_F(Chapter1_Sudoku_MiniGame, AGridSolvedOnEntryLocksItsEnding) {
    OpenGlass();
    ResumeWith(SolvedBut(-1, -1));
    EXPECT_EQ(Scene()->GetGameState(), 0);
    for (const int steps : {1, 60}) {
        SCOPED_TRACE(steps);
        kit.Step(steps);
        EXPECT_EQ(Scene()->GetInputLayer(), 1);
        EXPECT_FALSE(kit.Click(CellId(0, 1)));
        // Sent where the chip lies all the same.
        int x = 0, y = 0;
        ASSERT_TRUE(kit.SpotOf(CellId(0, 1), x, y));
        kit.ClickAt(x, y);
        kit.Step();
        EXPECT_EQ(Cell(0, 1)->value, 9);
        EXPECT_EQ(Scene()->GridAt(0, 1), 9);
        EXPECT_EQ(Stored(0, 1), 9);
        EXPECT_EQ(Scene()->GetHand()->value, -1);
    }
    RunEnding();
    EXPECT_TRUE(kit.StepUntil([&] { return kit.HasItem("CH2-FERRY-TICKET"); }, 300));
    EXPECT_EQ(Var("GAME_STATE"), 1);
}

// A replay from the bonus menu (save slot 3) runs the whole ending but hands over no ferry ticket.
TEST_F(Chapter1_Sudoku_MiniGame, ReplayGivesNoFerryTicket) {
    OpenGlass();
    ResumeWith(SolvedBut(4, 4));
    Mire::Profile::GetInstance()->SetSaveSlot(3);
    Put(4, 4, 7);
    const bool ended = kit.StepUntil([&] { return Var("GAME_STATE") == 1; }, 400);
    kit.Step(30);
    Mire::Profile::GetInstance()->SetSaveSlot(0);
    ASSERT_TRUE(ended);
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/ticket_stamp"), 1);
    EXPECT_TRUE(kit.HintTaskDone(187));
    EXPECT_FALSE(kit.HasItem("CH2-FERRY-TICKET"));
}

} // namespace Chapter1_Sudoku_MiniGame_test
