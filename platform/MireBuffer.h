// Mire::Buffer: a growable array of bytes with read and write positions counted in bits. Whole files
// enter and leave the framework through it: the XML reader loads through it, the XML writer and the
// binary property form build their output in it. A value owned by its user, one thread at a time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Mire {

class Buffer {
public:
    Buffer() = default;
    virtual ~Buffer();

    // Callers read these directly; the contents are (dataBitSize + 7) / 8 bytes.
    std::vector<unsigned char> data;
    int dataBitSize = 0;
    int readBitPos = 0;
    int writeBitPos = 0;

    void Clear();
    // Replaces the contents with a copy of count bytes; the positions stay.
    void SetData(const unsigned char *bytes, size_t count);

    // Writes always extend the contents at their end.
    void WriteByte(unsigned char b);
    // The same as writing each of count bytes in turn.
    void WriteBytes(const unsigned char *bytes, size_t count);
    // 0 without moving once the contents are used up.
    unsigned char ReadByte();

    // From the next whole byte: the number of UTF-16 units (two bytes, low first), then each unit as
    // 1 to 3 UTF-8 bytes; a character beyond U+FFFF is written as its two surrogate halves. A text of
    // more than 65535 units is cut to its first 65535.
    void WriteUTF8String(const std::wstring &text);
    // Reads what WriteUTF8String wrote, surrogate pairs and four-byte sequences as one character
    // each; stops at the first malformed sequence and returns what it has.
    std::wstring ReadUTF8String();

    // Loads the whole file from the file system. False (buffer unchanged) when it can't be read.
    bool ReadFile(const std::wstring &path);
    // Replaces the file with the contents, creating its folders: the old file stays intact unless
    // the new one was written completely. False on any failure.
    bool WriteFile(const std::wstring &path) const;
};

} // namespace Mire
