// Runs a check in a new process of this test executable that runs only the current test: for behaviour
// of a process that has not yet made a window, opened a log or chosen a renderer, which the tests run
// before it in the same process would already have done.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// MIRE_EXPECT_IN_FRESH_PROCESS({ checks }); a failed check ends the new process with status 1, which
// fails the test here. The new process's own failure messages are not shown: to read them, run the one
// test with MIRE_FRESH_INLINE=1, which runs the checks in this process instead.
#define MIRE_EXPECT_IN_FRESH_PROCESS(...)                                                                    \
    do {                                                                                                     \
        auto mireFreshBody = [&] __VA_ARGS__;                                                                \
        if (std::getenv("MIRE_FRESH_INLINE")) {                                                              \
            mireFreshBody();                                                                                 \
            break;                                                                                           \
        }                                                                                                    \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                      \
        EXPECT_EXIT((mireFreshBody(), std::exit(::testing::Test::HasFailure() ? 1 : 0)),                     \
                    ::testing::ExitedWithCode(0), "");                                                       \
    } while (0)
