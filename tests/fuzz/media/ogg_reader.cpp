// Fuzz target: the Ogg Vorbis reader over arbitrary bytes, decoded whole (capped) and as a stream with
// a rewind half-way.
#include "media/KSoundOgg.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<uint8_t> pcm;
    int channels = 0;
    long rate = 0;
    KSoundOgg::decodeWhole(data, size, 32768, 8u << 20, pcm, channels, rate);

    KSoundOgg ogg;
    if (!ogg.open(data, size)) return 0;
    uint8_t block[4096];
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 256 && ogg.read(block, sizeof(block)) > 0; ++i) {
        }
        ogg.rewind();
    }
    return 0;
}
