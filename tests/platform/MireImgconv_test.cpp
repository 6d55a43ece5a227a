// The mire-imgconv tool: converts through the system's codecs, resamples, and refuses with one line.
#include "tests/platform/ImageTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace ImageTest;

namespace {

struct ToolRun {
    int status;
    std::string errors;
};

// The arguments go through the shell unquoted, so a path with a space would split in two. Only
// stderr is captured, in a file read back after the tool has ended.
ToolRun Convert(const std::string &arguments) {
    const std::string errors = MireTest::MakeTempDir("imgconv") + "/stderr.txt";
    const std::string command = MireTest::BinaryDir() + "/tools/mire-imgconv " + arguments + " 2>" + errors;
    const int status = std::system(command.c_str());
    // The wait status keeps the exit code in bits 8 to 15: a tool that exits with 2 gives 0x200,
    // and the shift and mask bring back 2.
    return {(status >> 8) & 0xFF, MireTest::ReadFileBytes(errors)}; // the exit status of the shell's child
}

// The file name is kept as given because the tool goes by the extension.
std::string Save(const std::string &name, const Bytes &bytes) {
    const std::string path = MireTest::MakeTempDir("in") + "/" + name;
    EXPECT_TRUE(MireTest::WriteFileBytes(path, std::string(bytes.begin(), bytes.end())));
    return path;
}

Decoded ReadPng(const std::string &path) {
    const std::string bytes = MireTest::ReadFileBytes(path);
    return Decode(K_IMAGE_PNG, Bytes(bytes.begin(), bytes.end()));
}

} // namespace

TEST(MireImgconv, ConvertsEveryFormatToPng) {
    const Pixels alpha = Pattern(6, 4, true), palette = PalettePattern(6, 4, 4);
    // The two low bits of each palette pixel become its GIF index, so an index stays within the
    // four entries of the table. A pixel value ending in binary 10 gives index 2, which is
    // Rgba(200, 100, 0).
    std::vector<uint8_t> indices;
    for (uint32_t p : palette)
        indices.push_back(uint8_t(p & 3));
    const Pixels table = {Rgba(1, 2, 3), Rgba(50, 60, 70), Rgba(200, 100, 0), Rgba(9, 9, 9)};
    Pixels gifPixels;
    for (uint8_t i : indices)
        gifPixels.push_back(table[i]);
    // The upper-case ".BMP" checks that the extension is matched without regard to case. The alpha
    // column is what the PNG must report: the 4-bit BMP and the GIF have to come out without an
    // alpha channel.
    const struct {
        std::string name;
        Bytes file;
        Pixels expected;
        bool alpha;
    } cases[] = {
        {"a.tga", MakeTga(6, 4, alpha, {.depth = 32, .rle = true}), alpha, true},
        {"b.BMP", MakeBmp(6, 4, palette, {.bits = 4}), palette, false},
        {"c.gif", MakeGif(6, 4, indices, {.globalTable = table, .interlaced = true}), gifPixels, false},
        {"d.png", Encode(K_IMAGE_PNG, 6, 4, true, alpha), alpha, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = MireTest::MakeTempDir("out") + "/out.png";
        const ToolRun run = Convert(Save(c.name, c.file) + " " + out);
        EXPECT_EQ(run.status, 0) << run.errors;
        const Decoded d = ReadPng(out);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.alpha, c.alpha);
        EXPECT_EQ(d.px, c.expected);
    }
}

TEST(MireImgconv, ResamplesBeforeWriting) {
    const Pixels px = {Rgba(10, 20, 30), Rgba(200, 0, 0), Rgba(0, 200, 0), Rgba(0, 0, 200)};
    const std::string out = MireTest::MakeTempDir("out") + "/small.png";
    const ToolRun run =
        Convert("--resample 1 1 " + Save("p.tga", MakeTga(2, 2, px, {.depth = 24})) + " " + out);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Decoded d = ReadPng(out);
    // The single pixel left is the top left one unchanged. An average of the four would have red
    // at about 52, from (10 + 200 + 0 + 0) / 4.
    EXPECT_EQ(d.px, Pixels{Rgba(10, 20, 30)});
}

TEST(MireImgconv, RefusesWithOneLineAndAStatus) {
    const Bytes bmp = MakeBmp(5, 3, Pattern(5, 3, false), {.bits = 24});
    // A row of five 24-bit pixels is 15 bytes padded to 16, so dropping seven bytes cuts into real
    // pixels and not just the padding.
    const std::string cut = Save("cut.bmp", Bytes(bmp.begin(), bmp.end() - 7));
    // The bytes are a whole BMP, so the refusal below comes from the name alone: ".jpeg" is not
    // among the listed extensions, though ".jpg" is.
    const std::string jpeg = Save("photo.jpeg", bmp);
    const std::string out = MireTest::MakeTempDir("out") + "/x.png";

    ToolRun run = Convert(cut + " " + out);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "mire-imgconv: " + cut + ": picture refused by its codec\n");
    // A refused picture must leave no output file, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(out));

    run = Convert(jpeg + " " + out);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "mire-imgconv: " + jpeg + ": not a picture format (.bmp .gif .jpg .png .tga)\n");

    run = Convert(MireTest::TempHome() + "/missing.png " + out);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "mire-imgconv: " + MireTest::TempHome() + "/missing.png: cannot be read\n");

    // Status 2 means a wrong command line, while 1 means a file that could not be used. A size of
    // 0, a size that is no number and a size of 20000 are all refused as usage, so a.png need not
    // exist.
    for (const char *bad : {"", "one", "--resample 0 5 a.png b.png", "--resample 5 x a.png b.png",
                            "--resample 20000 5 a.png b.png"}) {
        run = Convert(bad);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_EQ(run.errors, "usage: mire-imgconv [--resample W H] IN OUT.png\n");
    }
}
