// The sound device on the null output: mixed PCM of WAV and Ogg Vorbis samples against independent
// decodes scaled by the decibel tables, overlapping, panned and pitched voices, looping streams without
// a seam, non-looping streams to their last sample, pause, suspension, lost buffers and shut-down.
#include "media/KSound.h"
#include "tests/media/SoundFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using namespace SoundTest;

namespace {

// Output frames of one voice: source frames (interleaved, channels 1 or 2) resampled by linear
// interpolation at `frequency`, scaled by the volume and the pan's attenuation of each side.
std::vector<int> ExpectedVoice(const std::vector<int16_t> &source, int channels, double step, int volumeCb,
                               int panCb, size_t outFrames) {
    // Samples are interleaved, so dividing by the channel count gives frames: 4000 stereo samples
    // make 2000 frames.
    const size_t frames = source.size() / channels;
    // The output is stereo whatever the source is, and starts as silence, so the frames after the
    // end of the source need no further work.
    std::vector<int> out(outFrames * 2, 0);
    for (size_t i = 0; i < outFrames; ++i) {
        // The position is computed from the frame number instead of being summed up, so rounding
        // errors do not pile up. With a step of 0.5, output frame 3 lies at 1.5, halfway between
        // source frames 1 and 2.
        const double pos = i * step;
        const size_t index = static_cast<size_t>(pos);
        if (index >= frames) break;
        // The last frame has no successor, so it is interpolated towards itself; without the clamp
        // the read would run past the end of the source.
        const size_t next = std::min(index + 1, frames - 1);
        const double frac = pos - index;
        for (int side = 0; side < 2; ++side) {
            // A mono source feeds its one channel to both sides, so only the attenuation can make
            // them differ.
            const int c = channels == 2 ? side : 0;
            const double v = source[index * channels + c] +
                             (source[next * channels + c] - source[index * channels + c]) * frac;
            // A pan only ever takes away from one side: a positive one from the left, a negative
            // one from the right. Volume -345 with pan 624 gives -969 on the left and -345 on the
            // right; volume -126 with pan -1505 gives -126 and -1631.
            const int attenuation = side == 0 ? volumeCb - std::max(panCb, 0) : volumeCb + std::min(panCb, 0);
            // The interpolated value loses its fraction towards zero before the volume is applied,
            // so the order of truncating and scaling is part of the expected result.
            out[i * 2 + side] = Scaled(static_cast<int>(std::trunc(v)), attenuation);
        }
    }
    return out;
}

// Compares sample by sample, with the expected length as the measure: extra mixed samples are
// allowed and not looked at. The tolerance is in 16-bit sample steps, and the test adds to it
// where two voices are summed.
void ExpectPcm(const std::vector<int> &expected, const std::vector<int16_t> &actual, int tolerance = 1,
               size_t from = 0) {
    // A fatal assertion in a helper leaves only the helper, so the calling test goes on. Here it
    // keeps the loop below from indexing past the end of a short recording.
    ASSERT_GE(actual.size(), expected.size());
    int bad = 0;
    // Stops after five mismatches, because a voice shifted by one frame would otherwise report
    // thousands of lines.
    for (size_t i = from; i < expected.size() && bad < 5; ++i)
        if (std::abs(expected[i] - actual[i]) > tolerance) {
            ADD_FAILURE() << "sample " << i << " (frame " << i / 2 << "): expected " << expected[i]
                          << ", mixed " << actual[i];
            ++bad;
        }
}

std::vector<unsigned char> Bytes(const std::string &s) {
    return std::vector<unsigned char>(s.begin(), s.end());
}

bool Contains(const std::vector<std::string> &lines, const std::string &line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class KSoundTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one gets its own harness. The
    // sounds are locals of the test body and are therefore destroyed before it.
    Harness harness;
};

} // namespace

TEST(KSoundTables, TellingRowsAndPitch) {
    // The values are hundredths of a decibel, so index 50 means 8.31 dB of attenuation and index
    // 100 none.
    const std::pair<int, int> volumes[] = {{0, -10000}, {1, -5523}, {10, -2761}, {25, -1662}, {50, -831},
                                           {75, -345},  {90, -126}, {99, -12},   {100, 0}};
    for (auto [index, cb] : volumes)
        EXPECT_EQ(KSound::volumeTable(index), cb) << "volume " << index;
    // The sign picks the side that is attenuated and the amount is the same both ways: 50 gives
    // 1505 and -50 gives -1505.
    const std::pair<int, int> pans[] = {{0, 0},     {1, 21},      {10, 228},    {25, 624},     {50, 1505},
                                        {75, 3010}, {90, 5000},   {98, 8496},   {99, 9253},    {100, 10000},
                                        {-1, -21},  {-50, -1505}, {-99, -9253}, {-100, -10000}};
    for (auto [index, cb] : pans)
        EXPECT_EQ(KSound::panTable(index), cb) << "pan " << index;
    // Pitch 0 gives 0, which is no frequency to play at: such a sound keeps the rate of its own
    // file, as the 22050 Hz case of the pitch test shows.
    const std::pair<long, uint32_t> pitches[] = {{0, 0}, {1, 44658}, {-1, 43661}, {100, 99999}, {-100, 101}};
    for (auto [pitch, hz] : pitches)
        EXPECT_EQ(KSound::pitchFrequency(pitch), hz) << "pitch " << pitch;
}

TEST_F(KSoundTest, WavSamplesMixTheirPcmAtTheLoadVolume) {
    struct Case {
        int channels, bits;
    };
    for (const Case c : {Case{2, 16}, Case{1, 16}, Case{1, 8}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
        std::vector<int16_t> source = Sine(c.channels, 2000, 440, 0.8);
        std::string pcm;
        if (c.bits == 8) {
            for (int16_t &s : source) {
                // 8-bit WAV data is unsigned with silence at 128. A sample of 1000 becomes 3 + 128
                // = 131.
                const int byte = (s >> 8) + 128;
                pcm.push_back(static_cast<char>(byte));
                // The source is replaced by what survives the 8 bits, so the expectation carries
                // the same loss as the file: 1000 comes back as 3 * 256 = 768.
                s = static_cast<int16_t>((byte - 128) * 256);
            }
        } else {
            pcm = PcmBytes(source);
        }
        KSound sound;
        // The upper-case extension is deliberate input: the format is chosen by the file name
        // without regard to case.
        ASSERT_TRUE(
            sound.loadSample(WriteTemp("s.WAV", MakeWav(c.channels, c.bits, 44100, pcm)).c_str(), 100));
        sound.playSample();
        EXPECT_TRUE(sound.isPlaying());
        // The sample has 2000 frames, so the last 500 of the 2500 must be silent, and the voice
        // must have ended by itself when the playing state is checked below.
        const std::vector<int16_t> mixed = harness.Mix(2500);
        // Volume 100 at the global volume 100 is entry 99 of the table, not 100.
        ExpectPcm(ExpectedVoice(source, c.channels, 1.0, -12, 0, 2500), mixed);
        EXPECT_FALSE(sound.isPlaying());
    }
}

TEST_F(KSoundTest, VolumeIndexComesFromTheSoundAndTheGlobalSampleVolume) {
    struct Case {
        long volume, global;
        int centibels;
    };
    // A constant signal has the same value in each frame, so one mixed frame is enough to read off
    // the volume.
    const std::vector<int16_t> source(2 * 100, 12000);
    const std::string wav = MakeWav(2, 16, 44100, PcmBytes(source));
    // Halving either the sound's volume or the global one leads to the same entry, 50, with -831.
    // A volume of 150 gives the same result as 100.
    for (const Case c : {Case{100, 100, -12}, Case{50, 100, -831}, Case{0, 100, -10000}, Case{100, 50, -831},
                         Case{150, 100, -12}}) {
        KSound::setGlobalVolumes(100, c.global);
        KSound sound;
        ASSERT_TRUE(sound.loadSampleFromMemory(1, KSound::kSourceWav, Bytes(wav), 100, false));
        // The sample was loaded at volume 100, so the cases below 100 also show that a later
        // volume replaces the one given at loading.
        sound.setVolume(c.volume);
        sound.playSample();
        const std::vector<int16_t> mixed = harness.Mix(1);
        EXPECT_NEAR(mixed[0], Scaled(12000, c.centibels), 1) << c.volume << " at " << c.global;
        sound.stopSample();
    }
}

TEST_F(KSoundTest, OggSampleMatchesAnIndependentDecode) {
    const std::string ogg = EncodeOgg(2, 44100, Sine(2, 11025, 523, 0.6));
    int channels = 0, rate = 0;
    // Vorbis is lossy, so the mix is compared with a separate decode of the same bytes and not
    // with the sine that was encoded.
    const std::vector<int16_t> decoded = DecodeOgg(ogg, &channels, &rate);
    ASSERT_EQ(channels, 2);
    ASSERT_EQ(rate, 44100);
    KSound sound;
    ASSERT_TRUE(sound.loadSample(WriteTemp("voice.Ogg", ogg).c_str(), 50));
    sound.playSample();
    // The 100 extra frames lie beyond the decoded end and must be silent.
    const size_t frames = decoded.size() / 2 + 100;
    ExpectPcm(ExpectedVoice(decoded, 2, 1.0, -831, 0, frames), harness.Mix(static_cast<uint32_t>(frames)));
}

TEST_F(KSoundTest, OverlappingPannedVoicesAddUp) {
    const std::vector<int16_t> a = Sine(2, 3000, 300, 0.4);
    const std::string ogg = EncodeOgg(1, 44100, Sine(1, 4000, 700, 0.4));
    const std::vector<int16_t> b = DecodeOgg(ogg);
    KSound first, second;
    ASSERT_TRUE(first.loadSampleFromMemory(1, KSound::kSourceWav, Bytes(MakeWav(2, 16, 44100, PcmBytes(a))),
                                           75, false));
    ASSERT_TRUE(second.loadSampleFromMemory(1, KSound::kSourceOgg, Bytes(ogg), 90, false));
    second.setPan(-50); // the right side loses 15.05 dB
    first.setPan(25);
    first.playSample();
    // The first voice plays alone for 1000 frames before the second one starts, which puts a known
    // offset between them.
    std::vector<int16_t> mixed = harness.Mix(1000);
    second.playSample();
    const std::vector<int16_t> rest = harness.Mix(5000);
    mixed.insert(mixed.end(), rest.begin(), rest.end());

    // Volume 75 is -345 and pan 25 is 624, so the left side of the first voice ends at -969.
    std::vector<int> expected = ExpectedVoice(a, 2, 1.0, -345, 624, 6000);
    const std::vector<int> late = ExpectedVoice(b, 1, 1.0, -126, -1505, 5000);
    // The second voice starts 1000 frames late, which is 2000 interleaved samples. Its 10000
    // samples then end exactly at the 12000 of the expected mix.
    for (size_t i = 0; i < late.size(); ++i)
        expected[2000 + i] += late[i];
    ExpectPcm(expected, mixed, 2); // each voice within one step
}

TEST_F(KSoundTest, TwoVoicesOfOneSampleOverlapAndRotate) {
    const std::vector<int16_t> a = Sine(1, 2000, 200, 0.3);
    KSound sound;
    // The first argument asks for two voices of the sample; with them a second play can start
    // while the first is still sounding.
    ASSERT_TRUE(sound.loadSampleFromMemory(2, KSound::kSourceWav, Bytes(MakeWav(1, 16, 44100, PcmBytes(a))),
                                           100, false));
    sound.playSample();
    std::vector<int16_t> mixed = harness.Mix(500);
    sound.playSample(); // the second voice; the first one goes on
    const std::vector<int16_t> rest = harness.Mix(2000);
    mixed.insert(mixed.end(), rest.begin(), rest.end());
    std::vector<int> expected = ExpectedVoice(a, 1, 1.0, -12, 0, 2500);
    const std::vector<int> late = ExpectedVoice(a, 1, 1.0, -12, 0, 2000);
    // The source is mono but the mix is stereo, so the delay of 500 frames is 1000 samples. The
    // first voice ends at frame 2000 and the second at 2500, the end of the comparison.
    for (size_t i = 0; i < late.size(); ++i)
        expected[1000 + i] += late[i];
    ExpectPcm(expected, mixed, 2); // each voice within one step
}

TEST_F(KSoundTest, PitchIsAnAbsoluteFrequency) {
    struct Case {
        int rate;
        long pitch;
        double frequency;
    };
    const std::vector<int16_t> a = Sine(1, 4000, 150, 0.5);
    // A 22050 Hz sample pitched by 1 plays at 44658 Hz: the rate is absolute, not relative to its own.
    for (const Case c :
         {Case{44100, 1, 44658}, Case{44100, -1, 43661}, Case{22050, 1, 44658}, Case{22050, 0, 22050}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, pitch " << c.pitch);
        KSound sound;
        ASSERT_TRUE(sound.loadSampleFromMemory(1, KSound::kSourceWav,
                                               Bytes(MakeWav(1, 16, c.rate, PcmBytes(a))), 100, false));
        sound.setPitch(c.pitch);
        sound.playSample();
        // The step is the frequency over the 44100 Hz output: 44658 gives about 1.0127, so 3000
        // output frames use about 3038 of the 4000 source frames. The comparison therefore stays
        // inside the sample.
        ExpectPcm(ExpectedVoice(a, 1, c.frequency / 44100.0, -12, 0, 3000), harness.Mix(3000), 2);
        sound.stopSample();
    }
}

TEST_F(KSoundTest, LoopedSampleResumesWhereItPausedAndOneShotStaysStopped) {
    const std::vector<int16_t> a = Sine(2, 1000, 441, 0.5);
    const std::string wav = MakeWav(2, 16, 44100, PcmBytes(a));
    KSound looped, once;
    ASSERT_TRUE(looped.loadSampleFromMemory(1, KSound::kSourceWav, Bytes(wav), 100, true));
    ASSERT_TRUE(once.loadSampleFromMemory(1, KSound::kSourceWav, Bytes(wav), 100, false));
    looped.playSample();
    once.playSample();
    // After 1700 frames the 1000-frame loop is at frame 700 of its second round, while the
    // one-shot ended 700 frames ago. That is why only the loop can report being paused below.
    harness.Mix(1700);
    looped.pause(true);
    once.pause(true);
    EXPECT_TRUE(looped.isPaused());
    EXPECT_FALSE(once.isPaused());
    // 300 stereo frames are 600 samples, all silent. The pause must not move the loop's position
    // either, or the comparison at the end would be shifted.
    EXPECT_EQ(harness.Mix(300), std::vector<int16_t>(600, 0));
    looped.pause(false);
    // Lifting the pause must not start a sample that had already finished.
    once.pause(false);
    EXPECT_FALSE(once.isPlaying());
    // The loop goes on from frame 700 of its second round.
    std::vector<int16_t> expectedSource;
    for (int i = 0; i < 3; ++i)
        expectedSource.insert(expectedSource.end(), a.begin(), a.end());
    // Cutting 1400 samples removes 700 stereo frames. Of the three rounds 2300 frames remain,
    // enough for the 1500 compared, which cross the loop point after 300.
    std::vector<int16_t> from700(expectedSource.begin() + 1400, expectedSource.end());
    ExpectPcm(ExpectedVoice(from700, 2, 1.0, -12, 0, 1500), harness.Mix(1500));
}

namespace {

// Runs a stream until it stops (or a limit); returns the step after which it no longer played.
int RunUntilStopped(Harness &harness, KSound &sound, int limit) {
    for (int step = 1; step <= limit; ++step) {
        // The state is checked after each step, so the result counts the steps that were run,
        // starting from 1.
        harness.Step();
        if (!sound.isPlaying()) return step;
    }
    // A stream still playing at the limit gives -1, which no expected step count equals, so the
    // caller fails instead of hanging.
    return -1;
}

// A custom source over PCM bytes held by the test.
struct MemorySource {
    std::string bytes;
    size_t position = 0;
    int rewinds = 0;
    // The callbacks are plain functions; the object arrives through the user pointer given to
    // openCustomStream. It must stay alive as long as the stream may read from it.
    static void Rewind(void *self) {
        auto *s = static_cast<MemorySource *>(self);
        s->position = 0;
        ++s->rewinds;
    }
    static long Read(void *self, unsigned char *destination, long count) {
        auto *s = static_cast<MemorySource *>(self);
        // The last read is cut to what is left, and later ones return 0, which marks the end. With
        // 17640 bytes, requests of 16384 give 16384, then 1256, then 0.
        const size_t n = std::min(static_cast<size_t>(count), s->bytes.size() - s->position);
        std::memcpy(destination, s->bytes.data() + s->position, n);
        s->position += n;
        return static_cast<long>(n);
    }
};

} // namespace

TEST_F(KSoundTest, NonLoopingStreamsPlayToTheirLastSample) {
    // Frames: inside one half, inside two halves, exactly two halves, several halves.
    for (int frames : {4410, 13230, 16384, 30000}) {
        for (bool custom : {false, true}) {
            SCOPED_TRACE(testing::Message() << frames << " frames, " << (custom ? "custom" : "Ogg"));
            // The record grows with each step, so it is emptied to make its first sample the first
            // one of this stream.
            harness.record.clear();
            const std::vector<int16_t> source = Sine(2, frames, 330, 0.5);
            std::vector<int16_t> expectedSource;
            KSound sound;
            MemorySource memory;
            if (custom) {
                memory.bytes = PcmBytes(source);
                expectedSource = source;
                // 32768 bytes are 8192 stereo 16-bit frames, one half of the buffer. The lengths
                // above thus fill part of one half, part of the second, exactly two, and about 3.7
                // halves.
                ASSERT_TRUE(sound.openCustomStream(2, 16, 44100, &MemorySource::Rewind, &MemorySource::Read,
                                                   &memory, 32768));
            } else {
                const std::string ogg = EncodeOgg(2, 44100, source);
                expectedSource = DecodeOgg(ogg);
                ASSERT_TRUE(sound.openStreamFromMemory(Bytes(ogg)));
            }
            // The length comes from the decoded data, so the stop time below is right for what the
            // decoder really delivers.
            const int realFrames = static_cast<int>(expectedSource.size() / 2);
            sound.playStream(false);
            ASSERT_TRUE(sound.isPlaying());
            // A step mixes 441 frames, so the stream should stop after its length divided by 441,
            // rounded up: 4410 frames take 10 steps, 16384 take 38 and 30000 take 69.
            const int stoppedAfter = RunUntilStopped(harness, sound, 200);
            // It plays until the cursor has gone through the last frame, and stops at that refill.
            EXPECT_EQ(stoppedAfter, (realFrames + 440) / 441);
            // Three more steps record 1323 frames after the stop. They must be silent, which would
            // expose old buffer contents being played again.
            harness.Step(3);
            std::vector<int> expected =
                ExpectedVoice(expectedSource, 2, 1.0, -12, 0, harness.record.size() / 2);
            ExpectPcm(expected, harness.record);
        }
    }
}

TEST_F(KSoundTest, LoopingStreamsWrapWithoutASeam) {
    for (int frames : {4410, 13230, 20000}) {
        for (bool custom : {false, true}) {
            SCOPED_TRACE(testing::Message() << frames << " frames, " << (custom ? "custom" : "Ogg"));
            harness.record.clear();
            const std::vector<int16_t> source = Sine(2, frames, 275, 0.5);
            std::vector<int16_t> loopSource;
            KSound sound;
            MemorySource memory;
            if (custom) {
                memory.bytes = PcmBytes(source);
                loopSource = source;
                // 8192 bytes are 2048 frames, and none of the lengths is a multiple of that, so
                // the wrap falls inside a block and one refill has to join the end to the start.
                ASSERT_TRUE(sound.openCustomStream(2, 16, 44100, &MemorySource::Rewind, &MemorySource::Read,
                                                   &memory, 8192));
            } else {
                const std::string ogg = EncodeOgg(2, 44100, source);
                loopSource = DecodeOgg(ogg);
                ASSERT_TRUE(sound.openStreamFromMemory(Bytes(ogg)));
            }
            sound.setVolume(80);
            sound.playStream(true);
            // 150 steps are 66150 frames: 15 rounds of 4410, 5 of 13230, or a little over 3 of
            // 20000.
            harness.Step(150);
            EXPECT_TRUE(sound.isPlaying());
            std::vector<int16_t> repeated;
            // The expected voice falls silent at the end of its source, so the rounds are repeated
            // until they cover the whole recording.
            while (repeated.size() < harness.record.size())
                repeated.insert(repeated.end(), loopSource.begin(), loopSource.end());
            ExpectPcm(ExpectedVoice(repeated, 2, 1.0, KSound::volumeTable(80), 0, harness.record.size() / 2),
                      harness.record);
            // The memory source is declared after the sound and so is destroyed first; stopping
            // here ends the playback while its bytes still exist.
            sound.stopStream();
            EXPECT_FALSE(sound.isPlaying());
        }
    }
}

TEST_F(KSoundTest, PausedAndSuspendedStreamsContinueWhereTheyStopped) {
    const std::vector<int16_t> source = Sine(2, 40000, 300, 0.5);
    // Only the bytes are given; position and rewind count keep their zero defaults. The 40000
    // frames outlast the 30 audible steps, so the stream cannot end by itself during the test.
    MemorySource memory{PcmBytes(source)};
    KSound sound;
    ASSERT_TRUE(
        sound.openCustomStream(2, 16, 44100, &MemorySource::Rewind, &MemorySource::Read, &memory, 32768));
    sound.playStream(false);
    harness.Step(10);
    sound.pause(true);
    EXPECT_FALSE(sound.isPlaying());
    harness.Step(5);
    sound.pause(false);
    harness.Step(10);
    KSound::suspendAll();
    EXPECT_FALSE(sound.isPlaying());
    sound.stopStream();               // ignored while suspended
    KSound::setGlobalVolumes(10, 10); // ignored while suspended
    harness.Step(5);
    KSound::resumeAll();
    EXPECT_TRUE(sound.isPlaying());
    harness.Step(10);

    // Its -12 also covers the last ten steps, so the global volumes set during the suspension must
    // have had no effect.
    std::vector<int> expected = ExpectedVoice(source, 2, 1.0, -12, 0, 441 * 40);
    std::vector<int> withGaps(expected.begin(), expected.begin() + 2 * 441 * 10);
    // Five silent steps are 2 * 441 * 5 = 4410 zero samples. The source goes on after each gap at
    // the sample where it broke off, so a skipped or repeated block would show as a mismatch.
    withGaps.insert(withGaps.end(), 2 * 441 * 5, 0);
    withGaps.insert(withGaps.end(), expected.begin() + 2 * 441 * 10, expected.begin() + 2 * 441 * 20);
    withGaps.insert(withGaps.end(), 2 * 441 * 5, 0);
    withGaps.insert(withGaps.end(), expected.begin() + 2 * 441 * 20, expected.begin() + 2 * 441 * 30);
    ExpectPcm(withGaps, harness.record);
}

TEST_F(KSoundTest, SuspensionPausesLoopsStopsOneShotsAndRefusesLoads) {
    // One second of sound, and nothing is mixed in this test, so the one-shot cannot have stopped
    // by reaching its end: only the suspension can have stopped it.
    const std::string wav = MakeWav(1, 16, 44100, PcmBytes(Sine(1, 44100, 300, 0.5)));
    KSound looped, once;
    ASSERT_TRUE(looped.loadSampleFromMemory(1, KSound::kSourceWav, Bytes(wav), 100, true));
    ASSERT_TRUE(once.loadSampleFromMemory(1, KSound::kSourceWav, Bytes(wav), 100, false));
    looped.playSample();
    once.playSample();
    KSound::suspendAll();
    EXPECT_TRUE(KSound::isSuspended());
    KSound other;
    // The same bytes loaded twice above, so the refusal comes from the suspension and not from the
    // data. The file path is checked the same way below.
    EXPECT_FALSE(other.loadSampleFromMemory(1, KSound::kSourceWav, Bytes(wav), 100, false));
    EXPECT_FALSE(other.loadSample(WriteTemp("x.wav", wav).c_str()));
    KSound::resumeAll();
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_FALSE(once.isPlaying());
}

TEST_F(KSoundTest, LoadFailuresLeaveTheSoundReleased) {
    const std::string pcm = PcmBytes(Sine(1, 100, 300, 0.5));
    KSound sound;
    // The content is a valid WAV; the extension alone makes it fail.
    EXPECT_FALSE(sound.loadSample(WriteTemp("a.mp3", MakeWav(1, 16, 44100, pcm)).c_str()));
    EXPECT_FALSE(sound.loadSample("missing.wav"));
    EXPECT_FALSE(sound.loadSample(WriteTemp("b.ogg", "OggS but not really").c_str()));
    // The reverse case: the name fits a stream, but the content is not Ogg.
    EXPECT_FALSE(sound.loadStream(WriteTemp("c.ogg", MakeWav(1, 16, 44100, pcm)).c_str()));
    // A WAV without sound fails where its voice would be made.
    EXPECT_FALSE(sound.loadSample(WriteTemp("d.wav", MakeWav(1, 16, 44100, "")).c_str()));
    EXPECT_FALSE(sound.isLoaded());
    EXPECT_TRUE(Contains(LogLines(), "Sound: CreateSoundBuffer (secondary) returned 0x80A10001, ERROR"));
    MemorySource empty;
    // Without a read callback there is no stream, while a missing rewind callback is accepted in
    // the next call.
    EXPECT_FALSE(sound.openCustomStream(2, 16, 44100, nullptr, nullptr, &empty, 4096));
    ASSERT_TRUE(sound.openCustomStream(2, 16, 44100, nullptr, &MemorySource::Read, &empty, 4096));
    sound.playStream(false); // nothing to play: it never starts
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(KSoundTest, LostBuffersAreRebuiltFromTheKeptData) {
    const std::vector<int16_t> a(2 * 500, 9000);
    KSound sound;
    ASSERT_TRUE(sound.loadSampleFromMemory(1, KSound::kSourceWav, Bytes(MakeWav(2, 16, 44100, PcmBytes(a))),
                                           100, false));
    // The buffers are lost between loading and playing. The byte vector passed to the load was a
    // temporary, so the reload can only use what the sound kept itself.
    KSound::getMixer()->loseBuffers();
    sound.playSample();
    EXPECT_TRUE(Contains(LogLines(), "Sound: buffer lost, reloading sample before playing"));
    EXPECT_NEAR(harness.Mix(1)[0], Scaled(9000, -12), 1);
}

TEST(KSoundShutdown, StopsTheRefillThreadAndReleasesLiveSounds) {
    // Declared outside the block so that the sound outlives both the harness and the shut-down.
    std::unique_ptr<KSound> sound;
    {
        Harness harness(true);
        sound = std::make_unique<KSound>();
        EXPECT_TRUE(KSound::isRunning());
        EXPECT_TRUE(Mire::gSoundRunning);
        // This source dies at the end of the block, before the sound does, so the shut-down must
        // have ended all reading from it by then.
        MemorySource memory{PcmBytes(Sine(2, 100000, 300, 0.5))};
        ASSERT_TRUE(sound->openCustomStream(2, 16, 44100, nullptr, &MemorySource::Read, &memory, 4096));
        sound->playStream(true);
        harness.Advance(50);
        // Called while the looping stream is still playing: the shut-down itself has to stop and
        // release it, with no stop call from the owner.
        KSound::shutdown();
        EXPECT_FALSE(KSound::isRunning());
        EXPECT_FALSE(Mire::gSoundAvailable);
        EXPECT_FALSE(sound->isLoaded());
        EXPECT_FALSE(sound->isPlaying());
    }
    sound.reset(); // after the system is gone: unlinks without touching a thread or output
    KSound again;  // and a new sound starts the system again
    EXPECT_TRUE(KSound::isRunning());
    // Ends the system that the new sound started, so it is not left running for later tests; the
    // sound itself is destroyed after that.
    KSound::shutdown();
}
