/*
 * Turns file bytes into a picture and back through a handler made afresh for each call, and
 * manages the picture's pixel buffer. Buffers come from the two allocation functions and are
 * handed over through adopt or swapped in by resample. Every release uses delete[], so a buffer
 * given to an image must come from new[].
 */
#include "platform/KImage.h"

#include "platform/KImageHandler.h"
#include "platform/KImageHandlerBmp.h"
#include "platform/KImageHandlerGif.h"
#include "platform/KImageHandlerJpg.h"
#include "platform/KImageHandlerPng.h"
#include "platform/KImageHandlerTga.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

KImage::~KImage() {
    delete[] pixels;
}

KImageFormat KImage::getFormatFromName(const char *fileName) {
    if (!fileName) return K_IMAGE_UNKNOWN;
    // Only the first 259 characters take part, as the names stored in data files were always cut there.
    std::string name(fileName, strnlen(fileName, 259));
    for (char &c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    // The last dot counts, so "a.b.PNG" is a PNG. The whole ending must match, so ".jpeg" is
    // unknown.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return K_IMAGE_UNKNOWN;
    const std::string ending = name.substr(dot);
    static constexpr struct {
        const char *ending;
        KImageFormat format;
    } endings[] = {{".bmp", K_IMAGE_BMP},
                   {".tga", K_IMAGE_TGA},
                   {".png", K_IMAGE_PNG},
                   {".jpg", K_IMAGE_JPG},
                   {".gif", K_IMAGE_GIF}};
    for (const auto &e : endings)
        if (ending == e.ending) return e.format;
    return K_IMAGE_UNKNOWN;
}

static std::unique_ptr<KImageHandler> makeHandler(KImageFormat format) {
    switch (format) {
    case K_IMAGE_BMP:
        return std::make_unique<KImageHandlerBmp>();
    case K_IMAGE_JPG:
        return std::make_unique<KImageHandlerJpg>();
    case K_IMAGE_TGA:
        return std::make_unique<KImageHandlerTga>();
    case K_IMAGE_PNG:
        return std::make_unique<KImageHandlerPng>();
    case K_IMAGE_GIF:
        return std::make_unique<KImageHandlerGif>();
    default:
        return nullptr;
    }
}

bool KImage::decodeFromMemory(KImageFormat format, const unsigned char *data, size_t size, KImage *image) {
    std::unique_ptr<KImageHandler> handler = makeHandler(format);
    // Null data passes only with size 0, and the handler then decides.
    if (!handler || !image || (!data && size)) return false;
    return handler->decode(data, size, image);
}

bool KImage::encodeToMemory(KImageFormat format, unsigned char **outData, size_t *outSize, KImage *image) {
    std::unique_ptr<KImageHandler> handler = makeHandler(format);
    if (!handler || !outData || !outSize || !image) return false;
    return handler->encode(outData, outSize, image, 94);
}

void KImage::freeBuffer() {
    delete[] pixels;
    // Cleared so that the destructor can't release the buffer twice. As the sizes stay, test
    // pixels, not width, to see whether there is a picture.
    pixels = nullptr;
}

void KImage::adopt(int32_t w, int32_t h, bool alpha, uint32_t *buffer) {
    // The buffer may be the one already held; releasing it then would leave pixels pointing at
    // freed memory.
    if (buffer != pixels) delete[] pixels;
    width = w;
    height = h;
    hasAlpha = alpha;
    pixels = buffer;
}

uint32_t *KImage::allocPixels(int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return nullptr;
    // Widening before the product avoids 32-bit overflow, and nothrow turns a failed allocation
    // into null.
    return new (std::nothrow) uint32_t[size_t(w) * size_t(h)]();
}

uint32_t *KImage::allocPixelsToFill(int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return nullptr;
    return new (std::nothrow) uint32_t[size_t(w) * size_t(h)];
}

void KImage::resample(int32_t newWidth, int32_t newHeight) {
    if (!pixels || width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0) return;
    if (newWidth == width && newHeight == height) return;
    uint32_t *out = allocPixelsToFill(newWidth, newHeight);
    // The image is still unchanged here, so a failed allocation leaves the old picture whole.
    if (!out) return;

    // 16.16 positions need 64 bits: a width of 32768 already overflows 32-bit steps.
    const int64_t stepX = (int64_t(width) << 16) / newWidth;
    const int64_t stepY = (int64_t(height) << 16) / newHeight;
    const auto at = [&](int64_t x, int64_t y) -> const uint8_t * {
        return reinterpret_cast<const uint8_t *>(pixels + size_t(y) * size_t(width) + size_t(x));
    };
    for (int32_t j = 0; j < newHeight; j++) {
        const int64_t fy = 32768 + j * stepY;
        const int64_t y0 = fy >> 16, y1 = (fy - 65536) >> 16, ym = (fy - 32768) >> 16;
        const bool y0In = y0 >= 0 && y0 < height, y1In = y1 >= 0 && y1 < height;
        uint8_t *dst = reinterpret_cast<uint8_t *>(out + size_t(j) * size_t(newWidth));
        for (int32_t i = 0; i < newWidth; i++) {
            const int64_t fx = 32768 + i * stepX;
            // x0 is the position rounded to the nearest column and x1 the one before it. Going
            // from 4 columns to 2, output 1 averages columns 1 and 2.
            const int64_t x0 = fx >> 16, x1 = (fx - 65536) >> 16, xm = (fx - 32768) >> 16;
            const bool x0In = x0 >= 0 && x0 < width, x1In = x1 >= 0 && x1 < width;
            // Stands in for samples off the edge. It lies inside the picture, because the steps
            // are rounded down.
            const uint8_t *under = at(xm, ym);
            const uint8_t *s[4] = {x1In && y1In ? at(x1, y1) : under, x0In && y1In ? at(x0, y1) : under,
                                   x1In && y0In ? at(x1, y0) : under, x0In && y0In ? at(x0, y0) : under};
            for (int c = 0; c < 4; c++)
                dst[size_t(i) * 4 + c] = uint8_t((s[0][c] + s[1][c] + s[2][c] + s[3][c]) / 4);
        }
    }
    // The old pixels can go only now, as every sample above was read from them.
    delete[] pixels;
    pixels = out;
    width = newWidth;
    height = newHeight;
}
