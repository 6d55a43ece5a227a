/*
 * Keeps the observer in one plain pointer: a new one replaces the last, undeleted.
 */
#include "scenes/SceneLookupObserver.h"

namespace Mire {

namespace {
SceneLookupObserver *gObserver = nullptr;
} // namespace

void SetSceneLookupObserver(SceneLookupObserver *observer) {
    gObserver = observer;
}

SceneLookupObserver *GetSceneLookupObserver() {
    return gObserver;
}

} // namespace Mire
