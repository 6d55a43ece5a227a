/*
 * A black overlay over the whole window whose opacity follows elapsed time. It adds itself to the
 * widget manager when constructed and, once its time is up, removes itself and hands itself to the
 * application for deletion, so its creator must not delete it. UpdateSmooth advances the time and
 * runs the ending of each kind; Draw paints the level that GetLevel derives from the time.
 */
#include "objects/ShadowSceneWidget.h"

#include "framework/MireAppBase.h"
#include "framework/MireWidgetManager.h"
#include "objects/QuibScene.h"

#include <algorithm>
#include <cmath>

namespace Mire {

ShadowSceneWidget::ShadowSceneWidget(int fadeKind, QuibScene *targetScene, Callback endCallback,
                                     int durationMs, int delayMs)
    : kind(fadeKind), duration(float(durationMs)), delay(float(delayMs)), target(targetScene),
      callback(endCallback) {
    cachedWidth = gApp->GetWidth();
    cachedHeight = gApp->GetHeight();
    Resize(0, 0, cachedWidth, cachedHeight);
    gApp->GetWidgetManager()->AddWidget(this);
}

ShadowSceneWidget::~ShadowSceneWidget() = default;

// Halfway through a 600 ms fade the ramp is floor(127.5) = 127, which gives 128 for FadeFromBlack,
// 73 for PauseOverlay and 127 for the other kinds.
int ShadowSceneWidget::GetLevel() const {
    // A fade without duration is over at once: its progress is complete, never 0 / 0.
    const float progress = duration > 0 ? elapsed / duration : 1.0f;
    const int ramp = int(std::floor(255.0f * progress));
    int level = 0;
    switch (kind) {
    case FadeFromBlack:
        level = 255 - ramp;
        break;
    case PauseOverlay:
        level = 200 - ramp;
        break;
    default:
        level = ramp;
        break;
    }
    // Needed because PauseOverlay ends at 200 - 255 = -55, and elapsed can run past the duration.
    return std::clamp(level, 0, 255);
}

void ShadowSceneWidget::UpdateSmooth(float steps) {
    if (gApp->GetWidth() != cachedWidth || gApp->GetHeight() != cachedHeight) {
        cachedWidth = gApp->GetWidth();
        cachedHeight = gApp->GetHeight();
        Resize(0, 0, cachedWidth, cachedHeight);
    }
    if (std::trunc(elapsed) >= duration && !done) {
        done = true;
        if (kind == FadeToBlackAndBack) {
            // The follow-up fade stays fully black for its 200 ms delay, so the screen is covered
            // while the callback runs.
            new ShadowSceneWidget(FadeFromBlack, nullptr, nullptr, 600, 200);
            if (callback) callback();
        }
        if (mWidgetManager) mWidgetManager->RemoveWidget(this);
        gApp->SafeDeleteWidget(this);
        if (kind == FadeToBlack) {
            // The handle yields null if the scene was destroyed during the fade; the callback
            // still runs.
            if (QuibScene *scene = target.Get()) scene->mClosing = true;
            if (callback) callback();
        }
    }
    // A step counts as 10 ms, and the delay must run out before elapsed starts to grow.
    if (delay > 0)
        delay -= 10.0f * steps;
    else
        elapsed += 10.0f * steps;
    MarkDirty();
}

void ShadowSceneWidget::Draw(Graphics *g) {
    g->PushState();
    const int level = GetLevel();
    g->SetColor(Color(0, 0, 0, level));
    g->FillRect(0, 0, mWidth, mHeight);
    if (kind == PauseOverlay) {
        // The symbol grows as it fades: scale 1 at level 200, 1.5 at 100, 2 at 0.
        const float s = 2.0f - float(level) / 200.0f;
        const int w = mWidth, h = mHeight;
        // Only level 200, before the ramp reaches 1, shows the two bars; below it the triangle is
        // drawn.
        if (level > 199) {
            const int barWidth = int(std::floor(100.0f * s)) / 2;
            const int barHeight = int(std::floor(150.0f * s));
            const int top = h / 2 - barHeight / 2;
            g->SetColor(Color(200, 200, 200, level / 2));
            g->FillRect(w / 2 - 10 - barWidth, top, barWidth, barHeight);
            g->FillRect(w / 2 + 10, top, barWidth, barHeight);
        } else {
            const int side = int(std::floor(100.0f * s));
            const int half = side / 2;
            const Point points[3] = {{w / 2 - half - 10, h / 2 - half},
                                     {w / 2 - half + side + 20, h / 2},
                                     {w / 2 - half - 10, h / 2 + half}};
            g->SetColor(Color(255, 255, 255, level));
            g->PolyFill(points, 3);
        }
    }
    g->PopState();
}

} // namespace Mire
