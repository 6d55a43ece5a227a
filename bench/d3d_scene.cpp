// The standard scene through the Direct3D 9 renderer on the software device against SDL2's own software
// renderer drawing the same work into a window, one thread each, at 1360x768 and 1920x1080: a backdrop
// the size of the window (tiled into textures on our side), 200 alpha-blended 64x64 sprites, 50 rotated
// and scaled sprites and 1,000 small quads in one batch (SDL_RenderGeometry on SDL's side). Both frames
// end presented to their window; SDL's textures are in its own native format (ARGB8888), so it converts
// nothing. Both sides clear each frame. Ratios: SDL2's time over ours, in process CPU time and in real
// time ("ratio d3d_scene_cpu_1360x768 3.73"). SDL is used directly here only for the peer.
#include "bench/BenchTimes.h"
#include "bench/StandardScene.h"
#include "host/softdevice/SoftLibrary.h"
#include "platform/KFactory.h"
#include "platform/KWindow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace StandardScene;

void BM_MireD3D9Scene(benchmark::State &state) {
    MeasureMireScene(state, K_DIRECT3D9, "no Direct3D 9 window", true);
}

void BM_SdlSoftwareRendererScene(benchmark::State &state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    SDL_Window *window = SDL_CreateWindow("peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                          height, SDL_WINDOW_HIDDEN);
    SDL_Renderer *renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        state.SkipWithError("no SDL software renderer");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    {
        SdlScene scene(renderer, width, height);
        for (auto _ : state) {
            scene.draw(true);
            SDL_RenderPresent(renderer);
        }
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

BENCHMARK(BM_MireD3D9Scene)
    ->Args({1360, 768})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_SdlSoftwareRendererScene)
    ->Args({1360, 768})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The frames reach the window through SDL's software renderer on its own framebuffer, so no OpenGL
    // driver is loaded by either side.
    SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
    SDL_setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    // One thread each: SDL's renderer has no other.
    Host::SoftLibrary::SetDrawThreads(1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return 0;
    }
    const BenchTimes times = RunInterleaved(argc, argv, 5);
    PrintSceneRatios(times, "BM_MireD3D9Scene", "BM_SdlSoftwareRendererScene", "SDL2 software renderer", "d3d_scene");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
