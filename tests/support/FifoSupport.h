// A FIFO in place of a file, for the tests of readers that must refuse it at once: an ordinary open for
// reading waits for a writer that never comes. The guard below keeps such a reader from hanging the
// test run: it fails the test and lets the reader go instead.
#pragma once

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace MireTest {

inline bool MakeFifo(const std::string &path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// Runs call on a thread of its own and tells whether it returned by itself while nothing ever wrote to
// the FIFO. A call still waiting after a generous bound is let go, and false returned: the FIFO's
// writing end is opened (which doesn't wait, as the waiting reader holds the other end) and closed
// again, so the reader's open returns and a read then finds the end of the data.
inline bool ReturnsWithoutAWriter(const std::string &fifo, const std::function<void()> &call) {
    std::packaged_task<void()> task(call);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    const bool returned = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
    }
    runner.join();
    return returned;
}

} // namespace MireTest
