/*
 * Plays sounds through a Host::Mixer in two ways: a sample is decoded whole into one or more
 * voices, a stream keeps feeding one looping voice in two halves. The first KSound constructed
 * starts the shared KSoundSystem, with its mixer, its volume and pan tables and, if the setup asks
 * for it, a thread that calls refillStreams() about every 20 ms. Stream data goes from the decoder
 * or a callback through decodeBuffer into the half the play cursor has left. The system lock
 * guards the two lists of sounds. configure() has to come before the first sound, and shutdown()
 * undoes the start.
 */
#include "media/KSound.h"

#include "media/KSoundOgg.h"
#include "media/KSoundWav.h"
#include "platform/KList.h"
#include "platform/KLog.h"
#include "platform/KResource.h"
#include "platform/KSysLock.h"
#include "platform/KSysThread.h"
#include "platform/MireString.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace Mire {
bool gSoundRunning = false;
// A second name for the same flag, so start() and shutdown() change both at once.
bool &gSoundAvailable = gSoundRunning;
} // namespace Mire

using Host::MixResult;

// The class-wide state. Made once and never freed, so that sounds destroyed late at exit still find
// their lists and lock; shutdown() is what stops the thread and the output.
struct KSoundSystem {
    KSoundSetup setup;
    bool initialised = false;
    std::unique_ptr<Host::Mixer> mixer;
    // Guards the two lists and the stream state that the refill thread shares with callers. A
    // thread may take it while already holding it, as when refillStreams() ends up in
    // stopStreamNow(), so it must be re-entrant.
    KSysLock lock;
    std::unique_ptr<KSysThread> thread;
    // Guards stopThread and is separate from lock, so shutdown() can raise the flag while a refill
    // is running.
    std::mutex waitMutex;
    std::condition_variable wake;
    bool stopThread = false;
    bool suspended = false;
    long streamVolume = 100;
    long sampleVolume = 100;
    int32_t volumes[101] = {};
    int32_t pans[201] = {};
    KList<KSound> idle;
    // Holds streams from playStream() until they stop, paused ones included. Samples stay in idle
    // even while they sound.
    KList<KSound> playing;

    static KSoundSystem &get() {
        static KSoundSystem *system = new KSoundSystem;
        return *system;
    }

    void buildTables();
    void start();
    static void refillRoutine(void *, long);
};

namespace {

class SoundLockGuard {
public:
    SoundLockGuard() { KSoundSystem::get().lock.acquire(); }
    ~SoundLockGuard() { KSoundSystem::get().lock.release(); }
    SoundLockGuard(const SoundLockGuard &) = delete;
    SoundLockGuard &operator=(const SoundLockGuard &) = delete;
};

// Stops the refill thread before the process tears down what it walks.
struct ShutdownAtExit {
    ~ShutdownAtExit() { KSound::shutdown(); }
} gShutdownAtExit;

unsigned Code(MixResult result) {
    return static_cast<unsigned>(result);
}

bool ReadSoundFile(const char *path, std::vector<unsigned char> &bytes) {
    return path && KResource::loadWholeFile(path, bytes);
}

int KindOfPath(const char *path) {
    // A null path is replaced first, because std::string must not be built from null.
    const std::string extension = Mire::ToUpper(Mire::GetFileExtension(std::string(path ? path : "")));
    if (extension == "WAV") return KSound::kSourceWav;
    if (extension == "OGG") return KSound::kSourceOgg;
    return KSound::kSourceNone;
}

} // namespace

void KSoundSystem::buildTables() {
    // Set by hand because log(0) has no finite value. Being non-zero, it also tells volumeTable()
    // and panTable() that the tables are built.
    volumes[0] = -10000;
    for (int i = 1; i <= 100; ++i) {
        // Entry 50 gives 100 * ln 0.5 / ln 0.92 = 831.3, stored as -831; entry 100 gives 0.
        const double db = 100.0 * std::log(i / 100.0) / std::log(0.92);
        volumes[i] = std::max(-10000, -static_cast<int32_t>(db));
    }
    pans[100] = 0;
    for (int k = 1; k <= 98; ++k) {
        // The two sides mirror each other: k = 50 gives 1505, so pan 50 maps to 1505 and pan -50
        // to -1505.
        const int32_t v = static_cast<int32_t>(100.0 * std::log(1.0 - k / 100.0) / std::log(0.954999));
        pans[100 + k] = v;
        pans[100 - k] = -v;
    }
    // The formula stops at 98: at 99 it would give 10001, past the 10000 of the end entry, and at
    // 100 it would take the log of 0.
    pans[100 + 99] = 9253;
    pans[100 - 99] = -9253;
    pans[200] = 10000;
    pans[0] = -10000;
}

void KSoundSystem::start() {
    mixer = std::make_unique<Host::Mixer>();
    mixer->open(setup.mixer);
    buildTables();
    KLog::write("Sound: DirectSound initialized");
    if (!setup.mixer.nullOutput && !mixer->usesDevice())
        KLog::write("Sound: no audio device (%s), playing silently", mixer->deviceError().c_str());
    KLog::write("Sound: primary buffer started");
    suspended = false;
    streamVolume = sampleVolume = 100;
    // Without the thread something else has to call refillStreams() regularly, or a stream's voice
    // goes on repeating the two halves it was given at the start.
    if (setup.refillThread) {
        {
            std::lock_guard<std::mutex> guard(waitMutex);
            // After a shutdown() the flag is still raised, and a new thread would end at once.
            stopThread = false;
        }
        thread = std::make_unique<KSysThread>(&KSoundSystem::refillRoutine, this);
    }
    initialised = true;
    Mire::gSoundRunning = true;
}

void KSoundSystem::refillRoutine(void *argument, long) {
    auto *system = static_cast<KSoundSystem *>(argument);
    std::unique_lock<std::mutex> guard(system->waitMutex);
    while (!system->stopThread) {
        // Waiting gives up waitMutex, and the predicate makes a stop raised before the wait count
        // as well. The mutex is also let go during the refill, so shutdown() never waits for a
        // refill just to raise the flag.
        if (system->wake.wait_for(guard, std::chrono::milliseconds(20),
                                  [system] { return system->stopThread; }))
            break;
        guard.unlock();
        KSound::refillStreams();
        guard.lock();
    }
}

// ---- class-wide operations ----

void KSound::configure(const KSoundSetup &setup) {
    // Only start() reads the setup, so a change made while the system runs takes effect after a
    // shutdown() and a new start.
    KSoundSystem::get().setup = setup;
}

void KSound::shutdown() {
    KSoundSystem &system = KSoundSystem::get();
    if (!system.initialised) return;
    {
        std::lock_guard<std::mutex> guard(system.waitMutex);
        system.stopThread = true;
    }
    system.wake.notify_all();
    // Must come before the sound lock is taken: the thread needs that lock to finish its refill,
    // and joining it with the lock held would deadlock.
    system.thread.reset(); // joins
    {
        SoundLockGuard guard;
        // release() moves a started stream to idle through stopStreamNow(), so oldest advances
        // until this list is empty. The loop over idle then meets these sounds again, which is
        // harmless.
        while (system.playing.oldest)
            system.playing.oldest->release();
        for (KSound *s = system.idle.oldest; s; s = KList<KSound>::next(s))
            s->release();
        system.initialised = false;
        system.suspended = false;
    }
    system.mixer.reset(); // closes the output
    Mire::gSoundRunning = false;
}

bool KSound::isRunning() {
    return KSoundSystem::get().initialised;
}

bool KSound::isSuspended() {
    return KSoundSystem::get().suspended;
}

Host::Mixer *KSound::getMixer() {
    return KSoundSystem::get().mixer.get();
}

int32_t KSound::volumeTable(int volume) {
    KSoundSystem &system = KSoundSystem::get();
    if (system.volumes[0] == 0) system.buildTables();
    return system.volumes[std::clamp(volume, 0, 100)];
}

int32_t KSound::panTable(int pan) {
    KSoundSystem &system = KSoundSystem::get();
    if (system.volumes[0] == 0) system.buildTables();
    return system.pans[100 + std::clamp(pan, -100, 100)];
}

uint32_t KSound::pitchFrequency(long pitch) {
    if (pitch == 0) return 0;
    // The hundredth is a single-precision constant slightly below 0.01: a pitch of 1 moves the rate
    // by 558 (up) or 439 (down), one unit short of the exact product.
    const double factor =
        static_cast<double>(pitch) * static_cast<double>(0.01f) * (pitch > 0 ? -55900.0 : -44000.0);
    // A positive pitch makes factor negative and so raises the rate: 100 gives 44100 + 55899 =
    // 99999, and -100 gives 44100 - 43999 = 101.
    return static_cast<uint32_t>(44100 - static_cast<long>(std::trunc(factor)));
}

void KSound::setGlobalVolumes(long streamVolume, long sampleVolume) {
    KSoundSystem &system = KSoundSystem::get();
    // A change made during a suspension is dropped, not kept for resumeAll().
    if (system.suspended) return;
    SoundLockGuard guard;
    system.streamVolume = streamVolume;
    system.sampleVolume = sampleVolume;
    for (KList<KSound> *list : {&system.idle, &system.playing})
        for (KSound *s = list->oldest; s; s = KList<KSound>::next(s))
            if (s->loaded)
                for (int i = 0; i < s->voiceCount; ++i)
                    s->applyVolume(i);
}

void KSound::suspendAll() {
    KSoundSystem &system = KSoundSystem::get();
    if (!system.initialised || system.suspended) return;
    SoundLockGuard guard;
    for (KSound *s = system.playing.oldest; s; s = KList<KSound>::next(s)) {
        if (s->paused) continue;
        s->pause(true);
        // pause(true) merely stops a one-shot sample and leaves paused false, so only streams and
        // looped samples are marked for resumeAll(). Sounds that were already paused are skipped
        // above and stay paused after the resume.
        if (s->paused) s->pausedBySuspension = true;
    }
    for (KSound *s = system.idle.oldest; s; s = KList<KSound>::next(s)) {
        if (s->paused || !s->isPlaying()) continue;
        s->pause(true);
        if (s->paused) s->pausedBySuspension = true;
    }
    // Set last, because pause() does nothing once this flag is up. resumeAll() clears it first for
    // the same reason.
    system.suspended = true;
}

void KSound::resumeAll() {
    KSoundSystem &system = KSoundSystem::get();
    if (!system.initialised || !system.suspended) return;
    SoundLockGuard guard;
    system.suspended = false;
    for (KList<KSound> *list : {&system.playing, &system.idle}) {
        KSound *s = list->oldest;
        while (s) {
            KSound *next = KList<KSound>::next(s);
            if (s->pausedBySuspension) {
                s->pause(false);
                s->pausedBySuspension = false;
            }
            s = next;
        }
    }
}

void KSound::refillStreams() {
    KSoundSystem &system = KSoundSystem::get();
    SoundLockGuard guard;
    KSound *s = system.playing.oldest;
    while (s) {
        KSound *next = KList<KSound>::next(s); // a finished stream leaves the list
        s->refill();
        s = next;
    }
}

// ---- one sound ----

KSound::KSound() {
    KSoundSystem &system = KSoundSystem::get();
    if (!system.initialised) system.start();
    SoundLockGuard guard;
    // The guard lasts to the end of the constructor, so a list walk under the lock cannot meet a
    // sound whose ogg is not made yet; release() uses ogg unchecked.
    system.idle.add(this);
    listed = true;
    ogg = std::make_unique<KSoundOgg>();
}

KSound::~KSound() {
    release();
    SoundLockGuard guard;
    if (listed) {
        KSoundSystem &system = KSoundSystem::get();
        (inPlayingList ? system.playing : system.idle).remove(this);
        listed = false;
    }
}

bool KSound::loadSample(const char *path, long volume) {
    if (KSoundSystem::get().suspended) return false;
    const int kind = KindOfPath(path);
    std::vector<unsigned char> bytes;
    if (kind == kSourceNone || !ReadSoundFile(path, bytes)) return false;
    return loadSampleFromMemory(1, kind, std::move(bytes), volume, false);
}

bool KSound::loadStream(const char *path) {
    if (KSoundSystem::get().suspended) return false;
    std::vector<unsigned char> bytes;
    if (!ReadSoundFile(path, bytes)) return false;
    return openStreamFromMemory(std::move(bytes));
}

bool KSound::loadSampleFromMemory(long voiceCountWanted, long kind, std::vector<unsigned char> bytes,
                                  long vol, bool looped) {
    if (KSoundSystem::get().suspended || !KSoundSystem::get().mixer) return false;
    release();
    // Has to follow release(), which empties data. The undecoded bytes are kept after loading
    // because reloadSample() decodes them again when a voice's buffer is lost.
    data = std::move(bytes);
    if (!loadSampleData(voiceCountWanted, kind, vol, looped)) {
        release();
        return false;
    }
    return true;
}

bool KSound::loadSampleData(long voiceCountWanted, long kind, long vol, bool looped) {
    releaseVoices();
    // Stays false until all voices are made and filled, so a failed load or reload leaves the
    // sound unloaded.
    loaded = false;
    std::vector<uint8_t> decoded;
    const uint8_t *pcm = nullptr;
    uint32_t pcmBytes = 0;
    if (kind == kSourceWav) {
        KSoundWavInfo info;
        if (!KSoundReadWav(data.data(), data.size(), info)) return false;
        format.channels = info.channels;
        format.bitsPerSample = info.bitsPerSample;
        format.samplesPerSecond = info.samplesPerSecond;
        pcm = info.pcm;
        pcmBytes = info.pcmBytes;
    } else if (kind == kSourceOgg) {
        int channels = 0;
        long rate = 0;
        if (!KSoundOgg::decodeWhole(data.data(), data.size(), halfBytes, Host::kMixMaxVoiceBytes, decoded,
                                    channels, rate))
            return false;
        format.channels = static_cast<uint16_t>(std::clamp(channels, 0, 0xFFFF));
        format.bitsPerSample = 16;
        format.samplesPerSecond = static_cast<uint32_t>(std::clamp<long>(rate, 0, 0x7FFFFFFF));
        pcm = decoded.data();
        pcmBytes = static_cast<uint32_t>(decoded.size());
    } else {
        return false;
    }

    const int count = static_cast<int>(std::clamp<long>(voiceCountWanted, 0, kMaxVoices));
    Host::Mixer *mixer = KSoundSystem::get().mixer.get();
    for (int i = 0; i < count; ++i) {
        // Voice 0 is made and filled with the samples, and later ones are duplicated from it. When
        // duplication fails, the voice is made and filled on its own like the first. A wanted
        // count of 0 or less makes no voice, yet the sound still counts as loaded.
        if (i > 0 && mixer->duplicateVoice(*voices[0], voices[i]) == MixResult::Ok) {
            duplicated[i] = true;
            continue;
        }
        if (!makeVoice(i, pcmBytes)) {
            releaseVoices();
            return false;
        }
        Host::MixRegions regions;
        const MixResult locked = voices[i]->lock(0, pcmBytes, regions);
        if (locked != MixResult::Ok) {
            KLog::write("Sound: Lock (sample) returned 0x%X, ERROR", Code(locked));
            releaseVoices();
            return false;
        }
        std::memcpy(regions.first, pcm, regions.firstBytes);
        voices[i]->unlock(regions);
    }

    voiceCount = count;
    nextVoice = 0;
    loop = looped;
    volume = vol;
    requestedVoices = static_cast<int>(voiceCountWanted);
    sourceKind = static_cast<int>(kind);
    stream = false;
    loaded = true;
    for (int i = 0; i < count; ++i) {
        // This first level leaves out the global sample volume. playSample() calls applyVolume()
        // before it starts a voice, which brings it in.
        voices[i]->setVolume(KSoundSystem::get().volumes[std::clamp<long>(volume, 0, 99)]);
        applyPan(i);
        // After a fresh load pitch is 0, since release() has just reset it. A reload keeps the
        // pitch, and the new voices get it back here.
        if (pitch != 0) voices[i]->setFrequency(pitchFrequency(pitch));
    }
    return true;
}

bool KSound::makeVoice(int index, uint32_t bytes) {
    voices[index].reset();
    duplicated[index] = false;
    Host::Mixer *mixer = KSoundSystem::get().mixer.get();
    const MixResult result = mixer ? mixer->createVoice(format, bytes, voices[index]) : MixResult::NotOpen;
    if (result != MixResult::Ok) {
        KLog::write("Sound: CreateSoundBuffer (secondary) returned 0x%X, ERROR", Code(result));
        return false;
    }
    return true;
}

void KSound::releaseVoices() {
    // Goes over all slots rather than voiceCount, which is still 0 while a load is under way: a
    // load that fails at its third voice must free the first two.
    for (int i = 0; i < kMaxVoices; ++i) {
        if (voices[i]) voices[i]->stop();
        voices[i].reset();
        duplicated[i] = false;
        savedPositions[i] = 0;
    }
    voiceCount = 0;
}

bool KSound::reloadSample() {
    return loadSampleData(requestedVoices, sourceKind, volume, loop);
}

bool KSound::openStreamFromMemory(std::vector<unsigned char> bytes) {
    if (KSoundSystem::get().suspended || !KSoundSystem::get().mixer) return false;
    release();
    data = std::move(bytes);
    halfBytes = kFileHalfBytes;
    sourceKind = kSourceOgg;
    if (!ogg->open(data.data(), data.size())) {
        release();
        return false;
    }
    const uint16_t channels = static_cast<uint16_t>(std::clamp(ogg->channels(), 0, 0xFFFF));
    const uint32_t rate = static_cast<uint32_t>(std::clamp<long>(ogg->samplesPerSecond(), 0, 0x7FFFFFFF));
    if (!setUpStream(channels, 16, rate)) {
        release();
        return false;
    }
    return true;
}

bool KSound::openCustomStream(long channels, long bitsPerSample, long samplesPerSecond, RewindCallback rewind,
                              ReadCallback read, void *argument, long halfSize) {
    // Runs before the checks, so a call with bad arguments still drops the sound that was loaded.
    release();
    if (!read || halfSize <= 0 || !KSoundSystem::get().mixer) return false;
    rewindCallback = rewind;
    readCallback = read;
    callbackArgument = argument;
    // Used only to round the half size. The lower limits keep it from being 0 in the division:
    // stereo at 16 bits gives 4, and a halfSize of 1002 becomes 1000. A halfSize below one frame
    // becomes 0 and is refused.
    const uint32_t frame =
        static_cast<uint32_t>(std::clamp<long>(channels, 1, 2) * std::clamp<long>(bitsPerSample / 8, 1, 2));
    // Halves hold whole frames, so that the second half starts on a frame.
    halfBytes = static_cast<uint32_t>(std::min<long>(halfSize, Host::kMixMaxVoiceBytes / 2)) / frame * frame;
    if (halfBytes == 0 ||
        !setUpStream(static_cast<uint16_t>(std::clamp<long>(channels, 0, 0xFFFF)),
                     static_cast<uint16_t>(std::clamp<long>(bitsPerSample, 0, 0xFFFF)),
                     static_cast<uint32_t>(std::clamp<long>(samplesPerSecond, 0, 0x7FFFFFFF)))) {
        release();
        return false;
    }
    return true;
}

bool KSound::setUpStream(uint16_t channels, uint16_t bitsPerSample, uint32_t samplesPerSecond) {
    format.channels = channels;
    format.bitsPerSample = bitsPerSample;
    format.samplesPerSecond = samplesPerSecond;
    decodeBuffer.assign(halfBytes, 0);
    // The voice is two halves long and decodeBuffer one: fillHalf() gathers a half there and then
    // copies it into place.
    if (!makeVoice(0, 2 * halfBytes)) {
        decodeBuffer.clear();
        decodeBuffer.shrink_to_fit();
        return false;
    }
    loaded = true;
    stream = true;
    voiceCount = 1;
    savedPositions[0] = -1;
    return true;
}

void KSound::release() {
    // Comes first, because taking the stream off the playing list under the lock keeps
    // refillStreams() away from the voice and buffers freed below.
    if (stream) stopStreamNow();
    ogg->close();
    releaseVoices();
    decodeBuffer.clear();
    decodeBuffer.shrink_to_fit();
    data.clear();
    data.shrink_to_fit();
    rewindCallback = nullptr;
    readCallback = nullptr;
    callbackArgument = nullptr;
    loaded = false;
    stream = false;
    paused = false;
    pausedBySuspension = false;
    // Pitch goes back to 0 with the sound. volume and pan are left alone, so they carry over to a
    // stream opened next, while a sample load brings its own volume.
    pitch = 0;
    sourceKind = kSourceNone;
}

// ---- samples ----

void KSound::applyVolume(int index) {
    KSoundSystem &system = KSoundSystem::get();
    if (system.suspended || !voices[index]) return;
    const long global = stream ? system.streamVolume : system.sampleVolume;
    // A volume of 80 under a global volume of 50 uses entry 40, which is -1098. The top is entry
    // 99, so 100 under 100 plays at -12 rather than 0.
    const long entry = std::clamp<long>(volume * global / 100, 0, 99);
    voices[index]->setVolume(system.volumes[entry]);
}

void KSound::applyPan(int index) {
    KSoundSystem &system = KSoundSystem::get();
    if (system.suspended || !voices[index]) return;
    voices[index]->setPan(system.pans[100 + std::clamp<long>(pan, -100, 100)]);
}

void KSound::playSample() {
    if (!loaded || paused || KSoundSystem::get().suspended) return;
    // Voices are used in turn so that plays can overlap: with three voices the fourth play takes
    // voice 0 again and restarts it even if it is still sounding.
    const int index = nextVoice;
    if (index < voiceCount && voices[index]) {
        auto start = [this, index] {
            applyVolume(index);
            applyPan(index);
            voices[index]->setPosition(0);
            return voices[index]->play(loop);
        };
        MixResult result = start();
        if (result == MixResult::BufferLost) {
            KLog::write("Sound: buffer lost, reloading sample before playing");
            // The reload replaces the voices and sets nextVoice to 0, so the slot is checked again
            // and start() looks the voice up by the index saved above.
            result = reloadSample() && voices[index] ? start() : MixResult::BufferLost;
        }
        if (result != MixResult::Ok)
            KLog::write("Sound: Play returned 0x%X for sample when playing, WARNING", Code(result));
    }
    if (++nextVoice >= voiceCount) nextVoice = 0;
}

void KSound::stopSample() {
    if (!loaded || KSoundSystem::get().suspended) return;
    for (int i = 0; i < voiceCount; ++i)
        if (voices[i]) voices[i]->stop();
    paused = false;
}

bool KSound::isPlaying() {
    if (!loaded || paused || KSoundSystem::get().suspended) return false;
    if (stream) {
        SoundLockGuard guard;
        // The list decides here, not the voice. An ending stream counts as playing until refill()
        // sees that its last real byte has been played.
        return inPlayingList;
    }
    for (int i = 0; i < voiceCount; ++i)
        if (voices[i] && (voices[i]->status() & (Host::kMixStatusPlaying | Host::kMixStatusLooping)))
            return true;
    return false;
}

void KSound::setVolume(long newVolume) {
    // Stored even when no voice can take it yet. A volume set during a suspension reaches the
    // voices the next time a play or pause(false) applies it.
    volume = newVolume;
    if (!loaded) return;
    for (int i = 0; i < voiceCount; ++i)
        applyVolume(i);
}

void KSound::setPan(long newPan) {
    pan = newPan;
    if (!loaded) return;
    for (int i = 0; i < voiceCount; ++i)
        applyPan(i);
}

void KSound::setPitch(long newPitch) {
    // Unlike volume and pan, a pitch set before loading or during a suspension is not remembered.
    if (!loaded || KSoundSystem::get().suspended) return;
    pitch = std::clamp<long>(newPitch, -100, 100);
    const uint32_t frequency = pitchFrequency(pitch);
    for (int i = 0; i < voiceCount; ++i)
        if (voices[i]) voices[i]->setFrequency(frequency);
}

void KSound::pause(bool pausing) {
    KSoundSystem &system = KSoundSystem::get();
    if (!loaded || system.suspended) return;
    if (pausing) {
        if (paused) return;
        if (stream) {
            SoundLockGuard guard;
            if (!inPlayingList || !voices[0]) return;
            // The paused stream stays in the playing list, where refill() skips it, so its
            // counters still fit when it continues from this position.
            savedPositions[0] = static_cast<long>(voices[0]->position().play);
            voices[0]->stop();
            paused = true;
        } else if (loop) {
            paused = true;
            for (int i = 0; i < voiceCount; ++i) {
                if (!voices[i] || !(voices[i]->status() & Host::kMixStatusPlaying)) continue;
                savedPositions[i] = static_cast<long>(voices[i]->position().play);
                voices[i]->stop();
            }
        } else {
            stopSample(); // a one-shot sound is stopped, never resumed
        }
        return;
    }

    if (!paused) return;
    if (stream) {
        SoundLockGuard guard;
        if (!inPlayingList || !voices[0]) return;
        applyVolume(0);
        applyPan(0);
        // A saved position of -1 means none was kept, and the voice starts from 0.
        voices[0]->setPosition(static_cast<uint32_t>(std::max<long>(savedPositions[0], 0)));
        MixResult result = voices[0]->play(true);
        if (result == MixResult::BufferLost) {
            KLog::write("Sound: buffer lost, re-creating for stream");
            result = MixResult::BufferLost;
            if (makeVoice(0, 2 * halfBytes)) {
                applyVolume(0);
                applyPan(0);
                // The new voice starts at 0. With the old cursor kept, refill() would count the
                // jump back as bytes played.
                lastCursor = 0;
                result = voices[0]->play(true);
            }
        }
        if (result != MixResult::Ok) {
            KLog::write("Sound: Play returned 0x%X for stream, WARNING", Code(result));
            // paused stays true, so a later pause(false) can try again.
            return;
        }
        paused = false;
        savedPositions[0] = -1;
        return;
    }

    auto startAll = [this] {
        MixResult first = MixResult::Ok;
        for (int i = 0; i < voiceCount; ++i) {
            if (!voices[i]) continue;
            applyVolume(i);
            applyPan(i);
            voices[i]->setPosition(static_cast<uint32_t>(std::max<long>(savedPositions[i], 0)));
            const MixResult result = voices[i]->play(true);
            // One voice that fails does not keep the others from starting. The first failure is
            // what the caller sees.
            if (result != MixResult::Ok && first == MixResult::Ok) first = result;
        }
        return first;
    };
    MixResult result = startAll();
    if (result == MixResult::BufferLost) {
        KLog::write("Sound: buffer lost, reloading sample before resuming");
        long saved[kMaxVoices];
        // The reload goes through releaseVoices(), which sets these positions to 0, so they are
        // put aside and restored before the voices start again.
        std::copy(std::begin(savedPositions), std::end(savedPositions), saved);
        result = reloadSample() ? (std::copy(std::begin(saved), std::end(saved), savedPositions), startAll())
                                : MixResult::BufferLost;
    }
    if (result != MixResult::Ok) {
        KLog::write("Sound: Play returned 0x%X for sample when resuming, WARNING", Code(result));
        return;
    }
    paused = false;
}

// ---- streams ----

void KSound::playStream(bool loops) {
    KSoundSystem &system = KSoundSystem::get();
    if (!loaded || !stream) return;
    if (paused && !system.suspended) return;
    SoundLockGuard guard;
    // Also rewinds an Ogg source and puts a running stream back in idle, so the move between lists
    // at the end starts from idle in either case.
    stopStreamNow();
    if (!voices[0]) return;
    // For a stream nextVoice names the half to fill next. Both are filled below, so half 0 is due
    // first, once the cursor has left it.
    nextVoice = 0;
    streamFed = streamPlayed = streamEnd = 0;
    lastCursor = 0;
    streamEnding = false;
    // The stream loops from its first fill, so that a loop shorter than the voice wraps at once.
    streamLoops = loops;
    if (rewindCallback) rewindCallback(callbackArgument);
    if (!fillHalf(0) || !fillHalf(1)) {
        streamLoops = false;
        streamEnding = false;
        return;
    }
    applyVolume(0);
    applyPan(0);
    voices[0]->setPosition(0);
    // The voice loops whatever loops says, since it is a ring of two halves. streamLoops only
    // decides whether the source is rewound at its end.
    const MixResult result = voices[0]->play(true);
    if (result == MixResult::BufferLost) {
        KLog::write("Sound: buffer lost, re-creating for stream");
        makeVoice(0, 2 * halfBytes);
    } else if (result != MixResult::Ok) {
        KLog::write("Sound: Play returned 0x%X for stream, WARNING", Code(result));
    }
    system.idle.remove(this);
    system.playing.add(this);
    inPlayingList = true;
}

void KSound::stopStream() {
    if (!loaded || KSoundSystem::get().suspended) return;
    stopStreamNow();
}

void KSound::stopStreamNow() {
    // Unlike stopStream() this also works during a suspension, which release() and shutdown() rely
    // on. On a stream that is already stopped it moves nothing between the lists.
    KSoundSystem &system = KSoundSystem::get();
    SoundLockGuard guard;
    if (inPlayingList) {
        system.playing.remove(this);
        system.idle.add(this);
    }
    if (voices[0]) voices[0]->stop();
    if (sourceKind == kSourceOgg && ogg->isOpen()) ogg->rewind();
    savedPositions[0] = -1;
    paused = false;
    inPlayingList = false;
    streamLoops = false;
    streamEnding = false;
}

long KSound::readSource(uint8_t *destination, long bytes) {
    if (readCallback) return readCallback(callbackArgument, destination, bytes);
    return ogg->read(destination, static_cast<int>(bytes));
}

void KSound::rewindSource() {
    if (readCallback) {
        if (rewindCallback) rewindCallback(callbackArgument);
    } else {
        ogg->rewind();
    }
}

bool KSound::fillHalf(int half) {
    uint8_t *buffer = decodeBuffer.data();
    long got = 0;
    const long size = static_cast<long>(halfBytes);
    bool atEnd = false;
    while (!streamEnding && got < size) {
        long n = readSource(buffer + got, size - got);
        if (n <= 0 && streamLoops) {
            // A looping source starts over inside the half as often as needed: a 300-byte source
            // fills a 1000-byte half with 300 + 300 + 300 + 100.
            rewindSource();
            n = readSource(buffer + got, size - got);
            if (n < 0) return false;
        }
        if (n <= 0) {
            // A read of 0 is the proper end, a negative one an error. In a stream that does not
            // loop, what was read before an error is still played, and a following fill that gets
            // nothing fails.
            atEnd = n == 0;
            break;
        }
        // Keeps got within the half even if a callback reports more than it was asked for;
        // otherwise the memset length below would wrap.
        got += std::min(n, size - got);
    }
    // Nothing at all to start with: there is no stream to play. An error with nothing decoded fails too.
    if (got == 0 && !streamEnding && (streamFed == 0 || !atEnd || streamLoops)) return false;
    // The source ran dry: what is left of this half is silence, and the stream ends once the play
    // cursor has gone through its real sound.
    if (atEnd && !streamLoops && !streamEnding) {
        streamEnding = true;
        // With halves of 1000 bytes and a source of 2300, the third fill gets 300 after 2000 were
        // fed, so streamEnd is 2300. Later fills skip the read loop and write pure silence.
        streamEnd = streamFed + static_cast<uint64_t>(got);
    }

    Host::MixRegions regions;
    // The range starts at 0 or halfBytes and ends within the voice, so it does not wrap, and the
    // copy below writes through the first region alone.
    const MixResult locked = voices[0]->lock(static_cast<uint32_t>(half) * halfBytes, halfBytes, regions);
    if (locked != MixResult::Ok) {
        KLog::write("Sound: Lock (stream) returned 0x%X, FAILED", Code(locked));
        return false;
    }
    // 8-bit PCM is unsigned with its middle at 0x80; 16-bit PCM is signed around 0.
    const uint8_t silence = format.bitsPerSample == 8 ? 0x80 : 0x00;
    std::memcpy(regions.first, buffer, static_cast<size_t>(got));
    std::memset(regions.first + got, silence, halfBytes - static_cast<size_t>(got));
    voices[0]->unlock(regions);
    streamFed += halfBytes;
    return true;
}

void KSound::refill() {
    if (!voices[0] || paused) return;
    const uint32_t cursor = voices[0]->position().play;
    const uint32_t size = 2 * halfBytes;
    // Adding size first keeps the unsigned difference from wrapping: with size 2000, a move from
    // 1800 to 100 counts (100 + 2000 - 1800) % 2000 = 300. A full turn between two calls would
    // count as 0, so calls must come more often than that.
    streamPlayed += (cursor + size - lastCursor) % size;
    lastCursor = cursor;
    if (streamEnding && streamPlayed >= streamEnd) {
        stopStreamNow();
        return;
    }
    bool ok = true;
    // A half is rewritten only while the cursor is in the other one. With halves of 1000, a cursor
    // at 1200 refills half 0, and half 1 waits until the cursor is below 1000 again. One call
    // therefore fills at most one half.
    if (nextVoice == 0 && cursor >= halfBytes) {
        ok = fillHalf(0) && ok;
        nextVoice = 1;
    }
    if (nextVoice == 1 && cursor < halfBytes) {
        ok = fillHalf(1) && ok;
        nextVoice = 0;
    }
    // A looping stream is not stopped by a failed fill: the voice repeats the old bytes of that
    // half, and the other half is tried when its turn comes.
    if (!ok && !streamLoops) stopStreamNow();
}
