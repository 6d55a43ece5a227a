/*
 * Asks the X server itself for a window's size and, where that differs from the size SDL holds,
 * resizes the window through raw Xlib calls. Each entry point builds a short-lived Xlib object
 * that looks up its functions at run time, and calls through their pointers only after usable()
 * has passed. On another video driver the constructor returns early and the pointers stay null.
 */
#include "host/HostX11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <dlfcn.h>

namespace Host {

namespace {

// SDL's own Xlib, already loaded with SDL: the game links no X library of its own.
struct Xlib {
    using SyncFn = int (*)(Display *, int);
    using AttributesFn = int (*)(Display *, ::Window, XWindowAttributes *);
    using MoveResizeFn = int (*)(Display *, ::Window, int, int, unsigned, unsigned);

    explicit Xlib(SDL_Window *window) {
        const char *driver = SDL_GetCurrentVideoDriver();
        if (!window || !driver || std::strcmp(driver, "x11") != 0) return;
        SDL_SysWMinfo info;
        // SDL_GetWindowWMInfo reads the caller's SDL version from this field, so it must be filled
        // in first.
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
        // RTLD_NOLOAD yields a handle only if the library is already loaded, but still counts a
        // reference, which the destructor gives back.
        library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!library) return;
        sync = reinterpret_cast<SyncFn>(dlsym(library, "XSync"));
        attributes = reinterpret_cast<AttributesFn>(dlsym(library, "XGetWindowAttributes"));
        moveResize = reinterpret_cast<MoveResizeFn>(dlsym(library, "XMoveResizeWindow"));
        display = info.info.x11.display;
        xwindow = info.info.x11.window;
    }
    ~Xlib() {
        if (library) dlclose(library);
    }
    // A copy would close the same handle twice.
    Xlib(const Xlib &) = delete;
    Xlib &operator=(const Xlib &) = delete;

    bool usable() const { return sync && attributes && moveResize && display; }
    // After every request sent so far has been carried out.
    bool size(int &width, int &height) const {
        XWindowAttributes real{};
        // The 0 keeps queued events, which SDL still has to read.
        sync(display, 0);
        if (!attributes(display, xwindow, &real)) return false;
        width = real.width;
        height = real.height;
        return true;
    }

    void *library = nullptr;
    SyncFn sync = nullptr;
    AttributesFn attributes = nullptr;
    MoveResizeFn moveResize = nullptr;
    Display *display = nullptr;
    ::Window xwindow = 0;
};

} // namespace

bool X11WindowSize(SDL_Window *window, int &width, int &height) {
    const Xlib x(window);
    return x.usable() && x.size(width, height);
}

void MatchX11WindowToFullScreen(SDL_Window *window) {
    const Xlib x(window);
    int width = 0, height = 0, realWidth = 0, realHeight = 0;
    SDL_Rect bounds{};
    if (!x.usable() || !x.size(realWidth, realHeight) ||
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0)
        return;
    SDL_GetWindowSize(window, &width, &height);
    if (realWidth == width && realHeight == height) return;
    x.moveResize(x.display, x.xwindow, bounds.x, bounds.y, unsigned(width), unsigned(height));
    // Pushes the request out now instead of leaving it in Xlib's output buffer.
    x.sync(x.display, 0);
}

} // namespace Host
