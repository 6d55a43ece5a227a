// Mire::MotionCatcher: an invisible hot zone over part of a scene through which the player's clicks
// reach the scene's script. It changes the cursor while the pointer is over it and reports entering,
// leaving and pressing by its name to its listener; without a listener the close-up catcher
// (Mire::MotionCatcherCloseUpper) opens its close-up and the teleport catcher (Mire::MotionCatcherTeleport)
// changes the scene. The catcher is its own mouse listener and lives in its scene's layers; its
// entrance sparkle is an owned child. Main thread only.
#pragma once

#include "objects/BaseGameObj.h"
#include "objects/ObjMouseListener.h"

#include <string>

namespace Mire {

class MagicParticleEffect;
class MotionCatcherEventListener;

// Implemented by the hidden-object scene base: a press on one of its catchers is taken by the scene and
// counts as no miss-click.
class CatcherClickMark {
public:
    virtual ~CatcherClickMark() = default;
    virtual void MarkCatcherClick() = 0;
};

class MotionCatcher : public BaseGameObj, public LeftClickListener {
public:
    MotionCatcher(QuibScene *scene, const std::wstring &glintName, MotionCatcherEventListener *listener,
                  const std::string &name, int motionKind, float arrowRotation, bool sparkle);
    ~MotionCatcher() override;

    // Virtual operations added, in slot order.
    virtual void OnDrag(float progress) { (void)progress; }
    // The catcher's own action when it has no listener.
    virtual void OnActivate(bool success) { (void)success; }
    // The cursor animation id of the cursor kind; sets the hot spot.
    virtual std::string GetCursorName();

    void UpdateTweens(float ticks) override;
    void Destroy() override;
    void Draw(Graphics *g) override { (void)g; }
    void OnTimer(int timerId) override;
    void OnAddedToRender() override;

    void OnMouseDrag(BaseGameObj *obj, float x, float y) override { (void)obj, (void)x, (void)y; }
    void OnLeftMouseUp(BaseGameObj *obj, float x, float y) override { (void)obj, (void)x, (void)y; }
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;
    void OnLeftMouseDown(BaseGameObj *obj, float x, float y) override;

    void Enable();
    // The scenes' DisableCatcher passes noMouse true.
    void Disable(bool noMouse);
    void RemoveGlint();
    // Entering and leaving no longer change the cursor.
    void KeepCursor() { mCursorFlag = false; }
    void DisableCursorChange() { KeepCursor(); }
    // Acts as if the player clicked it, when it is in play and has a mouse listener.
    static void SimulateClick(MotionCatcher *catcher);
    bool IsDisabled() const { return mDisabled; }
    MagicParticleEffect *GetEntranceEffect() const { return mEntranceEffect.Get(); }

    std::string mCatcherName;
    std::wstring mGlintName; // the close-up its glint point belongs to; empty for the scene
    MotionCatcherEventListener *mListener = nullptr;
    int mMotionKind = 1;
    float mArrowRotation = 0;
    int mCursorKind = 3; // 0 zoom, 1 walk, 2 arrow-work, 3 work, 4 take, 5 back
    int mWalkDirection = 2;
    float mHotSpotX = 28, mHotSpotY = 29;
    std::wstring mLeaveCursor = L"ANIM_CURSOR_ARROW";
    bool mCursorFlag = true;
    bool mGlintFlag = true;
    bool mSparkle = true;
    bool mCloseUpFlag = false;
    bool mHoEntrance = false;
    bool mIndoor = false;
    Vec2 mGlintPoint; // normalised local coordinates
    bool mDisabled = false;
    std::wstring mHintFrom, mHintTo;
    int mModeSeen = 0;

protected:
    void AddGlintPoint();
    void RemoveGlintPoint();

private:
    ObjHandle<MagicParticleEffect> mEntranceEffect;
};

class MotionCatcherCloseUpper : public MotionCatcher {
public:
    MotionCatcherCloseUpper(QuibScene *scene, const std::wstring &glintName, const std::wstring &closeUpId,
                            MotionCatcherEventListener *listener, float arrowRotation, bool noFrame,
                            const std::string &frameType, const std::string &name, int motionKind);
    void OnActivate(bool success) override;

    std::wstring mCloseUpId;
    std::string mFrameType;
    bool mNoFrame = false;
};

class MotionCatcherTeleport : public MotionCatcher {
public:
    MotionCatcherTeleport(QuibScene *scene, const std::wstring &glintName, int walkDirection,
                          const std::wstring &targetSceneId, bool hoEntrance, float arrowRotation,
                          MotionCatcherEventListener *listener, const std::string &name, int motionKind,
                          bool sparkle);
    void OnActivate(bool success) override;
    std::wstring GetTargetSceneId() const { return mTargetSceneId; }

    std::wstring mTargetSceneId;
    int mTeleportWalkDirection = 2;
};

} // namespace Mire
