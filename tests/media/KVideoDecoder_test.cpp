// The colour conversion of decoded frames, checked pixel by pixel against the conversion rule worked out
// here in floating point: every luma and chroma value, the clamps at both ends, widths that take a step of
// each row kernel (AVX-512, AVX2, SSE2, scalar) and leave remainders, picture offsets, the three
// subsamplings, rows that share a chroma row and a last row alone, and bottom-up planes.
#include "media/KVideoDecoder.h"

#include "host/softdevice/SoftKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

namespace {

struct ConversionCase {
    const char *name;
    int yWidth, yHeight, cWidth, cHeight; // plane sizes
    int offsetX, offsetY, width, height;  // the picture asked for
    bool bottomUp;                        // planes stored last row first (negative strides)
};

void PrintTo(const ConversionCase &c, std::ostream *out) {
    *out << c.name;
}

int Part(int chroma, double step) {
    return int(std::floor((chroma - 128) * step / 65536.0 + 0.5));
}

int Clamped(int value) {
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

class VideoConversion : public ::testing::TestWithParam<ConversionCase> {};

} // namespace

TEST_P(VideoConversion, EveryPixelFollowsTheConversionRule) {
    const ConversionCase &c = GetParam();
    // Rows of samples that run through every value, 0 and 255 included, in all three planes.
    std::vector<unsigned char> y(size_t(c.yWidth * c.yHeight)), cb(size_t(c.cWidth * c.cHeight)),
        cr(size_t(c.cWidth * c.cHeight));
    for (int row = 0; row < c.yHeight; ++row)
        for (int col = 0; col < c.yWidth; ++col)
            y[size_t(row * c.yWidth + col)] = (unsigned char)((col * 37 + row * 101) & 255);
    for (int row = 0; row < c.cHeight; ++row)
        for (int col = 0; col < c.cWidth; ++col) {
            cb[size_t(row * c.cWidth + col)] = (unsigned char)((col * 53 + row * 7 + 13) & 255);
            cr[size_t(row * c.cWidth + col)] = (unsigned char)((col * 29 + row * 71 + 200) & 255);
        }
    // Row r of a plane as the decoder hands it over.
    auto first = [&](std::vector<unsigned char> &plane, int width, int height) {
        return c.bottomUp ? plane.data() + size_t((height - 1) * width) : plane.data();
    };
    const int sign = c.bottomUp ? -1 : 1;
    const KVideoDecoder::Planes planes = {first(y, c.yWidth, c.yHeight),
                                          first(cb, c.cWidth, c.cHeight),
                                          first(cr, c.cWidth, c.cHeight),
                                          c.yWidth,
                                          c.yHeight,
                                          sign * c.yWidth,
                                          c.cWidth,
                                          c.cHeight,
                                          sign * c.cWidth};
    const uint32_t untouched = 0xA5A5A5A5u;
    const int shiftX = c.cWidth < c.yWidth ? 1 : 0, shiftY = c.cHeight < c.yHeight ? 1 : 0;
    // The wide row kernels (AVX-512 and AVX2) where the processor has them, then the SSE2 one.
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide forms" : "SSE2 forms");
        Host::SoftKernels::UseWide(wide);
        std::vector<uint32_t> pixels(size_t(c.width * c.height), untouched);
        KVideoDecoder::convertFrame(planes, c.offsetX, c.offsetY, c.width, c.height, pixels.data());
        int differing = 0;
        for (int row = 0; row < c.height; ++row) {
            for (int col = 0; col < c.width; ++col) {
                const uint32_t got = pixels[size_t(row * c.width + col)];
                const int ly = c.offsetY + row, lx = c.offsetX + col;
                if (ly >= c.yHeight || lx >= c.yWidth) {
                    // Outside the planes nothing is written.
                    differing += got != untouched;
                    continue;
                }
                const int luma = planes.y[ly * planes.yStride + lx];
                const int cy = std::min(ly >> shiftY, c.cHeight - 1),
                          cx = std::min(lx >> shiftX, c.cWidth - 1);
                const int blue = planes.cb[cy * planes.cStride + cx],
                          red = planes.cr[cy * planes.cStride + cx];
                const uint32_t expected = uint32_t(Clamped(luma + Part(red, 113443))) |
                                          uint32_t(Clamped(luma - Part(blue, 22020) - Part(red, 45744)))
                                              << 8 |
                                          uint32_t(Clamped(luma + Part(blue, 113508))) << 16;
                if (got != expected && differing++ < 5)
                    ADD_FAILURE() << "pixel (" << col << "," << row << "): " << std::hex << got
                                  << " instead of " << expected;
            }
        }
        EXPECT_EQ(differing, 0);
    }
    Host::SoftKernels::UseWide(true);
}

INSTANTIATE_TEST_SUITE_P(
    Planes, VideoConversion,
    ::testing::Values(ConversionCase{"yuv420Whole", 64, 8, 32, 4, 0, 0, 64, 8, false},
                      ConversionCase{"yuv420OddOffsetAndWidth", 48, 10, 24, 5, 3, 1, 37, 7, false},
                      ConversionCase{"yuv420EveryStepAndALastRowAlone", 120, 7, 60, 4, 0, 0, 117, 7, false},
                      ConversionCase{"yuv444EveryStep", 64, 3, 64, 3, 2, 0, 59, 3, true},
                      ConversionCase{"yuv422BottomUp", 40, 6, 20, 6, 1, 2, 29, 4, true},
                      ConversionCase{"yuv444NarrowerThanOneStep", 16, 4, 16, 4, 5, 0, 7, 4, false},
                      ConversionCase{"yuv444BottomUp", 32, 5, 32, 5, 0, 0, 32, 5, true},
                      ConversionCase{"pictureBeyondThePlanes", 32, 6, 16, 3, 8, 2, 30, 6, false}),
    [](const ::testing::TestParamInfo<ConversionCase> &info) { return std::string(info.param.name); });
