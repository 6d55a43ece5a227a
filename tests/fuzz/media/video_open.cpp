// Fuzz target: the video opener's reading of arbitrary bytes: the scan for the Theora headers, the
// decoder set-up, decoding every frame (capped) into pixels, a rewind and a second pass.
#include "media/KVideoDecoder.h"

#include <atomic>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    KVideoDecoder decoder;
    decoder.useMemory(std::vector<unsigned char>(data, data + size));
    if (decoder.scanHeaders("fuzz.ogv") != KVideoDecoder::kHeadersRead) return 0;
    if (!decoder.startDecoding("fuzz.ogv")) return 0;
    // Pictures larger than this cost time without reaching new code.
    if (decoder.pictureWidth() * decoder.pictureHeight() > (1 << 20)) return 0;
    std::vector<uint32_t> pixels(size_t(decoder.pictureWidth()) * size_t(decoder.pictureHeight()));
    // A clock half a second in: the frames before it are dropped, lowering the filtering level.
    const std::atomic<double> now{0.5};
    for (int pass = 0; pass < 2; ++pass) {
        double start = 0;
        int32_t frame = 0;
        for (int i = 0;
             i < 64 && decoder.decodeFrame(now, pixels.data(), start, frame) != KVideoDecoder::kEndOfData;
             ++i) {
        }
        decoder.rewind();
    }
    return 0;
}
