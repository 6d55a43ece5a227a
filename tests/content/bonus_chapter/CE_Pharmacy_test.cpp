// The bonus chapter's pharmacy played through the window: the book of recipes untied and opened, its two
// hint pages read (the recipe for the brewing games) and its ticket taken, in any order; the weight that
// opens the chest onto the coin; the syringe dipped into the peroxide; the helper who brings the chain
// down and comes back into the inventory; the door to the chemistry shelf, which a skipped game keeps
// until its potion is taken, and then the search behind it; steps whose close-up closes or whose
// animation is missing still ending; everything rebuilt from the player's file; and the ways in from the
// bonus chapter's hall and from the square.
#include "content/bonus_chapter/CE_Pharmacy.h"
#include "content/minigames_ch3_bonus/CE_Chemestry_MG.h"
#include "gameui/CutSceneMonolog.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/XmlScene.h"
#include "tests/content/BonusPlay.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace CE_Pharmacy_test {

using Pharmacy = Mire::CE_Pharmacy;

const char kScene[] = "CE-Pharmacy";
const char kSquare[] = "CE-Square";
const char kGame[] = "CE-Chemestry-MG";
const char kSearch[] = "CE-Pharmacy-HO";
const char kBookCU[] = "CE-Pharmacy-BookCU";
const char kFirstHintCU[] = "CE-Pharmacy-BookCUfirstHint";
const char kSecondHintCU[] = "CE-Pharmacy-BookCUsecondHint";
const char kChestCU[] = "CE-Pharmacy-TwoInOneCU";
const char kTicket[] = "inv_CE-TICKET_o";
const char kCoin[] = "inv_CE-COIN_o";
const char kVideo[] = "HELPER_VIDEO";
const char kTry[] = "bb_you_must_try_something_else";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CHAIN_UP",
                                            "CHAIN_DOWN",
                                            "CATCHER_BOOK_CU",
                                            "CATCHER_TWOINONE_CU",
                                            "CATHCER_MG",
                                            "CATHCER_HO",
                                            "inv_CE-CHAIN_o",
                                            "CE-Pharmacy_chain-final-pos_f",
                                            "CE-Pharmacy_open-arrow-patch_f",
                                            "CE-Pharmacy_girya_f",
                                            "CE-Pharmacy_coin_f",
                                            "CE-Pharmacy_shprits_f",
                                            "CE-Pharmacy_acid_f",
                                            "CE-Pharmacy_salvia_f",
                                            "CE-Pharmacy_cup_f",
                                            "CE-Pharmacy_close-open_f",
                                            "Tablichka01_VAO",
                                            kVideo,
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kBookCU,
     {"BOOK_CLOSED", "FIRST_HINT", "SECOND_HINT", "CE-Pharmacy-BookCU_verevka-close_f",
      "CE-Pharmacy-BookCU_verevka-open1_f", "CE-Pharmacy-BookCU_verevka-open2_f",
      "CE-Pharmacy-BookCU_folder-close-patch_f", "BOOK_TEXT", "CE-Pharmacy-BookCU_first-hint_f",
      "CE-Pharmacy-BookCU_secondhint_f", kTicket}},
    {kFirstHintCU, {"READ"}},
    {kSecondHintCU, {"READ"}},
    {kChestCU,
     {"ADD_WEIGHT", "ADD_SYRINGE", "CE-Pharmacy-TwoInOneCU_arrow1_a", "CE-Pharmacy-TwoInOneCU_arrow2_a",
      "CE-Pharmacy-TwoInOneCU_close-chest_f", "CE-Pharmacy-TwoInOneCU_open-chest_f",
      "CE-Pharmacy-TwoInOneCU_weight_f", "CE-Pharmacy-TwoInOneCU_perekis-01_f", "Shpric_VAO", kCoin}},
};
// What the chest shows in the room once the weight is on it.
const std::vector<std::string> kChestInRoom = {"CE-Pharmacy_open-arrow-patch_f", "CE-Pharmacy_girya_f",
                                               "CE-Pharmacy_coin_f"};

class CE_Pharmacy : public PlaceFixture<Pharmacy> {
protected:
    CE_Pharmacy() : PlaceFixture(kScene) {}

    // Every task but this place's done: the hint button has only these left.
    void OnlyThisPlaceLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if (task < 363 || task > 371) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    void Done(std::initializer_list<int> tasks) {
        for (int task : tasks)
            kit.Hints()->CompleteTask(task);
    }
    void TakeItem(const char *pickUp, const char *item) {
        ASSERT_TRUE(kit.Click(pickUp)) << kit.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(kit, item));
        kit.Step(30);
    }
    // A hint page opened from the book and clicked, read, shut.
    void ReadPage(const char *catcher, const char *closeUp) {
        ASSERT_TRUE(Open(catcher, closeUp)) << kit.refusal;
        ASSERT_TRUE(kit.Click("READ")) << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId() != closeUp; }, 200));
        kit.Step(40);
    }
    void OpenTheFolder() {
        for (int click = 0; click < 2; ++click) {
            ASSERT_TRUE(kit.Click("BOOK_CLOSED")) << kit.refusal;
            kit.Step(50);
        }
    }
    void ExpectExits(bool toGame, bool toSearch) {
        EXPECT_EQ(InPlay("CATHCER_MG"), toGame);
        EXPECT_EQ(InPlay("CATHCER_HO"), toSearch);
    }
    int GameState() { return kit.GameVarInt(std::string(kGame) + "_GAME_STATE", 2); }
    bool Logged(const char *suffix) { return Flag(std::string(kGame) + "_log_" + suffix); }
};

TEST_F(CE_Pharmacy, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_apteka.ogg");
    const std::pair<int, const wchar_t *> tasks[] = {{363, L"ADD_WEIGHT"},  {364, L"TAKE_COIN"},   {365, L"ADD_SYRINGE"},
                                                     {366, L"BOOK_CLICK"},  {367, L"TAKE_TICKET"}, {368, L"PHARMACY_HO"},
                                                     {369, L"CALL_HELPER"}, {370, L"TAKE_NOTE"},   {371, L"TAKE_CHAIN"}};
    for (const auto &[number, name] : tasks) {
        const Mire::HintTask *task = kit.Hints()->FindTask(number);
        ASSERT_NE(task, nullptr) << number;
        EXPECT_EQ(task->GetName(), name) << number;
    }
    ExpectNoBox();
}

// The book: its remark at every opening; two clicks untie the rope and open the folder (task 366) onto the
// two pages and the ticket, which the closed folder covers. The ticket taken before the pages leaves the
// book offered; the first page gives note 54; the second page, the recipe, gives note 71, the game-wide
// recipe flag and task 370, and, as the last of the three, closes the book for good. Each stage comes back
// from the player's file.
TEST_F(CE_Pharmacy, TheBookGivesItsPagesTheRecipeAndTheTicket) {
    OnlyThisPlaceLeft();
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 366));
    ASSERT_TRUE(Open("CATCHER_BOOK_CU", kBookCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_PHARMACY_BOOK_CU_OPEN");
    EXPECT_FALSE(InPlay("FIRST_HINT"));
    EXPECT_FALSE(InPlay("SECOND_HINT"));
    EXPECT_EQ(Alpha("CE-Pharmacy-BookCU_verevka-open1_f"), 0);
    EXPECT_FALSE(kit.Click(kTicket));

    ASSERT_TRUE(kit.Click("BOOK_CLOSED")) << kit.refusal;
    kit.Step(50);
    EXPECT_TRUE(Flag("IS_BOOK_OPEN"));
    EXPECT_EQ(kit.SfxPlays("CE_apteka/lace"), 1);
    EXPECT_EQ(Alpha("CE-Pharmacy-BookCU_verevka-close_f"), 0);
    EXPECT_EQ(Alpha("CE-Pharmacy-BookCU_verevka-open1_f"), 255);
    EXPECT_EQ(Alpha("CE-Pharmacy-BookCU_verevka-open2_f"), 255);
    EXPECT_FALSE(kit.HintTaskDone(366));
    // Untied, the book opens again untied, with its remark.
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    kit.remarks.clear();
    ASSERT_TRUE(Open("CATCHER_BOOK_CU", kBookCU)) << kit.refusal;
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"BB_CE_PHARMACY_BOOK_CU_OPEN"});
    EXPECT_EQ(Alpha("CE-Pharmacy-BookCU_verevka-open1_f"), 255);

    ASSERT_TRUE(kit.Click("BOOK_CLOSED")) << kit.refusal;
    kit.Step(50);
    EXPECT_TRUE(Flag("IS_BOOK_OPEN2"));
    EXPECT_TRUE(kit.HintTaskDone(366));
    EXPECT_EQ(kit.SfxPlays("misc/journal_page_1"), 1);
    EXPECT_EQ(Alpha("CE-Pharmacy-BookCU_folder-close-patch_f"), 0);
    EXPECT_EQ(Alpha("BOOK_TEXT"), 0);
    EXPECT_EQ(Alpha("CE-Pharmacy-BookCU_verevka-open1_f"), 0);
    EXPECT_EQ(Alpha("CE-Pharmacy-BookCU_verevka-open2_f"), 255);
    EXPECT_FALSE(InPlay("BOOK_CLOSED"));
    EXPECT_TRUE(InPlay("FIRST_HINT"));
    EXPECT_TRUE(InPlay("SECOND_HINT"));

    TakeItem(kTicket, "CE-TICKET");
    EXPECT_TRUE(Flag("IS_TICKET_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(367));
    EXPECT_EQ(OpenCloseUpId(), kBookCU);
    ReadPage("FIRST_HINT", kFirstHintCU);
    EXPECT_TRUE(Flag("IS_1HINT_READED"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{54});
    EXPECT_EQ(OpenCloseUpId(), kBookCU);
    EXPECT_FALSE(InPlay("FIRST_HINT"));
    EXPECT_EQ(Alpha("CE-Pharmacy-BookCU_first-hint_f"), 0);
    EXPECT_TRUE(InPlay("CATCHER_BOOK_CU"));
    EXPECT_FALSE(kit.GameVarFlag("IS_POTION_READED"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 370));

    // Left with one page unread: the book opens as it was left.
    Reenter();
    ASSERT_TRUE(Open("CATCHER_BOOK_CU", kBookCU)) << kit.refusal;
    EXPECT_EQ(Alpha("CE-Pharmacy-BookCU_folder-close-patch_f"), 0);
    EXPECT_FALSE(InPlay("BOOK_CLOSED"));
    EXPECT_FALSE(InPlay("FIRST_HINT"));
    EXPECT_TRUE(InPlay("SECOND_HINT"));
    EXPECT_EQ(Alpha("CE-Pharmacy-BookCU_first-hint_f"), 0);
    EXPECT_EQ(Alpha("CE-Pharmacy-BookCU_secondhint_f"), 255);
    EXPECT_TRUE(kit.HasItem("CE-TICKET"));

    // The recipe, the last of the three: the book shuts itself, for good.
    ReadPage("SECOND_HINT", kSecondHintCU);
    EXPECT_TRUE(Flag("IS_2HINT_READED"));
    EXPECT_TRUE(kit.GameVarFlag("IS_POTION_READED"));
    EXPECT_TRUE(kit.HintTaskDone(370));
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{54, 71}));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
    EXPECT_FALSE(InPlay("CATCHER_BOOK_CU"));
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_BOOK_CU"));
    EXPECT_TRUE(kit.GameVarFlag("IS_POTION_READED"));
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{54, 71}));
    ExpectNoBox();
}

// The weight on the chest: the empty hand and another item get their remarks; put on, it leaves the
// hand, and the input waits while the two arrows move in turn and the lid goes (1.8 s); the chest then
// shows the coin, which is taken. The room shows the weight, the arrow and the coin; the taken coin is
// gone there too, on later entries as well.
TEST_F(CE_Pharmacy, TheWeightOpensTheChestOntoTheCoin) {
    OnlyThisPlaceLeft();
    Give("CE-WEIGHT");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 363));
    for (const std::string &id : kChestInRoom)
        EXPECT_EQ(Alpha(id), 0) << id;
    ASSERT_TRUE(Open("CATCHER_TWOINONE_CU", kChestCU)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CE_PHARMACY_TWOINONE_CU_OPEN");
    EXPECT_EQ(Alpha("CE-Pharmacy-TwoInOneCU_arrow2_a"), 0);
    EXPECT_EQ(Alpha("CE-Pharmacy-TwoInOneCU_weight_f"), 0);
    EXPECT_FALSE(kit.Click(kCoin));
    EXPECT_EQ(RemarkFor("NOTHING", "ADD_WEIGHT"), "BB_CE_PHARMACY_ADD_WEIGHT_CU");
    EXPECT_EQ(RemarkFor("CE-HELP", "ADD_WEIGHT"), kTry);
    EXPECT_FALSE(Flag("IS_CE-WEIGHT_ADDED"));

    ASSERT_TRUE(kit.UseItemOn("CE-WEIGHT", "ADD_WEIGHT")) << kit.refusal;
    const double put = kit.Scene()->GetGuiClock();
    kit.Step();
    EXPECT_EQ(kit.SfxPlays("CE_apteka/weight"), 1);
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_TRUE(Flag("IS_CE-WEIGHT_ADDED"));
    EXPECT_TRUE(kit.HintTaskDone(363));
    EXPECT_EQ(Input(), 1);
    kit.Step(100); // past the first arrow's move
    EXPECT_EQ(Alpha("CE-Pharmacy-TwoInOneCU_weight_f"), 255);
    EXPECT_EQ(Alpha("CE-Pharmacy-TwoInOneCU_arrow1_a"), 0);
    EXPECT_EQ(Alpha("CE-Pharmacy-TwoInOneCU_arrow2_a"), 255);
    EXPECT_EQ(Input(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 300));
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - put, 1.8, 0.03);
    EXPECT_FALSE(kit.HasItem("CE-WEIGHT"));
    EXPECT_EQ(Alpha("CE-Pharmacy-TwoInOneCU_arrow2_a"), 0);
    EXPECT_EQ(Alpha("CE-Pharmacy-TwoInOneCU_close-chest_f"), 0);
    EXPECT_FALSE(InPlay("ADD_WEIGHT"));
    for (const std::string &id : kChestInRoom)
        EXPECT_EQ(Alpha(id), 255) << id;
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 364));

    TakeItem(kCoin, "CE-COIN");
    EXPECT_TRUE(Flag("IS_COIN_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(364));
    EXPECT_EQ(Alpha("CE-Pharmacy_coin_f"), 0);
    // The syringe is still to be dipped: the close-up stays.
    EXPECT_EQ(OpenCloseUpId(), kChestCU);
    EXPECT_TRUE(InPlay("CATCHER_TWOINONE_CU"));

    Reenter();
    EXPECT_EQ(Alpha("CE-Pharmacy_girya_f"), 255);
    EXPECT_EQ(Alpha("CE-Pharmacy_coin_f"), 0);
    ASSERT_TRUE(Open("CATCHER_TWOINONE_CU", kChestCU)) << kit.refusal;
    EXPECT_EQ(Alpha("CE-Pharmacy-TwoInOneCU_close-chest_f"), 0);
    EXPECT_EQ(Alpha("CE-Pharmacy-TwoInOneCU_weight_f"), 255);
    EXPECT_EQ(Alpha("CE-Pharmacy-TwoInOneCU_arrow1_a"), 0);
    EXPECT_FALSE(InPlay("ADD_WEIGHT"));
    EXPECT_FALSE(ContentKit::Shown(kit, kCoin));
    ExpectNoBox();
}

// The syringe dipped into the peroxide: the empty hand hears what the peroxide wants; dipped, the
// syringe stays in the hand, unseen, and the input waits for the syringe's animation; at its end the hand
// is empty, the syringe with peroxide is in the inventory, task 365 done; with the coin taken too the
// close-up closes and is offered no more.
TEST_F(CE_Pharmacy, TheSyringeIsDippedIntoThePeroxide) {
    OnlyThisPlaceLeft();
    Done({363, 364});
    SetFlag("IS_CE-WEIGHT_ADDED");
    SetFlag("IS_COIN_TAKEN");
    Reenter();
    Give("CE-SYRINGE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 365));
    ASSERT_TRUE(Open("CATCHER_TWOINONE_CU", kChestCU)) << kit.refusal;
    EXPECT_EQ(RemarkFor("NOTHING", "ADD_SYRINGE"), "BB_CE_PHARMACY_ADD_SYRINGE_CU");
    EXPECT_EQ(RemarkFor("CE-HELP", "ADD_SYRINGE"), kTry);

    ASSERT_TRUE(kit.UseItemOn("CE-SYRINGE", "ADD_SYRINGE")) << kit.refusal;
    kit.Step(30);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CE_apteka/syringe"), 1);
    EXPECT_EQ(kit.HeldItem(), "CE-SYRINGE");
    Mire::VertexAnimObj *syringe = ContentKit::Anim(kit, "Shpric_VAO");
    ASSERT_NE(syringe, nullptr);
    EXPECT_TRUE(syringe->IsPlaying());
    EXPECT_FALSE(Flag("IS_CE-SYRINGE_ADDED"));
    ASSERT_TRUE(kit.EndVertexAnimation("Shpric_VAO"));
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-SYRINGE-WITH-PEROXIDE"));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_FALSE(kit.HasItem("CE-SYRINGE"));
    EXPECT_TRUE(Flag("IS_CE-SYRINGE_ADDED"));
    EXPECT_TRUE(kit.HintTaskDone(365));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
    EXPECT_FALSE(InPlay("CATCHER_TWOINONE_CU"));
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_TWOINONE_CU"));
    EXPECT_TRUE(kit.HasItem("CE-SYRINGE-WITH-PEROXIDE"));
    ExpectNoBox();
}

// The weight's sequence and the syringe's step end, give the input back and leave their flags and items
// as played, also when the two-in-one closes while they run (the weight is then on the chest the next
// time it opens) or when the syringe's animation is missing.
TEST_F(CE_Pharmacy, TheChestsStepsEndWhateverIsOpenOrMissing) {
    Give("CE-WEIGHT");
    ASSERT_TRUE(Open("CATCHER_TWOINONE_CU", kChestCU)) << kit.refusal;
    ASSERT_TRUE(kit.UseItemOn("CE-WEIGHT", "ADD_WEIGHT")) << kit.refusal;
    kit.Step();
    kit.Scene()->mOpenCloseUps.back()->Close();
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(30);
    EXPECT_TRUE(Flag("IS_CE-WEIGHT_ADDED"));
    EXPECT_EQ(Alpha("CE-Pharmacy_girya_f"), 255);
    ASSERT_TRUE(Open("CATCHER_TWOINONE_CU", kChestCU)) << kit.refusal;
    EXPECT_EQ(Alpha("CE-Pharmacy-TwoInOneCU_close-chest_f"), 0);
    EXPECT_EQ(Alpha("CE-Pharmacy-TwoInOneCU_weight_f"), 255);
    EXPECT_TRUE(ContentKit::Clickable(kit, kCoin));

    Give("CE-SYRINGE");
    ASSERT_TRUE(kit.UseItemOn("CE-SYRINGE", "ADD_SYRINGE")) << kit.refusal;
    kit.Step(10);
    EXPECT_EQ(Input(), 1);
    kit.Scene()->mOpenCloseUps.back()->Close();
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-SYRINGE-WITH-PEROXIDE"));
    EXPECT_FALSE(kit.HasItem("CE-SYRINGE"));
    EXPECT_TRUE(Flag("IS_CE-SYRINGE_ADDED"));
    EXPECT_TRUE(kit.HintTaskDone(365));
    // Opened again, the chest is done with the syringe, and there is only one syringe with peroxide.
    ASSERT_TRUE(Open("CATCHER_TWOINONE_CU", kChestCU)) << kit.refusal;
    EXPECT_FALSE(InPlay("ADD_SYRINGE"));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    ASSERT_TRUE(kit.Inventory()->RemoveItem(L"CE-SYRINGE-WITH-PEROXIDE"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }, 300));
    EXPECT_FALSE(kit.HasItem("CE-SYRINGE-WITH-PEROXIDE"));
    ExpectNoBox();

    kit.Stop();
    const std::string dir = MireTest::MakeTempDir("pharmacy_without_syringe_anim");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "Shpric_VAO", dir));
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_TWOINONE_CU", kChestCU));
    MiniGameTestKit::GiveItem(other, "CE-SYRINGE");
    ASSERT_TRUE(other.UseItemOn("CE-SYRINGE", "ADD_SYRINGE")) << other.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(other, "CE-SYRINGE-WITH-PEROXIDE"));
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IS_CE-SYRINGE_ADDED"));
    EXPECT_FALSE(other.HasItem("CE-SYRINGE"));
    EXPECT_FALSE(other.BoxesNaming({"Shpric_VAO"}).empty());
    for (const std::string &lookup : other.unansweredLookups)
        EXPECT_NE(lookup.find("Shpric_VAO"), std::string::npos) << lookup;
    other.unansweredLookups.clear();
    other.Stop();
}

// The chain: the empty hand and another item get their remarks; the helper plays its video in a
// monologue's frame, watched to its end or skipped by a click; afterwards the chain hangs within reach,
// the helper is back in the inventory and task 369 done; one click takes the chain (task 371).
TEST_F(CE_Pharmacy, TheHelperBringsTheChainDown) {
    EXPECT_EQ(RemarkFor("NOTHING", "CHAIN_UP"), "BB_CE_PHARMACY_I_NEED_HELP");
    EXPECT_EQ(RemarkFor("CE-COIN", "CHAIN_UP"), kTry);
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        OnlyThisPlaceLeft();
        Enter();
        EXPECT_FALSE(InPlay("CHAIN_DOWN"));
        EXPECT_EQ(Alpha("CE-Pharmacy_chain-final-pos_f"), 0);
        Give("CE-HELP");
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 369));
        ASSERT_TRUE(kit.UseItemOn("CE-HELP", "CHAIN_UP")) << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return Playing(kVideo); }, 100));
        EXPECT_TRUE(kit.MonologueShown());
        EXPECT_EQ(kit.SfxPlays("CE_apteka/spider_action_02"), 1);
        EXPECT_EQ(kit.HeldItem(), "CE-HELP");
        EXPECT_FALSE(Flag("IS_CHAIN_DOWN"));
        if (skip)
            ASSERT_TRUE(kit.SkipMonologues());
        else
            ASSERT_TRUE(kit.EndMovie(kVideo));
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown() && Input() == 0; }, 400));
        kit.Step(60);
        EXPECT_TRUE(Flag("IS_CHAIN_DOWN"));
        EXPECT_TRUE(kit.HintTaskDone(369));
        EXPECT_EQ(kit.HeldItem(), "NOTHING");
        EXPECT_TRUE(kit.HasItem("CE-HELP"));
        EXPECT_EQ(Alpha(kVideo), 0);
        EXPECT_FALSE(InPlay("CHAIN_UP"));
        EXPECT_EQ(Alpha("inv_CE-CHAIN_o"), 0);
        EXPECT_EQ(Alpha("CE-Pharmacy_chain-final-pos_f"), 255);
        EXPECT_TRUE(InPlay("CHAIN_DOWN"));
    }
    Reenter();
    EXPECT_TRUE(InPlay("CHAIN_DOWN"));
    EXPECT_TRUE(kit.HasItem("CE-HELP"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 371));
    ASSERT_TRUE(kit.Click("CHAIN_DOWN")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-CHAIN"));
    EXPECT_TRUE(Flag("IS_CHAIN_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(371));
    EXPECT_FALSE(InPlay("CHAIN_DOWN"));
    EXPECT_EQ(Alpha("CE-Pharmacy_chain-final-pos_f"), 0);
    Reenter();
    EXPECT_FALSE(InPlay("CHAIN_DOWN"));
    EXPECT_FALSE(InPlay("CHAIN_UP"));
    EXPECT_EQ(Alpha("inv_CE-CHAIN_o"), 0);
    EXPECT_TRUE(kit.HasItem("CE-CHAIN"));
    ExpectNoBox();
}

// The door: a first entry notes the game as not started and leads to the shelf only. Through it the
// items go in with the recipe read, and the game is skipped: back here (state 4) the shelf's ingredients
// show, but the door still leads to the shelf and not to the search. Only once the potion is taken (state
// 1) does the next entry count the game won: the sign turned, the cup gone, and the door leads to the
// search, played to its weight, after which it is closed and task 368 done.
TEST_F(CE_Pharmacy, TheDoorLeadsToTheShelfUntilThePotionIsTakenThenToTheSearch) {
    EXPECT_TRUE(Logged("GAME_NOT_STARTED"));
    EXPECT_FALSE(Logged("GAME_IN_PROCESS"));
    EXPECT_FALSE(Logged("GAME_WIN"));
    ExpectExits(true, false);
    EXPECT_EQ(Alpha("CE-Pharmacy_close-open_f"), 0);
    EXPECT_EQ(Alpha("CE-Pharmacy_cup_f"), 255);
    for (const char *id : {"CE-Pharmacy_shprits_f", "CE-Pharmacy_acid_f", "CE-Pharmacy_salvia_f"})
        EXPECT_EQ(Alpha(id), 0) << id;
    ASSERT_NE(ContentKit::Anim(kit, "Tablichka01_VAO"), nullptr);

    Mire::SetGameVarBool(L"IS_POTION_READED", true);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_MG", kGame));
    kit.Step(30);
    for (const char *item : {"CE-HCL", "CE-SYRINGE-WITH-PEROXIDE"}) {
        Give(item);
        MiniGameTestKit::ClickWithItem(kit, item, ContentKit::ApplyObject(kit));
        kit.Step(40);
    }
    ASSERT_EQ(GameState(), 0);
    auto *game = dynamic_cast<Mire::CE_Chemestry_MG *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    MiniGameTestKit::PressSkipButton(kit, game);
    kit.Step(60);
    ASSERT_EQ(GameState(), 4);
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    EXPECT_TRUE(Logged("GAME_WIN_NOT_COMPLETE_WITH_INVENTORY"));
    EXPECT_FALSE(Flag("IS_MG_WIN"));
    ExpectExits(true, false);
    EXPECT_EQ(Alpha("CE-Pharmacy_shprits_f"), 255);
    EXPECT_EQ(Alpha("CE-Pharmacy_acid_f"), 255);
    EXPECT_EQ(Alpha("CE-Pharmacy_cup_f"), 255);
    Reenter();
    ExpectExits(true, false);
    EXPECT_FALSE(Flag("IS_MG_WIN"));

    // The potion taken, the game sends the player back here.
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_MG", kGame));
    kit.Step(30);
    ASSERT_TRUE(kit.Click("CATHCER_TAKE_FINAL")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 500));
    kit.Step(50);
    EXPECT_EQ(GameState(), 1);
    EXPECT_TRUE(kit.HasItem("CE-POTION"));
    EXPECT_TRUE(Logged("GAME_WIN"));
    EXPECT_TRUE(Flag("IS_MG_WIN"));
    ExpectExits(false, true);
    EXPECT_EQ(Alpha("CE-Pharmacy_close-open_f"), 255);
    EXPECT_EQ(Alpha("Tablichka01_VAO"), 0);
    EXPECT_FALSE(ContentKit::Anim(kit, "Tablichka01_VAO")->IsPlaying());
    EXPECT_EQ(Alpha("CE-Pharmacy_cup_f"), 0);
    EXPECT_EQ(Alpha("CE-Pharmacy_salvia_f"), 0);
    EXPECT_EQ(Alpha("CE-Pharmacy_shprits_f"), 255);
    EXPECT_FALSE(kit.HintTaskDone(368));

    // The search behind the door, played to its weight.
    ContentKit::PlayThePharmacySearch(kit);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(kit.HasItem("CE-WEIGHT"));
    ExpectExits(false, false);
    EXPECT_TRUE(kit.HintTaskDone(368));
    Reenter();
    ExpectExits(false, false);
    EXPECT_TRUE(kit.HintTaskDone(368));
    EXPECT_TRUE(Flag("IS_MG_WIN"));
    ExpectNoBox();
}

// Walking in as a player: through the bonus chapter's hall door, with only the pharmacy's tasks left (set
// behind the door), where the hint points at the book. Walking on to the square and entering again from
// there (by its id), the way back along the bottom leads there.
TEST_F(CE_Pharmacy, WalkingInThroughTheBonusHallAndFromTheSquare) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] { OnlyThisPlaceLeft(); }));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 366));
    ExpectNoBox();

    ASSERT_TRUE(kit.EnterScene(kSquare));
    kit.Step(50);
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    EXPECT_TRUE(InPlay("CATCHER_BOOK_CU"));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kSquare));
    ExpectNoBox();
}

} // namespace CE_Pharmacy_test
