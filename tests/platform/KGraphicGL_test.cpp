// OpenGL pictures and batches in a real OpenGL window (the offscreen video driver): a fixture scene drawn
// through the picture interface is compared with a committed reference frame, and the renderer-specific
// rules (texture targets, filters, render targets upright, back-buffer copies) are checked on the device.
//
// The reference frame tests/data/platform/gl_scene.png was written by this test with the system's own
// PNG encoder (run it once with MIRE_WRITE_GL_REFERENCE=1) and checked by eye.
#include "platform/KFactory.h"
#include "platform/KImage.h"
#include "platform/gl/KBatchGL.h"
#include "platform/gl/KGraphicGL.h"
#include "platform/gl/KWindowGL.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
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

// Blocks of 50 pixels in colours that change with the block, so a piece drawn from the wrong texels shows.
uint32_t Blocks(int x, int y) {
    return Rgb(40 + (x / 50) * 13 % 200, 30 + (y / 50) * 17 % 200, ((x + y) / 50) % 2 ? 200 : 60);
}
uint32_t Quadrants(int x, int y) {
    return Rgb(x < 512 ? 220 : 30, y < 512 ? 200 : 40, (x / 64 + y / 64) % 2 ? 180 : 20);
}
// A round sprite whose alpha falls off to the edge, in colour 200, 120, 40.
uint32_t Disc(int x, int y) {
    const float d = std::hypot(x - 15.5f, y - 15.5f);
    const int a = d > 15 ? 0 : int(255 * (1 - d / 16));
    return uint32_t(a) << 24 | (Rgb(200, 120, 40) & 0xFFFFFFu);
}
// Magenta background (the colour key) with a white cross.
uint32_t Keyed(int x, int y) {
    return (x / 4 == 3 || y / 4 == 3) ? Rgb(255, 255, 255) : Rgb(255, 0, 255);
}
uint32_t Arrow(int x, int y) {
    return y < 8 ? Rgb(255, 40, 40) : (x < 8 ? Rgb(40, 255, 40) : Rgb(40, 40, 255));
}

void DrawScene(
    std::vector<std::unique_ptr<KGraphicGL>> &keep,
    const std::function<std::unique_ptr<KGraphicGL>(int, int, uint32_t (*)(int, int), bool, bool)> &make) {
    // A backdrop through the 800x600 plan, scaled to the window.
    auto backdrop = make(800, 600, Blocks, false, true);
    backdrop->drawImageEx(0, 0, 800, 600, -240, -180, 0, 0.4f, false, false, 0, 0);
    // A part of a 1024x768 picture across all four of its textures, unscaled.
    auto large = make(1024, 768, Quadrants, false, true);
    large->drawImageRect(472, 472, 572, 552, 10, 10, false, false);
    // The same picture as a quadrilateral over its pieces.
    large->drawImageQuad(0, 0, 1024, 0, 1024, 768, 0, 768, 120, 10, 200, 20, 190, 80, 125, 70);

    // Every blend mode, left to right.
    auto disc = make(32, 32, Disc, true, true);
    for (int mode = 0; mode <= 5; ++mode) {
        disc->setBlendMode(mode);
        disc->drawImageAlpha(0, 0, 32, 32, int16_t(10 + mode * 36), 100, false, false);
    }
    disc->setBlendMode(1);
    // Draw colour and alpha.
    disc->setDrawColor(0.3f, 1, 1, 1);
    disc->drawImageAlphaEx(0, 0, 32, 32, 226, 100, 0, 1, 0.5f, false, false, 0, 0);
    disc->setDrawColor(1, 1, 1, 1);

    // Colour key: magenta becomes transparent.
    auto keyed = std::unique_ptr<KGraphicGL>(static_cast<KGraphicGL *>(KFactory::createKGraphic()));
    keyed->setColorKey(true, 255, 0, 255);
    {
        std::vector<uint32_t> px(32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                px[size_t(y * 32 + x)] = Keyed(x, y);
        keyed->createFromPixelArray(px.data(), 32, 32, true, true, true);
    }
    keyed->drawImageAlpha(0, 0, 32, 32, 266, 100, false, false);

    // Rotation, scale and flips.
    auto arrow = make(16, 16, Arrow, false, false);
    arrow->drawImageEx(0, 0, 16, 16, 20, 160, 30, 2, false, false, 0, 0);
    arrow->drawImageEx(0, 0, 16, 16, 70, 160, 0, 1.5f, true, true, 0, 0);
    arrow->setTextureFiltering(true);
    arrow->drawImageStretchRotated(0, 0, 16, 16, 100, 150, 160, 190, 1, -20, false, false, 0, 0);
    arrow->setTextureFiltering(false);

    // A render target drawn back.
    auto target = std::unique_ptr<KGraphicGL>(static_cast<KGraphicGL *>(KFactory::createKGraphic()));
    if (target->createRenderTarget(64, 48, true, true, false)) {
        target->beginRenderToTarget();
        arrow->drawImageEx(0, 0, 16, 16, 4, 4, 0, 2, false, false, -8, -8);
        disc->drawImageAlpha(0, 0, 32, 32, 30, 10, false, false);
        target->endRenderToTarget();
        target->drawImageAlpha(0, 0, 64, 48, 180, 150, false, false);
    }

    // A batch of many small quads.
    std::unique_ptr<KBatch> batch(KFactory::createKBatch());
    batch->reserveQuads(400);
    batch->beginQuads(disc.get());
    for (int i = 0; i < 400; ++i)
        batch->drawImageAlphaEx(0, 0, 32, 32, float(250 + (i % 20) * 3), float(150 + (i / 20) * 4),
                                float(i * 9), 0.25f, 1, false, false, 0, 0);
    batch->flushQuads();
    // Untextured shapes.
    disc->drawRect(300, 10, 315, 40, 0.2f, 0.9f, 0.2f, 0.8f);
    disc->drawLine(230, 10, 290, 60, 1, 1, 0, 1);

    keep.push_back(std::move(backdrop));
    keep.push_back(std::move(large));
    keep.push_back(std::move(disc));
    keep.push_back(std::move(keyed));
    keep.push_back(std::move(arrow));
    keep.push_back(std::move(target));
}

// Channels may differ by this much (software rasterisers differ in the last bits of filtering and
// blending), and at most this share of pixels may differ by more (edge pixels of rotated parts).
constexpr int kChannelTolerance = 6;
constexpr double kOutlierShare = 0.005;

TEST_F(GLPictures, FixtureSceneMatchesReferenceFrame) {
    std::vector<std::unique_ptr<KGraphicGL>> keep;
    DrawScene(keep, [this](int w, int h, uint32_t (*p)(int, int), bool a, bool t) {
        return Picture(w, h, p, a, t);
    });
    const auto frame = Frame();
    const std::string reference = MireTest::SourceDir() + "/tests/data/platform/gl_scene.png";
    if (std::getenv("MIRE_WRITE_GL_REFERENCE")) {
        KImage image;
        image.adopt(kWidth, kHeight, false, KImage::allocPixels(kWidth, kHeight));
        std::copy(frame.begin(), frame.end(), image.pixels);
        unsigned char *data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(KImage::encodeToMemory(K_IMAGE_PNG, &data, &size, &image));
        MireTest::WriteFileBytes(reference, std::string(reinterpret_cast<char *>(data), size));
        delete[] data;
        GTEST_SKIP() << "reference written to " << reference;
    }
    const std::string bytes = MireTest::ReadFileBytes(reference);
    KImage expected;
    ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()),
                                         bytes.size(), &expected));
    ASSERT_EQ(expected.width, kWidth);
    ASSERT_EQ(expected.height, kHeight);
    int outliers = 0, worst = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        int diff = 0;
        for (int c = 0; c < 3; ++c)
            diff = std::max(diff, std::abs(int(frame[size_t(i)] >> (c * 8) & 0xFF) -
                                           int(expected.pixels[i] >> (c * 8) & 0xFF)));
        worst = std::max(worst, diff);
        outliers += diff > kChannelTolerance;
    }
    EXPECT_LE(outliers, int(kWidth * kHeight * kOutlierShare)) << "worst channel difference " << worst;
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

} // namespace
