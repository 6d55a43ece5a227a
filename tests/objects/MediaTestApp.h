// The application the scene-media tests run under: a QuibApp without window or sound whose widget
// manager, clipboard and splash hand-over the tests can reach. Made on the stack; it is gApp while it
// lives.
#pragma once

#include "framework/QuibApp.h"

#include <string>

namespace MediaTest {

class MediaTestApp : public Mire::QuibApp {
public:
    MediaTestApp(int width = 1024, int height = 768);
    ~MediaTestApp() override;

    void CopyToClipboard(const std::wstring &text) override { clipboard = text; }
    std::wstring GetClipboardText() override { return clipboard; }
    void ShowShadowOverlay() override { ++handOvers; }
    // Deletes what SafeDeleteWidget queued, as the end of a frame does.
    void EndFrame() { ProcessDeferredDeletes(); }

    std::wstring clipboard;
    int handOvers = 0;
};

// The DejaVu Sans of the placeholder tree.
std::wstring TreeFontPath();

} // namespace MediaTest
