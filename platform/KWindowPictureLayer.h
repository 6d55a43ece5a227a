// The window's calls into the picture and batch layer (KGraphic, KBatch, KImage), gathered in one place:
// device attachment, end of frame, solid rectangles for bars and fades, the render-target test, release
// of every picture and batch, and encoding of a read-back frame. Used by the windows and KFactory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class KWindow;
class KGraphic;
class KBatch;

namespace KWindowPictureLayer {

KGraphic *createPicture(int rendererType);
KBatch *createBatch(int rendererType);
void attachDevice(KWindow *window);
void endFrame();
// Untextured rectangle with ordinary alpha blending; nothing when alpha is 0 or less.
void drawSolidRect(float x0, float y0, float x1, float y1, float r, float g, float b, float a);
// The height the pictures use to turn y-down game coordinates into the renderer's y-up ones.
void setViewHeight(float height);
// False when a 256 x 256 render target can't be made; true when no picture can be made to test with.
bool renderTargetWorks();
// The software cursor's picture: made from the PNG bytes with linear filtering; null when it can't be made.
KGraphic *createCursorPicture(const unsigned char *png, size_t size);
void drawCursor(KGraphic *picture, int16_t x, int16_t y);
void deletePicture(KGraphic *picture);
// The window closes: every batch frees its buffer and every picture its textures.
void releaseEverything();
// Resamples width x height RGBA pixels to outWidth x outHeight and encodes them in the format.
// Resamples width x height RGBA pixels to outWidth x outHeight into out; false when it can't.
bool resamplePixels(const std::vector<uint32_t> &pixels, int width, int height, int outWidth, int outHeight,
                    std::vector<uint32_t> &out);
bool encodePicture(const uint32_t *pixels, int width, int height, int format, int outWidth, int outHeight,
                   std::vector<unsigned char> &bytes);

} // namespace KWindowPictureLayer
