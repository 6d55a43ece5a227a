// UTF-8 at the host boundary: the engine keeps wide strings (one code point per wchar_t) and the
// host's paths and texts are UTF-8. Pure functions, any thread.
#pragma once

#include <string>

namespace Host {

// Encodes every code point. Lone surrogates U+DC80..U+DCFF become the single byte 0x80..0xFF they
// stand for (see Utf8ToWide); other surrogates and values above U+10FFFF become U+FFFD.
std::string WideToUtf8(const std::wstring &text);

// Decodes UTF-8. A byte that is not part of a valid sequence becomes U+DC80 + (byte - 0x80), so
// that a file name in another encoding comes back unchanged through WideToUtf8.
std::wstring Utf8ToWide(const std::string &text);

} // namespace Host
