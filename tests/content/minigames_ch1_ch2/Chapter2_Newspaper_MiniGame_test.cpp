// The printing press of the printing office played as a player meets it: the three items put in through
// the press's cover in any order, the letter blocks carried, turned over the press and locked upright into
// the matrix, a wrong drop flying back, the button's print, the knife's cut, the skip, and the press left
// and taken up again from what it saved.
#include "content/minigames_ch1_ch2/Chapter2_Newspaper_MiniGame.h"
#include "framework/MireProfile.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch1_ch2/GameOnText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Chapter2_Newspaper_MiniGame_test {

using Game = Mire::Chapter2_Newspaper_MiniGame;

const char kScene[] = "CH2-Printing-Office-MG-newspaper";
const char kOffice[] = "CH2-PrintingOffice";
const std::string kPrefix = "CH2-Printing-Office-MG-newspaper_";

// Typed from the game's description.
std::string Two(int number) {
    return std::string(number < 10 ? "0" : "") + std::to_string(number);
}
std::string GoalId(int number) {
    return kPrefix + "GoalPazz_" + Two(number);
}
std::string GoalShadowId(int number) {
    return kPrefix + "GoalPaSh_" + Two(number);
}
std::string LooseId(int number) {
    return kPrefix + "Pazzle_" + Two(number);
}
std::string LooseShadowId(int number) {
    return kPrefix + "PazzSh_" + Two(number);
}
const std::string kButtonUp = kPrefix + "Button_2", kButtonDown = kPrefix + "Button_1", kInk = kPrefix + "chernila_a",
                  kUpperRoller = kPrefix + "valikverx_f", kLowerRoller = kPrefix + "valikniz_f";
const std::vector<std::string> kAnims = {"BANOCKA_VAO", "GAZETA_01_VAO", "VALKRASKA1_VAO", "VALLIST_VAO",
                                         "GAZETANOG_VAO"};
// Drag-start rotations of blocks 1..13: the turns of 30 degrees each needs to stand upright.
const float kDragRotation[14] = {0, 90, 300, 300, 30, 270, 30, 0, 0, 90, 300, 300, 60, 300};
int TurnsToUpright(int number) {
    return (360 - int(kDragRotation[number])) % 360 / 30;
}

TEST(Chapter2_Newspaper_MiniGame_Rules, SnapNeedsTheGoalAndAnUprightBlock) {
    struct Case {
        float x, y, rotation;
        bool snaps;
    } cases[] = {
        {500, 300, 0, true},    {519.9f, 280.1f, 0, true}, {520, 300, 0, false}, {500, 320, 0, false},
        {500, 300, 360, true},  {500, 300, 720, true},     {500, 300, 30, false}, {500, 300, 330, false},
        {500, 300, -30, false}, {500, 300, 2, true},       {500, 300, 180, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Game::Snaps(c.x, c.y, c.rotation, 500, 300), c.snaps) << c.x << " " << c.y << " " << c.rotation;
}

// A dropped block turns back the short way, whatever turn its angle has wrapped to.
TEST(Chapter2_Newspaper_MiniGame_Rules, TurnBackIsTheShortWay) {
    struct Case {
        float rotation, start, from;
    } cases[] = {
        {390, 90, 30}, {420, 300, 420}, {0, 300, 360}, {350, 30, -10}, {330, 300, 330}, {-30, 0, -30}, {720, 0, 0},
    };
    for (const Case &c : cases) {
        const float from = Game::TurnBackFrom(c.rotation, c.start);
        EXPECT_FLOAT_EQ(from, c.from) << c.rotation << " from " << c.start;
        EXPECT_LE(std::fabs(from - c.start), 180.0f) << c.rotation;
    }
}

TEST(Chapter2_Newspaper_MiniGame_Rules, EmptyHandNamesWhatIsMissing) {
    struct Case {
        bool paper, ink, button;
        std::wstring remark;
    } cases[] = {
        {false, false, false, L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_ALL_OBJECTS"},
        {false, false, true, L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_INK_PAPER_OBJECTS"},
        {false, true, false, L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_BUTTOM_PAPER_OBJECTS"},
        {true, false, false, L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_BUTTOM_INK_OBJECTS"},
        {true, true, false, L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_ONLY_BUTTOM"},
        {true, false, true, L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_ONLY_INK"},
        {false, true, true, L"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_ONLY_PAPER"},
        {true, true, true, L""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Game::MissingItemsRemark(c.paper, c.ink, c.button), c.remark) << c.paper << c.ink << c.button;
}

// The ink shows from its own left edge up to the jar's marker, wherever the tray lies.
TEST(Chapter2_Newspaper_MiniGame_Rules, InkShowsFromItsLeftEdgeToTheMarker) {
    struct Case {
        float x, width, marker, centre, shown;
    } cases[] = {
        {640, 300, 640, 565, 150}, {640, 300, 790, 640, 300}, {640, 300, 400, 490, 0},
        {150, 300, 100, 50, 100},  {0, 300, -200, -150, 0},
    };
    for (const Case &c : cases) {
        float centre = -1, width = -1;
        Game::InkClip(c.x, c.width, c.marker, centre, width);
        EXPECT_FLOAT_EQ(width, c.shown) << c.x << " " << c.marker;
        EXPECT_FLOAT_EQ(centre, c.centre) << c.x << " " << c.marker;
    }
}

TEST(Chapter2_Newspaper_MiniGame_Rules, OnlyThirteenBlocksHaveData) {
    EXPECT_EQ(Game::DataOf(0), nullptr);
    EXPECT_EQ(Game::DataOf(14), nullptr);
    ASSERT_NE(Game::DataOf(1), nullptr);
    EXPECT_FLOAT_EQ(Game::DataOf(1)->dragX, 1084);
    EXPECT_FLOAT_EQ(Game::DataOf(13)->looseRotation, 12.7f);
    for (int n = 1; n <= 13; ++n)
        EXPECT_FLOAT_EQ(Game::DataOf(n)->dragRotation, kDragRotation[n]) << n;
}

class Chapter2_Newspaper_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter2_Newspaper_MiniGame() : SceneFixture(kScene) {}

    int State() { return kit.GameVarInt(std::string(kScene) + "_GAME_STATE", -1); }
    int Saved(int position) {
        return Mire::Profile::GetInstance()->GetInteger(
            Mire::WidenString(std::string(kScene) + "_PAZZLE_DATA_" + std::to_string(position)), -1);
    }
    int PositionOf(int number) {
        for (int i = 0; i < Scene()->GetPieceCount(); ++i)
            if (Scene()->GetPieceNumber(i) == number) return i;
        return -1;
    }
    void UseOn(const std::string &item, const std::string &id) { ContentKit::ClickWithItemWhere(kit, item, id); }
    void PutItemsIn(const std::vector<std::string> &items) {
        for (const std::string &item : items) {
            ContentKit::GiveItem(kit, item);
            UseOn(item, kLowerRoller);
            ASSERT_FALSE(kit.HasItem(item)) << item;
            ASSERT_TRUE(ContentKit::WaitForInput(kit)) << item;
        }
        kit.Step(110); // the second the pictures take to come in
    }
    void PutAllItemsIn() { PutItemsIn({"CH2-PAPER-ROLL", "CH2-INK", "CH2-BUTTON"}); }

    // The pointer at a scene point, in two moves, as the scene passes on every second one.
    void MoveTo(float x, float y) {
        const Mire::Vec2 p = Scene()->ViewToScreen(x, y, false);
        pointerX = x;
        pointerY = y;
        kit.MoveMouse(int(std::lround(p.x)) + 1, int(std::lround(p.y)));
        kit.MoveMouse(int(std::lround(p.x)), int(std::lround(p.y)));
        kit.Step(2);
    }
    void ClickAtScene(float x, float y) {
        const Mire::Vec2 p = Scene()->ViewToScreen(x, y, false);
        kit.ClickAt(int(std::lround(p.x)), int(std::lround(p.y)));
    }
    // Picked up with a click on its loose picture, then time for the pick-up's pause.
    void Pick(int number) {
        int x = 0, y = 0;
        ASSERT_TRUE(kit.PointOf(LooseId(number), x, y)) << number << ": " << kit.refusal;
        kit.MoveMouse(x + 1, y);
        kit.MoveMouse(x, y);
        const Mire::Vec2 at = Scene()->ScreenToView(float(x), float(y), false);
        pointerX = at.x;
        pointerY = at.y;
        kit.ClickAt(x, y);
        ASSERT_EQ(Scene()->GetCarried(), Scene()->GetPiece(PositionOf(number))) << number;
        kit.Step(35); // the pause after a pick-up
    }
    // The drag picture brought to the scene point: the pointer moves by what lies between them.
    void BringTo(float x, float y) {
        Mire::BaseGameObj *image = Scene()->GetDragImage();
        MoveTo(pointerX + x - image->mX, pointerY + y - image->mY);
    }
    // Over the press, inside the field where a click turns the carried block.
    void TurnOnce() {
        BringTo(640, 240);
        ClickAtScene(pointerX, pointerY);
        kit.Step(35);
    }
    void Place(int number) {
        Pick(number);
        for (int i = 0; i < TurnsToUpright(number); ++i)
            TurnOnce();
        Mire::BaseGameObj *goal = kit.Object(GoalId(number));
        BringTo(goal->mX + 5, goal->mY - 5);
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetCarried() == nullptr; }, 10)) << number;
        ASSERT_TRUE(Scene()->IsPlaced(PositionOf(number))) << number;
        kit.Step(40);
    }

    float pointerX = 0, pointerY = 0;
};

TEST_F(Chapter2_Newspaper_MiniGame, SceneFolderHoldsEveryIdTheGameNames) {
    std::vector<std::string> ids = {kButtonUp, kButtonDown, kInk, kUpperRoller, kLowerRoller};
    for (int n = 1; n <= 13; ++n)
        for (const std::string &id : {GoalId(n), GoalShadowId(n), LooseId(n), LooseShadowId(n)})
            ids.push_back(id);
    ids.insert(ids.end(), kAnims.begin(), kAnims.end());
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    ASSERT_EQ(Scene()->GetPieceCount(), 13);
    for (int n = 1; n <= 13; ++n) {
        ASSERT_GE(PositionOf(n), 0) << n;
        EXPECT_EQ(Scene()->GetLooseSprite(PositionOf(n)), kit.Object(LooseId(n))) << n;
        // Laid out at its loose place, turned as it lies there.
        EXPECT_FLOAT_EQ(kit.Object(LooseId(n))->mX, Game::DataOf(n)->looseX) << n;
        EXPECT_FLOAT_EQ(kit.Object(LooseShadowId(n))->mRotation, Game::DataOf(n)->looseRotation) << n;
    }
    EXPECT_EQ(kit.BoxesNaming({kScene, "Sounds/", "IMAGE_", "Text::", "not found", "missing"}),
              std::vector<std::string>());
}

// The press waits for its three items in any order: an empty hand hears what is still missing, another
// item is refused and kept; the button brings the loose blocks out, the ink holds the input while it
// pours, and the third item starts the matrix. Left half way, the press comes back as it was left.
TEST_F(Chapter2_Newspaper_MiniGame, ItemsGoInInAnyOrder) {
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(Alpha(kUpperRoller), 0);
    EXPECT_EQ(Alpha(kInk), 0);
    for (int n : {1, 7, 13}) {
        EXPECT_EQ(Alpha(LooseId(n)), 0) << n;
        EXPECT_EQ(Alpha(GoalId(n)), 0) << n;
    }
    kit.remarks.clear();
    UseOn("NOTHING", LooseId(7));
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_ALL_OBJECTS"});
    EXPECT_EQ(Scene()->GetCarried(), nullptr);
    ContentKit::GiveItem(kit, "CH2-KNIFE");
    kit.remarks.clear();
    UseOn("CH2-KNIFE", kLowerRoller);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_you_must_try_something_else"});
    EXPECT_TRUE(kit.HasItem("CH2-KNIFE"));
    kit.Step(60);

    PutItemsIn({"CH2-BUTTON"});
    EXPECT_TRUE(kit.HintTaskDone(157));
    EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/mg_button"), 1);
    EXPECT_EQ(Alpha(LooseId(7)), 255);
    EXPECT_EQ(Alpha(LooseShadowId(7)), 255);
    kit.remarks.clear();
    UseOn("NOTHING", kLowerRoller);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_INK_PAPER_OBJECTS"});
    kit.Step(60);

    ContentKit::GiveItem(kit, "CH2-INK");
    UseOn("CH2-INK", kLowerRoller);
    EXPECT_TRUE(kit.HintTaskDone(155));
    EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/pour_ink"), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(250); // 2.5 s of the 3.0 s the pouring holds the input
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_EQ(Alpha(kInk), 255);
    EXPECT_EQ(Alpha(kUpperRoller), 0);
    EXPECT_EQ(State(), 2);

    Reenter();
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(Alpha(kUpperRoller), 0);
    EXPECT_EQ(Alpha(kInk), 255);
    EXPECT_EQ(Alpha(LooseId(7)), 255);
    kit.remarks.clear();
    UseOn("NOTHING", kLowerRoller);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"CH2_PRINTING_OFFICE_MG_NEWSPAPER_NEED_ONLY_PAPER"});
    kit.Step(60);

    PutItemsIn({"CH2-PAPER-ROLL"});
    EXPECT_TRUE(kit.HintTaskDone(156));
    EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/insert_roll"), 1);
    EXPECT_EQ(Alpha(kUpperRoller), 255);
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetApplyObject(), nullptr);
    EXPECT_TRUE(Clickable(LooseId(7)));
}

// A carried block follows the pointer; near its goal but not upright it stays carried; a click over the
// press turns it 30 degrees, clicks during the turn are ignored, and upright over its goal it locks
// without a click, saved under its place in the file's list.
TEST_F(Chapter2_Newspaper_MiniGame, CarriedTurnedAndLockedUpright) {
    PutAllItemsIn();
    const int number = 2, position = PositionOf(2);
    ASSERT_NE(position, number - 1); // the list is not in number order
    Pick(number);
    Mire::BaseGameObj *image = Scene()->GetDragImage();
    EXPECT_EQ(Alpha(LooseId(number)), 0);
    EXPECT_EQ(image->mAlpha, 255);
    EXPECT_FLOAT_EQ(image->mRotation, 300);

    Mire::BaseGameObj *goal = kit.Object(GoalId(number));
    BringTo(goal->mX, goal->mY);
    EXPECT_NEAR(image->mX, goal->mX, 2);
    EXPECT_EQ(Scene()->GetCarried(), Scene()->GetPiece(position));

    BringTo(640, 240);
    ClickAtScene(pointerX, pointerY);
    kit.Step(6);
    ClickAtScene(pointerX, pointerY); // during the turn
    kit.Step(35);
    EXPECT_NEAR(image->mRotation, 330, 0.01);
    TurnOnce();
    EXPECT_NEAR(image->mRotation, 360, 0.01);
    EXPECT_EQ(Scene()->GetCarried(), Scene()->GetPiece(position));

    BringTo(goal->mX + 12, goal->mY - 12);
    kit.Step(2);
    EXPECT_EQ(Scene()->GetCarried(), nullptr);
    EXPECT_TRUE(Scene()->IsPlaced(position));
    EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/matrix_insert"), 1);
    kit.Step(40);
    EXPECT_EQ(Alpha(GoalId(number)), 255);
    EXPECT_EQ(Alpha(GoalShadowId(number)), 255);
    EXPECT_EQ(Alpha(LooseId(number)), 0);
    EXPECT_EQ(image->mAlpha, 0);
    EXPECT_EQ(Saved(position), 1);
    EXPECT_EQ(Saved(number - 1), 0);
    EXPECT_FALSE(kit.Object(LooseId(number))->IsMouseActive());
    EXPECT_TRUE(Scene()->IsButtonLocked());
}

// The grab point turns with the block: the point of the carried picture that the pointer took it by stays
// under the pointer while the picture turns over the press (a frame behind the turn at most), after each
// turn and wherever it is carried next; the picture never jumps away from the hand.
TEST_F(Chapter2_Newspaper_MiniGame, TheGrabPointTurnsWithTheBlock) {
    PutAllItemsIn();
    const int number = 12; // it shows up well away from where it lies, so it is held far from its centre
    Pick(number);
    Mire::BaseGameObj *image = Scene()->GetDragImage();
    // Where the pointer lies in the picture, turned back by the turns made since the pick-up.
    auto heldAt = [&] {
        const float a = (image->mRotation - kDragRotation[number]) * 3.14159265f / 180;
        const float dx = image->mX - pointerX, dy = image->mY - pointerY;
        return Mire::Vec2{std::cos(a) * dx + std::sin(a) * dy, -std::sin(a) * dx + std::cos(a) * dy};
    };
    const Mire::Vec2 grab = heldAt();
    ASSERT_GT(std::hypot(grab.x, grab.y), 20);
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE(turn);
        BringTo(640, 240);
        ClickAtScene(pointerX, pointerY);
        for (int step = 0; step < 35; ++step) {
            // The picture follows the turn a frame behind it at most.
            const float before = image->mRotation;
            kit.Step();
            const float lag =
                std::hypot(grab.x, grab.y) * std::fabs(image->mRotation - before) * 3.14159265f / 180;
            EXPECT_NEAR(heldAt().x, grab.x, lag + 1) << step;
            EXPECT_NEAR(heldAt().y, grab.y, lag + 1) << step;
        }
        EXPECT_NEAR(image->mRotation, kDragRotation[number] + 30 * turn, 0.01);
        EXPECT_NEAR(heldAt().x, grab.x, 1);
        EXPECT_NEAR(heldAt().y, grab.y, 1);
    }
    MoveTo(pointerX - 200, pointerY + 150);
    EXPECT_NEAR(heldAt().x, grab.x, 1);
    EXPECT_NEAR(heldAt().y, grab.y, 1);
    EXPECT_EQ(Scene()->GetCarried(), Scene()->GetPiece(PositionOf(number)));
}

// A press away from the press drops the block: the drag picture slides back to where it showed up,
// turning back the short way after ten turns, and the loose block fades in again; the same press, on the
// loose block, does not pick it up again.
TEST_F(Chapter2_Newspaper_MiniGame, DroppedBlockGoesBackAndStaysDown) {
    PutAllItemsIn();
    const int number = 1;
    Pick(number);
    for (int i = 0; i < 10; ++i)
        TurnOnce();
    Mire::BaseGameObj *image = Scene()->GetDragImage();
    EXPECT_NEAR(image->mRotation, 390, 0.01);

    Mire::BaseGameObj *loose = kit.Object(LooseId(number));
    BringTo(loose->mX + 150, loose->mY + 200); // off the press
    MoveTo(loose->mX, loose->mY);              // the pointer over the block's own loose picture
    ClickAtScene(loose->mX, loose->mY);
    EXPECT_EQ(Scene()->GetCarried(), nullptr);
    kit.Step(5);
    EXPECT_GT(image->mRotation, 30); // on its way from 30 to 90, not round from 390
    EXPECT_LT(image->mRotation, 90);
    kit.Step(45);
    EXPECT_NEAR(image->mRotation, 90, 0.01);
    EXPECT_FLOAT_EQ(image->mX, Game::DataOf(number)->dragX);
    EXPECT_EQ(image->mAlpha, 0);
    EXPECT_EQ(Alpha(LooseId(number)), 255);
    EXPECT_EQ(Scene()->GetCarried(), nullptr);
    EXPECT_FALSE(Scene()->IsPlaced(PositionOf(number)));

    // Picked up again by a press of its own.
    Pick(number);
    EXPECT_NEAR(image->mRotation, 90, 0.01);
}

// Left with some blocks in, the press comes back with exactly those in the matrix and the rest loose.
TEST_F(Chapter2_Newspaper_MiniGame, ReenteredHalfPlayed) {
    PutAllItemsIn();
    Place(7);
    Place(3);
    Reenter();
    EXPECT_EQ(State(), 0);
    for (int n = 1; n <= 13; ++n) {
        SCOPED_TRACE(n);
        const bool in = n == 7 || n == 3;
        EXPECT_EQ(Saved(PositionOf(n)), in ? 1 : 0);
        EXPECT_EQ(Scene()->IsPlaced(PositionOf(n)), in);
        EXPECT_EQ(Alpha(GoalId(n)), in ? 255 : 0);
        EXPECT_EQ(Alpha(LooseId(n)), in ? 0 : 255);
    }
    Place(8);
    EXPECT_EQ(Saved(PositionOf(8)), 1);
}

// Every block placed by the player: the button unlocks with its remark, prints, the knife cuts the sheet
// and the game is won; the knife comes back, the other two knife flags being unset. Opened again, the
// game leaves at once.
TEST_F(Chapter2_Newspaper_MiniGame, WonByPrintingAndCutting) {
    PutAllItemsIn();
    kit.remarks.clear();
    for (int n = 1; n <= 13; ++n)
        Place(n);
    EXPECT_FALSE(Scene()->IsButtonLocked());
    EXPECT_EQ(std::count(kit.remarks.begin(), kit.remarks.end(), "CH2_PRINTING_OFFICE_MG_NEWSPAPER_BUTTON_PRESS"), 1);
    kit.Step(100);

    ASSERT_TRUE(kit.Click(kButtonUp)) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(Alpha(kButtonDown), 255);
    kit.Step(10);
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CH2-PrintingOffice/printing") == 1; }, 60));
    EXPECT_TRUE(Scene()->IsButtonLocked());
    EXPECT_TRUE(Flag("IsPrint"));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(20);
    EXPECT_EQ(Alpha(kUpperRoller), 0);
    ASSERT_NE(Scene()->GetApplyObject(), nullptr);

    kit.remarks.clear();
    UseOn("NOTHING", kLowerRoller);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"CH2_PRINTING_OFFICE_MG_NEWSPAPER_KNIFE"});
    kit.Step(60);
    ContentKit::GiveItem(kit, "CH2-KNIFE");
    UseOn("CH2-KNIFE", kLowerRoller);
    EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/knife_cut"), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return State() == 1; }, 300));
    EXPECT_TRUE(kit.HintTaskDone(158));
    EXPECT_TRUE(Mire::GetGameVarBool(L"isisPrintWork_Knife"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("CH2-KNIFE"); }, 100));
    ContentKit::ExpectLeavesFor(kit, kScene, kOffice);

    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(5);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ContentKit::ExpectLeavesFor(kit, kScene, kOffice);
}

// The skip places the missing blocks over 1.5 s, shows the button's remark on the way and prints, but
// leaves the cut to the player; the press left then comes back printed, in the knife stage, and with
// every knife flag set the knife is used up.
TEST_F(Chapter2_Newspaper_MiniGame, SkipPrintsButLeavesTheCut) {
    PutAllItemsIn();
    Place(7);
    Pick(2);
    kit.remarks.clear();
    ContentKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(Scene()->GetCarried(), nullptr);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(Saved(i), 1) << i;
    EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/printing"), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CH2-PrintingOffice/printing") == 1; }, 200));
    EXPECT_EQ(std::count(kit.remarks.begin(), kit.remarks.end(), "CH2_PRINTING_OFFICE_MG_NEWSPAPER_BUTTON_PRESS"), 1);
    Mire::BaseGameObj *goal = kit.Object(GoalId(2));
    EXPECT_EQ(goal->mAlpha, 255);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_FALSE(kit.HintTaskDone(158));
    EXPECT_EQ(State(), 4);

    Reenter();
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(Alpha(kUpperRoller), 0);
    EXPECT_EQ(Alpha(kInk), 0);
    auto *sheet = dynamic_cast<Mire::VertexAnimObj *>(kit.Object("GAZETA_01_VAO"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->IsPlaying());
    EXPECT_GT(sheet->mFrame, 0);
    EXPECT_TRUE(Scene()->IsButtonLocked());
    EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/printing"), 0);

    Mire::SetGameVarBool(L"isFerryWork_Knife", true);
    Mire::SetGameVarBool(L"isisParmacyWork_Knife", true);
    ContentKit::GiveItem(kit, "CH2-KNIFE");
    UseOn("CH2-KNIFE", kLowerRoller);
    ASSERT_TRUE(kit.StepUntil([&] { return State() == 1; }, 300));
    kit.Step(30);
    EXPECT_FALSE(kit.HasItem("CH2-KNIFE"));
    ContentKit::ExpectLeavesFor(kit, kScene, kOffice);
}

// Through the door of the mini-games' hall, without an error box on the way.
TEST_F(Chapter2_Newspaper_MiniGame, EnteredThroughTheHallsDoor) {
    ASSERT_TRUE(kit.EnterScene("PH_MiniGames2"));
    kit.Step(50);
    ASSERT_TRUE(kit.Click("PH_MiniGames2_to_CH2_Printing_Office_MG_newspaper")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 300));
    kit.Step(50);
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(kit.BoxesNaming({kScene}), std::vector<std::string>());
}

// A folder that lacks what the press looks up: a block numbered beyond the thirteen is reported and drawn
// as it stands, blocks without their pictures count as placed, and without the print's and the cut's
// animations the input still comes back and the cut still wins.
TEST(Chapter2_Newspaper_MiniGame_Folder, MissingPartsDoNotLockThePress) {
    // Without the cut the knife comes back as after a cut: kept while it has uses left, used up after its
    // last one.
    for (const bool lastUse : {false, true}) {
        SCOPED_TRACE(lastUse);
        std::string text = "scene SCENE_DEFAULT\nscene CH2-PrintingOffice\nscene CH2-Printing-Office-MG-newspaper\n"
                           "picture KIT_BLOCK 36 44 #c8b890 Block\npicture KIT_PART 200 40 #606060 Part\n";
        text += GameOnText::SpriteNode(GoalId(7), "KIT_BLOCK", 500, 300, 36, 44, 12);
        text += GameOnText::SpriteNode(GoalShadowId(7), "KIT_BLOCK", 504, 304, 36, 44, 13);
        text += GameOnText::SpriteNode(LooseId(7), "KIT_BLOCK", 100, 700, 36, 44, 10);
        text += GameOnText::SpriteNode(LooseShadowId(7), "KIT_BLOCK", 104, 704, 36, 44, 11);
        text += GameOnText::SpriteNode(GoalId(1), "KIT_BLOCK", 560, 300, 36, 44, 12);
        text += GameOnText::SpriteNode(GoalId(15), "KIT_BLOCK", 620, 300, 36, 44, 12);
        text += GameOnText::SpriteNode(kButtonUp, "KIT_BLOCK", 1180, 420, 80, 80, 15);
        text += GameOnText::SpriteNode(kButtonDown, "KIT_BLOCK", 1180, 420, 80, 80, 16);
        text += GameOnText::SpriteNode(kInk, "KIT_PART", 640, 520, 200, 40, 20);
        text += GameOnText::SpriteNode(kUpperRoller, "KIT_PART", 640, 215, 200, 40, 21);
        text += GameOnText::SpriteNode(kLowerRoller, "KIT_PART", 640, 480, 200, 40, 22);
        std::unique_ptr<ContentKit::Kit> started = GameOnText::Enter("newspapermissing", text, kScene);
        ASSERT_NE(started, nullptr);
        ContentKit::Kit &kit = *started;
        auto *game = dynamic_cast<Game *>(kit.Scene());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(kit.BoxesNaming({"GoalPazz_15"}).size(), 1u);
        EXPECT_EQ(game->GetPieceCount(), 2);
        EXPECT_EQ(kit.BoxesNaming({"a picture of block 01"}).size(), 1u);

        for (const char *item : {"CH2-PAPER-ROLL", "CH2-INK", "CH2-BUTTON"}) {
            ContentKit::GiveItem(kit, item);
            ContentKit::ClickWithItemWhere(kit, item, kLowerRoller);
            ASSERT_TRUE(ContentKit::WaitForInput(kit)) << item;
        }
        kit.Step(70);
        ASSERT_EQ(game->GetGameState(), 0);
        // Block 7 stands upright from the start: carried over its place, it locks.
        ASSERT_TRUE(kit.Click(LooseId(7))) << kit.refusal;
        Mire::BaseGameObj *image = game->GetDragImage();
        int x = 0, y = 0;
        ASSERT_TRUE(kit.SpotOf(LooseId(7), x, y));
        const Mire::Vec2 at = game->ScreenToView(float(x), float(y), false);
        const Mire::Vec2 to = game->ViewToScreen(at.x + 500 - image->mX, at.y + 300 - image->mY, false);
        kit.MoveMouse(int(std::lround(to.x)) + 1, int(std::lround(to.y)));
        kit.MoveMouse(int(std::lround(to.x)), int(std::lround(to.y)));
        kit.Step(30);
        EXPECT_TRUE(game->IsPlaced(0) && game->IsPlaced(1));
        EXPECT_FALSE(game->IsButtonLocked());
        kit.Step(100);
        ASSERT_TRUE(kit.Click(kButtonUp)) << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return game->GetGameState() == 4 && game->GetInputLayer() == 0; }, 200));

        Mire::SetGameVarBool(L"isFerryWork_Knife", lastUse);
        Mire::SetGameVarBool(L"isisParmacyWork_Knife", lastUse);
        ContentKit::GiveItem(kit, "CH2-KNIFE");
        ContentKit::ClickWithItemWhere(kit, "CH2-KNIFE", kLowerRoller);
        ASSERT_TRUE(kit.StepUntil([&] { return game->GetGameState() == 1; }, 100));
        kit.Step(30);
        EXPECT_TRUE(Mire::GetGameVarBool(L"isisPrintWork_Knife"));
        EXPECT_EQ(kit.HasItem("CH2-KNIFE"), !lastUse);
        EXPECT_TRUE(kit.HintTaskDone(158));
        ContentKit::ExpectLeavesFor(kit, kScene, kOffice);
        // The folder made here lacks the animations and most blocks on purpose.
        kit.unansweredLookups.clear();
    }
}

} // namespace Chapter2_Newspaper_MiniGame_test
