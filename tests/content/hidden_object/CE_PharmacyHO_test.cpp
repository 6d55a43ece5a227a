// The bonus chapter's pharmacy searched as a player does it: the hammer knocks the cow's head off, the pen
// is inked, picked up again from the inkwell and paints the shield patch by patch; the hint follows the
// tools; a scene left half played comes back from its variables alone.
#include "content/hidden_object/CE_PharmacyHO.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "scenes/DreamInteractiveObjExt.h"
#include "tests/content/ContentKit.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace CE_PharmacyHO_test {

const char kScene[] = "CE-Pharmacy-HO";
const char kCowHead[] = "CE-Pharmacy-HO_cow-head_o";
const char kShield[] = "CE-Pharmacy-HO_shield_o";
// The order matters. The painting loop below treats it as the order in which the patches go, and
// checks that the later entries are still whole when an earlier one starts to fade.
const char *const kPatches[] = {"CE-Pharmacy-HO_shield-paint-first-patch_f",
                                "CE-Pharmacy-HO_shield-paint-second-patch_f",
                                "CE-Pharmacy-HO_shield-paint-third-patch_f"};

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kPass = {
    "inv_CE-WEIGHT_o",          "CE-Pharmacy-HO_cow-head_o", "CE-Pharmacy-HO_letter-a_o",
    "CE-Pharmacy-HO_bear_o",    "CE-Pharmacy-HO_spool-of-thread_o", "CE-Pharmacy-HO_ring_o",
    "CE-Pharmacy-HO_comb_o",    "CE-Pharmacy-HO_pot_o",      "CE-Pharmacy-HO_spider_o",
    "CE-Pharmacy-HO_whisker_o", "CE-Pharmacy-HO_shield_o",   "CE-Pharmacy-HO_binoculars_o"};
// Holds the tools, patches, catchers and animations. The twelve objects to be found stand in
// kPass, and the folder test joins the two lists.
const std::vector<std::string> kScriptIds = {"CE-Pharmacy-HO_hammer_a",
                                             "CE-Pharmacy-HO_hammer_s",
                                             "CE-Pharmacy-HO_pen_a",
                                             "CE-Pharmacy-HO_pen_s",
                                             "CE-Pharmacy-HO_pen-with-paint_a",
                                             "CE-Pharmacy-HO_shield-paint-first-patch_f",
                                             "CE-Pharmacy-HO_shield-paint-second-patch_f",
                                             "CE-Pharmacy-HO_shield-paint-third-patch_f",
                                             "CATHCER_COW",
                                             "CATHCER_INKWELL",
                                             "CATHCER_PEN",
                                             "CATHCER_SHIELD",
                                             "CATHCER_SHIELD_CLICK",
                                             "HAMMERBLOW_VAO",
                                             "HEADJUMP_VAO",
                                             "FEATHERINK_VAO",
                                             "FEATHERPAINT_VAO"};

// The remark expected when a catcher is clicked without its tool. It is compared in full, so a
// change of wording in the game's strings fails the tests that use it.
const char kNoPiece[] = "That won't work here.";

class Pharmacy : public ContentKit::SceneFixture<Mire::CE_PharmacyHO> {
protected:
    Pharmacy() : SceneFixture(kScene) {}
    // The cast gives null for an object of another type as well as for a null one, so callers
    // check the result before they use it.
    Mire::VertexAnimObj *Anim(const char *id) { return dynamic_cast<Mire::VertexAnimObj *>(kit.Object(id)); }
    // Stopped at its last frame and fully shown.
    void ExpectAtLastFrame(const char *id) {
        Mire::VertexAnimObj *anim = Anim(id);
        // A failed ASSERT here leaves only this helper. The calling test goes on with its next
        // line.
        ASSERT_NE(anim, nullptr) << id;
        ASSERT_NE(anim->GetAnimation(), nullptr) << id;
        EXPECT_FALSE(anim->IsPlaying()) << id;
        // Frames count from zero: an animation of 30 frames must stand at 29.
        EXPECT_FLOAT_EQ(anim->mFrame, float(anim->GetAnimation()->frameCount - 1)) << id;
        EXPECT_EQ(anim->mAlpha, 255) << id;
    }
    // Leaves the painted pen in the inkwell, not in the hand. Picking it up is a separate step,
    // TakeInkedPen().
    void Ink() {
        Carry(Scene()->GetPen(), "CATHCER_INKWELL");
    }
    // Picks the painted pen up from the inkwell through its catcher.
    void TakeInkedPen() {
        // Call Ink() first, since this catcher stands for the inked pen. It can be used again
        // after the pen has been dropped and has gone back.
        ASSERT_TRUE(kit.Click("CATHCER_PEN"));
        kit.Step(5);
        ASSERT_EQ(Scene()->GetPaintedPen()->GetState(), Mire::DreamInteractiveObj::kCarried);
    }
};

TEST_F(Pharmacy, SceneFolderHoldsEveryIdTheScriptNames) {
    std::vector<std::string> ids = kScriptIds;
    ids.insert(ids.end(), kPass.begin(), kPass.end());
    // Comparing the list itself, not its size, makes a failure print the ids that are missing.
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
}

TEST_F(Pharmacy, PlaysToItsRewardThroughTheWindow) {
    // The labels follow kPass entry by entry: the sixth id, CE-Pharmacy-HO_ring_o, must read
    // "Ring".
    EXPECT_EQ(ContentKit::PanelTexts(kit),
              (std::vector<std::string>{"Weight", "Cow head", "Letter A", "Bear", "Spool of thread", "Ring",
                                        "Comb", "Pot", "Spider", "Whisker", "Shield", "Binoculars"}));
    EXPECT_FALSE(Shown(kCowHead));
    EXPECT_FALSE(Clickable(kShield));
    EXPECT_FALSE(Shown("CE-Pharmacy-HO_pen-with-paint_a"));
    for (const std::string &id : kPass) {
        // Both need their tools first, so ten of the twelve objects are found here. The id is a
        // std::string, so this compares the text and not the addresses.
        if (id == kCowHead || id == kShield) continue;
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
    }

    // The cow: the hint shows the cow and flies to the hammer until the blow.
    EXPECT_TRUE(HintButton::ShowsAt(kit, kCowHead, kit.Object("CATHCER_COW"), {Scene()->GetHammer()}));
    // This has to come before the hammer is used, because the blow takes the catcher out of play.
    EXPECT_EQ(RemarkOn("CATHCER_COW"), kNoPiece);
    Carry(Scene()->GetHammer(), "CATHCER_COW");
    EXPECT_TRUE(Flag("isCowCanTaken"));
    // An exact count also catches an effect that is started twice.
    EXPECT_EQ(kit.SfxPlays("CE_apteka/clock"), 1);
    EXPECT_EQ(Scene()->GetHammer()->mAlpha, 0);
    EXPECT_FALSE(InPlay("CATHCER_COW"));
    EXPECT_TRUE(Clickable(kCowHead));
    // The blow is over by now, but both animations must stay in full view until the head is taken.
    // Only then do they fade, as checked after the find.
    ExpectAtLastFrame("HAMMERBLOW_VAO");
    ExpectAtLastFrame("HEADJUMP_VAO");
    EXPECT_TRUE(HintButton::ShowsAt(kit, kCowHead, kit.Object(kCowHead)));
    EXPECT_TRUE(ContentKit::Find(kit, kCowHead));
    EXPECT_TRUE(Flag("isCowTaken"));
    // Time for the two animations to go from alpha 255 to 0 after the find.
    kit.Step(60);
    EXPECT_EQ(Alpha("HAMMERBLOW_VAO"), 0);
    EXPECT_EQ(Alpha("HEADJUMP_VAO"), 0);

    // The shield: before the pen is inked the hint shows the inkwell and flies to the pen.
    EXPECT_EQ(RemarkOn("CATHCER_SHIELD_CLICK"), kNoPiece);
    EXPECT_EQ(RemarkOn("CATHCER_INKWELL"), kNoPiece);
    EXPECT_TRUE(HintButton::ShowsAt(kit, kShield, kit.Object("CATHCER_INKWELL"), {Scene()->GetPen()}));
    Ink();
    // Three flags mark the shield's progress: isShieldDecorated is set by the inking,
    // isShieldCanTaken by the painting and isShieldTaken by the find.
    EXPECT_TRUE(Flag("isShieldDecorated"));
    EXPECT_FALSE(Flag("isShieldCanTaken"));
    EXPECT_EQ(kit.SfxPlays("CE_apteka/brush_paint"), 1);
    EXPECT_EQ(Scene()->GetPen()->mAlpha, 0);
    // The last frame of this animation is the picture of the pen in the inkwell. It must vanish
    // when the pen is picked up and return when the pen does, so that two pens never show at once.
    ExpectAtLastFrame("FEATHERINK_VAO");
    EXPECT_FALSE(InPlay("CATHCER_INKWELL"));
    EXPECT_TRUE(InPlay("CATHCER_PEN"));
    EXPECT_TRUE(InPlay("CATHCER_SHIELD"));
    EXPECT_FALSE(Clickable(kShield));
    // The hint still shows the inkwell, but its flight now ends at the shield's marker instead of
    // the pen.
    EXPECT_TRUE(HintButton::ShowsAt(kit, kShield, kit.Object("CATHCER_INKWELL"), {kit.Object("CATHCER_SHIELD")}));

    // A painted pen dropped off the shield goes back into the inkwell picture.
    TakeInkedPen();
    EXPECT_EQ(Alpha("FEATHERINK_VAO"), 0);
    // The point must lie off the shield, or the click would start the painting.
    kit.ClickAt(640, 520);
    ASSERT_TRUE(kit.StepUntil(
        [&] { return Scene()->GetPaintedPen()->GetState() == Mire::DreamInteractiveObj::kIdle; }, 600));
    // The pen being idle does not yet prove that the pictures have been swapped, so a few more
    // steps pass before the alphas are read.
    kit.Step(10);
    EXPECT_EQ(Alpha("FEATHERINK_VAO"), 255);
    EXPECT_EQ(Scene()->GetPaintedPen()->mAlpha, 0);
    EXPECT_FALSE(Flag("isShieldCanTaken"));

    // Painting: each patch goes at its own marker, while the painting still runs.
    TakeInkedPen();
    int tx = 0, ty = 0;
    // The click is made by hand so that the test resumes one step later, while the painting is
    // still running and its stages can be checked.
    ASSERT_TRUE(kit.SpotOf("CATHCER_SHIELD", tx, ty));
    kit.MoveMouse(tx, ty);
    kit.Step();
    kit.ClickAt(tx, ty);
    kit.Step();
    // The flag is set at the start of the painting, before the patches are gone.
    EXPECT_TRUE(Flag("isShieldCanTaken"));
    EXPECT_EQ(kit.SfxPlays("CE_apteka/painting"), 1);
    // Input is held while the painting runs, which is why WaitForInput() has to come before the
    // next click.
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    Mire::VertexAnimObj *paint = Anim("FEATHERPAINT_VAO");
    ASSERT_NE(paint, nullptr);
    // With i = 0 the loop waits up to 300 steps for the first patch to start fading, then expects
    // the second and third at 255. With i = 1 only the third is left to compare, and with i = 2
    // none.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(kit.StepUntil([&] { return Alpha(kPatches[i]) < 255; }, 300)) << i;
        EXPECT_TRUE(paint->IsPlaying()) << i;
        for (int later = i + 1; later < 3; ++later)
            EXPECT_EQ(Alpha(kPatches[later]), 255) << i;
    }
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    // Input may return before the last fade has ended, so the patches get time to disappear.
    kit.Step(40);
    for (const char *patch : kPatches)
        EXPECT_FALSE(Shown(patch)) << patch;
    EXPECT_FALSE(InPlay("CATHCER_SHIELD"));
    EXPECT_FALSE(InPlay("CATHCER_PEN"));
    EXPECT_FALSE(InPlay("CATHCER_SHIELD_CLICK"));
    EXPECT_EQ(Alpha("FEATHERINK_VAO"), 0);
    EXPECT_EQ(Alpha("FEATHERPAINT_VAO"), 0);
    // The shield refused clicks at the start and after the inking. Only the finished painting
    // frees it.
    EXPECT_TRUE(Clickable(kShield));
    EXPECT_TRUE(HintButton::ShowsAt(kit, kShield, kit.Object(kShield)));
    EXPECT_TRUE(ContentKit::Find(kit, kShield));
    EXPECT_TRUE(Flag("isShieldTaken"));
    // The shield is the twelfth find, so it is the one that completes the search.
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    // The window's variable holds the item without the object id's prefix and suffix:
    // inv_CE-WEIGHT_o becomes CE-WEIGHT.
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CE-WEIGHT");
    EXPECT_TRUE(SearchReward::Collected(kit, "CE-Pharmacy", "CE-WEIGHT"));

    // Only error boxes that mention this scene's own names fail the test; others are let through.
    for (const std::string &box : kit.errorBoxes)
        for (const char *word : {"CE_PHARMACY", "Pharmacy", "CE-WEIGHT", "CATHCER", "_VAO", "NO_CASUAL"})
            EXPECT_EQ(box.find(word), std::string::npos) << box;
}

// Both puzzles are left halfway: the cow is struck but its head not taken, and the pen is inked
// but the shield not painted.
TEST_F(Pharmacy, ReenteringRestoresTheStruckCowAndTheInkedPen) {
    Carry(Scene()->GetHammer(), "CATHCER_COW");
    Ink();

    Reenter();
    ExpectAtLastFrame("HAMMERBLOW_VAO");
    ExpectAtLastFrame("HEADJUMP_VAO");
    EXPECT_TRUE(Clickable(kCowHead));
    EXPECT_FALSE(InPlay("CATHCER_COW"));
    EXPECT_EQ(Scene()->GetHammer()->mAlpha, 0);
    ExpectAtLastFrame("FEATHERINK_VAO");
    EXPECT_EQ(Scene()->GetPen()->mAlpha, 0);
    EXPECT_EQ(Scene()->GetPaintedPen()->mAlpha, 0);
    EXPECT_TRUE(InPlay("CATHCER_PEN"));
    EXPECT_TRUE(InPlay("CATHCER_SHIELD"));
    EXPECT_FALSE(InPlay("CATHCER_INKWELL"));
    EXPECT_FALSE(Clickable(kShield));
    for (const char *patch : kPatches)
        EXPECT_TRUE(Shown(patch)) << patch;
    // Playing on shows that the restored catchers still work and do not merely look right.
    TakeInkedPen();
    int tx = 0, ty = 0;
    ASSERT_TRUE(kit.SpotOf("CATHCER_SHIELD", tx, ty));
    kit.MoveMouse(tx, ty);
    kit.Step();
    kit.ClickAt(tx, ty);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    kit.Step(40);
    EXPECT_TRUE(ContentKit::Find(kit, kShield));
    EXPECT_TRUE(ContentKit::Find(kit, kCowHead));
}

} // namespace CE_PharmacyHO_test
