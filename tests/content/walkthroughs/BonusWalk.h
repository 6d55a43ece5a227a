// The bonus chapter's walkthrough, in the order a player plays it: the first row of places (Morgana's room
// to the museum roof and its elevator, in BonusWalkthrough_test.cpp); the spider healed and the vault
// opened, which gives the town back on the map; the town's row (the winder and the paw's template, the
// workshop's clockwork, the paw spider and the paw in the shop); then the cave to the end of the story. Each
// part is a table of the walkthrough runner's steps; only the player's file joins them.
#pragma once

#include "tests/kit/Walkthrough.h"

#include <vector>

namespace BonusWalk {

// From the museum street the elevator led back to: the spider healed for the disc and the vault's lock
// won, which gives the map back (the town lies beyond it).
const std::vector<SceneKit::WalkStep> &VaultSteps();
// From the open vault, to the paw lying in the toy store.
const std::vector<SceneKit::WalkStep> &TownSteps();
// From the paw in the shop to the final monologue in the cave and the credits.
const std::vector<SceneKit::WalkStep> &CaveSteps();

} // namespace BonusWalk
