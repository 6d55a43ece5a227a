// Light maps, cross-fades, lightning and the object selector on a scene driven by 10 ms frames: the
// flicker's first breath and flicker, pulse halves, pausing mid-fade, switching off, the cross-fade's
// phases and its instant form, and the inverse square root table.
#include "objects/CrossFade.h"
#include "objects/LightMap.h"

#include "objects/QuibScene.h"
#include "platform/MireRandom.h"
#include "tests/objects/MediaTestApp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Mire::SceneLightMap;

class LightTest : public ::testing::Test {
protected:
    LightTest() : app(320, 240, true) {
        Mire::CSeedRand(7);
        Mire::SeedRandomGenerator(4357);
        scene = new Mire::QuibScene(&app);
    }
    ~LightTest() override { delete scene; }

    template <class T> T *Add(T *obj) {
        obj->Setup(0, 160, 120, 50, 50);
        obj->AddToRender(0);
        scene->ProcessPendingLists();
        return obj;
    }
    // Frames of 10 ms: the update step and the smooth update.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene->Update();
            scene->UpdateSmooth(1.0f);
        }
    }
    // The due time of the object's one pending timer, relative to its clock.
    static double NextStepIn(const Mire::BaseGameObj *obj) {
        EXPECT_EQ(obj->mTimers.Count(), 1u);
        return obj->mTimers.Pending().empty() ? -1 : obj->mTimers.Pending().front().dueTime - obj->GetTime();
    }

    MediaTest::MediaTestApp app;
    Mire::QuibScene *scene;
};

TEST_F(LightTest, FlickerLightBreathesFirstAndFlickersAfterFourToTwelveSeconds) {
    auto *light = new SceneLightMap(scene);
    EXPECT_TRUE(light->mAdditiveBlend);
    EXPECT_EQ(light->mTypeTag, L"LightMap");
    Add(light);
    EXPECT_EQ(light->mAlpha, 20);
    ASSERT_TRUE(light->mAlphaPulse.active);
    EXPECT_EQ(light->mAlphaPulse.high, 30);
    EXPECT_GE(light->mAlphaPulse.k1, 0.2f);
    EXPECT_LE(light->mAlphaPulse.k1, 0.3f);
    const double first = NextStepIn(light);
    EXPECT_GE(first, 4.0);
    EXPECT_LE(first, 12.0);
    const int steps = int(std::ceil(first * 100)) + 1;
    Frames(steps);
    // The first step is the short flicker towards B.
    EXPECT_EQ(light->mAlphaPulse.high, 8);
    EXPECT_FLOAT_EQ(light->mAlphaPulse.k1, 40);
    const double flicker = NextStepIn(light);
    EXPECT_GE(flicker, 0.19);
    EXPECT_LE(flicker, 0.41);
    EXPECT_LE(light->mAlpha, 8);
}

TEST_F(LightTest, PulseSwingsBetweenBothLevelsAndPausesAfterTheRunningFade) {
    auto *light = new SceneLightMap(scene);
    light->SetPulse(200, 40, 0.5f, 0);
    EXPECT_EQ(light->mAlpha, 200);
    Add(light);
    EXPECT_FALSE(light->mAlphaPulse.active);
    Frames(52); // the first half fades to A (already there), then the fade to B begins
    EXPECT_LT(light->mAlpha, 200);
    Frames(25); // half-way to B: pause
    const int midway = light->mAlpha;
    EXPECT_GT(midway, 40);
    light->Pause();
    EXPECT_TRUE(light->IsPaused());
    Frames(60);
    EXPECT_EQ(light->mAlpha, 40); // the started fade ran to its end
    Frames(100);
    EXPECT_EQ(light->mAlpha, 40); // and nothing followed
    light->Resume();
    EXPECT_NEAR(NextStepIn(light), 0.1, 1e-6);
    Frames(25);
    const int rising = light->mAlpha;
    EXPECT_GT(rising, 40); // the next half goes back towards A
    Frames(20);
    EXPECT_GT(light->mAlpha, rising);
}

TEST_F(LightTest, SwitchedOffFadesToZeroAndStaysDark) {
    auto *light = Add(new SceneLightMap(scene));
    light->SetLit(false, 1.0f);
    EXPECT_TRUE(light->mTimers.IsEmpty());
    Frames(50);
    EXPECT_GT(light->mAlpha, 0);
    Frames(52);
    EXPECT_EQ(light->mAlpha, 0);
    Frames(1500);
    EXPECT_EQ(light->mAlpha, 0);
    light->SetLit(true, 0);
    EXPECT_FALSE(light->IsPaused());
    EXPECT_NEAR(NextStepIn(light), 0.1, 1e-6);
}

TEST_F(LightTest, CrossFadeAlternatesPhasesAndItsInstantFormHoldsThem) {
    auto *first = Add(new Mire::Sprite(scene));
    auto *second = Add(new Mire::Sprite(scene));
    auto *fade = new Mire::CrossFadeLightMap(scene, first, second, 1.0f, 1.0f);
    scene->ProcessPendingLists();
    EXPECT_TRUE(first->mUsesGuiClock);
    EXPECT_TRUE(fade->mUsesGuiClock);
    fade->mInstant = true;
    fade->Start(true);
    // Phase 0 at once: first 40, second 200, held for the phase.
    Frames(1);
    EXPECT_EQ(first->mAlpha, 40);
    EXPECT_EQ(second->mAlpha, 200);
    Frames(95);
    EXPECT_EQ(first->mAlpha, 40);
    Frames(10); // phase 1
    EXPECT_EQ(first->mAlpha, 200);
    EXPECT_EQ(second->mAlpha, 40);

    // Over the phase when not instant.
    fade->mInstant = false;
    Frames(100);
    EXPECT_GT(first->mAlpha, 40);
    EXPECT_LT(first->mAlpha, 200);
}

TEST_F(LightTest, CrossFadeWithOneObjectDoesNotStart) {
    auto *first = Add(new Mire::Sprite(scene));
    auto *fade = new Mire::CrossFadeLightMap(scene);
    fade->SetFirstObject(first);
    fade->SetParams(200, 40, 200, 40, 1, 2);
    fade->Start(true);
    EXPECT_TRUE(fade->mTimers.IsEmpty());
    EXPECT_EQ(first->mAlpha, 255);
}

TEST_F(LightTest, LightningStrikesWithinThreeSecondsAndFades) {
    auto *flash = new Mire::DreamLightning(scene);
    flash->SetTiming(0.5f, 2, 2);
    Add(flash);
    EXPECT_EQ(flash->mAlpha, 0);
    const double first = NextStepIn(flash);
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 3);
    Frames(int(std::ceil(first * 100)) + 2);
    EXPECT_GT(flash->mAlpha, 70); // just struck
    Frames(60);
    EXPECT_LT(flash->mAlpha, 80);
}

TEST_F(LightTest, SelectorShowsExactlyOneObject) {
    Mire::Sprite *digits[3];
    Mire::ObjectSelector selector;
    for (auto *&digit : digits) {
        digit = Add(new Mire::Sprite(scene));
        selector.AddObject(digit);
    }
    EXPECT_EQ(digits[0]->mAlpha, 255);
    EXPECT_EQ(digits[1]->mAlpha, 0);
    selector.Select(2, 0);
    EXPECT_EQ(digits[0]->mAlpha, 0);
    EXPECT_EQ(digits[2]->mAlpha, 255);
    selector.HideAll(0);
    EXPECT_FALSE(selector.mShown);
    EXPECT_EQ(digits[2]->mAlpha, 0);
}

TEST(InvSqrtTableTest, ApproximatesTheInverseSquareRoot) {
    Mire::InitInvSqrtTable();
    EXPECT_TRUE(Mire::gInvSqrtTableReady);
    EXPECT_EQ(Mire::gInvSqrtTable[256], 0x7F8000u);
    for (float v : {0.01f, 0.25f, 1.0f, 2.0f, 3.0f, 4.0f, 100.0f, 12345.0f})
        EXPECT_NEAR(Mire::FastInvSqrt(v), 1.0f / std::sqrt(v), 1e-5f / std::sqrt(v)) << v;
}

} // namespace
