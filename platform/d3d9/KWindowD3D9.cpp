#include "platform/d3d9/KWindowD3D9.h"

#include "host/softdevice/SoftDevice.h"
#include "platform/KLog.h"

KDirect3DShared &KDirect3DNineShared() {
    static KDirect3DShared shared("D3D9: ");
    return shared;
}

KWindowD3D9::KWindowD3D9(bool depthBufferWanted)
    : KWindowDirect3D("D3D9: ", Host::SoftFlavour::Nine, KDirect3DNineShared(), depthBufferWanted) {}

void KWindowD3D9::logCreateDeviceFailure(Host::SoftResult result, Host::SoftFormat) {
    log("CreateDevice returned 0x%08X, ERROR", Host::ResultCode(result));
}

void KWindowD3D9::setPixelShaderConstant(int index, const float *value) {
    if (device_ && value) device_->setPixelShaderConstant(index, value);
}

// The event query bounds the frames a driver queues; this device has finished every draw by the time
// the call returns, so the event is reached at once and there is nothing to poll.
void KWindowD3D9::waitForDevice() {}

void KWindowD3D9::deviceLostInFlip() {
    KLog::write("=========D3D9: device lost, sleep 10==========");
    sleepMs(10);
    if (++lostCounter_ >= 5) {
        lostCounter_ = 0;
        minimize();
    }
}
