// The standard scene (StandardScene.h) through our OpenGL renderer against SDL2's own OpenGL renderer
// (render driver "opengl") drawing the same work, at 1360x768 and 1920x1080, on the same OpenGL driver
// in the same run. Neither side clears (the opaque backdrop covers the frame). Both sides present every
// frame (swap) and, on the offscreen video driver, where a swap does not flush, wait for the frame to
// finish as our host does. Textures are in each side's native format and uploaded once. Each side draws
// a few frames before the measured ones, and the measurements are repeated in random order. Ratios:
// SDL2's time a frame over ours, medians of the repetitions, in process CPU time (every thread, the
// driver's rasterising threads included) and in real time ("ratio gl_scene_cpu_1360x768 1.13"). Without
// an OpenGL context (the dummy video driver, no EGL) it says so in one line and measures nothing.
#include "bench/BenchTimes.h"
#include "bench/StandardScene.h"
#include "platform/KFactory.h"
#include "platform/KWindow.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace StandardScene;

bool OffscreenVideo() {
    const char *driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") == 0;
}

// Frames drawn before the measured ones on each side: a new context compiles the driver's code for each
// drawing state it meets first, once, which is no part of the frames a game draws after.
constexpr int kWarmUpFrames = 3;

void BM_MireGLScene(benchmark::State &state) {
    MeasureMireScene(state, K_OPENGL, "no OpenGL window", false, kWarmUpFrames);
}

// SDL's renderer on a window of its own with the same context attributes as ours.
void BM_SdlOpenGLScene(benchmark::State &state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window *window = SDL_CreateWindow("peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer *renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) {
        state.SkipWithError("no SDL opengl renderer");
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        return;
    }
    const auto finish = reinterpret_cast<void(APIENTRY *)()>(SDL_GL_GetProcAddress("glFinish"));
    const bool waitForFrame = OffscreenVideo() && finish;
    {
        SdlScene scene(renderer, width, height);
        const auto frame = [&] {
            scene.draw(false);
            SDL_RenderPresent(renderer);
            if (waitForFrame) finish();
        };
        for (int i = 0; i < kWarmUpFrames; ++i)
            frame();
        for (auto _ : state)
            frame();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

BENCHMARK(BM_MireGLScene)
    ->Args({1360, 768})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_SdlOpenGLScene)
    ->Args({1360, 768})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Whether this video driver gives an OpenGL context at all; the reason when it doesn't.
bool OpenGLAvailable(std::string &reason) {
    SDL_Window *window = SDL_CreateWindow("probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) reason = SDL_GetError();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    return context != nullptr;
}

} // namespace

int main(int argc, char **argv) {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::printf("gl_scene: no video (%s); nothing measured\n", SDL_GetError());
        return 0;
    }
    // The OpenGL library stays loaded for the whole run: each measurement's window would otherwise load
    // and unload the driver, and the leak checker could no longer tell what the driver keeps (suppressed
    // as the system's) from a leak of ours.
    SDL_GL_LoadLibrary(nullptr);
    std::string reason;
    if (!OpenGLAvailable(reason)) {
        std::printf("gl_scene: no OpenGL context with the video driver \"%s\" (%s); nothing measured\n",
                    SDL_GetCurrentVideoDriver(), reason.c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 0;
    }
    const BenchTimes times = RunInterleaved(argc, argv, 5);
    PrintSceneRatios(times, "BM_MireGLScene", "BM_SdlOpenGLScene", "SDL2 opengl renderer", "gl_scene");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
