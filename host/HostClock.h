// Clocks: the monotonic counter behind the engine's millisecond clock, and the local time of day
// that stamps log lines. Every function may be called from any thread.
#pragma once

#include <cstdint>

namespace Host {

// Monotonic counter in ticks (nanoseconds) since an arbitrary start; never goes back.
int64_t MonotonicTicks();
// Ticks per second of MonotonicTicks.
int64_t MonotonicFrequency();

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
};

// The local wall-clock time of day.
TimeOfDay LocalTimeOfDay();

// The same, async-signal-safe: uses the time-zone offset seen by the last LocalTimeOfDay call (UTC
// before the first one). For crash reports written from a signal handler.
TimeOfDay LocalTimeOfDaySignalSafe();

} // namespace Host
