/*
 * Exercises the binary scene-file reader through its two ways in: streaming nodes into a record,
 * and indexed lookups after ParseFile. Most inputs are written in the text form, turned into bytes
 * by Compile, then opened from memory or through a real file. A key table tells the streaming side
 * which record member each key fills, while the indexed side works without one. RecordingParser
 * collects the error boxes, so a test can check both the values and exactly which complaints were
 * made. The later tests feed unknown keys, wrong types, calls in the wrong state and files cut at
 * each byte.
 */
#include "framework/BTLParser.h"
#include "framework/BTLWriter.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Box = std::pair<std::string, std::string>; // caption, text

// Records the error boxes instead of showing them.
class RecordingParser : public BTLParser {
public:
    // Kept in the order shown and not cleared by CloseFile, so a test that opens several files
    // compares the running total.
    std::vector<Box> boxes;

protected:
    void ShowMessage(const char *caption, const std::string &text) override {
        boxes.emplace_back(caption, text);
    }
};

struct Point {
    float x = 0, y = 0;
};

// A record with a member of every type code, defaults that no fixture uses.
struct Record {
    // The defaults matter: a member still holding its default after a read shows that no key wrote
    // it. A flag attribute carries no value, its presence alone makes this true.
    bool flag = false;
    int32_t number = -1;
    float real = -1.0f;
    std::string text = "default";
    Mire::Vec2 pair{-1, -1};
    int32_t colour[4] = {-1, -1, -1, -1};
    float size[2] = {-1, -1};
    Point nested; // two float keys into one nested member, the way the scene file gives "pos"
    // Floats are compared exactly. That works because the fixture's numbers, such as 2.5 and
    // -2.25, have exact binary forms.
    bool operator==(const Record &o) const {
        return flag == o.flag && number == o.number && real == o.real && text == o.text &&
               pair.x == o.pair.x && pair.y == o.pair.y && std::equal(colour, colour + 4, o.colour) &&
               size[0] == o.size[0] && size[1] == o.size[1] && nested.x == o.nested.x &&
               nested.y == o.nested.y;
    }
};

BTLKeyTable<Record> Keys() {
    BTLKeyTable<Record> keys;
    // A member pointer is enough to fix the expected type code: key 1 accepts only an int, as
    // WrongTypeCodeStopsTheNode relies on. A pair can fill either a Vec2 or a float[2]. Keys 7 and
    // 8 use functions, which don't reveal a type, so theirs is named.
    keys.Add(0, &Record::flag)
        .Add(1, &Record::number)
        .Add(2, &Record::real)
        .Add(3, &Record::text)
        .Add(4, &Record::pair)
        .Add(5, &Record::colour)
        .Add(6, &Record::size)
        .Add(7, BTL_TYPE_FLOAT, [](Record &r, const BTLValue &v) { r.nested.x = v.real; })
        .Add(8, BTL_TYPE_FLOAT, [](Record &r, const BTLValue &v) { r.nested.y = v.real; });
    return keys;
}

// Uses EXPECT, not ASSERT, because gtest's ASSERT macros can only return from a void function. A
// mistake in a fixture therefore fails the test with the compiler's message but still returns
// whatever bytes there are.
std::vector<uint8_t> Compile(const std::string &text) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(CompileBTLText(text, bytes, error)) << error;
    return bytes;
}

// Opens the bytes through a real file, the way the game opens scene files.
void OpenAsFile(RecordingParser &parser, const std::vector<uint8_t> &bytes) {
    const std::string path = MireTest::MakeTempDir("btl") + "/scene_base.btl";
    ASSERT_TRUE(MireTest::WriteFileBytes(path, std::string(bytes.begin(), bytes.end())));
    ASSERT_TRUE(parser.OpenFile(path.c_str()));
}

// Stops at the first false, which means either the end of the data or a node that couldn't be read
// whole; a partly filled record is dropped. Callers that need to tell the two apart look at the
// boxes.
std::vector<Record> ReadAll(RecordingParser &parser) {
    std::vector<Record> records;
    for (;;) {
        // Made anew each round so that values from one node can't show up in the next, whose
        // absent keys must leave the defaults.
        Record record;
        if (!parser.ReadNextNode(record)) break;
        records.push_back(record);
    }
    return records;
}

// Several values contain the byte 255, which also ends a node: the text's last character, the
// fourth of the bytes and the top byte of -123456 (c0 1d fe ff in file order). A reader that
// searched for the end byte instead of stepping over values by type would stop too early.
const char kNodeA[] = R"(
node
  0 flag
  1 int -123456
  2 float 2.5
  3 text "Scenes/Hall/door \xff"
  4 pair 1.5 -2.25
  5 bytes 16 32 48 255
  6 pair 640 480
  7 float 10
  8 float 20
end
)";
const char kNodeB[] = R"(
node            # the end byte alone: a node that changes nothing
end
)";
const char kNodeC[] = R"(
node
  3 text ""
  1 int 0x7fffffff
  1 int 7       # a repeated key: the later value wins
  3 text "second"
end
)";
// Node indices used below follow this order: 0 is the full node, 1 the empty one, 2 the one with
// repeated keys.
const std::string kEveryType = std::string("count 3\n") + kNodeA + kNodeB + kNodeC;

TEST(BTLParser, ReadsEveryTypeCodeNodeByNode) {
    RecordingParser parser;
    OpenAsFile(parser, Compile(kEveryType));
    parser.SetAlphabet(Keys());
    const std::vector<Record> records = ReadAll(parser);
    ASSERT_EQ(records.size(), 3u);

    const Record &a = records[0];
    EXPECT_TRUE(a.flag);
    EXPECT_EQ(a.number, -123456);
    EXPECT_EQ(a.real, 2.5f);
    EXPECT_EQ(a.text, "Scenes/Hall/door \xff");
    EXPECT_EQ(a.pair.x, 1.5f);
    EXPECT_EQ(a.pair.y, -2.25f);
    EXPECT_EQ(std::vector<int32_t>(a.colour, a.colour + 4), (std::vector<int32_t>{16, 32, 48, 255}));
    EXPECT_EQ(a.size[0], 640.0f);
    EXPECT_EQ(a.size[1], 480.0f);
    EXPECT_EQ(a.nested.x, 10.0f);
    EXPECT_EQ(a.nested.y, 20.0f);

    // Equal to a fresh record: the lone end byte still counts as a node, but sets nothing.
    EXPECT_EQ(records[1], Record());

    Record expected;
    // Only the later of each repeated pair remains: 0x7fffffff gives way to 7 and the empty text
    // to "second". The other members keep their defaults.
    expected.number = 7;
    expected.text = "second";
    EXPECT_EQ(records[2], expected);

    // After the last node the reader keeps saying no, silently.
    Record extra;
    EXPECT_FALSE(parser.ReadNextNode(extra));
    EXPECT_FALSE(parser.ReadNextNode(extra));
    EXPECT_TRUE(parser.boxes.empty());
}

TEST(BTLParser, IndexedLookups) {
    RecordingParser parser;
    OpenAsFile(parser, Compile(kEveryType));
    // No alphabet is set here. Lookups name the node, key and wanted type themselves, so indexing
    // doesn't need one.
    parser.ParseFile();
    ASSERT_EQ(parser.GetNodesCount(), 3);
    EXPECT_EQ(parser.GetAtributeS(0, 3, "none"), "Scenes/Hall/door \xff");
    // Key 3 occurs twice in this node; the lookup agrees with streaming that the later value wins.
    EXPECT_EQ(parser.GetAtributeS(2, 3, "none"), "second");
    const Mire::Vec2 pair = parser.GetAtributeSV2(0, 4, Mire::Vec2{9, 9});
    EXPECT_EQ(pair.x, 1.5f);
    EXPECT_EQ(pair.y, -2.25f);
    // Absent keys and empty nodes give the default silently.
    EXPECT_EQ(parser.GetAtributeS(1, 3, "none"), "none");
    EXPECT_EQ(parser.GetAtributeSV2(2, 4, Mire::Vec2{9, 8}).y, 8.0f);
    EXPECT_TRUE(parser.boxes.empty());

    // The wrong kind of value gives the default and a box.
    EXPECT_EQ(parser.GetAtributeS(0, 4, "none"), "none");
    EXPECT_EQ(parser.GetAtributeSV2(0, 3, Mire::Vec2{9, 8}).x, 9.0f);
    EXPECT_EQ(parser.boxes, (std::vector<Box>{{"BTLParser::GetAtributeS", "IncorectType"},
                                              {"BTLParser::GetAtributeSV2", "IncorectType"}}));
}

TEST(BTLParser, IndexingDoesNotMoveTheStreamingPosition) {
    RecordingParser parser;
    ASSERT_TRUE(parser.OpenData(Compile(kEveryType)));
    parser.SetAlphabet(Keys());
    Record first;
    ASSERT_TRUE(parser.ReadNextNode(first));
    // Called with one node already streamed: the index must still cover the file from its first
    // node, and streaming must go on with the second.
    parser.ParseFile();
    parser.ParseFile(); // a second index replaces the first
    // Still 3, not 6: indexing again starts over instead of appending.
    EXPECT_EQ(parser.GetNodesCount(), 3);
    const std::vector<Record> rest = ReadAll(parser);
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[1].text, "second");
    EXPECT_TRUE(parser.boxes.empty());
}

TEST(BTLParser, CountAtTheStartIsNotReliedOn) {
    // Too low, too high and negative, each before the same three nodes. Both ways of reading must
    // find the nodes from the data itself.
    for (const char *count : {"count 0", "count 99", "count -5"}) {
        RecordingParser parser;
        ASSERT_TRUE(parser.OpenData(Compile(std::string(count) + kNodeA + kNodeB + kNodeC)));
        parser.SetAlphabet(Keys());
        EXPECT_EQ(ReadAll(parser).size(), 3u) << count;
        parser.ParseFile();
        EXPECT_EQ(parser.GetNodesCount(), 3) << count;
    }
}

TEST(BTLParser, UnknownKeyIsSkippedWholeWithOneBox) {
    // Each unknown attribute's value holds bytes that, read as keys, would garble the node: a 255
    // inside a text and inside an integer, and a type code above 5 that has no value at all.
    RecordingParser parser;
    ASSERT_TRUE(parser.OpenData(Compile(R"(
node
  1 int 5
  40 text "\xff\x01"
  2 float 1.5
  40 int -1
  41 9
  3 text "kept"
end
node
  40 pair 0 0
  1 int 6
end
)")));
    parser.SetAlphabet(Keys());
    const std::vector<Record> records = ReadAll(parser);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].number, 5);
    EXPECT_EQ(records[0].real, 1.5f);
    EXPECT_EQ(records[0].text, "kept");
    EXPECT_EQ(records[1].number, 6);
    // Key 40 appears three times over two nodes but is reported once, and key 41 once: the report
    // is per key and per open file, not per attribute.
    EXPECT_EQ(parser.boxes, (std::vector<Box>{{"BTLParser::ReadNextNode()", "Wrong alphabet, 40"},
                                              {"BTLParser::ReadNextNode()", "Wrong alphabet, 41"}}));

    // The next file shows its unknown keys again.
    parser.CloseFile();
    ASSERT_TRUE(parser.OpenData(Compile("node\n 40 flag\nend\n")));
    EXPECT_EQ(ReadAll(parser).size(), 1u);
    EXPECT_EQ(parser.boxes.size(), 3u);
    EXPECT_EQ(parser.boxes.back().second, "Wrong alphabet, 40");
}

TEST(BTLParser, WrongTypeCodeStopsTheNode) {
    RecordingParser parser;
    ASSERT_TRUE(parser.OpenData(Compile("node\n 3 text \"first\"\n 1 float 2\n 2 float 3\nend\n")));
    parser.SetAlphabet(Keys());
    Record record;
    // Key 1 is bound to an int member but arrives as a float. The read fails there, so the valid
    // float under key 2 is never applied and real keeps -1.
    EXPECT_FALSE(parser.ReadNextNode(record));
    EXPECT_EQ(record.text, "first"); // what came before stays
    EXPECT_EQ(record.real, -1.0f);
    EXPECT_EQ(parser.boxes, (std::vector<Box>{{"BTLParser::ReadNextNode()", "Wrong atribute types, 1"}}));
}

TEST(BTLParser, MisuseMessages) {
    RecordingParser parser;
    Record record;
    EXPECT_FALSE(parser.ReadNextNode(record));
    parser.ParseFile();
    parser.CloseFile();
    EXPECT_EQ(parser.GetNodesCount(), 0);
    EXPECT_EQ(parser.GetAtributeS(0, 1, "d"), "d");
    EXPECT_EQ(parser.GetAtributeSV2(0, 1, Mire::Vec2{3, 4}).x, 3.0f);
    const std::string missing = MireTest::MakeTempDir("btl") + "/missing.btl";
    EXPECT_FALSE(parser.OpenFile(missing.c_str()));
    ASSERT_TRUE(parser.OpenData(Compile("node\nend\n")));
    EXPECT_FALSE(parser.OpenFile(missing.c_str()));
    // Indexed lookups wait for ParseFile even on an open file.
    EXPECT_EQ(parser.GetNodesCount(), 0);
    // The whole list is compared in call order, so a missing, extra or reordered message fails.
    // GetNodesCount appears twice, once with nothing open and once with a file open but not
    // indexed.
    EXPECT_EQ(parser.boxes, (std::vector<Box>{
                                {"BTLParser::ReadNextNode()", "File not opened"},
                                {"BTLParser::ParseFile()", "File not opened"},
                                {"BTLParser::CloseFile()", "File not opened"},
                                {"BTLParser::GetNodesCount()", "File not parsed or not opened"},
                                {"BTLParser::GetAtributeS", "File not parsed or not opened"},
                                {"BTLParser::GetAtributeSV2", "File not parsed or not opened"},
                                {"BTLParser::OpenFile()", "Can't open file, " + missing},
                                {"BTLParser::OpenFile()", "File already opened, " + missing},
                                {"BTLParser::GetNodesCount()", "File not parsed or not opened"},
                            }));
    // The first file stayed open.
    EXPECT_TRUE(parser.ReadNextNode(record));
}

TEST(BTLParser, AlphabetSurvivesCloseAndBindsOneRecordType) {
    RecordingParser parser;
    parser.SetAlphabet(Keys());
    ASSERT_TRUE(parser.OpenData(Compile("node\n 1 int 3\nend\n")));
    parser.CloseFile();
    ASSERT_TRUE(parser.OpenData(Compile("node\n 1 int 4\nend\n")));
    Record record;
    ASSERT_TRUE(parser.ReadNextNode(record));
    EXPECT_EQ(record.number, 4);
    EXPECT_TRUE(parser.boxes.empty());

    // A record of another type is refused rather than written through the wrong members.
    EXPECT_FALSE(parser.OpenData({})); // still open
    parser.CloseFile();
    ASSERT_TRUE(parser.OpenData(Compile("node\n 1 int 4\nend\n")));
    Point other;
    EXPECT_FALSE(parser.ReadNextNode(other));
}

TEST(BTLParser, ShortFilesHoldNoNode) {
    // Up to four bytes there is at most the count, so no node can begin. The 0xff filling would
    // look like node ends to a reader that started before offset 4.
    for (size_t size = 0; size <= 4; ++size) {
        SCOPED_TRACE(size);
        RecordingParser parser;
        ASSERT_TRUE(parser.OpenData(std::vector<uint8_t>(size, 0xff)));
        parser.SetAlphabet(Keys());
        Record record;
        EXPECT_FALSE(parser.ReadNextNode(record));
        parser.ParseFile();
        EXPECT_EQ(parser.GetNodesCount(), 0);
        EXPECT_TRUE(parser.boxes.empty());
    }
}

TEST(BTLParser, TruncatedFilesEndCleanly) {
    // Cut the file after every byte: streaming gives exactly the nodes that are whole before the cut,
    // indexing counts every node that was begun, and nothing reads beyond the data.
    const std::vector<uint8_t> full = Compile(kEveryType);
    RecordingParser whole;
    ASSERT_TRUE(whole.OpenData(full));
    whole.SetAlphabet(Keys());
    const std::vector<Record> all = ReadAll(whole);
    // Position just after each node's end byte.
    const std::vector<size_t> nodeEnds = {Compile(kNodeA).size(),
                                          Compile(std::string(kNodeA) + kNodeB).size(), full.size()};

    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        RecordingParser parser;
        ASSERT_TRUE(parser.OpenData(prefix));
        parser.SetAlphabet(Keys());
        size_t whole = 0;
        // Finds how many nodes end at or before the cut. A cut of 78 includes the first node's end
        // byte and gives 1; a cut of 77 gives 0.
        while (whole < nodeEnds.size() && nodeEnds[whole] <= cut)
            ++whole;
        const std::vector<Record> read = ReadAll(parser);
        ASSERT_EQ(read.size(), whole);
        for (size_t i = 0; i < whole; ++i)
            EXPECT_EQ(read[i], all[i]);
        Record more;
        EXPECT_FALSE(parser.ReadNextNode(more));
        parser.ParseFile();
        // A single byte past the last whole node, or past the count if there is none, begins
        // another. With a cut of 79 two nodes are whole and the index holds 2; with 80 it holds 3,
        // though streaming still gives 2.
        const bool begun = cut > (whole ? nodeEnds[whole - 1] : 4);
        EXPECT_EQ(parser.GetNodesCount(), static_cast<int>(whole + (begun ? 1 : 0)));
        // The results don't matter here: the lookups run over the unfinished last node too, and
        // must neither read past the data nor show a box.
        for (int node = 0; node < parser.GetNodesCount(); ++node) {
            parser.GetAtributeS(node, 3, "");
            parser.GetAtributeSV2(node, 4, Mire::Vec2{});
        }
        EXPECT_TRUE(parser.boxes.empty());
    }
}

TEST(BTLParser, TextRunningIntoTheEndIsNotRead) {
    RecordingParser parser;
    // The first node ends at byte 11 and the second's int at 17. Key, type and "ab" then fill up
    // to 21, leaving the text without its closing zero.
    ASSERT_TRUE(
        parser.OpenData(Compile("node\n 1 int 2\nend\nnode\n 1 int 3\n 3 text \"abc\"\nend\ntruncate 21")));
    parser.SetAlphabet(Keys());
    const std::vector<Record> read = ReadAll(parser);
    ASSERT_EQ(read.size(), 1u);
    parser.ParseFile();
    ASSERT_EQ(parser.GetNodesCount(), 2);
    // The second node is indexed because it was begun, but its unterminated text counts as absent,
    // so the default comes back rather than "ab".
    EXPECT_EQ(parser.GetAtributeS(1, 3, "cut"), "cut");
}

} // namespace
