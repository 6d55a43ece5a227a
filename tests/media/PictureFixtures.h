// What the picture and picture-cache tests share: a game folder of their own as the working directory,
// picture files written with the system's own encoders, the engine log read back, and the one OpenGL
// window (offscreen video driver) of the test process that every picture's KGraphic belongs to.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class KWindowGL;

namespace PictureTest {

// Pixels 0xAABBGGRR, the layout of KImage and of picture pixel arrays.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return r | g << 8 | b << 16 | a << 24;
}

// A w x h picture whose pixel (x, y) is f(x, y).
template <class F> std::vector<uint32_t> Fill(int w, int h, F f) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * size_t(w) + size_t(x)] = f(x, y);
    return px;
}

// Writes a picture file (format from KImageFormat) through the codecs; folders are made as needed.
void WritePicture(const std::string &path, int w, int h, const std::vector<uint32_t> &px, int format = 3,
                  bool alpha = true);

// The test process's OpenGL window, opened at the first call and never closed; null without a context.
KWindowGL *SharedWindow();
constexpr int kWindowWidth = 320, kWindowHeight = 240;

// A fresh folder as the working directory (restored afterwards), the engine log on a file of its own,
// and a renderer chosen, so that pictures get a KGraphic. Skips when no OpenGL context can be had.
class PictureFixture : public ::testing::Test {
protected:
    PictureFixture();
    ~PictureFixture() override;
    void SetUp() override;

    // Messages logged since the fixture began, without their time stamps.
    std::vector<std::string> LogLines() const;

    KWindowGL *window = nullptr;

private:
    std::filesystem::path previous;
    std::string logPath;
};

} // namespace PictureTest
