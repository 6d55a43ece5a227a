#include "platform/KMiscTools.h"

#include "host/HostClock.h"
#include "host/HostCrash.h"
#include "host/HostFiles.h"
#include "host/HostInstanceLock.h"
#include "host/HostSystem.h"
#include "host/HostUtf8.h"
#include "platform/KLog.h"
#include "platform/KResource.h"
#include "platform/KUserInput.h"
#include "platform/KWindow.h"
#include "platform/MireAppData.h"
#include "platform/MireString.h"

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <vector>

namespace {

// Class-wide state, built on first use so that start-up may run from any static initialiser.
struct State {
    bool started = false;
    std::string osDescription;
    std::string dataPath;
    std::wstring dataPathW;
    std::wstring className;
    bool classNameFormed = false;
    KMiscTools::MessageBoxPresenter presenter = nullptr;
    KMiscTools::MessageBoxFallback *fallback = nullptr;
    unsigned boxesShown = 0;
    std::vector<void (*)()> shutdownHooks;
};

State &TheState() {
    static State *state = new State(); // never destroyed: used by static destructors too
    return *state;
}

std::atomic<bool> gTimerStarted{false};

// The counter value at the clock's start, read once whichever thread asks first.
int64_t CounterStart() {
    static const int64_t start = Host::MonotonicTicks();
    return start;
}
std::atomic<KMiscTools::CrashCallback> gCrashCallback{nullptr};

// Platform start-up runs before the entry point, like the rest of static initialisation.
KMiscTools gSystemTools;

struct ExceptionEntry {
    uint32_t code;
    const char *name;
};

constexpr ExceptionEntry kExceptionNames[] = {
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0x80000003, "EXCEPTION_BREAKPOINT"},
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION"},
    {0x80000004, "EXCEPTION_SINGLE_STEP"},
    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
};

// The exception code that stands for each kind of fatal signal. An abort has no code of the table:
// it is the fatal-application-exit status and reports as "UNKNOWN".
uint32_t ExceptionCode(Host::CrashKind kind) {
    switch (kind) {
    case Host::CrashKind::AccessViolation:
        return 0xC0000005;
    case Host::CrashKind::Misaligned:
        return 0x80000002;
    case Host::CrashKind::InPageError:
        return 0xC0000006;
    case Host::CrashKind::ArrayBounds:
        return 0xC000008C;
    case Host::CrashKind::IntDivideByZero:
        return 0xC0000094;
    case Host::CrashKind::IntOverflow:
        return 0xC0000095;
    case Host::CrashKind::FloatDivideByZero:
        return 0xC000008E;
    case Host::CrashKind::FloatOverflow:
        return 0xC0000091;
    case Host::CrashKind::FloatUnderflow:
        return 0xC0000093;
    case Host::CrashKind::FloatInexact:
        return 0xC000008F;
    case Host::CrashKind::FloatInvalid:
        return 0xC0000090;
    case Host::CrashKind::IllegalInstruction:
        return 0xC000001D;
    case Host::CrashKind::PrivInstruction:
        return 0xC0000096;
    case Host::CrashKind::Abort:
        break;
    }
    return 0x40000015;
}

// Inside the signal handler: report through the registered callback, then end the log.
void OnCrash(const Host::CrashReport &report) {
    const uint32_t code = ExceptionCode(report.kind);
    const char *name = KMiscTools::exceptionName(code);
    const bool hasAddress = code == 0xC0000005 && report.hasFaultAddress;
    if (KMiscTools::CrashCallback callback = gCrashCallback.load())
        callback(false, code, name ? name : "UNKNOWN", hasAddress, hasAddress ? report.faultAddress : 0,
                 nullptr, 0, report.frameCount, report.addresses, report.modules);
    KLog::closeSignalSafe();
}

} // namespace

KMiscTools::KMiscTools() {
    initSystem();
}

KMiscTools::~KMiscTools() {
    std::vector<void (*)()> &hooks = TheState().shutdownHooks;
    while (!hooks.empty()) {
        void (*hook)() = hooks.back();
        hooks.pop_back();
        hook();
    }
    KResource::releaseArchives();
}

void KMiscTools::addShutdownHook(void (*hook)()) {
    if (hook) TheState().shutdownHooks.push_back(hook);
}

void KMiscTools::initSystem() {
    State &state = TheState();
    if (state.started) return;
    state.started = true;
    Host::IgnoreFileSizeSignal();

    state.osDescription = Host::OsDescription();
    KLog::write("System: running on %s", state.osDescription.c_str());
    initTimer();

    std::string data = Host::DataFolderOverride();
    if (!data.empty() && !Host::FolderExists(data)) {
        KLog::write("System: MIRE_DATA_DIR '%s' is not a folder, WARNING", data.c_str());
        data.clear();
    }
    if (data.empty()) data = Host::ExecutableFolder();
    state.dataPath = data;
    state.dataPathW = Host::Utf8ToWide(data);
    KLog::write("System: data path is %s", state.dataPath.c_str());

    KResource::createFileSystemArchive();
}

void KMiscTools::initTimer() {
    if (gTimerStarted.exchange(true)) return;
    CounterStart();
    // The monotonic counter is the same on every processor: the main thread stays unbound.
    KLog::write("System: using high-performance counter");
}

uint32_t KMiscTools::getElapsedMs() {
    if (!gTimerStarted.load(std::memory_order_relaxed)) initTimer();
    return elapsedMsFromCounter(CounterStart(), Host::MonotonicTicks(), Host::MonotonicFrequency());
}

uint32_t KMiscTools::elapsedMsFromCounter(int64_t start, int64_t now, int64_t frequency) {
    if (frequency <= 0) return 0;
    const uint64_t ticks = static_cast<uint64_t>(now) - static_cast<uint64_t>(start);
    const uint64_t f = static_cast<uint64_t>(frequency);
    // Whole seconds and the remainder apart, so that no product overflows however long the run.
    const uint64_t ms = ticks / f * 1000 + ticks % f * 1000 / f;
    return static_cast<uint32_t>(ms);
}

std::string KMiscTools::windowsOsName(int major, int minor, bool workstation, const char *servicePack) {
    std::string name = "Windows";
    if (major == 4) {
        name = minor == 0 ? "Windows 95" : minor == 90 ? "Windows ME" : "Windows 98";
    } else if (major == 5) {
        name = minor == 0 ? "Windows 2000" : minor == 2 ? "Windows Server 2003" : "Windows XP";
    } else if (major == 6) {
        if (minor == 0) {
            name = workstation ? "Windows Vista" : "Windows Server 2008";
        } else if (minor == 1) {
            name = workstation ? "Windows 7" : "Windows Server 2008 RC2";
        } else {
            name = "Windows Vista";
        }
    }
    if (servicePack && *servicePack) name = name + " " + servicePack;
    return name;
}

std::string KMiscTools::windowsOsDescription(int major, int minor, int build, const std::string &name) {
    return "Windows " + std::to_string(major) + "." + std::to_string(minor) + " build " +
           std::to_string(build) + " (" + name + ")";
}

const char *KMiscTools::osDescription() {
    return TheState().osDescription.c_str();
}

const char *KMiscTools::dataPath() {
    initSystem();
    return TheState().dataPath.c_str();
}

const wchar_t *KMiscTools::dataPathW() {
    initSystem();
    return TheState().dataPathW.c_str();
}

int KMiscTools::makeBackslashPath(std::wstring &path) {
    for (wchar_t &c : path)
        if (c == L'/') c = L'\\';
    return static_cast<int>(path.size());
}

void KMiscTools::showMessageBox(const char *caption, const char *text) {
    const std::string c = caption ? caption : "", t = text ? text : "";
    ++TheState().boxesShown;
    // Every box is in the log, shown or not: a start that a box ends (a default font that can't be read)
    // sends the player to the log for the reason, with a display as without.
    KLog::write("System: message box '%s': %s", c.c_str(), t.c_str());
    // An end that came from the system (a SIGTERM at log-out) may have nobody left to close a box, and the
    // exit save comes after it. One a person asked for (the window's close, the game's own quit) shows it.
    if (Host::EndSignal() != 0) return;
    const MessageBoxPresenter presenter = TheState().presenter;
    if (!presenter && Host::IsHeadless()) return; // nothing may wait for a person without a display
    // A box behind a full-screen game, or under a hidden cursor, can't be closed: leave full screen
    // (the window returns at its next flip) and show the cursor while the box is up.
    const bool cursorWasHidden = KUserInput::isCursorHidden();
    if (cursorWasHidden) KUserInput::showMouseCursor();
    if (KWindow::currentWindow) KWindow::currentWindow->suspendFullScreen();
    const bool shown = presenter ? presenter(c.c_str(), t.c_str()) : Host::ShowMessageBox(c, t);
    if (cursorWasHidden) KUserInput::hideMouseCursor();
    if (shown) return;
    // The player must learn of it all the same (a save that failed, say). On a full disk the log may
    // hold nothing: the text goes to standard error too, and to the game's own dialog.
    KLog::write("System: couldn't show message box '%s', ERROR", c.c_str()); // its text is logged above
    const std::string line = c + ": " + t + "\n";
    Host::WriteRaw(Host::kStandardError, line.data(), line.size());
    if (MessageBoxFallback *fallback = TheState().fallback) fallback->showFallbackMessageBox(c, t);
}

void KMiscTools::showMessageBoxW(const wchar_t *caption, const wchar_t *text) {
    const std::string c = Host::WideToUtf8(caption ? caption : L""), t = Host::WideToUtf8(text ? text : L"");
    showMessageBox(c.c_str(), t.c_str());
}

void KMiscTools::setMessageBoxPresenter(MessageBoxPresenter presenter) {
    TheState().presenter = presenter;
}

unsigned KMiscTools::messageBoxesShown() {
    return TheState().boxesShown;
}

void KMiscTools::setMessageBoxFallback(MessageBoxFallback *fallback) {
    TheState().fallback = fallback;
}

KMiscTools::MessageBoxFallback *KMiscTools::messageBoxFallback() {
    return TheState().fallback;
}

int KMiscTools::formatStringW(wchar_t *buffer, int capacity, const wchar_t *format, ...) {
    if (!buffer || capacity <= 0) return -1;
    if (!format) {
        buffer[0] = L'\0';
        return -1;
    }
    va_list args;
    va_start(args, format);
    const std::wstring text = Mire::VFormatString(format, args);
    va_end(args);
    const bool fits = text.size() < size_t(capacity);
    const size_t kept = fits ? text.size() : size_t(capacity) - 1;
    text.copy(buffer, kept);
    buffer[kept] = L'\0';
    return fits ? int(kept) : -1;
}

int64_t KMiscTools::getFileWriteTime(const char *path) {
    Host::FileStatus status;
    if (!path || !Host::GetFileStatus(path, status)) return -1;
    return status.modifiedTime;
}

void KMiscTools::listFolder(ListCallback callback, const char *folder) {
    std::vector<Host::FolderEntry> entries;
    if (!callback || !folder || !Host::ListFolder(folder, entries)) return;
    for (const Host::FolderEntry &entry : entries)
        if (!callback(entry.name.c_str(), entry.isFolder, nullptr)) return;
}

void KMiscTools::listFolderW(void *user, ListCallbackW callback, const wchar_t *folder) {
    std::vector<Host::FolderEntry> entries;
    if (!callback || !folder || !Host::ListFolder(Host::WideToUtf8(folder), entries)) return;
    for (const Host::FolderEntry &entry : entries)
        if (!callback(Host::Utf8ToWide(entry.name).c_str(), entry.isFolder, user)) return;
}

bool KMiscTools::checkRunningInstance(const char *identifier) {
    State &state = TheState();
    std::wstring id;
    std::string fileName = "instance-";
    for (const char *p = identifier ? identifier : ""; *p && id.size() < 255; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        id.push_back(static_cast<wchar_t>(c));
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        fileName.push_back(plain ? static_cast<char>(c) : '_');
    }
    state.className = (L"__mire_wclass_" + id + L"__").substr(0, 255);
    state.classNameFormed = true;

    const std::wstring folder = Mire::GetAppDataFolder();
    if (folder.empty()) return false;
    const std::string lockPath = Host::WideToUtf8(folder) + fileName + ".lock";
    switch (Host::AcquireInstanceLock(lockPath)) {
    case Host::InstanceLock::Acquired:
        return false;
    case Host::InstanceLock::HeldElsewhere:
        Host::RequestRaise(lockPath);
        return true;
    case Host::InstanceLock::Failed:
        break;
    }
    KLog::write("System: couldn't lock '%s', WARNING", lockPath.c_str());
    return false;
}

const wchar_t *KMiscTools::runningInstanceClassName() {
    return TheState().className.c_str();
}

bool KMiscTools::takeRaiseRequest() {
    return Host::TakeRaiseRequest();
}

void KMiscTools::setCrashCallback(CrashCallback callback) {
    gCrashCallback.store(callback);
}

bool KMiscTools::installCrashHandler() {
    return Host::InstallCrashHandler(OnCrash);
}

void KMiscTools::fatalAssertion(const char *sourceFile, int line) {
    if (!Host::EnterCrashLock()) std::_Exit(1); // an assertion inside a crash report
    uintptr_t addresses[Host::kMaxCrashFrames];
    const char *modules[Host::kMaxCrashFrames];
    const int frames = Host::CaptureStack(addresses, modules, Host::kMaxCrashFrames, 1);
    const char *file = sourceFile;
    for (const char *p = sourceFile; p && *p; ++p)
        if (*p == '/' || *p == '\\') file = p + 1;
    if (CrashCallback callback = gCrashCallback.load())
        callback(true, 0, nullptr, false, 0, file, line, frames, addresses, modules);
    std::exit(1);
}

const char *KMiscTools::exceptionName(uint32_t code) {
    for (const ExceptionEntry &entry : kExceptionNames)
        if (entry.code == code) return entry.name;
    return nullptr;
}
