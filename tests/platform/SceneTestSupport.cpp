/*
 * Draws a fixed test scene and compares or stores the resulting pixels. Small functions compute
 * the colour of each pixel, MakePicture turns them into graphics, and DrawFixtureScene uses these
 * to go through the ways of drawing: scaled, rotated, blended, keyed, batched and by way of a
 * render target. CompareFrames measures how far a frame is from the expected pixels. ReadReference
 * and WriteReference load and save such pixels as PNG files of the scene's size.
 */
#include "tests/platform/SceneTestSupport.h"

#include "platform/KBatch.h"
#include "platform/KFactory.h"
#include "platform/KImage.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace MireTest {

namespace {

constexpr uint32_t Rgb(int r, int g, int b) {
    // Alpha is in the top byte and red in the lowest, so Rgb(255, 0, 0) is 0xFF0000FF.
    return 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r);
}
// A round sprite whose alpha falls off to the edge, in colour 200, 120, 40.
uint32_t Disc(int x, int y) {
    // 15.5 is the middle of the pixels 0 to 31.
    const float d = std::hypot(x - 15.5f, y - 15.5f);
    // At a distance of 8 alpha is 127. Beyond 15 it is cut to 0, where the formula would still
    // give a faint rim.
    const int a = d > 15 ? 0 : int(255 * (1 - d / 16));
    // Rgb returns an opaque colour, so its alpha is masked off before the disc's own goes in.
    return uint32_t(a) << 24 | (Rgb(200, 120, 40) & 0xFFFFFFu);
}
// Magenta background (the colour key) with a white cross.
uint32_t Keyed(int x, int y) {
    // Dividing by 4 makes the bars four pixels wide: columns and rows 12 to 15.
    return (x / 4 == 3 || y / 4 == 3) ? Rgb(255, 255, 255) : Rgb(255, 0, 255);
}

} // namespace

// Blocks of 50 pixels in colours that change with the block, so a piece drawn from the wrong texels shows.
uint32_t SceneBlocks(int x, int y) {
    // The remainder keeps red at 239 or less and green at 229 or less, so neither spills into the
    // next channel.
    return Rgb(40 + (x / 50) * 13 % 200, 30 + (y / 50) * 17 % 200, ((x + y) / 50) % 2 ? 200 : 60);
}
uint32_t SceneQuadrants(int x, int y) {
    return Rgb(x < 512 ? 220 : 30, y < 512 ? 200 : 40, (x / 64 + y / 64) % 2 ? 180 : 20);
}
uint32_t SceneArrow(int x, int y) {
    // The top half is red, with green and blue side by side below, so each flip or quarter turn
    // gives a different picture.
    return y < 8 ? Rgb(255, 40, 40) : (x < 8 ? Rgb(40, 255, 40) : Rgb(40, 40, 255));
}

std::unique_ptr<KGraphic> MakePicture(int w, int h, uint32_t (*pixel)(int x, int y), bool alpha, bool tiled) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * size_t(w) + size_t(x)] = pixel(x, y);
    std::unique_ptr<KGraphic> picture(KFactory::createKGraphic());
    if (picture) picture->createFromPixelArray(px.data(), w, h, true, alpha, tiled);
    return picture;
}

// The graphics move into keep at the end, so they outlive this call and the caller decides when
// they go.
void DrawFixtureScene(std::vector<std::unique_ptr<KGraphic>> &keep) {
    // A backdrop through the 800x600 plan, scaled to the window.
    auto backdrop = MakePicture(800, 600, SceneBlocks, false, true);
    // Scaling by 0.4 leaves 320x240. The offsets are half of what is lost: 480 / 2 and 360 / 2.
    backdrop->drawImageEx(0, 0, 800, 600, -240, -180, 0, 0.4f, false, false, 0, 0);
    // A part of a 1024x768 picture across all four of its textures, unscaled.
    auto large = MakePicture(1024, 768, SceneQuadrants, false, true);
    // The part runs from 472 past 512 in both directions, so it takes in the corner where the four
    // quadrants meet.
    large->drawImageRect(472, 472, 572, 552, 10, 10, false, false);
    // The same picture as a quadrilateral over its pieces.
    large->drawImageQuad(0, 0, 1024, 0, 1024, 768, 0, 768, 120, 10, 200, 20, 190, 80, 125, 70);

    // Every blend mode, left to right.
    auto disc = MakePicture(32, 32, Disc, true, true);
    for (int mode = 0; mode <= 5; ++mode) {
        disc->setBlendMode(mode);
        // Steps of 36 leave four pixels between discs 32 wide.
        disc->drawImageAlpha(0, 0, 32, 32, int16_t(10 + mode * 36), 100, false, false);
    }
    // The draws of the disc further down all use this mode.
    disc->setBlendMode(1);
    // Draw colour and alpha.
    disc->setDrawColor(0.3f, 1, 1, 1);
    disc->drawImageAlphaEx(0, 0, 32, 32, 226, 100, 0, 1, 0.5f, false, false, 0, 0);
    // Back to white, as the disc is drawn again into the render target and the batch.
    disc->setDrawColor(1, 1, 1, 1);

    // Colour key: magenta becomes transparent.
    std::unique_ptr<KGraphic> keyed(KFactory::createKGraphic());
    // Keyed paints this colour with full alpha, so only the key can make it transparent.
    keyed->setColorKey(true, 255, 0, 255);
    {
        std::vector<uint32_t> px(32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                px[size_t(y * 32 + x)] = Keyed(x, y);
        keyed->createFromPixelArray(px.data(), 32, 32, true, true, true);
    }
    keyed->drawImageAlpha(0, 0, 32, 32, 266, 100, false, false);

    // Rotation, scale and flips.
    auto arrow = MakePicture(16, 16, SceneArrow, false, false);
    arrow->drawImageEx(0, 0, 16, 16, 20, 160, 30, 2, false, false, 0, 0);
    arrow->drawImageEx(0, 0, 16, 16, 70, 160, 0, 1.5f, true, true, 0, 0);
    arrow->setTextureFiltering(true);
    arrow->drawImageStretchRotated(0, 0, 16, 16, 100, 150, 160, 190, 1, -20, false, false, 0, 0);
    // Off again before the arrow goes into the render target.
    arrow->setTextureFiltering(false);

    // A render target drawn back.
    std::unique_ptr<KGraphic> target(KFactory::createKGraphic());
    if (target->createRenderTarget(64, 48, true, true, false)) {
        // Draws up to endRenderToTarget use the target's own coordinates, within 64x48.
        target->beginRenderToTarget();
        arrow->drawImageEx(0, 0, 16, 16, 4, 4, 0, 2, false, false, -8, -8);
        disc->drawImageAlpha(0, 0, 32, 32, 30, 10, false, false);
        target->endRenderToTarget();
        target->drawImageAlpha(0, 0, 64, 48, 180, 150, false, false);
    }

    // A batch of many small quads.
    std::unique_ptr<KBatch> batch(KFactory::createKBatch());
    batch->reserveQuads(400);
    batch->beginQuads(disc.get());
    // Twenty columns 3 apart and twenty rows 4 apart, so the quads overlap heavily and their order
    // shows.
    for (int i = 0; i < 400; ++i)
        batch->drawImageAlphaEx(0, 0, 32, 32, float(250 + (i % 20) * 3), float(150 + (i / 20) * 4),
                                float(i * 9), 0.25f, 1, false, false, 0, 0);
    batch->flushQuads();
    // Untextured shapes.
    disc->drawRect(300, 10, 315, 40, 0.2f, 0.9f, 0.2f, 0.8f);
    disc->drawLine(230, 10, 290, 60, 1, 1, 0, 1);

    keep.push_back(std::move(backdrop));
    keep.push_back(std::move(large));
    keep.push_back(std::move(disc));
    keep.push_back(std::move(keyed));
    keep.push_back(std::move(arrow));
    keep.push_back(std::move(target));
}

FrameDifference CompareFrames(const std::vector<uint32_t> &frame, const uint32_t *expected, int pixelCount,
                              int tolerance) {
    FrameDifference d;
    // Stops at the end of the shorter one; a frame with too few pixels is compared only as far as
    // it goes.
    for (int i = 0; i < pixelCount && size_t(i) < frame.size(); ++i) {
        int diff = 0;
        // Only the three colour channels count; alpha is left out.
        for (int c = 0; c < 3; ++c)
            diff = std::max(
                diff, std::abs(int(frame[size_t(i)] >> (c * 8) & 0xFF) - int(expected[i] >> (c * 8) & 0xFF)));
        d.worst = std::max(d.worst, diff);
        // Counts pixels, not channels: differences of 1, 5 and 2 with a tolerance of 4 make one
        // outlier, and a difference equal to the tolerance makes none.
        d.outliers += diff > tolerance;
    }
    return d;
}

bool ReadReference(const std::string &path, std::vector<uint32_t> &pixels) {
    const std::string bytes = ReadFileBytes(path);
    KImage image;
    // A file of another size is refused as well, and pixels stays as it was on each failure.
    if (bytes.empty() ||
        !KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()),
                                  bytes.size(), &image) ||
        image.width != kSceneWidth || image.height != kSceneHeight)
        return false;
    pixels.assign(image.pixels, image.pixels + size_t(kSceneWidth) * kSceneHeight);
    return true;
}

bool WriteReference(const std::string &path, const std::vector<uint32_t> &frame) {
    KImage image;
    image.adopt(kSceneWidth, kSceneHeight, false, KImage::allocPixels(kSceneWidth, kSceneHeight));
    // The image has room for exactly one scene, so the frame must not hold more pixels than that.
    std::copy(frame.begin(), frame.end(), image.pixels);
    unsigned char *data = nullptr;
    size_t size = 0;
    if (!KImage::encodeToMemory(K_IMAGE_PNG, &data, &size, &image)) return false;
    const bool ok = WriteFileBytes(path, std::string(reinterpret_cast<char *>(data), size));
    // The encoder's buffer belongs to this function and is released whether or not the file could
    // be written.
    delete[] data;
    return ok;
}

} // namespace MireTest
