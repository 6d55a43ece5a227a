/*
 * Runs a cycle of two timers that alternate in OnTimer: one picks a point and starts its particle
 * effect, the other ends the effect six seconds later and schedules the next pick. Registered
 * points are swept from left to right, with mLastX as the place reached, while queued one-off
 * glints go first. Close-up changes, SetActive, removal of the current owner and queueing cut into
 * the cycle by killing timers and calling OnTimer directly. Outside the casual mode OnTimer
 * returns without setting a timer, so the cycle stops.
 */
#include "scenes/HoGameSceneGlints.h"

#include "framework/MireProfile.h"
#include "objects/Easing.h"
#include "objects/PartEffect.h"
#include "objects/PartPresets.h"

namespace Mire {

namespace {
constexpr int kEndGlint = 0;
constexpr int kNextGlint = 1;
constexpr float kNoneLeft = -100.0f; // the next choice starts from the left
} // namespace

HoGameScene::GlintsDistribute::GlintsDistribute(QuibScene *scene) : BaseGameObj(scene) {
    mLastX = kNoneLeft;
    AddToRender(0);
    mActive = true;
    SetTimer(1.0, kNextGlint);
}

HoGameScene::GlintsDistribute::~GlintsDistribute() = default;

bool HoGameScene::GlintsDistribute::IsCasualMode() {
    return GetGameVarInt(L"HARD_MODE", 0) == 0;
}

PartEffect *HoGameScene::GlintsDistribute::GetCurrentEffect() const {
    return mEffect.GetLive();
}

void HoGameScene::GlintsDistribute::AddGlintPoint(BaseGameObj *owner, const std::wstring &closeUpId, float x,
                                                  float y) {
    if (!IsCasualMode() || !owner) return;
    for (Entry &entry : mPoints)
        if (entry.key == owner) {
            // The raw key only identifies the owner and is not dereferenced here. The handle is
            // renewed because a new object may have the address of one that is gone.
            entry.owner = owner;
            entry.point = GlintPoint{closeUpId, x, y};
            return;
        }
    mPoints.push_back(Entry{owner, ObjHandle<BaseGameObj>(owner), GlintPoint{closeUpId, x, y}});
}

void HoGameScene::GlintsDistribute::RemoveGlintPoint(BaseGameObj *owner) {
    if (!IsCasualMode()) return;
    for (auto it = mPoints.begin(); it != mPoints.end(); ++it) {
        if (it->key != owner) continue;
        if (mCurrentOwner == owner) {
            // The pending end timer must go before the end is run by hand, or it would fire later
            // and cut the following glint short.
            KillTimer(kEndGlint);
            OnTimer(kEndGlint);
        }
        mPoints.erase(it);
        return;
    }
}

void HoGameScene::GlintsDistribute::PushCloseUp(const std::wstring &closeUpId) {
    mCloseUps.push_back(closeUpId);
    Restart();
}

void HoGameScene::GlintsDistribute::PopCloseUp() {
    if (!mCloseUps.empty()) mCloseUps.pop_back();
    Restart();
}

void HoGameScene::GlintsDistribute::SetActive(bool active) {
    mActive = active;
    // Switching on needs only the flag: while inactive the two timers keep alternating without
    // starting an effect, so the next pick finds mActive set.
    if (active) return;
    KillTimer(kEndGlint);
    KillTimer(kNextGlint);
    OnTimer(kEndGlint);
}

void HoGameScene::GlintsDistribute::Restart() {
    SetActive(false);
    SetActive(true);
}

void HoGameScene::GlintsDistribute::QueueGlint(float x, float y) {
    if (!IsCasualMode()) return;
    mQueued.push_back(Queued{x, y, 0});
    // Only the first queued glint hurries the cycle; later ones wait their turn.
    if (mQueued.size() != 1) return;
    if (GetCurrentEffect()) {
        KillTimer(kEndGlint);
        OnTimer(kEndGlint);
    }
    // Ending the current glint above has just set the next-glint timer to at least half a second,
    // so it is replaced by the short one.
    KillTimer(kNextGlint);
    SetTimer(0.1, kNextGlint);
}

std::wstring HoGameScene::GlintsDistribute::GetActiveCloseUp() const {
    return mCloseUps.empty() ? std::wstring() : mCloseUps.back();
}

const HoGameScene::GlintsDistribute::Entry *HoGameScene::GlintsDistribute::ChooseRightOf(float lastX) const {
    const std::wstring active = GetActiveCloseUp();
    const Entry *best = nullptr;
    for (const Entry &entry : mPoints) {
        if (!entry.owner.GetLive() || entry.point.closeUpId != active) continue;
        if (entry.point.x <= kNoneLeft || entry.point.x <= lastX) continue;
        if (!best || entry.point.x < best->point.x) best = &entry;
    }
    return best;
}

PartEffect *HoGameScene::GlintsDistribute::StartEffect(float x, float y, int layer) {
    auto *effect = new PartEffect(mScene);
    SetupGlintParticles(effect);
    effect->SetPos(x, y);
    effect->SetLayer(layer);
    mScene->AddToRender(0, effect);
    effect->Restart(true);
    effect->Prewarm(4.0f);
    mEffect = effect;
    return effect;
}

void HoGameScene::GlintsDistribute::EndGlint() {
    if (PartEffect *effect = GetCurrentEffect()) effect->Stop(false, true);
    mEffect.Reset();
    mCurrentOwner = nullptr;
}

void HoGameScene::GlintsDistribute::OnTimer(int timerId) {
    if (!IsCasualMode()) return;
    if (timerId == kEndGlint) {
        EndGlint();
        // The pause is between 0.5 and 1.5 seconds.
        SetTimer(0.5 + RandomFloat(0.0f, 1.0f), kNextGlint);
        return;
    }
    if (timerId != kNextGlint) return;
    if (!mActive) {
        SetTimer(6.0, kEndGlint);
        return;
    }
    if (!mQueued.empty()) {
        // mLastX is left alone, so the sweep resumes afterwards where it was.
        const Queued glint = mQueued.front();
        mQueued.pop_front();
        StartEffect(glint.x, glint.y, glint.layer);
        SetTimer(6.0, kEndGlint);
        return;
    }
    const Entry *chosen = ChooseRightOf(mLastX);
    if (!chosen) {
        // Wrap to the leftmost point, once: points that all lie off the view's left edge can never be
        // chosen, and the cycle then waits for the next glint.
        mLastX = kNoneLeft;
        chosen = ChooseRightOf(mLastX);
    }
    if (chosen) {
        // A point at x 300 moves the mark to 300.1, so the same point isn't chosen again before
        // the sweep wraps.
        mLastX = chosen->point.x + 0.1f;
        mCurrentOwner = chosen->key;
        StartEffect(chosen->point.x, chosen->point.y, 0);
    }
    // Set even when nothing was chosen, which keeps the cycle alive for points registered later.
    SetTimer(6.0, kEndGlint);
}

} // namespace Mire
