// The file reader of streamed resources: any mix of seeks from the three origins and reads of any size
// (small ones served from its buffer, large ones from the file) gives the file's own bytes and positions.
#include "host/HostFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(HostFileReader, SeeksAndReadsOfEverySizeGiveTheFilesBytes) {
    std::string bytes(300 * 1024 + 17, '\0');
    std::mt19937 fill(7);
    for (char &b : bytes)
        b = static_cast<char>(fill());
    const std::string path = MireTest::MakeTempDir("reader") + "/data.bin";
    ASSERT_TRUE(MireTest::WriteFileBytes(path, bytes));

    Host::FileReader reader;
    ASSERT_TRUE(reader.open(path));
    const int64_t size = static_cast<int64_t>(bytes.size());
    int64_t at = 0;
    std::mt19937 steps(11);
    for (int step = 0; step < 4000; ++step) {
        if (steps() % 3 == 0) {
            const int origin = static_cast<int>(steps() % 3);
            const int64_t base = origin == 0 ? 0 : origin == 1 ? at : size;
            const int64_t offset = static_cast<int64_t>(steps() % 120000) - 60000 + (origin == 0 ? 60000 : 0);
            const bool allowed = base + offset >= 0;
            ASSERT_EQ(reader.seek(offset, origin), allowed) << step;
            if (allowed) at = base + offset;
        }
        ASSERT_EQ(reader.tell(), at) << step;
        // Mostly a few bytes, now and then more than the buffer holds.
        const size_t want = steps() % 10 == 0 ? 70000 + steps() % 90000 : steps() % 40;
        std::vector<char> got(want);
        const size_t expected = static_cast<size_t>(std::clamp<int64_t>(size - at, 0, static_cast<int64_t>(want)));
        ASSERT_EQ(reader.read(got.data(), want), expected) << step;
        ASSERT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(expected),
                               bytes.begin() + std::min(at, size)))
            << step;
        at += static_cast<int64_t>(expected);
    }
    EXPECT_FALSE(reader.seek(-1, 0));
    EXPECT_FALSE(reader.seek(0, 3));
    reader.close();
    EXPECT_EQ(reader.tell(), -1);
    char one;
    EXPECT_EQ(reader.read(&one, 1), 0u);
}

} // namespace
