/*
 * Turns SDL events into window messages in the form the engine's window procedure takes.
 * translate() receives one event at a time and appends zero or more messages to the caller's list,
 * passing keyboard events to key() and typed text to text(). key() finds the virtual key and scan
 * code through KeyFromScancode(). The translator remembers pressed keys and buttons, the Alt state
 * and the last mouse position between events, so events must come in the order they happened.
 * Control characters come from key() and printable ones from text(), which keeps a character from
 * arriving twice.
 */
#include "host/HostWindowInput.h"

namespace Host {

namespace {

constexpr int VkBack = 8, VkTab = 9, VkReturn = 13, VkShift = 16, VkControl = 17, VkMenu = 18, VkEscape = 27,
              VkF4 = 115, VkF10 = 121;

// One key outside the ranges that KeyFromScancode() computes. The extended flag tells apart keys
// that share a scan code: Home and keypad 7 both have 0x47, and only Home is extended.
struct ScanEntry {
    SDL_Scancode scancode;
    int virtualKey;
    int scanCode;
    bool extended;
};

// Keys by position: virtual key and set-1 scan code of a standard keyboard (US positions).
const ScanEntry kScanTable[] = {
    {SDL_SCANCODE_RETURN, VkReturn, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, VkEscape, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, VkBack, 0x0E, false},
    {SDL_SCANCODE_TAB, VkTab, 0x0F, false},
    {SDL_SCANCODE_SPACE, 32, 0x39, false},
    {SDL_SCANCODE_MINUS, 189, 0x0C, false},
    {SDL_SCANCODE_EQUALS, 187, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, 219, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, 221, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, 220, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, 220, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, 186, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, 222, 0x28, false},
    {SDL_SCANCODE_GRAVE, 192, 0x29, false},
    {SDL_SCANCODE_COMMA, 188, 0x33, false},
    {SDL_SCANCODE_PERIOD, 190, 0x34, false},
    {SDL_SCANCODE_SLASH, 191, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 226, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, 20, 0x3A, false},
    {SDL_SCANCODE_F11, 122, 0x57, false},
    {SDL_SCANCODE_F12, 123, 0x58, false},
    {SDL_SCANCODE_PRINTSCREEN, 44, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, 145, 0x46, false},
    {SDL_SCANCODE_PAUSE, 19, 0x45, false},
    {SDL_SCANCODE_INSERT, 45, 0x52, true},
    {SDL_SCANCODE_HOME, 36, 0x47, true},
    {SDL_SCANCODE_PAGEUP, 33, 0x49, true},
    {SDL_SCANCODE_DELETE, 46, 0x53, true},
    {SDL_SCANCODE_END, 35, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, 34, 0x51, true},
    {SDL_SCANCODE_RIGHT, 39, 0x4D, true},
    {SDL_SCANCODE_LEFT, 37, 0x4B, true},
    {SDL_SCANCODE_DOWN, 40, 0x50, true},
    {SDL_SCANCODE_UP, 38, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, 111, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, 106, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, 109, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, 107, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, VkReturn, 0x1C, true},
    {SDL_SCANCODE_KP_1, 97, 0x4F, false},
    {SDL_SCANCODE_KP_2, 98, 0x50, false},
    {SDL_SCANCODE_KP_3, 99, 0x51, false},
    {SDL_SCANCODE_KP_4, 100, 0x4B, false},
    {SDL_SCANCODE_KP_5, 101, 0x4C, false},
    {SDL_SCANCODE_KP_6, 102, 0x4D, false},
    {SDL_SCANCODE_KP_7, 103, 0x47, false},
    {SDL_SCANCODE_KP_8, 104, 0x48, false},
    {SDL_SCANCODE_KP_9, 105, 0x49, false},
    {SDL_SCANCODE_KP_0, 96, 0x52, false},
    {SDL_SCANCODE_KP_PERIOD, 110, 0x53, false},
    {SDL_SCANCODE_CLEAR, 12, 0x4C, false},
    {SDL_SCANCODE_APPLICATION, 93, 0x5D, true},
    {SDL_SCANCODE_LCTRL, VkControl, 0x1D, false},
    {SDL_SCANCODE_RCTRL, VkControl, 0x1D, true},
    {SDL_SCANCODE_LSHIFT, VkShift, 0x2A, false},
    {SDL_SCANCODE_RSHIFT, VkShift, 0x36, false},
    {SDL_SCANCODE_LALT, VkMenu, 0x38, false},
    {SDL_SCANCODE_RALT, VkMenu, 0x38, true},
    {SDL_SCANCODE_LGUI, 91, 0x5B, true},
    {SDL_SCANCODE_RGUI, 92, 0x5C, true},
};

// Set-1 scan codes of the letter keys A..Z by position.
const uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Packs two values into the low and high words; Size uses it for width and height too. The masks
// keep a negative x from spilling into the y half: (-5, 10) gives 0x000AFFFB, so a reader must
// sign-extend each word.
intptr_t MouseLParam(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFFu) |
                                 ((static_cast<uint32_t>(y) & 0xFFFFu) << 16));
}

// Decodes one UTF-8 sequence; invalid bytes are skipped.
bool NextCodePoint(const unsigned char *&p, uint32_t &cp) {
    // Leaves p after the sequence it decoded, so repeated calls walk the string; the terminating
    // zero ends the walk with false.
    while (*p) {
        const unsigned c = *p++;
        if (c < 0x80) {
            cp = c;
            return true;
        }
        // Number of continuation bytes the lead byte asks for, or -1 for a byte that can't start a
        // sequence. Bytes from 0xF8 up would count as 2 here, so the next line rejects them
        // separately.
        int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : -1;
        if (extra < 0 || c >= 0xF8) continue;
        // The mask keeps the payload bits of the lead byte. E2 82 AC has extra 2 and mask 0x0F: 2,
        // then 0x82, then 0x20AC.
        uint32_t value = c & (0x3Fu >> extra);
        int i = 0;
        // A zero byte fails the continuation test, so a sequence cut off by the end of the string
        // is never read past its terminator.
        for (; i < extra && (p[i] & 0xC0) == 0x80; ++i)
            value = (value << 6) | (p[i] & 0x3F);
        // Only the lead byte has been consumed here, so decoding resumes at the byte right after
        // it and a valid character there is not lost.
        if (i < extra) continue;
        p += extra;
        if (value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) continue;
        cp = value;
        return true;
    }
    return false;
}

} // namespace

// A key that no range or table entry covers returns with KeyInfo's initial values; key() drops it
// when virtualKey is 0.
KeyInfo KeyFromScancode(SDL_Scancode scancode, SDL_Keycode symbol) {
    KeyInfo info;
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        const int position = scancode - SDL_SCANCODE_A;
        // The virtual key follows the keyboard layout while the scan code follows the position.
        // Where the Q position types 'a', the result is virtual key 'A' with scan code 0x10. A
        // symbol outside a..z, as on a non-Latin layout, falls back to the position's letter.
        const int letter = symbol >= 'a' && symbol <= 'z' ? static_cast<int>(symbol - 'a') : position;
        info.virtualKey = 'A' + letter;
        info.scanCode = kLetterScan[position];
        return info;
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        const int index = scancode - SDL_SCANCODE_1; // 1..9, then 0
        info.virtualKey = index == 9 ? '0' : '1' + index;
        info.scanCode = 0x02 + index;
        return info;
    }
    // F11 and F12 are in the table instead, because their scan codes 0x57 and 0x58 don't continue
    // the run from 0x3B to 0x44.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        info.virtualKey = 112 + (scancode - SDL_SCANCODE_F1);
        info.scanCode = 0x3B + (scancode - SDL_SCANCODE_F1);
        return info;
    }
    for (const ScanEntry &entry : kScanTable) {
        if (entry.scancode == scancode) {
            info.virtualKey = entry.virtualKey;
            info.scanCode = entry.scanCode;
            info.extended = entry.extended;
            break;
        }
    }
    return info;
}

void Window::Translator::translate(const SDL_Event &event, bool minimized, std::vector<WindowMessage> &out) {
    switch (event.type) {
    case SDL_QUIT:
        out.push_back({Msg::Close, 0, 0});
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back({Msg::Close, 0, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back({Msg::Activate, Msg::ActiveFlag | (minimized ? 0x10000u : 0u), 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys released while another window has the focus never reach this one.
            for (bool &down : keyDown)
                down = false;
            // These flags are kept apart from keyDown, so clearing the array alone would leave Alt
            // looking held when the focus returns.
            leftAlt = rightAltPlain = false;
            out.push_back({Msg::Activate, Msg::InactiveFlag | (minimized ? 0x10000u : 0u), 0});
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // The leave event has no position of its own, so the last known one is sent.
            out.push_back({Msg::NcMouseMove, 0, MouseLParam(mouseX, mouseY)});
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.push_back({Msg::Size, 0, MouseLParam(event.window.data1, event.window.data2)});
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(event.key, out);
        break;
    case SDL_TEXTINPUT:
        text(event.text.text, out);
        break;
    case SDL_MOUSEMOTION:
        mouseX = event.motion.x;
        mouseY = event.motion.y;
        // Sent ahead of the move with the hit test in the low word and the mouse message in the
        // high word: 0x02000001.
        out.push_back({Msg::SetCursor, 0, static_cast<intptr_t>(Msg::HitClient | (Msg::MouseMove << 16))});
        out.push_back({Msg::MouseMove, 0, MouseLParam(mouseX, mouseY)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        mouseX = event.button.x;
        mouseY = event.button.y;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // The message choice below relies on each button's numbers being consecutive: down, up,
        // double click.
        uint32_t base;
        int virtualKey;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT:
            base = Msg::LButtonDown, virtualKey = 1;
            break;
        case SDL_BUTTON_RIGHT:
            base = Msg::RButtonDown, virtualKey = 2;
            break;
        case SDL_BUTTON_MIDDLE:
            base = Msg::MButtonDown, virtualKey = 4;
            break;
        default:
            // Other buttons produce no message, though the mouse position has already been
            // updated.
            return;
        }
        keyDown[virtualKey] = down;
        // Every second click in a row within the double-click time is a double click, as on the
        // platform the window procedure was written for (a third click is a plain press again).
        const uint32_t message = !down                                                      ? base + 1
                                 : event.button.clicks >= 2 && event.button.clicks % 2 == 0 ? base + 2
                                                                                            : base;
        out.push_back({message, 0, MouseLParam(mouseX, mouseY)});
        if (message == Msg::RButtonUp) out.push_back({Msg::ContextMenu, 0, MouseLParam(mouseX, mouseY)});
        break;
    }
    case SDL_MOUSEWHEEL: {
        int notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches == 0) break;
        // Going through 16 bits keeps a negative delta inside the high word: one notch back is
        // -120, or 0xFF88, giving wParam 0xFF880000.
        const uint16_t delta = static_cast<uint16_t>(static_cast<int16_t>(notches * 120));
        out.push_back({Msg::MouseWheel, static_cast<uintptr_t>(delta) << 16, MouseLParam(mouseX, mouseY)});
        break;
    }
    default:
        break;
    }
}

void Window::Translator::key(const SDL_KeyboardEvent &event, std::vector<WindowMessage> &out) {
    const KeyInfo info = KeyFromScancode(event.keysym.scancode, event.keysym.sym);
    if (info.virtualKey == 0) return;
    const bool down = event.type == SDL_KEYDOWN;
    if (event.keysym.scancode == SDL_SCANCODE_LALT) leftAlt = down;
    // A right Alt key that the layout turns into another symbol, such as AltGr, doesn't count as a
    // plain Alt.
    if (event.keysym.scancode == SDL_SCANCODE_RALT) rightAltPlain = down && event.keysym.sym == SDLK_RALT;
    // Must be read before the new state is stored, since bit 30 below reports the previous one.
    const bool wasDown = keyDown[info.virtualKey];
    keyDown[info.virtualKey] = down;
    const bool ctrl = keyDown[VkControl];
    // The release of Alt itself still comes as a system key, like its press.
    const bool system = altHeld() || (info.virtualKey == VkMenu && !ctrl) || info.virtualKey == VkF10;

    // Low word is a repeat count of 1, then the scan code from bit 16, extended in bit 24, Alt in
    // bit 29, previously down in bit 30 and release in bit 31. The right arrow gives 0x014D0001
    // when first pressed and 0xC14D0001 when released, without Alt.
    uint32_t lParam = 1u | (static_cast<uint32_t>(info.scanCode) << 16);
    if (info.extended) lParam |= 1u << 24;
    if (altHeld()) lParam |= 1u << 29;
    if (wasDown || !down || event.repeat) lParam |= 1u << 30;
    if (!down) lParam |= 1u << 31;
    // Passing through int32_t sign-extends the value, so a release is negative with a 64-bit
    // intptr_t as well.
    const intptr_t lp = static_cast<intptr_t>(static_cast<int32_t>(lParam));

    // Only the press is replaced; keyDown is already updated and the release of Enter still goes
    // out as a key message.
    if (down && system && info.virtualKey == VkReturn) {
        // The window's accelerator turns Alt+Enter into a command; the key itself is not delivered.
        out.push_back({Msg::Command, Msg::FullScreenCommand | (1u << 16), 0});
        return;
    }
    const uint32_t message =
        system ? (down ? Msg::SysKeyDown : Msg::SysKeyUp) : (down ? Msg::KeyDown : Msg::KeyUp);
    out.push_back({message, static_cast<uintptr_t>(info.virtualKey), lp});
    // Alt+F4 delivers its system key message first and then asks the window to close.
    if (down && system && info.virtualKey == VkF4) {
        out.push_back({Msg::Close, 0, 0});
        return;
    }
    // Releases and system keys give no character; auto-repeated presses do get past this point.
    if (!down || system) return;

    // Keys that the platform delivers as characters although no text is typed.
    uint32_t character = 0;
    // With Ctrl held, letters become 1 to 26: Ctrl+C is 67 - 65 + 1 = 3.
    const int vk = info.virtualKey;
    if (vk == VkBack)
        character = ctrl ? 127 : 8;
    else if (vk == VkTab && !ctrl)
        character = 9;
    else if (vk == VkReturn)
        character = ctrl ? 10 : 13;
    else if (vk == VkEscape)
        character = 27;
    else if (ctrl && vk >= 'A' && vk <= 'Z')
        character = static_cast<uint32_t>(vk - 'A' + 1);
    if (character != 0) out.push_back({Msg::Char, character, lp});
}

// One event can hold several characters, and each becomes its own message. Ctrl together with an
// Alt flag is not stopped by the Ctrl test, so characters typed with that combination pass unless
// altHeld() is true.
void Window::Translator::text(const char *utf8, std::vector<WindowMessage> &out) {
    // Alt+key gives no character; with Ctrl the control character was already sent with the key.
    if (altHeld() || (keyDown[VkControl] && !leftAlt && !rightAltPlain)) return;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(utf8);
    uint32_t cp = 0;
    while (NextCodePoint(p, cp)) {
        // key() already sends Backspace, Tab, Enter, Escape and the Ctrl characters, so control
        // codes in the text are dropped.
        if (cp < 32 || cp == 127) continue;
        // Typed text isn't tied to a key here, so lParam holds just the repeat count of 1 and no
        // scan code.
        out.push_back({Msg::Char, cp, 1});
    }
}

} // namespace Host
