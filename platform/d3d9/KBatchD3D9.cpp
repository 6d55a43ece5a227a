/*
 * Hands the base batch the one Direct3D 9 state shared by that renderer's objects.
 */
#include "platform/d3d9/KBatchD3D9.h"

#include "platform/KDirect3DShared.h"

KBatchD3D9::KBatchD3D9() : KBatchDirect3D(KDirect3DNineShared()) {}
