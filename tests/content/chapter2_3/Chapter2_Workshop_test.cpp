// The workshop played through the window: the handle unfolds the table with the scene shut until the
// mechanism's movie ends; the card table entered from it and won, by carrying the cards and by the skip;
// the floor hatch opening once on the next entry, with the input held until the pump hatch is open, and
// the pump taken; Santos's papers read as a new book at every opening, filing their note; the search
// behind the shelves played to its end; every step rebuilt from the player's file; the steps whose object
// is missing still ending; and the ways in from the chapter's hall and out to the Santos house.
#include "content/chapter2_3/Chapter2_Workshop.h"
#include "content/minigames_ch1_ch2/Chapter2_Workshop_MiniGame.h"
#include "framework/MireProfile.h"
#include "gameui/BookTextImg.h"
#include "hints/HintSystem.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/Chapter2Play.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Chapter2_Workshop_test {

using Workshop = Mire::Chapter2_Workshop;
using TableGame = Mire::Chapter2_Workshop_MiniGame;

const char kScene[] = "CH2-Workshop";
const char kTableCU[] = "CH2-Workshop-FoldingTableCU";
const char kPapersCU[] = "CH2-Workshop-SantosPapersCU";
const char kTable[] = "CH2-Workshop-MG-table";
const char kSearch[] = "CH2-Workshop-HO";
const char kHandle[] = "CH2-HANDLE-WITH-WHEEL";
const char kPump[] = "inv_CH2-PUMP_o";
const char kFolded[] = "CH2-Workshop_close-table_f";
const char kPapersCatcher[] = "CATCHER_PAPERS_CU"; // the folder's own: the script never names it
const int kLastTask = 423;                         // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_TABLE_CU", "CATCHER_MG_TABLE",  "CATHCER_HO",
                                            "CATHCER_SHUT",     kFolded,             "DvercaRight01_VAO",
                                            "DvercaLeft01_VAO", "PompaLuk_VAO",      kPump,
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kTableCU, {"CATHCER_TABLE_CLOSED", "MEHANIZM_MOVIE"}},
    {kPapersCU,
     {"CH2-Workshop-SantosPapersCU_corner-left_f", "CH2-Workshop-SantosPapersCU_corner-right_f",
      "CH2-Workshop-SantosPapersCU_pictures-first-page_f", "CH2-Workshop-SantosPapersCU_corner-right1_f",
      "CH2-Workshop-SantosPapersCU_corner-left1_f"}},
};

class Chapter2_Workshop : public PlaceFixture<Workshop> {
protected:
    Chapter2_Workshop() : PlaceFixture(kScene) {}

    int TableState() const { return kit.GameVarInt(std::string(kTable) + "_GAME_STATE", 2); }
    bool WaitForInput() {
        return kit.StepUntil([&] { return Input() == 0; }, 1500);
    }
    bool IsHere() const { return kit.Scene() && kit.Scene()->GetSceneId() == kScene; }
    Mire::VertexAnimObj *Anim(const char *id) const { return ContentKit::Anim(kit, id); }
    // Every task but the workshop's and its table game's done: the hint button has only these left.
    void OnlyTheWorkshopLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if ((task < 113 || task > 115) && task != 159)
                kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    // The handle used on the folded table, the movie played to its end.
    void UnfoldTable() {
        Give(kHandle);
        ASSERT_TRUE(Open("CATCHER_TABLE_CU", kTableCU));
        ASSERT_TRUE(kit.UseItemOn(kHandle, "CATHCER_TABLE_CLOSED")) << kit.refusal;
        ASSERT_TRUE(WaitForInput());
        kit.Step(40);
    }
    // The table game entered from the workshop and won, by its cards or by the skip; back in the workshop.
    void WinTheTable(bool skip) {
        ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MG_TABLE", kTable));
        kit.Step(50);
        auto *game = dynamic_cast<TableGame *>(kit.Scene());
        ASSERT_NE(game, nullptr);
        if (skip) {
            ContentKit::PressSkipButton(kit, game);
        } else {
            ContentKit::PlayTheWorkshopTable(kit);
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_TRUE(kit.StepUntil([&] { return IsHere(); }, 1500));
    }
};

TEST_F(Chapter2_Workshop, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
}

// The workshop as first entered: the table folded, its game out of reach, the hatch shut and answering
// with a remark, the pump out of sight; the table's close-up answers the empty hand and a wrong item.
TEST_F(Chapter2_Workshop, TheWorkshopAsFirstEntered) {
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/ingeneer_laboratory.ogg");
    EXPECT_TRUE(InPlay("CATCHER_TABLE_CU"));
    EXPECT_FALSE(InPlay("CATCHER_MG_TABLE"));
    EXPECT_TRUE(InPlay("CATHCER_HO"));
    EXPECT_EQ(Alpha(kFolded), 255);
    EXPECT_EQ(Alpha(kPump), 0);
    EXPECT_FALSE(LocationKit::TakesMouse(kit, kPump));
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_SHUT"), "BB_CE_MUSEUM_SHUT");
    EXPECT_EQ(TableState(), 2);
    EXPECT_TRUE(Flag(std::string(kTable) + "_log_GAME_NOT_STARTED"));

    ASSERT_TRUE(Open("CATCHER_TABLE_CU", kTableCU));
    EXPECT_EQ(LastRemark(), "BB_CH2_WORK_SHOP_TABLE_CU_OPEN");
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_TABLE_CLOSED"), "BB_CH2_WORK_SHOP_CLOSED_TABLE_CLICK");
    EXPECT_EQ(RemarkFor("CH2-HAMMER", "CATHCER_TABLE_CLOSED"), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("CH2-HAMMER"));
    EXPECT_FALSE(Flag("IS_TABLE_OPEN"));
    ExpectNoBox();
}

// The handle set into the table: its sound, the handle used up and the task done at once, the scene shut
// while the mechanism's movie runs; at its end the close-up closes and the table game's way is open.
// Entered again, the table stands unfolded from the player's file.
TEST_F(Chapter2_Workshop, TheHandleUnfoldsTheTable) {
    OnlyTheWorkshopLeft();
    kit.Hints()->CompleteTask(114);
    Give(kHandle);
    ASSERT_TRUE(Open("CATCHER_TABLE_CU", kTableCU));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 113));
    ASSERT_TRUE(kit.UseItemOn(kHandle, "CATHCER_TABLE_CLOSED"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH2-Workshop/lever_insert"), 1);
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_TRUE(kit.HintTaskDone(113));
    EXPECT_TRUE(Flag("IS_TABLE_OPEN"));
    EXPECT_EQ(OpenCloseUpId(), kTableCU);
    ASSERT_TRUE(kit.EndMovie("MEHANIZM_MOVIE"));
    EXPECT_TRUE(kit.StepUntil([&] { return !kit.HasItem(kHandle); }, 200));
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(OpenCloseUpId(), "");
    kit.Step(40);
    EXPECT_EQ(Alpha(kFolded), 0);
    EXPECT_FALSE(InPlay("CATCHER_TABLE_CU"));
    EXPECT_TRUE(InPlay("CATCHER_MG_TABLE"));
    EXPECT_TRUE(kit.HintPathOpen(kScene, kTable));
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit)); // the table game is next

    Reenter();
    EXPECT_EQ(Alpha(kFolded), 0);
    EXPECT_FALSE(InPlay("CATCHER_TABLE_CU"));
    EXPECT_TRUE(InPlay("CATCHER_MG_TABLE"));
    EXPECT_TRUE(InPlay("CATHCER_SHUT"));
    ExpectNoBox();
}

// The table game won from the workshop, by its cards and by the skip: on the way back the hatch opens
// once, with the scene shut until the pump hatch's animation ends and the pump shown only then; the pump
// taken ends the workshop's tasks. Entered again, the hatch stands open at once, with no sound.
TEST_F(Chapter2_Workshop, TheTableGameWonOpensTheHatchOnce) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "played");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        OnlyTheWorkshopLeft();
        Enter();
        UnfoldTable();
        WinTheTable(skip);
        EXPECT_EQ(TableState(), 1);
        EXPECT_TRUE(Flag("IS_MG_TABLE_WIN"));
        EXPECT_TRUE(Flag(std::string(kTable) + "_log_GAME_WIN"));
        EXPECT_TRUE(Flag("HAS_VAO_PUMP_BEEN_PLAIED"));
        EXPECT_FALSE(kit.HintTaskDone(115)); // reopened
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.SfxPlays("CH2-Workshop/open_floor_door"), 1);
        EXPECT_FALSE(InPlay("CATCHER_MG_TABLE"));
        EXPECT_FALSE(InPlay("CATHCER_SHUT"));
        for (const char *id : {"DvercaRight01_VAO", "DvercaLeft01_VAO", "PompaLuk_VAO"})
            EXPECT_TRUE(Anim(id) && Anim(id)->IsPlaying()) << id;
        EXPECT_EQ(Alpha(kPump), 0);
        ASSERT_TRUE(kit.EndVertexAnimation("DvercaRight01_VAO"));
        ASSERT_TRUE(kit.EndVertexAnimation("DvercaLeft01_VAO"));
        kit.Step();
        EXPECT_EQ(Input(), 1); // the flaps alone don't give the input back
        ASSERT_TRUE(kit.EndVertexAnimation("PompaLuk_VAO"));
        kit.Step();
        EXPECT_EQ(Input(), 0);
        EXPECT_EQ(Alpha(kPump), 255);
        EXPECT_EQ(Alpha("DvercaRight01_VAO"), 0);
        EXPECT_TRUE(ContentKit::AtLastFrame(kit, "PompaLuk_VAO"));
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 115));

        ASSERT_TRUE(kit.Click(kPump)) << kit.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-PUMP"));
        EXPECT_TRUE(Flag("IS_PUMP_TAKEN"));
        EXPECT_TRUE(kit.HintTaskDone(115));

        Reenter();
        EXPECT_EQ(Input(), 0);
        EXPECT_EQ(kit.SfxPlays("CH2-Workshop/open_floor_door"), 0);
        EXPECT_FALSE(InPlay("CATCHER_MG_TABLE"));
        EXPECT_FALSE(InPlay("CATHCER_SHUT"));
        EXPECT_EQ(Alpha("DvercaLeft01_VAO"), 0);
        EXPECT_TRUE(ContentKit::AtLastFrame(kit, "PompaLuk_VAO"));
        EXPECT_EQ(Alpha(kPump), 0);
        EXPECT_TRUE(kit.HasItem("CH2-PUMP"));
        EXPECT_TRUE(kit.HintTaskDone(115));
        ExpectNoBox();
    }
}

// Rebuilt from the variables alone: states 2, 0, 3 and 4 of the table only note themselves; a win found
// on entry opens the hatch, and a pump left lying shows at once on the entry after.
TEST_F(Chapter2_Workshop, RebuiltFromTheGamesState) {
    const struct {
        int state;
        const char *flag;
    } notes[] = {{0, "_log_GAME_IN_PROCESS"},
                 {3, "_log_GAME_WIN_NOT_COMPLETE_WITHOUT_INVENTORY"},
                 {4, "_log_GAME_WIN_NOT_COMPLETE_WITH_INVENTORY"}};
    for (const auto &note : notes) {
        SCOPED_TRACE(note.state);
        kit.SetGameVarInt(std::string(kTable) + "_GAME_STATE", note.state);
        Reenter();
        EXPECT_TRUE(Flag(std::string(kTable) + note.flag));
        EXPECT_FALSE(Flag("IS_MG_TABLE_WIN"));
        EXPECT_TRUE(InPlay("CATHCER_SHUT"));
        EXPECT_EQ(Input(), 0);
    }
    SetFlag("IS_TABLE_OPEN");
    kit.SetGameVarInt(std::string(kTable) + "_GAME_STATE", 1);
    Reenter();
    EXPECT_TRUE(Flag("IS_MG_TABLE_WIN"));
    EXPECT_EQ(Input(), 1);
    EXPECT_FALSE(InPlay("CATCHER_MG_TABLE"));
    kit.Stop(); // left before the hatch was open: it opened all the same
    ASSERT_TRUE(kit.Start());
    Enter();
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(Alpha(kPump), 255);
    EXPECT_TRUE(LocationKit::TakesMouse(kit, kPump));
    EXPECT_EQ(Alpha(kFolded), 0);
    EXPECT_FALSE(InPlay("CATCHER_TABLE_CU"));
    EXPECT_FALSE(InPlay("CATCHER_MG_TABLE"));
}

// The papers: a book of two pages in Santos's hand, its pictures and texts on their pages, turned with
// the corners; closing it files note 17 once and leaves no book behind, and every opening builds a new one.
TEST_F(Chapter2_Workshop, ThePapersAreANewBookAtEveryOpening) {
    const std::string p = "CH2-Workshop-SantosPapersCU_";
    ASSERT_TRUE(Open(kPapersCatcher, kPapersCU));
    EXPECT_EQ(LastRemark(), "BB_CH2_WORK_SHOP_BOOK_CU_OPEN");
    Mire::BookTextImg *book = Scene()->GetBook();
    ASSERT_NE(book, nullptr);
    kit.Step(40);
    EXPECT_EQ(book->GetCurrentPage(), 0);
    EXPECT_EQ(book->LastPage(), 1);
    EXPECT_EQ(Alpha(p + "pictures-first-page_f"), 255);
    EXPECT_EQ(Alpha(p + "corner-right1_f"), 255);
    EXPECT_EQ(Alpha(p + "corner-left1_f"), 0);
    std::vector<std::wstring> keys;
    for (const auto &[page, part] : book->mParts)
        if (auto *text = dynamic_cast<Mire::TextML *>(part.Get())) {
            keys.push_back(text->mTextKey);
            EXPECT_EQ(text->mAlignment, 0);
            EXPECT_FLOAT_EQ(text->mLineSpacing, 0.9f);
            EXPECT_EQ(text->mDepth, 3);
            EXPECT_EQ(page, text->mTextKey == L"TT_CH2_WORKSHOP_SANTOSPAPERS_TEXT_1" ? 0 : 1);
        }
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"TT_CH2_WORKSHOP_SANTOSPAPERS_TEXT_1",
                                               L"TT_CH2_WORKSHOP_SANTOSPAPERS_TEXT_2",
                                               L"TT_CH2_WORKSHOP_SANTOSPAPERS_TEXT_3"}));
    ASSERT_TRUE(kit.Click(p + "corner-right_f")) << kit.refusal;
    kit.Step(50);
    EXPECT_EQ(book->GetCurrentPage(), 1);
    EXPECT_EQ(Alpha(p + "corner-left1_f"), 255);
    EXPECT_EQ(Alpha(p + "pictures-first-page_f"), 0);
    EXPECT_TRUE(kit.JournalNotes().empty());

    const Mire::ObjHandle<Mire::BookTextImg> first = book;
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{17});
    EXPECT_EQ(Scene()->GetBook(), nullptr);
    kit.Step(40);
    EXPECT_EQ(first.Get(), nullptr);

    ASSERT_TRUE(Open(kPapersCatcher, kPapersCU));
    ASSERT_NE(Scene()->GetBook(), nullptr);
    EXPECT_EQ(Scene()->GetBook()->GetCurrentPage(), 1); // where the reader left off
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{17});
    Reenter();
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{17});
    ExpectNoBox();
}

// The search behind the shelves played to its end from the workshop: the hammer handed over, the way in
// gone for good and its task done.
TEST_F(Chapter2_Workshop, TheSearchIsPlayedOnce) {
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_HO", kSearch));
    kit.Step(5);
    ContentKit::PlayTheWorkshopSearch(kit);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, kScene));
    EXPECT_TRUE(kit.HasItem("CH2-HAMMER"));
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_TRUE(kit.HintTaskDone(114));
    EXPECT_FALSE(kit.HintPathOpen(kScene, kSearch));

    Reenter();
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_TRUE(kit.HasItem("CH2-HAMMER"));
}

using Chapter2_Workshop_OwnKits = ContentKit::OwnKitsOnly<Chapter2_Workshop>;

// A step whose object is missing still ends: without the mechanism's movie the table unfolds at once and
// the close-up closes; without the pump hatch's animation the hatch opens, the input comes back and the
// pump lies there.
TEST_F(Chapter2_Workshop_OwnKits, AStepWhoseObjectIsMissingStillEnds) {
    {
        const std::string dir = MireTest::MakeTempDir("workshop_no_mechanism");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "MEHANIZM_MOVIE", dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ContentKit::GiveItem(other, kHandle);
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_TABLE_CU", kTableCU));
        ASSERT_TRUE(other.UseItemOn(kHandle, "CATHCER_TABLE_CLOSED"));
        other.Step(40);
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_EQ(LocationKit::OpenCloseUpId(other), "");
        EXPECT_TRUE(LocationKit::InPlay(other, "CATCHER_MG_TABLE"));
        EXPECT_EQ(other.BoxesNaming({"MEHANIZM_MOVIE"}).size(), 1u);
        EXPECT_EQ(other.unansweredLookups,
                  std::vector<std::string>{std::string(kScene) + ": MEHANIZM_MOVIE"});
        other.unansweredLookups.clear();
        other.Stop();
    }
    {
        const std::string dir = MireTest::MakeTempDir("workshop_no_pump_hatch");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "PompaLuk_VAO", dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        other.SetGameVarInt(std::string(kTable) + "_GAME_STATE", 1);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_EQ(ContentKit::Alpha(other, kPump), 255);
        EXPECT_TRUE(ContentKit::SceneFlag(kScene, "HAS_VAO_PUMP_BEEN_PLAIED"));
        EXPECT_FALSE(other.BoxesNaming({"PompaLuk_VAO"}).empty());
        EXPECT_FALSE(other.unansweredLookups.empty());
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walking in as a player: the chapter's hall door leads in, the handle in hand and only the workshop left;
// the hint points at the table, the handle unfolds it, and the halls' save keeps it; the way back leads
// to the Santos house.
TEST_F(Chapter2_Workshop, WalkingInThroughTheHall) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] {
        OnlyTheWorkshopLeft();
        Give(kHandle);
    }));
    kit.Step(60);
    EXPECT_EQ(Alpha(kFolded), 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 113));
    UnfoldTable();
    EXPECT_TRUE(InPlay("CATCHER_MG_TABLE"));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IS_TABLE_OPEN"));
    EXPECT_FALSE(kit.HasItem(kHandle));
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_113"), 1);
    Enter();
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH2-SantosHouse"));
}

} // namespace Chapter2_Workshop_test
