// Decoding an Ogg Theora clip (320 x 240, 48 frames, 4:2:0) to pictures: the video's whole pipeline (decode
// thread, colour tables, one picture upload per update, the clock stepped to each frame's start) against
// libtheoradec decoding the same clip with a plain per-pixel conversion and no upload. Prints the ratio.
#include "media/KVideo.h"
#include "platform/KFactory.h"
#include "platform/gl/KWindowGL.h"
#include "tests/media/TheoraClips.h"

#include "bench/BenchTimes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace {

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
        recipe.frames = 48;
        recipe.fpsNumerator = 25;
        recipe.keyframeEvery = 16;
        gClip = VideoTest::MakeClip(recipe);
        gPath = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
                "/mire_video_decode_bench.ogv";
        std::ofstream(gPath, std::ios::binary) << gClip;
    }
    return gClip;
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
    if (!video.openVideo(gPath.c_str(), true)) {
        state.SkipWithError("the clip didn't open");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        video.rewind();
        gNow = 0;
        for (int frame = 0; !video.isFinished(); ++frame) {
            gNow = uint32_t(std::lround(frame * 40.0));
            while (!video.isDecodeIdle())
                std::this_thread::yield();
            video.updateVideo();
            ++frames;
        }
    }
    state.SetItemsProcessed(frames);
    KVideo::setClock(nullptr, nullptr);
}

void BM_LibtheoraDecodeAndConvert(benchmark::State &state) {
    const std::string &clip = Clip();
    int64_t frames = 0;
    for (auto _ : state) {
        const std::vector<VideoTest::Frame> decoded = VideoTest::ReferenceDecode(clip);
        frames += int64_t(decoded.size());
        benchmark::DoNotOptimize(decoded.data());
    }
    state.SetItemsProcessed(frames);
}

BENCHMARK(BM_KVideoToPictures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibtheoraDecodeAndConvert)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto mine = reporter.times.find("BM_KVideoToPictures/real_time");
    const auto peer = reporter.times.find("BM_LibtheoraDecodeAndConvert/real_time");
    if (mine != reporter.times.end() && peer != reporter.times.end() && mine->second > 0)
        std::printf("libtheoradec time / video-to-pictures time (48 frames of 320x240): %.2f\n",
                    peer->second / mine->second);
    if (!gPath.empty()) std::remove(gPath.c_str());
    return 0;
}
