/*
 * Mixes voices into 16-bit stereo and moves their cursors from one of two time sources. With a
 * device, SDL calls feedDevice, which has render() sum the voices chunk by chunk through the
 * renderVoice variant for each format. Without one, catchUp() works out how many frames the clock
 * owes and skips the voices ahead silently; it does nothing while a device is open. Voice state
 * and output state are shared under the core's lock, which the MixerCore functions expect their
 * caller to hold.
 */
#include "host/mixer/Mixer.h"

#include "host/mixer/MixerCore.h"
#include "host/HostSystem.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace Host {

static_assert(std::endian::native == std::endian::little, "voices hold little-endian PCM read in place");

namespace {

constexpr uint32_t kChunkFrames = 512; // frames mixed per pass over the voices

uint64_t steadyMs(void *) {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

template <int Bits, int Channels>
inline void readFrame(const uint8_t *base, uint32_t index, int32_t &left, int32_t &right) {
    const uint8_t *p = base + static_cast<size_t>(index) * Channels * (Bits / 8);
    if constexpr (Bits == 8) {
        left = (static_cast<int32_t>(p[0]) - 128) * 256;
        right = Channels == 2 ? (static_cast<int32_t>(p[1]) - 128) * 256 : left;
    } else {
        int16_t s[Channels];
        std::memcpy(s, p, sizeof(s));
        left = s[0];
        right = s[Channels - 1];
    }
}

inline int32_t scale(int32_t sample, int32_t gain) {
    // Adding 16384, half of the divisor, rounds to nearest: sample 1000 at gain 16423 gives 501.
    // The largest product is 2^30 in size, so it fits 32 bits while gains stay within 32768.
    return (sample * gain + 16384) >> 15;
}

// Adds frames of one voice to the accumulator and moves its cursor on. At the rate of the output and on a
// whole frame the samples are taken as they are; otherwise linearly between the two neighbouring frames
// (the neighbour of the last frame is the first one when the voice loops, else the last one itself).
template <int Bits, int Channels> void renderVoice(MixVoiceState &v, int32_t *acc, uint32_t count) {
    const MixVoiceData &data = *v.data;
    const uint8_t *base = data.bytes.data();
    const uint32_t frames = data.frames;
    const int32_t gl = v.gainLeft, gr = v.gainRight;
    int32_t l, r;

    // A unit step never changes the fraction, so a voice that starts on a whole frame stays on one
    // for the whole pass.
    if (v.step == kMixUnitStep && (v.position & 0xffffffffu) == 0) {
        uint32_t index = static_cast<uint32_t>(v.position >> 32);
        uint32_t done = 0;
        while (done < count) {
            // Each run ends at the voice's end, so the inner loop needs no wrap test. A looping
            // 300-frame voice at frame 200 fills 512 frames in runs of 100, 300 and 112.
            const uint32_t run = std::min(count - done, frames - index);
            int32_t *a = acc + 2 * done;
            for (uint32_t k = 0; k < run; ++k) {
                readFrame<Bits, Channels>(base, index + k, l, r);
                a[2 * k] += scale(l, gl);
                a[2 * k + 1] += scale(r, gr);
            }
            done += run;
            index += run;
            if (index >= frames) {
                if (!v.looping) {
                    // The rest of the accumulator is left as it is, holding just what other voices
                    // add.
                    v.halt();
                    return;
                }
                index = 0;
            }
        }
        v.position = static_cast<uint64_t>(index) << 32;
        return;
    }

    const uint64_t end = static_cast<uint64_t>(frames) << 32;
    uint64_t pos = v.position;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t index = static_cast<uint32_t>(pos >> 32);
        const uint32_t next = index + 1 < frames ? index + 1 : (v.looping ? 0 : index);
        // Half a frame gives 16384, so between samples 100 and 200 the result is 150. Fifteen bits
        // are the most that fit: a difference of 65535 times 32767 stays just under 2^31.
        const int32_t weight = static_cast<int32_t>((pos & 0xffffffffu) >> 17); // 15 bits
        int32_t l1, r1;
        readFrame<Bits, Channels>(base, index, l, r);
        readFrame<Bits, Channels>(base, next, l1, r1);
        l += ((l1 - l) * weight) >> 15;
        r += ((r1 - r) * weight) >> 15;
        acc[2 * i] += scale(l, gl);
        acc[2 * i + 1] += scale(r, gr);
        pos += v.step;
        if (pos >= end) {
            if (!v.looping) {
                v.halt();
                return;
            }
            // A modulo, not one subtraction, because a fast step can pass a very short voice more
            // than once.
            pos %= end;
        }
    }
    v.position = pos;
}

// Chooses the format once per chunk instead of once per sample. The else branches rely on
// PcmFormat::valid() having admitted only 8 or 16 bits and 1 or 2 channels.
void renderAny(MixVoiceState &v, int32_t *acc, uint32_t count) {
    const PcmFormat &f = v.data->format;
    if (f.bitsPerSample == 16) {
        if (f.channels == 2)
            renderVoice<16, 2>(v, acc, count);
        else
            renderVoice<16, 1>(v, acc, count);
    } else {
        if (f.channels == 2)
            renderVoice<8, 2>(v, acc, count);
        else
            renderVoice<8, 1>(v, acc, count);
    }
}

void SDLCALL feedDevice(void *userdata, Uint8 *stream, int len) {
    auto *core = static_cast<MixerCore *>(userdata);
    // len counts bytes and a stereo frame takes four, so 4096 bytes are 1024 frames.
    const uint32_t frames = static_cast<uint32_t>(len) / (kMixChannels * 2);
    std::lock_guard<std::mutex> guard(core->lock);
    if (!core->open) {
        std::memset(stream, 0, static_cast<size_t>(len));
        return;
    }
    core->render(reinterpret_cast<int16_t *>(stream), frames);
}

} // namespace

bool PcmFormat::valid() const {
    return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
           samplesPerSecond >= kMixFrequencyMin && samplesPerSecond <= kMixFrequencyMax;
}

uint64_t MixerCore::nowMs() const {
    return clock ? clock(clockContext) : steadyMs(nullptr);
}

void MixerCore::catchUp() {
    if (!open || device) return;
    const uint64_t now = nowMs();
    // The subtraction below is unsigned and would wrap to a huge count if the clock stood before
    // the origin.
    if (now < clockOrigin) return;
    // Counted from the origin each time, so rounding does not add up: ten calls 1 ms apart reach
    // 441 frames, where ten separate steps of 44 would reach 440.
    const uint64_t due = (now - clockOrigin) * kMixRate / 1000;
    if (due <= clockFrames) return;
    const uint64_t frames = due - clockFrames;
    clockFrames = due;
    outputFrames += frames;
    for (MixVoiceState *v : voices)
        if (v->playing) v->skip(frames);
}

void MixerCore::render(int16_t *out, uint32_t frames) {
    // Sums are kept in 32 bits and clipped once at the end: two samples of 30000 add up to 60000
    // and come out as 32767, while opposite signs can still cancel.
    int32_t acc[kChunkFrames * kMixChannels];
    outputFrames += frames;
    while (frames > 0) {
        const uint32_t count = std::min(frames, kChunkFrames);
        std::memset(acc, 0, sizeof(int32_t) * count * kMixChannels);
        // Tested again for each chunk, since a voice that does not loop may have halted in the one
        // before.
        for (MixVoiceState *v : voices)
            if (v->playing) renderAny(*v, acc, count);
        for (uint32_t i = 0; i < count * kMixChannels; ++i)
            out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
        out += count * kMixChannels;
        frames -= count;
    }
}

Mixer::Mixer() : core_(std::make_shared<MixerCore>()) {}

Mixer::~Mixer() {
    close();
}

void Mixer::open(const MixerSetup &setup) {
    close();
    // Rounds down to a power of two, then limits the range: 1500 becomes 1024, 0 becomes 64 and
    // 100000 becomes 8192.
    const uint32_t block =
        std::clamp<uint32_t>(std::bit_floor(std::max<uint32_t>(setup.deviceBlockFrames, 1)), 64, 8192);
    {
        std::lock_guard<std::mutex> guard(core_->lock);
        core_->clock = setup.clock;
        core_->clockContext = setup.clockContext;
        core_->blockFrames = block;
        core_->deviceError.clear();
        core_->outputFrames = 0;
    }

    uint32_t id = 0;
    std::string error;
    if (!setup.nullOutput) {
        CatchEndSignals(); // before SDL's events start with the sound device
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
        } else {
            SDL_AudioSpec want{};
            want.freq = static_cast<int>(kMixRate);
            want.format = AUDIO_S16SYS;
            want.channels = static_cast<Uint8>(kMixChannels);
            want.samples = static_cast<Uint16>(block);
            want.callback = feedDevice;
            want.userdata = core_.get();
            SDL_AudioSpec have{};
            // No changes allowed: SDL converts to whatever the hardware takes.
            id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (id == 0) {
                error = SDL_GetError();
                // Balances the successful init here, because close() quits the subsystem only when
                // there is a device id.
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
        // A person who hears nothing learns why, once a run.
        static std::atomic<bool> told{false};
        // exchange() returns the previous value, so only the first failed open prints.
        if (id == 0 && !told.exchange(true))
            std::fprintf(stderr, "Mirethorne: no sound device (%s); the game plays silently\n", error.c_str());
    }

    {
        std::lock_guard<std::mutex> guard(core_->lock);
        core_->device = id != 0;
        core_->deviceId = id;
        core_->deviceError = error;
        // The origin is read after the attempt to open a device, so the time that took is not owed
        // as frames.
        core_->clockOrigin = core_->nowMs();
        core_->clockFrames = 0;
        core_->open = true;
    }
    // SDL opens a device paused. Starting it only once the core is marked open keeps the first
    // callback from delivering silence.
    if (id != 0) SDL_PauseAudioDevice(id, 0);
}

void Mixer::close() {
    uint32_t id = 0;
    {
        std::lock_guard<std::mutex> guard(core_->lock);
        // Makes a repeated close harmless, and lets open() call close() on a mixer that was never
        // opened.
        if (!core_->open) return;
        id = core_->deviceId;
    }
    // The device stops first, while the mixer is still open: a callback that ran between marking the
    // mixer closed and stopping the device would hand the device a block of silence as its last.
    // Outside the lock: closing waits for a callback in progress, which needs it.
    if (id != 0) {
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::lock_guard<std::mutex> guard(core_->lock);
    // Must come before open is cleared, since catchUp() returns at once on a closed core; this
    // charges the null output's last stretch of time.
    core_->catchUp();
    core_->open = false;
    core_->device = false;
    core_->deviceId = 0;
}

bool Mixer::isOpen() const {
    std::lock_guard<std::mutex> guard(core_->lock);
    return core_->open;
}

bool Mixer::usesDevice() const {
    std::lock_guard<std::mutex> guard(core_->lock);
    return core_->device;
}

std::string Mixer::deviceError() const {
    std::lock_guard<std::mutex> guard(core_->lock);
    return core_->deviceError;
}

void Mixer::mix(int16_t *out, uint32_t frames) {
    std::lock_guard<std::mutex> guard(core_->lock);
    if (!core_->open) {
        std::memset(out, 0, sizeof(int16_t) * frames * kMixChannels);
        return;
    }
    // On the null output the clock's overdue frames are skipped first. The frames mixed next come
    // on top of them, as render() leaves clockFrames alone.
    core_->catchUp();
    core_->render(out, frames);
}

uint64_t Mixer::outputFrames() const {
    std::lock_guard<std::mutex> guard(core_->lock);
    core_->catchUp();
    return core_->outputFrames;
}

void Mixer::loseBuffers() {
    std::lock_guard<std::mutex> guard(core_->lock);
    // Voices keep the cursor they reached by now. Once playing is false, both render() and
    // catchUp() pass them over.
    core_->catchUp();
    for (MixVoiceState *v : core_->voices) {
        v->lost = true;
        v->playing = false;
    }
}

MixResult Mixer::createVoice(const PcmFormat &format, uint32_t bytes, std::unique_ptr<MixVoice> &voice) {
    voice.reset();
    if (!format.valid() || bytes < format.blockAlign() || bytes > kMixMaxVoiceBytes)
        return MixResult::InvalidArgument;
    // isOpen() takes the lock itself, so it has to run before the guard below; std::mutex cannot
    // be locked twice by one thread.
    if (!isOpen()) return MixResult::NotOpen;
    auto data = std::make_shared<MixVoiceData>();
    try {
        // Allocated and zeroed without the lock, so a large voice does not hold up the device
        // callback.
        data->bytes.assign(bytes, 0);
    } catch (const std::bad_alloc &) {
        return MixResult::OutOfMemory;
    }
    data->format = format;
    data->frames = bytes / format.blockAlign();
    auto state = std::make_unique<MixVoiceState>();
    state->data = std::move(data);
    // Rate 0 reads the format through data, which must therefore be attached first.
    state->applyFrequency(0);
    state->applyLevels();

    std::lock_guard<std::mutex> guard(core_->lock);
    // The core's list does not own the state. Moving the unique_ptr keeps the object's address, so
    // this pointer holds until the MixVoice destructor removes it.
    core_->voices.push_back(state.get());
    voice.reset(new MixVoice(core_, std::move(state)));
    return MixResult::Ok;
}

MixResult Mixer::duplicateVoice(const MixVoice &source, std::unique_ptr<MixVoice> &voice) {
    voice.reset();
    std::lock_guard<std::mutex> guard(core_->lock);
    // A voice of another mixer is guarded by another lock, so its state must not be read under
    // this one.
    if (source.core_ != core_) return MixResult::InvalidArgument;
    if (!core_->open) return MixResult::NotOpen;
    const MixVoiceState &from = *source.state_;
    if (from.lost) return MixResult::BufferLost;
    auto state = std::make_unique<MixVoiceState>();
    state->data = from.data;
    // The step is copied as it stands, while the gains are derived again from the copied volume
    // and pan. Position and the playing flags keep their defaults.
    state->step = from.step;
    state->frequency = from.frequency;
    state->volume = from.volume;
    state->pan = from.pan;
    state->applyLevels();
    core_->voices.push_back(state.get());
    voice.reset(new MixVoice(core_, std::move(state)));
    return MixResult::Ok;
}

} // namespace Host
