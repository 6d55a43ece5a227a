// Chapter 3's walkthrough in its two halves, played one after the other on one player: the seaside (the
// pier, the seafront and the houses and places it leads to, and the cab) as far as the seaside goes
// without what the hills give, then the hills (the forest trail, the mountains, the radio station, the
// cave entrance, the underground lake and Morgana's device) to the credits, going back to the seaside
// where the story does.
#pragma once

#include "tests/kit/Walkthrough.h"

#include <vector>

namespace Chapter3Walk {

const std::vector<SceneKit::WalkStep> &Seaside();
const std::vector<SceneKit::WalkStep> &Hills();

} // namespace Chapter3Walk
