// Chapter 3's seaside half of the walkthrough: from the pier, where chapter 2's ferry leaves the player,
// through the seafront, the fire depot, the garage, the entomologist's house, the parents' house, Morgana's
// child room, the platform's balloon, the street's train and the cab, as far as these places go without
// what the hills give; it ends with the sketch traced and the forest trail open.
#include "tests/content/walkthroughs/Chapter3Walk.h"

#include "gameui/CutSceneMonolog.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/MiniGameSceneBase.h"
#include "tests/content/Chapter3Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/walkthroughs/WalkPlay.h"

#include <gtest/gtest.h>

#include <string>

namespace Chapter3Walk {

namespace {

using SceneKit::Kit;
using SceneKit::Played;
using SceneKit::WalkStep;
using namespace WalkPlay;

// A place's scene variable as the player's file keeps it ("<place>_<name>").
int PlaceInt(const Kit &kit, const std::string &place, const std::string &name) {
    // Place and name are passed apart and joined by the key's rule: "CH1-StreetBeforeStation" with
    // "trainState" reads what the steps' .ints call "CH1-StreetBeforeStation_trainState". The
    // train's step polls it while the burning movie's frame is still closing, which its .ints, a
    // plain list of expected values, cannot do.
    return LocationKit::SceneVarInt(kit, place, name);
}

// A search entered through its way, played through the window, its reward collected back in its place.
void Search(Kit &kit, const std::string &way, const std::string &search, const std::string &place,
            void (*play)(Kit &)) {
    // The pass to play comes in as a plain function pointer, because both passes of a search share
    // one way and one scene id. The pier gives PlayThePierSearch the first time and
    // PlayThePierSearchAgain the second, with the other three arguments unchanged.
    Through(kit, way, search);
    play(kit);
    // An ASSERT inside play returns from play alone, so control comes back here even after a
    // failure. Without the check the helper would try to leave a search that was never completed
    // and bury the real error under a second one. HasFatalFailure looks at the whole running test,
    // so a failure in Through is caught here too.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, place));
}

// An item used up at the end of its use: gone once it has faded back in.
void UsedUp(Kit &kit, const std::string &item) {
    // The item stays in the inventory for some steps after its use, so asking at once would find
    // it still there. Up to 100 steps are allowed, and the item's id is printed if it never goes.
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.HasItem(item); }, 100)) << item;
}

// A place entered again shows the end of its strands: these ways and close-ups in play, those not.
void Shows(const Kit &kit, const std::vector<std::string> &inPlay, const std::vector<std::string> &outOfPlay) {
    // EXPECT and not ASSERT, so that one wrong id does not hide the others: each mismatch in both
    // lists is reported with the scene and the id. An empty list simply checks nothing.
    for (const std::string &id : inPlay)
        EXPECT_TRUE(LocationKit::InPlay(kit, id)) << kit.SceneId() << ": " << id;
    for (const std::string &id : outOfPlay)
        EXPECT_FALSE(LocationKit::InPlay(kit, id)) << kit.SceneId() << ": " << id;
}

// A talk (a monologue's frame) on screen cut short with its skip button, until it has gone.
void SkipTheTalk(Kit &kit) {
    // The frame need not be up on entry, so it is awaited for up to 300 steps before the skip.
    // Skipping only starts its end; the last call keeps stepping until the frame has left, since
    // the callers go on to click what lies beneath it.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 300));
    ASSERT_TRUE(kit.SkipMonologues());
    WatchToTheEnd(kit, 400);
}

// A hosted mini-game entered through its way, its items put in, skipped, and back in its place.
void SkipTheGame(Kit &kit, const std::string &way, const std::string &game, const std::string &place,
                 const std::vector<std::string> &items) {
    Through(kit, way, game);
    // The scene gets 50 steps to settle after the entry before its type is looked at and its apply
    // object is clicked.
    kit.Step(50);
    // The cast checks that the way really led to a mini-game: for another kind of scene, or for
    // none, it gives null and the next line ends the helper. The pointer is not used for anything
    // else.
    auto *scene = dynamic_cast<Mire::MiniGameSceneBase *>(kit.Scene());
    ASSERT_NE(scene, nullptr);
    // The items go in one after another in the order of the list, each clicked on the game's own
    // apply object. The butterflies take two figures, the key game a single bunch of keys.
    for (const std::string &item : items)
        ContentKit::ClickWithItem(kit, item, ContentKit::ApplyObject(kit));
    // Failures inside ClickWithItem do not leave this function by themselves, so they are gathered
    // here. Skipping a game that lacks one of its items would only move the failure further from
    // its cause.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // A pause between the last item and the skip, so that the game has taken the item in before it
    // is ended.
    kit.Step(40);
    Skip(kit);
    BackIn(kit, place);
    // The place goes on running after the return; the 60 steps let it react to the win before the
    // caller looks at its ways and doors.
    kit.Step(60);
}

// Every hint task of the seaside places and their searches: the pier, the seafront, the fire depot, the
// garage but its oil (238-240, the mountains' oiler), the butterflies' game, the cab, the entomologist's
// house, the parents' house, the child room; the platform's balloon and the street's train.
std::vector<int> SeasideTasks() {
    // Tasks that stand alone outside the chapter's runs: 18 is the train freed of its web, 22 and
    // 23 are the balloon on the platform.
    std::vector<int> tasks = {18, 22, 23};
    // The child room: 193 to 196 are finished by the traced sketch, 190 to 192 and 197 by the
    // spiders and the fuse.
    for (int task = 190; task <= 197; ++task)
        tasks.push_back(task);
    // The fire depot. Its own steps name 199 to 203; 198 is named by none of them, so the walk's
    // last step is where it is asked for.
    for (int task = 198; task <= 203; ++task)
        tasks.push_back(task);
    // The parents' house: the ashes 216 and 217, the chair 218 and 219, the fire 220 and 221, the
    // tube 222 and 223.
    for (int task = 216; task <= 223; ++task)
        tasks.push_back(task);
    // The run starts at 241 because 238 to 240 need the oiler. It crosses several places: 244 to
    // 248 belong to the flamethrower, 251 to 254 to the seafront and 258 to the cab's shovel.
    // Others, such as 241 to 243 and 255 to 257, are named by no earlier step and are covered only
    // through this list.
    for (int task = 241; task <= 258; ++task)
        tasks.push_back(task);
    // The pier from 267 to 271 and the entomologist's house from 273 to 284; 272 is named by no
    // step of its own.
    for (int task = 267; task <= 284; ++task)
        tasks.push_back(task);
    // 61 tasks in all: 3 single ones, then runs of 8, 6, 8, 18 and 18. A task added to a step
    // above should fall inside one of these runs, or the final check will not ask for it again.
    return tasks;
}

} // namespace

// The seaside steps in playing order. The order is part of the data: each step relies on the
// items, variables and open ways the earlier ones left, so moving one means tracing what it uses.
// The bobber, for instance, needs the scissors from the barrow, and the station door needs the
// bobber. A step's .play does the acting; .ints, .flags, .items, .itemsGone and .tasksDone state
// what should hold after it, and a field left out states nothing.
const std::vector<WalkStep> &Seaside() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for callers that hold on to it. The designated initializers have to follow the
    // order in which WalkStep declares its fields; a new step with .items before .flags would not
    // compile.
    static const std::vector<WalkStep> steps = {
        // ---- What chapter 2 leaves: the ferry mended and its game won, as the ferry's end stores them.
        {.name = "chapter 2 ends: the ferry works and its game is won",
         .scene = "PH_Hub",
         .play = Played([](Kit &kit) {
             // The variables are written straight into the game, with no ferry scene played, and
             // the .ints below read the same two values back.
             kit.SetGameVarInt("CH2-MGferry_GAME_STATE", 1);
             kit.SetGameVarInt("FERRY_IS_WORKING", 1);
         }),
         .ints = {{"CH2-MGferry_GAME_STATE", 1}, {"FERRY_IS_WORKING", 1}}},

        // ---- The pier, the seafront: the first pass of the pier's search, the barrow's tools.
        {.name = "the ferry lands at the pier: the third chapter begins",
         .scene = "CH3-Pier",
         .play = Played([](Kit &kit) {
             // The remark comes some steps after the landing, so its id is polled for instead of
             // being compared once.
             ASSERT_TRUE(kit.StepUntil(
                 [&] { return LocationKit::LastRemark(kit) == "BB_C3_PIER_FIRST_THOUGHT"; }, 100));
             // Task 267 is the pier's search, which the next step plays: the hint should already
             // lead there. An EXPECT lets the walk go on even if the hint points elsewhere.
             EXPECT_TRUE(LocationKit::HintPointsAtTask(kit, 267));
         }),
         .ints = {{"IS_THE_THIRD_CHAPTER_STARTED", 1}},
         .flags = {{"CH3-Pier_FIRST_THOUGHT_play", true}}},
        {.name = "the pier's search, first pass, for the butterfly figure",
         .scene = "CH3-Pier",
         .play = Played([](Kit &kit) {
             Search(kit, "CATCHER_PIERHO", "CH3-Pier-HOdouble", "CH3-Pier", ContentKit::PlayThePierSearch);
             // The first pass takes the search's way out of play, and it stays out until the
             // bucket is filled at this pier. The iteration variable counts along: 2 after this
             // pass, 3 after the second.
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_PIERHO"));
             // Walking on here shows that the way to the seafront works by itself, without the
             // next step having to be started there.
             WalkOnThrough(kit, "CATCHER_TO_SEAFRONT", "CH3-Seafront");
         }),
         .ints = {{"Chapter3_PierHO_Iteration", 2}},
         .items = {"CH3-FIGURE-1-BUTTERFLY"},
         .tasksDone = {267}},
        {.name = "the seafront: the fireman's panic watched, the spatula and the scissors from the barrow",
         .scene = "CH3-Seafront",
         .play = Played([](Kit &kit) {
             // The panic plays inside a monologue's frame: the frame has to be up before its movie
             // can be ended, and it must be gone again before the clicks below can reach the
             // seafront.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 100));
             ASSERT_TRUE(kit.EndMovie("PANIC_MOVIE"));
             WatchToTheEnd(kit, 400);
             kit.Step(30);
             // The parents' house is still shut at this point, so the click must bring the remark
             // about it and not a change of scene. Once the station door is fixed the real way,
             // PARENTS_HOUSE, comes into play.
             ClickOn(kit, "CATHCER_PARENTS_HOUSE_CLOSED", 5);
             EXPECT_EQ(LocationKit::LastRemark(kit), "BB_C3_SEAFRONT_PARENTS_HOUSE_CLOSED");
             Open(kit, "CATCHER_BARROW_CU", "CH3-Seafront-BarrowCU");
             Take(kit, "CH3-SPATULA");
             Take(kit, "CH3-SCISSORS");
             // With both tools taken the barrow has nothing left to give, and its close-up goes
             // without being closed by the player. The same difference runs through the walk:
             // WaitForCloseUpsClosed where a close-up is finished, CloseCloseUp where it still has
             // a use later.
             WaitForCloseUpsClosed(kit);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_BARROW_CU"));
         }),
         .flags = {{"CH3-Seafront_PANIC_MOVIE", true},
                   {"CH3-Seafront_IS_CH3-SPATULA_TAKEN", true},
                   {"CH3-Seafront_IS_CH3-SCISSORS_TAKEN", true}},
         .items = {"CH3-SPATULA", "CH3-SCISSORS"},
         .tasksDone = {253, 254}},
        {.name = "the scissors cut the pier's net: the bobber",
         .scene = "CH3-Pier",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_FishingTackleCU", "CH3-Pier-FishingTackleCU");
             // The scissors stay in the inventory after the net, as .items states, because the
             // chair in the parents' house needs them once more.
             Use(kit, "CH3-SCISSORS", "CATHCER_SETKACLO_SETKA", 1);
             WaitForInput(kit);
             kit.Step(30);
             Take(kit, "CH3-BOBBER");
             // Closed by hand: the water in this close-up still waits for the empty bucket, so the
             // close-up is not finished yet.
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
         }),
         .flags = {{"CH3-Pier_isScissorsUsed", true}, {"CH3-Pier_isPoplavokTaken", true}},
         .items = {"CH3-SCISSORS", "CH3-BOBBER"},
         .tasksDone = {269, 270}},
        {.name = "the bobber fixes the station door's board: the fire is out, the doors open",
         .scene = "CH3-Seafront",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_DOOR_CU", "CH3-Seafront-FIreStationDoorCU");
             Use(kit, "CH3-BOBBER", "CATHCER_ADD_BOBBER", 1);
             // The board's animation is brought to its end directly; the frame awaited on the next
             // line belongs to what follows it.
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "BOARD_VAO"));
             ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 300));
             // The frame can be up before its movie is ready to be ended, so EndMovie itself is
             // the condition and is tried again on each step, for at most 200 steps, until it
             // succeeds.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.EndMovie("POSHEL_TUSHIT_MOVIE"); }, 200));
             WatchToTheEnd(kit, 400);
             WaitForInput(kit);
             kit.Step(60);
             // One repair opens four ways at once: the depot, the parents' house, the butterflies'
             // game and the fireman's close-up. The following steps depend on all of them, so each
             // is checked by name here.
             for (const char *way : {"FIREDEPOT", "PARENTS_HOUSE", "CATCHER_MG_BUTTERFLIES", "CATCHER_FIREMAN_CU"})
                 EXPECT_TRUE(LocationKit::InPlay(kit, way)) << way;
         }),
         .flags = {{"CH3-Seafront_IS_CH3-BOBBER_USED", true},
                   {"CH3-Seafront_IS_DEPOT_DOOR_OPEN", true},
                   {"CH3-Seafront_IS_MORGANA_DOOR_OPEN", true}},
         .itemsGone = {"CH3-BOBBER"},
         .tasksDone = {251}},
        {.name = "the fireman's first talk skipped, and his butterfly figure",
         .scene = "CH3-Seafront",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_FIREMAN_CU", "CH3-Seafront-FireManCU");
             // The talk starts with the close-up and covers it, so it has to be gone before the
             // figure can be clicked.
             SkipTheTalk(kit);
             Take(kit, "CH3-FIGURE-2-BUTTERFLY");
             WaitForCloseUpsClosed(kit);
         }),
         .flags = {{"CH3-Seafront_IS_FIRST_VIDEO_PLAYED", true}, {"CH3-Seafront_IS_BUTTERFLY_TAKEN", true}},
         .items = {"CH3-FIGURE-2-BUTTERFLY"},
         .tasksDone = {252}},
        {.name = "the butterflies game: the two figures put in, then skipped (its play takes minutes)",
         .scene = "CH3-Seafront",
         .play = Played([](Kit &kit) {
             // Both figures are needed: the first came from the pier's search, the second from the
             // fireman. They leave the inventory with the game.
             SkipTheGame(kit, "CATCHER_MG_BUTTERFLIES", "CH3-Seafront-ButterfliesMG", "CH3-Seafront",
                         {"CH3-FIGURE-1-BUTTERFLY", "CH3-FIGURE-2-BUTTERFLY"});
             // SkipTheGame may have returned early on a failed ASSERT, which does not end this
             // lambda. The check stops the step before it judges ways that a game left half done
             // could not have changed.
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_MG_BUTTERFLIES"));
             // The won game opens the entomologist's door, and going through it proves the way and
             // not only its flag.
             Through(kit, "ENTOMOLOG_HOUSE", "CH3-EntomologistHouse");
         }),
         .ints = {{"CH3-Seafront-ButterfliesMG_GAME_STATE", 1}},
         .flags = {{"CH3-Seafront_IS_MG_BUTTERFLIES_WIN", true}, {"CH3-Seafront_IS_ENTOMOLOG_DOOR_OPEN", true}},
         .itemsGone = {"CH3-FIGURE-1-BUTTERFLY", "CH3-FIGURE-2-BUTTERFLY"}},

        // ---- The fire depot's table, the entomologist's house as far as the spatula and the blowtorch go.
        {.name = "the fire depot: the blowtorch and the paper of hints read",
         .scene = "CH3-Firedepot",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_TABLECU", "CH3-Firedepot-TableCU");
             Take(kit, "CH3-BLOWTORCH");
             // The paper is opened from within the table's close-up, so two are open at this
             // point. Both must be gone after the click on the paper, which is why the wait below
             // is for close-ups in the plural.
             Open(kit, "CATCHER_TABLE_HINT_CU", "CH3-Firedepot-TableCUhintPaper");
             ClickOn(kit, "CATCHER_TABLE_HINT_CLICK", 1);
             WaitForCloseUpsClosed(kit);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_TABLECU"));
         }),
         .ints = {{"isFiredepotHintReaded", 1}},
         .flags = {{"CH3-Firedepot_isBlowTorchTaken", true}},
         .items = {"CH3-BLOWTORCH"},
         .tasksDone = {202, 203}},
        {.name = "the entomologist's house: the Morse code, the picture, the wallpaper scraped off twice",
         .scene = "CH3-EntomologistHouse",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_MorseCodeCU", "CH3-EntomologistHouse-MorseCodeCU");
             ClickOn(kit, "CATCHER_MORSE_CLICK", 1);
             WaitForCloseUpsClosed(kit);
             // The picture is clicked away before the wall behind it is opened as a close-up; the
             // scraping below happens there.
             ClickOn(kit, "CATCHER_PICTURE_CLICK", 40);
             Open(kit, "CATCHER_SecretPassageCU", "CH3-EntomologistHouse-SecretPassageCU");
             // The spatula is used twice on the same catcher. The first scraping stands for
             // IS_PICTURE_SPATEL and the second for IS_PICTURE_SPATEL2, and only after both is the
             // spatula gone. Each scraping may block input for a long time, hence the bound of 600
             // before the next use.
             for (int scraping = 0; scraping < 2; ++scraping) {
                 Use(kit, "CH3-SPATULA", "CATCHER_SHPATEL_CLICK", 1);
                 WaitForInput(kit, 600);
                 kit.Step(40);
             }
             // The catcher for the dynamite coming into play shows that the wall is fully scraped.
             // The close-up is then closed by hand, since the dynamite, the fuse and the blowtorch
             // are all used in it later.
             ASSERT_TRUE(LocationKit::InPlay(kit, "CATCHER_DYNAMIT_CLICK"));
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
         }),
         .ints = {{"IS_MORSECODE_HINT_TAKEN", 1},
                  {"CH3-EntomologistHouse_IS_MORSE_SHOWED", 1},
                  {"CH3-EntomologistHouse_IS_PICTURE_CLICK", 1},
                  {"CH3-EntomologistHouse_IS_PICTURE_SPATEL", 1},
                  {"CH3-EntomologistHouse_IS_PICTURE_SPATEL2", 1}},
         .itemsGone = {"CH3-SPATULA"},
         .tasksDone = {273, 274, 284}},
        {.name = "the blowtorch burns the locker open: the spider figure and the notes",
         .scene = "CH3-EntomologistHouse",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_LockerCU", "CH3-EntomologistHouse-LockerCU");
             Use(kit, "CH3-BLOWTORCH", "CATCHER_BLOWTORCH_CLICK", 1);
             // The locker opens through a movie that holds the input; the figure can be taken only
             // when the movie has ended and the input is back.
             ASSERT_TRUE(kit.EndMovie("LOCKER_MOVIE"));
             WaitForInput(kit);
             kit.Step(40);
             Take(kit, "CH3-FIGURE-1-SPIDER");
             // The notes are a close-up inside the locker's. The corner is clicked first and the
             // note after it, and with figure and notes both done the locker closes for good. The
             // blowtorch is kept for lighting the fuse.
             Open(kit, "CATCHER_LOCKER_NOTE", "CH3-EntomologistHouse-LockerCUnotes");
             ClickOn(kit, "CATCHER_CORNER_CLICK", 40);
             ClickOn(kit, "CATCHER_NOTE_TAKE", 40);
             WaitForCloseUpsClosed(kit);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_LockerCU"));
         }),
         .ints = {{"CH3-EntomologistHouse_IS_LOCKER_OPENED", 1},
                  {"CH3-EntomologistHouse_IS_SPIDER_TAKEN", 1},
                  {"CH3-EntomologistHouse_IS_NOTE_READED", 1}},
         .items = {"CH3-BLOWTORCH", "CH3-FIGURE-1-SPIDER"},
         .tasksDone = {278, 279, 280, 281}},
        {.name = "the entomologist's search, first pass, for the pencil",
         .scene = "CH3-EntomologistHouse",
         .play = Played([](Kit &kit) {
             // The pencil won here is what later traces the sketch in the child room.
             Search(kit, "CATCHER_HO", "CH3-EntomologistHouse-HOdouble", "CH3-EntomologistHouse",
                    ContentKit::PlayTheEntomologistSearch);
             // The way goes out of play after the first pass and comes back once the explosion has
             // set CanStartSecondEntomologistHO to 1.
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_HO"));
         }),
         .items = {"CH3-PENCIL"},
         .tasksDone = {282}},

        // ---- The parents' house's chair, the garage behind the depot's door, the depot's locker.
        {.name = "the parents' house: the scissors cut the chair's spring",
         .scene = "CH3-ParentsHouse",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_CHAIR", "CH3-ParentsHouse-ChairCU");
             // The second and last use of the scissors, after the pier's net; from here on they
             // are listed among the items gone.
             Use(kit, "CH3-SCISSORS", "CATHCER_APPLY_SCISSORS", 1);
             WaitForInput(kit);
             kit.Step(30);
             // The spring is picked up through a catcher and not through its own picture, so the
             // click says nothing about success. Waiting for the item in the inventory does.
             ClickOn(kit, "CATHCER_TAKE_SPRING", 1);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-SPRING"));
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"CH3-ParentsHouse_chairState", 2}},
         .items = {"CH3-SPRING"},
         .itemsGone = {"CH3-SCISSORS"},
         .tasksDone = {218, 219}},
        {.name = "the spring opens the fire depot's garage door",
         .scene = "CH3-Firedepot",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_DOORCU", "CH3-Firedepot-DoorCU");
             Use(kit, "CH3-SPRING", "CATCHER_DOOR_CLICK", 1);
             WaitForCloseUpsClosed(kit);
             WaitForInput(kit);
             // The door's sound marks the moment it opens. The condition asks for a count of
             // exactly one, so the opening must be heard, and heard once.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("misc/door_open") == 1; }, 100));
             kit.Step(40);
             // The passage leads into the garage for the first time, and the next step starts from
             // there.
             Through(kit, "CATCHER_GARAGE", "CH3-Garage");
         }),
         .flags = {{"CH3-Firedepot_isDoorOpened", true}},
         .itemsGone = {"CH3-SPRING"},
         .tasksDone = {201}},
        {.name = "the garage: the pliers, the board and the wrench",
         .scene = "CH3-Garage",
         .play = Played([](Kit &kit) {
             kit.Step(30);
             Take(kit, "CH3-PLIERS");
             kit.Step(40); // the pliers' animation fades off the board
             Take(kit, "CH3-BOARD");
             // The wrench lies on the table, inside a close-up, unlike the pliers and the board in
             // the room itself. The close-up is shut by hand because the flamethrower is put
             // together in it later.
             Open(kit, "CATCHER_TABLE_CU", "CH3-Garage-TableCU");
             Take(kit, "CH3-WHENCH");
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
         }),
         .items = {"CH3-PLIERS", "CH3-BOARD", "CH3-WHENCH"}},
        {.name = "the garage car's search, first pass, for the fuel hose",
         .scene = "CH3-Garage",
         .play = Played([](Kit &kit) {
             Search(kit, "CATHCER_HO", "CH3-Garage-CarHOdouble", "CH3-Garage", ContentKit::PlayTheGarageSearch);
             // The car's search stays closed from here until the flamethrower has been taken from
             // the table, when its second pass opens.
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATHCER_HO"));
         }),
         .ints = {{"Chapter3_Garage_CarHO_Iteration", 2}},
         .items = {"CH3-FUEL-HOSE"}},
        {.name = "the pliers open the fire depot's locker: the empty bucket and the dynamite",
         .scene = "CH3-Firedepot",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_LOCKERCU", "CH3-Firedepot-LockerCU");
             Use(kit, "CH3-PLIERS", "CATCHER_LOCKER_CLICK", 1);
             // Once the wire's animation has ended the pliers come back to the inventory, and the
             // step waits for that before it goes on. They are needed again for the spider in the
             // child room's wall.
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "PROVOLKA_VAO"));
             WaitForInput(kit);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-PLIERS"));
             Take(kit, "CH3-EMPTY-BUCKET");
             Take(kit, "CH3-DYNAMITE");
             WaitForCloseUpsClosed(kit);
         }),
         .flags = {{"CH3-Firedepot_isEmptyBucketTaken", true}, {"CH3-Firedepot_isDynamiteTaken", true}},
         .items = {"CH3-PLIERS", "CH3-EMPTY-BUCKET", "CH3-DYNAMITE"},
         .tasksDone = {199, 200}},

        // ---- The pier's water and its second pass; the fire in the parents' house.
        {.name = "the pier's water fills the bucket, which opens the search's second pass",
         .scene = "CH3-Pier",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_FishingTackleCU", "CH3-Pier-FishingTackleCU");
             // The bucket is exchanged and not just emptied out of the list: CH3-EMPTY-BUCKET goes
             // and CH3-WACKET-BUCKET, which the fire needs, comes in its place.
             Use(kit, "CH3-EMPTY-BUCKET", "CATHCER_SETKACLO_WATER", 1);
             WaitForInput(kit);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-WACKET-BUCKET"));
             // The net was cut earlier, so the water is the last thing this close-up had to offer.
             // Now it closes without help and its way leaves play, where the scissors' step still
             // had to shut it.
             WaitForCloseUpsClosed(kit);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_FishingTackleCU"));
         }),
         .flags = {{"CH3-Pier_isBucketUsed", true}, {"CH3-Pier_isScetchPlaced", true}},
         .items = {"CH3-WACKET-BUCKET"},
         .itemsGone = {"CH3-EMPTY-BUCKET"},
         .tasksDone = {271}},
        {.name = "the pier's search, second pass, for the spider figure",
         .scene = "CH3-Pier",
         .play = Played([](Kit &kit) {
             // The same way and scene as the first pass, but with the play for the second. The
             // figure has the same id as the one from the locker, so the iteration rising from 2
             // to 3 is what tells this pass apart.
             Search(kit, "CATCHER_PIERHO", "CH3-Pier-HOdouble", "CH3-Pier", ContentKit::PlayThePierSearchAgain);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_PIERHO"));
         }),
         .ints = {{"Chapter3_PierHO_Iteration", 3}},
         .items = {"CH3-FIGURE-1-SPIDER"},
         .tasksDone = {268}},
        {.name = "the parents' house: the board laid, the bucket poured, the fire-out video watched",
         .scene = "CH3-ParentsHouse",
         .play = Played([](Kit &kit) {
             // The board goes down before the bucket is used. Both are spent in this step, and
             // fireStates stands at 2 after it.
             Use(kit, "CH3-BOARD", "CATHCER_PUT_BOARD", 1);
             WaitForInput(kit, 200);
             kit.Step(30);
             Use(kit, "CH3-WACKET-BUCKET", "CATHCER_APP_BUCKET", 1);
             ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 200));
             // As with the station door, the frame is up before its movie can be ended, so the
             // attempt is repeated within a bound.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.EndMovie("FIRE_OFF_MOVIE"); }, 200));
             WatchToTheEnd(kit, 400);
             kit.Step(30);
             // With the fire out the way to the key game comes into play; the next steps collect
             // the keys for it and then enter it.
             ASSERT_TRUE(LocationKit::InPlay(kit, "CATHCER_T_MG"));
         }),
         .ints = {{"CH3-ParentsHouse_fireStates", 2}},
         .flags = {{"CH3-ParentsHouse_isDoorLogicUnlock", true}},
         .itemsGone = {"CH3-BOARD", "CH3-WACKET-BUCKET"},
         .tasksDone = {220, 221}},
        {.name = "the ashes' igniter and keys, the wrench loosens the tube",
         .scene = "CH3-ParentsHouse",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_ASHES", "CH3-ParentsHouse-TheAshesCU");
             Take(kit, "CH3-IGNITER");
             Take(kit, "CH3-BUNCH-OF-KEYS");
             // The igniter and the keys are all the ashes hold, so the close-up goes by itself.
             // The tube's close-up opens over the room and needs it free.
             WaitForCloseUpsClosed(kit);
             Open(kit, "CATCHER_CLOSEUP_TUBE", "CH3-ParentsHouse-TubeCU");
             Use(kit, "CH3-WHENCH", "CATHCER_APPLY_WHENCH", 1);
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "KLUCH_BOLT_VAO"));
             WaitForInput(kit);
             // The wrench returns after loosening the bolt, since the balloon on the platform
             // needs it too. Only then is the tube clicked, and the pipe arrives as an item of its
             // own.
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-WHENCH"));
             ClickOn(kit, "CATHCER_TAKE_TUBE", 1);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-PIPE"));
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"CH3-ParentsHouse_isTubeState", 2}},
         .flags = {{"isWHENCHOntube", true},
                   {"CH3-ParentsHouse_isTake_IGNITER", true},
                   {"CH3-ParentsHouse_isTake_BUNCH_OF_KEYS", true}},
         .items = {"CH3-IGNITER", "CH3-BUNCH-OF-KEYS", "CH3-WHENCH", "CH3-PIPE"},
         .tasksDone = {216, 217, 222, 223}},
        {.name = "the key game: the bunch of keys put in, then skipped (its play takes minutes)",
         .scene = "CH3-ParentsHouse",
         .play = Played([](Kit &kit) {
             SkipTheGame(kit, "CATHCER_T_MG", "CH3-ParentsHouse-KeyMG", "CH3-ParentsHouse", {"CH3-BUNCH-OF-KEYS"});
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             // The door is unlocked by the game, but the way into the child room follows only some
             // steps after the return, so it is awaited for up to 100 steps.
             ASSERT_TRUE(kit.StepUntil([&] { return LocationKit::InPlay(kit, "CATHCER_T_MORGANA_CHILDREN_ROOM"); },
                                       100));
             kit.Step(40);
         }),
         .ints = {{"CH3-ParentsHouse-KeyMG_GAME_STATE", 1}},
         .flags = {{"CH3-ParentsHouse_isDoorUnlocked", true}},
         .itemsGone = {"CH3-BUNCH-OF-KEYS"}},

        // ---- The flamethrower: the platform's balloon, the garage's table; the car's second pass.
        {.name = "the platform: the wrench undoes the balloon's bolt, its second use",
         .scene = "CH1-Platform",
         .play = Played([](Kit &kit) {
             // The platform may show its shadow movie on entry or may not, depending on what has
             // been seen before. The step handles both: a frame on screen is played out, otherwise
             // it goes straight on.
             if (kit.MonologueShown()) {
                 ASSERT_TRUE(kit.EndMovie("SHADOW_MOVIE"));
                 WatchToTheEnd(kit, 300);
             }
             kit.Step(80);
             Open(kit, "CATCHER_CLOSEUP_BALON", "Chapter1-Platform-baloonCU");
             // The wrench's last use: with the tube and the balloon both done, and both isWHENCHOn
             // flags set, it leaves the inventory.
             Use(kit, "CH3-WHENCH", "CATHCER_CLICK_ON_BALON_CU", 1);
             ASSERT_TRUE(kit.EndMovie("KLUCHBOLTCLOZUP_MOVIE"));
             WaitForInput(kit);
             kit.Step(30);
             Take(kit, "CH3-BALLOON-HYDROGEN");
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"CH1-Platform_baloonState", 2}},
         .flags = {{"isWHENCHOnbaloon", true}},
         .items = {"CH3-BALLOON-HYDROGEN"},
         .itemsGone = {"CH3-WHENCH"},
         .tasksDone = {22, 23}},
        {.name = "the garage's table: balloon, pipe, hose and igniter make the flamethrower",
         .scene = "CH3-Garage",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_TABLE_CU", "CH3-Garage-TableCU");
             // The four parts all go onto one catcher, one after another, with 60 given to each
             // use so that a part has settled before the next is brought. The igniter comes last,
             // and its flag is the one checked below.
             for (const char *part : {"CH3-BALLOON-HYDROGEN", "CH3-PIPE", "CH3-FUEL-HOSE", "CH3-IGNITER"})
                 Use(kit, part, "CATCHER_TABLE_ADDITEM_CU", 60);
             Take(kit, "CH3-FLAMETHOWER");
             WaitForCloseUpsClosed(kit);
             // Taking the flamethrower brings the car's search back into play, which the next step
             // relies on.
             ASSERT_TRUE(LocationKit::InPlay(kit, "CATHCER_HO"));
         }),
         .flags = {{"CH3-Garage_Is_CH3-IGNITER_added", true}, {"CH3-Garage_Is_CH3-FLAMETHOWER_taken", true}},
         .items = {"CH3-FLAMETHOWER"},
         .itemsGone = {"CH3-BALLOON-HYDROGEN", "CH3-PIPE", "CH3-FUEL-HOSE", "CH3-IGNITER"},
         .tasksDone = {244, 245, 246, 247, 248}},
        {.name = "the garage car's search, second pass, for the tracing paper",
         .scene = "CH3-Garage",
         .play = Played([](Kit &kit) {
             Search(kit, "CATHCER_HO", "CH3-Garage-CarHOdouble", "CH3-Garage",
                    ContentKit::PlayTheGarageSearchAgain);
             // After the second pass the way is out of play for good, with the iteration at 3.
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATHCER_HO"));
         }),
         .ints = {{"Chapter3_Garage_CarHO_Iteration", 3}},
         .items = {"CH3-TRACING-PAPER"}},

        // ---- Morgana's child room: the sketch traced; the spiders, the fuse.
        {.name = "into Morgana's child room: the leaflet read, the tracing paper laid, the pencil traces the sketch",
         .scene = "CH3-ParentsHouse",
         .play = Played([](Kit &kit) {
             Through(kit, "CATHCER_T_MORGANA_CHILDREN_ROOM", "CH3-MorganaChildroom");
             kit.Step(30);
             Open(kit, "CATCHER_TABLECU", "CH3-MorganaChildroom-TableCU");
             // One catcher serves three actions in a fixed order: a click reads the leaflet, then
             // the tracing paper is laid on it, then the pencil draws. tableState ends at 3. The
             // pencil before the paper would have nothing to trace on.
             ClickOn(kit, "CATCHER_LEAFLET", 60);
             Use(kit, "CH3-TRACING-PAPER", "CATCHER_LEAFLET", 40);
             Use(kit, "CH3-PENCIL", "CATCHER_LEAFLET", 1);
             ASSERT_TRUE(kit.EndMovie("PENCIL_MOVIE"));
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             // The close-up is gone sooner than the pencil, so its leaving the inventory is
             // awaited separately before .itemsGone is judged.
             UsedUp(kit, "CH3-PENCIL");
             kit.Step(40); // the table's close-up fades off the room
             // The traced sketch also opens a stretch of the hints' path between the forest trail
             // and the street, although the player can walk there only after the train has left.
             EXPECT_TRUE(kit.HintPathOpen("CH3-ForestTrail", "CH1-StreetBeforeStation"));
         }),
         .ints = {{"IS_SCRETCH_PLACED", 1}, {"CH3-MorganaChildroom_tableState", 3}},
         .itemsGone = {"CH3-TRACING-PAPER", "CH3-PENCIL"},
         .tasksDone = {193, 194, 195, 196}},
        {.name = "the pliers pull the spider out of the wall; the encyclopedia's spider; the fuse",
         .scene = "CH3-MorganaChildroom",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_WALLBRICKSCU", "CH3-MorganaChildroom-WallBricksCU");
             // The pliers' last use, after the depot's locker; they are gone at the end of the
             // step.
             Use(kit, "CH3-PLIERS", "CATCHER_SPIDER", 1);
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "SPIDER_VAO"));
             WaitForCloseUpsClosed(kit);
             // The figure's window comes up over the room a while later and takes the clicks until it goes.
             ASSERT_TRUE(kit.StepUntil(
                 [&] { return kit.Inventory()->IsIdle() && LocationKit::InputLayer(kit) == 0; }, 900));
             Open(kit, "CATCHER_CYCLOPEDIACU", "CH3-MorganaChildroom-CyclopediaCU");
             Open(kit, "CATCHER_CYCLOPEDIACU_BOOK", "CH3-MorganaChildroom-CyclopediaCUspider");
             kit.Step(40);
             // The corner of the book is clicked before the figure is taken, with time left for
             // the change it causes.
             ClickOn(kit, "CH3-MorganaChildroom-CyclopediaCUspider_corner-right_f", 50);
             Take(kit, "CH3-FIGURE-1-SPIDER");
             // Two close-ups are nested, the book within the encyclopedia, so two closings are
             // needed to get back to the room. The fuse is taken from the room itself and can be
             // reached only after both.
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             Take(kit, "CH3-BICKFORD-FUSE");
         }),
         .ints = {{"CH3-MorganaChildroom_spiderState", 1}},
         .flags = {{"CH3-MorganaChildroom_spiderInTaken", true}},
         .items = {"CH3-BICKFORD-FUSE", "CH3-FIGURE-1-SPIDER"},
         .itemsGone = {"CH3-PLIERS"},
         .tasksDone = {190, 191, 192, 197}},

        // ---- The entomologist's wall blown open, the search's second pass.
        {.name = "the dynamite and the fuse in the wall, the blowtorch lights it: the explosion watched",
         .scene = "CH3-EntomologistHouse",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_SecretPassageCU", "CH3-EntomologistHouse-SecretPassageCU");
             // The order is fixed: dynamite in the wall, fuse on the dynamite, then the blowtorch
             // to light it. Each use has its own catcher, and all three items are spent.
             Use(kit, "CH3-DYNAMITE", "CATCHER_DYNAMIT_CLICK", 40);
             Use(kit, "CH3-BICKFORD-FUSE", "CATCHER_BIGFORD_CLICK", 40);
             Use(kit, "CH3-BLOWTORCH", "CATCHER_LAMP_CLICK", 1);
             ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 300));
             ASSERT_TRUE(kit.EndMovie("DYNAMITE_MOV"));
             // The end of the explosion is two things, the frame gone and the close-up closed, and
             // they need not happen on the same step. Waiting for only one could leave the other
             // still taking the clicks.
             ASSERT_TRUE(kit.StepUntil(
                 [&] { return !kit.MonologueShown() && LocationKit::OpenCloseUpId(kit).empty(); }, 600));
             WaitForInput(kit);
             kit.Step(60);
             // CATCHER_UP is the way the blown wall opens. The variable
             // CanStartSecondEntomologistHO, set at the same time, allows the second pass in the
             // next step.
             ASSERT_TRUE(LocationKit::InPlay(kit, "CATCHER_UP"));
         }),
         .ints = {{"CH3-EntomologistHouse_IS_USE_DYNAMIT", 1}, {"CanStartSecondEntomologistHO", 1}},
         .flags = {{"CH3-EntomologistHouse_IS_USE_LAMP_PICTURE", true}},
         .itemsGone = {"CH3-DYNAMITE", "CH3-BICKFORD-FUSE", "CH3-BLOWTORCH"},
         .tasksDone = {275, 276, 277}},
        {.name = "the entomologist's search, second pass, for the empty jar",
         .scene = "CH3-EntomologistHouse",
         .play = Played([](Kit &kit) {
             // The same way and scene as for the pencil, now played for the empty jar, one of the
             // items the hills receive.
             Search(kit, "CATCHER_HO", "CH3-EntomologistHouse-HOdouble", "CH3-EntomologistHouse",
                    ContentKit::PlayTheEntomologistSearchAgain);
             ASSERT_FALSE(LocationKit::InPlay(kit, "CATCHER_HO"));
         }),
         .items = {"CH3-EMPTY-JAR"},
         .tasksDone = {283}},

        // ---- The street's train freed with the flamethrower, the cab's shovel, the train's departure.
        {.name = "the flamethrower burns the web off the train: the cab opens",
         .scene = "CH1-StreetBeforeStation",
         .play = Played([](Kit &kit) {
             WatchToTheEnd(kit, 300);
             kit.Step(30);
             Use(kit, "CH3-FLAMETHOWER", "CATCHER_CLICK_TRAIN", 60);
             // Checked at once and not awaited: the flamethrower's use was already given 60, by
             // which time the frame must be up.
             ASSERT_TRUE(kit.MonologueShown());
             ASSERT_TRUE(kit.EndMovie("Burn_web_MOVIE"));
             // The train's state turns to 1 some time after the movie's end. It is awaited before
             // the frame is watched out, and only then is the way to the cab tried. The departure
             // later brings the state to 2.
             ASSERT_TRUE(kit.StepUntil(
                 [&] { return PlaceInt(kit, "CH1-StreetBeforeStation", "trainState") == 1; }, 300));
             WatchToTheEnd(kit, 300);
             kit.Step(60);
             Through(kit, "TELEPORT_TO_CAB", "CH3-Cab");
         }),
         .ints = {{"CH1-StreetBeforeStation_trainState", 1}},
         .itemsGone = {"CH3-FLAMETHOWER"},
         .tasksDone = {18}},
        {.name = "the cab: the driver's talk skipped, the shovel taken, the cab lets the player out",
         .scene = "CH3-Cab",
         .play = Played([](Kit &kit) {
             SkipTheTalk(kit);
             // The shovel can be taken only when the driver's talk is over; its catcher coming
             // into play is the sign for that.
             ASSERT_TRUE(kit.StepUntil([&] { return LocationKit::InPlay(kit, "CATHCER_TAKE_SHOVEL"); }, 200));
             ClickOn(kit, "CATHCER_TAKE_SHOVEL", 1);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-SPADE"));
             // The player does not leave by a way here: the cab itself changes the scene back to
             // the street once the shovel is taken. What it plays before that is long, hence 1500
             // steps.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "CH1-StreetBeforeStation"; }, 1500));
         }),
         .ints = {{"CH3_Cab_MonologPart", 2}},
         .items = {"CH3-SPADE"},
         .tasksDone = {258}},

        // ---- Every seaside place entered again: the end of each strand, from the player's file alone.
        {.name = "the pier again: net, bucket and both passes done, the sketch on the map",
         .scene = "CH3-Pier",
         .play = Played([](Kit &kit) {
             // No frame may come up on a second visit: the opening thought and the movies have
             // been seen, and playing them again would mean their flags were not kept.
             EXPECT_FALSE(kit.MonologueShown());
             Shows(kit, {"CATCHER_TO_SEAFRONT"}, {"CATCHER_FishingTackleCU", "CATCHER_PIERHO"});
             // The sketch's picture must be fully visible, 255 being full opacity; it was placed
             // when the bucket was filled.
             EXPECT_EQ(ContentKit::Alpha(kit, "CH3-Pier_sketch_f"), 255);
         })},
        {.name = "the seafront again: the fire out, the barrow empty, the butterflies won, three doors open",
         .scene = "CH3-Seafront",
         .play = Played([](Kit &kit) {
             EXPECT_FALSE(kit.MonologueShown());
             Shows(kit, {"FIREDEPOT", "PARENTS_HOUSE", "ENTOMOLOG_HOUSE"},
                   {"CATCHER_DOOR_CU", "CATCHER_BARROW_CU", "CATCHER_MG_BUTTERFLIES", "CATHCER_FIREMAN_HELP",
                    "CATHCER_PARENTS_HOUSE_CLOSED"});
             // What the fire and the barrow leave behind is checked by opacity: smoke, candle, the
             // house's light and the pictures of the two tools must all stand at 0, fully
             // transparent. A way out of play would not reveal a picture still drawn.
             for (const char *gone : {"CH3-Seafront_Smoke", "CANDLE_PARTICLE", "CH3-Seafront_house-light_lm",
                                      "CH3-Seafront_scissors_f", "CH3-Seafront_spatula_f"})
                 EXPECT_EQ(ContentKit::Alpha(kit, gone), 0) << gone;
         })},
        {.name = "the fire depot again: table, locker and door done, the garage open",
         .scene = "CH3-Firedepot",
         .play = Played([](Kit &kit) {
             Shows(kit, {"CATCHER_GARAGE"}, {"CATCHER_TABLECU", "CATCHER_LOCKERCU", "CATCHER_DOORCU"});
         })},
        {.name = "the garage again: tools taken, the flamethrower made, both passes done; the oil waits",
         .scene = "CH3-Garage",
         .play = Played([](Kit &kit) {
             // The oil tank remains in play on purpose, since its oiler comes from the mountains;
             // that is why tasks 238 to 240 are missing from SeasideTasks.
             Shows(kit, {"CATCHER_OILTANK_CU"}, {"CATCHER_TABLE_CU", "CATHCER_HO"});
             // Both tools lay in the room without a close-up, so there is no way to check for
             // them. Their pictures must no longer answer the mouse instead.
             for (const char *taken : {"inv_CH3-PLIERS_o", "inv_CH3-BOARD_o"})
                 EXPECT_FALSE(LocationKit::TakesMouse(kit, taken)) << taken;
         })},
        {.name = "the entomologist's house again: the wall blown open, the locker, the code and both passes done",
         .scene = "CH3-EntomologistHouse",
         .play = Played([](Kit &kit) {
             // CATCHER_UP is the one way expected to be open; the five others have served their
             // turn, the search included, as both its passes are done.
             Shows(kit, {"CATCHER_UP"},
                   {"CATCHER_PICTURE_CLICK", "CATCHER_SecretPassageCU", "CATCHER_LockerCU", "CATCHER_MorseCodeCU",
                    "CATCHER_HO"});
         })},
        {.name = "the parents' house again: the fire out, ashes, tube and chair done, the child room open",
         .scene = "CH3-ParentsHouse",
         .play = Played([](Kit &kit) {
             Shows(kit, {"CATHCER_T_MORGANA_CHILDREN_ROOM"},
                   {"CATHCER_PUT_BOARD", "CATHCER_APP_BUCKET", "CATCHER_CLOSEUP_ASHES", "CATCHER_CLOSEUP_TUBE",
                    "CATCHER_CLOSEUP_CHAIR", "CATHCER_T_MG"});
             // The fire's ways being out of play does not show that the flames are gone, so the
             // animation's opacity is checked as well.
             EXPECT_EQ(ContentKit::Alpha(kit, "fire_Animation"), 0);
         })},
        {.name = "the child room again: the sketch traced, the wall's spider and the fuse taken; the album waits",
         .scene = "CH3-MorganaChildroom",
         .play = Played([](Kit &kit) {
             // The mini-game's way stays in play, as the walk's seaside half does not play it. The
             // table and the wall are finished, and the fuse no longer answers the mouse.
             Shows(kit, {"CATCHER_MINIGAME"}, {"CATCHER_TABLECU", "CATCHER_WALLBRICKSCU"});
             EXPECT_FALSE(LocationKit::TakesMouse(kit, "inv_CH3-BICKFORD-FUSE_o"));
         })},
        {.name = "the cab again plays its ending and lets the player out to the street, the train departing",
         .scene = "CH3-Cab",
         .play = Played([](Kit &kit) {
             EXPECT_FALSE(LocationKit::InPlay(kit, "CATHCER_TAKE_SHOVEL"));
             // The second visit has no shovel to take and needs no click: the cab plays through
             // and returns the player to the street, where the next step finds the train about to
             // leave.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "CH1-StreetBeforeStation"; }, 1500));
             kit.Step(20);
         }),
         .ints = {{"CH3_Cab_MonologPart", 2}}},
        {.name = "the train departs; the way to the forest trail is open",
         .scene = "CH1-StreetBeforeStation",
         .play = Played([](Kit &kit) {
             ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 200));
             kit.Step(60); // the frame's movie starts once its bands are in
             ASSERT_TRUE(kit.EndMovie("Departure_of_the_train_MOVIE"));
             // TRAIN_GONE is set only some steps after the movie has ended, while the frame may
             // still be up, so it is awaited before the frame is watched out.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.GameVarInt("TRAIN_GONE") == 1; }, 300));
             WatchToTheEnd(kit, 300);
             kit.Step(60);
             // The forest's two catchers change places: the way comes into play and the lock that
             // stood for it goes. Checking both rules out a state in which the lock would still
             // take the click.
             ASSERT_TRUE(LocationKit::InPlay(kit, "TELEPORT_TO_FOREST"));
             ASSERT_FALSE(LocationKit::InPlay(kit, "CLICK_TO_FOREST_LOCK"));
         }),
         // What the seaside half leaves for the hills: the chapter's shared variables and three items.
         .ints = {{"TRAIN_GONE", 1},
                  {"CH1-StreetBeforeStation_trainState", 2},
                  {"IS_THE_THIRD_CHAPTER_STARTED", 1},
                  {"IS_SCRETCH_PLACED", 1},
                  {"IS_MORSECODE_HINT_TAKEN", 1},
                  {"CanStartSecondEntomologistHO", 1},
                  {"isFiredepotHintReaded", 1},
                  {"CH3_Cab_MonologPart", 2},
                  {"CH3-Seafront-ButterfliesMG_GAME_STATE", 1},
                  {"CH3-ParentsHouse-KeyMG_GAME_STATE", 1}},
         .flags = {{"isWHENCHOnbaloon", true}, {"isWHENCHOntube", true}},
         .items = {"CH3-FIGURE-1-SPIDER", "CH3-EMPTY-JAR", "CH3-SPADE"},
         .itemsGone = {"CH3-FIGURE-1-BUTTERFLY", "CH3-FIGURE-2-BUTTERFLY", "CH3-SPATULA", "CH3-SCISSORS",
                       "CH3-BOBBER", "CH3-BLOWTORCH", "CH3-PENCIL", "CH3-SPRING", "CH3-PLIERS", "CH3-BOARD",
                       "CH3-WHENCH", "CH3-FUEL-HOSE", "CH3-EMPTY-BUCKET", "CH3-DYNAMITE", "CH3-WACKET-BUCKET",
                       "CH3-IGNITER", "CH3-BUNCH-OF-KEYS", "CH3-PIPE", "CH3-BALLOON-HYDROGEN", "CH3-FLAMETHOWER",
                       "CH3-TRACING-PAPER", "CH3-BICKFORD-FUSE", "CH3-SKETCH"},
         .tasksDone = SeasideTasks()},
    };
    return steps;
}

} // namespace Chapter3Walk
