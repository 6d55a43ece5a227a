// Morgana's room played through the window: the hammer breaks the mirror, its markers taking the glass
// away, and the niche of the picture board opens; the room follows the board's and the casket's games
// from their states alone, each state taken once, a skip before the win and the win after it both
// applied; both games entered from the room and played to their ends; every step rebuilt from the
// player's file; the strike ending without its animation; and the ways in and out.
#include "content/chapter2_3/Chapter2_MorganaRoom.h"
#include "framework/MireProfile.h"
#include "hints/HintSystem.h"
#include "objects/Text.h" // the mini-game base's inline accessors
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/Chapter2Play.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Chapter2_MorganaRoom_test {

using Room = Mire::Chapter2_MorganaRoom;

const char kScene[] = "CH2-MorganaRoom";
const char kGlassCU[] = "CH2-MorganaRoom-GlassCU";
const char kBoard[] = "CH2-Morgana-room-mg";
const char kCasket[] = "CH2-Morgana-room-mg-shkatulka";
const char kHammer[] = "CH2-HAMMER";
const char kMirror[] = "CH2-MorganaRoom_full-mirror_f";
const char kNiche[] = "CH2-MorganaRoom_close-niche-patch_f";
const char kHandle[] = "CH2-MorganaRoom_handle-with-wheel_f";
const char kClosedCasket[] = "CH2-MorganaRoom_close-casket-patch_f";
const char kKey[] = "CH2-MorganaRoom_workshop-key_f";
const char kSpiderGap[] = "CH2-MorganaRoom_without-ass-patch_f";
const char kGlass[] = "CH2-MorganaRoom-GlassCU_full-mirror_f";
const char kCracked[] = "CH2-MorganaRoom-GlassCU_after-impact_f";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_CU_GLASS", "CATCHER_MG_ROOM", "CATCHER_MG_CASKET", kMirror,
                                            kNiche,             kHandle,           kClosedCasket,       kKey,
                                            kSpiderGap,         "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kGlassCU, {"CATHCER_HAMMER", "MOLOTOK_VAO", kGlass, kCracked}}};

class Chapter2_MorganaRoom : public PlaceFixture<Room> {
protected:
    Chapter2_MorganaRoom() : PlaceFixture(kScene) {}

    int Mirror() const { return LocationKit::SceneVarInt(kit, kScene, "mirrorState"); }
    int Casket() const { return LocationKit::SceneVarInt(kit, kScene, "casketState"); }
    void SetRoomVar(const char *name, int value) {
        Mire::SetGameVarInt(Mire::WidenString(std::string(kScene) + "_" + name), value);
    }
    void SetGameState(const char *game, int state) { kit.SetGameVarInt(std::string(game) + "_GAME_STATE", state); }
    int GameState(const char *game) const { return kit.GameVarInt(std::string(game) + "_GAME_STATE", 2); }
    bool WaitForInput() {
        return kit.StepUntil([&] { return Input() == 0; }, 1500);
    }
    bool IsHere() const { return kit.Scene() && kit.Scene()->GetSceneId() == kScene; }
    void OnlyTheMirrorLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if (task != 160) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    // The mirror broken with the hammer, the strike played to its end.
    void BreakTheMirror() {
        Give(kHammer);
        ASSERT_TRUE(Open("CATCHER_CU_GLASS", kGlassCU));
        ASSERT_TRUE(kit.UseItemOn(kHammer, "CATHCER_HAMMER")) << kit.refusal;
        ASSERT_TRUE(WaitForInput());
        kit.Step(30);
    }
    // The game entered from the room, the item it waits for put in where the picture lies, the game
    // skipped: it waits with its prize shown.
    void SkipGameFromRoom(const char *wayIn, const char *game, const char *item, const std::string &spot,
                          const std::string &prize) {
        ASSERT_TRUE(LocationKit::EnterThrough(kit, wayIn, game));
        kit.Step(50);
        ContentKit::GiveItem(kit, item);
        ContentKit::PutInAndSkipToThePrize(kit, game, item, spot, prize);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(GameState(game), 4);
    }
    // What the room shows of the mirror's state: the ways in, and the pictures still shown.
    void ExpectMirror(int state) {
        SCOPED_TRACE("mirror " + std::to_string(state));
        EXPECT_EQ(Mirror(), state);
        EXPECT_EQ(InPlay("CATCHER_CU_GLASS"), state == 0);
        EXPECT_EQ(InPlay("CATCHER_MG_ROOM"), state == 1 || state == 2);
        EXPECT_EQ(Alpha(kMirror), state == 0 ? 255 : 0);
        EXPECT_EQ(Alpha(kNiche), state < 2 ? 255 : 0);
        EXPECT_EQ(Alpha(kHandle), state < 3 ? 255 : 0);
    }
    void ExpectCasket(int state) {
        SCOPED_TRACE("casket " + std::to_string(state));
        EXPECT_EQ(Casket(), state);
        EXPECT_EQ(InPlay("CATCHER_MG_CASKET"), state < 2);
        EXPECT_EQ(Alpha(kClosedCasket), state == 0 ? 255 : 0);
        EXPECT_EQ(Alpha(kKey), state < 2 ? 255 : 0);
    }
};

TEST_F(Chapter2_MorganaRoom, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
}

// The room as first entered: the mirror whole and the only way to the niche, the casket shut and open to
// play; the mirror's close-up answers the empty hand and a wrong item, and the strike's animation takes
// no click.
TEST_F(Chapter2_MorganaRoom, TheRoomAsFirstEntered) {
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/ingeneer_fireplace.ogg");
    ExpectMirror(0);
    ExpectCasket(0);
    EXPECT_EQ(Alpha(kSpiderGap), 255);
    for (const char *game : {kBoard, kCasket})
        EXPECT_TRUE(Flag(std::string(game) + "_log_GAME_NOT_STARTED")) << game;

    ASSERT_TRUE(Open("CATCHER_CU_GLASS", kGlassCU));
    EXPECT_EQ(LastRemark(), "BB_CH2_MORGANA_ROOM_MIRROR_CU_OPENED");
    EXPECT_FALSE(LocationKit::TakesMouse(kit, "MOLOTOK_VAO"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_HAMMER"), "BB_CH2_MORGANA_ROOM_MIRROR_CU_HAMMER");
    EXPECT_EQ(RemarkFor("CH2-HANDLE-WITH-WHEEL", "CATHCER_HAMMER"), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("CH2-HANDLE-WITH-WHEEL"));
    EXPECT_EQ(Mirror(), 0);
    ExpectNoBox();
}

// The hammer's strike: the input held while it plays, the glass gone at marker -200 in 0.1 s and the
// cracked glass at -210 in 0.3 s; at its end the hammer is used up, the close-up closes and the niche's
// game is open. Entered again, the mirror stays broken.
TEST_F(Chapter2_MorganaRoom, TheHammerBreaksTheMirror) {
    OnlyTheMirrorLeft();
    Give(kHammer);
    ASSERT_TRUE(Open("CATCHER_CU_GLASS", kGlassCU));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 160));
    ASSERT_TRUE(kit.UseItemOn(kHammer, "CATHCER_HAMMER"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH2-MorganaRoom/mirror_break"), 1);
    EXPECT_TRUE(ContentKit::Anim(kit, "MOLOTOK_VAO")->IsPlaying());
    EXPECT_EQ(Alpha(kGlass), 255);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.MarkerShown("MOLOTOK_VAO", -200); }, 200));
    kit.Step(12);
    EXPECT_EQ(Alpha(kGlass), 0);
    EXPECT_EQ(Alpha(kCracked), 255);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.MarkerShown("MOLOTOK_VAO", -210); }, 200));
    kit.Step(32);
    EXPECT_EQ(Alpha(kCracked), 0);
    EXPECT_EQ(Mirror(), 0);
    ASSERT_TRUE(WaitForInput());
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_TRUE(kit.HintTaskDone(160));
    EXPECT_TRUE(kit.StepUntil([&] { return !kit.HasItem(kHammer); }, 200));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    kit.Step(30);
    ExpectMirror(1);

    Reenter();
    ExpectMirror(1);
    EXPECT_FALSE(kit.HasItem(kHammer));
    ExpectNoBox();
}

// The room rebuilt from the games' states alone, each state taken once: a skipped game's state, then its
// win, each move the room on; a state seen again does nothing, whatever the room's variable says since;
// the spider's part shows once the casket has it, whatever the casket's state.
TEST_F(Chapter2_MorganaRoom, EachGameStateIsTakenOnce) {
    const struct {
        int state, mirror, casket;
    } steps[] = {{0, 0, 0}, {3, 2, 1}, {4, 2, 1}, {1, 3, 2}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.state);
        SetGameState(kBoard, step.state);
        SetGameState(kCasket, step.state);
        Reenter();
        ExpectMirror(step.mirror);
        ExpectCasket(step.casket);
    }
    // Seen already: the room's own variables stand.
    SetRoomVar("mirrorState", 1);
    SetRoomVar("casketState", 1);
    Reenter();
    ExpectMirror(1);
    ExpectCasket(1);
    EXPECT_EQ(Alpha(kSpiderGap), 255);
    Mire::SetGameVarBool(L"IsInsertCH2-PART-OF-SPIDER", true);
    Reenter();
    EXPECT_EQ(Alpha(kSpiderGap), 0);
    ExpectCasket(1);
}

// The picture board entered from the broken mirror: its picture piece put in and the game skipped; back in
// the room the niche stands open with the handle in it. Entered again, the handle taken: the game won, and
// the room shows the empty niche with no way in.
TEST_F(Chapter2_MorganaRoom, ThePictureBoardSkippedThenWon) {
    SetRoomVar("mirrorState", 1);
    Reenter();
    // The board opens with the input held.
    SkipGameFromRoom("CATCHER_MG_ROOM", kBoard, "CH2-MORGANA-PICTURE", "_board-position_f", "_lever_o");
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));
    kit.Step(50);
    ExpectMirror(2);
    EXPECT_TRUE(Flag(std::string(kBoard) + "_log_GAME_WIN_NOT_COMPLETE_WITH_INVENTORY"));

    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MG_ROOM", kBoard));
    kit.Step(50);
    ASSERT_TRUE(kit.Click(std::string(kBoard) + "_lever_o")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return IsHere(); }, 1500));
    kit.Step(50);
    EXPECT_EQ(GameState(kBoard), 1);
    EXPECT_TRUE(kit.HasItem("CH2-HANDLE-WITH-WHEEL"));
    ExpectMirror(3);
    Reenter();
    ExpectMirror(3);
    ExpectNoBox();
}

// The casket entered from the room: the spider's part put in, the game skipped and the key taken; back in
// the room the casket stands open and empty, the spider whole, the way in gone.
TEST_F(Chapter2_MorganaRoom, TheCasketPlayedToTheKey) {
    SkipGameFromRoom("CATCHER_MG_CASKET", kCasket, "CH2-PART-OF-SPIDER", "_payk1_f", "_detal_a");
    ASSERT_TRUE(kit.Click(std::string(kCasket) + "_detal_a")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return IsHere(); }, 1500));
    kit.Step(50);
    EXPECT_EQ(GameState(kCasket), 1);
    EXPECT_TRUE(kit.HasItem("CH2-WORKSHOP-KEY"));
    ExpectCasket(2);
    EXPECT_EQ(Alpha(kSpiderGap), 0);
    Reenter();
    ExpectCasket(2);
    EXPECT_EQ(Alpha(kSpiderGap), 0);
    ExpectNoBox();
}

using Chapter2_MorganaRoom_OwnKits = ContentKit::OwnKitsOnly<Chapter2_MorganaRoom>;

// Without its animation the strike still ends: the mirror broken, the hammer used up, the input back.
TEST_F(Chapter2_MorganaRoom_OwnKits, TheStrikeEndsWithoutItsAnimation) {
    const std::string dir = MireTest::MakeTempDir("morgana_room_no_hammer");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "MOLOTOK_VAO", dir));
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    ContentKit::GiveItem(other, kHammer);
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_CU_GLASS", kGlassCU));
    ASSERT_TRUE(other.UseItemOn(kHammer, "CATHCER_HAMMER"));
    other.Step(40);
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_EQ(LocationKit::OpenCloseUpId(other), "");
    EXPECT_EQ(LocationKit::SceneVarInt(other, kScene, "mirrorState"), 1);
    EXPECT_TRUE(LocationKit::InPlay(other, "CATCHER_MG_ROOM"));
    EXPECT_FALSE(other.HasItem(kHammer));
    EXPECT_EQ(other.BoxesNaming({"MOLOTOK_VAO"}).size(), 1u);
    EXPECT_FALSE(other.unansweredLookups.empty());
    other.unansweredLookups.clear();
    other.Stop();
}

// Walking in as a player through the chapter's hall, the hammer in hand and only the mirror left: the hint
// points at the mirror, the hammer breaks it, the halls' save keeps it; the way back leads to the Santos
// house.
TEST_F(Chapter2_MorganaRoom, WalkingInThroughTheHall) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] {
        OnlyTheMirrorLeft();
        Give(kHammer);
    }));
    kit.Step(60);
    EXPECT_EQ(Alpha(kMirror), 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 160));
    BreakTheMirror();
    ExpectMirror(1);
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_mirrorState"), 1);
    EXPECT_FALSE(kit.HasItem(kHammer));
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_160"), 1);
    Enter();
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH2-SantosHouse"));
}

} // namespace Chapter2_MorganaRoom_test
