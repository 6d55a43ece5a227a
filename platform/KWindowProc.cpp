// The window procedure shared by every renderer: each window message becomes at most one input event for
// the application (plus the button press ahead of a double click and the short character ahead of a
// character), then the window does its own handling of the message.
#include "host/HostWindow.h"
#include "platform/KWindow.h"

#include <cstring>

namespace {

// The callback gets a separate copy, so the caller's event keeps its own kind for the delivery
// that follows. The callback's answer is dropped: refusing this event doesn't stop the next one.
void DeliverCopy(const KWindowEvent &event, int kind, KWindowEventCallback callback) {
    KWindowEvent copy = event;
    copy.kind = kind;
    callback(&copy);
}

} // namespace

// The user pointer must have been a KWindow pointer when it became void *, because the cast back
// can't check it.
void KWindow::hostMessage(void *user, const Host::WindowMessage &message) {
    static_cast<KWindow *>(user)->windowProc(message.message, message.wParam, message.lParam);
}

// Two answers can cut the work short, with different reach. A false from messageHook_ drops only
// the event, and the window's own handling below still runs. A false from the event callback
// returns 0 at once and skips that handling too.
intptr_t KWindow::windowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    bool buildEvent = true;
    if (messageHook_ && !messageHook_(getWindowHandle(), message, wParam, lParam)) buildEvent = false;

    if (buildEvent) {
        KWindowEvent event;
        // Messages without a case keep kind at 0 from here, so the test against K_EVENT_NONE
        // further down passes them over only while that constant is 0.
        std::memset(&event, 0, sizeof(event));
        event.keyCode = K_KEY_NONE;
        const uint32_t low = static_cast<uint32_t>(wParam & 0xFFFF);
        const uint32_t high = static_cast<uint32_t>((wParam >> 16) & 0xFFFF);
        switch (message) {
        case Host::Msg::Activate:
            if (low != Host::Msg::InactiveFlag) {
                // A nonzero high word means the window is minimized. No activation event is sent
                // then, though a full-screen window is still raised and restored.
                if (high == 0) {
                    event.kind = K_EVENT_ACTIVATED;
                    if (fullScreen_) {
                        host_->raise();
                        host_->restore();
                    } else if (KUserInput::isCursorHidden()) {
                        // ShowCursor changes a counter and returns its new value; the cursor is
                        // hidden only below zero. The loop gets there from any start: from 1 the
                        // calls return 0, then -1.
                        while (Host::ShowCursor(false) >= 0) {
                        }
                    }
                } else if (fullScreen_) {
                    host_->raise();
                    host_->restore();
                }
            } else {
                event.kind = K_EVENT_DEACTIVATED;
                host_->releaseCursor();
                if (fullScreen_) {
                    host_->minimize();
                } else {
                    // Other windows need the cursor while this one is inactive, so the counter is
                    // brought back up to 0. The activation branch above hides it again.
                    if (KUserInput::isCursorHidden()) {
                        while (Host::ShowCursor(true) < 0) {
                        }
                    }
                    skipNextBackgroundWait_ = true;
                }
            }
            break;
        case Host::Msg::ContextMenu:
            event.kind = K_EVENT_CONTEXTMENU;
            break;
        case Host::Msg::KeyDown:
            event.kind = K_EVENT_KEYDOWN;
            event.virtualKey = static_cast<int>(wParam);
            event.keyCode = KUserInput::keyCodeFromVirtualKey(static_cast<int>(wParam));
            // keyByte differs by event: here it is the scan code from bits 16 to 23 of lParam, for
            // a key release the low byte of the virtual key, for a short character the character
            // itself.
            event.keyByte = static_cast<uint8_t>((lParam >> 16) & 0xFF);
            break;
        case Host::Msg::KeyUp:
            event.kind = K_EVENT_KEYUP;
            event.keyCode = KUserInput::keyCodeFromVirtualKey(static_cast<int>(wParam));
            event.virtualKey = static_cast<int>(wParam);
            event.keyByte = static_cast<uint8_t>(wParam & 0xFF);
            break;
        case Host::Msg::Char:
            // Characters below 256 are delivered twice, first in this short form. It carries no
            // position or message, bypasses pointer emulation, and its answer is ignored.
            if (wParam < 256 && eventCallback_) {
                KWindowEvent shortChar;
                std::memset(&shortChar, 0, sizeof(shortChar));
                shortChar.kind = K_EVENT_CHAR_SHORT;
                shortChar.keyByte = static_cast<uint8_t>(wParam);
                shortChar.keyCode = K_KEY_NONE;
                eventCallback_(&shortChar);
            }
            event.kind = K_EVENT_CHAR;
            event.character = static_cast<uint32_t>(wParam);
            break;
        case Host::Msg::LButtonDown:
        case Host::Msg::RButtonDown:
        case Host::Msg::MButtonDown:
            event.kind = K_EVENT_MOUSEDOWN;
            // Relies on the message numbers lying three apart in the order left, right, middle:
            // right gives 1 + 3 / 3 = 2 and middle 1 + 6 / 3 = 3. The release and double-click
            // cases do the same.
            event.button = 1 + static_cast<int>(message - Host::Msg::LButtonDown) / 3;
            break;
        case Host::Msg::LButtonUp:
        case Host::Msg::RButtonUp:
        case Host::Msg::MButtonUp:
            event.kind = K_EVENT_MOUSEUP;
            event.button = 1 + static_cast<int>(message - Host::Msg::LButtonUp) / 3;
            break;
        case Host::Msg::LButtonDblClk:
        case Host::Msg::RButtonDblClk:
        case Host::Msg::MButtonDblClk:
            event.kind = K_EVENT_DBLCLICK;
            event.button = 1 + static_cast<int>(message - Host::Msg::LButtonDblClk) / 3;
            break;
        case Host::Msg::MouseMove:
            event.kind = K_EVENT_MOUSEMOVE;
            break;
        case Host::Msg::MouseWheel:
            event.kind = K_EVENT_WHEEL;
            // The high word is a signed amount: 0xFF88 becomes -120.
            event.wheelDelta = static_cast<int16_t>(high);
            KUserInput::setLastWheelDelta(event.wheelDelta);
            break;
        default:
            break;
        }
        event.message = message;
        // The position comes from KUserInput and not from lParam, so key and activation events
        // carry one too.
        event.x = KUserInput::getMouseXRounded();
        event.y = KUserInput::getMouseYRounded();
        event.lParam = static_cast<int>(lParam);

        if (eventCallback_) {
            // The translation may turn the event into K_EVENT_POINTER, so the kind is tested again
            // after it. The emulated pointer is set before the callback runs, and completion
            // follows only when the callback accepts the event.
            if (pointerEmulation_) KUserInput::translatePointerEvent(&event, eventCallback_);
            if (pointerEmulation_ && event.kind == K_EVENT_POINTER) {
                KUserInput::setEmulatedPointer(event.pointerX, event.pointerY);
                if (!eventCallback_(&event)) return 0;
                KUserInput::completePointerEvent(&event, eventCallback_);
            } else {
                // The system sends a double click in place of the second press, so the press is
                // supplied first for code that follows button states.
                if (event.kind == K_EVENT_DBLCLICK) DeliverCopy(event, K_EVENT_MOUSEDOWN, eventCallback_);
                if (event.kind != K_EVENT_NONE) {
                    if (!eventCallback_(&event)) return 0;
                    if (pointerEmulation_) KUserInput::completePointerEvent(&event, eventCallback_);
                }
            }
        }
    }

    // The window's own handling.
    switch (message) {
    // Only notes the request; nothing is destroyed inside the message.
    case Host::Msg::Close:
        quitRequested_ = true;
        return 1;
    case Host::Msg::SetCursor:
        if ((lParam & 0xFFFF) == Host::Msg::HitClient) {
            if (KUserInput::isCursorHidden()) {
                KUserInput::hideMouseCursor();
            } else {
                KUserInput::showMouseCursor();
                Host::Window::setCursorShape(cursor_);
            }
            return 1;
        }
        return 0;
    // The low word is the width and the high word the height: 0x01E00280 is 640 x 480.
    case Host::Msg::Size:
        // Fitted at the next flip, between two frames.
        clientWidth_ = static_cast<int>(lParam & 0xFFFF);
        clientHeight_ = static_cast<int>((lParam >> 16) & 0xFFFF);
        clientSizeReported_ = true;
        return 0;
    case Host::Msg::NcMouseMove:
        // The cursor is shown over the window's frame even while hidden for the client area.
        // mouseOverFrame_ limits this to once per crossing.
        if (!fullScreen_ && !mouseOverFrame_) {
            if (KUserInput::isCursorHidden()) {
                while (Host::ShowCursor(true) < 0) {
                }
            }
            mouseOverFrame_ = true;
        }
        return 0;
    case Host::Msg::MouseMove:
        // Undoes the frame case once the mouse is back over the client area. Without focus the
        // flag stays set, so the cursor remains visible until a later move finds the window
        // focused.
        if (!fullScreen_ && mouseOverFrame_ && hasFocus()) {
            if (KUserInput::isCursorHidden()) {
                while (Host::ShowCursor(false) >= 0) {
                }
            }
            mouseOverFrame_ = false;
        }
        return 0;
    default:
        return 0;
    }
}
