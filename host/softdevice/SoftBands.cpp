// Banded drawing. A recorded draw is cut into runs of primitives (SoftGeometry::kRun); a run is set up
// (vertices processed, primitives kept with the rows they may touch) by whichever thread takes it first,
// and each band then draws the runs in order, skipping what lies outside its rows, with the draw's own
// context cut to the band's rows.
//
// The work starts while the device's thread is still recording: the workers are handed the runs a few
// at a time, set them up and draw their own bands as far as the runs are set up, so that when the scene
// ends what is left is the tail of the bands. Every thread has a band of its own, mostly the same rows
// frame after frame, which its caches still hold: a worker draws it while the recording is open, the
// device's thread once it is closed. A thread that has drawn its band takes up a band whose thread has
// not come to it (one the system has not given a core yet). Bands are not split or handed over once
// started: rows moving between cores cost more than the threads finishing a little apart. Instead, a
// few rows move between frames from the bands that finished last to those that finished first, so that
// a thread that starts late or runs on a busier core keeps fewer. What every band reads of every run
// (its rows, whether it is set up, a lone rectangle) is kept in one array of entries, and what a thread
// writes is kept on cache lines of its own, apart from what other threads use.
#include "host/softdevice/SoftBands.h"

#include "host/softdevice/SoftResource.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace Host {

using SoftRaster::Vertex;

namespace {

// Runs are handed to the workers this many at a time while a recording is open, so that the device's
// thread and the workers seldom touch the same cache lines.
constexpr uint32_t kBatch = 8;

// Band sizes follow how long the bands took: each frame makes up this fraction of the difference, in
// frames that took at least kRebalanceAbove seconds, and keeps each band between kMinShare and
// kMaxShare times an even share of the rows.
constexpr double kRebalanceGain = 0.3, kRebalanceAbove = 50e-6, kMinShare = 0.25, kMaxShare = 3;

// A thread with nothing to do spins a little before it sleeps: long enough for the next batch of a scene
// being recorded or the next frame of a game drawing flat out, short enough that a scene recorded a draw
// at a time (between the game's own work) or a frame waiting for the display costs little. Asleep, a
// worker is woken when the recording closes, or when at least kWakeEvery entries have come since the
// last wake.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(SoftBands::kSpinBeforeSleepUs);
constexpr uint32_t kWakeEvery = 256;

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

// A draw as recorded: small, since the device's thread writes one for every draw.
struct DrawRecord {
    uint32_t context, setup; // indices into the contexts and setups
    int32_t lighting;        // index into the lightings, or -1
    SoftPrimitive primitive;
    uint32_t stride;
    size_t offset; // of vertex 0 in the copied vertex bytes
};

bool SameSetup(const SoftGeometry::Setup &a, const SoftGeometry::Setup &b) {
    return a.transformed == b.transformed && a.hasNormal == b.hasNormal && a.hasDiffuse == b.hasDiffuse &&
           a.normal == b.normal && a.diffuse == b.diffuse && a.tex == b.tex && a.texSets == b.texSets &&
           std::memcmp(a.wvp.m, b.wvp.m, sizeof a.wvp.m) == 0 && a.viewport.x == b.viewport.x &&
           a.viewport.y == b.viewport.y && a.viewport.width == b.viewport.width &&
           a.viewport.height == b.viewport.height && a.viewport.minZ == b.viewport.minZ &&
           a.viewport.maxZ == b.viewport.maxZ && a.guard == b.guard;
}

// Asks for the cache line at p to be made ready for writing: the threads that read what was recorded in
// the last frame still hold it, and the write would otherwise wait for them to let it go.
inline void WillWrite(const void *p) {
    __builtin_prefetch(p, 1);
}

// What setting a run up gives, written once by the thread that does it. Whole cache lines each.
struct alignas(64) Run {
    std::vector<Vertex> vertices;
    std::vector<SoftRaster::Rect> rects;
    std::vector<Job> jobs;
};

// Where a set-up run's primitives are, for drawing them.
struct Made {
    int top = 0, bottom = 0; // rows of all its primitives
    uint32_t jobCount = 0;
    const Job *jobs = nullptr;
    const Vertex *vertices = nullptr;
    const SoftRaster::Rect *rects = nullptr;
};

// One run of a draw's primitives, or one fill, as recorded, and what every band looks at first. A run
// that comes to one rectangle (a picture, a sprite) keeps it here, beside what the bands read anyway:
// every band would otherwise go from the entry to the run, its jobs and its rectangle one after the
// other, each a line another core has just written.
struct alignas(64) Entry {
    static constexpr uint32_t kFill = UINT32_MAX;
    std::atomic<int> state{0}; // 0 to set up, 1 being set up, 2 ready
    uint32_t draw = 0;         // index into the draws, or kFill
    uint32_t first = 0, count = 0; // primitives of the draw; for a fill, `first` is its index
    int height = 0;            // of the target
    // Once ready: its rows, and its primitives in its run's storage or (jobs null, one job) the
    // rectangle below; a fill's rows from the start.
    Made made;
    SoftRaster::Rect rect; // on the entry's second line

    // Where its primitives are; `one` holds the job of a rectangle kept here.
    Made Primitives(Job &one) const {
        Made m = made;
        if (!m.jobs && m.jobCount == 1) {
            one = {Kind::Rect, 0, rect.y0, rect.y1};
            m.jobs = &one;
            m.rects = &rect;
        }
        return m;
    }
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
    // A band's place in the recorded work, on cache lines of its own.
    struct alignas(64) BandState {
        std::atomic<bool> busy{false};   // held by a thread
        std::atomic<bool> done{false};   // drawn to the end of a closed recording
        std::atomic<uint32_t> cursor{0}; // the next run to draw
        // Its rows: lo / 65536 to hi / 65536 of the target's height.
        uint32_t lo = 0, hi = 0;
        std::chrono::steady_clock::duration took{}; // from the recording's opening until drawn
        // Where the band stopped, touched only by the thread that holds it.
        SoftRaster::Context ctx;
        uint32_t current = UINT32_MAX; // the context in ctx
        int height = -1;               // the target height whose rows top .. bottom - 1 are the band's
        int top = 0, bottom = 0;
    };

    int threads = 2; // and bands: band t is thread t's
    // Each band's share of the rows, kept by the device's thread: a band that finishes later than the
    // others gives up rows to those that finish early, frame by frame.
    std::vector<double> share;
    std::chrono::steady_clock::time_point opened;
    // What is recorded. The workers read these while more is recorded, so nothing in them moves while a
    // recording is open: when a store is full, what is recorded is drawn first (Room).
    std::vector<SoftRaster::Context> contexts;
    std::vector<SoftGeometry::Setup> setups;
    std::vector<std::shared_ptr<const SoftResource>> keeps;
    std::vector<DrawRecord> draws;
    std::vector<SoftGeometry::Lighting> lightings;
    std::vector<uint8_t> bytes;
    std::vector<Fill> fills;
    std::unique_ptr<Entry[]> entries; // the first entryCount are in use
    uint32_t entryCount = 0, entryCapacity = 0;
    std::vector<std::unique_ptr<Run>> runs; // one for each entry, made as needed and kept

    // Where the stores keep what they hold, for the workers, on a cache line of its own: the stores'
    // own counts change with every record, and a worker reading beside them would take their line
    // from the device's thread each time. Set when a recording opens; the stores do not move while it
    // is open.
    struct alignas(64) View {
        const SoftRaster::Context *contexts = nullptr;
        const SoftGeometry::Setup *setups = nullptr;
        const DrawRecord *draws = nullptr;
        const SoftGeometry::Lighting *lightings = nullptr;
        const uint8_t *bytes = nullptr;
        const Fill *fills = nullptr;
        Entry *entries = nullptr;
        const std::unique_ptr<Run> *runs = nullptr;
    } view;

    // A recording: open from its first record (or the scene's start) until run() has drawn it. Entries
    // 0 .. published - 1 may be set up and drawn; closed once all are published. These are read by
    // every thread all the time and keep to cache lines of their own.
    alignas(64) std::atomic<uint32_t> published{0};
    std::atomic<bool> open{false}, closed{false}, quit{false};
    alignas(64) std::atomic<uint32_t> nextSetup{0};
    alignas(64) std::atomic<int> bandsDone{0};
    std::atomic<bool> finishing{false}; // the device's thread waits asleep for bandsDone to change
    // Workers wait for `signal` to change (a recording opens or closes), spinning a little, then asleep.
    alignas(64) std::atomic<uint32_t> signal{0};
    std::atomic<int> sleepers{0}, active{0};
    uint32_t wokeAt = 0; // entries published when the workers were last woken (device's thread)
    std::unique_ptr<BandState[]> band;
    std::vector<std::thread> workers;

    Entry &NewEntry() {
        Entry &e = entries[entryCount];
        if (entryCount == runs.size()) runs.push_back(std::make_unique<Run>()); // within capacity (Room)
        ++entryCount;
        return e;
    }

    // Makes room for a record without moving what the threads may be reading: when a store has no room
    // left, what is recorded is drawn first, and the store, empty then, grows to hold all it was asked to
    // (twice as much at least), so that the next frames fit.
    void Room(size_t nContexts, size_t nDraws, size_t nLightings, size_t nBytes, size_t nEntries, size_t nFills) {
        auto full = [](const auto &v, size_t n) { return v.size() + n > v.capacity(); };
        if (!full(contexts, nContexts) && !full(setups, nContexts) && !full(draws, nDraws) &&
            !full(lightings, nLightings) && !full(bytes, nBytes) && !full(fills, nFills) &&
            entryCount + nEntries <= entryCapacity)
            return;
        const size_t want[] = {contexts.size() + nContexts, setups.size() + nContexts, draws.size() + nDraws,
                               lightings.size() + nLightings, bytes.size() + nBytes, fills.size() + nFills,
                               entryCount + nEntries};
        Finish();
        auto grow = [](auto &v, size_t n) {
            if (n > v.capacity()) v.reserve(std::max(n, v.capacity() * 2));
        };
        grow(contexts, want[0]);
        grow(setups, want[1]);
        grow(draws, want[2]);
        grow(lightings, want[3]);
        grow(bytes, want[4]);
        grow(fills, want[5]);
        if (want[6] > entryCapacity) Reserve(std::max<size_t>(want[6], size_t{entryCapacity} * 2));
    }
    void Reserve(size_t n) {
        entries = std::make_unique<Entry[]>(n);
        entryCapacity = static_cast<uint32_t>(n);
        runs.reserve(n);
    }

    // Opens a recording. No worker is active: the last one was drawn and cleared with none left.
    void Open() {
        view = {contexts.data(), setups.data(), draws.data(), lightings.data(), bytes.data(),
                fills.data(), entries.get(), runs.data()};
        published.store(0, std::memory_order_relaxed);
        nextSetup.store(0, std::memory_order_relaxed);
        bandsDone.store(0, std::memory_order_relaxed);
        closed.store(false, std::memory_order_relaxed);
        double at = 0;
        for (int b = 0; b < threads; ++b) {
            BandState &B = band[b];
            B.done.store(false, std::memory_order_relaxed);
            B.cursor.store(0, std::memory_order_relaxed);
            B.lo = b == 0 ? 0 : band[b - 1].hi;
            at += share[static_cast<size_t>(b)];
            B.hi = b == threads - 1 ? 65536 : std::clamp(static_cast<uint32_t>(std::lround(at * 65536)), B.lo, 65536u);
            B.current = UINT32_MAX;
            B.height = -1;
        }
        opened = std::chrono::steady_clock::now();
        open.store(true);
        Signal();
    }
    // Hands what is recorded to the workers, a batch at a time unless `all`.
    void Publish(bool all) {
        if (all || entryCount - published.load(std::memory_order_relaxed) >= kBatch) {
            published.store(entryCount, std::memory_order_release);
            // Workers that found nothing for a while sleep; enough work wakes them.
            if (!all && entryCount - wokeAt >= kWakeEvery && sleepers.load(std::memory_order_relaxed) > 0)
                Signal();
        }
    }

    void Signal() {
        wokeAt = entryCount;
        signal.fetch_add(1);
        if (sleepers.load() > 0) signal.notify_all();
    }

    // Processes the recorded run into `run`; where its primitives are, and the rows they touch.
    Made SetUp(const Entry &e, Run &run) {
        run.vertices.clear();
        run.rects.clear();
        run.jobs.clear();
        const DrawRecord &d = view.draws[e.draw];
        Recorder sink(run, view.contexts[d.context]);
        SoftGeometry::Process(view.setups[d.setup],
                              d.lighting >= 0 ? &view.lightings[static_cast<size_t>(d.lighting)] : nullptr,
                              d.primitive, e.first, e.count, view.bytes + d.offset, d.stride, sink);
        Made m{1 << 30, -(1 << 30), static_cast<uint32_t>(run.jobs.size()), run.jobs.data(), run.vertices.data(),
               run.rects.data()};
        for (const Job &job : run.jobs) {
            m.top = std::min(m.top, job.top);
            m.bottom = std::max(m.bottom, job.bottom);
        }
        return m;
    }
    // Keeps in the entry where its primitives are (a lone rectangle in the entry itself); it is ready
    // once its state says so.
    static void Keep(Entry &e, const Made &m) {
        e.made = m;
        if (m.jobCount == 1 && m.jobs[0].kind == Kind::Rect) {
            e.rect = m.rects[m.jobs[0].first];
            e.made.jobs = nullptr;
        }
    }
    // Sets entry i up unless another thread has taken it; false when it has.
    bool Claim(uint32_t i) {
        Entry &e = view.entries[i];
        int expected = 0;
        // Looked at first: bands waiting for the run would otherwise fight over its line.
        if (e.state.load(std::memory_order_relaxed) != 0 ||
            !e.state.compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
            return false;
        Keep(e, SetUp(e, *view.runs[i]));
        e.state.store(2, std::memory_order_release);
        return true;
    }
    // Sets up the next published run no thread has taken yet; whether there was one.
    bool SetUpOne() {
        uint32_t i = nextSetup.load(std::memory_order_relaxed);
        while (i < published.load(std::memory_order_acquire))
            if (nextSetup.compare_exchange_weak(i, i + 1, std::memory_order_relaxed)) {
                Claim(i);
                return true;
            }
        return false;
    }
    // Whether the entries after i write every pixel of `r` of the colour surface `pixels` before anything
    // reads it or writes it otherwise: opaque rectangles (no blend, no alpha or depth test) that span its
    // rows. A clear the backdrop covers then costs nothing. Looks a few entries ahead, only at what is
    // published, and stops at a run another thread is still setting up.
    bool Covered(uint32_t i, const uint32_t *pixels, const SoftRect &r) {
        constexpr int kMostSpans = 16;
        constexpr uint32_t kMostEntries = 64;
        struct Span {
            int from, to;
        } spans[kMostSpans];
        int count = 0;
        const uint32_t n = std::min(published.load(std::memory_order_acquire), i + 1 + kMostEntries);
        for (uint32_t j = i + 1; j < n; ++j) {
            const Entry &e = view.entries[j];
            if (e.state.load(std::memory_order_acquire) != 2 && !Claim(j)) return false;
            Job one;
            const Made m = e.Primitives(one);
            if (m.bottom <= r.top || m.top >= r.bottom) continue;
            if (e.draw == Entry::kFill) {
                if (view.fills[e.first].pixels == pixels) return false;
                continue;
            }
            const SoftRaster::Context &ctx = view.contexts[view.draws[e.draw].context];
            if (ctx.color != pixels) continue;
            const bool depthTest = ctx.depth && ctx.rs.depthEnable;
            const bool alphaTest = ctx.rs.alphaTestEnable && ctx.rs.alphaFunc != SoftCompare::Always;
            if (ctx.rs.blendEnable || alphaTest || depthTest) return false;
            for (const Job *job = m.jobs, *end = m.jobs + m.jobCount; job != end; ++job) {
                if (job->bottom <= r.top || job->top >= r.bottom) continue;
                if (job->kind != Kind::Rect || count == kMostSpans) return false;
                const SoftRaster::Rect &rect = m.rects[job->first];
                if (rect.y0 > r.top || rect.y1 < r.bottom) return false;
                spans[count++] = {rect.x0, rect.x1};
            }
            // Covered once the spans reach from the left edge to the right one without a gap.
            std::sort(spans, spans + count, [](const Span &a, const Span &b) { return a.from < b.from; });
            int reach = r.left;
            for (int k = 0; k < count && spans[k].from <= reach; ++k)
                reach = std::max(reach, spans[k].to);
            if (reach >= r.right) return true;
        }
        return false;
    }

    // Draws entry i into the band's rows; false (nothing drawn) when it is not set up yet and `wait` is
    // not set.
    bool Draw(BandState &B, uint32_t i, bool wait) {
        const Entry &e = view.entries[i];
        if (!wait && e.state.load(std::memory_order_acquire) != 2) return false;
        Made use;
        Job one;
        // Another thread may be setting the run up. When that takes long (it may be waiting for a
        // core), the band sets the run up for itself: the same primitives, kept apart.
        for (int spins = 0;;) {
            if (e.state.load(std::memory_order_acquire) == 2 || Claim(i)) {
                use = e.Primitives(one);
                break;
            }
            if (SetUpOne()) continue; // meanwhile, runs the bands will come to
            if (++spins < 1024) {
                Pause();
                continue;
            }
            static thread_local Run spare;
            use = SetUp(e, spare);
            break;
        }
        if (e.height != B.height) {
            // The band's rows of the target; consecutive runs mostly share one.
            B.height = e.height;
            B.top = static_cast<int>(static_cast<int64_t>(e.height) * B.lo >> 16);
            B.bottom = static_cast<int>(static_cast<int64_t>(e.height) * B.hi >> 16);
        }
        const int top = B.top, bottom = B.bottom;
        if (use.bottom <= top || use.top >= bottom) return true;
        if (e.draw == Entry::kFill) {
            const Fill &f = view.fills[e.first];
            SoftRect r = f.rect;
            r.top = std::max(r.top, top);
            r.bottom = std::min(r.bottom, bottom);
            if (f.pixels && Covered(i, f.pixels, r)) return true;
            if (f.pixels)
                SoftRaster::FillColor(f.pixels, f.width, r, f.color);
            else
                SoftRaster::FillDepth(f.depth, f.width, r, f.z);
            return true;
        }
        const uint32_t context = view.draws[e.draw].context;
        if (context != B.current) {
            B.current = context;
            B.ctx = view.contexts[context];
            B.ctx.clipTop = std::max(B.ctx.clipTop, top);
            B.ctx.clipBottom = std::min(B.ctx.clipBottom, bottom);
        }
        const SoftRaster::Context &ctx = B.ctx;
        if (ctx.clipTop >= ctx.clipBottom) return true;
        for (const Job *job = use.jobs, *end = use.jobs + use.jobCount; job != end; ++job) {
            if (job->bottom <= top || job->top >= bottom) continue;
            // The next rectangle's first rows are asked for while this primitive draws.
            const Job *next = job + 1;
            if (next != end && next->kind == Kind::Rect) SoftRaster::WantRect(ctx, use.rects[next->first], top, bottom);
            const Vertex *v = use.vertices + (job->kind == Kind::Rect ? 0 : job->first);
            switch (job->kind) {
            case Kind::Triangle:
                SoftRaster::DrawTriangle(ctx, v[0], v[1], v[2]);
                break;
            case Kind::Quad:
                SoftRaster::DrawQuad(ctx, v);
                break;
            case Kind::Rect:
                SoftRaster::DrawRect(ctx, use.rects[job->first], top, bottom);
                break;
            case Kind::Line:
                SoftRaster::DrawLine(ctx, v[0], v[1]);
                break;
            case Kind::Point:
                SoftRaster::DrawPoint(ctx, v[0]);
                break;
            }
        }
        return true;
    }

    // Draws a held band as far as the runs are published and set up (all of them once the recording is
    // closed, when it is marked done); whether it drew any.
    bool Drive(BandState &B) {
        bool did = false;
        for (;;) {
            // Closed is read first: once it is, every run is published.
            const bool last = closed.load(std::memory_order_acquire);
            const uint32_t n = published.load(std::memory_order_acquire);
            uint32_t i = B.cursor.load(std::memory_order_relaxed);
            if (i < n) {
                const uint32_t from = i;
                // While the recording is open, a band stops at a run not yet set up and does other work.
                while (i < n && Draw(B, i, last))
                    ++i;
                B.cursor.store(i, std::memory_order_relaxed);
                if (i == from) return did;
                did = true;
                continue;
            }
            if (last) {
                B.took = std::chrono::steady_clock::now() - opened;
                B.done.store(true, std::memory_order_relaxed);
                bandsDone.fetch_add(1);
                if (finishing.load()) bandsDone.notify_all();
                return true;
            }
            return did;
        }
    }

    // Draws the thread's own band as far as there is work for it and, once the recording is closed and
    // the band is drawn, bands no thread holds (their threads have not come to them yet). The device's
    // thread (0) records while the recording is open and draws nothing then. Whether there was any.
    bool DriveBands(int thread) {
        bool did = false;
        const bool last = closed.load(std::memory_order_acquire);
        if (!last && thread == 0) return false;
        const uint32_t n = published.load(std::memory_order_acquire);
        for (int k = 0; k < (last ? threads : 1); ++k) {
            BandState &B = band[(thread + k) % threads];
            if (B.done.load(std::memory_order_relaxed) || B.busy.load(std::memory_order_relaxed)) continue;
            if (!last && B.cursor.load(std::memory_order_relaxed) >= n) continue;
            if (B.busy.exchange(true, std::memory_order_acquire)) continue;
            if (!B.done.load(std::memory_order_relaxed)) {
                // Runs left to set up when the recording closed are shared out a band at a time, so that
                // the bands start at once and find them ready when they come to them.
                if (last) SetUpOne();
                did = Drive(B) || did;
            }
            B.busy.store(false, std::memory_order_release);
        }
        return did;
    }

    bool AllDone() const { return bandsDone.load(std::memory_order_acquire) == threads; }
    // A band no thread holds that is still to draw.
    bool FreeBand() const {
        for (int b = 0; b < threads; ++b)
            if (!band[b].done.load(std::memory_order_relaxed) && !band[b].busy.load(std::memory_order_relaxed))
                return true;
        return false;
    }

    // A worker's share of an open recording: runs to set up as they come and, once it is closed, its band
    // and those no thread has taken (their threads have not come yet). Returns when there is none left to
    // take (a band being drawn is left to its thread), or when nothing has come for a while (then true):
    // the workers are woken again as more is published and when the recording closes.
    bool Contribute(int thread) {
        for (;;) {
            if (closed.load(std::memory_order_acquire)) {
                while (DriveBands(thread)) {
                }
                return false;
            }
            if (SetUpOne() || DriveBands(thread)) continue;
            if (quit.load(std::memory_order_relaxed)) return false;
            const auto since = std::chrono::steady_clock::now();
            for (int spins = 1; !closed.load(std::memory_order_acquire); ++spins) {
                if (SetUpOne() || DriveBands(thread)) break;
                Pause();
                if (spins % 64 == 0 && std::chrono::steady_clock::now() - since > kSpinBeforeSleep) return true;
            }
        }
    }

    void Work(int thread) {
        uint32_t seen = 0;
        for (bool idle = false;;) {
            // Waking a sleeping thread costs more than a band of a small frame: a worker spins a little
            // before it sleeps, unless it has just spun in vain.
            const auto changed = [&] { return signal.load(std::memory_order_acquire) != seen; };
            if (idle ? !changed() : !Spin(changed, kSpinBeforeSleep)) {
                sleepers.fetch_add(1);
                signal.wait(seen);
                sleepers.fetch_sub(1);
            }
            seen = signal.load(std::memory_order_acquire);
            if (quit.load()) return;
            active.fetch_add(1);
            idle = open.load() && Contribute(thread);
            active.fetch_sub(1);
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

    // Closes the recording, draws what is left on this thread and the workers, and clears it.
    void Finish() {
        if (!open.load(std::memory_order_relaxed)) return;
        Publish(true);
        closed.store(true);
        if (entryCount > 0) {
            Signal();
            while (!AllDone()) {
                if (DriveBands(0)) continue;
                // The bands left are held by workers drawing them: this thread waits for them, asleep once
                // that takes a while (a worker the system holds back gets the core).
                if (Spin([&] { return AllDone() || FreeBand(); }, kSpinBeforeSleep)) continue;
                finishing.store(true);
                const int seen = bandsDone.load();
                if (seen != threads && !FreeBand()) bandsDone.wait(seen);
                finishing.store(false);
            }
            Rebalance();
        }
        // Workers that joined late leave at once; none may still look at what is about to be cleared.
        open.store(false);
        for (int i = 0; active.load() != 0; ++i) {
            Pause();
            if (i > 256) std::this_thread::yield();
        }
        contexts.clear();
        setups.clear();
        keeps.clear();
        draws.clear();
        lightings.clear();
        bytes.clear();
        fills.clear();
        entryCount = 0;
    }

    // Moves rows from the bands that finished late to those that finished early. A band's time is
    // mostly in proportion to its rows, but its thread may start late (the device's thread records
    // first) or run slower (a core shared with other work), and so the same frame after frame; a
    // fraction of the difference is made up each frame, so that a frame that is unlike the others moves
    // little.
    void Rebalance() {
        double mean = 0;
        for (int b = 0; b < threads; ++b)
            mean += std::chrono::duration<double>(band[b].took).count();
        mean /= threads;
        // Small frames mostly measure how soon the threads woke.
        if (mean < kRebalanceAbove) return;
        double sum = 0;
        for (int b = 0; b < threads; ++b) {
            double &w = share[static_cast<size_t>(b)];
            const double t = std::chrono::duration<double>(band[b].took).count();
            w = std::clamp(w * (1 + kRebalanceGain * (mean - t) / mean), kMinShare / threads, kMaxShare / threads);
            sum += w;
        }
        for (double &w : share)
            w /= sum;
    }

    // Records an entry for the draw just recorded or the fill, the rows of a fill at once.
    void Add(uint32_t draw, uint32_t first, uint32_t count, int height, const SoftRect *fill) {
        Entry &e = NewEntry();
        e.draw = draw;
        e.first = first;
        e.count = count;
        e.height = height;
        if (fill) e.made = {fill->top, fill->bottom, 0, nullptr, nullptr, nullptr};
        e.state.store(fill ? 2 : 0, std::memory_order_relaxed);
    }
};

SoftBands::SoftBands(int threads) : state_(std::make_unique<State>()) {
    State &s = *state_;
    s.threads = std::max(2, threads);
    s.band = std::make_unique<State::BandState[]>(static_cast<size_t>(s.threads));
    s.share.assign(static_cast<size_t>(s.threads), 1.0 / s.threads);
    s.contexts.reserve(64);
    s.setups.reserve(64);
    s.draws.reserve(1024);
    s.lightings.reserve(16);
    s.bytes.reserve(1 << 18);
    s.fills.reserve(16);
    s.Reserve(1024);
    for (int i = 1; i < s.threads; ++i)
        s.workers.emplace_back([this, i] { state_->Work(i); });
}

SoftBands::~SoftBands() {
    state_->Finish();
    state_->quit = true;
    state_->Signal();
    for (std::thread &t : state_->workers)
        t.join();
}

int SoftBands::threads() const {
    return state_->threads;
}

bool SoftBands::draw(const SoftRaster::Context &ctx, const SoftGeometry::Setup &setup,
                     const SoftGeometry::Lighting *lighting, SoftPrimitive primitive, uint32_t primitiveCount,
                     const uint8_t *vertices, uint32_t stride, uint32_t vertexBytes) {
    State &s = *state_;
    const uint32_t n = SoftGeometry::VertexCount(primitive, primitiveCount);
    if (n == 0) return false;
    const size_t size = static_cast<size_t>(n - 1) * stride + vertexBytes;
    s.Room(1, 1, lighting ? 1 : 0, size, (primitiveCount + SoftGeometry::kRun - 1) / SoftGeometry::kRun, 0);
    if (!s.open.load(std::memory_order_relaxed)) s.Open();
    // Consecutive draws mostly share their context: it is kept once.
    const bool fresh = s.contexts.empty() || !(s.contexts.back() == ctx);
    if (fresh) s.contexts.push_back(ctx);
    if (s.setups.empty() || !SameSetup(s.setups.back(), setup)) s.setups.push_back(setup);
    // What the next draws will write.
    WillWrite(s.draws.data() + s.draws.size() + 4);
    WillWrite(s.bytes.data() + s.bytes.size() + size + 256);
    WillWrite(s.entries.get() + s.entryCount + 4);
    DrawRecord d{static_cast<uint32_t>(s.contexts.size() - 1), static_cast<uint32_t>(s.setups.size() - 1), -1,
                 primitive, stride, s.bytes.size()};
    if (lighting) {
        d.lighting = static_cast<int32_t>(s.lightings.size());
        s.lightings.push_back(*lighting);
    }
    s.bytes.insert(s.bytes.end(), vertices, vertices + size);
    const uint32_t index = static_cast<uint32_t>(s.draws.size());
    s.draws.push_back(d);
    for (uint32_t first = 0; first < primitiveCount; first += SoftGeometry::kRun)
        s.Add(index, first, std::min(SoftGeometry::kRun, primitiveCount - first), ctx.height, nullptr);
    s.Publish(false);
    return fresh;
}

void SoftBands::hold(std::initializer_list<std::shared_ptr<const SoftResource>> keep) {
    for (const auto &k : keep)
        if (k) state_->keeps.push_back(k);
}

void SoftBands::fillColor(uint32_t *pixels, int width, int height, const SoftRect &r, uint32_t color,
                          std::shared_ptr<const SoftResource> keep) {
    State &s = *state_;
    s.Room(0, 0, 0, 0, 1, 1);
    if (!s.open.load(std::memory_order_relaxed)) s.Open();
    s.fills.push_back({pixels, nullptr, width, height, r, color, 0});
    s.Add(Entry::kFill, static_cast<uint32_t>(s.fills.size() - 1), 0, height, &r);
    s.keeps.push_back(std::move(keep));
    s.Publish(false);
}

void SoftBands::fillDepth(float *depth, int width, int height, const SoftRect &r, float z,
                          std::shared_ptr<const SoftResource> keep) {
    State &s = *state_;
    s.Room(0, 0, 0, 0, 1, 1);
    if (!s.open.load(std::memory_order_relaxed)) s.Open();
    s.fills.push_back({nullptr, depth, width, height, r, 0, z});
    s.Add(Entry::kFill, static_cast<uint32_t>(s.fills.size() - 1), 0, height, &r);
    s.keeps.push_back(std::move(keep));
    s.Publish(false);
}

bool SoftBands::pending() const {
    return state_->entryCount > 0;
}

void SoftBands::prepare() {
    if (!state_->open.load(std::memory_order_relaxed)) state_->Open();
}

void SoftBands::run() {
    state_->Finish();
}

} // namespace Host
