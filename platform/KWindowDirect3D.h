// The Direct3D game window on the software device: what the Direct3D 9 and Direct3D 8 windows share
// (creation, the device-reset sequence, the flip's device steps, the 2D view, clipping, the 3D pass and
// the back-buffer read-back). The variants (d3d9/KWindowD3D9, d3d8/KWindowD3D) add their library, log
// prefix and the decisions in which the two differ. Made by KFactory; main thread only.
#pragma once

#include "host/softdevice/SoftTypes.h"
#include "platform/KDirect3DShared.h"
#include "platform/KWindow.h"

#include <memory>
#include <vector>

namespace Host {
class SoftLibrary;
class SoftDevice;
} // namespace Host

class KWindowDirect3D : public KWindow {
public:
    KWindowDirect3D(const char *logPrefix, Host::SoftFlavour flavour, KDirect3DShared &shared,
                    bool depthBufferWanted);
    ~KWindowDirect3D() override;

    bool createWindowAndDevice(int width, int height, int bitDepth, bool windowed, const char *title,
                               int unused = 0) override;
    bool toggleFullScreen(bool fullScreen) override;
    int getTotalVideoMemoryKb() override;
    int getFreeVideoMemoryKb() override;
    void setMaxFrameRate(int rate) override;
    void setClearColor(float r, float g, float b, float a) override;
    void setView2D(float x, float y, float angle, float scale, bool clear) override;
    void setTransform2D(const float matrix[16]) override;
    void setClipRect(bool enable, float x1, float y1, float x2, float y2, bool setViewport) override;
    void beginPass3D(bool clearDepth, bool depthWrite, int cullMode) override;
    void setMatrix(int kind, const float matrix[16]) override;
    void setAmbientLight(float r, float g, float b, float a) override;
    void setLight(int index, const KLight *light) override;
    void setMaterialColor(float r, float g, float b, float a) override;
    void endPass3D() override;
    void setPixelShader(KPixelShader *shader) override;
    void setAlphaTest(bool enable, uint8_t reference) override;

    // For the renderer's pictures, batches and shaders.
    Host::SoftDevice *device() const { return device_.get(); }
    bool isResetting() const { return resetting_; }
    void setResetting(bool on) { resetting_ = on; }
    // The device draws now: not resetting and not lost.
    bool deviceUsable();
    bool hasDepthBuffer() const { return params_.autoDepth; }
    bool textureFormatUsable(int format) const { return textureFormats_[format]; }
    bool renderTargetFormatUsable(int format) const { return renderTargetFormats_[format]; }
    void setTextureFormatUsable(int format, bool usable) { textureFormats_[format] = usable; }
    // Drawing into a picture: the 2D view and the area take the picture's and its texture's sizes.
    void beginRenderingIntoPicture(int width, int height, int textureWidth, int textureHeight);
    void endRenderingIntoPicture();
    bool isRenderingIntoPicture() const { return intoPicture_; }
    // The game area of the back buffer (or the picture's texture while drawing into one).
    Host::SoftViewport areaViewport() const;
    void endSceneIfOpen();
    void beginSceneIfClosed();
    // The game area of the back buffer as RGBA pixels (alpha 255) at width x height; false after the
    // failure's log line.
    bool getBackBufferAsImage(int width, int height, std::vector<uint32_t> &pixels);
    int getLostCounter() const { return lostCounter_; }
    const Host::SoftPresentParams &presentParams() const { return params_; }

protected:
    KDirect3DShared &shared() const { return shared_; }

    // ---- What the variants decide. ----
    virtual const char *libraryName() const = 0;
    virtual void logCreateDeviceFailure(Host::SoftResult result, Host::SoftFormat format) = 0;
    // Presents wait for the vertical blank.
    virtual bool presentsWithVsync() const = 0;
    // After a present in full screen: waits until the device has finished the frame.
    virtual void waitForDevice() = 0;
    // TestCooperativeLevel answered that the device is lost (not yet resettable).
    virtual void deviceLostInFlip() {}
    // Resets a full-screen switch tries before it gives up (0: while the device answers it is lost).
    virtual int toggleResetAttempts() const = 0;
    virtual unsigned toggleResetPauseMs() const = 0;
    // The back buffer is read through a system-memory copy (else it is locked directly).
    virtual bool readsBackThroughCopy() const = 0;

    void presentFrame() override;
    bool frameContinues() override;
    void areaResized() override;
    void prepareNextFrame() override;
    void beginScreenSpace() override;
    void endScreenSpace() override;
    bool readGameArea(uint32_t *pixels) override;

    // Releases the renderer's device objects (pictures: render targets only unless all).
    void releaseDeviceObjects(bool allPictures);
    // Steps 4 and 5 of the reset sequence: default state, cleared frames, viewport, view, restore.
    void afterReset(uint32_t clearColor);
    // The whole reset sequence; false when Reset failed (logged by the caller).
    Host::SoftResult resetSequence(uint32_t clearColor);
    void applyDefaultRenderState();
    void updatePresentInterval();
    void sleepMs(unsigned ms);

    std::unique_ptr<Host::SoftLibrary> library_;
    std::unique_ptr<Host::SoftDevice> device_;
    Host::SoftFlavour flavour_;
    KDirect3DShared &shared_;
    Host::SoftPresentParams params_;
    bool resetting_ = false, sceneBegun_ = false;
    int requestedBitDepth_ = -1;
    int lostCounter_ = 0;
    uint64_t videoMemory_ = 0;
    bool textureFormats_[K_D3D_FORMAT_COUNT] = {};
    bool renderTargetFormats_[K_D3D_FORMAT_COUNT] = {};
    uint32_t clearArgb_ = 0;

private:
    void cleanUp();
    void viewFromS2(float extraX, float extraY);
    void clipOff();
    bool requirementsMet();

    float s2_[16];
    int viewWidth_ = 0, viewHeight_ = 0;
    bool intoPicture_ = false;
    int savedGameWidth_ = 0, savedGameHeight_ = 0;
    float clip_[4] = {};
    bool materialWhite_ = true;
};
