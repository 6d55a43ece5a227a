/*
 * Checks the "hh:mm:ss: " stamps of log text, then strips or masks them so that tests can compare
 * messages whatever the clock said.
 */
#include "tests/platform/LogTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace MireTest {

bool StampAt(const std::string &text, size_t pos) {
    static const char kShape[] = "00:00:00: ";
    // Ten characters must remain, the trailing space included: text of size 10 can hold a stamp at
    // pos 0 only.
    if (pos + 10 > text.size()) return false;
    for (size_t i = 0; i < 10; ++i) {
        const char c = text[pos + i];
        if (kShape[i] == '0' ? (c < '0' || c > '9') : c != kShape[i]) return false;
    }
    return true;
}

std::vector<std::string> LogMessages(const std::string &bytes) {
    std::vector<std::string> out;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_TRUE(StampAt(line, 0)) << line;
        // A failed EXPECT_TRUE does not end the loop, so shorter lines get here too, and
        // substr(10) would throw on them.
        out.push_back(line.size() >= 10 ? line.substr(10) : line);
    }
    return out;
}

std::string MaskStamps(std::string bytes) {
    for (size_t i = 0; i < bytes.size(); ++i)
        if (StampAt(bytes, i)) bytes.replace(i, 10, "TT:TT:TT: ");
    return bytes;
}

std::wstring WidePath(const std::string &path) {
    return std::wstring(path.begin(), path.end());
}

} // namespace MireTest
