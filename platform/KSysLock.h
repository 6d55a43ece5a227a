// Re-entrant lock (critical-section semantics): the holding thread may acquire it again, and every
// acquire needs its release. Owned by the data it guards (sound, music, caches, videos).
#pragma once

#include "platform/KObjectBase.h"

#include <memory>

namespace Host {
class RecursiveLock;
}

class KSysLock : public KObjectBase {
public:
    KSysLock();
    ~KSysLock() override;
    KSysLock(const KSysLock &) = delete;
    KSysLock &operator=(const KSysLock &) = delete;

    void acquire();
    void release();

private:
    std::unique_ptr<Host::RecursiveLock> lock;
};
