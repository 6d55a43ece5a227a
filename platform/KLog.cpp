#include "platform/KLog.h"

#include <cstdarg>
#include <cstdio>

// Placeholder until the log file is built: lines go to standard error.
void KLog::write(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}
