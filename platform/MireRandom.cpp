/*
 * Gathers small, mostly independent helpers: two random sequences, a table-driven CRC, the strict
 * reading of single UTF-8 sequences and float comparisons. The two random sequences share no
 * state, so seeding or drawing from one never shifts the other. In the UTF-8 part DecodeUtf8Char
 * relies on Utf8BeyondUnicodeSpan to pick out sequences past the Unicode range before it applies
 * its own checks.
 */
#include "platform/MireRandom.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Mire {

namespace {

// MT19937 as published; the state is process-wide and used from the main thread only.
struct MersenneTwister {
    static constexpr int N = 624;
    static constexpr int M = 397;
    uint32_t words[N];
    // Below N it is the next word to hand out, at N all words are used up, and above N there is no
    // seed.
    int index = N + 1; // not seeded yet

    void seed(uint32_t s) {
        words[0] = s;
        for (int i = 1; i < N; ++i)
            words[i] = 1812433253u * (words[i - 1] ^ (words[i - 1] >> 30)) + uint32_t(i);
        index = N;
    }

    void regenerate() {
        for (int i = 0; i < N; ++i) {
            const uint32_t y = (words[i] & 0x80000000u) | (words[(i + 1) % N] & 0x7FFFFFFFu);
            // The words are replaced in place, so the order counts: from i = 227 on, (i + M) % N
            // wraps round to words already renewed in this pass.
            words[i] = words[(i + M) % N] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
        }
        index = 0;
    }

    uint32_t next() {
        // Seeding sets index to N, so the next test then makes the first batch of words.
        if (index > N) seed(4357);
        if (index >= N) regenerate();
        uint32_t y = words[index++];
        // These steps mix only the returned copy; the stored word stays as it is for the next
        // regenerate.
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }
};

MersenneTwister &Generator() {
    static MersenneTwister generator;
    return generator;
}

// The linear congruential step of the C standard's portable example; the value is bits 16..30.
std::atomic<uint32_t> gCRandState{1};

uint32_t CRandStep(uint32_t state) {
    return state * 1103515245u + 12345u;
}

struct CrcTable {
    uint32_t entries[256];
    CrcTable() {
        for (uint32_t i = 0; i < 256; ++i) {
            // Each entry is what one byte leaves behind after eight shifts: for i = 1 the bit
            // reaches the top after seven, and the eighth gives 0x04C11DB7.
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
            entries[i] = r;
        }
    }
};

} // namespace

void SeedRandomGenerator(uint32_t seed) {
    Generator().seed(seed == 0 ? 4357u : seed);
}

int NextRandom() {
    // Dropping the top bit keeps the int from being negative.
    return int(Generator().next() & 0x7FFFFFFFu);
}

void CSeedRand(unsigned seed) {
    gCRandState.store(seed, std::memory_order_relaxed);
}

int CRand() {
    uint32_t state = gCRandState.load(std::memory_order_relaxed);
    uint32_t next = CRandStep(state);
    // A failed exchange loads the current value into state, so next must be worked out again; that
    // way no two draws use the same step. From state 1 the first result is 16838.
    while (!gCRandState.compare_exchange_weak(state, next, std::memory_order_relaxed))
        next = CRandStep(state);
    return int((next >> 16) & uint32_t(kCRandMax));
}

uint32_t UpdateCrc32(uint32_t crc, size_t length, const unsigned char *bytes) {
    static const CrcTable table;
    // Feeding a block in pieces gives the same value as feeding it at once, and a length of 0
    // returns crc unchanged.
    for (size_t i = 0; i < length; ++i)
        crc = (crc << 8) ^ table.entries[(crc >> 24) ^ bytes[i]];
    return crc;
}

uint32_t ComputeCrc32(size_t length, const unsigned char *bytes) {
    return UpdateCrc32(kCrc32Initial, length, bytes);
}

int Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    if ((lead & 0xFC) == 0xF8) return 5;
    return 0;
}

int Utf8BeyondUnicodeSpan(const unsigned char *cursor, size_t available) {
    if (available == 0) return 0;
    const unsigned char lead = cursor[0];
    const bool beyond = (lead >= 0xF5 && lead <= 0xFB) ||
                        (lead == 0xF4 && available > 1 && cursor[1] >= 0x90 && cursor[1] <= 0xBF);
    if (!beyond) return 0;
    const size_t length = std::min<size_t>(size_t(Utf8SequenceLength(lead)), available);
    size_t span = 1;
    // Stops at the first byte that isn't a continuation: F5 80 41 gives 2, and the 41 is left to
    // be read as a letter.
    while (span < length && (cursor[span] & 0xC0) == 0x80)
        ++span;
    return int(span);
}

int DecodeUtf8Char(const unsigned char *&cursor, size_t available, uint32_t &codePoint) {
    if (available == 0) return 0;
    const unsigned char lead = cursor[0];
    if (Utf8BeyondUnicodeSpan(cursor, available) > 0) {
        codePoint = kReplacementChar;
        cursor += 1;
        return 1;
    }
    const int length = Utf8SequenceLength(lead);
    if (length == 0) return 0; // continuation byte or 6-byte lead
    if (length == 1) {
        codePoint = lead;
        cursor += 1;
        return 1;
    }
    // Keeps the lead's value bits: E2 82 AC starts with 2, grows to 0x82 and ends as 0x20AC.
    uint32_t value = lead & (0x7Fu >> length);
    if (available < size_t(length)) return 0;
    for (int i = 1; i < length; ++i) {
        if ((cursor[i] & 0xC0) != 0x80) return 0;
        value = (value << 6) | (cursor[i] & 0x3F);
    }
    const unsigned char second = cursor[1];
    // Refuses values written longer than needed: C1 BF would be 0x7F, which fits in one byte.
    if ((length == 2 && lead < 0xC2) || (length == 3 && lead == 0xE0 && second < 0xA0) ||
        (length == 4 && lead == 0xF0 && second < 0x90) || (length == 5 && lead == 0xF8 && second < 0x88))
        return 0;
    // Surrogate halves stored by Buffer::WriteUTF8String are refused here too; its reader joins
    // them itself after this 0.
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF) return 0;
    codePoint = value;
    cursor += length;
    return length;
}

bool FloatIsZero(float x) {
    return x > -1e-8f && x < 1e-8f;
}

bool FloatsEqual(float a, float b) {
    // The tolerance doesn't grow with the values. From 0.25 upwards neighbouring floats lie
    // further apart than 1e-8, so only identical values count as equal; a NaN equals nothing.
    return std::fabs(float(a - b)) < 1e-8f;
}

} // namespace Mire
