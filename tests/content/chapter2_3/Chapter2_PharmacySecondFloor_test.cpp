// The pharmacy's upper floor played through the window: Morgana's jump shown once in its frame, watched or
// skipped alike, its note kept also when the player quit during it; the web cut with the knife, which
// goes back to the inventory unless this was its last use; the cocoon's first talk, the medallion and the
// second talk; the snake image opening the locker onto its search; the chair's search played to its end;
// every step rebuilt from the player's file; the steps whose object is missing still ending; and the way
// in from the chapter's hall.
#include "content/chapter2_3/Chapter2_PharmacySecondFloor.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "hints/HintSystem.h"
#include "platform/MireString.h"
#include "tests/content/Chapter2Play.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Chapter2_PharmacySecondFloor_test {

using Upstairs = Mire::Chapter2_PharmacySecondFloor;

const char kScene[] = "CH2-PharmacySecondFloor";
const char kLockerCU[] = "CH2-PharmacySecondFloor-LockerCU";
const char kCocoonCU[] = "CH2-PharmacySecondFloor-CocoonCU";
const char kLockerSearch[] = "CH2-PharmacySecondFloor-LockerHO";
const char kChairSearch[] = "CH2-PharmacySecondFloor-ChairHO";
const char kKnife[] = "CH2-KNIFE";
const char kSnake[] = "CH2-SNAKE-IMAGE";
const char kWeb[] = "CH2-PharmacySecondFloor_coocon-patch_f";
const char kShutLocker[] = "CH2-PharmacySecondFloor_locker-patch_f";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {
    "CATHCER_CLICK_OPEN_COCOON", "CATCHER_CU_COCOON", "CATHCER_CLICK_WINDOW", "CATCHER_CU_LOCKER",
    "CATCHER_LOCKER_HO",         "CATCHER_CHAIR_HO",  "Idle_ImPl",            kWeb,
    kShutLocker,                 "MORGANAJUMP_MOVIE", "DECOCONIZATION_MOVIE", "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kLockerCU, {"CATHCER_CLICK_LOCKER", "CH2-PharmacySecondFloor-LockerCU_lock-patch_f"}},
    {kCocoonCU,
     {"CATCHER_TAKE_MEDALLION", "CATCHER_SIMPLE_CLICK", "FIRSTSPEAK_MOVIE", "IDMEDALION_MOVIE", "IDLECU_MOVIE",
      "CLICK_MOVIE"}},
};

class Chapter2_PharmacySecondFloor : public PlaceFixture<Upstairs> {
protected:
    Chapter2_PharmacySecondFloor() : PlaceFixture(kScene) {}

    // Every later visit starts with the jump behind it.
    void SetUp() override {
        PlaceFixture::SetUp();
        PastTheJump();
    }
    void PastTheJump() {
        if (!kit.MonologueShown()) return;
        ASSERT_TRUE(kit.SkipMonologues());
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown() && !Scene()->HideSceneLayer; }, 300));
        kit.Step(60);
    }
    int SceneInt(const char *name) const { return LocationKit::SceneVarInt(kit, kScene, name); }
    void SetSceneInt(const char *name, int value) {
        kit.SetGameVarInt(std::string(kScene) + "_" + name, value);
    }
    bool FrameClosed() {
        return kit.StepUntil([&] { return !kit.MonologueShown(); }, 400) &&
               kit.StepUntil([&] { return Scene()->GetMonolog() == nullptr; }, 200);
    }
    // Every task but the upper floor's done: the hint button has only these left.
    void OnlyTheUpperFloorLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if (task < 169 || task > 173) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    // The knife on the web, the cutting movie played to its end.
    void CutTheWeb() {
        Give(kKnife);
        ASSERT_TRUE(kit.UseItemOn(kKnife, "CATHCER_CLICK_OPEN_COCOON")) << kit.refusal;
        kit.Step(5);
        ASSERT_TRUE(kit.MonologueShown());
        ASSERT_TRUE(kit.EndMovie("DECOCONIZATION_MOVIE"));
        ASSERT_TRUE(FrameClosed());
        ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }, 200));
        kit.Step(40);
    }
    // The cocoon's close-up opened after the cut: the first talk heard to its end (or skipped).
    void HearTheFirstTalk(bool skip) {
        ASSERT_TRUE(Open("CATCHER_CU_COCOON", kCocoonCU));
        ASSERT_TRUE(kit.MonologueShown());
        if (skip)
            ASSERT_TRUE(kit.SkipMonologues());
        else
            ASSERT_TRUE(kit.EndMovie("FIRSTSPEAK_MOVIE"));
        ASSERT_TRUE(FrameClosed());
        kit.Step(20);
    }
};

TEST_F(Chapter2_PharmacySecondFloor, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
}

// The first visit shows the jump above the hidden room in a frame with a skip button; watched or skipped,
// the room comes back the same with its remark and note 25, and the jump never plays again. A movie that
// ends after its frame was skipped leaves the gone frame alone.
TEST_F(Chapter2_PharmacySecondFloor, TheJumpPlaysOnceWatchedOrSkipped) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        ASSERT_TRUE(kit.MonologueShown());
        EXPECT_TRUE(Scene()->HideSceneLayer);
        Mire::BaseGameObj *movie = kit.Object("MORGANAJUMP_MOVIE");
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->mGuiLayer, 1);
        EXPECT_TRUE(Flag("MORGANAJUMP_MOVIE_PLAY"));
        EXPECT_EQ(kit.GameVarInt("Is_Morgana_Jamp_From_Window"), 1);
        EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/MorganaJump"), 1);
        EXPECT_TRUE(kit.JournalNotes().empty());
        if (skip) {
            ASSERT_TRUE(kit.SkipMonologues());
            EXPECT_TRUE(kit.EndMovie("MORGANAJUMP_MOVIE"));
        } else {
            ASSERT_TRUE(kit.EndMovie("MORGANAJUMP_MOVIE"));
        }
        ASSERT_TRUE(FrameClosed());
        ASSERT_TRUE(kit.StepUntil([&] { return !Scene()->HideSceneLayer; }, 300));
        EXPECT_EQ(LastRemark(), "BB_CH2_PHARMACY_SECOND_FLOOR_AFTER_MORGANA_JUMP");
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{25});
        kit.Step(60);
        EXPECT_LT(Alpha("MORGANAJUMP_MOVIE"), 255);
        EXPECT_EQ(Input(), 0);
        EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_CLICK_WINDOW"), "BB_CH2_PHARMACY_SECOND_WINDOW");

        Reenter();
        kit.Step(20);
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_FALSE(Scene()->HideSceneLayer);
        EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/MorganaJump"), 0);
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{25});
    }
    ExpectNoBox();
}

// The jump's flag is set as it starts: a player who quit during it finds note 25 on the next entry.
TEST_F(Chapter2_PharmacySecondFloor, QuittingDuringTheJumpKeepsItsNote) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    Enter();
    ASSERT_TRUE(kit.MonologueShown());
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_TRUE(kit.JournalNotes().empty());
    Enter();
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{25});
    Reenter();
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{25});
    ExpectNoBox();
}

// The cocoon: the empty hand and a wrong item get their remarks; the knife cuts the web in a frame, the
// freed cocoon shows and its close-up opens; the first talk (heard out or skipped) files note 20 and
// offers the medallion; taken, the close-up still answers with the second talk within that visit. Entered
// again, the cocoon's close-up is shut and the freed cocoon hidden.
TEST_F(Chapter2_PharmacySecondFloor, TheCocoonCutHeardAndRelievedOfItsMedallion) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "talk skipped" : "talk heard");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        OnlyTheUpperFloorLeft();
        Enter();
        PastTheJump();
        EXPECT_EQ(Alpha(kWeb), 255);
        EXPECT_EQ(Alpha("Idle_ImPl"), 0);
        EXPECT_FALSE(InPlay("CATCHER_CU_COCOON"));
        EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_CLICK_OPEN_COCOON"), "BB_CH2_PHARMACY_SECOND_FLOOR_COCOON_CLICK_KNIFE");
        EXPECT_EQ(RemarkFor(kSnake, "CATHCER_CLICK_OPEN_COCOON"), "bb_you_must_try_something_else");
        EXPECT_EQ(SceneInt("cocoonState"), 0);

        Give(kKnife);
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 170));
        ASSERT_TRUE(kit.UseItemOn(kKnife, "CATHCER_CLICK_OPEN_COCOON"));
        kit.Step(5);
        EXPECT_TRUE(kit.MonologueShown());
        EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/cut_cocoon"), 1);
        ASSERT_TRUE(kit.EndMovie("DECOCONIZATION_MOVIE"));
        ASSERT_TRUE(FrameClosed());
        ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }, 200));
        kit.Step(40);
        EXPECT_EQ(SceneInt("cocoonState"), 1);
        EXPECT_TRUE(kit.HintTaskDone(170));
        EXPECT_TRUE(Mire::GetGameVarBool(Mire::StoryKeys::kKnifeUsedInPharmacy));
        EXPECT_TRUE(kit.HasItem(kKnife)); // the other two uses are still ahead
        EXPECT_EQ(Alpha(kWeb), 0);
        EXPECT_EQ(Alpha("Idle_ImPl"), 255);
        EXPECT_FALSE(InPlay("CATHCER_CLICK_OPEN_COCOON"));
        EXPECT_TRUE(InPlay("CATCHER_CU_COCOON"));

        // Closed before the talk was over, the close-up starts it again the next time.
        ASSERT_TRUE(Open("CATCHER_CU_COCOON", kCocoonCU));
        EXPECT_EQ(LastRemark(), "BB_CH2_PHARMACY_SECOND_FLOOR_COCOON_CU_OPEN");
        EXPECT_TRUE(kit.MonologueShown());
        EXPECT_FALSE(InPlay("CATCHER_TAKE_MEDALLION"));
        ASSERT_TRUE(kit.SkipMonologues());
        ASSERT_TRUE(FrameClosed());
        EXPECT_EQ(SceneInt("cocoonState"), 2); // a skipped talk counts as heard
        ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
        SetSceneInt("cocoonState", 1);
        Reenter();
        HearTheFirstTalk(skip);
        EXPECT_EQ(SceneInt("cocoonState"), 2);
        EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{25, 20}));
        EXPECT_TRUE(InPlay("CATCHER_TAKE_MEDALLION"));
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 171));

        ASSERT_TRUE(kit.Click("CATCHER_TAKE_MEDALLION")) << kit.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-RED-GLOB"));
        EXPECT_EQ(SceneInt("cocoonState"), 3);
        EXPECT_TRUE(kit.HintTaskDone(171));
        kit.Step(40);
        EXPECT_FALSE(InPlay("CATCHER_TAKE_MEDALLION"));
        ASSERT_TRUE(kit.Click("CATCHER_SIMPLE_CLICK")) << kit.refusal;
        kit.Step(5);
        EXPECT_TRUE(kit.MonologueShown());
        ASSERT_TRUE(kit.EndMovie("CLICK_MOVIE"));
        ASSERT_TRUE(FrameClosed());
        EXPECT_EQ(OpenCloseUpId(), kCocoonCU);
        ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
        EXPECT_EQ(Alpha("Idle_ImPl"), 255); // hidden only from the next entry on

        Reenter();
        EXPECT_TRUE(Mire::GetGameVarBool(L"isHideIdle"));
        EXPECT_FALSE(InPlay("CATCHER_CU_COCOON"));
        EXPECT_EQ(Alpha("Idle_ImPl"), 0);
        EXPECT_EQ(Alpha(kWeb), 0);
        EXPECT_TRUE(kit.HasItem("CH2-RED-GLOB"));
        EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{25, 20}));
        ExpectNoBox();
    }
}

// The knife is used up only when the web is the last of its three places; otherwise it comes back.
TEST_F(Chapter2_PharmacySecondFloor, TheKnifeIsUsedUpOnlyAsTheLastOfItsThreeUses) {
    const struct {
        bool ferry, printing, usedUp;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.ferry) + std::to_string(c.printing));
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Mire::SetGameVarBool(Mire::StoryKeys::kKnifeUsedOnFerry, c.ferry);
        Mire::SetGameVarBool(Mire::StoryKeys::kKnifeUsedInPrinting, c.printing);
        Enter();
        PastTheJump();
        CutTheWeb();
        EXPECT_EQ(kit.HasItem(kKnife), !c.usedUp);
        EXPECT_EQ(kit.HeldItem(), "NOTHING");
    }
}

// The locker: its close-up answers the empty hand and a wrong item; the snake image opens it with the
// scene shut for half a second, the close-up closing and the way into its search open. The search done,
// the next entry closes the way and ends the locker's task.
TEST_F(Chapter2_PharmacySecondFloor, TheSnakeImageOpensTheLockerOntoItsSearch) {
    OnlyTheUpperFloorLeft();
    kit.Hints()->CompleteTask(169);
    ASSERT_TRUE(Open("CATCHER_CU_LOCKER", kLockerCU));
    EXPECT_EQ(LastRemark(), "BB_CH2_PHARMACY_SECOND_FLOOR_LOCKER_CU_OPEN");
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_CLICK_LOCKER"), "BB_CH2_PHARMACY_SECOND_FLOOR_LOCKER_CU_PASTE");
    EXPECT_EQ(RemarkFor(kKnife, "CATHCER_CLICK_LOCKER"), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem(kKnife));

    Give(kSnake);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 172));
    ASSERT_TRUE(kit.UseItemOn(kSnake, "CATHCER_CLICK_LOCKER")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_TRUE(kit.HintTaskDone(172));
    EXPECT_EQ(kit.SfxPlays("CH2-PharmacySecondFloor/insert_symbol"), 1);
    EXPECT_EQ(SceneInt("lockerState"), 1);
    EXPECT_EQ(OpenCloseUpId(), "");
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 100));
    EXPECT_TRUE(kit.StepUntil([&] { return !kit.HasItem(kSnake); }, 200)); // used up
    kit.Step(40);
    EXPECT_EQ(Alpha(kShutLocker), 0);
    EXPECT_FALSE(InPlay("CATCHER_CU_LOCKER"));
    EXPECT_TRUE(InPlay("CATCHER_LOCKER_HO"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 173)); // the search is next

    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_LOCKER_HO", kLockerSearch));
    kit.Step(20);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));
    EXPECT_TRUE(InPlay("CATCHER_LOCKER_HO")); // left unfinished: the way stays open
    // As the search reports its end; this floor takes it into account from its next start on.
    kit.SetGameVarInt(std::string(kLockerSearch) + "_complete_no_object_name", 1);
    EXPECT_TRUE(InPlay("CATCHER_LOCKER_HO"));
    Reenter();
    EXPECT_EQ(SceneInt("lockerState"), 2);
    EXPECT_FALSE(InPlay("CATCHER_LOCKER_HO"));
    EXPECT_FALSE(InPlay("CATCHER_CU_LOCKER"));
    EXPECT_EQ(Alpha(kShutLocker), 0);
    EXPECT_TRUE(kit.HintTaskDone(173));
    ExpectNoBox();
}

// The chair's search, open from the start, played to its end from this floor: the way in gone for good
// and its task done, also after a restart.
TEST_F(Chapter2_PharmacySecondFloor, TheChairSearchIsPlayedOnce) {
    EXPECT_TRUE(InPlay("CATCHER_CHAIR_HO"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_CHAIR_HO", kChairSearch));
    kit.Step(5);
    ContentKit::PlayTheChairSearch(kit);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, kScene));
    EXPECT_FALSE(InPlay("CATCHER_CHAIR_HO"));
    EXPECT_TRUE(kit.HintTaskDone(169));

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    Enter();
    EXPECT_FALSE(InPlay("CATCHER_CHAIR_HO"));
    EXPECT_TRUE(kit.HintTaskDone(169));
    ExpectNoBox();
}

// Rebuilt from the variables alone: each cocoon and locker state shows its pictures and ways.
TEST_F(Chapter2_PharmacySecondFloor, RebuiltFromTheVariables) {
    const struct {
        int cocoon, locker;
        bool webShown, idleShown, cutInPlay, cocoonCuInPlay, lockerCuInPlay, searchInPlay;
    } cases[] = {
        {0, 0, true, false, true, false, true, false},
        {1, 1, false, true, false, true, false, true},
        {2, 1, false, true, false, true, false, true},
        {3, 1, false, false, false, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.cocoon) + "/" + std::to_string(c.locker));
        SetSceneInt("cocoonState", c.cocoon);
        SetSceneInt("lockerState", c.locker);
        Reenter();
        EXPECT_FALSE(kit.MonologueShown());
        EXPECT_EQ(Alpha(kWeb) == 255, c.webShown);
        EXPECT_EQ(Alpha("Idle_ImPl") == 255, c.idleShown);
        EXPECT_EQ(InPlay("CATHCER_CLICK_OPEN_COCOON"), c.cutInPlay);
        EXPECT_EQ(InPlay("CATCHER_CU_COCOON"), c.cocoonCuInPlay);
        EXPECT_EQ(InPlay("CATCHER_CU_LOCKER"), c.lockerCuInPlay);
        EXPECT_EQ(InPlay("CATCHER_LOCKER_HO"), c.searchInPlay);
        EXPECT_EQ(Alpha(kShutLocker) == 255, c.locker == 0);
    }
    // The medallion's loop plays in the close-up while it waits to be taken.
    SetSceneInt("cocoonState", 2);
    Reenter();
    ASSERT_TRUE(Open("CATCHER_CU_COCOON", kCocoonCU));
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(InPlay("CATCHER_TAKE_MEDALLION"));
    EXPECT_FALSE(InPlay("CATCHER_SIMPLE_CLICK"));
    ASSERT_TRUE(kit.EndMovie("IDMEDALION_MOVIE"));
    kit.Step(5);
    EXPECT_TRUE(kit.EndMovie("IDMEDALION_MOVIE")); // played again
    ExpectNoBox();
}

using Chapter2_PharmacySecondFloor_OwnKits = ContentKit::OwnKitsOnly<Chapter2_PharmacySecondFloor>;

// A step whose object is missing still ends: without the jump the frame closes with its note, without
// the cutting movie the web is cut and the knife comes back.
TEST_F(Chapter2_PharmacySecondFloor_OwnKits, AStepWhoseObjectIsMissingStillEnds) {
    for (const char *missing : {"MORGANAJUMP_MOVIE", "DECOCONIZATION_MOVIE"}) {
        SCOPED_TRACE(missing);
        const std::string dir = MireTest::MakeTempDir((std::string("upstairs_no_") + missing).c_str());
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(20);
        if (std::string(missing) == "MORGANAJUMP_MOVIE")
            ASSERT_TRUE(other.StepUntil([&] { return !other.MonologueShown(); }, 100)); // no movie to wait for
        else
            ASSERT_TRUE(other.SkipMonologues());
        other.Step(60);
        EXPECT_EQ(other.JournalNotes(), std::vector<int>{25});
        ContentKit::GiveItem(other, kKnife);
        ASSERT_TRUE(other.UseItemOn(kKnife, "CATHCER_CLICK_OPEN_COCOON")) << other.refusal;
        other.Step(5);
        if (std::string(missing) != "DECOCONIZATION_MOVIE") {
            ASSERT_TRUE(other.EndMovie("DECOCONIZATION_MOVIE"));
        }
        ASSERT_TRUE(other.StepUntil([&] { return !other.MonologueShown(); }, 100));
        other.Step(60);
        EXPECT_EQ(LocationKit::SceneVarInt(other, kScene, "cocoonState"), 1);
        EXPECT_TRUE(other.HasItem(kKnife));
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_EQ(other.BoxesNaming({missing}).size(), 1u);
        EXPECT_FALSE(other.unansweredLookups.empty());
        for (const std::string &lookup : other.unansweredLookups)
            EXPECT_EQ(lookup, std::string(kScene) + ": " + missing);
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walking in as a player: the chapter's hall door leads in past the jump, the knife in hand and only the
// web left; the hint points at the web, the knife cuts it, and the halls' save keeps it; the small door
// leads back to the hall.
TEST_F(Chapter2_PharmacySecondFloor, WalkingInThroughTheHall) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] {
        EXPECT_TRUE(kit.MonologueShown());
        PastTheJump();
        OnlyTheUpperFloorLeft();
        for (int task : {169, 172, 173})
            kit.Hints()->CompleteTask(task);
        Give(kKnife);
    }));
    kit.Step(60);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(Alpha(kWeb), 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 170));
    ASSERT_TRUE(kit.UseItemOn(kKnife, "CATHCER_CLICK_OPEN_COCOON")) << kit.refusal;
    kit.Step(5);
    ASSERT_TRUE(kit.EndMovie("DECOCONIZATION_MOVIE"));
    ASSERT_TRUE(FrameClosed());
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }, 200));
    kit.Step(40);
    ExpectNoBox();
    EXPECT_TRUE(kit.HasItem(kKnife)) << "before stop";
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_EQ(SceneInt("cocoonState"), 1);
    EXPECT_TRUE(Mire::GetGameVarBool(Mire::StoryKeys::kKnifeUsedInPharmacy));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{25});
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_170"), 1);
    Enter();
    EXPECT_TRUE(kit.HasItem(kKnife)) << "after start";
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(InPlay("CATCHER_CU_COCOON"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_to_Hub", "PH_Hub"));
}

} // namespace Chapter2_PharmacySecondFloor_test
