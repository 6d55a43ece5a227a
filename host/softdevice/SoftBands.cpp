// Banded drawing. A recorded draw is cut into runs of primitives (SoftGeometry::kRun); a run is set up
// (vertices processed, primitives kept with the rows they may touch) by whichever thread takes it first,
// and each band then draws the runs in order, skipping what lies outside its rows, with the draw's own
// context cut to the band's rows. There are more bands than threads, taken one after another by whichever
// thread is free, so a thread the system holds back delays the frame by one band at most.
#include "host/softdevice/SoftBands.h"

#include "host/softdevice/SoftResource.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Host {

using SoftRaster::Vertex;

namespace {

constexpr int kBandsPerThread = 2;

enum class Kind : uint8_t { Triangle, Quad, Rect, Line, Point };

struct Job {
    Kind kind;
    uint32_t first; // first of its vertices in the run (3, 4, 2 or 1 of them), or its rectangle
    int top, bottom; // rows it may touch, bottom exclusive
};

struct Fill {
    uint32_t *pixels;
    float *depth;
    int width, height;
    SoftRect rect;
    uint32_t color;
    float z;
};

struct DrawRecord {
    uint32_t context;
    int32_t lighting; // index into the lightings, or -1
    SoftPrimitive primitive;
    uint32_t stride;
    size_t offset; // of vertex 0 in the copied vertex bytes
    SoftGeometry::Setup setup;
};

// One run of a draw's primitives, or one fill. Its output is written once, by the thread that sets it up.
struct Run {
    static constexpr uint32_t kFill = UINT32_MAX;
    uint32_t draw = 0; // index into the draws, or kFill
    uint32_t first = 0, count = 0; // primitives of the draw; for a fill, `first` is its index
    std::atomic<int> state{0};     // 0 to set up, 1 being set up, 2 ready
    std::vector<Vertex> vertices;
    std::vector<SoftRaster::Rect> rects;
    std::vector<Job> jobs;
    int top = 0, bottom = 0; // rows of all its jobs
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

// Keeps what vertex processing gives in a run.
class Recorder final : public SoftGeometry::Sink {
public:
    Recorder(Run &run, const SoftRaster::Context &ctx) : run_(run), ctx_(ctx) {}
    void triangle(const Vertex &a, const Vertex &b, const Vertex &c) override {
        const Vertex v[3] = {a, b, c};
        add(Kind::Triangle, v, 3);
    }
    bool pair(const Vertex *const first[3], const Vertex *const second[3]) override {
        SoftRaster::Pair pair;
        if (!SoftRaster::MakePair(ctx_, first, second, pair)) return false;
        if (pair.kind == SoftRaster::Pair::Rectangle) {
            const SoftRaster::Rect &r = pair.rect;
            run_.jobs.push_back({Kind::Rect, static_cast<uint32_t>(run_.rects.size()), r.y0, r.y1});
            run_.rects.push_back(r);
        } else if (pair.kind == SoftRaster::Pair::Quad) {
            add(Kind::Quad, pair.quad, 4);
        }
        return true;
    }
    void line(const Vertex &a, const Vertex &b) override {
        const Vertex v[2] = {a, b};
        add(Kind::Line, v, 2);
    }
    void point(const Vertex &a) override { add(Kind::Point, &a, 1); }

private:
    void add(Kind kind, const Vertex *v, int count) {
        Job job{kind, static_cast<uint32_t>(run_.vertices.size()), 0, 0};
        RowsOf(v, count, job.top, job.bottom);
        run_.vertices.insert(run_.vertices.end(), v, v + count);
        run_.jobs.push_back(job);
    }
    Run &run_;
    const SoftRaster::Context &ctx_;
};

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

struct SoftBands::State {
    int threads = 2, bands = 8;
    // What is recorded.
    std::vector<SoftRaster::Context> contexts;
    std::vector<std::shared_ptr<const SoftResource>> keeps;
    std::vector<DrawRecord> draws;
    std::vector<SoftGeometry::Lighting> lightings;
    std::vector<uint8_t> bytes;
    std::vector<Fill> fills;
    std::vector<std::unique_ptr<Run>> runs; // the first runCount are in use; the rest wait for reuse
    uint32_t runCount = 0;

    // A run of the bands: open while the threads may join it; every thread takes runs to set up, then
    // bands to draw, from the shared counters.
    std::mutex mutex;
    std::condition_variable start, finished;
    std::atomic<uint64_t> generation{0};
    std::atomic<bool> open{false}, quit{false};
    std::atomic<int> active{0};
    std::atomic<uint32_t> nextSetup{0}, nextBand{0}, bandsDone{0};
    std::vector<std::thread> workers;

    Run &NewRun() {
        if (runCount == runs.size()) runs.push_back(std::make_unique<Run>());
        Run &run = *runs[runCount++];
        run.vertices.clear();
        run.rects.clear();
        run.jobs.clear();
        return run;
    }

    void SetUp(Run &run) {
        const DrawRecord &d = draws[run.draw];
        Recorder sink(run, contexts[d.context]);
        SoftGeometry::Process(d.setup, d.lighting >= 0 ? &lightings[static_cast<size_t>(d.lighting)] : nullptr,
                              d.primitive, run.first, run.count, bytes.data() + d.offset, d.stride, sink);
        run.top = 1 << 30;
        run.bottom = -(1 << 30);
        for (const Job &job : run.jobs) {
            run.top = std::min(run.top, job.top);
            run.bottom = std::max(run.bottom, job.bottom);
        }
    }
    // Sets the run up unless another thread has taken it; false when it has.
    bool Claim(Run &run) {
        int expected = 0;
        if (!run.state.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) return false;
        SetUp(run);
        run.state.store(2, std::memory_order_release);
        return true;
    }

    void Band(int band) {
        SoftRaster::Context ctx;
        uint32_t current = UINT32_MAX; // the context in ctx
        uint32_t rowsOf = UINT32_MAX;  // the context whose rows top .. bottom - 1 are the band's
        int top = 0, bottom = 0;
        for (uint32_t i = 0; i < runCount; ++i) {
            Run &run = *runs[i];
            if (run.draw == Run::kFill) {
                const Fill &f = fills[run.first];
                SoftRect r = f.rect;
                r.top = std::max(r.top, static_cast<int>(static_cast<int64_t>(f.height) * band / bands));
                r.bottom = std::min(r.bottom, static_cast<int>(static_cast<int64_t>(f.height) * (band + 1) / bands));
                if (r.top >= r.bottom) continue;
                if (f.pixels)
                    SoftRaster::FillColor(f.pixels, f.width, r, f.color);
                else
                    SoftRaster::FillDepth(f.depth, f.width, r, f.z);
                continue;
            }
            // Another thread may be setting the run up. When that takes long (it may be waiting for a
            // core), the band sets the run up for itself: the same primitives, kept apart.
            const Run *use = &run;
            for (int spins = 0; run.state.load(std::memory_order_acquire) != 2 && !Claim(run); ++spins) {
                if (spins < 1024) {
                    Pause();
                    continue;
                }
                static thread_local Run spare;
                spare.draw = run.draw;
                spare.first = run.first;
                spare.count = run.count;
                spare.vertices.clear();
                spare.rects.clear();
                spare.jobs.clear();
                SetUp(spare);
                use = &spare;
                break;
            }
            const DrawRecord &d = draws[use->draw];
            if (d.context != rowsOf) {
                // The band's rows of the draw's target; consecutive draws mostly share one.
                rowsOf = d.context;
                const int64_t height = contexts[rowsOf].height;
                top = static_cast<int>(height * band / bands);
                bottom = static_cast<int>(height * (band + 1) / bands);
            }
            if (use->bottom <= top || use->top >= bottom) continue;
            if (d.context != current) {
                current = d.context;
                ctx = contexts[current];
                ctx.clipTop = std::max(ctx.clipTop, top);
                ctx.clipBottom = std::min(ctx.clipBottom, bottom);
            }
            if (ctx.clipTop >= ctx.clipBottom) continue;
            for (const Job &job : use->jobs) {
                if (job.bottom <= top || job.top >= bottom) continue;
                const Vertex *v = use->vertices.data() + (job.kind == Kind::Rect ? 0 : job.first);
                switch (job.kind) {
                case Kind::Triangle:
                    SoftRaster::DrawTriangle(ctx, v[0], v[1], v[2]);
                    break;
                case Kind::Quad:
                    SoftRaster::DrawQuad(ctx, v);
                    break;
                case Kind::Rect:
                    SoftRaster::DrawRect(ctx, use->rects[job.first], top, bottom);
                    break;
                case Kind::Line:
                    SoftRaster::DrawLine(ctx, v[0], v[1]);
                    break;
                case Kind::Point:
                    SoftRaster::DrawPoint(ctx, v[0]);
                    break;
                }
            }
        }
    }

    // A thread's share of an open run: runs to set up while there are any, then bands.
    void Share() {
        for (;;) {
            const uint32_t i = nextSetup.fetch_add(1, std::memory_order_relaxed);
            if (i >= runCount) break;
            Claim(*runs[i]);
        }
        for (;;) {
            const uint32_t band = nextBand.fetch_add(1, std::memory_order_relaxed);
            if (band >= static_cast<uint32_t>(bands)) break;
            Band(static_cast<int>(band));
            if (bandsDone.fetch_add(1, std::memory_order_acq_rel) + 1 == static_cast<uint32_t>(bands)) {
                std::lock_guard<std::mutex> lock(mutex);
                finished.notify_one();
            }
        }
    }

    void Work() {
        uint64_t seen = 0;
        bool eager = false;
        for (;;) {
            auto ready = [&] { return quit.load() || generation.load(std::memory_order_acquire) != seen; };
            // Woken ahead of a run, a worker stays awake for it a while; otherwise it spins a little
            // before it sleeps, since waking a sleeping thread costs more than a band of a small frame.
            if (!Spin(ready, eager ? std::chrono::microseconds(300) : std::chrono::microseconds(20))) {
                std::unique_lock<std::mutex> lock(mutex);
                start.wait(lock, ready);
            }
            if (quit) return;
            seen = generation.load(std::memory_order_acquire);
            active.fetch_add(1);
            const bool joined = open.load();
            if (joined) Share();
            active.fetch_sub(1);
            eager = !joined;
        }
    }

    template <class Ready> static bool Spin(const Ready &ready, std::chrono::steady_clock::duration limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (int i = 0; i < 64; ++i) {
                if (ready()) return true;
                Pause();
            }
            if (std::chrono::steady_clock::now() >= end) return ready();
        }
    }

    void Wake() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            generation.fetch_add(1, std::memory_order_acq_rel);
        }
        start.notify_all();
    }
};

SoftBands::SoftBands(int threads) : state_(std::make_unique<State>()) {
    state_->threads = std::max(2, threads);
    state_->bands = state_->threads * kBandsPerThread;
    for (int i = 1; i < state_->threads; ++i)
        state_->workers.emplace_back([this] { state_->Work(); });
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

void SoftBands::draw(const SoftRaster::Context &ctx, std::initializer_list<std::shared_ptr<const SoftResource>> keep,
                     const SoftGeometry::Setup &setup, const SoftGeometry::Lighting *lighting,
                     SoftPrimitive primitive, uint32_t primitiveCount, const uint8_t *vertices, uint32_t stride,
                     uint32_t vertexBytes) {
    State &s = *state_;
    // Consecutive draws mostly share their context: it is kept once.
    if (s.contexts.empty() || !(s.contexts.back() == ctx)) {
        s.contexts.push_back(ctx);
        for (const auto &k : keep)
            if (k) s.keeps.push_back(k);
    }
    DrawRecord d{static_cast<uint32_t>(s.contexts.size() - 1), -1, primitive, stride, s.bytes.size(), setup};
    if (lighting) {
        d.lighting = static_cast<int32_t>(s.lightings.size());
        s.lightings.push_back(*lighting);
    }
    const uint32_t n = SoftGeometry::VertexCount(primitive, primitiveCount);
    if (n == 0) return;
    s.bytes.insert(s.bytes.end(), vertices, vertices + static_cast<size_t>(n - 1) * stride + vertexBytes);
    const uint32_t index = static_cast<uint32_t>(s.draws.size());
    s.draws.push_back(d);
    for (uint32_t first = 0; first < primitiveCount; first += SoftGeometry::kRun) {
        Run &run = s.NewRun();
        run.draw = index;
        run.first = first;
        run.count = std::min(SoftGeometry::kRun, primitiveCount - first);
        run.state.store(0, std::memory_order_relaxed);
    }
}

void SoftBands::fillColor(uint32_t *pixels, int width, int height, const SoftRect &r, uint32_t color,
                          std::shared_ptr<const SoftResource> keep) {
    State &s = *state_;
    s.fills.push_back({pixels, nullptr, width, height, r, color, 0});
    Run &run = s.NewRun();
    run.draw = Run::kFill;
    run.first = static_cast<uint32_t>(s.fills.size() - 1);
    run.state.store(2, std::memory_order_relaxed);
    s.keeps.push_back(std::move(keep));
}

void SoftBands::fillDepth(float *depth, int width, int height, const SoftRect &r, float z,
                          std::shared_ptr<const SoftResource> keep) {
    State &s = *state_;
    s.fills.push_back({nullptr, depth, width, height, r, 0, z});
    Run &run = s.NewRun();
    run.draw = Run::kFill;
    run.first = static_cast<uint32_t>(s.fills.size() - 1);
    run.state.store(2, std::memory_order_relaxed);
    s.keeps.push_back(std::move(keep));
}

bool SoftBands::pending() const {
    return state_->runCount > 0;
}

void SoftBands::prepare() {
    state_->Wake();
}

void SoftBands::run() {
    State &s = *state_;
    if (s.runCount == 0) return;
    s.nextSetup.store(0, std::memory_order_relaxed);
    s.nextBand.store(0, std::memory_order_relaxed);
    s.bandsDone.store(0, std::memory_order_relaxed);
    s.open.store(true);
    s.Wake();
    s.Share();
    auto done = [&] { return s.bandsDone.load(std::memory_order_acquire) == static_cast<uint32_t>(s.bands); };
    if (!State::Spin(done, std::chrono::microseconds(200))) {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.finished.wait(lock, done);
    }
    // Workers that joined late leave at once; none may still look at what is about to be cleared.
    s.open.store(false);
    for (int i = 0; s.active.load() != 0; ++i) {
        Pause();
        if (i > 4096) std::this_thread::yield();
    }
    s.contexts.clear();
    s.keeps.clear();
    s.draws.clear();
    s.lightings.clear();
    s.bytes.clear();
    s.fills.clear();
    s.runCount = 0;
}

} // namespace Host
