// Particle effects as the game meets them: a small game started on a generated tree shows a scene with
// a glint (the game's own particles, its picture from the resource list) and the hint's flying light
// (an effect file of the particle library under "Res/particles/"), driven by the application's own
// frames; the frame the software device shows holds both.
#include "framework/MireWidgetManager.h"
#include "media/MireImage.h"
#include "objects/MagicParticleEffect.h"
#include "objects/PartEffect.h"
#include "objects/PartEmmiter.h"
#include "objects/PartPresets.h"
#include "objects/Sprite.h"
#include "platform/KImage.h"
#include "platform/KWindow.h"
#include "platform/MireRandom.h"
#include "tests/framework/ResourceTestSupport.h"
#include "tests/objects/ObjectsFixture.h"
#include "tests/support/TestSupport.h"

#include "host/particles/ParticleLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class ParticlesInGame : public ObjTest::SceneAppTest {
protected:
    ParticlesInGame() {
        Write("Res/resdb/resources.xml",
              ResourceTest::Manifest(
                  "<Resources id=\"map\">\n"
                  "<Font id=\"FONT_DEFAULT\" path=\"res/fonts/DejaVuSans.ttf\" size=\"20\"/>\n"
                  "<Image id=\"IMAGE_PART5\" path=\"res/images/part5.png\"/>\n"
                  "</Resources>\n"));
        Write("Res/images/part5.png", ResourceTest::Png(16, 16, [](int x, int y) {
                  const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f) / 8;
                  return (d >= 1 ? 0u : uint32_t(255 * (1 - d)) << 24) | 0xFFFFFFu;
              }));
        const std::string tree = MireTest::SourceDir() + "/data/tree/particles/";
        Write("Res/Particles/hint_fly.ptc", MireTest::ReadFileBytes(tree + "hint_fly.ptc"));
        Write("Res/Particles/textures/glow.png", MireTest::ReadFileBytes(tree + "textures/glow.png"));
        Write("Res/Particles/textures/spark.png", MireTest::ReadFileBytes(tree + "textures/spark.png"));
    }
};

TEST_F(ParticlesInGame, AGlintAndTheHintLightShowInTheGamesFrames) {
    StartApp();
    auto scene = std::make_unique<ObjTest::ProbeScene>(app.get());
    Mire::CSeedRand(5);
    auto *glint = new Mire::PartEffect(scene.get());
    glint->Setup(6, 256, 384, 60, 60);
    scene->AddToRender(0, glint);
    Mire::SetupGlintParticles(glint);
    glint->Restart(true);
    glint->Prewarm(4);
    // A glint sparkles about once in ten seconds: a few are born now, so the frames show them.
    for (int i = 0; i < 4; ++i)
        glint->mEmitters.front()->Spawn();
    auto *hint = new Mire::MagicParticleEffect(scene.get(), L"hint_fly");
    scene->AddToRender(0, hint);
    hint->SetPos(768, 384);
    app->GetWidgetManager()->AddWidget(scene.get());
    for (int i = 0; i < 50; ++i)
        Frame();

    // The glint's picture came from the resource list, the hint's emitter from its file, run by the frames.
    Mire::Sprite *picture = glint->mEmitters.front()->GetSprite();
    EXPECT_EQ(picture->GetImageId(), L"IMAGE_PART5");
    ASSERT_NE(picture->GetImage(), nullptr);
    ASSERT_NE(hint->GetEmitter(), nullptr);
    EXPECT_EQ(hint->GetEmitter()->GetName(), "hint_fly");
    EXPECT_GT(hint->GetEmitter()->GetTime(), 400);
    EXPECT_GT(hint->GetEmitter()->GetParticleCount(), 10);
    EXPECT_TRUE(Boxes().empty());

    // The 320 x 240 window shows the 1024 x 768 view: the glint near (80, 120), the light near (240, 120).
    const std::string path = MireTest::MakeTempDir("frame") + "/frame.png";
    ASSERT_TRUE(app->GetWindow()->saveBackBuffer(path.c_str(), K_IMAGE_PNG, 0, 0));
    const std::string bytes = MireTest::ReadFileBytes(path);
    KImage frame;
    ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()),
                                         bytes.size(), &frame));
    auto litAround = [&](int cx, int cy) {
        int lit = 0;
        for (int y = cy - 30; y <= cy + 30; ++y)
            for (int x = cx - 30; x <= cx + 30; ++x) {
                const uint32_t p = frame.pixels[y * frame.width + x];
                lit += (p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF) > 150;
            }
        return lit;
    };
    EXPECT_GT(litAround(80, 120), 5);
    EXPECT_GT(litAround(240, 120), 20);
    EXPECT_EQ(litAround(160, 40), 0);
    app->GetWidgetManager()->RemoveWidget(scene.get());
}

} // namespace
