// The WAV reader: the chunk walk with pad bytes, RIFF lengths beyond the file, and the format tag
// (8- and 16-bit PCM only, the rest refused with a log line).
#include "media/KSoundWav.h"
#include "tests/media/SoundFixtures.h"

#include <gtest/gtest.h>

using namespace SoundTest;

namespace {

KSoundWavInfo Read(const std::string &bytes, bool expected) {
    KSoundWavInfo info;
    EXPECT_EQ(KSoundReadWav(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), info), expected);
    return info;
}

std::string Pcm(const KSoundWavInfo &info) {
    return info.pcm ? std::string(reinterpret_cast<const char *>(info.pcm), info.pcmBytes) : std::string();
}

} // namespace

TEST(KSoundWav, ChunksOfOddLengthAreFollowedByAPadByte) {
    const std::string pcm = "\x01\x02\x03\x04\x05\x06";
    // "LIST" of 5 bytes: without skipping its pad byte the walk would land one byte short of "data".
    const std::string wav = MakeWav(1, 16, 22050, pcm, 1, {{"LIST", "abcde"}, {"junk", "xyz"}});
    const KSoundWavInfo info = Read(wav, true);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(info.samplesPerSecond, 22050u);
    EXPECT_EQ(Pcm(info), pcm);
}

TEST(KSoundWav, RiffLengthBeyondTheFileReadsToTheEnd) {
    std::string wav = MakeWav(2, 16, 44100, std::string(400, '\x11'));
    wav.resize(wav.size() - 100); // a truncated file: both lengths now overstate it
    EXPECT_EQ(Pcm(Read(wav, true)), std::string(300, '\x11'));
}

TEST(KSoundWav, OnlyEightAndSixteenBitPcmIsAccepted) {
    Harness harness; // for the log
    struct Case {
        int tag, bits;
        bool accepted;
        const char *log;
    };
    const Case cases[] = {
        {1, 8, true, nullptr},
        {1, 16, true, nullptr},
        {3, 32, false, "Sound: WAV format 0x3 with 32 bits per sample is not 8- or 16-bit PCM, ERROR"},
        {2, 4, false, "Sound: WAV format 0x2 with 4 bits per sample is not 8- or 16-bit PCM, ERROR"},
        {1, 24, false, "Sound: WAV format 0x1 with 24 bits per sample is not 8- or 16-bit PCM, ERROR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.tag << ", " << c.bits << " bits");
        Read(MakeWav(1, c.bits, 44100, "\0\0\0\0", c.tag), c.accepted);
        if (c.log) {
            EXPECT_EQ(LogLines().back(), c.log);
        }
    }
}

TEST(KSoundWav, ExtensibleHeaderNamesItsFormatInTheSubFormat) {
    auto extensible = [](int subFormat) {
        std::string wav = MakeWav(2, 16, 44100, "\0\0\0\0", 0xFFFE);
        // Grow "fmt " to 40 bytes: extra size, valid bits, channel mask, sub-format GUID.
        std::string extra(24, '\0');
        extra[0] = 22;
        extra[8] = static_cast<char>(subFormat);
        wav.insert(12 + 8 + 16, extra);
        wav[16] = 40;
        const uint32_t riff = static_cast<uint32_t>(wav.size() - 8);
        wav[4] = static_cast<char>(riff & 0xff);
        return wav;
    };
    Harness harness;
    EXPECT_EQ(Read(extensible(1), true).channels, 2);
    Read(extensible(3), false);
}

TEST(KSoundWav, MalformedHeadersAreRefused) {
    const std::string good = MakeWav(1, 16, 44100, "\0\0");
    Read("", false);
    Read("RIFF\x04\0\0\0WAVE", false); // no "fmt "
    Read("RIFX" + good.substr(4), false);
    std::string notWave = good;
    notWave.replace(8, 4, "AVI ");
    Read(notWave, false);
    std::string shortFormat = good;
    shortFormat[16] = 8; // a "fmt " too short to hold the bits per sample
    Read(shortFormat.substr(0, 12 + 8 + 8), false);
    // Without "data" the reader succeeds with no sound; the sample load fails on the empty voice.
    EXPECT_EQ(Read(good.substr(0, 36), true).pcm, nullptr);
}
