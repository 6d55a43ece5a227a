// TGA decoding from files written here from known pixels, the packet and bounds checks, and encoding.
#include "tests/platform/ImageTestSupport.h"

#include <gtest/gtest.h>

using namespace ImageTest;

// Decodes TGA files that MakeTga builds from known pixels and compares the result with
// TgaExpected, which allows for what each format loses. The other tests start from such a file and
// change it by byte offset: 1 says whether there is a colour map, 2 is the image type, 12 to 15
// hold the size, 16 the depth and 17 the origin bits. Refusals are checked by their log line, and
// encoding by header bytes and a decode of the result.
TEST(KImageHandlerTga, DecodesEveryDepthLayoutAndPacking) {
    const int w = 37, h = 11; // rows longer than no packet, odd sizes
    struct Case {
        const char *name;
        TgaOptions options;
        // Picks the source picture: PalettePattern when true, Pattern otherwise. An 8-bit map
        // holds at most 256 colours and the picture has 37 * 11 = 407 pixels, so the mapped cases
        // need repeating colours.
        bool palette;
    } cases[] = {
        {"8-bit colour map", {.depth = 8}, true},
        {"8-bit colour map, RLE", {.depth = 8, .rle = true}, true},
        {"8-bit grey", {.depth = 8, .grey = true}, false},
        {"8-bit grey, RLE, top first", {.depth = 8, .rle = true, .topFirst = true, .grey = true}, true},
        {"16-bit", {.depth = 16}, false},
        {"16-bit RLE", {.depth = 16, .rle = true}, true},
        {"24-bit", {.depth = 24}, false},
        {"24-bit top first", {.depth = 24, .topFirst = true}, false},
        {"24-bit RLE, right to left", {.depth = 24, .rle = true, .rightToLeft = true}, true},
        {"32-bit", {.depth = 32}, false},
        {"32-bit RLE, top first, right to left",
         {.depth = 32, .rle = true, .topFirst = true, .rightToLeft = true},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Palette patterns repeat colours, so RLE files hold runs as well as raw packets.
        const Pixels px = c.palette ? PalettePattern(w, h, 5) : Pattern(w, h, c.options.depth == 32);
        const Decoded d = Decode(K_IMAGE_TGA, MakeTga(w, h, px, c.options));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.w, w);
        EXPECT_EQ(d.h, h);
        EXPECT_EQ(d.alpha, c.options.depth == 32);
        EXPECT_EQ(d.px, TgaExpected(px, c.options));
    }
}

TEST(KImageHandlerTga, OriginBitTurnsThePictureOver) {
    const Pixels px = Pattern(4, 3, true);
    Bytes file = MakeTga(4, 3, px, {.depth = 32, .topFirst = true});
    // 0x28 is 0x20, top row first, plus 0x08, eight alpha bits. Writing 0x08 below clears the
    // origin bit and nothing else.
    ASSERT_EQ(file[17], 0x28);
    const Decoded top = Decode(K_IMAGE_TGA, file);
    file[17] = 0x08;
    const Decoded bottom = Decode(K_IMAGE_TGA, file);
    ASSERT_TRUE(top.ok && bottom.ok);
    EXPECT_EQ(top.px, px);
    // Read as bottom first, the same rows come out reversed: decoded row 0 is source row 2, and
    // row 1 stays in place.
    for (int y = 0; y < 3; y++)
        EXPECT_EQ(Pixels(bottom.px.begin() + y * 4, bottom.px.begin() + y * 4 + 4),
                  Pixels(px.begin() + (2 - y) * 4, px.begin() + (2 - y) * 4 + 4));
}

TEST(KImageHandlerTga, SixteenBitWhite) {
    Bytes file = MakeTga(1, 1, {0}, {.depth = 16});
    // The last two bytes are the only pixel, little-endian 0x7FFF: five bits of 31 per colour.
    // Each is shifted up by three, giving 248 rather than 255, and alpha is 255 although the top
    // bit is clear.
    file[file.size() - 2] = 0xFF;
    file[file.size() - 1] = 0x7F;
    EXPECT_EQ(Decode(K_IMAGE_TGA, file).px, Pixels{Rgba(248, 248, 248, 255)});
}

TEST(KImageHandlerTga, ColourTablesBelongToOneDecode) {
    // A colour-mapped picture first, then 8-bit pictures without a map: they must not see its colours.
    const Pixels colours = {Rgba(200, 10, 10), Rgba(10, 200, 10)};
    // Decoded only so that a colour table left behind by it would show up in the decodes below.
    ASSERT_TRUE(Decode(K_IMAGE_TGA, MakeTga(2, 1, colours, {.depth = 8})).ok);

    Bytes unmapped = MakeTga(2, 1, colours, {.depth = 8}); // indices 0 and 1
    unmapped[1] = 0;                                       // no colour map ...
    // Removes the map itself, two entries of three bytes. It starts at 21, after the 18-byte
    // header and three bytes of identification.
    unmapped.erase(unmapped.begin() + 21, unmapped.begin() + 27);
    // Without a map both indices decode to black, not to the colours of the picture decoded
    // before.
    EXPECT_EQ(Decode(K_IMAGE_TGA, unmapped).px, Pixels(2, Rgba(0, 0, 0)));

    unmapped[2] = 3; // ... and as grey-scale the bytes are grey levels
    EXPECT_EQ(Decode(K_IMAGE_TGA, unmapped).px, (Pixels{Rgba(0, 0, 0), Rgba(1, 1, 1)}));
}

TEST(KImageHandlerTga, RefusesBadFilesWithALogLine) {
    const Bytes good = MakeTga(6, 4, Pattern(6, 4, false), {.depth = 24});
    // Overwrites consecutive bytes in a copy, so good stays intact for the next case. Numbers are
    // little-endian: 0x20, 0x4E at offset 12 is a width of 0x4E20 = 20000.
    const auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes file = good;
        for (uint8_t b : bytes)
            file[at++] = b;
        return file;
    };
    // A 640-pixel RLE row: raw packets up to column 638, then a run of 5.
    Bytes wide = MakeTga(640, 1, Pixels(640, Rgba(1, 2, 3)), {.depth = 24, .rle = true});
    // Keeps the header and identification and drops the pixel data, which is rebuilt by hand
    // below.
    wide.resize(21);
    for (int column = 0; column < 638; column += 128) {
        const int n = std::min(128, 638 - column);
        // A raw packet stores its length minus one: four packets of 128 (byte 127), then one of
        // 126 (byte 125), which makes 638.
        wide.push_back(uint8_t(n - 1));
        wide.insert(wide.end(), size_t(n) * 3, 9);
    }
    // 0x84 is the run flag 0x80 plus 5 - 1. The run would end at column 643 in a row of 640.
    wide.insert(wide.end(), {0x84, 1, 2, 3});
    const Bytes rle = MakeTga(6, 4, PalettePattern(6, 4, 3), {.depth = 24, .rle = true});

    // Map length and picture size are read as signed 16-bit numbers: 0xFF00 is -256 and 0xFFFD is
    // -3. The map said to run past the end claims 0x1010 = 4112 entries.
    const struct {
        const char *name;
        Bytes file;
        const char *line;
    } cases[] = {
        {"header cut", Bytes(good.begin(), good.begin() + 17), "TGA: file is too short"},
        {"identification cut", Bytes(good.begin(), good.begin() + 19), "TGA: file is too short"},
        {"pixels cut by a byte", Bytes(good.begin(), good.end() - 1), "TGA: file is too short"},
        {"colour map past the end", with(1, {1, 1, 0, 0, 0x10, 0x10, 24}), "TGA: file is too short"},
        {"negative colour map", with(1, {1, 1, 0, 0, 0x00, 0xFF, 24}), "TGA: invalid color map length -256"},
        {"16-bit colour map", with(1, {1, 1, 0, 0, 2, 0, 16}),
         "TGA: unsupported color map entry size of 16 bits"},
        {"12-bit pixels", with(16, {12}), "TGA: unsupported pixel depth of 12"},
        {"zero width", with(12, {0, 0}), "TGA: invalid picture size 0x4"},
        {"negative height", with(14, {0xFD, 0xFF}), "TGA: invalid picture size 6x-3"},
        {"too wide", with(12, {0x20, 0x4E}), "TGA: invalid picture size 20000x4"},
        {"packet across the row end", wide,
         "TGA: decompressing past the end of the current scanline at 638,0; length was 5"},
        {"RLE data cut", Bytes(rle.begin(), rle.end() - 2), "TGA: end of file met while decompressing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(Decode(K_IMAGE_TGA, c.file).ok);
        EXPECT_TRUE(log.HasLine(c.line)) << log.Text();
    }
}

TEST(KImageHandlerTga, EncodesBottomRowFirstWithOrWithoutAlpha) {
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha);
        const Pixels px = Pattern(5, 3, alpha);
        const Bytes file = Encode(K_IMAGE_TGA, 5, 3, alpha, px);
        // An 18-byte header and bare pixels, with no identification or padding: 63 bytes without
        // alpha, 78 with it.
        ASSERT_EQ(file.size(), 18u + 5 * 3 * (alpha ? 4 : 3));
        EXPECT_EQ(file[2], 2);
        EXPECT_EQ(file[16], alpha ? 32 : 24);
        // Zero means bottom row first and also declares no alpha bits, so the alpha flag checked
        // below has to come from the depth of 32.
        EXPECT_EQ(file[17], 0);
        // The first stored pixel is the bottom-left one, blue first.
        EXPECT_EQ(file[18], Blue(px[10]));
        // px[10] is column 0 of row 2, the last of three rows of five pixels. Its bytes are blue,
        // green, red, so red is at 18 + 2.
        EXPECT_EQ(file[20], Red(px[10]));
        const Decoded d = Decode(K_IMAGE_TGA, file);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.alpha, alpha);
        EXPECT_EQ(d.px, alpha ? px : TgaExpected(px, {.depth = 24}));
    }
    LogCapture log;
    bool ok = true;
    // 40000 is more than a signed 16-bit size can hold (32767), so the encoder must refuse it
    // rather than write a width that reads back as negative.
    Encode(K_IMAGE_TGA, 40000, 1, false, Pixels(40000), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.HasLine("TGA: picture too large to encode (40000x1)"));
}

// Left out of normal runs by the DISABLED_ prefix. Only the 32-bit sample uses the picture with
// alpha.
TEST(KImageHandlerTga, DISABLED_WriteCorpus) {
    const Pixels px = PalettePattern(9, 5, 4), alpha = Pattern(9, 5, true);
    WriteCorpus("image_tga",
                {{"map8", MakeTga(9, 5, px, {.depth = 8})},
                 {"grey8rle", MakeTga(9, 5, px, {.depth = 8, .rle = true, .grey = true})},
                 {"rgb16rle", MakeTga(9, 5, px, {.depth = 16, .rle = true})},
                 {"rgb24top", MakeTga(9, 5, px, {.depth = 24, .topFirst = true, .rightToLeft = true})},
                 {"rgba32rle", MakeTga(9, 5, alpha, {.depth = 32, .rle = true})}});
}
