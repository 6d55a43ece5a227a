// The workshop search played as a player plays it: the spanner unbolts the spider box and frees the
// hammer, the blowtorch's flame burns 0.4 s from its marker and frees the owl, every name is found and
// the hammer is handed over; the hint shows the tool's target and flies to the tool until it has worked;
// a scene left half played comes back from its variables alone.
#include "content/Chapter2_Workshop_HO.h"
#include "framework/MireProfile.h"
#include "gameui/MotionCatcher.h"
#include "host/particles/ParticleLibrary.h"
#include "objects/DreamInteractiveObj.h"
#include "objects/MagicParticleEffect.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "platform/MireString.h"
#include "tests/content/ContentKit.h"
#include "tests/content/HoSharedTestKit.h"

#include <gtest/gtest.h>

namespace {

// The id is also the stem of the scene's variables. Flag joins the two with an underscore, so
// Flag("isOpenSpider") reads CH2-Workshop-HO_isOpenSpider.
const char kScene[] = "CH2-Workshop-HO";
const char kHammer[] = "inv_CH2-HAMMER_o";
const char kOwl[] = "CH2-Workshop-HO_owl_o";

// Typed from the scene's description, not read from its code or folder.
const std::vector<std::string> kScriptIds = {
    "inv_CH2-HAMMER_o",       "CH2-Workshop-HO_owl_o",       "CH2-Workshop-HO_skull_o",
    "CH2-Workshop-HO_key_o",  "CH2-Workshop-HO_pumpkin_o",   "CH2-Workshop-HO_spring_o",
    "CH2-Workshop-HO_scroll_o", "CH2-Workshop-HO_sculpture_o", "CH2-Workshop-HO_glove_o",
    "CH2-Workshop-HO_knight_o", "CH2-Workshop-HO_knife_o",     "CH2-Workshop-HO_gas-burner_o",
    "CH2-Workshop-HO_spanner_a", "CH2-Workshop-HO_spanner_s",  "CH2-Workshop-HO_blowtorch_a",
    "CH2-Workshop-HO_blowtorch_s", "CH2-Workshop-HO_open-spider_f", "CATHCER_WRENCH_APP",
    "CATHCER_GASJET_APP",     "SPANNERBOLTI_VAO",            "GASJETOWL_VAO",
    "GORELKA_VAR2_MP"};

// Ten names that need no tool. With the hammer and the owl they make the twelve lines of the
// panel, so all three groups must be found before the search can complete.
const std::vector<std::string> kPlainFinds = {
    "CH2-Workshop-HO_skull_o",     "CH2-Workshop-HO_key_o",   "CH2-Workshop-HO_pumpkin_o",
    "CH2-Workshop-HO_spring_o",    "CH2-Workshop-HO_scroll_o", "CH2-Workshop-HO_sculpture_o",
    "CH2-Workshop-HO_glove_o",     "CH2-Workshop-HO_knight_o", "CH2-Workshop-HO_knife_o",
    "CH2-Workshop-HO_gas-burner_o"};

class Workshop : public ::testing::Test {
protected:
    // The scenes are registered before the game starts, and the profile is reset before the scene
    // is entered, so no flag from an earlier test opens the box or frees the owl. A fatal failure
    // here keeps GoogleTest from running the test body.
    void SetUp() override {
        ContentKit::RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
    }
    // Used for the first entry and again after a restart. The last check lets the helpers below
    // use Scene() without testing it for null.
    void Enter() {
        ASSERT_TRUE(kit.EnterScene(kScene));
        kit.Step(50);
        ASSERT_NE(Scene(), nullptr);
    }
    Mire::Chapter2_Workshop_HO *Scene() { return dynamic_cast<Mire::Chapter2_Workshop_HO *>(kit.Scene()); }
    static bool Flag(const char *name) {
        return Mire::GetGameVarBool(Mire::WidenString(std::string(kScene) + "_" + name));
    }
    // A catcher that isn't found reads false, just like a disabled one.
    bool InPlay(const char *catcher) {
        Mire::MotionCatcher *obj = Scene()->FindCatcher(catcher);
        return obj && !obj->IsDisabled();
    }
    // A missing object gives -1, so a check for 0 also proves that the object exists.
    int Alpha(const std::string &id) {
        Mire::BaseGameObj *obj = kit.Object(id);
        return obj ? obj->mAlpha : -1;
    }
    Mire::VertexAnimObj *Anim(const char *id) { return dynamic_cast<Mire::VertexAnimObj *>(kit.Object(id)); }
    // Gives -1 when the effect or its emitter is missing, so that case can be told from a flame
    // that is merely stopped.
    int FlameState() {
        auto *flame = dynamic_cast<Mire::MagicParticleEffect *>(kit.Object("GORELKA_VAR2_MP"));
        return flame && flame->GetEmitter() ? flame->GetEmitter()->GetState() : -1;
    }
    // The hint for the object shows (x, y) and sends its further effects to `second`.
    void ExpectHint(const char *objectId, float x, float y, std::vector<Mire::Vec2> second) {
        // The flights are compared in order. Their number is asserted first, because the loop
        // takes its bound from `second` and would otherwise read past the end of `flights`.
        Mire::Vec2 target;
        std::vector<Mire::Vec2> flights;
        ASSERT_TRUE(HoSharedTestKit::HintFor(kit, objectId, target, &flights)) << objectId;
        EXPECT_FLOAT_EQ(target.x, x) << objectId;
        EXPECT_FLOAT_EQ(target.y, y) << objectId;
        ASSERT_EQ(flights.size(), second.size()) << objectId;
        for (size_t i = 0; i < second.size(); ++i) {
            EXPECT_FLOAT_EQ(flights[i].x, second[i].x) << objectId;
            EXPECT_FLOAT_EQ(flights[i].y, second[i].y) << objectId;
        }
    }
    // The empty list demands that no further effect flies, which is how a hint looks once no tool
    // is needed.
    void ExpectHintOnItself(const char *objectId) {
        Mire::BaseGameObj *obj = kit.Object(objectId);
        ASSERT_NE(obj, nullptr);
        ExpectHint(objectId, obj->mX, obj->mY, {});
    }
    // An ASSERT in a helper leaves only the helper. The test itself goes on, and the checks after
    // the call then show what the tool didn't do.
    void Carry(Mire::DreamInteractiveObj *tool, const char *catcher) {
        ASSERT_TRUE(HoSharedTestKit::Carry(kit, tool, catcher)) << catcher;
    }

    ContentKit::Kit kit;
};

TEST_F(Workshop, SceneFolderHoldsEveryIdTheScriptNames) {
    // Comparing with an empty list, rather than asking for its size, makes a failure print the
    // missing ids.
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", kScriptIds), std::vector<std::string>());
}

TEST_F(Workshop, PlaysToTheHammerThroughTheWindow) {
    const std::vector<std::string> panel = {"Hammer",    "Owl",   "Skull",  "Key",   "Pumpkin", "Spring",
                                            "Scroll", "Sculpture", "Glove", "Knight", "Knife", "Gas burner"};
    for (int line = 0; line < 12; ++line)
        EXPECT_EQ(ContentKit::PanelText(kit, line), panel[size_t(line)]) << line;
    // Only boxes that name something of this scene fail the test; others are let through.
    for (const std::string &box : kit.errorBoxes)
        for (const char *word : {"Workshop", "VAO", "GORELKA", "hiden", "Hidden qwer"})
            EXPECT_EQ(box.find(word), std::string::npos) << box;

    // Both locked objects are hidden; their hints show the tools' targets and fly to the tools.
    EXPECT_EQ(Alpha(kHammer), 0);
    EXPECT_EQ(Alpha(kOwl), 0);
    Mire::DreamInteractiveObj *spanner = Scene()->GetSpanner(), *blowtorch = Scene()->GetBlowtorch();
    ASSERT_NE(spanner, nullptr);
    ASSERT_NE(blowtorch, nullptr);
    Mire::BaseGameObj *wrench = kit.Object("CATHCER_WRENCH_APP"), *gasjet = kit.Object("CATHCER_GASJET_APP");
    // Each locked object has one extra flight, and it ends at the tool's own position. The main
    // target is the catcher where that tool has to be used.
    ExpectHint(kHammer, wrench->mX, wrench->mY, {{spanner->mX, spanner->mY}});
    ExpectHint(kOwl, gasjet->mX, gasjet->mY, {{blowtorch->mX, blowtorch->mY}});
    // Both catchers are clicked with no tool in hand. Each click must bring one remark, so the
    // list holds the same id twice, and nothing else may have been remarked before.
    ASSERT_TRUE(kit.Click("CATHCER_WRENCH_APP"));
    ASSERT_TRUE(kit.Click("CATHCER_GASJET_APP"));
    kit.Step(5);
    EXPECT_EQ(kit.remarks, (std::vector<std::string>{"NO_CASUAL_WRONG_ITEM1", "NO_CASUAL_WRONG_ITEM1"}));

    // The spanner opens the spider box.
    Carry(spanner, "CATHCER_WRENCH_APP");
    EXPECT_TRUE(Flag("isOpenSpider"));
    EXPECT_EQ(kit.SfxPlays("CH2-Workshop/screw_bolt"), 1);
    EXPECT_FALSE(InPlay("CATHCER_WRENCH_APP"));
    EXPECT_EQ(Alpha("CH2-Workshop-HO_open-spider_f"), 255);
    EXPECT_EQ(Alpha(kHammer), 255);
    // With the box open the same request must now point at the hammer itself, with no flight to
    // the spanner.
    ExpectHintOnItself(kHammer);
    EXPECT_TRUE(ContentKit::Find(kit, kHammer));
    EXPECT_TRUE(Flag("isTakeHammer"));

    // The blowtorch: the flame from the marker for 0.4 s, then the owl.
    EXPECT_EQ(FlameState(), MP_STATE_STOP);
    // This carry is made click by click so that the flame can be looked at between the drop and
    // the end of the animation. The target's point is taken before the pick-up, because a carried
    // object's cover lies over the scene.
    int x = 0, y = 0, tx = 0, ty = 0;
    ASSERT_TRUE(kit.PointOf("CATHCER_GASJET_APP", tx, ty));
    ASSERT_TRUE(kit.PointOfObject(blowtorch, x, y));
    kit.ClickAt(x, y);
    kit.Step(5);
    kit.MoveMouse(tx, ty);
    kit.Step();
    kit.ClickAt(tx, ty);
    EXPECT_EQ(kit.SfxPlays("CH2-Workshop/blowtorch"), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return FlameState() == MP_STATE_RUN; }, 100));
    EXPECT_TRUE(Anim("GASJETOWL_VAO")->IsPlaying());
    // The 0.4 s are 40 steps. After 38 the flame must still burn, and after 38 + 4 = 42 it must
    // have been interrupted, so the two checks close in on the end from both sides.
    kit.Step(38);
    EXPECT_EQ(FlameState(), MP_STATE_RUN);
    kit.Step(4);
    EXPECT_EQ(FlameState(), MP_STATE_INTERRUPT);
    ASSERT_TRUE(ContentKit::WaitForInput(kit));
    // The alphas below are read 20 steps after the input comes back, not at the same moment.
    kit.Step(20);
    EXPECT_TRUE(Flag("isDefOwl"));
    EXPECT_FALSE(InPlay("CATHCER_GASJET_APP"));
    EXPECT_EQ(Alpha("GASJETOWL_VAO"), 0);
    EXPECT_EQ(Alpha(kOwl), 255);
    ExpectHintOnItself(kOwl);
    EXPECT_TRUE(ContentKit::Find(kit, kOwl));

    // Find also fails for an id that isn't on the panel, so this loop proves that each of these
    // names was still open.
    for (const std::string &id : kPlainFinds)
        EXPECT_TRUE(ContentKit::Find(kit, id)) << id;
    ASSERT_TRUE(ContentKit::WaitForCompletion(kit));
    // The window names the bare item: inv_CH2-HAMMER_o without its prefix and suffix.
    EXPECT_EQ(kit.GameVarString("HIDEN_COMPLETE_WINDOW_ITEM"), "CH2-HAMMER");
}

// The hammer is found before the restart and the owl is only freed. This covers both cases: a
// found object has to stay away, and a freed one has to be there to find.
TEST_F(Workshop, ReenteringRestoresSpiderBoxAndOwlFromVariables) {
    Carry(Scene()->GetSpanner(), "CATHCER_WRENCH_APP");
    ASSERT_TRUE(ContentKit::Find(kit, kHammer));
    Carry(Scene()->GetBlowtorch(), "CATHCER_GASJET_APP");
    ASSERT_TRUE(Flag("isDefOwl"));

    // Start is used here and not FreshStart, which would reset the profile and wipe the very
    // variables the scene must come back from.
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    Enter();
    // Layer 0 right after entering means that the restored scene isn't holding the input for an
    // animation.
    EXPECT_EQ(Scene()->GetInputLayer(), 0);
    Mire::VertexAnimObj *bolts = Anim("SPANNERBOLTI_VAO");
    ASSERT_NE(bolts, nullptr);
    ASSERT_NE(bolts->GetAnimation(), nullptr);
    EXPECT_FALSE(bolts->IsPlaying());
    // Frames count from 0, so an animation of 30 frames rests at frame 29. The bolts must stand
    // there without playing again.
    EXPECT_FLOAT_EQ(bolts->mFrame, float(bolts->GetAnimation()->frameCount - 1));
    EXPECT_EQ(Alpha("CH2-Workshop-HO_open-spider_f"), 255);
    // The found hammer stays gone although the box is open.
    EXPECT_FALSE(kit.Object(kHammer)->mVisible);
    EXPECT_EQ(Scene()->GetSpanner()->mAlpha, 0);
    EXPECT_FALSE(InPlay("CATHCER_WRENCH_APP"));
    EXPECT_EQ(Alpha("GASJETOWL_VAO"), 0);
    EXPECT_EQ(Scene()->GetBlowtorch()->mAlpha, 0);
    EXPECT_FALSE(InPlay("CATHCER_GASJET_APP"));
    EXPECT_EQ(Alpha(kOwl), 255);
    EXPECT_EQ(FlameState(), MP_STATE_STOP);
    EXPECT_TRUE(ContentKit::Find(kit, kOwl));
}

} // namespace
