/*
 * Drives a tree of widgets from its root: per-frame update and draw walks, hit testing, and
 * delivery of mouse and key events. A mouse event is stored as the last position, turned into a
 * target by GetWidgetAt, and sent on in that widget's own coordinates, unless a press under way
 * already claims the mouse. The over, pressed and focus pointers are shared by nearly all the
 * handlers. Widget callbacks can change them, so they are usually cleared before a callback runs
 * and read again afterwards. All of this assumes a single thread.
 */
#include "framework/MireWidgetManager.h"

#include "framework/MireGraphics.h"
#include "framework/MireWidget.h"

#include <cstring>

namespace Mire {

namespace {
constexpr int kKeyTab = 23;
constexpr int kKeyLeftControl = 8, kKeyRightControl = 9;

// Button bit of a click count or button value: negative right, 3 middle, anything else left.
int ButtonBit(int value) {
    return value < 0 ? 2 : value == 3 ? 4 : 1;
}

// Compares each child's address before descending into it, so the widget passed in is never
// dereferenced and may even be a dangling pointer.
bool InTree(const WidgetContainer *container, const Widget *widget) {
    for (const Widget *child : container->mWidgets)
        if (child == widget || InTree(child, widget)) return true;
    return false;
}
} // namespace

WidgetManager::WidgetManager(MireAppBase *app) : mApp(app) {
    // The root is its own manager, so GetManager gives the same answer here as on a widget
    // attached to it.
    mWidgetManager = this;
}

WidgetManager::~WidgetManager() {
    // The top-level widgets outlive the manager: they leave the tree now, while it can still tell them.
    RemoveAllWidgets(false, false);
}

// The border is counted on both sides: a game rectangle at x 160 with width 960 gives mWidth 160 +
// 960 + 160 = 1280. Drawing later shifts by the negated offset.
void WidgetManager::Resize(const WidgetRect &screen, const WidgetRect &game) {
    mScreenRect = screen;
    mWidth = game.mWidth + 2 * game.mX;
    mHeight = game.mHeight + 2 * game.mY;
    mDrawOffsetX = game.mX;
    mDrawOffsetY = game.mY;
    mGameWidth = game.mWidth;
    mGameHeight = game.mHeight;
}

void WidgetManager::InitModalFlags(ModalFlags *flags) const {
    // Walks run from back to front, so with a modal widget they start on the under flags and
    // switch when they reach it. Without one, everything counts as over.
    flags->mIsOver = mBaseModalWidget == nullptr;
    flags->mOverFlags = mDefaultWidgetFlags;
    flags->mUnderFlags = GetModFlags(mDefaultWidgetFlags, mBelowModalFlagsMod);
}

bool WidgetManager::UpdateFrame() {
    ++mUpdateCnt;
    // Stamped before the walk, so widgets updated by UpdateAll already see this frame's count.
    mLastWMUpdateCount = mUpdateCnt;
    ModalFlags flags;
    InitModalFlags(&flags);
    UpdateAll(&flags);
    return mDirty;
}

bool WidgetManager::UpdateSmooth(double steps) {
    ModalFlags flags;
    InitModalFlags(&flags);
    UpdateAllSmooth(&flags, float(steps));
    return mDirty;
}

bool WidgetManager::DrawScreen(Graphics *g) {
    int dirtyCount = 0;
    for (Widget *widget : mWidgets)
        dirtyCount += widget->mDirty ? 1 : 0;
    mDeferredOverlayWidgets.clear();
    mMinDeferredOverlayPriority = INT_MAX;
    g->PushState();
    // FlushDeferredOverlayWidgets does nothing while mCurG is null, so it has to be set before any
    // widget draws and is cleared once the last overlays are out.
    mCurG = g;

    bool drew = false;
    if (dirtyCount > 0) {
        ModalFlags flags;
        InitModalFlags(&flags);
        g->PushState();
        g->Translate(-mDrawOffsetX, -mDrawOffsetY);
        for (Widget *widget : mWidgets) {
            // Tested before the skip below: a clean or hidden modal widget must still switch the
            // flags for the widgets in front of it.
            if (widget == mBaseModalWidget) flags.mIsOver = true;
            if (!widget->mDirty || !widget->mVisible) continue;
            g->PushState();
            g->SetLinearFilter(true);
            g->Translate(widget->mX, widget->mY);
            widget->DrawAll(&flags, g);
            // Cleared after DrawAll, so a dirty mark the widget sets on itself while drawing does
            // not carry over to the next frame.
            widget->mDirty = false;
            drew = true;
            g->PopState();
        }
        g->PopState();
    }
    FlushDeferredOverlayWidgets(INT_MAX);
    mCurG = nullptr;
    g->PopState();
    return drew;
}

void WidgetManager::DeferOverlay(Widget *widget, int priority) {
    // Entries keep their order of arrival, which decides the drawing order among equal priorities.
    mDeferredOverlayWidgets.emplace_back(widget, priority);
    if (priority < mMinDeferredOverlayPriority) mMinDeferredOverlayPriority = priority;
}

// Each pass draws one priority and finds the next lowest. With entries 5, 2, 5 the first pass
// draws the 2 and the second both 5s in order. A limit of 5 stops after the 2 and leaves the 5s
// waiting. INT_MAX means nothing is waiting, so it cannot serve as a real priority.
void WidgetManager::FlushDeferredOverlayWidgets(int maxPriority) {
    if (!mCurG) return;
    Graphics *g = mCurG;
    while (mMinDeferredOverlayPriority != INT_MAX && mMinDeferredOverlayPriority < maxPriority) {
        const int priority = mMinDeferredOverlayPriority;
        int next = INT_MAX;
        // By index: an overlay may defer further overlays while it draws.
        for (size_t i = 0; i < mDeferredOverlayWidgets.size(); ++i) {
            Widget *widget = mDeferredOverlayWidgets[i].first;
            const int entryPriority = mDeferredOverlayWidgets[i].second;
            if (!widget) continue;
            if (entryPriority != priority) {
                // Entries appended during this pass are visited too, so next takes them into
                // account even though line-up value mMinDeferredOverlayPriority is overwritten
                // after the loop.
                if (entryPriority < next) next = entryPriority;
                continue;
            }
            g->PushState();
            g->Translate(-mDrawOffsetX, -mDrawOffsetY);
            g->Translate(widget->mX, widget->mY);
            g->SetLinearFilter(true);
            widget->DrawOverlayAtPriority(g, priority);
            // Indexed afresh, because the draw call may have grown the vector and moved its
            // entries. Drawn entries are emptied rather than erased to keep the indices steady.
            mDeferredOverlayWidgets[i].first = nullptr;
            g->PopState();
        }
        mMinDeferredOverlayPriority = next;
    }
    if (mMinDeferredOverlayPriority == INT_MAX) mDeferredOverlayWidgets.clear();
}

void WidgetManager::EnterWidget(Widget *widget) {
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->mHoverStyled) widget->SetHoverState(true);
}

void WidgetManager::LeaveWidget(Widget *widget) {
    widget->mIsOver = false;
    widget->MouseLeave();
    if (widget->mHoverStyled) widget->SetHoverState(false);
}

// Unlike ForgetWidget, this calls the widget, which must therefore still be alive. Each role is
// given up before its callback, so a handler that asks the manager no longer finds the widget in
// that role.
void WidgetManager::DisableWidget(Widget *widget) {
    if (!widget) return;
    if (mOverWidget == widget) {
        mOverWidget = nullptr;
        LeaveWidget(widget);
    }
    if (mLastDownWidget == widget) {
        mLastDownWidget = nullptr;
        // The widget gets a release for each button it still held: a mask of 5 sends MouseUp with
        // 1 and then 3. mActualDownButtons stays as it is, since the physical buttons are still
        // down.
        const int held = mDownButtons;
        mDownButtons = 0;
        widget->mIsDown = false;
        const WidgetPoint abs = widget->GetAbsPos();
        const int x = mLastMouseX - abs.mX, y = mLastMouseY - abs.mY;
        if (held & 1) widget->MouseUp(x, y, 1);
        if (held & 2) widget->MouseUp(x, y, -1);
        if (held & 4) widget->MouseUp(x, y, 3);
    }
    if (mFocusWidget == widget) {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (mBaseModalWidget == widget) mBaseModalWidget = nullptr;
}

void WidgetManager::ForgetWidget(Widget *widget) {
    if (mOverWidget == widget) mOverWidget = nullptr;
    if (mLastDownWidget == widget) {
        mLastDownWidget = nullptr;
        mDownButtons = 0;
    }
    if (mFocusWidget == widget) mFocusWidget = nullptr;
    if (mBaseModalWidget == widget) mBaseModalWidget = nullptr;
    if (mPopupWidget == widget) mPopupWidget = nullptr;
    if (mSecondaryKeyWidget == widget) mSecondaryKeyWidget = nullptr;
    // Emptied in place, because a flush may be stepping through this vector by index when the
    // widget goes.
    for (auto &entry : mDeferredOverlayWidgets)
        if (entry.first == widget) entry.first = nullptr;
}

// The old widget loses focus first. If the new one is null or not in the tree, the focus ends up
// empty rather than going back.
void WidgetManager::SetFocus(Widget *widget) {
    if (widget == mFocusWidget) return;
    Widget *old = mFocusWidget;
    mFocusWidget = nullptr;
    if (old) old->LostFocus();
    // Looked up by address, never through the pointer: a stale tab neighbour must not be touched.
    if (widget && InTree(this, widget)) {
        mFocusWidget = widget;
        widget->GotFocus();
    }
}

// Searches from the topmost child down, and a child's subtree before the child itself. The
// belowModal flag is shared by all levels: once the modal widget has been tested without a hit,
// whatever is visited later has mBelowModalFlagsMod applied.
Widget *WidgetManager::GetWidgetAtHelper(WidgetContainer *container, int x, int y, int flags,
                                         bool *belowModal, int *localX, int *localY) {
    for (auto it = container->mWidgets.rbegin(); it != container->mWidgets.rend(); ++it) {
        Widget *child = *it;
        int childFlags = GetModFlags(flags, child->mWidgetFlagsMod);
        if (*belowModal) childFlags = GetModFlags(childFlags, mBelowModalFlagsMod);
        if ((childFlags & WIDGETFLAGS_ALLOW_MOUSE) && child->mVisible) {
            const WidgetRect inset = child->GetInsetRect();
            // The inset rectangle is in the parent's coordinates, and the point is converted only
            // afterwards: a child at 100, 50 sees 130, 70 as 30, 20. Descendants lying outside
            // this rectangle cannot be hit.
            if (x >= inset.mX && x < inset.mX + inset.mWidth && y >= inset.mY &&
                y < inset.mY + inset.mHeight) {
                const int cx = x - child->mX, cy = y - child->mY;
                if (Widget *hit = GetWidgetAtHelper(child, cx, cy, childFlags, belowModal, localX, localY))
                    return hit;
                // A widget that is not mouse-visible lets the point through to those behind it,
                // though its children have already had their chance.
                if (child->mMouseVisible && child->IsPointVisible(cx, cy)) {
                    *localX = cx;
                    *localY = cy;
                    return child;
                }
            }
        }
        if (child == mBaseModalWidget) *belowModal = true;
    }
    return nullptr;
}

Widget *WidgetManager::GetWidgetAt(int x, int y, int *localX, int *localY) {
    int lx = 0, ly = 0;
    bool belowModal = false;
    Widget *hit = GetWidgetAtHelper(this, x, y, mDefaultWidgetFlags, &belowModal, &lx, &ly);
    // A disabled widget still covers what lies behind it: the result is null, not the next widget
    // down.
    if (hit && hit->mDisabled) hit = nullptr;
    if (localX) *localX = lx;
    if (localY) *localY = ly;
    return hit;
}

void WidgetManager::MousePosition(int x, int y) {
    const int lastX = mLastMouseX, lastY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int lx = 0, ly = 0;
    Widget *widget = GetWidgetAt(x, y, &lx, &ly);
    // A change of widget sends leave, enter and then a move, even if the mouse stood still. With
    // the same widget and the same position nothing is sent.
    if (widget != mOverWidget) {
        if (Widget *old = mOverWidget) {
            mOverWidget = nullptr;
            LeaveWidget(old);
        }
        mOverWidget = widget;
        if (widget) EnterWidget(widget);
    } else if (lastX == x && lastY == y) {
        return;
    }
    if (mOverWidget) mOverWidget->MouseMove(lx, ly);
}

bool WidgetManager::IsOverPressed(int x, int y) {
    if (!mLastDownWidget) return false;
    const WidgetPoint abs = mLastDownWidget->GetAbsPos();
    const int lx = x - abs.mX, ly = y - abs.mY;
    return lx >= 0 && ly >= 0 && lx < mLastDownWidget->mWidth && ly < mLastDownWidget->mHeight &&
           mLastDownWidget->IsPointVisible(lx, ly);
}

bool WidgetManager::MouseMove(int x, int y) {
    mLastInputUpdateCnt = mUpdateCnt;
    mMouseIn = true;
    if (!mDownButtons) {
        MousePosition(x, y);
        return true;
    }
    // Dragging: only the pressed widget hears about the mouse.
    mLastMouseX = x;
    mLastMouseY = y;
    if (mOverWidget && mOverWidget != mLastDownWidget) {
        Widget *old = mOverWidget;
        mOverWidget = nullptr;
        LeaveWidget(old);
    }
    Widget *pressed = mLastDownWidget;
    // The press landed on no widget, so the drag is swallowed until the buttons are released.
    if (!pressed) return true;
    const WidgetPoint abs = pressed->GetAbsPos();
    pressed->MouseDrag(x - abs.mX, y - abs.mY);
    if (!mLastDownWidget) return true; // the drag handler let go of the mouse
    // The pressed widget is left and entered again as the drag crosses its edge; other widgets
    // stay out of it.
    const bool over = IsOverPressed(x, y);
    if (over && !mOverWidget) {
        mOverWidget = mLastDownWidget;
        EnterWidget(mOverWidget);
    } else if (!over && mOverWidget) {
        Widget *old = mOverWidget;
        mOverWidget = nullptr;
        LeaveWidget(old);
    }
    return true;
}

bool WidgetManager::MouseDown(int x, int y, int clickCount) {
    mLastInputUpdateCnt = mUpdateCnt;
    const int bit = ButtonBit(clickCount);
    mActualDownButtons |= bit;
    // Brings the hover up to date first, so a widget is entered before it is pressed.
    MousePosition(x, y);
    if (mPopupWidget && !mPopupWidget->Contains(x, y)) {
        Widget *popup = mPopupWidget;
        // Forgotten before it is removed. The target is looked up only after this, so the same
        // press reaches whatever the popup was covering.
        mPopupWidget = nullptr;
        if (popup->mParent) popup->mParent->RemoveWidget(popup);
    }
    int lx = 0, ly = 0;
    Widget *widget = GetWidgetAt(x, y, &lx, &ly);
    if (mLastDownWidget) {
        // A press already under way keeps the mouse.
        widget = mLastDownWidget;
        const WidgetPoint abs = widget->GetAbsPos();
        lx = x - abs.mX;
        ly = y - abs.mY;
    }
    mDownButtons |= bit;
    mLastDownButtonId = clickCount < 0 ? -1 : clickCount == 3 ? 2 : 1;
    // Stored even when null: with a bit set in mDownButtons, later moves then count as a drag that
    // started on nothing.
    mLastDownWidget = widget;
    if (widget) {
        if (widget->WantsFocus()) SetFocus(widget);
        widget->mIsDown = true;
        widget->MouseDown(lx, ly, clickCount);
    }
    return true;
}

bool WidgetManager::MouseUp(int x, int y, int button) {
    mLastInputUpdateCnt = mUpdateCnt;
    const int bit = ButtonBit(button);
    mActualDownButtons &= ~bit;
    if (mLastDownWidget && (mDownButtons & bit)) {
        Widget *widget = mLastDownWidget;
        mDownButtons &= ~bit;
        // The widget keeps the mouse until the last button it holds is released.
        if (!mDownButtons) mLastDownWidget = nullptr;
        widget->mIsDown = false;
        const WidgetPoint abs = widget->GetAbsPos();
        widget->MouseUp(x - abs.mX, y - abs.mY, button);
    } else {
        // The press hit no widget or was cancelled by DisableWidget, so no one is told.
        mDownButtons &= ~bit;
    }
    // Hover was frozen to the pressed widget during the drag; this finds what is really under the
    // mouse now.
    MousePosition(x, y);
    return true;
}

bool WidgetManager::MouseWheel(int notches) {
    mLastInputUpdateCnt = mUpdateCnt;
    if (mFocusWidget)
        mFocusWidget->MouseWheel(notches);
    else if (mOverWidget)
        mOverWidget->MouseWheel(notches);
    return true;
}

bool WidgetManager::KeyDown(int keyCode) {
    mLastInputUpdateCnt = mUpdateCnt;
    // The table has 255 entries, 0 to 254. Codes outside it are not recorded but still go to the
    // focus widget.
    if (keyCode >= 0 && keyCode < 255) mKeyDown[keyCode] = 1;
    if (mFocusWidget) mFocusWidget->KeyDown(keyCode);
    return true;
}

bool WidgetManager::KeyUp(int keyCode) {
    mLastInputUpdateCnt = mUpdateCnt;
    if (keyCode >= 0 && keyCode < 255) mKeyDown[keyCode] = 0;
    const bool control = mKeyDown[kKeyLeftControl] || mKeyDown[kKeyRightControl];
    if (keyCode == kKeyTab && control) return true;
    if (mFocusWidget) mFocusWidget->KeyUp(keyCode);
    return true;
}

bool WidgetManager::KeyChar(wchar_t character) {
    mLastInputUpdateCnt = mUpdateCnt;
    const bool control = mKeyDown[kKeyLeftControl] || mKeyDown[kKeyRightControl];
    if (character == wchar_t(kKeyTab) && control) {
        if (mSecondaryKeyWidget) mSecondaryKeyWidget->KeyChar(character);
        return true;
    }
    if (mFocusWidget) mFocusWidget->KeyChar(character);
    return true;
}

void WidgetManager::MouseOutside() {
    mMouseIn = false;
    if (Widget *old = mOverWidget) {
        mOverWidget = nullptr;
        LeaveWidget(old);
    }
}

// For when widgets move under a resting mouse. During a press it can only leave the pressed
// widget; otherwise it repeats the hit test, unless MouseOutside has marked the mouse as gone.
void WidgetManager::RefreshMouseOver() {
    if (mLastDownWidget) {
        if (mOverWidget && !IsOverPressed(mLastMouseX, mLastMouseY)) {
            Widget *old = mOverWidget;
            mOverWidget = nullptr;
            LeaveWidget(old);
        }
    } else if (mMouseIn) {
        MousePosition(mLastMouseX, mLastMouseY);
    }
}

} // namespace Mire
