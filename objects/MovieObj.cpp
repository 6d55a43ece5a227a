/*
 * Carries a movie through its runs: Play and PlayMovie open or rewind it, Advance takes the due
 * frame and notices the end, and CloseMovie releases it now or by timer. A run begins in
 * RewindOrOpen, which clears mEndReported, and ReportEnd sets it again, so a run tells its end at
 * most once. Update and Draw share mUpdatedSinceDraw, so that a drawn frame is not advanced twice.
 */
#include "objects/MovieObj.h"

#include "framework/MireGraphics.h"
#include "media/MireMovie.h"
#include "objects/QuibScene.h"
#include "platform/KMiscTools.h"

namespace Mire {

MovieObj::MovieObj(QuibScene *scene) : BaseGameObj(scene) {
    RegisterFocusListener();
}

MovieObj::~MovieObj() {
    if (mScene) mScene->RemoveFocusListener(this);
    mMovie.reset();
}

void MovieObj::SetMovieFileName(const std::wstring &fileName) {
    mMovie.reset();
    mOpenFailed = false;
    mFileName = fileName;
}

void MovieObj::CancelClose() {
    KillTimer(kCloseTimer);
    mClosePending = false;
}

void MovieObj::RewindOrOpen(const std::wstring &fileName) {
    if (mMovie) {
        if (mClosePending) CancelClose();
        mMovie->Restart();
    } else {
        mMovie = std::make_unique<MireMovie>();
        // A failed open keeps the movie object, because Update needs both it and mOpenFailed to
        // report the end.
        mOpenFailed = !mMovie->OpenFile(fileName, false);
    }
    mEndReported = false;
}

void MovieObj::Play() {
    if (mFileName.empty()) {
        KMiscTools::showMessageBox(
            "Err", "No movie path set, silly. Use PlayMovie(fileName) or SetMovieFileName(fileName) before!");
        return;
    }
    RewindOrOpen(mFileName);
}

void MovieObj::PlayMovie(const std::wstring &fileName) {
    // Another file's movie must go first, or RewindOrOpen would just restart the old one.
    if (!mFileName.empty() && mFileName != fileName) {
        mMovie.reset();
        mOpenFailed = false;
    }
    RewindOrOpen(fileName);
    mFileName = fileName;
}

void MovieObj::CloseMovie(float seconds) {
    if (!mMovie) return;
    // A second call replaces the earlier wait.
    if (mClosePending) CancelClose();
    if (seconds > 0) {
        SetTimer(seconds, kCloseTimer);
        mClosePending = true;
    } else {
        mMovie.reset();
        mOpenFailed = false;
    }
}

void MovieObj::OnTimer(int timerId) {
    if (timerId == kCloseTimer) {
        mMovie.reset();
        mOpenFailed = false;
    }
}

void MovieObj::Resume() {
    if (mMovie) mMovie->Resume();
}

void MovieObj::Pause() {
    if (mMovie) mMovie->Pause();
}

void MovieObj::ReportEnd() {
    // Set before the callbacks: a listener may call Play, and the flag it clears for the new run
    // must stay cleared.
    mEndReported = true;
    OnMovieEndHook();
    if (mListener) mListener->OnMovieEnd(this);
}

void MovieObj::Advance() {
    if (!mMovie || mClosePending) return;
    mMovie->Update();
    if (!mMovie->IsFinished()) return;
    if (mLooped)
        mMovie->Restart();
    else if (!mEndReported)
        ReportEnd();
}

void MovieObj::Update(double t) {
    BaseGameObj::Update(t);
    if (mOpenFailed && mMovie && !mLooped && !mEndReported && !mDead) ReportEnd();
    Advance();
    mUpdatedSinceDraw = true;
}

void MovieObj::Draw(Graphics *g) {
    if (!mUpdatedSinceDraw) Advance();
    mUpdatedSinceDraw = false;
    // The listener may have closed the movie.
    if (!mMovie || !mVisible || mAlpha <= 0) return;
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, mAlpha));
    // mScreenX and mScreenY are the centre: at x 400 with half width 100, drawing starts at 300.
    g->DrawImageStretched(mMovie.get(), int(mScreenX - mScreenHalfWidth), int(mScreenY - mScreenHalfHeight),
                          int(mScreenWidth), int(mScreenHeight));
    g->PopState();
}

} // namespace Mire
