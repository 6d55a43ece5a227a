// Pictures as resources: which file and which alpha companion a path opens, the pixel array combined
// from both, the texture made at the first GetKGraphic and the purge of what it was made from, pictures
// built by code, cel rectangles (grids given with 0 columns or rows included) and animation timing
// (records without a total time included).
#include "media/MireImage.h"
#include "platform/KGraphic.h"
#include "tests/media/PictureFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace PictureTest;
using Mire::AnimInfo;
using Mire::ImageRect;
using Mire::MireImage;

namespace {

class Pictures : public PictureFixture {
protected:
    ~Pictures() override { MireImage::SetDoubleResolution(false); }
};

// A 4 x 2 picture, each pixel a different opaque colour; alpha 255.
std::vector<uint32_t> Colours() {
    return Fill(4, 2, [](int x, int y) { return Rgba(40 * x + 10, 100 * y + 20, 200, 255); });
}
// Its alpha companion: a grey level per pixel.
std::vector<uint32_t> Greys() {
    return Fill(4, 2, [](int x, int y) {
        const uint32_t g = uint32_t(30 * x + 120 * y);
        return Rgba(g, g, g);
    });
}

TEST_F(Pictures, OpenFindsTheFileByTheOrderOfTrial) {
    const auto px = Colours();
    WritePicture("Res/a.png", 4, 2, px, 3);
    WritePicture("Res/a.jpg", 4, 2, px, 1, false);
    WritePicture("Res/b.bmp", 4, 2, px, 0, false);
    WritePicture("Res/b.tga", 4, 2, px, 2);
    WritePicture("Res/c@2x.png", 4, 2, px, 3);
    WritePicture("Res/c.png", 4, 2, px, 3);
    const struct {
        const char *request;
        bool doubleResolution;
        const char *opened; // null: the open fails
    } cases[] = {
        {"Res/a", false, "Res/a.png"},     {"Res/a.png", false, "Res/a.png"},
        {"Res/a.jpg", false, "Res/a.jpg"}, {"Res/b", false, "Res/b.tga"},
        {"Res/c", false, "Res/c.png"},     {"Res/c", true, "Res/c@2x.png"},
        {"Res/c.png", true, "Res/c.png"}, // a readable path is opened as it is
        {"Res/missing", false, nullptr},   {"", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        MireImage::SetDoubleResolution(c.doubleResolution);
        MireImage picture;
        const bool opened = picture.OpenFile(std::string(c.request), false);
        EXPECT_EQ(c.opened != nullptr, opened);
        EXPECT_EQ(opened, picture.IsFileLoaded());
        EXPECT_EQ(opened, picture.HasFileBytes());
        if (!opened) continue;
        EXPECT_EQ(std::wstring(c.opened, c.opened + strlen(c.opened)), picture.GetFilePath());
        EXPECT_EQ(4, picture.GetWidth());
        EXPECT_EQ(2, picture.GetHeight());
        EXPECT_FALSE(picture.IsTextureReady());
        EXPECT_TRUE(picture.GetKGraphic()->getFiltering());
    }
}

TEST_F(Pictures, FileThatIsReadButCannotBeDecodedFailsTheOpen) {
    MireTest::WriteFileBytes("Res/j.j2k", "not a picture");
    MireTest::WriteFileBytes("Res/k.png", "not a png");
    for (const char *request : {"Res/j", "Res/k"}) {
        MireImage picture;
        EXPECT_FALSE(picture.OpenFile(std::string(request), true)) << request;
        EXPECT_FALSE(picture.IsFileLoaded());
        EXPECT_EQ(nullptr, picture.GetBits());
    }
}

TEST_F(Pictures, AlphaCompanionIsLookedForBeforeAndThenAfterTheName) {
    WritePicture("Res/a.png", 4, 2, Colours());
    WritePicture("Res/_a.png", 4, 2, Greys());
    WritePicture("Res/a_.png", 4, 2, Fill(4, 2, [](int, int) { return Rgba(7, 7, 7); }));
    WritePicture("Res/b.png", 4, 2, Colours());
    WritePicture("Res/b_.jpg", 4, 2, Greys(), 1, false); // any candidate ending will do
    WritePicture("Res/c.png", 4, 2, Colours());

    MireImage a, b, c, plain;
    ASSERT_TRUE(a.OpenFile(std::string("Res/a"), true));
    EXPECT_EQ(L"Res/_a.png", a.GetAlphaPath());
    ASSERT_TRUE(b.OpenFile(std::string("Res/b.png"), true));
    EXPECT_EQ(L"Res/b_.jpg", b.GetAlphaPath());
    ASSERT_TRUE(c.OpenFile(std::string("Res/c.png"), true));
    EXPECT_EQ(L"", c.GetAlphaPath());
    EXPECT_FALSE(c.HasAlphaBytes());
    ASSERT_TRUE(plain.OpenFile(std::string("Res/a.png"), false));
    EXPECT_FALSE(plain.HasAlphaBytes());
    // A companion that comes after the folder was looked at is found, whatever the case of its letters.
    WritePicture("Res/d.png", 4, 2, Colours());
    MireImage before, after;
    ASSERT_TRUE(before.OpenFile(std::string("Res/d.png"), true));
    EXPECT_FALSE(before.HasAlphaBytes());
    WritePicture("Res/_D.PNG", 4, 2, Greys());
    ASSERT_TRUE(after.OpenFile(std::string("Res/d.png"), true));
    EXPECT_EQ(L"Res/_d.png", after.GetAlphaPath());
    EXPECT_TRUE(after.HasAlphaBytes());

    // The alpha is the companion's lowest byte; the colour keeps its 24 bits.
    const uint32_t *bits = a.GetBits();
    ASSERT_NE(nullptr, bits);
    const auto colours = Colours(), greys = Greys();
    for (size_t i = 0; i < colours.size(); ++i)
        EXPECT_EQ((colours[i] & 0xFFFFFFu) | (greys[i] & 0xFFu) << 24, bits[i]) << i;
    // A decode frees the bytes it came from.
    EXPECT_FALSE(a.HasFileBytes());
    EXPECT_FALSE(a.HasAlphaBytes());
    // The texture made from both carries the same alpha.
    EXPECT_TRUE(a.GetKGraphic()->hasAlpha());
}

TEST_F(Pictures, AlphaCompanionAloneGivesWhitePixelsAndOneOfAnotherSizeGivesNone) {
    WritePicture("Res/m.png", 4, 2, Colours());
    WritePicture("Res/_m.png", 2, 2, std::vector<uint32_t>(4, Rgba(90, 90, 90))); // the wrong size
    MireImage mismatched;
    // The picture still opens (without its unusable alpha), but it has no pixel array.
    ASSERT_TRUE(mismatched.OpenFile(std::string("Res/m"), true));
    EXPECT_EQ(nullptr, mismatched.GetBits());
    EXPECT_NE(nullptr, mismatched.GetKGraphic());
    EXPECT_TRUE(mismatched.IsTextureReady());

    // Only the alpha picture can be decoded: white with its alpha.
    WritePicture("Res/n.png", 4, 2, Colours());
    WritePicture("Res/_n.png", 4, 2, Greys());
    MireImage alphaOnly;
    ASSERT_TRUE(alphaOnly.OpenFile(std::string("Res/n"), true));
    MireTest::WriteFileBytes("Res/n.png", "damaged since");
    alphaOnly.PurgeBits(); // the colour file must be read again, and now fails to decode
    const uint32_t *bits = alphaOnly.GetBits();
    ASSERT_NE(nullptr, bits);
    const auto greys = Greys();
    for (size_t i = 0; i < greys.size(); ++i)
        EXPECT_EQ(0xFFFFFFu | (greys[i] & 0xFFu) << 24, bits[i]) << i;
}

TEST_F(Pictures, FirstGraphicRequestMakesTheTextureAndPurgesItsSources) {
    WritePicture("Res/a.png", 4, 2, Colours());
    MireImage purged, kept;
    ASSERT_TRUE(purged.OpenFile(std::string("Res/a"), true));
    ASSERT_TRUE(kept.OpenFile(std::string("Res/a"), true));
    kept.SetPurgeBits(false);

    KGraphic *graphic = purged.GetKGraphic();
    ASSERT_NE(nullptr, graphic);
    EXPECT_TRUE(purged.IsTextureReady());
    EXPECT_TRUE(graphic->isLoaded());
    EXPECT_FALSE(purged.HasFileBytes());
    EXPECT_FALSE(purged.GetPurgeBits()); // a purge happens once
    kept.GetKGraphic();
    EXPECT_TRUE(kept.IsTextureReady());
    EXPECT_TRUE(kept.HasFileBytes());

    // Pixels can still be had (the file is read again); asking for them keeps them past the next upload.
    const uint32_t *bits = purged.GetBits();
    ASSERT_NE(nullptr, bits);
    EXPECT_EQ(Colours(), std::vector<uint32_t>(bits, bits + 8));
    purged.SetPurgeBits(true);
    purged.GetBits(); // clears the flag again
    purged.GetKGraphic();
    EXPECT_TRUE(purged.HasBits());
    EXPECT_EQ(graphic, purged.GetKGraphic());
}

TEST_F(Pictures, PicturesBuiltByCodeAreTexturedFromTheirPixels) {
    MireImage blank(3, 2);
    EXPECT_EQ(3, blank.GetWidth());
    ASSERT_TRUE(blank.HasBits());
    EXPECT_EQ(std::vector<uint32_t>(6, 0u), std::vector<uint32_t>(blank.GetBits(), blank.GetBits() + 6));

    MireImage built;
    built.Create(2, 2);
    EXPECT_FALSE(built.HasBits());
    const uint32_t px[4] = {Rgba(255, 0, 0), Rgba(0, 255, 0), Rgba(0, 0, 255), Rgba(9, 9, 9, 9)};
    built.SetBits(px, 2, 2);
    EXPECT_EQ(std::vector<uint32_t>(px, px + 4), std::vector<uint32_t>(built.GetBits(), built.GetBits() + 4));
    built.SetPurgeBits(true);
    KGraphic *graphic = built.GetKGraphic();
    EXPECT_TRUE(built.IsTextureReady());
    EXPECT_EQ(2.f, graphic->getWidth());
    EXPECT_FALSE(built.HasBits()); // purged after the upload

    // Changing the size through SetBits reuploads at the next request.
    const uint32_t wide[3] = {1, 2, 3};
    built.SetBits(wide, 3, 1);
    EXPECT_EQ(3, built.GetWidth());
    EXPECT_EQ(1, built.GetHeight());
    built.GetKGraphic();
    EXPECT_EQ(3.f, graphic->getWidth());

    built.Clear();
    EXPECT_EQ(std::vector<uint32_t>(3, 0u), std::vector<uint32_t>(built.GetBits(), built.GetBits() + 3));
}

TEST_F(Pictures, WrapModeAndFlags) {
    MireImage picture;
    picture.SetWrapMode(2);
    EXPECT_EQ(2, picture.GetWrapMode());
    EXPECT_EQ(2, picture.GetKGraphic()->getWrapMode());
    picture.SetWrapMode(3);
    picture.SetWrapMode(-1);
    EXPECT_EQ(2, picture.GetWrapMode());
    EXPECT_EQ(2, picture.GetKGraphic()->getWrapMode());

    MireImage::SetSixteenBitRequest(true);
    MireImage sixteen;
    MireImage::SetSixteenBitRequest(false);
    MireImage full;
    EXPECT_TRUE(sixteen.IsSixteenBit());
    EXPECT_FALSE(full.IsSixteenBit());
    const uint32_t px[1] = {Rgba(1, 2, 3)};
    sixteen.SetBits(px, 1, 1);
    EXPECT_FALSE(sixteen.GetKGraphic()->isTrueColor());
}

TEST(PictureCels, RectanglesOfTheGrid) {
    const struct {
        int cols, rows, cels, index;
        ImageRect rect;
    } cases[] = {
        {3, 2, 5, 7, {20, 0, 10, 10}},                                // 7 mod 5 = 2: column 2, row 0
        {3, 2, 6, 4, {10, 10, 10, 10}}, {3, 2, 0, 4, {0, 0, 10, 10}}, // no cels: everything is cel 0
        {0, 2, 4, 3, {0, 10, 0, 10}},                                 // no columns: one column of width 0
        {3, 0, 6, 5, {20, 0, 10, 0}},                                 // no rows: row 1 wraps to row 0
        {0, 0, 1, 9, {0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        MireImage picture;
        picture.Create(30, 20);
        picture.SetNumCols(c.cols);
        picture.SetNumRows(c.rows);
        picture.SetNumCels(c.cels);
        EXPECT_EQ(c.rect, picture.GetCelRectByIndex(c.index)) << c.cols << "x" << c.rows << " #" << c.index;
    }
    MireImage picture;
    picture.Create(30, 20);
    picture.SetNumCols(3);
    picture.SetNumRows(2);
    EXPECT_EQ((ImageRect{10, 10, 10, 10}), picture.GetCelRect(4, 3)); // taken modulo the grid
    EXPECT_EQ(0, (MireImage().GetCelWidth()));
    picture.SetNumCols(0);
    picture.SetNumRows(0);
    EXPECT_EQ(0, picture.GetCelWidth());
    EXPECT_EQ(0, picture.GetCelHeight());
    EXPECT_EQ((ImageRect{0, 0, 0, 0}), picture.GetCelRect(5, 5));
}

TEST(PictureCels, AnimationCelsAsStrips) {
    AnimInfo info;
    info.type = Mire::ANIM_LOOP;
    info.frameDelay = 10;
    info.Compute(0, 0, 4);
    MireImage strip;
    strip.Create(40, 80);
    strip.SetNumRows(4);
    strip.SetAnimInfo(info);
    EXPECT_EQ(2, strip.GetAnimCel(25));
    EXPECT_EQ((ImageRect{0, 40, 40, 20}), strip.GetAnimCelRect(25)); // one column: a vertical strip
    strip.SetNumRows(1);
    strip.SetNumCols(4);
    strip.Create(80, 40);
    EXPECT_EQ((ImageRect{60, 0, 20, 40}), strip.GetAnimCelRect(35)); // a horizontal strip
    EXPECT_EQ(info.totalTime, strip.GetAnimInfo().totalTime);
}

TEST(PictureAnimation, ComputeBuildsMapsDelaysAndTotals) {
    AnimInfo pingpong;
    pingpong.type = Mire::ANIM_PINGPONG;
    pingpong.frameDelay = 0; // raised to 1
    pingpong.Compute(0, 0, 4);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 2, 1}), pingpong.frameMap);
    EXPECT_EQ(6, pingpong.frameCount);
    EXPECT_EQ(1, pingpong.frameDelay);
    EXPECT_EQ(6, pingpong.totalTime);
    EXPECT_EQ(2, pingpong.GetCel(4));

    AnimInfo delays;
    delays.type = Mire::ANIM_LOOP;
    delays.frameDelay = 5;
    delays.Compute(20, 30, 3);
    EXPECT_EQ((std::vector<int32_t>{20, 5, 30}), delays.perFrameDelays);
    EXPECT_EQ(55, delays.totalTime);
    const struct {
        int time, cel;
    } walk[] = {{0, 0}, {19, 0}, {20, 1}, {24, 1}, {25, 2}, {54, 2}, {55, 0}, {75, 1}, {-1, 2}};
    for (const auto &w : walk)
        EXPECT_EQ(w.cel, delays.GetCel(w.time)) << w.time;

    AnimInfo once;
    once.type = Mire::ANIM_ONCE;
    once.frameDelay = 10;
    once.frameMap = {3, 1, 4};
    once.Compute(0, 0, 7); // the map decides the count
    EXPECT_EQ(3, once.frameCount);
    EXPECT_EQ(30, once.totalTime);
    EXPECT_EQ(1, once.GetCel(15));
    EXPECT_EQ(4, once.GetCel(30)); // past the end: the last frame
    EXPECT_EQ(4, once.GetCel(1000));

    AnimInfo loop;
    loop.type = Mire::ANIM_LOOP;
    loop.frameDelay = 10;
    loop.Compute(0, 0, 3);
    EXPECT_EQ(1, loop.GetCel(45)); // wraps
}

TEST(PictureAnimation, RecordWithoutTotalShowsCelZero) {
    AnimInfo never; // never computed: total 0
    never.frameCount = 4;
    never.frameDelay = 0;
    for (int type : {Mire::ANIM_NONE, Mire::ANIM_ONCE, Mire::ANIM_LOOP}) {
        never.type = type;
        EXPECT_EQ(0, never.GetCel(0));
        EXPECT_EQ(0, never.GetCel(17));
    }
    MireImage picture;
    EXPECT_EQ(0, picture.GetAnimCel(123));
}

} // namespace
