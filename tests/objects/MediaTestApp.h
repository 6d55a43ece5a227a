// The application the scene-media tests run under: a QuibApp whose widget manager, clipboard and splash
// hand-over the tests can reach. Without a window it has only the widget manager; with one it is
// started on the build's placeholder tree (software device unless the test asks for OpenGL), which
// pictures and drawing need. Made on the stack; it is gApp while it lives.
#pragma once

#include "framework/QuibApp.h"

#include <string>
#include <vector>

namespace MediaTest {

class MediaTestApp : public Mire::QuibApp {
public:
    // A start on the tree works in the tree's folder (relative data paths) until the application goes,
    // which restores the working folder. A window must fit the test display
    // (at most 1000 x 600): a window forced to full screen leaves the engine's pointer scale behind
    // for the next application of the process.
    MediaTestApp(int width = 1024, int height = 768, bool window = false, bool openGL = false);
    ~MediaTestApp() override;

    void CopyToClipboard(const std::wstring &text) override { clipboard = text; }
    std::wstring GetClipboardText() override { return clipboard; }
    void ShowShadowOverlay() override { ++handOvers; }
    void PlayMusicTrack(int channel, float fade, bool loop, bool useSoundVolume) override {
        tracks.push_back({channel, fade, loop, useSoundVolume});
    }
    // Deletes the widgets left in the manager.
    void PreShutdown() override;
    // Deletes what SafeDeleteWidget queued, as the end of a frame does.
    void EndFrame() { ProcessDeferredDeletes(); }

    bool initialized = false, started = false;
    std::string previousFolder;
    std::wstring clipboard;
    int handOvers = 0;
    struct Track {
        int channel;
        float fade;
        bool loop, useSoundVolume;
        bool operator==(const Track &) const = default;
    };
    std::vector<Track> tracks;
};

// True when the started application's log holds the message (time stamp left out).
bool Logged(const std::string &message);

// The DejaVu Sans of the placeholder tree.
std::wstring TreeFontPath();

} // namespace MediaTest
