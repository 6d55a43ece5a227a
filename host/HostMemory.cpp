#include "host/HostMemory.h"

#include "host/softdevice/SoftDeviceShared.h"

#include <malloc.h>

namespace Host {

void ReleaseSpareMemory() {
    ReleaseKeptTexels();
    // The allocator keeps freed memory for its next requests, in every thread's arena (a picture decoded
    // ahead on a worker leaves its arena grown): the pages of its free blocks go back to the system.
    malloc_trim(0);
}

} // namespace Host
