/*
 * Opens a host window with an OpenGL context, works out what the driver can do, and then turns
 * view, clip, shader, light and 3D-pass requests into fixed-function OpenGL state. Creation fills
 * one shared table of entry points and sets the capability flags that later methods consult before
 * using a feature. Pictures may still be queued in KGraphicGL, so a change of viewport, matrix or
 * shader has to come after flushPending, or queued pictures would be drawn with the new state.
 * viewExact_ and clipViewport_ record whether view units still match window pixels, and methods
 * that disturb this reset them until the next setView2D. Teardown runs the other way round:
 * whatever lives in the context is let go before the host window is destroyed.
 */
#include "platform/gl/KWindowGL.h"

#include "host/HostWindow.h"
#include "platform/KWindowPictureLayer.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/gl/KPixelShaderGL.h"
#include "platform/gl/KWindowGLEntryPoints.h"

#include <cmath>
#include <cstring>
#include <string>

KWindowGL *KWindowGL::currentGLWindow = nullptr;

namespace {

// One table serves all windows. Each run of createWindowAndDevice writes to it, the acceleration
// probe's included, so the pointers come from the latest creation.
KWindowGLEntryPoints gEntries;

// Overwrites the pointer even on failure, so a missing function leaves null rather than an old
// address. The fallback name is tried only when the first one yields nothing.
template <typename T> bool Lookup(T &pointer, const char *name, const char *fallback = nullptr) {
    pointer = reinterpret_cast<T>(Host::Window::glProcAddress(name));
    if (!pointer && fallback) pointer = reinterpret_cast<T>(Host::Window::glProcAddress(fallback));
    return pointer != nullptr;
}

// A null list counts as having no extensions. A rejected partial match does not end the search: it
// resumes after the matched text, so "GL_ARB_multitexture_x GL_ARB_multitexture" is still found at
// its second word.
bool Has(const char *extensions, const char *name) {
    if (!extensions) return false;
    // Whole names only: "GL_ARB_multitexture" must not match a longer name that begins with it.
    const size_t length = std::strlen(name);
    for (const char *p = extensions; (p = std::strstr(p, name)) != nullptr; p += length) {
        // The test for the list's first character comes first, so p[-1] is not read before the
        // start of the string.
        const bool startOk = p == extensions || p[-1] == ' ';
        const bool endOk = p[length] == '\0' || p[length] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

const char *GLText(GLenum name) {
    return reinterpret_cast<const char *>(glGetString(name));
}

// Converts only ASCII A to Z, so the locale has no influence. Null becomes an empty string, which
// lets callers pass glGetString results unchecked.
std::string Lower(const char *text) {
    std::string out = text ? text : "";
    for (char &c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

const char *Supported(bool yes) {
    return yes ? "supported" : "NOT supported";
}

// In a 4x4 array the diagonal sits at indices 0, 5, 10 and 15, which are the multiples of 5.
void Identity(float m[16]) {
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

} // namespace

const KWindowGLEntryPoints &KWindowGLEntries() {
    return gEntries;
}

KWindowGL::KWindowGL(bool depthBufferWanted) : KWindow("OpenGL: ", depthBufferWanted) {
    Identity(projection_);
    Identity(view_);
}

// The hook and callback are cleared first so that nothing in the teardown can call into an owner
// that may be going away. Pictures are released while the context still exists, and a probe skips
// this because the pictures belong to the real window.
KWindowGL::~KWindowGL() {
    messageHook_ = nullptr;
    eventCallback_ = nullptr;
    if (!probe_ && host_->exists()) {
        host_->releaseCursor();
        KWindowPictureLayer::releaseEverything();
    }
    detachEngine();
    cleanUp();
}

// Input, pictures and the current-window pointers forget this window, while its context still exists
// (the cursor picture's texture goes with it). A window that failed creation was attached too.
void KWindowGL::detachEngine() {
    // A probe returns from creation before the attach steps, so it has nothing to undo here.
    if (probe_) return;
    // The comparisons with this matter when another window has taken over in the meantime: its
    // registration must survive the end of this one.
    if (KUserInput::getWindow() == this) KUserInput::detachWindow();
    KGraphicGL::detachDevice(this);
    if (currentWindow == this) currentWindow = nullptr;
    if (currentGLWindow == this) currentGLWindow = nullptr;
}

// Can be called with no window open, as createWindowAndDevice does at its start: the exists()
// checks then skip the context work. With a window, the order is queued pictures, cursor, shaders,
// then the context itself.
void KWindowGL::cleanUp() {
    // What the pictures queued goes into this context while it still exists.
    if (!probe_ && host_->exists()) KGraphicGL::flushPending();
    if (host_->exists()) host_->releaseCursor();
    if (!probe_ && host_->exists()) {
        // Fragment programs die with the context; the shaders keep their texts for the next one.
        KWindow::setPixelShader(nullptr);
        KPixelShaderGL::releaseAll();
    }
    // Remembered before destroy(), because afterwards exists() can no longer tell whether there
    // was a window to report on.
    const bool existed = host_->exists();
    if (existed && fullScreen_) log("switched back to windowed mode");
    host_->destroy();
    if (existed) log("cleaned up");
}

// Gives 1.0 for null or for text that does not start with a digit. "2.1.0 Driver" gives 2 + 1 *
// 0.1 = 2.1, since reading stops at the second dot. Each further fraction digit counts a tenth of
// the one before, so "4.60" gives 4.6.
double KWindowGL::parseVersion(const char *version) {
    if (!version) return 1.0;
    // Reads "major.minor" without the locale: the driver's text may follow.
    double value = 0;
    const char *p = version;
    if (*p < '0' || *p > '9') return 1.0;
    while (*p >= '0' && *p <= '9')
        value = value * 10 + (*p++ - '0');
    if (*p == '.') {
        double scale = 0.1;
        for (++p; *p >= '0' && *p <= '9'; ++p, scale /= 10)
            value += (*p - '0') * scale;
    }
    return value;
}

// Compares in lower case and looks anywhere in the name, so versions or details around it do not
// matter. A null name becomes empty and counts as hardware.
bool KWindowGL::isSoftwareRenderer(const char *renderer) {
    const std::string name = Lower(renderer);
    return name.find("gdi generic") != std::string::npos || name.find("llvmpipe") != std::string::npos ||
           name.find("softpipe") != std::string::npos;
}

void KWindowGL::areaViewport() {
    glViewport(areaX_, areaY_, areaWidth_, areaHeight_);
}

// The flush must come first: the queued pictures were placed for the old viewport.
void KWindowGL::areaResized() {
    KGraphicGL::flushPending();
    viewExact_ = clipViewport_ = false; // the next 2D view tells again
    areaViewport();
    areaScissor();
}

// The scissor test is on only for a corrected area, where it keeps drawing out of the part of the
// screen beside the game picture. The rectangle is set in both cases.
void KWindowGL::areaScissor() {
    glScissor(areaX_, areaY_, areaWidth_, areaHeight_);
    if (areaCorrected_)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

// Resets to the uncorrected state: scale 1, no offset, and both the area and the display mode
// equal to the game size. Creation runs it before aspect correction, and a failed full-screen
// switch runs it to drop a correction already applied.
void KWindowGL::setGameArea() {
    areaScale_ = 1.0f;
    areaWidth_ = gameWidth_;
    areaHeight_ = gameHeight_;
    areaX_ = areaY_ = 0;
    areaCorrected_ = widescreen_ = false;
    modeWidth_ = gameWidth_;
    modeHeight_ = gameHeight_;
}

void KWindowGL::setPictureViewHeight(float height) {
    pictureViewHeight_ = height;
    KWindowPictureLayer::setViewHeight(height);
}

// Returns false when video start-up, window opening, the requirement check or the render-target
// test fails. A refused full-screen mode is no failure, as the window stays and runs windowed. The
// order is fixed: window, basic state, capability queries, then attachment to the engine, since
// each stage relies on the one before.
bool KWindowGL::createWindowAndDevice(int width, int height, int bitDepth, bool windowed, const char *title,
                                      int) {
    // The same object can create its window again, so whatever an earlier call left is removed
    // first.
    cleanUp();
    viewExact_ = clipViewport_ = false;
    silent_ = probe_;
    log("creating %dx%d game window (%s mode)", width, height, windowed ? "windowed" : "fullscreen");
    if (!Host::InitVideo()) {
        log("RegisterClassEx ERROR");
        return false;
    }

    gameWidth_ = width;
    gameHeight_ = height;
    setGameArea();
    fullScreen_ = !windowed;
    returnToFullScreen_ = skipNextBackgroundWait_ = false;
    Host::DisplayMode desktop;
    Host::GetDesktopMode(desktop);
    // Runs after setGameArea, whose plain values it may replace. The mode size used for
    // enterFullScreen below has to be settled by then.
    if (fullScreen_) applyAspectCorrection(desktop.width, desktop.height, true);
    // A depth of -1 means "take the desktop's".
    bitDepth_ = bitDepth == -1 ? desktop.bitsPerPixel : bitDepth;
    refreshRate_ = desktop.refreshRate;

    // The context has to exist from here on, as everything below may call OpenGL.
    if (!openHostWindow(title, false)) return false;
    if (fullScreen_) {
        if (!host_->enterFullScreen(modeWidth_, modeHeight_)) {
            log("failed to switch to fullscreen, continuing in windowed mode");
            fullScreen_ = false;
            // The aspect correction was worked out for the full screen, so the area goes back to
            // the plain game size before the windowed placement is computed.
            setGameArea();
            int x = 0, y = 0, w = 0, h = 0;
            windowedPlacement(x, y, w, h);
            host_->leaveFullScreen(x, y, w, h);
        } else {
            log("switched to fullscreen mode, %dx%dx%d", modeWidth_, modeHeight_, bitDepth_);
        }
    }
    if (!probe_) {
        host_->show();
        host_->raise();
    }

    // A probe is not meant to draw, so it skips the starting state and the first frames and goes
    // straight to the queries.
    if (!probe_) {
        glShadeModel(GL_SMOOTH);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, gameWidth_, 0, gameHeight_, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        areaViewport();
        viewWidth_ = gameWidth_;
        viewHeight_ = gameHeight_;
        pictureViewHeight_ = static_cast<float>(gameHeight_);
        // The window was only just shown: these frames must not wait for it to come in front.
        for (int i = 0; i < 2; ++i) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            flipBackBuffer(false);
        }
        log("game window successfully created, actual size is %dx%d", areaWidth_, areaHeight_);
    }

    glVersion_ = parseVersion(GLText(GL_VERSION));
    // Lets setAlphaTest return early on drivers that report less than 1.1.
    alphaTestSupported_ = glVersion_ >= 1.1;
    log("system supports version %g", glVersion_);

    const char *vendor = GLText(GL_VENDOR);
    const char *renderer = GLText(GL_RENDERER);
    std::snprintf(adapterName_, sizeof(adapterName_), "%s", renderer ? renderer : "");
    log("display adapter is '%s' '%s'", vendor ? vendor : "", renderer ? renderer : "");

    accelerated_ = true;
    // Only a known software renderer name clears accelerated_, which is the value isAccelerated
    // reads from its probe. A Microsoft vendor string alone adds the log line and leaves the flag
    // true.
    if (isSoftwareRenderer(renderer)) {
        log("driver seems to do software rendering");
        accelerated_ = false;
    } else if (Lower(vendor).find("microsoft corporation") != std::string::npos) {
        log("driver seems to do software rendering");
    }

    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // A query that leaves the value at zero falls back to 1024, so the texture limits are not
    // zero.
    if (maxTexture == 0) maxTexture = 1024;
    maxTextureWidth_ = maxTextureHeight_ = maxTexture;
    log("display adapter supports %dx%d textures", maxTexture, maxTexture);

    const char *extensions = GLText(GL_EXTENSIONS);
    textureSwizzle_ = glVersion_ >= 3.3 || Has(extensions, "GL_ARB_texture_swizzle") ||
                      Has(extensions, "GL_EXT_texture_swizzle");
    nonSquareTextures_ = Has(extensions, "GL_NV_texture_rectangle") ||
                         Has(extensions, "GL_EXT_texture_rectangle") ||
                         Has(extensions, "GL_ARB_texture_rectangle");
    // Vertical-sync control is the host's swap interval; it exists when the interval can be set.
    vsyncControl_ = host_->setSwapInterval(maxFrameRate_ >= 0 ? 1 : 0);
    KWindowGLEntryPoints &e = gEntries;
    // The && chain stops at the first missing function, and pointers after it keep whatever they
    // held before. Callers must therefore go by the capability flag, not by a single pointer.
    const bool multiEntries = Lookup(e.glMultiTexCoord2fARB, "glMultiTexCoord2fARB") &&
                              Lookup(e.glActiveTextureARB, "glActiveTextureARB") &&
                              Lookup(e.glClientActiveTextureARB, "glClientActiveTextureARB");
    // Both tests are needed: some platforms return an address for functions the driver does not
    // implement, and an extension may be listed while an entry point cannot be found.
    multitexture_ = Has(extensions, "GL_ARB_multitexture") && multiEntries;
    // 2 means edge clamping through OpenGL 1.2 or the EXT extension, 1 through the SGIS extension,
    // and 0 that there is none.
    if (glVersion_ >= 1.2 || Has(extensions, "GL_EXT_texture_edge_clamp"))
        clampMode_ = 2;
    else
        clampMode_ = Has(extensions, "GL_SGIS_texture_edge_clamp") ? 1 : 0;
    const bool bufferEntries =
        Lookup(e.glGenBuffersARB, "glGenBuffersARB") && Lookup(e.glBindBufferARB, "glBindBufferARB") &&
        Lookup(e.glBufferDataARB, "glBufferDataARB") && Lookup(e.glDeleteBuffersARB, "glDeleteBuffersARB");
    vertexBuffers_ = Has(extensions, "GL_ARB_vertex_buffer_object") && bufferEntries;
    // A partly filled group is set back to null, so these four pointers are also null whenever the
    // flag is false.
    if (!vertexBuffers_)
        e.glGenBuffersARB = nullptr, e.glBindBufferARB = nullptr, e.glBufferDataARB = nullptr,
        e.glDeleteBuffersARB = nullptr;
    // The pixel shaders are ARB fragment programs, so that is the extension that must be there.
    const bool programEntries = Lookup(e.glProgramStringARB, "glProgramStringARB") &&
                                Lookup(e.glBindProgramARB, "glBindProgramARB") &&
                                Lookup(e.glGenProgramsARB, "glGenProgramsARB") &&
                                Lookup(e.glDeleteProgramsARB, "glDeleteProgramsARB") &&
                                Lookup(e.glProgramLocalParameter4fARB, "glProgramLocalParameter4fARB");
    // pixelShadersFound_ keeps what the driver offers, while pixelShaders_ may be switched off
    // later. restrictPixelShaders needs the first to restore the second.
    pixelShaders_ = pixelShadersFound_ = Has(extensions, "GL_ARB_fragment_program") && programEntries;
    // Each function is tried under its core name and then with the EXT suffix, so drivers with
    // either form are covered.
    const bool fboEntries =
        Lookup(e.glGenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT") &&
        Lookup(e.glBindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT") &&
        Lookup(e.glFramebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT") &&
        Lookup(e.glCheckFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT") &&
        Lookup(e.glDeleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT") &&
        Lookup(e.glGenRenderbuffers, "glGenRenderbuffers", "glGenRenderbuffersEXT") &&
        Lookup(e.glBindRenderbuffer, "glBindRenderbuffer", "glBindRenderbufferEXT") &&
        Lookup(e.glRenderbufferStorage, "glRenderbufferStorage", "glRenderbufferStorageEXT") &&
        Lookup(e.glFramebufferRenderbuffer, "glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT") &&
        Lookup(e.glDeleteRenderbuffers, "glDeleteRenderbuffers", "glDeleteRenderbuffersEXT");
    renderTargets_ = (Has(extensions, "GL_ARB_framebuffer_object") ||
                      Has(extensions, "GL_EXT_framebuffer_object") || glVersion_ >= 3.0) &&
                     fboEntries;

    log("non-square textures are %s", Supported(nonSquareTextures_));
    log("wait for vertical blank is %s", Supported(vsyncControl_));
    log("multitexturing is %s", Supported(multitexture_));
    log("clamp to edge is %s", Supported(clampMode_ != 0));
    log("render targets are %s", Supported(renderTargets_));
    log("VBOs are %s", Supported(vertexBuffers_));
    log("pixel shaders are %s", Supported(pixelShaders_));

    if (pixelShaders_) glDisable(GL_FRAGMENT_PROGRAM_ARB);
    host_->releaseCursor();
    viewWidth_ = gameWidth_;
    viewHeight_ = gameHeight_;
    renderingIntoPicture_ = false;

    // The probe has its answer in accelerated_ by now. Leaving before the attach steps keeps the
    // running game's pictures, input and current-window pointers untouched.
    if (probe_) {
        resetFrameTiming();
        pumpWindowMessages();
        return true;
    }

    KWindowPictureLayer::attachDevice(this);
    pictureViewHeight_ = static_cast<float>(gameHeight_);
    currentGLWindow = this;
    // Shaders outlive windows and keep only their texts in between. Their programs can be made
    // again here because the entry points have been looked up and the new context exists.
    KPixelShaderGL::recreateAll();
    KUserInput::attachWindow(this);
    confineCursor();
    currentWindow = this;

    if (!checkRequirements(maxTextureWidth_, maxTextureHeight_)) {
        // The window is already attached at this point, so it must be detached while its context
        // exists, and only then cleaned up. The render-target failure below follows the same
        // order.
        detachEngine();
        cleanUp();
        return false;
    }
    // Bit 0 of requirementFlags_ demands render targets. An actual trial decides, because an
    // advertised extension does not prove that drawing into a texture works.
    if ((requirementFlags_ & 1) && !KWindowPictureLayer::renderTargetWorks()) {
        log("render target test failed");
        log("GL extensions: %s", extensions ? extensions : "");
        log("minimum requirement of render targets support not met, ERROR");
        detachEngine();
        cleanUp();
        return false;
    }

    if (vsyncControl_) host_->setSwapInterval(maxFrameRate_ >= 0 ? 1 : 0);
    resetFrameTiming();
    pumpWindowMessages();
    return true;
}

// Opens a hidden-purpose window once, reads its accelerated_ flag and keeps the answer, so later
// calls cost nothing.
bool KWindowGL::isAccelerated() {
    if (probeDone_) return probeResult_;
    // The probe's context becomes current for a while.
    KGraphicGL::flushPending();
    {
        KWindowGL probe(false);
        // These flags must be set before creation, which reads probe_ to decide what to skip.
        // Starting from accelerated_ = false makes a creation that fails before the renderer is
        // known count as not accelerated.
        probe.probe_ = true;
        probe.silent_ = true;
        probe.accelerated_ = false;
        probe.createWindowAndDevice(800, 600, -1, true, "_mire_test_opengl_acceleration", 0);
        probeResult_ = probe.accelerated_;
    }
    probeDone_ = true;
    // The probe's context was current; drawing goes on in this window's.
    if (host_->exists()) host_->makeCurrent();
    return probeResult_;
}

// Returns true at once if the wanted mode is already active, and false without a window. A refused
// full-screen switch also returns false, but the window remains usable in windowed mode.
bool KWindowGL::toggleFullScreen(bool full) {
    if (full == fullScreen_) return true;
    if (!host_->exists()) return false;
    KGraphicGL::flushPending();
    viewExact_ = clipViewport_ = false; // the game area changes: the next 2D view tells again
    // The mode change can move the pointer or change its scale, so the position is saved here and
    // set again once input is attached to the new layout.
    const int mouseX = KUserInput::getMouseXRounded();
    const int mouseY = KUserInput::getMouseYRounded();
    host_->releaseCursor();
    fullScreen_ = full;
    bool switched = true;
    Host::DisplayMode desktop;
    Host::GetDesktopMode(desktop);
    if (full) {
        applyAspectCorrection(desktop.width, desktop.height, true);
        bitDepth_ = desktop.bitsPerPixel;
        refreshRate_ = desktop.refreshRate;
        log("toggling display mode to fullscreen");
        if (!host_->enterFullScreen(modeWidth_, modeHeight_)) {
            log("failed to switch to fullscreen, continuing in windowed mode");
            fullScreen_ = false;
            setGameArea();
            switched = false;
        } else {
            log("toggled to fullscreen mode, %dx%dx%d", modeWidth_, modeHeight_, bitDepth_);
            areaViewport();
            confineCursor();
        }
    } else {
        log("toggling to windowed mode");
        setGameArea();
        bitDepth_ = desktop.bitsPerPixel;
        int x = 0, y = 0, w = 0, h = 0;
        windowedPlacement(x, y, w, h);
        host_->leaveFullScreen(x, y, w, h);
        host_->show();
        host_->raise();
        areaViewport();
    }

    viewWidth_ = gameWidth_;
    viewHeight_ = gameHeight_;
    renderingIntoPicture_ = false;
    KWindowPictureLayer::attachDevice(this);
    pictureViewHeight_ = static_cast<float>(gameHeight_);
    currentGLWindow = this;
    KUserInput::attachWindow(this);
    confineCursor();
    KUserInput::setMousePosition(mouseX, mouseY);
    currentWindow = this;
    // The scissor test would limit the clear to the game area and leave old pixels in the borders.
    // Clearing before and after the flip covers both buffers; the scissor comes back afterwards if
    // the area is corrected.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The switch's own frame does not wait for the window to come in front.
    flipBackBuffer(false);
    glClear(GL_COLOR_BUFFER_BIT);
    if (areaCorrected_) {
        glScissor(areaX_, areaY_, areaWidth_, areaHeight_);
        glEnable(GL_SCISSOR_TEST);
    }
    hideCursorLeftOverFrame();
    if (vsyncControl_) host_->setSwapInterval(maxFrameRate_ >= 0 ? 1 : 0);
    resetFrameTiming();
    pumpWindowMessages();
    // Sends the remembered alpha test to OpenGL again after a successful switch.
    if (switched && alphaTestSupported_ && alphaTestOn_) setAlphaTest(true, alphaTestReference_);
    return switched;
}

// The base class records the selection even when shaders are unavailable or restricted. A program
// name of -1 means that none could be made, hence the test for >= 0.
void KWindowGL::setPixelShader(KPixelShader *shader) {
    KGraphicGL::flushPending();
    KWindow::setPixelShader(shader);
    if (!pixelShaders_) return;
    const auto *program = static_cast<KPixelShaderGL *>(shader);
    if (program && program->getProgram() >= 0) {
        KWindowGLEntries().glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, GLuint(program->getProgram()));
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
    } else {
        // Also a shader whose program could not be made: it draws without one.
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    }
}

void KWindowGL::setPixelShaderConstant(int index, const float *value) {
    if (pixelShader_) static_cast<KPixelShaderGL *>(pixelShader_)->setConstant(index, value);
}

// Lifting the restriction only restores the flag, and never beyond what the driver offers. A
// program is enabled again by the next setPixelShader call.
void KWindowGL::restrictPixelShaders(bool restricted) {
    KGraphicGL::flushPending();
    if (restricted && pixelShaders_) glDisable(GL_FRAGMENT_PROGRAM_ARB);
    pixelShaders_ = !restricted && pixelShadersFound_;
}

// A negative rate turns vertical sync off; zero or more turns it on.
void KWindowGL::setMaxFrameRate(int rate) {
    maxFrameRate_ = rate;
    if (vsyncControl_) host_->setSwapInterval(rate >= 0 ? 1 : 0);
}

// Sets projection and modelview for 2D drawing, with angle and scale applied around the middle of
// the view. In an 800x600 view at scale 2 the point (400, 300) stays in place, while (500, 300)
// moves to (600, 300).
void KWindowGL::setView2D(float x, float y, float angle, float scale, bool clear) {
    KGraphicGL::flushPending();
    // Ending the clip first restores the viewport, which a clip may have shrunk and which the view
    // below is meant to fill.
    if (clipActive_) setClipRect(false, 0, 0, 0, 0, true);
    const float vw = static_cast<float>(viewWidth_), vh = static_cast<float>(viewHeight_);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The vertical axis is turned over for pictures, so y = 0 lies at the opposite edge of the
    // viewport from where it lies in the window.
    if (renderingIntoPicture_)
        glOrtho(0, vw, vh, 0, -100, 100);
    else
        glOrtho(0, vw, 0, vh, -100, 100);
    if (clear) {
        glClearColor(clearColor_[0], clearColor_[1], clearColor_[2], clearColor_[3]);
        // The clear may wait for the frame's first draws (which may cover it) while the view's units are
        // the window's pixels, the clear reaches the whole window and only blending decides what a draw
        // writes.
        bool waits = !renderingIntoPicture_ && x == 0 && y == 0 && angle == 0 && scale == 1 &&
                     drawsPlainColours() && !alphaTestOn_ && !glIsEnabled(GL_SCISSOR_TEST);
        // The OpenGL queries run only if the cheaper conditions hold. Viewport and drawable must
        // both match the view exactly, otherwise zeros are passed to clearFrame instead of a size.
        if (waits) {
            GLint viewport[4];
            glGetIntegerv(GL_VIEWPORT, viewport);
            int drawableW = 0, drawableH = 0;
            host_->drawableSize(drawableW, drawableH);
            waits = viewport[0] == 0 && viewport[1] == 0 && viewport[2] == viewWidth_ &&
                    viewport[3] == viewHeight_ && drawableW == viewWidth_ && drawableH == viewHeight_;
        }
        KGraphicGL::clearFrame(waits ? viewWidth_ : 0, waits ? viewHeight_ : 0);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const bool wholeShift = x == std::floor(x) && y == std::floor(y);
    // Exact means that one view unit is one pixel: no turn, no scaling, a whole-number shift, and
    // in the window an area as large as the view. A shift of 0.5 or an 800-wide view shown 1440
    // wide is not exact.
    viewExact_ = angle == 0 && scale == 1 && wholeShift &&
                 (renderingIntoPicture_ || (areaWidth_ == viewWidth_ && areaHeight_ == viewHeight_));
    if (renderingIntoPicture_) {
        const float gw = static_cast<float>(gameWidth_), gh = static_cast<float>(gameHeight_);
        // Without turn or scale the shifts add up to (x, y + vh): for a 256-high texture and a
        // 600-high game, 256 - 600 + 600 = 256. The half-game shifts put the pivot of turn and
        // scale at the middle of the game size, not of the texture.
        glTranslatef(0, vh - gh, 0);
        glTranslatef(x, y, 0);
        glTranslatef(static_cast<float>(gameWidth_ / 2), static_cast<float>(gameHeight_ / 2), 0);
        glRotatef(angle, 0, 0, 1);
        glScalef(scale, scale, 1);
        glTranslatef(-static_cast<float>(gameWidth_ / 2), -static_cast<float>(gameHeight_ / 2), 0);
        glTranslatef(0, gh, 0);
        (void)gw;
    } else {
        glTranslatef(x + static_cast<float>(viewWidth_ / 2), y + static_cast<float>(viewHeight_ / 2), 0);
        glRotatef(angle, 0, 0, 1);
        glScalef(scale, scale, 1);
        glTranslatef(-static_cast<float>(viewWidth_ / 2), -static_cast<float>(viewHeight_ / 2), 0);
    }
}

// The matrix is applied relative to the height pictureViewHeight_, so with h = 600 a point at y =
// 600 is the matrix's origin. Inside a picture that height is 0 after beginRenderingIntoPicture,
// and the texture height is added separately.
void KWindowGL::setTransform2D(const float matrix[16]) {
    KGraphicGL::flushPending();
    viewExact_ = false;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (renderingIntoPicture_) glTranslatef(0, static_cast<float>(viewHeight_), 0);
    const float h = pictureViewHeight_;
    glTranslatef(0, h, 0);
    glMultMatrixf(matrix);
    glTranslatef(0, -h, 0);
}

// Disabling does nothing when no clip is active. With setViewport the current projection is
// squeezed into the rectangle; without it the rectangle only cuts off what lies outside.
void KWindowGL::setClipRect(bool enable, float x1, float y1, float x2, float y2, bool setViewport) {
    KGraphicGL::flushPending();
    if (!enable) {
        if (!clipActive_) return;
        if (renderingIntoPicture_) {
            // Inside a render target the whole texture is drawn into again, not the game area.
            glViewport(0, 0, viewWidth_, viewHeight_);
            glDisable(GL_SCISSOR_TEST);
        } else {
            areaViewport();
            areaScissor();
        }
        clipActive_ = false;
        clipViewport_ = false;
        return;
    }
    // Keeps coordinates inside the view, so the rectangle cannot reach beyond it.
    auto clamp = [](float v, int limit) {
        return v < 0 ? 0.0f : v > static_cast<float>(limit) ? static_cast<float>(limit) : v;
    };
    x1 = clamp(x1, viewWidth_);
    x2 = clamp(x2, viewWidth_);
    y1 = clamp(y1, viewHeight_);
    y2 = clamp(y2, viewHeight_);
    int left, right, bottom, top;
    if (renderingIntoPicture_) {
        left = static_cast<int>(x1);
        right = static_cast<int>(x2);
        bottom = static_cast<int>(y1);
        top = static_cast<int>(y2);
    } else {
        // Scales view units to area pixels and flips y, as OpenGL counts from the bottom. For a
        // 640x480 view in a 1440x1080 area at x 240, x1 = 64 gives 64 * 1440 / 640 + 240 = 384,
        // and y2 = 240 gives a bottom of 1080 - 540 = 540. A zero view size is replaced by 1 to
        // avoid dividing by zero.
        const int vw = viewWidth_ > 0 ? viewWidth_ : 1, vh = viewHeight_ > 0 ? viewHeight_ : 1;
        left = static_cast<int>(x1) * areaWidth_ / vw + areaX_;
        right = static_cast<int>(x2) * areaWidth_ / vw + areaX_;
        bottom = areaY_ + areaHeight_ - static_cast<int>(y2) * areaHeight_ / vh;
        top = areaY_ + areaHeight_ - static_cast<int>(y1) * areaHeight_ / vh;
    }
    if (setViewport) glViewport(left, bottom, right - left, top - bottom);
    // The view now stretches over the clip's viewport.
    clipViewport_ = setViewport;
    glScissor(left, bottom, right - left, top - bottom);
    glEnable(GL_SCISSOR_TEST);
    clipActive_ = true;
}

void KWindowGL::beginPass3D(bool clearDepth, bool depthWrite, int cullMode) {
    KGraphicGL::flushPending();
    pass3D_ = true;
    viewExact_ = false;
    glEnable(GL_DEPTH_TEST);
    // OpenGL's clear obeys the depth mask, so the depth clear below has an effect only when
    // depthWrite is true.
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    // 0 draws both sides; 2 takes counter-clockwise faces as front, and other values take
    // clockwise ones.
    if (cullMode == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glFrontFace(cullMode == 2 ? GL_CCW : GL_CW);
    }
    glClearDepth(1);
    if (clearDepth) glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

// Kind 0 is the projection, 1 the view and 2 the model's own matrix. Projection and view are kept
// and multiplied together in OpenGL's projection matrix, so either can change alone. The modelview
// matrix then holds only kind 2, and setLight depends on that.
void KWindowGL::setMatrix(int kind, const float matrix[16]) {
    KGraphicGL::flushPending();
    viewExact_ = false;
    if (kind == 0 || kind == 1) {
        std::memcpy(kind == 0 ? projection_ : view_, matrix, sizeof(float) * 16);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection_);
        glMultMatrixf(view_);
        glMatrixMode(GL_MODELVIEW);
    } else if (kind == 2) {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(matrix);
    }
}

void KWindowGL::setAmbientLight(float r, float g, float b, float a) {
    KGraphicGL::flushPending();
    pass3D_ = true;
    const GLfloat colour[4] = {r, g, b, a};
    glEnable(GL_LIGHTING);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, colour);
}

void KWindowGL::setLight(int index, const KLight *light) {
    KGraphicGL::flushPending();
    pass3D_ = true;
    // OpenGL guarantees eight lights, 0 to 7; other indices are ignored. A null light switches its
    // slot off.
    if (index < 0 || index > 7) return;
    const GLenum id = GL_LIGHT0 + static_cast<GLenum>(index);
    if (!light) {
        glDisable(id);
        return;
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // OpenGL transforms a light position by the current modelview matrix. Since the view sits in
    // the projection matrix, identity here keeps lights in world space, whatever model matrix was
    // set last. The pop restores that matrix.
    glLoadIdentity();
    const GLfloat black[4] = {0, 0, 0, 0}, white[4] = {1, 1, 1, 1};
    glLightfv(id, GL_AMBIENT, black);
    glLightfv(id, GL_DIFFUSE, light->color);
    glLightfv(id, GL_SPECULAR, white);
    GLfloat position[4];
    if (light->type == 1) {
        position[0] = light->direction[0], position[1] = light->direction[1],
        position[2] = light->direction[2];
        // A fourth component of 0 makes the light directional, so distance attenuation does not
        // apply to it; 1 makes it a light at a position.
        position[3] = 0;
    } else {
        position[0] = light->position[0], position[1] = light->position[1], position[2] = light->position[2];
        position[3] = 1;
    }
    glLightfv(id, GL_POSITION, position);
    glLightf(id, GL_CONSTANT_ATTENUATION, light->attenuation[0]);
    glLightf(id, GL_LINEAR_ATTENUATION, light->attenuation[1]);
    glLightf(id, GL_QUADRATIC_ATTENUATION, light->attenuation[2]);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glEnable(id);
    glEnable(GL_LIGHTING);
    glPopMatrix();
}

void KWindowGL::setMaterialColor(float r, float g, float b, float a) {
    KGraphicGL::flushPending();
    const GLfloat none[4] = {0, 0, 0, 0}, white[4] = {1, 1, 1, 1}, colour[4] = {r, g, b, a};
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    // No specular highlight, as on the Direct3D renderers, which leave specular lighting off: with the
    // default shininess of 0 a white specular colour would wash every lit face out to white.
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
}

// Switches off what the pass and its lights enabled, so that 2D drawing is neither lit nor
// depth-tested nor culled.
void KWindowGL::endPass3D() {
    KGraphicGL::flushPending();
    pass3D_ = false;
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    const GLfloat none[4] = {0, 0, 0, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
}

// Pixels pass when their alpha is at least the reference, given as a byte: 128 becomes 128 / 255,
// about 0.502. The values are remembered so that toggleFullScreen can apply them again.
void KWindowGL::setAlphaTest(bool enable, uint8_t reference) {
    KGraphicGL::flushPending();
    if (!alphaTestSupported_) return;
    alphaTestOn_ = enable;
    alphaTestReference_ = reference;
    if (enable) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, static_cast<float>(reference) / 255.0f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
}

void KWindowGL::beginRenderingIntoPicture(int textureWidth, int textureHeight) {
    KGraphicGL::flushPending();
    viewExact_ = false; // until the 2D view of the new viewport is set
    viewWidth_ = textureWidth;
    viewHeight_ = textureHeight;
    renderingIntoPicture_ = true;
    // Zero cancels the height shift in setTransform2D, which adds the texture's height itself
    // while rendering into a picture.
    pictureViewHeight_ = 0;
}

void KWindowGL::endRenderingIntoPicture() {
    KGraphicGL::flushPending();
    viewExact_ = false; // until the 2D view of the new viewport is set
    viewWidth_ = gameWidth_;
    viewHeight_ = gameHeight_;
    renderingIntoPicture_ = false;
    pictureViewHeight_ = static_cast<float>(gameHeight_);
    areaViewport();
    if (widescreen_) {
        glScissor(areaX_, areaY_, areaWidth_, areaHeight_);
        glEnable(GL_SCISSOR_TEST);
    }
}

void KWindowGL::presentFrame() {
    KGraphicGL::flushPending();
    host_->swapBuffers();
    KWindowPictureLayer::endFrame();
}

// Maps one unit to one pixel of the whole display mode, borders included, instead of the game
// area. The exactness flag is saved first, and a view stretched over a clip's viewport counts as
// not exact.
void KWindowGL::beginScreenSpace() {
    KGraphicGL::flushPending();
    screenSpaceSavedExact_ = viewExact_ && !clipViewport_;
    viewExact_ = true;
    clipViewport_ = false;
    glViewport(0, 0, modeWidth_, modeHeight_);
    glDisable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, modeWidth_, 0, modeHeight_, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    setPictureViewHeight(static_cast<float>(modeHeight_));
}

// Restores the viewport, scissor, picture height and exactness flag. The matrices are left as they
// are, and the next setView2D loads new ones.
void KWindowGL::endScreenSpace() {
    KGraphicGL::flushPending();
    viewExact_ = screenSpaceSavedExact_;
    areaViewport();
    glScissor(areaX_, areaY_, areaWidth_, areaHeight_);
    glEnable(GL_SCISSOR_TEST);
    setPictureViewHeight(static_cast<float>(gameHeight_));
}

// Fills the vector with the game area, top row first, and returns false without a window or with
// an empty area. It must run before the buffers are swapped, as the back buffer's contents are not
// dependable afterwards.
bool KWindowGL::readBackBufferArea(std::vector<uint32_t> &pixels) {
    KGraphicGL::flushPending();
    if (!host_->exists() || areaWidth_ <= 0 || areaHeight_ <= 0) return false;
    const size_t w = static_cast<size_t>(areaWidth_), h = static_cast<size_t>(areaHeight_);
    std::vector<unsigned char> rgb(w * h * 3);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding. With the default alignment of 4, a row of 5 pixels would
    // take 16 bytes instead of 15 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(areaX_, areaY_, areaWidth_, areaHeight_, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    pixels.resize(w * h);
    for (size_t row = 0; row < h; ++row) {
        // OpenGL delivers the bottom row first, so rows are copied in reverse: with h = 3, output
        // row 0 comes from source row 2. Red goes into the lowest byte and alpha is forced to 255,
        // so red 0x12, green 0x34, blue 0x56 becomes 0xFF563412.
        const unsigned char *src = rgb.data() + (h - 1 - row) * w * 3;
        uint32_t *dst = pixels.data() + row * w;
        for (size_t x = 0; x < w; ++x, src += 3)
            dst[x] = static_cast<uint32_t>(src[0]) | (static_cast<uint32_t>(src[1]) << 8) |
                     (static_cast<uint32_t>(src[2]) << 16) | 0xFF000000u;
    }
    return true;
}

// The caller's buffer must hold areaWidth_ * areaHeight_ values, which in a corrected full-screen
// mode can be more than the game size. It is left untouched on failure.
bool KWindowGL::readGameArea(uint32_t *pixels) {
    std::vector<uint32_t> area;
    if (!readBackBufferArea(area)) return false;
    std::memcpy(pixels, area.data(), area.size() * sizeof(uint32_t));
    return true;
}
