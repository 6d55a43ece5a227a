// The software mixer: exact PCM through on-demand mixing, the decibel law, resampling, lockable ranges,
// duplicates, cursors, the null output on an injected clock, and real SDL output (dummy and disk).
#include "host/mixer/Mixer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Host;

namespace {

// Checks the mixer from its public calls, in two groups. The MixerTest fixture runs on the null
// output, where voices move only when a test calls mix() or advances a ManualClock, so samples and
// cursors can be compared exactly. The MixerDevice tests mostly let an SDL driver's thread pull
// the mix, so they wait for a cursor or outputFrames() to pass a mark. PCM comes from ramp() or a
// table, goes in through writeBytes(), and is compared with values worked out apart from the
// mixer. A ManualClock is passed as a function and a context pointer, so it must outlive the mixer
// reading it.
struct ManualClock {
    uint64_t ms = 1000;
    // Static, so that it fits a plain function pointer; the clock itself arrives as the context
    // pointer. That pointer must really be a ManualClock, since the cast checks nothing.
    static uint64_t read(void *self) { return static_cast<ManualClock *>(self)->ms; }
};

using MireTest::ScopedEnv;

// Checks nothing, so the refusal tests can build impossible formats with it too. Callers take the
// frame size from blockAlign(): 2 channels of 16 bits make 4 bytes, 1 channel of 8 bits makes 1.
PcmFormat formatOf(uint16_t channels, uint16_t bits, uint32_t rate = kMixRate) {
    PcmFormat f;
    f.channels = channels;
    f.bitsPerSample = bits;
    f.samplesPerSecond = rate;
    return f;
}

// Interleaved stereo frames, written into a voice through lock/unlock.
using Frames = std::vector<int16_t>;

// Copies through whatever regions the lock returns, so a range may run past the end of the voice:
// 12 bytes at offset 996 of 1000 become 4 at the end and 8 at the start. A failed ASSERT leaves
// only this helper; the calling test goes on.
void writeBytes(MixVoice &voice, uint32_t offset, const void *data, uint32_t count) {
    MixRegions r;
    ASSERT_EQ(voice.lock(offset, count, r), MixResult::Ok);
    std::memcpy(r.first, data, r.firstBytes);
    // The second region is null when the range does not wrap. Its data goes on where the first
    // region stopped, hence the source offset of firstBytes.
    if (r.second) std::memcpy(r.second, static_cast<const uint8_t *>(data) + r.firstBytes, r.secondBytes);
    ASSERT_EQ(voice.unlock(r), MixResult::Ok);
}

// Waits for another thread (SDL's audio thread) to get somewhere; gives up after ten seconds.
template <class Done> bool waitFor(Done done) {
    // A steady clock keeps the deadline right even if the system time is changed during the wait.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        // The limit is looked at only after done() has said no, so a condition met during the last
        // sleep still counts as success.
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Opens the mixer on SDL's disk driver writing to file as fast as it can mix.
void openOnDisk(Mixer &mixer, const std::string &file, uint32_t blockFrames) {
    // SDL takes the driver, the file and the delay from the environment when audio starts and the
    // device opens, so all three must be set before mixer.open().
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file);
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    MixerSetup setup;
    // The block size matters to the callers: DiskDriverWritesTheMix works out from it how much
    // silence may follow the mix.
    setup.deviceBlockFrames = blockFrames;
    mixer.open(setup);
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MixerSetup setup;
        // Without a device the test thread alone decides when voices move, which is what lets the
        // tests demand exact cursors.
        setup.nullOutput = true;
        setup.clock = &ManualClock::read;
        setup.clockContext = &clock;
        mixer.open(setup);
    }

    // Makes a stereo 16-bit voice that holds exactly these frames, stopped at frame 0. EXPECT is
    // used because ASSERT can't stand in a function that returns a value; if creation fails the
    // result is null.
    std::unique_ptr<MixVoice> voiceOf(const Frames &frames, uint32_t rate = kMixRate) {
        std::unique_ptr<MixVoice> voice;
        // size() counts samples, two to a frame: ramp(100) holds 200 samples and needs 400 bytes.
        const uint32_t bytes = static_cast<uint32_t>(frames.size() * sizeof(int16_t));
        EXPECT_EQ(mixer.createVoice(formatOf(2, 16, rate), bytes, voice), MixResult::Ok);
        if (voice) writeBytes(*voice, 0, frames.data(), bytes);
        return voice;
    }

    // Pulls frames on demand, which also moves the playing voices on. The buffer starts out as
    // 12345, so a sample the mixer failed to write can't pass for silence.
    Frames mix(uint32_t frames) {
        Frames out(frames * 2, 12345);
        mixer.mix(out.data(), frames);
        return out;
    }

    // Declared before the mixer so that it is destroyed after it; the mixer holds a pointer to
    // this clock.
    ManualClock clock;
    Mixer mixer;
};

// A stereo ramp of n frames whose channels differ and whose samples are never 0.
Frames ramp(uint32_t n, int step = 97) {
    Frames f(n * 2);
    for (uint32_t i = 0; i < n; ++i) {
        // The left side runs from 1 to 30000 and the right from -1 to -30000. Frame 1 at the
        // default step is 98 and -292. Having no zeros lets tests tell the pattern from silence.
        f[2 * i] = static_cast<int16_t>(1 + (static_cast<int>(i) * step) % 30000);
        f[2 * i + 1] = static_cast<int16_t>(-1 - (static_cast<int>(i) * step * 3) % 30000);
    }
    return f;
}

} // namespace

TEST_F(MixerTest, OneVoiceAtZeroDecibelsIsItsSamplesInEveryFormat) {
    struct Case {
        uint16_t channels, bits;
    };
    for (const Case c : {Case{2, 16}, Case{1, 16}, Case{2, 8}, Case{1, 8}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
        const PcmFormat format = formatOf(c.channels, c.bits);
        const uint32_t frames = 300;
        // Since 37 is odd, i * 37 + 11 passes through all 256 byte values in each 256 bytes. The
        // smallest case holds 300 bytes, so each 8-bit level is played.
        std::vector<uint8_t> bytes(frames * format.blockAlign());
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 37 + 11);
        std::unique_ptr<MixVoice> voice;
        ASSERT_EQ(mixer.createVoice(format, static_cast<uint32_t>(bytes.size()), voice), MixResult::Ok);
        writeBytes(*voice, 0, bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_EQ(voice->play(false), MixResult::Ok);

        // Twenty frames more than the voice holds, so that it ends in the middle of a pass and the
        // rest must be filled with zeros.
        const Frames out = mix(frames + 20);
        for (uint32_t i = 0; i < frames; ++i) {
            int32_t s[2];
            for (int ch = 0; ch < 2; ++ch) {
                // A mono voice reads the same sample for both sides. In 16-bit stereo the right
                // sample of frame 5 lies at 5 * 4 + 2 = 22.
                const uint32_t at = i * format.blockAlign() + (c.channels == 2 ? ch : 0) * (c.bits / 8);
                // 8-bit PCM is unsigned with silence at 128, so 0 becomes -32768 and 255 becomes
                // 32512. 16-bit PCM is signed, low byte first.
                s[ch] = c.bits == 8 ? (bytes[at] - 128) * 256
                                    : static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
            }
            // Compared without tolerance: at 0 dB and the output's own rate neither gain nor
            // resampling may change a sample.
            ASSERT_EQ(out[2 * i], s[0]) << "frame " << i;
            ASSERT_EQ(out[2 * i + 1], s[1]) << "frame " << i;
        }
        for (uint32_t i = frames * 2; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0) << "after the end, " << i;
        // A one-shot voice that has run out reports neither playing nor looping, and its cursor is
        // back at the start.
        EXPECT_EQ(voice->status(), 0u);
        EXPECT_EQ(voice->position().play, 0u);
    }
}

TEST_F(MixerTest, VolumeAndPanFollowTheDecibelLaw) {
    struct Case {
        int32_t volume, pan;
    };
    // Levels are hundredths of a decibel. The pairs cover volume alone, pan alone, both together
    // and the lowest values, with -9999 one step above silence.
    const Case cases[] = {{0, 0},      {-12, 0},    {-600, 0},   {-2761, 0},    {-5523, 0},
                          {0, -1505},  {0, 3010},   {-831, 624}, {-345, -8496}, {0, 10000},
                          {0, -10000}, {-10000, 0}, {-9999, 0},  {-6000, 5000}};
    Frames source(2 * 64);
    // These eight samples fill the first four frames and put full scale, the smallest values and
    // zero through each gain.
    const int16_t extremes[] = {32767, -32768, 1, -1, 0, 12345, -23456, 30000};
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = i < 8 ? extremes[i] : static_cast<int16_t>((static_cast<int>(i) * 1031) % 65536 - 32768);
    // The factor is 10^(level / 2000): -600 gives 0.5012, so 12345 becomes 6187. At -10000 and
    // below the result is silence. 0L matches the long that lround returns, since both returns of
    // the lambda must have one type.
    auto expected = [](int16_t s, int32_t attenuation) {
        if (attenuation <= -10000) return 0L;
        return std::lround(s * std::pow(10.0, attenuation / 2000.0));
    };
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", pan " << c.pan);
        auto voice = voiceOf(source);
        ASSERT_EQ(voice->setVolume(c.volume), MixResult::Ok);
        ASSERT_EQ(voice->setPan(c.pan), MixResult::Ok);
        EXPECT_EQ(voice->volume(), c.volume);
        EXPECT_EQ(voice->pan(), c.pan);
        ASSERT_EQ(voice->play(false), MixResult::Ok);
        const Frames out = mix(64);
        // Pan only ever lowers one side: positive values the left, negative the right. Volume -831
        // with pan 624 gives -1455 left and -831 right; -6000 with 5000 gives -11000 left, which
        // is below the floor and silent.
        const int32_t left = c.volume - std::max(c.pan, 0), right = c.volume + std::min(c.pan, 0);
        for (size_t i = 0; i < out.size(); i += 2) {
            ASSERT_NEAR(out[i], expected(source[i], left), 1) << "left of " << source[i];
            ASSERT_NEAR(out[i + 1], expected(source[i + 1], right), 1) << "right of " << source[i + 1];
        }
    }
}

// Each refused value lies just past a limit: volume runs from -10000 to 0 and pan from -10000 to
// 10000.
TEST_F(MixerTest, LevelsOutOfRangeAreRefusedAndKeepTheOldValue) {
    auto voice = voiceOf(ramp(8));
    ASSERT_EQ(voice->setVolume(-300), MixResult::Ok);
    EXPECT_EQ(voice->setVolume(1), MixResult::InvalidArgument);
    EXPECT_EQ(voice->setVolume(-10001), MixResult::InvalidArgument);
    EXPECT_EQ(voice->volume(), -300);
    ASSERT_EQ(voice->setPan(700), MixResult::Ok);
    EXPECT_EQ(voice->setPan(10001), MixResult::InvalidArgument);
    EXPECT_EQ(voice->setPan(-10001), MixResult::InvalidArgument);
    EXPECT_EQ(voice->pan(), 700);
    // 99 and 200001 lie just outside the accepted 100 to 200000. Zero is a case of its own that
    // restores the format's rate.
    EXPECT_EQ(voice->setFrequency(99), MixResult::InvalidArgument);
    EXPECT_EQ(voice->setFrequency(200001), MixResult::InvalidArgument);
    EXPECT_EQ(voice->frequency(), kMixRate);
}

// The sum must be formed wider than 16 bits and clipped afterwards: 20000 + 20000 is 40000 and
// comes out as 32767, where a 16-bit sum would wrap to a negative value. 16384 + 16383 just fits.
TEST_F(MixerTest, OverlappingVoicesSumAndClip) {
    // Per frame: voice a, voice b, the mix.
    const int16_t table[][3] = {{1000, 2000, 3000},    {20000, 20000, 32767},   {-20000, -20000, -32768},
                                {32767, 1, 32767},     {-32768, -1, -32768},    {30000, -30000, 0},
                                {16384, 16383, 32767}, {-16384, -16384, -32768}};
    const uint32_t n = sizeof(table) / sizeof(table[0]);
    Frames a(2 * n), b(2 * n);
    for (uint32_t i = 0; i < n; ++i) {
        a[2 * i] = a[2 * i + 1] = table[i][0];
        b[2 * i] = table[i][1];
        b[2 * i + 1] = table[i][1];
    }
    auto va = voiceOf(a), vb = voiceOf(b);
    ASSERT_EQ(va->play(false), MixResult::Ok);
    ASSERT_EQ(vb->play(false), MixResult::Ok);
    const Frames out = mix(n);
    for (uint32_t i = 0; i < n; ++i) {
        EXPECT_EQ(out[2 * i], table[i][2]) << table[i][0] << " + " << table[i][1];
        EXPECT_EQ(out[2 * i + 1], table[i][2]) << table[i][0] << " + " << table[i][1];
    }
}

TEST_F(MixerTest, LoopedVoiceWrapsWithoutSeam) {
    const Frames pattern = ramp(100);
    auto voice = voiceOf(pattern);
    ASSERT_EQ(voice->play(true), MixResult::Ok);
    EXPECT_EQ(voice->status(), kMixStatusPlaying | kMixStatusLooping);
    // Odd pass sizes put the wrap in the middle of passes.
    uint32_t frame = 0;
    // The passes end at frames 37, 200, 201, 800 and 900. The first two leave off within the
    // pattern and exactly on its end, and the 599-frame pass goes over the wrap several times in
    // one call.
    for (uint32_t pass : {37u, 163u, 1u, 599u, 100u}) {
        const Frames out = mix(pass);
        for (uint32_t i = 0; i < pass; ++i, ++frame) {
            ASSERT_EQ(out[2 * i], pattern[2 * (frame % 100)]) << "frame " << frame;
            ASSERT_EQ(out[2 * i + 1], pattern[2 * (frame % 100) + 1]) << "frame " << frame;
        }
    }
    // After 900 frames of a 100-frame loop the cursor is at 0 again; the factor 4 turns frames
    // into bytes.
    EXPECT_EQ(voice->position().play, (frame % 100) * 4);
    EXPECT_EQ(voice->status(), kMixStatusPlaying | kMixStatusLooping);
}

TEST_F(MixerTest, FrequencyResamplesAndMovesTheCursorAtItsRate) {
    const Frames source = ramp(1000, 13);
    // A source at half the output rate plays each frame twice as long, interpolating between frames,
    // and across the wrap of a loop from the last frame to the first.
    auto slow = voiceOf(source, 22050);
    EXPECT_EQ(slow->frequency(), 22050u);
    ASSERT_EQ(slow->play(true), MixResult::Ok);
    const Frames out = mix(2000);
    EXPECT_EQ(slow->position().play, 0u) << "1000 frames taken: once round the loop";
    for (uint32_t k = 0; k < 1000; ++k) {
        // The last frame blends towards frame 0, because the voice loops.
        const uint32_t next = (k + 1) % 1000;
        for (int ch = 0; ch < 2; ++ch) {
            ASSERT_EQ(out[4 * k + ch], source[2 * k + ch]) << "frame " << k;
            // Output frame 2k is source frame k and output frame 2k + 1 lies halfway to the next.
            // The first two left samples are 1 and 14, so between them 7.5 is due, and either
            // rounding is accepted.
            ASSERT_NEAR(out[4 * k + 2 + ch], (source[2 * k + ch] + source[2 * next + ch]) / 2.0, 1) << k;
        }
    }
    // Left playing, this voice would be added into the mixes of the next one.
    slow->stop();

    // Twice the output rate takes every other frame; 0 restores the format's own rate.
    auto fast = voiceOf(source);
    ASSERT_EQ(fast->setFrequency(88200), MixResult::Ok);
    ASSERT_EQ(fast->play(false), MixResult::Ok);
    // 100 output frames use up 200 source frames, which leaves the cursor at byte 800. The voice
    // holds 1000 frames, so it is still playing when the rate changes.
    const Frames quick = mix(100);
    for (uint32_t k = 0; k < 100; ++k)
        ASSERT_EQ(quick[2 * k], source[4 * k]) << "frame " << k;
    EXPECT_EQ(fast->position().play, 200u * 4);
    ASSERT_EQ(fast->setFrequency(0), MixResult::Ok);
    EXPECT_EQ(fast->frequency(), kMixRate);
    // The change of rate must not move the cursor: playback goes on from frame 200.
    const Frames normal = mix(3);
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(normal[2 * k], source[2 * (200 + k)]);
}

TEST_F(MixerTest, LockRegionsWrapAtTheEnd) {
    std::unique_ptr<MixVoice> voice;
    ASSERT_EQ(mixer.createVoice(formatOf(2, 16), 1000, voice), MixResult::Ok);
    struct Case {
        uint32_t offset, count, firstBytes, secondBytes;
    };
    // A range of 30 bytes at 990 splits into 10 and 20. A lock may cover the whole voice from its
    // middle, and it need not start on a frame, as 999 with 1 byte shows.
    for (const Case c : {Case{0, 1000, 1000, 0}, Case{0, 10, 10, 0}, Case{990, 10, 10, 0},
                         Case{990, 30, 10, 20}, Case{500, 1000, 500, 500}, Case{999, 1, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", count " << c.count);
        MixRegions r;
        ASSERT_EQ(voice->lock(c.offset, c.count, r), MixResult::Ok);
        EXPECT_EQ(r.firstBytes, c.firstBytes);
        EXPECT_EQ(r.secondBytes, c.secondBytes);
        EXPECT_EQ(r.second != nullptr, c.secondBytes != 0);
        if (r.second) {
            // The first part reaches the end of the 1000-byte buffer, so 1000 bytes before that
            // end is byte 0.
            EXPECT_EQ(r.second + 1000, r.first + r.firstBytes) << "the second part is the start";
        }
        EXPECT_EQ(voice->unlock(r), MixResult::Ok);
    }
    MixRegions r;
    // The offset must lie inside the voice and the count between 1 and its size. A refused lock
    // leaves the regions empty, as the null check below requires.
    EXPECT_EQ(voice->lock(1000, 1, r), MixResult::InvalidArgument);
    EXPECT_EQ(voice->lock(0, 0, r), MixResult::InvalidArgument);
    EXPECT_EQ(voice->lock(0, 1001, r), MixResult::InvalidArgument);
    EXPECT_EQ(r.first, nullptr);

    // Written across the wrap, the bytes play in order from the lock's offset.
    const Frames data = {11, 12, 21, 22, 31, 32};
    writeBytes(*voice, 996, data.data(), 12);
    ASSERT_EQ(voice->setPosition(996), MixResult::Ok);
    // Looping is needed here: 996 is the last frame, and a one-shot voice would end after it
    // instead of going on at byte 0.
    ASSERT_EQ(voice->play(true), MixResult::Ok);
    EXPECT_EQ(mix(3), data);

    // Regions of another voice, or widened, are refused.
    std::unique_ptr<MixVoice> other;
    ASSERT_EQ(mixer.createVoice(formatOf(2, 16), 1000, other), MixResult::Ok);
    ASSERT_EQ(other->lock(0, 8, r), MixResult::Ok);
    EXPECT_EQ(voice->unlock(r), MixResult::InvalidArgument);
    // One byte more than the whole voice holds, so these can't be regions the lock gave out.
    r.firstBytes = 1001;
    EXPECT_EQ(other->unlock(r), MixResult::InvalidArgument);
}

TEST_F(MixerTest, DuplicatesShareDataButKeepTheirOwnCursorAndLevels) {
    const Frames pattern = ramp(50);
    auto original = voiceOf(pattern);
    // Set before duplicating, because the copy takes over the levels the original has at that
    // moment; later changes stay with the voice they were made on.
    ASSERT_EQ(original->setVolume(-600), MixResult::Ok);
    ASSERT_EQ(original->setFrequency(30000), MixResult::Ok);
    std::unique_ptr<MixVoice> copy;
    ASSERT_EQ(mixer.duplicateVoice(*original, copy), MixResult::Ok);
    EXPECT_EQ(copy->volume(), -600);
    EXPECT_EQ(copy->frequency(), 30000u);
    EXPECT_EQ(copy->status(), 0u);
    EXPECT_EQ(copy->bytes(), original->bytes());
    ASSERT_EQ(copy->setVolume(0), MixResult::Ok);
    // Back at the format's own rate and at 0 dB, the copy's output can be compared sample for
    // sample below.
    ASSERT_EQ(copy->setFrequency(0), MixResult::Ok);
    EXPECT_EQ(original->volume(), -600);

    // A write through the original is heard through the duplicate.
    const Frames marker = {-7, 7};
    writeBytes(*original, 40 * 4, marker.data(), 4);
    ASSERT_EQ(copy->setPosition(40 * 4), MixResult::Ok);
    ASSERT_EQ(copy->play(false), MixResult::Ok);
    // Frames 40 to 49 are the last ten, so this pass brings the copy exactly to its end.
    const Frames out = mix(10);
    EXPECT_EQ(out[0], -7);
    EXPECT_EQ(out[1], 7);
    EXPECT_EQ(original->position().play, 0u) << "the original did not move";
    EXPECT_EQ(copy->position().play, 0u) << "the duplicate played to its end";

    // The duplicate lives on when the original goes.
    original.reset();
    ASSERT_EQ(copy->play(false), MixResult::Ok);
    // The samples must still be there after the original is destroyed, so the shared data can't
    // belong to the original alone.
    EXPECT_EQ(mix(1)[0], pattern[0]);
}

TEST_F(MixerTest, PlayCursorAdvancesExactlyByMixedFrames) {
    struct Case {
        uint16_t channels, bits;
        uint32_t rate;
    };
    for (const Case c : {Case{2, 16, 44100}, Case{1, 8, 44100}, Case{1, 16, 11025}, Case{2, 8, 88200}}) {
        SCOPED_TRACE(testing::Message() << c.channels << "x" << c.bits << " at " << c.rate);
        const PcmFormat f = formatOf(c.channels, c.bits, c.rate);
        std::unique_ptr<MixVoice> voice;
        ASSERT_EQ(mixer.createVoice(f, 5000 * f.blockAlign(), voice), MixResult::Ok);
        ASSERT_EQ(voice->play(true), MixResult::Ok);
        uint64_t mixed = 0;
        for (uint32_t pass : {1u, 441u, 1000u, 7u}) {
            mix(pass);
            mixed += pass;
            // Worked out from the total, because the fraction of a source frame must carry over
            // between passes. At 11025 Hz 1449 output frames take 362.25 and the cursor shows 362;
            // rounding down pass by pass would give 0 + 110 + 250 + 1 = 361.
            const uint64_t frames = mixed * c.rate / kMixRate % 5000;
            const MixCursors cursors = voice->position();
            EXPECT_EQ(cursors.play, frames * f.blockAlign()) << "after " << mixed;
            // The write cursor is kept apart from the play cursor and on a whole frame.
            EXPECT_NE(cursors.write, cursors.play);
            EXPECT_EQ(cursors.write % f.blockAlign(), 0u);
        }
    }
}

TEST_F(MixerTest, StopKeepsTheCursorAndPlayGoesOn) {
    const Frames pattern = ramp(100);
    auto voice = voiceOf(pattern);
    ASSERT_EQ(voice->play(false), MixResult::Ok);
    mix(30);
    voice->stop();
    EXPECT_EQ(voice->status(), 0u);
    EXPECT_EQ(mix(5), Frames(10, 0)) << "a stopped voice is silent";
    EXPECT_EQ(voice->position().play, 30u * 4);
    ASSERT_EQ(voice->play(false), MixResult::Ok);
    EXPECT_EQ(mix(1)[0], pattern[2 * 30]) << "play goes on where stop left off";

    // Playing a playing voice only changes its looping.
    ASSERT_EQ(voice->play(true), MixResult::Ok);
    EXPECT_EQ(voice->position().play, 31u * 4);
    EXPECT_EQ(voice->status(), kMixStatusPlaying | kMixStatusLooping);

    // The voice is 100 frames of 4 bytes, so 400 is the first offset past its end, while 399,
    // tried next, is the last byte inside it.
    EXPECT_EQ(voice->setPosition(400), MixResult::InvalidArgument);
    ASSERT_EQ(voice->setPosition(99 * 4 + 3), MixResult::Ok);
    EXPECT_EQ(voice->position().play, 99u * 4) << "rounded down to a frame";
    // Also ends the looping set above. With it, the second frame of this mix would be pattern
    // frame 0 instead of silence.
    ASSERT_EQ(voice->play(false), MixResult::Ok);
    const Frames out = mix(3);
    EXPECT_EQ(out[0], pattern[2 * 99]);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(voice->status(), 0u);
    EXPECT_EQ(voice->position().play, 0u) << "a voice that played to its end restarts from 0";
    ASSERT_EQ(voice->play(false), MixResult::Ok);
    EXPECT_EQ(mix(1)[0], pattern[0]);
}

TEST_F(MixerTest, NullOutputAdvancesByTheInjectedClock) {
    const Frames pattern = ramp(4410);
    // 4410 frames are 100 ms at the output rate. The looped voice at 22050 Hz needs 200 ms for the
    // same data.
    auto once = voiceOf(pattern);
    auto looped = voiceOf(pattern, 22050);
    ASSERT_EQ(once->play(false), MixResult::Ok);
    ASSERT_EQ(looped->play(true), MixResult::Ok);
    EXPECT_EQ(once->position().play, 0u) << "no time passed";

    clock.ms += 10;
    // 10 ms are 441 output frames. The half-rate voice takes 220.5 source frames and reports the
    // 220 whole ones.
    EXPECT_EQ(once->position().play, 441u * 4);
    EXPECT_EQ(looped->position().play, 220u * 4);
    // Milliseconds add up without losing the fractional frames.
    for (int i = 0; i < 10; ++i)
        ++clock.ms;
    EXPECT_EQ(once->position().play, 882u * 4);
    EXPECT_EQ(mixer.outputFrames(), 882u);

    // The one-shot voice ends exactly when the clock passes its last frame (100 ms).
    clock.ms += 79;
    EXPECT_EQ(once->status(), kMixStatusPlaying);
    // 99 ms are 4365.9 frames, so 4365 are done and the voice is still playing; the next
    // millisecond reaches 4410, its end.
    EXPECT_EQ(once->position().play, 4365u * 4);
    clock.ms += 1;
    EXPECT_EQ(once->status(), 0u);
    EXPECT_EQ(looped->position().play, 2205u * 4);
    clock.ms += 200; // 8820 output frames, 4410 source frames: once round the loop
    EXPECT_EQ(looped->position().play, 2205u * 4);

    // Mixing on demand goes on from where the clock left the voices.
    const Frames out = mix(2);
    EXPECT_EQ(out[0], pattern[2 * 2205]);
    EXPECT_EQ(out[1], pattern[2 * 2205 + 1]);

    // A clock that goes back moves nothing.
    clock.ms -= 500;
    // The two mixed frames took one source frame, from 2205 to 2206. The earlier clock reading
    // must neither rewind this nor add to it.
    EXPECT_EQ(looped->position().play, 2206u * 4);
}

TEST_F(MixerTest, ClockSkippingMatchesMixingFrameForFrame) {
    // Two mixers run the same voices, one by mixing, one by its null clock: every cursor agrees.
    ManualClock otherClock;
    Mixer other;
    MixerSetup setup;
    setup.nullOutput = true;
    setup.clock = &ManualClock::read;
    setup.clockContext = &otherClock;
    other.open(setup);
    // Includes both ends of the accepted range, 100 and 200000, and rates that don't divide evenly
    // into the output rate.
    const uint32_t rates[] = {44100, 22050, 32000, 48000, 100, 200000};
    std::vector<std::unique_ptr<MixVoice>> mixed, skipped;
    for (uint32_t rate : rates) {
        // Both kinds are needed: at 44100 Hz the 3001 frames last about 68 ms, so within the run
        // one-shot voices end and looped ones wrap. Voices are added to both lists in step, so an
        // index names the same rate and mode in each.
        for (bool loop : {false, true}) {
            for (Mixer *m : {&mixer, &other}) {
                std::unique_ptr<MixVoice> v;
                ASSERT_EQ(m->createVoice(formatOf(1, 16, rate), 2 * 3001, v), MixResult::Ok);
                ASSERT_EQ(v->play(loop), MixResult::Ok);
                (m == &mixer ? mixed : skipped).push_back(std::move(v));
            }
        }
    }
    uint64_t elapsed = 0, mixedFrames = 0;
    for (uint32_t ms : {1u, 9u, 10u, 33u, 250u, 1000u}) {
        otherClock.ms += ms;
        elapsed += ms;
        // Taken from the total time so that no fraction is lost: 1 ms is due 44 frames and 10 ms
        // 441, so the second pass mixes 397. The fixture's clock stands still, so mix() alone
        // moves the first mixer.
        const uint64_t due = elapsed * kMixRate / 1000;
        mix(static_cast<uint32_t>(due - mixedFrames));
        mixedFrames = due;
        for (size_t i = 0; i < mixed.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "voice " << i << " after " << ms << " ms");
            ASSERT_EQ(mixed[i]->position().play, skipped[i]->position().play);
            ASSERT_EQ(mixed[i]->status(), skipped[i]->status());
        }
    }
}

TEST_F(MixerTest, LostBuffersReportThemselvesUntilReplaced) {
    auto voice = voiceOf(ramp(10));
    ASSERT_EQ(voice->play(true), MixResult::Ok);
    mixer.loseBuffers();
    // Lost stands alone: the playing and looping flags are gone although the voice was looping.
    EXPECT_EQ(voice->status(), kMixStatusLost);
    EXPECT_EQ(voice->play(false), MixResult::BufferLost);
    MixRegions r;
    EXPECT_EQ(voice->lock(0, 4, r), MixResult::BufferLost);
    std::unique_ptr<MixVoice> copy;
    EXPECT_EQ(mixer.duplicateVoice(*voice, copy), MixResult::BufferLost);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(mix(4), Frames(8, 0));

    // The loss holds for the voices that existed at the time; one created afterwards works.
    auto fresh = voiceOf(ramp(10));
    EXPECT_EQ(fresh->play(false), MixResult::Ok);
}

TEST_F(MixerTest, BadFormatsAndSizesAreRefused) {
    struct Case {
        PcmFormat format;
        uint32_t bytes;
    };
    // Each case breaks one rule: the channel count, the sample size, the rate just outside its
    // limits, no data, less than one 4-byte frame, and one byte above the largest size.
    const Case cases[] = {{formatOf(3, 16), 600},         {formatOf(0, 16), 600},
                          {formatOf(2, 24), 600},         {formatOf(2, 16, 99), 600},
                          {formatOf(2, 16, 200001), 600}, {formatOf(2, 16), 0},
                          {formatOf(2, 16), 3},           {formatOf(1, 8), kMixMaxVoiceBytes + 1}};
    for (const Case &c : cases) {
        std::unique_ptr<MixVoice> voice;
        EXPECT_EQ(mixer.createVoice(c.format, c.bytes, voice), MixResult::InvalidArgument)
            << c.format.channels << "x" << c.format.bitsPerSample << " at " << c.format.samplesPerSecond
            << ", " << c.bytes << " bytes";
        EXPECT_EQ(voice, nullptr);
    }
    // A trailing partial frame is kept but never played.
    std::unique_ptr<MixVoice> voice;
    ASSERT_EQ(mixer.createVoice(formatOf(2, 16), 10, voice), MixResult::Ok);
    EXPECT_EQ(voice->bytes(), 10u);
    // Ten bytes are two frames of 4 and 2 left over. Offset 8 lies inside the buffer but past the
    // last whole frame, so the cursor can't go there.
    EXPECT_EQ(voice->setPosition(8), MixResult::InvalidArgument);
}

TEST_F(MixerTest, ClosedMixerRefusesAndVoicesOutliveIt) {
    auto voice = voiceOf(ramp(10));
    mixer.close();
    EXPECT_FALSE(mixer.isOpen());
    EXPECT_EQ(voice->play(false), MixResult::NotOpen);
    std::unique_ptr<MixVoice> other;
    EXPECT_EQ(mixer.createVoice(formatOf(2, 16), 40, other), MixResult::NotOpen);
    // A closed mixer still fills the buffer with zeros instead of leaving it as it was.
    EXPECT_EQ(mix(2), Frames(4, 0));
    {
        Mixer shortLived;
        MixerSetup setup;
        setup.nullOutput = true;
        shortLived.open(setup);
        ASSERT_EQ(shortLived.createVoice(formatOf(2, 16), 40, other), MixResult::Ok);
        // The source voice's mixer is open here while the one asked is closed, and the answer is
        // still InvalidArgument: whose voice it is gets settled before whether the mixer is open.
        EXPECT_EQ(mixer.duplicateVoice(*other, voice), MixResult::InvalidArgument) << "another mixer's voice";
    }
    // The mixer was destroyed with its scope. Its voice must notice this on play(), yet still take
    // levels and report its status.
    EXPECT_EQ(other->play(true), MixResult::NotOpen);
    EXPECT_EQ(other->setVolume(-100), MixResult::Ok);
    EXPECT_EQ(other->status(), 0u);
}

TEST(MixerDevice, DummyDriverConsumesTheMixInRealTime) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Mixer mixer;
    mixer.open();
    ASSERT_TRUE(mixer.usesDevice()) << mixer.deviceError();
    EXPECT_EQ(mixer.deviceError(), "");
    std::unique_ptr<MixVoice> voice;
    // 100000 frames last more than 2 seconds. Polled about once a millisecond, the cursor is seen
    // past frame 2048 well before the one-shot voice ends and goes back to 0.
    ASSERT_EQ(mixer.createVoice(formatOf(2, 16), 4 * 100000, voice), MixResult::Ok);
    ASSERT_EQ(voice->play(false), MixResult::Ok);
    const uint64_t start = mixer.outputFrames();
    ASSERT_TRUE(waitFor([&] { return voice->position().play >= 2048 * 4; }));
    EXPECT_GE(mixer.outputFrames() - start, 2048u);
    mixer.close();
    EXPECT_FALSE(mixer.usesDevice());
    EXPECT_EQ(voice->play(true), MixResult::NotOpen);
}

// The close races the device thread, so the round is run again and again.
TEST(MixerDevice, DiskDriverWritesTheMix) {
    const Frames pattern = ramp(333);
    const double gain = std::pow(10.0, -600 / 2000.0);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const std::string file = MireTest::MakeTempDir("disk") + "/mix.raw";
        Mixer mixer;
        openOnDisk(mixer, file, 256);
        ASSERT_TRUE(mixer.usesDevice()) << mixer.deviceError();
        std::unique_ptr<MixVoice> voice;
        ASSERT_EQ(mixer.createVoice(formatOf(2, 16), 333 * 4, voice), MixResult::Ok);
        writeBytes(*voice, 0, pattern.data(), 333 * 4);
        ASSERT_EQ(voice->setVolume(-600), MixResult::Ok);
        ASSERT_EQ(voice->play(true), MixResult::Ok);
        const uint64_t start = mixer.outputFrames();
        // 1844 frames are four rounds of the pattern and two device blocks, so at least three
        // rounds remain once the silence at both ends is taken off.
        ASSERT_TRUE(waitFor([&] { return mixer.outputFrames() > start + 4 * 333 + 512; }));
        // The file is read only after close(), when the device thread has stopped writing to it.
        mixer.close();

        const std::string bytes = MireTest::ReadFileBytes(file);
        Frames written(bytes.size() / 2);
        std::memcpy(written.data(), bytes.data(), written.size() * 2);
        // Silence until the voice starts, then the pattern at -6 dB, over and over, with no seam. SDL
        // pauses the device under its own lock as it closes it, so one block its thread had begun may
        // still go out as silence after the mix; the mixer itself must add none.
        size_t first = 0;
        // This search relies on ramp() starting with 1: at -6 dB that is 0.501, which still rounds
        // to 1 and not to silence.
        while (first < written.size() && written[first] == 0)
            ++first;
        // An odd index would mean that the pattern began on a right sample, with the channels
        // swapped.
        ASSERT_EQ(first % 2, 0u);
        size_t end = written.size();
        const size_t block = 256 * 2;
        // The length check keeps the cut from reaching back before the pattern's start. Only one
        // block is dropped, so any further silence fails the comparison below.
        if (end - first > block &&
            std::all_of(written.end() - block, written.end(), [](int16_t v) { return v == 0; }))
            end -= block;
        const size_t frames = (end - first) / 2;
        ASSERT_GE(frames, 3u * 333) << "the file holds " << written.size() / 2 << " frames";
        for (size_t i = 0; i < frames; ++i) {
            for (int ch = 0; ch < 2; ++ch) {
                const long want = std::lround(pattern[2 * (i % 333) + ch] * gain);
                ASSERT_NEAR(written[first + 2 * i + ch], want, 1) << "frame " << i << " of " << frames;
            }
        }
    }
}

TEST(MixerDevice, NoDeviceFallsBackToTheNullOutput) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    ManualClock clock;
    Mixer mixer;
    MixerSetup setup;
    setup.clock = &ManualClock::read;
    setup.clockContext = &clock;
    mixer.open(setup);
    // A missing driver is not an error for the caller: the mixer is open and usable, and
    // deviceError() keeps the reason.
    EXPECT_TRUE(mixer.isOpen());
    EXPECT_FALSE(mixer.usesDevice());
    EXPECT_NE(mixer.deviceError(), "");
    std::unique_ptr<MixVoice> voice;
    ASSERT_EQ(mixer.createVoice(formatOf(1, 8), 10000, voice), MixResult::Ok);
    ASSERT_EQ(voice->play(false), MixResult::Ok);
    clock.ms += 100;
    // 100 ms are 4410 frames, and a mono 8-bit frame is one byte.
    EXPECT_EQ(voice->position().play, 4410u);
}

TEST(MixerDevice, VoicesComeAndGoWhileTheDeviceMixes) {
    // The device thread mixes without pause while this thread makes, changes and destroys voices.
    Mixer mixer;
    // A small block makes the device thread come back for more often, which gives it many chances
    // to meet the changes made below.
    openOnDisk(mixer, "/dev/null", 64);
    ASSERT_TRUE(mixer.usesDevice()) << mixer.deviceError();
    std::unique_ptr<MixVoice> steady;
    ASSERT_EQ(mixer.createVoice(formatOf(2, 16), 4 * 64, steady), MixResult::Ok);
    ASSERT_EQ(steady->play(true), MixResult::Ok);
    const uint64_t start = mixer.outputFrames();
    int rounds = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Runs until both 200 rounds and 50 blocks are done, so that the two threads really overlap.
    // The time limit only keeps a stuck device from hanging the test; the checks after the loop
    // then fail.
    while ((rounds < 200 || mixer.outputFrames() < start + 64 * 50) &&
           std::chrono::steady_clock::now() < limit) {
        // Both voices are destroyed at the end of each round, usually while still playing.
        std::unique_ptr<MixVoice> voice, copy;
        ASSERT_EQ(mixer.createVoice(formatOf(1, 8, 8000 + rounds), 1000, voice), MixResult::Ok);
        ASSERT_EQ(voice->play(rounds % 2 == 0), MixResult::Ok);
        ASSERT_EQ(mixer.duplicateVoice(*voice, copy), MixResult::Ok);
        ASSERT_EQ(copy->play(true), MixResult::Ok);
        ASSERT_EQ(voice->setPan(rounds % 20000 - 10000), MixResult::Ok);
        ASSERT_EQ(steady->setFrequency(22050 + rounds), MixResult::Ok);
        ++rounds;
    }
    EXPECT_GE(rounds, 200);
    EXPECT_GE(mixer.outputFrames(), start + 64 * 50);
    EXPECT_EQ(steady->status(), kMixStatusPlaying | kMixStatusLooping);
}
