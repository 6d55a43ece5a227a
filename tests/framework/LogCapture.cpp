/*
 * Sends the engine log to a file in a temporary directory for the life of one object and reads it
 * back for exact comparison. The constructor opens the log and the destructor closes it. Each
 * query reads the whole file again, so it sees lines logged since the last one.
 */
#include "tests/framework/LogCapture.h"

#include "platform/KLog.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <sstream>

namespace MireTest {

LogCapture::LogCapture() : path(MakeTempDir("log") + "/log.txt") {
    const std::wstring wide(path.begin(), path.end());
    KLog::open(wide.c_str(), "framework", "test");
}

LogCapture::~LogCapture() {
    KLog::close();
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> out;
    std::istringstream in(ReadFileBytes(path));
    std::string line;
    // The first ten characters of a line are cut as its time stamp. A shorter line is kept whole.
    while (std::getline(in, line))
        out.push_back(line.size() >= 10 ? line.substr(10) : line);
    return out;
}

bool LogCapture::Has(const std::string &line) const {
    return Count(line) > 0;
}

size_t LogCapture::Count(const std::string &line) const {
    const auto lines = Lines();
    return size_t(std::count(lines.begin(), lines.end(), line));
}

std::string BoxLine(const std::string &caption, const std::string &text) {
    return "System: message box '" + caption + "': " + text;
}

} // namespace MireTest
