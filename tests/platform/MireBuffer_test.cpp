#include "platform/MireBuffer.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

namespace {

std::string Bytes(const Mire::Buffer &buffer) {
    return std::string(buffer.data.begin(), buffer.data.begin() + (buffer.dataBitSize + 7) / 8);
}

std::wstring Wide(const std::string &path) {
    return std::wstring(path.begin(), path.end());
}

TEST(MireBuffer, BytesAtEveryBitPosition) {
    for (int r = 0; r < 8; ++r) {
        Mire::Buffer buffer;
        buffer.writeBitPos = r;
        buffer.WriteByte(0xA5);
        buffer.WriteByte(0x3C);
        EXPECT_EQ(buffer.dataBitSize, r + 16);
        EXPECT_EQ(buffer.writeBitPos, r + 16);
        // Bytes written at once land as written one by one.
        Mire::Buffer together;
        together.writeBitPos = r;
        const unsigned char both[] = {0xA5, 0x3C};
        together.WriteBytes(both, 2);
        EXPECT_EQ(together.data, buffer.data) << "bit " << r;
        EXPECT_EQ(together.writeBitPos, buffer.writeBitPos);
        EXPECT_EQ(together.dataBitSize, buffer.dataBitSize);
        buffer.readBitPos = r;
        EXPECT_EQ(buffer.ReadByte(), 0xA5) << "bit " << r;
        EXPECT_EQ(buffer.ReadByte(), 0x3C) << "bit " << r;
        // Past the end: 0, and the position stays, so loops over readBitPos end.
        EXPECT_EQ(buffer.ReadByte(), 0);
        EXPECT_EQ(buffer.ReadByte(), 0);
        EXPECT_EQ(buffer.readBitPos, r + 16);
    }
}

TEST(MireBuffer, ClearAndSetData) {
    Mire::Buffer buffer;
    buffer.WriteByte(1);
    buffer.readBitPos = 8;
    const unsigned char bytes[] = {9, 8, 7};
    buffer.SetData(bytes, 3);
    EXPECT_EQ(buffer.dataBitSize, 24);
    EXPECT_EQ(buffer.readBitPos, 8); // positions stay
    EXPECT_EQ(buffer.ReadByte(), 8);
    buffer.Clear();
    EXPECT_TRUE(buffer.data.empty());
    EXPECT_EQ(buffer.dataBitSize + buffer.readBitPos + buffer.writeBitPos, 0);
}

struct StringCase {
    std::wstring text;
    std::string bytes;
};

TEST(MireBuffer, WritesStringsInTheStoredFormat) {
    const StringCase cases[] = {
        {L"abc", std::string("\x03\x00"
                             "abc",
                             5)},
        {L"", std::string("\x00\x00", 2)},
        {L"\u00E9\u20AC", std::string("\x02\x00\xC3\xA9\xE2\x82\xAC", 7)},
        // Beyond U+FFFF: two units, each surrogate half as its own three-byte sequence.
        {L"\U0001F600", std::string("\x02\x00\xED\xA0\xBD\xED\xB8\x80", 8)},
        {L"\uFFFF", std::string("\x01\x00\xEF\xBF\xBF", 5)},
    };
    for (const auto &c : cases) {
        Mire::Buffer buffer;
        buffer.WriteUTF8String(c.text);
        EXPECT_EQ(Bytes(buffer), c.bytes);
        EXPECT_EQ(buffer.ReadUTF8String(), c.text);
        EXPECT_EQ(buffer.readBitPos, buffer.dataBitSize);
    }
}

TEST(MireBuffer, StringsRoundTripAfterOtherData) {
    Mire::Buffer buffer;
    buffer.writeBitPos = 3; // a string starts at the next whole byte
    buffer.WriteByte(0x11);
    const std::wstring text = L"x\u00E9\u4E2D\U0001F600\uFFFEy";
    buffer.WriteUTF8String(text);
    buffer.WriteUTF8String(L"next");
    EXPECT_EQ(buffer.data[2], 7); // units: the pair counts two
    buffer.readBitPos = 3;
    EXPECT_EQ(buffer.ReadByte(), 0x11);
    EXPECT_EQ(buffer.ReadUTF8String(), text);
    EXPECT_EQ(buffer.ReadUTF8String(), L"next");
}

TEST(MireBuffer, LongStringsReadBackWhole) {
    // 32768..65535 units used to read back empty.
    const std::wstring text(40000, L'\u00E9');
    Mire::Buffer buffer;
    buffer.WriteUTF8String(text);
    EXPECT_EQ(buffer.data[0], 40000 & 0xFF);
    EXPECT_EQ(buffer.data[1], 40000 >> 8);
    EXPECT_EQ(buffer.ReadUTF8String(), text);
}

TEST(MireBuffer, OverlongStringsAreCutNotWrapped) {
    // 65535 units at most: a wrapped count would make the next field read from inside the text.
    std::wstring text(65534, L'a');
    text += L"\U0001F600b";
    Mire::Buffer buffer;
    buffer.WriteUTF8String(text);
    buffer.WriteByte(0x5A);
    EXPECT_EQ(buffer.data[0], 0xFE); // the pair would pass 65535: it is left out whole
    EXPECT_EQ(buffer.data[1], 0xFF);
    EXPECT_EQ(buffer.ReadUTF8String(), std::wstring(65534, L'a'));
    EXPECT_EQ(buffer.ReadByte(), 0x5A);
}

TEST(MireBuffer, ReadsFourByteSequencesAndStopsAtMalformedOnes) {
    Mire::Buffer buffer;
    const std::string four("\x02\x00\xF0\x9F\x98\x80", 6);
    buffer.SetData(reinterpret_cast<const unsigned char *>(four.data()), four.size());
    EXPECT_EQ(buffer.ReadUTF8String(), L"\U0001F600");

    // A lone surrogate half or a broken sequence ends the string; the position stays on it.
    const std::string lone("\x04\x00"
                           "ab\xED\xA0\xBD"
                           "c",
                           8);
    buffer.Clear();
    buffer.SetData(reinterpret_cast<const unsigned char *>(lone.data()), lone.size());
    EXPECT_EQ(buffer.ReadUTF8String(), L"ab");
    EXPECT_EQ(buffer.readBitPos, 4 * 8);

    const std::string cut("\x05\x00"
                          "ab",
                          4); // the count promises more than there is
    buffer.Clear();
    buffer.SetData(reinterpret_cast<const unsigned char *>(cut.data()), cut.size());
    EXPECT_EQ(buffer.ReadUTF8String(), L"ab");
    EXPECT_EQ(buffer.readBitPos, 32);
}

// Outside Unicode: one U+FFFD per byte, as the XML reader reads it, and written back the same.
TEST(MireBuffer, SequencesBeyondUnicodeReadAsOneReplacementPerByte) {
    const std::string bytes("\x07\x00"
                            "a\xF5\x80\x80\xF4\x90"
                            "b"
                            "\x01\x00"
                            "z",
                            12);
    Mire::Buffer buffer;
    buffer.SetData(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    const std::wstring text = buffer.ReadUTF8String();
    EXPECT_EQ(text, L"a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDb");
    EXPECT_EQ(buffer.ReadUTF8String(), L"z");

    Mire::Buffer again;
    again.WriteUTF8String(text);
    EXPECT_EQ(again.ReadUTF8String(), text);
}

TEST(MireBuffer, FileRoundTripCreatesFolders) {
    const std::string dir = MireTest::MakeTempDir("buffer");
    const std::wstring path = Wide(dir) + L"\\a/b\\settings.bin";
    Mire::Buffer out;
    out.WriteUTF8String(L"caf\u00E9 \U0001F600");
    out.WriteByte(0);
    ASSERT_TRUE(out.WriteFile(path));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/a/b/settings.bin"));

    Mire::Buffer in;
    in.readBitPos = 5;
    ASSERT_TRUE(in.ReadFile(path));
    EXPECT_EQ(in.data, out.data);
    EXPECT_EQ(in.dataBitSize, out.dataBitSize);
    EXPECT_EQ(in.readBitPos, 0);
    EXPECT_EQ(in.ReadUTF8String(), L"caf\u00E9 \U0001F600");
}

TEST(MireBuffer, ReadFileFailureLeavesTheBuffer) {
    const std::string dir = MireTest::MakeTempDir("buffer");
    Mire::Buffer buffer;
    buffer.WriteByte(42);
    EXPECT_FALSE(buffer.ReadFile(Wide(dir + "/missing.bin")));
    EXPECT_EQ(buffer.data, std::vector<unsigned char>{42});
    EXPECT_EQ(buffer.dataBitSize, 8);

    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/empty.bin", ""));
    EXPECT_TRUE(buffer.ReadFile(Wide(dir + "/empty.bin")));
    EXPECT_EQ(buffer.dataBitSize, 0);
    EXPECT_TRUE(buffer.data.empty());
}

// Runs in a child process: exits 0 when the write reported failure.
void WriteWithFileSizeLimit(const Mire::Buffer &buffer, const std::string &path, rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::_Exit(buffer.WriteFile(Wide(path)) ? 1 : 0);
}

TEST(MireBuffer, FailedWriteKeepsTheOldFile) {
    const std::string dir = MireTest::MakeTempDir("buffer");
    const std::string path = dir + "/profile.bin";
    ASSERT_TRUE(MireTest::WriteFileBytes(path, "old profile"));
    Mire::Buffer buffer;
    for (int i = 0; i < 100000; ++i)
        buffer.WriteByte(static_cast<unsigned char>(i));
    // A child whose files may not grow past 4 KB stands in for a full disk.
    EXPECT_EXIT(WriteWithFileSizeLimit(buffer, path, 4096), testing::ExitedWithCode(0), "");
    EXPECT_EQ(MireTest::ReadFileBytes(path), "old profile");
    size_t files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u); // no temporary file left behind
}

} // namespace
