/*
 * Hands the base picture the Direct3D 8 state, never the Direct3D 9 one.
 */
#include "platform/d3d8/KGraphicD3D.h"

#include "platform/KDirect3DShared.h"

KGraphicD3D::KGraphicD3D() : KGraphicDirect3D(KDirect3DEightShared()) {}
