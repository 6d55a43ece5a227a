// Base of every resource a software device creates (surfaces, textures, vertex buffers): it charges the
// device's video-memory budget and knows whether the device was lost since it was made. Resources are
// held by std::shared_ptr; one may outlive its device (it then reports itself lost). Main thread only.
#pragma once

#include "host/softdevice/SoftTypes.h"

#include <cstddef>
#include <memory>

namespace Host {

struct SoftDeviceShared;

class SoftResource {
public:
    SoftResource(const SoftResource &) = delete;
    SoftResource &operator=(const SoftResource &) = delete;
    virtual ~SoftResource();

    SoftPool pool() const { return pool_; }
    // True for a default-pool resource once its device was lost (or destroyed) after it was made:
    // locks fail with DeviceLost and draws that use it draw nothing. Recreate it after the reset.
    bool isLost() const;

protected:
    SoftResource(std::shared_ptr<SoftDeviceShared> shared, SoftPool pool, size_t bytes);
    // Finishes the device's recorded drawing, so that pixels read or written on the CPU are current.
    void settle() const;
    SoftDeviceShared &sharedState() const { return *shared_; }

private:
    std::shared_ptr<SoftDeviceShared> shared_;
    SoftPool pool_;
    size_t bytes_;
    uint32_t epoch_;
};

} // namespace Host
