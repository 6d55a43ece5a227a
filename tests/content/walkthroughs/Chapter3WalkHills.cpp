// Chapter 3's hills half of the walkthrough: from the street before the station, where the traced sketch
// has opened the forest trail, through the trail, the mountains, the radio station, the cave entrance, the
// underground lake and Morgana's device room to the credits, going back to the seaside where a hills item
// finishes a seaside strand. Each step names what must hold after it.
#include "gameui/InventoryPanel.h"
#include "tests/content/Chapter3Play.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/walkthroughs/Chapter3Walk.h"
#include "tests/content/walkthroughs/WalkPlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Chapter3Walk {

namespace {

using SceneKit::Kit;
using SceneKit::Played;
using SceneKit::WalkStep;
using namespace WalkPlay;

// Reads how many parts the inventory panel has gathered for the spider figures. If the kit has no
// inventory, or has one that is not an InventoryPanel, the cast gives null and the answer is -1.
// That value cannot pass for a real count, since a caller waiting for one more than -1 would need
// 0 and keeps getting -1.
int SpiderParts(Kit &kit) {
    auto *panel = dynamic_cast<Mire::InventoryPanel *>(kit.Inventory());
    return panel ? panel->GetCollectedCount(L"CH3-FIGURE-1-SPIDER") : -1;
}

// A part of the spider figures taken with a click, until it is counted and its window has gone.
void TakeSpiderPart(Kit &kit, const std::string &catcher) {
    // The count is read before the click because the check is relative: with 4 parts held the
    // helper waits for 5. The same code thus serves every spider taken through it, wherever it
    // falls in the story.
    const int parts = SpiderParts(kit);
    ClickOn(kit, catcher, 1);
    // Both halves of the condition matter. The count shows that the part has gone in, and the idle
    // inventory shows that its window no longer stands in the way of the next click. The test is
    // for exactly one more, so a click that counted two parts would run out the limit of 1000 and
    // fail, with the catcher's id in the message.
    ASSERT_TRUE(kit.StepUntil([&] { return SpiderParts(kit) == parts + 1 && kit.Inventory()->IsIdle(); }, 1000))
        << catcher;
    WaitForInput(kit);
}

// The catchers in play and out of it, as a place's strands leave them.
void ExpectCatchers(Kit &kit, const std::vector<std::string> &on, const std::vector<std::string> &off) {
    // EXPECT is used here and not ASSERT, so one wrong catcher does not hide the others: both
    // lists are gone through to the end and each mismatch is printed with its id. Either list may
    // be empty, and then nothing is checked for that side.
    for (const std::string &id : on)
        EXPECT_TRUE(ContentKit::InPlay(kit, id)) << id;
    for (const std::string &id : off)
        EXPECT_FALSE(ContentKit::InPlay(kit, id)) << id;
}

// The steps stand in playing order and lean on each other: an item gained in one is spent in a
// later one, as the rope from the street is in the mountains' pit. A step's scene is where its
// play begins, not where it ends. The plays hold no walk back, so whatever runs the list has to
// bring the player there first. The fields are designated initializers, which must keep the order
// in which WalkStep declares them.
std::vector<WalkStep> HillsSteps() {
    const std::vector<WalkStep> hills = {
        // ---- The street before the station: its search, then the forest trail.
        {.name = "the street's search played for the rope",
         .scene = "CH1-StreetBeforeStation",
         .play = Played([](Kit &kit) {
             // Checked before the first click, so a monologue still on the screen stops the step
             // here instead of showing up later as a click that went astray.
             ASSERT_FALSE(kit.MonologueShown());
             // The ids are plain strings, and both spellings, CATHCER and CATCHER, occur among
             // them. An id has to be written just as the content has it, so a spelling cannot be
             // tidied here alone.
             Through(kit, "CATHCER_HO", "CH1-StreetBeforeStation-HO");
             ContentKit::PlayTheStreetSearch(kit);
             // An ASSERT that fails inside a helper returns from that helper and not from its
             // caller. This check carries the stop outwards, so that the play does not go on to
             // leave a search that was not finished. The later search and puzzle helpers are
             // followed by the same check for the same reason.
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, "CH1-StreetBeforeStation"));
         }),
         .ints = {{"CH1-StreetBeforeStation-HO_complete_no_object_name", 1}},
         .items = {"CH3-ROPE"},
         .tasksDone = {19}},
        {.name = "into the forest: the jar gathers the pollen, the shovel digs up a spider",
         .scene = "CH1-StreetBeforeStation",
         .play = Played([](Kit &kit) {
             kit.Step(30);
             Through(kit, "TELEPORT_TO_FOREST", "CH3-ForestTrail");
             kit.Step(30);
             Open(kit, "CATCHER_FlowersCU", "CH3-ForestTrail-FlowersCU");
             // The jar is swapped for the pollen bank: it must be gone after the step and the bank
             // held. The bank comes by itself once the flower movie has ended, so the play waits
             // for the item and has no click to take it.
             Use(kit, "CH3-EMPTY-JAR", "CATCHER_FLOWER_CLICK", 1);
             ASSERT_TRUE(kit.EndMovie("FLOWER_MOV"));
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-POLLEN-BANK"));
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             Open(kit, "CATCHER_KnollCU", "CH3-ForestTrail-KnollCU");
             // The spade has to be used first, as the spider it digs up is what the next catcher
             // takes. The animation is ended and input awaited in between, so that the click on
             // the spider is not made while the digging still runs.
             Use(kit, "CH3-SPADE", "CATCHER_USE_SPADE", 1);
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "vao_spade"));
             WaitForInput(kit);
             // Later steps that take a spider do not list the figure among their items again. It
             // is held from here on, so its presence would prove nothing new, and the growing
             // count is what shows that another part came in.
             TakeSpiderPart(kit, "CATCHER_TAKE_SPIDER");
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"CH3-ForestTrail_IS_FLOWER_TAKEN", 1},
                  {"CH3-ForestTrail_IS_SPADE_USE", 1},
                  {"CH3-ForestTrail_IS_SPIDER_TAKE", 1}},
         .items = {"CH3-POLLEN-BANK", "CH3-FIGURE-1-SPIDER"},
         .itemsGone = {"CH3-EMPTY-JAR", "CH3-SPADE"},
         .tasksDone = {285, 286, 287}},

        // ---- The cave entrance, first seen: the spider guards the entry.
        {.name = "on to the cave entrance: the spider met in its frame, watched",
         .scene = "CH3-ForestTrail",
         .play = Played([](Kit &kit) {
             Through(kit, "CATCHER_CAVES", "CH3-CaveEntrance");
             kit.Step(30);
             // This first meeting has a catcher of its own and leaves spiderState at 1. The later
             // step with the pollen bank goes to CATCHER_SPIDER_CLICK instead and leaves the state
             // at 2.
             ClickOn(kit, "CATCHER_SPIDER_CLICK_FIRST", 1);
             WatchTheFrame(kit, "SPIDER_MOVIE");
             WaitForInput(kit);
         }),
         .ints = {{"CH3-CaveEntrance_spiderState", 1}},
         .tasksDone = {204}},

        // ---- The mountains, first seen: the entomologist's case, the rope in the pit.
        {.name = "the mountains: the entomologist's case opened, the slingshot, the dot key and his note; the "
                 "empty oiler; the rope lowered into the pit",
         .scene = "CH3-ForestTrail",
         .play = Played([](Kit &kit) {
             // The step starts from the forest trail again, although the one before ended at the
             // cave entrance: the trail is the fork from which both the caves and the mountains
             // are reached.
             Through(kit, "CATCHER_MOUNTAINS", "CH3-Mountains");
             kit.Step(30);
             Take(kit, "CH3-EMPTY-OILER");
             Open(kit, "CATCHER_CU_ENTOMOLOGIST_CORPSE", "CH3-Mountains-EntomologistCorpseCU");
             // The case is opened before the two Takes below, as the slingshot and the dot key
             // come out of it. The step's flags record the opening and each of the two takings
             // separately.
             ClickOn(kit, "CATHCER_OPEN_CASE", 1);
             WaitForInput(kit);
             Take(kit, "CH3-SLINGSHOT");
             Take(kit, "CH3-DOT-BUTTON");
             // The note is a close-up opened from within the corpse's close-up, which has not been
             // closed in between. Its own closing click comes first, and the wait after it covers
             // whatever close-ups are still open.
             Open(kit, "CATCHER_CU_ENTOMOLOGIST_CORPSE_NOTE", "CH3-Mountains-EntomologistCorpseCUnote");
             ClickOn(kit, "CATHCER_CLOSE_NOTE", 1);
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             Open(kit, "CATCHER_CU_PIT", "CH3-Mountains-PitCU");
             Use(kit, "CH3-ROPE", "CATHCER_APP_ROPE", 1);
             WaitForInput(kit);
             // The pit is closed by hand here because its strand is only half done: the rope hangs
             // in it, with ropeState at 1, and the magnet is still to come. When the pit is
             // finished in a later step, the play just waits for the close-up to go.
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
         }),
         .ints = {{"CH3-Mountains_ropeState", 1}},
         .flags = {{"CH3-Mountains_isOpenCase", true},
                   {"CH3-Mountains_isTakeSLINGSHOT", true},
                   {"CH3-Mountains_isTakeBUTTON", true},
                   {"CH3-Mountains_isTakeNOTE", true}},
         .items = {"CH3-SLINGSHOT", "CH3-DOT-BUTTON", "CH3-EMPTY-OILER"},
         .itemsGone = {"CH3-ROPE"},
         .tasksDone = {227, 228, 229, 230, 231, 237}},

        // ---- Back to the garage by the sea: the oiler filled at the tank.
        {.name = "back at the garage: the empty oiler filled at the tank",
         .scene = "CH3-Garage",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_OILTANK_CU", "CH3-Garage-OilTankCU");
             Use(kit, "CH3-EMPTY-OILER", "CATHCER_NEED_OILER", 60);
             // The order is oiler, handle, movie, then the full oiler. Unlike the pollen bank, the
             // filled oiler is picked up with a Take of its own, after the movie has ended and
             // input is back.
             ClickOn(kit, "CATHCER_PUSH_HANDLE", 1);
             ASSERT_TRUE(kit.EndMovie("OIL_MOVIE"));
             WaitForInput(kit);
             kit.Step(20);
             Take(kit, "CH3-FULL-OILER");
             WaitForCloseUpsClosed(kit);
         }),
         .items = {"CH3-FULL-OILER"},
         .itemsGone = {"CH3-EMPTY-OILER"},
         .tasksDone = {238, 239, 240}},

        // ---- The cave entrance: the key in the tree.
        {.name = "the cave entrance: the slingshot brings the key down, the key taken from the grass",
         .scene = "CH3-CaveEntrance",
         .play = Played([](Kit &kit) {
             // The slingshot only brings the key down. The key is then taken in a close-up of its
             // own, and keyState is checked once, at 2, when both parts are done.
             Use(kit, "CH3-SLINGSHOT", "CATCHER_KEY_IN_TREE", 1);
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "SHOTGUN_VAO"));
             WaitForInput(kit);
             Open(kit, "CATCHER_KEYCU", "CH3-CaveEntrance-KeyCU");
             ClickOn(kit, "CATCHER_KEY", 1);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-RADIO-TOWER-KEY"));
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"CH3-CaveEntrance_keyState", 2}},
         .items = {"CH3-RADIO-TOWER-KEY"},
         .itemsGone = {"CH3-SLINGSHOT"},
         .tasksDone = {206, 207}},

        // ---- The mountains: the radio station's door.
        {.name = "the mountains: the lock oiled, the key put in and turned, and into the radio station",
         .scene = "CH3-Mountains",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CU_RADIOSTATION_DOOR", "CH3-Mountains-RadiostationDoorCU");
             // Oil, key and turn must come in this order, with input awaited after each, since the
             // next action works on what the last one left. The oiler and the key are both used
             // up, so neither may be left in the inventory.
             Use(kit, "CH3-FULL-OILER", "CATHCER_OIL_APPLY", 1);
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "OIL_VAO"));
             WaitForInput(kit);
             Use(kit, "CH3-RADIO-TOWER-KEY", "CATHCER_KEY_APPLY", 1);
             WaitForInput(kit);
             ClickOn(kit, "CATHCER_KEY_ROTATE", 1);
             // The turn is followed through the door's own state instead of a named animation: the
             // play goes on as soon as doorState reaches 3 and fails if that has not happened
             // within 300. Walking through before then would be trying a door that is not yet
             // open.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.GameVarInt("CH3-Mountains_doorState") == 3; }, 300));
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             WalkOnThrough(kit, "CATHCER_TO_RADIOSTATION", "CH3-Radiostation");
         }),
         .ints = {{"CH3-Mountains_doorState", 3}},
         .itemsGone = {"CH3-FULL-OILER", "CH3-RADIO-TOWER-KEY"},
         .tasksDone = {234, 235, 236}},

        // ---- The radio station: the battery, the card and the glass; the search's first pass.
        {.name = "the radio station: the battery, the card read, the glass; the search's first pass for the "
                 "magnet",
         .scene = "CH3-Radiostation",
         .play = Played([](Kit &kit) {
             kit.Step(30);
             Take(kit, "CH3-BATTERY");
             Open(kit, "CATCHER_RADIO_CU", "CH3-Radiostation-RadioCU");
             ClickOn(kit, "CATCHER_CARD", 40);
             Take(kit, "CH3-PIECE-GLASS");
             // The radio's close-up is left by hand with its work unfinished: the handle it needs
             // is found later, at the underground lake. The glass taken here is kept for the
             // cocoon there.
             ASSERT_TRUE(LocationKit::CloseCloseUp(kit));
             Through(kit, "CATHCER_HO", "CH3-Radiostation-HOdouble");
             // The same helper plays both passes of this search. The first yields the magnet and
             // leaves the iteration at 2.
             ContentKit::PlayTheRadioSearch(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, "CH3-Radiostation"));
         }),
         .ints = {{"Chapter3_RadiostationHO_Iteration", 2}},
         .flags = {{"CH3-Radiostation_Is_card_readed", true}, {"CH3-Radiostation_Is_glas_taken", true}},
         .items = {"CH3-BATTERY", "CH3-PIECE-GLASS", "CH3-MAGNET"},
         .tasksDone = {259, 260, 265}},
        {.name = "the telegraph game played: the dot key put in, SOS, WASP and SPIDER keyed",
         .scene = "CH3-Radiostation",
         .play = Played([](Kit &kit) {
             Through(kit, "CATCHER_MG", "CH3-Radiostation-MorseCodeMG");
             kit.Step(50);
             // The dot key is put in as part of this helper, which is why the play has no Use for
             // it and yet the step expects it gone from the inventory.
             ContentKit::KeyTheMorseWords(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             BackIn(kit, "CH3-Radiostation");
             kit.Step(30);
         }),
         .ints = {{"CH3-Radiostation-MorseCodeMG_GAME_STATE", 1}},
         .flags = {{"CH3-Radiostation_IS_MG_WIN", true}},
         .itemsGone = {"CH3-DOT-BUTTON"},
         .tasksDone = {212, 213}},
        {.name = "the search's second pass for the awl",
         .scene = "CH3-Radiostation",
         .play = Played([](Kit &kit) {
             // The second pass goes in by the same catcher and is played by the same helper as the
             // first. What tells the two apart is the result: the iteration moves from 2 to 3, and
             // the item is the awl instead of the magnet.
             Through(kit, "CATHCER_HO", "CH3-Radiostation-HOdouble");
             ContentKit::PlayTheRadioSearch(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             ASSERT_TRUE(LocationKit::LeaveCompletedSearch(kit, "CH3-Radiostation"));
         }),
         .ints = {{"Chapter3_RadiostationHO_Iteration", 3}},
         .items = {"CH3-AWL"},
         .tasksDone = {266}},

        // ---- The mountains: the jackhammer and the pit.
        {.name = "the mountains: the battery in the jackhammer, its lid shut, the jackhammer taken; the magnet "
                 "on the rope pulls a spider out of the pit",
         .scene = "CH3-Mountains",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CU_JACKHAMMER", "CH3-Mountains-JackhammerCU");
             // Three actions take the jackhammer through to its last state, 3: the battery goes
             // in, the click shuts the lid, and the next click takes the tool. Each waits for
             // input first, because a click made while the last action still plays could be lost.
             Use(kit, "CH3-BATTERY", "CATHCER_APPLY_BATTERY", 1);
             WaitForInput(kit);
             ClickOn(kit, "CATHCER_BATTERY_CLICK", 1);
             WaitForInput(kit);
             ClickOn(kit, "CATHCER_TAKE_JACKHAMMER", 1);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-JACKHAMMER"));
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             Open(kit, "CATCHER_CU_PIT", "CH3-Mountains-PitCU");
             Use(kit, "CH3-MAGNET", "CATHCER_APP_MAGNET", 1);
             WaitForInput(kit);
             // TakeSpiderPart does not fit here, because the rope's animation has to be ended
             // between the click and the count. The same check is therefore written out: the count
             // is read before the click, and one more is awaited with the inventory idle.
             const int parts = SpiderParts(kit);
             ClickOn(kit, "CATHCER_TAKE_FIGURE", 1);
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "ROPE_VAO"));
             ASSERT_TRUE(kit.StepUntil([&] { return SpiderParts(kit) == parts + 1 && kit.Inventory()->IsIdle(); }, 1000));
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"CH3-Mountains_jackhammerState", 3}, {"CH3-Mountains_ropeState", 3}},
         .items = {"CH3-JACKHAMMER"},
         .itemsGone = {"CH3-BATTERY", "CH3-MAGNET"},
         .tasksDone = {224, 225, 226, 232, 233}},

        // ---- The cave entrance: the wasp, the fight, the face.
        {.name = "the cave entrance: the wasp arrives (watched); the pollen bank sets the spider on it, the "
                 "fight watched; the awl prises the face off the tree",
         .scene = "CH3-CaveEntrance",
         .play = Played([](Kit &kit) {
             // Nothing is clicked before this: the wasp's arrival starts by itself once the player
             // is at the cave entrance, so the play begins by watching. Its end must be reached
             // before the pollen bank can be used.
             WatchTheFrame(kit, "SPIDER_WASP_COME");
             WaitForInput(kit);
             Use(kit, "CH3-POLLEN-BANK", "CATCHER_SPIDER_CLICK", 1);
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "BANK_VAO"));
             // The bank's animation comes first and the fight after it, so they are waited for in
             // that order. Both spiderState and waspState must stand at 2 afterwards.
             WatchTheFrame(kit, "SPIDER_WASP_FIGHT_MOVIE");
             WaitForInput(kit);
             Open(kit, "CATCHER_TREECU", "CH3-CaveEntrance-TreeCU");
             // The awl is spent on the face, and the face is what the family album in the child
             // room lacks. That is why the next step goes back to the seaside.
             Use(kit, "CH3-AWL", "CATCHER_FACE", 1);
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "FACE_VAO"));
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-MORGANA-MOTHER-FACE"));
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"CH3-CaveEntrance_spiderState", 2}, {"CH3-CaveEntrance_waspState", 2}},
         .flags = {{"CH3-CaveEntrance_IsPlayWasp", true}, {"CH3-CaveEntrance_isFaceTaken", true}},
         .items = {"CH3-MORGANA-MOTHER-FACE"},
         .itemsGone = {"CH3-POLLEN-BANK", "CH3-AWL"},
         .tasksDone = {205, 208}},

        // ---- Back to the child room: the family album.
        {.name = "back in the child room: the face completes the family album (played), the seal",
         .scene = "CH3-MorganaChildroom",
         .play = Played([](Kit &kit) {
             Through(kit, "CATCHER_MINIGAME", "CH3-MorganaChildroom-albumMG");
             kit.Step(50);
             // The helper both places the face and finishes the album. The seal is in the
             // inventory afterwards without a Take in this play, and it is the key to the stone
             // door.
             ContentKit::PlayTheFamilyAlbum(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             BackIn(kit, "CH3-MorganaChildroom");
         }),
         .ints = {{"CH3-MorganaChildroom-albumMG_GAME_STATE", 1}},
         .items = {"CH3-SEAL"},
         .itemsGone = {"CH3-MORGANA-MOTHER-FACE"},
         .tasksDone = {299}},

        // ---- The cave entrance: the seal opens the door to the lake.
        {.name = "the cave entrance: the seal opens the stone door, and on to the underground lake",
         .scene = "CH3-CaveEntrance",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_ENTRYCU", "CH3-CaveEntrance-EntryCU");
             // The seal is used up in opening the entry. The close-up must have gone before the
             // door behind it can be clicked, hence the wait and the short run of steps before
             // going through.
             Use(kit, "CH3-SEAL", "CATCHER_ENTRY_KEY", 40);
             WaitForCloseUpsClosed(kit);
             kit.Step(60);
             Through(kit, "CATCHER_DOOR", "CH3-UndergroudLake");
         }),
         .flags = {{"CH3-CaveEntrance_isEntryOpen", true}},
         .itemsGone = {"CH3-SEAL"},
         .tasksDone = {209}},

        // ---- The underground lake: the handle and the gem.
        {.name = "the underground lake: the radio's handle picked up; the jackhammer breaks the gem out, the "
                 "gem taken",
         .scene = "CH3-UndergroudLake",
         .play = Played([](Kit &kit) {
             kit.Step(30);
             Take(kit, "CH3-RADIO-HANDLE");
             Open(kit, "CATCHER_CLOSEUP_GEM", "CH3-UndergroudLake-GemCU");
             // The jackhammer does not hand over the gem. It breaks it loose, and a separate click
             // takes it once the animation has ended, which is why two flags are checked, one for
             // the work and one for the taking.
             Use(kit, "CH3-JACKHAMMER", "CATHCER_JACKHAMMER_APP", 1);
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "diamond"));
             WaitForInput(kit);
             kit.Step(60);
             ClickOn(kit, "CATHCER_CLICK_TAKE_DIAMOND", 1);
             ASSERT_TRUE(LocationKit::WaitForItem(kit, "CH3-GEM"));
             WaitForCloseUpsClosed(kit);
         }),
         .flags = {{"CH3-UndergroudLake_isDiamondWork", true}, {"CH3-UndergroudLake_isDiamondTake", true}},
         .items = {"CH3-RADIO-HANDLE", "CH3-GEM"},
         .itemsGone = {"CH3-JACKHAMMER"},
         .tasksDone = {292, 293, 294}},

        // ---- The radio station: the radio tuned.
        {.name = "the radio station: the handle put in and pushed, the third station tuned, the spider behind "
                 "the radio's door",
         .scene = "CH3-Radiostation",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_RADIO_CU", "CH3-Radiostation-RadioCU");
             Use(kit, "CH3-RADIO-HANDLE", "CATCHER_RADIO_HANDLE", 1);
             // The handle has to have left the inventory before it is pushed. Putting it in and
             // pushing it are two actions on two different catchers, CATCHER_RADIO_HANDLE and
             // CATCHER_RADIO_HANDLE_ON.
             ASSERT_TRUE(kit.StepUntil([&] { return !kit.HasItem("CH3-RADIO-HANDLE"); }, 200));
             ClickOn(kit, "CATCHER_RADIO_HANDLE_ON", 1);
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "HANDLE_VAO"));
             WaitForInput(kit);
             // The stored value is not the number in the button's id: after CATCHER_BUTTON_3 the
             // step expects BUTTON-PUSHED to be 2.
             ClickOn(kit, "CATCHER_BUTTON_3", 1);
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "SPIDER_VAO"));
             WaitForInput(kit);
             // The thing clicked here is the item's own object in the close-up and not a catcher,
             // but the helper works the same way, as it just clicks the id it is given and watches
             // the count.
             TakeSpiderPart(kit, "inv_CH3-FIGURE-1-SPIDER_o");
             WaitForCloseUpsClosed(kit);
         }),
         .ints = {{"CH3-Radiostation_BUTTON-PUSHED", 2}},
         .flags = {{"CH3-Radiostation_IS_CH3-RADIO-HANDLE_PUSHED", true},
                   {"CH3-Radiostation_Is_spider_taken", true}},
         .itemsGone = {"CH3-RADIO-HANDLE"},
         .tasksDone = {261, 262, 263, 264}},

        // ---- The underground lake: the sister, the disks, the vault.
        {.name = "the underground lake: the glass cuts the cocoon; the sister's speech skipped; her spider",
         .scene = "CH3-UndergroudLake",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CLOSEUP_COCON", "CH3-UndergroudLake-CocoonCU");
             Use(kit, "CH3-PIECE-GLASS", "CATHCER_CLICK_GLASS_APP", 1);
             ASSERT_TRUE(kit.EndMovie("DECOCONATION_MOVIE"));
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             kit.Step(80);
             // The sister's close-up can be opened once the cocoon has been cut and its close-up
             // has gone, so the two strands have to be played in this order.
             Open(kit, "CATCHER_CLOSEUP_SISTER", "CH3-UndergroudLake-SisterCU");
             ASSERT_TRUE(kit.SkipMonologues());
             // Skipping the monologue is not taken as proof that the speech is over. The play
             // waits for the flag that records it, and only then reaches for the spider.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.GameVarFlag("CH3-UndergroudLake_isSisterSpeak"); }, 300));
             kit.Step(20);
             TakeSpiderPart(kit, "CATHCER_TAKE_SPIDER");
             WaitForCloseUpsClosed(kit);
         }),
         .flags = {{"CH3-UndergroudLake_isCoconApp", true},
                   {"CH3-UndergroudLake_isSisterSpeak", true},
                   {"CH3-UndergroudLake_isSisterTake", true}},
         .itemsGone = {"CH3-PIECE-GLASS"},
         .tasksDone = {295, 296}},
        {.name = "the lake's disks played home with the gem set in: the vault opens, and through it to Morgana",
         .scene = "CH3-UndergroudLake",
         .play = Played([](Kit &kit) {
             Through(kit, "CATHCER_TELEPORT_MG", "CH3-UndergroudLake-MG");
             kit.Step(50);
             // The gem is set in by this helper, so the step expects it gone although no Use is
             // seen here. The win also opens the vault, which is_door_open records and the walk
             // into the device room then relies on.
             ContentKit::PlayTheLakeDisks(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             BackIn(kit, "CH3-UndergroudLake");
             kit.Step(60);
             Through(kit, "CATHCER_TELEPORT_MORGANA_DEVICE", "CH3-MorganaDevice");
         }),
         .ints = {{"CH3-UndergroudLake-MG_GAME_STATE", 1}},
         .flags = {{"CH3-UndergroudLake_is_door_open", true}},
         .itemsGone = {"CH3-GEM"},
         .tasksDone = {215}},

        // ---- Morgana's device room: the conversation and the niche handle.
        {.name = "Morgana's device room: her conversation watched; the niche handle picked up",
         .scene = "CH3-MorganaDevice",
         .play = Played([](Kit &kit) {
             kit.Step(30);
             Open(kit, "CATCHER_CLOSEUP_MORGANA", "CH3-MorganaDevice-MorganaCU");
             // This conversation is played out to its end, where the sister's was skipped, so that
             // both ways through a speech are covered in this half.
             WatchToTheEnd(kit, 2600);
             WaitForCloseUpsClosed(kit);
             kit.Step(30);
             Take(kit, "CH3-NICHE-HANDLE");
         }),
         .flags = {{"CH3-MorganaDevice_isOpennedCloseapP", true}},
         .items = {"CH3-NICHE-HANDLE"},
         .tasksDone = {290, 291}},

        // ---- The cave entrance: the cache and its photo album.
        {.name = "the cave entrance: the niche handle as the cache's lever, pulled; the photo album played: "
                 "the inhibitor and a spider",
         .scene = "CH3-CaveEntrance",
         .play = Played([](Kit &kit) {
             Open(kit, "CATCHER_CACHECU", "CH3-CaveEntrance-CacheCU");
             // The same catcher is used twice with different meanings: first it receives the niche
             // handle, then a plain click pulls the lever that the handle has become.
             Use(kit, "CH3-NICHE-HANDLE", "CATCHER_LEVER", 40);
             ClickOn(kit, "CATCHER_LEVER", 1);
             ASSERT_TRUE(LocationKit::EndVertexAnimation(kit, "STONE_VAO"));
             WaitForInput(kit);
             WaitForCloseUpsClosed(kit);
             // The closed close-up's shade lies over the cache a moment longer.
             int x = 0, y = 0;
             // Just the answer of PointOf matters: it tells whether the catcher can be clicked
             // yet. The point it writes to x and y is not used, and the kit's reason for refusing
             // is printed if the wait runs out.
             ASSERT_TRUE(kit.StepUntil([&] { return kit.PointOf("CATCHER_CACHECU", x, y); }, 300)) << kit.refusal;
             Open(kit, "CATCHER_CACHECU", "CH3-CaveEntrance-CacheCU");
             // The album is entered from inside the reopened close-up. The first opening served
             // the lever, and this second one leads to the game, after which cacheState must be 2.
             Through(kit, "CATCHER_MG", "CH3-CaveEntrance-AdultSecretMG");
             kit.Step(50);
             ContentKit::PlayTheCaveAlbum(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             BackIn(kit, "CH3-CaveEntrance");
             kit.Step(30);
         }),
         .ints = {{"CH3-CaveEntrance_cacheState", 2}, {"CH3-CaveEntrance-AdultSecretMG_GAME_STATE", 1}},
         .items = {"CH3-BULB-INHIBITOR"},
         .itemsGone = {"CH3-NICHE-HANDLE"},
         .tasksDone = {210, 211, 297}},

        // ---- Morgana's device: the last puzzle and the end of the story.
        {.name = "Morgana's device played: the nine spiders and the inhibitor in, the figures out of each "
                 "other's lines; the final video under the closing monologue, and the credits",
         .scene = "CH3-MorganaDevice",
         .play = Played([](Kit &kit) {
             Through(kit, "PH_CH3_MorganaDevice_to_MG", "CH3-MorganaDevice-MG");
             kit.Step(50);
             // The gathered spiders and the inhibitor go into the device in this helper, so both
             // must be missing from the inventory afterwards. A spider not collected earlier would
             // come to light here at the latest.
             ContentKit::PlayTheDevice(kit);
             ASSERT_FALSE(::testing::Test::HasFatalFailure());
             BackIn(kit, "CH3-MorganaDevice");
             // The play is handed the general kit, but the count of credits requests is read
             // through ContentKit's own type. A static_cast is not checked at run time, so these
             // steps have to be run on a kit that really is a ContentKit::Kit.
             auto &content = static_cast<ContentKit::Kit &>(kit);
             ASSERT_TRUE(kit.StepUntil([&] { return content.CreditsRequests() > 0; }, 4000));
             kit.Step(100);
             // The wait above ends at the first request, so it cannot tell one from several. After
             // 100 more steps the count must still be 1; a second request within that time would
             // make it 2 and fail.
             EXPECT_EQ(content.CreditsRequests(), 1);
         }),
         .ints = {{"IS_GAME_WIN_113", 1}, {"CH3-MorganaDevice-MG_GAME_STATE", 1}},
         .itemsGone = {"CH3-FIGURE-1-SPIDER", "CH3-BULB-INHIBITOR"},
         .tasksDone = {300, 301, 302}},

        // ---- Afterwards, each place of the hills entered again shows every strand at its end.
        {.name = "the forest trail entered again: flowers and knoll done",
         .scene = "CH3-ForestTrail",
         .play = Played([](Kit &kit) {
             // The revisiting steps carry no expected variables or items; what they prove is
             // checked in the play itself. The ways onward must still be in play while the
             // catchers of finished strands are out of it.
             ExpectCatchers(kit, {"CATCHER_MOUNTAINS", "CATCHER_CAVES"},
                            {"CATCHER_ALL", "CATCHER_FlowersCU", "CATCHER_KnollCU"});
             // An alpha of 0 means that the patch is fully transparent, so the picture shows the
             // place as it was left and not as it was first found.
             EXPECT_EQ(ContentKit::Alpha(kit, "CH3-ForestTrail_knoll-patch_f"), 0);
             EXPECT_EQ(ContentKit::Alpha(kit, "CH3-ForestTrail_figure-1-spider-patch_f"), 0);
         })},
        {.name = "the mountains entered again: jackhammer taken, door open, pit emptied, the corpse searched",
         .scene = "CH3-Mountains",
         .play = Played([](Kit &kit) {
             // The corpse still answers a click, but through a different catcher: the one that
             // opened its close-up is out of play now that the case and the note are done.
             ExpectCatchers(kit, {"CATHCER_TO_RADIOSTATION", "CATHCER_CLICK_ON_CORPSE"},
                            {"CATCHER_CU_JACKHAMMER", "CATCHER_CU_RADIOSTATION_DOOR", "CATCHER_CU_PIT",
                             "CATCHER_CU_ENTOMOLOGIST_CORPSE"});
             EXPECT_EQ(ContentKit::Alpha(kit, "CH3-Mountains_close-bag-patch_f"), 0);
         })},
        {.name = "the radio station entered again: the radio, the telegraph game and both searches done",
         .scene = "CH3-Radiostation",
         .play = Played([](Kit &kit) {
             // The first list is empty, so this checks only what must be gone. The search's
             // catcher is among them: after the two passes a third must not be on offer.
             ExpectCatchers(kit, {}, {"CATCHER_RADIO_CU", "CATCHER_MG", "CATHCER_HO"});
             EXPECT_FALSE(ContentKit::Shown(kit, "inv_CH3-BATTERY_o"));
         })},
        {.name = "the cave entrance entered again: spider and wasp gone, key, face and cache done, the door open",
         .scene = "CH3-CaveEntrance",
         .play = Played([](Kit &kit) {
             // Coming back must not start a speech again. The lake is held to the same rule, while
             // the device room below is expected to speak.
             EXPECT_FALSE(kit.MonologueShown());
             ExpectCatchers(kit, {"CATCHER_DOOR"},
                            {"CATCHER_SPIDER_CLICK_FIRST", "CATCHER_SPIDER_CLICK", "CATCHER_WASP_CLICK",
                             "CATCHER_KEY_IN_TREE", "CATCHER_KEYCU", "CATCHER_TREECU", "CATCHER_ENTRYCU",
                             "CATCHER_CACHECU"});
             EXPECT_EQ(ContentKit::Alpha(kit, "CH3-CaveEntrance_wasp-patch_f"), 0);
             EXPECT_EQ(ContentKit::Alpha(kit, "CH3-CaveEntrance_morgana-mother-face_f"), 0);
         })},
        {.name = "the underground lake entered again: gem, cocoon and sister done, the vault open",
         .scene = "CH3-UndergroudLake",
         .play = Played([](Kit &kit) {
             EXPECT_FALSE(kit.MonologueShown());
             ExpectCatchers(kit, {"CATHCER_TELEPORT_MORGANA_DEVICE"},
                            {"CATHCER_TELEPORT_MG", "CATCHER_CLOSEUP_GEM", "CATCHER_CLOSEUP_COCON",
                             "CATCHER_CLOSEUP_SISTER"});
             // The two ends of the alpha range are checked together: the whole cocoon's picture
             // must be invisible at 0, and the IDLE one fully opaque at 255.
             EXPECT_EQ(ContentKit::Alpha(kit, "KOKON_CELIY_VAO"), 0);
             EXPECT_EQ(ContentKit::Alpha(kit, "IDLE"), 255);
         })},
        {.name = "Morgana's device room entered again: the conversation over, the ending plays again",
         .scene = "CH3-MorganaDevice",
         .play = Played([](Kit &kit) {
             ExpectCatchers(kit, {"CATHCER_CLICK_MORGANA_CLICK"}, {"CATCHER_CLOSEUP_MORGANA"});
             // Here a monologue is expected, unlike at the cave entrance and the lake: with the
             // game already won, entering the room starts the ending again.
             EXPECT_TRUE(kit.MonologueShown());
         })},
    };
    return hills;
}

} // namespace

// The list is built on the first call and kept until the program ends, so the reference stays
// valid and later calls get the same steps. Building it inside the function also keeps it clear of
// the unspecified order in which globals of different source files are set up.
const std::vector<SceneKit::WalkStep> &Hills() {
    static const std::vector<SceneKit::WalkStep> steps = HillsSteps();
    return steps;
}

} // namespace Chapter3Walk
