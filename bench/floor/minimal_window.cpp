// The floor of the game's start: a minimal SDL2 program that opens a window of the size given (arguments:
// width height) and presents one frame, then prints "presented <ns>" with the monotonic clock's reading
// at that moment and ends. It links SDL2 alone. On X11 the frame goes through the window system's shared
// memory, the cheapest way SDL has (the game's software device presents the same way).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

int main(int argc, char **argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 1360, height = argc > 2 ? std::atoi(argv[2]) : 768;
    const char *driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window *window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_SHOWN);
    SDL_Surface *surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 40, 30, 60));
    if (SDL_UpdateWindowSurface(window) != 0) {
        std::fprintf(stderr, "present: %s\n", SDL_GetError());
        return 1;
    }
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("presented %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
