// Chapter 1 played from a new game to its end as a player plays it, on the placeholder data through the
// window: every place and mini-game of the chapter and its searches, with the chapter-2 inputs it waits for
// handed over where chapter 2 would hand them, and the two chapter-2 games of this chapter's puzzles
// entered by their identifiers as their places are not there yet. The table's steps are chained only
// through the player's file; each names what must hold after it. The chapter ends at the road fork with
// its three doors open.
#include "content/chapter1/Chapter1_Roadfork.h"
#include "content/minigames_ch1_ch2/Chapter1_MuseumLaboratory_MiniGame.h"
#include "framework/MireProfile.h"
#include "gameui/MotionCatcher.h"
#include "objects/VertexAnimObj.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/MiniGameSceneBase.h"
#include "scenes/SceneManager.h"
#include "tests/content/Chapter1Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/walkthroughs/WalkPlay.h"
#include "tests/kit/Walkthrough.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Chapter1Walkthrough_test {

using SceneKit::Kit;
using SceneKit::Played;
using SceneKit::WalkStep;
using Recipe = Mire::Chapter1_MuseumLaboratory_MiniGame;
using namespace WalkPlay;

// Yields null whenever the current scene is not the road fork, so callers test the result before
// using it. It asks the kit afresh on every call; a pointer kept across a scene change would not
// follow the scene that replaced it.
Mire::Chapter1_Roadfork *Roadfork(Kit &kit) {
    return dynamic_cast<Mire::Chapter1_Roadfork *>(kit.Scene());
}

// Counts a door as opening from the moment its animation runs. The frame test also covers a door
// whose animation has already stopped past frame 0, which IsPlaying alone would miss. A null door
// gives false, so polling can begin before the door exists.
bool Opening(const Mire::VaoDoors *door) {
    return door && (door->IsPlaying() || door->mFrame > 0);
}

// A stricter test than Opening: the door's click area must take the mouse, so a door that has
// merely begun to swing does not pass on its frame alone. The last step uses it, where the doors
// must be usable and not just moving.
bool OpenDoor(const Mire::VaoDoors *door) {
    return door && door->GetClickArea()->IsMouseActive();
}

// Back from a lock game at the road fork, whose door then swings open by itself.
void DoorSwingsOpen(Kit &kit, Mire::VaoDoors *(Mire::Chapter1_Roadfork::*door)() const) {
    // The return to the road fork comes first because the door is read from that scene. The door
    // is chosen by a pointer to a getter, not by a door pointer, since the scene object that owns
    // it is there only after the return.
    BackIn(kit, "Chapter1-roadfork");
    // The null test stands before the getter call, so polls made while another scene is current
    // just give false and the wait goes on. The scene is looked up twice in each poll and nothing
    // is held between polls.
    ASSERT_TRUE(kit.StepUntil([&] { return Roadfork(kit) && Opening((Roadfork(kit)->*door)()); }, 100));
    // The wait above ends as soon as the swing begins, so these steps let it run on before the
    // caller's step ends and its results are checked.
    kit.Step(50);
}

// Every hint task of the chapter's places and mini-games: 103 has no entry in the task table, and the
// flame-thrower's web (18) and the balloon's (22, 23) wait for chapter 3's tools.
std::vector<int> ChapterTasks() {
    // Required as a whole by the last step, so a task that was done once and later lost would show
    // at the end even if the step that earned it passed. The loop gives 104 - 4 = 100 numbers and
    // the insert two more, 102 in all.
    std::vector<int> tasks;
    for (int task = 1; task <= 104; ++task)
        if (task != 103 && task != 18 && task != 22 && task != 23) tasks.push_back(task);
    // These two lie outside the loop's range. They are the tasks of the centre door at the road
    // fork, which the card step asks for by itself as well.
    tasks.insert(tasks.end(), {188, 189});
    return tasks;
}

// The table is built once, on the first call, and lives to the end of the program, so the returned
// reference stays good. Designated initialisers must keep the order of the struct's members: name,
// scene, play, ints, flags, items, itemsGone, tasksDone. A field left out is empty and so lists
// nothing to check.
const std::vector<WalkStep> &Chapter1() {
    static const std::vector<WalkStep> steps = {
        // ---- The train compartment.
        {.name = "a new player wakes up and turns the tutorial down",
         .scene = "CH1-Compartment",
         .play = Played([](Kit &kit) {
             // The awakening has to be over before the tutorial's question is looked for. Each
             // wait in this step has its own limit, so a failure tells which part of the opening
             // did not come.
             ASSERT_TRUE(
                 kit.StepUntil([&] { return kit.GameVarFlag("CH1-Compartment_IS_ALREADY_AWAKENING"); }, 600));
             // The wait is also the answer: AnswerDialog is tried again on each poll until it
             // succeeds, so the step need not know when the dialog appears.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.AnswerDialog(Kit::DialogAnswer::No); }, 600));
             // The knocking remark marks the end of the opening. Waiting for this very remark, and
             // not for a number of steps, keeps the next step's click on the key from coming too
             // early.
             ASSERT_TRUE(kit.StepUntil(
                 [&] { return LocationKit::LastRemark(kit) == "BB_C1_COMPARTMENT_KNOCKING_EVENT_MSG"; },
                 300));
             kit.Step(20);
         }),
         .ints = {{"IS_TUTORIAL_DLG_SHOWED", 1}},
         .flags = {{"CH1-Compartment_IS_ALREADY_AWAKENING", true}}},
        {.name = "the train stops and the key drops",
         .scene = "CH1-Compartment",
         .play = Played([](Kit &kit) {
             ClickOn(kit, "CATCHER_CLICK_TO_KEY", 50);
             // The film has to be brought to its end before the step closes, because the key lying
             // down is part of what must hold after it.
             ASSERT_TRUE(kit.EndMovie("TRAIN_STOP_MOVIE"));
             kit.Step(60);
         }),
         .flags = {{"CH1-Compartment_IS_KEY_DOWN", true}},
         .tasksDone = {1}},
        {.name = "the bedsheet, and the drawer's search for the pointer",
         .scene = "CH1-Compartment",
         .play = Played([](Kit &kit) {
             Take(kit, "BEDSHEET");
             ClickOn(kit, "CATCHER_COMPARTMENT_HO_OPEN_CLICK", 40);
             Through(kit, "CATCHER_COMPARTMENT_HO", "CH1-Compartment-ho");
             ContentKit::PlayTheCompartmentSearch(kit);
             // A fatal assertion inside a helper returns from that helper alone, and the caller
             // would carry on with a half-played search. This check stops the step there; the same
             // line follows the other ContentKit helpers for the same reason.
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             // The search is a scene of its own, so the step has to come back to the compartment
             // before it ends. The POINTER it must have yielded is what hooks the key out in the
             // next step.
             ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, "CH1-Compartment"));
         }),
         .items = {"BEDSHEET", "POINTER"},
         .tasksDone = {2, 7}},
        {.name = "the pointer hooks the key out and the key opens the door",
         .scene = "CH1-Compartment",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_KEYCU", "Chapter1-Compartment-keyCU");
             Use(kit, "POINTER", "CATCHER_GET_THE_KEY", 5);
             // The key reaches the inventory some time after the pointer is used, so the step
             // waits for the item itself and then for input before it opens the door's close-up.
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "COMPARTMENTKEY"));
             WaitForInput(kit);
             Open(kit, "CATCHER_DOOR_CU", "CH1-Compartment-cudoor");
             // Using the key does not open the door yet: the keyhole is clicked twice more, and
             // only then is the film expected. The shelf in the station hall follows the same
             // pattern with PLATFORMKEY.
             Use(kit, "COMPARTMENTKEY", "CATCHER_KEY_HOLE", 60);
             ClickOn(kit, "CATCHER_KEY_HOLE", 10);
             ClickOn(kit, "CATCHER_KEY_HOLE", 50);
             ASSERT_TRUE(kit.EndMovie("SPIDERS_KIDNAP_MOVIE"));
             // The end of the film is not taken as proof that the door is open. The step polls the
             // flag separately, since later steps depend on the flag and not on the film.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.GameVarFlag("CH1-Compartment_IS_DOOR_OPEN"); }, 300));
             kit.Step(40);
         }),
         .flags = {{"CH1-Compartment_IS_DOOR_OPEN", true}},
         .itemsGone = {"POINTER", "COMPARTMENTKEY"},
         .tasksDone = {3, 4, 5}},
        {.name = "the bag: the letter, the photo and the glove",
         .scene = "CH1-Compartment",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_BAG_CU", "CH1-Compartment-CUbag");
             ClickOn(kit, "CATCHER_BAG_CU_OPENING", 20);
             // The letter and the photo are each opened and then clicked before the glove is
             // taken, as both flags that they were seen are checked after the step.
             Open(kit, "CATCHER_BAG_CU_LETTER", "CH1-Compartment-CUbagLetter");
             ClickOn(kit, "CATCHER_CLICK_AT_LETTER", 40);
             Open(kit, "CATCHER_BAG_CU_PHOTO", "CH1-Compartment-CUbagPhoto");
             ClickOn(kit, "CATCHER_CLICK_AT_PHOTO", 40);
             Take(kit, "GLOVE");
         }),
         .flags = {{"CH1-Compartment_IS_LETTER_WAS_SEEN", true}, {"CH1-Compartment_IS_PHOTO_WAS_SEEN", true}},
         .items = {"GLOVE"},
         .tasksDone = {6}},
        {.name = "the glove wipes the web off the window",
         .scene = "CH1-Compartment",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_WINDOW_CU", "CH1-Compartment-CUwindow");
             // One use of the glove plays one wipe, so it takes three to bring the count of
             // cleaned webs to 3. The glove must still be in the inventory afterwards: the bulb in
             // the store room is taken with it.
             for (int pass = 1; pass <= 3; ++pass) {
                 Use(kit, "GLOVE", "CATCHER_WEB", 5);
                 // Each pass has its own animation, named by its number: pass 2 ends
                 // perchatki2_VAO. Ending the wrong one would leave the current wipe running when
                 // the next use of the glove comes.
                 ASSERT_TRUE(
                     LocationKit::EndVertexAnimation(kit, "perchatki" + std::to_string(pass) + "_VAO"));
                 kit.Step(40);
             }
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
         }),
         .ints = {{"CH1-Compartment_NUMBER_OF_CLEANED_WEB", 3}},
         .items = {"GLOVE"},
         .tasksDone = {8}},
        {.name = "the bedsheet tied and thrown out, and down into the street",
         .scene = "CH1-Compartment",
         .play = Played([](Kit &kit) {
             // Two actions on two catchers: the sheet is first tied as an item, then thrown out
             // with a plain click. The way down to the street is taken after both.
             Use(kit, "BEDSHEET", "CATCHER_BEDSHEET_TIE", 50);
             ClickOn(kit, "CATCHER_BEDSHEET_TOWINDOW", 50);
             WalkOnThrough(kit, "CATCHER_STREET_BEFORE_STATION", "CH1-StreetBeforeStation");
         }),
         .flags = {{"CH1-Compartment_IS_BEDSHEET_TIED", true}},
         .itemsGone = {"BEDSHEET"},
         .tasksDone = {9, 10}},

        // ---- The street before the station, the platform.
        {.name = "the machinist's talk and the lever, the nail file on the bench",
         .scene = "CH1-StreetBeforeStation",
         .play = Played([](Kit &kit) {
             kit.Step(60);
             Open(kit, "CATCHER_CLOSEUP_ON_WINDOW_TRAIN", "ch1-street-before-station-CUdoor");
             // The talk's film is ended and whatever follows it watched through before the lever
             // is taken. The lever goes into the switch of the station hall.
             ASSERT_TRUE(kit.EndMovie("MACHINISTIDLE_TALK"));
             WatchToTheEnd(kit);
             Take(kit, "LEVER");
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             Open(kit, "CATCHER_CLOSEUP_PILOCHKA", "Chapter1-StreetBeforeStation-pilochkaCU");
             // The nail file serves three times, on the cash window, the moss and the cocoon. The
             // steps for the first two therefore list it among the items that must remain, and the
             // cocoon's step among those that must be gone.
             Take(kit, "PILOCHKA");
             Through(kit, "CATCHER_TO_PLATFORM", "CH1-Platform");
         }),
         .flags = {{"CH1-StreetBeforeStation_IS_LEVER_TAKEN", true},
                   {"CH1-StreetBeforeStation_IS_PILOCHKA_TAKEN", true}},
         .items = {"LEVER", "PILOCHKA"},
         .tasksDone = {14, 15, 17}},
        {.name = "the shadow, the gear, the cap's key and note, and into the station",
         .scene = "CH1-Platform",
         .play = Played([](Kit &kit) {
             ASSERT_TRUE(kit.EndMovie("SHADOW_MOVIE"));
             WatchToTheEnd(kit);
             kit.Step(80);
             // The gear and the key are both for the station hall: the key opens the shelf that
             // holds the clock hand, and the gear goes into the clocks together with that hand.
             Take(kit, "PLATFORMGEAR");
             Open(kit, "CATCHER_CLOSEUP_CAP", "ch1-platform-hatCU");
             ClickOn(kit, "CATHCER_CLICK_ON_CAP_CU", 112);
             Take(kit, "PLATFORMKEY");
             Open(kit, "CATCHER_CLOSEUP_LETTER", "ch1-platform-hatletterCU");
             ClickOn(kit, "CATHCER_CLICK_ON_LETTER_OPEN_CU", 65);
             WaitForCloseUpsClosed(kit);
             // The station's door opens under the pointer.
             ASSERT_TRUE(
                 kit.StepUntil([&] { return kit.Hover("CATHCER_TELEPORT_TO_INSIDE_TRAIN_STATION"); }, 300))
                 << kit.refusal;
             // A successful hover only starts the door, so the step gives it time to open before
             // the click that goes through it.
             kit.Step(150);
             Through(kit, "CATHCER_TELEPORT_TO_INSIDE_TRAIN_STATION", "CH1-InsideTrainStation");
         }),
         .ints = {{"CH1-Platform_CH_1_P_CAP", 3}},
         .items = {"PLATFORMKEY", "PLATFORMGEAR"},
         .tasksDone = {20, 21}},

        // ---- The station hall, its plates and its clocks.
        {.name = "the lever raises the lift",
         .scene = "CH1-InsideTrainStation",
         .play = Played([](Kit &kit) {
             kit.Step(60);
             Open(kit, "CATCHER_SWITCHER_CU", "Chapter1-InsideTrainStation-richagCU");
             Use(kit, "LEVER", "CATCHER_INSERT_LEVER", 30);
             ClickOn(kit, "CATCHER_SWITCH_THE_SWITCHER", 2);
             // Two conditions have to hold in the same poll: the way to the clocks is in play and
             // the input layer is back at 0. Either alone could be true while the lift is still
             // moving or input is still held, and the next step's clicks would be lost.
             ASSERT_TRUE(kit.StepUntil(
                 [&] {
                     return LocationKit::InPlay(kit, "CATCHER_CLOCK_MINIGAME") &&
                            LocationKit::InputLayer(kit) == 0;
                 },
                 400));
         }),
         .flags = {{"CH1-InsideTrainStation_IS_SWITCH_ON", true}},
         .itemsGone = {"LEVER"},
         .tasksDone = {33, 34}},
        {.name = "the nail file opens the cash window: the journal and the coin",
         .scene = "CH1-InsideTrainStation",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CASH_CU", "CH1-InsideTrainStation-CUcassa");
             // The window takes two actions, the nail file to open it and a click to move it, with
             // a wait for input between them. The nail file is not used up here.
             Use(kit, "PILOCHKA", "CATCHER_OPEN_WINDOW", 1);
             WaitForInput(kit);
             ClickOn(kit, "CATCHER_MOVE_WINDOW", 40);
             Open(kit, "CATCHER_JOURNAL", "CH1-InsideTrainStation-CUcassajournal");
             ClickOn(kit, "CATCHER_CLICK_AT_JOURNAL", 5);
             Take(kit, "COIN");
         }),
         .flags = {{"CH1-InsideTrainStation_IS_JOURNAL_WAS_SHOWN", true}},
         .items = {"PILOCHKA", "COIN"},
         .tasksDone = {24, 25}},
        {.name = "the coin buys the pouch",
         .scene = "CH1-InsideTrainStation",
         .play = Played([](Kit &kit) {
             kit.Step(60);
             Open(kit, "CATCHER_TAGS_CU", "CH1-InsideTrainStation-candyCU");
             // The coin is spent and the pouch comes for it. The pouch in turn has to be gone
             // after the plates, so this step cannot be moved behind them.
             Use(kit, "COIN", "CATCHER_ENTER_COIN", 1);
             WaitForInput(kit);
             Take(kit, "POUCH");
         }),
         .flags = {{"CH1-InsideTrainStation_IS_POUCH_TAKEN", true}},
         .items = {"POUCH"},
         .itemsGone = {"COIN"},
         .tasksDone = {26, 27}},
        {.name = "the plates played, then the shelf: the letter and the clock hand",
         .scene = "CH1-InsideTrainStation",
         .play = Played([](Kit &kit) {
             WalkOnThrough(kit, "CATCHER_BOX_MG", "CH1-InsideTrainStation-Minigame-boxes");
             ContentKit::PlayThePlates(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             BackIn(kit, "CH1-InsideTrainStation");
             // No call opens the shelf: its close-up has to come up by itself once the plates are
             // done and the hall is back. Using the key before that would have no keyhole to act
             // on.
             ASSERT_TRUE(kit.StepUntil(
                 [&] { return LocationKit::OpenCloseUpId(kit) == "CH1-InsideTrainStation-CUshelf"; }, 300));
             kit.Step(30);
             Use(kit, "PLATFORMKEY", "CATCHER_KEY_HOLE", 30);
             ClickOn(kit, "CATCHER_KEY_HOLE", 5);
             ClickOn(kit, "CATCHER_KEY_HOLE", 5);
             Open(kit, "CATCHER_PAPERS", "CH1-InsideTrainStation-CUshelfPaper");
             ClickOn(kit, "CATCHER_CLICK_AT_PAPER", 1);
             // The paper lies in a close-up over the shelf's. The step waits until the shelf is
             // the open close-up again, because the clock hand is taken from there.
             ASSERT_TRUE(kit.StepUntil(
                 [&] { return LocationKit::OpenCloseUpId(kit) == "CH1-InsideTrainStation-CUshelf"; }, 100));
             kit.Step(100);
             Take(kit, "ARROW");
         }),
         .ints = {{"CH1-InsideTrainStation-Minigame-boxes_GAME_STATE", 1}},
         .flags = {{"CH1-InsideTrainStation_IS_SHELF_OPEN", true}},
         .items = {"ARROW"},
         .itemsGone = {"POUCH", "PLATFORMKEY"},
         .tasksDone = {30, 31, 32}},
        {.name = "the clocks played with the gear and the hand, and on to the square",
         .scene = "CH1-InsideTrainStation",
         .play = Played([](Kit &kit) {
             WalkOnThrough(kit, "CATCHER_CLOCK_MINIGAME", "CH1-InsideTrainStation-MG-clok");
             // This places the gear only. No line of the step places the clock hand, so it has to
             // go in while PlayTheClocks runs, and the variable checks afterwards ask for both
             // parts.
             ContentKit::ClickWithItem(kit, "PLATFORMGEAR", ContentKit::ApplyObject(kit));
             kit.Step(30);
             ContentKit::PlayTheClocks(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             BackIn(kit, "CH1-InsideTrainStation");
             kit.Step(100);
             WalkOnThrough(kit, "CATCHER_NEXT_LOCATION", "Ch1-square");
         }),
         .ints = {{"CH1-InsideTrainStation-MG-clok_GAME_STATE", 1},
                  {"IS_COGWHEEL_IN_CLOCKS_MINI_GAME_PLACED", 1},
                  {"IS_ARROW_IN_CLOCKS_MINI_GAME_PLACED", 1}},
         .itemsGone = {"ARROW", "PLATFORMGEAR"}},

        // ---- A newcomer's round of the halls from the square: the story goes on as it was.
        {.name = "every door of the halls taken and left again, and back to the story",
         .scene = "Ch1-square",
         .play = Played([](Kit &kit) {
             WatchToTheEnd(kit);
             // The round leaves the story and has to change nothing in it. The two finished
             // mini-games must still read 1, and items used up before must not have come back into
             // the inventory.
             Through(kit, "PH_to_Hub", "PH_Hub");
             TourTheHalls(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             Through(kit, "PH_Hub_to_Story", "Ch1-square");
         }),
         .ints = {{"HIDEN_COMPLETE_WINDOW", 0},
                  {"CH1-InsideTrainStation-MG-clok_GAME_STATE", 1},
                  {"CH1-InsideTrainStation-Minigame-boxes_GAME_STATE", 1}},
         .itemsGone = {"ARROW", "PLATFORMGEAR", "POUCH", "POINTER", "KEY"}},

        // ---- The square and the web street: the moss, the wire, the cocoon.
        {.name = "the square: Morgana leaves, the moss cut, the wire falls",
         .scene = "Ch1-square",
         .play = Played([](Kit &kit) {
             WatchToTheEnd(kit);
             kit.Step(80);
             Open(kit, "CATCHER_POINTER_CU", "Chapter1-square-pointerCU");
             // The moss has to be in the inventory before the step goes on. It is one of the six
             // things the recipe asks for much later, so losing it here would only show in the
             // laboratory.
             Use(kit, "PILOCHKA", "CATCHER_MOSS_CLICK", 1);
             WaitForInput(kit);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "MOSS"));
             WaitForCloseUpsClosed(kit);
             // The click on this street brings the wire down, and the events it starts are watched
             // to their end. Only then is the web street entered, and the torn wire is what the
             // tape is for.
             ClickOn(kit, "CATCHER_FAKESTREET", 5);
             WatchToTheEnd(kit);
             kit.Step(50);
             Through(kit, "CATCHER_WEBSTREET_TP", "Ch1-square-webstreet");
         }),
         .ints = {{"isMossTakenFromSquare", 1}},
         .flags = {{"Ch1-square_isWireTorn", true}},
         .items = {"MOSS", "PILOCHKA"},
         .tasksDone = {39, 51}},
        {.name = "the web street: the spiders, the cocoon cut for the web and the tape",
         .scene = "Ch1-square-webstreet",
         .play = Played([](Kit &kit) {
             WatchToTheEnd(kit);
             kit.Step(80);
             Open(kit, "CATCHER_COCOON_CU", "Ch1-square-webstreet-CUkokon");
             // Cutting the cocoon is the nail file's last use. It frees two items: the tape for
             // the wire in the square and the web for Jacob.
             Use(kit, "PILOCHKA", "CATCHER_COCOON_CLICK", 1);
             WaitForInput(kit);
             kit.Step(40);
             Take(kit, "ISOLENTA");
             Take(kit, "WEB");
             WaitForCloseUpsClosed(kit);
             ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, "Ch1-square"));
         }),
         .ints = {{"isCocoonCut", 1}},
         .items = {"ISOLENTA", "WEB"},
         .itemsGone = {"PILOCHKA"}},
        {.name = "the tape mends the wire and the way to the museum opens",
         .scene = "Ch1-square",
         .play = Played([](Kit &kit) {
             kit.Step(60);
             Open(kit, "CATCHER_WIRE_CU", "CH1-square-wireCU");
             // The mended wire is what opens the museum street, so the passage comes last, after
             // input is back and the close-up has gone.
             Use(kit, "ISOLENTA", "CATCHER_ISOLENTUSE", 1);
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             Through(kit, "CATCHER_MUSEUM_TP", "ch1-museum-street");
         }),
         .flags = {{"Ch1-square_isWireFixed", true}},
         .itemsGone = {"ISOLENTA"},
         .tasksDone = {52}},

        // ---- The museum street and the hall: the spider, the ant, the tape, Jacob and the web.
        {.name = "the museum street: the spider on the bench, the ant behind the notice",
         .scene = "ch1-museum-street",
         .play = Played([](Kit &kit) {
             kit.Step(60);
             Open(kit, "CATCHER_BENCH_CU", "ch1-museum-street-benchCU");
             Take(kit, "SPIDER");
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             Open(kit, "CATCHER_DOOR_CU", "ch1-museum-street-CUdoor");
             Open(kit, "CATCHER_INSIDE_DOOR_CU", "ch1-museum-street-CUinsideCUdoor");
             ClickOn(kit, "CATHCER_CLICK_PAPER", 40);
             // This closes the inner close-up with the notice, so that ANT is taken with the outer
             // one on top. The ant, the spider from the bench and the laboratory's mantis are
             // later put in together.
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             Take(kit, "ANT");
             WaitForCloseUpsClosed(kit);
             Through(kit, "CATCHER_MUSEUM", "CH1-Museum");
         }),
         .flags = {{"ch1-museum-street_IS_SPIDER_TAKEN", true}, {"ch1-museum-street_IS_ANT_TAKEN", true}},
         .items = {"SPIDER", "ANT"},
         .tasksDone = {46}},
        {.name = "the hall: the tape on the floor, Jacob's greeting and the web",
         .scene = "CH1-Museum",
         .play = Played([](Kit &kit) {
             kit.Step(60);
             Take(kit, "TAPE");
             Open(kit, "CATCHER_JACOB_CU", "CH1-Museum-JacobCU");
             WatchToTheEnd(kit);
             // Jacob has to finish his greeting before he is given the web. JACOB_STATE follows
             // the story through the steps: 2 after the web, 5 after the laboratory key, 6 once
             // the ingredients are in and 7 when the acid is taken.
             Use(kit, "WEB", "CATHCER_JACOB", 2);
             WatchToTheEnd(kit);
             kit.Step(40);
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
         }),
         .ints = {{"JACOB_STATE", 2}},
         .items = {"TAPE"},
         .itemsGone = {"WEB"}},
        {.name = "the tape over the puddle catches the flies",
         .scene = "ch1-museum-street",
         .play = Played([](Kit &kit) {
             // The step before ended in the museum hall. No line here walks back out, so the step
             // relies on being started in the scene it names. Many later steps change place in the
             // same way.
             Open(kit, "CATCHER_POOL_CU", "ch1-museum-street-CUpool");
             Use(kit, "TAPE", "CATCHER_FLIES", 10);
             ASSERT_TRUE(kit.EndImagePlayer("ANIM_fly3_flytape"));
             // The tape turns into another item, so the step waits for the new one to arrive. The
             // chain runs on from here: TAPEFLIES catches MECHSPIDER, and MECHSPIDER goes to Jacob
             // for the laboratory key.
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "TAPEFLIES"));
             WaitForCloseUpsClosed(kit);
         }),
         .items = {"TAPEFLIES"},
         .itemsGone = {"TAPE"},
         .tasksDone = {45}},
        {.name = "the tape with flies catches the mechanical spider",
         .scene = "Ch1-square-webstreet",
         .play = Played([](Kit &kit) {
             // The same catcher serves twice in the story: here for the tape with flies, and near
             // the end for the acid that burns the net.
             Use(kit, "TAPEFLIES", "CATCHER_WEBACID", 1);
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "TAPE_VAO"));
             WaitForInput(kit);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "MECHSPIDER"));
             kit.Step(40);
         }),
         .flags = {{"Ch1-square-webstreet_IS_SPIDER_TAKEN", true}},
         .items = {"MECHSPIDER"},
         .itemsGone = {"TAPEFLIES"}},
        {.name = "Jacob: the spider, the paper, the laboratory key, and the key in the laboratory door",
         .scene = "CH1-Museum",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_JACOB_CU", "CH1-Museum-JacobCU");
             Use(kit, "MECHSPIDER", "CATHCER_JACOB", 2);
             // Jacob's scene after the spider is given a far larger limit, 6000, than the other
             // talks here. A second talk follows on a click, and the third click brings the key.
             WatchToTheEnd(kit, 6000);
             ClickOn(kit, "CATHCER_JACOB", 2);
             WatchToTheEnd(kit);
             ASSERT_TRUE(kit.Click("CATHCER_JACOB"));
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "LABKEY"));
             kit.Step(100);
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             Open(kit, "CATCHER_LAB_DOOR_CU", "CH1-Museum-LabdoorCU");
             Use(kit, "LABKEY", "CATCHER_LAB_CU_KEYHOLE", 1);
             WaitForInput(kit);
             kit.Step(40);
             // As with the other locks, the key is put in first and the keyhole is then clicked to
             // turn it. Each action waits for input so that the next is not swallowed.
             ClickOn(kit, "CATCHER_LAB_CU_KEYHOLE", 1);
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             kit.Step(100);
             Through(kit, "CATCHER_LABORATORY", "CH1-Museum-Laboratory");
         }),
         .ints = {{"JACOB_STATE", 5}},
         .itemsGone = {"MECHSPIDER", "LABKEY"}},

        // ---- The laboratory, the insects, the store room, the butterfly case.
        {.name = "the laboratory: its search for the mantis, the lightning rod, the note",
         .scene = "CH1-Museum-Laboratory",
         .play = Played([](Kit &kit) {
             kit.Step(60);
             Through(kit, "CATCHER_LABORATORY_HO", "CH1-Museum-Laboratory-HO");
             ContentKit::PlayTheLaboratorySearch(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, "CH1-Museum-Laboratory"));
             // The rod is for the roof, where it goes in beside the empty jar. The mantis from the
             // search completes the three insects needed in the hall.
             Take(kit, "LIGHTNINGROD");
             Open(kit, "CATCHER_NOTE_CU", "CH1-Museum-Laboratory-noteCU");
             ClickOn(kit, "CATCHER_CLICK_NOTE", 5);
             WaitForCloseUpsClosed(kit);
         }),
         .items = {"MANTIS", "LIGHTNINGROD"},
         .tasksDone = {72}},
        {.name = "the insects led home open the store room",
         .scene = "CH1-Museum",
         .play = Played([](Kit &kit) {
             // Putting the insects in and leading them home are two helpers, each checked on its
             // own, so a failure shows which half broke. The mantis comes from the laboratory's
             // search, so this step has to stand after that one.
             ContentKit::PutInTheInsects(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             ContentKit::PlayTheInsects(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             BackIn(kit, "CH1-Museum");
             kit.Step(100);
             Through(kit, "CATCHER_STOREROOM", "CH1-MuseumStoreRoom");
         }),
         .ints = {{"CH1-Museum-minigame-myzei_GAME_STATE", 1}},
         .itemsGone = {"ANT", "MANTIS", "SPIDER"},
         .tasksDone = {62, 63, 64}},
        {.name = "the store room: its search for the empty jar, the bulb, the box, the plate",
         .scene = "CH1-MuseumStoreRoom",
         .play = Played([](Kit &kit) {
             kit.Step(60);
             ClickOn(kit, "CATCHER_HO_CLICK", 60);
             Through(kit, "CATCHER_STOREROOM_HO", "CH1-Museumstoreroom-ho");
             ContentKit::PlayTheStoreRoomSearch(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, "CH1-MuseumStoreRoom"));
             Open(kit, "CATCHER_LAMP_CU", "Chapter1-Museumstoreroom-lampCU");
             // The glove's last use: it is spent on the bulb, and the step asks that it be gone.
             // The bulb goes straight into the butterfly case in the next step.
             Use(kit, "GLOVE", "CATCHER_LAMP", 1);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "BULB"));
             WaitForCloseUpsClosed(kit);
             Open(kit, "CATCHER_LBOX_CU", "Chapter1-Museumstoreroom-lboxCU");
             ClickOn(kit, "CATCHER_BOX", 40);
             Take(kit, "TICKET");
             kit.Step(30);
             Take(kit, "TRAINONE");
             WaitForCloseUpsClosed(kit);
             // The plate is taken after the box's close-up has gone, as it lies in the room
             // itself. It will hold the sunflower's seeds.
             Take(kit, "PLATE");
         }),
         .items = {"LEJDENJAREMPTY", "BULB", "TICKET", "TRAINONE", "PLATE"},
         .itemsGone = {"GLOVE"},
         .tasksDone = {82, 83, 84, 85, 86, 87}},
        {.name = "the butterfly case: the bulb, the warmth, the pollen",
         .scene = "CH1-Museum",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_BUTTERFLIES_CU", "CH1-Museum-ButterflysCU");
             ClickOn(kit, "CATCHER_DOORCLOSE", 30);
             // The bulb goes in between the two door clicks, and CATCHER_DOORCLOSE is clicked once
             // more before the pollen is taken. The slider is moved only after the bulb is in and
             // the door has been clicked again.
             Use(kit, "BULB", "CATCHER_LAMP", 40);
             ClickOn(kit, "CATCHER_DOOROPEN", 40);
             ContentKit::DragTheCaseSliderTo(kit, 263);
             // The warmth works over time, so the step polls for state 4 and gives it up to 2000
             // steps. The pollen is not reached for before that state has come and input is back.
             ASSERT_TRUE(
                 kit.StepUntil([&] { return kit.GameVarInt("CH1-Museum_BUTTERFLY_STATE") == 4; }, 2000));
             WaitForInput(kit);
             kit.Step(40);
             ClickOn(kit, "CATCHER_DOORCLOSE", 40);
             Take(kit, "DUST");
             WaitForCloseUpsClosed(kit);
         }),
         .items = {"DUST"},
         .itemsGone = {"BULB"}},

        // ---- The tickets, the seeds, the roof.
        {.name = "the ticket booth: the ticket game stamps the ticket",
         .scene = "Ch1-square",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_GAMES", "Ch1-square-TicketCU");
             Through(kit, "CATCHER_SAPERMINIGAME_TP", "CH1-sguare-Minigame-kassa");
             ContentKit::PlayTheTicketGame(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             // The stamped ticket must have arrived before the booth is left. It replaces the
             // plain one and is what the museum's ticket hole takes.
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "TICKETFULL"));
             BackIn(kit, "Ch1-square");
         }),
         .ints = {{"CH1-sguare-Minigame-kassa_GAME_STATE", 1}},
         .items = {"TICKETFULL"},
         .itemsGone = {"TICKET"},
         .tasksDone = {43}},
        {.name = "the sunflower's seeds fall into the plate",
         .scene = "CH1-StreetBeforeStation",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_SUNFLOWER", "Chapter1-StreetBeforeStation-sunflowerCU");
             Use(kit, "PLATE", "CATHCER_CLICK_SUNFLOWER_CU", 260);
             // The seeds fall in an animation that has to be ended before the filled plate can
             // arrive, and the step ends only when that item is in the inventory.
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "PODSBEZ_VAO"));
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "PLATEWITHSEEDS"));
         }),
         .items = {"PLATEWITHSEEDS"},
         .itemsGone = {"PLATE"},
         .tasksDone = {16}},
        {.name = "the pigeon fed for the feather, the ticket and the lever open the way up",
         .scene = "ch1-museum-street",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_BENCH_CU", "ch1-museum-street-benchCU");
             Use(kit, "PLATEWITHSEEDS", "CATCHER_PIGEON", 1);
             ASSERT_TRUE(kit.EndMovie("PIGEON_MOVIE"));
             kit.Step(70);
             // The feather is left behind by the pigeon's film, so it is taken after the film and
             // some steps more. It is one of the six ingredients.
             Take(kit, "FEATHER");
             WaitForCloseUpsClosed(kit);
             Open(kit, "CATCHER_DOOR_CU", "ch1-museum-street-CUdoor");
             Use(kit, "TICKETFULL", "CATCHER_TICKET_HOLE", 310);
             // The lever is pulled after the ticket is in, and the door's animation is ended
             // before the way to the roof is tried. Tasks 45 and 46, already asked for by earlier
             // steps, are checked here again to see that they stayed done.
             ClickOn(kit, "CATCHER_LEVER", 1);
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "Door_VAO"));
             WaitForInput(kit);
             Through(kit, "CATCHER_MUSEUM_ROOF", "Chapter1-museum-roof");
         }),
         .flags = {{"ch1-museum-street_IS_CASH_OPENED", true}},
         .items = {"FEATHER"},
         .itemsGone = {"PLATEWITHSEEDS", "TICKETFULL"},
         .tasksDone = {45, 46, 47, 48, 49, 50}},
        {.name = "the roof: the jar and the rod bring the lightning; the charged jar and the train",
         .scene = "Chapter1-museum-roof",
         .play = Played([](Kit &kit) {
             kit.Step(60);
             Open(kit, "CATCHER_SPIDER_CLO", "Chapter1-museum-roof-SpiderCU");
             Use(kit, "LEJDENJAREMPTY", "CATCHER_JAR", 40);
             Use(kit, "LIGHTNINGROD", "CATCHER_ROD", 1);
             // The monologue is the sign that jar and rod have done their work. It must appear
             // before the film is ended, and the charged jar is taken only when everything has
             // been watched.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 300));
             ASSERT_TRUE(kit.EndMovie("SPIDER_AND_LIGHTNING_MOVIE"));
             WatchToTheEnd(kit);
             kit.Step(80);
             Take(kit, "LEJDENJAR");
             Open(kit, "CATCHER_TRAIN_CLO", "ch1-museumroof-trainCU");
             Take(kit, "TRAINTWO");
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"IS_SPIDER_DONE", 1}},
         .items = {"LEJDENJAR", "TRAINTWO"},
         .itemsGone = {"LEJDENJAREMPTY", "LIGHTNINGROD"}},

        // ---- Back to the compartment: the search's second round, the bar; the ants.
        {.name = "the compartment's search again for the sugar, and the two trains open the bar",
         .scene = "CH1-Compartment",
         .play = Played([](Kit &kit) {
             kit.Step(60);
             Through(kit, "CATCHER_COMPARTMENT_HO", "CH1-Compartment-ho");
             // The same search as at the start, now in its second round, which has to yield the
             // sugar. Its helper is a different one because the first round is already complete.
             ContentKit::PlayTheCompartmentSearchAgain(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, "CH1-Compartment"));
             Open(kit, "CATCHER_BAR_CU", "CH1-Compartment-CUbar");
             Use(kit, "TRAINTWO", "CATCHER_BAR_CU_TRAIN", 30);
             Use(kit, "TRAINONE", "CATCHER_BAR_CU_TRAIN", 90);
             // The bottle is clicked by its object's name, again and again until the click is
             // taken, as the bar opens in its own time after the second train. A click that lands
             // does not yet mean the item has arrived, hence the wait below.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.Click("inv_BOTTLE_o"); }, 300)) << kit.refusal;
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "BOTTLE"));
         }),
         .flags = {{"CH1-Compartment_IS_BAR_OPENED", true}},
         .items = {"LUMPSUGAR", "BOTTLE"},
         .itemsGone = {"TRAINONE", "TRAINTWO"}},
        {.name = "the sugar sends the ants off the antacid",
         .scene = "Ch1-square",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_ANTS_CU", "ch1-square-antsCU");
             // The sugar clears the ants so that the antacid can be reached. With it the last of
             // the six ingredients is in hand.
             Use(kit, "LUMPSUGAR", "CATCHER_ANTS_CLICK", 1);
             WaitForInput(kit);
             kit.Step(40);
             Take(kit, "ANTACID");
             WaitForCloseUpsClosed(kit);
         }),
         .items = {"ANTACID"},
         .itemsGone = {"LUMPSUGAR"},
         .tasksDone = {40, 41}},

        // ---- The recipe: Jacob's acid.
        {.name = "the six ingredients on the laboratory's table send Jacob in",
         .scene = "CH1-Museum-Laboratory",
         .play = Played([](Kit &kit) {
             Through(kit, "CATCHER_LABORATORY_MINIGAME", "CH1-laboratory-Minigame-vehicle");
             kit.Step(50);
             // Each ingredient was won in a different step: the bottle from the compartment's bar,
             // the moss from the square, the feather from the pigeon, the pollen from the
             // butterfly case, the charged jar from the roof and the antacid from the ants. All
             // six must be gone afterwards.
             PutIn(kit, {"BOTTLE", "MOSS", "FEATHER", "DUST", "LEJDENJAR", "ANTACID"});
             BackIn(kit, "CH1-Museum-Laboratory");
             ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 300));
             WatchToTheEnd(kit);
             kit.Step(60);
         }),
         .ints = {{"JACOB_STATE", 6}},
         .itemsGone = {"BOTTLE", "MOSS", "FEATHER", "DUST", "LEJDENJAR", "ANTACID"},
         .tasksDone = {75, 76, 77, 78, 79}},
        {.name = "the recipe brewed, the acid run into the cup and taken",
         .scene = "CH1-Museum-Laboratory",
         .play = Played([](Kit &kit) {
             Through(kit, "CATCHER_LABORATORY_MINIGAME", "CH1-laboratory-Minigame-vehicle");
             kit.Step(50);
             // The game is entered a second time, since filling the table led back to the
             // laboratory and to Jacob. The brewing therefore starts from what the player's file
             // kept of the ingredients.
             ContentKit::BrewTheRecipe(kit, {1, 6, 7, 2, 8, 4, 0});
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             // The valve and the cup are reached through the game object and not by name. The
             // pointer is good only while this scene is the current one, so it is taken after the
             // brewing and not used once the laboratory is back.
             auto *game = dynamic_cast<Recipe *>(kit.Scene());
             ASSERT_NE(game, nullptr);
             ASSERT_TRUE(kit.ClickObject(game->GetButton(Recipe::kValve))) << kit.refusal;
             // The acid has to be in the jar before the cup can be taken. The flag tells that, the
             // cup is then clicked until it answers, and the item is awaited last, each with its
             // own limit.
             ASSERT_TRUE(kit.StepUntil(
                 [&] { return kit.GameVarFlag("CH1-laboratory-Minigame-vehicle_IS_ACID_IN_THE_JAR"); }, 600));
             ASSERT_TRUE(kit.StepUntil([&] { return kit.ClickObject(game->GetArea(Recipe::kCup)); }, 600))
                 << kit.refusal;
             ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("JAKOBACID"); }, 1000));
             BackIn(kit, "CH1-Museum-Laboratory");
             WatchToTheEnd(kit);
             kit.Step(60);
         }),
         .ints = {{"JACOB_STATE", 7}, {"IS_LABFULLJAR_TAKEN", 1}},
         .items = {"JAKOBACID"},
         .tasksDone = {80, 81}},
        {.name = "the acid burns the net: the way to the ferry",
         .scene = "Ch1-square-webstreet",
         .play = Played([](Kit &kit) {
             // The catcher is the one the tape was used on earlier. Once the net is burned the way
             // to the ferry can be taken, and the step goes through it at once to prove it.
             Use(kit, "JAKOBACID", "CATCHER_WEBACID", 1);
             WaitForInput(kit);
             kit.Step(60);
             Through(kit, "CATCHER_FERRY", "CH1-Ferry");
         }),
         .ints = {{"IS_SQUARE_NET_BURNED", 1}},
         .itemsGone = {"JAKOBACID"}},

        // ---- The ferry pier and the road fork, with the chapter-2 inputs.
        {.name = "the pier: the cross from the stand, the ferry lever brings the ferry",
         .scene = "CH1-Ferry",
         .play = Played([](Kit &kit) {
             kit.Step(60);
             Open(kit, "CATCHER_STAND_CU", "chapter1-ferry-CUstend");
             Take(kit, "CROSS");
             WaitForCloseUpsClosed(kit);
             // No step of this chapter earns this lever, so it is handed over just before it is
             // needed. It must be used up when the ferry has come in.
             Give(kit, "FERRYLEVER");
             ContentKit::BringTheFerryIn(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             Through(kit, "CATCHER_TO_ROADFORK", "Chapter1-roadfork");
         }),
         .flags = {{"CH1-Ferry_IS_LEVER_TURNED", true}},
         .items = {"CROSS"},
         .itemsGone = {"FERRYLEVER"},
         .tasksDone = {97, 98, 99}},
        {.name = "the road fork: Babel, the mailbox's code, the crowbar's lemon",
         .scene = "Chapter1-roadfork",
         .play = Played([](Kit &kit) {
             kit.Step(60);
             ClickOn(kit, "CATCHER_BABEL", 5);
             WatchToTheEnd(kit);
             kit.Step(50);
             // The player would learn the code in chapter 2, so the variable is set by hand. It is
             // done after Babel's talk, at the end of the step, so that the mailbox's step starts
             // with the knowledge already in the player's file.
             kit.SetGameVarInt("isKnowMailBoxCode", 1);
         }),
         .ints = {{"IS_PHARMACY_DOUGHTER_KIDNAP", 1}},
         .flags = {{"Chapter1-roadfork_isBabelSpoken", true}},
         .tasksDone = {100}},
        {.name = "the mailbox opened at 0781, the lemon box pried open",
         .scene = "Chapter1-roadfork",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_MAILBOX_CU", "ch1-roadfork-mailboxCU");
             // The second number is a count of clicks, not a digit of the code: wheel 1 is clicked
             // 9 times although the code begins with 0. That makes 9 + 7 + 8 + 1 = 25 clicks. The
             // first pair is spelled out because it gives the whole list its element type.
             for (const auto &[wheel, clicks] : {std::pair{1, 9}, {2, 7}, {3, 8}, {4, 1}})
                 for (int i = 0; i < clicks; ++i)
                     ClickOn(kit, "CATCHER_MAILBOX" + std::to_string(wheel) + "_LOCK_CLICK", 2);
             kit.Step(30);
             Take(kit, "CH2-METAL-TABLET");
             WaitForCloseUpsClosed(kit);
             Give(kit, "CH2-CROWBAR");
             Open(kit, "CATCHER_LEMON_CU", "Chapter1-roadfork-lemonCU");
             // The crowbar is handed over one line of play before its use. Nothing after the step
             // asks whether it stays in the inventory.
             Use(kit, "CH2-CROWBAR", "CATCHER_LEMON_BOX", 1);
             WaitForInput(kit);
             kit.Step(20);
             Take(kit, "CH2-LEMON");
             WaitForCloseUpsClosed(kit);
         }),
         .items = {"CH2-METAL-TABLET", "CH2-LEMON"},
         .tasksDone = {101, 102, 104}},
        {.name = "the card and the handle open the centre door",
         .scene = "Chapter1-roadfork",
         .play = Played([](Kit &kit) {
             Give(kit, "CARD");
             Open(kit, "CATCHER_CENTER_DOOR_CU", "ch1-roadfork-CUdoor");
             Use(kit, "CARD", "CATCHER_TICKET_HOLE", 1);
             WaitForInput(kit);
             ClickOn(kit, "CATCHER_VALVE", 5);
             WaitForCloseUpsClosed(kit);
             // The same wait as in DoorSwingsOpen, written out here because there is no lock game
             // to return from: the door is worked in a close-up of the road fork itself.
             ASSERT_TRUE(kit.StepUntil(
                 [&] { return Roadfork(kit) && Opening(Roadfork(kit)->GetCenterDoor()); }, 100));
             kit.Step(50);
         }),
         .itemsGone = {"CARD"},
         .tasksDone = {188, 189}},
        {.name = "the drugstore's lock played with the cross",
         .scene = "Chapter1-roadfork",
         .play = Played([](Kit &kit) {
             Through(kit, "CATCHER_DRUGSTORE_MG", "CH1-Roadfork-MG-drugstore");
             ContentKit::ClickWithItem(kit, "CROSS", ContentKit::ApplyObject(kit));
             WaitForInput(kit, 300);
             // The valves are turned in a fixed order, 1, 2, 3 twice over and then 4 once, seven
             // clicks in all. The cross has to be in first, and the step waits for input after it
             // before the first valve.
             for (int valve : {1, 2, 3, 1, 2, 3, 4})
                 ClickOn(kit, "CH1-Roadfork-MG-drugstore_Valve_" + std::to_string(valve), 80);
             DoorSwingsOpen(kit, &Mire::Chapter1_Roadfork::GetRightDoor);
         }),
         .ints = {{"CH1-Roadfork-MG-drugstore_GAME_STATE", 1}, {"isDrugStoreDoorCrossInserted", 1}},
         .itemsGone = {"CROSS"}},
        {.name = "the house's lock played with the number plate",
         .scene = "Chapter1-roadfork",
         .play = Played([](Kit &kit) {
             Give(kit, "CH2-615-NUMBER");
             Through(kit, "CATCHER_LEFT_DOOR_MG", "CH1-Roadfork-MG-house-Santosa");
             PutIn(kit, {"CH2-615-NUMBER"});
             kit.Step(60);
             // Chips are clicked two at a time, and chip 4 takes part in two pairs, with 8 and
             // then with 9. The pairs are played in the order listed.
             for (const auto &[first, second] : {std::pair{0, 3}, {1, 2}, {4, 8}, {4, 9}})
                 for (int chip : {first, second}) {
                     ClickOn(kit, "CH1-Roadfork-MG-house-Santosa_kn" + std::to_string(chip) + "_a", 0);
                     // The pointer is moved off the chip before time runs on, so it does not rest
                     // there while the game answers the click.
                     kit.MoveMouse(20, 20);
                     // The longer wait follows the second chip of a pair, when the pair is
                     // complete. The comparison works because the two numbers of a pair always
                     // differ here.
                     kit.Step(chip == second ? 125 : 40);
                 }
             DoorSwingsOpen(kit, &Mire::Chapter1_Roadfork::GetLeftDoor);
         }),
         .ints = {{"CH1-Roadfork-MG-house-Santosa_GAME_STATE", 1}},
         .itemsGone = {"CH2-615-NUMBER"}},

        // ---- This chapter's puzzles that chapter 2 hosts: the sudoku at the booth, the typography and the
        // ferry's valves (their places are not there yet: entered by identifier).
        {.name = "the sudoku at the booth with the chapter-2 lever and blank ticket",
         .scene = "Ch1-square",
         .play = Played([](Kit &kit) {
             Give(kit, "CH2-LEVER-MG");
             Give(kit, "CH2-BLANK-TICKET");
             // Both chapter-2 items are given before the booth is played. What must come out of it
             // is the ferry ticket, which the last step still expects in the inventory.
             PlayTheBoothSudoku(kit);
         }),
         .ints = {{"CH1-Square-MG-sydoky_GAME_STATE", 1}},
         .items = {"CH2-FERRY-TICKET"}},
        {.name = "the typography discs with the red ball",
         .scene = "CH2-Editorial-Office-Minigame-typography",
         .play = Played([](Kit &kit) {
             Give(kit, "CH2-RED-GLOB");
             PutIn(kit, {"CH2-RED-GLOB"});
             kit.Step(60);
             // The discs are not solved by hand: once the ball is in, the game is skipped. It
             // still has to record state 1, just as a played game does.
             Skip(kit);
             // The step waits for the game to leave its scene without naming the one that follows,
             // so it does not depend on where the game leads.
             ASSERT_TRUE(kit.StepUntil(
                 [&] { return kit.SceneId() != "CH2-Editorial-Office-Minigame-typography"; }, 1500));
         }),
         .ints = {{"CH2-Editorial-Office-Minigame-typography_GAME_STATE", 1}}},
        {.name = "the ferry's valves",
         .scene = "CH2-MGferry",
         .play = Played([](Kit &kit) {
             // Nothing is put in beforehand here; the skip alone has to finish the game, set its
             // state to 1 and lead out of the scene.
             Skip(kit);
             ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() != "CH2-MGferry"; }, 1500));
         }),
         .ints = {{"CH2-MGferry_GAME_STATE", 1}}},

        // ---- The end of the chapter as the player's file keeps it.
        {.name = "the road fork's three doors stand open",
         .scene = "Chapter1-roadfork",
         .play = Played([](Kit &kit) {
             // The doors were opened in three separate steps and the story has since been
             // elsewhere, so this reads them in the road fork as it is built up again from the
             // player's file.
             kit.Step(100);
             Mire::Chapter1_Roadfork *roadfork = Roadfork(kit);
             ASSERT_NE(roadfork, nullptr);
             // The scene pointer is asserted because the lines below use it, but the doors are
             // only expected: if one is shut, the other two are still reported.
             EXPECT_TRUE(OpenDoor(roadfork->GetCenterDoor()));
             EXPECT_TRUE(OpenDoor(roadfork->GetLeftDoor()));
             EXPECT_TRUE(OpenDoor(roadfork->GetRightDoor()));
             // Going through the right door shows that it truly leads on, into chapter 2's first
             // place reached here.
             Through(kit, "CATCHER_RIGHT_DOOR", "CH2-Pharmacy");
         }),
         .items = {"CH2-METAL-TABLET", "CH2-LEMON", "CH2-FERRY-TICKET"},
         .tasksDone = ChapterTasks()},
    };
    return steps;
}

TEST(Walkthrough, chapter1_walkthrough) {
    // The scenes are registered before the kit is made and the new game started, so that every
    // scene the table names can be created.
    ContentKit::RegisterScenes();
    ContentKit::Kit kit;
    // Fatal, as the table assumes a new player: the first step waits for the awakening and the
    // tutorial's question, which an old file would not bring.
    ASSERT_TRUE(kit.FreshStart());
    // Expected and not asserted, so the two checks below still report after a step has failed.
    // Both look back over the whole walk and so have to stand behind it.
    EXPECT_TRUE(SceneKit::Walk(kit, Chapter1()));
    // Comparing with an empty list, and not just asking whether the list is empty, makes a failure
    // print the entries themselves.
    EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
    // Every catcher a player can click in the places and close-ups walked through shows what it is.
    EXPECT_EQ(WalkPlay::TakeCatchersOverNothingDrawn(), std::vector<std::string>());
}

} // namespace Chapter1Walkthrough_test
