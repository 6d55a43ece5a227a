// Mire::DreamInteractiveObj: a scene picture that the player picks up with a click, carries with the
// pointer and drops onto a target object. It stands in for its source sprite (hidden, kept by the
// scene). While it is carried a full-scene invisible click catcher on top sends every click anywhere to
// it; a click that misses the target, or a right click, sends it home with a short wobble. The owning
// scene hears of each step through Mire::DreamInteractiveObjListener. Main thread only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/ObjHandle.h"
#include "objects/ObjMouseListener.h"

namespace Mire {

class DreamInteractiveObj;

// What the location and mini-game forms of a carried object share.
namespace DreamCarry {
// Hides the source (invisible, deaf, out of the scene's lists without being deleted) and makes obj its
// still stand-in: picture, place, size, layer, order and name.
void TakeOver(AnimSprite *obj, Sprite *source);
// Taken out of the scene's lists, the source would outlive the scene; it ends with its stand-in unless
// the scene holds it again (added back or destroyed), in which case the scene deletes it.
void ReleaseSource(const ObjHandle<Sprite> &source);
// The wobble home, events 1 and 2 (event 0 starts it): -15 then +15 degrees, then back to 0 and a path
// home. Returns the seconds until the next event.
float ReturnStep(BaseGameObj *obj, int event, float homeX, float homeY);
// The first turn of the wobble (event 0); returns the seconds until event 1.
float StartReturn(BaseGameObj *obj);
} // namespace DreamCarry

// Every operation is optional for the scene.
class DreamInteractiveObjListener {
public:
    virtual ~DreamInteractiveObjListener() = default;
    virtual void OnPicked(DreamInteractiveObj *obj) { (void)obj; }
    virtual void OnDropped(DreamInteractiveObj *obj) { (void)obj; }
    virtual void OnReturnedHome(DreamInteractiveObj *obj) { (void)obj; }
    virtual void OnReturnStart(DreamInteractiveObj *obj) { (void)obj; }
    // The pointer entered the object while it lies at home.
    virtual void OnDreamEvent4(DreamInteractiveObj *obj) { (void)obj; }
    // The pointer left the object, and every single click on it before the click is handled.
    virtual void OnClicked(DreamInteractiveObj *obj) { (void)obj; }
};

class DreamInteractiveObj : public AnimSprite, public ObjMouseListener {
public:
    enum State : int { kIdle = 0, kCarried = 1, kReturning = 2 };

    // The full-scene catcher that takes every click while the object is carried; draws nothing.
    class ReCover : public BaseGameObj {
    public:
        ReCover(QuibScene *scene, ObjMouseListener *owner);
    };

    DreamInteractiveObj(Sprite *source, QuibScene *scene, BaseGameObj *target,
                        DreamInteractiveObjListener *listener);
    ~DreamInteractiveObj() override;

    // Scenes pass the object named like the source with "_s" instead of "_a".
    void SetShadow(BaseGameObj *shadow);
    void SetDragOffset(float dx, float dy) {
        mDragX = dx;
        mDragY = dy;
    }
    // While carried the object shows this sprite's picture.
    void SetDragSprite(Sprite *sprite) { mDragSprite = sprite; }

    // Virtual operations added, in slot order.
    virtual void OnPickHook() {}
    virtual void OnDropHook() {}
    virtual void OnHomeHook() {}
    virtual void OnReservedHook() {}
    virtual bool IsPickBlocked() { return false; }
    virtual void Show(float seconds);
    virtual void Hide(float seconds);
    virtual void ReturnHome();

    void OnTimer(int timerId) override;
    // A click on the object or its catcher; scenes also hand clicks of their own catchers to it.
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
    void SetCursorNamed(const wchar_t *cursorId);
    void SetCatcherMouse(bool on);

    ObjHandle<ReCover> mCatcher;
    Sprite *mSource;
    ObjHandle<Sprite> mSourceRef; // tells whether the scene deleted the source already
    ObjHandle<BaseGameObj> mShadow;
    ObjHandle<BaseGameObj> mTarget;
    float mHomeX = 0, mHomeY = 0;
    float mDragX = 0, mDragY = 0;
    Sprite *mDragSprite = nullptr;
    int mState = kIdle;
    DreamInteractiveObjListener *mListener = nullptr;
};

} // namespace Mire
