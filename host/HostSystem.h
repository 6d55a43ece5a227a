// The process and its machine: where the executable lives, which data folder was asked for, what
// system runs it, whether a person can see a window, and the blocking error box.
// Any thread may call; results are UTF-8 and failures come back empty or false.
#pragma once

#include <cstddef>
#include <string>

namespace Host {

// Folder of the running executable without a trailing separator; empty when it can't be read.
std::string ExecutableFolder();

// The folder named by MIRE_DATA_DIR (a folder that holds Res/), or empty when it is not set.
std::string DataFolderOverride();

// "Linux 6.1.0-18-amd64 x86_64": kernel name, release and machine from uname; "Linux" on failure.
std::string OsDescription();

// True when nothing may wait for a person: MIRE_HEADLESS=1, a display-less SDL video driver
// (offscreen, dummy), or neither DISPLAY nor WAYLAND_DISPLAY set.
bool IsHeadless();

// Why the game has nowhere to show its window: neither DISPLAY nor WAYLAND_DISPLAY is set and nothing
// asked to run without one (MIRE_HEADLESS=1 or an SDL_VIDEODRIVER of one's choice). Empty when it has.
std::string MissingDisplay();

// The signals that end the game (SIGTERM, SIGINT, SIGHUP) are caught here, not by SDL: each asks the game
// to close, and the window's next pump turns it into the close message. A signal the game was started to
// ignore (nohup) stays ignored, and one another handler took stays with it. Called before SDL may be
// started (InitVideo, the clipboard and the sound device call it); later calls change nothing. Main thread.
void CatchEndSignals();
// The first end signal that came since the start (or since ForgetEndSignal); 0 while none did. Such an
// end may have nobody left to see a box (a log-out); one a person asked for (the window's close, the
// game's own quit) has. Any thread.
int EndSignal();
// A later application of the process (the tests start many) starts with no end signal. Main thread.
void ForgetEndSignal();
// For the window's pump: true once after each end signal, which the pump turns into the window's close.
bool TakeEndSignalRequest();

// The most columns (TextColumns) a line of the system's box may take for the box to fit a window 1024 px
// wide. SDL's box on X draws in the core X font of 12 points; measured under Xvfb with the standard X
// fonts, a lowercase letter is 11 px wide, the widest Latin letters (W, m) 16 px, a CJK character 19 px
// (two columns), and the box adds 46 px of margins. Every column is taken as 16 px, the widest letter
// rather than the average one, so a line of 60 columns needs at most 960 + 46 = 1006 px.
inline constexpr size_t kMessageBoxColumns = 60;

// Shows a modal warning box and blocks until it is closed (main thread). The text is broken into lines
// of kMessageBoxColumns (BreakIntoLines), since the box makes each of its lines one line however wide.
// An end that came from a signal never waits on a box: one asked for once an end signal came (EndSignal)
// is not shown, and one that is up when SIGTERM, SIGINT or SIGHUP comes is closed within about 20 ms (the
// box's process killed). Both return true at once, and the signal still reaches whoever caught it before
// (CatchEndSignals), so the game ends at its next pump; one nobody caught ends the process as by default
// once the box is gone. A window's close waits for the box, as any modal box makes it wait. False when no box
// could be shown; never call it when IsHeadless().
bool ShowMessageBox(const std::string &caption, const std::string &text);

// What shows the box in SDL's place, for tests, where no box can be shown: it gets the caption and the
// text as the system's box would, already broken into lines, and says whether it showed them. It is
// watched as SDL's box is: the processes it starts are killed when an end signal comes. Null (as at
// start) shows SDL's box again. Main thread.
using MessageBoxShower = bool (*)(const std::string &caption, const std::string &lines);
void SetMessageBoxShowerForTests(MessageBoxShower shower);

} // namespace Host
