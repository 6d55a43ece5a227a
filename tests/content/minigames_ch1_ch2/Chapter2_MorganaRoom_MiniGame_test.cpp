// The picture board of Morgana's room played as a player meets it: the picture piece put in through the
// cover, pieces carried with the pointer, turned over the board and locked in place, a wrong drop flying
// home, the reset button, the board opening on the handle, the skip, and the board left and taken up
// again from its saved pieces.
#include "content/minigames_ch1_ch2/Chapter2_MorganaRoom_MiniGame.h"
#include "framework/MireProfile.h"
#include "objects/QuibScene.h"
#include "platform/MireString.h"
#include "tests/content/ContentKit.h"
#include "tests/content/MiniGameTestKit.h"
#include "tests/content/minigames_ch1_ch2/GameOnText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Chapter2_MorganaRoom_MiniGame_test {

using Game = Mire::Chapter2_MorganaRoom_MiniGame;

const char kScene[] = "CH2-Morgana-room-mg";
const char kRoom[] = "CH2-MorganaRoom";
const std::string kPrefix = "CH2-Morgana-room-mg_";

// Typed from the game's description: the one-based piece number stands in the two characters before the
// last two of the id.
std::string Number(int piece) {
    const int n = piece + 1;
    return std::string(n < 10 ? "0" : "") + std::to_string(n);
}
std::string LooseId(int piece) {
    return kPrefix + "part-wrong" + Number(piece) + "_a";
}
std::string ShadowId(int piece) {
    return kPrefix + "part-wrong-shadow" + Number(piece) + "_s";
}
std::string InPlaceId(int piece) {
    return kPrefix + "part-correct" + Number(piece) + "_a";
}
const std::string kHandle = kPrefix + "lever_o", kReset = kPrefix + "reset-wrung-out_a",
                  kResetPressed = kPrefix + "reset-pushed-in_a", kOpenBoard = kPrefix + "board-open_f",
                  kClosedBoard = kPrefix + "board-position_f";
// The target angles of pieces 0..13.
const int kAngles[14] = {-90, 90, 0, -90, -90, 0, 0, 0, 0, -90, -90, 90, 180, 90};

TEST(Chapter2_MorganaRoom_MiniGame_Lock, PlaceAndAngleDecideTogether) {
    struct Case {
        float x, y, rotation;
        int target;
        bool locks;
    } cases[] = {
        {100, 200, 0, 0, true},       {107.9f, 192.1f, 0, 0, true}, {108, 200, 0, 0, false},
        {100, 192, 0, 0, false},      {100, 200, -90, -90, true},   {100, 200, 270, -90, false},
        {100, 200, -450, -90, true},  {100, 200, 180, 180, true},   {100, 200, -180, 180, false},
        {100, 200, 89.9f, 90, false}, {100, 200, 90.9f, 90, true},  {100, 200, -89.5f, -90, false},
        {100, 200, 360, 0, true},     {100, 200, -360, 0, true},    {100, 200, 30, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Game::IsAtTarget(c.x, c.y, c.rotation, 100, 200, c.target), c.locks)
            << c.x << " " << c.y << " " << c.rotation << " " << c.target;
}

// Turning by the piece's own step reaches its angle: -90 the negative way in three steps, 180 in six,
// and every target of the board at all.
TEST(Chapter2_MorganaRoom_MiniGame_Lock, StepsReachEveryTarget) {
    EXPECT_EQ(Game::RotationStep(-90), -30);
    EXPECT_EQ(Game::RotationStep(0), 30);
    EXPECT_EQ(Game::RotationStep(180), 30);
    auto stepsTo = [](int target) {
        float rotation = 0;
        for (int steps = 0; steps < 24; ++steps, rotation += float(Game::RotationStep(target)))
            if (Game::IsAtTarget(0, 0, rotation, 0, 0, target)) return steps;
        return -1;
    };
    EXPECT_EQ(stepsTo(-90), 3);
    EXPECT_EQ(stepsTo(180), 6);
    EXPECT_EQ(stepsTo(90), 3);
    EXPECT_EQ(stepsTo(0), 0);
    for (int i = 0; i < Game::kPieceCount; ++i)
        EXPECT_EQ(Game::kTargetAngles[size_t(i)], kAngles[i]) << i;
}

class Chapter2_MorganaRoom_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter2_MorganaRoom_MiniGame() : SceneFixture(kScene) {}

    int State() { return kit.GameVarInt(std::string(kScene) + "_GAME_STATE", -1); }
    // The saved state of the piece, -1 when none was written.
    int Saved(int piece) {
        char key[16];
        std::snprintf(key, sizeof key, "_Obj-%03d", piece);
        return Mire::Profile::GetInstance()->GetInteger(Mire::WidenString(std::string(kScene) + key), -1);
    }
    int Alpha(const std::string &id) { return ContentKit::Alpha(kit, id); }
    Mire::BaseGameObj *Loose(int piece) { return kit.Object(LooseId(piece)); }

    // The item ("NOTHING": the empty hand) held and clicked where the object lies: until the picture
    // piece is in, the game's cover lies over the board and takes that click.
    void UseOn(const std::string &item, const std::string &id) { ContentKit::ClickWithItemWhere(kit, item, id); }

    void PutThePictureIn() {
        ContentKit::GiveItem(kit, "CH2-MORGANA-PICTURE");
        UseOn("CH2-MORGANA-PICTURE", kClosedBoard);
        ASSERT_EQ(State(), 0);
        kit.Step(20);
    }
    // The window point of a scene point.
    void Window(float x, float y, int &wx, int &wy) {
        const Mire::Vec2 p = Scene()->ViewToScreen(x, y, false);
        wx = int(std::lround(p.x));
        wy = int(std::lround(p.y));
    }
    // The pointer brought to the scene point in two moves, as the scene passes on every second one.
    void MoveTo(float x, float y) {
        int wx = 0, wy = 0;
        Window(x, y, wx, wy);
        kit.MoveMouse(wx + 1, wy);
        kit.MoveMouse(wx, wy);
    }
    void ClickAtScene(float x, float y) {
        int wx = 0, wy = 0;
        Window(x, y, wx, wy);
        kit.ClickAt(wx, wy);
    }
    void Pick(int piece) {
        ASSERT_TRUE(kit.Click(LooseId(piece))) << piece;
        ASSERT_EQ(Scene()->GetCarried(), Scene()->GetPiece(piece));
    }
    // Over the board's middle, inside the area where a click turns the carried piece.
    void TurnOnce() {
        ClickAtScene(640, 290);
        kit.Step(25);
    }
    // A player's whole placing of a loose piece: picked up, turned over the board, brought to its place.
    void Place(int piece) {
        Pick(piece);
        MoveTo(640, 290);
        const int turns = kAngles[piece] == 180 ? 6 : std::abs(kAngles[piece]) / 30;
        for (int i = 0; i < turns; ++i)
            TurnOnce();
        Mire::BaseGameObj *target = kit.Object(InPlaceId(piece));
        MoveTo(target->mX, target->mY);
        ASSERT_EQ(Scene()->GetCarried(), nullptr) << piece;
        ASSERT_TRUE(kit.StepUntil([&] { return Saved(piece) == 1; }, 100)) << piece;
        kit.Step(5);
    }
    void ExpectOpenBoard() {
        EXPECT_EQ(Alpha(kOpenBoard), 255);
        EXPECT_EQ(Alpha(kClosedBoard), 0);
        EXPECT_EQ(Alpha(kHandle), 255);
        EXPECT_TRUE(kit.Object(kHandle)->IsMouseActive());
        for (int i = 0; i < 14; ++i) {
            EXPECT_EQ(Alpha(LooseId(i)), 0) << i;
            EXPECT_EQ(Alpha(InPlaceId(i)), 0) << i;
            EXPECT_FALSE(Loose(i)->IsMouseActive()) << i;
        }
    }
    // The handle taken with two presses, the second one before the scene leaves: one item only.
    void TakeTheHandle() {
        const int received = kit.SfxPlays("misc/item_recieve");
        int x = 0, y = 0;
        ASSERT_TRUE(kit.PointOf(kHandle, x, y));
        kit.ClickAt(x, y);
        EXPECT_EQ(kit.SfxPlays("misc/item_recieve"), received + 1);
        EXPECT_TRUE(kit.HintTaskDone(147));
        EXPECT_FALSE(kit.Object(kHandle)->IsMouseActive());
        kit.Step(10);
        kit.ClickAt(x, y);
        kit.Step(50);
        EXPECT_EQ(kit.SfxPlays("misc/item_recieve"), received + 1);
        EXPECT_EQ(State(), 1);
        ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("CH2-HANDLE-WITH-WHEEL"); }, 200));
        MiniGameTestKit::ExpectLeavesFor(kit, kScene, kRoom);
    }
};

TEST_F(Chapter2_MorganaRoom_MiniGame, SceneFolderHoldsEveryIdTheGameNames) {
    std::vector<std::string> ids = {kHandle, kReset, kResetPressed, kOpenBoard, kClosedBoard};
    for (int i = 0; i < 14; ++i)
        for (const std::string &id : {LooseId(i), ShadowId(i), InPlaceId(i)})
            ids.push_back(id);
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(Loose(i), Scene()->GetPieceSprite(i)) << i;
        EXPECT_EQ(kit.Object(ShadowId(i)), Scene()->GetShadow(i)) << i;
        EXPECT_EQ(kit.Object(InPlaceId(i)), Scene()->GetInPlaceSprite(i)) << i;
    }
    EXPECT_EQ(kit.BoxesNaming({kScene, "Sounds/", "IMAGE_", "Text::", "not found", "piece"}),
              std::vector<std::string>());
}

// The first opening waits for the picture piece: every piece is out of sight behind the cover, an empty
// hand hears what is missing, another item is refused; the piece lands in its place and play starts.
TEST_F(Chapter2_MorganaRoom_MiniGame, ThePicturePieceGoesInFirst) {
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(Saved(1), 2);
    EXPECT_EQ(Saved(0), 0);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(Alpha(LooseId(i)), 0) << i;
        EXPECT_EQ(Alpha(InPlaceId(i)), 0) << i;
    }
    EXPECT_EQ(Alpha(kOpenBoard), 0);
    EXPECT_EQ(Alpha(kHandle), 0);
    EXPECT_EQ(Alpha(kResetPressed), 0);

    kit.remarks.clear();
    UseOn("NOTHING", LooseId(0));
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_there_is_an_item_missing_here"});
    EXPECT_EQ(Scene()->GetCarried(), nullptr); // the cover took the press
    ContentKit::GiveItem(kit, "CH2-SPIDER-KEY");
    kit.remarks.clear();
    UseOn("CH2-SPIDER-KEY", kClosedBoard);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_you_must_try_something_else"});
    EXPECT_TRUE(kit.HasItem("CH2-SPIDER-KEY"));
    EXPECT_EQ(State(), 2);

    ContentKit::GiveItem(kit, "CH2-MORGANA-PICTURE");
    EXPECT_TRUE(kit.HintTaskActive(146));
    PutThePictureIn();
    EXPECT_FALSE(kit.HasItem("CH2-MORGANA-PICTURE"));
    EXPECT_TRUE(kit.HintTaskDone(146));
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/insert_canvas"), 1);
    EXPECT_EQ(Alpha(InPlaceId(1)), 255);
    EXPECT_EQ(Alpha(LooseId(1)), 0);
    for (int i : {0, 2, 13}) {
        EXPECT_EQ(Alpha(LooseId(i)), 255) << i;
        EXPECT_EQ(Alpha(ShadowId(i)), 255) << i;
        EXPECT_EQ(Alpha(InPlaceId(i)), 0) << i;
    }
    EXPECT_EQ(Scene()->GetPieceState(1), Game::kFixed);
    EXPECT_TRUE(kit.Object(kReset)->IsMouseActive());
}

// A carried piece follows the pointer, never below y 660; brought to its place at the wrong angle it does
// not lock; a click over the board turns it one step of 30 degrees, clicks during a turn are ignored,
// and the moment place and angle agree it locks.
TEST_F(Chapter2_MorganaRoom_MiniGame, CarriedTurnedAndLockedInPlace) {
    PutThePictureIn();
    Pick(0);
    EXPECT_EQ(Alpha(LooseId(0)), 255);
    kit.Step(45);
    EXPECT_EQ(Alpha(ShadowId(0)), 0);
    EXPECT_EQ(Loose(0)->mLayer, 5);

    // Below the board's bottom edge, right of the game's buttons.
    MoveTo(1262, 745);
    EXPECT_NEAR(Loose(0)->mX, 1262, 2);
    EXPECT_FLOAT_EQ(Loose(0)->mY, 660);

    Mire::BaseGameObj *target = kit.Object(InPlaceId(0));
    MoveTo(target->mX, target->mY);
    EXPECT_EQ(Scene()->GetCarried(), Scene()->GetPiece(0)); // upright, piece 0 wants -90
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/put_canvas"), 0);

    MoveTo(640, 290);
    ClickAtScene(640, 290);
    ClickAtScene(640, 290); // while the first turn runs
    kit.Step(25);
    EXPECT_FLOAT_EQ(Loose(0)->mRotation, -30);
    TurnOnce();
    TurnOnce();
    EXPECT_FLOAT_EQ(Loose(0)->mRotation, -90);
    EXPECT_EQ(Scene()->GetCarried(), Scene()->GetPiece(0));

    MoveTo(target->mX, target->mY);
    EXPECT_EQ(Scene()->GetCarried(), nullptr);
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/put_canvas"), 1);
    EXPECT_EQ(Scene()->GetPieceState(0), Game::kPlaced);
    kit.Step(60);
    EXPECT_EQ(Saved(0), 1);
    EXPECT_EQ(Alpha(InPlaceId(0)), 255);
    EXPECT_EQ(Alpha(LooseId(0)), 0);
    EXPECT_FALSE(Loose(0)->IsMouseActive());
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_EQ(State(), 0);
}

// A press away from the board drops the carried piece: it flies home upright with the input held, and
// the same press, which also lands on the piece under the pointer, does not pick it up again.
TEST_F(Chapter2_MorganaRoom_MiniGame, WrongDropFliesHomeAndStaysDown) {
    PutThePictureIn();
    Mire::BaseGameObj *piece = Loose(3);
    const float homeX = piece->mX, homeY = piece->mY;
    Pick(3);
    MoveTo(640, 290);
    TurnOnce();
    EXPECT_FLOAT_EQ(piece->mRotation, -30);

    MoveTo(1150, 600);
    ASSERT_NEAR(piece->mX, 1150, 2); // under the pointer that drops it
    ClickAtScene(1150, 600);
    EXPECT_EQ(Scene()->GetCarried(), nullptr);
    EXPECT_FALSE(Scene()->GetCarrier()->IsMouseActive());
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    MoveTo(1000, 500); // the pointer moves on: nothing follows it
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(20);
    EXPECT_FLOAT_EQ(piece->mX, homeX);
    EXPECT_FLOAT_EQ(piece->mY, homeY);
    EXPECT_FLOAT_EQ(piece->mRotation, 0);
    EXPECT_EQ(Alpha(ShadowId(3)), 255);
    EXPECT_EQ(piece->mLayer, kit.Object(LooseId(4))->mLayer);
    EXPECT_EQ(Scene()->GetPieceState(3), Game::kLoose);
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/put_canvas"), 0);

    // Picked up again by a press of its own, it is carried as before.
    Pick(3);
    MoveTo(700, 400);
    EXPECT_NEAR(piece->mX, 700, 2);
}

// The reset button sends placed pieces back loose to their starts, never the picture piece, and the
// board it leaves is the one saved.
TEST_F(Chapter2_MorganaRoom_MiniGame, ResetSendsPlacedPiecesBackButNotThePicture) {
    PutThePictureIn();
    Place(2);
    Mire::BaseGameObj *piece = Loose(2);
    ASSERT_TRUE(kit.Click(kReset));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(25);
    EXPECT_EQ(Alpha(kResetPressed), 255);
    kit.Step(60);
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    EXPECT_EQ(Alpha(kResetPressed), 0);
    EXPECT_EQ(Alpha(kReset), 255);
    EXPECT_EQ(Scene()->GetPieceState(2), Game::kLoose);
    EXPECT_EQ(Alpha(LooseId(2)), 255);
    EXPECT_EQ(Alpha(InPlaceId(2)), 0);
    EXPECT_EQ(Alpha(ShadowId(2)), 255);
    EXPECT_TRUE(piece->IsMouseActive());
    EXPECT_EQ(Scene()->GetPieceState(1), Game::kFixed);
    EXPECT_EQ(Alpha(InPlaceId(1)), 255);

    Reenter();
    EXPECT_EQ(Saved(2), 0);
    EXPECT_EQ(Scene()->GetPieceState(2), Game::kLoose);
    EXPECT_EQ(Alpha(LooseId(2)), 255);
    EXPECT_EQ(Scene()->GetPieceState(1), Game::kFixed);
}

// Left half played, the board comes back from the saved pieces alone: placed pieces in their places,
// loose ones at their starts.
TEST_F(Chapter2_MorganaRoom_MiniGame, ReenteredHalfPlayed) {
    PutThePictureIn();
    Place(0);
    Place(12);
    Reenter();
    EXPECT_EQ(State(), 0);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        const bool placed = i == 0 || i == 12 || i == 1;
        EXPECT_EQ(Alpha(InPlaceId(i)), placed ? 255 : 0);
        EXPECT_EQ(Alpha(LooseId(i)), placed ? 0 : 255);
        EXPECT_EQ(Loose(i)->IsMouseActive(), !placed);
    }
    EXPECT_EQ(Scene()->GetPieceState(1), Game::kFixed);
    EXPECT_TRUE(kit.Object(kReset)->IsMouseActive());
    // Play goes on from there.
    Place(5);
    EXPECT_EQ(Saved(5), 1);
}

// Every piece placed by the player: the board opens 0.5 s after the last one locks, and taking the handle
// wins and leads back to the room. Opened again, the game leaves at once.
TEST_F(Chapter2_MorganaRoom_MiniGame, WonByPlacingEveryPieceAndTakingTheHandle) {
    PutThePictureIn();
    for (int i = 0; i < 14; ++i)
        if (i != 1) Place(i);
    EXPECT_EQ(State(), 4);
    EXPECT_FALSE(kit.Object(kReset)->IsMouseActive());
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CH2-MorganaRoom/open_secret_wood_box") == 1; }, 100));
    kit.Step(80);
    ExpectOpenBoard();
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    TakeTheHandle();

    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(5);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(Alpha(kOpenBoard), 255);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kRoom);
}

// The skip flies every piece into place over 0.9 s and opens the board 1.3 s after the press; the handle
// is still the player's to take, also after leaving and coming back.
TEST_F(Chapter2_MorganaRoom_MiniGame, SkipOpensTheBoardButLeavesTheHandle) {
    PutThePictureIn();
    Pick(4);
    MiniGameTestKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(Scene()->GetCarried(), nullptr);
    kit.Step(110);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(Scene()->GetPieceState(i), Game::kPlaced) << i;
        EXPECT_EQ(Saved(i), 1) << i;
    }
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/open_secret_wood_box"), 0);
    kit.Step(30);
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/open_secret_wood_box"), 1);
    for (int i = 0; i < 14; ++i)
        EXPECT_GT(Alpha(InPlaceId(i)), 0) << i; // in place, now fading with the opening board
    kit.Step(80);
    ExpectOpenBoard();
    EXPECT_FALSE(kit.HintTaskDone(147));
    EXPECT_EQ(State(), 4);

    Reenter();
    EXPECT_EQ(State(), 4);
    ExpectOpenBoard();
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/open_secret_wood_box"), 0);
    TakeTheHandle();
}

// Through the door of the mini-games' hall, without an error box on the way.
TEST_F(Chapter2_MorganaRoom_MiniGame, EnteredThroughTheHallsDoor) {
    ASSERT_TRUE(kit.EnterScene("PH_MiniGames2"));
    kit.Step(50);
    ASSERT_TRUE(kit.Click("PH_MiniGames2_to_CH2_Morgana_room_mg")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 300));
    ASSERT_NE(Scene(), nullptr);
    kit.Step(50);
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(kit.BoxesNaming({kScene}), std::vector<std::string>());
}

// A folder that lacks what the game looks up: a piece record numbered beyond the fourteen is reported
// and drawn as it stands, pieces without their pictures are reported and count as placed, and without a
// handle the full board hands the item over itself, so the game still ends.
TEST(Chapter2_MorganaRoom_MiniGame_Folder, MissingPiecesAndHandleDoNotLockTheGame) {
    std::string text = "scene SCENE_DEFAULT\nscene CH2-MorganaRoom\nscene CH2-Morgana-room-mg\n"
                       "picture KIT_PIECE 80 80 #a07080 Piece\n";
    for (int piece : {0, 1}) {
        text += GameOnText::SpriteNode(LooseId(piece), "KIT_PIECE", 100, 110 + 110 * piece, 80, 80, 10);
        text += GameOnText::SpriteNode(ShadowId(piece), "KIT_PIECE", 106, 116 + 110 * piece, 80, 80, 11);
        text += GameOnText::SpriteNode(InPlaceId(piece), "KIT_PIECE", 440 + 100 * piece, 190, 80, 80, 20);
    }
    text += GameOnText::SpriteNode(kPrefix + "part-wrong15_a", "KIT_PIECE", 1100, 110, 80, 80, 10);
    std::unique_ptr<ContentKit::Kit> started = GameOnText::Enter("picturemissing", text, kScene);
    ASSERT_NE(started, nullptr);
    ContentKit::Kit &kit = *started;
    auto *game = dynamic_cast<Game *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(kit.BoxesNaming({"part-wrong15_a"}).size(), 1u);
    EXPECT_NE(kit.Object(kPrefix + "part-wrong15_a"), nullptr);
    EXPECT_EQ(kit.BoxesNaming({"lever_o"}).size(), 1u);
    EXPECT_EQ(kit.BoxesNaming({"lacks its picture"}).size(), 12u);
    EXPECT_EQ(game->GetPieceState(13), Game::kPlaced);

    ContentKit::GiveItem(kit, "CH2-MORGANA-PICTURE");
    ContentKit::ClickWithItemWhere(kit, "CH2-MORGANA-PICTURE", InPlaceId(0));
    ASSERT_EQ(game->GetGameState(), 0);
    kit.Step(20);
    ASSERT_TRUE(kit.Click(LooseId(0)));
    // Turned three steps over the board, then brought to its place.
    const Mire::Vec2 board = game->ViewToScreen(640, 400, false);
    for (int i = 0; i < 3; ++i) {
        kit.ClickAt(int(board.x), int(board.y));
        kit.Step(25);
    }
    Mire::BaseGameObj *target = kit.Object(InPlaceId(0));
    const Mire::Vec2 place = game->ViewToScreen(target->mX, target->mY, false);
    kit.MoveMouse(int(std::lround(place.x)) + 1, int(std::lround(place.y)));
    kit.MoveMouse(int(std::lround(place.x)), int(std::lround(place.y)));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("CH2-HANDLE-WITH-WHEEL"); }, 300));
    EXPECT_TRUE(kit.HintTaskDone(147));
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kRoom);
    // The folder made here lacks the boards on purpose: the game looked for them and went on without.
    // The room it leaves for has no folder in this tree at all; its own suite checks its lookups.
    const std::string where = std::string(kScene) + ": ";
    std::erase_if(kit.unansweredLookups, [&](const std::string &miss) { return miss.rfind(where, 0) != 0; });
    std::sort(kit.unansweredLookups.begin(), kit.unansweredLookups.end());
    EXPECT_EQ(kit.unansweredLookups, (std::vector<std::string>{where + kOpenBoard, where + kClosedBoard}));
    kit.unansweredLookups.clear();
}

} // namespace Chapter2_MorganaRoom_MiniGame_test
