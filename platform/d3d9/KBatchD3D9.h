// The vertex batch of the Direct3D 9 renderer: the shared Direct3D batch bound to the Direct3D 9 state.
// Made by KFactory for renderer type 3; main thread only.
#pragma once

#include "platform/KBatchDirect3D.h"

class KBatchD3D9 : public KBatchDirect3D {
public:
    KBatchD3D9();
};
