// The picture of the Direct3D 9 renderer: the shared Direct3D picture bound to the Direct3D 9 state,
// reading render targets back through a system-memory copy of their data. Made by KFactory for
// renderer type 3; main thread only.
#pragma once

#include "platform/KGraphicDirect3D.h"

class KGraphicD3D9 : public KGraphicDirect3D {
public:
    KGraphicD3D9();

protected:
    const char *renderTargetCopyCall() const override { return "GetRenderTargetData"; }
};
