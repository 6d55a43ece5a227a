/*
 * Plays both passes of the three chapter-3 double searches with clicks and drags, asserting as it
 * goes. The player must already be in the right scene and pass. Plain names go through FindListed,
 * while covers, tools and pieces are worked by the click and carry helpers, each of which lets the
 * scene settle before the next action. The order inside a play matters, because some names can be
 * found only after a step before them. Every play ends by waiting for the completion window. A
 * failed ASSERT in a helper leaves that helper alone, and the play runs on to its next check.
 */
#include "tests/content/Chapter3Play.h"

#include "content/hidden_object/Chapter3_Garage_CarHO.h"
#include "content/hidden_object/Chapter3_PierHO.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "tests/content/ContentKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ContentKit {

namespace {

// Every object of the list still named on the panel, found where it lies.
void FindListed(SceneKit::Kit &kit, const std::vector<std::string> &ids) {
    for (const std::string &id : ids) {
        // An id that is no longer on the panel is passed over without a failure, so a play can
        // start with part of its list already found. PanelLineOf also gives -1 when the current
        // scene isn't a search.
        if (PanelLineOf(kit, id) < 0) continue;
        ASSERT_TRUE(Find(kit, id)) << id << ": " << kit.refusal;
    }
}

// A click through the window on what the player sees under the id, then the short fades it starts.
void Press(SceneKit::Kit &kit, const std::string &id) {
    // ShownObject prefers the interactive piece made from the id and falls back to the object
    // itself, so both pieces and catchers can be pressed by id.
    ASSERT_TRUE(kit.ClickObject(ShownObject(kit, id))) << id << ": " << kit.refusal;
    kit.Step(30);
}

// Unlike Press, this waits until the input layer is back at 0, which suits a click that starts an
// animation holding the input. The 40 steps after it leave time for what still fades.
void ClickAndWait(SceneKit::Kit &kit, const std::string &catcher) {
    ASSERT_TRUE(kit.Click(catcher)) << catcher << ": " << kit.refusal;
    ASSERT_TRUE(WaitForInput(kit));
    kit.Step(40);
}

// A piece picked up with a click and dropped with a click where its target lies (over what its cover
// lays on the scene); the input comes back after what the drop starts.
void CarryByClicks(SceneKit::Kit &kit, const std::string &piece, const std::string &target) {
    // The piece is picked up first and the target's place is asked for afterwards. The result of
    // the drop isn't checked here; the names found after it in the play depend on it.
    Press(kit, piece);
    int x = 0, y = 0;
    ASSERT_TRUE(kit.SpotOf(target, x, y)) << target;
    kit.ClickAt(x, y);
    kit.Step(30);
    ASSERT_TRUE(WaitForInput(kit)) << piece;
    kit.Step(50);
}

// Null when the current scene isn't the pier's search. Both passes run in this one class, so each
// play checks the result before it asks for a tool.
Mire::Chapter3_PierHO *PierSearch(SceneKit::Kit &kit) { return dynamic_cast<Mire::Chapter3_PierHO *>(kit.Scene()); }

// Stems of the object ids: kPier + "star-ho1_o" gives CH3-Pier-HOdouble_star-ho1_o.
const std::string kPier = "CH3-Pier-HOdouble_";
const std::string kCar = "CH3-Garage-CarHOdouble_";
const std::string kEnto = "CH3-EntomologistHouse-HOdouble_";

} // namespace

void PlayThePierSearch(SceneKit::Kit &kit) {
    Mire::Chapter3_PierHO *search = PierSearch(kit);
    ASSERT_NE(search, nullptr);
    FindListed(kit, {"inv_CH3-FIGURE-1-BUTTERFLY_o", kPier + "watermalon-ho1_o", kPier + "star-ho1_o",
                     kPier + "cherry-ho1_o", kPier + "horse-ho1_o", kPier + "trumpet-ho1_o",
                     kPier + "number-35-ho1_o", kPier + "number-99-ho1_o", kPier + "picture-ho1_o",
                     kPier + "frog-ho1_o"});
    // The same catcher is used twice: first it takes the button, then a click on it presses the
    // button. Only after that is the cage's name looked for.
    ASSERT_TRUE(Carry(kit, search->GetButton(), "CATHCER_BUTTON"));
    ASSERT_TRUE(kit.Click("CATHCER_BUTTON")) << kit.refusal;
    ASSERT_TRUE(WaitForInput(kit));
    kit.Step(30);
    ASSERT_TRUE(Find(kit, kPier + "-rab-ho1_o")) << kit.refusal;
    // Both boards go to one catcher, and the assembled figure is looked for after the second.
    ASSERT_TRUE(Carry(kit, search->GetRightBoard(), "CATHCER_KASATKA"));
    ASSERT_TRUE(Carry(kit, search->GetLeftBoard(), "CATHCER_KASATKA"));
    ASSERT_TRUE(Find(kit, kPier + "assembled-grampus-ho1_o")) << kit.refusal;
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayThePierSearchAgain(SceneKit::Kit &kit) {
    Mire::Chapter3_PierHO *search = PierSearch(kit);
    ASSERT_NE(search, nullptr);
    FindListed(kit, {"inv_CH3-FIGURE-1-SPIDER_o", kPier + "beetle-ho2_o", kPier + "digit-2-ho2_o",
                     kPier + "cat-ho2_o", kPier + "deer-ho2_o", kPier + "dragonfly-ho2_o", kPier + "shell-ho2_o",
                     kPier + "globe-ho2_o", kPier + "feather-ho2_o", kPier + "flower-ho2_o",
                     kPier + "origami-ho2_o"});
    // The fish has to be put down before the gull can be found, so the gull is kept out of the
    // list above.
    ASSERT_TRUE(Carry(kit, search->GetFish(), "CATHCER_PUTFISH"));
    ASSERT_TRUE(Find(kit, kPier + "gull-click-zone-ho2_o")) << kit.refusal;
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheGarageSearch(SceneKit::Kit &kit) {
    auto *search = dynamic_cast<Mire::Chapter3_Garage_CarHO *>(kit.Scene());
    ASSERT_NE(search, nullptr);
    // Cookies and compartment are opened before the fur is asked for and dropped on the lips.
    ClickAndWait(kit, "CATHCER_COOKIES");
    ClickAndWait(kit, "CATHCER_COMPARTMENT");
    ASSERT_TRUE(DropOn(kit, search->GetFurs(), "CATHCER_LIPS"));
    ASSERT_TRUE(WaitForInput(kit));
    // The input coming back doesn't say that the imprint is fully shown. Its alpha is awaited up
    // to 255, for at most 300 steps, before the list below clicks it.
    ASSERT_TRUE(kit.StepUntil([&] { return Alpha(kit, kCar + "imprint-of-lips-ho1_o") == 255; }, 300));
    FindListed(kit, {"inv_CH3-FUEL-HOSE_o", kCar + "boomerang-ho1_o", kCar + "ring-ho1_o", kCar + "star-ho1_o",
                     kCar + "whistle-ho1_o", kCar + "imprint-of-lips-ho1_o", kCar + "horse-ho1_o",
                     kCar + "black-cat-ho1_o", kCar + "hanger-ho1_o", kCar + "billiard-ball-ho1_o",
                     kCar + "thermometer-ho1_o", kCar + "glasses-ho1_o"});
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheGarageSearchAgain(SceneKit::Kit &kit) {
    // No piece is carried in this pass, so the scene isn't cast to its class. These two clicks
    // fail if their catchers can't be clicked.
    ClickAndWait(kit, "CATHCER_HANDLE");
    ClickAndWait(kit, "CATHCER_CUP");
    FindListed(kit, {"inv_CH3-TRACING-PAPER_o", kCar + "anchor-ho2_o", kCar + "airplane-ho2_o",
                     kCar + "dice-ho2_o", kCar + "wrench-ho2_o", kCar + "spoon-ho2_o", kCar + "apple-ho2_o",
                     kCar + "thread-ho2_o", kCar + "dollar-ho2_o", kCar + "corkscrew-ho2_o",
                     kCar + "spring-ho2_o", kCar + "lantern-ho2_o"});
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheEntomologistSearch(SceneKit::Kit &kit) {
    FindListed(kit, {"inv_CH3-PENCIL_o", kEnto + "spider-ho1_o", kEnto + "camera-ho1_o", kEnto + "hat-ho1_o",
                     kEnto + "belt-ho1_o", kEnto + "net-ho1_o", kEnto + "cup-ho1_o", kEnto + "feather-ho1_o"});
    Press(kit, "CATHCER_CRISP_1_OPEN");
    // The steps form a chain: the drawer gives the beetle, the beetle goes on the locker, and the
    // opened locker shows the three names listed next.
    CarryByClicks(kit, kEnto + "beatle-CRISPER-1-OPEN-ho1_a", "CATHCER_CRISP_2_APP");
    Press(kit, "CATHCER_CRISP_2_OPEN");
    FindListed(kit, {kEnto + "charter-ho1_o", kEnto + "magnifier-ho1_o", kEnto + "grape-ho1_o"});
    // The scrap is dropped on the birdcage first; the bird is the last name left.
    CarryByClicks(kit, kEnto + "scrap-ho1_a", "CATHCER_BIRD_APP");
    FindListed(kit, {kEnto + "bird-ho1_o"});
    ASSERT_TRUE(WaitForCompletion(kit));
}

void PlayTheEntomologistSearchAgain(SceneKit::Kit &kit) {
    FindListed(kit, {"inv_CH3-EMPTY-JAR_o", kEnto + "binokular-ho2_o", kEnto + "corkscrew-ho2_o",
                     kEnto + "candlestick-ho2_o", kEnto + "violin-ho2_o", kEnto + "chiken-mask-ho2_o",
                     kEnto + "amber-ho2_o", kEnto + "rope-CRISPER-1-OPEN-ho2_o", kEnto + "honeycomb-ho2_o"});
    // Both gears are dropped on the same catcher, and a click on another one then sets them going.
    // The ball and the sundial are looked for once the input is back.
    CarryByClicks(kit, kEnto + "small-gear-ho2_a", "CATHCER_SMALL_GEAR");
    CarryByClicks(kit, kEnto + "large-gear-ho2_a", "CATHCER_SMALL_GEAR");
    Press(kit, "CATHCER_GEAR_CLICK");
    ASSERT_TRUE(WaitForInput(kit));
    FindListed(kit, {kEnto + "ball-ho2_o", kEnto + "sunwatch-ho2_o"});
    // The flower is grown by this drop, so it is looked for last.
    CarryByClicks(kit, kEnto + "seed_a", "CATHCER_SEED_APP");
    FindListed(kit, {kEnto + "flower-ho2_o"});
    ASSERT_TRUE(WaitForCompletion(kit));
}

} // namespace ContentKit
