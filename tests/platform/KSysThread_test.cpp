// Threads and re-entrant locks: the finished flag, waiting on delete, deleting a thread object from
// its own thread, and mutual exclusion with nested acquires.
#include "platform/KSysLock.h"
#include "platform/KSysThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Runs body on a helper thread and fails instead of hanging when it does not end in time.
template <class F> bool FinishesInTime(F body) {
    auto done = std::async(std::launch::async, body);
    return done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
}

// The flag stays set once opened, so a Wait that begins after Open returns at once, and the
// predicate sends a spurious wake-up back to waiting.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    void Open() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return open; });
    }
};

TEST(KSysThreadTest, RunsRoutineWithArgumentAndReportsFinished) {
    struct Context {
        void *seen = nullptr;
        long second = -1;
    } context;
    // The lambda captures nothing, so it converts to a plain routine and gets its state through
    // the pointer. No number is passed here and the routine then receives 0; the field starts at
    // -1, so a 0 shows that the routine stored it.
    auto *thread = new KSysThread(
        [](void *arg, long second) {
            static_cast<Context *>(arg)->seen = arg;
            static_cast<Context *>(arg)->second = second;
        },
        &context);
    EXPECT_TRUE(thread->started());
    delete thread; // waits for the routine
    EXPECT_EQ(context.seen, &context);
    EXPECT_EQ(context.second, 0);
}

TEST(KSysThreadTest, FinishedFlagTurnsTrueOnlyAfterTheRoutineReturns) {
    // Declared before the thread and so destroyed after it, because the routine uses the gate
    // while it runs.
    Gate gate;
    KSysThread thread([](void *g, long) { static_cast<Gate *>(g)->Wait(); }, &gate);
    // The routine can't get past Wait until the gate opens, so this holds however the threads are
    // scheduled.
    EXPECT_FALSE(thread.isFinished());
    gate.Open();
    while (!thread.isFinished())
        std::this_thread::yield();
    SUCCEED();
}

TEST(KSysThreadTest, DeleteWaitsForARunningRoutine) {
    struct Context {
        Gate gate;
        std::atomic<bool> returned{false};
    } context;
    auto *thread = new KSysThread(
        [](void *arg, long) {
            auto *c = static_cast<Context *>(arg);
            c->gate.Wait();
            // The yields stretch the time between the gate opening and the flag being set, so a
            // delete that did not wait would probably find it still false.
            for (int i = 0; i < 1000; ++i)
                std::this_thread::yield();
            c->returned = true;
        },
        &context);
    context.gate.Open();
    delete thread;
    EXPECT_TRUE(context.returned);
}

TEST(KSysThreadTest, DeletingFromItsOwnThreadDoesNotWaitForItself) {
    struct Context {
        KSysThread *self = nullptr;
        Gate ready;
        std::promise<void> deleted;
    } context;
    context.self = new KSysThread(
        [](void *arg, long) {
            auto *c = static_cast<Context *>(arg);
            // The routine may start before the new object's address is stored in self. The gate
            // opens only after that assignment, so the pointer is valid below.
            c->ready.Wait();
            delete c->self;
            c->deleted.set_value();
        },
        &context);
    context.ready.Open();
    EXPECT_EQ(context.deleted.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
}

TEST(KSysLockTest, HoldingThreadMayAcquireAgain) {
    KSysLock lock;
    EXPECT_TRUE(FinishesInTime([&] {
        lock.acquire();
        lock.acquire();
        lock.release();
        lock.release();
    }));
}

TEST(KSysLockTest, NestedAcquiresStillExcludeOtherThreads) {
    KSysLock lock;
    long counter = 0; // deliberately not atomic: only the lock protects it
    constexpr int kThreads = 4, kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                lock.acquire();
                lock.acquire();
                const long seen = counter;
                lock.release();
                // Written after the inner release, with the outer acquire still in force. If the
                // first release gave up the lock, another thread could read the same count in
                // between and an increment would be lost; the total must be 4 * 20000 = 80000.
                counter = seen + 1;
                lock.release();
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(counter, static_cast<long>(kThreads) * kRounds);
}

} // namespace
