/*
 * Finds the user's folders from environment variables, then the user-dirs.dirs file, then fixed
 * defaults. NamedUserFolder settles which path is meant without looking whether it exists;
 * UserFolderPath reports it only when it is there, while MakeUserFolder creates it first. Without
 * a known home folder, only absolute paths from the environment are left. Nothing is cached, so a
 * changed environment shows at the next call.
 */
#include "host/HostUserFolders.h"

#include "host/HostFiles.h"
#include "host/HostPathResolver.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Host {

namespace {

std::string Environment(const char *name) {
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The home folder; empty when HOME is set to something that is not an absolute path.
std::string HomeFolder() {
    const char *fromEnvironment = std::getenv("HOME");
    std::string home = fromEnvironment ? fromEnvironment : "";
    // Only an unset HOME falls through to the password database; one that is set but empty or
    // relative gives up here.
    if (fromEnvironment && (home.empty() || home[0] != '/')) return {};
    if (home.empty()) {
        passwd entry{};
        passwd *found = nullptr;
        std::vector<char> buffer(16384);
        // getpwuid_r also returns 0 when the user has no entry, hence the test of found. pw_dir
        // points into buffer, so it is copied before the buffer goes.
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir)
            home = found->pw_dir;
    }
    // "/home/user//" becomes "/home/user", while the root "/" stays as it is.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home;
}

bool IsFolderPath(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The value of KEY="..." in user-dirs.dirs: "$HOME/..." or an absolute path; empty when absent.
std::string FromUserDirsFile(const std::string &home, const std::string &key) {
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') config = home + "/.config";
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(config + "/user-dirs.dirs", bytes)) return {};
    const std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t first = line.find_first_not_of(" \t");
        // The "=" is part of the comparison, so a longer key that merely begins with this one
        // doesn't match, and neither does a "#" comment line.
        if (first == std::string::npos || line.compare(first, key.size() + 1, key + "=") != 0) continue;
        std::string value = line.substr(first + key.size() + 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home "/home/user", "$HOME/Music" gives "/home/user/Music"; 5 is the length of
        // "$HOME".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // The first line with the key decides, even when its value is empty.
        return value;
    }
    return {};
}

} // namespace

std::string DataHomeFolder() {
    std::string folder = Environment("XDG_DATA_HOME");
    if (folder.empty() || folder[0] != '/') {
        const std::string home = HomeFolder();
        if (home.empty()) return {};
        folder = home + "/.local/share";
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

namespace {

// The folder the settings name, whether or not it exists; empty when none is named or it is not used.
std::string NamedUserFolder(UserFolder which) {
    // Both tables are indexed by the value of UserFolder, so their order must follow the enum.
    static const char *const kKeys[] = {"XDG_DESKTOP_DIR", "XDG_PICTURES_DIR", "XDG_MUSIC_DIR"};
    static const char *const kDefaults[] = {"Desktop", "Pictures", "Music"};
    const int index = static_cast<int>(which);
    const std::string home = HomeFolder();
    std::string folder = Environment(kKeys[index]);
    if (folder.empty() && !home.empty()) folder = FromUserDirsFile(home, kKeys[index]);
    if (folder.empty() && !home.empty()) folder = home + "/" + kDefaults[index];
    // Stripped before the comparison with home, so that "$HOME/" is also recognised as the home
    // folder itself.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // A folder set to the home folder itself means "not used".
    if (folder.empty() || folder[0] != '/' || folder == home) return {};
    return folder;
}

} // namespace

std::string UserFolderPath(UserFolder which) {
    const std::string folder = NamedUserFolder(which);
    if (folder.empty() || !IsFolderPath(folder)) return {};
    return folder + "/";
}

std::string MakeUserFolder(UserFolder which) {
    const std::string folder = NamedUserFolder(which);
    if (folder.empty()) return {};
    if (!IsFolderPath(folder) && !MakeFolders(folder, 0700)) return {};
    return IsFolderPath(folder) ? folder + "/" : std::string();
}

std::string FontsFolder() {
    // From the most specific to the most general; the first that exists is taken.
    static const char *const kCandidates[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype",
                                              "/usr/share/fonts"};
    for (const char *candidate : kCandidates)
        if (IsFolderPath(candidate)) return std::string(candidate) + "/";
    return {};
}

bool MakePrivateFolder(const std::string &path) {
    if (!MakeFolders(path, 0700)) return false;
    // The explicit chmod sets 0700 whatever mode the folder had before.
    return ::chmod(ResolvePath(path).c_str(), 0700) == 0;
}

} // namespace Host
