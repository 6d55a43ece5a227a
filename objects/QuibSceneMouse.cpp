// The mouse side of Mire::QuibScene: the widget handlers, routing by GUI layer, hit classification,
// blocking, delivery to every object under the pointer, and hover.
#include "objects/BaseGameObj.h"
#include "objects/MousePress.h"
#include "objects/ObjMouseListener.h"
#include "objects/ObjectLists.h"
#include "objects/QuibScene.h"

#include <algorithm>
#include <vector>

namespace Mire {

namespace {
bool IsMoveEvent(int type) {
    return type == kMouseEventMove || type == kMouseEventDrag;
}

// Clears the flag before calling the listener, so that a handler reading mHovered already finds
// the object left.
void Leave(BaseGameObj *obj) {
    obj->mHovered = false;
    if (ObjMouseListener *listener = obj->GetMouseListener()) listener->OnMouseLeave(obj);
}

// gPressCount numbers the presses across all scenes; gPressInDelivery is the number of the one
// being dispatched, 0 when there is none.
unsigned gPressCount = 0, gPressInDelivery = 0;
} // namespace

unsigned PressInDelivery() {
    return gPressInDelivery;
}

void QuibScene::RememberPointer(int x, int y) {
    mLastWindowX = x;
    mLastWindowY = y;
}

void QuibScene::MouseEnter() {
    Widget::MouseEnter();
    mHoverRefreshArmed = true;
}

void QuibScene::MouseLeave() {
    Widget::MouseLeave();
    mHoverRefreshArmed = false;
    CancelHover(true);
}

// Dispatches every second move only: mMoveBit starts false, so the first move is just remembered
// and the second goes out. The position and the hover deadline, 0.15 s ahead on the GUI clock, are
// updated either way.
void QuibScene::MouseMove(int x, int y) {
    if (mClosing) return;
    mHoverRefreshDue = GetGuiClock() + 0.15;
    RememberPointer(x, y);
    const bool dispatch = mMoveBit;
    mMoveBit = !mMoveBit;
    if (dispatch) DispatchMouse(float(x), float(y), 0, 0, kMouseEventMove);
}

void QuibScene::MouseDrag(int x, int y) {
    if (mClosing) return;
    RememberPointer(x, y);
    mHoverRefreshDue = GetGuiClock() + 0.15;
    DispatchMouse(float(x), float(y), 0, 0, kMouseEventDrag);
}

void QuibScene::MouseDownButton(int x, int y, int button, int clickCount) {
    if (mClosing) return;
    RememberPointer(x, y);
    // A listener may pass a press on to another scene: that one is a press of its own.
    const unsigned outer = gPressInDelivery;
    // On unsigned overflow the count skips 0, which PressInDelivery returns outside a press.
    if (++gPressCount == 0) gPressCount = 1;
    gPressInDelivery = gPressCount;
    DispatchMouse(float(x), float(y), button, clickCount, kMouseEventDown);
    // Going back to the outer number keeps the rest of an outer press recognisable: if press 7
    // passes a click on, that one runs as 8, then 7 is current again.
    gPressInDelivery = outer;
}

void QuibScene::MouseUpButton(int x, int y, int button, int clickCount) {
    if (mClosing) return;
    RememberPointer(x, y);
    DispatchMouse(float(x), float(y), button, clickCount, kMouseEventUp);
}

// The call brings no position, so the last remembered one is used. The delta travels in the
// clickCount argument as far as DeliverMouseEvent, which hands it to OnMouseWheel.
void QuibScene::MouseWheel(int delta) {
    if (mClosing) return;
    DispatchMouse(float(mLastWindowX), float(mLastWindowY), 0, delta, kMouseEventWheel);
}

void QuibScene::DispatchMouse(float x, float y, int button, int clickCount, int eventType) {
    if (mActiveGuiLayer > 0)
        DispatchMouseToGuiLayer(x, y, button, clickCount, eventType);
    else
        DispatchMouseToScene(x, y, button, clickCount, eventType);
}

// Sorts one object into this delivery's lists. A miss matters only when a move or drag finds the
// object still hovered, since it must then be told that the pointer left.
void QuibScene::Classify(BaseGameObj *obj, float windowX, float windowY, float viewX, float viewY, int eventType) {
    if (obj->HitTestWindow(windowX, windowY, viewX, viewY)) {
        mHitList.push_back(obj);
        if (obj->mMouseBlocking) mBlockerList.push_back(obj);
    } else if (IsMoveEvent(eventType) && obj->mHovered) {
        mLeaveList.push_back(obj);
    }
}

// Offers the event to GUI layer 4 first, and to the scene's objects only if that layer has neither
// a hit nor a hover to end.
void QuibScene::DispatchMouseToScene(float x, float y, int button, int clickCount, int eventType) {
    mHitList.clear();
    mBlockerList.clear();
    mLeaveList.clear();
    mEnterList.clear();
    // GUI layer n is kept at index n - 1, so layer 4 is index 5 - 2 = 3.
    const auto &topLayer = mGuiLayers[kGuiLayers - 2];
    if (!topLayer.empty()) {
        const Vec2 p = ScreenToView(x, y, true);
        for (BaseGameObj *obj : Snapshot(topLayer))
            if (obj->IsMouseActive()) Classify(obj, x, y, p.x, p.y, eventType);
        // A leave alone claims the event: the move that takes the pointer off a top-layer object
        // does not reach the scene objects.
        if (!mHitList.empty() || !mLeaveList.empty()) {
            // The layer over the scene takes the event: the scene objects lose their hover.
            for (BaseGameObj *obj : Snapshot(mMouseEventSceneList))
                if (obj->mHovered && !obj->mDead) Leave(obj);
            DeliverMouseEvent(x, y, p.x, p.y, button, clickCount, eventType);
            return;
        }
    }
    const Vec2 p = ScreenToView(x, y, false);
    for (BaseGameObj *obj : Snapshot(mMouseEventSceneList))
        Classify(obj, x, y, p.x, p.y, eventType);
    DeliverMouseEvent(x, y, p.x, p.y, button, clickCount, eventType);
}

// Needs an active layer of 1 or more, because 0 would index before the array; DispatchMouse checks
// this.
void QuibScene::DispatchMouseToGuiLayer(float x, float y, int button, int clickCount, int eventType) {
    mHitList.clear();
    mBlockerList.clear();
    mLeaveList.clear();
    mEnterList.clear();
    const Vec2 p = ScreenToView(x, y, true);
    for (BaseGameObj *obj : Snapshot(mGuiLayers[mActiveGuiLayer - 1]))
        if (obj->IsMouseActive()) Classify(obj, x, y, p.x, p.y, eventType);
    DeliverMouseEvent(x, y, p.x, p.y, button, clickCount, eventType);
}

// Cuts the hits down to what the topmost blocker leaves uncovered, then calls the listeners: the
// event itself for the hits, then the leaves, then the enters. A newly entered object thus gets
// its OnMouseMove or OnMouseDrag before its OnMouseEnter.
void QuibScene::DeliverMouseEvent(float windowX, float windowY, float viewX, float viewY, int button,
                                  int clickCount, int eventType) {
    (void)windowX, (void)windowY;
    mLastViewPointer = Vec2{viewX, viewY};
    const bool move = IsMoveEvent(eventType);
    if (!mBlockerList.empty()) {
        BaseGameObj *blocker = mBlockerList.front();
        for (BaseGameObj *obj : mBlockerList)
            if (IsDrawnAbove(obj, blocker)) blocker = obj;
        mBlockerList.clear();
        std::vector<BaseGameObj *> kept;
        for (BaseGameObj *obj : mHitList) {
            // Hits under the blocker are dropped and, on a move or drag, lose their hover; the
            // blocker itself and what lies above it stay.
            if (obj != blocker && IsDrawnAbove(blocker, obj)) {
                if (move && obj->mHovered) mLeaveList.push_back(obj);
            } else {
                kept.push_back(obj);
            }
        }
        mHitList.swap(kept);
    }
    // The working lists belong to this delivery; a listener that dispatches again starts its own.
    std::vector<BaseGameObj *> hits, leaves;
    hits.swap(mHitList);
    leaves.swap(mLeaveList);
    std::vector<BaseGameObj *> enters;
    while (!hits.empty()) {
        BaseGameObj *obj = hits.back();
        hits.pop_back();
        // Tested for each object in turn, because a listener called earlier in this loop may have
        // killed or disabled it.
        if (obj->mDead || !obj->mMouseEnabled) continue;
        ObjMouseListener *listener = obj->GetMouseListener();
        if (!listener) continue;
        switch (eventType) {
        case kMouseEventMove:
            listener->OnMouseMove(obj, viewX, viewY);
            break;
        case kMouseEventDrag:
            listener->OnMouseDrag(obj, viewX, viewY);
            break;
        case kMouseEventDown:
            listener->OnMouseDown(obj, viewX, viewY, button, clickCount);
            break;
        case kMouseEventUp:
            listener->OnMouseUp(obj, viewX, viewY, button, clickCount);
            break;
        case kMouseEventWheel:
            // The wheel reaches only objects already marked as hovered; being under the pointer is
            // not enough.
            if (obj->mHovered) listener->OnMouseWheel(obj, clickCount);
            break;
        default:
            break;
        }
        if (move && !obj->mHovered) enters.push_back(obj);
    }
    if (!move) return;
    while (!leaves.empty()) {
        BaseGameObj *obj = leaves.back();
        leaves.pop_back();
        if (!obj->mDead && obj->mMouseEnabled) Leave(obj);
    }
    while (!enters.empty()) {
        BaseGameObj *obj = enters.back();
        enters.pop_back();
        if (obj->mDead || !obj->mMouseEnabled) continue;
        obj->mHovered = true;
        if (ObjMouseListener *listener = obj->GetMouseListener()) listener->OnMouseEnter(obj);
    }
}

// Ends hover without needing a pointer position: on the active dialog layer or, with input layer
// 0, in the mouse event list.
void QuibScene::CancelHover(bool all) {
    (void)all;
    if (mActiveGuiLayer > 0) {
        for (BaseGameObj *obj : Snapshot(mGuiLayers[mActiveGuiLayer - 1]))
            if (obj->IsMouseActive() && obj->mHovered) Leave(obj);
        return;
    }
    for (BaseGameObj *obj : Snapshot(mMouseEventSceneList))
        if (obj->mHovered) Leave(obj);
}

} // namespace Mire
