/*
 * Turns a fatal signal into a report and then lets the same signal end the process.
 * InstallCrashHandler stores the callback and routes the signals to OnCrashSignal, which takes the
 * crash lock, classifies the signal, walks the stack, names the modules and calls the callback.
 * The report and the module names live in static storage, so a handler needs no heap. CaptureStack
 * shares the walk's naming step and its name table outside of crashes, so a later walk overwrites
 * the names an earlier one returned.
 */
#include "host/HostCrash.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <new>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace Host {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kAltStackSize = kCrashStackSize;
constexpr size_t kNameSize = 260;

std::atomic<CrashHandler> gHandler{nullptr};
std::atomic<long> gLockOwner{0};
alignas(16) char gAltStack[kAltStackSize];
CrashReport gReport;
char gModuleNames[kMaxCrashFrames][kNameSize];
// Also the marker for "not named yet": NameFromMapsLine compares the pointer, not the text, so
// entries must be set to this very array.
const char kUnknownModule[] = "????";

// Thread ids are never 0, which leaves 0 free to mean an unowned crash lock.
long CurrentThreadId() {
    return static_cast<long>(::syscall(SYS_gettid));
}

// Leaves p on the first character that is not a lowercase hex digit: "1f-" gives 31 with p at the
// dash.
uintptr_t ParseHex(const char *&p) {
    uintptr_t value = 0;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            value = value * 16 + static_cast<uintptr_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value = value * 16 + static_cast<uintptr_t>(c - 'a' + 10);
        } else {
            return value;
        }
    }
}

// One line of /proc/self/maps: "start-end perms offset dev inode   path". Names each frame that lies
// in the range after the module's file name.
void NameFromMapsLine(const char *line, const uintptr_t *addresses, const char **modules, int count) {
    const char *p = line;
    const uintptr_t start = ParseHex(p);
    if (*p++ != '-') return;
    const uintptr_t end = ParseHex(p);
    // Anonymous mappings and entries such as [stack] hold no slash and name nothing. When there is
    // one, the search for the last slash below can't fail.
    const char *path = std::strchr(p, '/');
    if (!path) return;
    const char *name = std::strrchr(path, '/') + 1;
    for (int i = 0; i < count; ++i) {
        // The end address is exclusive, and a frame that already has its name is left alone.
        if (modules[i] != kUnknownModule || addresses[i] < start || addresses[i] >= end) continue;
        std::strncpy(gModuleNames[i], name, kNameSize - 1);
        // strncpy writes no terminator when the name fills the space it was given.
        gModuleNames[i][kNameSize - 1] = 0;
        modules[i] = gModuleNames[i];
    }
}

// Names the module of every address by reading /proc/self/maps with plain reads.
void NameModules(const uintptr_t *addresses, const char **modules, int count) {
    for (int i = 0; i < count; ++i)
        modules[i] = kUnknownModule;
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char chunk[4096];
    char line[1024];
    // Kept across reads, because a chunk can end in the middle of a line.
    size_t lineLength = 0;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (chunk[i] != '\n') {
                // Characters past the buffer are dropped up to the newline. The address range
                // stands first on the line, so it survives and only the path is cut.
                if (lineLength + 1 < sizeof line) line[lineLength++] = chunk[i];
                continue;
            }
            line[lineLength] = 0;
            NameFromMapsLine(line, addresses, modules, count);
            lineLength = 0;
        }
    }
    ::close(fd);
}

// The signal alone is too coarse for SIGBUS, SIGFPE and SIGILL, so si_code picks the kind within
// them.
CrashKind KindOf(int signal, int code) {
    switch (signal) {
    case SIGSEGV:
        return CrashKind::AccessViolation;
    case SIGBUS:
        return code == BUS_ADRALN ? CrashKind::Misaligned : CrashKind::InPageError;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV:
            return CrashKind::IntDivideByZero;
        case FPE_INTOVF:
            return CrashKind::IntOverflow;
        case FPE_FLTDIV:
            return CrashKind::FloatDivideByZero;
        case FPE_FLTOVF:
            return CrashKind::FloatOverflow;
        case FPE_FLTUND:
            return CrashKind::FloatUnderflow;
        case FPE_FLTRES:
            return CrashKind::FloatInexact;
        case FPE_FLTSUB:
            return CrashKind::ArrayBounds;
        default:
            return CrashKind::FloatInvalid;
        }
    case SIGILL:
        return (code == ILL_PRVOPC || code == ILL_PRVREG) ? CrashKind::PrivInstruction
                                                          : CrashKind::IllegalInstruction;
    default:
        return CrashKind::Abort;
    }
}

uintptr_t FaultingInstruction(void *context) {
    const auto *uc = static_cast<const ucontext_t *>(context);
#if defined(__x86_64__)
    return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
    (void)uc;
    // Zero means unknown; CollectFrames then stores no instruction address.
    return 0;
#endif
}

// The stack from the faulting instruction outwards: the unwinder's frames before it belong to the
// handler and the signal trampoline.
void CollectFrames(CrashReport &report, uintptr_t pc) {
    // The 16 spare entries make room for the handler's own frames, which are dropped before the
    // limit is applied.
    void *raw[kMaxCrashFrames + 16];
    const int n = ::backtrace(raw, kMaxCrashFrames + 16);
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i) {
        const uintptr_t a = reinterpret_cast<uintptr_t>(raw[i]);
        // An entry one past pc counts as the same frame; the report stores the exact pc either
        // way.
        if (a == pc || a == pc + 1) first = i;
    }
    int count = 0;
    if (first < 0) {
        if (pc != 0) report.addresses[count++] = pc;
        first = n; // the walk could not be matched to the fault: report the instruction alone
    } else {
        // With a walk of handler, trampoline, pc, caller, first is 2 and the report holds pc,
        // caller.
        report.addresses[count++] = pc;
        ++first;
    }
    for (int i = first; i < n && count < kMaxCrashFrames; ++i)
        report.addresses[count++] = reinterpret_cast<uintptr_t>(raw[i]);
    report.frameCount = count;
    NameModules(report.addresses, report.modules, count);
}

// The default action must be back and the signal unblocked before raise: a signal is blocked while
// its handler runs and would otherwise just stay pending. The _exit is reached only if raise
// returns, and gives 139 for signal 11.
[[noreturn]] void EndWithSignal(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void OnCrashSignal(int signal, siginfo_t *info, void *context) {
    // False means this thread is already inside a report, so it ends at once without a second one.
    // Other threads never return from the call.
    if (!EnterCrashLock()) EndWithSignal(signal);
    gReport = CrashReport();
    gReport.kind = KindOf(signal, info ? info->si_code : 0);
    // Only for these two signals is si_addr taken as the data address that was accessed.
    if (info && (signal == SIGSEGV || signal == SIGBUS)) {
        gReport.hasFaultAddress = true;
        gReport.faultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
    }
    CollectFrames(gReport, FaultingInstruction(context));
    if (CrashHandler handler = gHandler.load()) handler(gReport);
    EndWithSignal(signal);
}

} // namespace

bool InstallCrashHandler(CrashHandler handler) {
    // Stored before any signal is routed here, so even the earliest crash finds the callback.
    gHandler.store(handler);
    // backtrace loads the unwinder on first use, which is not safe inside a handler: do it now.
    void *warm[2];
    ::backtrace(warm, 2);

    stack_t stack{};
    stack.ss_sp = gAltStack;
    stack.ss_size = kAltStackSize;
    bool ok = ::sigaltstack(&stack, nullptr) == 0;

    struct sigaction action {};
    action.sa_sigaction = OnCrashSignal;
    // SA_ONSTACK lets the handler run after the normal stack is exhausted; SA_SIGINFO supplies the
    // fault details and the register context.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // While a report is made every crash signal waits, so a fault inside the report ends the process
    // with the default action instead of entering the handler again.
    for (const int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : kSignals)
        ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
    return ok;
}

// Any failure here leaves installed_ false, and the destructor then changes nothing.
ThreadSignalStack::ThreadSignalStack() : memory_(new (std::nothrow) char[kCrashStackSize]) {
    if (!memory_) return;
    stack_t previous{};
    // A null first argument only queries, so the old stack is known before it is replaced.
    if (::sigaltstack(nullptr, &previous) != 0) return;
    stack_t stack{};
    stack.ss_sp = memory_.get();
    stack.ss_size = kCrashStackSize;
    if (::sigaltstack(&stack, nullptr) != 0) return;
    previousBase_ = previous.ss_sp;
    previousSize_ = previous.ss_size;
    // Only the disabled bit matters for restoring; SS_ONSTACK merely reports that the stack is in
    // use.
    previousFlags_ = previous.ss_flags & SS_DISABLE;
    installed_ = true;
}

ThreadSignalStack::~ThreadSignalStack() {
    if (!installed_) return;
    // The memory goes with this object: the thread must not keep pointing at it.
    stack_t previous{};
    previous.ss_sp = previousBase_;
    previous.ss_size = previousSize_;
    previous.ss_flags = previousFlags_;
    if (previousFlags_ & SS_DISABLE) {
        previous.ss_sp = nullptr;
        previous.ss_size = 0;
    }
    ::sigaltstack(&previous, nullptr);
}

bool EnterCrashLock() {
    const long self = CurrentThreadId();
    // A failed exchange writes the current owner into expected. If thread 41 holds the lock, 41
    // calling again sees 41 and gets false, while thread 57 sees 41 and waits.
    long expected = 0;
    if (gLockOwner.compare_exchange_strong(expected, self)) return true;
    if (expected == self) return false;
    // pause returns after each handled signal, hence the loop.
    for (;;)
        ::pause();
}

// Must not be inlined, or the return address read below would no longer be the one into the
// caller.
__attribute__((noinline)) int CaptureStack(uintptr_t *addresses, const char **modules, int maxFrames,
                                           int skip) {
    void *raw[kMaxCrashFrames + 32];
    const int n = ::backtrace(raw, kMaxCrashFrames + 32);
    // Begin at the return into our caller: wrappers around backtrace (a sanitizer's) add frames.
    const uintptr_t intoCaller = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    // Used when no entry matches: it drops just this function's own frame.
    int first = 1;
    for (int i = 0; i < n; ++i) {
        if (reinterpret_cast<uintptr_t>(raw[i]) == intoCaller) {
            first = i;
            break;
        }
    }
    int count = 0;
    // With first 1 and skip 1, a walk of own, A, B, C yields B, C. The kMaxCrashFrames limit holds
    // even for a larger maxFrames, because the name table has no more rows.
    for (int i = first + skip; i < n && count < maxFrames && count < kMaxCrashFrames; ++i)
        addresses[count++] = reinterpret_cast<uintptr_t>(raw[i]);
    NameModules(addresses, modules, count);
    return count;
}

} // namespace Host
