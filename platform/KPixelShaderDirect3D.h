// A pixel shader of the Direct3D renderers on the software device: its function and the device shader
// made from it, which a device reset takes away and the window makes again. What the Direct3D 9 and
// Direct3D 8 shaders share; the variants bind it to their renderer's state. Main thread only.
#pragma once

#include "platform/KPixelShader.h"

#include <memory>

struct KDirect3DShared;
namespace Host {
class SoftPixelShader;
}

class KPixelShaderDirect3D : public KPixelShader {
public:
    KPixelShaderDirect3D(KDirect3DShared &shared, const uint32_t *function, size_t count);
    ~KPixelShaderDirect3D() override;

    // Makes the device shader from the function (an existing one is released first); false, after
    // the failure's log line, when there is no function or the device refuses it.
    bool create();
    std::shared_ptr<Host::SoftPixelShader> deviceShader() const { return deviceShader_; }

    // Class-wide operations of the renderer, called by its window around a device reset.
    static void releaseAll(KDirect3DShared &shared);
    static void recreateAll(KDirect3DShared &shared);

private:
    KDirect3DShared &shared_;
    std::shared_ptr<Host::SoftPixelShader> deviceShader_;
};
