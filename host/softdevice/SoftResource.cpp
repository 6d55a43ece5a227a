// Budget and loss bookkeeping shared by every resource of the software device.
#include "host/softdevice/SoftResource.h"

#include "host/softdevice/SoftDeviceShared.h"

namespace Host {

SoftResource::SoftResource(std::shared_ptr<SoftDeviceShared> shared, SoftPool pool, size_t bytes)
    : shared_(std::move(shared)), pool_(pool), bytes_(pool == SoftPool::SystemMemory ? 0 : bytes),
      epoch_(shared_->lossCount) {
    // The device checked the budget before making the resource; charging here keeps both in step.
    shared_->used += bytes_;
    if (pool_ == SoftPool::Default) ++shared_->liveDefault;
}

SoftResource::~SoftResource() {
    shared_->used -= bytes_;
    if (pool_ == SoftPool::Default) --shared_->liveDefault;
}

bool SoftResource::isLost() const {
    return pool_ == SoftPool::Default && shared_->lossCount != epoch_;
}

} // namespace Host
