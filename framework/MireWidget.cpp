/*
 * Implements the behaviour common to widgets: leaving the tree, changing state, the colour table,
 * tab navigation and turning click counts into buttons. Changes that show on screen mark the
 * widget dirty through its parent, and changes of place or visibility also make the manager
 * refresh its mouse-over state. Much of the code works without a manager, so mWidgetManager is
 * tested before use.
 */
#include "framework/MireWidget.h"

#include "framework/MireWidgetManager.h"

namespace Mire {

namespace {
constexpr int kKeyTab = 23;
constexpr int kKeyLeftShift = 5, kKeyRightShift = 6;
} // namespace

Widget::~Widget() {
    // Children outlive this widget: they leave the tree with it and lose their parent.
    ReleaseChildren();
    if (mParent) {
        // Must come before UnlinkChild: the marking looks this widget up in the parent's list to
        // find its neighbours.
        if (mWidgetManager) mParent->MarkChildDirtyFull(this);
        mParent->UnlinkChild(this);
        mParent = nullptr;
    }
    // Nothing may call into this widget any more, so the manager drops it without telling it.
    if (mWidgetManager) mWidgetManager->ForgetWidget(this);
    mWidgetManager = nullptr;
}

void Widget::SetVisible(bool visible) {
    if (mVisible == visible) return;
    mVisible = visible;
    // Hiding bares what lies underneath, and the full marking also reaches the widgets below.
    if (visible)
        MarkDirty();
    else
        MarkDirtyFull();
    if (mWidgetManager) mWidgetManager->RefreshMouseOver();
}

void Widget::SetColors4(const int colors[][4], int count) {
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
    MarkDirty();
}

void Widget::SetColors3(const int colors[][3], int count) {
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], 255));
    MarkDirty();
}

void Widget::SetColor(int index, const Color &color) {
    if (index < 0) return;
    // Growing fills the gap with opaque black: setting index 3 in an empty table makes 0 to 2
    // black.
    if (size_t(index) >= mColors.size()) mColors.resize(size_t(index) + 1, Color(0, 0, 0, 255));
    mColors[size_t(index)] = color;
    MarkDirty();
}

const Color &Widget::GetColorOr(int index, const Color &fallback) {
    // The reference points into mColors, so it holds only until the table is resized or cleared.
    if (index >= 0 && size_t(index) < mColors.size()) return mColors[size_t(index)];
    return fallback;
}

const Color &Widget::GetColor(int index) {
    static const Color black(0, 0, 0, 255);
    return GetColorOr(index, black);
}

void Widget::SetDisabled(bool disabled) {
    if (mDisabled == disabled) return;
    mDisabled = disabled;
    if (disabled && mWidgetManager) mWidgetManager->DisableWidget(this);
    MarkDirty();
    // A mouse resting on the widget sends no move, so the last position is passed to the manager
    // again.
    if (!disabled && mWidgetManager) {
        const WidgetPoint abs = GetAbsPos();
        const int x = mWidgetManager->mLastMouseX, y = mWidgetManager->mLastMouseY;
        if (x >= abs.mX && x < abs.mX + mWidth && y >= abs.mY && y < abs.mY + mHeight)
            mWidgetManager->MousePosition(x, y);
    }
}

void Widget::ResizeRect(const WidgetRect &rect) {
    Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Widget::Resize(int x, int y, int width, int height) {
    if (mX == x && mY == y && mWidth == width && mHeight == height) return;
    // Marked while the old rectangle still stands, because the overlap search uses it.
    MarkDirtyFull();
    mX = x;
    mY = y;
    // A negative size keeps the present one: Resize(5, 5, -1, -1) only moves the widget.
    if (width >= 0) mWidth = width;
    if (height >= 0) mHeight = height;
    MarkDirty();
    if (mWidgetManager) mWidgetManager->RefreshMouseOver();
}

void Widget::Move(int x, int y) {
    Resize(x, y, mWidth, mHeight);
}

void Widget::DrawOverlayAtPriority(Graphics *g, int priority) {
    (void)priority;
    DrawOverlay(g);
}

void Widget::KeyDown(int keyCode) {
    if (keyCode != kKeyTab || !mWidgetManager) return;
    const bool shift = mWidgetManager->IsKeyDown(kKeyLeftShift) || mWidgetManager->IsKeyDown(kKeyRightShift);
    // Without a neighbour on that side the focus stays where it is.
    Widget *target = shift ? mTabPrev : mTabNext;
    if (target) mWidgetManager->SetFocus(target);
}

namespace {
// Click count 3 is the middle button, a negative count the right button (its magnitude the clicks).
void MapClick(int clickCount, int &button, int &clicks) {
    // A count of 2 gives button 0 with 2 clicks, 3 gives button 2 with 1 click, and -2 gives
    // button 1 with 2 clicks.
    if (clickCount == 3) {
        button = 2;
        clicks = 1;
    } else if (clickCount < 0) {
        button = 1;
        clicks = -clickCount;
    } else {
        button = 0;
        clicks = clickCount;
    }
}
} // namespace

void Widget::MouseDown(int x, int y, int clickCount) {
    int button = 0, clicks = 0;
    MapClick(clickCount, button, clicks);
    MouseDownButton(x, y, button, clicks);
}

void Widget::MouseUp(int x, int y, int clickCount) {
    // Called first and for every button; MouseUpButton then tells which one it was.
    MouseUpAt(x, y);
    int button = 0, clicks = 0;
    MapClick(clickCount, button, clicks);
    MouseUpButton(x, y, button, clicks);
}

int Widget::CountDigits(int number) {
    int digits = 1;
    // 305 becomes 30, then 3, which gives 3 digits; 0 gives 1.
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

bool Widget::Contains(int x, int y) {
    // The far edges are outside: mX 10 with width 5 covers 10 to 14.
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

WidgetRect Widget::GetInsetRect() {
    // A width of 100 with insets of 10 left and 20 right leaves 70, starting at mX + 10.
    return WidgetRect{mX + mMouseInsets.mLeft, mY + mMouseInsets.mTop,
                      mWidth - mMouseInsets.mRight - mMouseInsets.mLeft,
                      mHeight - mMouseInsets.mBottom - mMouseInsets.mTop};
}

} // namespace Mire
