// The radio station played through the window: the battery, the glass and the postcard; the handle put in
// and pushed, with the scene shut while it swings and the top light going out on the way; wrong stations
// that send the cursor along the scale and stay pressed across a restart; the right station that opens the
// radio's door on the spider, after which reopening the radio leaves the scene usable; the telegraph game
// entered from here and won, and the two passes of the search, the second only after that win; the ids
// with no station number, the missing cursor and the missing door animation met without a dead end; and
// the way in from the third chapter's hall and out to the mountains.
#include "content/chapter2_3/Chapter3_Radiostation.h"
#include "content/minigames_ch3_bonus/Chapter3_Radiostation_MorseCode_MiniGame.h"
#include "gameui/HardMode.h"
#include "hints/HintSystem.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireMatrix.h"
#include "platform/MireString.h"
#include "scenes/XmlScene.h"
#include "tests/content/PlaceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Chapter3_Radiostation_test {

using Radiostation = Mire::Chapter3_Radiostation;

const char kScene[] = "CH3-Radiostation";
const char kRadioCU[] = "CH3-Radiostation-RadioCU";
const char kMorse[] = "CH3-Radiostation-MorseCodeMG";
const char kSearch[] = "CH3-Radiostation-HOdouble";
const char kHandle[] = "CH3-RADIO-HANDLE";
const char kLight[] = "CH3-Radiostation-RadioCU_top-radio-light_f";
const char kDoorPatch[] = "CH3-Radiostation-RadioCU_close-door-patch_f";
const char kPostcard[] = "CH3-Radiostation-RadioCU_wasp-postcard_f";
const char kSpider[] = "inv_CH3-FIGURE-1-SPIDER_o";
const char kGlass[] = "inv_CH3-PIECE-GLASS_o";
const char kLoop[] = "CH3-Radiostation/radio_on_loop";
const int kLastTask = 423; // the hint table's highest task

// Typed from the place's description, not read from its code or folder.
const std::vector<std::string> kSceneIds = {"CATCHER_RADIO_CU", "CATCHER_MG", "CATHCER_HO", "inv_CH3-BATTERY_o",
                                            "PH_to_Hub"};
const std::map<std::string, std::vector<std::string>> kCloseUpIds = {
    {kRadioCU,
     {"CATCHER_RADIO_HANDLE", "CATCHER_RADIO_HANDLE_ON", "CATCHER_BUTTON_1", "CATCHER_BUTTON_2", "CATCHER_BUTTON_3",
      "CATCHER_BUTTON_4", "CATCHER_BUTTON_5", "CATCHER_CARD", "HANDLE_VAO", "SPIDER_VAO", kLight, kDoorPatch,
      kPostcard, kSpider, kGlass}},
};
// The station buttons and the cursor of the placeholder folder (the place's digit twelfth from the end).
std::string ButtonId(int place) {
    return "CH3-Radiostation-RadioCU_button" + std::to_string(place) + "-not-push_f";
}
std::string ButtonCatcher(int place) {
    return "CATCHER_BUTTON_" + std::to_string(place);
}
const char kCursor[] = "CH3-Radiostation-RadioCU_slider-start_f";
// Where the cursor stands for each station.
const Mire::Vec2 kStations[] = {{690.2f, 145.7f}, {741.4f, 150.9f}, {792.6f, 156.1f}, {843.8f, 161.3f}, {900.0f, 167.0f}};

class Chapter3_Radiostation : public PlaceFixture<Radiostation> {
protected:
    Chapter3_Radiostation() : PlaceFixture(kScene) {}

    bool IsHere() const { return kit.Scene() && kit.Scene()->GetSceneId() == kScene; }
    int Pass() const { return kit.GameVarInt("Chapter3_RadiostationHO_Iteration", 1); }
    int Pressed() const { return kit.GameVarInt(std::string(kScene) + "_BUTTON-PUSHED", -1); }
    // Every task but the radio station's and its telegraph game's done: the hint has only these left.
    void OnlyTheRadioStationLeft() {
        for (int task = 1; task <= kLastTask; ++task)
            if ((task < 259 || task > 266) && task != 213)
                kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    }
    // The radio switched on, as the player's file keeps it; the radio's close-up open.
    void RadioOnAndOpen() {
        SetFlag("IS_CH3-RADIO-HANDLE_ADDED");
        SetFlag("IS_CH3-RADIO-HANDLE_PUSHED");
        Reenter();
        ASSERT_TRUE(Open("CATCHER_RADIO_CU", kRadioCU));
    }
    // A station button pressed and the cursor waited for.
    void Tune(int place) {
        ASSERT_TRUE(kit.Click(ButtonCatcher(place))) << place << ": " << kit.refusal;
        kit.Step();
    }
    bool CursorAt(int place) const {
        const Radiostation::RadioCursor *cursor = Scene()->GetCursor();
        return cursor && std::abs(cursor->mX - kStations[place - 1].x) < 0.01f &&
               std::abs(cursor->mY - kStations[place - 1].y) < 0.01f;
    }
    // The buttons whose catchers take clicks, by place.
    std::vector<int> LiveButtons() const {
        std::vector<int> live;
        for (int place = 1; place <= 5; ++place)
            if (InPlay(ButtonCatcher(place))) live.push_back(place);
        return live;
    }
    // A pass of the search played to its end as the search reports it, and the station entered from it.
    void PassCompletedInTheSearch() {
        ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_HO", kSearch));
        kit.SetGameVarInt(std::string(kSearch) + "_complete_no_object_name", 1);
        ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kScene));
    }
};

TEST_F(Chapter3_Radiostation, FoldersHoldEveryIdTheScriptsName) {
    EXPECT_TRUE(LocationKit::FoldersHold(kScene, kSceneIds, kCloseUpIds));
    for (int place = 1; place <= 5; ++place)
        EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, kRadioCU, {ButtonId(place)}), std::vector<std::string>());
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, kRadioCU, {kCursor}), std::vector<std::string>());
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()), "Res/Sounds/Music/radiostation.ogg");
    ExpectNoBox();
}

// The station as first entered: both ways on open, the battery to take; the radio without its handle answers
// the empty hand and a wrong item, its buttons dead; the postcard read files note 57 and fades for good; the
// glass taken. Entered again, the file keeps all of it.
TEST_F(Chapter3_Radiostation, TheStationAsFirstEntered) {
    EXPECT_TRUE(InPlay("CATCHER_RADIO_CU"));
    EXPECT_TRUE(InPlay("CATCHER_MG"));
    EXPECT_TRUE(InPlay("CATHCER_HO"));
    EXPECT_TRUE(Flag(std::string(kMorse) + "_log_GAME_NOT_STARTED"));
    EXPECT_FALSE(Flag("IS_MG_WIN"));
    ASSERT_TRUE(kit.Click("inv_CH3-BATTERY_o")) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-BATTERY"));
    EXPECT_TRUE(kit.HintTaskDone(259));

    ASSERT_TRUE(Open("CATCHER_RADIO_CU", kRadioCU));
    EXPECT_EQ(LastRemark(), "BB_CH3_RADIOSTATION_RADIO_CU_OPEN");
    EXPECT_EQ(LiveButtons(), std::vector<int>());
    EXPECT_FALSE(InPlay("CATCHER_RADIO_HANDLE_ON"));
    EXPECT_EQ(Alpha(kSpider), 0);
    EXPECT_EQ(RemarkFor("NOTHING", "CATCHER_RADIO_HANDLE"), "BB_CH3_RADIOSTATION_ADD_HANDLE");
    EXPECT_EQ(RemarkFor("CH3-BATTERY", "CATCHER_RADIO_HANDLE"), "bb_you_must_try_something_else");
    EXPECT_TRUE(kit.HasItem("CH3-BATTERY"));
    EXPECT_FALSE(Flag("IS_CH3-RADIO-HANDLE_ADDED"));

    ASSERT_TRUE(kit.Click("CATCHER_CARD")) << kit.refusal;
    kit.Step(15);
    EXPECT_GT(Alpha(kPostcard), 0); // fading over 0.3 s
    kit.Step(30);
    EXPECT_EQ(Alpha(kPostcard), 0);
    EXPECT_TRUE(Flag("Is_card_readed"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{57});
    EXPECT_FALSE(InPlay("CATCHER_CARD"));
    ASSERT_TRUE(kit.Click(kGlass)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-PIECE-GLASS"));
    EXPECT_TRUE(Flag("Is_glas_taken"));
    EXPECT_TRUE(kit.HintTaskDone(260));
    EXPECT_EQ(OpenCloseUpId(), kRadioCU); // the spider is still behind the door

    Reenter();
    EXPECT_TRUE(kit.HasItem("CH3-BATTERY"));
    EXPECT_FALSE(Shown("inv_CH3-BATTERY_o"));
    ASSERT_TRUE(Open("CATCHER_RADIO_CU", kRadioCU));
    EXPECT_EQ(Alpha(kPostcard), 0);
    EXPECT_FALSE(InPlay("CATCHER_CARD"));
    EXPECT_FALSE(Shown(kGlass));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{57});
    ExpectNoBox();
}

// The handle: put in, it is used up and can be pushed; the push shuts the scene while the handle swings,
// the top light goes out at its marker, and at its end the radio hums and the five stations take presses.
// Entered again, the hum starts at once and the radio shows the handle down.
TEST_F(Chapter3_Radiostation, TheHandleSwitchesTheRadioOn) {
    OnlyTheRadioStationLeft();
    Give(kHandle);
    ASSERT_TRUE(Open("CATCHER_RADIO_CU", kRadioCU));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 262));
    ASSERT_TRUE(kit.UseItemOn(kHandle, "CATCHER_RADIO_HANDLE")) << kit.refusal;
    EXPECT_TRUE(kit.StepUntil([&] { return !kit.HasItem(kHandle); }, 200));
    EXPECT_EQ(kit.HeldItem(), "NOTHING");
    EXPECT_TRUE(Flag("IS_CH3-RADIO-HANDLE_ADDED"));
    EXPECT_TRUE(kit.HintTaskDone(262));
    EXPECT_FALSE(InPlay("CATCHER_RADIO_HANDLE"));
    EXPECT_TRUE(InPlay("CATCHER_RADIO_HANDLE_ON"));
    EXPECT_EQ(Alpha(kLight), 255);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 263));

    ASSERT_TRUE(kit.Click("CATCHER_RADIO_HANDLE_ON")) << kit.refusal;
    kit.Step();
    EXPECT_EQ(Input(), 1);
    EXPECT_TRUE(Flag("IS_CH3-RADIO-HANDLE_PUSHED"));
    EXPECT_TRUE(kit.HintTaskDone(263));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.MarkerShown("HANDLE_VAO", -200); }, 300));
    kit.Step(30);
    EXPECT_EQ(Alpha(kLight), 0);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(LiveButtons(), std::vector<int>());
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 300));
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "HANDLE_VAO"));
    EXPECT_GE(kit.SfxPlays(kLoop), 1);
    EXPECT_EQ(LiveButtons(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(InPlay("CATCHER_RADIO_HANDLE_ON"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 264));

    Reenter();
    EXPECT_EQ(kit.SfxPlays(kLoop), 1);
    ASSERT_TRUE(Open("CATCHER_RADIO_CU", kRadioCU));
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "HANDLE_VAO"));
    EXPECT_EQ(Alpha(kLight), 0);
    EXPECT_FALSE(InPlay("CATCHER_RADIO_HANDLE"));
    EXPECT_FALSE(InPlay("CATCHER_RADIO_HANDLE_ON"));
    EXPECT_EQ(LiveButtons(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(kit.HasItem(kHandle));
    ExpectNoBox();
}

// Wrong stations: each press hides its button, sends the cursor to its station with the scene shut until
// it arrives, and brings the button pressed before back; the radio answers with the wrong-station sound.
// Entered again, the last station is pressed still, the cursor at it, the other four live.
TEST_F(Chapter3_Radiostation, WrongStationsAreKeptAcrossARestart) {
    RadioOnAndOpen();
    Tune(1);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(Pressed(), 0);
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/radio_wrong_button"), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 300));
    kit.Step(30);
    EXPECT_TRUE(CursorAt(1));
    EXPECT_EQ(Alpha(ButtonId(1)), 0);
    EXPECT_EQ(LiveButtons(), (std::vector<int>{2, 3, 4, 5}));

    Tune(4);
    kit.Step(30);
    EXPECT_EQ(Alpha(ButtonId(1)), 255);
    EXPECT_EQ(Alpha(ButtonId(4)), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return Input() == 0; }, 300));
    EXPECT_TRUE(CursorAt(4));
    EXPECT_EQ(Pressed(), 3);
    EXPECT_EQ(LiveButtons(), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/radio_wrong_button"), 2);
    EXPECT_EQ(Alpha(kDoorPatch), 255);

    Reenter();
    ASSERT_TRUE(Open("CATCHER_RADIO_CU", kRadioCU));
    EXPECT_EQ(Input(), 0);
    EXPECT_TRUE(CursorAt(4));
    EXPECT_EQ(Alpha(ButtonId(4)), 0);
    EXPECT_EQ(Alpha(ButtonId(2)), 255);
    EXPECT_EQ(LiveButtons(), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_GE(kit.SfxPlays(kLoop), 1); // the radio hums again
    ExpectNoBox();
}

// The right station: the win sounds, the cursor on the third station, the scene shut until the radio's door
// has opened; then the spider lies there with its task open, the buttons are dead and the hum fades.
// Reopened after a restart the radio takes clicks (its close button too); the spider and the glass taken,
// the radio is done with for good.
TEST_F(Chapter3_Radiostation, TheRightStationOpensTheDoor) {
    OnlyTheRadioStationLeft();
    kit.SetGameVarInt("HINT_OBJ_259", 1);
    kit.SetGameVarInt("HINT_OBJ_260", 1);
    RadioOnAndOpen();
    EXPECT_TRUE(ContentKit::Heard(kit, kLoop));
    Tune(3);
    EXPECT_EQ(Input(), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/radio_button_90_5"), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/radio_win"), 1);
    EXPECT_EQ(kit.SfxPlays("CH3-Radiostation/radio_wrong_button"), 0);
    EXPECT_TRUE(ContentKit::Anim(kit, "SPIDER_VAO") && ContentKit::Anim(kit, "SPIDER_VAO")->IsPlaying());
    ASSERT_TRUE(kit.StepUntil([&] { return CursorAt(3); }, 300));
    kit.Step(2);
    EXPECT_EQ(Input(), 1); // the cursor's arrival leaves the door to give the input back
    ASSERT_TRUE(kit.EndVertexAnimation("SPIDER_VAO"));
    kit.Step();
    EXPECT_EQ(Input(), 0);
    EXPECT_EQ(Pressed(), 2);
    EXPECT_EQ(Alpha(kSpider), 255);
    EXPECT_EQ(Alpha(kDoorPatch), 0);
    EXPECT_EQ(Alpha("SPIDER_VAO"), 0);
    EXPECT_EQ(LiveButtons(), std::vector<int>());
    EXPECT_TRUE(kit.HintTaskDone(264));
    EXPECT_FALSE(kit.HintTaskDone(261));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 261));
    EXPECT_TRUE(ContentKit::FallsSilent(kit, kLoop));

    Reenter(); // the hum starts and fades at once
    EXPECT_TRUE(ContentKit::FallsSilent(kit, kLoop, 100));
    ASSERT_TRUE(Open("CATCHER_RADIO_CU", kRadioCU));
    EXPECT_EQ(Input(), 0);
    EXPECT_TRUE(CursorAt(3));
    EXPECT_EQ(Alpha(ButtonId(3)), 0);
    EXPECT_EQ(LiveButtons(), std::vector<int>());
    EXPECT_EQ(Alpha(kSpider), 255);
    EXPECT_FALSE(kit.HintTaskDone(261));
    ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
    ASSERT_TRUE(Open("CATCHER_RADIO_CU", kRadioCU));
    EXPECT_EQ(Input(), 0);
    ASSERT_TRUE(kit.Click(kSpider)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-FIGURE-1-SPIDER"));
    EXPECT_TRUE(Flag("Is_spider_taken"));
    EXPECT_TRUE(kit.HintTaskDone(261));
    ASSERT_TRUE(kit.Click(kGlass)) << kit.refusal;
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-PIECE-GLASS"));
    ASSERT_TRUE(kit.StepUntil([&] { return OpenCloseUpId().empty(); }, 200));
    EXPECT_FALSE(InPlay("CATCHER_RADIO_CU"));

    Reenter();
    EXPECT_FALSE(InPlay("CATCHER_RADIO_CU"));
    EXPECT_TRUE(kit.HasItem("CH3-FIGURE-1-SPIDER"));
    EXPECT_TRUE(kit.HasItem("CH3-PIECE-GLASS"));
    ExpectNoBox();
}

// The telegraph game entered from the station and won there; the two passes of the search, each counted
// once on the way back, the second opening only after the telegraph game is won.
TEST_F(Chapter3_Radiostation, TheTelegraphGameOpensTheSearchsSecondPass) {
    EXPECT_TRUE(InPlay("CATHCER_HO"));
    PassCompletedInTheSearch();
    EXPECT_EQ(Pass(), 2);
    EXPECT_EQ(kit.GameVarInt(std::string(kSearch) + "_state_no_object_name"), 2);
    EXPECT_EQ(kit.GameVarInt(std::string(kSearch) + "_complete_no_object_name"), 0);
    EXPECT_TRUE(kit.HintTaskDone(265));
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_TRUE(kit.HintTaskDone(266));

    kit.SetGameVarInt("IS_MORSECODE_HINT_TAKEN", 1); // the telegraph's note read
    // Outside casual mode too the win's remark is the win's.
    Mire::HardMode::SetMode(Mire::kGameModeAdvanced);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_MG", kMorse));
    kit.Step(50);
    auto *game = dynamic_cast<Mire::Chapter3_Radiostation_MorseCode_MiniGame *>(kit.Scene());
    ASSERT_NE(game, nullptr);
    ContentKit::GiveItem(kit, "CH3-DOT-BUTTON");
    ContentKit::ClickWithItem(kit, "CH3-DOT-BUTTON", ContentKit::ApplyObject(kit));
    kit.Step(60);
    ContentKit::PressSkipButton(kit, game);
    ASSERT_TRUE(kit.StepUntil([&] { return IsHere(); }, 1500));
    kit.Step(5);
    EXPECT_EQ(kit.GameVarInt(std::string(kMorse) + "_GAME_STATE"), 1);
    EXPECT_EQ(LastRemark(), "CH3_radiostation_morse_code_MG_win_BBT");
    Mire::HardMode::SetMode(Mire::kGameModeCasual);
    EXPECT_FALSE(kit.GameVarFlag("Show_BBT_after_leave_MorseCodeMG"));
    EXPECT_TRUE(Flag("IS_MG_WIN"));
    EXPECT_TRUE(Flag(std::string(kMorse) + "_log_GAME_WIN"));
    EXPECT_FALSE(InPlay("CATCHER_MG"));
    EXPECT_TRUE(InPlay("CATHCER_HO"));
    EXPECT_FALSE(kit.HintTaskDone(266));

    PassCompletedInTheSearch();
    EXPECT_EQ(Pass(), 3);
    EXPECT_TRUE(kit.HintTaskDone(266));
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    const size_t remarks = kit.remarks.size();
    Reenter();
    EXPECT_EQ(Pass(), 3);
    EXPECT_FALSE(InPlay("CATHCER_HO"));
    EXPECT_FALSE(InPlay("CATCHER_MG"));
    EXPECT_EQ(kit.remarks.size(), remarks); // the win's remark comes once
    ExpectNoBox();
}

// Rebuilt from the telegraph game's state alone: 0, 3 and 4 only note themselves and leave its way open;
// 1 found on entry counts as the win.
TEST_F(Chapter3_Radiostation, RebuiltFromTheTelegraphGamesState) {
    const struct {
        int state;
        const char *flag;
    } notes[] = {{0, "_log_GAME_IN_PROCESS"},
                 {3, "_log_GAME_WIN_NOT_COMPLETE_WITHOUT_INVENTORY"},
                 {4, "_log_GAME_WIN_NOT_COMPLETE_WITH_INVENTORY"},
                 {1, "_log_GAME_WIN"}};
    kit.SetGameVarInt("Chapter3_RadiostationHO_Iteration", 2);
    for (const auto &note : notes) {
        SCOPED_TRACE(note.state);
        kit.SetGameVarInt(std::string(kMorse) + "_GAME_STATE", note.state);
        Reenter();
        EXPECT_TRUE(Flag(std::string(kMorse) + note.flag));
        EXPECT_EQ(Flag("IS_MG_WIN"), note.state == 1);
        EXPECT_EQ(InPlay("CATCHER_MG"), note.state != 1);
        EXPECT_EQ(InPlay("CATHCER_HO"), note.state == 1);
    }
}

using Chapter3_Radiostation_OwnKits = ContentKit::OwnKitsOnly<Chapter3_Radiostation>;

// A folder that provokes the faults: a station button and its catcher whose number place holds no digit
// 1..5, no tuning cursor and no door animation. The bad ids each raise the error box and press nothing; a
// station chosen without the cursor leaves the scene usable; the right station opens the door at once.
TEST_F(Chapter3_Radiostation_OwnKits, AFolderWithoutItsPiecesLeavesNoDeadEnd) {
    std::string text = MireTest::ReadFileBytes(std::string(MIRE_SOURCE_DIR) + "/data/scenes/" + kScene + ".txt");
    const auto rename = [&](const std::string &from, const std::string &to) {
        const size_t at = text.find("  id \"" + from + "\"");
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size() + 7, "  id \"" + to + "\"");
    };
    rename(ButtonId(5), "CH3-Radiostation-RadioCU_buttonX-not-push_f");
    rename(ButtonCatcher(5), "CATCHER_BUTTON_X");
    rename(kCursor, "CH3-Radiostation-RadioCU_cursor_f");
    rename("SPIDER_VAO", "SPIDER_VAO_GONE");
    const std::string dir = MireTest::MakeTempDir("radiostation_faults");
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/place.txt", "scene SCENE_DEFAULT\n" + text));
    std::string error;
    ASSERT_TRUE(SceneKit::Kit::MakeTree(dir + "/place.txt", dir, error)) << error;

    ContentKit::Kit other(dir);
    ASSERT_TRUE(other.FreshStart());
    Mire::SetGameVarBool(L"CH3-Radiostation_IS_CH3-RADIO-HANDLE_ADDED", true);
    Mire::SetGameVarBool(L"CH3-Radiostation_IS_CH3-RADIO-HANDLE_PUSHED", true);
    ASSERT_TRUE(other.EnterScene(kScene));
    other.Step(50);
    ASSERT_TRUE(LocationKit::OpenCloseUp(other, "CATCHER_RADIO_CU", kRadioCU));
    EXPECT_EQ(other.BoxesNaming({"buttonX"}).size(), 1u);
    auto *radio = dynamic_cast<Radiostation *>(other.Scene());
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->GetCursor(), nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(radio->GetButton(i), nullptr) << i;
    EXPECT_EQ(radio->GetButton(4), nullptr);

    ASSERT_TRUE(other.Click("CATCHER_BUTTON_X")) << other.refusal;
    other.Step(5);
    EXPECT_EQ(other.BoxesNaming({"CATCHER_BUTTON_X"}).size(), 1u);
    EXPECT_EQ(other.GameVarInt(std::string(kScene) + "_BUTTON-PUSHED", -1), -1);
    EXPECT_EQ(LocationKit::InputLayer(other), 0);

    ASSERT_TRUE(other.Click(ButtonCatcher(1))) << other.refusal;
    other.Step(5);
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_EQ(other.SfxPlays("CH3-Radiostation/radio_wrong_button"), 1);
    ASSERT_TRUE(other.Click(ButtonCatcher(3))) << other.refusal;
    other.Step(5);
    EXPECT_EQ(LocationKit::InputLayer(other), 0);
    EXPECT_EQ(ContentKit::Alpha(other, kSpider), 255);
    EXPECT_FALSE(LocationKit::InPlay(other, ButtonCatcher(1)));
    EXPECT_EQ(other.BoxesNaming({"SPIDER_VAO"}).size(), 1u);
    EXPECT_EQ(other.unansweredLookups,
              (std::vector<std::string>{std::string(kScene) + ": CATCHER_BUTTON_5", std::string(kScene) + ": SPIDER_VAO"}));
    other.unansweredLookups.clear();
    ASSERT_TRUE(LocationKit::CloseCloseUp(other));
    other.Stop();
}

// Walking in as a player: the third chapter's hall leads in, the handle in hand and only the station left;
// the hint points at the handle's place, the handle goes in, and the halls' save keeps it; the way back
// leads to the mountains.
TEST_F(Chapter3_Radiostation, WalkingInThroughTheHall) {
    kit.Stop();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(LocationKit::WalkInFromHalls(kit, kScene, [&] {
        OnlyTheRadioStationLeft();
        kit.SetGameVarInt("HINT_OBJ_259", 1);
        Give(kHandle);
    }));
    kit.Step(50);
    EXPECT_TRUE(InPlay("CATCHER_RADIO_CU"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 262));
    ASSERT_TRUE(Open("CATCHER_RADIO_CU", kRadioCU));
    ASSERT_TRUE(kit.UseItemOn(kHandle, "CATCHER_RADIO_HANDLE")) << kit.refusal;
    kit.Step(5);
    EXPECT_TRUE(InPlay("CATCHER_RADIO_HANDLE_ON"));
    ExpectNoBox();
    ASSERT_TRUE(LocationKit::RestartBehindTheDoor(kit));
    EXPECT_TRUE(ContentKit::SceneFlag(kScene, "IS_CH3-RADIO-HANDLE_ADDED"));
    EXPECT_EQ(kit.GameVarInt("HINT_OBJ_262"), 1);
    Enter();
    EXPECT_FALSE(kit.HasItem(kHandle));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH3-Mountains"));
}

} // namespace Chapter3_Radiostation_test
