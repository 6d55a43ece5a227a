// The root of the widget tree and the one place where input meets widgets: keyboard focus, the widget
// under the mouse, the widget that holds the mouse while a button is down, the held-key table, and the
// overlays that widgets defer to be drawn after the tree. Owned by the application; main thread only.
#pragma once

#include "framework/MireWidgetContainer.h"

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace Mire {

class MireAppBase;

class WidgetManager : public WidgetContainer {
public:
    explicit WidgetManager(MireAppBase *app);
    ~WidgetManager() override;

    // The size becomes the game rectangle's size plus twice its offset; the draw offset its position.
    void Resize(const WidgetRect &screen, const WidgetRect &game);
    bool UpdateFrame();
    // Takes a double so that it stands beside the widgets' own virtual UpdateSmooth (float).
    bool UpdateSmooth(double steps);
    bool DrawScreen(Graphics *g);
    void DisableWidget(Widget *widget) override;
    void SetFocus(Widget *widget) override;
    Widget *GetWidgetAt(int x, int y, int *localX, int *localY);
    void RefreshMouseOver();
    // The mouse left the game area: the widget under it is left and none is under the mouse.
    void MouseOutside();

    bool MouseMove(int x, int y);
    bool MouseDown(int x, int y, int clickCount);
    // Button value 1 left, −1 right, 3 middle.
    bool MouseUp(int x, int y, int button);
    bool MouseWheel(int notches);
    bool KeyDown(int keyCode);
    bool KeyUp(int keyCode);
    bool KeyChar(wchar_t character);

    // A widget drawing itself asks for DrawOverlayAtPriority after the tree, lowest priority first.
    void DeferOverlay(Widget *widget, int priority);
    // Draws the deferred overlays until none is left or the lowest waiting reaches the limit.
    void FlushDeferredOverlayWidgets(int maxPriority);
    int GetMinDeferredOverlayPriority() const { return mMinDeferredOverlayPriority; }

    Widget *GetFocusWidget() const { return mFocusWidget; }
    Widget *GetOverWidget() const { return mOverWidget; }
    Widget *GetPressedWidget() const { return mLastDownWidget; }
    Widget *GetModalWidget() const { return mBaseModalWidget; }
    Widget *GetPopupWidget() const { return mPopupWidget; }
    bool IsKeyDown(int keyCode) const { return keyCode >= 0 && keyCode < 255 && mKeyDown[keyCode] != 0; }
    int GetLastMouseX() const { return mLastMouseX; }
    int GetLastMouseY() const { return mLastMouseY; }
    int GetDownButtons() const { return mDownButtons; }
    int GetActualDownButtons() const { return mActualDownButtons; }

    Widget *mSecondaryKeyWidget = nullptr;
    MireAppBase *mApp;
    Graphics *mCurG = nullptr;
    Widget *mPopupWidget = nullptr;
    std::vector<std::pair<Widget *, int>> mDeferredOverlayWidgets;
    int mMinDeferredOverlayPriority = INT_MAX;
    Widget *mFocusWidget = nullptr;
    Widget *mLastDownWidget = nullptr;
    Widget *mOverWidget = nullptr;
    Widget *mBaseModalWidget = nullptr;
    FlagsMod mBelowModalFlagsMod;
    int mDrawOffsetX = 0, mDrawOffsetY = 0;
    int mGameWidth = 0, mGameHeight = 0;
    WidgetRect mScreenRect;
    bool mMouseIn = false;
    int mLastMouseX = 0, mLastMouseY = 0;
    int mDownButtons = 0;
    int mActualDownButtons = 0;
    int mLastInputUpdateCnt = 0;
    uint8_t mKeyDown[255] = {};
    int mLastDownButtonId = 0;
    int mDefaultWidgetFlags = WIDGETFLAGS_UPDATE | WIDGETFLAGS_DRAW | WIDGETFLAGS_CLIP |
                              WIDGETFLAGS_ALLOW_MOUSE | WIDGETFLAGS_ALLOW_FOCUS;

private:
    friend class Widget;
    void InitModalFlags(ModalFlags *flags) const;
    Widget *GetWidgetAtHelper(WidgetContainer *container, int x, int y, int flags, bool *belowModal,
                              int *localX, int *localY);
    void MousePosition(int x, int y);
    void EnterWidget(Widget *widget);
    void LeaveWidget(Widget *widget);
    bool IsOverPressed(int x, int y);
    // Drops every reference to a widget that is being destroyed, without calling it.
    void ForgetWidget(Widget *widget);
};

} // namespace Mire
