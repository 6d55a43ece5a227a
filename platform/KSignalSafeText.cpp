/*
 * Builds text in a fixed buffer without allocating or calling formatting functions. The append
 * methods all write through put, which keeps the text terminated after each character and drops
 * what doesn't fit.
 */
#include "platform/KSignalSafeText.h"

void KSignalSafeText::put(char c) {
    // One byte stays reserved for the terminator.
    if (used + 1 >= kCapacity) return;
    buffer[used++] = c;
    buffer[used] = 0;
}

KSignalSafeText &KSignalSafeText::append(const char *text) {
    if (!text) text = "(null)";
    while (*text)
        put(*text++);
    return *this;
}

KSignalSafeText &KSignalSafeText::appendHex(uint64_t value) {
    char digits[16];
    int n = 0;
    // Runs at least once, so zero gives "0"; digits come out lowest first and are written
    // backwards.
    do {
        digits[n++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (n > 0)
        put(digits[--n]);
    return *this;
}

KSignalSafeText &KSignalSafeText::appendDecimal(int64_t value) {
    uint64_t magnitude = static_cast<uint64_t>(value);
    if (value < 0) {
        put('-');
        // Negated as unsigned, because the lowest int64_t has no positive counterpart.
        magnitude = 0 - magnitude;
    }
    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n > 0)
        put(digits[--n]);
    return *this;
}

KSignalSafeText &KSignalSafeText::appendTwoDigits(int value) {
    // 7 gives "07"; 123 keeps only its last two digits, "23".
    put(static_cast<char>('0' + (value / 10) % 10));
    put(static_cast<char>('0' + value % 10));
    return *this;
}
