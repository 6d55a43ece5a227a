// The platform played through the window: the shadow cut-scene of the first visit (and its note when the
// game was left during it), the cap lifted in its close-up, the key taken and the note read in the close-up
// stacked on it, the gear, the balloon's bolt and the wrench that leaves the inventory only at its second
// use, and the station door that swings open under the pointer until chapter 3 locks it.
#include "content/chapter1/Chapter1_Platform.h"
#include "framework/MireProfile.h"
#include "objects/Text.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace Chapter1_Platform_test {

using LocationKit::HintPointsAtTask;
using Platform = Mire::Chapter1_Platform;

// The scene id is also the prefix of the scene's saved variables: kScene + "_CH_1_P_CAP" gives
// "CH1-Platform_CH_1_P_CAP", the key under which a test plants a cap state before re-entering.
const char kScene[] = "CH1-Platform";
const char kCap[] = "ch1-platform-hatCU";
const char kLetter[] = "ch1-platform-hatletterCU";
const char kBalloon[] = "Chapter1-Platform-baloonCU";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"platform_brench_f",
                                            "platform_brench2_f",
                                            "platform_hat_f",
                                            "CH1-Platform_hat2_f",
                                            "CH1-Platform_platform-key_f",
                                            "CATCHER_CLOSEUP_CAP",
                                            "platform_doorlmopen",
                                            "platform_doorlmclose",
                                            "CATHCER_TELEPORT_TO_INSIDE_TRAIN_STATION",
                                            "LOCK_STATION",
                                            "CATCHER_CLICK_CITY",
                                            "SHADOW_MOVIE",
                                            "platform_gas_f",
                                            "CATCHER_CLOSEUP_BALON",
                                            "inv_PLATFORMGEAR_o",
                                            "PH_to_Hub"};
// Keyed by close-up id, each with the ids its own folder must hold. The misspelt ids, such as
// CATHCER, and the trailing dash of hat2_f- are part of the ids and must stay exactly as they are.
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kCap,
     {"ch1-platform-hatCU_hat_f", "ch1-platform-hatCU_hat2_f-", "ch1-platform-hatCU_zapiska_f",
      "CATHCER_CLICK_ON_CAP_CU", "inv_PLATFORMKEY_o", "CATCHER_CLOSEUP_LETTER"}},
    {kLetter,
     {"ch1-platform-hatletterCU_textbox_f", "ch1-platform-hatletterCU_zapizka_f",
      "CATHCER_CLICK_ON_LETTER_OPEN_CU"}},
    {kBalloon, {"CATHCER_CLICK_ON_BALON_CU", "KLUCHBOLTCLOZUP_MOVIE", "inv_CH3-BALLOON-HYDROGEN_o"}},
};

// A test body starts with the scene already entered for the first time and the cut-scene running,
// so tests about anything else call WatchTheShadow first. The small helpers bind the shared kits
// to this scene and this kit, which keeps the tests down to ids and expected values.
class Chapter1_Platform : public ContentKit::SceneFixture<Platform> {
protected:
    Chapter1_Platform() : SceneFixture(kScene) {}

    bool Flag(const std::string &name) const { return ContentKit::SceneFlag(kScene, name); }
    int Var(const std::string &name) const { return LocationKit::SceneVarInt(kit, kScene, name); }
    bool InPlay(const std::string &id) const { return LocationKit::InPlay(kit, id); }
    int Alpha(const std::string &id) const { return ContentKit::Alpha(kit, id); }
    std::string LastRemark() const { return LocationKit::LastRemark(kit); }
    bool Active(const std::string &id) const { return LocationKit::TakesMouse(kit, id); }
    bool WaitForItem(const std::string &item) { return LocationKit::WaitForItem(kit, item); }
    // The first visit's cut-scene ended by its movie.
    void WatchTheShadow() {
        // The order matters: the movie has to end before the monologue can go away, which may take
        // up to 300 steps, and 80 more let the scene settle before a test clicks. A failed ASSERT
        // returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(kit.EndMovie("SHADOW_MOVIE"));
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 300));
        kit.Step(80);
    }
    // Comparing with an empty list, not a count, makes a failure print the boxes that did appear.
    void ExpectNoBox() const { EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>()); }
};

TEST_F(Chapter1_Platform, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
}

TEST_F(Chapter1_Platform, TheFirstVisitShowsTheShadow) {
    EXPECT_TRUE(kit.MonologueShown());
    // The flag is already down while the cut-scene still runs, so it is cleared on entry and not
    // at the movie's end. That is why leaving halfway doesn't bring the cut-scene back.
    EXPECT_FALSE(Flag("isFirstVisitHere"));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/CH1-Platform_Santos.ogg");
    WatchTheShadow();
    EXPECT_EQ(LastRemark(), "BB_CH1_PLATFORM_LOAD_SCENE");
    // Note 15 is there once the cut-scene is over. The same one-element list after Reenter shows
    // that a later visit doesn't add it twice.
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{15});
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/CH1-Platform_amb.ogg");
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{15});
    ASSERT_TRUE(kit.Click("CATCHER_CLICK_CITY"));
    kit.Step(10);
    EXPECT_EQ(LastRemark(), "BB_CH1_PLATFORM_SIGN_CLICK");
    ExpectNoBox();
}

TEST_F(Chapter1_Platform, AGameLeftDuringTheShadowStillGetsItsNote) {
    EXPECT_TRUE(kit.MonologueShown());
    // Leaves while the movie is still unfinished. The next entry finds the first-visit flag down
    // and shows no monologue, so it has to supply note 15 itself.
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{15});
}

// Follows CH_1_P_CAP through its whole run: 0 cap in place, 1 cap moved aside, 2 key taken, 3 note
// read. Each step unlocks the next one, so the blocks depend on their order.
TEST_F(Chapter1_Platform, TheCapTheKeyAndTheNoteAcrossTheStackedCloseUps) {
    WatchTheShadow();
    EXPECT_TRUE(HintPointsAtTask(kit, 20));
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_CAP", kCap));
    EXPECT_EQ(LastRemark(), "BB_CH1_PLATFORM_CAP_LOAD_CU");
    // While the cap is in place neither the key nor the way to the note may be reachable, or the
    // player could skip a state.
    EXPECT_FALSE(Active("inv_PLATFORMKEY_o"));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_LETTER"));
    // An item on the cap is refused; the empty hand moves the cap aside.
    MiniGameTestKit::GiveItem(kit, "PLATE");
    ASSERT_TRUE(kit.UseItemOn("PLATE", "CATHCER_CLICK_ON_CAP_CU"));
    kit.Step(5);
    EXPECT_EQ(LastRemark(), "bb_you_must_try_something_else");
    EXPECT_EQ(Var("CH_1_P_CAP"), 0);
    // The refused plate is still in hand, and the cap moves only for an empty hand, so it goes
    // back before the click that should work.
    kit.Inventory()->ReturnHeldItem();
    kit.Step(40);
    Mire::BaseGameObj *moved = kit.Object("ch1-platform-hatCU_hat2_f-");
    ASSERT_NE(moved, nullptr);
    // Copied before the click because the pointer follows the live object. After the animation the
    // moved cap must stand exactly where it was laid out, without any drift.
    const float movedX = moved->mX, movedY = moved->mY;
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_ON_CAP_CU"));
    kit.Step(2);
    // The state changes at the click, not at the end of the animation. Input layer 1 holds for the
    // length of the movement and drops back to 0 within the next 110 steps.
    EXPECT_EQ(Var("CH_1_P_CAP"), 1);
    EXPECT_EQ(LocationKit::InputLayer(kit), 1);
    EXPECT_EQ(kit.SfxPlays("Chapter1_Platform/hat_move"), 1);
    kit.Step(110);
    EXPECT_EQ(LocationKit::InputLayer(kit), 0);
    EXPECT_EQ(moved->mX, movedX);
    EXPECT_EQ(moved->mY, movedY);
    EXPECT_EQ(Alpha("ch1-platform-hatCU_hat2_f-"), 255);
    EXPECT_TRUE(Active("inv_PLATFORMKEY_o"));
    // A second click on the moved cap does nothing.
    EXPECT_FALSE(InPlay("CATHCER_CLICK_ON_CAP_CU"));

    ASSERT_TRUE(kit.Click("inv_PLATFORMKEY_o"));
    ASSERT_TRUE(WaitForItem("PLATFORMKEY"));
    EXPECT_EQ(Var("CH_1_P_CAP"), 2);
    EXPECT_TRUE(kit.HintTaskDone(20));
    EXPECT_TRUE(InPlay("CATCHER_CLOSEUP_LETTER"));

    // The note read closely: it flies to the close note, and back home when the letter closes unread.
    Mire::BaseGameObj *note = kit.Object("ch1-platform-hatCU_zapiska_f");
    ASSERT_NE(note, nullptr);
    // Kept by value, since the flight to the letter changes these same fields of the note. They
    // are the reference for its return.
    const float homeX = note->mX, homeY = note->mY, homeWidth = note->mWidth, homeRotation = note->mRotation;
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_LETTER", kLetter));
    EXPECT_EQ(LastRemark(), "BB_CH1_PLATFORM_CAPLETTER_LOAD_CU");
    EXPECT_EQ(LocationKit::InputLayer(kit), 0);
    Mire::BaseGameObj *close = kit.Object("ch1-platform-hatletterCU_zapizka_f");
    ASSERT_NE(close, nullptr);
    // The note of the lower close-up takes the position and width of the one in the letter, and
    // turns to -45 degrees, while the letter's text box is still invisible.
    EXPECT_EQ(note->mX, close->mX);
    EXPECT_EQ(note->mWidth, close->mWidth);
    EXPECT_EQ(note->mRotation, -45.0f);
    EXPECT_EQ(Alpha("ch1-platform-hatletterCU_textbox_f"), 0);
    // Closed without a click on the letter, so the state stays 2: the note flies home within 60
    // steps, the cap's close-up remains open beneath and the letter can be opened again.
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    kit.Step(60);
    EXPECT_EQ(LocationKit::OpenCloseUpId(kit), kCap);
    EXPECT_EQ(note->mX, homeX);
    EXPECT_EQ(note->mY, homeY);
    EXPECT_EQ(note->mWidth, homeWidth);
    EXPECT_EQ(note->mRotation, homeRotation);
    EXPECT_EQ(note->mAlpha, 255);
    EXPECT_TRUE(InPlay("CATCHER_CLOSEUP_LETTER"));

    // Read: the note goes into the journal, both close-ups close and the cap's catcher is done.
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_LETTER", kLetter));
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_ON_LETTER_OPEN_CU"));
    kit.Step(5);
    EXPECT_EQ(kit.remarks.back(), "BB_CH1_PLATFORM_LETTER_CLICK_OM_CU");
    EXPECT_EQ(Var("CH_1_P_CAP"), 3);
    // Five steps after the click only the upper close-up has closed and the note is already
    // hidden. The cap's close-up follows within the next 60 steps, which is why the open id is
    // checked twice.
    EXPECT_EQ(LocationKit::OpenCloseUpId(kit), kCap);
    EXPECT_EQ(note->mAlpha, 0);
    kit.Step(60);
    EXPECT_EQ(LocationKit::OpenCloseUpId(kit), "");
    EXPECT_EQ(LocationKit::InputLayer(kit), 0);
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_CAP"));
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{15, 1}));

    // State 3 must survive a rebuild: the moved cap is shown, the first cap and the key are not,
    // the close-up can't be opened again and the journal gains no second copy.
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_CAP"));
    EXPECT_EQ(Alpha("platform_hat_f"), 0);
    EXPECT_EQ(Alpha("CH1-Platform_hat2_f"), 255);
    EXPECT_EQ(Alpha("CH1-Platform_platform-key_f"), 0);
    EXPECT_TRUE(kit.HasItem("PLATFORMKEY"));
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{15, 1}));
    ExpectNoBox();
}

TEST_F(Chapter1_Platform, EachCapStateIsRebuiltFromTheProfile) {
    WatchTheShadow();
    // One row per cap state, with the expected alphas in the scene and then what the close-up
    // allows. Row 1 reads: first cap hidden, moved cap and key visible, key clickable, letter not
    // yet in play. State 3 is missing because its close-up no longer opens; the test above covers
    // it.
    const struct {
        int state;
        int hat, moved, key;
        bool keyActive, letterInPlay;
    } states[] = {{0, 255, 0, 255, false, false}, {1, 0, 255, 255, true, false}, {2, 0, 255, 0, false, true}};
    for (const auto &s : states) {
        kit.SetGameVarInt(std::string(kScene) + "_CH_1_P_CAP", s.state);
        Reenter();
        EXPECT_EQ(Alpha("platform_hat_f"), s.hat) << s.state;
        EXPECT_EQ(Alpha("CH1-Platform_hat2_f"), s.moved) << s.state;
        EXPECT_EQ(Alpha("CH1-Platform_platform-key_f"), s.key) << s.state;
        ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_CAP", kCap)) << s.state;
        // In state 2 the key has already been taken, so the keyActive column isn't compared for
        // that row.
        if (s.state < 2) {
            EXPECT_EQ(Active("inv_PLATFORMKEY_o"), s.keyActive) << s.state;
        }
        EXPECT_EQ(InPlay("CATCHER_CLOSEUP_LETTER"), s.letterInPlay) << s.state;
        EXPECT_EQ(InPlay("CATHCER_CLICK_ON_CAP_CU"), s.state == 0) << s.state;
    }
}

TEST_F(Chapter1_Platform, TheWrenchLeavesTheInventoryOnlyAtItsSecondUse) {
    WatchTheShadow();
    ASSERT_TRUE(kit.Click("inv_PLATFORMGEAR_o"));
    ASSERT_TRUE(WaitForItem("PLATFORMGEAR"));
    EXPECT_TRUE(kit.HintTaskDone(21));

    // The passes differ in isWHENCHOntube, which tells whether the wrench has done its other job.
    // With false the balloon is its first use and it stays; with true it is the second and the
    // wrench goes. Resetting baloonState to 0 puts the bolt back for the second pass.
    for (const bool usedOnTheTube : {false, true}) {
        kit.SetGameVarInt(std::string(kScene) + "_baloonState", 0);
        Mire::SetGameVarBool(L"isWHENCHOntube", usedOnTheTube);
        // The first pass leaves the wrench in the inventory, so it is given only when missing,
        // which avoids a duplicate.
        if (!kit.HasItem("CH3-WHENCH")) MiniGameTestKit::GiveItem(kit, "CH3-WHENCH");
        Reenter();
        ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_CLOSEUP_BALON", kBalloon)) << usedOnTheTube;
        EXPECT_EQ(LastRemark(), "BB_CH1_PLATFORM_BALON_LOAD_CU");
        EXPECT_FALSE(Active("inv_CH3-BALLOON-HYDROGEN_o"));
        ASSERT_TRUE(kit.Click("CATHCER_CLICK_ON_BALON_CU"));
        kit.Step(5);
        EXPECT_EQ(LastRemark(), "BB_CH1_PLATFORM_CLICK_ON_BALON_CU");
        // Task 22 is completed by the end of the first pass, so the hint can be expected to point
        // at it only there.
        if (!usedOnTheTube) {
            EXPECT_TRUE(HintPointsAtTask(kit, 22));
        }
        ASSERT_TRUE(kit.UseItemOn("CH3-WHENCH", "CATHCER_CLICK_ON_BALON_CU"));
        kit.Step(5);
        EXPECT_EQ(LocationKit::InputLayer(kit), 1);
        // The bolt's result hangs on the end of this movie: input stays on layer 1 while it plays
        // and returns to 0 afterwards.
        ASSERT_TRUE(kit.EndMovie("KLUCHBOLTCLOZUP_MOVIE"));
        kit.Step(60);
        EXPECT_EQ(LocationKit::InputLayer(kit), 0);
        EXPECT_TRUE(kit.GameVarInt("isWHENCHOnbaloon") || Mire::GetGameVarBool(L"isWHENCHOnbaloon"));
        EXPECT_EQ(kit.HasItem("CH3-WHENCH"), !usedOnTheTube) << usedOnTheTube;
        // Even when the wrench is kept it must not stay in the hand; it lies in the inventory
        // again.
        EXPECT_EQ(kit.HeldItem(), "NOTHING");
        EXPECT_TRUE(kit.HintTaskDone(22));
        EXPECT_EQ(Var("baloonState"), 1);
        EXPECT_FALSE(InPlay("CATHCER_CLICK_ON_BALON_CU"));
        EXPECT_TRUE(Active("inv_CH3-BALLOON-HYDROGEN_o"));
    }
    EXPECT_TRUE(HintPointsAtTask(kit, 23));
    ASSERT_TRUE(kit.Click("inv_CH3-BALLOON-HYDROGEN_o"));
    ASSERT_TRUE(WaitForItem("CH3-BALLOON-HYDROGEN"));
    EXPECT_EQ(LocationKit::OpenCloseUpId(kit), "");
    EXPECT_EQ(Var("baloonState"), 2);
    EXPECT_TRUE(kit.HintTaskDone(23));
    EXPECT_EQ(Alpha("platform_gas_f"), 0);
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_BALON"));
    ExpectNoBox();
}

// Without the wrench's movie in the folder the bolt is undone at once and the input comes back.
TEST_F(Chapter1_Platform, WithoutTheWrenchMovieTheInputComesBack) {
    const std::string dir = MireTest::MakeTempDir("platformnowrenchmovie");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "KLUCHBOLTCLOZUP_MOVIE", dir));
    // The fixture's own kit is stopped before a second one starts on the reduced folder tree.
    kit.Stop();
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    // Set between the fresh start and the entry, so the scene opens as on a later visit and no
    // cut-scene has to be played through first.
    Mire::SetGameVarBool(L"CH1-Platform_isFirstVisitHere", false);
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    ASSERT_FALSE(other.MonologueShown());
    MiniGameTestKit::GiveItem(other, "CH3-WHENCH");
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_CLOSEUP_BALON", kBalloon));
    ASSERT_TRUE(other.UseItemOn("CH3-WHENCH", "CATHCER_CLICK_ON_BALON_CU"));
    other.Step(60);
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_EQ(LocationKit::SceneVarInt(other, kScene, "baloonState"), 1);
    // isWHENCHOntube isn't set in this run, so this counts as the first use and the wrench stays,
    // just as it does with the movie present.
    EXPECT_TRUE(other.HasItem("CH3-WHENCH"));
    EXPECT_EQ(other.HeldItem(), "NOTHING");
    EXPECT_TRUE(other.HintTaskDone(22));
    EXPECT_TRUE(LocationKit::TakesMouse(other, "inv_CH3-BALLOON-HYDROGEN_o"));
    EXPECT_EQ(other.BoxesNaming({"KLUCHBOLTCLOZUP_MOVIE"}).size(), 1u);
    // The scene asked for what its folder lacks on purpose here.
    EXPECT_EQ(other.unansweredLookups, std::vector<std::string>{"CH1-Platform: KLUCHBOLTCLOZUP_MOVIE"});
    // The expected miss has been compared above, so it is taken off the list.
    other.unansweredLookups.clear();
}

TEST_F(Chapter1_Platform, TheStationDoorOpensUnderThePointerUntilChapterThree) {
    WatchTheShadow();
    EXPECT_FALSE(InPlay("LOCK_STATION"));
    EXPECT_EQ(Alpha("platform_doorlmopen"), 0);
    ASSERT_TRUE(kit.Hover("CATHCER_TELEPORT_TO_INSIDE_TRAIN_STATION"));
    kit.Step(150);
    EXPECT_EQ(Alpha("platform_doorlmopen"), 255);
    EXPECT_GE(kit.SfxPlays("misc/door_open"), 1);
    // Moving the pointer to a corner takes it off the door's catcher, and the open door must fade
    // back to 0 within 150 steps.
    kit.MoveMouse(5, 5);
    kit.Step(150);
    EXPECT_EQ(Alpha("platform_doorlmopen"), 0);

    // The scene is entered again after the variable is set, so that it is built for chapter 3:
    // LOCK_STATION then takes the place of the teleport catcher.
    kit.SetGameVarInt("IS_THE_THIRD_CHAPTER_STARTED", 1);
    Reenter();
    EXPECT_FALSE(InPlay("CATHCER_TELEPORT_TO_INSIDE_TRAIN_STATION"));
    EXPECT_TRUE(InPlay("LOCK_STATION"));
    // Hovering gets the same 150 steps that opened the door fully before, so an alpha of 0 means
    // it really stays shut. The click then gives a remark and leaves the player in this scene.
    ASSERT_TRUE(kit.Hover("LOCK_STATION"));
    kit.Step(150);
    EXPECT_EQ(Alpha("platform_doorlmopen"), 0);
    ASSERT_TRUE(kit.Click("LOCK_STATION"));
    kit.Step(10);
    EXPECT_EQ(LastRemark(), "BB_CH3_PLATFORM_LOCKED_DOOR");
    EXPECT_EQ(kit.SceneId(), kScene);
    ExpectNoBox();
}

} // namespace Chapter1_Platform_test
