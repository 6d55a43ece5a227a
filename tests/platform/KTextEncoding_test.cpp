#include "platform/KTextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Bytes followed by enough zero bytes to terminate a text in any encoding.
std::string Text(const std::string &bytes) {
    return bytes + std::string(4, '\0');
}

TEST(KTextEncoding, ByteOrderMarksNeedOneMoreByte) {
    struct Case {
        std::string bytes;
        bool ok;
        long encoding;
    } cases[] = {
        {"\xFF\xFE"
         "A",
         true, K_TEXT_UTF16LE},
        {"\xFE\xFF"
         "A",
         true, K_TEXT_UTF16BE},
        {"\xEF\xBB\xBF"
         "A",
         true, K_TEXT_UTF8},
        {"\xFF\xFE", true, K_TEXT_8BIT},
        {"\xFE\xFF", true, K_TEXT_8BIT},
        {"\xEF\xBB\xBF", true, K_TEXT_8BIT},
        {"<a/>", true, K_TEXT_8BIT},
        {"", false, 77},
    };
    for (const auto &c : cases) {
        long encoding = 77;
        EXPECT_EQ(KTextCodec::detectEncoding(c.bytes.data(), long(c.bytes.size()), encoding), c.ok);
        EXPECT_EQ(encoding, c.encoding) << c.bytes.size() << " bytes";
    }
    long encoding = 77;
    EXPECT_FALSE(KTextCodec::detectEncoding(nullptr, 5, encoding));
    EXPECT_EQ(encoding, 77);
}

struct DecodeCase {
    long encoding;
    std::string bytes;
    std::vector<uint32_t> chars; // decoded forward up to the terminator
    long count;                  // countChars: lead bytes, or units that are no high surrogate
};

// Every encoding, forward and backward, on the same kinds of text.
TEST(KTextEncoding, DecodesForwardAndBackward) {
    const DecodeCase cases[] = {
        {K_TEXT_8BIT, "a\xE9\xFF", {'a', 0xE9, 0xFF}, 3},
        {K_TEXT_UTF8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {'a', 0xE9, 0x20AC, 0x1F600}, 4},
        {K_TEXT_UTF8,
         "\x80\xFF"
         "b",
         {0x80, 0xFF, 'b'},
         2}, // stray bytes stand for themselves
        // Each byte of a sequence beyond U+10FFFF is one U+FFFD, and an F5 to F7 lead swallows
        // nothing after it: the XML writer saves U+FFFD, so the file reads the same again.
        {K_TEXT_UTF8,
         "\xF5"
         "AB\xF4\x90\x80\x80"
         "c",
         {0xFFFD, 'A', 'B', 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 'c'},
         5},
        // Unchecked continuation bytes adding up to more than U+10FFFF: the lead alone is bad.
        {K_TEXT_UTF8,
         "\xF4\xD0\x80"
         "z",
         {0xFFFD, 0x400, 'z'},
         3},
        {K_TEXT_UTF16LE, std::string("a\0\x3D\xD8\x00\xDE\xAC\x20", 8), {'a', 0x1F600, 0x20AC}, 3},
        {K_TEXT_UTF16BE, std::string("\0a\xD8\x3D\xDE\x00\x20\xAC", 8), {'a', 0x1F600, 0x20AC}, 3},
        {K_TEXT_UTF16, std::string("\x3D\xD8\x00\xDE", 4), {0x1F600}, 1},
        // A low surrogate before a high one is not combined; each stands by itself.
        {K_TEXT_UTF16LE,
         std::string("\x00\xDE\x3D\xD8"
                     "b\0",
                     6),
         {0xDE00, 0xD83D, 'b'},
         2},
        {K_TEXT_UTF32, std::string("\x00\xF6\x01\x00\x41\x00\x00\x00", 8), {0x1F600, 'A'}, 2},
    };
    for (const auto &c : cases) {
        const std::string text = Text(c.bytes);
        const int unit = KTextCodec::unitSize(c.encoding);
        long index = 0;
        std::vector<uint32_t> forward;
        for (uint32_t ch; (ch = KTextCodec::decodeChar(c.encoding, text.data(), index, true)) != 0;)
            forward.push_back(ch);
        EXPECT_EQ(forward, c.chars) << "encoding " << c.encoding;
        EXPECT_EQ(index * unit, long(c.bytes.size()));
        EXPECT_EQ(KTextCodec::countChars(c.encoding, text.data()), c.count);

        std::vector<uint32_t> backward;
        while (index > 0)
            backward.insert(backward.begin(), KTextCodec::decodeChar(c.encoding, text.data(), index, false));
        EXPECT_EQ(backward, c.chars) << "encoding " << c.encoding;
        EXPECT_EQ(index, 0);
    }
}

TEST(KTextEncoding, Utf8ZeroEndsTheText) {
    const std::string text("\xC3\0\x41", 4);
    long index = 0;
    EXPECT_EQ(KTextCodec::decodeChar(K_TEXT_UTF8, text.data(), index, true), 0u);
    EXPECT_EQ(index, 1); // stands on the zero, never past it
}

TEST(KTextEncoding, StepsBackOverOneSurrogatePair) {
    for (long encoding : {long(K_TEXT_UTF16LE), long(K_TEXT_UTF16BE)}) {
        std::string text(8, '\0');
        long count = 0;
        KTextCodec::encodeChar(count, 0x1F600, encoding, text.data());
        ASSERT_EQ(count, 2);
        long index = 2;
        EXPECT_EQ(KTextCodec::decodeChar(encoding, text.data(), index, false), 0x1F600u);
        EXPECT_EQ(index, 0);
    }
}

struct EncodeCase {
    long encoding;
    uint32_t codePoint;
    std::string bytes;
};

TEST(KTextEncoding, EncodesOneCharacter) {
    const EncodeCase cases[] = {
        {K_TEXT_8BIT, 0xE9, "\xE9"},
        {K_TEXT_8BIT, 0x100, "?"},
        {K_TEXT_UTF8, 0x41, "A"},
        {K_TEXT_UTF8, 0x7FF, "\xDF\xBF"},
        {K_TEXT_UTF8, 0xFFFF, "\xEF\xBF\xBF"},
        {K_TEXT_UTF8, 0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {K_TEXT_UTF8, 0x110000, "?"},
        {K_TEXT_UTF16LE, 0x20AC, "\xAC\x20"},
        {K_TEXT_UTF16LE, 0x1F600, std::string("\x3D\xD8\x00\xDE", 4)},
        {K_TEXT_UTF16BE, 0x1F600, std::string("\xD8\x3D\xDE\x00", 4)},
        {K_TEXT_UTF16BE, 0x110000, std::string("\0?", 2)},
        {K_TEXT_UTF16, 0x110000, std::string("?\0", 2)},
        {K_TEXT_UTF32, 0x1F600, std::string("\x00\xF6\x01\x00", 4)},
        {9, 0x41, ""},
    };
    for (const auto &c : cases) {
        std::string out(16, '\x55');
        const int unit = KTextCodec::unitSize(c.encoding);
        long count = 1; // appends at the given position
        KTextCodec::encodeChar(count, c.codePoint, c.encoding, out.data());
        EXPECT_EQ(out.substr(size_t(unit), size_t((count - 1) * unit)), c.bytes) << std::hex << c.codePoint;
        EXPECT_EQ(out.substr(0, size_t(unit)), std::string(size_t(unit), '\x55'));
    }
}

TEST(KTextEncoding, UnknownEncodingsDecodeAsZero) {
    const std::string text = Text("abc");
    long index = 1;
    EXPECT_EQ(KTextCodec::decodeChar(6, text.data(), index, true), 0u);
    EXPECT_EQ(KTextCodec::decodeChar(-1, text.data(), index, false), 0u);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(KTextCodec::countChars(6, text.data()), 0);
}

} // namespace
