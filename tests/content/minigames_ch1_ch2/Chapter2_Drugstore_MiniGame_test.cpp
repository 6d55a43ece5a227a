// The pharmacy's cords-and-bulbs board played as a player meets it: the tablet put in through the item,
// moves clicked on the lit buttons, bulbs turning green, a dead end starting the board over with its
// remark (also when the board was left at the dead end), the lever, the win with cords left, the skip,
// the board left half played and taken up again, and the door of the third mini-games' hall. The graph,
// the cord choice and the node numbers of ids are checked without a scene.
#include "content/minigames_ch1_ch2/Chapter2_Drugstore_MiniGame.h"
#include "framework/MireProfile.h"
#include "media/MireImage.h"
#include "objects/LightMap.h"
#include "objects/Sprite.h"
#include "platform/MireString.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch1_ch2/GameOnText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Chapter2_Drugstore_MiniGame_test {

using Game = Mire::Chapter2_Drugstore_MiniGame;

const char kScene[] = "CH2-Pharmacy-MG-drugstore";
const char kPharmacy[] = "CH2-Pharmacy";
const char kTablet[] = "CH2-METAL-TABLET";
const std::string kPrefix = "CH2-Pharmacy-MG-drugstore_";
const char kNoMoreMoves[] = "bb_ch2_Drugstore_MiniGame_no_more_moves";

std::string ButtonId(int node) {
    return kPrefix + Mire::FormatString("light%02d_a", node);
}
std::string CordName(int number) {
    return kPrefix + std::to_string(number) + "shnyr_a";
}
// The cords the skip lights, by the number in their names.
const std::vector<int> kSkipCords = {22, 19, 7, 6, 2, 5, 12, 11, 18, 26, 30, 29, 28, 36, 35};

// The neighbours of each node over a free cord.
std::set<int> FreeNeighbours(const Game::Graph &graph, int node) {
    std::set<int> result;
    for (const Game::Edge &edge : graph[size_t(node)].edges)
        if (!edge.used) result.insert(edge.neighbour);
    return result;
}

// A trail from node 0 along free cords that lights all ten bulbs, found by a depth-first search.
std::vector<int> TrailLightingEveryBulb() {
    Game::Graph graph = Game::MakeGraph();
    std::vector<int> trail = {0};
    std::function<bool(int, unsigned)> search = [&](int node, unsigned lit) {
        if (lit == 0x7fe) return true;
        for (int next : FreeNeighbours(graph, node)) {
            Game::Graph before = graph;
            if (!Game::UseCord(graph, node, next)) continue;
            trail.push_back(next);
            if (search(next, lit | (next >= 1 && next <= 10 ? 1u << next : 0u))) return true;
            trail.pop_back();
            graph = before;
        }
        return false;
    };
    return search(0, 0) ? trail : std::vector<int>();
}

TEST(Chapter2_Drugstore_MiniGame_Board, GraphIsSymmetricWithThirtyEightCords) {
    const Game::Graph graph = Game::MakeGraph();
    ASSERT_EQ(graph.size(), 23u);
    int ends = 0;
    for (size_t n = 0; n < graph.size(); ++n)
        for (const Game::Edge &edge : graph[n].edges) {
            ++ends;
            EXPECT_FALSE(edge.used);
            ASSERT_GE(edge.neighbour, 0);
            ASSERT_LT(edge.neighbour, 23);
            EXPECT_NE(size_t(edge.neighbour), n);
            const auto &back = graph[size_t(edge.neighbour)].edges;
            EXPECT_EQ(std::count_if(back.begin(), back.end(), [&](const Game::Edge &e) { return size_t(e.neighbour) == n; }), 1)
                << n << " - " << edge.neighbour;
        }
    EXPECT_EQ(ends, 2 * 38);
    // A few rows as the board's table gives them, in their stored order.
    const struct {
        int node;
        float x, y;
        std::vector<int> neighbours;
    } rows[] = {{0, 654, 339, {14, 16, 17, 20}},
                {2, 292, 288, {12, 5, 3, 16, 19}},
                {13, 600, 178, {14}},
                {18, 1030, 288, {7, 17, 4, 15}},
                {22, 833, 569, {9, 17, 7, 10}}};
    for (const auto &row : rows) {
        const Game::Node &node = graph[size_t(row.node)];
        EXPECT_EQ(node.x, row.x) << row.node;
        EXPECT_EQ(node.y, row.y) << row.node;
        std::vector<int> neighbours;
        for (const Game::Edge &edge : node.edges)
            neighbours.push_back(edge.neighbour);
        EXPECT_EQ(neighbours, row.neighbours) << row.node;
    }
}

// A cord is travelled once, in either direction: both ends are marked, and node 13's single cord leaves
// it a dead end once used.
TEST(Chapter2_Drugstore_MiniGame_Board, ACordIsTravelledOnce) {
    Game::Graph graph = Game::MakeGraph();
    ASSERT_TRUE(Game::UseCord(graph, 0, 14));
    EXPECT_EQ(FreeNeighbours(graph, 0), (std::set<int>{16, 17, 20}));
    EXPECT_EQ(FreeNeighbours(graph, 14), (std::set<int>{1, 17, 3, 13}));
    EXPECT_FALSE(Game::UseCord(graph, 14, 0));
    EXPECT_FALSE(Game::UseCord(graph, 0, 14));
    EXPECT_FALSE(Game::UseCord(graph, 0, 1)); // no cord joins them
    EXPECT_TRUE(Game::HasFreeCord(graph, 13));
    ASSERT_TRUE(Game::UseCord(graph, 14, 13));
    EXPECT_FALSE(Game::HasFreeCord(graph, 13));
    EXPECT_TRUE(Game::HasFreeCord(graph, 14));
}

TEST(Chapter2_Drugstore_MiniGame_Board, ATrailFromTheStartLightsEveryBulb) {
    const std::vector<int> trail = TrailLightingEveryBulb();
    ASSERT_FALSE(trail.empty());
    Game::Graph graph = Game::MakeGraph();
    std::set<int> lit;
    for (size_t i = 1; i < trail.size(); ++i) {
        ASSERT_TRUE(Game::UseCord(graph, trail[i - 1], trail[i])) << i;
        if (trail[i] >= 1 && trail[i] <= 10) lit.insert(trail[i]);
    }
    EXPECT_EQ(lit.size(), 10u);
    EXPECT_LT(trail.size() - 1, 38u); // cords are left when the last bulb lights
}

TEST(Chapter2_Drugstore_MiniGame_Board, DirectionOfAMove) {
    const struct {
        float fromX, fromY, toX, toY;
        int direction;
    } cases[] = {{0, 0, 10, 50, 1},  {0, 0, 10, -50, 2}, {0, 0, 50, 10, 3},
                 {0, 0, -50, 10, 4}, {0, 0, 20, 20, 3},  {0, 0, -20, -20, 4}}; // a diagonal goes sideways
    for (const auto &c : cases) {
        Game::Node from, to;
        from.x = c.fromX, from.y = c.fromY, to.x = c.toX, to.y = c.toY;
        EXPECT_EQ(Game::Direction(from, to), c.direction) << c.toX << "," << c.toY;
    }
}

// The piece chosen lies between the two ends, across and along, with the smallest sum of distances to
// its nearer edges; a later piece wins only with a strictly smaller sum; without one the choice is 0.
TEST(Chapter2_Drugstore_MiniGame_Board, CordChoice) {
    using Rects = std::vector<Game::CordRect>;
    const Rects across = {{90, 40, 210, 60}, {100, 42, 200, 58}, {100, 40, 200, 60}};
    const struct {
        const char *what;
        Rects cords;
        float ax, ay, bx, by;
        int chosen;
    } cases[] = {
        {"the closest fit", across, 100, 45, 200, 55, 1},
        {"either way", across, 200, 55, 100, 45, 1},
        {"both ends on one side", {{100, 40, 200, 60}, {300, 40, 500, 60}}, 310, 45, 320, 55, 0},
        {"the only candidate", {{300, 40, 500, 60}, {100, 40, 200, 60}}, 100, 45, 200, 55, 1},
        {"a tie keeps the first", {{100, 40, 200, 60}, {100, 40, 200, 60}}, 100, 45, 200, 55, 0},
        {"nothing between", {{500, 500, 600, 600}, {700, 700, 800, 800}}, 100, 45, 200, 55, 0},
        {"no pieces", {}, 100, 45, 200, 55, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Game::ChooseCord(c.cords, c.ax, c.ay, c.bx, c.by), c.chosen) << c.what;

    // The move between nodes 0 and 16 takes piece 8 whatever the pieces say; other moves follow them.
    const Game::Graph graph = Game::MakeGraph();
    Rects pieces(10, Game::CordRect{0, 0, 1, 1});
    pieces[3] = {437, 330, 654, 350};  // exactly between nodes 16 and 0
    pieces[5] = {654, 206, 707, 339};  // between nodes 0 and 14
    EXPECT_EQ(Game::CordForMove(graph, pieces, 0, 16), 8);
    EXPECT_EQ(Game::CordForMove(graph, pieces, 16, 0), 8);
    EXPECT_EQ(Game::CordForMove(graph, pieces, 0, 14), 5);
    EXPECT_EQ(Game::CordForMove(graph, pieces, 14, 0), 5);
}

TEST(Chapter2_Drugstore_MiniGame_Board, NodeNumbersOfIds) {
    const struct {
        const char *id;
        int node;
    } cases[] = {{"CH2-Pharmacy-MG-drugstore_light00_a", 0}, {"CH2-Pharmacy-MG-drugstore_light07_a", 7},
                 {"CH2-Pharmacy-MG-drugstore_light22_a", 22}, {"CH2-Pharmacy-MG-drugstore_light23_a", -1},
                 {"CH2-Pharmacy-MG-drugstore_light99_a", -1}, {"CH2-Pharmacy-MG-drugstore_lightXX_a", -1},
                 {"CH2-Pharmacy-MG-drugstore_light-1_a", -1}, {"light", -1},
                 {"1_a", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(Game::NodeNumberOfId(c.id), c.node) << c.id;
}

class Chapter2_Drugstore_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter2_Drugstore_MiniGame() : SceneFixture(kScene) {}

    int State() { return kit.GameVarInt(std::string(kScene) + "_GAME_STATE", -1); }
    static std::wstring Key(const std::string &name) { return Mire::WidenString(std::string(kScene) + "_" + name); }
    int SavedNode() { return kit.GameVarInt(std::string(kScene) + "_mCurPos-", -1); }
    bool SavedBulb(int bulb) { return Mire::GetGameVarBool(Key("Bulb[" + std::to_string(bulb) + "]-")); }
    bool SavedCord(int cord) { return Mire::GetGameVarBool(Key("Shnur[" + std::to_string(cord) + "]-")); }
    bool SavedEdge(int node, int position) {
        return Mire::GetGameVarBool(
            Key("Graph-[" + std::to_string(node) + "][" + std::to_string(position) + "]"));
    }

    // The nodes whose buttons show and take the mouse.
    std::set<int> Offered() {
        std::set<int> nodes;
        for (int n = 0; n < 23; ++n)
            if (ContentKit::Clickable(kit, ButtonId(n)) && ContentKit::Alpha(kit, ButtonId(n)) == 255) nodes.insert(n);
        return nodes;
    }
    std::vector<bool> Bulbs() {
        std::vector<bool> lit;
        for (int b = 0; b < 10; ++b)
            lit.push_back(Scene()->IsBulbLit(b));
        return lit;
    }
    // The list position of the cord piece of that name, -1 without one.
    int CordIndex(int number) {
        for (int i = 0; i < Scene()->GetCordCount(); ++i)
            if (Scene()->GetCordSprite(i) && Scene()->GetCordSprite(i)->GetName() == CordName(number))
                return i;
        return -1;
    }
    std::set<int> LitCords() {
        std::set<int> lit;
        for (int i = 0; i < Scene()->GetCordCount(); ++i)
            if (Scene()->IsCordLit(i)) lit.insert(i);
        return lit;
    }
    int CordAlpha(int number) { return ContentKit::Alpha(kit, CordName(number)); }
    Mire::SceneLightMap *Light(const char *colour, int bulb) {
        return dynamic_cast<Mire::SceneLightMap *>(kit.Object(kPrefix + colour + std::to_string(bulb) + "_lm"));
    }
    Mire::BaseGameObj *TabletObject() { return kit.Object(kPrefix + "tabletka_a"); }

    void PutTablet() {
        ContentKit::GiveItem(kit, kTablet);
        ContentKit::ClickWithItem(kit, kTablet, Scene()->GetApplyObj());
        ASSERT_EQ(State(), 0);
        kit.Step(40);
    }
    void WaitForInput() {
        ASSERT_TRUE(kit.StepUntil(
            [&] { return !Scene()->IsMoving() && Scene()->GetInputLayer() == 0 && !Offered().empty(); }, 600));
        kit.Step(20);
    }
    // A move clicked on the node's button, played to the tablet's arrival.
    void Move(int node) {
        ASSERT_TRUE(kit.Click(ButtonId(node))) << node << ": " << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return !Scene()->IsMoving() && Scene()->GetInputLayer() == 0; }, 600))
            << node;
        kit.Step(20);
    }
    void MoveAlong(const std::vector<int> &nodes) {
        for (int node : nodes)
            Move(node);
    }
};

TEST_F(Chapter2_Drugstore_MiniGame, SceneFolderHoldsEveryIdTheGameNames) {
    std::vector<std::string> ids = {kPrefix + "tabletka_a", kPrefix + "reset1_a"};
    for (int n = 0; n < 23; ++n)
        ids.push_back(ButtonId(n));
    for (int b = 1; b <= 10; ++b) {
        ids.push_back(kPrefix + "green" + std::to_string(b) + "_lm");
        ids.push_back(kPrefix + "red" + std::to_string(b) + "_lm");
    }
    for (int number : kSkipCords)
        ids.push_back(CordName(number));
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    EXPECT_EQ(Scene()->GetCordCount(), 38);
    for (int n = 0; n < 23; ++n)
        EXPECT_NE(Scene()->GetButton(n), nullptr) << n;
    EXPECT_EQ(kit.BoxesNaming({kScene, "Sounds/", "IMAGE_", "Text::", "not found", "Error"}),
              std::vector<std::string>());
}

// The first visit waits for the tablet: the tablet's place pulses between 50 and 178, every button is
// hidden and the board is saved empty. The empty hand and a wrong item are answered and change nothing;
// the tablet goes in, is used up, completes its hint task and offers the four neighbours of node 0.
TEST_F(Chapter2_Drugstore_MiniGame, TheTabletGoesInAndOffersTheFirstMoves) {
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(SavedNode(), 0);
    ASSERT_NE(Scene()->GetApplyObj(), nullptr);
    EXPECT_TRUE(Offered().empty());
    int low = 255, high = 0;
    for (int i = 0; i < 200; ++i) {
        kit.Step();
        low = std::min(low, TabletObject()->mAlpha);
        high = std::max(high, TabletObject()->mAlpha);
    }
    EXPECT_NEAR(low, 50, 2);
    EXPECT_NEAR(high, 178, 2);

    ContentKit::ClickWithItem(kit, "NOTHING", Scene()->GetApplyObj());
    ContentKit::GiveItem(kit, "POUCH");
    ContentKit::ClickWithItem(kit, "POUCH", Scene()->GetApplyObj());
    EXPECT_EQ(kit.remarks, (std::vector<std::string>{"bb_there_is_an_item_missing_here", "bb_you_must_try_something_else"}));
    EXPECT_TRUE(kit.HasItem("POUCH"));
    EXPECT_EQ(State(), 2);

    PutTablet();
    EXPECT_FALSE(kit.HasItem(kTablet));
    EXPECT_TRUE(kit.HintTaskDone(181));
    EXPECT_FALSE(kit.HintTaskDone(182));
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/insert_tablet"), 1);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    kit.Step(100);
    EXPECT_EQ(TabletObject()->mAlpha, 255); // the pulse is over
    EXPECT_EQ(Offered(), (std::set<int>{14, 16, 17, 20}));

    Reenter(); // the tablet stays in
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    kit.Step(30);
    EXPECT_EQ(Offered(), (std::set<int>{14, 16, 17, 20}));
}

// A move lights its cord as the tablet goes, marks it used at both ends and saves the board at the
// click; the way back over it is closed. Reaching a bulb turns it green once with its sound, and the
// tablet sits 5 units smaller there; leaving it pops the tablet up again for 0.2 s before it travels.
TEST_F(Chapter2_Drugstore_MiniGame, MovesLightCordsAndBulbs) {
    PutTablet();
    const float width = TabletObject()->mWidth;
    ASSERT_TRUE(kit.Click(ButtonId(14)));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_TRUE(Scene()->IsMoving());
    EXPECT_EQ(Scene()->GetDirection(), 2); // up
    EXPECT_EQ(SavedNode(), 14);
    EXPECT_TRUE(SavedEdge(0, 0));
    EXPECT_TRUE(SavedEdge(14, 2));
    EXPECT_FALSE(SavedEdge(0, 1));
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/move_tablet"), 1);
    EXPECT_EQ(Scene()->GetChosenCord(), CordIndex(22)); // the folder's cord between nodes 0 and 14
    EXPECT_TRUE(SavedCord(CordIndex(22)));
    WaitForInput();
    EXPECT_EQ(TabletObject()->mX, 707);
    EXPECT_EQ(TabletObject()->mY, 206);
    EXPECT_EQ(CordAlpha(22), 255);
    EXPECT_EQ(Offered(), (std::set<int>{1, 3, 13, 17}));
    EXPECT_EQ(Bulbs(), std::vector<bool>(10, false));

    Move(1);
    EXPECT_EQ(Bulbs(), (std::vector<bool>{true, false, false, false, false, false, false, false, false, false}));
    EXPECT_TRUE(SavedBulb(0));
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/mg_light_on"), 1);
    EXPECT_TRUE(Light("red", 1)->IsPaused());
    EXPECT_EQ(Light("red", 1)->mAlpha, 0);
    EXPECT_FALSE(Light("green", 1)->IsPaused());
    EXPECT_TRUE(Light("green", 2)->IsPaused());
    EXPECT_FLOAT_EQ(TabletObject()->mWidth, width - 5);
    EXPECT_EQ(Offered(), (std::set<int>{5, 11, 15}));

    ASSERT_TRUE(kit.Click(ButtonId(5)));
    EXPECT_FALSE(Scene()->IsMoving()); // popping up first
    kit.Step(15);
    EXPECT_EQ(TabletObject()->mX, 837);
    EXPECT_GT(TabletObject()->mWidth, width - 5);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->IsMoving(); }, 30));
    ASSERT_TRUE(kit.StepUntil([&] { return !Scene()->IsMoving(); }, 600));
    kit.Step(30);
    EXPECT_FLOAT_EQ(TabletObject()->mWidth, width - 5); // up by 5, down by 5 at the next bulb
    EXPECT_TRUE(Scene()->IsBulbLit(4));

    // Back over the first bulb by another cord: it stays green and says nothing more.
    Move(11);
    Move(1);
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/mg_light_on"), 2);
    EXPECT_EQ(Scene()->GetCurrentNode(), 1);
    EXPECT_EQ(Offered(), (std::set<int>{15}));
}

// The cord of a move lights up behind the tablet as it travels: from the node it left up to the tablet,
// whichever way it goes (the trail from node 0 goes up, down, right and left).
TEST_F(Chapter2_Drugstore_MiniGame, TheCordIsDrawnBehindTheTablet) {
    PutTablet();
    const struct {
        int node;
        int direction; // 1 down, 2 up, 3 right, 4 left
    } moves[] = {{14, 2}, {17, 1}, {18, 3}, {4, 4}};
    Mire::BaseGameObj *tablet = TabletObject();
    for (const auto &move : moves) {
        SCOPED_TRACE(move.node);
        ASSERT_TRUE(kit.Click(ButtonId(move.node))) << kit.refusal;
        ASSERT_TRUE(Scene()->IsMoving());
        ASSERT_EQ(Scene()->GetDirection(), move.direction);
        Mire::Sprite *cord = Scene()->GetCordSprite(Scene()->GetChosenCord());
        ASSERT_NE(cord, nullptr);
        ASSERT_NE(cord->GetImage(), nullptr);
        const float left = cord->mX - cord->mWidth / 2, top = cord->mY - cord->mHeight / 2;
        const float right = left + cord->mWidth, bottom = top + cord->mHeight;
        // The crop goes by whole pixels of the picture.
        const float pixelX = cord->mWidth / float(cord->GetImage()->GetWidth()) + 0.5f;
        const float pixelY = cord->mHeight / float(cord->GetImage()->GetHeight()) + 0.5f;
        int seen = 0;
        while (Scene()->IsMoving()) {
            kit.Step();
            if (!Scene()->IsMoving()) break;
            const float shownLeft = left + cord->mCropLeft * cord->mWidth;
            const float shownRight = left + cord->mCropRight * cord->mWidth;
            const float shownTop = top + cord->mCropTop * cord->mHeight;
            const float shownBottom = top + cord->mCropBottom * cord->mHeight;
            const bool vertical = move.direction <= 2;
            // Only while the tablet is over the cord's length is there a part to draw.
            if (vertical ? tablet->mY <= top || tablet->mY >= bottom
                         : tablet->mX <= left || tablet->mX >= right)
                continue;
            ++seen;
            switch (move.direction) {
            case 1:
                EXPECT_NEAR(shownTop, top, 0.5f);
                EXPECT_NEAR(shownBottom, tablet->mY, pixelY);
                break;
            case 2:
                EXPECT_NEAR(shownBottom, bottom, 0.5f);
                EXPECT_NEAR(shownTop, tablet->mY, pixelY);
                break;
            case 3:
                EXPECT_NEAR(shownLeft, left, 0.5f);
                EXPECT_NEAR(shownRight, tablet->mX, pixelX);
                break;
            default:
                EXPECT_NEAR(shownRight, right, 0.5f);
                EXPECT_NEAR(shownLeft, tablet->mX, pixelX);
                break;
            }
            if (vertical) {
                EXPECT_NEAR(shownLeft, left, 0.5f);
                EXPECT_NEAR(shownRight, right, 0.5f);
            } else {
                EXPECT_NEAR(shownTop, top, 0.5f);
                EXPECT_NEAR(shownBottom, bottom, 0.5f);
            }
        }
        EXPECT_GT(seen, 5);
        WaitForInput();
        EXPECT_EQ(Scene()->GetCurrentNode(), move.node);
    }
}

// Node 13 has one cord: the tablet that reaches it has no way on, and the board starts over by itself
// with the remark; the lever swings to -45 and back and the tablet comes home to node 0.
TEST_F(Chapter2_Drugstore_MiniGame, ADeadEndStartsTheBoardOverWithARemark) {
    PutTablet();
    Move(14);
    kit.remarks.clear();
    ASSERT_TRUE(kit.Click(ButtonId(13)));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.remarks.empty(); }, 600));
    EXPECT_EQ(kit.remarks, std::vector<std::string>{kNoMoreMoves});
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/reset"), 1);
    EXPECT_EQ(Scene()->GetCurrentNode(), 0);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_TRUE(kit.StepUntil([&] { return kit.Object(kPrefix + "reset1_a")->mRotation < -40; }, 30));
    WaitForInput();
    EXPECT_NEAR(kit.Object(kPrefix + "reset1_a")->mRotation, 0, 0.01);
    EXPECT_EQ(TabletObject()->mX, 654);
    EXPECT_EQ(TabletObject()->mY, 339);
    EXPECT_EQ(TabletObject()->mAlpha, 255);
    EXPECT_EQ(Offered(), (std::set<int>{14, 16, 17, 20}));
    EXPECT_TRUE(LitCords().empty());
    EXPECT_EQ(CordAlpha(22), 0);
    // The reset is not saved: the board stored is the one of the move into the dead end.
    EXPECT_EQ(SavedNode(), 13);
    Move(14); // the cord to 14 is free again
    EXPECT_EQ(SavedNode(), 14);
    EXPECT_FALSE(SavedEdge(14, 4));
}

// The move into a dead end is saved and the reset after it is not: the board taken up again at the dead
// end starts over with the remark instead of showing no move at all. Left during the move or after its
// reset alike.
TEST_F(Chapter2_Drugstore_MiniGame, ADeadEndLeftBehindStartsOverOnReturn) {
    for (bool leaveDuringTheMove : {true, false}) {
        SCOPED_TRACE(leaveDuringTheMove);
        if (State() == 2) PutTablet();
        Move(14);
        ASSERT_TRUE(kit.Click(ButtonId(13)));
        if (!leaveDuringTheMove) WaitForInput();
        ASSERT_EQ(SavedNode(), 13);
        kit.remarks.clear();
        Reenter();
        EXPECT_EQ(kit.remarks, std::vector<std::string>{kNoMoreMoves});
        EXPECT_EQ(Scene()->GetCurrentNode(), 0);
        WaitForInput();
        EXPECT_EQ(Offered(), (std::set<int>{14, 16, 17, 20}));
        EXPECT_EQ(TabletObject()->mX, 654);
        EXPECT_TRUE(LitCords().empty());
    }
}

// The lever at any time: the board starts over, unsaved, so that leaving right after it brings back the
// board as it was before the reset. The dead end's remark is not said.
TEST_F(Chapter2_Drugstore_MiniGame, TheLeverResetsWithoutSaving) {
    PutTablet();
    MoveAlong({14, 1, 5});
    const std::set<int> cords = LitCords();
    ASSERT_EQ(cords.size(), 3u);
    kit.remarks.clear();
    ASSERT_TRUE(kit.Click(kPrefix + "reset1_a"));
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/reset"), 1);
    EXPECT_EQ(Bulbs(), std::vector<bool>(10, false));
    EXPECT_TRUE(LitCords().empty());
    EXPECT_TRUE(Offered().empty());
    WaitForInput();
    EXPECT_TRUE(kit.remarks.empty());
    EXPECT_EQ(Offered(), (std::set<int>{14, 16, 17, 20}));
    EXPECT_FALSE(Light("red", 1)->IsPaused());
    EXPECT_TRUE(Light("green", 1)->IsPaused());
    EXPECT_EQ(SavedNode(), 5);

    Reenter();
    EXPECT_EQ(Scene()->GetCurrentNode(), 5);
    EXPECT_EQ(LitCords(), cords);
    EXPECT_EQ(Bulbs(), (std::vector<bool>{true, false, false, false, true, false, false, false, false, false}));
    kit.Step(30);
    EXPECT_EQ(Offered(), (std::set<int>{2, 11, 12}));
    EXPECT_EQ(TabletObject()->mX, 523);
    EXPECT_EQ(TabletObject()->mY, 93);
    EXPECT_TRUE(Light("red", 1)->IsPaused());
    EXPECT_FALSE(Light("green", 5)->IsPaused());
    for (int cord : cords)
        EXPECT_EQ(Scene()->GetCordSprite(cord)->mAlpha, 255) << cord;
    Move(2); // and the board plays on
    EXPECT_TRUE(Scene()->IsBulbLit(1));
}

// The tenth bulb wins though cords are left: the board shuts, the win task is done 0.2 s later and the
// game leads back to the pharmacy 1.5 s after that. Opened again it leaves after 0.2 s.
TEST_F(Chapter2_Drugstore_MiniGame, TheTenthBulbWinsWithCordsLeft) {
    const std::vector<int> trail = TrailLightingEveryBulb();
    ASSERT_FALSE(trail.empty());
    PutTablet();
    MoveAlong(std::vector<int>(trail.begin() + 1, trail.end() - 1));
    EXPECT_EQ(State(), 0);
    ASSERT_TRUE(kit.Click(ButtonId(trail.back())));
    ASSERT_TRUE(kit.StepUntil([&] { return !Scene()->IsMoving(); }, 600));
    EXPECT_EQ(Bulbs(), std::vector<bool>(10, true));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_EQ(State(), 0);
    kit.Step(25);
    EXPECT_EQ(State(), 1);
    EXPECT_TRUE(kit.HintTaskDone(182));
    EXPECT_EQ(int(LitCords().size()), int(trail.size()) - 1);
    ContentKit::ExpectLeavesFor(kit, kScene, kPharmacy);

    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(Scene()->GetGameState(), 1);
    EXPECT_EQ(Bulbs(), std::vector<bool>(10, true));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ContentKit::ExpectLeavesFor(kit, kScene, kPharmacy);
}

// The skip lays the fifteen cords of its way, puts every bulb green and the tablet on node 10, saves
// that and wins.
TEST_F(Chapter2_Drugstore_MiniGame, SkipLightsItsWayAndWins) {
    PutTablet();
    Move(16);
    ContentKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Bulbs(), std::vector<bool>(10, true));
    std::set<int> skipped;
    for (int number : kSkipCords)
        skipped.insert(CordIndex(number));
    EXPECT_EQ(LitCords(), skipped);
    for (int number : kSkipCords)
        EXPECT_EQ(CordAlpha(number), 255) << number;
    EXPECT_EQ(CordAlpha(8), 0); // lit by the move before the skip
    EXPECT_EQ(Scene()->GetCurrentNode(), 10);
    EXPECT_EQ(TabletObject()->mX, 978);
    EXPECT_EQ(TabletObject()->mY, 551);
    EXPECT_EQ(SavedNode(), 10);
    for (int b = 0; b < 10; ++b)
        EXPECT_TRUE(SavedBulb(b)) << b;
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(30);
    EXPECT_TRUE(Offered().empty());
    EXPECT_TRUE(kit.HintTaskDone(182));
    ContentKit::ExpectLeavesFor(kit, kScene, kPharmacy);
}

// Through the door of the third mini-games' hall, and back to it through the folder's own way.
TEST_F(Chapter2_Drugstore_MiniGame, EnteredThroughTheHallsDoor) {
    ASSERT_TRUE(kit.EnterScene("PH_MiniGames2"));
    kit.Step(50);
    ASSERT_TRUE(kit.Click("PH_MiniGames2_to_CH2_Pharmacy_MG_drugstore")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 300));
    ASSERT_NE(Scene(), nullptr);
    kit.Step(30);
    PutTablet();
    Move(17);
    EXPECT_EQ(Scene()->GetCurrentNode(), 17);
    ASSERT_TRUE(kit.Click("PH_MG_toMiniGames")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "PH_MiniGames2"; }, 300));
    EXPECT_TRUE(kit.errorBoxes.empty());
}

// Folders that lack what the game expects. A button numbered outside the board is reported and left a
// plain picture; without tablet, lever and light maps the moves and the reset still give the input back.
TEST(Chapter2_Drugstore_MiniGameFolder, MisnumberedAndMissingPiecesNeverStopTheBoard) {
    std::string text = "scene SCENE_DEFAULT\nscene CH2-Pharmacy\nscene CH2-Pharmacy-MG-drugstore\n"
                       "picture KIT_BUTTON 44 44 #f0e0a0 Node\npicture KIT_CORD 60 16 #e0b040 Cord\n";
    const struct {
        int node;
        int x, y;
    } buttons[] = {{0, 654, 339}, {14, 707, 206}, {13, 600, 178}, {16, 437, 343}, {17, 785, 330}, {20, 702, 477}};
    for (const auto &b : buttons)
        text += GameOnText::SpriteNode(ButtonId(b.node), "KIT_BUTTON", b.x, b.y, 44, 44, 10);
    text += GameOnText::SpriteNode(kPrefix + "light23_a", "KIT_BUTTON", 1000, 600, 44, 44, 10);
    text += GameOnText::SpriteNode(kPrefix + "0shnyr_a", "KIT_CORD", 680, 272, 53, 133, 20);
    text += GameOnText::SpriteNode(kPrefix + "1shnyr_a", "KIT_CORD", 653, 192, 107, 28, 20);
    std::unique_ptr<ContentKit::Kit> started = GameOnText::Enter("drugstorefolder", text, kScene);
    ASSERT_NE(started, nullptr);
    ContentKit::Kit &kit = *started;
    auto *game = dynamic_cast<Game *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(ContentKit::BoxesNaming(kit, {"light23_a"}).size(), 1u);
    ASSERT_NE(kit.Object(kPrefix + "light23_a"), nullptr); // the default loader's picture
    EXPECT_NE(game->GetButton(13), nullptr);

    ContentKit::GiveItem(kit, kTablet);
    ContentKit::ClickWithItem(kit, kTablet, game->GetApplyObj());
    ASSERT_EQ(game->GetGameState(), 0);
    kit.Step(30);
    ASSERT_TRUE(kit.Click(ButtonId(14))) << kit.refusal;
    EXPECT_EQ(game->GetInputLayer(), 0); // no tablet to travel: arrived at once
    EXPECT_EQ(game->GetCurrentNode(), 14);
    kit.Step(30);
    kit.remarks.clear();
    ASSERT_TRUE(kit.Click(ButtonId(13))) << kit.refusal;
    kit.Step(5);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{kNoMoreMoves});
    EXPECT_EQ(game->GetCurrentNode(), 0);
    EXPECT_EQ(game->GetInputLayer(), 0); // no lever to swing back: the reset ends at once
    // Once the remark is gone, node 0's moves are there again.
    EXPECT_TRUE(kit.StepUntil([&] { return ContentKit::Clickable(kit, ButtonId(14)); }, 800));
    EXPECT_TRUE(kit.Click(ButtonId(14))) << kit.refusal;

    // The small folder leaves out the bulbs, the tablet and the lever on purpose: the bulbs' light maps
    // are the lookups it cannot answer.
    std::vector<std::string> expected;
    for (int b = 1; b <= 10; ++b) {
        expected.push_back(std::string(kScene) + ": " + kPrefix + "green" + std::to_string(b) + "_lm");
        expected.push_back(std::string(kScene) + ": " + kPrefix + "red" + std::to_string(b) + "_lm");
    }
    std::vector<std::string> got = kit.unansweredLookups;
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    kit.unansweredLookups.clear();
}

} // namespace Chapter2_Drugstore_MiniGame_test
