/*
 * Keeps a one-line text with a caret, a selection anchor and a first visible character, and
 * changes them from keys, characters and the mouse. Key and character events pass the listener's
 * filters and meet in HandleEditKey, which edits, applies the limits, scrolls and lets the
 * listener refuse the result. Positions are indexes into the text; measuring and drawing use the
 * shown text, which has the same length, so one index serves both. An anchor of -1 means no
 * selection.
 */
#include "objects/EditField.h"

#include "framework/MireAppBase.h"
#include "framework/MireWidgetManager.h"
#include "media/MireFont.h"

#include <algorithm>
#include <cstdlib>

namespace Mire {

namespace {

// Engine key codes the field acts on.
constexpr int kKeyLeft = 0, kKeyRight = 3, kKeyLeftShift = 5, kKeyRightShift = 6, kKeyReturn = 7;
constexpr int kKeyLeftControl = 8, kKeyRightControl = 9, kKeyBackspace = 22, kKeyEnd = 93, kKeyHome = 94;
constexpr int kKeyDelete = 95, kKeyNone = 100;
// Clipboard and undo arrive as control characters.
constexpr wchar_t kCharCopy = 3, kCharPaste = 22, kCharCut = 24, kCharUndo = 26;

// Rows in the order Draw reads them: background, frame, text, caret and selection box, selected
// text.
const int kEditColors[5][4] = {
    {255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}};
const int kTransparentColors[5][4] = {
    {255, 255, 255, 0}, {0, 0, 0, 0}, {255, 255, 255, 255}, {255, 255, 180, 200}, {180, 180, 255, 255}};

} // namespace

EditWidget::EditWidget(EditListener *editListener) : listener(editListener) {
    SetColors4(kEditColors, 5);
}

EditWidget::~EditWidget() = default;

// Drops the earlier width-limit fonts, so further ones must be added after this call. The present
// text is not trimmed until the next key is handled.
void EditWidget::SetFont(MireFont *newFont, MireFont *widthLimitFont) {
    font = newFont;
    widthLimits.clear();
    if (widthLimitFont) AddWidthLimitFont(widthLimitFont);
}

// The limits and the listener's FilterText are not applied here; they act at the next handled key.
// With an empty text caret and anchor are both 0, which counts as no selection.
void EditWidget::SetText(const std::wstring &newText, bool resetScroll) {
    text = newText;
    caret = int(text.size());
    anchor = 0;
    if (resetScroll)
        scroll = 0;
    else
        ScrollToCaret(true);
    MarkDirty();
}

const std::wstring &EditWidget::GetShownText() {
    if (passwordChar == 0) return text;
    // Every shown character is the same, so the cached string is rebuilt just when the length
    // differs.
    if (shownText.size() != text.size()) shownText.assign(text.size(), passwordChar);
    return shownText;
}

bool EditWidget::IsWordChar(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
           (c >= 0xC0 && c <= 0xFF) || c == L'_';
}

int EditWidget::TextWidth(MireFont *measure, const std::wstring &value) const {
    return measure ? measure->StringWidth(value) : 0;
}

// The count is clamped, so a caret that is not yet back in range can be measured.
int EditWidget::ShownWidth(int count) {
    const std::wstring &shown = GetShownText();
    return TextWidth(font, shown.substr(0, size_t(std::clamp(count, 0, int(shown.size())))));
}

// An index left of the scroll position gives 0, and one beyond the right edge stops at the inner
// width: 192 in a field 200 wide.
int EditWidget::PositionX(int index) {
    const int x = std::max(ShownWidth(index) - ShownWidth(scroll), 0);
    return std::min(x, mWidth - 8);
}

void EditWidget::RemoveSelection() {
    const int start = std::min(caret, anchor), end = std::max(caret, anchor);
    text.erase(size_t(start), size_t(end - start));
    caret = start;
    anchor = -1;
}

// Works in a fixed order: remember the state, edit, cut to the limits, bring caret and anchor back
// into range, scroll, ask the listener, then store the undo state. The cases may therefore leave
// the caret one step outside the text.
void EditWidget::HandleEditKey(int keyCode, wchar_t character) {
    // A modifier pressed alone must stop here: Control pressed ahead of a copy would otherwise
    // clear the selection that is to be copied.
    if (keyCode == kKeyLeftShift || keyCode == kKeyRightShift || keyCode == kKeyLeftControl ||
        keyCode == kKeyRightControl)
        return;
    WidgetManager *manager = gApp ? gApp->GetWidgetManager() : nullptr;
    const bool shift = manager && (manager->IsKeyDown(kKeyLeftShift) || manager->IsKeyDown(kKeyRightShift));
    const bool control =
        manager && (manager->IsKeyDown(kKeyLeftControl) || manager->IsKeyDown(kKeyRightControl));
    bool clearSelection = !shift;
    bool modified = false;
    // The selection starts where the caret stood before the key moves it. If the key moves
    // nothing, anchor and caret stay equal and the anchor is reset further down.
    if (shift && anchor == -1) anchor = caret;
    const std::wstring beforeText = text;
    const int beforeCaret = caret, beforeAnchor = anchor;

    if (character == kCharCopy || character == kCharCut) {
        if (HasSelection()) {
            // Taken from the shown text, so a password field puts its password characters on the
            // clipboard. The substring is copied before RemoveSelection changes the text.
            const std::wstring &shown = GetShownText();
            const int start = std::min(caret, anchor), end = std::max(caret, anchor);
            if (gApp) gApp->SetClipboardText(shown.substr(size_t(start), size_t(end - start)));
            if (character == kCharCopy) {
                clearSelection = false;
            } else {
                RemoveSelection();
                modified = true;
            }
        }
    } else if (character == kCharPaste) {
        const std::wstring clip = gApp ? gApp->GetClipboardText() : std::wstring();
        if (!clip.empty()) {
            std::wstring insert;
            for (wchar_t c : clip) {
                // The field holds one line, so pasting ends at the first line break: "ab\ncd"
                // inserts "ab".
                if (c == L'\r' || c == L'\n') break;
                if (font && font->CharWidth(c) != 0 && (!listener || listener->FilterChar(id, c)))
                    insert.push_back(c);
            }
            if (HasSelection()) RemoveSelection();
            text.insert(size_t(caret), insert);
            caret += int(insert.size());
            modified = true;
        }
    } else if (character == kCharUndo) {
        lastEditPosition = -1;
        // Swapping keeps the undone state, so a second undo brings it back.
        std::swap(text, undoText);
        std::swap(caret, undoCaret);
        std::swap(anchor, undoAnchor);
        clearSelection = false;
    } else {
        const std::wstring &shown = GetShownText();
        const int length = int(shown.size());
        switch (keyCode) {
        case kKeyLeft:
            if (control) {
                // Skips the gap first and then the word: in "ab cd" the caret goes from 5 to 3,
                // then to 0.
                while (caret > 0 && !IsWordChar(shown[size_t(caret - 1)]))
                    --caret;
                while (caret > 0 && IsWordChar(shown[size_t(caret - 1)]))
                    --caret;
            } else if (!shift && HasSelection()) {
                // Without shift an arrow key first collapses the selection to its edge on that
                // side.
                caret = std::min(caret, anchor);
            } else {
                --caret;
            }
            break;
        case kKeyRight:
            if (control) {
                // Both loops look one character ahead, and the step below completes the move: in
                // "ab cd" the caret goes from 0 to 2 here and then to 3, the start of "cd".
                while (caret < length - 1 && IsWordChar(shown[size_t(caret + 1)]))
                    ++caret;
                while (caret < length - 1 && !IsWordChar(shown[size_t(caret + 1)]))
                    ++caret;
            }
            if (!shift && HasSelection())
                caret = std::max(caret, anchor);
            else
                ++caret;
            break;
        case kKeyBackspace:
        case kKeyDelete: {
            if (text.empty()) break;
            if (HasSelection()) {
                RemoveSelection();
                modified = true;
                break;
            }
            // Backspace takes the character before the caret, Delete the one at it; a run of either
            // at one place is one undo step.
            const bool back = keyCode == kKeyBackspace;
            const int at = back ? caret - 1 : caret;
            if (at >= 0 && at < int(text.size())) text.erase(size_t(at), 1);
            if (back) {
                --caret;
                anchor = -1;
            }
            // Backspace at 5 leaves the caret at 4 and stores 3, where the next Backspace will
            // land, so that one is not a new undo step. Delete doesn't move the caret and stores
            // its own place.
            modified = caret != lastEditPosition;
            lastEditPosition = back ? caret - 1 : caret;
            break;
        }
        case kKeyHome:
            caret = 0;
            break;
        case kKeyEnd:
            caret = int(text.size());
            break;
        case kKeyReturn:
            if (listener) listener->OnTextEntered(id, text);
            break;
        default: {
            const bool inRange =
                (character >= 0x20 && character <= 0xFF) || (character >= 0x401 && character <= 0x491);
            const bool counts = inRange && font && font->StringWidth(std::wstring(1, character)) > 0 &&
                                (!listener || listener->FilterChar(id, character));
            // Keys without a case of their own arrive with character 0 and end here, leaving the
            // selection as it was.
            if (!counts) {
                clearSelection = false;
                break;
            }
            if (HasSelection()) {
                RemoveSelection();
                modified = true;
            } else {
                // Typing at 5 stores 5 and moves the caret to 6; the next character finds 6 == 5 +
                // 1 and joins the same undo step.
                modified = caret != lastEditPosition + 1;
                lastEditPosition = caret;
                anchor = -1;
            }
            text.insert(size_t(std::clamp(caret, 0, int(text.size()))), 1, character);
            ++caret;
            ScrollToCaret(false);
            break;
        }
        }
    }

    // Characters are lost at the end of the text, not at the caret: with a limit of 5, typing x in
    // front of "abcde" gives "xabcd".
    if (maxChars != -1 && int(text.size()) > maxChars) text.resize(size_t(std::max(maxChars, 0)));
    TrimToWidthLimits();
    const int length = int(text.size());
    // ScrollToCaret relies on this: Left or Backspace at the start leaves the caret at -1.
    caret = std::clamp(caret, 0, length);
    // An anchor past a shortened text would select characters that are gone.
    if (anchor > length) anchor = length;
    // A moved caret restarts its blinking in the shown phase, so it stays visible while it
    // travels.
    if (caret != beforeCaret) {
        blinkCounter = 0;
        caretShown = true;
    }
    ScrollToCaret(true);
    if (clearSelection || anchor == caret) anchor = -1;
    // Asked after caret moves too, not just after changes. A refusal restores the text, caret and
    // anchor from before the key.
    if (listener && !listener->FilterText(id, text)) {
        text = beforeText;
        caret = beforeCaret;
        anchor = beforeAnchor;
    } else if (modified) {
        // Stored at the start of a run of typing or deleting; later keys of the run keep this
        // older state, so one undo takes back the whole run.
        undoText = beforeText;
        undoCaret = beforeCaret;
        undoAnchor = beforeAnchor;
    }
    MarkDirty();
}

// Once a width-limit font is present, the field's own font is no longer measured here. Each entry
// trims in turn from the end, so the result fits them all.
void EditWidget::TrimToWidthLimits() {
    if (maxPixels <= 0 && widthLimits.empty()) return;
    if (widthLimits.empty()) {
        if (!font) return;
        while (!text.empty() && font->StringWidth(text) > maxPixels)
            text.pop_back();
        return;
    }
    for (const auto &[measure, width] : widthLimits) {
        const int limit = width > 0 ? width : maxPixels;
        if (limit <= 0 || !measure) continue;
        while (!text.empty() && measure->StringWidth(text) > limit)
            text.pop_back();
    }
}

int EditWidget::CharIndexAt(int x, int) {
    const std::wstring &shown = GetShownText();
    int result = 0;
    if (!font) return result;
    for (int i = scroll; i < int(shown.size()); ++i) {
        const int lo = TextWidth(font, shown.substr(size_t(scroll), size_t(i - scroll)));
        const int hi = TextWidth(font, shown.substr(size_t(scroll), size_t(i - scroll + 1)));
        // The 5 covers the 4-pixel text margin and one pixel more. With 10-pixel letters and no
        // scrolling, x = 9 gives 0, x = 10 gives 1 and x = 20 gives 2.
        if (x >= (lo + hi) / 2 + 5) result = i + 1;
    }
    return result;
}

// Needs a character at the caret; at the end of the text nothing is selected. In "ab cd" with the
// caret at 1 the anchor goes to 0 and the caret to 2.
void EditWidget::SelectWordAtCaret() {
    const std::wstring &shown = GetShownText();
    const int length = int(shown.size());
    if (caret >= length || caret < 0) return;
    anchor = caret;
    while (anchor > 0 && IsWordChar(shown[size_t(anchor - 1)]))
        --anchor;
    while (caret < length - 1 && IsWordChar(shown[size_t(caret + 1)]))
        ++caret;
    ++caret;
}

// The caret must not be negative: the first loop stops lowering the scroll at 0 and would then run
// forever. Big steps overshoot to show some context: caret 12 with scroll 15 gives scroll 5, while
// single steps give 12.
void EditWidget::ScrollToCaret(bool bigSteps) {
    const int step = bigSteps ? 10 : 1;
    const int limit = mWidth - 8;
    while (caret < scroll) {
        scroll = std::max(scroll - step, 0);
        MarkDirty();
    }
    if (!font) return;
    const int length = int(GetShownText().size());
    while (limit > 0 && ShownWidth(caret) - ShownWidth(scroll) >= limit) {
        const int next = std::min(scroll + step, length - 1);
        // Without progress the loop has to end, as in a field too narrow for its last character.
        if (next <= scroll) break;
        scroll = next;
        MarkDirty();
    }
    if (TextWidth(font, GetShownText()) < limit) scroll = 0;
}

void EditWidget::Draw(Graphics *g) {
    if (!font) return;
    const std::wstring shown = GetShownText();
    const int w = mWidth, h = mHeight;
    g->SetFont(font);
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, w, h);
    const int caretX = PositionX(caret);
    const int anchorX = HasSelection() ? PositionX(anchor) : caretX;
    int boxWidth = std::abs(anchorX - caretX);
    int boxLeft = std::min(anchorX, caretX) + 4;
    // The caret is two extra pixels on its own side of the selection. With the caret at 20 and the
    // anchor at 50 the box is 30 wide from 24, and 32 wide from 22 while the caret shows.
    if (caretShown) {
        boxWidth += 2;
        if (anchorX > caretX) boxLeft -= 2;
    }
    if (boxWidth > 0) {
        g->SetColor(GetColor(3));
        g->FillRect(boxLeft, 0, boxWidth, h);
    }
    const int y = h / 2 - font->GetLineHeight() / 2;
    g->SetColor(GetColor(2));
    if (scroll < int(shown.size())) g->DrawString(shown.substr(size_t(scroll)), 4, y);
    if (anchor > -1) {
        // The part scrolled out on the left is left off: scroll 5, anchor 2 and caret 8 redraw
        // three characters from 5, over the same letters in the text colour.
        const int a = std::max(anchor, scroll);
        const int from = std::min(caret, a), count = std::abs(caret - a);
        if (from < int(shown.size()) && count > 0) {
            g->SetColor(GetColor(4));
            g->DrawString(shown.substr(size_t(from), size_t(count)), std::min(anchorX, caretX) + 4, y);
        }
    }
    g->SetColor(GetColor(1));
    g->DrawRect(0, 0, w - 1, h - 1);
}

void EditWidget::Update() {
    Widget::Update();
    if (!mHasFocus) return;
    // The count has to exceed the interval, so an interval of 40 toggles the caret on every 41st
    // update.
    if (++blinkCounter > blinkInterval) {
        MarkDirty();
        blinkCounter = 0;
        caretShown = !caretShown;
    }
}

void EditWidget::GotFocus() {
    mHasFocus = true;
    caretShown = true;
    blinkCounter = 0;
    MarkDirty();
}

void EditWidget::LostFocus() {
    mHasFocus = false;
    caretShown = false;
    MarkDirty();
}

void EditWidget::Resize(int x, int y, int width, int height) {
    Widget::Resize(x, y, width, height);
    ScrollToCaret(false);
}

void EditWidget::MarkDirty() {
    if (mParent) {
        // An opaque background paints over the field's previous picture by itself; a see-through
        // one leaves it visible, hence the other call.
        if (GetColor(0).mAlpha == 255)
            mParent->MarkChildDirty(this);
        else
            mParent->MarkChildDirtyFull(this);
    }
    mDirty = true;
}

void EditWidget::KeyDown(int keyCode) {
    // These codes reach neither the listener nor the base class.
    if (keyCode >= 65 && keyCode <= 89) return;
    if (!listener || listener->FilterKey(id, keyCode)) HandleEditKey(keyCode, 0);
    Widget::KeyDown(keyCode); // Tab moves the focus to the neighbour
}

void EditWidget::KeyChar(wchar_t character) {
    // The copy, cut, paste and undo characters pass this filter as well, so a listener refusing
    // them turns those actions off. Printable characters are asked about again in HandleEditKey.
    if (!listener || listener->FilterChar(id, character)) HandleEditKey(kKeyNone, character);
}

void EditWidget::MouseDownButton(int x, int y, int, int clicks) {
    anchor = -1;
    caret = CharIndexAt(x, y);
    if (clicks > 1) {
        doubleClickPending = true;
        SelectWordAtCaret();
    }
    MarkDirty();
    ScrollToCaret(false);
}

void EditWidget::MouseDrag(int x, int y) {
    // The press left the caret at its own position, which becomes the fixed end of the selection.
    if (anchor == -1) anchor = caret;
    caret = CharIndexAt(x, y);
    MarkDirty();
    ScrollToCaret(false);
}

void EditWidget::MouseUpButton(int x, int y, int, int) {
    if (anchor == caret) anchor = -1;
    // Dragging between press and release may have moved the caret, so the word is selected afresh
    // at the release point.
    if (doubleClickPending) {
        anchor = -1;
        caret = CharIndexAt(x, y);
        doubleClickPending = false;
        SelectWordAtCaret();
    }
    MarkDirty();
}

TransparentEdit::TransparentEdit(EditListener *editListener) : EditWidget(editListener) {
    // During construction this runs this class's ResetColors, even if a derived class overrides
    // it.
    ResetColors();
}

TransparentEdit::~TransparentEdit() = default;

void TransparentEdit::ResetColors() {
    SetColors4(kTransparentColors, 5);
}

void TransparentEdit::Resize(int x, int y, int width, int height) {
    EditWidget::Resize(x, y, width, height);
    const float appWidth = gApp ? float(gApp->GetWidth()) : 0,
                appHeight = gApp ? float(gApp->GetHeight()) : 0;
    // With an application width of 1024 and x = 256 the ratio is 4, so a screen width of 1280 puts
    // the field at 320.
    ratioX = appWidth / float(x);
    ratioY = appHeight / float(y);
    ratioW = appWidth / float(width);
    ratioH = appHeight / float(height);
}

void TransparentEdit::ScreenResized(int width, int height) {
    // A ratio of an edge at 0 is infinite, and the edge stays at 0.
    Resize(int(float(width) / ratioX), int(float(height) / ratioY), int(float(width) / ratioW),
           int(float(height) / ratioH));
}

void TransparentEdit::Draw(Graphics *g) {
    if (!drawn) return;
    if (spacingOverride < -9 || !font) {
        EditWidget::Draw(g);
        return;
    }
    const int previous = font->GetCharSpacing();
    // The spacing belongs to the font object, so it is put back for other text drawn with it.
    font->SetCharSpacing(spacingOverride);
    EditWidget::Draw(g);
    font->SetCharSpacing(previous);
}

} // namespace Mire
