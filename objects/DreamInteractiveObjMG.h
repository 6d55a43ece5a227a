// Mire::DreamInteractiveObjMG: the mini-game form of a carried scene picture. Like
// Mire::DreamInteractiveObj it stands in for a hidden source sprite, follows the pointer through a
// full-scene catcher and is dropped onto a target, but it reports only pick, drop and the end of the
// return, may take the size of its drag sprite while carried, and ReturnHome puts it back at once. Owned
// by its scene; main thread only.
#pragma once

#include "objects/DreamInteractiveObj.h"

namespace Mire {

class DreamInteractiveObjMG;

// Every operation is optional for the scene.
class DreamInteractiveObjMGListener {
public:
    virtual ~DreamInteractiveObjMGListener() = default;
    virtual void OnPicked(DreamInteractiveObjMG *obj) { (void)obj; }
    virtual void OnDropped(DreamInteractiveObjMG *obj) { (void)obj; }
    virtual void OnReturnedHome(DreamInteractiveObjMG *obj) { (void)obj; }
};

class DreamInteractiveObjMG : public AnimSprite, public ObjMouseListener {
public:
    enum State : int { kIdle = 0, kCarried = 1, kReturning = 2 };
    // The same full-scene catcher as the location form's.
    using ReCover = DreamInteractiveObj::ReCover;

    DreamInteractiveObjMG(Sprite *source, QuibScene *scene, BaseGameObj *target,
                          DreamInteractiveObjMGListener *listener);
    ~DreamInteractiveObjMG() override;

    void SetShadow(BaseGameObj *shadow);
    void SetDragOffset(float dx, float dy) {
        mDragX = dx;
        mDragY = dy;
    }
    // While carried the object shows this sprite's picture at its size; the sprite itself is put out of
    // sight and out of the mouse's way at once.
    void SetDragSprite(Sprite *sprite);

    void Show(float seconds);
    void Hide(float seconds);
    // Back home at once, without the wobble and without telling the listener.
    void ReturnHome();

    void OnTimer(int timerId) override;
    void MouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount);
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override {
        MouseDown(obj, x, y, button, clickCount);
    }
    void OnMouseMove(BaseGameObj *obj, float x, float y) override;
    void OnMouseDrag(BaseGameObj *obj, float x, float y) override { OnMouseMove(obj, x, y); }
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

    int GetState() const { return mState; }
    ReCover *GetCatcher() const { return mCatcher.GetLive(); }
    BaseGameObj *GetShadow() const { return mShadow.GetLive(); }
    Sprite *GetSource() const { return mSource; }

private:
    // The source's picture, layer, order and size again.
    void RestoreLook();
    void SetCatcherMouse(bool on);

    ObjHandle<ReCover> mCatcher;
    Sprite *mSource;
    ObjHandle<Sprite> mSourceRef;
    ObjHandle<BaseGameObj> mShadow;
    ObjHandle<BaseGameObj> mTarget;
    float mHomeX = 0, mHomeY = 0;
    float mDragX = 0, mDragY = 0;
    Sprite *mDragSprite = nullptr;
    int mState = kIdle;
    DreamInteractiveObjMGListener *mListener = nullptr;
};

} // namespace Mire
