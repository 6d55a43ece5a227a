// The simulation behind one MP_Emitter: particles of each type born, moved and aged in steps of at
// most 10 ms, with a generator of its own that each fresh start reseeds, so an effect plays the same
// way every time. Internal to the particle library.
#pragma once

#include "host/particles/ParticleLibrary.h"
#include "host/particles/PtcReader.h"

#include <cstdint>
#include <vector>

namespace Host::Particles {

// Living particles of one type are capped; births beyond the cap are dropped.
constexpr size_t kMaxParticlesPerType = 4096;

class EmitterCore {
public:
    explicit EmitterCore(const EmitterDescription &description);

    const EmitterDescription &Description() const { return description; }

    int state = MP_STATE_STOP;
    int loopMode = MP_LOOP_FROM_FILE;
    int positionMode = 0;
    int directionMode = 0;
    float scale = 1;
    double interval1 = 0; // ms

    void SetState(int newState);
    void Update(double milliseconds, double step = 10);
    void Render(void *object) const;
    void MoveTo(const MP_POSITION &position);
    // A fresh start: no particles, time 0, generator reseeded, emitting.
    void Restart();
    bool ToInterval1(float speed);

    MP_POSITION position;
    double time = 0; // ms into the cycle
    int ParticleCount() const;

private:
    struct Particle {
        float x, y, vx, vy, age, life, angle, spin;
    };
    struct Run {
        std::vector<Particle> live; // oldest first
        double carry = 0;           // births owed, fractions of one
    };

    // No particles, nothing owed, time 0.
    void ClearRuns();
    void Step(double milliseconds);
    void Spawn(const ParticleType &type, Run &run);
    bool Looping() const;
    float Random(); // 0..1

    EmitterDescription description;
    std::vector<Run> runs;
    bool emitting = false;
    uint32_t seed = 1, generator = 1;
    float heading = 0; // degrees of the last movement
};

} // namespace Host::Particles
