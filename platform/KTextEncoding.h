// The six text encodings of the platform layer and the per-character operations on them: byte-order
// mark detection, decoding one character forward or backward, encoding one, counting characters.
// Texts are arrays of units ending with a zero unit; indices count units, not bytes. Stateless.
#pragma once

#include <cstdint>

enum KTextEncoding {
    K_TEXT_8BIT = 0, // each byte is the code point of the same value
    K_TEXT_UTF8 = 1,
    K_TEXT_UTF16 = 2, // machine order (little-endian)
    K_TEXT_UTF16LE = 3,
    K_TEXT_UTF16BE = 4,
    K_TEXT_UTF32 = 5, // machine order
};

// The encoding operations that the text faces and the XML reader share. The bitmap-font text class
// derives from this (through the line layout), so they read as KText::decodeChar and so on.
class KTextCodec {
public:
    // Recognises FF FE (UTF-16LE), FE FF (UTF-16BE) and EF BB BF (UTF-8) when at least one more byte
    // follows the mark; anything else is 8-bit. False (encoding untouched) without data.
    static bool detectEncoding(const void *data, long length, long &encoding);

    // Decodes the character at index (forward) or just before it (backward) and moves index over it.
    // Encodings outside 0..5 give 0 and leave index alone.
    static uint32_t decodeChar(long encoding, const void *text, long &index, bool forward);

    // Writes the units of one code point at unit position count of output and advances count.
    // Unrepresentable code points become '?'. Encodings outside 0..5 write nothing.
    static void encodeChar(long &count, uint32_t codePoint, long encoding, void *output);

    // Characters up to the terminating zero unit; 0 for encodings outside 0..5.
    static long countChars(long encoding, const void *text);

    // Bytes of one unit of the encoding (1, 2 or 4); 0 for encodings outside 0..5.
    static int unitSize(long encoding);
};
