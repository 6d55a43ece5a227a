// The bonus chapter played as a player plays it, on the placeholder data through the window, from the
// awakening in Morgana's room: the room's terrarium, table, chest and search, and its door; the parents'
// house and the mother's room trading the triangle, the syringe, the cookies, the code and the keys; the
// back door into the town; the cave entrance's mat and hammer. The steps are chained only through the
// player's file; each names what must hold after it.
#include "tests/content/BonusPlay.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/walkthroughs/WalkPlay.h"
#include "tests/kit/Walkthrough.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using SceneKit::Kit;
using SceneKit::Played;
using SceneKit::WalkStep;
using namespace WalkPlay;

// A catcher of the open close-up pressed with the empty hand, and the close-up's answer given time.
void Press(Kit &kit, const std::string &catcher) {
    ClickOn(kit, catcher, 5);
}

// The mother's room's cache: each button pressed and its check, 0.25 s later, passed.
void PressButtons(Kit &kit, const std::vector<int> &order) {
    for (int n : order)
        ClickOn(kit, "CATHCER_BUTTON_" + std::to_string(n), 60);
}

const std::vector<WalkStep> &Steps() {
    static const std::vector<WalkStep> steps = {
        // ---- Morgana's room: the awakening, the window's and the mother's videos.
        {.name = "Morgana wakes; the window breaks the terrarium; her mother leaves",
         .scene = "CE-MorganaRoom",
         .play = Played([](Kit &kit) {
             WaitForInput(kit, 600);
             ClickOn(kit, "WINDOW", 5);
             WatchTheFrame(kit, "TERARIUM_BROKE_VIDEO", true);
             ClickOn(kit, "CATCHER_MOTHER", 5);
             WatchTheFrame(kit, "MOTHER_LEAVE_VIDEO", true);
         }),
         .flags = {{"CE-MorganaRoom_IS_ALREADY_AWAKENING", true},
                   {"CE-MorganaRoom_IS_TERRARIUM_BROKEN", true},
                   {"CE-MorganaRoom_IS_MOTHER_LEAVE", true}},
         .tasksDone = {357}},
        {.name = "the terrarium's stone and mat; the diary read and the cube taken",
         .scene = "CE-MorganaRoom",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_TERRARIUM_CU", "CE-MorganaRoom-BrokenTerrariumCU");
             Take(kit, "CE-STONE");
             ClickOn(kit, "TAKE_MAT", 5);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-MAT"));
             WaitForCloseUpsClosed(kit);
             Open(kit, "CATCHER_TABLE_CU", "CE-MorganaRoom-NoteChild");
             ClickOn(kit, "DIARY", 40);
             Take(kit, "CE-CUBE");
             // The table, done with, stays open until closed.
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_TABLE_CU"));
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_TERRARIUM_CU"));
         }),
         .flags = {{"CE-MorganaRoom_IS_STONE_TAKEN", true},
                   {"CE-MorganaRoom_IS_MAT_TAKEN", true},
                   {"CE-MorganaRoom_IS_BOOK_READED", true}},
         .items = {"CE-STONE", "CE-MAT", "CE-CUBE"},
         .tasksDone = {351, 356, 358}},
        {.name = "the cube opens the chest onto the search, played to the tweezers",
         .scene = "CE-MorganaRoom",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CHEST_CU", "CE-MorganaRoom-ChestCU");
             Use(kit, "CE-CUBE", "ADD_CUBE", 1);
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             ContentKit::PlayTheMorganaRoomSearch(kit);
         }),
         .flags = {{"CE-MorganaRoom_IS_CUBE_ADDED", true}},
         .items = {"CE-TWEEZERS"},
         .itemsGone = {"CE-CUBE"},
         .tasksDone = {352, 353}},
        {.name = "the slab slid aside, the spring pulled with the tweezers: the door into the parents' house",
         .scene = "CE-MorganaRoom",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_DOOR_CU", "CE-MorganaRoom-DoorToHallCU");
             ClickOn(kit, "SLAB", 1);
             WaitForInput(kit);
             kit.Step(30);
             Use(kit, "CE-TWEEZERS", "SLAB", 1);
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             WalkOnThrough(kit, "PARENTS_HOUSE", "CE-ParentsHouse");
         }),
         .flags = {{"CE-MorganaRoom_IS_SLAB_OPENED", true},
                   {"CE-MorganaRoom_IS_SPRING_OPENED", true},
                   {"CE-MorganaRoom_IS_DOOR_OPEN", true}},
         .itemsGone = {"CE-TWEEZERS"},
         .tasksDone = {359, 360}},

        // ---- The parents' house and the mother's room.
        {.name = "the hall's splinter and the photo's note",
         .scene = "CE-ParentsHouse",
         .play = Played([](Kit &kit) {
             Take(kit, "CE-SPLINTER");
             Open(kit, "CATCHER_PHOTOCU", "CE-ParentsHouse-PhotoCU");
             Press(kit, "CATCHER_PHOTO");
             WaitForCloseUpsClosed(kit);
             const std::vector<int> notes = kit.JournalNotes();
             EXPECT_EQ(std::count(notes.begin(), notes.end(), 52), 1);
         }),
         .flags = {{"CE-ParentsHouse_photoState", true}},
         .items = {"CE-SPLINTER"},
         .tasksDone = {324, 335}},
        {.name = "back in Morgana's room the splinter cuts the pillow on the handle",
         .scene = "CE-MorganaRoom",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_PILLOW_CU", "CE-Morgana-room-PillowsCU");
             Use(kit, "CE-SPLINTER", "PILLOW_CUT", 1);
             WaitForInput(kit);
             kit.Step(10);
             Take(kit, "CE-HANDLE");
             WaitForCloseUpsClosed(kit);
             Through(kit, "PARENTS_HOUSE", "CE-ParentsHouse");
         }),
         .flags = {{"CE-MorganaRoom_IS_GLASS_ADDED", true}},
         .items = {"CE-HANDLE"},
         .itemsGone = {"CE-SPLINTER"},
         .tasksDone = {361, 362}},
        {.name = "the handle set in and turned opens the mother's door",
         .scene = "CE-ParentsHouse",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_HANDLECU", "CE-ParentsHouse-HandleCU");
             Use(kit, "CE-HANDLE", "CATCHER_HANDLE", 30);
             Press(kit, "CATCHER_HANDLE");
             WaitForCloseUpsClosed(kit);
             Through(kit, "CATCHER_MOTHERROOM_DOOR", "CE-MotherRoom");
         }),
         .ints = {{"CE-ParentsHouse_handleState", 2}},
         .itemsGone = {"CE-HANDLE"},
         .tasksDone = {329, 330}},
        {.name = "the leaflet's newspaper and triangle; the diagnosis read",
         .scene = "CE-MotherRoom",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_LEAFLETCU", "CE-MotherRoom-LeafletCU");
             Open(kit, "CATHCER_NEWSPAPER", "CE-MotherRoom-LeafletCUnewspaper");
             Press(kit, "CATHCER_NEWSPAPERHINT");
             kit.Step(30);
             Press(kit, "CATHCER_TRIANGLE");
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-TREANGLE"));
             WaitForCloseUpsClosed(kit);
             Open(kit, "CATCHER_TABLECACHECU", "CE-MotherRoom-TableCacheCU");
             Open(kit, "CATCHER_TABLEDIAGNOSISCU", "CE-MotherRoom-TableCacheCUdiagnosis");
             Press(kit, "CATHCER_DIAGNOSISHINT");
             kit.Step(30);
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
         }),
         .flags = {{"newspaperHintTaken", true}, {"triangleTaken", true}, {"diagnosisHintTaken", true}},
         .items = {"CE-TREANGLE"},
         .tasksDone = {310, 318, 319}},
        {.name = "the triangle opens the bag: the syringe, then the cookies",
         .scene = "CE-ParentsHouse",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_BAGCU", "CE-ParentsHouse-BagCU");
             Use(kit, "CE-TREANGLE", "CATCHER_BAG", 30);
             Press(kit, "CATCHER_BAG");
             kit.Step(30);
             Take(kit, "CE-SYRINGE");
             Press(kit, "CATCHER_COOKIES");
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-COOKIES"));
             WaitForCloseUpsClosed(kit);
             Through(kit, "CATCHER_MOTHERROOM_DOOR", "CE-MotherRoom");
         }),
         .ints = {{"CE-ParentsHouse_bagState", 4}},
         .items = {"CE-SYRINGE", "CE-COOKIES"},
         .itemsGone = {"CE-TREANGLE"},
         .tasksDone = {325, 326, 327, 328}},
        {.name = "the cookies for the parrot, its code read; the code opens the shelf on the keys",
         .scene = "CE-MotherRoom",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_PARROTCU", "CE-MotherRoom-ParrotCU");
             Use(kit, "CE-COOKIES", "CATCHER_PARROTCU_PARROT", 5);
             WaitForInput(kit);
             kit.Step(30);
             Open(kit, "CATCHER_PARROTCU_HINT", "CE-MotherRoom-ParrotCUcode");
             Press(kit, "CATCHER_TABLE_HINT");
             WaitForCloseUpsClosed(kit);
             Open(kit, "CATCHER_TABLECACHECU", "CE-MotherRoom-TableCacheCU");
             PressButtons(kit, {4, 5, 2, 6, 3, 1});
             WaitForInput(kit);
             kit.Step(30);
             Take(kit, "CE-BRUNCH-OF-KEYS");
             WaitForCloseUpsClosed(kit);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_TABLECACHECU"));
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_PARROTCU"));
         }),
         .ints = {{"CE-MotherRoom_parrotState", 2}, {"CE-MotherRoom_shelfOpened", 1}},
         .flags = {{"CE-MotherRoom_branchOfKeysTaken", true}},
         .items = {"CE-SYRINGE", "CE-BRUNCH-OF-KEYS"},
         .itemsGone = {"CE-COOKIES"},
         .tasksDone = {309, 311, 312, 313, 314, 315, 316, 317, 320, 321}},
        {.name = "the keys turned lower, top, centre open the back door into the town",
         .scene = "CE-ParentsHouse",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_BLACKDOORCU", "CE-ParentsHouse-BlackDoorCU");
             Use(kit, "CE-BRUNCH-OF-KEYS", "CATCHER_BACKDOOR_KEY", 30);
             for (const char *key : {"CATCHER_BACKDOOR_KEYLOWER", "CATCHER_BACKDOOR_KEYTOP", "CATCHER_BACKDOOR_KEYCENTER"})
                 Press(kit, key);
             WaitForCloseUpsClosed(kit);
             WalkOnThrough(kit, "CATCHER_BLACK_DOOR", "CE-QuatskirtCity-Scene");
         }),
         .ints = {{"CE-ParentsHouse_backDoorState", 16}},
         .itemsGone = {"CE-BRUNCH-OF-KEYS"},
         .tasksDone = {331, 332, 333, 334}},

        // ---- The cave entrance.
        {.name = "the heroes at the cave; the mat over the thorns frees the hammer",
         .scene = "CE-CaveEntrance",
         .play = Played([](Kit &kit) {
             WatchTheFrame(kit, "HEROES_GO_MOVIE", true);
             Open(kit, "CATCHER_CLOSEUP_BUSH", "CE-CaveEntrance-BushCU");
             Use(kit, "CE-MAT", "CATHCER_CLICK_PUT_CE_MAT", 5);
             WaitForInput(kit);
             kit.Step(30);
             ClickOn(kit, "CATHCER_CLICK_TAKE_HAMMER", 5);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-HAMMER"));
             WaitForCloseUpsClosed(kit);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_CLOSEUP_BUSH"));
         }),
         .flags = {{"CE-CaveEntrance_IsHeroesClick", true},
                   {"CE-CaveEntrance_isBrushUnlock", true},
                   {"CE-CaveEntrance_isHammerTake", true}},
         .items = {"CE-HAMMER"},
         .itemsGone = {"CE-MAT"},
         .tasksDone = {372, 373, 374}},
    };
    return steps;
}

TEST(Walkthrough, bonus_walkthrough) {
    ContentKit::RegisterScenes();
    ContentKit::Kit kit;
    ASSERT_TRUE(kit.FreshStart());
    EXPECT_TRUE(SceneKit::Walk(kit, Steps()));
    EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
}

} // namespace
