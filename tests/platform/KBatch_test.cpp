// The vertex arithmetic every batch variant shares: quad corners, texture coordinates, colours, the
// perspective triangles (a corner at w = 0 can't be drawn) and the 3D range and slot rules.
#include "platform/KBatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Records what the shared code hands to the variant.
class RecordingBatch : public KBatch {
public:
    // The eight floats are x, y (or u, v) pairs for the corners in the order top left, top right,
    // bottom right, bottom left; one colour serves the whole quad.
    struct Quad {
        float xy[8], uv[8], rgba[4];
    };
    std::vector<Quad> quads;
    std::vector<std::vector<KBatchVertex>> triangles;
    bool storage = true;

    // Allocates nothing: it keeps the count and kind so the getters can report them, and refuses a
    // kind outside 0 to 2.
    bool reserveVertices(int count, int kind) override {
        if (kind < 0 || kind > 2) return false;
        capacity_ = count;
        kind_ = kind;
        return true;
    }
    void freeBuffer() override {}
    // Ends the batch without drawing, so the recorded quads stay available for checks.
    void flushQuads() override { begun_ = false; }
    void beginVertexUpdate() override {}
    void setVertex3D(int, float, float, float, float, float, float, float, float) override {}
    void endVertexUpdate() override {}
    void drawVertices3D(int, int, KGraphic *) override {}

    // Begins without a picture: white draw colour, the given texel scales.
    void beginForTest(float scaleX = 1, float scaleY = 1) {
        begun_ = true;
        texelScaleX_ = scaleX;
        texelScaleY_ = scaleY;
    }

protected:
    // The array parameters are really pointers into the caller's storage, so the values are copied
    // out before the call returns.
    void storeQuad(const float xy[8], const float uv[8], const float rgba[4]) override {
        Quad q;
        std::copy(xy, xy + 8, q.xy);
        std::copy(uv, uv + 8, q.uv);
        std::copy(rgba, rgba + 4, q.rgba);
        quads.push_back(q);
    }
    void storeTriangle(const KBatchVertex v[3], bool) override { triangles.emplace_back(v, v + 3); }
    bool hasStorage() const override { return storage; }
    void clearPending() override {}
};

TEST(BatchArithmetic, ReserveAndBegin) {
    RecordingBatch batch;
    EXPECT_TRUE(batch.reserveQuads(200));
    // A quad is two triangles of three vertices, so 200 quads need 200 * 6 = 1200.
    EXPECT_EQ(batch.getCapacity(), 1200);
    EXPECT_EQ(batch.getKind(), K_BATCH_DYNL);
    batch.beginQuads(nullptr);
    EXPECT_FALSE(batch.isBegun());
    // Nothing is added before the batch begins.
    batch.addRect(0, 0, 10, 10, 1, 1, 1, 1);
    batch.addQuadEx(0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1);
    EXPECT_TRUE(batch.quads.empty());
    EXPECT_TRUE(batch.triangles.empty());
}

TEST(BatchArithmetic, PerspectiveTriangleWithCornerAtInfinityIsSkipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float w1, w2, w3;
        bool stored;
    };
    for (const Case c : {Case{1, 1, 1, true},
                         {-2, 0.5f, 3, true},
                         {0, 1, 1, false},
                         {1, -0.0f, 1, false},
                         {1, 1, nan, false},
                         {inf, 1, 1, false}}) {
        // A fresh batch for each case keeps the count below at either 0 or 3, one triangle for
        // each of the three entry points.
        RecordingBatch batch;
        batch.beginForTest();
        batch.addQuadEx(0, 0, 1, 0, 0, 1, 10, 10, 0.5f, c.w1, 20, 10, 0.5f, c.w2, 10, 20, 0.5f, c.w3);
        batch.addQuadColored(0, 0, 1, 0, 0, 1, 10, 10, 0, c.w1, 1, 20, 10, 0, c.w2, 1, 10, 20, 0, c.w3, 1);
        batch.addQuadColoredEx(0, 0, 1, 0, 0, 1, 10, 10, 0, c.w1, 1, 1, 1, 20, 10, 0, c.w2, 1, 1, 1, 10, 20,
                               0, c.w3, 1, 1, 1);
        EXPECT_EQ(batch.triangles.size(), c.stored ? 3u : 0u) << c.w1 << " " << c.w2 << " " << c.w3;
    }
}

TEST(BatchArithmetic, PerspectiveCornersCarryTexelsAndColours) {
    RecordingBatch batch;
    batch.beginForTest(64, 32);
    // Three texel pairs come first, then x, y, z, w and intensity for each corner. Texels are
    // divided by the scales: corner 0 gives u = 32 / 64 and v = 16 / 32, both 0.5. Its w of 2 is
    // handed on separately and does not change u or v.
    batch.addQuadColored(32, 16, 64, 0, 0, 32, 1, 2, 0.25f, 2, 0.5f, 3, 4, 0.5f, 4, 1, 5, 6, 0.75f, 8, 0);
    ASSERT_EQ(batch.triangles.size(), 1u);
    const auto &v = batch.triangles[0];
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[0].v, 0.5f);
    EXPECT_FLOAT_EQ(v[1].u, 1.0f);
    EXPECT_FLOAT_EQ(v[2].v, 1.0f);
    EXPECT_FLOAT_EQ(v[0].r, 0.5f); // white draw colour times the intensity
    EXPECT_FLOAT_EQ(v[2].g, 0.0f);
    EXPECT_FLOAT_EQ(v[2].a, 1.0f); // alpha stays the draw colour's
    EXPECT_FLOAT_EQ(v[1].w, 4.0f);
    EXPECT_FLOAT_EQ(v[2].z, 0.75f);
}

// Compares four pairs, positions or texture coordinates; expected must hold eight values, as the
// index is unchecked. The tolerance absorbs rounding from the rotation and scaling.
void ExpectCorners(const float *got, const std::vector<float> &expected) {
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(got[i], expected[size_t(i)], 1e-3f) << "coordinate " << i;
}

TEST(BatchArithmetic, TransformedCorners) {
    float out[8];
    // Unscaled, unturned: the rectangle at (x, y).
    KBatch::transformedCorners(0, 0, 40, 20, 100, 50, 0, 1, 0, 0, out);
    ExpectCorners(out, {100, 50, 140, 50, 140, 70, 100, 70});
    // Scale 2 about the middle.
    KBatch::transformedCorners(0, 0, 40, 20, 100, 50, 0, 2, 0, 0, out);
    // The middle is (120, 60); the half size of 20 x 10 doubles to 40 x 20, giving x from 80 to
    // 160 and y from 40 to 80.
    ExpectCorners(out, {80, 40, 160, 40, 160, 80, 80, 80});
    // Scale 2 about a pivot moved by the centre offset (the top-left corner).
    KBatch::transformedCorners(0, 0, 40, 20, 100, 50, 0, 2, -20, -10, out);
    // The offset moves the pivot from (120, 60) to (100, 50), so that corner stays put and the
    // opposite one lands at (180, 90).
    ExpectCorners(out, {100, 50, 180, 50, 180, 90, 100, 90});
    // 90 degrees counter-clockwise on screen: the top edge becomes the left edge.
    KBatch::transformedCorners(0, 0, 40, 20, 100, 50, 90, 1, 0, 0, out);
    // About (120, 60) an offset (dx, dy) becomes (dy, -dx): the top left corner's (-20, -10) turns
    // into (-10, 20), which is (110, 80).
    ExpectCorners(out, {110, 80, 110, 40, 130, 40, 130, 80});
}

TEST(BatchArithmetic, ImageQuadsTexelScalesFlipsAndRefusals) {
    RecordingBatch batch;
    batch.beginForTest(128, 64);
    batch.drawImageRect(0, 0, 64, 32, 10, 20, false, false);
    batch.drawImageRect(0, 0, 64, 32, 10, 20, true, true);
    batch.drawImageAlphaEx(0, 0, 64, 32, 10, 20, 0, 0, 1, false, false, 0, 0); // scale 0
    batch.drawImageAlphaEx(0, 0, 64, 32, 10, 20, 0, 1, 0, false, false, 0, 0); // alpha 0
    batch.addImageStretch(0, 0, 64, 32, 10, 20, -1, 1, 0, 0);
    batch.drawImageAlphaEx(0, 0, 64, 32, 10, 20, 0, 1, 0.5f, false, false, 0, 0);
    // Of the six calls, those with scale 0, alpha 0 and the -1 stretch store nothing. The alpha of
    // 0.5 checked on the third quad shows that it came from the last call.
    ASSERT_EQ(batch.quads.size(), 3u);
    const auto &plain = batch.quads[0];
    ExpectCorners(plain.xy, {10, 20, 74, 20, 74, 52, 10, 52});
    ExpectCorners(plain.uv, {0, 0, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f});
    // Flipping both ways swaps the texture coordinates between opposite corners, so the first
    // corner now samples (64 / 128, 32 / 64).
    ExpectCorners(batch.quads[1].uv, {0.5f, 0.5f, 0, 0.5f, 0, 0, 0.5f, 0});
    EXPECT_FLOAT_EQ(batch.quads[2].rgba[3], 0.5f);
}

TEST(BatchArithmetic, PackedColoursSlotsAndRanges) {
    // The bytes run alpha, red, green, blue from the top. 0.5 * 255 = 127.5 is cut to 127 (7F),
    // not rounded up.
    EXPECT_EQ(KBatch::packColor(1, 0.5f, 0, 1), 0xFFFF7F00u);
    // Channels are clamped to 0..1 before packing, so 2 gives FF and -1 gives 00 instead of
    // spilling into neighbouring bytes.
    EXPECT_EQ(KBatch::packColor(2, -1, 0, 0.5f), 0x7FFF0000u);
    // The first and third slots of each triangle trade places and the middle one stays, which
    // reverses the winding; slot 5 goes to 3, within its own triangle.
    EXPECT_EQ(KBatch::reversedTriangleSlot(0), 2);
    EXPECT_EQ(KBatch::reversedTriangleSlot(1), 1);
    EXPECT_EQ(KBatch::reversedTriangleSlot(2), 0);
    EXPECT_EQ(KBatch::reversedTriangleSlot(4), 4);
    EXPECT_EQ(KBatch::reversedTriangleSlot(5), 3);

    struct Case {
        int first, count, capacity;
        bool draws;
        int outFirst, outCount;
    };
    // A negative start moves to 0 without shortening the count: -5, 10 becomes 0, 10, then is cut
    // to the capacity of 6. A start at the capacity, a zero count or a zero capacity draws
    // nothing.
    for (const Case c : {Case{-5, 10, 6, true, 0, 6},
                         {2, 3, 6, true, 2, 3},
                         {6, 3, 6, false, 6, 3},
                         {4, 0, 6, false, 4, 0},
                         {0, 9, 0, false, 0, 9}}) {
        // clampDrawRange changes its first two arguments in place, so it works on copies and the
        // case keeps its input for the message.
        int first = c.first, count = c.count;
        EXPECT_EQ(KBatch::clampDrawRange(first, count, c.capacity), c.draws) << c.first << "," << c.count;
        // After a refusal only the return value is checked; the two output numbers in those cases
        // are not compared.
        if (c.draws) {
            EXPECT_EQ(first, c.outFirst);
            EXPECT_EQ(count, c.outCount);
        }
    }
}

} // namespace
