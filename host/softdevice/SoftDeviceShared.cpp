// The texel pool: buffers of released surfaces kept for the next surface of their size, by the device
// that made them and, within the bound the program sets, by the devices after it.
#include "host/softdevice/SoftDeviceShared.h"

#include <algorithm>
#include <mutex>

namespace Host {
namespace {

// Buffers a device left behind, for the next devices of the process.
struct LastingTexels {
    std::mutex lock;
    std::deque<SoftTexels> kept;
    size_t bytes = 0;
    size_t bound = 0;

    // Drops the oldest until the bound holds. Lock held.
    void trim() {
        while (bytes > bound && !kept.empty()) {
            bytes -= kept.front().size() * sizeof(uint32_t);
            kept.pop_front();
        }
    }
};

LastingTexels &Lasting() {
    static LastingTexels lasting;
    return lasting;
}

size_t Bytes(const SoftTexels &buffer) {
    return buffer.size() * sizeof(uint32_t);
}

// Moves the first buffer of exactly count texels out of kept; false when there is none.
bool TakeFrom(std::deque<SoftTexels> &kept, size_t &bytes, size_t count, SoftTexels &out) {
    const auto it = std::find_if(kept.begin(), kept.end(), [count](const SoftTexels &b) { return b.size() == count; });
    if (it == kept.end()) return false;
    bytes -= Bytes(*it);
    out = std::move(*it);
    kept.erase(it);
    return true;
}

} // namespace

void KeepTexelsAcrossDevices(size_t bytes) {
    LastingTexels &lasting = Lasting();
    const std::lock_guard<std::mutex> hold(lasting.lock);
    lasting.bound = bytes;
    lasting.trim();
}

size_t SoftTexelPool::bound() {
    LastingTexels &lasting = Lasting();
    const std::lock_guard<std::mutex> hold(lasting.lock);
    return std::max(kMostBytes, lasting.bound);
}

bool SoftTexelPool::take(size_t count, SoftTexels &out) {
    if (TakeFrom(kept_, bytes_, count, out)) return true;
    LastingTexels &lasting = Lasting();
    const std::lock_guard<std::mutex> hold(lasting.lock);
    return TakeFrom(lasting.kept, lasting.bytes, count, out);
}

void SoftTexelPool::give(SoftTexels &&buffer) {
    const size_t size = Bytes(buffer), most = bound();
    if (size < kSmallestBytes || size > most) return;
    while (bytes_ + size > most) {
        bytes_ -= Bytes(kept_.front());
        kept_.pop_front();
    }
    bytes_ += size;
    kept_.push_back(std::move(buffer));
}

void SoftTexelPool::clear() {
    LastingTexels &lasting = Lasting();
    {
        const std::lock_guard<std::mutex> hold(lasting.lock);
        for (SoftTexels &buffer : kept_) {
            lasting.bytes += Bytes(buffer);
            lasting.kept.push_back(std::move(buffer));
        }
        lasting.trim();
    }
    kept_.clear();
    bytes_ = 0;
}

} // namespace Host
