// The base of everything on screen (scenes, dialogs, menus, the scene manager): a widget container with
// visibility, enabling, focus, mouse-over state, a colour table, hit-test insets, tab neighbours and the
// empty input handlers that subclasses override. Created and deleted by its owner; deleting it takes it
// out of the tree and clears every reference the widget manager held to it. Main thread only.
#pragma once

#include "framework/MireGraphics.h"
#include "framework/MireWidgetContainer.h"

#include <vector>

namespace Mire {

struct Insets {
    int mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
};

class Widget : public WidgetContainer {
public:
    Widget() = default;
    ~Widget() override;

    virtual void ZOrderChanged() {}
    virtual void ScreenResized(int width, int height) {
        (void)width;
        (void)height;
    }
    virtual void SetVisible(bool visible);
    // Triples and quadruples of components 0..255.
    virtual void SetColors4(const int colors[][4], int count);
    virtual void SetColors3(const int colors[][3], int count);
    virtual void SetColor(int index, const Color &color);
    virtual const Color &GetColorOr(int index, const Color &fallback);
    virtual const Color &GetColor(int index);
    virtual void SetDisabled(bool disabled);
    virtual void SetHoverState(bool over) { (void)over; }
    virtual void ResizeRect(const WidgetRect &rect);
    virtual void Resize(int x, int y, int width, int height);
    virtual void Move(int x, int y);
    virtual bool WantsFocus() { return mWantsFocus; }
    virtual void DrawOverlayAtPriority(Graphics *g, int priority);
    virtual void DrawOverlay(Graphics *g) { (void)g; }
    virtual void GotFocus() { mHasFocus = true; }
    virtual void LostFocus() { mHasFocus = false; }
    virtual void AppGotFocus() {}
    virtual void AppLostFocus() {}
    virtual void KeyChar(wchar_t character) { (void)character; }
    virtual void KeyDown(int keyCode);
    virtual void KeyUp(int keyCode) { (void)keyCode; }
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    virtual void MouseMove(int x, int y) {
        (void)x;
        (void)y;
    }
    // Button 0 left, 1 right, 2 middle.
    virtual void MouseDownButton(int x, int y, int button, int clicks) {
        (void)x, (void)y, (void)button, (void)clicks;
    }
    // Click count: 3 the middle button, negative the right button (−2 a double click), else the left.
    virtual void MouseDown(int x, int y, int clickCount);
    virtual void MouseUpButton(int x, int y, int button, int clicks) {
        (void)x, (void)y, (void)button, (void)clicks;
    }
    virtual void MouseUp(int x, int y, int clickCount);
    virtual void MouseUpAt(int x, int y) { (void)x, (void)y; }
    virtual void MouseDrag(int x, int y) { (void)x, (void)y; }
    virtual void MouseWheel(int notches) { (void)notches; }
    virtual bool IsPointVisible(int x, int y) {
        (void)x, (void)y;
        return true;
    }
    virtual int CountDigits(int number);
    // Parent coordinates.
    virtual bool Contains(int x, int y);
    virtual WidgetRect GetInsetRect();

    bool mVisible = true;
    bool mMouseVisible = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    bool mTransparent = false;
    std::vector<Color> mColors;
    Insets mMouseInsets;
    bool mHoverStyled = false;
    bool mWantsFocus = false;
    Widget *mTabPrev = nullptr;
    Widget *mTabNext = nullptr;
};

} // namespace Mire
