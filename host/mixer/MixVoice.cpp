/*
 * Implements the voice side of the mixer: levels and rates become the fixed-point factors the mix
 * multiplies by, and cursors are moved and reported. Calls that depend on the cursor take the
 * core's lock and then run catchUp(), so time already passed on the null output is charged under
 * the old state before anything changes. The lock lives in the shared core, so it outlasts the
 * Mixer.
 */
#include "host/mixer/Mixer.h"

#include "host/mixer/MixerCore.h"

#include <algorithm>
#include <cmath>

namespace Host {

namespace {

// Q15 amplitude of an attenuation in hundredths of a decibel; 10000 or more is silence.
int32_t gainOf(int32_t centibels) {
    // Volume and pan together can reach -20000, which also ends here. Above the limit, -600 gives
    // 32768 * 10^-0.3, or 16423.
    if (centibels <= kMixVolumeMin) return 0;
    return static_cast<int32_t>(std::lround(32768.0 * std::pow(10.0, centibels / 2000.0)));
}

// The member pointer picks volume or pan. Both gains are recomputed either way, since each depends
// on the two levels together. A value out of range returns before anything is touched.
MixResult changeLevel(MixerCore &core, MixVoiceState &voice, int32_t MixVoiceState::*level, int32_t centibels,
                      int32_t low, int32_t high) {
    if (centibels < low || centibels > high) return MixResult::InvalidArgument;
    std::lock_guard<std::mutex> guard(core.lock);
    core.catchUp();
    voice.*level = centibels;
    voice.applyLevels();
    return MixResult::Ok;
}

} // namespace

void MixVoiceState::applyLevels() {
    // Pan only ever lowers one side: volume -1000 with pan 600 gives -1600 on the left (gain 5193)
    // and -1000 on the right (gain 10362).
    gainLeft = gainOf(volume - std::max(pan, 0));
    gainRight = gainOf(volume + std::min(pan, 0));
}

void MixVoiceState::applyFrequency(uint32_t framesPerSecond) {
    frequency = framesPerSecond != 0 ? framesPerSecond : data->format.samplesPerSecond;
    // A 22050 Hz voice gets half of kMixUnitStep, so each source frame spans two output frames.
    // Needs data to be set when the rate given is 0.
    step = (static_cast<uint64_t>(frequency) << 32) / kMixRate;
}

void MixVoiceState::skip(uint64_t outputFrames) {
    const uint64_t end = static_cast<uint64_t>(data->frames) << 32;
    // The product can pass 64 bits after a long gap: at unit step, 2^32 output frames are enough.
    unsigned __int128 next = position + static_cast<unsigned __int128>(step) * outputFrames;
    if (next >= end) {
        if (!looping) {
            halt();
            return;
        }
        // Covers several laps at once: a 1000-frame loop at frame 900 that skips 2500 frames lands
        // on 400.
        next %= end;
    }
    position = static_cast<uint64_t>(next);
}

MixVoice::MixVoice(std::shared_ptr<MixerCore> core, std::unique_ptr<MixVoiceState> state)
    : core_(std::move(core)), state_(std::move(state)) {}

// The raw pointer leaves the core's list under the lock before state_ is freed, so a mix pass
// cannot meet a dead voice.
MixVoice::~MixVoice() {
    std::lock_guard<std::mutex> guard(core_->lock);
    auto &voices = core_->voices;
    voices.erase(std::remove(voices.begin(), voices.end(), state_.get()), voices.end());
}

const PcmFormat &MixVoice::format() const {
    return state_->data->format;
}

uint32_t MixVoice::bytes() const {
    return static_cast<uint32_t>(state_->data->bytes.size());
}

MixResult MixVoice::lock(uint32_t offset, uint32_t count, MixRegions &regions) {
    regions = MixRegions();
    const uint32_t size = bytes();
    if (offset >= size || count == 0 || count > size) return MixResult::InvalidArgument;
    {
        std::lock_guard<std::mutex> guard(core_->lock);
        if (state_->lost) return MixResult::BufferLost;
    }
    uint8_t *base = state_->data->bytes.data();
    regions.first = base + offset;
    // With 1000 bytes, offset 900 and count 300, the first part is 100 bytes and the second 200.
    // As count never exceeds the size, one wrap is enough.
    regions.firstBytes = std::min(count, size - offset);
    if (regions.firstBytes < count) {
        regions.second = base;
        regions.secondBytes = count - regions.firstBytes;
    }
    return MixResult::Ok;
}

MixResult MixVoice::unlock(const MixRegions &regions) {
    const uint8_t *base = state_->data->bytes.data();
    const uint32_t size = bytes();
    // A null part must have no bytes; any other must start in the voice and end by its last byte.
    // Regions of a duplicate pass too, as the bytes are shared.
    auto inside = [&](const uint8_t *p, uint32_t n) {
        if (!p) return n == 0;
        return p >= base && p < base + size && n <= static_cast<uint32_t>(base + size - p);
    };
    if (!inside(regions.first, regions.firstBytes) || !inside(regions.second, regions.secondBytes))
        return MixResult::InvalidArgument;
    // Taking the lock publishes the caller's writes to the mixing thread.
    std::lock_guard<std::mutex> guard(core_->lock);
    return MixResult::Ok;
}

MixResult MixVoice::play(bool looped) {
    std::lock_guard<std::mutex> guard(core_->lock);
    // Settles the time spent stopped first; otherwise the next catch-up would skip the voice over
    // it.
    core_->catchUp();
    if (state_->lost) return MixResult::BufferLost;
    if (!core_->open) return MixResult::NotOpen;
    state_->playing = true;
    state_->looping = looped;
    return MixResult::Ok;
}

void MixVoice::stop() {
    std::lock_guard<std::mutex> guard(core_->lock);
    // Advances the voice to the present, so the cursor it keeps is where it really stopped.
    core_->catchUp();
    state_->playing = false;
}

MixResult MixVoice::setPosition(uint32_t offset) {
    const uint32_t frame = offset / format().blockAlign();
    std::lock_guard<std::mutex> guard(core_->lock);
    core_->catchUp();
    // Compares whole frames, so an offset in a trailing partial frame is refused: 10 bytes of
    // 4-byte frames hold 2 frames, and offset 8 fails.
    if (frame >= state_->data->frames) return MixResult::InvalidArgument;
    state_->position = static_cast<uint64_t>(frame) << 32;
    return MixResult::Ok;
}

MixCursors MixVoice::position() const {
    std::lock_guard<std::mutex> guard(core_->lock);
    core_->catchUp();
    const MixVoiceState &v = *state_;
    const uint32_t frames = v.data->frames;
    const uint32_t align = v.data->format.blockAlign();
    const uint32_t play = static_cast<uint32_t>(v.position >> 32);
    // One output block at this rate, plus the neighbour frame the interpolation reads.
    const uint64_t ahead = ((static_cast<uint64_t>(core_->blockFrames) * v.step) >> 32) + 2;
    MixCursors cursors;
    cursors.play = play * align;
    // At unit step with 1024-frame blocks the lead is 1026 frames, so play frame 1500 of 2000
    // gives write frame 526.
    cursors.write = static_cast<uint32_t>((play + ahead) % frames) * align;
    return cursors;
}

uint32_t MixVoice::status() const {
    std::lock_guard<std::mutex> guard(core_->lock);
    core_->catchUp();
    uint32_t bits = 0;
    if (state_->playing) bits |= kMixStatusPlaying;
    // The looping flag survives stop(), so it is reported only along with playing.
    if (state_->playing && state_->looping) bits |= kMixStatusLooping;
    if (state_->lost) bits |= kMixStatusLost;
    return bits;
}

MixResult MixVoice::setVolume(int32_t centibels) {
    return changeLevel(*core_, *state_, &MixVoiceState::volume, centibels, kMixVolumeMin, kMixVolumeMax);
}

int32_t MixVoice::volume() const {
    std::lock_guard<std::mutex> guard(core_->lock);
    return state_->volume;
}

MixResult MixVoice::setPan(int32_t centibels) {
    return changeLevel(*core_, *state_, &MixVoiceState::pan, centibels, kMixPanLeft, kMixPanRight);
}

int32_t MixVoice::pan() const {
    std::lock_guard<std::mutex> guard(core_->lock);
    return state_->pan;
}

MixResult MixVoice::setFrequency(uint32_t framesPerSecond) {
    if (framesPerSecond != 0 && (framesPerSecond < kMixFrequencyMin || framesPerSecond > kMixFrequencyMax))
        return MixResult::InvalidArgument;
    std::lock_guard<std::mutex> guard(core_->lock);
    // Frames already due must be charged at the old step before it changes.
    core_->catchUp();
    state_->applyFrequency(framesPerSecond);
    return MixResult::Ok;
}

uint32_t MixVoice::frequency() const {
    std::lock_guard<std::mutex> guard(core_->lock);
    return state_->frequency;
}

} // namespace Host
