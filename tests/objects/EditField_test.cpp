// The edit field as the widget manager drives it: typing, selection, word jumps, clipboard, undo,
// limits, the password character, mouse selection, listener filters, the blink, and the transparent
// field's place on a resized screen.
#include "objects/EditField.h"

#include "framework/MireWidgetManager.h"
#include "media/MireFont.h"
#include "tests/objects/MediaTestApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Mire::EditWidget;

// Feeds key codes and characters through the widget manager into one focused field and compares
// its text, caret, anchor, scroll and clipboard with fixed expectations. Each fixture test starts
// with a new application, font, listener and empty field; mouse events and blink steps are called
// on the field itself. A selection lies between anchor and caret, and an anchor of -1 means there
// is none. Commands arrive as control characters through the same path as letters: 3 copies, 22
// pastes, 24 cuts and 26 undoes.
constexpr int kLeft = 0, kRight = 3, kShift = 5, kReturn = 7, kControl = 8, kBackspace = 22, kTab = 23;
constexpr int kEnd = 93, kHome = 94, kDelete = 95;

// Has two separate refusals so that tests can tell them apart: '#' is turned down as a single
// character, while "forbidden" is turned down only once the whole text would contain it.
class RecordingListener : public Mire::EditListener {
public:
    void OnTextEntered(int id, const std::wstring &text) override { entered.push_back({id, text}); }
    bool FilterChar(int, wchar_t c) override { return c != L'#'; }
    bool FilterText(int, const std::wstring &text) override {
        return text.find(L"forbidden") == std::wstring::npos;
    }
    std::vector<std::pair<int, std::wstring>> entered;
};

// A field of 300 x 30 with DejaVu Sans 20 in the widget manager, with the focus. The application has a
// window: the font's glyphs become pictures of its renderer.
class EditFieldTest : public ::testing::Test {
protected:
    EditFieldTest() : app(640, 480, true), font(std::make_unique<Mire::MireFont>(MediaTest::TreeFontPath())) {
        font->SetPixelHeight(20);
        field = new EditWidget(&listener);
        field->SetFont(font.get());
        field->Resize(10, 10, 300, 30);
        manager()->AddWidget(field);
        manager()->SetFocus(field);
    }
    Mire::WidgetManager *manager() { return app.GetWidgetManager(); }
    // Sends characters without key presses, so a control character such as 26 is passed on exactly
    // like a letter.
    void Type(const std::wstring &text) {
        for (wchar_t c : text)
            manager()->KeyChar(c);
    }
    void Press(int key) {
        manager()->KeyDown(key);
        manager()->KeyUp(key);
    }
    // Holds the modifier down across all the repeats and releases it once at the end, so repeated
    // shift+arrow presses extend a single selection.
    void PressWith(int modifier, int key, int times = 1) {
        manager()->KeyDown(modifier);
        for (int i = 0; i < times; ++i)
            Press(key);
        manager()->KeyUp(modifier);
    }

    // Declared before the font and therefore destroyed after it, so the renderer outlives the font
    // whose glyph pictures belong to it.
    MediaTest::MediaTestApp app;
    std::unique_ptr<Mire::MireFont> font;
    RecordingListener listener;
    EditWidget *field;
};

TEST_F(EditFieldTest, SetTextSelectsAllAndTypingReplacesIt) {
    // A font that measures nothing would make the pixel-based tests meaningless, so this stops
    // here first.
    ASSERT_GT(font->StringWidth(L"abc"), 0);
    field->SetText(L"abc", false);
    EXPECT_EQ(field->GetCaret(), 3);
    EXPECT_EQ(field->GetAnchor(), 0);
    Type(L"x");
    EXPECT_EQ(field->GetText(), L"x");
    EXPECT_EQ(field->GetCaret(), 1);
    EXPECT_EQ(field->GetAnchor(), -1);
}

TEST_F(EditFieldTest, OneUndoTakesBackARunOfTypingAndASecondRestoresIt) {
    Type(L"hello");
    EXPECT_EQ(field->GetText(), L"hello");
    // Undo swaps the current state with the saved one: the first takes "hello" to the empty text,
    // the second brings it back along with caret 5.
    Type(std::wstring(1, wchar_t(26)));
    EXPECT_EQ(field->GetText(), L"");
    EXPECT_EQ(field->GetCaret(), 0);
    Type(std::wstring(1, wchar_t(26)));
    EXPECT_EQ(field->GetText(), L"hello");
    EXPECT_EQ(field->GetCaret(), 5);
    // A run of backspaces is one step as well.
    Press(kBackspace);
    Press(kBackspace);
    EXPECT_EQ(field->GetText(), L"hel");
    Type(std::wstring(1, wchar_t(26)));
    EXPECT_EQ(field->GetText(), L"hello");
}

TEST_F(EditFieldTest, CaretKeysWordJumpsAndShiftSelection) {
    struct Case {
        const char *name;
        int start;
        // A modifier of -1 means the key is pressed alone.
        int modifier, key, times;
        int caret, anchor;
    };
    // "one two": o0 n1 e2 _3 t4 w5 o6
    const Case cases[] = {
        {"ctrl+left inside a word", 6, kControl, kLeft, 1, 4, -1},
        {"ctrl+left from a word start", 4, kControl, kLeft, 1, 0, -1},
        {"ctrl+right from the start", 0, kControl, kRight, 1, 4, -1},
        {"shift+right three times", 0, kShift, kRight, 3, 3, 0},
        {"home", 5, -1, kHome, 1, 0, -1},
        {"end", 2, -1, kEnd, 1, 7, -1},
        {"left at 0", 0, -1, kLeft, 1, 0, -1},
        {"right at the end", 7, -1, kRight, 1, 7, -1},
    };
    for (const Case &c : cases) {
        // Setting the text selects all of it, so Home is needed to drop the selection before the
        // caret walks right to the case's start.
        field->SetText(L"one two", true);
        Press(kHome);
        for (int i = 0; i < c.start; ++i)
            Press(kRight);
        ASSERT_EQ(field->GetCaret(), c.start) << c.name;
        if (c.modifier >= 0)
            PressWith(c.modifier, c.key, c.times);
        else
            Press(c.key);
        EXPECT_EQ(field->GetCaret(), c.caret) << c.name;
        EXPECT_EQ(field->GetAnchor(), c.anchor) << c.name;
    }
    // Left without shift ends a selection at its start.
    PressWith(kHome, kHome);
    PressWith(kShift, kRight, 3);
    // The selection runs from 0 to 3, so the caret lands on 0; moving one character left from the
    // caret would have given 2.
    Press(kLeft);
    EXPECT_EQ(field->GetCaret(), 0);
    EXPECT_EQ(field->GetAnchor(), -1);
}

TEST_F(EditFieldTest, BackspaceAndDeleteAtTheEdgesAndOverASelection) {
    field->SetText(L"abc", true);
    Press(kHome);
    Press(kBackspace);
    EXPECT_EQ(field->GetText(), L"abc");
    EXPECT_EQ(field->GetCaret(), 0);
    Press(kDelete);
    EXPECT_EQ(field->GetText(), L"bc");
    Press(kEnd);
    Press(kDelete);
    EXPECT_EQ(field->GetText(), L"bc");
    // Two steps left from the end of "bc" select the whole remaining text, which one backspace
    // then removes.
    PressWith(kShift, kLeft, 2);
    Press(kBackspace);
    EXPECT_EQ(field->GetText(), L"");
    EXPECT_EQ(field->GetCaret(), 0);
}

TEST_F(EditFieldTest, ClipboardCopyCutPasteWithLimitsAndFilters) {
    field->SetText(L"hello world", true);
    Type(std::wstring(1, wchar_t(3))); // copy of the whole selection
    EXPECT_EQ(app.clipboard, L"hello world");
    Press(kEnd);
    // Five steps left from 11 select 6 to 11, "world", so the space before it stays in the field.
    PressWith(kShift, kLeft, 5);
    Type(std::wstring(1, wchar_t(24))); // cut
    EXPECT_EQ(app.clipboard, L"world");
    EXPECT_EQ(field->GetText(), L"hello ");

    // A paste stops at the first line break, skips what the listener refuses and is cut to max chars.
    field->SetText(L"", true);
    // The refused '#' doesn't count towards the limit: the first line leaves twelve accepted
    // characters, of which the first eight are kept.
    field->maxChars = 8;
    app.clipboard = L"ab#cdefghijkl\nsecond line";
    Type(std::wstring(1, wchar_t(22)));
    EXPECT_EQ(field->GetText(), L"abcdefgh");
    EXPECT_EQ(field->GetCaret(), 8);
    // An empty clipboard changes nothing and leaves the undo step alone.
    app.clipboard.clear();
    Type(std::wstring(1, wchar_t(22)));
    EXPECT_EQ(field->GetText(), L"abcdefgh");
    Type(std::wstring(1, wchar_t(26)));
    EXPECT_EQ(field->GetText(), L"");
}

TEST_F(EditFieldTest, PasswordCharacterIsShownAndCopied) {
    field->passwordChar = L'*';
    Type(L"secret");
    EXPECT_EQ(field->GetShownText(), L"******");
    // Typing leaves no selection, so the same text is set again to select it all for the copy.
    field->SetText(field->GetText(), true);
    Type(std::wstring(1, wchar_t(3)));
    EXPECT_EQ(app.clipboard, L"******");
}

TEST_F(EditFieldTest, ListenerFiltersCharactersAndTextsAndHearsReturn) {
    Type(L"a#b");
    EXPECT_EQ(field->GetText(), L"ab");
    field->SetText(L"forbidde", true);
    // Drops the selection; otherwise the "n" would replace the text instead of completing the
    // forbidden word.
    Press(kEnd);
    Type(L"n");
    EXPECT_EQ(field->GetText(), L"forbidde");
    EXPECT_EQ(field->GetCaret(), 8);
    Type(std::wstring(1, wchar_t(0x4E2D))); // outside the accepted ranges
    EXPECT_EQ(field->GetText(), L"forbidde");
    field->id = 7;
    Press(kReturn);
    ASSERT_EQ(listener.entered.size(), 1u);
    EXPECT_EQ(listener.entered[0], (std::pair<int, std::wstring>{7, L"forbidde"}));
}

TEST_F(EditFieldTest, MaxPixelsCutsTheTextToTheWidth) {
    // A text exactly as wide as the limit is still allowed, so the fourth W is the first one
    // dropped.
    field->maxPixels = font->StringWidth(L"WWW");
    Type(L"WWWWWW");
    EXPECT_EQ(field->GetText(), L"WWW");
}

TEST_F(EditFieldTest, DoubleClickSelectsTheWordAndReleaseSelectsItAgain) {
    field->SetText(L"one two", true);
    // Measured with the font rather than fixed, so the point falls inside "two" whatever the glyph
    // widths are.
    const int insideTwo = 4 + font->StringWidth(L"one t") + 1;
    field->MouseDownButton(insideTwo, 10, 0, 2);
    EXPECT_EQ(field->GetAnchor(), 4);
    EXPECT_EQ(field->GetCaret(), 7);
    // The release picks the word under its own position, so the selection moves from 4..7 to 0..3.
    field->MouseUpButton(4, 10, 0, 2); // over "one"
    EXPECT_EQ(field->GetAnchor(), 0);
    EXPECT_EQ(field->GetCaret(), 3);
    // A single click puts the caret and a drag selects.
    field->MouseDownButton(0, 10, 0, 1);
    EXPECT_EQ(field->GetCaret(), 0);
    // This x lies beyond the end of the text, so the caret stops at 7 while the anchor stays where
    // the click put it.
    field->MouseDrag(200, 10);
    EXPECT_EQ(field->GetAnchor(), 0);
    EXPECT_EQ(field->GetCaret(), 7);
}

TEST_F(EditFieldTest, LongTextScrollsToTheCaretAndBack) {
    Type(L"a long line of text that does not fit in the field");
    EXPECT_GT(field->GetScroll(), 0);
    // The scroll position is a character index. Both widths are measured from the start of the
    // text, so their difference is the distance in pixels from the first visible character to the
    // caret.
    const int end = font->StringWidth(field->GetShownText().substr(0, size_t(field->GetCaret())));
    const int first = font->StringWidth(field->GetShownText().substr(0, size_t(field->GetScroll())));
    EXPECT_LT(end - first, 300 - 8);
    Press(kHome);
    EXPECT_EQ(field->GetScroll(), 0);
}

TEST_F(EditFieldTest, CaretBlinksEveryFortyOneStepsWhileFocused) {
    EXPECT_TRUE(field->IsCaretShown());
    // Forty steps leave the caret shown and the next one hides it, which pins the exact step of
    // the change.
    for (int i = 0; i < 40; ++i)
        field->Update();
    EXPECT_TRUE(field->IsCaretShown());
    field->Update();
    EXPECT_FALSE(field->IsCaretShown());
    Press(kTab); // no neighbour: the focus stays
    EXPECT_EQ(manager()->GetFocusWidget(), field);
    manager()->SetFocus(nullptr);
    EXPECT_FALSE(field->IsCaretShown());
}

TEST(TransparentEditTest, KeepsItsShareOfTheScreen) {
    MediaTest::MediaTestApp app(1024, 768);
    Mire::TransparentEdit edit(nullptr);
    EXPECT_EQ(edit.GetColor(0), Mire::Color(255, 255, 255, 0));
    EXPECT_EQ(edit.GetColor(3), Mire::Color(255, 255, 180, 200));
    edit.Resize(512, 0, 256, 48);
    // Both screen sides double, so position and size double too: x 512 becomes 1024, width 256
    // becomes 512, height 48 becomes 96, and y stays 0.
    edit.ScreenResized(2048, 1536);
    EXPECT_EQ(edit.mX, 1024);
    EXPECT_EQ(edit.mY, 0);
    EXPECT_EQ(edit.mWidth, 512);
    EXPECT_EQ(edit.mHeight, 96);
}

} // namespace
