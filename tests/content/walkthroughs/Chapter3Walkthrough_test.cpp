// Chapter 3 played from the pier to the credits as a player plays it, on the placeholder data through the
// window: every place, mini-game and search of the chapter. The steps are chained only through the
// player's file; each names what must hold after it.
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"
#include "tests/content/walkthroughs/Chapter3Walk.h"
#include "tests/content/walkthroughs/WalkPlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Chapter3Walkthrough_test {

TEST(Walkthrough, chapter3_walkthrough) {
    ContentKit::RegisterScenes();
    ContentKit::Kit kit;
    ASSERT_TRUE(kit.FreshStart());
    std::vector<SceneKit::WalkStep> steps = Chapter3Walk::Seaside();
    steps.insert(steps.end(), Chapter3Walk::Hills().begin(), Chapter3Walk::Hills().end());
    EXPECT_TRUE(SceneKit::Walk(kit, steps));
    EXPECT_EQ(LocationKit::UnexpectedBoxes(kit), std::vector<std::string>());
    // Every catcher a player can click in the places and close-ups walked through shows what it is.
    EXPECT_EQ(WalkPlay::TakeCatchersOverNothingDrawn(), std::vector<std::string>());
}

} // namespace Chapter3Walkthrough_test
