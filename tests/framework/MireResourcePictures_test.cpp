#include "framework/MireResourceManager.h"

#include "framework/MirePicturePrefetch.h"
#include "media/MireImage.h"
#include "media/MireImageCache.h"
#include "platform/KImage.h"
#include "platform/KPictureStore.h"
#include "tests/framework/LogCapture.h"
#include "tests/framework/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using Mire::MireImage;
using Mire::ResourceManager;
using ResourceTest::Manifest;

namespace {

std::string Narrow(const std::wstring &text) {
    return std::string(text.begin(), text.end());
}

uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return r | g << 8 | b << 16 | a << 24;
}

class PictureTest : public ResourceTest::WorkDirTest {
protected:
    PictureTest() { rm.SetImageManager(&cache); }
    void SetUp() override {
        if (!ResourceTest::SharedWindow()) GTEST_SKIP() << "no OpenGL context with this video driver";
    }

    // A PNG of w x h pixels; pixel(x, y) gives each one.
    template <class F> void Png(const std::string &path, int w, int h, F pixel) {
        const std::string bytes = ResourceTest::Png(w, h, pixel);
        ASSERT_FALSE(bytes.empty());
        Write(path, bytes);
    }
    void Colours(const std::string &path, int w, int h) {
        Png(path, w, h, [](int x, int y) { return Rgba(10 + x, 20 + y, 200); });
    }
    void Greys(const std::string &path, int w, int h) {
        Png(path, w, h, [](int x, int y) {
            const uint32_t g = uint32_t(10 * x + 50 * y);
            return Rgba(g, g, g);
        });
    }
    bool Parse(const std::string &body) {
        Write("res/m.xml",
              Manifest("<Resources id=\"g\"><SetDefaults path=\"res\"/>" + body + "</Resources>"));
        return rm.ParseResourcesFile(L"res/m.xml");
    }
    ResourceManager::ImageRes *Record(const wchar_t *id) {
        return static_cast<ResourceManager::ImageRes *>(rm.FindRes(ResourceManager::ResType_Image, id));
    }
    std::string Failure() const { return Narrow(rm.GetFailureText()); }

    Mire::ImageManager cache; // outlives the manager's references
    ResourceManager rm;
};

TEST_F(PictureTest, GroupLoadsAndLookups) {
    Colours("res/a.png", 4, 2);
    ASSERT_TRUE(Parse("<Image id=\"a\" path=\"A.png\" poly=\"1,2,3,4\" rows=\"2\" cols=\"2\" noblend=\"\" "
                      "wrapmode=\"mirror\" nopurge=\"\" anim=\"loop\" framedelay=\"3\"/>"
                      "<Image id=\"prog\" path=\"!program\"/>"));
    EXPECT_THROW(rm.GetImageThrow(L"a"), Mire::ResourceManagerException);
    EXPECT_TRUE(rm.GetImageIfLoaded(L"a").IsEmpty());
    ASSERT_TRUE(rm.LoadGroup(L"g")) << Failure();
    MireImage *image = rm.GetImageIfLoaded(L"a").Get();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(rm.GetImageThrow(L"a").Get(), image);
    EXPECT_EQ(image->GetWidth(), 4);
    EXPECT_EQ(image->GetNumRows(), 2);
    EXPECT_EQ(image->GetNumCols(), 2);
    EXPECT_EQ(image->GetNumCels(), 4);
    EXPECT_TRUE(image->GetNoBlend());
    EXPECT_EQ(image->GetWrapMode(), 2);
    EXPECT_FALSE(image->GetPurgeBits());
    EXPECT_EQ(image->GetAnimInfo().type, Mire::ANIM_LOOP);
    EXPECT_EQ(image->GetAnimInfo().frameDelay, 3);

    std::vector<std::pair<float, float>> points;
    EXPECT_EQ(rm.GetImage(L"a", &points).Get(), image);
    EXPECT_EQ(points.size(), 2u);
    EXPECT_EQ(rm.lastImageRes, Record(L"a"));
    std::vector<std::pair<float, float>> held{{9, 9}};
    rm.GetImage(L"a", &held);
    EXPECT_EQ(held.size(), 1u); // a list that holds points is left alone

    EXPECT_TRUE(rm.GetImage(L"prog").IsEmpty());
    EXPECT_TRUE(rm.GetImage(L"nothing").IsEmpty());
    EXPECT_TRUE(rm.PrepareTextures());

    rm.UnloadGroup(L"G");
    EXPECT_TRUE(rm.GetImageIfLoaded(L"a").IsEmpty());
    cache.PurgeImages(false);
    // Loaded on demand, outside any group load.
    EXPECT_NE(rm.GetImage(L"a").Get(), nullptr);
}

TEST_F(PictureTest, APictureThatCantBeLoadedIsLoggedAndTheRestOfTheGroupLoads) {
    Colours("res/a.png", 2, 2);
    Colours("res/c.png", 2, 2);
    Write("res/broken.png", "not a picture");
    ASSERT_TRUE(Parse("<Image id=\"gone\" path=\"Gone.png\"/><Image id=\"broken\" path=\"broken.png\"/>"
                      "<Image id=\"a\" path=\"a.png\"/><Sound id=\"s\" path=\"s.wav\"/>"
                      "<Image id=\"c\" path=\"c.png\"/>"));
    MireTest::LogCapture log;
    EXPECT_FALSE(rm.LoadGroup(L"g"));
    EXPECT_EQ(Failure(), "Failed to load image: res/gone.png"); // the first failure stays the group's
    EXPECT_TRUE(log.Has("Mire::ResourceManager::LoadGroup : ERROR : picture 'gone' of group 'g' skipped: "
                        "Failed to load image: res/gone.png (no such file)"));
    EXPECT_TRUE(log.Has("Mire::ResourceManager::LoadGroup : ERROR : picture 'broken' of group 'g' skipped: "
                        "Failed to load image: res/broken.png (the file is not a picture that can be read)"));
    EXPECT_NE(rm.GetImageIfLoaded(L"a").Get(), nullptr);
    EXPECT_FALSE(rm.IsGroupLoaded(L"g"));
    EXPECT_TRUE(rm.GetImage(L"gone").IsEmpty());
    // Any other kind of failure (here a sound without a sound manager) still stops the group.
    EXPECT_TRUE(rm.GetImageIfLoaded(L"c").IsEmpty());
}

TEST_F(PictureTest, AlphaPictureIsMergedOnce) {
    Colours("res/a.png", 4, 2);
    Greys("res/alpha.png", 4, 2);
    Greys("res/narrow.png", 3, 2);
    ASSERT_TRUE(Parse("<Image id=\"a\" path=\"a.png\" nopurge=\"\" alphaimage=\"res/alpha.png\"/>"
                      "<Image id=\"b\" path=\"a.png\" variant=\"v\" alphaimage=\"res/narrow.png\"/>"));
    ASSERT_NE(rm.GetImage(L"a").Get(), nullptr) << Failure();
    const uint32_t *bits = rm.GetImage(L"a").Get()->GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0] >> 24, 0u);
    EXPECT_EQ(bits[1 * 4 + 3] >> 24, 80u); // 10 * 3 + 50 * 1
    EXPECT_EQ(bits[1 * 4 + 3] & 0xFFFFFFu, Rgba(13, 21, 200) & 0xFFFFFFu);

    EXPECT_TRUE(rm.GetImage(L"b").IsEmpty());
    EXPECT_EQ(Failure(),
              "Mire::ResourceManager::LoadAlphaImage : ERROR : AlphaImage size mismatch between res/a.png "
              "and res/narrow.png");
}

TEST_F(PictureTest, AlphaGridFillsEveryCell) {
    Colours("res/sheet.png", 9, 4); // 4 x 2 cells of 2 x 2, one column left over
    Greys("res/cell.png", 2, 2);
    Greys("res/big.png", 3, 2);
    ASSERT_TRUE(Parse(
        "<Image id=\"a\" path=\"sheet.png\" nopurge=\"\" rows=\"2\" cols=\"4\" alphagrid=\"res/cell.png\"/>"
        "<Image id=\"big\" path=\"sheet.png\" variant=\"1\" rows=\"2\" cols=\"4\" alphagrid=\"res/big.png\"/>"
        "<Image id=\"none\" path=\"sheet.png\" variant=\"2\" cols=\"0\" alphagrid=\"res/cell.png\"/>"
        "<Image id=\"gone\" path=\"sheet.png\" variant=\"3\" alphagrid=\"res/gone.png\"/>"));
    ASSERT_NE(rm.GetImage(L"a").Get(), nullptr) << Failure();
    const uint32_t *bits = rm.GetImage(L"a").Get()->GetBits();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(bits[y * 9 + x] >> 24, uint32_t(10 * (x % 2) + 50 * (y % 2))) << x << "," << y;
    EXPECT_EQ(bits[8] >> 24, 255u); // beyond the cells: left alone

    const std::string mismatch =
        "Mire::ResourceManager::LoadAlphaGridImage : ERROR : AlphaGridImage size mismatch "
        "between res/sheet.png and ";
    EXPECT_TRUE(rm.GetImage(L"big").IsEmpty());
    EXPECT_EQ(Failure(), mismatch + "res/big.png");
    ResourceManager::ImageRes *none = Record(L"none");
    rm.StartGroupLoad(L"x");            // clears the failure
    EXPECT_FALSE(rm.DoLoadImage(none)); // no columns: refused, not divided by
    EXPECT_EQ(Failure(), mismatch + "res/cell.png");
    rm.StartGroupLoad(L"x");
    EXPECT_FALSE(rm.DoLoadImage(Record(L"gone")));
    EXPECT_EQ(Failure(), "Failed to load AlphaGridImage: res/gone.png");
}

TEST_F(PictureTest, TransformsApplyOnceToASharedPicture) {
    Colours("res/a.png", 4, 2);
    ASSERT_TRUE(Parse("<Image id=\"first\" path=\"a.png\" rotation=\"90\" scalex=\"50%\"/>"
                      "<Image id=\"second\" path=\"a.png\" rotation=\"90\" mirrorx=\"\"/>"
                      "<Image id=\"plain\" path=\"a.png\" variant=\"p\" nopurge=\"\"/>"
                      "<Image id=\"px\" path=\"a.png\" variant=\"q\" scalex=\"2px\" scaley=\"4px\"/>"));
    ASSERT_TRUE(rm.LoadGroup(L"g")) << Failure();
    MireImage *shared = rm.GetImage(L"first").Get();
    EXPECT_EQ(rm.GetImage(L"second").Get(), shared);
    // Rotated a quarter turn (4 x 2 becomes 2 x 4), then halved in width; the second record's
    // rotation is not applied to the shared pixels again.
    EXPECT_EQ(shared->GetWidth(), 1);
    EXPECT_EQ(shared->GetHeight(), 4);
    MireImage *plain = rm.GetImage(L"plain").Get();
    EXPECT_EQ(plain->GetWidth(), 4);
    EXPECT_EQ(plain->GetHeight(), 2);
    EXPECT_EQ(plain->GetBits()[1], Rgba(11, 20, 200)); // untouched pixels
    EXPECT_EQ(rm.GetImage(L"px").Get()->GetWidth(), 2);
    EXPECT_EQ(rm.GetImage(L"px").Get()->GetHeight(), 4);

    // Unloaded and purged, the picture is read again and transformed again, once.
    rm.UnloadGroup(L"g");
    cache.PurgeImages(false);
    ASSERT_TRUE(rm.LoadGroup(L"g"));
    EXPECT_EQ(rm.GetImage(L"second").Get()->GetWidth(), 1);
}

TEST_F(PictureTest, ScaleTexts) {
    struct Case {
        const wchar_t *text;
        int size;
        bool ok;
        float scale;
    };
    const Case cases[] = {
        {L"", 400, true, 1.0f},         {L"50%", 400, true, 0.5f},  {L"200px", 400, true, 0.5f},
        {L"0.5", 400, true, 0.5f},      {L"1.5x", 400, true, 1.5f}, {L"0%", 400, false, 0},
        {L"0px", 400, false, 0},        {L"abc", 400, false, 0},    {L"-50%", 400, false, 0},
        {L"99999999999%", 4, false, 0}, {L"5px", 0, false, 0},
    };
    for (const Case &c : cases) {
        float scale = -1;
        EXPECT_EQ(ResourceManager::ParseScale(c.text, c.size, scale), c.ok) << Narrow(c.text);
        if (c.ok) {
            EXPECT_FLOAT_EQ(scale, c.scale) << Narrow(c.text);
        }
    }
    Colours("res/a.png", 4, 2);
    ASSERT_TRUE(Parse("<Image id=\"x\" path=\"a.png\" scalex=\"0%\"/>"
                      "<Image id=\"y\" path=\"a.png\" variant=\"y\" scaley=\"abc\"/>"));
    MireTest::LogCapture log;
    EXPECT_FALSE(rm.LoadGroup(L"g"));
    EXPECT_EQ(Failure(), "Mire::ResourceManager::DoLoadImage : ERROR : Scale X out of range: x");
    EXPECT_FALSE(rm.GetImageIfLoaded(L"x").IsEmpty()); // the record already holds its picture
    // The group went on to the second picture, whose own failure is logged.
    EXPECT_TRUE(log.Has("Mire::ResourceManager::LoadGroup : ERROR : picture 'y' of group 'g' skipped: "
                        "Mire::ResourceManager::DoLoadImage : ERROR : Scale Y out of range: y"));
}

// The store in use before the pictures were decoded ahead: keeps nothing, counts what it was offered.
struct CountingStore : KPictureStore {
    std::shared_ptr<const KImage> find(const char *, const unsigned char *, size_t) override {
        return nullptr;
    }
    void keep(const char *, const unsigned char *, size_t, const std::shared_ptr<const KImage> &) override {
        ++kept;
    }
    std::atomic<int> kept{0};
};

TEST_F(PictureTest, PicturesDecodedAheadServeTheGroupLoadOnceAndOnlyAsTheFileStillIs) {
    Colours("res/a.png", 3, 2);
    Colours("res/b.png", 2, 2);
    ASSERT_TRUE(
        Parse("<Image id=\"a\" path=\"a\" nopurge=\"\"/><Image id=\"b\" path=\"b.png\" nopurge=\"\"/>"));
    CountingStore before;
    KPictureStore::install(&before);
    {
        Mire::PicturePrefetch prefetch;
        // "a" is found with its extension added, as its own load finds it.
        prefetch.Start({"res/a", "res/b.png", "res/gone.png"}, MireImage::CandidateExtensions());
        prefetch.Finish();
        EXPECT_EQ(before.kept, 2); // each picture decoded ahead is offered to the store in use

        // "b" written again after it was decoded ahead: its load decodes the file as it is now.
        Greys("res/b.png", 2, 2);
        ASSERT_TRUE(rm.LoadGroup(L"g")) << Failure();
        EXPECT_EQ(before.kept, 3); // "a" came decoded, "b" was decoded again
        const uint32_t *a = rm.GetImage(L"a").Get()->GetBits(), *b = rm.GetImage(L"b").Get()->GetBits();
        ASSERT_TRUE(a && b);
        EXPECT_EQ(rm.GetImage(L"a").Get()->GetWidth(), 3);
        EXPECT_EQ(a[1 * 3 + 2], Rgba(12, 21, 200));
        EXPECT_EQ(b[1 * 2 + 1], Rgba(60, 60, 60));

        // Handed out once: loaded again, both decode again.
        rm.UnloadGroup(L"g");
        cache.PurgeImages(false);
        ASSERT_TRUE(rm.LoadGroup(L"g")) << Failure();
        EXPECT_EQ(before.kept, 5);

        // The next batch is decoded by the same prefetch, and served as the first was.
        rm.UnloadGroup(L"g");
        cache.PurgeImages(false);
        prefetch.Start({"res/a"}, MireImage::CandidateExtensions());
        prefetch.Finish();
        EXPECT_EQ(before.kept, 6);
        ASSERT_TRUE(rm.LoadGroup(L"g")) << Failure();
        EXPECT_EQ(before.kept, 7); // "a" came decoded, "b" was decoded by its load
    }
    // Gone, it gives the store in use back.
    EXPECT_EQ(KPictureStore::installed(), &before);
    KPictureStore::install(nullptr);
}

} // namespace
