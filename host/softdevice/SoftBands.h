// Banded drawing of the software device: draws and clears are recorded as they are asked for (the draw's
// state and a copy of its vertices, nothing more) and drawn by several threads at once, in horizontal
// bands of the target. The workers start on what is recorded while the scene is still being recorded;
// the rest is drawn when the recording is run. A frame uses the machine's cores for all of its work and
// still comes out pixel for pixel as one thread draws it (each pixel sees the same primitives in the same
// order). Owned by SoftDevice; recording and running happen on the device's thread, the rest on worker
// threads this object owns.
#pragma once

#include "host/softdevice/SoftGeometry.h"

#include <initializer_list>
#include <memory>

namespace Host {

class SoftResource;

class SoftBands {
public:
    // A thread with nothing to do spins this many microseconds before it sleeps.
    static constexpr int kSpinBeforeSleepUs = 20;

    // `threads` threads (at least 2): threads - 1 workers plus the calling thread.
    explicit SoftBands(int threads);
    ~SoftBands(); // draws what is still recorded and waits for the workers to end
    SoftBands(const SoftBands &) = delete;
    SoftBands &operator=(const SoftBands &) = delete;

    int threads() const;

    // Records a draw: its context, vertex setup and lighting (null: unlit), and `primitiveCount`
    // primitives whose vertices (`vertexBytes` each, `stride` apart) are copied now. True when the
    // context differs from the last draw's: then hold() must be given what it points into.
    bool draw(const SoftRaster::Context &ctx, const SoftGeometry::Setup &setup, const SoftGeometry::Lighting *lighting,
              SoftPrimitive primitive, uint32_t primitiveCount, const uint8_t *vertices, uint32_t stride,
              uint32_t vertexBytes);
    // Holds the surfaces and textures the last recorded context points into (null entries are skipped)
    // until the work has run.
    void hold(std::initializer_list<std::shared_ptr<const SoftResource>> keep);
    // Fills of a rectangle of a colour or depth surface of `width` x `height`; `keep` holds the surface.
    void fillColor(uint32_t *pixels, int width, int height, const SoftRect &r, uint32_t color,
                   std::shared_ptr<const SoftResource> keep);
    void fillDepth(float *depth, int width, int height, const SoftRect &r, float z,
                   std::shared_ptr<const SoftResource> keep);

    bool pending() const;
    // Opens a recording and wakes the workers, so that they take up the draws as they come (a scene has
    // begun). Recording opens one as well.
    void prepare();
    // Closes the recording, draws what is left of it on every thread at once and returns when all is
    // drawn.
    void run();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace Host
