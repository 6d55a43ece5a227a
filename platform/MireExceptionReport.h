// The application's crash report: writes "Mire: EXCEPTION CAUGHT" with the exception and the stack
// dump to the log. Registered with KMiscTools::setCrashCallback; runs inside the crash handler, so
// it uses async-signal-safe means only.
#pragma once

#include <cstdint>

namespace Mire {

void LogExceptionReport(bool isAssertion, uint32_t code, const char *codeName, bool hasFaultAddress,
                        uintptr_t faultAddress, const char *sourceFile, int line, int frameCount,
                        const uintptr_t *addresses, const char *const *moduleNames);

} // namespace Mire
