/*
 * Passes the compiled function and its count unchanged to the base, with the Direct3D 8 state.
 */
#include "platform/d3d8/KPixelShaderD3D.h"

#include "platform/KDirect3DShared.h"

KPixelShaderD3D::KPixelShaderD3D(const uint32_t *function, size_t count)
    : KPixelShaderDirect3D(KDirect3DEightShared(), function, count) {}
