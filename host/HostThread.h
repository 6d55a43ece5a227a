// Threads and re-entrant locks for the engine's few worker threads (sound refill, video decode).
// A Thread is owned by the object that started it; a RecursiveLock by whatever data it guards.
// Every call may be made from any thread; nothing here throws.
#pragma once

#include <memory>

namespace Host {

class Thread {
public:
    using Entry = void (*)(void *context);

    Thread();
    ~Thread(); // joins, or detaches when destroyed from the thread itself
    Thread(const Thread &) = delete;
    Thread &operator=(const Thread &) = delete;

    // Starts entry(context) on a new thread. False when the thread can't be created or one was
    // already started by this object.
    bool start(Entry entry, void *context);

    // Waits without time limit for the thread to end. Called from the thread itself it cannot wait
    // for itself: it detaches instead, so the thread runs on and releases itself when it ends.
    // Does nothing when no thread was started or it was already joined.
    void join();

    bool started() const;
    bool isCurrent() const; // true when called on this object's thread

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// A mutual-exclusion lock that the holding thread may take again; each acquire needs its release.
class RecursiveLock {
public:
    RecursiveLock();
    ~RecursiveLock();
    RecursiveLock(const RecursiveLock &) = delete;
    RecursiveLock &operator=(const RecursiveLock &) = delete;

    void acquire(); // blocks until the lock is free or already held by this thread
    void release(); // by the holding thread only

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace Host
