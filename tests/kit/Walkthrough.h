// The walkthrough runner: a game played from a table of steps, each played in one scene through the
// window with the scene kit (SceneKit.h), with what the player's file must hold after it. The steps share
// nothing but the one player: where a step plays in another scene than the one on screen, the game is
// saved, closed and started again and that scene entered, so that all a step finds comes from the
// player's file (its variables and its inventory). A step played where the last one left the player (a
// door walked through) goes on without a restart. Every failure names its step. Main thread only.
#pragma once

#include "tests/kit/SceneKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace SceneKit {

struct WalkStep {
    std::string name{};  // names the step in its failures
    std::string scene{}; // the scene it is played in
    // What the player does there; a failure (or a fatal failure of the test inside it) stops the walk.
    std::function<::testing::AssertionResult(Kit &)> play{};
    // What holds after it: integer and boolean game variables, items held and gone, hint tasks done.
    std::map<std::string, int> ints{};
    std::map<std::string, bool> flags{};
    std::vector<std::string> items{};
    std::vector<std::string> itemsGone{};
    std::vector<int> tasksDone{};
};

struct WalkOptions {
    // Update steps a scene settles for once entered after a restart.
    int settleSteps = 50;
};

// Plays the steps in order on the kit's player (the kit started); stops at the first step that fails and
// says which, and what of its play or of its expectations failed.
::testing::AssertionResult Walk(Kit &kit, const std::vector<WalkStep> &steps,
                                const WalkOptions &options = {});

// A play made of checks that stop the test (ASSERTs): it passed when none of them failed.
std::function<::testing::AssertionResult(Kit &)> Played(std::function<void(Kit &)> play);

// A play that ends here: passed unless the test already has a fatal failure (an ASSERT inside a helper).
::testing::AssertionResult PlayedOn();

} // namespace SceneKit
