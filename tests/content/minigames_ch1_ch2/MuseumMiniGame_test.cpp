// The museum's insect case played as a player does it: the three insects put in, each led way point by
// way point along its track into its compartment, crossings blocking the other tracks, a reset, a skip,
// and a game left half played coming back from its variables.
#include "content/minigames_ch1_ch2/MuseumMiniGame.h"
#include "gameui/HintPanelBtn.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace MuseumMiniGame_test {

using Game = Mire::MuseumMiniGame;

const char kScene[] = "CH1-Museum-minigame-myzei";
const char kParent[] = "CH1-Museum";
const char kWin[] = "misc/minigame_win";
const char kAnt[] = "CH1-Museum-minigame-myzei_murav_a";
const char kMantis[] = "CH1-Museum-minigame-myzei_bogomol_a";
const char kSpider[] = "CH1-Museum-minigame-myzei_payk_a";

// Typed from the game's description: the tracks from start to goal, and a stored place.
const std::vector<int> kSpiderWay = {134, 129, 121, 118, 117, 113, 110, 104, 103};
const std::vector<int> kMantisWay = {97, 92, 89, 88, 86, 77, 75, 78, 72};
int Packed(int head, int tail, bool finished = false) {
    return head | (tail << 9) | (finished ? 1 << 30 : 0);
}

class MuseumMiniGame : public ContentKit::SceneFixture<Game> {
protected:
    MuseumMiniGame() : SceneFixture(kScene) {}

    std::string Key(const std::string &name) { return std::string(kScene) + "_" + name; }
    Game::InsectObj *Insect(int i) { return Scene()->GetInsect(i); }
    Game::WayPoint *Point(int i) { return Scene()->GetTrackGraph().Get(i); }
    std::vector<int> Green() {
        std::vector<int> green;
        for (Game::WayPoint *p : Scene()->GetTrackGraph().GetWayPoints())
            if (p->active) green.push_back(p->index);
        std::sort(green.begin(), green.end());
        return green;
    }
    void Give(const char *item) {
        kit.Inventory()->AddItem(Mire::WidenString(std::string("inv_") + item + "_o"), 640, 700, 60, 60,
                                 true);
        ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem(item) && kit.Inventory()->IsIdle(); }));
    }
    void PutIn(const char *item) {
        Give(item);
        ASSERT_TRUE(kit.UseItemOnObject(item, ContentKit::ApplyObject(kit)));
        ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }));
        kit.Step(20);
    }
    void PutAllIn() {
        PutIn("ANT");
        PutIn("MANTIS");
        PutIn("SPIDER");
        kit.Step(100);
    }
    bool Idle() {
        for (int i = 0; i < 3; ++i)
            if (Insect(i)->swinging || Insect(i)->gliding) return false;
        return kit.Scene()->GetInputLayer() == 0;
    }
    // A click through the window that lands, with the pointer then moved away.
    void ClickObject(Mire::BaseGameObj *obj) {
        int x = 0, y = 0;
        ASSERT_TRUE(kit.PointOfObject(obj, x, y));
        kit.ClickAt(x, y);
        kit.MoveMouse(20, 20);
        kit.Step(35);
    }
    // Moves the selected insect onto the way point and waits until the game takes clicks again.
    void MoveTo(int wayPoint) {
        ASSERT_TRUE(Point(wayPoint)->active) << wayPoint;
        ClickObject(Point(wayPoint));
        ASSERT_TRUE(kit.StepUntil([&] { return Idle() || Scene()->GetSelectedInsect() == nullptr; }, 300));
    }
    void Walk(const char *insect, const std::vector<int> &way) {
        ASSERT_TRUE(kit.Click(insect));
        kit.MoveMouse(20, 20);
        kit.Step(35);
        for (size_t i = 1; i < way.size(); ++i)
            MoveTo(way[i]);
    }
    // A game in play whose insects stand where the variables say.
    void ResumeWith(int ant, int mantis, int spider) {
        kit.SetGameVarInt("IS_ANT_IN_MUSEUM_MG_PLACED", 1);
        kit.SetGameVarInt("IS_MANTIS_IN_MUSEUM_MG_PLACED", 1);
        kit.SetGameVarInt("IS_SPIDER_IN_MUSEUM_MG_PLACED", 1);
        kit.SetGameVarInt(Key("GAME_STATE"), 0);
        kit.SetGameVarInt(Key("Insect-0"), ant);
        kit.SetGameVarInt(Key("Insect-1"), mantis);
        kit.SetGameVarInt(Key("Insect-2"), spider);
        Reenter();
    }
};

TEST_F(MuseumMiniGame, SceneFolderAndTracksAreComplete) {
    std::vector<std::string> ids = {kAnt,
                                    kMantis,
                                    kSpider,
                                    "CH1-Museum-minigame-myzei_tochka_a",
                                    "CH1-Museum-minigame-myzei_reset1_a",
                                    "CH1-Museum-minigame-myzei_reset2_a"};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 2; ++b)
            ids.push_back(std::string(kScene) + "_setka" + std::to_string(a) + std::to_string(b) + "_a");
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Insect(i)->step, nullptr);
        EXPECT_NE(Insect(i)->step->GetImageId(), L"") << i;
        EXPECT_NE(Scene()->GetClosedPicture(i), nullptr) << i;
        EXPECT_NE(Scene()->GetOpenPicture(i), nullptr) << i;
        EXPECT_EQ(Scene()->GetClosedPicture(i)->mAlpha, 0) << i;
    }
    EXPECT_EQ(kit.Object(kAnt), Insect(0));
    EXPECT_EQ(kit.Object(kSpider), Insect(2));

    // 136 dots joined by 133 edges into three trees; the crossing links of the table.
    const auto &points = Scene()->GetTrackGraph().GetWayPoints();
    ASSERT_EQ(points.size(), 136u);
    size_t ends = 0;
    for (const Game::WayPoint *p : points)
        ends += p->neighbours.size();
    EXPECT_EQ(ends, 2 * 133u);
    EXPECT_FLOAT_EQ(Point(0)->mX, 1093);
    EXPECT_FLOAT_EQ(Point(135)->mY, 513);
    EXPECT_EQ(Point(37)->links, (std::array<int, 2>{110, 104}));
    EXPECT_EQ(Point(33)->links, (std::array<int, 2>{114, 108}));
    EXPECT_EQ(Point(108)->links, (std::array<int, 2>{33, -1}));
    EXPECT_EQ(Point(0)->links, (std::array<int, 2>{-1, -1}));
    EXPECT_EQ(kit.BoxesNaming({kScene, "CH1-Museum_amb"}), std::vector<std::string>());
}

TEST_F(MuseumMiniGame, InsectsPutInOneByOneWithTheirRemarks) {
    EXPECT_EQ(Scene()->GetGameState(), 2);
    // An insect not yet put in is not shown.
    EXPECT_EQ(Insect(0)->mAlpha, 0);

    Give("MECHSPIDER");
    ASSERT_TRUE(kit.UseItemOnObject("MECHSPIDER", ContentKit::ApplyObject(kit)));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }));
    EXPECT_TRUE(kit.HasItem("MECHSPIDER"));
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"BB_C1_MUSEUM_MECHSPIDER_MSG"});

    PutIn("MANTIS");
    EXPECT_EQ(kit.remarks.back(), "bb_there_is_an_item_missing_here"); // casual mode
    EXPECT_TRUE(kit.HintTaskDone(64));
    EXPECT_EQ(kit.GameVarInt("IS_MANTIS_IN_MUSEUM_MG_PLACED"), 1);
    PutIn("ANT");
    EXPECT_EQ(kit.remarks.back(), "bb_there_are_not_enough_one_item");
    EXPECT_TRUE(kit.HintTaskDone(62));
    // Any other item, with two insects in.
    ASSERT_TRUE(kit.UseItemOnObject("MECHSPIDER", ContentKit::ApplyObject(kit)));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }));
    EXPECT_EQ(kit.remarks.back(), "BB_C1_MUSEUM_MECHSPIDER_MSG");

    const size_t remarks = kit.remarks.size();
    PutIn("SPIDER");
    EXPECT_EQ(kit.remarks.size(), remarks);
    EXPECT_TRUE(kit.HintTaskDone(63));
    EXPECT_EQ(kit.SfxPlays("CH1-Museum-minigame-myzei/insert_bug"), 3);
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(kit.GameVarInt(Key("Insect-0"), -1), Packed(61, 250));
    // The insects walk onto their start points.
    ASSERT_TRUE(kit.StepUntil([&] { return std::fabs(Insect(1)->mY - Insect(1)->step->mY) < 1; }, 1000));
    EXPECT_EQ(Insect(1)->mAlpha, 255);
}

TEST_F(MuseumMiniGame, SpiderLedToItsCompartmentWhileCrossingsBlock) {
    PutAllIn();
    // Before its first move only the neighbours of the start point are green.
    ASSERT_TRUE(kit.Click(kSpider));
    kit.Step(20);
    EXPECT_EQ(Scene()->GetSelectedInsect(), Insect(2));
    EXPECT_TRUE(Insect(2)->mGlow);
    EXPECT_EQ(Green(), (std::vector<int>{128, 129, 135}));
    kit.MoveMouse(20, 20);
    kit.Step(20);

    MoveTo(129);
    EXPECT_EQ(Insect(2)->head, Point(129));
    EXPECT_EQ(Insect(2)->tail, Point(134));
    // Forward from the head, or backward from the tail; never the head or the tail themselves.
    EXPECT_EQ(Green(), (std::vector<int>{121, 128, 135}));
    EXPECT_TRUE(Point(128)->tailSide);
    EXPECT_FALSE(Point(121)->tailSide);
    EXPECT_EQ(kit.GameVarInt(Key("Insect-2"), -1), Packed(129, 134));
    EXPECT_GT(kit.SfxPlays("CH1-Museum-minigame-myzei/move_bug"), 0);

    for (int w : {121, 118, 117, 113})
        MoveTo(w);
    // On 113 (tail 117) the spider can go on to 110 or back to 118.
    EXPECT_EQ(Green(), (std::vector<int>{110, 118}));
    MoveTo(110);
    EXPECT_EQ(Green(), (std::vector<int>{104, 117}));
    MoveTo(104);
    MoveTo(103);
    EXPECT_TRUE(Insect(2)->finished);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Idle(); }, 200));
    kit.Step(15); // the compartment closes over 0.7 s
    EXPECT_EQ(kit.SfxPlays("CH1-Museum-minigame-myzei/close_bug"), 1);
    EXPECT_EQ(Scene()->GetClosedPicture(2)->mAlpha, 255);
    EXPECT_EQ(Scene()->GetOpenPicture(2)->mAlpha, 0);
    EXPECT_FLOAT_EQ(Insect(2)->mX, 305);
    EXPECT_FLOAT_EQ(Insect(2)->mY, 71);
    EXPECT_FALSE(Insect(2)->mMouseEnabled);
    EXPECT_EQ(kit.GameVarInt(Key("Insect-2"), -1), Packed(103, 104, true));
    EXPECT_EQ(Scene()->GetGameState(), 0);
}

TEST_F(MuseumMiniGame, CrossingsBlockOnlyWhileTheirInsectIsOnTheTrack) {
    // The ant on 37 blocks the spider's 110 and 104.
    ResumeWith(Packed(37, 36), Packed(97, 250), Packed(113, 117));
    ASSERT_TRUE(kit.Click(kSpider));
    kit.Step(20);
    EXPECT_EQ(Green(), (std::vector<int>{118}));
    EXPECT_TRUE(Point(110)->blocked);
    // Leaving and coming back puts the insects on the same edges.
    EXPECT_FLOAT_EQ(Insect(0)->mX, (Point(37)->mX + Point(36)->mX) / 2);
    EXPECT_FLOAT_EQ(Insect(2)->mY, (Point(113)->mY + Point(117)->mY) / 2);

    // A finished ant blocks nothing.
    ResumeWith(Packed(6, 5, true), Packed(97, 250), Packed(113, 117));
    ASSERT_TRUE(kit.Click(kSpider));
    kit.Step(20);
    EXPECT_EQ(Green(), (std::vector<int>{110, 118}));
    EXPECT_TRUE(Insect(0)->finished);
    EXPECT_EQ(Insect(0)->mAlpha, 0);
    EXPECT_EQ(Scene()->GetClosedPicture(0)->mAlpha, 255);
}

TEST_F(MuseumMiniGame, ResumedNearTheGoalsAndWonByPlay) {
    // The spider is in; the ant reaches its goal with the tail by a backward move.
    ResumeWith(Packed(4, 5), Packed(78, 75), Packed(103, 104, true));
    Walk(kMantis, {78, 72});
    EXPECT_TRUE(Insect(1)->finished);
    ASSERT_TRUE(kit.StepUntil([&] { return Idle(); }, 200));
    ASSERT_TRUE(kit.Click(kAnt));
    kit.MoveMouse(20, 20);
    kit.Step(35);
    EXPECT_EQ(Green(), (std::vector<int>{3, 6}));
    EXPECT_TRUE(Point(6)->tailSide);
    MoveTo(6);
    EXPECT_TRUE(Insect(0)->finished);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetGameState() == 1; }, 200));
    EXPECT_EQ(kit.GameVarInt(Key("GAME_STATE")), 1);
    EXPECT_EQ(kit.SfxPlays(kWin), 1);
    EXPECT_TRUE(kit.HintTaskDone(65));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == kParent; }, 400));
}

TEST_F(MuseumMiniGame, ResetSendsEveryInsectHomeAndReopensItsCompartment) {
    ResumeWith(Packed(6, 5, true), Packed(92, 97), Packed(129, 134));
    const Mire::Vec2 antHome = Insect(0)->home;
    ClickObject(Scene()->GetResetButton());
    kit.Step(120);
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Insect(i)->finished) << i;
        EXPECT_EQ(Insect(i)->tail, nullptr) << i;
        EXPECT_EQ(Insect(i)->mAlpha, 255) << i;
    }
    EXPECT_EQ(Insect(0)->head, Point(61));
    EXPECT_EQ(Insect(1)->head, Point(97));
    EXPECT_EQ(Insect(2)->head, Point(134));
    EXPECT_FLOAT_EQ(Insect(0)->mX, antHome.x);
    EXPECT_EQ(Scene()->GetClosedPicture(0)->mAlpha, 0);
    EXPECT_EQ(Scene()->GetOpenPicture(0)->mAlpha, 255);
    EXPECT_EQ(kit.GameVarInt(Key("Insect-0"), -1), Packed(61, 250));

    // The ant walks again, its step sprite swinging on its own rather than riding on the body.
    Walk(kAnt, {61, 62, 63});
    EXPECT_EQ(Insect(0)->head, Point(63));
    EXPECT_EQ(Insect(0)->step->mParent, nullptr);
    const Mire::Vec2 middle{(Point(63)->mX + Point(62)->mX) / 2, (Point(63)->mY + Point(62)->mY) / 2};
    EXPECT_NEAR(Insect(0)->mX, middle.x, 1);
    EXPECT_GT(Mire::Distance2D(Insect(0)->step->mX, Insect(0)->step->mY, middle.x, middle.y), 5);
}

TEST_F(MuseumMiniGame, SkipKeepsTheTailsAndClosesEveryCompartment) {
    ResumeWith(Packed(62, 61), Packed(92, 97), Packed(129, 134));
    Mire::HintPanelBtn *skip = ContentKit::ChargeSkipButton(kit, Scene());
    ASSERT_NE(skip, nullptr);
    ClickObject(skip);
    EXPECT_EQ(Scene()->GetGameState(), 1);
    EXPECT_EQ(kit.SfxPlays(kWin), 1);
    EXPECT_TRUE(kit.HintTaskDone(65));
    EXPECT_EQ(kit.GameVarInt(Key("Insect-0"), -1), Packed(6, 61));
    EXPECT_EQ(kit.GameVarInt(Key("Insect-1"), -1), Packed(72, 97));
    EXPECT_EQ(kit.GameVarInt(Key("Insect-2"), -1), Packed(103, 134));
    kit.Step(120);
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(Scene()->GetClosedPicture(i)->mAlpha, 128) << i;
    EXPECT_FLOAT_EQ(Insect(1)->mX, 618);
    EXPECT_EQ(kit.SfxPlays(kWin), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == kParent; }, 400));
}

// The curve and geometry of a move, without a scene: the segment runs from its second control point to
// its third, a path with fewer than four points keeps its old curve, the heading is the screen angle
// (positive turning down), and the point towards another goes away from it with a negative distance.
TEST(MuseumMiniGame_Curves, CatmullRomSegmentRunsBetweenTheInnerPoints) {
    const std::array<float, 4> c = Mire::CatmullRomCoefficients(0, 10, 30, 60);
    auto at = [&](float t) { return ((c[0] * t + c[1]) * t + c[2]) * t + c[3]; };
    EXPECT_FLOAT_EQ(at(0), 10);
    EXPECT_FLOAT_EQ(at(1), 30);
    // The tangents are half the span of the neighbours: (30 - 0) / 2 at the start, (60 - 10) / 2 at the end.
    EXPECT_FLOAT_EQ(c[2], 15);
    EXPECT_FLOAT_EQ(3 * c[0] + 2 * c[1] + c[2], 25);

    Game::CatmullRomPath path;
    for (const Mire::Vec2 &p : {Mire::Vec2{0, 0}, Mire::Vec2{10, 100}, Mire::Vec2{30, 200}, Mire::Vec2{60, 300}})
        path.Add(p);
    path.BuildSegment();
    EXPECT_FLOAT_EQ(path.Evaluate(0).x, 10);
    EXPECT_FLOAT_EQ(path.Evaluate(0).y, 100);
    EXPECT_FLOAT_EQ(path.Evaluate(1).x, 30);
    EXPECT_FLOAT_EQ(path.Evaluate(1).y, 200);
    // Three points: the old curve stays, the segment index is back at the start.
    path.Clear();
    path.segment = 2;
    for (const Mire::Vec2 &p : {Mire::Vec2{500, 500}, Mire::Vec2{600, 600}, Mire::Vec2{700, 700}})
        path.Add(p);
    path.BuildSegment();
    EXPECT_EQ(path.segment, 0);
    EXPECT_FLOAT_EQ(path.Evaluate(1).x, 30);
}

TEST(MuseumMiniGame_Curves, HeadingAndPointTowards) {
    const struct {
        Mire::Vec2 from, to;
        float degrees;
    } headings[] = {
        {{0, 0}, {10, 0}, 0},   {{0, 0}, {0, 10}, 90},    {{0, 10}, {0, 0}, -90},
        {{0, 0}, {-10, 0}, 180}, {{0, 0}, {10, -10}, -45}, {{5, 5}, {-5, 15}, 135},
    };
    for (const auto &h : headings)
        EXPECT_NEAR(Mire::HeadingDegrees(h.from, h.to), h.degrees, 1e-3) << h.to.x << "," << h.to.y;

    const struct {
        Mire::Vec2 a, b;
        float distance;
        Mire::Vec2 expected;
    } points[] = {
        {{10, 0}, {0, 0}, 4, {4, 0}},
        {{10, 0}, {0, 0}, -4, {-4, 0}},
        {{0, 0}, {3, 4}, 10, {-3, -4}},
        // The two points coincide: there is no direction, the point stays where it is.
        {{7, 7}, {7, 7}, 5, {7, 7}},
    };
    for (const auto &p : points) {
        const Mire::Vec2 r = Mire::PointTowards(p.a, p.b, p.distance);
        EXPECT_NEAR(r.x, p.expected.x, 1e-4);
        EXPECT_NEAR(r.y, p.expected.y, 1e-4);
    }
}

// The track graph's own operations on the case's graph: a link fills the free slot, an index that names no
// way point changes nothing, a blocked way point cannot turn green, and a reset clears every mark.
TEST_F(MuseumMiniGame, TrackGraphOperations) {
    Game::TrackGraph &graph = Scene()->GetTrackGraph();
    const size_t before = Point(0)->neighbours.size();
    graph.Connect(0, 500);
    graph.Connect(-1, 0);
    EXPECT_EQ(Point(0)->neighbours.size(), before);
    EXPECT_EQ(graph.Get(136), nullptr);
    EXPECT_EQ(graph.Get(-1), nullptr);

    graph.AddCrossing(0, 400);
    EXPECT_EQ(Point(0)->links, (std::array<int, 2>{-1, -1}));
    graph.AddCrossing(0, 120);
    graph.AddCrossing(0, 121);
    EXPECT_EQ(Point(0)->links, (std::array<int, 2>{120, 121}));

    graph.SetCrossingsBlocked(-1, 129, true);
    EXPECT_TRUE(Point(129)->blocked);
    graph.ActivateNeighbours(134, true);
    EXPECT_FALSE(Point(129)->active);
    EXPECT_TRUE(Point(128)->active && Point(128)->tailSide);
    EXPECT_TRUE(Point(135)->active && Point(135)->tailSide);
    EXPECT_TRUE(Point(128)->mMouseEnabled);

    graph.ResetWayPoints();
    for (const Game::WayPoint *p : graph.GetWayPoints())
        EXPECT_FALSE(p->active || p->blocked || p->tailSide || p->mMouseEnabled) << p->index;
}

// Stored places that SaveInsects never writes are read safely: a tail that names no way point is no tail
// (the insect rests where its step sprite is), and a head that names none leaves the head as it was.
TEST_F(MuseumMiniGame, AStoredPlaceOutsideTheTracksIsReadSafely) {
    ResumeWith(Packed(62, 300), Packed(200, 97), Packed(129, 134));
    EXPECT_EQ(Insect(0)->head, Point(62));
    EXPECT_EQ(Insect(0)->tail, nullptr);
    EXPECT_FLOAT_EQ(Insect(0)->mX, Insect(0)->step->mX);
    EXPECT_FLOAT_EQ(Insect(0)->mY, Insect(0)->step->mY);
    EXPECT_EQ(Insect(2)->tail, Point(134));
    // The ant still plays from its head.
    ASSERT_TRUE(kit.Click(kAnt));
    kit.Step(20);
    EXPECT_EQ(Green(), (std::vector<int>{61, 63}));
}

// A compartment picture whose digits name no insect is kept as a plain picture and changes no compartment.
TEST_F(MuseumMiniGame, ACompartmentDigitOutsideTheInsectsIsIgnored) {
    Mire::AnimSprite *closed[3], *open[3];
    for (int i = 0; i < 3; ++i) {
        closed[i] = Scene()->GetClosedPicture(i);
        open[i] = Scene()->GetOpenPicture(i);
    }
    for (const char *id : {"CH1-Museum-minigame-myzei_setka31_a", "CH1-Museum-minigame-myzei_setka90_a"}) {
        Mire::SceneObjectRecord record;
        record.id = id;
        record.image = "UNKNOWN";
        record.size = {10, 10};
        Mire::BaseGameObj *picture = Scene()->CreateObject(id, record);
        ASSERT_NE(picture, nullptr) << id;
        // As the loader does: the scene owns what it makes.
        Scene()->AddToRender(0, picture);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Scene()->GetClosedPicture(i), closed[i]) << i;
        EXPECT_EQ(Scene()->GetOpenPicture(i), open[i]) << i;
    }
}

} // namespace MuseumMiniGame_test
