// The picture behaviour every renderer shares: load modes, the alpha flag, the private pixel copy, settings,
// the 16-bit integer destinations, the piece walk with its source clipping, quadrilaterals over pieces and
// saving. A recording picture stands in for the renderer's textures and primitives.
#include "platform/KGraphic.h"

#include "platform/KImage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

class RecordingGraphic : public KGraphic {
public:
    struct Part {
        int texture;
        float tx0, ty0, tx1, ty1;
        DrawFrame frame;
        float x0, y0, x1, y1;
        bool blended;
        float alpha;
    };
    std::map<int, std::vector<uint32_t>> textures; // slot -> texels
    std::map<int, std::pair<int, int>> sizes;
    std::vector<Part> parts;
    std::vector<int> triangleTextures;
    std::vector<float> triangleUV;
    int stores = 0;
    bool square = false;
    // With direct set, textures are written in place, in the device's order, over what they held before.
    bool direct = false;
    std::vector<uint32_t> held;

    ~RecordingGraphic() override { releaseImage(); }

    bool createRenderTarget(int, int, bool, bool, bool) override { return false; }
    void beginRenderToTarget() override {}
    void endRenderToTarget() override {}
    bool isRenderTargetLost() override { return false; }
    bool copyFromBackBuffer(PixelFilter, bool, const KTileRecord *) override { return false; }
    void drawPoint(float, float, float, float, float, float) override {}
    void drawLine(float, float, float, float, float, float, float, float) override {}
    void drawRect(float, float, float, float, float, float, float, float) override {}
    void drawQuad(float, float, float, float, float, float, float, float, float, float, float,
                  float) override {}
    void drawImageTwoTextures(float, float, float, float, KGraphic *, float, float, float, float, float,
                              float, float, float, bool, bool) override {}
    float getTexelScaleX() override { return texWidth_[0]; }
    float getTexelScaleY() override { return texHeight_[0]; }

    uint32_t texel(int slot, int x, int y) { return textures[slot][size_t(y * sizes[slot].first + x)]; }

protected:
    void drawTexturePart(int texture, float tx0, float ty0, float tx1, float ty1, const DrawFrame &frame,
                         float x0, float y0, float x1, float y1, bool, bool, bool blended,
                         float alpha) override {
        parts.push_back({texture, tx0, ty0, tx1, ty1, frame, x0, y0, x1, y1, blended, alpha});
    }
    void drawTextureTriangles(int texture, const float *, const float *uv, int triangles) override {
        for (int i = 0; i < triangles; ++i)
            triangleTextures.push_back(texture);
        triangleUV.insert(triangleUV.end(), uv, uv + triangles * 6);
    }
    bool needsSquareTextures() const override { return square; }
    TexelTarget openTexture(int index, int width, int height) override {
        if (!direct) return {};
        held.assign(size_t(width) * size_t(height), 0xDEADBEEFu);
        sizes[index] = {width, height};
        return {held.data(), true, false};
    }
    void closeTexture(int index) override { textures[index] = held; }
    void storeTexture(int index, int width, int height, const uint32_t *rgba) override {
        ++stores;
        textures[index].assign(rgba, rgba + size_t(width) * size_t(height));
        sizes[index] = {width, height};
    }
    void storeMipLevel(int, int, int, const uint32_t *) override {}
    void releaseTexture(int index) override {
        textures.erase(index);
        sizes.erase(index);
    }
    bool readTexture(int index, std::vector<uint32_t> &rgba) override {
        if (!textures.count(index)) return false;
        rgba = textures[index];
        return true;
    }
    const char *logPrefix() const override { return "Test: "; }
};

// A small picture file made with the system's own encoder.
std::vector<unsigned char> EncodePicture(int w, int h, bool alpha, uint32_t (*pixel)(int x, int y)) {
    KImage image;
    image.adopt(w, h, alpha, KImage::allocPixels(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.pixels[y * w + x] = pixel(x, y);
    unsigned char *data = nullptr;
    size_t size = 0;
    EXPECT_TRUE(KImage::encodeToMemory(K_IMAGE_PNG, &data, &size, &image));
    std::vector<unsigned char> bytes(data, data + size);
    delete[] data;
    return bytes;
}

uint32_t Gradient(int x, int y) {
    return 0xFF000000u | uint32_t(x & 0xFF) | uint32_t(y & 0xFF) << 8;
}

TEST(GraphicLoad, ModesDecodeUploadAndRefusals) {
    const auto png = EncodePicture(100, 30, false, Gradient);

    RecordingGraphic once;
    ASSERT_TRUE(once.loadImageFromMemory("a.png", png.data(), png.size(), true, true, true));
    EXPECT_FALSE(once.hasAlpha()); // no alpha in the file and no colour key
    EXPECT_EQ(once.getPieceCount(), 1);
    EXPECT_TRUE(once.isLoaded());
    EXPECT_EQ(once.sizes[0], std::make_pair(128, 64)); // a plan's textures are at least 64 each way
    EXPECT_EQ(once.texel(0, 99, 29), Gradient(99, 29));

    RecordingGraphic twoSteps;
    ASSERT_TRUE(
        twoSteps.loadImageFromMemory("a.png", png.data(), png.size(), true, true, true, K_LOAD_DECODE));
    EXPECT_TRUE(twoSteps.textures.empty());
    EXPECT_TRUE(twoSteps.hasDecodedPicture());
    EXPECT_EQ(twoSteps.getWidth(), 100);
    ASSERT_TRUE(twoSteps.loadImageFromMemory(nullptr, nullptr, 0, true, true, true, K_LOAD_UPLOAD));
    EXPECT_FALSE(twoSteps.hasDecodedPicture());
    EXPECT_EQ(twoSteps.textures, once.textures);

    // Another upload without a new decode has nothing to send and leaves the textures alone.
    const int stores = twoSteps.stores;
    EXPECT_FALSE(twoSteps.loadImageFromMemory(nullptr, nullptr, 0, true, true, true, K_LOAD_UPLOAD));
    EXPECT_EQ(twoSteps.stores, stores);
    EXPECT_EQ(twoSteps.textures, once.textures);

    // A mode above 2 fails and changes nothing; a picture that doesn't decode leaves the picture released.
    EXPECT_FALSE(once.loadImageFromMemory("a.png", png.data(), png.size(), true, true, true, 3));
    EXPECT_EQ(once.getPieceCount(), 1);
    const unsigned char junk[] = {1, 2, 3, 4};
    EXPECT_FALSE(once.loadImageFromMemory("a.png", junk, sizeof(junk), true, true, true));
    EXPECT_EQ(once.getTextureCount(), 0);
    EXPECT_TRUE(once.textures.empty());

    // Untiled, on a device that takes non-square textures: no minimum of 64.
    RecordingGraphic whole;
    ASSERT_TRUE(whole.loadImageFromMemory("a.png", png.data(), png.size(), true, true, false));
    EXPECT_EQ(whole.sizes[0], std::make_pair(128, 32));
    EXPECT_FALSE(whole.isLoaded());
}

TEST(GraphicLoad, ColourKeyKeepsAlphaAndMaskGivesAlpha) {
    const auto png =
        EncodePicture(4, 2, false, [](int x, int) { return x == 0 ? 0xFF0000FFu : 0xFF00FF00u; });
    RecordingGraphic keyed;
    keyed.setColorKey(true, 0, 0, 255); // pure red
    ASSERT_TRUE(keyed.loadImageFromMemory("k.png", png.data(), png.size(), true, true, false));
    EXPECT_TRUE(keyed.hasAlpha());
    EXPECT_EQ(keyed.texel(0, 0, 0), 0x000000FFu); // transparent; the key is not applied to neighbours
    EXPECT_EQ(keyed.texel(0, 1, 0), 0xFF00FF00u);

    const auto mask =
        EncodePicture(4, 2, false, [](int x, int) { return x < 2 ? 0xFF000000u : 0xFF00FF00u; });
    RecordingGraphic masked;
    ASSERT_TRUE(masked.loadImageAndMaskFromMemory("c.png", png.data(), png.size(), "m.png", mask.data(),
                                                  mask.size(), true, false));
    EXPECT_TRUE(masked.hasAlpha());
    EXPECT_EQ(masked.texel(0, 2, 1) >> 24, 0xFFu);
    EXPECT_EQ(masked.texel(0, 1, 1) >> 24, 0u);
    // A mask of another size is refused like one that doesn't decode.
    const auto small = EncodePicture(2, 2, false, Gradient);
    EXPECT_FALSE(masked.loadImageAndMaskFromMemory("c.png", png.data(), png.size(), "m.png", small.data(),
                                                   small.size(), true, false));
    EXPECT_FALSE(masked.hasDecodedPicture());
}

TEST(GraphicLoad, PixelArrayIsCopiedAndRestoredFromTheCopy) {
    RecordingGraphic picture;
    {
        auto pixels = std::make_unique<uint32_t[]>(4 * 3);
        for (int i = 0; i < 12; ++i)
            pixels[size_t(i)] = 0xFF000000u | uint32_t(i);
        ASSERT_TRUE(picture.createFromPixelArray(pixels.get(), 4, 3, true, true, true));
    }                         // the caller frees its array at once
    picture.textures.clear(); // as if the device had lost them
    const int before = picture.stores;
    picture.restoreTextures(); // reads only the picture's own copy (the sanitizer would catch anything else)
    EXPECT_EQ(picture.stores, before + 1);
    EXPECT_EQ(picture.getPieceCount(), 1);
    EXPECT_EQ(picture.texel(0, 3, 2), 0xFF00000Bu);
    EXPECT_FALSE(picture.createFromPixelArray(nullptr, 4, 3, true, true, true));

    // A later load forgets the copy: restoring must not bring the old pixels back over the new picture.
    const auto png = EncodePicture(2, 2, false, Gradient);
    ASSERT_TRUE(picture.loadImageFromMemory("b.png", png.data(), png.size(), true, false, true));
    const int stores = picture.stores;
    picture.restoreTextures();
    EXPECT_EQ(picture.stores, stores);
}

TEST(GraphicLoad, PixelsHandedOverBecomeTheCopyRestoredFrom) {
    RecordingGraphic picture;
    std::vector<uint32_t> pixels(4 * 3);
    for (int i = 0; i < 12; ++i)
        pixels[size_t(i)] = 0xFF000000u | uint32_t(i);
    // Pixels of another count than width x height are refused and left with the caller.
    EXPECT_FALSE(picture.createFromPixels(std::move(pixels), 4, 4, true, true, false));
    ASSERT_EQ(pixels.size(), 12u);
    ASSERT_TRUE(picture.createFromPixels(std::move(pixels), 4, 3, true, true, false));
    EXPECT_EQ(picture.texel(0, 3, 2), 0xFF00000Bu);
    picture.textures.clear();
    const int before = picture.stores;
    picture.restoreTextures();
    EXPECT_EQ(picture.stores, before + 1);
    EXPECT_EQ(picture.texel(0, 1, 0), 0xFF000001u);
}

// A texture that held texels before (the device's kept texture, or the upload's own scratch) gets the
// picture's pieces and clear texels everywhere else, as a fresh one would: a whole picture smaller than
// its texture, and a caller's plan whose pieces overlap, come out of order and leave gaps in a texture.
TEST(GraphicLoad, TexelsThePiecesLeaveAreClearInAReusedTexture) {
    struct Case {
        int width, height;
        std::vector<KTileRecord> plan; // empty: the picture stored whole
    };
    const Case cases[] = {
        {50, 40, {}},
        {40, 30, {{20, 0, 40, 30, 0, 30, 2}, {0, 0, 24, 10, 0, 0, 0}, {0, 10, 10, 30, 0, 5, 40}}},
    };
    for (const Case &c : cases)
        for (bool direct : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " direct " << direct);
            std::vector<uint32_t> pixels(size_t(c.width) * size_t(c.height));
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = (i % 3 ? 0xFF000000u : 0u) | uint32_t(i * 2654435761u >> 8);
            std::vector<KTileRecord> plan = c.plan;
            if (!plan.empty()) plan.push_back({});
            RecordingGraphic picture;
            picture.direct = direct;
            // Fill the scratch with an opaque picture of the texture's size first.
            const std::vector<uint32_t> opaque(64 * 64, 0xFFFFFFFFu);
            ASSERT_TRUE(picture.createFromPixelArray(opaque.data(), 64, 64, true, true, false));
            ASSERT_TRUE(picture.createFromPixelArray(pixels.data(), c.width, c.height, true, true, !plan.empty(),
                                                     plan.empty() ? nullptr : plan.data()));
            ASSERT_EQ(picture.sizes[0], std::make_pair(64, 64));
            // What a texture cleared first holds.
            std::vector<uint32_t> expected(64 * 64, 0);
            const KTexelSource source{pixels.data(), nullptr, c.width, c.height, true, false, 0};
            if (plan.empty()) plan = {{0, 0, float(c.width), float(c.height), 0, 0, 0}, {}};
            for (size_t p = 0; p + 1 < plan.size(); ++p)
                prepareTexels(source, int(plan[p].x0), int(plan[p].y0), int(plan[p].x1), int(plan[p].y1),
                              expected.data(), 64, 64, int(plan[p].tx), int(plan[p].ty), direct);
            EXPECT_EQ(picture.textures[0], expected);
        }
}

TEST(GraphicSettings, ColourBlendWrapAndKey) {
    RecordingGraphic g;
    g.setDrawColor(2, -1, 0.5f, 1);
    EXPECT_EQ(std::vector<float>(g.getDrawColor(), g.getDrawColor() + 4),
              (std::vector<float>{1, 0, 0.5f, 1}));
    struct Blend {
        int mode, source, dest;
    };
    for (const Blend b : {Blend{0, 4, 1}, {1, 4, 5}, {2, 1, 5}, {3, 0, 5}, {4, 4, 1}, {5, 0, 9}}) {
        g.setBlendMode(b.mode);
        EXPECT_EQ(g.getBlendSource(), b.source) << b.mode;
        EXPECT_EQ(g.getBlendDest(), b.dest) << b.mode;
    }
    g.setBlendMode(7);
    EXPECT_EQ(g.getBlendSource(), 0);
    EXPECT_EQ(g.getBlendDest(), 9);
    g.setBlendFactors(2, 10);
    EXPECT_EQ(g.getBlendSource(), 2);
    EXPECT_EQ(g.getBlendDest(), 10);
    g.setBlendFactors(12, 12);
    EXPECT_EQ(g.getBlendSource(), KGraphic::K_SRC_ALPHA);
    EXPECT_EQ(g.getBlendDest(), KGraphic::K_ONE);
    g.setTextureWrapMode(2);
    g.setTextureWrapMode(5);
    EXPECT_EQ(g.getWrapMode(), 2);
    g.setColorKey(true, 0x11, 0x22, 0x33);
    EXPECT_EQ(g.getColorKey(), 0x112233u);
    g.setColorKey(false, 0x11, 0x22, 0x33);
    EXPECT_EQ(g.getColorKey(), 0u);
}

TEST(GraphicDraw, IntegerDestinationsAreSixteenBit) {
    RecordingGraphic g;
    const uint32_t px[4] = {~0u, ~0u, ~0u, ~0u};
    ASSERT_TRUE(g.createFromPixelArray(px, 2, 2, true, true, false));
    const int farRight = 40000;
    g.drawImageRect(0, 0, 2, 2, int16_t(farRight), 7, false, false);
    g.drawImageAlphaEx(0, 0, 2, 2, int16_t(farRight), 7, 0, 0, 1, false, false, 0, 0); // scale 0
    g.drawImageAlphaEx(0, 0, 2, 2, int16_t(farRight), 7, 0, 1, 0, false, false, 0, 0); // alpha 0
    ASSERT_EQ(g.parts.size(), 1u);
    EXPECT_EQ(g.parts[0].frame.pivotX + g.parts[0].x0, 40000 - 65536);
    EXPECT_EQ(g.parts[0].frame.pivotY + g.parts[0].y0, 7);
    EXPECT_FALSE(g.parts[0].blended);
}

TEST(GraphicDraw, TiledWalkClipsNegativeSourceCorner) {
    RecordingGraphic g;
    std::vector<uint32_t> px(200 * 100, 0xFFFFFFFFu);
    ASSERT_TRUE(g.createFromPixelArray(px.data(), 200, 100, true, false, true));
    g.drawImageAlphaSub(0, 0, 100, 50, 300, 400, false, false);
    g.drawImageAlphaSub(-10, 0, 100, 50, 300, 400, false, false);
    ASSERT_EQ(g.parts.size(), 2u);
    const auto &a = g.parts[0], &b = g.parts[1];
    EXPECT_EQ(a.frame.pivotX + a.x0, 300);
    EXPECT_EQ(b.frame.pivotX + b.x0, 310); // columns 0..99, ten pixels further right
    EXPECT_EQ(b.tx0, 0);
    EXPECT_EQ(b.tx1, 100);
    EXPECT_EQ(b.x1 - b.x0, 100);
    EXPECT_TRUE(b.blended);
    // Scale 0 or less draws nothing.
    g.drawImageTransformedSub(0, 0, 10, 10, 0, 0, 0, 0, false, false, 0, 0);
    EXPECT_EQ(g.parts.size(), 2u);
}

TEST(GraphicDraw, QuadrilateralOverEightHundredBySixHundredPieces) {
    RecordingGraphic g;
    std::vector<uint32_t> px(800 * 600, 0xFF808080u);
    ASSERT_TRUE(g.createFromPixelArray(px.data(), 800, 600, true, false, true));
    EXPECT_EQ(g.getPieceCount(), 7);
    EXPECT_EQ(g.getTextureCount(), 2);
    g.drawImageQuad(0, 0, 800, 0, 800, 600, 0, 600, 0, 0, 400, 0, 400, 300, 0, 300);
    ASSERT_FALSE(g.triangleTextures.empty());
    // Every texel position lies inside the drawn regions, never in a one-pixel guard row.
    for (size_t i = 0; i < g.triangleUV.size(); i += 2) {
        EXPECT_GE(g.triangleUV[i], 0);
        EXPECT_LE(g.triangleUV[i], 512);
        EXPECT_GE(g.triangleUV[i + 1], 0);
        EXPECT_LE(g.triangleUV[i + 1], 512);
    }
    float area = 0;
    for (size_t t = 0; t + 6 <= g.triangleUV.size(); t += 6) {
        const float *v = &g.triangleUV[t];
        area += std::abs((v[2] - v[0]) * (v[5] - v[1]) - (v[4] - v[0]) * (v[3] - v[1])) / 2;
    }
    EXPECT_NEAR(area, 800 * 600, 1);
}

TEST(GraphicSave, WritesPictureAndReportsUnwritableFile) {
    RecordingGraphic g;
    std::vector<uint32_t> px(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            px[size_t(y * 800 + x)] = Gradient(x, y);
    ASSERT_TRUE(g.createFromPixelArray(px.data(), 800, 600, true, false, true));
    const std::string dir = MireTest::MakeTempDir("save");
    ASSERT_TRUE(g.savePicture((dir + "/out.png").c_str(), K_IMAGE_PNG));
    const std::string bytes = MireTest::ReadFileBytes(dir + "/out.png");
    KImage back;
    ASSERT_TRUE(KImage::decodeFromMemory(K_IMAGE_PNG, reinterpret_cast<const unsigned char *>(bytes.data()),
                                         bytes.size(), &back));
    ASSERT_EQ(back.width, 800);
    ASSERT_EQ(back.height, 600);
    for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {511, 511}, {512, 421}, {733, 599}, {100, 599}})
        EXPECT_EQ(back.pixels[y * 800 + x], Gradient(x, y)) << x << "," << y;

    EXPECT_FALSE(g.savePicture((dir + "/missing/folder/out.png").c_str(), K_IMAGE_PNG));
    EXPECT_FALSE(g.savePicture((dir + "/out.gif").c_str(), K_IMAGE_GIF)); // the GIF codec doesn't encode
}

} // namespace
