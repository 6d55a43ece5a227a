// A video usable wherever the framework expects a picture: opening the "file" opens the video, the graphic
// is the video's current frame and the size is that frame's size. The owner (the resource manager, or a
// scene object that shows a movie) calls Update once per game update on the main thread.
#pragma once

#include "media/MireImage.h"

#include <memory>

class KVideo;

namespace Mire {

class MireMovie : public MireImage {
public:
    MireMovie();
    ~MireMovie() override;

    // The size of the frame on show; 0 x 0 while the video has no picture.
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    // The video's picture once it showed a frame since the open; null before.
    KGraphic *GetKGraphic() override;
    // Opens the video (the flag asks for the file to be read into memory first); a failure is logged.
    bool OpenFile(const std::string &path, bool preload) override;
    bool OpenFile(const std::wstring &path, bool preload) override;
    // A movie has no pixels of its own and is always a single cel.
    void SetBits(const uint32_t *, int32_t, int32_t) override {}
    void SetNumRows(int32_t) override { rows = 1; }
    void SetNumCols(int32_t) override { cols = 1; }

    // Shows the next frame when due; nothing once finished.
    virtual void Update();
    virtual bool IsFinished() const { return finished; }
    // Later updates leave the video alone.
    virtual void MarkFinished() { finished = true; }
    // Plays again from the start.
    virtual void Restart();
    virtual void Pause();
    virtual void Resume();

    // For tests and tools.
    KVideo *GetVideo() const { return video.get(); }

private:
    bool OpenVideo(const std::string &path, bool preload);

    std::unique_ptr<KVideo> video;
    bool finished = false;
};

} // namespace Mire
