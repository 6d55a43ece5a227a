// The Direct3D 8 game window: the shared Direct3D window with what Direct3D 8 decides itself (its
// library and log prefix, swap effects and intervals, windowed pacing to the desktop's refresh rate,
// the read-back wait for the device, the release and minimize on losing the foreground in full screen,
// a full-screen switch that waits for its reset). Made by KFactory for renderer type 0. Main thread only.
#pragma once

#include "platform/KWindowDirect3D.h"

class KWindowD3D : public KWindowDirect3D {
public:
    explicit KWindowD3D(bool depthBufferWanted);

protected:
    const char *libraryName() const override { return "d3d8.dll"; }
    void logCreateDeviceFailure(Host::SoftResult result, Host::SoftFormat format) override;
    // Windowed: vertical sync can't be asked for; full screen: the copy swap effect with interval one
    // while the maximum frame rate is 0 or more.
    bool presentsWithVsync() const override { return fullScreen_ && maxFrameRate_ >= 0; }
    void waitForDevice() override;
    int toggleResetAttempts() const override { return 0; }
    unsigned toggleResetPauseMs() const override { return 3; }
    bool readsBackThroughCopy() const override { return false; }
    void messagesPumped() override;
    int pacingRate() const override;
};
