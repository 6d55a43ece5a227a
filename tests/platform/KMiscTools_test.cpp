// Platform start-up and system tools: the OS name table, the clock arithmetic, the start-up log
// lines, the headless error box, folder listing and the single-instance check.
#include "platform/KMiscTools.h"

#include "host/HostInstanceLock.h"
#include "host/HostSystem.h"
#include "host/HostWindow.h"
#include "platform/KLog.h"
#include "platform/KUserInput.h"
#include "platform/MireAppData.h"
#include "tests/platform/LogTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

TEST(KMiscToolsTest, WindowsNameTable) {
    struct Case {
        int major, minor;
        bool workstation;
        const char *servicePack;
        const char *name;
    };
    const Case cases[] = {
        {4, 0, true, "", "Windows 95"},
        {4, 90, true, "", "Windows ME"},
        {4, 10, true, "", "Windows 98"},
        {5, 0, false, "", "Windows 2000"},
        {5, 2, false, "", "Windows Server 2003"},
        {5, 1, true, "Service Pack 3", "Windows XP Service Pack 3"},
        {6, 0, true, "", "Windows Vista"},
        {6, 0, false, "", "Windows Server 2008"},
        {6, 1, true, "Service Pack 1", "Windows 7 Service Pack 1"},
        {6, 1, false, "", "Windows Server 2008 RC2"},
        {6, 2, true, "", "Windows Vista"},
        {10, 0, true, "", "Windows"},
        {3, 51, true, nullptr, "Windows"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KMiscTools::windowsOsName(c.major, c.minor, c.workstation, c.servicePack), c.name)
            << c.major << "." << c.minor;
    EXPECT_EQ(KMiscTools::windowsOsDescription(6, 1, 7601, "Windows 7 Service Pack 1"),
              "Windows 6.1 build 7601 (Windows 7 Service Pack 1)");
}

TEST(KMiscToolsTest, CounterArithmeticIsExactAndWrapsAt32Bits) {
    const int64_t ns = 1000000000;
    // A span of more than 2^32 ticks is still exact.
    EXPECT_EQ(KMiscTools::elapsedMsFromCounter(5, 5 + 4500000000LL, ns), 4500u);
    EXPECT_EQ(KMiscTools::elapsedMsFromCounter(-3000000, 7000000, ns), 10u);
    // After 2^32 ms the value wraps, and differences taken in 32 bits stay right across the wrap.
    const int64_t wrap = 4294967296LL * 1000000; // 2^32 ms in ticks
    EXPECT_EQ(KMiscTools::elapsedMsFromCounter(0, wrap + 25 * 1000000, ns), 25u);
    const uint32_t before = KMiscTools::elapsedMsFromCounter(0, wrap - 10 * 1000000, ns);
    const uint32_t after = KMiscTools::elapsedMsFromCounter(0, wrap + 15 * 1000000, ns);
    EXPECT_EQ(before, 4294967286u);
    EXPECT_EQ(static_cast<uint32_t>(after - before), 25u);
    // Counters of other frequencies (a 3.579545 MHz counter) round down to whole milliseconds.
    EXPECT_EQ(KMiscTools::elapsedMsFromCounter(0, 3579545LL * 3600 + 3579, 3579545), 3600000u + 0u);
    EXPECT_EQ(KMiscTools::elapsedMsFromCounter(0, 3579545LL * 3600 + 3580, 3579545), 3600001u);
}

TEST(KMiscToolsTest, ClockNeverGoesBackOnAnyThread) {
    std::vector<std::thread> threads;
    std::vector<int> backwards(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&backwards, t] {
            uint32_t last = KMiscTools::getElapsedMs();
            for (int i = 0; i < 20000; ++i) {
                const uint32_t now = KMiscTools::getElapsedMs();
                if (static_cast<int32_t>(now - last) < 0) ++backwards[t];
                last = now;
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(backwards, std::vector<int>(4, 0));
}

// Opens the first log of the process and ends it: status 0 when the start-up lines came first, else 1
// with what differs on stderr.
[[noreturn]] void CheckStartUpLinesAndExit() {
    const std::string dir = MireTest::MakeTempDir("startup");
    KLog::open(MireTest::WidePath(dir + "/log.txt").c_str(), "Title", "1.0");
    KLog::close();
    const std::vector<std::string> messages =
        MireTest::LogMessages(MireTest::ReadFileBytes(dir + "/log.txt"));
    const std::vector<std::string> expected = {
        "Start log: Title 1.0",
        "System: running on " + Host::OsDescription(),
        "System: using high-performance counter",
        "System: data path is " + Host::ExecutableFolder(),
    };
    std::string differences;
    for (size_t i = 0; i < expected.size(); ++i)
        if (i >= messages.size() || messages[i] != expected[i])
            differences += "line " + std::to_string(i) + " is not \"" + expected[i] + "\"\n";
    if (messages.empty() || messages.back() != "End log") differences += "no \"End log\" last\n";
    if (std::string(KMiscTools::dataPath()) != Host::ExecutableFolder()) differences += "data path\n";
    std::fputs(differences.c_str(), stderr);
    std::_Exit(differences.empty() ? 0 : 1);
}

// The start-up lines wait for the first log the process opens, so they are checked in a fresh process:
// the threadsafe death-test style runs this test again in a new process of this executable.
TEST(KMiscToolsTest, StartUpLinesWaitForTheLogAndFollowStartLog) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckStartUpLinesAndExit(), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(KMiscToolsTest, HeadlessErrorBoxIsLoggedAndReturns) {
    const std::string dir = MireTest::MakeTempDir("box");
    KLog::open(MireTest::WidePath(dir + "/log.txt").c_str(), "T", "V");
    KUserInput::hideMouseCursor();
    KMiscTools::showMessageBox("Err", "Can't open scene xml");
    KMiscTools::showMessageBoxW(L"Error!!!", L"sprite \u00e9\u4e2d");
    // Nothing was shown, so the cursor was not disturbed.
    EXPECT_TRUE(KUserInput::isCursorHidden());
    EXPECT_EQ(Host::ShowCursor(false), -2);
    EXPECT_EQ(Host::ShowCursor(true), -1);
    KUserInput::showMouseCursor();
    KLog::close();
    const std::vector<std::string> messages =
        MireTest::LogMessages(MireTest::ReadFileBytes(dir + "/log.txt"));
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[messages.size() - 3], "System: message box 'Err': Can't open scene xml");
    EXPECT_EQ(messages[messages.size() - 2], "System: message box 'Error!!!': sprite \xC3\xA9\xE4\xB8\xAD");
}

struct FallbackRecorder : KMiscTools::MessageBoxFallback {
    void showFallbackMessageBox(const std::string &caption, const std::string &text) override {
        boxes.push_back(caption + "|" + text);
    }
    std::vector<std::string> boxes;
};

// A machine with a display, for the object's life: a box is for the system to show, not only to log.
struct WithADisplay {
    MireTest::ScopedEnv headless{"MIRE_HEADLESS", "0"}, driver{"SDL_VIDEODRIVER", "x11"},
        display{"DISPLAY", ":0"};
};

// Every box is logged once, whether it is shown or not, so that a start a box ends can send the player to
// the log. A box the system can't show reaches the player all the same: on standard error and through
// the game's own dialog. One shown, or one logged headless, goes to neither; headless nothing waits.
// The presenter stands in for the system's box on a machine with a display.
TEST(KMiscToolsTest, ABoxIsLoggedAndOneTheSystemCantShowGoesToStandardErrorAndTheGamesDialog) {
    FallbackRecorder fallback;
    KMiscTools::setMessageBoxFallback(&fallback);
    const std::string box = "System: message box 'Save Error': The game could not be saved.";
    const struct {
        const char *name;
        KMiscTools::MessageBoxPresenter presenter; // null: the headless system box
        std::string err;
        std::vector<std::string> fallbackBoxes;
        std::vector<std::string> logged;
    } cases[] = {
        {"the box can't be shown",
         [](const char *, const char *) { return false; },
         "Save Error: The game could not be saved.\n",
         {"Save Error|The game could not be saved."},
         {box, "System: couldn't show message box 'Save Error', ERROR"}},
        {"the box is shown", [](const char *, const char *) { return true; }, "", {}, {box}},
        {"headless", nullptr, "", {}, {box}},
    };
    const std::string dir = MireTest::MakeTempDir("boxes");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fallback.boxes.clear();
        KLog::open(MireTest::WidePath(dir + "/log.txt").c_str(), "T", "V");
        KMiscTools::setMessageBoxPresenter(c.presenter);
        std::optional<WithADisplay> display;
        if (c.presenter) display.emplace();
        ASSERT_EQ(Host::IsHeadless(), !c.presenter);
        testing::internal::CaptureStderr();
        KMiscTools::showMessageBoxW(L"Save Error", L"The game could not be saved.");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
        EXPECT_EQ(fallback.boxes, c.fallbackBoxes);
        KLog::close();
        std::vector<std::string> boxLines;
        for (const std::string &line : MireTest::LogMessages(MireTest::ReadFileBytes(dir + "/log.txt")))
            if (line.find("message box") != std::string::npos) boxLines.push_back(line);
        EXPECT_EQ(boxLines, c.logged);
    }
    KMiscTools::setMessageBoxPresenter(nullptr);
    KMiscTools::setMessageBoxFallback(nullptr);
}

// A manual check, not run by the suite: the system's box of a save that failed, its text holding a long
// path, for a person to read whole in a screen of 1024 x 768 (xwininfo gives the box's place and size):
//   SDL_VIDEODRIVER=x11 MIRE_HEADLESS=0 xvfb-run -a -s "-screen 0 1024x768x24"
//     build/test/tests/mire_platform_tests --gtest_also_run_disabled_tests --gtest_filter='*ShowSaveErrorBox'
// (one command line). It waits until the box is closed; the log keeps the text in one line.
TEST(KMiscToolsTest, DISABLED_ShowSaveErrorBox) {
    ASSERT_FALSE(Host::IsHeadless());
    const std::string text = "The game could not be saved to "
                             "'/home/player/.local/share/Quibworks/VeilOfQuorn_Mirethorne_ce/1.0/users/"
                             "User_1_Slot_4.xml'. Your previous save is kept; the game tries again at the "
                             "next save.";
    const std::string dir = MireTest::MakeTempDir("box");
    KLog::open(MireTest::WidePath(dir + "/log.txt").c_str(), "T", "V");
    testing::internal::CaptureStderr();
    KMiscTools::showMessageBox("Save Error", text.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // shown: a box that can't be shown is told here
    KLog::close();
    const std::vector<std::string> messages =
        MireTest::LogMessages(MireTest::ReadFileBytes(dir + "/log.txt"));
    EXPECT_NE(std::find(messages.begin(), messages.end(), "System: message box 'Save Error': " + text),
              messages.end());
}

TEST(KMiscToolsTest, FormatStringWIsBoundedAndAlwaysTerminated) {
    wchar_t buffer[8];
    EXPECT_EQ(KMiscTools::formatStringW(buffer, 8, L"%s=%d", L"ab", 42), 5);
    EXPECT_EQ(std::wstring(buffer), L"ab=42");
    // Seven characters and the zero fill the buffer exactly.
    EXPECT_EQ(KMiscTools::formatStringW(buffer, 8, L"%ls%c", L"\u00e9\u4e2d\U0001F600xyz", L'!'), 7);
    EXPECT_EQ(std::wstring(buffer), L"\u00e9\u4e2d\U0001F600xyz!");
    // Too long: -1, as much as fits, terminated; nothing written past the capacity.
    buffer[5] = L'#';
    EXPECT_EQ(KMiscTools::formatStringW(buffer, 5, L"%d", 123456789), -1);
    EXPECT_EQ(std::wstring(buffer), L"1234");
    EXPECT_EQ(buffer[5], L'#');
    EXPECT_EQ(KMiscTools::formatStringW(buffer, 1, L"x"), -1);
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_EQ(KMiscTools::formatStringW(buffer, 0, L"x"), -1);
    EXPECT_EQ(KMiscTools::formatStringW(nullptr, 8, L"x"), -1);
}

TEST(KMiscToolsTest, FileWriteTimeInSecondsOrMinusOne) {
    const std::string dir = MireTest::MakeTempDir("mtime");
    const std::string path = dir + "/Saved.DAT";
    ASSERT_TRUE(MireTest::WriteFileBytes(path, "x"));
    const timeval times[2] = {{1700000000, 0}, {1234567890, 500000}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
    EXPECT_EQ(KMiscTools::getFileWriteTime(path.c_str()), 1234567890);
    // Resolved like every data path: case and separators don't matter.
    EXPECT_EQ(KMiscTools::getFileWriteTime((dir + "\\saved.dat").c_str()), 1234567890);
    EXPECT_EQ(KMiscTools::getFileWriteTime((dir + "/missing.dat").c_str()), -1);
    EXPECT_EQ(KMiscTools::getFileWriteTime(nullptr), -1);
}

struct Listed {
    std::vector<std::string> names;
    int stopAfter = 1000;
};

TEST(KMiscToolsTest, ListFolderReportsEveryEntryUntilTheCallbackStops) {
    const std::string dir = MireTest::MakeTempDir("list");
    MireTest::WriteFileBytes(dir + "/Scenes/CH1-Compartment/scene.xml", "x");
    MireTest::WriteFileBytes(dir + "/Scenes/readme.txt", "x");

    static std::vector<std::string> seen;
    seen.clear();
    KMiscTools::listFolder(
        [](const char *name, bool isFolder, void *user) {
            EXPECT_EQ(user, nullptr);
            seen.push_back(std::string(name) + (isFolder ? "/" : ""));
            return true;
        },
        (dir + "\\scenes").c_str()); // either separator, any letter case
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"../", "./", "CH1-Compartment/", "readme.txt"}));

    Listed listed;
    listed.stopAfter = 2;
    KMiscTools::listFolderW(
        &listed,
        [](const wchar_t *name, bool, void *user) {
            auto *l = static_cast<Listed *>(user);
            l->names.push_back(std::string(name, name + std::wcslen(name)));
            return static_cast<int>(l->names.size()) < l->stopAfter;
        },
        MireTest::WidePath(dir + "/Scenes").c_str());
    EXPECT_EQ(listed.names.size(), 2u);

    seen.clear();
    KMiscTools::listFolder([](const char *, bool, void *) { return seen.push_back("called"), true; },
                           (dir + "/missing").c_str());
    KMiscTools::listFolder([](const char *, bool, void *) { return seen.push_back("called"), true; },
                           nullptr);
    KMiscTools::listFolder(nullptr, dir.c_str());
    EXPECT_TRUE(seen.empty());
}

TEST(KMiscToolsTest, SecondInstanceIsFoundThroughTheLockAndAskedToComeToFront) {
    const char *id = "Game: Title-0123abcd-4567-89ef";
    const std::wstring data = Mire::GetAppDataFolder();
    ASSERT_FALSE(data.empty());
    const std::string lockPath =
        std::string(data.begin(), data.end()) + "instance-Game__Title-0123abcd-4567-89ef.lock";

    // Another process holds the lock: an open file description of its own with flock.
    const int other = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(KMiscTools::checkRunningInstance(id));
    EXPECT_EQ(std::wstring(KMiscTools::runningInstanceClassName()),
              L"__mire_wclass_Game: Title-0123abcd-4567-89ef__");
    EXPECT_EQ(::access((lockPath + ".raise").c_str(), F_OK), 0); // the request to come to the front
    ::close(other);

    // The other process ended: this one becomes the running instance, and stays it.
    EXPECT_FALSE(KMiscTools::checkRunningInstance(id));
    EXPECT_FALSE(KMiscTools::checkRunningInstance(id));
    EXPECT_FALSE(KMiscTools::takeRaiseRequest()); // the stale request was dropped
    const int again = ::open(lockPath.c_str(), O_RDWR);
    EXPECT_NE(::flock(again, LOCK_EX | LOCK_NB), 0);
    ::close(again);

    // A later start asks this one to come to the front, once.
    MireTest::WriteFileBytes(lockPath + ".raise", "");
    EXPECT_TRUE(KMiscTools::takeRaiseRequest());
    EXPECT_FALSE(KMiscTools::takeRaiseRequest());

    // Let go of as at the process's end: another takes the lock, and a request beside it is not this
    // process's to take.
    Host::ReleaseInstanceLocks();
    const int next = ::open(lockPath.c_str(), O_RDWR);
    EXPECT_EQ(::flock(next, LOCK_EX | LOCK_NB), 0);
    MireTest::WriteFileBytes(lockPath + ".raise", "");
    EXPECT_FALSE(KMiscTools::takeRaiseRequest());
    EXPECT_EQ(::access((lockPath + ".raise").c_str(), F_OK), 0);
    ::close(next);
}

} // namespace
