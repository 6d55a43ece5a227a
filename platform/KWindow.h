// The game window and its render device: one top-level window, windowed or full screen, whose back
// buffer everything is drawn into and whose window procedure turns window messages into input events.
// This class holds what every renderer shares (geometry, 4:3 correction, cursor confinement, the flip's
// order, frame pacing, the mode switch's common half); the variants add their device. Made by KFactory,
// owned by the application; main thread only.
#pragma once

#include "platform/KObjectBase.h"
#include "platform/KUserInput.h"

#include <cstdint>
#include <memory>

namespace Host {
class Window;
struct WindowMessage;
} // namespace Host

class KPixelShader;

struct KDisplayMode {
    int width, height, bitsPerPixel, refreshRate;
};

struct KLight {
    int type; // 1 directional, anything else a point light
    float color[4];
    float position[3];
    float direction[3];
    float attenuation[3];
};

using KWindowMessageHook = bool (*)(void *windowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam);
using KDisplayModeCallback = bool (*)(const KDisplayMode *mode);
using KPixelFilter = void (*)(int x, int y, int &red, int &green, int &blue);

class KWindow : public KObjectBase {
public:
    KWindow(const char *logPrefix, bool depthBufferWanted);
    ~KWindow() override;
    KWindow(const KWindow &) = delete;
    KWindow &operator=(const KWindow &) = delete;

    static KWindow *currentWindow;

    virtual void setAspectCorrection(bool enable);
    virtual void setRequirements(int minTextureSize, int minVideoMemory, int flags);
    // The desktop's size in pixels (what the screen shows without the game). Works before any window
    // exists; false, sizes untouched, when no display can be asked.
    static bool getDesktopSize(int &width, int &height);
    virtual int getScreenWidth();
    virtual int getScreenHeight();
    virtual int getDisplayRefreshRate();
    virtual bool fitsDesktop(int width, int height);
    virtual bool createWindowAndDevice(int width, int height, int bitDepth, bool windowed, const char *title,
                                       int unused = 0) = 0;
    virtual bool toggleFullScreen(bool fullScreen);
    virtual void setTitle(const char *title);
    virtual void setFadeLevel(float level);
    virtual void reservedSlot11(int) {}
    virtual void reservedSlot12(int) {}
    virtual bool isQuitRequested();
    virtual void setQuitRequested(bool quit);
    virtual void terminate();
    virtual bool hasFocus();
    virtual void *getWindowHandle();
    virtual bool isAccelerated() { return true; }
    virtual bool isLetterboxed();
    virtual void minimize();
    virtual void restore();
    virtual int getWidth();
    virtual int getHeight();
    virtual int getClientWidth();
    virtual int getClientHeight();
    virtual int getBitDepth();
    virtual int getTotalVideoMemoryKb() { return -1; }
    virtual int getFreeVideoMemoryKb() { return 0; }
    virtual void getAdapterName(char *buffer, int size);
    virtual bool getMaxTextureSize(int *width, int *height);
    virtual bool supportsNonSquareTextures();
    virtual void reservedSlot32(int) {}
    virtual void setMaxFrameRate(int rate);
    virtual void resetFrameTiming();
    virtual double getAverageFrameTime();
    virtual void setClearColor(float r, float g, float b, float a);
    virtual void setView2D(float /*x*/, float /*y*/, float /*angle*/, float /*scale*/, bool /*clear*/) {}
    virtual void resetView2D();
    virtual void setTransform2D(const float * /*matrix*/) {}
    virtual void setClipRect(bool /*enable*/, float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/,
                             bool /*setViewport*/) {}
    virtual void beginPass3D(bool /*clearDepth*/, bool /*depthWrite*/, int /*cullMode*/) {}
    virtual void setMatrix(int /*kind*/, const float * /*matrix*/) {}
    virtual void setAmbientLight(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}
    virtual void setLight(int /*index*/, const KLight * /*light*/) {}
    virtual void setMaterialColor(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}
    virtual void endPass3D() {}
    virtual void pumpWindowMessages();
    virtual void flipBackBuffer(bool waitWhileInBackground);
    virtual void setMessageCallback(KWindowMessageHook hook);
    virtual void setPointerEventCallback(KWindowEventCallback callback);
    virtual void setSoftwareCursor(bool on);
    virtual bool isMouseInside();
    virtual void setCursor(void *cursor);
    virtual bool saveBackBuffer(const wchar_t *path, int format, int width, int height);
    virtual bool saveBackBuffer(const char *path, int format, int width, int height);
    virtual void setPixelShader(KPixelShader *shader);
    virtual void setPixelShaderConstant(int /*index*/, const float * /*value*/) {}
    virtual void enumerateDisplayModes(KDisplayModeCallback callback);
    virtual bool isPointerEmulation();
    virtual void setPointerEmulation(bool on);
    virtual void suspendFullScreen();
    virtual float getDisplayScale() { return 1.0f; }
    virtual void setAlphaTest(bool /*enable*/, uint8_t /*reference*/) {}

    // Shared state the pictures and the input state read.
    bool isFullScreen() const { return fullScreen_; }
    bool isAreaCorrected() const { return areaCorrected_; }
    int getAreaX() const { return areaX_; }
    int getAreaY() const { return areaY_; }
    float getAreaScale() const { return areaScale_; }
    int getModeWidth() const { return modeWidth_; }
    int getModeHeight() const { return modeHeight_; }
    const float *getClearColor() const { return clearColor_; }
    Host::Window *getHostWindow() const { return host_.get(); }
    KWindowEventCallback getEventCallback() const { return eventCallback_; }
    // The window procedure: translates one message into input events and does the window's own handling.
    intptr_t windowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // The platform clock and the pacing sleep; tests replace them to step time without waiting.
    using ClockFunction = uint32_t (*)();
    using SleepFunction = void (*)(unsigned ms);
    static void setClock(ClockFunction now, SleepFunction sleep);
    static uint32_t clockNow();

    // The 4:3 correction as the window applies it in full screen (no log).
    struct AreaGeometry {
        int width, height, x, y;
        float scale;
        bool widescreen, corrected;
        int modeWidth, modeHeight;
        int branch; // 0 off, 1 widescreen, 2 narrow, 3 already 4:3
    };
    static AreaGeometry computeAspectCorrection(int width, int height, int desktopWidth, int desktopHeight,
                                                bool enabled, bool narrowNeedsWideDesktop);
    // Cursor confinement rectangle (inclusive) and client-to-game mapping of a corrected full screen.
    struct Confinement {
        int x0, y0, x1, y1;
        int offsetX, offsetY;
        float scale;
    };
    Confinement computeConfinement() const;

protected:
    // Renderer steps of the shared algorithms.
    virtual void presentFrame() = 0;
    virtual void prepareNextFrame() {}
    // After presenting and pumping the messages, before the flip waits while the window is in the
    // background: what a renderer does the moment it finds itself behind another window.
    virtual void messagesPumped() {}
    // After presenting and the background wait: false ends the flip there (a lost device neither paces
    // nor begins a new frame).
    virtual bool frameContinues() { return true; }
    // Frames a second the flip paces to (0 or less: no pacing).
    virtual int pacingRate() const { return maxFrameRate_; }
    // Step 4 of the flip: makes the whole back buffer the target for the bars, then returns to the area.
    virtual void beginScreenSpace() {}
    virtual void endScreenSpace() {}
    virtual bool confinesBeforeFlip() const { return false; }
    // Reads the game area of the back buffer as RGBA pixels, rows from the top. False when unreadable.
    virtual bool readGameArea(uint32_t * /*pixels*/) { return false; }
    // The game area moved or changed its size within a full-screen window: the renderer draws into it
    // from the next frame on.
    virtual void areaResized() {}

    void log(const char *format, ...) const __attribute__((format(printf, 2, 3)));
    // Sleeps through the pacing sleep (tests replace it with setClock).
    static void pause(unsigned ms);
    void applyAspectCorrection(int desktopWidth, int desktopHeight, bool narrowNeedsWideDesktop);
    void setArea(const AreaGeometry &g);
    // A full-screen window that the desktop left at another size than its mode (a desktop without a
    // window manager keeps the windowed size): the game is fitted into the size the window really has.
    void fitAreaToClient();
    void confineCursor();
    // The end of a mode switch: a cursor the engine hides, shown over the frame, is hidden again.
    void hideCursorLeftOverFrame();
    // Opens the host window for the game (steps 5 to 9 of creation). False after logging the failure.
    bool openHostWindow(const char *title, bool visible);
    void windowedPlacement(int &x, int &y, int &width, int &height) const;
    void drawSolidRect(float x0, float y0, float x1, float y1, float r, float g, float b, float a);
    bool checkRequirements(int deviceMaxWidth, int deviceMaxHeight);
    bool writePicture(const char *path, int format, int width, int height);

    static void hostMessage(void *user, const Host::WindowMessage &message);

    const char *logPrefix_;
    bool silent_ = false; // logs nothing (the acceleration probe)
    std::unique_ptr<Host::Window> host_;

    bool depthBufferWanted_;
    bool openGLContext_ = true; // false: the window gets no OpenGL context (a software device presents)
    bool aspectCorrection_ = false;
    int minTextureSize_ = 512, minVideoMemory_ = 4194304, requirementFlags_ = 0;
    void *cursor_ = nullptr;
    int gameWidth_ = 0, gameHeight_ = 0;
    int areaWidth_ = 0, areaHeight_ = 0, areaX_ = 0, areaY_ = 0;
    float areaScale_ = 1.0f;
    bool widescreen_ = false, areaCorrected_ = false;
    bool fullScreen_ = false, returnToFullScreen_ = false, skipNextBackgroundWait_ = false;
    int modeWidth_ = 0, modeHeight_ = 0;
    int clientWidth_ = 0, clientHeight_ = 0; // as the desktop last reported it
    bool clientSizeReported_ = false;
    int bitDepth_ = 32, refreshRate_ = 60;
    int maxFrameRate_ = 0;
    int64_t lastFlipTime_ = -1;
    float pacingRemainder_ = 0.0f;
    double frameTimes_[8] = {};
    int frameTimeCount_ = 0;
    double averageFrameTime_ = 0.0;
    float fadeLevel_ = 1.0f;
    float clearColor_[4] = {0, 0, 0, 1};
    bool clipActive_ = false;
    bool quitRequested_ = false;
    KWindowMessageHook messageHook_ = nullptr;
    KWindowEventCallback eventCallback_ = nullptr;
    char title_[256] = {};
    char adapterName_[256] = {};
    int maxTextureWidth_ = 0, maxTextureHeight_ = 0;
    bool nonSquareTextures_ = false;
    bool softwareCursor_ = false, mouseOverFrame_ = false, pointerEmulation_ = false;
    bool alphaTestSupported_ = false, alphaTestOn_ = false;
    uint8_t alphaTestReference_ = 0;
    KPixelShader *pixelShader_ = nullptr;
};
