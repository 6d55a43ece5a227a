// What the scene tests of the carried-tool searches share on top of ContentKit: a tool carried onto its
// drop target through the window, and the hint's answer for one object with the further effects it
// launches. Main thread only.
#pragma once

#include "tests/content/ContentKit.h"

#include <string>
#include <vector>

namespace Mire {
class DreamInteractiveObj;
class HidenSceneBase;
struct Vec2;
} // namespace Mire

namespace HoSharedTestKit {

// Picks the tool up with a click, moves it onto the catcher and clicks there, then steps until the scene
// takes input again and 0.6 s more; false when the tool could not be picked up or the input stays locked.
bool Carry(SceneKit::Kit &kit, Mire::DreamInteractiveObj *tool, const std::string &catcherId);

// Asks the hint of the kit's scene until the base's own choice falls on the object; false when it never does.
// target receives the point the hint shows; secondFlights, when given, the targets of the further hint
// effects that request launched (seen after one update step).
bool HintFor(SceneKit::Kit &kit, const std::string &objectId, Mire::Vec2 &target,
             std::vector<Mire::Vec2> *secondFlights = nullptr);

} // namespace HoSharedTestKit
