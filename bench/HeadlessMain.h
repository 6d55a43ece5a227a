// The main of a benchmark that starts the application: no display and no sound card needed, since the
// software device presents into a window without OpenGL.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

inline int RunHeadlessBenchmarks(int argc, char **argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MIRE_HEADLESS", "1", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
