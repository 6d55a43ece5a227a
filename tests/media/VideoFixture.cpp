#include "tests/media/VideoFixture.h"

#include "platform/KGraphic.h"
#include "platform/KLog.h"
#include "tests/media/PictureFixtures.h"
#include "tests/support/DecodeWait.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <sstream>

namespace VideoTest {

namespace {

std::atomic<uint32_t> gNow{5000};

uint32_t Now() {
    return gNow.load();
}

void CountSleep(unsigned) {
    ++VideoFixture::sleeps;
}

// Reads the copy of the pixels a picture keeps for rebuilding its textures.
struct PictureAccess : KGraphic {
    static const std::vector<uint32_t> &Pixels(KGraphic *picture) {
        return picture->*(&PictureAccess::pixelCopy_);
    }
};

} // namespace

int VideoFixture::sleeps = 0;

void VideoFixture::SetUp() {
    logPath_ = MireTest::MakeTempDir("log") + "/log.txt";
    const std::wstring wide(logPath_.begin(), logPath_.end());
    KLog::open(wide.c_str(), "video", "test");
    gNow = 5000;
    sleeps = 0;
    KVideo::setClock(&Now, &CountSleep);
}

void VideoFixture::TearDown() {
    KVideo::setClock(nullptr, nullptr);
    KLog::close();
}

void VideoFixture::NeedWindow() {
    // The pictures' window of the whole process. A second window would take the drawing from it: the
    // text and picture tests that run after the video tests would then draw into this one's frame.
    if (!PictureTest::SharedWindow()) GTEST_SKIP() << "no OpenGL context with this video driver";
}

std::string VideoFixture::WriteClip(const std::string &name, const std::string &bytes) {
    const std::string path = MireTest::MakeTempDir("video") + "/" + name;
    EXPECT_TRUE(MireTest::WriteFileBytes(path, bytes));
    return path;
}

void VideoFixture::SetClock(uint32_t ms) {
    gNow = 5000 + ms;
}

void VideoFixture::WaitIdle(KVideo &video) {
    if (!MireTest::AwaitDecodeIdle(video, MireTest::DecodeDeadline()))
        FAIL() << "the decode thread never became idle";
}

void VideoFixture::Update(KVideo &video) {
    WaitIdle(video);
    video.updateVideo();
}

std::vector<std::string> VideoFixture::LogLines(const std::string &prefix) {
    std::vector<std::string> out;
    std::istringstream in(MireTest::ReadFileBytes(logPath_));
    std::string line;
    while (std::getline(in, line))
        if (line.size() >= 10 && line.compare(10, prefix.size(), prefix) == 0) out.push_back(line.substr(10));
    return out;
}

const std::vector<uint32_t> &VideoFixture::Shown(KGraphic *picture) {
    return PictureAccess::Pixels(picture);
}

} // namespace VideoTest
