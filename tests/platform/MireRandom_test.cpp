#include "platform/MireRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

TEST(MireRandom, MatchesStandardMt19937WithTopBitCleared) {
    Mire::SeedRandomGenerator(4357);
    std::mt19937 reference(4357);
    // Past the first regeneration of the 624 words, twice.
    for (int i = 0; i < 1500; ++i)
        ASSERT_EQ(Mire::NextRandom(), int(reference() & 0x7FFFFFFFu)) << "output " << i;
}

TEST(MireRandom, SeedZeroStandsFor4357AndOtherSeedsDiffer) {
    std::vector<int> a, b, c;
    Mire::SeedRandomGenerator(0);
    for (int i = 0; i < 10; ++i)
        a.push_back(Mire::NextRandom());
    Mire::SeedRandomGenerator(4357);
    for (int i = 0; i < 10; ++i)
        b.push_back(Mire::NextRandom());
    Mire::SeedRandomGenerator(12345);
    std::mt19937 reference(12345);
    for (int i = 0; i < 10; ++i) {
        c.push_back(Mire::NextRandom());
        EXPECT_EQ(c.back(), int(reference() & 0x7FFFFFFFu));
        EXPECT_GE(c.back(), 0);
    }
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(MireCRand, FifteenBitSequenceOfTheSeed) {
    // The C standard's portable generator, seed 1; the largest value is kCRandMax.
    Mire::CSeedRand(1);
    const int expected[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    for (int value : expected)
        EXPECT_EQ(Mire::CRand(), value);
    Mire::CSeedRand(20261212);
    int largest = 0, smallest = Mire::kCRandMax;
    std::vector<int> first;
    for (int i = 0; i < 200000; ++i) {
        const int v = Mire::CRand();
        if (i < 8) first.push_back(v);
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
    }
    EXPECT_EQ(largest, Mire::kCRandMax);
    EXPECT_EQ(smallest, 0);
    Mire::CSeedRand(20261212);
    for (int v : first)
        EXPECT_EQ(Mire::CRand(), v);
}

TEST(MireCRand, DrawsFromSeveralThreadsLoseNoStep) {
    Mire::CSeedRand(7);
    std::vector<int> serial(4000);
    for (int &v : serial)
        v = Mire::CRand();
    const int after = Mire::CRand();

    Mire::CSeedRand(7);
    std::vector<int> drawn[4];
    std::vector<std::thread> threads;
    for (auto &values : drawn)
        threads.emplace_back([&values] {
            for (int i = 0; i < 1000; ++i)
                values.push_back(Mire::CRand());
        });
    for (auto &t : threads)
        t.join();
    // Every step is taken once: the next draw continues the serial sequence.
    EXPECT_EQ(Mire::CRand(), after);
    std::vector<int> all;
    for (const auto &values : drawn)
        all.insert(all.end(), values.begin(), values.end());
    std::sort(all.begin(), all.end());
    std::sort(serial.begin(), serial.end());
    EXPECT_EQ(all, serial);
}

TEST(MireCrc32, TableIsTheMpeg2Crc) {
    const char *check = "123456789";
    const auto *bytes = reinterpret_cast<const unsigned char *>(check);
    // With the usual initial value the computation is the standard CRC-32/MPEG-2.
    EXPECT_EQ(Mire::UpdateCrc32(0xFFFFFFFFu, 9, bytes), 0x0376E6E7u);
    EXPECT_EQ(Mire::ComputeCrc32(9, bytes), Mire::UpdateCrc32(Mire::kCrc32Initial, 9, bytes));
    EXPECT_EQ(Mire::ComputeCrc32(0, bytes), Mire::kCrc32Initial);
    // The player files store this exact value: it must never change.
    EXPECT_EQ(Mire::kCrc32Initial, 0x4D697265u);
    // Computing in two pieces gives the same value as in one.
    EXPECT_EQ(Mire::UpdateCrc32(Mire::ComputeCrc32(4, bytes), 5, bytes + 4), Mire::ComputeCrc32(9, bytes));
}

struct Utf8Case {
    const char *bytes;
    size_t available;
    int length; // 0: error
    uint32_t value;
};

TEST(MireUtf8, DecodesOneSequence) {
    const Utf8Case cases[] = {
        {"A", 1, 1, 0x41},
        {"\xC3\xA9", 2, 2, 0xE9},
        {"\xE2\x82\xAC", 3, 3, 0x20AC},
        {"\xF0\x9F\x98\x80", 4, 4, 0x1F600}, // kept whole, not cut to 16 bits
        {"\xF4\x8F\xBF\xBF", 4, 4, 0x10FFFF},
        // Beyond U+10FFFF: the lead is one U+FFFD and consumes only itself.
        {"\xF4\x90\x80\x80", 4, 1, 0xFFFD},
        {"\xF5\x80\x80\x80", 4, 1, 0xFFFD},
        {"\xF7\x41\x42\x43", 4, 1, 0xFFFD}, // swallows nothing after it
        {"\xF8\x88\x80\x80\x80", 5, 1, 0xFFFD},
        {"\xC0\x80", 2, 0, 0}, // overlong
        {"\xC1\xBF", 2, 0, 0},
        {"\xE0\x9F\xBF", 3, 0, 0},
        {"\xF0\x8F\xBF\xBF", 4, 0, 0},
        {"\xF8\x87\xBF\xBF\xBF", 5, 1, 0xFFFD}, // a 5-byte lead is beyond Unicode, overlong or not
        {"\xED\xA0\x80", 3, 0, 0},              // surrogate half
        {"\xEF\xBF\xBE", 3, 0, 0},              // U+FFFE
        {"\xEF\xBF\xBF", 3, 0, 0},              // U+FFFF
        {"\xC3", 1, 0, 0},                      // lead at the end of the input
        {"\xE2\x82", 2, 0, 0},
        {"\x80", 1, 0, 0},                     // stray continuation
        {"\xFC\x84\x80\x80\x80\x80", 6, 0, 0}, // 6-byte lead
        {"\xC3\x41", 2, 0, 0},                 // continuation missing
        {"", 0, 0, 0},
    };
    for (const auto &c : cases) {
        const auto *start = reinterpret_cast<const unsigned char *>(c.bytes);
        const unsigned char *cursor = start;
        uint32_t value = 0xDEAD;
        const int length = Mire::DecodeUtf8Char(cursor, c.available, value);
        EXPECT_EQ(length, c.length) << "bytes " << c.bytes;
        EXPECT_EQ(cursor - start, c.length);
        EXPECT_EQ(value, c.length ? c.value : 0xDEADu);
    }
}

TEST(MireUtf8, SpanOfASequenceBeyondUnicode) {
    const struct {
        std::string bytes;
        int span;
    } cases[] = {
        {"\xF4\x90\x80\x80", 4},
        {"\xF4\x8F\xBF\xBF", 0}, // U+10FFFF is still Unicode
        {"\xF5\x80\x41\x80", 2},
        {"\xF6", 1},
        {"\xF8\x88\x80\x80\x80\x80", 5}, // no more than the lead announces
        {"\xFB\xBF", 2},
        {"\xFC\x80", 0}, // 6-byte leads are plain errors
        {"\xF4", 0},
        {"\xF4\xC0", 0},
        {"A", 0},
        {"\x80", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Mire::Utf8BeyondUnicodeSpan(reinterpret_cast<const unsigned char *>(c.bytes.data()),
                                              c.bytes.size()),
                  c.span)
            << c.bytes;
}

TEST(MireFloat, FixedTolerance) {
    EXPECT_TRUE(Mire::FloatsEqual(1.0f, float(1.0 + 1e-9)));
    EXPECT_FALSE(Mire::FloatsEqual(1.0f, 1.001f));
    EXPECT_FALSE(Mire::FloatIsZero(1e-8f));
    EXPECT_FALSE(Mire::FloatIsZero(-1e-8f));
    EXPECT_TRUE(Mire::FloatIsZero(9e-9f));
    EXPECT_TRUE(Mire::FloatIsZero(0.0f));
}

} // namespace
