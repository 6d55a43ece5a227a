// The mouse pointer's looks: the thirteen cursor numbers of the application, the host cursors they stand
// for, and the rules that pick between a standard cursor and a custom picture drawn at the mouse. The
// application object keeps the current number, the pictures and the switch and applies them here; the
// host cursors made here live until ReleaseCursorHandles. Main thread.
#pragma once

#include <cstdint>

class KWindow;

namespace Mire {

class MireImage;

enum CursorNumber {
    kCursorArrow = 0,
    kCursorHand = 1,
    kCursorOwn = 2, // the application's own 32 x 32 cursor
    kCursorTextBeam = 3,
    kCursorNotAllowed = 4,
    kCursorSizeAll = 5,
    kCursorSizeNESW = 6,
    kCursorSizeNS = 7,
    kCursorSizeNWSE = 8,
    kCursorSizeWE = 9,
    kCursorWait = 10,
    kCursorNone = 11,  // no cursor at all, and no custom picture either
    kCursorNone2 = 12, // no system cursor; a custom picture does show
    kCursorCount = 13,
};

// The host cursor a number shows when no custom picture applies: the standard shapes, the
// application's own cursor for 2, an invisible one for 11 and 12. Made on first use; null when the
// video driver has no cursors (the window then keeps its arrow).
void *CursorHandle(int number);
// Frees every host cursor made by CursorHandle (at the application's destruction).
void ReleaseCursorHandles();

// The application's own cursor as AND and XOR masks (32 x 32 bits, rows from the top), hot spot (15, 10).
const uint8_t *OwnCursorAndMask();
const uint8_t *OwnCursorXorMask();
constexpr int kOwnCursorHotX = 15, kOwnCursorHotY = 10;

// True when the custom picture is the pointer: custom cursors on, a picture set, and a number that
// shows one (11 never does; 12 has no system cursor but shows its picture).
bool CustomCursorApplies(int number, const MireImage *picture, bool customEnabled);

// Shows the cursor of a number: with a custom picture that applies the system cursor is hidden (the
// picture is drawn by DrawCustomCursor); otherwise the system cursor is shown and the window gets the
// number's host cursor. Returns whether the custom picture applies.
bool ApplyCursor(int number, const MireImage *picture, bool customEnabled, KWindow *window);

// What ApplyCursor did last: the number whose host cursor the window got, or -1 when a custom
// picture was made the pointer (and -2 before the first call).
int LastAppliedCursor();

// Where a custom picture of width x height goes for the mouse at (x, y): its top left, centred on the
// mouse one pixel up and left, truncated to the 16-bit destinations of the picture layer.
void CustomCursorOrigin(int mouseX, int mouseY, int width, int height, int16_t &left, int16_t &top);

// The frame's custom cursor (a step of presenting the frame): draws the picture centred on the mouse
// when the mouse is inside the window, custom cursors are on, the number shows pictures and the
// picture has a texture. Returns whether it drew.
bool DrawCustomCursor(KWindow *window, int number, MireImage *picture, bool customEnabled);

} // namespace Mire
