/*
 * Routes picture and batch work to the renderer in use. Device attachment, end of frame and solid
 * rectangles pass from the namespace through KGraphic, which asks KFactory for the renderer type
 * on each call and goes either to the Direct3D code, with that renderer's shared state, or to
 * OpenGL. createPicture and createBatch choose by the type they are given instead. Resampling and
 * encoding work on a KImage that holds its own copy of the caller's pixels.
 */
#include "platform/KWindowPictureLayer.h"

#include "platform/KDirect3DShared.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KGraphicDirect3D.h"
#include "platform/KImage.h"
#include "platform/KWindow.h"
#include "platform/KWindowDirect3D.h"
#include "platform/d3d8/KBatchD3D.h"
#include "platform/d3d8/KGraphicD3D.h"
#include "platform/d3d9/KBatchD3D9.h"
#include "platform/d3d9/KGraphicD3D9.h"
#include "platform/gl/KBatchGL.h"
#include "platform/gl/KGraphicGL.h"

#include <cstring>

namespace {

// The state of the Direct3D renderer of the run; null for OpenGL and before any window.
KDirect3DShared *Direct3D() {
    switch (KFactory::getRendererType()) {
    case K_DIRECT3D9:
        return &KDirect3DNineShared();
    case K_DIRECT3D:
        return &KDirect3DEightShared();
    default:
        return nullptr;
    }
}

} // namespace

// The class-wide operations the window calls through the picture interface go to the renderer of the run.
void KGraphic::attachDevice(KWindow *window) {
    // A null window, or one that isn't a KWindowDirect3D, reaches the Direct3D side as null, since
    // the dynamic_cast gives null for both.
    if (KDirect3DShared *d3d = Direct3D())
        KGraphicDirect3D::attachDevice(*d3d, dynamic_cast<KWindowDirect3D *>(window));
    else
        KGraphicGL::attachDevice(window);
}

void KGraphic::endFrame() {
    if (KDirect3DShared *d3d = Direct3D())
        KGraphicDirect3D::endFrame(*d3d);
    else
        KGraphicGL::endFrame();
}

void KGraphic::drawSolidRect(float x0, float y0, float x1, float y1, float r, float g, float b, float a) {
    if (KDirect3DShared *d3d = Direct3D())
        KGraphicDirect3D::drawSolidRect(*d3d, x0, y0, x1, y1, r, g, b, a);
    else
        KGraphicGL::drawSolidRect(x0, y0, x1, y1, r, g, b, a);
}

namespace KWindowPictureLayer {

// The caller owns the new picture and gives it back through deletePicture; an unknown type gives
// null.
KGraphic *createPicture(int rendererType) {
    switch (rendererType) {
    case K_OPENGL:
        return new KGraphicGL();
    case K_DIRECT3D9:
        return new KGraphicD3D9();
    case K_DIRECT3D:
        return new KGraphicD3D();
    default:
        return nullptr;
    }
}

KBatch *createBatch(int rendererType) {
    switch (rendererType) {
    case K_OPENGL:
        return new KBatchGL();
    case K_DIRECT3D9:
        return new KBatchD3D9();
    case K_DIRECT3D:
        return new KBatchD3D();
    default:
        return nullptr;
    }
}

void attachDevice(KWindow *window) {
    KGraphic::attachDevice(window);
}

void endFrame() {
    KGraphic::endFrame();
}

void drawSolidRect(float x0, float y0, float x1, float y1, float r, float g, float b, float a) {
    KGraphic::drawSolidRect(x0, y0, x1, y1, r, g, b, a);
}

// Goes to the OpenGL pictures without asking for the renderer, unlike the calls above.
void setViewHeight(float height) {
    KGraphicGL::setViewHeight(height);
}

bool renderTargetWorks() {
    KGraphic *picture = KFactory::createKGraphic();
    if (!picture) return true;
    const bool works = picture->createRenderTarget(256, 256, true, true, false);
    delete picture;
    return works;
}

KGraphic *createCursorPicture(const unsigned char *png, size_t size) {
    KGraphic *picture = KFactory::createKGraphic();
    if (!picture) return nullptr;
    picture->setTextureFiltering(true);
    picture->loadImageFromMemory(".png", png, size, true, true, false, 0, nullptr);
    return picture;
}

// Draws the whole picture at its own size. Null draws nothing, so the result of
// createCursorPicture can be passed on unchecked.
void drawCursor(KGraphic *picture, int16_t x, int16_t y) {
    if (picture) picture->drawImageAlpha(0, 0, picture->getWidth(), picture->getHeight(), x, y, false, false);
}

void deletePicture(KGraphic *picture) {
    delete picture;
}

void releaseEverything() {
    KBatchGL::freeAllBuffers();
    KGraphicGL::releaseAllImages();
}

bool resamplePixels(const std::vector<uint32_t> &pixels, int width, int height, int outWidth, int outHeight,
                    std::vector<uint32_t> &out) {
    // Tested before the sizes are cast to size_t, where a negative one would become a huge count.
    if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return false;
    KImage image;
    uint32_t *copy = KImage::allocPixels(width, height);
    if (!copy) return false;
    // Reads width x height entries, so pixels must hold at least that many. The casts come before
    // the product to keep it out of int range: 640 x 480 copies 1,228,800 bytes.
    std::memcpy(copy, pixels.data(), size_t(width) * size_t(height) * 4);
    image.adopt(width, height, false, copy);
    image.resample(outWidth, outHeight);
    // The resample's success is read from the image itself. On failure out keeps its old contents.
    if (!image.pixels || image.width != outWidth || image.height != outHeight) return false;
    out.assign(image.pixels, image.pixels + size_t(outWidth) * size_t(outHeight));
    return true;
}

bool encodePicture(const uint32_t *pixels, int width, int height, int format, int outWidth, int outHeight,
                   std::vector<unsigned char> &bytes) {
    KImage image;
    uint32_t *copy = KImage::allocPixels(width, height);
    if (!copy) return false;
    std::memcpy(copy, pixels, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    image.adopt(width, height, false, copy);
    image.resample(outWidth, outHeight);
    unsigned char *data = nullptr;
    size_t size = 0;
    // The int must hold a KImageFormat value, as the cast doesn't check it. On failure bytes stays
    // as it was.
    if (!KImage::encodeToMemory(static_cast<KImageFormat>(format), &data, &size, &image)) return false;
    bytes.assign(data, data + size);
    // The encoder's buffer belongs to this function once encoding succeeds; bytes has its own copy
    // by now.
    delete[] data;
    return true;
}

} // namespace KWindowPictureLayer
