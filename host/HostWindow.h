// The game window on SDL2: one top-level window with an OpenGL (compatibility) context, its event pump
// turned into the window messages the engine's window procedure expects, the mouse cursor, display
// modes and focus. Owned by the engine window (KWindow); main thread only.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace Host {

// Window messages with the numbers of the platform the engine's window procedure was written for, so the
// message field of an input event means the same on every host.
namespace Msg {
constexpr uint32_t Size = 0x0005;     // lParam: the client area's width in the low word, height in the high
constexpr uint32_t Activate = 0x0006; // wParam: low word 0 inactive / 1 active, high word minimized
constexpr uint32_t Close = 0x0010;
constexpr uint32_t SetCursor = 0x0020; // lParam low word: hit-test (HitClient)
constexpr uint32_t ContextMenu = 0x007B;
constexpr uint32_t NcMouseMove = 0x00A0; // the mouse left the client area
constexpr uint32_t KeyDown = 0x0100;     // wParam virtual key; lParam repeat, scan code, flags
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;       // wParam: the character (a code point)
constexpr uint32_t SysKeyDown = 0x0104; // keys pressed with Alt, and F10
constexpr uint32_t SysKeyUp = 0x0105;
constexpr uint32_t Command = 0x0111;   // wParam: identifier, high word 1 from an accelerator
constexpr uint32_t MouseMove = 0x0200; // lParam: client x in the low word, y in the high word
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t LButtonDblClk = 0x0203;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
constexpr uint32_t RButtonDblClk = 0x0206;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uint32_t MButtonUp = 0x0208;
constexpr uint32_t MButtonDblClk = 0x0209;
constexpr uint32_t MouseWheel = 0x020A; // wParam high word: signed delta, 120 per notch
constexpr uint32_t HitClient = 1;
constexpr uint32_t ActiveFlag = 1;
constexpr uint32_t InactiveFlag = 0;
constexpr uint32_t FullScreenCommand = 1024; // the Alt+Enter accelerator's identifier
} // namespace Msg

struct WindowMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

struct DisplayMode {
    int width = 0, height = 0, bitsPerPixel = 0, refreshRate = 0;
};

// Starts SDL's video subsystem once; false when no video driver can be used.
bool InitVideo();
// The desktop mode of the first display (what the screen shows without the game). False without video.
bool GetDesktopMode(DisplayMode &mode);
// Replaces the desktop size that GetDesktopMode reports (0, 0 restores the real one). For tests.
void SetDesktopSizeOverride(int width, int height);
bool DesktopSizeOverridden();
// Every mode of the first display; empty when it can't be found.
void ListDisplayModes(std::vector<DisplayMode> &modes);
// What a captioned, bordered window adds around its client area.
void WindowFrameExtra(int &extraWidth, int &extraHeight);
// Blocks the calling thread for about ms milliseconds.
void SleepMs(unsigned ms);

// The operating-system cursor's display count: shown while the count is 0 or more. Returns the new count.
int ShowCursor(bool show);

// Modifier bits for the injection helpers.
constexpr unsigned ModShift = 1, ModCtrl = 2, ModLeftAlt = 4;

class Window {
public:
    using MessageHandler = void (*)(void *user, const WindowMessage &message);

    Window();
    ~Window();
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    // Opens a window with a client area of width x height at (x, y) of the desktop and, unless openGL is
    // false (a window that a software device presents into), an OpenGL context with the colour and depth
    // bits asked for, made current. Hidden windows are never shown. On any failure nothing is left open
    // and lastError() says why.
    enum CreateResult { Created, VideoFailed, WindowFailed, ContextFailed };
    CreateResult create(const char *titleUtf8, int x, int y, int width, int height, bool visible,
                        int colourBits, int depthBits, bool openGL = true);
    // The SDL window, for a software device's presentation; null before creation.
    SDL_Window *sdlWindow() const { return window_; }
    void destroy();
    bool exists() const { return window_ != nullptr; }
    const char *lastError() const;

    void setTitle(const char *utf8);
    // The icon the desktop shows for the window: width x height pixels 0xAARRGGBB, rows from the top.
    // False without a window or when the pixels can't be taken.
    bool setIcon(const uint32_t *argb, int width, int height);
    bool hasIcon() const { return iconSet_; }
    // Full screen at modeWidth x modeHeight: a borderless desktop-size window when that is the desktop's
    // size, else a real display-mode change. False when the display refuses (the window is unchanged).
    bool enterFullScreen(int modeWidth, int modeHeight);
    // Back to a captioned window of that client size at (x, y).
    void leaveFullScreen(int x, int y, int width, int height);
    bool isFullScreen() const;
    void show();
    void minimize();
    void restore();
    void raise();
    // True while this window has the keyboard focus; always true in headless mode.
    bool hasFocus() const;
    void drawableSize(int &width, int &height) const;

    // OpenGL
    bool makeCurrent();
    // Presents the back buffer; with the offscreen driver it also finishes the frame, since its swap
    // does not flush.
    void swapBuffers();
    // 1 waits for the vertical blank, 0 presents at once. False when the swap interval can't be set.
    bool setSwapInterval(int interval);
    static void *glProcAddress(const char *name);

    // The cursor shown over the client area (a host cursor; null for the standard arrow).
    static void setCursorShape(void *cursor);

    // Messages: pump() hands every pending message of this window to the handler; waitAndPump() first
    // blocks until at least one event arrives (or timeoutMs passes, -1 forever).
    void setMessageHandler(MessageHandler handler, void *user);
    void pump();
    void waitAndPump(int timeoutMs);

    // Mouse in client coordinates (the position of the last mouse message or warp).
    void cursorPosition(int &x, int &y) const;
    bool setCursorPosition(int x, int y);
    // Confines the cursor to the client rectangle [x0, x1] x [y0, y1]; release() removes the limit.
    void confineCursor(int x0, int y0, int x1, int y1);
    void releaseCursor();
    // The down state of a virtual key as seen by the messages pumped so far.
    bool isVirtualKeyDown(int virtualKey) const;

    // Test injection: pushes synthetic events into the event queue, as the keyboard and mouse would.
    // Keys are USB HID usage ids (the scancodes of a standard keyboard).
    void injectKey(int hidUsage, bool down, unsigned mods = 0, bool repeat = false);
    void injectText(const char *utf8);
    void injectMouseMove(int x, int y);
    void injectMouseButton(int button, bool down, int clicks, int x, int y);
    void injectWheel(int notches);
    void injectFocus(bool gained);
    // The mouse leaves the client area for the frame or the desktop.
    void injectMouseLeave();
    void injectClose();
    // The desktop gives the window a client area of width x height (or leaves it at that size).
    void injectResize(int width, int height);

    struct Translator;

private:
    void dispatch(const void *sdlEvent);
    void pushWindowEvent(int what, int data1, int data2);

    SDL_Window *window_ = nullptr;
    void *glContext_ = nullptr;
    Translator *translator_ = nullptr;
    MessageHandler handler_ = nullptr;
    void *handlerUser_ = nullptr;
    int cursorX_ = 0, cursorY_ = 0;
    bool clipped_ = false;
    bool iconSet_ = false;
};

} // namespace Host
