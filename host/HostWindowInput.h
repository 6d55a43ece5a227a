// Turns SDL's input events into the window messages of Host::Window: virtual keys and scan codes,
// Alt-key (system) messages, the Alt+Enter accelerator, character messages for text and for the control
// keys, double clicks and the wheel in 120ths. Host-internal; owned by one Host::Window.
#pragma once

#include "host/HostWindow.h"

#include <SDL.h>

namespace Host {

struct KeyInfo {
    int virtualKey = 0; // 0: a key the engine does not know
    int scanCode = 0;   // set-1 scan code
    bool extended = false;
};

// The virtual key and scan code of a key at this position; letters follow the layout (the key symbol).
KeyInfo KeyFromScancode(SDL_Scancode scancode, SDL_Keycode symbol);

struct Window::Translator {
    // Appends the messages the event stands for, in delivery order. minimized tells the activation
    // message whether the window is minimized.
    void translate(const SDL_Event &event, bool minimized, std::vector<WindowMessage> &out);

    bool keyDown[256] = {};
    bool leftAlt = false;       // Alt held: keys become system keys and text is not delivered
    bool rightAltPlain = false; // the right Alt of a layout without AltGr counts as Alt
    int mouseX = 0, mouseY = 0;

private:
    void key(const SDL_KeyboardEvent &event, std::vector<WindowMessage> &out);
    void text(const char *utf8, std::vector<WindowMessage> &out);
    bool altHeld() const { return (leftAlt || rightAltPlain) && !keyDown[17]; }
};

} // namespace Host
