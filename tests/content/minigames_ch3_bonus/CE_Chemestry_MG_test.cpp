// The pharmacy's shelf played through the window: the acid and the syringe put in place and the recipe
// read, in either order; the recipe's six bottles poured in turn up to the potion, which is taken; a wrong
// bottle spoiling the mixture and the jar emptied 2.3 s later (also when the last right bottle comes in
// between); the reset button, the skip, a shelf left half poured, and the hall's door.
#include "content/minigames_ch3_bonus/CE_Chemestry_MG.h"
#include "framework/MireProfile.h"
#include "hints/HintSystem.h"
#include "hints/HintTask.h"
#include "host/particles/ParticleLibrary.h"
#include "objects/MagicParticleEffect.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace CE_Chemestry_MG_test {

using Game = Mire::CE_Chemestry_MG;

const char kScene[] = "CE-Chemestry-MG";
const char kParent[] = "CE-Pharmacy";
const char kTake[] = "CATHCER_TAKE_FINAL";
const char kReset[] = "CE-Pharmacy-PotionMG_reset_f";

// Typed from the game's description: the ten bottles, each with its catcher.
struct Bottle {
    const char *animation, *catcher;
};
const Bottle kBottles[] = {{"SI_VAO", "CATHCER_CLICK_SI"},         {"NA_VAO", "CATHCER_CLICK_NA"},
                           {"P_VAO", "CATHCER_CLICK_P"},           {"CL_VAO", "CATHCER_CLICK_CL"},
                           {"HCL_VAO", "CATHCER_CLICK_HCL"},       {"HG_VAO", "CATHCER_CLICK_HG"},
                           {"HUPERI_VAO", "CATHCER_CLICK_HIPERY"}, {"AS_VAO", "CATHCER_CLICK_AS"},
                           {"SALVIA_VAO", "CATHCER_CLICK_SALVIA"}, {"SYRINGE_VAO", "CATHCER_CLICK_SYRINGE"}};
// The recipe: acid, syringe, mercury, salvia, phosphorus, arsenic.
const char *const kRecipe[6] = {"CATHCER_CLICK_HCL", "CATHCER_CLICK_SYRINGE", "CATHCER_CLICK_HG",
                                "CATHCER_CLICK_SALVIA", "CATHCER_CLICK_P", "CATHCER_CLICK_AS"};

std::string Layer(int k) {
    return "CE-Pharmacy-PotionMG_jar-layer-0" + std::to_string(k) + "_f";
}

class CE_Chemestry_MG : public ContentKit::SceneFixture<Game> {
protected:
    CE_Chemestry_MG() : SceneFixture(kScene) {}

    int State() { return kit.GameVarInt(sceneId + "_GAME_STATE", -1); }
    int Step() { return kit.GameVarInt(sceneId + "_MaintState", -1); }
    bool Poured(const char *animation) { return ContentKit::SceneFlag(kScene, animation); }
    static void ReadRecipe() { Mire::SetGameVarBool(L"IS_POTION_READED", true); }
    void PutIn(const char *item) {
        MiniGameTestKit::GiveItem(kit, item);
        MiniGameTestKit::ClickWithItem(kit, item, Scene()->GetApplyObj());
        kit.Step(30);
    }
    // The recipe read and both items in: the shelf in play.
    void StartPlay() {
        ReadRecipe();
        PutIn("CE-HCL");
        PutIn("CE-SYRINGE-WITH-PEROXIDE");
        ASSERT_EQ(State(), 0);
        kit.Step(40);
    }
    // A bottle clicked: it pours, and the shelf takes the mouse again when its animation is over.
    void Pour(const char *catcher) {
        ASSERT_TRUE(kit.Click(catcher)) << catcher;
        EXPECT_EQ(Scene()->GetInputLayer(), 1) << catcher;
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 300)) << catcher;
    }
    // The jar layer shown (1..6), 0 when none.
    int JarLayerShown() {
        int shown = 0;
        for (int k = 1; k <= 6; ++k)
            if (kit.Object(Layer(k))->mAlpha == 255) shown = shown ? -1 : k;
        return shown;
    }
    int ParticleState(const char *id) {
        auto *effect = dynamic_cast<Mire::MagicParticleEffect *>(kit.Object(id));
        return effect && effect->GetEmitter() ? effect->GetEmitter()->GetState() : -1;
    }
    bool LeftForThePharmacy() { return kit.Manager()->GetRequestedId() == kParent; }
    void ExpectNoBoxes() {
        EXPECT_EQ(kit.BoxesNaming({"VAO", "MP", "Pharmacy", "CATHCER", "Chemestry"}), std::vector<std::string>());
    }
};

TEST_F(CE_Chemestry_MG, SceneFolderHoldsEveryRecordTheGameReads) {
    std::vector<std::string> ids = {kTake,
                                    kReset,
                                    "CE-Pharmacy-PotionMG_jar-front_f",
                                    "CE-Pharmacy-PotionMG_jar-back_f",
                                    "VICTORY_MP",
                                    "FAIL_MP",
                                    "SI_KRYATALS_MP",
                                    "NA_SAND_MP",
                                    "P_SAND_MP",
                                    "CL_BOATLE_MP",
                                    "HCL_BOATLE_MP",
                                    "HG_BOATLE_MP",
                                    "3BROWN_BOATLES_MP",
                                    "SHPRIC_MP"};
    for (int k = 1; k <= 6; ++k)
        ids.push_back(Layer(k));
    for (const Bottle &bottle : kBottles) {
        ids.push_back(bottle.animation);
        ids.push_back(bottle.catcher);
    }
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    for (const Bottle &bottle : kBottles) {
        auto *animation = dynamic_cast<Mire::VertexAnimObj *>(kit.Object(bottle.animation));
        ASSERT_NE(animation, nullptr) << bottle.animation;
        EXPECT_NE(animation->GetAnimation(), nullptr) << bottle.animation;
        EXPECT_NE(animation->GetMarker(-900), nullptr) << bottle.animation;
    }
    ExpectNoBoxes();
    const std::pair<int, const wchar_t *> tasks[] = {
        {336, L"CE_PHARMACY_MG_PUT_SYRINGE"}, {337, L"CE_PHARMACY_MG_PUT_HCL"}, {338, L"CE_PHARMACY_MG_TAKE_POTION"}};
    for (const auto &[number, name] : tasks) {
        const Mire::HintTask *task = kit.Hints()->FindTask(number);
        ASSERT_NE(task, nullptr) << number;
        EXPECT_EQ(task->GetName(), name) << number;
    }
}

// The two items go in while the recipe is unread: they show on the shelf, their flags and tasks are
// written, and the empty hand now hears that the recipe is missing. Read later, the recipe starts play on
// the next visit.
TEST_F(CE_Chemestry_MG, ItemsFirstThenTheRecipe) {
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(ContentKit::Alpha(kit, "SYRINGE_VAO"), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, "HCL_VAO"), 0);
    EXPECT_EQ(JarLayerShown(), 0);
    MiniGameTestKit::GiveItem(kit, "CE-POTION");
    const std::pair<const char *, const char *> refused[] = {{"NOTHING", "bb_there_is_an_item_missing_here"},
                                                             {"CE-POTION", "bb_you_must_try_something_else"}};
    for (const auto &[item, remark] : refused) {
        kit.remarks.clear();
        MiniGameTestKit::ClickWithItem(kit, item, Scene()->GetApplyObj());
        kit.Step(5);
        EXPECT_EQ(kit.remarks, std::vector<std::string>{remark}) << item;
        kit.Step(30);
    }

    MiniGameTestKit::GiveItem(kit, "CE-SYRINGE-WITH-PEROXIDE");
    MiniGameTestKit::ClickWithItem(kit, "CE-SYRINGE-WITH-PEROXIDE", Scene()->GetApplyObj());
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 40));
    kit.Step(5);
    EXPECT_FALSE(kit.HasItem("CE-SYRINGE-WITH-PEROXIDE"));
    EXPECT_TRUE(kit.HintTaskDone(336));
    EXPECT_TRUE(Mire::GetGameVarBool(L"Is_CE-SYRINGE-WITH-PEROXIDE_added"));
    EXPECT_EQ(kit.SfxPlays("CE_apteka/put_syringe"), 1);
    EXPECT_EQ(ContentKit::Alpha(kit, "SYRINGE_VAO"), 255);
    PutIn("CE-HCL");
    EXPECT_TRUE(kit.HintTaskDone(337));
    EXPECT_TRUE(Mire::GetGameVarBool(L"Is_CE-HCL_added"));
    EXPECT_EQ(kit.SfxPlays("CE_apteka/put_probirka"), 1);
    EXPECT_EQ(ContentKit::Alpha(kit, "HCL_VAO"), 255);
    EXPECT_EQ(State(), 2);
    kit.remarks.clear();
    MiniGameTestKit::ClickWithItem(kit, "NOTHING", Scene()->GetApplyObj());
    kit.Step(5);
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"CE_PharmacyPotion_MiniGame_no_hint"});

    // Read now, the recipe still leaves this visit waiting; the next one is in play.
    ReadRecipe();
    kit.Step(30);
    EXPECT_NE(Scene()->GetApplyObj(), nullptr);
    Reenter();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(ContentKit::Alpha(kit, "HCL_VAO"), 255);
    EXPECT_TRUE(ContentKit::InPlay(kit, "CATHCER_CLICK_HCL"));
    EXPECT_FALSE(ContentKit::InPlay(kit, kTake));
}

// With the recipe read first, the second item starts play at once.
TEST_F(CE_Chemestry_MG, RecipeFirstThenTheItems) {
    StartPlay();
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_EQ(Scene()->GetGameState(), 0);
    for (const Bottle &bottle : kBottles)
        EXPECT_TRUE(ContentKit::InPlay(kit, bottle.catcher)) << bottle.catcher;
}

// The recipe's six bottles in turn raise the jar a layer each; the sixth makes the potion (the victory
// particles run, the bottles close, the potion can be taken). Taken, it is the player's, and the scene
// leaves for the pharmacy 1.5 s later; entered again it leaves at once.
TEST_F(CE_Chemestry_MG, TheRecipeMakesThePotion) {
    StartPlay();
    for (int k = 1; k <= 6; ++k) {
        Pour(kRecipe[k - 1]);
        kit.Step(30);
        EXPECT_EQ(Step(), k) << k;
        EXPECT_EQ(JarLayerShown(), k) << k;
        EXPECT_FALSE(ContentKit::InPlay(kit, kRecipe[k - 1])) << k;
    }
    EXPECT_TRUE(Poured("AS_VAO"));
    EXPECT_FALSE(Poured("SI_VAO"));
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(kit.SfxPlays("CE_apteka/mistake_02"), 0);
    EXPECT_EQ(ParticleState("VICTORY_MP"), MP_STATE_RUN);
    EXPECT_EQ(kit.remarks.back(), "BB_CE_PHARMACY_MG_WIN");
    for (const Bottle &bottle : kBottles)
        EXPECT_FALSE(ContentKit::InPlay(kit, bottle.catcher)) << bottle.catcher;
    EXPECT_TRUE(ContentKit::InPlay(kit, kTake));
    EXPECT_EQ(kit.SfxPlays("CE_apteka/probirka_action"), 2);
    EXPECT_EQ(kit.SfxPlays("CE_apteka/syringe_action"), 1);

    ASSERT_TRUE(kit.Click(kTake));
    const double taken = kit.Scene()->GetGuiClock();
    EXPECT_EQ(State(), 1);
    EXPECT_TRUE(kit.HintTaskDone(338));
    EXPECT_NE(ParticleState("VICTORY_MP"), MP_STATE_RUN);
    kit.Step(40);
    EXPECT_EQ(ContentKit::Alpha(kit, Layer(6)), 0);
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForThePharmacy(); }, 300));
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - taken, 1.5, 0.03);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("CE-POTION"); }, 300));
    ExpectNoBoxes();

    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() != kScene; }, 300));
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    MiniGameTestKit::ExpectLeavesFor(kit, kScene, kParent);
}

// A wrong bottle spoils the mixture: the failure's sound, particles and remark, the step count kept, and
// 2.3 s later the jar is emptied, every flag and catcher back, the animations left as they ended. A bottle
// poured in between is judged against the count the failure kept, and the jar is emptied anyway.
TEST_F(CE_Chemestry_MG, AWrongBottleSpoilsTheMixture) {
    StartPlay();
    Pour("CATHCER_CLICK_HCL");
    const double clicked = kit.Scene()->GetGuiClock();
    Pour("CATHCER_CLICK_NA");
    EXPECT_EQ(kit.SfxPlays("CE_apteka/mistake_02"), 1);
    EXPECT_EQ(ParticleState("FAIL_MP"), MP_STATE_RUN);
    EXPECT_NE(std::find(kit.remarks.begin(), kit.remarks.end(), "BB_CE_PHARMACY_MG_FAIL"), kit.remarks.end());
    EXPECT_EQ(Step(), 1);
    EXPECT_TRUE(Poured("NA_VAO"));
    EXPECT_FALSE(ContentKit::InPlay(kit, "CATHCER_CLICK_NA"));
    Pour("CATHCER_CLICK_SYRINGE");
    EXPECT_EQ(Step(), 2);
    auto *na = dynamic_cast<Mire::VertexAnimObj *>(kit.Object("NA_VAO"));
    const float naEnd = na->mFrame;
    ASSERT_TRUE(kit.StepUntil([&] { return Step() == 0; }, 300));
    // The jar is emptied 2.3 s after the failure, which the pour's marker shows 0.3 s after the click.
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - clicked, 2.6, 0.03);
    kit.Step(110);
    EXPECT_EQ(JarLayerShown(), 0);
    for (const Bottle &bottle : kBottles) {
        EXPECT_FALSE(Poured(bottle.animation)) << bottle.animation;
        EXPECT_TRUE(ContentKit::InPlay(kit, bottle.catcher)) << bottle.catcher;
    }
    EXPECT_FLOAT_EQ(na->mFrame, naEnd);
    EXPECT_EQ(State(), 0);
}

// The last right bottle poured while a spoilt mixture still waits to be emptied wins, and the potion
// stays: the pending emptying is called off.
TEST_F(CE_Chemestry_MG, AWinningBottleInsideTheResetDelayKeepsThePotion) {
    StartPlay();
    for (int k = 0; k < 5; ++k)
        Pour(kRecipe[k]);
    Pour("CATHCER_CLICK_SI");
    EXPECT_EQ(kit.SfxPlays("CE_apteka/mistake_02"), 1);
    EXPECT_EQ(Step(), 5);
    Pour("CATHCER_CLICK_AS");
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(State(), 4);
    kit.Step(300);
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(JarLayerShown(), 6);
    EXPECT_TRUE(ContentKit::InPlay(kit, kTake));
    EXPECT_TRUE(Poured("AS_VAO"));
    ASSERT_TRUE(kit.Click(kTake));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("CE-POTION"); }, 300));
}

// The reset button empties the jar in play only, shrinking and growing back under the press; before play
// and with the potion ready it does nothing.
TEST_F(CE_Chemestry_MG, TheResetButtonOnlyInPlay) {
    // Before play the button doesn't take the click: one where it lies changes nothing.
    EXPECT_FALSE(kit.Click(kReset));
    int x = 0, y = 0;
    ASSERT_TRUE(kit.SpotOf(kReset, x, y));
    kit.ClickAt(x, y);
    EXPECT_FLOAT_EQ(kit.Object(kReset)->mWidth, 120);
    EXPECT_EQ(Scene()->GetInputLayer(), 0);

    StartPlay();
    Pour("CATHCER_CLICK_HCL");
    Pour("CATHCER_CLICK_SYRINGE");
    ASSERT_EQ(Step(), 2);
    ASSERT_TRUE(kit.Click(kReset));
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    kit.Step(40);
    EXPECT_LT(kit.Object(kReset)->mWidth, 120);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 200));
    kit.Step(60);
    EXPECT_FLOAT_EQ(kit.Object(kReset)->mWidth, 120);
    EXPECT_TRUE(ContentKit::InPlay(kit, "CATHCER_CLICK_HCL"));
    EXPECT_FALSE(Poured("HCL_VAO"));

    MiniGameTestKit::PressSkipButton(kit, Scene());
    kit.Step(100);
    ASSERT_TRUE(kit.Click(kReset));
    EXPECT_EQ(Step(), 6);
    EXPECT_TRUE(ContentKit::InPlay(kit, kTake));
}

// The skip leaves the potion ready to take (the state 4 after the win's sound), also right after a
// wrong bottle, whose pending emptying is called off.
TEST_F(CE_Chemestry_MG, SkippedWithItsSkipButton) {
    StartPlay();
    Pour("CATHCER_CLICK_CL");
    ASSERT_EQ(kit.SfxPlays("CE_apteka/mistake_02"), 1);
    MiniGameTestKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(Step(), 6);
    kit.Step(300);
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(JarLayerShown(), 6);
    EXPECT_TRUE(ContentKit::InPlay(kit, kTake));
    EXPECT_EQ(ParticleState("VICTORY_MP"), MP_STATE_RUN);
    // Entered again, the potion still waits.
    Reenter();
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(ParticleState("VICTORY_MP"), MP_STATE_RUN);
    EXPECT_TRUE(ContentKit::InPlay(kit, kTake));
    ASSERT_TRUE(kit.Click(kTake));
    EXPECT_EQ(State(), 1);
}

// A shelf left after two right bottles comes back with its count, its jar layer and the poured bottles
// shown emptied with their catchers off.
TEST_F(CE_Chemestry_MG, LeftHalfPoured) {
    StartPlay();
    Pour("CATHCER_CLICK_HCL");
    Pour("CATHCER_CLICK_SYRINGE");
    Reenter();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(JarLayerShown(), 2);
    EXPECT_FALSE(ContentKit::InPlay(kit, "CATHCER_CLICK_HCL"));
    EXPECT_TRUE(ContentKit::InPlay(kit, "CATHCER_CLICK_HG"));
    auto *acid = dynamic_cast<Mire::VertexAnimObj *>(kit.Object("HCL_VAO"));
    EXPECT_FLOAT_EQ(acid->mFrame, float(acid->GetAnimation()->frameCount - 1));
    EXPECT_FALSE(acid->IsPlaying());
    Pour("CATHCER_CLICK_HG");
    EXPECT_EQ(Step(), 3);
}

// From the hall of mini-games through its door, and out again by the way back to the hall.
TEST_F(CE_Chemestry_MG, EnteredThroughTheHallsDoor) {
    EXPECT_EQ(MiniGamePlay::ThroughTheHallAndBack(kit, "PH_MiniGames_to_CE_Chemestry_MG", kScene),
              "PH_MiniGames");
    ExpectNoBoxes();
}

// Entered from the pharmacy through its door, with the recipe read there: the two items go in, the recipe
// is poured, and the potion taken sends the player back to the pharmacy, which now shows the syringe and
// the acid on its shelf and leads to its search instead of here.
TEST_F(CE_Chemestry_MG, EnteredFromThePharmacy) {
    ASSERT_TRUE(kit.EnterScene(kParent));
    kit.Step(50);
    ASSERT_TRUE(ContentKit::InPlay(kit, "CATHCER_MG"));
    ReadRecipe();
    ASSERT_TRUE(LocationKit::EnterThrough(kit, "CATHCER_MG", kScene));
    kit.Step(30);
    PutIn("CE-SYRINGE-WITH-PEROXIDE");
    PutIn("CE-HCL");
    ASSERT_EQ(State(), 0);
    kit.Step(40);
    for (const char *catcher : kRecipe)
        Pour(catcher);
    ASSERT_EQ(State(), 4);
    ASSERT_TRUE(kit.Click(kTake));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() == kParent; }, 500));
    kit.Step(50);
    EXPECT_TRUE(kit.HasItem("CE-POTION"));
    EXPECT_EQ(ContentKit::Alpha(kit, "CE-Pharmacy_shprits_f"), 255);
    EXPECT_EQ(ContentKit::Alpha(kit, "CE-Pharmacy_acid_f"), 255);
    EXPECT_FALSE(ContentKit::InPlay(kit, "CATHCER_MG"));
    EXPECT_TRUE(ContentKit::InPlay(kit, "CATHCER_HO"));
    ExpectNoBoxes();
}

// A bottle whose pouring animation is missing pours at once: its step counts and the shelf takes the
// mouse again.
class CE_Chemestry_MGWithoutAnAnimation : public ::testing::Test {
protected:
    CE_Chemestry_MGWithoutAnAnimation()
        : kit(MiniGamePlay::TreeWithEditedScene(
              kScene, [](const std::string &text) { return MiniGamePlay::WithoutLines(text, "vao HCL_VAO"); })) {}
    ContentKit::Kit kit;
};

TEST_F(CE_Chemestry_MGWithoutAnAnimation, TheBottlePoursAtOnce) {
    ContentKit::RegisterScenes();
    ASSERT_TRUE(kit.FreshStart());
    kit.SetGameVarInt(std::string(kScene) + "_GAME_STATE", 0);
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_HCL"));
    EXPECT_EQ(kit.Scene()->GetInputLayer(), 0);
    EXPECT_EQ(kit.GameVarInt(std::string(kScene) + "_MaintState", -1), 1);
    EXPECT_FALSE(ContentKit::InPlay(kit, "CATHCER_CLICK_HCL"));
    ASSERT_TRUE(kit.Click("CATHCER_CLICK_SYRINGE"));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.GameVarInt(std::string(kScene) + "_MaintState", -1) == 2; }, 200));
}

} // namespace CE_Chemestry_MG_test
