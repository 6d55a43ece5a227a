// A vertex buffer of the software device: plain bytes that draws read vertices from. Default-pool
// buffers are lost with the device like every default-pool resource. Created by SoftDevice. Main thread.
#pragma once

#include "host/softdevice/SoftResource.h"
#include "host/softdevice/ZeroedStorage.h"

#include <vector>

namespace Host {

class SoftVertexBuffer : public SoftResource {
public:
    SoftVertexBuffer(std::shared_ptr<SoftDeviceShared> shared, SoftPool pool, size_t bytes);

    size_t size() const { return bytes_.size(); }
    // Gives write access to bytes offset .. offset + length (length 0: to the end). InvalidCall when
    // the range is outside the buffer or it is already locked; DeviceLost for a lost buffer.
    SoftResult lock(size_t offset, size_t length, void *&out);
    SoftResult unlock(); // InvalidCall when not locked
    bool isLocked() const { return locked_; }
    const uint8_t *data() const { return bytes_.data(); }

private:
    std::vector<uint8_t, ZeroedStorage<uint8_t>> bytes_; // zero at first, mapped as it is written
    bool locked_ = false;
};

} // namespace Host
