// The bonus-chapter plays that both the places' suites and the chapter's walkthrough make: a search or a
// mini-game played through the window from the moment the player is in it. Each checks through GoogleTest
// (ASSERTs: call it, then stop on HasFatalFailure). Main thread only.
#pragma once

#include "tests/kit/SceneKit.h"

namespace ContentKit {

// Morgana's room's search, entered through the open chest: the spire to the dart, the dart to the target,
// the feather to the pictures and every name found; back in the room with the tweezers.
void PlayTheMorganaRoomSearch(SceneKit::Kit &kit);

} // namespace ContentKit
