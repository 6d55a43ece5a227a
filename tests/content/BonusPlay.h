// The bonus-chapter plays that both the places' suites and the chapter's walkthrough make: a search or a
// mini-game played through the window from the moment the player is in it. Each checks through GoogleTest
// (ASSERTs: call it, then stop on HasFatalFailure). Main thread only.
#pragma once

#include "tests/kit/SceneKit.h"

namespace ContentKit {

// Morgana's room's search, entered through the open chest: the spire to the dart, the dart to the target,
// the feather to the pictures and every name found; back in the room with the tweezers.
void PlayTheMorganaRoomSearch(SceneKit::Kit &kit);
// The cave's search, entered through the box the assistant opened: the jar sails the ship out, the tape
// mends the wire and lights the cave, every name is found; back in the cave with the lever.
void PlayTheCaveSearch(SceneKit::Kit &kit);
// The pharmacy's search, entered through its door once the potion is taken: the hammer to the cow, the
// pen to the inkwell and on to the shield, every name found; back in the pharmacy with the weight.
void PlayThePharmacySearch(SceneKit::Kit &kit);
// The cave's vault lock, entered from the cave with the spider's disc held: the disc set in, the eight
// details pressed in their order, the bolts out; back in the cave.
void PlayTheCaveLock(SceneKit::Kit &kit);
// The cave's conveyor, just entered: once its entry has reset the stations, each station's arrow turned
// to its target and its pieces put in their own places, the start lever pressed, the run to the win;
// back in the cave.
void PlayTheCaveConveyor(SceneKit::Kit &kit);

} // namespace ContentKit

namespace ContentKit {

// The toy store's search, entered through its way in: every name found, the screwdriver opens the radio
// on the organ-grinder, the mirror in its place shows the drumstick; back in the shop with the drumstick.
void PlayTheToyStoreSearch(SceneKit::Kit &kit);
// The workshop's search, entered through its door: the names in sight found, then the table, the shelf
// and the flag opened on the last three; back in the workshop with the ink.
void PlayTheWatchmakerSearch(SceneKit::Kit &kit);

} // namespace ContentKit
