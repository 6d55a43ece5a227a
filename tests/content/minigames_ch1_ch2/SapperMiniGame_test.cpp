// The ticket machine of the square played through the window: the blank ticket goes in beside the
// board, chips open (the walk through empty chips, the stars), flags count only on mines, a mine blows
// the board back to its start, the cleared board stamps the ticket, and the stamped ticket taken solves
// the game; the skip and the bonus menu's replay; a visit in play always starts the fixed board afresh.
#include "content/minigames_ch1_ch2/SapperMiniGame.h"
#include "framework/MireProfile.h"
#include "framework/QuibApp.h"
#include "gameui/HardMode.h"
#include "gameui/HintPanelBtn.h"
#include "host/HostUtf8.h"
#include "host/HostWindow.h"
#include "objects/AnimSprite.h"
#include "objects/Text.h"
#include "platform/KWindow.h"
#include "platform/MireAppData.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace SapperMiniGame_test {

using Game = Mire::SapperMiniGame;
using Cell = std::pair<int, int>; // row, column

const char kScene[] = "CH1-sguare-Minigame-kassa";
const char kStateKey[] = "CH1-sguare-Minigame-kassa_GAME_STATE";

// Typed from the machine's description: the ten mines.
const std::set<Cell> kMines = {{1, 1}, {1, 3}, {3, 1}, {3, 3}, {6, 1},
                               {1, 6}, {4, 6}, {7, 4}, {2, 8}, {5, 8}};

// The board's pictures as the scene folder names them.
const char kLaidPicture[] = "CH1_KASSA_FISHKPOLOGEN4_A";
const char kFlagPicture[] = "CH1_KASSA_FLAG_A";
const char kVioletPicture[] = "CH1_KASSA_ZVEZDAFIOLET_A";
const char kOrangePicture[] = "CH1_KASSA_ZVEZDAORANG_A";
const char kGreenPicture[] = "CH1_KASSA_ZVEZDAZELEN_A";
const char kDotPicture[] = "CH1_KASSA_TOCHKA_A";

class SapperMiniGame : public ContentKit::SceneFixture<Game> {
protected:
    SapperMiniGame() : SceneFixture(kScene) {}
    void TearDown() override { Mire::SwitchSaveSlot(0); }

    // The board in play, as on a visit after the ticket went in.
    void EnterInPlay() {
        ASSERT_TRUE(kit.EnterScene("PH_Hall"));
        kit.SetGameVarInt(kStateKey, 0);
        Enter();
        ASSERT_EQ(Scene()->GetGameState(), 0);
    }
    // Away to the hall and back: the scene is built again from the saved variables.
    void Revisit() {
        ASSERT_TRUE(kit.EnterScene("PH_Hall"));
        Enter();
    }

    Host::Window *Window() { return kit.Scene()->GetApp()->GetWindow()->getHostWindow(); }
    // A press and release of a mouse button (the window's numbering: 1 left, 2 right) over the cell.
    void PressCell(const Cell &cell, int windowButton) {
        int x = 0, y = 0;
        ASSERT_TRUE(kit.PointOfObject(Scene()->GetCellSprite(cell.first, cell.second), x, y));
        kit.MoveMouse(x, y);
        Window()->injectMouseButton(windowButton, true, 1, x, y);
        kit.Step();
        Window()->injectMouseButton(windowButton, false, 1, x, y);
        kit.Step();
    }
    // The second press of a double click as the scene receives it (the window sends the first press of
    // the pair as a single click before it).
    void SecondPressOn(const Cell &cell, int button) {
        int x = 0, y = 0;
        ASSERT_TRUE(kit.PointOfObject(Scene()->GetCellSprite(cell.first, cell.second), x, y));
        kit.Scene()->MouseDownButton(x, y, button, 2);
        kit.Scene()->MouseUpButton(x, y, button, 2);
        kit.Step();
    }
    // Steps until the board takes clicks again.
    void WaitForBoard() {
        ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene()->GetInputLayer() == 0; }, 500));
    }
    // The stars' and the chips' fades.
    void WaitForFades() { kit.Step(25); }
    void Open(const Cell &cell) {
        PressCell(cell, 1);
        WaitForBoard();
    }
    void Flag(const Cell &cell) { PressCell(cell, 2); }

    std::set<Cell> OpenedCells() {
        std::set<Cell> opened;
        for (int row = 0; row < Game::kRows; ++row)
            for (int column = 0; column < Game::kColumns; ++column)
                if (Scene()->IsCellOpened(row, column)) opened.insert({row, column});
        return opened;
    }
    int MarkAlpha(const Cell &cell, int mark) {
        Mire::AnimSprite *sprite = Scene()->GetCellMark(cell.first, cell.second, mark);
        return sprite ? sprite->mAlpha : -1;
    }
    std::string MarkPicture(const Cell &cell, int mark) {
        Mire::AnimSprite *sprite = Scene()->GetCellMark(cell.first, cell.second, mark);
        return sprite ? Host::WideToUtf8(sprite->GetImageId()) : std::string();
    }
    // The marks a cell shows (alpha 255), by the pictures they wear.
    std::set<std::string> ShownMarks(const Cell &cell) {
        std::set<std::string> shown;
        for (int mark = 0; mark < 6; ++mark)
            if (MarkAlpha(cell, mark) == 255) shown.insert(MarkPicture(cell, mark));
        return shown;
    }
    std::string Counter() { return Host::WideToUtf8(Scene()->GetCounter()->GetText()); }
    bool Closed(const Cell &cell) { return Scene()->GetCellFlags(cell.first, cell.second) & Game::kClosed; }

    // Holds the item and clicks with it at a scene point.
    void UseItemAt(const std::string &item, float x, float y) {
        if (item != "NOTHING") {
            ASSERT_TRUE(kit.HoldItem(item));
        }
        const Mire::Vec2 at = kit.Scene()->ViewToScreen(x, y, false);
        kit.MoveMouse(int(at.x) + 1, int(at.y));
        kit.MoveMouse(int(at.x), int(at.y));
        kit.ClickAt(int(at.x), int(at.y));
        kit.Step(10);
    }
    void GiveItem(const char *item) {
        kit.Inventory()->AddItem(Mire::WidenString(item), 0, 0, 0, 0, true);
        ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem(item) && kit.Inventory()->IsIdle(); }, 300));
    }
    void PressSkip() {
        Mire::HintPanelBtn *button = ContentKit::ChargeSkipButton(kit, Scene());
        ASSERT_NE(button, nullptr);
        int x = 0, y = 0;
        ASSERT_TRUE(kit.PointOfObject(button, x, y));
        kit.ClickAt(x, y);
    }
};

// Every record the machine's code looks for by a part of its name, as the scene folder names them.
TEST_F(SapperMiniGame, SceneFolderHoldsEveryRecordTheMachineUses) {
    const std::vector<std::string> ids = {
        "CH1-sguare-Minigame-kassa_bilet_f",          "CH1-sguare-Minigame-kassa_fishka_a",
        "CH1-sguare-Minigame-kassa_tochka_a",         "CH1-sguare-Minigame-kassa_fishkpologen2_a",
        "CH1-sguare-Minigame-kassa_fishkpologen3_a",  "CH1-sguare-Minigame-kassa_fishkpologen4_a",
        "CH1-sguare-Minigame-kassa_flag_a",           "CH1-sguare-Minigame-kassa_zvezdafiolet_a",
        "CH1-sguare-Minigame-kassa_zvezdaorang_a",    "CH1-sguare-Minigame-kassa_zvezdazelen_a",
        "CH1-sguare-Minigame-kassa_ruchka1_handle_a", "CH1-sguare-Minigame-kassa_ruchka2_handle_a",
        "CH1-sguare-Minigame-kassa_ruchka3_handle_a", "CH1-sguare-Minigame-kassa_reset1_a",
        "CH1-sguare-Minigame-kassa_reset2_a",         "CH1-sguare-Minigame-kassa_primertext_f"};
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    // The marks copy the pictures of their records; the templates themselves are hidden.
    EXPECT_EQ(MarkPicture({0, 0}, Game::kFlagMark), kFlagPicture);
    EXPECT_FALSE(kit.Object("CH1-sguare-Minigame-kassa_flag_a")->mVisible);
    EXPECT_EQ(Host::WideToUtf8(Scene()->GetCellSprite(0, 0)->GetImageId()), "CH1_KASSA_CHIP");
    EXPECT_EQ(kit.BoxesNaming({"kassa", "SUMMERTIME", "Arial16", "SetLayer"}), std::vector<std::string>());
}

// Where the ticket goes in: only beside the board, only the blank ticket, with the machine's remarks.
TEST_F(SapperMiniGame, TakesTheBlankTicketOnlyBesideTheBoard) {
    EXPECT_EQ(Scene()->GetGameState(), 2);
    EXPECT_EQ(Scene()->GetTicket()->mAlpha, 0);
    EXPECT_EQ(Scene()->GetCounter()->mAlpha, 0);
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);
    GiveItem("TICKET");
    GiveItem("POUCH");

    const float boardX = 500, boardY = 300, besideX = 1000, besideY = 400;
    const struct {
        const char *item;
        float x, y;
        int mode;
        const char *remark;
    } rows[] = {
        {"NOTHING", boardX, boardY, Mire::kGameModeCasual, "bb_sapper_minigame_i_dont_know"},
        {"NOTHING", boardX, boardY, Mire::kGameModeAdvanced, "NO_CASUAL_WRONG_ITEM1"},
        {"TICKET", boardX, boardY, Mire::kGameModeCasual, "bb_you_must_try_something_else"},
        {"NOTHING", besideX, besideY, Mire::kGameModeCasual, "bb_sapper_minigame_need_blank_for_ticket_here"},
        {"POUCH", besideX, besideY, Mire::kGameModeCasual, "bb_you_must_try_something_else"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.item) + " " + row.remark);
        Mire::HardMode::SetMode(row.mode);
        kit.remarks.clear();
        UseItemAt(row.item, row.x, row.y);
        EXPECT_EQ(kit.remarks, std::vector<std::string>{row.remark});
        ASSERT_TRUE(
            kit.StepUntil([&] { return kit.HeldItem() == "NOTHING" && kit.Inventory()->IsIdle(); }, 300));
        EXPECT_TRUE(kit.HasItem("TICKET"));
        EXPECT_EQ(Scene()->GetGameState(), 2);
    }
    EXPECT_FALSE(kit.HintTaskDone(42));

    UseItemAt("TICKET", besideX, besideY);
    kit.Step(60);
    EXPECT_FALSE(kit.HasItem("TICKET"));
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(kit.GameVarInt(kStateKey, -1), 0);
    EXPECT_EQ(kit.GameVarInt("CH1_SAPPER_TICKET_PLACED"), 1);
    EXPECT_TRUE(kit.HintTaskDone(42));
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/card_insert"), 1);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(Scene()->GetTicket()->mAlpha, 255);
    EXPECT_EQ(Scene()->GetCounter()->mAlpha, 255);
    EXPECT_EQ(Counter(), "10");
    // The board now takes the clicks the hot spot took before.
    Open({5, 3});
    EXPECT_TRUE(Scene()->IsCellOpened(5, 3));
}

// The walk opens empty chips and goes on only through empty ones, right, down, left and up; an opened
// chip shows the star of its count.
TEST_F(SapperMiniGame, OpensChipsAsTheWalkReachesThem) {
    EnterInPlay();
    Open({5, 3});
    EXPECT_EQ(OpenedCells(),
              (std::set<Cell>{{5, 3}, {5, 4}, {5, 5}, {6, 4}, {4, 4}, {6, 3}, {5, 2}, {4, 3}}));
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/step_mg"), 1);
    for (const Cell &diagonal : {Cell{4, 2}, Cell{4, 5}, Cell{6, 2}, Cell{6, 5}})
        EXPECT_TRUE(Closed(diagonal)) << diagonal.first << "," << diagonal.second;
    EXPECT_EQ(Scene()->GetCellSprite(5, 3)->mAlpha, 0);

    Open({8, 0});
    std::set<Cell> corner;
    for (const Cell &cell : OpenedCells())
        if (cell.first >= 7) corner.insert(cell);
    EXPECT_EQ(corner, (std::set<Cell>{{8, 0}, {8, 1}, {8, 2}, {8, 3}, {7, 2}, {7, 1}, {7, 0}}));

    for (const Cell &cell : {Cell{2, 2}, Cell{0, 2}, Cell{0, 0}})
        Open(cell);
    WaitForFades();
    const struct {
        Cell cell;
        std::set<std::string> marks;
    } looks[] = {{{2, 2}, {kLaidPicture, kGreenPicture}},
                 {{0, 2}, {kLaidPicture, kOrangePicture}},
                 {{0, 0}, {kLaidPicture, kVioletPicture}},
                 {{5, 3}, {kLaidPicture}},
                 {{4, 2}, {}}};
    for (const auto &look : looks)
        EXPECT_EQ(ShownMarks(look.cell), look.marks) << look.cell.first << "," << look.cell.second;
    EXPECT_EQ(Scene()->GetGameState(), 0);

    // Opened chips take no clicks; a double click opens nothing.
    Open({5, 3});
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/step_mg"), 5);
    SecondPressOn({0, 8}, 0);
    kit.Step(60);
    EXPECT_TRUE(Closed({0, 8}));
    SecondPressOn({0, 8}, 1);
    kit.Step(25);
    EXPECT_FALSE(Scene()->GetCellFlags(0, 8) & Game::kFlagged);
    EXPECT_EQ(MarkAlpha({0, 8}, Game::kFlagMark), 0);
}

// Flags: the counter follows flags on mines only; a flag comes off with either button; a flagged chip
// that the walk reaches opens and keeps its flag.
TEST_F(SapperMiniGame, FlagsCountOnlyOnMines) {
    EnterInPlay();
    Flag({0, 0});
    kit.Step(25);
    EXPECT_EQ(Counter(), "10");
    EXPECT_EQ(MarkAlpha({0, 0}, Game::kFlagMark), 255);
    EXPECT_TRUE(Scene()->GetCellFlags(0, 0) & Game::kFlagged);
    // A left click on a flag only takes it off.
    PressCell({0, 0}, 1);
    kit.Step(25);
    EXPECT_FALSE(Scene()->GetCellFlags(0, 0) & Game::kFlagged);
    EXPECT_TRUE(Closed({0, 0}));
    EXPECT_EQ(MarkAlpha({0, 0}, Game::kFlagMark), 0);

    int left = 10;
    for (const Cell &mine : kMines) {
        Flag(mine);
        EXPECT_EQ(Counter(), std::to_string(--left));
    }
    EXPECT_EQ(Scene()->GetMinesLeft(), 0);
    Flag({1, 1}); // the right button takes a flag off too
    EXPECT_EQ(Counter(), "1");
    PressCell({3, 3}, 1);
    EXPECT_EQ(Counter(), "2");

    Flag({5, 4});
    Open({5, 3});
    EXPECT_TRUE(Scene()->IsCellOpened(5, 4));
    EXPECT_TRUE(Scene()->GetCellFlags(5, 4) & Game::kFlagged);
    EXPECT_EQ(MarkAlpha({5, 4}, Game::kFlagMark), 255);
    PressCell({5, 4}, 1);
    kit.Step(25);
    EXPECT_FALSE(Scene()->GetCellFlags(5, 4) & Game::kFlagged);
    EXPECT_EQ(MarkAlpha({5, 4}, Game::kFlagMark), 0);
    EXPECT_EQ(Counter(), "2");
}

// A mine: the explosion over it, every mine's dot, then the same board closed again with the counter
// at 10; the reset lever does the same at once.
TEST_F(SapperMiniGame, AMineOrTheLeverStartsTheSameBoardAgain) {
    EnterInPlay();
    Open({5, 3});
    Flag({1, 3});
    EXPECT_EQ(Counter(), "9");
    PressCell({1, 1}, 1);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CH1-sguare-Minigame-kassa/explosion") == 1; }, 100));
    kit.Step(22);
    Mire::AnimSprite *boom = Scene()->GetExplosion();
    EXPECT_EQ(boom->mAlpha, 255);
    EXPECT_FLOAT_EQ(boom->mX, 342);
    EXPECT_FLOAT_EQ(boom->mY, 135);
    EXPECT_EQ(Host::WideToUtf8(boom->GetAnimationId()), "ANIM_BOOM");
    EXPECT_EQ(kit.BoxesNaming({"BOOM"}), std::vector<std::string>());
    for (const Cell &mine : kMines)
        EXPECT_EQ(MarkAlpha(mine, Game::kMineDot), 255);
    EXPECT_EQ(MarkPicture({1, 1}, Game::kMineDot), kDotPicture);
    EXPECT_NE(kit.Scene()->GetInputLayer(), 0);

    WaitForBoard();
    EXPECT_EQ(boom->mAlpha, 0);
    EXPECT_EQ(OpenedCells(), std::set<Cell>());
    for (int row = 0; row < Game::kRows; ++row)
        for (int column = 0; column < Game::kColumns; ++column) {
            EXPECT_EQ(Scene()->GetCellFlags(row, column), kMines.count({row, column}) ? 3 : 1);
            EXPECT_EQ(ShownMarks({row, column}), std::set<std::string>());
        }
    EXPECT_EQ(Counter(), "10");
    EXPECT_EQ(Scene()->GetGameState(), 0);

    Open({8, 0});
    Flag({1, 1});
    // The lever takes the press, not its picture.
    ASSERT_TRUE(kit.ClickObject(Scene()->GetResetButton())) << kit.refusal;
    EXPECT_EQ(OpenedCells(), std::set<Cell>());
    EXPECT_EQ(Counter(), "10");
    EXPECT_EQ(Scene()->GetCellFlags(1, 1), 3);
    EXPECT_NE(kit.Scene()->GetInputLayer(), 0); // the lever moves
    WaitForBoard();
    EXPECT_EQ(Scene()->GetGameState(), 0);

    // The board is never saved: a later visit starts it afresh.
    Open({8, 0});
    Revisit();
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(OpenedCells(), std::set<Cell>());
}

// The whole board cleared by play, with a flag on a safe chip the walk opens and one on a mine; the
// stamped ticket waits across a visit; taken, it solves the game and the machine lets the player go.
TEST_F(SapperMiniGame, SolvedByPlayAndTheStampedTicketTaken) {
    EnterInPlay();
    Flag({5, 4});
    Flag({7, 4});
    const Cell clicks[] = {{0, 8}, {5, 3}, {6, 6}, {8, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5},
                           {0, 6}, {1, 0}, {1, 2}, {1, 4}, {1, 5}, {1, 7}, {2, 0}, {2, 1}, {2, 2}, {2, 3},
                           {2, 4}, {2, 5}, {2, 6}, {2, 7}, {3, 0}, {3, 2}, {3, 4}, {3, 5}, {3, 6}, {3, 7},
                           {3, 8}, {4, 0}, {4, 1}, {4, 2}, {4, 5}, {4, 7}, {4, 8}};
    for (const Cell &cell : clicks)
        Open(cell);
    EXPECT_EQ(Scene()->GetGameState(), 0);
    for (const Cell &cell : {Cell{5, 0}, Cell{5, 1}, Cell{5, 7}, Cell{6, 0}, Cell{6, 2}, Cell{7, 3}}) {
        ASSERT_FALSE(Scene()->IsBoardCleared());
        Open(cell);
    }
    EXPECT_EQ(Scene()->GetGameState(), 0);
    kit.remarks.clear();
    // The last chip is clicked while the board test of the reveal before it is still due; a mine clicked
    // on the cleared board before the stamp opens nothing. One stamp follows.
    Open({8, 4});
    PressCell({1, 1}, 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetGameState() == 4; }, 30));
    EXPECT_FALSE(Scene()->IsCellOpened(1, 1));
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/explosion"), 0);
    WaitForFades();
    EXPECT_TRUE(Scene()->IsBoardCleared());
    EXPECT_EQ(OpenedCells().size(), 71u);
    EXPECT_EQ(Scene()->GetGameState(), 4);
    EXPECT_EQ(kit.GameVarInt(kStateKey, -1), 4);
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/ticket_stamp"), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_sapper_minigame_i_can_take_ticket"});
    EXPECT_EQ(Counter(), "0");
    EXPECT_TRUE(Scene()->GetTicket()->mGlow);
    EXPECT_FALSE(Scene()->GetResetButton()->mMouseEnabled);
    for (const Cell &mine : kMines)
        EXPECT_EQ(MarkAlpha(mine, Game::kFlagMark), 255);
    EXPECT_FALSE(Scene()->GetCellSprite(0, 0)->mMouseEnabled);
    EXPECT_FALSE(kit.HasItem("TICKETFULL"));

    // Coming back before taking it: the mines flagged, the board inert, the ticket ready (no glow).
    Revisit();
    EXPECT_EQ(Scene()->GetGameState(), 4);
    EXPECT_EQ(Counter(), "0");
    ASSERT_TRUE(kit.StepUntil([&] { return MarkAlpha({7, 4}, Game::kFlagMark) == 255; }, 100));
    for (const Cell &mine : kMines)
        EXPECT_EQ(MarkAlpha(mine, Game::kFlagMark), 255);
    EXPECT_FALSE(Scene()->GetCellSprite(4, 4)->mMouseEnabled);
    EXPECT_FALSE(Scene()->GetTicket()->mGlow);
    EXPECT_EQ(kit.remarks.back(), "bb_sapper_minigame_i_can_take_ticket");

    ASSERT_TRUE(kit.Click("CH1-sguare-Minigame-kassa_bilet_f"));
    EXPECT_EQ(kit.GameVarInt(kStateKey, -1), 1);
    EXPECT_TRUE(kit.HintTaskDone(43));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("TICKETFULL"); }, 500));
    EXPECT_EQ(Scene()->GetTicket()->mAlpha, 0);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == "Ch1-square"; }, 400));
    EXPECT_EQ(kit.GameVarInt(kStateKey, -1), 1);

    // A solved machine sends the player straight back.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() != kScene; }, 200));
    ASSERT_TRUE(kit.EnterScene(kScene));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == "Ch1-square"; }, 60));
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/ticket_stamp"), 1);
}

// The skip stamps the ticket over the board as it stands and stores 3 then 4; the bonus menu's replay
// (save slot 3) goes back to the menu at the stamping step, with no ticket and the skip stored.
TEST_F(SapperMiniGame, SkipStampsTheTicketAndTheReplayEndsThere) {
    EnterInPlay();
    Open({5, 3});
    kit.Step(40); // the panel with the skip button slides in
    PressSkip();
    EXPECT_EQ(kit.GameVarInt(kStateKey, -1), 3);
    kit.Step(45);
    EXPECT_EQ(kit.GameVarInt(kStateKey, -1), 4);
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/ticket_stamp"), 1);
    EXPECT_TRUE(Closed({0, 0}));
    EXPECT_EQ(MarkAlpha({0, 0}, Game::kLaidMark), 255);
    EXPECT_EQ(MarkAlpha({1, 1}, Game::kLaidMark), 0);
    EXPECT_EQ(MarkAlpha({1, 1}, Game::kFlagMark), 255);
    ASSERT_TRUE(kit.Click("CH1-sguare-Minigame-kassa_bilet_f"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("TICKETFULL"); }, 500));
    EXPECT_EQ(kit.GameVarInt(kStateKey, -1), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() != kScene; }, 200));

    ASSERT_TRUE(kit.EnterScene("PH_Hall"));
    Mire::SwitchSaveSlot(3);
    ASSERT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 3);
    Mire::ResetCurrentProfile();
    kit.SetGameVarInt("CH1_SAPPER_TICKET_PLACED", 1);
    kit.SetGameVarInt(kStateKey, 0);
    Enter();
    const int stamps = kit.SfxPlays("CH1-sguare-Minigame-kassa/ticket_stamp");
    // A replay keeps the skip button out of view; the scene is asked to skip as its button would.
    Scene()->Skip();
    kit.Step(25); // past the stamping step
    EXPECT_FALSE(Scene()->GetTicket()->mMouseEnabled);
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/ticket_stamp"), stamps);
    // Back to the menu: the game's scene closes.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene() == nullptr; }, 100));
    EXPECT_EQ(kit.GameVarInt(kStateKey, -1), 3);
}

// The bonus menu's replay (save slot 3) of a board cleared by play: no stamp and no stamped ticket; the
// machine goes back to the menu with the game not solved.
TEST_F(SapperMiniGame, TheReplayClearedByPlayGivesNoTicket) {
    ASSERT_TRUE(kit.EnterScene("PH_Hall"));
    Mire::SwitchSaveSlot(3);
    ASSERT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 3);
    Mire::ResetCurrentProfile();
    kit.SetGameVarInt("CH1_SAPPER_TICKET_PLACED", 1);
    kit.SetGameVarInt(kStateKey, 0);
    Enter();
    for (int row = 0; row < Game::kRows; ++row)
        for (int column = 0; column < Game::kColumns; ++column)
            if (!kMines.count({row, column}) && !Scene()->IsCellOpened(row, column)) Open({row, column});
    EXPECT_TRUE(Scene()->IsBoardCleared());
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() != 0; }, 50));
    EXPECT_FALSE(Scene()->GetTicket()->mMouseEnabled);
    EXPECT_FALSE(kit.HasItem("TICKETFULL"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene() == nullptr; }, 200));
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/ticket_stamp"), 0);
    EXPECT_EQ(kit.GameVarInt(kStateKey, -1), 0);
}

// A folder whose handle and lever records carry frame digits the two animations have no place for (the
// handle has three frames, the lever two; a non-digit reads as none): each such record stays a plain
// picture, shown and logged, and the machine still stamps the ticket with its own frames.
TEST(SapperMiniGame_Folder, FrameDigitsPastTheAnimationsStayPlainPictures) {
    const std::string prefix = std::string(kScene) + "_";
    const char *const refused[] = {"ruchka4_handle_a", "ruchkax_handle_a", "reset3_a", "reset0_a"};
    ContentKit::Kit kit(MiniGamePlay::TreeWithEditedScene(kScene, [&](std::string text) {
        for (const char *name : refused)
            text += "node\n  type \"AnimSprite\"\n  id \"" + prefix + name +
                    "\"\n  image \"CH1_KASSA_CHIP\"\n  pos.x 1000\n  pos.y 600\n  size.x 40\n  size.y 40\n"
                    "  layer 4\nend\n";
        return text;
    }));
    ContentKit::RegisterScenes();
    ASSERT_TRUE(kit.FreshStart());
    kit.SetGameVarInt(kStateKey, 0);
    kit.SetGameVarInt("CH1_SAPPER_TICKET_PLACED", 1);
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(20);
    auto *game = dynamic_cast<Game *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    const std::string log = MireTest::ReadFileBytes(Mire::NarrowString(Mire::GetAppDataFolder()) + "log.txt");
    for (const char *name : refused) {
        SCOPED_TRACE(name);
        Mire::BaseGameObj *obj = kit.Object(prefix + name);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->mAlpha, 255);
        EXPECT_EQ(obj->mParent, nullptr);
        const char *animation = name[0] == 'r' && name[1] == 'u' ? "handle" : "lever";
        EXPECT_NE(log.find(prefix.substr(0, prefix.size() - 1) + ": the record \"" + prefix + name +
                           "\" names no frame of the " + animation),
                  std::string::npos);
    }
    // The handle's own frames still work the stamp.
    kit.Step(40);
    Mire::HintPanelBtn *button = ContentKit::ChargeSkipButton(kit, game);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(kit.ClickObject(button));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.GameVarInt(kStateKey, -1) == 4; }, 200));
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/ticket_stamp"), 1);
    EXPECT_EQ(kit.BoxesNaming({"kassa", "KASSA", "UNKNOWN"}), std::vector<std::string>());
}

} // namespace SapperMiniGame_test
