// The cave entrance played through the window: the spider met in its movie frame, watched or skipped; the
// wasp arriving once after the Morse win; the pollen bank refused before the wasp and, after it, the fight
// that frees the entry; the seal and the door to the lake; the key shot down and taken once, also under a
// double press; the face prised off with the awl; the cache's lever, the stone and the way into the photo
// album with its hint; the album won closing the cache; every strand rebuilt from the player's file; the
// steps whose object is missing still ending; and the ways in from the chapter's hall and the forest trail.
#include "content/chapter2_3/Chapter3_CaveEntrance.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/PickUpObject.h"
#include "host/particles/ParticleLibrary.h"
#include "media/MireSfxTable.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "scenes/XmlScene.h"
#include "tests/content/Chapter3Play.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Chapter3_CaveEntrance_test {

using Cave = Mire::Chapter3_CaveEntrance;

const char kScene[] = "CH3-CaveEntrance";
const char kEntryCU[] = "CH3-CaveEntrance-EntryCU";
const char kCacheCU[] = "CH3-CaveEntrance-CacheCU";
const char kTreeCU[] = "CH3-CaveEntrance-TreeCU";
const char kKeyCU[] = "CH3-CaveEntrance-KeyCU";
const char kAlbum[] = "CH3-CaveEntrance-AdultSecretMG";
const char kMorseState[] = "CH3-Radiostation-MorseCodeMG_GAME_STATE";
const char kAlbumState[] = "CH3-CaveEntrance-AdultSecretMG_GAME_STATE";
const char kKeyPicture[] = "CH3-CaveEntrance_radio-tower-key_f";
const char kFacePicture[] = "CH3-CaveEntrance_morgana-mother-face_f";
const char kShadow[] = "CH3-CaveEntrance_spider-shadow_f";
const char kWaspPatch[] = "CH3-CaveEntrance_wasp-patch_f";
const char kSpiderLoop[] = "CH3-CaveEntrance/spider_loop";
const char kReceive[] = "misc/item_recieve";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_DOOR",
                                            "CATCHER_ENTRYCU",
                                            "CATCHER_CACHECU",
                                            "CATCHER_TREECU",
                                            "CATCHER_KEYCU",
                                            "CATCHER_KEY_IN_TREE",
                                            "CATCHER_SPIDER_CLICK_FIRST",
                                            "CATCHER_SPIDER_CLICK",
                                            "CATCHER_WASP_CLICK",
                                            "CH3-CaveEntrance_leaves-top-programmer-animation_f",
                                            "CH3-CaveEntrance_leaves-left-programmer-animation_f",
                                            "CH3-CaveEntrance_leaves-right-programmer-animation_f",
                                            kKeyPicture,
                                            kFacePicture,
                                            "CH3-CaveEntrance_lever-up-patch_f",
                                            "CH3-CaveEntrance_without-lever_f",
                                            kShadow,
                                            kWaspPatch,
                                            "KEY_VAO",
                                            "SHOTGUN_VAO",
                                            "FACE_VAO",
                                            "STONE_VAO",
                                            "SPIDER_IDLE_VAO",
                                            "SPIDER_CLICK_VAO",
                                            "WASP_IDLE_VAO",
                                            "WASP_FLY_VAO",
                                            "BANK_VAO",
                                            "STARS",
                                            "SPIDER_MOVIE",
                                            "SPIDER_WASP_FIGHT_MOVIE",
                                            "SPIDER_WASP_COME",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kCacheCU,
     {"CATCHER_LEVER", "CATCHER_MG", "CH3-CaveEntrance-CacheCU_without-lever_f",
      "CH3-CaveEntrance-CacheCU_lever-top_f", "CH3-CaveEntrance-CacheCU_stone_f"}},
    {kEntryCU, {"CATCHER_ENTRY_KEY", "CH3-CaveEntrance-EntryCU_without-seal_f"}},
    {kTreeCU, {"CATCHER_FACE", "CH3-CaveEntrance-TreeCU_mother-face-shadow_f"}},
    {kKeyCU, {"CATCHER_KEY"}},
};

bool IsRandomWrongItemRemark(const std::string &key) {
    return key == "bb_you_must_try_something_else" || key == "bb_this_wont_help" ||
           key == "bb_its_not_what_i_need";
}

class Chapter3_CaveEntrance : public PlaceFixture<Cave> {
protected:
    Chapter3_CaveEntrance() : PlaceFixture(kScene) {}

    void SetVar(const char *name, int value) { kit.SetGameVarInt(std::string(kScene) + "_" + name, value); }
    bool IsHere() const { return kit.Scene() && kit.Scene()->GetSceneId() == kScene; }
    bool OnGuiLayer(const std::string &id, int layer) const {
        Mire::BaseGameObj *obj = kit.Object(id);
        return obj && obj->mGuiLayer == layer;
    }
    bool DoorClickable() const {
        Mire::VaoDoors *door = Scene()->GetEntryDoor();
        return door && door->GetClickArea() && door->GetClickArea()->mMouseEnabled;
    }
    bool AnimPlaying(const char *id) const {
        Mire::VertexAnimObj *anim = ContentKit::Anim(kit, id);
        return anim && anim->IsPlaying();
    }
    int StarsState() const {
        auto *stars = dynamic_cast<Mire::MagicParticleEffect *>(kit.Object("STARS"));
        return stars && stars->GetEmitter() ? stars->GetEmitter()->GetState() : -1;
    }
    // Every task but the cave's and its album's done: the hint button has only these left.
    void OnlyTheCaveLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if ((task < 204 || task > 211) && task != 297)
                kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    // The frame on screen, watched to its movie's end or skipped by the player; steps until it is gone.
    void EndFrame(const char *movie, bool skip) {
        ASSERT_TRUE(kit.MonologueShown());
        if (skip)
            ASSERT_TRUE(kit.SkipMonologues());
        else
            ASSERT_TRUE(kit.EndMovie(movie));
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown() && !Scene()->GetMonolog(); }, 400));
        kit.Step(30);
    }
    void MeetSpider() {
        ASSERT_TRUE(kit.Click("CATCHER_SPIDER_CLICK_FIRST")) << kit.refusal;
        kit.Step();
        EndFrame("SPIDER_MOVIE", false);
    }
    // The spider and the wasp gone, as the fight leaves them.
    void SpiderAndWaspGone() {
        SetVar("spiderState", 2);
        SetVar("waspState", 2);
        kit.SetGameVarInt(kMorseState, 1);
        SetFlag("IsPlayWasp");
    }
};

TEST_F(Chapter3_CaveEntrance, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/cave_entrance.ogg");
    ExpectNoBox();
}

// The cave as first entered: the spider not met, no wasp, the entry shut, the key swinging in the tree,
// the face in it and the cache's empty lever slot; the key in the tree answers the empty hand with its
// remark and an item with a random one, which stays in hand; the three leaves sway.
TEST_F(Chapter3_CaveEntrance, TheCaveAsFirstEntered) {
    EXPECT_TRUE(InPlay("CATCHER_SPIDER_CLICK_FIRST"));
    EXPECT_FALSE(InPlay("CATCHER_SPIDER_CLICK"));
    EXPECT_FALSE(InPlay("CATCHER_WASP_CLICK"));
    EXPECT_FALSE(InPlay("CATCHER_DOOR"));
    EXPECT_FALSE(InPlay("CATCHER_ENTRYCU"));
    EXPECT_FALSE(DoorClickable());
    EXPECT_TRUE(InPlay("CATCHER_KEY_IN_TREE"));
    EXPECT_FALSE(InPlay("CATCHER_KEYCU"));
    EXPECT_TRUE(AnimPlaying("KEY_VAO"));
    EXPECT_EQ(Alpha(kKeyPicture), 0);
    EXPECT_TRUE(InPlay("CATCHER_TREECU"));
    EXPECT_EQ(Alpha(kFacePicture), 255);
    EXPECT_TRUE(InPlay("CATCHER_CACHECU"));
    EXPECT_EQ(Alpha("CH3-CaveEntrance_without-lever_f"), 255);
    EXPECT_EQ(Alpha("CH3-CaveEntrance_lever-up-patch_f"), 0);
    EXPECT_EQ(Alpha(kShadow), 0);
    EXPECT_EQ(Alpha(kWaspPatch), 0);
    for (const char *leaves : {"CH3-CaveEntrance_leaves-top-programmer-animation_f",
                               "CH3-CaveEntrance_leaves-left-programmer-animation_f",
                               "CH3-CaveEntrance_leaves-right-programmer-animation_f"})
        EXPECT_NE(dynamic_cast<Mire::FgBranch *>(kit.Object(leaves)), nullptr) << leaves;

    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_KEY_IN_TREE"), "BB_CH3_CAVEENTRANCE_KEY_IN_TREE_CLICK");
    Give("CH3-SEAL");
    ASSERT_TRUE(kit.UseItemOn("CH3-SEAL", "CATCHER_KEY_IN_TREE"));
    kit.Step(5);
    EXPECT_TRUE(IsRandomWrongItemRemark(LastRemark())) << LastRemark();
    kit.Step(60);
    EXPECT_TRUE(kit.HasItem("CH3-SEAL"));
    EXPECT_EQ(SceneInt("keyState"), 0);
    ExpectNoBox();
}

// The first click on the spider plays its movie in a frame with a skip button; watched or skipped, the
// spider then guards the door with its loop sound, and its note is in the journal. The movie that ends
// after the player's skip has closed the frame leaves the frame be. The spider flinches at the empty hand
// with the input held, refuses the pollen bank while no wasp is there, and stays met after a restart.
TEST_F(Chapter3_CaveEntrance, TheSpiderMetInItsFrameWatchedOrSkipped) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
        ASSERT_TRUE(kit.Click("CATCHER_SPIDER_CLICK_FIRST")) << kit.refusal;
        kit.Step();
        ASSERT_TRUE(kit.MonologueShown());
        ASSERT_NE(Scene()->GetMonolog(), nullptr);
        EXPECT_TRUE(OnGuiLayer("SPIDER_MOVIE", 0));
        EXPECT_EQ(Scene()->GetMonolog()->mGuiLayer, 1);
        EXPECT_EQ(SceneInt("spiderState"), 1);
        EXPECT_TRUE(kit.HintTaskDone(204));
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{40});
        // The movie and its sound start once the frame's bands are in.
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CH3-CaveEntrance/spider") == 1; }, 200));
        if (skip) {
            ASSERT_TRUE(kit.SkipMonologues());
            // Still playing out after the frame has gone: its end finds no frame to end.
            EXPECT_TRUE(kit.EndMovie("SPIDER_MOVIE"));
            kit.Step(30);
        } else {
            EndFrame("SPIDER_MOVIE", false);
        }
        EXPECT_EQ(Scene()->GetMonolog(), nullptr);
        EXPECT_EQ(Input(), 0);
        EXPECT_FALSE(InPlay("CATCHER_SPIDER_CLICK_FIRST"));
        EXPECT_TRUE(InPlay("CATCHER_SPIDER_CLICK"));
        EXPECT_EQ(Alpha(kShadow), 255);
        EXPECT_TRUE(AnimPlaying("SPIDER_IDLE_VAO"));
        EXPECT_EQ(kit.SfxPlays(kSpiderLoop), 1);
        EXPECT_TRUE(Mire::IsSfxPlaying(kSpiderLoop));
        EXPECT_FALSE(Mire::IsSfxPlaying("CH3-CaveEntrance/spider"));
        EXPECT_LT(Alpha("SPIDER_MOVIE"), 255);
        EXPECT_FALSE(InPlay("CATCHER_ENTRYCU")); // the spider still guards it
    }

    ASSERT_TRUE(kit.Click("CATCHER_SPIDER_CLICK")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-CaveEntrance/click_on_spider"), 1);
    EXPECT_EQ(LastRemark(), "BB_CH3_CAVEENTRANCE_SPIDER_CLICK");
    ASSERT_TRUE(kit.EndVertexAnimation("SPIDER_CLICK_VAO"));
    kit.Step();
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(Alpha("SPIDER_IDLE_VAO"), 255);
    EXPECT_TRUE(AnimPlaying("SPIDER_IDLE_VAO"));
    kit.Step(40);
    EXPECT_EQ(Alpha("SPIDER_CLICK_VAO"), 0);

    EXPECT_EQ(RemarkFor("CH3-POLLEN-BANK", "CATCHER_SPIDER_CLICK"),
              "BB_CH3_CAVEENTRANCE_SPIDER_ADD_BANK_WITHOUT_WASP");
    EXPECT_TRUE(kit.HasItem("CH3-POLLEN-BANK"));
    EXPECT_EQ(SceneInt("spiderState"), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-CaveEntrance/pollen_spider"), 0);

    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(InPlay("CATCHER_SPIDER_CLICK"));
    EXPECT_FALSE(InPlay("CATCHER_SPIDER_CLICK_FIRST"));
    EXPECT_EQ(Alpha(kShadow), 255);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{40});
    ExpectNoBox();
}

// Once the Morse game is won, the next entry shows the wasp's arrival in a frame above the hidden scene,
// once; when the frame closes the wasp is there with its catcher and its note; the entry after shows it at
// once, with no frame.
TEST_F(Chapter3_CaveEntrance, TheWaspArrivesOnceAfterTheMorseWin) {
    SetVar("spiderState", 1);
    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(SceneInt("waspState"), 0);
    kit.SetGameVarInt(kMorseState, 1);
    Reenter();
    ASSERT_TRUE(kit.MonologueShown());
    EXPECT_TRUE(Scene()->HideSceneLayer);
    EXPECT_TRUE(OnGuiLayer("SPIDER_WASP_COME", 1));
    EXPECT_EQ(Scene()->GetMonolog()->mGuiLayer, 2);
    EXPECT_TRUE(Flag("IsPlayWasp"));
    EXPECT_EQ(SceneInt("waspState"), 1);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{42});
    // The refresh that brought the wasp still shows the cave as it was.
    EXPECT_FALSE(InPlay("CATCHER_WASP_CLICK"));
    EXPECT_EQ(Alpha(kWaspPatch), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CH3-CaveEntrance/wasp_come") == 1; }, 200));
    EndFrame("SPIDER_WASP_COME", false);
    EXPECT_FALSE(Scene()->HideSceneLayer);
    EXPECT_EQ(Input(), 0);
    EXPECT_TRUE(InPlay("CATCHER_WASP_CLICK"));
    EXPECT_EQ(Alpha(kWaspPatch), 255);
    EXPECT_TRUE(AnimPlaying("WASP_IDLE_VAO"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_WASP_CLICK"), "BB_CH3_CAVEENTRANCE_WASP_CLICK");

    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_FALSE(Scene()->HideSceneLayer);
    EXPECT_EQ(kit.SfxPlays("CH3-CaveEntrance/wasp_come"), 0);
    EXPECT_TRUE(InPlay("CATCHER_WASP_CLICK"));
    EXPECT_EQ(Alpha(kWaspPatch), 255);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{42});
    ExpectNoBox();
}

// The pollen bank given while the wasp is there: its sound, the stars over its animation with the input
// held, then the fight's frame, watched or skipped; afterwards the spider and the wasp are gone, the loop
// sound fades out and the entry's close-up opens. The seal unlocks the door, which swings open and leads
// to the underground lake, also after a restart.
TEST_F(Chapter3_CaveEntrance, ThePollenBankFreesTheEntryAndTheSealOpensIt) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        SetVar("spiderState", 1);
        SetVar("waspState", 1);
        kit.SetGameVarInt(kMorseState, 1);
        SetFlag("IsPlayWasp");
        Enter();
        ASSERT_FALSE(kit.MonologueShown());
        EXPECT_TRUE(Mire::IsSfxPlaying(kSpiderLoop));
        Give("CH3-POLLEN-BANK");
        ASSERT_TRUE(kit.UseItemOn("CH3-POLLEN-BANK", "CATCHER_SPIDER_CLICK")) << kit.refusal;
        kit.Step();
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.SfxPlays("CH3-CaveEntrance/pollen_spider"), 1);
        EXPECT_TRUE(kit.HintTaskDone(205));
        EXPECT_EQ(SceneInt("spiderState"), 2);
        EXPECT_EQ(SceneInt("waspState"), 2);
        EXPECT_TRUE(kit.StepUntil([&] { return !kit.HasItem("CH3-POLLEN-BANK"); }, 200));
        ASSERT_TRUE(kit.StepUntil([&] { return kit.MarkerShown("BANK_VAO", -200); }, 200));
        kit.Step();
        EXPECT_EQ(StarsState(), MP_STATE_RUN);
        ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 300));
        EXPECT_EQ(StarsState(), MP_STATE_INTERRUPT);
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{43});
        EndFrame("SPIDER_WASP_FIGHT_MOVIE", skip);
        EXPECT_EQ(Input(), 0);
        EXPECT_FALSE(InPlay("CATCHER_SPIDER_CLICK"));
        EXPECT_FALSE(InPlay("CATCHER_WASP_CLICK"));
        EXPECT_EQ(Alpha(kShadow), 0);
        EXPECT_EQ(Alpha(kWaspPatch), 0);
        EXPECT_EQ(Alpha("SPIDER_IDLE_VAO"), 0);
        EXPECT_TRUE(InPlay("CATCHER_ENTRYCU"));
        EXPECT_FALSE(InPlay("CATCHER_DOOR"));
    }

    ASSERT_TRUE(Open("CATCHER_ENTRYCU", kEntryCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_CAVEENTRANCE_ENTRYCU_OPEN");
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_ENTRY_KEY"), "BB_CH3_CAVEENTRANCE_ENTRYCU_KEY_CLICK");
    Give("CH3-SEAL");
    ASSERT_TRUE(kit.UseItemOn("CH3-SEAL", "CATCHER_ENTRY_KEY")) << kit.refusal;
    kit.Step(40);
    EXPECT_EQ(kit.SfxPlays("CH3-CaveEntrance/insert_medal_3"), 1);
    EXPECT_TRUE(kit.HintTaskDone(209));
    EXPECT_TRUE(Flag("isEntryOpen"));
    EXPECT_FALSE(kit.HasItem("CH3-SEAL"));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_TRUE(InPlay("CATCHER_DOOR"));
    EXPECT_FALSE(InPlay("CATCHER_ENTRYCU"));
    EXPECT_TRUE(DoorClickable());

    Reenter();
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(kit.SfxPlays(kSpiderLoop), 0);
    EXPECT_TRUE(InPlay("CATCHER_DOOR"));
    EXPECT_FALSE(InPlay("CATCHER_ENTRYCU"));
    EXPECT_FALSE(InPlay("CATCHER_SPIDER_CLICK"));
    EXPECT_TRUE(DoorClickable());
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{43});
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_DOOR", "CH3-UndergroudLake"));
    ExpectNoBox();
}

// The slingshot brings the key down with the input held until the shot ends; the key then lies in the
// grass, and its close-up gives it once, with the receive sound: a second press before the close-up has
// gone gives nothing. The close-up closes itself a moment later, and the key stays taken after a restart.
TEST_F(Chapter3_CaveEntrance, TheKeyIsShotDownAndTakenOnce) {
    Give("CH3-SLINGSHOT");
    ASSERT_TRUE(kit.UseItemOn("CH3-SLINGSHOT", "CATCHER_KEY_IN_TREE")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(SceneInt("keyState"), 1);
    EXPECT_TRUE(kit.HintTaskDone(206));
    EXPECT_EQ(kit.SfxPlays("CH3-CaveEntrance/slingshot"), 1);
    EXPECT_TRUE(AnimPlaying("SHOTGUN_VAO"));
    ASSERT_TRUE(kit.EndVertexAnimation("SHOTGUN_VAO"));
    kit.Step(40);
    EXPECT_EQ(Input(), 0);
    EXPECT_FALSE(kit.HasItem("CH3-SLINGSHOT"));
    EXPECT_EQ(Alpha("KEY_VAO"), 0);
    EXPECT_EQ(Alpha("SHOTGUN_VAO"), 0);
    EXPECT_EQ(Alpha(kKeyPicture), 255);
    EXPECT_FALSE(InPlay("CATCHER_KEY_IN_TREE"));
    EXPECT_TRUE(InPlay("CATCHER_KEYCU"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 207));

    ASSERT_TRUE(Open("CATCHER_KEYCU", kKeyCU));
    const int receives = kit.SfxPlays(kReceive);
    ASSERT_TRUE(kit.Click("CATCHER_KEY")) << kit.refusal;
    // The second press of a double click, before anything has moved.
    EXPECT_FALSE(kit.Click("CATCHER_KEY"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-RADIO-TOWER-KEY"));
    // It arrives as every item does, with the receive sound, once.
    EXPECT_EQ(kit.SfxPlays(kReceive), receives + 1);
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
    kit.Step(30);
    EXPECT_TRUE(kit.HintTaskDone(207));
    EXPECT_EQ(SceneInt("keyState"), 2);
    EXPECT_FALSE(InPlay("CATCHER_KEYCU"));
    EXPECT_EQ(Alpha(kKeyPicture), 0);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_KEY_IN_TREE"));
    EXPECT_FALSE(InPlay("CATCHER_KEYCU"));
    EXPECT_EQ(Alpha(kKeyPicture), 0);
    EXPECT_FALSE(AnimPlaying("KEY_VAO"));
    // One key, not two.
    EXPECT_TRUE(kit.Inventory()->RemoveItem(L"CH3-RADIO-TOWER-KEY"));
    EXPECT_TRUE(kit.StepUntil([&] { return !kit.HasItem("CH3-RADIO-TOWER-KEY"); }, 200));
    ExpectNoBox();
}

// The tree's close-up shows the face at its animation's first frame and answers the empty hand; the awl
// prises the face off with the input held, then the close-up closes for good and the face arrives in the
// inventory with the receive sound, the awl used up.
TEST_F(Chapter3_CaveEntrance, TheAwlPrisesTheFaceOff) {
    Give("CH3-AWL");
    ASSERT_TRUE(Open("CATCHER_TREECU", kTreeCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_CAVEENTRANCE_TREECU_OPEN");
    EXPECT_EQ(Alpha("CH3-CaveEntrance-TreeCU_mother-face-shadow_f"), 0);
    EXPECT_EQ(Alpha("FACE_VAO"), 255);
    EXPECT_TRUE(ContentKit::Anim(kit, "FACE_VAO") && !AnimPlaying("FACE_VAO"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_FACE"), "BB_CH3_CAVEENTRANCE_TREECU_FACE_CLICK");
    ASSERT_TRUE(kit.UseItemOn("CH3-AWL", "CATCHER_FACE")) << kit.refusal << " / " << OpenCloseUpId();
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-CaveEntrance/wood_creak"), 1);
    EXPECT_TRUE(AnimPlaying("FACE_VAO"));
    EXPECT_FALSE(Flag("isFaceTaken"));
    const int receives = kit.SfxPlays(kReceive);
    ASSERT_TRUE(kit.EndVertexAnimation("FACE_VAO"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-MORGANA-MOTHER-FACE"));
    EXPECT_EQ(kit.SfxPlays(kReceive), receives + 1);
    kit.Step(30);
    EXPECT_EQ(Input(), 0);
    EXPECT_TRUE(Flag("isFaceTaken"));
    EXPECT_FALSE(kit.HasItem("CH3-AWL"));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_TRUE(kit.HintTaskDone(208));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_TREECU"));
    EXPECT_EQ(Alpha(kFacePicture), 0);
    EXPECT_EQ(Alpha("FACE_VAO"), 0);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_TREECU"));
    EXPECT_EQ(Alpha(kFacePicture), 0);
    EXPECT_TRUE(kit.HasItem("CH3-MORGANA-MOTHER-FACE"));
    ExpectNoBox();
}

// The cache: the empty hand draws the lever's remark; the niche handle goes in as the lever; a press with
// any hand pulls it, the close-up closes and the stone moves aside with the input held; the way into the
// photo album is then open, also on the hint graph, and while the album is the next task the hint points
// at it without spending the button. The album entered from the cache and won leaves the cache done.
TEST_F(Chapter3_CaveEntrance, TheLeverMovesTheStoneToThePhotoAlbum) {
    OnlyTheCaveLeft();
    ASSERT_TRUE(Open("CATCHER_CACHECU", kCacheCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_CAVEENTRANCE_CACHECU_OPEN");
    EXPECT_FALSE(InPlay("CATCHER_MG"));
    EXPECT_EQ(Alpha("CH3-CaveEntrance-CacheCU_without-lever_f"), 255);
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_LEVER"), "BB_CH3_CAVEENTRANCE_CACHECU_LEVER_CLICK");
    Give("CH3-NICHE-HANDLE");
    ASSERT_TRUE(kit.UseItemOn("CH3-NICHE-HANDLE", "CATCHER_LEVER")) << kit.refusal;
    kit.Step(40);
    EXPECT_EQ(kit.SfxPlays("CH3-CaveEntrance/insert_lever"), 1);
    EXPECT_TRUE(kit.HintTaskDone(210));
    EXPECT_EQ(SceneInt("cacheState"), 1);
    EXPECT_FALSE(kit.HasItem("CH3-NICHE-HANDLE"));
    EXPECT_EQ(Alpha("CH3-CaveEntrance-CacheCU_without-lever_f"), 0);
    EXPECT_EQ(Alpha("CH3-CaveEntrance_lever-up-patch_f"), 255);
    EXPECT_EQ(Alpha("CH3-CaveEntrance_without-lever_f"), 0);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 211));

    // Any hand pulls the lever once it is in.
    Give("CH3-SEAL");
    ASSERT_TRUE(kit.UseItemOn("CH3-SEAL", "CATCHER_LEVER")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(kit.HintTaskDone(211));
    EXPECT_EQ(SceneInt("cacheState"), 2);
    EXPECT_EQ(kit.SfxPlays("CH3-CaveEntrance/open_stone_door"), 1);
    EXPECT_TRUE(AnimPlaying("STONE_VAO"));
    ASSERT_TRUE(kit.EndVertexAnimation("STONE_VAO"));
    kit.Step(40);
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(OpenCloseUpId(), "");
    kit.Inventory()->ReturnHeldItem();
    kit.Step(60);
    EXPECT_TRUE(kit.HasItem("CH3-SEAL"));
    EXPECT_TRUE(kit.HintPathOpen(kScene, kAlbum));
    EXPECT_TRUE(kit.HintPathOpen(kAlbum, kScene));
    EXPECT_EQ(Alpha("CH3-CaveEntrance_lever-up-patch_f"), 0);
    EXPECT_EQ(Alpha("STONE_VAO"), 0);
    EXPECT_TRUE(InPlay("CATCHER_CACHECU"));

    // The hint towards the album, outside the cache and in it; the button stays ready.
    Mire::HintPanelBtn *button = kit.HintButton();
    ASSERT_NE(button, nullptr);
    const auto hintAt = [&](float x, float y) {
        button->MakeReady();
        ASSERT_TRUE(kit.StepUntil([&] { return button->GetState() == Mire::kHintReady; }, 10));
        EXPECT_FALSE(kit.PressHintButton());
        EXPECT_EQ(button->GetState(), Mire::kHintReady);
        float fx = 0, fy = 0;
        ASSERT_TRUE(kit.HintFlight(fx, fy));
        EXPECT_FLOAT_EQ(fx, x);
        EXPECT_FLOAT_EQ(fy, y);
        kit.Step(200);
    };
    hintAt(1073.88f, 275);
    const size_t remarksBefore = kit.remarks.size();
    ASSERT_TRUE(Open("CATCHER_CACHECU", kCacheCU));
    EXPECT_EQ(std::count(kit.remarks.begin() + remarksBefore, kit.remarks.end(),
                         "BB_CH3_CAVEENTRANCE_CACHECU_OPEN"),
              0);
    EXPECT_TRUE(InPlay("CATCHER_MG"));
    EXPECT_FALSE(InPlay("CATCHER_LEVER"));
    EXPECT_EQ(Alpha("CH3-CaveEntrance-CacheCU_stone_f"), 0);
    EXPECT_EQ(Alpha("CH3-CaveEntrance-CacheCU_lever-top_f"), 0);
    hintAt(980, 251);

    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MG", kAlbum));
    // The album played to its two pick-ups sends the player back by itself, its task done.
    kit.Step(40);
    ContentKit::PlayTheCaveAlbum(kit);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(kit.StepUntil([&] { return IsHere(); }, 400));
    kit.Step(30);
    EXPECT_EQ(kit.GameVarInt(kAlbumState), 1);
    EXPECT_TRUE(kit.HintTaskDone(297));
    EXPECT_TRUE(kit.HasItem("CH3-BULB-INHIBITOR"));
    EXPECT_FALSE(InPlay("CATCHER_CACHECU"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{47});
    EXPECT_EQ(Alpha("STONE_VAO"), 0);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_CACHECU"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{47});
    ExpectNoBox();
}

using Chapter3_CaveEntrance_OwnKits = ContentKit::OwnKitsOnly<Chapter3_CaveEntrance>;

// A step whose object is missing still ends: without the spider's movie its frame closes at once and the
// spider guards the door; without the stone's animation the pull opens the way and gives the input back.
TEST_F(Chapter3_CaveEntrance_OwnKits, AStepWhoseObjectIsMissingStillEnds) {
    for (const char *missing : {"SPIDER_MOVIE", "STONE_VAO"}) {
        SCOPED_TRACE(missing);
        const std::string dir = MireTest::MakeTempDir((std::string("cave_without_") + missing).c_str());
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        other.SetGameVarInt(std::string(kScene) + "_cacheState", 1);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        if (std::string(missing) == "SPIDER_MOVIE") {
            ASSERT_TRUE(other.Click("CATCHER_SPIDER_CLICK_FIRST")) << other.refusal;
            ASSERT_TRUE(other.StepUntil([&] { return !other.MonologueShown(); }, 400));
            EXPECT_TRUE(LocationKit::InPlay(other, "CATCHER_SPIDER_CLICK"));
        } else {
            ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_CACHECU", kCacheCU));
            ASSERT_TRUE(other.Click("CATCHER_LEVER")) << other.refusal;
            other.Step(40);
            EXPECT_TRUE(other.HintPathOpen(kScene, kAlbum));
        }
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_FALSE(other.BoxesNaming({missing}).empty());
        EXPECT_FALSE(other.unansweredLookups.empty());
        for (const std::string &lookup : other.unansweredLookups)
            EXPECT_NE(lookup.find(missing), std::string::npos) << lookup;
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walking in as a player: the chapter's hall door leads in, only the cave left, where the hint points at
// the spider; the first meeting is kept in the halls' save; the way back leads to the forest trail, whose
// hint then points towards the cave, where the next task lies.
TEST_F(Chapter3_CaveEntrance, WalkingInThroughTheHallAndBackToTheForestTrail) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] { OnlyTheCaveLeft(); }));
    kit.Step(60);
    EXPECT_TRUE(InPlay("CATCHER_SPIDER_CLICK_FIRST"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 204));
    MeetSpider();
    EXPECT_TRUE(InPlay("CATCHER_SPIDER_CLICK"));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_spiderState"), 1);
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_204"), 1);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{40});
    Enter();
    EXPECT_TRUE(InPlay("CATCHER_SPIDER_CLICK"));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH3-ForestTrail"));
    kit.Step(30);
    // Only the cave's tasks that need no item are left: the forest trail points on to the cave.
    Give("CH3-SLINGSHOT");
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
}

} // namespace Chapter3_CaveEntrance_test
