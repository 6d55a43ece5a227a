// The vertex batch of the Direct3D 8 renderer: the shared Direct3D batch bound to the Direct3D 8 state.
// Made by KFactory for renderer type 0; main thread only.
#pragma once

#include "platform/KBatchDirect3D.h"

class KBatchD3D : public KBatchDirect3D {
public:
    KBatchD3D();
};
