// Mire::BaseGameObj: the base of every object that lives in a scene (sprites, animations, texts,
// effects, catchers, buttons, panels). It holds the object's place (centre, size, rotation, mirroring),
// colour and alpha, layers, parent and children, hit shape, mouse listener, timers and tweens, and its
// lifetime flags. A plain object draws nothing: it serves as a click area, a timer holder or a group
// parent. Once added to render the scene owns it; code ends its life with Destroy, never with delete.
// Main thread only.
#pragma once

#include "framework/MireTransform.h"
#include "objects/ObjHandle.h"
#include "objects/SceneTimer.h"
#include "platform/MireMatrix.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Mire {

class Graphics;
class ObjMouseListener;
class QuibScene;

// Even-odd crossing test of (x, y) against the polygon.
bool PointInPolygon(const std::vector<Vec2> &polygon, float x, float y);

class BaseGameObj {
public:
    explicit BaseGameObj(QuibScene *scene);
    virtual ~BaseGameObj();
    BaseGameObj(const BaseGameObj &) = delete;
    BaseGameObj &operator=(const BaseGameObj &) = delete;

    // Virtual operations, in slot order.
    virtual void SetPos(float x, float y);
    virtual void SetSize(float width, float height);
    virtual void SetMouseEnabled(bool enabled);
    // One update step: timed destroy, timers and the alpha pulse, at the object's clock t.
    virtual void Update(double t);
    // Once a frame: tweens, path and spin; ticks = elapsed time in 10 ms units.
    virtual void UpdateTweens(float ticks);
    virtual void Destroy();
    virtual void Resume() {}
    virtual void Pause() {}
    virtual void Draw(Graphics *g) { (void)g; }
    // Outlines for developers: drawn only while kDrawDebugOutlines is set, which the game never does.
    virtual void DrawDebug(Graphics *g) { (void)g; }
    static constexpr bool kDrawDebugOutlines = false;
    virtual void OnMoveDone() {}
    virtual void OnWayPointReached() {}
    virtual void OnNamedTimer(int timerId, const std::string &name) { (void)timerId, (void)name; }
    virtual void OnTimer(int timerId) { (void)timerId; }
    virtual void OnRotateDone() {}
    virtual void OnSizeTweenDone() {}
    virtual void OnFadeDone() {}
    virtual void OnColorTweenDone() {}
    virtual void SetBrightness(float factor) { (void)factor; }
    virtual void OnAddedToRender() {}
    virtual void OnRemoved() {}
    virtual void OnViewResized() {}

    // Place and look.
    void Setup(int layer, float x, float y, float width, float height);
    void ApplySize(float width, float height) { SetSize(width, height); }
    // Before the object is in its scene only stores the layer.
    void SetLayer(int layer);
    void SetRotation(float degrees);
    void SetMirror(bool mirrorX, bool mirrorY);
    void SetColor(int red, int green, int blue, int alpha);
    void SetColorRGBA(int red, int green, int blue, int alpha) { SetColor(red, green, blue, alpha); }
    void SetAlpha(int alpha) { SetColor(mRed, mGreen, mBlue, alpha); }
    void SetVisible(bool visible);
    // The glow: a second, additive white copy drawn over the object.
    void SetAdditive(bool on);
    // Drawing (not the hit test) is clipped to this view rectangle, given by its centre and size.
    void SetClipRect(float centreX, float centreY, float width, float height);
    // The hit test uses this view rectangle (centre and size) instead of the drawn bounds and shape.
    void SetHitRect(float centreX, float centreY, float width, float height);
    void ClearHitRect() { mHitRectEnabled = false; }
    void SetName(const std::string &name);
    std::string GetName() const;
    // Comma-separated decimals, u and v alternating, in local coordinates.
    void SetHitPolygon(const std::string &numbers);

    // Coordinates. Local coordinates run -1..1 across the unrotated, unmirrored object.
    Vec2 SceneToLocal(float x, float y) const;
    Vec2 LocalToScene(float u, float v) const;
    Vec2 SnapToPixelGrid(float u, float v) const;

    // Hierarchy.
    bool AttachToParent(BaseGameObj *parent, bool inheritRotation, bool inheritMirrorVisible, bool inheritColor,
                        bool ownedByParent, float u, float v);
    // An owned attach at (u, v), snapped to the parent's pixel grid.
    bool AttachToParentAt(BaseGameObj *parent, float u, float v, bool inheritRotation, bool inheritMirrorVisible,
                          bool inheritColor);
    void DetachFromParent();
    void UpdateChildPosition(BaseGameObj *child);
    // Re-places this object at its own local offset in its parent.
    void UpdateChildPosition() {
        if (mParent) mParent->UpdateChildPosition(this);
    }
    void ReleaseChildren();

    // Lifetime.
    void AddToRender(int guiLayer);
    void DestroyAfter(double seconds);
    // The object's clock: the top-layer clock in GUI layer 4, the GUI clock in layers 1..3 or with the
    // GUI-clock flag, else the scene clock.
    double GetTime() const;
    void RegisterFocusListener();
    bool IsDead() const { return mDead; }
    const ObjLifeToken &GetLifeToken() const { return mLifeToken; }

    // Timers on the object's clock.
    void SetTimer(double delay, int timerId);
    void SetNamedTimer(double delay, int timerId, const std::string &name);
    bool KillTimer(int timerId);
    void KillAllTimers() { mTimers.Clear(); }

    // Alpha pulse: alpha = trunc((high - low) * (sin(2 pi d (k1 + k2 d)) + 1) / 2 + low), d the time
    // since the start; runs until mAlphaPulse.active is cleared.
    void OscillateAlpha(int low, int high, float k1, float k2);

    // Mouse.
    void SetMouseListener(ObjMouseListener *listener);
    ObjMouseListener *GetMouseListener() const { return mMouseListener; }
    bool IsMouseActive() const { return mMouseEnabled && mMouseListener != nullptr; }
    void SetMouseBlocking(bool blocking);
    bool HitTest(float viewX, float viewY) const;
    // The window-pixel test of the scene's mouse delivery: inside the drawn bounds, then HitTest.
    bool HitTestWindow(float windowX, float windowY, float viewX, float viewY) const;

    // Tweens and paths.
    void FadeTo(int alpha, float seconds, int easing);
    void ColorTo(int red, int green, int blue, int alpha, float seconds);
    void SizeTo(float seconds, int easing, float width, float height);
    void RotateTo(float degrees, float seconds, int easing);
    void SlideTo(int easing, float seconds, float x, float y);
    float MoveTo(float speed, bool clearPath, float x, float y);
    void ClearPath();

    // The scene's draw step: screen rectangle and bounds, clip, cull, then Draw.
    void DrawObject(Graphics *g, float widgetWidth, float widgetHeight);

    QuibScene *mScene;
    int mDirectionCode = 0;
    unsigned mSerial = 0;
    bool mClipOption = true;
    std::wstring mTypeTag = L"BGO";
    std::wstring mName;
    float mX = 0, mY = 0;
    float mWidth = 50, mHeight = 50;
    float mHalfWidth = 25, mHalfHeight = 25;
    int mLayer = 0;
    int mDepth = 10000; // sort key of layers in sort mode 5: smaller is drawn later
    int mRed = 255, mGreen = 255, mBlue = 255, mAlpha = 255;
    bool mVisible = true;
    bool mDrawWhileSceneHidden = false;
    float mRotation = 0; // degrees, clockwise on screen
    float mSin = 0, mCos = 1;
    float mPivotU = 0, mPivotV = 0;
    bool mRotateAboutCentre = true;
    bool mMouseEnabled = false;
    Transform mTransform;
    float mScreenX = 0, mScreenY = 0, mScreenWidth = 0, mScreenHeight = 0;
    float mScreenHalfWidth = 0, mScreenHalfHeight = 0;
    float mBoundsX = 0, mBoundsY = 0, mBoundsWidth = 50, mBoundsHeight = 50;
    bool mCullOffscreen = true;
    std::vector<Vec2> mHitPolygon;
    // Alpha grid of a picture or atlas cell, column by column; owned by the resource record.
    const uint8_t *mPixelMask = nullptr;
    int mMaskWidth = 0, mMaskHeight = 0;
    std::vector<Vec2> mDefaultPolygon;
    bool mInScene = false;
    bool mHovered = false;
    bool mMirrorX = false, mMirrorY = false;
    float mSortFactor = 1.0f;
    bool mMovingAlongPath = false;
    bool mSnapAtPathEnd = true;
    float mLocalU = 0, mLocalV = 0;
    BaseGameObj *mParent = nullptr;
    std::vector<BaseGameObj *> mChildren;
    bool mInheritRotation = false;
    bool mInheritMirrorVisible = false;
    bool mInheritColor = false;
    bool mInheritAlphaOnly = false;
    bool mFollowHorizontalOnly = false;
    bool mOwnedByParent = false;
    int mGuiLayer = 0;
    int mRemovalGuiLayer = -1;
    float mStepDuration = 0.01f;
    bool mGlow = false;
    uint8_t mGlowStrength = 96;
    bool mMouseBlocking = false;
    bool mAdditiveBlend = false; // draw with additive blending
    Vec2 mPathTarget;
    Vec2 mPathVelocity; // per tick
    float mPathSpeed = 0;
    float mSpeedMultiplier = 1.0f;
    ObjHandle<BaseGameObj> mAnchor; // where the scene inserts the object
    bool mInsertAfterAnchor = true;
    float mClipLeft = 0, mClipTop = 0, mClipWidth = 0, mClipHeight = 0;
    bool mClipEnabled = false;
    bool mHitRectEnabled = false;
    float mHitRectLeft = 0, mHitRectTop = 0, mHitRectWidth = 0, mHitRectHeight = 0;

    struct Tween {
        bool active = false;
        float elapsed = 0, duration = 0;
        int easing = 0;
    };
    struct ColorTween : Tween {
        int start[3] = {}, target[3] = {};
    } mColorTween;
    struct FadeTween : Tween {
        int start = 0, target = 0;
    } mFadeTween;
    struct SizeTween : Tween {
        float startWidth = 0, startHeight = 0, targetWidth = 0, targetHeight = 0;
    } mSizeTween;
    struct SlideTween : Tween {
        int easingY = 0; // easing is the x axis's
        float startX = 0, startY = 0, targetX = 0, targetY = 0;
    } mSlideTween;
    struct RotationTween : Tween {
        float start = 0, target = 0;
    } mRotationTween;
    std::vector<Vec2> mWayPoints;
    std::vector<float> mWaySpeeds;
    float mSpinSpeed = 0; // degrees per tick
    struct AlphaPulse {
        bool active = false;
        int low = 0, high = 255;
        float k1 = 0, k2 = 0;
        double start = 0;
    } mAlphaPulse;
    ObjMouseListener *mMouseListener = nullptr;
    bool mPathLock = false;
    bool mTimedDestroy = false;
    double mDestroyTime = 0;
    bool mUsesGuiClock = false;
    SceneTimerList mTimers;
    bool mAddedToRender = false, mPendingAdd = false, mPendingRemove = false, mDead = false;
    float mHeading = 0; // degrees, 90 straight down
    int mId = 0;
    bool mButtonDisabled = false;

protected:
    void SetPathSegment(const Vec2 &target, float speed);
    void PathStep(float ticks);

private:
    ObjLifeToken mLifeToken;
};

// Free forms of the attach and conversion operations.
Vec2 ScenePointToObjectLocal(const BaseGameObj *obj, float x, float y);
void AttachChildAt(BaseGameObj *parent, BaseGameObj *child, bool inheritColor, float u, float v);
// Owned, at the child's present place, turning and mirroring with the parent but keeping its colour.
void AttachKeepingPosition(BaseGameObj *parent, BaseGameObj *child);

} // namespace Mire
