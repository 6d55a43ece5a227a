// Fuzz target for the particle library's effect-file reader: parses the bytes and, when they make an
// effect, runs its first emitters through every state, a move and a developed start, so that extreme
// but accepted settings (rates, lives, sizes) are simulated too.
#include "host/particles/ParticleEmitterCore.h"
#include "host/particles/PtcReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Host::Particles::EffectFile effect;
    std::string error;
    if (!Host::Particles::ParseEffectFile(data, size, effect, error)) return 0;
    size_t run = 0;
    for (const auto &e : effect.emitters) {
        for (const auto &t : e.types)
            if (!Host::Particles::IsSafeTextureName(t.texture)) __builtin_trap();
        if (run++ == 4) break;
        Host::Particles::EmitterCore core(e);
        core.SetState(MP_STATE_RUN);
        core.Update(250);
        core.positionMode = 0;
        core.directionMode = 1;
        core.MoveTo(MP_POSITION{e.x + 30, e.y - 40, e.z});
        core.Update(25);
        core.SetState(MP_STATE_INTERRUPT);
        core.Update(100);
        core.loopMode = MP_LOOP_ONCE;
        core.interval1 = 300;
        core.ToInterval1(1.0f);
        core.Render(nullptr); // no atlas: nothing is drawn
        core.SetState(MP_STATE_STOP);
    }
    return 0;
}
