// Every test process gets a temporary folder of its own from the test main, and a test that leaves
// anything there fails the run, which names what was left; the folder goes all the same.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

// Run only by the test below, in a process of its own.
TEST(TestTempFolder, DISABLED_LeavesAFileBehind) {
    std::ofstream(std::filesystem::temp_directory_path() / "left-behind.txt") << "x";
}

TEST(TestTempFolder, WhatATestLeavesBehindFailsTheRun) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string temp = MireTest::MakeTempDir("temp"), out = MireTest::MakeTempDir("out") + "/out.txt";
    for (const bool leaves : {true, false}) {
        SCOPED_TRACE(leaves ? "a test leaves a file" : "nothing is left");
        const std::string filter = leaves ? "--gtest_also_run_disabled_tests "
                                            "--gtest_filter=TestTempFolder.DISABLED_LeavesAFileBehind"
                                          : "--gtest_filter=NoSuchTest.None";
        // A run of the executable as CTest starts it, with the temporary folder given.
        const std::string command =
            "env -u MIRE_TEST_ROOT TMPDIR=" + temp + " " + self + " " + filter + " > " + out + " 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), leaves ? 1 : 0);
        const std::string text = MireTest::ReadFileBytes(out);
        EXPECT_EQ(text.find("Left in the temporary folder by the tests of " + self +
                            ":\n  left-behind.txt (1 bytes)\n") != std::string::npos,
                  leaves)
            << text;
        EXPECT_TRUE(std::filesystem::is_empty(temp));
    }
}

} // namespace
