// Memory the process holds without using it. Main thread.
#pragma once

namespace Host {

// Gives back to the system what is kept for reuse but not in use: the buffers the software devices keep
// from released surfaces (beyond what the program keeps across devices, host/softdevice/SoftDeviceShared.h)
// and the free memory the allocator holds. For a moment when much was just released (a scene left): the
// memory taken again afterwards costs the system's page faults once more.
void ReleaseSpareMemory();

} // namespace Host
