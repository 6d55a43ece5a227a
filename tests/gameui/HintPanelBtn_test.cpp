// The hint button: recharge times by game mode (36 s casual, 120 s advanced, never in hardcore) on the
// 10 ms step clock, a press through the scene's mouse path asking the scene and spending the charge, the
// way back from spent to charging, the charge carried into the next scene, a skip button's own keys, and
// a paused scene holding the charge.
#include "gameui/HintPanelBtn.h"

#include "framework/MireProfile.h"
#include "gameui/HardMode.h"
#include "tests/gameui/GameUiFixture.h"

#include <gtest/gtest.h>

using namespace UiTest;
using Mire::HintPanelBtn;

namespace {

class HintButtonTest : public UiSceneTest {
protected:
    static HintPanelBtn *ButtonOf(Location *scene) {
        return dynamic_cast<HintPanelBtn *>(scene->GetHintButton());
    }
    // Steps until the button is Ready, at most the limit; the count of steps.
    static int StepsUntilReady(Mire::QuibScene *scene, HintPanelBtn *button, int limit) {
        int steps = 0;
        while (button->GetState() != Mire::kHintReady && steps < limit) {
            Step(scene);
            ++steps;
        }
        return steps;
    }
};

TEST_F(HintButtonTest, RechargeTakesThirtySixSecondsInCasualTwoMinutesOtherwiseAndNeverInHardcore) {
    const struct {
        int mode;
        int steps; // -1: never
    } rows[] = {
        {Mire::kGameModeCasual, 3600}, {Mire::kGameModeAdvanced, 12000}, {Mire::kGameModeHardcore, -1}};
    for (const auto &row : rows) {
        Mire::Profile::GetInstance()->Clear();
        Mire::SetGameVarFloat(L"HINT_PANEL_BTN_FILL", 200); // hardcore empties it
        Mire::HardMode::SetMode(row.mode);
        auto scene = Enter<Location>("Empty");
        HintPanelBtn *button = ButtonOf(scene.get());
        ASSERT_NE(button, nullptr);
        if (row.mode == Mire::kGameModeHardcore) {
            EXPECT_EQ(button->GetCharge(), 0);
            Mire::SetGameVarFloat(L"HINT_PANEL_BTN_FILL", 0);
        } else {
            Mire::SetGameVarFloat(L"HINT_PANEL_BTN_FILL", 0);
            button->ResetCharge();
        }
        const int steps = StepsUntilReady(scene.get(), button, 15000);
        if (row.steps < 0) {
            EXPECT_EQ(button->GetState(), Mire::kHintCharging);
            EXPECT_EQ(button->GetCharge(), 0);
        } else {
            EXPECT_NEAR(steps, row.steps, 2) << "mode " << row.mode;
            EXPECT_EQ(Mire::GetGameVarInt(L"HINT_PANEL_BTN_STATE", -1), Mire::kHintReady);
            EXPECT_EQ(Mire::GetGameVarFloat(L"HINT_PANEL_BTN_FILL", 0), 360);
            // A recharge that completes by itself is silent.
            EXPECT_TRUE(button->IsReadySoundMuted());
        }
    }
}

TEST_F(HintButtonTest, APressWhenReadyAsksTheSceneSpendsTheChargeAndRechargesFromEmpty) {
    auto scene = Enter<Location>("Empty");
    HintPanelBtn *button = ButtonOf(scene.get());
    ClickGui(scene.get(), 1127, 687);
    EXPECT_EQ(scene->hintRequests, 0); // charging: nothing asked

    button->MakeReady();
    EXPECT_FALSE(button->IsReadySoundMuted());
    Run(scene.get());
    EXPECT_EQ(button->GetState(), Mire::kHintReady);
    EXPECT_TRUE(button->IsReadySoundMuted());

    // No hint here: the state stays Ready, and the flight still goes where the scene asked.
    scene->hintSpent = false;
    ClickGui(scene.get(), 1127, 687);
    EXPECT_EQ(scene->hintRequests, 1);
    EXPECT_EQ(button->GetState(), Mire::kHintReady);
    ASSERT_NE(button->GetFlightEffect(), nullptr);
    EXPECT_TRUE(button->GetFlightEffect()->GetFlyEffect()->mMovingAlongPath);
    EXPECT_FLOAT_EQ(button->GetFlightEffect()->mTarget.x, 300);

    scene->hintSpent = true;
    ClickGui(scene.get(), 1127, 687, 2); // the second press of a double click is no press
    EXPECT_EQ(scene->hintRequests, 1);
    ClickGui(scene.get(), 1127, 687);
    EXPECT_EQ(scene->hintRequests, 2);
    EXPECT_EQ(button->GetState(), Mire::kHintSpent);

    // Spent: the light runs out (at most 26 ticks), then the liquid drains (72 ticks) and charging
    // starts again from 0.1.
    int steps = 0;
    while (button->GetState() != Mire::kHintCharging && steps < 200) {
        Run(scene.get());
        ++steps;
    }
    EXPECT_LE(steps, 26 + 73);
    EXPECT_GE(steps, 72);
    EXPECT_LT(button->GetCharge(), 0.5f);
    ClickGui(scene.get(), 1127, 687);
    EXPECT_EQ(scene->hintRequests, 2);
}

TEST_F(HintButtonTest, TheChargeCarriesIntoTheNextSceneAndAPausedSceneKeepsIt) {
    Mire::SetGameVarFloat(L"HINT_PANEL_BTN_FILL", 359.9f);
    Mire::SetGameVarInt(L"HINT_PANEL_BTN_STATE", Mire::kHintCharging);
    auto scene = Enter<Location>("Empty");
    HintPanelBtn *button = ButtonOf(scene.get());
    EXPECT_EQ(button->GetState(), Mire::kHintReady);
    EXPECT_TRUE(button->IsReadySoundMuted());
    ClickGui(scene.get(), 1127, 687);
    EXPECT_EQ(button->GetState(), Mire::kHintSpent);
    scene.reset();

    // The next scene's button goes on where this one stopped.
    Mire::SetGameVarInt(L"HINT_PANEL_BTN_STATE", Mire::kHintCharging);
    Mire::SetGameVarFloat(L"HINT_PANEL_BTN_FILL", 100);
    scene = Enter<Location>("Empty");
    button = ButtonOf(scene.get());
    const float charge = button->GetCharge();
    EXPECT_NEAR(charge, 100.1f, 0.01f);
    Mire::SetGameSceneActive(scene.get(), false);
    EXPECT_TRUE(scene->IsPaused());
    EXPECT_FALSE(button->IsEnabled());
    Run(scene.get(), 100);
    EXPECT_EQ(button->GetCharge(), charge);
    Mire::SetGameSceneActive(scene.get(), true);
    EXPECT_FALSE(scene->IsPaused());
    Run(scene.get(), 100);
    EXPECT_NEAR(button->GetCharge(), charge + 10, 0.05f);
}

TEST_F(HintButtonTest, ASkipButtonKeepsItsOwnChargeUnderItsScenePrefix) {
    auto scene = Enter<Location>("Empty");
    auto *skip = static_cast<HintPanelBtn *>(ui.CreateHintButton(scene.get(), L"Game", false, scene.get()));
    EXPECT_FALSE(skip->IsHintButton());
    Run(scene.get(), 10);
    EXPECT_NEAR(Mire::GetGameVarFloat(L"GameHINT_PANEL_BTN_FILL", 0), 1.0f, 0.01f);
    EXPECT_NEAR(Mire::GetGameVarFloat(L"HINT_PANEL_BTN_FILL", 0), 1.1f, 0.01f);
}

TEST_F(HintButtonTest, TheStrategyGuideOpensOnlyWithAnEmptyHand) {
    auto scene = Enter<Location>("Empty");
    ui.panel.held = L"KEY";
    ClickGui(scene.get(), 1086, 738);
    EXPECT_TRUE(ui.guides.empty());
    ui.panel.held = L"NOTHING";
    ClickGui(scene.get(), 1086, 738);
    EXPECT_EQ(ui.guides.size(), 1u);
}

} // namespace
