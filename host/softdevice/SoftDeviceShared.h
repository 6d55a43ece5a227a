// State a software device shares with the resources it made: the video-memory budget and the loss
// count that tells default-pool resources they are lost, and the drawing still to be run. Internal to
// host/softdevice/ but for KeepTexelsAcrossDevices, which the program around the engine sets. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <new>
#include <utility>
#include <vector>

namespace Host {

class SoftBands;

// Storage that comes zeroed from the system (calloc): the pages of a large buffer cost nothing until they
// are written, so a surface that starts at zero is not written twice, first with zeros and then with its
// texels. Elements the vector value-initialises are left as calloc gave them, so a buffer that uses
// this must only be sized once (from empty) or assigned whole, never shrunk and grown again.
template <class T> struct ZeroedStorage {
    using value_type = T;
    ZeroedStorage() = default;
    template <class U> ZeroedStorage(const ZeroedStorage<U> &) {}
    T *allocate(size_t n) {
        if (void *p = std::calloc(n, sizeof(T))) return static_cast<T *>(p);
        throw std::bad_alloc();
    }
    void deallocate(T *p, size_t) { std::free(p); }
    template <class U, class... Args> void construct(U *p, Args &&...args) {
        if constexpr (sizeof...(Args) > 0) ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const ZeroedStorage<U> &) const { return true; }
};

using SoftTexels = std::vector<uint32_t, ZeroedStorage<uint32_t>>;

// Colour buffers of released surfaces, kept for the next surface of the same texel count: a scene change
// releases one scene's textures and makes the next one's, and a kept buffer spares the system mapping
// and clearing fresh pages for it. Bounded in bytes (the oldest go first); small buffers are not kept.
// When the device goes, its buffers go too, unless the program keeps some for the devices after it
// (KeepTexelsAcrossDevices): a process that makes device after device (a test run) then maps them once.
class SoftTexelPool {
public:
    static constexpr size_t kSmallestBytes = size_t(64) << 10;
    static constexpr size_t kMostBytes = size_t(32) << 20;

    // Moves a kept buffer of exactly count texels into out (its texels as they were left), one of this
    // device's or one an earlier device left; false when none.
    bool take(size_t count, SoftTexels &out);
    void give(SoftTexels &&buffer);
    // The device goes: its buffers pass to the devices after it, within their bound, or are freed.
    void clear();
    size_t bytes() const { return bytes_; }

private:
    // kMostBytes, or the bound across devices where that is larger.
    static size_t bound();

    std::deque<SoftTexels> kept_;
    size_t bytes_ = 0;
};

// Texel buffers of up to `bytes` that a device leaves behind are kept for the next devices of the
// process, and each device keeps that much itself. 0 (the game's setting) keeps none beyond the device.
// Any thread; the one entry the program around the engine uses.
void KeepTexelsAcrossDevices(size_t bytes);

struct SoftDeviceShared {
    uint64_t budget = 0;    // bytes of video memory
    uint64_t used = 0;      // bytes charged by default-pool resources and resident managed ones
    uint32_t lossCount = 0; // grows on every loss and when the device goes away
    int liveDefault = 0;    // default-pool resources not yet released
    SoftBands *bands = nullptr; // the device's banded drawing, when on: run before CPU access to pixels
    SoftTexelPool texelPool;    // emptied, and no longer filled, once the device is gone
    bool deviceGone = false;

    bool Fits(size_t bytes) const { return used + bytes <= budget; }
};

} // namespace Host
