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

// Holds a KSysLock for the life of a scope.
class KSysLockScope {
public:
    explicit KSysLockScope(KSysLock &held) : lock(held) { lock.acquire(); }
    ~KSysLockScope() { lock.release(); }
    KSysLockScope(const KSysLockScope &) = delete;
    KSysLockScope &operator=(const KSysLockScope &) = delete;

private:
    KSysLock &lock;
};
