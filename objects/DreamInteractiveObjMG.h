// Mire::DreamInteractiveObjMG: the mini-game form of a carried scene picture. Like
// Mire::DreamInteractiveObj it stands in for a hidden source sprite, follows the pointer through a
// full-scene catcher and is dropped onto a target, but it reports only pick, drop and the end of the
// return, takes the picture and size of its drag sprite while carried, and ReturnHome puts it back at
// once. Owned by its scene; main thread only.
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

class DreamInteractiveObjMG : public DreamCarriedObj {
public:
    DreamInteractiveObjMG(Sprite *source, QuibScene *scene, BaseGameObj *target,
                          DreamInteractiveObjMGListener *listener);

    // While carried the object shows this sprite's picture at its size; the sprite itself is put out of
    // sight and out of the mouse's way at once.
    void SetDragSprite(Sprite *sprite);

    void Show(float seconds) { FadeWithShadow(255, seconds, true); }
    void Hide(float seconds) { FadeWithShadow(0, seconds, false); }
    // Back home at once, without the wobble and without telling the listener.
    void ReturnHome();
    // A drop the game refuses: the object wobbles and flies home as after a missed drop, and the
    // listener hears OnReturnedHome at the end.
    void FlyHome();

    void OnTimer(int timerId) override;
    void MouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount);
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override {
        MouseDown(obj, x, y, button, clickCount);
    }
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

private:
    // The source's picture, layer, order and size again.
    void RestoreLook();

    DreamInteractiveObjMGListener *mListener = nullptr;
};

} // namespace Mire
