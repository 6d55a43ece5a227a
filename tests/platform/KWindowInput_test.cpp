// Injected keyboard and mouse input reaches the application as the window procedure's event sequences.
#include "host/HostWindow.h"
#include "platform/KFactory.h"
#include "platform/KUserInput.h"
#include "platform/KWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Feeds synthetic keyboard, mouse, focus and close input to a real windowed OpenGL window and
// checks the KWindowEvents that reach the application. Input goes in through the host window,
// pumpWindowMessages() turns it into events, and Record gathers them in gEvents, where kinds()
// picks out those a test asks about. Nothing is delivered until a pump, so each check follows one.
// The UserInput tests at the end do without the fixture and check KUserInput's static state: mouse
// mapping, key tables and cursor count.
std::vector<KWindowEvent> gEvents;
// Borrowed from the fixture, which owns the window. FullScreenHook is a plain function and finds
// the window through this pointer; it is null outside a WindowInput test.
KWindow *gWindow = nullptr;

// Stores a copy, so the list doesn't depend on the event outliving the callback.
bool Record(KWindowEvent *event) {
    gEvents.push_back(*event);
    return true;
}

// Stands in for the application's hook: the Alt+Enter accelerator switches between the two modes.
bool FullScreenHook(void *, uint32_t message, uintptr_t wParam, intptr_t) {
    // The low word holds the command and the 1 in the high word marks an accelerator, as in
    // Win32's WM_COMMAND. The same command with another high word is ignored.
    if (message == Host::Msg::Command && wParam == (Host::Msg::FullScreenCommand | (1u << 16)) && gWindow)
        gWindow->toggleFullScreen(!gWindow->isFullScreen());
    return true;
}

class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        window.reset(KFactory::createKWindow(K_OPENGL));
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->createWindowAndDevice(320, 240, 32, true, "input"));
        window->setPointerEventCallback(Record);
        gWindow = window.get();
        // Creating the window may queue messages of its own. They are pumped out and then dropped,
        // so a test starts with an empty list.
        host()->pump();
        gEvents.clear();
    }
    void TearDown() override {
        // Cleared before the window goes, so a message sent during destruction can't lead the hook
        // to a dying window.
        gWindow = nullptr;
        window.reset();
    }
    Host::Window *host() { return window->getHostWindow(); }
    // Events of the given kinds, in delivery order.
    std::vector<KWindowEvent> kinds(std::initializer_list<int> wanted) {
        // Pumping here lets a test inject and then ask straight away. gEvents isn't emptied, so a
        // second call also returns the earlier matches; tests that want only new events clear it
        // first.
        window->pumpWindowMessages();
        std::vector<KWindowEvent> out;
        for (const KWindowEvent &event : gEvents)
            for (int kind : wanted)
                if (event.kind == kind) out.push_back(event);
        return out;
    }
    std::unique_ptr<KWindow> window;
};

TEST_F(WindowInput, LeftDoubleClickGivesPressThenDoubleClick) {
    host()->injectMouseButton(1, true, 1, 10, 20);
    host()->injectMouseButton(1, false, 1, 10, 20);
    // The third argument is the click count. This second press gives both a MOUSEDOWN and a
    // DBLCLICK, so four injections make five events.
    host()->injectMouseButton(1, true, 2, 10, 20);
    host()->injectMouseButton(1, false, 2, 10, 20);
    const auto events = kinds({K_EVENT_MOUSEDOWN, K_EVENT_MOUSEUP, K_EVENT_DBLCLICK});
    const int expected[] = {K_EVENT_MOUSEDOWN, K_EVENT_MOUSEUP, K_EVENT_MOUSEDOWN, K_EVENT_DBLCLICK,
                            K_EVENT_MOUSEUP};
    // An assertion rather than an expectation: the loop below indexes five entries and must not
    // run on a shorter list.
    ASSERT_EQ(events.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(events[i].kind, expected[i]) << i;
        EXPECT_EQ(events[i].button, 1);
        EXPECT_EQ(events[i].x, 10);
        EXPECT_EQ(events[i].y, 20);
    }
    EXPECT_EQ(events[3].message, Host::Msg::LButtonDblClk);
}

TEST_F(WindowInput, RightAndMiddleButtonsAndContextMenu) {
    host()->injectMouseButton(2, true, 1, 5, 5);
    host()->injectMouseButton(2, false, 1, 5, 5);
    host()->injectMouseButton(3, true, 1, 5, 5);
    // Three injections give four events: the context menu follows the right button's release and
    // comes before the middle button's press.
    const auto events = kinds({K_EVENT_MOUSEDOWN, K_EVENT_MOUSEUP, K_EVENT_CONTEXTMENU});
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].button, 2);
    EXPECT_EQ(events[1].kind, K_EVENT_MOUSEUP);
    EXPECT_EQ(events[2].kind, K_EVENT_CONTEXTMENU);
    EXPECT_EQ(events[3].button, 3);
}

TEST_F(WindowInput, CharactersBelow256AlsoComeAsShortCharacters) {
    // The bytes C3 A9 decode to 3 * 64 + 41 = 233, which is below 256 and comes twice, first as
    // the short character. E4 B8 AD decodes to 0x4E2D, which doesn't fit a byte and comes once.
    struct Case {
        const char *utf8;
        std::vector<std::pair<int, uint32_t>> events; // kind, keyByte or character
    } cases[] = {
        {"\xC3\xA9", {{K_EVENT_CHAR_SHORT, 233}, {K_EVENT_CHAR, 233}}},
        {"\xE4\xB8\xAD", {{K_EVENT_CHAR, 0x4E2D}}},
        {"a", {{K_EVENT_CHAR_SHORT, 'a'}, {K_EVENT_CHAR, 'a'}}},
    };
    for (const Case &c : cases) {
        gEvents.clear();
        host()->injectText(c.utf8);
        const auto events = kinds({K_EVENT_CHAR_SHORT, K_EVENT_CHAR});
        ASSERT_EQ(events.size(), c.events.size()) << c.utf8;
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].kind, c.events[i].first);
            // The two kinds carry their value in different fields: the short one in keyByte, the
            // full one in character.
            const uint32_t value = events[i].kind == K_EVENT_CHAR ? events[i].character : events[i].keyByte;
            EXPECT_EQ(value, c.events[i].second);
        }
    }
}

TEST_F(WindowInput, ControlKeysComeAsKeyDownAndCharacter) {
    // Keys are injected by USB HID usage number. The table sets this beside three other
    // numberings: Return is HID 40, virtual key 13, engine key code 7 and scan code 0x1C.
    constexpr int Backspace = 42, Tab = 43, Return = 40, Escape = 41, LCtrl = 224, KeyA = 4;
    struct Case {
        int hid;
        int virtualKey, keyCode, scanCode;
        uint32_t character;
    } cases[] = {
        {Backspace, 8, 22, 0x0E, 8},
        {Tab, 9, 23, 0x0F, 9},
        {Return, 13, 7, 0x1C, 13},
        {Escape, 27, 24, 0x01, 27},
    };
    for (const Case &c : cases) {
        gEvents.clear();
        host()->injectKey(c.hid, true);
        host()->injectKey(c.hid, false);
        const auto events = kinds({K_EVENT_KEYDOWN, K_EVENT_CHAR_SHORT, K_EVENT_CHAR, K_EVENT_KEYUP});
        ASSERT_EQ(events.size(), 4u) << c.hid;
        EXPECT_EQ(events[0].kind, K_EVENT_KEYDOWN);
        EXPECT_EQ(events[0].virtualKey, c.virtualKey);
        EXPECT_EQ(events[0].keyCode, c.keyCode);
        EXPECT_EQ(events[0].keyByte, c.scanCode);
        EXPECT_EQ(events[1].kind, K_EVENT_CHAR_SHORT);
        EXPECT_EQ(events[2].kind, K_EVENT_CHAR);
        EXPECT_EQ(events[2].character, c.character);
        EXPECT_EQ(events[3].kind, K_EVENT_KEYUP);
        // keyByte changes meaning with the kind: for Return it is the scan code 28 on key down but
        // the virtual key 13 on key up.
        EXPECT_EQ(events[3].keyByte, c.virtualKey);
    }

    // Ctrl+A is the character 1; the letter's text is not delivered again.
    gEvents.clear();
    host()->injectKey(LCtrl, true, Host::ModCtrl);
    host()->injectKey(KeyA, true, Host::ModCtrl);
    host()->injectText("a");
    auto chars = kinds({K_EVENT_CHAR});
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].character, 1u);
    host()->injectKey(KeyA, false, Host::ModCtrl);
    host()->injectKey(LCtrl, false);
}

TEST_F(WindowInput, AltKeysGiveNoKeyEventsAndNoText) {
    constexpr int LAlt = 226, KeyF = 9;
    host()->injectKey(LAlt, true, Host::ModLeftAlt);
    host()->injectKey(KeyF, true, Host::ModLeftAlt);
    host()->injectText("f");
    host()->injectKey(KeyF, false, Host::ModLeftAlt);
    host()->injectKey(LAlt, false);
    EXPECT_TRUE(kinds({K_EVENT_KEYDOWN, K_EVENT_KEYUP, K_EVENT_CHAR, K_EVENT_CHAR_SHORT}).empty());
    // After Alt is released, the same key types again.
    host()->injectKey(KeyF, true);
    host()->injectText("f");
    // The list still holds everything since the test began, so a count of 1 also shows that the
    // text typed under Alt never arrived late.
    EXPECT_EQ(kinds({K_EVENT_CHAR}).size(), 1u);
}

TEST_F(WindowInput, WheelNotchesAreMultiplesOf120) {
    for (int notches : {1, -1, 3}) {
        gEvents.clear();
        host()->injectWheel(notches);
        const auto events = kinds({K_EVENT_WHEEL});
        // Several notches injected at once stay one event: 3 gives a single delta of 360.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].wheelDelta, 120 * notches);
        // The last delta replaces the one before it: after 1 and then -1 it reads -120, not 0.
        EXPECT_EQ(KUserInput::getLastWheelDelta(), 120 * notches);
    }
}

TEST_F(WindowInput, ShiftTestsBothShiftCodes) {
    constexpr int LShift = 225;
    host()->injectKey(LShift, true, Host::ModShift);
    const auto events = kinds({K_EVENT_KEYDOWN});
    ASSERT_EQ(events.size(), 1u);
    // The left Shift arrives as code 6, the one the reverse table gives for virtual key 16, yet
    // codes 5 and 6 both read as held.
    EXPECT_EQ(events[0].keyCode, 6);
    EXPECT_TRUE(KUserInput::isKeyDown(5));
    EXPECT_TRUE(KUserInput::isKeyDown(6));
    host()->injectKey(LShift, false);
    window->pumpWindowMessages();
    EXPECT_FALSE(KUserInput::isKeyDown(5));
}

TEST_F(WindowInput, AltEnterTogglesFullScreen) {
    constexpr int LAlt = 226, Return = 40;
    // The switch depends on this hook: Alt+Enter arrives as a command message, and the hook calls
    // toggleFullScreen.
    window->setMessageCallback(FullScreenHook);
    host()->injectKey(LAlt, true, Host::ModLeftAlt);
    host()->injectKey(Return, true, Host::ModLeftAlt);
    host()->injectKey(Return, false, Host::ModLeftAlt);
    window->pumpWindowMessages();
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(host()->isFullScreen());
    EXPECT_TRUE(kinds({K_EVENT_KEYDOWN, K_EVENT_CHAR}).empty());
    // Alt is still held from above, so this press alone is the accelerator again and switches
    // back.
    host()->injectKey(Return, true, Host::ModLeftAlt);
    window->pumpWindowMessages();
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_FALSE(host()->isFullScreen());
    host()->injectKey(LAlt, false);
}

TEST_F(WindowInput, CloseRequestLeavesTheWindowAlive) {
    host()->injectClose();
    window->pumpWindowMessages();
    // Closing only raises a flag for the application to read; the window handle stays valid until
    // the owner destroys the window.
    EXPECT_TRUE(window->isQuitRequested());
    EXPECT_NE(window->getWindowHandle(), nullptr);
}

TEST_F(WindowInput, FocusGivesActivationEvents) {
    host()->injectFocus(false);
    host()->injectFocus(true);
    // The kinds are listed in the opposite order on purpose of the check: the result follows
    // delivery, not this list.
    const auto events = kinds({K_EVENT_ACTIVATED, K_EVENT_DEACTIVATED});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, K_EVENT_DEACTIVATED);
    EXPECT_EQ(events[1].kind, K_EVENT_ACTIVATED);
    // Headless, the window counts as in front, so a flip never waits for it.
    EXPECT_TRUE(window->hasFocus());
}

TEST(UserInput, MappingTruncatesTowardZero) {
    std::unique_ptr<KWindow> window(KFactory::createKWindow(K_OPENGL));
    ASSERT_TRUE(window->createWindowAndDevice(640, 480, 32, true, "mapping"));
    KUserInput::setViewTransform(100, 0, 0.75f);
    window->getHostWindow()->injectMouseMove(500, 10);
    window->pumpWindowMessages();
    // (500 - 100) * 0.75 is exactly 300, so the truncated and the rounded reading agree.
    EXPECT_EQ(KUserInput::getMouseX(), 300);
    EXPECT_EQ(KUserInput::getMouseXRounded(), 300);
    window->getHostWindow()->injectMouseMove(99, 10);
    window->pumpWindowMessages();
    // (99 - 100) * 0.75 is -0.75, which truncates to 0; rounding down would give -1.
    EXPECT_EQ(KUserInput::getMouseX(), 0);
    // Setting the values already in force returns false, a real change true. The last call also
    // restores the identity mapping, which is static and would outlive this window.
    EXPECT_FALSE(KUserInput::setViewTransform(100, 0, 0.75f));
    EXPECT_TRUE(KUserInput::setViewTransform(0, 0, 1.0f));
}

TEST(UserInput, ReverseKeyTableKeepsTheHigherCode) {
    EXPECT_EQ(KUserInput::keyCodeFromVirtualKey(16), 6);
    EXPECT_EQ(KUserInput::keyCodeFromVirtualKey(17), 9);
    EXPECT_EQ(KUserInput::keyCodeFromVirtualKey('A'), 25);
    EXPECT_EQ(KUserInput::keyCodeFromVirtualKey(34), 99);
    // 255 is within the byte range but has no key, 256 lies just past it; both give K_KEY_NONE.
    EXPECT_EQ(KUserInput::keyCodeFromVirtualKey(255), K_KEY_NONE);
    EXPECT_EQ(KUserInput::keyCodeFromVirtualKey(256), K_KEY_NONE);
}

TEST(UserInput, NamedKeyCodesFollowTheKeyTable) {
    struct Case {
        int code, virtualKey;
    } cases[] = {
        {K_VK_LEFT, 37},   {K_VK_UP, 38},       {K_VK_DOWN, 40},    {K_VK_RIGHT, 39},
        {K_VK_SPACE, 32},  {K_VK_L_SHIFT, 16},  {K_VK_RETURN, 13},  {K_VK_L_CONTROL, 17},
        {K_VK_F1, 112},    {K_VK_F12, 123},     {K_VK_BACK, 8},     {K_VK_TAB, 9},
        {K_VK_ESCAPE, 27}, {K_VK_A, 'A'},       {K_VK_Z, 'Z'},      {K_VK_0, '0'},
        {K_VK_9, '9'},     {K_VK_NUMPAD0, 96},  {K_VK_DIVIDE, 111}, {K_VK_CLEAR, 12},
        {K_VK_ALT, 18},    {K_VK_NUMLOCK, 144}, {K_VK_SCROLL, 145}, {K_VK_SEMICOLON, 186},
        {K_VK_QUOTE, 222}, {K_VK_END, 35},      {K_VK_HOME, 36},    {K_VK_DEL, 46},
        {K_VK_INSERT, 45}, {K_VK_PRINT, 44},    {K_VK_PGUP, 33},    {K_VK_PGDOWN, 34},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KUserInput::virtualKeyOfKeyCode(c.code), c.virtualKey) << "code " << c.code;
    // 6 and 9 are also what the reverse table gives for virtual keys 16 and 17, to which the left
    // Shift and Control codes map above.
    EXPECT_EQ(K_VK_R_SHIFT, 6);
    EXPECT_EQ(K_VK_R_CONTROL, 9);
    EXPECT_EQ(K_VK_ERROR, K_KEY_NONE);
    EXPECT_EQ(KUserInput::keyCodeFromVirtualKey(111), K_VK_DIVIDE);
}

TEST(UserInput, CursorDisplayCountSemantics) {
    // Hiding stops as soon as the count is below 0, showing as soon as it is 0 or more.
    KUserInput::hideMouseCursor();
    EXPECT_TRUE(KUserInput::isCursorHidden());
    EXPECT_EQ(Host::ShowCursor(true), 0);
    EXPECT_EQ(Host::ShowCursor(false), -1);
    // ShowCursor returns the count after its change. At -2 a single increment would leave the
    // cursor hidden, so showMouseCursor has to repeat until it reaches 0.
    EXPECT_EQ(Host::ShowCursor(false), -2);
    KUserInput::showMouseCursor();
    EXPECT_FALSE(KUserInput::isCursorHidden());
    // This pair proves the count was exactly 0 and leaves it there for later tests.
    EXPECT_EQ(Host::ShowCursor(false), -1);
    EXPECT_EQ(Host::ShowCursor(true), 0);
}

} // namespace
