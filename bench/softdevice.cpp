// The standard scene at 1360x768 and 1920x1080 drawn by the software device and by SDL2's own software
// renderer (SDL_CreateSoftwareRenderer on an SDL_Surface), one thread each, on the same work: an opaque
// backdrop tiled from a 1024x1024 and a 512x1024 texture (at 1360x768 a 1024x768 and a 336x768 piece),
// 200 alpha-blended 64x64 sprites, 50 rotated and scaled bilinear sprites, and 1,000 additive 16x16
// particles tinted by colour. Reports frames per second of each and the ratio. The software device
// also draws the scene on every core (banded); that run is set against the memory-bound floor: the
// bytes the scene reads and writes in the frame buffer over the copy bandwidth all cores reach when they
// copy that many bytes between buffers of the same total size.
#include "host/softdevice/SoftDevice.h"
#include "host/softdevice/SoftLibrary.h"
#include "host/softdevice/SoftSurface.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Host;

namespace {

// The frame size of the run being measured.
int kWidth = 1360, kHeight = 768;
constexpr float kPi = 3.1415927f;
constexpr int kCopyRounds = 50;
constexpr double kBeyondCaches = 1024.0 * 1024 * 1024; // bytes moved a round when measuring past the caches

struct Sprite {
    float x, y;
};
struct Rotated {
    float x, y, angle, scale;
};
struct Particle {
    float x, y;
    uint32_t color;
};

// The work of one frame, the same for both renderers.
struct Scene {
    std::vector<uint32_t> backdrop0, backdrop1, sprite, particle;
    std::vector<Sprite> sprites;
    std::vector<Rotated> rotated;
    std::vector<Particle> particles;

    Scene() {
        uint32_t seed = 12345;
        auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        auto fill = [](std::vector<uint32_t> &v, int w, int h, auto f) {
            v.resize(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    v[static_cast<size_t>(y) * w + x] = f(x, y);
        };
        fill(backdrop0, 1024, 1024,
             [](int x, int y) { return 0xFF000000u | (x & 255) << 16 | (y & 255) << 8 | ((x ^ y) & 255); });
        fill(backdrop1, 512, 1024,
             [](int x, int y) { return 0xFF000000u | (y & 255) << 16 | (x & 255) << 8 | ((x + y) & 255); });
        auto blob = [](int size) {
            return [size](int x, int y) {
                const float c = (size - 1) * 0.5f, dx = x - c, dy = y - c;
                const float d = std::sqrt(dx * dx + dy * dy) / (size * 0.5f);
                const uint32_t a = d >= 1 ? 0 : static_cast<uint32_t>((1 - d) * 255);
                return a << 24 | static_cast<uint32_t>(x * 255 / size) << 16 | 0x8000u |
                       static_cast<uint32_t>(y * 255 / size);
            };
        };
        fill(sprite, 64, 64, blob(64));
        fill(particle, 16, 16, blob(16));
        for (int i = 0; i < 200; ++i)
            sprites.push_back(
                {static_cast<float>(next() % (kWidth - 64)), static_cast<float>(next() % (kHeight - 64))});
        for (int i = 0; i < 50; ++i)
            rotated.push_back({static_cast<float>(next() % kWidth), static_cast<float>(next() % kHeight),
                               static_cast<float>(next() % 360),
                               0.5f + static_cast<float>(next() % 100) / 100.0f});
        for (int i = 0; i < 1000; ++i)
            particles.push_back({static_cast<float>(next() % (kWidth - 16)),
                                 static_cast<float>(next() % (kHeight - 16)),
                                 0xC0000000u | (next() & 0xFFFFFF)});
    }
};

const Scene &TheScene() {
    static std::map<std::pair<int, int>, Scene> scenes;
    return scenes[{kWidth, kHeight}];
}

// Pieces of the backdrop textures that tile the frame: texture 0 (1024 wide) and 1 (512) in turn.
struct Piece {
    int texture, width, height, x, y;
};
std::vector<Piece> BackdropPieces() {
    std::vector<Piece> pieces;
    for (int y = 0; y < kHeight; y += 1024)
        for (int x = 0, k = 0; x < kWidth; ++k) {
            const int texture = k % 2, w = std::min(texture == 0 ? 1024 : 512, kWidth - x);
            pieces.push_back({texture, w, std::min(1024, kHeight - y), x, y});
            x += w;
        }
    return pieces;
}

// ---- The software device, driven the way the Direct3D pictures and batches drive it ----------------

struct Vtx {
    float x, y, z;
    uint32_t color;
    float u, v;
};

class DeviceRenderer {
public:
    explicit DeviceRenderer(int threads = 1) {
        auto lib = SoftLibrary::Open(SoftFlavour::Nine);
        SoftPresentParams p;
        p.width = kWidth;
        p.height = kHeight;
        if (!lib || lib->createDevice(p, dev_) != SoftResult::Ok) return;
        dev_->setDrawThreads(threads);
        const Scene &s = TheScene();
        backdrop0_ = Upload(1024, 1024, s.backdrop0);
        backdrop1_ = Upload(512, 1024, s.backdrop1);
        sprite_ = Upload(64, 64, s.sprite);
        particle_ = Upload(16, 16, s.particle);
        dev_->setVertexLayout(kVertexPosition | kVertexDiffuse | kVertexTex1);
        SoftMatrix proj, view;
        proj.m[0] = 2.0f / kWidth;
        proj.m[5] = 2.0f / kHeight;
        view.m[12] = -kWidth / 2.0f;
        view.m[13] = kHeight / 2.0f;
        dev_->setTransform(SoftTransformKind::Projection, proj);
        dev_->setTransform(SoftTransformKind::View, view);
        dev_->renderState().cull = SoftCull::None;
        dev_->stage(0).addressU = dev_->stage(0).addressV = SoftAddress::Clamp;
    }
    bool ok() const { return dev_ != nullptr; }

    void frame() {
        const Scene &s = TheScene();
        dev_->beginScene();
        dev_->clear(nullptr, 0, true, false, 0xFF000000, 1);
        SetBlend(false, SoftBlend::One, SoftBlend::Zero);
        Filter(false);
        for (const Piece &p : BackdropPieces())
            Picture(p.texture == 0 ? backdrop0_ : backdrop1_, 0, 0, static_cast<float>(p.width),
                    static_cast<float>(p.height), static_cast<float>(p.x), static_cast<float>(p.y), 0xFFFFFFFF);
        SetBlend(true, SoftBlend::SrcAlpha, SoftBlend::InvSrcAlpha);
        for (const Sprite &sp : s.sprites)
            Picture(sprite_, 0, 0, 64, 64, sp.x, sp.y, 0xFFFFFFFF);
        Filter(true);
        for (const Rotated &r : s.rotated)
            RotatedPicture(r);
        Filter(false);
        SetBlend(true, SoftBlend::SrcAlpha, SoftBlend::One);
        Particles(s.particles);
        dev_->endScene();
    }

    uint32_t checksum() const { return dev_->backBuffer()->argb()[kWidth * 300 + 700]; }

private:
    std::shared_ptr<SoftTexture> Upload(int w, int h, const std::vector<uint32_t> &argb) {
        std::shared_ptr<SoftTexture> t;
        dev_->createTexture(w, h, 1, SoftFormat::A8R8G8B8, SoftPool::Managed, false, t);
        SoftLockedRect lr;
        t->lock(0, lr);
        for (int y = 0; y < h; ++y)
            std::memcpy(lr.bits + y * lr.pitch, &argb[static_cast<size_t>(y) * w], w * 4u);
        t->unlock(0);
        return t;
    }
    void SetBlend(bool on, SoftBlend s, SoftBlend d) {
        dev_->renderState().blendEnable = on;
        dev_->renderState().srcBlend = s;
        dev_->renderState().destBlend = d;
    }
    void Filter(bool linear) {
        const SoftFilter f = linear ? SoftFilter::Linear : SoftFilter::Point;
        dev_->stage(0).magFilter = dev_->stage(0).minFilter = f;
    }
    // A picture's source rectangle at (x, y), unscaled: a strip of two triangles, half-pixel offset.
    void Picture(const std::shared_ptr<SoftTexture> &t, float sx0, float sy0, float sx1, float sy1, float x,
                 float y, uint32_t color) {
        dev_->setTexture(0, t);
        const float tw = static_cast<float>(t->width()), th = static_cast<float>(t->height());
        const float x0 = x - 0.5f, x1 = x + (sx1 - sx0) - 0.5f, y0 = -(y - 0.5f),
                    y1 = -(y + (sy1 - sy0) - 0.5f);
        const Vtx v[4] = {{x0, y0, 0, color, sx0 / tw, sy0 / th},
                          {x1, y0, 0, color, sx1 / tw, sy0 / th},
                          {x0, y1, 0, color, sx0 / tw, sy1 / th},
                          {x1, y1, 0, color, sx1 / tw, sy1 / th}};
        dev_->draw(SoftPrimitive::TriangleStrip, 2, v, sizeof(Vtx));
    }
    void RotatedPicture(const Rotated &r) {
        dev_->setTexture(0, sprite_);
        const float a = r.angle * kPi / 180, c = std::cos(a), s = std::sin(a);
        SoftMatrix world;
        world.m[0] = c * r.scale;
        world.m[1] = s * r.scale;
        world.m[4] = -s * r.scale;
        world.m[5] = c * r.scale;
        world.m[12] = r.x - 0.5f;
        world.m[13] = -r.y + 0.5f;
        dev_->setTransform(SoftTransformKind::World, world);
        const Vtx v[4] = {{-32, 32, 0, 0xFFFFFFFF, 0, 0},
                          {32, 32, 0, 0xFFFFFFFF, 1, 0},
                          {-32, -32, 0, 0xFFFFFFFF, 0, 1},
                          {32, -32, 0, 0xFFFFFFFF, 1, 1}};
        dev_->draw(SoftPrimitive::TriangleStrip, 2, v, sizeof(Vtx));
        dev_->setTransform(SoftTransformKind::World, SoftMatrix{});
    }
    // One batch of quads in one draw, as the particle batches send them.
    void Particles(const std::vector<Particle> &ps) {
        dev_->setTexture(0, particle_);
        batch_.clear();
        for (const Particle &p : ps) {
            const float x0 = p.x - 0.5f, x1 = p.x + 16 - 0.5f, y0 = -(p.y - 0.5f), y1 = -(p.y + 16 - 0.5f);
            const Vtx tl{x0, y0, 0, p.color, 0, 0}, tr{x1, y0, 0, p.color, 1, 0};
            const Vtx bl{x0, y1, 0, p.color, 0, 1}, br{x1, y1, 0, p.color, 1, 1};
            batch_.insert(batch_.end(), {tl, tr, bl, tr, br, bl});
        }
        dev_->draw(SoftPrimitive::TriangleList, static_cast<uint32_t>(ps.size() * 2), batch_.data(),
                   sizeof(Vtx));
    }

    std::unique_ptr<SoftDevice> dev_;
    std::shared_ptr<SoftTexture> backdrop0_, backdrop1_, sprite_, particle_;
    std::vector<Vtx> batch_;
};

// ---- SDL2's software renderer on the same work ------------------------------------------------------

class SdlRenderer {
public:
    SdlRenderer() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) return;
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) return;
        const Scene &s = TheScene();
        backdrop0_ = Upload(1024, 1024, s.backdrop0, SDL_BLENDMODE_NONE, SDL_ScaleModeNearest);
        backdrop1_ = Upload(512, 1024, s.backdrop1, SDL_BLENDMODE_NONE, SDL_ScaleModeNearest);
        sprite_ = Upload(64, 64, s.sprite, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest);
        rotatedSprite_ = Upload(64, 64, s.sprite, SDL_BLENDMODE_BLEND, SDL_ScaleModeLinear);
        particle_ = Upload(16, 16, s.particle, SDL_BLENDMODE_ADD, SDL_ScaleModeNearest);
    }
    ~SdlRenderer() {
        for (SDL_Texture *t : {backdrop0_, backdrop1_, sprite_, rotatedSprite_, particle_})
            if (t) SDL_DestroyTexture(t);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ok() const { return renderer_ && backdrop0_ && particle_; }

    void frame() {
        const Scene &s = TheScene();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Piece &p : BackdropPieces())
            Copy(p.texture == 0 ? backdrop0_ : backdrop1_, {0, 0, p.width, p.height}, {p.x, p.y, p.width, p.height});
        for (const Sprite &sp : s.sprites)
            Copy(sprite_, {0, 0, 64, 64}, {static_cast<int>(sp.x), static_cast<int>(sp.y), 64, 64});
        for (const Rotated &r : s.rotated) {
            const float size = 64 * r.scale;
            const SDL_FRect dst{r.x - size / 2, r.y - size / 2, size, size};
            // SDL turns clockwise for positive angles; the device counter-clockwise on screen.
            SDL_RenderCopyExF(renderer_, rotatedSprite_, nullptr, &dst, -r.angle, nullptr, SDL_FLIP_NONE);
        }
        for (const Particle &p : s.particles) {
            SDL_SetTextureColorMod(particle_, p.color >> 16 & 255, p.color >> 8 & 255, p.color & 255);
            SDL_SetTextureAlphaMod(particle_, p.color >> 24);
            Copy(particle_, {0, 0, 16, 16}, {static_cast<int>(p.x), static_cast<int>(p.y), 16, 16});
        }
        SDL_RenderFlush(renderer_);
    }

private:
    SDL_Texture *Upload(int w, int h, const std::vector<uint32_t> &argb, SDL_BlendMode blend,
                        SDL_ScaleMode scale) {
        SDL_Texture *t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureScaleMode(t, scale);
        return t;
    }
    void Copy(SDL_Texture *t, SDL_Rect src, SDL_Rect dst) { SDL_RenderCopy(renderer_, t, &src, &dst); }

    SDL_Surface *surface_ = nullptr;
    SDL_Renderer *renderer_ = nullptr;
    SDL_Texture *backdrop0_ = nullptr, *backdrop1_ = nullptr, *sprite_ = nullptr, *rotatedSprite_ = nullptr,
                *particle_ = nullptr;
};

void SetSize(const benchmark::State &state) {
    kWidth = static_cast<int>(state.range(0));
    kHeight = static_cast<int>(state.range(1));
}

void RunDevice(benchmark::State &state, int threads) {
    SetSize(state);
    DeviceRenderer r(threads);
    if (!r.ok()) {
        state.SkipWithError("software device unavailable");
        return;
    }
    for (auto _ : state) {
        r.frame();
        benchmark::DoNotOptimize(r.checksum());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

int Cores() {
    return std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
}

void BM_SoftDevice_StandardScene(benchmark::State &state) {
    RunDevice(state, 1);
}
BENCHMARK(BM_SoftDevice_StandardScene)->Args({1360, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SdlSoftwareRenderer_StandardScene(benchmark::State &state) {
    SetSize(state);
    SdlRenderer r;
    if (!r.ok()) {
        state.SkipWithError("SDL software renderer unavailable");
        return;
    }
    for (auto _ : state)
        r.frame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SdlSoftwareRenderer_StandardScene)
    ->Args({1360, 768})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SoftDevice_Banded(benchmark::State &state) {
    RunDevice(state, Cores());
}
BENCHMARK(BM_SoftDevice_Banded)->Args({1360, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();

// Bytes the scene reads and writes in the frame buffer: the clear and the opaque backdrop write every
// pixel; blended pictures read and write theirs (the part of each inside the frame).
double FrameBufferBytes(int width, int height) {
    const int saved[2] = {kWidth, kHeight};
    kWidth = width;
    kHeight = height;
    const Scene &s = TheScene();
    auto inside = [&](float x, float y, float size) {
        const float w = std::min<float>(x + size, static_cast<float>(width)) - std::max(0.0f, x);
        const float h = std::min<float>(y + size, static_cast<float>(height)) - std::max(0.0f, y);
        return w > 0 && h > 0 ? static_cast<double>(w) * h : 0.0;
    };
    double bytes = 2.0 * width * height * 4;
    for (const Sprite &sp : s.sprites)
        bytes += inside(sp.x, sp.y, 64) * 8;
    for (const Rotated &r : s.rotated) {
        // The rotated square's own area, cut by the frame as its bounding square is.
        const float size = 64 * r.scale, reach = size * 0.7071f * 2;
        const double box = inside(r.x - reach / 2, r.y - reach / 2, reach);
        bytes += (reach > 0 ? box / (static_cast<double>(reach) * reach) : 0) * size * size * 8;
    }
    for (const Particle &p : s.particles)
        bytes += inside(p.x, p.y, 16) * 8;
    kWidth = saved[0];
    kHeight = saved[1];
    return bytes;
}

// Copy bandwidth that `threads` threads reach together when, in one round, they move as many bytes as
// the frame's traffic: each copies its share (half read, half written) from a buffer of its own into
// another. The threads start together and copy `rounds` rounds; the best of five tries, in bytes a
// second.
double CopyBandwidth(int threads, double trafficBytes, int rounds) {
    const size_t share = std::max<size_t>(4096, static_cast<size_t>(trafficBytes / 2 / threads) & ~size_t{63});
    std::vector<std::vector<uint8_t>> from(static_cast<size_t>(threads)), to(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        from[t].assign(share, static_cast<uint8_t>(t));
        to[t].assign(share, 0);
    }
    double best = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::atomic<int> waiting{threads};
        std::vector<double> seconds(static_cast<size_t>(threads));
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                waiting.fetch_sub(1);
                while (waiting.load() > 0) {
                }
                const auto start = std::chrono::steady_clock::now();
                for (int round = 0; round < rounds; ++round) {
                    std::memcpy(to[t].data(), from[t].data(), share);
                    benchmark::ClobberMemory();
                }
                seconds[t] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            });
        for (std::thread &w : workers)
            w.join();
        const double slowest = *std::max_element(seconds.begin(), seconds.end());
        best = std::max(best, 2.0 * static_cast<double>(share) * threads * rounds / slowest);
    }
    return best;
}

// Console output plus the seconds per frame of each run, for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (!run.error_occurred && run.iterations > 0)
                seconds_[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio() const {
        for (const char *size : {"1360/768", "1920/1080"}) {
            const double device = Seconds("BM_SoftDevice_StandardScene", size),
                         sdl = Seconds("BM_SdlSoftwareRenderer_StandardScene", size),
                         banded = Seconds("BM_SoftDevice_Banded", size);
            int w = 0, h = 0;
            std::sscanf(size, "%d/%d", &w, &h);
            if (device > 0 && sdl > 0)
                std::printf("standard scene %dx%d, one thread: software device %.1f fps, SDL2 software renderer "
                            "%.1f fps, ratio %.2f\n",
                            w, h, 1 / device, 1 / sdl, sdl / device);
            if (banded > 0) {
                const double bytes = FrameBufferBytes(w, h);
                std::printf("standard scene %dx%d, %d threads: %.1f fps (%.3f ms); frame-buffer traffic %.1f MB\n", w,
                            h, Cores(), 1 / banded, banded * 1e3, bytes / 1e6);
                // The floor with buffers as large as the frame's traffic (they stay in the caches, as the
                // frame's pixels do), and beside it with buffers beyond the caches.
                for (const double copied : {bytes, kBeyondCaches}) {
                    const int rounds = copied == bytes ? kCopyRounds : 3;
                    const double bandwidth = CopyBandwidth(Cores(), copied, rounds);
                    const double floor = bytes / bandwidth;
                    std::printf("  copy bandwidth %.1f GB/s (%d threads each copying %.2f MB between buffers of "
                                "their own, %.1f MB read plus written a round%s, %d rounds): memory-bound floor "
                                "%.3f ms; floor / frame = %.0f %%\n",
                                bandwidth / 1e9, Cores(), copied / 2 / Cores() / 1e6, copied / 1e6,
                                copied == bytes ? " as the frame moves" : ", beyond the caches", rounds,
                                floor * 1e3, 100 * floor / banded);
                }
            }
        }
    }

    double Seconds(const std::string &name, const std::string &size) const {
        const auto it = seconds_.find(name + "/" + size + "/real_time");
        return it == seconds_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
