// The chapter-1 plays that both the places' suites and the chapter's walkthrough make: a search or a
// mini-game played through the window from the moment the player is in it. Each checks through
// GoogleTest (ASSERTs: call it, then stop on HasFatalFailure). Main thread only.
#pragma once

#include "tests/kit/SceneKit.h"

#include <vector>

namespace Mire {
class BaseGameObj;
}

namespace ContentKit {

// Pass 1 of the compartment's search, found through the window, until its completion window shows.
void PlayTheCompartmentSearch(SceneKit::Kit &kit);
// In the plates' scene: the pouch used on the table, then the twelve plates carried onto their slots.
void PlayThePlates(SceneKit::Kit &kit);
// In the clocks' scene: a click on one of its pieces (a wheel, the central button), then time until the
// board takes clicks again or the game is won.
void ClickTheClocks(SceneKit::Kit &kit, Mire::BaseGameObj *target);
// In the clocks' scene (the gear in already): the hand put in, then the new game's scramble turned and
// swapped back until the clocks are won.
void PlayTheClocks(SceneKit::Kit &kit);

// Pass 2 of the compartment's search (the roof's train has re-armed it), until its completion window.
void PlayTheCompartmentSearchAgain(SceneKit::Kit &kit);
// The laboratory's search, until its completion window shows.
void PlayTheLaboratorySearch(SceneKit::Kit &kit);
// The store room's search behind the blind, until its completion window shows.
void PlayTheStoreRoomSearch(SceneKit::Kit &kit);
// In the ticket game with the ticket held: the ticket put in beside the board, every chip but the ten
// mines opened, the stamped ticket taken.
void PlayTheTicketGame(SceneKit::Kit &kit);
// In the museum's hall with the ant, the mantis and the spider held: through the insects' way in, the three
// put in on the game's hot-spot, until the board is at rest.
void PutInTheInsects(SceneKit::Kit &kit);
// In the insects' game with their three items in (the board at rest): each insect led along its track to
// its goal, way point by way point.
void PlayTheInsects(SceneKit::Kit &kit);
// In the butterfly case's close-up: the regulator pressed and dragged to the height y of the view, as a
// hand does, then released.
void DragTheCaseSliderTo(SceneKit::Kit &kit, float y);
// In the recipe stage of the laboratory's game: one step of the recipe (0..2 a burner, 3..8 a spoon, the
// sugar or the feather carried to its place), played with the pointer until the table takes clicks again.
void BrewTheRecipeStep(SceneKit::Kit &kit, int step);
void BrewTheRecipe(SceneKit::Kit &kit, const std::vector<int> &steps);
// At the pier with the ferry lever in the inventory: the lever put on the mooring mechanism and turned, the
// ferry's return watched to its end.
void BringTheFerryIn(SceneKit::Kit &kit);

} // namespace ContentKit
