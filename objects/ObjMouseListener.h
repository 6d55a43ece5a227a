// The mouse side of scene objects: the listener interface through which a scene hands mouse events to
// the objects under the pointer, and the left-click form most buttons use. Listeners are mixed into
// scenes, dialogs and object classes; an object never owns its listener. Main thread only.
#pragma once

namespace Mire {

class BaseGameObj;

// Event types of a scene's mouse dispatch.
enum ObjMouseEvent : int {
    kMouseEventMove = 0,
    kMouseEventDrag = 1,
    kMouseEventDown = 2,
    kMouseEventUp = 3,
    kMouseEventWheel = 6,
};

// Positions are in the view of the object's layer; button 0 is the left button.
class ObjMouseListener {
public:
    virtual ~ObjMouseListener() = default;
    virtual void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) {
        (void)obj, (void)x, (void)y, (void)button, (void)clickCount;
    }
    virtual void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) {
        (void)obj, (void)x, (void)y, (void)button, (void)clickCount;
    }
    // Kept for the slot order; nothing calls it.
    virtual void OnMouseReserved(BaseGameObj *obj) { (void)obj; }
    virtual void OnMouseMove(BaseGameObj *obj, float x, float y) { (void)obj, (void)x, (void)y; }
    virtual void OnMouseDrag(BaseGameObj *obj, float x, float y) { (void)obj, (void)x, (void)y; }
    virtual void OnMouseWheel(BaseGameObj *obj, int delta) { (void)obj, (void)delta; }
    virtual void OnMouseEnter(BaseGameObj *obj) { (void)obj; }
    virtual void OnMouseLeave(BaseGameObj *obj) { (void)obj; }

    // The one listener that does nothing, shared by every mouse-blocking object that has no other.
    static ObjMouseListener *GetNullListener();
};

// Turns presses into left single clicks, left releases and double clicks (any button); right-button
// presses and triple clicks reach none of its own operations.
class LeftClickListener : public ObjMouseListener {
public:
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    virtual void OnLeftMouseDown(BaseGameObj *obj, float x, float y) { (void)obj, (void)x, (void)y; }
    virtual void OnLeftMouseUp(BaseGameObj *obj, float x, float y) { (void)obj, (void)x, (void)y; }
    virtual void OnDoubleClick(BaseGameObj *obj, float x, float y, int button) {
        (void)obj, (void)x, (void)y, (void)button;
    }
};

} // namespace Mire
