// Process-wide numeric helpers: the global Mersenne-Twister generator behind game choices, the
// small C-library style generator behind the "rand() / 32767" formulas, the CRC-32 of the player-file check
// value, one-sequence UTF-8 decoding, float comparisons with a fixed tolerance, and the pending-timer record
// that scenes and scene objects keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Mire {

// Seeds the global generator; seed 0 stands for 4357, the seed it has before anyone seeds it.
void SeedRandomGenerator(uint32_t seed);
// The next value of the global generator, 0 .. 2147483647. Main thread only.
int NextRandom();

// The C-library style generator: 15-bit values, 0 .. kCRandMax. Formulas of the form
// "CRand() / kCRandMax" rely on that range, so it never changes with the C library. One process-wide
// sequence; any thread may draw (draws are atomic), seeding belongs to start-up. Unseeded it starts
// as if seeded with 1.
constexpr int kCRandMax = 32767;
void CSeedRand(unsigned seed);
int CRand();

// The check value the player files store: MSB-first CRC-32 (polynomial 0x04C11DB7, no reflection,
// no final XOR) started from kCrc32Initial. Never change the initial value: saved files rely on it.
constexpr uint32_t kCrc32Initial = 0x4D697265u;
uint32_t ComputeCrc32(size_t length, const unsigned char *bytes);
// Continues a CRC over more bytes; ComputeCrc32 is UpdateCrc32 (kCrc32Initial, ...).
uint32_t UpdateCrc32(uint32_t crc, size_t length, const unsigned char *bytes);

// Decodes one UTF-8 sequence of at most `available` bytes at the cursor into codePoint (the whole
// code point). Returns the bytes consumed and moves the cursor past them; on a malformed, overlong,
// surrogate or U+FFFE/U+FFFF sequence returns 0 and leaves cursor and codePoint alone. The lead of a
// sequence beyond U+10FFFF gives U+FFFD and consumes only itself (see Utf8BeyondUnicodeSpan).
int DecodeUtf8Char(const unsigned char *&cursor, size_t available, uint32_t &codePoint);

// What a byte that can't be part of any character decodes as.
constexpr uint32_t kReplacementChar = 0xFFFD;
// The bytes at the cursor that begin a sequence beyond U+10FFFF (the lead F4 followed by 90..BF, or
// a lead F5..FB) together with the continuation bytes that follow it within the length the lead
// announces; 0 when the cursor begins no such sequence. Every one of these bytes decodes as one
// U+FFFD: no character could stand for them that the writers could save again, and the text
// readers, the writers and the profile's check value must agree on what a file holds.
int Utf8BeyondUnicodeSpan(const unsigned char *cursor, size_t available);
// The length a UTF-8 lead byte announces: 1 below 0x80, 2..5 for 110xxxxx..111110xx, 0 for a
// continuation byte or anything else. The lead's own value bits are lead & (0x7F >> length).
int Utf8SequenceLength(unsigned char lead);

bool FloatIsZero(float x);          // -1e-8 < x < 1e-8
bool FloatsEqual(float a, float b); // |a - b| < 1e-8

// A pending timed event of a scene or scene object.
struct TimerEvent {
    double dueTime = 0; // on the owner's clock, in seconds; a double keeps 10 ms apart after long play
    int timerId = 0;
    std::string name; // empty for unnamed timers

    TimerEvent(int id, double time, const std::string &timerName = std::string())
        : dueTime(time), timerId(id), name(timerName) {}
};

} // namespace Mire
