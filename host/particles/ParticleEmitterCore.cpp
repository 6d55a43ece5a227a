/*
 * Simulates and draws one emitter. Update cuts the elapsed time into steps; each Step ages and
 * moves the living particles, lets Spawn add the births that are due, and stops the emitter once
 * emission has ended and the last particle is gone. The runs and description.types share one
 * index, so they must keep the same length and order. All chance comes from one generator seeded
 * from the emitter's name, so the order of the draws is part of how an effect looks.
 */
#include "host/particles/ParticleEmitterCore.h"

#include <algorithm>
#include <cmath>

namespace Host::Particles {

namespace {

constexpr double kPi = 3.141592653589793;

// An FNV-1a hash. The cast to uint8_t gives the same seed whether char is signed or not, and 0 is
// replaced because a xorshift generator started at 0 stays at 0.
uint32_t NameSeed(const std::string &name) {
    uint32_t h = 2166136261u;
    for (const char c : name)
        h = (h ^ uint8_t(c)) * 16777619u;
    return h ? h : 1;
}

float Lerp(float a, float b, float f) {
    return a + (b - a) * f;
}

// Blends the four 8-bit channels one by one, so none carries into its neighbour: alpha 0xFF to
// 0x00 at f = 0.5 gives 127.5, rounded to 0x80.
uint32_t LerpColour(uint32_t a, uint32_t b, float f) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float(a >> shift & 0xFF), cb = float(b >> shift & 0xFF);
        const int c = std::clamp(int(std::lround(Lerp(ca, cb, f))), 0, 255);
        out |= uint32_t(c) << shift;
    }
    return out;
}

} // namespace

// The description is copied, so the emitter outlives the file it came from. generator(seed) relies
// on seed being declared before generator in the class.
EmitterCore::EmitterCore(const EmitterDescription &d)
    : description(d), runs(d.types.size()), seed(NameSeed(d.name)), generator(seed) {
    position = MP_POSITION{d.x, d.y, d.z};
    scale = d.scale;
    interval1 = double(d.interval1) * 1000.0;
}

float EmitterCore::Random() {
    // xorshift32: small, fast and the same on every machine.
    generator ^= generator << 13;
    generator ^= generator >> 17;
    generator ^= generator << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return float(generator >> 8) / float(1u << 24);
}

bool EmitterCore::Looping() const {
    if (loopMode == MP_LOOP_REPEAT) return true;
    if (loopMode == MP_LOOP_ONCE) return false;
    return description.loop;
}

int EmitterCore::ParticleCount() const {
    size_t n = 0;
    for (const Run &run : runs)
        n += run.live.size();
    return int(n);
}

void EmitterCore::ClearRuns() {
    for (Run &run : runs) {
        run.live.clear();
        run.carry = 0;
    }
    time = 0;
}

// Leaves state alone, so the caller sets it; position and heading also survive.
void EmitterCore::Restart() {
    ClearRuns();
    generator = seed;
    emitting = true;
}

void EmitterCore::SetState(int newState) {
    switch (newState) {
    case MP_STATE_STOP:
        ClearRuns();
        emitting = false;
        state = MP_STATE_STOP;
        break;
    case MP_STATE_RUN:
        // Only a stopped emitter starts afresh; from INTERRUPT the particles, the time and the
        // owed births carry on.
        if (state == MP_STATE_STOP) Restart();
        emitting = true;
        state = MP_STATE_RUN;
        break;
    case MP_STATE_INTERRUPT:
        if (state == MP_STATE_STOP) return;
        emitting = false;
        state = MP_STATE_INTERRUPT;
        break;
    default:
        break;
    }
}

void EmitterCore::Update(double milliseconds, double step) {
    // Written as !(x > 0) so that NaN is turned away as well.
    if (state == MP_STATE_STOP || !(milliseconds > 0) || !(step > 0)) return;
    // A frame of a minute at most: a stalled game resumes without a long catch-up.
    double left = std::min(milliseconds, 60000.0);
    // 25 ms at a step of 10 runs as 10, 10 and 5. The small threshold keeps a rounding remainder
    // from becoming a step, and the state is tested again because Step may stop the emitter.
    while (left > 1e-9 && state != MP_STATE_STOP) {
        const double dt = std::min(step, left);
        Step(dt);
        left -= dt;
    }
}

void EmitterCore::Step(double milliseconds) {
    const float s = float(milliseconds / 1000.0);
    for (size_t i = 0; i < runs.size(); ++i) {
        const ParticleType &type = description.types[i];
        std::vector<Particle> &live = runs[i].live;
        const float gx = type.gravityX * scale * s, gy = type.gravityY * scale * s;
        // Survivors are moved down over the dead in place. kept never passes the particle being
        // read, and the order stays oldest first.
        size_t kept = 0;
        for (Particle &p : live) {
            p.age += s;
            if (p.age >= p.life) continue;
            // Velocity changes before position, so gravity already counts in this step.
            p.vx += gx;
            p.vy += gy;
            p.x += p.vx * s;
            p.y += p.vy * s;
            p.angle = std::fmod(p.angle + p.spin * s, 360.0f);
            live[kept++] = p;
        }
        live.resize(kept);
    }
    // Births follow the movement, so a newborn is first aged and moved in the next step.
    if (state == MP_STATE_RUN && emitting) {
        for (size_t i = 0; i < runs.size(); ++i) {
            Run &run = runs[i];
            // A rate of 25 a second owes 0.25 of a birth per 10 ms step, so one particle appears
            // every fourth step.
            run.carry += double(description.types[i].rate) * milliseconds / 1000.0;
            // Sums of tenths never quite reach the whole number they stand for.
            const int n = int(std::floor(run.carry + 1e-6));
            run.carry -= n;
            for (int k = 0; k < n; ++k)
                Spawn(description.types[i], run);
        }
    }
    time += milliseconds;
    const double cycle = double(description.duration) * 1000.0;
    // The remainder is kept when looping: 1004 ms in a cycle of 1000 goes on at 4. Wrapping
    // doesn't set emitting, so an interrupted emitter stays without births.
    if (time >= cycle) {
        if (Looping())
            time = std::fmod(time, cycle);
        else
            emitting = false;
    }
    // Both a finished single cycle and an interrupt end here, after the last particle has died.
    if (!emitting && ParticleCount() == 0) SetState(MP_STATE_STOP);
}

void EmitterCore::Spawn(const ParticleType &type, Run &run) {
    // A dropped birth draws no random numbers, and Step has already taken it off carry, so it
    // isn't made up later.
    if (run.live.size() >= kMaxParticlesPerType) return;
    Particle p{};
    // Random() - 0.5 spreads evenly to both sides, so widths and variations are full ranges: an
    // areaWidth of 10 reaches 5 each way.
    p.x = position.x + (Random() - 0.5f) * type.areaWidth * scale;
    p.y = position.y + (Random() - 0.5f) * type.areaHeight * scale;
    float direction = type.direction + (Random() - 0.5f) * type.spread;
    if (directionMode == 1) direction += heading;
    const float speed = (type.speed + (Random() - 0.5f) * type.speedVariation) * scale;
    const double radians = double(direction) * kPi / 180.0;
    // y grows downwards, hence the minus below: direction 0 gives (0, -speed), 90 gives (speed,
    // 0). Scale is fixed into the velocity at birth.
    p.vx = float(speed * std::sin(radians));
    p.vy = float(-speed * std::cos(radians));
    // The floor keeps life above 0, since Render divides by it.
    p.life = std::max(0.01f, type.life + (Random() - 0.5f) * type.lifeVariation);
    p.spin = type.spin + (Random() - 0.5f) * type.spinVariation;
    p.angle = Random() * 360.0f;
    p.age = 0;
    run.live.push_back(p);
}

void EmitterCore::MoveTo(const MP_POSITION &to) {
    const float dx = to.x - position.x, dy = to.y - position.y;
    if (dx != 0 || dy != 0) {
        // The inverse of the sine and cosine in Spawn: a move to the right gives 90. A call that
        // doesn't change x or y keeps the old heading.
        heading = float(std::atan2(double(dx), double(-dy)) * 180.0 / kPi);
        if (positionMode == 0)
            for (Run &run : runs)
                for (Particle &p : run.live) {
                    p.x += dx;
                    p.y += dy;
                }
    }
    position = to;
}

bool EmitterCore::ToInterval1(float speed) {
    if (!(speed > 0)) return false;
    // Restarts from whatever state it was in, which SetState(MP_STATE_RUN) would do only from
    // STOP. The state must be set before Update, which ignores a stopped emitter.
    Restart();
    state = MP_STATE_RUN;
    Update(interval1, 10.0 * double(speed));
    return true;
}

void EmitterCore::Render(void *object) const {
    const MP_Manager &manager = MP_Manager::GetInstance();
    for (size_t i = 0; i < runs.size(); ++i) {
        const ParticleType &type = description.types[i];
        const std::vector<Particle> &live = runs[i].live;
        MP_Atlas *atlas = nullptr;
        MP_RECT frame;
        // A type whose texture has no frame yet is simulated but not drawn.
        if (live.empty() || !manager.FindFrame(type.texture, type.frameSize, atlas, frame)) continue;
        const float aw = float(atlas->GetWidth()), ah = float(atlas->GetHeight());
        // Pixels become shares of the atlas: a frame at x 64, 64 wide, in an atlas of 256 spans u
        // from 0.25 to 0.5.
        const float u0 = float(frame.x) / aw, v0 = float(frame.y) / ah;
        const float u1 = float(frame.x + frame.width) / aw, v1 = float(frame.y + frame.height) / ah;
        atlas->SetAdditive(type.additive);
        atlas->BeginParticles();
        for (const Particle &p : live) {
            const float f = std::clamp(p.age / p.life, 0.0f, 1.0f);
            const uint32_t colour = LerpColour(type.colorStart, type.colorEnd, f);
            if ((colour >> 24) == 0) continue;
            const float half = Lerp(type.sizeStart, type.sizeEnd, f) * scale / 2;
            const double radians = double(p.angle) * kPi / 180.0;
            const float c = float(std::cos(radians)), sn = float(std::sin(radians));
            static const float kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            MP_PARTICLE_QUAD quad;
            for (int k = 0; k < 4; ++k) {
                const float dx = kCorner[k][0] * half, dy = kCorner[k][1] * half;
                // Turns the corner about the particle's centre, clockwise on screen as y points
                // down: at 90 degrees the corner (-half, -half) lands on (half, -half).
                quad.corner[k] =
                    MP_VERTEX{p.x + dx * c - dy * sn, p.y + dx * sn + dy * c, uv[k][0], uv[k][1]};
            }
            quad.color = colour;
            atlas->DrawParticle(quad, object);
        }
        atlas->EndParticles();
    }
}

} // namespace Host::Particles
