// Mire::ImagePlayer: a sequence of separately placed pictures played as one scene object. Every frame is
// a picture resource with its own rectangle, object layer and in-layer order; the played sequence comes
// from a frame list (ImagePlayerData.h). The end of a run that does not loop is told to its listener.
// Owned by its scene; main thread only.
#pragma once

#include "objects/ImagePlayerData.h"
#include "objects/Sprite.h"

namespace Mire {

class ImagePlayer;

class ImagePlayerListener {
public:
    virtual ~ImagePlayerListener() = default;
    virtual void OnImagePlayerEnd(ImagePlayer *player) { (void)player; }
};

class ImagePlayer : public Sprite {
public:
    explicit ImagePlayer(QuibScene *scene);
    ~ImagePlayer() override;

    void UpdateTweens(float ticks) override;
    void Draw(Graphics *g) override;

    // Empties the sequence; a second frame with a known id is ignored.
    void AddFrame(const std::wstring &imageId, int layer, int order, float x, float y, float width,
                  float height);
    // Replaces the sequence; the position and the playing flag stay.
    void AddAnimation(const std::wstring &frameList);
    void SetLooped(bool looped) { mLooped = looped; }
    void SetFps(float fps) { mFps = fps; }
    float GetFps() const { return mFps; }
    void SetListener(ImagePlayerListener *listener) { mListener = listener; }
    void SetFramesLayer(int layer);
    void SetFramesDepth(int order);
    // A frame outside the sequence gives 0.
    void SetCurrentFrame(int frame);
    int GetCurrentFrame() const;
    void Play(int startFrame);
    // The current frame stays shown.
    void Pause();
    // Shows nothing.
    void Stop();
    int GetFrameCount() const { return int(mData.sequence.size()); }
    int GetFrameRecordCount() const { return int(mData.frames.size()); }
    // Seconds; 0 without a frame rate.
    float GetDuration() const;
    float GetTimeLeft() const;
    bool IsPlaying() const { return mPlayerPlaying; }
    bool IsStopped() const { return mStopped; }
    const ImagePlayerData &GetData() const { return mData; }

    ImagePlayerData mData;
    bool mPlayerPlaying = false;
    float mFps = 10;
    float mPosition = 0;
    bool mLooped = false;
    bool mStopped = true;
    ImagePlayerListener *mListener = nullptr;

protected:
    void ApplyFrame();
    void WrapPosition();
    void ClearPicture();

private:
    // The picture id last asked for, so that a missing picture is reported once, not every frame.
    std::wstring mAppliedId;
};

} // namespace Mire
