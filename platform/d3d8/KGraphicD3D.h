// The picture of the Direct3D 8 renderer: the shared Direct3D picture bound to the Direct3D 8 state
// (a separate copy from Direct3D 9's), reading render targets back through a rectangle copy. Made by
// KFactory for renderer type 0; main thread only.
#pragma once

#include "platform/KGraphicDirect3D.h"

class KGraphicD3D : public KGraphicDirect3D {
public:
    KGraphicD3D();

protected:
    const char *renderTargetCopyCall() const override { return "CopyRects"; }
};
