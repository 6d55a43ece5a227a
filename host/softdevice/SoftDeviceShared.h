// State a software device shares with the resources it made: the video-memory budget and the loss
// count that tells default-pool resources they are lost, and the drawing still to be run. Internal to
// host/softdevice/ but for KeepTexelsAcrossDevices, ReleaseKeptTexels and SetDrawsFillPixels, which the
// program around the engine uses. Main thread.
#pragma once

#include "host/softdevice/ZeroedStorage.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace Host {

class SoftBands;

using SoftTexels = std::vector<uint32_t, ZeroedStorage<uint32_t>>;

using SoftDepthValues = std::vector<float>;

// Buffers of released surfaces, kept for the next surface of the same size: a kept buffer spares the
// system mapping and clearing fresh pages for it. Bounded in bytes (the oldest go first); small buffers are
// not kept. What is kept beyond the bound across devices is freed when the program asks (ReleaseKeptTexels:
// the game asks once a scene it left is gone, so that the left scene's texels are not kept while the next
// one runs). When the device goes, its buffers go too, unless the program keeps some for the devices after
// it (KeepTexelsAcrossDevices): a process that makes device after device (a test run) then maps them once.
// Colour texels (SoftTexels) and depth values (SoftDepthValues) have a pool each.
template <class Buffer> class SoftBufferPool {
public:
    static constexpr size_t kSmallestBytes = size_t(64) << 10;
    static constexpr size_t kMostBytes = size_t(32) << 20;

    // Moves a kept buffer of exactly count elements into out (its contents as they were left), one of
    // this device's or one an earlier device left; false when none.
    bool take(size_t count, Buffer &out);
    void give(Buffer &&buffer);
    // Frees the kept buffers beyond what the program keeps across devices (KeepTexelsAcrossDevices).
    void release();
    // The device goes: its buffers pass to the devices after it, within their bound, or are freed.
    void clear();
    size_t bytes() const { return bytes_; }

private:
    // kMostBytes, or the bound across devices where that is larger.
    static size_t bound();

    std::deque<Buffer> kept_;
    size_t bytes_ = 0;
};

using SoftTexelPool = SoftBufferPool<SoftTexels>;

// Texel buffers of up to `bytes` that a device leaves behind, and as much of depth values, are kept for
// the next devices of the process, and each device keeps that much of each itself. 0 (the game's
// setting) keeps none beyond the device.
// Any thread; the one entry the program around the engine uses.
void KeepTexelsAcrossDevices(size_t bytes);

// Frees what every live device keeps of released surfaces beyond that bound (all of it in the game): the
// game calls it once a scene it left is gone, so that the left scene's texture memory goes back to the
// system instead of staying kept until the next scene change. Main thread.
void ReleaseKeptTexels();

// Whether draws fill pixels (they do unless the program says otherwise). Without, every draw is checked
// and its vertices processed as ever, but no pixel is written: a program that draws frames only for what
// drawing does to the game's own state (the scene tests: layers sorted, hit areas placed) spares the
// device's pixel work, and turns the pixels back on before it draws a frame it reads. Any thread.
void SetDrawsFillPixels(bool fill);
bool DrawsFillPixels();

struct SoftDeviceShared {
    // Every live shared state is known to ReleaseKeptTexels.
    SoftDeviceShared();
    ~SoftDeviceShared();
    SoftDeviceShared(const SoftDeviceShared &) = delete;
    SoftDeviceShared &operator=(const SoftDeviceShared &) = delete;

    uint64_t budget = 0;    // bytes of video memory
    uint64_t used = 0;      // bytes charged by default-pool resources and resident managed ones
    uint32_t lossCount = 0; // grows on every loss and when the device goes away
    int liveDefault = 0;    // default-pool resources not yet released
    SoftBands *bands = nullptr; // the device's banded drawing, when on: run before CPU access to pixels
    SoftTexelPool texelPool;    // emptied, and no longer filled, once the device is gone
    SoftBufferPool<SoftDepthValues> depthPool; // the same, for depth surfaces' values
    bool deviceGone = false;

    bool Fits(size_t bytes) const { return used + bytes <= budget; }
};

} // namespace Host
