// Single-precision vector and matrix maths shared by the renderers, the drawing context and its
// transforms, and the game objects. 4x4 matrices take row vectors (p' = p * M, translation in
// elements 12..14); 3x3 matrices take column vectors (p' = M * p, translation in elements 2 and 5).
#pragma once

#include <cstdint>
#include <string>

namespace Mire {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Row-major: element r * 4 + c is row r, column c. A product A * B applies A first.
struct Matrix4 {
    float m[16] = {};
};

// Row-major: element r * 3 + c is row r, column c. Operations that change a matrix multiply it on
// the left, so the newest operation acts last.
struct Matrix3 {
    float m[9] = {};
};

// Every output may be one of the inputs: results are formed in a temporary first.
void MatrixIdentity(Matrix4 &out);
void MatrixMultiply(Matrix4 &out, const Matrix4 &left, const Matrix4 &right); // out = left * right
void MatrixOrtho(Matrix4 &out, float width, float height, float zNear, float zFar);
void MatrixLookAt(const Vec3 &eye, const Vec3 &target, const Vec3 &up, Matrix4 &out); // left-handed
void MatrixTranslation(Matrix4 &out, float x, float y, float z);
void MatrixRotationZ(Matrix4 &out, float radians); // maps (1, 0) to (cos, sin): clockwise with y down
void MatrixScaling(Matrix4 &out, float x, float y, float z);

void Vec3Normalize(Vec3 &v); // unchanged when its length is 0
void Vec2Normalized(Vec2 &out, const Vec2 &in);

void Matrix3Identity(Matrix3 &out);
void Matrix3Multiply(const Matrix3 &a, const Matrix3 &b, Matrix3 &out); // out = b * a
void Matrix3TransformVector(Vec3 &out, const Matrix3 &m, const Vec3 &in);
void Matrix3Translate(Matrix3 &m, float tx, float ty);
void Matrix3Rotate(Matrix3 &m, float radians); // maps (1, 0) to (cos, -sin): counter-clockwise with y down
void Matrix3Scale(Matrix3 &m, float sx, float sy);

float Sqrtf(float value);

// Size of the file in bytes; 0 when it can't be opened.
int64_t GetFileSize(const char *path);

// Position of the first occurrence of s in text, counting from 0; -1 when absent.
int FindInString(const std::wstring &text, const wchar_t *s);

} // namespace Mire
