/*
 * Filters presses and releases by button and click count, and holds the shared idle listener.
 */
#include "objects/ObjMouseListener.h"

namespace Mire {

ObjMouseListener *ObjMouseListener::GetNullListener() {
    // Static, so the pointer stays good until the program exits and must not be deleted.
    static ObjMouseListener listener;
    return &listener;
}

void LeftClickListener::OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) {
    if (clickCount == 2)
        OnDoubleClick(obj, x, y, button);
    else if (button == 0 && clickCount == 1)
        OnLeftMouseDown(obj, x, y);
}

void LeftClickListener::OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) {
    if (button == 0 && clickCount == 1) OnLeftMouseUp(obj, x, y);
}

} // namespace Mire
