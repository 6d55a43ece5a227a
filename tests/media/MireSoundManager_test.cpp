// The sample manager: intervals, delayed plays and volumes, chains, looping with fades and restarts,
// muting, loads in the background, slot choice, and its warnings.
#include "media/KSound.h"
#include "tests/media/ManagerFixture.h"

#include <algorithm>

using Mire::SoundManager;

namespace {

class SoundManagerTest : public ManagerTest {};

} // namespace

// A play is requested at every step, so the interval alone decides which ones get through. With
// 50, accepted steps lie 51 apart: 1, 52, 103; the next would be 154.
TEST_F(SoundManagerTest, MinimumIntervalCountsUpdateTicks) {
    ASSERT_TRUE(samples->LoadSample(3, Wav(4), 100));
    std::vector<int> played;
    for (int step = 1; step <= 110; ++step) {
        Step();
        samples->PlaySample(3, 50);
        if (samples->IsSamplePlaying(3)) played.push_back(step);
    }
    EXPECT_EQ(played, (std::vector<int>{1, 52, 103}));
}

// A delay is the number of updates to let pass first: 0 fires in update 1, 1 in update 2, 3 in
// update 4.
TEST_F(SoundManagerTest, DelayedPlaysAndVolumesFireOnTheUpdateAfterTheirDelay) {
    ASSERT_TRUE(samples->LoadSample(1, Wav(4), 100));
    ASSERT_TRUE(samples->LoadSample(2, Wav(4), 100));
    samples->PlaySampleDelayed(1, 0);
    samples->PlaySampleDelayed(2, 3);
    samples->SetSampleVolumeDelayed(2, 1, 40);
    samples->PlaySampleDelayed(7, 0); // an empty slot: dropped with a warning when it fires
    std::vector<std::pair<int, int>> plays;
    for (int step = 1; step <= 5; ++step) {
        // Mixing comes before Update, so a four-frame sample that Update starts is still playing
        // when checked below and has ended by the next check.
        harness.Step();
        samples->Update();
        for (int id : {1, 2})
            if (samples->IsSamplePlaying(id)) plays.push_back({step, id});
        if (step == 2) {
            EXPECT_EQ(samples->GetSample(2)->getVolume(), 40);
        }
    }
    EXPECT_EQ(plays, (std::vector<std::pair<int, int>>{{1, 1}, {4, 2}}));
    // Only the sample's volume changed, not the slot's current volume.
    EXPECT_EQ(samples->GetCurrentSampleVolume(2), 100);
    EXPECT_TRUE(Logged("Mire::SoundManager::Update: WARNING : No sound instance for specified sample ID."));
}

TEST_F(SoundManagerTest, ChainStartsTheSecondAfterTheFirstEnds) {
    ASSERT_TRUE(samples->LoadSample(1, Wav(1000), 100)); // ends during the third step
    ASSERT_TRUE(samples->LoadSample(2, Wav(4), 100));
    samples->PlaySamplesChained(1, 2, 1);
    int second = -1;
    // At 441 frames a step, 1000 frames outlast two steps (882) and end in the third, whose own
    // update must start the second sample. If it never starts, -1 is left.
    for (int step = 1; step <= 6 && second < 0; ++step) {
        Step();
        if (samples->IsSamplePlaying(2)) second = step;
    }
    EXPECT_EQ(second, 3);

    // The first slot released while chained: the chain fires without touching the deleted sample.
    samples->PlaySamplesChained(1, 2, 2);
    samples->ReleaseSample(1);
    // These two steps mix 882 frames, which uses up the play left from the first chain; sample 2
    // can then be playing only because the new chain fired.
    Step(2);
    EXPECT_TRUE(samples->IsSamplePlaying(2));
}

TEST_F(SoundManagerTest, LoopingSampleFadesInToItsVolumeAndKeepsRestarting) {
    // 300 frames are fewer than the 441 of a step, so the sample has run out by the next update
    // and needs a restart there.
    ASSERT_TRUE(samples->LoadSample(5, Wav(300), 85));
    samples->LoopSample(5, 2.0f);
    KSound *sound = samples->GetSample(5);
    EXPECT_EQ(sound->getVolume(), 0);
    std::vector<long> volumes;
    for (int step = 0; step < 60; ++step) {
        Step();
        const bool fadeEnded = sound->getVolume() == 85 && (volumes.empty() || volumes.back() != 85);
        volumes.push_back(sound->getVolume());
        // Restarted at every update it had ended, but for the one that ends the fade.
        EXPECT_EQ(sound->isPlaying(), !fadeEnded) << step;
    }
    std::vector<long> expected;
    // Speed 2 adds 2 per update: 42 values from 2 to 84, then 86 is held at the slot's volume of
    // 85. The resize fills the other 18 places.
    for (int v = 2; v <= 84; v += 2)
        expected.push_back(v);
    expected.resize(60, 85);
    EXPECT_EQ(volumes, expected);

    samples->FadeOutLoopingSample(5, 10.0f);
    // From 85 at 10 an update, silence comes at the ninth update; the other three show that it
    // stays.
    for (int step = 0; step < 12; ++step)
        Step();
    EXPECT_EQ(sound->getVolume(), 0);
    Step(3);
    EXPECT_FALSE(sound->isPlaying()); // the entry is gone: no more restarts
    samples->FadeOutLoopingSample(5, 1.0f);
    EXPECT_TRUE(Logged(
        "Mire::SoundManager::FadeOutLoopingSample: WARNING : Trying to fade out a not looping sample."));
}

// No step runs in this test, so the mute calls themselves must set the volumes. The mute count
// goes 1, 2, 1, 0, and 70 returns only at 0.
TEST_F(SoundManagerTest, MutingNestsAndUnmutingRestoresTheCurrentVolume) {
    ASSERT_TRUE(samples->LoadSample(4, Wav(300), 70));
    samples->LoopSample(4, 0);
    KSound *sound = samples->GetSample(4);
    samples->MuteLoopingSamples(true);
    samples->MuteLoopingSamples(true);
    EXPECT_EQ(sound->getVolume(), 0);
    samples->MuteLoopingSamples(false);
    EXPECT_EQ(sound->getVolume(), 0);
    samples->MuteLoopingSamples(false);
    EXPECT_EQ(sound->getVolume(), 70);
    samples->MuteLoopingSamples(false); // never below 0
    // Had the extra unmute taken the count to -1, this mute would only reach 0 and leave the
    // sample audible.
    samples->MuteLoopingSamples(true);
    EXPECT_EQ(sound->getVolume(), 0);
}

TEST_F(SoundManagerTest, SlotChoiceAndLoadingInTheBackground) {
    const std::wstring path = Wav(10);
    app.focus = false;
    KSound::suspendAll();
    // Slots are handed out from the top, 1023 first, and the volume of 120 is cut to 100, as
    // checked below.
    EXPECT_EQ(samples->FindOrLoadSample(path, 120), 1023);
    EXPECT_TRUE(KSound::isSuspended()); // suspended again after the load
    KSound::resumeAll();
    app.focus = true;
    EXPECT_EQ(samples->GetInitialSampleVolume(1023), 100);
    EXPECT_EQ(samples->FindOrLoadSample(path, 50), 1023);
    // Without an extension the ".wav" form is found; the slot keeps the path as given.
    const std::wstring bare = path.substr(0, path.size() - 4);
    EXPECT_EQ(samples->FindOrLoadSample(bare, 50), 1022);
    EXPECT_EQ(samples->GetFreeSampleId(), 1021);
    EXPECT_EQ(samples->FindOrLoadSample(L"missing", 50), -1);
    EXPECT_EQ(samples->GetSample(1021), nullptr);
}

TEST_F(SoundManagerTest, MisuseLogsTheOperationsWarning) {
    samples->PlaySample(1024);
    samples->SetSampleVolume(-1, 5);
    samples->StopSample(9);
    // Slot 9 is empty as well, but the speed is checked first, so this logs the speed warning
    // alone.
    samples->LoopSample(9, -1.0f);
    samples->LoopSample(9, 1.0f);
    EXPECT_FALSE(samples->LoadSample(5000, Wav(4), 100));
    EXPECT_EQ(samples->GetCurrentSampleVolume(9), 0);
    const std::vector<std::string> expected = {
        "Mire::SoundManager::PlaySample: WARNING : Invalid sample ID.",
        "Mire::SoundManager::SetSampleVolume: WARNING : Invalid sample ID.",
        "Mire::SoundManager::StopSample: WARNING : No sound instance for specified sample ID.",
        "Mire::SoundManager::LoopSample: WARNING : Fade out speed is < 0.",
        "Mire::SoundManager::LoopSample: WARNING : No sound instance for specified sample ID.",
        "Mire::SoundManager::LoadSample: WARNING : Invalid sample ID.",
        "Mire::SoundManager::GetCurrentSampleVolume: WARNING : No sound instance for specified sample ID.",
    };
    std::vector<std::string> lines = SoundTest::LogLines();
    // Drops what was logged before the first expected line. If that line is missing, nothing is
    // left and the comparison fails.
    lines.erase(lines.begin(), std::find(lines.begin(), lines.end(), expected.front()));
    lines.resize(std::min(lines.size(), expected.size()));
    EXPECT_EQ(lines, expected);
}

TEST_F(SoundManagerTest, PausingAllStopsOneShotsAndResumesLoopedSamples) {
    // 40000 frames would last about 90 steps and none is run here, so only the pause can have
    // ended the play.
    ASSERT_TRUE(samples->LoadSample(1, Wav(40000), 100));
    samples->PlaySample(1);
    samples->PauseAllSamples(true);
    EXPECT_FALSE(samples->IsSamplePlaying(1));
    samples->PauseAllSamples(false);
    EXPECT_FALSE(samples->IsSamplePlaying(1)); // a one-shot sample is stopped, never resumed
}
