/*
 * Makes SDL cursors, either a system shape or one built from an AND/XOR mask pair, and hands them
 * out as untyped pointers to be released through FreeCursor. Both creators return null while SDL
 * video is not running; they don't start it.
 */
#include "host/HostCursor.h"

#include <SDL.h>

#include <vector>

namespace Host {

void *CreateSystemCursor(SystemCursorShape shape) {
    // Indexed by the value of shape, so the order must follow SystemCursorShape.
    static const SDL_SystemCursor kShapes[] = {
        SDL_SYSTEM_CURSOR_ARROW,  SDL_SYSTEM_CURSOR_HAND,     SDL_SYSTEM_CURSOR_IBEAM,
        SDL_SYSTEM_CURSOR_NO,     SDL_SYSTEM_CURSOR_SIZEALL,  SDL_SYSTEM_CURSOR_SIZENESW,
        SDL_SYSTEM_CURSOR_SIZENS, SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZEWE,
        SDL_SYSTEM_CURSOR_WAIT,
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    return SDL_CreateSystemCursor(kShapes[static_cast<int>(shape)]);
}

void *CreateMaskCursor(const uint8_t *andMask, const uint8_t *xorMask, int width, int height, int hotX,
                       int hotY) {
    // Eight pixels share a byte, so rows must be whole bytes; a 32 by 32 mask takes 128.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || width <= 0 || height <= 0 || width % 8 != 0) return nullptr;
    // SDL's pair: data 0 / mask 0 transparent, 1/1 black, 0/1 white, 1/0 inverted.
    const size_t bytes = static_cast<size_t>(width / 8) * height;
    std::vector<Uint8> data(bytes), mask(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        // AND 1 with XOR 0 gives data 0, mask 0, transparent; AND 0 with XOR 1 gives 0/1, white.
        data[i] = static_cast<Uint8>(~(andMask[i] ^ xorMask[i]));
        mask[i] = static_cast<Uint8>(~andMask[i]);
    }
    return SDL_CreateCursor(data.data(), mask.data(), width, height, hotX, hotY);
}

void FreeCursor(void *cursor) {
    if (cursor) SDL_FreeCursor(static_cast<SDL_Cursor *>(cursor));
}

} // namespace Host
