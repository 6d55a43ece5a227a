// The station hall played through the window: the lever put in and the switch turned, after which the
// lift rises with the input held; the coin that buys the pouch; the nail file on the cash window, back in
// the inventory once it has done its work, and the journal and the coin behind the window; the plates
// entered from their catcher and played, after which the shelf close-up opens by itself once and gives
// the letter and the clock hand; the clocks played, after which the door swings open once and leads to
// the square; the same with both games skipped; and every step rebuilt from the player's file.
#include "content/chapter1/Chapter1_InsideTrainStation.h"
#include "content/minigames_ch1_ch2/BoxesMiniGame.h"
#include "content/minigames_ch1_ch2/ClocksMiniGame.h"
#include "framework/MireProfile.h"
#include "gameui/MotionCatcher.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/SceneManager.h"
#include "tests/content/Chapter1Play.h"
#include "tests/content/PlaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace Chapter1_InsideTrainStation_test {

using Station = Mire::Chapter1_InsideTrainStation;

const char kScene[] = "CH1-InsideTrainStation";
const char kLever[] = "Chapter1-InsideTrainStation-richagCU";
const char kCandy[] = "CH1-InsideTrainStation-candyCU";
const char kCash[] = "CH1-InsideTrainStation-CUcassa";
const char kJournal[] = "CH1-InsideTrainStation-CUcassajournal";
const char kShelf[] = "CH1-InsideTrainStation-CUshelf";
const char kLetter[] = "CH1-InsideTrainStation-CUshelfPaper";
const char kBoxes[] = "CH1-InsideTrainStation-Minigame-boxes";
const char kClocks[] = "CH1-InsideTrainStation-MG-clok";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CH1-InsideTrainStation_tree1_f",
                                            "CH1-InsideTrainStation_tree2_f",
                                            "CH1-InsideTrainStation_tree3_f",
                                            "CH1-InsideTrainStation_tree4_f",
                                            "CATCHER_NEXT_LOCATION",
                                            "CATCHER_DOOR",
                                            "CATCHER_CLOCK_MSG",
                                            "CATCHER_CLOCK_MINIGAME",
                                            "CATCHER_BOX_MG",
                                            "CATCHER_SWITCHER_CU",
                                            "CATCHER_CASH_CU",
                                            "CATCHER_SHELF_CU",
                                            "CATCHER_TAGS_CU",
                                            "CH1-InsideTrainStation_liftverh_f",
                                            "CH1-InsideTrainStation_liftpol_f",
                                            "CH1-InsideTrainStation_lever_f",
                                            "CH1-InsideTrainStation_red_f",
                                            "CH1-InsideTrainStation_back2vok_f",
                                            "CH1-InsideTrainStation_meshok_f",
                                            "CH1-InsideTrainStation_mashok2_f",
                                            "CH1-InsideTrainStation_openkassa_f",
                                            "CH1-InsideTrainStation_birki_f",
                                            "CH1-InsideTrainStation_openbox_f",
                                            "CH1-InsideTrainStation_wheel-patch_f",
                                            "CH1-InsideTrainStation_number-patch_f",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kLever,
     {"Chapter1-InsideTrainStation-richagCU_lever1_f", "Chapter1-InsideTrainStation-richagCU_lever2_f",
      "Chapter1-InsideTrainStation-richagCU_red_f", "Chapter1-InsideTrainStation-richagCU_green_f",
      "Chapter1-InsideTrainStation-richagCU_gnezdo_f", "Chapter1-InsideTrainStation-richagCU_ramka2exit_f",
      "CATCHER_INSERT_LEVER", "CATCHER_SWITCH_THE_SWITCHER"}},
    {kCandy,
     {"CH1-InsideTrainStation-candyCU_candy-front_f", "CH1-InsideTrainStation-candyCU_ruchkaopen_f",
      "CH1-InsideTrainStation-candyCU_shadow_f", "CH1-InsideTrainStation-candyCU_candy-move_f",
      "CH1-InsideTrainStation-candyCU_coinpatch_f", "inv_POUCH_o", "CATCHER_ENTER_COIN",
      "CATCHER_BALOON_CLICK"}},
    {kCash,
     {"CH1-InsideTrainStation-CUcassa_close_f", "CH1-InsideTrainStation-CUcassa_zamok1_f",
      "CH1-InsideTrainStation-CUcassa_zamok2_f", "CH1-InsideTrainStation-CUcassa_zap_f",
      "CH1-InsideTrainStation-CUcassa_zapj_f", "CATCHER_OPEN_WINDOW", "CATCHER_MOVE_WINDOW", "CATCHER_JOURNAL"}},
    {kJournal, {"CH1-InsideTrainStation-CUcassajournal_journal_f", "CATCHER_CLICK_AT_JOURNAL", "inv_COIN_o"}},
    {kShelf,
     {"CH1-InsideTrainStation-CUshelf_cell_f", "CH1-InsideTrainStation-CUshelf_paper_f",
      "CH1-InsideTrainStation-CUshelf_shadow_f", "CH1-InsideTrainStation-CUshelf_key_f",
      "CH1-InsideTrainStation-CUshelf_key1_f", "CH1-InsideTrainStation-CUshelf_key2_f", "inv_ARROW_o",
      "CATCHER_KEY_HOLE", "CATCHER_PAPERS"}},
    {kLetter, {"CH1-InsideTrainStation-CUshelfPaper_paper1_f", "CATCHER_CLICK_AT_PAPER"}},
};

class Chapter1_InsideTrainStation : public PlaceFixture<Station> {
protected:
    Chapter1_InsideTrainStation() : PlaceFixture(kScene) {}

    bool Active(const std::string &id) const { return LocationKit::TakesMouse(kit, id); }
    bool WaitForCloseUp(const std::string &id) {
        return kit.StepUntil([&] { return OpenCloseUpId() == id; }, 200) && (kit.Step(30), true);
    }

    void PlayThePlates() { ContentKit::PlayThePlates(kit); }
    void PlayTheClocks() { ContentKit::PlayTheClocks(kit); }
    // The door of the hall is playing its opening, or stands open.
    bool DoorOpening() {
        Mire::VaoDoors *door = Scene() ? Scene()->GetDoors() : nullptr;
        return door && (door->IsPlaying() || door->mFrame > 0);
    }

    // The lever in and the switch turned; the lift has risen.
    void RaiseTheLift() {
        Give("LEVER");
        ASSERT_TRUE(Open("CATCHER_SWITCHER_CU", kLever));
        ASSERT_TRUE(kit.UseItemOn("LEVER", "CATCHER_INSERT_LEVER"));
        kit.Step(30);
        ASSERT_TRUE(kit.Click("CATCHER_SWITCH_THE_SWITCHER"));
        // The close-up is marked closed at once and closes 0.5 s later; the lift then rises for 1.5 s.
        ASSERT_TRUE(kit.StepUntil([&] { return InPlay("CATCHER_CLOCK_MINIGAME") && Input() == 0; }, 400));
        EXPECT_EQ(OpenCloseUpId(), "");
    }
};

TEST_F(Chapter1_InsideTrainStation, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kSceneIds), std::vector<std::string>());
    for (const auto &[closeUp, ids] : kCloseUpIds)
        EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, closeUp, ids), std::vector<std::string>()) << closeUp;
}

// The lever goes into the switch, the switch is turned, the close-up closes by itself and the lift rises
// over 1.5 s with the input held; the clocks can then be reached, the door still cannot.
TEST_F(Chapter1_InsideTrainStation, TheLeverRaisesTheLift) {
    EXPECT_EQ(LastRemark(), "BB_C1_INSIDE_TRAIN_FIRSTTIME_MSG");
    EXPECT_FALSE(Flag("isFirstVisitHere"));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_red_f"), 255);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_lever_f"), 0);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_liftpol_f"), 255);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_liftverh_f"), 0);
    EXPECT_TRUE(InPlay("CATCHER_CLOCK_MSG"));
    EXPECT_FALSE(InPlay("CATCHER_CLOCK_MINIGAME"));
    EXPECT_FALSE(InPlay("CATCHER_NEXT_LOCATION"));
    ASSERT_TRUE(kit.Click("CATCHER_CLOCK_MSG"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_INSIDE_TRAIN_CLOCK_MSG");
    ASSERT_TRUE(kit.Click("CATCHER_DOOR"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_INSIDE_TRAIN_DOOR_CLICK");
    EXPECT_EQ(kit.SceneId(), kScene);

    Give("LEVER");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 33));
    ASSERT_TRUE(Open("CATCHER_SWITCHER_CU", kLever));
    EXPECT_FALSE(InPlay("CATCHER_SWITCH_THE_SWITCHER"));
    EXPECT_EQ(Alpha("Chapter1-InsideTrainStation-richagCU_red_f"), 255);
    ASSERT_TRUE(kit.Click("CATCHER_INSERT_LEVER"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_INSIDE_TRAIN_STATION_SWITCHER_CLICK");
    ASSERT_TRUE(kit.UseItemOn("LEVER", "CATCHER_INSERT_LEVER"));
    kit.Step(30);
    EXPECT_FALSE(kit.HasItem("LEVER"));
    EXPECT_TRUE(kit.HintTaskDone(33));
    EXPECT_TRUE(Flag("IS_LEVER_AT_SWITCHER"));
    EXPECT_EQ(kit.SfxPlays("Chapter1_InsideTrainStation/insert_ratchet"), 1);
    EXPECT_EQ(Alpha("Chapter1-InsideTrainStation-richagCU_lever2_f"), 255);
    EXPECT_EQ(Alpha("Chapter1-InsideTrainStation-richagCU_green_f"), 255);
    EXPECT_EQ(Alpha("Chapter1-InsideTrainStation-richagCU_gnezdo_f"), 0);
    EXPECT_FALSE(InPlay("CATCHER_INSERT_LEVER"));
    EXPECT_TRUE(InPlay("CATCHER_SWITCH_THE_SWITCHER"));
    // The hall behind shows the lever at once.
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_lever_f"), 255);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_red_f"), 0);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 34));

    ASSERT_TRUE(kit.Click("CATCHER_SWITCH_THE_SWITCHER"));
    kit.Step(2);
    EXPECT_TRUE(Flag("IS_SWITCH_ON"));
    EXPECT_TRUE(kit.HintTaskDone(34));
    EXPECT_EQ(kit.SfxPlays("Chapter1_InsideTrainStation/turn_lever"), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
    // The lift rises with the input held, and the hall refreshes when it is up.
    kit.Step(50);
    EXPECT_EQ(Input(), 1);
    const int rising = Alpha("CH1-InsideTrainStation_liftverh_f");
    EXPECT_GT(rising, 0);
    EXPECT_LT(rising, 255);
    EXPECT_FALSE(InPlay("CATCHER_CLOCK_MINIGAME"));
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 150));
    kit.Step(2);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_liftverh_f"), 255);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_liftpol_f"), 0);
    EXPECT_TRUE(InPlay("CATCHER_CLOCK_MINIGAME"));
    EXPECT_FALSE(InPlay("CATCHER_CLOCK_MSG"));
    EXPECT_FALSE(InPlay("CATCHER_SWITCHER_CU"));
    EXPECT_FALSE(InPlay("CATCHER_NEXT_LOCATION"));
    EXPECT_FALSE(kit.HintPathOpen(kScene, "Ch1-square"));

    const size_t remarks = kit.remarks.size();
    Reenter();
    EXPECT_EQ(kit.remarks.size(), remarks);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_liftverh_f"), 255);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_lever_f"), 255);
    EXPECT_TRUE(InPlay("CATCHER_CLOCK_MINIGAME"));
    EXPECT_FALSE(InPlay("CATCHER_SWITCHER_CU"));
    ExpectNoBox();
}

// The coin into the candy machine: the machine and the coin play with the input held until 0.4 s after
// the longer of the two, and the pouch can then be taken through the machine's pictures.
TEST_F(Chapter1_InsideTrainStation, TheCoinBuysThePouch) {
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_meshok_f"), 255);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_mashok2_f"), 0);
    ASSERT_TRUE(Open("CATCHER_TAGS_CU", kCandy));
    EXPECT_EQ(LastRemark(), "BB_C1_INSIDE_TRAIN_STATION_CANDY_CU_OPEN");
    Mire::VertexAnimObj *machine = Scene()->GetCandyMachineAnim();
    ASSERT_NE(machine, nullptr);
    EXPECT_FALSE(machine->IsPlaying());
    EXPECT_EQ(machine->GetAnimationName(), L"ALLFORCANDY");
    EXPECT_EQ(Alpha("inv_POUCH_o"), 0);
    EXPECT_FALSE(Active("inv_POUCH_o"));
    ASSERT_TRUE(kit.Click("CATCHER_BALOON_CLICK"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_INSIDE_TRAIN_STATION_BALOON_CLICK");
    ASSERT_TRUE(kit.Click("CATCHER_ENTER_COIN"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_INSIDE_TRAIN_TAGS_BALL_CLICK");
    // Closed and opened again, the machine's still frame is made once.
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_EQ(Scene()->GetCandyMachineAnim(), nullptr);
    ASSERT_TRUE(Open("CATCHER_TAGS_CU", kCandy));
    ASSERT_NE(Scene()->GetCandyMachineAnim(), nullptr);

    Give("COIN");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 26));
    ASSERT_TRUE(kit.UseItemOn("COIN", "CATCHER_ENTER_COIN"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_TRUE(kit.HintTaskDone(26));
    EXPECT_TRUE(Flag("IS_COIN_PUT"));
    EXPECT_EQ(kit.SfxPlays("Chapter1_InsideTrainStation/insert_coin"), 1);
    ASSERT_NE(Scene()->GetCoinAnim(), nullptr);
    EXPECT_TRUE(Scene()->GetCoinAnim()->IsPlaying());
    EXPECT_TRUE(Scene()->GetCandyMachineAnim()->IsPlaying());
    const double longer =
        std::max(Scene()->GetCoinAnim()->GetDuration(), Scene()->GetCandyMachineAnim()->GetDuration());
    EXPECT_GT(longer, 0);
    kit.Step(int(longer * 100) + 30);
    EXPECT_EQ(Input(), 1);
    kit.Step(20);
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(Scene()->GetCoinAnim(), nullptr);
    EXPECT_EQ(Scene()->GetCandyMachineAnim(), nullptr);
    EXPECT_FALSE(InPlay("CATCHER_ENTER_COIN"));
    EXPECT_FALSE(InPlay("CATCHER_BALOON_CLICK"));
    EXPECT_EQ(Alpha("inv_POUCH_o"), 255);
    EXPECT_TRUE(Active("inv_POUCH_o"));
    EXPECT_FALSE(kit.Object("CH1-InsideTrainStation-candyCU_candy-front_f")->mMouseBlocking);
    EXPECT_FALSE(kit.HasItem("COIN"));

    // The hall shows the pouch dropped once the close-up is closed; opened again with the coin in, no
    // machine's still frame.
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_mashok2_f"), 255);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_meshok_f"), 0);
    ASSERT_TRUE(Open("CATCHER_TAGS_CU", kCandy));
    EXPECT_EQ(Scene()->GetCandyMachineAnim(), nullptr);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 27));
    ASSERT_TRUE(kit.Click("inv_POUCH_o"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "POUCH"));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_TRUE(kit.HintTaskDone(27));
    EXPECT_TRUE(Flag("IS_POUCH_TAKEN"));
    EXPECT_FALSE(InPlay("CATCHER_TAGS_CU"));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_mashok2_f"), 0);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_meshok_f"), 0);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_TAGS_CU"));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_mashok2_f"), 0);
    EXPECT_TRUE(kit.HasItem("POUCH"));
    ExpectNoBox();
}

// The nail file opens the lock and goes back into the inventory when its work is done; the window slides
// open; the journal read and the coin taken, in either order, close the cash desk for good.
TEST_F(Chapter1_InsideTrainStation, TheNailFileTheJournalAndTheCoin) {
    ASSERT_TRUE(Open("CATCHER_CASH_CU", kCash));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUcassa_zamok1_f"), 255);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUcassa_zamok2_f"), 0);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUcassa_close_f"), 255);
    EXPECT_FALSE(InPlay("CATCHER_MOVE_WINDOW"));
    EXPECT_FALSE(InPlay("CATCHER_JOURNAL"));
    ASSERT_TRUE(kit.Click("CATCHER_OPEN_WINDOW"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_INSIDE_TRAIN_CASH_CU_WINDOW_CLICK");
    EXPECT_EQ(kit.SfxPlays("Chapter1_InsideTrainStation/window_closed"), 1);

    Give("PILOCHKA");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 24));
    ASSERT_TRUE(kit.UseItemOn("PILOCHKA", "CATCHER_OPEN_WINDOW"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(kit.HintTaskDone(24));
    EXPECT_TRUE(Flag("IS_CASH_OPENED"));
    EXPECT_EQ(kit.SfxPlays("Chapter1_InsideTrainStation/knife_open"), 1);
    ASSERT_NE(Scene()->GetPilochkaAnim(), nullptr);
    EXPECT_EQ(Scene()->GetPilochkaAnim()->GetAnimationName(), L"PILOCHKA");
    // The lock changes only when the file has done its work, 2.2 s on.
    kit.Step(200);
    EXPECT_EQ(kit.HeldItem(), "PILOCHKA");
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUcassa_zamok1_f"), 255);
    EXPECT_EQ(Input(), 1);
    kit.Step(60);
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(Scene()->GetPilochkaAnim(), nullptr);
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_TRUE(kit.HasItem("PILOCHKA"));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUcassa_zamok1_f"), 0);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUcassa_zamok2_f"), 255);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUcassa_zap_f"), 0);
    EXPECT_FALSE(InPlay("CATCHER_OPEN_WINDOW"));
    EXPECT_TRUE(InPlay("CATCHER_MOVE_WINDOW"));

    ASSERT_TRUE(kit.Click("CATCHER_MOVE_WINDOW"));
    kit.Step(40);
    EXPECT_TRUE(Flag("IS_WINDOW_MOVED"));
    EXPECT_EQ(kit.SfxPlays("Chapter1_InsideTrainStation/window_open"), 1);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUcassa_close_f"), 0);
    EXPECT_FALSE(InPlay("CATCHER_MOVE_WINDOW"));
    EXPECT_TRUE(InPlay("CATCHER_JOURNAL"));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_openkassa_f"), 0);

    // The journal read before the coin is taken stays open; closed, the way into it is back.
    ASSERT_TRUE(Open("CATCHER_JOURNAL", kJournal));
    EXPECT_EQ(LastRemark(), "BB_C1_INSIDE_TRAIN_STATION_JOURNAL_CU_OPEN");
    Mire::BaseGameObj *page = kit.Object("CH1-InsideTrainStation-CUcassajournal_journal_f");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->mChildren.size(), 1u);
    auto *text = dynamic_cast<Mire::TextML *>(page->mChildren.front());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->mTextKey, L"TT_INSIDE_TRAIN_JOURNALCASSA_TEXT");
    EXPECT_EQ(text->mAlignment, 1);
    EXPECT_EQ(text->mX, 770);
    EXPECT_EQ(text->mWidth, 184);
    EXPECT_FALSE(Scene()->mOpenCloseUps.front()->FindCatcher("CATCHER_JOURNAL")->IsMouseActive());
    ASSERT_TRUE(kit.Click("CATCHER_CLICK_AT_JOURNAL"));
    kit.Step(5);
    EXPECT_TRUE(Flag("IS_JOURNAL_WAS_SHOWN"));
    EXPECT_EQ(LastRemark(), "BB_C1_INSIDE_TRAIN_CLOCKJOURNAL_MSG");
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{14});
    EXPECT_EQ(OpenCloseUpId(), kJournal);
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_EQ(OpenCloseUpId(), kCash);
    EXPECT_TRUE(InPlay("CATCHER_JOURNAL"));

    ASSERT_TRUE(Open("CATCHER_JOURNAL", kJournal));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 25));
    ASSERT_TRUE(kit.Click("inv_COIN_o"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "COIN"));
    EXPECT_TRUE(kit.HintTaskDone(25));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_CASH_CU"));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_openkassa_f"), 255);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_CASH_CU"));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_openkassa_f"), 255);
    EXPECT_TRUE(kit.HasItem("COIN"));
    EXPECT_TRUE(kit.HasItem("PILOCHKA"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{14});
    ExpectNoBox();
}

TEST_F(Chapter1_InsideTrainStation, TheCoinTakenBeforeTheJournalIsRead) {
    for (const char *flag : {"IS_CASH_OPENED", "IS_WINDOW_MOVED", "IS_COIN_TAKEN"})
        SetFlag(flag);
    Reenter();
    EXPECT_TRUE(InPlay("CATCHER_CASH_CU"));
    ASSERT_TRUE(Open("CATCHER_CASH_CU", kCash));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUcassa_zapj_f"), 255);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUcassa_close_f"), 0);
    ASSERT_TRUE(Open("CATCHER_JOURNAL", kJournal));
    ASSERT_TRUE(kit.Click("CATCHER_CLICK_AT_JOURNAL"));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
    EXPECT_FALSE(InPlay("CATCHER_CASH_CU"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{14});
}

// The plates entered from their catcher with the pouch and played; back in the hall the shelf opens by
// itself, once; the key needs two turns; the letter read, the clock hand can be taken.
TEST_F(Chapter1_InsideTrainStation, ThePlatesPlayedThenTheShelf) {
    EXPECT_TRUE(InPlay("CATCHER_BOX_MG"));
    EXPECT_FALSE(InPlay("CATCHER_SHELF_CU"));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_birki_f"), 0);
    Give("POUCH");
    // The next task lies in the plates' scene: the hint points at the way in.
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_BOX_MG", kBoxes));
    PlayThePlates();
    MiniGameTestKit::ExpectLeavesFor(kit, kBoxes, kScene);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 300));

    ASSERT_TRUE(WaitForCloseUp(kShelf));
    EXPECT_FALSE(Flag("IS_FIRST_TIME"));
    EXPECT_FALSE(InPlay("CATCHER_BOX_MG"));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_birki_f"), 255);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUshelf_cell_f"), 0);
    // The clock hand lies under the letter in the closed shelf: it can't be taken, a click where it lies
    // lands on what covers it.
    EXPECT_FALSE(kit.Click("inv_ARROW_o"));
    int handX = 0, handY = 0;
    ASSERT_TRUE(kit.SpotOf("inv_ARROW_o", handX, handY));
    kit.ClickAt(handX, handY);
    kit.Step(40);
    EXPECT_FALSE(kit.HasItem("ARROW"));
    ASSERT_TRUE(kit.Click("CATCHER_KEY_HOLE"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "BB_C1_INSIDE_TRAIN_STATION_SHELF_CU_KEY_HOLE_CLICK");
    EXPECT_EQ(kit.SfxPlays("Chapter1_InsideTrainStation/metal_draw_closed"), 1);

    Give("PLATFORMKEY");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 30));
    ASSERT_TRUE(kit.UseItemOn("PLATFORMKEY", "CATCHER_KEY_HOLE"));
    kit.Step(30);
    EXPECT_FALSE(kit.HasItem("PLATFORMKEY"));
    EXPECT_TRUE(kit.HintTaskDone(30));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUshelf_key1_f"), 255);
    ASSERT_TRUE(kit.Click("CATCHER_KEY_HOLE"));
    kit.Step(5);
    EXPECT_TRUE(Flag("IS_STATION_KEY_FIRST_TURN_DONE"));
    EXPECT_FALSE(Flag("IS_SHELF_OPEN"));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUshelf_key1_f"), 0);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUshelf_key2_f"), 255);
    ASSERT_TRUE(kit.Click("CATCHER_KEY_HOLE"));
    kit.Step(5);
    EXPECT_TRUE(Flag("IS_SHELF_OPEN"));
    EXPECT_TRUE(kit.HintTaskDone(31));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUshelf_cell_f"), 255);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUshelf_paper_f"), 255);
    EXPECT_EQ(Alpha("inv_ARROW_o"), 255);
    // The key stays turned in the lock of the open shelf.
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUshelf_key2_f"), 255);
    EXPECT_FALSE(InPlay("CATCHER_KEY_HOLE"));
    EXPECT_TRUE(InPlay("CATCHER_PAPERS"));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_openbox_f"), 0);

    ASSERT_TRUE(Open("CATCHER_PAPERS", kLetter));
    EXPECT_EQ(LastRemark(), "BB_C1_INSIDE_TRAIN_STATION_LETTER_CU_OPEN");
    Mire::BaseGameObj *letter = kit.Object("CH1-InsideTrainStation-CUshelfPaper_paper1_f");
    ASSERT_NE(letter, nullptr);
    ASSERT_EQ(letter->mChildren.size(), 1u);
    EXPECT_EQ(dynamic_cast<Mire::TextML *>(letter->mChildren.front())->mTextKey, L"TT_INSIDE_TRAIN_PAPER_TEXT");
    ASSERT_TRUE(kit.Click("CATCHER_CLICK_AT_PAPER"));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId() == kShelf; }, 100));
    // The letter's shade fades out over the shelf and takes the clicks until it is gone.
    kit.Step(100);
    EXPECT_TRUE(Flag("IS_PAPERS_WAS_SHOWN"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{6});
    EXPECT_EQ(Alpha("CH1-InsideTrainStation-CUshelf_paper_f"), 0);
    EXPECT_FALSE(kit.Object("CH1-InsideTrainStation-CUshelf_paper_f")->mMouseBlocking);
    EXPECT_FALSE(InPlay("CATCHER_PAPERS"));

    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 32));
    ASSERT_TRUE(kit.Click("inv_ARROW_o"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "ARROW"));
    EXPECT_TRUE(kit.HintTaskDone(32));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_SHELF_CU"));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_openbox_f"), 255);

    // Never again by itself.
    Reenter();
    kit.Step(60);
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_SHELF_CU"));
    EXPECT_FALSE(InPlay("CATCHER_BOX_MG"));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_birki_f"), 255);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_openbox_f"), 255);
    EXPECT_TRUE(kit.HasItem("ARROW"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{6});
    ExpectNoBox();
}

// The clocks entered once the lift is up and played with the gear and the hand; back in the hall the
// door swings open by itself after 0.5 s, once, and leads on to the square.
TEST_F(Chapter1_InsideTrainStation, TheClocksPlayedThenTheDoor) {
    RaiseTheLift();
    // The gear came from the platform and went in on an earlier visit (its picture belongs to the platform).
    kit.SetGameVarInt("IS_COGWHEEL_IN_CLOCKS_MINI_GAME_PLACED", 1);
    Give("ARROW");
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_CLOCK_MINIGAME", kClocks));
    PlayTheClocks();
    MiniGameTestKit::ExpectLeavesFor(kit, kClocks, kScene);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 300));
    kit.Step(20);
    EXPECT_FALSE(DoorOpening());
    kit.Step(50);
    EXPECT_TRUE(DoorOpening());
    EXPECT_FALSE(Flag("IS_FIRST_TIME_AFTER_CLOCK"));
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_wheel-patch_f"), 255);
    EXPECT_EQ(Alpha("CH1-InsideTrainStation_number-patch_f"), 255);
    EXPECT_TRUE(InPlay("CATCHER_NEXT_LOCATION"));
    EXPECT_FALSE(InPlay("CATCHER_CLOCK_MINIGAME"));
    EXPECT_TRUE(Scene()->GetDoors()->GetClickArea()->IsMouseActive());
    EXPECT_TRUE(kit.HintPathOpen(kScene, "Ch1-square"));

    Reenter();
    kit.Step(100);
    EXPECT_FALSE(DoorOpening());
    EXPECT_TRUE(InPlay("CATCHER_NEXT_LOCATION"));
    EXPECT_TRUE(Scene()->GetDoors()->GetClickArea()->IsMouseActive());
    ASSERT_TRUE(kit.Hover("CATCHER_NEXT_LOCATION"));
    kit.Step(30);
    EXPECT_TRUE(DoorOpening());
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_NEXT_LOCATION", "Ch1-square"));
    // The square's way back leads here.
    ASSERT_NE(kit.Scene()->GetBackCatcher(), nullptr);
    ExpectNoBox();
}

// Both games skipped count as done: the shelf opens by itself, and the door, once each.
TEST_F(Chapter1_InsideTrainStation, BothGamesSkipped) {
    Give("POUCH");
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_BOX_MG", kBoxes));
    auto *boxes = dynamic_cast<Mire::BoxesMiniGame *>(kit.Scene());
    ASSERT_NE(boxes, nullptr);
    ASSERT_TRUE(kit.UseItemOnObject("POUCH", boxes->GetApplyObj()));
    kit.Step(40);
    MiniGameTestKit::PressSkipButton(kit, dynamic_cast<Mire::MiniGameSceneBase *>(kit.Scene()));
    EXPECT_EQ(kit.GameVarInt(std::string(kBoxes) + "_GAME_STATE"), 1);
    // The plates fly home and glow for 3 s before the game leaves.
    kit.Step(300);
    MiniGameTestKit::ExpectLeavesFor(kit, kBoxes, kScene);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 300));
    ASSERT_TRUE(WaitForCloseUp(kShelf));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    // Closed without opening the shelf, its catcher stays as the file gives it.
    EXPECT_TRUE(InPlay("CATCHER_SHELF_CU"));

    RaiseTheLift();
    // The gear came from the platform and went in on an earlier visit (its picture belongs to the platform).
    kit.SetGameVarInt("IS_COGWHEEL_IN_CLOCKS_MINI_GAME_PLACED", 1);
    Give("ARROW");
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_CLOCK_MINIGAME", kClocks));
    auto *clocks = dynamic_cast<Mire::ClocksMiniGame *>(kit.Scene());
    ASSERT_NE(clocks, nullptr);
    MiniGameTestKit::ClickWithItem(kit, "ARROW", clocks->GetApplyObj());
    kit.Step(40);
    MiniGameTestKit::PressSkipButton(kit, clocks);
    EXPECT_EQ(kit.GameVarInt(std::string(kClocks) + "_GAME_STATE"), 1);
    // The wheels turn home and the clock glows before the game leaves.
    kit.Step(300);
    MiniGameTestKit::ExpectLeavesFor(kit, kClocks, kScene);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 300));
    kit.Step(70);
    EXPECT_TRUE(DoorOpening());
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_TRUE(InPlay("CATCHER_NEXT_LOCATION"));
    ExpectNoBox();
}

// Each step of the hall as a restart finds it in the player's file.
TEST_F(Chapter1_InsideTrainStation, EveryStepIsRebuiltFromTheProfile) {
    const struct {
        std::vector<const char *> flags;
        int boxes, clocks;
        std::vector<std::pair<const char *, int>> alphas;
        std::vector<std::pair<const char *, bool>> inPlay;
    } steps[] = {
        {{}, 2, 2, {{"CH1-InsideTrainStation_liftpol_f", 255}, {"CH1-InsideTrainStation_red_f", 255}},
         {{"CATCHER_BOX_MG", true}, {"CATCHER_SHELF_CU", false}, {"CATCHER_CLOCK_MSG", true},
          {"CATCHER_CLOCK_MINIGAME", false}, {"CATCHER_NEXT_LOCATION", false}, {"CATCHER_CASH_CU", true},
          {"CATCHER_TAGS_CU", true}, {"CATCHER_SWITCHER_CU", true}}},
        {{"IS_LEVER_AT_SWITCHER", "IS_COIN_PUT"}, 3, 2,
         {{"CH1-InsideTrainStation_lever_f", 255}, {"CH1-InsideTrainStation_red_f", 0},
          {"CH1-InsideTrainStation_mashok2_f", 255}, {"CH1-InsideTrainStation_meshok_f", 0}},
         {{"CATCHER_BOX_MG", true}, {"CATCHER_SWITCHER_CU", true}, {"CATCHER_CLOCK_MINIGAME", false}}},
        {{"IS_LEVER_AT_SWITCHER", "IS_SWITCH_ON", "IS_SHELF_OPEN", "IS_JOURNAL_WAS_SHOWN", "IS_COIN_TAKEN",
          "IS_FIRST_TIME"},
         1, 0,
         {{"CH1-InsideTrainStation_liftverh_f", 255}, {"CH1-InsideTrainStation_openbox_f", 255},
          {"CH1-InsideTrainStation_birki_f", 255}},
         {{"CATCHER_BOX_MG", false}, {"CATCHER_SHELF_CU", true}, {"CATCHER_CLOCK_MINIGAME", true},
          {"CATCHER_CLOCK_MSG", false}, {"CATCHER_SWITCHER_CU", false}, {"CATCHER_CASH_CU", false}}},
        {{"IS_LEVER_AT_SWITCHER", "IS_SWITCH_ON", "IS_SHELF_OPEN", "IS_ARROW_TAKEN", "IS_POUCH_TAKEN",
          "IS_FIRST_TIME", "IS_FIRST_TIME_AFTER_CLOCK"},
         1, 1, {{"CH1-InsideTrainStation_openbox_f", 255}, {"CH1-InsideTrainStation_meshok_f", 0}},
         {{"CATCHER_SHELF_CU", false}, {"CATCHER_CLOCK_MINIGAME", false}, {"CATCHER_NEXT_LOCATION", true},
          {"CATCHER_TAGS_CU", false}}},
    };
    int row = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(row++);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        for (const char *flag : step.flags)
            // The two once-only flags stand for their step having happened.
            if (std::string(flag).rfind("IS_FIRST_TIME", 0) == 0)
                Mire::SetGameVarBool(Mire::WidenString(std::string(kScene) + "_" + flag), false);
            else
                SetFlag(flag);
        kit.SetGameVarInt(std::string(kBoxes) + "_GAME_STATE", step.boxes);
        kit.SetGameVarInt(std::string(kClocks) + "_GAME_STATE", step.clocks);
        Reenter();
        kit.Step(60);
        EXPECT_EQ(OpenCloseUpId(), "");
        EXPECT_FALSE(DoorOpening());
        for (const auto &[id, alpha] : step.alphas)
            EXPECT_EQ(Alpha(id), alpha) << id;
        for (const auto &[id, inPlay] : step.inPlay)
            EXPECT_EQ(InPlay(id), inPlay) << id;
    }
    ExpectNoBox();
}

} // namespace Chapter1_InsideTrainStation_test
