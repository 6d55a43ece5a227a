// Crash reports in a child process: a null write and a failed fatal assertion write the
// "Mire: EXCEPTION CAUGHT" report and "End log" and end the process with a non-zero status; a crash
// inside the report ends the process instead of recursing.
#include "host/HostCrash.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/KSysThread.h"
#include "platform/MireExceptionReport.h"
#include "tests/platform/LogTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

volatile int *gNowhere = nullptr;

// The sanitizers would report the null write themselves; the point is the real fault.
__attribute__((noinline, no_sanitize("address", "undefined"))) void WriteThroughNull() {
    *gNowhere = 1;
}

__attribute__((noinline)) void AssertingFunction() {
    KMiscTools::fatalAssertion("/src/platform/d3d9/KWindowD3D9.cpp", 321);
}

// Deep enough to run through any thread's stack. Not address-sanitised, so the frames stay on the real
// stack instead of the sanitizer's fake one.
__attribute__((noinline, no_sanitize("address", "undefined"))) int Recurse(int depth) {
    volatile char frame[1024];
    frame[depth % sizeof frame] = char(depth);
    return depth > 1000000 ? 0 : Recurse(depth + 1) + frame[0];
}

bool IsHex(const std::string &s) {
    return !s.empty() && s.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

class CrashReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast"); // the child must see this test's log path
        path = MireTest::MakeTempDir("crash") + "/log.txt";
    }
    void StartLog() const {
        KLog::open(MireTest::WidePath(path).c_str(), "Title", "1.0");
        KLog::write("before the crash");
        KMiscTools::setCrashCallback(Mire::LogExceptionReport);
    }
    // The report's frames: "\n\t<module> @ <hex>" each, checked and returned as (module, address).
    static std::vector<std::pair<std::string, std::string>> Frames(const std::string &bytes, size_t from) {
        std::vector<std::pair<std::string, std::string>> frames;
        const std::string start = "TT:TT:TT: \n\t";
        while (bytes.compare(from, start.size(), start) == 0) {
            const size_t end = bytes.find('\n', from + start.size());
            const std::string frame = bytes.substr(from + start.size(), end - from - start.size());
            const size_t at = frame.find(" @ ");
            EXPECT_NE(at, std::string::npos) << frame;
            if (at == std::string::npos) break;
            frames.emplace_back(frame.substr(0, at), frame.substr(at + 3));
            EXPECT_TRUE(IsHex(frames.back().second)) << frame;
            from = end + 1;
        }
        return frames;
    }
    // The log holds head, "Begin Stack Dump:", the frames from inside `function` outwards, and
    // "End log" last.
    void CheckReport(const std::string &head, uintptr_t function) const {
        const std::string log = MireTest::MaskStamps(MireTest::ReadFileBytes(path));
        const std::string start = head + "TT:TT:TT: Begin Stack Dump:\n";
        const size_t at = log.find(start);
        ASSERT_NE(at, std::string::npos) << log;
        const auto frames = Frames(log, at + start.size());
        ASSERT_GE(frames.size(), 2u) << log;
        EXPECT_LE(frames.size(), 40u);
        EXPECT_EQ(frames[0].first, "mire_platform_tests");
        const uintptr_t first = std::stoull(frames[0].second, nullptr, 16);
        EXPECT_TRUE(first >= function && first < function + 256) << frames[0].second;
        const std::string end = "TT:TT:TT: End log\n";
        EXPECT_TRUE(log.size() > end.size() && log.compare(log.size() - end.size(), end.size(), end) == 0)
            << log;
    }
    std::string path;
};

TEST_F(CrashReportTest, NullWriteIsReportedWithStackAndEndsWithTheSignal) {
    EXPECT_EXIT(
        {
            StartLog();
            KMiscTools::installCrashHandler();
            WriteThroughNull();
        },
        testing::KilledBySignal(SIGSEGV), "");
    // The dump begins at the faulting instruction.
    CheckReport("TT:TT:TT: before the crash\n"
                "TT:TT:TT: Mire: EXCEPTION CAUGHT: \n\tIsAssert = (null)\n\tException Code: C0000005\n"
                "\tEXCEPTION_ACCESS_VIOLATION\n\tOccurred in (null)\n\tOn Line: 0\n\t\n",
                reinterpret_cast<uintptr_t>(&WriteThroughNull));
}

TEST_F(CrashReportTest, FatalAssertionReportsFileLineAndCallerAndExitsNonZero) {
    EXPECT_EXIT(
        {
            StartLog();
            AssertingFunction();
        },
        testing::ExitedWithCode(1), "");
    // The dump begins in the function that asserted.
    CheckReport("TT:TT:TT: Mire: EXCEPTION CAUGHT: \n\tIsAssert = true\n\tException Code: 0\n"
                "\t(null)\n\tOccurred in KWindowD3D9.cpp\n\tOn Line: 321\n\t\n",
                reinterpret_cast<uintptr_t>(&AssertingFunction));
}

TEST_F(CrashReportTest, CrashInsideTheReportEndsTheProcess) {
    EXPECT_EXIT(
        {
            StartLog();
            KMiscTools::setCrashCallback([](bool, uint32_t, const char *, bool, uintptr_t, const char *, int,
                                            int, const uintptr_t *, const char *const *) {
                KLog::writeSignalSafe("reporting");
                WriteThroughNull();
            });
            KMiscTools::installCrashHandler();
            WriteThroughNull();
        },
        testing::KilledBySignal(SIGSEGV), "");
    const std::vector<std::string> messages = MireTest::LogMessages(MireTest::ReadFileBytes(path));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "reporting"); // entered once, never again
}

TEST_F(CrashReportTest, StackOverflowOnAWorkerThreadIsReported) {
    EXPECT_EXIT(
        {
            StartLog();
            KMiscTools::installCrashHandler();
            KSysThread worker([](void *, long) { Recurse(0); }, nullptr);
            while (!worker.isFinished()) {
            }
        },
        testing::KilledBySignal(SIGSEGV), "");
    const std::string log = MireTest::MaskStamps(MireTest::ReadFileBytes(path));
    EXPECT_NE(log.find("TT:TT:TT: Mire: EXCEPTION CAUGHT: \n\tIsAssert = (null)\n\tException Code: C0000005\n"
                       "\tEXCEPTION_ACCESS_VIOLATION\n"),
              std::string::npos)
        << log;
    const std::string end = "TT:TT:TT: End log\n";
    EXPECT_TRUE(log.size() > end.size() && log.compare(log.size() - end.size(), end.size(), end) == 0) << log;
}

TEST(HostThreadSignalStack, EveryStartedThreadHasItsOwnAndGivesItBack) {
    struct Seen {
        stack_t stack{};
        bool read = false;
    } seen;
    {
        KSysThread worker(
            [](void *argument, long) {
                auto *s = static_cast<Seen *>(argument);
                s->read = ::sigaltstack(nullptr, &s->stack) == 0;
            },
            &seen);
    }
    ASSERT_TRUE(seen.read);
    EXPECT_FALSE(seen.stack.ss_flags & SS_DISABLE);
    EXPECT_EQ(seen.stack.ss_size, Host::kCrashStackSize);

    // Made and ended on a thread of its own, the stack before it comes back.
    stack_t before{}, during{}, after{};
    ::sigaltstack(nullptr, &before);
    {
        const Host::ThreadSignalStack stack;
        ASSERT_TRUE(stack.installed());
        ::sigaltstack(nullptr, &during);
    }
    ::sigaltstack(nullptr, &after);
    EXPECT_EQ(during.ss_size, Host::kCrashStackSize);
    EXPECT_NE(during.ss_sp, before.ss_sp);
    EXPECT_EQ(after.ss_sp, before.ss_sp);
    EXPECT_EQ(after.ss_size, before.ss_size);
    EXPECT_EQ(after.ss_flags & SS_DISABLE, before.ss_flags & SS_DISABLE);
}

TEST(KMiscToolsCrashTest, ExceptionNameTable) {
    EXPECT_STREQ(KMiscTools::exceptionName(0xC0000005), "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_STREQ(KMiscTools::exceptionName(0xC000008C), "EXCEPTION_ARRAY_BOUNDS_EXCEEDED");
    EXPECT_STREQ(KMiscTools::exceptionName(0x80000004), "EXCEPTION_SINGLE_STEP");
    EXPECT_STREQ(KMiscTools::exceptionName(0xC00000FD), "EXCEPTION_STACK_OVERFLOW");
    EXPECT_EQ(KMiscTools::exceptionName(0x40000015), nullptr);
    EXPECT_EQ(KMiscTools::exceptionName(0), nullptr);
}

} // namespace
