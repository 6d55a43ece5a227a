#include "tests/content/walkthroughs/BonusWalk.h"

namespace BonusWalk {

const std::vector<SceneKit::WalkStep> &CaveSteps() {
    static const std::vector<SceneKit::WalkStep> steps = {};
    return steps;
}

} // namespace BonusWalk
