#include "framework/MireTransform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Mire::Vec3 Map(Mire::Transform &t, float x, float y) {
    t.UpdateMatrix();
    Mire::Vec3 out;
    Mire::Matrix3TransformVector(out, t.GetMatrix(), Mire::Vec3{x, y, 1.0f});
    return out;
}

void ExpectMaps(Mire::Transform &t, float x, float y, float wantX, float wantY) {
    const Mire::Vec3 p = Map(t, x, y);
    EXPECT_NEAR(p.x, wantX, 1e-5f);
    EXPECT_NEAR(p.y, wantY, 1e-5f);
}

void ExpectMatrixNear(const Mire::Matrix3 &got, const Mire::Matrix3 &want) {
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(got.m[i], want.m[i], 1e-5f) << "element " << i;
}

// Builds the exact product of the same operations, newest on the left, to compare with the transform.
struct Exact {
    Mire::Matrix3 m;
    Exact() { Mire::Matrix3Identity(m); }
};

TEST(Transform, SimpleAndGeneralForms) {
    struct Step {
        char op; // 't' translate, 'r' rotate degrees, 's' scale
        float a, b;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        bool general;
        float inX, inY, outX, outY;
    } cases[] = {
        {"translate then turn", {{'t', 5, 0}, {'r', 90, 0}}, false, 0, 0, 0, -5},
        {"turn then translate", {{'r', 90, 0}, {'t', 5, 0}}, false, 0, 0, 5, 0},
        {"scale then turn", {{'s', 2, 2}, {'r', 30, 0}}, true, 1, 0, 1.7320508f, -1},
        {"mirror on a new transform", {{'s', -1, 1}}, false, 3, 4, -3, 4},
        {"negative scale other than a flip", {{'s', -2, 1}}, true, 3, 4, -6, 4},
        {"negative y scale", {{'s', 1, -1}}, true, 3, 4, 3, -4},
        {"translate then scale", {{'t', 3, 4}, {'s', 2, 2}}, true, 0, 0, 6, 8},
        {"turn then scale", {{'r', 90, 0}, {'s', 2, 1}}, true, 1, 0, 0, -1},
        {"scale then translate", {{'s', 2, 3}, {'t', 10, 20}}, false, 1, 1, 12, 23},
        {"stretched picture", {{'s', 2, 0.5f}, {'t', 50, 25}}, false, -25, -50, 0, 0},
        {"translations add up", {{'t', 1, 2}, {'t', 3, 4}}, false, 0, 0, 4, 6},
        {"back to zero allows a simple scale", {{'t', 1, 1}, {'t', -1, -1}, {'s', 2, 2}}, false, 1, 1, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Mire::Transform t;
        Exact exact;
        for (const Step &s : c.steps) {
            if (s.op == 't') {
                t.Translate(s.a, s.b);
                Mire::Matrix3Translate(exact.m, s.a, s.b);
            } else if (s.op == 'r') {
                t.RotateDeg(s.a);
                Mire::Matrix3Rotate(exact.m, s.a * 3.1415927f / 180.0f);
            } else {
                t.Scale(s.a, s.b);
                Mire::Matrix3Scale(exact.m, s.a, s.b);
            }
        }
        EXPECT_EQ(t.IsGeneral(), c.general);
        ExpectMaps(t, c.inX, c.inY, c.outX, c.outY);
        // Each of these sequences is one the simple form represents exactly.
        ExpectMatrixNear(t.GetMatrix(), exact.m);
    }
}

TEST(Transform, SimpleFormFoldsLaterRotationsIntoOne) {
    // Rotate, translate, rotate: both turns happen about the same point, then the translation.
    Mire::Transform t;
    t.RotateDeg(45);
    t.Translate(10, 0);
    t.RotateDeg(45);
    EXPECT_FALSE(t.IsGeneral());
    ExpectMaps(t, 1, 0, 10.0f, -1.0f);

    // A second flip is not the "flip back" case: the product is 1, not -1.
    Mire::Transform flip;
    flip.Scale(-1, 1);
    flip.Scale(-1, 1);
    EXPECT_TRUE(flip.IsGeneral());
    ExpectMaps(flip, 3, 4, 3.0f, 4.0f);
}

TEST(Transform, GeneralFormKeepsThePendingSimpleForm) {
    // The switch to the general form must start from what the simple form held, built or not.
    Mire::Transform t;
    t.Scale(2, 2);
    t.Translate(1, 0);
    t.RotateDeg(90);
    ASSERT_TRUE(t.IsGeneral());
    ExpectMaps(t, 1, 0, 0.0f, -3.0f); // (1,0) -> (2,0) -> (3,0) -> turned to (0,-3)
    t.Translate(0, 3);
    ExpectMaps(t, 1, 0, 0.0f, 0.0f);
}

TEST(Transform, ResetGivesBackTheIdentity) {
    Mire::Transform t;
    t.Translate(3, 4);
    t.Scale(2, 2);
    ASSERT_TRUE(t.IsGeneral());
    EXPECT_FALSE(t.Reset());
    EXPECT_FALSE(t.IsGeneral());
    t.UpdateMatrix();
    Mire::Matrix3 identity;
    Mire::Matrix3Identity(identity);
    ExpectMatrixNear(t.GetMatrix(), identity);
    // And it is simple again.
    t.Scale(-1, 1);
    EXPECT_FALSE(t.IsGeneral());
}

} // namespace
