/*
 * Turns the facts of a crash into log text: first one block with the assertion flag, the code and
 * the source position, then a heading and one entry for each stack frame, every piece going
 * through the signal-safe writer.
 */
#include "platform/MireExceptionReport.h"

#include "platform/KLog.h"
#include "platform/KSignalSafeText.h"

namespace Mire {

void LogExceptionReport(bool isAssertion, uint32_t code, const char *codeName, bool, uintptr_t,
                        const char *sourceFile, int line, int frameCount, const uintptr_t *addresses,
                        const char *const *moduleNames) {
    KSignalSafeText head;
    head.append("Mire: EXCEPTION CAUGHT: \n\tIsAssert = ").append(isAssertion ? "true" : nullptr);
    head.append("\n\tException Code: ").appendHex(code);
    head.append("\n\t").append(codeName);
    head.append("\n\tOccurred in ").append(sourceFile);
    head.append("\n\tOn Line: ").appendDecimal(line).append("\n\t");
    KLog::writeSignalSafe(head.text());
    KLog::writeSignalSafe("Begin Stack Dump:");
    for (int i = 0; i < frameCount && addresses; ++i) {
        // A new text for each frame means that no single one has to hold the whole stack.
        KSignalSafeText frame;
        frame.append("\n\t")
            .append(moduleNames ? moduleNames[i] : nullptr)
            .append(" @ ")
            .appendHex(addresses[i]);
        KLog::writeSignalSafe(frame.text());
    }
}

} // namespace Mire
