// Scene files read into scene-object records: defaults, every type code, repeated keys, unknown keys
// and wrong type bytes.
#include "scenes/XmlSceneFile.h"

#include "framework/BTLParser.h"
#include "framework/BTLWriter.h"
#include "objects/SceneObjectRecord.h"
#include "tests/objects/VertexAnimBoxLog.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include <string>
#include <vector>

using Mire::SceneObjectRecord;
using MireTest::BoxLog;

namespace {

// Opens the bytes in memory and collects one record per finished node. The open is checked with
// EXPECT_TRUE because an ASSERT macro returns without a value, which does not compile in a
// function that returns a vector.
std::vector<SceneObjectRecord> ReadBytes(const std::vector<uint8_t> &bytes) {
    BTLParser parser;
    EXPECT_TRUE(parser.OpenData(bytes));
    std::vector<SceneObjectRecord> records;
    Mire::ReadSceneRecords(parser, records);
    return records;
}

} // namespace

// Writes one node with values of each form (text, float, int, flag, pair, four bytes), then a
// sparse node that shows the defaults. The keys are not in ascending order, 16 before 10 and 50
// before 43, so a field is found by its key and not by its place. The floats are exact in binary,
// which lets EXPECT_EQ compare them without a tolerance.
TEST(SceneFile, EveryTypeCodeFillsItsField) {
    BTLWriter w;
    w.Text(0, "TextObj");
    w.Text(1, "CH1-Hall_title_o");
    w.Float(3, 512.5f);
    w.Float(4, -20.0f);
    w.Float(5, 64.0f);
    w.Float(6, 32.0f);
    w.Int(7, 31);
    // A flag is written without a value: the key's presence alone turns goTo on, while zoom, whose
    // key is absent, stays false.
    w.Flag(13);
    w.Int(16, 6);
    w.Pair(10, 0.25f, -0.75f);
    w.Bytes(49, 10, 20, 30, 40);
    w.Int(50, 2);
    w.Text(43, "TITLE_KEY");
    w.Float(51, 2.5f);
    w.Pair(56, 5.0f, 6.0f);
    w.EndNode();
    w.Text(0, "Animation");
    w.Text(1, "plain");
    w.EndNode();
    const auto records = ReadBytes(w.Finish());
    ASSERT_EQ(records.size(), 2u);
    const SceneObjectRecord &r = records[0];
    EXPECT_EQ(r.type, "TextObj");
    EXPECT_EQ(r.id, "CH1-Hall_title_o");
    EXPECT_EQ(r.pos.x, 512.5f);
    EXPECT_EQ(r.pos.y, -20.0f);
    EXPECT_EQ(r.size.x, 64.0f);
    EXPECT_EQ(r.size.y, 32.0f);
    EXPECT_EQ(r.layer, 31);
    EXPECT_TRUE(r.goTo);
    EXPECT_FALSE(r.zoom);
    EXPECT_EQ(r.teleportDirection, 6);
    EXPECT_EQ(r.glintPoint.x, 0.25f);
    EXPECT_EQ(r.glintPoint.y, -0.75f);
    EXPECT_EQ(std::vector<int32_t>(r.color, r.color + 4), (std::vector<int32_t>{10, 20, 30, 40}));
    EXPECT_EQ(r.textAlign, 2);
    EXPECT_EQ(r.textID, "TITLE_KEY");
    // No font was written, so the default must survive even in a node that sets other text fields.
    EXPECT_EQ(r.fontID, "FONT_DEFAULT");
    EXPECT_EQ(r.scaling, 2.5f);
    EXPECT_EQ(r.rotateCenter.y, 6.0f);
    // A node of type and id only keeps every other default.
    const SceneObjectRecord &plain = records[1];
    // The first node set pos, layer, color, textAlign, teleportDirection and scaling, so these
    // checks also show that nothing leaks from one record into the next.
    EXPECT_EQ(plain.image, "UNKNOWN");
    EXPECT_EQ(plain.pos.x, 0.0f);
    EXPECT_EQ(plain.layer, 0);
    EXPECT_EQ(plain.color[3], 255);
    EXPECT_EQ(plain.textAlign, 1);
    EXPECT_EQ(plain.teleportDirection, 2);
    EXPECT_EQ(plain.scaling, -1.0f);
}

// Skipping an unknown key must consume its value too, an int for 57 and a text for 200; otherwise
// the second id and the hidden flag behind them would be misread. Key 57 occurs in both nodes but
// is reported once, as the reports are kept per key for the whole file.
TEST(SceneFile, RepeatedKeyKeepsTheLaterValueAndUnknownKeysAreSkipped) {
    BoxLog boxes;
    BTLWriter w;
    w.Text(1, "first");
    w.Int(57, 99);       // outside the table, skipped whole
    w.Text(200, "junk"); // likewise
    w.Text(1, "second");
    w.Flag(14);
    w.EndNode();
    w.Int(57, 1); // the same unknown key again: one box for the file
    w.Text(2, "pic");
    w.EndNode();
    const auto records = ReadBytes(w.Finish());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, "second");
    EXPECT_TRUE(records[0].hidden);
    EXPECT_EQ(records[1].image, "pic");
    EXPECT_EQ(boxes.Shown("BTLParser::ReadNextNode()", "Wrong alphabet, 57"), 1);
    EXPECT_EQ(boxes.Shown("BTLParser::ReadNextNode()", "Wrong alphabet, 200"), 1);
}

// A known key with the wrong type byte stops the whole read, unlike an unknown key, which is
// stepped over. Nodes already ended are kept, the one being read is lost although its id was read
// before the error, and there is no attempt to pick up again at the next node.
TEST(SceneFile, WrongTypeByteEndsTheReadingAndDropsThatNode) {
    // Each key given with a type byte other than its own.
    for (int key : {0, 3, 7, 8, 10, 49}) {
        SCOPED_TRACE(key);
        int type;
        const char *name;
        ASSERT_TRUE(Mire::SceneObjectKeyInfo(key, type, name));
        BoxLog boxes;
        BTLWriter w;
        w.Text(1, "kept");
        w.EndNode();
        w.Text(1, "dropped");
        // An int is wrong for a text key such as 0, and a text is wrong for the others, so these
        // two cases give each listed key a mismatch.
        if (type == BTL_TYPE_TEXT)
            w.Int(uint8_t(key), 1);
        else
            w.Text(uint8_t(key), "x");
        w.EndNode();
        w.Text(1, "never read");
        w.EndNode();
        const auto records = ReadBytes(w.Finish());
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].id, "kept");
        EXPECT_EQ(boxes.Shown("BTLParser::ReadNextNode()", "Wrong atribute types, " + std::to_string(key)),
                  1);
    }
}

TEST(SceneFile, PathsAndMissingFiles) {
    EXPECT_EQ(Mire::SceneFilePath("CH1-Hall", ""), "Res/Scenes/CH1-Hall/scene_base.btl");
    EXPECT_EQ(Mire::SceneFilePath("CH1-Hall", "Desk"), "Res/Scenes/CH1-Hall/closeups/Desk/scene_base.btl");

    const std::string root = MireTest::MakeTempDir("scenefile");
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    // Scene paths are relative to the working directory, so the test moves into its own folder and
    // goes back at the end for the tests that run after it in this process.
    ASSERT_EQ(chdir(root.c_str()), 0);
    BTLWriter w;
    w.Text(1, "desk_item");
    w.EndNode();
    const auto bytes = w.Finish();
    // Folders named in another case than the id: the resolver finds them.
    ASSERT_TRUE(MireTest::WriteFileBytes(root + "/res/scenes/CH1-Hall/closeups/desk/scene_base.btl",
                                         std::string(bytes.begin(), bytes.end())));
    std::vector<SceneObjectRecord> records;
    Mire::ReadSceneFile("CH1-Hall", "Desk", records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, "desk_item");
    {
        BoxLog boxes;
        // Only the close-up's file exists so far. The vector still holds desk_item from the read
        // above, so finding it empty shows that a failed read clears old records. Two boxes are
        // expected, one from the parser and one from the scene reader.
        Mire::ReadSceneFile("CH1-Hall", "", records);
        EXPECT_TRUE(records.empty());
        EXPECT_EQ(boxes.Shown("BTLParser::OpenFile()", "Can't open file, Res/Scenes/CH1-Hall/scene_base.btl"),
                  1);
        EXPECT_EQ(boxes.Shown("Error", "can't open \"CH1-Hall\" scene file"), 1);
    }
    // A file of the count alone holds no object.
    ASSERT_TRUE(MireTest::WriteFileBytes(root + "/res/scenes/CH1-Hall/scene_base.btl", std::string(4, '\0')));
    Mire::ReadSceneFile("CH1-Hall", "", records);
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(chdir(old), 0);
}

// The test-data tool writes scene files from the record's field names.
TEST(SceneFile, ToolWritesNamedAttributes) {
    const std::string dir = MireTest::MakeTempDir("scenetool");
    // The first node uses field names, a flag without a value, a trailing # comment and several
    // numbers on one line; the second names its attribute by key number and type, where key 1 is
    // the id.
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/scene.txt", "node\n"
                                                             "  type \"VertexAnimObj\"\n"
                                                             "  id \"door\"   # the hall's door\n"
                                                             "  pos.x 512\n"
                                                             "  looped\n"
                                                             "  color 255 128 0 200\n"
                                                             "  rotateCenter 0.5 -0.25\n"
                                                             "  textID \"DOOR_TEXT\"\n"
                                                             "end\n"
                                                             "node\n"
                                                             "  1 text \"by key\"\n"
                                                             "end\n"));
    const std::string tool = MireTest::BinaryDir() + "/tools/mire-btl --scene";
    // Runs the built tool as a separate process, so it must exist under the binary directory;
    // status 0 means the file was written, and it is then read back through the same reader as the
    // other tests.
    ASSERT_EQ(std::system((tool + " " + dir + "/scene.txt " + dir + "/scene_base.btl").c_str()), 0);
    const std::string bytes = MireTest::ReadFileBytes(dir + "/scene_base.btl");
    const auto records = ReadBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].type, "VertexAnimObj");
    EXPECT_EQ(records[0].id, "door");
    EXPECT_EQ(records[0].pos.x, 512.0f);
    EXPECT_TRUE(records[0].looped);
    EXPECT_EQ(std::vector<int32_t>(records[0].color, records[0].color + 4),
              (std::vector<int32_t>{255, 128, 0, 200}));
    EXPECT_EQ(records[0].rotateCenter.y, -0.25f);
    EXPECT_EQ(records[0].textID, "DOOR_TEXT");
    EXPECT_EQ(records[1].id, "by key");
    // A value of the wrong form is refused with its line.
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/bad.txt", "node\n  layer \"three\"\nend\n"));
    // The layer is an int, so a quoted text must make the tool exit with a nonzero status. Its
    // error output is discarded because the failure is expected.
    EXPECT_NE(std::system((tool + " " + dir + "/bad.txt " + dir + "/bad.btl 2>/dev/null").c_str()), 0);
}
