// The 3D pass of the Direct3D windows on the software device: depth, culling, transforms, ambient light,
// lights and the material colour, as KStage and KModel ask for them through KWindow. The Direct3D 9 and
// Direct3D 8 windows forward their beginPass3D, setMatrix, setAmbientLight, setLight, setMaterialColor
// and endPass3D here with their device. Stateless; main thread only.
#pragma once

namespace Host {
class SoftDevice;
}
struct KLight;

class KStageD3D9 {
public:
    // Depth test on, depth writes as asked; cull 1 and 2 name the winding of the triangles as the model
    // gives them, which the Direct3D batches store reversed, so the device culls the opposite winding.
    static void beginPass3D(Host::SoftDevice &device, bool clearDepth, bool depthWrite, int cullMode);
    // Kind 0 projection (moved by (-0.5, +0.5) first, the Direct3D pixel-centre offset), 1 view, 2 world.
    static void setMatrix(Host::SoftDevice &device, int kind, const float matrix[16]);
    static void setAmbientLight(Host::SoftDevice &device, float r, float g, float b, float a);
    // Null switches the light off; indexes outside 0..7 are ignored.
    static void setLight(Host::SoftDevice &device, int index, const KLight *light);
    static void setMaterialColor(Host::SoftDevice &device, float r, float g, float b, float a);
    static void endPass3D(Host::SoftDevice &device);
};
