// The platform's system tools: start-up of the platform (operating system, clock, data path), the
// millisecond clock, the blocking error box, folder listing, the single-instance check and the crash
// handler. One process-wide instance, made by static initialisation; all state is class-wide.
#pragma once

#include "platform/KObjectBase.h"

#include <cstdint>
#include <string>

class KMiscTools : public KObjectBase {
public:
    KMiscTools();           // runs initSystem
    ~KMiscTools() override; // runs the shut-down hooks, then releases the resource containers

    // Platform shut-down work of the layers above (the outline-font library); run by the destructor,
    // latest first.
    static void addShutdownHook(void (*hook)());

    // Start-up, once: logs "System: running on %s" and "System: data path is %s", starts the clock
    // and creates the file-system resource container. Later calls do nothing.
    static void initSystem();
    static void initTimer();

    // Milliseconds since the clock started, wrapping at 2^32. Any thread.
    static uint32_t getElapsedMs();
    // The counter arithmetic behind it: (now - start) * 1000 / frequency, exact for any span,
    // truncated to 32 bits.
    static uint32_t elapsedMsFromCounter(int64_t start, int64_t now, int64_t frequency);

    // Operating-system name of a Windows version record, from the start-up table; a non-empty
    // service pack is appended after a blank. The description is "Windows %d.%d build %d (%s)".
    static std::string windowsOsName(int major, int minor, bool workstation, const char *servicePack);
    static std::string windowsOsDescription(int major, int minor, int build, const std::string &name);
    // The description logged at start-up (on Linux the kernel from uname).
    static const char *osDescription();

    // The folder of the game's data without a trailing separator: MIRE_DATA_DIR when that names a
    // folder, else the executable's folder.
    static const char *dataPath();
    static const wchar_t *dataPathW();

    // Bounded wide printf with the system's own conversions (Mire::FormatString: %s takes a wide
    // string). Returns the characters written without the terminating zero, or -1 when the text
    // doesn't fit (the buffer then holds as much as fits) or there is no buffer. The buffer is
    // always terminated when capacity > 0.
    static int formatStringW(wchar_t *buffer, int capacity, const wchar_t *format, ...);

    // Turns every '/' into '\'; returns the length.
    static int makeBackslashPath(std::wstring &path);

    // The modal error box; the caller goes on after it closes. Every box is logged first. While it is
    // up, the current window leaves full screen (returning at its next flip) and a hidden cursor is
    // shown, then hidden again. Headless (MIRE_HEADLESS=1 or no display) the call returns once the box
    // is logged, touching neither. So it does once an end signal came (Host::EndSignal), by the presenter
    // neither: an end that came from the system never waits on a box. One a person asked for does.
    // A box that can't be shown is written to standard error and handed to the fallback
    // (setMessageBoxFallback). Main thread.
    static void showMessageBox(const char *caption, const char *text);
    static void showMessageBoxW(const wchar_t *caption, const wchar_t *text);
    // Shows every box instead of the system (even headless) while set; false means it couldn't.
    // For tests; null restores the system's box.
    using MessageBoxPresenter = bool (*)(const char *caption, const char *text);
    static void setMessageBoxPresenter(MessageBoxPresenter presenter);
    // How many boxes were shown (or logged) so far: a step that showed none can be repeated silently.
    static unsigned messageBoxesShown();
    // Where a box goes that could not be shown (no helper program, a display the system's box can't
    // use): besides the log and standard error, to the game's own dialog, which the layer that draws the
    // game's dialogs implements. Never used headless: nothing is shown there. Main thread.
    class MessageBoxFallback {
    public:
        virtual void showFallbackMessageBox(const std::string &caption, const std::string &text) = 0;

    protected:
        ~MessageBoxFallback() = default;
    };
    // Null: the log and standard error alone.
    static void setMessageBoxFallback(MessageBoxFallback *fallback);
    static MessageBoxFallback *messageBoxFallback();

    // Calls callback(name, isFolder, user) for every entry of the folder, "." and ".." included,
    // until it returns false. Nothing for a null folder or callback or a folder that can't be listed.
    using ListCallback = bool (*)(const char *name, bool isFolder, void *user);
    using ListCallbackW = bool (*)(const wchar_t *name, bool isFolder, void *user);
    static void listFolder(ListCallback callback, const char *folder);
    static void listFolderW(void *user, ListCallbackW callback, const wchar_t *folder);

    // Last modification of the file or folder in seconds since 1970 (UTF-8 path, resolved like every
    // data path); -1 when nothing is there or the path is null. Any thread.
    static int64_t getFileWriteTime(const char *path);

    // True when another instance with this identifier runs (it is asked to come to the front).
    // Forms the running-instance class name "__mire_wclass_<identifier>__" used by the window.
    static bool checkRunningInstance(const char *identifier);
    static const wchar_t *runningInstanceClassName(); // empty until formed
    // For the window of the running instance: true once per later start that asked to raise it.
    static bool takeRaiseRequest();

    // Crash reporting. The callback receives the report (async-signal-safe code only).
    using CrashCallback = void (*)(bool isAssertion, uint32_t code, const char *codeName,
                                   bool hasFaultAddress, uintptr_t faultAddress, const char *sourceFile,
                                   int line, int frameCount, const uintptr_t *addresses,
                                   const char *const *moduleNames);
    static void setCrashCallback(CrashCallback callback);
    // Installs the handler of fatal signals: the report, "End log", then the process ends non-zero.
    static bool installCrashHandler();
    // Reports a failed fatal assertion with the stack from the caller and ends the process with
    // exit status 1 ("End log" is written at exit).
    [[noreturn]] static void fatalAssertion(const char *sourceFile, int line);
    // Name of an exception code from the standard table; null when it has none.
    static const char *exceptionName(uint32_t code);
};
