/*
 * Turns the time since a start moment into an index into mFrames and shows that cell. SetAnimation
 * copies the resource and StartTiming sets the start moment; Update then works out the frame
 * afresh from the elapsed time, so a late update skips frames instead of slowing the animation
 * down. Draw relies on the position the last Update left behind. An end, whether by passing the
 * last frame or by mEndPending, reaches OnAnimationEnd from Update, not from SetAnimation.
 */
#include "objects/AnimSprite.h"

#include "framework/MireResourceManager.h"
#include "objects/QuibScene.h"
#include "objects/SceneObjectRecord.h"
#include "platform/KMiscTools.h"
#include "platform/MireRandom.h"
#include "platform/MireString.h"

#include <algorithm>
#include <cmath>

namespace Mire {

namespace {
// The frame shown at a frame position: the nearest whole frame, halves rounded up. The clock is a count
// of 10 ms steps, so a frame boundary that falls on a step is met within this margin and changes there.
int NearestFrame(double position) {
    // 2.4 gives 2 and 2.5 gives 3; 2.4999995, a hair short of the boundary, also gives 3.
    return int(std::floor(position + 0.5 + 1e-6));
}
} // namespace

AnimSprite::AnimSprite(QuibScene *scene) : Sprite(scene) {
    mTypeTag = L"AnimSprite";
}

AnimSprite::~AnimSprite() = default;

void AnimSprite::SetAnimationNarrow(const std::string &id, bool restart) {
    SetAnimation(WidenString(id), restart);
}

void AnimSprite::SetAnimation(const std::wstring &id, bool restart) {
    if (id != mAnimationId) {
        auto *animation = mResources ? dynamic_cast<ResourceManager::AnimationRes *>(
                                           mResources->FindRes(ResourceManager::ResType_Animation, id))
                                     : nullptr;
        if (!animation) {
            const std::wstring text = L"Animation - [" + id + L"] not found!!!";
            KMiscTools::showMessageBoxW(L"Error!!!", text.c_str());
            // Whoever waits for this animation goes on: its end is reported at the next update.
            mEndPending = true;
            return;
        }
        mAnimationId = id;
        mLooped = animation->looped;
        mRandomStart = animation->randomStart;
        mFps = animation->fps;
        mFrames = animation->frames;
        mLoopDuration = !mFrames.empty() && mFps > 0 ? float(mFrames.size()) / mFps : 0.0f;
        if (!mImage || mImageId != animation->imageId) Sprite::SetImage(animation->imageId, 0);
    }
    mEndPending = false;
    StartTiming(restart);
    mPlaying = IsTimed();
    // Without frames or frame rate the animation is a still picture; one that doesn't loop is over.
    if (!mPlaying && !mLooped) mEndPending = true;
}

void AnimSprite::StartTiming(bool restart) {
    if (!IsTimed()) {
        mCurrentFrame = 0;
        if (!mFrames.empty()) SetCell(mFrames[0]);
        return;
    }
    // Leaving mStartTime alone is what keeps the phase; an animation that doesn't loop starts over
    // either way.
    if (!restart && mLooped) return;
    mStartTime = GetTime();
    const int count = int(mFrames.size());
    ShowFrame(mRandomStart ? CRand() % count : 0);
}

void AnimSprite::SetAnimationAt(const std::wstring &id, int frame) {
    SetAnimation(id, true);
    if (!IsTimed() || frame < 0 || frame >= int(mFrames.size())) return;
    ShowFrame(frame);
    // Moves the start back so that Update arrives at the same frame: for frame 3 of 10 at 5 frames
    // per second, a run of 2 s, by 0.6 s.
    mStartTime -= double(frame) * mLoopDuration / double(mFrames.size());
}

void AnimSprite::SetStaticImage(const std::wstring &id) {
    Sprite::SetImage(id, 0);
    mAnimationId.clear();
    mEndPending = false;
}

void AnimSprite::SetStaticImageNarrow(const std::string &id) {
    SetStaticImage(WidenString(id));
}

void AnimSprite::ShowFrame(int frame) {
    mCurrentFrame = frame;
    if (frame >= 0 && frame < int(mFrames.size())) SetCell(mFrames[size_t(frame)]);
}

void AnimSprite::Update(double t) {
    BaseGameObj::Update(t);
    if (mEndPending) {
        // Cleared before the call, since the handler may set another animation that leaves an end
        // pending again.
        mEndPending = false;
        OnAnimationEnd();
        return;
    }
    if (!mPlaying || !IsTimed()) return;
    const int count = int(mFrames.size());
    mFramePosition = double(count) * (t - mStartTime) / double(mLoopDuration);
    mFrameCounter = std::max(0, NearestFrame(mFramePosition));
    // Rounding to the nearest frame brings this half a frame before the full length: ten frames at
    // 10 per second reach counter 10 at 0.95 s. In a loop that is frame 0 again.
    if (mFrameCounter >= count) {
        if (mLooped) {
            const int frame = mFrameCounter % count;
            if (frame != mCurrentFrame) ShowFrame(frame);
            return;
        }
        // Cleared first so that an animation started in OnAnimationEnd keeps playing; nothing
        // after the call touches the frames, which may be new by then.
        mPlaying = false;
        OnAnimationEnd();
        return;
    }
    if (mFrameCounter != mCurrentFrame) ShowFrame(mFrameCounter);
}

void AnimSprite::Draw(Graphics *g) {
    if (!mFrameBlending || !mImage || !IsTimed() || !mVisible || mAlpha == 0) {
        Sprite::Draw(g);
        return;
    }
    const int count = int(mFrames.size());
    const float fraction = float(mFramePosition - std::floor(mFramePosition));
    // The frame after the last would be the first, so a run that ends isn't blended into it.
    const bool lastOfRun = mCurrentFrame == count - 1 && !mLooped;
    if (fraction + mBlendFraction <= 1.0f || lastOfRun || mBlendFraction <= 0) {
        Sprite::Draw(g);
        return;
    }
    // The share of the next frame: a fraction of 0.875 with mBlendFraction 0.25 gives 0.5, so with
    // mAlpha 200 the next frame is drawn at 200 and the current one over it at 100.
    const float w = std::clamp((fraction + mBlendFraction - 1.0f) / mBlendFraction, 0.0f, 1.0f);
    const int current = mCurrentFrame, next = (mCurrentFrame + 1) % count;
    const int alpha = mAlpha;
    SetCell(mFrames[size_t(next)]);
    Sprite::Draw(g);
    SetCell(mFrames[size_t(current)]);
    mAlpha = int(std::trunc((1.0f - w) * float(alpha)));
    if (mAlpha > 0) Sprite::Draw(g);
    mAlpha = alpha;
}

void PlaceObjectFromDesc(AnimSprite *obj, const SceneObjectRecord &record) {
    if (!obj) return;
    obj->SetPos(record.pos.x, record.pos.y);
    obj->SetSize(record.size.x, record.size.y);
    obj->SetLayer(record.layer);
    obj->SetStaticImageNarrow(record.image);
}

// Returns its argument so that the call can wrap a new; an object without a scene is placed but
// not added for rendering.
AnimSprite *AddObjectFromDesc(AnimSprite *obj, const SceneObjectRecord &record) {
    if (!obj) return nullptr;
    if (obj->mScene) obj->mScene->AddToRender(0, obj);
    PlaceObjectFromDesc(obj, record);
    return obj;
}

AnimSprite *CreateAnimSpriteFromDesc(QuibScene *scene, const SceneObjectRecord &record) {
    return AddObjectFromDesc(new AnimSprite(scene), record);
}

} // namespace Mire
