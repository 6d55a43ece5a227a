// The music manager: the game's music, ambience and voice streams in 256 numbered records, each owning
// one streaming KSound; plays them with fades, keeps their volumes, lowers the current stream while a
// sound effect asks for it, and tells the application when a stream it started has ended. The
// application object owns one and updates it every 10 ms step.
#pragma once

#include "media/MireSoundManager.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Mire {

class MusicManager : public MusicSoundBase {
public:
    static constexpr int kStreams = 256;
    static constexpr int kNoFreeStream = 257;
    static constexpr int kLoadedVolume = 85;

    MusicManager();
    ~MusicManager() override;

    bool LoadStream(int id, const std::wstring &path);
    int AutoLoadStream(const std::wstring &path, bool forceNew);
    void ReleaseStream(int id);
    void PlayStream(int id, bool loop, float fadeInSpeed);

    void Update() override;
    virtual void SetAllStreamsVolume(int volume);
    virtual void SetStreamVolume(int id, int volume);
    virtual void IncStreamVolume(int id, int delta);
    virtual int GetCurrentStreamVolume(int id);
    virtual void StopStream(int id);
    virtual void PauseStream(int id, bool pause);
    virtual bool IsStreamPlaying(int id);
    virtual void FadeOutStream(int id, float speed);
    virtual void PlayStreamFaded(int id, float fadeInSpeed, bool playOnce);
    virtual void FadeOutAllStreams(float speed);
    virtual void SetStreamPitch(int id, int pitch);
    virtual int GetFreeStreamId();
    virtual KSound *GetSoundInstance(int id);
    virtual void ReserveStreamId(int id);
    virtual void UnreserveStreamId(int id);

    // The flag some callers pass first has no effect.
    void FadeOutAllStreams(bool, float speed) { FadeOutAllStreams(speed); }

    // Lowers the current stream to volume for steps update steps, then gives it restoreVolume.
    // A later lowering restarts the countdown.
    void LowerCurrentStream(int volume, int restoreVolume, int steps);
    int GetCurrentStream() const { return currentStream; }
    int GetRestoreCountdown() const { return restoreCountdown; }

private:
    struct Stream {
        std::unique_ptr<KSound> sound;
        std::wstring path;
        int initialVolume = 0;
        float fadeLevel = 0;
        int currentVolume = 0;
        bool started = false;
    };
    struct Fade {
        KSound *sample;
        float speed;
    };

    KSound *Checked(int id, const char *operation); // logs the operation's warning

    int currentStream = -1;  // none until the first play
    int restoreVolume = 100; // until the first lowering
    int restoreCountdown = -1;
    std::array<Stream, kStreams> streams;
    std::map<int, Fade> fades;
    std::set<int> reserved;
    std::unique_ptr<KSysLock> lock;
};

} // namespace Mire
