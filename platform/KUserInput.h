// Process-wide input state of the game window: the mouse in game coordinates, the cursor's visibility,
// the software cursor picture, key state and the engine key codes, the input event record handed to the
// application, and the pointer emulation that turns left-button mouse input into touch-like events.
// Main thread only; it serves the window attached last.
#pragma once

#include <cstdint>

class KWindow;
class KGraphic;

// Kinds of KWindowEvent.
enum KWindowEventKind {
    K_EVENT_NONE = 0,
    K_EVENT_MOUSEMOVE = 1,
    K_EVENT_MOUSEUP = 2,
    K_EVENT_MOUSEDOWN = 3,
    K_EVENT_CHAR_SHORT = 5,
    K_EVENT_KEYDOWN = 6,
    K_EVENT_KEYUP = 7,
    K_EVENT_DBLCLICK = 8,
    K_EVENT_WHEEL = 11,
    K_EVENT_CONTEXTMENU = 12,
    K_EVENT_ACTIVATED = 13,
    K_EVENT_DEACTIVATED = 14,
    K_EVENT_CHAR = 50,
    K_EVENT_POINTER = 100,
    K_EVENT_POINTER_DBLCLICK = 106,
};

// Engine key codes 0..99; 100 is no key.
constexpr int K_KEY_NONE = 100;

// The input event record; zero-filled before it is built.
struct KWindowEvent {
    int kind;
    int x, y;           // mouse position in game coordinates, rounded
    int button;         // 1 left, 2 right, 3 middle
    int16_t wheelDelta; // multiples of 120
    uint8_t
        keyByte; // key down: scan code; key up: low byte of the virtual key; short character: the character
    int virtualKey;
    uint32_t message; // the window message that produced the event
    int keyCode;      // engine key code of a key event, K_KEY_NONE otherwise
    int lParam;
    uint32_t character; // kind 50
    int pointerAction;  // 0 down, 1 move, 2 up
    int pointerCount, pointerIndex, pointerReserved, pointerPrimary;
    int pointerX, pointerY;
    int previousX, previousY;
    int reserved[8];
};

using KWindowEventCallback = bool (*)(KWindowEvent *event);

class KUserInput {
public:
    static void attachWindow(KWindow *window);
    static void detachWindow();
    static KWindow *getWindow();

    // Client-to-game mapping: game = (client - offset) * scale. True when any value changed.
    static bool setViewTransform(int offsetX, int offsetY, float scale);
    static int getMouseX();
    static int getMouseY();
    static int getMouseXRounded();
    static int getMouseYRounded();
    static bool setMousePosition(int x, int y);
    static void showMouseCursor();
    static void hideMouseCursor();
    static bool isCursorHidden();
    static bool isKeyDown(int keyCode);
    static int keyCodeFromVirtualKey(int virtualKey);
    static int virtualKeyOfKeyCode(int keyCode);
    static int getLastWheelDelta();
    static void setLastWheelDelta(int delta);
    static void drawSoftwareCursor();
    static KGraphic *getCursorGraphic();

    static void setPointerEmulation(bool on);
    static bool isPointerEmulation();
    static void setEmulatedPointer(int x, int y);
    // Pointer emulation steps of the window procedure and the flip.
    static void translatePointerEvent(KWindowEvent *event, KWindowEventCallback callback);
    static void completePointerEvent(KWindowEvent *event, KWindowEventCallback callback);
    static void updatePointerRelease(int elapsedMs, KWindowEventCallback callback);
};
