/*
 * Holds the process's temporary home and does the file, environment and read-count work behind the
 * test helpers. SetTempHome has to run before MakeTempDir, which puts its folders below that home
 * and numbers them with one counter, so that no two calls in a process share a folder.
 * WriteFileBytes makes missing parent folders first, while ReadFileBytes gives an empty string for
 * a file it can't open.
 */
#include "tests/support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace MireTest {

namespace {
std::string gHome;
}

void SetTempHome(const std::string &home) { gHome = home; }

const std::string &TempHome() { return gHome; }

ScopedEnv::ScopedEnv(const char *name, const std::string &value) : name_(name) {
    if (const char *old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    // An empty optional means the variable was unset, which differs from set but empty, so each
    // case goes back as it was.
    if (old_)
        setenv(name_, old_->c_str(), 1);
    else
        unsetenv(name_);
}

std::string MakeTempDir(const char *prefix) {
    static std::atomic<int> counter{0};
    std::ostringstream name;
    name << gHome << "/" << prefix << "-" << counter++;
    std::filesystem::create_directories(name.str());
    return name.str();
}

std::string ReadFileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string &path, const std::string &bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

uint64_t BytesReadSoFar() {
    const std::string io = ReadFileBytes("/proc/self/io");
    const size_t at = io.find("rchar: ");
    return at == std::string::npos ? 0 : std::stoull(io.substr(at + 7));
}

} // namespace MireTest
