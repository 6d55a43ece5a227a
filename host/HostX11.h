// What the X11 video driver needs beyond SDL. Host-internal (and for tests).
#pragma once

struct SDL_Window;

namespace Host {

// The size the X server gives the window; false on other video drivers.
bool X11WindowSize(SDL_Window *window, int &width, int &height);

// Without a window manager nothing resizes a window that SDL makes full screen: the X server keeps the
// size the window had, while SDL draws and reports the mouse as if it filled the display. Gives such a
// window the size SDL gave it, at the display's corner. Does nothing on other drivers or where the sizes
// agree.
void MatchX11WindowToFullScreen(SDL_Window *window);

} // namespace Host
