// Decoding an Ogg Theora clip (320 x 240, 48 frames, 4:2:0) to pictures, ours against a plain player on
// libtheoradec that decodes at the same post-processing level and converts with tables into the same
// pixels (red, green, blue in bytes 0-2, picture width x height, rows from the top). Two comparisons:
// - the whole pipeline, two threads on each side: the video as the game plays it (its decode thread
//   decoding ahead into eight slots and converting, the update uploading each frame into its picture once
//   the clock, stepped to the frame's start, reaches it) against the plain player's own decode thread
//   filling eight slots and its main thread uploading each frame into an OpenGL texture;
// - the decode-and-convert work alone, on one thread: the video's decoder against the plain player's;
//   beside it the decoder library alone, whose time the work alone of either side cannot go below.
// Ratios: the plain player's time over ours, medians of interleaved repetitions, in process CPU time and
// in real time ("ratio video_pipeline_cpu 1.04").
#include "media/KVideo.h"
#include "media/KVideoDecoder.h"
#include "platform/KFactory.h"
#include "platform/gl/KWindowGL.h"
#include "tests/media/TheoraClips.h"

#include "bench/BenchTimes.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <theora/theoradec.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kFrames = 48;
constexpr int kFrameMs = 40;

std::string gClip;
std::string gPath;
uint32_t gNow = 0;

uint32_t Now() {
    return gNow;
}
void NoSleep(unsigned) {}

const std::string &Clip() {
    if (gClip.empty()) {
        VideoTest::ClipRecipe recipe;
        recipe.width = 320;
        recipe.height = 240;
        recipe.frames = kFrames;
        recipe.fpsNumerator = 1000 / kFrameMs;
        recipe.keyframeEvery = 16;
        gClip = VideoTest::MakeClip(recipe);
        // One file per process: other runs of this benchmark may share the folder.
        gPath = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
                "/mire_video_decode_bench_" + std::to_string(getpid()) + ".ogv";
        std::ofstream(gPath, std::ios::binary) << gClip;
    }
    return gClip;
}

// The update's wait for a frame still being decoded: the millisecond the game's update sleeps. The decode
// thread keeps working ahead into free slots meanwhile, so the wait costs the pipeline no frames, and
// waking more often would only spend processor time on looking.
void Poll() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The OpenGL window both pipelines upload their frames in, made once.
KWindowGL *Window() {
    static KWindowGL *window = nullptr;
    if (!window) {
        auto *created = static_cast<KWindowGL *>(KFactory::createKWindow(K_OPENGL));
        if (created && created->createWindowAndDevice(320, 240, 32, true, "video bench"))
            window = created;
        else
            delete created;
    }
    return window;
}

void BM_KVideoToPictures(benchmark::State &state) {
    Clip();
    if (!Window()) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    KVideo::setClock(&Now, &NoSleep);
    KVideo video;
    if (!video.openVideo(gPath.c_str(), true) || video.isFinished()) {
        state.SkipWithError("the clip didn't open");
        KVideo::setClock(nullptr, nullptr);
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        gNow = 0;
        video.rewind();
        video.getTime(); // the clock starts at 0
        // A frame dropped as late would lower the decoder's post-processing and make the rest cheaper:
        // the clock stands 1 ms into a frame until the update has shown it, so no frame is ever late.
        // The first one is shown once the decode thread has filled the slots, as a player starts.
        gNow = 1;
        while (!video.isDecodeIdle())
            Poll();
        video.updateVideo();
        bool dropped = false;
        for (int frame = 1; frame < kFrames && !dropped; ++frame) {
            gNow = uint32_t(frame * kFrameMs + 1);
            while (video.getFrameNumber() < frame && !video.isFinished()) {
                video.updateVideo();
                if (video.getFrameNumber() < frame) Poll();
            }
            dropped = video.getFrameNumber() != frame;
        }
        while (!dropped && !video.isFinished()) {
            video.updateVideo();
            if (!video.isFinished()) Poll();
        }
        if (dropped) {
            state.SkipWithError("frames were dropped");
            break;
        }
        frames += kFrames;
    }
    state.SetItemsProcessed(frames);
    video.closeVideo();
    KVideo::setClock(nullptr, nullptr);
}

// The decode thread's share of the work alone, on this thread: the video's decoder reading the clip from
// memory, decoding each frame and converting it into a slot's pixels.
void BM_KVideoDecoderFrames(benchmark::State &state) {
    const std::string &clip = Clip();
    KVideoDecoder decoder;
    decoder.useMemory(std::vector<unsigned char>(clip.begin(), clip.end()));
    if (decoder.scanHeaders("bench") != KVideoDecoder::kHeadersRead || !decoder.startDecoding("bench")) {
        state.SkipWithError("the clip didn't open");
        return;
    }
    std::vector<uint32_t> pixels(size_t(decoder.pictureWidth()) * size_t(decoder.pictureHeight()));
    const std::atomic<double> time{0};
    double start = 0;
    int32_t number = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        decoder.rewind();
        int decoded = 0;
        while (decoder.decodeFrame(time, pixels.data(), start, number) != KVideoDecoder::kEndOfData) {
            benchmark::DoNotOptimize(pixels.data());
            benchmark::ClobberMemory();
            ++decoded;
        }
        if (decoded != kFrames) {
            state.SkipWithError("frames were lost");
            break;
        }
        frames += decoded;
    }
    state.SetItemsProcessed(frames);
}

// The peer: libtheoradec through its own interface, and a conversion by four tables of the same chroma
// steps, worked out once per chroma sample for the luma samples that share it.
class PlainTheoraPlayer {
public:
    PlainTheoraPlayer() {
        for (int i = 0; i < 256; ++i) {
            redFromCr[size_t(i)] = ((i - 128) * 113443 + 32768) >> 16;
            greenFromCr[size_t(i)] = ((i - 128) * 45744 + 32768) >> 16;
            greenFromCb[size_t(i)] = ((i - 128) * 22020 + 32768) >> 16;
            blueFromCb[size_t(i)] = ((i - 128) * 113508 + 32768) >> 16;
        }
        for (int i = 0; i < int(clip.size()); ++i)
            clip[size_t(i)] = uint8_t(i < kClipBelow ? 0 : i - kClipBelow > 255 ? 255 : i - kClipBelow);
    }

    // Decodes every frame of the clip into pixels; calls shown(pixels) after each. Returns the frames.
    template <class Shown> int Play(const std::string &bytes, Shown &&shown) {
        return VideoTest::DecodeTheora(
            bytes, [&](const th_info &info, th_dec_ctx *, ogg_int64_t, const th_img_plane *yuv) {
                pixels.resize(size_t(info.pic_width) * info.pic_height);
                Convert(info, yuv, pixels.data());
                shown(pixels);
            });
    }
    // The same into buffers of the caller: take() gives the next frame's (picture width x height pixels),
    // done() follows its conversion.
    template <class Take, class Done> int PlayInto(const std::string &bytes, Take &&take, Done &&done) {
        return VideoTest::DecodeTheora(bytes,
                                       [&](const th_info &info, th_dec_ctx *, ogg_int64_t, const th_img_plane *yuv) {
                                           Convert(info, yuv, take());
                                           done();
                                       });
    }

private:
    static constexpr int kClipBelow = 384;

    void Convert(const th_info &info, const th_ycbcr_buffer yuv, uint32_t *pixels) {
        const int hx = info.pixel_fmt == TH_PF_444 ? 0 : 1;
        const int hy = info.pixel_fmt == TH_PF_420 ? 1 : 0;
        const int width = int(info.pic_width), height = int(info.pic_height);
        const uint8_t *limit = clip.data() + kClipBelow;
        for (int y = 0; y < height; ++y) {
            const int py = int(info.pic_y) + y;
            const unsigned char *rowY = yuv[0].data + py * yuv[0].stride + info.pic_x;
            const unsigned char *rowCb = yuv[1].data + (py >> hy) * yuv[1].stride;
            const unsigned char *rowCr = yuv[2].data + (py >> hy) * yuv[2].stride;
            uint32_t *out = pixels + size_t(y) * size_t(width);
            for (int x = 0; x < width;) {
                const int cx = (int(info.pic_x) + x) >> hx;
                const int red = redFromCr[rowCr[cx]], blue = blueFromCb[rowCb[cx]];
                const int green = greenFromCb[rowCb[cx]] + greenFromCr[rowCr[cx]];
                // The luma samples of this chroma sample: to the next chroma column or the row's end.
                const int end = std::min(width, (((cx + 1) << hx) - int(info.pic_x)));
                for (; x < end; ++x) {
                    const int luma = rowY[x];
                    out[x] = uint32_t(limit[luma + red]) | uint32_t(limit[luma - green]) << 8 |
                             uint32_t(limit[luma + blue]) << 16;
                }
            }
        }
    }

    std::array<int, 256> redFromCr{}, greenFromCr{}, greenFromCb{}, blueFromCb{};
    std::array<uint8_t, 1024> clip{}; // clamps -384..639 to 0..255
    std::vector<uint32_t> pixels;
};

// Once, outside the timing: the plain player's pixels are the video's own, frame for frame.
bool PeerMatchesTheVideo(PlainTheoraPlayer &player, const std::string &clip) {
    const std::vector<VideoTest::Frame> reference = VideoTest::ReferenceDecode(clip);
    size_t index = 0;
    bool same = true;
    player.Play(clip, [&](const std::vector<uint32_t> &pixels) {
        same = same && index < reference.size() && reference[index].rgb == pixels;
        ++index;
    });
    return same && index == reference.size() && index == size_t(kFrames);
}

void BM_LibtheoraDecodeTableConvert(benchmark::State &state) {
    const std::string &clip = Clip();
    PlainTheoraPlayer player;
    if (!PeerMatchesTheVideo(player, clip)) {
        state.SkipWithError("the peer's pixels differ from the video's");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        frames += player.Play(clip, [](const std::vector<uint32_t> &pixels) {
            benchmark::DoNotOptimize(pixels.data());
            benchmark::ClobberMemory();
        });
    }
    state.SetItemsProcessed(frames);
}

// The decoder library alone: the clip's packets taken out once, one decoder made once at the same
// post-processing level, and each pass handing it every packet again (the first is a key frame) and taking
// each picture as it comes out. That is work both sides' work alone must do, so the peer's time over it
// is the most the work-alone ratio can reach with this decoder, even with a conversion that cost nothing.
void BM_LibtheoraDecodeOnly(benchmark::State &state) {
    VideoTest::TheoraStream stream(Clip());
    int64_t frames = 0;
    for (auto _ : state) {
        const int decoded =
            stream.DecodeAll([](const th_info &, th_dec_ctx *, ogg_int64_t, const th_img_plane *yuv) {
                benchmark::DoNotOptimize(yuv[0].data);
            });
        if (decoded != kFrames) {
            state.SkipWithError("frames were lost");
            break;
        }
        frames += decoded;
    }
    state.SetItemsProcessed(frames);
}

// The plain player's pipeline: a decode thread of its own decodes the clip into eight slots, and this
// thread uploads each decoded frame into a texture as it comes, then hands the slot back.
class PlainPipeline {
public:
    PlainPipeline() {
        for (std::vector<uint32_t> &slot : slots_)
            slot.resize(320 * 240);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 320, 240, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    ~PlainPipeline() { glDeleteTextures(1, &texture_); }

    // Plays the clip through; the frames shown.
    int Play(const std::string &clip) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            free_.clear();
            ready_.clear();
            for (int i = 0; i < kSlots; ++i)
                free_.push_back(i);
            ended_ = false;
        }
        std::thread decoding([&] {
            int slot = -1;
            player_.PlayInto(
                clip,
                [&] {
                    std::unique_lock<std::mutex> hold(lock_);
                    changed_.wait(hold, [&] { return !free_.empty(); });
                    slot = free_.front();
                    free_.pop_front();
                    return slots_[size_t(slot)].data();
                },
                [&] {
                    std::lock_guard<std::mutex> hold(lock_);
                    ready_.push_back(slot);
                    changed_.notify_all();
                });
            std::lock_guard<std::mutex> hold(lock_);
            ended_ = true;
            changed_.notify_all();
        });
        int shown = 0;
        glBindTexture(GL_TEXTURE_2D, texture_);
        for (;;) {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [&] { return !ready_.empty() || ended_; });
            if (ready_.empty()) break;
            const int slot = ready_.front();
            ready_.pop_front();
            hold.unlock();
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, slots_[size_t(slot)].data());
            ++shown;
            hold.lock();
            free_.push_back(slot);
            changed_.notify_all();
        }
        decoding.join();
        return shown;
    }
    PlainTheoraPlayer &player() { return player_; }

private:
    static constexpr int kSlots = 8;
    PlainTheoraPlayer player_;
    std::array<std::vector<uint32_t>, kSlots> slots_;
    std::deque<int> free_, ready_;
    bool ended_ = false;
    std::mutex lock_;
    std::condition_variable changed_;
    GLuint texture_ = 0;
};

void BM_PlainPipeline(benchmark::State &state) {
    const std::string &clip = Clip();
    if (!Window()) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    PlainPipeline pipeline;
    if (!PeerMatchesTheVideo(pipeline.player(), clip)) {
        state.SkipWithError("the peer's pixels differ from the video's");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        const int shown = pipeline.Play(clip);
        if (shown != kFrames) {
            state.SkipWithError("frames were lost");
            break;
        }
        frames += shown;
    }
    state.SetItemsProcessed(frames);
}

BENCHMARK(BM_KVideoToPictures)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_PlainPipeline)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_KVideoDecoderFrames)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LibtheoraDecodeTableConvert)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LibtheoraDecodeOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    const BenchTimes times = RunInterleaved(argc, argv, 5);
    struct Comparison {
        const char *name, *ours, *peer;
    };
    for (const Comparison c : {Comparison{"video_pipeline", "BM_KVideoToPictures/", "BM_PlainPipeline/"},
                               Comparison{"video_work_alone", "BM_KVideoDecoderFrames/",
                                          "BM_LibtheoraDecodeTableConvert/"}}) {
        if (times.Real(c.ours) <= 0 || times.Real(c.peer) <= 0) continue;
        std::printf("%s (48 frames of 320x240): ours %.3f ms (%.3f ms CPU), plain libtheoradec player %.3f ms "
                    "(%.3f ms CPU)\n",
                    c.name, times.Real(c.ours), times.Cpu(c.ours), times.Real(c.peer), times.Cpu(c.peer));
        PrintRatio(std::string(c.name) + "_cpu", times.Cpu(c.peer) / times.Cpu(c.ours));
        PrintRatio(std::string(c.name) + "_wall", times.Real(c.peer) / times.Real(c.ours));
    }
    const char *alone = "BM_LibtheoraDecodeOnly/", *peer = "BM_LibtheoraDecodeTableConvert/";
    if (times.Cpu(alone) > 0 && times.Cpu(peer) > 0) {
        std::printf("the decoder library alone: %.3f ms (%.3f ms CPU)\n", times.Real(alone),
                    times.Cpu(alone));
        PrintRatio("video_work_alone_ceiling_cpu", times.Cpu(peer) / times.Cpu(alone));
    }
    if (!gPath.empty()) std::remove(gPath.c_str());
    return 0;
}
