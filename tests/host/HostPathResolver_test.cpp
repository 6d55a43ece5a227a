// The case-insensitive path resolver on a mixed-case tree, and the file services that use it.
#include "host/HostFiles.h"
#include "host/HostPathResolver.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class HostPathResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        root = MireTest::MakeTempDir("tree");
        MireTest::WriteFileBytes(root + "/Res/Scenes/CH1-Compartment/Scene.XML", "scene");
        MireTest::WriteFileBytes(root + "/Res/Scenes/ch1-museum-street/scene.xml", "street");
        MireTest::WriteFileBytes(root + "/Res/resdb/sounds.ini", "ini");
        std::filesystem::current_path(root);
    }
    void TearDown() override { std::filesystem::current_path(previous); }
    std::filesystem::path previous;
    std::string root;
};

TEST_F(HostPathResolverTest, ResolvesEveryComponentIgnoringCase) {
    struct Case {
        const char *asked, *resolved;
    };
    const Case cases[] = {
        {"Res/Scenes/CH1-Compartment/Scene.XML", "Res/Scenes/CH1-Compartment/Scene.XML"},
        {"res/scenes/ch1-compartment/scene.xml", "Res/Scenes/CH1-Compartment/Scene.XML"},
        {"RES\\SCENES\\Ch1-Museum-Street\\SCENE.XML", "Res/Scenes/ch1-museum-street/scene.xml"},
        {"res//resdb/./Sounds.INI", "Res/resdb/./sounds.ini"},
        {"res/resdb/", "Res/resdb/"},
        // From the first component that matches nothing on, the rest stays as written.
        {"res/Saves/Profile1.xml", "Res/Saves/Profile1.xml"},
        {"res/resdb/New.ini", "Res/resdb/New.ini"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Host::ResolvePath(c.asked), c.resolved) << c.asked;
    EXPECT_EQ(Host::ResolvePath(root + "/RES/resdb/SOUNDS.ini"), root + "/Res/resdb/sounds.ini");
}

TEST_F(HostPathResolverTest, ExactNameWinsAndOtherwiseTheFirstInByteOrder) {
    MireTest::WriteFileBytes(root + "/Twins/data/x.txt", "lower");
    MireTest::WriteFileBytes(root + "/Twins/DATA/x.txt", "upper");
    MireTest::WriteFileBytes(root + "/Twins/Data/x.txt", "title");
    EXPECT_EQ(Host::ResolvePath("twins/data/X.TXT"), "Twins/data/x.txt");
    EXPECT_EQ(Host::ResolvePath("twins/Data/X.TXT"), "Twins/Data/x.txt");
    EXPECT_EQ(Host::ResolvePath("twins/dATA/X.TXT"), "Twins/DATA/x.txt");
}

TEST_F(HostPathResolverTest, FilesCreatedAfterAListingWasCachedAreFound) {
    EXPECT_EQ(Host::ResolvePath("res/resdb/later.TXT"), "Res/resdb/later.TXT"); // lists and caches resdb
    MireTest::WriteFileBytes(root + "/Res/resdb/Later.txt", "new");
    EXPECT_EQ(Host::ResolvePath("res/resdb/later.TXT"), "Res/resdb/Later.txt");
}

// A path resolved whole is answered again without the listings being walked, until a listing is read again.
TEST_F(HostPathResolverTest, AResolvedPathFollowsAListingReadAgain) {
    MireTest::WriteFileBytes(root + "/Twins/data/x.txt", "lower");
    EXPECT_EQ(Host::ResolvePath("twins/DATA/X.TXT"), "Twins/data/x.txt");
    EXPECT_EQ(Host::ResolvePath("twins/DATA/X.TXT"), "Twins/data/x.txt");
    // A match that comes first in byte order appears; the miss that follows lists its folder again.
    MireTest::WriteFileBytes(root + "/Twins/Data/x.txt", "title");
    EXPECT_EQ(Host::ResolvePath("twins/other.txt"), "Twins/other.txt");
    EXPECT_EQ(Host::ResolvePath("twins/DATA/X.TXT"), "Twins/Data/x.txt");
    // From another folder the same relative path names another file.
    MireTest::WriteFileBytes(root + "/Twins/Twins/data/x.txt", "inner");
    std::filesystem::current_path(root + "/Twins");
    EXPECT_EQ(Host::ResolvePath("twins/DATA/X.TXT"), "Twins/data/x.txt");
}

// A folder that had long been unchanged when it was listed is not listed again for a miss while its time of
// change stays the same (looking for files that don't exist is common); a change is still seen.
TEST_F(HostPathResolverTest, ASettledListingHoldsUntilTheFolderChanges) {
    namespace fs = std::filesystem;
    const fs::path folder = root + "/Res/Scenes";
    const fs::file_time_type old = fs::last_write_time(folder) - std::chrono::hours(1);
    fs::last_write_time(folder, old);
    Host::ForgetCachedListings();
    EXPECT_EQ(Host::ResolvePath("res/scenes/later.XML"), "Res/Scenes/later.XML");
    // An entry slipped in behind the listing's back (its time of change put back): the listing holds.
    MireTest::WriteFileBytes(root + "/Res/Scenes/Hidden.xml", "x");
    fs::last_write_time(folder, old);
    EXPECT_EQ(Host::ResolvePath("res/scenes/hidden.XML"), "Res/Scenes/hidden.XML");
    // A real change gives the folder a new time of change and is found.
    MireTest::WriteFileBytes(root + "/Res/Scenes/Later.xml", "new");
    EXPECT_EQ(Host::ResolvePath("res/scenes/later.XML"), "Res/Scenes/Later.xml");
    EXPECT_EQ(Host::ResolvePath("res/scenes/hidden.XML"), "Res/Scenes/Hidden.xml");
}

TEST_F(HostPathResolverTest, FileServicesResolveTheirPaths) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Host::ReadWholeFile("RES\\RESDB\\SOUNDS.INI", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ini");
    EXPECT_TRUE(Host::FileExists("res/scenes/ch1-compartment/scene.xml"));
    EXPECT_TRUE(Host::FolderExists("res\\SCENES"));
    EXPECT_EQ(Host::FileSize("res/resdb/sounds.ini"), 3);

    // Writing into an existing folder named in another case does not make a second folder.
    ASSERT_TRUE(Host::WriteWholeFileAtomic("res\\resdb\\settings.xml", "<Properties/>", 13));
    EXPECT_EQ(MireTest::ReadFileBytes(root + "/Res/resdb/settings.xml"), "<Properties/>");
    EXPECT_FALSE(std::filesystem::exists(root + "/res"));
    ASSERT_TRUE(Host::MakeFolders("RES/Saves/Backup"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/Res/Saves/Backup"));

    std::vector<Host::FolderEntry> entries;
    ASSERT_TRUE(Host::ListFolder("res/SCENES", entries));
    EXPECT_EQ(entries.size(), 4u); // ".", "..", and the two scene folders

    EXPECT_TRUE(Host::MoveFile("res/resdb/SETTINGS.xml", "RES/resdb/moved.xml"));
    EXPECT_TRUE(std::filesystem::exists(root + "/Res/resdb/moved.xml"));
    EXPECT_TRUE(Host::DeleteFile("res/RESDB/MOVED.XML"));
    EXPECT_FALSE(Host::FileExists("res/resdb/moved.xml"));
}

TEST_F(HostPathResolverTest, StreamReadsSeeksAndTells) {
    Host::FileReader reader;
    EXPECT_FALSE(reader.open("res/missing.bin"));
    EXPECT_FALSE(reader.open("res/scenes")); // a folder
    ASSERT_TRUE(reader.open("RES/SCENES/CH1-MUSEUM-STREET/SCENE.XML"));
    char buffer[8] = {};
    EXPECT_EQ(reader.read(buffer, 3), 3u);
    EXPECT_EQ(reader.tell(), 3);
    EXPECT_TRUE(reader.seek(-2, 2));
    EXPECT_EQ(reader.read(buffer, 8), 2u);
    EXPECT_EQ(std::string(buffer, 2), "et");
    EXPECT_FALSE(reader.seek(0, 3));
}

} // namespace
