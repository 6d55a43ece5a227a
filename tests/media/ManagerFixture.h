// The application as the sound managers see it, for the manager and sound-effect tests: focus and
// background flags, the music volume, the managers, and the end-of-track notifications received.
#pragma once

#include "media/MireMusicManager.h"
#include "media/MireSoundManager.h"
#include "tests/media/SoundFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class FakeSoundApp : public Mire::SoundAppHooks {
public:
    bool focus = true;
    bool background = false;
    int musicVolume = 100;
    std::vector<int> tracks;
    Mire::SoundManager *samples = nullptr;
    Mire::MusicManager *music = nullptr;

    bool HasFocus() override { return focus; }
    bool IsInBackground() override { return background; }
    void StartMusicTrack(int id) override { tracks.push_back(id); }
    int GetMusicVolume() override { return musicVolume; }
    Mire::SoundManager *GetSoundManager() override { return samples; }
    Mire::MusicManager *GetMusicManager() override { return music; }
};

class ManagerTest : public ::testing::Test {
protected:
    ManagerTest() {
        app.samples = samples.get();
        app.music = music.get();
        Mire::SetSoundAppHooks(&app);
    }
    ~ManagerTest() override {
        Mire::SetSoundAppHooks(nullptr);
        music.reset();
        samples.reset();
    }
    // One 10 ms update step: the mix of the step, the refill, then both managers.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            harness.Step();
            samples->Update();
            music->Update();
        }
    }
    // Path of a WAV of frames of stereo sine below the temporary home.
    static std::wstring Wav(int frames, const char *name = "s.wav") {
        const std::string path = SoundTest::WriteTemp(
            name,
            SoundTest::MakeWav(2, 16, 44100, SoundTest::PcmBytes(SoundTest::Sine(2, frames, 300, 0.4))));
        return std::wstring(path.begin(), path.end());
    }
    bool Logged(const std::string &line) {
        const auto lines = SoundTest::LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    SoundTest::Harness harness;
    FakeSoundApp app;
    std::unique_ptr<Mire::SoundManager> samples = std::make_unique<Mire::SoundManager>();
    std::unique_ptr<Mire::MusicManager> music = std::make_unique<Mire::MusicManager>();
};
