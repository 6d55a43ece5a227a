// The picture of the OpenGL renderer: OpenGL 1.x textures (square or rectangle)
// drawn from one streamed vertex array in runs of the same state, render targets as framebuffer objects,
// and the class-wide drawing state shared with the OpenGL batches. Made by
// KFactory for renderer type 1; lives in the context of the KWindowGL it was
// attached to. Main thread only.
#pragma once

#include "platform/KGraphic.h"

class KWindow;
class KWindowGL;

class KGraphicGL : public KGraphic {
public:
    KGraphicGL();
    ~KGraphicGL() override;

    void releaseImage() override;
    bool createRenderTarget(int width, int height, bool trueColor, bool alpha, bool depth) override;
    void beginRenderToTarget() override;
    void endRenderToTarget() override;
    bool isRenderTargetLost() override { return false; } // framebuffer objects are never lost
    bool copyFromBackBuffer(PixelFilter filter, bool tiled, const KTileRecord *plan = nullptr) override;
    // Parts already queued were meant with the old sampling: they are drawn first.
    void setTextureFiltering(bool linear) override;
    void setMipmapping(bool enable) override;
    void setTextureWrapMode(int mode) override;
    void setDrawColor(float red, float green, float blue, float alpha) override;
    void drawPoint(float x, float y, float r, float g, float b, float a) override;
    void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r,
                  float g, float b, float a) override;
    void drawImageTwoTextures(float sx0, float sy0, float sx1, float sy1, KGraphic *other, float ox0,
                              float oy0, float ox1, float oy1, float x0, float y0, float x1, float y1,
                              bool flipX, bool flipY) override;
    float getTexelScaleX() override;
    float getTexelScaleY() override;

    // The values OpenGL gets for this picture's settings.
    int getGLMinFilter() const;
    int getGLTextureTarget(int index) const { return targets_[index]; }
    unsigned getGLTextureName(int index) const { return names_[index]; }

    // Class-wide operations for the window.
    static void attachDevice(KWindow *window);
    // The window goes away: pictures stop using it (nothing when another window is attached).
    static void detachDevice(const KWindow *window);
    static void endFrame();
    static void drawSolidRect(float x0, float y0, float x1, float y1, float r, float g, float b, float a);
    // The height that turns y-down coordinates into OpenGL's y-up ones (the
    // window's while it draws bars).
    static void setViewHeight(float height);
    static float getViewHeight();
    // The window closes: every OpenGL picture releases its textures.
    static void releaseAllImages();

    // Shared with the OpenGL batches: the batch that last pointed the
    // texture-coordinate and colour arrays at its own storage; pictures point
    // them back at their arrays before they draw.
    static const void *arrayOwner;
    // Binds texture 0 of the picture with its sampling and blend state for a
    // batch draw; false when the picture has no texture.
    bool bindForBatch();
    // Queues quads of a batch (4 corners each, in order around the quad, in OpenGL's coordinates:
    // positions `stride` floats apart, 2 texture coordinates and 4 colour components a corner) behind
    // what is queued already, drawn with texture 0 and the picture's blend; false when the picture
    // has no texture.
    bool queueBatchQuads(const float *positions, int stride, const float *texcoords, const float *colours,
                         int quads);

    // Textured parts of pictures and batches wait in one class-wide stream and are drawn with one call
    // for each run of the same texture and drawing state. Whatever changes other OpenGL state, reads
    // pixels or presents draws them first.
    static void flushPending();
    // Draw calls the stream has made in this process (each is one run).
    static long getStreamDrawCount();
    // Clears the frame to OpenGL's clear colour. With a size (the frame's, while the view puts each unit
    // on one pixel of the window from its lower left corner and nothing but blending decides what a draw
    // writes) the clear waits for what is drawn next and is left out where quads drawn without blending
    // cover the frame; without, it clears at once.
    static void clearFrame(int width, int height);

    // One vertex of that stream: position and texture coordinate as OpenGL takes them (the colours are
    // an array of their own).
    struct StreamVertex {
        float x, y, u, v;
    };

    // Where a texture can show at all: the upright box around every texel whose alpha is not 0, in
    // texels from the texture's top left. Whole when it takes in the texture, empty when every texel is
    // clear.
    struct TexelHull {
        bool whole = true, empty = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // The hull of the texels (RGBA words, rows from the top).
    static TexelHull HullOf(const uint32_t *rgba, int width, int height);
    const TexelHull &getTexelHull(int index) const { return hulls_[index]; }

protected:
    void drawTexturePart(int texture, float tx0, float ty0, float tx1, float ty1, const DrawFrame &frame,
                         float x0, float y0, float x1, float y1, bool flipX, bool flipY, bool blended,
                         float alpha) override;
    void drawTextureTriangles(int texture, const float *xy, const float *uv, int triangles) override;
    bool needsSquareTextures() const override;
    void storeTexture(int index, int width, int height, const uint32_t *rgba) override;
    void storeMipLevel(int level, int width, int height, const uint32_t *rgba) override;
    void releaseTexture(int index) override;
    bool readTexture(int index, std::vector<uint32_t> &rgba) override;
    const char *logPrefix() const override { return "OpenGL: "; }
    void samplingChanged() override;
    bool texturesCurrent() const override;

private:
    bool applyTexture(int index);
    void applyColour(bool blended, float alpha);
    // Room for count vertices of the stream in a run of this texture, blend, sampling and primitive,
    // and for their colours (four components each); opaque: the part's texels and colour are opaque.
    StreamVertex *queue(int texture, bool blended, bool opaque, bool nearest, bool quads, int count,
                        float *&colours);
    // Queues a quad (corners in order around it: OpenGL position and texture coordinate) in one colour,
    // left out where its texture is clear when the blend keeps the frame there.
    struct Corner {
        float x, y, u, v;
    };
    void queueQuad(int texture, bool blended, bool opaque, bool nearest, const Corner corners[4],
                   const float rgba[4]);
    // The quad cut to the texture's hull and what a sample reaches beyond it (filtered or nearest): 4 and
    // the corners of what is left (the quad's own where they stay), 0 when nothing is, -1 when its texels
    // do not follow one upright map.
    int trimToHull(int texture, const Corner corners[4], bool filtered, Corner out[4]) const;
    static void queueColour(const float rgba[4]);
    // Draws the queued run; a waiting clear that it leaves a part of waits on for the next run.
    static void drawRun();
    // Forgets the stream without drawing it (its context is going or gone).
    static void dropPending();
    void activateTarget();
    void deleteTargetObjects();

    unsigned names_[kMaxTiles] = {};
    unsigned contexts_[kMaxTiles] = {}; // the context each texture was made in (see attachDevice)
    int formats_[kMaxTiles];
    int targets_[kMaxTiles];
    int levels_[kMaxTiles] = {};
    bool filterDirty_[kMaxTiles];
    bool wrapDirty_[kMaxTiles];
    // Every texel of the texture is opaque (one without alpha, or every alpha byte 255).
    bool opaque_[kMaxTiles] = {};
    // A picture without alpha stored with four channels, its alpha read as one: software rasterisers
    // sample four bytes a texel faster than three.
    bool alphaOne_[kMaxTiles] = {};
    TexelHull hulls_[kMaxTiles];
    bool colorNotWhite_ = false;
    unsigned framebuffer_ = 0, depthBuffer_ = 0;
};
