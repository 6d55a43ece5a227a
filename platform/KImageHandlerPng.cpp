/*
 * Turns PNG bytes into 32-bit pixels and back through libpng, keeping the running call's state in
 * the handler's members. decode first passes the input through rewriteCgbi, so libpng sees a
 * standard stream either way, then sets transformations that end in four bytes a pixel. encode
 * lets libpng write into a buffer that writeBytes enlarges. A library error jumps back to the
 * setjmp in decode or encode, where releaseCall frees what the members still hold, so a result
 * handed out must be cleared from its member first.
 */
#include "platform/KImageHandlerPng.h"

#include "platform/KImage.h"
#include "platform/KLog.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// libpng requires that an error handler never return. Once decode or encode has set its jump
// point, the jump lands there with the value 1. It runs no destructors, so memory taken after that
// point has to be held in the handler's members.
void onError(png_structp png, png_const_charp message) {
    KLog::write("PNG: library error: %s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp message) {
    KLog::write("PNG: library warning: %s", message);
}

void onRead(png_structp png, png_bytep to, size_t count) {
    static_cast<KImageHandlerPng *>(png_get_io_ptr(png))->readBytes(to, count);
}

void onWrite(png_structp png, png_bytep from, size_t count) {
    if (!static_cast<KImageHandlerPng *>(png_get_io_ptr(png))->writeBytes(from, count))
        png_error(png, "not enough memory for the encoded file");
}

uint32_t be32(const unsigned char *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void putChunk(std::vector<unsigned char> &to, const char *type, const unsigned char *body, size_t length) {
    const unsigned char header[8] = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8),
                                     uint8_t(length),       uint8_t(type[0]),      uint8_t(type[1]),
                                     uint8_t(type[2]),      uint8_t(type[3])};
    to.insert(to.end(), header, header + 8);
    to.insert(to.end(), body, body + length);
    // The checksum covers the type and the body but not the length, so it starts at the header's
    // fifth byte and is carried on over the body.
    uLong crc = crc32(0, header + 4, 4);
    crc = crc32(crc, body, uInt(length));
    const unsigned char tail[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    to.insert(to.end(), tail, tail + 4);
}

// The most bytes deflate gives for each byte it stores (a 258-byte match coded in two bits).
constexpr uint64_t kDeflateRatio = 1032;

// Bytes of filtered image data a header describes (every interlace pass included); 0 when it is invalid.
size_t rawImageSize(const unsigned char *ihdr) {
    const uint64_t width = be32(ihdr), height = be32(ihdr + 4);
    const int depth = ihdr[8], colorType = ihdr[9], interlace = ihdr[12];
    // Samples per pixel by colour type; the zeros at 1 and 5 mark types PNG doesn't define, which
    // the test below refuses.
    static const int channelsOf[7] = {1, 0, 3, 1, 2, 0, 4};
    if (colorType > 6 || !channelsOf[colorType] || width == 0 || height == 0 ||
        width > uint64_t(KImage::maxSide) || height > uint64_t(KImage::maxSide) || depth > 16)
        return 0;
    const uint64_t bits = uint64_t(channelsOf[colorType]) * depth;
    // A row is one filter byte plus its pixels rounded up to whole bytes: 10 pixels of 1 bit take
    // 1 + 2 = 3 bytes. A pass without columns or rows has no filter bytes either, so it counts as
    // 0.
    const auto pass = [&](uint64_t w, uint64_t h) { return w && h ? h * (1 + (w * bits + 7) / 8) : 0; };
    if (!interlace) return size_t(pass(width, height));
    // Start and step of the seven Adam7 passes. A 5x5 picture with four 8-bit channels needs 5 + 5
    // + 9 + 10 + 13 + 27 + 42 = 111 bytes this way, against 105 when not interlaced, because the
    // rows of every pass have their own filter bytes.
    static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, dx[7] = {8, 8, 4, 4, 2, 2, 1};
    static const int y0[7] = {0, 0, 4, 0, 2, 0, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    uint64_t total = 0;
    for (int p = 0; p < 7; p++)
        total += pass((width + dx[p] - 1 - x0[p]) / dx[p], (height + dy[p] - 1 - y0[p]) / dy[p]);
    return size_t(total);
}

// The CgBI variant as a standard PNG: the marker chunk dropped and, for a marked stream, the raw deflate
// image data inflated and stored again with a zlib header. Returns false (to untouched) when there is
// no "CgBI" chunk ahead of the header; sets marked for a valid marker.
bool rewriteCgbi(const unsigned char *data, size_t size, std::vector<unsigned char> &to, bool &marked) {
    static const unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (size < 8 || std::memcmp(data, signature, 8) != 0) return false;
    bool found = false;
    marked = false;
    // pos moves on only after the whole chunk is known to fit, so it never passes size and size -
    // pos can't wrap. The 12 bytes are the length, type and checksum around the body.
    for (size_t pos = 8; size - pos >= 12;) {
        const uint32_t length = be32(data + pos);
        if (std::memcmp(data + pos + 4, "IHDR", 4) == 0) break;
        if (std::memcmp(data + pos + 4, "CgBI", 4) == 0) {
            // A marker of the wrong length still counts as found, so the chunk is dropped, but the
            // image data is then copied unchanged.
            found = true;
            if (length == 4)
                marked = true;
            else
                KLog::write("PNG: library warning: %s", "Incorrect CgBI chunk length");
        }
        if (size - pos - 12 < length) break;
        pos += 12 + size_t(length);
    }
    if (!found) return false;

    // Gather the image data of a marked stream and bring it back to the standard form.
    std::vector<unsigned char> image;
    if (marked) {
        std::vector<unsigned char> deflated;
        size_t expected = 0;
        for (size_t pos = 8; size - pos >= 12;) {
            const uint32_t length = be32(data + pos);
            if (size - pos - 12 < length) break;
            const unsigned char *type = data + pos + 4, *body = data + pos + 8;
            if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) expected = rawImageSize(body);
            // One deflate stream may be split over several IDAT chunks at any byte, so their
            // bodies are joined before inflating.
            if (std::memcmp(type, "IDAT", 4) == 0) deflated.insert(deflated.end(), body, body + length);
            pos += 12 + size_t(length);
        }
        // Deflate's data never grows by more than kDeflateRatio: a header claiming more rows than the
        // stored data can give gets no buffer of that size.
        std::vector<unsigned char> raw(
            std::min<uint64_t>(expected, uint64_t(deflated.size()) * kDeflateRatio));
        // Negative window bits tell zlib to expect raw deflate data without header or checksum; 15
        // allows the full 32 KB window.
        z_stream z{};
        if (expected && !deflated.empty() && inflateInit2(&z, -15) == Z_OK) {
            z.next_in = deflated.data();
            z.avail_in = uInt(deflated.size());
            z.next_out = raw.data();
            z.avail_out = uInt(raw.size());
            inflate(&z, Z_FINISH);
            raw.resize(z.total_out);
            inflateEnd(&z);
        } else {
            raw.clear();
        }
        // compressBound gives the largest size the packed data can have; compress2 then replaces
        // packed with the real one, to which image is cut.
        uLongf packed = compressBound(uLong(raw.size()));
        image.resize(packed);
        if (compress2(image.data(), &packed, raw.data(), uLong(raw.size()), Z_BEST_SPEED) != Z_OK) packed = 0;
        image.resize(packed);
    }

    to.assign(data, data + 8);
    bool imageWritten = false;
    size_t pos = 8;
    for (; size - pos >= 12;) {
        const uint32_t length = be32(data + pos);
        if (size - pos - 12 < length) break;
        const unsigned char *type = data + pos + 4;
        const bool idat = std::memcmp(type, "IDAT", 4) == 0;
        // The new image data takes the place of the first IDAT, and later ones are skipped because
        // their bytes are already in it. Other chunks go over whole, with their old checksums.
        if (marked && idat) {
            if (!imageWritten) putChunk(to, "IDAT", image.data(), image.size());
            imageWritten = true;
        } else if (std::memcmp(type, "CgBI", 4) != 0) {
            to.insert(to.end(), data + pos, data + pos + 12 + length);
        }
        pos += 12 + size_t(length);
    }
    to.insert(to.end(), data + pos, data + size); // a cut-off chunk stays cut off
    return true;
}

} // namespace

void KImageHandlerPng::readBytes(unsigned char *to, size_t count) {
    // sourcePos never exceeds sourceSize, so the subtraction can't wrap. png_error doesn't return,
    // so the copy runs only with enough bytes left.
    if (sourceSize - sourcePos < count) png_error(png, "unexpected end of data");
    std::memcpy(to, source + sourcePos, count);
    sourcePos += count;
}

bool KImageHandlerPng::writeBytes(const unsigned char *from, size_t count) {
    // At least doubling keeps the number of copies low. With 5000 of 5096 bytes used, a write of
    // 8192 asks for max(10192, 17288) = 17288 bytes.
    if (outputCapacity - outputPos < count) {
        // A file that doesn't fit makes the buffer grow: never cut the file short.
        size_t capacity = std::max(outputCapacity * 2, outputPos + count + 4096);
        unsigned char *bigger = new (std::nothrow) unsigned char[capacity];
        // output still holds the old block here, and releaseCall frees it after onWrite has raised
        // the error.
        if (!bigger) return false;
        if (outputPos) std::memcpy(bigger, output, outputPos);
        delete[] output;
        output = bigger;
        outputCapacity = capacity;
    }
    std::memcpy(output + outputPos, from, count);
    outputPos += count;
    return true;
}

// May run at any stage after the call has begun: members not yet set are null, and deleting null
// does nothing. writing must still hold the value for this call, because libpng has separate
// destroy functions for its read and write structs.
void KImageHandlerPng::releaseCall() {
    if (png) {
        if (writing)
            png_destroy_write_struct(&png, &info);
        else
            png_destroy_read_struct(&png, &info, nullptr);
    }
    png = nullptr;
    info = nullptr;
    writing = cgbi = false;
    delete[] rows;
    delete[] pixels;
    delete[] output;
    delete[] converted;
    rows = nullptr;
    pixels = nullptr;
    output = converted = nullptr;
    source = nullptr;
    sourceSize = sourcePos = outputCapacity = outputPos = 0;
}

bool KImageHandlerPng::decode(const unsigned char *data, size_t size, KImage *out) {
    cgbi = false;
    source = data;
    sourceSize = size;
    {
        std::vector<unsigned char> standard;
        if (rewriteCgbi(data, size, standard, cgbi)) {
            converted = new (std::nothrow) unsigned char[standard.size()];
            if (!converted) {
                KLog::write("PNG: not enough memory for %zu bytes", standard.size());
                return false;
            }
            std::memcpy(converted, standard.data(), standard.size());
            source = converted;
            sourceSize = standard.size();
        }
    }

    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
    if (!png) {
        KLog::write("PNG: k_png_create_read_struct failed to initialize for decoding");
        releaseCall();
        return false;
    }
    info = png_create_info_struct(png);
    if (!info) {
        KLog::write("PNG: k_png_create_info_struct failed to initialize for decoding");
        releaseCall();
        return false;
    }
    // Errors from the libpng calls below come back here as a second return of setjmp. Locals
    // changed in between would have indeterminate values, so the arrays to free are held in
    // members.
    if (setjmp(png_jmpbuf(png))) {
        releaseCall();
        return false;
    }
    png_set_user_limits(png, KImage::maxSide, KImage::maxSide);
    png_set_read_fn(png, this, onRead);
    png_read_info(png, info);
    // Rows (with their filter bytes) that need more than deflate could give from the whole file are a
    // damaged header, refused before the picture's buffer is made.
    const uint64_t rawBytes =
        (uint64_t(png_get_rowbytes(png, info)) + 1) * uint64_t(png_get_image_height(png, info));
    // The row size is still the stored one, as no transformation has been set yet. A 1000x1000
    // picture with four 8-bit channels has 4001 * 1000 raw bytes, which gives 4001000 / 1032 =
    // 3876 as the least file size.
    if (!checkBacked("PNG", png_get_image_width(png, info), png_get_image_height(png, info),
                     rawBytes / kDeflateRatio, sourceSize)) {
        releaseCall();
        return false;
    }

    const int colorType = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // The calls from here to png_read_update_info only set up transformations, which aim at four
    // 8-bit samples per pixel. They must all come before that call.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    // Grey with an alpha channel is widened like plain grey, so it arrives as red, green, blue, alpha.
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    const bool alpha = transparency || (colorType & PNG_COLOR_MASK_ALPHA);
    // Opaque pictures get their alpha byte from the library, so rows land in the pixels directly.
    if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the settings: the depth, channels and row size read below describe the rows as
    // delivered, not as stored.
    png_read_update_info(png, info);

    const uint32_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info), channels = png_get_channels(png, info);
    if (depth != 8) {
        KLog::write("PNG: unsupported bit depth (%d)", depth);
        releaseCall();
        return false;
    }
    // Rows are read straight into the 32-bit pixel array without padding, so a longer row would
    // run into the next one.
    if (channels != 4 || png_get_rowbytes(png, info) != size_t(width) * 4) {
        KLog::write("PNG: unsupported number of channels (%d)", channels);
        releaseCall();
        return false;
    }
    pixels = KImage::allocPixelsToFill(int32_t(width), int32_t(height));
    rows = new (std::nothrow) unsigned char *[height];
    if (!pixels || !rows) {
        KLog::write("PNG: not enough memory for %ux%u pixels", width, height);
        releaseCall();
        return false;
    }
    for (uint32_t y = 0; y < height; y++)
        rows[y] = reinterpret_cast<unsigned char *>(pixels + size_t(y) * width);
    png_read_image(png, rows);

    if (cgbi) {
        // Samples come as blue, green, red, with colour premultiplied by alpha.
        unsigned char *p = reinterpret_cast<unsigned char *>(pixels);
        for (size_t i = 0; i < size_t(width) * height; i++, p += 4) {
            const unsigned a = p[3];
            // Divides the alpha back out: 100 stored at alpha 128 becomes 100 * 255 / 128 = 199.
            // Alpha 0 is left alone to avoid dividing by zero; opaque pictures need only the swap.
            if (alpha && a != 0)
                for (int c = 0; c < 3; c++)
                    p[c] = uint8_t(p[c] * 255u / a);
            std::swap(p[0], p[2]);
        }
    }
    // Read to the end before the picture is handed over, so an error in the trailing chunks still
    // fails the call with out untouched.
    png_read_end(png, nullptr);
    out->adopt(int32_t(width), int32_t(height), alpha, pixels);
    pixels = nullptr;
    releaseCall();
    return true;
}

bool KImageHandlerPng::encode(unsigned char **outData, size_t *outSize, KImage *in, int) {
    if (!checkEncodable("PNG", in)) return false;
    // Set before the struct is made, so that releaseCall picks the write destroy function on every
    // way out.
    writing = true;
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
    if (!png) {
        KLog::write("PNG: k_png_create_write_struct failed to initialize for encoding");
        releaseCall();
        return false;
    }
    info = png_create_info_struct(png);
    if (!info) {
        KLog::write("PNG: k_png_create_info_struct failed to initialize for encoding");
        releaseCall();
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        releaseCall();
        return false;
    }
    // A first guess at the size (a byte a pixel suits most pictures); the buffer grows when the file needs
    // more.
    outputCapacity = std::min<size_t>(size_t(in->width) * size_t(in->height) + 4096, size_t(64) << 20);
    output = new (std::nothrow) unsigned char[outputCapacity];
    if (!output) png_error(png, "not enough memory for the encoded file");
    png_set_write_fn(png, this, onWrite, nullptr);
    png_set_IHDR(png, info, uint32_t(in->width), uint32_t(in->height), 8,
                 in->hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Pixels take four bytes in memory, but an opaque file stores three. On writing, this setting
    // makes libpng drop the fourth byte, and the value 0 isn't used.
    if (!in->hasAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    rows = new (std::nothrow) unsigned char *[size_t(in->height)];
    if (!rows) png_error(png, "not enough memory for the row pointers");
    for (int y = 0; y < in->height; y++)
        rows[y] = reinterpret_cast<unsigned char *>(in->pixels + size_t(y) * size_t(in->width));
    png_write_image(png, rows);
    png_write_end(png, info);
    *outData = output;
    *outSize = outputPos;
    // The caller now has the buffer, made with new[]; clearing the member keeps releaseCall from
    // deleting it. The length given is outputPos, not the capacity.
    output = nullptr;
    releaseCall();
    return true;
}
