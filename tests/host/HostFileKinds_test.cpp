// The file services read regular files only: anything else in the place of a data file (a FIFO, which an
// ordinary open waits on for a writer) is refused at once, as a missing file is.
#include "host/HostFiles.h"
#include "tests/support/FifoSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

TEST(HostFileKinds, EveryReaderRefusesAFifoWithoutWaitingForAWriter) {
    const std::string dir = MireTest::MakeTempDir("kinds");
    const std::string fifo = dir + "/Sounds.ini";
    ASSERT_TRUE(MireTest::MakeFifo(fifo));

    struct Case {
        const char *reader;
        std::function<bool()> read; // true when the reader took the FIFO
    };
    const Case cases[] = {
        {"ReadWholeFile",
         [&] {
             std::vector<uint8_t> bytes{1, 2};
             const bool read = Host::ReadWholeFile(fifo, bytes);
             return read || !bytes.empty();
         }},
        // Named in another case, found through the case-insensitive lookup.
        {"ReadWholeFile, other case",
         [&] {
             std::vector<uint8_t> bytes;
             return Host::ReadWholeFile(dir + "/SOUNDS.INI", bytes);
         }},
        {"FileReader::open",
         [&] {
             Host::FileReader reader;
             const bool opened = reader.open(fifo);
             return opened || reader.isOpen();
         }},
        {"CopyFile",
         [&] {
             return Host::CopyFile(fifo, dir + "/copy.ini") || std::filesystem::exists(dir + "/copy.ini");
         }},
    };
    for (const Case &c : cases) {
        bool took = true;
        EXPECT_TRUE(MireTest::ReturnsWithoutAWriter(fifo, [&] { took = c.read(); })) << c.reader;
        EXPECT_FALSE(took) << c.reader;
    }
    EXPECT_FALSE(Host::FileExists(fifo));
    EXPECT_EQ(Host::FileSize(fifo), -1);
}

// What stands at a path is told without opening it, and a link is told as a link, whatever it leads to.
TEST(HostFileKinds, TheKindOfWhatStandsAtAPath) {
    const std::string dir = MireTest::MakeTempDir("entrykinds");
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/file.xml", "x"));
    std::filesystem::create_directory(dir + "/folder.xml");
    ASSERT_TRUE(MireTest::MakeFifo(dir + "/fifo.xml"));
    std::filesystem::create_symlink(dir + "/file.xml", dir + "/link.xml");
    std::filesystem::create_symlink(dir + "/nowhere", dir + "/dangling.xml");
    const struct {
        const char *name;
        Host::EntryKind kind;
    } cases[] = {
        {"file.xml", Host::EntryKind::File},     {"FILE.XML", Host::EntryKind::File},
        {"folder.xml", Host::EntryKind::Folder}, {"link.xml", Host::EntryKind::Link},
        {"dangling.xml", Host::EntryKind::Link}, {"missing.xml", Host::EntryKind::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Host::EntryKindAt(dir + "/" + c.name), c.kind) << c.name;
    Host::EntryKind fifoKind = Host::EntryKind::None;
    EXPECT_TRUE(MireTest::ReturnsWithoutAWriter(dir + "/fifo.xml",
                                                [&] { fifoKind = Host::EntryKindAt(dir + "/fifo.xml"); }));
    EXPECT_EQ(fifoKind, Host::EntryKind::Other);
}

} // namespace
