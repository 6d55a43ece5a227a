/*
 * Plays chapter-2 searches and mini-games by sending clicks and carries to the scene that the
 * given kit has on screen, and stepping the kit so that the scene can react. The searches share
 * one shape: plain finds, then objects that must be uncovered by a tool, a door or a drawer, then
 * a wait for completion. The orders are fixed scripts, so a find that follows an action depends on
 * that action having finished. The kit carries the state from call to call; the only other shared
 * data is the constant card table. A failed ASSERT leaves just the function it stands in, which is
 * why callers have to look at HasFatalFailure.
 */
#include "tests/content/Chapter2Play.h"

#include "content/hidden_object/Chapter2_FerryInsideHO.h"
#include "content/hidden_object/Chapter2_PharmacySecondFloorLockerHO.h"
#include "content/hidden_object/Chapter2_PharmacySecondFlorHO.h"
#include "content/hidden_object/Chapter2_SantosHouseHO.h"
#include "content/hidden_object/Chapter2_Workshop_HO.h"
#include "content/minigames_ch1_ch2/Chapter2_Ferry_MiniGame.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "scenes/MiniGameSceneBase.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace ContentKit {

namespace {

// Yields null when the scene on screen is of another type, so a caller asserts on the result
// before it asks the search for its tools.
template <class Search> Search *SearchOnScreen(SceneKit::Kit &kit) {
    return dynamic_cast<Search *>(kit.Scene());
}

// Looks for the names in list order and stops at the first one that fails. The prefix is glued on
// as it is, so it has to bring its own trailing underscore.
void FindAll(SceneKit::Kit &kit, const std::string &prefix, const std::vector<std::string> &names) {
    for (const std::string &name : names)
        ASSERT_TRUE(Find(kit, prefix + name)) << prefix + name << ": " << kit.refusal;
}

// The steps are a fixed pause, not a wait for a condition. Callers that pass 0 follow up with
// WaitForInput, which lasts as long as the scene needs.
void ClickAndWait(SceneKit::Kit &kit, const std::string &id, int steps) {
    ASSERT_TRUE(kit.Click(id)) << id << ": " << kit.refusal;
    kit.Step(steps);
}

// A piece picked up with a click on what the player sees of it and dropped with a click where the target
// lies (the carried piece's cover lies over it), until the scene takes input again.
void CarryByClicks(SceneKit::Kit &kit, const std::string &piece, const std::string &target) {
    ASSERT_TRUE(kit.ClickObject(ShownObject(kit, piece))) << piece << ": " << kit.refusal;
    kit.Step(30);
    int x = 0, y = 0;
    // The spot is read after the pick-up has had its 30 steps, so the drop goes to where the
    // target lies at that moment.
    ASSERT_TRUE(kit.SpotOf(target, x, y)) << target;
    kit.ClickAt(x, y);
    kit.Step(30);
    ASSERT_TRUE(WaitForInput(kit)) << piece;
    kit.Step(50);
}

// A drawer of the Santos table opened, its object of the pass found, the drawer shut again.
void FindInDrawer(SceneKit::Kit &kit, const std::string &drawer, const std::string &object) {
    // The drawer name is the middle of two ids: LEFT_TOP gives CATCHER_LEFT_TOP_BOX_OPEN, then
    // CATCHER_LEFT_TOP_BOX_CLOSE. The object must be found between the two clicks, while the
    // drawer is open.
    ClickAndWait(kit, "CATCHER_" + drawer + "_BOX_OPEN", 40);
    ASSERT_TRUE(Find(kit, object)) << object;
    ClickAndWait(kit, "CATCHER_" + drawer + "_BOX_CLOSE", 40);
}

// Where each of the table game's cards goes in the device.
const struct {
    // Ids without the game's prefix, in order of device place 00 to 09. The number after the last
    // underscore is the same on both sides but padded differently (-08 goes to -8, 009 to 09), so
    // one id can't be copied from the other.
    const char *box, *device;
} kTableSolution[] = {{"boxCard06_009", "inDeviceCard00_09"}, {"boxCard08_-08", "inDeviceCard01_-8"},
                      {"boxCard05_008", "inDeviceCard02_08"}, {"boxCard10_-03", "inDeviceCard03_-3"},
                      {"boxCard04_006", "inDeviceCard04_06"}, {"boxCard01_001", "inDeviceCard05_01"},
                      {"boxCard03_005", "inDeviceCard06_05"}, {"boxCard07_-09", "inDeviceCard07_-9"},
                      {"boxCard02_002", "inDeviceCard08_02"}, {"boxCard09_-04", "inDeviceCard09_-4"}};

} // namespace

// Any pass other than 1 plays the second list.
void PlayThePharmacySearch(SceneKit::Kit &kit, int pass) {
    const std::string p = "CH2-Pharmacy-HOdouble_";
    if (pass == 1) {
        // Inventory objects have ids of their own without the scene prefix, so they go through
        // Find directly and not through FindAll.
        ASSERT_TRUE(Find(kit, "inv_CH2-CLIP_o"));
        FindAll(kit, p,
                {"postcard-ho1_o", "hand-ho1_o", "skull-ho1_o", "feather-ho1_o", "gun-ho1_o", "belt-ho1_o",
                 "amanita-ho1_o", "wand-ho1_o"});
        // The crane's water lifts the duck; the glass cutter opens the cell; the cupboard hides the fork.
        ClickAndWait(kit, "CATHCER_CRANE", 30);
        // The duck is looked for only once the crane's action has given input back and 30 more
        // steps have passed.
        ASSERT_TRUE(WaitForInput(kit));
        kit.Step(30);
        FindAll(kit, p, {"duck-ho1_o"});
        CarryByClicks(kit, p + "glass-cutter-ho1_a", "CATHCER_CELLULE");
        FindAll(kit, p, {"nut-ho1_o"});
        ClickAndWait(kit, "CATHCER_DOOR_CLOSE", 30);
        FindAll(kit, p, {"fork-ho1_o"});
    } else {
        ASSERT_TRUE(Find(kit, "inv_CH2-BUTTON_o"));
        FindAll(kit, p,
                {"medicine-chest-ho2_o", "butterfly1_1", "butterfly2_1", "splint-ho2_o", "spider-ho2_o",
                 "monkey-ho2_o", "hat-ho2_o", "candle-ho2_o", "soap-ho2_o", "horse-ho2_o"});
        // The cheese lures the mouse off the heart; the two flasks grow the crystal.
        CarryByClicks(kit, p + "cheese_a", "CATHCER_CAGE_MOUSE");
        FindAll(kit, p, {"mechanical-heart-ho2_o"});
        kit.Step(30);
        CarryByClicks(kit, p + "red-bulb-ho2_a", "CATHCER_JAR");
        // Both flasks go into the same jar one after the other. CarryByClicks returns only after
        // input is back, so the second pick-up doesn't run into the first pour.
        CarryByClicks(kit, p + "pink-bulb-ho2_a", "CATHCER_JAR");
        FindAll(kit, p, {"krystall-ho2_o"});
    }
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheChairSearch(SceneKit::Kit &kit) {
    auto *search = SearchOnScreen<Mire::Chapter2_PharmacySecondFlorHO>(kit);
    ASSERT_NE(search, nullptr);
    const std::string p = "CH2-PharmacySecondFloor-ChairHO_";
    FindAll(kit, p, {"bear_o", "cane_o", "key_o", "magnifier_o", "women-shoes_o", "hanger_o"});
    ASSERT_TRUE(Find(kit, "inv_CH2-PART-OF-SPIDER_o"));
    ClickAndWait(kit, "CATCHER_BOX_CLOSE", 40);
    FindAll(kit, p, {"enema-CRISPER_o"});
    ASSERT_TRUE(kit.Click("CATCHER_TABLE")) << kit.refusal;
    ASSERT_TRUE(WaitForInput(kit));
    kit.Step(40);
    // The table takes three actions in a row: a click, the knife, and a click again. Each is given
    // time to settle before the next, and the spoon is looked for only after the third.
    ASSERT_TRUE(Carry(kit, search->GetKnife(), "CATCHER_TABLE"));
    kit.Step(40);
    ASSERT_TRUE(kit.Click("CATCHER_TABLE")) << kit.refusal;
    ASSERT_TRUE(WaitForInput(kit));
    kit.Step(40);
    FindAll(kit, p, {"spoon-CRISPER_o"});
    // The poison has to reach the rose before the dead rose can be looked for; in the same way the
    // curtain rope comes before the rifle and the dog.
    ASSERT_TRUE(Carry(kit, search->GetPoison(), "CATCHER_ROSE"));
    kit.Step(40);
    FindAll(kit, p, {"dead-rose_o"});
    ASSERT_TRUE(Carry(kit, search->GetCurtainRope(), "CATCHER_CURTAIN"));
    kit.Step(40);
    FindAll(kit, p, {"rifle_o", "dog_o"});
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheLockerSearch(SceneKit::Kit &kit) {
    auto *search = SearchOnScreen<Mire::Chapter2_PharmacySecondFloorLockerHO>(kit);
    ASSERT_NE(search, nullptr);
    const std::string p = "CH2-PharmacySecondFloor-LockerHO_";
    FindAll(kit, p,
            {"glass-bowl_o", "tie_o", "chessman_o", "pendent_o", "banana_o", "postcard_o", "letter-F_o",
             "heart-6_2", "duck-in-chair_1"});
    // The spoon cracks the egg off the spider key.
    ASSERT_TRUE(Carry(kit, search->GetSpoon(), "CATHCER_EGG"));
    ASSERT_TRUE(Find(kit, "inv_CH2-SPIDER-KEY_o"));
    ClickAndWait(kit, "CATHCER_LEFT_DOOR_OPEN", 0);
    ASSERT_TRUE(WaitForInput(kit));
    kit.Step(10);
    FindAll(kit, p, {"duck-in-shelf_1"});
    // The key turned three times opens the casket on the star.
    ASSERT_TRUE(Carry(kit, search->GetKey(), "CATHCER_KEY"));
    // Input must be back before the next turn is clicked. The turn index in the message tells
    // which of the three got stuck.
    for (int turn = 0; turn < 3; ++turn) {
        ClickAndWait(kit, "CATHCER_ROTATE", 0);
        ASSERT_TRUE(WaitForInput(kit)) << turn;
        kit.Step(5);
    }
    FindAll(kit, p, {"star_o"});
    ClickAndWait(kit, "CATHCER_CB_BINOC_CLOSE", 40);
    FindAll(kit, p, {"binoculars-drawer-HALF-CRISPER_o"});
    ClickAndWait(kit, "CATHCER_CB_DOWN_DOOR_CLOSE", 40);
    FindAll(kit, p, {"duck-center-doors-HALF-CRISPER_1"});
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheSantosSearch(SceneKit::Kit &kit, int pass) {
    auto *search = SearchOnScreen<Mire::Chapter2_SantosHouseHO>(kit);
    ASSERT_NE(search, nullptr);
    const std::string p = "CH2-SantosHouse-TableHOdouble_";
    if (pass == 1) {
        ASSERT_TRUE(Find(kit, "inv_CH2-NET_o"));
        FindAll(kit, p, {"hat-ho1_o", "cup-ho1_o", "feather-ho1_o", "cherry-ho1_o", "coins-ho1_o", "number-46-ho1_o"});
        // The magnet draws the spoon out; the wings finish the butterfly.
        ASSERT_TRUE(Carry(kit, search->GetMagnet(), "CATCHER_SPOON"));
        FindAll(kit, p, {"spoon-ho1_o"});
        ASSERT_TRUE(Carry(kit, search->GetWings(), "CATCHER_BUTTERFLY"));
        kit.Step(30);
        FindAll(kit, p, {"butterfly-ho1_o"});
        // This drawer is shut again before the next one is opened.
        FindInDrawer(kit, "LEFT_TOP", p + "key-HALF-3-CRISPER-ho1_o");
        FindInDrawer(kit, "LEFT_BOTTOM", p + "curve-HALF-1-CRISPER-ho1_o");
        // The upper right drawer stays open for the second pass.
        ClickAndWait(kit, "CATCHER_RIGHT_TOP_BOX_OPEN", 40);
        FindAll(kit, p, {"mousetrap-HALF-2-CRISPER-ho1_o"});
    } else {
        ASSERT_TRUE(Find(kit, "inv_CH2-PICK_o"));
        FindAll(kit, p,
                {"hammer-ho2_o", "alarm-clock-ho2_o", "blue-ruler-ho2_o", "shell-ho2_o", "octopus-ho2_o",
                 "picture-ho2_o"});
        // The lever frees the comb from the vice; the brush cleans the cross.
        ClickAndWait(kit, "CATCHER_LEVER", 30);
        FindAll(kit, p, {"comb-ho2_o"});
        ASSERT_TRUE(Carry(kit, search->GetBrush(), "CATCHER_CROSS"));
        // The lamp needs no drawer click: its HALF-2 mark is that of the mousetrap in the upper
        // right drawer, which pass 1 left open. Pass 2 therefore counts on the state that pass 1
        // leaves behind.
        FindAll(kit, p, {"cross-ho2_o", "lamp-HALF-2-CRISPER-ho2_o"});
        FindInDrawer(kit, "LEFT_TOP", p + "weight-HALF-3-CRISPER-ho2_o");
        // Opened by a plain click and not through FindInDrawer, as the pliers are the last find
        // and nothing after them needs the drawer shut.
        ClickAndWait(kit, "CATCHER_LEFT_BOTTOM_BOX_OPEN", 40);
        FindAll(kit, p, {"pliers-HALF-1-CRISPER-ho2_o"});
    }
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheWorkshopSearch(SceneKit::Kit &kit) {
    auto *search = SearchOnScreen<Mire::Chapter2_Workshop_HO>(kit);
    ASSERT_NE(search, nullptr);
    // The spanner goes on before the hammer is looked for, and the blowtorch before the rest of
    // the list.
    ASSERT_TRUE(Carry(kit, search->GetSpanner(), "CATHCER_WRENCH_APP"));
    ASSERT_TRUE(Find(kit, "inv_CH2-HAMMER_o"));
    ASSERT_TRUE(DropOn(kit, search->GetBlowtorch(), "CATHCER_GASJET_APP"));
    ASSERT_TRUE(WaitForInput(kit));
    kit.Step(20);
    FindAll(kit, "CH2-Workshop-HO_",
            {"owl_o", "skull_o", "key_o", "pumpkin_o", "spring_o", "scroll_o", "sculpture_o", "glove_o", "knight_o",
             "knife_o", "gas-burner_o"});
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheFerrySearch(SceneKit::Kit &kit) {
    auto *search = SearchOnScreen<Mire::Chapter2_FerryInsideHO>(kit);
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(DropOn(kit, search->GetHammer(), "CATCHER_BOTLE"));
    ASSERT_TRUE(WaitForInput(kit));
    kit.Step(40);
    const std::string p = "CH2-FerryInside-HO_";
    // The inventory id is spelled out as a std::string because the braced list needs one element
    // type, and the other entries are already strings from the concatenation.
    for (const std::string &id :
         {p + "sheep_o", p + "butterfly-click-zone_o", p + "fish-click-zone_2", std::string("inv_CH2-LEVER-MG_o"),
          p + "harpoon_o", p + "feather_o", p + "horseshoe_o", p + "number-4_o", p + "letter-k_o", p + "flag_o",
          p + "crab_o", p + "fish-bowl_2", p + "anchor-in-the-box_1"})
        ASSERT_TRUE(Find(kit, id)) << id;
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheWorkshopTable(SceneKit::Kit &kit) {
    const std::string prefix = "CH2-Workshop-MG-table_";
    for (const auto &card : kTableSolution) {
        // The card is picked up by id but dropped by coordinates, at the spot where its device
        // place lies.
        ASSERT_TRUE(kit.Click(prefix + card.box)) << card.box << ": " << kit.refusal;
        int x = 0, y = 0;
        ASSERT_TRUE(kit.SpotOf(prefix + card.device, x, y)) << card.device;
        kit.ClickAt(x, y);
        kit.Step(5);
    }
}

void PlayTheFerryPanel(SceneKit::Kit &kit) {
    auto *panel = dynamic_cast<Mire::Chapter2_Ferry_MiniGame *>(kit.Scene());
    ASSERT_NE(panel, nullptr);
    const auto turn = [&](const std::string &id) {
        ASSERT_TRUE(kit.Click(id)) << id;
        // One step lets the click take effect first; a wait begun at once could still see input
        // layer 0 from before the click. The wait also ends on game state 1, and gives up after
        // 120 steps.
        kit.Step();
        ASSERT_TRUE(kit.StepUntil([&] { return panel->GetInputLayer() == 0 || panel->GetGameState() == 1; }, 120));
    };
    turn("CH2-MGferry_RotationValve_2");
    turn("CH2-MGferry_RotationValve_1");
    // With the two valves done, the first button is turned four times and the second once, each
    // turn waiting for the one before it.
    for (int i = 0; i < 4; ++i)
        turn("CH2-MGferry_ButtomForRot_1");
    turn("CH2-MGferry_ButtomForRot_2");
    // The button labelled 40 is pressed five times, then 09, 10 and 02 once each: the labels add
    // up to 200 + 21 = 221.
    for (const char *amount : {"40", "40", "40", "40", "40", "09", "10", "02"})
        ASSERT_TRUE(kit.Click(std::string("CH2-MGferry_ButtomUnpressed_") + amount)) << amount;
}

void PrintThePressBySkip(SceneKit::Kit &kit) {
    const std::string roller = "CH2-Printing-Office-MG-newspaper_valikniz_f";
    // The three items go on the same roller in this order, and input must return before the next
    // is used.
    for (const char *item : {"CH2-PAPER-ROLL", "CH2-INK", "CH2-BUTTON"}) {
        ClickWithItemWhere(kit, item, roller);
        ASSERT_TRUE(WaitForInput(kit)) << item;
    }
    kit.Step(110);
    auto *press = dynamic_cast<Mire::MiniGameSceneBase *>(kit.Scene());
    ASSERT_NE(press, nullptr);
    PressSkipButton(kit, press);
    // The count must be exactly 1, so this expects the printing sound not to have played earlier
    // in the kit's count. The knife comes only after the print, once input is back.
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SfxPlays("CH2-PrintingOffice/printing") == 1; }, 300));
    ASSERT_TRUE(WaitForInput(kit));
    kit.Step(20);
    ClickWithItemWhere(kit, "CH2-KNIFE", roller);
}

// The game name is the stem of the ids: "_GAME_STATE" is added to it here, while spot and prize
// are appended as given and must bring their own separator.
void PutInAndSkipToThePrize(SceneKit::Kit &kit, const std::string &game, const std::string &item,
                            const std::string &spot, const std::string &prize) {
    auto *played = dynamic_cast<Mire::MiniGameSceneBase *>(kit.Scene());
    ASSERT_NE(played, nullptr);
    ClickWithItemWhere(kit, item, game + spot);
    // A fatal failure inside the helper returns only from the helper, so it is checked here before
    // the game state is read.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // State 0 is taken as the sign that the board accepted the item; skipping before that would
    // test nothing of the put-in.
    ASSERT_EQ(kit.GameVarInt(game + "_GAME_STATE", 2), 0) << game << " took no " << item;
    kit.Step(40);
    PressSkipButton(kit, played);
    // The prize must be fully opaque (alpha 255) first, within 400 steps; then input layer 0 is
    // awaited for up to 1500, so that the caller can click at once.
    ASSERT_TRUE(kit.StepUntil([&] { return Alpha(kit, game + prize) == 255; }, 400)) << game + prize;
    ASSERT_TRUE(kit.StepUntil([&] { return LocationKit::InputLayer(kit) == 0; }, 1500));
}

} // namespace ContentKit
