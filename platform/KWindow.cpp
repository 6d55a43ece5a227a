/*
 * Keeps a game of fixed size on screen in a host window: it opens the window, scales the game area
 * into a full-screen desktop, maps the mouse to match and ends each frame with a paced flip. The
 * geometry starts in computeAspectCorrection, whose result setArea stores; cursor confinement, the
 * black bars and picture saving then read those area fields. flipBackBuffer drives the frame, from
 * covering the bars and presenting to pumping messages, pacing and averaging the frame time. The
 * area must be set before a full-screen window is opened, because openHostWindow takes its size
 * from modeWidth_ and modeHeight_.
 */
#include "platform/KWindow.h"

#include "host/HostFiles.h"
#include "host/HostUtf8.h"
#include "host/HostWindow.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/KWindowPictureLayer.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

KWindow *KWindow::currentWindow = nullptr;

namespace {
// Both replacements are shared by all windows; null selects the built-in clock or sleep.
KWindow::ClockFunction gClock = nullptr;
KWindow::SleepFunction gSleep = nullptr;

// Narrow text widened byte by byte (bytes 128..255 become U+0080..U+00FF), as UTF-8 for the host.
std::string WidenBytesToUtf8(const char *text, size_t maxBytes) {
    std::wstring wide;
    // A null text gives an empty string. The cast to unsigned char keeps bytes above 127 from
    // being sign-extended: byte 0xE9 must become U+00E9, not a negative or huge wide character.
    for (size_t i = 0; text && text[i] && i < maxBytes; ++i)
        wide.push_back(static_cast<unsigned char>(text[i]));
    return Host::WideToUtf8(wide);
}
} // namespace

// The pacing loop in flipBackBuffer ends only when the clock has moved on, so a replaced clock
// must advance by itself or through the replaced sleep.
void KWindow::setClock(ClockFunction now, SleepFunction sleep) {
    gClock = now;
    gSleep = sleep;
}

uint32_t KWindow::clockNow() {
    return gClock ? gClock() : KMiscTools::getElapsedMs();
}

static void PaceSleep(unsigned ms) {
    if (gSleep)
        gSleep(ms);
    else
        Host::SleepMs(ms);
}

void KWindow::pause(unsigned ms) {
    PaceSleep(ms);
}

KWindow::KWindow(const char *logPrefix, bool depthBufferWanted)
    : logPrefix_(logPrefix), host_(std::make_unique<Host::Window>()), depthBufferWanted_(depthBufferWanted) {}

// host_ is destroyed after this body, so the callbacks are cleared first. currentWindow is left
// alone when another window has taken it over.
KWindow::~KWindow() {
    messageHook_ = nullptr;
    eventCallback_ = nullptr;
    if (currentWindow == this) currentWindow = nullptr;
}

void KWindow::log(const char *format, ...) const {
    if (silent_) return;
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    // The finished message is passed as an argument, so a percent sign in it is not read as a
    // format again. Text beyond 1023 characters was already cut by vsnprintf.
    KLog::write("%s%s", logPrefix_, message);
}

void KWindow::setAspectCorrection(bool enable) {
    aspectCorrection_ = enable;
}

void KWindow::setRequirements(int minTextureSize, int minVideoMemory, int flags) {
    minTextureSize_ = minTextureSize;
    minVideoMemory_ = minVideoMemory;
    requirementFlags_ = flags;
}

// On failure the outputs stay as they were; getScreenWidth and getScreenHeight rely on that case
// to report 0, which makes fitsDesktop refuse a window of ordinary size.
bool KWindow::getDesktopSize(int &width, int &height) {
    Host::DisplayMode mode;
    if (!Host::GetDesktopMode(mode)) return false;
    width = mode.width;
    height = mode.height;
    return true;
}

int KWindow::getScreenWidth() {
    int width = 0, height = 0;
    return getDesktopSize(width, height) ? width : 0;
}

int KWindow::getScreenHeight() {
    int width = 0, height = 0;
    return getDesktopSize(width, height) ? height : 0;
}

// In full screen the stored rate counts; in a window the desktop's rate does, with the stored one
// as fallback.
int KWindow::getDisplayRefreshRate() {
    if (fullScreen_) return refreshRate_;
    Host::DisplayMode mode;
    return Host::GetDesktopMode(mode) ? mode.refreshRate : refreshRate_;
}

bool KWindow::fitsDesktop(int width, int height) {
    int extraWidth = 0, extraHeight = 0;
    Host::WindowFrameExtra(extraWidth, extraHeight);
    return getScreenWidth() >= width + extraWidth && getScreenHeight() >= height + extraHeight;
}

void KWindow::setTitle(const char *title) {
    // Without a host window the title is dropped, not remembered for later.
    if (!host_->exists()) return;
    std::snprintf(title_, sizeof(title_), "%s", title ? title : "");
    host_->setTitle(WidenBytesToUtf8(title_, 255).c_str());
}

void KWindow::setFadeLevel(float level) {
    fadeLevel_ = level;
}

bool KWindow::isQuitRequested() {
    return quitRequested_;
}

void KWindow::setQuitRequested(bool quit) {
    quitRequested_ = quit;
}

void KWindow::terminate() {
    quitRequested_ = true;
}

bool KWindow::hasFocus() {
    return host_->exists() && host_->hasFocus();
}

// The handle is the Host::Window object, not one of the operating system, and is null while no
// window exists.
void *KWindow::getWindowHandle() {
    return host_->exists() ? host_.get() : nullptr;
}

// Follows the wide-desktop case, which has bars at the sides or, at equal aspect ratios, none.
// Bars above and below leave it false.
bool KWindow::isLetterboxed() {
    return widescreen_;
}

void KWindow::minimize() {
    host_->minimize();
}

void KWindow::restore() {
    host_->restore();
}

int KWindow::getWidth() {
    return gameWidth_;
}
int KWindow::getHeight() {
    return gameHeight_;
}
// This is the scaled game area, not the whole client area. An 800x600 game on a 1920x1200 desktop
// gives 1600 here, while getWidth still gives 800.
int KWindow::getClientWidth() {
    return areaWidth_;
}
int KWindow::getClientHeight() {
    return areaHeight_;
}
int KWindow::getBitDepth() {
    return bitDepth_;
}

void KWindow::getAdapterName(char *buffer, int size) {
    if (!buffer || size <= 0) return;
    // Zero-filling the buffer and copying at most size - 1 characters guarantees a terminator,
    // which strncpy alone does not for a long name.
    std::memset(buffer, 0, static_cast<size_t>(size));
    std::strncpy(buffer, adapterName_, static_cast<size_t>(size - 1));
}

bool KWindow::getMaxTextureSize(int *width, int *height) {
    if (width) *width = maxTextureWidth_;
    if (height) *height = maxTextureHeight_;
    return true;
}

bool KWindow::supportsNonSquareTextures() {
    return nonSquareTextures_;
}

void KWindow::setMaxFrameRate(int rate) {
    maxFrameRate_ = rate;
}

void KWindow::resetFrameTiming() {
    // -1 marks that there is no previous flip. The next flip then skips pacing and records a frame
    // time of 0, so time spent in the background does not count as one long frame.
    lastFlipTime_ = -1;
    for (double &entry : frameTimes_)
        entry = 0;
    frameTimeCount_ = 0;
    averageFrameTime_ = 0;
}

double KWindow::getAverageFrameTime() {
    // With no usable average yet, 60 frames a second are assumed, about 16.7 ms, so callers never
    // get 0.
    return averageFrameTime_ > 0 ? averageFrameTime_ : 1000.0 / 60.0;
}

void KWindow::setClearColor(float r, float g, float b, float a) {
    clearColor_[0] = r;
    clearColor_[1] = g;
    clearColor_[2] = b;
    clearColor_[3] = a;
}

void KWindow::resetView2D() {
    setView2D(0, 0, 0, 1, false);
}

void KWindow::pumpWindowMessages() {
    host_->pump();
}

void KWindow::setMessageCallback(KWindowMessageHook hook) {
    messageHook_ = hook;
}

void KWindow::setPointerEventCallback(KWindowEventCallback callback) {
    eventCallback_ = callback;
}

void KWindow::setSoftwareCursor(bool on) {
    softwareCursor_ = on;
}

bool KWindow::isMouseInside() {
    return hasFocus() && !mouseOverFrame_;
}

void KWindow::setCursor(void *cursor) {
    cursor_ = cursor;
}

void KWindow::setPixelShader(KPixelShader *shader) {
    pixelShader_ = shader;
}

bool KWindow::isPointerEmulation() {
    return pointerEmulation_;
}

void KWindow::setPointerEmulation(bool on) {
    pointerEmulation_ = on;
    KUserInput::setPointerEmulation(on);
}

void KWindow::suspendFullScreen() {
    if (!fullScreen_) return;
    // The flag is set after leaving full screen; the next flip that runs to its end consumes it
    // and switches back.
    toggleFullScreen(false);
    returnToFullScreen_ = true;
}

void KWindow::enumerateDisplayModes(KDisplayModeCallback callback) {
    std::vector<Host::DisplayMode> modes;
    Host::ListDisplayModes(modes);
    for (const Host::DisplayMode &mode : modes) {
        if (mode.bitsPerPixel <= 14) continue;
        const KDisplayMode record{mode.width, mode.height, mode.bitsPerPixel, mode.refreshRate};
        // The callback ends the listing by returning false.
        if (callback && !callback(&record)) break;
    }
}

// ---- Geometry ----

KWindow::AreaGeometry KWindow::computeAspectCorrection(int w, int h, int dw, int dh, bool enabled,
                                                       bool narrowNeedsWideDesktop) {
    // The starting value is the uncorrected area: game size, no offset, scale 1, branch 0. It is
    // returned as it stands when correction is off or a size is not positive, which also keeps the
    // divisions below from a zero height.
    AreaGeometry g{w, h, 0, 0, 1.0f, false, false, w, h, 0};
    if (!enabled || w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return g;
    const float gameAspect = static_cast<float>(w) / static_cast<float>(h);
    const float desktopAspect = static_cast<float>(dw) / static_cast<float>(dh);
    // The desktop is at least as wide as the game, so the height decides the scale. For 800x600 on
    // 1920x1200 the scale is 2, the area 1600x1200 and x is 160. From an aspect ratio of 2.14 on,
    // this case does not apply.
    if (gameAspect <= desktopAspect && desktopAspect < 2.14f) {
        g.branch = 1;
        g.scale = static_cast<float>(dh) / static_cast<float>(h);
        g.width = static_cast<int>(std::floor(g.scale * static_cast<float>(w)));
        g.height = static_cast<int>(std::floor(static_cast<float>(h) * g.scale));
        g.x = (dw - g.width) / 2;
        g.widescreen = g.corrected = true;
        g.modeWidth = dw;
        g.modeHeight = dh;
    } else if (desktopAspect < gameAspect - 0.01f && (!narrowNeedsWideDesktop || desktopAspect > 1.0f)) {
        // The desktop is narrower than the game, so the width decides the scale. For 800x600 on
        // 1280x1024 the scale is 1.6, the area 1280x960 and y is 32. The 0.01 margin keeps nearly
        // equal ratios out of this case.
        g.branch = 2;
        g.scale = static_cast<float>(dw) / static_cast<float>(w);
        g.width = static_cast<int>(std::floor(static_cast<float>(w) * g.scale));
        g.height = static_cast<int>(std::floor(g.scale * static_cast<float>(h)));
        g.y = (dh - g.height) / 2;
        g.corrected = true;
        g.modeWidth = dw;
        g.modeHeight = dh;
    } else {
        // Nothing is scaled and the mode stays at the game size. A 3440x1440 desktop, ratio 2.39,
        // ends here with an 800x600 game.
        g.branch = 3;
    }
    return g;
}

void KWindow::applyAspectCorrection(int dw, int dh, bool narrowNeedsWideDesktop) {
    const AreaGeometry g =
        computeAspectCorrection(gameWidth_, gameHeight_, dw, dh, aspectCorrection_, narrowNeedsWideDesktop);
    switch (g.branch) {
    case 0:
        log("actual game window: %d x %d", gameWidth_, gameHeight_);
        break;
    case 1:
        log("desktop dimensions are %dx%d: widescreen", dw, dh);
        break;
    case 2:
        log("desktop dimensions are %dx%d: narrow", dw, dh);
        break;
    default:
        log("desktop dimensions are %dx%d: 4:3 screen", dw, dh);
        break;
    }
    setArea(g);
    if (g.branch == 1 || g.branch == 2)
        log("enabling 4:3 aspect correction, actual game window resized to %dx%d", areaWidth_, areaHeight_);
}

void KWindow::setArea(const AreaGeometry &g) {
    areaWidth_ = g.width;
    areaHeight_ = g.height;
    areaX_ = g.x;
    areaY_ = g.y;
    areaScale_ = g.scale;
    widescreen_ = g.widescreen;
    areaCorrected_ = g.corrected;
    modeWidth_ = g.modeWidth;
    modeHeight_ = g.modeHeight;
}

void KWindow::fitAreaToClient() {
    // Cleared before the early returns, so each report is handled once even when nothing has to
    // change.
    clientSizeReported_ = false;
    // A desktop size that tests simulate has no window of that size behind it.
    if (!fullScreen_ || clientWidth_ <= 0 || clientHeight_ <= 0 || Host::DesktopSizeOverridden()) return;
    if (clientWidth_ == modeWidth_ && clientHeight_ == modeHeight_) return;
    log("the full-screen window is %dx%d, not %dx%d: the game area is fitted into it", clientWidth_,
        clientHeight_, modeWidth_, modeHeight_);
    // Whatever the correction setting, a game larger or smaller than the window is scaled into it.
    setArea(computeAspectCorrection(gameWidth_, gameHeight_, clientWidth_, clientHeight_, true, false));
    // Both calls depend on the fields setArea has just stored, so they must follow it.
    areaResized();
    confineCursor();
}

// Yields the cursor's limits in client pixels together with the offset and scale that turn them
// into game coordinates.
KWindow::Confinement KWindow::computeConfinement() const {
    const bool hidden = KUserInput::isCursorHidden();
    // With no correction, or with a hidden cursor and an area at least as high as the game, client
    // pixels map one to one to game coordinates, and the limits are the game's own size.
    if (!areaCorrected_ || (hidden && areaHeight_ >= gameHeight_))
        return {0, 0, gameWidth_ - 1, gameHeight_ - 1, 0, 0, 1.0f};
    // For 800x600 shown as 1600x1200 at x 160, the cursor may move from 160 to 1759 and the scale
    // is 0.5: client x 960 becomes (960 - 160) * 0.5 = 400.
    return {areaX_,
            areaY_,
            areaX_ + areaWidth_ - 1,
            areaY_ + areaHeight_ - 1,
            areaX_,
            areaY_,
            static_cast<float>(gameHeight_) / static_cast<float>(areaHeight_)};
}

void KWindow::confineCursor() {
    if (!fullScreen_) return;
    // The game position is read before the mapping changes. Once a new mapping is in force the
    // mouse is set back to it, otherwise the same client position would suddenly mean another
    // place in the game.
    const int gameX = KUserInput::getMouseXRounded();
    const int gameY = KUserInput::getMouseYRounded();
    const Confinement c = computeConfinement();
    host_->confineCursor(c.x0, c.y0, c.x1, c.y1);
    if (KUserInput::getWindow() == this && KUserInput::setViewTransform(c.offsetX, c.offsetY, c.scale))
        KUserInput::setMousePosition(gameX, gameY);
}

void KWindow::hideCursorLeftOverFrame() {
    if (!mouseOverFrame_) return;
    if (KUserInput::isCursorHidden()) {
        // The loop repeats until the returned value is negative, since one call may not be enough
        // to hide the cursor.
        while (Host::ShowCursor(false) >= 0) {
        }
    }
    mouseOverFrame_ = false;
}

void KWindow::windowedPlacement(int &x, int &y, int &width, int &height) const {
    int extraWidth = 0, extraHeight = 0;
    Host::WindowFrameExtra(extraWidth, extraHeight);
    Host::DisplayMode desktop;
    Host::GetDesktopMode(desktop);
    width = gameWidth_;
    height = gameHeight_;
    // The frame is centred; the client area sits inside it.
    x = (desktop.width - (width + extraWidth)) / 2 + extraWidth / 2;
    // Half the extra width is taken as the side border, and the same again as the bottom border;
    // the rest of the extra height lies above the client area. With extras of 16 and 39, an
    // 800x600 game on 1920x1080 gets x = 552 + 8 = 560 and y = 220 + 31 = 251.
    y = (desktop.height - (height + extraHeight)) / 2 + (extraHeight - extraWidth / 2);
}

bool KWindow::openHostWindow(const char *title, bool visible) {
    int x = 0, y = 0, width = 0, height = 0;
    windowedPlacement(x, y, width, height);
    if (fullScreen_) {
        x = y = 0;
        width = modeWidth_;
        height = modeHeight_;
    }
    std::snprintf(title_, sizeof(title_), "%s", title ? title : "");
    const Host::Window::CreateResult result =
        host_->create(WidenBytesToUtf8(title_, 255).c_str(), x, y, width, height, false, bitDepth_,
                      depthBufferWanted_ ? 16 : 0, openGLContext_);
    switch (result) {
    case Host::Window::Created:
        break;
    case Host::Window::VideoFailed:
        log("RegisterClassEx ERROR");
        return false;
    case Host::Window::WindowFailed:
        log("CreateWindowEx ERROR");
        return false;
    case Host::Window::ContextFailed:
        log("wglCreateContext ERROR");
        return false;
    }
    // The handler is attached only after creation succeeded, and before the window is shown, so
    // messages caused by showing and raising it reach hostMessage.
    host_->setMessageHandler(&KWindow::hostMessage, this);
    if (visible) {
        host_->show();
        host_->raise();
    }
    return true;
}

void KWindow::drawSolidRect(float x0, float y0, float x1, float y1, float r, float g, float b, float a) {
    KWindowPictureLayer::drawSolidRect(x0, y0, x1, y1, r, g, b, a);
}

bool KWindow::checkRequirements(int deviceMaxWidth, int deviceMaxHeight) {
    // A device size below 1 counts as unknown and passes. Otherwise both dimensions must reach the
    // minimum: with 1024 required, 512x2048 fails.
    if (deviceMaxWidth >= 1 && deviceMaxHeight >= 1 &&
        (deviceMaxWidth < minTextureSize_ || deviceMaxHeight < minTextureSize_)) {
        log("minimum requirement of %dx%d textures not met, ERROR", minTextureSize_, minTextureSize_);
        return false;
    }
    return true;
}

// ---- Flip and pacing ----

void KWindow::flipBackBuffer(bool waitWhileInBackground) {
    if (confinesBeforeFlip()) confineCursor();
    // A clip rectangle left by the game would also cut off the bars and the fade, so it is lifted
    // first.
    if (clipActive_) setClipRect(false, 0, 0, 0, 0, true);
    if (softwareCursor_ && !mouseOverFrame_ && hasFocus()) KUserInput::drawSoftwareCursor();
    setView2D(0, 0, 0, 1, false);
    const float w = static_cast<float>(gameWidth_), h = static_cast<float>(gameHeight_);
    if (areaCorrected_) {
        // These two strips cover whatever the game drew past its right and bottom edges, which
        // would otherwise show beside the scaled area.
        drawSolidRect(w - 0.5f, -1, w + 2, h + 1, 0, 0, 0, 1);
        drawSolidRect(-1, h - 0.5f, w + 1, h + 2, 0, 0, 0, 1);
        if (areaX_ > 0 || areaY_ > 0) {
            beginScreenSpace();
            const float ax = static_cast<float>(areaX_), ay = static_cast<float>(areaY_);
            const float aw = static_cast<float>(areaWidth_), ah = static_cast<float>(areaHeight_);
            if (areaX_ > 0) {
                drawSolidRect(-1, -1, ax, ah + 1, 0, 0, 0, 1);
                // In screen pixels, with the area 1600 wide at x 160, the left bar ends at 160 and
                // the right one runs from 1760 to 1921, one pixel past the desktop.
                drawSolidRect(ax + aw, -1, aw + 2 * ax + 1, ah + 1, 0, 0, 0, 1);
            } else {
                drawSolidRect(-1, -1, aw + 1, ay, 0, 0, 0, 1);
                drawSolidRect(-1, ay + ah, aw + 1, 2 * ay + ah + 1, 0, 0, 0, 1);
            }
            endScreenSpace();
            setView2D(0, 0, 0, 1, false);
        }
    }
    // The fade is a black layer over the finished frame: level 0.25 draws it with opacity 0.75,
    // and level 1 draws nothing.
    if (fadeLevel_ < 1.0f) drawSolidRect(-1, -1, w + 1, h + 1, 0, 0, 0, 1.0f - fadeLevel_);
    presentFrame();
    pumpWindowMessages();
    messagesPumped();
    // Checked after pumping, so that a size reported by those messages is applied within this
    // flip.
    if (clientSizeReported_) fitAreaToClient();

    if (waitWhileInBackground) {
        if (skipNextBackgroundWait_) {
            // The skip is good for one flip only.
            skipNextBackgroundWait_ = false;
        } else {
            // A close request ends the wait: a window closed while in the background must still quit.
            while (host_->exists() && !hasFocus() && !quitRequested_) {
                host_->waitAndPump(100);
                // Resetting on every round leaves no last flip time, so the wait is neither paced
                // nor averaged.
                resetFrameTiming();
            }
        }
    }
    // Stopping here leaves the timing fields and a pending return to full screen untouched for a
    // later flip.
    if (!frameContinues()) return;
    if (!confinesBeforeFlip()) confineCursor();

    uint32_t now = clockNow();
    if (pointerEmulation_ && eventCallback_)
        KUserInput::updatePointerRelease(
            lastFlipTime_ >= 0 ? static_cast<int>(now - static_cast<uint32_t>(lastFlipTime_)) : 0,
            eventCallback_);

    const int pacing = pacingRate();
    if (pacing > 0 && lastFlipTime_ >= 0) {
        const float period = 1000.0f / static_cast<float>(pacing);
        // The target is in whole milliseconds and the fraction is carried over. At 60 frames a
        // second the period is 16.67: the first target is 16, and after exactly 16 ms a remainder
        // of 0.67 makes the next one 17.
        const int target =
            static_cast<int>(static_cast<double>(period) + static_cast<double>(pacingRemainder_));
        int elapsed;
        for (;;) {
            // The unsigned subtraction stays correct when the 32-bit clock wraps around.
            elapsed = static_cast<int>(now - static_cast<uint32_t>(lastFlipTime_));
            if (elapsed < 1) elapsed = 1;
            if (elapsed >= target) break;
            PaceSleep(1);
            now = clockNow();
        }
        // A late frame makes the remainder negative, so the following targets shrink until the
        // lost time is caught up.
        pacingRemainder_ = static_cast<float>(static_cast<double>(period) - elapsed + pacingRemainder_);
    }

    double frameTime = 0;
    if (lastFlipTime_ >= 0) {
        const int64_t delta = static_cast<int32_t>(now - static_cast<uint32_t>(lastFlipTime_));
        // A clock that went backwards counts as 0, and a long stall as at most 2000 ms, so neither
        // distorts the average too far.
        frameTime = static_cast<double>(delta < 0 ? 0 : delta > 2000 ? 2000 : delta);
    }
    lastFlipTime_ = now;
    for (int i = 7; i > 0; --i)
        frameTimes_[i] = frameTimes_[i - 1];
    frameTimes_[0] = frameTime;
    // Only entries filled since the last reset are averaged, up to eight, and the count is at
    // least 1 before the division.
    if (frameTimeCount_ < 8) ++frameTimeCount_;
    double sum = 0;
    for (int i = 0; i < frameTimeCount_; ++i)
        sum += frameTimes_[i];
    averageFrameTime_ = sum / frameTimeCount_;

    prepareNextFrame();
    if (returnToFullScreen_) {
        // Cleared before the switch, so one suspension leads to one attempt to return.
        returnToFullScreen_ = false;
        toggleFullScreen(true);
    }
}

// A window without a device of its own can only stay in the mode it is in.
bool KWindow::toggleFullScreen(bool fullScreen) {
    return fullScreen == fullScreen_;
}

// ---- Saving the back buffer ----

bool KWindow::writePicture(const char *path, int format, int width, int height) {
    // A zero size asks for the game's own size. The pixels are read at the size of the scaled
    // area, and encodePicture receives both sizes: an 800x600 game shown at 1600x1200 is read at
    // 1600x1200 and requested at 800x600.
    if (width == 0) width = gameWidth_;
    if (height == 0) height = gameHeight_;
    if (areaWidth_ <= 0 || areaHeight_ <= 0 || width <= 0 || height <= 0) return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(areaWidth_) * static_cast<size_t>(areaHeight_));
    if (!readGameArea(pixels.data())) return false;
    std::vector<unsigned char> bytes;
    if (!KWindowPictureLayer::encodePicture(pixels.data(), areaWidth_, areaHeight_, format, width, height,
                                            bytes)) {
        log("failed to encode image in format %d for saveBackBuffer", format);
        return false;
    }
    if (!path || !Host::WriteWholeFileAtomic(path, bytes.data(), bytes.size(), false)) {
        log("failed to write '%s' for saveBackBuffer, ERROR", path ? path : "");
        return false;
    }
    return true;
}

bool KWindow::saveBackBuffer(const char *path, int format, int width, int height) {
    return writePicture(path, format, width, height);
}

bool KWindow::saveBackBuffer(const wchar_t *path, int format, int width, int height) {
    const std::string narrow = path ? Host::WideToUtf8(path) : std::string();
    // A null path stays null instead of becoming an empty string, so writePicture reports failure
    // without trying to write.
    return writePicture(path ? narrow.c_str() : nullptr, format, width, height);
}
