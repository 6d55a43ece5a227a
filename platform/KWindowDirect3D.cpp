/*
 * Creates, resets and presents a software Direct3D device for the game window, and turns the
 * game's 2D views, clips and 3D passes into device state. Present settings gather in params_ and
 * reach the device only through createDevice or reset. A reset runs in a fixed order: close the
 * scene, release device objects, reset, then rebuild state and objects in afterReset. resetting_
 * stays set from the start of that sequence until it succeeds, and sceneBegun_ keeps beginScene
 * and endScene paired. The 2D view is kept as s2_, so a clip or a new transform can rebuild the
 * device's view matrix from it. Pictures, batches, shaders and input reach the device through the
 * shared state that creation fills and cleanUp clears.
 */
#include "platform/KWindowDirect3D.h"

#include "host/HostWindow.h"
#include "host/softdevice/SoftDevice.h"
#include "host/softdevice/SoftLibrary.h"
#include "host/softdevice/SoftSurface.h"
#include "platform/KBatchDirect3D.h"
#include "platform/KGraphicDirect3D.h"
#include "platform/KLog.h"
#include "platform/KPixelShaderDirect3D.h"
#include "platform/KWindowPictureLayer.h"

#include <cmath>
#include <cstring>
#include <limits>

using Host::SoftFormat;
using Host::SoftResult;

namespace {

constexpr float kPi = 3.1415927f;

// 4x4 matrices, rows one after another, for row vectors.
struct M4 {
    // Element (row, column) is m[row * 4 + column]; the translation sits in m[12] to m[14].
    float m[16];
};
M4 Identity() {
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}
// With row vectors the left matrix acts first: Mul(a, b) applies a to a point and then b. The view
// code relies on this order throughout.
M4 Mul(const M4 &a, const M4 &b) {
    M4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i * 4 + k] * b.m[k * 4 + j];
            r.m[i * 4 + j] = sum;
        }
    return r;
}
M4 Translation(float x, float y, float z) {
    M4 r = Identity();
    r.m[12] = x, r.m[13] = y, r.m[14] = z;
    return r;
}
M4 Scaling(float x, float y, float z) {
    M4 r = Identity();
    r.m[0] = x, r.m[5] = y, r.m[10] = z;
    return r;
}
// Turns (1, 0) into (cos, sin), so a positive angle is counterclockwise where y points up.
M4 RotationZ(float radians) {
    M4 r = Identity();
    const float c = std::cos(radians), s = std::sin(radians);
    r.m[0] = c, r.m[1] = s, r.m[4] = -s, r.m[5] = c;
    return r;
}
// Maps a w by h box centred on the origin to -1..1 and depth zn..zf to 0..1. With w = 640, x = 320
// gives 2 / 640 * 320 = 1. Neither size may be zero, and zf must differ from zn.
M4 Ortho(float w, float h, float zn, float zf) {
    M4 r = Identity();
    r.m[0] = 2 / w, r.m[5] = 2 / h, r.m[10] = 1 / (zf - zn), r.m[14] = -zn / (zf - zn);
    return r;
}
M4 From(const float *m) {
    M4 r;
    std::memcpy(r.m, m, sizeof r.m);
    return r;
}
Host::SoftMatrix Soft(const M4 &m) {
    Host::SoftMatrix r;
    std::memcpy(r.m, m.m, sizeof r.m);
    return r;
}

// Clamps each channel to 0..1 and then cuts off the fraction rather than rounding: 0.5 becomes
// 127, and anything from 1 up becomes 255.
uint32_t PackArgb(float r, float g, float b, float a) {
    auto byte = [](float f) { return uint32_t(std::fmax(0.0f, std::fmin(1.0f, f)) * 255.0f); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

const char *Supported(bool yes) {
    return yes ? "supported" : "NOT supported";
}

// The device format of a table entry; R8G8B8 has none (the device offers no three-byte texels).
bool SoftFormatOf(int format, SoftFormat &out) {
    // The order here is the format index used across the class, so this table, kFormatCodes and
    // kFormatNames must change together. The -1 at index 4 is R8G8B8 and makes the function return
    // false with out untouched.
    static const int map[K_D3D_FORMAT_COUNT] = {int(SoftFormat::X1R5G5B5),
                                                int(SoftFormat::R5G6B5),
                                                int(SoftFormat::A1R5G5B5),
                                                int(SoftFormat::A4R4G4B4),
                                                -1,
                                                int(SoftFormat::X8R8G8B8),
                                                int(SoftFormat::A8R8G8B8)};
    if (format < 0 || format >= K_D3D_FORMAT_COUNT || map[format] < 0) return false;
    out = SoftFormat(map[format]);
    return true;
}

// Direct3D's own format numbers, listed by table index: index 0, X1R5G5B5, has number 24.
const int kFormatCodes[K_D3D_FORMAT_COUNT] = {24, 23, 25, 26, 20, 22, 21};
const char *const kFormatNames[K_D3D_FORMAT_COUNT] = {"X1R5G5B5", "R5G6B5",   "A1R5G5B5", "A4R4G4B4",
                                                      "R8G8B8",   "X8R8G8B8", "A8R8G8B8"};

// Goes from a device format straight to its Direct3D number, for log lines; a format outside the
// table gives 0.
int CodeOf(SoftFormat f) {
    switch (f) {
    case SoftFormat::A8R8G8B8:
        return 21;
    case SoftFormat::X8R8G8B8:
        return 22;
    case SoftFormat::R5G6B5:
        return 23;
    case SoftFormat::X1R5G5B5:
        return 24;
    case SoftFormat::A1R5G5B5:
        return 25;
    case SoftFormat::A4R4G4B4:
        return 26;
    }
    return 0;
}

} // namespace

// Index to Direct3D number, the inverse of KD3DFormatFromCode. An index outside the table gives -1
// instead of reading past it.
int KD3DFormatCode(int format) {
    return format >= 0 && format < K_D3D_FORMAT_COUNT ? kFormatCodes[format] : -1;
}
const char *KD3DFormatName(int format) {
    return format >= 0 && format < K_D3D_FORMAT_COUNT ? kFormatNames[format] : "";
}
// Searches the table for the number, so 23 gives index 1, R5G6B5; an unknown number gives -1.
int KD3DFormatFromCode(int code) {
    for (int i = 0; i < K_D3D_FORMAT_COUNT; ++i)
        if (kFormatCodes[i] == code) return i;
    return -1;
}

KWindowDirect3D::KWindowDirect3D(const char *logPrefix, Host::SoftFlavour flavour, KDirect3DShared &shared,
                                 bool depthBufferWanted)
    : KWindow(logPrefix, depthBufferWanted), flavour_(flavour), shared_(shared) {
    // The software device presents into the window itself. This has to be settled before
    // openHostWindow runs.
    openGLContext_ = false;
    const M4 id = Identity();
    std::memcpy(s2_, id.m, sizeof s2_);
}

// The callbacks are dropped first, so messages that arrive while cleanUp destroys the window can't
// call back into an application that is shutting down.
KWindowDirect3D::~KWindowDirect3D() {
    messageHook_ = nullptr;
    eventCallback_ = nullptr;
    cleanUp();
    if (currentWindow == this) currentWindow = nullptr;
}

// Serves as the start of creation, as the exit of its failures and as the destructor's work, so it
// must cope with any half-built state and with being called twice. Device objects go before the
// device, the device before its library, and the window last, because the device presents into it.
void KWindowDirect3D::cleanUp() {
    host_->releaseCursor();
    if (KUserInput::getWindow() == this) KUserInput::detachWindow();
    KDirect3DShared &s = shared();
    if (device_) {
        KPixelShaderDirect3D::releaseAll(s);
        KBatchDirect3D::releaseDeviceBuffers(s);
        KGraphicDirect3D::releaseDeviceResources(s, true);
    }
    // Another window may have registered its own device in the shared state meanwhile; only this
    // window's entry may be cleared.
    if (s.window == this) {
        s.window = nullptr;
        s.device = nullptr;
    }
    device_.reset();
    library_.reset();
    resetting_ = sceneBegun_ = false;
    intoPicture_ = false;
    if (host_->exists()) {
        host_->destroy();
        log("cleaned up");
    }
}

// A device that reports Ok can still be in the middle of a reset with its objects released, so
// resetting_ is tested as well.
bool KWindowDirect3D::deviceUsable() {
    return device_ && !resetting_ && device_->status() == SoftResult::Ok;
}

// The flag is cleared even without a device, so a scene of a destroyed device isn't taken for open
// later.
void KWindowDirect3D::endSceneIfOpen() {
    if (sceneBegun_ && device_) device_->endScene();
    sceneBegun_ = false;
}

// The flag follows the result: when beginScene is refused it stays false, and the next call tries
// again.
void KWindowDirect3D::beginSceneIfClosed() {
    if (!sceneBegun_ && device_) sceneBegun_ = device_->beginScene() == SoftResult::Ok;
}

void KWindowDirect3D::sleepMs(unsigned ms) {
    pause(ms);
}

// The area offset belongs to the back buffer. A picture used as the target is drawn from its own
// corner, so the offset is left out there.
Host::SoftViewport KWindowDirect3D::areaViewport() const {
    Host::SoftViewport vp;
    vp.x = intoPicture_ ? 0 : areaX_;
    vp.y = intoPicture_ ? 0 : areaY_;
    vp.width = areaWidth_;
    vp.height = areaHeight_;
    return vp;
}

// Changes only params_; the device notices at the next createDevice or reset.
void KWindowDirect3D::updatePresentInterval() {
    params_.vsync = presentsWithVsync();
}

// Sets the state 2D drawing expects: no depth, no culling, no lighting, vertex colours on and the
// second texture stage off. It runs after creation and after each successful reset, so a state
// meant to outlast a reset has to be set here too.
void KWindowDirect3D::applyDefaultRenderState() {
    Host::SoftRenderState &rs = device_->renderState();
    rs.blendEnable = rs.dither = rs.specularEnable = rs.lighting = rs.depthEnable = rs.depthWrite = false;
    rs.colorVertex = true;
    rs.cull = Host::SoftCull::None;
    Host::SoftStageState &s0 = device_->stage(0);
    s0.alphaOp = Host::SoftStageOp::Modulate;
    s0.alphaArg1 = Host::kArgTexture;
    s0.alphaArg2 = Host::kArgCurrent;
    s0.texCoordIndex = 0;
    Host::SoftStageState &s1 = device_->stage(1);
    s1.colorOp = s1.alphaOp = Host::SoftStageOp::Disable;
    s1.texCoordIndex = 1;
    device_->setPixelShader(nullptr);
    // Brings back the alpha test last asked for through setAlphaTest, which keeps it in these
    // fields.
    if (alphaTestSupported_ && alphaTestOn_) {
        rs.alphaTestEnable = true;
        rs.alphaRef = alphaTestReference_;
        rs.alphaFunc = Host::SoftCompare::GreaterEqual;
    }
}

// ---- Creation

bool KWindowDirect3D::createWindowAndDevice(int width, int height, int bitDepth, bool windowed,
                                            const char *title, int) {
    // A second call therefore starts from nothing, whatever the first one left behind.
    cleanUp();
    log("creating %dx%d game window (%s mode)", width, height, windowed ? "windowed" : "fullscreen");
    library_ = Host::SoftLibrary::Open(flavour_);
    if (!library_) {
        log("couldn't open %s, ERROR", libraryName());
        cleanUp();
        return false;
    }
    if (!Host::InitVideo()) {
        log("RegisterClassEx ERROR");
        cleanUp();
        return false;
    }

    gameWidth_ = width;
    gameHeight_ = height;
    // The area starts as the whole game picture, unscaled; in full screen applyAspectCorrection
    // then replaces these values.
    areaWidth_ = width, areaHeight_ = height, areaX_ = areaY_ = 0, areaScale_ = 1;
    areaCorrected_ = widescreen_ = false;
    modeWidth_ = width, modeHeight_ = height;
    fullScreen_ = !windowed;
    returnToFullScreen_ = skipNextBackgroundWait_ = false;
    // Kept apart from bitDepth_, which later takes the depth really obtained. toggleFullScreen
    // picks its format from the request.
    requestedBitDepth_ = bitDepth;
    bitDepth_ = bitDepth;
    Host::DisplayMode desktop;
    Host::GetDesktopMode(desktop);
    if (fullScreen_) applyAspectCorrection(desktop.width, desktop.height, true);
    refreshRate_ = desktop.refreshRate;
    // The window is opened hidden and is shown only once the device exists, so a failed creation
    // doesn't flash an empty window.
    if (!openHostWindow(title, false)) {
        cleanUp();
        return false;
    }

    // A windowed back buffer uses the desktop's format; in full screen the choice further down
    // overrides it.
    const Host::SoftDisplayMode mode = library_->displayMode();
    params_ = Host::SoftPresentParams{};
    params_.width = modeWidth_;
    params_.height = modeHeight_;
    params_.format = mode.format;
    params_.windowed = !fullScreen_;
    params_.autoDepth = false;
    params_.window = host_->sdlWindow();
    updatePresentInterval();

    const Host::SoftAdapterInfo adapter = library_->adapterInfo();
    log("display adapter is '%s': vendor 0x%04X, device 0x%04X, subsystem 0x%08X", adapter.description,
        adapter.vendorId, adapter.deviceId, adapter.subsystemId);
    std::snprintf(adapterName_, sizeof adapterName_, "%s", adapter.description);
    log("display driver is '%s'", adapter.description);

    if (fullScreen_) {
        // No three-byte back buffer exists on this device, so a 24- or 32-bit request tries X8R8G8B8 only.
        SoftFormat chosen = SoftFormat::X1R5G5B5;
        // A request for any other depth, or a refused X8R8G8B8, falls to R5G6B5. If that is
        // refused too, X1R5G5B5 stays without being asked about, and createDevice has the last
        // word.
        if ((requestedBitDepth_ == 24 || requestedBitDepth_ == 32) &&
            library_->checkRenderTargetFormat(SoftFormat::X8R8G8B8) == SoftResult::Ok)
            chosen = SoftFormat::X8R8G8B8;
        else if (library_->checkRenderTargetFormat(SoftFormat::R5G6B5) == SoftResult::Ok)
            chosen = SoftFormat::R5G6B5;
        params_.format = chosen;
    }

    int depthBits = 0;
    if (depthBufferWanted_) {
        // Tried in order of preference, so the first format that fits the back buffer wins. The
        // bits table runs parallel to this one and only serves the log.
        static const Host::SoftDepthFormat candidates[] = {
            Host::SoftDepthFormat::D16, Host::SoftDepthFormat::D15S1, Host::SoftDepthFormat::D24X8,
            Host::SoftDepthFormat::D32, Host::SoftDepthFormat::D24S8, Host::SoftDepthFormat::D24X4S4};
        static const int bits[] = {16, 15, 24, 32, 24, 24};
        for (int i = 0; i < 6 && !params_.autoDepth; ++i) {
            if (library_->checkDepthFormat(candidates[i], params_.format) != SoftResult::Ok) continue;
            params_.autoDepth = true;
            params_.depthFormat = candidates[i];
            depthBits = bits[i];
        }
        // A depth buffer that was asked for is required: without a matching format the creation
        // fails rather than going on without depth.
        if (!params_.autoDepth) {
            log("couldn't find suitable depth buffer format for backbuffer format 0x%X, ERROR",
                unsigned(CodeOf(params_.format)));
            cleanUp();
            return false;
        }
    }

    const Host::SoftCapabilities caps = library_->capabilities();
    // Used only for the log line below; createDevice isn't given this result.
    const bool hardware =
        caps.vertexProcessingCaps != 0 && std::strstr(adapter.description, "Mobile Intel(R) 965") == nullptr;
    const SoftResult created = library_->createDevice(params_, device_);
    if (created != SoftResult::Ok) {
        logCreateDeviceFailure(created, params_.format);
        cleanUp();
        return false;
    }
    log("device created successfully");
    // From here on bitDepth_ is the real depth: a request for 32 that ended in R5G6B5 now reads
    // 16.
    bitDepth_ = params_.format == SoftFormat::X8R8G8B8 ? 32 : 16;
    if (fullScreen_) log("switched to fullscreen mode, %dx%dx%d", modeWidth_, modeHeight_, bitDepth_);
    if (params_.autoDepth) log("created %d bits depth buffer", depthBits);
    log("display adapter uses %s vertex processing", hardware ? "hardware" : "software");

    alphaTestSupported_ = caps.alphaCompareGreaterEqual;
    nonSquareTextures_ = !caps.squareOnly;
    maxTextureWidth_ = caps.maxTextureWidth;
    maxTextureHeight_ = caps.maxTextureHeight;
    log("non-square textures are %s", Supported(nonSquareTextures_));
    log("display adapter supports %dx%d textures", maxTextureWidth_, maxTextureHeight_);

    // The budget the device was made with stands for the video-memory figure of the display driver.
    videoMemory_ = caps.videoMemoryBytes ? caps.videoMemoryBytes : device_->availableTextureMemory();
    // The megabytes are rounded up: 1048577 bytes are logged as 2 MB.
    log("%u bytes (%u MB) of VRAM available", unsigned(videoMemory_),
        unsigned((videoMemory_ + 1048575) / 1048576));
    for (int f = 0; f < K_D3D_FORMAT_COUNT; ++f) {
        SoftFormat soft;
        // SoftFormatOf must come first, since it fills soft for the check. For R8G8B8 it returns
        // false, so the device is never asked with an unset format.
        textureFormats_[f] = SoftFormatOf(f, soft) && library_->checkTextureFormat(soft) == SoftResult::Ok;
        log("%s textures are %s", kFormatNames[f], Supported(textureFormats_[f]));
    }
    for (int f = 0; f < K_D3D_FORMAT_COUNT; ++f) {
        SoftFormat soft;
        renderTargetFormats_[f] =
            SoftFormatOf(f, soft) && library_->checkRenderTargetFormat(soft) == SoftResult::Ok;
        log("%s render targets are %s", kFormatNames[f], Supported(renderTargetFormats_[f]));
    }

    // A refused mode change doesn't end creation. fullScreen_ stays true and the geometry keeps
    // its full-screen values.
    if (fullScreen_ && !host_->enterFullScreen(modeWidth_, modeHeight_))
        log("display mode change refused, the device shows in the window");
    host_->show();
    host_->raise();
    applyDefaultRenderState();
    // setView2D builds its projection from the view size and viewFromS2 centres with it, so both
    // must be set before the first view.
    viewWidth_ = gameWidth_;
    viewHeight_ = gameHeight_;
    intoPicture_ = false;
    // A new device's back buffer starts opaque black and its depth buffer all far, as a clear leaves them:
    // nothing is cleared or presented here, the game's first frame is the first picture shown.
    const SoftResult viewport = device_->setViewport(areaViewport());
    if (viewport != SoftResult::Ok) {
        log("SetViewport returned 0x%X, ERROR", ResultCode(viewport));
        cleanUp();
        return false;
    }
    setView2D(0, 0, 0, 1, false);

    host_->releaseCursor();
    KDirect3DShared &s = shared();
    // The shared pointers are filled before the pictures, batches and input are attached. A
    // failure above this point leaves none of them pointing at this window.
    s.window = this;
    s.device = device_.get();
    KGraphicDirect3D::attachDevice(s, this);
    KBatchDirect3D::attachDevice(s);
    KUserInput::attachWindow(this);
    // Attaching the input resets its mapping, so the letterbox mapping comes after it.
    confineCursor();
    // Set before the requirements are tested, which is why the failure branch below has to clear
    // it again; cleanUp doesn't touch it.
    currentWindow = this;

    if (!requirementsMet()) {
        cleanUp();
        if (currentWindow == this) currentWindow = nullptr;
        return false;
    }
    log("game window successfully created, actual size is %dx%d", areaWidth_, areaHeight_);
    // The time spent on creation must not count as the first frame.
    resetFrameTiming();
    pumpWindowMessages();
    // Leaves a scene open, so the game can draw at once; presentFrame closes it.
    beginSceneIfClosed();
    return true;
}

// Tests the texture size, then the memory, then render targets if bit 0 of the flags asks for
// them. The first failure ends the test.
bool KWindowDirect3D::requirementsMet() {
    if (!checkRequirements(maxTextureWidth_, maxTextureHeight_)) return false;
    // A figure of 0 counts as unknown and passes, as no minimum can be judged against it.
    if (videoMemory_ > 0 && videoMemory_ < uint64_t(minVideoMemory_)) {
        log("minimum requirement of %d MB of VRAM not met, ERROR", (minVideoMemory_ + 1048575) / 1048576);
        return false;
    }
    if (requirementFlags_ & 1) {
        const bool works = KWindowPictureLayer::renderTargetWorks();
        log("render targets are %s", Supported(works));
        if (!works) {
            log("minimum requirement of render targets support not met, ERROR");
            return false;
        }
    }
    return true;
}

int KWindowDirect3D::getTotalVideoMemoryKb() {
    // Rounded up to whole kilobytes: 1025 bytes give 2.
    return int((videoMemory_ + 1023) / 1024);
}

int KWindowDirect3D::getFreeVideoMemoryKb() {
    return device_ ? int((device_->availableTextureMemory() + 1023) / 1024) : 0;
}

// ---- Reset

void KWindowDirect3D::releaseDeviceObjects(bool allPictures) {
    // The reset paths pass false for allPictures; a final cleanUp releases the pictures with true
    // instead. Each release here has its counterpart in afterReset.
    KDirect3DShared &s = shared();
    KPixelShaderDirect3D::releaseAll(s);
    KBatchDirect3D::releaseDeviceBuffers(s);
    KGraphicDirect3D::releaseDeviceResources(s, allPictures);
}

// Rebuilds what the reset took away: render state, a cleared screen, the viewport and view, then
// the device objects. It leaves no scene open, so callers that go on drawing must call
// beginSceneIfClosed.
void KWindowDirect3D::afterReset(uint32_t clearColor) {
    resetting_ = false;
    applyDefaultRenderState();
    // The viewport covers the whole back buffer for the clears, so the bars beside a corrected
    // area get the colour too.
    Host::SoftViewport whole;
    whole.width = params_.width;
    whole.height = params_.height;
    device_->setViewport(whole);
    // The cleared frame is presented twice, so no picture from before the reset shows up again.
    for (int i = 0; i < 2; ++i) {
        device_->beginScene();
        device_->clear(nullptr, 0, true, params_.autoDepth, clearColor, 1);
        device_->endScene();
        device_->present();
    }
    device_->setViewport(areaViewport());
    setView2D(0, 0, 0, 1, false);
    KDirect3DShared &s = shared();
    // Render targets, buffers and shaders come back before the pictures and batches are attached
    // to the device again.
    KGraphicDirect3D::restoreRenderTargets(s);
    KBatchDirect3D::recreateDeviceBuffers(s);
    KPixelShaderDirect3D::recreateAll(s);
    KGraphicDirect3D::attachDevice(s, this);
    KBatchDirect3D::attachDevice(s);
    s.window = this;
    s.device = device_.get();
}

SoftResult KWindowDirect3D::resetSequence(uint32_t clearColor) {
    resetting_ = true;
    endSceneIfOpen();
    releaseDeviceObjects(false);
    const SoftResult result = device_->reset(params_);
    if (result != SoftResult::Ok) return result; // still resetting: the next flip tests the device again
    afterReset(clearColor);
    return result;
}

void KWindowDirect3D::setMaxFrameRate(int rate) {
    // The device cares only about the sign, with 0 counting as positive. Going from 60 to 30
    // changes just the pacing, while 60 to -1 updates the present interval and needs a reset.
    const bool signChanged = (rate >= 0) != (maxFrameRate_ >= 0);
    maxFrameRate_ = rate;
    if (!signChanged || !device_) return;
    updatePresentInterval();
    const SoftResult result = resetSequence(0);
    if (result != SoftResult::Ok) log("Reset returned 0x%X for setMaxFrameRate, ERROR", ResultCode(result));
    beginSceneIfClosed();
}

void KWindowDirect3D::areaResized() {
    if (!device_) return;
    // The back buffer takes the window's size again, so the presenter copies it without scaling.
    params_.width = modeWidth_;
    params_.height = modeHeight_;
    const SoftResult result = resetSequence(0);
    if (result != SoftResult::Ok) log("Reset returned 0x%X for the window's size, ERROR", ResultCode(result));
}

bool KWindowDirect3D::toggleFullScreen(bool full) {
    if (full == fullScreen_) return true;
    if (!device_ || !host_->exists()) return false;
    // Taken in game coordinates, because the window-to-game mapping changes with the mode. The
    // same point is set again once the new mapping is in place.
    const int mouseX = KUserInput::getMouseXRounded(), mouseY = KUserInput::getMouseYRounded();
    host_->releaseCursor();
    const bool wasFullScreen = fullScreen_;
    // Everything needed to go back if the device refuses the new mode.
    const Host::SoftPresentParams oldParams = params_;
    const int oldBitDepth = bitDepth_;
    fullScreen_ = full;
    Host::DisplayMode desktop;
    Host::GetDesktopMode(desktop);
    if (full) {
        applyAspectCorrection(desktop.width, desktop.height, true);
        refreshRate_ = desktop.refreshRate;
    } else {
        // A window shows the game at its own size, so mode and area equal the game size and no
        // correction applies.
        modeWidth_ = areaWidth_ = gameWidth_;
        modeHeight_ = areaHeight_ = gameHeight_;
        areaX_ = areaY_ = 0;
        areaScale_ = 1;
        areaCorrected_ = widescreen_ = false;
    }
    params_.width = modeWidth_;
    params_.height = modeHeight_;
    params_.windowed = !full;
    // In full screen only a request for exactly 16 bits gives R5G6B5; any other starts from
    // X8R8G8B8. A window follows the desktop's format.
    params_.format = full ? (requestedBitDepth_ == 16 ? SoftFormat::R5G6B5 : SoftFormat::X8R8G8B8)
                          : library_->displayMode().format;
    if (library_->checkRenderTargetFormat(params_.format) != SoftResult::Ok)
        params_.format = SoftFormat::X1R5G5B5;
    updatePresentInterval();

    // Set before the loops below pump messages, so a handler that runs meanwhile finds
    // deviceUsable false and doesn't draw with released objects.
    resetting_ = true;
    endSceneIfOpen();
    releaseDeviceObjects(false);
    bool logged = false;
    // A device can be reset only from Ok or DeviceNotReset, so the switch waits for one of these.
    // Pumping messages keeps the window responding and lets the state change.
    for (SoftResult s = device_->status(); s != SoftResult::Ok && s != SoftResult::DeviceNotReset;
         s = device_->status()) {
        if (!logged)
            log("waiting for device in toggleFullScreen, TestCooperativeLevel returned 0x%X", ResultCode(s));
        logged = true;
        pumpWindowMessages();
        sleepMs(3);
    }
    bitDepth_ = params_.format == SoftFormat::X8R8G8B8 ? 32 : 16;
    log("toggling display mode to %s, depth %d", full ? "fullscreen" : "windowed", bitDepth_);

    const int attempts = toggleResetAttempts();
    SoftResult result = SoftResult::Ok;
    logged = false;
    for (int attempt = 1;; ++attempt) {
        result = device_->reset(params_);
        // With a limit of 3, the third refusal of any kind ends the loop.
        if (result == SoftResult::Ok) break;
        // Without a limit the switch waits only while the device says it can't be reset yet; any other
        // refusal would never change.
        const bool giveUp = attempts > 0 ? attempt >= attempts : result != SoftResult::DeviceLost;
        if (giveUp) break;
        if (!logged) log("waiting for device in toggleFullScreen, Reset returned 0x%X", ResultCode(result));
        logged = true;
        pumpWindowMessages();
        sleepMs(toggleResetPauseMs());
    }
    bool switched = true;
    if (result != SoftResult::Ok) {
        // The device could not take the new mode: stay in the old one rather than end the game.
        log("couldn't reset the device for %s mode (0x%X), staying in %s mode, ERROR",
            full ? "fullscreen" : "windowed", ResultCode(result), wasFullScreen ? "fullscreen" : "windowed");
        switched = false;
        fullScreen_ = wasFullScreen;
        // The old present settings also hold the old mode size, so the geometry is rebuilt from
        // them. Bars and scale are then worked out again for the restored mode.
        params_ = oldParams;
        bitDepth_ = oldBitDepth;
        modeWidth_ = params_.width;
        modeHeight_ = params_.height;
        if (!fullScreen_) {
            areaWidth_ = gameWidth_, areaHeight_ = gameHeight_, areaX_ = areaY_ = 0, areaScale_ = 1;
            areaCorrected_ = widescreen_ = false;
        } else {
            applyAspectCorrection(desktop.width, desktop.height, true);
        }
        // The refused attempt left the device without a valid reset, so even staying in the old
        // mode needs one. If this fails too, resetting_ stays set and the next flip tests the
        // device again.
        result = device_->reset(params_);
    }

    // The host window follows once the device has its final mode; when the switch failed, this
    // puts the window back into the old mode.
    if (fullScreen_) {
        if (switched) log("toggled to fullscreen mode, %dx%d", modeWidth_, modeHeight_);
        host_->enterFullScreen(modeWidth_, modeHeight_);
    } else {
        int x = 0, y = 0, w = 0, h = 0;
        windowedPlacement(x, y, w, h);
        host_->leaveFullScreen(x, y, w, h);
        host_->show();
        host_->raise();
    }
    // These must precede afterReset, which builds its viewport and view from them. Drawing into a
    // picture ends here as well.
    viewWidth_ = gameWidth_;
    viewHeight_ = gameHeight_;
    intoPicture_ = false;
    if (result == SoftResult::Ok) afterReset(0);
    // The scale is game units per screen pixel: a game height of 480 shown 960 pixels high gives
    // 0.5.
    KUserInput::setViewTransform(areaX_, areaY_,
                                 areaHeight_ > 0 ? float(gameHeight_) / float(areaHeight_) : 1.0f);
    KUserInput::setMousePosition(mouseX, mouseY);
    hideCursorLeftOverFrame();
    // The switch can take long; without this its duration would count as one very slow frame.
    resetFrameTiming();
    pumpWindowMessages();
    beginSceneIfClosed();
    // True only if the requested mode was reached; staying in the old mode returns false although
    // the game goes on.
    return switched;
}

// ---- Flip

void KWindowDirect3D::presentFrame() {
    if (!device_) return;
    // The scene must be closed before the device is tested, reset or presented.
    endSceneIfOpen();
    KDirect3DShared &s = shared();
    KGraphicDirect3D::endFrame(s);
    KBatchDirect3D::endFrame(s);
    const SoftResult status = device_->status();
    if (status != SoftResult::Ok) {
        // Marked before the cause is known. A lost device can't be reset yet and is left to
        // deviceLostInFlip, while DeviceNotReset means it is back and gets its reset here.
        resetting_ = true;
        if (status == SoftResult::DeviceLost) {
            deviceLostInFlip();
        } else if (status == SoftResult::DeviceNotReset) {
            lostCounter_ = 0;
            log("device lost, resetting");
            const SoftResult result = resetSequence(0xFF000000u);
            if (result != SoftResult::Ok)
                log("Reset returned 0x%X for flipBackBuffer, ERROR", ResultCode(result));
        }
    }
    // A successful reset has cleared the flag in afterReset, so the same flip still presents.
    // Otherwise it ends here without touching the device.
    if (resetting_) return;
    if (device_->present() == SoftResult::Ok && fullScreen_) waitForDevice();
}

// Asks the device again, since it can be lost between presentFrame and this point.
bool KWindowDirect3D::frameContinues() {
    return device_ && !resetting_ && device_->status() == SoftResult::Ok;
}

// Doesn't test device_: it relies on the flip calling it only after frameContinues returned true.
void KWindowDirect3D::prepareNextFrame() {
    device_->setViewport(areaViewport());
    beginSceneIfClosed();
}

void KWindowDirect3D::beginScreenSpace() {
    endSceneIfOpen();
    Host::SoftViewport whole;
    whole.width = params_.width;
    whole.height = params_.height;
    device_->setViewport(whole);
    beginSceneIfClosed();
    const float w = float(params_.width), h = float(params_.height);
    device_->setTransform(Host::SoftTransformKind::Projection, Soft(Ortho(w, h, 0, 1)));
    // Puts the origin in the top left corner with y growing upwards, so screen row y is drawn at
    // -y. At 1920x1080, (0, 0) moves to (-960, 540), which the projection maps to (-1, 1).
    device_->setTransform(
        Host::SoftTransformKind::View,
        Soft(Translation(-float(unsigned(params_.width) / 2), float(unsigned(params_.height) / 2), 0)));
    device_->setTransform(Host::SoftTransformKind::World, Host::SoftMatrix{});
}

// Returns to the game area with the plain view; a view the game had set before is not restored.
void KWindowDirect3D::endScreenSpace() {
    endSceneIfOpen();
    device_->setViewport(areaViewport());
    beginSceneIfClosed();
    setView2D(0, 0, 0, 1, false);
}

// ---- 2D view

void KWindowDirect3D::setClearColor(float r, float g, float b, float a) {
    KWindow::setClearColor(r, g, b, a);
    clearArgb_ = PackArgb(r, g, b, a);
}

// Centres the game inside the view when the two sizes differ. A 100x50 picture in a 128x64 texture
// is shifted by 50 - 64 = -14 and 32 - 25 = 7, so its corner moves from (-50, 25) to (-64, 32),
// the texture's corner. With equal sizes the shift is zero.
void KWindowDirect3D::viewFromS2(float extraX, float extraY) {
    const float gw = float(gameWidth_ / 2), gh = float(gameHeight_ / 2);
    const float vw = float(viewWidth_ / 2), vh = float(viewHeight_ / 2);
    M4 view = Mul(From(s2_), Translation(extraX, extraY, 0));
    view = Mul(view, Translation(gw - vw, vh - gh, 0));
    device_->setTransform(Host::SoftTransformKind::View, Soft(view));
}

// Restores only the viewport. The projection and view still fit the clip, so the caller must set
// both.
void KWindowDirect3D::clipOff() {
    if (!clipActive_) return;
    device_->setViewport(areaViewport());
    clipActive_ = false;
}

void KWindowDirect3D::setView2D(float x, float y, float angle, float scale, bool clear) {
    if (!device_) return;
    clipOff();
    const float gw = float(gameWidth_ / 2), gh = float(gameHeight_ / 2);
    // The game's centre is moved to the origin first, so rotation and scale act about the middle
    // of the screen. The offset comes last and is neither rotated nor scaled. The angle is in
    // degrees.
    M4 s2 = Mul(Translation(-gw, gh, 0), RotationZ(angle * kPi / 180.0f));
    s2 = Mul(s2, Scaling(scale, scale, 1));
    s2 = Mul(s2, Translation(x, y, 0));
    // Stored without the view or clip offsets, so setClipRect and setTransform2D can add theirs
    // afresh.
    std::memcpy(s2_, s2.m, sizeof s2_);
    viewFromS2(0, 0);
    device_->setTransform(Host::SoftTransformKind::Projection,
                          Soft(Ortho(float(viewWidth_), float(viewHeight_), 0, 1)));
    device_->setTransform(Host::SoftTransformKind::World, Host::SoftMatrix{});
    // The world matrix is the identity again, so the note left by setMatrix no longer holds.
    shared().worldChanged = false;
    if (clear) device_->clear(nullptr, 0, true, false, clearArgb_, 1);
}

void KWindowDirect3D::setTransform2D(const float matrix[16]) {
    if (!device_ || !matrix) return;
    const float gw = float(gameWidth_ / 2), gh = float(gameHeight_ / 2);
    // Here the matrix acts before the centring, so it turns and scales about the game's top left
    // corner, not the middle as setView2D does.
    const M4 s2 = Mul(From(matrix), Translation(-gw, gh, 0));
    std::memcpy(s2_, s2.m, sizeof s2_);
    if (clipActive_) {
        const float vw = float(viewWidth_), vh = float(viewHeight_);
        // Gives the same offset as setClipRect, so a clip survives a new transform. With x from
        // 100 to 300 in a 640 wide view, (640 - 300 - 100) / 2 = 120.
        viewFromS2(((vw - clip_[2]) - clip_[0]) / 2, (clip_[1] - (vh - clip_[3])) / 2);
    } else {
        viewFromS2(0, 0);
    }
}

void KWindowDirect3D::setClipRect(bool enable, float x1, float y1, float x2, float y2, bool) {
    if (!device_ || resetting_) return;
    // Switching off a clip that isn't set leaves the current view and projection alone.
    if (!enable) {
        if (!clipActive_) return;
        clipOff();
        device_->setTransform(Host::SoftTransformKind::Projection,
                              Soft(Ortho(float(viewWidth_), float(viewHeight_), 0, 1)));
        viewFromS2(0, 0);
        return;
    }
    // Limits the clip to the view, so the viewport can't reach outside the area or the picture.
    auto clamp = [](float v, int limit) { return v < 0 ? 0.0f : v > float(limit) ? float(limit) : v; };
    x1 = clamp(x1, viewWidth_), x2 = clamp(x2, viewWidth_);
    y1 = clamp(y1, viewHeight_), y2 = clamp(y2, viewHeight_);
    Host::SoftViewport vp;
    if (intoPicture_) {
        vp.x = int(x1), vp.y = int(y1);
        vp.width = int(x2) - vp.x, vp.height = int(y2) - vp.y;
    } else {
        const int vw = viewWidth_ > 0 ? viewWidth_ : 1, vh = viewHeight_ > 0 ? viewHeight_ : 1;
        // Scales view coordinates to back buffer pixels. With an area 1440 wide at x 240 and a
        // view of 640, x1 = 160 gives 1440 * 160 / 640 + 240 = 600. Both edges are scaled
        // separately and the width is their difference, so clips that share an edge leave no gap
        // through rounding.
        const int left = areaWidth_ * int(x1) / vw + areaX_, right = areaWidth_ * int(x2) / vw + areaX_;
        const int top = areaY_ + areaHeight_ * int(y1) / vh, bottom = areaY_ + areaHeight_ * int(y2) / vh;
        vp.x = left, vp.y = top, vp.width = right - left, vp.height = bottom - top;
    }
    device_->setViewport(vp);
    const float cw = x2 - x1, ch = y2 - y1;
    // An empty clip would divide by zero in Ortho; the previous projection stays instead.
    if (cw > 0 && ch > 0)
        device_->setTransform(Host::SoftTransformKind::Projection, Soft(Ortho(cw, ch, 0, 1)));
    const float gw = float(gameWidth_ / 2), gh = float(gameHeight_ / 2);
    // The clip offsets replace the view's own centring.
    M4 view = Mul(From(s2_), Translation(-x1, y1, 0));
    // Moves the clip's middle to the origin, where the smaller projection is centred. For x from
    // 100 to 300 in a 640 wide game the shift is -100 + 320 - 100 = 120; game x 100, at -220 after
    // s2_, lands on -100, the left edge of a 200 wide projection.
    view = Mul(view, Translation(gw - cw / 2, ch / 2 - gh, 0));
    device_->setTransform(Host::SoftTransformKind::View, Soft(view));
    clip_[0] = x1, clip_[1] = y1, clip_[2] = x2, clip_[3] = y2;
    clipActive_ = true;
}

// Changes the sizes only and makes no device call. The first call saves the game size, so a second
// one before endRenderingIntoPicture doesn't save a picture's size over it.
void KWindowDirect3D::beginRenderingIntoPicture(int width, int height, int textureWidth, int textureHeight) {
    if (!intoPicture_) {
        savedGameWidth_ = gameWidth_;
        savedGameHeight_ = gameHeight_;
    }
    gameWidth_ = width;
    gameHeight_ = height;
    areaWidth_ = viewWidth_ = textureWidth;
    areaHeight_ = viewHeight_ = textureHeight;
    intoPicture_ = true;
    clipActive_ = false;
}

void KWindowDirect3D::endRenderingIntoPicture() {
    if (!intoPicture_) return;
    intoPicture_ = false;
    gameWidth_ = viewWidth_ = savedGameWidth_;
    gameHeight_ = viewHeight_ = savedGameHeight_;
    // The area size was overwritten without being saved, so a corrected one is computed again from
    // the desktop. The area's offset was never changed and needs no restoring.
    if (fullScreen_ && areaCorrected_) {
        Host::DisplayMode desktop;
        Host::GetDesktopMode(desktop);
        const AreaGeometry g = computeAspectCorrection(gameWidth_, gameHeight_, desktop.width, desktop.height,
                                                       aspectCorrection_, true);
        areaWidth_ = g.width, areaHeight_ = g.height;
    } else {
        areaWidth_ = gameWidth_, areaHeight_ = gameHeight_;
    }
    clipActive_ = false;
}

// ---- 3D pass

void KWindowDirect3D::beginPass3D(bool clearDepth, bool depthWrite, int cullMode) {
    if (!device_) return;
    Host::SoftRenderState &rs = device_->renderState();
    rs.depthEnable = true;
    rs.depthWrite = depthWrite;
    // The batches store every triangle reversed, so the culled winding is the opposite one.
    rs.cull = cullMode == 1   ? Host::SoftCull::Clockwise
              : cullMode == 2 ? Host::SoftCull::CounterClockwise
                              : Host::SoftCull::None;
    // The depth clear is skipped when the device has no depth surface; colour is never cleared
    // here.
    if (clearDepth && device_->depthSurface()) device_->clear(nullptr, 0, false, true, 0, 1);
}

void KWindowDirect3D::setMatrix(int kind, const float matrix[16]) {
    if (!device_ || !matrix) return;
    switch (kind) {
    case 0:
        // Shifts points by half a unit left and up before the game's projection acts on them.
        device_->setTransform(Host::SoftTransformKind::Projection,
                              Soft(Mul(Translation(-0.5f, 0.5f, 0), From(matrix))));
        break;
    case 1:
        device_->setTransform(Host::SoftTransformKind::View, Soft(From(matrix)));
        break;
    case 2:
        device_->setTransform(Host::SoftTransformKind::World, Soft(From(matrix)));
        // Tells the code sharing this state that the world matrix is no longer the identity;
        // setView2D takes it back.
        shared().worldChanged = true;
        break;
    default:
        break;
    }
}

void KWindowDirect3D::setAmbientLight(float r, float g, float b, float a) {
    if (!device_) return;
    device_->renderState().lighting = true;
    device_->renderState().ambient = PackArgb(r, g, b, a);
    // Replaces the whole material, so a setMaterialColor from before is lost. The colour must be
    // set after the ambient light.
    Host::SoftMaterial white;
    white.power = 0;
    device_->setMaterial(white);
}

void KWindowDirect3D::setLight(int index, const KLight *light) {
    // Eight light slots exist; other indexes are ignored. A null light switches its slot off and
    // leaves lighting on for the others.
    if (!device_ || index < 0 || index > 7) return;
    if (!light) {
        device_->enableLight(index, false);
        return;
    }
    Host::SoftLight l;
    l.kind = light->type == 1 ? Host::SoftLightKind::Directional : Host::SoftLightKind::Point;
    l.diffuse = {light->color[0], light->color[1], light->color[2], light->color[3]};
    l.specular = {1, 1, 1, 1};
    l.ambient = {0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        l.position[i] = light->position[i];
        // The device wants the opposite sense from KLight, so each component is negated.
        l.direction[i] = -light->direction[i];
    }
    // The largest range whose square still fits a float, so in effect the light has no limit and
    // only attenuation weakens it.
    l.range = std::sqrt(std::numeric_limits<float>::max());
    l.attenuation0 = light->attenuation[0];
    l.attenuation1 = light->attenuation[1];
    l.attenuation2 = light->attenuation[2];
    device_->setLight(index, l);
    device_->enableLight(index, true);
    device_->renderState().lighting = true;
}

void KWindowDirect3D::setMaterialColor(float r, float g, float b, float a) {
    if (!device_) return;
    Host::SoftMaterial m;
    m.diffuse = {r, g, b, a};
    device_->setMaterial(m);
}

void KWindowDirect3D::endPass3D() {
    if (!device_) return;
    // Undoes the pass's depth, culling and lighting for 2D drawing. The matrices stay as the pass
    // left them until a 2D view is set.
    Host::SoftRenderState &rs = device_->renderState();
    rs.depthEnable = rs.depthWrite = false;
    rs.cull = Host::SoftCull::None;
    rs.lighting = false;
    rs.ambient = 0;
    device_->setMaterial(Host::SoftMaterial{});
}

void KWindowDirect3D::setPixelShader(KPixelShader *shader) {
    KWindow::setPixelShader(shader);
    if (!device_) return;
    if (!shader) {
        device_->setPixelShader(nullptr);
        return;
    }
    // The cast is unchecked: a shader given to this window must have been made for this renderer.
    auto *d3d = static_cast<KPixelShaderDirect3D *>(shader);
    if (d3d->deviceShader()) device_->setPixelShader(d3d->deviceShader());
}

void KWindowDirect3D::setAlphaTest(bool enable, uint8_t reference) {
    if (!alphaTestSupported_) return;
    // Remembered even without a device; applyDefaultRenderState puts it into effect when one is
    // made or reset.
    alphaTestOn_ = enable;
    alphaTestReference_ = reference;
    if (!device_) return;
    Host::SoftRenderState &rs = device_->renderState();
    rs.alphaTestEnable = enable;
    if (enable) {
        rs.alphaRef = reference;
        rs.alphaFunc = Host::SoftCompare::GreaterEqual;
    }
}

// ---- Read-back

bool KWindowDirect3D::getBackBufferAsImage(int width, int height, std::vector<uint32_t> &pixels) {
    // Reads the game area out of the back buffer and scales it to the requested size if that
    // differs. On the failures logged here, pixels keeps its old content.
    if (!device_) return false;
    std::shared_ptr<Host::SoftSurface> back = device_->backBuffer();
    if (!back) {
        log("GetBackBuffer returned 0x%X for getBackBufferAsImage, ERROR",
            ResultCode(SoftResult::InvalidCall));
        return false;
    }
    std::shared_ptr<Host::SoftSurface> source = back;
    // Some variants can't lock the back buffer directly; they copy it to a system memory surface
    // first, and source then points to that copy.
    if (readsBackThroughCopy()) {
        SoftResult r = device_->createSystemSurface(back->width(), back->height(), back->format(), source);
        if (r != SoftResult::Ok) {
            log("CreateTexture returned 0x%X for getBackBufferAsImage, ERROR", ResultCode(r));
            return false;
        }
        r = device_->copyRenderTarget(*back, *source);
        if (r != SoftResult::Ok) {
            log("GetRenderTargetData returned 0x%X for getBackBufferAsImage, ERROR", ResultCode(r));
            return false;
        }
    }
    Host::SoftLockedRect locked;
    const SoftResult r = source->lock(locked, nullptr, true);
    if (r != SoftResult::Ok) {
        log("LockRect returned 0x%X for getBackBufferAsImage, ERROR", ResultCode(r));
        return false;
    }
    const int w = areaWidth_, h = areaHeight_;
    std::vector<uint32_t> area(size_t(w) * size_t(h));
    const SoftFormat format = source->format();
    for (int y = 0; y < h; ++y) {
        // Rows are pitch bytes apart, which may be more than the visible pixels take, and the area
        // starts areaY_ rows down.
        const uint8_t *row = locked.bits + size_t(areaY_ + y) * size_t(locked.pitch);
        for (int x = 0; x < w; ++x) {
            uint32_t r8 = 0, g8 = 0, b8 = 0;
            const int sx = areaX_ + x;
            if (Host::FormatBytes(format) == 4) {
                uint32_t p;
                std::memcpy(&p, row + size_t(sx) * 4, 4);
                r8 = p >> 16 & 0xFF, g8 = p >> 8 & 0xFF, b8 = p & 0xFF;
            } else {
                // Two-byte pixels are widened by shifting alone, so the low bits stay zero: a full
                // channel of 31 becomes 248, not 255.
                uint16_t p;
                std::memcpy(&p, row + size_t(sx) * 2, 2);
                if (format == SoftFormat::R5G6B5)
                    r8 = (p >> 11 & 31u) << 3, g8 = (p >> 5 & 63u) << 2, b8 = (p & 31u) << 3;
                else
                    r8 = (p >> 10 & 31u) << 3, g8 = (p >> 5 & 31u) << 3, b8 = (p & 31u) << 3;
            }
            // Red goes into the low byte and blue into the third, the reverse of the device's
            // order, and alpha is forced to opaque. Pure red, 0xFF0000 in the back buffer, becomes
            // 0xFF0000FF.
            area[size_t(y) * size_t(w) + size_t(x)] = 0xFF000000u | b8 << 16 | g8 << 8 | r8;
        }
    }
    source->unlock();
    if (w == width && h == height) {
        pixels.swap(area);
        return true;
    }
    return KWindowPictureLayer::resamplePixels(area, w, h, width, height, pixels);
}

bool KWindowDirect3D::readGameArea(uint32_t *pixels) {
    std::vector<uint32_t> area;
    // Asks for the area's own size, so nothing is resampled. The caller's buffer must hold
    // areaWidth_ times areaHeight_ pixels, and it stays untouched on failure.
    if (!getBackBufferAsImage(areaWidth_, areaHeight_, area)) return false;
    std::memcpy(pixels, area.data(), area.size() * sizeof(uint32_t));
    return true;
}
