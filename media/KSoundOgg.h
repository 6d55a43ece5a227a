// Ogg Vorbis decoder of the sound device over a file held in memory: opens the data, tells its
// channels and rate, decodes 16-bit signed little-endian PCM piece by piece and rewinds to the start.
// Each KSound owns one; the data stays owned by the caller and must outlive the open decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class KSoundOgg {
public:
    KSoundOgg();
    ~KSoundOgg(); // closes
    KSoundOgg(const KSoundOgg &) = delete;
    KSoundOgg &operator=(const KSoundOgg &) = delete;

    // False when the data is not Ogg Vorbis (nothing stays open).
    bool open(const uint8_t *data, size_t size);
    void close();
    bool isOpen() const;

    int channels() const;
    long samplesPerSecond() const;

    // Decodes up to bytes of PCM into destination: the bytes written, 0 at the end, negative on error.
    long read(uint8_t *destination, int bytes);
    // Back to the first sample (decoder time 0.0). False when the decoder can't seek.
    bool rewind();

    // Decodes the whole data in blocks of blockBytes. False when it can't be opened, a decode error
    // occurs, or the PCM would exceed maxBytes.
    static bool decodeWhole(const uint8_t *data, size_t size, uint32_t blockBytes, uint32_t maxBytes,
                            std::vector<uint8_t> &pcm, int &channels, long &samplesPerSecond);

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder;
};
