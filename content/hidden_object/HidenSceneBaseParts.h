// The small objects of the hidden-object scene base: the miss-click catcher, the broken cursor of the
// penalty and its wandering stand-in for the system pointer, and the found effect's smoke and stroke.
// Each lives in the scene's layers; main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/AnimSprite.h"
#include "objects/AnimSpriteExt.h"
#include "objects/MagicParticleEffect.h"

namespace Mire {

// Full screen in front of every scene object (GUI layer 0, object layer 0), without mouse blocking: it
// sees every press that reaches the scene's objects and marks the left ones.
class HidenSceneBase::MissClickReCover : public BaseGameObj, public ObjMouseListener {
public:
    explicit MissClickReCover(HidenSceneBase *scene);
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

private:
    HidenSceneBase *mHoScene;
};

// The disabled cursor of a running penalty. With custom cursors its child animation plays over
// everything and the system pointer is pinned to it.
class HidenSceneBase::BrockenCursor : public AnimSprite {
public:
    explicit BrockenCursor(HidenSceneBase *scene);
    ~BrockenCursor() override;
    void UpdateTweens(float ticks) override;
    void OnTimer(int timerId) override;
    // The off animation, then event 0 ends the penalty.
    void StartOff();
    AnimSprite *GetChild() const { return mChild.get(); }

private:
    HidenSceneBase *mHoScene;
    std::unique_ptr<AnimSprite> mChild;
};

// Without custom cursors: the system pointer drifts about for the penalty's length.
class HidenSceneBase::BrockenCursorNotCustomMove : public BaseGameObj {
public:
    explicit BrockenCursorNotCustomMove(HidenSceneBase *scene);
    void UpdateTweens(float ticks) override;
    void OnMoveDone() override;
    void Wander();

private:
    HidenSceneBase *mHoScene;
};

// The puff of smoke over a found object.
class HidenSceneBase::SmokePaw : public MagicParticleEffect {
public:
    SmokePaw(QuibScene *scene, float x, float y);
};

// The stroke drawn over a found name from left to right, then faded.
class HidenSceneBase::FireLine : public AnimSpriteExt {
public:
    FireLine(QuibScene *scene, float revealSeconds, float fadeSeconds, float x1, float y1, float x2,
             float y2);
    void OnTimer(int timerId) override;

private:
    float mFadeSeconds;
};

} // namespace Mire
