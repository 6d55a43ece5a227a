// The pharmacy search played twice with the scene test kit on the placeholder tree: the crane, the glass
// cutter and the cupboard of the first pass, the location's re-arm, then the flasks, the cheese and the
// heart of the second; what a new visit restores from the scene variables; the flasks in either order.
#include "content/hidden_object/Chapter2_PharmacyHO.h"
#include "content/hidden_object/HidenSceneBase.h"
#include "framework/MireProfile.h"
#include "objects/LightMap.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedFixture.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <string>
#include <vector>

namespace Chapter2_PharmacyHO_test {

// Plays two searches that share one picture, one folder and one set of variables.
// PharmacyHoIteration tells the passes apart: the first needs the crane, the glass cutter and the
// cupboard, and after RearmForSecondPass the second needs the cheese and both flasks. Variables
// left by the first pass carry over, so the cupboard starts the second one open only if it was
// opened before. The tests act through Press, Carry and FindAll, then compare flags, alphas,
// reachability and hints.
const char kScene[] = "CH2-Pharmacy-HOdouble";
// A std::string, so that + joins it to a literal. It must stay above the lists, which are built
// from it in order of definition when the program starts.
const std::string P = "CH2-Pharmacy-HOdouble_";

// Typed from the scene's description, independently of the scene code and of its folder.
const std::vector<std::string> kFolderIds{
    "inv_CH2-CLIP_o", P + "nut-ho1_o", P + "fork-ho1_o", P + "postcard-ho1_o", P + "hand-ho1_o",
    P + "skull-ho1_o", P + "feather-ho1_o", P + "gun-ho1_o", P + "belt-ho1_o", P + "duck-ho1_o",
    P + "amanita-ho1_o", P + "wand-ho1_o", "inv_CH2-BUTTON_o", P + "medicine-chest-ho2_o", P + "butterfly1_1",
    P + "mechanical-heart-ho2_o", P + "splint-ho2_o", P + "krystall-ho2_o", P + "spider-ho2_o",
    P + "monkey-ho2_o", P + "hat-ho2_o", P + "candle-ho2_o", P + "soap-ho2_o", P + "horse-ho2_o",
    P + "mechanical-heart-light-ho2_lm", P + "ambry-door-close-ho1_f", P + "glass-cutter-ho1_a",
    P + "glass-cover-hole-patch-ho1_z", P + "duck-water-patch_f", P + "red-liquid-ho2_f", P + "pink-liquid-ho2_f",
    P + "cheese-on-cell-ho2_f", P + "cheese_a", P + "cheese_s", P + "red-bulb-ho2_a", P + "pink-bulb-ho2_a",
    "CATHCER_DOOR_CLOSE", "CATHCER_CELLULE", "CATHCER_JAR", "CATHCER_CAGE_MOUSE", "CATHCER_CRANE", "DUCK_VAO",
    "STEKLOREZ_VAO", "REDPROBIRKA_VAO", "PROBIRKA_VAO", "LIQUID_VAO", "KRISA_VAO", "PARTICLE_WATER1",
    "PARTICLE_WATER2", "PARTICLE_KRISTAL"};

// Nine ids; the duck, the nut and the fork make up the twelve of the first pass but are locked, so
// they are found one by one after their steps.
const std::vector<std::string> kFirstPlain{"inv_CH2-CLIP_o",   P + "postcard-ho1_o", P + "hand-ho1_o",
                                           P + "skull-ho1_o",  P + "feather-ho1_o",  P + "gun-ho1_o",
                                           P + "belt-ho1_o",   P + "amanita-ho1_o",  P + "wand-ho1_o"};
// Eleven ids that need no step; the heart and the crystal are kept out because the cheese and the
// flasks have to free them.
const std::vector<std::string> kSecondPlain{
    "inv_CH2-BUTTON_o", P + "medicine-chest-ho2_o", P + "butterfly1_1", P + "butterfly2_1", P + "splint-ho2_o",
    P + "spider-ho2_o", P + "monkey-ho2_o",         P + "hat-ho2_o",    P + "candle-ho2_o", P + "soap-ho2_o",
    P + "horse-ho2_o"};

class PharmacyTest : public ContentKit::SceneFixture<Mire::Chapter2_PharmacyHO> {
protected:
    PharmacyTest() : SceneFixture(kScene) { enterSteps = 5; }

    // Passes 2 as the new value of the variable that tells the passes apart. It doesn't need a
    // finished first pass: two of the tests call it without one.
    void RearmForSecondPass() { RearmAndRevisit(L"PharmacyHoIteration", 2); }
    // Looks the object up on each call, so no pointer is kept across a new visit; the cast gives
    // null if the id belongs to another type.
    Mire::SceneLightMap *HeartLight() const {
        return dynamic_cast<Mire::SceneLightMap *>(kit.Object(P + "mechanical-heart-light-ho2_lm"));
    }
};

TEST_F(PharmacyTest, FolderHasEveryObjectTheScriptNames) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kFolderIds), std::vector<std::string>());
}

TEST_F(PharmacyTest, PlaysBothPassesThroughTheWindow) {
    // First pass: the duck, the nut and the fork are locked; the hint leads to what frees them.
    for (const std::string &id : {P + "duck-ho1_o", P + "nut-ho1_o", P + "fork-ho1_o"}) {
        EXPECT_GE(ContentKit::PanelLineOf(kit, id), 0) << id;
        EXPECT_TRUE(Scene()->IsObjectInClosedContainer(id)) << id;
    }
    EXPECT_FALSE(Reachable(P + "duck-ho1_o"));
    EXPECT_FALSE(InPlay("CATHCER_JAR"));
    EXPECT_EQ(ShownAlpha(P + "krystall-ho2_o"), 0);
    // The duck and the fork need a bare click, so their hints name one place. The nut needs a
    // tool, hence the further flight to the glass cutter.
    EXPECT_TRUE(HintButton::ShowsAt(kit, P + "duck-ho1_o", kit.Object("CATHCER_CRANE")));
    EXPECT_TRUE(HintButton::ShowsAt(kit, P + "fork-ho1_o", kit.Object("CATHCER_DOOR_CLOSE")));
    EXPECT_TRUE(HintButton::ShowsAt(kit, P + "nut-ho1_o", kit.Object("CATHCER_CELLULE"),
                                    {kit.Object(P + "glass-cutter-ho1_a")}));

    // Nine of twelve go first; the three locked ones keep the search open while crane, cutter and
    // cupboard are tried.
    FindAll(kFirstPlain);
    Press("CATHCER_CRANE");
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    EXPECT_TRUE(Flag("canTakeDuck"));
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/pour_water"), 1);
    EXPECT_FALSE(InPlay("CATHCER_CRANE"));
    kit.Step(30);
    EXPECT_TRUE(HintButton::ShowsItself(kit, P + "duck-ho1_o"));
    FindAll({P + "duck-ho1_o"});

    // Pressed with an empty hand first: the remark comes, and the catcher still accepts the cutter
    // afterwards.
    Press("CATHCER_CELLULE");
    EXPECT_EQ(Remark(), "NO_CASUAL_WRONG_ITEM1");
    Carry(P + "glass-cutter-ho1_a", "CATHCER_CELLULE");
    EXPECT_TRUE(Flag("canTakeNut"));
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/glass_cut"), 1);
    EXPECT_FALSE(InPlay("CATHCER_CELLULE"));
    FindAll({P + "nut-ho1_o"});

    Press("CATHCER_DOOR_CLOSE");
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/open_wood_drawer"), 1);
    EXPECT_TRUE(Flag("DOORSTATE"));
    FindAll({P + "fork-ho1_o"});
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH2-CLIP");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH2-Pharmacy", "CH2-CLIP"));

    // Second pass in the same picture: the first pass's objects are gone, the cupboard stays open.
    RearmForSecondPass();
    EXPECT_EQ(ContentKit::PanelLineOf(kit, P + "duck-ho1_o"), -1);
    EXPECT_EQ(ShownAlpha(P + "fork-ho1_o"), 0);
    EXPECT_EQ(ShownAlpha(P + "glass-cutter-ho1_a"), 0);
    // DOORSTATE outlives the change of pass. In the restore test the door was not opened during
    // the first pass, and there it is still in play.
    EXPECT_FALSE(InPlay("CATHCER_DOOR_CLOSE"));
    EXPECT_FALSE(Reachable(P + "mechanical-heart-ho2_o"));
    EXPECT_FALSE(Reachable(P + "krystall-ho2_o"));
    // The order differs from the crystal's hint: here the tool comes first and its target second,
    // there the jar first and the flask second. With nothing poured yet, the red flask is the one
    // named.
    EXPECT_TRUE(HintButton::ShowsAt(kit, P + "mechanical-heart-ho2_o", kit.Object(P + "cheese_a"),
                                    {kit.Object("CATHCER_CAGE_MOUSE")}));
    EXPECT_TRUE(HintButton::ShowsAt(kit, P + "krystall-ho2_o", kit.Object("CATHCER_JAR"),
                                    {kit.Object(P + "red-bulb-ho2_a")}));

    FindAll(kSecondPlain);
    Press("CATHCER_CAGE_MOUSE");
    EXPECT_EQ(Remark(), "NO_CASUAL_WRONG_ITEM1");
    Carry(P + "cheese_a", "CATHCER_CAGE_MOUSE");
    EXPECT_TRUE(Flag("canTakeHeart"));
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/hang_cheese"), 1);
    EXPECT_EQ(ShownAlpha(P + "cheese-on-cell-ho2_f"), 255);
    // The light runs until the heart is taken. The pause shows at once, the fade is read only
    // after the 30 steps below.
    EXPECT_FALSE(HeartLight()->IsPaused());
    FindAll({P + "mechanical-heart-ho2_o"});
    EXPECT_TRUE(Flag("heartTaken"));
    EXPECT_TRUE(HeartLight()->IsPaused());
    kit.Step(30);
    EXPECT_EQ(ShownAlpha(P + "mechanical-heart-light-ho2_lm"), 0);

    Carry(P + "red-bulb-ho2_a", "CATHCER_JAR");
    EXPECT_TRUE(HintButton::ShowsAt(kit, P + "krystall-ho2_o", kit.Object("CATHCER_JAR"),
                                    {kit.Object(P + "pink-bulb-ho2_a")}));
    Carry(P + "pink-bulb-ho2_a", "CATHCER_JAR");
    EXPECT_TRUE(Flag("pinkredColbaPoured"));
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/liquid_1"), 1);
    EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/liquid_2"), 1);
    FindAll({P + "krystall-ho2_o"});
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH2-BUTTON");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH2-Pharmacy", "CH2-BUTTON"));
    ExpectNoBoxNaming({"PHA_", "Pharmacy", "CATHCER", "VAO", "VertexAnim", "PARTICLE_", "bb_", "NO_CASUAL",
                       "CH2-CLIP", "CH2-BUTTON"});
}

// Covers both passes half done. In the first, crane and cutter are used but the door is not, so
// duck and nut come back free and the fork locked. In the second, one poured flask must bring back
// one hidden bulb, one visible bulb and a jar still in play.
TEST_F(PharmacyTest, NewVisitRestoresEachPassFromItsVariables) {
    Press("CATHCER_CRANE");
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    Carry(P + "glass-cutter-ho1_a", "CATHCER_CELLULE");
    Reenter();
    EXPECT_FALSE(InPlay("CATHCER_CRANE"));
    EXPECT_FALSE(InPlay("CATHCER_CELLULE"));
    EXPECT_TRUE(InPlay("CATHCER_DOOR_CLOSE"));
    EXPECT_EQ(ShownAlpha(P + "glass-cover-hole-patch-ho1_z"), 0);
    EXPECT_EQ(ShownAlpha(P + "glass-cutter-ho1_a"), 0);
    EXPECT_TRUE(Reachable(P + "duck-ho1_o"));
    EXPECT_TRUE(Reachable(P + "nut-ho1_o"));
    EXPECT_TRUE(Scene()->IsObjectInClosedContainer(P + "fork-ho1_o"));

    // The second pass with the cheese hung and the heart found, one flask poured.
    RearmForSecondPass();
    EXPECT_TRUE(InPlay("CATHCER_DOOR_CLOSE"));
    Press("CATHCER_DOOR_CLOSE");
    Carry(P + "cheese_a", "CATHCER_CAGE_MOUSE");
    FindAll({P + "mechanical-heart-ho2_o"});
    Carry(P + "pink-bulb-ho2_a", "CATHCER_JAR");
    Reenter();
    EXPECT_FALSE(InPlay("CATHCER_CAGE_MOUSE"));
    EXPECT_EQ(ShownAlpha(P + "cheese_a"), 0);
    EXPECT_EQ(ShownAlpha(P + "cheese-on-cell-ho2_f"), 255);
    EXPECT_EQ(ShownAlpha(P + "mechanical-heart-light-ho2_lm"), 0);
    EXPECT_EQ(ShownAlpha(P + "pink-bulb-ho2_a"), 0);
    EXPECT_EQ(ShownAlpha(P + "red-bulb-ho2_a"), 255);
    EXPECT_FALSE(Reachable(P + "krystall-ho2_o"));
    EXPECT_TRUE(InPlay("CATHCER_JAR"));
    // Pink poured, red not: the further flight goes to the red flask.
    EXPECT_TRUE(HintButton::ShowsAt(kit, P + "krystall-ho2_o", kit.Object("CATHCER_JAR"),
                                    {kit.Object(P + "red-bulb-ho2_a")}));
    Carry(P + "red-bulb-ho2_a", "CATHCER_JAR");
    FindAll({P + "krystall-ho2_o"});
}

// The flasks poured in either order end the same: the crystal free, the jar out of play, the liquid
// faded; the liquid animation starts after the first flask only.
TEST_F(PharmacyTest, FlasksPouredInEitherOrderGrowTheCrystal) {
    // Each round begins with a reset profile; without it the second would find both flasks already
    // poured.
    for (const bool redFirst : {true, false}) {
        SCOPED_TRACE(redFirst ? "red first" : "pink first");
        Mire::ResetCurrentProfile();
        RearmForSecondPass();
        // Counts may run on from the round before, so the test compares against a baseline: if it
        // is 1, the first flask makes it 2 and the second leaves it at 2.
        const int liquidBefore = kit.SfxPlays("CH2-Pharmacy/liquid_1");
        const std::string first = P + (redFirst ? "red-bulb-ho2_a" : "pink-bulb-ho2_a");
        const std::string second = P + (redFirst ? "pink-bulb-ho2_a" : "red-bulb-ho2_a");
        Carry(first, "CATHCER_JAR");
        EXPECT_FALSE(Reachable(P + "krystall-ho2_o"));
        EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/liquid_1"), liquidBefore + 1);
        Carry(second, "CATHCER_JAR");
        EXPECT_EQ(kit.SfxPlays("CH2-Pharmacy/liquid_1"), liquidBefore + 1);
        EXPECT_TRUE(Flag("pinkredColbaPoured"));
        EXPECT_FALSE(InPlay("CATHCER_JAR"));
        EXPECT_TRUE(Reachable(P + "krystall-ho2_o"));
        EXPECT_EQ(ShownAlpha("LIQUID_VAO"), 0);
        EXPECT_FALSE(Scene()->IsObjectInClosedContainer(P + "krystall-ho2_o"));
    }
}

} // namespace Chapter2_PharmacyHO_test
