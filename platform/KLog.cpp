/*
 * Formats log lines into static buffers and sends them to the open file, or to a buffer in memory
 * while there is none. Functions ending in Locked expect the caller to hold gLock, which isn't
 * recursive, so they must not call KLog::write or KLog::close. The signal-safe functions take no
 * lock and use none of those buffers; the atomic gFile is the state they share with the rest.
 */
#include "platform/KLog.h"

#include "host/HostClock.h"
#include "host/HostFiles.h"
#include "host/HostUtf8.h"
#include "platform/KSignalSafeText.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr size_t kPreOpenSize = 8192;
constexpr size_t kMessageSize = 2048; // at most 2047 characters
constexpr size_t kLineSize = 2060;    // at most 2059 characters

// One lock around formatting, writing and the pre-open buffer: the sound and video threads log
// too. All of this is constant-initialised, so logging works during static initialisation.
constinit std::mutex gLock;
constinit std::atomic<int> gFile{Host::kNoFile};
constinit char gPreOpen[kPreOpenSize] = {};
constinit size_t gPreOpenUsed = 0;
constinit char gMessage[kMessageSize] = {};
constinit char gLine[kLineSize] = {};
constinit bool gCloserRegistered = false;

void EmitLocked(const char *bytes, size_t size) {
    const int file = gFile.load(std::memory_order_acquire);
    if (file != Host::kNoFile) {
        Host::WriteRaw(file, bytes, size);
        return;
    }
    // Before the file opens: keep what fits, cutting the line that overflows.
    const size_t room = kPreOpenSize - gPreOpenUsed;
    // With 8190 bytes used, a 40-byte line keeps its first 2; once the buffer is full, nothing
    // more is kept until open empties it.
    const size_t kept = std::min(room, size);
    std::memcpy(gPreOpen + gPreOpenUsed, bytes, kept);
    gPreOpenUsed += kept;
}

void WriteMessageLocked(const char *message) {
    const Host::TimeOfDay now = Host::LocalTimeOfDay();
    const int n =
        std::snprintf(gLine, kLineSize, "%02d:%02d:%02d: %s\n", now.hour, now.minute, now.second, message);
    if (n <= 0) return;
    // snprintf returns the length it wanted, so this is capped to what the buffer holds. The
    // longest message gives 10 + 2047 + 1 = 2058 characters, so its newline still fits.
    EmitLocked(gLine, std::min(static_cast<size_t>(n), kLineSize - 1));
}

void WriteFormattedLocked(const char *format, va_list args) {
    std::vsnprintf(gMessage, kMessageSize, format, args);
    WriteMessageLocked(gMessage);
}

void WriteFormattedLocked(const char *format, ...) __attribute__((format(printf, 1, 2)));
void WriteFormattedLocked(const char *format, ...) {
    va_list args;
    va_start(args, format);
    WriteFormattedLocked(format, args);
    va_end(args);
}

void CloseLocked() {
    if (gFile.load(std::memory_order_acquire) == Host::kNoFile) return;
    // Written while gFile is still set; after the exchange the line would go to the pre-open
    // buffer instead.
    WriteMessageLocked("End log");
    Host::CloseRaw(gFile.exchange(Host::kNoFile));
}

void CloseAtExit() {
    KLog::close();
}

} // namespace

void KLog::open(const wchar_t *path, const char *text1, const char *text2) {
    std::lock_guard<std::mutex> guard(gLock);
    CloseLocked();
    if (!path) return;
    const int file = Host::OpenForWriting(Host::WideToUtf8(path));
    if (file == Host::kNoFile) return;
    // Stored first, so that the start line goes to the file ahead of the buffered lines rather
    // than joining them.
    gFile.store(file, std::memory_order_release);
    WriteFormattedLocked("Start log: %s %s", text1 ? text1 : "(null)", text2 ? text2 : "(null)");
    Host::WriteRaw(file, gPreOpen, gPreOpenUsed);
    gPreOpenUsed = 0;
    // open may run many times, but one exit handler is enough, as close does nothing without an
    // open file.
    if (!gCloserRegistered) {
        gCloserRegistered = true;
        std::atexit(CloseAtExit);
    }
}

void KLog::write(const char *format, ...) {
    if (!format) return;
    std::lock_guard<std::mutex> guard(gLock);
    va_list args;
    va_start(args, format);
    WriteFormattedLocked(format, args);
    va_end(args);
}

void KLog::close() {
    std::lock_guard<std::mutex> guard(gLock);
    CloseLocked();
}

// Taking gLock here could hang for good, because the interrupted thread may be holding it.
void KLog::writeSignalSafe(const char *message) {
    const Host::TimeOfDay now = Host::LocalTimeOfDaySignalSafe();
    KSignalSafeText line;
    line.appendTwoDigits(now.hour).append(":").appendTwoDigits(now.minute).append(":");
    line.appendTwoDigits(now.second).append(": ").append(message).append("\n");
    const int file = gFile.load(std::memory_order_acquire);
    Host::WriteRaw(file != Host::kNoFile ? file : Host::kStandardError, line.text(), line.length());
}

void KLog::closeSignalSafe() {
    if (gFile.load(std::memory_order_acquire) == Host::kNoFile) return;
    writeSignalSafe("End log");
    Host::CloseRaw(gFile.exchange(Host::kNoFile));
}
