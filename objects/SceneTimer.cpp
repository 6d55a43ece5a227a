/*
 * Keeps timers in the order they were set and takes them out by kill or by due time; a kill stays
 * queued until ApplyKills runs.
 */
#include "objects/SceneTimer.h"

namespace Mire {

void SceneTimerList::Set(int timerId, double dueTime, const std::string &name) {
    timers.emplace_back(timerId, dueTime, name);
}

// The timer stays in the list for now, so two kills of one id both return true even if only one
// such timer is pending.
bool SceneTimerList::Kill(int timerId) {
    for (const TimerEvent &timer : timers)
        if (timer.timerId == timerId) {
            killQueue.push_back(timerId);
            return true;
        }
    return false;
}

void SceneTimerList::Clear() {
    timers.clear();
    killQueue.clear();
}

void SceneTimerList::ApplyKills() {
    while (!killQueue.empty()) {
        const int id = killQueue.back();
        killQueue.pop_back();
        for (auto it = timers.begin(); it != timers.end(); ++it)
            if (it->timerId == id) {
                timers.erase(it);
                break;
            }
    }
}

bool SceneTimerList::TakeDue(double clock, TimerEvent &fired) {
    for (auto it = timers.begin(); it != timers.end(); ++it)
        if (Reached(clock, it->dueTime)) {
            fired = std::move(*it);
            timers.erase(it);
            return true;
        }
    return false;
}

} // namespace Mire
