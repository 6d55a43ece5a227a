// Fatal signals (SEGV, BUS, FPE, ILL, ABRT) turned into a crash report: a handler on an alternate
// stack collects the fault and the return addresses with async-signal-safe means, hands them to the
// engine's report function and ends the process with the signal (a non-zero status).
// Install once from the main thread; everything here may run inside a signal handler.
#pragma once

#include <cstdint>

namespace Host {

constexpr int kMaxCrashFrames = 40;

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

// Installs the signal handlers. False when an alternate stack or a handler could not be set.
bool InstallCrashHandler(CrashHandler handler);

// The crash lock, entered by the first crash report and never left. True for the first caller. A
// caller on another thread blocks for good (the first report ends the process); the owning thread
// calling again gets false at once, so a crash inside a report can't recurse.
bool EnterCrashLock();

// Return addresses of the calling thread, beginning in the caller after skipping `skip` frames, and
// the module of each. Async-signal-safe once InstallCrashHandler or CaptureStack ran once outside a
// signal handler (the unwinder loads lazily). Returns the number of frames.
int CaptureStack(uintptr_t *addresses, const char **modules, int maxFrames, int skip);

} // namespace Host
