// The underground lake played through the window: the gem broken out of its stone with the jackhammer,
// the scene shut until it is out, and taken; the cocoon cut open with the glass; the sister's speech, cut
// short by the end of her speaking movie, or skipped, which counts the same and leaves that movie's end
// nothing to act on; the spider figure only after she has spoken; the disks game entered from here and
// won, after which the vault door opens once with its sound and stands open ever after; the radio handle
// picked up; the missing gem animation met without a dead end; and the way in from the third chapter's
// hall and out to the cave entrance.
#include "content/chapter2_3/Chapter3_UndergroudLake.h"
#include "content/minigames_ch3_bonus/Chapter3_UndergroudLake_MiniGame.h"
#include "gameui/CutSceneMonolog.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Chapter3_UndergroudLake_test {

using Lake = Mire::Chapter3_UndergroudLake;

const char kScene[] = "CH3-UndergroudLake";
const char kGemCU[] = "CH3-UndergroudLake-GemCU";
const char kCocoonCU[] = "CH3-UndergroudLake-CocoonCU";
const char kSisterCU[] = "CH3-UndergroudLake-SisterCU";
const char kGame[] = "CH3-UndergroudLake-MG";
const char kVaultWay[] = "CATHCER_TELEPORT_MORGANA_DEVICE";
const char kGameWay[] = "CATHCER_TELEPORT_MG";
const char kGemInStone[] = "CH3-UndergroudLake_gem-in-stone_f";
const char kFreeGem[] = "CH3-UndergroudLake_free-gem-patch_f";
const char kUnlock[] = "CH3-UndergroudLake/unlock_vault";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {kVaultWay, kGameWay, "CATCHER_CLOSEUP_GEM", "CATCHER_CLOSEUP_COCON",
                                            "CATCHER_CLOSEUP_SISTER", kGemInStone, kFreeGem, "KOKON_CELIY_VAO",
                                            "KOKON_RAZORVAN_VAO", "IDLE", "HEAD_ANIM",
                                            "CH3-UndergroudLake_vao-sister-shadow_f", "inv_CH3-RADIO-HANDLE_o",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kGemCU, {"CATHCER_JACKHAMMER_APP", "CATHCER_CLICK_TAKE_DIAMOND", "diamond"}},
    {kCocoonCU, {"CATHCER_CLICK_GLASS_APP", "DECOCONATION_MOVIE"}},
    {kSisterCU,
     {"CATHCER_TAKE_SPIDER", "SPEAK_MOVIE", "SPIDER_IDLE_MOVIE", "CH3-UndergroudLake-SisterCU_background_f"}},
};

class Chapter3_UndergroudLake : public PlaceFixture<Lake> {
protected:
    Chapter3_UndergroudLake() : PlaceFixture(kScene) {}

    bool IsHere() const { return kit.Scene() && kit.Scene()->GetSceneId() == kScene; }
    // Opened and running, not yet at its end.
    bool MoviePlaying(const char *id) const {
        auto *movie = dynamic_cast<Mire::MovieObj *>(kit.Object(id));
        return movie && movie->GetMovie() && !movie->IsEndReported();
    }
    bool MovieLoops(const char *id) const {
        auto *movie = dynamic_cast<Mire::MovieObj *>(kit.Object(id));
        return MoviePlaying(id) && movie->mLooped;
    }
    // Every task but the lake's own done: the hint has only these left.
    void OnlyTheLakeLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if (task < 292 || task > 296) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    // The glass used on the cocoon and its movie played to the end.
    void CutTheCocoon() {
        Give("CH3-PIECE-GLASS");
        ASSERT_TRUE(Open("CATCHER_CLOSEUP_COCON", kCocoonCU));
        ASSERT_TRUE(kit.UseItemOn("CH3-PIECE-GLASS", "CATHCER_CLICK_GLASS_APP")) << kit.refusal;
        kit.Step();
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.SfxPlays("CH3-UndergroudLake/cut_cocoon_02"), 1);
        ASSERT_TRUE(kit.EndMovie("DECOCONATION_MOVIE"));
        ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0 && OpenCloseUpId().empty(); }, 300));
        kit.Step(90);
    }
};

TEST_F(Chapter3_UndergroudLake, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/cave_morgana.ogg");
    ExpectNoBox();
}

// The lake as first entered: the vault shut and out of reach, the disks game open, the cocoon whole and no
// sister; the handle picked up. The gem: the stone answers the empty hand and a wrong item; the jackhammer
// shuts the scene until the gem is out and is used up; the gem taken with the empty hand closes the
// close-up for good. Entered again, the file keeps all of it.
TEST_F(Chapter3_UndergroudLake, TheGemIsBrokenOutAndTaken) {
    OnlyTheLakeLeft();
    EXPECT_FALSE(InPlay(kVaultWay));
    EXPECT_TRUE(InPlay(kGameWay));
    EXPECT_TRUE(Flag(std::string(kGame) + "_log_GAME_NOT_STARTED"));
    EXPECT_EQ(Alpha("KOKON_CELIY_VAO"), 255);
    EXPECT_EQ(Alpha("IDLE"), 0);
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_SISTER"));
    ASSERT_TRUE(kit.Click("inv_CH3-RADIO-HANDLE_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-RADIO-HANDLE"));
    EXPECT_TRUE(kit.HintTaskDone(292));

    Give("CH3-JACKHAMMER");
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_GEM", kGemCU));
    EXPECT_FALSE(InPlay("CATHCER_CLICK_TAKE_DIAMOND"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 293));
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_JACKHAMMER_APP"), "BB_CH3_UNDERGROUND_LAKE_CU_DIAMOND_CLICK");
    EXPECT_EQ(RemarkFor("CH3-RADIO-HANDLE", "CATHCER_JACKHAMMER_APP"), "bb_you_must_try_something_else");
    ASSERT_TRUE(kit.UseItemOn("CH3-JACKHAMMER", "CATHCER_JACKHAMMER_APP")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-UndergroudLake/jackhammer"), 1);
    EXPECT_TRUE(ContentKit::Anim(kit, "diamond") && ContentKit::Anim(kit, "diamond")->IsPlaying());
    ASSERT_TRUE(kit.EndVertexAnimation("diamond"));
    kit.Step();
    EXPECT_EQ(Input(), 0);
    EXPECT_TRUE(kit.StepUntil([&] { return !kit.HasItem("CH3-JACKHAMMER"); }, 200));
    EXPECT_TRUE(Flag("isDiamondWork"));
    EXPECT_TRUE(kit.HintTaskDone(293));
    kit.Step(60);
    EXPECT_EQ(Alpha(kGemInStone), 0);
    EXPECT_FALSE(InPlay("CATHCER_JACKHAMMER_APP"));
    EXPECT_TRUE(InPlay("CATHCER_CLICK_TAKE_DIAMOND"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 294));

    ASSERT_TRUE(kit.Click("CATHCER_CLICK_TAKE_DIAMOND")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-GEM"));
    EXPECT_TRUE(Flag("isDiamondTake"));
    EXPECT_TRUE(kit.HintTaskDone(294));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_GEM"));

    Reenter();
    EXPECT_EQ(Alpha(kGemInStone), 0);
    EXPECT_EQ(Alpha(kFreeGem), 0);
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_GEM"));
    EXPECT_FALSE(Shown("inv_CH3-RADIO-HANDLE_o"));
    EXPECT_TRUE(kit.HasItem("CH3-GEM"));
    EXPECT_TRUE(kit.HasItem("CH3-RADIO-HANDLE"));
    EXPECT_FALSE(kit.HasItem("CH3-JACKHAMMER"));
    ExpectNoBox();
}

// The sister: the glass cuts the cocoon with the scene shut until the movie ends, and she stands there;
// her first opening raises her speech, whose speaking movie's end cuts the pause short; skipped, it counts
// as heard (note 45, the spider free), and the movie ending after the speech has gone does nothing. The
// spider taken closes her close-up for good; reopened before, she idles and says nothing more.
TEST_F(Chapter3_UndergroudLake, TheSisterIsFreedAndSpeaksOnce) {
    OnlyTheLakeLeft();
    CutTheCocoon();
    EXPECT_TRUE(Flag("isCoconApp"));
    EXPECT_FALSE(kit.HasItem("CH3-PIECE-GLASS"));
    EXPECT_TRUE(kit.HintTaskDone(295));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_COCON"));
    EXPECT_TRUE(InPlay("CATCHER_CLOSEUP_SISTER"));
    for (const char *shown : {"IDLE", "HEAD_ANIM", "KOKON_RAZORVAN_VAO", "CH3-UndergroudLake_vao-sister-shadow_f"})
        EXPECT_EQ(Alpha(shown), 255) << shown;
    EXPECT_EQ(Alpha("KOKON_CELIY_VAO"), 0);

    ASSERT_TRUE(Open("CATCHER_CLOSEUP_SISTER", kSisterCU));
    ASSERT_NE(Scene()->GetMonolog(), nullptr);
    EXPECT_TRUE(MoviePlaying("SPEAK_MOVIE"));
    EXPECT_FALSE(InPlay("CATHCER_TAKE_SPIDER"));
    ASSERT_TRUE(kit.EndMovie("SPEAK_MOVIE"));
    kit.Step(5);
    ASSERT_NE(Scene()->GetMonolog(), nullptr);
    EXPECT_EQ(Mire::NarrowString(Scene()->GetMonolog()->GetCurrentPhraseKey()), "TT_CH3_UNDERGROUND_LAKE_SISTER_SPEAK");
    ASSERT_TRUE(kit.SkipMonologues());
    kit.Step(5);
    EXPECT_TRUE(Flag("isSisterSpeak"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{45});
    EXPECT_TRUE(InPlay("CATHCER_TAKE_SPIDER"));
    EXPECT_TRUE(MovieLoops("SPIDER_IDLE_MOVIE"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 296));

    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_SISTER", kSisterCU));
    EXPECT_EQ(Scene()->GetMonolog(), nullptr);
    EXPECT_TRUE(MovieLoops("SPIDER_IDLE_MOVIE"));
    ASSERT_TRUE(kit.Click("CATHCER_TAKE_SPIDER")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-FIGURE-1-SPIDER"));
    EXPECT_TRUE(Flag("isSisterTake"));
    EXPECT_TRUE(kit.HintTaskDone(296));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_SISTER"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_SISTER"));
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_COCON"));
    EXPECT_EQ(Alpha("IDLE"), 255);
    EXPECT_EQ(Alpha("KOKON_CELIY_VAO"), 0);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{45});
    ExpectNoBox();
}

// Her speech skipped at once, before the speaking movie ends: it counts as heard, and the movie's end,
// reaching the speech after it has closed and gone, does nothing.
TEST_F(Chapter3_UndergroudLake, ASkippedSpeechStillCounts) {
    SetFlag("isCoconApp");
    Reenter();
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_SISTER", kSisterCU));
    ASSERT_TRUE(kit.SkipMonologues());
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetMonolog() == nullptr; }, 300));
    EXPECT_TRUE(Flag("isSisterSpeak"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{45});
    EXPECT_TRUE(InPlay("CATHCER_TAKE_SPIDER"));
    ASSERT_TRUE(kit.EndMovie("SPEAK_MOVIE"));
    kit.Step(20);
    EXPECT_EQ(OpenCloseUpId(), kSisterCU);
    EXPECT_EQ(Input(), 0);
    ExpectNoBox();
}

// The disks game: states 3 and 4 leave the vault shut; its win, played from the lake, opens the way to the
// device and closes the game's, and the door swings open 0.3 s after the entry with its sound, once; no win
// flag is kept. Entered again, the door stands open without a sound, and the way leads to the device.
TEST_F(Chapter3_UndergroudLake, TheGamesWinOpensTheVaultOnce) {
    for (const int state : {3, 4}) {
        SCOPED_TRACE(state);
        kit.SetGameVarInt(std::string(kGame) + "_GAME_STATE", state);
        Reenter();
        EXPECT_FALSE(InPlay(kVaultWay));
        EXPECT_TRUE(InPlay(kGameWay));
        EXPECT_FALSE(Flag("is_door_open"));
    }
    kit.SetGameVarInt(std::string(kGame) + "_GAME_STATE", 2);
    Reenter();
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kGameWay, kGame));
    kit.Step(50);
    auto *game = dynamic_cast<Mire::Chapter3_UndergroudLake_MiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    ContentKit::GiveItem(kit, "CH3-GEM");
    ContentKit::ClickWithItem(kit, "CH3-GEM", game->GetApplyObj());
    kit.Step(40);
    ContentKit::PressSkipButton(kit, game);
    ASSERT_TRUE(kit.StepUntil([&] { return IsHere(); }, 1500));
    EXPECT_EQ(kit.GameVarInt(std::string(kGame) + "_GAME_STATE"), 1);
    EXPECT_TRUE(Flag("is_door_open"));
    EXPECT_FALSE(Flag(std::string(kGame) + "_log_GAME_WIN"));
    EXPECT_TRUE(Flag(std::string(kGame) + "_log_GAME_WIN_NOT_COMPLETE_WITH_INVENTORY"));
    EXPECT_EQ(kit.SfxPlays(kUnlock), 1);
    EXPECT_TRUE(InPlay(kVaultWay));
    EXPECT_FALSE(InPlay(kGameWay));
    ASSERT_NE(Scene()->GetVaultDoor(), nullptr);
    EXPECT_TRUE(kit.StepUntil([&] { return Scene()->GetVaultDoor()->IsPlaying(); }, 60));

    Reenter();
    EXPECT_EQ(kit.SfxPlays(kUnlock), 0);
    EXPECT_TRUE(InPlay(kVaultWay));
    EXPECT_FALSE(InPlay(kGameWay));
    EXPECT_FALSE(Scene()->GetVaultDoor()->IsPlaying());
    EXPECT_FALSE(Flag(std::string(kGame) + "_log_GAME_WIN"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kVaultWay, "CH3-MorganaDevice"));
    ExpectNoBox();
}

using Chapter3_UndergroudLake_OwnKits = ContentKit::OwnKitsOnly<Chapter3_UndergroudLake>;

// Without the gem's animation the jackhammer still breaks the gem out at once and the scene takes clicks.
TEST_F(Chapter3_UndergroudLake_OwnKits, AMissingGemAnimationLeavesNoDeadEnd) {
    const std::string dir = MireTest::MakeTempDir("lake_no_gem_animation");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "diamond", dir));
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    ContentKit::GiveItem(other, "CH3-JACKHAMMER");
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_CLOSEUP_GEM", kGemCU));
    ASSERT_TRUE(other.UseItemOn("CH3-JACKHAMMER", "CATHCER_JACKHAMMER_APP"));
    other.Step(40);
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "isDiamondWork"));
    EXPECT_TRUE(LocationKit::InPlay(other, "CATHCER_CLICK_TAKE_DIAMOND"));
    EXPECT_EQ(other.BoxesNaming({"diamond"}).size(), 1u);
    EXPECT_FALSE(other.unansweredLookups.empty());
    other.unansweredLookups.clear();
    other.Stop();
}

// Walking in as a player: the third chapter's hall leads in, only the lake left; the hint points at the
// handle by the water, which is taken and kept in the halls' save; the way back leads to the cave entrance.
TEST_F(Chapter3_UndergroudLake, WalkingInThroughTheHall) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] { OnlyTheLakeLeft(); }));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 292));
    ASSERT_TRUE(kit.Click("inv_CH3-RADIO-HANDLE_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-RADIO-HANDLE"));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_292"), 1);
    Enter();
    EXPECT_TRUE(kit.HasItem("CH3-RADIO-HANDLE"));
    EXPECT_FALSE(Shown("inv_CH3-RADIO-HANDLE_o"));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH3-CaveEntrance"));
}

} // namespace Chapter3_UndergroudLake_test
