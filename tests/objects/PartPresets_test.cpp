// The particle presets: one emitter left, the settings of each look, the keys of its graphs (typed
// here once more, independently of the code), and what those keys mean for the particles born.
#include "objects/PartEffect.h"
#include "objects/PartEmmiter.h"
#include "objects/PartPresets.h"
#include "objects/QuibScene.h"
#include "platform/MireRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Keys = std::vector<std::pair<float, float>>;

// Compares the whole key list in order, so an extra, missing or misplaced key fails even where the
// curve would look the same. The two fatal checks leave this helper before the loop can index past
// the end; the calling test then continues.
void ExpectKeys(const Mire::PartEmmiter &e, const char *name, const Keys &want) {
    const Mire::PartGraphField *g = e.FindGraph(name);
    ASSERT_NE(g, nullptr) << name;
    ASSERT_EQ(g->GetKeys().size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_FLOAT_EQ(g->GetKeys()[i].time, want[i].first) << name << " key " << i;
        EXPECT_FLOAT_EQ(g->GetKeys()[i].value, want[i].second) << name << " key " << i;
    }
}

// Holds one effect to which the tests apply the presets, often several in a row. A preset
// therefore has to set everything it depends on and can't count on a fresh emitter.
class PartPresetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mire::CSeedRand(3);
        scene = std::make_unique<Mire::QuibScene>(nullptr);
        effect = new Mire::PartEffect(scene.get());
        effect->Setup(6, 509, 376, 1024, 755);
        effect->AddToRender(0);
        scene->ProcessPendingLists();
    }
    // Looked up on each call, because a preset cuts the list of emitters down and a reference kept
    // from before may not survive that. The list must not be empty.
    Mire::PartEmmiter &Emitter() { return *effect->mEmitters.front(); }
    std::unique_ptr<Mire::QuibScene> scene;
    Mire::PartEffect *effect = nullptr;
};

TEST_F(PartPresetsTest, EveryPresetLeavesOneEmitterWithItsSettings) {
    struct Case {
        void (*preset)(Mire::PartEffect *);
        int shape, rotationMode;
        bool useEffectEmission, additive;
    };
    const Case cases[] = {
        {Mire::SetupGlintParticles, 0, 1, false, true},
        {Mire::SetupRoomParticles1, 3, 2, true, false},
        {Mire::SetupRoomParticles2, 3, 2, true, false},
    };
    for (const Case &c : cases) {
        // Each pass starts from three emitters and a living particle, and from the second pass on
        // also from the previous look's settings. Additive drawing, for instance, is on after the
        // first preset and has to be switched off by the second.
        effect->AddEmitter();
        effect->AddEmitter();
        ASSERT_EQ(effect->mEmitters.size(), 3u);
        effect->mEmitters.front()->Spawn();
        c.preset(effect);
        ASSERT_EQ(effect->mEmitters.size(), 1u);
        const Mire::PartEmmiter &e = Emitter();
        EXPECT_EQ(e.mShape, c.shape);
        EXPECT_EQ(e.mRotationMode, c.rotationMode);
        EXPECT_EQ(e.mUseEffectEmission, c.useEffectEmission);
        EXPECT_EQ(e.mAdditive, c.additive);
        EXPECT_EQ(e.mFixedAngle, 0);
        EXPECT_EQ(e.mRandomAngleCentre, 0);
        EXPECT_EQ(e.mRandomAngleWidth, 360);
        EXPECT_EQ(e.mForceX, 0);
        EXPECT_EQ(e.mForceY, -1);
        EXPECT_EQ(e.GetLiveCount(), 0);
        // The axes stay as the emitter made them.
        EXPECT_EQ(e.FindGraph("sizex_life")->mMaxTime, 1);
        EXPECT_EQ(e.FindGraph("quantity_base")->mMaxTime, 1000);
    }
    Mire::KeepOneEmitter(effect);
    // KeepOneEmitter also works upwards: from an empty list it makes the one emitter that the
    // presets go on to fill.
    effect->mEmitters.clear();
    Mire::KeepOneEmitter(effect);
    EXPECT_EQ(effect->mEmitters.size(), 1u);
}

TEST_F(PartPresetsTest, GlintKeys) {
    Mire::SetupGlintParticles(effect);
    const Mire::PartEmmiter &e = Emitter();
    ExpectKeys(e, "particlelife_base", {{0, 2.37975f}});
    // Together with the variation of 0.2, which reaches 0.1 to either side, this is 0.007 to 0.207
    // births a second, so a glint is a rare event.
    ExpectKeys(e, "quantity_base", {{0, 0.107089f}});
    ExpectKeys(e, "quantity_var", {{0, 0.2f}});
    ExpectKeys(e, "sizex_base", {{0, 105.304f}});
    // The curve has the same value at both ends, as has the visibility below. A time axis wraps at
    // its end, so a particle read at exactly 1 gets the value for 0, and here that makes no jump.
    ExpectKeys(e, "sizex_life",
               {{0, 0},
                {0.157059f, 0.43038f},
                {0.351176f, 0.750633f},
                {0.549608f, 0.813291f},
                {0.847255f, 0.513924f},
                {1, 0}});
    ExpectKeys(e, "sizey_base", {{0, 10.3165f}});
    ExpectKeys(e, "spin_base", {{0, 200.506f}});
    // The factor changes sign: from 0.931646 at 0.398627 it falls to -1 at 1 and passes zero at
    // about 0.69, where the rotation turns back.
    ExpectKeys(e, "spin_life", {{0, 0}, {0.398627f, 0.931646f}, {1, -1}});
    ExpectKeys(e, "randommotion_base", {{0, 25.6329f}});
    ExpectKeys(e, "randommotion_var", {{0, 19.6203f}});
    ExpectKeys(e, "emissionforce_base", {{0, 0}});
    ExpectKeys(e, "emissionangle_var", {{0, 0}});
    ExpectKeys(e, "blue_life",
               {{0, 1},
                {0.031961f, 0.165823f},
                {0.13549f, 0.868987f},
                {0.161373f, 0.110127f},
                {0.299412f, 0.855063f},
                {0.394314f, 0.110127f},
                {0.566863f, 0.771519f},
                {0.635882f, 0.068354f},
                {0.79549f, 0.792405f},
                {0.817059f, 0.137975f},
                {0.911961f, 0.214557f},
                {0.946471f, 0.757595f},
                {1, 0.987342f}});
    ExpectKeys(e, "visibility_life",
               {{0, 0},
                {0.208824f, 0.463291f},
                {0.35549f, 0.802532f},
                {0.506471f, 0.470253f},
                {0.704902f, 0.532911f},
                {0.851569f, 0.349367f},
                {1, 0}});
}

TEST_F(PartPresetsTest, RoomDustKeys) {
    Mire::SetupRoomParticles1(effect);
    ExpectKeys(Emitter(), "quantity_base", {{0, 50.6962f}});
    ExpectKeys(Emitter(), "sizex_var", {{0, 14.4937f}});
    // This axis is effect time in seconds, not a particle's life, so the keys shape the first
    // second after the start; the last value holds from then on.
    ExpectKeys(Emitter(), "speed_base",
               {{0, 0}, {0.13549f, 2.21519f}, {0.454706f, 2.98101f}, {0.998235f, 2.56329f}});
    ExpectKeys(Emitter(), "randommotion_var", {{0, 0}, {1, 40.5063f}});
    ExpectKeys(Emitter(), "emissionangle_var", {{0, 0}, {0.739412f, 445.215f}});
    ExpectKeys(Emitter(), "green_life", {{0, 0.764557f}});
    ExpectKeys(Emitter(), "blue_life", {{0, 0.701899f}});
    // Applied over the first look without a reset in between, so keys left behind would show up as
    // a wrong count or value: green_life has to go from 0.764557 back to 1.
    Mire::SetupRoomParticles2(effect);
    ExpectKeys(Emitter(), "particlelife_base", {{0, 3.05063f}});
    ExpectKeys(Emitter(), "sizey_base", {{0, 5}});
    ExpectKeys(Emitter(), "randommotion_base", {{0, 5}, {1, 0.265823f}});
    ExpectKeys(Emitter(), "emissionangle_base", {{0, 0}, {0.450392f, 90.2278f}, {1, -95.2405f}});
    ExpectKeys(Emitter(), "emissionarc_base", {{0, 360}, {0.709216f, 77.2405f}, {0.929216f, 247.671f}});
    ExpectKeys(Emitter(), "green_life", {{0, 1}});
    ExpectKeys(Emitter(), "visibility_life",
               {{0, 0},
                {0.044902f, 0.681013f},
                {0.195882f, 0.98038f},
                {0.493529f, 1},
                {0.782549f, 0.994304f},
                {0.942157f, 0.597468f},
                {1, 0.047468f}});
}

TEST_F(PartPresetsTest, GlintParticlesLiveTheirRangeAndOnlyDrift) {
    Mire::SetupGlintParticles(effect);
    effect->Restart(true);
    // Both start beyond any possible life, so the first particle replaces them.
    float shortest = 1e9f, longest = 0;
    for (int i = 0; i < 400; ++i) {
        const Mire::PartParticle *p = Emitter().Spawn();
        shortest = std::min(shortest, p->life);
        longest = std::max(longest, p->life);
        // No emission velocity: only random motion moves them (with dt 0 at birth, not yet).
        EXPECT_EQ(p->vx, 0);
        EXPECT_EQ(p->vy, 0);
        EXPECT_EQ(p->alpha, 0); // fades in from nothing
    }
    // The bounds are the base life of 2.37975 less and plus 0.9943, half of the life's variation.
    // The small slack is for float rounding.
    EXPECT_GE(shortest, 1.38545f - 1e-4f);
    EXPECT_LE(longest, 3.37406f + 1e-4f);
    // Staying within the range would also hold for a variation that is too narrow, so the 400
    // draws must come close to both ends as well.
    EXPECT_LT(shortest, 1.40f);
    EXPECT_GT(longest, 3.35f);
}

TEST_F(PartPresetsTest, RoomDustIsSteadyAfterOneSecond) {
    for (auto preset : {Mire::SetupRoomParticles1, Mire::SetupRoomParticles2}) {
        preset(effect);
        for (const char *name :
             {"particlelife_base", "quantity_base", "sizex_base", "sizex_var", "speed_base", "spin_var",
              "randommotion_base", "randommotion_var", "emissionforce_var", "emissionangle_base",
              "emissionangle_var", "emissionarc_base"}) {
            // Only graphs over effect time are listed. The _life graphs end at 1, where evaluation
            // wraps to the start, so comparing later times with that point would say nothing about
            // them.
            const Mire::PartGraphField *g = Emitter().FindGraph(name);
            for (float t : {1.5f, 3.0f, 5.0f})
                EXPECT_NEAR(g->Evaluate(t), g->Evaluate(1), 1e-4) << name << " " << t;
        }
        effect->Restart(true);
        effect->Prewarm(5);
        EXPECT_GT(effect->GetParticleCount(), 0);
    }
}

// Every field of every living particle, newest first, bit for bit (FNV-1a).
uint64_t Fingerprint(const Mire::PartEmmiter &emitter) {
    // The recorded fingerprints depend on this start value and on the multiplier, so neither can
    // change without recording them anew. With no particle the start value itself is returned,
    // which is the number in the glint row below.
    uint64_t hash = 1469598103934665603ull;
    const auto add = [&hash](const void *bytes, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            hash ^= static_cast<const unsigned char *>(bytes)[i];
            hash *= 1099511628211ull;
        }
    };
    for (const Mire::PartParticle *p = emitter.GetNewest(); p; p = p->next) {
        // The fields are copied into arrays so that neither padding nor the next pointer, which
        // can differ between runs, gets into the hash. The order of the fields is part of the
        // recorded result.
        const float floats[] = {p->life, p->age, p->x, p->y, p->vx, p->vy, p->angle, p->sizeX, p->sizeY,
                                p->speed, p->spin, p->fixedForce, p->randomMotion, p->birthSizeX,
                                p->birthSizeY, p->birthSpeed, p->birthSpin, p->birthFixedForce,
                                p->birthRandomMotion};
        const int ints[] = {p->red, p->green, p->blue, p->alpha};
        add(floats, sizeof floats);
        add(ints, sizeof ints);
    }
    return hash;
}

// What a scene shows on its first frame: the particles of each look after its prewarm from one seed, and
// where the shared generator stands afterwards. Recorded once; a faster prewarm must give them exactly.
TEST_F(PartPresetsTest, PrewarmGivesTheSameParticlesBitForBit) {
    struct Case {
        void (*preset)(Mire::PartEffect *);
        float seconds;
        int count;
        uint64_t fingerprint;
        int nextDraw;
    };
    // No glint is expected: at most 0.207 births a second over 4 s make 0.83, less than one. For
    // the first room look, 50.6962 a second over 5 s come to about 253.
    const Case cases[] = {
        {Mire::SetupGlintParticles, 4, 0, 0x14650fb0739d0383ull, 2000},
        {Mire::SetupRoomParticles1, 5, 253, 0xde00ec841670b981ull, 25842},
        {Mire::SetupRoomParticles2, 5, 13, 0x7e2d63558f780334ull, 24171},
    };
    for (const Case &c : cases) {
        c.preset(effect);
        // Seeded after the preset and right before the start, so the result doesn't depend on
        // numbers drawn by earlier cases.
        Mire::CSeedRand(11);
        effect->Restart(true);
        effect->Prewarm(c.seconds);
        const int count = effect->GetParticleCount();
        const uint64_t fingerprint = Fingerprint(Emitter());
        // The next number shows whether the prewarm drew exactly as many as before. A shortcut
        // that skips or adds a draw fails here even if the particles agree.
        const int next = Mire::CRand();
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(fingerprint, c.fingerprint);
        EXPECT_EQ(next, c.nextDraw);
    }
}

} // namespace
