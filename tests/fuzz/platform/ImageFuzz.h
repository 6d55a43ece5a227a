// Shared body of the picture decoder fuzz targets: decode as the given format and, for a picture that
// decodes, run the resample and an encoder over it, so that decoded sizes and pixels are used too.
// The corpora in tests/fuzz/corpus/image_*/ are written by the disabled WriteCorpus tests of the codec
// tests (tests/platform/KImageHandler*_test.cpp); tests/platform/ImageTestSupport.h gives the command.
#pragma once

#include "platform/KImage.h"

#include <cstddef>
#include <cstdint>

inline int FuzzImageDecoder(KImageFormat format, const uint8_t *data, size_t size) {
    KImage image;
    if (!KImage::decodeFromMemory(format, data, size, &image)) return 0;
    if (int64_t(image.width) * image.height > 65536) return 0; // keep each run short
    unsigned char *file = nullptr;
    size_t fileSize = 0;
    if (KImage::encodeToMemory(K_IMAGE_TGA, &file, &fileSize, &image)) delete[] file;
    image.resample(image.width / 2 + 1, image.height * 2);
    return 0;
}
