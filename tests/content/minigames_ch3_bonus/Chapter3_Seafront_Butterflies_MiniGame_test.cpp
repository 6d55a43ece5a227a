// The butterfly board of the seafront played as a player meets it: the two butterflies of the inventory
// put in, butterflies selected and moved over green and red markers, a shortest solution (found here by a
// search of the board typed from its description) clicked through to the win, the lever mid-game, the
// skip, a damaged saved board, the replay from the bonus menu and the way in through the hall.
#include "content/minigames_ch3_bonus/Chapter3_Seafront_Butterflies_MiniGame.h"
#include "framework/MireProfile.h"
#include "frontend/MirethorneApp.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/Chapter3MiniGameKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <utility>
#include <vector>

namespace Chapter3_Seafront_Butterflies_MiniGame_test {

using Game = Mire::Chapter3_Seafront_Butterflies_MiniGame;
using Node = Game::BaterflyNode;
namespace Kit3 = Chapter3MiniGameKit;

const char kScene[] = "CH3-Seafront-ButterfliesMG";
const char kParent[] = "CH3-Seafront";
constexpr int kBlue = 1, kPink = 2;

// The board as its description draws it: position -> neighbours.
const std::map<int, std::vector<int>> kBoard = {
    {1, {2, 4, 11, 12}}, {2, {1, 3}},        {3, {2, 4, 8, 9}}, {4, {1, 3, 5, 7}}, {5, {4, 6, 12, 13}},
    {6, {5, 7}},         {7, {4, 6, 9, 10}}, {8, {3}},          {9, {3, 7}},       {10, {7}},
    {11, {1}},           {12, {1, 5}},       {13, {5}}};

using Board = std::array<int, 14>; // index 1..13: 0 empty, 1 blue, 2 pink

Board StartBoard() {
    Board board{};
    for (int p : {8, 9, 10})
        board[size_t(p)] = kBlue;
    for (int p : {11, 12, 13})
        board[size_t(p)] = kPink;
    return board;
}

// A butterfly may step onto an empty neighbour none of whose neighbours holds the other colour.
bool Allowed(const Board &board, int from, int to) {
    if (board[size_t(to)] != 0 || board[size_t(from)] == 0) return false;
    const int other = 3 - board[size_t(from)];
    for (int n : kBoard.at(to))
        if (board[size_t(n)] == other) return false;
    return true;
}

// A shortest sequence of moves from the start to a board that passes the test, by a breadth-first search.
std::vector<std::pair<int, int>> SearchMoves(const std::function<bool(const Board &)> &reached) {
    std::map<Board, std::pair<Board, std::pair<int, int>>> cameFrom;
    std::queue<Board> open;
    const Board start = StartBoard();
    cameFrom[start] = {start, {0, 0}};
    open.push(start);
    while (!open.empty()) {
        const Board board = open.front();
        open.pop();
        if (reached(board)) {
            std::vector<std::pair<int, int>> moves;
            for (Board at = board; at != start; at = cameFrom.at(at).first)
                moves.insert(moves.begin(), cameFrom.at(at).second);
            return moves;
        }
        for (const auto &[from, neighbours] : kBoard)
            for (int to : neighbours) {
                if (!Allowed(board, from, to)) continue;
                Board next = board;
                next[size_t(to)] = next[size_t(from)];
                next[size_t(from)] = 0;
                if (cameFrom.emplace(next, std::make_pair(board, std::make_pair(from, to))).second)
                    open.push(next);
            }
    }
    return {};
}

std::vector<std::pair<int, int>> ShortestSolution() {
    return SearchMoves([](const Board &b) {
        return b[8] == kPink && b[9] == kPink && b[10] == kPink && b[11] == kBlue && b[12] == kBlue &&
               b[13] == kBlue;
    });
}

class Chapter3_Seafront_Butterflies_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter3_Seafront_Butterflies_MiniGame() : SceneFixture(kScene) {}
    void TearDown() override { Mire::SwitchSaveSlot(0); }

    int State() { return Kit3::SceneInt(kit, kScene, "GAME_STATE"); }
    Node *At(int position) { return Scene()->FindNode(position); }
    int TypeAt(int position) { return At(position)->GetType(); }
    // The saved colour of a position (the placeholder lists the positions 1 to 13 in order).
    int Saved(int position) {
        return Kit3::SceneInt(kit, kScene, "BateflyType_" + std::to_string(position - 1));
    }

    void PutIn(const char *item) {
        MiniGameTestKit::GiveItem(kit, item);
        MiniGameTestKit::ClickWithItem(kit, item, Scene()->GetApplyObj());
    }
    void Start() {
        PutIn("CH3-FIGURE-1-BUTTERFLY");
        PutIn("CH3-FIGURE-2-BUTTERFLY");
        ASSERT_EQ(State(), 0);
        kit.Step(40);
    }
    void Select(int position) {
        Kit3::MoveAway(kit);
        ASSERT_TRUE(Kit3::ClickObject(kit, At(position)->butterfly)) << position;
        ASSERT_EQ(Scene()->GetSelectedNode(), At(position)) << position;
        kit.Step(35);
    }
    // The selected butterfly sent onto the position's marker; waits for the board to take clicks again.
    void MoveOnto(int position) {
        ASSERT_TRUE(Kit3::ClickObject(kit, At(position)->marker)) << position;
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0 || State() == 1; }, 200))
            << position;
    }
    void Move(int from, int to) {
        Select(from);
        MoveOnto(to);
    }
    std::map<int, int> Colours() {
        std::map<int, int> colours;
        for (int p = 1; p <= 13; ++p)
            if (TypeAt(p) != 0) colours[p] = TypeAt(p);
        return colours;
    }
    const std::map<int, int> kStart = {{8, kBlue},  {9, kBlue},  {10, kBlue},
                                       {11, kPink}, {12, kPink}, {13, kPink}};
};

TEST_F(Chapter3_Seafront_Butterflies_MiniGame, SceneFolderHoldsEveryIdTheScriptNames) {
    std::vector<std::string> ids = {"Valve", "CH3-Seafront-ButterfliesMG_final-picture_f"};
    for (int p = 1; p <= 13; ++p)
        ids.push_back((p < 10 ? "MovingPos_0" : "MovingPos_") + std::to_string(p));
    for (int i = 1; i <= 3; ++i)
        for (const char *kind : {"lamp-right_", "bolt-right_", "lamp-left_", "bolt-left_"})
            ids.push_back(std::string(kScene) + "_" + kind + std::to_string(i));
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    ASSERT_EQ(Scene()->GetNodes().size(), 13u);
    for (int p = 1; p <= 13; ++p) {
        ASSERT_NE(At(p), nullptr) << p;
        EXPECT_EQ(At(p)->neighbours.size(), kBoard.at(p).size()) << p;
        for (int n : kBoard.at(p))
            EXPECT_NE(std::find(At(p)->neighbours.begin(), At(p)->neighbours.end(), At(n)),
                      At(p)->neighbours.end())
                << p << "-" << n;
    }
    EXPECT_EQ(kit.Object("Valve"), Scene()->GetValve());
    EXPECT_EQ(ContentKit::Alpha(kit, "CH3-Seafront-ButterfliesMG_final-picture_f"), 0);
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/firestation_entrance.ogg");
    EXPECT_EQ(Scene()->GetTipText()->mTextKey, L"BB_CH3_SEAFRONT_BATERFLY_MG_HELP");
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// The board waits for its two butterflies: four stand at the start; the pink one placed first is kept
// over a visit, and the blue one then starts the game.
TEST_F(Chapter3_Seafront_Butterflies_MiniGame, TheTwoButterfliesOfTheInventoryStartTheGame) {
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(Colours(), (std::map<int, int>{{9, kBlue}, {10, kBlue}, {12, kPink}, {13, kPink}}));
    EXPECT_EQ(Saved(9), kBlue);
    EXPECT_EQ(Saved(8), 0);
    MiniGameTestKit::GiveItem(kit, "CH3-BOBBER");
    Kit3::ExpectCoverRefuses(kit, Scene()->GetApplyObj(),
                             {{"NOTHING", "bb_there_is_an_item_missing_here"},
                              {"CH3-BOBBER", "bb_you_must_try_something_else"}});
    EXPECT_TRUE(kit.HasItem("CH3-BOBBER"));
    EXPECT_EQ(Colours(), (std::map<int, int>{{9, kBlue}, {10, kBlue}, {12, kPink}, {13, kPink}}));

    PutIn("CH3-FIGURE-2-BUTTERFLY");
    EXPECT_EQ(TypeAt(11), kPink);
    EXPECT_EQ(Saved(11), kPink);
    EXPECT_TRUE(kit.HintTaskDone(256));
    EXPECT_EQ(kit.SfxPlays("CH3-Seafront/insert_butterfly"), 1);
    EXPECT_EQ(State(), 2);

    Reenter();
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(TypeAt(11), kPink);
    EXPECT_EQ(TypeAt(8), 0);
    kit.remarks.clear();
    MiniGameTestKit::ClickWithItem(kit, "NOTHING", Scene()->GetApplyObj());
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_there_is_an_item_missing_here"});
    PutIn("CH3-FIGURE-1-BUTTERFLY");
    EXPECT_EQ(State(), 0);
    EXPECT_TRUE(kit.HintTaskDone(255));
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(Colours(), kStart);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 0);
}

// From the start the allowed first moves are 8->3, 9->3, 9->7, 10->7, 11->1, 12->1, 12->5 and 13->5:
// their markers are green, every other marker red. A refused move flies there and back in 1.5 s.
TEST_F(Chapter3_Seafront_Butterflies_MiniGame, GreenAndRedMarkersAndARefusedMove) {
    Start();
    const std::map<int, std::vector<int>> allowed = {{8, {3}},  {9, {3, 7}},  {10, {7}},
                                                     {11, {1}}, {12, {1, 5}}, {13, {5}}};
    for (const auto &[from, targets] : allowed) {
        Select(from);
        EXPECT_TRUE(At(from)->pulsing) << from;
        for (int to : kBoard.at(from)) {
            SCOPED_TRACE(std::to_string(from) + "->" + std::to_string(to));
            EXPECT_EQ(At(to)->marker->mAlpha, 255);
            const bool green = std::find(targets.begin(), targets.end(), to) != targets.end();
            EXPECT_EQ(At(to)->safe, green);
            EXPECT_EQ(At(to)->marker->mGreen, 255);
            EXPECT_EQ(At(to)->marker->mRed, green ? 0 : 255);
        }
    }
    // The selected butterfly's ring pulses between 190 and 210 px, once in about 2.1 s.
    float low = 1000, high = 0;
    for (int i = 0; i < 220; ++i) {
        kit.Step();
        low = std::min(low, At(13)->ring->mWidth);
        high = std::max(high, At(13)->ring->mWidth);
    }
    EXPECT_NEAR(low, 190, 0.5);
    EXPECT_NEAR(high, 210, 0.5);

    Move(9, 3);
    Move(12, 5);
    EXPECT_EQ(Saved(3), kBlue);
    EXPECT_EQ(Saved(5), kPink);
    Select(3);
    EXPECT_FALSE(At(4)->safe);
    const double clicked = Scene()->GetGuiClock();
    ASSERT_TRUE(Kit3::ClickObject(kit, At(4)->marker));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(100);
    EXPECT_NEAR(At(3)->butterfly->mX, At(4)->mX, 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 100));
    EXPECT_NEAR(Scene()->GetGuiClock() - clicked, 1.5, 0.05);
    EXPECT_FLOAT_EQ(At(3)->butterfly->mX, At(3)->mX);
    EXPECT_EQ(TypeAt(3), kBlue);
    EXPECT_EQ(TypeAt(4), 0);
    EXPECT_EQ(kit.SfxPlays("CH3-Seafront/move_butterfly"), 3);
}

// Over a butterfly or a marker the pointer shows the work cursor and the picture glows; away from them,
// the arrow and no glow.
TEST_F(Chapter3_Seafront_Butterflies_MiniGame, TheCursorOverButterfliesAndMarkers) {
    kit.App()->EnableCustomCursors(true); // the player's choice of the game's own cursors
    Start();
    Select(9);
    for (Mire::Sprite *obj : {At(9)->butterfly, At(3)->marker}) {
        ASSERT_TRUE(Kit3::HoverObject(kit, obj));
        EXPECT_EQ(kit.Cursor(), "ANIM_CURSOR_WORK");
        EXPECT_TRUE(obj->mGlow);
        Kit3::MoveAway(kit);
        EXPECT_EQ(kit.Cursor(), "ANIM_CURSOR_ARROW");
        EXPECT_FALSE(obj->mGlow);
    }
}

// A shortest solution, found by the search, clicked through: every end position lights its lamp and
// slides its bolt, and the last arrival wins the game, which leaves 2.0 s later.
TEST_F(Chapter3_Seafront_Butterflies_MiniGame, AShortestSolutionWins) {
    const std::vector<std::pair<int, int>> moves = ShortestSolution();
    ASSERT_EQ(moves.size(), 32u);
    Start();
    const float boltX = kit.Object("CH3-Seafront-ButterfliesMG_bolt-right_1")->mX;
    for (size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(i);
        const int colour = TypeAt(moves[i].first);
        ASSERT_NE(colour, 0);
        Move(moves[i].first, moves[i].second);
        ASSERT_EQ(TypeAt(moves[i].second), colour);
        EXPECT_EQ(TypeAt(moves[i].first), 0);
        if (i + 1 < moves.size()) {
            EXPECT_EQ(State(), 0);
        }
    }
    ASSERT_TRUE(kit.StepUntil([&] { return State() == 1; }, 5));
    EXPECT_TRUE(kit.HintTaskDone(257));
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    for (int p : {8, 9, 10})
        EXPECT_EQ(Saved(p), kPink) << p;
    kit.Step(110);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(ContentKit::Alpha(kit, std::string(kScene) + "_lamp-right_" + std::to_string(i)), 255) << i;
        EXPECT_EQ(ContentKit::Alpha(kit, std::string(kScene) + "_lamp-left_" + std::to_string(i)), 255) << i;
    }
    EXPECT_FLOAT_EQ(kit.Object("CH3-Seafront-ButterfliesMG_bolt-right_1")->mX, boltX + 100);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);

    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == kParent; }, 40));
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// A pink butterfly on 8 lights the lamp there and slides its bolt; moved away, the lamp darkens and the
// bolt slides back. The lever mid-game flies every butterfly away from home, in the order of the board's
// positions, to the lowest free start place of its colour, and gives back the start board 2.1 s on.
TEST_F(Chapter3_Seafront_Butterflies_MiniGame, LampsBoltsAndTheLever) {
    const std::vector<std::pair<int, int>> moves =
        SearchMoves([](const Board &b) { return b[8] == kPink && Allowed(b, 8, 3); });
    ASSERT_FALSE(moves.empty());
    Start();
    const std::string lamp = std::string(kScene) + "_lamp-right_1",
                      bolt = std::string(kScene) + "_bolt-right_1";
    const float boltX = kit.Object(bolt)->mX;
    for (const auto &[from, to] : moves)
        Move(from, to);
    kit.Step(100);
    EXPECT_EQ(ContentKit::Alpha(kit, lamp), 255);
    EXPECT_FLOAT_EQ(kit.Object(bolt)->mX, boltX + 100);
    // Left half-played and entered again: the board as it was, its lamp and bolt following it.
    const std::map<int, int> left = Colours();
    Reenter();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Colours(), left);
    kit.Step(100);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(ContentKit::Alpha(kit, std::string(kScene) + "_lamp-right_" + std::to_string(i)),
                  TypeAt(7 + i) == kPink ? 255 : 0)
            << i;
        EXPECT_EQ(ContentKit::Alpha(kit, std::string(kScene) + "_lamp-left_" + std::to_string(i)),
                  TypeAt(10 + i) == kBlue ? 255 : 0)
            << i;
    }
    EXPECT_FLOAT_EQ(kit.Object(bolt)->mX, boltX + 100);
    Move(8, 3);
    kit.Step(100);
    EXPECT_EQ(ContentKit::Alpha(kit, lamp), 0);
    EXPECT_FLOAT_EQ(kit.Object(bolt)->mX, boltX);

    // Where each butterfly away from home must fly: taken from the board as it stands.
    std::map<int, int> destination;
    std::vector<int> reserved;
    for (const auto &[position, colour] : kStart)
        if (TypeAt(position) == colour) reserved.push_back(position);
    for (int p = 1; p <= 13; ++p) {
        if (TypeAt(p) == 0 || (kStart.count(p) && kStart.at(p) == TypeAt(p))) continue;
        for (const auto &[position, colour] : kStart)
            if (colour == TypeAt(p) &&
                std::find(reserved.begin(), reserved.end(), position) == reserved.end()) {
                reserved.push_back(position);
                destination[p] = position;
                break;
            }
    }
    ASSERT_FALSE(destination.empty());

    ASSERT_TRUE(Kit3::ClickObject(kit, Scene()->GetValve()));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(205);
    for (const auto &[from, to] : destination) {
        EXPECT_NEAR(At(from)->butterfly->mX, At(to)->mX, 1) << from;
        EXPECT_NEAR(At(from)->butterfly->mY, At(to)->mY, 1) << from;
        EXPECT_NE(TypeAt(from), 0) << from; // the colours change only at 2.1 s
    }
    kit.Step(10);
    EXPECT_EQ(Colours(), kStart);
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    for (int p = 1; p <= 13; ++p)
        EXPECT_EQ(Saved(p), kStart.count(p) ? kStart.at(p) : 0) << p;
    EXPECT_FLOAT_EQ(Scene()->GetValve()->mRotation, 0);
}

// The skip flies the butterflies home and wins 2.1 s later; the colours saved are those before the skip,
// and a later visit shows them for 0.2 s before it leaves.
TEST_F(Chapter3_Seafront_Butterflies_MiniGame, SkipFliesThemHomeAndKeepsTheColours) {
    Start();
    Move(9, 3);
    MiniGameTestKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(200);
    EXPECT_NEAR(At(3)->butterfly->mX, At(11)->mX, 1); // the lowest blue place of the solved board
    EXPECT_FALSE(kit.HintTaskDone(257));
    kit.Step(15);
    EXPECT_TRUE(kit.HintTaskDone(257));
    EXPECT_EQ(Saved(3), kBlue);
    EXPECT_EQ(Saved(9), 0);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);

    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(TypeAt(3), kBlue);
    EXPECT_EQ(TypeAt(11), kPink);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == kParent; }, 40));
}

// A damaged saved board (four blue butterflies, a colour that does not exist) loads without a crash: the
// unknown colour reads as empty, and the lever's flight leaves the fourth blue one where it is.
TEST_F(Chapter3_Seafront_Butterflies_MiniGame, ADamagedSavedBoardLoads) {
    Start();
    for (const auto &[position, type] : std::vector<std::pair<int, int>>{{4, kBlue}, {2, 7}, {6, -3}})
        kit.SetGameVarInt(std::string(kScene) + "_BateflyType_" + std::to_string(position - 1), type);
    Reenter();
    EXPECT_EQ(TypeAt(4), kBlue);
    EXPECT_EQ(TypeAt(2), 0);
    EXPECT_EQ(TypeAt(6), 0);
    ASSERT_TRUE(Kit3::ClickObject(kit, Scene()->GetValve()));
    kit.Step(100);
    EXPECT_FLOAT_EQ(At(4)->butterfly->mX, At(4)->mX);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 200));
    EXPECT_EQ(Colours(), kStart);

    kit.SetGameVarInt(std::string(kScene) + "_BateflyType_0", kPink);
    Reenter();
    MiniGameTestKit::PressSkipButton(kit, Scene());
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HintTaskDone(257); }, 300));
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// Replayed from the bonus menu (save slot 3, state 0, both item flags set), the first visit shows all six
// butterflies at the start.
TEST_F(Chapter3_Seafront_Butterflies_MiniGame, ReplayFromTheBonusMenuStartsWithAllSix) {
    ASSERT_TRUE(Kit3::ReplayFromBonusMenu(kit, 7, kScene));
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(Colours(), kStart);
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "firstIteration"));
    Move(12, 5);
    EXPECT_EQ(Saved(5), kPink);
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 3);
}

// The hall of mini-games leads in; the scene's own way back leads back to the hall.
TEST_F(Chapter3_Seafront_Butterflies_MiniGame, TheHallLeadsInAndTheWayBackToTheHall) {
    ASSERT_TRUE(Kit3::EnterThroughHall(kit, kScene));
    ASSERT_NE(Scene(), nullptr);
    ASSERT_TRUE(Kit3::ClickBackCatcher(kit));
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, "PH_MiniGames");
}

} // namespace Chapter3_Seafront_Butterflies_MiniGame_test
