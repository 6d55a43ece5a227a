// Resource access: whole files and streams from a mixed-case tree, the result codes, long paths,
// and the order in which registered containers and the file system are asked.
#include "platform/KResource.h"

#include "platform/KMiscTools.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Text(const std::vector<unsigned char> &bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Works in a mixed-case data tree made the working directory, as the game's data folder is.
class KResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        root = MireTest::MakeTempDir("res");
        MireTest::WriteFileBytes(root + "/Res/Images/Hero.PNG", "hero");
        MireTest::WriteFileBytes(root + "/Res/resdb/Empty.bin", "");
        MireTest::WriteFileBytes(root + "/Res/Video/Intro.ogv", "0123456789");
        // The tests pass relative paths, which resolve against this folder. The working directory
        // belongs to the whole process, so the old one is kept for TearDown.
        std::filesystem::current_path(root);
    }
    void TearDown() override {
        // Archives are registered through static calls, so without this they would outlive the
        // test and be asked in the next one.
        KResource::releaseArchives();
        std::filesystem::current_path(previous);
    }
    std::filesystem::path previous;
    std::string root;
};

TEST_F(KResourceTest, WholeFileIsFoundInAnyLetterCaseWithEitherSeparator) {
    for (const char *path :
         {"Res/Images/Hero.PNG", "res/images/hero.png", "RES\\IMAGES\\HERO.png", "res\\Images/hero.PNG"}) {
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(KResource::loadWholeFile(path, bytes)) << path;
        EXPECT_EQ(Text(bytes), "hero") << path;
    }
    std::vector<unsigned char> wide;
    EXPECT_TRUE(KResource::loadWholeFileW(L"res\\images\\hero.png", wide));
    EXPECT_EQ(Text(wide), "hero");
    std::vector<unsigned char> absolute;
    // Only the part below root changes its letter case; root stays as MakeTempDir returned it.
    EXPECT_TRUE(KResource::loadWholeFile((root + "/res/IMAGES/hero.png").c_str(), absolute));
    EXPECT_EQ(Text(absolute), "hero");
}

TEST_F(KResourceTest, EmptyFileLoadsAndMissingFileFails) {
    // Filled beforehand to show that a load replaces old content; the failed load below has to
    // empty the vector too.
    std::vector<unsigned char> bytes{1, 2, 3};
    EXPECT_TRUE(KResource::loadWholeFile("res/resdb/empty.bin", bytes));
    EXPECT_TRUE(bytes.empty());
    bytes = {1};
    EXPECT_FALSE(KResource::loadWholeFile("res/resdb/missing.bin", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(KResource::loadWholeFileW(L"res/resdb/missing.bin", bytes));
    EXPECT_FALSE(KResource::loadWholeFile("res/resdb", bytes)); // a folder is no file
    EXPECT_FALSE(KResource::loadWholeFile(nullptr, bytes));
}

TEST_F(KResourceTest, LongPathsAreNotCut) {
    // A path longer than 259 characters whose first 259 characters name another existing file.
    std::string folder = "Res";
    // Each part carries the length so far: 3 grows to 11 with "/Folder3", then to 20 with
    // "/Folder11", and the loop stops at 241. Many short parts are needed because file systems
    // limit the length of a single name.
    while (folder.size() < 240)
        folder += "/Folder" + std::to_string(folder.size());
    std::string shortName = folder + "/";
    // With the slash the path has 242 characters, so 17 letters are added to reach 259.
    shortName += std::string(259 - shortName.size(), 'a');
    ASSERT_EQ(shortName.size(), 259u);
    const std::string longName = shortName + "-and-more.png";
    // Both files exist with different content, so a path cut at 259 characters would load "short"
    // instead of just failing.
    MireTest::WriteFileBytes(root + "/" + shortName, "short");
    MireTest::WriteFileBytes(root + "/" + longName, "long");

    std::vector<unsigned char> bytes;
    EXPECT_TRUE(KResource::loadWholeFile(longName.c_str(), bytes));
    EXPECT_EQ(Text(bytes), "long");
    // Cut at 259 characters, this missing name would wrongly find the short file.
    EXPECT_FALSE(KResource::loadWholeFile((shortName + "-missing.png").c_str(), bytes));
    KResource stream;
    EXPECT_EQ(stream.openStream((shortName + "-missing.png").c_str()), K_RES_NOTFOUND);
}

TEST_F(KResourceTest, StreamResultCodes) {
    KResource resource;
    char buffer[16] = {};
    EXPECT_EQ(resource.readStream(buffer, 4), K_RES_NOTSUPPORTED);
    EXPECT_EQ(resource.seekStream(K_SEEK_SET, 0), K_RES_NOTSUPPORTED);
    EXPECT_EQ(resource.openStream("res/video/missing.ogv"), K_RES_NOTFOUND);
    // A failed open leaves the resource as it was before, without a stream to read.
    EXPECT_EQ(resource.readStream(buffer, 4), K_RES_NOTSUPPORTED);

    ASSERT_EQ(resource.openStream("RES/VIDEO/INTRO.OGV"), K_RES_OK);
    EXPECT_EQ(resource.readStream(buffer, 4), K_RES_OK);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // The first read ended at offset 4, so skipping 2 puts the next read at "67".
    EXPECT_EQ(resource.seekStream(K_SEEK_CUR, 2), K_RES_OK);
    EXPECT_EQ(resource.readStream(buffer, 2), K_RES_OK);
    EXPECT_EQ(std::string(buffer, 2), "67");
    // Offset 10 - 3 = 7 leaves three bytes, one fewer than the next read asks for.
    EXPECT_EQ(resource.seekStream(K_SEEK_END, -3), K_RES_OK);
    EXPECT_EQ(resource.readStream(buffer, 4), K_RES_IOERROR); // past the end
    EXPECT_EQ(resource.readStream(buffer, 0), K_RES_OK);
    EXPECT_EQ(resource.seekStream(K_SEEK_SET, -1), K_RES_IOERROR);
    EXPECT_EQ(resource.seekStream(7, 0), K_RES_IOERROR);
    // Offset 9 is the last byte of ten; the stream still works after the refused seeks.
    EXPECT_EQ(resource.seekStream(K_SEEK_SET, 9), K_RES_OK);
    EXPECT_EQ(resource.readStream(buffer, 1), K_RES_OK);
    EXPECT_EQ(buffer[0], '9');
}

// A container that records what it was asked and holds one file.
class RecordingArchive : public KResourceArchive {
public:
    // Keeps a reference to the caller's list, so several containers can write to one list and show
    // their calls in order.
    RecordingArchive(std::vector<std::string> &asked, std::string held)
        : asked(asked), held(std::move(held)) {}
    int openArchive(const char *, const char *, unsigned long) override { return K_RES_NOTSUPPORTED; }
    // Must not touch asked: the test's local vector is already destroyed when TearDown releases
    // the archives.
    bool closeArchive(const char *, const char *, unsigned long) override { return true; }
    bool getFileInfo(const char *, KResourceFileInfo *) override { return false; }
    KResourceFile *openFile(const char *path) override {
        asked.push_back(path);
        // Declining after recording the path lets a stream fall through to the next container and
        // finally to the file system.
        return nullptr;
    }
    bool loadWholeFile(const char *path, std::vector<unsigned char> &bytes) override {
        asked.push_back(path);
        // An exact, case-sensitive comparison, so a hit also proves which spelling of the path
        // arrived here.
        if (path != held) return false;
        // Differs from the "hero" on disk, so the content tells which source answered.
        bytes.assign({'a', 'r', 'c'});
        return true;
    }
    bool loadWholeFileW(const wchar_t *, std::vector<unsigned char> &) override {
        asked.push_back("wide");
        return false;
    }
    std::vector<std::string> &asked;
    std::string held;
};

TEST_F(KResourceTest, RegisteredContainersAreAskedFirstWithoutTheDataPath) {
    std::vector<std::string> asked;
    KResource::registerArchive(new RecordingArchive(asked, "Res/scenes/a.xml"));
    // Registered second on purpose: the container that holds the file is reached only after the
    // first has declined.
    KResource::registerArchive(new RecordingArchive(asked, "Res/images/hero.png"));

    // The data path in capitals shows that the prefix is recognised in any letter case before it
    // is removed.
    std::string data = KMiscTools::dataPath();
    for (char &c : data)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(KResource::loadWholeFile((data + "\\Res\\images\\hero.png").c_str(), bytes));
    EXPECT_EQ(Text(bytes), "arc");
    // One entry per container: the prefix is gone and backslashes have become slashes, but the
    // letter case of the rest is unchanged.
    EXPECT_EQ(asked, (std::vector<std::string>{"Res/images/hero.png", "Res/images/hero.png"}));

    // Not in any container: the file system answers with the caller's path.
    asked.clear();
    EXPECT_TRUE(KResource::loadWholeFile("res\\images\\hero.png", bytes));
    EXPECT_EQ(Text(bytes), "hero");
    EXPECT_EQ(asked, (std::vector<std::string>{"res/images/hero.png", "res/images/hero.png"}));

    // The wide load and streams: the wide one looks in the file system only.
    asked.clear();
    EXPECT_TRUE(KResource::loadWholeFileW(L"res/images/hero.png", bytes));
    EXPECT_TRUE(asked.empty());
    KResource stream;
    EXPECT_EQ(stream.openStream("res/video/intro.ogv"), K_RES_OK);
    // Each container's openFile was asked once and returned null before the file on disk was
    // opened.
    EXPECT_EQ(asked.size(), 2u);
}

} // namespace
