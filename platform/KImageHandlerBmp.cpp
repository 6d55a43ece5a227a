/*
 * Reads and writes BMP pictures held whole in memory. Decoding checks the header, depth,
 * compression, size and data offset before it allocates, fills a colour table for depths up to 8
 * bits, then produces pixels either through the run-length decoder or row by row. Both paths place
 * rows by the sign of the height: positive means the file starts with the bottom row. Encoding
 * writes uncompressed rows, bottom first, with 32 bits a pixel when the image has alpha and 24
 * otherwise.
 */
#include "platform/KImageHandlerBmp.h"

#include "platform/KImage.h"
#include "platform/KLog.h"

#include <new>

namespace {

using H = KImageHandler;

// Gives error paths a single return statement; pixels may be null, as delete[] then does nothing.
bool fail(uint32_t *pixels, const char *message) {
    delete[] pixels;
    KLog::write("%s", message);
    return false;
}

// Pixel layouts that bit-field pictures may declare.
enum class Fields { None, Rgb555, Rgb565, Bgra, Xbgr };

// Matches the three masks exactly, together with the depth. Any other combination gives None, for
// which decodeRow leaves the row as allocated.
Fields fieldsOf(int bits, uint32_t r, uint32_t g, uint32_t b) {
    if (bits == 16 && r == 0x7C00 && g == 0x3E0 && b == 0x1F) return Fields::Rgb555;
    if (bits == 16 && r == 0xF800 && g == 0x7E0 && b == 0x1F) return Fields::Rgb565;
    if (bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) return Fields::Bgra;
    if (bits == 32 && r == 0xFF000000 && g == 0xFF0000 && b == 0xFF00) return Fields::Xbgr;
    return Fields::None;
}

// One row of uncompressed or bit-field data into pixels; unknown bit fields write nothing.
void decodeRow(const unsigned char *src, uint32_t *dst, int width, int bits, Fields fields,
               const uint32_t *table) {
    for (int x = 0; x < width; x++) {
        switch (bits) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts by 7 - 2 = 5.
            dst[x] = table[(src[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            // Even pixels take the high half of the byte, odd ones the low half.
            dst[x] = table[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
            break;
        case 8:
            dst[x] = table[src[x]];
            break;
        case 16: {
            const uint32_t v = H::le16(src + size_t(x) * 2);
            // Green has 6 bits here, so it shifts by 2 rather than 3. The low bits stay zero: full
            // red gives 31 << 3 = 248, not 255.
            if (fields == Fields::Rgb565)
                dst[x] = H::rgba(((v >> 11) & 31) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3);
            else if (fields != Fields::None)
                dst[x] = H::rgb555(v);
            break;
        }
        case 24: {
            const unsigned char *p = src + size_t(x) * 3;
            dst[x] = H::rgba(p[2], p[1], p[0]);
            break;
        }
        case 32: {
            const unsigned char *p = src + size_t(x) * 4;
            if (fields == Fields::Xbgr)
                dst[x] = H::rgba(p[3], p[2], p[1]);
            else if (fields != Fields::None)
                dst[x] = H::rgba(p[2], p[1], p[0], p[3]);
            break;
        }
        }
    }
}

// Run-length data (8 or 4 bits a pixel). Positions outside the picture are skipped, never written.
bool decodeRle(const unsigned char *data, size_t size, size_t pos, uint32_t *pixels, int width, int height,
               bool topDown, bool rle8, const uint32_t *table) {
    // Deltas and early line ends skip pixels, which then keep the colour of table entry 0.
    for (size_t i = 0; i < size_t(width) * size_t(height); i++)
        pixels[i] = table[0];
    int64_t x = 0, row = 0;
    // A run continues on the next row only when it has more pixels than the row has room for, so that
    // the end-of-line escape after a full row doesn't skip a row.
    const auto put = [&](int index) {
        if (x >= width) {
            x = 0;
            row++;
        }
        if (row < height && x >= 0)
            pixels[size_t(topDown ? row : height - 1 - row) * size_t(width) + size_t(x)] = table[index];
        x++;
    };
    while (row < height) {
        if (pos > size || size - pos < 2) {
            // A last row that is already full counts as a complete picture even without the
            // end-of-picture code.
            if (row == height - 1 && x >= width) return true;
            KLog::write("BMP: end of file met while decompressing");
            return false;
        }
        const int count = data[pos], value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            // For 4-bit data the value holds two colours that alternate, high half first: count 3
            // with value 0x12 gives 1, 2, 1.
            for (int i = 0; i < count && row < height; i++)
                put(rle8 ? value : ((i & 1) ? value & 15 : value >> 4));
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            row++;
        } else if (value == 1) { // end of picture
            return true;
        } else if (value == 2) { // delta
            // A delta moves right and down by two unsigned bytes. It may leave the picture, and
            // put or the loop condition deals with that.
            if (size - pos < 2) {
                KLog::write("BMP: end of file met while decompressing");
                return false;
            }
            x += data[pos];
            row += data[pos + 1];
            pos += 2;
        } else { // absolute run, padded to 16 bits
            // An RLE4 run of 5 pixels takes (5 + 1) / 2 = 3 bytes, and the padding below makes it
            // 4.
            const size_t bytes = rle8 ? size_t(value) : size_t(value + 1) / 2;
            if (size - pos < bytes) {
                KLog::write("BMP: end of file met while decompressing");
                return false;
            }
            for (int i = 0; i < value && row < height; i++)
                put(rle8 ? data[pos + i] : ((i & 1) ? data[pos + i / 2] & 15 : data[pos + i / 2] >> 4));
            // When the final pad byte is absent, pos ends one past size, so the loop tests pos >
            // size before subtracting.
            pos += bytes + (bytes & 1);
        }
    }
    return true;
}

} // namespace

bool KImageHandlerBmp::decode(const unsigned char *data, size_t size, KImage *out) {
    if (size < 14 || data[0] != 'B' || data[1] != 'M') return false;
    if (size < 18) return fail(nullptr, "BMP: file is too short");
    const uint32_t infoSize = le32(data + 14);
    // The 12-byte core header has 16-bit sides and 3-byte table entries; headers of 40 bytes or
    // more share the field positions read below.
    if (infoSize < 40 && infoSize != 12) return false;
    const bool core = infoSize == 12;
    if (size < (core ? 26u : 54u)) return fail(nullptr, "BMP: file is too short");

    int64_t width, height;
    int bits;
    uint32_t compression = 0;
    if (core) {
        width = le16(data + 18);
        height = le16(data + 20);
        bits = le16(data + 24);
    } else {
        // Sides are signed 32-bit in the file but held in 64 bits, so negating even the lowest
        // possible height can't overflow.
        width = int32_t(le32(data + 18));
        height = int32_t(le32(data + 22));
        bits = le16(data + 28);
        compression = le32(data + 30);
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;

    switch (compression) {
    case 0:
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
            KLog::write("BMP: unsupported bit depth of %d for uncompressed data", bits);
            return false;
        }
        break;
    case 1:
        if (bits != 8) {
            KLog::write("BMP: unsupported bit depth of %d for RLE8 method", bits);
            return false;
        }
        break;
    case 2:
        if (bits != 4) {
            KLog::write("BMP: unsupported bit depth of %d for RLE4 method", bits);
            return false;
        }
        break;
    case 3:
        if (bits != 16 && bits != 32) {
            KLog::write("BMP: unsupported bit depth of %d for bitfields method", bits);
            return false;
        }
        // The three masks occupy bytes 54 to 65 and are read further down.
        if (size < 66) return fail(nullptr, "BMP: file is too short");
        break;
    default:
        KLog::write("BMP: unsupported compression method %u", compression);
        return false;
    }
    // Must precede the stride arithmetic, which converts both sides to size_t and subtracts 1 from
    // the height.
    if (!checkSize("BMP", width, height)) return false;

    const size_t offset = le32(data + 10);
    const bool rle = compression == 1 || compression == 2;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 * 4 = 16
    // bytes, of which 15 are used.
    const size_t stride = ((size_t(width) * size_t(bits) + 31) / 32) * 4;
    // The last row may come without its padding.
    const size_t least = rle ? 2 : stride * size_t(height - 1) + (size_t(width) * size_t(bits) + 7) / 8;
    if (offset > size || size - offset < least) return fail(nullptr, "BMP: file is too short");

    // A table of this call only; entries the file doesn't hold stay opaque black.
    uint32_t table[256];
    for (uint32_t &entry : table)
        entry = rgba(0, 0, 0);
    if (bits <= 8) {
        const size_t entrySize = core ? 3 : 4;
        // The table follows the header, at byte 54 for a 40-byte one. The sum is 64-bit so that a
        // huge infoSize can't wrap round to a valid position.
        const uint64_t first = 14 + uint64_t(infoSize);
        for (size_t i = 0; i < (size_t(1) << bits); i++) {
            const uint64_t at = first + i * entrySize;
            // Only the three colour bytes must be present; the fourth byte of an entry is never
            // read.
            if (at + 3 > size) break;
            table[i] = rgba(data[at + 2], data[at + 1], data[at]);
        }
    }

    uint32_t *pixels = allocChecked("BMP", width, height);
    if (!pixels) return false;
    const int w = int(width), h = int(height);
    bool alpha = false;
    if (rle) {
        if (!decodeRle(data, size, offset, pixels, w, h, topDown, compression == 1, table)) {
            delete[] pixels;
            return false;
        }
    } else {
        Fields fields = Fields::Bgra;
        if (compression == 3) fields = fieldsOf(bits, le32(data + 54), le32(data + 58), le32(data + 62));
        // Only 32-bit pixels in Bgra order report alpha, including uncompressed ones, whose fourth
        // byte is taken as alpha. This is decided before the next line changes fields for 16-bit
        // data.
        alpha = bits == 32 && fields == Fields::Bgra;
        if (bits == 16 && compression == 0) fields = Fields::Rgb555;
        for (int row = 0; row < h; row++)
            decodeRow(data + offset + size_t(row) * stride,
                      pixels + size_t(topDown ? row : h - 1 - row) * size_t(w), w, bits, fields, table);
    }
    out->adopt(w, h, alpha, pixels);
    return true;
}

bool KImageHandlerBmp::encode(unsigned char **outData, size_t *outSize, KImage *in, int) {
    if (!checkEncodable("BMP", in)) return false;
    const size_t bytes = in->hasAlpha ? 4 : 3;
    // Rounds up to a multiple of 4: 5 pixels of 3 bytes give (15 + 3) & ~3 = 16.
    const size_t stride = (size_t(in->width) * bytes + 3) & ~size_t(3);
    const size_t total = 54 + stride * size_t(in->height);
    // The header stores the file size in 32 bits.
    if (total > 0xFFFFFFFFu) {
        KLog::write("BMP: picture too large to encode (%dx%d)", in->width, in->height);
        return false;
    }
    // The parentheses zero the buffer, which supplies the row padding and the header fields not
    // set below, among them compression 0.
    unsigned char *file = new (std::nothrow) unsigned char[total]();
    if (!file) {
        KLog::write("BMP: not enough memory to encode");
        return false;
    }
    file[0] = 'B';
    file[1] = 'M';
    put32(file + 2, uint32_t(total));
    put32(file + 10, 54);
    put32(file + 14, 40);
    put32(file + 18, uint32_t(in->width));
    put32(file + 22, uint32_t(in->height));
    put16(file + 26, 1);
    put16(file + 28, uint32_t(bytes * 8));
    put32(file + 38, 2835);
    put32(file + 42, 2835);
    for (int row = 0; row < in->height; row++) {
        // The height is written as positive, so image row 0 goes last in the file.
        unsigned char *p = file + 54 + size_t(in->height - 1 - row) * stride;
        const unsigned char *src =
            reinterpret_cast<const unsigned char *>(in->pixels + size_t(row) * size_t(in->width));
        // Swaps red and blue: pixels hold red in their lowest byte, which comes first in
        // little-endian memory, while the file wants blue first.
        for (int x = 0; x < in->width; x++, src += 4) {
            *p++ = src[2];
            *p++ = src[1];
            *p++ = src[0];
            if (bytes == 4) *p++ = src[3];
        }
    }
    *outData = file;
    *outSize = total;
    return true;
}
