// The application's main loop: the guarded clock, one frame after another with fixed 10 ms update
// steps, input delivery, focus changes, the screen fade, deferred deletion and the loading thread.
#include "framework/MireAppBase.h"

#include "framework/MireCursor.h"
#include "framework/MireGraphics.h"
#include "framework/MireWidget.h"
#include "framework/MireWidgetManager.h"
#include "host/HostMemory.h"
#include "host/HostWindow.h"
#include "media/KSound.h"
#include "media/MireFontCache.h"
#include "media/MireImageCache.h"
#include "media/MireMusicManager.h"
#include "media/MireSfxTable.h"
#include "platform/KMiscTools.h"
#include "platform/KSysThread.h"
#include "platform/KWindow.h"
#include "platform/MireExceptionReport.h"

namespace Mire {

// Turns clock time into frames: each RunFrame measures the time since the last one, pumps the
// window, updates, draws and cleans up. Window callbacks reach the application through gApp and
// mostly only queue input, which ProcessEvents hands to the widget manager before the updates of
// the same frame. Game logic advances in whole steps from updateAccumulator, while UpdateSmooth
// gets the frame's time as a fraction of steps. Objects queued for deletion live until frameDepth
// is back at 0. The loading thread reports its end through one atomic flag, which UpdateFrames
// picks up on the main thread.
FpsCounter gDrawFps(L"DrawFPS"), gDirtyFps(L"DirtyFPS"), gUpdateFps(L"Update  FPS"),
    gUpdateFFps(L"UpdateF FPS");
int gLastPointerInfo[4] = {};
bool gAppInBackground = false;

namespace {
constexpr uint32_t kMaxClockStep = 250;     // ms one clock reading may add
constexpr double kMaxFrameTime = 100;       // ms one frame may add
constexpr double kMinFrameTime = 2;         // ms a frame lasts at least
constexpr double kUpdateStep = 10;          // ms of one update step
constexpr uint32_t kRaiseCheckPeriod = 250; // ms between looks for a later start's raise request
constexpr int kCtrlLeft = 8, kCtrlRight = 9, kKeyD = 28;
} // namespace

// The first tick only opens the window of measurement. The tick that closes a window counts
// towards the next one: 61 ticks counted over 1016 ms give 1000 / 1016 * 61, a rate of 60, and the
// count goes on from 1.
void FpsCounter::Tick() {
    const int now = gApp ? static_cast<int>(gApp->GetAppTime()) : 0;
    if (!started) {
        started = true;
        startTime = now;
        count = 0;
        return;
    }
    const int elapsed = now - startTime;
    if (elapsed > 1000) {
        rate = static_cast<int>(1000.0 / elapsed * count);
        count = 0;
        startTime = now;
    }
    ++count;
}

uint32_t MireAppBase::GetAppTime() {
    const uint32_t raw = rawClock();
    // 0 stands for no reading yet: the first reading only sets the base and adds no time.
    if (lastRawTime == 0) {
        lastRawTime = raw;
        return appTime;
    }
    // The signed difference stays right when the 32-bit raw clock wraps round, and shows a clock
    // that was set back as negative. Application time therefore never jumps: a backward step adds
    // the usual step instead, and a long stall adds 250 ms at most.
    const int32_t step = static_cast<int32_t>(raw - lastRawTime);
    if (step < 0) {
        appTime += averageStep < kMaxClockStep ? averageStep : kMaxClockStep;
    } else if (step > static_cast<int32_t>(kMaxClockStep)) {
        appTime += kMaxClockStep;
    } else if (step > 0) {
        // Running mean in whole milliseconds: a mean of 16 over 3 steps and a new step of 20 give
        // (48 + 20) / 4 = 17. Dropping the weight back to 1000 after 5000 steps lets the mean keep
        // following newer steps.
        averageStep = (averageStep * averagedSteps + static_cast<uint32_t>(step)) / (averagedSteps + 1);
        if (++averagedSteps > 5000) averagedSteps = 1000;
        appTime += static_cast<uint32_t>(step);
    }
    lastRawTime = raw;
    return appTime;
}

void MireAppBase::Start() {
    PreLoop();
    // Shutdown follows even when the loop body never runs, as after a Quit before Start or without
    // a window.
    while (!quitting && window && !window->isQuitRequested())
        RunFrame();
    Shutdown();
}

void MireAppBase::PreLoop() {
    if (quitting) return;
    KMiscTools::setCrashCallback(LogExceptionReport);
    KMiscTools::installCrashHandler();
    if (startLoadingThread) StartLoadingThread();
    mainLoopRunning = true;
    // 0 marks the next frame as the first, so the time spent on start-up causes no burst of update
    // steps.
    lastFrameTime = 0;
    updateAccumulator = 0;
}

void MireAppBase::RunFrame() {
    double now = GetAppTime();
    double elapsed = 0;
    if (lastFrameTime != 0) {
        elapsed = now - lastFrameTime;
        if (elapsed > kMaxFrameTime) elapsed = kMaxFrameTime;
        if (elapsed < kMinFrameTime) {
            // The frame came too soon, so it spins on the raw clock for 2 ms. The wait is then
            // measured in application time and added to both elapsed and now, or the next frame
            // would count it again.
            const uint32_t before = GetAppTime();
            const uint32_t rawStart = rawClock();
            while (rawClock() - rawStart < static_cast<uint32_t>(kMinFrameTime)) {
            }
            const double waited = GetAppTime() - before;
            elapsed += waited;
            now += waited;
        }
        // Scaled after the 100 ms cap: at speed 200 a capped frame brings 200 ms, which is 20
        // update steps.
        if (gameSpeed != 100) elapsed = elapsed * gameSpeed / 100.0;
        updateAccumulator += elapsed;
    }
    lastFrameTime = now;
    lastElapsed = elapsed;

    // Anything queued for deletion from here on stays alive until the matching decrement, even if
    // a handler runs another frame inside this one.
    ++frameDepth;
    if (window) window->pumpWindowMessages();
    ProcessEvents();

    if (widgetManager) {
        // Keeps the low 16 bits as a signed number, so a position left of or above the window,
        // such as 65535, becomes -1 and counts as outside.
        const int x = static_cast<int16_t>(KUserInput::getMouseX());
        const int y = static_cast<int16_t>(KUserInput::getMouseY());
        if (x < 0 || x >= width || y < 0 || y >= height) widgetManager->MouseOutside();
    }

    // The remainder carries over to the next frame: 25 ms run two steps and leave 5. Exactly 10 ms
    // left over waits too, since the comparison is strict.
    while (updateAccumulator > kUpdateStep) {
        updateAccumulator -= kUpdateStep;
        UpdateFrames();
    }
    // In units of 10 ms: a frame of 16 ms passes 1.6 steps.
    UpdateSmooth(static_cast<float>(elapsed * 0.1));
    // The flag is looked at before each call, so the call that ends the loading stops the rest.
    for (int i = 0; i < 3 && incrementalLoading; ++i)
        AfterUpdate();

    // A frame left undrawn is not presented either: the window would get the last frame again, with the
    // cursor drawn over the one already on it.
    if (++framesSinceDraw >= drawInterval || gVideoPlaying) {
        framesSinceDraw = 0;
        if (Graphics *g = GetGraphics()) Draw(g);
        Present();
    }
    // The start-up work that waited for the first frame.
    if (startPending) FinishStart();

    // Must come before ProcessDeferredDeletes, which does nothing while a frame is open. The
    // purges follow the deletions so that pictures and fonts the deleted objects held can go too,
    // and spare memory is released last.
    --frameDepth;
    ProcessDeferredDeletes();
    if (fontManager) fontManager->PurgeFonts(false);
    if (imageManager) imageManager->PurgeImages(false);
    if (spareMemoryRelease) {
        spareMemoryRelease = false;
        Host::ReleaseSpareMemory();
    }

    // A later start of the game asked this one to come to the front.
    const uint32_t time = GetAppTime();
    if (window && time - lastRaiseCheck >= kRaiseCheckPeriod) {
        lastRaiseCheck = time;
        if (KMiscTools::takeRaiseRequest()) {
            window->restore();
            if (Host::Window *host = window->getHostWindow()) host->raise();
        }
    }
}

// Runs once for each 10 ms step, so several times or not at all in one frame.
void MireAppBase::UpdateFrames() {
    if (loadingThreadFinished && !loadingCompletionHandled) {
        loadingCompletionHandled = true;
        loadingThreadRunning = false;
        LoadingThreadCompleted();
        // Cleared after the callback: a StartLoadingThread called from LoadingThreadCompleted
        // returns without starting anything.
        loadingThreadStarted = false;
        loadingThread.reset();
    }
    if (HasFocus()) KSound::resumeAll();
    if (soundManager) soundManager->Update();
    if (musicManager) musicManager->Update();
    if (widgetManager) widgetManager->UpdateFrame();
    gUpdateFps.Tick();
}

void MireAppBase::UpdateSmooth(float steps) {
    UpdateFades(steps);
    if (widgetManager) widgetManager->UpdateSmooth(steps);
    gUpdateFFps.Tick();
}

void MireAppBase::Draw(Graphics *g) {
    if (window) window->setView2D(0, 0, 0, 1, false);
    g->PrepareDraw();
    if (!quitting && widgetManager && widgetManager->DrawScreen(g)) gDirtyFps.Tick();
}

void MireAppBase::Present() {
    if (!window) return;
    if (bufferedRender && screenTarget) {
        EndScreenTargetRendering(); // then the frame is copied in whole
        DrawOverWindow(screenTarget.get(), 1);
    }
    // The overlay and the cursor go on after the screen target is copied, so they don't become
    // part of the buffered picture.
    if (screenOverlay) DrawOverWindow(screenOverlay.get(), overlayOpacity);
    // SetCursor takes any number, so the range is checked here and a number without a picture
    // passes null.
    DrawCustomCursor(window.get(), cursorNumber,
                     cursorNumber >= 0 && size_t(cursorNumber) < cursorImages.size()
                         ? cursorImages[size_t(cursorNumber)]
                         : nullptr,
                     customCursors);
    DrawCoordinates();
    DrawDebugOverlay();
    window->flipBackBuffer(true);
    gDrawFps.Tick();
    if (bufferedRender && screenTargetGraphics) screenTargetGraphics->PrepareDraw();
}

// Input waits in the queue for ProcessEvents, but focus changes act at once. Kinds not listed are
// dropped.
void MireAppBase::HandleWindowEvent(const KWindowEvent &event) {
    switch (event.kind) {
    case K_EVENT_MOUSEMOVE:
    case K_EVENT_MOUSEUP:
    case K_EVENT_MOUSEDOWN:
    case K_EVENT_KEYDOWN:
    case K_EVENT_KEYUP:
    case K_EVENT_DBLCLICK:
    case K_EVENT_WHEEL:
    case K_EVENT_CONTEXTMENU:
    case K_EVENT_CHAR:
    case K_EVENT_POINTER:
    case 101:
    case 102:
        events.push_back(event);
        break;
    case K_EVENT_ACTIVATED:
        if (window && window->isFullScreen() && widgetManager) widgetManager->MarkAllDirty();
        AppGotFocus();
        break;
    case K_EVENT_DEACTIVATED:
        AppLostFocus();
        break;
    default:
        break;
    }
}

bool MireAppBase::ProcessEvents() {
    if (events.empty()) return false;
    // Events queued while these are delivered are delivered in the same pass.
    while (!events.empty()) {
        // Copied and removed before delivery, because a handler may add events or call
        // ProcessEvents itself.
        const KWindowEvent event = events.front();
        events.pop_front();
        DeliverEvent(event);
    }
    return true;
}

void MireAppBase::DeliverEvent(const KWindowEvent &event) {
    // The event has already left the queue, so without a widget manager it is lost.
    if (!widgetManager) return;
    WidgetManager &manager = *widgetManager;
    auto copyPointer = [&event] {
        gLastPointerInfo[0] = event.pointerCount;
        gLastPointerInfo[1] = event.pointerIndex;
        gLastPointerInfo[2] = event.pointerReserved;
        gLastPointerInfo[3] = event.pointerPrimary;
    };
    // Widgets get the button as a click value: 1 for the first, -1 for the second and 3 for the
    // third. A double click passes 2 or -2.
    auto buttonValue = [](int button) { return button == 2 ? -1 : button == 3 ? 3 : 1; };
    switch (event.kind) {
    case K_EVENT_MOUSEMOVE:
        copyPointer();
        manager.MouseMove(event.x, event.y);
        break;
    case K_EVENT_MOUSEUP:
        copyPointer();
        manager.MouseUp(event.x, event.y, buttonValue(event.button));
        break;
    case K_EVENT_MOUSEDOWN:
        copyPointer();
        manager.MouseDown(event.x, event.y, buttonValue(event.button));
        break;
    case K_EVENT_DBLCLICK:
        if (event.button == 1)
            manager.MouseDown(event.x, event.y, 2);
        else if (event.button == 2)
            manager.MouseDown(event.x, event.y, -2);
        break;
    case K_EVENT_KEYDOWN:
        if (HandleDebugKey(event.keyCode)) break;
        // Ctrl+D switches debugMode and is not passed to the widgets.
        if (event.keyCode == kKeyD &&
            (KUserInput::isKeyDown(kCtrlLeft) || KUserInput::isKeyDown(kCtrlRight))) {
            debugMode = !debugMode;
            break;
        }
        manager.KeyDown(event.keyCode);
        break;
    case K_EVENT_KEYUP:
        manager.KeyUp(event.keyCode);
        break;
    case K_EVENT_WHEEL:
        // Windows reports 120 for one notch of the wheel: 240 becomes 2 and -120 becomes -1.
        manager.MouseWheel(event.wheelDelta / 120);
        break;
    case K_EVENT_CHAR:
        manager.KeyChar(static_cast<wchar_t>(event.character));
        break;
    default:
        break;
    }
}

bool OnWindowEvent(KWindowEvent *event) {
    if (gApp && event && event->kind != K_EVENT_NONE) gApp->HandleWindowEvent(*event);
    return true;
}

bool OnWindowMessage(void *, uint32_t message, uintptr_t wParam, intptr_t) {
    if (message == Host::Msg::SysKeyDown) return false;
    // As in a Windows command message, a high word of 1 means a keyboard accelerator and the low
    // word holds the command.
    if (message == Host::Msg::Command && ((wParam >> 16) & 0xFFFF) == 1 &&
        (wParam & 0xFFFF) == Host::Msg::FullScreenCommand) {
        if (gApp) gApp->ToggleFullScreen();
    }
    return true;
}

void MireAppBase::AppGotFocus() {
    if (widgetManager)
        for (Widget *widget : widgetManager->mWidgets)
            widget->AppGotFocus();
    KSound::resumeAll();
    gAppInBackground = false;
}

void MireAppBase::AppLostFocus() {
    if (widgetManager)
        for (Widget *widget : widgetManager->mWidgets)
            widget->AppLostFocus();
    gAppInBackground = true;
    KSound::suspendAll();
    WriteSettings();
}

void MireAppBase::EndFadeOut() {
    // Cleared before the callbacks, so that a listener can start the next fade from its callback
    // without this one being ended a second time.
    fadeOutRunning = false;
    OnFadeOutDone();
    if (fadeListener) fadeListener->OnFadeOutDone();
}

void MireAppBase::EndFadeIn() {
    fadeInRunning = false;
    OnFadeInDone();
    if (fadeListener) fadeListener->OnFadeInDone();
}

void MireAppBase::FadeOutScreen(float seconds, ScreenFadeListener *listener) {
    // Both directions share fadeListener, so the running fade-in must end and tell its listener
    // before the new one is stored. A fade-out already running is simply restarted, and its
    // earlier listener is not told.
    if (fadeInRunning) EndFadeIn();
    fadeOutProgress = 0;
    fadeOutDuration = seconds;
    fadeListener = listener;
    fadeOutRunning = true;
}

void MireAppBase::FadeInScreen(float seconds, ScreenFadeListener *listener) {
    if (fadeOutRunning) EndFadeOut();
    fadeInProgress = -0.1f; // the screen stays black for a tenth of a second first
    fadeInDuration = seconds;
    fadeListener = listener;
    fadeInRunning = true;
}

void MireAppBase::UpdateFades(float steps) {
    auto setLevel = [this](float level) {
        if (window) window->setFadeLevel(level);
    };
    if (fadeOutRunning) {
        const float a = fadeOutProgress / fadeOutDuration;
        if (a < 0) {
            setLevel(1);
        } else if (a >= 1) {
            setLevel(0);
            EndFadeOut();
        } else {
            setLevel(1 - a);
        }
        fadeOutProgress += steps * 0.01f;
    } else if (fadeInRunning) {
        const float a = fadeInProgress / fadeInDuration;
        if (a < 0) {
            setLevel(0);
        } else if (a >= 1) {
            setLevel(1);
            EndFadeIn();
        } else {
            setLevel(a);
        }
        fadeInProgress += steps * 0.01f;
    }
}

void MireAppBase::QueueDelete(void *object, void (*deleter)(void *)) {
    // The check for duplicates prevents a second delete of the same pointer.
    if (!object || IsQueuedForDelete(object)) return;
    deferredDeletes.push_back({object, deleter});
}

bool MireAppBase::IsQueuedForDelete(const void *object) const {
    for (const DeferredDelete &entry : deferredDeletes)
        if (entry.object == object) return true;
    return false;
}

void MireAppBase::ProcessDeferredDeletes() {
    // Inside a frame, code further up the call stack may still be using a queued object.
    if (frameDepth != 0) return;
    // A destructor may queue further objects: they wait for the next pass.
    std::vector<DeferredDelete> batch;
    batch.swap(deferredDeletes);
    for (DeferredDelete &entry : batch)
        if (entry.object) entry.deleter(entry.object);
}

void MireAppBase::LoadingThreadEntry(void *argument, long) {
    auto *app = static_cast<MireAppBase *>(argument);
    app->LoadingThreadProc();
    // Set last, since the main thread takes it as the sign that the loaded data is complete.
    app->loadingThreadFinished = true;
}

void MireAppBase::StartLoadingThread() {
    if (loadingThreadStarted) return;
    // The flags are reset before the thread exists: a routine that ends at once would otherwise
    // have its finished flag overwritten, and the completion would never be handled.
    loadingThreadFinished = false;
    loadingCompletionHandled = false;
    loadingThreadRunning = true;
    loadingThreadStarted = true;
    loadingThread.reset();
    loadingThread = std::make_unique<KSysThread>(LoadingThreadEntry, this);
}

float MireAppBase::GetLoadingProgress() {
    // Also true before any loading has started, so progress is then 1. While loading, 30 of 120
    // steps give 0.25.
    if (loadingCompletionHandled) return 1;
    if (!loadingThreadStarted || loadingStepsTotal == 0) return 0;
    const float progress = static_cast<float>(loadingStepsDone) / static_cast<float>(loadingStepsTotal);
    return progress > 1 ? 1 : progress;
}

// Only waits: LoadingThreadCompleted still comes from the next UpdateFrames, because the finished
// flag stays set.
void MireAppBase::WaitLoadingThread() {
    // KSysThread's destructor waits for the routine to return.
    loadingThread.reset();
}

} // namespace Mire
