// The engine log: one time-stamped line per message in log.txt, flushed at once. Lines written
// before the file is open are held in a buffer and written when it opens. Callable from any thread.
#pragma once

class KLog {
public:
    // Formats and writes one line. Data never becomes the format: log a text as ("%s", text).
    static void write(const char *format, ...) __attribute__((format(printf, 1, 2)));
};
