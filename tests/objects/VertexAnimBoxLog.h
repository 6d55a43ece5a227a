// The error boxes of one test: headless, a box is a log line, so the test sends the engine log to a
// file of its own while this object lives and asks which boxes were shown. Header only: the scene
// tests use it too.
#pragma once

#include "platform/KLog.h"
#include "tests/support/TestSupport.h"

#include <string>

namespace MireTest {

class BoxLog {
public:
    BoxLog() : file(MakeTempDir("boxes") + "/log.txt") {
        KLog::open(std::wstring(file.begin(), file.end()).c_str(), "objects", "test");
    }
    ~BoxLog() { KLog::close(); }

    // How many boxes of exactly this caption and text were shown.
    int Shown(const std::string &caption, const std::string &text) const {
        const std::string all = ReadFileBytes(file);
        const std::string line = "System: message box '" + caption + "': " + text + "\n";
        int count = 0;
        for (size_t at = all.find(line); at != std::string::npos; at = all.find(line, at + 1))
            ++count;
        return count;
    }
    // Every box at all.
    int Any() const {
        const std::string all = ReadFileBytes(file);
        int count = 0;
        for (size_t at = all.find("System: message box '"); at != std::string::npos;
             at = all.find("System: message box '", at + 1))
            ++count;
        return count;
    }

private:
    std::string file;
};

} // namespace MireTest
