#include "platform/KImageHandlerGif.h"

#include "platform/KImage.h"
#include "platform/KLog.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The most pixels one byte of LZW data can give: a code of n bits yields at most 2^n of them (its
// string is at most one longer than the table entries made since the last clear), so a byte gives at
// most 8 / 12 of 4096, with the 12-bit codes of a full table.
constexpr uint64_t kMostPixelsPerByte = 4096 * 8 / 12 + 1;

// Screens of up to this many pixels decode whatever their image data, in any shape the picture layer
// takes: a small picture on a large screen (a wide strip, too) is common in valid files, and such a
// canvas costs at most 64 MB. A larger screen must be backed by its data.
constexpr uint64_t kLargestFreeArea = uint64_t(4096) * 4096;

bool fail(const char *message) {
    KLog::write("%s", message);
    return false;
}

// Reads a colour table of 2^(bits + 1) entries at pos into table; false when the data ends first.
bool readTable(const unsigned char *data, size_t size, size_t &pos, int bits, uint32_t *table) {
    const size_t entries = size_t(2) << bits;
    if (size - pos < entries * 3) return false;
    for (size_t i = 0; i < entries; i++, pos += 3)
        table[i] = KImageHandler::rgba(data[pos], data[pos + 1], data[pos + 2]);
    return true;
}

// Steps pos over a run of data sub-blocks and its terminator; false when the file ends first (pos is
// then the file's end).
bool skipSubBlocks(const unsigned char *data, size_t size, size_t &pos) {
    while (pos < size) {
        const size_t length = data[pos++];
        if (length == 0) return true;
        if (size - pos < length) break;
        pos += length;
    }
    pos = size;
    return false;
}

// The first image's LZW data at pos, in bytes, counting no more than its own pixels could use: a 12-bit
// code for each, with room for clear codes and sub-block lengths, so that data padded past its end (a
// 1 x 1 image of 100 KB) backs no screen. Frames after the first are never drawn, so they back nothing.
uint64_t firstImageData(const unsigned char *data, size_t size, size_t pos, int width, int height) {
    const size_t start = pos;
    if (pos < size) pos++; // the minimum code size
    skipSubBlocks(data, size, pos);
    return std::min<uint64_t>(pos - start, uint64_t(width) * uint64_t(height) * 2 + 8);
}

// The image row that the n-th row of data fills.
int interlacedRow(int n, int height) {
    const int pass1 = (height + 7) / 8, pass2 = (height + 3) / 8, pass3 = (height + 1) / 4;
    if (n < pass1) return n * 8;
    n -= pass1;
    if (n < pass2) return 4 + n * 8;
    n -= pass2;
    if (n < pass3) return 2 + n * 4;
    return 1 + (n - pass3) * 2;
}

// LZW decompressor state for one image: codes least-significant bit first from the data sub-blocks.
struct Lzw {
    const unsigned char *data;
    size_t pos, end;
    size_t blockLeft = 0;
    uint32_t bits = 0;
    int bitCount = 0;
    bool error = false;
    uint32_t prefix[4096] = {};
    uint8_t suffix[4096] = {};
    uint8_t stack[4096];

    int readCode(int size) {
        while (bitCount < size) {
            if (blockLeft == 0) {
                if (pos >= end) return error = true, -1;
                blockLeft = data[pos++];
                if (blockLeft == 0) blockLeft = 256;
            }
            if (pos >= end) return error = true, -1;
            bits |= uint32_t(data[pos++]) << bitCount;
            bitCount += 8;
            blockLeft--;
        }
        const int code = int(bits & ((1u << size) - 1));
        bits >>= size;
        bitCount -= size;
        return code;
    }
};

struct Placement {
    uint32_t *canvas;
    int canvasWidth, canvasHeight, left, top, width, height;
    bool interlaced;
    const uint32_t *table;
};

void decompress(Lzw &lzw, const Placement &at) {
    if (lzw.pos >= lzw.end) {
        KLog::write("GIF: end of file met while decompressing");
        return;
    }
    const int minimum = lzw.data[lzw.pos++];
    if (minimum > 11) {
        KLog::write("GIF: invalid LZW code size %d", minimum);
        return;
    }
    const int clear = 1 << minimum, endCode = clear + 1;
    int size = minimum + 1, mask = (1 << size) - 1, next = clear + 2;
    const size_t total = size_t(at.width) * size_t(at.height);
    size_t written = 0;
    int x = 0, y = 0;
    const auto emit = [&](uint8_t index) {
        // Pixels of a frame that reaches past the screen are decoded and dropped.
        const int row = at.top + (at.interlaced ? interlacedRow(y, at.height) : y), column = at.left + x;
        if (row < at.canvasHeight && column < at.canvasWidth)
            at.canvas[size_t(row) * size_t(at.canvasWidth) + size_t(column)] = at.table[index];
        written++;
        if (++x == at.width) {
            x = 0;
            y++;
        }
    };

    lzw.readCode(size); // taken as the clear code that opens every stream
    bool first = true;
    int previous = 0;
    uint8_t previousFirst = 0;
    while (written < total) {
        const int code = lzw.readCode(size);
        if (lzw.error) {
            KLog::write("GIF: end of file met while decompressing");
            return;
        }
        if (code == clear) {
            size = minimum + 1;
            mask = (1 << size) - 1;
            next = clear + 2;
            first = true;
            continue;
        }
        if (code == endCode) return;
        if (first) {
            previous = code;
            previousFirst = uint8_t(code);
            emit(previousFirst);
            first = false;
            continue;
        }
        if (code > next) {
            KLog::write("GIF: invalid LZW code");
            return;
        }
        size_t depth = 0;
        int c = code;
        if (code == next) {
            lzw.stack[depth++] = previousFirst;
            c = previous;
        }
        while (c >= clear) {
            if (depth >= sizeof lzw.stack) {
                KLog::write("GIF: stack overflow");
                return;
            }
            lzw.stack[depth++] = lzw.suffix[c];
            c = int(lzw.prefix[c]);
        }
        if (depth >= sizeof lzw.stack) {
            KLog::write("GIF: stack overflow");
            return;
        }
        const uint8_t firstChar = uint8_t(c);
        lzw.stack[depth++] = firstChar;
        while (depth > 0 && written < total)
            emit(lzw.stack[--depth]);
        if (next < 4096) {
            lzw.prefix[next] = uint32_t(previous);
            lzw.suffix[next] = firstChar;
            next++;
            if (next > mask && size < 12) {
                size++;
                mask = (1 << size) - 1;
            }
        }
        previous = code;
        previousFirst = firstChar;
    }
}

} // namespace

bool KImageHandlerGif::decode(const unsigned char *data, size_t size, KImage *out) {
    if (size < 13 || std::memcmp(data, "GIF", 3) != 0) return false;
    uint32_t table[256];
    for (uint32_t i = 0; i < 256; i++)
        table[i] = rgba(i, i, i);
    const int screenWidth = le16(data + 6), screenHeight = le16(data + 8), flags = data[10],
              background = data[11];
    size_t pos = 13;
    if ((flags & 0x80) && !readTable(data, size, pos, flags & 7, table))
        return fail("GIF: file is too short");

    for (;;) {
        if (pos >= size) return fail("GIF: file is too short");
        const int block = data[pos];
        if (block == 0x2C) break;
        if (block != 0x21) return fail("GIF: no image in the file");
        if (size - pos < 3) return fail("GIF: file is too short");
        if (data[pos + 1] == 0xF9) {
            const size_t skip = size_t(data[pos + 2]) + 4;
            if (size - pos < skip) return fail("GIF: file is too short");
            pos += skip;
            continue;
        }
        pos += 2;
        if (!skipSubBlocks(data, size, pos)) return fail("GIF: file is too short");
    }
    if (size - pos < 10) return fail("GIF: file is too short");
    const int left = le16(data + pos + 1), top = le16(data + pos + 3);
    const int width = le16(data + pos + 5), height = le16(data + pos + 7), imageFlags = data[pos + 9];
    pos += 10;
    if ((imageFlags & 0x80) && !readTable(data, size, pos, imageFlags & 7, table))
        return fail("GIF: file is too short");

    // The canvas is the logical screen, and a frame placed beyond it is clipped: the frame's offset and
    // size are only numbers of the file, which must not size the canvas (an 85-byte file could ask for
    // 16384 x 16384 pixels). A side of the screen of no size takes the frame's side, from its edge.
    const int canvasWidth = screenWidth ? screenWidth : width,
              canvasHeight = screenHeight ? screenHeight : height;
    const int placeLeft = screenWidth ? left : 0, placeTop = screenHeight ? top : 0;
    // Nor may the screen's numbers alone: the canvas is bounded by the largest picture the picture layer
    // takes, and a screen beyond kLargestFreeArea by what the first image's data could fill. A 35-byte
    // file, or one carrying thousands of 1 x 1 frames, could ask for a gigabyte of background otherwise;
    // such a screen marks a damaged file.
    if (!checkSize("GIF", canvasWidth, canvasHeight)) return false;
    const uint64_t canvasArea = uint64_t(canvasWidth) * uint64_t(canvasHeight);
    if (canvasArea > kLargestFreeArea &&
        !checkBacked("GIF", canvasWidth, canvasHeight, canvasArea / kMostPixelsPerByte,
                     size_t(firstImageData(data, size, pos, width, height))))
        return false;
    uint32_t *canvas = allocChecked("GIF", canvasWidth, canvasHeight);
    if (!canvas) return false;
    std::fill(canvas, canvas + size_t(canvasWidth) * size_t(canvasHeight), table[background]);
    if (width > 0 && height > 0 && placeLeft < canvasWidth && placeTop < canvasHeight) {
        auto lzw = std::make_unique<Lzw>();
        lzw->data = data;
        lzw->pos = pos;
        lzw->end = size;
        decompress(*lzw, {canvas, canvasWidth, canvasHeight, placeLeft, placeTop, width, height,
                          (imageFlags & 0x40) != 0, table});
    }
    out->adopt(canvasWidth, canvasHeight, false, canvas);
    return true;
}

bool KImageHandlerGif::encode(unsigned char **, size_t *, KImage *, int) {
    KLog::write("GIF: encoding isn't supported");
    return false;
}
