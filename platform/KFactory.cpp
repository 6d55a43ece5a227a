/*
 * Maps a renderer number to a concrete window class and keeps that number in one variable, which
 * the picture and batch makers hand to KWindowPictureLayer.
 */
#include "platform/KFactory.h"

#include "platform/KWindowPictureLayer.h"
#include "platform/d3d8/KWindowD3D.h"
#include "platform/d3d9/KWindowD3D9.h"
#include "platform/gl/KWindowGL.h"

namespace {
int gRendererType = -1;
} // namespace

KWindow *KFactory::createKWindow(int rendererType) {
    switch (rendererType) {
    case K_DIRECT3D:
        // Stored before the window is constructed, so a picture or batch requested during
        // construction is already made for this renderer.
        gRendererType = rendererType;
        return new KWindowD3D(true);
    case K_OPENGL:
        gRendererType = rendererType;
        return new KWindowGL(true);
    case K_DIRECT3D9:
        gRendererType = rendererType;
        return new KWindowD3D9(true);
    default:
        return nullptr;
    }
}

KGraphic *KFactory::createKGraphic() {
    return gRendererType < 0 ? nullptr : KWindowPictureLayer::createPicture(gRendererType);
}

KBatch *KFactory::createKBatch() {
    return gRendererType < 0 ? nullptr : KWindowPictureLayer::createBatch(gRendererType);
}

int KFactory::getRendererType() {
    return gRendererType;
}
