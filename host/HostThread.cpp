/*
 * Puts std::thread and std::recursive_mutex behind private Impl structs and turns a failure to
 * create a thread into a false return. A Thread object runs at most one thread in its life: start
 * records its success for good, and the destructor goes through join.
 */
#include "host/HostThread.h"

#include "host/HostCrash.h"

#include <mutex>
#include <system_error>
#include <thread>

namespace Host {

struct Thread::Impl {
    std::thread thread;
    bool startedOnce = false;
};

Thread::Thread() : impl(std::make_unique<Impl>()) {}

Thread::~Thread() {
    join();
}

bool Thread::start(Entry entry, void *context) {
    if (impl->startedOnce || !entry) return false;
    try {
        impl->thread = std::thread([entry, context] {
            // A local of the new thread, so it exists before entry runs and is destroyed only
            // after entry returns.
            const ThreadSignalStack crashStack;
            entry(context);
        });
    } catch (const std::system_error &) {
        return false;
    }
    // Set only once the thread exists, so a failed start may be tried again.
    impl->startedOnce = true;
    return true;
}

void Thread::join() {
    if (!impl->thread.joinable()) return;
    if (impl->thread.get_id() == std::this_thread::get_id()) {
        impl->thread.detach();
        return;
    }
    impl->thread.join();
}

bool Thread::started() const {
    return impl->startedOnce;
}

bool Thread::isCurrent() const {
    return impl->thread.joinable() && impl->thread.get_id() == std::this_thread::get_id();
}

struct RecursiveLock::Impl {
    std::recursive_mutex mutex;
};

RecursiveLock::RecursiveLock() : impl(std::make_unique<Impl>()) {}

RecursiveLock::~RecursiveLock() = default;

void RecursiveLock::acquire() {
    impl->mutex.lock();
}

void RecursiveLock::release() {
    impl->mutex.unlock();
}

} // namespace Host
