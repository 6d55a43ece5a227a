// Presentation of a software device's frames through SDL.
#include "host/softdevice/SoftPresenter.h"

#include <SDL.h>

namespace Host {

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
    useSurface_ = false;
}

bool SoftPresenter::show(SDL_Window *window, const uint32_t *argb, int width, int height, bool vsync) {
    if (window != window_) {
        release();
        window_ = window;
    }
    if (!renderer_ && !useSurface_) {
        renderer_ = SDL_CreateRenderer(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        vsync_ = vsync;
        useSurface_ = renderer_ == nullptr;
    }
    if (renderer_) {
        if (vsync != vsync_) {
            SDL_RenderSetVSync(renderer_, vsync ? 1 : 0);
            vsync_ = vsync;
        }
        if (!texture_ || texWidth_ != width || texHeight_ != height) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         width, height);
            texWidth_ = width;
            texHeight_ = height;
            if (!texture_) return false;
        }
        if (SDL_UpdateTexture(texture_, nullptr, argb, width * 4) != 0) return false;
        if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) return false;
        SDL_RenderPresent(renderer_);
        return true;
    }
    SDL_Surface *screen = SDL_GetWindowSurface(window);
    if (!screen) return false;
    SDL_Surface *frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t *>(argb), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return false;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    const int blit = (screen->w == width && screen->h == height)
                         ? SDL_BlitSurface(frame, nullptr, screen, nullptr)
                         : SDL_BlitScaled(frame, nullptr, screen, nullptr);
    SDL_FreeSurface(frame);
    return blit == 0 && SDL_UpdateWindowSurface(window) == 0;
}

} // namespace Host
