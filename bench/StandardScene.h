// The standard scene of the renderer benchmarks, the same work on our side and SDL's: a backdrop the size
// of the frame, 200 alpha-blended 64x64 sprites, 50 rotated and scaled sprites and 1,000 small quads of
// the sprite in one batch. Holds the pictures and where each sprite lands; the benchmarks draw it through
// their renderer.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace StandardScene {

constexpr int kSprite = 64;
constexpr int kBlended = 200, kRotated = 50, kQuads = 1000;
// The batch's quads are the sprite at this scale.
constexpr float kQuadScale = 0.125f;

// An opaque pattern that fills the frame (0xAARRGGBB).
inline std::vector<uint32_t> Backdrop(int width, int height) {
    std::vector<uint32_t> px(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            px[size_t(y) * size_t(width) + size_t(x)] =
                0xFF000000u | uint32_t((x ^ y) & 0xFF) | uint32_t(y & 0xFF) << 8;
    return px;
}

// A round sprite whose alpha falls off from its centre (0xAARRGGBB).
inline std::vector<uint32_t> Sprite() {
    std::vector<uint32_t> px(kSprite * kSprite);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            const float d = std::hypot(float(x) - 31.5f, float(y) - 31.5f);
            const uint32_t a = d > 31 ? 0 : uint32_t(255 * (1 - d / 32));
            px[size_t(y * kSprite + x)] = a << 24 | 0x3080E0u;
        }
    return px;
}

// Top-left corner of blended sprite i (rotated sprite i is sprite i + 300), in a frame of that size.
inline float SpriteX(int i, int width) {
    return float((i * 97) % (width - kSprite));
}
inline float SpriteY(int i, int height) {
    return float((i * 53) % (height - kSprite));
}
// Turn in degrees and scale of rotated sprite i.
inline float RotatedAngle(int i) {
    return float(i * 7);
}
inline float RotatedScale(int i) {
    return 0.5f + float(i % 5) * 0.25f;
}
// Where quad i of the batch is placed (its sprite-sized box; the quad is scaled about the box's centre).
inline float QuadX(int i, int width) {
    return float((i * 41) % width);
}
inline float QuadY(int i, int height) {
    return float((i * 29) % height);
}

} // namespace StandardScene
