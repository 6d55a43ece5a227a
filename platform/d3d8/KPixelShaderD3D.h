// The pixel shader of the Direct3D 8 renderer: the shared Direct3D shader bound to the Direct3D 8
// state. Its owner makes it from a compiled function and deletes it; main thread only.
#pragma once

#include "platform/KPixelShaderDirect3D.h"

class KPixelShaderD3D : public KPixelShaderDirect3D {
public:
    KPixelShaderD3D(const uint32_t *function, size_t count);
};
