// HintButton: the hint of a hidden-object search asked as a player asks it. The button's charge is made
// full (as the tutorial's hint step fills it) and the kit steps until the button shows it ready, clicks
// the button through the window, lets the flights play and reads where they land from the scene's
// objects: the circle the button's own flight leaves at its target, and the circles of the further
// flights the scene sent with the press. Main thread only, one kit at a time.
#pragma once

#include "platform/MireMatrix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mire {
class BaseGameObj;
}
namespace SceneKit {
class Kit;
}

namespace HintButton {

// What one press showed.
struct Shown {
    std::string object;              // the object the scene's choice fell on; empty when none
    Mire::Vec2 target{0, 0};         // where the button's own flight landed
    std::vector<Mire::Vec2> further; // where the further flights of the press landed
};

// Charges the button of the kit's search, clicks it through the window and steps until every flight of
// the press has landed; false when the button can't be charged or clicked, asks nothing or a flight
// never lands.
bool Press(SceneKit::Kit &kit, Shown &shown);
// Presses until the scene's choice falls on the object; false when it never does.
bool PressFor(SceneKit::Kit &kit, const std::string &objectId, Shown &shown);

// A press whose choice is the object lands at (x, y) and sends further flights exactly to `further`.
::testing::AssertionResult Shows(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                                 const std::vector<Mire::Vec2> &further = {});
// The same, with further flights to the present positions of `further`.
::testing::AssertionResult ShowsAt(SceneKit::Kit &kit, const std::string &objectId, float x, float y,
                                   const std::vector<const Mire::BaseGameObj *> &further);
// The same, landing at the present position of `at`.
::testing::AssertionResult ShowsAt(SceneKit::Kit &kit, const std::string &objectId,
                                   const Mire::BaseGameObj *at,
                                   const std::vector<const Mire::BaseGameObj *> &further = {});
// A press whose choice is the object lands on the object itself and sends nothing more.
::testing::AssertionResult ShowsItself(SceneKit::Kit &kit, const std::string &objectId);

} // namespace HintButton
