// Shows a software device's back buffer in an SDL window: through an accelerated SDL renderer and a
// streaming texture (with or without vertical sync), or the window surface when there is none.
// Owned by SoftDevice. Main thread only.
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Host {

class SoftPresenter {
public:
    SoftPresenter() = default;
    ~SoftPresenter();
    SoftPresenter(const SoftPresenter &) = delete;
    SoftPresenter &operator=(const SoftPresenter &) = delete;

    // Shows width x height ARGB pixels (rows packed) scaled to the window. False when SDL fails.
    bool show(SDL_Window *window, const uint32_t *argb, int width, int height, bool vsync);
    void release();

private:
    SDL_Window *window_ = nullptr;
    SDL_Renderer *renderer_ = nullptr;
    SDL_Texture *texture_ = nullptr;
    int texWidth_ = 0, texHeight_ = 0;
    bool vsync_ = false;
    bool useSurface_ = false;
};

} // namespace Host
