// Test sounds and the harness every media sound test runs in: WAV bytes, Ogg Vorbis encoded with
// libvorbisenc and decoded again with libvorbisfile (independently of the sound device), and a sound
// system on the null output whose time moves only when the test mixes or steps it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SoundTest {

// Interleaved 16-bit samples of a sine (amplitude 0..1) with a phase that differs per channel.
std::vector<int16_t> Sine(int channels, int frames, double hz, double amplitude, int rate = 44100);

// A RIFF WAVE file. pcm holds the data chunk's bytes as they are; extra chunks go between "fmt " and
// "data" (each given with its id and body; odd bodies get their pad byte).
struct WavChunk {
    std::string id;
    std::string body;
};
std::string MakeWav(int channels, int bits, int rate, const std::string &pcm, int formatTag = 1,
                    const std::vector<WavChunk> &extra = {});
std::string PcmBytes(const std::vector<int16_t> &samples);

// Ogg Vorbis of the interleaved samples (quality 0.5), and its decode by libvorbisfile.
std::string EncodeOgg(int channels, int rate, const std::vector<int16_t> &samples);
std::vector<int16_t> DecodeOgg(const std::string &bytes, int *channels = nullptr, int *rate = nullptr);

// Writes the bytes to a fresh file below the test's temporary home and returns its path.
std::string WriteTemp(const std::string &name, const std::string &bytes);

// Expected output of one voice: the sample scaled by an attenuation in hundredths of a decibel.
int Scaled(int sample, int centibels);

// Lines written to the engine log since the harness started, without their time stamps.
std::vector<std::string> LogLines();

// The sound system on the null output. Its clock moves only by Advance(); Mix() takes PCM and moves
// the cursors; Step() is one 10 ms update: mixes 441 frames into the record, then refills streams.
class Harness {
public:
    explicit Harness(bool refillThread = false);
    ~Harness(); // shuts the sound system down

    std::vector<int16_t> Mix(uint32_t frames);
    void Step(int steps = 1);
    void Advance(uint32_t ms);   // moves the null output's clock: cursors move without PCM
    std::vector<int16_t> record; // everything Step() mixed, interleaved stereo

private:
    uint64_t clockMs = 1000;
    static uint64_t ReadClock(void *self);
};

} // namespace SoundTest
