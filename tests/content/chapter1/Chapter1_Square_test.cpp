// The town square played through the window: the leave cut-scene of the first visit (also skipped before
// its movie ends); the fake street whose wire falls in a cut-scene and is taped; the moss cut with the
// nail file, which survives only the first of its two cuts; the ants fed sugar for the antacid; the ticket
// booth hosting the ticket game and the sudoku, with the hint inside it; the net, the ferry way and the
// blocked ways as the player's file leaves them.
#include "content/chapter1/Chapter1_Square.h"
#include "content/minigames_ch1_ch2/Chapter1_Sudoku_MiniGame.h"
#include "content/minigames_ch1_ch2/SapperMiniGame.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "objects/ImagePlayer.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "scenes/SceneManager.h"
#include "tests/content/Chapter1Play.h"
#include "tests/content/PlaceFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace Chapter1_Square_test {

using Square = Mire::Chapter1_Square;

const char kScene[] = "Ch1-square";
const char kPointer[] = "Chapter1-square-pointerCU";
const char kAnts[] = "ch1-square-antsCU";
const char kWire[] = "CH1-square-wireCU";
const char kTicket[] = "Ch1-square-TicketCU";
const char kSapper[] = "CH1-sguare-Minigame-kassa";
const char kSudoku[] = "CH1-Square-MG-sydoky";
const char kArcDistance[] = "Chapter1_Square/arc_loop_distance";
const char kArcCloseUp[] = "Chapter1_Square/close_up_arc";
const char kAntsLoop[] = "Chapter1_Square/closeup_ants";
const char kLeaveSound[] = "Chapter1_Square/morgana_leave";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {
    "Ch1-square_spider_f", "CATCHER_SPIDER", "CATCHER_FAKESTREET", "CATCHER_WIRE_CU", "ProvodVetkaShataet_VAO",
    "ProvodVetkaRozriv_VAO", "ISKRI_SQUARE_1", "CATCHER_POINTER_CU", "CATCHER_ANTS_CU", "CATCHER_GAMES",
    "CATCHER_MUSEUM_BB", "CATCHER_BACK_BB", "Ch1-square_webface_f", "LISTO4KI_PSPSPSH_SQUARE1",
    "MORGANALEAVE_MOVIE", "SPIDERSIGN_MOVIE", "PROVOD_MOVIE", "CATCHER_MUSEUM_TP", "CATCHER_WEBSTREET_TP",
    "CATCHER_FERRY_TP", "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kPointer, {"CATCHER_MOSS_CLICK", "PILOCHKAMOH_VAO"}},
    {kAnts,
     {"CATCHER_ANTS_CLICK", "ANIM_ANT_1_IDLE", "ANIM_ANT_2_IDLE", "ANIM_ANT_3_IDLE", "ANIM_ANT_4_IDLE",
      "ANIM_ANT_5_IDLE", "ANIM_ANT_6_IDLE", "ANIM_ANT_1_GO", "ANIM_ANT_2_GO", "ANIM_ANT_3_GO", "ANIM_ANT_4_GO",
      "ANIM_ANT_5_GO", "ANIM_ANT_6_GO", "ch1-square-antsCU_sugarnorm_f", "inv_ANTACID_o"}},
    {kWire,
     {"CATCHER_ISOLENTUSE", "iskri1_ANIM", "iskri2_ANIM", "CH1-square-wireCU_isolenta_f", "Lenta_VAO",
      "squareLentaZapl_VAO"}},
    {kTicket,
     {"Ch1-square-TicketCU_without-museum-ticket_f", "Ch1-square-TicketCU_without-lever_f",
      "Ch1-square-TicketCU_without-ferry-ticket_f", "CATCHER_SAPERMINIGAME_TP", "CATCHER_MG2"}},
};

class Chapter1_Square : public PlaceFixture<Square> {
protected:
    Chapter1_Square() : PlaceFixture(kScene) {}

    void SetUp() override {
        PlaceFixture::SetUp();
        if (HasFatalFailure()) return;
        // The first visit's cut-scene runs out on its own: its movie ends it.
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 1500));
        kit.Step(80);
    }

    // The hint button's answer, as the scene gives it when pressed.
    bool Hint(Mire::Vec2 &at) {
        bool flight = false;
        return Scene()->OnHintRequested(&flight, &at) && flight;
    }
};

TEST_F(Chapter1_Square, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kSceneIds), std::vector<std::string>());
    for (const auto &[closeUp, ids] : kCloseUpIds)
        EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, closeUp, ids), std::vector<std::string>()) << closeUp;
}

// The first visit's cut-scene has run (in SetUp): the remark, the journal note, the web street's way; it
// never runs again.
TEST_F(Chapter1_Square, TheFirstVisitPlaysTheLeaveCutSceneOnce) {
    EXPECT_FALSE(Flag("IS_FIRST_VISIT"));
    EXPECT_EQ(LastRemark(), "BB_C1_SQUARE_MORGANALEAVE");
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{13});
    EXPECT_EQ(kit.SfxPlays(kLeaveSound), 1);
    EXPECT_FALSE(ContentKit::Heard(kit, kLeaveSound)); // stopped with its scene
    EXPECT_TRUE(InPlay("CATCHER_WEBSTREET_TP"));
    EXPECT_FALSE(InPlay("CATCHER_FERRY_TP"));
    EXPECT_TRUE(kit.HintPathOpen(kScene, "Ch1-square-webstreet"));
    EXPECT_EQ(Input(), 0);

    Reenter();
    kit.Step(20);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(kit.SfxPlays("Chapter1_Square/morgana_leave"), 0);
    ExpectNoBox();
}

// A player who skips the leave cut-scene before its movie ends: the movie's end finds the monologue gone
// and leaves it alone.
TEST_F(Chapter1_Square, TheLeaveCutSceneSkippedBeforeItsMovieEnds) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    Enter();
    ASSERT_TRUE(kit.MonologueShown());
    auto *movie = dynamic_cast<Mire::MovieObj *>(kit.Object("MORGANALEAVE_MOVIE"));
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(kit.StepUntil([&] { return ContentKit::Heard(kit, kLeaveSound); }, 200));
    ASSERT_TRUE(kit.SkipMonologues());
    EXPECT_EQ(Scene()->GetMonolog(), nullptr);
    EXPECT_FALSE(ContentKit::Heard(kit, kLeaveSound));
    kit.Step(400);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(LastRemark(), "BB_C1_SQUARE_MORGANALEAVE");
    EXPECT_EQ(Input(), 0);
    ExpectNoBox();
}

// The fake street brings the wire down in a cut-scene; the tape lays over it with the input held, then
// the close-up closes and the museum street is open.
TEST_F(Chapter1_Square, TheWireFallsAndIsTaped) {
    EXPECT_TRUE(InPlay("CATCHER_FAKESTREET"));
    EXPECT_FALSE(InPlay("CATCHER_WIRE_CU"));
    EXPECT_FALSE(InPlay("CATCHER_MUSEUM_TP"));
    ASSERT_TRUE(kit.Click("CATCHER_FAKESTREET"));
    kit.Step(5);
    EXPECT_TRUE(kit.MonologueShown());
    EXPECT_TRUE(kit.HintTaskDone(51));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 1500));
    EXPECT_EQ(kit.SfxPlays("Chapter1_Square/rain2"), 1);
    kit.Step(50);
    EXPECT_TRUE(Flag("isWireTorn"));
    EXPECT_EQ(LastRemark(), "BB_C1_SQUARE_WIREFALL_OPEN");
    EXPECT_FALSE(InPlay("CATCHER_FAKESTREET"));
    EXPECT_TRUE(InPlay("CATCHER_WIRE_CU"));
    EXPECT_TRUE(kit.Object("ISKRI_SQUARE_1")->mVisible);
    EXPECT_TRUE(ContentKit::Heard(kit, kArcDistance));

    ASSERT_TRUE(Open("CATCHER_WIRE_CU", kWire));
    EXPECT_TRUE(ContentKit::Heard(kit, kArcCloseUp));
    EXPECT_EQ(LastRemark(), "BB_C1_SQUARE_WIRECLO_OPEN");
    EXPECT_EQ(Alpha("iskri1_ANIM"), 255);
    EXPECT_EQ(Alpha("CH1-square-wireCU_isolenta_f"), 0);
    ASSERT_TRUE(kit.Click("CATCHER_ISOLENTUSE"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_SQUARE_WIRECLO_CLICK");
    Give("ISOLENTA");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 52));
    ASSERT_TRUE(kit.UseItemOn("ISOLENTA", "CATCHER_ISOLENTUSE"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(Flag("isWireFixed"));
    EXPECT_TRUE(kit.HintTaskDone(52));
    EXPECT_EQ(kit.SfxPlays("Chapter1_Square/Tape"), 1);
    // The sparks go quiet as the tape goes on, before the close-up closes.
    EXPECT_TRUE(ContentKit::FallsSilent(kit, kArcCloseUp, 40));
    EXPECT_EQ(Input(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 500));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
    // Taped, the wire is silent near and far.
    EXPECT_FALSE(ContentKit::Heard(kit, kArcCloseUp));
    EXPECT_FALSE(ContentKit::Heard(kit, kArcDistance));
    EXPECT_FALSE(kit.HasItem("ISOLENTA"));
    EXPECT_TRUE(InPlay("CATCHER_MUSEUM_TP"));
    EXPECT_FALSE(InPlay("CATCHER_WIRE_CU"));
    EXPECT_FALSE(kit.Object("ISKRI_SQUARE_1")->mVisible);
    EXPECT_TRUE(kit.HintPathOpen(kScene, "ch1-museum-street"));

    Reenter();
    EXPECT_TRUE(InPlay("CATCHER_MUSEUM_TP"));
    EXPECT_FALSE(InPlay("CATCHER_FAKESTREET"));
    EXPECT_FALSE(InPlay("CATCHER_WIRE_CU"));
    ExpectNoBox();
}

// The torn wire's sparks crackle from afar; its close-up brings them near, and closed again sends them away.
TEST_F(Chapter1_Square, TheSparksSoundNearOnlyWhileTheWiresCloseUpIsOpen) {
    SetFlag("isWireTorn");
    Reenter();
    EXPECT_TRUE(ContentKit::Heard(kit, kArcDistance));
    EXPECT_FALSE(ContentKit::Heard(kit, kArcCloseUp));
    ASSERT_TRUE(Open("CATCHER_WIRE_CU", kWire));
    EXPECT_TRUE(ContentKit::FallsSilent(kit, kArcDistance));
    EXPECT_TRUE(ContentKit::Heard(kit, kArcCloseUp));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_TRUE(ContentKit::FallsSilent(kit, kArcCloseUp));
    EXPECT_TRUE(ContentKit::Heard(kit, kArcDistance));
    ExpectNoBox();
}

// The nail file cuts the moss with the input held; it goes back to the inventory unless it has cut the
// cocoon already.
TEST_F(Chapter1_Square, TheNailFileCutsTheMoss) {
    for (const bool cocoonCut : {false, true}) {
        SCOPED_TRACE(cocoonCut);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Mire::SetGameVarBool(L"Ch1-square_IS_FIRST_VISIT", false);
        kit.SetGameVarInt("isCocoonCut", cocoonCut ? 1 : 0);
        Enter();
        ASSERT_TRUE(Open("CATCHER_POINTER_CU", kPointer));
        EXPECT_EQ(LastRemark(), "BB_C1_SQUARE_POINTER_OPEN");
        ASSERT_TRUE(kit.Click("CATCHER_MOSS_CLICK"));
        kit.Step(5);
        EXPECT_EQ(LastRemark(), "BB_C1_SQUARE_POINTER_CLICK");
        Give("PILOCHKA");
        ASSERT_TRUE(kit.UseItemOn("PILOCHKA", "CATCHER_MOSS_CLICK"));
        kit.Step();
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.SfxPlays("Chapter1_Square/knife_moss"), 1);
        ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 500));
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "MOSS"));
        EXPECT_EQ(kit.HasItem("PILOCHKA"), !cocoonCut);
        EXPECT_TRUE(Flag("IS_MOSS_TAKEN"));
        EXPECT_EQ(kit.GameVarInt("isMossTakenFromSquare"), 1);
        EXPECT_TRUE(kit.HintTaskDone(39));
        EXPECT_EQ(OpenCloseUpId(), "");
        EXPECT_FALSE(InPlay("CATCHER_POINTER_CU"));
    }
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_POINTER_CU"));
    EXPECT_TRUE(kit.HasItem("MOSS"));
    ExpectNoBox();
}

// The sugar sends the ants walking with the input held; the antacid shows while they walk and closes the
// close-up once taken.
TEST_F(Chapter1_Square, TheAntsTakeTheSugarAndLeaveTheAntacid) {
    ASSERT_TRUE(Open("CATCHER_ANTS_CU", kAnts));
    EXPECT_EQ(LastRemark(), "BB_C1_SQUARE_ANTS_OPEN");
    EXPECT_EQ(kit.SfxPlays(kAntsLoop), 1);
    EXPECT_TRUE(ContentKit::Heard(kit, kAntsLoop));
    EXPECT_EQ(Alpha("inv_ANTACID_o"), 0);
    EXPECT_EQ(Alpha("ch1-square-antsCU_sugarnorm_f"), 0);
    ASSERT_TRUE(kit.Click("CATCHER_ANTS_CLICK"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_SQUARE_ANTS_CLICK");
    Give("LUMPSUGAR");

    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 40));
    ASSERT_TRUE(kit.UseItemOn("LUMPSUGAR", "CATCHER_ANTS_CLICK"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(kit.HintTaskDone(40));
    EXPECT_TRUE(Flag("IS_SUGAR_PLACED"));
    EXPECT_TRUE(Flag("IS_SUGAR_POISONED"));
    EXPECT_FALSE(kit.Object("ANIM_ANT_1_IDLE")->mVisible && Alpha("ANIM_ANT_1_IDLE") > 0);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 500));
    kit.Step(40);
    EXPECT_EQ(Alpha("ANIM_ANT_1_IDLE"), 255);
    EXPECT_EQ(Alpha("inv_ANTACID_o"), 255);
    EXPECT_FALSE(InPlay("CATCHER_ANTS_CLICK"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 41));
    ASSERT_TRUE(kit.Click("inv_ANTACID_o"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "ANTACID"));
    EXPECT_TRUE(kit.HintTaskDone(41));
    EXPECT_TRUE(Flag("IS_ANTACID_TAKEN"));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_TRUE(ContentKit::FallsSilent(kit, kAntsLoop)); // fades out with the close-up
    EXPECT_FALSE(InPlay("CATCHER_ANTS_CU"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_ANTS_CU"));
    EXPECT_TRUE(kit.HasItem("ANTACID"));
    ExpectNoBox();
}

// The ticket booth's close-up leads into each game while it is not done, and the hint there prefers the
// sudoku's place over the ticket game's; both done, the booth is out of play.
TEST_F(Chapter1_Square, TheTicketBoothHostsItsTwoGames) {
    ASSERT_TRUE(Open("CATCHER_GAMES", kTicket));
    EXPECT_TRUE(InPlay("CATCHER_SAPERMINIGAME_TP"));
    EXPECT_TRUE(InPlay("CATCHER_MG2"));
    Mire::Vec2 at;
    Give("TICKET");
    ASSERT_TRUE(Hint(at));
    EXPECT_EQ(at.x, 667);
    EXPECT_EQ(at.y, 394);
    Give("CH2-BLANK-TICKET");
    ASSERT_TRUE(Hint(at));
    EXPECT_EQ(at.x, 920);
    EXPECT_EQ(at.y, 400);

    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_SAPERMINIGAME_TP", kSapper));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));
    ASSERT_TRUE(Open("CATCHER_GAMES", kTicket));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MG2", kSudoku));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));

    // The ticket game's 3 (a ticket still to take) is not done; 1 is.
    const struct {
        int sapper, sudoku;
        bool sapperIn, sudokuIn, booth;
    } rows[] = {{3, 2, true, true, true}, {1, 2, false, true, true}, {1, 1, false, false, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.sapper * 10 + row.sudoku);
        kit.SetGameVarInt(std::string(kSapper) + "_GAME_STATE", row.sapper);
        kit.SetGameVarInt(std::string(kSudoku) + "_GAME_STATE", row.sudoku);
        kit.SetGameVarInt("CH1_SAPPER_TICKET_PLACED", 1);
        Reenter();
        EXPECT_EQ(InPlay("CATCHER_GAMES"), row.booth);
        if (!row.booth) continue;
        ASSERT_TRUE(Open("CATCHER_GAMES", kTicket));
        EXPECT_EQ(InPlay("CATCHER_SAPERMINIGAME_TP"), row.sapperIn);
        EXPECT_EQ(InPlay("CATCHER_MG2"), row.sudokuIn);
        EXPECT_EQ(Alpha("Ch1-square-TicketCU_without-museum-ticket_f"), row.sapper == 1 ? 255 : 0);
    }
    ExpectNoBox();
}

// The ticket game played from the booth's close-up as a player meets it: the blank ticket put in beside
// the board, every safe chip opened with clicks, the stamped ticket taken; back on the square the booth
// shows the ticket gone and leads into the game no more, also after a restart.
TEST_F(Chapter1_Square, TheTicketGamePlayedFromTheBooth) {
    Give("TICKET");
    ASSERT_TRUE(Open("CATCHER_GAMES", kTicket));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_SAPERMINIGAME_TP", kSapper));
    ContentKit::PlayTheTicketGame(kit);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(kit.HasItem("TICKET"));
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/explosion"), 0);
    EXPECT_EQ(kit.SfxPlays("CH1-sguare-Minigame-kassa/ticket_stamp"), 1);
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "TICKETFULL"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 600));
    kit.Step(50);

    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted);
        if (restarted) Reenter();
        EXPECT_TRUE(kit.HasItem("TICKETFULL"));
        EXPECT_EQ(kit.GameVarInt(std::string(kSapper) + "_GAME_STATE", -1), 1);
        EXPECT_TRUE(kit.HintTaskDone(43));
        ASSERT_TRUE(Open("CATCHER_GAMES", kTicket));
        EXPECT_FALSE(InPlay("CATCHER_SAPERMINIGAME_TP"));
        EXPECT_TRUE(InPlay("CATCHER_MG2"));
        EXPECT_EQ(Alpha("Ch1-square-TicketCU_without-museum-ticket_f"), 255);
    }
    ExpectNoBox();
}

// The sudoku entered from the booth with its two chapter-2 items and skipped: one ferry ticket comes back
// to the square, and the booth then leads into the sudoku no more.
TEST_F(Chapter1_Square, TheSudokuGivesOneFerryTicket) {
    Give("CH2-LEVER-MG");
    Give("CH2-BLANK-TICKET");
    ASSERT_TRUE(Open("CATCHER_GAMES", kTicket));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MG2", kSudoku));
    auto *game = dynamic_cast<Mire::Chapter1_Sudoku_MiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    for (const char *item : {"CH2-LEVER-MG", "CH2-BLANK-TICKET"}) {
        ASSERT_TRUE(kit.UseItemOnObject(item, game->GetApplyObj())) << item;
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.HasItem(item) && kit.Inventory()->IsIdle(); }, 300))
            << item;
    }
    ASSERT_EQ(game->GetGameState(), 0);
    kit.Step(60);
    ContentKit::PressSkipButton(kit, game);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 1500));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-FERRY-TICKET"));
    kit.Step(100);
    EXPECT_EQ(kit.GameVarInt(std::string(kSudoku) + "_GAME_STATE", -1), 1);
    // One ticket: taken out once, none is left.
    EXPECT_TRUE(kit.Inventory()->RemoveItem(L"CH2-FERRY-TICKET"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }, 300));
    EXPECT_FALSE(kit.HasItem("CH2-FERRY-TICKET"));

    Reenter();
    EXPECT_FALSE(kit.HasItem("CH2-FERRY-TICKET"));
    ASSERT_TRUE(Open("CATCHER_GAMES", kTicket));
    EXPECT_FALSE(InPlay("CATCHER_MG2"));
    EXPECT_TRUE(InPlay("CATCHER_SAPERMINIGAME_TP"));
    EXPECT_EQ(Alpha("Ch1-square-TicketCU_without-ferry-ticket_f"), 255);
    ExpectNoBox();
}

// The net and the blocked ways as the player's file leaves them.
TEST_F(Chapter1_Square, TheWaysFollowTheNetAndTheKidnapping) {
    const struct {
        int present, burned, kidnap;
        bool webstreet, ferry, webface, museumBlocked;
    } rows[] = {
        {0, 0, 0, true, false, false, false},
        {1, 0, 0, true, false, true, false},
        {1, 1, 0, false, true, false, false},
        {0, 1, 1, false, true, false, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.present * 100 + row.burned * 10 + row.kidnap);
        kit.SetGameVarInt("IS_SQUARE_NET_PRESENT", row.present);
        kit.SetGameVarInt("IS_SQUARE_NET_BURNED", row.burned);
        kit.SetGameVarInt("IS_PHARMACY_DOUGHTER_KIDNAP", row.kidnap);
        // The moss taken: no spider-sign cut-scene on this visit.
        SetFlag("IS_MOSS_TAKEN");
        Reenter();
        kit.Step(300);
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_EQ(InPlay("CATCHER_WEBSTREET_TP"), row.webstreet);
        EXPECT_EQ(InPlay("CATCHER_FERRY_TP"), row.ferry);
        EXPECT_EQ(Alpha("Ch1-square_webface_f") > 0, row.webface);
        EXPECT_EQ(kit.HintPathOpen(kScene, "CH1-Ferry"), row.ferry);
        EXPECT_EQ(InPlay("CATCHER_MUSEUM_BB"), row.museumBlocked);
        EXPECT_EQ(InPlay("CATCHER_BACK_BB"), row.museumBlocked);
        EXPECT_EQ(Scene()->GetBackCatcher()->mX < -1000, row.museumBlocked);
        if (row.museumBlocked) {
            ASSERT_TRUE(kit.Click("CATCHER_MUSEUM_BB"));
            kit.Step(5);
            EXPECT_EQ(LastRemark(), "SQUARE_MUSEUM_BB");
        }
    }
    EXPECT_TRUE(Mire::Profile::GetInstance()->GetBool(L"Ch1-square_IS_SECOND_VISIT", true));
    ExpectNoBox();
}

// With the net standing and the moss still on the pointer, one later visit shows the spider's sign.
TEST_F(Chapter1_Square, TheSpiderSignPlaysOnceWhileTheNetStands) {
    kit.SetGameVarInt("IS_SQUARE_NET_PRESENT", 1);
    Reenter();
    kit.Step(5);
    EXPECT_TRUE(kit.MonologueShown());
    EXPECT_EQ(kit.SfxPlays("Chapter1_Square/spider_sign"), 1);
    ASSERT_TRUE(kit.SkipMonologues());
    kit.Step(400);
    EXPECT_FALSE(Mire::Profile::GetInstance()->GetBool(L"Ch1-square_IS_SECOND_VISIT", true));
    EXPECT_EQ(Alpha("Ch1-square_webface_f"), 255);
    Reenter();
    kit.Step(20);
    EXPECT_FALSE(kit.MonologueShown());
    ExpectNoBox();
}

} // namespace Chapter1_Square_test
