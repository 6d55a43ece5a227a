/*
 * Builds and combines the matrices that place, turn, scale and project points, with a few small
 * helpers for lengths, file sizes and text search. Both matrix sizes share one row-major product,
 * but they are used in opposite ways: a 4x4 matrix has its vector on the left, a 3x3 matrix on the
 * right. The signs and the places of the translation differ accordingly, so code can't be carried
 * from one kind to the other unchanged.
 */
#include "platform/MireMatrix.h"

#include "host/HostFiles.h"

#include <cmath>

namespace Mire {

namespace {

Vec3 Cross(const Vec3 &a, const Vec3 &b) {
    // The order of the arguments matters: swapping them reverses the result.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vec3 &a, const Vec3 &b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// out = left * right for n x n row-major matrices; out may be one of the inputs.
template <int N> void MultiplyRowMajor(const float *left, const float *right, float *out) {
    float product[N * N];
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < N; ++k)
                sum += left[r * N + k] * right[k * N + c];
            product[r * N + c] = sum;
        }
    for (int i = 0; i < N * N; ++i)
        out[i] = product[i];
}

// m := A * m for the affine matrix A with rows (a, b, c), (d, e, f), (0, 0, 1): every in-place 3x3
// operation puts the new operation last this way.
void Matrix3PreMultiply(Matrix3 &m, float a, float b, float c, float d, float e, float f) {
    Matrix3 left;
    Matrix3Identity(left);
    left.m[0] = a;
    left.m[1] = b;
    left.m[2] = c;
    left.m[3] = d;
    left.m[4] = e;
    left.m[5] = f;
    // Matrix3Multiply puts its second argument on the left, so this call gives left * m.
    Matrix3Multiply(m, left, m);
}

} // namespace

void MatrixIdentity(Matrix4 &out) {
    out = Matrix4{};
    out.m[0] = out.m[5] = out.m[10] = out.m[15] = 1.0f;
}

void MatrixMultiply(Matrix4 &out, const Matrix4 &left, const Matrix4 &right) {
    MultiplyRowMajor<4>(left.m, right.m, out.m);
}

void MatrixOrtho(Matrix4 &out, float width, float height, float zNear, float zFar) {
    out = Matrix4{};
    // x from -width / 2 to width / 2 maps to -1..1, and z from zNear to zFar maps to 0..1. With
    // zNear 1 and zFar 11, z = 1 gives 0.1 - 0.1 = 0 and z = 11 gives 1.1 - 0.1 = 1. Width, height
    // and the depth range must not be zero.
    out.m[0] = 2.0f / width;
    out.m[5] = 2.0f / height;
    out.m[10] = 1.0f / (zFar - zNear);
    out.m[14] = zNear / (zNear - zFar);
    out.m[15] = 1.0f;
}

void MatrixLookAt(const Vec3 &eye, const Vec3 &target, const Vec3 &up, Matrix4 &out) {
    Vec3 z{target.x - eye.x, target.y - eye.y, target.z - eye.z};
    Vec3Normalize(z);
    // If up is parallel to the viewing direction this product is zero, normalizing leaves it so,
    // and the view collapses; callers need another up there.
    Vec3 x = Cross(up, z);
    Vec3Normalize(x);
    // No normalizing is needed: z and x are perpendicular and of length 1.
    const Vec3 y = Cross(z, x);
    Matrix4 view;
    view.m[0] = x.x;
    view.m[4] = x.y;
    view.m[8] = x.z;
    view.m[1] = y.x;
    view.m[5] = y.y;
    view.m[9] = y.z;
    view.m[2] = z.x;
    view.m[6] = z.y;
    view.m[10] = z.z;
    // Moves the eye to the origin: for the eye itself, the rotated position and this offset cancel
    // out.
    view.m[12] = -Dot(x, eye);
    view.m[13] = -Dot(y, eye);
    view.m[14] = -Dot(z, eye);
    view.m[15] = 1.0f;
    out = view;
}

void MatrixTranslation(Matrix4 &out, float x, float y, float z) {
    MatrixIdentity(out);
    out.m[12] = x;
    out.m[13] = y;
    out.m[14] = z;
}

void MatrixRotationZ(Matrix4 &out, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    MatrixIdentity(out);
    out.m[0] = c;
    out.m[1] = s;
    out.m[4] = -s;
    out.m[5] = c;
}

void MatrixScaling(Matrix4 &out, float x, float y, float z) {
    out = Matrix4{};
    out.m[0] = x;
    out.m[5] = y;
    out.m[10] = z;
    out.m[15] = 1.0f;
}

void Vec3Normalize(Vec3 &v) {
    const float length = Sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
    // The test also fails for a NaN length, so such a vector stays as it is.
    if (length > 0.0f) {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
}

void Vec2Normalized(Vec2 &out, const Vec2 &in) {
    const float length = Sqrtf(in.x * in.x + in.y * in.y);
    if (length == 0.0f) {
        out = in;
        return;
    }
    out = Vec2{in.x / length, in.y / length};
}

void Matrix3Identity(Matrix3 &out) {
    out = Matrix3{};
    out.m[0] = out.m[4] = out.m[8] = 1.0f;
}

void Matrix3Multiply(const Matrix3 &a, const Matrix3 &b, Matrix3 &out) {
    MultiplyRowMajor<3>(b.m, a.m, out.m);
}

void Matrix3TransformVector(Vec3 &out, const Matrix3 &m, const Vec3 &in) {
    // The copy lets out be the same vector as in; otherwise the new x would be used in computing y
    // and z.
    const Vec3 v = in;
    out.x = m.m[0] * v.x + m.m[1] * v.y + m.m[2] * v.z;
    out.y = m.m[3] * v.x + m.m[4] * v.y + m.m[5] * v.z;
    out.z = m.m[6] * v.x + m.m[7] * v.y + m.m[8] * v.z;
}

void Matrix3Translate(Matrix3 &m, float tx, float ty) {
    Matrix3PreMultiply(m, 1.0f, 0.0f, tx, 0.0f, 1.0f, ty);
}

void Matrix3Rotate(Matrix3 &m, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // The sine signs suit column vectors: a quarter turn takes (1, 0) to (0, -1).
    Matrix3PreMultiply(m, c, s, 0.0f, -s, c, 0.0f);
}

void Matrix3Scale(Matrix3 &m, float sx, float sy) {
    // Scales the translation already in m as well: after a move by 10, a scale by 2 takes x = 1 to
    // 22, not 12.
    Matrix3PreMultiply(m, sx, 0.0f, 0.0f, 0.0f, sy, 0.0f);
}

float Sqrtf(float value) {
    return static_cast<float>(std::sqrt(static_cast<double>(value)));
}

int64_t GetFileSize(const char *path) {
    if (!path) return 0;
    const int64_t size = Host::FileSize(path);
    // A failure looks the same as an empty file to the caller.
    return size < 0 ? 0 : size;
}

int FindInString(const std::wstring &text, const wchar_t *s) {
    if (!s) return -1;
    // An empty s is found at position 0.
    const size_t at = text.find(s);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

} // namespace Mire
