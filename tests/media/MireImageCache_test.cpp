// The picture caches: shared entries by path and variant with counted references, the once-a-frame purge,
// failed loads kept as empty entries until purged, pictures for code to fill; the pixel changes applied
// after loading (colour, mirror, hue, quarter turns, scaling, with their refusals and log lines); and the
// particle code's cache with language markers (also when releasing) and one counted fallback picture.
#include "media/MireImage.h"
#include "media/MireImageCache.h"
#include "tests/media/PictureFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

using namespace PictureTest;
using Mire::DreamImageManager;
using Mire::ImageManager;
using Mire::MireImage;

namespace {

using Caches = PictureFixture;

int Count(const Mire::SharedItemRef<MireImage> &ref) {
    return ref.GetEntry() ? ref.GetEntry()->refCount.load() : -1;
}

TEST_F(Caches, SharedEntriesAreCountedAndPurgedOnlyWhenUnreferenced) {
    WritePicture("Res/a.png", 4, 2, Fill(4, 2, [](int x, int) { return Rgba(x * 50, 0, 0); }));
    ImageManager cache;
    bool created = false;
    auto first = cache.GetSharedImage(L"Res/a", L"", &created);
    EXPECT_TRUE(created);
    ASSERT_NE(nullptr, first.Get());
    EXPECT_EQ(L"Res/a.png", first.Get()->GetFilePath());
    auto second = cache.GetSharedImage(L"Res/a", L"", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(2, Count(first));
    // Another variant, or the same path spelt differently, is a picture of its own.
    auto variant = cache.GetSharedImage(L"Res/a", L"red", &created);
    EXPECT_TRUE(created);
    EXPECT_NE(first.Get(), variant.Get());
    auto spelt = cache.GetSharedImage(L"Res/A", L"", &created);
    EXPECT_TRUE(created);

    // A purge leaves referenced entries alone.
    spelt.Release();
    cache.PurgeImages(false);
    EXPECT_EQ(2, Count(first));
    cache.GetSharedImage(L"Res/A", L"", &created); // the unreferenced one went
    EXPECT_TRUE(created);

    // Dropping every reference and asking again before the purge revives the same picture.
    MireImage *picture = first.Get();
    first.Release();
    second.Release();
    auto revived = cache.GetSharedImage(L"Res/a", L"", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(picture, revived.Get());
    EXPECT_EQ(1, Count(revived));

    // After a purge that found no reference the file is loaded again.
    revived.Release();
    cache.PurgeImages(false);
    auto reloaded = cache.GetSharedImage(L"Res/a", L"", &created);
    EXPECT_TRUE(created);
    EXPECT_NE(nullptr, reloaded.Get());
    // The cache's end deletes what is left (the sanitizer would report a leak otherwise).
    reloaded.Release();
    variant.Release();
}

TEST_F(Caches, FailedLoadIsKeptAsAnEmptyEntryUntilPurged) {
    ImageManager cache;
    bool created = false;
    auto missing = cache.GetSharedImage(L"Res/late", L"", &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(nullptr, missing.Get());
    EXPECT_FALSE(missing.IsEmpty());
    // The file appears, but the entry is not tried again...
    WritePicture("Res/late.png", 2, 2, Fill(2, 2, [](int, int) { return Rgba(1, 2, 3); }));
    auto again = cache.GetSharedImage(L"Res/late", L"", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(nullptr, again.Get());
    EXPECT_EQ(2, Count(again));
    // ...until a purge has removed it.
    missing.Release();
    again.Release();
    cache.PurgeImages(false);
    auto loaded = cache.GetSharedImage(L"Res/late", L"", &created);
    EXPECT_TRUE(created);
    ASSERT_NE(nullptr, loaded.Get());
    EXPECT_EQ(2, loaded.Get()->GetWidth());

    // A path beginning with '!' is an empty picture for code to fill, never a file.
    auto blank = cache.GetSharedImage(L"!canvas", L"");
    ASSERT_NE(nullptr, blank.Get());
    EXPECT_EQ(0, blank.Get()->GetWidth());
    EXPECT_EQ(0, blank.Get()->GetHeight());
    EXPECT_TRUE(blank.Get()->GetFilePath().empty());

    // Uncached loads belong to the caller.
    std::unique_ptr<MireImage> own(ImageManager::LoadImageFileA("Res/late.png"));
    ASSERT_NE(nullptr, own);
    EXPECT_NE(loaded.Get(), own.get());
    EXPECT_EQ(nullptr, ImageManager::LoadImageFile(L"Res/none", true));
}

TEST_F(Caches, EveryEntryGoesWhenAllArePurged) {
    WritePicture("Res/a.png", 2, 2, Fill(2, 2, [](int, int) { return Rgba(1, 2, 3); }));
    auto cache = std::make_unique<ImageManager>();
    // A reference that outlives a full purge may not be released any more: this one is never destroyed.
    using Ref = Mire::SharedItemRef<MireImage>;
    alignas(Ref) unsigned char storage[sizeof(Ref)];
    const Ref *held = new (storage) Ref(cache->GetSharedImage(L"Res/a", L""));
    ASSERT_NE(nullptr, held->Get());
    cache->GetSharedImage(L"Res/b", L"");
    cache->PurgeImages(true);
    bool created = false;
    cache->GetSharedImage(L"Res/a", L"", &created);
    EXPECT_TRUE(created);
    cache.reset(); // the destructor purges everything that is left
}

// A picture built from pixels, for the pixel changes.
std::unique_ptr<MireImage> Built(int w, int h, const std::vector<uint32_t> &px) {
    auto image = std::make_unique<MireImage>();
    image->SetBits(px.data(), w, h);
    return image;
}
std::vector<uint32_t> Bits(MireImage &image) {
    const uint32_t *bits = image.GetBits();
    return bits ? std::vector<uint32_t>(bits, bits + image.GetWidth() * image.GetHeight())
                : std::vector<uint32_t>();
}

TEST_F(Caches, ColourMirrorAndHueChangeThePixelsInPlace) {
    const std::vector<uint32_t> px = {0x80FF4020u, 0xFF102030u};
    auto image = Built(2, 1, px);
    // c0 multiplies bits 16-23, c1 bits 8-15, c2 bits 0-7, c3 the alpha.
    ImageManager::ColorizeImage({128, 256 - 1, 0, 64}, image.get());
    EXPECT_EQ((std::vector<uint32_t>{0x207F3F00u, 0x3F081F00u}), Bits(*image));
    // Components above 255 scale by value / 255, saturating.
    auto bright = Built(1, 1, {0xFF808080u});
    ImageManager::ColorizeImage({510, 255, 300, 255}, bright.get());
    EXPECT_EQ((std::vector<uint32_t>{0xFFFF8096u}), Bits(*bright));

    auto grid = Built(3, 2, {1, 2, 3, 4, 5, 6});
    ImageManager::MirrorImageX(grid.get());
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1, 6, 5, 4}), Bits(*grid));
    ImageManager::MirrorImageY(grid.get());
    EXPECT_EQ((std::vector<uint32_t>{6, 5, 4, 3, 2, 1}), Bits(*grid));

    // A third of the colour circle moves the first channel (bits 16-23) to the second; greys stay grey;
    // a negative shift is the same as its positive counterpart; alpha stays.
    const struct {
        uint32_t in;
        int shift;
        uint32_t out;
    } hues[] = {
        {0x40FF0000u, 0, 0x40FE0000u},   {0x40FF0000u, 85, 0x4000FE00u}, {0x40FF0000u, -171, 0x4000FE00u},
        {0x40FF0000u, 171, 0x400500FEu}, {0x12808080u, 77, 0x12808080u},
    };
    for (const auto &h : hues) {
        auto one = Built(1, 1, {h.in});
        ImageManager::ShiftImageHue(one.get(), h.shift);
        EXPECT_EQ(h.out, Bits(*one)[0]) << std::hex << h.in << " by " << std::dec << h.shift;
    }

    // Nothing happens to a null picture or one without pixels.
    ImageManager::ColorizeImage({1, 1, 1, 1}, nullptr);
    ImageManager::MirrorImageX(nullptr);
    ImageManager::MirrorImageY(nullptr);
    ImageManager::ShiftImageHue(nullptr, 3);
    MireImage empty;
    ImageManager::MirrorImageX(&empty);
    EXPECT_FALSE(empty.HasBits());
}

TEST_F(Caches, QuarterTurns) {
    // 3 x 2:  a b c
    //         d e f
    const std::vector<uint32_t> px = {'a', 'b', 'c', 'd', 'e', 'f'};
    const struct {
        int rotation, w, h;
        std::vector<uint32_t> out;
    } turns[] = {
        {90, 2, 3, {'c', 'f', 'b', 'e', 'a', 'd'}}, // counter-clockwise: the top edge becomes the left edge
        {180, 3, 2, {'f', 'e', 'd', 'c', 'b', 'a'}},
        {270, 2, 3, {'d', 'a', 'e', 'b', 'f', 'c'}},
    };
    for (const auto &t : turns) {
        auto image = Built(3, 2, px);
        EXPECT_TRUE(ImageManager::CreateRotatedImage(image.get(), t.rotation));
        EXPECT_EQ(t.w, image->GetWidth());
        EXPECT_EQ(t.h, image->GetHeight());
        EXPECT_EQ(t.out, Bits(*image)) << t.rotation;
    }
    auto image = Built(3, 2, px);
    EXPECT_FALSE(ImageManager::CreateRotatedImage(image.get(), 45));
    EXPECT_EQ(px, Bits(*image));
    EXPECT_FALSE(ImageManager::CreateRotatedImage(nullptr, 90));
    EXPECT_EQ(
        (std::vector<std::string>{
            "Mire::ImageManager::CreateRotatedImage :Warning: Attempt to call  with invalid rotation: 45",
            "Mire::ImageManager::RotateImage :ERROR: NULL Pointer Passed ",
        }),
        LogLines());
}

TEST_F(Caches, ScalingResamplesAndRefusesSizesOfNothing) {
    auto image = Built(10, 10, std::vector<uint32_t>(100, Rgba(10, 20, 30)));
    EXPECT_TRUE(ImageManager::ScaleImage(image.get(), 0.55f, 0.55f));
    EXPECT_EQ(5, image->GetWidth());
    EXPECT_EQ(5, image->GetHeight());
    EXPECT_EQ(std::vector<uint32_t>(25, Rgba(10, 20, 30)), Bits(*image));
    EXPECT_TRUE(ImageManager::ScaleImage(image.get(), 2, 1));
    EXPECT_EQ(10, image->GetWidth());

    // Scales of 0 or less (a negative one would ask for a negative size), not-a-number, or ones that
    // leave no pixel or too many, are refused with the same line, and the picture stays as it was.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float refused[][2] = {{0, 1}, {1, 0}, {-1, 1}, {1, -0.5f}, {nan, 1}, {0.05f, 1}, {5000, 1}};
    for (const auto &s : refused) {
        EXPECT_FALSE(ImageManager::ScaleImage(image.get(), s[0], s[1])) << s[0] << " " << s[1];
        EXPECT_EQ(10, image->GetWidth());
        EXPECT_EQ(5, image->GetHeight());
    }
    EXPECT_FALSE(ImageManager::ScaleImage(nullptr, 1, 1));
    MireImage empty;
    EXPECT_FALSE(ImageManager::ScaleImage(&empty, 1, 1));

    // The picture's address ends the line; it is masked here.
    std::vector<std::string> lines = LogLines();
    for (std::string &line : lines)
        if (const size_t at = line.rfind(" Bits "); at != std::string::npos && line.substr(at) != " Bits 0")
            line = line.substr(0, at) + " Bits *";
    const std::string prefix = "Mire::ImageManager::ScaleImage :ERROR: ScaleX: ";
    const std::string size = " ImageWidth: 10 ImageHeight: 5 Bits *";
    ASSERT_EQ(std::size(refused) + 2, lines.size());
    EXPECT_EQ(prefix + "0.000000 ScaleY: 1.000000" + size, lines[0]);
    EXPECT_EQ(prefix + "1.000000 ScaleY: 0.000000" + size, lines[1]);
    EXPECT_EQ(prefix + "-1.000000 ScaleY: 1.000000" + size, lines[2]);
    EXPECT_EQ(prefix + "1.000000 ScaleY: -0.500000" + size, lines[3]);
    EXPECT_EQ(0u, lines[4].rfind(prefix, 0)) << lines[4]; // not-a-number prints as the C library likes
    EXPECT_EQ(prefix + "0.050000 ScaleY: 1.000000" + size, lines[5]);
    EXPECT_EQ(prefix + "5000.000000 ScaleY: 1.000000" + size, lines[6]);
    EXPECT_EQ("Mire::ImageManager::ScaleImage :ERROR: Attempting to pass NULL Pointer", lines[7]);
    EXPECT_EQ(prefix + "1.000000 ScaleY: 1.000000 ImageWidth: 0 ImageHeight: 0 Bits 0", lines[8]);
}

using DreamCache = PictureFixture;

TEST_F(DreamCache, CountsUsersAndReleasesMarkedPaths) {
    WritePicture("Res/images/Particles/spark.png", 2, 2, Fill(2, 2, [](int, int) { return Rgba(9, 9, 9); }));
    MireImage *first = DreamImageManager::GetImage("Res/images/($l)Particles/spark.png");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(L"Res/images/Particles/spark.png", first->GetFilePath());
    // Cached under the path without its marker, whichever marker the request carries.
    EXPECT_EQ(first, DreamImageManager::GetImage("Res/images/Particles/spark.png"));
    EXPECT_EQ(first, DreamImageManager::GetImage("Res/($lg)images/Particles/spark.png"));
    // Releases find the record through the same replacement: three users, three releases.
    EXPECT_TRUE(DreamImageManager::ReleaseImage("Res/images/($l)Particles/spark.png"));
    EXPECT_TRUE(DreamImageManager::ReleaseImage("Res/($lg)images/Particles/spark.png"));
    EXPECT_TRUE(DreamImageManager::ReleaseImage("Res/images/Particles/spark.png"));
    EXPECT_FALSE(DreamImageManager::ReleaseImage("Res/images/Particles/spark.png"));
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(DreamCache, MissingPicturesShareOneCountedFallback) {
    // Without the fallback file: the box, and no picture.
    EXPECT_EQ(nullptr, DreamImageManager::GetImage("Res/none.png"));
    EXPECT_FALSE(DreamImageManager::ReleaseImage(DreamImageManager::kFallbackPath));

    WritePicture(DreamImageManager::kFallbackPath, 2, 2, Fill(2, 2, [](int, int) { return Rgba(1, 1, 1); }));
    MireImage *fallback = DreamImageManager::GetImage("Res/gone($l).png");
    ASSERT_NE(nullptr, fallback);
    EXPECT_EQ(L"Res/images/Particles/default_part.png", fallback->GetFilePath());
    // A second miss counts one more user of the same picture instead of loading another.
    EXPECT_EQ(fallback, DreamImageManager::GetImage("Res/other.png"));
    EXPECT_FALSE(DreamImageManager::ReleaseImage("Res/gone.png")); // no record under the missing path
    EXPECT_TRUE(DreamImageManager::ReleaseImage(DreamImageManager::kFallbackPath));
    EXPECT_TRUE(DreamImageManager::ReleaseImage(DreamImageManager::kFallbackPath));
    EXPECT_FALSE(DreamImageManager::ReleaseImage(DreamImageManager::kFallbackPath));

    EXPECT_EQ((std::vector<std::string>{
                  "System: message box 'DreamImageManager Error': Image: Res/none.png not found!",
                  "System: message box 'DreamImageManager Error': Image: Res/gone.png not found!",
                  "System: message box 'DreamImageManager Error': Image: Res/other.png not found!",
              }),
              LogLines());
}

} // namespace
