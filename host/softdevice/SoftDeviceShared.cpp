// The buffer pools: buffers of released surfaces kept for the next surface of their size, by the device
// that made them and, within the bound the program sets, by the devices after it.
#include "host/softdevice/SoftDeviceShared.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>

namespace Host {
namespace {

// The bound across devices that the program set.
std::atomic<size_t> gLastingBound{0};

std::atomic<bool> gFillPixels{true};

// The shared states of the devices alive, for ReleaseKeptTexels; never destroyed, since a resource that
// outlives its device may let a shared state go during the process's exit.
std::mutex gLiveLock;
std::set<SoftDeviceShared *> &Live() {
    static auto *live = new std::set<SoftDeviceShared *>();
    return *live;
}

template <class Buffer> size_t Bytes(const Buffer &buffer) {
    return buffer.size() * sizeof(typename Buffer::value_type);
}

// Buffers of one kind a device left behind, for the next devices of the process.
template <class Buffer> struct Lasting {
    std::mutex lock;
    std::deque<Buffer> kept;
    size_t bytes = 0;

    // Drops the oldest until the bound holds. Lock held.
    void trim() {
        const size_t bound = gLastingBound.load();
        while (bytes > bound && !kept.empty()) {
            bytes -= Bytes(kept.front());
            kept.pop_front();
        }
    }

    static Lasting &Of() {
        static Lasting lasting;
        return lasting;
    }
};

// Moves the first buffer of exactly count elements out of kept; false when there is none.
template <class Buffer> bool TakeFrom(std::deque<Buffer> &kept, size_t &bytes, size_t count, Buffer &out) {
    const auto it = std::find_if(kept.begin(), kept.end(), [count](const Buffer &b) { return b.size() == count; });
    if (it == kept.end()) return false;
    bytes -= Bytes(*it);
    out = std::move(*it);
    kept.erase(it);
    return true;
}

template <class Buffer> void Trim() {
    Lasting<Buffer> &lasting = Lasting<Buffer>::Of();
    const std::lock_guard<std::mutex> hold(lasting.lock);
    lasting.trim();
}

} // namespace

void KeepTexelsAcrossDevices(size_t bytes) {
    gLastingBound.store(bytes);
    Trim<SoftTexels>();
    Trim<SoftDepthValues>();
}

template <class Buffer> size_t SoftBufferPool<Buffer>::bound() {
    return std::max(kMostBytes, gLastingBound.load());
}

template <class Buffer> bool SoftBufferPool<Buffer>::take(size_t count, Buffer &out) {
    if (TakeFrom(kept_, bytes_, count, out)) return true;
    Lasting<Buffer> &lasting = Lasting<Buffer>::Of();
    const std::lock_guard<std::mutex> hold(lasting.lock);
    return TakeFrom(lasting.kept, lasting.bytes, count, out);
}

template <class Buffer> void SoftBufferPool<Buffer>::give(Buffer &&buffer) {
    const size_t size = Bytes(buffer), most = bound();
    if (size < kSmallestBytes || size > most) return;
    while (bytes_ + size > most) {
        bytes_ -= Bytes(kept_.front());
        kept_.pop_front();
    }
    bytes_ += size;
    kept_.push_back(std::move(buffer));
}

template <class Buffer> void SoftBufferPool<Buffer>::release() {
    const size_t keep = gLastingBound.load();
    while (bytes_ > keep && !kept_.empty()) {
        bytes_ -= Bytes(kept_.front());
        kept_.pop_front();
    }
}

template <class Buffer> void SoftBufferPool<Buffer>::clear() {
    Lasting<Buffer> &lasting = Lasting<Buffer>::Of();
    {
        const std::lock_guard<std::mutex> hold(lasting.lock);
        for (Buffer &buffer : kept_) {
            lasting.bytes += Bytes(buffer);
            lasting.kept.push_back(std::move(buffer));
        }
        lasting.trim();
    }
    kept_.clear();
    bytes_ = 0;
}

template class SoftBufferPool<SoftTexels>;
template class SoftBufferPool<SoftDepthValues>;

SoftDeviceShared::SoftDeviceShared() {
    const std::lock_guard<std::mutex> hold(gLiveLock);
    Live().insert(this);
}

SoftDeviceShared::~SoftDeviceShared() {
    const std::lock_guard<std::mutex> hold(gLiveLock);
    Live().erase(this);
}

void ReleaseKeptTexels() {
    const std::lock_guard<std::mutex> hold(gLiveLock);
    for (SoftDeviceShared *shared : Live()) {
        shared->texelPool.release();
        shared->depthPool.release();
    }
}

void SetDrawsFillPixels(bool fill) {
    gFillPixels.store(fill);
}

bool DrawsFillPixels() {
    return gFillPixels.load(std::memory_order_relaxed);
}

} // namespace Host
