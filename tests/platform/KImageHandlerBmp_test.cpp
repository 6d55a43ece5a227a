// BMP decoding from files written here from known pixels and from hand-made run-length streams, the
// bounds checks, and encoding.
#include "tests/platform/ImageTestSupport.h"

#include <gtest/gtest.h>

using namespace ImageTest;

// Checks the engine's BMP reader and writer against pixels that are known beforehand. The decoding
// tests build a file in memory with MakeBmp, or with MakeBmpRaw when the pixel data is given byte
// by byte, pass it to Decode and compare size, alpha flag and pixels, top row first. The refusal
// test damages a good file one field at a time and also checks what was logged. The encoding test
// compares raw bytes, then decodes them again, so it relies on the decoder that the earlier tests
// cover.
TEST(KImageHandlerBmp, DecodesEveryDepthAndHeader) {
    // At 1, 4, 8, 16 and 24 bits a row of 13 pixels takes 2, 7, 13, 26 and 39 bytes, stored as 4,
    // 8, 16, 28 and 40.
    const int w = 13, h = 5; // rows that need padding at every depth
    const struct {
        const char *name;
        BmpOptions options;
        int colors; // 0: a full-colour pattern
    } cases[] = {
        {"1-bit", {.bits = 1}, 2},
        {"4-bit", {.bits = 4}, 16},
        {"8-bit", {.bits = 8}, 200},
        {"8-bit top-down", {.bits = 8, .topDown = true}, 40},
        {"16-bit 5-5-5", {.bits = 16}, 0},
        {"16-bit 5-5-5 bit fields", {.bits = 16, .bitfields = true}, 0},
        {"16-bit 5-6-5 bit fields", {.bits = 16, .bitfields = true, .fields565 = true}, 0},
        {"24-bit", {.bits = 24}, 0},
        {"24-bit top-down", {.bits = 24, .topDown = true}, 0},
        {"32-bit", {.bits = 32}, 0},
        {"32-bit bit fields", {.bits = 32, .bitfields = true}, 0},
        {"32-bit bit fields, red in the top byte", {.bits = 32, .bitfields = true, .fieldsXbgr = true}, 0},
        {"core header 1-bit", {.bits = 1, .core = true}, 2},
        {"core header 4-bit", {.bits = 4, .core = true}, 9},
        {"core header 8-bit", {.bits = 8, .core = true}, 256},
        {"core header 24-bit", {.bits = 24, .core = true}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A plain 32-bit file is expected to report alpha too, not just one with bit fields; the
        // layout with red in the top byte is the exception among the 32-bit cases.
        const bool alpha = c.options.bits == 32 && !c.options.fieldsXbgr;
        const Pixels px = c.colors ? PalettePattern(w, h, c.colors) : Pattern(w, h, alpha);
        const Decoded d = Decode(K_IMAGE_BMP, MakeBmp(w, h, px, c.options));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.w, w);
        EXPECT_EQ(d.h, h);
        EXPECT_EQ(d.alpha, alpha);
        // The source pixels can't serve as the expected value directly: a 16-bit file keeps only 5
        // or 6 bits of a channel.
        EXPECT_EQ(d.px, BmpExpected(px, c.options));
    }
}

// Ten pixels spill two bits into a second byte, so a row length of 10 / 8 = 1 would lose pixels 8
// and 9. Pixel 8 of the top row is white, and the two rows have different patterns, so swapped
// rows fail as well.
TEST(KImageHandlerBmp, OneBitRowOfTenPixelsReadsTwoBytes) {
    Pixels px(10 * 2);
    for (int i = 0; i < 20; i++)
        px[i] = i % 3 ? Rgba(255, 255, 255) : Rgba(0, 0, 0);
    const Bytes file = MakeBmp(10, 2, px, {.bits = 1});
    // File header, information header, two table entries of 4 bytes, and two rows of 2 bytes each
    // padded to 4: 70 bytes.
    ASSERT_EQ(file.size(), 14u + 40 + 2 * 4 + 2 * 4);
    EXPECT_EQ(Decode(K_IMAGE_BMP, file).px, px);
}

namespace {
const Pixels kTable = {Rgba(0, 0, 0),   Rgba(255, 0, 0), Rgba(0, 255, 0),
                       Rgba(0, 0, 255), Rgba(9, 9, 9),   Rgba(7, 7, 7)};
// These copy from kTable while the program starts, so they must stay below it in this file. The
// position in the table is the index used in the streams: 1 gives R, 4 gives N.
const uint32_t K = kTable[0], R = kTable[1], G = kTable[2], B = kTable[3], N = kTable[4], S = kTable[5];
} // namespace

// Streams fill the bottom row first, so the first codes match the end of the expected list. In the
// first case 3, 1, 1, 2 gives R R R G; the absolute run 0, 3 copies 1, 2, 3 and has a padding byte
// to reach an even length; the delta 0, 2, 2, 0 skips two pixels, which stay K. In the RLE4 case
// 5, 0x12 alternates nibbles 1 and 2 into R G R G R.
TEST(KImageHandlerBmp, RunLengthStreams) {
    const struct {
        const char *name;
        int w, h, bits, compression;
        Bytes data;
        Pixels expected; // top row first
    } cases[] = {
        {"RLE8: full row then end of line, absolute run, delta, end of picture",
         4,
         3,
         8,
         1,
         {3, 1, 1, 2, 0, 0, /**/ 0, 3, 1, 2, 3, 0, 0, 0, /**/ 0, 2, 2, 0, 2, 3, 0, 1},
         {K, K, B, B, /**/ R, G, B, K, /**/ R, R, R, G}},
        {"RLE8: a run longer than the row goes on in the next row; data ends when the rows are done",
         4,
         2,
         8,
         1,
         {6, 2, 2, 3},
         {G, G, B, B, /**/ G, G, G, G}},
        {"RLE8: a delta past the picture ends it without writing outside",
         2,
         2,
         8,
         1,
         {1, 4, 0, 2, 200, 200, 9, 1},
         {K, K, /**/ N, K}},
        {"RLE4: alternating nibbles and a padded absolute run",
         5,
         2,
         4,
         2,
         {5, 0x12, 0, 0, /**/ 0, 5, 0x34, 0x51, 0x20, 0, 0, 1},
         {B, N, S, R, G, /**/ R, G, R, G, R}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(K_IMAGE_BMP, MakeBmpRaw(c.w, c.h, c.bits, c.compression, kTable, c.data));
        ASSERT_TRUE(d.ok);
        EXPECT_FALSE(d.alpha);
        EXPECT_EQ(d.px, c.expected);
    }
}

TEST(KImageHandlerBmp, TablesAndUnknownFieldsNeverShowStaleMemory) {
    // An index whose table entry lies past the end of the file is opaque black, also right after a
    // picture that had a colour there.
    const Bytes red200 = MakeBmpRaw(1, 1, 8, 0, Pixels(201, Rgba(255, 0, 0)), {200, 0, 0, 0});
    // This has to pass before the next check means anything: it puts red at index 200, the colour
    // that a table left over from this picture would show.
    ASSERT_EQ(Decode(K_IMAGE_BMP, red200).px, Pixels{Rgba(255, 0, 0)});
    EXPECT_EQ(Decode(K_IMAGE_BMP, MakeBmpRaw(1, 1, 8, 0, {}, {200, 0, 0, 0})).px, Pixels{Rgba(0, 0, 0)});

    // Bit-field masks other than the known ones: accepted, every pixel zero.
    Bytes odd = MakeBmp(3, 2, Pattern(3, 2, true), {.bits = 32, .bitfields = true});
    // The masks follow the 14 and 40 bytes of headers, so this changes the low byte of the first
    // mask and leaves the others alone.
    odd[54] = 0x0F;
    const Decoded d = Decode(K_IMAGE_BMP, odd);
    ASSERT_TRUE(d.ok);
    EXPECT_FALSE(d.alpha);
    // Zero in all four channels, unlike the opaque black expected for a missing table entry.
    EXPECT_EQ(d.px, Pixels(6, 0));
}

TEST(KImageHandlerBmp, RefusesBadFiles) {
    const Bytes good = MakeBmp(5, 3, Pattern(5, 3, false), {.bits = 24});
    // Overwrites bytes of a copy from offset `at` on, with no bounds check, so the offsets must
    // lie inside the 102 bytes of the good file. Numbers are little-endian: 0xA0, 0x86, 0x01, 0 at
    // the width's offset 18 is 100000. Three bytes at 28 cover the bit depth and the low byte of
    // the compression method.
    const auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes file = good;
        for (uint8_t b : bytes)
            file[at++] = b;
        return file;
    };
    // Two full rows, then two of the four pixels of the third, with neither the rest of the row
    // nor an end code.
    const Bytes rle = MakeBmpRaw(4, 3, 8, 1, kTable, {4, 1, 0, 0, 4, 2, 0, 0, 2, 3});
    const struct {
        const char *name;
        Bytes file;
        const char *line; // nullptr: refused without a line
    } cases[] = {
        {"no BM", with(0, {'M', 'B'}), nullptr},
        {"shorter than a file header", Bytes(good.begin(), good.begin() + 13), nullptr},
        {"information header size 20", with(14, {20}), nullptr},
        {"information header cut", Bytes(good.begin(), good.begin() + 16), "BMP: file is too short"},
        {"40-byte header cut", Bytes(good.begin(), good.begin() + 50), "BMP: file is too short"},
        {"pixels cut", Bytes(good.begin(), good.end() - 4), "BMP: file is too short"},
        {"data offset past the end", with(10, {0xFF, 0xFF, 0, 0}), "BMP: file is too short"},
        {"2-bit", with(28, {2}), "BMP: unsupported bit depth of 2 for uncompressed data"},
        {"RLE8 of 4 bits", with(28, {4, 0, 1}), "BMP: unsupported bit depth of 4 for RLE8 method"},
        {"RLE4 of 8 bits", with(28, {8, 0, 2}), "BMP: unsupported bit depth of 8 for RLE4 method"},
        {"bit fields of 24 bits", with(30, {3}), "BMP: unsupported bit depth of 24 for bitfields method"},
        {"compression 7", with(30, {7}), "BMP: unsupported compression method 7"},
        {"too wide", with(18, {0xA0, 0x86, 0x01, 0}), "BMP: invalid picture size 100000x3"},
        {"zero width", with(18, {0, 0, 0, 0}), "BMP: invalid picture size 0x3"},
        {"most negative height", with(22, {0, 0, 0, 0x80}), "BMP: invalid picture size 5x2147483648"},
        {"negative width", with(18, {0xFF, 0xFF, 0xFF, 0xFF}), "BMP: invalid picture size -1x3"},
        {"run-length data cut", rle, "BMP: end of file met while decompressing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, made before decoding, keeps a line logged by one case from
        // satisfying the next.
        LogCapture log;
        EXPECT_FALSE(Decode(K_IMAGE_BMP, c.file).ok);
        if (c.line)
            EXPECT_TRUE(log.HasLine(c.line)) << log.Text();
        else
            EXPECT_TRUE(log.Messages().empty()) << log.Text();
    }
}

TEST(KImageHandlerBmp, EncodesPaddedRowsBottomFirst) {
    const Pixels px = Pattern(3, 2, false);
    const Bytes file = Encode(K_IMAGE_BMP, 3, 2, false, px);
    // Three pixels of 3 bytes are 9, padded to 12 a row. The total of 78 is also the size field in
    // the header below.
    ASSERT_EQ(file.size(), 54u + 2 * 12);
    const Bytes header(file.begin(), file.begin() + 54);
    const Bytes expectedHeader = {'B', 'M', 78,   0,    0, 0, 0,    0,    0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                  3,   0,   0,    0,    2, 0, 0,    0,    1, 0, 24, 0, 0, 0, 0,  0, 0, 0,
                                  0,   0,   0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0};
    EXPECT_EQ(header, expectedHeader);
    // The bottom image row comes first: 9 bytes of pixels, then 3 zero bytes.
    EXPECT_EQ(file[54], Blue(px[3]));
    // px[3] is the first pixel of the second row, as the picture is 3 wide. Its channels are
    // stored blue, green, red.
    EXPECT_EQ(file[56], Red(px[3]));
    EXPECT_EQ(Bytes(file.begin() + 63, file.begin() + 66), Bytes(3, 0));
    EXPECT_EQ(Decode(K_IMAGE_BMP, file).px, px);

    const Pixels withAlpha = Pattern(3, 2, true);
    const Bytes file32 = Encode(K_IMAGE_BMP, 3, 2, true, withAlpha);
    // Rows of 3 pixels of 4 bytes need no padding, so the size equals that of the 24-bit file, and
    // the depth at byte 28 tells the two apart. It also leaves no room for masks between header
    // and pixels.
    ASSERT_EQ(file32.size(), 54u + 2 * 12);
    EXPECT_EQ(file32[28], 32);
    const Decoded d = Decode(K_IMAGE_BMP, file32);
    EXPECT_TRUE(d.alpha);
    EXPECT_EQ(d.px, withAlpha);
}

// GoogleTest skips tests with the DISABLED_ prefix unless told to run them, so a normal run writes
// no corpus. The two run-length samples repeat streams from RunLengthStreams; a change there has
// to be copied here by hand.
TEST(KImageHandlerBmp, DISABLED_WriteCorpus) {
    const Pixels px = PalettePattern(11, 4, 4), alpha = Pattern(11, 4, true);
    WriteCorpus("image_bmp",
                {{"bits1", MakeBmp(11, 4, PalettePattern(11, 4, 2), {.bits = 1})},
                 {"bits4core", MakeBmp(11, 4, px, {.bits = 4, .core = true})},
                 {"bits8top", MakeBmp(11, 4, px, {.bits = 8, .topDown = true})},
                 {"bits16565", MakeBmp(11, 4, px, {.bits = 16, .bitfields = true, .fields565 = true})},
                 {"bits24", MakeBmp(11, 4, px, {.bits = 24})},
                 {"bits32", MakeBmp(11, 4, alpha, {.bits = 32, .bitfields = true})},
                 {"rle8", MakeBmpRaw(4, 3, 8, 1, kTable,
                                     {3, 1, 1, 2, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 2, 0, 2, 3, 0, 1})},
                 {"rle4", MakeBmpRaw(5, 2, 4, 2, kTable, {5, 0x12, 0, 0, 0, 5, 0x34, 0x51, 0x20, 0, 0, 1})}});
}
