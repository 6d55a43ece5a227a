// The train compartment played through the window as a player plays it: the awakening and the tutorial
// query, the tutorial's steps, the way from the key on the table to the window and out, the close-ups'
// answers to wrong items, every stage rebuilt from the saved profile, the bar and its trains, the camera
// that shakes while the train runs, and the steps that end by themselves when their content is missing.
#include "content/chapter1/Chapter1_Compartment.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HidenCompleteWindow.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Tutorial.h"
#include "gameui/TutorialVisuals.h"
#include "hints/HintSystem.h"
#include "objects/QuibScene.h"
#include "platform/MireRandom.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/XmlScene.h"
#include "tests/content/Chapter1Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/framework/AppFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace Chapter1_Compartment_test {

using LocationKit::HintPointsAtTask;

const char kScene[] = "CH1-Compartment";
const char kKnock[] = "Chapter1_Compartment/knock_door_loop";

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CH1-Compartment_brunch1_f",
                                            "CH1-Compartment_brunch2_f",
                                            "CH1-Compartment_brunch3_f",
                                            "CH1-Compartment_blur_f",
                                            "CH1-Compartment_glaz_f",
                                            "CH1-Compartment_tablezap_f",
                                            "CH1-Compartment_key_f",
                                            "CH1-Compartment_key_o",
                                            "CH1-Compartment_zapho2_f",
                                            "CH1-Compartment_limonade_f",
                                            "CH1-Compartment_shelfopen_f",
                                            "CH1-Compartment_bedsheetzap_f",
                                            "inv_BEDSHEET_o",
                                            "CH1-Compartment_bedsheet3_f",
                                            "CH1-Compartment_bedsheet2_f",
                                            "CH1-Compartment_bag_f",
                                            "CH1-Compartment_bagopen_f",
                                            "CH1-Compartment_gloves_f",
                                            "CH1-Compartment_train_f",
                                            "CH1-Compartment_train2_f",
                                            "DUST_MICRO_CUP",
                                            "RAIN_CUP_IN_TRAIN1",
                                            "RAIN_CUP_IN_TRAIN2",
                                            "RAIN_CUP_IN_TRAIN3",
                                            "RAIN_IN_TRAIN",
                                            "OKNOM_EDET",
                                            "TRAIN_STOP_MOVIE",
                                            "SPIDERS_KIDNAP_MOVIE",
                                            "CATCHER_MAPINFO",
                                            "CATCHER_CUPINFO",
                                            "CATCHER_WININFO",
                                            "CATCHER_CLICK_TO_KEY",
                                            "CATCHER_COMPARTMENT_HO_OPEN_CLICK",
                                            "CATCHER_COMPARTMENT_HO",
                                            "CATCHER_BEDSHEET",
                                            "CATCHER_BEDSHEET_TIE",
                                            "CATCHER_BEDSHEET_TOWINDOW",
                                            "CATCHER_WOMAN_OPEN_DOOR_MSG",
                                            "CATCHER_CANT_OPEN_DOOR_MSG",
                                            "CATCHER_DOOR_CU",
                                            "CATCHER_KEYCU",
                                            "CATCHER_WINDOW_CU",
                                            "CATCHER_BAR_CU",
                                            "CATCHER_BAG_CU",
                                            "CATCHER_STREET_BEFORE_STATION",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {"CH1-Compartment-cudoor",
     {"CATCHER_KEY_HOLE", "CH1-Compartment-cudoor_key1_f", "CH1-Compartment-cudoor_key2_f",
      "CH1-Compartment-cudoor_key3_f"}},
    {"Chapter1-Compartment-keyCU",
     {"CATCHER_GET_THE_KEY", "Chapter1-Compartment-keyCU_key_f", "Chapter1-Compartment-keyCU_shadow_f"}},
    {"CH1-Compartment-CUwindow",
     {"CATCHER_WEB", "paytina1_VAO", "paytina2_VAO", "paytina3_VAO", "perchatki1_VAO", "perchatki2_VAO",
      "perchatki3_VAO"}},
    {"CH1-Compartment-CUbar",
     {"CATCHER_BAR_CU_TRAIN", "CH1-Compartment-CUbar_train_f", "CH1-Compartment-CUbar_train2_f",
      "CH1-Compartment-CUbar_bardoor_f", "inv_BOTTLE_o"}},
    {"CH1-Compartment-CUbag",
     {"CATCHER_BAG_CU_OPENING", "CH1-Compartment-CUbag_close-bag_f", "CATCHER_BAG_CU_LETTER",
      "CATCHER_BAG_CU_PHOTO", "CH1-Compartment-CUbag_leter_o", "CH1-Compartment-CUbag_foto_o",
      "inv_GLOVE_o"}},
    {"CH1-Compartment-CUbagLetter", {"CATCHER_CLICK_AT_LETTER"}},
    {"CH1-Compartment-CUbagPhoto", {"CATCHER_CLICK_AT_PHOTO"}},
};

class Chapter1_Compartment : public ContentKit::SceneFixture<Mire::Chapter1_Compartment> {
protected:
    Chapter1_Compartment() : SceneFixture(kScene) {}

    bool Flag(const std::string &name) const { return ContentKit::SceneFlag(kScene, name); }
    int Var(const std::string &name) const { return LocationKit::SceneVarInt(kit, kScene, name); }
    void SetVar(const std::string &name, int value) {
        kit.SetGameVarInt(std::string(kScene) + "_" + name, value);
    }
    void SetFlag(const std::string &name, bool value = true) {
        Mire::SetGameVarBool(Mire::WidenString(std::string(kScene) + "_" + name), value);
    }
    bool InPlay(const std::string &id) const { return LocationKit::InPlay(kit, id); }
    int Alpha(const std::string &id) const { return ContentKit::Alpha(kit, id); }
    std::string LastRemark() const { return LocationKit::LastRemark(kit); }
    int Layer(const std::string &id) const {
        Mire::BaseGameObj *obj = kit.Object(id);
        return obj ? obj->mLayer : -1;
    }

    // A player who has seen the awakening and turned the tutorial down, entering again.
    void Awake() {
        Mire::Tutorial::DisableAll();
        SetFlag("IS_ALREADY_AWAKENING");
        kit.SetGameVarInt("IS_TUTORIAL_DLG_SHOWED", 1);
        Reenter();
        kit.Step(60);
    }
    bool WaitForItem(const std::string &item) { return LocationKit::WaitForItem(kit, item); }
    void ExpectNoBox() const { EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>()); }
};

TEST_F(Chapter1_Compartment, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
}

TEST_F(Chapter1_Compartment, ANewPlayerWakesUpAndIsAskedForTheTutorial) {
    EXPECT_EQ(LocationKit::InputLayer(kit), 2);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"BB_C1_COMPARTMENT_FIRST_OPEN"});
    EXPECT_EQ(kit.SfxPlays("Chapter1_Compartment/heartbeat"), 1);
    Mire::BaseGameObj *eyes = kit.Object("CH1-Compartment_glaz_f");
    ASSERT_NE(eyes, nullptr);
    EXPECT_EQ(eyes->mWidth, 1680.0f);
    EXPECT_EQ(eyes->mLayer, 0);
    // The eyelids open, close and open for good; then the view is clear and the first note is there.
    ASSERT_TRUE(kit.StepUntil([&] { return Flag("IS_ALREADY_AWAKENING"); }, 600));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{0});
    EXPECT_LT(eyes->mY, -600.0f);
    kit.Step(290);
    EXPECT_EQ(Alpha("CH1-Compartment_blur_f"), 0);
    // The query comes 1 s + 2 s after the awakening; the scene takes no clicks meanwhile.
    EXPECT_EQ(LocationKit::InputLayer(kit), 1);
    EXPECT_FALSE(kit.AnswerDialog(SceneKit::Kit::DialogAnswer::No));
    kit.Step(20);
    ASSERT_TRUE(kit.AnswerDialog(SceneKit::Kit::DialogAnswer::No));
    EXPECT_EQ(kit.GameVarInt("IS_TUTORIAL_DLG_SHOWED"), 1);
    for (int step = 0; step < Mire::Tutorial::kStepCount; ++step)
        EXPECT_TRUE(Mire::Tutorial::IsStepDisabled(step)) << step;
    // The knocking starts a second later; the knock is not heard over the heartbeat (whose sound the kit
    // never ends).
    ASSERT_TRUE(kit.StepUntil([&] { return LastRemark() == "BB_C1_COMPARTMENT_KNOCKING_EVENT_MSG"; }, 150));
    kit.Step(20);
    EXPECT_EQ(kit.SfxPlays("Chapter1_Compartment/knock_door_loop"), 0);
    EXPECT_EQ(LocationKit::InputLayer(kit), 0);
    ExpectNoBox();

    // The next visit: no awakening, no query, the knocking at once, the moving train's music. The door
    // is knocked again every animation length plus 3 s; its sound loops and starts once.
    Reenter();
    EXPECT_EQ(kit.SfxPlays("Chapter1_Compartment/knock_door_loop"), 1);
    kit.Step(800);
    EXPECT_EQ(kit.SfxPlays("Chapter1_Compartment/knock_door_loop"), 1);
    EXPECT_EQ(Alpha("CH1-Compartment_blur_f"), 0);
    EXPECT_EQ(Alpha("CH1-Compartment_glaz_f"), 0);
    EXPECT_EQ(LastRemark(), "BB_C1_COMPARTMENT_KNOCKING_EVENT_MSG");
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()),
              "Res/Sounds/Music/CH1-Compartment_amb-move.ogg");
    EXPECT_EQ(Scene()->GetCameraShake()->shakeState, Mire::Chapter1_Compartment::CameraShake::kShaking);
}

TEST_F(Chapter1_Compartment, FromTheKeyOnTheTableOutThroughTheWindow) {
    Awake();
    // Someone knocks at the door until it opens.
    ASSERT_TRUE(kit.StepUntil([&] { return ContentKit::Heard(kit, kKnock); }, 500));
    // The key on the table: the train stops with a jolt and the key drops out of reach.
    EXPECT_TRUE(HintPointsAtTask(kit, 1));
    ASSERT_TRUE(kit.Click("CATCHER_CLICK_TO_KEY"));
    kit.Step(50);
    EXPECT_EQ(LocationKit::InputLayer(kit), 1);
    EXPECT_TRUE(kit.HintTaskDone(1));
    ASSERT_TRUE(kit.EndMovie("TRAIN_STOP_MOVIE"));
    kit.Step(60);
    EXPECT_EQ(LocationKit::InputLayer(kit), 0);
    EXPECT_EQ(LastRemark(), "BB_C1_COMPARTMENT_KEY_DROP_EVENT_MSG");
    EXPECT_EQ(Alpha("CH1-Compartment_key_o"), 0);
    EXPECT_FALSE(InPlay("CATCHER_CLICK_TO_KEY"));
    EXPECT_TRUE(InPlay("CATCHER_KEYCU"));
    EXPECT_TRUE(InPlay("CATCHER_COMPARTMENT_HO_OPEN_CLICK"));
    EXPECT_TRUE(HintPointsAtTask(kit, 2));

    // The bedsheet, taken from the bunk.
    ASSERT_TRUE(kit.Click("inv_BEDSHEET_o"));
    ASSERT_TRUE(WaitForItem("BEDSHEET"));
    EXPECT_TRUE(kit.HintTaskDone(7));
    EXPECT_EQ(Alpha("CH1-Compartment_bedsheetzap_f"), 0);

    // The drawer opens onto its search, which gives the pointer.
    ASSERT_TRUE(kit.Click("CATCHER_COMPARTMENT_HO_OPEN_CLICK"));
    kit.Step(40);
    EXPECT_EQ(Alpha("CH1-Compartment_zapho2_f"), 255);
    EXPECT_EQ(kit.SfxPlays("Chapter1_Compartment/drawer_open"), 1);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_COMPARTMENT_HO", "CH1-Compartment-ho"));
    ContentKit::PlayTheCompartmentSearch(kit);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, kScene));
    EXPECT_TRUE(kit.HasItem("POINTER"));
    EXPECT_TRUE(kit.HintTaskDone(2));
    EXPECT_FALSE(InPlay("CATCHER_COMPARTMENT_HO"));

    // The pointer hooks the fallen key out.
    EXPECT_TRUE(HintPointsAtTask(kit, 3));
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_KEYCU", "Chapter1-Compartment-keyCU"));
    EXPECT_EQ(LastRemark(), "BB_C1_COMPARTMENT_KEY_CU_OPEN");
    EXPECT_TRUE(HintPointsAtTask(kit, 3));
    ASSERT_TRUE(kit.UseItemOn("POINTER", "CATCHER_GET_THE_KEY"));
    kit.Step(5);
    EXPECT_EQ(LocationKit::InputLayer(kit), 1);
    EXPECT_EQ(kit.SfxPlays("Chapter1_Compartment/pointer"), 1);
    ASSERT_TRUE(WaitForItem("COMPARTMENTKEY"));
    EXPECT_FALSE(kit.HasItem("POINTER"));
    EXPECT_EQ(LocationKit::OpenCloseUpId(kit), "");
    EXPECT_EQ(LocationKit::InputLayer(kit), 0);
    EXPECT_TRUE(kit.HintTaskDone(3));
    EXPECT_FALSE(InPlay("CATCHER_KEYCU"));

    // Into the lock and turned twice: the first turn is silent, the second starts the kidnapping.
    EXPECT_TRUE(HintPointsAtTask(kit, 4));
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_DOOR_CU", "CH1-Compartment-cudoor"));
    EXPECT_TRUE(HintPointsAtTask(kit, 4));
    ASSERT_TRUE(kit.UseItemOn("COMPARTMENTKEY", "CATCHER_KEY_HOLE"));
    kit.Step(60);
    EXPECT_TRUE(Flag("IS_COMPARTMENT_KEY_AT_KEYHOLE"));
    EXPECT_FALSE(kit.HasItem("COMPARTMENTKEY"));
    EXPECT_EQ(Alpha("CH1-Compartment-cudoor_key1_f"), 255);
    EXPECT_EQ(kit.SfxPlays("misc/insert_key"), 1);
    EXPECT_TRUE(HintPointsAtTask(kit, 5));
    ASSERT_TRUE(kit.Click("CATCHER_KEY_HOLE"));
    kit.Step(10);
    EXPECT_TRUE(Flag("IS_COMPARTMENT_KEY_FIRST_TURN_DONE"));
    EXPECT_EQ(Alpha("CH1-Compartment-cudoor_key1_f"), 0);
    EXPECT_EQ(Alpha("CH1-Compartment-cudoor_key2_f"), 255);
    EXPECT_EQ(kit.SfxPlays("misc/key_move"), 0);
    ASSERT_TRUE(kit.Click("CATCHER_KEY_HOLE"));
    kit.Step(50);
    EXPECT_EQ(kit.SfxPlays("misc/key_move"), 1);
    EXPECT_EQ(LocationKit::OpenCloseUpId(kit), "");
    EXPECT_TRUE(kit.MonologueShown());
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()),
              "Res/Sounds/Music/CH1-Compartment_Kidnapping.ogg");
    ASSERT_TRUE(kit.EndMovie("SPIDERS_KIDNAP_MOVIE"));
    ASSERT_TRUE(kit.StepUntil([&] { return Flag("IS_DOOR_OPEN"); }, 300));
    kit.Step(40);
    EXPECT_TRUE(ContentKit::FallsSilent(kit, kKnock, 1000)); // the knocking is over
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_EQ(LastRemark(), "BB_C1_COMPARTMENT_KIDNAPPING_EVENT_MSG");
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/CH1-Compartment_amb.ogg");
    EXPECT_EQ(Scene()->GetCameraShake()->shakeState, Mire::Chapter1_Compartment::CameraShake::kResting);
    EXPECT_TRUE(kit.HintTaskDone(5));
    for (const char *catcher :
         {"CATCHER_BAG_CU", "CATCHER_WINDOW_CU", "CATCHER_BAR_CU", "CATCHER_CANT_OPEN_DOOR_MSG"})
        EXPECT_TRUE(InPlay(catcher)) << catcher;
    for (const char *catcher : {"CATCHER_DOOR_CU", "CATCHER_WOMAN_OPEN_DOOR_MSG", "CATCHER_WININFO"})
        EXPECT_FALSE(InPlay(catcher)) << catcher;
    EXPECT_EQ(Alpha("CH1-Compartment_bag_f"), 255);

    // The bag: the glove can be taken once the letter has been read; the photo and the letter go into the
    // journal, and the bag closes when all three are done.
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_BAG_CU", "CH1-Compartment-CUbag"));
    EXPECT_TRUE(HintPointsAtTask(kit, 6));
    ASSERT_TRUE(kit.Click("CATCHER_BAG_CU_OPENING"));
    kit.Step(20);
    EXPECT_TRUE(Flag("IS_BAG_OPEN"));
    EXPECT_FALSE(kit.Object("inv_GLOVE_o")->IsMouseActive());
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_BAG_CU_LETTER", "CH1-Compartment-CUbagLetter"));
    EXPECT_FALSE(InPlay("CATCHER_BAG_CU_PHOTO"));
    ASSERT_TRUE(kit.Click("CATCHER_CLICK_AT_LETTER"));
    kit.Step(40);
    EXPECT_EQ(LocationKit::OpenCloseUpId(kit), "CH1-Compartment-CUbag");
    EXPECT_TRUE(kit.Object("inv_GLOVE_o")->IsMouseActive());
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_BAG_CU_PHOTO", "CH1-Compartment-CUbagPhoto"));
    ASSERT_TRUE(kit.Click("CATCHER_CLICK_AT_PHOTO"));
    kit.Step(40);
    ASSERT_TRUE(kit.Click("inv_GLOVE_o"));
    ASSERT_TRUE(WaitForItem("GLOVE"));
    EXPECT_EQ(LocationKit::OpenCloseUpId(kit), "");
    EXPECT_TRUE(kit.HintTaskDone(6));
    EXPECT_FALSE(InPlay("CATCHER_BAG_CU"));
    EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{3, 4, 2}));

    // Three passes of the glove clear the web; each holds the input until the glove's wipe ends.
    EXPECT_TRUE(HintPointsAtTask(kit, 8));
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_WINDOW_CU", "CH1-Compartment-CUwindow"));
    EXPECT_EQ(LastRemark(), "BB_C1_COMPARTMENT_WINDOW_CU_OPEN");
    for (int pass = 1; pass <= 3; ++pass) {
        ASSERT_TRUE(kit.UseItemOn("GLOVE", "CATCHER_WEB")) << pass;
        kit.Step(5);
        EXPECT_EQ(Var("NUMBER_OF_CLEANED_WEB"), pass);
        EXPECT_EQ(LocationKit::InputLayer(kit), 1) << pass;
        ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "perchatki" + std::to_string(pass) + "_VAO"))
            << pass;
        kit.Step(40);
        EXPECT_EQ(LocationKit::InputLayer(kit), 0) << pass;
        EXPECT_EQ(Alpha("paytina" + std::to_string(pass) + "_VAO"), 0) << pass;
        EXPECT_EQ(kit.HeldItem(), pass < 3 ? "GLOVE" : "NOTHING") << pass;
    }
    EXPECT_EQ(LastRemark(), "BB_C1_COMPARTMENT_CLEAR_WINDOW_EVENT_MSG");
    EXPECT_TRUE(kit.HintTaskDone(8));
    EXPECT_TRUE(kit.HasItem("GLOVE"));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    // The bedsheet is tied down and thrown out of the window: the way to the street opens.
    EXPECT_TRUE(HintPointsAtTask(kit, 9));
    ASSERT_TRUE(kit.UseItemOn("BEDSHEET", "CATCHER_BEDSHEET_TIE"));
    kit.Step(50);
    EXPECT_TRUE(Flag("IS_BEDSHEET_TIED_DOWN"));
    EXPECT_FALSE(kit.HasItem("BEDSHEET"));
    EXPECT_EQ(Alpha("CH1-Compartment_bedsheet3_f"), 255);
    EXPECT_TRUE(HintPointsAtTask(kit, 10));
    ASSERT_TRUE(kit.Click("CATCHER_BEDSHEET_TOWINDOW"));
    kit.Step(50);
    EXPECT_EQ(Alpha("CH1-Compartment_bedsheet2_f"), 255);
    EXPECT_EQ(kit.SfxPlays("Chapter1_Compartment/sheet"), 2);

    auto expectWayOut = [&] {
        EXPECT_TRUE(InPlay("CATCHER_STREET_BEFORE_STATION"));
        EXPECT_FALSE(InPlay("CATCHER_WINDOW_CU"));
        EXPECT_TRUE(kit.HintPathOpen(kScene, "CH1-StreetBeforeStation"));
        EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
        for (int task = 1; task <= 10; ++task)
            EXPECT_TRUE(kit.HintTaskDone(task)) << task;
        for (const char *flag :
             {"IS_ALREADY_AWAKENING", "IS_DOOR_OPEN", "IS_KEY_DOWN", "IS_COMPARTMENT_HO_ACCESSED",
              "IS_COMPARTMENT_HO_OPEN", "IS_KEY_PICKUPED", "IS_COMPARTMENT_KEY_AT_KEYHOLE",
              "IS_COMPARTMENT_KEY_FIRST_TURN_DONE", "IS_COMPARTMENT_KEY_SECOND_TURN_DONE",
              "IS_BAG_ON_THE_SIT", "IS_WEB_AT_THE_COMPARTMENT", "IS_BAG_OPEN", "IS_LETTER_WAS_SEEN",
              "IS_PHOTO_WAS_SEEN", "IS_GLOVE_TAKEN", "IS_BEDSHEET_TAKEN", "IS_BEDSHEET_TIED_DOWN",
              "IS_BEDSHEET_TIED"})
            EXPECT_TRUE(Flag(flag)) << flag;
        for (const char *flag :
             {"IS_LEFT_TRAIN_PUT", "IS_RIGHT_TRAIN_PUT", "IS_BAR_OPENED", "IS_BOTTLE_TAKEN"})
            EXPECT_FALSE(Flag(flag)) << flag;
        EXPECT_EQ(Var("NUMBER_OF_CLEANED_WEB"), 3);
        EXPECT_TRUE(kit.HasItem("GLOVE"));
        for (const char *gone : {"BEDSHEET", "POINTER", "COMPARTMENTKEY"})
            EXPECT_FALSE(kit.HasItem(gone)) << gone;
        EXPECT_EQ(kit.JournalNotes(), (std::vector<int>{3, 4, 2}));
    };
    expectWayOut();
    ExpectNoBox();
    // What the player's file keeps.
    Reenter();
    expectWayOut();
    EXPECT_EQ(Alpha("CH1-Compartment_bedsheet2_f"), 255);
    EXPECT_EQ(Alpha("inv_BEDSHEET_o"), 0);
}

TEST_F(Chapter1_Compartment, TheTutorialShowsItsStepsInTheCompartmentsOrder) {
    using Mire::Tutorial;
    auto *listener = Scene()->GetTutorialListener();
    ASSERT_NE(listener, nullptr);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.AnswerDialog(SceneKit::Kit::DialogAnswer::Yes); }, 900));
    kit.Step(40);
    // Each step: a blocker, an arrow and a box, and its target above the blocker.
    auto expectDrawn = [&](int step, float toX, float toY) {
        EXPECT_TRUE(Tutorial::IsStepActive(step)) << step;
        EXPECT_NE(listener->GetBlocker(), nullptr) << step;
        EXPECT_NE(listener->GetMessageBox(), nullptr) << step;
        auto *arrow = dynamic_cast<Tutorial::TutorialArrow *>(listener->GetArrow());
        ASSERT_NE(arrow, nullptr) << step;
        EXPECT_EQ(arrow->mToX, toX) << step;
        EXPECT_EQ(arrow->mToY, toY) << step;
        EXPECT_EQ(listener->GetMessageBox()->mAlpha, 255) << step;
    };
    auto position = [&](const std::string &id) {
        Mire::BaseGameObj *obj = kit.Object(id);
        return obj ? std::make_pair(obj->mX, obj->mY) : std::make_pair(-1.0f, -1.0f);
    };

    // Step 2: the key on the table.
    expectDrawn(2, 715, 445);
    EXPECT_EQ(Layer("CATCHER_CLICK_TO_KEY"), 0);
    ASSERT_TRUE(kit.Click("CATCHER_CLICK_TO_KEY"));
    kit.Step(40);
    EXPECT_TRUE(Tutorial::IsStepDisabled(2));
    EXPECT_EQ(Layer("CATCHER_CLICK_TO_KEY"), 6);
    ASSERT_TRUE(kit.EndMovie("TRAIN_STOP_MOVIE"));
    kit.Step(60);

    // Step 0: the bedsheet, taken through the tutorial's own catcher.
    const auto bedsheet = position("inv_BEDSHEET_o");
    expectDrawn(0, bedsheet.first, bedsheet.second);
    EXPECT_TRUE(InPlay("CATCHER_BEDSHEET"));
    ASSERT_TRUE(kit.Click("CATCHER_BEDSHEET"));
    kit.Step(10);
    EXPECT_TRUE(Tutorial::IsStepDisabled(0));
    EXPECT_FALSE(InPlay("CATCHER_BEDSHEET"));
    ASSERT_TRUE(WaitForItem("BEDSHEET"));

    // Step 9: the inventory's spider, which the arrow follows; clicking it shows the next step.
    EXPECT_TRUE(Tutorial::IsStepActive(9));
    auto *panel = dynamic_cast<Mire::InventoryPanel *>(kit.Inventory());
    ASSERT_NE(panel, nullptr);
    Mire::BaseGameObj *spider = panel->GetSpider();
    ASSERT_NE(spider, nullptr);
    auto *arrow = dynamic_cast<Tutorial::TutorialArrow *>(listener->GetArrow());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->mToX, spider->mX);
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOfObject(spider, x, y));
    kit.ClickAt(x, y);
    kit.Step(40);
    EXPECT_TRUE(Tutorial::IsStepDisabled(9));

    // Step 1: the fallen key's close-up, shown at once.
    const auto keyCatcher = position("CATCHER_KEYCU");
    expectDrawn(1, keyCatcher.first, keyCatcher.second);
    EXPECT_EQ(Layer("CATCHER_KEYCU"), 0);
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_KEYCU", "Chapter1-Compartment-keyCU"));
    EXPECT_TRUE(Tutorial::IsStepDisabled(1));
    EXPECT_EQ(Layer("CATCHER_KEYCU"), 6);
    // Before the pointer is won no further step follows.
    EXPECT_FALSE(Tutorial::IsStepActive(7));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    // Step 3: the drawer's search; the search itself finishes the step.
    ASSERT_TRUE(kit.Click("CATCHER_COMPARTMENT_HO_OPEN_CLICK"));
    kit.Step(40);
    const auto drawer = position("CATCHER_COMPARTMENT_HO_OPEN_CLICK");
    expectDrawn(3, drawer.first, drawer.second);
    EXPECT_EQ(Layer("CATCHER_COMPARTMENT_HO"), 0);
    for (int step : {4, 5, 6})
        Tutorial::DisableStep(step);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_COMPARTMENT_HO", "CH1-Compartment-ho"));
    EXPECT_TRUE(Tutorial::IsStepDisabled(3));
    ContentKit::PlayTheCompartmentSearch(kit);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, kScene));
    listener = Scene()->GetTutorialListener();

    // Step 7: two arrows, one down onto the pointer's slot, one from the box to the key.
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_KEYCU", "Chapter1-Compartment-keyCU"));
    EXPECT_TRUE(Tutorial::IsStepActive(7));
    const float slot = kit.Inventory()->GetItemSlotX(L"POINTER");
    arrow = dynamic_cast<Tutorial::TutorialArrow *>(listener->GetArrow());
    auto *second = dynamic_cast<Tutorial::TutorialArrow *>(listener->GetSecondArrow());
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(arrow->mFromX, slot + 30);
    EXPECT_EQ(arrow->mFromY, 600.0f);
    EXPECT_EQ(arrow->mToX, slot);
    EXPECT_EQ(arrow->mToY, 700.0f);
    EXPECT_EQ(second->mFromX, 1000.0f);
    EXPECT_EQ(second->mToX, position("CATCHER_GET_THE_KEY").first);
    EXPECT_EQ(Layer("CATCHER_GET_THE_KEY"), 0);
    ASSERT_TRUE(kit.UseItemOn("POINTER", "CATCHER_GET_THE_KEY"));
    kit.Step(40);
    EXPECT_TRUE(Tutorial::IsStepDisabled(7));
    EXPECT_EQ(Layer("CATCHER_GET_THE_KEY"), 6);
    EXPECT_EQ(listener->GetSecondArrow(), nullptr);
    ASSERT_TRUE(WaitForItem("COMPARTMENTKEY"));

    // Step 8, once the bedsheet hangs from the window: the way out.
    for (const char *flag :
         {"IS_DOOR_OPEN", "IS_WEB_AT_THE_COMPARTMENT", "IS_BEDSHEET_TAKEN", "IS_BEDSHEET_TIED_DOWN"})
        SetFlag(flag);
    SetVar("NUMBER_OF_CLEANED_WEB", 3);
    Reenter();
    listener = Scene()->GetTutorialListener();
    ASSERT_TRUE(kit.Click("CATCHER_BEDSHEET_TOWINDOW"));
    kit.Step(40);
    const auto way = position("CATCHER_STREET_BEFORE_STATION");
    expectDrawn(8, way.first, way.second);
    EXPECT_EQ(Layer("CATCHER_STREET_BEFORE_STATION"), 0);
    ExpectNoBox();
}

TEST_F(Chapter1_Compartment, EachStageIsRebuiltFromTheProfile) {
    auto expectInPlay = [&](const std::vector<std::string> &on, const std::vector<std::string> &off,
                            const char *stage) {
        for (const std::string &id : on)
            EXPECT_TRUE(InPlay(id)) << stage << " " << id;
        for (const std::string &id : off)
            EXPECT_FALSE(InPlay(id)) << stage << " " << id;
    };
    auto effectShown = [&](const char *id) {
        Mire::BaseGameObj *obj = kit.Object(id);
        return obj && obj->mVisible;
    };
    auto webPieces = [&] {
        std::vector<std::wstring> names;
        for (Mire::BaseGameObj *obj : Scene()->GetObjectList())
            if (auto *anim = dynamic_cast<Mire::VertexAnimObj *>(obj); anim && !anim->IsDead())
                if (anim->GetAnimationName().rfind(L"WEBRIGHT", 0) == 0)
                    names.push_back(anim->GetAnimationName());
        std::sort(names.begin(), names.end());
        return names;
    };

    // A: asleep, the first visit.
    EXPECT_EQ(LocationKit::InputLayer(kit), 2);
    EXPECT_EQ(Alpha("CH1-Compartment_blur_f"), 255);

    // B: awake, the train moving.
    Awake();
    expectInPlay(
        {"CATCHER_CLICK_TO_KEY", "CATCHER_DOOR_CU", "CATCHER_WOMAN_OPEN_DOOR_MSG", "CATCHER_WININFO"},
        {"CATCHER_KEYCU", "CATCHER_COMPARTMENT_HO_OPEN_CLICK", "CATCHER_COMPARTMENT_HO", "CATCHER_WINDOW_CU",
         "CATCHER_BAR_CU", "CATCHER_BAG_CU", "CATCHER_CANT_OPEN_DOOR_MSG", "CATCHER_STREET_BEFORE_STATION",
         "CATCHER_BEDSHEET_TIE", "CATCHER_BEDSHEET_TOWINDOW"},
        "B");
    EXPECT_EQ(Alpha("CH1-Compartment_blur_f"), 0);
    EXPECT_EQ(Alpha("CH1-Compartment_key_o"), 255);
    EXPECT_TRUE(effectShown("OKNOM_EDET"));
    EXPECT_FALSE(effectShown("RAIN_IN_TRAIN"));
    EXPECT_EQ(Scene()->GetCameraShake()->shakeState, Mire::Chapter1_Compartment::CameraShake::kShaking);

    // C: the key dropped, the drawer to open.
    for (const char *flag : {"IS_KEY_DOWN", "IS_COMPARTMENT_HO_ACCESSED"})
        SetFlag(flag);
    Reenter();
    expectInPlay({"CATCHER_KEYCU", "CATCHER_COMPARTMENT_HO_OPEN_CLICK"},
                 {"CATCHER_CLICK_TO_KEY", "CATCHER_COMPARTMENT_HO"}, "C");
    EXPECT_EQ(Alpha("CH1-Compartment_key_o"), 0);
    EXPECT_EQ(Alpha("CH1-Compartment_zapho2_f"), 0);
    EXPECT_FALSE(kit.HintTaskDone(2));

    // C, later: the search done, the key pulled out, into the lock and turned once.
    for (const char *flag : {"IS_COMPARTMENT_HO_OPEN", "IS_KEY_PICKUPED", "IS_COMPARTMENT_KEY_AT_KEYHOLE",
                             "IS_COMPARTMENT_KEY_FIRST_TURN_DONE"})
        SetFlag(flag);
    kit.SetGameVarInt("CH1-Compartment-ho_complete_no_object_name", 1);
    Reenter();
    expectInPlay({"CATCHER_DOOR_CU"},
                 {"CATCHER_KEYCU", "CATCHER_COMPARTMENT_HO_OPEN_CLICK", "CATCHER_COMPARTMENT_HO"},
                 "C, later");
    EXPECT_TRUE(kit.HintTaskDone(2));
    EXPECT_EQ(Alpha("CH1-Compartment_key_f"), 255);
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_DOOR_CU", "CH1-Compartment-cudoor"));
    EXPECT_EQ(Alpha("CH1-Compartment-cudoor_key1_f"), 0);
    EXPECT_EQ(Alpha("CH1-Compartment-cudoor_key2_f"), 255);
    EXPECT_EQ(Alpha("CH1-Compartment-cudoor_key3_f"), 0);
    EXPECT_TRUE(InPlay("CATCHER_KEY_HOLE"));

    // The museum roof reopens the search for its second round.
    kit.SetGameVarInt("CH1-Compartment-ho_complete_no_object_name", 0);
    kit.SetGameVarInt("IS_FIRST_ITERATION_OF_COMPARTMENT_HO_FINISHED", 1);
    Reenter();
    EXPECT_FALSE(kit.HintTaskDone(2));
    EXPECT_TRUE(InPlay("CATCHER_COMPARTMENT_HO"));

    // E: after the kidnapping, the door open, web and rain, one pass of the glove made; no more knocking.
    const auto knocks = [&] {
        return std::count(kit.remarks.begin(), kit.remarks.end(), "BB_C1_COMPARTMENT_KNOCKING_EVENT_MSG");
    };
    for (const char *flag : {"IS_COMPARTMENT_KEY_SECOND_TURN_DONE", "IS_DOOR_OPEN", "IS_BAG_ON_THE_SIT",
                             "IS_WEB_AT_THE_COMPARTMENT"})
        SetFlag(flag);
    SetVar("NUMBER_OF_CLEANED_WEB", 1);
    const auto knocksBefore = knocks();
    Reenter();
    kit.Step(100);
    EXPECT_EQ(knocks(), knocksBefore);
    expectInPlay({"CATCHER_WINDOW_CU", "CATCHER_BAR_CU", "CATCHER_BAG_CU", "CATCHER_CANT_OPEN_DOOR_MSG"},
                 {"CATCHER_DOOR_CU", "CATCHER_WOMAN_OPEN_DOOR_MSG", "CATCHER_WININFO",
                  "CATCHER_STREET_BEFORE_STATION"},
                 "E");
    EXPECT_EQ(Alpha("CH1-Compartment_key_f"), 0);
    EXPECT_EQ(Alpha("CH1-Compartment_bag_f"), 255);
    EXPECT_FALSE(effectShown("OKNOM_EDET"));
    EXPECT_TRUE(effectShown("RAIN_IN_TRAIN"));
    EXPECT_EQ(webPieces(), (std::vector<std::wstring>{L"WEBRIGHT02", L"WEBRIGHT03"}));
    EXPECT_TRUE(Scene()->GetCameraShake()->mTimers.IsEmpty());
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/CH1-Compartment_amb.ogg");
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_WINDOW_CU", "CH1-Compartment-CUwindow"));
    EXPECT_EQ(Alpha("paytina1_VAO"), 0);
    EXPECT_EQ(Alpha("paytina2_VAO"), 255);
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    // F: the bedsheet hangs from the cleared window: the way out.
    for (const char *flag : {"IS_BEDSHEET_TAKEN", "IS_BEDSHEET_TIED_DOWN", "IS_BEDSHEET_TIED"})
        SetFlag(flag);
    SetVar("NUMBER_OF_CLEANED_WEB", 3);
    Reenter();
    expectInPlay({"CATCHER_STREET_BEFORE_STATION"},
                 {"CATCHER_WINDOW_CU", "CATCHER_BEDSHEET_TIE", "CATCHER_BEDSHEET_TOWINDOW"}, "F");
    EXPECT_EQ(Alpha("CH1-Compartment_bedsheet2_f"), 255);
    EXPECT_EQ(Alpha("CH1-Compartment_bedsheet3_f"), 0);
    EXPECT_EQ(webPieces(), std::vector<std::wstring>());
    EXPECT_TRUE(kit.HintPathOpen(kScene, "CH1-StreetBeforeStation"));
    ExpectNoBox();
}

// What the player clicks in the compartment is drawn where it lies, at every stage and in every close-up:
// under the middle of each catcher in play lies a picture of its own, not only the place's or the
// close-up's back. (The closed drawer, the keyhole, the bunk's hook and the window's frame were drawn
// nowhere: the search's entrance was a bare wall until the hint found it, and the key had no lock to go in;
// the bedsheet rope hung beside the way out, and a click on it did nothing.)
TEST_F(Chapter1_Compartment, WhatThePlayerClicksIsDrawnWhereItLies) {
    std::vector<std::string> undrawn;
    auto check = [&](const std::string &stage) {
        for (const std::string &id : LocationKit::CatchersOverNothingDrawn(kit, kSceneIds, kCloseUpIds))
            undrawn.push_back(stage + ": " + id);
    };
    auto inCloseUp = [&](const char *catcher, const char *closeUp) {
        ASSERT_TRUE(LocationKit::OpenCloseUp(kit, catcher, closeUp)) << closeUp;
        check(closeUp);
        ASSERT_TRUE(LocationKit::CloseCloseUp(kit)) << closeUp;
    };

    Awake();
    check("awake");
    inCloseUp("CATCHER_DOOR_CU", "CH1-Compartment-cudoor");
    for (const char *flag : {"IS_KEY_DOWN", "IS_COMPARTMENT_HO_ACCESSED", "IS_BEDSHEET_TAKEN"})
        SetFlag(flag);
    Reenter();
    check("the key dropped");
    inCloseUp("CATCHER_KEYCU", "Chapter1-Compartment-keyCU");
    for (const char *flag : {"IS_COMPARTMENT_HO_OPEN", "IS_KEY_PICKUPED", "IS_COMPARTMENT_KEY_SECOND_TURN_DONE",
                             "IS_DOOR_OPEN", "IS_BAG_ON_THE_SIT", "IS_WEB_AT_THE_COMPARTMENT"})
        SetFlag(flag);
    kit.SetGameVarInt("CH1-Compartment-ho_complete_no_object_name", 1);
    Reenter();
    check("after the kidnapping");
    inCloseUp("CATCHER_WINDOW_CU", "CH1-Compartment-CUwindow");
    inCloseUp("CATCHER_BAR_CU", "CH1-Compartment-CUbar");
    inCloseUp("CATCHER_BAG_CU", "CH1-Compartment-CUbag");
    SetVar("NUMBER_OF_CLEANED_WEB", 3);
    Reenter();
    check("the window cleared");
    SetFlag("IS_BEDSHEET_TIED_DOWN");
    Reenter();
    check("the bedsheet tied");
    SetFlag("IS_BEDSHEET_TIED");
    Reenter();
    check("the way out");
    // The way out is the rope the player climbs down.
    Mire::BaseGameObj *rope = kit.Object("CH1-Compartment_bedsheet2_f"), *out = kit.Object("CATCHER_STREET_BEFORE_STATION");
    ASSERT_TRUE(rope && out);
    EXPECT_LT(std::abs(out->mX - rope->mX), rope->mWidth / 2);
    EXPECT_LT(std::abs(out->mY - rope->mY), rope->mHeight / 2);
    std::string report;
    for (const std::string &line : undrawn)
        report += line + "\n";
    EXPECT_TRUE(undrawn.empty()) << undrawn.size() << " catchers over nothing drawn:\n" << report;
}

TEST_F(Chapter1_Compartment, BothTrainsOpenTheBarAndTheBottleCanBeTaken) {
    Awake();
    for (const char *flag : {"IS_DOOR_OPEN", "IS_WEB_AT_THE_COMPARTMENT"})
        SetFlag(flag);
    MiniGameTestKit::GiveItem(kit, "TRAINONE");
    MiniGameTestKit::GiveItem(kit, "TRAINTWO");
    // A player who has left and come back: the search and the tasks of the way out are done.
    kit.SetGameVarInt("CH1-Compartment-ho_complete_no_object_name", 1);
    for (int task = 1; task <= 10; ++task)
        kit.Hints()->CompleteTask(task);
    Reenter();
    EXPECT_TRUE(HintPointsAtTask(kit, 11));
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_BAR_CU", "CH1-Compartment-CUbar"));
    EXPECT_EQ(LocationKit::LastRemark(kit), "BB_C1_COMPARTMENT_BAR_CU_OPEN");
    // The empty hand: the remark and the shut door's sound.
    ASSERT_TRUE(kit.Click("CATCHER_BAR_CU_TRAIN"));
    kit.Step(5);
    EXPECT_EQ(LocationKit::LastRemark(kit), "BB_C1_COMPARTMENT_BAR_CU_CLICK");
    EXPECT_EQ(kit.SfxPlays("Chapter1_Compartment/drawer_closed"), 1);
    ASSERT_TRUE(kit.UseItemOn("TRAINTWO", "CATCHER_BAR_CU_TRAIN"));
    kit.Step(30);
    EXPECT_TRUE(Flag("IS_LEFT_TRAIN_PUT"));
    EXPECT_TRUE(kit.HintTaskDone(12));
    EXPECT_EQ(Alpha("CH1-Compartment-CUbar_train_f"), 255);
    EXPECT_EQ(Alpha("CH1-Compartment_train2_f"), 0);
    EXPECT_EQ(LocationKit::InputLayer(kit), 0);
    ASSERT_TRUE(kit.UseItemOn("TRAINONE", "CATCHER_BAR_CU_TRAIN"));
    kit.Step(2);
    EXPECT_EQ(LocationKit::InputLayer(kit), 1);
    EXPECT_FALSE(Flag("IS_BAR_OPENED"));
    kit.Step(40);
    // 0.4 s later the bar opens.
    EXPECT_TRUE(Flag("IS_BAR_OPENED"));
    EXPECT_EQ(LocationKit::InputLayer(kit), 0);
    EXPECT_TRUE(kit.HintTaskDone(11));
    EXPECT_EQ(kit.SfxPlays("Chapter1_Compartment/drawer_open"), 1);
    kit.Step(40);
    EXPECT_EQ(Alpha("CH1-Compartment-CUbar_bardoor_f"), 0);
    EXPECT_FALSE(InPlay("CATCHER_BAR_CU_TRAIN"));
    EXPECT_EQ(Alpha("CH1-Compartment_shelfopen_f"), 255);
    EXPECT_EQ(Alpha("CH1-Compartment_limonade_f"), 255);

    // Opened again, the bar shows itself open at once, its opening heard twice.
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_BAR_CU", "CH1-Compartment-CUbar"));
    EXPECT_EQ(kit.SfxPlays("Chapter1_Compartment/drawer_open"), 5);
    EXPECT_EQ(Alpha("CH1-Compartment-CUbar_bardoor_f"), 0);
    EXPECT_TRUE(HintPointsAtTask(kit, 13));
    ASSERT_TRUE(kit.Click("inv_BOTTLE_o"));
    ASSERT_TRUE(WaitForItem("BOTTLE"));
    EXPECT_EQ(LocationKit::OpenCloseUpId(kit), "");
    EXPECT_TRUE(kit.HintTaskDone(13));
    EXPECT_FALSE(InPlay("CATCHER_BAR_CU"));
    EXPECT_EQ(Alpha("CH1-Compartment_limonade_f"), 0);
    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_BAR_CU"));
    EXPECT_TRUE(kit.HasItem("BOTTLE"));
    ExpectNoBox();
}

TEST_F(Chapter1_Compartment, WrongItemsAndTheEmptyHandGetTheirRemarks) {
    Awake();
    for (const char *catcher :
         {"CATCHER_MAPINFO", "CATCHER_CUPINFO", "CATCHER_WININFO", "CATCHER_WOMAN_OPEN_DOOR_MSG"}) {
        ASSERT_TRUE(kit.Click(catcher));
        kit.Step(5);
    }
    EXPECT_EQ(
        std::vector<std::string>(kit.remarks.end() - 4, kit.remarks.end()),
        (std::vector<std::string>{"BB_C1_COMPARTMENT_MAPINFO", "BB_C1_COMPARTMENT_CUPINFO",
                                  "BB_C1_COMPARTMENT_WININFO", "BB_C1_COMPARTMENT_WOMAN_OPEN_DOOR_MSG"}));
    // The bedsheet before the web is there stays held; the empty hand and another item are told off.
    SetFlag("IS_BEDSHEET_TAKEN");
    MiniGameTestKit::GiveItem(kit, "BEDSHEET");
    MiniGameTestKit::GiveItem(kit, "GLOVE");
    Reenter();
    const struct {
        const char *item, *target, *remark;
    } cases[] = {
        {"BEDSHEET", "CATCHER_BEDSHEET_TIE", "BB_C1_COMPARTMENT_NOWEB_ON_WINDOW"},
        {"NOTHING", "CATCHER_BEDSHEET_TIE", "BB_C1_COMPARTMENT_BEDSHEET_TIED_CATCHER_CLICK"},
        {"GLOVE", "CATCHER_BEDSHEET_TIE", "bb_you_must_try_something_else"},
    };
    for (const auto &c : cases) {
        if (std::string(c.item) == "NOTHING")
            ASSERT_TRUE(kit.Click(c.target));
        else
            ASSERT_TRUE(kit.UseItemOn(c.item, c.target)) << c.item;
        kit.Step(5);
        EXPECT_EQ(LocationKit::LastRemark(kit), c.remark) << c.item;
        if (std::string(c.item) != "NOTHING") {
            EXPECT_TRUE(kit.HasItem(c.item)) << c.item;
        }
        kit.Inventory()->ReturnHeldItem();
        kit.Step(40);
    }
    EXPECT_TRUE(kit.HasItem("BEDSHEET"));
    EXPECT_FALSE(Flag("IS_BEDSHEET_TIED_DOWN"));

    // The lock without its key; the fallen key without the pointer.
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_DOOR_CU", "CH1-Compartment-cudoor"));
    ASSERT_TRUE(kit.Click("CATCHER_KEY_HOLE"));
    kit.Step(5);
    EXPECT_EQ(LocationKit::LastRemark(kit), "BB_C1_COMPARTMENT_DOOR_CU_KEY_HOLE_CLICK");
    ASSERT_TRUE(kit.UseItemOn("GLOVE", "CATCHER_KEY_HOLE"));
    kit.Step(5);
    EXPECT_EQ(LocationKit::LastRemark(kit), "bb_you_must_try_something_else");
    kit.Inventory()->ReturnHeldItem();
    kit.Step(40);
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));

    // The web: the empty hand before it is cleared; after three passes the glove only rustles and anything
    // else is too high to jump.
    for (const char *flag : {"IS_DOOR_OPEN", "IS_WEB_AT_THE_COMPARTMENT"})
        SetFlag(flag);
    Reenter();
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_WINDOW_CU", "CH1-Compartment-CUwindow"));
    ASSERT_TRUE(kit.Click("CATCHER_WEB"));
    kit.Step(5);
    EXPECT_EQ(LocationKit::LastRemark(kit), "BB_C1_COMPARTMENT_WINDOW_CU_CLICK");
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    SetVar("NUMBER_OF_CLEANED_WEB", 3);
    SetFlag("IS_BEDSHEET_TIED_DOWN");
    Reenter();
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_WINDOW_CU", "CH1-Compartment-CUwindow"));
    EXPECT_EQ(LocationKit::LastRemark(kit), "BB_C1_COMPARTMENT_WINDOW_CU_OPEN2");
    const int rustles = kit.SfxPlays("Chapter1_Compartment/glove_net");
    ASSERT_TRUE(kit.UseItemOn("GLOVE", "CATCHER_WEB"));
    kit.Step(5);
    EXPECT_EQ(kit.SfxPlays("Chapter1_Compartment/glove_net"), rustles + 1);
    EXPECT_EQ(Var("NUMBER_OF_CLEANED_WEB"), 3);
    EXPECT_EQ(LocationKit::InputLayer(kit), 0);
    kit.Inventory()->ReturnHeldItem();
    kit.Step(40);
    ASSERT_TRUE(kit.UseItemOn("BEDSHEET", "CATCHER_WEB"));
    kit.Step(5);
    EXPECT_EQ(LocationKit::LastRemark(kit), "BB_C1_COMPARTMENT_WINDOW_CU_TOO_HIGH_FOR_JUMP");
    ExpectNoBox();
}

TEST_F(Chapter1_Compartment, TheWebNotClearedKeepsTheWindowShut) {
    Awake();
    for (const char *flag :
         {"IS_DOOR_OPEN", "IS_WEB_AT_THE_COMPARTMENT", "IS_BEDSHEET_TAKEN", "IS_BEDSHEET_TIED_DOWN"})
        SetFlag(flag);
    SetVar("NUMBER_OF_CLEANED_WEB", 2);
    Reenter();
    ASSERT_TRUE(kit.Click("CATCHER_BEDSHEET_TOWINDOW"));
    kit.Step(5);
    EXPECT_EQ(LocationKit::LastRemark(kit), "BB_C1_COMPARTMENT_WEB_ON_WINDOW");
    EXPECT_FALSE(Flag("IS_BEDSHEET_TIED"));
    EXPECT_FALSE(InPlay("CATCHER_STREET_BEFORE_STATION"));
}

// A scene of its own on an application that says how wide its desktop is; it keeps the view each camera
// ease ends on.
class ShakeApp : public AppTest::TestApp {
public:
    ShakeApp(AppTest::TestClock &clock, bool wide) : TestApp(clock), wide(wide) {}
    bool IsWideScreen() override { return wide; }
    bool wide;
};
class ShakeScene : public Mire::QuibScene {
public:
    using QuibScene::QuibScene;
    void OnCameraZoomDone(float width, float height) override {
        views.push_back({GetSceneView().centreX, GetSceneView().centreY, width, height});
    }
    std::vector<std::array<float, 4>> views;
};

TEST(Chapter1_CompartmentCameraShake, TheViewTremblesTwoUnitsAroundTheZoomedViewAndRestsOnTheWholeView) {
    for (const bool wide : {true, false}) {
        AppTest::TestClock clock;
        ShakeApp app(clock, wide);
        ShakeScene scene(&app);
        auto *shake = new Mire::Chapter1_Compartment::CameraShake(&scene);
        const float visibleWidth = wide ? 1280.0f : 1024.0f;
        for (uint32_t seed : {1u, 4357u, 99991u}) {
            Mire::SeedRandomGenerator(seed);
            shake->Start();
            shake->OnTimer(0);
            // Two smooth updates long enough to end the ease, with no update step to fire the next tick.
            scene.UpdateSmooth(100);
            scene.UpdateSmooth(100);
            ASSERT_FALSE(scene.views.empty());
            const auto view = scene.views.back();
            EXPECT_NEAR(view[2], visibleWidth - 60, 1e-3) << wide;
            EXPECT_NEAR(view[3], 734.0f, 1e-3) << wide;
            EXPECT_NEAR(std::hypot(view[0] - 640, view[1] - 384), 2.0, 1e-3) << wide << " " << seed;
        }
        shake->Stop();
        shake->OnTimer(0);
        scene.UpdateSmooth(100);
        scene.UpdateSmooth(100);
        const auto rest = scene.views.back();
        EXPECT_EQ(rest, (std::array<float, 4>{640, 384, visibleWidth, 768})) << wide;
    }
}

TEST_F(Chapter1_Compartment, AStoppedCameraTicksOnlyOnceMore) {
    Awake();
    auto *shake = Scene()->GetCameraShake();
    ASSERT_NE(shake, nullptr);
    kit.Step(30);
    // Shaking: one tick pending at a time.
    EXPECT_EQ(shake->mTimers.Count(), 1u);
    shake->Stop();
    EXPECT_EQ(shake->mTimers.Count(), 2u);
    kit.Step(40);
    EXPECT_TRUE(shake->mTimers.IsEmpty());
    kit.Step(100);
    EXPECT_TRUE(shake->mTimers.IsEmpty());
    EXPECT_EQ(Scene()->GetSceneView().width, 1280.0f);
    EXPECT_EQ(Scene()->GetSceneView().centreX, 640.0f);
}

TEST_F(Chapter1_Compartment, WithoutTheTrainStopMovieTheInputComesBack) {
    const std::string dir = MireTest::MakeTempDir("compartmentnomovie");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "TRAIN_STOP_MOVIE", dir));
    kit.Stop();
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    Mire::Tutorial::DisableAll();
    Mire::SetGameVarBool(L"CH1-Compartment_IS_ALREADY_AWAKENING", true);
    other.SetGameVarInt("IS_TUTORIAL_DLG_SHOWED", 1);
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    ASSERT_TRUE(other.Click("CATCHER_CLICK_TO_KEY"));
    other.Step(60);
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_EQ(LocationKit::LastRemark(other), "BB_C1_COMPARTMENT_KEY_DROP_EVENT_MSG");
    EXPECT_TRUE(LocationKit::InPlay(other, "CATCHER_KEYCU"));
    EXPECT_EQ(other.BoxesNaming({"TRAIN_STOP_MOVIE"}).size(), 1u);
    // The scene asked for the movie its folder lacks on purpose here.
    EXPECT_EQ(other.unansweredLookups, std::vector<std::string>{"CH1-Compartment: TRAIN_STOP_MOVIE"});
    other.unansweredLookups.clear();
}

// A wipe of the glove whose animation the folder lacks ends at once: the input comes back, the pass counts
// and the next pass plays as usual.
TEST_F(Chapter1_Compartment, WithoutAGloveWipeTheInputComesBack) {
    const std::string dir = MireTest::MakeTempDir("compartmentnoglove");
    ASSERT_TRUE(LocationKit::MakeTreeWithout(kScene, "perchatki2_VAO", dir));
    kit.Stop();
    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    Mire::Tutorial::DisableAll();
    for (const char *flag : {"IS_ALREADY_AWAKENING", "IS_COMPARTMENT_KEY_SECOND_TURN_DONE", "IS_DOOR_OPEN",
                             "IS_BAG_ON_THE_SIT", "IS_WEB_AT_THE_COMPARTMENT"})
        Mire::SetGameVarBool(Mire::WidenString(std::string(kScene) + "_" + flag), true);
    other.SetGameVarInt("IS_TUTORIAL_DLG_SHOWED", 1);
    other.SetGameVarInt(std::string(kScene) + "_NUMBER_OF_CLEANED_WEB", 1);
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    MiniGameTestKit::GiveItem(other, "GLOVE");
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_WINDOW_CU", "CH1-Compartment-CUwindow"));

    ASSERT_TRUE(other.UseItemOn("GLOVE", "CATCHER_WEB"));
    other.Step(40);
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_EQ(LocationKit::SceneVarInt(other, kScene, "NUMBER_OF_CLEANED_WEB"), 2);
    EXPECT_EQ(other.HeldItem(), "GLOVE");

    ASSERT_TRUE(other.UseItemOn("GLOVE", "CATCHER_WEB"));
    other.Step(5);
    EXPECT_EQ(LocationKit::InputLayer(other), 1);
    ASSERT_TRUE(LocationKit::EndVertexAnimation(other, "perchatki3_VAO"));
    other.Step(40);
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_EQ(LocationKit::LastRemark(other), "BB_C1_COMPARTMENT_CLEAR_WINDOW_EVENT_MSG");
    EXPECT_TRUE(other.HintTaskDone(8));
    EXPECT_EQ(other.BoxesNaming({"perchatki2_VAO"}).size(), 1u);
    // The scene asked for what its folder lacks on purpose here.
    EXPECT_EQ(other.unansweredLookups, std::vector<std::string>{"CH1-Compartment: perchatki2_VAO"});
    other.unansweredLookups.clear();
}

TEST_F(Chapter1_Compartment, ThePlayerSkipsTheKidnappingJustBeforeItsMovieEnds) {
    Awake();
    for (const char *flag : {"IS_KEY_DOWN", "IS_COMPARTMENT_HO_ACCESSED", "IS_KEY_PICKUPED",
                             "IS_COMPARTMENT_KEY_AT_KEYHOLE", "IS_COMPARTMENT_KEY_FIRST_TURN_DONE"})
        SetFlag(flag);
    Reenter();
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_DOOR_CU", "CH1-Compartment-cudoor"));
    ASSERT_TRUE(kit.Click("CATCHER_KEY_HOLE"));
    kit.Step(80);
    ASSERT_NE(Scene()->GetKidnapMonolog(), nullptr);
    ASSERT_TRUE(kit.SkipMonologues());
    ASSERT_TRUE(kit.StepUntil([&] { return Flag("IS_DOOR_OPEN"); }, 300));
    // The monologue is gone by the time the movie's end comes.
    kit.Step(100);
    EXPECT_EQ(Scene()->GetKidnapMonolog(), nullptr);
    ASSERT_TRUE(kit.EndMovie("SPIDERS_KIDNAP_MOVIE"));
    kit.Step(100);
    EXPECT_TRUE(Flag("IS_DOOR_OPEN"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{3});
    EXPECT_EQ(std::count(kit.remarks.begin(), kit.remarks.end(), "BB_C1_COMPARTMENT_KIDNAPPING_EVENT_MSG"),
              1);
}

using Chapter1_Compartment_OwnKits = ContentKit::OwnKitsOnly<Chapter1_Compartment>;

// The placeholder tree in a folder of its own, but for the item pictures: those of the item left out, or
// the whole folder. Its files are links to the built tree's.
std::string TreeWithoutItemPictures(const std::string &item, bool wholeFolder) {
    namespace fs = std::filesystem;
    const fs::path built = fs::path(SceneKit::Kit::PlaceholderTree()) / "Res";
    const std::string dir = MireTest::MakeTempDir("noitempictures");
    const fs::path res = fs::path(dir) / "Res";
    fs::create_directories(res / "images");
    for (const auto &entry : fs::directory_iterator(built))
        if (entry.path().filename() != "images")
            fs::create_symlink(entry.path(), res / entry.path().filename());
    for (const auto &entry : fs::directory_iterator(built / "images"))
        if (entry.path().filename() != "InvItems")
            fs::create_symlink(entry.path(), res / "images" / entry.path().filename());
    if (wholeFolder) return dir;
    const fs::path items = res / "images" / "InvItems";
    fs::create_directory(items);
    for (const auto &entry : fs::directory_iterator(built / "images" / "InvItems")) {
        const std::string name = entry.path().filename().string();
        if (name != item + "64.png" && name != item + "128.png")
            fs::create_symlink(entry.path(), items / name);
    }
    return dir;
}

// The drawer's search gives the pointer on a tree that has no pictures of it, or no item pictures at all:
// the completion window, the slot and the hand ask for the pictures that stand in for an item without any,
// the pointer is in the inventory back in the compartment and after a restart, and it pulls the key out as
// the story goes on.
TEST_F(Chapter1_Compartment_OwnKits, ARewardWithoutPicturesReachesTheInventoryAndTheStoryGoesOn) {
    const struct {
        const char *name;
        bool wholeFolder;
        const wchar_t *large, *small; // the pictures shown; none where they can't be found
        std::set<std::string> boxes;
    } cases[] = {
        {"the pointer's pictures missing", false, L"IMAGE_EMPTY128", L"IMAGE_EMPTY64", {}},
        {"the item pictures' folder missing",
         true,
         L"",
         L"",
         {"Err: Can't open atlas Res/images/InvItems/Items.xml",
          "Error!!!: Image - [IMAGE_EMPTY128] - not found!!!",
          "Error!!!: Image - [IMAGE_EMPTY64] - not found!!!"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ContentKit::Kit other(TreeWithoutItemPictures("POINTER", c.wholeFolder));
        const auto slotPicture = [&]() -> std::wstring {
            auto *panel = dynamic_cast<Mire::InventoryPanel *>(other.Inventory());
            Mire::Sprite *slot = panel ? panel->GetSlotSprite(L"POINTER") : nullptr;
            return slot ? slot->GetImageId() : L"no slot";
        };
        ASSERT_TRUE(other.FreshStart());
        Mire::Tutorial::DisableAll();
        for (const char *flag : {"IS_ALREADY_AWAKENING", "IS_KEY_DOWN", "IS_COMPARTMENT_HO_ACCESSED"})
            SetFlag(flag);
        other.SetGameVarInt("IS_TUTORIAL_DLG_SHOWED", 1);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        ASSERT_TRUE(other.Click("CATCHER_COMPARTMENT_HO_OPEN_CLICK"));
        other.Step(40);
        ASSERT_TRUE(LocationKit::EnterThrough(other, "CATCHER_COMPARTMENT_HO", "CH1-Compartment-ho"));
        ContentKit::PlayTheCompartmentSearch(other);
        ASSERT_FALSE(HasFatalFailure());
        const Mire::HidenCompleteWindow *window = nullptr;
        for (Mire::BaseGameObj *obj : other.Scene()->GetGuiLayerList(4))
            if (auto *found = dynamic_cast<Mire::HidenCompleteWindow *>(obj); found && !found->IsDead())
                window = found;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetItemPicture()->GetImageId(), c.large);

        ASSERT_TRUE(LocationKit::LeaveCompletedSearch(other, kScene));
        EXPECT_TRUE(other.HasItem("POINTER"));
        EXPECT_EQ(slotPicture(), c.small);
        EXPECT_EQ(LocationKit::InputLayer(other), 0);

        // Read back from the player's file.
        other.Stop();
        ASSERT_TRUE(other.Start());
        EXPECT_EQ(ContentKit::CarriedItems(other), std::vector<std::string>{"POINTER x1"});
        EXPECT_EQ(other.GameVarInt("HIDEN_COMPLETE_WINDOW"), 0);
        ASSERT_TRUE(other.EnterScene(kScene));
        other.Step(50);
        EXPECT_EQ(slotPicture(), c.small);

        // The pointer hooks the fallen key out.
        ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_KEYCU", "Chapter1-Compartment-keyCU"));
        ASSERT_TRUE(other.HoldItem("POINTER"));
        EXPECT_EQ(dynamic_cast<Mire::InventoryPanel *>(other.Inventory())->GetHeldItemSprite()->GetImageId(),
                  c.large);
        ASSERT_TRUE(other.UseItemOn("POINTER", "CATCHER_GET_THE_KEY"));
        ASSERT_TRUE(LocationKit::WaitForItem(other, "COMPARTMENTKEY"));
        EXPECT_FALSE(other.HasItem("POINTER"));
        EXPECT_TRUE(Flag("IS_KEY_PICKUPED"));
        EXPECT_TRUE(other.HintTaskDone(3));
        const std::vector<std::string> shown = LocationKit::UnexpectedBoxes(other);
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), c.boxes);
    }
}

} // namespace Chapter1_Compartment_test
