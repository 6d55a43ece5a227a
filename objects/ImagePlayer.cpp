#include "objects/ImagePlayer.h"

#include <cmath>

namespace Mire {

namespace {
// The frame under a position: summed steps of 1/fps fall a hair short of whole frames, which must
// not hold a frame back by one update.
int FrameAt(float position) {
    return int(std::floor(position + 1e-4f));
}
} // namespace

ImagePlayer::ImagePlayer(QuibScene *scene) : Sprite(scene) {}

int ImagePlayer::GetCurrentFrame() const {
    return FrameAt(mPosition);
}

ImagePlayer::~ImagePlayer() = default;

void ImagePlayer::AddFrame(const std::wstring &imageId, int layer, int order, float x, float y, float width,
                           float height) {
    ImagePlayerFrame frame;
    frame.imageId = imageId;
    frame.layer = layer;
    frame.order = order;
    frame.x = x;
    frame.y = y;
    frame.width = width;
    frame.height = height;
    mData.AddFrame(frame);
}

void ImagePlayer::AddAnimation(const std::wstring &frameList) {
    mData.AddAnimation(frameList);
}

void ImagePlayer::SetFramesLayer(int layer) {
    for (ImagePlayerFrame &frame : mData.frames)
        frame.layer = layer;
}

void ImagePlayer::SetFramesDepth(int order) {
    for (ImagePlayerFrame &frame : mData.frames)
        frame.order = order;
}

void ImagePlayer::SetCurrentFrame(int frame) {
    mPosition = frame >= 0 && frame < GetFrameCount() ? float(frame) : 0;
}

void ImagePlayer::Play(int startFrame) {
    SetCurrentFrame(startFrame);
    mPlayerPlaying = true;
    mStopped = false;
    ApplyFrame();
}

void ImagePlayer::Pause() {
    mPlayerPlaying = false;
    ApplyFrame();
}

void ImagePlayer::Stop() {
    mStopped = true;
    mPlayerPlaying = false;
    ApplyFrame();
}

float ImagePlayer::GetDuration() const {
    return mFps > 0 ? float(GetFrameCount()) / mFps : 0;
}

float ImagePlayer::GetTimeLeft() const {
    return mFps > 0 ? (float(GetFrameCount()) - mPosition) / mFps : 0;
}

void ImagePlayer::WrapPosition() {
    const float length = float(GetFrameCount());
    if (length <= 0) return;
    while (FrameAt(mPosition) > length - 1)
        mPosition -= length;
    while (mPosition < 0)
        mPosition += length;
}

void ImagePlayer::ClearPicture() {
    mImage = nullptr;
    mImageId.clear();
    mAppliedId.clear();
}

void ImagePlayer::ApplyFrame() {
    const int index = FrameAt(mPosition);
    // A sequence replaced by a shorter one may leave the position past its end: nothing is shown then.
    if (mStopped || mData.frames.empty() || index < 0 || index >= GetFrameCount()) {
        ClearPicture();
        return;
    }
    const int record = mData.sequence[size_t(index)];
    if (record < 0 || record >= GetFrameRecordCount()) {
        ClearPicture();
        return;
    }
    const ImagePlayerFrame &frame = mData.frames[size_t(record)];
    if (frame.imageId != mAppliedId) {
        mAppliedId = frame.imageId;
        SetImage(frame.imageId);
        // A picture that isn't there leaves no earlier frame on show.
        if (mImageId != frame.imageId) mImage = nullptr;
    }
    SetPos(frame.x, frame.y);
    SetSize(frame.width, frame.height);
    if (frame.layer != mLayer) SetLayer(frame.layer);
    mDepth = frame.order;
}

void ImagePlayer::UpdateTweens(float ticks) {
    Sprite::UpdateTweens(ticks);
    if (!mPlayerPlaying) return;
    const int length = GetFrameCount();
    if (length == 0) {
        // Nothing to play (missing or unreadable frames): the run ends at once, so no one waits for it.
        mPlayerPlaying = false;
        ClearPicture();
        if (!mLooped && mListener) mListener->OnImagePlayerEnd(this);
        return;
    }
    mPosition += mFps * ticks * 0.01f;
    if (FrameAt(mPosition) < length - 1) {
        ApplyFrame();
    } else if (mLooped) {
        WrapPosition();
        ApplyFrame();
    } else {
        mPosition = float(length - 1);
        mPlayerPlaying = false;
        if (mListener) mListener->OnImagePlayerEnd(this);
        ApplyFrame();
    }
}

void ImagePlayer::Draw(Graphics *g) {
    if (!mImage) return;
    Sprite::Draw(g);
}

} // namespace Mire
