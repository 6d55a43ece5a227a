// Test main: every test process runs headless, with a temporary home of its own, so that no test
// touches the user's files, display or sound card. CTest runs each test in its own process.
//
// The process also gets a temporary folder of its own (TMPDIR, and gtest's TEST_TMPDIR), handed on to
// every process it starts: what a test, or a program it runs, leaves there is named when the process
// ends and fails the run, so that the suite leaves nothing in the machine's temporary folder. A process
// a test starts from this executable (a death test, a check in a fresh process) makes its home inside
// its parent's folder and leaves the check to the parent, which removes the whole folder. The folder goes
// however the process ends: a process killed at its time limit (CTest kills with SIGKILL, which no
// handler sees) leaves its removal to a reaper started before the tests. A process that can't make its
// folder (its TMPDIR is missing, say) says why in one line and ends with status 2 before any test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace MireTest {
void SetTempHome(const std::string &home);
}

namespace {

constexpr const char *kRootVariable = "MIRE_TEST_ROOT";

// What is left in the folder, as "name (N bytes)", in name order.
std::vector<std::string> LeftIn(const std::filesystem::path &folder) {
    std::vector<std::string> left;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(folder, ec)) {
        std::uintmax_t bytes = 0;
        std::error_code sizeError;
        for (const auto &inner : std::filesystem::recursive_directory_iterator(entry.path(), sizeError))
            if (inner.is_regular_file(sizeError)) bytes += inner.file_size(sizeError);
        if (entry.is_regular_file(sizeError)) bytes = entry.file_size(sizeError);
        left.push_back(entry.path().filename().string() + " (" + std::to_string(bytes) + " bytes)");
    }
    std::sort(left.begin(), left.end());
    return left;
}

// Removes the folder once this process has ended, whatever way it ends. The reaper is a process of its
// own, in a session of its own and no longer this one's child, so that a kill of this process's tree or
// group misses it; it holds none of the outputs a test runner waits on. It waits for the end of a pipe
// whose writing end only this process holds (closed on exec, so that the programs the tests start don't
// hold it): the system closes that end when this process ends, a SIGKILL included. Started before the
// tests, while this process has no other threads. False when it could not be started.
bool StartFolderReaper(const std::string &folder) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    // A process started with standard descriptors closed gets the pipe there, where the reaper puts the
    // null device: it would read the end of that at once and remove the folder while the tests run.
    for (int &end : ends) {
        if (end > 2) continue;
        const int moved = fcntl(end, F_DUPFD_CLOEXEC, 3);
        close(end);
        end = moved;
    }
    if (ends[0] < 0 || ends[1] < 0) {
        close(ends[0]); // one of them is -1, which close refuses
        close(ends[1]);
        return false;
    }
    const pid_t first = fork();
    if (first == 0) {
        // The reaper is the grandchild; this child ends at once, telling whether it could be made.
        if (const pid_t reaper = fork(); reaper != 0) _exit(reaper < 0 ? 1 : 0);
        setsid();
        close(ends[1]);
        const int null = open("/dev/null", O_RDWR);
        for (int fd = 0; fd <= 2; ++fd)
            dup2(null, fd);
        if (ends[0] > 3) close_range(3, unsigned(ends[0]) - 1, 0);
        close_range(unsigned(ends[0]) + 1, ~0u, 0);
        if (chdir("/") != 0) _exit(1);
        for (char byte;;) {
            const ssize_t got = read(ends[0], &byte, 1);
            if (got == 0 || (got < 0 && errno != EINTR)) break;
        }
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        _exit(0); // no exit handlers: they are the copies of the test process's
    }
    close(ends[0]);
    int status = 1;
    while (first > 0 && waitpid(first, &status, 0) < 0 && errno == EINTR) {
    }
    if (first > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true; // the write end stays open
    close(ends[1]);
    return false;
}

// The machine's temporary folder as std::filesystem::temp_directory_path takes it, with the variable that
// names it: the first of TMPDIR, TMP, TEMP and TEMPDIR that is set, else /tmp.
std::pair<std::string, std::string> MachineTempFolder() {
    for (const char *name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
        if (const char *value = std::getenv(name); value && *value) return {value, name};
    return {"/tmp", "the default"};
}

// The process can't set itself up: says what is wrong in one line and gives the status to end with.
int SetUpFailed(const std::string &what) {
    std::fprintf(stderr, "The tests can't start: %s\n", what.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MIRE_HEADLESS", "1", 0);

    const char *parentRoot = std::getenv(kRootVariable);
    const bool child = parentRoot && *parentRoot && std::filesystem::is_directory(parentRoot);
    std::error_code ec;
    const auto [machineTemp, named] = MachineTempFolder();
    const std::string given = child ? std::string(parentRoot) : machineTemp;
    if (!child && !std::filesystem::is_directory(given, ec))
        return SetUpFailed("the temporary folder " + given + " (" + named + ") can't be used: " +
                           (ec ? ec : std::make_error_code(std::errc::not_a_directory)).message());
    // Absolute: the reaper works from "/", where a relative TMPDIR would name another folder.
    const std::filesystem::path base = std::filesystem::absolute(given, ec);
    if (ec) return SetUpFailed("the temporary folder " + given + " can't be used: " + ec.message());
    std::string pattern = (base / "mire-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return SetUpFailed("no folder of its own could be made in " + base.string() + ": " +
                           std::strerror(errno));
    const std::string root = pattern;
    const std::string home = child ? root : root + "/home";
    const std::string temp = root + "/tmp";
    if (!child) {
        std::filesystem::create_directory(home, ec);
        if (!ec) std::filesystem::create_directory(temp, ec);
        if (ec) return SetUpFailed("the folders of " + root + " could not be made: " + ec.message());
        if (!StartFolderReaper(root))
            std::fprintf(stderr,
                         "Couldn't start the remover of the temporary folder %s; a test killed at its "
                         "time limit leaves it behind.\n",
                         root.c_str());
        setenv("TMPDIR", temp.c_str(), 1);
        setenv("TEST_TMPDIR", temp.c_str(), 1);
        setenv(kRootVariable, root.c_str(), 1);
    }
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_MUSIC_DIR");
    unsetenv("XDG_DESKTOP_DIR");
    MireTest::SetTempHome(home);

    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    if (child) return result; // the parent checks and removes the folder

    const std::vector<std::string> left = LeftIn(temp);
    if (!left.empty()) {
        std::fprintf(stderr, "Left in the temporary folder by the tests of %s:\n", argv[0]);
        for (const std::string &entry : left)
            std::fprintf(stderr, "  %s\n", entry.c_str());
        if (result == 0) result = 1;
    }
    std::filesystem::remove_all(root, ec);
    return result;
}
