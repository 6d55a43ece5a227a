// Bitmap-font text: glyph lookup (first record wins, blocks of 2048, pages outside 0..7 missing), metrics in
// both page modes, where glyphs land when lines are drawn from the left, the right, centred, scaled and
// clipped (with the cursor hook), character positions and hit tests, and text boxes through the line layout.
#include "media/KText.h"
#include "tests/media/TextTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TextTest::RecordingBatch;
using TextTest::StubPage;

KTextGlyph Glyph(uint32_t code, float left, float right, float advance, int page = 0, float xOffset = 0,
                 float yOffset = 0) {
    return KTextGlyph{code, left, 0, right, 11, advance, 12, page, xOffset, yOffset};
}

class BitmapText : public ::testing::Test {
protected:
    void SetUp() override {
        KText::defaultEncoding = K_TEXT_8BIT;
        KText::pageAndOffsetMode = false;
        KTextFace::useTextBatch(&batch);
        table = {
            Glyph('A', 0, 9, 10),     Glyph('B', 10, 17, 8, 1, 1, 2), Glyph(' ', 20, 23, 4),
            Glyph('A', 30, 39, 99), // a second 'A': never found
            Glyph('C', 40, 45, 6, 9), Glyph('D', 46, 50, 6, -1),      Glyph(0x10041, 51, 55, 5),
        };
        const char digits[] = "-0123456789";
        for (int i = 0; digits[i]; ++i)
            table.push_back(Glyph(uint8_t(digits[i]), float(100 + 10 * i), float(105 + 10 * i), 6));
        table.push_back(KTextGlyph{});
        face.setGlyphTable(table.data());
        face.setPageGraphic(0, &page0);
        face.setPageGraphic(1, &page1);
    }
    void TearDown() override {
        KTextFace::useTextBatch(nullptr);
        KText::defaultEncoding = K_TEXT_8BIT;
        KText::pageAndOffsetMode = false;
    }
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const auto &g : batch.glyphs)
            xs.push_back(g.x);
        return xs;
    }

    RecordingBatch batch;
    StubPage page0, page1;
    std::vector<KTextGlyph> table;
    KText face;
};

TEST_F(BitmapText, GlyphLookup) {
    EXPECT_EQ(face.findGlyph('A'), 0);  // the first of two records
    EXPECT_EQ(face.findGlyph('C'), -1); // page 9
    EXPECT_EQ(face.findGlyph('D'), -1); // page -1
    EXPECT_FALSE(face.hasGlyph('C'));
    EXPECT_EQ(face.findGlyph(0x10041), 6); // its own block
    EXPECT_EQ(face.findGlyph(0x20041), -1);
    EXPECT_EQ(face.findGlyph('Z'), -1);
    // A glyph on a page outside 0..7 is missing in either page mode: it measures and draws nothing.
    for (bool mode : {false, true}) {
        KText::pageAndOffsetMode = mode;
        EXPECT_EQ(face.getCharWidth('C', 0), 0);
        batch.clear();
        face.drawStringFromLeft("CD", 0, 0, 0, K_TEXT_8BIT);
        EXPECT_TRUE(batch.glyphs.empty());
    }
    // A record with code 0 ends the array: what follows it is not found.
    std::vector<KTextGlyph> cut = {Glyph('X', 0, 9, 10), KTextGlyph{}, Glyph('Y', 0, 9, 10), KTextGlyph{}};
    KText other;
    other.setGlyphTable(cut.data());
    EXPECT_EQ(other.findGlyph('X'), 0);
    EXPECT_EQ(other.findGlyph('Y'), -1);
}

TEST_F(BitmapText, MetricsInBothPageModes) {
    face.setPageKerning(0, 0.5f);
    face.setPageKerning(1, 3);
    struct Case {
        bool mode;
        float charWidthB, xOffsetB, widthAB, widthBA, widthCB;
    };
    // Off: B counts as a page-0 glyph without offsets. On: its page's kerning, and its x offset except
    // as a line's first character (a missing character before it still counts as one).
    for (const Case c : {Case{false, 10.5f, 0, 23, 23, 10.5f}, Case{true, 14, 1, 26.5f, 25.5f, 14}}) {
        KText::pageAndOffsetMode = c.mode;
        EXPECT_FLOAT_EQ(face.getCharWidth('B', 2), c.charWidthB) << c.mode;
        EXPECT_FLOAT_EQ(face.getCharXOffset('B'), c.xOffsetB) << c.mode;
        EXPECT_FLOAT_EQ(face.getStringWidth("AB", 2, 1, K_TEXT_8BIT), c.widthAB) << c.mode;
        EXPECT_FLOAT_EQ(face.getStringWidth("BA", 2, 1, K_TEXT_8BIT), c.widthBA) << c.mode;
        EXPECT_FLOAT_EQ(face.getStringWidth("CB", 2, 1, K_TEXT_8BIT), c.widthCB) << c.mode;
        EXPECT_FLOAT_EQ(face.getStringWidth(U"AB", 2, 2, K_TEXT_UTF32), 2 * c.widthAB) << c.mode;
    }
    EXPECT_EQ(face.getCharWidth(0, 2), 0);
    EXPECT_EQ(face.getHeight(), 12);
    EXPECT_FLOAT_EQ(face.getStringWidthN("AAB", 2, 0, 1), 21);
    // The extra space width widens drawn lines only, never measured ones.
    face.setPageKerning(0, 0);
    face.setExtraSpaceWidth(5);
    EXPECT_FLOAT_EQ(face.getStringWidth("A A", 0, 1, -1), 24);
}

TEST_F(BitmapText, LineFromTheLeft) {
    KText::pageAndOffsetMode = true;
    face.setPageKerning(0, 0.5f);
    face.drawStringFromLeft("AB", 10, 20, 2, K_TEXT_8BIT);
    // B's pen: 10 + advance(A) 10 + spacing 2 + kerning 0.5 + its x offset 1 = 23.5, drawn at 24.
    ASSERT_EQ(batch.glyphs.size(), 2u);
    EXPECT_EQ(batch.glyphs[0].page, &page0);
    EXPECT_EQ(batch.glyphs[0].x, 10);
    EXPECT_EQ(batch.glyphs[0].y, 20);
    EXPECT_EQ(batch.glyphs[0].sx1, 10); // right and bottom inclusive in the table
    EXPECT_EQ(batch.glyphs[0].sy1, 12);
    EXPECT_EQ(batch.glyphs[1].page, &page1);
    EXPECT_EQ(batch.glyphs[1].x, 24);
    EXPECT_EQ(batch.glyphs[1].y, 22);
    // One batch run per page.
    EXPECT_EQ(batch.events, (std::vector<std::string>{"begin", "quad", "flush", "begin", "quad", "flush"}));

    // Pens round to the nearest pixel, halves upward.
    KText::pageAndOffsetMode = false;
    for (auto [kerning, x] : {std::pair{0.5f, 11.f}, {0.49f, 10.f}}) {
        face.setPageKerning(0, kerning);
        batch.clear();
        face.drawStringFromLeft("AA", 0, 0, 0, K_TEXT_8BIT);
        ASSERT_EQ(batch.glyphs.size(), 2u);
        EXPECT_EQ(batch.glyphs[1].x, x) << kerning;
    }
    // A page without picture draws nothing, but its glyphs still advance the pen.
    KText::pageAndOffsetMode = true;
    face.setPageKerning(0, 0);
    face.setPageKerning(1, 0);
    face.setPageGraphic(1, nullptr);
    batch.clear();
    face.drawStringFromLeft("BA", 0, 0, 0, K_TEXT_8BIT);
    EXPECT_EQ(Xs(), std::vector<float>{8});
    // The extra space width is added after every space.
    KText::pageAndOffsetMode = false;
    face.setExtraSpaceWidth(5);
    batch.clear();
    face.drawStringFromLeft("A A", 0, 0, 0, K_TEXT_8BIT);
    EXPECT_EQ(Xs(), (std::vector<float>{0, 10, 19}));
}

TEST_F(BitmapText, RightCentredScaledAndNumbers) {
    face.setPageKerning(0, 0.1f);
    face.drawStringFromRight("AA", 30, 0, 0);
    EXPECT_EQ(Xs(), (std::vector<float>{19, 9})); // pens 19.9 and 9.8, floored
    batch.clear();
    face.drawStringFromRightF("AA", 30, 0, 0);
    ASSERT_EQ(batch.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(batch.glyphs[1].x, 9.8f);

    // "AAB" with spacing 1 is 31 pixels wide: between 0 and 100 it starts at 34.
    face.setPageKerning(0, 0);
    batch.clear();
    face.drawStringCentered("AAB", 0, 100, 0, 1);
    EXPECT_EQ(batch.glyphs.front().x, 34);
    batch.clear();
    face.drawStringCenteredF("AAB", 0, 100, 0, 1);
    EXPECT_FLOAT_EQ(batch.glyphs.front().x, 34.5f);

    // Scaled: everything scales, and glyphs grow from their top-left corner.
    KText::pageAndOffsetMode = true;
    batch.clear();
    face.drawStringScaled("AB", 10, 20, 1, 2, K_TEXT_8BIT);
    ASSERT_EQ(batch.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(batch.glyphs[1].x, 10 + (10 + 1) * 2 + 1 * 2);
    EXPECT_FLOAT_EQ(batch.glyphs[1].y, 20 + 2 * 2);
    EXPECT_FLOAT_EQ(batch.glyphs[1].scale, 2);
    EXPECT_FLOAT_EQ(batch.glyphs[1].centreX, -4);
    EXPECT_FLOAT_EQ(batch.glyphs[1].centreY, -6);

    // Numbers draw whatever the default encoding is.
    for (long encoding : {K_TEXT_8BIT, K_TEXT_UTF8, K_TEXT_UTF16, K_TEXT_UTF32}) {
        KText::defaultEncoding = encoding;
        batch.clear();
        face.drawNumberFromLeft(-12345, 0, 0, 0);
        std::vector<float> sources;
        for (const auto &g : batch.glyphs)
            sources.push_back(g.sx0);
        EXPECT_EQ(sources, (std::vector<float>{100, 120, 130, 140, 150, 160})) << encoding;
    }
}

TEST_F(BitmapText, ClippedLine) {
    // A clip right left of the clip left draws nothing.
    face.drawStringClipped("AB", 50, 0, 40, 100, 0, 0, 0, -1, nullptr, nullptr, K_TEXT_8BIT);
    EXPECT_TRUE(batch.glyphs.empty());

    // The first glyph starts 8 pixels left of the clip and is cut; the row is cut at the clip bottom.
    face.drawStringClipped("AB", 5, 0, 100, 6, -8, 0, 0, -1, nullptr, nullptr, K_TEXT_8BIT);
    ASSERT_EQ(batch.glyphs.size(), 2u);
    const auto &a = batch.glyphs[0];
    EXPECT_EQ(std::vector<float>({a.sx0, a.sy0, a.sx1, a.sy1, a.x, a.y}),
              std::vector<float>({8, 0, 10, 6, 5, 0}));
    EXPECT_EQ(batch.glyphs[1].x, 7);

    // A glyph reaching past the clip right is cut; one starting at it ends the line.
    batch.clear();
    face.drawStringClipped("AAA", 0, 0, 15, 100, 0, 0, 0, -1, nullptr, nullptr, K_TEXT_8BIT);
    ASSERT_EQ(batch.glyphs.size(), 2u);
    EXPECT_EQ(batch.glyphs[1].sx1, 5);
}

struct CursorLog {
    RecordingBatch *batch;
    std::vector<std::vector<float>> boxes;
};

void Cursor(KTextFace *, void *data, long phase, float left, float top, float right, float bottom) {
    auto *log = static_cast<CursorLog *>(data);
    log->batch->events.push_back("cursor" + std::to_string(phase));
    log->boxes.push_back({left, top, right, bottom});
}

TEST_F(BitmapText, ClippedLineCursorHook) {
    CursorLog log{&batch, {}};
    face.drawStringClipped("AB", 0, 0, 100, 100, 0, 3, 0, 1, Cursor, &log, K_TEXT_8BIT);
    EXPECT_EQ(batch.events, (std::vector<std::string>{"begin", "quad", "flush", "cursor0", "begin", "quad",
                                                      "flush", "cursor1", "begin", "flush", "cursor2"}));
    ASSERT_EQ(log.boxes.size(), 3u);
    EXPECT_EQ(log.boxes[0], (std::vector<float>{10, 3, 18, 15})); // B's visible box on the row at y 3
    EXPECT_EQ(log.boxes[2], log.boxes[0]);

    // The end of the text carries the cursor as a space that is never drawn.
    batch.clear();
    log.boxes.clear();
    face.drawStringClipped("AB", 0, 0, 100, 10, 0, 0, 0, 2, Cursor, &log, K_TEXT_8BIT);
    EXPECT_EQ(batch.glyphs.size(), 2u);
    ASSERT_EQ(log.boxes.size(), 3u);
    EXPECT_EQ(log.boxes[0], (std::vector<float>{18, 0, 22, 10}));
}

TEST_F(BitmapText, PositionsAndHitTests) {
    // A spans 10..20, B 20..28, the end of the text (a space) 28..32.
    struct Hit {
        int point;
        bool clamp;
        long index;
    };
    for (const Hit h : {Hit{5, true, 0},
                        {5, false, -1},
                        {15, false, 0},
                        {20, false, 1},
                        {29, false, 2},
                        {40, true, 2},
                        {40, false, -1}}) {
        EXPECT_EQ(face.hitTestChar("AB", 10, 0, 0, 0, h.point, h.clamp, K_TEXT_8BIT), h.index)
            << h.point << " " << h.clamp;
        EXPECT_EQ(face.hitTestCharF("AB", 10, 0, 0, 0, float(h.point), h.clamp, K_TEXT_8BIT), h.index);
    }
    int left = -1, right = -1;
    EXPECT_TRUE(face.getCharPosition("AB", 10, 0, 0, 0, 1, &left, &right, K_TEXT_8BIT));
    EXPECT_EQ(std::pair(left, right), std::pair(20, 28));
    EXPECT_TRUE(face.getCharPosition("AB", 10, 0, 0, 0, 2, &left, &right, K_TEXT_8BIT));
    EXPECT_EQ(std::pair(left, right), std::pair(28, 32));
    EXPECT_FALSE(face.getCharPosition("AB", 10, 0, 0, 0, 5, &left, &right, K_TEXT_8BIT));
    EXPECT_EQ(std::pair(left, right), std::pair(10, 10));
    float fl = 0, fr = 0;
    face.setPageKerning(0, 0.25f);
    EXPECT_TRUE(face.getCharPositionF("AA", 0, 0, 0, 0, 1, &fl, &fr, K_TEXT_8BIT));
    EXPECT_FLOAT_EQ(fl, 10.25f);
    EXPECT_FLOAT_EQ(fr, 20.25f);
}

TEST_F(BitmapText, FaceWithoutGlyphArray) {
    KText empty;
    empty.setPageGraphic(0, &page0);
    EXPECT_EQ(empty.getHeight(), 0);
    EXPECT_EQ(empty.getStringWidth("AB", 0, 1, K_TEXT_8BIT), 0);
    EXPECT_EQ(empty.getCharWidth('A', 0), 0);
    EXPECT_EQ(empty.hitTestChar("AB", 0, 0, 0, 0, 50, true, K_TEXT_8BIT), 2);
    EXPECT_EQ(empty.hitTestChar("AB", 0, 0, 0, 0, 50, false, K_TEXT_8BIT), -1);
    int left = -1, right = -1;
    EXPECT_FALSE(empty.getCharPosition("AB", 7, 0, 0, 0, 0, &left, &right, K_TEXT_8BIT));
    EXPECT_EQ(std::pair(left, right), std::pair(7, 7));
    empty.drawStringFromLeft("AB", 0, 0, 0, K_TEXT_8BIT);
    empty.drawMultiline("AB", 0, 100, 0, 0, 0);
    EXPECT_TRUE(batch.glyphs.empty());
    EXPECT_EQ(empty.getMultilineHeight("AB", 0, 100, 0, 0, 0), 0);
    EXPECT_EQ(empty.hitTestMultiline("AB", 0, 0, 100, 100, 0, 0, 0, 0, -1, 1, 1), -1);
}

TEST_F(BitmapText, ColourAndBlendModeReachEveryPage) {
    face.setColor(0.25f, 0.5f, 0.75f, 1);
    face.setBlendMode(0);
    StubPage late;
    face.setPageGraphic(2, &late);
    for (StubPage *page : {&page0, &page1, &late}) {
        EXPECT_FLOAT_EQ(page->getDrawColor()[1], 0.5f);
        EXPECT_EQ(page->getBlendDest(), KGraphic::K_ONE); // mode 0: additive
    }
    face.setAlpha(0.5f);
    face.drawStringFromLeft("A", 0, 0, 0, K_TEXT_8BIT);
    EXPECT_FLOAT_EQ(batch.glyphs.at(0).alpha, 0.5f);
}

TEST_F(BitmapText, TextBoxesThroughTheLineLayout) {
    // "AAA AAA" is 64 pixels: in a box 35 wide it takes two lines of 30, one line height (12) apart.
    face.drawMultiline("AAA AAA", 0, 35, 100, 0, 0);
    ASSERT_EQ(batch.glyphs.size(), 6u);
    EXPECT_EQ(batch.glyphs[2].y, 100);
    EXPECT_EQ(batch.glyphs[3].y, 112);
    EXPECT_EQ(batch.glyphs[3].x, 0);
    batch.clear();
    face.drawMultiline("AAA AAA", 0, 35, 0, 1, 0, 20); // right-aligned, lines 20 apart
    EXPECT_EQ(batch.glyphs[0].x, 5);
    EXPECT_EQ(batch.glyphs[3].y, 20);

    EXPECT_EQ(face.getMultilineHeight("AAA AAA", 0, 35, 100, 0, 0), 24);
    face.setLineSpacing(3);
    EXPECT_EQ(face.getMultilineHeight("AAA AAA", 0, 35, 100, 0, 0), 27);
    face.setLineSpacing(0);
    EXPECT_EQ(face.measureMultiline("AAA AAA", 0, 35, 0, 0, 0), 30);

    // The character under (15, 14) is the second of the second line: index 5.
    EXPECT_EQ(face.hitTestMultiline("AAA AAA", 0, 0, 35, 100, 0, 0, 0, 0, -1, 15, 14), 5);
    int l = 0, t = 0, r = 0, b = 0;
    EXPECT_TRUE(face.getMultilineCharPosition("AAA AAA", 0, 0, 35, 100, 0, 0, 0, 0, -1, 5, &l, &t, &r, &b));
    EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({10, 12, 20, 24}));
}

} // namespace
