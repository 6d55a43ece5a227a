// Fuzz target for the bitmap-font glyph-table reader: opens the input as a "GlyphFont" XML file (no image
// cache, so planes are read but not loaded), prepares the face and measures and lays out text with it.
// Checks that no record ends the glyph array early and that every glyph found carries the code asked for
// and a page of the eight.
#include "media/KText.h"
#include "media/MireFont.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("mire-glyph-fuzz-" + std::to_string(getpid()) + ".xml"))
            .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    }
    KText::pageAndOffsetMode = size % 2 == 0;
    Mire::MireFont font;
    if (font.OpenFont(std::wstring(path.begin(), path.end()))) {
        auto *face = dynamic_cast<KText *>(font.GetFace());
        if (!face) __builtin_trap();
        std::wstring text;
        for (const KTextGlyph &glyph : font.GetGlyphTable()) {
            if (glyph.code == 0) __builtin_trap();
            const long index = face->findGlyph(glyph.code);
            if (index >= 0) {
                const KTextGlyph &found = font.GetGlyphTable()[size_t(index)];
                if (found.code != glyph.code || found.page < 0 || found.page > 7) __builtin_trap();
            } else if (glyph.page >= 0 && glyph.page <= 7) {
                __builtin_trap();
            }
            if (text.size() < 64) text += wchar_t(glyph.code);
        }
        text += L" x\ny";
        font.StringWidth(text);
        font.GetHeight();
        font.GetLineHeight();
        for (wchar_t c : text)
            font.CharWidth(c);
        face->getStringWidth(text.c_str(), 1.5f, 2, K_TEXT_UTF32);
        face->hitTestCharF(text.c_str(), 0, 0, 3, 1, 40, true, K_TEXT_UTF32);
        float left = 0, right = 0;
        face->getCharPositionF(text.c_str(), 0, 0, 0, 0, 3, &left, &right, K_TEXT_UTF32);
        KText::defaultEncoding = K_TEXT_UTF32;
        face->getMultilineHeight(text.c_str(), 0, 60, 0, 3, 0, 12);
        face->hitTestMultiline(text.c_str(), 0, 0, 60, 200, 0, 0, 0, 0, 12, 20, 15);
        KText::defaultEncoding = K_TEXT_8BIT;
    }
    std::filesystem::remove(path);
    return 0;
}
