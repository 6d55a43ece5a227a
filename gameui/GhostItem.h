// The buttons of the heads-up display in the lower left corner of every playable scene. Mire::GhostItem
// is their base: an animated sprite that is its own mouse listener and glows while the pointer is over
// it. Mire::GameMenuBtn opens the pause menu, Mire::JournalBtn the journal and shows when a new note
// has arrived. All live in GUI layer 4 of their scene and are deleted with it; main thread only.
#pragma once

#include "gameui/Journal.h"
#include "objects/AnimSpriteExt.h"
#include "objects/MagicParticleEffect.h"
#include "objects/ObjMouseListener.h"

namespace Mire {

class GhostItem : public AnimSpriteExt, public ObjMouseListener {
public:
    explicit GhostItem(QuibScene *scene);

    void SetMouseEnabled(bool on) override;
    void UpdateTweens(float ticks) override;
    void OnMouseMove(BaseGameObj *obj, float x, float y) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

    // The button keeps its last additive state.
    void DisableHoverGlow() { mHoverGlow = false; }
    bool IsHovered() const { return mHover; }

protected:
    bool mHover = false;
    bool mHoverGlow = true;
};

class GameMenuBtn : public GhostItem {
public:
    explicit GameMenuBtn(QuibScene *scene);

    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

    void BringToFront();
    void SlideOut();
    void SlideIn();
    AnimSprite *GetFrontSprite() const { return mFront.GetLive(); }

private:
    ObjHandle<AnimSprite> mFront;
};

class JournalBtn : public GhostItem, public JournalSystem::JournalSystemListener {
public:
    explicit JournalBtn(QuibScene *scene);
    // Also leaves the listener set: a scene deleted without removing its objects first would otherwise
    // leave the journal telling a deleted button.
    ~JournalBtn() override;

    void OnTimer(int timerId) override;
    void OnRemoved() override;
    void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;
    void OnNoteStatesChanged() override;
    void OnNoteAdded() override;

    void ShowNewNoteMarker();
    void HideNewNoteMarker();
    void BringToFront();
    void SlideOut();
    void SlideIn();

    bool IsMarkerShown() const { return mMarker; }
    AnimSprite *GetOverlay() const { return mOverlay.GetLive(); }
    MagicParticleEffect *GetLightEffect() const { return mLight.GetLive(); }
    MagicParticleEffect *GetSparkleEffect() const { return mSparkle.GetLive(); }

private:
    MagicParticleEffect *NewEffect(const wchar_t *name);
    void SetEffectsVisible(bool visible);

    ObjHandle<MagicParticleEffect> mLight, mSparkle;
    ObjHandle<AnimSprite> mOverlay;
    bool mMarker = false;
};

} // namespace Mire
