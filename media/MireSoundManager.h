// The sample manager: every short sound of the game (effects, voices) in 1024 numbered slots, played
// at once, after a delay, with a minimum interval or chained, kept looping with fades, muted and
// paused as a group. The application object owns one and updates it every 10 ms step; the
// sound-effect table drives it by name. Also the base it shares with the music manager and the hooks
// through which the application answers the sound services.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KSound;
class KSysLock;

namespace Mire {

class SoundManager;
class MusicManager;

// What the sound services ask of the application object, which implements this and registers itself
// (the media layer can't see the application). Without hooks the window counts as focused and in
// front, no end of music is reported, the music volume is 100 and effects have no managers.
class SoundAppHooks {
public:
    virtual ~SoundAppHooks() = default;
    virtual bool HasFocus() = 0;
    virtual bool IsInBackground() = 0; // set while the window lost the focus: end notifications wait
    virtual void StartMusicTrack(int streamId) = 0;
    virtual int GetMusicVolume() = 0;
    virtual SoundManager *GetSoundManager() = 0;
    virtual MusicManager *GetMusicManager() = 0;
};
void SetSoundAppHooks(SoundAppHooks *hooks);
SoundAppHooks *GetSoundAppHooks();
bool AppHasFocus();

// Told of every sample a sample manager is asked to play or loop, before anything is checked (the
// scene test kit counts the effects a scene plays). Process-wide; null for none. Main thread.
class SamplePlayObserver {
public:
    virtual ~SamplePlayObserver() = default;
    virtual void OnSamplePlay(int id) = 0;
};
void SetSamplePlayObserver(SamplePlayObserver *observer);

// Holds a manager's lock for a scope.
class ScopedManagerLock {
public:
    explicit ScopedManagerLock(KSysLock &lock);
    ~ScopedManagerLock();
    ScopedManagerLock(const ScopedManagerLock &) = delete;
    ScopedManagerLock &operator=(const ScopedManagerLock &) = delete;

private:
    KSysLock &lock;
};

// Making the first manager starts the sound system through the KSound it owns.
class MusicSoundBase {
public:
    MusicSoundBase();
    virtual ~MusicSoundBase();
    MusicSoundBase(const MusicSoundBase &) = delete;
    MusicSoundBase &operator=(const MusicSoundBase &) = delete;
    virtual void Update() = 0;

protected:
    std::unique_ptr<KSound> baseSound;
};

class SoundManager : public MusicSoundBase {
public:
    static constexpr int kSlots = 1024;

    SoundManager();
    ~SoundManager() override;

    void Update() override;
    virtual int FindOrLoadSample(const std::wstring &path, int volume);
    virtual bool LoadSample(int id, const std::wstring &path, int volume);
    virtual void ReleaseAllSamples();
    virtual void ReleaseSample(int id);
    virtual void PlaySample(int id, int minimumInterval);
    virtual void PlaySample(int id);
    virtual void PlaySampleDelayed(int id, int delay);
    virtual void SetSampleVolume(int id, int volume);
    virtual void IncSampleVolume(int id, int delta);
    virtual void SetSamplePanning(int id, int pan);
    virtual void SetSamplePitch(int id, int pitch);
    virtual int GetInitialSampleVolume(int id);
    virtual int GetCurrentSampleVolume(int id);
    virtual void PlaySamplesChained(int firstId, int secondId, int delay);
    virtual void StopSample(int id);
    virtual void StopAllSamples();
    virtual void FadeOutAllLoopingSamples();
    virtual int GetFreeSampleId();
    virtual void PauseSample(int id, bool pause);
    virtual bool IsSamplePlaying(int id);
    virtual void LoopSample(int id, float fadeInSpeed);
    virtual void StopLoopingSample(int id);
    virtual void MuteLoopingSamples(bool mute);
    virtual void PauseLoopingSamples(bool pause);
    virtual void FadeOutLoopingSample(int id, float speed);
    virtual void SetSampleVolumeDelayed(int id, int delay, int volume);

    // Every filled slot: pausing pauses what plays (one-shot sounds stop), resuming resumes what was paused.
    void PauseAllSamples(bool pause);
    // The same as FadeOutAllLoopingSamples, under the name scene changes use.
    void FadeOutAllFades() { FadeOutAllLoopingSamples(); }

    KSound *GetSample(int id); // null for an empty slot or a bad id; no warning
    int GetTick() const { return tick; }

private:
    struct Slot {
        std::unique_ptr<KSound> sound;
        std::wstring path;
        int initialVolume = 0;
        float fadeLevel = 0;
        int currentVolume = 0;
    };
    struct DelayedPlay {
        int id, countdown;
    };
    struct DelayedVolume {
        int id, countdown, volume;
    };
    struct Chain {
        int firstId, secondId, countdown;
        KSound *firstSample;
    };
    struct Looping {
        KSound *sample;
        float speed;
    };

    KSound *Checked(int id, const char *operation); // logs the operation's warning
    void UpdateLooping();

    std::array<Slot, kSlots> slots;
    std::map<int, int> lastPlay;
    std::vector<DelayedPlay> delayedPlays;
    std::vector<DelayedVolume> delayedVolumes;
    std::vector<Chain> chains;
    std::map<int, Looping> looping;
    int tick = 0;
    int muteCount = 0;
    std::unique_ptr<KSysLock> lock;
};

} // namespace Mire
