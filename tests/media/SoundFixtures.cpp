/*
 * Builds test sounds in memory and runs the sound system under the test's control. Samples become
 * WAV bytes directly or Ogg bytes through libvorbis, and Ogg bytes are decoded again by way of a
 * temporary file. The harness opens a new log, then configures the sound system with a clock that
 * reads the harness itself, so it must stay at one address until its destructor has replaced that
 * setup. The log path is shared state: log lines are read from the log of the harness made last.
 */
#include "tests/media/SoundFixtures.h"

#include "media/KSound.h"
#include "platform/KLog.h"
#include "tests/support/TestSupport.h"

#include <vorbis/vorbisenc.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>

namespace SoundTest {

namespace {

std::string gLogPath;

// Low byte first, as RIFF wants on any host: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void Put16(std::string &out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void Put32(std::string &out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

} // namespace

// Channel c is shifted by 1.3 radians times c, so swapped or merged channels show up in a
// comparison. Amplitude 1 peaks at 32767, which still fits; a larger one would not.
std::vector<int16_t> Sine(int channels, int frames, double hz, double amplitude, int rate) {
    std::vector<int16_t> out(static_cast<size_t>(channels) * frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(
                std::lround(32767.0 * amplitude * std::sin(2 * M_PI * hz * i / rate + c * 1.3)));
    return out;
}

std::string PcmBytes(const std::vector<int16_t> &samples) {
    std::string out;
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

std::string MakeWav(int channels, int bits, int rate, const std::string &pcm, int formatTag,
                    const std::vector<WavChunk> &extra) {
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, 16);
    Put16(body, static_cast<uint32_t>(formatTag));
    Put16(body, static_cast<uint32_t>(channels));
    Put32(body, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 gives 176400 and 4.
    Put32(body, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(body, static_cast<uint32_t>(channels * bits / 8));
    Put16(body, static_cast<uint32_t>(bits));
    for (const WavChunk &chunk : extra) {
        body += chunk.id;
        Put32(body, static_cast<uint32_t>(chunk.body.size()));
        body += chunk.body;
        // The pad byte isn't counted in the chunk's size: a body of 3 bytes states 3 but takes up
        // 4.
        if (chunk.body.size() & 1) body.push_back('\0');
    }
    body += "data";
    Put32(body, static_cast<uint32_t>(pcm.size()));
    body += pcm;
    std::string out = "RIFF";
    // The size counts from "WAVE" on, which is why the body is built first. With 4 bytes of PCM
    // and no extra chunks it is 4 + 24 + 12 = 40.
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

std::string EncodeOgg(int channels, int rate, const std::vector<int16_t> &samples) {
    vorbis_info info;
    vorbis_info_init(&info);
    EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.5f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    std::string out;
    ogg_page page;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    ogg_stream_packetin(&os, &headerCode);
    // Flushing closes the header pages, so that audio starts on a page of its own, as Ogg Vorbis
    // requires.
    while (ogg_stream_flush(&os, &page)) {
        out.append(reinterpret_cast<char *>(page.header), page.header_len);
        out.append(reinterpret_cast<char *>(page.body), page.body_len);
    }
    const int frames = static_cast<int>(samples.size()) / channels;
    const int chunk = 1024;
    // The <= allows one extra round with n = 0, which tells the encoder that the input has ended.
    // 2500 frames go in as 1024, 1024, 452, 0; the break is needed because done no longer grows.
    for (int done = 0; done <= frames;) {
        const int n = std::min(chunk, frames - done);
        if (n > 0) {
            float **buffer = vorbis_analysis_buffer(&dsp, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[static_cast<size_t>(done + i) * channels + c] / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, n);
        done += n;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here: the block goes through bitrate management, which hands out
            // the packets below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    out.append(reinterpret_cast<char *>(page.header), page.header_len);
                    out.append(reinterpret_cast<char *>(page.body), page.body_len);
                }
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &page)) {
        out.append(reinterpret_cast<char *>(page.header), page.header_len);
        out.append(reinterpret_cast<char *>(page.body), page.body_len);
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<int16_t> DecodeOgg(const std::string &bytes, int *channels, int *rate) {
    const std::string path = WriteTemp("decode.ogg", bytes);
    OggVorbis_File file;
    std::vector<int16_t> out;
    if (ov_fopen(path.c_str(), &file) != 0) {
        ADD_FAILURE() << "libvorbisfile can't open the test sound";
        return out;
    }
    if (channels) *channels = ov_info(&file, -1)->channels;
    if (rate) *rate = static_cast<int>(ov_info(&file, -1)->rate);
    char buffer[4096];
    int section = 0;
    long n;
    // Asks for little-endian, 2-byte, signed samples. The result is a byte count, so half as many
    // samples are added; 0 at the end or a negative error stops the loop, and what was decoded so
    // far is returned.
    while ((n = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &section)) > 0) {
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(n) / 2);
        std::memcpy(out.data() + at, buffer, static_cast<size_t>(n));
    }
    ov_clear(&file);
    return out;
}

std::string WriteTemp(const std::string &name, const std::string &bytes) {
    const std::string path = MireTest::MakeTempDir("sound") + "/" + name;
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(MireTest::WriteFileBytes(path, bytes));
    return path;
}

// Hundredths of a decibel give a factor of 10^(centibels / 2000): 10000 at -600 becomes 5012. From
// -10000 down the result is silence.
int Scaled(int sample, int centibels) {
    if (centibels <= -10000) return 0;
    return static_cast<int>(std::lround(sample * std::pow(10.0, centibels / 2000.0)));
}

// The time stamp is taken to be the first 10 characters; a shorter line is kept whole.
std::vector<std::string> LogLines() {
    std::vector<std::string> out;
    std::istringstream in(MireTest::ReadFileBytes(gLogPath));
    std::string line;
    while (std::getline(in, line))
        out.push_back(line.size() >= 10 ? line.substr(10) : line);
    return out;
}

Harness::Harness(bool refillThread) {
    gLogPath = MireTest::MakeTempDir("log") + "/log.txt";
    const std::wstring wide(gLogPath.begin(), gLogPath.end());
    KLog::open(wide.c_str(), "sound", "test");
    KSoundSetup setup;
    setup.mixer.nullOutput = true;
    setup.mixer.clock = &Harness::ReadClock;
    setup.mixer.clockContext = this;
    setup.refillThread = refillThread;
    KSound::configure(setup);
}

// Shutdown comes first, while the clock and the log still exist. The default setup then replaces
// the one that points at this harness.
Harness::~Harness() {
    KSound::shutdown();
    KSound::configure(KSoundSetup());
    KLog::close();
}

uint64_t Harness::ReadClock(void *self) {
    return static_cast<Harness *>(self)->clockMs;
}

std::vector<int16_t> Harness::Mix(uint32_t frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    // Without a mixer the buffer keeps its zeros, so the caller gets silence of the full length.
    if (Host::Mixer *mixer = KSound::getMixer()) mixer->mix(out.data(), frames);
    return out;
}

// Streams are refilled after each mix, to replace what it consumed. The clock stays where it is.
void Harness::Step(int steps) {
    for (int i = 0; i < steps; ++i) {
        const std::vector<int16_t> part = Mix(441);
        record.insert(record.end(), part.begin(), part.end());
        KSound::refillStreams();
    }
}

void Harness::Advance(uint32_t ms) {
    clockMs += ms;
}

} // namespace SoundTest
