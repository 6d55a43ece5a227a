// The chapter-3 plays that both the searches' suites and the chapter's walkthrough make: each pass of a
// double search played through the window from the moment the player is in it, until its completion window
// shows. Each checks through GoogleTest (ASSERTs: call it, then stop on HasFatalFailure). Main thread only.
#pragma once

#include "tests/kit/SceneKit.h"

namespace ContentKit {

// The pier's search: pass 1 (the button opens the crab's cage, the two boards make the grampus), pass 2
// (the fish lures the gull).
void PlayThePierSearch(SceneKit::Kit &kit);
void PlayThePierSearchAgain(SceneKit::Kit &kit);
// The garage car's search: pass 1 (cookies, glove compartment, the fur on the lips), pass 2 (the lever
// drops the tracing paper, the cup spills the die).
void PlayTheGarageSearch(SceneKit::Kit &kit);
void PlayTheGarageSearchAgain(SceneKit::Kit &kit);
// The entomologist's search: pass 1 (drawer, beetle on the locker, the scrap on the birdcage), pass 2 (the
// two gears open the shelf, the seed grows the flower).
void PlayTheEntomologistSearch(SceneKit::Kit &kit);
void PlayTheEntomologistSearchAgain(SceneKit::Kit &kit);

} // namespace ContentKit
