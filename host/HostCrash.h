// Fatal signals (SEGV, BUS, FPE, ILL, ABRT) turned into a crash report: a handler on an alternate
// stack collects the fault and the return addresses with async-signal-safe means, hands them to the
// engine's report function and ends the process with the signal (a non-zero status).
// Install once from the main thread; everything here may run inside a signal handler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Host {

constexpr int kMaxCrashFrames = 40;
// Bytes of the alternate stack the handler runs on, on every thread.
constexpr size_t kCrashStackSize = 128 * 1024;

enum class CrashKind {
    AccessViolation,    // SIGSEGV
    Misaligned,         // SIGBUS, misaligned address
    InPageError,        // SIGBUS, other
    ArrayBounds,        // SIGFPE, subscript out of range
    IntDivideByZero,    // SIGFPE
    IntOverflow,        // SIGFPE
    FloatDivideByZero,  // SIGFPE
    FloatOverflow,      // SIGFPE
    FloatUnderflow,     // SIGFPE
    FloatInexact,       // SIGFPE
    FloatInvalid,       // SIGFPE, other
    IllegalInstruction, // SIGILL
    PrivInstruction,    // SIGILL, privileged opcode or register
    Abort,              // SIGABRT
};

struct CrashReport {
    CrashKind kind = CrashKind::Abort;
    bool hasFaultAddress = false; // SEGV and BUS: the data address that was accessed
    uintptr_t faultAddress = 0;
    int frameCount = 0; // from the faulting instruction outwards
    uintptr_t addresses[kMaxCrashFrames] = {};
    const char *modules[kMaxCrashFrames] = {}; // file name of the module, "????" when none
};

// Called on the crashing thread inside the signal handler: async-signal-safe code only.
using CrashHandler = void (*)(const CrashReport &report);

// Installs the signal handlers and the calling thread's alternate stack. False when an alternate
// stack or a handler could not be set.
bool InstallCrashHandler(CrashHandler handler);

// A fault from running out of stack can only be reported on a stack of its own, and such a stack
// belongs to one thread. This gives the calling thread an alternate stack of kCrashStackSize bytes
// for the object's lifetime and puts back the one it had before when it ends. Thread wraps every
// thread's entry in one; make it on the thread it serves.
class ThreadSignalStack {
public:
    ThreadSignalStack();
    ~ThreadSignalStack();
    ThreadSignalStack(const ThreadSignalStack &) = delete;
    ThreadSignalStack &operator=(const ThreadSignalStack &) = delete;
    bool installed() const { return installed_; }

private:
    std::unique_ptr<char[]> memory_;
    void *previousBase_ = nullptr;
    size_t previousSize_ = 0;
    int previousFlags_ = 0;
    bool installed_ = false;
};

// The crash lock, entered by the first crash report and never left. True for the first caller. A
// caller on another thread blocks for good (the first report ends the process); the owning thread
// calling again gets false at once, so a crash inside a report can't recurse.
bool EnterCrashLock();

// Return addresses of the calling thread, beginning in the caller after skipping `skip` frames, and
// the module of each. Async-signal-safe once InstallCrashHandler or CaptureStack ran once outside a
// signal handler (the unwinder loads lazily). Returns the number of frames.
int CaptureStack(uintptr_t *addresses, const char **modules, int maxFrames, int skip);

} // namespace Host
