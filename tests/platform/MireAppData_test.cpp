// The per-user data folder: its path from the identity, mode 0700, the cache, and the lookup failure.
// The folder is cached for the whole process: each test that computes it runs in a process of its own.
#include "platform/MireAppData.h"

#include "tests/support/FreshProcess.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

// Widens byte by byte without decoding UTF-8, so it is right for ASCII paths only; Narrow has the
// same limit.
std::wstring Wide(const std::string &s) {
    return std::wstring(s.begin(), s.end());
}
std::string Narrow(const std::wstring &s) {
    return std::string(s.begin(), s.end());
}

// Masks off the file type and keeps the permission, setuid, setgid and sticky bits. A failed stat
// gives 0xFFFF, which no masked mode can equal since the mask ends at 0xFFF.
unsigned ModeOf(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}

// XDG_DATA_HOME must be set when this is called, because a std::string cannot be built from a null
// pointer.
std::string DataHome() {
    return std::getenv("XDG_DATA_HOME");
}

// Both names must be set before the first GetAppDataFolder call, which fixes the path for the
// process. Setting them later changes what GetAppFolderName returns but not the folder.
TEST(MireAppDataTest, GameFolderIsCreatedPrivateAndKeptOnceComputed) {
    MIRE_EXPECT_IN_FRESH_PROCESS({
        EXPECT_EQ(Mire::GetAppFolderName(), L"EmptyProject");
        Mire::SetAppSubFolderName(L"1.0");
        Mire::SetAppFolderName(L"VeilOfQuorn_Mirethorne_ce");
        const std::wstring folder = Mire::GetAppDataFolder();
        EXPECT_EQ(folder, Wide(DataHome() + "/Quibworks/VeilOfQuorn_Mirethorne_ce/1.0/"));
        EXPECT_EQ(ModeOf(Narrow(folder)), 0700u);
        EXPECT_EQ(ModeOf(DataHome() + "/Quibworks"), 0700u); // every level made here is private

        Mire::SetAppFolderName(L"Other");
        Mire::SetAppSubFolderName(L"2.0");
        EXPECT_EQ(Mire::GetAppDataFolder(), folder);
        EXPECT_EQ(Mire::GetAppFolderName(), L"Other");

        // Never opened to other users: the access is not changed.
        EXPECT_FALSE(Mire::GrantEveryoneFullAccess(folder));
        EXPECT_EQ(ModeOf(Narrow(folder)), 0700u);
    });
}

// The chmod is needed because create_directories is subject to the umask and might not leave the
// folder open. The settings file shows that tightening the mode keeps the contents.
TEST(MireAppDataTest, DefaultIdentityAndAnExistingOpenFolderMadePrivate) {
    MIRE_EXPECT_IN_FRESH_PROCESS({
        const std::string expected = DataHome() + "/Quibworks/EmptyProject/0.1/";
        std::filesystem::create_directories(expected);
        MireTest::WriteFileBytes(expected + "settings.xml", "kept");
        ::chmod(expected.c_str(), 0777);
        EXPECT_EQ(Mire::GetAppDataFolder(), Wide(expected));
        EXPECT_EQ(ModeOf(expected), 0700u);
        EXPECT_EQ(MireTest::ReadFileBytes(expected + "settings.xml"), "kept");
    });
}

TEST(MireAppDataTest, TrailingSeparatorOfTheDataHomeIsNotDoubled) {
    MIRE_EXPECT_IN_FRESH_PROCESS({
        const std::string home = MireTest::MakeTempDir("xdg");
        setenv("XDG_DATA_HOME", (home + "/").c_str(), 1);
        EXPECT_EQ(Mire::GetAppDataFolder(), Wide(home + "/Quibworks/EmptyProject/0.1/"));
    });
}

// Both sources of the path are put out of use: XDG_DATA_HOME is unset and HOME is made relative.
// Once they are restored the same process must get the real path, which a cached empty result
// would prevent.
TEST(MireAppDataTest, FailedLookupGivesEmptyAndCachesNothing) {
    MIRE_EXPECT_IN_FRESH_PROCESS({
        const std::string saved = DataHome();
        unsetenv("XDG_DATA_HOME");
        const std::string savedHome = std::getenv("HOME");
        setenv("HOME", "not-absolute", 1);
        EXPECT_EQ(Mire::GetAppDataFolder(), L"");
        setenv("HOME", savedHome.c_str(), 1);
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
        EXPECT_EQ(Mire::GetAppDataFolder(), Wide(saved + "/Quibworks/EmptyProject/0.1/"));
    });
}

TEST(MireAppDataTest, CreateDirectoryPathAndFileExists) {
    const std::string root = MireTest::MakeTempDir("paths");
    // The backslash counts as a separator, so "a\b" makes two nested folders instead of one with a
    // backslash in its name.
    Mire::CreateDirectoryPath(Wide(root + "/a\\b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/a/b/c"));
    Mire::CreateDirectoryPath(Wide(root + "/a/b/c")); // already there: nothing happens
    MireTest::WriteFileBytes(root + "/a/b/File.txt", "x");
    // The lookup ignores case: "/A/B" finds the folder "a/b", and "file.TXT" below finds
    // "File.txt".
    EXPECT_TRUE(Mire::FileExists((root + "/A/B").c_str())); // folders count
    EXPECT_TRUE(Mire::FileExists((root + "/a/b/file.TXT").c_str()));
    EXPECT_FALSE(Mire::FileExists((root + "/a/b/missing").c_str()));
    EXPECT_FALSE(Mire::FileExists(nullptr));
}

TEST(MireAppDataTest, FontsFolderHoldsTheSystemFonts) {
    const std::wstring fonts = Mire::GetSystemFontsFolder();
    // An empty result must be skipped before the next check, because back() on an empty string is
    // undefined.
    if (fonts.empty()) GTEST_SKIP() << "no font folder on this machine";
    EXPECT_EQ(fonts.back(), L'/');
    EXPECT_TRUE(std::filesystem::is_directory(Narrow(fonts)));
}

} // namespace
