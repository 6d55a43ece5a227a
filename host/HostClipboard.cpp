/*
 * Moves UTF-8 text to and from SDL's clipboard, making sure on each call that video is up and
 * returning false if it isn't.
 */
#include "host/HostClipboard.h"
#include "host/HostWindow.h"

#include <SDL.h>

namespace Host {

namespace {

bool VideoReady() {
    return InitVideo();
}

} // namespace

bool SetClipboardText(const std::string &utf8) {
    if (!VideoReady()) return false;
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

bool GetClipboardText(std::string &utf8) {
    utf8.clear();
    if (!VideoReady()) return false;
    char *text = SDL_GetClipboardText();
    if (!text) return false;
    utf8 = text;
    // The string is SDL's allocation, so SDL_free must release it.
    SDL_free(text);
    return !utf8.empty();
}

} // namespace Host
