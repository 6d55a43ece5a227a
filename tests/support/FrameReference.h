// Rendering tests compare a read-back frame with a committed reference PNG: the reference is written
// with the system's own PNG encoder when the test runs with MIRE_WRITE_REFERENCE_FRAMES=1 (then the test
// is skipped), and compared within a tolerance otherwise. Header only, for the layers above platform/.
#pragma once

#include "platform/KImage.h"
#include "platform/KWindow.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace MireTest {

// Writes a PNG of w x h pixels (0xAABBGGRR, the layout of decoded pictures).
inline void WritePng(const std::string &path, int w, int h, bool alpha,
                     const std::function<uint32_t(int x, int y)> &pixel) {
    KImage image;
    image.adopt(w, h, alpha, KImage::allocPixels(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.pixels[y * w + x] = pixel(x, y);
    unsigned char *data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(KImage::encodeToMemory(K_IMAGE_PNG, &data, &size, &image));
    const bool written = WriteFileBytes(path, std::string(reinterpret_cast<char *>(data), size));
    delete[] data;
    ASSERT_TRUE(written);
}

// The window's back buffer as it stands (any renderer), through its PNG screenshot; empty on failure.
inline std::vector<uint32_t> ReadBackBuffer(KWindow *window) {
    std::vector<uint32_t> pixels;
    const std::string path = MakeTempDir("frame") + "/frame.png";
    if (!window || !window->saveBackBuffer(path.c_str(), 3, 0, 0)) return pixels;
    const std::string bytes = ReadFileBytes(path);
    KImage image;
    if (KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()),
                                 bytes.size(), &image))
        pixels.assign(image.pixels, image.pixels + size_t(image.width) * size_t(image.height));
    return pixels;
}

// Channels may differ by channelTolerance (software rasterisers differ in the last bits of blending and
// edges), and at most outlierShare of the pixels by more.
inline void CompareWithReferenceFrame(const std::vector<uint32_t> &frame, int w, int h,
                                      const std::string &reference, int channelTolerance = 6,
                                      double outlierShare = 0.005) {
    ASSERT_EQ(frame.size(), size_t(w) * size_t(h));
    if (std::getenv("MIRE_WRITE_REFERENCE_FRAMES")) {
        WritePng(reference, w, h, false,
                 [&](int x, int y) { return frame[size_t(y) * size_t(w) + size_t(x)]; });
        GTEST_SKIP() << "reference written to " << reference;
    }
    const std::string bytes = ReadFileBytes(reference);
    KImage expected;
    ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()),
                                         bytes.size(), &expected));
    ASSERT_EQ(expected.width, w);
    ASSERT_EQ(expected.height, h);
    int outliers = 0, worst = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        int diff = 0;
        for (int c = 0; c < 3; ++c)
            diff = std::max(
                diff, std::abs(int(frame[i] >> (c * 8) & 0xFF) - int(expected.pixels[i] >> (c * 8) & 0xFF)));
        worst = std::max(worst, diff);
        outliers += diff > channelTolerance;
    }
    EXPECT_LE(outliers, int(double(w) * double(h) * outlierShare)) << "worst channel difference " << worst;
}

} // namespace MireTest
