// The pending timed events of a scene or a scene object, on the owner's clock (seconds, advanced in
// 10 ms steps). Timers fire at most one per step, the first due in the order they were set; kills are
// queued and applied before the next dispatch. Due times are doubles so that a long session keeps the
// 10 ms resolution. Main thread only.
#pragma once

#include "platform/MireRandom.h"

#include <list>
#include <string>
#include <vector>

namespace Mire {

class SceneTimerList {
public:
    void Set(int timerId, double dueTime, const std::string &name = std::string());
    // Queues a kill when a timer of that id is pending; false otherwise.
    bool Kill(int timerId);
    // Drops every pending timer and queued kill.
    void Clear();
    // The kill queue, last queued first: each removes the first pending timer of its id.
    void ApplyKills();
    // Takes out the first timer due at the clock; false when none is.
    bool TakeDue(double clock, TimerEvent &fired);
    bool IsEmpty() const { return timers.empty(); }
    size_t Count() const { return timers.size(); }
    const std::list<TimerEvent> &Pending() const { return timers; }

    // A clock value counts as reached within this margin, so that due times summed from step times
    // fire on the step they name.
    static constexpr double kClockMargin = 1e-7;
    static bool Reached(double clock, double due) { return clock >= due - kClockMargin; }

private:
    std::list<TimerEvent> timers;
    std::vector<int> killQueue;
};

// A clock that counts 10 ms steps and reads as seconds without summing errors.
class StepClock {
public:
    void Step() { ++steps; }
    double Seconds() const { return double(steps) / 100.0; }
    long long Steps() const { return steps; }

private:
    long long steps = 0;
};

} // namespace Mire
