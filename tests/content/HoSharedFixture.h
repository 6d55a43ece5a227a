// HoSharedFixture: a test fixture for one hidden-object scene played with the scene test kit on the
// placeholder tree, each case with a player of its own: entering the scene, presses through the window, the scene
// variables, catchers in play, what an object shows, the remark on screen and the hint's target.
#pragma once

#include "tests/content/ContentKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mire {
class BaseGameObj;
class DreamInteractiveObj;
class HidenSceneBase;
struct Vec2;
} // namespace Mire

namespace ContentKit {

class HoSceneTest : public ::testing::Test {
protected:
    explicit HoSceneTest(std::string sceneId) : sceneId(std::move(sceneId)) {}
    void SetUp() override;

    // Enters the scene (again) and lets it settle.
    void Enter();
    // Saves and closes the game, starts it again and enters the scene: what a new visit restores.
    void Revisit();
    Mire::HidenSceneBase *Scene() const;

    // A click through the window, then time enough for the short fades it starts.
    void Press(const std::string &id);
    // A boolean scene variable of the scene's scope.
    bool Flag(const std::string &name) const;
    bool InPlay(const std::string &catcher) const;
    // The carried piece made from the scene sprite, or null.
    Mire::DreamInteractiveObj *Piece(const std::string &id) const;
    // What shows the scene object: its carried piece when it has one, else the object itself.
    Mire::BaseGameObj *Shown(const std::string &id) const;
    // The alpha the object shows with, 0 when it is invisible; -1 when it is missing.
    int Alpha(const std::string &id) const;
    // Visible and taking the mouse.
    bool Reachable(const std::string &id) const;
    // The text key of the last remark shown.
    std::string Remark() const;
    // Asks for hints until the base picks the object; false when it never does.
    bool HintFor(const std::string &id, Mire::Vec2 &target);
    // The hint for the object points at (x, y).
    void ExpectHint(const std::string &id, float x, float y);
    // ... at the centre of the scene object.
    void ExpectHintAt(const std::string &id, const std::string &targetId);

    // A carried piece picked up with a click and dropped with a click on its target; the input comes back
    // after what the drop starts.
    void Carry(const std::string &piece, const std::string &target);
    void FindAll(const std::vector<std::string> &ids);
    // What the location does once a pass of a scene played twice is complete: it hands over the reward
    // and sets the pass variable, so that the next visit draws the next pass; then the visit.
    void RearmAndRevisit(const std::wstring &passVariable, int value);
    // No error box of the run names any of the words (the scene's own pictures, catchers, strings...).
    void ExpectNoBoxNaming(const std::vector<std::string> &words) const;

    const std::string sceneId;
    Kit kit;
};

} // namespace ContentKit
