// The pharmacy played through the window: the folder's papers read one by one down to the key card; the
// note on the table blank until the lemon juice reveals the mailbox code, also when the player left
// while the juice poured; the cellar door after the crowbar; the counter's search and its passes; the
// cords-and-bulbs game entered from here and won, which opens the way upstairs once; every step rebuilt
// from the player's file; and the ways in from the chapter's hall and the road fork.
#include "content/chapter2_3/Chapter2_Pharmacy.h"
#include "content/hidden_object/Chapter2_PharmacyHO.h"
#include "content/minigames_ch1_ch2/Chapter2_Drugstore_MiniGame.h"
#include "framework/MireProfile.h"
#include "hints/HintSystem.h"
#include "objects/VertexAnimObj.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Chapter2_Pharmacy_test {

using Pharmacy = Mire::Chapter2_Pharmacy;

const char kScene[] = "CH2-Pharmacy";
const char kShelfCU[] = "CH2-PharmacyFirstFloor-ShelfPaperCU";
const char kTableCU[] = "CH2-PharmacyFirstFloor-TableDrugsCU";
const char kGame[] = "CH2-Pharmacy-MG-drugstore";
const char kSearch[] = "CH2-Pharmacy-HOdouble";
const char kJuice[] = "CH2-LEMON-JUICE";
const char kClosedCellar[] = "CH2-Pharmacy_cellar-door-close_f";
const std::string kShelf = std::string(kShelfCU) + "_";
const std::string kTable = std::string(kTableCU) + "_";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {
    "CATCHER_SECOND_FLOOR", "CATCHER_MINIGAME", "CATCHER_HO",      "CATCHER_CELLAR_OPEN",
    "CATCHER_CELLAR",       "CATCHER_SHELF_CU", "CATCHER_TABLE_CU", kClosedCellar,
    "STAKANSOK_VAO",        "inv_CH2-CROWBAR_o", "inv_CH2-CUP_o",   "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kShelfCU,
     {"CATCHER_FOLDER", "CATCHER_SHELF_CU_NOTE", "CATCHER_SHELF_CU_LETTER", "CATCHER_SHELF_CU_SUMMONS",
      kShelf + "rope-close-folder_f", kShelf + "close-folder_f", kShelf + "note_f", kShelf + "letter_f",
      kShelf + "summons_f", "inv_CARD_o"}},
    {"CH2-Pharmacy-ShelfPaperCUnote", {"CATCHER_NOTE_CLICK"}},
    {"CH2-Pharmacy-ShelfPaperCUletter", {"CATCHER_LETTER_CLICK"}},
    {"CH2-Pharmacy-ShelfPaperCUsummons", {"CATCHER_SUMMONS_CLICK"}},
    {kTableCU,
     {"CATHCER_NOTE", kTable + "patch-for-note-1_f", kTable + "patch-for-note-2_f", kTable + "patch-for-note-3_f",
      kTable + "note-base-patch_f", kTable + "note_f", "TEXT_BODY1", "TEXT_BODY2", "LIMON_PTC"}},
};

class Chapter2_Pharmacy : public PlaceFixture<Pharmacy> {
protected:
    Chapter2_Pharmacy() : PlaceFixture(kScene) {}

    int ShelfState() const { return kit.GameVarInt(std::string(kScene) + "_shelfState", 0); }
    bool IsHere() const { return kit.Scene() && kit.Scene()->GetSceneId() == kScene; }
    bool WaitForInput() {
        return kit.StepUntil([&] { return Input() == 0; }, 600);
    }
    // The juice poured on the note and its animation played to its end.
    void PourJuice() {
        Give(kJuice);
        ASSERT_TRUE(Open("CATCHER_TABLE_CU", kTableCU));
        ASSERT_TRUE(kit.UseItemOn(kJuice, "CATHCER_NOTE")) << kit.refusal;
        kit.Step();
        ASSERT_TRUE(WaitForInput());
        kit.Step(30);
    }
    // The drugstore game entered through its catcher, the tablet put in and the game skipped.
    void WinTheGame() {
        ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MINIGAME", kGame));
        kit.Step(40);
        auto *game = dynamic_cast<Mire::Chapter2_Drugstore_MiniGame *>(kit.Scene());
        ASSERT_NE(game, nullptr);
        ContentKit::GiveItem(kit, "CH2-METAL-TABLET");
        ContentKit::ClickWithItem(kit, "CH2-METAL-TABLET", game->GetApplyObj());
        kit.Step(40);
        ContentKit::PressSkipButton(kit, game);
        ASSERT_TRUE(kit.StepUntil([&] { return IsHere(); }, 1500));
    }
};

TEST_F(Chapter2_Pharmacy, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
}

// The pharmacy as first entered: the game stands before the stairs, the cellar is shut and not yet to be
// forced, the search open, both close-ups in reach.
TEST_F(Chapter2_Pharmacy, ThePharmacyAsFirstEntered) {
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/apteka.ogg");
    EXPECT_TRUE(InPlay("CATCHER_MINIGAME"));
    EXPECT_FALSE(InPlay("CATCHER_SECOND_FLOOR"));
    EXPECT_TRUE(InPlay("CATCHER_HO"));
    EXPECT_TRUE(InPlay("CATCHER_SHELF_CU"));
    EXPECT_TRUE(InPlay("CATCHER_TABLE_CU"));
    EXPECT_FALSE(InPlay("CATCHER_CELLAR_OPEN"));
    EXPECT_FALSE(InPlay("CATCHER_CELLAR"));
    EXPECT_EQ(Alpha(kClosedCellar), 255);
    ASSERT_NE(Scene()->GetDoor(), nullptr);
    ExpectNoBox();
}

// The folder: untied, opened, its note, letter and summons read in their own close-ups (the letter filed
// as note 27), the card taken from beneath, which closes the shelf for good. A reopening in state 1
// plays the lace again with the opening remark; the player's file keeps every step.
TEST_F(Chapter2_Pharmacy, ThePapersDownToTheCard) {
    ASSERT_TRUE(Open("CATCHER_SHELF_CU", kShelfCU));
    EXPECT_EQ(LastRemark(), "BB_CH2_PHARMACY_SHELFPAPER_OPEN");
    EXPECT_FALSE(InPlay("CATCHER_SHELF_CU_NOTE"));
    ASSERT_TRUE(kit.Click("CATCHER_FOLDER")) << kit.refusal;
    kit.Step(30);
    EXPECT_EQ(ShelfState(), 1);
    EXPECT_EQ(Alpha(kShelf + "rope-close-folder_f"), 0);
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/lace"), 1);

    Reenter();
    EXPECT_EQ(ShelfState(), 1);
    ASSERT_TRUE(Open("CATCHER_SHELF_CU", kShelfCU));
    EXPECT_EQ(LastRemark(), "BB_CH2_PHARMACY_SHELFPAPER_OPEN");
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/lace"), 1);
    EXPECT_EQ(Alpha(kShelf + "rope-close-folder_f"), 0);
    ASSERT_TRUE(kit.Click("CATCHER_FOLDER")) << kit.refusal;
    kit.Step(30);
    EXPECT_EQ(ShelfState(), 2);
    EXPECT_TRUE(kit.HintTaskDone(125));
    EXPECT_EQ(Alpha(kShelf + "close-folder_f"), 0);

    const struct {
        const char *catcher, *closeUp, *click, *sheet;
        int state, task;
    } papers[] = {{"CATCHER_SHELF_CU_NOTE", "CH2-Pharmacy-ShelfPaperCUnote", "CATCHER_NOTE_CLICK", "note_f", 3, 127},
                  {"CATCHER_SHELF_CU_LETTER", "CH2-Pharmacy-ShelfPaperCUletter", "CATCHER_LETTER_CLICK",
                   "letter_f", 4, 126},
                  {"CATCHER_SHELF_CU_SUMMONS", "CH2-Pharmacy-ShelfPaperCUsummons", "CATCHER_SUMMONS_CLICK",
                   "summons_f", 5, 128}};
    for (const auto &paper : papers) {
        SCOPED_TRACE(paper.closeUp);
        ASSERT_TRUE(Open(paper.catcher, paper.closeUp));
        ASSERT_TRUE(kit.Click(paper.click)) << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return kit.HintTaskDone(paper.task); }, 200));
        kit.Step(30);
        EXPECT_EQ(OpenCloseUpId(), kShelfCU);
        EXPECT_EQ(ShelfState(), paper.state);
        EXPECT_TRUE(kit.HintTaskDone(paper.task));
        EXPECT_EQ(Alpha(kShelf + paper.sheet), 0);
        EXPECT_EQ(LastRemark(), "BB_CH2_PHARMACY_SHELFPAPER_OPEN");
    }
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{27});
    for (const char *catcher : {"CATCHER_FOLDER", "CATCHER_SHELF_CU_NOTE", "CATCHER_SHELF_CU_LETTER",
                                "CATCHER_SHELF_CU_SUMMONS"})
        EXPECT_FALSE(InPlay(catcher)) << catcher;

    ASSERT_TRUE(kit.Click("inv_CARD_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CARD"));
    kit.Step(30);
    EXPECT_EQ(ShelfState(), 7);
    EXPECT_TRUE(kit.HintTaskDone(119));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_SHELF_CU"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_SHELF_CU"));
    EXPECT_TRUE(kit.HasItem("CARD"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{27});
    ExpectNoBox();
}

// The note: blank to the empty hand (note 29, a wrong-item remark); the juice poured holds the input until
// its animation ends, then the mailbox code is known, note 28 filed, the road fork's code task and the
// search's second pass reopened, the close-up closed for good. Left while the juice poured, the note
// shows the take cursor and an empty-handed click reads it.
TEST_F(Chapter2_Pharmacy, TheJuiceRevealsTheMailboxCode) {
    ASSERT_TRUE(Open("CATCHER_TABLE_CU", kTableCU));
    EXPECT_EQ(LastRemark(), "BB_CH2_PHARMACY_TABLEDRUGS_OPEN");
    EXPECT_EQ(Alpha(kTable + "patch-for-note-1_f"), 255);
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_NOTE"), "BB_C2_PHARMACY_SHELFPAPER_CLICK");
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{29});
    EXPECT_TRUE(kit.HintTaskDone(120));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    kit.Hints()->CompleteTask(104);
    Give(kJuice);
    ASSERT_TRUE(Open("CATCHER_TABLE_CU", kTableCU));
    ASSERT_TRUE(kit.UseItemOn(kJuice, "CATHCER_NOTE")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/pour_juice"), 1);
    EXPECT_TRUE(Flag("isNoteVisible"));
    EXPECT_EQ(kit.GameVarInt("isKnowMailBoxCode", 0), 0);
    // The writing comes out line by line while the juice pours.
    ASSERT_TRUE(kit.StepUntil([&] { return Alpha(kTable + "patch-for-note-2_f") == 0; }, 300));
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(Alpha(kTable + "patch-for-note-1_f"), 0);
    ASSERT_TRUE(WaitForInput());
    kit.Step(40);
    EXPECT_FALSE(kit.HasItem(kJuice));
    EXPECT_EQ(kit.GameVarInt("isKnowMailBoxCode", 0), 1);
    EXPECT_TRUE(Flag("isNoteTaken"));
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{29, 28}));
    EXPECT_FALSE(kit.HintTaskDone(104));
    EXPECT_TRUE(kit.HintTaskDone(122));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_TABLE_CU"));
    EXPECT_TRUE(InPlay("CATCHER_HO"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_TABLE_CU"));
    EXPECT_EQ(kit.GameVarInt("isKnowMailBoxCode", 0), 1);

    // Left during the pour: only the juice is recorded.
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    SetFlag("isNoteVisible");
    Enter();
    ASSERT_TRUE(Open("CATCHER_TABLE_CU", kTableCU));
    auto *note = dynamic_cast<Mire::MotionCatcher *>(kit.Object("CATHCER_NOTE"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->mCursorKind, 4);
    EXPECT_EQ(Alpha(kTable + "patch-for-note-3_f"), 0);
    ASSERT_TRUE(kit.Click("CATHCER_NOTE")) << kit.refusal;
    kit.Step(40);
    EXPECT_EQ(kit.GameVarInt("isKnowMailBoxCode", 0), 1);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{28});
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_TABLE_CU"));
    ExpectNoBox();
}

using Chapter2_Pharmacy_OwnKits = ContentKit::OwnKitsOnly<Chapter2_Pharmacy>;

// Without the pour's animation the juice still reveals the note and the input comes back.
TEST_F(Chapter2_Pharmacy_OwnKits, TheNoteIsRevealedWithoutThePour) {
    const std::string dir = MireTest::MakeTempDir("pharmacy_no_pour");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "STAKANSOK_VAO", dir));
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    ContentKit::GiveItem(other, kJuice);
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_TABLE_CU", kTableCU));
    ASSERT_TRUE(other.UseItemOn(kJuice, "CATHCER_NOTE"));
    other.Step(40);
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_EQ(other.GameVarInt("isKnowMailBoxCode", 0), 1);
    EXPECT_EQ(LocationKit::OpenCloseUpId(other), "");
    EXPECT_FALSE(other.BoxesNaming({"STAKANSOK_VAO"}).empty());
    EXPECT_FALSE(other.unansweredLookups.empty());
    other.unansweredLookups.clear();
    other.Stop();
}

// The crowbar makes the cellar door one to force; forced, it stays open and leads down.
TEST_F(Chapter2_Pharmacy, TheCrowbarOpensTheCellar) {
    ASSERT_TRUE(kit.Click("inv_CH2-CUP_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-CUP"));
    EXPECT_TRUE(kit.HintTaskDone(118));
    ASSERT_TRUE(kit.Click("inv_CH2-CROWBAR_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-CROWBAR"));
    EXPECT_TRUE(kit.HintTaskDone(124));
    EXPECT_TRUE(InPlay("CATCHER_CELLAR_OPEN"));
    EXPECT_FALSE(InPlay("CATCHER_CELLAR"));
    ASSERT_TRUE(kit.Click("CATCHER_CELLAR_OPEN")) << kit.refusal;
    kit.Step(30);
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/open_podval"), 1);
    EXPECT_TRUE(kit.HintTaskDone(123));
    EXPECT_EQ(Alpha(kClosedCellar), 0);
    EXPECT_FALSE(InPlay("CATCHER_CELLAR_OPEN"));
    EXPECT_TRUE(InPlay("CATCHER_CELLAR"));

    Reenter();
    EXPECT_EQ(Alpha(kClosedCellar), 0);
    EXPECT_TRUE(InPlay("CATCHER_CELLAR"));
    EXPECT_TRUE(kit.HasItem("CH2-CROWBAR"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_CELLAR", "CH2-Cellar"));
    ExpectNoBox();
}

// The search: entered from the counter; a finished pass reported advances the pass once and completes its
// task, the way in off until the juice is poured; the second pass finished closes it for good.
TEST_F(Chapter2_Pharmacy, TheSearchPasses) {
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_HO", kSearch));
    EXPECT_NE(dynamic_cast<Mire::Chapter2_PharmacyHO *>(kit.Scene()), nullptr);

    const std::string done = std::string(kSearch) + "_complete_no_object_name";
    kit.SetGameVarInt(done, 1);
    Reenter();
    EXPECT_EQ(kit.GameVarInt("PharmacyHoIteration", 0), 2);
    EXPECT_EQ(kit.GameVarInt(done, -1), 0);
    EXPECT_EQ(kit.GameVarInt(std::string(kSearch) + "_state_no_object_name", 0), 2);
    EXPECT_TRUE(kit.HintTaskDone(116));
    EXPECT_FALSE(InPlay("CATCHER_HO"));
    Reenter();
    EXPECT_EQ(kit.GameVarInt("PharmacyHoIteration", 0), 2);
    SetFlag("isNoteVisible");
    Reenter();
    EXPECT_TRUE(InPlay("CATCHER_HO"));

    kit.SetGameVarInt(done, 1);
    Reenter();
    EXPECT_EQ(kit.GameVarInt("PharmacyHoIteration", 0), 3);
    EXPECT_TRUE(kit.HintTaskDone(117));
    EXPECT_FALSE(InPlay("CATCHER_HO"));
}

// The cords-and-bulbs game entered from the pharmacy and won: back here the door upstairs swings open
// once and leads to the second floor; entered again it stands open without playing; a state other than
// the win keeps the game's way in front of the stairs.
TEST_F(Chapter2_Pharmacy, TheGameWonOpensTheWayUpOnce) {
    for (int state : {0, 3, 4}) {
        kit.SetGameVarInt(std::string(kGame) + "_GAME_STATE", state);
        Reenter();
        EXPECT_TRUE(InPlay("CATCHER_MINIGAME")) << state;
        EXPECT_FALSE(InPlay("CATCHER_SECOND_FLOOR")) << state;
    }
    kit.SetGameVarInt(std::string(kGame) + "_GAME_STATE", 2);
    Reenter();
    WinTheGame();
    EXPECT_EQ(kit.GameVarInt(std::string(kGame) + "_GAME_STATE", 2), 1);
    EXPECT_TRUE(Flag("IsoppenDoor"));
    EXPECT_TRUE(InPlay("CATCHER_SECOND_FLOOR"));
    EXPECT_FALSE(InPlay("CATCHER_MINIGAME"));
    ASSERT_NE(Scene()->GetDoor(), nullptr);
    EXPECT_TRUE(Scene()->GetDoor()->mHoverBlocked);

    Reenter();
    EXPECT_FALSE(Scene()->GetDoor()->mHoverBlocked);
    EXPECT_TRUE(InPlay("CATCHER_SECOND_FLOOR"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_SECOND_FLOOR", "CH2-PharmacySecondFloor"));
    ExpectNoBox();
}

// Walking in as a player: through the chapter hall's door with only the crowbar and the cellar door left,
// the hint pointing at the crowbar, which the halls' save keeps taken. In the story, from the road fork's
// drugstore door once its own game is done, the crowbar in hand, the hint points at the way in while the
// cellar waits inside; the way back leads to the fork.
TEST_F(Chapter2_Pharmacy, WalkingIn) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] {
        ContentKit::OnlyTasksLeft(kit, {123, 124});
    }));
    kit.Step(60);
    EXPECT_TRUE(InPlay("CATCHER_MINIGAME"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 124));
    ASSERT_TRUE(kit.Click("inv_CH2-CROWBAR_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-CROWBAR"));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "cellarCanOpen"));

    // The story, where the player has taken the crowbar too.
    ASSERT_TRUE(Mire::SwitchSaveSlot(0));
    ContentKit::OnlyTasksLeft(kit, {123});
    Mire::SetGameVarBool(L"CH2-Pharmacy_cellarCanOpen", true);
    kit.SetGameVarInt("CH1-Roadfork-MG-drugstore_GAME_STATE", 1);
    Mire::SetGameVarBool(L"Chapter1-roadfork_isBabelSpoken", true);
    ASSERT_TRUE(kit.EnterScene("Chapter1-roadfork"));
    kit.Step(60);
    Give("CH2-CROWBAR");
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit)); // the cellar door waits inside
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_RIGHT_DOOR", kScene));
    kit.Step(30);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 123));
    EXPECT_TRUE(kit.HasItem("CH2-CROWBAR"));
    EXPECT_TRUE(InPlay("CATCHER_CELLAR_OPEN"));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "Chapter1-roadfork"));
    ExpectNoBox();
}

} // namespace Chapter2_Pharmacy_test
