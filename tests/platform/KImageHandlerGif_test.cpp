// GIF decoding from files written here with a real LZW coder: tables, placement, interlacing, the
// first frame only, and the checks that bound a hostile file.
#include "tests/platform/ImageTestSupport.h"

#include <gtest/gtest.h>

using namespace ImageTest;

namespace {

Pixels Colours(int n, uint32_t seed) {
    Pixels table;
    for (int i = 0; i < n; i++)
        table.push_back(PalettePattern(1, 1, 1, seed + i)[0]);
    return table;
}

std::vector<uint8_t> Indices(int w, int h, int colours, uint32_t seed) {
    std::vector<uint8_t> out;
    const Pixels px = PalettePattern(w, h, colours, seed);
    for (uint32_t p : px)
        out.push_back(uint8_t(p % uint32_t(colours)));
    return out;
}

// The canvas a decoder must give: background everywhere, the image's colours at its place, clipped to
// the canvas.
Pixels Canvas(int cw, int ch, uint32_t background, int left, int top, int w, int h,
              const std::vector<uint8_t> &indices, const Pixels &table) {
    Pixels out(size_t(cw) * ch, background);
    for (int y = 0; y < h && top + y < ch; y++)
        for (int x = 0; x < w && left + x < cw; x++)
            out[size_t(top + y) * cw + left + x] = table[indices[size_t(y) * w + x]];
    return out;
}

// One pixel on a logical screen of 16384 x 16384, with a table of two colours: 35 bytes.
Bytes OversizeScreen() {
    return MakeGif(1, 1, {0},
                   {.screenW = 16384, .screenH = 16384, .globalTable = {Rgba(0, 0, 0), Rgba(9, 9, 9)}});
}

// A screen of side x side around one pixel, padded after the frame with blocks that fill no pixel:
// comments, application data, or more data sub-blocks of the frame after its end code. Blocks of 255
// bytes up to about `bytes` in all.
enum class Padding { Comments, Application, FrameData };
Bytes PaddedScreen(int side, Padding padding, size_t bytes) {
    Bytes file =
        MakeGif(1, 1, {0}, {.screenW = side, .screenH = side, .globalTable = {Rgba(0, 0, 0), Rgba(9, 9, 9)}});
    file.pop_back();                                    // the trailer
    if (padding == Padding::FrameData) file.pop_back(); // the frame's block terminator
    for (size_t added = 0; added < bytes;) {
        if (padding == Padding::Comments) file.insert(file.end(), {0x21, 0xFE});
        if (padding == Padding::Application)
            file.insert(file.end(), {0x21, 0xFF, 11, 'M', 'I', 'R', 'E', 'P', 'A', 'D', 'D', '1', '.', '0'});
        file.push_back(255);
        file.insert(file.end(), 255, uint8_t(added));
        if (padding != Padding::FrameData) file.push_back(0);
        added += 256;
    }
    if (padding == Padding::FrameData) file.push_back(0);
    file.push_back(0x3B);
    return file;
}

// The file with the frames of `later` (a file made without a global table) after its own, `times` over.
Bytes ThenFrames(Bytes file, const Bytes &later, int times) {
    file.pop_back(); // the trailer
    for (int i = 0; i < times; i++)
        file.insert(file.end(), later.begin() + 13, later.end() - 1);
    file.push_back(0x3B);
    return file;
}

// A screen of w x h around one pixel and `more` frames of one pixel after it.
Bytes PixelFrames(int w, int h, int more) {
    return ThenFrames(
        MakeGif(1, 1, {0}, {.screenW = w, .screenH = h, .globalTable = {Rgba(0, 0, 0), Rgba(9, 9, 9)}}),
        MakeGif(1, 1, {1}, {}), more);
}

} // namespace

TEST(KImageHandlerGif, DecodesTablesPlacementInterlaceAndFirstFrame) {
    const Pixels global = Colours(256, 1), local = Colours(4, 500), two = Colours(2, 30);
    const struct {
        const char *name;
        int w, h, colours;
        GifOptions options;
    } cases[] = {
        {"256 colours, long enough to fill the code table", 120, 90, 256, {.globalTable = global}},
        {"interlaced, 10 rows", 7, 10, 256, {.globalTable = global, .interlaced = true}},
        {"interlaced, 3 rows", 5, 3, 16, {.globalTable = global, .interlaced = true}},
        {"local table of 4 over a global one", 9, 6, 4, {.globalTable = global, .localTable = local}},
        {"local table only", 9, 6, 4, {.localTable = local}},
        {"placed at (10, 20) on a larger screen",
         6,
         5,
         16,
         {.screenW = 40, .screenH = 30, .left = 10, .top = 20, .background = 3, .globalTable = global}},
        {"image past the screen's edge, clipped to the screen",
         6,
         5,
         16,
         {.screenW = 8, .screenH = 4, .left = 5, .top = 2, .background = 7, .globalTable = global}},
        {"interlaced image past the screen's edge",
         6,
         10,
         16,
         {.screenW = 8,
          .screenH = 7,
          .left = 5,
          .top = 2,
          .background = 7,
          .globalTable = global,
          .interlaced = true}},
        {"extensions ahead, a second frame after",
         8,
         8,
         16,
         {.globalTable = global, .extensions = true, .secondFrame = true}},
        // Screens of up to 4096 x 4096 pixels take whatever their image's data, in any shape up to the
        // engine's 16384 on a side: a small picture on a large screen, or on a long strip.
        {"800 x 600 screen around a 10 x 10 image of two colours",
         10,
         10,
         2,
         {.screenW = 800, .screenH = 600, .left = 300, .top = 200, .background = 1, .globalTable = two}},
        {"1920 x 1080 screen around a 40 x 30 image",
         40,
         30,
         16,
         {.screenW = 1920,
          .screenH = 1080,
          .left = 1880,
          .top = 1050,
          .background = 5,
          .globalTable = global}},
        {"4096 x 4096 screen around a 64 x 64 image in its corner",
         64,
         64,
         256,
         {.screenW = 4096,
          .screenH = 4096,
          .left = 4032,
          .top = 4032,
          .background = 200,
          .globalTable = global}},
        {"8192 x 64 screen around a 1 x 1 image",
         1,
         1,
         2,
         {.screenW = 8192, .screenH = 64, .left = 8191, .top = 63, .background = 1, .globalTable = two}},
        {"16384 x 1024 screen around a 12 x 8 image",
         12,
         8,
         16,
         {.screenW = 16384, .screenH = 1024, .left = 9000, .top = 1016, .background = 4, .globalTable = global}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto indices = Indices(c.w, c.h, c.colours, 7);
        const Pixels &table = c.options.localTable.empty() ? c.options.globalTable : c.options.localTable;
        const int cw = c.options.screenW ? c.options.screenW : c.w;
        const int ch = c.options.screenH ? c.options.screenH : c.h;
        // The background index is looked up after the local table has been read.
        Pixels merged = c.options.globalTable.empty() ? Pixels() : c.options.globalTable;
        if (merged.empty())
            for (uint32_t i = 0; i < 256; i++)
                merged.push_back(Rgba(i, i, i));
        for (size_t i = 0; i < c.options.localTable.size(); i++)
            merged[i] = c.options.localTable[i];
        const Decoded d = Decode(K_IMAGE_GIF, MakeGif(c.w, c.h, indices, c.options));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.w, cw);
        EXPECT_EQ(d.h, ch);
        EXPECT_FALSE(d.alpha);
        EXPECT_EQ(d.px, Canvas(cw, ch, merged[c.options.background], c.options.left, c.options.top, c.w, c.h,
                               indices, table));
    }
}

TEST(KImageHandlerGif, TransparentIndexStaysOpaque) {
    const Pixels table = {Rgba(1, 2, 3), Rgba(40, 50, 60), Rgba(7, 8, 9), Rgba(0, 0, 0)};
    const Decoded d =
        Decode(K_IMAGE_GIF, MakeGif(3, 1, {0, 1, 2}, {.globalTable = table, .extensions = true}));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.px, (Pixels{table[0], table[1], table[2]}));
}

TEST(KImageHandlerGif, DecompressionErrorsKeepWhatWasDecoded) {
    const Pixels table = {Rgba(10, 0, 0), Rgba(0, 10, 0), Rgba(0, 0, 10), Rgba(5, 5, 5)};
    const Bytes good = MakeGif(4, 1, {1, 2, 1, 2}, {.background = 3, .globalTable = table});
    const size_t data = 13 + 12 + 10; // header, table, descriptor: the minimum code size byte
    // Codes of 3 bits: clear (4), 1, then 7, far beyond the next free code (6).
    Bytes invalid(good.begin(), good.begin() + data + 1);
    invalid.insert(invalid.end(), {2, 0xCC, 0x3F, 0, 0x3B});
    Bytes cut(good.begin(), good.begin() + data + 2);
    const struct {
        const char *name;
        Bytes file;
        const char *line;
        Pixels expected;
    } cases[] = {
        {"code beyond the table", invalid, "GIF: invalid LZW code", {table[1], table[3], table[3], table[3]}},
        {"data cut", cut, "GIF: end of file met while decompressing", Pixels(4, table[3])},
        {"code size 12",
         [&] {
             Bytes f = good;
             f[data] = 12;
             return f;
         }(),
         "GIF: invalid LZW code size 12", Pixels(4, table[3])},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const Decoded d = Decode(K_IMAGE_GIF, c.file);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.px, c.expected);
        EXPECT_TRUE(log.HasLine(c.line)) << log.Text();
    }
}

TEST(KImageHandlerGif, RefusesBadFiles) {
    const Pixels table = Colours(4, 3);
    const Bytes good = MakeGif(4, 2, Indices(4, 2, 4, 1), {.globalTable = table});
    const auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes file = good;
        for (uint8_t b : bytes)
            file[at++] = b;
        return file;
    };
    const size_t descriptor = 13 + 12;
    const struct {
        const char *name;
        Bytes file;
        const char *line; // nullptr: refused without a line
    } cases[] = {
        {"not a GIF", with(0, {'J'}), nullptr},
        {"shorter than a header", Bytes(good.begin(), good.begin() + 12), nullptr},
        {"global table cut", Bytes(good.begin(), good.begin() + 20), "GIF: file is too short"},
        {"global table claims 256 colours", with(10, {0xF7}), "GIF: file is too short"},
        {"trailer before any image", with(descriptor, {0x3B}), "GIF: no image in the file"},
        {"unknown block", with(descriptor, {0x99}), "GIF: no image in the file"},
        {"descriptor cut", Bytes(good.begin(), good.begin() + descriptor + 9), "GIF: file is too short"},
        {"extension cut",
         [&] {
             Bytes f(good.begin(), good.begin() + descriptor);
             f.insert(f.end(), {0x21, 0xFE, 9, 1});
             return f;
         }(),
         "GIF: file is too short"},
        {"local table cut",
         [&] {
             Bytes f = with(descriptor + 9, {0x87});
             f.resize(descriptor + 30);
             return f;
         }(),
         "GIF: file is too short"},
        {"canvas 65535 square", with(6, {0xFF, 0xFF, 0xFF, 0xFF}), "GIF: invalid picture size 65535x65535"},
        // A strip within the free area still stops at the engine's side.
        {"canvas 16385 x 64", with(6, {0x01, 0x40, 0x40, 0x00}), "GIF: invalid picture size 16385x64"},
        // A gigabyte of canvas asked for by 35 bytes: a screen far larger than its image's data can fill.
        {"screen of 16384 square around one pixel", OversizeScreen(),
         "GIF: 16384x16384 pixels can't come from 5 bytes"},
        // The same screen padded to 100 KB, which 16384 x 16384 pixels would take at the best compression
        // there is: padding after the frame fills no pixel and backs no screen.
        {"16384 square screen padded with comments", PaddedScreen(16384, Padding::Comments, 100000),
         "GIF: 16384x16384 pixels can't come from 5 bytes"},
        {"16384 square screen padded with application blocks",
         PaddedScreen(16384, Padding::Application, 100000),
         "GIF: 16384x16384 pixels can't come from 5 bytes"},
        {"16384 square screen around a frame padded past its end",
         PaddedScreen(16384, Padding::FrameData, 100000), "GIF: 16384x16384 pixels can't come from 10 bytes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const Decoded d = Decode(K_IMAGE_GIF, c.file);
        EXPECT_FALSE(d.ok);
        if (c.line)
            EXPECT_TRUE(log.HasLine(c.line)) << log.Text();
        else
            EXPECT_TRUE(log.Messages().empty()) << log.Text();
    }
    // A frame placed far outside its screen, or larger than it, leaves the screen's canvas: the 4 x 2
    // screen of background, whatever the frame's numbers say.
    for (const Bytes &outside : {with(descriptor + 1, {0xFF, 0xFF}),
                                 with(descriptor + 1, {0x60, 0xEA, 0x60, 0xEA, 0x80, 0x3E, 0x80, 0x3E})}) {
        const Decoded clipped = Decode(K_IMAGE_GIF, outside);
        ASSERT_TRUE(clipped.ok);
        EXPECT_EQ(clipped.w, 4);
        EXPECT_EQ(clipped.h, 2);
        EXPECT_EQ(clipped.px, Pixels(8, table[0]));
    }
    // A screen of no size takes the image's size; with an empty image too there is no picture.
    Bytes none = with(6, {0, 0, 0, 0});
    const Decoded grown = Decode(K_IMAGE_GIF, none);
    ASSERT_TRUE(grown.ok);
    EXPECT_EQ(grown.w, 4);
    EXPECT_EQ(grown.h, 2);
    none[descriptor + 5] = none[descriptor + 6] = 0;
    LogCapture log;
    EXPECT_FALSE(Decode(K_IMAGE_GIF, none).ok);
    EXPECT_TRUE(log.HasLine("GIF: invalid picture size 0x2")) << log.Text();
}

// A screen of more than 4096 x 4096 pixels must be backed by its first image's own data: the frames after
// it are never drawn, so they back nothing, however many and however large they are.
TEST(KImageHandlerGif, OnlyTheFirstImageBacksAScreenBeyond4096Squared) {
    const Pixels global = Colours(256, 1);
    const auto indices = Indices(128, 64, 256, 9);
    // 16384 x 1040 pixels need 6240 bytes of data at the best compression; 8192 pixels of 256 colours
    // take more than that.
    const Bytes backed = MakeGif(
        128, 64, indices,
        {.screenW = 16384, .screenH = 1040, .left = 16300, .top = 20, .background = 2, .globalTable = global});
    const Decoded d = Decode(K_IMAGE_GIF, backed);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.w, 16384);
    EXPECT_EQ(d.h, 1040);
    EXPECT_EQ(d.px, Canvas(16384, 1040, global[2], 16300, 20, 128, 64, indices, global));

    const struct {
        const char *name;
        Bytes file;
        const char *line;
    } cases[] = {
        {"the same image as a second frame after one pixel",
         ThenFrames(MakeGif(1, 1, {5}, {.screenW = 16384, .screenH = 1040, .globalTable = global}),
                    MakeGif(128, 64, indices, {.localTable = global, .extensions = true}), 1),
         "GIF: 16384x1040 pixels can't come from 7 bytes"},
        // 300 KB, whose frames together hold the 100 KB of data that 16384 x 16384 pixels take.
        {"20000 frames of one pixel on a 16384 x 16384 screen", PixelFrames(16384, 16384, 19999),
         "GIF: 16384x16384 pixels can't come from 5 bytes"},
        {"4097 x 4096 screen around one pixel", PixelFrames(4097, 4096, 0),
         "GIF: 4097x4096 pixels can't come from 5 bytes"},
        {"4096 x 4097 screen around one pixel", PixelFrames(4096, 4097, 0),
         "GIF: 4096x4097 pixels can't come from 5 bytes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(Decode(K_IMAGE_GIF, c.file).ok);
        EXPECT_TRUE(log.HasLine(c.line)) << log.Text();
    }
}

TEST(KImageHandlerGif, DISABLED_WriteCorpus) {
    const Pixels global = Colours(16, 1), local = Colours(4, 9);
    WriteCorpus(
        "image_gif",
        {{"global", MakeGif(12, 7, Indices(12, 7, 16, 1), {.globalTable = global})},
         {"interlaced", MakeGif(6, 11, Indices(6, 11, 16, 2), {.globalTable = global, .interlaced = true})},
         {"local", MakeGif(5, 5, Indices(5, 5, 4, 3), {.localTable = local, .extensions = true})},
         {"offset",
          MakeGif(
              4, 3, Indices(4, 3, 16, 4),
              {.screenW = 9, .screenH = 9, .left = 3, .top = 5, .globalTable = global, .secondFrame = true})},
         {"beyond", MakeGif(6, 5, Indices(6, 5, 16, 5),
                            {.screenW = 4, .screenH = 3, .left = 2, .top = 1, .globalTable = global})},
         {"oversize-screen", OversizeScreen()},
         // 4608 x 4608 pixels need 7.6 KB of data at the best compression: comments of 2 KB don't back them.
         {"padded-screen", PaddedScreen(4608, Padding::Comments, 2000)},
         // Small pictures on screens up to 4096 x 4096, which decode.
         {"small-image-screen",
          MakeGif(10, 10, Indices(10, 10, 2, 6),
                  {.screenW = 800, .screenH = 600, .left = 300, .top = 200, .globalTable = Colours(2, 30)})},
         {"wide-screen",
          MakeGif(40, 30, Indices(40, 30, 16, 7),
                  {.screenW = 1920, .screenH = 1080, .left = 900, .top = 500, .globalTable = global})},
         {"largest-free-screen",
          MakeGif(64, 64, Indices(64, 64, 16, 8),
                  {.screenW = 4096, .screenH = 4096, .left = 4032, .globalTable = global})},
         // A strip of 8192 x 256 pixels, within the free area, with 160 frames of one pixel after its first.
         {"frames-screen", PixelFrames(8192, 256, 159)}});
}
