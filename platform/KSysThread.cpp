#include "platform/KSysThread.h"

#include "host/HostThread.h"

#include <atomic>

// Shared between the object and its thread, so that a thread whose object was deleted from the
// thread itself can still record that it finished.
struct KSysThread::State {
    Routine routine = nullptr;
    void *argument1 = nullptr;
    long argument2 = 0;
    std::atomic<bool> finished{false};
};

KSysThread::KSysThread(Routine routine, void *argument)
    : state(std::make_shared<State>()), thread(std::make_unique<Host::Thread>()) {
    state->routine = routine;
    state->argument1 = argument;
    auto *launch = new std::shared_ptr<State>(state);
    if (!thread->start(&KSysThread::threadEntry, launch)) delete launch;
}

KSysThread::~KSysThread() {
    thread->join();
}

bool KSysThread::started() const {
    return thread->started();
}

bool KSysThread::isFinished() const {
    return state->finished.load(std::memory_order_acquire);
}

void KSysThread::threadEntry(void *launch) {
    auto *owned = static_cast<std::shared_ptr<State> *>(launch);
    const std::shared_ptr<State> keep = *owned;
    delete owned;
    if (keep->routine) keep->routine(keep->argument1, keep->argument2);
    keep->finished.store(true, std::memory_order_release);
}
