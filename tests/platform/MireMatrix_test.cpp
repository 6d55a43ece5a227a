/*
 * Checks the 4x4 and 3x3 matrix helpers by sending points through finished matrices, then vector
 * normalizing, file sizes and substring search. The two matrix kinds follow opposite conventions:
 * the 4x4 takes a row vector and keeps its translation in m[12] to m[14], the 3x3 takes a column
 * vector and keeps it in m[2] and m[5]. The same positive angle therefore turns points in opposite
 * directions. The Apply overloads hide this difference, and ExpectNear allows for rounding.
 */
#include "platform/MireMatrix.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kHalfPi = 1.5707964f;

// A row vector (x, y, z, 1) times the matrix, the way the renderers use a 4x4 matrix.
Mire::Vec3 Apply(const Mire::Matrix4 &m, const Mire::Vec3 &p) {
    // No division by w follows, so the result is right only for matrices that leave w at 1; a
    // perspective matrix would fail here.
    const float w = p.x * m.m[3] + p.y * m.m[7] + p.z * m.m[11] + m.m[15];
    EXPECT_FLOAT_EQ(w, 1.0f);
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
            p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}

Mire::Vec3 Apply(const Mire::Matrix3 &m, float x, float y) {
    Mire::Vec3 out;
    // The third component of 1 lets the translation act, and it comes out as the 1 in the expected
    // vectors below.
    Mire::Matrix3TransformVector(out, m, Mire::Vec3{x, y, 1.0f});
    return out;
}

void ExpectNear(const Mire::Vec3 &got, const Mire::Vec3 &want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

TEST(Matrix4, WorkedExamples) {
    Mire::Matrix4 translate, rotate, product;
    Mire::MatrixTranslation(translate, 1, 0, 0);
    Mire::MatrixRotationZ(rotate, kHalfPi);
    // Translated first, then turned.
    Mire::MatrixMultiply(product, translate, rotate);
    ExpectNear(Apply(product, {0, 0, 0}), {0, 1, 0});
    // The other order turns the origin (a no-op) and then moves it.
    Mire::MatrixMultiply(product, rotate, translate);
    ExpectNear(Apply(product, {0, 0, 0}), {1, 0, 0});
    // A row vector turns (1, 0) to (cos, sin).
    ExpectNear(Apply(rotate, {1, 0, 0}), {0, 1, 0});

    Mire::Matrix4 ortho;
    Mire::MatrixOrtho(ortho, 800, 600, 0, 1);
    // The origin is the centre of the view, so half of 800 by 600 lands on the corner (1, 1).
    ExpectNear(Apply(ortho, {400, 300, 0}), {1, 1, 0});
    Mire::MatrixOrtho(ortho, 800, 600, 2, 6);
    // Depth maps near to 0 and far to 1: the scale is 1 / (6 - 2) = 0.25 and the offset -2 / (6 -
    // 2) = -0.5, so z = 6 gives 1.5 - 0.5 = 1.
    EXPECT_FLOAT_EQ(ortho.m[10], 0.25f);
    EXPECT_FLOAT_EQ(ortho.m[14], -0.5f);

    Mire::Matrix4 scale;
    Mire::MatrixScaling(scale, 2, 3, 4);
    ExpectNear(Apply(scale, {1, 1, 1}), {2, 3, 4});
    const float expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(scale.m[i], expected[i]) << i;
}

// Writing straight into the output would overwrite elements of a that later sums still need. Exact
// equality is fair here because both calls do the same arithmetic on the same inputs.
TEST(Matrix4, MultiplyMayWriteOverAnInput) {
    Mire::Matrix4 a, b, separate;
    Mire::MatrixTranslation(a, 1, 2, 3);
    Mire::MatrixRotationZ(b, 0.5f);
    Mire::MatrixMultiply(separate, a, b);
    Mire::MatrixMultiply(a, a, b);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a.m[i], separate.m[i]) << i;
}

TEST(Matrix4, LookAtIsTheLeftHandedView) {
    Mire::Matrix4 view;
    // Looking down +z from (0, 0, -5): the view is a plain move along z.
    Mire::MatrixLookAt({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, view);
    ExpectNear(Apply(view, {0, 0, 0}), {0, 0, 5});
    ExpectNear(Apply(view, {1, 2, 0}), {1, 2, 5});

    // Looking down +x from the origin: the target lands on the view's +z axis, world +z on its -x.
    Mire::MatrixLookAt({0, 0, 0}, {10, 0, 0}, {0, 1, 0}, view);
    ExpectNear(Apply(view, {10, 0, 0}), {0, 0, 10});
    // The view's x axis is up cross forward: (0, 1, 0) x (1, 0, 0) = (0, 0, -1), hence the -1.
    ExpectNear(Apply(view, {0, 0, 1}), {-1, 0, 0});
    ExpectNear(Apply(view, {0, 1, 0}), {0, 1, 0});
    EXPECT_EQ(view.m[3], 0.0f);
    EXPECT_EQ(view.m[7], 0.0f);
    EXPECT_EQ(view.m[11], 0.0f);
}

TEST(Vectors, Normalize) {
    Mire::Vec3 v{3, 0, 4};
    Mire::Vec3Normalize(v);
    ExpectNear(v, {0.6f, 0, 0.8f});
    Mire::Vec3 zero;
    Mire::Vec3Normalize(zero);
    ExpectNear(zero, {0, 0, 0});
    EXPECT_FALSE(std::isnan(zero.x));

    Mire::Vec2 out{9, 9};
    Mire::Vec2Normalized(out, Mire::Vec2{0, -2});
    EXPECT_FLOAT_EQ(out.x, 0.0f);
    EXPECT_FLOAT_EQ(out.y, -1.0f);
    // A zero vector has no direction and must give zeros, not NaN from 0 / 0. Here out still holds
    // (0, -1), so a call that left it unwritten would fail.
    Mire::Vec2Normalized(out, Mire::Vec2{0, 0});
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
    // Source and target are the same vector, so the length 13 must be taken before x is replaced.
    Mire::Vec2 inPlace{5, 12};
    Mire::Vec2Normalized(inPlace, inPlace);
    EXPECT_FLOAT_EQ(inPlace.x, 5.0f / 13.0f);
    EXPECT_FLOAT_EQ(inPlace.y, 12.0f / 13.0f);

    EXPECT_FLOAT_EQ(Mire::Sqrtf(2.25f), 1.5f);
}

TEST(Matrix3, OperationsActAfterTheOnesBefore) {
    Mire::Matrix3 m;
    Mire::Matrix3Identity(m);
    Mire::Matrix3Scale(m, 3, 3);
    Mire::Matrix3Translate(m, 2, 0);
    // (1, 0) is scaled to (3, 0) and then moved to (5, 0). Were the translation applied first, the
    // result would be (1 + 2) * 3 = 9.
    ExpectNear(Apply(m, 1, 0), {5, 0, 1});

    // A column vector turns (1, 0) to (cos, -sin): the opposite sense of the 4x4 rotation.
    Mire::Matrix3Identity(m);
    Mire::Matrix3Rotate(m, kHalfPi);
    ExpectNear(Apply(m, 1, 0), {0, -1, 1});
    Mire::Matrix3Translate(m, 10, 20);
    ExpectNear(Apply(m, 1, 0), {10, 19, 1});
    EXPECT_FLOAT_EQ(m.m[2], 10.0f);
    EXPECT_FLOAT_EQ(m.m[5], 20.0f);
}

TEST(Matrix3, MultiplyIsSecondTimesFirst) {
    Mire::Matrix3 a, b, out;
    Mire::Matrix3Identity(a);
    Mire::Matrix3Scale(a, 2, 2);
    Mire::Matrix3Identity(b);
    Mire::Matrix3Translate(b, 1, 0);
    // out = b * a: scale first, then translate.
    Mire::Matrix3Multiply(a, b, out);
    // (1, 1) becomes (2, 2) and then (3, 2); a * b would give (4, 2).
    ExpectNear(Apply(out, 1, 1), {3, 2, 1});
    Mire::Matrix3Multiply(a, b, a);
    ExpectNear(Apply(a, 1, 1), {3, 2, 1});

    // The vector is both input and output: (1, 2) gives 2 * 1 + 1 = 3 and 2 * 2 = 4, and y must be
    // computed from the old x and y.
    Mire::Vec3 v{1, 2, 1};
    Mire::Matrix3TransformVector(v, out, v);
    ExpectNear(v, {3, 4, 1});
}

TEST(FileSize, ExistingMissingAndEmpty) {
    const std::string dir = MireTest::MakeTempDir("filesize");
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/seven.bin", "1234567"));
    ASSERT_TRUE(MireTest::WriteFileBytes(dir + "/empty.bin", ""));
    EXPECT_EQ(Mire::GetFileSize((dir + "/seven.bin").c_str()), 7);
    EXPECT_EQ(Mire::GetFileSize((dir + "/empty.bin").c_str()), 0);
    // A missing file gives 0 just like an empty one, so the size alone cannot tell whether a file
    // exists.
    EXPECT_EQ(Mire::GetFileSize((dir + "/missing.bin").c_str()), 0);
}

// The result is a zero-based index, or -1 when nothing matches. In "a_px_px" the match at 2 wins
// over the one at 5, and a text shorter than the pattern, even an empty one, gives -1.
TEST(FindInString, FirstOccurrence) {
    struct Case {
        const wchar_t *text;
        const wchar_t *pattern;
        int expected;
    } cases[] = {
        {L"picture_px", L"px", 8}, {L"picture.png", L"px", -1}, {L"pxa_px", L"px", 0},
        {L"a_px_px", L"px", 2},    {L"p", L"px", -1},           {L"", L"px", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Mire::FindInString(c.text, c.pattern), c.expected) << c.text;
}

} // namespace
