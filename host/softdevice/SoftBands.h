// Banded drawing of the software device: the rasteriser's work is recorded as it is asked for and run
// later by several threads at once, each over its own horizontal band of the target, so a frame uses
// the machine's cores and still comes out pixel for pixel as one thread draws it (each pixel sees the
// same primitives in the same order). Owned by SoftDevice; recording and running happen on the device's
// thread, the bands on worker threads this object owns.
#pragma once

#include "host/softdevice/SoftRaster.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace Host {

class SoftResource;

class SoftBands {
public:
    // `threads` bands (at least 2): threads - 1 workers plus the calling thread.
    explicit SoftBands(int threads);
    ~SoftBands(); // waits for the workers to end; drops what is still recorded
    SoftBands(const SoftBands &) = delete;
    SoftBands &operator=(const SoftBands &) = delete;

    int threads() const;

    // Starts the primitives of one draw. `keep` holds the surfaces and textures the context points
    // into (null entries are skipped) until the work has run.
    void context(const SoftRaster::Context &ctx, std::initializer_list<std::shared_ptr<const SoftResource>> keep);
    void triangle(const SoftRaster::Vertex &a, const SoftRaster::Vertex &b, const SoftRaster::Vertex &c);
    // Records the pair as DrawQuadPair takes it; false (nothing recorded) where it would answer false.
    bool quadPair(const SoftRaster::Vertex *const first[3], const SoftRaster::Vertex *const second[3]);
    void line(const SoftRaster::Vertex &a, const SoftRaster::Vertex &b);
    void point(const SoftRaster::Vertex &a);
    // Fills of a rectangle of a colour or depth surface of `width` x `height`; `keep` holds the surface.
    void fillColor(uint32_t *pixels, int width, int height, const SoftRect &r, uint32_t color,
                   std::shared_ptr<const SoftResource> keep);
    void fillDepth(float *depth, int width, int height, const SoftRect &r, float z,
                   std::shared_ptr<const SoftResource> keep);

    bool pending() const;
    // Draws everything recorded, every band at once, and returns when all are done.
    void run();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace Host
