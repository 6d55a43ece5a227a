// Test main: every test process runs headless, with a temporary home of its own, so that no test
// touches the user's files, display or sound card. CTest runs each test in its own process.
//
// The process also gets a temporary folder of its own (TMPDIR, and gtest's TEST_TMPDIR), handed on to
// every process it starts: what a test, or a program it runs, leaves there is named when the process
// ends and fails the run, so that the suite leaves nothing in the machine's temporary folder. A process
// a test starts from this executable (a death test, a check in a fresh process) makes its home inside
// its parent's folder and leaves the check to the parent, which removes the whole folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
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

} // namespace

int main(int argc, char **argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MIRE_HEADLESS", "1", 0);

    const char *parentRoot = std::getenv(kRootVariable);
    const bool child = parentRoot && *parentRoot && std::filesystem::is_directory(parentRoot);
    const std::filesystem::path base =
        child ? std::filesystem::path(parentRoot) : std::filesystem::temp_directory_path();
    std::string pattern = (base / "mire-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    const std::string root = pattern;
    const std::string home = child ? root : root + "/home";
    const std::string temp = root + "/tmp";
    std::error_code ec;
    if (!child) {
        std::filesystem::create_directory(home, ec);
        std::filesystem::create_directory(temp, ec);
        if (ec) return 2;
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
