/*
 * Reads the monotonic clock as nanosecond ticks and the wall clock as local time of day.
 * LocalTimeOfDay leaves the zone offset in an atomic, and the signal-safe variant adds it to UTC
 * seconds instead of calling localtime_r, which a signal handler may not do.
 */
#include "host/HostClock.h"

#include <atomic>
#include <ctime>
#include <time.h>

namespace Host {

namespace {

// Offset of local time from UTC in seconds, kept for the signal-safe variant.
std::atomic<long> gUtcOffset{0};

TimeOfDay FromSecondsOfDay(long long seconds) {
    seconds %= 86400;
    // A remainder keeps the dividend's sign: -1800 becomes 84600, which gives 23:30:00.
    if (seconds < 0) seconds += 86400;
    TimeOfDay t;
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    return t;
}

} // namespace

int64_t MonotonicTicks() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t MonotonicFrequency() {
    return 1000000000;
}

TimeOfDay LocalTimeOfDay() {
    const time_t now = time(nullptr);
    tm local{};
    // Falls back to UTC and leaves the stored offset as it was.
    if (!localtime_r(&now, &local)) return FromSecondsOfDay(static_cast<long long>(now));
    gUtcOffset.store(local.tm_gmtoff, std::memory_order_relaxed);
    TimeOfDay t;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return t;
}

TimeOfDay LocalTimeOfDaySignalSafe() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return FromSecondsOfDay(static_cast<long long>(ts.tv_sec) + gUtcOffset.load(std::memory_order_relaxed));
}

} // namespace Host
