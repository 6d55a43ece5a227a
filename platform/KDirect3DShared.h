// What the pictures, batches and pixel shaders of one Direct3D renderer share: the device and window
// they draw with, their class-wide lists, the pictures' cached drawing state and render-target stack,
// and the view state the batches read. One copy for Direct3D 9, one for Direct3D 8; bound by the
// renderer's window when its device is made or reset. Main thread only.
#pragma once

#include "platform/KList.h"

#include <memory>

namespace Host {
class SoftDevice;
class SoftSurface;
class SoftTexture;
} // namespace Host

class KWindowDirect3D;
class KGraphicDirect3D;
class KBatchDirect3D;
class KPixelShaderDirect3D;

constexpr int kDirect3DTargetDepth = 4;

struct KDirect3DShared {
    explicit KDirect3DShared(const char *logPrefix) : prefix(logPrefix) {}

    const char *prefix; // "D3D9: " or "D3D8: "
    KWindowDirect3D *window = nullptr;
    Host::SoftDevice *device = nullptr;
    KList<KGraphicDirect3D> pictures;
    KList<KBatchDirect3D> batches;
    KList<KPixelShaderDirect3D> shaders;

    // Pictures: the surfaces drawing returns to after a render target, and the cached device state
    // (-1: unknown, set at the next draw).
    std::shared_ptr<Host::SoftSurface> backBuffer, depthBuffer;
    const Host::SoftTexture *boundTexture = nullptr;
    bool textureKnown = false;
    float divX = 1, divY = 1;
    int filter = -1, wrap = -1, blendSource = -1, blendDest = -1, blending = -1;
    bool worldChanged = false;
    KGraphicDirect3D *targets[kDirect3DTargetDepth] = {}; // newest first
    int targetCount = 0;

    // Told every step of a device reset's release and restore, in order (tests watch the protocol).
    void (*resetTrace)(const char *step) = nullptr;

    // Batches: the world transform left by a rotated picture draw, and the view of kind-0 batches.
    float viewScale = 1, viewOffsetX = 0, viewOffsetY = 0;
    bool letterbox = false;
};

KDirect3DShared &KDirect3DNineShared();
KDirect3DShared &KDirect3DEightShared();

// The texture formats the Direct3D renderers know, in the order of their support flags and log lines.
enum KD3DFormat : int {
    K_D3D_X1R5G5B5,
    K_D3D_R5G6B5,
    K_D3D_A1R5G5B5,
    K_D3D_A4R4G4B4,
    K_D3D_R8G8B8,
    K_D3D_X8R8G8B8,
    K_D3D_A8R8G8B8,
    K_D3D_FORMAT_COUNT
};
// The format's code in log lines (20 R8G8B8 .. 26 A4R4G4B4) and its name.
int KD3DFormatCode(int format);
const char *KD3DFormatName(int format);
// The format in a device code of read-back conversions; -1 when the code is none of the seven.
int KD3DFormatFromCode(int code);
