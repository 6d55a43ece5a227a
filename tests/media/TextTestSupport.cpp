/*
 * Supports the text tests with a captured engine log, a fixed character set and a bitmap font
 * built on the spot. LogCapture points the log at a file in a temporary directory, and Lines reads
 * that file back as bare messages. WriteGlyphFont renders characters with FreeType, packs them
 * into two square pages held in memory, and collects one table entry for each glyph as it goes.
 * The pages and the table are written only after the last glyph is placed, so the coordinates in
 * the table match the pixels in the pictures.
 */
#include "tests/media/TextTestSupport.h"

#include "platform/KLog.h"
#include "platform/MireString.h"
#include "tests/media/PictureFixtures.h"
#include "tests/support/TestSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sstream>

namespace TextTest {

LogCapture::LogCapture() : path_(MireTest::MakeTempDir("log") + "/log.txt") {
    const std::wstring wide(path_.begin(), path_.end());
    KLog::open(wide.c_str(), "text", "test");
}

LogCapture::~LogCapture() {
    KLog::close();
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> out;
    std::istringstream in(MireTest::ReadFileBytes(path_));
    std::string line;
    // The first 10 characters of a line are its time stamp. Testing the length first matters
    // because compare throws when its start lies past the end of the string. The "Start log:" line
    // is dropped, so tests see just the messages that follow it.
    while (std::getline(in, line))
        if (line.size() >= 10 && line.compare(10, 10, "Start log:") != 0) out.push_back(line.substr(10));
    return out;
}

std::u16string PrintableAscii() {
    std::u16string text;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        text += c;
    return text;
}

std::string WriteGlyphFont(const std::string &dir) {
    constexpr int kSide = 128;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return "";
    // FT_Done_FreeType also releases the faces opened from the library, so this path needs no
    // FT_Done_Face when only the size call failed.
    if (FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, 14) != 0) {
        FT_Done_FreeType(library);
        return "";
    }
    // FreeType metrics are in 1/64 pixel, hence the shift by 6 here and for the advance below.
    const int ascent = int(face->size->metrics.ascender >> 6);
    std::vector<uint32_t> pages[2] = {std::vector<uint32_t>(kSide * kSide),
                                      std::vector<uint32_t>(kSide * kSide)};
    int x[2] = {1, 1}, y[2] = {1, 1};
    std::wstring chars;
    for (wchar_t c = 0x20; c <= 0x7E; ++c) {
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap &bitmap = face->glyph->bitmap;
        const int page = c >= L'0' && c <= L'9' ? 1 : 0;
        // A space renders to an empty bitmap. Taking at least 1 keeps its rectangle valid, with
        // sx2 equal to sx1.
        const int w = std::max(1, int(bitmap.width)), h = std::max(1, int(bitmap.rows));
        // A glyph must leave one free column at the right: with w 8 it still fits at x 119, but at
        // 120 the sum is 129 and a new row starts. Rows are a fixed 16 pixels apart, so a glyph
        // has to stay below that height.
        if (x[page] + w + 1 > kSide) {
            x[page] = 1;
            y[page] += 16;
        }
        // Coverage goes into the top byte over white, so 0x80 becomes 0x80FFFFFF.
        for (int row = 0; row < int(bitmap.rows); ++row)
            for (int col = 0; col < int(bitmap.width); ++col)
                pages[page][size_t((y[page] + row) * kSide + x[page] + col)] =
                    uint32_t(bitmap.buffer[row * bitmap.pitch + col]) << 24 | 0xFFFFFFu;
        // The space's code is written as an entity so that no reader could take it for layout.
        const std::wstring code = c == L' ' ? L"&nbsp;" : Mire::XmlEscape(std::wstring(1, c));
        // The corners sx2 and sy2 are inclusive, hence the - 1. The y offset runs from the line's
        // top to the glyph's top, and adding the page number pushes digits one pixel lower.
        chars += Mire::FormatString(
            L"    <Char code=\"%s\" graphic_id=\"%d\" sx1=\"%d\" sy1=\"%d\" sx2=\"%d\" "
            L"sy2=\"%d\" advance=\"%ld\" x_offset=\"%d\" y_offset=\"%d\"/>\n",
            code.c_str(), page, x[page], y[page], x[page] + w - 1, y[page] + h - 1,
            long(face->glyph->advance.x >> 6), 0, ascent - int(face->glyph->bitmap_top) + page);
        x[page] += w + 1;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    for (int page = 0; page < 2; ++page)
        PictureTest::WritePicture(dir + "/test_font_" + std::to_string(page) + ".png", kSide, kSide,
                                  pages[page]);
    const std::wstring xml = L"<?xml version=\"1.0\"?>\n"
                             L"<GlyphFont name=\"Test Mono\" style=\"Regular\" size=\"14\" ascent=\"11\" "
                             L"descent=\"3\" height=\"17\">\n"
                             L"  <ImagePlanes>\n"
                             L"    <Plane id=\"0\" path=\"test_font_0.png\"/>\n"
                             L"    <Plane id=\"1\" path=\"test_font_1.png\"/>\n"
                             L"  </ImagePlanes>\n"
                             L"  <FontTable>\n" +
                             chars + L"  </FontTable>\n</GlyphFont>\n";
    const std::string path = dir + "/test_font.xml";
    return MireTest::WriteFileBytes(path, Mire::NarrowString(xml)) ? path : "";
}

} // namespace TextTest
