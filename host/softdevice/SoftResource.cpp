// Budget and loss bookkeeping shared by every resource of the software device.
#include "host/softdevice/SoftResource.h"

#include "host/softdevice/SoftBands.h"
#include "host/softdevice/SoftDeviceShared.h"

namespace Host {

SoftResource::SoftResource(std::shared_ptr<SoftDeviceShared> shared, SoftPool pool, size_t bytes)
    : shared_(std::move(shared)), pool_(pool), bytes_(pool == SoftPool::SystemMemory ? 0 : bytes),
      epoch_(shared_->lossCount) {
    // The device checked the budget for default-pool resources before making them. A managed resource
    // lives in video memory while there is room for it; without room it stays in system memory and
    // is drawn from there, as a driver pages managed textures, so it never fails for lack of room.
    if (pool_ == SoftPool::Managed && !shared_->Fits(bytes_)) bytes_ = 0;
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

void SoftResource::settle() const {
    if (shared_->bands) shared_->bands->run();
}

} // namespace Host
