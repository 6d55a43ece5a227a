/*
 * Plays a mini-game through the window as a player does, with items, clicks and the skip button,
 * and steps the kit between actions so that the game can react. Waits are bounded, so a stuck game
 * fails the test instead of hanging it. A failed ASSERT leaves only the helper, and the calling
 * test runs on unless it checks for it.
 */
#include "tests/content/MiniGameTestKit.h"

#include "gameui/HintPanelBtn.h"
#include "objects/Text.h" // MiniGameSceneBase's inline accessors
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/MiniGameSceneBase.h"
#include "scenes/SceneManager.h"

#include <gtest/gtest.h>

namespace MiniGameTestKit {

void GiveItem(SceneKit::Kit &kit, const std::string &item) {
    kit.Inventory()->AddItem(Mire::WidenString(item), 0, 0, 0, 0, true);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.HasItem(item) && kit.Inventory()->IsIdle(); }, 300)) << item;
}

void ClickWithItem(SceneKit::Kit &kit, const std::string &item, Mire::BaseGameObj *target) {
    if (item != "NOTHING") {
        ASSERT_TRUE(kit.HoldItem(item)) << item;
    }
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOfObject(target, x, y));
    // Coming from one pixel aside makes the second call a real move even if the mouse already
    // stood there.
    kit.MoveMouse(x + 1, y);
    kit.MoveMouse(x, y);
    kit.Step(5);
    kit.ClickAt(x, y);
    kit.Step(5);
}

Mire::HintPanelBtn *ChargeSkipButton(SceneKit::Kit &kit, Mire::MiniGameSceneBase *game) {
    auto *button = game ? dynamic_cast<Mire::HintPanelBtn *>(game->GetButton()) : nullptr;
    if (!button) {
        ADD_FAILURE() << "the game has no hint-panel button";
        return nullptr;
    }
    // A button of the wrong kind is reported but still charged and returned.
    EXPECT_FALSE(button->IsHintButton());
    button->MakeReady();
    kit.Step(40);
    return button;
}

void PressSkipButton(SceneKit::Kit &kit, Mire::MiniGameSceneBase *game) {
    Mire::HintPanelBtn *button = ChargeSkipButton(kit, game);
    ASSERT_NE(button, nullptr);
    int x = 0, y = 0;
    ASSERT_TRUE(kit.PointOfObject(button, x, y));
    kit.ClickAt(x, y);
    kit.Step();
}

void ExpectLeavesFor(SceneKit::Kit &kit, const std::string &gameId, const std::string &parentId) {
    ASSERT_TRUE(kit.StepUntil([&] { return kit.SceneId() != gameId; }, 400));
    EXPECT_EQ(kit.Manager()->GetRequestedId(), parentId);
}

} // namespace MiniGameTestKit
