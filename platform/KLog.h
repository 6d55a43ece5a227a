// The engine log: one time-stamped line per message ("hh:mm:ss: message") in a text file with LF
// line ends, written at once. Lines written before the file is open wait in an 8 KB buffer and are
// written when it opens. Process-wide; every function may be called from any thread.
#pragma once

class KLog {
public:
    // Ends a log already open with "End log", empties or creates the file at path (UTF-8 on the
    // host), writes "Start log: <text1> <text2>" and then the buffered lines. When the file can't
    // be opened, lines go on being buffered.
    static void open(const wchar_t *path, const char *text1, const char *text2);

    // Formats and writes one line; the message is cut at 2047 characters. Data never becomes the
    // format: log a text as ("%s", text).
    static void write(const char *format, ...) __attribute__((format(printf, 1, 2)));

    // Writes "End log" and closes the file, if one is open. Runs at exit once a log was opened.
    static void close();

    // For crash reports made in a signal handler: no lock, no heap, no stdio. The line goes to
    // the log file, or to standard error when no log is open.
    static void writeSignalSafe(const char *message);
    static void closeSignalSafe();
};
