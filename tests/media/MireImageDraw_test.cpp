// Pictures on screen (OpenGL, offscreen video driver): a picture with an alpha companion file, one cel of
// a grid, and coloured, mirrored, turned and scaled copies of a cached picture, drawn through their
// KGraphic and read back from the frame. Each check looks at the middle of an 8 x 8 block, so the linear
// filtering that opened pictures get does not blur what is checked.
#include "media/MireImage.h"
#include "media/MireImageCache.h"
#include "platform/KGraphic.h"
#include "platform/gl/KWindowGL.h"
#include "tests/media/PictureFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace PictureTest;
using Mire::ImageManager;
using Mire::MireImage;

namespace {

constexpr uint32_t kRed = Rgba(230, 20, 20), kGreen = Rgba(20, 210, 40), kBlue = Rgba(30, 40, 220),
                   kWhite = Rgba(250, 250, 250), kGrey = Rgba(128, 128, 128);

// Channels may differ by this much between the expected and the drawn colour.
constexpr int kTolerance = 6;

::testing::AssertionResult Near(uint32_t expected, uint32_t actual) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((expected >> shift) & 255) - int((actual >> shift) & 255)) > kTolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "expected 0x" << expected << ", drawn 0x" << actual;
    return ::testing::AssertionSuccess();
}

class DrawnPictures : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped()) return;
        window->setClearColor(0.5f, 0.5f, 0.5f, 1);
        window->setView2D(0, 0, 0, 1, true);
        // 16 x 16 in four 8 x 8 quadrants; the companion makes the bottom-right one transparent.
        WritePicture("Res/quad.png", 16, 16, Fill(16, 16, [](int x, int y) {
                         return y < 8 ? (x < 8 ? kRed : kGreen) : (x < 8 ? kBlue : kWhite);
                     }));
        WritePicture("Res/_quad.png", 16, 16, Fill(16, 16, [](int x, int y) {
                         return x >= 8 && y >= 8 ? Rgba(0, 0, 0) : Rgba(255, 255, 255);
                     }));
    }

    void Draw(MireImage *picture, int x, int y) {
        ASSERT_NE(nullptr, picture);
        KGraphic *graphic = picture->GetKGraphic();
        graphic->drawImageAlpha(0, 0, graphic->getWidth(), graphic->getHeight(), int16_t(x), int16_t(y),
                                false, false);
    }
    // The drawn colours at the middles of the 8 x 8 blocks of a w x h area drawn at (x, y), rows from the
    // top.
    std::vector<uint32_t> Blocks(const std::vector<uint32_t> &frame, int x, int y, int w, int h) {
        std::vector<uint32_t> out;
        for (int by = 0; by < h / 8; ++by)
            for (int bx = 0; bx < w / 8; ++bx)
                out.push_back(frame[size_t((y + by * 8 + 4) * kWindowWidth + x + bx * 8 + 4)]);
        return out;
    }
    void ExpectBlocks(const std::vector<uint32_t> &expected, const std::vector<uint32_t> &drawn,
                      const char *what) {
        ASSERT_EQ(expected.size(), drawn.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(Near(expected[i], drawn[i])) << what << ", block " << i;
    }
};

TEST_F(DrawnPictures, AlphaCompanionAndCelsOnScreen) {
    MireImage picture;
    ASSERT_TRUE(picture.OpenFile(std::string("Res/quad"), true));
    Draw(&picture, 10, 10);

    // Four 8 x 8 cels in a row; cel 2 is drawn alone.
    const uint32_t colours[4] = {kRed, kGreen, kBlue, kWhite};
    WritePicture("Res/cels.png", 32, 8, Fill(32, 8, [&](int x, int) { return colours[x / 8]; }));
    MireImage cels;
    ASSERT_TRUE(cels.OpenFile(std::string("Res/cels.png"), true));
    cels.SetNumCols(4);
    cels.SetNumCels(4);
    const Mire::ImageRect cel = cels.GetCelRectByIndex(6); // 6 mod 4
    KGraphic *graphic = cels.GetKGraphic();
    graphic->drawImageAlpha(float(cel.x), float(cel.y), float(cel.x + cel.w), float(cel.y + cel.h), 60, 10,
                            false, false);

    std::vector<uint32_t> frame;
    ASSERT_TRUE(window->readBackBufferArea(frame));
    ExpectBlocks({kRed, kGreen, kBlue, kGrey}, Blocks(frame, 10, 10, 16, 16), "picture with its alpha");
    ExpectBlocks({kBlue}, Blocks(frame, 60, 10, 8, 8), "cel 2");
    EXPECT_TRUE(Near(kGrey, frame[size_t(14 * kWindowWidth + 72)])) << "nothing beside the cel";
}

TEST_F(DrawnPictures, TransformedCopiesFromTheCache) {
    ImageManager cache;
    auto plain = cache.GetSharedImage(L"Res/quad", L"");
    auto coloured = cache.GetSharedImage(L"Res/quad", L"coloured");
    auto mirrored = cache.GetSharedImage(L"Res/quad", L"mirrored");
    auto turned = cache.GetSharedImage(L"Res/quad", L"turned");
    auto scaled = cache.GetSharedImage(L"Res/quad", L"scaled");
    // Bits 16-23 (blue) to nothing, the rest kept.
    ImageManager::ColorizeImage({0, 256, 256, 256}, coloured.Get());
    ImageManager::MirrorImageX(mirrored.Get());
    ImageManager::MirrorImageY(mirrored.Get());
    ASSERT_TRUE(ImageManager::CreateRotatedImage(turned.Get(), 90));
    ASSERT_TRUE(ImageManager::ScaleImage(scaled.Get(), 2, 2));
    Draw(plain.Get(), 10, 10);
    Draw(coloured.Get(), 40, 10);
    Draw(mirrored.Get(), 70, 10);
    Draw(turned.Get(), 100, 10);
    Draw(scaled.Get(), 130, 10);
    EXPECT_EQ(32.f, scaled.Get()->GetKGraphic()->getWidth());

    std::vector<uint32_t> frame;
    ASSERT_TRUE(window->readBackBufferArea(frame));
    const auto noBlue = [](uint32_t c) { return c & 0xFF00FFFFu; };
    ExpectBlocks({kRed, kGreen, kBlue, kGrey}, Blocks(frame, 10, 10, 16, 16), "as loaded");
    ExpectBlocks({noBlue(kRed), noBlue(kGreen), noBlue(kBlue), kGrey}, Blocks(frame, 40, 10, 16, 16),
                 "coloured");
    ExpectBlocks({kGrey, kBlue, kGreen, kRed}, Blocks(frame, 70, 10, 16, 16), "mirrored both ways");
    // A quarter turn counter-clockwise: the top edge becomes the left edge.
    ExpectBlocks({kGreen, kGrey, kRed, kBlue}, Blocks(frame, 100, 10, 16, 16), "turned");
    ExpectBlocks({kRed, kRed, kGreen, kGreen, kRed, kRed, kGreen, kGreen, kBlue, kBlue, kGrey, kGrey, kBlue,
                  kBlue, kGrey, kGrey},
                 Blocks(frame, 130, 10, 32, 32), "scaled twice");
}

} // namespace
