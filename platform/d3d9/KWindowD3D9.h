// The Direct3D 9 game window: the shared Direct3D window with what Direct3D 9 decides itself (its
// library and log prefix, the presentation interval, the lost-device count that minimizes the window,
// a full-screen switch that gives up after five refused resets, shader constants). Made by KFactory
// for renderer type 3, the first the application tries. Main thread only.
#pragma once

#include "platform/KWindowDirect3D.h"

class KWindowD3D9 : public KWindowDirect3D {
public:
    explicit KWindowD3D9(bool depthBufferWanted);

    void setPixelShaderConstant(int index, const float *value) override;

protected:
    const char *libraryName() const override { return "d3d9.dll"; }
    void logCreateDeviceFailure(Host::SoftResult result, Host::SoftFormat format) override;
    bool presentsWithVsync() const override { return maxFrameRate_ >= 0; }
    void waitForDevice() override;
    void deviceLostInFlip() override;
    int toggleResetAttempts() const override { return 5; }
    unsigned toggleResetPauseMs() const override { return 30; }
    bool readsBackThroughCopy() const override { return true; }
};
