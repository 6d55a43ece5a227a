// The spider door played through the window: the web's rings and threads, the key that brings the spider
// and the flies, flies dragged in their turn (the turn wraps from the last to the first), a fly with no
// free neighbour that cannot be taken, a fly let go halfway that finishes its way, the reset, a game left
// and taken up again from its variables, the win by the last fly, the skip, the hall's door, and a folder
// with a fly numbered past the six, and a game in play whose crossings were never stored.
#include "content/minigames_ch1_ch2/Chapter2_SantosHouseMorganaDoor_MiniGame.h"
#include "gameui/MotionCatcher.h"
#include "objects/LightMap.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Chapter2_SantosHouseMorganaDoor_MiniGame_test {

using Game = Mire::Chapter2_SantosHouseMorganaDoor_MiniGame;
using Mire::SpiderWeb;

const char kScene[] = "CH2-SantosHouse-MGMorgana-door";
const char kParent[] = "CH2-SantosHouse";
const char kKey[] = "CH2-SPIDER-KEY";
const char kSpider[] = "CH2-SantosHouse-MGMorgana-door_payk_f";
const char kCaught[] = "CH2-SantosHouse-MGMorgana-door_myxivnytri_f";
const char kLeg1[] = "CH2-SantosHouse-MGMorgana-door_lapapol1_f";
const char kLeg2[] = "CH2-SantosHouse-MGMorgana-door_lapapol2_f";
const char kReset[] = "CH2-SantosHouse-MGMorgana-door_reset1_a";

// Typed from the game's description: fly index -> turn, target crossing, start crossing.
const int kKeyOf[6] = {2, 3, 4, 5, 0, 1};
const int kTarget[6] = {15, 4, 10, 12, 2, 7};
const int kStart[6] = {41, 29, 68, 57, 13, 32};
// The fly whose turn is the key.
int FlyOfKey(int key) {
    return int(std::find(std::begin(kKeyOf), std::end(kKeyOf), key) - std::begin(kKeyOf));
}

std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(Chapter2_SantosHouseMorganaDoor_MiniGame_Web, RingsSpokesAndThreads) {
    SpiderWeb web;
    web.Build(Mire::Vec2{647, 314}, {60, 105, 150, 195, 240, 285});
    ASSERT_EQ(web.nodes.size(), 96u);
    // Sixteen threads round each of six rings, sixteen between each of five pairs of rings.
    EXPECT_EQ(web.edges.size(), 6u * 16 + 5u * 16);
    struct Case {
        int node;
        std::vector<int> neighbours;
    };
    const Case cases[] = {{0, {1, 15, 16}},        // innermost ring, first spoke: wraps to spoke 15
                          {15, {0, 14, 31}},       // innermost ring, last spoke
                          {41, {25, 40, 42, 57}},  // a middle ring
                          {80, {64, 81, 95}},      // outermost ring: no ring beyond
                          {95, {79, 80, 94}}};
    for (const Case &c : cases)
        EXPECT_EQ(Sorted(web.Neighbours(c.node)), c.neighbours) << c.node;
    // Crossing 16 i + j lies on ring i at spoke j: straight up for spoke 0, clockwise after.
    const Mire::WebNode *up = web.FindNode(16 * 2);
    ASSERT_NE(up, nullptr);
    EXPECT_NEAR(up->x, 647, 0.01);
    EXPECT_NEAR(up->y, 314 - 150, 0.01);
    const Mire::WebNode *right = web.FindNode(4); // 88.5 degrees
    EXPECT_NEAR(right->x, 647 + 60 * std::sin(88.5 * 3.14159265 / 180), 0.01);
    // A thread added again, in either order, adds nothing.
    web.AddEdge(0, 1);
    web.AddEdge(1, 0);
    EXPECT_EQ(web.edges.size(), 176u);
    EXPECT_EQ(web.FindNode(96), nullptr);
    EXPECT_TRUE(web.Neighbours(-1).empty());

    // The nearest free neighbour: occupied ones are passed over; none free gives -1.
    const Mire::WebNode *n1 = web.FindNode(1);
    EXPECT_EQ(web.NearestFreeNeighbour(0, n1->x, n1->y), 1);
    web.FindNode(1)->occupied = true;
    EXPECT_NE(web.NearestFreeNeighbour(0, n1->x, n1->y), 1);
    web.FindNode(15)->occupied = true;
    EXPECT_EQ(web.NearestFreeNeighbour(0, n1->x, n1->y), 16);
    web.FindNode(16)->occupied = true;
    EXPECT_EQ(web.NearestFreeNeighbour(0, n1->x, n1->y), -1);
}

TEST(Chapter2_SantosHouseMorganaDoor_MiniGame_Web, TurnOrderWrapsAfterTheLastFly) {
    const int expected[6] = {1, 2, 3, 4, 5, 0};
    for (int key = 0; key < 6; ++key)
        EXPECT_EQ(Game::NextKey(key), expected[key]) << key;
}

class Chapter2_SantosHouseMorganaDoor_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    Chapter2_SantosHouseMorganaDoor_MiniGame() : SceneFixture(kScene) {}

    int Var(const std::string &key, int defaultValue = -1) {
        return kit.GameVarInt(sceneId + "_" + key, defaultValue);
    }
    void SetVar(const std::string &key, int value) { kit.SetGameVarInt(sceneId + "_" + key, value); }
    static std::string FlyVar(int index) { return "Obj-00" + std::to_string(index); }
    Game::FlyObj *Fly(int index) { return Scene()->GetFly(index); }
    const Mire::WebNode *Node(int id) { return Scene()->GetWeb().FindNode(id); }
    int Alpha(const char *id) { return ContentKit::Alpha(kit, id); }
    void ExpectNoBoxes() {
        EXPECT_EQ(kit.BoxesNaming({"SantosHouse", "MGMorgana", "fly", "myxa"}), std::vector<std::string>());
    }

    void PutKey() {
        MiniGameTestKit::GiveItem(kit, kKey);
        ClickCover(kKey);
        ASSERT_EQ(Scene()->GetGameState(), 0);
        kit.Step(70);
    }
    void ClickCover(const std::string &item) {
        // The cover lies over the whole board; the web's centre is on it.
        kit.remarks.clear();
        int x = 0, y = 0;
        MiniGamePlay::WindowPoint(kit, 647, 314, x, y);
        if (item != "NOTHING") {
            ASSERT_TRUE(kit.HoldItem(item));
        }
        kit.MoveMouse(x + 1, y);
        kit.MoveMouse(x, y);
        kit.Step(5);
        kit.ClickAt(x, y);
        kit.Step(20);
    }
    // The fly dragged from where it stands to the crossing, and the 0.1 s the move holds the input.
    void DragTo(int index, int node) {
        Game::FlyObj *fly = Fly(index);
        MiniGamePlay::Drag(kit, fly->mX, fly->mY, Node(node)->x, Node(node)->y);
        kit.Step(20);
    }
    // Pressed on the fly, the pointer taken through the points, let go at the last.
    void DragThrough(int index, const std::vector<Mire::Vec2> &points) {
        Host::Window *window = kit.Scene()->GetApp()->GetWindow()->getHostWindow();
        int x = 0, y = 0;
        MiniGamePlay::WindowPoint(kit, Fly(index)->mX, Fly(index)->mY, x, y);
        kit.MoveMouse(x, y);
        window->injectMouseButton(1, true, 1, x, y);
        kit.Step();
        float fromX = Fly(index)->mX, fromY = Fly(index)->mY;
        for (const Mire::Vec2 &p : points) {
            for (int i = 1; i <= 5; ++i) {
                MiniGamePlay::WindowPoint(kit, fromX + (p.x - fromX) * float(i) / 5, fromY + (p.y - fromY) * float(i) / 5,
                                          x, y);
                kit.MoveMouse(x, y);
            }
            fromX = p.x;
            fromY = p.y;
        }
        window->injectMouseButton(1, false, 1, x, y);
        kit.Step(20);
    }
    Mire::Vec2 Between(int a, int b, float f) {
        return Mire::Vec2{Node(a)->x + (Node(b)->x - Node(a)->x) * f, Node(a)->y + (Node(b)->y - Node(a)->y) * f};
    }
    void ExpectOn(int index, int node) {
        EXPECT_EQ(Fly(index)->current, node) << index;
        EXPECT_FLOAT_EQ(Fly(index)->mX, Node(node)->x) << index;
        EXPECT_FLOAT_EQ(Fly(index)->mY, Node(node)->y) << index;
        EXPECT_TRUE(Node(node)->occupied) << index;
    }
    // Only the fly of the key may be taken, and the marker stands on it.
    void ExpectTurn(int key) {
        EXPECT_EQ(Scene()->GetSelectedKey(), key);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Fly(i)->IsActive(), kKeyOf[i] == key) << i;
        Game::FlyObj *fly = Fly(FlyOfKey(key));
        EXPECT_FLOAT_EQ(Scene()->GetMarker()->mX, fly->mX);
        EXPECT_FLOAT_EQ(Scene()->GetMarker()->mY, fly->mY);
    }
    // A game in play as the variables describe it, entered after a restart.
    void ReenterWith(const std::vector<int> &crossings, int key) {
        SetVar("GAME_STATE", 0);
        for (int i = 0; i < 6; ++i)
            SetVar(FlyVar(i), crossings[size_t(i)]);
        SetVar("currentObjActive", key);
        Reenter();
        ASSERT_EQ(Scene()->GetGameState(), 0);
    }
};

TEST_F(Chapter2_SantosHouseMorganaDoor_MiniGame, SceneFolderHoldsEveryRecordTheGameReads) {
    std::vector<std::string> ids = {kSpider, kCaught, kLeg1, kLeg2, kReset,
                                    "CH2-SantosHouse-MGMorgana-door_reset2_a",
                                    "CH2-SantosHouse-MGMorgana-door_ys1_a",
                                    "CH2-SantosHouse-MGMorgana-door_ys2_a",
                                    "CH2-SantosHouse-MGMorgana-door_select_f"};
    for (int i = 1; i <= 6; ++i) {
        ids.push_back(sceneId + "_" + std::to_string(i) + "myxa_a");
        ids.push_back(sceneId + "_svmyx" + std::to_string(i) + "_lm");
    }
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(Fly(i)->picture, nullptr) << i;
        EXPECT_NE(Fly(i)->glow, nullptr) << i;
    }
    ASSERT_NE(Scene()->GetResetButton(), nullptr);
    EXPECT_NE(Scene()->GetResetButton()->pressed, nullptr);
    EXPECT_EQ(Scene()->GetResetButton()->pressed->mAlpha, 0);
    // The rings follow the flies' pictures outwards: every start and target crossing exists.
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(Node(kStart[i]), nullptr);
        EXPECT_NE(Node(kTarget[i]), nullptr);
    }
    ExpectNoBoxes();
}

TEST_F(Chapter2_SantosHouseMorganaDoor_MiniGame, TheKeyBringsTheSpiderAndTheFirstTurn) {
    EXPECT_EQ(Scene()->GetGameState(), 2);
    EXPECT_EQ(Alpha(kSpider), 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Fly(i)->mAlpha, 0) << i;
        ExpectOn(i, kStart[i]);
        EXPECT_EQ(Var(FlyVar(i)), kStart[i]) << i;
    }
    EXPECT_FALSE(Scene()->GetResetButton()->IsActive());

    ClickCover("NOTHING");
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_there_is_an_item_missing_here"});
    MiniGameTestKit::GiveItem(kit, "POUCH");
    ClickCover("POUCH");
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_you_must_try_something_else"});
    EXPECT_EQ(kit.HeldItem(), "POUCH");
    EXPECT_EQ(Scene()->GetGameState(), 2);
    kit.Inventory()->ReturnHeldItem();
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }));

    PutKey();
    EXPECT_FALSE(kit.HasItem(kKey));
    EXPECT_TRUE(kit.HintTaskDone(144));
    EXPECT_FALSE(kit.HintTaskDone(145));
    EXPECT_EQ(kit.GameVarInt("IS_KEY_IN_MORGANADOOR_MINI_GAME_PLACED"), 1);
    EXPECT_EQ(Var("GAME_STATE"), 0);
    EXPECT_EQ(Alpha(kSpider), 255);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Fly(i)->mAlpha, 255) << i;
    ExpectTurn(0);
    // The reset works from the first play on.
    EXPECT_TRUE(Scene()->GetResetButton()->IsActive());
    ExpectNoBoxes();
}

TEST_F(Chapter2_SantosHouseMorganaDoor_MiniGame, FliesMoveInTheirTurnAndTheTurnWraps) {
    PutKey();
    // A fly out of turn is not taken.
    DragTo(FlyOfKey(1), 16);
    ExpectOn(FlyOfKey(1), kStart[FlyOfKey(1)]);
    ExpectTurn(0);

    // Each fly in its turn, one thread inwards (the first along its ring).
    const int moves[6][2] = {{4, 14}, {5, 16}, {0, 25}, {1, 13}, {2, 52}, {3, 41}};
    for (int k = 0; k < 6; ++k) {
        const int fly = moves[k][0], node = moves[k][1];
        ASSERT_EQ(kKeyOf[fly], k);
        const int from = Fly(fly)->current;
        DragTo(fly, node);
        ExpectOn(fly, node);
        EXPECT_FALSE(Node(from)->occupied) << k;
        EXPECT_EQ(Var(FlyVar(fly)), node) << k;
        EXPECT_EQ(kit.Scene()->GetInputLayer(), 0) << k;
        ExpectTurn(Game::NextKey(k));
        EXPECT_EQ(Var("currentObjActive"), Game::NextKey(k)) << k;
    }
    ExpectTurn(0);
    EXPECT_EQ(Scene()->GetGameState(), 0);
}

TEST_F(Chapter2_SantosHouseMorganaDoor_MiniGame, AFlyWithNoFreeNeighbourCannotBeTaken) {
    // The fly of the first turn on crossing 0; its three neighbours 1, 15 and 16 taken.
    ReenterWith({15, 1, kStart[2], kStart[3], 0, 16}, 0);
    DragTo(4, 1);
    ExpectOn(4, 0);
    ExpectTurn(0);
    EXPECT_FALSE(Scene()->GetCarrier()->enabled);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 0);
    EXPECT_EQ(Var(FlyVar(4)), 0);

    // The reset is the way on.
    ASSERT_TRUE(Scene()->GetResetButton()->IsActive());
    ASSERT_TRUE(kit.Click(kReset));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene()->GetInputLayer() == 0; }, 300));
    for (int i = 0; i < 6; ++i)
        ExpectOn(i, kStart[i]);
    DragTo(4, 14);
    ExpectOn(4, 14);
    ExpectTurn(1);
}

TEST_F(Chapter2_SantosHouseMorganaDoor_MiniGame, LetGoHalfwayTheFlyFinishesItsWayBackNearTheStartItStays) {
    PutKey();
    DragTo(4, 14);
    ExpectTurn(1);
    // Fly 5 (turn 1) from crossing 32 inwards to 16, a thread of 45.
    DragThrough(5, {Between(32, 16, 0.5f)});
    ExpectOn(5, 16);
    EXPECT_EQ(Var(FlyVar(5)), 16);
    ExpectTurn(2);

    // Fly 0 (turn 2) taken halfway to 25 and back to within 10 of its crossing: it stays, its turn too.
    DragThrough(0, {Between(41, 25, 0.5f), Between(41, 25, 0.1f)});
    ExpectOn(0, 41);
    EXPECT_FALSE(Node(25)->occupied);
    ExpectTurn(2);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 0);
}

TEST_F(Chapter2_SantosHouseMorganaDoor_MiniGame, ResetSendsEveryFlyHomeAndFreesTheCrossingsTheyLeft) {
    PutKey();
    DragTo(4, 14);
    DragTo(5, 16);
    DragTo(0, 25);
    ASSERT_TRUE(kit.Click(kReset));
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    kit.Step(30);
    EXPECT_GT(Scene()->GetResetButton()->pressed->mAlpha, 0); // the button blinks into its pressed look
    EXPECT_LT(Scene()->GetResetButton()->mAlpha, 255);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene()->GetInputLayer() == 0; }, 300));
    for (int i = 0; i < 6; ++i) {
        ExpectOn(i, kStart[i]);
        EXPECT_EQ(Fly(i)->picture->mAlpha, 255) << i;
    }
    // The crossings the flies left are free again: the fly of the first turn can go back to 14 and on.
    for (int node : {14, 16, 25})
        EXPECT_FALSE(Node(node)->occupied) << node;
    ExpectTurn(0);
    kit.Step(60);
    EXPECT_EQ(Scene()->GetResetButton()->mAlpha, 255);
    EXPECT_EQ(Scene()->GetResetButton()->pressed->mAlpha, 0);
    DragTo(4, 14);
    ExpectOn(4, 14);
    DragTo(5, 16);
    ExpectOn(5, 16);
}

TEST_F(Chapter2_SantosHouseMorganaDoor_MiniGame, LeftDuringPlayComesBackAsLeft) {
    PutKey();
    DragTo(4, 14);
    DragTo(5, 16);
    Reenter();
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Alpha(kSpider), 255);
    ExpectOn(4, 14);
    ExpectOn(5, 16);
    for (int i = 0; i < 4; ++i)
        ExpectOn(i, kStart[i]);
    ExpectTurn(2);
    DragTo(0, 25);
    ExpectOn(0, 25);

    // A fly found on its target shows its glow, not its picture, and cannot be taken; a stored crossing
    // the web lacks counts as the fly's start.
    ReenterWith({999, kTarget[1], kStart[2], kStart[3], 14, 16}, 3);
    ExpectOn(0, kStart[0]);
    ExpectOn(1, kTarget[1]);
    EXPECT_EQ(Fly(1)->picture->mAlpha, 0);
    EXPECT_EQ(Fly(1)->glow->mAlpha, 255);
    EXPECT_FALSE(Fly(1)->IsMouseActive());
    EXPECT_EQ(Scene()->GetSelectedKey(), 3);
    DragTo(1, 20);
    ExpectOn(1, kTarget[1]);

    // The reset brings it back into play and puts its glow out.
    ASSERT_TRUE(kit.Click(kReset));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene()->GetInputLayer() == 0; }, 300));
    EXPECT_EQ(Fly(1)->glow->mAlpha, 0);
    EXPECT_TRUE(Fly(1)->IsMouseActive());
    ExpectOn(1, kStart[1]);
}

TEST_F(Chapter2_SantosHouseMorganaDoor_MiniGame, TheLastFlyHomeWinsAndLeaves) {
    // Every fly on its target but the one of turn 1, a thread away from its own.
    ReenterWith({kTarget[0], kTarget[1], kTarget[2], kTarget[3], kTarget[4], 23}, 1);
    DragTo(5, kTarget[5]);
    ExpectOn(5, kTarget[5]);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    EXPECT_FALSE(Scene()->GetResetButton()->IsActive());
    EXPECT_EQ(Var("GAME_STATE"), 0);
    kit.Step(100);
    EXPECT_EQ(Var("GAME_STATE"), 1);
    EXPECT_TRUE(kit.HintTaskDone(145));
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    kit.Step(95);
    EXPECT_EQ(Alpha(kCaught), 255);
    EXPECT_EQ(Alpha(kLeg1), 255);
    EXPECT_EQ(Alpha(kLeg2), 0);
    EXPECT_EQ(Fly(5)->picture->mAlpha, 0);
    EXPECT_EQ(Var(FlyVar(5)), kTarget[5]);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);

    // A later visit sends the player back at once.
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(5);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
    ExpectNoBoxes();
}

TEST_F(Chapter2_SantosHouseMorganaDoor_MiniGame, SkipShowsTheFliesOnTheirTargetsAndWins) {
    PutKey();
    DragTo(4, 14); // a fly off its target
    MiniGameTestKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(Var("GAME_STATE"), 1);
    EXPECT_TRUE(kit.HintTaskDone(145));
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    kit.Step(120);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(Fly(i)->mX, Node(kTarget[i])->x) << i;
        EXPECT_FLOAT_EQ(Fly(i)->mY, Node(kTarget[i])->y) << i;
        EXPECT_EQ(Fly(i)->mAlpha, 255) << i;
        EXPECT_FALSE(Fly(i)->IsMouseActive()) << i;
    }
    EXPECT_EQ(Alpha(kCaught), 0);
    kit.Step(240);
    EXPECT_GT(Alpha(kCaught), 0);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
}

TEST_F(Chapter2_SantosHouseMorganaDoor_MiniGame, EnteredThroughTheHallOfMiniGames) {
    EXPECT_EQ(
        MiniGamePlay::ThroughTheHallAndBack(kit, "PH_MiniGames_to_CH2_SantosHouse_MGMorgana_door", kScene),
        "PH_MiniGames");
    ExpectNoBoxes();
}

// The game entered through its door in the hall of mini-games shows no error box: the hall's way back in
// its folder is built as a way back, not as a picture that has none.
TEST_F(Chapter2_SantosHouseMorganaDoor_MiniGame, TheHallsWayBackIsAWayBackNotAPicture) {
    ASSERT_TRUE(kit.EnterScene("PH_MiniGames"));
    kit.errorBoxes.clear();
    kit.Step(40);
    ASSERT_TRUE(kit.Click("PH_MiniGames_to_CH2_SantosHouse_MGMorgana_door")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 300));
    kit.Step(50);
    EXPECT_NE(dynamic_cast<Mire::MotionCatcher *>(kit.Object("PH_MG_toMiniGames")), nullptr);
    EXPECT_EQ(kit.errorBoxes, std::vector<std::string>());
}

// A folder with a fly numbered past the six: the game says so and the record stays a plain picture.
TEST(Chapter2_SantosHouseMorganaDoor_MiniGameFolder, AFlyNumberedPastTheSixIsReported) {
    ContentKit::Kit kit(MiniGamePlay::TreeWithEditedScene(kScene, [](std::string text) {
        return text + "node\n  type \"AnimSprite\"\n  id \"CH2-SantosHouse-MGMorgana-door_9myxa_a\"\n"
                      "  image \"SPIDERDOOR_MG_FLY1\"\n  pos.x 100\n  pos.y 500\n  size.x 40\n  size.y 40\n"
                      "  layer 4\nend\n";
    }));
    ContentKit::RegisterScenes();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(20);
    EXPECT_EQ(kit.BoxesNaming({"9myxa_a"}).size(), 1u);
    EXPECT_NE(kit.Object("CH2-SantosHouse-MGMorgana-door_9myxa_a"), nullptr);
    auto *game = dynamic_cast<Game *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(game->GetFly(i)->picture, nullptr) << i;
}

// A game in play whose player's file holds no crossings yet: every fly stands on its own start, not all
// six on the first crossing of the web.
TEST(Chapter2_SantosHouseMorganaDoor_MiniGameProfile, AGameInPlayWithNoStoredCrossingsStartsEachFlyAtItsStart) {
    ContentKit::Kit kit;
    ContentKit::RegisterScenes();
    ASSERT_TRUE(kit.FreshStart());
    kit.SetGameVarInt(std::string(kScene) + "_GAME_STATE", 0);
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    auto *game = dynamic_cast<Game *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->GetGameState(), 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(game->GetFly(i)->current, kStart[i]) << i;
        EXPECT_TRUE(game->GetWeb().FindNode(kStart[i])->occupied) << i;
    }
    EXPECT_FALSE(game->GetWeb().FindNode(0)->occupied);
    EXPECT_EQ(game->GetSelectedKey(), 0);
}

} // namespace Chapter2_SantosHouseMorganaDoor_MiniGame_test
