#include "framework/MireTransform.h"

namespace Mire {

Transform::Transform() {
    Matrix3Identity(mMatrix);
}

void Transform::MakeGeneral() {
    if (mGeneral) return;
    mGeneral = true;
    // The simple form is still pending in the matrix; fold it in before the first general operation.
    UpdateMatrix();
}

void Transform::UpdateMatrix() {
    // Only the simple form ever sets the flag, so a general transform keeps its matrix.
    if (!mDirty) return;
    mDirty = false;
    Matrix3Identity(mMatrix);
    mMatrix.m[2] = mPreX;
    mMatrix.m[5] = mPreY;
    if (mHasScale) {
        // A scaling stays simple only while the pre-translation is zero, so the order doesn't matter.
        mMatrix.m[0] = mScaleX;
        mMatrix.m[4] = mScaleY;
    } else if (mHasRotation) {
        Matrix3Rotate(mMatrix, mRotation);
    }
    if (mPostX != 0.0f || mPostY != 0.0f) Matrix3Translate(mMatrix, mPostX, mPostY);
}

bool Transform::Reset() {
    mDirty = true;
    mGeneral = false;
    mHasRotation = false;
    mHasScale = false;
    mPreX = mPreY = mPostX = mPostY = 0.0f;
    mScaleX = mScaleY = 1.0f;
    mRotation = 0.0f;
    return false;
}

void Transform::Translate(float x, float y) {
    if (mGeneral) {
        Matrix3Translate(mMatrix, x, y);
        return;
    }
    mDirty = true;
    if (mHasRotation || mHasScale) {
        mPostX += x;
        mPostY += y;
    } else {
        mPreX += x;
        mPreY += y;
    }
}

void Transform::RotateRad(float radians) {
    if (!mGeneral && !mHasScale) {
        mRotation += radians;
        mDirty = true;
        mHasRotation = true;
        return;
    }
    MakeGeneral();
    Matrix3Rotate(mMatrix, radians);
}

void Transform::RotateDeg(float degrees) {
    RotateRad(degrees * 3.1415927f / 180.0f);
}

void Transform::Scale(float sx, float sy) {
    const bool staysSimple = !mGeneral && !mHasRotation && mPreX == 0.0f && mPreY == 0.0f && !(sy < 0.0f) &&
                             (!(sx < 0.0f) || sx * mScaleX == -1.0f);
    if (staysSimple) {
        mDirty = true;
        mHasScale = true;
        mScaleX *= sx;
        mScaleY *= sy;
        return;
    }
    MakeGeneral();
    Matrix3Scale(mMatrix, sx, sy);
}

} // namespace Mire
