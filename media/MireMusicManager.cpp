/*
 * Runs numbered music streams, each with its sound, volumes and started mark in one record. A
 * stream is loaded into a record, started by PlayStream and then driven by Update, which handles
 * in turn the countdown that ends a lowering, the streams that ended by themselves, and the
 * running fades. Fades sit in a separate map and hold bare pointers to the records' sounds, so a
 * sound may go only together with its fade. Methods call one another with the manager lock held,
 * so the lock must let its owner enter again.
 */
#include "media/MireMusicManager.h"

#include "media/KSound.h"
#include "platform/KLog.h"
#include "platform/KSysLock.h"
#include "platform/MireString.h"

#include <algorithm>

namespace Mire {

namespace {

// Ids are compared as unsigned values: -1 is outside.
bool ValidStreamId(int id) {
    return static_cast<unsigned>(id) < static_cast<unsigned>(MusicManager::kStreams);
}

void Warn(const char *operation, const char *ending) {
    KLog::write("Mire::MusicManager::%s: WARNING : %s", operation, ending);
}

constexpr const char *kInvalidId = "Invalid stream ID.";
constexpr const char *kNoInstance = "No sound instance for specified stream ID.";

} // namespace

MusicManager::MusicManager() : lock(std::make_unique<KSysLock>()) {}

MusicManager::~MusicManager() {
    ScopedManagerLock guard(*lock);
    reserved.clear();
    for (int id = 0; id < kStreams; ++id)
        ReleaseStream(id);
}

// Gives null with a logged warning for a bad id or an empty record, so callers need a single test.
// They hold the lock, since the record is read here, and the record keeps ownership of the sound.
KSound *MusicManager::Checked(int id, const char *operation) {
    if (!ValidStreamId(id)) {
        Warn(operation, kInvalidId);
        return nullptr;
    }
    KSound *sound = streams[id].sound.get();
    if (!sound) Warn(operation, kNoInstance);
    return sound;
}

bool MusicManager::LoadStream(int id, const std::wstring &path) {
    if (!ValidStreamId(id)) {
        Warn("LoadStream", kInvalidId);
        return false;
    }
    // Emptying the record first also drops its fade and volumes; if the load then fails, the
    // record is left without sound or path.
    ReleaseStream(id);
    ScopedManagerLock guard(*lock);
    Stream &stream = streams[id];
    stream.sound = std::make_unique<KSound>();
    KSound::resumeAll();
    const bool loaded = stream.sound->loadStream(NarrowString(path).c_str());
    if (!AppHasFocus()) KSound::suspendAll();
    if (!loaded) {
        stream.sound.reset();
        return false;
    }
    stream.path = path;
    stream.initialVolume = stream.currentVolume = kLoadedVolume;
    return true;
}

int MusicManager::AutoLoadStream(const std::wstring &path, bool forceNew) {
    ScopedManagerLock guard(*lock);
    // Without forceNew a record that already holds exactly this path is shared, whatever its
    // stream is doing.
    if (!forceNew)
        for (int id = 0; id < kStreams; ++id)
            if (streams[id].sound && streams[id].path == path) return id;
    const int id = GetFreeStreamId();
    if (id == kNoFreeStream) {
        KLog::write("Mire::MusicManager::AutoLoadStream: WARNING : No valid stream ID left.");
        return -1;
    }
    return LoadStream(id, path) ? id : -1;
}

void MusicManager::ReleaseStream(int id) {
    if (!ValidStreamId(id)) return;
    ScopedManagerLock guard(*lock);
    Stream &stream = streams[id];
    // A fade left behind would reach the deleted sound at the next update.
    fades.erase(id);
    if (stream.sound) {
        stream.sound->stopStream();
        stream.sound->release();
        stream.sound.reset();
    }
    stream.started = false;
    stream.path.clear();
    stream.initialVolume = 0;
    stream.fadeLevel = 0;
    stream.currentVolume = 0;
}

// Starts the stream; with a speed above 0 Update then raises it to the record's volume. At the
// loaded volume of 85 and a speed of 0.5 that takes 170 updates from silence. A speed of 0 asks
// for no fade.
void MusicManager::PlayStream(int id, bool loop, float fadeInSpeed) {
    if (!ValidStreamId(id)) {
        Warn("PlayStream", kInvalidId);
        return;
    }
    if (fadeInSpeed < 0) {
        Warn("PlayStream", "Invalid fade speed (must be > 0).");
        return;
    }
    ScopedManagerLock guard(*lock);
    KSound *sound = Checked(id, "PlayStream");
    if (!sound) return;
    Stream &stream = streams[id];
    const bool playing = sound->isPlaying();
    if (fadeInSpeed != 0) {
        // A stream that is already playing keeps its level, so a running fade-out turns into a
        // fade-in without a jump.
        if (!playing) stream.fadeLevel = 0;
        sound->setVolume(static_cast<int>(stream.fadeLevel));
        fades[id] = {sound, fadeInSpeed};
    }
    if (!playing) sound->playStream(loop);
    stream.started = true;
    currentStream = id;
}

void MusicManager::Update() {
    ScopedManagerLock guard(*lock);
    if (restoreCountdown > 0 && --restoreCountdown == 0) {
        SetStreamVolume(currentStream, restoreVolume);
        restoreCountdown = -1;
    }

    SoundAppHooks *hooks = GetSoundAppHooks();
    // In the background no ends are looked for; the started mark stays set, so an end is noticed
    // at the first update in the foreground.
    if (!hooks || !hooks->IsInBackground()) {
        for (int id = 0; id < kStreams; ++id) {
            Stream &stream = streams[id];
            // A paused stream has not ended: it goes on where it stopped when resumed.
            if (!stream.started || !stream.sound || stream.sound->isPlaying() || stream.sound->isPaused())
                continue;
            // Cleared before the hook runs, because the hook may play the same stream again and
            // PlayStream then sets the mark anew.
            stream.started = false;
            if (hooks) hooks->StartMusicTrack(id);
        }
    }

    for (auto it = fades.begin(); it != fades.end(); ++it) {
        Fade &fade = it->second;
        if (fade.speed == 0) continue;
        Stream &stream = streams[it->first];
        float level = stream.fadeLevel + fade.speed;
        bool fadedOut = false, fadedIn = false;
        if (fade.speed < 0 && level <= 0) {
            level = 0;
            fadedOut = true;
        } else if (fade.speed > 0 && static_cast<int>(level) >= stream.currentVolume) {
            level = static_cast<float>(stream.currentVolume);
            fadedIn = true;
        }
        stream.fadeLevel = level;
        fade.sample->setVolume(static_cast<int>(level));
        if (fadedOut) {
            fade.speed = 0;
            fade.sample->stopStream();
            // Erasing invalidates the iterator, so the pass ends here and higher ids take their
            // next step at the following update.
            fades.erase(it);
            return;
        }
        if (fadedIn) {
            fades.erase(it);
            return;
        }
    }
}

void MusicManager::SetAllStreamsVolume(int volume) {
    ScopedManagerLock guard(*lock);
    for (int id = 0; id < kStreams; ++id)
        if (streams[id].sound && streams[id].sound->isPlaying()) SetStreamVolume(id, volume);
}

void MusicManager::SetStreamVolume(int id, int volume) {
    ScopedManagerLock guard(*lock);
    KSound *sound = Checked(id, "SetStreamVolume");
    if (!sound) return;
    streams[id].currentVolume = std::clamp(volume, 0, 100);
    sound->setVolume(streams[id].currentVolume);
}

void MusicManager::IncStreamVolume(int id, int delta) {
    ScopedManagerLock guard(*lock);
    KSound *sound = Checked(id, "IncStreamVolume");
    if (!sound) return;
    streams[id].currentVolume = std::clamp(streams[id].currentVolume + delta, 0, 100);
    sound->setVolume(streams[id].currentVolume);
}

int MusicManager::GetCurrentStreamVolume(int id) {
    ScopedManagerLock guard(*lock);
    if (!Checked(id, "GetCurrentStreamVolume")) return 0;
    return fades.count(id) ? static_cast<int>(streams[id].fadeLevel) : streams[id].currentVolume;
}

void MusicManager::StopStream(int id) {
    ScopedManagerLock guard(*lock);
    KSound *sound = Checked(id, "StopStream");
    if (!sound) return;
    // Clearing the mark keeps Update from taking this stop for a natural end.
    streams[id].started = false;
    sound->stopStream();
}

void MusicManager::PauseStream(int id, bool pause) {
    ScopedManagerLock guard(*lock);
    if (KSound *sound = Checked(id, "PauseStream")) sound->pause(pause);
}

bool MusicManager::IsStreamPlaying(int id) {
    ScopedManagerLock guard(*lock);
    KSound *sound = Checked(id, "IsStreamPlaying");
    if (!sound) return false;
    // Except for stream 0, a fade with a level above 0 counts as playing whatever the sound itself
    // reports.
    if (id != 0 && fades.count(id) && streams[id].fadeLevel > 0) return true;
    return sound->isPlaying();
}

void MusicManager::FadeOutStream(int id, float speed) {
    ScopedManagerLock guard(*lock);
    KSound *sound = Checked(id, "FadeOutStream");
    if (!sound) return;
    if (!sound->isPlaying()) {
        Warn("FadeOutStream", "Trying to fade out a not playing stream.");
        return;
    }
    if (speed < 0) {
        Warn("FadeOutStream", "Fade out speed is < 0.");
        return;
    }
    Stream &stream = streams[id];
    // A fade already running goes on from its level; otherwise it starts at the set volume. From
    // 85 at speed 2 the level is 1 after 42 updates, and the 43rd stops the sound. currentVolume
    // stays 85 as the goal of a later fade-in.
    if (!fades.count(id)) stream.fadeLevel = static_cast<float>(stream.currentVolume);
    stream.started = false;
    fades[id] = {sound, -speed};
}

void MusicManager::PlayStreamFaded(int id, float fadeInSpeed, bool playOnce) {
    PlayStream(id, !playOnce, fadeInSpeed);
}

void MusicManager::FadeOutAllStreams(float speed) {
    ScopedManagerLock guard(*lock);
    for (int id = 0; id < kStreams; ++id)
        if (streams[id].sound && streams[id].sound->isPlaying()) FadeOutStream(id, speed);
}

void MusicManager::SetStreamPitch(int id, int pitch) {
    ScopedManagerLock guard(*lock);
    if (KSound *sound = Checked(id, "SetStreamPitch")) sound->setPitch(pitch);
}

int MusicManager::GetFreeStreamId() {
    ScopedManagerLock guard(*lock);
    // Searches from 255 down to 1: stream 0 is never handed out, and the failure value 257 lies
    // outside the valid ids.
    for (int id = kStreams - 1; id >= 1; --id)
        if (!streams[id].sound && !reserved.count(id)) return id;
    return kNoFreeStream;
}

KSound *MusicManager::GetSoundInstance(int id) {
    ScopedManagerLock guard(*lock);
    if (!ValidStreamId(id)) {
        Warn("GetSoundInstance", kInvalidId);
        return nullptr;
    }
    // An empty record gives null without a warning. The pointer dies with the record's sound, at
    // the next ReleaseStream or LoadStream of the id.
    return streams[id].sound.get();
}

void MusicManager::ReserveStreamId(int id) {
    ScopedManagerLock guard(*lock);
    reserved.insert(id);
}

void MusicManager::UnreserveStreamId(int id) {
    ScopedManagerLock guard(*lock);
    reserved.erase(id);
}

void MusicManager::LowerCurrentStream(int volume, int newRestoreVolume, int steps) {
    ScopedManagerLock guard(*lock);
    SetStreamVolume(currentStream, volume);
    restoreVolume = newRestoreVolume;
    // With 150 steps the 150th update from now restores the volume; with 0 or less none does.
    restoreCountdown = steps;
}

} // namespace Mire
