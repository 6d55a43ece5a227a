/*
 * Reads and writes TGA pictures held in memory. decode checks the header, fills a colour table and
 * refuses files too small for the size they claim before it allocates the pixels. It then fills
 * them row by row from raw data or run-length packets, with tgaPixel turning stored values into
 * 32-bit ones, while pos moves through the file in order. The picture takes the pixels after the
 * last row; until then a failure has to free them. encode writes just the uncompressed form.
 */
#include "platform/KImageHandlerTga.h"

#include "platform/KImage.h"
#include "platform/KLog.h"

#include <new>

namespace {

using H = KImageHandler;

// depth must be one that decode lets through, because values other than 8, 15, 16 and 24 are read
// as four bytes. Stored samples run blue, green, red.
uint32_t tgaPixel(const unsigned char *p, int depth, const uint32_t *table) {
    switch (depth) {
    case 8:
        return table[p[0]];
    case 15:
    case 16:
        return H::rgb555(H::le16(p));
    case 24:
        return H::rgba(p[2], p[1], p[0]);
    default:
        return H::rgba(p[2], p[1], p[0], p[3]);
    }
}

bool tooShort() {
    KLog::write("TGA: file is too short");
    return false;
}

} // namespace

bool KImageHandlerTga::decode(const unsigned char *data, size_t size, KImage *out) {
    // Byte 0 is the length of an identification field that follows the 18-byte header; it is read
    // only once the header is known to be there.
    if (size < 18 || size < 18u + data[0]) return tooShort();
    const int mapType = data[1], imageType = data[2], mapEntrySize = data[7];
    // Taken as signed, so a stored 40000 becomes -25536 and is refused below when there is a map.
    const int mapLength = int16_t(le16(data + 5));
    const int width = int16_t(le16(data + 12)), height = int16_t(le16(data + 14));
    const int depth = data[16], descriptor = data[17];
    size_t pos = 18u + data[0];

    // The table belongs to this call: a grey ramp for grey-scale pictures, otherwise opaque black,
    // so that an 8-bit picture never shows what an earlier picture left behind.
    uint32_t table[256];
    // The low three bits give the kind and the bit of value 8 the packing, so types 3 and 11 are
    // both grey.
    const bool grey = (imageType & 7) == 3;
    for (uint32_t i = 0; i < 256; i++)
        table[i] = grey ? rgba(i, i, i) : rgba(0, 0, 0);
    if (mapType != 0) {
        if (mapEntrySize != 24) {
            KLog::write("TGA: unsupported color map entry size of %d bits", mapEntrySize);
            return false;
        }
        if (mapLength < 0) {
            KLog::write("TGA: invalid color map length %d", mapLength);
            return false;
        }
        if (size - pos < size_t(mapLength) * 3) return tooShort();
        // An 8-bit pixel can't reach entries past the first 256, so they are skipped, but pos
        // still moves over them: 300 entries advance it by 900.
        for (int i = 0; i < mapLength && i < 256; i++) {
            const unsigned char *e = data + pos + size_t(i) * 3;
            table[i] = rgba(e[2], e[1], e[0]);
        }
        pos += size_t(mapLength) * 3;
    }

    int bytes;
    switch (depth) {
    case 8:
        bytes = 1;
        break;
    case 15:
    case 16:
        bytes = 2;
        break;
    case 24:
        bytes = 3;
        break;
    case 32:
        bytes = 4;
        break;
    default:
        KLog::write("TGA: unsupported pixel depth of %d", depth);
        return false;
    }
    if (!checkSize("TGA", width, height)) return false;
    const bool rle = (imageType & 8) != 0;
    // The least data the pixels can come from: raw rows, or at least one packet of a header and one
    // value for every 128 pixels of each row. Checked before the buffer is allocated.
    const size_t least = rle ? size_t(height) * size_t((width + 127) / 128) * size_t(1 + bytes)
                             : size_t(width) * size_t(height) * size_t(bytes);
    // A 300x10 picture of 24 bits needs 9000 bytes when raw, but packed it may need only 10 * 3 *
    // 4 = 120.
    if (size - pos < least) return tooShort();
    uint32_t *pixels = allocChecked("TGA", width, height);
    if (!pixels) return false;

    const bool topFirst = (descriptor & 0x20) != 0, rightToLeft = (descriptor & 0x10) != 0;
    for (int row = 0; row < height; row++) {
        // Rows are stored bottom first unless the descriptor says otherwise, so the first stored
        // row normally goes to line height - 1.
        uint32_t *line = pixels + size_t(topFirst ? row : height - 1 - row) * size_t(width);
        const auto put = [&](int column, uint32_t value) {
            line[rightToLeft ? width - 1 - column : column] = value;
        };
        if (!rle) {
            // No bounds check is needed for each pixel, as least covered the whole raw picture.
            for (int column = 0; column < width; column++, pos += bytes)
                put(column, tgaPixel(data + pos, depth, table));
            continue;
        }
        for (int column = 0; column < width;) {
            if (pos >= size) {
                KLog::write("TGA: end of file met while decompressing");
                delete[] pixels;
                return false;
            }
            // The low seven bits hold the count less one and the top bit marks a run: 0x83 repeats
            // one value four times, while 0x03 is followed by four values.
            const int header = data[pos++];
            const int length = (header & 127) + 1;
            // A packet may not run on into the next row; this test also keeps put inside the line.
            if (column + length > width) {
                KLog::write("TGA: decompressing past the end of the current scanline at %d,%d; length was %d",
                            column, row, length);
                delete[] pixels;
                return false;
            }
            const size_t need = (header & 128) ? size_t(bytes) : size_t(bytes) * size_t(length);
            if (size - pos < need) {
                KLog::write("TGA: end of file met while decompressing");
                delete[] pixels;
                return false;
            }
            if (header & 128) {
                const uint32_t value = tgaPixel(data + pos, depth, table);
                for (int i = 0; i < length; i++)
                    put(column++, value);
            } else {
                for (int i = 0; i < length; i++)
                    put(column++, tgaPixel(data + pos + size_t(i) * bytes, depth, table));
            }
            pos += need;
        }
    }
    out->adopt(width, height, depth == 32, pixels);
    return true;
}

bool KImageHandlerTga::encode(unsigned char **outData, size_t *outSize, KImage *in, int) {
    if (!checkEncodable("TGA", in)) return false;
    // The header keeps sizes in 16 bits that readers take as signed.
    if (in->width > 32767 || in->height > 32767) {
        KLog::write("TGA: picture too large to encode (%dx%d)", in->width, in->height);
        return false;
    }
    const size_t bytes = in->hasAlpha ? 4 : 3;
    const size_t total = 18 + size_t(in->width) * size_t(in->height) * bytes;
    // The parentheses zero the array, so the header fields not set below mean no identification
    // field, no map and bottom row first, which the row loop has to match.
    unsigned char *file = new (std::nothrow) unsigned char[total]();
    if (!file) {
        KLog::write("TGA: not enough memory to encode");
        return false;
    }
    file[2] = 2;
    put16(file + 12, uint32_t(in->width));
    put16(file + 14, uint32_t(in->height));
    file[16] = uint8_t(bytes * 8);
    unsigned char *p = file + 18;
    for (int row = in->height - 1; row >= 0; row--) {
        const unsigned char *src =
            reinterpret_cast<const unsigned char *>(in->pixels + size_t(row) * size_t(in->width));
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
