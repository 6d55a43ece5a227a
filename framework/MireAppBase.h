// Mire::MireAppBase: the one application object. It opens the window with the first renderer that
// works, owns the managers, the settings and the widget tree, runs the main loop with its fixed 10 ms
// update step and shuts everything down. The entry point owns the object; Mire::gApp points at it.
#pragma once

#include "media/MireSoundManager.h"
#include "platform/KUserInput.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class KWindow;
class KSysThread;

namespace Mire {

class ResourceManager;
class ImageManager;
class FontManager;
class WidgetManager;
class MireProperties;
class Graphics;
class MireImage;

// Told when a screen fade started by FadeOutScreen or FadeInScreen ends.
class ScreenFadeListener {
public:
    virtual ~ScreenFadeListener() = default;
    virtual void OnFadeOutDone() {}
    virtual void OnFadeInDone() {}
};

// Frames a second of one activity, measured over windows of at least one second of application time.
class FpsCounter {
public:
    explicit FpsCounter(const wchar_t *counterName) : name(counterName) {}
    void Tick();
    void Reset() { count = 0, startTime = 0, rate = 0, started = false; }

    std::wstring name;
    int count = 0;
    int startTime = 0;
    int rate = 0; // 0 until the first second is over
    bool started = false;
};
extern FpsCounter gDrawFps, gDirtyFps, gUpdateFps, gUpdateFFps;

// The four pointer fields of the last mouse move, button down or button up delivered.
extern int gLastPointerInfo[4];
// Set while the window is in the background: the music manager holds its fades.
extern bool gAppInBackground;

// The window's callbacks, registered by Init; they reach the application through gApp.
bool OnWindowEvent(KWindowEvent *event);
bool OnWindowMessage(void *window, uint32_t message, uintptr_t wParam, intptr_t lParam);

class MireAppBase : public SoundAppHooks {
public:
    // Why Init returned false.
    enum InitFailure { kInitOk, kInitSecondInstance, kInitNoRenderer };

    MireAppBase();
    ~MireAppBase() override;
    MireAppBase(const MireAppBase &) = delete;
    MireAppBase &operator=(const MireAppBase &) = delete;

    virtual void HandleWindowEvent(const KWindowEvent &event);
    virtual bool Init();
    virtual void Start();
    virtual void PreLoop();
    virtual void RunFrame();
    virtual void Shutdown();
    virtual void OpenLog();
    virtual void PostInit() {}
    virtual void PreShutdown() {}
    virtual void LoadingThreadProcBegin() {}
    virtual void LoadingThreadCompleted() {}
    virtual void AfterUpdate() {}
    virtual void LoadingThreadProc() {}
    virtual void HandleDeviceEvent(const KWindowEvent &) {}
    void StartMusicTrack(int) override {}
    virtual void OnFadeOutDone() {}
    virtual void OnFadeInDone() {}
    virtual void AppGotFocus();
    virtual void AppLostFocus();
    virtual void UpdateFrames();
    virtual void UpdateSmooth(float steps);
    virtual void UpdateFades(float steps);
    virtual void Draw(Graphics *g);
    virtual bool HandleDebugKey(int keyCode);
    virtual void FadeOutScreen(float seconds, ScreenFadeListener *listener);
    virtual void FadeInScreen(float seconds, ScreenFadeListener *listener);

    // Identity; set by the game class's constructor before Init.
    virtual void SetAppFolderNameNarrow(const std::string &name);
    virtual void SetAppFolderName(const std::wstring &name);
    virtual void SetAppIdNarrow(const std::string &title);
    virtual void SetAppId(const std::wstring &title);
    virtual std::wstring GetAppId() { return title; }
    virtual std::wstring GetAppFolderName();
    virtual std::wstring GetVersionKey() { return version; }
    virtual void SetVersionKey(const std::wstring &versionKey);
    virtual void SetWindowSize(int w, int h) { width = w, height = h; }
    virtual void SetColorDepth(int depth) { colorDepth = depth; }
    virtual int GetWidth() { return width; }
    virtual int GetHeight() { return height; }
    virtual bool GetWindowOption() { return aspectCorrection; }
    virtual void SetWindowOption(bool on) { aspectCorrection = on; }
    virtual bool GetDebugToggle() { return debugMode; }
    virtual void SetDebugToggle(bool on) { debugMode = on; }
    virtual KWindow *GetWindow() { return window.get(); }
    bool HasFocus() override;
    virtual bool IsQuitting() { return quitting; }
    virtual void Quit() { quitting = true; }
    // Ends the run as one that failed (the player was told why in a box): the main loop stops, and the
    // process's exit status says so (RunApplication).
    void QuitWithFailure() {
        runFailed = true;
        Quit();
    }
    bool HasRunFailed() const { return runFailed; }
    virtual bool IsVSyncActive() { return waitForVSync; }
    virtual void SetWaitForVSync(bool on) { waitForVSync = on; }
    virtual uint32_t GetAppTime();

    MusicManager *GetMusicManager() override { return musicManager.get(); }
    SoundManager *GetSoundManager() override { return soundManager.get(); }
    virtual ImageManager *GetImageManager() { return imageManager.get(); }
    virtual FontManager *GetFontManager() { return fontManager.get(); }
    virtual WidgetManager *GetWidgetManager() { return widgetManager.get(); }
    virtual ResourceManager *GetResourceManager() { return resourceManager.get(); }
    virtual MireProperties *GetSettings() { return settings.get(); }
    virtual MireProperties *GetDefaults() { return defaults.get(); }
    // The context the frame is drawn with: the screen render target's while buffered rendering is on.
    virtual Graphics *GetGraphics();

    // Queues an object for deletion at the end of the frame; an object already queued is not added
    // again. Anything deleted through a virtual destructor of T may be queued.
    template <class T> void AddDeferredDelete(T *object) {
        QueueDelete(object, [](void *p) { delete static_cast<T *>(p); });
    }
    template <class T> void SafeDeleteWidget(T *widget) { AddDeferredDelete(widget); }
    template <class T> void QueueWidgetDelete(T *widget) { AddDeferredDelete(widget); }
    bool IsQueuedForDelete(const void *object) const;

    virtual void StartLoadingThread();
    virtual float GetLoadingProgress();
    virtual void CopyToClipboard(const std::wstring &text);
    void SetClipboardText(const std::wstring &text) { CopyToClipboard(text); }
    virtual std::wstring GetClipboardText();
    virtual bool IsWindowed() { return windowed; }
    virtual bool IsFullScreenForced() { return fullScreenForced; }
    virtual void SetWindowed(bool on);
    virtual void ToggleFullScreen();
    // Buffered rendering: the widget tree draws into a picture of the window's size that Present copies
    // to the back buffer. Create switches it on (false when no target can be made), Release off; the
    // picture stays for the next Create.
    virtual bool CreateScreenRenderTarget();
    virtual void ReleaseScreenRenderTarget();
    // Draws the whole widget tree once into a picture that Present lays over every later frame at the
    // overlay opacity; a new capture replaces the old one.
    virtual void CaptureScreenOverlay(float parameter);
    virtual void ApplyScreenModeEx(bool on, int) { ApplyScreenMode(on); }
    virtual void ApplyScreenMode(bool on);
    virtual void ToggleScreenMode() { ApplyScreenMode(!windowed); }

    // Settings and volumes.
    virtual void SetMusicVolume(int volume, bool keep);
    virtual void SetSfxVolume(int volume, bool keep);
    int GetMusicVolume() override { return musicVolume; }
    virtual int GetSfxVolume() { return sfxVolume; }
    virtual bool IsMuted() { return muteCount > 0; }
    virtual void Mute(bool automatic);
    virtual void Unmute(bool automatic);
    virtual bool GetSettingStringVector(const std::wstring &key, std::vector<std::wstring> *value);
    virtual bool GetSettingString(const std::wstring &key, std::wstring *value);
    virtual bool GetSettingInteger(const std::wstring &key, int *value);
    virtual bool GetSettingBoolean(const std::wstring &key, bool *value);
    virtual bool SetSettingString(const std::wstring &key, const std::wstring &value, bool saveNow);
    virtual bool SetSettingInteger(const std::wstring &key, int value, bool saveNow);
    virtual bool SetSettingBoolean(const std::wstring &key, bool value, bool saveNow);
    virtual bool LoadProperties();
    virtual void WriteSettings();
    virtual void ReadSettings();

    virtual void SuspendFullScreen();
    virtual void MsgBoxClosed() {}
    virtual void MsgBox(const std::wstring &text, const std::wstring &caption);

    // Cursors and the developer's aids (built in their own files).
    virtual bool ToggleCoordinates();
    virtual void SetCursor(int number);
    virtual int GetCursor() { return cursorNumber; }
    virtual void SetCursorImage(int number, MireImage *image);
    virtual void EnableCustomCursors(bool on);
    virtual bool GetCustomCursorsEnabled() { return customCursors; }
    virtual void DrawCoordinates();
    virtual void DrawDebugOverlay();

    virtual bool ProcessEvents();
    virtual void ProcessDeferredDeletes();
    virtual void WaitLoadingThread();
    virtual void Present();

    bool IsInBackground() override { return gAppInBackground; }

    // The millisecond clock behind GetAppTime (KMiscTools::getElapsedMs unless replaced, for tests).
    void SetClock(std::function<uint32_t()> clock) { rawClock = std::move(clock); }
    // The folder that holds Res/ and becomes the working directory (the platform's data path unless
    // replaced before Init).
    void SetDataFolder(const std::wstring &folder) { dataFolder = folder; }
    InitFailure GetInitFailure() const { return initFailure; }
    // A start in two parts (the entry point's): Init opens the window and makes what the first frame
    // draws, and the rest of the start-up (the sound system's opening first) waits until that frame is
    // presented; the main loop runs it right after. Off (the default), Init does it all. Set before Init.
    void SetDeferredStart(bool on) { deferredStart = on; }
    // The start-up work Init left for after the first frame, run now; nothing when none is left. What
    // needs that work before the main loop got to it calls this first.
    void FinishStart();
    bool IsStartPending() const { return startPending; }
    int GetRendererType() const { return rendererType; }
    int GetGameSpeed() const { return gameSpeed; }
    void SetGameSpeed(int percent) { gameSpeed = percent; }
    // Frames drawn: one in `frames` (every frame unless set). A run that nobody watches draws seldom
    // and draws itself before it sends input (the scene test kit); a playing video is drawn every
    // frame all the same, since it advances as it is drawn.
    void SetDrawInterval(int frames) { drawInterval = frames < 1 ? 1 : frames; }
    // Frames run since the last one drawn: 0 when the last frame was drawn.
    int FramesSinceDraw() const { return framesSinceDraw; }
    // A screen is left (a scene handed over to the next): once this frame's deletions and purges have let
    // its objects and pictures go, the memory kept for reuse goes back to the system
    // (Host::ReleaseSpareMemory), so that what the left screen used is not kept while the next one runs.
    void ReleaseSpareMemoryAfterFrame() { spareMemoryRelease = true; }
    double GetUpdateAccumulator() const { return updateAccumulator; }
    bool IsFadingOut() const { return fadeOutRunning; }
    bool HasScreenOverlay() const { return screenOverlay != nullptr; }
    float GetScreenOverlayParameter() const { return overlayParameter; }
    bool IsFadingIn() const { return fadeInRunning; }
    size_t QueuedEventCount() const { return events.size(); }

    // Set directly by the game class's constructor.
    bool aspectCorrection = true;
    bool windowed = true;
    bool fullScreenForced = false;
    bool bufferedRender = false;
    bool waitForVSync = true;
    bool debugMode = false;
    bool showCoordinates = false;
    int debugOverlayMode = 0;
    int musicVolume = 85, sfxVolume = 85;
    int muteCount = 0, autoMuteCount = 0;
    int width = 800, height = 600, colorDepth = 32;
    uint8_t alphaTestReference = 2;
    bool startLoadingThread = false;
    bool incrementalLoading = false;
    int loadingStepsTotal = 0, loadingStepsDone = 0;
    std::wstring defaultPropertiesPath;

protected:
    // The part of the start-up the first frame doesn't need (the game class's); run by FinishStart.
    virtual void LoadAfterFirstFrame() {}
    // Called by Init where the rest of the start-up may wait: runs it now, or leaves it for after the
    // first frame when the start is deferred.
    void ScheduleStartWork();
    // Opens the sound system and makes the music and sound managers with the player's volumes; once.
    void StartSound();
    void QueueDelete(void *object, void (*deleter)(void *));
    bool WriteSettingsFile();
    void ApplyVolumeSettings();
    void DeliverEvent(const KWindowEvent &event);
    void EndFadeOut();
    void EndFadeIn();
    // Each renderer in turn; true when a window opened.
    bool OpenWindow();
    // Bitmap fonts stop taking pages from the image cache that is about to go.
    void ReleaseFontPages();
    // A cleared picture of the window's size that can be drawn into; null when the renderer can't make one.
    std::unique_ptr<MireImage> MakeWindowPicture(bool alpha);
    // Draws a picture over the whole window as Present does (filtered, clamped), at an opacity.
    void DrawOverWindow(MireImage *picture, float alpha);
    void EndScreenTargetRendering();
    static void LoadingThreadEntry(void *argument, long);

    std::unique_ptr<KWindow> window;
    std::unique_ptr<ResourceManager> resourceManager;
    std::unique_ptr<ImageManager> imageManager;
    std::unique_ptr<FontManager> fontManager;
    std::unique_ptr<MusicManager> musicManager;
    std::unique_ptr<SoundManager> soundManager;
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<WidgetManager> widgetManager;
    std::unique_ptr<MireProperties> defaults;
    std::unique_ptr<MireProperties> settings;
    std::unique_ptr<KSysThread> loadingThread;
    std::unique_ptr<MireImage> screenTarget;
    std::unique_ptr<Graphics> screenTargetGraphics; // draws into screenTarget
    std::unique_ptr<MireImage> screenOverlay;
    float overlayParameter = 0;
    float overlayOpacity = 0.5f;

    std::function<uint32_t()> rawClock;
    std::wstring dataFolder;
    InitFailure initFailure = kInitOk;
    bool screenTargetCreated = false;

    // Application clock.
    uint32_t appTime = 0, lastRawTime = 0, averageStep = 0, averagedSteps = 0;
    // Frame timing (ms).
    double lastElapsed = 0, lastFrameTime = 0, updateAccumulator = 0;
    int frameDepth = 0;
    int gameSpeed = 100;
    int drawInterval = 1, framesSinceDraw = 0;
    int rendererType = -1;
    bool spareMemoryRelease = false;

    struct DeferredDelete {
        void *object;
        void (*deleter)(void *);
    };
    std::vector<DeferredDelete> deferredDeletes;
    std::deque<KWindowEvent> events;

    std::wstring version;
    std::wstring companyKey;
    std::wstring title;

    bool quitting = false;
    bool runFailed = false;
    bool deferredStart = false, startPending = false;
    bool mainLoopRunning = false;
    bool loadingThreadRunning = false, loadingThreadStarted = false;
    std::atomic<bool> loadingThreadFinished{false};
    bool loadingCompletionHandled = true;

    // Applied global percentages of the sound layer (music, effects).
    int musicPercent = 100, sfxPercent = 100;

    // Cursors.
    int cursorNumber = 0;
    std::vector<MireImage *> cursorImages = std::vector<MireImage *>(13, nullptr);
    bool customCursors = false;

    // Screen fade.
    float fadeOutProgress = 0, fadeOutDuration = 0;
    bool fadeOutRunning = false;
    float fadeInProgress = 0, fadeInDuration = 0;
    bool fadeInRunning = false;
    ScreenFadeListener *fadeListener = nullptr;

    uint32_t lastRaiseCheck = 0;
};

extern MireAppBase *gApp;

// What the entry point does with its application object: Init, then Start when Init succeeded. The
// process's exit status: 0 after a normal run or when another instance was brought to the front
// instead, 1 when the game could not start or a run ended for want of what it needs (the player was told
// in a box).
int RunApplication(MireAppBase &app);

// Copies a data file into the user's pictures or music folder under the name given. A name with a
// path separator or ".." is refused; the copy goes through a temporary file, and the outcome is logged.
bool CopyFileToPicturesFolder(const std::wstring &source, const std::wstring &name);
bool CopyFileToMusicFolder(const std::wstring &source, const std::wstring &name);

} // namespace Mire
