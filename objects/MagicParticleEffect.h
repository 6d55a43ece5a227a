// Mire::MagicParticleEffect: a scene object that plays one emitter of an effect file of the particle
// library (".ptc" in "res/particles/", textures in its "textures/"): smoke, sparkles, the hint's
// flying light, effects placed in scene files. The emitter runs from construction until Stop; an
// effect whose file can't be read or holds no emitter draws and updates nothing.
// Mire::MagicParticleEffect_ext can stop and remove itself on timers. Main thread only.
#pragma once

#include "objects/BaseGameObj.h"

#include <string>

class MP_Emitter;

namespace Mire {

class MagicParticleEffect : public BaseGameObj {
public:
    // Timer events of the extended effect.
    static constexpr int kStopEvent = -1000;
    static constexpr int kDestroyEvent = -999;

    MagicParticleEffect(QuibScene *scene, const std::wstring &name);
    ~MagicParticleEffect() override;

    // The object and its emitter (keeping the emitter's z).
    void SetPos(float x, float y) override;
    // ticks: elapsed time in 10 ms units.
    void UpdateTweens(float ticks) override;
    void Draw(Graphics *g) override;
    virtual void MoveEmitter(float x, float y);

    void SetScale(float scale);
    void SetLoopMode(int mode);
    // Position and direction modes 1: for effects that fly.
    void SetEmitterModes();
    // Puts the effect that many seconds into its life at once.
    void StartAtInterval1(float seconds);
    void Play();
    // At once: stopped, particles gone. Else interrupted: no new particles, the living ones play out.
    void Stop(bool atOnce);

    MP_Emitter *GetEmitter() const { return mEmitter; }
    // The path the effect was looked up under.
    const std::string &GetFilePath() const { return mPath; }
    // Separators of an effect name are turned into '/'.
    static std::string EffectPath(const std::string &particleFolder, const std::wstring &name);
    // False for a name with a ".." part, which would reach outside the particle folder.
    static bool NameStaysInFolder(const std::wstring &name);

protected:
    MP_Emitter *mEmitter = nullptr;
    std::string mPath;
};

class MagicParticleEffect_ext : public MagicParticleEffect {
public:
    MagicParticleEffect_ext(QuibScene *scene, const std::wstring &name) : MagicParticleEffect(scene, name) {}

    void OnNamedTimer(int timerId, const std::string &name) override;
    // Stops the emission (softly) after that many seconds.
    void StopAfter(float seconds);
};

} // namespace Mire
