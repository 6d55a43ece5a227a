#include "platform/KFactory.h"

#include "platform/KWindow.h"
#include "platform/KWindowPictureLayer.h"
#include "platform/gl/KWindowGL.h"

namespace {

int gRendererType = -1;

// A Direct3D window while no Direct3D device is part of the system: it opens nothing and fails creation
// the way a missing Direct3D library does, so the application goes on to the next renderer.
class KWindowUnavailable final : public KWindow {
public:
    KWindowUnavailable(const char *prefix, const char *library) : KWindow(prefix, true), library_(library) {}

    bool createWindowAndDevice(int width, int height, int, bool windowed, const char *, int) override {
        log("creating %dx%d game window (%s mode)", width, height, windowed ? "windowed" : "fullscreen");
        log("couldn't open %s, ERROR", library_);
        return false;
    }

protected:
    void presentFrame() override {}

private:
    const char *library_;
};

} // namespace

KWindow *KFactory::createKWindow(int rendererType) {
    switch (rendererType) {
    case K_DIRECT3D:
        gRendererType = rendererType;
        return new KWindowUnavailable("D3D8: ", "d3d8.dll");
    case K_OPENGL:
        gRendererType = rendererType;
        return new KWindowGL(true);
    case K_DIRECT3D9:
        gRendererType = rendererType;
        return new KWindowUnavailable("D3D9: ", "d3d9.dll");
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
