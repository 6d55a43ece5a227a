// The music manager: fades heard in the mixed PCM, replays that re-fade without restarting, stream ids,
// end notifications in front and in the background, lowering before any play, and release during a fade.
#include "media/KSound.h"
#include "tests/media/ManagerFixture.h"

#include <cmath>

using namespace SoundTest;

namespace {

class MusicManagerTest : public ManagerTest {
protected:
    // An Ogg stream of frames and its independent decode.
    std::wstring Ogg(int frames, std::vector<int16_t> *decoded = nullptr) {
        const std::string ogg = EncodeOgg(2, 44100, Sine(2, frames, 250, 0.5));
        if (decoded) *decoded = DecodeOgg(ogg);
        const std::string path = WriteTemp("music.ogg", ogg);
        return std::wstring(path.begin(), path.end());
    }
    // Checks step k of the record against the decode at volume (percent, global 100).
    void ExpectStep(const std::vector<int16_t> &decoded, size_t step, int volume) {
        const int cb = KSound::volumeTable(std::clamp(volume, 0, 99));
        int bad = 0;
        for (size_t i = step * 882; i < (step + 1) * 882 && bad < 3; ++i) {
            const int expected = Scaled(decoded[i % decoded.size()], cb);
            if (std::abs(expected - harness.record[i]) > 1) {
                ADD_FAILURE() << "step " << step << " sample " << i << ": expected " << expected
                              << " at volume " << volume << ", mixed " << harness.record[i];
                ++bad;
            }
        }
    }
};

} // namespace

TEST_F(MusicManagerTest, FadeInIsHeardStepByStep) {
    std::vector<int16_t> decoded;
    ASSERT_TRUE(music->LoadStream(3, Ogg(30000, &decoded)));
    music->PlayStream(3, true, 5.0f);
    Step(20);
    // Step k was mixed at the volume set by the k updates before it: 0, 5, 10, ..., 80, then 85.
    for (size_t k = 0; k < 20; ++k)
        ExpectStep(decoded, k, std::min(85, static_cast<int>(k) * 5));
    EXPECT_EQ(music->GetCurrentStreamVolume(3), 85);
}

TEST_F(MusicManagerTest, PlayingAgainReFadesWithoutRestarting) {
    std::vector<int16_t> decoded;
    ASSERT_TRUE(music->LoadStream(3, Ogg(30000, &decoded)));
    music->PlayStream(3, true, 0);
    Step(5);
    music->FadeOutStream(3, 20.0f);
    Step(2); // 85 -> 65 -> 45
    music->PlayStream(3, true, 10.0f);
    Step(6); // from 45: 55, 65, 75, 85
    // Loading sets the record's volume to 85, not the sound's: without a fade it plays at 100.
    const int volumes[] = {100, 100, 100, 100, 100, 100, 65, 45, 55, 65, 75, 85, 85};
    for (size_t k = 0; k < 13; ++k)
        ExpectStep(decoded, k, volumes[k]);
    EXPECT_TRUE(music->IsStreamPlaying(3));
}

TEST_F(MusicManagerTest, FadeOutSilencesAndStopsWithoutNotifying) {
    ASSERT_TRUE(music->LoadStream(2, Ogg(30000)));
    music->PlayStream(2, true, 0);
    Step();
    music->FadeOutStream(2, 1.0f);
    Step(84);
    EXPECT_TRUE(music->IsStreamPlaying(2));
    EXPECT_EQ(music->GetCurrentStreamVolume(2), 1);
    Step();
    EXPECT_FALSE(music->IsStreamPlaying(2));
    Step(3);
    EXPECT_TRUE(app.tracks.empty());
    music->FadeOutStream(2, 1.0f);
    EXPECT_TRUE(
        Logged("Mire::MusicManager::FadeOutStream: WARNING : Trying to fade out a not playing stream."));
}

TEST_F(MusicManagerTest, EndOfATrackIsReportedOnceAndWaitsForTheForeground) {
    ASSERT_TRUE(music->LoadStream(6, Ogg(4000)));
    music->PlayStream(6, false, 0);
    app.background = true;
    Step(30);
    EXPECT_FALSE(music->IsStreamPlaying(6));
    EXPECT_TRUE(app.tracks.empty());
    app.background = false;
    Step(5);
    EXPECT_EQ(app.tracks, std::vector<int>{6});

    music->PlayStream(6, false, 0);
    Step();
    music->StopStream(6);
    Step(30);
    EXPECT_EQ(app.tracks, std::vector<int>{6});
}

// A paused stream has not ended: the application is not told (it would restart it every step), and
// the stream goes on when resumed and is reported once when it really ends.
TEST_F(MusicManagerTest, APausedStreamIsNotReportedAsEnded) {
    ASSERT_TRUE(music->LoadStream(5, Ogg(8000)));
    music->PlayStream(5, false, 0);
    Step(3);
    music->PauseStream(5, true);
    Step(30);
    EXPECT_TRUE(app.tracks.empty());
    EXPECT_TRUE(music->GetSoundInstance(5)->isPaused());
    music->PauseStream(5, false);
    Step();
    EXPECT_TRUE(music->IsStreamPlaying(5));
    Step(30);
    EXPECT_FALSE(music->IsStreamPlaying(5));
    EXPECT_EQ(app.tracks, std::vector<int>{5});
}

TEST_F(MusicManagerTest, StreamIdsAndLoading) {
    const std::wstring path = Ogg(5000);
    EXPECT_EQ(music->GetFreeStreamId(), 255);
    music->ReserveStreamId(255);
    EXPECT_EQ(music->AutoLoadStream(path, false), 254);
    EXPECT_EQ(music->AutoLoadStream(path, false), 254);
    EXPECT_EQ(music->AutoLoadStream(path, true), 253);
    for (int id = 1; id <= 255; ++id)
        music->ReserveStreamId(id);
    EXPECT_EQ(music->GetFreeStreamId(), 257);
    EXPECT_EQ(music->AutoLoadStream(L"other.ogg", false), -1);
    EXPECT_TRUE(Logged("Mire::MusicManager::AutoLoadStream: WARNING : No valid stream ID left."));
    EXPECT_FALSE(music->LoadStream(256, path));
    EXPECT_TRUE(Logged("Mire::MusicManager::LoadStream: WARNING : Invalid stream ID."));
    EXPECT_FALSE(music->LoadStream(0, L"missing.ogg"));
    EXPECT_EQ(music->GetSoundInstance(0), nullptr);
}

TEST_F(MusicManagerTest, VolumesOfPlayingAndSilentStreams) {
    ASSERT_TRUE(music->LoadStream(1, Ogg(30000)));
    ASSERT_TRUE(music->LoadStream(2, Ogg(30000)));
    music->PlayStream(1, true, 0);
    music->SetAllStreamsVolume(40);
    EXPECT_EQ(music->GetCurrentStreamVolume(1), 40);
    EXPECT_EQ(music->GetCurrentStreamVolume(2), 85); // loaded but silent: keeps its volume
    music->IncStreamVolume(1, 100);
    EXPECT_EQ(music->GetCurrentStreamVolume(1), 100);
    music->PlayStream(1, true, -1.0f);
    EXPECT_TRUE(Logged("Mire::MusicManager::PlayStream: WARNING : Invalid fade speed (must be > 0)."));
}

TEST_F(MusicManagerTest, LoweringBeforeAnyPlayAndReleaseDuringAFade) {
    // No current stream yet: the lowering and its restore reach no stream and only warn.
    EXPECT_EQ(music->GetCurrentStream(), -1);
    music->LowerCurrentStream(20, 100, 2);
    Step(3);
    EXPECT_EQ(music->GetRestoreCountdown(), -1);
    EXPECT_TRUE(Logged("Mire::MusicManager::SetStreamVolume: WARNING : Invalid stream ID."));

    ASSERT_TRUE(music->LoadStream(4, Ogg(30000)));
    music->PlayStream(4, true, 1.0f);
    Step(2);
    music->ReleaseStream(4); // its fade goes with it
    Step(3);
    EXPECT_EQ(music->GetSoundInstance(4), nullptr);
}
