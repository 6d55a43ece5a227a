// The editorial office played through the window: the door held shut by the type-setting game and swinging
// open once on the first visit after the game is won; the drawer opened with the clip, the paper roll and
// the dossier; the lemon squeezer filled in either order and pressed; the office rebuilt from the player's
// file; a step whose animation or movie the folder lacks; and the ways in from the halls and the road fork.
#include "content/chapter2_3/Chapter2_EditorialOffice.h"
#include "content/minigames_ch1_ch2/Chapter2_Editorial_MiniGame.h"
#include "hints/HintSystem.h"
#include "objects/VertexAnimObj.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace Chapter2_EditorialOffice_test {

using Office = Mire::Chapter2_EditorialOffice;

const char kScene[] = "CH2-EditorialOffice";
const char kTable[] = "CH2-EditorialOffice-TableCU";
const char kNotes[] = "CH2-EditorialOffice-TableCUnotes";
const char kSqueezer[] = "CH2-EditorialOffice-LemonSqueezerCU";
const char kTypography[] = "CH2-Editorial-Office-Minigame-typography";
const char kEmptyCup[] = "CH2-EditorialOffice-LemonSqueezerCU_empty-cup_f";
const char kWithoutCup[] = "CH2-EditorialOffice-LemonSqueezerCU_without-cup_f";
const char kCupPatch[] = "CH2-EditorialOffice_cup-patch_f";
const char kDrawer[] = "CH2-EditorialOffice_close-drawer_f";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {
    "CATCHER_DOOR", "CATCHER_MINIGAME", "CATCHER_TABLECU", "CATCHER_SQUEEZERCU",
    kDrawer,        kCupPatch,          "inv_CH2-KNIFE_o", "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kTable,
     {"CATCHER_KEY", "CLIP_VAO", "CH2-EditorialOffice-TableCU_clip-patch_f",
      "CH2-EditorialOffice-TableCU_close-table_f", "CATCHER_TABLE_NOTESCU", "inv_CH2-PAPER-ROLL_o"}},
    {kNotes, {"CATCHER_DOSSIER_CLICK"}},
    {kSqueezer,
     {"CATCHER_CUP", "CATCHER_LEMON", "CATCHER_LEVER", "CATCHER_CUPFULL", "LEMON_VAO", "LEMON_MOVIE",
      kEmptyCup, kWithoutCup}},
};

class Chapter2_EditorialOffice : public PlaceFixture<Office> {
protected:
    Chapter2_EditorialOffice() : PlaceFixture(kScene) {}

    int Squeezer() const { return LocationKit::SceneVarInt(kit, kScene, "squeezerState"); }
    // The door is playing its opening, or stands open.
    bool DoorOpening() const {
        Mire::VaoDoors *door = Scene() ? Scene()->GetDoor() : nullptr;
        return door && (door->IsPlaying() || door->mFrame > 0);
    }
    bool DoorClickable() const {
        Mire::VaoDoors *door = Scene() ? Scene()->GetDoor() : nullptr;
        return door && door->GetClickArea() && door->GetClickArea()->IsMouseActive();
    }
    // Puts the item in at the squeezer's catcher and lets the step (and an animation it starts) end.
    void PutIn(const char *item, const char *catcher) {
        Give(item);
        ASSERT_TRUE(kit.UseItemOn(item, catcher)) << kit.refusal;
        kit.Step();
        ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 300));
        kit.Step(20);
    }
    void ExpectDoorShut() {
        EXPECT_FALSE(DoorOpening());
        EXPECT_FALSE(DoorClickable());
        EXPECT_FALSE(InPlay("CATCHER_DOOR"));
        EXPECT_TRUE(InPlay("CATCHER_MINIGAME"));
    }
};

TEST_F(Chapter2_EditorialOffice, FoldersHoldEveryIdTheScriptNames) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/print_office.ogg");
    ASSERT_NE(Scene()->GetDoor(), nullptr);
    ExpectNoBox();
}

// Until the type-setting game is won, whatever state it was left in, the door is shut and the machine is
// the way on; the first visit after the win (played from here, or skipped) opens the door by itself 0.2 s
// in, once; later visits show it opening when hovered, and it leads to the printing office.
TEST_F(Chapter2_EditorialOffice, TheDoorOpensOnceAfterTheTypeSettingGameIsWon) {
    for (int state : {2, 0, 3, 4}) {
        SCOPED_TRACE(state);
        kit.SetGameVarInt(std::string(kTypography) + "_GAME_STATE", state);
        Reenter();
        kit.Step(50);
        ExpectDoorShut();
        EXPECT_FALSE(Flag("IsoppenDoor"));
    }
    // The ball is in: the game's skip button is charged.
    kit.SetGameVarInt(std::string(kTypography) + "_GAME_STATE", 0);
    Reenter();
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MINIGAME", kTypography));
    ContentKit::PressSkipButton(kit, dynamic_cast<Mire::MiniGameSceneBase *>(kit.Scene()));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene && Scene(); }, 1000));
    EXPECT_EQ(kit.GameVarInt(std::string(kTypography) + "_GAME_STATE"), 1);
    EXPECT_TRUE(Flag("IsoppenDoor"));
    EXPECT_FALSE(DoorOpening());
    ASSERT_TRUE(kit.StepUntil([&] { return DoorOpening(); }, 60));
    EXPECT_EQ(kit.SfxPlays("misc/door_open"), 1);
    EXPECT_TRUE(InPlay("CATCHER_DOOR"));
    EXPECT_FALSE(InPlay("CATCHER_MINIGAME"));

    Reenter();
    kit.Step(100);
    EXPECT_FALSE(DoorOpening());
    EXPECT_TRUE(DoorClickable());
    EXPECT_FALSE(InPlay("CATCHER_MINIGAME"));
    ASSERT_TRUE(kit.Hover("CATCHER_DOOR"));
    kit.Step(30);
    EXPECT_TRUE(DoorOpening());
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_DOOR", "CH2-PrintingOffice"));
    ExpectNoBox();
}

// The clip opens the drawer with the input held while it turns; the paper roll then uncovers the dossier,
// and the notes close-up put away without a click on the dossier counts as read: note 21, the table closed
// for good.
TEST_F(Chapter2_EditorialOffice, TheClipOpensTheDrawerAndTheDossierIsRead) {
    EXPECT_EQ(Alpha(kDrawer), 255);
    ASSERT_TRUE(Open("CATCHER_TABLECU", kTable));
    EXPECT_EQ(LastRemark(), "BB_CH2_EDITORIALOFFICE_TABLE_OPEN");
    EXPECT_FALSE(InPlay("CATCHER_TABLE_NOTESCU"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_KEY"), "BB_CH2_EDITORIALOFFICE_TABLE_CLICK");
    EXPECT_EQ(RemarkFor("CH2-LEMON", "CATCHER_KEY"), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("CH2-LEMON"));
    EXPECT_FALSE(Flag("isTableOpen"));

    Give("CH2-CLIP");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 130));
    ASSERT_TRUE(kit.UseItemOn("CH2-CLIP", "CATCHER_KEY"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(Flag("isTableOpen"));
    EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/clip_drawer_open"), 1);
    EXPECT_TRUE(kit.HintTaskDone(130));
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 300));
    kit.Step(40);
    EXPECT_FALSE(kit.HasItem("CH2-CLIP"));
    EXPECT_EQ(Alpha("CLIP_VAO"), 0);
    EXPECT_EQ(Alpha("CH2-EditorialOffice-TableCU_close-table_f"), 0);
    EXPECT_FALSE(InPlay("CATCHER_KEY"));
    EXPECT_FALSE(InPlay("CATCHER_TABLE_NOTESCU"));
    EXPECT_EQ(Alpha(kDrawer), 0);

    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 131));
    ASSERT_TRUE(kit.Click("inv_CH2-PAPER-ROLL_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-PAPER-ROLL"));
    EXPECT_TRUE(Flag("isTableItemTaken"));
    EXPECT_TRUE(kit.HintTaskDone(131));
    EXPECT_TRUE(InPlay("CATCHER_TABLE_NOTESCU"));

    // The drawer open and the roll taken, as the player's file keeps them.
    Reenter();
    EXPECT_EQ(Alpha(kDrawer), 0);
    EXPECT_TRUE(kit.HasItem("CH2-PAPER-ROLL"));
    ASSERT_TRUE(Open("CATCHER_TABLECU", kTable));
    EXPECT_FALSE(InPlay("CATCHER_KEY"));
    EXPECT_TRUE(InPlay("CATCHER_TABLE_NOTESCU"));
    EXPECT_FALSE(LocationKit::TakesMouse(kit, "inv_CH2-PAPER-ROLL_o"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 132));
    ASSERT_TRUE(Open("CATCHER_TABLE_NOTESCU", kNotes)) << kit.refusal;
    EXPECT_EQ(LastRemark(), "BB_CH2_EDITORIALOFFICE_TABLE_NOTES_OPEN");
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    kit.Step(60);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{21});
    EXPECT_EQ(kit.SfxPlays("misc/note_add"), 1);
    EXPECT_TRUE(kit.HintTaskDone(132));
    EXPECT_TRUE(Flag("isTableNoteRead"));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_TABLECU"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_TABLECU"));
    EXPECT_EQ(Alpha(kDrawer), 0);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{21});
    ExpectNoBox();
}

// A click on the dossier puts the notes away a moment later, with the same outcome.
TEST_F(Chapter2_EditorialOffice, AClickOnTheDossierPutsItAway) {
    SetFlag("isTableOpen");
    SetFlag("isTableItemTaken");
    Reenter();
    ASSERT_TRUE(Open("CATCHER_TABLECU", kTable));
    ASSERT_TRUE(Open("CATCHER_TABLE_NOTESCU", kNotes)) << kit.refusal << " " << OpenCloseUpId();
    ASSERT_TRUE(kit.Click("CATCHER_DOSSIER_CLICK"));
    kit.Step(5);
    EXPECT_TRUE(Flag("isTableNoteRead"));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{21});
    EXPECT_FALSE(InPlay("CATCHER_TABLECU"));
    ExpectNoBox();
}

// Cup and lemon go in in either order: the lemon plays its animation with the input held, the cup none;
// the lever answers out of turn by whether the cup is in, then presses with the input held until its movie
// ends; the full cup is the juice, and the squeezer is done for good.
TEST_F(Chapter2_EditorialOffice, TheSqueezerFillsInEitherOrderAndPresses) {
    for (const bool cupFirst : {true, false}) {
        SCOPED_TRACE(cupFirst);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        EXPECT_EQ(Alpha(kCupPatch), 255);
        ASSERT_TRUE(Open("CATCHER_SQUEEZERCU", kSqueezer));
        EXPECT_EQ(LastRemark(), "BB_CH2_EDITORIALOFFICE_LEMON_SQUEEZER_OPEN");
        EXPECT_EQ(Alpha(kWithoutCup), 255);
        EXPECT_EQ(Alpha(kEmptyCup), 0);
        EXPECT_FALSE(InPlay("CATCHER_CUPFULL"));
        EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_LEVER"),
                  "BB_CH2_EDITORIALOFFICE_LEMON_SQUEEZER_LEVER_CLICK_2");
        if (cupFirst) {
            EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_CUP"), "BB_CH2_EDITORIALOFFICE_LEMON_SQUEEZER_CUP_ADD");
            EXPECT_EQ(RemarkFor("CH2-LEMON", "CATCHER_CUP"), "bb_you_must_try_something_else");
            Give("CH2-CUP");
            EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 133));
            ASSERT_TRUE(kit.UseItemOn("CH2-CUP", "CATCHER_CUP"));
            kit.Step();
            EXPECT_EQ(Input(), 0); // the cup has no animation
            kit.Step(40);
            EXPECT_FALSE(kit.HasItem("CH2-CUP"));
            EXPECT_EQ(kit.SfxPlays("CH2-EditorialOffice/cup_set"), 1);
            EXPECT_TRUE(kit.HintTaskDone(133));
            EXPECT_EQ(Alpha(kEmptyCup), 255);
            EXPECT_EQ(Alpha(kWithoutCup), 0);
            EXPECT_EQ(Alpha(kCupPatch), 0);
            EXPECT_EQ(Squeezer(), 0);
            EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_LEVER"),
                      "BB_CH2_EDITORIALOFFICE_LEMON_SQUEEZER_LEVER_CLICK");
            EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_LEMON"),
                      "BB_CH2_EDITORIALOFFICE_LEMON_SQUEEZER_LEMON_ADD");
            Give("CH2-LEMON");
            ASSERT_TRUE(kit.UseItemOn("CH2-LEMON", "CATCHER_LEMON"));
            kit.Step();
            EXPECT_EQ(Input(), 1);
            EXPECT_TRUE(LocationKit::EndVertexAnimation(kit, "LEMON_VAO"));
            kit.Step(30);
            EXPECT_EQ(Input(), 0);
        } else {
            PutIn("CH2-LEMON", "CATCHER_LEMON");
            EXPECT_TRUE(Flag("squeezerLemonInserted"));
            EXPECT_EQ(Squeezer(), 0);
            EXPECT_FALSE(InPlay("CATCHER_LEMON"));
            EXPECT_EQ(Alpha(kCupPatch), 255);
            EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_LEVER"),
                      "BB_CH2_EDITORIALOFFICE_LEMON_SQUEEZER_LEVER_CLICK_2");
            Give("CH2-CUP");
            ASSERT_TRUE(kit.UseItemOn("CH2-CUP", "CATCHER_CUP"));
            kit.Step();
            EXPECT_EQ(Input(), 0);
            kit.Step(40);
        }
        EXPECT_EQ(kit.SfxPlays("CH2-EditorialOffice/lemon_in"), 1);
        EXPECT_TRUE(kit.HintTaskDone(134));
        EXPECT_FALSE(kit.HasItem("CH2-LEMON"));
        EXPECT_EQ(Squeezer(), 1);
        EXPECT_FALSE(InPlay("CATCHER_CUP"));
        EXPECT_FALSE(InPlay("CATCHER_LEMON"));
        EXPECT_FALSE(InPlay("CATCHER_CUPFULL"));
        EXPECT_TRUE(InPlay("CATCHER_LEVER"));
        EXPECT_EQ(Alpha(kEmptyCup), 255);
        EXPECT_EQ(Alpha(kWithoutCup), 0);
        EXPECT_EQ(Alpha(kCupPatch), 0);

        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 135));
        ASSERT_TRUE(kit.Click("CATCHER_LEVER"));
        kit.Step();
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(Squeezer(), 2);
        EXPECT_TRUE(kit.HintTaskDone(135));
        EXPECT_EQ(kit.SfxPlays("CH2-EditorialOffice/lever_lemon"), 1);
        ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 600));
        kit.Step(40);
        EXPECT_EQ(Alpha("LEMON_MOVIE"), 0);
        EXPECT_FALSE(InPlay("CATCHER_LEVER"));
        EXPECT_TRUE(InPlay("CATCHER_CUPFULL"));
        EXPECT_EQ(Alpha(kEmptyCup), 0);
        EXPECT_EQ(Alpha(kWithoutCup), 0);

        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 136));
        ASSERT_TRUE(kit.Click("CATCHER_CUPFULL"));
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-LEMON-JUICE"));
        EXPECT_TRUE(kit.HintTaskDone(136));
        EXPECT_EQ(Squeezer(), 3);
        EXPECT_EQ(OpenCloseUpId(), "");
        EXPECT_FALSE(InPlay("CATCHER_SQUEEZERCU"));
        EXPECT_EQ(Alpha(kCupPatch), 255);

        Reenter();
        EXPECT_TRUE(kit.HasItem("CH2-LEMON-JUICE"));
        EXPECT_FALSE(InPlay("CATCHER_SQUEEZERCU"));
        EXPECT_EQ(Alpha(kCupPatch), 255);
        ExpectNoBox();
    }
}

// The squeezer half filled on an earlier visit is rebuilt from the player's file alone.
TEST_F(Chapter2_EditorialOffice, TheSqueezerIsRebuiltFromThePlayersFile) {
    const struct {
        bool cup, lemon;
        int state;
        bool cupCatcher, lemonCatcher, lever, full;
        int emptyCup, withoutCup, patch;
    } rows[] = {
        {true, false, 0, false, true, true, false, 255, 0, 0},
        {false, true, 0, true, false, true, false, 0, 255, 255},
        {true, true, 1, false, false, true, false, 255, 0, 0},
        {true, true, 2, false, false, false, true, 0, 0, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.cup << row.lemon << row.state);
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        if (row.cup) SetFlag("squeezerCupInserted");
        if (row.lemon) SetFlag("squeezerLemonInserted");
        kit.SetGameVarInt(std::string(kScene) + "_squeezerState", row.state);
        Enter();
        EXPECT_EQ(Alpha(kCupPatch), row.patch);
        ASSERT_TRUE(Open("CATCHER_SQUEEZERCU", kSqueezer));
        EXPECT_EQ(InPlay("CATCHER_CUP"), row.cupCatcher);
        EXPECT_EQ(InPlay("CATCHER_LEMON"), row.lemonCatcher);
        EXPECT_EQ(InPlay("CATCHER_LEVER"), row.lever);
        EXPECT_EQ(InPlay("CATCHER_CUPFULL"), row.full);
        EXPECT_EQ(Alpha(kEmptyCup), row.emptyCup);
        EXPECT_EQ(Alpha(kWithoutCup), row.withoutCup);
        EXPECT_EQ(Alpha("LEMON_VAO"), 255);
    }
    ExpectNoBox();
}

// The clip's turn, the lemon's fall or the press whose animation or movie the folder lacks ends at once:
// the input comes back and the step's outcome stands.
TEST_F(Chapter2_EditorialOffice, WithoutTheirAnimationTheStepsStillEnd) {
    const struct {
        const char *missing, *closeUp, *catcher, *item;
        // The step's outcome: the drawer's lock, the lemon's place or the full cup.
        const char *outcome;
        bool outcomeInPlay;
    } rows[] = {
        {"CLIP_VAO", kTable, "CATCHER_KEY", "CH2-CLIP", "CATCHER_KEY", false},
        {"LEMON_VAO", kSqueezer, "CATCHER_LEMON", "CH2-LEMON", "CATCHER_LEMON", false},
        {"LEMON_MOVIE", kSqueezer, "CATCHER_LEVER", "", "CATCHER_CUPFULL", true},
    };
    kit.Stop();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.missing);
        const std::string dir = MireTest::MakeTempDir("editorialwithout");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, row.missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        if (!*row.item) {
            Mire::SetGameVarBool(L"CH2-EditorialOffice_squeezerCupInserted", true);
            Mire::SetGameVarBool(L"CH2-EditorialOffice_squeezerLemonInserted", true);
            other.SetGameVarInt("CH2-EditorialOffice_squeezerState", 1);
        }
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ASSERT_TRUE(LocationKit::OpenCloseUp(
            other, row.closeUp == kTable ? "CATCHER_TABLECU" : "CATCHER_SQUEEZERCU", row.closeUp));
        if (*row.item) {
            ContentKit::GiveItem(other, row.item);
            ASSERT_TRUE(other.UseItemOn(row.item, row.catcher));
        } else {
            ASSERT_TRUE(other.Click(row.catcher));
        }
        other.Step(40);
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_EQ(LocationKit::InPlay(other, row.outcome), row.outcomeInPlay);
        // The lookups of the missing object are reported, and only those.
        ASSERT_FALSE(other.unansweredLookups.empty());
        for (const std::string &lookup : other.unansweredLookups)
            EXPECT_EQ(lookup.substr(lookup.rfind(": ") + 2), row.missing) << lookup;
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walked in as a player: through the chapter's hall, and from the road fork once nothing is left to do
// there, where the hint points at the way in; what the office shows and what the player's file keeps.
TEST_F(Chapter2_EditorialOffice, WalkedInFromTheHallAndFromTheRoadFork) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(kit.EnterScene("PH_Hub"));
    kit.Step(20);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_Hub_to_PH_Chapter2", "PH_Chapter2"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_Chapter2_to_CH2_EditorialOffice", kScene));
    kit.Step(50);
    ExpectDoorShut();
    EXPECT_TRUE(InPlay("CATCHER_TABLECU"));
    EXPECT_TRUE(InPlay("CATCHER_SQUEEZERCU"));
    EXPECT_TRUE(LocationKit::TakesMouse(kit, "inv_CH2-KNIFE_o"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_to_Hub", "PH_Hub"));

    // The road fork with its own tasks done and its middle door open: the hint points at the way in.
    for (int task : {100, 101, 102, 104, 188, 189})
        kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    Mire::SetGameVarBool(L"Chapter1-roadfork_IS_CENTER_DOOR_OPEN", true);
    Mire::SetGameVarBool(L"Chapter1-roadfork_isBabelSpoken", true);
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("Chapter1-roadfork"));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_CENTER_DOOR", kScene));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 129));
    ASSERT_TRUE(kit.Click("inv_CH2-KNIFE_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-KNIFE"));
    EXPECT_TRUE(kit.HintTaskDone(129));

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    EXPECT_FALSE(LocationKit::TakesMouse(kit, "inv_CH2-KNIFE_o"));
    EXPECT_TRUE(kit.HasItem("CH2-KNIFE"));
    EXPECT_TRUE(kit.HintTaskDone(129));
    EXPECT_EQ(Alpha(kDrawer), 255);
    ASSERT_NE(kit.Scene()->GetBackCatcher(), nullptr);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "Chapter1-roadfork"));
    EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
}

} // namespace Chapter2_EditorialOffice_test
