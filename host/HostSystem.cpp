#include "host/HostSystem.h"

#include "host/HostTextLines.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <limits.h>
#include <mutex>
#include <sys/utsname.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace Host {

namespace {
std::string Environment(const char *name) {
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

MessageBoxShower messageBoxShower = nullptr;

// The signals that end the game. The game's own handler (CatchEndSignals) turns them into the window's close
// at the next pump, which the main thread can't reach while it waits on a box.
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr size_t kEndSignalCount = std::size(kEndSignals);

// The first end signal since the start (or ForgetEndSignal), and whether the window was told of the last.
// Set inside the signal handler (std::atomic<int> is lock-free, asserted below), read by any thread.
std::atomic<int> gFirstEndSignal{0};
std::atomic<bool> gEndSignalPending{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set inside a signal handler");

void OnGameEndSignal(int signal) {
    gEndSignalPending.store(true);
    int none = 0;
    gFirstEndSignal.compare_exchange_strong(none, signal);
}

// The first end signal that came while a box was asked for; 0 while none did.
std::atomic<int> gEndSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set inside a signal handler");
struct sigaction gPreviousAction[kEndSignalCount];
struct sigaction gOwnAction;

// Whether a handler of someone's catches the signal (sa_handler and sa_sigaction share their place).
bool Caught(const struct sigaction &action) {
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

void OnEndSignal(int signal, siginfo_t *info, void *context) {
    const int savedErrno = errno;
    int none = 0;
    gEndSignal.compare_exchange_strong(none, signal);
    for (size_t i = 0; i < kEndSignalCount; ++i) {
        if (kEndSignals[i] != signal) continue;
        // Whoever caught the signal before still hears of it: SDL's quit and the hang-up stay pending, and
        // the game ends at its next pump as it would have without the box.
        const struct sigaction &previous = gPreviousAction[i];
        if (!Caught(previous)) continue;
        if (previous.sa_flags & SA_SIGINFO)
            previous.sa_sigaction(signal, info, context);
        else
            previous.sa_handler(signal);
    }
    // A handler called before may put itself back with signal(), over this one, which must stay until the box
    // returns.
    ::sigaction(signal, &gOwnAction, nullptr);
    errno = savedErrno;
}

// The processes a thread started and has not reaped yet (pids, at most `capacity`); false when the system
// doesn't list them. No allocation: read beside a fork.
bool ReadChildren(pid_t thread, pid_t *children, size_t capacity, size_t &count) {
    count = 0;
    char path[64], text[1024];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/children", static_cast<int>(thread));
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    const ssize_t n = ::read(file, text, sizeof text - 1);
    ::close(file);
    if (n < 0) return false;
    text[n] = '\0';
    for (char *p = text; *p && count < capacity;) {
        char *end = nullptr;
        const long pid = std::strtol(p, &end, 10);
        if (end == p) break;
        children[count++] = static_cast<pid_t>(pid);
        p = end;
    }
    return true;
}

// For the time of one box: the end signals come here first, and once one came (or an end was already
// asked for) the box's processes are killed, so that the box returns at once and the game ends as it
// would have without it. A box nobody closes (a SIGTERM at log-out, a session whose person is gone) would
// hold back the exit, and its save, until someone did. Main thread.
class EndWatch {
public:
    EndWatch() : thread_(::gettid()) {
        ReadChildren(thread_, before_, kMaxChildren, beforeCount_);
        gEndSignal.store(0);
        gOwnAction = {};
        gOwnAction.sa_sigaction = OnEndSignal;
        sigemptyset(&gOwnAction.sa_mask);
        for (int signal : kEndSignals)
            sigaddset(&gOwnAction.sa_mask, signal);
        gOwnAction.sa_flags = SA_SIGINFO | SA_RESTART;
        for (size_t i = 0; i < kEndSignalCount; ++i) {
            // A signal the game was started to ignore (nohup) ends nothing, the box neither.
            if (::sigaction(kEndSignals[i], nullptr, &gPreviousAction[i]) != 0 ||
                gPreviousAction[i].sa_handler == SIG_IGN)
                continue;
            installed_[i] = ::sigaction(kEndSignals[i], &gOwnAction, nullptr) == 0;
        }
    }
    ~EndWatch() {
        if (watcher_.joinable()) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                stop_ = true;
            }
            woken_.notify_one();
            watcher_.join();
        }
        const int signal = gEndSignal.load();
        for (size_t i = 0; i < kEndSignalCount; ++i) {
            if (!installed_[i]) continue;
            ::sigaction(kEndSignals[i], &gPreviousAction[i], nullptr);
            // Nobody caught it before: it does what it does by default (ends the process), the box gone.
            if (kEndSignals[i] == signal && !Caught(gPreviousAction[i])) ::raise(signal);
        }
    }
    EndWatch(const EndWatch &) = delete;
    EndWatch &operator=(const EndWatch &) = delete;

    bool endAsked() const { return gEndSignal.load() != 0; }

    // From now until the watch ends: within about 20 ms of an end signal, and for as long as the box is
    // asked for after it (the signal may come between the check and the box's fork), every process this
    // thread started since the watch began is killed. Without a thread to spare, the box waits for a
    // person as it did before.
    void start() {
        try {
            watcher_ = std::thread([this] {
                std::unique_lock<std::mutex> lock(mutex_);
                while (!woken_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; }))
                    if (endAsked()) killNewChildren();
            });
        } catch (const std::system_error &) {
        }
    }

private:
    static constexpr size_t kMaxChildren = 64;

    void killNewChildren() const {
        pid_t now[kMaxChildren];
        size_t count = 0;
        if (!ReadChildren(thread_, now, kMaxChildren, count)) return;
        for (size_t i = 0; i < count; ++i)
            if (std::find(before_, before_ + beforeCount_, now[i]) == before_ + beforeCount_)
                ::kill(now[i], SIGKILL); // the box's process has the game's handlers: only this ends it
    }

    const pid_t thread_;
    pid_t before_[kMaxChildren];
    size_t beforeCount_ = 0;
    bool installed_[kEndSignalCount] = {};
    std::thread watcher_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool stop_ = false;
};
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

void CatchEndSignals() {
    // SDL would catch SIGTERM and SIGINT as a quit of its own, which looks like the window's close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (const int signal : kEndSignals) {
        // Only where nobody chose otherwise: a game started with hang-ups ignored keeps ignoring them.
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = OnGameEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

int EndSignal() {
    return gFirstEndSignal.load();
}

void ForgetEndSignal() {
    gFirstEndSignal.store(0);
    gEndSignalPending.store(false);
}

bool TakeEndSignalRequest() {
    return gEndSignalPending.exchange(false);
}

bool ShowMessageBox(const std::string &caption, const std::string &text) {
    const std::string lines = BreakIntoLines(text, kMessageBoxColumns);
    // The handlers come first: an end asked for after the check is seen by the watch, one before it by
    // the check.
    EndWatch watch;
    if (watch.endAsked() || EndSignal() != 0) return true;
    watch.start();
    const bool shown = messageBoxShower ? messageBoxShower(caption, lines)
                                        : SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(),
                                                                   lines.c_str(), nullptr) == 0;
    return shown || watch.endAsked();
}

void SetMessageBoxShowerForTests(MessageBoxShower shower) {
    messageBoxShower = shower;
}

} // namespace Host
