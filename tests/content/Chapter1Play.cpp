/*
 * Plays the first chapter's searches, mini-games and close-up steps with real pointer moves and
 * clicks. The current scene is cast to its game class to read state and find pieces, and the kit
 * is then stepped until the game has taken an action and accepts the next. Game state 0 means that
 * a game is in play; the wins awaited here are state 1, or 4 in the ticket game. A failed ASSERT
 * leaves only the function it stands in, so plays that loop over a helper ask HasFatalFailure
 * after each call.
 */
#include "tests/content/Chapter1Play.h"

#include "content/minigames_ch1_ch2/BoxesMiniGame.h"
#include "content/minigames_ch1_ch2/Chapter1_MuseumLaboratory_MiniGame.h"
#include "content/minigames_ch1_ch2/ClocksMiniGame.h"
#include "content/minigames_ch1_ch2/MuseumMiniGame.h"
#include "content/minigames_ch1_ch2/SapperMiniGame.h"
#include "frontend/MirethorneApp.h"
#include "host/HostWindow.h"
#include "platform/KWindow.h"
#include "scenes/HoGameScene.h"
#include "scenes/InventoryPanelBase.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

namespace ContentKit {

namespace {

// A point of the scene, reached by the pointer in two moves (the scene passes on every second move).
void MoveTo(SceneKit::Kit &kit, float x, float y) {
    const Mire::Vec2 at = kit.Scene()->ViewToScreen(x, y, false);
    // The first move stops one pixel to the right, so that the second is a real change of place
    // and ends on the exact point. Rounding takes 12.6 to 13, where a plain cast would give 12.
    kit.MoveMouse(int(std::lround(at.x)) + 1, int(std::lround(at.y)));
    kit.MoveMouse(int(std::lround(at.x)), int(std::lround(at.y)));
}

// The identity of the piece of a wheel nearest to where the wheels meet.
int AtMeeting(SceneKit::Kit &kit, Mire::ClocksMiniGame *game, int kind) {
    const float mx = kind == Mire::ClocksMiniGame::kLeftKind ? Mire::ClocksMiniGame::kLeftMeetX
                                                             : Mire::ClocksMiniGame::kRightMeetX;
    const float my = kind == Mire::ClocksMiniGame::kLeftKind ? Mire::ClocksMiniGame::kLeftMeetY
                                                             : Mire::ClocksMiniGame::kRightMeetY;
    int best = -1;
    float bestDistance = 1e9f;
    for (int slot = 0; slot < 12; ++slot) {
        const int identity = game->GetSlotIdentity(kind, slot);
        char id[64];
        // Identities 0 to 11 are signs and 12 to 23 numbers, while the ids count from 01: identity
        // 11 gives "sign-12", 12 gives "number-01" and 23 gives "number-12".
        if (identity < 12)
            std::snprintf(id, sizeof id, "CH1-InsideTrainStation-MG-clok_sign-%02d_f", identity + 1);
        else
            std::snprintf(id, sizeof id, "CH1-InsideTrainStation-MG-clok_number-%02d_f", identity - 11);
        const Mire::BaseGameObj *piece = kit.Object(id);
        // A piece without an object is passed over. If that happens to all twelve, the answer
        // stays -1, which matches no identity a caller turns for.
        if (!piece) continue;
        const float distance = std::hypot(piece->mX - mx, piece->mY - my);
        if (distance < bestDistance) bestDistance = distance, best = identity;
    }
    return best;
}

} // namespace

// Makes one click and sees its whole movement through. Input layer 1 right after the click shows
// that the game took it; the wait then ends when the layer is back at 0, or at state 1, since a
// winning turn need not give the input back.
void ClickTheClocks(SceneKit::Kit &kit, Mire::BaseGameObj *target) {
    auto *game = dynamic_cast<Mire::ClocksMiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOfObject(target, x, y));
    kit.MoveMouse(x, y);
    kit.Step();
    kit.ClickAt(x, y);
    kit.Step();
    EXPECT_EQ(game->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return game->GetInputLayer() == 0 || game->GetGameState() == 1; }, 200));
}

void PlayTheCompartmentSearch(SceneKit::Kit &kit) {
    for (const char *id :
         {"CH1-Compartment-ho_pocket-watch_o", "CH1-Compartment-ho_ant_o", "CH1-Compartment-ho_brush_o",
          "CH1-Compartment-ho_apple_o", "CH1-Compartment-ho_tickets_o", "CH1-Compartment-ho_begemot_o",
          "CH1-Compartment-ho_binokle_o", "CH1-Compartment-ho_bow_o", "CH1-Compartment-ho_ball_o",
          "CH1-Compartment-ho_stick_o"})
        ASSERT_TRUE(Find(kit, id)) << id;
    // The order matters from here on: the pointer is looked for after the razor has been put to
    // the saddle, and the cup after both the glue and the missing piece have gone to it.
    ASSERT_TRUE(UseTool(kit, "CATCHER_RAZOR", "CATCHER_SADDLE"));
    kit.Step(60);
    ASSERT_TRUE(Find(kit, "inv_POINTER_o"));
    ASSERT_TRUE(UseTool(kit, "CATCHER_GLUE", "CATCHER_CUP"));
    kit.Step(30);
    ASSERT_TRUE(UseTool(kit, "CATCHER_CUP_PIECE", "CATCHER_CUP"));
    ASSERT_TRUE(Find(kit, "CH1-Compartment-ho_cup_o"));
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayThePlates(SceneKit::Kit &kit) {
    auto *game = dynamic_cast<Mire::BoxesMiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    // The table takes the pouch through the catcher that lies over it.
    ASSERT_TRUE(kit.UseItemOnObject("POUCH", game->GetApplyObj()));
    ASSERT_EQ(game->GetGameState(), 0);
    kit.Step(60);
    for (int i = 0; i < 12; ++i) {
        Mire::BoxesMiniGame::BoxPartState *plate = game->GetPiece(i);
        int x = 0, y = 0;
        ASSERT_TRUE(kit.PointOfObject(plate, x, y));
        kit.ClickAt(x, y);
        ASSERT_TRUE(kit.StepUntil([&] { return plate->IsRotationFinished(); }, 100)) << i;
        // No second click is needed: once the plate has finished turning, carrying it to its
        // target is enough to put it in state 2, which is checked before the next plate is
        // touched.
        MoveTo(kit, plate->targetX, plate->targetY);
        kit.Step();
        ASSERT_EQ(plate->GetState(), 2) << i;
    }
}

void PlayTheClocks(SceneKit::Kit &kit) {
    auto *game = dynamic_cast<Mire::ClocksMiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    ClickWithItem(kit, "ARROW", game->GetApplyObj());
    ASSERT_EQ(game->GetGameState(), 0);
    kit.Step(40);
    Mire::BaseGameObj *left = kit.Object("CH1-InsideTrainStation-MG-clok_leftwheel_f");
    Mire::BaseGameObj *right = kit.Object("CH1-InsideTrainStation-MG-clok_rightwheel_f");
    ASSERT_TRUE(left && right);
    // Left slot a holds the right piece of slot b, right slot b the left piece a: each pair is turned to
    // where the wheels meet and swapped back, then the wheels are turned home.
    const int pairs[][2] = {{8, 4}, {3, 9}, {1, 2}, {11, 0}};
    const int leftKind = Mire::ClocksMiniGame::kLeftKind, rightKind = Mire::ClocksMiniGame::kRightKind;
    for (const auto &pair : pairs) {
        // For the pair {8, 4} the left wheel turns until identity 12 + 4 = 16 is at the meeting
        // point and the right wheel until 8 is, then the central button swaps them. Twelve clicks
        // is the limit, one for each slot, so a piece that never arrives can't hang the play.
        for (int turn = 0; turn < 12 && AtMeeting(kit, game, leftKind) != 12 + pair[1]; ++turn) {
            ClickTheClocks(kit, left);
            if (::testing::Test::HasFatalFailure()) return;
        }
        for (int turn = 0; turn < 12 && AtMeeting(kit, game, rightKind) != pair[0]; ++turn) {
            ClickTheClocks(kit, right);
            if (::testing::Test::HasFatalFailure()) return;
        }
        ClickTheClocks(kit, game->GetCentralButton());
        if (::testing::Test::HasFatalFailure()) return;
    }
    // The right wheel is home when its slot 0 holds 12, the first of the number identities.
    for (int turn = 0; turn < 12 && game->GetSlotIdentity(rightKind, 0) != 12; ++turn) {
        ClickTheClocks(kit, right);
        if (::testing::Test::HasFatalFailure()) return;
    }
    // With the right wheel already home, the left wheel's final turn wins the game, so this loop
    // watches the game state instead of a slot.
    for (int turn = 0; turn < 12 && game->GetGameState() != 1; ++turn) {
        ClickTheClocks(kit, left);
        if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_EQ(game->GetGameState(), 1);
}

} // namespace ContentKit

namespace ContentKit {

namespace {

// A click on what the player sees under the id (a carried piece made from it, else the object), then
// time for the short fades it starts.
void Press(SceneKit::Kit &kit, const std::string &id) {
    ASSERT_TRUE(kit.ClickObject(ShownObject(kit, id))) << id << ": " << kit.refusal;
    kit.Step(30);
}

} // namespace

void PlayTheCompartmentSearchAgain(SceneKit::Kit &kit) {
    for (const char *id :
         {"CH1-Compartment-ho_lemon_o", "CH1-Compartment-ho_pen_o", "CH1-Compartment-ho_half-moon_o",
          "CH1-Compartment-ho_thimble_o", "CH1-Compartment-ho_leaf_o", "CH1-Compartment-ho_pin_o",
          "CH1-Compartment-ho_gear_o", "CH1-Compartment-ho_domino_o"})
        ASSERT_TRUE(Find(kit, id)) << id;
    ASSERT_TRUE(kit.Click("CATCHER_HAT"));
    kit.Step(50);
    for (const char *id : {"inv_LUMPSUGAR_o", "CH1-Compartment-ho_pensne_o", "CH1-Compartment-ho_seeds_o"})
        ASSERT_TRUE(Find(kit, id)) << id;
    ASSERT_TRUE(kit.Click("CATCHER_RED_BUTTON"));
    ASSERT_TRUE(WaitForInput(kit));
    kit.Step(40);
    ASSERT_TRUE(Find(kit, "CH1-Compartment-ho_photo_o"));
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheLaboratorySearch(SceneKit::Kit &kit) {
    for (const char *id : {"CH1-Museum-Laboratory-HO_korovka_o", "CH1-Museum-Laboratory-HO_dart_o",
                           "CH1-Museum-Laboratory-HO_salamander_o", "CH1-Museum-Laboratory-HO_six_o",
                           "CH1-Museum-Laboratory-HO_fly_o", "CH1-Museum-Laboratory-HO_dragonfly2_1",
                           "CH1-Museum-Laboratory-HO_dragonfly3_1"})
        ASSERT_TRUE(Find(kit, id)) << id;
    // Each opening is clicked before the names that follow it are looked for, so these blocks
    // can't be reordered or merged into one list.
    ASSERT_TRUE(kit.Click("CATCHER_UPDOOR_OPEN"));
    kit.Step(40);
    for (const char *id : {"CH1-Museum-Laboratory-HO_dragonfly1_1", "CH1-Museum-Laboratory-HO_postcard_o",
                           "CH1-Museum-Laboratory-HO_eye_o", "CH1-Museum-Laboratory-HO_mole_o"})
        ASSERT_TRUE(Find(kit, id)) << id;
    ASSERT_TRUE(kit.Click("CATCHER_DOWNDOOR_OPEN"));
    kit.Step(40);
    ASSERT_TRUE(Find(kit, "CH1-Museum-Laboratory-HO_oldknife_o"));
    ASSERT_TRUE(kit.Click("CATCHER_MOIKA_OPEN"));
    kit.Step(40);
    ASSERT_TRUE(Find(kit, "CH1-Museum-Laboratory-HO_spring_o"));
    ASSERT_TRUE(kit.Click("CATCHER_VENTIL"));
    ASSERT_TRUE(WaitForInput(kit));
    kit.Step(30);
    ASSERT_TRUE(UseTool(kit, "CATCHER_BANKA_TAKE", "CATCHER_BANKA_USE"));
    kit.Step(520);
    ASSERT_TRUE(Find(kit, "inv_MANTIS_o"));
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheStoreRoomSearch(SceneKit::Kit &kit) {
    const std::string p = "Chapter1-Museumstoreroom-HO_";
    // Names that go to the inventory start with "inv_" and don't take the scene's prefix. The
    // first one is wrapped in std::string because a braced list in a range-for must hold a single
    // type.
    for (const std::string &id : {std::string("inv_LEJDENJAREMPTY_o"), p + "tassel_o", p + "bow1_1",
                                  p + "amber_o", p + "mask_o", p + "fan_o", p + "caterpillar_o"})
        ASSERT_TRUE(Find(kit, id)) << id;
    Press(kit, "CATCHER_BOX");
    ASSERT_TRUE(Find(kit, p + "scorpio_o"));
    Press(kit, "CATCHER_ZANAVESKA");
    ASSERT_TRUE(Find(kit, p + "honeycomb_o"));
    ASSERT_TRUE(Find(kit, p + "olier_o"));
    Press(kit, "CATCHER_TWEEZERS");
    Press(kit, "CATCHER_PLAYCARD");
    ASSERT_TRUE(WaitForInput(kit));
    // The card is not looked for by its own name: the tweezers take it, and its line leaving the
    // panel, a PanelLineOf below 0, shows that it was counted.
    ASSERT_TRUE(kit.StepUntil([&] { return PanelLineOf(kit, p + "playcard_o") < 0; }, 100));
    Press(kit, "CATCHER_HANDLE");
    Press(kit, "CATCHER_SETKA");
    ASSERT_TRUE(WaitForInput(kit));
    ASSERT_TRUE(Find(kit, p + "scoopnet_o"));
    ASSERT_TRUE(Find(kit, p + "bow2_1"));
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheTicketGame(SceneKit::Kit &kit) {
    // The ten mines (row, column), typed from the game's description.
    static const std::set<std::pair<int, int>> mines = {{1, 1}, {1, 3}, {3, 1}, {3, 3}, {6, 1},
                                                        {1, 6}, {4, 6}, {7, 4}, {2, 8}, {5, 8}};
    auto *game = dynamic_cast<Mire::SapperMiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(kit.HoldItem("TICKET"));
    // The point is given in view coordinates and has to be converted, as the pointer works in
    // screen pixels. The ticket is held at this click, and the click brings the game to state 0.
    const Mire::Vec2 beside = game->ViewToScreen(1000, 400, false);
    kit.MoveMouse(int(beside.x), int(beside.y));
    kit.ClickAt(int(beside.x), int(beside.y));
    ASSERT_TRUE(kit.StepUntil([&] { return game->GetGameState() == 0; }, 100));
    kit.Step(60);
    int safe = 0;
    for (int row = 0; row < Mire::SapperMiniGame::kRows; ++row)
        for (int column = 0; column < Mire::SapperMiniGame::kColumns; ++column) {
            if (mines.count({row, column})) continue;
            // Counted before the opened check, so cells that a walk has already opened are
            // included in the total tested at the end.
            ++safe;
            // A walk from an empty chip may have opened it.
            if (game->IsCellOpened(row, column)) continue;
            ASSERT_TRUE(kit.ClickObject(game->GetCellSprite(row, column)))
                << row << "," << column << " " << kit.refusal;
            ASSERT_TRUE(kit.StepUntil([&] { return game->GetInputLayer() == 0; }, 500));
            ASSERT_TRUE(kit.StepUntil([&] { return game->IsCellOpened(row, column); }, 50));
        }
    // The 81 cells of the board less the ten mines leave 71; another total means that the board's
    // size or the mine list has changed.
    EXPECT_EQ(safe, 71);
    ASSERT_TRUE(kit.StepUntil([&] { return game->GetGameState() == 4; }, 100));
    ASSERT_TRUE(kit.Click("CH1-sguare-Minigame-kassa_bilet_f")) << kit.refusal;
}

void PutInTheInsects(SceneKit::Kit &kit) {
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_STOREROOM_MG", "CH1-Museum-minigame-myzei"));
    kit.Step(50);
    auto *game = dynamic_cast<Mire::MuseumMiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    for (const char *item : {"ANT", "MANTIS", "SPIDER"}) {
        // The object that takes the insects is asked for anew on each turn, and the panel must be
        // idle again before the next item is taken from it.
        ASSERT_TRUE(kit.UseItemOnObject(item, ApplyObject(kit))) << item;
        ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }));
        kit.Step(20);
    }
    ASSERT_TRUE(kit.StepUntil([&] { return game->GetGameState() == 0 && game->GetInputLayer() == 0; }));
    kit.Step(100);
}

void PlayTheInsects(SceneKit::Kit &kit) {
    auto *game = dynamic_cast<Mire::MuseumMiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    // Each insect along its track, way point by way point.
    const struct {
        int insect;
        std::vector<int> way;
    } walks[] = {
        {2, {134, 129, 121, 118, 117, 113, 110, 104, 103}},
        {1, {97, 92, 89, 88, 86, 77, 75, 78, 72}},
        {0, {61, 62, 63, 64, 65, 56, 55, 53, 49, 38, 37, 36, 35, 34, 33, 32, 31,
             30, 29, 28, 27, 26, 25, 24, 18, 17, 14, 12, 10, 8,  3,  4,  5,  6}},
    };
    for (const auto &walk : walks) {
        ASSERT_TRUE(kit.ClickObject(game->GetInsect(walk.insect)));
        kit.MoveMouse(20, 20);
        kit.Step(35);
        // The first number of a way is where the insect starts, so clicking begins with the
        // second: insect 2 starts at 134 and is first sent to 129.
        for (size_t i = 1; i < walk.way.size(); ++i) {
            Mire::MuseumMiniGame::WayPoint *point = game->GetTrackGraph().Get(walk.way[i]);
            // A point must be active when its turn comes, so a way with a wrong or misplaced
            // number stops here and names it.
            ASSERT_TRUE(point && point->active) << walk.way[i];
            ASSERT_TRUE(kit.ClickObject(point));
            kit.MoveMouse(20, 20);
            kit.Step(35);
            // The last leg of the last insect can win the game, and then the wait ends on state 1
            // without the input layer having to return to 0.
            ASSERT_TRUE(kit.StepUntil(
                [&] { return kit.Scene()->GetInputLayer() == 0 || game->GetGameState() == 1; }, 400));
        }
        EXPECT_TRUE(game->GetInsect(walk.insect)->finished) << walk.insect;
    }
}

void DragTheCaseSliderTo(SceneKit::Kit &kit, float y) {
    int x0 = 0, y0 = 0;
    ASSERT_TRUE(kit.PointOf("CH1-Museum-ButterflysCU_low-pos_f", x0, y0)) << kit.refusal;
    const Mire::Vec2 to = kit.Scene()->ViewToScreen(282, y, false);
    // The events go straight to the host window because a drag needs the button held down across
    // several moves, with a step after each for the scene to follow.
    Host::Window *window = kit.App()->GetWindow()->getHostWindow();
    window->injectMouseMove(x0, y0);
    kit.Step();
    window->injectMouseButton(1, true, 1, x0, y0);
    kit.Step();
    for (int i = 1; i <= 10; ++i) {
        // The whole distance is cut to an integer before it is divided: for -57 the moves reach
        // -5, -11 and so on to -57 at i = 10, so the rounding doesn't add up and the drag ends at
        // its target.
        window->injectMouseMove(x0 + int(to.x - x0) * i / 10, y0 + int(to.y - y0) * i / 10);
        kit.Step();
    }
    window->injectMouseButton(1, false, 1, int(to.x), int(to.y));
    kit.Step();
    kit.MoveMouse(20, 20);
    kit.Step();
}

void BrewTheRecipeStep(SceneKit::Kit &kit, int step) {
    using Game = Mire::Chapter1_MuseumLaboratory_MiniGame;
    auto *game = dynamic_cast<Game *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    static const Game::Piece burners[] = {Game::kRedBurner, Game::kYellowBurner, Game::kVioletBurner};
    static const struct {
        Game::Piece piece;
        Game::Area area;
    } carries[] = {{Game::kBigSpoon, Game::kMossJar},
                   {Game::kBigSpoon, Game::kPollenJar},
                   {Game::kSmallSpoon, Game::kPollenJar},
                   {Game::kSmallSpoon, Game::kMossJar},
                   {Game::kSugar, Game::kPot},
                   {Game::kFeather, Game::kPot}};
    SCOPED_TRACE(step);
    // Steps 0 to 2 light a burner and 3 to 8 carry a piece, with the table read at step - 3: step
    // 3 takes the big spoon to the moss jar, step 8 the feather to the pot. Nothing checks the
    // range, so a caller must stay within 0 to 8.
    if (step <= 2) {
        ASSERT_TRUE(kit.ClickObject(game->GetButton(burners[step]))) << kit.refusal;
    } else {
        ASSERT_TRUE(kit.ClickObject(game->GetPiece(carries[step - 3].piece))) << kit.refusal;
        kit.Step();
        ASSERT_NE(game->GetCarrier()->GetHeld(), nullptr);
        // Where the area takes a carried piece.
        int x = 0, y = 0;
        ASSERT_TRUE(kit.PointOfObject(game->GetArea(carries[step - 3].area), x, y)) << kit.refusal;
        // Two moves again, the first one pixel off, for the same reason as in MoveTo.
        kit.MoveMouse(x + 1, y);
        kit.MoveMouse(x, y);
        kit.Step();
        kit.ClickAt(x, y);
        kit.Step();
    }
    auto idle = [&] { return kit.Scene()->GetInputLayer() == 0 && game->GetCarrier()->GetHeld() == nullptr; };
    ASSERT_TRUE(kit.StepUntil(idle, 600));
    kit.Step(60); // the end of a step's animation gives the mouse back a little later
    // Checked a second time, because the input may have been taken again during the 60 steps.
    ASSERT_TRUE(idle());
}

void BrewTheRecipe(SceneKit::Kit &kit, const std::vector<int> &steps) {
    for (int step : steps) {
        BrewTheRecipeStep(kit, step);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

void BringTheFerryIn(SceneKit::Kit &kit) {
    const char *closeUp = "chapter1-ferry-CUmehanisnprichalivaniya";
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_LEVER_CU", closeUp)) << kit.refusal;
    ASSERT_TRUE(kit.UseItemOn("FERRYLEVER", "CATHCER_LEVER_CLICK")) << kit.refusal;
    kit.Step(40);
    // The close-up may have closed when the lever was used, and it is opened again only in that
    // case.
    if (LocationKit::OpenCloseUpId(kit).empty()) {
        ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_LEVER_CU", closeUp)) << kit.refusal;
    }
    ASSERT_TRUE(kit.Click("CATHCER_LEVER_CLICK")) << kit.refusal;
    kit.Step(1);
    // The monologue must first be seen to start: without this wait the next one, for its end,
    // would be met at once.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 500));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 3000));
    kit.Step(50);
}

} // namespace ContentKit
