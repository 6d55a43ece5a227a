/*
 * Forwards to a host recursive lock, whose complete type the destructor needs here.
 */
#include "platform/KSysLock.h"

#include "host/HostThread.h"

KSysLock::KSysLock() : lock(std::make_unique<Host::RecursiveLock>()) {}

KSysLock::~KSysLock() = default;

void KSysLock::acquire() {
    lock->acquire();
}

void KSysLock::release() {
    lock->release();
}
