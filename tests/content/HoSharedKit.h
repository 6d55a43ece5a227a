// HoSharedKit: what the tests of the hidden-object scenes with carried pieces share on top of ContentKit:
// carrying a piece to its catcher through the window, the hint's target and its extra flights, the remark
// on screen, catchers in play and scene flags. Main thread only; the checks report through GoogleTest.
#pragma once

#include "tests/content/ContentKit.h"

#include <gtest/gtest.h>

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
bool InPlay(const SceneKit::Kit &kit, const std::string &catcher);
// The object's alpha, -1 without the object.
int Alpha(const SceneKit::Kit &kit, const std::string &id);
// Visible with an alpha above 0.
bool Shown(const SceneKit::Kit &kit, const std::string &id);
bool Clickable(const SceneKit::Kit &kit, const std::string &id);
// A boolean scene variable of the scene's scope.
bool SceneFlag(const std::string &sceneId, const std::string &name);
// The texts of the twelve panel lines.
std::vector<std::string> PanelTexts(const SceneKit::Kit &kit);
// Clicks the catcher through the window and gives the remark it brings up ("no click" when it can't be
// clicked).
std::string RemarkOn(SceneKit::Kit &kit, const std::string &catcher);

// The fixture of a scene's tests: a fresh player in the scene, and the shared checks bound to it.
template <class SceneClass> class HoSceneTest : public ::testing::Test {
protected:
    explicit HoSceneTest(std::string id) : sceneId(std::move(id)) {}
    void SetUp() override {
        ContentKit::RegisterScenes();
        ASSERT_TRUE(kit.FreshStart());
        Enter();
    }
    void Enter() {
        ASSERT_TRUE(kit.EnterScene(sceneId));
        kit.Step(50);
        ASSERT_NE(Scene(), nullptr);
    }
    // Leaves the game and comes back into the scene: all it shows then comes from the saved variables.
    void Reenter() {
        kit.Stop();
        ASSERT_TRUE(kit.Start());
        Enter();
    }
    SceneClass *Scene() { return dynamic_cast<SceneClass *>(kit.Scene()); }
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

    std::string sceneId;
    ContentKit::Kit kit;
};

} // namespace HoSharedKit
