// The software mixer under the sound device: voices of PCM held in memory, each with its own format,
// cursor, volume, pan and rate, mixed to 44100 Hz 16-bit stereo and sent to SDL2 audio, or, when no
// audio device opens (or a test asks), to a null output that advances every cursor by a clock.
// The sound device owns one Mixer and one MixVoice per platform voice it plays.
//
// Threads: every call may come from any thread. The mixer guards its voices with a short lock of its
// own; the output's callback takes only that lock, never a lock of the caller. Results that can fail
// are a MixResult; nothing throws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Host {

struct MixerCore;
struct MixVoiceState;

// Result of a mixer call. Values are stable so that callers may log them as hexadecimal codes.
enum class MixResult : uint32_t {
    Ok = 0,
    InvalidArgument = 0x80A10001, // a format, size, offset or level out of its range, or foreign regions
    OutOfMemory = 0x80A10002,     // the voice's bytes could not be allocated
    BufferLost = 0x80A10003,      // the voice lost its memory (see Mixer::loseBuffers): make a new voice
    NotOpen = 0x80A10004,         // the mixer has no output (Mixer::open not called, or closed)
};

// Output format of the mix, fixed.
constexpr uint32_t kMixRate = 44100; // frames a second
constexpr uint32_t kMixChannels = 2; // interleaved left, right; signed 16-bit samples

// Level ranges, in hundredths of a decibel. The volume attenuates both channels; a negative pan
// attenuates the right channel and a positive pan the left one. An attenuation of a cB scales the
// amplitude by 10^(-a/2000); a channel attenuated by 10000 or more is silent.
constexpr int32_t kMixVolumeMin = -10000, kMixVolumeMax = 0;
constexpr int32_t kMixPanLeft = -10000, kMixPanRight = 10000;
// Rates a voice may play at, in frames a second; 0 given to MixVoice::setFrequency means the format's own.
constexpr uint32_t kMixFrequencyMin = 100, kMixFrequencyMax = 200000;
// Largest voice, in bytes.
constexpr uint32_t kMixMaxVoiceBytes = 0x0FFFFFFF;

// Bits of MixVoice::status.
constexpr uint32_t kMixStatusPlaying = 0x1;
constexpr uint32_t kMixStatusLost = 0x2;
constexpr uint32_t kMixStatusLooping = 0x4;

// PCM layout of a voice: 8-bit unsigned or 16-bit signed little-endian, 1 or 2 interleaved channels.
struct PcmFormat {
    uint16_t channels = 2;
    uint16_t bitsPerSample = 16;
    uint32_t samplesPerSecond = kMixRate; // kMixFrequencyMin..kMixFrequencyMax
    uint32_t blockAlign() const { return channels * (bitsPerSample / 8u); } // bytes per frame
    bool valid() const;
};

// The writable bytes of a locked range: the first part, and the wrapped part at the start of the voice
// (second == nullptr and secondBytes == 0 when the range does not wrap).
struct MixRegions {
    uint8_t *first = nullptr;
    uint32_t firstBytes = 0;
    uint8_t *second = nullptr;
    uint32_t secondBytes = 0;
};

// Byte offsets into a voice. play: the next frame the mixer takes. write: the first byte the mixer has
// surely not read yet when a mix pass starts now (it runs ahead of play by one output block).
struct MixCursors {
    uint32_t play = 0;
    uint32_t write = 0;
};

// Clock of the null output: milliseconds from any fixed origin, never going back. Called with the
// mixer's lock held, from whichever thread calls the mixer.
using MixClockFn = uint64_t (*)(void *context);

struct MixerSetup {
    bool nullOutput = false;           // true: never open an audio device (tests)
    MixClockFn clock = nullptr;        // null: the system's monotonic clock
    void *clockContext = nullptr;      // given to clock
    uint32_t deviceBlockFrames = 1024; // frames per device callback (power of two, 64..8192)
};

class MixVoice;

// The mixer and its output. Voices may outlive it; they stop advancing once it is closed or gone.
class Mixer {
public:
    Mixer();
    ~Mixer(); // closes
    Mixer(const Mixer &) = delete;
    Mixer &operator=(const Mixer &) = delete;

    // Starts the output: an SDL2 audio device at 44100 Hz 16-bit stereo unless setup.nullOutput; when
    // no device opens, the null output takes over (deviceError() says why). Never fails. Reopening
    // closes first. Main thread (SDL's audio subsystem is started here).
    void open(const MixerSetup &setup = MixerSetup());
    // Stops the output; waits for a device callback in progress. Cursors freeze until the next open.
    void close();
    bool isOpen() const;
    bool usesDevice() const;         // false for the null output
    std::string deviceError() const; // why the device did not open; empty when it did or was not asked

    // A new silent (zero-filled) voice of the format and byte count (at least one frame, at most
    // kMixMaxVoiceBytes), stopped at cursor 0, volume 0, pan 0, at the format's own rate.
    // Failure: InvalidArgument, OutOfMemory, NotOpen; voice is left empty.
    MixResult createVoice(const PcmFormat &format, uint32_t bytes, std::unique_ptr<MixVoice> &voice);
    // A new voice that shares source's bytes (writes through either are heard by both) with its own
    // cursor (0, stopped) and a copy of its volume, pan and rate. Failure: BufferLost, NotOpen,
    // InvalidArgument for a voice of another mixer.
    MixResult duplicateVoice(const MixVoice &source, std::unique_ptr<MixVoice> &voice);

    // Mixes the next frames into out (interleaved stereo, 2 * frames samples), advancing every playing
    // voice exactly as the output would. Meant for tests and tools with the null output; with a device
    // open both draw from the same voices. Does nothing when not open.
    void mix(int16_t *out, uint32_t frames);
    // Frames taken so far by the output and by mix() since open.
    uint64_t outputFrames() const;

    // Test hook standing for the output losing the voices' memory: every voice stops and reports
    // BufferLost from play and lock (and kMixStatusLost) for the rest of its life.
    void loseBuffers();

private:
    std::shared_ptr<MixerCore> core_;
};

// One voice: a block of PCM that plays once or looped at its own rate, volume and pan. Owned by the
// caller; destroying it removes it from the mix at once.
class MixVoice {
public:
    ~MixVoice();
    MixVoice(const MixVoice &) = delete;
    MixVoice &operator=(const MixVoice &) = delete;

    const PcmFormat &format() const;
    uint32_t bytes() const;

    // Exposes bytes offset..offset+count, wrapping to the start when the range passes the end; write
    // them, then unlock. Bytes the mixer is playing may be heard half-written: write behind the play
    // cursor. Failure: InvalidArgument (offset >= bytes(), count 0 or above bytes()), BufferLost.
    MixResult lock(uint32_t offset, uint32_t count, MixRegions &regions);
    // Publishes what was written to the mixer. Failure: InvalidArgument for regions not from this voice.
    MixResult unlock(const MixRegions &regions);

    // Starts from the cursor, or changes only the looping of a playing voice. A voice that does not loop
    // stops after its last frame with its cursor back at 0. Failure: BufferLost, NotOpen.
    MixResult play(bool looped);
    void stop(); // keeps the cursor

    // Moves the play cursor (byte offset, rounded down to a frame). Failure: InvalidArgument past the end.
    MixResult setPosition(uint32_t offset);
    MixCursors position() const;
    uint32_t status() const; // kMixStatus bits

    // Levels in hundredths of a decibel (ranges above). Failure: InvalidArgument, nothing changed.
    MixResult setVolume(int32_t centibels);
    int32_t volume() const;
    MixResult setPan(int32_t centibels);
    int32_t pan() const;
    // Playback rate in frames a second (resampled to the output); 0 restores the format's rate.
    // Failure: InvalidArgument outside kMixFrequencyMin..kMixFrequencyMax.
    MixResult setFrequency(uint32_t framesPerSecond);
    uint32_t frequency() const;

private:
    friend class Mixer;
    MixVoice(std::shared_ptr<MixerCore> core, std::unique_ptr<MixVoiceState> state);
    std::shared_ptr<MixerCore> core_;
    std::unique_ptr<MixVoiceState> state_;
};

} // namespace Host
