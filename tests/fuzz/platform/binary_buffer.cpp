// Fuzz target for the binary buffer's readers: reads strings and bytes from the bit position the
// input selects, and checks that what was read writes and reads back the same.
#include "platform/MireBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool Representable(const std::wstring &text) {
    for (wchar_t c : text)
        if (uint32_t(c) > 0x10FFFF || (uint32_t(c) >= 0xD800 && uint32_t(c) <= 0xDFFF)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Mire::Buffer buffer;
    buffer.SetData(data, size);
    // The first byte picks the starting bit within the next byte; then each selector byte with
    // its low bit set is followed by a string.
    buffer.readBitPos = size ? 8 + data[0] % 8 : 0;
    int steps = 0;
    while (buffer.readBitPos < buffer.dataBitSize && ++steps < 10000) {
        const int before = buffer.readBitPos;
        if (buffer.ReadByte() & 1) {
            const std::wstring text = buffer.ReadUTF8String();
            if (Representable(text) && text.size() < 30000) {
                Mire::Buffer copy;
                copy.WriteUTF8String(text);
                if (copy.ReadUTF8String() != text) __builtin_trap();
            }
        }
        if (buffer.readBitPos <= before) break; // the end: reads no longer move
    }
    return 0;
}
