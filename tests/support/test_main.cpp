// Test main: every test process runs headless, with a temporary home of its own, so that no test
// touches the user's files, display or sound card. CTest runs each test in its own process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace MireTest {
void SetTempHome(const std::string &home);
}

int main(int argc, char **argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MIRE_HEADLESS", "1", 0);

    std::string pattern = (std::filesystem::temp_directory_path() / "mire-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    const std::string home = pattern;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_MUSIC_DIR");
    unsetenv("XDG_DESKTOP_DIR");
    MireTest::SetTempHome(home);

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return result;
}
