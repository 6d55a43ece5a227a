// Shared by the picture codec tests: known pixel patterns, a capture of the engine log, decoding through
// KImage, and tiny writers that make TGA, BMP and GIF files from known pixels (the GIF one with a real
// LZW coder), so that each decoder is checked against pixels the test itself chose.
#pragma once

#include "platform/KImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ImageTest {

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint32_t>;

inline uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
inline uint32_t Red(uint32_t p) {
    return p & 255;
}
inline uint32_t Green(uint32_t p) {
    return (p >> 8) & 255;
}
inline uint32_t Blue(uint32_t p) {
    return (p >> 16) & 255;
}
inline uint32_t Alpha(uint32_t p) {
    return p >> 24;
}

// A deterministic picture with every channel varying; opaque unless alpha is asked for.
Pixels Pattern(int w, int h, bool alpha, uint32_t seed = 1);
// A picture whose pixels use at most `colors` different values (for palette formats).
Pixels PalettePattern(int w, int h, int colors, uint32_t seed = 1);

// Result of decoding through KImage::decodeFromMemory.
struct Decoded {
    bool ok = false;
    int w = 0, h = 0;
    bool alpha = false;
    Pixels px;
};
Decoded Decode(KImageFormat format, const Bytes &file);
// Encodes through KImage::encodeToMemory; empty on failure.
Bytes Encode(KImageFormat format, int w, int h, bool alpha, const Pixels &px, bool *ok = nullptr);

// The engine log (opened on a file of its own while alive) and the standard error stream, where the
// JPEG memory managers write, captured for one check.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // Stops capturing (once). The log's messages without their stamps, one a line, then the errors.
    const std::string &Text();
    // The log's messages (without stamps, "Start log" and "End log").
    const std::vector<std::string> &Messages();
    // What went to the standard error stream.
    const std::string &Errors();
    // True when a log message, or a line on the standard error stream, is exactly this text.
    bool HasLine(const std::string &message);

private:
    void Stop();
    bool capturing = true;
    std::string path, text, errors;
    std::vector<std::string> messages;
};

// TGA from pixels. depth 8 uses a colour map built from the pixels (or, with grey, the red channel as
// the grey level and no map); 16 stores 5-5-5; rle packs runs and raw packets within rows.
struct TgaOptions {
    int depth = 32;
    bool rle = false;
    bool topFirst = false;
    bool rightToLeft = false;
    bool grey = false;
};
Bytes MakeTga(int w, int h, const Pixels &px, const TgaOptions &options);
// What a decoder must give for those pixels at that depth (16 bits keep the top 5 bits of each channel).
Pixels TgaExpected(const Pixels &px, const TgaOptions &options);

// BMP from pixels. bits 1, 4 and 8 build a colour table from the pixels; 16 stores 5-5-5 or, with
// fields565, 5-6-5 bit fields; 32 with fieldsXbgr uses the red-in-the-top-byte masks.
struct BmpOptions {
    int bits = 24;
    bool topDown = false;
    bool core = false;      // 12-byte header
    bool bitfields = false; // compression 3
    bool fields565 = false;
    bool fieldsXbgr = false;
};
Bytes MakeBmp(int w, int h, const Pixels &px, const BmpOptions &options);
Pixels BmpExpected(const Pixels &px, const BmpOptions &options);
// A BMP header (file and 40-byte information header) with a colour table, followed by raw data.
Bytes MakeBmpRaw(int w, int h, int bits, int compression, const Pixels &table, const Bytes &data);

// GIF: one image of w x h colour-table indices placed at (left, top) on a screen, with a global table,
// optionally a local table, interlacing, extensions ahead of the image and a second frame after it.
struct GifOptions {
    int screenW = 0, screenH = 0; // 0: the image size
    int left = 0, top = 0;
    int background = 0;
    Pixels globalTable = {}; // 2..256 colours (a power of two), or empty for none
    Pixels localTable = {};  // empty for none
    bool interlaced = false;
    bool extensions = false;  // a graphic control block (with a transparent index) and a comment
    bool secondFrame = false; // another image after the first, which decoders must ignore
};
Bytes MakeGif(int w, int h, const std::vector<uint8_t> &indices, const GifOptions &options);
// Codes of an LZW stream for the indices: clear code first, end code last, as a GIF encoder makes them.
Bytes LzwEncode(const std::vector<uint8_t> &indices, int minimumCodeSize);

// Writes seed files of a fuzz corpus (tests/fuzz/corpus/<name>/ below MIRE_CORPUS_DIR): each file, a cut
// copy and a copy with a damaged byte. Used by the disabled WriteCorpus tests; to remake the corpora:
//   MIRE_CORPUS_DIR=$PWD/tests/fuzz/corpus build/test/tests/mire_platform_tests
//       --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_WriteCorpus'   (one command line)
void WriteCorpus(const std::string &name, const std::vector<std::pair<std::string, Bytes>> &files);

} // namespace ImageTest
