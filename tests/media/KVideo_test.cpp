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

#include "platform/KLog.h"
#include "platform/KResourceArchive.h"
#include "tests/support/TestSupport.h"

using namespace VideoTest;

namespace {

// Rounds to the nearest millisecond, so a product that falls just short of a whole number isn't
// cut down by one: 0.125 s gives 125.
uint32_t StartMs(const Frame &frame) {
    return uint32_t(std::lround(frame.startTime * 1000));
}

// The track is an audible sine tone, not silence. What its users need is an Ogg file with sound
// and no video stream in it.
std::string Silence() {
    return SoundTest::EncodeOgg(1, 22050, SoundTest::Sine(1, 22050, 440, 0.3, 22050));
}

// Rebuilds an Ogg file packet by packet (with fresh page checksums), letting `change` edit packet n.
std::string Repacketize(const std::string &clip, int target, void (*change)(std::string &packet)) {
    // The whole clip goes in as one block: ask for a buffer of its size, fill it, then report the
    // bytes written. The page loop below therefore never has to refill, and it ends when
    // ogg_sync_pageout has no further complete page.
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
        // A stream state needs a serial number, which is first known from the first page. Both
        // states take the same one, so the rebuilt file keeps the clip's serial. The clip has to
        // hold a single stream, because pages with another serial are not accepted by `in`.
        if (!started) {
            ogg_stream_init(&in, ogg_page_serialno(&page));
            ogg_stream_init(&out, ogg_page_serialno(&page));
            started = true;
        }
        ogg_stream_pagein(&in, &page);
        while (ogg_stream_packetout(&in, &packet) == 1) {
            // A copy, because packet.packet points into memory owned by `in` and the edit may
            // change the length.
            std::string bytes(reinterpret_cast<char *>(packet.packet), size_t(packet.bytes));
            // n counts packets over the whole file, the three Theora headers included, so frame k
            // is packet k + 3: target 14 edits frame 11.
            if (n++ == target) change(bytes);
            // Copying the struct keeps the granule position and the begin and end marks, so an
            // edited packet holds its place in time. Just the data pointer and the length are
            // replaced.
            ogg_packet copy = packet;
            copy.packet = reinterpret_cast<unsigned char *>(bytes.data());
            copy.bytes = long(bytes.size());
            // libogg copies the packet's data here, so `bytes` may go away at the end of the
            // round.
            ogg_stream_packetin(&out, &copy);
            // Flushing after every packet gives each one pages of its own, which also keeps the
            // first header alone on the first page as Theora in Ogg requires. `page` can be reused
            // because ogg_stream_pagein has already copied the input page.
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

// One run of the frame test. The name becomes the test's suffix, withSound muxes a Vorbis track in
// beside the video, and preload is passed on to openVideo.
struct ClipCase {
    const char *name;
    ClipRecipe recipe;
    bool withSound;
    bool preload;
};

class VideoFrames : public VideoFixture, public ::testing::WithParamInterface<ClipCase> {};

} // namespace

// Decodes the clip separately first, then plays it with a clock set by hand, stepping to one
// millisecond before each frame's start and then to the start itself. Number, time, size and
// pixels must all agree with the separate decode.
TEST_P(VideoFrames, EveryFrameShownAtItsStartTimeMatchesAnIndependentDecode) {
    NeedWindow();
    const ClipCase &c = GetParam();
    std::string clip = MakeClip(c.recipe);
    // Taken before the sound track is muxed in, so the reference comes from the video stream
    // alone.
    const std::vector<Frame> reference = ReferenceDecode(clip);
    // Also makes sure that the reference.back() calls below have an element to return.
    ASSERT_EQ(reference.size(), size_t(c.recipe.frames));
    if (c.withSound) clip = MuxOgg(Silence(), clip); // the sound track's pages come first
    const std::string path = WriteClip("clip.ogv", clip);

    KVideo video;
    ASSERT_TRUE(video.openVideo(path.c_str(), c.preload));
    ASSERT_NE(video.getKGraphic(), nullptr);
    EXPECT_FALSE(video.isFrameShown());
    for (const Frame &frame : reference) {
        SCOPED_TRACE(frame.index);
        // Frame 0 has no earlier moment to test: StartMs is unsigned, and 0 - 1 would wrap to
        // 4294967295.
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
        EXPECT_EQ(video.getKGraphic()->getWidth(), float(c.recipe.width));
        EXPECT_EQ(video.getKGraphic()->getHeight(), float(c.recipe.height));
        // Compared as one bool, so a failure names the frame instead of printing two pixel
        // buffers, and ASSERT stops at the first bad frame.
        ASSERT_TRUE(Shown(video.getKGraphic()) == frame.rgb) << "frame " << frame.index << " differs";
        // The update that shows the last frame finds the data exhausted: the video is finished and the
        // update no longer sleeps.
        const bool last = &frame == &reference.back();
        // `last` compares addresses, which works because the loop variable is a reference into the
        // vector; a copy would never match.
        EXPECT_EQ(video.isFinished(), last);
        EXPECT_EQ(sleeps - sleptBefore, last ? 0 : 1);
    }
    // Long after the end, the last frame must stay on show with its number and picture unchanged.
    SetClock(60000);
    Update(video);
    EXPECT_EQ(video.getFrameNumber(), reference.back().index);
    EXPECT_TRUE(Shown(video.getKGraphic()) == reference.back().rgb);

    const std::vector<std::string> log = LogLines();
    // Theora codes whole 16x16 blocks, so a picture that is shifted, or whose size is no multiple
    // of 16, covers just part of the coded frame. 35x21 at (5,3) must log its line; 32x16 at (0,0)
    // must log nothing.
    const bool offset = c.recipe.offsetX || c.recipe.offsetY || c.recipe.width % 16 || c.recipe.height % 16;
    if (offset) {
        const std::string line = "KVideo: " + path + ": frame content is " + std::to_string(c.recipe.width) +
                                 "x" + std::to_string(c.recipe.height) + " with offset (" +
                                 std::to_string(c.recipe.offsetX) + "," + std::to_string(c.recipe.offsetY) + ").";
        // The whole log is compared, so a second line of any kind fails the test too.
        EXPECT_EQ(log, std::vector<std::string>{line});
    } else {
        EXPECT_TRUE(log.empty());
    }
}

// The 32x32 and 32x16 clips expect an empty log and the others the offset line. The names end up
// in test names, so they may hold letters and digits but no spaces or dashes.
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

namespace {

// Fixture for the single-clip tests. OpenClip, or the test itself, fills `reference`, and ShowsAt
// then compares the picture on show with the entry of the expected frame number.
class Video : public VideoFixture {
protected:
    // Opens a clip of `frames` 4:2:0 frames at 8 a second (frame n starts at n x 125 ms).
    void OpenClip(KVideo &video, int frames, bool preload = false) {
        ClipRecipe recipe;
        recipe.frames = frames;
        const std::string clip = MakeClip(recipe);
        reference = ReferenceDecode(clip);
        path = WriteClip("clip.ogv", clip);
        // A failed ASSERT leaves this helper but not the calling test, which goes on to its next
        // line.
        ASSERT_TRUE(video.openVideo(path.c_str(), preload));
    }
    // Runs one update at the clock and checks the frame on show.
    void ShowsAt(KVideo &video, uint32_t ms, int frame, bool exact = true) {
        // The clock has to be set before the update, since the update picks the frame by it.
        SetClock(ms);
        Update(video);
        EXPECT_EQ(video.getFrameNumber(), frame) << "at " << ms << " ms";
        // With exact false just the number is checked, for frames decoded after a drop, whose
        // pixels may differ from the reference.
        if (!exact) return;
        EXPECT_TRUE(Shown(video.getKGraphic()) == reference[size_t(frame)].rgb) << "frame " << frame;
    }

    // Indexed by frame number, so it must belong to the clip that is open now.
    std::vector<Frame> reference;
    std::string path;
};

// Meant for packet 1, the comment header. 0x85 keeps the high bit that marks a Theora header
// packet, but the format defines just 0x80 to 0x82.
void BreakCommentHeader(std::string &packet) {
    packet[0] = char(0x85); // not a header type the decoder knows
}

void EmptyPacket(std::string &packet) {
    packet.clear(); // the stream repeats the frame before
}

// A container whose streams know their size but fail every read.
class BrokenContainer : public KResourceArchive {
    class BrokenFile : public KResourceFile {
    public:
        int seek(int, long) override { return K_RES_OK; }
        // Reports 5000 wherever the stream stands, so a caller that seeks to the end to learn the
        // size sees a file with content, and the failure comes with the first read.
        int tell(long &position) override {
            position = 5000;
            return K_RES_OK;
        }
        int read(void *, unsigned long) override { return K_RES_IOERROR; }
    };

public:
    int openArchive(const char *, const char *, unsigned long) override { return K_RES_OK; }
    bool closeArchive(const char *, const char *, unsigned long) override { return true; }
    bool getFileInfo(const char *, KResourceFileInfo *) override { return false; }
    KResourceFile *openFile(const char *path) override {
        return std::strstr(path, "broken.ogv") ? new BrokenFile : nullptr;
    }
    // Fails as read does, so a preload gets no data whichever of the two ways it takes.
    bool loadWholeFile(const char *, std::vector<unsigned char> &) override { return false; }
    bool loadWholeFileW(const wchar_t *, std::vector<unsigned char> &) override { return false; }
};

} // namespace

TEST_F(Video, FilesWithoutVideoOpenAndAreFinishedAtOnce) {
    const struct {
        const char *name;
        std::string bytes;
    } cases[] = {{"sound.ogg", Silence()}, {"text.ogv", std::string(10000, 'x')}, {"empty.ogv", ""}};
    // One object serves all six opens, so each open also has to replace the state the one before
    // left behind.
    KVideo video;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = WriteClip(c.name, c.bytes);
        for (bool preload : {false, true}) {
            ASSERT_TRUE(video.openVideo(file.c_str(), preload));
            EXPECT_EQ(video.getKGraphic(), nullptr);
            EXPECT_TRUE(video.isFinished());
            const int slept = sleeps;
            // With no video stream, update and rewind must have no effect: no sleep, no frame, and
            // the video stays finished.
            video.updateVideo();
            video.rewind();
            EXPECT_TRUE(video.isFinished());
            EXPECT_FALSE(video.isFrameShown());
            EXPECT_EQ(sleeps, slept);
        }
        // Two equal lines, one for each value of preload.
        EXPECT_EQ(LogLines(),
                  std::vector<std::string>(2, "KVideo: " + file + ": no video stream found, WARNING"));
        // Closes the log and runs the fixture's setup again, so the next file is checked against
        // its own two lines alone.
        KLog::close();
        SetUp();
    }
}

TEST_F(Video, OnlyOgvAndOggExtensionsOpenAndOtherRefusalsAreSilent) {
    NeedWindow();
    const std::string clip = MakeClip(ClipRecipe());
    const std::string first = WriteClip("clip.ogv", clip);
    const std::string dir = first.substr(0, first.rfind('/') + 1);
    for (const char *name : {"CLIP.OGV", "clip.Ogg"})
        ASSERT_TRUE(MireTest::WriteFileBytes(dir + name, clip));
    // These hold the same valid clip, so the name is the one possible reason to refuse them.
    for (const char *name : {"clip.avi", "clip", "clip.ogv.bak", "clip.og"})
        ASSERT_TRUE(MireTest::WriteFileBytes(dir + name, clip));
    KVideo video;
    const struct {
        const char *name;
        bool opens;
    } cases[] = {{"CLIP.OGV", true}, {"clip.Ogg", true},      {"clip.avi", false},   {"clip", false},
                 {"clip.og", false}, {"clip.ogv.bak", false}, {"missing.ogv", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(video.openVideo((dir + c.name).c_str(), true), c.opens);
        // The refused names come after two that open, so a null graphic here also shows that a
        // refused open lets go of the earlier clip.
        EXPECT_EQ(video.getKGraphic() != nullptr, c.opens);
    }
    EXPECT_FALSE(video.openVideo(nullptr, false));
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(Video, BrokenHeadersFailTheOpenWithTheirLines) {
    NeedWindow();
    const std::string clip = MakeClip(ClipRecipe());
    ClipRecipe wide;
    // 4100 is rounded up to whole blocks of 16, 257 x 16 = 4112, which is the width the expected
    // log line gives.
    wide.width = 4100;
    wide.height = 16;
    wide.frames = 1;
    // The identification header alone; the comment header no longer parses; a frame too large to decode.
    const std::string first = WriteClip("cut.ogv", clip.substr(0, 42 + 28));
    const std::string second = WriteClip("bad.ogv", Repacketize(clip, 1, &BreakCommentHeader));
    const std::string third = WriteClip("wide.ogv", MakeClip(wide));
    KVideo video;
    for (const std::string *file : {&first, &second, &third}) {
        EXPECT_FALSE(video.openVideo(file->c_str(), false));
        EXPECT_EQ(video.getKGraphic(), nullptr);
        // A failed open is not finished, whereas a file without video opens and is finished at
        // once.
        EXPECT_FALSE(video.isFinished());
    }
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "KVideo: " + first + ": end of file while searching for codec headers, ERROR",
                              "KVideo: " + second + ": error parsing Theora stream headers; corrupt stream?",
                              "KVideo: " + third + ": frame size 4112x16 not supported, ERROR"}));
}

TEST_F(Video, APreloadThatCannotReadTheWholeFileFails) {
    // Archives are registered for the whole process, so the test has to release them at its end or
    // later tests would still find this one.
    KResource::registerArchive(new BrokenContainer);
    KVideo video;
    EXPECT_FALSE(video.openVideo("movies/broken.ogv", true));
    // Read piece by piece, the same file gives no data at all: no video, finished.
    EXPECT_TRUE(video.openVideo("movies/broken.ogv", false));
    EXPECT_TRUE(video.isFinished());
    KResource::releaseArchives();
}

TEST_F(Video, OpeningBeforeAnyWindowFailsWithALine) {
    // The renderer outlives a single test, so this check can run just when no earlier test in the
    // process has made a window.
    if (KFactory::getRendererType() >= 0) GTEST_SKIP() << "a window was made earlier in this process";
    const std::string file = WriteClip("clip.ogv", MakeClip(ClipRecipe()));
    KVideo video;
    EXPECT_FALSE(video.openVideo(file.c_str(), false));
    EXPECT_EQ(video.getKGraphic(), nullptr);
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"KVideo: " + file + ": no window to show the video in, ERROR"});
}

TEST_F(Video, LateFramesShowOnePerUpdateAndTooLateOnesAreDropped) {
    NeedWindow();
    KVideo video;
    OpenClip(video, 32);
    ShowsAt(video, 0, 0);
    // At 900 ms frame 7 is already due (7 x 125 = 875), yet one update moves on by a single frame.
    ShowsAt(video, 900, 1);
    // At 1.9 s the frames decoded ahead (2 to 9) come one per update; the decoder meanwhile dropped the
    // frames that ended before 1.9 s (10 to 14) and went on with 15.
    for (int frame : {2, 3, 4, 5, 6, 7, 8, 9})
        ShowsAt(video, 1900, frame);
    // Frame 14 ends at 15 x 125 = 1875 ms, before 1900, and is dropped; frame 15 lasts until 2000
    // and is kept.
    ShowsAt(video, 1900, 15, false); // decoded after a drop lowered the filtering: not the reference's pixels
    ShowsAt(video, 1900, 15, false);
    ShowsAt(video, 2000, 16, false);
}

TEST_F(Video, FramesTheStreamRepeatsShowTheFrameBeforeAlsoAfterADrop) {
    NeedWindow();
    ClipRecipe recipe;
    recipe.frames = 16;
    // Frames 11 and 12 repeat frame 10 (packets 0 to 2 are the headers).
    const std::string clip = Repacketize(Repacketize(MakeClip(recipe), 14, &EmptyPacket), 15, &EmptyPacket);
    // Decoded from the edited clip, so the reference holds the repeated pictures as well.
    reference = ReferenceDecode(clip);
    ASSERT_EQ(reference.size(), 16u);
    // Checks the clip itself: unless frame 10 differs from frame 9, showing the wrong earlier
    // picture would go unnoticed.
    ASSERT_TRUE(reference[12].rgb == reference[10].rgb && reference[10].rgb != reference[9].rgb);
    path = WriteClip("clip.ogv", clip);
    KVideo video;
    ASSERT_TRUE(video.openVideo(path.c_str(), false));
    for (const Frame &frame : reference)
        ShowsAt(video, StartMs(frame), int(frame.index));
    // Again from 2 s, late: at 3.4 s frame 10 is decoded too late and dropped, and its repeats still show
    // its picture.
    SetClock(2000);
    // Video time 0 is now clock 2000, so 3400 means 1.4 s. Frame 10 ended at 1.375 s and is
    // skipped, which is why 11 follows 9 in the list below.
    ASSERT_TRUE(video.openVideo(path.c_str(), false));
    ShowsAt(video, 2000, 0);
    ShowsAt(video, 3000, 1);
    for (int frame : {2, 3, 4, 5, 6, 7, 8, 9, 11})
        ShowsAt(video, 3400, frame);
    // 1.5 s of video time, the start of frame 12. The pixels are still compared exactly, as a
    // repeat brings no new picture data.
    ShowsAt(video, 3500, 12);
}

TEST_F(Video, AfterAStallLongerThanTheVideoSoFarTheClockMovesLessThanThatLength) {
    NeedWindow();
    KVideo video;
    OpenClip(video, 32);
    ShowsAt(video, 0, 0);
    WaitIdle(video); // frames 1 to 8 decoded: the latest frame end is 1.125 s
    SetClock(3400);  // 3400 ms of stall: the clock moves by 3400 mod 1125 = 25 ms
    // No update has run since SetClock, so getTime takes the new reading itself: 3400 - 3 x 1125 =
    // 25 ms.
    EXPECT_DOUBLE_EQ(video.getTime(), 0.025);
    // Another 100 ms on top of the 25 makes 125, exactly the start of frame 1.
    ShowsAt(video, 3500, 1); // 0.125 s of video time
}

TEST_F(Video, PauseFreezesTheClockAndTheUpdateAndResumeGoesOn) {
    NeedWindow();
    KVideo video;
    OpenClip(video, 12);
    ShowsAt(video, 0, 0);
    ShowsAt(video, 125, 1);
    SetClock(150);
    video.pause();
    EXPECT_TRUE(video.isPaused());
    SetClock(10000);
    const int slept = sleeps;
    Update(video);
    EXPECT_EQ(video.getFrameNumber(), 1);
    EXPECT_EQ(sleeps, slept);
    EXPECT_DOUBLE_EQ(video.getTime(), 0.15);
    video.resume();
    video.resume(); // a second resume changes nothing
    EXPECT_FALSE(video.isPaused());
    // Play resumed at clock 10000 with 150 ms played. Frame 2 starts at 250, so it is due 100 ms
    // later: 10099 is still too early.
    ShowsAt(video, 10099, 1);
    ShowsAt(video, 10100, 2);
}

TEST_F(Video, RewindPlaysAgainFromTimeZeroAndKeepsAPausedVideoPaused) {
    NeedWindow();
    KVideo video;
    OpenClip(video, 6, true);
    for (int frame = 0; frame < 6; ++frame)
        ShowsAt(video, uint32_t(frame * 125), frame);
    EXPECT_TRUE(video.isFinished());

    video.rewind();
    EXPECT_FALSE(video.isFinished());
    // The number returns to 0 at once, before any update shows the first frame again.
    EXPECT_EQ(video.getFrameNumber(), 0);
    // The clock starts again at the next reading, and no frame was dropped for the time already played.
    ShowsAt(video, 20000, 0);
    ShowsAt(video, 20125, 1);
    ShowsAt(video, 20250, 2);

    video.pause();
    video.rewind();
    EXPECT_TRUE(video.isPaused());
    SetClock(30000);
    Update(video);
    // The number is already back at 0 while the graphic keeps frame 2's picture, so the two may
    // disagree until the video is resumed and updated.
    EXPECT_EQ(video.getFrameNumber(), 0);
    EXPECT_TRUE(Shown(video.getKGraphic()) == reference[2].rgb); // nothing was shown while paused
    EXPECT_DOUBLE_EQ(video.getTime(), 0);
    video.resume();
    ShowsAt(video, 30000, 0);
    ShowsAt(video, 30125, 1);
}

TEST_F(Video, RewindsRacingTheDecodeThreadNeverMixUpSlots) {
    NeedWindow();
    KVideo video;
    OpenClip(video, 24);
    for (int i = 0; i < 200; ++i) {
        // The readings climb in steps of 37 and fall back at the wrap, from 888 to 25 for example.
        // Update and rewind follow each other with no wait for the decoder, so a rewind can land
        // in the middle of its work.
        SetClock(uint32_t(i * 37 % 900));
        video.updateVideo();
        video.rewind();
    }
    // A full play-through afterwards: a stale or doubly used slot would show up as a wrong number
    // or wrong pixels. Clock 50000 becomes time 0.
    for (int frame = 0; frame < 24; ++frame)
        ShowsAt(video, uint32_t(50000 + frame * 125), frame);
    EXPECT_TRUE(video.isFinished());
}

TEST_F(Video, CloseStopsEverythingAndASecondOpenStartsAfresh) {
    NeedWindow();
    KVideo video;
    OpenClip(video, 12);
    ShowsAt(video, 0, 0);
    ShowsAt(video, 125, 1);

    // A different size and length, so nothing left over from the first clip could pass for the
    // second.
    ClipRecipe other;
    other.width = 48;
    other.height = 16;
    other.frames = 4;
    const std::string second = MakeClip(other);
    const std::vector<Frame> secondFrames = ReferenceDecode(second);
    // Opened without a closeVideo, so openVideo itself has to end the first clip.
    ASSERT_TRUE(video.openVideo(WriteClip("second.ogv", second).c_str(), false));
    EXPECT_FALSE(video.isFrameShown());
    EXPECT_EQ(video.getFrameNumber(), 0);
    for (const Frame &frame : secondFrames) {
        // Time 0 is the first reading after the open, so adding 1000 to each start doesn't delay
        // the frames.
        SetClock(1000 + StartMs(frame));
        Update(video);
        EXPECT_EQ(video.getFrameNumber(), frame.index);
        EXPECT_TRUE(Shown(video.getKGraphic()) == frame.rgb);
    }
    EXPECT_EQ(video.getKGraphic()->getWidth(), 48.0f);

    video.closeVideo();
    EXPECT_EQ(video.getKGraphic(), nullptr);
    EXPECT_FALSE(video.isFrameShown());
    // A closed video counts as not finished, unlike one that has played to its end.
    EXPECT_FALSE(video.isFinished());
    const int slept = sleeps;
    // On a closed video these calls, a second close included, must do nothing and must not sleep,
    // and the decoder must report idle.
    video.updateVideo();
    video.rewind();
    video.closeVideo();
    EXPECT_EQ(sleeps, slept);
    EXPECT_TRUE(video.isDecodeIdle());
}
