// Shared state of one mixer: its voices, its output and the mixing itself. Private to host/mixer; the
// Mixer and every MixVoice it made hold it, so voices stay safe to use after the Mixer is gone.
// Every field is guarded by `lock` unless said otherwise.
#pragma once

#include "host/mixer/Mixer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Host {

// 32.32 fixed point: the upper half is a frame index, the lower half the fraction between frames.
constexpr uint64_t kMixUnitStep = uint64_t(1) << 32;

// The bytes of a voice, shared by its duplicates. Written by callers through MixVoice::lock without the
// mixer's lock, read by the mix under it.
struct MixVoiceData {
    std::vector<uint8_t> bytes;
    PcmFormat format;
    uint32_t frames = 0; // whole frames in bytes
};

struct MixVoiceState {
    std::shared_ptr<MixVoiceData> data;
    uint64_t position = 0;        // 32.32 frames, always below frames << 32
    uint64_t step = kMixUnitStep; // 32.32 source frames per output frame
    uint32_t frequency = kMixRate;
    int32_t volume = 0;
    int32_t pan = 0;
    int32_t gainLeft = 32768; // Q15 amplitude factors
    int32_t gainRight = 32768;
    bool playing = false;
    bool looping = false;
    bool lost = false;

    void applyLevels();
    void applyFrequency(uint32_t framesPerSecond);
    // Moves on by output frames without producing sound, exactly as mixing them would.
    void skip(uint64_t outputFrames);
    void halt() {
        playing = false;
        position = 0;
    }
};

struct MixerCore {
    std::mutex lock;
    std::vector<MixVoiceState *> voices; // in creation order
    bool open = false;
    bool device = false;
    uint32_t deviceId = 0;
    std::string deviceError;
    uint32_t blockFrames = 1024;

    // Null output's clock.
    MixClockFn clock = nullptr;
    void *clockContext = nullptr;
    uint64_t clockOrigin = 0;
    uint64_t clockFrames = 0; // frames the clock has paid for so far

    uint64_t outputFrames = 0;

    // Lock held by the caller of each of these.
    void catchUp();                             // null output: advances to the clock's time
    void render(int16_t *out, uint32_t frames); // mixes and advances every playing voice
    uint64_t nowMs() const;
};

} // namespace Host
