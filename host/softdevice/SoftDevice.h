// The software device: a CPU rasteriser with the fixed-function pipeline the Direct3D renderers use
// (transforms, lighting, two texture stages, alpha test, depth, blending, culling), its resources,
// render targets, read-back and presentation to an SDL window. Made by SoftLibrary::createDevice and
// owned by the renderer's window. Main thread only. A device is never lost unless provokeLoss is called.
#pragma once

#include "host/softdevice/SoftTypes.h"

#include <memory>
#include <vector>

namespace Host {

struct SoftDeviceShared;
class SoftSurface;
class SoftTexture;
class SoftVertexBuffer;
class SoftPixelShader;
class SoftPresenter;
class SoftBands;

class SoftDevice {
public:
    SoftDevice(SoftFlavour flavour, const SoftCapabilities &caps, const SoftPresentParams &params);
    ~SoftDevice();
    SoftDevice(const SoftDevice &) = delete;
    SoftDevice &operator=(const SoftDevice &) = delete;

    SoftFlavour flavour() const { return flavour_; }
    const SoftPresentParams &presentParams() const { return params_; }
    const SoftCapabilities &capabilities() const { return caps_; }
    // Bytes of the video-memory budget not charged to default-pool and resident managed resources.
    uint64_t availableTextureMemory() const;
    // Bytes of released surfaces' texels kept for the next surfaces of their sizes.
    size_t keptTexelBytes() const;

    // ---- Resources. On failure `out` is null. ----
    // A texture of `levels` mip levels (0: down to 1x1). A render target has one level and lives in the
    // default pool. InvalidCall for a size outside the capabilities (maximum, powers of two, square),
    // NotAvailable for a format not offered for the use, OutOfVideoMemory when the budget is used up
    // (default pool only: a managed texture without room is made in system memory and draws the same).
    // Its texels start at zero: transparent black, opaque black in the formats without alpha.
    SoftResult createTexture(int width, int height, int levels, SoftFormat format, SoftPool pool,
                             bool renderTarget, std::shared_ptr<SoftTexture> &out);
    // A plain surface in system memory, the destination of copyRenderTarget.
    SoftResult createSystemSurface(int width, int height, SoftFormat format,
                                   std::shared_ptr<SoftSurface> &out);
    // A depth surface in the default pool. NotAvailable for a depth format not offered.
    SoftResult createDepthSurface(int width, int height, SoftDepthFormat format,
                                  std::shared_ptr<SoftSurface> &out);
    SoftResult createVertexBuffer(size_t bytes, SoftPool pool, std::shared_ptr<SoftVertexBuffer> &out);
    SoftResult createPixelShader(const uint32_t *tokens, size_t count, std::shared_ptr<SoftPixelShader> &out);

    // The back buffer (lockable) and the automatic depth buffer (null when none). Holding either
    // across reset makes the reset fail, as holding any default-pool resource does.
    std::shared_ptr<SoftSurface> backBuffer() const { return backBuffer_; }
    std::shared_ptr<SoftSurface> depthBuffer() const { return autoDepth_; }

    // ---- Targets. ----
    // Draws go to a render-target surface (the back buffer or a render-target texture's level);
    // setting one also sets the viewport to the whole surface. InvalidCall for a surface that is not a
    // render target or is lost.
    SoftResult setRenderTarget(std::shared_ptr<SoftSurface> surface);
    std::shared_ptr<SoftSurface> renderTarget() const { return target_; }
    // The depth surface used with the render target (null: none). InvalidCall for a colour surface.
    SoftResult setDepthSurface(std::shared_ptr<SoftSurface> surface);
    std::shared_ptr<SoftSurface> depthSurface() const { return depth_; }
    // InvalidCall when the viewport is empty or leaves the render target.
    SoftResult setViewport(const SoftViewport &viewport);
    const SoftViewport &viewport() const { return viewport_; }

    // ---- Pipeline state, read by the next draw. ----
    SoftRenderState &renderState() { return state_; }
    SoftStageState &stage(int index) { return stages_[index & 1]; } // stages 0 and 1
    // Binds a texture (null: none) to stage 0 or 1. InvalidCall for another stage.
    SoftResult setTexture(int stage, const std::shared_ptr<SoftTexture> &texture);
    std::shared_ptr<SoftTexture> texture(int stage) const { return textures_[stage & 1]; }
    void setTransform(SoftTransformKind kind, const SoftMatrix &m) {
        transforms_[static_cast<int>(kind)] = m;
    }
    const SoftMatrix &transform(SoftTransformKind kind) const { return transforms_[static_cast<int>(kind)]; }
    void setMaterial(const SoftMaterial &material) { material_ = material; }
    const SoftMaterial &material() const { return material_; }
    // Lights 0 to 7; InvalidCall for another index.
    SoftResult setLight(int index, const SoftLight &light);
    SoftResult enableLight(int index, bool on);
    bool lightEnabled(int index) const { return index >= 0 && index < 8 && lightOn_[index]; }
    // The layout of the vertices the next draws read (SoftVertexFlags); InvalidCall when it has no
    // position or both kinds of position.
    SoftResult setVertexLayout(uint32_t layout);
    uint32_t vertexLayout() const { return layout_; }
    // The shader is kept and reported; draws use the fixed-function stages whichever is set.
    void setPixelShader(std::shared_ptr<SoftPixelShader> shader) { shader_ = std::move(shader); }
    std::shared_ptr<SoftPixelShader> pixelShader() const { return shader_; }
    // Constants 0 to 31 (4 floats each); InvalidCall for another index.
    SoftResult setPixelShaderConstant(int index, const float value[4]);

    // ---- Scenes and drawing. Draws and clears of a lost device are dropped and report Ok. ----
    SoftResult beginScene(); // InvalidCall when a scene is open
    SoftResult endScene();   // InvalidCall when none is open
    bool inScene() const { return inScene_; }
    // Clears the rectangles (all of the viewport when rects is null or count 0), cut to the viewport:
    // the target to colour, the depth surface to z. InvalidCall when depth is asked with no depth surface.
    SoftResult clear(const SoftRect *rects, int count, bool target, bool depth, uint32_t color, float z);
    // Draws primitives from caller memory; stride is the distance between vertices (at least the
    // layout's size). InvalidCall outside a scene or for a null pointer or short stride.
    SoftResult draw(SoftPrimitive primitive, uint32_t primitiveCount, const void *vertices, uint32_t stride);
    // Draws primitives from a vertex buffer starting at firstVertex, with the layout's own stride.
    // InvalidCall outside a scene, for a locked buffer or when the vertices run past its end.
    SoftResult drawBuffer(SoftPrimitive primitive, const SoftVertexBuffer &buffer, uint32_t firstVertex,
                          uint32_t primitiveCount);

    // Copies a render target's pixels into a system-memory surface of the same size and format, the
    // way to read a render target back. InvalidCall on a mismatch; DeviceLost while the device is lost.
    SoftResult copyRenderTarget(const SoftSurface &source, SoftSurface &destination);

    // Shows the back buffer in the window of the parameters (scaled to its size), waiting for the
    // vertical blank when vsync is set and the display allows it. Ok with no window. DeviceLost while
    // lost; InvalidCall inside a scene.
    SoftResult present();

    // ---- Loss and reset. ----
    // Ok, DeviceLost (cannot be reset yet) or DeviceNotReset (reset may be called now).
    SoftResult status();
    // Makes the device lost, as losing the display would: default-pool resources become lost, draws
    // are dropped, present fails. The next `lostChecks` calls of status() answer DeviceLost, then
    // DeviceNotReset until a reset succeeds.
    void provokeLoss(int lostChecks = 0);
    // Recreates the back buffer and depth buffer with the parameters and puts every state back to its
    // default; managed resources keep their contents. DeviceLost while the device cannot be reset yet;
    // InvalidCall when default-pool resources are still held (the device then waits for a reset).
    SoftResult reset(const SoftPresentParams &params);
    int resetCount() const { return resets_; }

    // Test switch: with fast paths off every rectangle is drawn as two triangles.
    void setFastPaths(bool on) { fastPaths_ = on; }

    // Banded drawing: with n > 1 the rasteriser's work of a scene is split into n horizontal bands drawn
    // by n threads at once, and run when the scene ends, before present, read-back, locks, a change of
    // render target and a reset. The pixels are the same as with one thread. 1 (the default) draws
    // every primitive at once on the calling thread.
    void setDrawThreads(int n);
    int drawThreads() const;

private:
    enum class Loss { None, Lost, NotReset };
    SoftResult makeBuffers(const SoftPresentParams &params);
    void resetState();
    SoftResult drawVertices(SoftPrimitive primitive, uint32_t primitiveCount, const uint8_t *vertices,
                            uint32_t stride);
    void runBands(); // draws what the bands recorded

    SoftFlavour flavour_;
    SoftCapabilities caps_;
    SoftPresentParams params_;
    std::shared_ptr<SoftDeviceShared> shared_;
    std::shared_ptr<SoftSurface> backBuffer_, autoDepth_, target_, depth_;
    std::shared_ptr<SoftTexture> textures_[2];
    std::shared_ptr<SoftPixelShader> shader_;
    std::vector<float> shaderConstants_;
    SoftViewport viewport_;
    SoftRenderState state_;
    SoftStageState stages_[2];
    SoftMatrix transforms_[3];
    SoftMaterial material_;
    SoftLight lights_[8];
    bool lightOn_[8] = {};
    uint32_t layout_ = kVertexPosition | kVertexDiffuse | kVertexTex1;
    bool inScene_ = false;
    Loss loss_ = Loss::None;
    int lostChecks_ = 0;
    int resets_ = 0;
    bool fastPaths_ = true;
    std::unique_ptr<SoftPresenter> presenter_;
    std::unique_ptr<SoftBands> bands_;
};

} // namespace Host
