#include "platform/KWindowPictureLayer.h"

#include "platform/KFactory.h"
#include "platform/KWindow.h"

#include <cstring>

// The picture, batch and image classes are built alongside the window; each call below links to them
// once their headers are part of the tree, and until then takes the documented fallback.
#if __has_include("platform/KImage.h")
#include "platform/KImage.h"
#define MIRE_WINDOW_HAS_KIMAGE 1
#else
#define MIRE_WINDOW_HAS_KIMAGE 0
#endif
#if __has_include("platform/KGraphic.h")
#include "platform/KGraphic.h"
#define MIRE_WINDOW_HAS_KGRAPHIC 1
#else
#define MIRE_WINDOW_HAS_KGRAPHIC 0
#endif
#if __has_include("platform/gl/KGraphicGL.h") && __has_include("platform/gl/KBatchGL.h")
#include "platform/gl/KBatchGL.h"
#include "platform/gl/KGraphicGL.h"
#define MIRE_WINDOW_HAS_GL_PICTURES 1
#else
#define MIRE_WINDOW_HAS_GL_PICTURES 0
#endif

namespace KWindowPictureLayer {

bool available() {
    return MIRE_WINDOW_HAS_GL_PICTURES != 0;
}

KGraphic *createPicture(int rendererType) {
#if MIRE_WINDOW_HAS_GL_PICTURES
    if (rendererType == 1) return new KGraphicGL();
#endif
    (void)rendererType;
    return nullptr;
}

KBatch *createBatch(int rendererType) {
#if MIRE_WINDOW_HAS_GL_PICTURES
    if (rendererType == 1) return new KBatchGL();
#endif
    (void)rendererType;
    return nullptr;
}

void attachDevice(KWindow *window) {
#if MIRE_WINDOW_HAS_GL_PICTURES
    KGraphic::attachDevice(window);
#endif
    (void)window;
}

void endFrame() {
#if MIRE_WINDOW_HAS_GL_PICTURES
    KGraphic::endFrame();
#endif
}

void drawSolidRect(float x0, float y0, float x1, float y1, float r, float g, float b, float a) {
#if MIRE_WINDOW_HAS_GL_PICTURES
    KGraphic::drawSolidRect(x0, y0, x1, y1, r, g, b, a);
#endif
    (void)x0, (void)y0, (void)x1, (void)y1, (void)r, (void)g, (void)b, (void)a;
}

void setViewHeight(float height) {
#if MIRE_WINDOW_HAS_GL_PICTURES
    KGraphicGL::setViewHeight(height);
#endif
    (void)height;
}

bool renderTargetWorks() {
#if MIRE_WINDOW_HAS_GL_PICTURES
    KGraphicGL picture;
    return picture.createRenderTarget(256, 256, true, true, false);
#else
    return true;
#endif
}

KGraphic *createCursorPicture(const unsigned char *png, size_t size) {
    KGraphic *picture = nullptr;
#if MIRE_WINDOW_HAS_KGRAPHIC
    picture = KFactory::createKGraphic();
    if (!picture) return nullptr;
    picture->setTextureFiltering(true);
    picture->loadImageFromMemory(".png", png, size, true, true, false, 0, nullptr);
#endif
    (void)png, (void)size;
    return picture;
}

void drawCursor(KGraphic *picture, int16_t x, int16_t y) {
#if MIRE_WINDOW_HAS_KGRAPHIC
    if (picture) picture->drawImageAlpha(0, 0, picture->getWidth(), picture->getHeight(), x, y, false, false);
#endif
    (void)picture, (void)x, (void)y;
}

void deletePicture(KGraphic *picture) {
#if MIRE_WINDOW_HAS_KGRAPHIC
    delete picture;
#endif
    (void)picture;
}

void releaseEverything() {
#if MIRE_WINDOW_HAS_GL_PICTURES
    KBatchGL::freeAllBuffers();
    KGraphicGL::releaseAllImages();
#endif
}

bool encodePicture(const uint32_t *pixels, int width, int height, int format, int outWidth, int outHeight,
                   std::vector<unsigned char> &bytes) {
#if MIRE_WINDOW_HAS_KIMAGE
    KImage image;
    uint32_t *copy = KImage::allocPixels(width, height);
    if (!copy) return false;
    std::memcpy(copy, pixels, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    image.adopt(width, height, false, copy);
    image.resample(outWidth, outHeight);
    unsigned char *data = nullptr;
    size_t size = 0;
    if (!KImage::encodeToMemory(static_cast<KImageFormat>(format), &data, &size, &image)) return false;
    bytes.assign(data, data + size);
    delete[] data;
    return true;
#else
    (void)pixels, (void)width, (void)height, (void)format, (void)outWidth, (void)outHeight, (void)bytes;
    return false;
#endif
}

} // namespace KWindowPictureLayer
