// Tile plans, texture sizes, texel preparation, the piece walk and triangle clipping of tiled pictures.
#include "platform/KGraphicTiling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

bool SameRecord(const KTileRecord &a, const KTileRecord &b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.textureIndex == b.textureIndex &&
           a.tx == b.tx && a.ty == b.ty;
}

std::vector<KTileRecord> Plan(uint32_t w, uint32_t h) {
    KTileRecord out[kMaxTiles + 1];
    const int n = computeTilePlan(w, h, out);
    return std::vector<KTileRecord>(out, out + n);
}

TEST(TilePlan, FixedAndSplitPlans) {
    struct Case {
        uint32_t w, h;
        std::vector<KTileRecord> expected;
    };
    const std::vector<Case> cases = {
        {800,
         600,
         {{0, 0, 512, 512, 0, 0, 0},
          {0, 511, 512, 600, 1, 0, 0},
          {511, 0, 800, 422, 1, 0, 90},
          {511, 421, 733, 600, 1, 290, 91},
          {511, 421, 733, 422, 1, 290, 90},
          {732, 421, 800, 600, 1, 290, 272},
          {732, 421, 800, 422, 1, 290, 271}}},
        {1024,
         768,
         {{0, 0, 512, 512, 0, 0, 0},
          {512, 0, 1024, 512, 1, 0, 0},
          {0, 512, 512, 768, 2, 0, 0},
          {512, 512, 1024, 768, 3, 0, 0}}},
        {2048, 1000, {{0, 0, 1024, 1000, 0, 0, 0}, {1024, 0, 2048, 1000, 1, 0, 0}}},
        {1500, 1024, {{0, 0, 1024, 1024, 0, 0, 0}, {1024, 0, 1500, 1024, 1, 0, 0}}},
        {600, 1500, {{0, 0, 600, 1024, 0, 0, 0}, {0, 1024, 600, 1500, 1, 0, 0}}},
        {800, 2048, {{0, 0, 800, 1024, 0, 0, 0}, {0, 1024, 800, 2048, 1, 0, 0}}},
        {2048, 1500, {{0, 0, 2048, 1500, 0, 0, 0}}},
        {4096, 1000, {{0, 0, 4096, 1000, 0, 0, 0}}},
        {3000, 500, {{0, 0, 3000, 500, 0, 0, 0}}},
        {1024, 1024, {{0, 0, 1024, 1024, 0, 0, 0}}},
        {800, 601, {{0, 0, 800, 601, 0, 0, 0}}},
    };
    for (const Case &c : cases) {
        const auto plan = Plan(c.w, c.h);
        ASSERT_EQ(plan.size(), c.expected.size()) << c.w << "x" << c.h;
        for (size_t i = 0; i < plan.size(); ++i)
            EXPECT_TRUE(SameRecord(plan[i], c.expected[i])) << c.w << "x" << c.h << " piece " << i;
    }
}

TEST(TilePlan, GridPlansCountAndCells) {
    struct Case {
        uint32_t w, h;
        size_t pieces;
    };
    for (const Case c : {Case{2048, 2048, 4}, {2048, 4096, 8}, {4096, 2048, 8}, {4096, 4096, 16}}) {
        const auto plan = Plan(c.w, c.h);
        ASSERT_EQ(plan.size(), c.pieces);
        const uint32_t across = c.w / 1024;
        for (size_t i = 0; i < plan.size(); ++i) {
            const KTileRecord expected = {float(i % across) * 1024,
                                          float(i / across) * 1024,
                                          float(i % across + 1) * 1024,
                                          float(i / across + 1) * 1024,
                                          uint32_t(i),
                                          0,
                                          0};
            EXPECT_TRUE(SameRecord(plan[i], expected)) << c.w << "x" << c.h << " piece " << i;
        }
    }
}

TEST(TilePlan, FixedPlansEndWithZeroRecord) {
    KTileRecord out[kMaxTiles + 1];
    for (auto [w, h] :
         {std::pair{800u, 600u}, {1024u, 768u}, {2048u, 1000u}, {3000u, 500u}, {4096u, 4096u}}) {
        const int n = computeTilePlan(w, h, out);
        EXPECT_TRUE(SameRecord(out[n], KTileRecord{})) << w << "x" << h;
        KTileRecord copy[kMaxTiles];
        EXPECT_EQ(copyTilePlan(out, copy), n);
    }
}

TEST(TilePlan, CallerPlanEndsAtFirstEmptyRecordAndAtThirtyTwo) {
    std::vector<KTileRecord> plan(40, KTileRecord{0, 0, 10, 10, 0, 0, 0});
    KTileRecord out[kMaxTiles];
    EXPECT_EQ(copyTilePlan(plan.data(), out), 32);
    plan[3] = {5, 0, 5, 10, 0, 0, 0}; // x1 not above x0 ends the plan
    EXPECT_EQ(copyTilePlan(plan.data(), out), 3);
}

TEST(TileTextures, CountSkipsIndexesFromThirtyOne) {
    const KTileRecord plan[] = {
        {0, 0, 1, 1, 2, 0, 0}, {0, 0, 1, 1, 31, 0, 0}, {0, 0, 1, 1, 0xFFFFFFFF, 0, 0}};
    EXPECT_EQ(countPlanTextures(plan, 1), 3);
    EXPECT_EQ(countPlanTextures(plan, 3), 3);
    const KTileRecord high[] = {{0, 0, 1, 1, 30, 0, 0}};
    EXPECT_EQ(countPlanTextures(high, 1), 31);
}

TEST(TileTextures, SizesOfPlansWholePicturesAndTargets) {
    int w, h;
    planTextureSize(100, 30, true, w, h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 128);
    planTextureSize(100, 30, false, w, h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 64);
    wholeTextureSize(100, 30, false, false, w, h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 32);
    wholeTextureSize(100, 30, false, true, w, h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 128);
    wholeTextureSize(3, 1, false, false, w, h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 1);
    renderTargetTextureSize(10, 300, false, w, h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 512);

    for (auto [n, p] : {std::pair{0u, 1u},
                        {1u, 1u},
                        {2u, 2u},
                        {3u, 4u},
                        {64u, 64u},
                        {65u, 128u},
                        {1u << 30, 1u << 30},
                        {(1u << 30) + 1, 1u << 30}})
        EXPECT_EQ(nextPowerOfTwo(n), p) << n;
}

TEST(TileTextures, EightHundredBySixHundredNeedsTwo512Textures) {
    const auto plan = Plan(800, 600);
    EXPECT_EQ(countPlanTextures(plan.data(), int(plan.size())), 2);
    int needW, needH, w, h;
    neededTextureSize(plan.data(), int(plan.size()), 0, needW, needH);
    EXPECT_EQ(needW, 512);
    EXPECT_EQ(needH, 512);
    neededTextureSize(plan.data(), int(plan.size()), 1, needW, needH);
    EXPECT_EQ(needW, 512); // piece 1: 512 wide at texel 0
    EXPECT_EQ(needH, 512); // piece 2: 422 high at texel 90
    planTextureSize(needW, needH, false, w, h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 512);
}

// Pixels in the picture layout: 0xAABBGGRR.
constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000;
constexpr uint32_t Clear(uint32_t rgb) {
    return rgb & 0xFFFFFF;
}

// The texels in the picture's order; every case also prepares them in the device's order, which must
// hold the same texels with red and blue trading places.
std::vector<uint32_t> Prepare(const KTexelSource &src) {
    std::vector<uint32_t> out(size_t(src.width * src.height), 0xDEADBEEF), argb = out;
    prepareTexels(src, 0, 0, src.width, src.height, out.data(), src.width, src.height, 0, 0);
    prepareTexels(src, 0, 0, src.width, src.height, argb.data(), src.width, src.height, 0, 0, true);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(argb[i], (out[i] & 0xFF00FF00u) | (out[i] & 0xFFu) << 16 | (out[i] >> 16 & 0xFFu)) << i;
    return out;
}

TEST(TexelPreparation, ColourSpreadsIntoTransparentTexels) {
    // Column: opaque red above, transparent blue in the middle, opaque green below: below wins.
    {
        const uint32_t px[] = {kRed, Clear(kBlue), kGreen};
        const auto out = Prepare({px, nullptr, 1, 3, true, false, 0});
        EXPECT_EQ(out[1], Clear(kGreen));
    }
    // Only above-left and below-right opaque: above-left is found first, below-right is not looked at.
    {
        const uint32_t px[] = {kRed, 0, 0, 0, 0, 0, 0, 0, kGreen};
        const auto out = Prepare({px, nullptr, 3, 3, true, false, 0});
        EXPECT_EQ(out[4], Clear(kRed));
    }
    // Nothing above or below: left, then right.
    {
        const uint32_t px[] = {Clear(kBlue), 0x00123456, kGreen};
        const auto out = Prepare({px, nullptr, 3, 1, true, false, 0});
        EXPECT_EQ(out[1], Clear(kGreen));
        EXPECT_EQ(out[0], Clear(kBlue)); // its right neighbour is transparent, green is two away
    }
    // A fully transparent picture keeps its own colours.
    {
        const uint32_t px[] = {0x00112233, 0x00445566, 0x00778899, 0x00AABBCC};
        const auto out = Prepare({px, nullptr, 2, 2, true, false, 0});
        EXPECT_EQ(out, std::vector<uint32_t>(px, px + 4));
    }
    // A long row, its clear pixels at both ends, side by side and across vector steps: each borrows the
    // colour of its left neighbour where that is opaque, else of its right one, else keeps its own.
    {
        std::vector<uint32_t> px(37);
        for (size_t x = 0; x < px.size(); ++x)
            px[x] = 0xFF000000u | uint32_t(x + 1);
        for (size_t x : {0, 5, 6, 17, 35, 36})
            px[x] = 0x00ABCDEFu;
        const auto out = Prepare({px.data(), nullptr, 37, 1, true, false, 0});
        for (size_t x = 0; x < px.size(); ++x) {
            uint32_t want = px[x];
            if (px[x] >> 24 == 0) {
                if (x > 0 && px[x - 1] >> 24)
                    want = Clear(px[x - 1]);
                else if (x + 1 < px.size() && px[x + 1] >> 24)
                    want = Clear(px[x + 1]);
            }
            EXPECT_EQ(out[x], want) << x;
        }
    }
    // The colour is taken from the picture as stored, not from an already spread neighbour.
    {
        const uint32_t px[] = {0x00000001, 0x00000002, kGreen};
        const auto out = Prepare({px, nullptr, 3, 1, true, false, 0});
        EXPECT_EQ(out[0], 0x00000001u);
        EXPECT_EQ(out[1], Clear(kGreen));
    }
}

TEST(TexelPreparation, ColourKeyMaskAndOpaqueCopy) {
    // setColorKey(true, 0, 0, 255) keys pure red: red in the low byte.
    const uint32_t key = (0u << 16) | (0u << 8) | 255u;
    const uint32_t px[] = {kRed, kGreen, kRed | 0x00000100, kBlue};
    auto out = Prepare({px, nullptr, 4, 1, true, true, key});
    EXPECT_EQ(out[0], Clear(kGreen)); // keyed, takes the colour of its right neighbour
    EXPECT_EQ(out[1], kGreen);
    EXPECT_EQ(out[2], kRed | 0x00000100); // one bit off the key stays
    // Without the alpha flag, pixels are copied as they are and the key is not applied.
    out = Prepare({px, nullptr, 4, 1, false, true, key});
    EXPECT_EQ(out, std::vector<uint32_t>(px, px + 4));

    // Mask: alpha from the mask's green byte, and that alpha decides which neighbour is opaque.
    const uint32_t colour[] = {kRed, kBlue, kGreen};
    const uint32_t mask[] = {0xFF000000, 0x0000FF00, 0x00008000};
    out = Prepare({colour, mask, 3, 1, true, false, 0});
    EXPECT_EQ(out[0], Clear(kBlue)); // mask says transparent: colour of the right neighbour
    EXPECT_EQ(out[1], 0xFF000000u | Clear(kBlue));
    EXPECT_EQ(out[2], 0x80000000u | Clear(kGreen));
}

TEST(TexelPreparation, RectangleGoesToTexelPositionAndNeighboursComeFromWholePicture) {
    // Piece (1, 0)-(2, 2) of a 2x2 picture into a 4x4 texture at texel (2, 1).
    const uint32_t px[] = {kRed, 0x00000000, kGreen, kBlue};
    std::vector<uint32_t> tex(16, 0);
    prepareTexels({px, nullptr, 2, 2, true, false, 0}, 1, 0, 2, 2, tex.data(), 4, 4, 2, 1);
    EXPECT_EQ(tex[1 * 4 + 2], Clear(kBlue)); // from the pixel below, in the picture
    EXPECT_EQ(tex[2 * 4 + 2], kBlue);
    int touched = 0;
    for (uint32_t t : tex)
        touched += t != 0;
    EXPECT_EQ(touched, 2);
}

std::vector<KTilePart> Walk(const std::vector<KTileRecord> &plan, float sx0, float sy0, float sx1, float sy1,
                            bool flipX = false, bool flipY = false) {
    KTilePart parts[kMaxTiles];
    const int n = walkTiledRect(plan.data(), int(plan.size()), sx0, sy0, sx1, sy1, flipX, flipY, parts);
    return std::vector<KTilePart>(parts, parts + n);
}

TEST(TileWalk, EightHundredBySixHundredDrawsFiveParts) {
    const auto parts = Walk(Plan(800, 600), 0, 0, 800, 600);
    struct Expected {
        int piece;
        float x, y, w, h, tx, ty;
    };
    const Expected expected[] = {{0, 0, 0, 512, 512, 0, 0},
                                 {2, 512, 0, 288, 422, 1, 90},
                                 {3, 512, 422, 221, 178, 291, 92},
                                 {5, 733, 422, 67, 178, 291, 273},
                                 {1, 0, 512, 512, 88, 0, 1}};
    ASSERT_EQ(parts.size(), 5u);
    float area = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const KTilePart &p = parts[i];
        const Expected &e = expected[i];
        EXPECT_EQ(p.piece, e.piece) << i;
        EXPECT_EQ(p.offsetX, e.x) << i;
        EXPECT_EQ(p.offsetY, e.y) << i;
        EXPECT_EQ(p.width, e.w) << i;
        EXPECT_EQ(p.height, e.h) << i;
        EXPECT_EQ(p.texX, e.tx) << i;
        EXPECT_EQ(p.texY, e.ty) << i;
        area += p.width * p.height;
    }
    EXPECT_EQ(area, 800.0f * 600.0f); // no overlap, no gap
}

TEST(TileWalk, SubRectangleFlipsAndEmptyPlaces) {
    const auto plan = Plan(1024, 768);
    // A rectangle across all four cells.
    auto parts = Walk(plan, 500, 500, 600, 520);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].texX, 500);
    EXPECT_EQ(parts[0].width, 12);
    EXPECT_EQ(parts[0].height, 12);
    EXPECT_EQ(parts[1].offsetX, 12);
    EXPECT_EQ(parts[1].texX, 0);
    EXPECT_EQ(parts[3].offsetY, 12);
    EXPECT_EQ(parts[3].height, 8);
    // Mirrored: the left part lands on the right.
    parts = Walk(plan, 500, 500, 600, 520, true, true);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].offsetX, 100 - 12);
    EXPECT_EQ(parts[0].offsetY, 20 - 12);
    EXPECT_EQ(parts[3].offsetX, 0);
    EXPECT_EQ(parts[3].offsetY, 0);
    // Beyond the picture nothing lies, so nothing is drawn there; the walk ends.
    parts = Walk(plan, 1000, 700, 2000, 900);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].width, 24);
    EXPECT_EQ(parts[0].height, 68);
    EXPECT_TRUE(Walk(plan, 2000, 0, 3000, 10).empty());
    EXPECT_TRUE(Walk({}, 0, 0, 10, 10).empty());
}

TEST(TileCover, QuadrilateralCoverSkipsGuardPieces) {
    const auto plan = Plan(800, 600);
    KTileRecord out[kMaxTiles];
    const int n = coverPictureWithTiles(int(plan.size()), plan.data(), 800, 600, out);
    ASSERT_EQ(n, 5);
    for (int i = 0; i < n; ++i) {
        EXPECT_GT(out[i].x1 - out[i].x0, 1) << i;
        EXPECT_GT(out[i].y1 - out[i].y0, 1) << i;
    }
    EXPECT_TRUE(SameRecord(out[2], KTileRecord{512, 422, 733, 600, 1, 291, 92}));
    EXPECT_EQ(coverPictureWithTiles(int(plan.size()), plan.data(), 800, 0, out), 0);
}

float Area(const float *t) {
    return std::fabs((t[2] - t[0]) * (t[5] - t[1]) - (t[4] - t[0]) * (t[3] - t[1])) / 2;
}

TEST(TriangleClip, ClippedAreaAndBounds) {
    struct Case {
        float tri[6];
        float rect[4];
        int minCount, maxCount;
        float area;
    };
    const Case cases[] = {
        {{1, 1, 9, 1, 1, 9}, {0, 0, 10, 10}, 1, 1, 32},                   // inside
        {{20, 20, 30, 20, 20, 30}, {0, 0, 10, 10}, 0, 0, 0},              // outside
        {{0, 0, 10, 0, 0, 10}, {0, 0, 10, 10}, 1, 1, 50},                 // on the borders counts as inside
        {{-100, -100, 300, -100, -100, 300}, {0, 0, 10, 10}, 2, 16, 100}, // covers the rectangle
        {{0, 0, 20, 0, 0, 20}, {0, 0, 10, 10}, 1, 16, 100},               // hypotenuse through the corner
        {{5, -5, 15, 5, 5, 15}, {0, 0, 10, 10}, 1, 16, 50},               // cut on two sides
    };
    for (const Case &c : cases) {
        float out[kMaxClippedTriangles * 6];
        const int n = clipTriangleToRect(c.tri[0], c.tri[1], c.tri[2], c.tri[3], c.tri[4], c.tri[5],
                                         c.rect[0], c.rect[1], c.rect[2], c.rect[3], out);
        EXPECT_GE(n, c.minCount);
        EXPECT_LE(n, c.maxCount);
        float area = 0;
        for (int i = 0; i < n; ++i) {
            area += Area(out + i * 6);
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(out[i * 6 + k * 2], c.rect[0] - 1e-4f);
                EXPECT_LE(out[i * 6 + k * 2], c.rect[2] + 1e-4f);
                EXPECT_GE(out[i * 6 + k * 2 + 1], c.rect[1] - 1e-4f);
                EXPECT_LE(out[i * 6 + k * 2 + 1], c.rect[3] + 1e-4f);
            }
        }
        EXPECT_NEAR(area, c.area, 1e-3f) << c.tri[0] << "," << c.tri[1];
    }
}

TEST(TriangleClip, InterpolationMapsCornersAndMidpoints) {
    const float uv[] = {0, 0, 100, 0, 0, 50};
    const float xy[] = {10, 20, 210, 20, 10, 120};
    const float d = triangleTwiceArea(uv);
    EXPECT_EQ(d, 5000);
    float x, y;
    for (int k = 0; k < 3; ++k) {
        interpolateTriangle(d, uv, uv[k * 2], uv[k * 2 + 1], xy, x, y);
        EXPECT_FLOAT_EQ(x, xy[k * 2]);
        EXPECT_FLOAT_EQ(y, xy[k * 2 + 1]);
    }
    interpolateTriangle(d, uv, 50, 25, xy, x, y);
    EXPECT_FLOAT_EQ(x, 110);
    EXPECT_FLOAT_EQ(y, 70);
}

} // namespace
