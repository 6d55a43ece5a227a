// The OpenGL game window: the shared window behaviour on an OpenGL (compatibility) context of the host
// window, the capability probe that the OpenGL pictures and batches rely on, and the 2D and 3D view
// set-up. Render targets are framebuffer objects. Made by KFactory for renderer type 1; main thread only.
#pragma once

#include "platform/KWindow.h"

#include <vector>

class KWindowGL : public KWindow {
public:
    explicit KWindowGL(bool depthBufferWanted);
    ~KWindowGL() override;

    // The window that set up the OpenGL context last (pictures, batches and pixel shaders draw into it).
    static KWindowGL *currentGLWindow;

    bool createWindowAndDevice(int width, int height, int bitDepth, bool windowed, const char *title,
                               int unused = 0) override;
    bool toggleFullScreen(bool fullScreen) override;
    bool isAccelerated() override;
    int getTotalVideoMemoryKb() override { return -1; }
    int getFreeVideoMemoryKb() override { return 0; }
    void setMaxFrameRate(int rate) override;
    void setView2D(float x, float y, float angle, float scale, bool clear) override;
    void setTransform2D(const float matrix[16]) override;
    void setClipRect(bool enable, float x1, float y1, float x2, float y2, bool setViewport) override;
    void beginPass3D(bool clearDepth, bool depthWrite, int cullMode) override;
    void setMatrix(int kind, const float matrix[16]) override;
    void setAmbientLight(float r, float g, float b, float a) override;
    void setLight(int index, const KLight *light) override;
    void setMaterialColor(float r, float g, float b, float a) override;
    void endPass3D() override;
    void setAlphaTest(bool enable, uint8_t reference) override;
    void setPixelShader(KPixelShader *shader) override;
    void setPixelShaderConstant(int index, const float *value) override;
    KPixelShader *getPixelShader() const { return pixelShader_; }

    // Capabilities found by creation.
    bool hasRectangleTextures() const { return nonSquareTextures_; }
    // Texture swizzles (a texture's alpha read as one).
    bool hasTextureSwizzle() const { return textureSwizzle_; }
    bool hasVerticalSyncControl() const { return vsyncControl_; }
    bool hasMultitexture() const { return multitexture_; }
    int getClampMode() const { return clampMode_; } // 0 none, 1 SGIS extension, 2 version 1.2 or EXT
    bool hasRenderTargets() const { return renderTargets_; }
    bool hasVertexBuffers() const { return vertexBuffers_; }
    bool hasPixelShaders() const { return pixelShaders_; }
    // Stops using fragment programs, as on a driver without them, or uses them again when creation
    // found them; tests stand for such drivers with it.
    void restrictPixelShaders(bool restricted);
    bool hasAlphaTest() const { return alphaTestSupported_; }
    double getGLVersion() const { return glVersion_; }

    // Drawing into a picture: the 2D view takes the picture's texture size until the end, which returns
    // to the game size, the game area's viewport and, when the window letterboxes, its scissor box.
    void beginRenderingIntoPicture(int textureWidth, int textureHeight);
    void endRenderingIntoPicture();
    bool isRenderingIntoPicture() const { return renderingIntoPicture_; }
    // True while the 2D view puts each game pixel on one whole pixel of the frame (no turn, scale,
    // fractional shift or stretched viewport): a part drawn unscaled at whole coordinates then samples
    // texel centres only, where filtering cannot change a texel.
    bool isPixelExact() const { return viewExact_ && !clipViewport_; }
    // True while a draw writes the colour and alpha that its texels and colours give (no pixel shader, no
    // 3D pass with its lighting and depth test).
    bool drawsPlainColours() const { return !pixelShader_ && !pass3D_; }
    int getViewWidth() const { return viewWidth_; }
    int getViewHeight() const { return viewHeight_; }
    // The game area of the back buffer as RGBA pixels (rows from the top, alpha 255).
    bool readBackBufferArea(std::vector<uint32_t> &pixels);

    // Parses the version string as a number (1.0 when absent or unreadable).
    static double parseVersion(const char *version);
    // True for a renderer name of a software rasteriser.
    static bool isSoftwareRenderer(const char *renderer);

protected:
    void presentFrame() override;
    void beginScreenSpace() override;
    void endScreenSpace() override;
    bool confinesBeforeFlip() const override { return true; }
    bool readGameArea(uint32_t *pixels) override;
    void areaResized() override;

private:
    void cleanUp();
    void detachEngine();
    void areaViewport();
    // Drawing kept inside the game area where bars surround it.
    void areaScissor();
    void setGameArea();
    void setPictureViewHeight(float height);

    bool probe_ = false;
    bool accelerated_ = false, probeDone_ = false, probeResult_ = false;
    bool vsyncControl_ = false, multitexture_ = false, renderTargets_ = false, vertexBuffers_ = false,
         pixelShaders_ = false, pixelShadersFound_ = false;
    int clampMode_ = 0;
    double glVersion_ = 1.0;
    int viewWidth_ = 0, viewHeight_ = 0;
    bool renderingIntoPicture_ = false;
    bool viewExact_ = false, clipViewport_ = false, screenSpaceSavedExact_ = false;
    bool pass3D_ = false; // lighting or the depth test may be on
    bool textureSwizzle_ = false;
    float pictureViewHeight_ = 0;
    float projection_[16], view_[16];
};
