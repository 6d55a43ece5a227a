// Fixtures of the resource tests: a fresh working folder for each test (manifests name their files
// relative to it, as in the game), files written into it, the engine log's lines and the error boxes
// it recorded, small WAV sounds and .btl atlases.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class KWindow;

namespace ResourceTest {

class WorkDirTest : public ::testing::Test {
protected:
    WorkDirTest();
    ~WorkDirTest() override;

    // Writes the bytes to a path relative to the working folder, making its folders.
    void Write(const std::string &path, const std::string &bytes);
    // Log lines since the test began, without their time stamps.
    std::vector<std::string> LogLines() const;
    // Error boxes since the test began, as "caption|text".
    std::vector<std::string> Boxes() const;
    bool Logged(const std::string &line) const;

    std::string dir;

private:
    std::filesystem::path previous;
    std::string logPath;
};

// A manifest: the sections are put inside <ResourceManifest>.
std::string Manifest(const std::string &body);
// A mono 16-bit WAV of the given number of frames of silence-free tone.
std::string Wav(int frames = 441);
// A PNG of w x h pixels (with alpha); pixel(x, y) gives each one as RGBA, red in the low byte.
std::string Png(int w, int h, const std::function<uint32_t(int x, int y)> &pixel);
// Pictures decode through the renderer's picture class: one OpenGL window serves every test of the
// process; null when the video driver has no OpenGL context.
KWindow *SharedWindow();
// A collision mask file: the two sizes as written, then the bytes.
std::string Mask(int cols, int rows, const std::string &bytes);

} // namespace ResourceTest
