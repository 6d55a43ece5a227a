// Every test process gets a temporary folder of its own from the test main, and a test that leaves
// anything there fails the run, which names what was left; the folder goes all the same, also when the
// process is killed at its time limit.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// Run only by the test below, in a process of its own.
TEST(TestTempFolder, DISABLED_LeavesAFileBehind) {
    std::ofstream(std::filesystem::temp_directory_path() / "left-behind.txt") << "x";
}

// Run only by the test below, in a process of its own: marks that it runs, then waits for its input to end.
TEST(TestTempFolder, DISABLED_WaitsToBeKilled) {
    std::ofstream(std::filesystem::temp_directory_path() / "running") << "x";
    char byte;
    while (read(0, &byte, 1) > 0) {
    }
}

// Polls the file system until the condition holds, at most the seconds; false when it never did.
bool WaitFor(const std::function<bool()> &done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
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

// CTest ends a test at its time limit with SIGKILL, which no handler sees: the folder goes all the same,
// and the outputs CTest reads end with the process.
TEST(TestTempFolder, GoesWhenTheProcessIsKilled) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string temp = MireTest::MakeTempDir("temp");
    int input[2], output[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    // Started as CTest starts it, with the temporary folder given.
    std::vector<std::string> settings;
    for (char **entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "MIRE_TEST_ROOT=", 15) != 0 && std::strncmp(*entry, "TMPDIR=", 7) != 0)
            settings.push_back(*entry);
    settings.push_back("TMPDIR=" + temp);
    std::vector<char *> env;
    for (std::string &setting : settings)
        env.push_back(setting.data());
    env.push_back(nullptr);
    std::string filter = "--gtest_filter=TestTempFolder.DISABLED_WaitsToBeKilled";
    std::string alsoDisabled = "--gtest_also_run_disabled_tests";
    char *args[] = {const_cast<char *>(self.c_str()), alsoDisabled.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, args, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    ASSERT_EQ(spawned, 0);

    std::string running;
    const bool ran = WaitFor(
        [&] {
            for (const auto &entry : std::filesystem::directory_iterator(temp))
                if (std::filesystem::exists(entry.path() / "tmp/running")) running = entry.path().string();
            return !running.empty();
        },
        60);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(input[1]);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // Nothing the process left running holds its outputs.
    pollfd ends{output[0], POLLIN, 0};
    char chunk[4096];
    ssize_t got = 1;
    while (got != 0 && poll(&ends, 1, 10000) == 1)
        got = read(output[0], chunk, sizeof chunk);
    close(output[0]);
    EXPECT_EQ(got, 0);
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::is_empty(temp); }, 10)) << running << " is left";
}

} // namespace
