// Helpers shared by every test executable: the per-test temporary home and paths to the source and
// build trees. The home is made by the test main before any test runs and removed at exit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace MireTest {

// The temporary folder that is HOME (and holds XDG_DATA_HOME and XDG_CONFIG_HOME) for this process.
const std::string &TempHome();

// A fresh, empty folder below the temporary home; every call makes a new one.
std::string MakeTempDir(const char *prefix = "dir");

// Whole-file helpers for test fixtures.
std::string ReadFileBytes(const std::string &path);
bool WriteFileBytes(const std::string &path, const std::string &bytes);
// How many bytes this process has read from files so far, as the system counts them (/proc/self/io).
uint64_t BytesReadSoFar();

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const std::string &value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *name_;
    std::optional<std::string> old_;
};

inline std::string SourceDir() {
    return MIRE_SOURCE_DIR;
}
inline std::string BinaryDir() {
    return MIRE_BINARY_DIR;
}

} // namespace MireTest
