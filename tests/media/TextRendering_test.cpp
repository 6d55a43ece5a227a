// Text on a real OpenGL window (offscreen video driver): bitmap text from a generated "GlyphFont" table
// and page pictures, and TrueType text from DejaVu, drawn as lines, coloured, scaled, clipped and wrapped
// in boxes of each alignment; the read-back frame is compared with a committed reference. Also where the
// outline face puts its glyphs when drawing through real pages.
//
// The reference tests/data/media/text_scene.png was written by this test (run it once with
// MIRE_WRITE_TEXT_REFERENCE=1) and checked by eye.
#include "media/KTrueText.h"
#include "media/MireFont.h"
#include "media/MireImageCache.h"
#include "platform/KImage.h"
#include "platform/gl/KWindowGL.h"
#include "tests/media/PictureFixtures.h"
#include "tests/media/TextTestSupport.h"
#include "tests/support/FrameReference.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 240;

class TextOnWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window = PictureTest::SharedWindow();
        if (!window) GTEST_SKIP() << "no OpenGL context with this video driver";
        window->setClearColor(0.1f, 0.1f, 0.2f, 1);
        window->setView2D(0, 0, 0, 1, true);
        KText::pageAndOffsetMode = true;
        KText::defaultEncoding = K_TEXT_UTF32;
        KTrueText::buildGlyphSet(TextTest::PrintableAscii().c_str());
        Mire::MireFont::SetImageManager(&images);
    }
    void TearDown() override {
        Mire::MireFont::SetImageManager(nullptr);
        KText::pageAndOffsetMode = false;
        KText::defaultEncoding = K_TEXT_8BIT;
    }

    KWindowGL *window = nullptr;
    Mire::ImageManager images;
};

void DrawScene(KTextFace *bitmap, KTextFace *outline) {
    // Bitmap lines: plain, coloured, scaled, with digits from the second page, and clipped.
    bitmap->drawStringFromLeft(L"Bitmap text: 0123456789", 8, 6, 0, K_TEXT_UTF32);
    bitmap->setColor(1, 0.8f, 0.2f, 1);
    bitmap->drawStringFromLeft(L"Coloured, spaced", 8, 24, 1, K_TEXT_UTF32);
    bitmap->setColor(0.4f, 1, 0.6f, 1);
    bitmap->drawStringScaled(L"Scaled x2", 8, 42, 0, 2, K_TEXT_UTF32);
    bitmap->setColor(1, 1, 1, 1);
    bitmap->drawStringClipped(L"Clipped on both sides", 40, 78, 150, 88, -20, 0, 0, -1, nullptr, nullptr,
                              K_TEXT_UTF32);
    bitmap->drawNumberFromRight(-2024, 312, 6, 0);

    // A wrapped box in each alignment, one under the other. The glyph table leaves the face's own height
    // at 0, so the box is given the font's line height.
    const wchar_t *box = L"A wrapped box of bitmap text.";
    for (long alignment = 0; alignment < 4; ++alignment)
        bitmap->drawMultiline(box, 170, 310, 24 + int(alignment) * 36, alignment, 0, 17);

    // Outline text: a line with a character outside the glyph set (drawn as U+FFFD), a scaled line whose
    // glyphs stay unscaled, centred and right-aligned lines, and a wrapped box.
    outline->drawStringFromLeft(u"TrueType: caf\u00E9", 8, 100, 0, K_TEXT_UTF16);
    outline->setColor(0.5f, 0.8f, 1, 1);
    outline->drawStringScaled(u"spread", 8, 124, 0, 1.5f, K_TEXT_UTF16);
    outline->drawStringCentered(u"centred", 0, 160, 142, 0);
    outline->setColor(1, 0.5f, 0.5f, 0.8f);
    outline->drawStringFromRight(u"right", 160, 160, 0);
    outline->setColor(1, 1, 1, 1);
    outline->drawMultiline(u"DejaVu Sans wrapped in a box, justified across.", 8, 160, 186, 3, 0, 18);
}

// Channel differences above the tolerance may touch at most this share of the pixels: software
// rasterisers differ in the last bit at glyph edges.
constexpr int kChannelTolerance = 8;
constexpr double kOutlierShare = 0.005;

TEST_F(TextOnWindow, SceneMatchesReferenceFrame) {
    const std::string dir = MireTest::MakeTempDir("font");
    const std::string table = TextTest::WriteGlyphFont(dir);
    ASSERT_FALSE(table.empty());
    Mire::MireFont bitmap(std::wstring(table.begin(), table.end()));
    Mire::MireFont outline(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(outline.SetPixelHeight(12));
    ASSERT_TRUE(bitmap.GetFace() && outline.GetFace());
    DrawScene(bitmap.GetFace(), outline.GetFace());

    std::vector<uint32_t> frame;
    ASSERT_TRUE(window->readBackBufferArea(frame));
    ASSERT_EQ(frame.size(), size_t(kWidth * kHeight));
    MireTest::CompareWithReferenceFrame(frame, kWidth, kHeight,
                                        MireTest::SourceDir() + "/tests/data/media/text_scene.png",
                                        kChannelTolerance, kOutlierShare);
}

TEST_F(TextOnWindow, OutlineGlyphsSitAtThePenPlusTheirOffsets) {
    TextTest::RecordingBatch batch;
    KTextFace::useTextBatch(&batch);
    KTrueText face(TextTest::DejaVuPath());
    face.setSize(16);
    ASSERT_EQ(face.getPageCount(), 1);
    const float a = face.getCharWidth('A', 0), v = face.getCharWidth('V', 0);

    face.drawStringFromLeft(u"AV", 10, 20, 3, K_TEXT_UTF16);
    ASSERT_EQ(batch.glyphs.size(), 2u);
    EXPECT_EQ(batch.glyphs[0].page, face.getPage(0));
    // The x offsets shift the glyphs but never the pen: the second glyph's draw position minus its own
    // offset is the first pen plus A's advance and the spacing.
    const float offsetA = batch.glyphs[0].x - 10;
    batch.clear();
    face.drawStringFromLeft(u"V", 0, 0, 0, K_TEXT_UTF16);
    const float offsetV = batch.glyphs[0].x;
    batch.clear();
    face.drawStringFromLeft(u"AV", 10, 20, 3, K_TEXT_UTF16);
    EXPECT_FLOAT_EQ(batch.glyphs[1].x - offsetV, 10 + a + 3);
    EXPECT_GE(offsetA, -2);

    // Scaled: advances and spacing scale, glyphs are drawn unscaled.
    batch.clear();
    face.drawStringScaled(u"VA", 10, 20, 2, 2, K_TEXT_UTF16);
    ASSERT_EQ(batch.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(batch.glyphs[1].x - offsetA, 10 + 2 * (v + 2));
    EXPECT_EQ(batch.glyphs[0].scale, 1);
    EXPECT_EQ(batch.glyphs[0].centreX, 0);
    // The replacement glyph stands in for "é".
    batch.clear();
    face.drawStringFromLeft(u"\u00E9\uFFFD", 0, 0, 0, K_TEXT_UTF16);
    ASSERT_EQ(batch.glyphs.size(), 2u);
    EXPECT_EQ(batch.glyphs[0].sx0, batch.glyphs[1].sx0);
    EXPECT_EQ(batch.glyphs[0].sy0, batch.glyphs[1].sy0);
    KTextFace::useTextBatch(nullptr);
}

// A face renders a page when it first draws from it: sized several times and coloured before that, it
// draws its last size in its colour, as a face sized once that drew before it was coloured.
TEST_F(TextOnWindow, AFaceSizedAndColouredBeforeItsFirstDrawDrawsLikeOneThatDrewBefore) {
    KTrueText early(TextTest::DejaVuPath()), drawn(TextTest::DejaVuPath());
    early.setSize(30);
    early.setSize(14);
    early.setColor(1, 0.3f, 0.2f, 1);
    drawn.setSize(14);
    drawn.drawStringFromLeft(u"Ag", 0, -100, 0, K_TEXT_UTF16);
    drawn.setColor(1, 0.3f, 0.2f, 1);
    early.drawStringFromLeft(u"Wavy g", 10, 20, 0, K_TEXT_UTF16);
    drawn.drawStringFromLeft(u"Wavy g", 10, 120, 0, K_TEXT_UTF16);

    std::vector<uint32_t> frame;
    ASSERT_TRUE(window->readBackBufferArea(frame));
    ASSERT_EQ(frame.size(), size_t(kWidth * kHeight));
    int inked = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t a = frame[size_t(y * kWidth + x)], b = frame[size_t((y + 100) * kWidth + x)];
            ASSERT_EQ(a, b) << x << "," << y;
            inked += a != frame[0];
        }
    EXPECT_GT(inked, 50);
}

TEST_F(TextOnWindow, OutlinePagesHoldWhiteCoverage) {
    KTrueText face(TextTest::DejaVuPath());
    face.setSize(16);
    ASSERT_EQ(face.getPageCount(), 1);
    KGraphic *page = face.getPage(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->getWidth(), float(face.getPageSide()));
    EXPECT_TRUE(page->getFiltering());
    EXPECT_TRUE(page->hasAlpha());
}

} // namespace
