// MiniGameTestKit: what the mini-game tests share on top of the scene test kit: an item given, a click
// with an item in hand (or the empty hand) on a game's hot-spot, the skip button pressed once it has
// charged, and the way back to the parent scene. Main thread only; the checks report through GoogleTest.
#pragma once

#include "tests/kit/SceneKit.h"

#include <string>

namespace Mire {
class BaseGameObj;
class HintPanelBtn;
class MiniGameSceneBase;
} // namespace Mire

namespace MiniGameTestKit {

// Puts the item into the inventory and waits until the panel is at rest.
void GiveItem(SceneKit::Kit &kit, const std::string &item);
// Holds the item ("NOTHING": the empty hand), brings it over the object and clicks there.
void ClickWithItem(SceneKit::Kit &kit, const std::string &item, Mire::BaseGameObj *target);
// The game's button, which must be of the skip kind, charged and shown; null (and a failure) otherwise.
Mire::HintPanelBtn *ChargeSkipButton(SceneKit::Kit &kit, Mire::MiniGameSceneBase *game);
// The skip button charged and pressed through the window.
void PressSkipButton(SceneKit::Kit &kit, Mire::MiniGameSceneBase *game);
// Steps until the game has left, through its way back to the parent scene.
void ExpectLeavesFor(SceneKit::Kit &kit, const std::string &gameId, const std::string &parentId);

} // namespace MiniGameTestKit
