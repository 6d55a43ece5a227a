/*
 * Hands the base batch the one Direct3D 8 state shared by that renderer's objects.
 */
#include "platform/d3d8/KBatchD3D.h"

#include "platform/KDirect3DShared.h"

KBatchD3D::KBatchD3D() : KBatchDirect3D(KDirect3DEightShared()) {}
