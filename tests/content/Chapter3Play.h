// The chapter-3 plays that both the places' and games' suites and the chapter's walkthrough make: a
// search pass, a mini-game or a step of one played through the window from the moment the player is in it.
// Each checks through GoogleTest (ASSERTs: call it, then stop on HasFatalFailure). Main thread only.
#pragma once

#include "tests/kit/SceneKit.h"

#include <string>
#include <vector>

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

// The street's search of chapter 3: the spade clears the leaves, the letter block completes the word, the
// screwdriver opens the door to the red wire, and every name is found (the rope among them).
void PlayTheStreetSearch(SceneKit::Kit &kit);

// The radio station's search, the pass its iteration has armed: on pass 1 the tape mends the wires (the
// magnet comes free) and the letter goes through the envelope; on pass 2 the blades complete the fan and
// the calendar's leaf is torn off the number 18; every other name is found plainly.
void PlayTheRadioSearch(SceneKit::Kit &kit);
// Pass 1's tape picked up through its catcher, carried to the wires and dropped there; input back.
void MendTheRadioWires(SceneKit::Kit &kit);
// Pass 1's letter carried into the envelope and the envelope clicked; input back.
void PutTheRadioLetterThrough(SceneKit::Kit &kit);

} // namespace ContentKit

namespace ContentKit {

// The telegraph key of the radio station: one key pressed and the board waited for until it takes clicks
// again (or the game is won).
void PressMorseKey(SceneKit::Kit &kit, const std::string &key);
// The dot key put in, then SOS, WASP and SPIDER keyed and entered, until the game is won.
void KeyTheMorseWords(SceneKit::Kit &kit);

// One of the photo albums (the child room's, the cave's): the photo carried into the slot of the open
// page and waited for there; the page turned at its corner.
void PutPhotoInto(SceneKit::Kit &kit, const std::string &slotId, int number);
void TurnAlbumPage(SceneKit::Kit &kit);
// The child room's album with the face put in: box and album opened, the four pages filled, the seal
// taken from under the cover.
void PlayTheFamilyAlbum(SceneKit::Kit &kit);
// The cave's album: the three pages filled, the movie to its end, the bulb and the figure taken.
void PlayTheCaveAlbum(SceneKit::Kit &kit);

// The lake's mechanism: the disk turned by the degrees with drags of at most 90 degrees around its centre.
void TurnLakeDisk(SceneKit::Kit &kit, int index, float degrees);
// The gem set in, the three disks turned from their start to where one play run brings them home, and the
// play button pressed, until the chains move and the game is won.
void PlayTheLakeDisks(SceneKit::Kit &kit);

// Morgana's device: the cell of the board at a column and row, and the nine figures put down out of each
// other's lines, one per row and column and off every diagonal.
float DeviceCellX(int col);
float DeviceCellY(int row);
extern const int kDeviceSolution[9][2]; // (row, column) of each figure
// A figure carried to a point of the scene and let go there, until the board takes the mouse again.
void DropDeviceFigure(SceneKit::Kit &kit, int figure, float x, float y);
// The spiders and the bulb in, the pour waited for, then the nine figures put down until the game is won.
void PlayTheDevice(SceneKit::Kit &kit);

} // namespace ContentKit
