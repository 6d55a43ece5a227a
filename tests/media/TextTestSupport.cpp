#include "tests/media/TextTestSupport.h"

#include "platform/KLog.h"
#include "tests/support/TestSupport.h"

#include <sstream>

namespace TextTest {

LogCapture::LogCapture() : path_(MireTest::MakeTempDir("log") + "/log.txt") {
    const std::wstring wide(path_.begin(), path_.end());
    KLog::open(wide.c_str(), "text", "test");
}

LogCapture::~LogCapture() {
    KLog::close();
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> out;
    std::istringstream in(MireTest::ReadFileBytes(path_));
    std::string line;
    while (std::getline(in, line))
        if (line.size() >= 10 && line.compare(10, 10, "Start log:") != 0) out.push_back(line.substr(10));
    return out;
}

std::u16string PrintableAscii() {
    std::u16string text;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        text += c;
    return text;
}

} // namespace TextTest
