// Decoding an Ogg Theora clip (320 x 240, 48 frames, 4:2:0) to pictures: the video as the game plays it
// (its one decode thread decoding ahead and converting with its colour tables, the update uploading each
// frame once the clock, stepped to the frame's start, reaches it) against a plain libtheoradec decode of
// the same clip, at the same post-processing level, with a table-driven conversion into the same
// pixels (red, green, blue in bytes 0-2, picture width x height, rows from the top). Prints the ratio.
#include "media/KVideo.h"
#include "media/KVideoDecoder.h"
#include "platform/KFactory.h"
#include "platform/gl/KWindowGL.h"
#include "tests/media/TheoraClips.h"

#include "bench/BenchTimes.h"

#include <benchmark/benchmark.h>
#include <theora/theoradec.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <atomic>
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

// The update's wait for a frame still being decoded. A short pause rather than a spin: the decode thread
// keeps working ahead into free slots meanwhile, and on a busy machine a spinning update would take
// processor time from it.
void Poll() {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void BM_KVideoToPictures(benchmark::State &state) {
    Clip();
    static KWindowGL *window = nullptr;
    if (!window) {
        auto *created = static_cast<KWindowGL *>(KFactory::createKWindow(K_OPENGL));
        if (created && created->createWindowAndDevice(320, 240, 32, true, "video bench"))
            window = created;
        else
            delete created;
    }
    if (!window) {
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
        while (decoder.decodeFrame(time, pixels.data(), start, number) == KVideoDecoder::kFrameDecoded) {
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
                Convert(info, yuv);
                shown(pixels);
            });
    }

private:
    static constexpr int kClipBelow = 384;

    void Convert(const th_info &info, const th_ycbcr_buffer yuv) {
        const int hx = info.pixel_fmt == TH_PF_444 ? 0 : 1;
        const int hy = info.pixel_fmt == TH_PF_420 ? 1 : 0;
        const int width = int(info.pic_width), height = int(info.pic_height);
        const uint8_t *limit = clip.data() + kClipBelow;
        for (int y = 0; y < height; ++y) {
            const int py = int(info.pic_y) + y;
            const unsigned char *rowY = yuv[0].data + py * yuv[0].stride + info.pic_x;
            const unsigned char *rowCb = yuv[1].data + (py >> hy) * yuv[1].stride;
            const unsigned char *rowCr = yuv[2].data + (py >> hy) * yuv[2].stride;
            uint32_t *out = pixels.data() + size_t(y) * size_t(width);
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

void BM_LibtheoraDecodeTableConvert(benchmark::State &state) {
    const std::string &clip = Clip();
    PlainTheoraPlayer player;
    // Once, outside the timing: the peer's pixels are the video's own, frame for frame.
    const std::vector<VideoTest::Frame> reference = VideoTest::ReferenceDecode(clip);
    size_t index = 0;
    bool same = true;
    player.Play(clip, [&](const std::vector<uint32_t> &pixels) {
        same = same && index < reference.size() && reference[index].rgb == pixels;
        ++index;
    });
    if (!same || index != reference.size() || index != size_t(kFrames)) {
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

BENCHMARK(BM_KVideoToPictures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KVideoDecoderFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibtheoraDecodeTableConvert)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    const std::map<std::string, double> times = RunInterleaved(argc, argv, 5);
    const auto mine = times.find("BM_KVideoToPictures/real_time");
    const auto peer = times.find("BM_LibtheoraDecodeTableConvert/real_time");
    if (mine != times.end() && peer != times.end() && mine->second > 0)
        std::printf("video-to-pictures: %.3f ms, libtheoradec + table conversion: %.3f ms, "
                    "peer time / our time (48 frames of 320x240): %.2f\n",
                    mine->second, peer->second, peer->second / mine->second);
    const auto decoder = times.find("BM_KVideoDecoderFrames/real_time");
    if (decoder != times.end() && peer != times.end() && decoder->second > 0)
        std::printf("decode thread's work alone: %.3f ms, peer time / its time: %.2f\n", decoder->second,
                    peer->second / decoder->second);
    if (!gPath.empty()) std::remove(gPath.c_str());
    return 0;
}
