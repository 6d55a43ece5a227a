// A fixed-size text builder for code that runs in a signal handler (the crash report): no heap, no
// locale, no stdio. Text that does not fit is cut. Owned by the caller, usually on the stack.
#pragma once

#include <cstddef>
#include <cstdint>

class KSignalSafeText {
public:
    static constexpr size_t kCapacity = 4096; // bytes including the terminating zero

    KSignalSafeText &append(const char *text);  // null appends "(null)"
    KSignalSafeText &appendHex(uint64_t value); // upper-case digits, no prefix, no padding
    KSignalSafeText &appendDecimal(int64_t value);
    KSignalSafeText &appendTwoDigits(int value); // 0..99 with a leading zero

    const char *text() const { return buffer; }
    size_t length() const { return used; }

private:
    void put(char c);

    char buffer[kCapacity] = {};
    size_t used = 0;
};
