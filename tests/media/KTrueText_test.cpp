// Outline-font faces from DejaVu (Debian's fonts-dejavu-core): the process-wide glyph set, metrics and
// pages after rendering, the replacement glyph for characters outside the set, sizes, the warning when
// eight pages are not enough, and a face whose file is missing. Drawing is checked on a real window in
// TextRendering_test.cpp.
#include "media/KTrueText.h"
#include "tests/media/TextTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using TextTest::DejaVuPath;

class OutlineText : public ::testing::Test {
protected:
    void SetUp() override { KTrueText::buildGlyphSet(TextTest::PrintableAscii().c_str()); }
};

TEST_F(OutlineText, GlyphSet) {
    EXPECT_EQ(KTrueText::glyphSetSize(), 97); // U+FFFD and U+0020..U+007F
    EXPECT_EQ(KTrueText::defaultEncoding, K_TEXT_UTF16);

    // New characters are kept in order of first appearance up to 2048 in all; U+FEFF, U+FFFD, control
    // characters and repeats add nothing.
    std::u16string text = u"\uFEFF\uFFFD\u0009\u00E9\u00E9A";
    EXPECT_TRUE(KTrueText::buildGlyphSet(text.c_str()));
    EXPECT_EQ(KTrueText::glyphSetSize(), 98);
    for (char16_t c = 0x4E00; c < 0x4E00 + 3000; ++c)
        text += c;
    EXPECT_FALSE(KTrueText::buildGlyphSet(text.c_str()));
    EXPECT_EQ(KTrueText::glyphSetSize(), 2048);
    // A surrogate pair is one character.
    EXPECT_TRUE(KTrueText::buildGlyphSet(u"\U0001F600"));
    EXPECT_EQ(KTrueText::glyphSetSize(), 98);
}

TEST_F(OutlineText, MetricsAndPages) {
    KTrueText face(DejaVuPath());
    // Small fonts go on one small page: every glyph of the set fits.
    for (long size : {10, 12}) {
        face.setSize(size);
        EXPECT_LT(face.getHeight(), 20) << size;
        EXPECT_EQ(face.getPageCount(), 1) << size;
        EXPECT_LE(face.getPageSide(), 256) << size;
        EXPECT_EQ(face.getRenderedGlyphCount(), 97) << size;
    }
    // A size change re-renders: wider glyphs, taller lines.
    const float small = face.getCharWidth('W', 0);
    face.setSize(30);
    EXPECT_GT(face.getCharWidth('W', 0), small);
    EXPECT_GE(face.getHeight(), 20);

    // No x offset ever moves the pen; widths are advances plus spacing, with no page kerning.
    for (char16_t c : std::u16string(u"AjW .")) {
        EXPECT_EQ(face.getCharXOffset(c), 0);
        EXPECT_EQ(face.getCharWidth(c, 3), face.getCharWidth(c, 0) + 3);
    }
    EXPECT_FLOAT_EQ(face.getStringWidth(u"AW", 1, 2, -1),
                    2 * (face.getCharWidth('A', 1) + face.getCharWidth('W', 1)));
    EXPECT_EQ(face.getCharWidth(0, 3), 0);
}

TEST_F(OutlineText, CharactersOutsideTheSetUseTheReplacementGlyph) {
    KTrueText face(DejaVuPath());
    face.setSize(16);
    const long replacement = face.findGlyph(0xFFFD);
    ASSERT_GE(replacement, 0);
    // U+00E9 is in the font but not in this system's glyph set.
    EXPECT_EQ(face.findGlyph(0xE9), replacement);
    EXPECT_EQ(face.findGlyph(0x4E00), replacement);
    EXPECT_NE(face.findGlyph('e'), replacement);
    EXPECT_TRUE(face.hasGlyph(0xE9));
    EXPECT_EQ(face.getStringWidth(u"\u00E9", 0, 1, -1), face.getStringWidth(u"\uFFFD", 0, 1, -1));
    EXPECT_EQ(face.findGlyph(0xFEFF), -1);
}

TEST_F(OutlineText, HitSpansTakeThePositiveSpacing) {
    KTrueText face(DejaVuPath());
    face.setSize(16);
    const float a = face.getCharWidth('A', 0);
    // With spacing 4 the gap after A belongs to A.
    EXPECT_EQ(face.hitTestCharF(u"AB", 0, 0, 0, 4, a + 2, false, -1), 0);
    EXPECT_EQ(face.hitTestCharF(u"AB", 0, 0, 0, 4, a + 4, false, -1), 1);
    // The extra space width widens a space's span.
    const float space = face.getCharWidth(' ', 0);
    face.setExtraSpaceWidth(10);
    EXPECT_EQ(face.hitTestCharF(u" B", 0, 0, 0, 0, space + 5, false, -1), 0);
}

TEST_F(OutlineText, SizesBelowOnePointAskForOne) {
    KTrueText face(DejaVuPath());
    face.setSize(1);
    const long one = face.getHeight();
    EXPECT_GT(one, 0);
    for (long size : {0L, -7L}) {
        face.setSize(40);
        face.setSize(size);
        EXPECT_EQ(face.getHeight(), one) << size;
    }
}

TEST_F(OutlineText, MissingFileGivesNoFace) {
    KTrueText face("no/such/font.ttf");
    face.setSize(20);
    EXPECT_EQ(face.getHeight(), 0);
    EXPECT_EQ(face.getStringWidth(u"AB", 0, 1, -1), 0);
    EXPECT_FALSE(face.hasGlyph('A'));
    EXPECT_EQ(face.hitTestCharF(u"AB", 0, 0, 0, 0, 500, true, -1), 2);
    // A file that is not a font: no face either.
    const std::string junk = MireTest::MakeTempDir("font") + "/junk.ttf";
    MireTest::WriteFileBytes(junk, std::string(4000, 'x'));
    EXPECT_FALSE(face.loadFontFile(junk.c_str()));
    EXPECT_EQ(face.getHeight(), 0);
    // Loading a real font afterwards works on the same face.
    EXPECT_TRUE(face.loadFontFile(DejaVuPath()));
    EXPECT_GT(face.getHeight(), 0);
}

// With a share installed, a face hands it the file it read, and a later face takes the bytes from it:
// that face opens after the file is gone, as it can't without the share.
TEST_F(OutlineText, AFaceTakesTheSharedBytesOfItsFontFile) {
    struct PathShare final : KFontFileShare {
        std::shared_ptr<const std::vector<unsigned char>> find(const char *path) override {
            const auto kept = files.find(path);
            return kept == files.end() ? nullptr : kept->second;
        }
        void keep(const char *path, std::shared_ptr<const std::vector<unsigned char>> bytes) override {
            files[path] = std::move(bytes);
        }
        std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>> files;
    } share;
    const std::string copy = MireTest::MakeTempDir("font") + "/copy.ttf";
    ASSERT_TRUE(MireTest::WriteFileBytes(copy, MireTest::ReadFileBytes(DejaVuPath())));
    KTrueText::setFontFileShare(&share);
    struct Reset {
        ~Reset() { KTrueText::setFontFileShare(nullptr); }
    } reset;
    long height = 0;
    {
        KTrueText face(copy.c_str());
        face.setSize(20);
        height = face.getHeight();
        EXPECT_GT(height, 0);
    }
    ASSERT_EQ(share.files.count(copy), 1u);
    std::filesystem::remove(copy);
    KTrueText again(copy.c_str());
    again.setSize(20);
    EXPECT_EQ(again.getHeight(), height);
    KTrueText::setFontFileShare(nullptr);
    EXPECT_FALSE(again.loadFontFile(copy.c_str()));
}

TEST_F(OutlineText, EightPagesFullWarnsWithTheFirst259CharactersOfThePath) {
    // A font path of 300 characters.
    std::string dir = MireTest::MakeTempDir("deep");
    while (dir.size() < 300 - 20)
        dir += "/" + std::string(std::min<size_t>(60, 300 - 20 - dir.size()), 'd');
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + std::string(300 - dir.size() - 5, 'f') + ".ttf";
    ASSERT_EQ(path.size(), 300u);
    std::filesystem::copy_file(DejaVuPath(), path);

    std::u16string many;
    for (char16_t c = 0x100; c < 0x100 + 2000; ++c)
        many += c;
    KTrueText::buildGlyphSet(many.c_str());
    TextTest::LogCapture log;
    KTrueText face(path.c_str());
    face.setSize(40);
    EXPECT_GT(face.getRenderedGlyphCount(), 0);
    EXPECT_LT(face.getRenderedGlyphCount(), 2048);
    EXPECT_EQ(face.getPageCount(), 8);
    const std::string warning =
        "KTrueText: " + path.substr(0, 259) +
        ": maximum graphics per font reached, some characters will be missing, WARNING.";
    const auto lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), 1);
    // Glyphs that were placed still measure; those left out fall back to nothing (U+FFFD sorts last).
    EXPECT_GT(face.getCharWidth('A', 0), 0);
    EXPECT_EQ(face.findGlyph(0xFFFD), -1);
    EXPECT_EQ(face.getCharWidth(0x100 + 1999, 0), 0);
}

} // namespace
