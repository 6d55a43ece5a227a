// The workshop search played as a player plays it: the spanner unbolts the spider box and frees the
// hammer, the blowtorch's flame burns 0.4 s from its marker and frees the owl, every name is found and
// the hammer is handed over; the hint shows the tool's target and flies to the tool until it has worked;
// a scene left half played comes back from its variables alone.
#include "content/hidden_object/Chapter2_Workshop_HO.h"
#include "host/particles/ParticleLibrary.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/MagicParticleEffect.h"
#include "objects/VertexAnimObj.h"
#include "tests/content/HintButton.h"
#include "tests/content/HoSharedTestKit.h"
#include "tests/content/hidden_object/SearchReward.h"

#include <gtest/gtest.h>

namespace Chapter2_Workshop_HO_test {

// Plays the workshop search through the scene test kit and reads the result back from script
// flags, catchers in play, alphas, sound counts and the state of the flame's emitter. The id check
// runs on the scene folder; the other two tests work on the scene the fixture starts. The long
// play-through is ordered: each drop or find changes the state that the next check reads, so
// moving a step changes what the hint and the catchers should show. The re-entry test stops
// between freeing and finding, so that both kinds of saved progress are restored.
const char kScene[] = "CH2-Workshop-HO";
const char kHammer[] = "inv_CH2-HAMMER_o";
const char kOwl[] = "CH2-Workshop-HO_owl_o";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kScriptIds = {"inv_CH2-HAMMER_o",
                                             "CH2-Workshop-HO_owl_o",
                                             "CH2-Workshop-HO_skull_o",
                                             "CH2-Workshop-HO_key_o",
                                             "CH2-Workshop-HO_pumpkin_o",
                                             "CH2-Workshop-HO_spring_o",
                                             "CH2-Workshop-HO_scroll_o",
                                             "CH2-Workshop-HO_sculpture_o",
                                             "CH2-Workshop-HO_glove_o",
                                             "CH2-Workshop-HO_knight_o",
                                             "CH2-Workshop-HO_knife_o",
                                             "CH2-Workshop-HO_gas-burner_o",
                                             "CH2-Workshop-HO_spanner_a",
                                             "CH2-Workshop-HO_spanner_s",
                                             "CH2-Workshop-HO_blowtorch_a",
                                             "CH2-Workshop-HO_blowtorch_s",
                                             "CH2-Workshop-HO_open-spider_f",
                                             "CATHCER_WRENCH_APP",
                                             "CATHCER_GASJET_APP",
                                             "SPANNERBOLTI_VAO",
                                             "GASJETOWL_VAO",
                                             "GORELKA_VAR2_MP"};

// The ten finds that need no tool. The hammer and the owl are left out because each is locked
// behind a tool; 10 + 2 gives the twelve panel lines.
const std::vector<std::string> kPlainFinds = {"CH2-Workshop-HO_skull_o",   "CH2-Workshop-HO_key_o",
                                              "CH2-Workshop-HO_pumpkin_o", "CH2-Workshop-HO_spring_o",
                                              "CH2-Workshop-HO_scroll_o",  "CH2-Workshop-HO_sculpture_o",
                                              "CH2-Workshop-HO_glove_o",   "CH2-Workshop-HO_knight_o",
                                              "CH2-Workshop-HO_knife_o",   "CH2-Workshop-HO_gas-burner_o"};

class Workshop : public ContentKit::SceneFixture<Mire::Chapter2_Workshop_HO> {
protected:
    Workshop() : SceneFixture(kScene) {}
    // Returns -1 when the object is absent, is of another type or has no emitter, so callers
    // always compare a number and never dereference null.
    int FlameState() {
        auto *flame = dynamic_cast<Mire::MagicParticleEffect *>(kit.Object("GORELKA_VAR2_MP"));
        return flame && flame->GetEmitter() ? flame->GetEmitter()->GetState() : -1;
    }
};

// The call returns the ids it could not find, so comparing with an empty list makes a failure
// print exactly which ones are absent.
TEST_F(Workshop, SceneFolderHoldsEveryIdTheScriptNames) {
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kScriptIds), std::vector<std::string>());
}

TEST_F(Workshop, PlaysToTheHammerThroughTheWindow) {
    const std::vector<std::string> panel = {"Hammer",  "Owl",    "Skull",  "Key",
                                            "Pumpkin", "Spring", "Scroll", "Sculpture",
                                            "Glove",   "Knight", "Knife",  "Gas burner"};
    for (int line = 0; line < 12; ++line)
        EXPECT_EQ(ContentKit::PanelText(kit, line), panel[size_t(line)]) << line;
    // These fragments come from internal names; the empty result means that no text box shows one
    // of them to the player.
    EXPECT_EQ(ContentKit::BoxesNaming(kit, {"Workshop", "VAO", "GORELKA", "hiden", "Hidden qwer"}),
              std::vector<std::string>());

    // Both locked objects are hidden; their hints show the tools' targets and fly to the tools.
    EXPECT_EQ(Alpha(kHammer), 0);
    EXPECT_EQ(Alpha(kOwl), 0);
    Mire::DreamInteractiveObj *spanner = Scene()->GetSpanner(), *blowtorch = Scene()->GetBlowtorch();
    // ASSERT rather than EXPECT, because both pointers are dereferenced for the hint positions
    // below and a null one has to end the test here.
    ASSERT_NE(spanner, nullptr);
    ASSERT_NE(blowtorch, nullptr);
    Mire::BaseGameObj *wrench = kit.Object("CATHCER_WRENCH_APP"), *gasjet = kit.Object("CATHCER_GASJET_APP");
    // The positions are read from the live objects, so moving a tool or its target in the scene
    // data does not break the check.
    EXPECT_TRUE(HintButton::Shows(kit, kHammer, wrench->mX, wrench->mY, {{spanner->mX, spanner->mY}}));
    EXPECT_TRUE(HintButton::Shows(kit, kOwl, gasjet->mX, gasjet->mY, {{blowtorch->mX, blowtorch->mY}}));
    ASSERT_TRUE(kit.Click("CATHCER_WRENCH_APP"));
    ASSERT_TRUE(kit.Click("CATHCER_GASJET_APP"));
    kit.Step(5);
    // The whole list is compared: two clicks without a tool must give two remarks, and an extra
    // one from any earlier step would fail too.
    EXPECT_EQ(kit.remarks, (std::vector<std::string>{"NO_CASUAL_WRONG_ITEM1", "NO_CASUAL_WRONG_ITEM1"}));

    // The spanner opens the spider box.
    Carry(spanner, "CATHCER_WRENCH_APP");
    EXPECT_TRUE(Flag("isOpenSpider"));
    EXPECT_EQ(kit.SfxPlays("CH2-Workshop/screw_bolt"), 1);
    EXPECT_FALSE(InPlay("CATHCER_WRENCH_APP"));
    EXPECT_EQ(Alpha("CH2-Workshop-HO_open-spider_f"), 255);
    EXPECT_EQ(Alpha(kHammer), 255);
    // Has to come before the find: the hint is asked about an object that is now free but still to
    // be collected.
    EXPECT_TRUE(HintButton::ShowsItself(kit, kHammer));
    EXPECT_TRUE(ContentKit::Find(kit, kHammer));
    EXPECT_TRUE(Flag("isTakeHammer"));

    // The blowtorch: the flame from the marker for 0.4 s, then the owl.
    EXPECT_EQ(FlameState(), MP_STATE_STOP);
    // DropOn instead of Carry, because the next checks look inside the running animation and not
    // only at its outcome.
    ASSERT_TRUE(ContentKit::DropOn(kit, blowtorch, "CATHCER_GASJET_APP"));
    EXPECT_EQ(kit.SfxPlays("CH2-Workshop/blowtorch"), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return FlameState() == MP_STATE_RUN; }, 100));
    EXPECT_TRUE(ContentKit::Anim(kit, "GASJETOWL_VAO")->IsPlaying());
    // Brackets the 0.4 s burn from the step where the flame was first seen running. At about 10 ms
    // a step the burn lasts 40 steps: after 38 the emitter still runs, after 38 + 4 = 42 it has
    // been interrupted. A change of burn time or step length needs both numbers adjusted.
    kit.Step(38);
    EXPECT_EQ(FlameState(), MP_STATE_RUN);
    kit.Step(4);
    EXPECT_EQ(FlameState(), MP_STATE_INTERRUPT);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    // Extra steps after input returns, since the alphas below are compared with exact end values.
    kit.Step(20);
    EXPECT_TRUE(Flag("isDefOwl"));
    EXPECT_FALSE(InPlay("CATHCER_GASJET_APP"));
    EXPECT_EQ(Alpha("GASJETOWL_VAO"), 0);
    EXPECT_EQ(Alpha(kOwl), 255);
    EXPECT_TRUE(HintButton::ShowsItself(kit, kOwl));
    EXPECT_TRUE(ContentKit::Find(kit, kOwl));

    // With the hammer and the owl already collected, these ten complete the list, which the wait
    // below depends on.
    for (const std::string &id : kPlainFinds)
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    // The reward is named without the "inv_" prefix and "_o" suffix that the scene object carries.
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH2-HAMMER");
    EXPECT_TRUE(SearchReward::Collected(kit, "CH2-Workshop", "CH2-HAMMER"));
}

// The hammer is found but the owl is only freed, so one re-entry covers both cases: a collected
// object must stay hidden, a freed one must be visible and still findable.
TEST_F(Workshop, ReenteringRestoresSpiderBoxAndOwlFromVariables) {
    Carry(Scene()->GetSpanner(), "CATHCER_WRENCH_APP");
    ASSERT_TRUE(ContentKit::Find(kit, kHammer));
    Carry(Scene()->GetBlowtorch(), "CATHCER_GASJET_APP");
    ASSERT_TRUE(Flag("isDefOwl"));

    Reenter();
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    // The bolt animation must stand at its end at once; the new visit may not show the box closed
    // or play the unbolting again.
    EXPECT_TRUE(ContentKit::AtLastFrame(kit, "SPANNERBOLTI_VAO"));
    EXPECT_EQ(Alpha("CH2-Workshop-HO_open-spider_f"), 255);
    // The found hammer stays gone although the box is open.
    EXPECT_FALSE(kit.Object(kHammer)->mVisible);
    EXPECT_EQ(Scene()->GetSpanner()->mAlpha, 0);
    EXPECT_FALSE(InPlay("CATHCER_WRENCH_APP"));
    EXPECT_EQ(Alpha("GASJETOWL_VAO"), 0);
    EXPECT_EQ(Scene()->GetBlowtorch()->mAlpha, 0);
    EXPECT_FALSE(InPlay("CATHCER_GASJET_APP"));
    EXPECT_EQ(Alpha(kOwl), 255);
    // In the play-through the used flame ends as interrupted; after a new start it is merely
    // stopped, which shows that restoring the owl does not light it again.
    EXPECT_EQ(FlameState(), MP_STATE_STOP);
    EXPECT_TRUE(ContentKit::Find(kit, kOwl));
}

} // namespace Chapter2_Workshop_HO_test
