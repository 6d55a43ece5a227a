#include "framework/MireAppBase.h"

#include "framework/MireCursor.h"
#include "framework/MireDebug.h"
#include "framework/MireGraphics.h"
#include "framework/MireProfile.h"
#include "framework/MireProperties.h"
#include "framework/MireResourceManager.h"
#include "framework/MireWidget.h"
#include "framework/MireWidgetManager.h"
#include "host/HostFiles.h"
#include "host/HostSystem.h"
#include "host/HostUserFolders.h"
#include "host/HostUtf8.h"
#include "host/HostWindow.h"
#include "media/KSound.h"
#include "media/KText.h"
#include "media/KTrueText.h"
#include "media/MireFont.h"
#include "media/MireFontCache.h"
#include "media/MireImage.h"
#include "media/MireImageCache.h"
#include "media/MireMusicManager.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/KProfiler.h"
#include "platform/KSysThread.h"
#include "platform/KWindow.h"
#include "platform/MireAppData.h"
#include "platform/MireString.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Mire {

MireAppBase *gApp = nullptr;

namespace {
const wchar_t kCompanyKey[] = L"Quibworks";
const wchar_t kDefaultTitle[] = L"GameX";
const wchar_t kDefaultVersion[] = L"1.0";
const wchar_t kDefaultPropertiesPath[] = L"res/resdb/default.xml";
// The fixed half of the running-instance identifier: the title says which game, this says which engine.
const char kInstanceId[] = "5f3a9c2e-71b4-4d08";

// The window's icon, 32 x 32 pixels 0xAARRGGBB: the application's own quill on a green tile with a
// gold rim.
std::vector<uint32_t> WindowIcon() {
    constexpr int kSize = 32;
    std::vector<uint32_t> pixels(kSize * kSize, 0);
    const uint8_t *andMask = OwnCursorAndMask(), *xorMask = OwnCursorXorMask();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool rim = x == 1 || y == 1 || x == kSize - 2 || y == kSize - 2;
            const bool outside = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
            uint32_t colour = outside ? 0u : rim ? 0xFFC8A040u : 0xFF1E4D2Bu;
            // The quill sits a little higher than the cursor's hot spot puts it.
            const int sy = y + 6;
            if (sy < kSize) {
                const int byte = sy * 4 + x / 8, bit = 0x80 >> (x % 8);
                if (!(andMask[byte] & bit)) colour = (xorMask[byte] & bit) ? 0xFFFFFFFFu : 0xFF000000u;
            }
            pixels[size_t(y * kSize + x)] = colour;
        }
    return pixels;
}

// Profiled sections are timed on the same clock as the game they measure.
uint32_t ApplicationClock() {
    return gApp ? gApp->GetAppTime() : KMiscTools::getElapsedMs();
}
} // namespace

MireAppBase::MireAppBase()
    : defaultPropertiesPath(kDefaultPropertiesPath), rawClock(KMiscTools::getElapsedMs),
      version(kDefaultVersion), companyKey(kCompanyKey), title(kDefaultTitle) {
    gApp = this;
    Profiler::SetClock(&ApplicationClock);
}

MireAppBase::~MireAppBase() {
    // The debug overlay's font and the host cursors are made for this application's window.
    ReleaseDebugTools();
    ReleaseCursorHandles();
    // The drawing context and the widgets hold pictures of the window's renderer: they go first, the
    // window last. Every owner is a unique_ptr, so what Shutdown already deleted is simply null here.
    widgetManager.reset();
    EndScreenTargetRendering();
    graphics.reset();
    screenTargetGraphics.reset();
    screenTarget.reset();
    screenOverlay.reset();
    resourceManager.reset();
    fontManager.reset();
    ReleaseFontPages();
    imageManager.reset();
    if (soundManager || musicManager) {
        SetSoundAppHooks(nullptr);
        soundManager.reset();
        musicManager.reset();
        KSound::shutdown();
    }
    loadingThread.reset();
    SetUserListSettings(nullptr);
    defaults.reset();
    settings.reset();
    window.reset();
    for (DeferredDelete &entry : deferredDeletes)
        if (entry.object) entry.deleter(entry.object);
    deferredDeletes.clear();
    if (GetSoundAppHooks() == this) SetSoundAppHooks(nullptr);
    if (gApp == this) {
        gApp = nullptr;
        Profiler::SetClock(nullptr);
    }
    // A later application of the process (the tests start many) shows its boxes again.
    Host::ForgetEndSignal();
}

void MireAppBase::SetAppFolderNameNarrow(const std::string &name) {
    SetAppFolderName(WidenString(name));
}

void MireAppBase::SetAppFolderName(const std::wstring &name) {
    Mire::SetAppFolderName(name);
}

void MireAppBase::SetAppIdNarrow(const std::string &newTitle) {
    SetAppId(WidenString(newTitle));
}

void MireAppBase::SetAppId(const std::wstring &newTitle) {
    title = newTitle;
    if (Mire::GetAppFolderName().empty()) Mire::SetAppFolderName(newTitle);
}

std::wstring MireAppBase::GetAppFolderName() {
    return Mire::GetAppFolderName();
}

void MireAppBase::SetVersionKey(const std::wstring &versionKey) {
    version = versionKey;
    Mire::SetAppSubFolderName(versionKey);
}

bool MireAppBase::HasFocus() {
    return window ? window->hasFocus() : true;
}

void MireAppBase::OpenLog() {
    const std::wstring path = GetAppDataFolder() + L"log.txt";
    KLog::open(path.c_str(), NarrowString(title).c_str(), NarrowString(version).c_str());
}

bool MireAppBase::OpenWindow() {
    static const int kRenderers[] = {K_DIRECT3D9, K_DIRECT3D, K_OPENGL};
    const std::string narrowTitle = NarrowString(title);
    for (int type : kRenderers) {
        if (window) break;
        window.reset(KFactory::createKWindow(type));
        if (!window) continue;
        rendererType = type;
        if (!window->fitsDesktop(width, height)) {
            windowed = false;
            fullScreenForced = true;
        }
        window->setAspectCorrection(aspectCorrection);
        if (!window->createWindowAndDevice(width, height, colorDepth, windowed, narrowTitle.c_str(), 0))
            window.reset();
    }
    if (!window) rendererType = -1;
    return window != nullptr;
}

bool MireAppBase::Init() {
    initFailure = kInitOk;
    const std::string identifier = NarrowString(title) + "-" + kInstanceId;
    if (KMiscTools::checkRunningInstance(identifier.c_str())) {
        initFailure = kInitSecondInstance;
        return false;
    }

    const std::wstring folder = dataFolder.empty() ? std::wstring(KMiscTools::dataPathW()) : dataFolder;
    std::error_code error;
    std::filesystem::current_path(std::filesystem::path(Host::WideToUtf8(folder)), error);

    OpenLog();
    ReadSettings();
    LoadProperties();

    if (!OpenWindow()) {
        KLog::write("Mire:MireAppBase::Init :Error: Creating Render Device!");
        // Without a window nothing else can tell the player why the game did not start.
        KMiscTools::showMessageBox(NarrowString(title).c_str(),
                                   "The game window could not be opened: no renderer (Direct3D 9, "
                                   "Direct3D 8 or OpenGL) could be set up.");
        initFailure = kInitNoRenderer;
        Quit();
        return false;
    }

    window->setAlphaTest(true, alphaTestReference);
    if (Host::Window *host = window->getHostWindow()) {
        const std::vector<uint32_t> icon = WindowIcon();
        host->setIcon(icon.data(), 32, 32);
    }
    SetCursor(0);
    window->setMaxFrameRate(waitForVSync ? 0 : -1);
    window->setPointerEventCallback(OnWindowEvent);
    window->setMessageCallback(OnWindowMessage);

    if (bufferedRender) bufferedRender = CreateScreenRenderTarget();

    SetSoundAppHooks(this);
    resourceManager = std::make_unique<ResourceManager>();
    imageManager = std::make_unique<ImageManager>();
    fontManager = std::make_unique<FontManager>();
    resourceManager->SetImageManager(imageManager.get());
    resourceManager->SetFontManager(fontManager.get());
    // Bitmap fonts take their page pictures from the same cache, or they would measure but draw nothing.
    MireFont::SetImageManager(imageManager.get());
    graphics = std::make_unique<Graphics>();
    widgetManager = std::make_unique<WidgetManager>(this);
    // The first frame plays no sound: with a deferred start the sound system opens after it.
    if (deferredStart)
        startPending = true;
    else
        StartSound();

    const WidgetRect screen{0, 0, window->getWidth(), window->getHeight()};
    widgetManager->Resize(screen, screen);

    // Bitmap faces take UTF-16 text with glyphs on their own pages; outline faces render printable ASCII.
    KText::defaultEncoding = 2;
    KText::pageAndOffsetMode = true;
    static const char16_t kPrintable[] =
        u" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
        u"abcdefghijklmnopqrstuvwxyz{|}~";
    KTrueText::buildGlyphSet(kPrintable);

    PostInit();
    return true;
}

void MireAppBase::ScheduleStartWork() {
    startPending = true;
    if (!deferredStart) FinishStart();
}

void MireAppBase::FinishStart() {
    if (!startPending) return;
    startPending = false;
    StartSound();
    LoadAfterFirstFrame();
}

void MireAppBase::StartSound() {
    if (musicManager) return;
    musicManager = std::make_unique<MusicManager>();
    soundManager = std::make_unique<SoundManager>();
    // The player's volumes stay what the settings say while a saved mute applies level 0; otherwise
    // the 0 would be kept, written back, and the effects would stay silent after unmuting.
    SetMusicVolume(musicVolume, true);
    SetSfxVolume(sfxVolume, true);
}

int RunApplication(MireAppBase &app) {
    // The player sees the first frame as soon as the window and its first picture are there.
    app.SetDeferredStart(true);
    if (app.Init()) {
        app.Start();
        return app.HasRunFailed() ? 1 : 0;
    }
    return app.GetInitFailure() == MireAppBase::kInitSecondInstance ? 0 : 1;
}

void MireAppBase::ReleaseFontPages() {
    if (imageManager && MireFont::GetImageManager() == imageManager.get()) MireFont::SetImageManager(nullptr);
}

std::unique_ptr<MireImage> MireAppBase::MakeWindowPicture(bool alpha) {
    if (!window) return nullptr;
    const int w = window->getWidth(), h = window->getHeight();
    auto picture = std::make_unique<MireImage>();
    picture->Create(w, h); // no pixels: the texture is the render target alone
    KGraphic *graphic = picture->GetKGraphic();
    if (!graphic || !graphic->createRenderTarget(w, h, true, alpha, true)) return nullptr;
    graphic->clearRenderTarget();
    return picture;
}

bool MireAppBase::CreateScreenRenderTarget() {
    if (!screenTarget) {
        screenTarget = MakeWindowPicture(false);
        if (!screenTarget) return false;
    } else if (KGraphic *graphic = screenTarget->GetKGraphic()) {
        graphic->clearRenderTarget();
    }
    if (!screenTargetGraphics) screenTargetGraphics = std::make_unique<Graphics>(screenTarget.get());
    screenTargetCreated = true;
    bufferedRender = true;
    // Everything is drawn again into the cleared target.
    if (widgetManager) widgetManager->MarkAllDirty();
    return true;
}

void MireAppBase::EndScreenTargetRendering() {
    // The back buffer's context ends the target's rendering, so no context is left drawing into it.
    if (graphics && screenTarget) graphics->PrepareDraw();
}

void MireAppBase::ReleaseScreenRenderTarget() {
    bufferedRender = false;
    EndScreenTargetRendering(); // the target stays for the next Create
    if (widgetManager) widgetManager->MarkAllDirty();
}

Graphics *MireAppBase::GetGraphics() {
    return bufferedRender && screenTargetGraphics ? screenTargetGraphics.get() : graphics.get();
}

void MireAppBase::CaptureScreenOverlay(float parameter) {
    screenOverlay.reset();
    screenOverlay = MakeWindowPicture(true);
    if (!screenOverlay) {
        overlayParameter = -1;
        return;
    }
    overlayParameter = parameter;
    {
        Graphics capture(screenOverlay.get());
        if (widgetManager) widgetManager->MarkAllDirty();
        Draw(&capture);
    }
    // The frame's own context takes its target back (and ends the overlay's).
    if (Graphics *current = GetGraphics()) current->PrepareDraw();
    if (widgetManager) widgetManager->MarkAllDirty();
}

void MireAppBase::DrawOverWindow(MireImage *picture, float alpha) {
    KGraphic *graphic = picture ? picture->GetKGraphic() : nullptr;
    if (!graphic || !window) return;
    const float w = static_cast<float>(window->getWidth()), h = static_cast<float>(window->getHeight());
    graphic->setTextureFiltering(true);
    graphic->setTextureWrapMode(2);
    if (alpha >= 1)
        graphic->drawImageRect(0, 0, w, h, 0, 0, false, false);
    else
        graphic->drawImageAlphaEx(0, 0, w, h, 0, 0, 0, 1, alpha, false, false, 0, 0);
}

void MireAppBase::Shutdown() {
    ProcessDeferredDeletes();
    EndScreenTargetRendering();
    mainLoopRunning = false;
    WaitLoadingThread();

    KLog::write("Seconds       = %g", static_cast<double>(GetAppTime()) / 1000.0);

    PreShutdown();
    ProcessDeferredDeletes();

    resourceManager.reset();
    if (fontManager) fontManager->PurgeFonts(true);
    fontManager.reset();
    if (imageManager) imageManager->PurgeImages(true);
    ReleaseFontPages();
    imageManager.reset();
    if (soundManager) soundManager->ReleaseAllSamples();
    soundManager.reset();
    if (musicManager)
        for (int id = 0; id < MusicManager::kStreams; ++id)
            musicManager->ReleaseStream(id);
    musicManager.reset();
    SetSoundAppHooks(nullptr);
    KSound::shutdown();

    WriteSettings();

    SetUserListSettings(nullptr);
    defaults.reset();
    settings.reset();

    if (window) window->terminate();
}

void MireAppBase::SetWindowed(bool on) {
    if (on == windowed || !window) return;
    if (window->toggleFullScreen(!on)) windowed = on;
}

void MireAppBase::ToggleFullScreen() {
    if (fullScreenForced || !window) return;
    if (window->toggleFullScreen(windowed)) windowed = !windowed;
}

void MireAppBase::ApplyScreenMode(bool on) {
    if (!window || (on && windowed)) return;
    if (window->toggleFullScreen(!on)) windowed = on;
}

void MireAppBase::SuspendFullScreen() {
    if (window) window->suspendFullScreen();
}

void MireAppBase::MsgBox(const std::wstring &text, const std::wstring &caption) {
    if (!window) return;
    SuspendFullScreen();
    KMiscTools::showMessageBox(NarrowString(caption).c_str(), NarrowString(text).c_str());
    MsgBoxClosed();
}

void MireAppBase::CopyToClipboard(const std::wstring &text) {
    CopyTextToClipboard(text, window.get());
}

std::wstring MireAppBase::GetClipboardText() {
    return GetTextFromClipboard(window.get());
}

namespace {

// A plain file name: no folder part, nothing that climbs out of the folder.
bool IsPlainFileName(const std::wstring &name) {
    return !name.empty() && name.find_first_of(L"/\\") == std::wstring::npos &&
           name.find(L"..") == std::wstring::npos;
}

bool CopyIntoUserFolder(const char *function, Host::UserFolder which, const std::wstring &source,
                        const std::wstring &name) {
    const std::string from = Host::WideToUtf8(source);
    if (!IsPlainFileName(name)) {
        KLog::write("Mire::%s : ERROR : Refused file name '%s'.", function, Host::WideToUtf8(name).c_str());
        return false;
    }
    // A user without the folder yet gets it.
    const std::string folder = Host::MakeUserFolder(which);
    if (folder.empty()) {
        KLog::write("Mire::%s : ERROR : The folder was not found.", function);
        return false;
    }
    const std::string to = folder + Host::WideToUtf8(name);
    std::vector<uint8_t> bytes;
    // Written through a temporary file and renamed: an interrupted or refused copy never leaves half a
    // file, and a file already there stays as it was.
    bool copied = Host::ReadWholeFile(from, bytes);
    if (!copied) {
        KLog::write("Mire::%s : ERROR : '%s' can't be read (%s).", function, from.c_str(),
                    std::strerror(errno));
    } else if (!(copied = Host::WriteWholeFileAtomic(to, bytes.data(), bytes.size(), false))) {
        KLog::write("Mire::%s : ERROR : '%s' can't be written (%s).", function, to.c_str(),
                    std::strerror(errno));
    }
    if (copied)
        KLog::write("Mire::%s : copied '%s' to '%s'.", function, from.c_str(), to.c_str());
    else
        KLog::write("Mire::%s : ERROR : Couldn't copy '%s' to '%s'.", function, from.c_str(), to.c_str());
    return copied;
}

} // namespace

bool CopyFileToPicturesFolder(const std::wstring &source, const std::wstring &name) {
    return CopyIntoUserFolder("CopyFileToPicturesFolder", Host::UserFolder::Pictures, source, name);
}

bool CopyFileToMusicFolder(const std::wstring &source, const std::wstring &name) {
    return CopyIntoUserFolder("CopyFileToMusicFolder", Host::UserFolder::Music, source, name);
}

} // namespace Mire
