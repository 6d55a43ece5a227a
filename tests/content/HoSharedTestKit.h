// What the scene tests of the carried-tool searches share on top of ContentKit: a fixture that starts a
// fresh player on the scene, a tool carried onto its drop target through the window, the hint's answer
// for one object with the further effects it launches, and the error boxes that name a scene's own
// content. Main thread only.
#pragma once

#include "tests/content/ContentKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mire {
class DreamInteractiveObj;
class VertexAnimObj;
struct Vec2;
} // namespace Mire

namespace HoSharedTestKit {

using ContentKit::DropOn;
using ContentKit::SceneFlag;
// DropOn, then steps until the scene takes input again and 0.6 s more; false when the tool could not be
// picked up or the input stays locked.
bool Carry(SceneKit::Kit &kit, Mire::DreamInteractiveObj *tool, const std::string &catcherId);

// Asks the hint of the kit's scene until the base's own choice falls on the object; false when it never
// does. target receives the point the hint shows; secondFlights, when given, the targets of the further
// hint effects that request launched (seen after one update step).
bool HintFor(SceneKit::Kit &kit, const std::string &objectId, Mire::Vec2 &target,
             std::vector<Mire::Vec2> *secondFlights = nullptr);
// The hint for the object shows (x, y) and sends its further effects exactly to `second`.
::testing::AssertionResult HintShows(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                                     const std::vector<Mire::Vec2> &second = {});
// The hint for the object shows the object itself and launches nothing more.
::testing::AssertionResult HintShowsItself(SceneKit::Kit &kit, const std::string &objectId);

// The error boxes shown so far that name any of the words.
inline std::vector<std::string> BoxesNaming(const SceneKit::Kit &kit, const std::vector<std::string> &words) {
    return kit.BoxesNaming(words);
}

// A vertex animation of the kit's scene, or null.
Mire::VertexAnimObj *Anim(const SceneKit::Kit &kit, const std::string &id);
// The animation stands still at its last frame.
bool AtLastFrame(const SceneKit::Kit &kit, const std::string &id);

// The fixture of one hidden-object scene class: a fresh player, the content bound, the scene entered.
template <class SceneClass> class SceneTest : public ContentKit::SceneFixture<SceneClass> {
protected:
    using Base = ContentKit::SceneFixture<SceneClass>;
    using Base::kit;
    using Base::sceneId;
    explicit SceneTest(const char *id) : Base(id) {}
    bool Flag(const std::string &name) const { return SceneFlag(sceneId, name); }
    int SceneInt(const std::string &name) const { return kit.GameVarInt(sceneId + "_" + name); }
    bool InPlay(const std::string &catcher) const { return ContentKit::InPlay(kit, catcher); }
    int Alpha(const std::string &id) const { return ContentKit::Alpha(kit, id); }
    void Carry(Mire::DreamInteractiveObj *tool, const std::string &catcher) {
        ASSERT_TRUE(HoSharedTestKit::Carry(kit, tool, catcher)) << catcher;
    }
};

} // namespace HoSharedTestKit
