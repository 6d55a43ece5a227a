// The standard scene at 1360x768 and 1920x1080 drawn by the software device and by SDL2's own software
// renderer (SDL_CreateSoftwareRenderer on an SDL_Surface), one thread each, on the same work: an opaque
// backdrop tiled from a 1024x1024 and a 512x1024 texture (at 1360x768 a 1024x768 and a 336x768 piece),
// 200 alpha-blended 64x64 sprites, 50 rotated and scaled bilinear sprites, and 1,000 additive 16x16
// particles tinted by colour. Ratios: SDL2's time over the device's, in process CPU time and in real
// time ("ratio softdevice_one_thread_cpu_1360x768 6.08").
//
// The device also draws the scene banded, on the threads the game draws with, against a reference on
// the same threads in the same run: a plain vectorised kernel that reads and writes only the bytes the
// frame must touch, band by band (rows cut among the threads by their bytes): each pixel of the frame is
// written once by the backdrop (no clear: the backdrop covers it), and of each sprite, rotated sprite
// and particle only the pixels it draws (the span of each row between its first and last texel that
// isn't clear) are read with as many source pixels and written again. A band of the reference stays in
// the caches as a band of the frame does. Ratios: the banded frame's real time as a multiple of the
// reference's ("ratio banded_frame_per_reference_1360x768 2.40"; lower is better), and the same in
// process CPU time of all the threads ("ratio banded_frame_per_reference_cpu_1360x768"), which a loaded
// machine disturbs less: a thread the system keeps waiting for a core adds to the real time only.
#include "host/softdevice/SoftBands.h"
#include "host/softdevice/SoftDevice.h"
#include "host/softdevice/SoftLibrary.h"
#include "host/softdevice/SoftSurface.h"

#include "bench/BenchTimes.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// Whether the frame has this kind of draw: all of them, unless MIRE_BENCH_KINDS names some ("backdrop",
// "sprites", "rotated", "particles", comma-separated), to see what each costs on both sides.
bool Drawn(const char *kind) {
    const char *kinds = std::getenv("MIRE_BENCH_KINDS");
    return !kinds || std::strstr(kinds, kind) != nullptr;
}

const Scene &TheScene() {
    static std::map<std::pair<int, int>, Scene> scenes;
    auto [at, made] = scenes.try_emplace({kWidth, kHeight});
    if (made) {
        if (!Drawn("sprites")) at->second.sprites.clear();
        if (!Drawn("rotated")) at->second.rotated.clear();
        if (!Drawn("particles")) at->second.particles.clear();
    }
    return at->second;
}

// Pieces of the backdrop textures that tile the frame: texture 0 (1024 wide) and 1 (512) in turn.
struct Piece {
    int texture, width, height, x, y;
};
std::vector<Piece> BackdropPieces() {
    std::vector<Piece> pieces;
    if (!Drawn("backdrop")) return pieces;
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
        if (!s.particles.empty()) Particles(s.particles);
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

public:
    uint32_t checksum() const { return static_cast<const uint32_t *>(surface_->pixels)[kWidth * 300 + 700]; }

private:

    SDL_Surface *surface_ = nullptr;
    SDL_Renderer *renderer_ = nullptr;
    SDL_Texture *backdrop0_ = nullptr, *backdrop1_ = nullptr, *sprite_ = nullptr, *rotatedSprite_ = nullptr,
                *particle_ = nullptr;
};

// ---- The reference of the banded frame ---------------------------------------------------------------

// Reads src[0..count) and dst[0..count) and writes dst: a byte-wise average, as little arithmetic as a
// blend can have.
void AverageSse2(uint32_t *dst, const uint32_t *src, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_avg_epu8(a, b));
    }
    for (; i < count; ++i)
        dst[i] = (dst[i] >> 1 & 0x7F7F7F7Fu) + (src[i] >> 1 & 0x7F7F7F7Fu);
}

__attribute__((target("avx2"))) void AverageAvx2(uint32_t *dst, const uint32_t *src, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), _mm256_avg_epu8(a, b));
    }
    AverageSse2(dst + i, src + i, count - i);
}

// The frame's must-touch work as spans of rows, drawn band by band by `threads` threads: the calling one
// and threads - 1 workers. Every thread waits as the device's do, spinning as long, then asleep: a
// reference that spun longer would count CPU time the device's threads no longer spend.
class ReferenceFrame {
public:
    explicit ReferenceFrame(int threads) : threads_(threads), target_(static_cast<size_t>(kWidth) * kHeight) {
        const Scene &s = TheScene();
        std::vector<Span> spans;
        for (const Piece &p : BackdropPieces()) {
            const std::vector<uint32_t> &texture = p.texture == 0 ? s.backdrop0 : s.backdrop1;
            const int pitch = p.texture == 0 ? 1024 : 512;
            for (int y = 0; y < p.height; ++y)
                spans.push_back({p.y + y, p.x, p.width, &texture[static_cast<size_t>(y) * pitch], false});
        }
        for (const Sprite &sp : s.sprites)
            Picture(spans, s.sprite, 64, static_cast<int>(sp.x), static_cast<int>(sp.y));
        for (const Rotated &r : s.rotated) {
            // The sprite's drawn pixels are a disc, whatever the turn: its radius at the rotated scale.
            const float radius = 32 * r.scale;
            for (int y = static_cast<int>(std::floor(r.y - radius)); y <= static_cast<int>(r.y + radius); ++y) {
                const float dy = static_cast<float>(y) + 0.5f - r.y, half2 = radius * radius - dy * dy;
                if (half2 <= 0) continue;
                const float half = std::sqrt(half2);
                const int x0 = static_cast<int>(std::ceil(r.x - half - 0.5f)),
                          x1 = static_cast<int>(std::floor(r.x + half - 0.5f)) + 1;
                const int row = std::clamp(static_cast<int>(dy / r.scale + 32), 0, 63);
                Add(spans, y, x0, x1, &s.sprite[static_cast<size_t>(row) * 64]);
            }
        }
        for (const Particle &p : s.particles)
            Picture(spans, s.particle, 16, static_cast<int>(p.x), static_cast<int>(p.y));

        // Bands of whole rows, cut where the bytes up to them reach each thread's share.
        std::vector<double> rowBytes(static_cast<size_t>(kHeight));
        for (const Span &span : spans) {
            rowBytes[static_cast<size_t>(span.y)] += span.count * (span.blend ? 12.0 : 8.0);
            bytes_ += span.count * (span.blend ? 12.0 : 8.0);
        }
        std::vector<int> bandOfRow(static_cast<size_t>(kHeight));
        double before = 0;
        for (int y = 0; y < kHeight; ++y) {
            bandOfRow[static_cast<size_t>(y)] =
                std::min(threads - 1, static_cast<int>((before + rowBytes[static_cast<size_t>(y)] / 2) * threads / bytes_));
            before += rowBytes[static_cast<size_t>(y)];
        }
        bands_.resize(static_cast<size_t>(threads));
        for (const Span &span : spans)
            bands_[static_cast<size_t>(bandOfRow[static_cast<size_t>(span.y)])].push_back(span);
        average_ = __builtin_cpu_supports("avx2") ? AverageAvx2 : AverageSse2;
        for (int t = 1; t < threads; ++t)
            workers_.emplace_back([this, t] { Work(t); });
    }
    ~ReferenceFrame() {
        stop_ = true;
        generation_.fetch_add(1);
        generation_.notify_all();
        for (std::thread &w : workers_)
            w.join();
    }

    void frame() {
        done_.store(0, std::memory_order_relaxed);
        generation_.fetch_add(1);
        if (sleeping_.load() > 0) generation_.notify_all();
        Draw(0);
        for (;;) {
            const int done = done_.load(std::memory_order_acquire);
            if (done == threads_ - 1) break;
            if (SpinUntil([&] { return done_.load(std::memory_order_acquire) != done; })) continue;
            waiting_.store(true);
            done_.wait(done);
            waiting_.store(false);
        }
    }
    uint32_t checksum() const { return target_[static_cast<size_t>(kWidth) * 300 + 700]; }
    double bytes() const { return bytes_; }

private:
    struct Span {
        int y, x, count;
        const uint32_t *src;
        bool blend;
    };

    // A span of row y from x0 to x1 (cut to the frame) that reads and writes, with its source pixels.
    static void Add(std::vector<Span> &spans, int y, int x0, int x1, const uint32_t *src) {
        if (y < 0 || y >= kHeight) return;
        const int from = std::max(0, x0), to = std::min(kWidth, x1);
        if (to > from) spans.push_back({y, from, to - from, src + (from - x0), true});
    }
    // An unscaled picture at (x, y): each row from its first to its last texel that isn't clear.
    static void Picture(std::vector<Span> &spans, const std::vector<uint32_t> &texels, int size, int x, int y) {
        for (int row = 0; row < size; ++row) {
            const uint32_t *line = &texels[static_cast<size_t>(row) * size];
            int first = 0, last = size - 1;
            while (first < size && line[first] >> 24 == 0)
                ++first;
            while (last >= first && line[last] >> 24 == 0)
                --last;
            if (first <= last) Add(spans, y + row, x + first, x + last + 1, line + first);
        }
    }

    void Draw(int band) {
        for (const Span &span : bands_[static_cast<size_t>(band)]) {
            uint32_t *to = &target_[static_cast<size_t>(span.y) * kWidth + span.x];
            if (span.blend)
                average_(to, span.src, span.count);
            else
                std::memcpy(to, span.src, static_cast<size_t>(span.count) * 4);
        }
    }
    // Whether ready() came true within the device's spin.
    template <class Ready> static bool SpinUntil(const Ready &ready) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(SoftBands::kSpinBeforeSleepUs);
        for (;;) {
            for (int i = 0; i < 64; ++i) {
                if (ready()) return true;
                _mm_pause();
            }
            if (std::chrono::steady_clock::now() >= end) return ready();
        }
    }
    void Work(int band) {
        uint32_t seen = 0;
        for (;;) {
            if (!SpinUntil([&] { return generation_.load(std::memory_order_acquire) != seen; })) {
                sleeping_.fetch_add(1);
                generation_.wait(seen);
                sleeping_.fetch_sub(1);
            }
            seen = generation_.load(std::memory_order_acquire);
            if (stop_) return;
            Draw(band);
            done_.fetch_add(1);
            if (waiting_.load()) done_.notify_all();
        }
    }

    int threads_;
    std::vector<uint32_t> target_;
    std::vector<std::vector<Span>> bands_;
    double bytes_ = 0;
    void (*average_)(uint32_t *, const uint32_t *, int) = nullptr;
    std::vector<std::thread> workers_;
    std::atomic<uint32_t> generation_{0};
    std::atomic<int> done_{0}, sleeping_{0};
    std::atomic<bool> stop_{false}, waiting_{false}; // waiting_: the calling thread sleeps on done_
};

// ---- The runs -----------------------------------------------------------------------------------------

void SetSize(const benchmark::State &state) {
    kWidth = static_cast<int>(state.range(0));
    kHeight = static_cast<int>(state.range(1));
}

template <class Renderer> void Measure(benchmark::State &state, Renderer &r) {
    for (auto _ : state) {
        r.frame();
        benchmark::DoNotOptimize(r.checksum());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The threads the game draws with on this machine.
int BandedThreads() {
    return std::max(2, SoftLibrary::DrawThreads());
}

void RunDevice(benchmark::State &state, int threads) {
    SetSize(state);
    DeviceRenderer r(threads);
    if (!r.ok()) {
        state.SkipWithError("software device unavailable");
        return;
    }
    Measure(state, r);
}

void BM_SoftDevice_StandardScene(benchmark::State &state) {
    RunDevice(state, 1);
}

void BM_SdlSoftwareRenderer_StandardScene(benchmark::State &state) {
    SetSize(state);
    SdlRenderer r;
    if (!r.ok()) {
        state.SkipWithError("SDL software renderer unavailable");
        return;
    }
    Measure(state, r);
}

void BM_SoftDevice_Banded(benchmark::State &state) {
    RunDevice(state, BandedThreads());
    state.counters["threads"] = BandedThreads();
}

void BM_Reference_Banded(benchmark::State &state) {
    SetSize(state);
    ReferenceFrame r(BandedThreads());
    Measure(state, r);
    state.counters["threads"] = BandedThreads();
    state.counters["MB"] = r.bytes() / 1e6;
}

} // namespace

BENCHMARK(BM_SoftDevice_StandardScene)->Args({1360, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_SdlSoftwareRenderer_StandardScene)->Args({1360, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_SoftDevice_Banded)->Args({1360, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Reference_Banded)->Args({1360, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char **argv) {
    const BenchTimes times = RunInterleaved(argc, argv, 5);
    for (const char *size : {"1360/768", "1920/1080"}) {
        std::string label = size;
        label[label.find('/')] = 'x';
        const std::string at = std::string("/") + size + "/";
        const double device = times.Real("BM_SoftDevice_StandardScene" + at),
                     sdl = times.Real("BM_SdlSoftwareRenderer_StandardScene" + at);
        if (device > 0 && sdl > 0) {
            std::printf("standard scene %s, one thread: software device %.3f ms (%.3f ms CPU), SDL2 software "
                        "renderer %.3f ms (%.3f ms CPU)\n",
                        label.c_str(), device, times.Cpu("BM_SoftDevice_StandardScene" + at), sdl,
                        times.Cpu("BM_SdlSoftwareRenderer_StandardScene" + at));
            PrintRatio("softdevice_one_thread_cpu_" + label,
                       times.Cpu("BM_SdlSoftwareRenderer_StandardScene" + at) /
                           times.Cpu("BM_SoftDevice_StandardScene" + at));
            PrintRatio("softdevice_one_thread_wall_" + label, sdl / device);
        }
        const double banded = times.Real("BM_SoftDevice_Banded" + at), reference = times.Real("BM_Reference_Banded" + at);
        if (banded > 0 && reference > 0) {
            const double bandedCpu = times.Cpu("BM_SoftDevice_Banded" + at),
                         referenceCpu = times.Cpu("BM_Reference_Banded" + at);
            std::printf("standard scene %s, %d threads: banded frame %.3f ms (%.3f ms CPU), reference %.3f ms "
                        "(%.3f ms CPU)\n",
                        label.c_str(), BandedThreads(), banded, bandedCpu, reference, referenceCpu);
            PrintRatio("banded_frame_per_reference_" + label, banded / reference);
            PrintRatio("banded_frame_per_reference_cpu_" + label, bandedCpu / referenceCpu);
        }
    }
    return 0;
}
