/*
 * Converts between code points and the units of six encodings, one character per call. decodeChar
 * and countChars read units through the helpers below, and encodeChar writes them; the caller
 * keeps the position, so nothing is remembered between calls. Reading has no length argument and
 * relies on the terminating zero unit, and writing has no capacity argument, so the caller must
 * provide enough room.
 */
#include "platform/KTextEncoding.h"

#include "platform/MireRandom.h"

#include <cstring>

namespace {

const unsigned char *Bytes(const void *text) {
    return static_cast<const unsigned char *>(text);
}

// One 16-bit unit at index in the encoding's byte order.
uint32_t Unit16(long encoding, const void *text, long index) {
    const unsigned char *b = Bytes(text) + index * 2;
    if (encoding == K_TEXT_UTF16LE) return uint32_t(b[0] | (b[1] << 8));
    if (encoding == K_TEXT_UTF16BE) return uint32_t((b[0] << 8) | b[1]);
    // memcpy reads the unit in machine order and needs no alignment of the text.
    uint16_t u;
    std::memcpy(&u, b, 2);
    return u;
}

uint32_t Unit32(const void *text, long index) {
    uint32_t u;
    std::memcpy(&u, Bytes(text) + index * 4, 4);
    return u;
}

bool IsHighSurrogate(uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) =
// 0x1F600. Both arguments must already be known as a high and a low half, or the subtractions
// wrap.
uint32_t CombineSurrogates(uint32_t high, uint32_t low) {
    return 0x10000 + (((high - 0xD800) << 10) | (low - 0xDC00));
}

// Whether the byte at index belongs to a four-byte sequence beyond U+10FFFF, as its lead or one of
// its continuation bytes: each such byte reads as U+FFFD. Leads of five bytes or more stand for
// themselves here, so only four-byte leads count. The text ends with a zero, which is no
// continuation byte, so nothing past it is read.
bool InSequenceBeyondUnicode(const unsigned char *b, long index) {
    for (long back = 0; back <= 3 && back <= index; ++back) {
        const unsigned char *start = b + index - back;
        // Leads up to F3 can't exceed U+10FFFF, whatever follows them.
        if (*start < 0xF4 || *start > 0xF7) continue;
        if (Mire::Utf8BeyondUnicodeSpan(start, size_t(back) + 2) > back) return true;
    }
    return false;
}

// Returns 0 at the terminator without moving, so repeated calls at the end stay there.
uint32_t DecodeUtf8Forward(const unsigned char *b, long &index) {
    const uint32_t lead = b[index];
    if (lead == 0) return 0;
    if (InSequenceBeyondUnicode(b, index)) {
        ++index;
        return Mire::kReplacementChar;
    }
    // A stray continuation byte, or a lead of 5 bytes or more, stands for itself.
    const int length = Mire::Utf8SequenceLength(uint8_t(lead));
    const int more = length >= 2 && length <= 4 ? length - 1 : 0;
    // The mask drops the length bits of the lead. For E2 82 AC, length 3 gives mask 0x0F and value
    // 2; the loop then makes 0x82 and 0x20AC.
    uint32_t value = more ? lead & (0x7Fu >> length) : lead;
    for (int i = 1; i <= more; ++i) {
        const uint32_t next = b[index + i];
        // A zero ends the text: don't read past it.
        if (next == 0) {
            // Index stops on the zero itself, so a sequence cut off by the end reads as the end of
            // the text, and the next call gives 0 again.
            index += i;
            return 0;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Unchecked continuation bytes can still add up to a value beyond Unicode: then the lead alone
    // is the bad byte, and what follows it is read afresh.
    if (value > 0x10FFFF) {
        ++index;
        return Mire::kReplacementChar;
    }
    index += 1 + more;
    return value;
}

// Stores the low 16 bits of unit; callers split or replace larger code points first.
void Put16(long encoding, void *output, long &count, uint32_t unit) {
    const uint16_t u = uint16_t(unit);
    unsigned char *b = static_cast<unsigned char *>(output) + count * 2;
    if (encoding == K_TEXT_UTF16LE) {
        b[0] = uint8_t(u & 0xFF);
        b[1] = uint8_t(u >> 8);
    } else if (encoding == K_TEXT_UTF16BE) {
        b[0] = uint8_t(u >> 8);
        b[1] = uint8_t(u & 0xFF);
    } else {
        std::memcpy(b, &u, 2);
    }
    ++count;
}

} // namespace

int KTextCodec::unitSize(long encoding) {
    switch (encoding) {
    case K_TEXT_8BIT:
    case K_TEXT_UTF8:
        return 1;
    case K_TEXT_UTF16:
    case K_TEXT_UTF16LE:
    case K_TEXT_UTF16BE:
        return 2;
    case K_TEXT_UTF32:
        return 4;
    default:
        return 0;
    }
}

bool KTextCodec::detectEncoding(const void *data, long length, long &encoding) {
    if (!data || length <= 0) return false;
    const unsigned char *b = Bytes(data);
    encoding = K_TEXT_8BIT;
    // The length is tested before the bytes, which keeps the reads inside data that has no
    // terminator.
    if (length >= 3 && b[0] == 0xFF && b[1] == 0xFE)
        encoding = K_TEXT_UTF16LE;
    else if (length >= 3 && b[0] == 0xFE && b[1] == 0xFF)
        encoding = K_TEXT_UTF16BE;
    else if (length >= 4 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        encoding = K_TEXT_UTF8;
    return true;
}

// Going forward, 0 means the terminator, and index never passes it. Going backward, 0 also means
// that index was already at the start, so callers must compare index to tell that from a real zero
// unit.
uint32_t KTextCodec::decodeChar(long encoding, const void *text, long &index, bool forward) {
    const unsigned char *b = Bytes(text);
    switch (encoding) {
    case K_TEXT_8BIT:
        if (forward) {
            const uint32_t c = b[index];
            if (c != 0) ++index;
            return c;
        }
        if (index <= 0) return 0;
        return b[--index];
    case K_TEXT_UTF8:
        if (forward) return DecodeUtf8Forward(b, index);
        if (index <= 0) return 0;
        // Each byte of a sequence beyond Unicode was one character going forward.
        if (InSequenceBeyondUnicode(b, index - 1)) {
            --index;
            return Mire::kReplacementChar;
        }
        // Backs up over continuation bytes to the nearest lead, or to the start of the text.
        do {
            --index;
        } while (index > 0 && (b[index] & 0xC0) == 0x80);
        {
            // Decoding moves its index past the character, so it works on a copy and the caller's
            // index stays on the lead.
            long lead = index;
            return DecodeUtf8Forward(b, lead);
        }
    case K_TEXT_UTF16:
    case K_TEXT_UTF16LE:
    case K_TEXT_UTF16BE:
        if (forward) {
            const uint32_t u = Unit16(encoding, text, index);
            if (IsHighSurrogate(u)) {
                // Reading one unit ahead stays inside the text: this unit isn't zero, so the next
                // is at worst the terminator.
                const uint32_t low = Unit16(encoding, text, index + 1);
                if (IsLowSurrogate(low)) {
                    index += 2;
                    return CombineSurrogates(u, low);
                }
            }
            // A high half without its partner, or a lone low half, is returned as it stands and
            // takes one unit.
            if (u != 0) ++index;
            return u;
        } else {
            if (index <= 0) return 0;
            const uint32_t u = Unit16(encoding, text, --index);
            // Mirrors the forward case: a low half takes the high half before it along, if there
            // is one.
            if (IsLowSurrogate(u) && index > 0) {
                const uint32_t high = Unit16(encoding, text, index - 1);
                if (IsHighSurrogate(high)) {
                    --index;
                    return CombineSurrogates(high, u);
                }
            }
            return u;
        }
    case K_TEXT_UTF32:
        if (forward) {
            const uint32_t u = Unit32(text, index);
            if (u != 0) ++index;
            return u;
        }
        if (index <= 0) return 0;
        return Unit32(text, --index);
    default:
        return 0;
    }
}

// Adds no terminator; encoding code point 0 at the end writes one zero unit. In UTF-8 a character
// takes up to four units of output, in UTF-16 up to two.
void KTextCodec::encodeChar(long &count, uint32_t c, long encoding, void *output) {
    unsigned char *b = static_cast<unsigned char *>(output);
    switch (encoding) {
    case K_TEXT_8BIT:
        b[count++] = c < 256 ? uint8_t(c) : uint8_t('?');
        return;
    case K_TEXT_UTF8:
        if (c < 0x80) {
            b[count++] = uint8_t(c);
        } else if (c < 0x800) {
            b[count++] = uint8_t(0xC0 | (c >> 6));
            b[count++] = uint8_t(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC becomes E2 82 AC: the top 4 bits go into the lead, then 6 bits into each
            // continuation byte.
            b[count++] = uint8_t(0xE0 | (c >> 12));
            b[count++] = uint8_t(0x80 | ((c >> 6) & 0x3F));
            b[count++] = uint8_t(0x80 | (c & 0x3F));
        } else if (c <= 0x10FFFF) {
            b[count++] = uint8_t(0xF0 | (c >> 18));
            b[count++] = uint8_t(0x80 | ((c >> 12) & 0x3F));
            b[count++] = uint8_t(0x80 | ((c >> 6) & 0x3F));
            b[count++] = uint8_t(0x80 | (c & 0x3F));
        } else {
            b[count++] = '?';
        }
        return;
    case K_TEXT_UTF16:
    case K_TEXT_UTF16LE:
    case K_TEXT_UTF16BE:
        if (c < 0x10000) {
            Put16(encoding, output, count, c);
        } else if (c <= 0x10FFFF) {
            // U+1F600 less 0x10000 is 0xF600, whose upper ten bits 0x3D give D83D.
            Put16(encoding, output, count, 0xD800 + (((c - 0x10000) >> 10) & 0x3FF));
            // Subtracting 0x10000 wouldn't change the low ten bits, so c is used directly: 0x200
            // gives DE00.
            Put16(encoding, output, count, 0xDC00 + (c & 0x3FF));
        } else {
            Put16(encoding, output, count, '?');
        }
        return;
    case K_TEXT_UTF32:
        std::memcpy(b + count * 4, &c, 4);
        ++count;
        return;
    default:
        return;
    }
}

long KTextCodec::countChars(long encoding, const void *text) {
    const unsigned char *b = Bytes(text);
    long count = 0;
    switch (encoding) {
    case K_TEXT_8BIT:
        while (b[count])
            ++count;
        return count;
    case K_TEXT_UTF8:
        // Counts the bytes outside 80..BF, so E2 82 AC counts once, by its lead.
        for (long i = 0; b[i]; ++i)
            if (b[i] < 0x80 || b[i] > 0xBF) ++count;
        return count;
    case K_TEXT_UTF16:
    case K_TEXT_UTF16LE:
    case K_TEXT_UTF16BE:
        for (long i = 0;; ++i) {
            const uint32_t u = Unit16(encoding, text, i);
            if (u == 0) break;
            // A surrogate pair counts once, by its low half: D83D DE00 is one character.
            if (!IsHighSurrogate(u)) ++count;
        }
        return count;
    case K_TEXT_UTF32:
        while (Unit32(text, count))
            ++count;
        return count;
    default:
        return 0;
    }
}
