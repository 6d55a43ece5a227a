// Chapter 2 played from the road fork's three open doors to the ferry's closing movie and the moorage, as a
// player plays it, on the placeholder data through the window: every place of the chapter, its mini-games
// and its searches, and the booth's sudoku of chapter 1 that the chapter's tickets open. The steps are
// chained only through the player's file; each names what must hold after it. At the end every place,
// entered again, shows each of its strands ended.
#include "content/chapter1/Chapter1_Roadfork.h"
#include "content/minigames_ch1_ch2/Chapter2_Zuma_MiniGame.h"
#include "framework/MireProfile.h"
#include "gameui/MotionCatcher.h"
#include "objects/VertexAnimObj.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/MiniGameSceneBase.h"
#include "tests/content/Chapter1Play.h"
#include "tests/content/Chapter2Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/walkthroughs/WalkPlay.h"
#include "tests/kit/Walkthrough.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace Chapter2Walkthrough_test {

using SceneKit::Kit;
using SceneKit::Played;
using SceneKit::WalkStep;
using namespace WalkPlay;

// These ids name the two games' scenes and also prefix the ids of the objects on their boards:
// kCasket followed by "_detal_a" is the casket's prize. The whole of kBoard is also the beginning
// of kCasket, so the two must be told apart by comparing the full string, never by prefix.
const char kCasket[] = "CH2-Morgana-room-mg-shkatulka";
const char kBoard[] = "CH2-Morgana-room-mg";

// Gives null whenever the current scene is not the road fork, because the pointer form of
// dynamic_cast yields null on a mismatch. The caller has to check before using it.
Mire::Chapter1_Roadfork *Roadfork(Kit &kit) {
    return dynamic_cast<Mire::Chapter1_Roadfork *>(kit.Scene());
}

// A door counts as open when its click area takes the mouse, which is what matters to a player. A
// missing door counts as not open, so the expectation fails instead of crashing.
bool OpenDoor(const Mire::VaoDoors *door) {
    return door && door->GetClickArea()->IsMouseActive();
}

// A search entered through its way in, played to its end and left through its completion window.
void Search(Kit &kit, const std::string &wayIn, const std::string &search, void (*play)(Kit &)) {
    // The place is noted before Through changes the scene, because leaving the completed search
    // has to be checked against the place the search was entered from. The play parameter is a
    // plain function pointer, so callers may pass only functions or lambdas without captures. That
    // is why the pass number is written inside the lambda at the call.
    const std::string place = kit.SceneId();
    Through(kit, wayIn, search);
    kit.Step(5);
    play(kit);
    // A failed ASSERT inside play returns from play alone, and control would come back here as if
    // the search had ended. This check stops Search too, so the first failure is not buried under
    // a second one about a completion window that never came.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, place));
}

// A game of the room that waits for an item on its board: the item put in where its board lies, the game
// skipped, its prize taken, back in the room.
void PutInSkipAndTakePrize(Kit &kit, const char *game, const char *item, const char *spot, const char *prize) {
    // Read while still in the room. After Through the current scene is the game, and BackIn below
    // needs the room's id.
    const std::string place = kit.SceneId();
    // The comparison goes through std::string because comparing two const char pointers would
    // compare addresses, not text. Any game other than kBoard is taken to be the casket, so a
    // third game would need its own way in here.
    Through(kit, std::string(game) == kBoard ? "CATCHER_MG_ROOM" : "CATCHER_MG_CASKET", game);
    kit.Step(50);
    // Puts the item in and skips the game up to the prize, leaving the prize itself to be clicked
    // below. For the casket the click goes to "CH2-Morgana-room-mg-shkatulka_detal_a". Nothing
    // here checks that the prize reached the inventory; the calling step names it in its items.
    ContentKit::PutInAndSkipToThePrize(kit, game, item, spot, prize);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ClickOn(kit, std::string(game) + prize, 0);
    BackIn(kit, place);
    kit.Step(50);
}

// Every hint task of chapter 1 that chapter 1 completes without this chapter's ferry lever.
std::vector<int> Chapter1Tasks() {
    std::vector<int> tasks;
    // Of the 104 numbers six are left out, giving 98. Tasks 98 and 99 are among the six: they are
    // done in this walk at the pier, once the ferry lever has been found, and that step lists
    // them.
    for (int task = 1; task <= 104; ++task)
        if (task != 103 && task != 18 && task != 22 && task != 23 && task != 98 && task != 99) tasks.push_back(task);
    // These six lie outside the run above, which brings the list back to 104 entries. 148 to 151
    // fall inside chapter 2's number range, and 188 and 189 come after its last number.
    tasks.insert(tasks.end(), {148, 149, 150, 151, 188, 189});
    return tasks;
}

// Every hint task of chapter 2's places and games.
std::vector<int> Chapter2Tasks() {
    std::vector<int> tasks;
    // 105 to 187 is 83 numbers; dropping 148 to 151, which Chapter1Tasks already holds, leaves 79.
    // The two lists share no number, so a task added to one must not be added to the other.
    for (int task = 105; task <= 187; ++task)
        if (task < 148 || task > 151) tasks.push_back(task);
    return tasks;
}

// What chapter 1 leaves in the player's file at its end: the road fork's three doors open (the drugstore's
// cross and lock, the house's number lock, the centre door's card and handle), the mailbox read, the lemon
// taken, the square's net burnt, the pier's cross taken; the tablet and the lemon carried over. The booth's sudoku, the type-setting
// game, the ferry's panel and the pier's lever, which chapter 1's walkthrough plays with items handed over,
// are played here with what this chapter gives: Morgana leaves on the ferry before its lever is found.
void ChapterOneEnded(Kit &kit) {
    // Each finished task is its own variable set to 1, so task 1 becomes HINT_OBJ_1. The ferry
    // tasks stay unset, which leaves the pier step something real to complete.
    for (int task : Chapter1Tasks())
        kit.SetGameVarInt("HINT_OBJ_" + std::to_string(task), 1);
    // 1 is the value a game's state holds once it is skipped or won, the same value the later
    // steps expect of chapter 2's games. The booth's sudoku is not in this list because the walk
    // plays it later.
    for (const char *game : {"CH1-Roadfork-MG-drugstore", "CH1-Roadfork-MG-house-Santosa", "CH1-sguare-Minigame-kassa"})
        kit.SetGameVarInt(std::string(game) + "_GAME_STATE", 1);
    kit.SetGameVarInt("isDrugStoreDoorCrossInserted", 1);
    kit.SetGameVarInt("IS_PHARMACY_DOUGHTER_KIDNAP", 1);
    // The juice step further on expects this same value. Since it is already 1 here, that step
    // shows its own work through tasks 120 to 122 and the note's flag.
    kit.SetGameVarInt("isKnowMailBoxCode", 1);
    kit.SetGameVarInt("IS_SPIDER_DONE", 1);
    kit.SetGameVarInt("IS_SQUARE_NET_BURNED", 1);
    // The square's visit flags are cleared while the flags below are raised. Setting all of them
    // alike would leave the square waiting for a first or second visit when the walk comes to its
    // booth.
    Mire::SetGameVarBool(L"Ch1-square_IS_FIRST_VISIT", false);
    Mire::SetGameVarBool(L"Ch1-square_IS_SECOND_VISIT", false);
    for (const wchar_t *flag : {L"Chapter1-roadfork_isBabelSpoken", L"Chapter1-roadfork_IS_TICKET_PUT",
                                L"Chapter1-roadfork_IS_CENTER_DOOR_OPEN", L"CH1-Ferry_IS_CROSS_TAKEN"})
        Mire::SetGameVarBool(flag, true);
    // The two items this file hands over; the steps after it earn theirs. The tablet goes into the
    // cords-and-bulbs game and the lemon into the squeezer, so each is gone by the end of its
    // step.
    Give(kit, "CH2-METAL-TABLET");
    Give(kit, "CH2-LEMON");
}

// Built once, at the first call, and shared by reference afterwards. Order is part of the meaning:
// a step may use an item only if an earlier one lists it. The scene field is where a step starts,
// not where it ends, and an omitted field expects nothing. Designated initialisers must follow the
// order in which WalkStep declares its fields.
const std::vector<WalkStep> &Chapter2() {
    static const std::vector<WalkStep> steps = {
        // ---- Where chapter 1 ends.
        {.name = "chapter 1 ended: the road fork's three doors open (the player's file as chapter 1 leaves it)",
         .scene = "Chapter1-roadfork",
         .play = Played([](Kit &kit) {
             // The values are written first, then the kit is stopped and started and the road fork
             // entered anew. This way the scene is built from the player's file as a returning
             // player would find it, not from what was in memory before the values were set.
             ChapterOneEnded(kit);
             kit.Stop();
             ASSERT_TRUE(kit.Start());
             ASSERT_TRUE(kit.EnterScene("Chapter1-roadfork"));
             kit.Step(100);
             Mire::Chapter1_Roadfork *roadfork = Roadfork(kit);
             // Must be fatal: the three expectations below go through this pointer. They are
             // EXPECTs, so one closed door does not hide the state of the other two.
             ASSERT_NE(roadfork, nullptr);
             EXPECT_TRUE(OpenDoor(roadfork->GetCenterDoor()));
             EXPECT_TRUE(OpenDoor(roadfork->GetLeftDoor()));
             EXPECT_TRUE(OpenDoor(roadfork->GetRightDoor()));
         }),
         .items = {"CH2-METAL-TABLET", "CH2-LEMON"},
         .tasksDone = Chapter1Tasks()},

        // ---- The pharmacy: the cup, the crowbar, the papers, the first search, the game before the stairs.
        {.name = "the pharmacy: the cup, the crowbar, and the cellar door forced",
         .scene = "Chapter1-roadfork",
         .play = Played([](Kit &kit) {
             WalkOnThrough(kit, "CATCHER_RIGHT_DOOR", "CH2-Pharmacy");
             kit.Step(60);
             // The crowbar is taken before the cellar door is clicked, and it is still listed as
             // held after the step. CATCHER_CELLAR_OPEN only forces the door; the way down is a
             // different catcher, CATCHER_CELLAR, used later by the cellar step.
             Take(kit, "CH2-CUP");
             Take(kit, "CH2-CROWBAR");
             ClickOn(kit, "CATCHER_CELLAR_OPEN", 30);
         }),
         .items = {"CH2-CUP", "CH2-CROWBAR"},
         .tasksDone = {118, 123, 124}},
        {.name = "the folder's lace and papers read down to the card",
         .scene = "CH2-Pharmacy",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_SHELF_CU", "CH2-PharmacyFirstFloor-ShelfPaperCU");
             // The folder needs two clicks before the papers in it can be opened, with time
             // between them for the first to play out.
             ClickOn(kit, "CATCHER_FOLDER", 30);
             ClickOn(kit, "CATCHER_FOLDER", 30);
             // One row for each paper: the catcher that opens it, its close-up, the catcher
             // clicked inside, and the hint task that reading it completes. The task numbers do
             // not follow the reading order, since the note is 127 and the letter 126, so they are
             // spelled out and not counted up.
             const struct {
                 const char *catcher, *closeUp, *click;
                 int task;
             } papers[] = {{"CATCHER_SHELF_CU_NOTE", "CH2-Pharmacy-ShelfPaperCUnote", "CATCHER_NOTE_CLICK", 127},
                           {"CATCHER_SHELF_CU_LETTER", "CH2-Pharmacy-ShelfPaperCUletter", "CATCHER_LETTER_CLICK", 126},
                           {"CATCHER_SHELF_CU_SUMMONS", "CH2-Pharmacy-ShelfPaperCUsummons", "CATCHER_SUMMONS_CLICK",
                            128}};
             for (const auto &paper : papers) {
                 Open(kit, paper.catcher, paper.closeUp);
                 ClickOn(kit, paper.click, 0);
                 // Waits on the paper's own task, not on a fixed number of steps, and gives up
                 // after 200. The streamed close-up id tells which of the three papers was not
                 // read.
                 ASSERT_TRUE(kit.StepUntil([&] { return kit.HintTaskDone(paper.task); }, 200)) << paper.closeUp;
                 kit.Step(30);
             }
             // The card comes only after the loop has read the three papers that lie above it. The
             // shelf is never closed by hand here; the step expects it to close itself once the
             // card is taken.
             Take(kit, "CARD");
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"CH2-Pharmacy_shelfState", 7}},
         .items = {"CARD"},
         .tasksDone = {119, 125, 126, 127, 128}},
        {.name = "the counter's search, first pass: the clip",
         .scene = "CH2-Pharmacy",
         .play = Played([](Kit &kit) {
             // PharmacyHoIteration holds the number of the next pass: 2 after this one and 3 after
             // the second. The same way in and the same scene serve both passes, so the number
             // given to the player function must match the pass that is due.
             Search(kit, "CATCHER_HO", "CH2-Pharmacy-HOdouble", [](Kit &k) { ContentKit::PlayThePharmacySearch(k, 1); });
         }),
         .ints = {{"PharmacyHoIteration", 2}},
         .items = {"CH2-CLIP"},
         .tasksDone = {116}},
        {.name = "the cords-and-bulbs game: the tablet put in, skipped; the way upstairs opens",
         .scene = "CH2-Pharmacy",
         .play = Played([](Kit &kit) {
             Through(kit, "CATCHER_MINIGAME", "CH2-Pharmacy-MG-drugstore");
             kit.Step(40);
             // The tablet goes in before Skip, and the waits around it let the board settle.
             // Solving the game raises the flag that opens the way upstairs.
             PutIn(kit, {"CH2-METAL-TABLET"});
             kit.Step(40);
             Skip(kit);
             BackIn(kit, "CH2-Pharmacy");
             // Being back in the pharmacy is not enough, because the way upstairs may come into
             // play some steps later. The wait checks the catcher a player would click, not just
             // the stored flag.
             ASSERT_TRUE(kit.StepUntil([&] { return LocationKit::InPlay(kit, "CATCHER_SECOND_FLOOR"); }, 100));
         }),
         .ints = {{"CH2-Pharmacy-MG-drugstore_GAME_STATE", 1}},
         .flags = {{"CH2-Pharmacy_IsoppenDoor", true}},
         .itemsGone = {"CH2-METAL-TABLET"},
         .tasksDone = {181, 182}},

        // ---- The editorial office: the knife, the drawer, the squeezer.
        {.name = "the editorial office: the knife, the clip opens the drawer, the paper roll and the dossier",
         .scene = "Chapter1-roadfork",
         .play = Played([](Kit &kit) {
             Through(kit, "CATCHER_CENTER_DOOR", "CH2-EditorialOffice");
             kit.Step(50);
             Take(kit, "CH2-KNIFE");
             Open(kit, "CATCHER_TABLECU", "CH2-EditorialOffice-TableCU");
             // The clip is the prize of the pharmacy's first search, so this step cannot move
             // ahead of it. Input is awaited before going on, since a click made while the drawer
             // is still opening could be lost.
             Use(kit, "CH2-CLIP", "CATCHER_KEY", 1);
             WaitForInput(kit);
             kit.Step(40);
             Take(kit, "CH2-PAPER-ROLL");
             Open(kit, "CATCHER_TABLE_NOTESCU", "CH2-EditorialOffice-TableCUnotes");
             // Closes only the notes, which lie on top of the drawer's close-up. The drawer gets
             // no close call: with the roll taken and the notes read it is expected to close by
             // itself, which the last wait checks.
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             kit.Step(60);
             WaitForCloseUpsClosed(kit);
         }),
         .flags = {{"CH2-EditorialOffice_isTableNoteRead", true}},
         .items = {"CH2-KNIFE", "CH2-PAPER-ROLL"},
         .itemsGone = {"CH2-CLIP"},
         .tasksDone = {129, 130, 131, 132}},
        {.name = "the squeezer: the cup and the lemon in, the lever pressed, the juice taken",
         .scene = "CH2-EditorialOffice",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_SQUEEZERCU", "CH2-EditorialOffice-LemonSqueezerCU");
             // The cup goes under before the lemon and the lever. It does not come back as a cup:
             // clicking CATCHER_CUPFULL yields the juice, so both CH2-CUP and CH2-LEMON must be
             // gone afterwards.
             Use(kit, "CH2-CUP", "CATCHER_CUP", 40);
             Use(kit, "CH2-LEMON", "CATCHER_LEMON", 1);
             WaitForInput(kit);
             kit.Step(30);
             ClickOn(kit, "CATCHER_LEVER", 1);
             WaitForInput(kit);
             kit.Step(40);
             ClickOn(kit, "CATCHER_CUPFULL", 0);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-LEMON-JUICE"));
         }),
         .ints = {{"CH2-EditorialOffice_squeezerState", 3}},
         .items = {"CH2-LEMON-JUICE"},
         .itemsGone = {"CH2-CUP", "CH2-LEMON"},
         .tasksDone = {133, 134, 135, 136}},

        // ---- Back in the pharmacy: the note's code, the second search; upstairs.
        {.name = "the note read blank, then the juice brings out the mailbox code",
         .scene = "CH2-Pharmacy",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_TABLE_CU", "CH2-PharmacyFirstFloor-TableDrugsCU");
             // The first click reads the note while it is blank; the juice is then used on the
             // same catcher. Ids such as CATHCER_NOTE are spelled as the data spells them, and
             // CATCHER_ and CATHCER_ both occur, so tidying the spelling here would make the
             // lookup miss.
             ClickOn(kit, "CATHCER_NOTE", 40);
             Use(kit, "CH2-LEMON-JUICE", "CATHCER_NOTE", 1);
             // The note's change runs longer than most, so the wait is given a limit of 600 in
             // place of the default.
             WaitForInput(kit, 600);
             kit.Step(40);
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"isKnowMailBoxCode", 1}},
         .flags = {{"CH2-Pharmacy_isNoteTaken", true}},
         .itemsGone = {"CH2-LEMON-JUICE"},
         .tasksDone = {120, 121, 122}},
        {.name = "the counter's search, second pass: the button",
         .scene = "CH2-Pharmacy",
         .play = Played([](Kit &kit) {
             // The second pass through the same way in. Its button is one of the three things the
             // printing press needs, so the press step has to come later.
             Search(kit, "CATCHER_HO", "CH2-Pharmacy-HOdouble", [](Kit &k) { ContentKit::PlayThePharmacySearch(k, 2); });
         }),
         .ints = {{"PharmacyHoIteration", 3}},
         .items = {"CH2-BUTTON"},
         .tasksDone = {117}},
        {.name = "upstairs: Morgana's jump, the knife cuts the web, the talk and the medallion",
         .scene = "CH2-Pharmacy",
         .play = Played([](Kit &kit) {
             Through(kit, "CATCHER_SECOND_FLOOR", "CH2-PharmacySecondFloor");
             // The order is fixed by the story: the jump has to play before the web can be cut,
             // and the cut brings the cocoon's close-up into reach. Each movie is watched before
             // the next click because the place is not the player's while it runs.
             WatchTheFrame(kit, "MORGANAJUMP_MOVIE", true);
             Use(kit, "CH2-KNIFE", "CATHCER_CLICK_OPEN_COCOON", 5);
             WatchTheFrame(kit, "DECOCONIZATION_MOVIE", true);
             // The knife is not used up by this cut and returns to the inventory. It is cut with
             // three times in all, here, at the press and at the ferry, with a flag for each, and
             // only the ferry's step lists it as gone. Waiting for the inventory to come to rest
             // keeps the next click from meeting the knife on its way back.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.Inventory()->IsIdle(); }, 200));
             Open(kit, "CATCHER_CU_COCOON", "CH2-PharmacySecondFloor-CocoonCU");
             WatchTheFrame(kit, "FIRSTSPEAK_MOVIE", true);
             ClickOn(kit, "CATCHER_TAKE_MEDALLION", 0);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-RED-GLOB"));
             kit.Step(40);
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
         }),
         .ints = {{"Is_Morgana_Jamp_From_Window", 1}, {"CH2-PharmacySecondFloor_cocoonState", 3}},
         .flags = {{"isisParmacyWork_Knife", true}},
         .items = {"CH2-RED-GLOB", "CH2-KNIFE"},
         .tasksDone = {170, 171}},
        {.name = "the chair's search: the spider's part",
         .scene = "CH2-PharmacySecondFloor",
         .play = Played([](Kit &kit) {
             // This search has a single pass, so its player function already fits the pointer
             // Search takes and needs no lambda.
             Search(kit, "CATCHER_CHAIR_HO", "CH2-PharmacySecondFloor-ChairHO", ContentKit::PlayTheChairSearch);
         }),
         .items = {"CH2-PART-OF-SPIDER"},
         .tasksDone = {169}},

        // ---- The type-setting game opens the way to the printing office.
        {.name = "the type-setting game: the red ball put in, skipped; the door to the printing office",
         .scene = "CH2-EditorialOffice",
         .play = Played([](Kit &kit) {
             Through(kit, "CATCHER_MINIGAME", "CH2-Editorial-Office-Minigame-typography");
             kit.Step(50);
             // The red ball is the medallion taken upstairs from the cocoon, which is why this
             // game waits until after the pharmacy's second floor.
             PutIn(kit, {"CH2-RED-GLOB"});
             kit.Step(60);
             Skip(kit);
             BackIn(kit, "CH2-EditorialOffice");
             // The step does not stop at the solved state. It waits for the door to come into play
             // and walks through it, proving that the way to the printing office really opened.
             ASSERT_TRUE(kit.StepUntil([&] { return LocationKit::InPlay(kit, "CATCHER_DOOR"); }, 100));
             kit.Step(60);
             Through(kit, "CATCHER_DOOR", "CH2-PrintingOffice");
         }),
         .ints = {{"CH2-Editorial-Office-Minigame-typography_GAME_STATE", 1}},
         .flags = {{"CH2-EditorialOffice_IsoppenDoor", true}},
         .itemsGone = {"CH2-RED-GLOB"},
         .tasksDone = {152, 153}},
        {.name = "the printing office: the body's movie, the bag's latches, the dossier and the flashlight",
         .scene = "CH2-PrintingOffice",
         .play = Played([](Kit &kit) {
             WatchTheFrame(kit, "CORPSE_MOVIE", true);
             Open(kit, "CATCHER_CORPSECU", "CH2-PrintingOffice-CorpseCU");
             // Both latches have to be undone before the notes and the flashlight can be reached,
             // each with time for its own movement.
             ClickOn(kit, "CATCHER_KEY_LEFT", 40);
             ClickOn(kit, "CATCHER_KEY_RIGHT", 40);
             Open(kit, "CATCHER_CORPSE_NOTESCU", "CH2-PrintingOffice-CorpseCUnote");
             ClickOn(kit, "CATCHER_CORPSE_NOTES_CLICK", 5);
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             Take(kit, "CH2-FLASHLIGHT");
             WaitForCloseUpsClosed(kit);
         }),
         .flags = {{"CH2-PrintingOffice_isFirstVisit", true}, {"CH2-PrintingOffice_isNotesRead", true}},
         .items = {"CH2-FLASHLIGHT"},
         .tasksDone = {137, 138, 139, 140}},

        // ---- The cellar in the dark.
        {.name = "the cellar: the flashlight's frame, the switch, the bottles, the ink and the picture",
         .scene = "CH2-Pharmacy",
         .play = Played([](Kit &kit) {
             Through(kit, "CATCHER_CELLAR", "CH2-Cellar");
             kit.Step(50);
             // The flashlight comes first because the switch is found by its light. It stays
             // behind in the cellar, so it is listed as gone and the flag for the added lamp takes
             // its place.
             Use(kit, "CH2-FLASHLIGHT", "CATHCER_CLICK_ADDLAMP", 1);
             WatchTheFrame(kit, "FLASHLIGHT_MOVIE", true);
             ClickOn(kit, "CATHCER_CLICK_LIGHT", 40);
             Open(kit, "CATCHER_CLOSEUP_BOTTLE", "CH2-Cellar-BottleCU");
             // The two bottles stand before the ink and are moved one at a time. Input is awaited
             // after each, so the second click does not fall into the first bottle's movement.
             ClickOn(kit, "CATCHER_LEFT_BOTTLE", 1);
             WaitForInput(kit);
             ClickOn(kit, "CATCHER_RIGHT_BOTTLE", 1);
             WaitForInput(kit);
             kit.Step(5);
             ClickOn(kit, "CATCHER_INK_BOTTLE", 0);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-INK"));
             WaitForCloseUpsClosed(kit);
             // The cellar's ice is left alone on this visit. It needs the pick, which the table's
             // second search gives much later, and so tasks 108 and 109 are not listed here.
             Open(kit, "CATCHER_CLOSEUP_CORPSE", "CH2-Cellar-CorpseCU");
             ClickOn(kit, "CATCHER_MORGANA_PICTURE", 0);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-MORGANA-PICTURE"));
             WaitForCloseUpsClosed(kit);
         }),
         .flags = {{"CH2-Cellar_IS_LAMP_ADDED", true}, {"CH2-Cellar_IS_LIGHT_TURN_ON", true}},
         .items = {"CH2-INK", "CH2-MORGANA-PICTURE"},
         .itemsGone = {"CH2-FLASHLIGHT"},
         .tasksDone = {105, 106, 107, 110, 111, 112}},

        // ---- Santos's house.
        {.name = "Santos's house: the spiders' movie, the screwdriver, the photos and the ferry lever",
         .scene = "Chapter1-roadfork",
         .play = Played([](Kit &kit) {
             Through(kit, "CATCHER_LEFT_DOOR", "CH2-SantosHouse");
             WatchTheFrame(kit, "SPIDERS_MOVIE", true);
             Open(kit, "CATCHER_CLOSEUP_SCREW", "CH2-SantosHouse-CorpseSantosCU");
             ClickOn(kit, "CATHCER_SCREW_CLICK", 0);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-SCREWDRIVER"));
             WaitForCloseUpsClosed(kit);
             Open(kit, "CATCHER_CLOSEUP_TABLE", "CH2-SantosHouse-TableCU");
             // This is the lever that chapter 1's task list does without. The pier step spends it
             // to bring the ferry back.
             Take(kit, "FERRYLEVER");
             for (const auto &[catcher, closeUp, click] :
                  {std::tuple{"CATCHER_CLOSEUP_FOTO", "CH2-SantosHouse-TableCUphotoSantos", "CATHCER_PHOTO_CLICK"},
                   std::tuple{"CATCHER_CLOSEUP_WADING", "CH2-SantosHouse-TableCUphotoWedding",
                              "CATHCER_WEDING_CLICK"}}) {
                 Open(kit, catcher, closeUp);
                 ClickOn(kit, click, 0);
                 // Clicking a photo puts it away, but the table's close-up remains underneath. The
                 // wait therefore asks whether this photo is still the open one; waiting for no
                 // close-up at all would time out.
                 ASSERT_TRUE(kit.StepUntil([&] { return LocationKit::OpenCloseUpId(kit) != closeUp; }, 200));
                 kit.Step(40);
             }
             WaitForCloseUpsClosed(kit);
         }),
         .flags = {{"CH2-SantosHouse_screwState", true},
                   {"CH2-SantosHouse_photoState", true},
                   {"CH2-SantosHouse_wadingState", true}},
         .items = {"CH2-SCREWDRIVER", "FERRYLEVER"},
         .tasksDone = {176, 177, 178, 179}},
        {.name = "the table's search, first pass: the net",
         .scene = "CH2-SantosHouse",
         .play = Played([](Kit &kit) {
             // The first pass moves the counter to 2. The second pass is not due yet: the first
             // visit aboard the ferry sets Chapter2_SantosHouse_Is_secongIter_Active, and only
             // after that does the walk come back here.
             Search(kit, "CATHCER_HO", "CH2-SantosHouse-TableHOdouble",
                    [](Kit &k) { ContentKit::PlayTheSantosSearch(k, 1); });
         }),
         .ints = {{"Chapter2_SantosHouseHO_Iteration", 2}},
         .items = {"CH2-NET"},
         .tasksDone = {174}},

        // ---- The printing office's stand and press.
        {.name = "the stand: the newspaper away, the screwdriver frees the snake",
         .scene = "CH2-PrintingOffice",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_NEWSPAPERSTANDCU", "CH2-PrintingOffice-NewspaperStandCU");
             ClickOn(kit, "CATCHER_NEWSPAPER", 40);
             // The same catcher serves twice. The screwdriver used on it loosens the snake, and a
             // later plain click takes it, so input has to return between the two.
             Use(kit, "CH2-SCREWDRIVER", "CATCHER_SYMBOLSNAKE", 1);
             WaitForInput(kit);
             kit.Step(40);
             ClickOn(kit, "CATCHER_SYMBOLSNAKE", 0);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-SNAKE-IMAGE"));
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"CH2-PrintingOffice_newspaperState", 3}},
         .items = {"CH2-SNAKE-IMAGE"},
         .itemsGone = {"CH2-SCREWDRIVER"},
         .tasksDone = {141, 142, 143}},
        {.name = "the press: ink, roll and button in, printed by its skip, the knife cuts the number",
         .scene = "CH2-PrintingOffice",
         .play = Played([](Kit &kit) {
             Through(kit, "CATCHER_MINIGAME", "CH2-Printing-Office-MG-newspaper");
             kit.Step(20);
             // Gathers items from three places: the roll from the editorial office, the ink from
             // the cellar and the button from the pharmacy's second pass. All three are spent,
             // while the knife that cuts out the number is still held.
             ContentKit::PrintThePressBySkip(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             BackIn(kit, "CH2-PrintingOffice");
             // The number is awaited after returning to the office, so the step fails if the print
             // was made but never reached the player.
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-615-NUMBER"));
         }),
         .ints = {{"CH2-Printing-Office-MG-newspaper_GAME_STATE", 1}},
         .flags = {{"isisPrintWork_Knife", true}},
         .items = {"CH2-KNIFE", "CH2-615-NUMBER"},
         .itemsGone = {"CH2-PAPER-ROLL", "CH2-INK", "CH2-BUTTON"},
         .tasksDone = {155, 156, 157, 158}},

        // ---- The locker upstairs, the ball chain, Morgana's room.
        {.name = "the snake opens the locker; the locker's search: the spider key",
         .scene = "CH2-PharmacySecondFloor",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CU_LOCKER", "CH2-PharmacySecondFloor-LockerCU");
             // The snake from the printing office's stand is what opens the locker, and only then
             // is the search behind it entered. The spider key found there starts the ball chain.
             Use(kit, "CH2-SNAKE-IMAGE", "CATHCER_CLICK_LOCKER", 1);
             WaitForInput(kit);
             kit.Step(40);
             Search(kit, "CATCHER_LOCKER_HO", "CH2-PharmacySecondFloor-LockerHO", ContentKit::PlayTheLockerSearch);
         }),
         .ints = {{"CH2-PharmacySecondFloor_lockerState", 2}},
         .items = {"CH2-SPIDER-KEY"},
         .itemsGone = {"CH2-SNAKE-IMAGE"},
         .tasksDone = {172, 173}},
        {.name = "the ball chain: the spider key put in, skipped; through the right door",
         .scene = "CH2-SantosHouse",
         .play = Played([](Kit &kit) {
             Through(kit, "CATHCER_TELEPORT_MG", "CH2-Zuma-MG");
             kit.Step(20);
             // Here the item is put in through the game's own object and not through an id, so the
             // concrete type is needed. The fatal check stands between the cast and the first use,
             // as the cast gives null if Through led elsewhere.
             auto *game = dynamic_cast<Mire::Chapter2_Zuma_MiniGame *>(kit.Scene());
             ASSERT_NE(game, nullptr);
             ContentKit::ClickWithItem(kit, "CH2-SPIDER-KEY", game->GetApplyObj());
             kit.Step(120);
             Skip(kit);
             BackIn(kit, "CH2-SantosHouse");
             kit.Step(50);
             Through(kit, "CATHCER_TELEPORT_TO_RIGHT_DOOR", "CH2-MorganaRoom");
         }),
         .ints = {{"CH2-Zuma-MG_GAME_STATE", 1}},
         .flags = {{"CH2-SantosHouse_doorRightState", true}},
         .itemsGone = {"CH2-SPIDER-KEY"},
         .tasksDone = {144, 145}},
        {.name = "the casket: the spider's part put in, skipped, the workshop key taken",
         .scene = "CH2-MorganaRoom",
         .play = Played([](Kit &kit) {
             kit.Step(50);
             // The spider's part comes from the chair's search. The room keeps its own record
             // beside the game's: the game's state is 1 once solved, while casketState reaches 2
             // when the step is over.
             PutInSkipAndTakePrize(kit, kCasket, "CH2-PART-OF-SPIDER", "_payk1_f", "_detal_a");
         }),
         .ints = {{"CH2-Morgana-room-mg-shkatulka_GAME_STATE", 1}, {"CH2-MorganaRoom_casketState", 2}},
         .items = {"CH2-WORKSHOP-KEY"},
         .itemsGone = {"CH2-PART-OF-SPIDER"},
         .tasksDone = {183, 184}},

        // ---- The workshop.
        {.name = "the workshop key opens the left door; Santos's papers; the workshop's search: the hammer",
         .scene = "CH2-SantosHouse",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_DOOR", "CH2-SantosHouse-DoorCU");
             Use(kit, "CH2-WORKSHOP-KEY", "CATHCER_PASTE_KEY", 5);
             // Ends the key's movie at once in place of watching it. The door's close-up then
             // closes by itself, and only after that can the way to the workshop be clicked.
             ASSERT_TRUE(kit.EndMovie("KEY_MOVIE"));
             kit.Step(60);
             WaitForCloseUpsClosed(kit);
             Through(kit, "CATHCER_TELEPORT_TO_LEFT_DOOR", "CH2-Workshop");
             kit.Step(50);
             Open(kit, "CATCHER_PAPERS_CU", "CH2-Workshop-SantosPapersCU");
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             Search(kit, "CATHCER_HO", "CH2-Workshop-HO", ContentKit::PlayTheWorkshopSearch);
         }),
         .flags = {{"CH2-SantosHouse_doorState", true}},
         .items = {"CH2-HAMMER"},
         .itemsGone = {"CH2-WORKSHOP-KEY"},
         .tasksDone = {114, 180}},
        {.name = "the hammer breaks the mirror; the picture board: the picture put in, skipped, the handle taken",
         .scene = "CH2-MorganaRoom",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CU_GLASS", "CH2-MorganaRoom-GlassCU");
             // The mirror has to be broken before the board's way in is clicked, so the hammer
             // comes first. mirrorState is expected at 3 only after the board's game and its prize
             // are done as well.
             Use(kit, "CH2-HAMMER", "CATHCER_HAMMER", 1);
             WaitForInput(kit);
             kit.Step(30);
             PutInSkipAndTakePrize(kit, kBoard, "CH2-MORGANA-PICTURE", "_board-position_f", "_lever_o");
         }),
         .ints = {{"CH2-Morgana-room-mg_GAME_STATE", 1}, {"CH2-MorganaRoom_mirrorState", 3}},
         .items = {"CH2-HANDLE-WITH-WHEEL"},
         .itemsGone = {"CH2-HAMMER", "CH2-MORGANA-PICTURE"},
         .tasksDone = {146, 147, 160}},
        {.name = "the handle unfolds the table; the table game won by its cards; the pump from the hatch",
         .scene = "CH2-Workshop",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_TABLE_CU", "CH2-Workshop-FoldingTableCU");
             // The handle is the picture board's prize, so the table stays folded until Morgana's
             // room is finished. The movie of the unfolding must be over before the table's game
             // can be entered.
             Use(kit, "CH2-HANDLE-WITH-WHEEL", "CATHCER_TABLE_CLOSED", 1);
             ASSERT_TRUE(kit.EndMovie("MEHANIZM_MOVIE"));
             WaitForInput(kit);
             kit.Step(40);
             Through(kit, "CATCHER_MG_TABLE", "CH2-Workshop-MG-table");
             kit.Step(50);
             // This game is won by real moves where others in the walk are skipped, so the winning
             // path is tested as well. The pump is taken only after the return to the workshop,
             // when input is free again.
             ContentKit::PlayTheWorkshopTable(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             BackIn(kit, "CH2-Workshop");
             WaitForInput(kit);
             Take(kit, "CH2-PUMP");
         }),
         .ints = {{"CH2-Workshop-MG-table_GAME_STATE", 1}},
         .flags = {{"CH2-Workshop_IS_TABLE_OPEN", true}, {"CH2-Workshop_IS_PUMP_TAKEN", true}},
         .items = {"CH2-PUMP"},
         .itemsGone = {"CH2-HANDLE-WITH-WHEEL"},
         .tasksDone = {113, 115, 159}},

        // ---- The ferry's interior.
        {.name = "the pier: Morgana leaves on the ferry, the ferry lever brings it back; aboard, its search: the lever",
         .scene = "CH1-Ferry",
         .play = Played([](Kit &kit) {
             // Morgana's departure has to play before the lever is turned. Tasks 98 and 99, the
             // ferry tasks held back from chapter 1's list, are completed here. The step also
             // expects the variable that makes the second search of Santos's table due.
             WatchTheFrame(kit, "FERRY_1_MOVIE", true);
             ContentKit::BringTheFerryIn(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             Through(kit, "FERRY_INSIDE", "CH2-FerryInside");
             kit.Step(50);
             Search(kit, "CATHCER_HO", "CH2-FerryInside-HO", ContentKit::PlayTheFerrySearch);
         }),
         .ints = {{"Chapter2_SantosHouse_Is_secongIter_Active", 1}},
         .flags = {{"CH1-Ferry_IsPlayMorgana", true}, {"CH1-Ferry_IS_LEVER_TURNED", true}},
         .items = {"CH2-LEVER-MG"},
         .itemsGone = {"FERRYLEVER"},
         .tasksDone = {98, 99, 161}},
        {.name = "the pump drains the water; the net over the doll; the knife's last cut, the blank ticket",
         .scene = "CH2-FerryInside",
         .play = Played([](Kit &kit) {
             // The water is pumped out first, because the doll can be netted only once it is
             // drained. The pump comes from the workshop and the net from the first search of
             // Santos's table.
             Use(kit, "CH2-PUMP", "CATHCER_CLICK_ON_PUMP", 1);
             WaitForInput(kit, 600);
             kit.Step(40);
             Use(kit, "CH2-NET", "CATHCER_CLICK_ON_NET_DOLL", 1);
             // Waits for the monologue to begin before watching it to its end. Without this the
             // watch could find nothing playing yet, return at once and leave the talk running
             // over the next clicks.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 100));
             WatchToTheEnd(kit, 600);
             kit.Step(60);
             Open(kit, "CATCHER_CU_DOLL", "CH2-FerryInside-DollCU");
             // The knife's third and last use, after which it must be gone from the inventory. The
             // ticket beneath is still blank; the booth's sudoku turns it into the ferry ticket.
             Use(kit, "CH2-KNIFE", "CATHCER_KNIFE", 1);
             WaitForInput(kit, 600);
             kit.Step(40);
             ClickOn(kit, "CATHCER_TIKED", 0);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-BLANK-TICKET"));
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"CH2-FerryInside_dollState", 3}},
         .flags = {{"isPumpTaken_ch2_ferryinside", true}, {"isFerryWork_Knife", true}},
         .items = {"CH2-BLANK-TICKET"},
         .itemsGone = {"CH2-PUMP", "CH2-NET", "CH2-KNIFE"},
         .tasksDone = {162, 163, 164, 165}},

        // ---- What the ferry's first visit released: the table's second search, the ice.
        {.name = "the table's search, second pass: the pick",
         .scene = "CH2-SantosHouse",
         .play = Played([](Kit &kit) {
             Search(kit, "CATHCER_HO", "CH2-SantosHouse-TableHOdouble",
                    [](Kit &k) { ContentKit::PlayTheSantosSearch(k, 2); });
         }),
         .ints = {{"Chapter2_SantosHouseHO_Iteration", 3}},
         .items = {"CH2-PICK"},
         .tasksDone = {175}},
        {.name = "the pick breaks the cellar's ice in three blows; the ice taken",
         .scene = "CH2-Cellar",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_ICE", "CH2-Cellar-IseCU");
             Use(kit, "CH2-PICK", "CATCHER_ICE", 1);
             WaitForInput(kit);
             // The pick is used once and strikes its three blows by itself. Input coming back does
             // not prove that the pick is spent, so the step also waits for it to leave the
             // inventory before reaching for the ice.
             ASSERT_TRUE(kit.StepUntil([&] { return !kit.HasItem("CH2-PICK"); }, 200));
             ClickOn(kit, "CATCHER_ICE_TAKE", 0);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH2-ISE"));
             WaitForCloseUpsClosed(kit);
         }),
         .flags = {{"CH2-Cellar_IS_ICE_BROKEN", true}},
         .items = {"CH2-ISE"},
         .itemsGone = {"CH2-PICK"},
         .tasksDone = {108, 109}},

        // ---- The booth's sudoku gives the ferry ticket.
        {.name = "the booth's sudoku: the lever and the blank ticket put in, skipped; the ferry ticket",
         .scene = "Ch1-square",
         .play = Played([](Kit &kit) {
             // Needs both finds from the ferry: the lever from the search aboard and the blank
             // ticket from the doll. That is why this chapter 1 game is played only now.
             PlayTheBoothSudoku(kit);
         }),
         .ints = {{"CH1-Square-MG-sydoky_GAME_STATE", 1}},
         .items = {"CH2-FERRY-TICKET"},
         .itemsGone = {"CH2-LEVER-MG", "CH2-BLANK-TICKET"},
         .tasksDone = {185, 186, 187}},

        // ---- The ferry sails.
        {.name = "the ice cools the engine, the ticket punched, the valve pulled into the panel",
         .scene = "CH2-FerryInside",
         .play = Played([](Kit &kit) {
             // Ice, ticket and valve go in this order, each with its own flag. The valve is a
             // plain click and spends nothing, so only the ice and the ticket are listed as gone.
             Open(kit, "CATCHER_CU_ENJINE", "CH2-FerryInside-EnjineCU");
             Use(kit, "CH2-ISE", "CATHCER_CLICK_ICE", 1);
             WaitForInput(kit, 600);
             kit.Step(40);
             WaitForCloseUpsClosed(kit);
             Open(kit, "CATCHER_CU_TIKET", "CH2-FerryInside-PuncherCU");
             Use(kit, "CH2-FERRY-TICKET", "CATHCER_PUT_TIKET", 1);
             WaitForInput(kit, 600);
             kit.Step(40);
             ClickOn(kit, "CATHCER_CLICK_VALVE", 1);
             // Pulling the valve moves the player to the panel without a further click, so the
             // step waits for the scene itself to change. The next step starts from there.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "CH2-MGferry"; }, 200));
             kit.Step(50);
         }),
         .flags = {{"CH2-FerryInside_isIceEnjine", true},
                   {"CH2-FerryInside_isTiket", true},
                   {"CH2-FerryInside_isValveDown", true}},
         .itemsGone = {"CH2-ISE", "CH2-FERRY-TICKET"},
         .tasksDone = {166, 167, 168}},
        {.name = "the panel won by its valves and amounts: the closing movie, then the moorage",
         .scene = "CH2-MGferry",
         .play = Played([](Kit &kit) {
             ContentKit::PlayTheFerryPanel(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             BackIn(kit, "CH2-FerryInside");
             // Back aboard, the closing starts by itself within 300 steps, and the moorage has to
             // follow within 900 more. The movie check between them is an EXPECT, so a missing
             // movie is reported and the sailing is still tested.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 300));
             EXPECT_TRUE(ContentKit::Shown(kit, "PROFIT_MOVIE"));
             ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "CH3-Pier"; }, 900));
         }),
         .ints = {{"CH2-MGferry_GAME_STATE", 1}, {"FERRY_IS_WORKING", 1}},
         .tasksDone = Chapter2Tasks()},
    };
    return steps;
}

// A place entered again at the end: the ways and pick-ups of its ended strands are out of play, its ways on
// in play, and no frame plays.
struct EndState {
    // The two lists are tested differently: an id in done must not take the mouse, and an id in
    // open must be in play. An empty open list simply tests nothing.
    const char *scene;
    std::vector<std::string> done;
    std::vector<std::string> open;
};

// The ferry's interior is left out because it cannot be stood in and looked at: entering it sails
// on to the moorage. EveryPlaceAgain gives it a step of its own. A strand added to a place's steps
// above should have its way in added here too.
const std::vector<EndState> kEndStates = {
    {"CH2-Pharmacy",
     {"CATCHER_SHELF_CU", "CATCHER_TABLE_CU", "CATCHER_HO", "CATCHER_MINIGAME", "CATCHER_CELLAR_OPEN",
      "inv_CH2-CUP_o", "inv_CH2-CROWBAR_o"},
     {"CATCHER_SECOND_FLOOR", "CATCHER_CELLAR"}},
    {"CH2-PharmacySecondFloor",
     {"CATHCER_CLICK_OPEN_COCOON", "CATCHER_CU_COCOON", "CATCHER_CU_LOCKER", "CATCHER_LOCKER_HO",
      "CATCHER_CHAIR_HO"},
     {}},
    {"CH2-Cellar",
     {"CATHCER_CLICK_ADDLAMP", "CATHCER_CLICK_LIGHT", "CATCHER_CLOSEUP_BOTTLE", "CATCHER_CLOSEUP_CORPSE",
      "CATCHER_CLOSEUP_ICE"},
     {}},
    {"CH2-EditorialOffice",
     {"CATCHER_TABLECU", "CATCHER_SQUEEZERCU", "CATCHER_MINIGAME", "inv_CH2-KNIFE_o"},
     {"CATCHER_DOOR"}},
    {"CH2-PrintingOffice", {"CATCHER_CORPSECU", "CATCHER_NEWSPAPERSTANDCU", "CATCHER_MINIGAME"}, {}},
    {"CH2-SantosHouse",
     {"CATCHER_CLOSEUP_SCREW", "CATCHER_CLOSEUP_TABLE", "CATCHER_CLOSEUP_DOOR", "CATHCER_HO", "CATHCER_TELEPORT_MG"},
     {"CATHCER_TELEPORT_TO_LEFT_DOOR", "CATHCER_TELEPORT_TO_RIGHT_DOOR"}},
    {"CH2-MorganaRoom", {"CATCHER_CU_GLASS", "CATCHER_MG_ROOM", "CATCHER_MG_CASKET"}, {}},
    {"CH2-Workshop", {"CATCHER_TABLE_CU", "CATCHER_MG_TABLE", "CATHCER_HO", "inv_CH2-PUMP_o"}, {}},
};

// Makes nine steps, one for each of the eight places and one for the ferry. They expect no
// variables, items or tasks of their own; the checks are all inside their play functions.
std::vector<WalkStep> EveryPlaceAgain() {
    std::vector<WalkStep> steps;
    for (const EndState &place : kEndStates)
        steps.push_back({.name = std::string(place.scene) + " entered again shows its strands ended",
                         .scene = place.scene,
                         .play = Played([place](Kit &kit) {
                             // Nothing is clicked in these steps. They look at the place just as
                             // it is entered, so a movie or window that wrongly came up again
                             // would show here.
                             EXPECT_FALSE(kit.MonologueShown());
                             EXPECT_EQ(LocationKit::InputLayer(kit), 0);
                             for (const std::string &id : place.done)
                                 EXPECT_FALSE(LocationKit::TakesMouse(kit, id)) << id;
                             for (const std::string &id : place.open)
                                 EXPECT_TRUE(LocationKit::InPlay(kit, id)) << id;
                         })});
    // The ferry, solved, sails again at every visit: the closing movie and the moorage.
    steps.push_back({.name = "CH2-FerryInside entered again plays its closing and sails to the moorage",
                     .scene = "CH2-FerryInside",
                     .play = Played([](Kit &kit) {
                         // Has to be the last step, since it leaves the chapter for CH3-Pier. The
                         // monologue is skipped this time, not watched, so sailing is also tested
                         // by that path.
                         ASSERT_TRUE(kit.StepUntil([&] { return kit.MonologueShown(); }, 300));
                         ASSERT_TRUE(kit.SkipMonologues());
                         ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == "CH3-Pier"; }, 900));
                     })});
    return steps;
}

TEST(Walkthrough, chapter2_walkthrough) {
    // The scenes are registered before the kit exists, so that they can be found by their ids as
    // soon as the kit starts and enters them.
    ContentKit::RegisterScenes();
    ContentKit::Kit kit;
    ASSERT_TRUE(kit.FreshStart());
    // A copy, because Chapter2 returns a reference to its constant list and the second round of
    // steps is appended to it. That round must come last: it expects each strand to be finished
    // already.
    std::vector<WalkStep> steps = Chapter2();
    const std::vector<WalkStep> again = EveryPlaceAgain();
    steps.insert(steps.end(), again.begin(), again.end());
    EXPECT_TRUE(SceneKit::Walk(kit, steps));
    // Checked once after the whole walk and with EXPECT, so it reports even when a step has
    // failed. Comparing with an empty list makes a failure print the entries found, not just their
    // number.
    EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
    // Every catcher a player can click in the places and close-ups walked through shows what it is.
    EXPECT_EQ(WalkPlay::TakeCatchersOverNothingDrawn(), std::vector<std::string>());
}

} // namespace Chapter2Walkthrough_test
