// The bonus chapter played as a player plays it, on the placeholder data through the window, from the
// awakening in Morgana's room to the credits. This file holds the first row: the room's terrarium, table,
// chest and search, and its door; the parents' house and the mother's room trading the triangle, the
// syringe, the cookies, the code and the keys; the back door into the town; the town's boys and chisel,
// the cave entrance's mat, hammer and seal; inside the cave the spider's first talk, the assistant and the
// search for the lever, and the hatch up to the square, whose showcase gives the acid and the red cross;
// the museum street's blue cross; the pharmacy's book and syringe, and the shelf's game that brews the
// potion; the pharmacy's search for the weight and the chest's coin; the soda machine's tablet, which
// opens the museum; the museum's drug and collapse, the stairs to the roof; the roof's wire, battery,
// assistant and lightning, and the elevator down to the street. The vault, the town's row and the cave's
// end follow (BonusWalk.h). The steps are chained only through the player's file; each names what must
// hold after it.
#include "objects/DreamInteractiveObj.h"
#include "tests/content/BonusPlay.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/walkthroughs/BonusWalk.h"
#include "tests/content/walkthroughs/WalkPlay.h"
#include "tests/kit/Walkthrough.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace BonusWalkthrough_test {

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
    // The order given is the order pressed: {4, 5, 2, 6, 3, 1} clicks CATHCER_BUTTON_4 first and
    // CATHCER_BUTTON_1 last. An empty order presses nothing.
    for (int n : order)
        ClickOn(kit, "CATHCER_BUTTON_" + std::to_string(n), 60);
}

const std::vector<WalkStep> &Steps() {
    // Built once on the first call. The steps stand in the order of play, and an item won in one
    // is often spent several steps later, so moving a step means checking where its items come
    // from and where they go. The named fields must keep the order in which WalkStep declares
    // them.
    static const std::vector<WalkStep> steps = {
        // ---- Morgana's room: the awakening, the window's and the mother's videos.
        {.name = "Morgana wakes; the window breaks the terrarium; her mother leaves",
         .scene = "CE-MorganaRoom",
         .play = Played([](Kit &kit) {
             // The awakening holds the input first, so the wait has its own limit of 600 steps.
             // The window comes before the mother: her catcher is clicked after the terrarium's
             // video has been watched to its end.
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
             // The stone and the mat are both taken here but spent far apart: the mat over the
             // thorns at the cave entrance, the stone on the square's showcase. With both gone the
             // terrarium closes by itself, unlike the table after it.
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
             // The cube is used up by the chest, whose close-up closes on its own before the
             // search begins. The search is the last call of the step, so a fatal failure inside
             // it has nothing after it to stop; steps that go on after a search check for one.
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
             // The same catcher answers twice. The empty hand slides the slab aside; after a wait
             // the tweezers are used on it to pull the spring behind. Using the tweezers before
             // the slab has moved would try the second stage on the first.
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
             // The photo's note must be in the journal exactly once, so a note lost or written
             // twice fails the check. The failure is recorded without ending the step, which has
             // nothing more to do.
             const std::vector<int> notes = kit.JournalNotes();
             EXPECT_EQ(std::count(notes.begin(), notes.end(), 52), 1);
         }),
         .flags = {{"CE-ParentsHouse_photoState", true}},
         .items = {"CE-SPLINTER"},
         .tasksDone = {324, 335}},
        {.name = "back in Morgana's room the splinter cuts the pillow on the handle",
         .scene = "CE-MorganaRoom",
         .play = Played([](Kit &kit) {
             // The pillow's close-up id is spelled CE-Morgana-room-PillowsCU, unlike the
             // CE-MorganaRoom- ids of the room's other close-ups, and must be kept so. The
             // splinter cuts first, and the handle can be taken only from the cut pillow.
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
             // The handle is set in with the item and then turned with the empty hand on the same
             // catcher. The two actions leave handleState at 2, and the close-up then closes
             // without being asked.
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
             // The newspaper is a close-up opened from the leaflet's close-up, and the triangle is
             // pressed after the newspaper's hint has been read. The three flags this step expects
             // carry no scene name in front, unlike those of the steps around it.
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
             // The table's close-up is closed by hand because it is not done with: its buttons are
             // pressed two steps later, when the parrot has given the code.
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
         }),
         .flags = {{"newspaperHintTaken", true}, {"triangleTaken", true}, {"diagnosisHintTaken", true}},
         .items = {"CE-TREANGLE"},
         .tasksDone = {310, 318, 319}},
        {.name = "the triangle opens the bag: the syringe, then the cookies",
         .scene = "CE-ParentsHouse",
         .play = Played([](Kit &kit) {
             // The triangle is set into the bag, and a press with the empty hand then opens it.
             // The syringe and the cookies are both inside, and the bag closes by itself after the
             // second is taken. The cookies go to the parrot, the syringe waits for the pharmacy.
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
             // The code is a further close-up within the parrot's, opened once the cookies have
             // been eaten. The step reads it before it touches the buttons, and the reading closes
             // the close-ups.
             Open(kit, "CATCHER_PARROTCU_HINT", "CE-MotherRoom-ParrotCUcode");
             Press(kit, "CATCHER_TABLE_HINT");
             WaitForCloseUpsClosed(kit);
             Open(kit, "CATCHER_TABLECACHECU", "CE-MotherRoom-TableCacheCU");
             // The six buttons are pressed in the parrot's order, and the keys can then be taken
             // from the opened shelf. Afterwards neither the table nor the parrot may still be in
             // play, as both have given all they have.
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
             // The bunch goes into the door as one item, and from then on its three keys are
             // separate catchers pressed with the empty hand. The order matters to the test:
             // lower, top, centre, after which the close-up closes by itself and backDoorState
             // reads 16.
             Use(kit, "CE-BRUNCH-OF-KEYS", "CATCHER_BACKDOOR_KEY", 30);
             for (const char *key : {"CATCHER_BACKDOOR_KEYLOWER", "CATCHER_BACKDOOR_KEYTOP", "CATCHER_BACKDOOR_KEYCENTER"})
                 Press(kit, key);
             WaitForCloseUpsClosed(kit);
             WalkOnThrough(kit, "CATCHER_BLACK_DOOR", "CE-QuatskirtCity-Scene");
         }),
         .ints = {{"CE-ParentsHouse_backDoorState", 16}},
         .itemsGone = {"CE-BRUNCH-OF-KEYS"},
         .tasksDone = {331, 332, 333, 334}},

        // ---- The town, the cave entrance, and back for the seal.
        {.name = "the boys tease in the town until their movie has played; on to the cave",
         .scene = "CE-QuatskirtCity-Scene",
         .play = Played([](Kit &kit) {
             // This step has no table of results: what it tests is that the boys' movie plays
             // through and that the way to the cave entrance can then be taken.
             ClickOn(kit, "CATHCER_CLICK_TROLL_CHILDREN", 5);
             WatchTheFrame(kit, "TROLL_CHILDREN", true);
             Through(kit, "CATHCER_CAVE_ENTRANCE", "CE-CaveEntrance");
         })},
        {.name = "the heroes at the cave; the mat over the thorns frees the hammer",
         .scene = "CE-CaveEntrance",
         .play = Played([](Kit &kit) {
             // The heroes' movie starts without a click, on entering the place, and is watched
             // before the bush is touched. The mat is used up on the thorns, and the hammer under
             // it is then free to take.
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
        {.name = "the hammer opens the town's chest on the chisel",
         .scene = "CE-QuatskirtCity-Scene",
         .play = Played([](Kit &kit) {
             // The close-up's id begins with CE-OutskirtCity while its scene is
             // CE-QuatskirtCity-Scene; both spellings are needed as they stand. The hammer is used
             // up here, and the chisel it gives goes back to the mother's room for the seal.
             Open(kit, "CATCHER_CLOSEUP_CHISEL", "CE-OutskirtCity-ChiselCU");
             Use(kit, "CE-HAMMER", "CATHCER_CLICK_APP_HAMMER", 5);
             WaitForInput(kit);
             kit.Step(10);
             ClickOn(kit, "CATHCER_CLICK_TAKE_CHISEL", 5);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-CHISEL"));
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"CE-QuatskirtCity-Scene_hammerState", 2}},
         .items = {"CE-CHISEL"},
         .itemsGone = {"CE-HAMMER"},
         .tasksDone = {381, 382}},
        {.name = "the chisel pries the mother's box open on the seal",
         .scene = "CE-MotherRoom",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_BOXCU", "CE-MotherRoom-BoxCU");
             Use(kit, "CE-CHISEL", "CATCHER_BOX", 5);
             WaitForInput(kit);
             kit.Step(30);
             // The chisel opens the box but does not hand over the seal. That takes a press on the
             // spider inside, after which boxState is 2 and the close-up closes.
             Press(kit, "CATCHER_BOXCU_SPIDER");
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-SEAL"));
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"CE-MotherRoom_boxState", 2}},
         .items = {"CE-SEAL"},
         .itemsGone = {"CE-CHISEL"},
         .tasksDone = {322, 323}},
        {.name = "the seal opens the cave's door",
         .scene = "CE-CaveEntrance",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_DOOR", "CE-CaveEntrance-DoorCU");
             Use(kit, "CE-SEAL", "CATHCER_INSERT_SPIDER", 5);
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             // The door goes on opening after its close-up has closed, so 100 steps pass before
             // the way into the cave is tried.
             kit.Step(100);
             WalkOnThrough(kit, "CATHCER_TELEPORT_INSIDE_CAVE", "CE-InsideCave-scene");
         }),
         .flags = {{"CE-CaveEntrance_isDoorUnlock", true}},
         .itemsGone = {"CE-SEAL"},
         .tasksDone = {377}},

        // ---- Inside the cave: shut in, the spider's first talk.
        {.name = "the cave shuts the player in; the spider's first talk gives the assistant and its paper",
         .scene = "CE-InsideCave-scene",
         .play = Played([](Kit &kit) {
             WatchTheFrame(kit, "INTRO_MOVIE", true);
             Open(kit, "CATCHER_CLOSEUP_SPIDER", "CE-InsideCave-SpiderCU");
             ClickOn(kit, "CATHCER_FIRST_SPEAK_WITH_SPIDER", 5);
             // The talk read through with the player's clicks (its movie ends with its phrase).
             ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 100));
             ASSERT_TRUE(kit.SkipMonologues(300));
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-HELP"));
             ASSERT_TRUE(kit.StepUntil([&] { return LocationKit::InPlay(kit, "CATHCER_TAKE_HINT"); }, 1500));
             WaitForInput(kit);
             Open(kit, "CATHCER_TAKE_HINT", "CE-InsideCave-SpiderPaperCU");
             ClickOn(kit, "CATHCER_CLICK_CLOSE_HINT", 5);
             WaitForCloseUpsClosed(kit);
             WaitForInput(kit);
         }),
         .ints = {{"CE-InsideCave-scene_spiderState", 2}},
         .flags = {{"CE-InsideCave-scene_IsPlayIntroMovie", true}},
         .items = {"CE-HELP"},
         .tasksDone = {386}},
        {.name = "the assistant opens the cave's box; its search played to the lever",
         .scene = "CE-InsideCave-scene",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_HO", "CE-InsideCave-SafeCU");
             Use(kit, "CE-HELP", "CATHCER_CLICK_OPEN_HO", 5);
             // EndMovie is asked again on each step until it succeeds, because the movie need not
             // have started at the moment the assistant is used. The assistant is away until the
             // box is open and must be back in the hand before the search begins.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.EndMovie("SPIDER_HELP_OPEN_HO_MOVIE"); }, 100));
             WaitForCloseUpsClosed(kit);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-HELP"));
             WaitForInput(kit);
             ContentKit::PlayTheCaveSearch(kit);
         }),
         .flags = {{"CE-InsideCave-scene_IsHOActivated", true}, {"CE_InsideCaveHO_Enabled_Light", true}},
         .items = {"CE-HELP", "CE-LEVER"},
         .tasksDone = {391, 394}},
        {.name = "the lever set in the hatch's valve and turned twice: the way up to the square",
         .scene = "CE-InsideCave-scene",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_HATCH", "CE-InsideCave-HatchCU");
             // The lever goes into one catcher and is turned on another. Input and ten steps are
             // waited for after the setting and after the first turn, so that the second click
             // counts as a turn of its own; the second turn closes the close-up and leaves
             // hatchLogic at 3.
             Use(kit, "CE-LEVER", "CATHCER_INS_VALVE", 1);
             WaitForInput(kit);
             kit.Step(10);
             ClickOn(kit, "CATHCER_ROT_VALVE", 1);
             WaitForInput(kit);
             kit.Step(10);
             ClickOn(kit, "CATHCER_ROT_VALVE", 1);
             WaitForCloseUpsClosed(kit);
             WaitForInput(kit);
             Through(kit, "CATHCER_TELEPORT_TO_SQUARE", "CE-Square");
         }),
         .ints = {{"CE-InsideCave-scene_hatchLogic", 3}},
         .itemsGone = {"CE-LEVER"},
         .tasksDone = {392, 393}},

        // ---- The square.
        {.name = "Morgana's stone breaks the square's showcase in three hits: the acid and the red cross",
         .scene = "CE-Square",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_SHOWCASE", "CE-Square-ShowcaseCU");
             // The stone stays in the hand after the first and second hits, as the same item is
             // used three times, and it is gone from the file at the end of the step. Without the
             // wait between hits a click could fall while the last one is still playing.
             for (int hit = 1; hit <= 3; ++hit) {
                 Use(kit, "CE-STONE", "CATHCER_APPLY_STONE", 1);
                 WaitForInput(kit);
                 kit.Step(10);
             }
             Take(kit, "CE-HCL");
             Take(kit, "CE-RED-CROSS");
             WaitForCloseUpsClosed(kit);
             Open(kit, "CATCHER_CLOSEUP_DOOR", "CE-Square-DoorCU");
             Use(kit, "CE-RED-CROSS", "CATHCER_INSERT_RED", 1);
             WaitForInput(kit);
             // The door needs two crosses and has only the red one so far, so its close-up stays
             // open and is closed by hand. When the blue cross goes in two steps later, it closes
             // by itself.
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             Through(kit, "CATHCER_TO_MUSEUM_STREET", "CE-Museum-street-scene");
         }),
         .flags = {{"CE-Square_isTakeAcid", true}, {"CE-Square_isTakeCross", true}, {"CE-Square_isRedIns", true}},
         .items = {"CE-HCL"},
         .itemsGone = {"CE-STONE", "CE-RED-CROSS"},
         .tasksDone = {409, 410, 411, 413}},
        {.name = "the museum street's bench gives the blue cross",
         .scene = "CE-Museum-street-scene",
         .play = Played([](Kit &kit) {
             // The bench holds a single thing, so its close-up closes as soon as the cross is
             // taken. The cross goes straight back to the door on the square.
             Open(kit, "CATCHER_CLOSEUP_BENCH", "CE-MuseumStreet-BenchCU");
             Take(kit, "CE-BLUE-CROSS");
             WaitForCloseUpsClosed(kit);
         }),
         .flags = {{"CE-Museum-street-scene_isCrossTake", true}},
         .items = {"CE-BLUE-CROSS"},
         .tasksDone = {407}},
        {.name = "the blue cross beside the red one opens the pharmacy",
         .scene = "CE-Square",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_DOOR", "CE-Square-DoorCU");
             Use(kit, "CE-BLUE-CROSS", "CATHCER_INSERT_BLUE", 1);
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             // As at the cave's door, the opening goes on after the close-up has closed, and the
             // way into the pharmacy is tried 100 steps later.
             kit.Step(100);
             Through(kit, "CATHCER_TO_PHAPMACY", "CE-Pharmacy");
         }),
         .flags = {{"CE-Square_isBlueIns", true}},
         .itemsGone = {"CE-BLUE-CROSS"},
         .tasksDone = {412}},

        // ---- The pharmacy and its potion.
        {.name = "the pharmacy's book: its folder untied, the ticket, both pages and the recipe read",
         .scene = "CE-Pharmacy",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_BOOK_CU", "CE-Pharmacy-BookCU");
             // The closed book takes two clicks on the same catcher, each given 50 steps, before
             // the ticket can be taken. The ticket is not for this row: it works the ticket
             // machine at the toy store.
             ClickOn(kit, "BOOK_CLOSED", 50);
             ClickOn(kit, "BOOK_CLOSED", 50);
             Take(kit, "CE-TICKET");
             for (const char *page : {"FIRST_HINT", "SECOND_HINT"}) {
                 // The page's catcher decides the id to wait for: FIRST_HINT gives
                 // CE-Pharmacy-BookCUfirstHint and SECOND_HINT gives CE-Pharmacy-BookCUsecondHint.
                 // The literal is wrapped in a string so that the text is compared and not two
                 // addresses.
                 const std::string closeUp = std::string("CE-Pharmacy-BookCU") +
                                             (page == std::string("FIRST_HINT") ? "firstHint" : "secondHint");
                 Open(kit, page, closeUp);
                 ClickOn(kit, "READ", 5);
                 // Reading closes the page, and any other answer than the page's own id will do:
                 // the book again, or no close-up at all after the last page. The loop therefore
                 // works for both pages.
                 ASSERT_TRUE(kit.StepUntil([&] { return LocationKit::OpenCloseUpId(kit) != closeUp; }, 200));
                 kit.Step(40);
             }
             WaitForCloseUpsClosed(kit);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_BOOK_CU"));
         }),
         .flags = {{"IS_POTION_READED", true}, {"CE-Pharmacy_IS_TICKET_TAKEN", true}},
         .items = {"CE-TICKET"},
         .tasksDone = {366, 367, 370}},
        {.name = "the syringe dipped into the peroxide; the shelf's game brews the potion",
         .scene = "CE-Pharmacy",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_TWOINONE_CU", "CE-Pharmacy-TwoInOneCU");
             Use(kit, "CE-SYRINGE", "ADD_SYRINGE", 1);
             WaitForInput(kit);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-SYRINGE-WITH-PEROXIDE"));
             // This close-up holds the peroxide and also the chest that needs the weight. The
             // weight has not been found yet, so the close-up stays open and is closed by hand;
             // the next step opens it again.
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             Through(kit, "CATHCER_MG", "CE-Chemestry-MG");
             kit.Step(30);
             // The syringe goes in filled, not empty, together with the acid from the square's
             // showcase. Both must be in before the bottles are clicked, since two of the six
             // bottles are theirs.
             PutIn(kit, {"CE-SYRINGE-WITH-PEROXIDE", "CE-HCL"});
             kit.Step(40);
             // The bottles are clicked in the order of the recipe, and the input is waited for
             // after each, up to 300 steps. This game is played out, not skipped, so a change in
             // its order shows up here.
             for (const char *bottle : {"CATHCER_CLICK_HCL", "CATHCER_CLICK_SYRINGE", "CATHCER_CLICK_HG",
                                        "CATHCER_CLICK_SALVIA", "CATHCER_CLICK_P", "CATHCER_CLICK_AS"}) {
                 ClickOn(kit, bottle, 1);
                 WaitForInput(kit, 300);
             }
             ClickOn(kit, "CATHCER_TAKE_FINAL", 1);
             BackIn(kit, "CE-Pharmacy");
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-POTION"));
             kit.Step(50);
             // Winning the game swaps the two doors of the pharmacy: the game's catcher leaves
             // play and the search's comes into it. The next step depends on the second.
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATHCER_MG"));
             ASSERT_TRUE(LocationKit::InPlay(kit, "CATHCER_HO"));
         }),
         .ints = {{"CE-Chemestry-MG_GAME_STATE", 1}},
         .flags = {{"Is_CE-HCL_added", true}, {"Is_CE-SYRINGE-WITH-PEROXIDE_added", true}},
         .items = {"CE-POTION"},
         .itemsGone = {"CE-SYRINGE", "CE-SYRINGE-WITH-PEROXIDE", "CE-HCL"},
         .tasksDone = {365}},
        {.name = "the pharmacy's search behind the door, played to the weight; the weight opens the chest on the coin",
         .scene = "CE-Pharmacy",
         .play = Played([](Kit &kit) {
             ContentKit::PlayThePharmacySearch(kit);
             // The search's own assertions end only the search. This check stops the step there,
             // before it tries to use a weight that was never won.
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             Open(kit, "CATCHER_TWOINONE_CU", "CE-Pharmacy-TwoInOneCU");
             Use(kit, "CE-WEIGHT", "ADD_WEIGHT", 1);
             WaitForInput(kit, 400);
             kit.Step(10);
             Take(kit, "CE-COIN");
             WaitForCloseUpsClosed(kit);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATHCER_HO"));
         }),
         .flags = {{"CE-Pharmacy_IS_CE-WEIGHT_ADDED", true}, {"CE-Pharmacy_IS_COIN_TAKEN", true}},
         .items = {"CE-COIN"},
         .itemsGone = {"CE-WEIGHT"},
         .tasksDone = {363, 364, 368}},

        // ---- The museum street's soda machine and the museum's door.
        {.name = "the coin starts the soda machine; skipped, its drawer gives the tablet",
         .scene = "CE-Museum-street-scene",
         .play = Played([](Kit &kit) {
             Through(kit, "CATHCER_TELEPORT_TO_MG", "CE-MuseumStreet-SodaMachineMG");
             kit.Step(30);
             PutIn(kit, {"CE-COIN"});
             kit.Step(100);
             // The coin has to be in and the machine given 100 steps before the skip. The skip
             // wins the game but does not hand over the tablet.
             Skip(kit);
             kit.Step(40);
             // The tablet's picture is clicked directly, because taking it also leaves the
             // machine. The step first waits to be back in the street and looks for the item
             // there.
             ClickOn(kit, "inv_CE-MANTIS_o", 5);
             BackIn(kit, "CE-Museum-street-scene");
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-MANTIS"));
         }),
         .ints = {{"CE-MuseumStreet-SodaMachineMG_GAME_STATE", 1}},
         .items = {"CE-MANTIS"},
         .itemsGone = {"CE-COIN"},
         .tasksDone = {307}},
        {.name = "the tablet in the slot opens the museum's door",
         .scene = "CE-Museum-street-scene",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_DOOR", "CE-MuseumStreet-DoorCU");
             Use(kit, "CE-MANTIS", "CATHCER_APPLY_KEY", 1);
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             kit.Step(150);
             WalkOnThrough(kit, "CATHCER_TELEPORT_TO_MUSEUM", "CE-Museum");
         }),
         .flags = {{"CE-Museum-street-scene_isDoorOpen", true}},
         .itemsGone = {"CE-MANTIS"},
         .tasksDone = {408}},

        // ---- The museum: the drug, the children and the collapse; the stairs up to the roof.
        {.name = "the potion on the museum's table, poured into the left flask: the drug; the children and the collapse",
         .scene = "CE-Museum",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_TABLE", "CE-Museum-TableCU");
             Use(kit, "CE-POTION", "CATHCER_PUT_POTION", 5);
             WaitForInput(kit);
             kit.Step(10);
             // The potion's bottle is a piece to be dragged, so it is looked up by its object's
             // name and checked for null before it is dropped on the final catcher. What comes out
             // is the drug, a separate item, which is carried until the spider's leg is healed in
             // the cave.
             Mire::DreamInteractiveObj *bottle = ContentKit::Piece(kit, "CE-Museum-TableCU_potion-bottle_o");
             ASSERT_NE(bottle, nullptr);
             ASSERT_TRUE(ContentKit::DropOn(kit, bottle, "CATHCER_FINAL"));
             WaitForInput(kit);
             kit.Step(60);
             ClickOn(kit, "CATHCER_FINAL_TAKE", 5);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-DRUG"));
             // Taking the drug sets off the collapse. The wire is picked up after the movie and a
             // further 120 steps; it is needed on the roof, so leaving it behind would stop the
             // battery's step.
             WatchTheFrame(kit, "BLOCK_LOCATION_MOVIE", true);
             kit.Step(120);
             Take(kit, "CE-WIRE");
         }),
         .flags = {{"CE-Museum_isPutPotion", true},
                   {"CE-Museum_isAppLeft", true},
                   {"CE_Museum_CollapseCome", true},
                   {"Is_Lift_Activate", true},
                   {"IsMusemLocationsBlockState", true}},
         .items = {"CE-DRUG", "CE-WIRE"},
         .itemsGone = {"CE-POTION"},
         .tasksDone = {400, 401}},
        {.name = "the assistant lights the stairs; up to the roof",
         .scene = "CE-Museum",
         .play = Played([](Kit &kit) {
             // The dark stairs and the lit stairs are two catchers: a click on the first is given
             // 60 steps, and the second then opens the close-up.
             ClickOn(kit, "CATHCER_CLICK_LIGHT_OFF", 60);
             Open(kit, "CATHCER_CLICK_LIGHT_ON", "CE-Museum-StairsCU");
             Use(kit, "CE-HELP", "CATHCER_CLICK_SPIDER_APP", 5);
             ASSERT_TRUE(kit.StepUntil([&] { return kit.EndMovie("HELPER_MOVIE"); }, 100));
             kit.Step(40);
             WaitForInput(kit);
             ClickOn(kit, "CATHCER_CLICK_TO_TELEPORTATION", 5);
             // The click inside the close-up carries the player to the roof by itself, so the step
             // only waits to arrive. The assistant sent to light the stairs is back in the hand up
             // there, where the weathercock needs it.
             BackIn(kit, "CE-MuseumRoof");
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-HELP"));
         }),
         .items = {"CE-HELP", "CE-DRUG", "CE-WIRE"},
         .tasksDone = {398, 399}},

        // ---- The museum roof and its elevator, down to the street.
        {.name = "the wire on the roof's table lights the battery; the battery goes into the elevator",
         .scene = "CE-MuseumRoof",
         .play = Played([](Kit &kit) {
             Open(kit, "TABLE_CU", "CE-MuseumRoof-TableCU");
             Use(kit, "CE-WIRE", "ADD_WIRE", 5);
             WaitForInput(kit);
             kit.Step(10);
             ClickOn(kit, "TAKE_BATTERY", 5);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-BATTERY"));
             WaitForCloseUpsClosed(kit);
             Through(kit, "CATHCER_MG", "CE-MuseumRoof-ElevatorMG");
             kit.Step(30);
             // The battery goes into the elevator's game, which then returns the player to the
             // roof unwon. The lightning has to strike before the game is entered again and
             // finished.
             PutIn(kit, {"CE-BATTERY"});
             BackIn(kit, "CE-MuseumRoof");
         }),
         .flags = {{"IS_BATTERY_ADDED_TO_MG", true}},
         .itemsGone = {"CE-WIRE", "CE-BATTERY"},
         .tasksDone = {348, 349}},
        {.name = "the assistant raises the weathercock and the lightning strikes",
         .scene = "CE-MuseumRoof",
         .play = Played([](Kit &kit) {
             Use(kit, "CE-HELP", "NEED_HELPER", 5);
             ASSERT_TRUE(kit.StepUntil([&] { return kit.EndMovie("HELPER_VIDEO"); }, 200));
             // Three things follow one another: the assistant's video is ended, the lightning's
             // flag is set, and the lightning's own video plays. The flag is waited for because
             // the second video cannot be watched before it has begun.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.GameVarFlag("IS_LIGHTING_PLAIED"); }, 400));
             WatchTheFrame(kit, "LIGHTING_VIDEO", true);
         }),
         .flags = {{"IS_LIGHTING_PLAIED", true}, {"CE-MuseumRoof_IS_HELPER_WORKED", true}},
         .items = {"CE-HELP"},
         .tasksDone = {350}},
        {.name = "the elevator's lamps, skipped, light a chain: down to the street, which gives the map back",
         .scene = "CE-MuseumRoof",
         .play = Played([](Kit &kit) {
             Through(kit, "CATHCER_MG", "CE-MuseumRoof-ElevatorMG");
             kit.Step(60);
             Skip(kit);
             // On this second visit the skip wins the game, and the way out leads down to the
             // museum street instead of back to the roof. IsMapWork is then set there, which is
             // where the vault's steps take over.
             BackIn(kit, "CE-Museum-street-scene");
             kit.Step(60);
         }),
         .ints = {{"CE-MuseumRoof-ElevatorMG_GAME_STATE", 1}},
         .flags = {{"CE-Museum-street-scene_IsMapWork", true}}},
    };
    return steps;
}

TEST(Walkthrough, bonus_walkthrough) {
    ContentKit::RegisterScenes();
    ContentKit::Kit kit;
    // The walk needs an empty player's file, since results left from an earlier run would meet the
    // checks without the steps having been played.
    ASSERT_TRUE(kit.FreshStart());
    // A copy is taken because the table itself is constant and the other rows are added to it. The
    // order is fixed by what passes between them: the vault gives back the map that leads to the
    // town, and the town gives the paw that the cave's end opens with.
    std::vector<WalkStep> steps = Steps();
    steps.insert(steps.end(), BonusWalk::VaultSteps().begin(), BonusWalk::VaultSteps().end());
    steps.insert(steps.end(), BonusWalk::TownSteps().begin(), BonusWalk::TownSteps().end());
    steps.insert(steps.end(), BonusWalk::CaveSteps().begin(), BonusWalk::CaveSteps().end());
    // The result is expected and not asserted, so when a step fails the two checks below still run
    // and report on the part that was played.
    EXPECT_TRUE(SceneKit::Walk(kit, steps));
    EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
    // Every catcher a player can click in the places and close-ups walked through shows what it is.
    EXPECT_EQ(WalkPlay::TakeCatchersOverNothingDrawn(), std::vector<std::string>());
}

} // namespace BonusWalkthrough_test
