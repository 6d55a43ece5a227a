// The printing office played through the window: the body's movie on the first visit only; the bag's two
// latches in either order, its dossier and flashlight, after which the bag is done for good; the newspaper
// stand taken apart down to the snake symbol; the press entered from here, printed and cut, which gives
// the number once and the knife back unless it is used up; the office rebuilt from the player's file; a
// step whose animation or movie the folder lacks; and the ways in from the halls and the editorial office.
#include "content/chapter2_3/Chapter2_PrintingOffice.h"
#include "gameui/MotionCatcher.h"
#include "hints/HintSystem.h"
#include "scenes/XmlScene.h"
#include "tests/content/Chapter2Play.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace Chapter2_PrintingOffice_test {

using Office = Mire::Chapter2_PrintingOffice;

const char kScene[] = "CH2-PrintingOffice";
const char kCorpse[] = "CH2-PrintingOffice-CorpseCU";
const char kNote[] = "CH2-PrintingOffice-CorpseCUnote";
const char kStand[] = "CH2-PrintingOffice-NewspaperStandCU";
const char kPress[] = "CH2-Printing-Office-MG-newspaper";
const char kBagPatch[] = "CH2-PrintingOffice_bag-patch_f";
const char kNewspaperPatch[] = "CH2-PrintingOffice_newspaper-patch_f";
const char kStandWithoutSymbol[] = "CH2-PrintingOffice_stand-without-shake_f";
const char kMachinePatch[] = "CH2-PrintingOffice_printing-machine-patch_f";
const char kLeftLock[] = "CH2-PrintingOffice-CorpseCU_lock-left-close-patch_f";
const char kRightLock[] = "CH2-PrintingOffice-CorpseCU_lock-right-close-patch_f";
const char kBagClosed[] = "CH2-PrintingOffice-CorpseCU_bag-close-patch_f";
const char kNewspaper[] = "CH2-PrintingOffice-NewspaperStandCU_newspaper_f";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {
    "CATCHER_CORPSECU", "CATCHER_NEWSPAPERSTANDCU", "CATCHER_MINIGAME", kBagPatch,
    kNewspaperPatch,    kStandWithoutSymbol,        kMachinePatch,      "CORPSE_MOVIE",
    "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kCorpse,
     {"CATCHER_KEY_LEFT", "CATCHER_KEY_RIGHT", "CATCHER_CORPSE_NOTESCU", kLeftLock, kRightLock, kBagClosed,
      "inv_CH2-FLASHLIGHT_o"}},
    {kNote, {"CATCHER_CORPSE_NOTES_CLICK"}},
    {kStand,
     {"CATCHER_NEWSPAPER", "CATCHER_SYMBOLSNAKE", kNewspaper, "TEXT1", "TEXT2", "TEXT3", "TEXT4", "TEXT5",
      "TEXT6", "ZASHELKA01", "BOLTRIGHT01", "BOLTLEFT01", "OTVERTKA01"}},
};

class Chapter2_PrintingOffice : public PlaceFixture<Office> {
protected:
    Chapter2_PrintingOffice() : PlaceFixture(kScene) {}

    int Stand() const { return LocationKit::SceneVarInt(kit, kScene, "newspaperState"); }
    // A player who has seen the body: a fresh start entered without the movie.
    void FreshPastTheMovie() {
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        SetFlag("isFirstVisit");
        Enter();
    }
    void ExpectBagDone() {
        EXPECT_FALSE(InPlay("CATCHER_CORPSECU"));
        EXPECT_EQ(Alpha(kBagPatch), 0);
    }
};

TEST_F(Chapter2_PrintingOffice, FoldersHoldEveryIdTheScriptNames) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/print_machine.ogg");
    ExpectNoBox();
}

// The first visit shows the body in a movie over the scene, watched or skipped, with note 22 after it;
// no later visit shows it again.
TEST_F(Chapter2_PrintingOffice, TheBodysMovieComesOnTheFirstVisitOnly) {
    for (const bool skipped : {false, true}) {
        SCOPED_TRACE(skipped);
        if (skipped) {
            kit.Stop();
            ASSERT_TRUE(kit.FreshStart());
            Enter();
        }
        ASSERT_TRUE(kit.MonologueShown());
        EXPECT_TRUE(Flag("isFirstVisit"));
        EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/print_office_body"), 1);
        EXPECT_TRUE(ContentKit::Heard(kit, "CH2-PrintingOffice/print_office_body"));
        Mire::BaseGameObj *movie = kit.Object("CORPSE_MOVIE");
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->mGuiLayer, 1);
        if (skipped) {
            ASSERT_TRUE(kit.SkipMonologues());
        }
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 1500));
        kit.Step(50);
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{22});
        EXPECT_EQ(Scene()->GetMonolog(), nullptr);
        EXPECT_EQ(Alpha("CORPSE_MOVIE"), 0);
        EXPECT_FALSE(ContentKit::Heard(kit, "CH2-PrintingOffice/print_office_body")); // stopped with the movie

        Reenter();
        kit.Step(50);
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/print_office_body"), 0);
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{22});
        ExpectNoBox();
    }
}

// The latches open in either order to the same open bag, which sounds open on every refresh; the dossier
// read or the flashlight taken alone leaves the bag in play; the last of the two closes it for good, at once
// after the dossier, 0.25 s after the flashlight.
TEST_F(Chapter2_PrintingOffice, TheBagOpensByItsLatchesInEitherOrder) {
    for (const bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst);
        FreshPastTheMovie();
        EXPECT_EQ(Alpha(kBagPatch), 255);
        ASSERT_TRUE(Open("CATCHER_CORPSECU", kCorpse));
        EXPECT_EQ(LastRemark(), "BB_CH2_PRINTINGOFFICE_CORPSE_OPEN");
        EXPECT_FALSE(InPlay("CATCHER_CORPSE_NOTESCU"));
        const char *first = leftFirst ? "CATCHER_KEY_LEFT" : "CATCHER_KEY_RIGHT";
        const char *second = leftFirst ? "CATCHER_KEY_RIGHT" : "CATCHER_KEY_LEFT";
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 137));
        ASSERT_TRUE(kit.Click(first));
        kit.Step(40);
        EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/open_latch"), 1);
        EXPECT_TRUE(kit.HintTaskDone(leftFirst ? 137 : 138));
        EXPECT_FALSE(InPlay(first));
        EXPECT_TRUE(InPlay(second));
        EXPECT_EQ(Alpha(leftFirst ? kLeftLock : kRightLock), 0);
        EXPECT_EQ(Alpha(leftFirst ? kRightLock : kLeftLock), 255);
        EXPECT_FALSE(InPlay("CATCHER_CORPSE_NOTESCU"));
        EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/open_bag"), 0);
        ASSERT_TRUE(kit.Click(second));
        kit.Step(40);
        EXPECT_TRUE(kit.HintTaskDone(137));
        EXPECT_TRUE(kit.HintTaskDone(138));
        EXPECT_TRUE(Flag("isLeftKeyOpen"));
        EXPECT_TRUE(Flag("isRightKeyOpen"));
        EXPECT_TRUE(InPlay("CATCHER_CORPSE_NOTESCU"));
        EXPECT_EQ(Alpha(kBagClosed), 0);
        EXPECT_EQ(Alpha(kBagPatch), 0);
        EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/open_bag"), 1);

        // Rebuilt from the player's file: the open bag sounds again at the entry and at the opening.
        Reenter();
        EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/open_bag"), 1);
        EXPECT_EQ(Alpha(kBagPatch), 0);
        ASSERT_TRUE(Open("CATCHER_CORPSECU", kCorpse));
        EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/open_bag"), 2);
        EXPECT_FALSE(InPlay("CATCHER_KEY_LEFT"));
        EXPECT_FALSE(InPlay("CATCHER_KEY_RIGHT"));
        EXPECT_EQ(Alpha(kLeftLock), 0);
        EXPECT_EQ(Alpha(kRightLock), 0);
        EXPECT_TRUE(InPlay("CATCHER_CORPSE_NOTESCU"));

        const auto readDossier = [&] {
            ASSERT_TRUE(Open("CATCHER_CORPSE_NOTESCU", kNote)) << kit.refusal;
            EXPECT_TRUE(Flag("isNotesRead"));
            ASSERT_TRUE(kit.Click("CATCHER_CORPSE_NOTES_CLICK"));
            kit.Step(5);
            EXPECT_EQ(LastRemark(), "BB_CH2_PRINTINGOFFICE_CORPSE_NOTES_CLICK");
            ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
            EXPECT_TRUE(kit.HintTaskDone(139));
            EXPECT_EQ(kit.JournalNotes(), std::vector<int>{26});
        };
        const auto takeFlashlight = [&] {
            ASSERT_TRUE(kit.Click("inv_CH2-FLASHLIGHT_o")) << kit.refusal;
            ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-FLASHLIGHT"));
            EXPECT_TRUE(kit.HintTaskDone(140));
            EXPECT_TRUE(Flag("isFlashLightTaken"));
        };
        if (leftFirst) {
            readDossier();
            EXPECT_EQ(OpenCloseUpId(), kCorpse);
            EXPECT_TRUE(InPlay("CATCHER_CORPSECU"));
            takeFlashlight();
        } else {
            takeFlashlight();
            EXPECT_EQ(OpenCloseUpId(), kCorpse);
            EXPECT_TRUE(InPlay("CATCHER_CORPSECU"));
            readDossier();
        }
        ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
        ExpectBagDone();

        Reenter();
        ExpectBagDone();
        EXPECT_TRUE(kit.HasItem("CH2-FLASHLIGHT"));
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{26});
        ExpectNoBox();
    }
}

// The newspaper taken away uncovers the symbol (note 31); the symbol answers the empty hand and a wrong item,
// the screwdriver frees it with the input held until its turn ends, and a click takes it: the stand is done.
TEST_F(Chapter2_PrintingOffice, TheStandGivesUpTheSnakeSymbol) {
    FreshPastTheMovie();
    EXPECT_EQ(Alpha(kNewspaperPatch), 255);
    EXPECT_EQ(Alpha(kStandWithoutSymbol), 0);
    ASSERT_TRUE(Open("CATCHER_NEWSPAPERSTANDCU", kStand));
    EXPECT_EQ(LastRemark(), "BB_CH2_PRINTINGOFFICE_NEWSPAPERSTAND_OPEN");
    EXPECT_FALSE(InPlay("CATCHER_SYMBOLSNAKE"));
    EXPECT_EQ(Alpha(kNewspaper), 255);
    ASSERT_TRUE(kit.Click("CATCHER_NEWSPAPER"));
    kit.Step(40);
    EXPECT_EQ(Stand(), 1);
    EXPECT_TRUE(kit.HintTaskDone(141));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{31});
    EXPECT_EQ(Alpha(kNewspaper), 0);
    EXPECT_EQ(Alpha("TEXT1"), 0);
    EXPECT_EQ(Alpha("TEXT6"), 0);
    EXPECT_FALSE(InPlay("CATCHER_NEWSPAPER"));
    EXPECT_TRUE(InPlay("CATCHER_SYMBOLSNAKE"));
    EXPECT_EQ(Alpha(kNewspaperPatch), 0);
    EXPECT_EQ(Alpha(kStandWithoutSymbol), 0);

    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_SYMBOLSNAKE"), "BB_CH2_PRINTINGOFFICE_NEWSPAPERCU_CLICK");
    EXPECT_EQ(RemarkFor("CH2-LEMON", "CATCHER_SYMBOLSNAKE"), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("CH2-LEMON"));
    EXPECT_EQ(Stand(), 1);

    Give("CH2-SCREWDRIVER");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 142));
    ASSERT_TRUE(kit.UseItemOn("CH2-SCREWDRIVER", "CATCHER_SYMBOLSNAKE"));
    kit.Step();
    EXPECT_EQ(Stand(), 2);
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(kit.HintTaskDone(142));
    EXPECT_EQ(kit.SfxPlays("CH2-PrintingOffice/screwdriver_02"), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 300));
    kit.Step(40);
    EXPECT_FALSE(kit.HasItem("CH2-SCREWDRIVER"));
    EXPECT_EQ(Alpha("OTVERTKA01"), 0);
    EXPECT_TRUE(InPlay("CATCHER_SYMBOLSNAKE"));
    auto *symbol = dynamic_cast<Mire::MotionCatcher *>(kit.Object("CATCHER_SYMBOLSNAKE"));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetCursorName(), "ANIM_CURSOR_TAKE");

    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 143));
    ASSERT_TRUE(kit.Click("CATCHER_SYMBOLSNAKE"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-SNAKE-IMAGE"));
    EXPECT_TRUE(kit.HintTaskDone(143));
    EXPECT_EQ(Stand(), 3);
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
    EXPECT_FALSE(InPlay("CATCHER_NEWSPAPERSTANDCU"));
    EXPECT_EQ(Alpha(kStandWithoutSymbol), 255);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_NEWSPAPERSTANDCU"));
    EXPECT_EQ(Alpha(kStandWithoutSymbol), 255);
    EXPECT_EQ(Alpha(kNewspaperPatch), 0);
    EXPECT_TRUE(kit.HasItem("CH2-SNAKE-IMAGE"));
    ExpectNoBox();
}

// The stand left half taken apart is rebuilt from the player's file alone.
TEST_F(Chapter2_PrintingOffice, TheStandIsRebuiltFromThePlayersFile) {
    const struct {
        int state;
        bool newspaper, symbol;
        int newspaperAlpha, patch;
    } rows[] = {{1, false, true, 0, 0}, {2, false, true, 0, 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.state);
        kit.SetGameVarInt(std::string(kScene) + "_newspaperState", row.state);
        SetFlag("isFirstVisit");
        Reenter();
        EXPECT_EQ(Alpha(kNewspaperPatch), row.patch);
        EXPECT_EQ(Alpha(kStandWithoutSymbol), 0);
        ASSERT_TRUE(Open("CATCHER_NEWSPAPERSTANDCU", kStand));
        EXPECT_EQ(InPlay("CATCHER_NEWSPAPER"), row.newspaper);
        EXPECT_EQ(InPlay("CATCHER_SYMBOLSNAKE"), row.symbol);
        EXPECT_EQ(Alpha(kNewspaper), row.newspaperAlpha);
        EXPECT_EQ(Alpha("TEXT3"), 0);
    }
    ExpectNoBox();
}

// The press entered from here, its items put in, printed by its skip and cut with the knife: back here the
// press runs, its way in is out of play and the number is given, once; the knife comes back unless this was
// its last use.
TEST_F(Chapter2_PrintingOffice, ThePressPrintedFromHereGivesTheNumberOnce) {
    for (const bool lastUse : {false, true}) {
        SCOPED_TRACE(lastUse);
        FreshPastTheMovie();
        EXPECT_TRUE(InPlay("CATCHER_MINIGAME"));
        EXPECT_EQ(Alpha(kMachinePatch), 255);
        Mire::SetGameVarBool(L"isFerryWork_Knife", lastUse);
        Mire::SetGameVarBool(L"isisParmacyWork_Knife", lastUse);
        ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MINIGAME", kPress));
        kit.Step(20);
        for (const char *item : {"CH2-PAPER-ROLL", "CH2-INK", "CH2-BUTTON", "CH2-KNIFE"})
            ContentKit::GiveItem(kit, item);
        ContentKit::PrintThePressBySkip(kit);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene && Scene(); }, 1000));
        EXPECT_EQ(kit.GameVarInt(std::string(kPress) + "_GAME_STATE"), 1);
        EXPECT_TRUE(Mire::GetGameVarBool(L"isisPrintWork_Knife"));
        EXPECT_EQ(kit.HasItem("CH2-KNIFE"), !lastUse);
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-615-NUMBER"));
        EXPECT_TRUE(Flag("IsStartAddToInv"));
        EXPECT_FALSE(InPlay("CATCHER_MINIGAME"));
        EXPECT_EQ(Alpha(kMachinePatch), 0);

        // Given once: a later visit does not give it again, even when the inventory lacks it.
        ASSERT_TRUE(kit.Inventory()->RemoveItem(L"CH2-615-NUMBER"));
        Reenter();
        kit.Step(100);
        EXPECT_FALSE(kit.HasItem("CH2-615-NUMBER"));
        EXPECT_FALSE(InPlay("CATCHER_MINIGAME"));
        EXPECT_EQ(Alpha(kMachinePatch), 0);
        ExpectNoBox();
    }
}

using Chapter2_PrintingOffice_OwnKits = ContentKit::OwnKitsOnly<Chapter2_PrintingOffice>;

// The screwdriver's turn or the body's movie that the folder lacks ends its step at once: the input comes
// back, and the movie's note is added all the same.
TEST_F(Chapter2_PrintingOffice_OwnKits, WithoutTheirAnimationOrMovieTheStepsStillEnd) {
    for (const char *missing : {"OTVERTKA01", "CORPSE_MOVIE"}) {
        SCOPED_TRACE(missing);
        const std::string dir = MireTest::MakeTempDir("printingwithout");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        const bool movie = std::string(missing) == "CORPSE_MOVIE";
        if (!movie) {
            Mire::SetGameVarBool(L"CH2-PrintingOffice_isFirstVisit", true);
            other.SetGameVarInt("CH2-PrintingOffice_newspaperState", 1);
        }
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        if (movie) {
            // The monologue shows its bands, then ends with its first phrase.
            ASSERT_TRUE(other.StepUntil([&] { return !other.MonologueShown(); }, 300));
            other.Step(20);
            EXPECT_EQ(other.JournalNotes(), std::vector<int>{22});
        } else {
            ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_NEWSPAPERSTANDCU", kStand));
            ContentKit::GiveItem(other, "CH2-SCREWDRIVER");
            ASSERT_TRUE(other.UseItemOn("CH2-SCREWDRIVER", "CATCHER_SYMBOLSNAKE"));
            other.Step(40);
            EXPECT_EQ(LocationKit::SceneVarInt(other, kScene, "newspaperState"), 2);
            EXPECT_TRUE(LocationKit::InPlay(other, "CATCHER_SYMBOLSNAKE"));
        }
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        ASSERT_FALSE(other.unansweredLookups.empty());
        for (const std::string &lookup : other.unansweredLookups)
            EXPECT_EQ(lookup.substr(lookup.rfind(": ") + 2), missing) << lookup;
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walked in as a player: through the chapter's hall, its first visit over, and from the editorial office
// once nothing is left to do there, where the hint points at the door; what the office shows and what the
// player's file keeps.
TEST_F(Chapter2_PrintingOffice, WalkedInFromTheHallAndFromTheEditorialOffice) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(
        kit, kScene, [&] { Mire::SetGameVarBool(L"CH2-PrintingOffice_isFirstVisit", true); }));
    kit.Step(50);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(InPlay("CATCHER_CORPSECU"));
    EXPECT_TRUE(InPlay("CATCHER_NEWSPAPERSTANDCU"));
    EXPECT_TRUE(InPlay("CATCHER_MINIGAME"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_to_Hub", "PH_Hub"));

    // The editorial office with nothing left to do and its door open: the hint points at the door.
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    for (int task = 129; task <= 136; ++task)
        kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    kit.SetGameVarInt("CH2-Editorial-Office-Minigame-typography_GAME_STATE", 1);
    Mire::SetGameVarBool(L"CH2-EditorialOffice_IsoppenDoor", true);
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene("CH2-EditorialOffice"));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_DOOR", kScene));
    // The first visit: the body's movie, then the hint points at the bag.
    ASSERT_TRUE(kit.MonologueShown());
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 1500));
    kit.Step(50);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{22});
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 137));
    ASSERT_TRUE(Open("CATCHER_CORPSECU", kCorpse));
    ASSERT_TRUE(kit.Click("CATCHER_KEY_LEFT"));
    kit.Step(40);

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(Flag("isLeftKeyOpen"));
    EXPECT_TRUE(kit.HintTaskDone(137));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{22});
    ASSERT_NE(kit.Scene()->GetBackCatcher(), nullptr);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH2-EditorialOffice"));
    EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
}

} // namespace Chapter2_PrintingOffice_test
