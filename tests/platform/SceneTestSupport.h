// The fixture scene every renderer's picture test draws through the picture interface (tiled backdrop,
// a picture across four textures, a quadrilateral over pieces, blend modes, draw colour, colour key,
// rotation, scale, flips, a render target, a batch, untextured shapes), and the frame comparison the
// tests share. Pictures come from KFactory, so the scene runs on whichever renderer the window chose.
#pragma once

#include "platform/KGraphic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace MireTest {

constexpr int kSceneWidth = 320, kSceneHeight = 240;

// Draws the scene into the current target; the pictures it made are kept alive in keep.
void DrawFixtureScene(std::vector<std::unique_ptr<KGraphic>> &keep);

// A picture of the current renderer made from pixel(x, y) (opaque pixels 0xAABBGGRR).
std::unique_ptr<KGraphic> MakePicture(int w, int h, uint32_t (*pixel)(int x, int y), bool alpha, bool tiled);

// Pixels whose largest channel difference (red, green, blue) is above tolerance.
struct FrameDifference {
    int outliers = 0, worst = 0;
};
FrameDifference CompareFrames(const std::vector<uint32_t> &frame, const uint32_t *expected, int pixelCount,
                              int tolerance);

// Reads a PNG reference of the scene's size into pixels; false when it is missing or of another size.
bool ReadReference(const std::string &path, std::vector<uint32_t> &pixels);
// Writes the frame as a PNG reference.
bool WriteReference(const std::string &path, const std::vector<uint32_t> &frame);

uint32_t SceneArrow(int x, int y);
uint32_t SceneBlocks(int x, int y);
uint32_t SceneQuadrants(int x, int y);

} // namespace MireTest
