// The 2D transform of a drawing call or a game object: translations, rotations and scalings kept in a
// cheap simple form (pre-translation, one rotation or one scaling, post-translation) until an operation
// needs a full 3x3 matrix product. Owned by value by its user (drawing context, game object, emitter).
#pragma once

#include "platform/MireMatrix.h"

namespace Mire {

class Transform {
public:
    Transform();
    virtual ~Transform() = default;

    // Switches for good (until Reset) to the form in which every operation multiplies the matrix.
    virtual void MakeGeneral();
    // Rebuilds the matrix from the simple form when it changed; call before reading the matrix.
    virtual void UpdateMatrix();
    // Back to the state of a new transform; returns false.
    virtual bool Reset();
    // Each operation applies after the ones before it.
    virtual void Translate(float x, float y);
    virtual void RotateRad(float radians);
    virtual void RotateDeg(float degrees);
    virtual void Scale(float sx, float sy);

    // Maps column vectors (x, y, 1); current only after UpdateMatrix.
    const Matrix3 &GetMatrix() const { return mMatrix; }
    bool IsGeneral() const { return mGeneral; }

private:
    Matrix3 mMatrix;
    bool mDirty = true;
    bool mGeneral = false;
    bool mHasRotation = false;
    bool mHasScale = false;
    float mPreX = 0.0f, mPreY = 0.0f;
    float mPostX = 0.0f, mPostY = 0.0f;
    float mScaleX = 1.0f, mScaleY = 1.0f;
    float mRotation = 0.0f; // radians
};

} // namespace Mire
