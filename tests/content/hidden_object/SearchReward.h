// SearchReward: the end of a finished search as the player meets it: the completion window clicked
// through the window, the way back to the search's location, and the reward in its inventory. Main
// thread only, one kit at a time.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace SceneKit {
class Kit;
}

namespace SearchReward {

// Waits for the completion window of the kit's search to take clicks, clicks it, and steps until the
// player stands in `parent` (in the generic location when the tree has no scene of that id) with the
// item arrived in the inventory.
::testing::AssertionResult Collected(SceneKit::Kit &kit, const std::string &parent, const std::string &item);

} // namespace SearchReward
