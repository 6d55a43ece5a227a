/*
 * Builds TGA, BMP and GIF files byte by byte in memory so that tests can compare what KImage
 * decodes with pixels they already know. A generated pattern goes through one of the Make
 * functions, Decode reads the resulting bytes back, and TgaExpected or BmpExpected works out which
 * pixels are left once the file's depth has dropped some bits. Pictures are row by row from the
 * top, whatever order the file stores them in. LogCapture collects log messages and stderr from
 * its construction until the first time it is read. WriteCorpus saves such files to disk together
 * with broken variants.
 */
#include "tests/platform/ImageTestSupport.h"

#include "platform/KLog.h"
#include "tests/platform/LogTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <unordered_map>

namespace ImageTest {

namespace {

// Each step can be undone in 32 bits (the multipliers are odd), so different inputs give different
// results. Zero stays zero.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Low byte first. Bits above the lower 16 are dropped, which lets Put32 pass its whole value for
// the first half.
void Put16(Bytes &b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// 0x11223344 is stored as 44 33 22 11.
void Put32(Bytes &b, uint32_t v) {
    Put16(b, v);
    Put16(b, v >> 16);
}

// Distinct colours in order of first use, and each pixel's index among them.
Pixels Palette(const Pixels &px, std::vector<int> &indices) {
    // `indices` is appended to, not cleared, so callers pass an empty vector. Pixels A, B, A give
    // the colours A, B and the indices 0, 1, 0.
    Pixels colors;
    std::map<uint32_t, int> seen;
    for (uint32_t p : px) {
        auto it = seen.find(p);
        if (it == seen.end()) {
            // The size before push_back is the index the new colour is about to get, so the two
            // statements must stay in this order.
            it = seen.emplace(p, int(colors.size())).first;
            colors.push_back(p);
        }
        indices.push_back(it->second);
    }
    return colors;
}

} // namespace

// Depends on nothing but its arguments, so a test can rebuild the same picture. Without `alpha`
// the top byte is forced to 255.
Pixels Pattern(int w, int h, bool alpha, uint32_t seed) {
    Pixels px(size_t(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint32_t v = Hash(uint32_t(x) * 7919u + uint32_t(y) * 104729u + seed * 15485863u);
            px[size_t(y) * w + x] = alpha ? v : (v | 0xFF000000u);
        }
    return px;
}

// Hashes twice: the position picks an index below `colors`, then the index picks the colour. The
// picture therefore has at most `colors` different values, all opaque. `colors` must not be zero,
// as it is the divisor.
Pixels PalettePattern(int w, int h, int colors, uint32_t seed) {
    Pixels px(size_t(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint32_t index = Hash(uint32_t(x) * 31u + uint32_t(y) * 1009u + seed) % uint32_t(colors);
            px[size_t(y) * w + x] = Hash(index * 77u + seed) | 0xFF000000u;
        }
    return px;
}

// The pixels are copied out because `image` ends with this function. After a failure only `ok` is
// set.
Decoded Decode(KImageFormat format, const Bytes &file) {
    Decoded d;
    KImage image;
    d.ok = KImage::decodeFromMemory(format, file.data(), file.size(), &image);
    if (d.ok) {
        d.w = image.width;
        d.h = image.height;
        d.alpha = image.hasAlpha;
        d.px.assign(image.pixels, image.pixels + size_t(image.width) * image.height);
    }
    return d;
}

// `px` should hold w * h pixels: the array is sized from `px`, while the dimensions come from the
// arguments. A failed encoding returns no bytes and reports false through `ok`, which may be null.
Bytes Encode(KImageFormat format, int w, int h, bool alpha, const Pixels &px, bool *ok) {
    KImage image;
    image.width = w;
    image.height = h;
    image.hasAlpha = alpha;
    image.pixels = new uint32_t[px.size()];
    std::copy(px.begin(), px.end(), image.pixels);
    unsigned char *data = nullptr;
    size_t size = 0;
    const bool done = KImage::encodeToMemory(format, &data, &size, &image);
    if (ok) *ok = done;
    Bytes file;
    if (done) file.assign(data, data + size);
    // Also reached after a failure; `data` starts as null, and deleting null does nothing.
    delete[] data;
    return file;
}

LogCapture::LogCapture() {
    const std::string dir = MireTest::MakeTempDir("log");
    // Lines logged earlier wait in the log's pre-open buffer: write them elsewhere first.
    KLog::open(MireTest::WidePath(dir + "/earlier.txt").c_str(), "earlier", "");
    KLog::close();
    path = dir + "/log.txt";
    KLog::open(MireTest::WidePath(path).c_str(), "capture", "");
    // GoogleTest allows one stderr capture at a time, so two LogCaptures can't be capturing
    // together.
    testing::internal::CaptureStderr();
}

// Ends the capture even if the test never read it; otherwise stderr would stay redirected for the
// tests that follow.
LogCapture::~LogCapture() {
    Stop();
}

// Runs once; later calls return at the flag, so every accessor can call it first. The log is
// closed before its file is read.
void LogCapture::Stop() {
    if (!capturing) return;
    capturing = false;
    errors = testing::internal::GetCapturedStderr();
    KLog::close();
    for (const std::string &m : MireTest::LogMessages(MireTest::ReadFileBytes(path)))
        if (m.rfind("Start log: ", 0) != 0 && m != "End log") messages.push_back(m);
    for (const std::string &m : messages)
        text += m + "\n";
    // Log messages come first and stderr after them, so the text does not show how the two were
    // interleaved.
    text += errors;
}

// Reading ends the capture: whatever is logged after the first call is missing here.
const std::string &LogCapture::Text() {
    Stop();
    return text;
}

const std::vector<std::string> &LogCapture::Messages() {
    Stop();
    return messages;
}

const std::string &LogCapture::Errors() {
    Stop();
    return errors;
}

// The whole line must match, not a part of it. Log messages are searched first, then the lines of
// stderr.
bool LogCapture::HasLine(const std::string &message) {
    Stop();
    if (std::find(messages.begin(), messages.end(), message) != messages.end()) return true;
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);)
        if (line == message) return true;
    return false;
}

// ---- TGA ----

Bytes MakeTga(int w, int h, const Pixels &px, const TgaOptions &o) {
    // The file is an 18-byte header, a three-byte identification, the colour map if there is one,
    // then the pixels. Indices are stored in one byte, so a mapped picture may have at most 256
    // colours.
    std::vector<int> indices;
    const Pixels colors = Palette(px, indices);
    const bool mapped = o.depth == 8 && !o.grey;
    Bytes file(18, 0);
    file[0] = 3; // an identification field the decoder must skip
    file[1] = mapped ? 1 : 0;
    // Type 1 is mapped, 2 true colour and 3 grey; adding 8 means run-length packets. A packed
    // 24-bit file gets 2 | 8 = 10.
    file[2] = uint8_t((o.depth == 8 ? (o.grey ? 3 : 1) : 2) | (o.rle ? 8 : 0));
    if (mapped) {
        file[5] = uint8_t(colors.size());
        file[6] = uint8_t(colors.size() >> 8);
        file[7] = 24;
    }
    file[12] = uint8_t(w);
    file[13] = uint8_t(w >> 8);
    file[14] = uint8_t(h);
    file[15] = uint8_t(h >> 8);
    file[16] = uint8_t(o.depth);
    // 0x20 puts the top row first, 0x10 stores rows from right to left, and the low bits give the
    // number of alpha bits.
    file[17] = uint8_t((o.topFirst ? 0x20 : 0) | (o.rightToLeft ? 0x10 : 0) | (o.depth == 32 ? 8 : 0));
    file.insert(file.end(), {'i', 'd', '!'});
    if (mapped)
        for (uint32_t c : colors)
            file.insert(file.end(), {uint8_t(Blue(c)), uint8_t(Green(c)), uint8_t(Red(c))});

    // The stored bytes of pixel `i`. Runs are found by comparing these bytes, so at depth 16 two
    // colours that differ only in dropped bits count as equal.
    const auto value = [&](size_t i) {
        const uint32_t p = px[i];
        Bytes v;
        switch (o.depth) {
        case 8:
            v.push_back(uint8_t(o.grey ? Red(p) : indices[i]));
            break;
        case 16:
            Put16(v, ((Red(p) >> 3) << 10) | ((Green(p) >> 3) << 5) | (Blue(p) >> 3));
            break;
        case 24:
            v = {uint8_t(Blue(p)), uint8_t(Green(p)), uint8_t(Red(p))};
            break;
        default:
            v = {uint8_t(Blue(p)), uint8_t(Green(p)), uint8_t(Red(p)), uint8_t(Alpha(p))};
        }
        return v;
    };
    for (int r = 0; r < h; r++) {
        // With three rows stored bottom first, file rows 0, 1, 2 are picture rows 2, 1, 0.
        const int y = o.topFirst ? r : h - 1 - r;
        std::vector<Bytes> row;
        for (int c = 0; c < w; c++)
            row.push_back(value(size_t(y) * w + (o.rightToLeft ? w - 1 - c : c)));
        if (!o.rle) {
            for (const Bytes &v : row)
                file.insert(file.end(), v.begin(), v.end());
            continue;
        }
        // Packets are built from one row at a time, so none crosses into the next row.
        for (size_t c = 0; c < row.size();) {
            size_t run = 1;
            while (c + run < row.size() && run < 128 && row[c + run] == row[c])
                run++;
            if (run >= 2) {
                // The low seven bits hold the length minus one, which is why runs stop at 128:
                // that length gives 0xFF.
                file.push_back(uint8_t(0x80 | (run - 1)));
                file.insert(file.end(), row[c].begin(), row[c].end());
                c += run;
                continue;
            }
            size_t raw = 1;
            // A raw packet stops before two equal pixels so that they can start a run. A B C C
            // becomes a raw packet of two (header 0x01) and a run of two (header 0x81).
            while (c + raw < row.size() && raw < 128 &&
                   !(c + raw + 1 < row.size() && row[c + raw] == row[c + raw + 1]))
                raw++;
            file.push_back(uint8_t(raw - 1));
            for (size_t i = 0; i < raw; i++)
                file.insert(file.end(), row[c + i].begin(), row[c + i].end());
            c += raw;
        }
    }
    return file;
}

// At depth 16 the low three bits are expected as zero, so 255 comes back as 248. Only depth 32
// keeps its alpha.
Pixels TgaExpected(const Pixels &px, const TgaOptions &o) {
    Pixels out;
    for (uint32_t p : px) {
        if (o.depth == 8 && o.grey)
            out.push_back(Rgba(Red(p), Red(p), Red(p)));
        else if (o.depth == 16)
            out.push_back(Rgba(Red(p) & 0xF8, Green(p) & 0xF8, Blue(p) & 0xF8));
        else if (o.depth == 32)
            out.push_back(p);
        else
            out.push_back(p | 0xFF000000u);
    }
    return out;
}

// ---- BMP ----

Bytes MakeBmp(int w, int h, const Pixels &px, const BmpOptions &o) {
    // `fields565` and `fieldsXbgr` go together with `bitfields`: the pixels are packed by them
    // even when no masks are written.
    std::vector<int> indices;
    const Pixels colors = Palette(px, indices);
    const int infoSize = o.core ? 12 : 40;
    const size_t entry = o.core ? 3 : 4;
    const size_t tableBytes = o.bits <= 8 ? colors.size() * entry : 0;
    // The masks lie between the header and the colour table, so they move the pixels back by 12
    // bytes.
    const size_t offset = 14 + infoSize + (o.bitfields ? 12 : 0) + tableBytes;
    // Rows are padded to a multiple of four bytes: three 24-bit pixels need 9 bytes and take 12.
    const size_t stride = ((size_t(w) * o.bits + 31) / 32) * 4;
    Bytes file;
    file.insert(file.end(), {'B', 'M'});
    Put32(file, uint32_t(offset + stride * h));
    Put32(file, 0);
    Put32(file, uint32_t(offset));
    Put32(file, uint32_t(infoSize));
    if (o.core) {
        Put16(file, uint32_t(w));
        Put16(file, uint32_t(h));
        Put16(file, 1);
        Put16(file, uint32_t(o.bits));
    } else {
        Put32(file, uint32_t(w));
        // A negative height marks a file whose top row comes first.
        Put32(file, uint32_t(o.topDown ? -h : h));
        Put16(file, 1);
        Put16(file, uint32_t(o.bits));
        Put32(file, o.bitfields ? 3 : 0);
        Put32(file, 0);
        Put32(file, 2835);
        Put32(file, 2835);
        Put32(file, o.bits <= 8 ? uint32_t(colors.size()) : 0);
        Put32(file, 0);
    }
    if (o.bitfields) {
        if (o.bits == 16 && o.fields565) {
            Put32(file, 0xF800), Put32(file, 0x7E0), Put32(file, 0x1F);
        } else if (o.bits == 16) {
            Put32(file, 0x7C00), Put32(file, 0x3E0), Put32(file, 0x1F);
        } else if (o.fieldsXbgr) {
            // Masks are written red, green, blue. These put red in the highest byte, so the bytes
            // of a pixel are 0, blue, green, red.
            Put32(file, 0xFF000000u), Put32(file, 0xFF0000), Put32(file, 0xFF00);
        } else {
            Put32(file, 0xFF0000), Put32(file, 0xFF00), Put32(file, 0xFF);
        }
    }
    if (o.bits <= 8)
        for (uint32_t c : colors) {
            file.insert(file.end(), {uint8_t(Blue(c)), uint8_t(Green(c)), uint8_t(Red(c))});
            if (!o.core) file.push_back(0);
        }
    for (int r = 0; r < h; r++) {
        const int y = o.topDown ? r : h - 1 - r;
        // The zero fill supplies the padding, and lets the 1-bit and 4-bit cases OR their pixels
        // in.
        Bytes row(stride, 0);
        for (int x = 0; x < w; x++) {
            const size_t i = size_t(y) * w + x;
            const uint32_t p = px[i];
            switch (o.bits) {
            case 1:
                // The leftmost pixel takes the highest bit: x = 10 goes to byte 1, shifted by 5.
                row[x / 8] |= uint8_t(indices[i] << (7 - x % 8));
                break;
            case 4:
                row[x / 2] |= uint8_t(indices[i] << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[x] = uint8_t(indices[i]);
                break;
            case 16: {
                const uint32_t v = o.fields565
                                       ? ((Red(p) >> 3) << 11) | ((Green(p) >> 2) << 5) | (Blue(p) >> 3)
                                       : ((Red(p) >> 3) << 10) | ((Green(p) >> 3) << 5) | (Blue(p) >> 3);
                row[x * 2] = uint8_t(v);
                row[x * 2 + 1] = uint8_t(v >> 8);
                break;
            }
            case 24:
                row[x * 3] = uint8_t(Blue(p)), row[x * 3 + 1] = uint8_t(Green(p)),
                        row[x * 3 + 2] = uint8_t(Red(p));
                break;
            case 32:
                if (o.fieldsXbgr)
                    row[x * 4] = 0, row[x * 4 + 1] = uint8_t(Blue(p)), row[x * 4 + 2] = uint8_t(Green(p)),
                            row[x * 4 + 3] = uint8_t(Red(p));
                else
                    row[x * 4] = uint8_t(Blue(p)), row[x * 4 + 1] = uint8_t(Green(p)),
                            row[x * 4 + 2] = uint8_t(Red(p)), row[x * 4 + 3] = uint8_t(Alpha(p));
                break;
            }
        }
        file.insert(file.end(), row.begin(), row.end());
    }
    return file;
}

// Green keeps six bits in the 565 layout, so white becomes 248, 252, 248. The unused byte of the
// `fieldsXbgr` layout must not be read as alpha, hence opaque.
Pixels BmpExpected(const Pixels &px, const BmpOptions &o) {
    Pixels out;
    for (uint32_t p : px) {
        if (o.bits == 16 && o.fields565)
            out.push_back(Rgba(Red(p) & 0xF8, Green(p) & 0xFC, Blue(p) & 0xF8));
        else if (o.bits == 16)
            out.push_back(Rgba(Red(p) & 0xF8, Green(p) & 0xF8, Blue(p) & 0xF8));
        else if (o.bits == 32 && !o.fieldsXbgr)
            out.push_back(p);
        else
            out.push_back(p | 0xFF000000u);
    }
    return out;
}

// `data` goes in exactly as given, so the caller is responsible for row order, padding and any
// compression. The colour count in the header stays 0, which stands for a full table of 2^bits
// entries.
Bytes MakeBmpRaw(int w, int h, int bits, int compression, const Pixels &table, const Bytes &data) {
    Bytes file;
    const size_t offset = 54 + table.size() * 4;
    file.insert(file.end(), {'B', 'M'});
    Put32(file, uint32_t(offset + data.size()));
    Put32(file, 0);
    Put32(file, uint32_t(offset));
    Put32(file, 40);
    Put32(file, uint32_t(w));
    Put32(file, uint32_t(h));
    Put16(file, 1);
    Put16(file, uint32_t(bits));
    Put32(file, uint32_t(compression));
    for (int i = 0; i < 5; i++)
        Put32(file, 0);
    for (uint32_t c : table)
        file.insert(file.end(), {uint8_t(Blue(c)), uint8_t(Green(c)), uint8_t(Red(c)), 0});
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// ---- GIF ----

Bytes LzwEncode(const std::vector<uint8_t> &indices, int minimumCodeSize) {
    // Indices must be below `clear`, and the minimum size at least 2: with 1, the first emit would
    // already widen the codes.
    const int clear = 1 << minimumCodeSize, end = clear + 1;
    int size = minimumCodeSize + 1, next = clear + 2;
    std::unordered_map<uint32_t, int> table;
    Bytes out;
    uint32_t bits = 0;
    int count = 0;
    // The decoder widens its codes once it has assigned 2^size entries; the encoder follows it.
    const auto emit = [&](int code) {
        bits |= uint32_t(code) << count;
        count += size;
        while (count >= 8) {
            out.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
        // This runs before the caller adds its new entry, because the decoder is one entry behind.
        // With minimum size 2, `next` starts at 6, so three codes after the clear have 3 bits and
        // the fourth has 4.
        if (next >= (1 << size) && size < 12) size++;
    };
    emit(clear);
    if (!indices.empty()) {
        int w = indices[0];
        for (size_t i = 1; i < indices.size(); i++) {
            // Codes stay below 4096, so the prefix and the next index fit into one key without
            // overlapping.
            const uint32_t key = uint32_t(w) << 8 | indices[i];
            const auto it = table.find(key);
            if (it != table.end()) {
                w = it->second;
                continue;
            }
            emit(w);
            if (next < 4096) {
                table[key] = next++;
            } else {
                // All 4096 codes are taken. The clear code still goes out at the old width, so the
                // size is reset only after it.
                emit(clear);
                table.clear();
                size = minimumCodeSize + 1;
                next = clear + 2;
            }
            w = indices[i];
        }
        emit(w);
    }
    emit(end);
    // The last bits are padded with zeros to a full byte.
    if (count > 0) out.push_back(uint8_t(bits));
    return out;
}

namespace {

// GIF stores a table size as n for 2^(n+1) entries. Three colours give 1, which means four
// entries; 256 give 7, the most its three bits can hold.
int TableBits(size_t entries) {
    int bits = 0;
    while ((size_t(2) << bits) < entries)
        bits++;
    return bits;
}

// Fills up with black to the size the header states: five colours are written as eight entries.
// The order is red, green, blue, unlike in TGA and BMP.
void PutTable(Bytes &file, const Pixels &table) {
    const size_t entries = size_t(2) << TableBits(table.size());
    for (size_t i = 0; i < entries; i++) {
        const uint32_t c = i < table.size() ? table[i] : 0;
        file.insert(file.end(), {uint8_t(Red(c)), uint8_t(Green(c)), uint8_t(Blue(c))});
    }
}

void PutImage(Bytes &file, int left, int top, int w, int h, const std::vector<uint8_t> &indices,
              const Pixels &local, bool interlaced, int minimum) {
    file.push_back(0x2C);
    Put16(file, uint32_t(left));
    Put16(file, uint32_t(top));
    Put16(file, uint32_t(w));
    Put16(file, uint32_t(h));
    file.push_back(uint8_t((local.empty() ? 0 : 0x80 | TableBits(local.size())) | (interlaced ? 0x40 : 0)));
    if (!local.empty()) PutTable(file, local);
    std::vector<uint8_t> ordered;
    if (interlaced) {
        // First row and step of each pass. Eight rows are stored as 0, 4, 2, 6, 1, 3, 5, 7.
        static const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; pass++)
            for (int y = starts[pass]; y < h; y += steps[pass])
                ordered.insert(ordered.end(), indices.begin() + size_t(y) * w,
                               indices.begin() + size_t(y + 1) * w);
    } else {
        ordered = indices;
    }
    file.push_back(uint8_t(minimum));
    const Bytes codes = LzwEncode(ordered, minimum);
    // Each block starts with its length in one byte, so 600 bytes are split into 255, 255 and 90.
    // The zero after the loop ends the list.
    for (size_t i = 0; i < codes.size(); i += 255) {
        const size_t n = std::min<size_t>(255, codes.size() - i);
        file.push_back(uint8_t(n));
        file.insert(file.end(), codes.begin() + i, codes.begin() + i + n);
    }
    file.push_back(0);
}

} // namespace

Bytes MakeGif(int w, int h, const std::vector<uint8_t> &indices, const GifOptions &o) {
    Bytes file = {'G', 'I', 'F', '8', '9', 'a'};
    // A screen size of 0 means the size of the image.
    Put16(file, uint32_t(o.screenW ? o.screenW : w));
    Put16(file, uint32_t(o.screenH ? o.screenH : h));
    file.push_back(uint8_t(o.globalTable.empty() ? 0 : 0x80 | 0x70 | TableBits(o.globalTable.size())));
    file.push_back(uint8_t(o.background));
    file.push_back(0);
    if (!o.globalTable.empty()) PutTable(file, o.globalTable);
    if (o.extensions) {
        file.insert(file.end(), {0x21, 0xF9, 4, 1, 0, 0, 1, 0});              // transparent index 1
        file.insert(file.end(), {0x21, 0xFE, 5, 'h', 'e', 'l', 'l', 'o', 0}); // a comment
    }
    const size_t colors = o.localTable.empty() ? o.globalTable.size() : o.localTable.size();
    // Sixteen colours need 4 bits. Two colours would need 1, but LzwEncode requires at least 2.
    const int minimum = std::max(2, TableBits(colors) + 1);
    PutImage(file, o.left, o.top, w, h, indices, o.localTable, o.interlaced, minimum);
    // A single pixel of index 1 at the top left, which shows whether a decoder mixes later frames
    // into the first.
    if (o.secondFrame) {
        file.insert(file.end(), {0x21, 0xF9, 4, 0, 0, 0, 0, 0});
        PutImage(file, 0, 0, 1, 1, {1}, {}, false, minimum);
    }
    file.push_back(0x3B);
    return file;
}

// Writes three variants of each file: as given, cut to two thirds, and with one byte in the middle
// changed. The files must not be empty, as the last variant indexes into the bytes.
void WriteCorpus(const std::string &name, const std::vector<std::pair<std::string, Bytes>> &files) {
    const char *root = std::getenv("MIRE_CORPUS_DIR");
    ASSERT_NE(root, nullptr) << "set MIRE_CORPUS_DIR";
    const std::string folder = std::string(root) + "/" + name;
    std::filesystem::create_directories(folder);
    const auto write = [&](const std::string &file, const Bytes &bytes) {
        // A failed ASSERT returns from the lambda only, so the remaining files are still written.
        ASSERT_TRUE(MireTest::WriteFileBytes(folder + "/" + file, std::string(bytes.begin(), bytes.end())));
    };
    for (const auto &[file, bytes] : files) {
        write(file, bytes);
        write(file + "-cut", Bytes(bytes.begin(), bytes.begin() + bytes.size() * 2 / 3));
        Bytes damaged = bytes;
        damaged[damaged.size() / 2] ^= 0xA5;
        write(file + "-damaged", damaged);
    }
}

} // namespace ImageTest
