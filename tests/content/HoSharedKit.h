// HoSharedKit: what the tests of the hidden-object scenes with carried pieces share on top of ContentKit:
// carrying a piece to its catcher through the window, the hint's target and its extra flights, the remark
// on screen, catchers in play and scene flags. Main thread only; the checks report through GoogleTest.
#pragma once

#include "tests/content/ContentKit.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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
using ContentKit::Alpha;
using ContentKit::InPlay;
using ContentKit::SceneFlag;
// Visible with an alpha above 0.
bool Shown(const SceneKit::Kit &kit, const std::string &id);
bool Clickable(const SceneKit::Kit &kit, const std::string &id);
// The texts of the twelve panel lines.
std::vector<std::string> PanelTexts(const SceneKit::Kit &kit);
// Clicks the catcher through the window and gives the remark it brings up ("no click" when it can't be
// clicked).
std::string RemarkOn(SceneKit::Kit &kit, const std::string &catcher);

// The fixture of a scene's tests: a fresh player in the scene, and the shared checks bound to it.
template <class SceneClass> class HoSceneTest : public ContentKit::SceneFixture<SceneClass> {
protected:
    using Base = ContentKit::SceneFixture<SceneClass>;
    using Base::kit;
    using Base::sceneId;
    explicit HoSceneTest(std::string id) : Base(std::move(id)) {}
    int Var(const char *name) { return kit.GameVarInt(sceneId + "_" + name); }
    bool Flag(const char *name) { return SceneFlag(sceneId, name); }
    bool InPlay(const char *catcher) { return HoSharedKit::InPlay(kit, catcher); }
    int Alpha(const std::string &id) { return HoSharedKit::Alpha(kit, id); }
    bool Shown(const std::string &id) { return HoSharedKit::Shown(kit, id); }
    bool Clickable(const std::string &id) { return HoSharedKit::Clickable(kit, id); }
    void Carry(Mire::DreamInteractiveObj *piece, const char *catcher) {
        HoSharedKit::Carry(kit, piece, catcher);
    }
    std::string RemarkOn(const char *catcher) { return HoSharedKit::RemarkOn(kit, catcher); }
};

} // namespace HoSharedKit
