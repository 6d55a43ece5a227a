// One running copy per identity: an advisory lock (flock) on a file in the per-user folder, held
// until the process ends. A second start asks the first to come to the front through a request
// file that the holder takes. Main thread.
#pragma once

#include <string>

namespace Host {

enum class InstanceLock { Acquired, HeldElsewhere, Failed };

// Takes the lock on the file at path (created 0600 when missing). Acquired when this process holds
// it now or held it already; HeldElsewhere when another process does; Failed when the file can't be
// opened or locked for another reason.
InstanceLock AcquireInstanceLock(const std::string &path);

// Leaves a request beside the lock file that the holder of the lock comes to the front.
void RequestRaise(const std::string &lockPath);

// For the holder: true once for each request left since the last call.
bool TakeRaiseRequest();

// Lets go of every lock this process holds, as its end would: for a process that runs the game more
// than once, each time as a new process would (the scene tests), so that the locks of the earlier runs
// are neither kept open nor looked beside for requests at every later check.
void ReleaseInstanceLocks();

} // namespace Host
