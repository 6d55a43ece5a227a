// Drawing tests of the software device: clears, exact 1:1 texturing, blending, alpha and depth tests,
// culling, texture addressing and filtering, formats, render targets, lighting, lines and points, pairs
// of triangles drawn as one quad, and the same frame from banded drawing and from either form of the
// pixel kernels.
#include "host/softdevice/SoftDevice.h"
#include "host/softdevice/SoftDeviceShared.h"
#include "host/softdevice/SoftKernels.h"
#include "host/softdevice/SoftLibrary.h"
#include "host/softdevice/SoftSurface.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Host;

namespace {

// Pre-transformed vertex: screen position, rhw, diffuse, one texture coordinate pair.
struct TLVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
constexpr uint32_t kTL = kVertexTransformed | kVertexDiffuse | kVertexTex1;

// Untransformed vertex with a normal, as models are drawn.
struct NormalVertex {
    float x, y, z, nx, ny, nz, u, v;
};

class SoftDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Create(64, 48, SoftFormat::A8R8G8B8); }

    void Create(int w, int h, SoftFormat format, bool depth = false) {
        lib = SoftLibrary::Open(SoftFlavour::Nine);
        ASSERT_TRUE(lib);
        SoftPresentParams p;
        p.width = w;
        p.height = h;
        p.format = format;
        p.autoDepth = depth;
        p.depthFormat = SoftDepthFormat::D24X8;
        dev.reset();
        ASSERT_EQ(lib->createDevice(p, dev), SoftResult::Ok);
        // These tests read the target while the scene is open, as one thread draws it; banded drawing is
        // held against that below.
        dev->setDrawThreads(1);
        dev->setVertexLayout(kTL);
        ASSERT_EQ(dev->beginScene(), SoftResult::Ok);
    }

    uint32_t Pixel(int x, int y) const {
        const auto &t = dev->renderTarget();
        return t->argb()[static_cast<size_t>(y) * t->width() + x];
    }

    std::shared_ptr<SoftTexture> Texture(int w, int h, const std::vector<uint32_t> &argb, int levels = 1) {
        std::shared_ptr<SoftTexture> tex;
        EXPECT_EQ(dev->createTexture(w, h, levels, SoftFormat::A8R8G8B8, SoftPool::Managed, false, tex),
                  SoftResult::Ok);
        SoftLockedRect lr;
        EXPECT_EQ(tex->lock(0, lr), SoftResult::Ok);
        for (int y = 0; y < h; ++y)
            std::memcpy(lr.bits + y * lr.pitch, &argb[static_cast<size_t>(y) * w], w * 4u);
        EXPECT_EQ(tex->unlock(0), SoftResult::Ok);
        return tex;
    }

    // A screen quad as the batches send it: corners offset by half a pixel, TL TR BL / TR BR BL.
    void Quad(float x0, float y0, float x1, float y1, uint32_t color, float u0 = 0, float v0 = 0,
              float u1 = 1, float v1 = 1, float z = 0) {
        const TLVertex tl{x0 - 0.5f, y0 - 0.5f, z, 1, color, u0, v0},
            tr{x1 - 0.5f, y0 - 0.5f, z, 1, color, u1, v0};
        const TLVertex bl{x0 - 0.5f, y1 - 0.5f, z, 1, color, u0, v1},
            br{x1 - 0.5f, y1 - 0.5f, z, 1, color, u1, v1};
        const TLVertex v[6] = {tl, tr, bl, tr, br, bl};
        ASSERT_EQ(dev->draw(SoftPrimitive::TriangleList, 2, v, sizeof(TLVertex)), SoftResult::Ok);
    }

    std::unique_ptr<SoftLibrary> lib;
    std::unique_ptr<SoftDevice> dev;
};

std::vector<uint32_t> Noise(int n, uint32_t seed) {
    std::vector<uint32_t> v(static_cast<size_t>(n));
    for (uint32_t &p : v) {
        seed = seed * 1664525u + 1013904223u;
        p = seed;
    }
    return v;
}

// Projection and view that put (x, -y) at pixel (x, y) of a w x h target.
void UsePixelSpace(SoftDevice &dev, int w, int h) {
    SoftMatrix proj, view;
    proj.m[0] = 2.0f / static_cast<float>(w);
    proj.m[5] = 2.0f / static_cast<float>(h);
    view.m[12] = -static_cast<float>(w) / 2.0f;
    view.m[13] = static_cast<float>(h) / 2.0f;
    dev.setTransform(SoftTransformKind::Projection, proj);
    dev.setTransform(SoftTransformKind::View, view);
}
TEST_F(SoftDeviceTest, ClearFillsTheViewportAndOnlyTheGivenRectangles) {
    EXPECT_EQ(dev->clear(nullptr, 0, true, false, 0x11223344, 1), SoftResult::Ok);
    EXPECT_EQ(Pixel(0, 0), 0x11223344u);
    EXPECT_EQ(Pixel(63, 47), 0x11223344u);
    ASSERT_EQ(dev->setViewport({10, 10, 20, 20, 0, 1}), SoftResult::Ok);
    const SoftRect rects[2] = {{0, 0, 15, 15}, {25, 25, 40, 40}};
    dev->clear(rects, 2, true, false, 0xFF0000FF, 1);
    EXPECT_EQ(Pixel(9, 9), 0x11223344u);   // outside the viewport
    EXPECT_EQ(Pixel(10, 10), 0xFF0000FFu); // first rectangle, cut to the viewport
    EXPECT_EQ(Pixel(14, 14), 0xFF0000FFu);
    EXPECT_EQ(Pixel(15, 15), 0x11223344u);
    EXPECT_EQ(Pixel(29, 29), 0xFF0000FFu);
    EXPECT_EQ(Pixel(30, 30), 0x11223344u);
    // Depth needs a depth surface.
    EXPECT_EQ(dev->clear(nullptr, 0, false, true, 0, 1), SoftResult::InvalidCall);
}

TEST_F(SoftDeviceTest, ClearOfTargetWithoutAlphaKeepsAlphaOpaque) {
    Create(8, 8, SoftFormat::X8R8G8B8);
    dev->clear(nullptr, 0, true, false, 0x00123456, 1);
    EXPECT_EQ(Pixel(3, 3), 0xFF123456u);
}

// With pixel filling off (the scene tests' frames), draws are taken and leave the target as it was; a
// draw that can't be taken is still refused.
TEST_F(SoftDeviceTest, DrawsWithoutPixelsLeaveTheTargetAsItWas) {
    dev->clear(nullptr, 0, true, false, 0x11223344, 1);
    SetDrawsFillPixels(false);
    struct Reset {
        ~Reset() { SetDrawsFillPixels(true); }
    } reset;
    Quad(0, 0, 64, 48, 0xFFFF0000);
    const TLVertex line[2] = {{1, 1, 0, 1, 0xFFFFFFFF, 0, 0}, {5, 1, 0, 1, 0xFFFFFFFF, 0, 0}};
    ASSERT_EQ(dev->draw(SoftPrimitive::LineList, 1, line, sizeof(TLVertex)), SoftResult::Ok);
    EXPECT_EQ(Pixel(2, 1), 0x11223344u);
    EXPECT_EQ(Pixel(32, 24), 0x11223344u);
    ASSERT_EQ(dev->endScene(), SoftResult::Ok);
    EXPECT_EQ(dev->draw(SoftPrimitive::LineList, 1, line, sizeof(TLVertex)), SoftResult::InvalidCall);
    ASSERT_EQ(dev->beginScene(), SoftResult::Ok);
    SetDrawsFillPixels(true);
    Quad(0, 0, 64, 48, 0xFFFF0000);
    EXPECT_EQ(Pixel(32, 24), 0xFFFF0000u);
}

TEST_F(SoftDeviceTest, OneToOneNearestDrawEqualsTheSourceExactly) {
    const int w = 37, h = 29;
    const std::vector<uint32_t> src = Noise(w * h, 7);
    auto tex = Texture(w, h, src);
    dev->setTexture(0, tex);
    dev->renderState().blendEnable = true;
    dev->renderState().srcBlend = SoftBlend::One;
    dev->renderState().destBlend = SoftBlend::Zero;
    for (bool fast : {true, false}) {
        for (SoftFilter filter : {SoftFilter::Point, SoftFilter::Linear}) {
            SCOPED_TRACE(::testing::Message() << "fast " << fast << " filter " << int(filter));
            dev->setFastPaths(fast);
            dev->stage(0).magFilter = dev->stage(0).minFilter = filter;
            dev->clear(nullptr, 0, true, false, 0, 1);
            Quad(5, 3, 5 + w, 3 + h, 0xFFFFFFFF);
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    wrong += Pixel(5 + x, 3 + y) != src[static_cast<size_t>(y) * w + x];
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(Pixel(4, 3), 0u);
            EXPECT_EQ(Pixel(5 + w, 3), 0u);
            EXPECT_EQ(Pixel(5, 3 + h), 0u);
        }
    }
}

TEST_F(SoftDeviceTest, UntransformedOrthographicDrawMatchesPixelsWithTheHalfPixelOffset) {
    // The 2D path of the renderers: positions (x - 0.5, -(y - 0.5)) through an orthographic projection
    // of the target and a view that moves the origin to the top left.
    struct V {
        float x, y, z;
        uint32_t c;
        float u, v;
    };
    const int w = 16, h = 8;
    const std::vector<uint32_t> src = Noise(w * h, 3);
    dev->setTexture(0, Texture(w, h, src));
    dev->setVertexLayout(kVertexPosition | kVertexDiffuse | kVertexTex1);
    UsePixelSpace(*dev, 64, 48);
    const float x0 = 10 - 0.5f, x1 = 10 + w - 0.5f, y0 = -(20 - 0.5f), y1 = -(20 + h - 0.5f);
    const V v[4] = {
        {x0, y0, 0, ~0u, 0, 0}, {x1, y0, 0, ~0u, 1, 0}, {x0, y1, 0, ~0u, 0, 1}, {x1, y1, 0, ~0u, 1, 1}};
    dev->renderState().cull = SoftCull::None;
    ASSERT_EQ(dev->draw(SoftPrimitive::TriangleStrip, 2, v, sizeof(V)), SoftResult::Ok);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            wrong += Pixel(10 + x, 20 + y) != src[static_cast<size_t>(y) * w + x];
    EXPECT_EQ(wrong, 0);
}

TEST_F(SoftDeviceTest, EveryBlendFactorPairGivesTheHandComputedPixel) {
    // Source 0x80C86432 (a 128, r 200, g 100, b 50) over destination 0xFF2850A0 (a 255, r 40, g 80, b 160).
    struct Case {
        SoftBlend src, dst;
        uint32_t expected;
    };
    const Case cases[] = {
        {SoftBlend::SrcAlpha, SoftBlend::InvSrcAlpha, 0xBF785A69},
        {SoftBlend::One, SoftBlend::One, 0xFFF0B4D2},
        {SoftBlend::Zero, SoftBlend::SrcColor, 0x801F1F1F},
        {SoftBlend::DestColor, SoftBlend::One, 0xFF476FBF},
        {SoftBlend::One, SoftBlend::InvSrcAlpha, 0xFFDC8C82},
        {SoftBlend::InvSrcColor, SoftBlend::DestAlpha, 0xFF538DC8},
        {SoftBlend::SrcAlphaSat, SoftBlend::InvDestColor, 0x8022373C},
        {SoftBlend::SrcAlpha, SoftBlend::Zero, 0x40643219},
        {SoftBlend::InvSrcAlpha, SoftBlend::SrcAlpha, 0xC0785A69},
        {SoftBlend::InvDestAlpha, SoftBlend::One, 0xFF2850A0},
    };
    dev->setTexture(0, nullptr);
    for (bool fast : {true, false}) {
        dev->setFastPaths(fast);
        for (const Case &c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "src " << int(c.src) << " dst " << int(c.dst) << " fast " << fast);
            dev->clear(nullptr, 0, true, false, 0xFF2850A0, 1);
            dev->renderState().blendEnable = true;
            dev->renderState().srcBlend = c.src;
            dev->renderState().destBlend = c.dst;
            Quad(2, 2, 9, 5, 0x80C86432); // 7 pixels a row: vector and scalar parts alike
            for (int x = 2; x < 9; ++x)
                EXPECT_EQ(Pixel(x, 3), c.expected) << "x " << x;
            EXPECT_EQ(Pixel(9, 3), 0xFF2850A0u);
        }
    }
    dev->renderState().blendEnable = false;
    Quad(0, 0, 4, 4, 0x80C86432);
    EXPECT_EQ(Pixel(1, 1), 0x80C86432u);
}

TEST_F(SoftDeviceTest, ModulatedTextureAndSecondStageCombineAsTheStagesSay) {
    dev->setTexture(0, Texture(1, 1, {0x80FF8040}));
    dev->stage(0).alphaOp = SoftStageOp::Modulate;
    dev->clear(nullptr, 0, true, false, 0, 1);
    Quad(0, 0, 4, 4, 0x80808080);
    // Each channel times 128/255, rounded.
    EXPECT_EQ(Pixel(1, 1), 0x40804020u);

    // Second stage: colour from the first, alpha times the second texture's alpha.
    dev->setTexture(1, Texture(1, 1, {0x40000000}));
    SoftStageState &s1 = dev->stage(1);
    s1.colorOp = SoftStageOp::SelectArg1;
    s1.colorArg1 = kArgCurrent;
    s1.alphaOp = SoftStageOp::Modulate;
    s1.alphaArg1 = kArgTexture;
    s1.alphaArg2 = kArgCurrent;
    s1.texCoordIndex = 0;
    Quad(0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(1, 1), 0x20FF8040u);
}

TEST_F(SoftDeviceTest, TexturesFollowPerspectiveWhenRhwDiffers) {
    // Left edge at w = 1, right edge at w = 4: u reaches 0.5 at 80% of the width, not at half.
    dev->setTexture(0, Texture(2, 1, {0xFF000000, 0xFFFFFFFF}));
    const TLVertex tl{-0.5f, -0.5f, 0, 1, ~0u, 0, 0}, tr{63.5f, -0.5f, 0, 0.25f, ~0u, 1, 0};
    const TLVertex bl{-0.5f, 0.5f, 0, 1, ~0u, 0, 1}, br{63.5f, 0.5f, 0, 0.25f, ~0u, 1, 1};
    const TLVertex v[6] = {tl, tr, bl, tr, br, bl};
    ASSERT_EQ(dev->draw(SoftPrimitive::TriangleList, 2, v, sizeof(TLVertex)), SoftResult::Ok);
    EXPECT_EQ(Pixel(40, 0), 0xFF000000u); // affine mapping would be white here
    EXPECT_EQ(Pixel(50, 0), 0xFF000000u);
    EXPECT_EQ(Pixel(53, 0), 0xFFFFFFFFu);
}

TEST_F(SoftDeviceTest, AlphaTestKeepsPixelsByReferenceAndFunction) {
    std::vector<uint32_t> ramp(16);
    for (int i = 0; i < 16; ++i)
        ramp[i] = static_cast<uint32_t>(i * 17) << 24 | 0x00FFFFFF;
    dev->setTexture(0, Texture(16, 1, ramp));
    struct Case {
        SoftCompare func;
        uint8_t ref;
        int firstDrawn, lastDrawn; // none: first above last
    };
    const Case cases[] = {{SoftCompare::GreaterEqual, 136, 8, 15}, {SoftCompare::Less, 51, 0, 2},
                          {SoftCompare::Equal, 85, 5, 5},         {SoftCompare::GreaterEqual, 1, 1, 15},
                          {SoftCompare::GreaterEqual, 0, 0, 15},  {SoftCompare::Greater, 136, 9, 15},
                          {SoftCompare::Greater, 0, 1, 15},       {SoftCompare::Greater, 255, 16, 15}};
    for (const Case &c : cases) {
        dev->clear(nullptr, 0, true, false, 0, 1);
        dev->renderState().alphaTestEnable = true;
        dev->renderState().alphaRef = c.ref;
        dev->renderState().alphaFunc = c.func;
        Quad(0, 0, 16, 1, 0xFFFFFFFF);
        for (int x = 0; x < 16; ++x) {
            const bool drawn = x >= c.firstDrawn && x <= c.lastDrawn;
            EXPECT_EQ(Pixel(x, 0) != 0, drawn)
                << "func " << int(c.func) << " ref " << int(c.ref) << " x " << x;
        }
    }
}

TEST_F(SoftDeviceTest, DepthTestAndDepthWriteDecideWhatIsDrawn) {
    Create(16, 16, SoftFormat::X8R8G8B8, true);
    dev->clear(nullptr, 0, true, true, 0, 1);
    dev->renderState().depthEnable = true;
    Quad(0, 0, 8, 8, 0xFFFF0000, 0, 0, 1, 1, 0.3f);   // near, red
    Quad(4, 4, 12, 12, 0xFF00FF00, 0, 0, 1, 1, 0.6f); // far, green: hidden where red is
    EXPECT_EQ(Pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(Pixel(9, 9), 0xFF00FF00u);
    // Without depth writes a near quad draws but leaves the depth as it was.
    dev->renderState().depthWrite = false;
    Quad(8, 8, 12, 12, 0xFF0000FF, 0, 0, 1, 1, 0.1f);
    EXPECT_EQ(Pixel(9, 9), 0xFF0000FFu);
    dev->renderState().depthWrite = true;
    Quad(8, 8, 12, 12, 0xFFFFFFFF, 0, 0, 1, 1, 0.5f); // nearer than the green's 0.6 still stored
    EXPECT_EQ(Pixel(9, 9), 0xFFFFFFFFu);
    dev->renderState().depthFunc = SoftCompare::Greater;
    Quad(0, 0, 2, 2, 0xFF00FFFF, 0, 0, 1, 1, 0.9f);
    EXPECT_EQ(Pixel(1, 1), 0xFF00FFFFu);
}

TEST_F(SoftDeviceTest, CullingRemovesTrianglesByTheirWindingOnScreen) {
    const TLVertex clockwise[3] = {
        {2, 2, 0, 1, ~0u, 0, 0}, {20, 2, 0, 1, ~0u, 0, 0}, {2, 20, 0, 1, ~0u, 0, 0}};
    const TLVertex counter[3] = {clockwise[0], clockwise[2], clockwise[1]};
    struct Case {
        SoftCull cull;
        bool clockwiseDrawn, counterDrawn;
    };
    const Case cases[] = {{SoftCull::None, true, true},
                          {SoftCull::Clockwise, false, true},
                          {SoftCull::CounterClockwise, true, false}};
    for (const Case &c : cases) {
        dev->renderState().cull = c.cull;
        dev->clear(nullptr, 0, true, false, 0, 1);
        dev->draw(SoftPrimitive::TriangleList, 1, clockwise, sizeof(TLVertex));
        EXPECT_EQ(Pixel(5, 5) != 0, c.clockwiseDrawn) << int(c.cull);
        dev->clear(nullptr, 0, true, false, 0, 1);
        dev->draw(SoftPrimitive::TriangleList, 1, counter, sizeof(TLVertex));
        EXPECT_EQ(Pixel(5, 5) != 0, c.counterDrawn) << int(c.cull);
    }
}

TEST_F(SoftDeviceTest, TopLeftRuleCoversSharedEdgesExactlyOnce) {
    // Additive drawing of 1 per hit: every covered pixel must read exactly 1.
    dev->setFastPaths(false);
    dev->renderState().blendEnable = true;
    dev->renderState().srcBlend = SoftBlend::One;
    dev->renderState().destBlend = SoftBlend::One;
    dev->renderState().cull = SoftCull::None;
    dev->clear(nullptr, 0, true, false, 0, 1);
    // A fan around a centre at fractional coordinates, plus a quad split along its diagonal.
    const float cx = 20.3f, cy = 20.7f;
    const float ring[][2] = {{10.2f, 10.5f}, {30.6f, 11.1f}, {31.4f, 30.8f}, {9.7f, 29.5f}, {10.2f, 10.5f}};
    std::vector<TLVertex> fan{{cx, cy, 0, 1, 0x01010101, 0, 0}};
    for (const auto &p : ring)
        fan.push_back({p[0], p[1], 0, 1, 0x01010101, 0, 0});
    dev->draw(SoftPrimitive::TriangleFan, 4, fan.data(), sizeof(TLVertex));
    int overlap = 0, covered = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            overlap += Pixel(x, y) > 0x01010101u;
            covered += Pixel(x, y) == 0x01010101u;
        }
    EXPECT_EQ(overlap, 0);
    EXPECT_GT(covered, 350);
    // No hole: the pixels inside the centre region are all hit.
    for (int y = 14; y < 27; ++y)
        for (int x = 14; x < 27; ++x)
            EXPECT_EQ(Pixel(x, y), 0x01010101u) << x << "," << y;
}

TEST_F(SoftDeviceTest, AddressModesWrapMirrorAndClamp) {
    const uint32_t R = 0xFFFF0000, G = 0xFF00FF00;
    dev->setTexture(0, Texture(2, 1, {R, G}));
    struct Case {
        SoftAddress mode;
        uint32_t expected[8];
    };
    const Case cases[] = {{SoftAddress::Wrap, {R, G, R, G, R, G, R, G}},
                          {SoftAddress::Mirror, {G, R, R, G, G, R, R, G}},
                          {SoftAddress::Clamp, {R, R, R, G, G, G, G, G}}};
    for (bool fast : {true, false}) {
        dev->setFastPaths(fast);
        for (const Case &c : cases) {
            dev->stage(0).addressU = c.mode;
            Quad(0, 0, 8, 1, 0xFFFFFFFF, -1, 0, 3, 1);
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(Pixel(x, 0), c.expected[x]) << int(c.mode) << " x " << x;
        }
    }
}

TEST_F(SoftDeviceTest, BilinearFilterBlendsNeighbouringTexels) {
    dev->setTexture(0, Texture(2, 1, {0xFF000000, 0xFFFFFFFF}));
    dev->stage(0).magFilter = dev->stage(0).minFilter = SoftFilter::Linear;
    dev->stage(0).addressU = dev->stage(0).addressV = SoftAddress::Clamp;
    for (bool fast : {true, false}) {
        dev->setFastPaths(fast);
        Quad(0, 0, 4, 1, 0xFFFFFFFF);
        const uint32_t expected[4] = {0xFF000000, 0xFF3F3F3F, 0xFFBFBFBF, 0xFFFFFFFF};
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Pixel(x, 0), expected[x]) << "fast " << fast << " x " << x;
    }
}

TEST_F(SoftDeviceTest, MipmappedSamplingPicksTheLevelOfTheFootprint) {
    std::shared_ptr<SoftTexture> tex;
    ASSERT_EQ(dev->createTexture(8, 8, 0, SoftFormat::A8R8G8B8, SoftPool::Managed, false, tex),
              SoftResult::Ok);
    ASSERT_EQ(tex->levelCount(), 4);
    const uint32_t colors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (int l = 0; l < 4; ++l) {
        SoftLockedRect lr;
        ASSERT_EQ(tex->lock(l, lr), SoftResult::Ok);
        const int s = 8 >> l;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                std::memcpy(lr.bits + y * lr.pitch + x * 4, &colors[l], 4);
        tex->unlock(l);
    }
    dev->setTexture(0, tex);
    dev->stage(0).mipFilter = SoftFilter::Point;
    struct Case {
        int size;
        uint32_t expected;
    };
    for (const Case &c : {Case{8, colors[0]}, Case{4, colors[1]}, Case{2, colors[2]}, Case{1, colors[3]}}) {
        for (bool fast : {true, false}) {
            dev->setFastPaths(fast);
            Quad(0, 0, static_cast<float>(c.size), static_cast<float>(c.size), 0xFFFFFFFF);
            EXPECT_EQ(Pixel(0, 0), c.expected) << "size " << c.size << " fast " << fast;
        }
    }
    // Without a mip filter only level 0 is used; a linear mip filter blends two levels.
    dev->stage(0).mipFilter = SoftFilter::None;
    Quad(0, 0, 2, 2, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(0, 0), colors[0]);
    dev->stage(0).mipFilter = SoftFilter::Linear;
    Quad(0, 0, 3, 3, 0xFFFFFFFF); // lod log2(8/3) = 1.415: green and blue
    const uint32_t p = Pixel(0, 0);
    EXPECT_EQ(p >> 16 & 255, 0u);
    EXPECT_GT(p >> 8 & 255, 100u);
    EXPECT_GT(p & 255, 80u);
}

TEST_F(SoftDeviceTest, EveryFormatRoundTripsThroughLockAndSamplesAsExpanded) {
    struct Case {
        SoftFormat format;
        uint32_t texel; // in the format's layout
        uint32_t sampled;
    };
    const Case cases[] = {
        {SoftFormat::A8R8G8B8, 0x80FF4020, 0x80FF4020}, {SoftFormat::X8R8G8B8, 0x00FF4020, 0xFFFF4020},
        {SoftFormat::R5G6B5, 0xF81F, 0xFFFF00FF},       {SoftFormat::X1R5G5B5, 0x7C1F, 0xFFFF00FF},
        {SoftFormat::A1R5G5B5, 0x03E0, 0x0000FF00},     {SoftFormat::A4R4G4B4, 0x8F40, 0x88FF4400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.format));
        std::shared_ptr<SoftTexture> tex;
        ASSERT_EQ(dev->createTexture(4, 2, 1, c.format, SoftPool::Managed, false, tex), SoftResult::Ok);
        const int bpp = FormatBytes(c.format);
        SoftLockedRect lr;
        ASSERT_EQ(tex->lock(0, lr), SoftResult::Ok);
        EXPECT_EQ(lr.pitch, 4 * bpp);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const uint32_t v = c.texel + static_cast<uint32_t>(x == 3 && y == 1); // one texel differs
                std::memcpy(lr.bits + y * lr.pitch + x * bpp, &v, static_cast<size_t>(bpp));
            }
        EXPECT_EQ(tex->lock(0, lr), SoftResult::InvalidCall); // already locked
        ASSERT_EQ(tex->unlock(0), SoftResult::Ok);
        const SoftRect part{3, 1, 4, 2};
        ASSERT_EQ(tex->lock(0, lr, &part, true), SoftResult::Ok);
        uint32_t back = 0;
        std::memcpy(&back, lr.bits, static_cast<size_t>(bpp));
        const uint32_t rgbMask = c.format == SoftFormat::X8R8G8B8 ? 0x00FFFFFFu : ~0u;
        EXPECT_EQ(back & rgbMask, (c.texel + 1) & rgbMask);
        tex->unlock(0);
        dev->setTexture(0, tex);
        Quad(0, 0, 4, 2, 0xFFFFFFFF);
        EXPECT_EQ(Pixel(0, 0), c.sampled);
    }
    SoftLockedRect none;
    EXPECT_EQ(dev->texture(0)->lock(1, none), SoftResult::InvalidCall); // no such level
}

// A new texture is clear in every format (opaque black where the format has no alpha), also where its
// memory held another texture's texels before.
TEST_F(SoftDeviceTest, NewTexturesStartClear) {
    struct Case {
        SoftFormat format;
        uint32_t argb;
    };
    for (const Case c : {Case{SoftFormat::A8R8G8B8, 0}, Case{SoftFormat::X8R8G8B8, 0xFF000000u},
                         Case{SoftFormat::R5G6B5, 0xFF000000u}, Case{SoftFormat::X1R5G5B5, 0xFF000000u},
                         Case{SoftFormat::A1R5G5B5, 0}, Case{SoftFormat::A4R4G4B4, 0}}) {
        for (int round = 0; round < 2; ++round) {
            std::shared_ptr<SoftTexture> tex;
            ASSERT_EQ(dev->createTexture(512, 256, 2, c.format, SoftPool::Managed, false, tex), SoftResult::Ok);
            for (int level = 0; level < 2; ++level) {
                SoftLockedRect lr;
                ASSERT_EQ(tex->lock(level, lr), SoftResult::Ok);
                const int texels = (512 >> level) * (256 >> level);
                const size_t bytes = static_cast<size_t>(lr.pitch) * static_cast<size_t>(256 >> level);
                // The format's own texels: 16-bit ones all zero, 32-bit ones as the working copy.
                const auto *words = reinterpret_cast<const uint32_t *>(lr.bits);
                const std::ptrdiff_t clear = lr.pitch == (512 >> level) * 2
                                                 ? std::count(lr.bits, lr.bits + bytes, 0) / 2
                                                 : std::count(words, words + texels, c.argb);
                EXPECT_EQ(clear, texels) << static_cast<int>(c.format) << " level " << level << " round " << round;
                const uint32_t *argb = tex->levelSurface(level)->argb();
                EXPECT_EQ(std::count(argb, argb + texels, c.argb), texels);
                // Scribbled over before it goes: the next round's texture may be made in this memory.
                std::fill(lr.bits, lr.bits + bytes, uint8_t{0x5A});
                ASSERT_EQ(tex->unlock(level), SoftResult::Ok);
            }
        }
    }
}

TEST_F(SoftDeviceTest, ReleasedTexelsServeTheNextTextureOfTheirSizeWithinABound) {
    auto bitsOf = [](const std::shared_ptr<SoftTexture> &tex) { return tex->levelSurface(0)->argb(); };
    std::shared_ptr<SoftTexture> tex;
    ASSERT_EQ(dev->createTexture(1024, 512, 1, SoftFormat::A8R8G8B8, SoftPool::Managed, false, tex), SoftResult::Ok);
    const uint32_t *first = bitsOf(tex);
    tex.reset();
    EXPECT_EQ(dev->keptTexelBytes(), 1024u * 512u * 4u);
    // Same texel count, other shape: the kept buffer serves it (cleared, as NewTexturesStartClear shows).
    ASSERT_EQ(dev->createTexture(512, 1024, 1, SoftFormat::A8R8G8B8, SoftPool::Managed, false, tex), SoftResult::Ok);
    EXPECT_EQ(bitsOf(tex), first);
    EXPECT_EQ(dev->keptTexelBytes(), 0u);
    tex.reset();
    // Many released textures: the pool keeps no more than its bound.
    std::vector<std::shared_ptr<SoftTexture>> many(24);
    for (auto &t : many)
        ASSERT_EQ(dev->createTexture(1024, 1024, 1, SoftFormat::A8R8G8B8, SoftPool::Managed, false, t), SoftResult::Ok);
    many.clear();
    EXPECT_GT(dev->keptTexelBytes(), 0u);
    EXPECT_LE(dev->keptTexelBytes(), size_t(32) << 20);
    // Released when the program says: none is kept beyond the bound across devices (none here).
    ReleaseKeptTexels();
    EXPECT_EQ(dev->keptTexelBytes(), 0u);
}

// With a bound set by the program, the buffers a device leaves serve the next device's textures, and
// start clear there; each device then keeps up to that bound itself.
TEST_F(SoftDeviceTest, ReleasedTexelsServeTheNextDeviceWithinTheBoundSet) {
    KeepTexelsAcrossDevices(size_t(64) << 20);
    struct Reset {
        ~Reset() { KeepTexelsAcrossDevices(0); }
    } reset;
    std::shared_ptr<SoftTexture> tex;
    ASSERT_EQ(dev->createTexture(1024, 512, 1, SoftFormat::A8R8G8B8, SoftPool::Managed, false, tex), SoftResult::Ok);
    const uint32_t *first = tex->levelSurface(0)->argb();
    SoftLockedRect lr;
    ASSERT_EQ(tex->lock(0, lr), SoftResult::Ok);
    std::fill(lr.bits, lr.bits + size_t(lr.pitch) * 512, uint8_t{0x5A});
    ASSERT_EQ(tex->unlock(0), SoftResult::Ok);
    tex.reset();
    Create(64, 48, SoftFormat::A8R8G8B8); // the first device goes, a second one comes
    ASSERT_EQ(dev->createTexture(512, 1024, 1, SoftFormat::A8R8G8B8, SoftPool::Managed, false, tex), SoftResult::Ok);
    const uint32_t *bits = tex->levelSurface(0)->argb();
    EXPECT_EQ(bits, first);
    EXPECT_EQ(std::count(bits, bits + 512 * 1024, 0u), 512 * 1024);
    tex.reset();
    std::vector<std::shared_ptr<SoftTexture>> many(24);
    for (auto &t : many)
        ASSERT_EQ(dev->createTexture(1024, 1024, 1, SoftFormat::A8R8G8B8, SoftPool::Managed, false, t), SoftResult::Ok);
    many.clear();
    EXPECT_GT(dev->keptTexelBytes(), size_t(32) << 20);
    EXPECT_LE(dev->keptTexelBytes(), size_t(64) << 20);
    // What the program keeps across devices stays kept when it releases the rest.
    const size_t kept = dev->keptTexelBytes();
    ReleaseKeptTexels();
    EXPECT_EQ(dev->keptTexelBytes(), kept);
    many.clear();
    // The back buffer and depth values a device leaves are the next one's, and start opaque black and
    // all far there.
    Create(256, 128, SoftFormat::X8R8G8B8, true);
    const uint32_t *back = dev->backBuffer()->argb();
    const float *depth = dev->depthBuffer()->depth();
    ASSERT_EQ(dev->clear(nullptr, 0, true, true, 0x00123456, 0.25f), SoftResult::Ok);
    Create(256, 128, SoftFormat::X8R8G8B8, true);
    bits = dev->backBuffer()->argb();
    EXPECT_EQ(bits, back);
    EXPECT_EQ(std::count(bits, bits + 256 * 128, 0xFF000000u), 256 * 128);
    const float *values = dev->depthBuffer()->depth();
    EXPECT_EQ(values, depth);
    EXPECT_EQ(std::count(values, values + 256 * 128, 1.0f), 256 * 128);
}

TEST_F(SoftDeviceTest, RenderTargetsDrawAndReadBack) {
    std::shared_ptr<SoftTexture> rt;
    ASSERT_EQ(dev->createTexture(16, 8, 1, SoftFormat::A8R8G8B8, SoftPool::Default, true, rt),
              SoftResult::Ok);
    std::shared_ptr<SoftTexture> refused;
    EXPECT_EQ(dev->createTexture(16, 8, 1, SoftFormat::A8R8G8B8, SoftPool::Managed, true, refused),
              SoftResult::InvalidCall);
    ASSERT_EQ(dev->setRenderTarget(rt->level(0)), SoftResult::Ok);
    EXPECT_EQ(dev->viewport().width, 16);
    dev->clear(nullptr, 0, true, false, 0x00000000, 1);
    Quad(4, 2, 12, 6, 0xC0102030);
    std::shared_ptr<SoftSurface> copy;
    ASSERT_EQ(dev->createSystemSurface(16, 8, SoftFormat::A8R8G8B8, copy), SoftResult::Ok);
    ASSERT_EQ(dev->copyRenderTarget(*rt->level(0), *copy), SoftResult::Ok);
    SoftLockedRect lr;
    ASSERT_EQ(copy->lock(lr, nullptr, true), SoftResult::Ok);
    auto at = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, lr.bits + y * lr.pitch + x * 4, 4);
        return v;
    };
    EXPECT_EQ(at(4, 2), 0xC0102030u);
    EXPECT_EQ(at(11, 5), 0xC0102030u);
    EXPECT_EQ(at(3, 2), 0u);
    copy->unlock();
    // The target then serves as a texture of the back buffer.
    ASSERT_EQ(dev->setRenderTarget(dev->backBuffer()), SoftResult::Ok);
    dev->clear(nullptr, 0, true, false, 0xFF000000, 1);
    dev->setTexture(0, rt);
    Quad(0, 0, 16, 8, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(4, 2), 0xC0102030u);
    // Wrong destination sizes or pools are refused.
    std::shared_ptr<SoftSurface> small;
    dev->createSystemSurface(8, 8, SoftFormat::A8R8G8B8, small);
    EXPECT_EQ(dev->copyRenderTarget(*rt->level(0), *small), SoftResult::InvalidCall);
    EXPECT_EQ(dev->copyRenderTarget(*rt->level(0), *rt->level(0)), SoftResult::InvalidCall);
}

TEST_F(SoftDeviceTest, SixteenBitRenderTargetReadsBackInItsOwnLayout) {
    std::shared_ptr<SoftTexture> rt;
    ASSERT_EQ(dev->createTexture(4, 4, 1, SoftFormat::R5G6B5, SoftPool::Default, true, rt), SoftResult::Ok);
    dev->setRenderTarget(rt->level(0));
    dev->clear(nullptr, 0, true, false, 0xFFFFFFFF, 1);
    std::shared_ptr<SoftSurface> copy;
    dev->createSystemSurface(4, 4, SoftFormat::R5G6B5, copy);
    ASSERT_EQ(dev->copyRenderTarget(*rt->level(0), *copy), SoftResult::Ok);
    SoftLockedRect lr;
    ASSERT_EQ(copy->lock(lr, nullptr, true), SoftResult::Ok);
    uint16_t texel;
    std::memcpy(&texel, lr.bits, 2);
    EXPECT_EQ(texel, 0xFFFF);
    copy->unlock();
}

TEST_F(SoftDeviceTest, LitTriangleTakesAmbientAndDirectionalDiffuse) {
    dev->setVertexLayout(kVertexPosition | kVertexNormal | kVertexTex1);
    dev->renderState().lighting = true;
    dev->renderState().ambient = 0x00202020;
    dev->renderState().cull = SoftCull::None;
    SoftMaterial mat;
    mat.diffuse = {1, 0.5f, 0.25f, 1};
    mat.ambient = {1, 1, 1, 1};
    dev->setMaterial(mat);
    SoftLight light;
    light.kind = SoftLightKind::Directional;
    light.diffuse = {1, 1, 1, 1};
    light.direction[2] = 1; // travelling into the screen
    dev->setLight(0, light);
    dev->enableLight(0, true);
    // Normal tilted so that it faces the light at cosine 0.8.
    const NormalVertex tri[3] = {{-1, -1, 0.5f, 0, -0.6f, -0.8f, 0, 0},
                                 {1, -1, 0.5f, 0, -0.6f, -0.8f, 0, 0},
                                 {-1, 1, 0.5f, 0, -0.6f, -0.8f, 0, 0}};
    dev->clear(nullptr, 0, true, false, 0, 1);
    ASSERT_EQ(dev->draw(SoftPrimitive::TriangleList, 1, tri, sizeof(NormalVertex)), SoftResult::Ok);
    // 32 ambient + 0.8 x 255 x material diffuse.
    EXPECT_EQ(Pixel(10, 30), 0xFFEC8653u);
    // With the light off only the ambient light remains.
    dev->enableLight(0, false);
    dev->draw(SoftPrimitive::TriangleList, 1, tri, sizeof(NormalVertex));
    EXPECT_EQ(Pixel(10, 30), 0xFF202020u);
    EXPECT_EQ(dev->setLight(8, light), SoftResult::InvalidCall);
}

TEST_F(SoftDeviceTest, PointLightFadesWithAttenuationAndRange) {
    dev->setVertexLayout(kVertexPosition | kVertexNormal | kVertexTex1);
    dev->renderState().lighting = true;
    dev->renderState().cull = SoftCull::None;
    SoftLight light;
    light.kind = SoftLightKind::Point;
    light.diffuse = {1, 1, 1, 1};
    light.position[2] = -1000; // far in front: every vertex sees it straight on
    light.attenuation0 = 4;
    dev->setLight(0, light);
    dev->enableLight(0, true);
    const NormalVertex tri[3] = {
        {-1, -1, 0.5f, 0, 0, -1, 0, 0}, {1, -1, 0.5f, 0, 0, -1, 0, 0}, {-1, 1, 0.5f, 0, 0, -1, 0, 0}};
    dev->draw(SoftPrimitive::TriangleList, 1, tri, sizeof(NormalVertex));
    EXPECT_EQ(Pixel(10, 30), 0xFF404040u); // a quarter of white through attenuation 4
    light.range = 10;
    dev->setLight(0, light);
    dev->draw(SoftPrimitive::TriangleList, 1, tri, sizeof(NormalVertex));
    EXPECT_EQ(Pixel(10, 30), 0xFF000000u);
}

TEST_F(SoftDeviceTest, TrianglesCrossingTheNearPlaneAreClipped) {
    struct V {
        float x, y, z;
        uint32_t c;
        float u, v;
    };
    dev->setVertexLayout(kVertexPosition | kVertexDiffuse | kVertexTex1);
    dev->renderState().cull = SoftCull::None;
    // Perspective projection, w = z: a triangle reaching behind the eye.
    SoftMatrix proj;
    proj.m[10] = 1;
    proj.m[11] = 1;
    proj.m[14] = -0.1f;
    proj.m[15] = 0;
    dev->setTransform(SoftTransformKind::Projection, proj);
    const V tri[3] = {
        {-1, -1, 2, 0xFFFF0000, 0, 0}, {1, -1, 2, 0xFFFF0000, 0, 0}, {0, 1, -5, 0xFFFF0000, 0, 0}};
    dev->clear(nullptr, 0, true, false, 0, 1);
    ASSERT_EQ(dev->draw(SoftPrimitive::TriangleList, 1, tri, sizeof(V)), SoftResult::Ok);
    int red = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            red += Pixel(x, y) == 0xFFFF0000u;
    EXPECT_GT(red, 100);
    EXPECT_LT(red, 64 * 48);
}

TEST_F(SoftDeviceTest, LinesAndPointsLightTheirPixels) {
    dev->clear(nullptr, 0, true, false, 0, 1);
    const TLVertex line[2] = {{1, 1, 0, 1, 0xFFFFFFFF, 0, 0}, {5, 1, 0, 1, 0xFFFFFFFF, 0, 0}};
    ASSERT_EQ(dev->draw(SoftPrimitive::LineList, 1, line, sizeof(TLVertex)), SoftResult::Ok);
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(Pixel(x, 1) != 0, x >= 1 && x < 5) << x;
    const TLVertex point{10.2f, 20.7f, 0, 1, 0xFF00FF00, 0, 0};
    ASSERT_EQ(dev->draw(SoftPrimitive::PointList, 1, &point, sizeof(TLVertex)), SoftResult::Ok);
    EXPECT_EQ(Pixel(10, 21), 0xFF00FF00u);
}

TEST_F(SoftDeviceTest, FastPathAndTrianglePathAgreeOnScaledBlendedSprites) {
    const std::vector<uint32_t> src = Noise(32 * 32, 11);
    dev->setTexture(0, Texture(32, 32, src));
    dev->stage(0).magFilter = dev->stage(0).minFilter = SoftFilter::Linear;
    dev->stage(0).alphaOp = SoftStageOp::Modulate;
    dev->renderState().blendEnable = true;
    dev->renderState().srcBlend = SoftBlend::SrcAlpha;
    dev->renderState().destBlend = SoftBlend::InvSrcAlpha;
    std::vector<uint32_t> images[2];
    for (int pass = 0; pass < 2; ++pass) {
        dev->setFastPaths(pass == 0);
        dev->clear(nullptr, 0, true, false, 0xFF405060, 1);
        Quad(3.3f, 2.6f, 50.1f, 40.9f, 0xC0FFE0A0, 0.1f, 0.05f, 0.9f, 0.95f);
        Quad(-10, -10, 20, 20, 0x80FFFFFF, 1, 1, 0, 0); // flipped, partly outside
        images[pass].assign(dev->backBuffer()->argb(), dev->backBuffer()->argb() + 64 * 48);
    }
    int differ = 0;
    for (size_t i = 0; i < images[0].size(); ++i)
        for (int s = 0; s < 32; s += 8)
            differ += std::abs(int(images[0][i] >> s & 255) - int(images[1][i] >> s & 255)) > 1;
    EXPECT_EQ(differ, 0);
}

// With the fast paths on, runs whose taps fall on texel centres, or step a texel a pixel at one weight, or
// step whole texels filtered to the nearest, are read from the texture without the general sampler, and
// the alpha test runs in the blend's own pass: in triangles drawn one at a time (the triangle path) and in
// the same two triangles drawn together (the rectangle path). Each frame must be the very one the general
// path gives, for pictures at their own size on whole and half pixels, mirrored, doubled, reaching past
// the texture's edges in every address mode, under each blend and alpha test, with either kernel form.
TEST_F(SoftDeviceTest, PicturesOnTexelCentresDrawAsTheGeneralPathDoes) {
    dev->setTexture(0, Texture(32, 16, Noise(32 * 16, 17)));
    struct Place {
        const char *name;
        float x, y, w, h, u0, v0, u1, v1;
    };
    const Place places[] = {
        {"own size", 5, 7, 32, 16, 0, 0, 1, 1},
        {"own size, half a pixel across", 5.5f, 7, 32, 16, 0, 0, 1, 1},
        {"own size, half a pixel down", 5, 7.5f, 32, 16, 0, 0, 1, 1},
        {"own size, between pixels", 5.25f, 7.75f, 32, 16, 0, 0, 1, 1},
        {"mirrored", 5, 7, 32, 16, 1, 0, 0, 1},
        {"upside down", 5, 7, 32, 16, 0, 1, 1, 0},
        {"twice the size", 0, 0, 64, 32, 0, 0, 1, 1},
        {"past the edges", -3, 2, 48, 24, -0.25f, -0.25f, 1.25f, 1.25f},
        {"a part", 10, 10, 16, 8, 0.25f, 0.5f, 0.75f, 1},
    };
    struct Blend {
        bool on;
        SoftBlend src, dst;
        SoftCompare alphaFunc;
        uint8_t alphaRef;
        uint32_t color;
    };
    const Blend blends[] = {
        {false, SoftBlend::One, SoftBlend::Zero, SoftCompare::Always, 0, 0xFFFFFFFF},
        {true, SoftBlend::SrcAlpha, SoftBlend::InvSrcAlpha, SoftCompare::GreaterEqual, 130, 0xFFFFFFFF},
        {true, SoftBlend::SrcAlpha, SoftBlend::One, SoftCompare::Greater, 2, 0xC0FFE0A0},
        {false, SoftBlend::One, SoftBlend::Zero, SoftCompare::Greater, 90, 0xFFFFFFFF}};
    SoftRenderState &rs = dev->renderState();
    SoftStageState &st = dev->stage(0);
    st.alphaOp = SoftStageOp::Modulate;
    auto frame = [&](const Place &p, uint32_t color, bool fast, bool together) {
        const float x0 = p.x - 0.5f, x1 = p.x + p.w - 0.5f, y0 = p.y - 0.5f, y1 = p.y + p.h - 0.5f;
        const TLVertex tl{x0, y0, 0, 1, color, p.u0, p.v0}, tr{x1, y0, 0, 1, color, p.u1, p.v0};
        const TLVertex bl{x0, y1, 0, 1, color, p.u0, p.v1}, br{x1, y1, 0, 1, color, p.u1, p.v1};
        const TLVertex v[6] = {tl, tr, bl, tr, br, bl};
        dev->setFastPaths(fast);
        dev->clear(nullptr, 0, true, false, 0xFF405060, 1);
        if (together) {
            EXPECT_EQ(dev->draw(SoftPrimitive::TriangleList, 2, v, sizeof(TLVertex)), SoftResult::Ok);
        } else {
            EXPECT_EQ(dev->draw(SoftPrimitive::TriangleList, 1, v, sizeof(TLVertex)), SoftResult::Ok);
            EXPECT_EQ(dev->draw(SoftPrimitive::TriangleList, 1, v + 3, sizeof(TLVertex)), SoftResult::Ok);
        }
        return std::vector<uint32_t>(dev->backBuffer()->argb(), dev->backBuffer()->argb() + 64 * 48);
    };
    auto differing = [](const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] != b[i];
        return n;
    };
    const bool wideThere = SoftKernels::UseWide(true);
    for (bool wide : {false, wideThere}) {
        SoftKernels::UseWide(wide);
        for (const Place &p : places)
            for (const Blend &b : blends)
                for (SoftFilter filter : {SoftFilter::Point, SoftFilter::Linear})
                    for (SoftAddress mode : {SoftAddress::Wrap, SoftAddress::Mirror, SoftAddress::Clamp}) {
                        SCOPED_TRACE(::testing::Message()
                                     << p.name << ", blend " << int(b.dst) << ", alpha test "
                                     << int(b.alphaFunc) << ", filter " << int(filter) << ", address "
                                     << int(mode) << ", wide " << wide);
                        rs.blendEnable = b.on;
                        rs.srcBlend = b.src;
                        rs.destBlend = b.dst;
                        rs.alphaTestEnable = b.alphaFunc != SoftCompare::Always;
                        rs.alphaFunc = b.alphaFunc;
                        rs.alphaRef = b.alphaRef;
                        st.magFilter = st.minFilter = filter;
                        st.addressU = st.addressV = mode;
                        const std::vector<uint32_t> general = frame(p, b.color, false, false);
                        EXPECT_EQ(differing(frame(p, b.color, true, false), general), 0) << "triangles";
                        EXPECT_EQ(differing(frame(p, b.color, true, true), general), 0) << "rectangle";
                    }
    }
    SoftKernels::UseWide(true);
    dev->setFastPaths(true);
}

// Two triangles that share an edge and one plane of attributes are drawn as one quad, a run a row: the
// same pixels as the two triangles (coverage exactly; colour within two steps, since the quad samples by
// the plane of its first triangle where the second would use its own, on a texture of noise), in every
// order the batches send them, culled alike; pairs that are not one plane, or not one quad, stay two
// triangles.
TEST_F(SoftDeviceTest, QuadPathCoversWhatItsTwoTrianglesCover) {
    dev->setTexture(0, Texture(32, 32, Noise(32 * 32, 21)));
    SoftStageState &st = dev->stage(0);
    st.magFilter = st.minFilter = SoftFilter::Linear;
    st.addressU = st.addressV = SoftAddress::Clamp;
    // A rotated, scaled square: corners 0 1 2 3 in order round it.
    auto corner = [](int k, float u, float v, uint32_t c = 0xFFE0C0A0) {
        const float cx = 31.3f, cy = 23.6f, a = 0.45f, r = 19.7f, turn = a + k * 1.5707964f;
        return TLVertex{cx + r * std::cos(turn), cy + r * std::sin(turn), 0.25f, 1, c, u, v};
    };
    const TLVertex q[4] = {corner(0, 0, 0), corner(1, 1, 0), corner(2, 1, 1), corner(3, 0, 1)};
    struct Case {
        const char *name;
        SoftPrimitive primitive;
        std::vector<TLVertex> vertices;
        bool oneQuad; // drawn by the quad path
    };
    TLVertex off = q[2];
    off.u = 0.8f; // the fourth corner leaves the plane of the other three
    TLVertex tinted = q[2];
    tinted.color = 0xFF00FF00;
    const Case cases[] = {
        {"list", SoftPrimitive::TriangleList, {q[0], q[1], q[2], q[0], q[2], q[3]}, true},
        {"list, other diagonal", SoftPrimitive::TriangleList, {q[1], q[2], q[3], q[3], q[0], q[1]}, true},
        {"strip", SoftPrimitive::TriangleStrip, {q[0], q[1], q[3], q[2]}, true},
        {"fan", SoftPrimitive::TriangleFan, {q[0], q[1], q[2], q[3]}, true},
        {"other winding", SoftPrimitive::TriangleList, {q[0], q[2], q[1], q[0], q[3], q[2]}, true},
        {"off the plane", SoftPrimitive::TriangleList, {q[0], q[1], off, q[0], off, q[3]}, false},
        {"two colours", SoftPrimitive::TriangleList, {q[0], q[1], tinted, q[0], tinted, q[3]}, false},
        {"windings differ", SoftPrimitive::TriangleList, {q[0], q[1], q[2], q[0], q[3], q[2]}, false},
    };
    for (SoftCull cull : {SoftCull::None, SoftCull::Clockwise, SoftCull::CounterClockwise}) {
        dev->renderState().cull = cull;
        for (const Case &c : cases) {
            std::vector<uint32_t> frames[2];
            for (int pass = 0; pass < 2; ++pass) {
                dev->setFastPaths(pass == 0);
                dev->clear(nullptr, 0, true, false, 0x00000000, 1);
                ASSERT_EQ(dev->draw(c.primitive, 2, c.vertices.data(), sizeof(TLVertex)), SoftResult::Ok);
                frames[pass].assign(dev->backBuffer()->argb(), dev->backBuffer()->argb() + 64 * 48);
            }
            int covered[2] = {0, 0}, coverageDiffers = 0, colourDiffers = 0, exactDiffers = 0;
            for (size_t i = 0; i < frames[0].size(); ++i) {
                const bool a = frames[0][i] != 0, b = frames[1][i] != 0;
                covered[0] += a;
                covered[1] += b;
                coverageDiffers += a != b;
                exactDiffers += frames[0][i] != frames[1][i];
                for (int sh = 0; sh < 32; sh += 8)
                    colourDiffers += std::abs(int(frames[0][i] >> sh & 255) - int(frames[1][i] >> sh & 255)) > 2;
            }
            EXPECT_EQ(coverageDiffers, 0) << c.name;
            EXPECT_EQ(colourDiffers, 0) << c.name;
            if (!c.oneQuad) {
                EXPECT_EQ(exactDiffers, 0) << c.name; // the very same triangles
            }
            // The square has about 780 pixels: all of them unless culled, and a quad is culled whole.
            if (cull == SoftCull::None) {
                EXPECT_GT(covered[0], 700) << c.name;
            }
            if (c.oneQuad) {
                EXPECT_TRUE(covered[0] == 0 || covered[0] > 700) << c.name;
            }
        }
    }
    dev->setFastPaths(true);
}

// A lone rotated triangle of one colour whose texels go straight through a blend kernel has its rows
// sampled and written without the general shading; the frame must be the very one the general path
// gives, under each filter, address mode, tint and blend, with either kernel form, on a target wide
// enough that a row is sampled in more than one run.
TEST_F(SoftDeviceTest, RotatedTrianglesThroughOneKernelDrawAsTheGeneralPathDoes) {
    constexpr int kW = 600, kH = 40;
    Create(kW, kH, SoftFormat::X8R8G8B8);
    dev->setTexture(0, Texture(16, 16, Noise(16 * 16, 29)));
    struct Case {
        const char *name;
        SoftFilter filter;
        SoftAddress address;
        uint32_t color;
        bool blend;
        SoftBlend dest;
    };
    const Case cases[] = {
        {"linear, clamped, white, opaque", SoftFilter::Linear, SoftAddress::Clamp, 0xFFFFFFFF, false, SoftBlend::Zero},
        {"linear, clamped, tinted, blended", SoftFilter::Linear, SoftAddress::Clamp, 0xC0FFA040, true, SoftBlend::InvSrcAlpha},
        {"linear, wrapped, white, added", SoftFilter::Linear, SoftAddress::Wrap, 0xFFFFFFFF, true, SoftBlend::One},
        {"nearest, mirrored, tinted, added", SoftFilter::Point, SoftAddress::Mirror, 0x80FF00FF, true, SoftBlend::One},
        {"nearest, clamped, white, blended", SoftFilter::Point, SoftAddress::Clamp, 0xFFFFFFFF, true, SoftBlend::InvSrcAlpha},
    };
    const bool wideThere = SoftKernels::UseWide(true);
    for (const Case &c : cases) {
        SoftStageState &st = dev->stage(0);
        st.magFilter = st.minFilter = c.filter;
        st.addressU = st.addressV = c.address;
        SoftRenderState &rs = dev->renderState();
        rs.cull = SoftCull::None;
        rs.blendEnable = c.blend;
        rs.srcBlend = SoftBlend::SrcAlpha;
        rs.destBlend = c.dest;
        // Long thin triangles turned a little, reaching past the texture's edges, each drawn alone.
        const TLVertex tris[2][3] = {
            {{-3.3f, 2.2f, 0, 1, c.color, -0.3f, -0.2f}, {590.7f, 11.9f, 0, 1, c.color, 9.1f, 0.4f},
             {10.2f, 37.6f, 0, 1, c.color, 0.2f, 1.3f}},
            {{598.1f, 30.4f, 0, 1, c.color, 1.2f, 1.1f}, {4.6f, 24.3f, 0, 1, c.color, -7.7f, 0.1f},
             {300.5f, -5.5f, 0, 1, c.color, 0.6f, -0.6f}},
        };
        for (int wide = 0; wide < (wideThere ? 2 : 1); ++wide) {
            SoftKernels::UseWide(wide == 1);
            std::vector<uint32_t> frames[2];
            for (int pass = 0; pass < 2; ++pass) {
                dev->setFastPaths(pass == 0);
                dev->clear(nullptr, 0, true, false, 0xFF304050, 1);
                for (const auto &t : tris)
                    ASSERT_EQ(dev->draw(SoftPrimitive::TriangleList, 1, t, sizeof(TLVertex)), SoftResult::Ok);
                frames[pass].assign(dev->backBuffer()->argb(), dev->backBuffer()->argb() + kW * kH);
            }
            size_t differ = 0, drawn = 0;
            for (size_t i = 0; i < frames[0].size(); ++i) {
                differ += frames[0][i] != frames[1][i];
                drawn += frames[0][i] != 0xFF304050u;
            }
            EXPECT_EQ(differ, 0u) << c.name << ", wide " << wide;
            EXPECT_GT(drawn, 5000u) << c.name; // the triangles cover about 9,000 pixels
        }
    }
    SoftKernels::UseWide(true);
    dev->setFastPaths(true);
}

TEST_F(SoftDeviceTest, DrawsNeedAnOpenSceneAndAValidLayout) {
    dev->endScene();
    TLVertex v[3] = {};
    EXPECT_EQ(dev->draw(SoftPrimitive::TriangleList, 1, v, sizeof(TLVertex)), SoftResult::InvalidCall);
    EXPECT_EQ(dev->endScene(), SoftResult::InvalidCall);
    dev->beginScene();
    EXPECT_EQ(dev->beginScene(), SoftResult::InvalidCall);
    EXPECT_EQ(dev->draw(SoftPrimitive::TriangleList, 1, v, 8), SoftResult::InvalidCall);
    EXPECT_EQ(dev->setVertexLayout(kVertexDiffuse), SoftResult::InvalidCall);
    EXPECT_EQ(dev->setVertexLayout(kVertexPosition | kVertexTransformed), SoftResult::InvalidCall);
    EXPECT_EQ(VertexStride(kVertexTransformed | kVertexDiffuse | kVertexTex1), 28u);
    EXPECT_EQ(VertexStride(kVertexPosition | kVertexDiffuse | kVertexTex1), 24u);
    EXPECT_EQ(VertexStride(kVertexPosition | kVertexNormal | kVertexTex1), 32u);
    EXPECT_EQ(VertexStride(kVertexPosition | kVertexDiffuse | kVertexTex2), 32u);
}

// A frame that exercises every path a band can cut through: clears of colour and depth, nearest and
// bilinear rectangles, tinted additive quads, rotated and perspective triangles, alpha and depth tests,
// lines and points, a texture rewritten in the middle of the scene and a render target drawn into and
// then sampled. Odd sizes put band edges inside every primitive.
std::vector<uint32_t> BusyFrame(SoftLibrary &lib, int threads, bool wide) {
    constexpr int kW = 97, kH = 83;
    SoftKernels::UseWide(wide);
    SoftPresentParams p;
    p.width = kW;
    p.height = kH;
    p.autoDepth = true;
    p.depthFormat = SoftDepthFormat::D24X8;
    std::unique_ptr<SoftDevice> dev;
    EXPECT_EQ(lib.createDevice(p, dev), SoftResult::Ok);
    if (!dev) return {};
    dev->setDrawThreads(threads);
    auto texture = [&](int w, int h, uint32_t seed, bool renderTarget = false) {
        std::shared_ptr<SoftTexture> t;
        EXPECT_EQ(dev->createTexture(w, h, 1, SoftFormat::A8R8G8B8,
                                     renderTarget ? SoftPool::Default : SoftPool::Managed, renderTarget, t),
                  SoftResult::Ok);
        if (!renderTarget) {
            SoftLockedRect lr;
            EXPECT_EQ(t->lock(0, lr), SoftResult::Ok);
            const std::vector<uint32_t> px = Noise(w * h, seed);
            for (int y = 0; y < h; ++y)
                std::memcpy(lr.bits + y * lr.pitch, &px[static_cast<size_t>(y) * w], w * 4u);
            EXPECT_EQ(t->unlock(0), SoftResult::Ok);
        }
        return t;
    };
    auto noise = texture(32, 32, 5), small = texture(8, 8, 9), target = texture(40, 40, 0, true);
    auto draw = [&](SoftPrimitive prim, uint32_t count, const std::vector<TLVertex> &v) {
        EXPECT_EQ(dev->draw(prim, count, v.data(), sizeof(TLVertex)), SoftResult::Ok);
    };
    auto quad = [](float x0, float y0, float x1, float y1, uint32_t c, float u0 = 0, float v0 = 0,
                   float u1 = 1, float v1 = 1, float z = 0) {
        const TLVertex tl{x0, y0, z, 1, c, u0, v0}, tr{x1, y0, z, 1, c, u1, v0};
        const TLVertex bl{x0, y1, z, 1, c, u0, v1}, br{x1, y1, z, 1, c, u1, v1};
        return std::vector<TLVertex>{tl, tr, bl, tr, br, bl};
    };
    SoftRenderState &rs = dev->renderState();
    SoftStageState &st = dev->stage(0);
    dev->setVertexLayout(kTL);
    rs.cull = SoftCull::None;

    // Into the render target first, then back to the back buffer.
    EXPECT_EQ(dev->setRenderTarget(target->level(0)), SoftResult::Ok);
    EXPECT_EQ(dev->beginScene(), SoftResult::Ok);
    dev->clear(nullptr, 0, true, false, 0xFF203040, 1);
    dev->setTexture(0, noise);
    draw(SoftPrimitive::TriangleList, 2, quad(3.5f, 2.5f, 37.5f, 31.5f, 0xFFFFFFFF));
    EXPECT_EQ(dev->endScene(), SoftResult::Ok);
    EXPECT_EQ(dev->setRenderTarget(dev->backBuffer()), SoftResult::Ok);
    EXPECT_EQ(dev->beginScene(), SoftResult::Ok);
    dev->clear(nullptr, 0, true, true, 0xFF102030, 1);
    const SoftRect part{10, 20, 70, 61};
    dev->clear(&part, 1, true, true, 0xFF605040, 0.5f);

    // Nearest, unscaled, opaque; then scaled, bilinear, blended.
    dev->setTexture(0, noise);
    draw(SoftPrimitive::TriangleList, 2, quad(-0.5f, -0.5f, 31.5f, 31.5f, 0xFFFFFFFF));
    st.magFilter = st.minFilter = SoftFilter::Linear;
    rs.blendEnable = true;
    rs.srcBlend = SoftBlend::SrcAlpha;
    rs.destBlend = SoftBlend::InvSrcAlpha;
    draw(SoftPrimitive::TriangleList, 2, quad(20.3f, 5.6f, 90.1f, 77.9f, 0xC0FFE0A0, 0.1f, 0.05f, 0.9f, 0.95f));
    // Rotated triangles, clamped and reaching past the texture's edges, and a perspective one.
    st.addressU = st.addressV = SoftAddress::Clamp;
    draw(SoftPrimitive::TriangleList, 1,
         {{30, 3, 0, 1, 0xFFFFFFFF, -0.2f, -0.1f}, {80, 30, 0, 1, 0xFFFFFFFF, 1.3f, 0}, {20, 70, 0, 1, 0xFFFFFFFF, 0, 1.2f}});
    st.addressU = st.addressV = SoftAddress::Wrap;
    draw(SoftPrimitive::TriangleList, 2,
         {{48, 2, 0, 1, 0xFFFFFFFF, 0, 0}, {95, 40, 0, 1, 0xFFFFFFFF, 1, 0}, {10, 60, 0, 1, 0xFFFFFFFF, 0, 1},
          {95, 40, 0, 1, 0xFF80FF80, 1, 0}, {60, 82, 0, 1, 0xFF8080FF, 1, 1}, {10, 60, 0, 1, 0xFFFF8080, 0, 1}});
    draw(SoftPrimitive::TriangleList, 1,
         {{5, 70, 0.2f, 1, 0xFFFFFFFF, 0, 0}, {90, 75, 0.2f, 0.25f, 0xFFFFFFFF, 2, 0},
          {40, 10, 0.2f, 0.5f, 0xFFFFFFFF, 0, 2}});
    // The render target, sampled.
    dev->setTexture(0, target);
    draw(SoftPrimitive::TriangleList, 2, quad(50.5f, 30.5f, 90.5f, 70.5f, 0xA0FFFFFF));
    // Alpha test and depth test.
    dev->setTexture(0, small);
    st.magFilter = st.minFilter = SoftFilter::Point;
    rs.alphaTestEnable = true;
    rs.alphaFunc = SoftCompare::Greater;
    rs.alphaRef = 100;
    rs.depthEnable = true;
    draw(SoftPrimitive::TriangleList, 2, quad(0, 30, 60, 82, 0xFFFFFFFF, 0, 0, 3, 3, 0.3f));
    draw(SoftPrimitive::TriangleList, 2, quad(30, 0, 96, 50, 0xFF00FFFF, 0, 0, 2, 2, 0.7f));
    rs.alphaTestEnable = false;
    rs.depthEnable = false;
    // The small texture rewritten between two draws that use it.
    {
        SoftLockedRect lr;
        EXPECT_EQ(small->lock(0, lr), SoftResult::Ok);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                reinterpret_cast<uint32_t *>(lr.bits + y * lr.pitch)[x] = 0x80FF0000u | uint32_t(x * 30) << 8;
        EXPECT_EQ(small->unlock(0), SoftResult::Ok);
    }
    // Tinted additive particles in one batch.
    rs.srcBlend = SoftBlend::SrcAlpha;
    rs.destBlend = SoftBlend::One;
    std::vector<TLVertex> batch;
    for (int i = 0; i < 40; ++i) {
        const float x = float((i * 37) % 90) - 3.5f, y = float((i * 23) % 80) - 3.5f;
        const std::vector<TLVertex> q = quad(x, y, x + 8, y + 8, 0xC0000000u | (0x9E3779B1u * i >> 8));
        batch.insert(batch.end(), q.begin(), q.end());
    }
    draw(SoftPrimitive::TriangleList, 80, batch);
    // Lines and points.
    dev->setTexture(0, nullptr);
    draw(SoftPrimitive::LineStrip, 3, {{1, 1, 0, 1, 0xFFFFFFFF, 0, 0}, {95, 80, 0, 1, 0xFF00FF00, 0, 0},
                                       {2, 81, 0, 1, 0xFFFF00FF, 0, 0}, {90, 3, 0, 1, 0xFF0000FF, 0, 0}});
    draw(SoftPrimitive::PointList, 3,
         {{7, 41, 0, 1, 0xFFFFFF00, 0, 0}, {50, 42, 0, 1, 0xFFFFFF00, 0, 0}, {80, 20.6f, 0, 1, 0xFF00FFFF, 0, 0}});

    // Untransformed draws, whose vertices the bands' threads process: a rotated sprite through a world
    // transform (one quad), a fan, a batch longer than one run of primitives whose pairs straddle the
    // runs' boundaries, a triangle reaching behind the eye, and a lit triangle.
    struct V {
        float x, y, z;
        uint32_t c;
        float u, v;
    };
    auto drawAny = [&](SoftPrimitive prim, uint32_t count, const auto &v) {
        EXPECT_EQ(dev->draw(prim, count, v.data(), sizeof(v[0])), SoftResult::Ok);
    };
    dev->setVertexLayout(kVertexPosition | kVertexDiffuse | kVertexTex1);
    SoftMatrix world;
    UsePixelSpace(*dev, kW, kH);
    dev->setTexture(0, noise);
    st.magFilter = st.minFilter = SoftFilter::Linear;
    st.addressU = st.addressV = SoftAddress::Clamp;
    rs.srcBlend = SoftBlend::SrcAlpha;
    rs.destBlend = SoftBlend::InvSrcAlpha;
    const float turnC = std::cos(0.6f) * 1.3f, turnS = std::sin(0.6f) * 1.3f;
    world.m[0] = turnC;
    world.m[1] = turnS;
    world.m[4] = -turnS;
    world.m[5] = turnC;
    world.m[12] = 47.5f;
    world.m[13] = -40.5f;
    dev->setTransform(SoftTransformKind::World, world);
    drawAny(SoftPrimitive::TriangleStrip, 2,
            std::vector<V>{{-16, 16, 0, ~0u, 0, 0}, {16, 16, 0, ~0u, 1, 0}, {-16, -16, 0, ~0u, 0, 1}, {16, -16, 0, ~0u, 1, 1}});
    dev->setTransform(SoftTransformKind::World, SoftMatrix{});
    std::vector<V> fan{{20, -60, 0, 0xFFFFFFFF, 0.5f, 0.5f}};
    for (int k = 0; k <= 6; ++k)
        fan.push_back({20 + 18 * std::cos(k * 0.9f), -60 + 15 * std::sin(k * 0.9f), 0, 0xFF000000u | (0x2F4F6Fu * k),
                       0.5f + 0.5f * std::cos(k * 0.9f), 0.5f + 0.5f * std::sin(k * 0.9f)});
    drawAny(SoftPrimitive::TriangleFan, 6, fan);
    std::vector<V> batch2{{2, -2, 0, 0xFFFFFFFF, 0, 0}, {9, -2, 0, 0xFFFFFFFF, 1, 0}, {2, -9, 0, 0xFFFFFFFF, 0, 1}};
    for (int i = 0; i < 100; ++i) {
        const float x = float((i * 29) % 88) - 0.5f, y = -(float((i * 17) % 76) - 0.5f), d = 5.5f + float(i % 4);
        const uint32_t c = 0x90000000u | (0x9E3779B1u * i >> 8);
        const V tl{x, y, 0, c, 0, 0}, tr{x + d, y, 0, c, 1, 0}, bl{x, y - d, 0, c, 0, 1}, br{x + d, y - d, 0, c, 1, 1};
        batch2.insert(batch2.end(), {tl, tr, bl, tr, br, bl});
    }
    drawAny(SoftPrimitive::TriangleList, 201, batch2);
    SoftMatrix perspective;
    perspective.m[10] = perspective.m[11] = 1;
    perspective.m[14] = -0.1f;
    perspective.m[15] = 0;
    dev->setTransform(SoftTransformKind::View, SoftMatrix{});
    dev->setTransform(SoftTransformKind::Projection, perspective);
    drawAny(SoftPrimitive::TriangleList, 1,
            std::vector<V>{{-1, -1, 2, 0xFFFF4000, 0, 0}, {1, -1, 2, 0xFF40FF00, 1, 0}, {0, 1, -5, 0xFF0040FF, 0, 1}});
    dev->setTransform(SoftTransformKind::Projection, SoftMatrix{});
    dev->setVertexLayout(kVertexPosition | kVertexNormal | kVertexTex1);
    rs.lighting = true;
    rs.ambient = 0x00203040;
    SoftLight light;
    light.diffuse = {1, 0.8f, 0.6f, 1};
    light.direction[2] = 1;
    dev->setLight(0, light);
    dev->enableLight(0, true);
    drawAny(SoftPrimitive::TriangleList, 1,
            std::vector<NormalVertex>{{-0.9f, -0.9f, 0.5f, 0, -0.6f, -0.8f, 0, 0},
                                      {0.9f, -0.7f, 0.5f, 0.3f, 0, -0.9f, 1, 0},
                                      {-0.6f, 0.9f, 0.5f, 0, 0.5f, -0.8f, 0, 1}});
    // The light changes after the draw: the draw keeps the light it was given.
    light.diffuse = {0, 0, 1, 1};
    dev->setLight(0, light);
    rs.lighting = false;
    // Pre-transformed vertices further apart than their size, the last one at the very end of the memory.
    dev->setVertexLayout(kTL);
    constexpr size_t kStride = sizeof(TLVertex) + 12;
    const std::vector<TLVertex> spread = quad(60.5f, 60.5f, 95.5f, 80.5f, 0xC080FF80, 0.2f, 0.1f, 0.9f, 0.7f);
    std::vector<uint8_t> bytes((spread.size() - 1) * kStride + sizeof(TLVertex), 0xEE);
    for (size_t i = 0; i < spread.size(); ++i)
        std::memcpy(&bytes[i * kStride], &spread[i], sizeof(TLVertex));
    EXPECT_EQ(dev->draw(SoftPrimitive::TriangleList, 2, bytes.data(), kStride), SoftResult::Ok);
    bytes.assign(bytes.size(), 0); // drawing later must not see this
    // Clears over what is drawn, each followed by two pictures side by side that reach across it: opaque
    // and over all of it (they overwrite the clear), one short of its bottom, blended, alpha-tested.
    dev->setVertexLayout(kTL);
    dev->setTexture(0, noise);
    rs.depthEnable = false;
    rs.alphaFunc = SoftCompare::Greater;
    rs.alphaRef = 0x80;
    struct Cover {
        SoftRect r;
        int split, shortBy;
        bool blend, alphaTest;
    };
    for (const Cover &c : {Cover{{3, 4, 45, 40}, 17, 0, false, false}, Cover{{50, 4, 93, 40}, 25, 3, false, false},
                           Cover{{3, 44, 45, 79}, 20, 0, true, false}, Cover{{50, 44, 93, 79}, 20, 0, false, true}}) {
        dev->clear(&c.r, 1, true, false, 0xFF00C0A0, 1);
        rs.blendEnable = c.blend;
        rs.alphaTestEnable = c.alphaTest;
        const float x0 = c.r.left - 0.5f, xs = c.r.left + c.split - 0.5f, x1 = c.r.right - 0.5f;
        draw(SoftPrimitive::TriangleList, 2, quad(x0, c.r.top - 0.5f, xs, c.r.bottom - 0.5f, 0xFFFFFFFF));
        draw(SoftPrimitive::TriangleList, 2, quad(xs, c.r.top - 0.5f, x1, c.r.bottom - c.shortBy - 0.5f, 0xFFFFFFFF));
    }
    rs.blendEnable = rs.alphaTestEnable = false;
    EXPECT_EQ(dev->endScene(), SoftResult::Ok);
    const uint32_t *px = dev->backBuffer()->argb();
    std::vector<uint32_t> frame(px, px + kW * kH);
    SoftKernels::UseWide(true);
    return frame;
}

// Every blend, tinted blend and alpha-tested blend the kernels offer, over rows long and short enough to
// use each width of vector step and the scalar tail, gives the same pixels in the widest forms the
// processor has as in the SSE2 forms. Sources mix clear, opaque and part-transparent pixels, and runs of
// each.
TEST(SoftKernels, WideAndNarrowFormsAgreeOnEveryBlend) {
    using namespace SoftKernels;
    std::vector<uint32_t> src = Noise(80, 21), dst = Noise(80, 22), mask = Noise(80, 23);
    for (size_t i = 0; i < src.size(); ++i) {
        if (i % 7 == 0 || (i >= 16 && i < 32)) src[i] &= 0x00FFFFFFu; // clear, and a whole step of them
        if (i % 5 == 0 || (i >= 32 && i < 48)) src[i] |= 0xFF000000u; // opaque, and a whole step of them
        mask[i] = (mask[i] & 1) ? ~0u : 0u;
    }
    const bool had = UseWide(true);
    for (int s = 0; s < kFactorCount; ++s)
        for (int d = 0; d < kFactorCount; ++d)
            for (int n : {0, 3, 8, 15, 16, 23, 31, 37, 64, 80})
                for (int kind = 0; kind < 4; ++kind) {
                    SCOPED_TRACE(::testing::Message() << "s " << s << " d " << d << " n " << n << " kind " << kind);
                    std::vector<uint32_t> out[2] = {dst, dst};
                    for (int wide = 0; wide < 2; ++wide) {
                        UseWide(wide == 1);
                        if (kind == 3)
                            AlphaTestBlend(Factor(s), Factor(d))(out[wide].data(), src.data(), n, 0x80u, 0xFF000000u);
                        else if (kind == 2)
                            TintBlend(Factor(s), Factor(d))(out[wide].data(), src.data(), n, 0xC080FF40u, 0xFF000000u);
                        else
                            Blend(Factor(s), Factor(d), kind == 1)(out[wide].data(), src.data(), mask.data(), n,
                                                                   kind == 1 ? 0u : 0xFF000000u);
                    }
                    EXPECT_EQ(out[0], out[1]);
                }
    UseWide(had);
}

// The texture upload's kernels in both forms, at starts and lengths around every vector step, give what
// the per-pixel rules give: the swap of red and blue (also in place, and nothing written past the run),
// and the first clear pixel with an opaque neighbour, in rows with and without rows above and below.
TEST(SoftKernels, UploadKernelsFollowThePerPixelRules) {
    using namespace SoftKernels;
    const std::vector<uint32_t> src = Noise(112, 41);
    // Three rows of 40 in which about a pixel in four is opaque, and three in which about one in ten is
    // clear (the vector forms pass over opaque stretches without looking at the neighbours).
    std::vector<uint32_t> sparse = Noise(120, 43), dense = Noise(120, 47);
    for (uint32_t &p : sparse)
        p = (p >> 8) % 4 ? p & 0x00FFFFFFu : p | 0x01000000u;
    for (uint32_t &p : dense)
        p = (p >> 8) % 10 ? p | 0x01000000u : p & 0x00FFFFFFu;
    const auto alpha = [](const uint32_t *r, int c, int width) { return r && c >= 0 && c < width && r[c] >> 24; };
    const bool had = UseWide(true);
    for (int wide = 0; wide < 2; ++wide) {
        UseWide(wide == 1);
        for (int start : {0, 1, 3, 5})
            for (int n : {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 24, 31, 33, 64, 100}) {
                SCOPED_TRACE(::testing::Message() << "wide " << wide << " start " << start << " n " << n);
                std::vector<uint32_t> expected(src);
                for (int i = start; i < start + n; ++i) {
                    const uint32_t p = src[size_t(i)];
                    expected[size_t(i)] = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
                }
                std::vector<uint32_t> out(src), inPlace(src);
                SwapRedBlue(src.data() + start, out.data() + start, n);
                SwapRedBlue(inPlace.data() + start, inPlace.data() + start, n);
                EXPECT_EQ(out, expected);
                EXPECT_EQ(inPlace, expected);
            }
        for (const std::vector<uint32_t> *picture : {&sparse, &dense})
            for (int width : {1, 2, 5, 9, 10, 17, 40})
                for (int lines = 0; lines < 4; ++lines) { // bit 0: a row above, bit 1: a row below
                    const std::vector<uint32_t> &rows = *picture;
                    const uint32_t *above = lines & 1 ? rows.data() : nullptr, *row = rows.data() + 40;
                    const uint32_t *below = lines & 2 ? rows.data() + 80 : nullptr;
                    for (int from = 0; from <= width; ++from)
                        for (int to : {from, width / 2, width}) {
                            if (to < from) continue;
                            int want = to;
                            for (int x = from; x < to && want == to; ++x) {
                                bool near = alpha(row, x - 1, width) || alpha(row, x + 1, width);
                                for (int c = x - 1; c <= x + 1; ++c)
                                    near = near || alpha(above, c, width) || alpha(below, c, width);
                                if (row[x] >> 24 == 0 && near) want = x;
                            }
                            EXPECT_EQ(FindClearBesideOpaque(above, row, below, width, from, to), want)
                                << "wide " << wide << " dense " << (picture == &dense) << " width " << width
                                << " lines " << lines << " from " << from << " to " << to;
                        }
                }
    }
    UseWide(had);
}

TEST(SoftDeviceBands, BandedDrawingAndBothKernelFormsGiveTheSingleThreadFramePixelForPixel) {
    auto lib = SoftLibrary::Open(SoftFlavour::Nine);
    ASSERT_TRUE(lib);
    const std::vector<uint32_t> reference = BusyFrame(*lib, 1, false);
    ASSERT_FALSE(reference.empty());
    // The frame is busy: a frame that drew nothing would agree with anything.
    std::vector<uint32_t> colours(reference);
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 2000);
    struct Case {
        int threads;
        bool wide;
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{3, true}, Case{7, true}, Case{16, false}}) {
        const std::vector<uint32_t> frame = BusyFrame(*lib, c.threads, c.wide);
        ASSERT_EQ(frame.size(), reference.size());
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < frame.size(); ++i)
            if (frame[i] != reference[i] && differ++ == 0) first = i;
        EXPECT_EQ(differ, 0u) << c.threads << " threads, wide " << c.wide << ": first at x " << first % 97 << " y "
                              << first / 97;
    }
}

// A long scene: thousands of small draws that change texture, blend and transform from one to the next,
// and a batch of vertices larger than the bands keep at first. Banded, the recording outgrows its stores
// in the middle of the scene and what was recorded is drawn before it goes on, while the workers draw
// from it as it comes.
std::vector<uint32_t> LongFrame(SoftLibrary &lib, int threads) {
    constexpr int kW = 131, kH = 101;
    SoftPresentParams p;
    p.width = kW;
    p.height = kH;
    std::unique_ptr<SoftDevice> dev;
    EXPECT_EQ(lib.createDevice(p, dev), SoftResult::Ok);
    if (!dev) return {};
    dev->setDrawThreads(threads);
    std::shared_ptr<SoftTexture> textures[3];
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(dev->createTexture(16, 16, 1, SoftFormat::A8R8G8B8, SoftPool::Managed, false, textures[k]),
                  SoftResult::Ok);
        SoftLockedRect lr;
        EXPECT_EQ(textures[k]->lock(0, lr), SoftResult::Ok);
        const std::vector<uint32_t> px = Noise(16 * 16, 31u + k);
        for (int y = 0; y < 16; ++y)
            std::memcpy(lr.bits + y * lr.pitch, &px[static_cast<size_t>(y) * 16], 16 * 4u);
        EXPECT_EQ(textures[k]->unlock(0), SoftResult::Ok);
    }
    struct V {
        float x, y, z;
        uint32_t c;
        float u, v;
    };
    UsePixelSpace(*dev, kW, kH);
    dev->setVertexLayout(kVertexPosition | kVertexDiffuse | kVertexTex1);
    SoftRenderState &rs = dev->renderState();
    rs.cull = SoftCull::None;
    rs.blendEnable = true;
    rs.srcBlend = SoftBlend::SrcAlpha;
    EXPECT_EQ(dev->beginScene(), SoftResult::Ok);
    dev->clear(nullptr, 0, true, false, 0xFF204060, 1);
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < 3000; ++i) {
        dev->setTexture(0, textures[i % 3]);
        rs.destBlend = i % 5 == 0 ? SoftBlend::One : SoftBlend::InvSrcAlpha;
        dev->stage(0).magFilter = dev->stage(0).minFilter = i % 7 == 0 ? SoftFilter::Linear : SoftFilter::Point;
        const float a = static_cast<float>(next() % 628) / 100, c = std::cos(a), sn = std::sin(a);
        SoftMatrix world;
        world.m[0] = c;
        world.m[1] = sn;
        world.m[4] = -sn;
        world.m[5] = c;
        world.m[12] = static_cast<float>(next() % kW);
        world.m[13] = -static_cast<float>(next() % kH);
        dev->setTransform(SoftTransformKind::World, i % 4 == 0 ? world : SoftMatrix{});
        const float x = static_cast<float>(next() % kW) - 8.5f, y = -(static_cast<float>(next() % kH) - 8.5f);
        const uint32_t col = 0x80000000u | (next() & 0xFFFFFF);
        const std::vector<V> quad{{x, y, 0, col, 0, 0}, {x + 11, y, 0, col, 1, 0}, {x, y - 9, 0, col, 0, 1},
                                  {x + 11, y - 9, 0, col, 1, 1}};
        EXPECT_EQ(dev->draw(SoftPrimitive::TriangleStrip, 2, quad.data(), sizeof(V)), SoftResult::Ok);
    }
    // One batch of 12,000 triangles: more vertex bytes than the bands keep room for at first.
    dev->setTransform(SoftTransformKind::World, SoftMatrix{});
    std::vector<V> batch;
    for (int i = 0; i < 12000; ++i) {
        const float x = static_cast<float>(next() % kW), y = -static_cast<float>(next() % kH);
        const uint32_t col = 0x30000000u | (next() & 0xFFFFFF);
        batch.insert(batch.end(), {{x, y, 0, col, 0, 0}, {x + 5, y - 1, 0, col, 1, 0}, {x + 1, y - 6, 0, col, 0, 1}});
    }
    EXPECT_EQ(dev->draw(SoftPrimitive::TriangleList, 12000, batch.data(), sizeof(V)), SoftResult::Ok);
    EXPECT_EQ(dev->endScene(), SoftResult::Ok);
    const uint32_t *px = dev->backBuffer()->argb();
    return std::vector<uint32_t>(px, px + kW * kH);
}

// Devices draw with the threads the library is told to use, or with one per allowed core but one
// (at most eight) when told nothing; a process held to two cores draws on one thread.
TEST(SoftDeviceBands, DevicesTakeTheirDrawThreadsFromTheLibrary) {
    struct Count {
        int cores, threads;
    };
    for (const Count c : {Count{0, 1}, Count{1, 1}, Count{2, 1}, Count{3, 2}, Count{8, 7}, Count{9, 8}, Count{64, 8}})
        EXPECT_EQ(SoftLibrary::AutomaticDrawThreads(c.cores), c.threads) << c.cores << " cores";

    auto lib = SoftLibrary::Open(SoftFlavour::Nine);
    ASSERT_TRUE(lib);
    SoftPresentParams p;
    p.width = 64;
    p.height = 48;
    auto threadsOfNewDevice = [&] {
        std::unique_ptr<SoftDevice> dev;
        EXPECT_EQ(lib->createDevice(p, dev), SoftResult::Ok);
        return dev ? dev->drawThreads() : 0;
    };
    for (const Count c : {Count{3, 3}, Count{1, 1}, Count{99, SoftLibrary::kMaxDrawThreads}}) {
        SoftLibrary::SetDrawThreads(c.cores);
        EXPECT_EQ(threadsOfNewDevice(), c.threads) << c.cores << " asked";
    }

    SoftLibrary::SetDrawThreads(0);
    cpu_set_t mine;
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    EXPECT_EQ(threadsOfNewDevice(), SoftLibrary::AutomaticDrawThreads(CPU_COUNT(&mine)));
    if (CPU_COUNT(&mine) > 2) {
        cpu_set_t two;
        CPU_ZERO(&two);
        for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu)
            if (CPU_ISSET(cpu, &mine)) {
                CPU_SET(cpu, &two);
                ++kept;
            }
        ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
        EXPECT_EQ(threadsOfNewDevice(), 1);
        ASSERT_EQ(sched_setaffinity(0, sizeof mine, &mine), 0);
    }
}

TEST(SoftDeviceBands, ALongSceneThatOutgrowsTheRecordingDrawsAsOneThreadDrawsIt) {
    auto lib = SoftLibrary::Open(SoftFlavour::Nine);
    ASSERT_TRUE(lib);
    const std::vector<uint32_t> reference = LongFrame(*lib, 1);
    ASSERT_FALSE(reference.empty());
    std::vector<uint32_t> colours(reference);
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 5000);
    for (const int threads : {2, 5, 8}) {
        const std::vector<uint32_t> frame = LongFrame(*lib, threads);
        ASSERT_EQ(frame.size(), reference.size());
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < frame.size(); ++i)
            if (frame[i] != reference[i] && differ++ == 0) first = i;
        EXPECT_EQ(differ, 0u) << threads << " threads: first at x " << first % 131 << " y " << first / 131;
    }
}

} // namespace
