/*
 * Hands the base picture the Direct3D 9 state, never the Direct3D 8 one.
 */
#include "platform/d3d9/KGraphicD3D9.h"

#include "platform/KDirect3DShared.h"

KGraphicD3D9::KGraphicD3D9() : KGraphicDirect3D(KDirect3DNineShared()) {}
