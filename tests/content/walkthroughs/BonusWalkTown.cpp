// The bonus walkthrough's town row, from the museum street the elevator led back to: the lift up and the
// roof's way down into the hall, whose showcase gives the winder and the paw's template; the pharmacy's
// chain brought down by the assistant; the town's workshop door run by the railway lever's chain and the
// winder; the workshop's clock taken down and its search played to the ink; the ink and the ticket that
// open the toy store, whose search gives the drumstick; the doll's weight; the slot machine's driver and
// the railway's screwdrivers; the table's opener that opens the clock onto the watchmaster's game, whose
// clockwork and the paw's template go into the paw spider's machine; the paw taken in the shop.
#include "content/bonus_chapter/CE_WatchmastersWorkshop.h"
#include "content/minigames_ch3_bonus/CE_ToyStore_PawSpider_MiniGame.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "tests/content/BonusPlay.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/walkthroughs/BonusWalk.h"
#include "tests/content/walkthroughs/WalkPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace BonusWalk {

namespace {

using SceneKit::Kit;
using SceneKit::Played;
using SceneKit::WalkStep;
using namespace WalkPlay;

// The ids are plain strings passed on as they stand, odd spelling included. The expectation tables
// below write them out again in full, as in CE-ToyStore_railState, so changing a constant here
// does not change the names checked there.
const char kStreet[] = "CE-Museum-street-scene";
const char kTown[] = "CE-QuatskirtCity-Scene";
const char kWorkshop[] = "CE-Watchmasters-workshop-scene";
const char kToyStore[] = "CE-ToyStore";

bool HasNote(Kit &kit, int note) {
    // The notes are kept in one vector so that begin and end belong to the same container. The
    // count must be exactly 1: a note that was not written counts 0 and a note written twice
    // counts 2, and both give false.
    const std::vector<int> notes = kit.JournalNotes();
    return std::count(notes.begin(), notes.end(), note) == 1;
}

// In the workshop, the table's part (screwdriver 1-3 are 0-2, screw 1-3 are 3-5, pin 1-3 are 6-8).
Mire::DreamInteractiveObjExt *TablePart(Kit &kit, int index) {
    // The cast gives null while a scene other than the workshop is current, and the function then
    // returns null too. The table's step asserts on the result before it hands the part on, so a
    // wrong scene fails there with the part's number instead of passing a null along.
    auto *workshop = dynamic_cast<Mire::CE_WatchmastersWorkshop *>(kit.Scene());
    return workshop ? workshop->GetTablePart(index) : nullptr;
}

// Out along the bottom edge into the place that leads here, the hint button pointing on that way first
// (the next task lies beyond it).
void WalkBackTo(Kit &kit, const std::string &place) {
    // A wrong hint is recorded and the walk goes on, while a way out that does not work ends this
    // helper at once. That return leaves only the helper: the step that called it carries on with
    // its next line.
    EXPECT_TRUE(LocationKit::HintPointsElsewhere(kit)) << place;
    ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, place));
    kit.Step(60);
}

// From the workshop or the toy store out into the town and through the other's door; with hintOn, the
// hint button points the way out first.
void AcrossTheStreet(Kit &kit, const std::string &door, const std::string &place, bool hintOn) {
    // Both branches end in the town after the same 60 steps, so the door below is tried from the
    // same place either way. With hintOn false the hint button is not asked at all; WalkBackTo
    // would record a failure if it did not point elsewhere.
    if (hintOn) {
        WalkBackTo(kit, kTown);
    } else {
        ASSERT_TRUE(LocationKit::LeaveThroughBack(kit, kTown));
        kit.Step(60);
    }
    Through(kit, door, place);
}

} // namespace

const std::vector<WalkStep> &TownSteps() {
    // Built on the first call and kept for the whole run, so the reference stays valid and two
    // calls give the same vector, which the test needs when it takes begin from one call and end
    // from another. The fields of a step are named initializers and must keep the order in which
    // WalkStep declares them; a field left out expects nothing.
    static const std::vector<WalkStep> steps = {
        // ---- Back into the museum for the showcase, the only way in being the lift and the roof.
        {.name = "the lift up to the roof; the roof's way back leads down into the hall",
         .scene = kStreet,
         .play = Played([](Kit &kit) {
             // The museum was left by way of the roof, so the way back in runs the same way round:
             // the lift from the street to the roof, then the roof's bottom edge into the hall.
             // The step changes no state it could check, so the two arrivals are its whole test.
             WalkOnThrough(kit, "CATHCER_TELEPORT_TO_MUSEUM_ROOF", "CE-MuseumRoof");
             kit.Step(60);
             WalkBackTo(kit, "CE-Museum");
         })},
        {.name =
             "the showcase's winder, its note and the paw's template; up the stairs and down to the square",
         .scene = "CE-Museum",
         .play = Played([](Kit &kit) {
             // The winder and the template lie in the outer close-up and the note in a second one
             // opened from it. The winder is needed at the workshop door, the template much later
             // in the paw spider's machine.
             Open(kit, "CATCHER_CLOSEUP_SHOWCASE", "CE-Museum-ShowcaseCU");
             Take(kit, "CE-WINDER");
             Open(kit, "CATCHER_CLOSEUP_NOTE", "CE-Museum-ShowcaseInsideCU");
             ClickOn(kit, "CATHCER_CLICK_NOTE_TEXT", 30);
             ClickOn(kit, "CATHCER_CLICK_CLOSE_NOTE_PAW", 1);
             // Closing the note has to bring the showcase back, not the bare hall, because the
             // template is still to be taken from it. Waiting for the showcase's id keeps the next
             // click from landing while the inner close-up is still up.
             ASSERT_TRUE(kit.StepUntil(
                 [&] { return LocationKit::OpenCloseUpId(kit) == "CE-Museum-ShowcaseCU"; }, 200));
             kit.Step(40);
             ASSERT_TRUE(HasNote(kit, 70));
             Take(kit, "CE-PROTOTYPE-PAW");
             // Nothing here closes the showcase by hand: with the winder, the note and the
             // template gone it has to close by itself, and its catcher must be out of play
             // afterwards.
             WaitForCloseUpsClosed(kit);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_CLOSEUP_SHOWCASE"));
             WalkOnThrough(kit, "CATHCER_TELEPORT_TO_MUSEUM_ROOF", "CE-MuseumRoof");
             kit.Step(60);
             WalkOnThrough(kit, "CATHCER_MUSEUM_STREET", kStreet);
             kit.Step(60);
             WalkBackTo(kit, "CE-Square");
             WalkOnThrough(kit, "CATHCER_TO_PHAPMACY", "CE-Pharmacy");
         }),
         .flags = {{"CE-Museum_isTakeCE_WINDER", true},
                   {"CE-Museum_isTakeCE_PROTOTYPE_PAW", true},
                   {"CE-Museum_isTakeJournalNote", true}},
         .items = {"CE-WINDER", "CE-PROTOTYPE-PAW"},
         .tasksDone = {405, 406}},

        // ---- The pharmacy's chain.
        {.name = "the assistant brings the pharmacy's chain down; the chain taken",
         .scene = "CE-Pharmacy",
         .play = Played([](Kit &kit) {
             // The assistant leaves the hand while its video plays and comes back after it, so the
             // step waits for CE-HELP again before it clicks. It is not used up: the workshop's
             // clock needs it next. The chain is a different catcher once it hangs low, CHAIN_DOWN
             // in place of CHAIN_UP.
             Use(kit, "CE-HELP", "CHAIN_UP", 5);
             WatchTheFrame(kit, "HELPER_VIDEO", true);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-HELP"));
             kit.Step(30);
             ClickOn(kit, "CHAIN_DOWN", 5);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-CHAIN"));
         }),
         .flags = {{"CE-Pharmacy_IS_CHAIN_DOWN", true}, {"CE-Pharmacy_IS_CHAIN_TAKEN", true}},
         .items = {"CE-HELP", "CE-CHAIN"},
         .tasksDone = {369, 371}},

        // ---- The town's workshop door.
        {.name = "the railway lever taken; the winder and the chain run the workshop door's mechanism",
         .scene = kTown,
         .play = Played([](Kit &kit) {
             // The lever lies in the same close-up as the door's mechanism but plays no part in
             // it. It is carried from here to the toy store's railway, which is why the step
             // expects it still held at the end.
             Open(kit, "CATCHER_CLOSEUP_WATCHMAKER_ENTRANCE", "CE-OutskirtCity-WatchmakerEntranceCU");
             Take(kit, "CE-RAIL-WAY-BOOM");
             kit.Step(60);
             Use(kit, "CE-WINDER", "CATHCER_CLICK_INSERT_KEY", 5);
             WaitForInput(kit);
             kit.Step(10);
             // The chain goes into the catcher named for a coin, and the flag it sets is
             // isInsertCoin as well. It follows the winder once the input is free again; after
             // both are in, the close-up closes by itself and the door can be walked through.
             Use(kit, "CE-CHAIN", "CATHCER_CLICK_INSERT_COIN", 5);
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             kit.Step(60);
             WalkOnThrough(kit, "CATHCER_WATCHMAKER_WORKSHOP", kWorkshop);
         }),
         .flags = {{"CE-QuatskirtCity-Scene_isTakeArrow", true},
                   {"CE-QuatskirtCity-Scene_isInsertKey", true},
                   {"CE-QuatskirtCity-Scene_isInsertCoin", true}},
         .items = {"CE-RAIL-WAY-BOOM"},
         .itemsGone = {"CE-WINDER", "CE-CHAIN"},
         .tasksDone = {378, 379, 380}},

        // ---- The workshop: the clock taken down, the search.
        {.name = "the assistant takes the workshop's clock down",
         .scene = kWorkshop,
         .play = Played([](Kit &kit) {
             // This is the first of three changes of clockState followed in this table: 1 when the
             // assistant has taken the clock down, 2 when the opener has been used on it, 3 when
             // the watchmaster's game has been won.
             Use(kit, "CE-HELP", "CATHCER_CLICK_HELPER_DOWN_CLOCK", 5);
             WatchTheFrame(kit, "HELPER_MOVIE", true);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-HELP"));
         }),
         .ints = {{"CE-Watchmasters-workshop-scene_clockState", 1}},
         .items = {"CE-HELP"},
         .tasksDone = {419}},
        {.name = "the workshop's search played to the ink; back out into the town",
         .scene = kWorkshop,
         .play = Played([](Kit &kit) {
             ContentKit::PlayTheWatchmakerSearch(kit);
             // A fatal failure inside the search returns only from the search's own function.
             // Without this check the step would go on to leave the workshop with the search
             // unfinished and report failures that merely follow from the first.
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATHCER_HO"));
             WalkBackTo(kit, kTown);
         }),
         .items = {"CE-INK"},
         .tasksDone = {421}},

        // ---- The toy store's door, its search.
        {.name = "the ink and the ticket work the ticket machine: the toy store opens",
         .scene = kTown,
         .play = Played([](Kit &kit) {
             // The ink was just won in the workshop's search, while the ticket has been carried
             // since the pharmacy's book in the first row. The ink goes in first and is given time
             // to finish before the ticket follows; both are used up.
             Open(kit, "CATCHER_CLOSEUP_TOY_STORE_ENTRANCE", "CE-QuatskirtCity-ToyStoreEntranceCU");
             Use(kit, "CE-INK", "CATHCER_APPLY_INK", 5);
             WaitForInput(kit);
             kit.Step(60);
             Use(kit, "CE-TICKET", "CATHCER_INSERT_TIKET", 5);
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             kit.Step(60);
             WalkOnThrough(kit, "CATHCER_TOY_STORE", kToyStore);
         }),
         .flags = {{"CE-QuatskirtCity-Scene_isInkFull", true}, {"CE-QuatskirtCity-Scene_isToyWorked", true}},
         .itemsGone = {"CE-INK", "CE-TICKET"},
         .tasksDone = {383, 384}},
        {.name = "the toy store's search played to the drumstick; back to the workshop",
         .scene = kToyStore,
         .play = Played([](Kit &kit) {
             ContentKit::PlayTheToyStoreSearch(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_HO"));
             // The weight has still to come from the doll across the street, so the drumstick goes
             // straight back there. The hint button is not asked on this way out.
             AcrossTheStreet(kit, "CATHCER_WATCHMAKER_WORKSHOP", kWorkshop, false);
         }),
         .items = {"CE-DRUMSTICK"},
         .tasksDone = {340}},

        // ---- The doll's weight; the slot machine and the railway.
        {.name = "the drumstick plays the doll: the weight taken; back to the toy store",
         .scene = kWorkshop,
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_MECHANICALDOLL", "CE-WatchmakerWorkshop-MechanicalDollCU");
             Use(kit, "CE-DRUMSTICK", "CATHCER_CLICK_APPLY_DRUMSTICK", 5);
             WaitForInput(kit);
             kit.Step(30);
             // The weight's catcher does not carry the item's name, so the step clicks the catcher
             // and then waits for CE-PLUMMET itself. After that the doll has nothing more to give:
             // its close-up closes and cannot be opened again.
             ClickOn(kit, "CATHCER_CLICK_TAKE_WEIGHT", 5);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-PLUMMET"));
             WaitForCloseUpsClosed(kit);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_CLOSEUP_MECHANICALDOLL"));
             AcrossTheStreet(kit, "CATHCER_TOY_STORE", kToyStore, true);
         }),
         .flags = {{"CE-Watchmasters-workshop-scene_isAppGira", true},
                   {"CE-Watchmasters-workshop-scene_isTakeWeight", true}},
         .items = {"CE-PLUMMET"},
         .itemsGone = {"CE-DRUMSTICK"},
         .tasksDone = {417, 418}},
        {.name = "the weight opens the slot machine on the driver; driver and lever ride the train to the "
                 "screwdrivers; back to the workshop",
         .scene = kToyStore,
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_SLOTMACHINECU", "CE-ToyStore-SlotMachineCU");
             Use(kit, "CE-PLUMMET", "CATCHER_SLOTMACHINE", 5);
             WaitForInput(kit);
             kit.Step(30);
             // The slot machine's close-up stays open after the weight has gone in, so it is
             // closed by hand. The driver is then taken from the shop itself, not from the
             // close-up.
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             Take(kit, "CE-FIGURE-DRIVER");
             Open(kit, "CATCHER_RAILWAYCU", "CE-ToyStore-RailWayCU");
             // The lever is set and given 40 steps before the driver goes on the rail, since the
             // driver is what starts the ride. With the lever missing there would be two items
             // left over at the end instead of none.
             Use(kit, "CE-RAIL-WAY-BOOM", "CATCHER_LEVER", 40);
             Use(kit, "CE-FIGURE-DRIVER", "CATCHER_RAIL", 5);
             // The ride closes the close-up and holds the input until the train is back.
             WaitForCloseUpsClosed(kit);
             WaitForInput(kit, 3000);
             kit.Step(30);
             // The ride has closed the railway's close-up, so it is opened a second time for the
             // screwdrivers the train brought. Once they are taken, both the railway and the slot
             // machine must be out of play.
             Open(kit, "CATCHER_RAILWAYCU", "CE-ToyStore-RailWayCU");
             Take(kit, "CE-SCREWDRIWERS");
             WaitForCloseUpsClosed(kit);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_RAILWAYCU"));
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_SLOTMACHINECU"));
             AcrossTheStreet(kit, "CATHCER_WATCHMAKER_WORKSHOP", kWorkshop, false);
         }),
         .ints = {{"CE-ToyStore_slotMachineState", 2}, {"CE-ToyStore_railState", 2}},
         .items = {"CE-SCREWDRIWERS"},
         .itemsGone = {"CE-PLUMMET", "CE-FIGURE-DRIVER", "CE-RAIL-WAY-BOOM"},
         .tasksDone = {342, 343, 344, 345, 346}},

        // ---- The table's opener and the clock.
        {.name = "the screwdrivers on the table drive the three groups in: the opener opens the clock",
         .scene = kWorkshop,
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_TABLE", "CE-Watchmakers-workshop-TableCU");
             Use(kit, "CE-SCREWDRIWERS", "CATHCER_CLICK_INSERT_SCREWDRIVERS", 5);
             WaitForInput(kit);
             kit.Step(60);
             // Each pass finishes one group: its screw, its pin, then the screwdriver that drives
             // them in. For group 0 these are parts 3, 6 and 0, for group 2 parts 5, 8 and 2. All
             // three groups go to the same catcher, whose name ends in 1, so a group has to be
             // done before the next is brought.
             for (int group = 0; group < 3; ++group) {
                 for (const int part : {3 + group, 6 + group}) {
                     ASSERT_NE(TablePart(kit, part), nullptr) << part;
                     ASSERT_TRUE(
                         ContentKit::Carry(kit, TablePart(kit, part), "CATHCER_CLICK_APPLY_SCREWDRIVER_1"))
                         << part;
                 }
                 ASSERT_NE(TablePart(kit, group), nullptr) << group;
                 ASSERT_TRUE(
                     ContentKit::DropOn(kit, TablePart(kit, group), "CATHCER_CLICK_APPLY_SCREWDRIVER_1"));
                 kit.Step(5);
                 WaitForInput(kit);
                 kit.Step(30);
             }
             ClickOn(kit, "CATHCER_CLICK_TAKE_FINAL_OBJECT", 5);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-CLOCK-OPENER"));
             WaitForCloseUpsClosed(kit);
             Open(kit, "CATCHER_CLOSEUP_WATCH", "CE-Watchmaster-workshop-WatchCu");
             Use(kit, "CE-CLOCK-OPENER", "CATHCER_CLICK_INSERT_ACTIVATOR", 5);
             WaitForCloseUpsClosed(kit);
             // The close-up is gone before the clock has finished opening, so the scene's own
             // variable is watched until it reads 2. Checking the catchers earlier could find the
             // way into the game not yet in play.
             ASSERT_TRUE(kit.StepUntil(
                 [&] { return LocationKit::SceneVarInt(kit, kWorkshop, "clockState") == 2; }, 1500));
             WaitForInput(kit);
             kit.Step(30);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_CLOSEUP_TABLE"));
             ASSERT_TRUE(LocationKit::InPlay(kit, "CATHCER_TELEPORT_MG"));
         }),
         .ints = {{"CE-Watchmasters-workshop-scene_clockState", 2}},
         .flags = {{"CE-Watchmasters-workshop-scene_isInsertScrewdrivers", true},
                   {"CE-Watchmasters-workshop-scene_isAddScrewdriver1", true},
                   {"CE-Watchmasters-workshop-scene_isAddScrewdriver2", true},
                   {"CE-Watchmasters-workshop-scene_isAddScrewdriver3", true},
                   {"CE-Watchmasters-workshop-scene_isTakeClock", true}},
         .itemsGone = {"CE-SCREWDRIWERS", "CE-CLOCK-OPENER"},
         .tasksDone = {414, 415, 416, 420}},

        // ---- The watchmaster's game and the paw spider.
        {.name = "the watchmaster's game, skipped, gives the clockwork; the clock's destruction plays",
         .scene = kWorkshop,
         .play = Played([](Kit &kit) {
             // The game is entered through the catcher the opener brought into play. Skipping it
             // has to count as winning: the clockwork arrives back in the workshop, the clock's
             // movie plays, note 67 is written, the broken clock's patch stands at full alpha 255
             // and the game's catcher is gone.
             Through(kit, "CATHCER_TELEPORT_MG", "CE-WatchmasterWorkshopMG");
             kit.Step(60);
             Skip(kit);
             BackIn(kit, kWorkshop);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CE-CLOCKWORK"));
             WatchTheFrame(kit, "DESTROY_MOVIE", true);
             ASSERT_TRUE(HasNote(kit, 67));
             ASSERT_EQ(ContentKit::Alpha(kit, "CE-Watchmasters-workshop-scene_broken-wathes-patch_f"), 255);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATHCER_TELEPORT_MG"));
             AcrossTheStreet(kit, "CATHCER_TOY_STORE", kToyStore, true);
         }),
         .ints = {{"CE-WatchmasterWorkshopMG_GAME_STATE", 1},
                  {"CE-Watchmasters-workshop-scene_clockState", 3}},
         .items = {"CE-CLOCKWORK"},
         .tasksDone = {347}},
        {.name =
             "the paw's template and the clockwork in the paw spider's machine; skipped, the spider's movie "
             "plays and its paw is taken in the shop",
         .scene = kToyStore,
         .play = Played([](Kit &kit) {
             Through(kit, "CATCHER_MG", "CE-ToyStore-PawSpiderMG");
             kit.Step(30);
             for (const char *item : {"CE-PROTOTYPE-PAW", "CE-CLOCKWORK"}) {
                 // The scene is looked up again on each pass and checked, so no pointer is kept
                 // across the steps in between. The machine takes both items on one object of its
                 // own, not on a named catcher, and each must have left the hand before the next
                 // is tried.
                 auto *game = dynamic_cast<Mire::CE_ToyStore_PawSpider_MiniGame *>(kit.Scene());
                 ASSERT_NE(game, nullptr);
                 ContentKit::ClickWithItem(kit, item, game->GetApplyObj());
                 ASSERT_TRUE(kit.StepUntil([&] { return !kit.HasItem(item); }, 300)) << item;
                 kit.Step(60);
             }
             Skip(kit);
             BackIn(kit, kToyStore);
             WatchTheFrame(kit, "PAW_MOVIE", true);
             ASSERT_TRUE(HasNote(kit, 68));
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_MG"));
             // The paw goes through two states that the file keeps apart: pawShow once the movie
             // has left it lying in the shop, pawTaken once it is picked up. The picture must be
             // seen before the click and be gone 30 steps after it.
             ASSERT_TRUE(ContentKit::Shown(kit, "CE-ToyStore_damage_f"));
             ASSERT_TRUE(ContentKit::Shown(kit, "inv_CE-PAW_o"));
             Take(kit, "CE-PAW");
             kit.Step(30);
             ASSERT_FALSE(ContentKit::Shown(kit, "inv_CE-PAW_o"));
         }),
         .ints = {{"CE-ToyStore-PawSpiderMG_GAME_STATE", 1}},
         .flags = {{"CE-ToyStore-PawSpiderMG_IsHandTemplate", true},
                   {"CE-ToyStore-PawSpiderMG_IsClockWorkPasted", true},
                   {"CE-ToyStore_pawShow", true},
                   {"CE-ToyStore_pawTaken", true}},
         .items = {"CE-PAW"},
         .itemsGone = {"CE-PROTOTYPE-PAW", "CE-CLOCKWORK"},
         .tasksDone = {303, 304, 305, 341}},
    };
    return steps;
}

} // namespace BonusWalk
