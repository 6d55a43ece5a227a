// The user's folders: the XDG data home and the desktop, pictures and music folders from the
// environment, user-dirs.dirs or the defaults, each ending with '/' or empty when missing.
#include "host/HostUserFolders.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Points HOME at a temporary folder, so the lookups under test work on folders and a
// user-dirs.dirs that the test lays out there. The tests change the environment or the disk
// between calls and expect the next answer to follow, so a result kept from an earlier call would
// fail them.
class HostUserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = MireTest::MakeTempDir("home");
        savedHome = std::getenv("HOME");
        savedData = std::getenv("XDG_DATA_HOME");
        savedConfig = std::getenv("XDG_CONFIG_HOME");
        setenv("HOME", home.c_str(), 1);
        // Without this variable the configuration is looked for in HOME's .config, where
        // UserDirsFileNamesTheFolders writes its file.
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        setenv("HOME", savedHome.c_str(), 1);
        setenv("XDG_DATA_HOME", savedData.c_str(), 1);
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    }
    std::string home, savedHome, savedData, savedConfig;
};

TEST_F(HostUserFoldersTest, DataHomeFromXdgElseUnderHome) {
    // Both trailing slashes go: unlike UserFolderPath, DataHomeFolder gives a path without one.
    setenv("XDG_DATA_HOME", "/srv/data//", 1);
    EXPECT_EQ(Host::DataHomeFolder(), "/srv/data");
    setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: ignored
    EXPECT_EQ(Host::DataHomeFolder(), home + "/.local/share");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Host::DataHomeFolder(), home + "/.local/share");
    // With no home to build on, the answer is empty, not "/.local/share" at the root.
    setenv("HOME", "", 1);
    EXPECT_EQ(Host::DataHomeFolder(), "");
}

TEST_F(HostUserFoldersTest, DefaultsExistOrAreEmpty) {
    EXPECT_EQ(Host::UserFolderPath(Host::UserFolder::Pictures), "");
    std::filesystem::create_directories(home + "/Pictures");
    std::filesystem::create_directories(home + "/Desktop");
    EXPECT_EQ(Host::UserFolderPath(Host::UserFolder::Pictures), home + "/Pictures/");
    EXPECT_EQ(Host::UserFolderPath(Host::UserFolder::Desktop), home + "/Desktop/");
    // Music was not created, so it stays empty although its two neighbours now exist.
    EXPECT_EQ(Host::UserFolderPath(Host::UserFolder::Music), "");
}

TEST_F(HostUserFoldersTest, UserDirsFileNamesTheFolders) {
    // The entries cover a comment line, a path that starts with $HOME, and an indented entry with
    // an absolute path.
    MireTest::WriteFileBytes(home + "/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                                               "XDG_DESKTOP_DIR=\"$HOME/\"\n"
                                                               "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
                                                               "  XDG_PICTURES_DIR=\"" +
                                                                   home + "/Bilder\"\n");
    std::filesystem::create_directories(home + "/Musik");
    std::filesystem::create_directories(home + "/Bilder");
    // Desktop exists so that the empty answer below can come only from the "$HOME/" entry, not
    // from a missing default folder.
    std::filesystem::create_directories(home + "/Desktop");
    EXPECT_EQ(Host::UserFolderPath(Host::UserFolder::Music), home + "/Musik/");
    EXPECT_EQ(Host::UserFolderPath(Host::UserFolder::Pictures), home + "/Bilder/");
    EXPECT_EQ(Host::UserFolderPath(Host::UserFolder::Desktop), ""); // set to the home folder: not used

    // The environment wins over the file, which still names the existing Musik.
    setenv("XDG_MUSIC_DIR", (home + "/Bilder").c_str(), 1);
    EXPECT_EQ(Host::UserFolderPath(Host::UserFolder::Music), home + "/Bilder/");
    // TearDown doesn't touch this variable, so it would otherwise reach later tests in the same
    // process.
    unsetenv("XDG_MUSIC_DIR");
}

TEST_F(HostUserFoldersTest, PrivateFolderIsMadeAndTightened) {
    const std::string folder = home + "/a/b/c";
    ASSERT_TRUE(Host::MakePrivateFolder(folder));
    // The parents made on the way must be 0700 too, not just the last folder. The mask keeps the
    // nine permission bits, so a set-group-ID bit inherited from the parent doesn't matter.
    for (const std::string &level : {home + "/a", home + "/a/b", folder})
        EXPECT_EQ(std::filesystem::status(level).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all)
            << level;
    // Opened to 0777, the existing folder must be brought back to 0700 by a second call.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    ASSERT_TRUE(Host::MakePrivateFolder(folder));
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

} // namespace
