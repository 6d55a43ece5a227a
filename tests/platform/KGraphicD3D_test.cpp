// The Direct3D 9 and Direct3D 8 renderers on the software device: the fixture scene against its
// reference frame and against the OpenGL drawing of it, exact 1:1 nearest draws, texture sizes and
// formats per device capability, render-target read-back, and the device-reset protocol.
//
// The reference frame tests/data/platform/d3d_scene.png was written by this test with the system's own
// PNG encoder (run it once with MIRE_WRITE_D3D_REFERENCE=1) and checked by eye against gl_scene.png.
#include "host/softdevice/SoftDevice.h"
#include "host/softdevice/SoftLibrary.h"
#include "host/softdevice/SoftSurface.h"
#include "platform/KBatchDirect3D.h"
#include "platform/KFactory.h"
#include "platform/KGraphicDirect3D.h"
#include "platform/KImage.h"
#include "platform/KLog.h"
#include "platform/KWindowDirect3D.h"
#include "platform/d3d8/KPixelShaderD3D.h"
#include "platform/d3d8/KWindowD3D.h"
#include "platform/d3d9/KPixelShaderD3D9.h"
#include "tests/platform/ImageTestSupport.h"
#include "tests/platform/LogTestSupport.h"
#include "tests/platform/SceneTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using MireTest::kSceneHeight;
using MireTest::kSceneWidth;

// Frames are shown through SDL's software renderer on the window's own framebuffer: an OpenGL one would
// load the driver libraries and unload them with the last window, which leaves their allocations
// without a name to suppress.
const bool gSoftwarePresentation =
    setenv("SDL_RENDER_DRIVER", "software", 1) == 0 && setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1) == 0;

std::vector<std::string> gTrace;
void Trace(const char *step) {
    gTrace.push_back(step);
}
uint32_t gNow = 1000;
uint32_t FakeClock() {
    return gNow;
}
void FakeSleep(unsigned ms) {
    gNow += ms;
}

class LogFile {
public:
    LogFile() : path(MireTest::MakeTempDir("log") + "/log.txt") {
        KLog::open(MireTest::WidePath(path).c_str(), "d3d", "test");
    }
    std::vector<std::string> messages() const { return MireTest::LogMessages(MireTest::ReadFileBytes(path)); }
    int count(const std::string &message) const {
        const auto all = messages();
        return int(std::count(all.begin(), all.end(), message));
    }
    std::string path;
};

// A Direct3D window of the renderer type of the parameter (3 Direct3D 9, 0 Direct3D 8).
class D3DRenderer : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        KWindow::setClock(FakeClock, FakeSleep);
        window.reset(static_cast<KWindowDirect3D *>(KFactory::createKWindow(GetParam())));
        ASSERT_TRUE(window->createWindowAndDevice(kSceneWidth, kSceneHeight, 32, true, "d3d"));
        window->setClearColor(0, 0, 0, 1);
        window->setView2D(0, 0, 0, 1, true);
    }
    void TearDown() override {
        for (KDirect3DShared *s : {&KDirect3DNineShared(), &KDirect3DEightShared()})
            s->resetTrace = nullptr;
        window.reset();
        Host::SoftLibrary::OverrideCapabilities(nullptr);
        KWindow::setClock(nullptr, nullptr);
    }
    std::vector<uint32_t> Frame() {
        std::vector<uint32_t> frame;
        EXPECT_TRUE(window->getBackBufferAsImage(kSceneWidth, kSceneHeight, frame));
        return frame;
    }
    const char *Prefix() const { return GetParam() == K_DIRECT3D9 ? "D3D9: " : "D3D8: "; }
    KDirect3DShared &Shared() const {
        return GetParam() == K_DIRECT3D9 ? KDirect3DNineShared() : KDirect3DEightShared();
    }
    std::unique_ptr<KGraphicDirect3D> Picture() {
        return std::unique_ptr<KGraphicDirect3D>(static_cast<KGraphicDirect3D *>(KFactory::createKGraphic()));
    }

    LogFile log;
    std::unique_ptr<KWindowDirect3D> window;
};

INSTANTIATE_TEST_SUITE_P(Both, D3DRenderer, ::testing::Values(int(K_DIRECT3D9), int(K_DIRECT3D)),
                         [](const auto &info) { return info.param == K_DIRECT3D9 ? "D3D9" : "D3D8"; });

// Against its own reference the device must draw the same pixels every time (both renderers drive it
// the same way): a channel may differ by 2 and no pixel beyond. Against OpenGL (Mesa's rasteriser),
// filtering, blending and edge rules differ in the last bits: channels by up to 8, and at most 1.5% of
// the pixels (edges of rotated parts, the line, the quadrilateral's seams) by more.
constexpr int kOwnTolerance = 2;
constexpr int kOpenGLTolerance = 8;
constexpr double kOpenGLOutlierShare = 0.015;

TEST_P(D3DRenderer, FixtureSceneMatchesReferenceAndOpenGLDrawing) {
    std::vector<std::unique_ptr<KGraphic>> keep;
    MireTest::DrawFixtureScene(keep);
    const auto frame = Frame();
    const std::string reference = MireTest::SourceDir() + "/tests/data/platform/d3d_scene.png";
    if (std::getenv("MIRE_WRITE_D3D_REFERENCE")) {
        ASSERT_TRUE(MireTest::WriteReference(reference, frame));
        GTEST_SKIP() << "reference written to " << reference;
    }
    const int pixels = kSceneWidth * kSceneHeight;
    std::vector<uint32_t> expected;
    ASSERT_TRUE(MireTest::ReadReference(reference, expected));
    const auto own = MireTest::CompareFrames(frame, expected.data(), pixels, kOwnTolerance);
    EXPECT_EQ(own.outliers, 0) << "worst channel difference " << own.worst;

    std::vector<uint32_t> gl;
    ASSERT_TRUE(MireTest::ReadReference(MireTest::SourceDir() + "/tests/data/platform/gl_scene.png", gl));
    const auto other = MireTest::CompareFrames(frame, gl.data(), pixels, kOpenGLTolerance);
    EXPECT_LE(other.outliers, int(pixels * kOpenGLOutlierShare))
        << "worst channel difference " << other.worst;
}

TEST_P(D3DRenderer, OneToOneNearestDrawsEqualTheSourcePixels) {
    auto large = MireTest::MakePicture(1024, 768, MireTest::SceneQuadrants, false, true);
    auto arrow = MireTest::MakePicture(16, 16, MireTest::SceneArrow, false, false);
    auto blocks = MireTest::MakePicture(300, 200, MireTest::SceneBlocks, true, true);
    large->drawImageRect(462, 462, 562, 562, 0, 0, false, false); // across all four textures
    blocks->drawImageAlpha(0, 0, 150, 120, 110, 0, false, false);
    arrow->drawImageRect(0, 0, 16, 16, 280, 200, false, false);
    const auto frame = Frame();
    auto at = [&](int x, int y) { return frame[size_t(y * kSceneWidth + x)]; };
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(at(x, y), MireTest::SceneQuadrants(462 + x, 462 + y)) << x << "," << y;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 150; ++x)
            ASSERT_EQ(at(110 + x, y), MireTest::SceneBlocks(x, y)) << x << "," << y;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(at(280 + x, 200 + y), MireTest::SceneArrow(x, y)) << x << "," << y;
}

// A quad that puts a picture on the screen at its own size reaches the device as one rectangle a piece,
// which the device draws by its rectangle path; the frame must be the very one the triangles give (the
// device's fast paths off), on whole and fractional pixels, mirrored, across the pieces of a tiled
// picture, filtered either way, under the alpha test the game draws with.
TEST_P(D3DRenderer, QuadsAtTheirOwnSizeDrawAsTheirTrianglesDo) {
    auto large = MireTest::MakePicture(1024, 768, MireTest::SceneQuadrants, false, true);
    auto blocks = MireTest::MakePicture(300, 200, MireTest::SceneBlocks, true, true);
    window->setAlphaTest(true, 2);
    struct Case {
        const char *name;
        KGraphic *picture;
        float u0, v0, x, y;
        bool mirrored;
    };
    const Case cases[] = {{"across the pieces", large.get(), 400, 300, 10, 20, false},
                          {"half a pixel", large.get(), 400, 300, 10.5f, 20.5f, false},
                          {"between pixels", blocks.get(), 0, 0, 50.25f, 60.75f, false},
                          {"mirrored", blocks.get(), 0, 0, 30, 40, true}};
    for (bool linear : {false, true})
        for (const Case &c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", linear " << linear);
            std::vector<uint32_t> frames[2];
            for (int pass = 0; pass < 2; ++pass) {
                window->device()->setFastPaths(pass == 0);
                window->setView2D(0, 0, 0, 1, true);
                c.picture->setTextureFiltering(linear);
                const float w = 300, h = 200, left = c.mirrored ? c.x + w : c.x,
                            right = c.mirrored ? c.x : c.x + w;
                c.picture->drawImageQuad(c.u0, c.v0, c.u0 + w, c.v0, c.u0 + w, c.v0 + h, c.u0, c.v0 + h, left,
                                         c.y, right, c.y, right, c.y + h, left, c.y + h);
                frames[pass] = Frame();
            }
            int differ = 0;
            for (size_t i = 0; i < frames[0].size(); ++i)
                differ += frames[0][i] != frames[1][i];
            EXPECT_EQ(differ, 0);
        }
    window->device()->setFastPaths(true);
}

TEST_P(D3DRenderer, TextureFormatsFollowTheDeviceFlags) {
    struct Case {
        uint32_t textureFormats; // device formats offered (bits of Host::SoftFormat)
        bool trueColor, alpha, oneBit;
        int expected;
    } cases[] = {
        {0x3F, true, true, false, K_D3D_A8R8G8B8},
        {0x3F & ~1u, true, true, true, K_D3D_A1R5G5B5},
        {0x3F & ~1u, true, true, false, K_D3D_A4R4G4B4},
        {0x3F & ~(1u | 1u << 4), true, true, true, K_D3D_A4R4G4B4},
        {0x3F, true, false, false, K_D3D_X8R8G8B8},
        {0x3F & ~2u, true, false, false, K_D3D_R5G6B5},
        {0x3F & ~(2u | 4u), true, false, false, K_D3D_X1R5G5B5},
        {0x3F, false, false, false, K_D3D_R5G6B5},
        {0x3F, false, true, true, K_D3D_A1R5G5B5},
    };
    for (const Case &c : cases) {
        for (int f = 0; f < K_D3D_FORMAT_COUNT; ++f)
            window->setTextureFormatUsable(f, true);
        const int deviceFormat[K_D3D_FORMAT_COUNT] = {3, 2, 4, 5, -1, 1, 0};
        for (int f = 0; f < K_D3D_FORMAT_COUNT; ++f)
            window->setTextureFormatUsable(f,
                                           deviceFormat[f] >= 0 && (c.textureFormats >> deviceFormat[f] & 1));
        EXPECT_EQ(KGraphicDirect3D::chooseFormat(*window, c.trueColor, c.alpha, c.oneBit, false), c.expected)
            << c.textureFormats << " " << c.trueColor << c.alpha << c.oneBit;
    }
    // R8G8B8 is never chosen, even where a device would offer it: its texels are three bytes.
    for (int f = 0; f < K_D3D_FORMAT_COUNT; ++f)
        window->setTextureFormatUsable(f, true);
    EXPECT_EQ(KGraphicDirect3D::chooseFormat(*window, true, false, false, false), K_D3D_X8R8G8B8);

    // Texels in each 16-bit format: white opaque, and alpha 127.
    struct Texel {
        int format;
        uint32_t rgba;
        uint16_t expected;
    } texels[] = {{K_D3D_R5G6B5, 0xFFFFFFFF, 0xFFFF},   {K_D3D_X1R5G5B5, 0xFFFFFFFF, 0x7FFF},
                  {K_D3D_A1R5G5B5, 0xFFFFFFFF, 0xFFFF}, {K_D3D_A4R4G4B4, 0xFFFFFFFF, 0xFFFF},
                  {K_D3D_A1R5G5B5, 0x7FFFFFFF, 0x7FFF}, {K_D3D_A4R4G4B4, 0x7FFFFFFF, 0x7FFF}};
    for (const Texel &t : texels) {
        for (int f = 0; f < K_D3D_FORMAT_COUNT; ++f)
            window->setTextureFormatUsable(f, f == t.format);
        const bool alpha = t.format == K_D3D_A1R5G5B5 || t.format == K_D3D_A4R4G4B4;
        auto picture = Picture();
        picture->setLoadOption(t.format == K_D3D_A1R5G5B5);
        std::vector<uint32_t> px(4, t.rgba);
        ASSERT_TRUE(picture->createFromPixelArray(px.data(), 2, 2, false, alpha, false));
        ASSERT_EQ(picture->getTextureFormat(0), t.format);
        Host::SoftLockedRect locked;
        auto texture = picture->getDeviceTexture(0);
        ASSERT_EQ(texture->lock(0, locked, nullptr, true), Host::SoftResult::Ok);
        uint16_t texel;
        std::memcpy(&texel, locked.bits, 2);
        texture->unlock(0);
        EXPECT_EQ(texel, t.expected) << t.format << " " << std::hex << t.rgba;
    }
}

TEST_P(D3DRenderer, TextureSizesFollowTheDeviceCapabilities) {
    struct Case {
        bool squareOnly, tiled, mipmaps;
        int width, height, levels;
    } cases[] = {
        {true, true, false, 128, 128, 1},
        {false, true, false, 128, 64, 1},
        {false, false, false, 128, 32, 1},
        {false, false, true, 128, 128, 2},
    };
    for (const Case &c : cases) {
        Host::SoftCapabilities caps;
        caps.squareOnly = c.squareOnly;
        Host::SoftLibrary::OverrideCapabilities(&caps);
        window.reset();
        window.reset(static_cast<KWindowDirect3D *>(KFactory::createKWindow(GetParam())));
        ASSERT_TRUE(window->createWindowAndDevice(kSceneWidth, kSceneHeight, 32, true, "d3d"));
        EXPECT_EQ(window->supportsNonSquareTextures(), !c.squareOnly);
        auto picture = Picture();
        picture->setMipmapping(c.mipmaps);
        std::vector<uint32_t> px(100 * 30, 0xFF00FF00u);
        ASSERT_TRUE(picture->createFromPixelArray(px.data(), 100, 30, true, false, c.tiled));
        EXPECT_EQ(picture->getTextureWidth(), c.width);
        EXPECT_EQ(picture->getTextureHeight(), c.height);
        EXPECT_EQ(picture->getDeviceTexture(0)->levelCount(), c.levels);
    }
    // 300x300 with mipmaps: 512 and levels 512, 256, 128, 64.
    auto picture = Picture();
    picture->setMipmapping(true);
    std::vector<uint32_t> px(300 * 300, 0xFF0000FFu);
    ASSERT_TRUE(picture->createFromPixelArray(px.data(), 300, 300, true, false, false));
    EXPECT_EQ(picture->getTextureWidth(), 512);
    EXPECT_EQ(picture->getDeviceTexture(0)->levelCount(), 4);
}

TEST_P(D3DRenderer, RenderTargetsStartEmptyAndReadBack) {
    auto arrow = MireTest::MakePicture(16, 16, MireTest::SceneArrow, false, false);
    auto target = Picture();
    ASSERT_TRUE(target->createRenderTarget(40, 30, true, true, false));
    EXPECT_EQ(target->getTextureWidth(), 64);
    EXPECT_FALSE(target->isLoaded());
    target->beginRenderToTarget();
    arrow->drawImageRect(0, 0, 16, 16, 2, 3, false, false);
    target->endRenderToTarget();
    const std::string path = MireTest::MakeTempDir("rt") + "/target.png";
    ASSERT_TRUE(target->savePicture(path.c_str(), K_IMAGE_PNG));
    const std::string bytes = MireTest::ReadFileBytes(path);
    KImage saved;
    ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()),
                                         bytes.size(), &saved));
    ASSERT_EQ(saved.width, 40);
    ASSERT_EQ(saved.height, 30);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(saved.pixels[(3 + y) * 40 + 2 + x], MireTest::SceneArrow(x, y)) << x << "," << y;
    EXPECT_EQ(saved.pixels[25 * 40 + 30], 0u); // never drawn: transparent black

    // Drawn back on the back buffer where the arrow was.
    target->drawImageAlpha(0, 0, 40, 30, 100, 100, false, false);
    const auto frame = Frame();
    EXPECT_EQ(frame[size_t(103 * kSceneWidth + 102)], MireTest::SceneArrow(0, 0));
    EXPECT_EQ(frame[size_t(118 * kSceneWidth + 117)], MireTest::SceneArrow(15, 15));
}

TEST_P(D3DRenderer, ProvokedLossReleasesAndRestoresInOrder) {
    gTrace.clear();
    Shared().resetTrace = Trace;
    auto managed = MireTest::MakePicture(16, 16, MireTest::SceneArrow, false, false);
    auto target = Picture();
    ASSERT_TRUE(target->createRenderTarget(32, 32, true, true, false));
    target->beginRenderToTarget();
    managed->drawImageRect(0, 0, 16, 16, 0, 0, false, false);
    target->endRenderToTarget();
    std::unique_ptr<KBatchDirect3D> mesh(static_cast<KBatchDirect3D *>(KFactory::createKBatch()));
    ASSERT_TRUE(mesh->reserveVertices(6, K_BATCH_STAT3D));
    const uint32_t function[4] = {0xFFFF0200u, 1, 2, 0x0000FFFFu};
    std::unique_ptr<KPixelShaderDirect3D> shader;
    if (GetParam() == K_DIRECT3D9)
        shader = std::make_unique<KPixelShaderD3D9>(function, 4);
    else
        shader = std::make_unique<KPixelShaderD3D>(function, 4);
    ASSERT_TRUE(shader->deviceShader());
    EXPECT_FALSE(target->isRenderTargetLost());
    EXPECT_FALSE(mesh->wasBufferLost());

    const int resets = window->device()->resetCount();
    window->device()->provokeLoss(2);
    for (int i = 0; i < 3; ++i)
        window->flipBackBuffer(false);
    EXPECT_EQ(window->device()->resetCount(), resets + 1);
    EXPECT_EQ(log.count(std::string(Prefix()) + "device lost, resetting"), 1);
    // Direct3D 9 reports every flip that finds the device lost; Direct3D 8 says nothing until the reset.
    EXPECT_EQ(log.count("=========D3D9: device lost, sleep 10=========="), GetParam() == K_DIRECT3D9 ? 2 : 0);
    const std::vector<std::string> order = {
        "release shaders",  "release batches",  "release render targets", "restore render targets",
        "recreate batches", "recreate shaders", "attach pictures",        "attach batches"};
    EXPECT_EQ(gTrace, order);

    // The render target is back, empty, and says once that it was lost; the batch once that its buffer
    // went; the shader has its device shader again; the managed picture still draws its texels.
    EXPECT_TRUE(target->isRenderTargetLost());
    EXPECT_FALSE(target->isRenderTargetLost());
    EXPECT_TRUE(mesh->wasBufferLost());
    EXPECT_FALSE(mesh->wasBufferLost());
    EXPECT_TRUE(mesh->hasDeviceBuffer());
    EXPECT_TRUE(shader->deviceShader());
    window->setView2D(0, 0, 0, 1, true);
    target->drawImageAlpha(0, 0, 32, 32, 0, 0, false, false);
    managed->drawImageRect(0, 0, 16, 16, 100, 100, false, false);
    const auto frame = Frame();
    EXPECT_EQ(frame[size_t(5 * kSceneWidth + 5)], 0xFF000000u); // the target came back transparent
    EXPECT_EQ(frame[size_t(101 * kSceneWidth + 101)], MireTest::SceneArrow(1, 1));
    EXPECT_EQ(frame[size_t(114 * kSceneWidth + 114)], MireTest::SceneArrow(14, 14));
}

// A render target made room for by flushing file-loaded pictures: both come back with their own tile
// plans and draw, although no video memory is left for them (managed textures then stay in system memory).
TEST_P(D3DRenderer, RenderTargetFlushReloadsPicturesWithTheirPlans) {
    const std::string dir = MireTest::MakeTempDir("flush");
    const ImageTest::Pixels plain = ImageTest::Pattern(128, 128, false, 3);
    const ImageTest::Pixels wide = ImageTest::Pattern(1100, 100, false, 4);
    for (const auto &[name, w, h, px] :
         {std::tuple{"/plain.png", 128, 128, &plain}, std::tuple{"/wide.png", 1100, 100, &wide}}) {
        const ImageTest::Bytes png = ImageTest::Encode(K_IMAGE_PNG, w, h, false, *px);
        ASSERT_TRUE(MireTest::WriteFileBytes(dir + name, std::string(png.begin(), png.end())));
    }
    std::unique_ptr<KGraphicDirect3D> a, b;
    auto load = [&] {
        a = Picture();
        ASSERT_TRUE(a->loadImageFile((dir + "/plain.png").c_str(), true, false, false));
        b = Picture();
        ASSERT_TRUE(b->loadImageFile((dir + "/wide.png").c_str(), true, false, true));
    };
    // What the window and each picture take of the budget.
    const uint64_t total = window->device()->availableTextureMemory();
    load();
    const uint64_t both = total - window->device()->availableTextureMemory();
    const int pieces = b->getPieceCount();
    ASSERT_GT(pieces, 1);
    const std::vector<KTileRecord> plan(b->getTilePlan(), b->getTilePlan() + pieces);
    a.reset();
    const uint64_t second = total - window->device()->availableTextureMemory();
    b.reset();
    const uint64_t base = window->device()->capabilities().videoMemoryBytes - total;
    const uint64_t target = 256 * 256 * 4;
    ASSERT_LT(both - second, target);

    // Both pictures fit; the target fits only once both are gone.
    Host::SoftCapabilities caps;
    caps.videoMemoryBytes = base + std::max(target, both);
    Host::SoftLibrary::OverrideCapabilities(&caps);
    window.reset();
    window.reset(static_cast<KWindowDirect3D *>(KFactory::createKWindow(GetParam())));
    window->setRequirements(512, 0, 0);
    ASSERT_TRUE(window->createWindowAndDevice(kSceneWidth, kSceneHeight, 32, true, "d3d"));
    load();
    auto rt = Picture();
    ASSERT_TRUE(rt->createRenderTarget(200, 200, true, true, false));
    EXPECT_EQ(log.count(std::string(Prefix()) +
                        "out of VRAM for render target, size 256x256, pixel format 21, flushing"),
              1);
    EXPECT_EQ(log.count(std::string(Prefix()) + "render target created after flushing 2 textures"), 1);
    ASSERT_EQ(b->getPieceCount(), pieces);
    for (int i = 0; i < pieces; ++i) {
        EXPECT_EQ(b->getTilePlan()[i].textureIndex, plan[size_t(i)].textureIndex) << i;
        EXPECT_EQ(b->getTilePlan()[i].x0, plan[size_t(i)].x0) << i;
        EXPECT_EQ(b->getTilePlan()[i].y1, plan[size_t(i)].y1) << i;
    }
    window->setView2D(0, 0, 0, 1, true);
    a->drawImageRect(0, 0, 128, 100, 0, 0, false, false);
    b->drawImageRect(900, 0, 1100, 100, 0, 120, false, false); // across both pieces
    const auto frame = Frame();
    for (const auto &[x, y, expected] :
         {std::tuple{5, 5, plain[5 * 128 + 5]}, std::tuple{127, 99, plain[99 * 128 + 127]},
          std::tuple{7, 130, wide[10 * 1100 + 907]}, std::tuple{199, 219, wide[99 * 1100 + 1099]}})
        EXPECT_EQ(frame[size_t(y * kSceneWidth + x)], expected) << x << "," << y;
}

// A managed texture the device refuses leaves its slot empty, and the log says so.
TEST_P(D3DRenderer, ARefusedTextureIsLogged) {
    Host::SoftCapabilities caps;
    caps.maxTextureWidth = caps.maxTextureHeight = 128;
    Host::SoftLibrary::OverrideCapabilities(&caps);
    window.reset();
    window.reset(static_cast<KWindowDirect3D *>(KFactory::createKWindow(GetParam())));
    window->setRequirements(64, 0, 0);
    ASSERT_TRUE(window->createWindowAndDevice(kSceneWidth, kSceneHeight, 32, true, "d3d"));
    auto picture = Picture();
    std::vector<uint32_t> px(200 * 100, 0xFF0000FFu);
    ASSERT_TRUE(picture->createFromPixelArray(px.data(), 200, 100, true, false, false));
    EXPECT_FALSE(picture->getDeviceTexture(0));
    EXPECT_EQ(
        log.count(std::string(Prefix()) +
                  "CreateTexture returned 0x8E5D0001 for a texture, size 256x128, pixel format 22, ERROR"),
        1);
}

TEST_P(D3DRenderer, LoadsWaitForTheDeviceToBeReset) {
    window->device()->provokeLoss(1);
    auto picture = MireTest::MakePicture(8, 8, MireTest::SceneArrow, false, false);
    EXPECT_TRUE(static_cast<KGraphicDirect3D *>(picture.get())->getDeviceTexture(0));
    EXPECT_GE(log.count(std::string(Prefix()) + "device lost, waiting for reset"), 1);
    EXPECT_EQ(window->device()->status(), Host::SoftResult::Ok);
}

TEST_P(D3DRenderer, PresentationIntervalChangesResetOnlyOnASignChange) {
    window->setMaxFrameRate(60);
    const int resets = window->device()->resetCount();
    window->setMaxFrameRate(30);
    EXPECT_EQ(window->device()->resetCount(), resets);
    window->setMaxFrameRate(-1);
    EXPECT_EQ(window->device()->resetCount(), resets + 1);
    EXPECT_FALSE(window->presentParams().vsync);
}

TEST(D3D9Window, FifthLostFlipMinimizesAndStartsCountingAgain) {
    KWindow::setClock(FakeClock, FakeSleep);
    std::unique_ptr<KWindowDirect3D> window(
        static_cast<KWindowDirect3D *>(KFactory::createKWindow(K_DIRECT3D9)));
    ASSERT_TRUE(window->createWindowAndDevice(160, 120, 32, true, "d3d"));
    window->device()->provokeLoss(20);
    for (int i = 1; i <= 4; ++i) {
        window->flipBackBuffer(false);
        EXPECT_EQ(window->getLostCounter(), i);
    }
    window->flipBackBuffer(false);
    EXPECT_EQ(window->getLostCounter(), 0);
    KWindow::setClock(nullptr, nullptr);
}

// A full-screen switch whose reset is refused five times stays windowed and goes on (it used to end
// the process); the device comes back at a later flip once nothing holds it.
TEST(D3D9Window, RefusedFullScreenSwitchStaysWindowed) {
    KWindow::setClock(FakeClock, FakeSleep);
    LogFile log;
    std::unique_ptr<KWindowDirect3D> window(
        static_cast<KWindowDirect3D *>(KFactory::createKWindow(K_DIRECT3D9)));
    ASSERT_TRUE(window->createWindowAndDevice(160, 120, 32, true, "d3d"));
    std::shared_ptr<Host::SoftSurface> held = window->device()->backBuffer(); // blocks every reset
    EXPECT_FALSE(window->toggleFullScreen(true));
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(log.count("D3D9: waiting for device in toggleFullScreen, Reset returned 0x8E5D0001"), 1);
    EXPECT_EQ(
        log.count("D3D9: couldn't reset the device for fullscreen mode (0x8E5D0001), staying in windowed "
                  "mode, ERROR"),
        1);
    held.reset();
    window->flipBackBuffer(false);
    window->flipBackBuffer(false);
    EXPECT_EQ(window->device()->status(), Host::SoftResult::Ok);
    EXPECT_FALSE(window->isResetting());
    KWindow::setClock(nullptr, nullptr);
}

// A Direct3D 8 window that stands behind another window until it was asked about the focus a few times.
class BackgroundD3D8 : public KWindowD3D {
public:
    BackgroundD3D8() : KWindowD3D(true) {}
    bool hasFocus() override { return !inBackground || ++asked > 2; }
    bool inBackground = false;
    int asked = 0;
};

// Losing the foreground in full screen gives the display back before the flip waits in the background:
// device objects released, the window minimised; back in front, the next flip resets the device.
TEST(D3D8Window, LosingTheForegroundReleasesBeforeTheBackgroundWait) {
    KWindow::setClock(FakeClock, FakeSleep);
    LogFile log;
    gTrace.clear();
    KDirect3DEightShared().resetTrace = Trace;
    {
        BackgroundD3D8 window;
        ASSERT_TRUE(window.createWindowAndDevice(160, 120, 32, false, "d3d8"));
        ASSERT_TRUE(window.isFullScreen());
        gTrace.clear();
        window.inBackground = true;
        window.flipBackBuffer(true);
        EXPECT_GE(window.asked, 3); // the wait asked until the window came back
        const std::vector<std::string> released = {"release shaders", "release batches",
                                                   "release render targets"};
        EXPECT_EQ(gTrace, released);
        EXPECT_TRUE(window.isResetting());
        window.flipBackBuffer(false);
        EXPECT_EQ(log.count("D3D8: device lost, resetting"), 1);
        EXPECT_FALSE(window.isResetting());
        EXPECT_EQ(window.device()->status(), Host::SoftResult::Ok);
    }
    KDirect3DEightShared().resetTrace = nullptr;
    KWindow::setClock(nullptr, nullptr);
}

TEST(D3DWindows, CreationLogLinesAndTheSoftwareDeviceSetting) {
    LogFile log;
    {
        std::unique_ptr<KWindow> window(KFactory::createKWindow(K_DIRECT3D9));
        ASSERT_TRUE(window->createWindowAndDevice(200, 100, 32, true, "d3d"));
        EXPECT_EQ(KWindow::currentWindow, window.get());
        EXPECT_EQ(window->getBitDepth(), 32);
    }
    EXPECT_EQ(KWindow::currentWindow, nullptr);
    for (const char *line :
         {"D3D9: creating 200x100 game window (windowed mode)", "D3D9: device created successfully",
          "D3D9: created 16 bits depth buffer", "D3D9: display adapter uses hardware vertex processing",
          "D3D9: non-square textures are supported", "D3D9: display adapter supports 4096x4096 textures",
          "D3D9: 536870912 bytes (512 MB) of VRAM available", "D3D9: R8G8B8 textures are NOT supported",
          "D3D9: A8R8G8B8 textures are supported", "D3D9: A4R4G4B4 render targets are supported",
          "D3D9: game window successfully created, actual size is 200x100", "D3D9: cleaned up"})
        EXPECT_EQ(log.count(line), 1) << line;

    // 8 leaves only Direct3D 8; 0 neither, so the application goes on to OpenGL.
    struct Case {
        const char *setting;
        bool nine, eight;
    } cases[] = {{"8", false, true}, {"0", false, false}};
    for (const Case &c : cases) {
        setenv("MIRE_SOFTWARE_DEVICE", c.setting, 1);
        for (int type : {int(K_DIRECT3D9), int(K_DIRECT3D)}) {
            std::unique_ptr<KWindow> window(KFactory::createKWindow(type));
            const bool expected = type == K_DIRECT3D9 ? c.nine : c.eight;
            EXPECT_EQ(window->createWindowAndDevice(100, 80, 32, true, "d3d"), expected) << c.setting << type;
            if (!expected) {
                EXPECT_EQ(KWindow::currentWindow, nullptr);
            }
        }
    }
    unsetenv("MIRE_SOFTWARE_DEVICE");
    EXPECT_EQ(log.count("D3D9: couldn't open d3d9.dll, ERROR"), 2);
    EXPECT_EQ(log.count("D3D8: couldn't open d3d8.dll, ERROR"), 1);
    EXPECT_EQ(log.count("D3D8: game window successfully created, actual size is 100x80"), 1);
}

TEST(D3DWindows, MissingRenderTargetRequirementFailsCreation) {
    LogFile log;
    Host::SoftCapabilities caps;
    caps.renderTargetFormats = FormatBit(Host::SoftFormat::X8R8G8B8); // the back buffer only
    Host::SoftLibrary::OverrideCapabilities(&caps);
    std::unique_ptr<KWindow> window(KFactory::createKWindow(K_DIRECT3D));
    window->setRequirements(512, 4194304, 1);
    EXPECT_FALSE(window->createWindowAndDevice(100, 80, 32, true, "d3d"));
    Host::SoftLibrary::OverrideCapabilities(nullptr);
    EXPECT_EQ(log.count("D3D8: render targets are NOT supported"), 1);
    EXPECT_EQ(log.count("D3D8: minimum requirement of render targets support not met, ERROR"), 1);
    EXPECT_EQ(KWindow::currentWindow, nullptr);
}

} // namespace
