// Vertex buffers of the software device.
#include "host/softdevice/SoftVertexBuffer.h"

namespace Host {

SoftVertexBuffer::SoftVertexBuffer(std::shared_ptr<SoftDeviceShared> shared, SoftPool pool, size_t bytes)
    : SoftResource(std::move(shared), pool, bytes), bytes_(bytes) {}

SoftResult SoftVertexBuffer::lock(size_t offset, size_t length, void *&out) {
    out = nullptr;
    if (locked_ || offset > bytes_.size()) return SoftResult::InvalidCall;
    // A length of 0 means the rest of the buffer: offset 16 in 64 bytes gives 48.
    if (length == 0) length = bytes_.size() - offset;
    // The offset is already known to be within the buffer, so this subtraction cannot wrap,
    // whereas offset + length could.
    if (length > bytes_.size() - offset) return SoftResult::InvalidCall;
    if (isLost()) return SoftResult::DeviceLost;
    locked_ = true;
    out = bytes_.data() + offset;
    return SoftResult::Ok;
}

SoftResult SoftVertexBuffer::unlock() {
    if (!locked_) return SoftResult::InvalidCall;
    locked_ = false;
    return SoftResult::Ok;
}

} // namespace Host
