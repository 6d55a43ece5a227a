// PNG decoding of files written here with libpng from known samples (every colour type, depth,
// transparency and interlacing), the CgBI variant, refusals, and encoding.
#include "tests/platform/ImageTestSupport.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace ImageTest;

namespace {

// Writes PNG files from generated samples and works out separately which pixels they must decode
// to, so the decoder is checked against arithmetic done here. MakePng draws the samples, derives
// the expected pixels, packs the rows and passes them to WritePng, which drives libpng and
// collects the file through WriteToVector. Files with a CgBI chunk or a false size are assembled
// chunk by chunk with PutChunk. The tests compare pixels, alpha flag and log lines, and check
// encoding by decoding its result again.
struct PngLayout {
    const char *name;
    int colorType;
    // Bits per sample, not per pixel: RGB at depth 16 takes 48 bits a pixel. For a palette it is
    // the size of the index.
    int depth;
    bool interlaced = false;
    bool transparency = false; // tRNS: the first palette entries, or the colour of pixel 0
};

// Gives the samples stored per pixel. A palette picture has one, the index, whatever its colours;
// the default covers RGBA, the one colour type left.
int ChannelsOf(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// libpng's write callback. The io pointer is the Bytes given to png_set_write_fn, and each call
// appends to it, so the file grows in the order libpng emits it.
void WriteToVector(png_structp png, png_bytep data, size_t length) {
    auto *out = static_cast<Bytes *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Expects rows already packed at the layout's depth and in big-endian order, since no libpng
// transformation is turned on here. An empty palette means that no PLTE is written. After a libpng
// error, file keeps whatever had been written so far.
void WritePng(Bytes &file, int w, int h, const PngLayout &layout, const std::vector<png_color> &palette,
              std::vector<uint8_t> &paletteAlpha, png_color_16 &key, std::vector<Bytes> &rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng's default one jumps here, so this has to be set before
    // the calls below that can fail.
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng could not write the fixture";
        png_destroy_write_struct(&png, &info);
        return;
    }
    png_set_write_fn(png, &file, WriteToVector, nullptr);
    png_set_IHDR(png, info, uint32_t(w), uint32_t(h), layout.depth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette and transparency must both be set before png_write_info, which writes them out ahead
    // of the image data.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (layout.transparency) {
        if (layout.colorType == PNG_COLOR_TYPE_PALETTE)
            png_set_tRNS(png, info, paletteAlpha.data(), int(paletteAlpha.size()), nullptr);
        else
            png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // png_write_image needs all the rows at once because Adam7 goes over the picture in seven
    // passes. The pointers refer to the caller's rows, which must stay in place until it returns.
    std::vector<png_bytep> pointers;
    for (Bytes &r : rows)
        pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

// The file, and the pixels a decoder must make of it (with the alpha flag it must set).
struct PngFixture {
    Bytes file;
    Pixels expected;
    bool alpha = false;
};

// Sample i belongs to pixel i / channels, counted along the rows from the top. The expected pixels
// and the packed rows both come from this one array, and the expectation never goes through
// libpng.
PngFixture MakePng(int w, int h, const PngLayout &layout) {
    // The largest sample at this depth: 1 at depth 1, 15 at depth 4, 65535 at depth 16.
    const int channels = ChannelsOf(layout.colorType), maximum = (1 << layout.depth) - 1;
    std::vector<uint16_t> samples(size_t(w) * h * channels);
    // The remainder keeps every sample within its depth: at depth 2 the values run from 0 to 3.
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] = uint16_t(Pattern(1, 1, true, uint32_t(i * 3 + layout.depth))[0] % (maximum + 1));

    std::vector<png_color> palette;
    // Makes maximum + 1 entries, so every index that can be drawn has a colour: 16 at depth 4. For
    // other colour types the condition fails at once and the palette stays empty.
    for (int i = 0; i <= maximum && layout.colorType == PNG_COLOR_TYPE_PALETTE; i++) {
        const uint32_t c = PalettePattern(1, 1, 1, uint32_t(i + 90))[0];
        palette.push_back({uint8_t(Red(c)), uint8_t(Green(c)), uint8_t(Blue(c))});
    }
    // Index 0 is fully transparent, 1 and 2 partly, and the rest opaque. PNG allows no more
    // entries here than the palette has, so a transparent palette layout needs a depth of at least
    // 2.
    std::vector<uint8_t> paletteAlpha = {0, 77, 200};
    png_color_16 key{};
    // Taking the key from pixel 0 makes sure that at least one pixel is transparent. libpng reads
    // gray for grey pictures and red, green and blue for RGB, so both forms are filled.
    key.gray = key.red = samples[0];
    if (channels >= 3) key.green = samples[1], key.blue = samples[2];

    // Independent expectation: scale each sample to 8 bits the way the format defines it.
    const auto to8 = [&](uint32_t v) { return layout.depth == 16 ? v >> 8 : v * 255 / uint32_t(maximum); };
    PngFixture f;
    // Follows from the layout alone: a file with tRNS must set the flag whichever pixels turn out
    // transparent.
    f.alpha = layout.transparency || (layout.colorType & PNG_COLOR_MASK_ALPHA);
    for (size_t p = 0; p < size_t(w) * h; p++) {
        const uint16_t *s = &samples[p * channels];
        uint32_t pixel = 0;
        // to8 turns a 2-bit sample of 2 into 2 * 255 / 3 = 170, and a 16-bit 0x1234 into its high
        // byte 0x12. Palette colours are 8-bit already and skip it.
        switch (layout.colorType) {
        case PNG_COLOR_TYPE_PALETTE: {
            const png_color c = palette[s[0]];
            const uint32_t a = layout.transparency && s[0] < paletteAlpha.size() ? paletteAlpha[s[0]] : 255;
            pixel = Rgba(c.red, c.green, c.blue, a);
            break;
        }
        case PNG_COLOR_TYPE_GRAY:
            // The key is compared at full depth, before scaling. At 16 bits, 0x1234 and 0x1235
            // both scale to 0x12, yet only the one equal to the key is transparent.
            pixel = Rgba(to8(s[0]), to8(s[0]), to8(s[0]), layout.transparency && s[0] == key.gray ? 0 : 255);
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            pixel = Rgba(to8(s[0]), to8(s[0]), to8(s[0]), to8(s[1]));
            break;
        case PNG_COLOR_TYPE_RGB: {
            // All three samples must match; a pixel that shares one or two of them with the key
            // stays opaque.
            const bool keyed =
                layout.transparency && s[0] == key.red && s[1] == key.green && s[2] == key.blue;
            pixel = Rgba(to8(s[0]), to8(s[1]), to8(s[2]), keyed ? 0 : 255);
            break;
        }
        default:
            pixel = Rgba(to8(s[0]), to8(s[1]), to8(s[2]), to8(s[3]));
        }
        f.expected.push_back(pixel);
    }

    // Pack the samples into rows by hand, most significant bits first, 16-bit big-endian.
    const size_t rowBytes = (size_t(w) * channels * layout.depth + 7) / 8;
    // The zero fill matters, because samples below 16 bits are ORed into place.
    std::vector<Bytes> rows(h, Bytes(rowBytes, 0));
    for (int y = 0; y < h; y++)
        for (int i = 0; i < w * channels; i++) {
            const uint32_t v = samples[size_t(y) * w * channels + i];
            if (layout.depth == 16) {
                rows[y][i * 2] = uint8_t(v >> 8);
                rows[y][i * 2 + 1] = uint8_t(v);
            } else {
                const size_t bit = size_t(i) * layout.depth;
                // At depth 4, sample 0 is shifted by 4 into the high half of byte 0, and sample 1
                // (bit 4) by 0 into the low half. Depths 1, 2, 4 and 8 divide 8, so no sample
                // crosses a byte.
                rows[y][bit / 8] |= uint8_t(v << (8 - layout.depth - bit % 8));
            }
        }
    WritePng(f.file, w, h, layout, palette, paletteAlpha, key, rows);
    return f;
}

// Appends one complete chunk: length, type, body and check value. type must have at least four
// characters, and exactly four are used.
void PutChunk(Bytes &to, const char *type, const Bytes &body) {
    const uint32_t n = uint32_t(body.size());
    // The length counts the body only, not the type or the check value.
    Bytes chunk = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    // The check value covers type and body but not the length, so the first four bytes are
    // skipped.
    const uLong crc = crc32(0, chunk.data() + 4, uInt(chunk.size() - 4));
    chunk.insert(chunk.end(), {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
    to.insert(to.end(), chunk.begin(), chunk.end());
}

// A PNG with a "CgBI" chunk of the given length ahead of the header and the given stored samples
// (filter byte 0 on every row), compressed as raw deflate for a proper marker, zlib otherwise.
Bytes MakeCgbi(int w, int h, bool alpha, const Bytes &samples, uint32_t markerLength) {
    Bytes raw;
    const size_t rowBytes = size_t(w) * (alpha ? 4 : 3);
    for (int y = 0; y < h; y++) {
        // Filter byte 0 means the row is stored as it is, so the samples given are exactly what
        // the decoder sees after inflating.
        raw.push_back(0);
        raw.insert(raw.end(), samples.begin() + y * rowBytes, samples.begin() + (y + 1) * rowBytes);
    }
    z_stream z{};
    // Negative window bits make zlib write raw deflate, without its two-byte header and closing
    // checksum; 15 gives the ordinary zlib stream of a standard PNG.
    deflateInit2(&z, 9, Z_DEFLATED, markerLength == 4 ? -15 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives an upper limit for the packed size, so the single deflate call with
    // Z_FINISH has room to complete. The buffer is then cut to the bytes really produced.
    Bytes packed(deflateBound(&z, uLong(raw.size())));
    z.next_in = raw.data();
    z.avail_in = uInt(raw.size());
    z.next_out = packed.data();
    z.avail_out = uInt(packed.size());
    deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);

    Bytes file = {137, 80, 78, 71, 13, 10, 26, 10};
    PutChunk(file, "CgBI", Bytes(markerLength, 0x50));
    // Width and height fill only the lowest of their four bytes, so neither may exceed 255. Depth
    // is 8, and colour type 6 is RGBA, 2 RGB.
    PutChunk(file, "IHDR", {0, 0, 0, uint8_t(w), 0, 0, 0, uint8_t(h), 8, uint8_t(alpha ? 6 : 2), 0, 0, 0});
    // Split the data over two chunks, as writers do for large pictures.
    const size_t half = packed.size() / 2;
    PutChunk(file, "IDAT", Bytes(packed.begin(), packed.begin() + half));
    PutChunk(file, "IDAT", Bytes(packed.begin() + half, packed.end()));
    PutChunk(file, "IEND", {});
    return file;
}

// A header of 16384 x 16384 RGB pixels over four bytes of image data, as a plain or a CgBI file.
Bytes HugeHeader(bool cgbi = false) {
    Bytes huge = {137, 80, 78, 71, 13, 10, 26, 10};
    if (cgbi) PutChunk(huge, "CgBI", {0x50, 0, 0x20, 2});
    // The bytes 0, 0, 0x40, 0 are 0x4000 = 16384, used for both width and height.
    PutChunk(huge, "IHDR", {0, 0, 0x40, 0, 0, 0, 0x40, 0, 8, 2, 0, 0, 0});
    PutChunk(huge, "IDAT", {0x78, 0x9C, 0x03, 0x00});
    PutChunk(huge, "IEND", {});
    return huge;
}

} // namespace

TEST(KImageHandlerPng, DecodesEveryColourTypeDepthAndInterlacing) {
    const PngLayout layouts[] = {
        {"palette 1-bit", PNG_COLOR_TYPE_PALETTE, 1},
        {"palette 2-bit", PNG_COLOR_TYPE_PALETTE, 2},
        {"palette 4-bit", PNG_COLOR_TYPE_PALETTE, 4},
        {"palette 8-bit", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette 8-bit with transparency", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"palette 4-bit with transparency, interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, true},
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1},
        {"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2},
        {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4},
        {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8},
        {"grey 16-bit", PNG_COLOR_TYPE_GRAY, 16},
        {"grey 8-bit with a transparent level", PNG_COLOR_TYPE_GRAY, 8, false, true},
        {"grey 16-bit with a transparent level", PNG_COLOR_TYPE_GRAY, 16, false, true},
        {"grey and alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey and alpha 16-bit, interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true},
        {"RGB 8-bit", PNG_COLOR_TYPE_RGB, 8},
        {"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16},
        {"RGB 8-bit with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"RGB 8-bit interlaced", PNG_COLOR_TYPE_RGB, 8, true},
        {"RGBA 8-bit", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"RGBA 8-bit interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
    };
    // Odd sizes leave unused bits at the end of rows below 8 bits and make the interlacing passes
    // uneven.
    const int w = 19, h = 13;
    for (const PngLayout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        const PngFixture f = MakePng(w, h, layout);
        const Decoded d = Decode(K_IMAGE_PNG, f.file);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.w, w);
        EXPECT_EQ(d.h, h);
        EXPECT_EQ(d.alpha, f.alpha);
        EXPECT_EQ(d.px, f.expected);
    }
}

TEST(KImageHandlerPng, CgbiSamplesAreReorderedAndUnpremultiplied) {
    // Stored blue 64, green 32, red 16, alpha 128; then a pixel with alpha 0, whose colour stays as stored.
    const Decoded four = Decode(K_IMAGE_PNG, MakeCgbi(2, 1, true, {64, 32, 16, 128, 5, 6, 7, 0}, 4));
    ASSERT_TRUE(four.ok);
    EXPECT_TRUE(four.alpha);
    // Undoing the premultiplication divides by alpha and rounds down: red 16 * 255 / 128 = 31,
    // green 32 gives 63, blue 64 gives 127. Alpha 0 can't be divided by, so that pixel is only
    // reordered.
    EXPECT_EQ(four.px, (Pixels{Rgba(31, 63, 127, 128), Rgba(7, 6, 5, 0)}));

    const Decoded three =
        Decode(K_IMAGE_PNG, MakeCgbi(2, 2, false, {10, 20, 30, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 4));
    ASSERT_TRUE(three.ok);
    EXPECT_FALSE(three.alpha);
    // Without alpha nothing is divided, and only the first and third sample of each pixel change
    // places.
    EXPECT_EQ(three.px, (Pixels{Rgba(30, 20, 10), Rgba(3, 2, 1), Rgba(6, 5, 4), Rgba(9, 8, 7)}));

    // A marker of another length is skipped with a warning: a standard PNG.
    LogCapture log;
    // Here the same bytes are read as plain RGBA: 64 stays red, and nothing is divided by alpha.
    const Decoded plain = Decode(K_IMAGE_PNG, MakeCgbi(1, 1, true, {64, 32, 16, 128}, 3));
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.px, Pixels{Rgba(64, 32, 16, 128)});
    EXPECT_TRUE(log.HasLine("PNG: library warning: Incorrect CgBI chunk length")) << log.Text();
}

TEST(KImageHandlerPng, RefusesBadFilesWithTheLibraryMessage) {
    const Bytes good = MakePng(8, 8, {"", PNG_COLOR_TYPE_RGB, 8}).file;
    // The file ends with the 12 bytes of IEND, and the four check bytes of the image data stand
    // just before them, 16 to 13 from the end. Changing one of them is enough.
    Bytes badCrc = good;
    badCrc[badCrc.size() - 14] ^= 0x55; // the last byte of the image data's check value
    Bytes wide = {137, 80, 78, 71, 13, 10, 26, 10};
    // 0x4E20 is 20000. The file stops after its header, since the refusal must come from the
    // header alone.
    PutChunk(wide, "IHDR", {0, 0, 0x4E, 0x20, 0, 0, 0, 1, 8, 2, 0, 0, 0});
    // Cutting 20 bytes takes off IEND (12), the check value of the image data (4) and the last 4
    // bytes of that data.
    const struct {
        const char *name;
        Bytes file;
        const char *line;
    } cases[] = {
        {"not a PNG", Bytes(40, 'x'), "PNG: library error: Not a PNG file"},
        {"empty", Bytes(), "PNG: library error: unexpected end of data"},
        {"cut in the image data", Bytes(good.begin(), good.end() - 20),
         "PNG: library error: unexpected end of data"},
        {"check value wrong", badCrc, "PNG: library error: IDAT: CRC error"},
        {"wider than 16384", wide, "PNG: library warning: Image width exceeds user limit in IHDR"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(Decode(K_IMAGE_PNG, c.file).ok);
        EXPECT_TRUE(log.HasLine(c.line)) << log.Text();
    }
    // The too wide file logs a warning and then an error. The table holds one line per case, so
    // the error is checked in a run of its own.
    LogCapture log;
    EXPECT_FALSE(Decode(K_IMAGE_PNG, wide).ok);
    EXPECT_TRUE(log.HasLine("PNG: library error: Invalid IHDR data")) << log.Text();

    // A header claiming 16384 x 16384 pixels in a file of a few dozen bytes: deflate can't hold 768
    // megabytes of rows in it, so no buffer is made for them.
    const Bytes huge = HugeHeader();
    LogCapture hugeLog;
    EXPECT_FALSE(Decode(K_IMAGE_PNG, huge).ok);
    EXPECT_TRUE(
        hugeLog.HasLine("PNG: 16384x16384 pixels can't come from " + std::to_string(huge.size()) + " bytes"))
        << hugeLog.Text();
    // The CgBI form is refused the same way: its image data, brought back to the standard form, is
    // smaller still.
    LogCapture cgbiLog;
    EXPECT_FALSE(Decode(K_IMAGE_PNG, HugeHeader(true)).ok);
    // Looks only for the start of the line, because the byte count at its end is that of the
    // converted data, not of the file built here.
    EXPECT_NE(cgbiLog.Text().find("PNG: 16384x16384 pixels can't come from"), std::string::npos);
    // A picture of one colour is as small as deflate makes anything, and still decodes.
    KImage solid;
    // The other side of the size check: deflate shrinks data at most about 1032 times, and a
    // single colour comes close to that. A stricter limit would refuse this valid file.
    solid.adopt(1024, 1024, false, KImage::allocPixels(1024, 1024));
    std::fill(solid.pixels, solid.pixels + 1024 * 1024, Rgba(30, 60, 90));
    unsigned char *file = nullptr;
    size_t fileSize = 0;
    ASSERT_TRUE(KImage::encodeToMemory(K_IMAGE_PNG, &file, &fileSize, &solid));
    const Decoded decoded = Decode(K_IMAGE_PNG, Bytes(file, file + fileSize));
    // encodeToMemory leaves the buffer to the caller, to be released with delete[]. The decode
    // above worked on a copy in a Bytes.
    delete[] file;
    EXPECT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.px, Pixels(1024 * 1024, Rgba(30, 60, 90)));
}

TEST(KImageHandlerPng, EncodesRgbOrRgbaAndGrowsItsBuffer) {
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha);
        // Noise compresses badly: the file outgrows the first guess at its size.
        const Pixels px = Pattern(64, 64, alpha);
        const Bytes file = Encode(K_IMAGE_PNG, 64, 64, alpha, px);
        // The limit is 8192 bytes, while the raw samples take 12288 as RGB and 16384 as RGBA.
        ASSERT_GT(file.size(), 64u * 64 + 4096);
        // Offset 25 is the 8-byte signature, the chunk's length and type (8), width and height (8)
        // and the depth byte (1).
        EXPECT_EQ(file[25], alpha ? 6 : 2); // colour type in the header
        const Decoded d = Decode(K_IMAGE_PNG, file);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.alpha, alpha);
        // PNG loses nothing, so the pixels must come back exactly, unlike those of a JPEG.
        EXPECT_EQ(d.px, px);
    }
    const Bytes tiny = Encode(K_IMAGE_PNG, 1, 1, false, {Rgba(1, 2, 3)});
    // The size reported must be that of the finished file, not of a larger working buffer.
    EXPECT_LT(tiny.size(), 300u);
    EXPECT_EQ(Decode(K_IMAGE_PNG, tiny).px, Pixels{Rgba(1, 2, 3)});

    LogCapture log;
    // An image that was given no pixels must be turned down with a log line and a false result.
    KImage empty;
    unsigned char *data = nullptr;
    size_t size = 0;
    EXPECT_FALSE(KImage::encodeToMemory(K_IMAGE_PNG, &data, &size, &empty));
    EXPECT_TRUE(log.HasLine("PNG: nothing to encode"));
}

// The DISABLED_ prefix keeps this out of normal runs. The samples cover palette, grey, RGB and
// RGBA layouts, CgBI, and both headers that claim too much.
TEST(KImageHandlerPng, DISABLED_WriteCorpus) {
    WriteCorpus("image_png",
                {{"palette4trns", MakePng(9, 5, {"", PNG_COLOR_TYPE_PALETTE, 4, false, true}).file},
                 {"grey1", MakePng(9, 5, {"", PNG_COLOR_TYPE_GRAY, 1}).file},
                 {"greyalpha16", MakePng(9, 5, {"", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true}).file},
                 {"rgb8trns", MakePng(9, 5, {"", PNG_COLOR_TYPE_RGB, 8, false, true}).file},
                 {"rgba8interlaced", MakePng(9, 5, {"", PNG_COLOR_TYPE_RGB_ALPHA, 8, true}).file},
                 {"cgbi", MakeCgbi(2, 1, true, {64, 32, 16, 128, 5, 6, 7, 0}, 4)},
                 {"huge-header", HugeHeader()},
                 {"cgbi-huge-header", HugeHeader(true)}});
}
