// Morgana's child room played through the window: the leaflet read, the tracing paper laid and traced with
// the pencil while the scene is shut, which gives the way through the forest; the spider pulled out of the
// wall with the pliers, the clicks coming back a quarter second after; the encyclopedia built anew at
// every opening, its page task current again on page 0 until its spider is taken; the fuse; the album
// game played from the room, a skip leaving its way open, the hint leading into it with the face; every
// step rebuilt from the player's file; the steps whose object is missing still ending; and the ways in
// from the hall and the parents' house.
#include "content/chapter2_3/Chapter3_MorganaChildroom.h"
#include "content/minigames_ch3_bonus/Chapter3_Album_MiniGame.h"
#include "framework/MireProfile.h"
#include "gameui/BookTextImg.h"
#include "gameui/MotionCatcher.h"
#include "hints/HintSystem.h"
#include "objects/Text.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Chapter3_MorganaChildroom_test {

using ChildRoom = Mire::Chapter3_MorganaChildroom;

const char kScene[] = "CH3-MorganaChildroom";
const char kTableCU[] = "CH3-MorganaChildroom-TableCU";
const char kWallCU[] = "CH3-MorganaChildroom-WallBricksCU";
const char kShelfCU[] = "CH3-MorganaChildroom-CyclopediaCU";
const char kBookCU[] = "CH3-MorganaChildroom-CyclopediaCUspider";
const char kAlbum[] = "CH3-MorganaChildroom-albumMG";
const char kLeaflet[] = "CATCHER_LEAFLET";
const char kShelfWay[] = "CATCHER_CYCLOPEDIACU";     // the folder's own: the script never names it
const char kBookWay[] = "CATCHER_CYCLOPEDIACU_BOOK"; // the folder's own, in the bookshelf close-up
const char kAlbumClosed[] = "CH3-MorganaChildroom_close-mg-album-patch_f";
const char kAlbumSolved[] = "CH3-MorganaChildroom_without-pictures-mg-album-patch_f";
const char kSpiderPatch[] = "CH3-MorganaChildroom_figure-1-spider-patch_f";
const std::string kPage = std::string(kBookCU) + "_";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kTablePatches = {"leaflet_f", "without-paper-patch_f", "without-hatching_f"};
const std::vector<std::string> kSceneIds = {"CATCHER_TABLECU",
                                            "CATCHER_WALLBRICKSCU",
                                            "CATCHER_MINIGAME",
                                            "CH3-MorganaChildroom_leaflet_f",
                                            "CH3-MorganaChildroom_without-paper-patch_f",
                                            "CH3-MorganaChildroom_without-hatching_f",
                                            kSpiderPatch,
                                            kAlbumClosed,
                                            kAlbumSolved,
                                            "inv_CH3-BICKFORD-FUSE_o",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kTableCU,
     {kLeaflet, "CH3-MorganaChildroom-TableCU_leaflet_f",
      "CH3-MorganaChildroom-TableCU_without-paper-patch_f", "CH3-MorganaChildroom-TableCU_without-hatching_f",
      "PENCIL_MOVIE"}},
    {kWallCU, {"CATCHER_SPIDER", "SPIDER_VAO", "CH3-MorganaChildroom-WallBricksCU_spider-vao-patch_f"}},
    {kShelfCU, {kBookWay}},
    {kBookCU,
     {kPage + "corner-left_f", kPage + "corner-right_f", kPage + "picture-from-page-1_f",
      kPage + "corner-right-unactive_f", kPage + "picture-from-page-2_f", kPage + "corner-left-unactive_f",
      "inv_CH3-FIGURE-1-SPIDER_o"}},
};
const std::vector<std::string> kWrongItemRemarks = {"bb_you_must_try_something_else", "bb_this_wont_help",
                                                    "bb_its_not_what_i_need"};

class Chapter3_MorganaChildroom : public PlaceFixture<ChildRoom> {
protected:
    Chapter3_MorganaChildroom() : PlaceFixture(kScene) {}

    void SetSceneInt(const std::string &name, int value) {
        kit.SetGameVarInt(std::string(kScene) + "_" + name, value);
    }
    bool IsHere() const { return kit.Scene() && kit.Scene()->GetSceneId() == kScene; }
    int CursorKind(const char *catcher) const {
        auto *found = dynamic_cast<Mire::MotionCatcher *>(kit.Object(catcher));
        return found ? found->mCursorKind : -1;
    }
    bool IsWrongItemRemark(const std::string &remark) const {
        return std::find(kWrongItemRemarks.begin(), kWrongItemRemarks.end(), remark) !=
               kWrongItemRemarks.end();
    }
    // Every task but the room's own done: the hint button has only these left.
    void OnlyTheRoomLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if (task < 190 || task > 197) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    // The table waiting for a tool: the empty hand draws the remark that names what is needed, another item a
    // wrong-item remark, and with the tool in the inventory the hint points at its task; then it is used.
    void UseOnTheLeaflet(const char *needRemark, const char *tool, int task) {
        EXPECT_EQ(RemarkFor("NOTHING", kLeaflet), needRemark);
        EXPECT_TRUE(IsWrongItemRemark(RemarkFor("CH3-PLIERS", kLeaflet)));
        Give(tool);
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, task));
        ASSERT_TRUE(kit.UseItemOn(tool, kLeaflet)) << kit.refusal;
    }
    bool TurnPage(bool next) {
        if (!kit.Click(kPage + (next ? "corner-right_f" : "corner-left_f"))) return false;
        kit.Step(50);
        return true;
    }
};

// The room as first entered: the table with its leaflet, the spider in the wall, the album shut and its
// game's way open; the table's leaflet takes with the take cursor.
TEST_F(Chapter3_MorganaChildroom, TheRoomAsFirstEntered) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/firehouse_2floor.ogg");
    for (const char *id : {"CATCHER_TABLECU", "CATCHER_WALLBRICKSCU", "CATCHER_MINIGAME"})
        EXPECT_TRUE(InPlay(id)) << id;
    for (const std::string &patch : kTablePatches)
        EXPECT_EQ(Alpha("CH3-MorganaChildroom_" + patch), 255) << patch;
    EXPECT_EQ(Alpha(kSpiderPatch), 255);
    EXPECT_EQ(Alpha(kAlbumClosed), 255);
    EXPECT_EQ(Alpha(kAlbumSolved), 0);
    ASSERT_TRUE(Open("CATCHER_TABLECU", kTableCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_MORGANACHILDROOM_TABLECU_OPEN");
    EXPECT_EQ(CursorKind(kLeaflet), 4);
    EXPECT_TRUE(kit.JournalNotes().empty());
    ExpectNoBox();
}

// The table: the leaflet is read whatever is held (note 39); the paper and then the pencil each answer the
// empty hand and another item apart; the pencil traces the sketch with the scene shut until the movie
// ends, which files note 38, opens the way between the forest trail and the street before the station,
// uses the pencil up and closes the table for good. Entered again, the table shows the sketch.
TEST_F(Chapter3_MorganaChildroom, TheLeafletIsTracedIntoTheSketch) {
    OnlyTheRoomLeft();
    ASSERT_TRUE(Open("CATCHER_TABLECU", kTableCU));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 193));
    Give("CH3-PLIERS");
    ASSERT_TRUE(kit.UseItemOn("CH3-PLIERS", kLeaflet)) << kit.refusal;
    kit.Step(30);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{39});
    EXPECT_TRUE(kit.HintTaskDone(193));
    EXPECT_EQ(SceneInt("tableState"), 1);
    EXPECT_EQ(CursorKind(kLeaflet), 3);
    if (kit.HeldItem() != "NOTHING") kit.Inventory()->ReturnHeldItem();
    kit.Step(60);
    EXPECT_EQ(Alpha("CH3-MorganaChildroom-TableCU_leaflet_f"), 0);
    EXPECT_EQ(Alpha("CH3-MorganaChildroom_leaflet_f"), 0);

    UseOnTheLeaflet("BB_CH3_MORGANACHILDROOM_TABLE_CU_CLICK_NEED_PAPER", "CH3-TRACING-PAPER", 194);
    kit.Step(30);
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaChildroom/insert_paper"), 1);
    EXPECT_TRUE(kit.HintTaskDone(194));
    EXPECT_EQ(SceneInt("tableState"), 2);
    EXPECT_EQ(Alpha("CH3-MorganaChildroom-TableCU_without-paper-patch_f"), 0);
    EXPECT_EQ(Alpha("CH3-MorganaChildroom-TableCU_without-hatching_f"), 255);

    UseOnTheLeaflet("BB_CH3_MORGANACHILDROOM_TABLE_CU_CLICK_NEED_PENCIL", "CH3-PENCIL", 195);
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-EntomologistHouse/wax_pencil"), 1);
    ASSERT_TRUE(kit.EndMovie("PENCIL_MOVIE"));
    kit.Step(40);
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(LastRemark(), "BB_CH3_MORGANACHILDROOM_TABLECU_AFTER_DRAW");
    EXPECT_EQ(kit.GameVarInt("IS_SCRETCH_PLACED"), 1);
    EXPECT_TRUE(kit.HintPathOpen("CH3-ForestTrail", "CH1-StreetBeforeStation"));
    EXPECT_TRUE(kit.HintPathOpen("CH1-StreetBeforeStation", "CH3-ForestTrail"));
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{39, 38}));
    EXPECT_FALSE(kit.HasItem("CH3-PENCIL"));
    EXPECT_TRUE(kit.HintTaskDone(195));
    EXPECT_TRUE(kit.HintTaskDone(196));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_TABLECU"));
    for (const std::string &patch : kTablePatches)
        EXPECT_EQ(Alpha("CH3-MorganaChildroom_" + patch), 0) << patch;

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_TABLECU"));
    for (const std::string &patch : kTablePatches)
        EXPECT_EQ(Alpha("CH3-MorganaChildroom_" + patch), 0) << patch;
    EXPECT_EQ(kit.GameVarInt("IS_SCRETCH_PLACED"), 1);
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{39, 38}));
    ExpectNoBox();
}

// The wall: the empty hand and another item are answered; the pliers pull the spider out with the scene
// shut until the animation ends, are used up and give the spider figure; the close-up closes and the
// clicks come back a quarter second later. Entered again, the wall is done.
TEST_F(Chapter3_MorganaChildroom, ThePliersPullTheSpiderOutOfTheWall) {
    OnlyTheRoomLeft();
    ASSERT_TRUE(Open("CATCHER_WALLBRICKSCU", kWallCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_MORGANACHILDROOM_WALLBRICKSCU_OPEN");
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_SPIDER"), "BB_CH3_MORGANACHILDROOM_WALLBRICKS_CU_CLICK");
    EXPECT_TRUE(IsWrongItemRemark(RemarkFor("CH3-PENCIL", "CATCHER_SPIDER")));
    Give("CH3-PLIERS");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 197));
    ASSERT_TRUE(kit.UseItemOn("CH3-PLIERS", "CATCHER_SPIDER")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-MorganaChildroom/spider_pliers"), 1);
    EXPECT_EQ(kit.Object("SPIDER_VAO")->mLayer, 4);
    ASSERT_TRUE(kit.EndVertexAnimation("SPIDER_VAO"));
    const double pulled = Scene()->GetGuiClock();
    EXPECT_EQ(SceneInt("spiderState"), 1);
    EXPECT_TRUE(kit.HintTaskDone(197));
    EXPECT_EQ(Input(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 200));
    EXPECT_NEAR(Scene()->GetGuiClock() - pulled, 0.25, 0.05);
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-FIGURE-1-SPIDER"));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(kit.HasItem("CH3-PLIERS"));
    EXPECT_FALSE(InPlay("CATCHER_WALLBRICKSCU"));
    EXPECT_EQ(Alpha(kSpiderPatch), 0);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_WALLBRICKSCU"));
    EXPECT_EQ(Alpha(kSpiderPatch), 0);
    EXPECT_TRUE(kit.HasItem("CH3-FIGURE-1-SPIDER"));
    ExpectNoBox();
}

// The encyclopedia: a book of two pages built at every opening of its close-up and gone at its closing,
// its texts in their font on their pages; turning to page 1 does the page task, back to page 0 makes it
// current again until the spider figure between the pages is taken, after which it stays done. The fuse
// on the floor is picked up.
TEST_F(Chapter3_MorganaChildroom, TheEncyclopediaIsANewBookAtEveryOpening) {
    OnlyTheRoomLeft();
    ASSERT_TRUE(Open(kShelfWay, kShelfCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_MORGANACHILDROOM_CYCLOPEDIACU_OPEN");
    ASSERT_TRUE(Open(kBookWay, kBookCU));
    Mire::BookTextImg *book = Scene()->GetBook();
    ASSERT_NE(book, nullptr);
    kit.Step(40);
    EXPECT_EQ(book->GetCurrentPage(), 0);
    EXPECT_EQ(book->LastPage(), 1);
    std::vector<std::wstring> keys;
    for (const auto &[page, part] : book->mParts)
        if (auto *text = dynamic_cast<Mire::TextML *>(part.Get())) {
            keys.push_back(text->mTextKey);
            EXPECT_EQ(text->mLayer, 4);
            EXPECT_EQ(page, text->mTextKey == L"TT_CH2_MORGANACHILDROOM_CYCLOPEDIA_BOOK_TEXT_1" ? 0 : 1);
        }
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"TT_CH2_MORGANACHILDROOM_CYCLOPEDIA_BOOK_TEXT_1",
                                               L"TT_CH2_MORGANACHILDROOM_CYCLOPEDIA_BOOK_TEXT_2"}));
    EXPECT_EQ(Alpha(kPage + "picture-from-page-1_f"), 255);
    EXPECT_EQ(Alpha("inv_CH3-FIGURE-1-SPIDER_o"), 0);

    ASSERT_TRUE(TurnPage(true)) << kit.refusal;
    EXPECT_EQ(book->GetCurrentPage(), 1);
    EXPECT_TRUE(kit.HintTaskDone(192));
    EXPECT_EQ(Alpha("inv_CH3-FIGURE-1-SPIDER_o"), 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 191));
    ASSERT_TRUE(TurnPage(false)) << kit.refusal;
    EXPECT_FALSE(kit.HintTaskDone(192)); // current again
    ASSERT_TRUE(TurnPage(true)) << kit.refusal;
    ASSERT_TRUE(kit.Click("inv_CH3-FIGURE-1-SPIDER_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-FIGURE-1-SPIDER"));
    EXPECT_TRUE(Flag("spiderInTaken"));
    EXPECT_TRUE(kit.HintTaskDone(191));
    ASSERT_TRUE(TurnPage(false)) << kit.refusal;
    EXPECT_TRUE(kit.HintTaskDone(192));

    const Mire::ObjHandle<Mire::BookTextImg> first = book;
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    EXPECT_EQ(Scene()->GetBook(), nullptr);
    kit.Step(40);
    EXPECT_EQ(first.Get(), nullptr);
    ASSERT_TRUE(Open(kBookWay, kBookCU));
    ASSERT_NE(Scene()->GetBook(), nullptr);
    EXPECT_NE(Scene()->GetBook(), first.Get());
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    ASSERT_TRUE(kit.Click("inv_CH3-BICKFORD-FUSE_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-BICKFORD-FUSE"));
    EXPECT_TRUE(kit.HintTaskDone(190));
    Reenter();
    EXPECT_TRUE(kit.HasItem("CH3-BICKFORD-FUSE"));
    EXPECT_TRUE(kit.HintTaskDone(191));
    EXPECT_TRUE(kit.HintTaskDone(192));
    ExpectNoBox();
}

// The album game played from the room: skipped (state 4) it waits for its seal and leaves the album's way
// in play with no note, as a skip found on entry does; the seal taken solves it, and the room shows the
// album solved with note 44, at once on every entry.
TEST_F(Chapter3_MorganaChildroom, TheAlbumGameIsPlayedFromTheRoom) {
    kit.SetGameVarInt(std::string(kAlbum) + "_GAME_STATE", 4);
    Reenter();
    EXPECT_TRUE(InPlay("CATCHER_MINIGAME"));
    EXPECT_EQ(Alpha(kAlbumClosed), 0);
    EXPECT_EQ(Alpha(kAlbumSolved), 0);
    EXPECT_TRUE(kit.JournalNotes().empty());
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    Enter();

    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MINIGAME", kAlbum));
    kit.Step(40);
    auto *game = dynamic_cast<Mire::Chapter3_Album_MiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    Give("CH3-MORGANA-MOTHER-FACE");
    MiniGameTestKit::ClickWithItem(kit, "CH3-MORGANA-MOTHER-FACE", game->GetApplyObj());
    kit.Step(40);
    ContentKit::PressSkipButton(kit, game);
    EXPECT_EQ(kit.GameVarInt(std::string(kAlbum) + "_GAME_STATE"), 4);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Object("inv_CH3-SEAL_o")->IsMouseActive(); }, 400));
    ASSERT_TRUE(kit.Click("inv_CH3-SEAL_o")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return IsHere(); }, 1500));
    kit.Step(30);
    EXPECT_EQ(kit.GameVarInt(std::string(kAlbum) + "_GAME_STATE"), 1);
    EXPECT_TRUE(kit.HintTaskDone(298));
    EXPECT_TRUE(kit.HintTaskDone(299));
    EXPECT_FALSE(InPlay("CATCHER_MINIGAME"));
    EXPECT_EQ(Alpha(kAlbumSolved), 255);
    EXPECT_EQ(Alpha(kAlbumClosed), 0);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{44});

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_MINIGAME"));
    EXPECT_EQ(Alpha(kAlbumSolved), 255);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{44});
    ExpectNoBox();
}

// Walking into the album game with the face: in the room the hint points at the game's way in, inside at
// the face's task; the face put in starts the game, and the player's file keeps it after a restart.
TEST_F(Chapter3_MorganaChildroom, TheHintLeadsIntoTheAlbumGameWithTheFace) {
    for (int task = 1; task <= kLastTask; ++task)
        if (task != 298 && task != 299) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    Give("CH3-MORGANA-MOTHER-FACE");
    Reenter();
    float x = 0, y = 0;
    bool elsewhere = false;
    ASSERT_TRUE(kit.HintTarget(x, y, elsewhere));
    EXPECT_TRUE(elsewhere);
    Mire::BaseGameObj *wayIn = kit.Object("CATCHER_MINIGAME");
    ASSERT_NE(wayIn, nullptr);
    EXPECT_FLOAT_EQ(x, wayIn->mX);
    EXPECT_FLOAT_EQ(y, wayIn->mY);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));

    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MINIGAME", kAlbum));
    kit.Step(40);
    auto *game = dynamic_cast<Mire::Chapter3_Album_MiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 298));
    MiniGameTestKit::ClickWithItem(kit, "CH3-MORGANA-MOTHER-FACE", game->GetApplyObj());
    kit.Step(40);
    EXPECT_TRUE(kit.HintTaskDone(298));
    EXPECT_EQ(game->GetGameState(), 0);
    ExpectNoBox();

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarInt(std::string(kAlbum) + "_GAME_STATE"), 0);
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_298"), 1);
    EXPECT_FALSE(kit.HasItem("CH3-MORGANA-MOTHER-FACE"));
    ASSERT_TRUE(kit.EnterScene(kAlbum));
    kit.Step(40);
    game = dynamic_cast<Mire::Chapter3_Album_MiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetApplyObj(), nullptr);
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_BOX")) << kit.refusal;
    kit.Step(5);
    EXPECT_TRUE(Mire::GetGameVarBool(Mire::WidenString(std::string(kAlbum) + "_IS_BOX_OPEN")));
}

using Chapter3_MorganaChildroom_OwnKits = ContentKit::OwnKitsOnly<Chapter3_MorganaChildroom>;

// A step whose object is missing still ends: without the pencil's movie the sketch is traced at once;
// without the spider's animation the spider figure comes out and the clicks come back.
TEST_F(Chapter3_MorganaChildroom_OwnKits, AStepWhoseObjectIsMissingStillEnds) {
    {
        const std::string dir = MireTest::MakeTempDir("child_room_no_pencil");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "PENCIL_MOVIE", dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        other.SetGameVarInt(std::string(kScene) + "_tableState", 2);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ContentKit::GiveItem(other, "CH3-PENCIL");
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_TABLECU", kTableCU));
        ASSERT_TRUE(other.UseItemOn("CH3-PENCIL", kLeaflet)) << other.refusal;
        other.Step(40);
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_EQ(other.GameVarInt("IS_SCRETCH_PLACED"), 1);
        EXPECT_EQ(LocationKit::OpenCloseUpId(other), "");
        EXPECT_FALSE(other.BoxesNaming({"PENCIL_MOVIE"}).empty());
        EXPECT_FALSE(other.unansweredLookups.empty());
        other.unansweredLookups.clear();
        other.Stop();
    }
    {
        const std::string dir = MireTest::MakeTempDir("child_room_no_spider");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "SPIDER_VAO", dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ContentKit::GiveItem(other, "CH3-PLIERS");
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_WALLBRICKSCU", kWallCU));
        ASSERT_TRUE(other.UseItemOn("CH3-PLIERS", "CATCHER_SPIDER")) << other.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(other, "CH3-FIGURE-1-SPIDER"));
        EXPECT_EQ(LocationKit::InputLayer(other), 0);
        EXPECT_EQ(LocationKit::OpenCloseUpId(other), "");
        EXPECT_FALSE(other.BoxesNaming({"SPIDER_VAO"}).empty());
        EXPECT_FALSE(other.unansweredLookups.empty());
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walking in as a player: from the parents' house, its door open, the hint points at the way in while the
// room's tasks lie inside; inside it points at the leaflet, read there and kept in the player's file; the
// way back leads to the house. The chapter's hall door leads in too.
TEST_F(Chapter3_MorganaChildroom, WalkingInFromTheHouseAndTheHall) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    OnlyTheRoomLeft();
    for (const char *flag : {"isDoorLogicUnlock", "isDoorUnlocked"})
        Mire::SetGameVarBool(Mire::WidenString(std::string("CH3-ParentsHouse_") + flag), true);
    kit.SetGameVarInt("CH3-ParentsHouse_fireStates", 2);
    ASSERT_TRUE(kit.EnterScene("CH3-ParentsHouse"));
    kit.Step(50);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_T_MORGANA_CHILDREN_ROOM", kScene));
    kit.Step(30);
    EXPECT_EQ(Alpha("CH3-MorganaChildroom_leaflet_f"), 255);
    ASSERT_TRUE(Open("CATCHER_TABLECU", kTableCU));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 193));
    ASSERT_TRUE(kit.Click(kLeaflet)) << kit.refusal;
    kit.Step(30);
    ExpectNoBox();
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_tableState"), 1);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{39});
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_193"), 1);
    Enter();
    EXPECT_EQ(Alpha("CH3-MorganaChildroom_leaflet_f"), 0);
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH3-ParentsHouse"));

    ASSERT_TRUE(kit.EnterScene("PH_Chapter3"));
    kit.Step(50);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_Chapter3_to_CH3_MorganaChildroom", kScene));
    EXPECT_TRUE(InPlay("CATCHER_TABLECU"));
    ExpectNoBox();
}

} // namespace Chapter3_MorganaChildroom_test
