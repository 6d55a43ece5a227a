#include "host/HostInstanceLock.h"

#include "host/HostPathResolver.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <unistd.h>

namespace Host {

namespace {
// Lock files held by this process: path -> descriptor. Kept open until the process ends.
std::map<std::string, int> &Held() {
    static auto *held = new std::map<std::string, int>();
    return *held;
}
std::string RaisePath(const std::string &lockPath) {
    return lockPath + ".raise";
}
} // namespace

InstanceLock AcquireInstanceLock(const std::string &givenPath) {
    const std::string path = ResolvePath(givenPath);
    // A second descriptor of our own would conflict with the first: flock locks per open file.
    if (Held().count(path)) return InstanceLock::Acquired;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return InstanceLock::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? InstanceLock::HeldElsewhere : InstanceLock::Failed;
    }
    Held()[path] = fd;
    ::unlink(RaisePath(path).c_str()); // a request left for an earlier run is stale
    return InstanceLock::Acquired;
}

void RequestRaise(const std::string &lockPath) {
    const int fd = ::open(RaisePath(ResolvePath(lockPath)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

bool TakeRaiseRequest() {
    bool requested = false;
    for (const auto &held : Held())
        requested = ::unlink(RaisePath(held.first).c_str()) == 0 || requested;
    return requested;
}

void ReleaseInstanceLocks() {
    for (const auto &held : Held())
        ::close(held.second); // closing the only descriptor of the open file lets go of its flock
    Held().clear();
}

} // namespace Host
