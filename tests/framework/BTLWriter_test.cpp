/*
 * Checks that scene-file bytes come out the same by three routes: compiling the text form, calling
 * BTLWriter directly and running the command-line tool. All three are compared with one table of
 * bytes spelled out by hand, so the format is pinned down without help from the reader. The
 * remaining tests cover the default count, cutting the output short, and the exact message and
 * line number for each kind of mistake.
 */
#include "framework/BTLWriter.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The count says 2 although only one node is written, so a given count must be stored as it
// stands. The closing raw bytes follow the node's end and go into the file unchanged.
const char kSample[] = R"(# every type code, a code the readers don't know, and raw bytes
count 2
node
  7 int -2
  9 float 1
  3 text "a\"b"
  4 pair 0.5 -1
  49 bytes 1 2 3 255
  8 flag
  20 6
  21 3 ""       # a code given as a number means the same as its name
end
raw 01 ff
)";

// Each attribute is a key byte, a type byte and the value, with numbers in little-endian order:
// float 1 is 0x3f800000 and so appears as 00 00 80 3f. Texts end with a zero byte, which is why an
// empty one still takes a byte.
const std::vector<uint8_t> kSampleBytes = {
    0x02, 0x00, 0x00, 0x00,                                     // count
    0x07, 0x01, 0xfe, 0xff, 0xff, 0xff,                         // int -2
    0x09, 0x02, 0x00, 0x00, 0x80, 0x3f,                         // float 1
    0x03, 0x03, 'a',  '"',  'b',  0x00,                         // text
    0x04, 0x04, 0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x80, 0xbf, // pair 0.5 -1
    0x31, 0x05, 0x01, 0x02, 0x03, 0xff,                         // bytes
    0x08, 0x00,                                                 // flag
    0x14, 0x06,                                                 // unknown code, no value
    0x15, 0x03, 0x00,                                           // empty text
    0xff,                                                       // end of node
    0x01, 0xff,                                                 // raw
};

TEST(BTLWriter, TextFormGivesTheReadersBytes) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(CompileBTLText(kSample, bytes, error)) << error;
    EXPECT_EQ(bytes, kSampleBytes);

    // The same file built in code.
    BTLWriter writer;
    // The calls must follow the order of the sample's lines, since attributes are written in call
    // order.
    writer.SetCount(2);
    writer.Int(7, -2);
    writer.Float(9, 1.0f);
    writer.Text(3, "a\"b");
    writer.Pair(4, 0.5f, -1.0f);
    writer.Bytes(49, 1, 2, 3, 255);
    writer.Flag(8);
    writer.Typed(20, 6);
    writer.Text(21, "");
    writer.EndNode();
    writer.Raw({0x01, 0xff});
    EXPECT_EQ(writer.Finish(), kSampleBytes);
}

TEST(BTLWriter, CountDefaultsToTheNodesAndTruncateCuts) {
    std::vector<uint8_t> bytes;
    std::string error;
    // Without a count line the two nodes are counted. The cut comes last and leaves that count
    // alone: four count bytes, the first node's end, then key, type and the first byte of the int,
    // which is 00 because the low byte comes first.
    ASSERT_TRUE(CompileBTLText("node\nend\nnode\n1 int 0x80000000\nend\ntruncate 8", bytes, error)) << error;
    EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 0, 0, 0, 0xff, 0x01, 0x01, 0x00}));
    // The vector still holds the previous eight bytes; compiling replaces them, and an empty
    // source gives just a zero count.
    ASSERT_TRUE(CompileBTLText("", bytes, error)) << error;
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(BTLWriter, MistakesNameTheirLine) {
    struct Case {
        const char *source;
        const char *error;
    } cases[] = {
        {"1 int 2", "line 1: an attribute outside a node: 1"},
        {"node\n  1 int\nend", "line 2: type int takes 1 value(s)"},
        {"node\n255 flag\nend", "line 2: a key is a number from 0 to 254: 255"},
        {"node\n1 int 2147483648\nend", "line 2: not a 32-bit integer: 2147483648"},
        {"node\n1 int 0x100000000\nend", "line 2: not a 32-bit integer: 0x100000000"},
        {"node\n2 float 1,5\nend", "line 2: not a number: 1,5"},
        {"node\n3 text abc\nend", "line 2: a text is written in double quotes"},
        {"node\n3 text \"abc\nend", "line 2: text without its closing quote"},
        {"node\n3 text \"\\q\"\nend", "line 2: unknown escape \\q"},
        {"node\n3 text \"\\x4\"\nend", "line 2: \\x needs two hexadecimal digits"},
        {"node\n5 bytes 1 2 3 256\nend", "line 2: bytes are four numbers from 0 to 255"},
        {"node\n4 pair 1\nend", "line 2: type pair takes 2 value(s)"},
        {"node\n1 wide 3\nend", "line 2: unknown type wide"},
        {"node\n1 300\nend", "line 2: unknown type 300"},
        {"node\nnode", "line 2: node inside a node: end the open one first"},
        {"end", "line 1: end without node"},
        {"node\n0 flag\n", "line 3: the last node has no end"},
        {"raw 1 2", "line 1: raw takes bytes as two hexadecimal digits each: 1"},
        {"count many", "line 1: count takes one 32-bit integer"},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(CompileBTLText(c.source, bytes, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

TEST(BTLWriter, ToolWritesTheSameBytes) {
    const std::string tool = MireTest::BinaryDir() + "/tools/mire-btl";
    const std::string dir = MireTest::MakeTempDir("mire-btl");
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/in.txt", kSample));
    // The test doesn't create the out folder itself, so the tool has to do so. An exit status of 0
    // means success.
    ASSERT_EQ(std::system((tool + " " + dir + "/in.txt " + dir + "/out/scene_base.btl").c_str()), 0);
    const std::string out = MireTest::ReadFileBytes(dir + "/out/scene_base.btl");
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), kSampleBytes);

    // A mistake writes nothing and fails.
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/bad.txt", "node\n"));
    EXPECT_NE(std::system((tool + " " + dir + "/bad.txt " + dir + "/bad.btl 2>/dev/null").c_str()), 0);
    EXPECT_EQ(MireTest::ReadFileBytes(dir + "/bad.btl"), "");
    EXPECT_EQ(std::system((tool + " --help >/dev/null").c_str()), 0);
}

} // namespace
