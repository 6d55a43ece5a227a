// Waits of a test on a process it started (the game's executable): a real process runs meanwhile, so
// they poll instead of stepping a clock. Each wait ends as soon as the process gets there; one that hangs
// reaches the wait's limit, is killed and reaped there, and the watch says where it hung. All the waits
// of one test also share a budget counted from its start, so that a test that starts several slow
// processes fails by itself well before ctest ends it (300 s each).
#pragma once

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace MireTest {

// The limits of the waits for the game's executable, far above its slowest start and end: the sanitizer
// build on a loaded machine takes tens of seconds to start it.
constexpr std::chrono::seconds kGameStartLimit{120}, kGameEndLimit{40};

class ChildWatch {
public:
    using Limit = std::chrono::milliseconds;
    static constexpr std::chrono::seconds kTestBudget{200};

    ChildWatch(pid_t child, std::string name) : child_(child), name_(std::move(name)) {}
    ChildWatch(const ChildWatch &) = delete;
    ChildWatch &operator=(const ChildWatch &) = delete;
    ~ChildWatch() { // a test that stops early leaves no process behind
        if (running_) EndHung("");
    }

    // True once `ready` holds; false when the process ended by itself first, or hung (see hang()).
    // `where` names the wait in the hang's message ("waiting for ...").
    bool Await(const std::string &where, Limit limit, const std::function<bool()> &ready) {
        const auto start = Clock::now();
        const auto budgetEnd = TestBudgetEnd();
        const auto end = std::max(start, std::min(start + limit, budgetEnd));
        while (running_) {
            if (waitpid(child_, &status_, WNOHANG) == child_) {
                running_ = false;
                break;
            }
            if (ready()) return true;
            if (Clock::now() >= end) {
                std::ostringstream said;
                const auto waited = std::chrono::duration_cast<Limit>(end - start);
                said << name_ << " hung " << where << ": killed after " << Seconds(waited) << " s";
                if (budgetEnd < start + limit)
                    said << " (all the waits of the test had " << kTestBudget.count() << " s)";
                EndHung(said.str());
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Waits until the log file holds the line the process writes once it is ready.
    bool AwaitReadyLine(const std::string &log, const std::string &line, Limit limit) {
        return Await("waiting for the ready line \"" + line + "\"", limit,
                     [&] { return ReadFileBytes(log).find(line) != std::string::npos; });
    }

    // Waits for the process to end by itself.
    void AwaitEnd(const std::string &where, Limit limit) {
        Await(where, limit, [] { return false; });
    }

    // Asks the process to end with the signal and waits until it has.
    void EndWith(int signal, Limit limit) {
        if (!running_) return;
        kill(child_, signal);
        AwaitEnd(std::string("after the SIG") + sigabbrev_np(signal), limit);
    }

    bool running() const { return running_; }
    int status() const { return status_; }            // as waitpid gives it, once the process is gone
    const std::string &hang() const { return hang_; } // empty unless a wait reached its limit

private:
    using Clock = std::chrono::steady_clock;

    static Clock::time_point TestBudgetEnd() {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (!test) return Clock::time_point::max();
        using std::chrono::milliseconds;
        const milliseconds started(test->result()->start_timestamp()); // since the epoch, as gtest keeps it
        const auto now =
            std::chrono::duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch());
        return Clock::now() - (now - started) + kTestBudget;
    }

    static double Seconds(Limit waited) { return static_cast<double>((waited.count() + 50) / 100) / 10; }

    void EndHung(std::string said) {
        kill(child_, SIGKILL);
        waitpid(child_, &status_, 0);
        running_ = false;
        hang_ = std::move(said);
    }

    pid_t child_;
    std::string name_;
    bool running_ = true;
    int status_ = 0;
    std::string hang_;
};

} // namespace MireTest
