/*
 * Stores bytes, and texts with a length in front, in one growable array and moves whole files into
 * and out of it. Reading and writing keep separate bit positions over the same data, so what was
 * just written can be read from the start without a rewind. Single bytes may begin at any bit,
 * while the text methods first round their position up to a whole byte. ReadUTF8String has to
 * mirror WriteUTF8String exactly, since the stored count is in UTF-16 units and not in bytes.
 */
#include "platform/MireBuffer.h"

#include "host/HostFiles.h"
#include "host/HostUtf8.h"
#include "platform/KResource.h"
#include "platform/MireRandom.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Mire {

namespace {

// Whole files come through the platform's wide load: the file system only, no containers.
bool LoadWholeFile(const std::wstring &path, std::vector<unsigned char> &bytes) {
    return KResource::loadWholeFileW(path.c_str(), bytes);
}

// A three-byte sequence taken as it stands, for the units the strict decoder refuses but our own
// writer produces (surrogate halves, U+FFFE, U+FFFF). -1 when the bytes are no such sequence.
long RawThreeByteUnit(const std::vector<unsigned char> &data, size_t pos) {
    // The bytes ED A0 BD give 0xD83D, the first half of a surrogate pair. Other three-byte values
    // come back too, so the caller has to test the range.
    if (pos + 3 > data.size()) return -1;
    const unsigned char a = data[pos], b = data[pos + 1], c = data[pos + 2];
    if ((a & 0xF0) != 0xE0 || (b & 0xC0) != 0x80 || (c & 0xC0) != 0x80) return -1;
    return long(((a & 0x0F) << 12) | ((b & 0x3F) << 6) | (c & 0x3F));
}

void WriteUnit(Buffer &buffer, uint32_t u) {
    if (u < 0x80) {
        buffer.WriteByte(static_cast<unsigned char>(u));
    } else if (u < 0x800) {
        buffer.WriteByte(static_cast<unsigned char>(0xC0 | (u >> 6)));
        buffer.WriteByte(static_cast<unsigned char>(0x80 | (u & 0x3F)));
    } else {
        // This branch has room for 16 bits only; callers split or replace larger values first.
        // U+20AC becomes E2 82 AC.
        buffer.WriteByte(static_cast<unsigned char>(0xE0 | (u >> 12)));
        buffer.WriteByte(static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F)));
        buffer.WriteByte(static_cast<unsigned char>(0x80 | (u & 0x3F)));
    }
}

} // namespace

Buffer::~Buffer() = default;

void Buffer::Clear() {
    data.clear();
    dataBitSize = readBitPos = writeBitPos = 0;
}

void Buffer::SetData(const unsigned char *bytes, size_t count) {
    data.assign(bytes, bytes + count);
    // The bit count is an int, so it stops at 268435455 whole bytes even if data holds more.
    dataBitSize = int(std::min<size_t>(count, INT_MAX / 8) * 8);
}

void Buffer::WriteByte(unsigned char b) {
    const int r = writeBitPos % 8;
    if (r == 0) {
        // At a whole-byte position the byte goes to the end of data, wherever writeBitPos points,
        // so the position is expected to stand at that end.
        data.push_back(b);
    } else {
        const size_t k = size_t(writeBitPos / 8);
        if (k >= data.size()) data.resize(k + 1, 0);
        // The low bits of b fill the free upper bits of the last byte and the rest starts a new
        // one. With r = 3, b = 0xFF adds 0xF8 here and appends 0x07.
        data[k] |= static_cast<unsigned char>(b << r);
        data.push_back(static_cast<unsigned char>(b >> (8 - r)));
    }
    writeBitPos += 8;
    dataBitSize = std::max(dataBitSize, writeBitPos);
}

void Buffer::WriteBytes(const unsigned char *bytes, size_t count) {
    // A bulk insert matches the byte loop only at a whole-byte position, and the limit on count
    // keeps the new bit position within an int.
    if (writeBitPos < 0 || writeBitPos % 8 != 0 || count > size_t(INT_MAX - writeBitPos) / 8) {
        for (size_t i = 0; i < count; ++i)
            WriteByte(bytes[i]);
        return;
    }
    data.insert(data.end(), bytes, bytes + count);
    writeBitPos += int(count * 8);
    dataBitSize = std::max(dataBitSize, writeBitPos);
}

unsigned char Buffer::ReadByte() {
    // The rounding up finds the last byte this read touches. In two bytes of data a read at bit 3
    // needs byte 1 and succeeds; one at bit 11 would need byte 2 and gives 0.
    if (readBitPos < 0 || size_t(readBitPos + 7) / 8 >= data.size()) return 0;
    const size_t k = size_t(readBitPos / 8);
    const int r = readBitPos % 8;
    const unsigned char b =
        r == 0 ? data[k] : static_cast<unsigned char>((data[k] >> r) | (data[k + 1] << (8 - r)));
    readBitPos += 8;
    return b;
}

void Buffer::WriteUTF8String(const std::wstring &text) {
    if (writeBitPos % 8) writeBitPos += 8 - writeBitPos % 8;
    // The count has 16 bits: a longer text is cut to what it can count, never written whole behind
    // a wrapped count that would make every later read start in the middle of this text.
    size_t units = 0;
    size_t chars = 0;
    for (; chars < text.size(); ++chars) {
        const uint32_t c = uint32_t(text[chars]);
        // This count has to match what the second loop writes. A pair is never split: after 65534
        // units a character beyond U+FFFF no longer fits, and the text ends there.
        const size_t n = (c >= 0x10000 && c <= 0x10FFFF) ? 2 : 1;
        if (units + n > 0xFFFF) break;
        units += n;
    }
    WriteByte(static_cast<unsigned char>(units & 0xFF));
    WriteByte(static_cast<unsigned char>((units >> 8) & 0xFF));
    for (size_t i = 0; i < chars; ++i) {
        const uint32_t c = uint32_t(text[i]);
        if (c < 0x10000) {
            WriteUnit(*this, c);
        } else if (c <= 0x10FFFF) {
            // U+1F600 gives 0xD83D and 0xDE00. The lower half can use c directly, because
            // subtracting 0x10000 doesn't change the low ten bits.
            WriteUnit(*this, 0xD800 + ((c - 0x10000) >> 10));
            WriteUnit(*this, 0xDC00 + (c & 0x3FF));
        } else {
            WriteUnit(*this, 0xFFFD);
        }
    }
}

std::wstring Buffer::ReadUTF8String() {
    if (readBitPos % 8) readBitPos += 8 - readBitPos % 8;
    // Past the end both bytes read as 0, which makes an empty text.
    const unsigned low = ReadByte();
    const unsigned high = ReadByte();
    const unsigned units = low | (high << 8); // unsigned: 32768..65535 units are real lengths
    std::wstring text;
    if (readBitPos < 0) return text;
    const size_t start = size_t(readBitPos / 8);
    size_t pos = start;
    unsigned read = 0;
    while (read < units && pos < data.size()) {
        // A sequence beyond Unicode is one U+FFFD per byte, as the XML reader reads it.
        const int bad = Utf8BeyondUnicodeSpan(data.data() + pos, data.size() - pos);
        if (bad > 0) {
            for (int i = 0; i < bad && read < units; ++i, ++read, ++pos)
                text.push_back(wchar_t(kReplacementChar));
            continue;
        }
        const unsigned char *cursor = data.data() + pos;
        uint32_t c = 0;
        int consumed = DecodeUtf8Char(cursor, data.size() - pos, c);
        if (consumed == 0) {
            const long unit = RawThreeByteUnit(data, pos);
            const long next = unit >= 0xD800 && unit <= 0xDBFF ? RawThreeByteUnit(data, pos + 3) : -1;
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // 0xD83D and 0xDE00 join to U+1F600 again; a half without its partner ends the
                // text instead.
                c = 0x10000 + ((uint32_t(unit - 0xD800) << 10) | uint32_t(next - 0xDC00));
                consumed = 6;
            } else if (unit == 0xFFFE || unit == 0xFFFF) {
                c = uint32_t(unit);
                consumed = 3;
            } else {
                break;
            }
        }
        text.push_back(wchar_t(c));
        read += c > 0xFFFF ? 2 : 1;
        pos += size_t(consumed);
    }
    // After an early stop the position rests on the first byte that wasn't accepted.
    readBitPos += int(pos - start) * 8;
    return text;
}

bool Buffer::ReadFile(const std::wstring &path) {
    std::vector<unsigned char> bytes;
    // Loading into a local vector first leaves the old contents untouched on failure. Larger files
    // are refused because their bit count wouldn't fit an int.
    if (!LoadWholeFile(path, bytes) || bytes.size() > size_t(INT_MAX / 8)) return false;
    Clear();
    data = std::move(bytes);
    dataBitSize = int(data.size() * 8);
    return true;
}

bool Buffer::WriteFile(const std::wstring &path) const {
    // A partly filled last byte is written whole: 12 bits make 2 bytes. The outer limit keeps a
    // dataBitSize set by a caller from reaching beyond data.
    const size_t bytes = std::min(data.size(), size_t(std::max(dataBitSize, 0) + 7) / 8);
    return Host::WriteWholeFileAtomic(Host::WideToUtf8(path), data.data(), bytes, true);
}

} // namespace Mire
