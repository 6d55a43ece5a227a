// A picture of the engine layer: one decoded picture held as one or more textures of the active renderer,
// with the state it is drawn with (blend factors, filtering, wrap mode, draw colour), or an off-screen
// render target. One virtual interface with a variant per renderer, made by KFactory::createKGraphic; this
// base holds what the variants share (loads, tiling, the drawing walk, settings) and each variant supplies
// its textures and primitives. Main thread only, except the decode of a mode-1 load.
#pragma once

#include "platform/KGraphicTiling.h"
#include "platform/KObjectListable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class KImage;
class KWindow;

// Load modes: decode and upload, decode only (may run on a loading thread), upload an earlier decode.
enum KGraphicLoadMode : int { K_LOAD_NOW = 0, K_LOAD_DECODE = 1, K_LOAD_UPLOAD = 2 };

class KGraphic : public KObjectListable {
public:
    // Called for every pixel of a back-buffer copy, rows from the top; may change the colour.
    using PixelFilter = void (*)(int x, int y, int &red, int &green, int &blue);

    KGraphic();
    ~KGraphic() override;

    // The key is compared with a pixel's low 24 bits: first with blue, second with green, third with red.
    // Set it before loading: it is applied when texels are prepared.
    virtual void setColorKey(bool enable, uint8_t first, uint8_t second, uint8_t third);
    virtual void setLoadOption(bool preferOneBitAlpha);
    virtual void setMipmapping(bool enable);
    virtual bool loadImageFile(const char *path, bool trueColor, bool alpha, bool tiled,
                               int mode = K_LOAD_NOW, const KTileRecord *plan = nullptr);
    virtual bool loadImageFromMemory(const char *name, const unsigned char *data, size_t size, bool trueColor,
                                     bool alpha, bool tiled, int mode = K_LOAD_NOW,
                                     const KTileRecord *plan = nullptr);
    virtual bool loadImageAndMask(const char *path, const char *maskPath, bool trueColor, bool tiled,
                                  int mode = K_LOAD_NOW, const KTileRecord *plan = nullptr);
    virtual bool loadImageAndMaskFromMemory(const char *name, const unsigned char *data, size_t size,
                                            const char *maskName, const unsigned char *maskData,
                                            size_t maskSize, bool trueColor, bool tiled,
                                            int mode = K_LOAD_NOW, const KTileRecord *plan = nullptr);
    // Builds the textures from a copy of the caller's width x height pixels; the caller may free its
    // array at once. restoreTextures rebuilds them from that copy.
    virtual bool createFromPixelArray(const uint32_t *pixels, int width, int height, bool trueColor,
                                      bool alpha, bool tiled, const KTileRecord *plan = nullptr);
    // The same, taking the caller's width x height pixels as the copy instead of copying them.
    bool createFromPixels(std::vector<uint32_t> &&pixels, int width, int height, bool trueColor, bool alpha,
                          bool tiled, const KTileRecord *plan = nullptr);
    virtual void restoreTextures();
    virtual void releaseImage();
    virtual bool createRenderTarget(int width, int height, bool trueColor, bool alpha, bool depth) = 0;
    virtual void clearRenderTarget() { needsClear_ = true; }
    virtual void beginRenderToTarget() = 0;
    virtual void endRenderToTarget() = 0;
    virtual bool isRenderTargetLost() = 0;
    virtual bool copyFromBackBuffer(PixelFilter filter, bool tiled, const KTileRecord *plan = nullptr) = 0;
    virtual float getWidth() { return width_; }
    virtual float getHeight() { return height_; }
    virtual float getTextureWidth() { return texWidth_[0]; }
    virtual float getTextureHeight() { return texHeight_[0]; }
    virtual int getTextureMemorySize();
    virtual void setTextureFiltering(bool linear);
    virtual void setBlendMode(int mode);
    virtual void setBlendFactors(int sourceCode, int destCode);
    virtual void setTextureWrapMode(int mode);
    virtual void setDrawColor(float red, float green, float blue, float alpha);
    virtual void drawPoint(float x, float y, float r, float g, float b, float a) = 0;
    virtual void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    virtual void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    virtual void drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                          float r, float g, float b, float a) = 0;
    // Destinations of the integer forms are 16-bit: a caller's 40000 arrives as 40000 - 65536.
    virtual void drawImageRect(float sx0, float sy0, float sx1, float sy1, int16_t x, int16_t y, bool flipX,
                               bool flipY);
    virtual void drawImageEx(float sx0, float sy0, float sx1, float sy1, int16_t x, int16_t y, float angle,
                             float scale, bool flipX, bool flipY, float centreX, float centreY);
    virtual void drawImageAlpha(float sx0, float sy0, float sx1, float sy1, int16_t x, int16_t y, bool flipX,
                                bool flipY);
    virtual void drawImageAlphaEx(float sx0, float sy0, float sx1, float sy1, int16_t x, int16_t y,
                                  float angle, float scale, float alpha, bool flipX, bool flipY,
                                  float centreX, float centreY);
    virtual void drawImageQuad(float u1, float v1, float u2, float v2, float u3, float v3, float u4, float v4,
                               float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                               float y4);
    virtual void drawImageStretchRotated(float sx0, float sy0, float sx1, float sy1, float x0, float y0,
                                         float x1, float y1, float alpha, float angle, bool flipX, bool flipY,
                                         float centreX, float centreY);
    virtual void drawImageSub(float sx0, float sy0, float sx1, float sy1, float x, float y, bool flipX,
                              bool flipY);
    virtual void drawImageExSub(float sx0, float sy0, float sx1, float sy1, float x, float y, float angle,
                                float scale, bool flipX, bool flipY, float centreX, float centreY);
    virtual void drawImageAlphaSub(float sx0, float sy0, float sx1, float sy1, float x, float y, bool flipX,
                                   bool flipY);
    virtual void drawImageAlphaExSub(float sx0, float sy0, float sx1, float sy1, float x, float y,
                                     float angle, float scale, float alpha, bool flipX, bool flipY,
                                     float centreX, float centreY);
    virtual void drawImageTwoTextures(float sx0, float sy0, float sx1, float sy1, KGraphic *other, float ox0,
                                      float oy0, float ox1, float oy1, float x0, float y0, float x1, float y1,
                                      bool flipX, bool flipY) = 0;
    // Writes the picture as a file of the format (KImageFormat); false when it can't be encoded or written.
    virtual bool savePicture(const char *path, int format);
    virtual float getTexelScaleX() = 0;
    virtual float getTexelScaleY() = 0;
    // True once uploaded through a tile plan.
    virtual bool isLoaded() { return pieceCount_ != 0; }
    virtual void drawImageTransformed(float sx0, float sy0, float sx1, float sy1, int16_t x, int16_t y,
                                      float angle, float scale, bool flipX, bool flipY, float centreX,
                                      float centreY);
    virtual void drawImageAlphaTransformed(float sx0, float sy0, float sx1, float sy1, int16_t x, int16_t y,
                                           float angle, float scale, float alpha, bool flipX, bool flipY,
                                           float centreX, float centreY);
    virtual void drawImageTransformedSub(float sx0, float sy0, float sx1, float sy1, float x, float y,
                                         float angle, float scale, bool flipX, bool flipY, float centreX,
                                         float centreY);
    virtual void drawImageAlphaTransformedSub(float sx0, float sy0, float sx1, float sy1, float x, float y,
                                              float angle, float scale, float alpha, bool flipX, bool flipY,
                                              float centreX, float centreY);

    // Class-wide operations of the renderer of the run, called by its window: bind the pictures to the
    // device, end the frame (ending any render target left begun), and draw an untextured rectangle with
    // ordinary alpha blending (letterbox bars, fades).
    static void attachDevice(KWindow *window);
    static void endFrame();
    static void drawSolidRect(float x0, float y0, float x1, float y1, float r, float g, float b, float a);

    // State read by the batches, the windows and tests.
    const float *getDrawColor() const { return color_; }
    int getBlendSource() const { return blendSource_; }
    int getBlendDest() const { return blendDest_; }
    int getWrapMode() const { return wrap_; }
    bool getFiltering() const { return linear_; }
    bool getMipmapping() const { return mipmapping_; }
    bool hasAlpha() const { return alpha_; }
    bool isTrueColor() const { return trueColor_; }
    uint32_t getColorKey() const { return colorKeyOn_ ? colorKey_ : 0; }
    int getTextureCount() const { return textureCount_; }
    int getPieceCount() const { return pieceCount_; }
    const KTileRecord *getTilePlan() const { return plan_; }
    bool isRenderTarget() const { return renderTarget_; }
    // A decode of mode 1 waits for its upload.
    bool hasDecodedPicture() const;

    // Blend factor codes of setBlendFactors.
    enum BlendFactor : int {
        K_ZERO = 0,
        K_ONE,
        K_DST_COLOR,
        K_ONE_MINUS_DST_COLOR,
        K_SRC_ALPHA,
        K_ONE_MINUS_SRC_ALPHA,
        K_DST_ALPHA,
        K_ONE_MINUS_DST_ALPHA,
        K_SRC_ALPHA_SATURATE,
        K_SRC_COLOR,
        K_ONE_MINUS_SRC_COLOR,
    };

protected:
    // Where a part of the picture lands: a rectangle relative to the pivot, in a frame translated to the
    // pivot, turned by angle degrees and scaled by scale.
    struct DrawFrame {
        float pivotX, pivotY, angle, scale;
    };
    // Draws the texels (tx0, ty0)-(tx1, ty1) of texture `texture` over the rectangle (x0, y0)-(x1, y1) of the
    // frame, mirrored as asked; blended with the picture's factors and alpha times the draw colour's alpha,
    // or opaque.
    virtual void drawTexturePart(int texture, float tx0, float ty0, float tx1, float ty1,
                                 const DrawFrame &frame, float x0, float y0, float x1, float y1, bool flipX,
                                 bool flipY, bool blended, float alpha) = 0;
    // Draws blended triangles from texture `texture`: screen positions xy and texel positions uv, six
    // floats a triangle.
    virtual void drawTextureTriangles(int texture, const float *xy, const float *uv, int triangles) = 0;

    // Texture slots of the variant.
    virtual bool needsSquareTextures() const = 0;
    // Stores level 0 of texture `index` (width x height RGBA words), reusing a slot of the same size.
    virtual void storeTexture(int index, int width, int height, const uint32_t *rgba) = 0;
    // Level 0 of texture `index` (width x height) opened for the upload to write its texels straight in,
    // rows packed, in the device's order (prepareTexels' argb). Not direct: the variant takes texels
    // through storeTexture only. Direct without texels: the texture could not be made, it stays empty.
    // Zeroed: every texel reads as transparent black until written (else the upload clears it).
    struct TexelTarget {
        uint32_t *texels = nullptr;
        bool direct = false;
        bool zeroed = false;
    };
    virtual TexelTarget openTexture(int /*index*/, int /*width*/, int /*height*/) { return {}; }
    // Ends the writing of a texture that openTexture gave texels of.
    virtual void closeTexture(int /*index*/) {}
    // Adds a mipmap level to texture 0 (levels from 1, sizes halving).
    virtual void storeMipLevel(int level, int width, int height, const uint32_t *rgba) = 0;
    // The smallest side the mipmap chain goes down to.
    virtual int smallestMipSide() const { return 1; }
    virtual void releaseTexture(int index) = 0;
    // Reads texture `index` back as texWidth x texHeight RGBA words; false when it can't.
    virtual bool readTexture(int index, std::vector<uint32_t> &rgba) = 0;
    // The renderer's log prefix ("OpenGL: ").
    virtual const char *logPrefix() const = 0;
    // Filter, wrap or mipmapping changed; the variant re-applies them at the next use of each texture.
    virtual void samplingChanged() {}

    // Builds the textures from the pixels (and mask) along a plan or whole. False without pixels.
    bool upload(const uint32_t *pixels, const uint32_t *mask, int width, int height, bool tiled,
                const KTileRecord *plan);
    // The picture's textures belong to the device or context in use, so an upload may write them again
    // in place.
    virtual bool texturesCurrent() const { return false; }
    // Forgets the textures and the plan (the variant has released its handles).
    void clearTextureState();
    // Keeps a copy of pixels that restoreTextures rebuilds from; empty to forget it.
    void keepPixelCopy(const uint32_t *pixels, int width, int height);
    // The variant's part of a picture made from pixels, before the textures are built.
    virtual void willCreateFromPixels() {}

    bool colorKeyOn_ = false;
    uint32_t colorKey_ = 0;
    bool preferOneBitAlpha_ = false;
    bool mipmapping_ = false;
    // A decode may be shared with other pictures through the installed KPictureStore: never written.
    std::shared_ptr<const KImage> decoded_;
    std::shared_ptr<const KImage> decodedMask_;
    std::vector<uint32_t> pixelCopy_;
    float width_ = 0, height_ = 0;
    bool trueColor_ = false;
    bool alpha_ = false;
    bool linear_ = false;
    int blendSource_ = K_SRC_ALPHA, blendDest_ = K_ONE_MINUS_SRC_ALPHA;
    int wrap_ = 0;
    float color_[4] = {1, 1, 1, 1};
    int textureCount_ = 0;
    float texWidth_[kMaxTiles];
    float texHeight_[kMaxTiles];
    int pieceCount_ = 0;
    KTileRecord plan_[kMaxTiles + 1] = {};
    bool renderTarget_ = false;
    bool needsClear_ = false;

private:
    // Releases the textures unless a picture of this size and kind is filled again in place.
    void releaseForPixels(int width, int height, bool trueColor, bool alpha, bool tiled);
    // Builds the textures from pixelCopy_, a width x height picture of that kind.
    bool uploadPixelCopy(int width, int height, bool trueColor, bool alpha, bool tiled,
                         const KTileRecord *plan);
    bool decodeInto(const char *name, const unsigned char *data, size_t size, std::shared_ptr<const KImage> &out);
    // Fills texture `index` (width x height) with the pieces of the plan that land on it (all of the
    // picture when pieces is null), straight into the device's texels where the variant allows, else
    // through the scratch texels and storeTexture.
    void fillTexture(int index, int width, int height, const KTexelSource &source, const KTileRecord *pieces,
                     int count, std::vector<uint32_t> &texels);
    bool uploadDecoded(bool tiled, const KTileRecord *plan);
    void drawWalk(float sx0, float sy0, float sx1, float sy1, float x, float y, float angle, float scale,
                  bool flipX, bool flipY, float centreX, float centreY, bool blended, float alpha);
    void drawWhole(float sx0, float sy0, float sx1, float sy1, float x, float y, float angle, float scale,
                   bool flipX, bool flipY, float centreX, float centreY, bool blended, float alpha);
};
