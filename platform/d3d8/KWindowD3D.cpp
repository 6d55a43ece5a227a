#include "platform/d3d8/KWindowD3D.h"

#include "host/HostWindow.h"
#include "host/softdevice/SoftDevice.h"
#include "host/softdevice/SoftSurface.h"

KDirect3DShared &KDirect3DEightShared() {
    static KDirect3DShared shared("D3D8: ");
    return shared;
}

namespace {
int FormatCode(Host::SoftFormat f) {
    static const int codes[] = {21, 22, 23, 24, 25, 26}; // in the order of Host::SoftFormat
    return codes[int(f)];
}
} // namespace

KWindowD3D::KWindowD3D(bool depthBufferWanted)
    : KWindowDirect3D("D3D8: ", Host::SoftFlavour::Eight, KDirect3DEightShared(), depthBufferWanted) {}

void KWindowD3D::logCreateDeviceFailure(Host::SoftResult result, Host::SoftFormat format) {
    log("CreateDevice returned 0x%08X for pixel format %d, ERROR", Host::ResultCode(result),
        FormatCode(format));
}

// Reading a corner of the back buffer back makes the frame finish before the flip returns.
void KWindowD3D::waitForDevice() {
    std::shared_ptr<Host::SoftSurface> back = device_->backBuffer();
    if (!back) return;
    Host::SoftLockedRect locked;
    const Host::SoftRect corner{0, 0, 32, 32};
    if (back->lock(locked, &corner, true) != Host::SoftResult::Ok &&
        back->lock(locked, nullptr, true) != Host::SoftResult::Ok)
        return;
    back->unlock();
}

// Checked before the flip waits in the background: a full-screen window that lost the foreground gives
// the display back at once instead of waiting in front of the desktop.
void KWindowD3D::messagesPumped() {
    if (fullScreen_ && host_->exists() && !hasFocus() && device_) {
        resetting_ = true;
        if (!quitRequested_) {
            releaseDeviceObjects(false);
            device_->reset(params_);
            device_->provokeLoss(); // the next flips find it not reset and restore everything
            minimize();
        }
    }
}

int KWindowD3D::pacingRate() const {
    return maxFrameRate_ == 0 && !fullScreen_ ? refreshRate_ : maxFrameRate_;
}
