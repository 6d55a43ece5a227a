// The watchmaster's clockwork played through the window: the lamps as the first entry and every restart
// find the cogwheels; a drag that picks its track only beyond 7 px and, between equal directions, the
// earlier track; a cogwheel dragged past a track's middle belongs to the far node, released it settles and
// is saved; a jump beyond the far node lands there; the reset, whose lamps follow at once; a layout matched
// by colour alone wins, also with the last cogwheel held mid-track, and gives the clockwork once; the skip,
// which shows but does not save the solution, and a game left during the win that gives the reward on the
// next entry; the hall's door.
#include "content/minigames_ch3_bonus/CE_WatchmasterWorkshop_MiniGame.h"
#include "gameui/HintPanelBtn.h"
#include "host/HostWindow.h"
#include "objects/LightMap.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/Chapter3MiniGameKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace CE_WatchmasterWorkshop_MiniGame_test {

using Game = Mire::CE_WatchmasterWorkshop_MiniGame;

const char kScene[] = "CE-WatchmasterWorkshopMG";
const char kParent[] = "CE-Watchmasters-workshop-scene";
const char kResetButton[] = "CE-WatchmasterWorkshopMG_button-target_f";

// Typed from the game's description, not read from its code or folder.
const std::vector<std::string> kIds = {kResetButton,
                                       "CE-WatchmasterWorkshopMG_button-target-pressed_a",
                                       "CE-WatchmasterWorkshopMG_blue-light-buttom-5_f",
                                       "CE-WatchmasterWorkshopMG_broken-left-catch_f",
                                       "CE-WatchmasterWorkshopMG_broken-right-catch_f",
                                       "CE-WatchmasterWorkshopMG_left-catch_f",
                                       "CE-WatchmasterWorkshopMG_right-catch_f",
                                       "CE-WatchmasterWorkshopMG_cogwheel_o"};
// Node colours 1 blue, 2 red, 3 green, 0 a junction; piece k's colour and start node.
const int kNodeColour[Game::kNodes] = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 0, 0, 0, 0};
const int kStart[Game::kPieces] = {11, 7, 1, 13, 14, 0, 10, 3, 6, 5, 12, 4, 8, 9, 2};
int Colour(int piece) {
    return 1 + piece / 5;
}

class CE_WatchmasterWorkshop_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    CE_WatchmasterWorkshop_MiniGame() : SceneFixture(kScene) { enterSteps = 20; }

    int State() const { return kit.GameVarInt(sceneId + "_GAME_STATE", -1); }
    int Input() const { return Scene()->GetInputLayer(); }
    Game::CheckObj *Piece(int k) const { return Scene()->GetPiece(k); }
    // The node saved for piece k, -1 when none is.
    int Saved(int k) const { return kit.GameVarInt(sceneId + "_CHECK_POS_INDEX_" + std::to_string(k), -1); }
    void Save(int k, int node) { kit.SetGameVarInt(sceneId + "_CHECK_POS_INDEX_" + std::to_string(k), node); }
    // A layout saved for every piece, then the game entered again from the player's file.
    void EnterWithLayout(const std::vector<int> &nodes) {
        for (int k = 0; k < Game::kPieces; ++k)
            Save(k, nodes[size_t(k)]);
        Reenter();
    }

    // The window pixel nearest to a scene point; with exact, the scene point that pixel stands for must be
    // that point (the window shows the scene scaled: a pixel is 1.25 scene units wide and 1.2 high).
    void WindowPoint(float x, float y, int &wx, int &wy, bool exact = false) {
        MiniGamePlay::WindowPoint(kit, x, y, wx, wy);
        if (!exact) return;
        const Mire::Vec2 back = Scene()->ScreenToView(float(wx), float(wy), false);
        ASSERT_NEAR(back.x, x, 1e-3) << "no window pixel stands for this scene point";
        ASSERT_NEAR(back.y, y, 1e-3) << "no window pixel stands for this scene point";
    }
    // The cogwheel pressed where it stands and dragged through the points (scene coordinates), one drag
    // event each; released at the last one unless `hold`. With exact, each point is a window pixel's.
    void DragPiece(int k, const std::vector<Mire::Vec2> &path, bool hold = false, bool exact = false) {
        Host::Window *window = Scene()->GetApp()->GetWindow()->getHostWindow();
        int x = 0, y = 0;
        WindowPoint(Piece(k)->mX, Piece(k)->mY, x, y);
        kit.MoveMouse(x, y);
        window->injectMouseButton(1, true, 1, x, y);
        kit.Step();
        for (const Mire::Vec2 &p : path) {
            WindowPoint(p.x, p.y, x, y, exact);
            kit.MoveMouse(x, y);
            kit.Step();
        }
        pointerX = x;
        pointerY = y;
        if (!hold) Release();
    }
    // The button let go where the pointer stands.
    void Release() {
        Scene()->GetApp()->GetWindow()->getHostWindow()->injectMouseButton(1, false, 1, pointerX, pointerY);
        kit.Step();
    }
    Mire::Vec2 NodeAt(int node) const {
        const Game::Node &at = Scene()->GetNodes()[size_t(node)];
        return {at.x, at.y};
    }
    // What every lamp shows: lit (its light map running, the dark lamp gone) exactly when its piece
    // stands on a node of its own colour.
    void ExpectLampsMatchNodes() {
        for (int k = 0; k < Game::kPieces; ++k) {
            const Game::CheckObj *piece = Piece(k);
            ASSERT_NE(piece, nullptr);
            const bool matched = kNodeColour[piece->node] == Colour(k);
            EXPECT_EQ(piece->lit, matched) << "piece " << k;
            EXPECT_EQ(piece->GetLamp()->IsPaused(), !matched) << "piece " << k;
            EXPECT_EQ(piece->GetUnlitLamp()->mAlpha, matched ? 0 : 255) << "piece " << k;
        }
    }

    int pointerX = 0, pointerY = 0;
};

// The first entry: the game in play, its caption, the cogwheels on their start nodes, and the lamps lit
// for the four pieces that start on their own colour only; the same after a restart.
TEST_F(CE_WatchmasterWorkshop_MiniGame, TheFirstEntryLightsTheLampsOfMatchedPiecesOnly) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kIds), std::vector<std::string>());
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_clock_master.ogg");
    EXPECT_EQ(Scene()->GetTipText()->mTextKey, L"CE_WatchmasterWorkshop_MiniGame");
    int lit = 0;
    for (int k = 0; k < Game::kPieces; ++k) {
        EXPECT_EQ(Piece(k)->node, kStart[k]) << k;
        EXPECT_FLOAT_EQ(Piece(k)->mX, NodeAt(kStart[k]).x) << k;
        lit += Piece(k)->lit;
    }
    EXPECT_EQ(lit, 4);
    ExpectLampsMatchNodes();
    EXPECT_EQ(kit.SfxPlays("CE_clock_master/mg_light_on"), 0);
    EXPECT_EQ(Alpha("CE-WatchmasterWorkshopMG_broken-left-catch_f"), 0);
    EXPECT_EQ(Alpha("CE-WatchmasterWorkshopMG_blue-light-buttom-5_f"), 0);
    Reenter();
    ExpectLampsMatchNodes();
    EXPECT_EQ(Chapter3MiniGameKit::GameBoxes(kit, kScene), std::vector<std::string>());
}

// A drag picks its track only beyond 7 px from the node (the pointer on window pixels just inside and just
// beyond, a window pixel being 1.25 by 1.2 scene units); between two free tracks in equal directions the
// earlier one in the track table wins. Piece 2 stands on node 1 (405, 323), whose tracks lead up to node
// 0, down to node 2 (taken) and right to junction 15; piece 5 is moved off node 0 first. Held there, the
// piece shows where it is going; let go, it settles on node 1.
TEST_F(CE_WatchmasterWorkshop_MiniGame, ADragPicksItsTrackBeyondSevenPixelsAndTheEarlierOnATie) {
    std::vector<int> layout(kStart, kStart + Game::kPieces);
    layout[5] = 16;
    EnterWithLayout(layout);
    struct Case {
        float dx, dy;
        int target; // -1: no track
        float x, y; // where the held piece stands
    };
    const Case cases[] = {
        {6.25f, -0.2f, -1, 405, 323},   {7.5f, -0.2f, 15, 412.5f, 323}, // 6.253 and 7.503 px
        {0, -6.2f, -1, 405, 323},       {0, -7.4f, 0, 405, 315.6f},
        {35, -35, 0, 405, 288},         {36.25f, -35, 15, 441.25f, 323}, // a tie, then right by a hair
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        DragPiece(2, {{405 + c.dx, 323 + c.dy}}, true, true);
        Game::CheckObj *piece = Piece(2);
        if (c.target < 0) {
            EXPECT_EQ(piece->state, Game::CheckObj::kIdle);
        } else {
            EXPECT_EQ(piece->state, Game::CheckObj::kMoving);
            EXPECT_EQ(piece->moveTarget, c.target);
        }
        EXPECT_EQ(piece->node, 1);
        EXPECT_NEAR(piece->mX, c.x, 1e-3);
        EXPECT_NEAR(piece->mY, c.y, 1e-3);
        Release();
        kit.Step(20);
        EXPECT_EQ(piece->node, 1);
        EXPECT_EQ(piece->state, Game::CheckObj::kIdle);
        EXPECT_FLOAT_EQ(piece->mX, 405);
        EXPECT_FLOAT_EQ(piece->mY, 323);
    }
    EXPECT_EQ(kit.SfxPlays("CE_clock_master/move_symbol"), int(std::size(cases)));
    EXPECT_EQ(Saved(2), 1);
}

// Past the middle of its track the piece belongs to the far node (its lamp follows at once); let go
// there, it slides onto it and is saved a tenth of a second later. A pointer that jumps beyond the far
// node in one drag event lands the piece there at once. Both are kept across a restart. A piece on a
// junction is never lit.
TEST_F(CE_WatchmasterWorkshop_MiniGame, APiecePastTheMiddleBelongsToTheFarNodeAndIsSaved) {
    // Piece 2 (blue) from node 1 right to junction 15 (117 px): 70 px is past the middle.
    DragPiece(2, {{415, 323}, {475, 323}}, true);
    EXPECT_EQ(Piece(2)->node, 15);
    EXPECT_EQ(Piece(2)->moveTarget, 1);
    EXPECT_FALSE(Piece(2)->lit);
    EXPECT_EQ(Saved(2), -1); // not saved while moving
    Release();
    EXPECT_EQ(Piece(2)->state, Game::CheckObj::kSettling);
    EXPECT_EQ(Saved(2), -1);
    kit.Step(12);
    EXPECT_EQ(Piece(2)->state, Game::CheckObj::kIdle);
    EXPECT_EQ(Saved(2), 15);
    EXPECT_NEAR(Piece(2)->mX, 522, 1e-3);

    // Piece 7 (red) from node 3 right to junction 16 in one jump beyond it.
    DragPiece(7, {{640, 496}});
    EXPECT_EQ(Piece(7)->node, 16);
    EXPECT_EQ(Saved(7), 16);
    EXPECT_FLOAT_EQ(Piece(7)->mX, 522);

    Reenter();
    EXPECT_EQ(Piece(2)->node, 15);
    EXPECT_EQ(Piece(7)->node, 16);
    ExpectLampsMatchNodes();
}

// The reset puts every piece on its start node and saves it, holds the input for a second, flashes the
// button, and the lamps show the start at once, before any piece moves.
TEST_F(CE_WatchmasterWorkshop_MiniGame, TheResetPutsThePiecesBackAndTheLampsFollowAtOnce) {
    DragPiece(2, {{415, 323}, {530, 323}});
    DragPiece(9, {{644, 226}, {644, 150}}); // node 5 has no free track upwards: it stays
    kit.Step(20);
    ASSERT_EQ(Piece(2)->node, 15);
    ASSERT_FALSE(Piece(2)->lit);
    ASSERT_TRUE(kit.Click(kResetButton)) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(Alpha("CE-WatchmasterWorkshopMG_button-target-pressed_a"), 0);
    for (int k = 0; k < Game::kPieces; ++k) {
        EXPECT_EQ(Piece(k)->node, kStart[k]) << k;
        EXPECT_EQ(Saved(k), kStart[k]) << k;
    }
    kit.Step(40);
    ExpectLampsMatchNodes();
    EXPECT_EQ(Alpha(kResetButton), 255);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 100));
    kit.Step(60);
    EXPECT_EQ(Alpha(kResetButton), 0);
    Reenter();
    EXPECT_EQ(Piece(2)->node, 1);
    ExpectLampsMatchNodes();
}

// A stored node outside 0 to 18 is not used: that piece starts on its start node.
TEST_F(CE_WatchmasterWorkshop_MiniGame, AStoredNodeOutOfRangeGivesTheStartNode) {
    Save(0, 19);
    Save(1, -1);
    Reenter();
    EXPECT_EQ(Piece(0)->node, kStart[0]);
    EXPECT_EQ(Piece(1)->node, kStart[1]);
}

// A layout matched by colour alone (no piece on its own target node but the middle one) wins once the last
// red piece leaves junction 17 for node 6: state 4 and the input blocked at once; a second later the
// cogwheels fade, the lamps go dark and the catches break; a second after that the clockwork is given and
// the game is won; two seconds later task 347 and the way back to the workshop. With the last piece held
// past the middle of its track the win comes mid-drag and everything happens once.
TEST_F(CE_WatchmasterWorkshop_MiniGame, AColourMatchedLayoutGivesTheClockworkOnce) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held mid-track" : "dropped on its node");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        // Each colour's pieces on its column in reverse order; red leaves node 6 free and waits on 17.
        std::vector<int> layout = {4, 3, 2, 1, 0, 9, 8, 7, 5, 17, 14, 13, 12, 11, 10};
        EnterWithLayout(layout);
        ASSERT_EQ(State(), 0);
        const int lights = kit.SfxPlays("CE_clock_master/mg_light_on");
        const int wins = kit.SfxPlays("misc/minigame_win"), received = kit.SfxPlays("misc/item_recieve");
        if (held) {
            DragPiece(9, {{745, 323}, {690, 322}}, true);
            EXPECT_EQ(Piece(9)->node, 6);
        } else {
            DragPiece(9, {{745, 323}, {644, 320}});
        }
        EXPECT_EQ(State(), 4);
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), wins + 1);
        EXPECT_EQ(kit.SfxPlays("CE_clock_master/mg_light_on"), lights + 1);
        if (held) Release();
        kit.Step(95);
        EXPECT_EQ(Alpha("CE-WatchmasterWorkshopMG_broken-left-catch_f"), 0);
        kit.Step(60);
        EXPECT_EQ(Piece(0)->GetCogwheel()->mAlpha, 0);
        EXPECT_FALSE(Piece(0)->lit);
        EXPECT_EQ(Alpha("CE-WatchmasterWorkshopMG_blue-light-buttom-5_f"), 255);
        EXPECT_GT(Alpha("CE-WatchmasterWorkshopMG_broken-right-catch_f"), 100);
        EXPECT_FALSE(kit.HasItem("CE-CLOCKWORK"));
        kit.Step(60);
        EXPECT_EQ(State(), 1);
        EXPECT_NE(Input(), 0); // the board stays shut (the clockwork's window now holds the input)
        EXPECT_FALSE(kit.HintTaskDone(347));
        ContentKit::ExpectLeavesFor(kit, kScene, kParent);
        EXPECT_TRUE(kit.HintTaskDone(347));
        EXPECT_TRUE(kit.HasItem("CE-CLOCKWORK"));
        EXPECT_EQ(kit.SfxPlays("misc/item_recieve"), received + 1);
        EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), wins + 1);
    }
    // Won, the game sends the player straight back.
    ASSERT_TRUE(kit.EnterScene(kScene));
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);
}

// The skip shows the solved picture (every piece on its target node, every lamp lit) without saving it and
// plays the win. Left before the clockwork comes, the next entry shows the saved, unsolved pieces with
// the input blocked and still plays the win to the reward and back to the workshop.
TEST_F(CE_WatchmasterWorkshop_MiniGame, TheSkipShowsTheSolutionUnsavedAndTheRewardStillComes) {
    DragPiece(2, {{415, 323}, {530, 323}});
    kit.Step(20);
    ContentKit::PressSkipButton(kit, Scene());
    kit.Step();
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(Input(), 1);
    for (int k = 0; k < Game::kPieces; ++k)
        EXPECT_EQ(Piece(k)->node, k) << k;
    kit.Step(40);
    ExpectLampsMatchNodes();
    EXPECT_EQ(Saved(2), 15);
    EXPECT_EQ(Saved(0), -1); // never moved: not saved at all
    kit.Step(10);

    Reenter();
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(Piece(2)->node, 15);
    EXPECT_EQ(Piece(0)->node, kStart[0]);
    EXPECT_FALSE(kit.HasItem("CE-CLOCKWORK"));
    const int received = kit.SfxPlays("misc/item_recieve");
    kit.Step(110);
    EXPECT_EQ(State(), 1);
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);
    EXPECT_TRUE(kit.HasItem("CE-CLOCKWORK"));
    EXPECT_EQ(kit.SfxPlays("misc/item_recieve"), received + 1);
}

// A skip pressed while a released piece still settles: the piece's settling state change comes after the
// skip's win and does not start the win a second time; one clockwork is given and the game leaves once.
TEST_F(CE_WatchmasterWorkshop_MiniGame, ASkipWhileAPieceSettlesWinsOnce) {
    Mire::HintPanelBtn *skip = ContentKit::ChargeSkipButton(kit, Scene());
    ASSERT_NE(skip, nullptr);
    const int received = kit.SfxPlays("misc/item_recieve");
    DragPiece(2, {{415, 323}, {475, 323}});
    ASSERT_EQ(Piece(2)->state, Game::CheckObj::kSettling);
    ASSERT_TRUE(kit.ClickObject(skip));
    kit.Step();
    EXPECT_EQ(State(), 4);
    ASSERT_TRUE(kit.StepUntil([&] { return State() == 1; }, 300));
    ContentKit::ExpectLeavesFor(kit, kScene, kParent);
    kit.Step(300);
    EXPECT_EQ(kit.SfxPlays("misc/item_recieve"), received + 1);
    EXPECT_EQ(kit.sceneChanges.back(), kParent);
}

// From the second hall of mini-games through its door, and out again by the way back to the hall.
TEST_F(CE_WatchmasterWorkshop_MiniGame, EnteredThroughTheHallsDoor) {
    EXPECT_EQ(MiniGamePlay::ThroughTheHallAndBack(kit, "PH_MiniGames2_to_CE_WatchmasterWorkshopMG", kScene,
                                                  "PH_MiniGames2"),
              "PH_MiniGames2");
    EXPECT_EQ(Chapter3MiniGameKit::GameBoxes(kit, kScene), std::vector<std::string>());
}

} // namespace CE_WatchmasterWorkshop_MiniGame_test
