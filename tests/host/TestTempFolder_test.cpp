// Every test process gets a temporary folder of its own from the test main, and a test that leaves
// anything there fails the run, which names what was left; the folder goes all the same, also when the
// process is killed at its time limit, and no other folder goes with it, whatever the process was started
// with: standard descriptors closed, a relative temporary folder, one with a space in its path.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

namespace {

// Run only by the tests below, each in a process of its own.
TEST(TestTempFolder, DISABLED_LeavesAFileBehind) {
    std::ofstream(std::filesystem::temp_directory_path() / "left-behind.txt") << "x";
}

// Marks that it runs, then waits for its input to end.
TEST(TestTempFolder, DISABLED_WaitsToBeKilled) {
    std::ofstream(std::filesystem::temp_directory_path() / "running") << "x";
    char byte;
    while (read(0, &byte, 1) > 0) {
    }
}

// Where a process started with its standard input and outputs closed is handed its ends of two pipes.
constexpr int kStarted = 100, kGo = 101;

// Closes kStarted, whose pipe then ends once the folder's reaper has closed the copy it was handed too, as
// it does while it sets itself up; looks for its folder once the pipe on kGo ends.
TEST(TestTempFolder, DISABLED_FindsItsFolderWhenTold) {
    close(kStarted);
    char byte;
    while (read(kGo, &byte, 1) > 0) {
    }
    const char *root = std::getenv("MIRE_TEST_ROOT");
    ASSERT_TRUE(root);
    EXPECT_TRUE(std::filesystem::is_directory(root));
}

// Makes a folder of its own folder's name, with a file in it, in the folder MIRE_TEST_NAMESAKES names.
TEST(TestTempFolder, DISABLED_PlantsANamesakeOfItsFolder) {
    const char *root = std::getenv("MIRE_TEST_ROOT"), *namesakes = std::getenv("MIRE_TEST_NAMESAKES");
    ASSERT_TRUE(root && namesakes);
    const std::filesystem::path namesake =
        std::filesystem::path(namesakes) / std::filesystem::path(root).filename();
    EXPECT_TRUE(MireTest::WriteFileBytes((namesake / "kept").string(), "x"));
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

// A run of this executable on one of the tests above, started as CTest starts it: not inside this
// process's folder, with the temporary folder given. No shell comes between, so any path will do.
struct Start {
    std::string test{}; // its name after "TestTempFolder."
    std::string temp{}; // TMPDIR
    // This process's descriptors the run gets, with the numbers it gets them as (-1: it gets that one
    // closed), in order. They are closed here once it has started.
    std::vector<std::pair<int, int>> descriptors{};
    std::string folder{};                // the working folder; empty: this process's
    std::vector<std::string> settings{}; // more of the environment, as "NAME=value"
};

pid_t StartSelf(const Start &start) {
    std::vector<std::string> settings;
    for (char **entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "MIRE_TEST_ROOT=", 15) != 0 && std::strncmp(*entry, "TMPDIR=", 7) != 0)
            settings.push_back(*entry);
    settings.push_back("TMPDIR=" + start.temp);
    settings.insert(settings.end(), start.settings.begin(), start.settings.end());
    std::vector<char *> env;
    for (std::string &setting : settings)
        env.push_back(setting.data());
    env.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string alsoDisabled = "--gtest_also_run_disabled_tests",
                filter = "--gtest_filter=TestTempFolder." + start.test;
    char *args[] = {self.data(), alsoDisabled.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::set<int> handed;
    for (const auto &[from, to] : start.descriptors) {
        if (from < 0) {
            posix_spawn_file_actions_addclose(&actions, to);
        } else {
            posix_spawn_file_actions_adddup2(&actions, from, to);
            handed.insert(from);
        }
    }
    if (!start.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, start.folder.c_str());
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, args, env.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    for (const int fd : handed)
        close(fd);
    return pid;
}

struct Ran {
    int status = -1;    // as waitpid gives it; -1 when it could not start
    std::string output; // its standard output and error
};

// Runs it and waits for it and for every process it leaves running, the reaper of its folder among them:
// this process adopts them meanwhile, so that what they do is done when the checks look. The function,
// if any, is called with the run's process once it has started.
Ran RunSelf(Start start, const std::function<void(pid_t)> &whileItRuns = {}) {
    const std::string out = MireTest::MakeTempDir("out") + "/out.txt";
    const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (output < 0) return {};
    start.descriptors.insert(start.descriptors.begin(), {{output, 1}, {output, 2}});
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t pid = StartSelf(start);
    if (pid > 0 && whileItRuns) whileItRuns(pid);
    Ran ran;
    while (pid > 0 && waitpid(pid, &ran.status, 0) < 0 && errno == EINTR) {
    }
    while (wait(nullptr) > 0 || errno == EINTR) {
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    ran.output = MireTest::ReadFileBytes(out);
    return ran;
}

bool EndedWell(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(TestTempFolder, WhatATestLeavesBehindFailsTheRun) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string temp = MireTest::MakeTempDir("temp");
    for (const bool leaves : {true, false}) {
        SCOPED_TRACE(leaves ? "a test leaves a file" : "nothing is left");
        const Ran ran = RunSelf({.test = leaves ? "DISABLED_LeavesAFileBehind" : "NoSuchTest", .temp = temp});
        ASSERT_TRUE(WIFEXITED(ran.status));
        EXPECT_EQ(WEXITSTATUS(ran.status), leaves ? 1 : 0);
        EXPECT_EQ(ran.output.find("Left in the temporary folder by the tests of " + self +
                                  ":\n  left-behind.txt (1 bytes)\n") != std::string::npos,
                  leaves)
            << ran.output;
        EXPECT_TRUE(std::filesystem::is_empty(temp));
    }
}

// A temporary folder that can't be used ends the run before any test, with status 2 as every failure to
// set up does, and a line that names the folder; nothing is made in its place.
TEST(TestTempFolder, AMissingTemporaryFolderIsNamed) {
    const std::string dir = MireTest::MakeTempDir("temp");
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/file", "x"));
    const struct {
        std::string temp, reason;
    } cases[] = {{dir + "/missing", "No such file or directory"}, {dir + "/file", "Not a directory"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.temp);
        const Ran ran = RunSelf({.test = "WhatATestLeavesBehindFailsTheRun", .temp = c.temp});
        ASSERT_TRUE(WIFEXITED(ran.status)) << ran.output;
        EXPECT_EQ(WEXITSTATUS(ran.status), 2);
        EXPECT_EQ(ran.output, "The tests can't start: the temporary folder " + c.temp +
                                  " (TMPDIR) can't be used: " + c.reason + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));
}

// A space in the temporary folder's path changes nothing.
TEST(TestTempFolder, ASpaceInTheFolderPathChangesNothing) {
    const std::string temp = MireTest::MakeTempDir("temp") + "/with space";
    ASSERT_TRUE(std::filesystem::create_directory(temp));
    const Ran ran = RunSelf({.test = "WhatATestLeavesBehindFailsTheRun", .temp = temp});
    EXPECT_TRUE(EndedWell(ran.status)) << ran.output;
    EXPECT_TRUE(std::filesystem::is_empty(temp));
}

// A file of /proc, empty when it can't be read (its process ended meanwhile).
std::string ProcFile(const std::filesystem::path &path) {
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    char chunk[512];
    for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, size_t(got));
    close(fd);
    return bytes;
}

// What the reaper of a run's folder does, once the run's tests run: the child of the run that made it has
// ended by then, so this process adopted it, and it leads a session of its own. "waits for the run's end"
// once it is blocked reading a pipe (the one pipe it reads is the one whose writing end only the run
// holds), "ended" once it has ended, which it does only after removing the folder: whichever comes first.
std::string WhatTheReaperDoes(pid_t run) {
    namespace fs = std::filesystem;
    const auto field = [](const std::string &stat, int n) { // a field after the command's name, from 3
        std::istringstream in(stat.substr(stat.rfind(')') + 2));
        std::string value;
        for (int i = 3; i <= n; ++i)
            in >> value;
        return value;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        std::error_code ec;
        for (fs::directory_iterator entry("/proc", ec), last; !ec && entry != last; entry.increment(ec)) {
            const std::string pid = entry->path().filename().string();
            if (pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(run))
                continue;
            const std::string stat = ProcFile(entry->path() / "stat");
            if (stat.find(')') == std::string::npos || field(stat, 4) != std::to_string(getpid()) ||
                field(stat, 6) != pid)
                continue;
            if (field(stat, 3) == "Z") return "ended";
            // "<number> <arguments...>" while it is blocked in a system call, "running" while it runs.
            std::istringstream call(ProcFile(entry->path() / "syscall"));
            std::string number, fd;
            call >> number >> fd;
            if (number != std::to_string(SYS_read)) continue;
            const fs::path read =
                entry->path() / "fd" / std::to_string(std::strtoul(fd.c_str(), nullptr, 16));
            if (fs::read_symlink(read, ec).string().starts_with("pipe:")) return "waits for the run's end";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "not found, or neither";
}

// A test executable started with its standard input and outputs closed (as a service may start it) keeps
// its folder while its tests run, and the folder goes when it ends. Its test looks for the folder once the
// reaper is blocked on its pipe, or has ended, which it does only after removing the folder.
TEST(TestTempFolder, StaysWhileTheTestsRunWithTheStandardDescriptorsClosed) {
    const std::string temp = MireTest::MakeTempDir("temp");
    int started[2], go[2];
    ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
    std::string reaper = "never started";
    bool told = false;
    const Ran ran =
        RunSelf({.test = "DISABLED_FindsItsFolderWhenTold",
                 .temp = temp,
                 .descriptors = {{started[1], kStarted}, {go[0], kGo}, {-1, 0}, {-1, 1}, {-1, 2}}},
                [&](pid_t run) {
                    char byte;
                    while (read(started[0], &byte, 1) > 0) {
                    }
                    reaper = WhatTheReaperDoes(run);
                    close(go[1]);
                    told = true;
                });
    close(started[0]);
    if (!told) close(go[1]);
    EXPECT_EQ(reaper, "waits for the run's end");
    EXPECT_TRUE(EndedWell(ran.status)) << "wait status " << ran.status;
    EXPECT_TRUE(std::filesystem::is_empty(temp));
}

// A relative TMPDIR is taken from the working folder, and so is the folder the reaper removes, though the
// reaper works from "/": a namesake of the folder, where the relative path leads from "/" (planted in a
// folder of this test's own), stays.
TEST(TestTempFolder, ARelativeTemporaryFolderIsTakenFromTheWorkingFolder) {
    namespace fs = std::filesystem;
    const fs::path namesakes = MireTest::MakeTempDir("namesakes"), working = MireTest::MakeTempDir("working");
    const fs::path relative = namesakes.relative_path(); // from "/", the namesakes' folder
    fs::create_directories(working / relative);
    const Ran ran = RunSelf({.test = "DISABLED_PlantsANamesakeOfItsFolder",
                             .temp = relative.string(),
                             .folder = working.string(),
                             .settings = {"MIRE_TEST_NAMESAKES=" + namesakes.string()}});
    EXPECT_TRUE(EndedWell(ran.status)) << ran.output;
    EXPECT_TRUE(fs::is_empty(working / relative));
    std::vector<fs::path> planted;
    for (const fs::directory_entry &entry : fs::directory_iterator(namesakes))
        planted.push_back(entry.path() / "kept");
    ASSERT_EQ(planted.size(), 1u) << ran.output;
    EXPECT_TRUE(fs::exists(planted[0])) << planted[0];
}

// CTest ends a test at its time limit with SIGKILL, which no handler sees: the folder goes all the same,
// and the outputs CTest reads end with the process.
TEST(TestTempFolder, GoesWhenTheProcessIsKilled) {
    const std::string temp = MireTest::MakeTempDir("temp");
    int input[2], output[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    const pid_t pid = StartSelf({.test = "DISABLED_WaitsToBeKilled",
                                 .temp = temp,
                                 .descriptors = {{input[0], 0}, {output[1], 1}, {output[1], 2}}});
    ASSERT_GT(pid, 0);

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
