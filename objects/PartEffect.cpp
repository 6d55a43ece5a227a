/*
 * Runs an effect as a small state machine over its emitters: Restart starts it, Update steps the
 * effect time and the emitters, and Stop ends it at once or after the last particle. A soft stop
 * only raises flags; a later Update that finds no living particles finishes with a hard Stop,
 * which also carries out a pending destruction. So Destroy on a running effect depends on Update
 * still being called.
 */
#include "objects/PartEffect.h"

#include "framework/MireGraphics.h"
#include "objects/PartEmmiter.h"

namespace Mire {

PartEffect::PartEffect(QuibScene *scene) : BaseGameObj(scene) {
    mTypeTag = L"PartEffect";
    struct Entry {
        const char *name;
        // A member pointer lets one static table serve every instance; this->*e.graph picks the
        // field of this object.
        PartGraphField PartEffect::*graph;
        float low, high, defaultValue;
    };
    static const Entry kGraphs[] = {
        {"particlelife_scale", &PartEffect::particlelife_scale, 0, 100, 1},
        {"quantity_scale", &PartEffect::quantity_scale, 0, 100, 1},
        {"sizex_scale", &PartEffect::sizex_scale, 0, 100, 1},
        {"sizey_scale", &PartEffect::sizey_scale, 0, 100, 1},
        {"speed_scale", &PartEffect::speed_scale, 0, 100, 1},
        {"spin_scale", &PartEffect::spin_scale, -100, 100, 1},
        {"fixedforce_scale", &PartEffect::fixedforce_scale, -100, 100, 1},
        {"randommotion_scale", &PartEffect::randommotion_scale, 0, 100, 1},
        {"visibility_scale", &PartEffect::visibility_scale, 0, 100, 1},
        {"emissionforce_base", &PartEffect::emissionforce_base, -1000, 1000, 5},
        {"emissionforce_var", &PartEffect::emissionforce_var, 0, 2000, 0},
        {"emissionangle_base", &PartEffect::emissionangle_base, -3600, 3600, 0},
        {"emissionangle_var", &PartEffect::emissionangle_var, 0, 720, 0},
        {"emissionarc_base", &PartEffect::emissionarc_base, 0, 360, 360},
        {"emissionarc_var", &PartEffect::emissionarc_var, 0, 720, 0},
    };
    for (const Entry &e : kGraphs) {
        PartGraphField &graph = this->*e.graph;
        graph.Setup(1000, e.low, e.high, e.defaultValue);
        RegisterGraph(e.name, &graph);
    }
    AddEmitter();
}

PartEffect::~PartEffect() = default;

PartEmmiter *PartEffect::AddEmitter() {
    auto emitter = std::make_unique<PartEmmiter>();
    emitter->Init(this);
    mEmitters.push_back(std::move(emitter));
    return mEmitters.back().get();
}

void PartEffect::RegisterGraph(const std::string &name, PartGraphField *graph) {
    mGraphs[name] = graph;
}

PartGraphField *PartEffect::FindGraph(const std::string &name) const {
    const auto it = mGraphs.find(name);
    return it == mGraphs.end() ? nullptr : it->second;
}

int PartEffect::GetParticleCount() const {
    int n = 0;
    for (const auto &emitter : mEmitters)
        n += emitter->GetLiveCount();
    return n;
}

void PartEffect::Restart(bool killParticles) {
    mEffectTime = 0;
    for (const auto &emitter : mEmitters) {
        emitter->mAccumulator = 0;
        emitter->mStopEmitting = false;
        if (killParticles) emitter->ClearParticles();
    }
    mStopping = false;
    // A restart also calls off a destruction that was waiting for the particles.
    mDestroyWhenDone = false;
    mRunning = true;
}

void PartEffect::Stop(bool soft, bool destroy) {
    // An idle effect has nothing to stop, but a destroy request must still go through.
    if (!mRunning && !destroy) return;
    // A soft stop waits for the updates of a running effect; an idle one would never get them and
    // stay in its scene for good, so it goes at once.
    if (soft && mRunning) {
        for (const auto &emitter : mEmitters)
            emitter->mStopEmitting = true;
        mStopping = true;
        if (destroy) mDestroyWhenDone = true;
        return;
    }
    for (const auto &emitter : mEmitters)
        emitter->ClearParticles();
    mEffectTime = 0;
    mStopping = false;
    mDestroyWhenDone = false;
    mRunning = false;
    if (destroy) BaseGameObj::Destroy();
}

void PartEffect::Destroy() {
    // Already waiting for its last particle, so a repeated call changes nothing.
    if (mDestroyWhenDone) return;
    if (!mRunning) {
        BaseGameObj::Destroy();
        return;
    }
    Stop(true, true);
}

void PartEffect::Update(double t) {
    // Prewarm steps skip the base update, so that only the particles run ahead.
    if (!mPrewarming) BaseGameObj::Update(t);
    if (!mRunning) return;
    // Each call counts as 0.01 s whatever t says, so the effect's pace follows the update rate.
    mEffectTime += kStep;
    int alive = 0;
    for (const auto &emitter : mEmitters) {
        emitter->Update();
        alive += emitter->GetLiveCount();
    }
    // The flag is passed by value: Stop clears mDestroyWhenDone before it acts on its own
    // argument.
    if (mStopping && alive == 0) Stop(false, mDestroyWhenDone);
}

void PartEffect::Prewarm(float seconds) {
    // Prewarm(0.5) runs 50 steps; 0.005 gives half a step, cut to 0, and returns. An idle effect
    // runs none, since the loop needs mRunning.
    const int steps = int(seconds / kStep);
    if (steps < 1) return;
    mPrewarming = true;
    for (int i = 0; i < steps && mRunning; ++i)
        Update(GetTime());
    mPrewarming = false;
}

void PartEffect::Draw(Graphics *g) {
    if (!g) return;
    g->SyncRenderTarget();
    for (const auto &emitter : mEmitters)
        if (emitter->GetLiveCount() > 0) emitter->Draw(g);
}

} // namespace Mire
