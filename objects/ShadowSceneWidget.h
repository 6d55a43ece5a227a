// Mire::ShadowSceneWidget: the full-window black fade that covers scene changes, screen changes and the
// loss of the window focus. It sizes itself to the application window, adds itself to the widget
// manager, waits its delay, fades over its duration and then removes itself and has the application
// delete it at the end of the frame: the creator keeps no reference. Main thread only.
#pragma once

#include "framework/MireWidget.h"
#include "objects/ObjHandle.h"

namespace Mire {

class QuibScene;

enum ShadowFadeKind {
    FadeFromBlack = 0,
    // At the end: the target scene's closing flag, then the callback.
    FadeToBlack = 1,
    // A dim that clears, with a pause sign and then a play sign.
    PauseOverlay = 2,
    // At the end: a fade from black (600 ms after 200 ms), then the callback.
    FadeToBlackAndBack = 3,
};

class ShadowSceneWidget : public Widget {
public:
    using Callback = void (*)();

    // Durations and delays in milliseconds.
    ShadowSceneWidget(int kind, QuibScene *target, Callback callback, int durationMs, int delayMs);
    ~ShadowSceneWidget() override;

    void UpdateSmooth(float steps) override;
    void Draw(Graphics *g) override;

    // The darkness drawn now, 0..255.
    int GetLevel() const;
    bool IsDone() const { return done; }
    float GetElapsed() const { return elapsed; }
    float GetDelay() const { return delay; }
    int GetKind() const { return kind; }

private:
    int cachedWidth = 0, cachedHeight = 0;
    int kind;
    float duration;
    float delay;
    float elapsed = 0;
    // The scene to close at the end; it may be gone by then (a scene change under the fade).
    ObjHandle<QuibScene> target;
    bool done = false;
    Callback callback;
};

} // namespace Mire
