// The software mixer against SDL2_mixer on the same work: 32 looping channels of 44100 Hz 16-bit stereo,
// each with its own volume and pan, mixed to 10 s of 44100 Hz 16-bit stereo in blocks of 1024 frames.
// SDL2_mixer is opened on SDL's dummy driver; its device is paused and its own mixing callback (caught
// when it opens the device) is called directly, so both sides do the mixing work only, with no waiting.
// Two runs: "warm", voices of one second, looped ten times, so their data stays in the caches; "cold",
// voices of ten seconds (56 MB in all, more than the caches hold) played once through, with the caches
// flushed by a 64 MB read between iterations. Ratios: SDL2_mixer's time over ours, medians of interleaved
// repetitions ("ratio mixer_warm 4.01").
#include "host/mixer/Mixer.h"

#include "bench/BenchTimes.h"
#include <SDL.h>
#include <SDL_mixer.h>

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kVoices = 32;
constexpr uint32_t kBlockFrames = 1024;
constexpr uint32_t kTotalFrames = 10 * Host::kMixRate;

// Voice length in frames: one second (looped) for the warm run, the whole ten seconds for the cold one.
uint32_t voiceFrames(bool cold) {
    return cold ? kTotalFrames : Host::kMixRate;
}

// Reads a buffer larger than the caches, so that voice data mixed before is no longer in any of them.
void evictCaches(benchmark::State &state) {
    static std::vector<uint8_t> flood(64u << 20, 1);
    state.PauseTiming();
    uint32_t sum = 0;
    for (size_t i = 0; i < flood.size(); i += 64)
        sum += flood[i];
    benchmark::DoNotOptimize(sum);
    state.ResumeTiming();
}

SDL_AudioCallback gMixCallback = nullptr;
void *gMixUserdata = nullptr;
SDL_AudioDeviceID gMixDevice = 0;

// Distinct content per voice: a sine of its own pitch, one second of it worked out once and repeated.
std::vector<int16_t> voiceSamples(int voice, uint32_t frames) {
    static std::map<int, std::vector<int16_t>> seconds;
    std::vector<int16_t> &second = seconds[voice];
    if (second.empty()) {
        second.resize(Host::kMixRate * 2);
        const double step = 2.0 * 3.14159265358979 * (110.0 + 37.0 * voice) / Host::kMixRate;
        for (uint32_t i = 0; i < Host::kMixRate; ++i) {
            second[2 * i] = static_cast<int16_t>(12000.0 * std::sin(step * i));
            second[2 * i + 1] = static_cast<int16_t>(12000.0 * std::cos(step * i));
        }
    }
    std::vector<int16_t> s(size_t(frames) * 2);
    for (size_t at = 0; at < s.size(); at += second.size())
        std::copy_n(second.begin(), std::min(second.size(), s.size() - at), s.begin() + ptrdiff_t(at));
    return s;
}

// Levels of voice i: volume in hundredths of a decibel and pan, and the same as SDL2_mixer's scales.
int32_t volumeCb(int i) {
    return -40 * i;
}
int32_t panCb(int i) {
    return (i % 9 - 4) * 500;
}
int sdlVolume(int i) {
    return static_cast<int>(std::lround(128.0 * std::pow(10.0, volumeCb(i) / 2000.0)));
}
Uint8 sdlPanLeft(int i) {
    return static_cast<Uint8>(std::lround(255.0 * std::pow(10.0, -std::max(panCb(i), 0) / 2000.0)));
}
Uint8 sdlPanRight(int i) {
    return static_cast<Uint8>(std::lround(255.0 * std::pow(10.0, std::min(panCb(i), 0) / 2000.0)));
}

uint64_t frozenClock(void *) {
    return 0;
}

void BM_MireMixer32Voices(benchmark::State &state, bool cold) {
    const uint32_t frames = voiceFrames(cold);
    Host::Mixer mixer;
    Host::MixerSetup setup;
    setup.nullOutput = true;
    setup.clock = &frozenClock;
    mixer.open(setup);
    std::vector<std::unique_ptr<Host::MixVoice>> voices(kVoices);
    for (int i = 0; i < kVoices; ++i) {
        const std::vector<int16_t> samples = voiceSamples(i, frames);
        if (mixer.createVoice(Host::PcmFormat(), frames * 4, voices[i]) != Host::MixResult::Ok) {
            state.SkipWithError("createVoice failed");
            return;
        }
        Host::MixRegions regions;
        voices[i]->lock(0, frames * 4, regions);
        std::memcpy(regions.first, samples.data(), regions.firstBytes);
        voices[i]->unlock(regions);
        voices[i]->setVolume(volumeCb(i));
        voices[i]->setPan(panCb(i));
        voices[i]->play(true);
    }
    std::vector<int16_t> out(kBlockFrames * 2);
    for (auto _ : state) {
        if (cold) evictCaches(state);
        for (uint32_t done = 0; done < kTotalFrames; done += kBlockFrames)
            mixer.mix(out.data(), kBlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTotalFrames * kVoices);
}

void BM_SdlMixer32Channels(benchmark::State &state, bool cold) {
    const uint32_t frames = voiceFrames(cold);
    if (Mix_OpenAudio(static_cast<int>(Host::kMixRate), AUDIO_S16SYS, 2, kBlockFrames) != 0 ||
        !gMixCallback) {
        state.SkipWithError(Mix_GetError());
        return;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    if (freq != static_cast<int>(Host::kMixRate) || format != AUDIO_S16SYS || channels != 2) {
        Mix_CloseAudio();
        state.SkipWithError("SDL2_mixer did not get 44100 Hz 16-bit stereo");
        return;
    }
    // From here on only this thread runs the mixing.
    SDL_PauseAudioDevice(gMixDevice, 1);
    Mix_AllocateChannels(kVoices);
    std::vector<std::vector<int16_t>> samples(kVoices);
    std::vector<Mix_Chunk *> chunks(kVoices);
    for (int i = 0; i < kVoices; ++i) {
        samples[i] = voiceSamples(i, frames);
        chunks[i] = Mix_QuickLoad_RAW(reinterpret_cast<Uint8 *>(samples[i].data()), frames * 4);
        Mix_Volume(i, sdlVolume(i));
        Mix_SetPanning(i, sdlPanLeft(i), sdlPanRight(i));
        Mix_PlayChannel(i, chunks[i], -1);
    }
    std::vector<Uint8> out(kBlockFrames * 4);
    for (auto _ : state) {
        if (cold) evictCaches(state);
        for (uint32_t done = 0; done < kTotalFrames; done += kBlockFrames)
            gMixCallback(gMixUserdata, out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTotalFrames * kVoices);
    Mix_HaltChannel(-1);
    for (Mix_Chunk *chunk : chunks)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
}

BENCHMARK_CAPTURE(BM_MireMixer32Voices, warm, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SdlMixer32Channels, warm, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MireMixer32Voices, cold, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SdlMixer32Channels, cold, true)->Unit(benchmark::kMillisecond);

} // namespace

// SDL2_mixer opens its device through here: the mixing callback it hands to SDL is kept so that the
// benchmark can run it directly.
extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char *device, int iscapture,
                                                 const SDL_AudioSpec *desired, SDL_AudioSpec *obtained,
                                                 int allowed_changes) {
    using OpenFn = SDL_AudioDeviceID (*)(const char *, int, const SDL_AudioSpec *, SDL_AudioSpec *, int);
    static const auto next = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "SDL_OpenAudioDevice"));
    if (!next) return 0;
    const SDL_AudioDeviceID id = next(device, iscapture, desired, obtained, allowed_changes);
    if (id != 0 && desired) {
        gMixCallback = desired->callback;
        gMixUserdata = desired->userdata;
        gMixDevice = id;
    }
    return id;
}

int main(int argc, char **argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "SDL audio: %s\n", SDL_GetError());
        return 1;
    }
    const BenchTimes times = RunInterleaved(argc, argv, 5);
    for (const char *run : {"warm", "cold"}) {
        const double mine = times.Real(std::string("BM_MireMixer32Voices/") + run),
                     peer = times.Real(std::string("BM_SdlMixer32Channels/") + run);
        if (mine <= 0 || peer <= 0) continue;
        std::printf("%s: our mixer %.3f ms, SDL2_mixer %.3f ms (32 voices, 10 s)\n", run, mine, peer);
        PrintRatio(std::string("mixer_") + run, peer / mine);
    }
    SDL_Quit();
    return 0;
}
