// UTF-8 at the host boundary: every code point both ways, and bytes that are not UTF-8 kept
// through a round trip so that any file name can be opened again.
#include "host/HostUtf8.h"

#include <gtest/gtest.h>

namespace {

TEST(HostUtf8Test, EncodesAndDecodesEveryPlane) {
    const std::wstring wide = L"a\u00e9\u4e2d\U0001F600/Res";
    const std::string utf8 = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80/Res";
    EXPECT_EQ(Host::WideToUtf8(wide), utf8);
    EXPECT_EQ(Host::Utf8ToWide(utf8), wide);
}

TEST(HostUtf8Test, InvalidBytesSurviveARoundTrip) {
    const std::string cases[] = {
        "caf\xE9.txt",      // Latin-1 name
        "\xC0\x80",         // overlong NUL
        "\xED\xA0\x80",     // encoded surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "end\xE4\xB8",      // cut sequence
    };
    for (const std::string &bytes : cases) {
        const std::wstring wide = Host::Utf8ToWide(bytes);
        EXPECT_EQ(Host::WideToUtf8(wide), bytes);
    }
    EXPECT_EQ(Host::Utf8ToWide("caf\xE9"), std::wstring(L"caf") + static_cast<wchar_t>(0xDCE9));
}

TEST(HostUtf8Test, UnencodableValuesBecomeReplacementCharacters) {
    std::wstring wide;
    wide.push_back(static_cast<wchar_t>(0xD800));
    wide.push_back(static_cast<wchar_t>(0x110000));
    EXPECT_EQ(Host::WideToUtf8(wide), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
