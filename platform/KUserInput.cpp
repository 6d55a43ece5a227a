/*
 * Keeps the mouse, keyboard and cursor state of one attached window in the single gInput, and can
 * present mouse input as touch-like pointer input. Positions come from the host window and pass
 * through the view transform; keys go through a table and its reverse. For emulation,
 * translatePointerEvent rewrites a mouse event as a pointer event, completePointerEvent then
 * derives mouse events from it, and updatePointerRelease delivers the delayed mouse-up as time
 * passes. Until attachWindow has run, position and key queries give 0 or false.
 */
#include "platform/KUserInput.h"

#include "host/HostWindow.h"
#include "platform/KWindow.h"
#include "platform/KWindowPictureLayer.h"

#include <cstring>

namespace {

// The built-in cursor: a 16 x 23 white arrow with a black outline, tip at (1, 1), as a PNG with alpha.
const unsigned char kCursorPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x17, 0x08, 0x06, 0x00, 0x00, 0x00, 0x02, 0xF6, 0xCF,
    0xD9, 0x00, 0x00, 0x00, 0x56, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0xDD, 0xD4, 0x3B, 0x0A, 0x00,
    0x20, 0x0C, 0x04, 0x51, 0xEF, 0x7F, 0xE9, 0x11, 0x0B, 0x41, 0x44, 0x93, 0xE8, 0xC6, 0xC6, 0x01,
    0xDB, 0x87, 0x1F, 0x62, 0x29, 0x49, 0x91, 0x01, 0x48, 0x08, 0x2D, 0x05, 0xA1, 0x77, 0x8B, 0x30,
    0x76, 0x83, 0x30, 0x77, 0x8A, 0xB0, 0xEA, 0x04, 0x61, 0x57, 0x14, 0xC1, 0x2A, 0x82, 0xE0, 0xE5,
    0x21, 0x44, 0xB2, 0x90, 0xF7, 0x80, 0x74, 0x04, 0xE9, 0x12, 0xC3, 0xCF, 0x38, 0x2F, 0x75, 0x36,
    0x52, 0x26, 0x34, 0x6F, 0xCC, 0x3F, 0xD9, 0xC5, 0xEE, 0xDF, 0xAC, 0x37, 0x8B, 0x76, 0x98, 0x75,
    0xEF, 0x3E, 0xC8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

// Virtual key tested by each engine key code 0..99 (code 100 is no key).
const uint8_t kKeyCodeVirtualKeys[100] = {
    37,  38,  40,  39,  32,  16,  16,  13,  17,  17,  112, 113, 114, 115, 116, 117, 118, 119, 120, 121,
    122, 123, 8,   9,   27,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,
    80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  48,  49,  50,  51,  52,  53,  54,  55,  56,
    57,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 109, 110, 111, 12,  18,  91,  92,
    144, 145, 186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222, 35,  36,  46,  45,  44,  33,  34,
};

struct InputState {
    KWindow *window = nullptr;
    KGraphic *cursorPicture = nullptr;
    bool cursorHidden = false;
    bool pointerEmulation = false;
    int emulatedX = -32762, emulatedY = -32762;
    int offsetX = 0, offsetY = 0;
    // View units per client pixel, applied after the offset is subtracted.
    float scale = 1.0f;
    int reverseKeys[256] = {};
    int lastWheelDelta = 0;
    // Pointer emulation
    bool pointerDown = false;
    int lastPointerX = -1, lastPointerY = -1;
    // Milliseconds until the delayed mouse-up is delivered at (releaseX, releaseY); -1 when none
    // is waiting.
    int releaseCountdown = -1;
    int releaseX = 0, releaseY = 0;
    // Clock value of a press that may become the first half of a double click, or -1. It is wider
    // than the 32-bit clock, so -1 can't be mistaken for a time.
    int64_t lastPressTime = -1;
    // Counted up by translatePointerEvent and delivered by completePointerEvent.
    int pendingDoubleClicks = 0;
};

InputState gInput;

// Where several codes share a virtual key the highest code wins: 16 is listed for codes 5 and 6
// and maps back to 6.
void BuildReverseKeyTable() {
    for (int &entry : gInput.reverseKeys)
        entry = K_KEY_NONE;
    for (int code = 0; code < 100; ++code)
        gInput.reverseKeys[kKeyCodeVirtualKeys[code]] = code;
}

// Fills the table during static initialisation, so lookups before attachWindow don't see zeros,
// which would read as key code 0. It must stay below gInput, because objects in one source file
// are initialised in order of definition.
struct ReverseTableInit {
    ReverseTableInit() { BuildReverseKeyTable(); }
} gReverseTableInit;

// Leaves x and y untouched when it returns false.
bool ClientCursor(int &x, int &y) {
    if (!gInput.window || !gInput.window->getHostWindow()) return false;
    gInput.window->getHostWindow()->cursorPosition(x, y);
    return true;
}

// The event lives on this stack frame, so the callback must not keep its address.
void Deliver(KWindowEventCallback callback, int kind, int x, int y, int button) {
    if (!callback) return;
    KWindowEvent event;
    std::memset(&event, 0, sizeof(event));
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.button = button;
    event.keyCode = K_KEY_NONE;
    callback(&event);
}

// Moves the position from x and y to the pointer fields and zeroes x and y, so it must run once
// per event. Actions are 0 for press, 1 for move and 2 for release.
void MakePointer(KWindowEvent *event, int action) {
    event->kind = K_EVENT_POINTER;
    event->pointerAction = action;
    event->pointerCount = 1;
    event->pointerIndex = 0;
    event->pointerPrimary = 1;
    event->pointerX = event->x;
    event->pointerY = event->y;
    event->x = event->y = 0;
}

} // namespace

// Resets the view transform, so setViewTransform has to be called after this. The old cursor
// picture is given up before the new one replaces it, which allows attaching repeatedly. Emulation
// settings and any press in progress are kept.
void KUserInput::attachWindow(KWindow *window) {
    BuildReverseKeyTable();
    gInput.scale = 1.0f;
    gInput.offsetX = gInput.offsetY = 0;
    gInput.window = window;
    KWindowPictureLayer::deletePicture(gInput.cursorPicture);
    gInput.cursorPicture = KWindowPictureLayer::createCursorPicture(kCursorPng, sizeof(kCursorPng));
}

void KUserInput::detachWindow() {
    KWindowPictureLayer::deletePicture(gInput.cursorPicture);
    gInput.cursorPicture = nullptr;
    gInput.window = nullptr;
}

KWindow *KUserInput::getWindow() {
    return gInput.window;
}

bool KUserInput::setViewTransform(int offsetX, int offsetY, float scale) {
    const bool changed = offsetX != gInput.offsetX || offsetY != gInput.offsetY || scale != gInput.scale;
    gInput.offsetX = offsetX;
    gInput.offsetY = offsetY;
    gInput.scale = scale;
    return changed;
}

int KUserInput::getMouseX() {
    int x = 0, y = 0;
    if (!ClientCursor(x, y)) return 0;
    if (gInput.pointerEmulation) x = gInput.emulatedX;
    return static_cast<int>(static_cast<float>(x - gInput.offsetX) * gInput.scale);
}

int KUserInput::getMouseY() {
    int x = 0, y = 0;
    if (!ClientCursor(x, y)) return 0;
    if (gInput.pointerEmulation) y = gInput.emulatedY;
    return static_cast<int>(static_cast<float>(y - gInput.offsetY) * gInput.scale);
}

// Maps the centre of the client pixel instead of its left edge: x = 3 at scale 1.5 without offset
// gives 5.25, so 5, where getMouseX gives 4. This reads the real cursor even during pointer
// emulation.
int KUserInput::getMouseXRounded() {
    int x = 0, y = 0;
    if (!ClientCursor(x, y)) return 0;
    return static_cast<int>((static_cast<float>(x) + 0.5f - static_cast<float>(gInput.offsetX)) *
                            gInput.scale);
}

int KUserInput::getMouseYRounded() {
    int x = 0, y = 0;
    if (!ClientCursor(x, y)) return 0;
    return static_cast<int>((static_cast<float>(y) + 0.5f - static_cast<float>(gInput.offsetY)) *
                            gInput.scale);
}

// The inverse of getMouseX: view 100 with offset 100 and scale 0.5 gives client 300. A scale of 0
// is refused because it is divided by.
bool KUserInput::setMousePosition(int x, int y) {
    if (!gInput.window || !gInput.window->getHostWindow() || gInput.scale == 0.0f) return false;
    const int clientX =
        static_cast<int>(static_cast<float>(x) / gInput.scale + static_cast<float>(gInput.offsetX));
    const int clientY =
        static_cast<int>(static_cast<float>(y) / gInput.scale + static_cast<float>(gInput.offsetY));
    return gInput.window->getHostWindow()->setCursorPosition(clientX, clientY);
}

void KUserInput::showMouseCursor() {
    gInput.cursorHidden = false;
    // One call may not be enough, as the display count can be several steps below zero.
    while (Host::ShowCursor(true) < 0) {
    }
}

void KUserInput::hideMouseCursor() {
    gInput.cursorHidden = true;
    while (Host::ShowCursor(false) >= 0) {
    }
}

bool KUserInput::isCursorHidden() {
    return gInput.cursorHidden;
}

// Codes that share a virtual key, such as 5 and 6, give the same answer.
bool KUserInput::isKeyDown(int keyCode) {
    if (keyCode < 0 || keyCode >= 100 || !gInput.window || !gInput.window->getHostWindow()) return false;
    return gInput.window->getHostWindow()->isVirtualKeyDown(kKeyCodeVirtualKeys[keyCode]);
}

int KUserInput::keyCodeFromVirtualKey(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return K_KEY_NONE;
    return gInput.reverseKeys[virtualKey];
}

// 0 means no key; the table holds no such entry.
int KUserInput::virtualKeyOfKeyCode(int keyCode) {
    return keyCode >= 0 && keyCode < 100 ? kKeyCodeVirtualKeys[keyCode] : 0;
}

int KUserInput::getLastWheelDelta() {
    return gInput.lastWheelDelta;
}

void KUserInput::setLastWheelDelta(int delta) {
    gInput.lastWheelDelta = delta;
}

void KUserInput::drawSoftwareCursor() {
    if (!gInput.cursorPicture || !gInput.window) return;
    gInput.window->setView2D(0, 0, 0, 1, false);
    // The arrow's tip is at (1, 1) in the picture, so drawing one pixel up and left puts the tip
    // on the cursor position.
    KWindowPictureLayer::drawCursor(gInput.cursorPicture, static_cast<int16_t>(getMouseXRounded() - 1),
                                    static_cast<int16_t>(getMouseYRounded() - 1));
}

KGraphic *KUserInput::getCursorGraphic() {
    return gInput.cursorPicture;
}

void KUserInput::setPointerEmulation(bool on) {
    gInput.pointerEmulation = on;
}

bool KUserInput::isPointerEmulation() {
    return gInput.pointerEmulation;
}

void KUserInput::setEmulatedPointer(int x, int y) {
    gInput.emulatedX = x;
    gInput.emulatedY = y;
}

// Rewrites the event in place. K_EVENT_NONE marks one that has no pointer counterpart and is to be
// dropped; kinds not listed here pass unchanged. The callback receives only the extra events made
// on the way, not the rewritten event itself.
void KUserInput::translatePointerEvent(KWindowEvent *event, KWindowEventCallback callback) {
    switch (event->kind) {
    case K_EVENT_MOUSEDOWN:
    // A system double click counts as a plain press, since double clicks are recognised below by
    // time.
    case K_EVENT_DBLCLICK: {
        if (event->button != 1) {
            event->kind = K_EVENT_NONE;
            return;
        }
        const uint32_t now = KWindow::clockNow();
        // An earlier press is finished before the new one starts. Clearing the countdown keeps
        // updatePointerRelease from sending a second mouse-up in the middle of the new press.
        if (gInput.pointerDown || gInput.releaseCountdown >= 0) {
            gInput.releaseCountdown = -1;
            gInput.pointerDown = false;
            gInput.lastPointerX = gInput.lastPointerY = -1;
            Deliver(callback, K_EVENT_MOUSEUP, gInput.releaseX, gInput.releaseY, 1);
            Deliver(callback, K_EVENT_MOUSEMOVE, -1000, -1000, 1);
        }
        MakePointer(event, 0);
        event->previousX = event->previousY = -1;
        gInput.pointerDown = true;
        gInput.lastPointerX = event->pointerX;
        gInput.lastPointerY = event->pointerY;
        // Presses at 1000 and 1300 make a double click, and the time is cleared, so a third at
        // 1400 starts a new pair. A second press at 1500 is exactly 500 later and counts as a
        // first press again.
        if (gInput.lastPressTime < 0 || static_cast<int64_t>(now) - gInput.lastPressTime >= 500) {
            gInput.lastPressTime = now;
        } else {
            if (callback) {
                KWindowEvent twice;
                std::memset(&twice, 0, sizeof(twice));
                twice.kind = K_EVENT_POINTER_DBLCLICK;
                twice.keyCode = K_KEY_NONE;
                twice.pointerX = event->pointerX;
                twice.pointerY = event->pointerY;
                callback(&twice);
            }
            // The mouse version of the double click waits for completePointerEvent, which sends it
            // after the mouse-down of this press.
            ++gInput.pendingDoubleClicks;
            gInput.lastPressTime = -1;
        }
        return;
    }
    case K_EVENT_MOUSEMOVE:
        // A pointer exists only while pressed, so hovering produces no event.
        if (gInput.pointerDown) {
            MakePointer(event, 1);
            event->previousX = gInput.lastPointerX;
            event->previousY = gInput.lastPointerY;
            gInput.lastPointerX = event->pointerX;
            gInput.lastPointerY = event->pointerY;
        } else {
            event->kind = K_EVENT_NONE;
        }
        return;
    case K_EVENT_MOUSEUP:
    case K_EVENT_DEACTIVATED:
        // Losing activation ends a press just as releasing button 1 does. Without a press, the
        // deactivation event is left as it is, while a mouse-up is dropped.
        if (gInput.pointerDown && (event->kind == K_EVENT_DEACTIVATED || event->button == 1)) {
            MakePointer(event, 2);
            event->previousX = gInput.lastPointerX;
            event->previousY = gInput.lastPointerY;
            gInput.pointerDown = false;
            gInput.lastPointerX = gInput.lastPointerY = -1;
        } else if (event->kind == K_EVENT_MOUSEUP) {
            event->kind = K_EVENT_NONE;
        }
        return;
    default:
        return;
    }
}

// Sends a press as a mouse-down followed by a move, and a move as a move. A release sends nothing
// yet: it records the position and starts a 20 ms wait.
void KUserInput::completePointerEvent(KWindowEvent *event, KWindowEventCallback callback) {
    if (event->kind == K_EVENT_POINTER) {
        if (event->pointerAction == 0)
            Deliver(callback, K_EVENT_MOUSEDOWN, event->pointerX, event->pointerY, 1);
        if (event->pointerAction == 0 || event->pointerAction == 1)
            Deliver(callback, K_EVENT_MOUSEMOVE, event->pointerX, event->pointerY, 0);
        if (event->pointerAction == 2) {
            gInput.releaseX = event->pointerX;
            gInput.releaseY = event->pointerY;
            gInput.releaseCountdown = 20;
        }
    }
    for (; gInput.pendingDoubleClicks > 0; --gInput.pendingDoubleClicks)
        Deliver(callback, K_EVENT_DBLCLICK, event->pointerX, event->pointerY, 1);
}

// With 20 left and calls 16 ms apart, the first leaves 4 and the second delivers, since 4 is not
// more than 16.
void KUserInput::updatePointerRelease(int elapsedMs, KWindowEventCallback callback) {
    if (gInput.releaseCountdown < 0) return;
    if (gInput.releaseCountdown > elapsedMs) {
        gInput.releaseCountdown -= elapsedMs;
        return;
    }
    // Cleared before the callbacks run, so a nested call from one of them finds nothing waiting
    // and the mouse-up isn't sent twice.
    gInput.releaseCountdown = -1;
    Deliver(callback, K_EVENT_MOUSEUP, gInput.releaseX, gInput.releaseY, 1);
    Deliver(callback, K_EVENT_MOUSEMOVE, -1000, -1000, 1);
}
