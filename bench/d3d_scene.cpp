// The standard scene through the Direct3D 9 renderer on the software device against SDL2's own software
// renderer drawing the same work into a window, one thread each, at 1360x768 and 1920x1080: a backdrop
// the size of the window (tiled into textures on our side), 200 alpha-blended 64x64 sprites, 50 rotated
// and scaled sprites and 1,000 small quads in one batch (SDL_RenderGeometry on SDL's side). Both frames
// end presented to their window; SDL's textures are in its own native format (ARGB8888), so it converts
// nothing. Prints frames per second of both and the ratio for each size. SDL is used directly here only
// for the peer.
#include "platform/KBatch.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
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

constexpr int kSprite = 64;
constexpr int kBlended = 200, kRotated = 50, kQuads = 1000;

// The size of the frame being measured; set by each run from its arguments.
int kWidth = 1360, kHeight = 768;

std::vector<uint32_t> Backdrop() {
    std::vector<uint32_t> px(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            px[size_t(y) * kWidth + size_t(x)] =
                0xFF000000u | uint32_t((x ^ y) & 0xFF) | uint32_t(y & 0xFF) << 8;
    return px;
}


std::vector<uint32_t> Sprite() {
    std::vector<uint32_t> px(kSprite * kSprite);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            const float d = std::hypot(x - 31.5f, y - 31.5f);
            const uint32_t a = d > 31 ? 0 : uint32_t(255 * (1 - d / 32));
            px[size_t(y * kSprite + x)] = a << 24 | 0x3080E0u;
        }
    return px;
}

// Placement of sprite i of the scene, the same on both sides.
float SpriteX(int i) {
    return float((i * 97) % (kWidth - kSprite));
}
float SpriteY(int i) {
    return float((i * 53) % (kHeight - kSprite));
}

// Frames per second of each side, by frame size.
std::map<std::string, double> gMireFps, gSdlFps;

void BM_MireD3D9Scene(benchmark::State &state) {
    kWidth = int(state.range(0));
    kHeight = int(state.range(1));
    std::unique_ptr<KWindow> window(KFactory::createKWindow(K_DIRECT3D9));
    if (!window || !window->createWindowAndDevice(kWidth, kHeight, 32, true, "bench")) {
        state.SkipWithError("no Direct3D 9 window");
        return;
    }
    window->setMaxFrameRate(-1); // no vertical sync, no pacing
    const auto backdropPixels = Backdrop(), spritePixels = Sprite();
    std::unique_ptr<KGraphic> backdrop(KFactory::createKGraphic()), sprite(KFactory::createKGraphic());
    backdrop->createFromPixelArray(backdropPixels.data(), kWidth, kHeight, true, false, true);
    sprite->createFromPixelArray(spritePixels.data(), kSprite, kSprite, true, true, true);
    sprite->setTextureFiltering(true);
    std::unique_ptr<KBatch> batch(KFactory::createKBatch());
    batch->reserveQuads(kQuads);
    for (auto _ : state) {
        window->setView2D(0, 0, 0, 1, true);
        backdrop->drawImageRect(0, 0, kWidth, kHeight, 0, 0, false, false);
        for (int i = 0; i < kBlended; ++i)
            sprite->drawImageAlpha(0, 0, kSprite, kSprite, int16_t(SpriteX(i)), int16_t(SpriteY(i)), false,
                                   false);
        for (int i = 0; i < kRotated; ++i)
            sprite->drawImageAlphaEx(0, 0, kSprite, kSprite, int16_t(SpriteX(i + 300)),
                                     int16_t(SpriteY(i + 300)), float(i * 7), 0.5f + float(i % 5) * 0.25f, 1,
                                     false, false, 0, 0);
        batch->beginQuads(sprite.get());
        for (int i = 0; i < kQuads; ++i)
            batch->drawImageAlphaEx(0, 0, kSprite, kSprite, float((i * 41) % kWidth),
                                    float((i * 29) % kHeight), 0, 0.125f, 1, false, false, 0, 0);
        batch->flushQuads();
        window->flipBackBuffer(false);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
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
    const auto backdropPixels = Backdrop(), spritePixels = Sprite();
    SDL_Texture *backdrop =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    SDL_UpdateTexture(backdrop, nullptr, backdropPixels.data(), kWidth * 4);
    SDL_SetTextureBlendMode(backdrop, SDL_BLENDMODE_NONE);
    SDL_Texture *sprite =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSprite, kSprite);
    SDL_UpdateTexture(sprite, nullptr, spritePixels.data(), kSprite * 4);
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sprite, SDL_ScaleModeLinear);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(kQuads * 4);
    indices.reserve(kQuads * 6);
    const float q = kSprite * 0.125f;
    for (int i = 0; i < kQuads; ++i) {
        const float x = float((i * 41) % kWidth) + (kSprite - q) / 2,
                    y = float((i * 29) % kHeight) + (kSprite - q) / 2;
        const int base = int(vertices.size());
        const SDL_Color white{255, 255, 255, 255};
        vertices.push_back({{x, y}, white, {0, 0}});
        vertices.push_back({{x + q, y}, white, {1, 0}});
        vertices.push_back({{x + q, y + q}, white, {1, 1}});
        vertices.push_back({{x, y + q}, white, {0, 1}});
        for (int k : {0, 1, 2, 0, 2, 3})
            indices.push_back(base + k);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, backdrop, nullptr, nullptr);
        for (int i = 0; i < kBlended; ++i) {
            const SDL_FRect to{SpriteX(i), SpriteY(i), kSprite, kSprite};
            SDL_RenderCopyF(renderer, sprite, nullptr, &to);
        }
        for (int i = 0; i < kRotated; ++i) {
            const float scale = 0.5f + float(i % 5) * 0.25f, size = kSprite * scale;
            const SDL_FRect to{SpriteX(i + 300) + (kSprite - size) / 2,
                               SpriteY(i + 300) + (kSprite - size) / 2, size, size};
            SDL_RenderCopyExF(renderer, sprite, nullptr, &to, -double(i * 7), nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderGeometry(renderer, sprite, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
        SDL_RenderPresent(renderer);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    SDL_DestroyTexture(sprite);
    SDL_DestroyTexture(backdrop);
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
