// Reader of RIFF WAVE files for the sound device: finds the format and the PCM of a WAV held in
// memory. Only 8- and 16-bit PCM is accepted; the sample loader of KSound is its one caller.
#pragma once

#include <cstddef>
#include <cstdint>

struct KSoundWavInfo {
    uint16_t channels = 0;
    uint16_t bitsPerSample = 0;
    uint32_t samplesPerSecond = 0;
    const uint8_t *pcm = nullptr; // inside the data given to the reader; null without a "data" chunk
    uint32_t pcmBytes = 0;
};

// Walks the chunks of the file. False (with a log line for a format that is not 8- or 16-bit PCM)
// when the header is not RIFF/WAVE, no usable "fmt " chunk was seen, or the format is not PCM.
// A missing or empty "data" chunk is not an error here: the voice that would hold it can't be made.
bool KSoundReadWav(const uint8_t *data, size_t size, KSoundWavInfo &info);
