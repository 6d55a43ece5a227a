/*
 * Passes the compiled function and its count unchanged to the base, with the Direct3D 9 state.
 */
#include "platform/d3d9/KPixelShaderD3D9.h"

#include "platform/KDirect3DShared.h"

KPixelShaderD3D9::KPixelShaderD3D9(const uint32_t *function, size_t count)
    : KPixelShaderDirect3D(KDirect3DNineShared(), function, count) {}
