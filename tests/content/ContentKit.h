// ContentKit: what the content tests share on top of the scene test kit (tests/kit/SceneKit.h): the
// content scenes bound once, the hidden-object scene on screen, its panel lines, and a find played through
// the window's events. Main thread only, one kit at a time.
#pragma once

#include "tests/kit/SceneKit.h"

#include <string>

namespace Mire {
class HidenSceneBase;
}

namespace ContentKit {

// Binds the content classes to their scene ids; call before a kit starts (its scene manager looks them
// up when it is built).
void RegisterScenes();

// Starts the kit with what the game's application adds for the content scenes (the vertex-animation
// manager, made fresh for every start).
bool Start(SceneKit::Kit &kit);

// The hidden-object scene the kit shows, or null.
Mire::HidenSceneBase *HoScene(const SceneKit::Kit &kit);

// The panel line (0..11) whose members hold the object, -1 when none does.
int PanelLineOf(const SceneKit::Kit &kit, const std::string &objectId);
// The text the panel line shows, as UTF-8.
std::string PanelText(const SceneKit::Kit &kit, int line);

// Clicks a listed object through the window and steps until its line has dropped it (the find's
// effect takes half a second); false when it could not be clicked or was not taken as a find.
bool Find(SceneKit::Kit &kit, const std::string &objectId);

// Steps until the completion window has been recorded ("HIDEN_COMPLETE_WINDOW" = 1).
bool WaitForCompletion(SceneKit::Kit &kit);

// Steps until the scene takes input on GUI layer 0 again (after a scripted animation or a tool's way
// home); false when it stays locked for five seconds.
bool WaitForInput(SceneKit::Kit &kit);

} // namespace ContentKit
