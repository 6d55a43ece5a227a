// A decoded picture in memory (width, height, alpha flag, 32-bit pixels) and the dispatch of file data to
// the codec of its format. Every picture file becomes a KImage before it becomes a texture, and every
// saved picture is encoded from one. The image owns its pixel buffer.
#pragma once

#include "platform/KObjectBase.h"

#include <cstddef>
#include <cstdint>

// File formats the codecs know; the values are stored by callers, keep them.
enum KImageFormat : int {
    K_IMAGE_UNKNOWN = -1,
    K_IMAGE_BMP = 0,
    K_IMAGE_JPG = 1,
    K_IMAGE_TGA = 2,
    K_IMAGE_PNG = 3,
    K_IMAGE_GIF = 4,
};

class KImage : public KObjectBase {
public:
    // Largest width or height any decoder accepts; larger claims in a file are refused before allocating.
    static constexpr int32_t maxSide = 16384;

    KImage() = default;
    ~KImage() override;
    KImage(const KImage &) = delete;
    KImage &operator=(const KImage &) = delete;

    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false; // the alpha bytes carry information
    // width * height pixels, rows from the top, bytes red, green, blue, alpha (0xAABBGGRR read as a
    // little-endian word). Allocated with new[] (see allocPixels); the image releases it with delete[].
    uint32_t *pixels = nullptr;

    // The format named by the file name's ending (.bmp .tga .png .jpg .gif, any case), else K_IMAGE_UNKNOWN.
    static KImageFormat getFormatFromName(const char *fileName);

    // Decodes a whole file in memory with a fresh codec of the format. On success the image holds the
    // picture (an old buffer is released); on failure the image is untouched and false is returned.
    static bool decodeFromMemory(KImageFormat format, const unsigned char *data, size_t size, KImage *image);

    // Encodes the image into a newly allocated buffer (release it with delete[]), JPEG at quality 94.
    static bool encodeToMemory(KImageFormat format, unsigned char **outData, size_t *outSize, KImage *image);

    // Replaces the pixels by a 2x2 box-sampled copy of the new size, positions in 16.16 fixed point.
    // Does nothing without pixels, with a zero size, or when the size doesn't change.
    void resample(int32_t newWidth, int32_t newHeight);

    // Releases the pixels; the sizes stay.
    void freeBuffer();

    // Stores a decoded picture, releasing the buffer held before.
    void adopt(int32_t w, int32_t h, bool alpha, uint32_t *buffer);

    // A zero-filled buffer of w * h pixels, or null when the request can't be met.
    static uint32_t *allocPixels(int32_t w, int32_t h);
    // The same, not cleared, for a caller that writes every pixel before anything reads it.
    static uint32_t *allocPixelsToFill(int32_t w, int32_t h);
};
