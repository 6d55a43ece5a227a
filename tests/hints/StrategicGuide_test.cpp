/*
 * Feeds small guide documents to the loader through a temporary file and checks what it leaves
 * behind. Load writes the text and calls LoadStrategicGuide, which returns nothing to the tests:
 * they read its result from GetGuideContents and GetGuideChapters. Both outlive a single test, so
 * the fixture resets them and no case sees another's guide.
 */
#include "hints/StrategicGuide.h"

#include "tests/framework/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using Mire::GetGuideChapters;
using Mire::GetGuideContents;

class GuideLoaderTest : public ::testing::Test {
protected:
    // Only the contents need a reset here, since a load empties the chapters itself, as the first
    // test checks.
    void SetUp() override { GetGuideContents() = Mire::GuideChapter(); }
    void TearDown() override {
        std::filesystem::remove(path);
        GetGuideContents() = Mire::GuideChapter();
        GetGuideChapters().clear();
    }
    void Load(const std::string &text) {
        // The stream is a temporary, closed at the end of this statement, so the whole text is in
        // the file before the loader opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        // Widening byte by byte keeps the path intact only while it is plain ASCII.
        Mire::LoadStrategicGuide(std::wstring(path.begin(), path.end()));
    }
    // The process id keeps test processes running at the same time off each other's file; within
    // one process each Load overwrites it.
    std::string path =
        (std::filesystem::temp_directory_path() / ("mire_guide_test_" + std::to_string(::getpid()) + ".xml"))
            .string();
};

TEST_F(GuideLoaderTest, ReadsContentsChaptersPagesPicturesAndSteps) {
    Load("<xml><toc><h2>Contents</h2><ul><li>One</li><li>Two</li></ul><h2>Second title</h2>"
         "<ul><li>Three</li></ul></toc>"
         "<guide><chapter><h2>First</h2><h2>Chapter one</h2>"
         "<page><img src=\"a.png\" position=\"3\"/><img/><ul><li>Step 1</li><li>Step 2</li></ul></page>"
         "<page><ul><li>Step 3</li></ul></page></chapter>"
         "<chapter><page><img src=\"b.png\"/></page></chapter></guide></xml>");
    const Mire::GuideChapter &contents = GetGuideContents();
    EXPECT_EQ(contents.title, L"Second title"); // the last h2
    // Pages of the contents follow the h2 elements, yet the entries all gather on the first page:
    // Three, listed under the second h2, lands after One and Two.
    ASSERT_EQ(contents.pages.size(), 2u);
    EXPECT_EQ(contents.pages[0].steps, (std::vector<std::wstring>{L"One", L"Two", L"Three"}));
    EXPECT_TRUE(contents.pages[1].steps.empty());

    const auto &chapters = GetGuideChapters();
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[0].title, L"Chapter one");
    ASSERT_EQ(chapters[0].pages.size(), 2u);
    const Mire::GuidePage &page = chapters[0].pages[0];
    ASSERT_EQ(page.pictures.size(), 2u);
    EXPECT_EQ(page.pictures[0].source, L"a.png");
    EXPECT_EQ(page.pictures[0].position, 3);
    // An img without attributes still takes its place in the list, with the placeholder name and
    // position -1.
    EXPECT_EQ(page.pictures[1].source, L"wrong file path");
    EXPECT_EQ(page.pictures[1].position, -1);
    EXPECT_EQ(page.steps, (std::vector<std::wstring>{L"Step 1", L"Step 2"}));
    EXPECT_TRUE(chapters[0].pages[1].pictures.empty());
    EXPECT_EQ(chapters[1].title, L""); // no h2
    EXPECT_TRUE(chapters[1].pages[0].steps.empty());

    // A second load starts the chapters afresh; a missing file leaves none.
    Load("<xml><guide><chapter/></guide></xml>");
    EXPECT_EQ(GetGuideChapters().size(), 1u);
    Mire::LoadStrategicGuide(L"/nonexistent/guide.xml");
    EXPECT_TRUE(GetGuideChapters().empty());
}

TEST_F(GuideLoaderTest, PicturesAreOnlyNamesInsideTheScreensFolder) {
    const char *refused[] = {"../x.png", "/etc/passwd", "a/b.png", "a\\b.png", "..", ".", ""};
    for (const char *src : refused) {
        MireTest::LogCapture log;
        Load(std::string("<xml><guide><chapter><page><img src=\"") + src +
             "\"/></page></chapter></guide></xml>");
        // A refused picture is replaced, not dropped, so the page still has one. The at() calls
        // throw if the load left no chapter or page, which fails the test instead of reading past
        // the end.
        const auto &pictures = GetGuideChapters().at(0).pages.at(0).pictures;
        ASSERT_EQ(pictures.size(), 1u) << src;
        EXPECT_EQ(pictures[0].source, L"wrong file path") << src;
        EXPECT_TRUE(log.Has(std::string("LoadStrategicGuide: picture \"") + src +
                            "\" is no file name of the screens folder"))
            << src;
    }
    EXPECT_TRUE(Mire::IsGuidePictureName(L"shot 1.png"));
    EXPECT_EQ(Mire::GuidePicturePath(L"shot.png"), L"Res/guide/screens/shot.png");
}

TEST_F(GuideLoaderTest, ItemsBeforeTheirContainerAreIgnoredAndLogged) {
    MireTest::LogCapture log;
    // The first list comes before any h2, so there is no page yet to take its entry.
    Load("<xml><toc><ul><li>Too early</li></ul><h2>T</h2><ul><li>Kept</li></ul></toc></xml>");
    const Mire::GuideChapter &contents = GetGuideContents();
    ASSERT_EQ(contents.pages.size(), 1u);
    EXPECT_EQ(contents.pages[0].steps, std::vector<std::wstring>{L"Kept"});
    EXPECT_TRUE(log.Has("LoadStrategicGuide: contents entry before its container ignored: \"Too early\""));
}

TEST_F(GuideLoaderTest, AReaderErrorKeepsWhatCameBefore) {
    Load("<xml><guide><chapter><h2>Kept</h2><page><ul><li>one</li></ul></page></chapter><chapter><h2>x</");
    // The text stops inside the second chapter's closing h2 tag. Whether that unfinished chapter
    // is kept is left open; the finished first one must be.
    ASSERT_GE(GetGuideChapters().size(), 1u);
    EXPECT_EQ(GetGuideChapters()[0].title, L"Kept");
    EXPECT_EQ(GetGuideChapters()[0].pages.at(0).steps, std::vector<std::wstring>{L"one"});
}

} // namespace
