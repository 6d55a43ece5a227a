// Presentation of a software device's frames through SDL.
#include "host/softdevice/SoftPresenter.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace Host {

namespace {

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool DriverIs(const char *name) {
    const char *driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, name) == 0;
}

} // namespace

SoftPresenter::~SoftPresenter() {
    release();
}

void SoftPresenter::release() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    texWidth_ = texHeight_ = 0;
    chosen_ = false;
}

bool SoftPresenter::show(SDL_Window *window, const uint32_t *argb, int width, int height, bool vsync) {
    if (window != window_) {
        release();
        window_ = window;
    }
    if (!chosen_) {
        chosen_ = true;
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window, &w, &h);
        if (w != width || h != height) {
            // Scaling is what an accelerated renderer is worth its texture upload for; a software one
            // would copy the frame twice more on the way to the window surface.
            renderer_ = SDL_CreateRenderer(window, -1,
                                           SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
            // A renderer named by SDL_RENDER_DRIVER comes whatever the flags ask.
            SDL_RendererInfo info;
            if (renderer_ && (SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))) {
                SDL_DestroyRenderer(renderer_);
                renderer_ = nullptr;
            }
            vsync_ = vsync;
        } else if (DriverIs("x11") || DriverIs("offscreen")) {
            // These drivers have a window surface of their own (X11: a shared-memory image); without the
            // hint SDL would put an OpenGL renderer behind it, loading a driver for a plain copy. A
            // setting in the environment still wins.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    if (!renderer_) {
        const bool shown = showOnSurface(argb, width, height);
        if (vsync) waitForRefresh();
        return shown;
    }
    if (vsync != vsync_) {
        SDL_RenderSetVSync(renderer_, vsync ? 1 : 0);
        vsync_ = vsync;
    }
    if (!texture_ || texWidth_ != width || texHeight_ != height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        texWidth_ = width;
        texHeight_ = height;
        if (!texture_) return false;
    }
    if (SDL_UpdateTexture(texture_, nullptr, argb, width * 4) != 0) return false;
    if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) return false;
    SDL_RenderPresent(renderer_);
    return true;
}

bool SoftPresenter::showOnSurface(const uint32_t *argb, int width, int height) {
    SDL_Surface *screen = SDL_GetWindowSurface(window_);
    if (!screen) return false;
    const bool sameLayout = screen->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                            screen->format->format == SDL_PIXELFORMAT_RGB888; // 32 bits, x r g b
    if (sameLayout && screen->w == width && screen->h == height) {
        if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return false;
        auto *to = static_cast<uint8_t *>(screen->pixels);
        if (screen->pitch == width * 4) {
            std::memcpy(to, argb, static_cast<size_t>(width) * height * 4);
        } else {
            for (int y = 0; y < height; ++y)
                std::memcpy(to + static_cast<size_t>(y) * screen->pitch, argb + static_cast<size_t>(y) * width,
                            static_cast<size_t>(width) * 4);
        }
        if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
        return SDL_UpdateWindowSurface(window_) == 0;
    }
    SDL_Surface *frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t *>(argb), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return false;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    const int blit = (screen->w == width && screen->h == height) ? SDL_BlitSurface(frame, nullptr, screen, nullptr)
                                                                 : SDL_BlitScaled(frame, nullptr, screen, nullptr);
    SDL_FreeSurface(frame);
    return blit == 0 && SDL_UpdateWindowSurface(window_) == 0;
}

void SoftPresenter::waitForRefresh() {
    // The headless drivers have no display, so no refresh to wait for.
    if (DriverIs("dummy") || DriverIs("offscreen")) return;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    const int rate = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                         ? mode.refresh_rate
                         : 60;
    const int64_t period = 1000000000LL / rate, now = SteadyNs();
    // The refreshes tick on from the first one; a frame that missed some waits for the next.
    if (nextRefreshNs_ <= now) nextRefreshNs_ = now + period - (nextRefreshNs_ > 0 ? (now - nextRefreshNs_) % period : 0);
    std::this_thread::sleep_for(std::chrono::nanoseconds(nextRefreshNs_ - now));
    nextRefreshNs_ += period;
}

} // namespace Host
