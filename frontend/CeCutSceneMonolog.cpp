#include "frontend/CeCutSceneMonolog.h"

#include "objects/AnimSprite.h"

namespace Mire {

CeCutSceneMonolog::CeCutSceneMonolog(QuibScene *scene, int guiLayer, const MonologParts &parts,
                                     CutSceneMonologListener *listener)
    : CutSceneMonolog(scene, guiLayer, kMonologNumber, parts, listener, true, false) {
    // A menu has no interface bar to cover: the top band is a thin strip.
    if (AnimSprite *top = GetTopBand()) {
        top->Setup(0, 640, -14, 1280, 28);
        top->SlideTo(2, 0.4f, 640, 14);
    }
}

void CeCutSceneMonolog::SetOneClickMode() {
    AllowSkip();
}

void CeCutSceneMonolog::Finish() {
    OnMouseDown(this, mX, mY, 0, 1);
}

} // namespace Mire
