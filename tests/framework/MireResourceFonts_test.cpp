// Fonts as resources: a bitmap "GlyphFont" table with its page picture and a TrueType face loaded by
// group and on demand through the font cache, the "size" modifier, the references the records hold
// until their group is unloaded, and the lookups' failures.
#include "framework/MireResourceManager.h"

#include "media/MireFont.h"
#include "media/MireFontCache.h"
#include "media/MireImageCache.h"
#include "tests/framework/ResourceTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using Mire::MireFont;
using Mire::ResourceManager;
using ResourceTest::Manifest;

namespace {

const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontResTest : public ResourceTest::WorkDirTest {
protected:
    void SetUp() override {
        if (!ResourceTest::SharedWindow()) GTEST_SKIP() << "no OpenGL context with this video driver";
        MireFont::SetImageManager(&images);
        rm.SetImageManager(&images);
        rm.SetFontManager(&fonts);
        // One glyph, "A", 7 pixels wide on page 0.
        Write("res/fonts/small.xml",
              "<?xml version=\"1.0\"?>\n"
              "<GlyphFont ascent=\"9\" descent=\"2\" height=\"13\" size=\"11\">\n"
              "  <ImagePlanes><Plane id=\"0\" path=\"small_0.png\"/></ImagePlanes>\n"
              "  <FontTable><Char code=\"A\" graphic_id=\"0\" sx1=\"0\" sy1=\"0\" sx2=\"6\" sy2=\"10\" "
              "advance=\"7\" x_offset=\"0\" y_offset=\"0\"/></FontTable>\n"
              "</GlyphFont>\n");
        Write("res/fonts/small_0.png", ResourceTest::Png(16, 16, [](int, int) { return 0xFFFFFFFFu; }));
        Write("res/fonts/dejavusans.ttf", MireTest::ReadFileBytes(kDejaVu));
        Write("res/m.xml", Manifest("<Resources id=\"Fonts\"><SetDefaults path=\"res/fonts\"/>"
                                    "<Font id=\"small\" path=\"small.xml\" size=\"40\"/>"
                                    "<Font id=\"sans\" path=\"DejaVuSans.ttf\" size=\"24\" 16bit=\"\"/>"
                                    "<Font id=\"made\" path=\"!program\"/>"
                                    "</Resources>"));
        ASSERT_TRUE(rm.ParseResourcesFile(L"res/m.xml")) << Narrow(rm.GetFailureText());
    }
    void TearDown() override { MireFont::SetImageManager(nullptr); }

    static std::string Narrow(const std::wstring &text) { return std::string(text.begin(), text.end()); }
    // The height DejaVu Sans has at a pixel size, opened outside the resource manager.
    static int32_t SansHeight(int32_t size) {
        MireFont font(L"res/fonts/dejavusans.ttf");
        font.SetPixelHeight(size);
        return font.GetHeight();
    }

    // Declared in this order so that the records let go first, then the fonts' pages.
    Mire::ImageManager images;
    Mire::FontManager fonts;
    ResourceManager rm;
};

TEST_F(FontResTest, GroupLoadSharesFontsWithSizeUntilUnloaded) {
    ASSERT_TRUE(rm.LoadGroup(L"fonts")) << Narrow(rm.GetFailureText());
    EXPECT_EQ(fonts.GetEntryCount(), 2u);
    {
        auto small = rm.GetFont(L"small");
        auto sans = rm.GetFont(L"sans");
        ASSERT_NE(small.Get(), nullptr);
        ASSERT_NE(sans.Get(), nullptr);
        // "size" is for outline fonts only: the table's own size and glyphs stay.
        EXPECT_EQ(small.Get()->GetPointSize(), 11);
        EXPECT_NE(small.Get()->GetPage(0), nullptr);
        EXPECT_EQ(small.Get()->CharWidth(L'A'), 7);
        EXPECT_EQ(sans.Get()->GetPointSize(), 24);
        EXPECT_EQ(sans.Get()->GetHeight(), SansHeight(24));
        EXPECT_NE(SansHeight(24), SansHeight(12));
        // The records hold the cache's own entries, which the throwing lookup hands out too.
        EXPECT_EQ(fonts.GetSharedFont(L"res/fonts/dejavusans.ttf", L"").Get(), sans.Get());
        EXPECT_EQ(rm.GetFontThrow(L"small").Get(), small.Get());
        EXPECT_EQ(rm.GetFontThrow(L"sans").Get(), sans.Get());
    }
    // Only the records refer to the fonts now: a purge keeps them.
    fonts.PurgeFonts(false);
    EXPECT_EQ(fonts.GetEntryCount(), 2u);
    EXPECT_TRUE(rm.IsGroupLoaded(L"Fonts"));

    rm.UnloadGroup(L"Fonts");
    EXPECT_FALSE(rm.FindRes(ResourceManager::ResType_Font, L"sans")->IsLoaded());
    fonts.PurgeFonts(false);
    EXPECT_EQ(fonts.GetEntryCount(), 0u);
    EXPECT_THROW(rm.GetFontThrow(L"sans"), Mire::ResourceManagerException);
}

TEST_F(FontResTest, GetFontLoadsOnDemandButNeverProgramFonts) {
    auto sans = rm.GetFont(L"sans");
    ASSERT_NE(sans.Get(), nullptr);
    EXPECT_EQ(sans.Get()->GetHeight(), SansHeight(24));
    EXPECT_TRUE(rm.FindRes(ResourceManager::ResType_Font, L"sans")->IsLoaded());
    EXPECT_FALSE(rm.FindRes(ResourceManager::ResType_Font, L"small")->IsLoaded());
    EXPECT_TRUE(rm.GetFont(L"made").IsEmpty());
    EXPECT_TRUE(rm.GetFont(L"nope").IsEmpty());
    EXPECT_EQ(fonts.GetEntryCount(), 1u);
    EXPECT_FALSE(rm.HadError());
}

TEST_F(FontResTest, GetFontThrowReportsMissingAndUnloadedFonts) {
    for (const wchar_t *id : {L"nope", L"small", L"made"}) {
        const std::wstring expected =
            std::wstring(L"Mire::ResourceManager::GetFontThrow : ERROR : Font resource not found: ") + id;
        try {
            rm.GetFontThrow(id);
            ADD_FAILURE() << "no exception for " << Narrow(id);
        } catch (const Mire::ResourceManagerException &e) {
            EXPECT_EQ(Narrow(e.message), Narrow(expected));
        }
        EXPECT_TRUE(rm.HadError());
    }
    // The lookup never loads.
    EXPECT_EQ(fonts.GetEntryCount(), 0u);
}

TEST_F(FontResTest, WithoutFontCacheLoadsFail) {
    ResourceManager bare;
    ASSERT_TRUE(bare.ParseResourcesFile(L"res/m.xml"));
    EXPECT_FALSE(bare.LoadGroup(L"Fonts"));
    EXPECT_EQ(Narrow(bare.GetFailureText()), "Failed to load font: res/fonts/small.xml");
    EXPECT_TRUE(bare.GetFont(L"sans").IsEmpty());
    EXPECT_FALSE(bare.IsGroupLoaded(L"Fonts"));
}

} // namespace
