#include "host/HostSystem.h"

#include "host/HostTextLines.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace Host {

namespace {
std::string Environment(const char *name) {
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

MessageBoxShower messageBoxShower = nullptr;
} // namespace

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    const std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string DataFolderOverride() {
    std::string folder = Environment("MIRE_DATA_DIR");
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string OsDescription() {
    utsname name{};
    if (::uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

bool IsHeadless() {
    if (Environment("MIRE_HEADLESS") == "1") return true;
    const std::string driver = Environment("SDL_VIDEODRIVER");
    if (driver == "offscreen" || driver == "dummy") return true;
    return Environment("DISPLAY").empty() && Environment("WAYLAND_DISPLAY").empty();
}

std::string MissingDisplay() {
    if (Environment("MIRE_HEADLESS") == "1" || !Environment("SDL_VIDEODRIVER").empty()) return std::string();
    if (!Environment("DISPLAY").empty() || !Environment("WAYLAND_DISPLAY").empty()) return std::string();
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (MIRE_HEADLESS=1 runs without a window)";
}

bool ShowMessageBox(const std::string &caption, const std::string &text) {
    const std::string lines = BreakIntoLines(text, kMessageBoxColumns);
    if (messageBoxShower) return messageBoxShower(caption, lines);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), lines.c_str(), nullptr) == 0;
}

void SetMessageBoxShowerForTests(MessageBoxShower shower) {
    messageBoxShower = shower;
}

} // namespace Host
