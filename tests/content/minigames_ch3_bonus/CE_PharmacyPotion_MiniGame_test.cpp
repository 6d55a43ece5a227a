// The pharmacy's potion mixed through the window: the acid and the syringe put in place and the recipe
// read; ingredients selected and poured into the jar, the pairs that react (some in one order only), ten
// pours that complete the potion even when the tenth reacts, a jar left after six pours and completed on
// the next visit, the skip, the potion taken, and the hall's door, the only way in.
#include "content/minigames_ch3_bonus/CE_PharmacyPotion_MiniGame.h"
#include "framework/MireProfile.h"
#include "frontend/MirethorneApp.h"
#include "gameui/MotionCatcher.h"
#include "objects/VertexAnimObj.h"
#include "scenes/SceneManager.h"
#include "tests/content/ContentKit.h"
#include "tests/content/minigames_ch3_bonus/Chapter3MiniGameKit.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace CE_PharmacyPotion_MiniGame_test {

using Game = Mire::CE_PharmacyPotion_MiniGame;
namespace Kit3 = Chapter3MiniGameKit;

const char kScene[] = "CE-Pharmacy-PotionMG";
const char kParent[] = "CE-Pharmacy";
const char kReset[] = "CE-Pharmacy-PotionMG_reset_f";

// Typed from the game's description: the ingredients by index.
enum Ingredient { Syringe, Si, Salvia, P, Na, Huperi, HCl, Cl, As, Hg, Sera, Mandragora };
const char *const kAnimated[] = {"Syringe", "Si", "Salvia", "P", "Na", "Huperi", "HCl", "Cl", "As", "Hg"};

std::string EnabledKey(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "Obj-%03d", i);
    return key;
}

std::string Layer(int k) {
    return "CE-Pharmacy-PotionMG_jar-layer-0" + std::to_string(k) + "_f";
}

class CE_PharmacyPotion_MiniGame : public ContentKit::SceneFixture<Game> {
protected:
    CE_PharmacyPotion_MiniGame() : SceneFixture(kScene) {}

    int State() { return kit.GameVarInt(sceneId + "_GAME_STATE", -1); }
    int Var(const std::string &key) { return kit.GameVarInt(sceneId + "_" + key, -2); }
    Game::SubstanceObj *Substance(int i) { return Scene()->GetSubstance(i); }
    int Level() { return Scene()->GetJar()->level; }
    void PutIn(const char *item) {
        MiniGameTestKit::GiveItem(kit, item);
        MiniGameTestKit::ClickWithItem(kit, item, Scene()->GetApplyObj());
        kit.Step(30);
    }
    void StartPlay() {
        Mire::SetGameVarBool(L"IS_POTION_READED", true);
        PutIn("CE-HCL");
        PutIn("CE-SYRINGE-WITH-PEROXIDE");
        ASSERT_EQ(State(), 0);
        kit.Step(60);
    }
    void ClickObject(Mire::BaseGameObj *obj) {
        int x = 0, y = 0;
        ASSERT_TRUE(kit.PointOfObject(obj, x, y));
        kit.MoveMouse(x, y);
        kit.ClickAt(x, y);
    }
    // Selects the ingredient and pours it into the jar; waits until the pour is judged.
    void Pour(int i) {
        ClickObject(Substance(i));
        ASSERT_EQ(Scene()->GetSelected(), Substance(i)) << i;
        ClickObject(Scene()->GetJar());
        EXPECT_EQ(Scene()->GetInputLayer(), 1) << i;
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetSelected() == nullptr; }, 500)) << i;
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 200)) << i;
    }
    int LayersShown() {
        int shown = 0;
        for (int k = 1; k <= 6; ++k)
            if (kit.Object(Layer(k))->mAlpha == 255) ++shown;
        return shown;
    }
    bool LeftForThePharmacy() { return kit.Manager()->GetRequestedId() == kParent; }
};

TEST_F(CE_PharmacyPotion_MiniGame, SceneFolderHoldsEveryRecordTheGameReads) {
    std::vector<std::string> ids = {"CE-Pharmacy-PotionMG_sera_f",
                                    "CE-Pharmacy-PotionMG_mandragora_f",
                                    "CE-Pharmacy-PotionMG_acid-reflex_f",
                                    "CE-Pharmacy-PotionMG_chlor-reflex_f",
                                    "CE-Pharmacy-PotionMG_mercury-shadow_f",
                                    "CE-Pharmacy-PotionMG_jar-front_f",
                                    "CE-Pharmacy-PotionMG_jar-back_f",
                                    kReset};
    for (int k = 1; k <= 6; ++k)
        ids.push_back(Layer(k));
    EXPECT_EQ(SceneKit::Kit::MissingObjectIds(kScene, "", ids), std::vector<std::string>());
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(Substance(i)->animation, nullptr) << kAnimated[i];
        EXPECT_NE(Substance(i)->animation->GetAnimation(), nullptr) << kAnimated[i];
    }
    EXPECT_EQ(Substance(Sera)->picture, kit.Object("CE-Pharmacy-PotionMG_sera_f"));
    EXPECT_EQ(Substance(Mandragora)->picture, kit.Object("CE-Pharmacy-PotionMG_mandragora_f"));
    EXPECT_EQ(Substance(HCl)->reflex, kit.Object("CE-Pharmacy-PotionMG_acid-reflex_f"));
    EXPECT_EQ(Scene()->GetTakeObj(), kit.Object("CE-Pharmacy-PotionMG_jar-front_f"));
    EXPECT_EQ(Scene()->GetResetButton(), kit.Object(kReset));
    EXPECT_EQ(kit.BoxesNaming({"Potion", "VertexAnim", "Syringe", "HCl"}), std::vector<std::string>());
}

// The acid and the syringe go in (hidden until then, their tasks and flags written); with the recipe
// unread the blocker stays and says so. Entered again after the recipe is read, the jar is in play.
TEST_F(CE_PharmacyPotion_MiniGame, TheItemsAndTheRecipe) {
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(Substance(HCl)->animation->mAlpha, 0);
    EXPECT_EQ(Substance(Syringe)->animation->mAlpha, 0);
    EXPECT_FALSE(Scene()->GetResetButton()->IsActive());
    MiniGameTestKit::GiveItem(kit, "CE-HELP");
    Kit3::ExpectCoverRefuses(kit, Scene()->GetApplyObj(),
                             {{"NOTHING", "bb_there_is_an_item_missing_here"},
                              {"CE-HELP", "bb_you_must_try_something_else"}});
    EXPECT_TRUE(kit.HasItem("CE-HELP"));

    PutIn("CE-HCL");
    kit.Step(30);
    EXPECT_TRUE(kit.HintTaskDone(337));
    EXPECT_TRUE(Mire::GetGameVarBool(L"Is_CE-HCL_added"));
    EXPECT_EQ(Substance(HCl)->animation->mAlpha, 255);
    kit.remarks.clear();
    PutIn("CE-SYRINGE-WITH-PEROXIDE");
    EXPECT_TRUE(kit.HintTaskDone(336));
    EXPECT_TRUE(Mire::GetGameVarBool(L"Is_CE-SYRINGE-WITH-PEROXIDE_added"));
    EXPECT_EQ(kit.remarks, std::vector<std::string>{"CE_PharmacyPotion_MiniGame_no_hint"});
    EXPECT_EQ(State(), 2);
    EXPECT_NE(Scene()->GetApplyObj(), nullptr);

    Mire::SetGameVarBool(L"IS_POTION_READED", true);
    Reenter();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Scene()->GetApplyObj(), nullptr);
    EXPECT_TRUE(Scene()->GetResetButton()->IsActive());
    EXPECT_EQ(Substance(Syringe)->animation->mAlpha, 255);
}

// Which ingredient may follow which: the first pour always passes; a reacting pair empties the jar and
// gives every ingredient back, three pairs react in one order only. A selection is dropped by a second
// click on it and replaced by another.
TEST_F(CE_PharmacyPotion_MiniGame, WhatReacts) {
    StartPlay();
    ClickObject(Substance(Si));
    ClickObject(Substance(Si));
    EXPECT_EQ(Scene()->GetSelected(), nullptr);
    ClickObject(Substance(Na));
    ClickObject(Substance(P));
    EXPECT_EQ(Scene()->GetSelected(), Substance(P));
    ClickObject(Substance(P));

    const struct {
        int first, second;
        bool reacts;
    } pairs[] = {{Na, Si, true},      {Si, Na, false},      {Si, Sera, true},     {Sera, Si, false},
                 {Syringe, Huperi, true}, {Huperi, Syringe, false}, {Syringe, HCl, true}, {HCl, Syringe, true}};
    for (const auto &pair : pairs) {
        SCOPED_TRACE(std::to_string(pair.first) + " then " + std::to_string(pair.second));
        Pour(pair.first);
        EXPECT_EQ(Level(), 1);
        EXPECT_FALSE(Substance(pair.first)->IsMouseActive());
        Pour(pair.second);
        kit.Step(110);
        EXPECT_EQ(Level(), pair.reacts ? 0 : 2);
        EXPECT_EQ(Var("bottleState"), pair.reacts ? 0 : 2);
        EXPECT_EQ(Substance(pair.first)->enabled, pair.reacts);
        EXPECT_EQ(ContentKit::SceneFlag(kScene, EnabledKey(pair.first)), pair.reacts);
        EXPECT_EQ(LayersShown(), pair.reacts ? 1 : 2);
        // The reset button starts over for the next pair.
        ASSERT_TRUE(kit.Click(kReset));
        ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 200));
        kit.Step(60);
        EXPECT_EQ(Level(), 0);
        EXPECT_TRUE(Substance(pair.first)->enabled);
        EXPECT_TRUE(Substance(pair.second)->IsMouseActive());
    }
    EXPECT_EQ(State(), 0);
    // The acid's tube, poured, lost its reflection for the visit, through the reactions and resets; the
    // chlorine's, never poured, keeps it.
    EXPECT_EQ(ContentKit::Alpha(kit, "CE-Pharmacy-PotionMG_acid-reflex_f"), 0);
    EXPECT_EQ(ContentKit::Alpha(kit, "CE-Pharmacy-PotionMG_chlor-reflex_f"), 255);
}

// Ten pours complete the potion, the tenth although it follows an ingredient it reacts with. The potion
// is taken: the player has it, the scene records it taken and leaves for the pharmacy 3 s later.
TEST_F(CE_PharmacyPotion_MiniGame, TenPoursCompleteThePotion) {
    StartPlay();
    const int order[10] = {Syringe, Si, P, Salvia, Na, Huperi, HCl, Sera, As, Hg};
    for (int i = 0; i < 10; ++i) {
        Pour(order[i]);
        if (i < 9) {
            EXPECT_EQ(Level(), i + 1) << i;
            EXPECT_EQ(Var("bottleLastAdd"), order[i]) << i;
        }
    }
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(Level(), 9);
    EXPECT_EQ(LayersShown(), 5);
    EXPECT_TRUE(Scene()->GetTakeObj()->IsActive());
    EXPECT_FALSE(Scene()->GetResetButton()->IsActive());
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(Substance(i)->IsMouseActive()) << i;
    EXPECT_FALSE(Scene()->GetJar()->IsMouseActive());

    ClickObject(Scene()->GetTakeObj());
    const double taken = kit.Scene()->GetGuiClock();
    kit.Step();
    EXPECT_EQ(State(), 1);
    EXPECT_TRUE(kit.HintTaskDone(338));
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForThePharmacy(); }, 500));
    EXPECT_NEAR(kit.Scene()->GetGuiClock() - taken, 3.0, 0.03);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("CE-POTION"); }, 300));
}

// Six pours, then away and back: the jar shows its level, the used ingredients stay away, and four more
// pours (ten in all) complete the potion.
TEST_F(CE_PharmacyPotion_MiniGame, LeftAfterSixPoursAndCompletedLater) {
    StartPlay();
    const int order[10] = {Syringe, Si, P, Salvia, Na, Huperi, HCl, Sera, As, Hg};
    for (int i = 0; i < 6; ++i)
        Pour(order[i]);
    Reenter();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Level(), 6);
    EXPECT_EQ(LayersShown(), 4);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(Substance(order[i])->IsMouseActive()) << order[i];
    EXPECT_TRUE(Substance(HCl)->IsMouseActive());
    for (int i = 6; i < 10; ++i)
        Pour(order[i]);
    EXPECT_EQ(State(), 4);
    EXPECT_TRUE(Scene()->GetTakeObj()->IsActive());
}

// The skip leaves the potion ready (the skip recorded, then 4); the reset button still works in this
// visit and the state stays 4; the potion is taken as after a completed jar.
TEST_F(CE_PharmacyPotion_MiniGame, SkippedWithItsSkipButton) {
    StartPlay();
    Pour(Si);
    MiniGameTestKit::PressSkipButton(kit, Scene());
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(kit.SfxPlays("misc/minigame_win"), 1);
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 200));
    kit.Step(5);
    EXPECT_EQ(LayersShown(), 6);
    EXPECT_TRUE(Scene()->GetTakeObj()->IsActive());
    EXPECT_FALSE(Substance(P)->IsMouseActive());
    ASSERT_TRUE(kit.Click(kReset));
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 200));
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(State(), 4);

    // Entered again with the potion ready: the jar at its lowest, the potion to take, no reset.
    Reenter();
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(LayersShown(), 1);
    EXPECT_TRUE(Scene()->GetTakeObj()->IsActive());
    EXPECT_FALSE(Scene()->GetResetButton()->IsActive());
    ClickObject(Scene()->GetTakeObj());
    kit.Step();
    EXPECT_EQ(State(), 1);
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForThePharmacy(); }, 500));
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem("CE-POTION"); }, 300));

    // Taken, the scene shows itself for 0.2 s without taking a click and goes back to the pharmacy.
    kit.Stop();
    ASSERT_TRUE(kit.Start());
    ASSERT_TRUE(kit.EnterScene(kScene));
    EXPECT_EQ(Scene()->GetInputLayer(), 1);
    EXPECT_FALSE(Scene()->GetTakeObj()->IsActive());
    EXPECT_FALSE(LeftForThePharmacy());
    ASSERT_TRUE(kit.StepUntil([&] { return LeftForThePharmacy(); }, 40));
}

// The pointer over an ingredient shows the work cursor and makes it glow; over the jar only with an
// ingredient selected, when the jar's back and front glow; over the reset button the work cursor; over the
// ready potion the take cursor, the potion and the jar's back glowing. Away again, the arrow and no glow.
TEST_F(CE_PharmacyPotion_MiniGame, CursorsAndGlow) {
    kit.App()->EnableCustomCursors(true); // the player's choice of the game's own cursors
    StartPlay();
    Game::BottleObj *jar = Scene()->GetJar();
    const auto hover = [&](Mire::BaseGameObj *obj, const char *cursor, std::vector<Mire::BaseGameObj *> glowing) {
        SCOPED_TRACE(cursor);
        Kit3::MoveAway(kit);
        ASSERT_TRUE(Kit3::HoverObject(kit, obj));
        EXPECT_EQ(kit.Cursor(), cursor);
        for (Mire::BaseGameObj *glow : glowing)
            EXPECT_TRUE(glow->mGlow);
        Kit3::MoveAway(kit);
        EXPECT_EQ(kit.Cursor(), "ANIM_CURSOR_ARROW");
        for (Mire::BaseGameObj *glow : glowing)
            EXPECT_FALSE(glow->mGlow);
    };
    hover(Substance(Si), "ANIM_CURSOR_WORK", {Substance(Si)->animation});
    hover(Substance(Sera), "ANIM_CURSOR_WORK", {Substance(Sera)->picture});
    Kit3::MoveAway(kit);
    ASSERT_TRUE(Kit3::HoverObject(kit, jar));
    EXPECT_EQ(kit.Cursor(), "ANIM_CURSOR_ARROW");
    EXPECT_FALSE(jar->back->mGlow);
    ClickObject(Substance(Si));
    hover(jar, "ANIM_CURSOR_WORK", {jar->back, jar->front});
    hover(Scene()->GetResetButton(), "ANIM_CURSOR_WORK", {Scene()->GetResetButton()});
    MiniGameTestKit::PressSkipButton(kit, Scene());
    ASSERT_TRUE(kit.StepUntil([&] { return Scene()->GetInputLayer() == 0; }, 200));
    hover(Scene()->GetTakeObj(), "ANIM_CURSOR_TAKE", {Scene()->GetTakeObj(), jar->back});
}

// The hall of mini-games' door is the way in; the way back leads to the hall.
TEST_F(CE_PharmacyPotion_MiniGame, EnteredThroughTheHallsDoor) {
    EXPECT_EQ(MiniGamePlay::ThroughTheHallAndBack(kit, "PH_MiniGames_to_CE_Pharmacy_PotionMG", kScene),
              "PH_MiniGames");
    EXPECT_EQ(kit.BoxesNaming({"Potion", "Pharmacy"}), std::vector<std::string>());
}

// A folder that gives the game a way back of its own (a catcher, no picture): the record is built by its
// kind, so entering shows no error box.
TEST(CE_PharmacyPotion_MiniGameFolder, AWayBackInTheFolderStaysAWayBack) {
    ContentKit::Kit kit(MiniGamePlay::TreeWithEditedScene(kScene, [](std::string text) {
        return text +
               "node\n  type \"CatcherTeleport\"\n  id \"PH_MG_toMiniGames\"\n  pos.x 235\n  pos.y 19\n"
               "  sceneId \"PH_MiniGames\"\n  teleportDirection 2\n  size.x 210\n  size.y 34\n  layer "
               "0\nend\n";
    }));
    ContentKit::RegisterScenes();
    ASSERT_TRUE(kit.FreshStart());
    ASSERT_TRUE(kit.EnterScene(kScene));
    kit.Step(50);
    EXPECT_NE(dynamic_cast<Mire::MotionCatcher *>(kit.Object("PH_MG_toMiniGames")), nullptr);
    EXPECT_EQ(kit.errorBoxes, std::vector<std::string>());
}

} // namespace CE_PharmacyPotion_MiniGame_test
