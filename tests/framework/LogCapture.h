// Captures the engine log of one test in a file of its own, so that exact log lines (and the error
// boxes, which headless runs log) can be asserted.
#pragma once

#include <string>
#include <vector>

namespace MireTest {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // The messages written since construction, without their time stamps.
    std::vector<std::string> Lines() const;
    bool Has(const std::string &line) const;
    size_t Count(const std::string &line) const;

private:
    std::string path;
};

// The line a headless error box leaves in the log.
std::string BoxLine(const std::string &caption, const std::string &text);

} // namespace MireTest
