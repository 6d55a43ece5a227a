// The developer's aids of the application object: which debug key does what, the texts of the rate
// counters, the coordinate box and the information overlay, and the numbering of screenshots. The
// application object keeps the state (debug mode, overlay mode, coordinate display, game speed) and
// acts on what these return; the game class passes no debug key on, so in the game they stay idle.
#pragma once

#include <string>
#include <vector>

class KWindow;

namespace Mire {

// Engine key codes the debug keys use.
constexpr int kKeyF1 = 10, kKeyF2 = 11, kKeyF3 = 12, kKeyF8 = 17, kKeyF9 = 18, kKeyF11 = 20;
constexpr int kKeyD = 28, kKeyDigit1 = 52, kKeyDigit4 = 55, kKeyPageUp = 98, kKeyPageDown = 99;
constexpr int kKeyControlLeft = 8, kKeyControl = 9;

enum class DebugAction {
    None,
    CycleOverlay,        // F1
    ToggleProfiler,      // F2
    ToggleCoordinates,   // F3
    CreateRenderTarget,  // F8
    ReleaseRenderTarget, // F9
    Screenshot,          // F11, and Page Up / Page Down without control
    SpeedUp,             // control + Page Up
    SpeedDown,           // control + Page Down
};

struct DebugKeyResult {
    DebugAction action = DebugAction::None;
    bool taken = false; // the key goes no further
};

// What a key does in debug mode: `windowsControl` is the system's control key state, `engineControl`
// the engine's control code's (Page Up asks the first, Page Down the second, as the framework always
// did). Outside debug mode nothing is taken.
DebugKeyResult ClassifyDebugKey(int keyCode, bool debugMode, bool windowsControl, bool engineControl);

// The developer layer's keys after the framework's: with control, 4 inverts the debug frames of text
// objects; 1, 2 and 3 are taken and change nothing. Returns whether the key was taken.
bool HandleDeveloperKey(int keyCode, bool control);
// Text objects draw their debug frame while this is set.
extern bool gTextDebugFrames;

int NextOverlayMode(int mode);    // 0 off, 1 bottom, 2 top
int FasterGameSpeed(int percent); // doubled, at most 800
int SlowerGameSpeed(int percent); // halved, at least 50

// A rate counter's line: "<name>: <rate as %3d> Hz", or "-" for the rate while it is 0.
std::wstring RateCounterText(const std::wstring &name, int rate);

// The coordinate box's text: the four counters' lines, then "x=%i, y=%i", joined by line feeds.
std::wstring CoordinatesText(const std::vector<std::wstring> &counterLines, int mouseX, int mouseY);

// What the information overlay shows, one colour-coded line each.
struct DebugOverlayInfo {
    std::wstring version;
    std::wstring localTime; // the current local date and time as text
    bool windowed = true;
    int rendererType = 1; // 0 Direct3D 8, 1 OpenGL, 3 Direct3D 9
    int width = 0, height = 0, bitDepth = 0;
    int screenWidth = 0, screenHeight = 0, refreshRate = 0;
    std::string adapterName;
    std::string osDescription;
    int totalVideoMemoryKb = 0, freeVideoMemoryKb = 0;
};
std::vector<std::wstring> DebugOverlayLines(const DebugOverlayInfo &info);
// The overlay box's top for a window `windowHeight` high: bottom in mode 1, top in mode 2.
int DebugOverlayTop(int mode, int windowHeight, int boxHeight);

// Screenshots: the folder (desktop + application folder name + "_screenshots"), the number the next
// one takes from the names of the files already there ("image<N>..." counts as N, whatever follows),
// and its path.
std::wstring ScreenshotFolder();
int NextScreenshotNumber(const std::vector<std::wstring> &fileNames);
std::wstring ScreenshotPath(const std::wstring &folder, int number);
// The names of the files (not folders) in a folder.
std::vector<std::wstring> ListFileNames(const std::wstring &folder);
// Saves the window's back buffer as the next screenshot of the folder (made when missing). The game
// never reaches it: its screenshot keys are debug keys it does not pass on.
void TakeScreenshot(KWindow *window);

// Deletes the debug font and drawing context made by the first debug key (with the application).
void ReleaseDebugTools();

} // namespace Mire
