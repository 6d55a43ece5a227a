// Mire::HintPanelBtn: the hint button in the bottom-right corner of every playable scene (in mini-games
// also the skip button): a skull whose glass sphere fills while the hint recharges, and a press that asks
// the scene for a hint when it is full. The charge and state live in game variables under the button's
// key prefix, so they carry over to the next scene. Mire::HintParticleEffect: the particle flight to the
// point a hint designates. Mire::SetGameSceneActive: pauses or resumes a game scene and its hint
// button. Parts are owned children of the button in the scene's layers; main thread only.
#pragma once

#include "gameui/SavedValue.h"
#include "objects/AnimSprite.h"
#include "objects/MagicParticleEffect.h"
#include "objects/ObjMouseListener.h"

#include <string>

namespace Mire {

class HintPanelBtn_listener;
class HoGameScene;

enum HintButtonState : int { kHintCharging = 0, kHintReady = 1, kHintSpent = 2, kHintDraining = 3 };

class HintParticleEffect : public BaseGameObj {
public:
    class MyPartEffect : public MagicParticleEffect {
    public:
        MyPartEffect(QuibScene *scene, const std::wstring &name, HintParticleEffect *holder);
        void OnMoveDone() override;

    private:
        ObjHandle<HintParticleEffect> mHolder;
    };

    explicit HintParticleEffect(QuibScene *scene);
    void UpdateTweens(float ticks) override;
    // Flies from the button's corner to (x, y); the circle plays there on arrival.
    void Fly(bool destroyWhenDone, float x, float y);
    void OnArrived();

    MyPartEffect *GetFlyEffect() const { return mFly.GetLive(); }
    MyPartEffect *GetCircleEffect() const { return mCircle.GetLive(); }
    Vec2 mTarget;
    bool mDestroyWhenDone = false;

private:
    ObjHandle<MyPartEffect> mFly, mCircle;
};

class HintPanelBtn : public AnimSprite, public LeftClickListener {
public:
    // The strategy-guide button beside the hint button.
    class StrategicGuide : public AnimSprite, public ObjMouseListener {
    public:
        explicit StrategicGuide(QuibScene *scene);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
    };

    // keyPrefix goes before every saved key: empty for the shared hint charge, the scene id for a
    // mini-game's own skip charge.
    HintPanelBtn(QuibScene *scene, const std::wstring &keyPrefix, bool isHintButton,
                 HintPanelBtn_listener *listener);

    void UpdateTweens(float ticks) override;
    void OnTimer(int timerId) override;
    void OnMouseMove(BaseGameObj *obj, float x, float y) override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;
    void OnLeftMouseDown(BaseGameObj *obj, float x, float y) override;

    void SetChargingEnabled(bool on) { mChargingEnabled = on; }
    void SetEnabled(bool on) { mEnabled = on; }
    bool IsEnabled() const { return mEnabled; }
    bool IsHintButton() const { return mIsHintButton; }
    // Full at once (the next update makes it Ready with its sound); nothing in hardcore mode.
    void MakeReady();
    void ResetCharge();
    void BringToFront();
    void SlideAway();
    void SlideBack();
    void LaunchHintEffect(float x, float y);

    int GetState() const { return mState.value; }
    float GetCharge() const { return mFill.value; }
    float GetRate() const { return mRate; }
    float GetLight() const { return mLight.value; }
    int GetVisualPhase() const { return mVisualPhase; }
    bool IsReadySoundMuted() const { return mReadySoundMuted; }
    AnimSprite *GetLiquidSurface() const { return mSurface.GetLive(); }
    AnimSprite *GetRedEyes() const { return mRedEyes.GetLive(); }
    MagicParticleEffect *GetReadyParticles() const { return mReadyParticles.GetLive(); }
    HintParticleEffect *GetFlightEffect() const { return mFlight.GetLive(); }
    StrategicGuide *GetGuideButton() const { return mGuide.GetLive(); }

private:
    void Charge(float ticks);
    void UpdateWordAndGlow(float ticks);
    void UpdateWaterLevel();
    template <class T> T *AddPart(T *part, const wchar_t *image, float x, float y, float width, float height);

    SavedInt mState;
    SavedFloat mFill, mGlowPhase, mSin1, mSin2, mSin3, mLight;
    bool mIsHintButton;
    bool mEnabled = true;
    bool mChargingEnabled = true;
    float mRate;
    bool mReadySoundMuted = true;
    bool mPointerOver = false;
    int mVisualPhase = 0;
    bool mParticlesPlaying = false;
    HintPanelBtn_listener *mListener;
    ObjHandle<AnimSprite> mBackPlate, mLiquid, mSurface, mRedEyes, mDarkWord, mBrightWord, mEyesLight;
    ObjHandle<MagicParticleEffect> mReadyParticles;
    ObjHandle<HintParticleEffect> mFlight;
    ObjHandle<StrategicGuide> mGuide;
};

// Pauses (false) or resumes (true) the scene and its top layer, and enables or disables the hint button
// of a location or mini-game.
void SetGameSceneActive(HoGameScene *scene, bool active);

} // namespace Mire
