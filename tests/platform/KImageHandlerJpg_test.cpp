// JPEG decoding against libjpeg's own decode of the same file with the same settings (grey, colour,
// progressive, cut short), refusals with the library's message, and encoding.
#include "tests/platform/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

using namespace ImageTest;

namespace {

// Builds JPEG files in memory with libjpeg, hands them to Decode, and compares the pixels with
// what libjpeg itself makes of the same bytes. MakeJpeg supplies the source files, and
// WithFrameSize patches one of them so that its header lies about the size. MakeJpeg and Reference
// both install a Fatal as libjpeg's error manager, so a library error jumps back to their own
// setjmp instead of ending the process. The encoding tests go the other way, from pixels through
// Encode, and inspect the bytes and log lines that come out.
struct Fatal {
    // Must stay the first member: libjpeg holds a pointer to this part only, and OnFatal casts
    // that pointer back to the whole Fatal.
    jpeg_error_mgr pub;
    // Set by setjmp before the first libjpeg call that can fail. It is valid only while the
    // function that called setjmp is still running.
    jmp_buf jump;
};

// Stands in for error_exit, which libjpeg expects never to return; the default one prints the
// message and exits the process. The jump makes setjmp return 1 in the helper that owns the Fatal.
void OnFatal(j_common_ptr info) {
    longjmp(reinterpret_cast<Fatal *>(info->err)->jump, 1);
}

// Replaces emit_message in Reference, which also decodes files cut short; the default handler
// would print libjpeg's warning about them to stderr.
void Silence(j_common_ptr, int) {}

// A JPEG of the pattern: 1 component (grey from red), 3 (RGB) or 4 (CMYK), optionally progressive.
Bytes MakeJpeg(int w, int h, int components, bool progressive) {
    const Pixels px = Pattern(w, h, false, 3);
    jpeg_compress_struct info{};
    Fatal error{};
    // jpeg_std_error fills in all the default handlers, so error_exit has to be replaced after it.
    // Both come before jpeg_create_compress, which already reports its errors through info.err.
    info.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = OnFatal;
    // Null and zero tell jpeg_mem_dest to allocate the buffer itself with malloc and enlarge it as
    // needed, which is why it is released with free.
    unsigned char *out = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        free(out);
        ADD_FAILURE() << "libjpeg could not write the fixture";
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // Reads in_color_space, so that must be set first. RGB input is stored as YCbCr, while CMYK
    // stays at four components, which the refusal test depends on.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    // Comes after jpeg_set_defaults, which would reset the scan script to a single sequential
    // scan.
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    Bytes row(size_t(w) * components);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < w; x++) {
            const uint32_t p = px[size_t(info.next_scanline) * w + x];
            // Only the first components entries are used: grey takes red alone, and the constant
            // 40 serves as the fourth CMYK channel.
            const uint8_t c[4] = {uint8_t(Red(p)), uint8_t(Green(p)), uint8_t(Blue(p)), 40};
            for (int k = 0; k < components; k++)
                row[size_t(x) * components + k] = c[k];
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    // Flushes the last data and stores the final buffer address and length in out and size, so
    // neither is read before this call.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes file(out, out + size);
    free(out);
    return file;
}

// libjpeg's decode with its default output (grey or RGB), widened to pixels; empty when it fails.
Pixels Reference(const Bytes &file) {
    jpeg_decompress_struct info{};
    Fatal error{};
    info.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = OnFatal;
    error.pub.emit_message = Silence;
    Pixels px;
    // A library error yields an empty vector, which no decode that produced pixels can equal.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    // libjpeg reads straight from file's memory without copying it. When the data runs out, the
    // source supplies an end marker with a warning, so a cut file still gives a full-sized
    // picture.
    jpeg_mem_src(&info, file.data(), file.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // Known only after jpeg_start_decompress: 1 for grey, 3 for RGB.
    const int n = info.output_components;
    Bytes row(size_t(info.output_width) * n);
    while (info.output_scanline < info.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&info, &r, 1);
        for (size_t x = 0; x < info.output_width; x++) {
            const uint8_t *s = &row[x * n];
            px.push_back(n == 1 ? Rgba(s[0], s[0], s[0]) : Rgba(s[0], s[1], s[2]));
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return px;
}

// An 8 x 8 picture whose frame header (after SOF0's marker, length and precision) claims another size.
Bytes WithFrameSize(int w, int h) {
    Bytes file = MakeJpeg(8, 8, 3, false);
    // The bound keeps file[i + 8] inside the file. The fixture is written as baseline because a
    // progressive file has another frame marker (0xC2) and would pass through unpatched.
    for (size_t i = 0; i + 8 < file.size(); i++)
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            // Height comes before width, both big-endian: a width of 20000 (0x4E20) becomes the
            // bytes 4E 20.
            file[i + 5] = uint8_t(h >> 8);
            file[i + 6] = uint8_t(h);
            file[i + 7] = uint8_t(w >> 8);
            file[i + 8] = uint8_t(w);
            break;
        }
    return file;
}

} // namespace

TEST(KImageHandlerJpg, DecodesLikeTheLibrary) {
    const struct {
        const char *name;
        int components;
        bool progressive;
    } cases[] = {{"grey", 1, false},
                 {"colour", 3, false},
                 {"progressive colour", 3, true},
                 {"progressive grey", 1, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Neither side is a multiple of 8 (45 = 5 * 8 + 5, 21 = 2 * 8 + 5), so the partly used
        // blocks at the right and bottom edges are covered too.
        const Bytes file = MakeJpeg(45, 21, c.components, c.progressive);
        const Decoded d = Decode(K_IMAGE_JPG, file);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.w, 45);
        EXPECT_EQ(d.h, 21);
        EXPECT_FALSE(d.alpha);
        // Exact equality is possible because the loss happened when the file was written; both
        // decodes start from the same bytes.
        EXPECT_EQ(d.px, Reference(file));
        if (c.components == 1) {
            for (uint32_t p : d.px)
                ASSERT_TRUE(Red(p) == Green(p) && Green(p) == Blue(p));
        }
    }
}

TEST(KImageHandlerJpg, PictureCutShortDecodesAsFarAsItGoes) {
    const Bytes whole = MakeJpeg(64, 64, 3, false);
    // A baseline file stores its rows from the top down, so the first half keeps the headers and
    // the upper part of the picture.
    const Bytes cut(whole.begin(), whole.begin() + whole.size() / 2);
    LogCapture log;
    const Decoded d = Decode(K_IMAGE_JPG, cut);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.px, Reference(cut));
    const Pixels full = Reference(whole);
    // The first row lies before the cut, so it must match the decode of the whole file.
    EXPECT_EQ(Pixels(d.px.begin(), d.px.begin() + 64), Pixels(full.begin(), full.begin() + 64));
    EXPECT_TRUE(log.HasLine("jmem_src: fill_input_buffer: should not be called.")) << log.Text();
}

TEST(KImageHandlerJpg, RefusesWithTheLibraryMessage) {
    // Only the width is over the limit here. The 16384 square below passes that limit and so
    // reaches the check against the file's length.
    const Bytes wide = WithFrameSize(20000, 8);
    // No Huffman-coded file of a few hundred bytes holds 16384 x 16384 pixels: decoding it "as far as it
    // goes" would make up a gigabyte of picture.
    const Bytes huge = WithFrameSize(16384, 16384);
    // Kept in a named string because the table stores only its c_str() pointer.
    const std::string hugeLine =
        "Jpeg: 16384x16384 pixels can't come from " + std::to_string(huge.size()) + " bytes";
    const struct {
        const char *name;
        Bytes file;
        const char *line;
    } cases[] = {
        {"not a JPEG", Bytes(100, 'x'), "Jpeg: library error: Not a JPEG file: starts with 0x78 0x78"},
        {"empty", Bytes(), "Jpeg: library error: Not a JPEG file: starts with 0xff 0xd9"},
        {"CMYK", MakeJpeg(8, 8, 4, false), "Jpeg: unsupported number of color components (4)"},
        {"wider than 16384", wide, "Jpeg: invalid picture size 20000x8"},
        {"16384 square in a few hundred bytes", huge, hugeLine.c_str()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a line logged by an earlier case can't satisfy this one.
        LogCapture log;
        EXPECT_FALSE(Decode(K_IMAGE_JPG, c.file).ok);
        EXPECT_TRUE(log.HasLine(c.line)) << log.Text();
    }
}

TEST(KImageHandlerJpg, EncodesAtQuality94) {
    // Flat 8x8 blocks, so the picture survives compression nearly unchanged.
    const Pixels colours = Pattern(5, 3, true);
    Pixels px;
    // Each colour fills one 8x8 block: pixel (17, 9) takes colours[1 * 5 + 2], entry 7.
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 40; x++)
            px.push_back(colours[(y / 8) * 5 + x / 8]);
    LogCapture log;
    const Bytes file = Encode(K_IMAGE_JPG, 40, 24, true, px);
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(log.HasLine("jmem_dest: term_destination: datacount " + std::to_string(file.size())))
        << log.Text();
    const Decoded d = Decode(K_IMAGE_JPG, file);
    ASSERT_TRUE(d.ok);
    EXPECT_FALSE(d.alpha); // alpha is dropped
    EXPECT_EQ(d.px, Reference(file));
    // Inside the blocks (away from edges, where subsampled colour blurs) the colours come back closely.
    int worst = 0;
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 40; x++) {
            // Keeps columns and rows 2 to 5 of each block, 16 of its 64 pixels.
            if (x % 8 < 2 || x % 8 > 5 || y % 8 < 2 || y % 8 > 5) continue;
            const size_t i = size_t(y) * 40 + x;
            for (int shift : {0, 8, 16})
                worst =
                    std::max(worst, std::abs(int((px[i] >> shift) & 255) - int((d.px[i] >> shift) & 255)));
        }
    EXPECT_LT(worst, 12);
    // Baseline: a frame of type SOF0, and the luminance table that quality 94 scales to ((16 * 12 + 50) / 100
    // = 2).
    bool baseline = false;
    for (size_t i = 0; i + 1 < file.size(); i++)
        baseline |= file[i] == 0xFF && file[i + 1] == 0xC0;
    EXPECT_TRUE(baseline);
    // After the marker come two length bytes and one byte of precision and table number, so the
    // first entry is at offset 5.
    for (size_t i = 0; i + 5 < file.size(); i++)
        if (file[i] == 0xFF && file[i + 1] == 0xDB) {
            EXPECT_EQ(file[i + 5], 2); // the first (DC) entry of the first table
            break;
        }
}

TEST(KImageHandlerJpg, LibraryErrorWhileEncodingIsLoggedNotFatal) {
    // Wider than the library's limit of 65500: an error inside jpeg_start_compress.
    LogCapture log;
    // Starts as true, so the check below shows that Encode reported the failure.
    bool ok = true;
    Encode(K_IMAGE_JPG, 70000, 1, false, Pixels(70000), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.HasLine("Jpeg: library error: Maximum supported image dimension is 65500 pixels"))
        << log.Text();
}

// GoogleTest skips tests with the DISABLED_ prefix unless asked to run them, so a normal run
// writes no files.
TEST(KImageHandlerJpg, DISABLED_WriteCorpus) {
    WriteCorpus("image_jpeg", {{"grey", MakeJpeg(16, 9, 1, false)},
                               {"colour", MakeJpeg(17, 9, 3, false)},
                               {"progressive", MakeJpeg(16, 16, 3, true)},
                               {"cmyk", MakeJpeg(8, 8, 4, false)},
                               {"huge-header", WithFrameSize(16384, 16384)}});
}
