// Mire::PartEffect: a scene object of the game's own particle system (glints, room dust), configured in
// code by the presets of PartPresets.h. It owns its emitters and the effect graphs that scale them, is
// idle until Restart and, asked to go away while particles live, stops emitting and destroys itself
// when the last one has died. Main thread only.
#pragma once

#include "objects/BaseGameObj.h"
#include "objects/PartGraphField.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mire {

class PartEmmiter;

class PartEffect : public BaseGameObj {
public:
    static constexpr float kStep = 0.01f; // seconds per update step

    explicit PartEffect(QuibScene *scene);
    ~PartEffect() override;

    void Update(double t) override;
    void Destroy() override;
    void Draw(Graphics *g) override;

    PartEmmiter *AddEmitter();
    void Restart(bool killParticles);
    // Soft: the emitters stop and the living particles play out (then, with destroy, the object goes).
    // Hard: every particle goes at once, the effect stops, and with destroy the object goes.
    void Stop(bool soft, bool destroy);
    void Prewarm(float seconds);
    void RegisterGraph(const std::string &name, PartGraphField *graph);
    PartGraphField *FindGraph(const std::string &name) const;
    int GetParticleCount() const;

    std::vector<std::unique_ptr<PartEmmiter>> mEmitters;
    bool mRunning = false;
    bool mStopping = false;
    bool mDestroyWhenDone = false;
    bool mPrewarming = false;
    float mEffectTime = 0;

    PartGraphField particlelife_scale, quantity_scale, sizex_scale, sizey_scale, speed_scale;
    PartGraphField spin_scale, fixedforce_scale;
    PartGraphField randommotion_scale, visibility_scale;
    PartGraphField emissionforce_base, emissionforce_var;
    PartGraphField emissionangle_base, emissionangle_var;
    PartGraphField emissionarc_base, emissionarc_var;

private:
    std::map<std::string, PartGraphField *> mGraphs;
};

} // namespace Mire
