// Morgana's room played through the window: the bonus chapter started from the main menu's bonus content
// into the awakening, which holds the input; the window's and the mother's videos, each also left half
// seen; the terrarium's stone and mat, the diary and the cube in either order, the chest and its search,
// the casket and its scroll, the pillow and the handle; the door's slab (whatever the hand holds) and
// spring, then the door into the parents' house; the hint at each step; steps whose close-up or object is
// gone still giving the input back; all as the player's file keeps it.
#include "content/bonus_chapter/CE_MorganaRoom.h"
#include "framework/MireProfile.h"
#include "frontend/CeMain.h"
#include "frontend/MainMenuScene.h"
#include "frontend/MirethorneApp.h"
#include "gameui/BookTextImg.h"
#include "gameui/HardMode.h"
#include "hints/HintSystem.h"
#include "objects/MovieObj.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "objects/VertexAnimObj.h"
#include "framework/MireWidgetManager.h"
#include "platform/MireString.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/XmlScene.h"
#include "tests/content/BonusPlay.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace CE_MorganaRoom_test {

using Room = Mire::CE_MorganaRoom;

const char kScene[] = "CE-MorganaRoom";
const char kTerrarium[] = "CE-MorganaRoom-BrokenTerrariumCU";
const char kCasket[] = "CE-MorganaRoom-CasketCU";
const char kDoor[] = "CE-MorganaRoom-DoorToHallCU";
const char kTable[] = "CE-MorganaRoom-NoteChild";
const char kChest[] = "CE-MorganaRoom-ChestCU";
const char kPillows[] = "CE-Morgana-room-PillowsCU";
const char kTry[] = "bb_you_must_try_something_else";

// Typed from the room's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {
    "WINDOW", "CATCHER_DOOR", "CATCHER_MOTHER", "CATCHER_TERRARIUM_CU", "CATCHER_DOOR_CU", "CATCHER_TABLE_CU",
    "CATCHER_CHEST_CU", "CATCHER_PILLOW_CU", "PARENTS_HOUSE", "CATHCER_HO", "CE-MorganaRoom_glaz_f",
    "CE-MorganaRoom_full-terrarium-patch_f", "CE-MorganaRoom_spider", "CE-MorganaRoom_mother", "Mother_VAO",
    "CE-MorganaRoom_stone_f", "CE-MorganaRoom_closed-box-patch_f", "CE-MorganaRoom_mascot_f",
    "CE-MorganaRoom_slab_f", "CE-MorganaRoom_spring_f", "CE-MorganaRoom_cube_f",
    "CE-MorganaRoom_closed-chest-patch_f", "CE-MorganaRoom_chest-without-cube_f", "CE-MorganaRoom_pillowhole_f",
    "CE-MorganaRoom_handle_o", "TERARIUM_BROKE_VIDEO", "MOTHER_LEAVE_VIDEO", "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kTerrarium, {"TAKE_MAT", "inv_CE-STONE_o"}},
    {kCasket,
     {"ADD_SPIDER_BUTT", "CATCHER_SCROL_CU", "inv_CE-MASCOT_o", "CE-MorganaRoom-CasketCU_without-spider-butt-patch_f",
      "CE-MorganaRoom-CasketCU_close-casket_f"}},
    {kDoor, {"SLAB", "Slab01_VAO", "Spring01_VAO"}},
    {kTable,
     {"DIARY", "inv_CE-CUBE_o", "CE-MorganaRoom-NoteChild_close-diary_f", "CE-MorganaRoom-NoteChild_open-diary_f",
      "CE-MorganaRoom-NoteChild_corner-left_f", "CE-MorganaRoom-NoteChild_corner-right_f",
      "CE-MorganaRoom-NoteChild_picture-spider-first-page_f", "CE-MorganaRoom-NoteChild_picture-boy-first-page_f",
      "CE-MorganaRoom-NoteChild_picture-girl-first-page_f", "CE-MorganaRoom-NoteChild_picture-cake-second-page_f",
      "CE-MorganaRoom-NoteChild_picture-with-father-second-page_f"}},
    {kChest, {"ADD_CUBE", "CE-MorganaRoom-ChestCU_without-cube-patch_f", "CE-MorganaRoom-ChestCU_chest-close-patch_f"}},
    {kPillows, {"PILLOW_CUT", "Glass_VAO", "CE-Morgana-room-PillowsCU_pillow-hole_f", "inv_CE-HANDLE_o"}},
};

// The awakening holds the input for 3.83 s from the room's start.
constexpr int kAwakeningSteps = 383;

class CE_MorganaRoom : public PlaceFixture<Room> {
protected:
    CE_MorganaRoom() : PlaceFixture(kScene) {}

    // Awake and the input free, as every later visit finds the room.
    void Awake() {
        SetFlag("IS_ALREADY_AWAKENING");
        Reenter();
    }
    // A new player, awake in the room.
    void AwakeAnew() {
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        SetFlag("IS_ALREADY_AWAKENING");
        Enter();
    }
    // The hint tasks of steps a test's player has behind them.
    void Done(std::initializer_list<int> tasks) {
        for (int task : tasks)
            kit.Hints()->CompleteTask(task);
    }
    // The pointer away from the door, which then swings shut if it opened under it.
    void PointerAway() {
        kit.MoveMouse(100, 740);
        kit.Step(150);
    }
    // The hint button points at the task, and the press was for that task.
    void ExpectHintAt(int task) {
        EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, task));
        EXPECT_EQ(kit.Hints()->GetLastHintNumber(), task);
    }
    // The item's use on a close-up catcher locks the input until its step is over.
    void UseAndWait(const char *item, const char *catcher) {
        if (!kit.HasItem(item)) Give(item);
        ASSERT_TRUE(kit.UseItemOn(item, catcher)) << kit.refusal;
        kit.Step();
        EXPECT_EQ(Input(), 1) << catcher;
        ASSERT_TRUE(ContentKit::WaitForInput(kit)) << catcher;
        kit.Step(10);
    }
    void TakeItem(const char *pickUp, const char *item) {
        ASSERT_TRUE(kit.Click(pickUp)) << kit.refusal;
        ASSERT_TRUE(LocationKit::WaitForItem(kit, item));
    }
    // The window clicked: the video runs framed by its monologue.
    void BreakTheTerrarium() {
        ASSERT_TRUE(kit.Click("WINDOW")) << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return Playing("TERARIUM_BROKE_VIDEO"); }, 100));
    }
    void CallTheMother() {
        ASSERT_TRUE(kit.Click("CATCHER_MOTHER")) << kit.refusal;
        ASSERT_TRUE(kit.StepUntil([&] { return Playing("MOTHER_LEAVE_VIDEO"); }, 300));
    }
    // The video's end closes its monologue and gives the room back.
    void VideoEnds(const char *movie) {
        ASSERT_TRUE(kit.EndMovie(movie));
        ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown() && Input() == 0; }, 300)) << movie;
        kit.Step(60);
    }
    bool DoorOpen() const {
        Mire::VaoDoors *door = Scene()->GetDoor();
        return door && door->mFrame > 0;
    }
};

TEST_F(CE_MorganaRoom, FoldersHoldEveryIdTheScriptNames) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/Ambients_CE/CE_morgana_room.ogg");
    EXPECT_EQ(Scene()->GetBackCatcher(), nullptr);
    for (int task = 351; task <= 362; ++task)
        EXPECT_NE(kit.Hints()->FindTask(task), nullptr) << task;
    ExpectNoBox();
}

// The first visit: the eye covers the view and the input stays with the awakening for 3.83 s, then the
// second remark and journal note 72; the door answers that it is locked, the terrarium and door close-ups
// can't be opened. A later visit shows no eye, says nothing and takes clicks at once.
TEST_F(CE_MorganaRoom, TheAwakeningHoldsTheInputOnTheFirstVisitOnly) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    kit.remarks.clear();
    ASSERT_TRUE(kit.EnterScene(kScene));
    int steps = 0;
    while (Input() == 1 && steps < 1000) {
        kit.Step();
        ++steps;
    }
    // The room came up within the entering steps, at most a few before the first counted one.
    EXPECT_LE(steps, kAwakeningSteps);
    EXPECT_GE(steps, kAwakeningSteps - 12);
    EXPECT_EQ(kit.remarks,
              (std::vector<std::string>{"BB_CE_MORGANAROOM_FIRST_OPEN", "BB_CE_MORGANAROOM_SECOND_OPEN"}));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{72});
    EXPECT_TRUE(Flag("IS_ALREADY_AWAKENING"));
    const Mire::BaseGameObj *eye = kit.Object("CE-MorganaRoom_glaz_f");
    ASSERT_NE(eye, nullptr);
    EXPECT_LT(eye->mY + eye->mHeight / 2, 0); // slid above the view
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_DOOR"), "BB_CH3_MORGANAROOM_DOOR_IS_CLOSED");
    EXPECT_FALSE(InPlay("CATCHER_TERRARIUM_CU"));
    EXPECT_FALSE(InPlay("CATCHER_DOOR_CU"));
    EXPECT_FALSE(InPlay("CATCHER_MOTHER"));
    EXPECT_FALSE(InPlay("PARENTS_HOUSE"));

    const size_t remarks = kit.remarks.size();
    Reenter();
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(Alpha("CE-MorganaRoom_glaz_f"), 0);
    EXPECT_EQ(kit.remarks.size(), remarks);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{72});
    ExpectNoBox();
}

// The window breaks the terrarium: note 58 at once, the video framed by its monologue; left while it
// runs, the next visit shows its end without playing it again.
TEST_F(CE_MorganaRoom, LeftDuringTheTerrariumVideoTheRoomShowsItsEnd) {
    Awake();
    Done({356});
    ExpectHintAt(357);
    BreakTheTerrarium();
    EXPECT_TRUE(Flag("IS_TERRARIUM_BROKEN"));
    EXPECT_TRUE(kit.HintTaskDone(357));
    EXPECT_TRUE(kit.MonologueShown());
    EXPECT_GE(kit.SfxPlays("CE_morgana_room/stone_street"), 1);

    Reenter();
    EXPECT_FALSE(Playing("TERARIUM_BROKE_VIDEO"));
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(Alpha("CE-MorganaRoom_full-terrarium-patch_f"), 0);
    EXPECT_EQ(Alpha("CE-MorganaRoom_spider"), 0);
    EXPECT_TRUE(ContentKit::Anim(kit, "Mother_VAO")->IsPlaying());
    EXPECT_TRUE(DoorOpen());
    EXPECT_FALSE(InPlay("WINDOW"));
    for (const char *catcher : {"CATCHER_MOTHER", "CATCHER_TERRARIUM_CU", "CATCHER_DOOR_CU"})
        EXPECT_TRUE(InPlay(catcher)) << catcher;
    EXPECT_FALSE(InPlay("CATCHER_DOOR"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{58});

    // The mother's video, seen to its end: she is gone and the door shut.
    CallTheMother();
    EXPECT_TRUE(Flag("IS_MOTHER_LEAVE"));
    VideoEnds("MOTHER_LEAVE_VIDEO");
    PointerAway();
    EXPECT_EQ(Alpha("CE-MorganaRoom_mother"), 0);
    EXPECT_FALSE(ContentKit::Anim(kit, "Mother_VAO")->mVisible);
    EXPECT_FALSE(InPlay("CATCHER_MOTHER"));
    EXPECT_FALSE(DoorOpen());
    EXPECT_FALSE(InPlay("PARENTS_HOUSE"));
    ExpectNoBox();
}

// The terrarium's video seen to its end gives the spider's remark; the mother's video left half seen
// leaves her gone and the door shut on the next visit.
TEST_F(CE_MorganaRoom, LeftDuringTheMothersVideoSheIsGoneNextTime) {
    Awake();
    BreakTheTerrarium();
    EXPECT_TRUE(ContentKit::Heard(kit, "CE_morgana_room/stone_street"));
    VideoEnds("TERARIUM_BROKE_VIDEO");
    EXPECT_FALSE(ContentKit::Heard(kit, "CE_morgana_room/stone_street")); // stopped with the video
    EXPECT_EQ(LastRemark(), "BB_CE_MORGANAROOM_SPIDER_LEAVE");
    EXPECT_EQ(Alpha("CE-MorganaRoom_spider"), 0);
    EXPECT_TRUE(DoorOpen());
    EXPECT_TRUE(InPlay("CATCHER_MOTHER"));

    CallTheMother();
    Reenter();
    PointerAway();
    EXPECT_FALSE(Playing("MOTHER_LEAVE_VIDEO"));
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(Alpha("CE-MorganaRoom_mother"), 0);
    EXPECT_FALSE(InPlay("CATCHER_MOTHER"));
    EXPECT_FALSE(DoorOpen());
    EXPECT_TRUE(InPlay("CATCHER_DOOR_CU"));
    ExpectNoBox();
}

// The terrarium: the mat can't be taken before the stone; the stone, then the mat, which closes the
// close-up for good and comes with the item sound.
TEST_F(CE_MorganaRoom, TheStoneThenTheMat) {
    SetFlag("IS_TERRARIUM_BROKEN");
    SetFlag("IS_MOTHER_LEAVE");
    Awake();
    Done({356, 357, 359});
    ExpectHintAt(358);
    ASSERT_TRUE(Open("CATCHER_TERRARIUM_CU", kTerrarium));
    EXPECT_EQ(LastRemark(), "BB_CE_MORGANAROOM_TERRARIUM_CU_OPEN");
    EXPECT_FALSE(InPlay("TAKE_MAT"));
    TakeItem("inv_CE-STONE_o", "CE-STONE");
    EXPECT_TRUE(Flag("IS_STONE_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(358));
    EXPECT_TRUE(InPlay("TAKE_MAT"));
    ExpectHintAt(351);
    ASSERT_TRUE(kit.Click("TAKE_MAT")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-MAT"));
    EXPECT_TRUE(Flag("IS_MAT_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(351));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_TERRARIUM_CU"));
    EXPECT_EQ(Alpha("CE-MorganaRoom_stone_f"), 0);

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_TERRARIUM_CU"));
    EXPECT_TRUE(kit.HasItem("CE-MAT"));
    EXPECT_TRUE(kit.HasItem("CE-STONE"));
    ExpectNoBox();
}

// The table's catcher leaves play once the diary was read and the cube taken, in either order; until
// then the diary opens again on every visit of the close-up.
TEST_F(CE_MorganaRoom, TheTableIsDoneAfterTheDiaryAndTheCubeInEitherOrder) {
    for (const bool diaryFirst : {true, false}) {
        SCOPED_TRACE(diaryFirst ? "diary first" : "cube first");
        AwakeAnew();
        ASSERT_TRUE(Open("CATCHER_TABLE_CU", kTable));
        EXPECT_EQ(LastRemark(), "BB_CE_MORGANAROOM_TABLE_CU_OPEN");
        if (diaryFirst) {
            ASSERT_TRUE(kit.Click("DIARY")) << kit.refusal;
            kit.Step(40);
            EXPECT_TRUE(Flag("IS_BOOK_READED"));
            ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
            EXPECT_TRUE(InPlay("CATCHER_TABLE_CU"));
            // Read again on the next visit, the cube still there.
            ASSERT_TRUE(Open("CATCHER_TABLE_CU", kTable));
            EXPECT_TRUE(InPlay("DIARY"));
            TakeItem("inv_CE-CUBE_o", "CE-CUBE");
        } else {
            TakeItem("inv_CE-CUBE_o", "CE-CUBE");
            EXPECT_TRUE(InPlay("CATCHER_TABLE_CU"));
            ASSERT_TRUE(kit.Click("DIARY")) << kit.refusal;
            kit.Step(40);
        }
        EXPECT_TRUE(kit.HintTaskDone(356));
        EXPECT_FALSE(InPlay("CATCHER_TABLE_CU"));
        EXPECT_EQ(Alpha("CE-MorganaRoom_cube_f"), 0);
        Reenter();
        EXPECT_FALSE(InPlay("CATCHER_TABLE_CU"));
        EXPECT_EQ(Alpha("CE-MorganaRoom_cube_f"), 0);
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{59});
        EXPECT_TRUE(kit.HasItem("CE-CUBE"));
        ExpectNoBox();
    }
}

// The diary: closed on its second page it opens on the first next time; closed on the first, on the
// first. It shows its page pictures only once opened.
TEST_F(CE_MorganaRoom, TheDiaryOpensOnItsFirstPageAgain) {
    Awake();
    for (const bool turned : {true, false}) {
        SCOPED_TRACE(turned ? "closed on the second page" : "closed on the first page");
        ASSERT_TRUE(Open("CATCHER_TABLE_CU", kTable));
        const std::string spider = "CE-MorganaRoom-NoteChild_picture-spider-first-page_f";
        const std::string cake = "CE-MorganaRoom-NoteChild_picture-cake-second-page_f";
        EXPECT_EQ(Alpha(spider), 0);
        ASSERT_TRUE(kit.Click("DIARY")) << kit.refusal;
        kit.Step(60);
        Mire::BookTextImg *diary = Scene()->GetDiary();
        ASSERT_NE(diary, nullptr);
        EXPECT_EQ(diary->GetCurrentPage(), 0);
        EXPECT_EQ(Alpha(spider), 255);
        EXPECT_EQ(Alpha("CE-MorganaRoom-NoteChild_open-diary_f"), 255);
        if (turned) {
            ASSERT_TRUE(kit.Click("CE-MorganaRoom-NoteChild_corner-right_f")) << kit.refusal;
            kit.Step(60);
            EXPECT_EQ(diary->GetCurrentPage(), 1);
            EXPECT_EQ(Alpha(cake), 255);
            EXPECT_EQ(Alpha(spider), 0);
        }
        ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
        EXPECT_EQ(Scene()->GetDiary(), nullptr);
        EXPECT_EQ(SceneInt("BTI_BOOK_PAGE_NUMBER"), 0);
    }
    ExpectNoBox();
}

// The casket: the empty hand and another item are answered; the spider's body opens the lid while the
// room takes no clicks; then the scroll and the mascot. Its close-up adds note 51 each time it opens.
TEST_F(CE_MorganaRoom, TheCasketTakesTheSpidersBodyAndGivesTheMascot) {
    Awake();
    ASSERT_TRUE(Open("CATCHER_CASKET_CU", kCasket));
    EXPECT_EQ(LastRemark(), "BB_CE_MORGANAROOM_CASKET_CU_OPEN");
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{51});
    EXPECT_FALSE(InPlay("CATCHER_SCROL_CU"));
    EXPECT_EQ(RemarkFor("NOTHING", "ADD_SPIDER_BUTT"), "BB_CH3_MORGANAROOM_CASKET_ADD_SOMETHING_CU");
    EXPECT_EQ(RemarkFor("CE-STONE", "ADD_SPIDER_BUTT"), kTry);
    EXPECT_TRUE(kit.HasItem("CE-STONE"));
    Done({356, 357, 358, 351, 359});
    Give("CE-SPIDER-BUTT");
    ExpectHintAt(354);
    UseAndWait("CE-SPIDER-BUTT", "ADD_SPIDER_BUTT");
    EXPECT_GE(kit.SfxPlays("CE_morgana_room/insert_spider_part"), 1);
    EXPECT_GE(kit.SfxPlays("CE_morgana_room/open_box_02"), 1);
    EXPECT_TRUE(Flag("IS_SPIDER_BUTT_ADDED"));
    EXPECT_FALSE(kit.HasItem("CE-SPIDER-BUTT"));
    EXPECT_EQ(Alpha("CE-MorganaRoom-CasketCU_close-casket_f"), 0);
    EXPECT_FALSE(InPlay("ADD_SPIDER_BUTT"));
    EXPECT_TRUE(InPlay("CATCHER_SCROL_CU"));
    EXPECT_EQ(Alpha("CE-MorganaRoom_closed-box-patch_f"), 0);

    ASSERT_TRUE(Open("CATCHER_SCROL_CU", "CE-MorganaRoom-ScrollCU"));
    ASSERT_TRUE(kit.Click("CLOSE_SCROL")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId() == kCasket; }, 200));
    kit.Step(30);

    ExpectHintAt(355);
    TakeItem("inv_CE-MASCOT_o", "CE-MASCOT");
    EXPECT_TRUE(Flag("IS_MASCOT_TAKEN"));
    EXPECT_TRUE(kit.HintTaskDone(355));
    EXPECT_EQ(Alpha("CE-MorganaRoom_mascot_f"), 0);
    // The casket's catcher stays in play.
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    Reenter();
    EXPECT_EQ(Alpha("CE-MorganaRoom_closed-box-patch_f"), 0);
    EXPECT_EQ(Alpha("CE-MorganaRoom_mascot_f"), 0);
    ASSERT_TRUE(Open("CATCHER_CASKET_CU", kCasket));
    EXPECT_TRUE(InPlay("CATCHER_SCROL_CU"));
    EXPECT_FALSE(InPlay("ADD_SPIDER_BUTT"));
    ExpectNoBox();
}

// Closed under a running lid, the casket and the chest still hand the input back and end their steps.
TEST_F(CE_MorganaRoom, ALidWhoseCloseUpIsGoneStillGivesTheInputBack) {
    Awake();
    const struct {
        const char *catcher, *closeUp, *item, *use, *flag, *patch;
    } lids[] = {{"CATCHER_CASKET_CU", kCasket, "CE-SPIDER-BUTT", "ADD_SPIDER_BUTT", "IS_SPIDER_BUTT_ADDED",
                 "CE-MorganaRoom_closed-box-patch_f"},
                {"CATCHER_CHEST_CU", kChest, "CE-CUBE", "ADD_CUBE", "IS_CUBE_ADDED",
                 "CE-MorganaRoom_closed-chest-patch_f"}};
    for (const auto &lid : lids) {
        SCOPED_TRACE(lid.use);
        ASSERT_TRUE(Open(lid.catcher, lid.closeUp));
        Give(lid.item);
        ASSERT_TRUE(kit.UseItemOn(lid.item, lid.use)) << kit.refusal;
        kit.Step();
        EXPECT_EQ(Input(), 1);
        kit.Scene()->mOpenCloseUps.back()->Close();
        ASSERT_TRUE(ContentKit::WaitForInput(kit));
        EXPECT_TRUE(Flag(lid.flag));
        EXPECT_EQ(Alpha(lid.patch), 0);
    }
    EXPECT_TRUE(InPlay("CATHCER_HO"));
    ExpectNoBox();
}

// The chest takes the cube and opens onto the search; the search played to its tweezers leaves the way
// in out of play and completes its task on every visit.
TEST_F(CE_MorganaRoom, TheChestOpensOntoTheSearch) {
    Awake();
    ASSERT_TRUE(Open("CATCHER_CHEST_CU", kChest));
    EXPECT_EQ(LastRemark(), "BB_CE_MORGANAROOM_CHEST_CU_OPEN");
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_EQ(RemarkFor("NOTHING", "ADD_CUBE"), "BB_CH3_MORGANAROOM_CHEST_ADD_SOMETHING_CU");
    EXPECT_EQ(RemarkFor("CE-STONE", "ADD_CUBE"), kTry);
    Done({356, 357, 358, 351, 359});
    Give("CE-CUBE");
    ExpectHintAt(352);
    UseAndWait("CE-CUBE", "ADD_CUBE");
    EXPECT_GE(kit.SfxPlays("CE_morgana_room/put_cube"), 1);
    EXPECT_TRUE(Flag("IS_CUBE_ADDED"));
    EXPECT_TRUE(kit.HintTaskDone(352));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_CHEST_CU"));
    EXPECT_TRUE(InPlay("CATHCER_HO"));
    EXPECT_EQ(Alpha("CE-MorganaRoom_closed-chest-patch_f"), 0);
    EXPECT_EQ(Alpha("CE-MorganaRoom_chest-without-cube_f"), 0);
    ExpectHintAt(353);

    ContentKit::PlayTheMorganaRoomSearch(kit);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(kit.HasItem("CE-TWEEZERS"));
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_TRUE(kit.HintTaskDone(353));
    Reenter();
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_FALSE(InPlay("CATCHER_CHEST_CU"));
    EXPECT_TRUE(kit.HintTaskDone(353));
    ExpectNoBox();
}

// The pillow: the empty hand is answered with its sound, the splinter cuts it open while the room waits,
// the handle is taken and the close-up is done with.
TEST_F(CE_MorganaRoom, TheSplinterCutsThePillowOnTheHandle) {
    Awake();
    ASSERT_TRUE(Open("CATCHER_PILLOW_CU", kPillows));
    EXPECT_EQ(LastRemark(), "BB_CE_MORGANAROOM_PILLOW_CU_OPEN");
    EXPECT_EQ(Alpha("CE-Morgana-room-PillowsCU_pillow-hole_f"), 0);
    EXPECT_EQ(RemarkFor("NOTHING", "PILLOW_CUT"), "BB_CE_MORGANAROOM_PILLOW_CU_NEED_CUT");
    EXPECT_EQ(kit.SfxPlays("CE_morgana_room/pillow_click"), 1);
    EXPECT_EQ(RemarkFor("CE-STONE", "PILLOW_CUT"), kTry);
    Done({356, 357, 358, 351, 359});
    Give("CE-SPLINTER");
    ExpectHintAt(361);
    UseAndWait("CE-SPLINTER", "PILLOW_CUT");
    EXPECT_GE(kit.SfxPlays("CE_morgana_room/rip_pillow"), 1);
    EXPECT_TRUE(Flag("IS_GLASS_ADDED"));
    EXPECT_FALSE(kit.HasItem("CE-SPLINTER"));
    EXPECT_FALSE(InPlay("PILLOW_CUT"));
    EXPECT_EQ(Alpha("Glass_VAO"), 0);
    EXPECT_EQ(Alpha("CE-Morgana-room-PillowsCU_pillow-hole_f"), 255);
    EXPECT_EQ(Alpha("CE-MorganaRoom_pillowhole_f"), 255);
    EXPECT_EQ(Alpha("CE-MorganaRoom_handle_o"), 255);
    ExpectHintAt(362);
    TakeItem("inv_CE-HANDLE_o", "CE-HANDLE");
    EXPECT_TRUE(kit.HintTaskDone(362));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_PILLOW_CU"));
    EXPECT_EQ(Alpha("CE-MorganaRoom_handle_o"), 0);
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_PILLOW_CU"));
    EXPECT_EQ(Alpha("CE-MorganaRoom_pillowhole_f"), 255);
    EXPECT_EQ(Alpha("CE-MorganaRoom_handle_o"), 0);
    ExpectNoBox();
}

// The door: the slab slides aside on the first click whatever the hand holds, and the item stays there;
// then only the tweezers pull the spring out; the door opens once and leads into the parents' house.
TEST_F(CE_MorganaRoom, TheSlabThenTheSpringOpenTheDoor) {
    SetFlag("IS_TERRARIUM_BROKEN");
    SetFlag("IS_MOTHER_LEAVE");
    Awake();
    EXPECT_FALSE(InPlay("PARENTS_HOUSE"));
    ASSERT_TRUE(Open("CATCHER_DOOR_CU", kDoor));
    EXPECT_EQ(LastRemark(), "BB_CE_MORGANAROOM_DOOR_CU_OPEN");
    EXPECT_FALSE(LocationKit::TakesMouse(kit, "Spring01_VAO") &&
                 kit.Object("Spring01_VAO")->mMouseBlocking);
    Done({356, 357, 358, 351});
    ExpectHintAt(359);
    Give("CE-STONE");
    ASSERT_TRUE(kit.UseItemOn("CE-STONE", "SLAB")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(Flag("IS_SLAB_OPENED"));
    EXPECT_TRUE(kit.HintTaskDone(359));
    EXPECT_EQ(kit.SfxPlays("CE_morgana_room/door_move"), 1);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_EQ(kit.HeldItem(), "CE-STONE");
    kit.Inventory()->ReturnHeldItem();
    kit.Step(60);
    EXPECT_EQ(Alpha("CE-MorganaRoom_slab_f"), 0);
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "Slab01_VAO"));
    EXPECT_EQ(RemarkFor("NOTHING", "SLAB"), "BB_CH3_MORGANAROOM_DOOR_ADD_SOMETHING_CU");
    EXPECT_EQ(RemarkFor("CE-STONE", "SLAB"), kTry);
    EXPECT_FALSE(Flag("IS_SPRING_OPENED"));

    Give("CE-TWEEZERS");
    ExpectHintAt(360);
    ASSERT_TRUE(kit.UseItemOn("CE-TWEEZERS", "SLAB")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CE_morgana_room/use_pincers"), 1);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(60);
    EXPECT_TRUE(Flag("IS_SPRING_OPENED"));
    EXPECT_TRUE(Flag("IS_DOOR_OPEN"));
    EXPECT_TRUE(kit.HintTaskDone(360));
    EXPECT_FALSE(kit.HasItem("CE-TWEEZERS"));
    EXPECT_EQ(OpenCloseUpId(), "");
    EXPECT_FALSE(InPlay("CATCHER_DOOR_CU"));
    EXPECT_TRUE(InPlay("PARENTS_HOUSE"));
    EXPECT_EQ(Alpha("CE-MorganaRoom_spring_f"), 0);
    EXPECT_TRUE(DoorOpen());
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));

    // Later the door stands shut and opens under the pointer; the way through leads on.
    Reenter();
    EXPECT_FALSE(DoorOpen());
    EXPECT_TRUE(InPlay("PARENTS_HOUSE"));
    EXPECT_FALSE(InPlay("CATCHER_DOOR_CU"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PARENTS_HOUSE", "CE-ParentsHouse"));
    ExpectNoBox();
}

// A step whose object is missing from the folder still ends and gives the input back: without the
// window's video the monologue closes at once; without the slab's animation the slab is aside at once;
// without the pillow's the handle is there.
TEST_F(CE_MorganaRoom, AStepWhoseObjectIsMissingStillEnds) {
    kit.Stop();
    const struct {
        const char *missing;
        std::function<void(ContentKit::Kit &)> play;
        std::function<void(ContentKit::Kit &)> check;
    } cases[] = {
        {"TERARIUM_BROKE_VIDEO",
         [](ContentKit::Kit &other) { ASSERT_TRUE(other.Click("WINDOW")) << other.refusal; },
         [](ContentKit::Kit &other) {
             EXPECT_FALSE(other.MonologueShown());
             EXPECT_TRUE(ContentKit::InPlay(other, "CATCHER_MOTHER"));
         }},
        {"Slab01_VAO",
         [](ContentKit::Kit &other) {
             ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_DOOR_CU", kDoor));
             ASSERT_TRUE(other.Click("SLAB")) << other.refusal;
         },
         [](ContentKit::Kit &other) { EXPECT_EQ(ContentKit::Alpha(other, "CE-MorganaRoom_slab_f"), 0); }},
        {"Glass_VAO",
         [](ContentKit::Kit &other) {
             ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_PILLOW_CU", kPillows));
             ContentKit::GiveItem(other, "CE-SPLINTER");
             ASSERT_TRUE(other.UseItemOn("CE-SPLINTER", "PILLOW_CUT")) << other.refusal;
         },
         [](ContentKit::Kit &other) { EXPECT_TRUE(LocationKit::TakesMouse(other, "inv_CE-HANDLE_o")); }},
    };
    for (const auto &step : cases) {
        SCOPED_TRACE(step.missing);
        const std::string dir = MireTest::MakeTempDir((std::string("morgana_room_without_") + step.missing).c_str());
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, step.missing, dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        for (const char *flag : {"IS_ALREADY_AWAKENING", "IS_TERRARIUM_BROKEN"})
            Mire::SetGameVarBool(Mire::WidenString(std::string(kScene) + "_" + flag), true);
        if (std::string(step.missing) == "TERARIUM_BROKE_VIDEO")
            Mire::SetGameVarBool(L"CE-MorganaRoom_IS_TERRARIUM_BROKEN", false);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        step.play(other);
        ASSERT_TRUE(other.StepUntil([&] { return LocationKit::InputLayer(other) == 0 && !other.MonologueShown(); }, 400)) << LocationKit::InputLayer(other) << other.MonologueShown();
        other.Step(60);
        step.check(other);
        EXPECT_FALSE(other.BoxesNaming({step.missing}).empty());
        EXPECT_FALSE(other.unansweredLookups.empty());
        other.unansweredLookups.clear();
        other.Stop();
    }
    ASSERT_TRUE(kit.Start());
}

// The bonus chapter begins here: the main menu's bonus content, its Play and the difficulty lead into the
// room's awakening.
TEST_F(CE_MorganaRoom, TheMainMenusBonusPlayBeginsInTheRoom) {
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    // The story won (the bonus content's Play is open), the bonus chapter not yet begun.
    Mire::SwitchSaveSlot(2);
    Mire::SetGameVarInt(L"IS_GAME_WIN_113", 1);
    Mire::SwitchSaveSlot(0);
    kit.ClickAt(640, 384); // past the loading screen
    Mire::MainMenuScene *menu = nullptr;
    ASSERT_TRUE(kit.StepUntil([&] { return (menu = ContentKit::OnScreen<Mire::MainMenuScene>(kit)) != nullptr; }, 600));
    kit.Step(150);
    ASSERT_TRUE(kit.ClickObject(menu->extrasButton)) << kit.refusal;
    Mire::CeMain *bonus = nullptr;
    ASSERT_TRUE(kit.StepUntil([&] { return (bonus = ContentKit::OnMenu<Mire::CeMain>(menu)) != nullptr; }, 300));
    kit.Step(100);
    ASSERT_TRUE(kit.ClickObject(bonus->GetPlayButton())) << kit.refusal;
    Mire::HardMode *difficulty = nullptr;
    ASSERT_TRUE(kit.StepUntil([&] { return (difficulty = ContentKit::OnMenu<Mire::HardMode>(menu)) != nullptr; }, 300));
    kit.Step(100);
    ASSERT_TRUE(kit.ClickObject(difficulty->GetOkButton())) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kScene; }, 1000));
    EXPECT_EQ(Mire::Profile::GetInstance()->GetSaveSlot(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.remarks.empty(); }, 100));
    EXPECT_EQ(kit.remarks.front(), "BB_CE_MORGANAROOM_FIRST_OPEN");
    EXPECT_EQ(Input(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, kAwakeningSteps + 10));
    // The cube on the table comes first in the hint's list.
    ExpectHintAt(356);
    ASSERT_TRUE(kit.Click("WINDOW")) << kit.refusal;
    ASSERT_TRUE(kit.StepUntil([&] { return Playing("TERARIUM_BROKE_VIDEO"); }, 100));
    EXPECT_TRUE(Flag("IS_TERRARIUM_BROKEN"));
    ExpectNoBox();
}

// In through the bonus hall's door, which starts the room afresh, awake (set behind the door), and back
// out through the room's own small door.
TEST_F(CE_MorganaRoom, EnteredThroughTheBonusHallsDoor) {
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] { SetFlag("IS_ALREADY_AWAKENING"); }));
    kit.Step(20);
    EXPECT_TRUE(InPlay("WINDOW"));
    EXPECT_EQ(Input(), 0);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_to_Hub", "PH_Hub"));
    ExpectNoBox();
}

} // namespace CE_MorganaRoom_test
