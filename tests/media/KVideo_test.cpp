// Video playback: frames shown at their start times equal an independent decode converted by the video's
// colour rules (exact: the decoder keeps its post-processing level while no frame is dropped), for 4:2:0,
// 4:2:2 and 4:4:4, odd sizes with a picture offset, a Vorbis track beside the video and a file without
// video; late frames and drops, the clock's stall rule, pause, resume, rewind, close and refusals.
#include "media/KVideo.h"
#include "media/KVideoDecoder.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KResource.h"
#include "tests/media/SoundFixtures.h"
#include "tests/media/VideoFixture.h"

#include <ogg/ogg.h>

#include <cmath>
#include <cstring>

using namespace VideoTest;

namespace {

uint32_t StartMs(const Frame &frame) {
    return uint32_t(std::lround(frame.startTime * 1000));
}

std::string Silence() {
    return SoundTest::EncodeOgg(1, 22050, SoundTest::Sine(1, 22050, 440, 0.3, 22050));
}

// Rebuilds an Ogg file packet by packet (with fresh page checksums), letting `change` edit packet n.
std::string Repacketize(const std::string &clip, int target, void (*change)(std::string &packet)) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char *buffer = ogg_sync_buffer(&sync, long(clip.size()));
    std::memcpy(buffer, clip.data(), clip.size());
    ogg_sync_wrote(&sync, long(clip.size()));
    ogg_page page;
    ogg_packet packet;
    ogg_stream_state in, out;
    bool started = false;
    std::string result;
    int n = 0;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            ogg_stream_init(&in, ogg_page_serialno(&page));
            ogg_stream_init(&out, ogg_page_serialno(&page));
            started = true;
        }
        ogg_stream_pagein(&in, &page);
        while (ogg_stream_packetout(&in, &packet) == 1) {
            std::string bytes(reinterpret_cast<char *>(packet.packet), size_t(packet.bytes));
            if (n++ == target) change(bytes);
            ogg_packet copy = packet;
            copy.packet = reinterpret_cast<unsigned char *>(bytes.data());
            copy.bytes = long(bytes.size());
            ogg_stream_packetin(&out, &copy);
            while (ogg_stream_flush(&out, &page)) {
                result.append(reinterpret_cast<char *>(page.header), size_t(page.header_len));
                result.append(reinterpret_cast<char *>(page.body), size_t(page.body_len));
            }
        }
    }
    ogg_stream_clear(&in);
    ogg_stream_clear(&out);
    ogg_sync_clear(&sync);
    return result;
}

struct ClipCase {
    const char *name;
    ClipSpec spec;
    bool withSound;
    bool preload;
};

class VideoFrames : public VideoFixture, public ::testing::WithParamInterface<ClipCase> {};

} // namespace

TEST_P(VideoFrames, EveryFrameShownAtItsStartTimeMatchesAnIndependentDecode) {
    NeedWindow();
    const ClipCase &c = GetParam();
    std::string clip = MakeClip(c.spec);
    const std::vector<Frame> reference = ReferenceDecode(clip);
    ASSERT_EQ(reference.size(), size_t(c.spec.frames));
    if (c.withSound) clip = MuxOgg(Silence(), clip); // the sound track's pages come first
    const std::string path = WriteClip("clip.ogv", clip);

    KVideo video;
    ASSERT_TRUE(video.openVideo(path.c_str(), c.preload));
    ASSERT_NE(video.getKGraphic(), nullptr);
    EXPECT_FALSE(video.isFrameShown());
    for (const Frame &frame : reference) {
        SCOPED_TRACE(frame.index);
        if (frame.index > 0) {
            // A millisecond early, the frame waits.
            SetClock(StartMs(frame) - 1);
            Update(video);
            EXPECT_EQ(video.getFrameNumber(), frame.index - 1);
        }
        SetClock(StartMs(frame));
        const int sleptBefore = sleeps;
        Update(video);
        ASSERT_TRUE(video.isFrameShown());
        EXPECT_EQ(video.getFrameNumber(), frame.index);
        EXPECT_DOUBLE_EQ(video.getTime(), frame.startTime);
        EXPECT_EQ(video.getKGraphic()->getWidth(), float(c.spec.width));
        EXPECT_EQ(video.getKGraphic()->getHeight(), float(c.spec.height));
        ASSERT_TRUE(Shown(video.getKGraphic()) == frame.rgb) << "frame " << frame.index << " differs";
        // The update that shows the last frame finds the data exhausted: the video is finished and the
        // update no longer sleeps.
        const bool last = &frame == &reference.back();
        EXPECT_EQ(video.isFinished(), last);
        EXPECT_EQ(sleeps - sleptBefore, last ? 0 : 1);
    }
    SetClock(60000);
    Update(video);
    EXPECT_EQ(video.getFrameNumber(), reference.back().index);
    EXPECT_TRUE(Shown(video.getKGraphic()) == reference.back().rgb);

    const std::vector<std::string> log = LogLines();
    const bool offset = c.spec.offsetX || c.spec.offsetY || c.spec.width % 16 || c.spec.height % 16;
    if (offset) {
        const std::string line = "KVideo: " + path + ": frame content is " + std::to_string(c.spec.width) +
                                 "x" + std::to_string(c.spec.height) + " with offset (" +
                                 std::to_string(c.spec.offsetX) + "," + std::to_string(c.spec.offsetY) + ").";
        EXPECT_EQ(log, std::vector<std::string>{line});
    } else {
        EXPECT_TRUE(log.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clips, VideoFrames,
    ::testing::Values(ClipCase{"yuv420", {32, 32, 0, 0, 0, 12, 8, 1, 64}, false, false},
                      ClipCase{"yuv420Preloaded", {32, 32, 0, 0, 0, 12, 8, 1, 4}, false, true},
                      ClipCase{"oddSizeWithOffset", {35, 21, 5, 3, 0, 10, 8, 1, 64}, false, false},
                      ClipCase{"yuv422Offset", {27, 19, 3, 6, 2, 6, 4, 1, 64}, false, true},
                      ClipCase{"yuv444Offset", {21, 17, 7, 9, 3, 6, 2, 1, 64}, false, false},
                      ClipCase{"withVorbisTrack", {32, 16, 0, 0, 0, 10, 8, 1, 64}, true, false},
                      ClipCase{"withVorbisTrackPreloaded", {20, 18, 2, 4, 0, 10, 8, 1, 64}, true, true}),
    [](const ::testing::TestParamInfo<ClipCase> &info) { return std::string(info.param.name); });
