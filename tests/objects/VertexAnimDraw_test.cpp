// Vertex animations drawn through the 3D stage on OpenGL (offscreen video driver) and on the software
// device's Direct3D 9 and Direct3D 8 windows, compared with one committed reference frame: a plain
// object on frame 0; a mirrored, turned, half-transparent one asked for frame 7.9 of 10 (frame 7 is
// drawn, its shrinking edge on the left); a reddened one whose clip rectangle cuts off its right part;
// two small ones asked for frames -3 and 25 (frames 0 and 9 are drawn, the last frame with its own
// alpha of one half); and one with alpha 0, which draws nothing. Edges lie three quarters into a pixel and
// the texture is made of smooth ramps, where the rasterisers' half-pixel and half-texel conventions agree.
//
// The reference tests/data/objects/vertex_anim_scene.png was written by the OpenGL test with the
// system's own PNG encoder (run it once with MIRE_WRITE_REFERENCE_FRAMES=1) and checked by eye.
#include "framework/MireGraphics.h"
#include "objects/QuibScene.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "platform/KFactory.h"
#include "platform/KImage.h"
#include "platform/KWindow.h"
#include "platform/gl/KWindowGL.h"
#include "tests/objects/VertexAnimTestData.h"
#include "tests/support/FrameReference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 256, kHeight = 192;

std::string ReferencePath() {
    return MireTest::SourceDir() + "/tests/data/objects/vertex_anim_scene.png";
}

// Draws the scene on the window of the current renderer and reads the frame back.
std::vector<uint32_t> DrawScene(KWindow &window) {
    const std::string dir = MireTest::MakeTempDir("vaodraw");
    MireTest::VaoDesc desc;
    desc.shrinkPerFrame = 8;
    desc.alphas = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0.5f}; // the last frame is half transparent
    MireTest::WriteVao(dir + "/QUAD.vao", desc);
    MireTest::WriteTexture(dir + "/textures/tex.png");

    // Everything that holds renderer objects (model batches, textures) is made for this window.
    Mire::VertexAnimationManager manager;
    manager.LoadGroup(L"DRAW", std::wstring(dir.begin(), dir.end()) + L"/");
    Mire::QuibScene scene(nullptr);
    scene.Resize(0, 0, kWidth, kHeight);
    auto add = [&](float x, float y, float w, float h) {
        auto *obj = new Mire::VertexAnimObj(&scene);
        scene.AddToRender(0, obj);
        obj->PlayAnimation(L"quad", 0);
        obj->Stop(false);
        obj->SetPos(x, y);
        obj->SetSize(w, h);
        return obj;
    };
    add(255, 203, 400, 200);
    Mire::VertexAnimObj *turned = add(700, 250, 400, 200);
    turned->mFrame = 7.9f;
    turned->SetMirror(true, false);
    turned->SetRotation(30);
    turned->SetAlpha(128);
    Mire::VertexAnimObj *clipped = add(515, 603, 600, 200);
    clipped->SetColor(255, 160, 160, 255);
    clipped->SetClipRect(422, 600, 420, 240);
    // Frames outside the animation are clamped: below 0 draws frame 0, beyond the last the last.
    add(915, 451, 160, 80)->mFrame = -3;
    add(915, 603, 160, 80)->mFrame = 25;
    Mire::VertexAnimObj *invisible = add(850, 620, 200, 200);
    invisible->SetAlpha(0);
    scene.ProcessPendingLists();

    window.setClearColor(0.1f, 0.12f, 0.2f, 1);
    window.setView2D(0, 0, 0, 1, true);
    {
        Mire::Graphics g;
        scene.Draw(&g);
    }
    const std::string path = MireTest::MakeTempDir("frame") + "/frame.png";
    KImage image;
    const std::string bytes = window.saveBackBuffer(path.c_str(), K_IMAGE_PNG, 0, 0)
                                  ? MireTest::ReadFileBytes(path)
                                  : std::string();
    if (bytes.empty() ||
        !KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()),
                                  bytes.size(), &image))
        return {};
    return std::vector<uint32_t>(image.pixels, image.pixels + size_t(kWidth) * kHeight);
}

// One OpenGL window for the process, never closed (closing the last one unloads the driver, whose own
// left-over allocations then can't be told from ours).
KWindowGL *OpenGLWindow() {
    static KWindowGL *window = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        // The video driver is chosen once a process: after a test of the running application (dummy
        // driver) there is no OpenGL; ctest runs this test in a process of its own.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto *created = static_cast<KWindowGL *>(KFactory::createKWindow(K_OPENGL));
        if (created && created->createWindowAndDevice(kWidth, kHeight, 32, true, "vao"))
            window = created;
        else
            delete created;
    }
    return window;
}

// The software device needs no OpenGL driver: with the dummy video driver none is loaded.
struct DummyVideo {
    DummyVideo() : previous(std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "") {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~DummyVideo() { setenv("SDL_VIDEODRIVER", previous.c_str(), 1); }
    std::string previous;
};

} // namespace

TEST(VaoDraw, OpenGLMatchesReference) {
    KWindowGL *window = OpenGLWindow();
    if (!window) GTEST_SKIP() << "no OpenGL context with this video driver";
    const std::vector<uint32_t> frame = DrawScene(*window);
    ASSERT_FALSE(frame.empty());
    MireTest::CompareWithReferenceFrame(frame, kWidth, kHeight, ReferencePath(), 8, 0.01);
}

TEST(VaoDraw, SoftwareDeviceMatchesReference) {
    DummyVideo dummy;
    for (int type : {K_DIRECT3D9, K_DIRECT3D}) {
        SCOPED_TRACE(type);
        std::unique_ptr<KWindow> window(KFactory::createKWindow(type));
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->createWindowAndDevice(kWidth, kHeight, 32, true, "vao"));
        const std::vector<uint32_t> frame = DrawScene(*window);
        ASSERT_FALSE(frame.empty());
        MireTest::CompareWithReferenceFrame(frame, kWidth, kHeight, ReferencePath(), 8, 0.01);
    }
}
