// The application object's developer aids: what the debug keys do in debug mode, the coordinate box
// and the information overlay drawn while presenting. The game's class passes no debug key on, so in
// the game the debug font and context are never made and nothing here draws.
#include "framework/MireAppBase.h"
#include "framework/MireDebug.h"
#include "framework/MireGraphics.h"
#include "media/KText.h"
#include "media/MireFont.h"
#include "platform/KMiscTools.h"
#include "platform/KProfiler.h"
#include "platform/KUserInput.h"
#include "platform/KWindow.h"
#include "platform/MireAppData.h"
#include "platform/MireString.h"

#include <algorithm>
#include <ctime>
#include <memory>

namespace Mire {

namespace {

// Process-wide, made by the first debug key pressed in debug mode.
std::unique_ptr<MireFont> gDebugFont;
std::unique_ptr<Graphics> gDebugGraphics;

// Gives one UTF-16 unit for one wchar_t. Where wchar_t is wide enough to hold a value past 0xffff,
// that character becomes U+FFFD instead of a surrogate pair, so the text keeps its length.
std::u16string Utf16(const std::wstring &text) {
    std::u16string out;
    for (wchar_t c : text)
        out += static_cast<char16_t>(c < 0x10000 ? c : 0xfffd);
    return out;
}

std::wstring LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    // localtime returns a pointer to storage the library reuses, so the result is copied out
    // before anything else can overwrite it. A null result gives an empty text.
    const std::tm *time = std::localtime(&now); // main thread only
    if (!time) return std::wstring();
    const std::tm local = *time;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
    return FormatString(L"%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                        local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

// A line's colour from its leading "^RRGGBB^" code (white without one) and the text after the code.
void SplitColourCode(const std::wstring &line, float rgb[3], std::wstring &text) {
    rgb[0] = rgb[1] = rgb[2] = 1.0f;
    text = line;
    // A code takes eight characters, two carets and six digits, so a line of exactly eight is a
    // valid code followed by empty text.
    if (line.size() < 8 || line[0] != L'^' || line[7] != L'^') return;
    for (int i = 0; i < 3; ++i) {
        int value = 0;
        for (int d = 0; d < 2; ++d) {
            // Digit pairs start at 1, 3 and 5. "^FF8000^Hi" gives 255, 128 and 0, hence about 1.0,
            // 0.5 and 0.0, and leaves "Hi".
            const wchar_t c = line[1 + 2 * i + d];
            const int digit = c >= L'0' && c <= L'9'   ? c - L'0'
                              : c >= L'A' && c <= L'F' ? c - L'A' + 10
                              : c >= L'a' && c <= L'f' ? c - L'a' + 10
                                                       : -1;
            if (digit < 0) return;
            value = value * 16 + digit;
        }
        rgb[i] = static_cast<float>(value) / 255.0f;
    }
    text = line.substr(8);
}

} // namespace

// Without this call both objects would live until static destruction at process exit. Afterwards
// the two drawing methods return early until another debug key makes the tools again.
void ReleaseDebugTools() {
    gDebugGraphics.reset();
    gDebugFont.reset();
}

// Makes the font and context on first use, whatever the key turns out to mean, then lets
// ClassifyDebugKey choose the action. Outside debug mode it returns before creating anything, and
// the key is not taken.
bool MireAppBase::HandleDebugKey(int keyCode) {
    if (!debugMode) return false;
    if (!gDebugFont) {
        gDebugFont = std::make_unique<MireFont>(GetSystemFontsFolder() + L"Arial.ttf");
        gDebugFont->SetPixelHeight(8);
    }
    if (!gDebugGraphics) gDebugGraphics = std::make_unique<Graphics>();
    const bool control = KUserInput::isKeyDown(kKeyControl);
    const DebugKeyResult result = ClassifyDebugKey(keyCode, debugMode, control, control);
    switch (result.action) {
    case DebugAction::CycleOverlay:
        debugOverlayMode = NextOverlayMode(debugOverlayMode);
        break;
    case DebugAction::ToggleProfiler:
        // The first press starts a session and the next ends it and shows its report. The session
        // is ended before the report is read.
        if (!Profiler::IsActive()) {
            Profiler::BeginSession();
        } else {
            Profiler::EndSession();
            KMiscTools::showMessageBox("Perf Results", Profiler::GetReport().c_str());
        }
        break;
    case DebugAction::ToggleCoordinates:
        ToggleCoordinates();
        break;
    case DebugAction::CreateRenderTarget:
        CreateScreenRenderTarget();
        break;
    case DebugAction::ReleaseRenderTarget:
        ReleaseScreenRenderTarget();
        break;
    case DebugAction::Screenshot:
        TakeScreenshot(window.get());
        break;
    case DebugAction::SpeedUp:
        gameSpeed = FasterGameSpeed(gameSpeed);
        break;
    case DebugAction::SpeedDown:
        gameSpeed = SlowerGameSpeed(gameSpeed);
        break;
    case DebugAction::None:
        break;
    }
    // The answer comes from the classification, not from the outcome: a screenshot key is reported
    // the same way when there is no window to save.
    return result.taken;
}

bool MireAppBase::ToggleCoordinates() {
    showCoordinates = !showCoordinates;
    return showCoordinates;
}

// The number is worked out from the names already in the folder, and the folder is created before
// the back buffer is written into it.
void TakeScreenshot(KWindow *window) {
    if (!window) return;
    const std::wstring folder = ScreenshotFolder();
    const int number = NextScreenshotNumber(ListFileNames(folder));
    CreateDirectoryPath(folder);
    window->saveBackBuffer(ScreenshotPath(folder, number).c_str(), 3, 0, 0);
}

void MireAppBase::DrawCoordinates() {
    if (!showCoordinates || !gDebugFont || !gDebugGraphics || !window) return;
    KTextFace *face = gDebugFont->GetFace();
    if (!face) return;
    std::vector<std::wstring> lines;
    for (const FpsCounter *counter : {&gDrawFps, &gDirtyFps, &gUpdateFps, &gUpdateFFps})
        lines.push_back(RateCounterText(counter->name, counter->rate));
    const std::wstring text = CoordinatesText(lines, static_cast<int16_t>(KUserInput::getMouseX()),
                                              static_cast<int16_t>(KUserInput::getMouseY()));
    // Room for five lines: the four counters and one more. The width comes from the last counter's
    // line plus three spaces, and the box sits in the window's bottom right corner.
    const int height = gDebugFont->GetLineHeight() * 5;
    const int width = gDebugFont->StringWidth(RateCounterText(gUpdateFFps.name, gUpdateFFps.rate) + L"   ");
    const int x = window->getWidth() - width, y = window->getHeight() - height;
    // The text below goes straight to the face, not through the context, so the target, transform
    // and clip must be set here. The box is filled first because the text is drawn over it.
    gDebugGraphics->PrepareDraw();
    gDebugGraphics->SetColor(Color{0, 0, 0, 255});
    gDebugGraphics->FillRect(x, y, width, height);
    face->setColor(1, 1, 1, 1);
    const std::u16string utf16 = Utf16(text);
    face->drawMultiline(utf16.c_str(), x, x + width, y, 0, -1);
}

void MireAppBase::DrawDebugOverlay() {
    if (debugOverlayMode == 0 || !gDebugFont || !gDebugGraphics || !window) return;
    KTextFace *face = gDebugFont->GetFace();
    if (!face) return;
    DebugOverlayInfo info;
    info.version = version;
    info.localTime = LocalTimeText();
    info.windowed = windowed;
    info.rendererType = rendererType;
    info.width = window->getWidth(), info.height = window->getHeight(), info.bitDepth = window->getBitDepth();
    info.screenWidth = window->getScreenWidth(), info.screenHeight = window->getScreenHeight();
    info.refreshRate = window->getDisplayRefreshRate();
    // Zeroed beforehand, so the buffer still reads as an empty string if nothing is written into
    // it.
    char adapter[256] = {};
    window->getAdapterName(adapter, sizeof adapter);
    info.adapterName = adapter;
    info.osDescription = KMiscTools::osDescription();
    info.totalVideoMemoryKb = window->getTotalVideoMemoryKb(),
    info.freeVideoMemoryKb = window->getFreeVideoMemoryKb();
    const std::vector<std::wstring> lines = DebugOverlayLines(info);

    const int lineHeight = gDebugFont->GetLineHeight();
    // All lines are measured before drawing, since the background has to be as wide as the widest
    // and must be painted beneath the text.
    int boxWidth = 0;
    for (const std::wstring &line : lines)
        boxWidth = std::max(boxWidth, gDebugFont->StringWidth(line));
    const int boxHeight = lineHeight * static_cast<int>(lines.size());
    const int top = DebugOverlayTop(debugOverlayMode, window->getHeight(), boxHeight);
    gDebugGraphics->PrepareDraw();
    gDebugGraphics->SetColor(Color{0, 0, 0, 128});
    gDebugGraphics->FillRect(0, top, boxWidth, boxHeight);
    int y = top;
    for (const std::wstring &line : lines) {
        // Left unset here because SplitColourCode fills all three channels before any of its
        // returns.
        float rgb[3];
        std::wstring text;
        SplitColourCode(line, rgb, text);
        face->setColor(rgb[0], rgb[1], rgb[2], 1);
        const std::u16string utf16 = Utf16(text);
        face->drawStringScaled(utf16.c_str(), 0, static_cast<float>(y), 0, 1);
        // With a top of 100 and a line height of 10, the third line is drawn at 120.
        y += lineHeight;
    }
}

} // namespace Mire
