// The lock of the child room's door played as a player meets it: the bunch of keys put in, keys carried
// into their keyholes where they turn with their cogwheels, the bolts opening, keys refused by the wrong
// keyhole and decoys refused by the blind one, the reset, a lock left with keys in, the skip, the replay
// from the bonus menu and the way in through the hall of mini-games.
#include "content/minigames_ch3_bonus/Chapter3_ParentsHouse_Key_MiniGame.h"
#include "framework/MireProfile.h"
#include "frontend/MirethorneApp.h"
#include "platform/MireString.h"
#include "scenes/SceneManager.h"
#include "scenes/XmlScene.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/minigames_ch3_bonus/Chapter3MiniGameKit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Chapter3_ParentsHouse_Key_MiniGame_test {

namespace Kit3 = Chapter3MiniGameKit;

const char kScene[] = "CH3-ParentsHouse-KeyMG";
const char kParent[] = "CH3-ParentsHouse";
const char kTopBolt[] = "CH3-ParentsHouse-KeyMG_top-bolt_f";
const char kLowerBolt[] = "CH3-ParentsHouse-KeyMG_lower-bolt_f";
const char kInsertSfx[] = "CH3-ParentsHouse/mg_key_insert";

std::string Keyhole(int n) {
    return "Zamok_" + std::to_string(n) + "_f";
}
std::string KeyPicture(int k) {
    return std::string(kScene) + "_key-" + std::to_string(k) + "_o";
}
std::string DragPicture(int k) {
    return std::string(kScene) + "_cursor-key-" + std::to_string(k) + "_a";
}
std::string Standing(int n) {
    return std::string(kScene) + "_key-vertical-" + std::to_string(n) + "_f";
}
std::string Turned(int n) {
    return std::string(kScene) + "_key-horizontal-" + std::to_string(n) + "_f";
}
std::string Cogwheel(int n) {
    return std::string(kScene) + "_cogwheel-" + std::to_string(n) + "_f";
}

class Chapter3_ParentsHouse_Key_MiniGame
    : public ContentKit::SceneFixture<Mire::Chapter3_ParentsHouse_Key_MiniGame> {
protected:
    Chapter3_ParentsHouse_Key_MiniGame() : SceneFixture(kScene) {}
    void TearDown() override { Mire::SwitchSaveSlot(0); }

    int State() { return Kit3::SceneInt(kit, kScene, "GAME_STATE"); }
    bool Saved(int i) { return ContentKit::SceneFlag(kScene, "IsWinKey" + std::to_string(i)); }
    Mire::DreamInteractiveObjMG *Key(int k) { return Scene()->GetKey(k - 1); }
    float X(const std::string &id) { return kit.Object(id)->mX; }

    void PutKeysIn() {
        MiniGameTestKit::GiveItem(kit, "CH3-BUNCH-OF-KEYS");
        MiniGameTestKit::ClickWithItem(kit, "CH3-BUNCH-OF-KEYS", Scene()->GetApplyObj());
        ASSERT_EQ(Scene()->GetGameState(), 0);
        kit.Step(40);
    }
    // Picks the key up with a click and clicks it down on the keyhole (the drop); nothing is waited for.
    void Drop(int k, const std::string &keyhole) {
        Kit3::MoveAway(kit);
        ASSERT_TRUE(Kit3::ClickObject(kit, Key(k))) << k;
        ASSERT_EQ(Key(k)->GetState(), Mire::DreamCarriedObj::kCarried) << k;
        // The carried key lies over the keyhole: the drop goes where the keyhole lies.
        int x = 0, y = 0;
        ASSERT_TRUE(kit.SpotOf(keyhole, x, y)) << keyhole;
        kit.ClickAt(x, y);
    }
    // A key into its keyhole, waited for until the lock takes clicks again (or is won).
    void Insert(int k) {
        Drop(k, Keyhole(k));
        ASSERT_TRUE(Scene()->IsKeyInserted(k - 1)) << k;
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0 || State() == 1; }, 400)) << k;
    }
};

TEST_F(Chapter3_ParentsHouse_Key_MiniGame, SceneFolderHoldsEveryIdTheScriptNames) {
    std::vector<std::string> ids = {kTopBolt, kLowerBolt, "Zamok_100_f",
                                    "CH3-ParentsHouse-KeyMG_button-reset-light_f",
                                    "CH3-ParentsHouse-KeyMG_button-reset-not-push_f"};
    for (int n = 1; n <= 10; ++n)
        for (const std::string &id : {Keyhole(n), Standing(n), Turned(n), Cogwheel(n)})
            ids.push_back(id);
    for (int k = 1; k <= 15; ++k) {
        ids.push_back(KeyPicture(k));
        ids.push_back(DragPicture(k));
    }
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());

    // Each key stands in for its picture, carries its drag picture and is dropped on its own keyhole (the
    // decoys on the blind one).
    for (int k = 1; k <= 15; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(Key(k), nullptr);
        EXPECT_EQ(Key(k)->GetSource(), kit.Object(KeyPicture(k)));
        EXPECT_EQ(Key(k)->mAlpha, 0);
        EXPECT_FALSE(Key(k)->IsMouseActive());
    }
    EXPECT_EQ(kit.Object("CH3-ParentsHouse-KeyMG_button-reset-not-push_f"), Scene()->GetResetBtn());
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// The lock waits for the bunch of keys: an empty hand and a wrong item get their remarks; the keys strew
// the fifteen keys and start the game without the win sound.
TEST_F(Chapter3_ParentsHouse_Key_MiniGame, TheBunchOfKeysStartsTheGame) {
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/firehouse.ogg");
    EXPECT_EQ(Scene()->GetTipText()->mTextKey, L"CH3_Key_MiniGame");
    EXPECT_FALSE(Saved(0));
    kit.remarks.clear();
    MiniGameTestKit::ClickWithItem(kit, "NOTHING", Scene()->GetApplyObj());
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_there_is_an_item_missing_here"});
    MiniGameTestKit::GiveItem(kit, "CH3-SEAL");
    kit.remarks.clear();
    MiniGameTestKit::ClickWithItem(kit, "CH3-SEAL", Scene()->GetApplyObj());
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"bb_you_must_try_something_else"});
    EXPECT_TRUE(kit.HasItem("CH3-SEAL"));
    EXPECT_EQ(State(), 2);

    PutKeysIn();
    EXPECT_EQ(State(), 0);
    EXPECT_FALSE(kit.HasItem("CH3-BUNCH-OF-KEYS"));
    EXPECT_TRUE(kit.HintTaskDone(288));
    EXPECT_EQ(kit.SfxPlays("CH3-ParentsHouse/put_keys"), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    for (int k = 1; k <= 15; ++k) {
        EXPECT_EQ(Key(k)->mAlpha, 255) << k;
        EXPECT_TRUE(Key(k)->IsMouseActive()) << k;
    }
}

// The pointer over the lock: the work cursor over the item catcher while the keys are out, over a key and
// over the reset button, whose light comes up over 0.2 s and goes again when the pointer leaves; the
// arrow off them. The reset button blinks out and back in on a press.
TEST_F(Chapter3_ParentsHouse_Key_MiniGame, CursorsAndTheResetButtonsLight) {
    const std::string light = "CH3-ParentsHouse-KeyMG_button-reset-light_f";
    kit.App()->EnableCustomCursors(true); // the scene then names the game's own cursor
    EXPECT_EQ(ContentKit::Alpha(kit, light), 0);
    Kit3::MoveAway(kit);
    ASSERT_TRUE(Kit3::HoverObject(kit, Scene()->GetApplyObj()));
    EXPECT_EQ(kit.Cursor(), "ANIM_CURSOR_WORK");
    // The catcher covers the play area down to the panel.
    kit.MoveMouse(640, 700);
    kit.Step(5);
    EXPECT_EQ(kit.Cursor(), "ANIM_CURSOR_ARROW");

    PutKeysIn();
    Kit3::MoveAway(kit);
    for (Mire::BaseGameObj *piece : {static_cast<Mire::BaseGameObj *>(Key(7)),
                                     static_cast<Mire::BaseGameObj *>(Key(13)),
                                     static_cast<Mire::BaseGameObj *>(Scene()->GetResetBtn())}) {
        ASSERT_TRUE(Kit3::HoverObject(kit, piece));
        EXPECT_EQ(kit.Cursor(), "ANIM_CURSOR_WORK");
        Kit3::MoveAway(kit);
        EXPECT_EQ(kit.Cursor(), "ANIM_CURSOR_ARROW");
    }
    ASSERT_TRUE(Kit3::HoverObject(kit, Scene()->GetResetBtn()));
    EXPECT_EQ(ContentKit::Alpha(kit, light), 255);
    ASSERT_TRUE(Kit3::ClickObject(kit, Scene()->GetResetBtn()));
    kit.Step(20);
    EXPECT_EQ(Scene()->GetResetBtn()->mAlpha, 0);
    EXPECT_EQ(ContentKit::Alpha(kit, light), 0);
    kit.Step(15);
    EXPECT_EQ(Scene()->GetResetBtn()->mAlpha, 255);
    Kit3::MoveAway(kit);
    EXPECT_EQ(ContentKit::Alpha(kit, light), 0);
}

// A key in its keyhole: it stands there, turns 0.6 s later while its cogwheel turns for 1.5 s, and the
// lock takes clicks again 2.1 s after the drop. Keys 1 to 5 open the top bolt, 6 to 10 the lower one; the
// second bolt wins the lock a second after it starts, and the scene leaves 1.5 s later.
TEST_F(Chapter3_ParentsHouse_Key_MiniGame, KeysInTheirKeyholesOpenTheBoltsAndTheLock) {
    PutKeysIn();
    Drop(3, Keyhole(3));
    EXPECT_EQ(kit.SfxPlays("CH3-ParentsHouse/key_take"), 1);
    EXPECT_EQ(kit.SfxPlays(kInsertSfx), 1);
    EXPECT_TRUE(Scene()->IsKeyInserted(2));
    EXPECT_TRUE(Saved(2));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(50);
    EXPECT_EQ(Key(3)->mAlpha, 0);
    EXPECT_EQ(ContentKit::Alpha(kit, Standing(3)), 255);
    EXPECT_EQ(ContentKit::Alpha(kit, Turned(3)), 0);
    kit.Step(40); // 0.6 s after the drop the key turns
    EXPECT_EQ(ContentKit::Alpha(kit, Standing(3)), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, Turned(3)), 255);
    EXPECT_GT(kit.Object(Cogwheel(3))->mRotation, 0);
    EXPECT_LT(kit.Object(Cogwheel(3))->mRotation, 60);
    kit.Step(100);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 40));
    EXPECT_NEAR(kit.Object(Cogwheel(3))->mRotation, 60, 0.01);

    const float topX = X(kTopBolt), lowerX = X(kLowerBolt);
    for (int k : {1, 2, 4})
        Insert(k);
    EXPECT_FALSE(Scene()->IsTopBoltOpen());
    Drop(5, Keyhole(5));
    kit.Step(230); // 2.1 s to the bolt, then most of its slide
    EXPECT_TRUE(Scene()->IsTopBoltOpen());
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 100));
    EXPECT_FLOAT_EQ(X(kTopBolt), topX + 100);
    EXPECT_EQ(State(), 0);

    for (int k = 6; k <= 9; ++k)
        Insert(k);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 0);
    Drop(10, Keyhole(10));
    kit.Step(215);
    EXPECT_TRUE(Scene()->IsLowerBoltOpen());
    EXPECT_EQ(State(), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return State() == 1; }, 120));
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_TRUE(kit.HintTaskDone(289));
    EXPECT_FLOAT_EQ(X(kLowerBolt), lowerX + 100);
    kit.Step(140);
    EXPECT_EQ(kit.SceneId(), kScene);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
    EXPECT_EQ(kit.SfxPlays(kInsertSfx), 10);

    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == kParent; }, 40));
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// Clicked down anywhere but on its own keyhole a key wobbles home; a decoy dropped on the blind keyhole,
// its drop target, is refused the same way: no flag, no sound, nothing turns.
TEST_F(Chapter3_ParentsHouse_Key_MiniGame, AWrongKeyholeAndTheBlindOneSendTheKeyHome) {
    PutKeysIn();
    const struct {
        int key;
        std::string keyhole;
    } refused[] = {{4, Keyhole(5)}, {12, "Zamok_100_f"}, {15, "Zamok_100_f"}, {11, Keyhole(1)}};
    for (const auto &row : refused) {
        SCOPED_TRACE(row.key);
        Mire::DreamInteractiveObjMG *key = Key(row.key);
        const float homeX = key->mX, homeY = key->mY;
        Drop(row.key, row.keyhole);
        EXPECT_EQ(key->GetState(), Mire::DreamCarriedObj::kReturning);
        ASSERT_TRUE(kit.StepUntil([&] { return key->GetState() == Mire::DreamCarriedObj::kIdle; }, 300));
        EXPECT_EQ(key->mX, homeX);
        EXPECT_EQ(key->mY, homeY);
        EXPECT_EQ(key->mAlpha, 255);
        EXPECT_TRUE(key->IsMouseActive());
        EXPECT_EQ(Scene()->GetInputLayer(), 0);
    }
    EXPECT_EQ(kit.SfxPlays(kInsertSfx), 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(Scene()->IsKeyInserted(i)) << i;
        EXPECT_FALSE(Saved(i)) << i;
    }
    // Picked up again, the decoy still cannot be put anywhere, and the right key still fits.
    Drop(12, Keyhole(12 - 10));
    ASSERT_TRUE(kit.StepUntil([&] { return Key(12)->GetState() == Mire::DreamCarriedObj::kIdle; }, 300));
    Insert(4);
    EXPECT_TRUE(Saved(3));
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// The reset after keys are in sends every key home, clears keyholes and cogwheels, pulls the open bolt back
// and saves every flag as false.
TEST_F(Chapter3_ParentsHouse_Key_MiniGame, TheResetPullsTheBoltBack) {
    PutKeysIn();
    const float topX = X(kTopBolt);
    for (int k : {1, 2, 3, 4, 5, 6})
        Insert(k);
    ASSERT_TRUE(Scene()->IsTopBoltOpen());
    ASSERT_FLOAT_EQ(X(kTopBolt), topX + 100);

    Kit3::MoveAway(kit);
    ASSERT_TRUE(Kit3::ClickObject(kit, Scene()->GetResetBtn()));
    EXPECT_FALSE(Scene()->IsTopBoltOpen());
    EXPECT_FLOAT_EQ(X(kTopBolt), topX);
    kit.Step(40);
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(Scene()->IsKeyInserted(n - 1));
        EXPECT_FALSE(Saved(n - 1));
        EXPECT_EQ(ContentKit::Alpha(kit, Turned(n)), 0);
        EXPECT_FLOAT_EQ(kit.Object(Cogwheel(n))->mRotation, 0);
    }
    for (int k = 1; k <= 15; ++k) {
        EXPECT_EQ(Key(k)->mAlpha, 255) << k;
        EXPECT_EQ(Key(k)->GetState(), Mire::DreamCarriedObj::kIdle) << k;
    }
    EXPECT_EQ(Scene()->GetResetBtn()->mAlpha, 255);
    Insert(1);
    EXPECT_TRUE(Saved(0));
}

// Entered again with keys 1 to 5 saved as in, the lock shows them turned, their cogwheels at 60 degrees and
// the top bolt open, at once and without a sound.
TEST_F(Chapter3_ParentsHouse_Key_MiniGame, ReenteredWithFiveKeysIn) {
    PutKeysIn();
    const float topX = X(kTopBolt);
    for (int k = 1; k <= 5; ++k)
        Insert(k);

    Reenter();
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(kit.SfxPlays(kInsertSfx), 0);
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        const bool in = n <= 5;
        EXPECT_EQ(Scene()->IsKeyInserted(n - 1), in);
        EXPECT_EQ(ContentKit::Alpha(kit, Turned(n)), in ? 255 : 0);
        EXPECT_EQ(ContentKit::Alpha(kit, Standing(n)), 0);
        EXPECT_FLOAT_EQ(kit.Object(Cogwheel(n))->mRotation, in ? 60 : 0);
        EXPECT_EQ(Key(n)->mAlpha, in ? 0 : 255);
    }
    EXPECT_TRUE(Scene()->IsTopBoltOpen());
    EXPECT_FALSE(Scene()->IsLowerBoltOpen());
    EXPECT_FLOAT_EQ(X(kTopBolt), topX + 100);
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    Insert(6);
    EXPECT_TRUE(Saved(5));
}

// The skip stores the lock as solved at once, puts every missing key in with its sound, opens both bolts
// 2.1 s later and leaves 4.6 s after the skip.
TEST_F(Chapter3_ParentsHouse_Key_MiniGame, SkipPutsTheMissingKeysInAndLeaves) {
    PutKeysIn();
    Insert(2);
    Insert(7);
    MiniGameTestKit::PressSkipButton(kit, Scene());
    const double skipped = Scene()->GetGuiClock() - 0.01;
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(kit.SfxPlays(kInsertSfx), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Saved(i)) << i;
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->IsTopBoltOpen() && Scene()->IsLowerBoltOpen(); }, 300));
    EXPECT_NEAR(Scene()->GetGuiClock() - skipped, 2.1, 0.05);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == kParent; }, 400));
    EXPECT_NEAR(Scene()->GetGuiClock() - skipped, 4.6, 0.05);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
}

using Chapter3_ParentsHouse_Key_MiniGame_OwnKits =
    ContentKit::OwnKitsOnly<Chapter3_ParentsHouse_Key_MiniGame>;

// A folder without key 4's picture: that key can't be put in, but the skip still fills every keyhole,
// opens both bolts and leaves for the house.
TEST_F(Chapter3_ParentsHouse_Key_MiniGame_OwnKits, ASkipWithAKeyMissingFromTheFolderStillLeaves) {
    const std::string dir = MireTest::MakeTempDir("key_lock_without_key_4");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, KeyPicture(4), dir));
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    other.SetGameVarInt(std::string(kScene) + "_GAME_STATE", 0);
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    auto *game = dynamic_cast<Mire::Chapter3_ParentsHouse_Key_MiniGame *>(other.Scene());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->GetKey(3), nullptr);
    MiniGameTestKit::PressSkipButton(other, game);
    EXPECT_EQ(other.SfxPlays(kInsertSfx), 10);
    ASSERT_TRUE(other.StepUntil([&] { return game->IsTopBoltOpen() && game->IsLowerBoltOpen(); }, 300));
    ASSERT_TRUE(other.StepUntil([&] { return other.Manager()->GetRequestedId() == kParent; }, 300));
    EXPECT_EQ(Kit3::SceneInt(other, kScene, "GAME_STATE"), 1);
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IsWinKey3"));
    EXPECT_FALSE(other.unansweredLookups.empty());
    other.unansweredLookups.clear();
    other.Stop();
}

// Replayed from the bonus menu (save slot 3, state 0) the keys lie ready; skipped there, the lock leaves
// for the menu.
TEST_F(Chapter3_ParentsHouse_Key_MiniGame, ReplayFromTheBonusMenu) {
    ASSERT_TRUE(Kit3::ReplayFromBonusMenu(kit, 6, kScene));
    EXPECT_EQ(Scene()->GetGameState(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    for (int k = 1; k <= 15; ++k)
        EXPECT_TRUE(Key(k)->IsMouseActive()) << k;
    Insert(1);
    Scene()->Skip();
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene() == nullptr; }, 700));
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 3);
    EXPECT_EQ(Kit3::SceneInt(kit, kScene, "GAME_STATE"), 1);
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// Walked into from the house with the fire out and the bunch of keys carried: the hint button points at
// the way into the lock while its tasks lie inside. A lock left with one key in is found so by the next
// visit through the door after a restart; the skip there brings the player back to the house, whose door
// to the child room is open; the player's file keeps the lock solved, its tasks done and the keys used.
TEST_F(Chapter3_ParentsHouse_Key_MiniGame, EnteredFromTheHouseLeftHalfDoneAndSkipped) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    kit.SetGameVarInt(std::string(kParent) + "_fireStates", 2);
    Mire::SetGameVarBool(L"CH3-ParentsHouse_isDoorLogicUnlock", true);
    ASSERT_TRUE(Kit3::InPlaceWithTasksLeft(kit, kParent, {288, 289}, "CH3-BUNCH-OF-KEYS"));
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_T_MG", kScene));
    kit.Step(40);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 288));
    MiniGameTestKit::ClickWithItem(kit, "CH3-BUNCH-OF-KEYS", Scene()->GetApplyObj());
    ASSERT_EQ(State(), 0);
    // The keys come up over 0.34 s.
    kit.Step(17);
    EXPECT_GT(Key(9)->mAlpha, 0);
    EXPECT_LT(Key(9)->mAlpha, 255);
    kit.Step(20);
    EXPECT_EQ(Key(9)->mAlpha, 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 289));
    Insert(1);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kParent));
    kit.Step(30);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    EXPECT_FALSE(ContentKit::InPlay(kit, "CATHCER_T_MORGANA_CHILDREN_ROOM"));

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_GAME_STATE"), 0);
    EXPECT_FALSE(kit.HasItem("CH3-BUNCH-OF-KEYS"));
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_288"), 1);
    ASSERT_TRUE(kit.EnterScene(kParent));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_T_MG", kScene));
    kit.Step(40);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_TRUE(Scene()->IsKeyInserted(0));
    EXPECT_EQ(ContentKit::Alpha(kit, Turned(1)), 255);
    EXPECT_EQ(Key(1)->mAlpha, 0);
    EXPECT_EQ(Key(2)->mAlpha, 255);
    MiniGameTestKit::PressSkipButton(kit, Scene());
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kParent; }, 700));
    kit.Step(60);
    EXPECT_TRUE(ContentKit::InPlay(kit, "CATHCER_T_MORGANA_CHILDREN_ROOM"));
    EXPECT_FALSE(ContentKit::InPlay(kit, "CATHCER_T_MG"));

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_GAME_STATE"), 1);
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_288"), 1);
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_289"), 1);
    EXPECT_TRUE(ContentKit::SceneFlag(kParent, "isDoorUnlocked"));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Saved(i)) << i;
    EXPECT_EQ(Kit3::GameBoxes(kit, kScene), std::vector<std::string>());
}

// The hall of mini-games leads in; the scene's own way back leads back to the hall.
TEST_F(Chapter3_ParentsHouse_Key_MiniGame, TheHallLeadsInAndTheWayBackToTheHall) {
    ASSERT_TRUE(Kit3::EnterThroughHall(kit, kScene));
    ASSERT_NE(Scene(), nullptr);
    ASSERT_TRUE(Kit3::ClickBackCatcher(kit));
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, "PH_MiniGames");
}

} // namespace Chapter3_ParentsHouse_Key_MiniGame_test
