// Chapter 3's hills half of the walkthrough.
#include "tests/content/walkthroughs/Chapter3Walk.h"
#include "tests/content/walkthroughs/WalkPlay.h"

namespace Chapter3Walk {

const std::vector<SceneKit::WalkStep> &Hills() {
    static const std::vector<SceneKit::WalkStep> steps = {};
    return steps;
}

} // namespace Chapter3Walk
