#include "media/KSoundWav.h"

#include "platform/KLog.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t Read16(const uint8_t *p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Read32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

bool KSoundReadWav(const uint8_t *data, size_t size, KSoundWavInfo &info) {
    info = KSoundWavInfo();
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    // A RIFF length beyond the file (a truncated download, a writer that never patched it) reads to
    // the end of the file.
    const uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(Read32(data + 4)) + 8, size);

    bool haveFormat = false, haveData = false;
    uint16_t tag = 0;
    uint64_t pos = 12;
    while (pos + 8 <= end && !(haveFormat && haveData)) {
        const uint8_t *chunk = data + pos;
        const uint32_t length = Read32(chunk + 4);
        const uint64_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16 && body + 16 <= end) {
            tag = Read16(chunk + 8);
            info.channels = Read16(chunk + 10);
            info.samplesPerSecond = Read32(chunk + 12);
            info.bitsPerSample = Read16(chunk + 22);
            // The extensible header names the real format in the first two bytes of its sub-format.
            if (tag == kFormatExtensible && length >= 40 && body + 40 <= end) tag = Read16(chunk + 32);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            info.pcm = data + body;
            info.pcmBytes =
                static_cast<uint32_t>(std::min<uint64_t>(length, size - std::min<uint64_t>(body, size)));
            if (info.pcmBytes == 0) info.pcm = nullptr;
            haveData = true;
        }
        // Chunks of odd length are followed by one pad byte.
        pos = body + length + (length & 1u);
    }
    if (!haveFormat) return false;
    if (tag != kFormatPcm || (info.bitsPerSample != 8 && info.bitsPerSample != 16)) {
        KLog::write("Sound: WAV format 0x%X with %u bits per sample is not 8- or 16-bit PCM, ERROR",
                    static_cast<unsigned>(tag), static_cast<unsigned>(info.bitsPerSample));
        return false;
    }
    return true;
}
