/*
 * Drives an SDL window, with or without an OpenGL context, and hands its events to one handler.
 * pump and waitAndPump take events from SDL's queue and pass them to dispatch, which drops those
 * of other windows, has the Translator turn the rest into WindowMessages and calls the handler
 * with each. The inject methods push made-up events into the same queue, so they take the same
 * path at the next pump. The handler may destroy the window, so window_ is tested again after each
 * call. The desktop size override, the cursor count and the last error are shared by the whole
 * process.
 */
#include "host/HostWindow.h"
#include "host/HostSystem.h"
#include "host/HostWindowInput.h"
#include "host/HostX11.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>

namespace Host {

namespace {

// The override counts only while both are positive, so setting either to 0 switches it off.
int gDesktopOverrideWidth = 0, gDesktopOverrideHeight = 0;
// At 0 or more the cursor shows, below 0 it is hidden; see ShowCursor.
int gCursorCount = 0;

bool OffscreenDriver() {
    const char *driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") == 0;
}

// The bits a pixel takes in memory rather than those that carry colour: a format with 24 colour
// bits in 4 bytes counts as 32, while one packed into 3 bytes stays 24.
int BitsOf(uint32_t format) {
    const int bits = static_cast<int>(SDL_BITSPERPIXEL(format));
    return bits == 24 && SDL_BYTESPERPIXEL(format) == 4 ? 32 : bits;
}

// Shared by all windows, since InitVideo can fail before any window exists. It keeps its text
// after a later success, so it means something only right after a failure.
std::string gLastError;

// The OpenGL driver libraries stay loaded until the process ends: the drivers leave allocations behind
// at exit, and a leak checker can only attribute them (and suppress them as the system's) while the
// library that made them is still mapped.
int PinDriverLibrary(struct dl_phdr_info *info, size_t, void *) {
    const char *name = info->dlpi_name;
    // RTLD_NOLOAD opens nothing new: a library that is already mapped is only marked
    // RTLD_NODELETE. The handle is not closed, as the library is meant to stay.
    if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") ||
                 std::strstr(name, "libEGL_mesa") || std::strstr(name, "libGLX_mesa")))
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    // Zero lets dl_iterate_phdr go on to the next library; any other value would end the walk.
    return 0;
}

// Once a window has OpenGL, the library stays loaded for the rest of the run: otherwise it would be
// unloaded with the last such window, and what the driver leaves behind could no longer be told (and
// suppressed) as the system's by a leak checker.
void KeepOpenGLLoaded() {
    static bool kept = false;
    // SDL counts the loads of the library, and this one is not given back, so destroying the last
    // OpenGL window doesn't bring the count to zero. A failed load leaves kept false and is tried
    // again next time.
    if (!kept) kept = SDL_GL_LoadLibrary(nullptr) == 0;
}

} // namespace

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Must come before SDL starts: SDL installs its own handlers for SIGINT and SIGTERM only where
    // the default action still stands.
    CatchEndSignals();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        gLastError = SDL_GetError();
        return false;
    }
    // The OpenGL library is not loaded here: a window of the software device never needs it, and loading
    // it starts the system's driver (a second or more with a software rasteriser). Windows that get
    // OpenGL, their own or behind an accelerated renderer, keep it loaded (KeepOpenGLLoaded).
    return true;
}

// On failure mode is left untouched. The override replaces the size only; colour depth and refresh
// rate still come from the real desktop.
bool GetDesktopMode(DisplayMode &mode) {
    if (!InitVideo()) return false;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
    mode.width = desktop.w;
    mode.height = desktop.h;
    mode.bitsPerPixel = BitsOf(desktop.format);
    // SDL reports 0 for an unknown rate; 60 stands in, so callers get a positive number.
    mode.refreshRate = desktop.refresh_rate > 0 ? desktop.refresh_rate : 60;
    if (DesktopSizeOverridden()) {
        mode.width = gDesktopOverrideWidth;
        mode.height = gDesktopOverrideHeight;
    }
    return true;
}

void SetDesktopSizeOverride(int width, int height) {
    gDesktopOverrideWidth = width;
    gDesktopOverrideHeight = height;
}

bool DesktopSizeOverridden() {
    return gDesktopOverrideWidth > 0 && gDesktopOverrideHeight > 0;
}

void ListDisplayModes(std::vector<DisplayMode> &modes) {
    modes.clear();
    if (!InitVideo()) return;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        // A failure ends the list but keeps the modes read so far.
        if (SDL_GetDisplayMode(0, i, &m) != 0) break;
        // Unlike in GetDesktopMode, an unknown refresh rate stays 0 here, and the size override
        // plays no part.
        modes.push_back({m.w, m.h, BitsOf(m.format), m.refresh_rate});
    }
}

// Borders of 3 px on both sides and a caption of 23 px add 6 px to the width and 29 px to the
// height.
void WindowFrameExtra(int &extraWidth, int &extraHeight) {
    // A captioned window with a thin border, as desktop themes draw it.
    extraWidth = 2 * 3;
    extraHeight = 2 * 3 + 23;
}

void SleepMs(unsigned ms) {
    SDL_Delay(ms);
}

int ShowCursor(bool show) {
    // A count, not a flag: after two hides (-2) one show gives -1 and the cursor stays hidden
    // until a second show brings it to 0. The count moves even before video is started, but SDL is
    // told only by a call made afterwards.
    gCursorCount += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(gCursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return gCursorCount;
}

Window::Window() : translator_(new Translator) {}

Window::~Window() {
    destroy();
    delete translator_;
}

const char *Window::lastError() const {
    return gLastError.c_str();
}

Window::CreateResult Window::create(const char *titleUtf8, int x, int y, int width, int height, bool visible,
                                    int colourBits, int depthBits, bool openGL) {
    // Creating again replaces the former window. The message handler is kept, as destroy doesn't
    // touch it.
    destroy();
    if (!InitVideo()) return VideoFailed;
    if (!openGL) {
        window_ = SDL_CreateWindow(titleUtf8 ? titleUtf8 : "", x, y, width, height,
                                   visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
        if (!window_) {
            gLastError = SDL_GetError();
            return WindowFailed;
        }
        // Without text input SDL sends no SDL_TEXTINPUT events. The fresh Translator then forgets
        // keys held and the mouse position from a former window.
        SDL_StartTextInput();
        *translator_ = Translator{};
        return Created;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both. The reset clears what an earlier window asked for.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // SDL takes the sizes as minimums: 24 or 32 colour bits ask for 8 per channel, 16 for 5, which
    // a 5-6-5 format also meets.
    const int channel = colourBits >= 24 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    KeepOpenGLLoaded();
    Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    window_ = SDL_CreateWindow(titleUtf8 ? titleUtf8 : "", x, y, width, height, flags);
    if (!window_) {
        gLastError = SDL_GetError();
        return WindowFailed;
    }
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_) {
        // Read before destroy, whose own SDL calls could replace the message. After destroy the
        // object is back to having no window.
        gLastError = SDL_GetError();
        destroy();
        return ContextFailed;
    }
    SDL_GL_MakeCurrent(window_, glContext_);
    // Done once the context exists, because the driver libraries to be pinned are mapped by then.
    dl_iterate_phdr(PinDriverLibrary, nullptr);
    SDL_StartTextInput();
    *translator_ = Translator{};
    return Created;
}

// Takes things down in the reverse order of their making: the cursor is freed while the window
// still exists, and the context goes before its window. May be called repeatedly or with no
// window.
void Window::destroy() {
    if (clipped_) releaseCursor();
    if (glContext_) {
        // Only this window's own context is unbound; another one that is current stays so.
        if (SDL_GL_GetCurrentContext() == glContext_) SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(glContext_);
        glContext_ = nullptr;
    }
    if (window_) {
        // SDL may have given the window OpenGL for an accelerated renderer: the library and the driver
        // stay as they do for a window made for OpenGL.
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL) {
            KeepOpenGLLoaded();
            dl_iterate_phdr(PinDriverLibrary, nullptr);
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    iconSet_ = false;
}

void Window::setTitle(const char *utf8) {
    if (window_) SDL_SetWindowTitle(window_, utf8 ? utf8 : "");
}

bool Window::setIcon(const uint32_t *argb, int width, int height) {
    // The pixels are 32-bit ARGB words in rows without padding, which is why the pitch below is
    // width * 4.
    if (!window_ || !argb || width <= 0 || height <= 0) return false;
    // SDL copies the pixels for the window; the surface only lends them.
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t *>(argb), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    iconSet_ = true;
    return true;
}

// Takes one of two ways: a size equal to the desktop's covers the screen without switching modes,
// and any other size needs a real display mode of exactly that size.
bool Window::enterFullScreen(int modeWidth, int modeHeight) {
    if (!window_) return false;
    DisplayMode desktop;
    SDL_DisplayMode real;
    const bool haveReal = SDL_GetDesktopDisplayMode(0, &real) == 0;
    GetDesktopMode(desktop);
    // Either desktop size will do, the overridden or the real one. With an override of 1024x768 on
    // a 1920x1080 screen, both sizes take this branch, and the screen stays at 1920x1080.
    if ((modeWidth == desktop.width && modeHeight == desktop.height) ||
        (haveReal && modeWidth == real.w && modeHeight == real.h)) {
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            gLastError = SDL_GetError();
            return false;
        }
        MatchX11WindowToFullScreen(window_);
        return true;
    }
    SDL_DisplayMode wanted{}, closest{};
    wanted.w = modeWidth;
    wanted.h = modeHeight;
    // SDL may answer with a larger mode than asked for, so the result is compared: a request for
    // 1000x700 answered with 1024x768 is refused.
    if (!SDL_GetClosestDisplayMode(0, &wanted, &closest) || closest.w != modeWidth ||
        closest.h != modeHeight) {
        gLastError = "display mode not available";
        return false;
    }
    if (SDL_SetWindowDisplayMode(window_, &closest) != 0 ||
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
        gLastError = SDL_GetError();
        // Undoes a half-made switch, after the error was saved, since this call could replace
        // SDL's message.
        SDL_SetWindowFullscreen(window_, 0);
        return false;
    }
    MatchX11WindowToFullScreen(window_);
    return true;
}

void Window::leaveFullScreen(int x, int y, int width, int height) {
    if (!window_) return;
    // Full screen ends first, so that border, size and position are applied to the ordinary
    // window.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, x, y);
}

bool Window::isFullScreen() const {
    return window_ &&
           (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::show() {
    if (window_) SDL_ShowWindow(window_);
}

void Window::minimize() {
    if (window_) SDL_MinimizeWindow(window_);
}

void Window::restore() {
    if (window_) SDL_RestoreWindow(window_);
}

void Window::raise() {
    if (window_) SDL_RaiseWindow(window_);
}

bool Window::hasFocus() const {
    if (!window_) return false;
    // Headless, the window counts as in front: nothing may wait for a person to bring it there.
    if (IsHeadless()) return true;
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void Window::drawableSize(int &width, int &height) const {
    // Both stay 0 without a window. The size is in pixels, which can exceed the window's own size
    // on a high-density display.
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

bool Window::makeCurrent() {
    // False for a window made without openGL, which has no context.
    return window_ && glContext_ && SDL_GL_MakeCurrent(window_, glContext_) == 0;
}

void Window::swapBuffers() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    // glFinish returns only when the frame's drawing is complete, so under the offscreen driver
    // each swap waits for it.
    if (OffscreenDriver()) glFinish();
}

bool Window::setSwapInterval(int interval) {
    // SDL applies the interval to the context that is current, so makeCurrent has to come first.
    return window_ && SDL_GL_SetSwapInterval(interval) == 0;
}

void *Window::glProcAddress(const char *name) {
    return SDL_GL_GetProcAddress(name);
}

void Window::setCursorShape(void *cursor) {
    // Null selects SDL's default cursor. The cursor is set for the whole process, not for this
    // window alone.
    SDL_SetCursor(cursor ? static_cast<SDL_Cursor *>(cursor) : SDL_GetDefaultCursor());
}

void Window::setMessageHandler(MessageHandler handler, void *user) {
    handler_ = handler;
    handlerUser_ = user;
}

void Window::dispatch(const void *sdlEvent) {
    // The parameter is an untyped pointer, so the caller must pass an SDL_Event.
    const SDL_Event &event = *static_cast<const SDL_Event *>(sdlEvent);
    // Events that belong to another window (the acceleration probe) are dropped.
    Uint32 id = 0;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        id = event.window.windowID;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        id = event.key.windowID;
        break;
    case SDL_TEXTINPUT:
        id = event.text.windowID;
        break;
    case SDL_MOUSEMOTION:
        id = event.motion.windowID;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        id = event.button.windowID;
        break;
    case SDL_MOUSEWHEEL:
        id = event.wheel.windowID;
        break;
    default:
        break;
    }
    // An id of 0 means the event names no window, as with SDL_QUIT, and is let through; SDL's
    // window ids start at 1.
    if (id != 0 && id != SDL_GetWindowID(window_)) return;
    // The list is local, so a handler that pumps again fills a list of its own and leaves this one
    // alone.
    std::vector<WindowMessage> messages;
    const bool minimized = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
    translator_->translate(event, minimized, messages);
    for (const WindowMessage &message : messages) {
        // Relies on the mouse messages having consecutive values from MouseMove to MouseWheel. The
        // position is stored before the handler runs, so cursorPosition called from there agrees
        // with the message.
        if (message.message >= Msg::MouseMove && message.message <= Msg::MouseWheel) {
            cursorX_ = translator_->mouseX;
            cursorY_ = translator_->mouseY;
        }
        if (handler_) handler_(handlerUser_, message);
        if (!window_) return; // the handler closed the window
    }
}

void Window::pump() {
    SDL_Event event;
    // window_ is tested before each poll, so once a handler has closed the window the remaining
    // events stay in SDL's queue.
    while (window_ && SDL_PollEvent(&event))
        dispatch(&event);
    // Asked after the queue is drained, and only while there is a window: otherwise the request is
    // not taken and waits for a later pump. The quit event goes straight to dispatch and carries
    // no window id, so it passes the filter there.
    if (window_ && TakeEndSignalRequest()) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        dispatch(&quit);
    }
}

void Window::waitAndPump(int timeoutMs) {
    if (!window_) return;
    SDL_Event event;
    // A negative timeout waits without limit, 0 only looks. When an event arrives it is handled
    // here, and pump then takes whatever else has queued up.
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    if (got) dispatch(&event);
    pump();
}

void Window::cursorPosition(int &x, int &y) const {
    x = cursorX_;
    y = cursorY_;
}

bool Window::setCursorPosition(int x, int y) {
    if (!window_) return false;
    // Both copies must change together, because dispatch overwrites cursorX_ and cursorY_ from the
    // translator at the next mouse message. Headless, the stored position changes but no pointer
    // is moved.
    cursorX_ = translator_->mouseX = x;
    cursorY_ = translator_->mouseY = y;
    if (!IsHeadless()) SDL_WarpMouseInWindow(window_, x, y);
    return true;
}

void Window::confineCursor(int x0, int y0, int x1, int y1) {
    if (!window_) return;
    // The corners are inclusive, hence the + 1: x0 = 0 and x1 = 639 give a width of 640.
    const SDL_Rect rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    SDL_SetWindowMouseRect(window_, &rect);
    // Tells destroy that the confinement has to be lifted.
    clipped_ = true;
}

void Window::releaseCursor() {
    if (window_) SDL_SetWindowMouseRect(window_, nullptr);
    clipped_ = false;
}

bool Window::isVirtualKeyDown(int virtualKey) const {
    // The range test guards the table of 256 keys; a code outside it counts as not pressed.
    return virtualKey >= 0 && virtualKey < 256 && translator_->keyDown[virtualKey];
}

void Window::injectKey(int hidUsage, bool down, unsigned mods, bool repeat) {
    if (!window_) return;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(window_);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    // SDL's scancodes follow the USB HID keyboard usages, so the number is cast without a table:
    // usage 4 is SDL_SCANCODE_A.
    event.key.keysym.scancode = static_cast<SDL_Scancode>(hidUsage);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    Uint16 mod = 0;
    // Each modifier is reported as its left-hand key.
    if (mods & ModShift) mod |= KMOD_LSHIFT;
    if (mods & ModCtrl) mod |= KMOD_LCTRL;
    if (mods & ModLeftAlt) mod |= KMOD_LALT;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

void Window::injectText(const char *utf8) {
    if (!window_ || !utf8) return;
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(window_);
    // The event was zeroed and the last byte is left alone, so the text stays terminated; what
    // doesn't fit the event's fixed buffer is cut off.
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    SDL_PushEvent(&event);
}

void Window::injectMouseMove(int x, int y) {
    if (!window_) return;
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(window_);
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

void Window::injectMouseButton(int button, bool down, int clicks, int x, int y) {
    if (!window_) return;
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(window_);
    // The numbering differs from SDL's, where 2 is the middle button and 3 the right one: here 2
    // is right, 3 is middle and any other number left.
    event.button.button = static_cast<Uint8>(button == 2   ? SDL_BUTTON_RIGHT
                                             : button == 3 ? SDL_BUTTON_MIDDLE
                                                           : SDL_BUTTON_LEFT);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = static_cast<Uint8>(clicks);
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void Window::injectWheel(int notches) {
    if (!window_) return;
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(window_);
    // Positive notches mean the wheel turned away from the user, as SDL counts them in the normal
    // direction.
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

void Window::injectFocus(bool gained) {
    pushWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST, 0, 0);
}

void Window::injectMouseLeave() {
    pushWindowEvent(SDL_WINDOWEVENT_LEAVE, 0, 0);
}

void Window::injectClose() {
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0);
}

void Window::injectResize(int width, int height) {
    // Only reports a new size to the message path; the SDL window itself keeps its size.
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, width, height);
}

// Common end of the injected window events; data1 and data2 matter only for the resize and are 0
// for the others. Without a window nothing is pushed.
void Window::pushWindowEvent(int what, int data1, int data2) {
    if (!window_) return;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window_);
    event.window.event = static_cast<Uint8>(what);
    event.window.data1 = data1;
    event.window.data2 = data2;
    SDL_PushEvent(&event);
}

} // namespace Host
