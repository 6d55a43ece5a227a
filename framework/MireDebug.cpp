/*
 * Holds the decisions and texts behind the debug keys, mostly as functions that compute a result
 * from their arguments and leave acting on it to the caller. The one state kept here is the debug
 * frame flag, which HandleDeveloperKey flips. For screenshots, ListFileNames supplies the names
 * from which NextScreenshotNumber finds a free number, and ScreenshotPath builds a name that the
 * next scan can read back.
 */
#include "framework/MireDebug.h"

#include "platform/KMiscTools.h"
#include "platform/MireAppData.h"
#include "platform/MireString.h"

#include <algorithm>

namespace Mire {

bool gTextDebugFrames = false;

// The screenshot results leave taken false, so the caller may pass those keys on; the other
// actions consume theirs.
DebugKeyResult ClassifyDebugKey(int keyCode, bool debugMode, bool windowsControl, bool engineControl) {
    if (!debugMode) return {};
    switch (keyCode) {
    case kKeyF1:
        return {DebugAction::CycleOverlay, true};
    case kKeyF2:
        return {DebugAction::ToggleProfiler, true};
    case kKeyF3:
        return {DebugAction::ToggleCoordinates, true};
    case kKeyF8:
        return {DebugAction::CreateRenderTarget, true};
    case kKeyF9:
        return {DebugAction::ReleaseRenderTarget, true};
    case kKeyF11:
        return {DebugAction::Screenshot, false};
    case kKeyPageUp:
        return windowsControl ? DebugKeyResult{DebugAction::SpeedUp, true}
                              : DebugKeyResult{DebugAction::Screenshot, false};
    case kKeyPageDown:
        return engineControl ? DebugKeyResult{DebugAction::SpeedDown, true}
                             : DebugKeyResult{DebugAction::Screenshot, false};
    default:
        return {};
    }
}

bool HandleDeveloperKey(int keyCode, bool control) {
    // The range test relies on the codes of digits 1 to 4 being consecutive, 52 to 55.
    if (!control || keyCode < kKeyDigit1 || keyCode > kKeyDigit4) return false;
    if (keyCode == kKeyDigit4) gTextDebugFrames = !gTextDebugFrames;
    return true;
}

int NextOverlayMode(int mode) {
    return (mode + 1) % 3;
}

// From 100 the steps are 200, 400, 800; 500 also goes to 800, not 1000.
int FasterGameSpeed(int percent) {
    return std::min(percent * 2, 800);
}

// Integer halving drops the remainder: 125 gives 62, and 75 gives 37, which is raised to 50.
int SlowerGameSpeed(int percent) {
    return std::max(percent / 2, 50);
}

std::wstring RateCounterText(const std::wstring &name, int rate) {
    // The number is padded to three places, so 60 becomes " 60"; the dash is not padded.
    const std::wstring value = rate == 0 ? std::wstring(L"-") : FormatString(L"%3d", rate);
    return FormatString(L"%s: %s Hz", name.c_str(), value.c_str());
}

std::wstring CoordinatesText(const std::vector<std::wstring> &counterLines, int mouseX, int mouseY) {
    std::wstring text;
    for (const std::wstring &line : counterLines)
        text += line + L"\n";
    return text + FormatString(L"x=%i, y=%i", mouseX, mouseY);
}

std::vector<std::wstring> DebugOverlayLines(const DebugOverlayInfo &info) {
    // Any type other than 3 and 0 is named OpenGL.
    const wchar_t *renderer = info.rendererType == 3 ? L"DX9" : info.rendererType == 0 ? L"DX8" : L"OpenGL";
    return {
        FormatString(L"^FFFFFF^Game Version: %s, Current Time: %s", info.version.c_str(),
                     info.localTime.c_str()),
        FormatString(L"^FFFF00^%s %s", info.windowed ? L"Windowed" : L"Fullscreen", renderer),
        FormatString(L"^FFFF00^BackBuffer: %dx%dx%d  DisplayMode: %dx%d @ %dHz", info.width, info.height,
                     info.bitDepth, info.screenWidth, info.screenHeight, info.refreshRate),
        L"^FF8000^" + WidenString(info.adapterName),
        L"^FF00FF^" + WidenString(info.osDescription),
        FormatString(L"^00FF80^Video Memory: [%d Kb] Used / [%d Kb] Availiable",
                     info.totalVideoMemoryKb - info.freeVideoMemoryKb, info.totalVideoMemoryKb),
    };
}

// A 150 high box in a 600 high window starts at 450 in mode 1. A box taller than the window gets a
// negative top, which cuts off its first lines.
int DebugOverlayTop(int mode, int windowHeight, int boxHeight) {
    return mode == 1 ? windowHeight - boxHeight : 0;
}

std::wstring ScreenshotFolder() {
    // The parts are joined without a separator, so the desktop folder has to end with its own.
    return GetDesktopFolder() + GetAppFolderName() + L"_screenshots";
}

int NextScreenshotNumber(const std::vector<std::wstring> &fileNames) {
    int next = 0;
    for (const std::wstring &name : fileNames) {
        if (name.compare(0, 5, L"image") != 0 || name.size() == 5) continue;
        // A decimal number right after "image", with an optional sign as the runtime's scan reads it.
        size_t at = 5;
        bool negative = false;
        if (name[at] == L'-' || name[at] == L'+') negative = name[at++] == L'-';
        long long value = 0;
        size_t digits = 0;
        // Ten digits at most keep the value far inside long long; further digits are ignored like
        // any other trailing text.
        while (at < name.size() && name[at] >= L'0' && name[at] <= L'9' && digits < 10) {
            value = value * 10 + (name[at++] - L'0');
            ++digits;
        }
        if (digits == 0) continue;
        if (negative) value = -value;
        // The upper limit keeps value + 1 within int, so larger numbers are passed over. Negative
        // ones never raise the result, since next starts at 0.
        if (value + 1 > next && value < 0x7fffffff) next = static_cast<int>(value + 1);
    }
    return next;
}

std::wstring ScreenshotPath(const std::wstring &folder, int number) {
    return FormatString(L"%s/image%d.png", folder.c_str(), number);
}

namespace {

// The user pointer must be the vector that ListFileNames passes; folders are skipped.
bool CollectFile(const wchar_t *name, bool isFolder, void *user) {
    if (!isFolder) static_cast<std::vector<std::wstring> *>(user)->push_back(name);
    return true;
}

} // namespace

std::vector<std::wstring> ListFileNames(const std::wstring &folder) {
    std::vector<std::wstring> names;
    KMiscTools::listFolderW(&names, CollectFile, folder.c_str());
    return names;
}

} // namespace Mire
