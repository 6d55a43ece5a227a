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

// Engine key codes: what key events carry and KUserInput::isKeyDown takes, one per key of the engine's
// fixed table (KUserInput::virtualKeyOfKeyCode gives the virtual key behind each). K_VK_ERROR is no key.
enum EKeyCode {
    K_VK_LEFT = 0,
    K_VK_UP = 1,
    K_VK_DOWN = 2,
    K_VK_RIGHT = 3,
    K_VK_SPACE = 4,
    K_VK_L_SHIFT = 5,
    K_VK_R_SHIFT = 6,
    K_VK_RETURN = 7,
    K_VK_L_CONTROL = 8,
    K_VK_R_CONTROL = 9,
    K_VK_F1 = 10,
    K_VK_F2 = 11,
    K_VK_F3 = 12,
    K_VK_F4 = 13,
    K_VK_F5 = 14,
    K_VK_F6 = 15,
    K_VK_F7 = 16,
    K_VK_F8 = 17,
    K_VK_F9 = 18,
    K_VK_F10 = 19,
    K_VK_F11 = 20,
    K_VK_F12 = 21,
    K_VK_BACK = 22,
    K_VK_TAB = 23,
    K_VK_ESCAPE = 24,
    K_VK_A = 25,
    K_VK_B = 26,
    K_VK_C = 27,
    K_VK_D = 28,
    K_VK_E = 29,
    K_VK_F = 30,
    K_VK_G = 31,
    K_VK_H = 32,
    K_VK_I = 33,
    K_VK_J = 34,
    K_VK_K = 35,
    K_VK_L = 36,
    K_VK_M = 37,
    K_VK_N = 38,
    K_VK_O = 39,
    K_VK_P = 40,
    K_VK_Q = 41,
    K_VK_R = 42,
    K_VK_S = 43,
    K_VK_T = 44,
    K_VK_U = 45,
    K_VK_V = 46,
    K_VK_W = 47,
    K_VK_X = 48,
    K_VK_Y = 49,
    K_VK_Z = 50,
    K_VK_0 = 51,
    K_VK_1 = 52,
    K_VK_2 = 53,
    K_VK_3 = 54,
    K_VK_4 = 55,
    K_VK_5 = 56,
    K_VK_6 = 57,
    K_VK_7 = 58,
    K_VK_8 = 59,
    K_VK_9 = 60,
    K_VK_NUMPAD0 = 61, // numeric pad
    K_VK_NUMPAD1 = 62,
    K_VK_NUMPAD2 = 63,
    K_VK_NUMPAD3 = 64,
    K_VK_NUMPAD4 = 65,
    K_VK_NUMPAD5 = 66,
    K_VK_NUMPAD6 = 67,
    K_VK_NUMPAD7 = 68,
    K_VK_NUMPAD8 = 69,
    K_VK_NUMPAD9 = 70,
    K_VK_MULTIPLY = 71,
    K_VK_ADD = 72,
    K_VK_SUBTRACT = 73,
    K_VK_DECIMAL = 74,
    K_VK_DIVIDE = 75,
    K_VK_CLEAR = 76,
    K_VK_ALT = 77,
    K_VK_L_SYSTEM = 78, // the system keys beside the space bar
    K_VK_R_SYSTEM = 79,
    K_VK_NUMLOCK = 80,
    K_VK_SCROLL = 81,
    K_VK_SEMICOLON = 82, // punctuation keys of a US layout
    K_VK_EQUALS = 83,
    K_VK_COMMA = 84,
    K_VK_MINUS = 85,
    K_VK_PERIOD = 86,
    K_VK_SLASH = 87,
    K_VK_BACKQUOTE = 88,
    K_VK_LBRACKET = 89,
    K_VK_BACKSLASH = 90,
    K_VK_RBRACKET = 91,
    K_VK_QUOTE = 92,
    K_VK_END = 93,
    K_VK_HOME = 94,
    K_VK_DEL = 95,
    K_VK_INSERT = 96,
    K_VK_PRINT = 97,
    K_VK_PGUP = 98,
    K_VK_PGDOWN = 99,
    K_VK_ERROR = 100,
};

// Engine key codes 0..99; 100 is no key.
constexpr int K_KEY_NONE = K_VK_ERROR;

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
