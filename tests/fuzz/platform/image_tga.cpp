// Fuzz target: the TGA decoder on arbitrary bytes.
#include "tests/fuzz/platform/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return FuzzImageDecoder(K_IMAGE_TGA, data, size);
}
