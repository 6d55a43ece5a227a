// Shows a software device's back buffer in an SDL window. A frame of the window's size is copied into
// the window's own surface (on X11 its shared-memory image), which needs no OpenGL driver; a frame that
// must be scaled to the window goes through an accelerated SDL renderer and a streaming texture, or the
// window surface when there is none. Owned by SoftDevice. Main thread only.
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

    // Shows width x height ARGB pixels (rows packed) scaled to the window; with vsync it returns at the
    // display's next refresh. False when SDL fails.
    bool show(SDL_Window *window, const uint32_t *argb, int width, int height, bool vsync);
    void release();
    // Whether frames go through an SDL renderer (else the window surface); known after the first show.
    bool usesRenderer() const { return renderer_ != nullptr; }

private:
    bool showOnSurface(const uint32_t *argb, int width, int height);
    // Waits for the display's next refresh when the window surface can't wait for it itself.
    void waitForRefresh();

    SDL_Window *window_ = nullptr;
    SDL_Renderer *renderer_ = nullptr;
    SDL_Texture *texture_ = nullptr;
    int texWidth_ = 0, texHeight_ = 0;
    bool vsync_ = false;
    bool chosen_ = false;
    int64_t nextRefreshNs_ = 0;
};

} // namespace Host
