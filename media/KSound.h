// The engine's sound object: a sample (a WAV or Ogg Vorbis file decoded once into voices of the
// mixer) or a stream (Ogg Vorbis or a caller's PCM source decoded into a two-halved voice that the
// refill thread keeps filling). The class also owns the sound system: the mixer, the decibel tables,
// the global volumes, suspension while the window is in the background and the refill thread.
// The sample and music managers own the sounds the game plays.
#pragma once

#include "host/mixer/Mixer.h"
#include "platform/KObjectListable.h"

#include <cstdint>
#include <memory>
#include <vector>

class KSoundOgg;

namespace Mire {
// True while the sound output runs (from the first KSound to KSound::shutdown). The ambient-music,
// voice and scene sound steps do nothing while it is false. gSoundAvailable is the same flag.
extern bool gSoundRunning;
extern bool &gSoundAvailable;
} // namespace Mire

class KSoundBase : public KObjectListable {};

// How the sound system starts, for tests and tools: set before the first KSound is made (or after
// KSound::shutdown). The game uses the defaults.
struct KSoundSetup {
    Host::MixerSetup mixer;   // nullOutput and an injected clock make the output deterministic
    bool refillThread = true; // false: nothing refills streams but KSound::refillStreams()
};

class KSound : public KSoundBase {
public:
    static constexpr int kMaxVoices = 16;
    static constexpr uint32_t kFileHalfBytes = 32768;

    enum SourceKind { kSourceNone = -1, kSourceWav = 0, kSourceOgg = 1 };

    // Custom stream source: read returns the bytes written, 0 at the end, negative on error.
    using RewindCallback = void (*)(void *argument);
    using ReadCallback = long (*)(void *argument, unsigned char *destination, long bytes);

    KSound(); // the first one starts the sound system
    ~KSound() override;
    KSound(const KSound &) = delete;
    KSound &operator=(const KSound &) = delete;

    // Sound system, class-wide. Main thread unless said otherwise.
    static void configure(const KSoundSetup &setup);
    static void setGlobalVolumes(long streamVolume, long sampleVolume);
    static void suspendAll();
    static void resumeAll();
    static bool isSuspended();
    static bool isRunning(); // the output started and nothing shut it down
    // Stops and joins the refill thread, releases every sound still alive and closes the output.
    // The next KSound starts the system again.
    static void shutdown();
    // One pass of the refill thread over the playing streams (the thread's own work, any thread).
    static void refillStreams();
    static Host::Mixer *getMixer(); // null while the system is not running
    // Attenuation tables in hundredths of a decibel: volume 0..100, pan -100..100.
    static int32_t volumeTable(int volume);
    static int32_t panTable(int pan);
    // Frequency given to voices for a pitch of -100..100 (0: the voice's own rate).
    static uint32_t pitchFrequency(long pitch);

    // Loading. Every load fails while the system is suspended; a failed load leaves the sound released.
    bool loadSample(const char *path, long volume = 100);
    bool loadStream(const char *path);
    bool loadSampleFromMemory(long voices, long kind, std::vector<unsigned char> data, long volume,
                              bool loop);
    bool openStreamFromMemory(std::vector<unsigned char> data);
    virtual bool openCustomStream(long channels, long bitsPerSample, long samplesPerSecond,
                                  RewindCallback rewind, ReadCallback read, void *argument, long halfBytes);
    void release();

    void playSample();
    void stopSample();
    virtual void playStream(bool loops);
    virtual void stopStream();
    virtual void pause(bool paused);
    bool isPlaying();
    bool isPaused() const { return paused; }
    // Whether it plays in a loop: a stream started to loop (until it stops), a sample loaded looped.
    bool isLooping() const { return stream ? streamLoops : loop; }
    bool isLoaded() const { return loaded; }
    bool isStream() const { return stream; }

    void setVolume(long volume);
    long getVolume() const { return volume; }
    void setPan(long pan);
    long getPan() const { return pan; }
    void setPitch(long pitch);

private:
    friend struct KSoundSystem;

    bool loadSampleData(long voices, long kind, long volume, bool loop); // from data
    bool setUpStream(uint16_t channels, uint16_t bitsPerSample, uint32_t samplesPerSecond);
    bool makeVoice(int index, uint32_t bytes);
    void releaseVoices();
    bool reloadSample();
    void applyVolume(int index);
    void applyPan(int index);
    void stopStreamNow();
    bool fillHalf(int half);
    long readSource(uint8_t *destination, long bytes);
    void rewindSource();
    void refill();

    uint32_t halfBytes = kFileHalfBytes;
    std::unique_ptr<KSoundOgg> ogg;
    Host::PcmFormat format;
    std::unique_ptr<Host::MixVoice> voices[kMaxVoices];
    bool duplicated[kMaxVoices] = {};
    long savedPositions[kMaxVoices] = {};
    bool loaded = false;
    bool paused = false;
    bool pausedBySuspension = false;
    bool loop = false;
    long volume = 100;
    long pan = 0;
    long pitch = 0;
    int voiceCount = 0;
    int nextVoice = 0;
    bool stream = false;
    bool inPlayingList = false;
    bool streamLoops = false;
    int requestedVoices = 0;
    int sourceKind = kSourceNone;
    std::vector<unsigned char> data;
    std::vector<uint8_t> decodeBuffer;
    RewindCallback rewindCallback = nullptr;
    ReadCallback readCallback = nullptr;
    void *callbackArgument = nullptr;
    bool listed = false; // in one of the class-wide lists

    // Where the stream's real sound ends, in bytes of the voice counted since the stream started:
    // halves handed to the voice, bytes the play cursor went through, and the end once known.
    uint64_t streamFed = 0;
    uint64_t streamPlayed = 0;
    uint64_t streamEnd = 0;
    uint32_t lastCursor = 0;
    bool streamEnding = false;
};
