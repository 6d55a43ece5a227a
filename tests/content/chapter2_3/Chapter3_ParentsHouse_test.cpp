// The parents' house played through the window: the board laid over the burning floor with the scene shut
// for half a second; the bucket poured on the fire in a frame that ends alike watched or skipped; the
// ashes searched only once the fire is out; the wrench on the bolt, kept for the balloon unless that is
// done; the scissors on the chair's spring; the key game at the door, whose win alone opens it, once;
// every step rebuilt from the player's file; the steps whose object is missing still ending; and the
// ways in from the chapter's hall and out to the seafront and the child room.
#include "content/chapter2_3/Chapter3_ParentsHouse.h"
#include "content/minigames_ch3_bonus/Chapter3_ParentsHouse_Key_MiniGame.h"
#include "framework/MireProfile.h"
#include "hints/HintSystem.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Chapter3_ParentsHouse_test {

using House = Mire::Chapter3_ParentsHouse;

const char kScene[] = "CH3-ParentsHouse";
const char kTubeCU[] = "CH3-ParentsHouse-TubeCU";
const char kChairCU[] = "CH3-ParentsHouse-ChairCU";
const char kAshesCU[] = "CH3-ParentsHouse-TheAshesCU";
const char kKeyGame[] = "CH3-ParentsHouse-KeyMG";
const char kChildRoom[] = "CH3-MorganaChildroom";
const char kChildRoomWay[] = "CATHCER_T_MORGANA_CHILDREN_ROOM";
const char kKeyGameWay[] = "CATHCER_T_MG";
const char kBoard[] = "CATHCER_PUT_BOARD";
const char kBucket[] = "CATHCER_APP_BUCKET";
const char kAshes[] = "CATCHER_CLOSEUP_ASHES";
const char kFloor[] = "CH3-ParentsHouse_floor-without-board-patch_f";
const char kMovie[] = "FIRE_OFF_MOVIE";
const char kFireLoop[] = "CH3-ParentsHouse/fire_loop";
const char kFireOutSound[] = "CH3-ParentsHouse/roilk_fire";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kFire = {"fire_Animation",
                                        "CH3-ParentsHouse_fire-time-patch_f",
                                        "CH3-ParentsHouse_smoldering-1_lm2",
                                        "CH3-ParentsHouse_smoldering-2_lm2",
                                        "CH3-ParentsHouse_smoldering-3_lm2",
                                        "CH3-ParentsHouse_smoldering-4_lm2"};
const std::vector<std::string> kSceneIds = {kChildRoomWay,
                                            kKeyGameWay,
                                            kBoard,
                                            kBucket,
                                            "CATCHER_CLOSEUP_TUBE",
                                            "CATCHER_CLOSEUP_CHAIR",
                                            kAshes,
                                            kMovie,
                                            "PARENTHOUSE_FIRE_PE",
                                            "fire_Animation",
                                            "CH3-ParentsHouse_fire-time-patch_f",
                                            "CH3-ParentsHouse_smoldering-1_lm2",
                                            "CH3-ParentsHouse_smoldering-2_lm2",
                                            "CH3-ParentsHouse_smoldering-3_lm2",
                                            "CH3-ParentsHouse_smoldering-4_lm2",
                                            kFloor,
                                            "CH3-ParentsHouse_bolt-patch_f",
                                            "CH3-ParentsHouse_tube-patch_f",
                                            "CH3-ParentsHouse_full-chair-patch_f",
                                            "CH3-ParentsHouse_spring-patch_f",
                                            "CH3-ParentsHouse_igniter-patch_f",
                                            "CH3-ParentsHouse_bunch-of-keys-patch_f",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kTubeCU, {"CATHCER_APPLY_WHENCH", "CATHCER_TAKE_TUBE", "KLUCH_BOLT_VAO"}},
    {kChairCU,
     {"CATHCER_APPLY_SCISSORS", "CATHCER_TAKE_SPRING", "NOGNICI_KRESLO_VAO", "NOGNICI_KRESLO_DOWN_VAO",
      "CH3-ParentsHouse-ChairCU_vao-patch_f"}},
    {kAshesCU, {"inv_CH3-IGNITER_o", "inv_CH3-BUNCH-OF-KEYS_o"}},
};

class Chapter3_ParentsHouse : public PlaceFixture<House> {
protected:
    Chapter3_ParentsHouse() : PlaceFixture(kScene) {}

    void SetSceneInt(const std::string &name, int value) {
        kit.SetGameVarInt(std::string(kScene) + "_" + name, value);
    }
    int KeyGameState() const { return kit.GameVarInt(std::string(kKeyGame) + "_GAME_STATE", 2); }
    bool IsHere() const { return kit.Scene() && kit.Scene()->GetSceneId() == kScene; }
    bool DoorMoving() const {
        Mire::VaoDoors *door = IsHere() ? Scene()->GetDoor() : nullptr;
        return door && (door->IsPlaying() || door->mFrame > 0);
    }
    // Every task but the house's own done: the hint button has only these left.
    void OnlyTheHouseLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if (task < 216 || task > 223) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    // The fire put out as the player's file keeps it.
    void FireOutInTheFile() {
        SetSceneInt("fireStates", 2);
        SetFlag("isDoorLogicUnlock");
    }
    // The board in hand laid over the floor, the input back.
    void LayTheBoard() {
        ASSERT_TRUE(kit.UseItemOn("CH3-BOARD", kBoard)) << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 200));
        kit.Step(30);
    }
    // The key game entered at the door, the keys put in and the rest skipped; back in the house.
    void WinTheKeyGame() {
        ASSERT_TRUE(LocationKit::EnterThrough(kit, kKeyGameWay, kKeyGame));
        kit.Step(40);
        auto *game = dynamic_cast<Mire::Chapter3_ParentsHouse_Key_MiniGame *>(kit.Scene());
        ASSERT_NE(game, nullptr);
        Give("CH3-BUNCH-OF-KEYS");
        MiniGameTestKit::ClickWithItem(kit, "CH3-BUNCH-OF-KEYS", game->GetApplyObj());
        kit.Step(40);
        ContentKit::PressSkipButton(kit, game);
        ASSERT_TRUE(kit.StepUntil([&] { return IsHere(); }, 1500));
        kit.Step(5);
    }
};

// The house as first entered: the floor burning, the fire out of reach of the bucket, the ashes and the
// door shut; the board catcher answers the empty hand and the bucket with the board remark, another item
// with the wrong-item remark.
TEST_F(Chapter3_ParentsHouse, TheHouseAsFirstEntered) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/firehouse.ogg");
    EXPECT_EQ(kit.SfxPlays(kFireLoop), 1);
    EXPECT_TRUE(InPlay(kBoard));
    for (const char *id : {kBucket, kAshes, kKeyGameWay, kChildRoomWay})
        EXPECT_FALSE(InPlay(id)) << id;
    EXPECT_EQ(Alpha(kFloor), 255);
    for (const std::string &id : kFire)
        EXPECT_EQ(Alpha(id), 255) << id;
    ASSERT_NE(Scene()->GetDoor(), nullptr);
    EXPECT_FLOAT_EQ(Scene()->GetDoor()->mX, kit.Object(kChildRoomWay)->mX + 5);
    EXPECT_TRUE(Flag(std::string(kKeyGame) + "_log_GAME_NOT_STARTED"));

    EXPECT_EQ(RemarkFor("NOTHING", kBoard), "BB_CH3_PARENT_HOUSE_PUT_BOARD");
    EXPECT_EQ(RemarkFor("CH3-WACKET-BUCKET", kBoard), "BB_CH3_PARENT_HOUSE_PUT_BOARD");
    EXPECT_EQ(RemarkFor("CH3-SCISSORS", kBoard), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("CH3-WACKET-BUCKET"));
    EXPECT_EQ(SceneInt("fireStates"), 0);
    ExpectNoBox();
}

// The board shuts the scene for half a second and brings the bucket's catcher in; the bucket's frame,
// watched to the movie's end or skipped (the movie then ending after the frame has gone), puts the fire
// out alike: the fire gone, the bucket used up, the ashes and the key game open. Entered again, the house
// shows it all from the player's file.
TEST_F(Chapter3_ParentsHouse, TheBoardAndTheBucketPutTheFireOut) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        OnlyTheHouseLeft();
        Enter();
        Give("CH3-BOARD");
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 220));
        ASSERT_TRUE(kit.UseItemOn("CH3-BOARD", kBoard)) << kit.refusal;
        const double laid = Scene()->GetGuiClock();
        kit.Step();
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.HeldItem(), "NOTHING");
        EXPECT_EQ(kit.SfxPlays("CH3-ParentsHouse/board"), 1);
        EXPECT_TRUE(kit.HintTaskDone(220));
        EXPECT_EQ(SceneInt("fireStates"), 1);
        ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 200));
        EXPECT_NEAR(Scene()->GetGuiClock() - laid, 0.5, 0.05);
        kit.Step(30);
        EXPECT_FALSE(kit.HasItem("CH3-BOARD"));
        EXPECT_EQ(Alpha(kFloor), 0);
        EXPECT_FALSE(InPlay(kBoard));
        EXPECT_TRUE(InPlay(kBucket));
        EXPECT_EQ(RemarkFor("NOTHING", kBucket), "BB_CH3_PARENT_HOUSE_PUT_BACKET");
        EXPECT_EQ(RemarkFor("CH3-SCISSORS", kBucket), "bb_you_must_try_something_else");
        Give("CH3-WACKET-BUCKET");
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 221));
        EXPECT_TRUE(ContentKit::Heard(kit, kFireLoop));

        ASSERT_TRUE(kit.UseItemOn("CH3-WACKET-BUCKET", kBucket)) << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 200));
        // The movie and its sound start with the frame's first phrase.
        ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays(kFireOutSound) == 1; }, 200));
        EXPECT_TRUE(ContentKit::Heard(kit, kFireOutSound));
        EXPECT_EQ(SceneInt("fireStates"), 1);
        if (skip) {
            ASSERT_TRUE(kit.SkipMonologues());
            ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetMonolog() == nullptr; }, 400));
            kit.EndMovie(kMovie); // its end finds the frame gone
        } else {
            ASSERT_TRUE(kit.EndMovie(kMovie));
            ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetMonolog() == nullptr; }, 400));
        }
        kit.Step(30);
        EXPECT_EQ(SceneInt("fireStates"), 2);
        // The frame's sound stops with it, the fire's loop has faded out.
        EXPECT_FALSE(ContentKit::Heard(kit, kFireOutSound));
        EXPECT_FALSE(ContentKit::Heard(kit, kFireLoop));
        EXPECT_TRUE(Flag("isDoorLogicUnlock"));
        EXPECT_TRUE(kit.HintTaskDone(221));
        EXPECT_FALSE(kit.HasItem("CH3-WACKET-BUCKET"));
        EXPECT_EQ(kit.HeldItem(), "NOTHING");
        EXPECT_EQ(Input(), 0);
        EXPECT_EQ(Alpha(kMovie), 0);
        for (const std::string &id : kFire)
            EXPECT_EQ(Alpha(id), 0) << id;
        EXPECT_FALSE(InPlay(kBucket));
        EXPECT_TRUE(InPlay(kAshes));
        EXPECT_TRUE(InPlay(kKeyGameWay));
        EXPECT_FALSE(InPlay(kChildRoomWay));
        EXPECT_TRUE(kit.HintPathOpen(kScene, kKeyGame));
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 222));

        Reenter();
        EXPECT_EQ(kit.SfxPlays(kFireOutSound), 0);
        EXPECT_FALSE(ContentKit::Heard(kit, kFireLoop));
        EXPECT_EQ(Alpha(kFloor), 0);
        for (const std::string &id : kFire)
            EXPECT_EQ(Alpha(id), 0) << id;
        EXPECT_FALSE(InPlay(kBoard));
        EXPECT_FALSE(InPlay(kBucket));
        EXPECT_TRUE(InPlay(kAshes));
        EXPECT_TRUE(InPlay(kKeyGameWay));
        EXPECT_FALSE(kit.MonologueShown());
        ExpectNoBox();
    }
}

// The ashes stay shut while the fire burns, whatever their flags say; once it is out the igniter and the
// keys are picked up there, each patch going with its item, and the ashes close for good after both.
TEST_F(Chapter3_ParentsHouse, TheAshesAreSearchedOnlyAfterTheFire) {
    for (const int fire : {0, 1}) {
        SCOPED_TRACE(fire);
        SetSceneInt("fireStates", fire);
        SetFlag("isTake_IGNITER");
        Reenter();
        EXPECT_FALSE(InPlay(kAshes));
    }
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    FireOutInTheFile();
    OnlyTheHouseLeft();
    for (const int task : {220, 221})
        kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    Enter();
    ASSERT_TRUE(Open(kAshes, kAshesCU));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 222));
    ASSERT_TRUE(kit.Click("inv_CH3-IGNITER_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-IGNITER"));
    EXPECT_TRUE(kit.HintTaskDone(222));
    EXPECT_TRUE(Flag("isTake_IGNITER"));
    EXPECT_EQ(Alpha("CH3-ParentsHouse_igniter-patch_f"), 0);
    EXPECT_EQ(Alpha("CH3-ParentsHouse_bunch-of-keys-patch_f"), 255);
    EXPECT_EQ(OpenCloseUpId(), kAshesCU);
    ASSERT_TRUE(kit.Click("inv_CH3-BUNCH-OF-KEYS_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-BUNCH-OF-KEYS"));
    kit.Step(40);
    EXPECT_TRUE(kit.HintTaskDone(223));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay(kAshes));
    EXPECT_EQ(Alpha("CH3-ParentsHouse_bunch-of-keys-patch_f"), 0);

    Reenter();
    EXPECT_FALSE(InPlay(kAshes));
    EXPECT_EQ(Alpha("CH3-ParentsHouse_igniter-patch_f"), 0);
    EXPECT_TRUE(kit.HasItem("CH3-IGNITER"));
    EXPECT_TRUE(kit.HasItem("CH3-BUNCH-OF-KEYS"));
    ExpectNoBox();
}

// The wrench turns the bolt with the scene shut until its animation ends; it goes back to the inventory
// unless it has already loosened the balloon, where it is used up. The loose tube is taken, which closes
// its close-up for good. Entered again, the house shows it from the player's file.
TEST_F(Chapter3_ParentsHouse, TheWrenchLoosensTheTube) {
    for (const bool balloonDone : {false, true}) {
        SCOPED_TRACE(balloonDone ? "balloon loosened before" : "balloon still to do");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        OnlyTheHouseLeft();
        Mire::SetGameVarBool(L"isWHENCHOnbaloon", balloonDone);
        Enter();
        ASSERT_TRUE(Open("CATCHER_CLOSEUP_TUBE", kTubeCU));
        EXPECT_EQ(LastRemark(), "BB_CH3_PARENT_HOUSE_TUBE_CU_OPEN");
        EXPECT_FALSE(InPlay("CATHCER_TAKE_TUBE"));
        EXPECT_FALSE(LocationKit::TakesMouse(kit, "KLUCH_BOLT_VAO"));
        EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_APPLY_WHENCH"), "BB_CH3_PARENT_HOUSE_TUBE_CU_WRENCH_CLICK");
        EXPECT_EQ(RemarkFor("CH3-SCISSORS", "CATHCER_APPLY_WHENCH"), "bb_you_must_try_something_else");
        Give("CH3-WHENCH");
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 216));
        ASSERT_TRUE(kit.UseItemOn("CH3-WHENCH", "CATHCER_APPLY_WHENCH")) << kit.refusal;
        kit.Step();
        EXPECT_EQ(Input(), 1);
        EXPECT_EQ(kit.SfxPlays("CH3-ParentsHouse/wrench_rust"), 1);
        ASSERT_TRUE(kit.EndVertexAnimation("KLUCH_BOLT_VAO"));
        kit.Step(40);
        EXPECT_EQ(Input(), 0);
        EXPECT_TRUE(Mire::GetGameVarBool(L"isWHENCHOntube"));
        EXPECT_EQ(kit.HasItem("CH3-WHENCH"), !balloonDone);
        EXPECT_EQ(kit.HeldItem(), "NOTHING");
        EXPECT_TRUE(kit.HintTaskDone(216));
        EXPECT_EQ(SceneInt("isTubeState"), 1);
        EXPECT_EQ(Alpha("CH3-ParentsHouse_bolt-patch_f"), 0);
        EXPECT_FALSE(InPlay("CATHCER_APPLY_WHENCH"));
        EXPECT_TRUE(InPlay("CATHCER_TAKE_TUBE"));
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 217));

        // Left with the tube loose, the close-up shows the bolt turned.
        Reenter();
        ASSERT_TRUE(Open("CATCHER_CLOSEUP_TUBE", kTubeCU));
        EXPECT_TRUE(ContentKit::AtLastFrame(kit, "KLUCH_BOLT_VAO"));
        EXPECT_FALSE(InPlay("CATHCER_APPLY_WHENCH"));
        ASSERT_TRUE(kit.Click("CATHCER_TAKE_TUBE")) << kit.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-PIPE"));
        kit.Step(40);
        EXPECT_TRUE(kit.HintTaskDone(217));
        EXPECT_EQ(OpenCloseUpId(), "");
        EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_TUBE"));
        EXPECT_EQ(Alpha("CH3-ParentsHouse_tube-patch_f"), 0);

        Reenter();
        EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_TUBE"));
        EXPECT_EQ(Alpha("CH3-ParentsHouse_tube-patch_f"), 0);
        EXPECT_EQ(Alpha("CH3-ParentsHouse_bolt-patch_f"), 0);
        EXPECT_TRUE(kit.HasItem("CH3-PIPE"));
        ExpectNoBox();
    }
}

// The scissors cut the chair's spring with the scene shut until the cut ends and are used up; the spring
// is taken, which closes the chair for good.
TEST_F(Chapter3_ParentsHouse, TheScissorsCutTheSpring) {
    OnlyTheHouseLeft();
    ASSERT_TRUE(Open("CATCHER_CLOSEUP_CHAIR", kChairCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_PARENT_HOUSE_CHAIR_CU_OPEN");
    EXPECT_FALSE(InPlay("CATHCER_TAKE_SPRING"));
    for (const char *id :
         {"NOGNICI_KRESLO_VAO", "NOGNICI_KRESLO_DOWN_VAO", "CH3-ParentsHouse-ChairCU_vao-patch_f"})
        EXPECT_FALSE(LocationKit::TakesMouse(kit, id)) << id;
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_APPLY_SCISSORS"), "BB_CH3_PARENT_HOUSE_CHAIR_CU_APP_CLICK");
    EXPECT_EQ(RemarkFor("CH3-WACKET-BUCKET", "CATHCER_APPLY_SCISSORS"), "bb_you_must_try_something_else");
    Give("CH3-SCISSORS");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 218));
    ASSERT_TRUE(kit.UseItemOn("CH3-SCISSORS", "CATHCER_APPLY_SCISSORS")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-ParentsHouse/spring_cut"), 1);
    ASSERT_TRUE(kit.EndVertexAnimation("NOGNICI_KRESLO_DOWN_VAO"));
    kit.Step();
    EXPECT_EQ(Input(), 1); // the drop alone does not end the cut
    ASSERT_TRUE(kit.EndVertexAnimation("NOGNICI_KRESLO_VAO"));
    kit.Step(40);
    EXPECT_EQ(Input(), 0);
    EXPECT_FALSE(kit.HasItem("CH3-SCISSORS"));
    EXPECT_TRUE(kit.HintTaskDone(218));
    EXPECT_EQ(SceneInt("chairState"), 1);
    EXPECT_EQ(Alpha("CH3-ParentsHouse_full-chair-patch_f"), 0);
    EXPECT_TRUE(InPlay("CATHCER_TAKE_SPRING"));
    EXPECT_FALSE(InPlay("CATHCER_APPLY_SCISSORS"));
    ASSERT_TRUE(kit.Click("CATHCER_TAKE_SPRING")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-SPRING"));
    kit.Step(40);
    EXPECT_TRUE(kit.HintTaskDone(219));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_CHAIR"));
    EXPECT_EQ(Alpha("CH3-ParentsHouse_spring-patch_f"), 0);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_CLOSEUP_CHAIR"));
    EXPECT_EQ(Alpha("CH3-ParentsHouse_full-chair-patch_f"), 0);
    EXPECT_EQ(Alpha("CH3-ParentsHouse_spring-patch_f"), 0);
    EXPECT_TRUE(kit.HasItem("CH3-SPRING"));
    ExpectNoBox();
}

// The key game's states 0, 3 and 4 only note themselves and leave the door shut; its win, played from the
// door, opens it once: the child room's way comes in, the key game's goes, and the next entry finds the
// door open without swinging it again. The open door leads into the child room.
TEST_F(Chapter3_ParentsHouse, OnlyTheKeyGamesWinOpensTheDoorOnce) {
    FireOutInTheFile();
    const struct {
        int state;
        const char *flag;
    } notes[] = {{0, "_log_GAME_IN_PROCESS"},
                 {3, "_log_GAME_WIN_NOT_COMPLETE_WITHOUT_INVENTORY"},
                 {4, "_log_GAME_WIN_NOT_COMPLETE_WITH_INVENTORY"}};
    for (const auto &note : notes) {
        SCOPED_TRACE(note.state);
        kit.SetGameVarInt(std::string(kKeyGame) + "_GAME_STATE", note.state);
        Reenter();
        EXPECT_TRUE(Flag(std::string(kKeyGame) + note.flag));
        EXPECT_FALSE(Flag("isDoorUnlocked"));
        EXPECT_TRUE(InPlay(kKeyGameWay));
        EXPECT_FALSE(InPlay(kChildRoomWay));
        EXPECT_EQ(kit.SfxPlays("misc/door_open"), 0);
    }
    kit.SetGameVarInt(std::string(kKeyGame) + "_GAME_STATE", 2);
    Reenter();

    WinTheKeyGame();
    EXPECT_EQ(KeyGameState(), 1);
    EXPECT_TRUE(Flag(std::string(kKeyGame) + "_log_GAME_WIN"));
    EXPECT_TRUE(Flag("isDoorUnlocked"));
    ASSERT_TRUE(kit.StepUntil([&] { return DoorMoving(); }, 100));
    EXPECT_EQ(kit.SfxPlays("misc/door_open"), 1);
    EXPECT_TRUE(InPlay(kChildRoomWay));
    EXPECT_FALSE(InPlay(kKeyGameWay));
    EXPECT_TRUE(kit.HintPathOpen(kScene, kChildRoom));

    Reenter();
    kit.Step(60);
    EXPECT_EQ(kit.SfxPlays("misc/door_open"), 0);
    EXPECT_TRUE(InPlay(kChildRoomWay));
    EXPECT_FALSE(InPlay(kKeyGameWay));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, kChildRoomWay, kChildRoom));
    ExpectNoBox();
}

using Chapter3_ParentsHouse_OwnKits = ContentKit::OwnKitsOnly<Chapter3_ParentsHouse>;

// A step whose object is missing still ends: without the fire-out movie the frame closes at once with the
// fire out; without the bolt's animation the bolt is loosened and the input comes back.
TEST_F(Chapter3_ParentsHouse_OwnKits, AStepWhoseObjectIsMissingStillEnds) {
    {
        const std::string dir = MireTest::MakeTempDir("parents_house_no_movie");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, kMovie, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        other.SetGameVarInt(std::string(kScene) + "_fireStates", 1);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ContentKit::GiveItem(other, "CH3-WACKET-BUCKET");
        ASSERT_TRUE(other.UseItemOn("CH3-WACKET-BUCKET", kBucket)) << other.refusal;
        ASSERT_TRUE(other.StepUntil(
            [&] {
                return !other.MonologueShown() && other.GameVarInt(std::string(kScene) + "_fireStates") == 2;
            },
            600));
        other.Step(30);
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_FALSE(other.HasItem("CH3-WACKET-BUCKET"));
        EXPECT_TRUE(LocationKit::InPlay(other, kKeyGameWay));
        EXPECT_FALSE(other.BoxesNaming({kMovie}).empty());
        EXPECT_FALSE(other.unansweredLookups.empty());
        other.unansweredLookups.clear();
        other.Stop();
    }
    {
        const std::string dir = MireTest::MakeTempDir("parents_house_no_bolt");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "KLUCH_BOLT_VAO", dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ContentKit::GiveItem(other, "CH3-WHENCH");
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_CLOSEUP_TUBE", kTubeCU));
        ASSERT_TRUE(other.UseItemOn("CH3-WHENCH", "CATHCER_APPLY_WHENCH")) << other.refusal;
        other.Step(40);
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_EQ(LocationKit::SceneVarInt(other, kScene, "isTubeState"), 1);
        EXPECT_TRUE(LocationKit::InPlay(other, "CATHCER_TAKE_TUBE"));
        EXPECT_TRUE(other.HasItem("CH3-WHENCH"));
        EXPECT_FALSE(other.BoxesNaming({"KLUCH_BOLT_VAO"}).empty());
        EXPECT_FALSE(other.unansweredLookups.empty());
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walking in as a player: the chapter's hall door leads in, the board in hand and only the house left; the
// hint points at the burning floor, the board is laid and the halls' save keeps it; the way back leads to
// the seafront.
TEST_F(Chapter3_ParentsHouse, WalkingInThroughTheHall) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] {
        OnlyTheHouseLeft();
        Give("CH3-BOARD");
    }));
    kit.Step(60);
    EXPECT_EQ(Alpha(kFloor), 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 220));
    LayTheBoard();
    EXPECT_TRUE(InPlay(kBucket));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_fireStates"), 1);
    EXPECT_FALSE(kit.HasItem("CH3-BOARD"));
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_220"), 1);
    Enter();
    EXPECT_EQ(Alpha(kFloor), 0);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH3-Seafront"));
}

} // namespace Chapter3_ParentsHouse_test
