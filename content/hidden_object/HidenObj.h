// HidenObj: an object that can be listed and found in a hidden-object scene. It knows whether the scene
// file put it in a container (locked until a script or container opens it), plays the found effect
// (smoke, fade and growth, the panel line struck through) and stores its find in the game variables.
// Owned by its scene's layers; main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/AnimSprite.h"

class HidenObj : public Mire::AnimSprite {
public:
    HidenObj(Mire::HidenSceneBase *scene, bool inContainer);
    ~HidenObj() override;

    void UpdateTweens(float ticks) override;
    void OnTimer(int timerId) override;
    void DrawDebug(Mire::Graphics *g) override;

    // False without the scene file's container flag; else the stored state (locked when never written).
    bool IsInClosedContainer() const;
    void SetContainerOpen(bool open);
    // Smoke, fade and growth, the stroke and sweep over the panel line at (tx, ty), then the completion
    // check and the stored find (event 0) and the line's update half a second later (event 1).
    void PlayFoundEffect(float tx, float ty);

    Mire::HidenSceneBase *owner;
    bool inContainer;
    Mire::Vec2 targetPos{0, 0};
    Mire::HidenSceneBase::PanelSlot *slotRef = nullptr;
};
