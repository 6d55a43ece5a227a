// Morgana's device played through the window: the spider figures (all nine parts) and the bulb put in,
// the inhibitor's pour, figures dragged onto the board and put down on the nearest free place that no
// lightning crosses, the nine figures that win, the reset, the skip, a game left and taken up again from
// its saved places (also with figures saved on each other's rack places), the hall's door and the bonus
// menu's replay.
#include "content/minigames_ch3_bonus/Chapter3_MorganaDevice_MiniGame.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "objects/AnimSpriteExt.h"
#include "objects/VertexAnimObj.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/SceneManager.h"
#include "gameui/InventoryPanel.h"
#include "tests/content/Chapter3Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Chapter3_MorganaDevice_MiniGame_test {

using Game = Mire::Chapter3_MorganaDevice_MiniGame;

const char kScene[] = "CH3-MorganaDevice-MG";
const char kParent[] = "CH3-MorganaDevice";
const char kReset[] = "CH3-MorganaDevice-MG_reset-button-not-push_f";
const char kEnergyLoop[] = "CH3-MorganaDevice/energy_loop";
const char kSpiders[] = "CH3-FIGURE-1-SPIDER";
const char kBulb[] = "CH3-BULB-INHIBITOR";

// Typed from the game's description: the board's cells and the rack's places, and where the skip puts
// each figure (row, column).
float CellX(int col) {
    return ContentKit::DeviceCellX(col);
}
float CellY(int row) {
    return ContentKit::DeviceCellY(row);
}
int CellId(int col, int row) {
    return row * 9 + col + 1;
}
float RackX(int i) {
    return 925.0f + float(i);
}
float RackY(int i) {
    return 64.0f + 64.5f * float(i);
}
const auto &kSolution = ContentKit::kDeviceSolution;

class Chapter3_MorganaDevice_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter3_MorganaDevice_MiniGame() : SceneFixture(kScene) {}
    void TearDown() override { Mire::SwitchSaveSlot(0); }

    int Var(const std::string &key, int defaultValue = -1) {
        return kit.GameVarInt(sceneId + "_" + key, defaultValue);
    }
    int Saved(int figure) { return Var("Obj-00" + std::to_string(figure)); }
    Game::Board *Board() { return Scene()->GetBoard(); }
    Game::SpiderObj *Figure(int i) { return Board()->Spider(i); }
    bool Lit(int col, int row) { return Board()->Cell(col, row)->IsLit(); }
    Mire::InventoryPanel *Panel() { return dynamic_cast<Mire::InventoryPanel *>(kit.Inventory()); }

    int Parts() { return Panel()->GetCollectedCount(L"CH3-FIGURE-1-SPIDER"); }
    // The figures' parts found one by one, each flying into the panel, until the player has that many.
    void GiveParts(int count) {
        for (int part = Parts() + 1; part <= count; ++part) {
            kit.Inventory()->AddItem(L"inv_CH3-FIGURE-1-SPIDER_o", 0, 0, 0, 0, true);
            ASSERT_TRUE(kit.StepUntil([&] { return Parts() == part && kit.Inventory()->IsIdle(); }, 300)) << part;
        }
    }
    // No error box names anything of this game (the kit's own start-up may show others).
    void ExpectNoBoxes() {
        EXPECT_EQ(kit.BoxesNaming({"MorganaDevice", "moln", "Bytilka", "spider", "inhibitor"}),
                  std::vector<std::string>());
    }
    void UseOnDevice(const std::string &item) {
        MiniGameTestKit::ClickWithItem(kit, item, Scene()->GetApplyObj());
    }
    // The figures and the bulb in, the pour over: the board in play.
    void PutItemsIn() {
        GiveParts(9);
        UseOnDevice(kSpiders);
        MiniGameTestKit::GiveItem(kit, kBulb);
        UseOnDevice(kBulb);
        ASSERT_EQ(Scene()->GetGameState(), 0);
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 600));
        kit.Step(40); // the panel slides in
    }
    // The board in play as the pour leaves it (and as the bonus menu's replay starts it), entered from
    // the hall.
    void EnterInPlay() {
        ASSERT_TRUE(kit.EnterScene("PH_Hall"));
        kit.SetGameVarInt(sceneId + "_GAME_STATE", 0);
        Enter();
        ASSERT_EQ(Scene()->GetGameState(), 0);
        ASSERT_EQ(Scene()->GetInputLayer(), 0);
    }
    // A figure carried to a point of the scene and let go there; waits until the board takes the mouse
    // again (unless the drop won the game).
    void DropAt(int figure, float x, float y) { ContentKit::DropDeviceFigure(kit, figure, x, y); }
    void DropOnCell(int figure, int col, int row) { DropAt(figure, CellX(col), CellY(row)); }
    // Every figure stands on a place that names it as its one figure.
    void ExpectOneFigurePerPlace() {
        for (int i = 0; i < 9; ++i) {
            ASSERT_NE(Figure(i)->place, nullptr) << i;
            EXPECT_EQ(Figure(i)->place->occupant, Figure(i)) << i;
            EXPECT_EQ(Figure(i)->place->id, Figure(i)->currentPlaceId) << i;
        }
    }
    bool LeftForTheParent() { return kit.Manager()->GetRequestedId() == kParent; }
};

TEST_F(Chapter3_MorganaDevice_MiniGame, SceneFolderHoldsEveryRecordTheGameReads) {
    const std::vector<std::string> ids = {"CH3-MorganaDevice-MG_without-figure-spider_f",
                                          "CH3-MorganaDevice-MG_figure-spider-without-buld-inhibitor_f",
                                          "CH3-MorganaDevice-MG_lower-wheel-programmer-animation_f",
                                          "CH3-MorganaDevice-MG_top-wheel-programmer-animation_f",
                                          "CH3-MorganaDevice-MG_inhibitor-finish_f",
                                          "CH3-MorganaDevice-MG_inhibitor-begins-to-flow_f",
                                          "CH3-MorganaDevice-MG_inhibitor-flows-to-spiders_f",
                                          kReset};
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    EXPECT_EQ(kit.Object(kReset), Scene()->GetResetButton());
    EXPECT_EQ(kit.Object("CH3-MorganaDevice-MG_inhibitor-finish_f"), Scene()->GetInhibitorFinish());
    EXPECT_EQ(kit.Object("CH3-MorganaDevice-MG_inhibitor-begins-to-flow_f"), Scene()->GetInhibitorBeginsToFlow());
    EXPECT_EQ(kit.Object("CH3-MorganaDevice-MG_inhibitor-flows-to-spiders_f"),
              Scene()->GetInhibitorFlowsToSpiders());
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Scene()->GetBottle(i), nullptr) << i;
        EXPECT_NE(Scene()->GetBottle(i)->GetAnimation(), nullptr) << i;
    }
    // The board's lightning and the figures' picture are in the tree: no box names them.
    ExpectNoBoxes();
    EXPECT_NE(Board()->Cell(4, 4)->GetBolt(0)->GetImage(), nullptr);

    // The hint tasks of the device are listed under their numbers.
    const std::pair<int, const wchar_t *> tasks[] = {{300, L"CH3_MORGANADEVICE_MG_ADD_SPIDERS"},
                                                      {301, L"CH3_MORGANADEVICE_MG_ADD_INHIBITOR"},
                                                      {302, L"CH3_MORGANADEVICE_MG_COMPLETE"}};
    for (const auto &[number, name] : tasks) {
        const Mire::HintTask *task = kit.Hints()->FindTask(number);
        ASSERT_NE(task, nullptr) << number;
        EXPECT_EQ(task->GetName(), name) << number;
    }
}

// The first visit: nine invisible figures on the rack, the empty device, the reset button inert. The item
// catcher answers every hand; the figures need all nine parts, the bulb needs the figures in. The bulb
// starts the pour, which holds the board for 4.4 s and then hands it over with the reset button working.
TEST_F(Chapter3_MorganaDevice_MiniGame, TheFiguresAndTheBulbGoIn) {
    EXPECT_EQ(Var("GAME_STATE"), 2);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Figure(i)->mAlpha, 0) << i;
        EXPECT_EQ(Figure(i)->currentPlaceId, 82 + i) << i;
        EXPECT_FLOAT_EQ(Figure(i)->mX, RackX(i)) << i;
        EXPECT_FLOAT_EQ(Figure(i)->mY, RackY(i)) << i;
        EXPECT_EQ(Saved(i), 82 + i) << i;
    }
    EXPECT_EQ(kit.Object("CH3-MorganaDevice-MG_without-figure-spider_f")->mAlpha, 255);
    EXPECT_EQ(kit.Object("CH3-MorganaDevice-MG_figure-spider-without-buld-inhibitor_f")->mAlpha, 0);
    EXPECT_FALSE(Scene()->GetResetButton()->IsActive());
    EXPECT_FALSE(Scene()->GetResetButton()->IsMouseActive());

    MiniGameTestKit::GiveItem(kit, kBulb);
    MiniGameTestKit::GiveItem(kit, "CH3-GEM");
    GiveParts(8);
    const struct {
        const char *item;
        const char *remark;
    } refused[] = {{"NOTHING", "bb_there_is_an_item_missing_here"},
                   {"CH3-GEM", "bb_you_must_try_something_else"},
                   {kBulb, "CH3-morganadevice-minigame_i_must_insert_a_spiders"},
                   {kSpiders, "bb_there_are_not_enough_one_item"}};
    for (const auto &row : refused) {
        kit.remarks.clear();
        UseOnDevice(row.item);
        kit.Step(5);
        EXPECT_EQ(kit.remarks, std::vector<std::string>{row.remark}) << row.item;
        if (std::string(row.item) != "NOTHING") {
            EXPECT_TRUE(kit.HasItem(row.item)) << row.item;
        }
        kit.Step(30);
    }
    EXPECT_EQ(Parts(), 8);
    EXPECT_EQ(Var("GAME_STATE"), 2);
    EXPECT_FALSE(kit.HintTaskDone(300));
    EXPECT_EQ(Figure(0)->mAlpha, 0);

    GiveParts(9);
    UseOnDevice(kSpiders);
    EXPECT_FALSE(kit.HasItem(kSpiders));
    EXPECT_TRUE(kit.HintTaskDone(300));
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IS_MORGANADEVICE_MINIGAME_SPIDER_INSERTED"));
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaDevice/insert_spiders"), 1);
    kit.Step(70);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Figure(i)->mAlpha, 255) << i;
    EXPECT_EQ(kit.Object("CH3-MorganaDevice-MG_without-figure-spider_f")->mAlpha, 0);
    EXPECT_EQ(kit.Object("CH3-MorganaDevice-MG_figure-spider-without-buld-inhibitor_f")->mAlpha, 255);
    EXPECT_EQ(Var("GAME_STATE"), 2);

    // The bulb, clicked through the window; the board waits for the pour.
    ASSERT_TRUE(kit.HoldItem(kBulb));
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOfObject(Scene()->GetApplyObj(), x, y));
    kit.MoveMouse(x, y);
    kit.ClickAt(x, y);
    const double clicked = kit.Scene()->GetGuiClock() - 0.01;
    EXPECT_EQ(Var("GAME_STATE"), 0);
    EXPECT_FALSE(kit.HasItem(kBulb));
    EXPECT_TRUE(kit.HintTaskDone(301));
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IS_MORGANADEVICE_MINIGAME_INHIBITOR_INSERTED"));
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaDevice/pour_ingibitor"), 1);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Scene()->GetBottle(i)->mAlpha, 255) << i;
        EXPECT_TRUE(Scene()->GetBottle(i)->IsPlaying()) << i;
    }
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInhibitorFlowsToSpiders()->mClipTop.active; }, 400));
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - clicked, 3.4, 0.02);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 400));
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - clicked, 4.4, 0.02);
    EXPECT_TRUE(Scene()->GetResetButton()->IsActive());
    EXPECT_EQ(kit.Object("CH3-MorganaDevice-MG_figure-spider-without-buld-inhibitor_f")->mAlpha, 0);
    ExpectNoBoxes();
}

// A figure put down lands on the nearest place that is free and crossed by no lightning: on a lit cell it
// moves aside, a tie goes to the place earlier in the list, and the rack's places take figures too. A
// figure pressed and let go without a drag goes back to its own place and lights its lines again.
TEST_F(Chapter3_MorganaDevice_MiniGame, PuttingAFigureDown) {
    PutItemsIn();
    DropOnCell(0, 0, 0);
    EXPECT_EQ(Figure(0)->currentPlaceId, CellId(0, 0));
    EXPECT_FLOAT_EQ(Figure(0)->mX, CellX(0));
    EXPECT_FLOAT_EQ(Figure(0)->mY, CellY(0));
    EXPECT_EQ(Saved(0), 1);
    EXPECT_EQ(Figure(0)->mLayer, 20);
    EXPECT_EQ(Scene()->GetDraggedSpider(), nullptr);
    // Its row, its column and its diagonal light; what is not in line stays dark.
    for (int k = 0; k < 9; ++k) {
        EXPECT_TRUE(Lit(k, 0)) << k;
        EXPECT_TRUE(Lit(0, k)) << k;
        EXPECT_TRUE(Lit(k, k)) << k;
    }
    EXPECT_FALSE(Lit(1, 2));
    EXPECT_FALSE(Lit(8, 7));
    EXPECT_EQ(Board()->Cell(0, 0)->GetBolt(3)->mAlpha, 255);
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaDevice/button_game"), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaDevice/energy_loop"), 0);

    // Onto the lit cell (1, 1): the nearest free, dark place is the cell below it.
    DropOnCell(1, 1, 1);
    EXPECT_EQ(Figure(1)->currentPlaceId, CellId(1, 2));
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaDevice/energy_loop"), 1);
    // Between two free, dark cells at the same distance the earlier one in the list wins.
    const Game::Place *tie = Board()->FindNearestFreePlace((CellX(4) + CellX(5)) / 2, CellY(1));
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(tie->id, CellId(4, 1));

    // The rack: figure 3 onto figure 0's home, which is free; figure 4 onto it then finds the next free
    // rack place, figure 1's home.
    DropAt(3, RackX(0), RackY(0));
    EXPECT_EQ(Figure(3)->currentPlaceId, 82);
    DropAt(4, RackX(0), RackY(0));
    EXPECT_EQ(Figure(4)->currentPlaceId, 83);
    EXPECT_EQ(Saved(4), 83);
    ExpectOneFigurePerPlace();

    // Pressed and let go: its lines go dark at once and light again once it is back.
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOfObject(Figure(0), x, y));
    kit.ClickAt(x, y);
    EXPECT_LT(Board()->Cell(8, 0)->GetBolt(0)->mAlpha, 255);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 100));
    kit.Step(35);
    EXPECT_EQ(Figure(0)->currentPlaceId, CellId(0, 0));
    EXPECT_EQ(Board()->Cell(8, 0)->GetBolt(0)->mAlpha, 255);
    EXPECT_TRUE(Board()->Cell(0, 0)->occupied);
    ExpectOneFigurePerPlace();
}

// Nine figures on the board, none in line with another: 0.2 s after the last drop the reset button goes
// off, 0.2 s later the game is won and the wheels turn faster the other way, and 3.4 s after the drop the
// scene leaves for the device's room. Entered again, it shows the board as won and leaves at once.
TEST_F(Chapter3_MorganaDevice_MiniGame, NineFiguresOutOfLineWin) {
    EnterInPlay();
    for (int i = 0; i < 8; ++i) {
        DropOnCell(i, kSolution[i][1], kSolution[i][0]);
        ASSERT_EQ(Figure(i)->currentPlaceId, CellId(kSolution[i][1], kSolution[i][0])) << i;
    }
    EXPECT_EQ(Var("GAME_STATE"), 0);
    Game::SpiderObj *last = Figure(8);
    MiniGamePlay::Drag(kit, last->mX, last->mY, CellX(kSolution[8][1]), CellY(kSolution[8][0]));
    const double dropped = kit.Scene()->GetGuiClock() - 0.01;
    ASSERT_TRUE(kit.StepUntil([&] { return !Scene()->GetResetButton()->IsActive(); }, 100));
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - dropped, 0.2, 0.02);
    EXPECT_EQ(Var("GAME_STATE"), 0);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Var("GAME_STATE") == 1; }, 100));
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - dropped, 0.4, 0.02);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_TRUE(kit.HintTaskDone(302));
    EXPECT_FLOAT_EQ(kit.Object("CH3-MorganaDevice-MG_lower-wheel-programmer-animation_f")->mSpinSpeed, 0.4f);
    EXPECT_FLOAT_EQ(kit.Object("CH3-MorganaDevice-MG_top-wheel-programmer-animation_f")->mSpinSpeed, -0.4f);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Saved(i), CellId(kSolution[i][1], kSolution[i][0])) << i;
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaDevice/button_game"), 9);
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaDevice/energy_loop"), 1);
    EXPECT_FALSE(LeftForTheParent());
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForTheParent(); }, 400));
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - dropped, 3.4, 0.02);

    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() != kScene; }, 300));
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene(kScene));
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Scene()->GetGameState(), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    for (int i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(Figure(i)->mX, CellX(kSolution[i][1])) << i;
        EXPECT_FLOAT_EQ(Figure(i)->mY, CellY(kSolution[i][0])) << i;
    }
    EXPECT_TRUE(Lit(kSolution[4][1], kSolution[4][0]));
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 0);
}

// The reset sends every figure home, those on the rack too: its button blinks, the board takes the
// mouse again after 0.5 s, the saved places are the homes and every bolt goes dark. Figures that had
// swapped their rack places each end on their own, one figure to a place.
TEST_F(Chapter3_MorganaDevice_MiniGame, ResetSendsEveryFigureHome) {
    EnterInPlay();
    DropOnCell(0, 0, 0);
    DropOnCell(1, 1, 2);
    DropAt(3, RackX(0), RackY(0)); // figure 0's home
    DropAt(0, RackX(3), RackY(3)); // and back onto figure 3's
    ASSERT_EQ(Figure(3)->currentPlaceId, 82);
    ASSERT_EQ(Figure(0)->currentPlaceId, 85);
    EXPECT_TRUE(ContentKit::Heard(kit, kEnergyLoop)); // figure 1 is on the board

    ASSERT_TRUE(kit.Click(kReset));
    const double pressed = kit.Scene()->GetGuiClock() - 0.02;
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaDevice/reset"), 1);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Saved(i), 82 + i) << i;
    kit.Step(20);
    EXPECT_LT(Scene()->GetResetButton()->mAlpha, 255); // it blinks
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 100));
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - pressed, 0.5, 0.03);
    kit.Step(70);
    EXPECT_EQ(Scene()->GetResetButton()->mAlpha, 255);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Figure(i)->currentPlaceId, 82 + i) << i;
        EXPECT_FLOAT_EQ(Figure(i)->mX, RackX(i)) << i;
        EXPECT_FLOAT_EQ(Figure(i)->mY, RackY(i)) << i;
        EXPECT_EQ(Figure(i)->mAlpha, 255) << i;
    }
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col)
            EXPECT_FALSE(Lit(col, row)) << col << ", " << row;
    EXPECT_TRUE(Board()->AllCellsFree());
    ExpectOneFigurePerPlace();
    // The reset leaves the energy's loop on; the next move, finding the board empty, fades it out.
    EXPECT_TRUE(ContentKit::Heard(kit, kEnergyLoop));
    // Figure 0's home is taken: a figure put there moves on to the nearest free place, a board cell.
    DropAt(4, RackX(0), RackY(0));
    EXPECT_TRUE(ContentKit::FallsSilent(kit, kEnergyLoop));
    EXPECT_EQ(Figure(4)->currentPlaceId, CellId(8, 0));
    DropAt(5, RackX(3), RackY(3));
    EXPECT_NE(Figure(5)->currentPlaceId, 85);
    ExpectOneFigurePerPlace();
}

// A board left half played comes back from its saved places, lit, with the reset button working; figures
// saved on each other's homes each keep their place, so no third figure can be put down on either.
TEST_F(Chapter3_MorganaDevice_MiniGame, LeftAndTakenUpAgain) {
    EnterInPlay();
    DropOnCell(0, 3, 0);
    DropOnCell(1, 1, 3);
    Reenter();
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_TRUE(Scene()->GetResetButton()->IsActive());
    EXPECT_EQ(Figure(0)->currentPlaceId, CellId(3, 0));
    EXPECT_FLOAT_EQ(Figure(1)->mX, CellX(1));
    EXPECT_FLOAT_EQ(Figure(1)->mY, CellY(3));
    EXPECT_TRUE(Lit(8, 0));
    EXPECT_TRUE(Lit(1, 8));
    EXPECT_TRUE(Board()->Cell(3, 0)->occupied);
    EXPECT_EQ(Figure(2)->mAlpha, 255);

    // Saved on each other's homes (as a reset or a swap can leave them).
    kit.SetGameVarInt(sceneId + "_Obj-000", 83);
    kit.SetGameVarInt(sceneId + "_Obj-001", 82);
    Reenter();
    EXPECT_EQ(Figure(0)->currentPlaceId, 83);
    EXPECT_EQ(Figure(1)->currentPlaceId, 82);
    EXPECT_FLOAT_EQ(Figure(0)->mY, RackY(1));
    ExpectOneFigurePerPlace();
    DropAt(2, RackX(0), RackY(0));
    EXPECT_EQ(Figure(2)->currentPlaceId, CellId(8, 0));
    ExpectOneFigurePerPlace();
}

// The skip moves the figures not yet on their places to the solution and wins: a figure that already
// stood right keeps dark lines, the saved places stay as they were, and the scene leaves about 5 s later.
TEST_F(Chapter3_MorganaDevice_MiniGame, SkippedWithItsSkipButton) {
    EnterInPlay();
    DropOnCell(0, kSolution[0][1], kSolution[0][0]);
    DropOnCell(1, 8, 8);
    ASSERT_EQ(Figure(1)->currentPlaceId, 81);
    MiniGameTestKit::PressSkipButton(kit, Scene());
    const double skipped = kit.Scene()->GetGuiClock();
    EXPECT_EQ(Var("GAME_STATE"), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HintTaskDone(302); }, 300));
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - skipped, 2.0, 0.03);
    kit.Step(10);
    for (int i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(Figure(i)->mX, CellX(kSolution[i][1])) << i;
        EXPECT_FLOAT_EQ(Figure(i)->mY, CellY(kSolution[i][0])) << i;
    }
    EXPECT_FALSE(Lit(kSolution[0][1], kSolution[0][0]));
    EXPECT_TRUE(Lit(kSolution[1][1], kSolution[1][0]));
    EXPECT_EQ(Saved(0), CellId(kSolution[0][1], kSolution[0][0]));
    EXPECT_EQ(Saved(1), 81);
    EXPECT_EQ(Saved(2), 84);
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForTheParent(); }, 400));
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - skipped, 5.0, 0.03);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
}

// From the hall of mini-games through its door and out through the way back to the hall; from the device's
// room through the room's door.
TEST_F(Chapter3_MorganaDevice_MiniGame, EnteredThroughTheHallsDoor) {
    EXPECT_EQ(MiniGamePlay::ThroughTheHallAndBack(kit, "PH_MiniGames_to_CH3_MorganaDevice_MG", kScene),
              "PH_MiniGames");
    EXPECT_EQ(kit.SceneId(), "PH_MiniGames");
    ExpectNoBoxes();
    ASSERT_TRUE(kit.EnterScene(kParent));
    kit.Step(40);
    ASSERT_TRUE(kit.Click("PH_CH3_MorganaDevice_to_MG"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 300));
}

// The bonus menu's replay starts at the board, in play, in save slot 3: the figures stand on the rack
// and the reset button works.
TEST_F(Chapter3_MorganaDevice_MiniGame, ReplayedFromTheBonusMenu) {
    MiniGamePlay::ReplayFromBonusMenu(kit, kScene);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 3);
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_TRUE(Scene()->GetResetButton()->IsActive());
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Figure(i)->currentPlaceId, 82 + i) << i;
        EXPECT_EQ(Figure(i)->mAlpha, 255) << i;
    }
    DropOnCell(4, 4, 4);
    EXPECT_EQ(Figure(4)->currentPlaceId, CellId(4, 4));
    EXPECT_EQ(Var("Obj-004"), CellId(4, 4));
}

} // namespace Chapter3_MorganaDevice_MiniGame_test
