// The codec interface: one implementation per picture format, created by KImage for a single decode
// or encode and destroyed after it. Also holds the checks and byte readers the codecs share.
#pragma once

#include "platform/KObjectBase.h"

#include <cstddef>
#include <cstdint>

class KImage;

class KImageHandler : public KObjectBase {
public:
    // Decodes the whole file. On success sets every field of out; on failure leaves out untouched,
    // frees what it allocated, logs why and returns false.
    virtual bool decode(const unsigned char *data, size_t size, KImage *out) = 0;

    // Encodes the image into a newly allocated buffer (new[]) that the caller releases with delete[].
    // Only the JPEG codec reads the quality.
    virtual bool encode(unsigned char **outData, size_t *outSize, KImage *in, int quality) = 0;

    // Checks, byte and pixel helpers the codecs share.
    // True when both sides lie in 1..KImage::maxSide; otherwise logs "<codec>: invalid picture size WxH".
    static bool checkSize(const char *codec, int64_t w, int64_t h);
    // True when a file of `size` bytes can hold a picture of w x h pixels, which takes at least `least`
    // bytes at the best compression its format has; otherwise logs "<codec>: WxH pixels can't come from
    // N bytes". A few bytes claiming a huge picture would otherwise cost its whole buffer.
    static bool checkBacked(const char *codec, int64_t w, int64_t h, uint64_t least, size_t size);
    // checkSize, then a zero-filled pixel buffer; logs "<codec>: not enough memory for WxH pixels" and
    // returns null when it can't be had.
    static uint32_t *allocChecked(const char *codec, int64_t w, int64_t h);
    // True when the image has pixels and a size to encode; otherwise logs "<codec>: nothing to encode".
    static bool checkEncodable(const char *codec, const KImage *in);

    static uint16_t le16(const unsigned char *p) { return uint16_t(p[0] | (p[1] << 8)); }
    static uint32_t le32(const unsigned char *p) {
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    static void put16(unsigned char *p, uint32_t v) {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
    }
    static void put32(unsigned char *p, uint32_t v) {
        put16(p, v);
        put16(p + 2, v >> 16);
    }
    // A pixel from its channels.
    static uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
        return r | (g << 8) | (b << 16) | (a << 24);
    }
    // A 5-5-5 word (red in bits 10-14), each channel shifted up by 3, opaque.
    static uint32_t rgb555(uint32_t v) {
        return rgba(((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3);
    }
};
