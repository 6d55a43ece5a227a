// The engine log: line format, the pre-open buffer and its 8 KB cut, the 2047-character cut,
// re-opening, and lines from several threads.
#include "platform/KLog.h"

#include "tests/platform/LogTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using MireTest::MaskStamps;
// Exercises the process-wide log through real files: each test opens a log, writes lines, closes
// it and reads the bytes back. Lines written while no file is open wait in a buffer that the next
// successful open writes out after its Start log line. Because that state outlives a single test,
// the fixture empties the buffer first, and each test closes the log before reading its file.
std::wstring Wide(const std::string &s) {
    return MireTest::WidePath(s);
}
std::vector<std::string> Messages(const std::string &bytes) {
    return MireTest::LogMessages(bytes);
}

class KLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MireTest::MakeTempDir("log");
        // Start-up lines of the platform wait in the pre-open buffer: write them out and start clean.
        KLog::open(Wide(dir + "/startup.txt").c_str(), "x", "y");
        KLog::close();
    }
    std::string Path(const char *name) const { return dir + "/" + name; }
    std::string dir;
};

TEST_F(KLogTest, WritesStampedLinesBetweenStartAndEndWithLfEnds) {
    KLog::open(Wide(Path("log.txt")).c_str(), "Title", "1.0");
    KLog::write("Sound: %s %d, ERROR", "voice", 7);
    KLog::close();
    const std::string bytes = MireTest::ReadFileBytes(Path("log.txt"));
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(Messages(bytes),
              (std::vector<std::string>{"Start log: Title 1.0", "Sound: voice 7, ERROR", "End log"}));
}

TEST_F(KLogTest, LinesLoggedBeforeOpeningFollowStartLogInOrder) {
    KLog::write("System: first");
    KLog::write("System: second");
    KLog::open(Wide(Path("log.txt")).c_str(), "T", "V");
    KLog::write("after");
    KLog::close();
    EXPECT_EQ(
        Messages(MireTest::ReadFileBytes(Path("log.txt"))),
        (std::vector<std::string>{"Start log: T V", "System: first", "System: second", "after", "End log"}));
}

TEST_F(KLogTest, PreOpenBufferKeepsOnlyTheFirst8192Bytes) {
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        const std::string message = "line " + std::to_string(1000 + i) + std::string(90, 'a' + i % 26);
        KLog::write("%s", message.c_str());
        expected += "TT:TT:TT: " + message + "\n";
    }
    ASSERT_GT(expected.size(), 8192u);
    KLog::open(Wide(Path("log.txt")).c_str(), "T", "V");
    KLog::write("after open");
    KLog::close();
    // The stamps vary from run to run, so they are masked before comparing; the mask is as long as
    // a stamp, which keeps the byte offsets valid.
    const std::string bytes = MaskStamps(MireTest::ReadFileBytes(Path("log.txt")));
    const std::string first = "TT:TT:TT: Start log: T V\n";
    ASSERT_EQ(bytes.substr(0, first.size()), first);
    EXPECT_EQ(bytes.substr(first.size(), 8192), expected.substr(0, 8192));
    // The cut line is not ended; the lines written after opening follow it directly.
    EXPECT_EQ(bytes.substr(first.size() + 8192), "TT:TT:TT: after open\nTT:TT:TT: End log\n");
}

TEST_F(KLogTest, LongMessageIsCutAt2047Characters) {
    KLog::open(Wide(Path("log.txt")).c_str(), "T", "V");
    KLog::write("%s", std::string(3000, 'm').c_str());
    // The limit applies to the formatted text, not to each argument: 2040 letters, the dash and
    // six digits make 2047, so "6789" is lost.
    KLog::write("%s-%s", std::string(2040, 'n').c_str(), "0123456789");
    KLog::close();
    const std::vector<std::string> messages = Messages(MireTest::ReadFileBytes(Path("log.txt")));
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[1], std::string(2047, 'm'));
    EXPECT_EQ(messages[2], std::string(2040, 'n') + "-012345");
}

TEST_F(KLogTest, OpeningAgainEndsTheFirstFile) {
    KLog::open(Wide(Path("a.txt")).c_str(), "T", "V");
    KLog::write("in a");
    // No close comes before this: open itself must write End log to a.txt before it switches
    // files.
    KLog::open(Wide(Path("b.txt")).c_str(), "T", "V");
    KLog::write("in b");
    KLog::close();
    EXPECT_EQ(Messages(MireTest::ReadFileBytes(Path("a.txt"))),
              (std::vector<std::string>{"Start log: T V", "in a", "End log"}));
    EXPECT_EQ(Messages(MireTest::ReadFileBytes(Path("b.txt"))),
              (std::vector<std::string>{"Start log: T V", "in b", "End log"}));
}

TEST_F(KLogTest, FileThatCannotBeCreatedKeepsLinesBuffered) {
    KLog::write("kept");
    // The folder doesn't exist, so this open fails. It must neither drop the waiting line nor
    // leave a Start log line in the buffer, as the next open writes its own.
    KLog::open(Wide(Path("missing-folder/log.txt")).c_str(), "T", "V");
    KLog::write("also kept");
    KLog::open(Wide(Path("log.txt")).c_str(), "T", "V");
    KLog::close();
    EXPECT_EQ(Messages(MireTest::ReadFileBytes(Path("log.txt"))),
              (std::vector<std::string>{"Start log: T V", "kept", "also kept", "End log"}));
}

TEST_F(KLogTest, LinesFromSeveralThreadsStayWhole) {
    KLog::open(Wide(Path("log.txt")).c_str(), "T", "V");
    constexpr int kThreads = 4, kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                KLog::write("thread %d line %04d %s", t, i, "payload");
        });
    }
    for (auto &thread : threads)
        thread.join();
    KLog::close();
    const std::vector<std::string> messages = Messages(MireTest::ReadFileBytes(Path("log.txt")));
    // 4 threads of 300 lines plus Start log and End log give 1202; a lost or split line changes
    // this count.
    ASSERT_EQ(messages.size(), static_cast<size_t>(kThreads * kLines + 2));
    std::vector<int> next(kThreads, 0);
    // Skips the first and last messages, which are Start log and End log.
    for (size_t i = 1; i + 1 < messages.size(); ++i) {
        int t = -1, n = -1;
        char tail[16] = {};
        ASSERT_EQ(std::sscanf(messages[i].c_str(), "thread %d line %d %15s", &t, &n, tail), 3) << messages[i];
        ASSERT_TRUE(t >= 0 && t < kThreads);
        EXPECT_EQ(std::string(tail), "payload");
        // Thread numbers have one digit and line numbers four, so every whole line has this
        // length. This catches extra text after the payload, which sscanf would pass over.
        EXPECT_EQ(messages[i].size(), std::string("thread 0 line 0000 payload").size());
        EXPECT_EQ(n, next[t]++); // each thread's lines in its own order
    }
}

} // namespace
