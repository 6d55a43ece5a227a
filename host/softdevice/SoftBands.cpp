// Banded drawing. Every recorded job keeps the rows it may touch, so a band skips the jobs outside it
// without looking at them further; a band draws a job with the job's own context, its clip rectangle
// cut to the band's rows.
#include "host/softdevice/SoftBands.h"

#include "host/softdevice/SoftResource.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Host {

using SoftRaster::Vertex;

namespace {

enum class Kind : uint8_t { Triangle, Rect, Line, Point, FillColor, FillDepth };

struct Job {
    Kind kind;
    uint32_t context; // index into contexts (fills: into fills)
    uint32_t first;   // first of its vertices in the pool (3, 2 or 1 of them), or its rectangle
    int top, bottom;  // rows it may touch, bottom exclusive
};

struct Fill {
    uint32_t *pixels;
    float *depth;
    int width, height;
    SoftRect rect;
    uint32_t color;
    float z;
};

// Rows a primitive with these vertices may touch: every pixel centre it covers lies within.
void RowsOf(const Vertex *v, int count, int &top, int &bottom) {
    float lo = v[0].y, hi = v[0].y;
    for (int i = 1; i < count; ++i) {
        lo = std::min(lo, v[i].y);
        hi = std::max(hi, v[i].y);
    }
    // Outside +-1e6 the rasteriser draws nothing; a NaN covers every row, as the rasteriser decides.
    top = lo > -1.0e6f ? static_cast<int>(std::floor(lo)) - 1 : -(1 << 30);
    bottom = hi < 1.0e6f ? static_cast<int>(std::ceil(hi)) + 2 : (1 << 30);
}

} // namespace

struct SoftBands::State {
    int threads = 2;
    std::vector<SoftRaster::Context> contexts;
    std::vector<std::shared_ptr<const SoftResource>> keeps;
    std::vector<Vertex> vertices;
    std::vector<SoftRaster::Rect> rects;
    std::vector<Job> jobs;
    std::vector<Fill> fills;

    // A run starts by raising the generation and ends when no band is still running. Both sides spin a
    // little before they sleep: waking a sleeping thread costs more than a band of a small frame.
    std::mutex mutex;
    std::condition_variable start, finished;
    std::atomic<uint64_t> generation{0};
    std::atomic<int> running{0};
    std::atomic<bool> quit{false};
    std::vector<std::thread> workers;

    void Band(int band) {
        SoftRaster::Context ctx;
        uint32_t current = UINT32_MAX;
        int top = 0, bottom = 0;
        for (const Job &job : jobs) {
            if (job.kind == Kind::FillColor || job.kind == Kind::FillDepth) {
                const Fill &f = fills[job.context];
                SoftRect r = f.rect;
                r.top = std::max(r.top, static_cast<int>(static_cast<int64_t>(f.height) * band / threads));
                r.bottom = std::min(r.bottom, static_cast<int>(static_cast<int64_t>(f.height) * (band + 1) / threads));
                if (r.top >= r.bottom) continue;
                if (job.kind == Kind::FillColor)
                    SoftRaster::FillColor(f.pixels, f.width, r, f.color);
                else
                    SoftRaster::FillDepth(f.depth, f.width, r, f.z);
                continue;
            }
            if (job.context != current) {
                current = job.context;
                ctx = contexts[current];
                top = static_cast<int>(static_cast<int64_t>(ctx.height) * band / threads);
                bottom = static_cast<int>(static_cast<int64_t>(ctx.height) * (band + 1) / threads);
                ctx.clipTop = std::max(ctx.clipTop, top);
                ctx.clipBottom = std::min(ctx.clipBottom, bottom);
            }
            if (ctx.clipTop >= ctx.clipBottom || job.bottom <= top || job.top >= bottom) continue;
            const Vertex *v = vertices.data() + (job.kind == Kind::Rect ? 0 : job.first);
            switch (job.kind) {
            case Kind::Triangle:
                SoftRaster::DrawTriangle(ctx, v[0], v[1], v[2]);
                break;
            case Kind::Rect:
                SoftRaster::DrawRect(ctx, rects[job.first], top, bottom);
                break;
            case Kind::Line:
                SoftRaster::DrawLine(ctx, v[0], v[1]);
                break;
            case Kind::Point:
                SoftRaster::DrawPoint(ctx, v[0]);
                break;
            default:
                break;
            }
        }
    }

    void Work(int band) {
        uint64_t seen = 0;
        for (;;) {
            auto ready = [&] { return quit.load() || generation.load(std::memory_order_acquire) != seen; };
            if (!Spin(ready)) {
                std::unique_lock<std::mutex> lock(mutex);
                start.wait(lock, ready);
            }
            if (quit) return;
            seen = generation.load(std::memory_order_acquire);
            Band(band);
            if (running.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                std::lock_guard<std::mutex> lock(mutex);
                finished.notify_one();
            }
        }
    }

    template <class Ready> static bool Spin(const Ready &ready) {
        for (int i = 0; i < 4000; ++i) {
            if (ready()) return true;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        return ready();
    }

    void Add(Kind kind, uint32_t context, const Vertex *v, int count) {
        Job job{kind, context, static_cast<uint32_t>(vertices.size()), 0, 0};
        RowsOf(v, count, job.top, job.bottom);
        vertices.insert(vertices.end(), v, v + count);
        jobs.push_back(job);
    }
    uint32_t Current() const { return static_cast<uint32_t>(contexts.size() - 1); }
};

SoftBands::SoftBands(int threads) : state_(std::make_unique<State>()) {
    state_->threads = std::max(2, threads);
    for (int band = 1; band < state_->threads; ++band)
        state_->workers.emplace_back([this, band] { state_->Work(band); });
}

SoftBands::~SoftBands() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->quit = true;
    }
    state_->start.notify_all();
    for (std::thread &t : state_->workers)
        t.join();
}

int SoftBands::threads() const {
    return state_->threads;
}

void SoftBands::context(const SoftRaster::Context &ctx, std::initializer_list<std::shared_ptr<const SoftResource>> keep) {
    state_->contexts.push_back(ctx);
    for (const auto &k : keep)
        if (k) state_->keeps.push_back(k);
}

void SoftBands::triangle(const Vertex &a, const Vertex &b, const Vertex &c) {
    const Vertex v[3] = {a, b, c};
    state_->Add(Kind::Triangle, state_->Current(), v, 3);
}

bool SoftBands::quadPair(const Vertex *const first[3], const Vertex *const second[3]) {
    SoftRaster::Rect r;
    bool visible = false;
    if (!SoftRaster::MakeQuadPair(state_->contexts.back(), first, second, r, visible)) return false;
    if (visible) {
        state_->jobs.push_back({Kind::Rect, state_->Current(), static_cast<uint32_t>(state_->rects.size()), r.y0, r.y1});
        state_->rects.push_back(r);
    }
    return true;
}

void SoftBands::line(const Vertex &a, const Vertex &b) {
    const Vertex v[2] = {a, b};
    state_->Add(Kind::Line, state_->Current(), v, 2);
}

void SoftBands::point(const Vertex &a) {
    state_->Add(Kind::Point, state_->Current(), &a, 1);
}

void SoftBands::fillColor(uint32_t *pixels, int width, int height, const SoftRect &r, uint32_t color,
                          std::shared_ptr<const SoftResource> keep) {
    state_->fills.push_back({pixels, nullptr, width, height, r, color, 0});
    state_->jobs.push_back({Kind::FillColor, static_cast<uint32_t>(state_->fills.size() - 1), 0, r.top, r.bottom});
    state_->keeps.push_back(std::move(keep));
}

void SoftBands::fillDepth(float *depth, int width, int height, const SoftRect &r, float z,
                          std::shared_ptr<const SoftResource> keep) {
    state_->fills.push_back({nullptr, depth, width, height, r, 0, z});
    state_->jobs.push_back({Kind::FillDepth, static_cast<uint32_t>(state_->fills.size() - 1), 0, r.top, r.bottom});
    state_->keeps.push_back(std::move(keep));
}

bool SoftBands::pending() const {
    return !state_->jobs.empty();
}

void SoftBands::run() {
    State &s = *state_;
    if (s.jobs.empty()) return;
    s.running.store(s.threads - 1, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.generation.fetch_add(1, std::memory_order_acq_rel);
    }
    s.start.notify_all();
    s.Band(0);
    auto done = [&] { return s.running.load(std::memory_order_acquire) == 0; };
    if (!State::Spin(done)) {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.finished.wait(lock, done);
    }
    s.contexts.clear();
    s.keeps.clear();
    s.vertices.clear();
    s.rects.clear();
    s.jobs.clear();
    s.fills.clear();
}

} // namespace Host
