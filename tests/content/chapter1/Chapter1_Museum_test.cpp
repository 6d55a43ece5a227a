// The museum hall played through the window: Jacob's story from the greeting to the key, moved on by his
// movies and the items he is given; the laboratory key put in and turned, the door swinging open once;
// the insects game entered from the hall and the store-room door opening once after it; the butterfly
// case from the closed glass to the pollen, the needle, the alarm and the drag surface; every step
// rebuilt from the player's file, and the plays that hold the input ending when their object is missing.
#include "content/chapter1/Chapter1_Museum.h"
#include "content/minigames_ch1_ch2/MuseumMiniGame.h"
#include "framework/MireProfile.h"
#include "frontend/GamePauseMenu.h"
#include "frontend/MirethorneApp.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/PickUpObject.h"
#include "hints/HintSystem.h"
#include "host/HostWindow.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "objects/VertexAnimObj.h"
#include "platform/KWindow.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/MiniGameSceneBase.h"
#include "scenes/SceneManager.h"
#include "tests/content/Chapter1Play.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace Chapter1_Museum_test {

using Museum = Mire::Chapter1_Museum;

const char kScene[] = "CH1-Museum";
const char kLabDoor[] = "CH1-Museum-LabdoorCU";
const char kJacob[] = "CH1-Museum-JacobCU";
const char kCase[] = "CH1-Museum-ButterflysCU";
const char kLetter[] = "CH1-Museum-letterCU";
const char kInsects[] = "CH1-Museum-minigame-myzei";
const char kSlider[] = "CH1-Museum-ButterflysCU_low-pos_f";
const char kNeedle[] = "CH1-Museum-ButterflysCU_arrow_f";
const char kAlarm[] = "Chapter1_Museum/switch_temp_alarm";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_STOREROOM",
                                            "CATCHER_STOREROOM_MG",
                                            "CATCHER_LABORATORY",
                                            "CATCHER_LAB_DOOR_CU",
                                            "CATCHER_JACOB_CU",
                                            "CATCHER_JACOB_CANTHELP",
                                            "CATCHER_STAND_INFO",
                                            "CATCHER_PIRAMID_INFO",
                                            "CH1-Museum_jacobshadow_f",
                                            "SPIDER_RUNAWAY_MOVIE",
                                            "CATCHER_BUTTERFLIES_CU",
                                            "CH1-Museum_door-open_f",
                                            "CH1-Museum_door-close_f",
                                            "CH1-Museum_bulb_f",
                                            "CH1-Museum_light_lm",
                                            "inv_TAPE_o",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kLabDoor, {"CATCHER_LAB_CU_KEYHOLE", "CH1-Museum-LabdoorCU_key_f", "CH1-Museum-LabdoorCU_key2_f"}},
    {kJacob,
     {"CATHCER_JACOB", "JACOB_GREETINGS_MOVIE", "JACOB_WEBIDLE_MOVIE", "JACOB_WEB_MOVIE", "JACOB_CATCHONE",
      "JACOB_SPIDER", "JACOB_PAPER", "JACOB_PAPERIDLE", "JACOB_KEY", "JACOB_KEYIDLE", "JACOB_KEYTAKEN",
      "JACOB_1ST_IDLE_MOVIE", "JACOB_LIST", "JACOB_LAB"}},
    {kCase,
     {"CH1-Museum-ButterflysCU_door-open_a", "CH1-Museum-ButterflysCU_door-close_a",
      "CH1-Museum-ButterflysCU_cocoon_f", "CH1-Museum-ButterflysCU_cocoon-fin_f", "CH1-Museum-ButterflysCU_bulb_f",
      "CH1-Museum-ButterflysCU_light_lm", "CH1-Museum-ButterflysCU_arrow_f", "CH1-Museum-ButterflysCU_low-pos_f",
      "inv_DUST_o", "LampLightingOnly_particle", "BUTTERFLY_MOV", "CATCHER_DOORCLOSE", "CATCHER_DOOROPEN",
      "CATCHER_COCOON", "CATCHER_PODDON", "CATCHER_LAMP", "CATCHER_LETTER_CU"}},
    {kLetter, {"CATCHER_CLICK_AT_LETTER"}},
};

const std::set<std::string> kRandomWrong = {"bb_you_must_try_something_else", "bb_this_wont_help",
                                            "bb_its_not_what_i_need"};

class Chapter1_Museum : public PlaceFixture<Museum> {
protected:
    Chapter1_Museum() : PlaceFixture(kScene) {}

    int State() const { return kit.GameVarInt("JACOB_STATE"); }
    int CaseState() const { return LocationKit::SceneVarInt(kit, kScene, "BUTTERFLY_STATE"); }
    Mire::CutSceneMonolog *Talk() { return Scene() ? Scene()->GetMonolog() : nullptr; }
    int TalkId() {
        Mire::CutSceneMonolog *talk = Talk();
        return talk ? talk->GetId() : -1;
    }
    bool MoviePlays(const char *id) {
        auto *movie = dynamic_cast<Mire::MovieObj *>(kit.Object(id));
        return movie && movie->GetMovie() && !movie->IsEndReported() && !movie->IsClosePending();
    }
    // A flag of the hall whose default is true.
    bool FlagOrTrue(const std::string &name) const {
        return Mire::Profile::GetInstance()->GetBool(Mire::WidenString(std::string(kScene) + "_" + name), true);
    }
    bool WaitForInput() {
        return kit.StepUntil([&] { return Input() == 0; }, 1500);
    }
    // A talk's movie runs to its end on the clock; the talk then closes.
    bool WaitForTalkEnd() {
        return kit.StepUntil([&] { return !kit.MonologueShown(); }, 2000);
    }
    // Jacob in the given state with his close-up open.
    void OpenJacobIn(int state) {
        kit.SetGameVarInt("JACOB_STATE", state);
        Reenter();
        ASSERT_TRUE(Open("CATCHER_JACOB_CU", kJacob));
    }
    // The case in the given state, its close-up open.
    void OpenCaseIn(int state) {
        Mire::SetGameVarInt(Mire::WidenString(std::string(kScene) + "_BUTTERFLY_STATE"), state);
        Reenter();
        ASSERT_TRUE(Open("CATCHER_BUTTERFLIES_CU", kCase));
    }
    // The remark an item (or the empty hand) draws at a catcher, and whether the item was used up.
    std::string RemarkFor(const char *item, const char *catcher) {
        kit.remarks.clear();
        if (std::string(item) == "NOTHING") {
            if (!kit.Click(catcher)) return "no click: " + kit.refusal;
        } else {
            Give(item);
            if (!kit.UseItemOn(item, catcher)) return "no click: " + kit.refusal;
        }
        kit.Step(5);
        const std::string remark = LastRemark();
        if (kit.HeldItem() != "NOTHING") kit.Inventory()->ReturnHeldItem();
        kit.Step(60);
        return remark;
    }
    // Presses the slider and drags it to the height y of the view, as a hand does; then releases it.
    void DragSliderTo(float y) { ContentKit::DragTheCaseSliderTo(kit, y); }
    // The three insects held, the next task lies in their game: the hint points at its way in, through
    // which they are put in.
    void GoInWithTheInsects() {
        for (const char *item : {"ANT", "MANTIS", "SPIDER"})
            Give(item);
        EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
        ContentKit::PutInTheInsects(kit);
    }
    float Needle() { return kit.Object(kNeedle) ? kit.Object(kNeedle)->mRotation : -999; }
    // The needle has turned to where the slider points.
    bool WaitForNeedle() {
        return kit.StepUntil([&] { return std::fabs(Needle() - Museum::ButterflySlider::GetArrowAngle()) < 0.1f; },
                             2000);
    }
    // The slider dragged to y and the needle come to rest: whether the alarm loops then, and how often it
    // has started so far.
    void ExpectAlarmAfterDrag(float y, bool sounding, int starts) {
        DragSliderTo(y);
        ASSERT_TRUE(WaitForNeedle()) << y;
        EXPECT_EQ(Needle() > 200, sounding) << y;
        EXPECT_EQ(Scene()->IsAlarmPlaying(), sounding) << y;
        EXPECT_EQ(kit.SfxPlays(kAlarm), starts) << y;
    }
};

TEST_F(Chapter1_Museum, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
}

// The hall as first entered: Jacob stands with his shadow as his child, the laboratory and the store
// room are shut, the insects' way and the case are open, the music plays.
TEST_F(Chapter1_Museum, TheHallAsFirstEntered) {
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/CH1-Museum_amb.ogg");
    Mire::AnimSprite *jacob = Scene()->GetJacob();
    ASSERT_NE(jacob, nullptr);
    EXPECT_EQ(jacob->mAlpha, 255);
    EXPECT_EQ(kit.Object("CH1-Museum_jacobshadow_f")->mParent, jacob);
    EXPECT_TRUE(InPlay("CATCHER_JACOB_CU"));
    EXPECT_FALSE(InPlay("CATCHER_JACOB_CANTHELP"));
    EXPECT_TRUE(InPlay("CATCHER_LAB_DOOR_CU"));
    EXPECT_FALSE(InPlay("CATCHER_LABORATORY"));
    EXPECT_TRUE(InPlay("CATCHER_STOREROOM_MG"));
    EXPECT_FALSE(InPlay("CATCHER_STOREROOM"));
    EXPECT_TRUE(InPlay("CATCHER_BUTTERFLIES_CU"));
    EXPECT_EQ(Alpha("CH1-Museum_door-close_f"), 255);
    EXPECT_EQ(Alpha("CH1-Museum_door-open_f"), 0);
    EXPECT_EQ(Alpha("CH1-Museum_bulb_f"), 0);
    EXPECT_EQ(Alpha("CH1-Museum_light_lm"), 0);
    // The pyramid answers only in the wide view.
    EXPECT_EQ(InPlay("CATCHER_PIRAMID_INFO"), kit.App()->IsWideScreen());
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_STAND_INFO"), "BB_C1_MUSEUM_STAND_INFO");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 53));
    // The tape on the floor.
    ASSERT_TRUE(kit.Click("inv_TAPE_o"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "TAPE"));
    EXPECT_TRUE(kit.HintTaskDone(54));
    ExpectNoBox();
}

// Jacob's story, each step moved on by the end of his movie or by the item he is given, with the close-up
// open all the while: greeting, web, spider (its three phrases each ended by a movie), paper, key.
TEST_F(Chapter1_Museum, JacobsStoryIsDrivenByHisMoviesAndItems) {
    ASSERT_TRUE(Open("CATCHER_JACOB_CU", kJacob));
    // State 0: the greeting starts at once; its movie's end closes it.
    EXPECT_EQ(TalkId(), 0);
    EXPECT_TRUE(MoviePlays("JACOB_GREETINGS_MOVIE"));
    ASSERT_TRUE(WaitForTalkEnd());
    EXPECT_EQ(State(), 1);
    EXPECT_TRUE(kit.HintTaskDone(53));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{8});
    EXPECT_EQ(OpenCloseUpId(), kJacob);
    EXPECT_TRUE(MoviePlays("JACOB_WEBIDLE_MOVIE"));

    // State 1: an empty hand is asked for the web; the web is taken at the talk's end.
    EXPECT_EQ(RemarkFor("NOTHING", "CATHCER_JACOB"), "BB_C1_MUSEUM_JACOB_GIVEWEB");
    Give("WEB");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 55));
    ASSERT_TRUE(kit.UseItemOn("WEB", "CATHCER_JACOB"));
    kit.Step(2);
    EXPECT_EQ(TalkId(), 1);
    EXPECT_TRUE(MoviePlays("JACOB_WEB_MOVIE"));
    ASSERT_TRUE(WaitForTalkEnd());
    kit.Step(40);
    EXPECT_EQ(State(), 2);
    EXPECT_FALSE(kit.HasItem("WEB"));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{8, 9}));

    // State 2: an empty hand hears him ask for a spider, and nothing moves on.
    ASSERT_TRUE(kit.Click("CATHCER_JACOB"));
    kit.Step(2);
    EXPECT_EQ(TalkId(), 2);
    ASSERT_TRUE(WaitForTalkEnd());
    EXPECT_EQ(State(), 2);

    // The mechanical spider: three phrases, each ended by its movie; it runs away in the second.
    Give("MECHSPIDER");
    ASSERT_TRUE(kit.UseItemOn("MECHSPIDER", "CATHCER_JACOB"));
    kit.Step(2);
    EXPECT_EQ(State(), 3);
    EXPECT_TRUE(kit.HintTaskDone(56));
    EXPECT_EQ(TalkId(), 3);
    ASSERT_TRUE(kit.StepUntil([&] { return MoviePlays("JACOB_SPIDER"); }, 200));
    EXPECT_FALSE(kit.HasItem("MECHSPIDER"));
    ASSERT_TRUE(kit.StepUntil([&] { return MoviePlays("SPIDER_RUNAWAY_MOVIE"); }, 1000));
    EXPECT_EQ(kit.SfxPlays("Chapter1_Museum/spider_runaway"), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return MoviePlays("JACOB_PAPER"); }, 1000));
    ASSERT_TRUE(WaitForTalkEnd());
    EXPECT_EQ(State(), 3);
    EXPECT_TRUE(MoviePlays("JACOB_PAPERIDLE"));
    EXPECT_EQ(LocationKit::TakesMouse(kit, "CATHCER_JACOB"), true);
    EXPECT_EQ(dynamic_cast<Mire::MotionCatcher *>(kit.Object("CATHCER_JACOB"))->mCursorKind, 4);

    // State 3: the paper; the talk's end gives state 4 and its note.
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 57));
    ASSERT_TRUE(kit.Click("CATHCER_JACOB"));
    kit.Step(2);
    EXPECT_EQ(TalkId(), 4);
    EXPECT_EQ(kit.SfxPlays("Chapter1_Museum/paper_professor"), 1);
    ASSERT_TRUE(WaitForTalkEnd());
    EXPECT_EQ(State(), 4);
    EXPECT_TRUE(kit.HintTaskDone(57));
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{8, 9, 10}));
    EXPECT_TRUE(MoviePlays("JACOB_KEYIDLE"));

    // State 4: the key is taken; his last idle loop follows once the movie of the taking ends.
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 58));
    ASSERT_TRUE(kit.Click("CATHCER_JACOB"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "LABKEY"));
    EXPECT_EQ(kit.SfxPlays("misc/item_recieve"), 1);
    EXPECT_EQ(State(), 5);
    EXPECT_TRUE(kit.HintTaskDone(58));
    ASSERT_TRUE(kit.StepUntil([&] { return MoviePlays("JACOB_1ST_IDLE_MOVIE"); }, 1000));
    EXPECT_EQ(dynamic_cast<Mire::MotionCatcher *>(kit.Object("CATHCER_JACOB"))->mCursorKind, 3);

    // State 5: he repeats the list.
    ASSERT_TRUE(kit.Click("CATHCER_JACOB"));
    kit.Step(2);
    EXPECT_EQ(TalkId(), 6);
    ASSERT_TRUE(WaitForTalkEnd());
    EXPECT_EQ(State(), 5);

    Reenter();
    EXPECT_EQ(State(), 5);
    EXPECT_TRUE(kit.HasItem("LABKEY"));
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{8, 9, 10}));
    ASSERT_TRUE(Open("CATCHER_JACOB_CU", kJacob));
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(MoviePlays("JACOB_1ST_IDLE_MOVIE"));
    ExpectNoBox();
}

// A talk skipped by the player before its movie ends: the state still moves on, and the movie's later end
// finds the talk gone.
TEST_F(Chapter1_Museum, ATalkSkippedBeforeItsMovieEnds) {
    ASSERT_TRUE(Open("CATCHER_JACOB_CU", kJacob));
    ASSERT_EQ(TalkId(), 0);
    ASSERT_TRUE(kit.SkipMonologues());
    EXPECT_EQ(State(), 1);
    kit.Step(600);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(State(), 1);
    EXPECT_EQ(Talk(), nullptr);
    ExpectNoBox();
}

// What Jacob does with what the hand holds in the states where he takes nothing or names the laboratory.
TEST_F(Chapter1_Museum, ItemsJacobHasNoUseFor) {
    const struct {
        int state;
        const char *item;
        int talk;          // the talk that starts, -1 for none
        bool stays;        // the item stays in hand
        bool randomRemark; // the game's wrong-item remark
    } rows[] = {
        {5, "FEATHER", 5, true, false}, {5, "LEJDENJAR", 5, true, false}, {5, "TAPE", -1, false, true},
        {2, "TAPE", -1, false, true},   {1, "MECHSPIDER", -1, false, true}, {3, "TAPE", -1, false, false},
        {4, "TAPE", -1, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.state) + " " + row.item);
        OpenJacobIn(row.state);
        Give(row.item);
        kit.remarks.clear();
        ASSERT_TRUE(kit.UseItemOn(row.item, "CATHCER_JACOB"));
        kit.Step(5);
        EXPECT_EQ(TalkId(), row.talk);
        EXPECT_EQ(kit.HeldItem() == row.item, row.stays);
        EXPECT_EQ(!kit.remarks.empty() && kRandomWrong.count(kit.remarks.back()), row.randomRemark);
        if (row.talk == 5) {
            EXPECT_TRUE(MoviePlays("JACOB_LAB"));
            ASSERT_TRUE(WaitForTalkEnd());
        }
        EXPECT_EQ(State(), row.state);
        EXPECT_TRUE(kit.HasItem(row.item));
        if (kit.HeldItem() != "NOTHING") kit.Inventory()->ReturnHeldItem();
        kit.Step(60);
    }
    ExpectNoBox();
}

// While Jacob works in the laboratory he is gone from the hall with his shadow; back, he only says he
// cannot help. The recipe game's setters work with another scene current.
TEST_F(Chapter1_Museum, JacobAwayInTheLaboratoryAndBack) {
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_to_Hub", "PH_Hub"));
    Museum::SetJacobState6();
    EXPECT_EQ(Museum::GetJacobState(), 6);
    Reenter();
    EXPECT_EQ(Scene()->GetJacob()->mAlpha, 0);
    EXPECT_FALSE(InPlay("CATCHER_JACOB_CU"));
    EXPECT_FALSE(InPlay("CATCHER_JACOB_CANTHELP"));
    EXPECT_FALSE(kit.Click("CATCHER_JACOB_CU"));

    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_to_Hub", "PH_Hub"));
    Museum::SetJacobState7();
    Reenter();
    EXPECT_EQ(Scene()->GetJacob()->mAlpha, 255);
    EXPECT_FALSE(InPlay("CATCHER_JACOB_CU"));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_JACOB_CANTHELP"), "BB_C1_MUSEUM_JACOB_CANTHELP_MSG");
    ExpectNoBox();
}

// The laboratory key: put into the keyhole with the input held 0.3 s, turned with the next click whatever
// the hand holds, the close-up closing 0.6 s later; the door swings open by itself once, and the way in
// leads to the laboratory.
TEST_F(Chapter1_Museum, TheKeyOpensTheLaboratoryDoorOnce) {
    // Jacob's part and the case are done: what is left lies behind the laboratory door.
    for (int task = 53; task <= 71; ++task)
        if (task != 59 && task != 60) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    Reenter();
    ASSERT_TRUE(Open("CATCHER_LAB_DOOR_CU", kLabDoor));
    EXPECT_EQ(LastRemark(), "BB_C1_MUSEUM_LAB_DOOR_CU_OPEN");
    EXPECT_EQ(Alpha("CH1-Museum-LabdoorCU_key_f"), 0);
    EXPECT_EQ(Alpha("CH1-Museum-LabdoorCU_key2_f"), 0);
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_LAB_CU_KEYHOLE"), "BB_C1_MUSEUM_LAB_DOOR_CU_KEY_HOLE_CLICK");
    const std::string tape = RemarkFor("TAPE", "CATCHER_LAB_CU_KEYHOLE");
    EXPECT_TRUE(kRandomWrong.count(tape)) << tape;
    EXPECT_FALSE(Flag("IS_KEY_PLACED"));

    Give("LABKEY");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 59));
    ASSERT_TRUE(kit.UseItemOn("LABKEY", "CATCHER_LAB_CU_KEYHOLE"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("misc/insert_key"), 1);
    EXPECT_TRUE(Flag("IS_KEY_PLACED"));
    EXPECT_TRUE(kit.HintTaskDone(59));
    ASSERT_TRUE(WaitForInput());
    EXPECT_FALSE(kit.HasItem("LABKEY"));
    kit.Step(40);
    EXPECT_EQ(Alpha("CH1-Museum-LabdoorCU_key_f"), 255);

    // Turned with an item in hand.
    Give("TAPE");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 60));
    ASSERT_TRUE(kit.HoldItem("TAPE"));
    ASSERT_TRUE(kit.Click("CATCHER_LAB_CU_KEYHOLE"));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("misc/key_move"), 1);
    EXPECT_TRUE(Flag("IS_KEY_TURNED"));
    EXPECT_FALSE(FlagOrTrue("IS_LEFT_DOOR_OPEN_FIRST"));
    EXPECT_TRUE(kit.HintTaskDone(60));
    EXPECT_TRUE(kit.HintPathOpen(kScene, "CH1-Museum-Laboratory"));
    EXPECT_EQ(Input(), 1);
    ASSERT_TRUE(WaitForInput());
    EXPECT_EQ(OpenCloseUpId(), "");
    if (kit.HeldItem() != "NOTHING") kit.Inventory()->ReturnHeldItem();
    kit.Step(100);
    EXPECT_EQ(kit.SfxPlays("misc/door_open"), 1);
    Mire::VaoDoors *door = Scene()->GetLaboratoryDoor();
    ASSERT_NE(door, nullptr);
    EXPECT_GT(door->mFrame, 0);
    EXPECT_FALSE(InPlay("CATCHER_LAB_DOOR_CU"));
    EXPECT_TRUE(InPlay("CATCHER_LABORATORY"));

    // Back again: the door opens under the pointer only, and leads into the laboratory.
    Reenter();
    kit.Step(100);
    EXPECT_EQ(kit.SfxPlays("misc/door_open"), 0);
    EXPECT_TRUE(InPlay("CATCHER_LABORATORY"));
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(kit.Click("CATCHER_LABORATORY"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == "CH1-Museum-Laboratory"; }, 200));
}

// The insects played from the hall: the three insects put in, each led to its goal, the game won; back in
// the hall the store-room door swings open once and the way leads to the store room. A skipped game does
// the same.
TEST_F(Chapter1_Museum, TheInsectsOpenTheStoreRoomOnce) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "played");
        kit.Stop();
        ASSERT_TRUE(kit.FreshStart());
        // Everything else of the hall is done: the hint points at the insects' way.
        for (int task = 53; task <= 71; ++task)
            if (task < 62 || task > 65) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
        Enter();
        GoInWithTheInsects();
        ASSERT_FALSE(HasFatalFailure());
        auto *game = dynamic_cast<Mire::MuseumMiniGame *>(kit.Scene());
        ASSERT_NE(game, nullptr);
        if (skip) {
            Mire::HintPanelBtn *button = ContentKit::ChargeSkipButton(kit, game);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(kit.ClickObject(button));
        } else {
            ContentKit::PlayTheInsects(kit);
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == kScene; }, 1500));
        ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene() && kit.Scene()->GetSceneId() == kScene; }, 300));
        kit.Step(100);
        EXPECT_EQ(kit.GameVarInt("CH1-Museum-minigame-myzei_GAME_STATE"), 1);
        EXPECT_EQ(kit.SfxPlays("misc/door_open"), 1);
        EXPECT_FALSE(FlagOrTrue("IS_MG_LOGIC_FIRST_RUN"));
        EXPECT_TRUE(kit.HintPathOpen(kScene, "CH1-MuseumStoreRoom"));
        EXPECT_FALSE(LocationKit::InPlay(kit, "CATCHER_STOREROOM_MG"));
        EXPECT_TRUE(LocationKit::InPlay(kit, "CATCHER_STOREROOM"));

        Reenter();
        kit.Step(100);
        EXPECT_EQ(kit.SfxPlays("misc/door_open"), 0);
        EXPECT_TRUE(InPlay("CATCHER_STOREROOM"));
        ASSERT_TRUE(kit.Click("CATCHER_STOREROOM"));
        ASSERT_TRUE(kit.StepUntil([&] { return kit.Manager()->GetRequestedId() == "CH1-MuseumStoreRoom"; }, 200));
    }
}

// The case from the closed glass to the pollen: the door opened and shut, the bulb in, the door shut, the
// regulator dragged until the needle rests on the target, the butterfly hatching with the input held, the
// door opened and the pollen taken, which closes the case for good.
TEST_F(Chapter1_Museum, TheButterflyHatchesForItsPollen) {
    ASSERT_TRUE(Open("CATCHER_BUTTERFLIES_CU", kCase));
    EXPECT_EQ(LastRemark(), "BB_C1_MUSEUM_BUTTERFLIES_CU_OPEN");
    EXPECT_EQ(Needle(), -45.0f);
    EXPECT_TRUE(kit.Object("LampLightingOnly_particle")->mVisible);
    EXPECT_FALSE(kit.Click(kSlider));
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_LAMP"), "BB_C1_MUSEUM_BUTTERFLIES_CU_NO_LAMP_CLICKCLOSED");
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_COCOON"), "BB_C1_MUSEUM_BUTTERFLIES_CU_COCOON_CLICK");

    // Open, shut again (the task reopens), open.
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 66));
    ASSERT_TRUE(kit.Click("CATCHER_DOORCLOSE")) << kit.refusal;
    kit.Step(30);
    EXPECT_EQ(CaseState(), 1);
    EXPECT_TRUE(kit.HintTaskDone(66));
    EXPECT_EQ(Alpha("CH1-Museum-ButterflysCU_door-open_a"), 255);
    EXPECT_EQ(Alpha("CH1-Museum_door-open_f"), 255);
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_PODDON"), "BB_C1_MUSEUM_BUTTERFLIES_PODDON_MSG");
    ASSERT_TRUE(kit.Click("CATCHER_DOOROPEN"));
    kit.Step(30);
    EXPECT_EQ(CaseState(), 0);
    EXPECT_FALSE(kit.HintTaskDone(66));
    ASSERT_TRUE(kit.Click("CATCHER_DOORCLOSE"));
    kit.Step(30);
    EXPECT_EQ(kit.SfxPlays("Chapter1_Museum/close_glass_wood"), 2);
    EXPECT_EQ(kit.SfxPlays("Chapter1_Museum/open_glass_wood"), 1);

    // The lamp: the empty hand, a wrong item, the bulb.
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_LAMP"), "BB_C1_MUSEUM_BUTTERFLIES_CU_NO_LAMP_CLICK");
    EXPECT_TRUE(kRandomWrong.count(RemarkFor("TAPE", "CATCHER_LAMP")));
    Give("BULB");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 67));
    ASSERT_TRUE(kit.UseItemOn("BULB", "CATCHER_LAMP"));
    kit.Step(40);
    EXPECT_EQ(CaseState(), 2);
    EXPECT_FALSE(kit.HasItem("BULB"));
    EXPECT_EQ(kit.SfxPlays("Chapter1_Museum/insert_bulb"), 1);
    EXPECT_EQ(Alpha("CH1-Museum-ButterflysCU_bulb_f"), 255);
    EXPECT_FALSE(kit.Object("LampLightingOnly_particle")->mVisible);

    // Shut: the regulator works now, and the closed door only points at it.
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 68));
    ASSERT_TRUE(kit.Click("CATCHER_DOOROPEN"));
    kit.Step(40);
    EXPECT_EQ(CaseState(), 3);
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_DOORCLOSE"), "BB_C1_MUSEUM_BUTTERFLIES_LEVER_MSG");
    EXPECT_EQ(CaseState(), 3);

    // Passing through the window while dragging does nothing; resting in it hatches the butterfly.
    DragSliderTo(180);
    EXPECT_EQ(kit.SfxPlays("Chapter1_Museum/swither_alarm"), 1);
    EXPECT_FALSE(WaitForNeedle() && CaseState() != 3);
    EXPECT_EQ(Museum::ButterflySlider::GetLightLevel(), 1.0f);
    EXPECT_EQ(Alpha("CH1-Museum_light_lm"), 255);
    DragSliderTo(263);
    EXPECT_EQ(kit.SfxPlays("Chapter1_Museum/swither_alarm"), 2);
    ASSERT_TRUE(kit.StepUntil([&] { return CaseState() == 4; }, 2000));
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(kit.HintTaskDone(69));
    EXPECT_TRUE(MoviePlays("BUTTERFLY_MOV"));
    EXPECT_EQ(kit.SfxPlays("Chapter1_Museum/butterfly"), 1);
    ASSERT_TRUE(WaitForInput());
    kit.Step(40);
    EXPECT_EQ(Alpha("CH1-Museum-ButterflysCU_cocoon-fin_f"), 255);
    EXPECT_EQ(Alpha("inv_DUST_o"), 255);
    EXPECT_FALSE(LocationKit::TakesMouse(kit, "inv_DUST_o"));
    EXPECT_EQ(kit.SfxPlays("Chapter1_Museum/butterfly"), 1);

    // Open again: the pollen glints and is taken; the case closes for good.
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 70));
    ASSERT_TRUE(kit.Click("CATCHER_DOORCLOSE"));
    kit.Step(40);
    EXPECT_EQ(CaseState(), 5);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 71));
    ASSERT_TRUE(kit.Click("inv_DUST_o"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "DUST"));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 100));
    EXPECT_EQ(CaseState(), 6);
    EXPECT_TRUE(kit.HintTaskDone(71));
    EXPECT_FALSE(InPlay("CATCHER_BUTTERFLIES_CU"));
    EXPECT_EQ(Alpha("CH1-Museum_door-open_f"), 255);
    EXPECT_EQ(Alpha("CH1-Museum_bulb_f"), 255);

    Reenter();
    EXPECT_EQ(CaseState(), 6);
    EXPECT_FALSE(InPlay("CATCHER_BUTTERFLIES_CU"));
    EXPECT_TRUE(kit.HasItem("DUST"));
    ExpectNoBox();
}

// The regulator's track: above the top and below the bottom it is pinned to the ends, between them x
// follows y along the slant; the position and the light survive a restart, and the needle is placed at
// once when the case opens.
TEST_F(Chapter1_Museum, TheSliderRunsAlongItsTrack) {
    const struct {
        float y;
        float x, atY; // where the slider comes to rest
        const char *release;
    } rows[] = {
        {150, 279, 230, "Chapter1_Museum/swither_alarm"},
        {420, 285, 348, "Chapter1_Museum/swither"},
        {289, 282, 289, "Chapter1_Museum/swither"},
    };
    OpenCaseIn(3);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.y);
        const int before = kit.SfxPlays(row.release);
        DragSliderTo(row.y);
        Mire::BaseGameObj *slider = kit.Object(kSlider);
        EXPECT_NEAR(slider->mX, row.x, 0.6f);
        EXPECT_NEAR(slider->mY, row.atY, 0.6f);
        EXPECT_NEAR(Mire::GetGameVarFloat(L"CH1-Museum_SLIDER_Y", 0), row.atY, 0.6f);
        EXPECT_EQ(kit.SfxPlays(row.release), before + 1);
    }
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    Reenter();
    EXPECT_NEAR(Alpha("CH1-Museum_light_lm"), int((1 - (289.0f - 230) / 118) * 255), 1);
    ASSERT_TRUE(Open("CATCHER_BUTTERFLIES_CU", kCase));
    EXPECT_NEAR(kit.Object(kSlider)->mY, 289, 0.6f);
    EXPECT_NEAR(Needle(), Museum::ButterflySlider::GetArrowAngle(), 0.01f);
    EXPECT_EQ(CaseState(), 3);
}

// With the needle above 200 degrees the alarm loops; it stops when the needle drops back, and when the case
// is closed with the needle high. The drag surface goes with its slider.
TEST_F(Chapter1_Museum, TheAlarmStopsWhenTheCaseCloses) {
    OpenCaseIn(3);
    ASSERT_FALSE(Scene()->IsAlarmPlaying());
    ExpectAlarmAfterDrag(200, true, 1);
    ExpectAlarmAfterDrag(300, false, 1);
    ExpectAlarmAfterDrag(231, true, 2);

    auto *slider = dynamic_cast<Museum::ButterflySlider *>(kit.Object(kSlider));
    ASSERT_NE(slider, nullptr);
    Mire::ObjHandle<Museum::ButterflySlider::ReCover> cover(slider->GetReCover());
    ASSERT_TRUE(cover);
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    kit.Step(200);
    EXPECT_FALSE(Scene()->IsAlarmPlaying());
    EXPECT_EQ(cover.GetLive(), nullptr);

    // Opened again, the needle high: the loop starts afresh and one drag surface serves the slider.
    ASSERT_TRUE(Open("CATCHER_BUTTERFLIES_CU", kCase));
    kit.Step(20);
    EXPECT_TRUE(Scene()->IsAlarmPlaying());
    EXPECT_EQ(kit.SfxPlays(kAlarm), 3);
    ExpectNoBox();
}

// The alarm belongs to the hall it sounds in: left through the pause menu and the main menu with the case
// open and the needle high, the hall entered again sounds the alarm again as soon as the needle shows
// high, and a needle raised from low sounds it once more.
TEST_F(Chapter1_Museum, TheAlarmSoundsAgainInTheHallEnteredAfterTheMenu) {
    OpenCaseIn(3);
    ExpectAlarmAfterDrag(200, true, 1);
    ASSERT_EQ(OpenCloseUpId(), kCase);

    ASSERT_TRUE(kit.ClickObject(Scene()->GetMenuButton())) << kit.refusal;
    kit.Step(30);
    Mire::GamePauseMenu *menu = nullptr;
    for (Mire::BaseGameObj *obj : Scene()->GetGuiLayerList(Mire::GamePauseMenu::kLayer))
        if (auto *found = dynamic_cast<Mire::GamePauseMenu *>(obj); found && !obj->IsDead()) menu = found;
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(kit.ClickObject(menu->GetExitButton())) << kit.refusal;
    kit.Step(30);
    ASSERT_TRUE(kit.AnswerDialog(SceneKit::Kit::DialogAnswer::Yes));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene() == nullptr; }, 300));
    kit.Step(50);

    Enter();
    EXPECT_FALSE(Scene()->IsAlarmPlaying());
    ASSERT_TRUE(Open("CATCHER_BUTTERFLIES_CU", kCase));
    kit.Step(20);
    EXPECT_GT(Needle(), 200);
    EXPECT_TRUE(Scene()->IsAlarmPlaying());
    EXPECT_EQ(kit.SfxPlays(kAlarm), 2);
    ExpectAlarmAfterDrag(300, false, 2);
    ExpectAlarmAfterDrag(200, true, 3);
    ExpectNoBox();
}

// The letter in the case: its close-up adds the note once, repeats the remark and closes with a click.
TEST_F(Chapter1_Museum, TheLetterInTheCase) {
    OpenCaseIn(0);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(Open("CATCHER_LETTER_CU", kLetter));
        EXPECT_EQ(LastRemark(), "BB_C1_MUSEUM_BUTTERFLIES_LETTER_CU_OPEN");
        EXPECT_TRUE(Flag("IS_LETTER_READED"));
        EXPECT_EQ(kit.JournalNotes(), std::vector<int>{11});
        ASSERT_TRUE(kit.Click("CATCHER_CLICK_AT_LETTER"));
        ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId() == kCase; }, 100));
        kit.Step(30);
    }
    ExpectNoBox();
}

// Each step of the case as a restart finds it: the hall's and the close-up's pictures, the catchers in
// play, the pollen's mouse input.
TEST_F(Chapter1_Museum, TheCaseIsRebuiltFromTheProfile) {
    const struct {
        int state;
        int open, bulb, cocoon;
        bool doorClose, doorOpen, lamp, letter, dustTaken;
    } rows[] = {
        {0, 0, 0, 255, true, false, true, true, false},    {1, 255, 0, 255, false, true, true, false, false},
        {2, 255, 255, 255, false, true, false, false, false}, {3, 0, 255, 255, true, false, false, true, false},
        {4, 0, 255, 0, true, false, false, false, false},    {5, 255, 255, 0, false, false, false, false, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.state);
        OpenCaseIn(row.state);
        EXPECT_EQ(Alpha("CH1-Museum_door-open_f"), row.open);
        EXPECT_EQ(Alpha("CH1-Museum_door-close_f"), 255 - row.open);
        EXPECT_EQ(Alpha("CH1-Museum_bulb_f"), row.bulb);
        EXPECT_EQ(Alpha("CH1-Museum-ButterflysCU_door-open_a"), row.open);
        EXPECT_EQ(Alpha("CH1-Museum-ButterflysCU_bulb_f"), row.bulb);
        EXPECT_EQ(Alpha("CH1-Museum-ButterflysCU_cocoon_f"), row.cocoon);
        EXPECT_EQ(Alpha("CH1-Museum-ButterflysCU_cocoon-fin_f"), 255 - row.cocoon);
        EXPECT_EQ(InPlay("CATCHER_DOORCLOSE"), row.doorClose);
        EXPECT_EQ(InPlay("CATCHER_DOOROPEN"), row.doorOpen);
        EXPECT_EQ(InPlay("CATCHER_LAMP"), row.lamp);
        EXPECT_EQ(InPlay("CATCHER_LETTER_CU"), row.letter);
        EXPECT_EQ(LocationKit::TakesMouse(kit, "inv_DUST_o"), row.dustTaken);
        EXPECT_EQ(kit.Object(kSlider)->mMouseEnabled, row.state == 3);
        ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    }
    ExpectNoBox();
}

using Chapter1_Museum_OwnKits = ContentKit::OwnKitsOnly<Chapter1_Museum>;

// The plays that hold the input end their step when their object is missing: the hatching without its
// movie still gives the butterfly and the input back; a talk without its movie still moves Jacob on once
// the player closes it.
TEST_F(Chapter1_Museum_OwnKits, APlayWhoseObjectIsMissingStillEndsItsStep) {
    {
        const std::string dir = MireTest::MakeTempDir("museum_no_butterfly_movie");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "BUTTERFLY_MOV", dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        Mire::SetGameVarInt(L"CH1-Museum_BUTTERFLY_STATE", 3);
        Mire::SetGameVarFloat(L"CH1-Museum_SLIDER_Y", 263);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_BUTTERFLIES_CU", kCase));
        ASSERT_TRUE(other.StepUntil([&] { return Museum::GetButterflyState() == 4; }, 100));
        ASSERT_TRUE(other.StepUntil([&] { return LocationKit::InputLayer(other) == 0; }, 100));
        other.Step(40);
        EXPECT_EQ(ContentKit::Alpha(other, "CH1-Museum-ButterflysCU_cocoon-fin_f"), 255);
        EXPECT_EQ(other.BoxesNaming({"BUTTERFLY_MOV"}).size(), 1u);
        EXPECT_EQ(other.unansweredLookups,
                  std::vector<std::string>{std::string(kScene) + ": BUTTERFLY_MOV"});
        other.unansweredLookups.clear();
        other.Stop();
    }
    {
        const std::string dir = MireTest::MakeTempDir("museum_no_greeting");
        ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "JACOB_GREETINGS_MOVIE", dir));
        ContentKit::Kit other(dir);
        ASSERT_TRUE(other.FreshStart());
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_JACOB_CU", kJacob));
        EXPECT_TRUE(other.MonologueShown());
        ASSERT_TRUE(other.SkipMonologues());
        EXPECT_EQ(other.GameVarInt("JACOB_STATE"), 1);
        EXPECT_EQ(other.BoxesNaming({"JACOB_GREETINGS_MOVIE"}).size(), 1u);
        EXPECT_FALSE(other.unansweredLookups.empty());
        other.unansweredLookups.clear();
        other.Stop();
    }
}

// Walking in through the chapter's hall door as a player, which starts the museum afresh with only its
// tasks left (set behind the door): the hint points at Jacob, the first thing to do. His first talk is kept
// in the halls' file across a restart.
TEST_F(Chapter1_Museum, WalkingInThroughTheHall) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] {
        for (int task = 1; task <= kLastTask; ++task)
            if (task < 53 || task > 71) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }));
    kit.Step(60);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 53));
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_JACOB_CU", kJacob));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 2000));
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_EQ(kit.GameVarInt("JACOB_STATE"), 1);
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{8});
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_53"), 1);
}

// Every task of the game done but those named.
void LeaveOnly(SceneKit::Kit &kit, const std::function<bool(int)> &open) {
    for (int task = 1; task <= kLastTask; ++task)
        if (!open(task)) kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
}

// From the hall into the laboratory as a player: with the key turned the next task lies behind the door,
// so the hint points at the way in; inside, at the laboratory's search. What the player's file keeps.
TEST_F(Chapter1_Museum, WalkingIntoTheLaboratoryThroughItsDoor) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    LeaveOnly(kit, [](int task) { return task == 59 || task == 60 || (task >= 72 && task <= 81); });
    Enter();
    Give("LABKEY");
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 59));
    ASSERT_TRUE(Open("CATCHER_LAB_DOOR_CU", kLabDoor));
    ASSERT_TRUE(kit.UseItemOn("LABKEY", "CATCHER_LAB_CU_KEYHOLE"));
    ASSERT_TRUE(WaitForInput());
    kit.Step(40);
    ASSERT_TRUE(kit.Click("CATCHER_LAB_CU_KEYHOLE"));
    ASSERT_TRUE(WaitForInput());
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
    kit.Step(100);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    EXPECT_TRUE(kit.HintPathOpen(kScene, "CH1-Museum-Laboratory"));
    EXPECT_FALSE(InPlay("CATCHER_LAB_DOOR_CU"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_LABORATORY", "CH1-Museum-Laboratory"));
    kit.Step(60);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 72));
    EXPECT_TRUE(LocationKit::InPlay(kit, "CATCHER_LABORATORY_HO"));

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarString("CURENT_SCENE"), "CH1-Museum-Laboratory");
    Enter();
    EXPECT_TRUE(Flag("IS_KEY_TURNED"));
    EXPECT_FALSE(kit.HasItem("LABKEY"));
    EXPECT_TRUE(kit.HintTaskDone(59));
    EXPECT_TRUE(kit.HintTaskDone(60));
    EXPECT_TRUE(InPlay("CATCHER_LABORATORY"));
    EXPECT_FALSE(InPlay("CATCHER_LAB_DOOR_CU"));
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ExpectNoBox();
}

// From the hall into the store room as a player: the insects put in and led home (skipped here), the next
// task lies in the store room, so back in the hall the hint points at its door; inside, at the plate.
TEST_F(Chapter1_Museum, WalkingIntoTheStoreRoomOnceTheInsectsAreHome) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    LeaveOnly(kit, [](int task) { return (task >= 62 && task <= 65) || (task >= 82 && task <= 87); });
    Enter();
    GoInWithTheInsects();
    ASSERT_FALSE(HasFatalFailure());
    ContentKit::PressSkipButton(kit, dynamic_cast<Mire::MiniGameSceneBase *>(kit.Scene()));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.Scene() && kit.SceneId() == kScene; }, 1500));
    kit.Step(100);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    EXPECT_TRUE(kit.HintPathOpen(kScene, "CH1-MuseumStoreRoom"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_STOREROOM", "CH1-MuseumStoreRoom"));
    kit.Step(60);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 82));

    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarString("CURENT_SCENE"), "CH1-MuseumStoreRoom");
    Enter();
    for (const char *item : {"ANT", "MANTIS", "SPIDER"})
        EXPECT_FALSE(kit.HasItem(item)) << item;
    EXPECT_EQ(kit.GameVarInt(std::string(kInsects) + "_GAME_STATE"), 1);
    EXPECT_TRUE(InPlay("CATCHER_STOREROOM"));
    EXPECT_FALSE(InPlay("CATCHER_STOREROOM_MG"));
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ExpectNoBox();
}

} // namespace Chapter1_Museum_test
