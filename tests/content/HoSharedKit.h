// HoSharedKit: what the tests of the hidden-object scenes with carried pieces share on top of ContentKit:
// carrying a piece to its catcher through the window, the hint's target and its extra flights, the remark
// on screen, catchers in play and scene flags. Main thread only; the checks report through GoogleTest.
#pragma once

#include "tests/content/ContentKit.h"

#include <initializer_list>
#include <string>

namespace Mire {
class BaseGameObj;
class DreamInteractiveObj;
} // namespace Mire

namespace HoSharedKit {

// Picks the piece up with a click, carries it over the catcher and drops it there with a click, then
// waits until the scene takes input again.
void Carry(SceneKit::Kit &kit, Mire::DreamInteractiveObj *piece, const std::string &catcher);

// Asks the hint until the base's choice falls on the object; it must point at (x, y) and send one more
// flight to each of the `extra` objects, and no other.
void ExpectHintAt(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                  std::initializer_list<const Mire::BaseGameObj *> extra);
void ExpectHintAt(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                  const Mire::BaseGameObj *second = nullptr);
// The same, pointing at the present position of `to`.
void ExpectHint(SceneKit::Kit &kit, const std::string &objectId, const Mire::BaseGameObj *to,
                const Mire::BaseGameObj *second = nullptr);

// The text of the remark on screen, empty without one.
std::string Remark();
bool InPlay(const SceneKit::Kit &kit, const std::string &catcher);
// The object's alpha, -1 without the object.
int Alpha(const SceneKit::Kit &kit, const std::string &id);
// Visible with an alpha above 0.
bool Shown(const SceneKit::Kit &kit, const std::string &id);
bool Clickable(const SceneKit::Kit &kit, const std::string &id);
// A boolean scene variable of the scene's scope.
bool SceneFlag(const std::string &sceneId, const std::string &name);

} // namespace HoSharedKit
