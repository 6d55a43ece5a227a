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

// What the location and mini-game forms of a carried object share: the stand-in for the source, its
// shadow, the full-scene catcher, carrying, and the wobble home. Owned by the scene like its forms.
class DreamCarriedObj : public AnimSprite, public ObjMouseListener {
public:
    enum State : int { kIdle = 0, kCarried = 1, kReturning = 2 };

    // The full-scene catcher that takes every click while the object is carried; draws nothing.
    class ReCover : public BaseGameObj {
    public:
        ReCover(QuibScene *scene, ObjMouseListener *owner);
    };

    // Scenes pass the object named like the source with "_s" instead of "_a".
    void SetShadow(BaseGameObj *shadow);
    void SetDragOffset(float dx, float dy) {
        mDragX = dx;
        mDragY = dy;
    }

    void OnMouseMove(BaseGameObj *obj, float x, float y) override;
    void OnMouseDrag(BaseGameObj *obj, float x, float y) override { OnMouseMove(obj, x, y); }

    int GetState() const { return mState; }
    ReCover *GetCatcher() const { return mCatcher.GetLive(); }
    BaseGameObj *GetShadow() const { return mShadow.GetLive(); }
    // Null once the scene has deleted the source.
    Sprite *GetSource() const { return mSourceRef.Get(); }

protected:
    // Hides the source (invisible, deaf, out of the scene's lists without being deleted) and stands in
    // for it: picture, place, size, layer, order and name; then the catcher and a placeholder shadow.
    DreamCarriedObj(Sprite *source, QuibScene *scene, BaseGameObj *target);
    ~DreamCarriedObj() override;

    // The object and its shadow fade; the object's mouse input follows.
    void FadeWithShadow(int alpha, float seconds, bool mouse);
    void SetCatcherMouse(bool on);
    void SetCursorNamed(const wchar_t *cursorId);
    // The plain cursor again when the pointer leaves, unless the catcher carries the object.
    void ArrowUnlessCarried();
    // Above everything of layer 0, shadow hidden, catcher on, at the pointer plus the drag offset.
    void Lift(float x, float y);
    // A left or right click while carried: a right click schedules the return; a left click puts the
    // plain cursor back and either lands on the target (true: the form reports the drop and switches
    // the catcher off) or sends the object home at once.
    bool ClickWhileCarried(float x, float y, int button);
    // Events 0 to 2 of the wobble home: -15, +15, then 0 degrees and a path home; event 3 follows.
    void ReturnStep(int event);
    // At home: idle, shadow shown, catcher off.
    void Land();

    ObjHandle<ReCover> mCatcher;
    // Scripts may destroy the source or the drag sprite while the object is carried or on its way home.
    ObjHandle<Sprite> mSourceRef;
    ObjHandle<BaseGameObj> mShadow;
    ObjHandle<BaseGameObj> mTarget;
    float mHomeX = 0, mHomeY = 0;
    float mDragX = 0, mDragY = 0;
    ObjHandle<Sprite> mDragSprite;
    int mState = kIdle;
};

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

class DreamInteractiveObj : public DreamCarriedObj {
public:
    DreamInteractiveObj(Sprite *source, QuibScene *scene, BaseGameObj *target,
                        DreamInteractiveObjListener *listener);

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
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

private:
    DreamInteractiveObjListener *mListener = nullptr;
};

} // namespace Mire
