// Scene objects that play vertex animations: VertexAnimObj advances the frame at the animation's rate,
// draws it through the 3D stage, reports its end, every frame and its markers to a listener, and moves
// marker objects along the animation's marker tracks. VertexAnimObjLightMap is a breathing or
// flickering light overlay of that kind; VaoDoors a door that opens while the mouse is over its click
// area. The scene owns them like any object; main thread only.
#pragma once

#include "objects/BaseGameObj.h"
#include "objects/ObjHandle.h"
#include "objects/ObjMouseListener.h"

#include <string>
#include <vector>

class KModel_ext;

namespace Mire {

class MagicParticleEffect;
class MireImage;
class VertexAnimObj;
struct VertexAnimation;

// Operations are empty by default; a listener is never owned by what it listens to.
class VertexAnimObjListener {
public:
    virtual ~VertexAnimObjListener() = default;
    virtual void OnVertexAnimEnd(VertexAnimObj *obj) { (void)obj; }
    virtual void OnVertexAnimFrame(VertexAnimObj *obj, float frame) { (void)obj, (void)frame; }
    virtual void OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) {
        (void)obj, (void)marker, (void)markerId, (void)frame;
    }
    virtual void OnVertexAnimMarkerHide(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) {
        (void)obj, (void)marker, (void)markerId, (void)frame;
    }
};

class VertexAnimObj : public BaseGameObj {
public:
    // A 10 x 10 object that follows one marker track of its owner while the track shows its identifier.
    class Marker : public BaseGameObj {
    public:
        Marker(QuibScene *scene, VertexAnimObj *owner, int markerId);
        // Starts the carried particle effect; OnHide stops it at once.
        virtual void OnShow();
        virtual void OnHide();

        ObjHandle<MagicParticleEffect> mEffect; // set by a scene, not owned
        int mTrack = -1;                        // the track followed, -1 while inactive
        VertexAnimObj *mOwner;
        int mMarkerId;
    };

    explicit VertexAnimObj(QuibScene *scene);
    ~VertexAnimObj() override;

    void Update(double t) override;
    void Draw(Graphics *g) override;
    virtual void OnAnimationEnd() {}
    virtual void OnMarkerShow(int markerId, VertexAnimObj *obj, int frame) {
        (void)markerId, (void)obj, (void)frame;
    }
    virtual void OnMarkerHide(int markerId, VertexAnimObj *obj, int frame) {
        (void)markerId, (void)obj, (void)frame;
    }

    // Names the animation and loads it; does not play. (The name is the game's.)
    void SetVertexAnimatiobName(const std::wstring &name);
    void Play(float startFrame);
    void PlayAnimation(const std::wstring &name, float startFrame);
    void Stop(bool rewind);
    void SetListener(VertexAnimObjListener *listener) { mListener = listener; }
    // Size and place of the animation itself.
    void ApplyAnimationBounds();
    // Seconds: frame count / the frames per second taken when playing started; 0 without animation.
    float GetDuration() const;
    // Creates a marker of the identifier in the scene (GUI layer 0) and lists it.
    Marker *AddMarker(int markerId);
    // The first listed marker of the identifier still alive, or null.
    Marker *GetMarker(int markerId) const;

    const std::wstring &GetAnimationName() const { return mAnimationName; }
    VertexAnimation *GetAnimation() const { return mAnimation; }
    bool IsPlaying() const { return mPlaying; }

    // Set directly by owners.
    float mFrame = 0;
    bool mLooped = false;
    bool mReverse = false;
    float mFramesPerSecond = 0;

protected:
    // An animation that can be played: registered and loaded.
    bool HasPlayableAnimation() const;
    void UpdateMarkers(float frame);
    void ShowMarkers(int markerId, int track, int frame);
    void HideMarkers(int markerId, int frame);
    void DrawModel(Graphics *g);

    VertexAnimation *mAnimation = nullptr;
    MireImage *mTexture = nullptr;
    std::wstring mAnimationName;
    bool mPlaying = false;
    VertexAnimObjListener *mListener = nullptr;
    int mLastMarkerFrame = 0;
    QuibScene *mMarkerScene;
    std::vector<ObjHandle<Marker>> mMarkers;
};

// A vertex-animated light overlay: additive, pulsing between two alphas or flickering like the scene's
// light maps.
class VertexAnimObjLightMap : public VertexAnimObj {
public:
    explicit VertexAnimObjLightMap(QuibScene *scene);
    void SetPulse(int levelA, int levelB, float baseSeconds, float extraSeconds);
    void OnTimer(int timerId) override;
    void OnAddedToRender() override;

    bool mPhase = false;
    bool mPulseMode = false;
    bool mPaused = false;
    uint8_t mLevelA = 30, mLevelB = 8;
    float mBaseSeconds = 0, mExtraSeconds = 0;
};

// Told by a door about its motion.
class CutSceneDoorListener {
public:
    virtual ~CutSceneDoorListener() = default;
    virtual void OnDoorOpenStart() {}
    virtual void OnDoorCloseStart() {}
    virtual void OnDoorOpenTime(float seconds) { (void)seconds; }
    virtual void OnDoorCloseTime(float seconds) { (void)seconds; }
    virtual void OnDoorOpened() {}
    virtual void OnDoorClosed() {}
};

// A door that opens while the mouse is over its click area and closes when it leaves. Closed and
// unresponsive until the click area's mouse input is switched on.
class VaoDoors : public VertexAnimObj, public ObjMouseListener, public CutSceneDoorListener {
public:
    VaoDoors(QuibScene *scene, const std::wstring &animationName, int layer, const BaseGameObj &clickArea,
             CutSceneDoorListener *doorListener);

    void SetClickable(bool on);
    // Opens after the delay; blocks the hover reaction until Unblock.
    void OpenAfter(float seconds);
    void ShowOpen();
    void ShowClosed();
    void Unblock();

    void OnTimer(int timerId) override;
    void OnAnimationEnd() override;
    void OnMouseEnter(BaseGameObj *obj) override;
    void OnMouseLeave(BaseGameObj *obj) override;

    BaseGameObj *GetClickArea() const { return mClickArea.Get(); }

    std::string mSoundName = "misc/door_open";
    bool mPlaySound = true;
    bool mHoverBlocked = false;

private:
    void Open(bool withStartReport);
    void Close(bool withStartReport);

    QuibScene *mDoorScene;
    ObjHandle<BaseGameObj> mClickArea;
    CutSceneDoorListener *mDoorListener;
    std::wstring mDoorAnimationName;
};

} // namespace Mire
