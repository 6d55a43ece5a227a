// Reading log files in tests: lines split at LF with their "hh:mm:ss: " stamps checked and removed.
#pragma once

#include <string>
#include <vector>

namespace MireTest {

// True when text at pos begins with a time stamp "hh:mm:ss: ".
bool StampAt(const std::string &text, size_t pos);

// Splits at LF and removes each line's stamp; a line without a stamp fails the test.
std::vector<std::string> LogMessages(const std::string &bytes);

// Replaces every stamp by "TT:TT:TT: ", so that byte offsets stay comparable.
std::string MaskStamps(std::string bytes);

std::wstring WidePath(const std::string &path);

} // namespace MireTest
