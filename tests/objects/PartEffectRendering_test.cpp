// Particle effects on screen. One scene holds an effect of the game's own particle system (a warm plume)
// and an effect file of the particle library (a spray of additive sparks); it is drawn by the software
// device (Direct3D 9 window) and by OpenGL (offscreen video driver) and both frames
// are compared with one committed reference. Also on the software device: an emitter with more particles
// than one pass of the batch holds draws them all, texture frames are copied into the atlas by nearest
// neighbour, and a particle's colour reaches the atlas texture with its alpha (0 meaning opaque).
//
// The reference tests/data/objects/particles_frame.png was written by the OpenGL test with the system's
// own PNG encoder (run it once with MIRE_WRITE_REFERENCE_FRAMES=1) and checked by eye.
#include "framework/MireGraphics.h"
#include "framework/QuibApp.h"
#include "media/MireImage.h"
#include "objects/MagicParticleBinding.h"
#include "objects/MagicParticleEffect.h"
#include "objects/PartEffect.h"
#include "objects/PartEmmiter.h"
#include "objects/QuibScene.h"
#include "objects/Sprite.h"
#include "platform/KBatch.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KImage.h"
#include "platform/KWindow.h"
#include "platform/MireRandom.h"
#include "tests/support/FrameReference.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160, kHeight = 120;

// SDL's video driver is chosen once per process, by the first window. An OpenGL window is therefore
// opened before any test runs (the application fixtures would otherwise make the dummy driver, which has
// no OpenGL, the process's driver) and is never closed, nor drawn into: it also keeps the driver's OpenGL
// library loaded (unloading it leaves the driver's own allocations behind, which can't be told from
// ours). Each test draws into a window of its own, made after any other, so that it is the window and
// the renderer in use.
KWindow *gAnchorWindow = nullptr; // never closed

class OpenGLAnchor : public ::testing::Environment {
public:
    void SetUp() override {
        const char *driver = std::getenv("SDL_VIDEODRIVER");
        if (driver && std::string(driver) != "offscreen") return; // the caller chose a driver of their own
        gAnchorWindow = KFactory::createKWindow(K_OPENGL);
        if (gAnchorWindow && !gAnchorWindow->createWindowAndDevice(8, 8, 32, true, "particles")) {
            delete gAnchorWindow;
            gAnchorWindow = nullptr;
        }
    }
};
::testing::Environment *const gAnchor = ::testing::AddGlobalTestEnvironment(new OpenGLAnchor);

std::unique_ptr<KWindow> MakeWindow(int renderer) {
    std::unique_ptr<KWindow> window(KFactory::createKWindow(renderer));
    if (!window || !window->createWindowAndDevice(kWidth, kHeight, 32, true, "particles")) return nullptr;
    return window;
}

std::vector<uint32_t> ReadFrame(KWindow &window) {
    const std::string path = MireTest::MakeTempDir("frame") + "/frame.png";
    KImage image;
    if (!window.saveBackBuffer(path.c_str(), K_IMAGE_PNG, 0, 0)) return {};
    const std::string bytes = MireTest::ReadFileBytes(path);
    if (!KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()),
                                  bytes.size(), &image))
        return {};
    return std::vector<uint32_t>(image.pixels, image.pixels + size_t(image.width) * size_t(image.height));
}

// A white disc fading out towards its rim, 16 x 16 (pixels 0xAABBGGRR).
std::unique_ptr<Mire::MireImage> Disc() {
    auto image = std::make_unique<Mire::MireImage>(16, 16);
    uint32_t *bits = image->GetBits();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float d = std::hypot(float(x) + 0.5f - 8, float(y) + 0.5f - 8) / 8;
            const int a = d >= 1 ? 0 : int(255 * (1 - d));
            bits[y * 16 + x] = uint32_t(a) << 24 | 0xFFFFFFu;
        }
    image->BitsChanged();
    return image;
}

void Constant(Mire::PartGraphField *graph, float value) {
    graph->ResetKeys();
    graph->AddKey(0, value);
}

// The scene of one renderer: the window's size as its view, the particle batches of the renderer, a
// data folder with the effect file and its texture as the working folder.
class ParticleScene {
public:
    ParticleScene() {
        previous = std::filesystem::current_path();
        const std::string root = MireTest::MakeTempDir("particles");
        std::filesystem::current_path(root);
        MireTest::WriteFileBytes(
            root + "/res/particles/textures/spark.png",
            MireTest::ReadFileBytes(MireTest::SourceDir() + "/data/tree/particles/textures/spark.png"));
        MireTest::WriteFileBytes(root + "/res/particles/sparks.ptc", R"(ptc 1
emitter sparks
  position 115 60
  duration 1
  type
    texture spark.png 16
    additive 1
    rate 45
    life 0.9 0.4
    direction 0 120
    speed 60 25
    gravity 0 70
    size 10 3
    color 0xFF60C0FF 0x402040FF
end
)");
        Mire::gParticleBatch = KFactory::createKBatch();
        Mire::gParticleBatch->reserveVertices(500, K_BATCH_DYNTL);
        scene = std::make_unique<Mire::QuibScene>(nullptr);
        scene->Resize(0, 0, kWidth, kHeight);
        scene->SetSceneViewSize(kWidth, kHeight);
        scene->SetGuiViewSize(kWidth, kHeight);
        scene->SetCameraCentre(kWidth / 2.0f, kHeight / 2.0f);
        picture = Disc();
    }
    ~ParticleScene() {
        scene.reset();
        delete Mire::gParticleBatch;
        Mire::gParticleBatch = nullptr;
        std::filesystem::current_path(previous);
    }

    Mire::PartEffect *Plume() {
        // Both generators the random helpers may draw from start over, so the frame is the same each time.
        Mire::CSeedRand(1234);
        std::srand(1234);
        auto *effect = new Mire::PartEffect(scene.get());
        effect->Setup(0, 45, 95, 20, 10);
        effect->AddToRender(0);
        Mire::PartEmmiter &e = *effect->mEmitters.front();
        e.GetSprite()->mImage = picture.get();
        e.GetSprite()->mSource = Mire::FRect(0, 0, 16, 16);
        e.mShape = 3;
        Constant(e.FindGraph("quantity_base"), 40);
        Constant(e.FindGraph("particlelife_base"), 1.5f);
        Constant(e.FindGraph("speed_base"), 12);
        Constant(e.FindGraph("emissionforce_base"), 4);
        Constant(e.FindGraph("emissionangle_var"), 0);
        Constant(e.FindGraph("emissionarc_base"), 50);
        Constant(e.FindGraph("sizex_base"), 14);
        e.FindGraph("sizex_life")->AddKey(1, 0.4f);
        e.FindGraph("green_life")->AddKey(1, 0.3f);
        Constant(e.FindGraph("blue_life"), 0.25f);
        e.FindGraph("visibility_life")->AddKey(1, 0);
        effect->Restart(true);
        effect->Prewarm(1.2f);
        return effect;
    }

    Mire::MagicParticleEffect *Sparks() {
        auto *effect = new Mire::MagicParticleEffect(scene.get(), L"sparks");
        effect->AddToRender(0);
        effect->StartAtInterval1(0.8f);
        return effect;
    }

    void Draw(KWindow &window) {
        scene->ProcessPendingLists();
        window.setClearColor(0.08f, 0.06f, 0.15f, 1);
        window.setView2D(0, 0, 0, 1, true);
        Mire::Graphics g;
        for (Mire::BaseGameObj *obj : scene->GetObjectList())
            obj->Draw(&g);
    }

    std::unique_ptr<Mire::QuibScene> scene;
    std::unique_ptr<Mire::MireImage> picture;

private:
    std::filesystem::path previous;
};

void ExpectMatchesReference(KWindow &window) {
    ParticleScene s;
    s.Plume();
    s.Sparks();
    s.Draw(window);
    const std::vector<uint32_t> frame = ReadFrame(window);
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight);
    // Something of both effects is there: lit pixels on the left and on the right.
    int left = 0, right = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if ((frame[size_t(y * kWidth + x)] & 0xFF) > 120) (x < 80 ? left : right)++;
    EXPECT_GT(left, 30);
    EXPECT_GT(right, 30);
    MireTest::CompareWithReferenceFrame(
        frame, kWidth, kHeight, MireTest::SourceDir() + "/tests/data/objects/particles_frame.png", 8, 0.01);
}

TEST(ParticleRendering, OpenGLMatchesReference) {
    std::unique_ptr<KWindow> window = MakeWindow(K_OPENGL);
    if (!window) GTEST_SKIP() << "no OpenGL context with this video driver";
    ExpectMatchesReference(*window);
}

TEST(ParticleRendering, SoftwareDeviceMatchesReference) {
    std::unique_ptr<KWindow> window = MakeWindow(K_DIRECT3D9);
    ASSERT_TRUE(window);
    ExpectMatchesReference(*window);
}

TEST(ParticleRendering, MoreParticlesThanOneBatchPassAreAllDrawn) {
    std::unique_ptr<KWindow> window = MakeWindow(K_DIRECT3D9);
    ASSERT_TRUE(window);
    ParticleScene s;
    auto *effect = new Mire::PartEffect(s.scene.get());
    effect->AddToRender(0);
    Mire::PartEmmiter &e = *effect->mEmitters.front();
    auto square = std::make_unique<Mire::MireImage>(4, 4);
    std::fill(square->GetBits(), square->GetBits() + 16, 0xFFFFFFFFu);
    square->BitsChanged();
    e.GetSprite()->mImage = square.get();
    e.GetSprite()->mSource = Mire::FRect(0, 0, 4, 4);
    // 800 particles, one in each 4 x 4 cell of a 40 x 20 grid, each a 2 x 2 square.
    constexpr int kColumns = 40, kRows = 20;
    for (int i = 0; i < kColumns * kRows; ++i) {
        Mire::PartParticle *p = e.Spawn();
        p->x = float(i % kColumns) * 4 + 2;
        p->y = float(i / kColumns) * 4 + 2;
        p->sizeX = p->sizeY = 2;
        p->angle = 0;
        p->red = p->green = p->blue = p->alpha = 255;
    }
    ASSERT_GT(e.GetLiveCount(), Mire::PartEmmiter::kBatchQuads);
    s.Draw(*window);
    const std::vector<uint32_t> frame = ReadFrame(*window);
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight);
    int lit = 0;
    for (int i = 0; i < kColumns * kRows; ++i) {
        const int x = (i % kColumns) * 4 + 2, y = (i / kColumns) * 4 + 2;
        lit += (frame[size_t(y * kWidth + x)] & 0xFF) > 200;
    }
    EXPECT_EQ(lit, kColumns * kRows);
}

TEST(ParticleRendering, AtlasFramesAndParticleColours) {
    std::unique_ptr<KWindow> window = MakeWindow(K_DIRECT3D9);
    ASSERT_TRUE(window);
    ParticleScene s;
    // A 32 x 32 texture of four 16 x 16 quadrants goes into a 64 x 64 frame: each pixel twice each way.
    const uint32_t colours[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu};
    MireTest::WritePng("res/particles/textures/quads.png", 32, 32, true,
                       [&](int x, int y) { return colours[(y / 16) * 2 + x / 16]; });
    Mire::MagicParticleEffect *effect = s.Sparks(); // holds the library
    {
        MP_Atlas_WRAP atlas(128, 128, nullptr);
        Mire::MireImage *picture = atlas.GetPicture();
        ASSERT_NE(picture, nullptr);
        std::fill(picture->GetBits(), picture->GetBits() + 128 * 128, 0xFF202020u);
        atlas.LoadFrame(MP_ATLAS_FRAME{10, 20, 64, 64, "quads.png"});
        const uint32_t *px = picture->GetBits();
        auto at = [&](int x, int y) { return px[y * 128 + x]; };
        EXPECT_EQ(at(10, 20), colours[0]);
        EXPECT_EQ(at(41, 51), colours[0]);
        EXPECT_EQ(at(42, 20), colours[1]);
        EXPECT_EQ(at(10, 52), colours[2]);
        EXPECT_EQ(at(73, 83), colours[3]);
        EXPECT_EQ(at(9, 20), 0xFF202020u);
        EXPECT_EQ(at(74, 83), 0xFF202020u);

        // A cleaned rectangle becomes transparent black; nothing else changes.
        atlas.ClearRect(MP_RECT{12, 22, 4, 3});
        EXPECT_EQ(at(12, 22), 0u);
        EXPECT_EQ(at(15, 24), 0u);
        EXPECT_EQ(at(16, 24), colours[0]);
        EXPECT_EQ(at(12, 25), colours[0]);
        EXPECT_EQ(at(11, 22), colours[0]);
        atlas.ClearRect(MP_RECT{120, 120, 50, 50}); // cut to the atlas
        EXPECT_EQ(at(127, 127), 0u);
        EXPECT_EQ(at(119, 127), 0xFF202020u);

        // The colour of a particle becomes the texture's draw colour; an alpha byte of 0 is opaque.
        KGraphic *texture = picture->GetKGraphic();
        ASSERT_NE(texture, nullptr);
        atlas.BeginParticles();
        struct Case {
            uint32_t colour;
            float r, g, b, a;
        };
        const Case cases[] = {{0x00FF8040u, 1, 128 / 255.0f, 64 / 255.0f, 1},
                              {0x80FFFFFFu, 1, 1, 1, 128 / 255.0f},
                              {0x01000000u, 0, 0, 0, 1 / 255.0f}};
        for (const Case &c : cases) {
            MP_PARTICLE_QUAD quad;
            quad.color = c.colour;
            atlas.DrawParticle(quad, effect);
            const float *drawn = texture->getDrawColor();
            EXPECT_FLOAT_EQ(drawn[0], c.r);
            EXPECT_FLOAT_EQ(drawn[1], c.g);
            EXPECT_FLOAT_EQ(drawn[2], c.b);
            EXPECT_FLOAT_EQ(drawn[3], c.a);
        }
        atlas.EndParticles();
    }
}

} // namespace
