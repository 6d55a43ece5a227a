// Runs one routine on its own thread (the sound refill and video decode threads). The owner polls
// isFinished() and deletes the object, which waits for the routine to return.
#pragma once

#include "platform/KObjectBase.h"

#include <memory>

namespace Host {
class Thread;
}

class KSysThread : public KObjectBase {
public:
    using Routine = void (*)(void *argument1, long argument2);

    // Starts the thread at once; started() is false when it could not be created.
    KSysThread(Routine routine, void *argument);
    // Waits without time limit for the routine to return. Deleted from its own thread, where it
    // could only wait for itself, it lets the thread run on and end by itself instead.
    ~KSysThread() override;
    KSysThread(const KSysThread &) = delete;
    KSysThread &operator=(const KSysThread &) = delete;

    bool started() const;
    // Set by the thread after the routine returned; readable from any thread.
    bool isFinished() const;

private:
    struct State;
    static void threadEntry(void *state);

    std::shared_ptr<State> state;
    std::unique_ptr<Host::Thread> thread;
};
