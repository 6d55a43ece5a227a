/*
 * Backs the picture interface with a KVideo that the constructor creates and the destructor
 * closes. Both OpenFile forms go through OpenVideo, which takes the narrow path and logs a
 * failure. The finished flag gates Update and is cleared by Restart alone, so a finished movie
 * takes no further updates until it is rewound.
 */
#include "media/MireMovie.h"

#include "media/KVideo.h"
#include "platform/KGraphic.h"
#include "platform/KLog.h"
#include "platform/MireString.h"

namespace Mire {

MireMovie::MireMovie() : video(std::make_unique<KVideo>()) {}

MireMovie::~MireMovie() {
    if (video) video->closeVideo();
}

int32_t MireMovie::GetWidth() const {
    KGraphic *picture = video ? video->getKGraphic() : nullptr;
    return picture ? int32_t(picture->getWidth()) : 0;
}

int32_t MireMovie::GetHeight() const {
    KGraphic *picture = video ? video->getKGraphic() : nullptr;
    return picture ? int32_t(picture->getHeight()) : 0;
}

KGraphic *MireMovie::GetKGraphic() {
    return video && video->isFrameShown() ? video->getKGraphic() : nullptr;
}

bool MireMovie::OpenVideo(const std::string &path, bool preload) {
    if (video && video->openVideo(path.c_str(), preload)) return true;
    KLog::write("Mire::MireMovie::OpenFile: Error opening Movie File: %s", path.c_str());
    return false;
}

bool MireMovie::OpenFile(const std::string &path, bool preload) {
    if (!OpenVideo(path, preload)) return false;
    // Stored only after the open succeeded, so a failed call leaves the previous path in place.
    filePath = WidenString(path);
    return true;
}

bool MireMovie::OpenFile(const std::wstring &path, bool preload) {
    if (!OpenVideo(NarrowString(path), preload)) return false;
    filePath = path;
    return true;
}

void MireMovie::Update() {
    if (finished || !video) return;
    video->updateVideo();
    // Read after the update, so the call that ends the video already makes IsFinished true.
    finished = video->isFinished();
}

void MireMovie::Restart() {
    if (video) video->rewind();
    finished = false;
}

void MireMovie::Pause() {
    if (video) video->pause();
}

void MireMovie::Resume() {
    if (video) video->resume();
}

} // namespace Mire
