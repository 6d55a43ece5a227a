// Mire::AnimSprite: a sprite that plays a frame animation resource (cell numbers of its picture's grid
// at a frame rate, looped or not) on the object's clock, with optional cross-fading between frames. An
// animation that is missing or has no frames or no frame rate shows a still picture. Main thread only.
#pragma once

#include "objects/Sprite.h"

#include <string>
#include <vector>

namespace Mire {

struct SceneObjectRecord;

class AnimSprite : public Sprite {
public:
    explicit AnimSprite(QuibScene *scene);
    ~AnimSprite() override;

    void Update(double t) override;
    void Draw(Graphics *g) override;
    // A non-looped animation passed its last frame.
    virtual void OnAnimationEnd() {}

    // Without restart a looped animation keeps its phase on the object's clock.
    void SetAnimation(const std::wstring &id, bool restart);
    void SetAnimationNarrow(const std::string &id, bool restart);
    // Plays from the frame (ignored when beyond the last).
    void SetAnimationAt(const std::wstring &id, int frame);
    // Stops playing and shows the picture; a later SetAnimation with the old id loads it again.
    void SetStaticImage(const std::wstring &id);
    void SetStaticImageNarrow(const std::string &id);
    const std::wstring &GetAnimationId() const { return mAnimationId; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    bool IsPlaying() const { return mPlaying; }
    // Seconds of one run: frame count / frames per second (0 for a still picture).
    float GetAnimationLength() const { return mLoopDuration; }

    std::wstring mAnimationId;
    std::vector<int> mFrames;
    float mFps = 0;
    float mLoopDuration = 0;
    bool mLooped = false;
    bool mRandomStart = false;
    bool mFrameBlending = false;
    float mBlendFraction = 0.25f;
    double mStartTime = 0;
    double mFramePosition = 0;
    int mFrameCounter = 0;
    int mCurrentFrame = 0;

protected:
    void ShowFrame(int frame);
    // The start of a run at the object's clock.
    void StartTiming(bool restart);
    // True when the frames can be timed (some frames and a positive rate).
    bool IsTimed() const { return !mFrames.empty() && mFps > 0 && mLoopDuration > 0; }

private:
    bool mEndPending = false; // a missing animation reports its end at the next update
};

// Creation from a scene-file record: position, size, layer and still picture.
void PlaceObjectFromDesc(AnimSprite *obj, const SceneObjectRecord &record);
// Puts the object into GUI layer 0 of its scene (as AddToRender) and places it.
AnimSprite *AddObjectFromDesc(AnimSprite *obj, const SceneObjectRecord &record);
AnimSprite *CreateAnimSpriteFromDesc(QuibScene *scene, const SceneObjectRecord &record);

} // namespace Mire
