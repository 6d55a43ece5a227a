// OpenGL pictures and batches in a real OpenGL window (the offscreen video driver): a fixture scene drawn
// through the picture interface is compared with a committed reference frame, and the renderer-specific
// rules (texture targets, filters, render targets upright, back-buffer copies) are checked on the device.
//
// The reference frame tests/data/platform/gl_scene.png was written by this test with the system's own
// PNG encoder (run it once with MIRE_WRITE_GL_REFERENCE=1) and checked by eye.
#include "platform/KBatch.h"
#include "platform/KFactory.h"
#include "platform/KImage.h"
#include "platform/gl/KBatchGL.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/gl/KWindowGL.h"
#include "tests/platform/SceneTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 240;

// One window for the whole test process, never closed: closing the last OpenGL window unloads the
// driver libraries, and the driver's own left-over allocations then show up without a module that the
// leak suppressions could name. A pointer in a static keeps it reachable.
KWindowGL *sharedWindow = nullptr;
bool windowTried = false;

class GLPictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!windowTried) {
            windowTried = true;
            auto *created = static_cast<KWindowGL *>(KFactory::createKWindow(K_OPENGL));
            ASSERT_TRUE(created);
            if (created->createWindowAndDevice(kWidth, kHeight, 32, true, "pictures"))
                sharedWindow = created;
            else
                delete created;
        }
        if (!sharedWindow) GTEST_SKIP() << "no OpenGL context with this video driver";
        window = sharedWindow;
        window->setClearColor(0, 0, 0, 1);
        window->setView2D(0, 0, 0, 1, true);
    }

    std::unique_ptr<KGraphicGL> Picture(int w, int h, uint32_t (*pixel)(int x, int y), bool alpha,
                                        bool tiled) {
        std::vector<uint32_t> px(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[size_t(y) * size_t(w) + size_t(x)] = pixel(x, y);
        auto picture = std::unique_ptr<KGraphicGL>(static_cast<KGraphicGL *>(KFactory::createKGraphic()));
        EXPECT_TRUE(picture->createFromPixelArray(px.data(), w, h, true, alpha, tiled));
        return picture;
    }

    std::vector<uint32_t> Frame() {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(window->readBackBufferArea(pixels));
        return pixels;
    }
    uint32_t At(const std::vector<uint32_t> &frame, int x, int y) { return frame[size_t(y * kWidth + x)]; }

    KWindowGL *window = nullptr;
};

// Opaque pixels 0xAABBGGRR.
constexpr uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r);
}
uint32_t Blocks(int x, int y) {
    return MireTest::SceneBlocks(x, y);
}
uint32_t Quadrants(int x, int y) {
    return MireTest::SceneQuadrants(x, y);
}
uint32_t Arrow(int x, int y) {
    return MireTest::SceneArrow(x, y);
}
// Translucent blocks in the middle of a 32x32 picture with clear margins; with `corners`, its first and
// last texel all but clear (alpha 1), which no quad may leave out.
template <bool corners> uint32_t Framed(int x, int y) {
    if (x >= 9 && x < 23 && y >= 11 && y < 20) return (MireTest::SceneBlocks(x, y) & 0xFFFFFFu) | 0xC0000000u;
    return corners && x == y && (x == 0 || x == 31) ? 0x01000000u : 0;
}

// Channels may differ by this much (software rasterisers differ in the last bits of filtering and
// blending), and at most this share of pixels may differ by more (edge pixels of rotated parts).
constexpr int kChannelTolerance = 6;
constexpr double kOutlierShare = 0.005;

TEST_F(GLPictures, FixtureSceneMatchesReferenceFrame) {
    std::vector<std::unique_ptr<KGraphic>> keep;
    MireTest::DrawFixtureScene(keep);
    const auto frame = Frame();
    const std::string reference = MireTest::SourceDir() + "/tests/data/platform/gl_scene.png";
    if (std::getenv("MIRE_WRITE_GL_REFERENCE")) {
        ASSERT_TRUE(MireTest::WriteReference(reference, frame));
        GTEST_SKIP() << "reference written to " << reference;
    }
    std::vector<uint32_t> expected;
    ASSERT_TRUE(MireTest::ReadReference(reference, expected));
    const auto d = MireTest::CompareFrames(frame, expected.data(), kWidth * kHeight, kChannelTolerance);
    EXPECT_LE(d.outliers, int(kWidth * kHeight * kOutlierShare)) << "worst channel difference " << d.worst;
}

TEST_F(GLPictures, TiledPiecesLandOnTheirPixels) {
    auto large = Picture(1024, 768, Quadrants, false, true);
    large->drawImageRect(472, 472, 572, 552, 10, 10, false, false);
    const auto frame = Frame();
    // Source pixel (sx, sy) lands at (10 + sx - 472, 10 + sy - 472), from whichever texture holds it.
    for (auto [sx, sy] : {std::pair{472, 472}, {511, 511}, {512, 511}, {511, 512}, {512, 512}, {571, 551}})
        EXPECT_EQ(At(frame, 10 + sx - 472, 10 + sy - 472), Quadrants(sx, sy)) << sx << "," << sy;
    EXPECT_EQ(large->getTextureCount(), 4);
}

TEST_F(GLPictures, TextureTargetsAndFilters) {
    auto small = Picture(100, 30, Blocks, false, true);
    int w = int(small->getTextureWidth()), h = int(small->getTextureHeight());
    if (window->hasRectangleTextures()) {
        EXPECT_EQ(small->getGLTextureTarget(0), 0x84F5); // a rectangle texture, coordinates in texels
        EXPECT_EQ(w, 128);
        EXPECT_EQ(h, 64);
        EXPECT_EQ(small->getTexelScaleX(), 1);
    } else {
        EXPECT_EQ(small->getGLTextureTarget(0), 0x0DE1);
        EXPECT_EQ(w, 128);
        EXPECT_EQ(h, 128);
    }
    small->setTextureFiltering(true);
    small->setMipmapping(true);
    EXPECT_EQ(small->getGLMinFilter(), 0x2703);
    small->setMipmapping(false);
    EXPECT_EQ(small->getGLMinFilter(), 0x2601);

    // A picture stored whole with mipmaps draws (every level present), also when shrunk.
    auto mip = std::unique_ptr<KGraphicGL>(static_cast<KGraphicGL *>(KFactory::createKGraphic()));
    mip->setMipmapping(true);
    mip->setTextureFiltering(true);
    std::vector<uint32_t> px(64 * 64, Rgb(0, 200, 0));
    ASSERT_TRUE(mip->createFromPixelArray(px.data(), 64, 64, true, false, false));
    mip->drawImageEx(0, 0, 64, 64, 100, 100, 0, 0.25f, false, false, 0, 0);
    const auto frame = Frame();
    EXPECT_EQ(At(frame, 132, 132) & 0xFFFFFF, Rgb(0, 200, 0) & 0xFFFFFF);
}

TEST_F(GLPictures, RenderTargetIsUprightAndPointWithoutAlphaDrawsNothing) {
    auto arrow = Picture(16, 16, Arrow, false, false);
    auto target = std::unique_ptr<KGraphicGL>(static_cast<KGraphicGL *>(KFactory::createKGraphic()));
    ASSERT_TRUE(target->createRenderTarget(64, 64, true, true, false));
    EXPECT_FALSE(target->isRenderTargetLost());
    target->beginRenderToTarget();
    arrow->drawImageRect(0, 0, 16, 16, 0, 0, false, false);
    target->endRenderToTarget();
    target->drawImageAlpha(0, 0, 64, 64, 0, 0, false, false);
    arrow->drawPoint(100, 100, 1, 1, 1, 0);
    const auto frame = Frame();
    EXPECT_EQ(At(frame, 2, 2), Arrow(2, 2));     // red top rows
    EXPECT_EQ(At(frame, 2, 13), Arrow(2, 13));   // green lower left
    EXPECT_EQ(At(frame, 13, 13), Arrow(13, 13)); // blue lower right
    EXPECT_EQ(At(frame, 30, 30) & 0xFFFFFF, 0u); // the cleared target is transparent black
    EXPECT_EQ(At(frame, 100, 100) & 0xFFFFFF, 0u);
}

// A clip removed while drawing into a render target gives the whole target back, not the game area.
TEST_F(GLPictures, ClipRemovedInsideARenderTargetKeepsTheTargetsViewport) {
    auto arrow = Picture(16, 16, Arrow, false, false);
    auto target = std::unique_ptr<KGraphicGL>(static_cast<KGraphicGL *>(KFactory::createKGraphic()));
    ASSERT_TRUE(target->createRenderTarget(200, 200, true, true, false));
    target->beginRenderToTarget();
    window->setClipRect(true, 0, 0, 50, 50, false);
    window->setClipRect(false, 0, 0, 0, 0, false);
    arrow->drawImageRect(0, 0, 16, 16, 150, 120, false, false);
    target->endRenderToTarget();
    target->drawImageAlpha(0, 0, 200, 200, 0, 0, false, false);
    const auto frame = Frame();
    for (int y = 0; y < 16; y += 5)
        for (int x = 0; x < 16; x += 5)
            EXPECT_EQ(At(frame, 150 + x, 120 + y), Arrow(x, y)) << x << "," << y;
}

TEST_F(GLPictures, BackBufferCopyWithFilter) {
    auto arrow = Picture(16, 16, Arrow, false, false);
    arrow->drawImageRect(0, 0, 16, 16, 0, 0, false, false);
    auto copy = std::unique_ptr<KGraphicGL>(static_cast<KGraphicGL *>(KFactory::createKGraphic()));
    ASSERT_TRUE(copy->copyFromBackBuffer([](int, int, int &r, int &, int &) { r = 0; }, true));
    EXPECT_EQ(copy->getWidth(), kWidth);
    EXPECT_EQ(copy->getHeight(), kHeight);
    EXPECT_FALSE(copy->hasAlpha());
    window->setView2D(0, 0, 0, 1, true);
    copy->drawImageRect(0, 0, 16, 16, 100, 50, false, false);
    const auto frame = Frame();
    EXPECT_EQ(At(frame, 102, 52), Rgb(0, 40, 40)); // red taken out of the arrow's red rows
    EXPECT_EQ(At(frame, 113, 63), Rgb(0, 40, 255));
}

// Pictures queue their parts and draw them in runs: whatever changes the drawing state between two
// draws must not reach the part queued before it, and the painter's order holds across pictures,
// batches and untextured shapes.
TEST_F(GLPictures, QueuedPartsKeepTheirStateAndOrder) {
    auto red = Picture(
        16, 16, [](int, int) { return Rgb(255, 0, 0); }, false, false);
    auto blue = Picture(
        16, 16, [](int, int) { return Rgb(0, 0, 255); }, false, false);
    // Red and blue columns, half transparent and doubled: a clip, a shift, an alpha test, other blend
    // factors or filtering would each change how it lands.
    auto stripes = Picture(
        16, 16, [](int x, int) { return x % 2 ? Rgb(255, 0, 0) : Rgb(0, 0, 255); }, false, false);
    const auto drawFirst = [&] {
        stripes->drawImageAlphaEx(0, 0, 16, 16, 20, 20, 0, 2, 0.5f, false, false, 0, 0);
    };
    window->setView2D(0, 0, 0, 1, true);
    drawFirst();
    const auto alone = Frame();
    struct Case {
        const char *name;
        std::function<void()> change; // between the first and the second draw
    };
    const Case cases[] = {
        {"clip", [&] { window->setClipRect(true, 100, 0, 140, 40, false); }},
        {"clip with viewport", [&] { window->setClipRect(true, 100, 0, 140, 40, true); }},
        {"view shift", [&] { window->setView2D(3, 0, 0, 1, false); }},
        {"alpha test", [&] { window->setAlphaTest(true, 200); }},
        {"blend factors", [&] { stripes->setBlendFactors(KGraphic::K_ZERO, KGraphic::K_ONE); }},
        {"filtering", [&] { stripes->setTextureFiltering(true); }},
    };
    for (const Case &c : cases) {
        window->setView2D(0, 0, 0, 1, true);
        drawFirst();
        c.change();
        stripes->drawImageAlpha(0, 0, 16, 16, 200, 20, false, false);
        window->setClipRect(false, 0, 0, 0, 0, true);
        window->setAlphaTest(false, 0);
        stripes->setBlendMode(1);
        stripes->setTextureFiltering(false);
        const auto frame = Frame();
        int differing = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 70; ++x)
                differing += At(frame, x, y) != At(alone, x, y);
        EXPECT_EQ(differing, 0) << c.name;
    }

    // Red, a green rectangle over its middle, blue over a corner, a batch's red quad over the blue, then
    // blue and red one-texel quads over the batch's.
    window->setView2D(0, 0, 0, 1, true);
    red->drawImageRect(0, 0, 16, 16, 0, 0, false, false);
    red->drawRect(4, 4, 12, 12, 0, 1, 0, 1);
    blue->drawImageRect(0, 0, 16, 16, 10, 10, false, false);
    std::unique_ptr<KBatch> batch(KFactory::createKBatch());
    batch->reserveQuads(4);
    batch->beginQuads(red.get());
    batch->drawImageRect(0, 0, 4, 4, 20, 20, false, false);
    batch->flushQuads();
    red->drawImageRect(0, 0, 2, 2, 24, 24, false, false);
    blue->drawImageRect(0, 0, 2, 2, 22, 22, false, false);
    const auto frame = Frame();
    EXPECT_EQ(At(frame, 2, 2), Rgb(255, 0, 0));
    EXPECT_EQ(At(frame, 6, 6), Rgb(0, 255, 0));
    EXPECT_EQ(At(frame, 11, 11), Rgb(0, 0, 255));
    EXPECT_EQ(At(frame, 21, 21), Rgb(255, 0, 0));
    EXPECT_EQ(At(frame, 23, 23), Rgb(0, 0, 255));
    EXPECT_EQ(At(frame, 25, 25), Rgb(255, 0, 0));
}

// Parts of one texture and state are one draw call however they are moved, turned or scaled, and a
// batch's quads of the same picture join them; another picture or blend starts a new run.
TEST_F(GLPictures, RunsOfOneTextureAndStateAreOneDrawCall) {
    auto disc = Picture(
        32, 32, [](int x, int y) { return MireTest::SceneBlocks(x, y); }, true, false);
    auto other = Picture(32, 32, Blocks, true, false);
    std::unique_ptr<KBatch> batch(KFactory::createKBatch());
    batch->reserveQuads(100);
    Frame();
    const long before = KGraphicGL::getStreamDrawCount();
    for (int i = 0; i < 50; ++i)
        disc->drawImageAlphaEx(0, 0, 32, 32, int16_t(i * 5), int16_t(i * 3), float(i * 7),
                               0.5f + float(i % 3) * 0.25f, 1, false, false, 0, 0);
    batch->beginQuads(disc.get());
    for (int i = 0; i < 100; ++i)
        batch->drawImageAlphaEx(0, 0, 32, 32, float(i * 3), float(i * 2), 0, 0.25f, 0.5f, false, false, 0, 0);
    batch->flushQuads();
    Frame();
    EXPECT_EQ(KGraphicGL::getStreamDrawCount() - before, 1);

    const long next = KGraphicGL::getStreamDrawCount();
    disc->drawImageAlpha(0, 0, 32, 32, 0, 0, false, false);
    other->drawImageAlpha(0, 0, 32, 32, 40, 0, false, false);
    disc->drawImageAlpha(0, 0, 32, 32, 80, 0, false, false);
    disc->setBlendMode(2);
    disc->drawImageAlpha(0, 0, 32, 32, 120, 0, false, false);
    disc->setBlendMode(1);
    Frame();
    EXPECT_EQ(KGraphicGL::getStreamDrawCount() - next, 4);
}

// Quads of a picture with clear margins are drawn only over what can show: the frame is the one of the
// same picture with two corners all but clear, drawn whole, whichever way a part lands (filtered up to
// the margins' edge or sampled nearest, turned, flipped, cut out or through a batch).
TEST_F(GLPictures, ClearMarginsAreLeftOutWithoutChangingTheFrame) {
    auto backdrop = Picture(kWidth, kHeight, Quadrants, false, false);
    auto clear = Picture(32, 32, Framed<false>, true, false);
    auto almost = Picture(32, 32, Framed<true>, true, false);
    ASSERT_FALSE(clear->getTexelHull(0).whole);
    ASSERT_TRUE(almost->getTexelHull(0).whole);
    std::unique_ptr<KBatch> batch(KFactory::createKBatch());
    batch->reserveQuads(4);
    struct Case {
        const char *name;
        std::function<void(KGraphic *)> draw;
    };
    const Case cases[] = {
        {"unscaled at whole pixels",
         [](KGraphic *p) { p->drawImageAlpha(0, 0, 32, 32, 10, 10, false, false); }},
        {"turned and scaled up",
         [](KGraphic *p) { p->drawImageAlphaEx(0, 0, 32, 32, 100, 60, 30, 3.5f, 1, false, false, 0, 0); }},
        {"flipped and shrunk",
         [](KGraphic *p) { p->drawImageAlphaEx(0, 0, 32, 32, 200, 20, 0, 0.75f, 0.5f, true, true, 0, 0); }},
        {"a part across a margin",
         [](KGraphic *p) { p->drawImageRect(4, 15, 30, 30, 60, 150, false, false); }},
        {"a part inside a margin",
         [](KGraphic *p) { p->drawImageRect(0, 0, 8, 32, 120, 150, false, false); }},
        {"sampled nearest, turned and scaled up",
         [](KGraphic *p) {
             p->setTextureFiltering(false);
             p->drawImageAlphaEx(0, 0, 32, 32, 160, 100, 10, 2.5f, 1, false, false, 0, 0);
         }},
        {"a batch's quad",
         [&](KGraphic *p) {
             batch->beginQuads(p);
             batch->drawImageAlphaEx(0, 0, 32, 32, 240, 150, 45, 2, 1, false, false, 0, 0);
             batch->flushQuads();
         }},
    };
    for (const Case &c : cases) {
        std::vector<uint32_t> frames[2];
        for (int i = 0; i < 2; ++i) {
            KGraphic *picture = i ? almost.get() : clear.get();
            picture->setTextureFiltering(true);
            window->setView2D(0, 0, 0, 1, true);
            backdrop->drawImageRect(0, 0, kWidth, kHeight, 0, 0, false, false);
            c.draw(picture);
            frames[i] = Frame();
        }
        const auto d = MireTest::CompareFrames(frames[0], frames[1].data(), kWidth * kHeight, 2);
        EXPECT_EQ(d.outliers, 0) << c.name << ": worst channel difference " << d.worst;
    }
}

// A filtering picture drawn unscaled at whole pixels lands texel for texel (sampled nearest, which
// gives the same there); shifted by half a pixel, or scaled, it is still filtered.
TEST_F(GLPictures, FilteredPictureIsExactWhenAlignedAndFilteredOtherwise) {
    // One-texel stripes: any filtering between neighbours shows as grey.
    auto stripes = Picture(
        16, 16, [](int x, int) { return x % 2 ? Rgb(255, 255, 255) : Rgb(0, 0, 0); }, false, false);
    stripes->setTextureFiltering(true);
    stripes->drawImageRect(0, 0, 16, 16, 10, 10, false, false);
    stripes->drawImageAlphaEx(0, 0, 16, 16, 40, 10, 0, 1, 1, true, false, 0, 0);
    auto frame = Frame();
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(At(frame, 10 + x, 15), x % 2 ? Rgb(255, 255, 255) : Rgb(0, 0, 0)) << x;
        EXPECT_EQ(At(frame, 40 + x, 15), x % 2 ? Rgb(0, 0, 0) : Rgb(255, 255, 255)) << x; // flipped
    }

    const auto grey = [](uint32_t p) {
        const int r = int(p & 0xFF);
        return r > 64 && r < 192;
    };
    window->setView2D(0.5f, 0, 0, 1, true);
    stripes->drawImageRect(0, 0, 16, 16, 10, 10, false, false);
    frame = Frame();
    EXPECT_TRUE(grey(At(frame, 15, 15))) << std::hex << At(frame, 15, 15);
    window->setView2D(0, 0, 0, 1, true);
    stripes->drawImageRect(0.5f, 0, 16.5f, 16, 10, 10, false, false);
    frame = Frame();
    EXPECT_TRUE(grey(At(frame, 15, 15))) << std::hex << At(frame, 15, 15);
}

// A picture made before its window got a new context keeps texture names that mean nothing there, while
// the new context gives the same numbers to its own textures: filling the old picture again makes a texture
// of its own, and releasing it leaves the other picture's texture alone.
TEST_F(GLPictures, NamesOfAnEarlierContextTouchNothingInTheNewOne) {
    auto old = Picture(
        16, 16, [](int, int) { return Rgb(255, 0, 0); }, false, false);
    const unsigned name = old->getGLTextureName(0);
    ASSERT_NE(name, 0u);
    ASSERT_TRUE(window->createWindowAndDevice(kWidth, kHeight, 32, true, "pictures"));
    window->setClearColor(0, 0, 0, 1);
    window->setView2D(0, 0, 0, 1, true);
    std::vector<std::unique_ptr<KGraphicGL>> made;
    while (made.size() < 512 && (made.empty() || made.back()->getGLTextureName(0) != name))
        made.push_back(Picture(
            16, 16, [](int, int) { return Rgb(0, 255, 0); }, false, false));
    ASSERT_EQ(made.back()->getGLTextureName(0), name);

    const std::vector<uint32_t> blue(16 * 16, Rgb(0, 0, 255));
    ASSERT_TRUE(old->createFromPixelArray(blue.data(), 16, 16, true, false, false));
    old->drawImageRect(0, 0, 16, 16, 40, 10, false, false);
    made.back()->drawImageRect(0, 0, 16, 16, 10, 10, false, false);
    auto frame = Frame();
    EXPECT_EQ(At(frame, 45, 15), Rgb(0, 0, 255));
    EXPECT_EQ(At(frame, 15, 15), Rgb(0, 255, 0));

    old.reset();
    window->setView2D(0, 0, 0, 1, true);
    made.back()->drawImageRect(0, 0, 16, 16, 10, 10, false, false);
    frame = Frame();
    EXPECT_EQ(At(frame, 15, 15), Rgb(0, 255, 0));
}

} // namespace

namespace {

// The frame's clear waits for the first draws and is left out where quads drawn without blending cover
// the frame. Each case is drawn over left-over pixels twice, once with the clear made at once (an alpha
// test that passes everything keeps it from waiting) and once as it comes: the frames must be the same,
// and no left-over pixel may show where the case leaves the frame to the clear colour.
TEST_F(GLPictures, WaitingClearGivesTheFrameOfAClearMadeAtOnce) {
    const uint32_t leftOver = Rgb(255, 0, 255), clearColour = Rgb(51, 102, 153);
    auto stale = Picture(
        kWidth, kHeight, [](int, int) { return Rgb(255, 0, 255); }, false, false);
    auto whole = Picture(kWidth, kHeight, Blocks, false, false);
    auto left = Picture(kWidth / 2, kHeight, Quadrants, false, false);
    auto right = Picture(kWidth / 2, kHeight, Blocks, false, false);
    // Opaque texels in a picture with alpha, and a translucent disc.
    auto opaqueWithAlpha = Picture(kWidth, kHeight, Blocks, true, false);
    auto disc = Picture(
        64, 64,
        [](int x, int y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) < 900 ? 0x80FF8000u : 0u; }, true,
        false);
    struct Case {
        const char *name;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"whole frame", [&] { whole->drawImageRect(0, 0, kWidth, kHeight, 0, 0, false, false); }},
        {"two halves",
         [&] {
             left->drawImageRect(0, 0, kWidth / 2, kHeight, 0, 0, false, false);
             right->drawImageRect(0, 0, kWidth / 2, kHeight, kWidth / 2, 0, false, false);
         }},
        {"left half only", [&] { left->drawImageRect(0, 0, kWidth / 2, kHeight, 0, 0, false, false); }},
        {"top band, then a blended part over the rest",
         [&] {
             whole->drawImageRect(0, 0, kWidth, 100, 0, 0, false, false);
             disc->drawImageAlpha(0, 0, 64, 64, 100, 120, false, false);
         }},
        {"blended part, then the whole frame",
         [&] {
             disc->drawImageAlpha(0, 0, 64, 64, 10, 10, false, false);
             whole->drawImageRect(0, 0, kWidth, kHeight, 0, 0, false, false);
         }},
        {"whole frame but half a pixel",
         [&] { whole->drawImageRect(0.5f, 0, kWidth, kHeight, 0, 0, false, false); }},
        {"turned", [&] { whole->drawImageEx(0, 0, kWidth, kHeight, 0, 0, 10, 1.5f, false, false, 0, 0); }},
        {"opaque picture drawn blended",
         [&] { opaqueWithAlpha->drawImageAlpha(0, 0, kWidth, kHeight, 0, 0, false, false); }},
        {"translucent picture over the whole frame",
         [&] { whole->drawImageAlphaEx(0, 0, kWidth, kHeight, 0, 0, 0, 1, 0.5f, false, false, 0, 0); }},
        {"clip, then the whole frame",
         [&] {
             window->setClipRect(true, 0, 0, 160, 120, false);
             whole->drawImageRect(0, 0, kWidth, kHeight, 0, 0, false, false);
             window->setClipRect(false, 0, 0, 0, 0, true);
         }},
        {"nothing drawn", [] {}},
    };
    window->setClearColor(0.2f, 0.4f, 0.6f, 1);
    for (const Case &c : cases) {
        std::vector<uint32_t> frames[2];
        for (int waiting = 0; waiting < 2; ++waiting) {
            window->setView2D(0, 0, 0, 1, false);
            stale->drawImageRect(0, 0, kWidth, kHeight, 0, 0, false, false);
            if (!waiting) window->setAlphaTest(true, 0);
            window->setView2D(0, 0, 0, 1, true);
            if (!waiting) window->setAlphaTest(false, 0);
            c.draw();
            frames[waiting] = Frame();
        }
        int differing = 0, leftOvers = 0, cleared = 0;
        for (size_t i = 0; i < frames[0].size(); ++i) {
            differing += frames[0][i] != frames[1][i];
            leftOvers += frames[1][i] == leftOver;
            cleared += frames[1][i] == clearColour;
        }
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_EQ(leftOvers, 0) << c.name;
        if (std::string(c.name) == "left half only") {
            EXPECT_EQ(cleared, kWidth / 2 * kHeight) << c.name;
        }
        if (std::string(c.name) == "nothing drawn") {
            EXPECT_EQ(cleared, kWidth * kHeight) << c.name;
        }
    }
    window->setClearColor(0, 0, 0, 1);
}

// A part of opaque texels and colour whose blend keeps an opaque source as it is draws without blending
// and gives the pixels of the blended draw, the source's; a translucent texel, colour or another blend
// still blends. Over a dark blue backdrop, one 16x16 part at (40, 40) for each case.
TEST_F(GLPictures, OpaquePartsGiveTheBlendedPixelsAndTranslucentOnesStillBlend) {
    const uint32_t backdropColour = Rgb(0, 0, 200);
    auto backdrop = Picture(
        kWidth, kHeight, [](int, int) { return Rgb(0, 0, 200); }, false, false);
    auto solid = Picture(
        16, 16, [](int, int) { return Rgb(200, 100, 0); }, false, false);
    // Words whose alpha bytes are 0: a picture without alpha ignores them.
    auto solidAlphaBytesZero = Picture(
        16, 16, [](int, int) { return Rgb(200, 100, 0) & 0xFFFFFFu; }, false, false);
    auto solidWithAlpha = Picture(
        16, 16, [](int, int) { return Rgb(200, 100, 0); }, true, false);
    auto halfAlpha = Picture(
        16, 16, [](int, int) { return 0x800064C8u; }, true, false); // (200, 100, 0) at alpha 128
    struct Case {
        const char *name;
        KGraphic *picture;
        int blendMode;
        float alpha; // of the draw
        float sourceShare;
        bool additive;
    };
    const Case cases[] = {
        {"opaque, no alpha channel", solid.get(), 1, 1, 1, false},
        {"opaque texels with alpha", solidWithAlpha.get(), 1, 1, 1, false},
        {"no alpha channel, alpha bytes 0", solidAlphaBytesZero.get(), 1, 1, 1, false},
        {"no alpha channel, translucent draw", solidAlphaBytesZero.get(), 1, 0.5f, 0.5f, false},
        {"opaque, premultiplied blend", solid.get(), 2, 1, 1, false},
        {"translucent texels", halfAlpha.get(), 1, 1, 128 / 255.0f, false},
        {"opaque texels, translucent draw", solidWithAlpha.get(), 1, 0.5f, 0.5f, false},
        {"opaque, additive blend", solid.get(), 0, 1, 1, true},
    };
    for (const Case &c : cases) {
        window->setView2D(0, 0, 0, 1, true);
        backdrop->drawImageRect(0, 0, kWidth, kHeight, 0, 0, false, false);
        c.picture->setBlendMode(c.blendMode);
        c.picture->drawImageAlphaEx(0, 0, 16, 16, 40, 40, 0, 1, c.alpha, false, false, 0, 0);
        c.picture->setBlendMode(1);
        const auto frame = Frame();
        const float share = c.sourceShare, rest = c.additive ? 1 : 1 - share;
        const int expected[3] = {int(std::lround(200 * share)), int(std::lround(100 * share)),
                                 std::min(255, int(std::lround(200 * rest)))};
        for (auto [x, y] : {std::pair{40, 40}, {47, 52}, {55, 55}}) {
            const uint32_t p = At(frame, x, y);
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(int(p >> (8 * ch) & 0xFF), expected[ch], 2) << c.name << " channel " << ch;
        }
        EXPECT_EQ(At(frame, 39, 39), backdropColour) << c.name;
        EXPECT_EQ(At(frame, 56, 56), backdropColour) << c.name;
    }
}

} // namespace

// Parts in opaque white draw their texels as they are (square and rectangle textures, blended or not),
// and a part of another picture in another colour drawn next in the same frame is still tinted by it:
// nothing of the way white parts are drawn stays on for the next part.
TEST_F(GLPictures, WhitePartsDrawTheirTexelsAndTintedOnesStillTake) {
    auto square = Picture(32, 32, Blocks, false, false);
    auto rectangle = Picture(64, 32, Blocks, false, false);
    auto translucent = Picture(
        32, 32, [](int x, int y) { return (Blocks(x, y) & 0xFFFFFFu) | 0x80000000u; }, true, false);
    auto tinted = Picture(32, 32, Blocks, false, false);
    const float tint[3] = {1, 0.5f, 0.25f};
    tinted->setDrawColor(tint[0], tint[1], tint[2], 1);
    struct Case {
        const char *name;
        KGraphic *picture;
        float share; // of the texel over the black frame
    };
    const Case cases[] = {{"square texture", square.get(), 1},
                          {"rectangle texture", rectangle.get(), 1},
                          {"translucent texels", translucent.get(), 128 / 255.0f}};
    for (const Case &c : cases) {
        window->setView2D(0, 0, 0, 1, true);
        c.picture->drawImageAlpha(0, 0, 32, 32, 10, 10, false, false);
        tinted->drawImageAlpha(0, 0, 32, 32, 100, 10, false, false);
        const auto frame = Frame();
        for (auto [x, y] : {std::pair{0, 0}, {13, 7}, {20, 25}, {31, 31}}) {
            const uint32_t texel = Blocks(x, y), white = At(frame, 10 + x, 10 + y);
            const uint32_t coloured = At(frame, 100 + x, 10 + y);
            for (int ch = 0; ch < 3; ++ch) {
                const float value = float(texel >> (8 * ch) & 0xFF);
                EXPECT_NEAR(int(white >> (8 * ch) & 0xFF), int(std::lround(value * c.share)), 2)
                    << c.name << " " << x << "," << y;
                EXPECT_NEAR(int(coloured >> (8 * ch) & 0xFF), int(std::lround(value * tint[ch])), 2)
                    << c.name << " tinted " << x << "," << y;
            }
        }
    }
}
