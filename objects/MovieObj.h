// Mire::MovieObj: a video file played inside a scene as an ordinary scene object. The current frame is
// drawn stretched over the object's rectangle at its alpha; the end of a run that does not loop is told
// once to its listener. The video pauses while the window is in the background. The movie is decoded
// by the media layer on its own thread; the object is owned by its scene and runs on the main thread.
#pragma once

#include "objects/BaseGameObj.h"

#include <memory>
#include <string>

namespace Mire {

class MireMovie;
class MovieObj;

class MovieObjListener {
public:
    virtual ~MovieObjListener() = default;
    virtual void OnMovieEnd(MovieObj *movie) { (void)movie; }
};

class MovieObj : public BaseGameObj {
public:
    // The timer event of a delayed release.
    static constexpr int kCloseTimer = -12345;

    explicit MovieObj(QuibScene *scene);
    ~MovieObj() override;

    void Update(double t) override;
    void Resume() override;
    void Pause() override;
    void Draw(Graphics *g) override;
    void OnTimer(int timerId) override;
    // Runs once at the end of a run that does not loop, before the listener.
    virtual void OnMovieEndHook() {}

    // From now on the video restarts at its end instead of being reported.
    void SetLooped() { mLooped = true; }
    void SetListener(MovieObjListener *listener) { mListener = listener; }
    // Releases the current movie at once; nothing plays.
    void SetMovieFileName(const std::wstring &fileName);
    // Plays the stored file: rewinds an open movie, opens it otherwise.
    void Play();
    void PlayMovie(const std::wstring &fileName);
    // Seconds > 0: the release waits that long; otherwise it is at once.
    void CloseMovie(float seconds);

    MireMovie *GetMovie() const { return mMovie.get(); }
    const std::wstring &GetFileName() const { return mFileName; }
    bool IsClosePending() const { return mClosePending; }
    bool IsEndReported() const { return mEndReported; }

    bool mLooped = false;
    bool mClosePending = false;
    std::unique_ptr<MireMovie> mMovie;
    std::wstring mFileName;
    MovieObjListener *mListener = nullptr;
    bool mEndReported = false;

private:
    // Rewinds the open movie (a pending release is dropped) or opens the file; a new run begins.
    void RewindOrOpen(const std::wstring &fileName);
    void ReportEnd();
    void CancelClose();
    // Takes the frame that is due and tells the end of the run. The update does it, so that the movie
    // runs on and ends whether frames are drawn or not (a hidden window, a slow machine skipping
    // frames); a frame drawn with no update since (the object of a paused scene) does it too.
    void Advance();
    bool mUpdatedSinceDraw = false;
    // The file could not be opened: the end is told at the next update, so a scene waiting for it
    // goes on.
    bool mOpenFailed = false;
};

} // namespace Mire
