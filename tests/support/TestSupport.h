// Helpers shared by every test executable: the per-test temporary home and paths to the source and
// build trees. The home is made by the test main before any test runs and removed at exit.
#pragma once

#include <string>

namespace MireTest {

// The temporary folder that is HOME (and holds XDG_DATA_HOME and XDG_CONFIG_HOME) for this process.
const std::string &TempHome();

// A fresh, empty folder below the temporary home; every call makes a new one.
std::string MakeTempDir(const char *prefix = "dir");

// Whole-file helpers for test fixtures.
std::string ReadFileBytes(const std::string &path);
bool WriteFileBytes(const std::string &path, const std::string &bytes);

inline std::string SourceDir() { return MIRE_SOURCE_DIR; }
inline std::string BinaryDir() { return MIRE_BINARY_DIR; }

} // namespace MireTest
