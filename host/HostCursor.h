// Mouse cursors the host makes for the window: the system's standard shapes and cursors drawn from
// two monochrome masks. A cursor is an opaque handle for Host::Window::setCursorShape; the cursors
// application code makes are freed with FreeCursor. Main thread.
#pragma once

#include <cstdint>

namespace Host {

enum class SystemCursorShape {
    Arrow,
    Hand,
    TextBeam,
    NotAllowed,
    SizeAll,
    SizeNESW,
    SizeNS,
    SizeNWSE,
    SizeWE,
    Wait
};

// The standard shape, or null when the video driver has no cursors (the window then keeps its arrow).
void *CreateSystemCursor(SystemCursorShape shape);

// A cursor from Windows-style masks of width x height bits (rows from the top, the most significant bit
// of each byte first; width a multiple of 8): AND 1 / XOR 0 transparent, 0/0 black, 0/1 white, 1/1 the
// screen inverted. Null when the driver has no cursors or the masks are refused.
void *CreateMaskCursor(const uint8_t *andMask, const uint8_t *xorMask, int width, int height, int hotX,
                       int hotY);

void FreeCursor(void *cursor);

} // namespace Host
