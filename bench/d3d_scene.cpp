// The standard scene through the Direct3D 9 renderer on the software device against SDL2's own software
// renderer drawing the same work into a window, one thread each, at 1360x768 and 1920x1080: a backdrop
// the size of the window (tiled into textures on our side), 200 alpha-blended 64x64 sprites, 50 rotated
// and scaled sprites and 1,000 small quads in one batch (SDL_RenderGeometry on SDL's side). Both frames
// end presented to their window; SDL's textures are in its own native format (ARGB8888), so it converts
// nothing. Prints frames per second of both and the ratio for each size. SDL is used directly here only
// for the peer.
#include "bench/StandardScene.h"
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

// The size of the frame being measured; set by each run from its arguments.
int kWidth = 1360, kHeight = 768;

// Frames per second of each side, by frame size.
std::map<std::string, double> gMireFps, gSdlFps;

void BM_MireD3D9Scene(benchmark::State &state) {
    MeasureMireScene(state, K_DIRECT3D9, "no Direct3D 9 window");
}

void BM_SdlSoftwareRendererScene(benchmark::State &state) {
    kWidth = int(state.range(0));
    kHeight = int(state.range(1));
    SDL_Window *window = SDL_CreateWindow("peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                          kHeight, SDL_WINDOW_HIDDEN);
    SDL_Renderer *renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        state.SkipWithError("no SDL software renderer");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    {
        SdlScene scene(renderer, kWidth, kHeight);
        for (auto _ : state) {
            scene.draw();
            SDL_RenderPresent(renderer);
        }
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

BENCHMARK(BM_MireD3D9Scene)->Args({1360, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SdlSoftwareRendererScene)
    ->Args({1360, 768})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Notes the frames per second of both runs for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            const double fps = double(run.iterations) / std::max(1e-9, run.real_accumulated_time);
            const std::string name = run.benchmark_name();
            // The arguments end the name: ".../1360/768".
            const size_t cut = name.find('/');
            std::string size = cut == std::string::npos ? "" : name.substr(cut + 1);
            const size_t slash = size.find('/');
            if (slash != std::string::npos) size = size.substr(0, slash) + "x" + size.substr(slash + 1);
            size = size.substr(0, size.find('/'));
            (name.find("Mire") != std::string::npos ? gMireFps : gSdlFps)[size] = fps;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv) {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The frames reach the window through SDL's software renderer on its own framebuffer, so no OpenGL
    // driver is loaded by either side.
    SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
    SDL_setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto &[size, ours] : gMireFps)
        if (gSdlFps.count(size) && gSdlFps[size] > 0)
            std::printf("Scene %s frames per second: ours %.1f, SDL2 software renderer %.1f; ours / SDL2 = %.2f\n",
                        size.c_str(), ours, gSdlFps[size], ours / gSdlFps[size]);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
