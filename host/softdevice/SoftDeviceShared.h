// State a software device shares with the resources it made: the video-memory budget and the loss
// count that tells default-pool resources they are lost, and the drawing still to be run. Internal to host/softdevice/. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Host {

class SoftBands;

struct SoftDeviceShared {
    uint64_t budget = 0;    // bytes of video memory
    uint64_t used = 0;      // bytes charged by default-pool resources and resident managed ones
    uint32_t lossCount = 0; // grows on every loss and when the device goes away
    int liveDefault = 0;    // default-pool resources not yet released
    SoftBands *bands = nullptr; // the device's banded drawing, when on: run before CPU access to pixels

    bool Fits(size_t bytes) const { return used + bytes <= budget; }
};

} // namespace Host
