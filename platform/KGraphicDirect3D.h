// The picture of the Direct3D renderers on the software device: what the Direct3D 9 and Direct3D 8
// pictures share (texture formats and texel conversion, managed textures that survive a device reset,
// render targets in the default pool that are recreated after one, read-back, the making of room for a
// render target, the cached drawing state). The variants (d3d9/KGraphicD3D9, d3d8/KGraphicD3D) bind it
// to their renderer's shared state. Made by KFactory; main thread only.
#pragma once

#include "platform/KGraphic.h"

#include <memory>
#include <string>

struct KDirect3DShared;
class KWindowDirect3D;
namespace Host {
class SoftTexture;
class SoftSurface;
} // namespace Host

class KGraphicDirect3D : public KGraphic {
public:
    explicit KGraphicDirect3D(KDirect3DShared &shared);
    ~KGraphicDirect3D() override;

    bool loadImageFile(const char *path, bool trueColor, bool alpha, bool tiled, int mode = K_LOAD_NOW,
                       const KTileRecord *plan = nullptr) override;
    bool loadImageFromMemory(const char *name, const unsigned char *data, size_t size, bool trueColor,
                             bool alpha, bool tiled, int mode = K_LOAD_NOW,
                             const KTileRecord *plan = nullptr) override;
    bool loadImageAndMask(const char *path, const char *maskPath, bool trueColor, bool tiled,
                          int mode = K_LOAD_NOW, const KTileRecord *plan = nullptr) override;
    bool loadImageAndMaskFromMemory(const char *name, const unsigned char *data, size_t size,
                                    const char *maskName, const unsigned char *maskData, size_t maskSize,
                                    bool trueColor, bool tiled, int mode = K_LOAD_NOW,
                                    const KTileRecord *plan = nullptr) override;
    void releaseImage() override;
    bool createRenderTarget(int width, int height, bool trueColor, bool alpha, bool depth) override;
    void beginRenderToTarget() override;
    void endRenderToTarget() override;
    bool isRenderTargetLost() override;
    bool copyFromBackBuffer(PixelFilter filter, bool tiled, const KTileRecord *plan = nullptr) override;
    void drawPoint(float x, float y, float r, float g, float b, float a) override;
    void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r,
                  float g, float b, float a) override;
    void drawImageTwoTextures(float sx0, float sy0, float sx1, float sy1, KGraphic *other, float ox0,
                              float oy0, float ox1, float oy1, float x0, float y0, float x1, float y1,
                              bool flipX, bool flipY) override;
    float getTexelScaleX() override { return getTextureWidth(); }
    float getTexelScaleY() override { return getTextureHeight(); }

    // The format texture `index` was made with (KD3DFormat), -1 for none.
    int getTextureFormat(int index) const { return index >= 0 && index < kMaxTiles ? formats_[index] : -1; }
    std::shared_ptr<Host::SoftTexture> getDeviceTexture(int index) const;
    // Makes texture 0 current with this picture's sampling (and, with blend, its blend factors with
    // blending on) for a batch draw; false when there is nothing to draw with.
    bool bindForBatch(bool blend = true);

    // The format a texture takes for the flags on the window's support flags (KD3DFormat).
    static int chooseFormat(const KWindowDirect3D &window, bool trueColor, bool alpha, bool preferOneBitAlpha,
                            bool renderTarget);

    // Class-wide operations of the renderer, called by its window.
    static void attachDevice(KDirect3DShared &shared, KWindowDirect3D *window);
    static void releaseDeviceResources(KDirect3DShared &shared, bool all);
    static void restoreRenderTargets(KDirect3DShared &shared);
    static void endFrame(KDirect3DShared &shared);
    static void drawSolidRect(KDirect3DShared &shared, float x0, float y0, float x1, float y1, float r,
                              float g, float b, float a);

protected:
    void willCreateFromPixels() override;
    void drawTexturePart(int texture, float tx0, float ty0, float tx1, float ty1, const DrawFrame &frame,
                         float x0, float y0, float x1, float y1, bool flipX, bool flipY, bool blended,
                         float alpha) override;
    void drawTextureTriangles(int texture, const float *xy, const float *uv, int triangles) override;
    bool needsSquareTextures() const override;
    void storeTexture(int index, int width, int height, const uint32_t *rgba) override;
    TexelTarget openTexture(int index, int width, int height) override;
    void closeTexture(int index) override;
    void storeMipLevel(int level, int width, int height, const uint32_t *rgba) override;
    int smallestMipSide() const override { return 64; }
    void releaseTexture(int index) override;
    bool readTexture(int index, std::vector<uint32_t> &rgba) override;
    const char *logPrefix() const override;
    void samplingChanged() override;
    bool texturesCurrent() const override;
    // The device call that copies a render target into system memory, for its failure line.
    virtual const char *renderTargetCopyCall() const = 0;

private:
    // Makes texture `index`, or keeps the one there of that size and format (*kept says which).
    bool createTexture(int index, int width, int height, bool renderTarget, int levels, bool *kept = nullptr);
    // The levels texture `index` of that size is made with for a picture.
    int pictureLevels(int index, int width, int height) const;
    bool makeRoomAndCreate(int width, int height, int format, std::shared_ptr<Host::SoftTexture> &out);
    void writeLevel(int index, int level, int width, int height, const uint32_t *rgba);
    void waitForDevice();
    bool reload();
    // Rebuilds the picture with the tile plan it had before a release emptied its own.
    bool reload(const KTileRecord *savedPlan, int pieces);
    void activateTarget();
    bool applyTexture(int index);
    void applySampling();
    void applyBlend(bool blended);
    void untextured(int primitive, int count, const float *xy, float r, float g, float b, float a);
    void forgetTarget();

    KDirect3DShared &shared_;
    std::shared_ptr<Host::SoftTexture> textures_[kMaxTiles];
    int formats_[kMaxTiles];
    int levels_[kMaxTiles] = {};
    std::string path_, maskPath_;
    std::shared_ptr<Host::SoftSurface> colour_, depthSurface_;
    bool depthWanted_ = false;
    bool lost_ = false;
};
