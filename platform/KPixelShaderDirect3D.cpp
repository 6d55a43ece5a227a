/*
 * Ties each shader's device object to the life of the device. A shader joins the shared list when
 * constructed and leaves it when destroyed, so releaseAll and recreateAll can walk the live ones
 * around a reset. The function kept by the base class is what makes the second creation possible.
 */
#include "platform/KPixelShaderDirect3D.h"

#include "host/softdevice/SoftDevice.h"
#include "platform/KDirect3DShared.h"
#include "platform/KLog.h"

KPixelShaderDirect3D::KPixelShaderDirect3D(KDirect3DShared &shared, const uint32_t *function, size_t count)
    : KPixelShader(function, count), shared_(shared) {
    shared_.shaders.add(this);
    // Without a device the shader is only listed; recreateAll can make its device object later.
    if (shared_.device) create();
}

KPixelShaderDirect3D::~KPixelShaderDirect3D() {
    // The last test keeps a shader without a device object from matching a device that has none
    // selected.
    if (shared_.device && shared_.device->pixelShader() == deviceShader_ && deviceShader_)
        shared_.device->setPixelShader(nullptr);
    shared_.shaders.remove(this);
}

bool KPixelShaderDirect3D::create() {
    if (function_.empty()) return false;
    deviceShader_.reset();
    Host::SoftResult result = Host::SoftResult::InvalidCall;
    if (shared_.device)
        result = shared_.device->createPixelShader(function_.data(), function_.size(), deviceShader_);
    if (result != Host::SoftResult::Ok) {
        KLog::write("%sCreatePixelShader returned 0x%X, ERROR", shared_.prefix, Host::ResultCode(result));
        deviceShader_.reset();
        return false;
    }
    return true;
}

void KPixelShaderDirect3D::releaseAll(KDirect3DShared &s) {
    if (s.resetTrace) s.resetTrace("release shaders");
    // Deselected first, so the device isn't left with a current shader whose owners let go of it.
    if (s.device) s.device->setPixelShader(nullptr);
    for (KPixelShaderDirect3D *p = s.shaders.oldest; p; p = KList<KPixelShaderDirect3D>::next(p))
        p->deviceShader_.reset();
}

void KPixelShaderDirect3D::recreateAll(KDirect3DShared &s) {
    if (s.resetTrace) s.resetTrace("recreate shaders");
    for (KPixelShaderDirect3D *p = s.shaders.oldest; p; p = KList<KPixelShaderDirect3D>::next(p))
        if (!p->function_.empty()) p->create();
}
