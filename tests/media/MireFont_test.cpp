// Fonts as resources: the "GlyphFont" table's attributes and their parsing rules, page pictures from the
// image cache, glyphs that are missing or on pages outside 0..7, records without a code, metrics, copies
// that share pages, outline fonts from DejaVu, and the font cache's counted entries and purge.
#include "media/KTrueText.h"
#include "media/MireFont.h"
#include "media/MireFontCache.h"
#include "media/MireImage.h"
#include "media/MireImageCache.h"
#include "tests/media/PictureFixtures.h"
#include "tests/media/TextTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

using Mire::FontManager;
using Mire::MireFont;
using Mire::MireImage;

std::wstring Wide(const std::string &text) {
    return std::wstring(text.begin(), text.end());
}

class Fonts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PictureTest::SharedWindow()) GTEST_SKIP() << "no OpenGL context with this video driver";
        KText::pageAndOffsetMode = true;
        KTrueText::buildGlyphSet(TextTest::PrintableAscii().c_str());
        dir = MireTest::MakeTempDir("font");
        fontPath = TextTest::WriteGlyphFont(dir);
        ASSERT_FALSE(fontPath.empty());
        MireFont::SetImageManager(&images);
    }
    void TearDown() override {
        MireFont::SetImageManager(nullptr);
        KText::pageAndOffsetMode = false;
    }
    // A table file in the font's folder, so that its pages are found there.
    std::wstring Table(const std::string &name, const std::string &body) {
        const std::string path = dir + "/" + name;
        MireTest::WriteFileBytes(path, "<?xml version=\"1.0\"?>\n" + body);
        return Wide(path);
    }

    Mire::ImageManager images;
    std::string dir, fontPath;
};

TEST_F(Fonts, GlyphFontAttributes) {
    struct Case {
        const char *attributes;
        int ascent, descent, lineSpacingOffset, height, kerning, size;
        const wchar_t *name;
    };
    for (const Case c : {
             Case{R"(ascent="20" descent="5" height="30")", 22, 5, 3, 30, 0, 12, L""},
             Case{R"(ascent="20" descent="5")", 22, 5, -27, 0, 0, 12, L""}, // no height
             Case{R"(ascent="x" descent="5" height="9" kerning="-2" size="18" name="N")", 0, 5, 4, 9, -2, 18,
                  L"N"},
             Case{R"(ascent=" 7px" height="12abc")", 9, 0, 3, 12, 0, 12, L""}, // read as "%d" reads them
         }) {
        MireFont font;
        EXPECT_TRUE(font.ParseXMLFile(Table("attrs.xml", std::string("<GlyphFont ") + c.attributes + "/>")));
        EXPECT_EQ(font.GetAscent(), c.ascent) << c.attributes;
        EXPECT_EQ(font.GetDescent(), c.descent) << c.attributes;
        EXPECT_EQ(font.GetLineSpacingOffset(), c.lineSpacingOffset) << c.attributes;
        EXPECT_EQ(font.GetHeight(), c.height) << c.attributes;
        EXPECT_EQ(font.GetKerning(), c.kerning) << c.attributes;
        EXPECT_EQ(font.GetPointSize(), c.size) << c.attributes;
        EXPECT_EQ(font.GetName(), c.name) << c.attributes;
    }
}

TEST_F(Fonts, CharRecords) {
    TextTest::LogCapture log;
    MireFont font;
    ASSERT_TRUE(font.ParseXMLFile(Table("chars.xml", R"(<GlyphFont><FontTable>
        <Char code="AB" graphic_id="2" sx1="10,5" sy1="1.25" sx2="-3" sy2="abc" advance="7.9" x_offset="1" y_offset="2"/>
        <Char code="" advance="5"/>
        <Char code="C"/>
        <Char code="&#65;"/>
        </FontTable><Char code="D"/></GlyphFont>)")));
    const auto &table = font.GetGlyphTable();
    // The record without a code is skipped with a warning, and the records after it are kept.
    ASSERT_EQ(table.size(), 3u);
    const KTextGlyph &a = table[0];
    EXPECT_EQ(a.code, uint32_t('A'));
    EXPECT_EQ(a.page, 2);
    EXPECT_EQ(
        std::vector<float>({a.left, a.top, a.right, a.bottom, a.advance, a.xOffset, a.yOffset, a.height}),
        std::vector<float>({10.5f, 1.25f, -3, 0, 7.9f, 1, 2, 0}));
    EXPECT_EQ(table[1].code, uint32_t('C'));
    EXPECT_EQ(table[1].advance, 0);          // absent attributes stay 0
    EXPECT_EQ(table[2].code, uint32_t('&')); // an unknown entity is '&' alone
    const auto lines = log.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Mire::MireFont::ParseXMLFile : Warning : Char without code skipped in " + dir +
                            "/chars.xml"),
              lines.end());
    // 'C' is found in the face after the skipped record.
    MireFont second;
    second.OpenFont(Table("chars2.xml", R"(<GlyphFont><FontTable><Char code="" advance="5"/>
        <Char code="C" advance="6" sx2="3" sy2="3"/></FontTable></GlyphFont>)"));
    EXPECT_EQ(second.CharWidth(L'C'), 6);
}

TEST_F(Fonts, PagesFromTheImageCache) {
    TextTest::LogCapture log;
    MireFont font;
    // Ids outside 0..7 are ignored; a second plane with the same id replaces the first picture.
    ASSERT_TRUE(font.OpenFont(Table("planes.xml", R"(<GlyphFont><ImagePlanes>
        <Plane id="8" path="missing.png"/><Plane id="-1" path="missing.png"/>
        <Plane id="3" path="test_font_0.png"/><Plane id="3" path="test_font_1.png"/>
        </ImagePlanes></GlyphFont>)")));
    ASSERT_TRUE(font.GetPage(3));
    EXPECT_EQ(font.GetPage(3), images.GetSharedImage(Wide(dir + "/test_font_1"), L"").Get());
    for (int page : {0, 1, 2, 4, 7})
        EXPECT_FALSE(font.GetPage(page)) << page;

    // A page that loads under neither path fails the open; pages loaded before stay.
    MireFont broken;
    EXPECT_FALSE(broken.OpenFont(Table("broken.xml", R"(<GlyphFont><ImagePlanes>
        <Plane id="0" path="test_font_0.png"/><Plane id="1" path="nowhere.png"/></ImagePlanes></GlyphFont>)")));
    EXPECT_FALSE(broken.GetFace());
    EXPECT_TRUE(broken.GetPage(0));
    EXPECT_EQ(broken.StringWidth(L"A"), -1);
    EXPECT_EQ(log.Lines().back(),
              "Mire::MireFont::ParseXMLFile :XML Font Loading Error:Could not load Glyph Page: nowhere");
}

// A table read into a font opened from another folder finds its pages beside itself.
TEST_F(Fonts, PagesAreLookedUpBesideTheTableBeingRead) {
    const std::string other = MireTest::MakeTempDir("other");
    MireTest::WriteFileBytes(other + "/first.xml", "<?xml version=\"1.0\"?>\n<GlyphFont/>");
    MireFont font;
    ASSERT_TRUE(font.OpenFont(Wide(other + "/first.xml")));
    EXPECT_TRUE(font.ParseXMLFile(Table("second.xml", R"(<GlyphFont><ImagePlanes>
        <Plane id="0" path="test_font_0.png"/></ImagePlanes></GlyphFont>)")));
    EXPECT_EQ(font.GetPage(0), images.GetSharedImage(Wide(dir + "/test_font_0"), L"").Get());
}

TEST_F(Fonts, OpeningByExtension) {
    struct Case {
        std::string path;
        bool opens, bitmap, outline;
    };
    const std::string upper = dir + "/UPPER.XML";
    MireTest::WriteFileBytes(upper, MireTest::ReadFileBytes(fontPath));
    for (const Case &c :
         {Case{fontPath, true, true, false}, Case{upper, true, true, false},
          Case{TextTest::DejaVuPath(), true, false, true}, Case{dir + "/none.xml", false, false, false},
          Case{dir + "/none.ttf", true, false, true}}) {
        MireFont font(Wide(c.path));
        EXPECT_EQ(font.OpenFont(Wide(c.path)), c.opens) << c.path;
        EXPECT_EQ(dynamic_cast<KText *>(font.GetFace()) != nullptr, c.bitmap) << c.path;
        EXPECT_EQ(dynamic_cast<KTrueText *>(font.GetFace()) != nullptr, c.outline) << c.path;
    }
    MireFont missing(Wide(dir + "/none.xml"));
    EXPECT_EQ(missing.StringWidth(L"AB"), -1);
    EXPECT_EQ(missing.CharWidth(L'A'), -1);
    EXPECT_FALSE(MireFont().OpenFontEx(L"a", L"b"));
}

TEST_F(Fonts, BitmapMetrics) {
    MireFont font(Wide(fontPath));
    EXPECT_EQ(font.GetName(), L"Test Mono");
    EXPECT_EQ(font.GetStyle(), L"Regular");
    EXPECT_EQ(font.GetAscent(), 13);
    EXPECT_EQ(font.GetHeight(), 17);
    EXPECT_EQ(font.GetLineHeight(), 17);
    EXPECT_EQ(font.GetLineGap(), 0);
    // DejaVu Sans Mono advances 8 pixels at this size.
    EXPECT_EQ(font.CharWidth(L'W'), 8);
    EXPECT_EQ(font.StringWidth(L"Wide 42"), 56);
    EXPECT_EQ(font.CharWidth(L'\u00E9'), 0); // not in the table
    EXPECT_EQ(font.StringWidth(L"\u00E9\u00E9"), 0);
    EXPECT_FALSE(font.SetPixelHeight(30));
    // Kerning reaches the prepared face at once; the character spacing is the same value.
    font.SetCharSpacing(2);
    EXPECT_EQ(font.GetKerning(), 2);
    EXPECT_EQ(font.StringWidth(L"Wide 42"), 70);
    EXPECT_EQ(font.CharWidthKern(L'a', L'b'), 2);
    // The digits come from page 1, the letters from page 0.
    auto *face = dynamic_cast<KText *>(font.GetFace());
    ASSERT_TRUE(face);
    EXPECT_EQ(font.GetGlyphTable()[size_t(face->findGlyph('4'))].page, 1);
    EXPECT_EQ(font.GetGlyphTable()[size_t(face->findGlyph('W'))].page, 0);
}

TEST_F(Fonts, GlyphOnAPageOutsideTheEightIsMissing) {
    MireFont font(Table("pages.xml", R"(<GlyphFont height="10"><FontTable>
        <Char code="A" graphic_id="8" advance="9" sx2="4" sy2="4"/>
        <Char code="A" graphic_id="0" advance="5" sx2="4" sy2="4"/>
        <Char code="B" graphic_id="-3" advance="9" sx2="4" sy2="4"/>
        </FontTable></GlyphFont>)"));
    EXPECT_EQ(font.CharWidth(L'A'), 5); // the record on page 8 doesn't count
    EXPECT_EQ(font.CharWidth(L'B'), 0);
    EXPECT_EQ(font.StringWidth(L"AB"), 5);
}

TEST_F(Fonts, DuplicateSharesThePages) {
    auto *original = new MireFont(Wide(fontPath));
    MireImage *page0 = original->GetPage(0);
    ASSERT_TRUE(page0);
    const auto entry = images.GetSharedImage(Wide(dir + "/test_font_0"), L"");
    EXPECT_EQ(entry.GetEntry()->refCount.load(), 2);
    MireFont *copy = original->Duplicate();
    EXPECT_EQ(entry.GetEntry()->refCount.load(), 3);
    delete original;
    images.PurgeImages(false);
    EXPECT_EQ(copy->GetPage(0), page0);
    EXPECT_EQ(copy->StringWidth(L"Wide 42"), 56);
    EXPECT_EQ(copy->GetHeight(), 17);
    delete copy;
    EXPECT_EQ(entry.GetEntry()->refCount.load(), 1);
}

TEST_F(Fonts, OutlineFont) {
    MireFont font(Wide(TextTest::DejaVuPath()));
    EXPECT_TRUE(font.SetPixelHeight(20));
    EXPECT_EQ(font.GetPointSize(), 20);
    EXPECT_GT(font.GetHeight(), 20);
    EXPECT_GE(font.GetLineHeight(), font.GetHeight());
    EXPECT_GT(font.StringWidth(L"Hello"), 0);
    // Outside the glyph set "é" is the replacement character.
    EXPECT_EQ(font.StringWidth(L"\u00E9"), font.StringWidth(L"\uFFFD"));
    EXPECT_EQ(font.CharWidth(L'\u00E9'), font.CharWidth(L'\uFFFD'));
    MireFont *copy = font.Duplicate();
    EXPECT_TRUE(dynamic_cast<KTrueText *>(copy->GetFace()));
    delete copy;
}

TEST_F(Fonts, CacheCountsAndPurge) {
    FontManager cache;
    bool created = false;
    {
        auto first = cache.GetSharedFont(Wide(fontPath), L"", &created);
        EXPECT_TRUE(created);
        auto again = cache.GetSharedFont(Wide(fontPath), L"", &created);
        EXPECT_FALSE(created);
        EXPECT_EQ(first.Get(), again.Get());
        EXPECT_EQ(first.GetEntry()->refCount.load(), 2);
        auto other = cache.GetSharedFont(Wide(fontPath), L"big", &created);
        EXPECT_TRUE(created);
        EXPECT_NE(other.Get(), first.Get());
        // A '!' path is an empty font; a missing file still gives a font, without face.
        auto blank = cache.GetSharedFont(L"!blank", L"");
        ASSERT_TRUE(blank.Get());
        EXPECT_FALSE(blank.Get()->GetFace());
        auto missing = cache.GetSharedFont(L"no/such/font.xml", L"");
        ASSERT_TRUE(missing.Get());
        EXPECT_EQ(missing.Get()->StringWidth(L"A"), -1);
        EXPECT_EQ(cache.GetEntryCount(), 4u);
        // Referenced fonts survive the purge.
        cache.PurgeFonts(false);
        EXPECT_EQ(cache.GetEntryCount(), 4u);
        other.Release();
        blank.Release();
        cache.PurgeFonts(false);
        EXPECT_EQ(cache.GetEntryCount(), 2u);
        EXPECT_EQ(first.Get()->StringWidth(L"W"), 8);
    }
    cache.PurgeFonts(false);
    EXPECT_EQ(cache.GetEntryCount(), 0u);
    // The purge of all takes referenced fonts too; the reference must not be touched afterwards, so it
    // lives in storage that is never destroyed.
    alignas(Mire::SharedItemRef<MireFont>) unsigned char storage[sizeof(Mire::SharedItemRef<MireFont>)];
    new (storage) Mire::SharedItemRef<MireFont>(cache.GetSharedFont(Wide(fontPath), L""));
    cache.PurgeFonts(true);
    EXPECT_EQ(cache.GetEntryCount(), 0u);
}

TEST_F(Fonts, CountsStayExactUnderConcurrentCopies) {
    FontManager cache;
    auto held = cache.GetSharedFont(L"!shared", L"");
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            while (!go.load()) {
            }
            for (int i = 0; i < 2000; ++i) {
                Mire::SharedItemRef<MireFont> copy(held);
                auto looked = cache.GetSharedFont(L"!shared", L"");
            }
        });
    go = true;
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(held.GetEntry()->refCount.load(), 1);
    cache.PurgeFonts(false);
    EXPECT_EQ(cache.GetEntryCount(), 1u);
}

} // namespace
