// The game's own particle effects and emitters, stepped by hand in 10 ms updates on a scene without an
// application: the graphs they are built with, emission rates and the accumulator, particle birth,
// ageing and motion, the pool, and the effect's restart, soft and hard stop, destroy and prewarm.
#include "objects/PartEffect.h"
#include "objects/PartEmmiter.h"
#include "objects/QuibScene.h"
#include "platform/MireRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using Mire::PartEffect;
using Mire::PartEmmiter;
using Mire::PartGraphField;

// Sets a graph to one value (one key at time 0).
void Constant(PartGraphField *graph, float value) {
    // A fatal assertion returns from this helper alone, so a misspelt graph name fails the test
    // without a null access here, but the calling test runs on.
    ASSERT_NE(graph, nullptr);
    // A reset leaves the default key at time 0, and adding a key at that same time replaces it.
    // One key remains, and a graph with one key has its value at every effect time.
    graph->ResetKeys();
    graph->AddKey(0, value);
}

// Gives each test a running scene with no application and one effect that has its first emitter
// but isn't started. The tests set the graphs, start the effect, then either step it or call Spawn
// directly to look at one birth without any time passing.
class PartEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Births draw random numbers, so a fixed seed makes every run see the same particles.
        Mire::CSeedRand(1);
        scene = std::make_unique<Mire::QuibScene>(nullptr);
        effect = new PartEffect(scene.get());
        // The centre is (500, 300) and the size 200 by 100, so places inside the effect's
        // rectangle have x in 400..600 and y in 250..350.
        effect->Setup(0, 500, 300, 200, 100);
        effect->AddToRender(0);
        scene->ProcessPendingLists();
        // A borrowed pointer, valid as long as the effect keeps this emitter. It relies on a new
        // effect already having one.
        emitter = effect->mEmitters.front().get();
    }
    // Step(100) is one second of effect time.
    void Step(int updates) {
        for (int i = 0; i < updates; ++i)
            effect->Update(effect->GetTime());
    }
    // Searches the first emitter only. The effect has graphs of its own, some under the same
    // names, such as emissionforce_base; those need effect->FindGraph.
    PartGraphField *Graph(const char *name) { return emitter->FindGraph(name); }

    std::unique_ptr<Mire::QuibScene> scene;
    PartEffect *effect = nullptr;
    PartEmmiter *emitter = nullptr;
};

TEST_F(PartEffectTest, GraphsAreBuiltWithTheirAxesRangesAndDefaults) {
    struct Row {
        const char *name;
        float maxTime, low, high, def;
    };
    // The _base and _var graphs have an axis of 1000 seconds of effect time. The _life graphs have
    // an axis of 1, from a particle's birth to its end.
    const Row emitterGraphs[] = {
        {"particlelife_base", 1000, 0, 1000, 2},
        {"particlelife_var", 1000, 0, 2000, 0},
        {"quantity_base", 1000, 0, 1000, 5},
        {"quantity_var", 1000, 0, 2000, 0},
        {"sizex_base", 1000, 0, 1000, 30},
        {"sizey_base", 1000, 0, 1000, 30},
        {"sizex_var", 1000, 0, 2000, 0},
        {"sizey_var", 1000, 0, 2000, 0},
        {"sizex_life", 1, -100, 100, 1},
        {"sizey_life", 1, -100, 100, 1},
        {"speed_life", 1, -100, 100, 1},
        {"spin_life", 1, -100, 100, 1},
        {"fixedforce_life", 1, -100, 100, 1},
        {"randommotion_life", 1, -100, 100, 1},
        {"speed_base", 1000, 0, 1000, 10},
        {"speed_var", 1000, 0, 2000, 0},
        {"spin_var", 1000, 0, 2000, 0},
        {"fixedforce_var", 1000, 0, 2000, 0},
        {"randommotion_var", 1000, 0, 2000, 0},
        {"emissionforce_var", 1000, 0, 2000, 0},
        {"spin_base", 1000, -3600, 3600, 0},
        {"fixedforce_base", 1000, -1000, 1000, 0},
        {"randommotion_base", 1000, 0, 1000, 0},
        {"emissionforce_base", 1000, -1000, 1000, 5},
        {"emissionangle_base", 1000, -3600, 3600, 0},
        {"emissionangle_var", 1000, 0, 720, 10},
        {"emissionarc_base", 1000, 0, 360, 360},
        {"emissionarc_var", 1000, 0, 720, 0},
        {"red_life", 1, 0, 1, 1},
        {"green_life", 1, 0, 1, 1},
        {"blue_life", 1, 0, 1, 1},
        {"visibility_life", 1, 0, 1, 1},
    };
    // Guards against a row dropped by accident. It counts the table, not the graphs that the
    // emitter holds.
    static_assert(sizeof(emitterGraphs) / sizeof(emitterGraphs[0]) == 32);
    for (const Row &r : emitterGraphs) {
        const PartGraphField *g = emitter->FindGraph(r.name);
        ASSERT_NE(g, nullptr) << r.name;
        EXPECT_EQ(g->mMaxTime, r.maxTime) << r.name;
        EXPECT_EQ(g->mMinValue, r.low) << r.name;
        EXPECT_EQ(g->mMaxValue, r.high) << r.name;
        EXPECT_EQ(g->Evaluate(0), r.def) << r.name;
    }
    // A scale is multiplied in, so its default of 1 leaves an emitter's values as they are. The
    // emission graphs repeat the emitter's names but not all of its defaults: emissionangle_var is
    // 0 here and 10 there.
    const Row effectGraphs[] = {
        {"particlelife_scale", 1000, 0, 100, 1},  {"quantity_scale", 1000, 0, 100, 1},
        {"sizex_scale", 1000, 0, 100, 1},         {"sizey_scale", 1000, 0, 100, 1},
        {"speed_scale", 1000, 0, 100, 1},         {"spin_scale", 1000, -100, 100, 1},
        {"fixedforce_scale", 1000, -100, 100, 1}, {"randommotion_scale", 1000, 0, 100, 1},
        {"visibility_scale", 1000, 0, 100, 1},    {"emissionforce_base", 1000, -1000, 1000, 5},
        {"emissionforce_var", 1000, 0, 2000, 0},  {"emissionangle_base", 1000, -3600, 3600, 0},
        {"emissionangle_var", 1000, 0, 720, 0},   {"emissionarc_base", 1000, 0, 360, 360},
        {"emissionarc_var", 1000, 0, 720, 0},
    };
    for (const Row &r : effectGraphs) {
        const PartGraphField *g = effect->FindGraph(r.name);
        ASSERT_NE(g, nullptr) << r.name;
        EXPECT_EQ(g->mMaxTime, r.maxTime) << r.name;
        EXPECT_EQ(g->mMinValue, r.low) << r.name;
        EXPECT_EQ(g->mMaxValue, r.high) << r.name;
        EXPECT_EQ(g->Evaluate(0), r.def) << r.name;
    }
    // The effect's look-up doesn't fall through to its emitters.
    EXPECT_EQ(effect->FindGraph("particlelife_base"), nullptr);
    EXPECT_EQ(emitter->FindGraph("Quantity_base"), nullptr); // names are exact
    emitter->SelectGraph("quantity_base");
    EXPECT_EQ(emitter->GetSelectedGraph(), Graph("quantity_base"));
    // An unknown name clears the selection instead of keeping the earlier one.
    emitter->SelectGraph("nothing");
    EXPECT_EQ(emitter->GetSelectedGraph(), nullptr);
    // The initial settings.
    EXPECT_EQ(emitter->mForceX, 0);
    // The y axis grows downwards, so (0, -1) points up, which is force angle 0.
    EXPECT_EQ(emitter->mForceY, -1);
    EXPECT_EQ(emitter->mRotationMode, 1);
    EXPECT_EQ(emitter->mRandomAngleWidth, 360);
    EXPECT_EQ(emitter->mShape, 0);
    EXPECT_FALSE(effect->mRunning);
    EXPECT_EQ(effect->mTypeTag, L"PartEffect");
}

TEST_F(PartEffectTest, IdleUntilRestarted) {
    Step(100);
    EXPECT_EQ(effect->GetParticleCount(), 0);
    EXPECT_EQ(effect->mEffectTime, 0);
}

// The accumulator carries the fraction of a birth from one update to the next. At 37.5 a second an
// update is worth 0.375 births, and 400 updates give 150; without the carry, rates below 100 would
// give none.
TEST_F(PartEffectTest, EmissionRateIsKeptOverTimeByTheAccumulator) {
    struct Case {
        float rate;
        int updates, births;
    };
    // The default 5 a second: one birth about every 20 updates. Above 100 a second several a step.
    const Case cases[] = {{5, 1000, 50}, {250, 100, 250}, {0, 300, 0}, {37.5f, 400, 150}};
    for (const Case &c : cases) {
        effect->Restart(true);
        // A life of 1000 s outlasts all the cases together, so no death can hide a birth in the
        // difference of the counts.
        Constant(Graph("particlelife_base"), 1000);
        Constant(Graph("quantity_base"), c.rate);
        int births = 0, most = 0;
        for (int i = 0; i < c.updates; ++i) {
            const int before = effect->GetParticleCount();
            Step(1);
            const int born = effect->GetParticleCount() - before;
            births += born;
            most = std::max(most, born);
        }
        EXPECT_NEAR(births, c.births, 1) << c.rate;
        // At 250 a second an update is worth 2.5 births, so some update must have at least two. At
        // 5 a second it is worth 0.05, so two at once would mean that births were saved up.
        if (c.rate > 100) {
            EXPECT_GE(most, 2);
        } else if (c.rate == 5) {
            EXPECT_EQ(most, 1);
        }
    }
}

TEST_F(PartEffectTest, ParticlesAgeOutInTheFirstUpdateTheirAgeExceedsTheirLife) {
    effect->Restart(true);
    Constant(Graph("quantity_base"), 100); // one birth an update
    // The age must exceed the life, not just reach it. A newborn with life 0 therefore survives
    // the update that makes it and leaves in the next, which keeps the count at 1.
    Constant(Graph("particlelife_base"), 0);
    for (int i = 0; i < 20; ++i) {
        Step(1);
        EXPECT_EQ(effect->GetParticleCount(), 1); // the previous one left in this update
    }
    // A life of 0.055 s: gone in the sixth update after birth.
    effect->Restart(true);
    Constant(Graph("particlelife_base"), 0.055f);
    // With no births of its own, the emitter holds just the particle spawned by hand. Its life is
    // taken from the graph at birth, so the graph has to be set before Spawn.
    Constant(Graph("quantity_base"), 0);
    PartEmmiter &e = *emitter;
    e.Spawn();
    // After five updates the age is 0.05, below 0.055; the sixth makes it 0.06. A life halfway
    // between two updates keeps float rounding from deciding the result.
    for (int i = 1; i <= 5; ++i) {
        Step(1);
        EXPECT_EQ(e.GetLiveCount(), 1) << i;
    }
    Step(1);
    EXPECT_EQ(e.GetLiveCount(), 0);
}

TEST_F(PartEffectTest, BirthTakesPlaceEmissionAndAngleFromTheGraphs) {
    effect->Restart(true);
    emitter->mShape = 0;
    Constant(Graph("emissionforce_base"), 10);
    // Emission angles start at straight up and turn clockwise: 90 with force 10 gives the velocity
    // (10, 0), and 180 points down.
    Constant(Graph("emissionangle_base"), 90);
    // The angle's variation and the arc both spread the direction at random; with their defaults
    // of 10 and 360 no exact velocity could be expected.
    Constant(Graph("emissionangle_var"), 0);
    Constant(Graph("emissionarc_base"), 0);
    // The speed doesn't enter the birth velocity, so vx is still 10. It counts when later updates
    // move the particle.
    Constant(Graph("speed_base"), 0);
    // Angles are brought into one turn: 370 - 360 = 10.
    emitter->mFixedAngle = 370;
    Mire::PartParticle *p = emitter->Spawn();
    EXPECT_EQ(p->x, 500);
    EXPECT_EQ(p->y, 300);
    EXPECT_NEAR(p->vx, 10, 1e-4);
    EXPECT_NEAR(p->vy, 0, 1e-4);
    EXPECT_NEAR(p->angle, 10, 1e-4);
    EXPECT_EQ(p->sizeX, 30);
    EXPECT_EQ(p->sizeY, 30);
    EXPECT_EQ(p->alpha, 255);

    // The effect's own emission graphs when asked, its rectangle as the place, a random angle.
    emitter->mUseEffectEmission = true;
    emitter->mShape = 3;
    emitter->mRotationMode = 2;
    emitter->mRandomAngleCentre = 45;
    // The width is split evenly about the centre: 45 - 5 to 45 + 5.
    emitter->mRandomAngleWidth = 10;
    // Two graphs are enough, because the effect's angle variation is 0 and its force 5 by default.
    // The emitter's own force of 10 and angle of 90 must no longer have any influence.
    Constant(effect->FindGraph("emissionarc_base"), 0);
    Constant(effect->FindGraph("emissionangle_base"), 180);
    for (int i = 0; i < 50; ++i) {
        p = emitter->Spawn();
        EXPECT_GE(p->x, 400);
        EXPECT_LE(p->x, 600);
        EXPECT_GE(p->y, 250);
        EXPECT_LE(p->y, 350);
        EXPECT_NEAR(p->vx, 0, 1e-3); // force 5 straight down
        EXPECT_NEAR(p->vy, 5, 1e-3);
        EXPECT_GE(p->angle, 40);
        EXPECT_LE(p->angle, 50);
    }
}

TEST_F(PartEffectTest, ParticlesMoveSizeAndFadeOverTheirLife) {
    effect->Restart(true);
    Constant(Graph("quantity_base"), 0);
    Constant(Graph("emissionforce_base"), 1);
    Constant(Graph("emissionangle_var"), 0);
    Constant(Graph("emissionarc_base"), 0); // straight up
    Constant(Graph("speed_base"), 100);
    Constant(Graph("particlelife_base"), 1);
    // The default key of 1 at time 0 stays, so this is a straight line from 1 to 0. Halfway
    // through the life it reads 0.5, an alpha of about 127, while the size factor is (1 + 3) / 2 =
    // 2.
    Graph("visibility_life")->AddKey(1, 0); // fades out
    Graph("sizex_life")->AddKey(1, 3);      // grows to three times
    Mire::PartParticle *p = emitter->Spawn();
    Step(50);
    EXPECT_NEAR(p->y, 300 - 50, 1e-2); // 100 units a second times the velocity 1
    EXPECT_NEAR(p->x, 500, 1e-3);
    EXPECT_NEAR(p->sizeX, 30 * 2, 0.1);
    EXPECT_NEAR(p->alpha, 127, 1);

    // A fixed force pulls along the force angle; the y size follows the x size; the view scales.
    Mire::PartParticle q;
    // This particle belongs to no emitter. UpdateParticle works on the fields it is handed, so a
    // single step can be checked alone.
    q.birthSizeX = 10;
    // A decoy: if the y size were used in its own right, the result would be 198 and not 20.
    q.birthSizeY = 99;
    q.birthSpeed = 1;
    q.birthFixedForce = 100;
    emitter->SetForceAngle(90);
    scene->SetSceneViewSize(512, 384); // the 1024 x 768 scene: view scale 2
    // At angle 90 the force direction is (1, 0), so vx gains 100 * 0.01 = 1. The view scale
    // doubles the size, 10 * 2 = 20, but leaves the velocity alone.
    emitter->UpdateParticle(q, 0, 0.01f);
    EXPECT_NEAR(q.vx, 1, 1e-5);
    EXPECT_NEAR(q.vy, 0, 1e-5);
    EXPECT_EQ(q.sizeX, 20);
    EXPECT_EQ(q.sizeY, 20);
}

TEST_F(PartEffectTest, ParticlesComeFromBlocksOfSixteenThatAreKept) {
    effect->Restart(true);
    for (int i = 0; i < 17; ++i)
        emitter->Spawn();
    EXPECT_EQ(emitter->GetBlockCount(), 2);
    EXPECT_EQ(emitter->GetLiveCount(), 17);
    emitter->ClearParticles();
    EXPECT_EQ(emitter->GetLiveCount(), 0);
    EXPECT_EQ(emitter->GetNewest(), nullptr);
    // Two blocks hold exactly 2 * 16 = 32 particles, so the count stays at 2 only if clearing gave
    // every slot back.
    for (int i = 0; i < 32; ++i)
        emitter->Spawn();
    EXPECT_EQ(emitter->GetBlockCount(), 2);
    // Newest first at the front, oldest at the back.
    Mire::PartParticle *first = emitter->GetOldest();
    // Both blocks are full, so this birth needs a third. Growing the pool must not move particles
    // already handed out, since they are linked and held by pointer.
    Mire::PartParticle *last = emitter->Spawn();
    EXPECT_EQ(emitter->GetNewest(), last);
    EXPECT_EQ(emitter->GetOldest(), first);
}

TEST_F(PartEffectTest, SoftStopLetsParticlesPlayOutHardStopClearsThem) {
    effect->Restart(true);
    Constant(Graph("quantity_base"), 100);
    Constant(Graph("particlelife_base"), 0.5f);
    Step(30);
    ASSERT_GT(effect->GetParticleCount(), 20);
    // The first argument asks for the soft stop, the second for destruction once it is over.
    effect->Stop(true, false);
    EXPECT_TRUE(effect->mStopping);
    const int living = effect->GetParticleCount();
    // The particles are now 0.25 to about 0.55 s old, so those past 0.5 s are gone and the rest
    // keep the effect running.
    Step(25);
    EXPECT_LT(effect->GetParticleCount(), living); // no births, deaths go on
    EXPECT_TRUE(effect->mRunning);
    Step(50);
    EXPECT_EQ(effect->GetParticleCount(), 0);
    EXPECT_FALSE(effect->mRunning); // the last death ended the effect
    EXPECT_FALSE(effect->mStopping);
    EXPECT_FALSE(effect->IsDead());
    EXPECT_EQ(effect->mEffectTime, 0);

    effect->Restart(false);
    Step(30);
    // The hard stop works within the call; no update is needed before the count is 0.
    effect->Stop(false, false);
    EXPECT_EQ(effect->GetParticleCount(), 0);
    EXPECT_FALSE(effect->mRunning);
    EXPECT_FALSE(effect->IsDead());
    effect->Stop(false, false); // nothing when not running
    EXPECT_FALSE(effect->IsDead());
}

TEST_F(PartEffectTest, DestroyWaitsForTheLastParticle) {
    effect->Restart(true);
    Constant(Graph("quantity_base"), 100);
    Constant(Graph("particlelife_base"), 0.2f);
    Step(10);
    effect->Destroy();
    EXPECT_TRUE(effect->mDestroyWhenDone);
    EXPECT_FALSE(effect->IsDead());
    effect->Destroy(); // asked again: nothing more
    // The youngest particle is about 0.15 s old here, still within its 0.2 s. Ten more updates
    // take it to 0.25 s, and the effect dies with it.
    Step(15);
    EXPECT_FALSE(effect->IsDead());
    Step(10);
    EXPECT_TRUE(effect->IsDead());
}

TEST_F(PartEffectTest, DestroyOfAnEffectWithoutParticles) {
    // Running with no particle: gone at its next update.
    effect->Restart(true);
    Constant(Graph("quantity_base"), 0);
    // For a running effect this is only a request, carried out by the update that finds no
    // particle left.
    effect->Destroy();
    EXPECT_FALSE(effect->IsDead());
    Step(1);
    EXPECT_TRUE(effect->IsDead());

    // Never started: gone at once, also through a soft stop that asks for destruction.
    for (bool viaStop : {false, true}) {
        auto *idle = new PartEffect(scene.get());
        idle->AddToRender(0);
        scene->ProcessPendingLists();
        // Stop(false, false) does nothing to an idle effect, but the request for destruction is
        // honoured even when there is nothing to stop.
        if (viaStop)
            idle->Stop(true, true);
        else
            idle->Destroy();
        EXPECT_TRUE(idle->IsDead()) << viaStop;
    }
}

// Counts its timers.
class TimedEffect : public PartEffect {
public:
    using PartEffect::PartEffect;
    void OnTimer(int) override { ++fired; }
    int fired = 0;
};

TEST_F(PartEffectTest, PrewarmRunsUpdatesWithoutTheObjectsTimers) {
    auto *timed = new TimedEffect(scene.get());
    timed->AddToRender(0);
    scene->ProcessPendingLists();
    // Short enough to come due during the prewarm below if that ran the object's timers too.
    timed->SetTimer(0.5, 42);
    timed->Restart(true);
    timed->Prewarm(5);
    EXPECT_EQ(timed->fired, 0);
    EXPECT_NEAR(timed->mEffectTime, 5.0f, 1e-3); // 500 updates
    EXPECT_GT(timed->GetParticleCount(), 0);
    EXPECT_FALSE(timed->mPrewarming);
    timed->Prewarm(0.005f); // less than one update: nothing
    EXPECT_NEAR(timed->mEffectTime, 5.0f, 1e-3);
}

TEST_F(PartEffectTest, AfterAThousandSecondsTheGraphsReadTimeZero) {
    effect->Restart(true);
    Constant(Graph("quantity_base"), 0);
    Constant(Graph("speed_var"), 0);
    PartGraphField *speed = Graph("speed_base");
    // Together with the default key of 10 at time 0 this gives 10 + (50 - 10) * 0.5 = 30 at half a
    // second.
    speed->AddKey(1, 50);
    effect->mEffectTime = 0.5f;
    EXPECT_NEAR(emitter->Spawn()->birthSpeed, 30, 1e-3);
    // Setting the time directly spares 100000 updates. The axis ends at 1000 and wraps there to
    // its start; later times are first clamped to the end, so 1500 reads the same 10 and not the
    // last key's 50.
    effect->mEffectTime = 1000;
    EXPECT_EQ(emitter->Spawn()->birthSpeed, 10); // the time-0 value
    effect->mEffectTime = 1500;
    EXPECT_EQ(emitter->Spawn()->birthSpeed, 10);
}

TEST_F(PartEffectTest, CopyToCarriesSettingsAndGraphs) {
    emitter->mShape = 3;
    emitter->mAdditive = true;
    emitter->SetForceAngle(90);
    // The default graph would give 5 at time 2, so reading 40 from the copy proves that the keys
    // came along.
    Graph("quantity_base")->AddKey(2, 40);
    PartEmmiter *other = effect->AddEmitter();
    emitter->CopyTo(*other);
    EXPECT_EQ(other->mShape, 3);
    EXPECT_TRUE(other->mAdditive);
    EXPECT_NEAR(other->mForceX, 1, 1e-6);
    EXPECT_NEAR(other->FindGraph("quantity_base")->Evaluate(2), 40, 1e-4);
    // CopyTo fills the emitter it is given and adds none: the second one comes from AddEmitter.
    EXPECT_EQ(effect->mEmitters.size(), 2u);
}

} // namespace
