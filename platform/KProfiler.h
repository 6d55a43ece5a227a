// The profiler: named sections of code timed in application-clock milliseconds. Instrumented code
// appends begin and end events; they are folded into per-section statistics when profiling stops,
// and the time spent folding is left out of the profiled time. Process-wide; main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace Mire {

class Profiler {
public:
    enum EventKind { kBegin = 1, kEnd = 2 };

    static void BeginSession();
    static void EndSession();
    static bool IsActive();
    // "Total Time: ..." and one line per section in name order.
    static std::string GetReport();
    static void ProcessEvents();

    // Appends one event while profiling is active. The name must outlive the session. A full event
    // buffer is folded first.
    static void AddEvent(const char *section, int kind);

    // The application clock in milliseconds; the platform clock until the application sets its own.
    using Clock = uint32_t (*)();
    static void SetClock(Clock clock);
};

} // namespace Mire
