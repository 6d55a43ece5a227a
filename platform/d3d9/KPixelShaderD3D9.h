// The pixel shader of the Direct3D 9 renderer: the shared Direct3D shader bound to the Direct3D 9
// state. Its owner makes it from a compiled function and deletes it; main thread only.
#pragma once

#include "platform/KPixelShaderDirect3D.h"

class KPixelShaderD3D9 : public KPixelShaderDirect3D {
public:
    KPixelShaderD3D9(const uint32_t *function, size_t count);
};
