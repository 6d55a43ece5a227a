// The places of chapter 1 walked into as a player walks: through the placeholder tree's halls into each
// place and back through its small door, and from one place into the next once nothing is left to do
// in it, where the hint button points at the way on; what the next place shows, and what the player's file
// keeps of the walk.
#include "content/chapter1/Chapter1_Compartment.h"
#include "framework/MireProfile.h"
#include "gameui/Tutorial.h"
#include "hints/HintSystem.h"
#include "platform/MireString.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"

#include <gtest/gtest.h>

namespace Chapter1Walk_test {

class Chapter1Walk : public ::testing::Test {
protected:
    void SetUp() override {
        ContentKit::RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        // A player who has seen the awakening and turned the tutorial down.
        Mire::Tutorial::DisableAll();
        Mire::SetGameVarBool(L"CH1-Compartment_IS_ALREADY_AWAKENING", true);
        kit.SetGameVarInt("IS_TUTORIAL_DLG_SHOWED", 1);
    }
    ContentKit::Kit kit;
};

TEST_F(Chapter1Walk, EachPlaceHasADoorFromTheHallsAndOneBack) {
    // The place and its door in the chapter's hall, which the first hall leads to.
    const struct {
        const char *place, *door;
    } doors[] = {
        {"CH1-Compartment", "PH_Chapter1_to_CH1_Compartment"},
        {"CH1-StreetBeforeStation", "PH_Chapter1_to_CH1_StreetBeforeStation"},
        {"CH1-Platform", "PH_Chapter1_to_CH1_Platform"},
        {"CH1-InsideTrainStation", "PH_Chapter1_to_CH1_InsideTrainStation"},
        {"Ch1-square", "PH_Chapter1_to_Ch1_square"},
        {"Ch1-square-webstreet", "PH_Chapter1_to_Ch1_square_webstreet"},
        {"ch1-museum-street", "PH_Chapter1_to_ch1_museum_street"},
        {"Chapter1-museum-roof", "PH_Chapter1_to_Chapter1_museum_roof"},
        {"CH1-Ferry", "PH_Chapter1_to_CH1_Ferry"},
        {"Chapter1-roadfork", "PH_Chapter1_to_Chapter1_roadfork"},
        // The museum's laboratory and store room.
        {"CH1-Museum-Laboratory", "PH_Chapter1_to_CH1_Museum_Laboratory"},
        {"CH1-MuseumStoreRoom", "PH_Chapter1_to_CH1_MuseumStoreRoom"},
        {"CH1-Museum", "PH_Chapter1_to_CH1_Museum"},
    };
    ASSERT_TRUE(kit.EnterScene("PH_Hub"));
    kit.Step(50);
    std::vector<std::string> walk = {"PH_Hub"};
    for (const auto &door : doors) {
        ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_Hub_to_PH_Chapter1", "PH_Chapter1")) << door.place;
        ASSERT_TRUE(LocationKit::EnterThrough(kit, door.door, door.place));
        // Behind the door each place starts as for a new player but for the player's own choices: the
        // compartment's awakening (not its tutorial question, which the player has answered), the
        // cut-scenes of the platform, the square and the web street come first.
        ASSERT_TRUE(LocationKit::BackToTheHall(kit)) << door.place << ": " << kit.refusal;
        walk.insert(walk.end(), {"PH_Chapter1", door.place, "PH_Hub"});
    }
    EXPECT_EQ(kit.sceneChanges, walk);
    // The halls' way back.
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_Hub_to_PH_Chapter1", "PH_Chapter1"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "PH_Chapter1_to_PH_Hub", "PH_Hub"));
    EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
}

TEST_F(Chapter1Walk, FromTheCompartmentOutThroughTheWindowAndOnToThePlatform) {
    // The compartment with nothing left to do but leave.
    for (const char *flag : {"IS_DOOR_OPEN", "IS_KEY_DOWN", "IS_KEY_PICKUPED", "IS_WEB_AT_THE_COMPARTMENT",
                             "IS_BEDSHEET_TAKEN", "IS_BEDSHEET_TIED_DOWN", "IS_BEDSHEET_TIED", "IS_BAG_OPEN",
                             "IS_LETTER_WAS_SEEN", "IS_PHOTO_WAS_SEEN", "IS_GLOVE_TAKEN"})
        Mire::SetGameVarBool(Mire::WidenString(std::string("CH1-Compartment_") + flag), true);
    kit.SetGameVarInt("CH1-Compartment_NUMBER_OF_CLEANED_WEB", 3);
    kit.SetGameVarInt("CH1-Compartment-ho_complete_no_object_name", 1);
    for (int task = 1; task <= 10; ++task)
        kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    ASSERT_TRUE(kit.EnterScene("CH1-Compartment"));
    kit.Step(60);
    // The next task lies in the street: the hint points at the window.
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    float x = 0, y = 0;
    bool elsewhere = false;
    ASSERT_TRUE(kit.HintTarget(x, y, elsewhere));
    EXPECT_EQ(x, 1107.0f);
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_STREET_BEFORE_STATION", "CH1-StreetBeforeStation"));
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 14));
    EXPECT_TRUE(LocationKit::InPlay(kit, "CATCHER_CLOSEUP_ON_WINDOW_TRAIN"));
    EXPECT_EQ(Mire::NarrowString(Mire::GetAmbientMusicPath()),
              "Res/Sounds/Music/CH1-StreetBeforeStation_amb.ogg");
    // The way back into the compartment is the street's back catcher.
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH1-Compartment"));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_STREET_BEFORE_STATION", "CH1-StreetBeforeStation"));

    // The street done: the hint points at the way to the platform.
    for (const char *flag : {"IS_PILOCHKA_TAKEN", "IS_SEEDS_TAKEN", "IS_LEVER_TAKEN", "IS_FIRST_TIME_OPEN"})
        Mire::SetGameVarBool(Mire::WidenString(std::string("CH1-StreetBeforeStation_") + flag),
                             std::string(flag) != "IS_FIRST_TIME_OPEN");
    for (int task : {14, 15, 16, 17})
        kit.Hints()->CompleteTask(task);
    MiniGameTestKit::GiveItem(kit, "LEVER");
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarString("CURENT_SCENE"), "CH1-StreetBeforeStation");
    ASSERT_TRUE(kit.EnterScene("CH1-StreetBeforeStation"));
    kit.Step(60);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_TO_PLATFORM", "CH1-Platform"));
    EXPECT_TRUE(kit.MonologueShown());
    ASSERT_TRUE(kit.EndMovie("SHADOW_MOVIE"));
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.MonologueShown(); }, 300));
    kit.Step(100);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 20));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{15});

    // What the player's file keeps of the walk.
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarString("CURENT_SCENE"), "CH1-Platform");
    ASSERT_TRUE(kit.EnterScene("CH1-Platform"));
    kit.Step(60);
    EXPECT_FALSE(kit.MonologueShown());
    EXPECT_TRUE(kit.HasItem("LEVER"));
    EXPECT_EQ(kit.JournalNotes(), std::vector<int>{15});
    EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
}

TEST_F(Chapter1Walk, FromTheSquareToTheFerryAndOnToTheRoadFork) {
    // Everything before the pier done, the net burned: the hint points out of the square.
    for (int task = 1; task <= 96; ++task)
        kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    kit.SetGameVarInt("IS_SQUARE_NET_BURNED", 1);
    Mire::SetGameVarBool(L"Ch1-square_IS_FIRST_VISIT", false);
    Mire::SetGameVarBool(L"Ch1-square_IS_MOSS_TAKEN", true);
    ASSERT_TRUE(kit.EnterScene("Ch1-square"));
    kit.Step(60);
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_FERRY_TP", "CH1-Ferry"));
    kit.Step(60);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 97));
    ASSERT_TRUE(LocationKit::OpenCloseUp(kit, "CATCHER_STAND_CU", "chapter1-ferry-CUstend"));
    ASSERT_TRUE(kit.Click("inv_CROSS_o"));
    ASSERT_TRUE(LocationKit::WaitForItem(kit, "CROSS"));
    kit.Step(30);
    // The lever is still to come: the next task is Babel's, at the road fork.
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit));
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATCHER_TO_ROADFORK", "Chapter1-roadfork"));
    kit.Step(60);
    EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 100));
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "CH1-Ferry"));

    // What the player's file keeps of the walk.
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    EXPECT_EQ(kit.GameVarString("CURENT_SCENE"), "CH1-Ferry");
    ASSERT_TRUE(kit.EnterScene("CH1-Ferry"));
    kit.Step(60);
    EXPECT_TRUE(kit.HasItem("CROSS"));
    EXPECT_FALSE(LocationKit::InPlay(kit, "CATCHER_STAND_CU"));
    EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
}

} // namespace Chapter1Walk_test
