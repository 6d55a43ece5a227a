// The one-line text field of the widget tree (Mire::EditWidget): caret and blinking, selection by mouse
// or shift, word jumps with control, copy, cut and paste through the system clipboard, a one-step undo,
// an optional password character, limits on characters and pixels, and a listener that filters keys,
// characters and whole texts and hears Return. Mire::TransparentEdit is the see-through field laid over
// a scene picture; the scene object that draws it in the scene's order is in EditFieldBGO.h. The owner
// creates a field, adds it to the widget manager and deletes it through SafeDeleteWidget. Main thread.
#pragma once

#include "framework/MireWidget.h"

#include <string>
#include <utility>
#include <vector>

namespace Mire {

class MireFont;

// Told by an edit field about its content; every call carries the field's id first.
class EditListener {
public:
    virtual ~EditListener() = default;
    virtual void OnTextEntered(int id, const std::wstring &text) {
        (void)id;
        (void)text;
    }
    // False: the key is not processed.
    virtual bool FilterKey(int id, int keyCode) {
        (void)id;
        (void)keyCode;
        return true;
    }
    // False: the character is neither typed nor pasted.
    virtual bool FilterChar(int id, wchar_t character) {
        (void)id;
        (void)character;
        return true;
    }
    // False: the whole edit is taken back.
    virtual bool FilterText(int id, const std::wstring &text) {
        (void)id;
        (void)text;
        return true;
    }
};

class EditWidget : public Widget {
public:
    explicit EditWidget(EditListener *listener);
    ~EditWidget() override;

    void MarkDirty() override;
    void Update() override;
    void Draw(Graphics *g) override;
    void Resize(int x, int y, int width, int height) override;
    bool WantsFocus() override { return true; }
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(wchar_t character) override;
    void KeyDown(int keyCode) override;
    void MouseDownButton(int x, int y, int button, int clicks) override;
    void MouseUpButton(int x, int y, int button, int clicks) override;
    void MouseDrag(int x, int y) override;

    // The core of the field: one key (engine code, 100 for none) or character (0 for none).
    virtual void HandleEditKey(int keyCode, wchar_t character);
    virtual void SelectWordAtCaret();
    // The second font, when given, limits the text's width too (at max pixels).
    virtual void SetFont(MireFont *font, MireFont *widthLimitFont = nullptr);
    // Selects the whole new text, so that typing replaces it.
    virtual void SetText(const std::wstring &text, bool resetScroll);
    virtual bool IsWordChar(wchar_t character);
    virtual int CharIndexAt(int x, int y);
    virtual void ScrollToCaret(bool bigSteps);

    // Width -1: the entry limits at max pixels.
    void AddWidthLimitFont(MireFont *font) { widthLimits.emplace_back(font, -1); }
    // The text, or the password character as often as the text is long.
    const std::wstring &GetShownText();
    const std::wstring &GetText() const { return text; }
    MireFont *GetFont() const { return font; }
    int GetCaret() const { return caret; }
    int GetAnchor() const { return anchor; }
    int GetScroll() const { return scroll; }
    bool IsCaretShown() const { return caretShown; }
    bool HasSelection() const { return anchor != -1 && anchor != caret; }

    int id = 1;
    // −1: no limit.
    int maxChars = -1;
    // ≤ 0: no limit.
    int maxPixels = -1;
    // 0: the text is shown itself.
    wchar_t passwordChar = 0;

protected:
    int TextWidth(MireFont *measure, const std::wstring &value) const;
    int ShownWidth(int count);
    // The caret's or anchor's x in the field, without the 4-pixel margin.
    int PositionX(int index);
    void TrimToWidthLimits();
    // Takes the selection out of the text; the caret goes to its start.
    void RemoveSelection();

    std::wstring text;
    std::wstring shownText;
    MireFont *font = nullptr;
    std::vector<std::pair<MireFont *, int>> widthLimits;
    EditListener *listener;
    bool caretShown = false;
    bool doubleClickPending = false;
    int caret = 0;
    int anchor = -1;
    int blinkCounter = 0;
    int blinkInterval = 40;
    int scroll = 0;
    std::wstring undoText;
    int undoCaret = 0;
    int undoAnchor = 0;
    int lastEditPosition = 0;
};

// An edit field over a scene picture: see-through colours, an optional character spacing while
// drawing, and a place that keeps its share of the screen when the screen size changes.
class TransparentEdit : public EditWidget {
public:
    explicit TransparentEdit(EditListener *listener);
    ~TransparentEdit() override;

    void Draw(Graphics *g) override;
    void ScreenResized(int width, int height) override;
    void Resize(int x, int y, int width, int height) override;
    virtual void ResetColors();

    // Off: the widget manager's painting draws nothing (the scene object draws the field).
    bool drawn = true;
    // Below −9: the font's own spacing.
    int spacingOverride = -10;
    // Application width / x, height / y, width / w, height / h.
    float ratioX = 0, ratioY = 0, ratioW = 0, ratioH = 0;
};

} // namespace Mire
