// The decoded-picture record: format by file name, dispatch to the codecs and the 16.16 box resample.
#include "platform/KImage.h"
#include "platform/KPictureStore.h"
#include "tests/platform/ImageTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace ImageTest;

TEST(KImage, FormatFromName) {
    const struct {
        const char *name;
        KImageFormat format;
    } cases[] = {
        {"PICTURE.PNG", K_IMAGE_PNG},
        {"a/b.Png", K_IMAGE_PNG},
        {"x.bmp", K_IMAGE_BMP},
        {"x.TGA", K_IMAGE_TGA},
        {"scene/bg.jpg", K_IMAGE_JPG},
        {"anim.gif", K_IMAGE_GIF},
        {"photo.jpeg", K_IMAGE_UNKNOWN},
        {"noextension", K_IMAGE_UNKNOWN},
        {"data.old/file", K_IMAGE_UNKNOWN},
        {"x.png.bak", K_IMAGE_UNKNOWN},
        {"", K_IMAGE_UNKNOWN},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KImage::getFormatFromName(c.name), c.format) << c.name;
    EXPECT_EQ(KImage::getFormatFromName(nullptr), K_IMAGE_UNKNOWN);

    // Only the first 259 characters count: an ending past them is not seen.
    EXPECT_EQ(KImage::getFormatFromName((std::string(255, 'a') + ".png").c_str()), K_IMAGE_PNG);
    EXPECT_EQ(KImage::getFormatFromName((std::string(256, 'a') + ".png").c_str()), K_IMAGE_UNKNOWN);
}

TEST(KImage, UnknownFormatsAreRefusedAndGifIsNotEncoded) {
    const Bytes file = MakeTga(2, 2, Pattern(2, 2, false), {});
    KImage image;
    for (int format : {-1, 5, 100}) {
        EXPECT_FALSE(KImage::decodeFromMemory(KImageFormat(format), file.data(), file.size(), &image));
        unsigned char *data = nullptr;
        size_t size = 0;
        EXPECT_FALSE(KImage::encodeToMemory(KImageFormat(format), &data, &size, &image));
        EXPECT_EQ(data, nullptr);
    }
    EXPECT_EQ(image.pixels, nullptr);

    LogCapture log;
    bool ok = true;
    EXPECT_TRUE(Encode(K_IMAGE_GIF, 2, 2, false, Pattern(2, 2, false), &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.HasLine("GIF: encoding isn't supported"));
}

TEST(KImage, FailedDecodeLeavesTheImageAndSuccessReplacesItsBuffer) {
    KImage image;
    const Bytes good = MakeTga(3, 2, Pattern(3, 2, false), {});
    ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_TGA, good.data(), good.size(), &image));
    const uint32_t *before = image.pixels;
    {
        LogCapture log;
        const Bytes bad(good.begin(), good.begin() + 20);
        EXPECT_FALSE(KImage::decodeFromMemory(K_IMAGE_TGA, bad.data(), bad.size(), &image));
    }
    EXPECT_EQ(image.pixels, before);
    EXPECT_EQ(image.width, 3);
    // Decoding into a filled image releases the old buffer (the sanitizer sees a leak otherwise).
    const Bytes other = MakeTga(1, 1, Pattern(1, 1, true), {.depth = 32});
    ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_TGA, other.data(), other.size(), &image));
    EXPECT_EQ(image.width, 1);
    EXPECT_TRUE(image.hasAlpha);
}

namespace {

KImage *MakeImage(int w, int h, const Pixels &px) {
    auto *image = new KImage;
    image->width = w;
    image->height = h;
    image->pixels = new uint32_t[px.size()];
    std::copy(px.begin(), px.end(), image->pixels);
    return image;
}

Pixels PixelsOf(const KImage &image) {
    return Pixels(image.pixels, image.pixels + size_t(image.width) * image.height);
}

} // namespace

TEST(KImageResample, SmallCases) {
    // 2x2 to 1x1: three of the four samples lie outside and become pixel (0,0): no average of all four.
    std::unique_ptr<KImage> a(
        MakeImage(2, 2, {Rgba(10, 20, 30, 40), Rgba(200, 0, 0), Rgba(0, 200, 0), Rgba(0, 0, 200)}));
    a->resample(1, 1);
    EXPECT_EQ(PixelsOf(*a), Pixels{Rgba(10, 20, 30, 40)});

    std::unique_ptr<KImage> b(MakeImage(1, 1, {Rgba(1, 2, 3, 4)}));
    b->resample(3, 3);
    EXPECT_EQ(PixelsOf(*b), Pixels(9, Rgba(1, 2, 3, 4)));

    // 3x3 to 2x2: output (1,1) averages the block (1,1)-(2,2), each byte truncated: red 1, 1, 1, 2 gives 1.
    Pixels px(9, Rgba(100, 100, 100, 100));
    px[4] = px[5] = px[7] = Rgba(1, 255, 0, 3);
    px[8] = Rgba(2, 0, 255, 6);
    std::unique_ptr<KImage> c(MakeImage(3, 3, px));
    c->resample(2, 2);
    EXPECT_EQ(c->pixels[3], Rgba(1, 191, 63, 3));
    // Output (1,0) has its upper row outside: those samples become the pixel under the point, (1,0).
    EXPECT_EQ(c->pixels[1], Rgba(100, 100, 100, 100));
}

TEST(KImageResample, NothingChangesWithoutWork) {
    std::unique_ptr<KImage> image(MakeImage(2, 2, Pattern(2, 2, true)));
    const uint32_t *before = image->pixels;
    for (auto [w, h] : {std::pair{2, 2}, {0, 4}, {4, 0}, {-1, 3}}) {
        image->resample(w, h);
        EXPECT_EQ(image->pixels, before);
        EXPECT_EQ(image->width, 2);
    }
    KImage empty;
    empty.resample(4, 4);
    EXPECT_EQ(empty.pixels, nullptr);
}

TEST(KImageResample, WideImagesStepIn64Bits) {
    // 40000 wide: the 16.16 step (40000 * 65536) no longer fits 32 bits. Halving gives, per output
    // pixel i, three parts of column 2i and one of column 2i-1 (the row above lies outside).
    const int w = 40000;
    Pixels px(w);
    for (int x = 0; x < w; x++)
        px[x] = Rgba(x & 255, (x >> 8) & 255, 7, 255);
    std::unique_ptr<KImage> image(MakeImage(w, 1, px));
    image->resample(w / 2, 1);
    ASSERT_EQ(image->width, w / 2);
    for (int i : {0, 1, 1000, 17000, 19999}) {
        const uint32_t a = px[2 * i], b = px[i ? 2 * i - 1 : 0];
        const uint32_t expected = Rgba((3 * Red(a) + Red(b)) / 4, (3 * Green(a) + Green(b)) / 4, 7, 255);
        EXPECT_EQ(image->pixels[i], expected) << i;
    }
}

TEST(KPictureStore, KeptPicturesServeOnlyTheFileAsItWasDecodedAndWithinTheBound) {
    KPictureStore::installInMemory(size_t(3) * 64 * 64 * 4);
    KPictureStore *store = KPictureStore::installed();
    ASSERT_NE(store, nullptr);
    const std::string dir = MireTest::MakeTempDir("pictures");
    auto picture = [] {
        auto image = std::make_shared<KImage>();
        image->adopt(64, 64, false, KImage::allocPixels(64, 64));
        return std::shared_ptr<const KImage>(image);
    };
    auto bytes = [](char fill) { return std::string(100, fill); };
    auto data = [](const std::string &b) { return reinterpret_cast<const unsigned char *>(b.data()); };
    const std::string path = dir + "/Pic.png", first = bytes('a');
    ASSERT_TRUE(MireTest::WriteFileBytes(path, first));
    EXPECT_EQ(store->find(path.c_str(), data(first), first.size()), nullptr);
    const auto kept = picture();
    store->keep(path.c_str(), data(first), first.size(), kept);
    // Found again, under the name in other case as the reads resolve it.
    EXPECT_EQ(store->find(path.c_str(), data(first), first.size()), kept);
    EXPECT_EQ(store->find((dir + "/pic.PNG").c_str(), data(first), first.size()), kept);
    // Bytes that are not the file's, and the file written again at the same size, find nothing.
    const std::string other = bytes('b');
    EXPECT_EQ(store->find(path.c_str(), data(other), other.size()), nullptr);
    ASSERT_TRUE(MireTest::WriteFileBytes(path, other));
    EXPECT_EQ(store->find(path.c_str(), data(other), other.size()), nullptr);
    // Room for three: the fourth gives up the least recently used.
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) {
        paths.push_back(dir + "/p" + std::to_string(i) + ".png");
        ASSERT_TRUE(MireTest::WriteFileBytes(paths.back(), first));
        store->keep(paths.back().c_str(), data(first), first.size(), picture());
        if (i == 2) {
            EXPECT_NE(store->find(paths[0].c_str(), data(first), first.size()), nullptr);
        }
    }
    EXPECT_NE(store->find(paths[0].c_str(), data(first), first.size()), nullptr);
    EXPECT_EQ(store->find(paths[1].c_str(), data(first), first.size()), nullptr);
    EXPECT_NE(store->find(paths[3].c_str(), data(first), first.size()), nullptr);
    KPictureStore::install(nullptr);
}
