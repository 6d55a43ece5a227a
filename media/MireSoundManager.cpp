/*
 * Plays numbered sound slots on a step clock: calls either act on a slot's KSound at once or leave
 * work that Update carries out. An Update advances the tick, then serves the delayed plays, the
 * delayed volumes, the chains and last the loops, so delays, intervals and fade speeds count in
 * Updates. The slots own the sounds; looping and chains keep bare pointers, which is why
 * ReleaseSample drops the loop entry and a chain checks its pointer against the slot. Methods nest
 * with the lock held, so KSysLock must be re-entrant.
 */
#include "media/MireSoundManager.h"

#include "media/KSound.h"
#include "platform/KLog.h"
#include "platform/KSysLock.h"
#include "platform/MireString.h"

#include <algorithm>
#include <cmath>

namespace Mire {

namespace {

SoundAppHooks *gHooks = nullptr;

bool ValidSampleId(int id) {
    return id >= 0 && id < SoundManager::kSlots;
}

void Warn(const char *operation, const char *ending) {
    KLog::write("Mire::SoundManager::%s: WARNING : %s", operation, ending);
}

constexpr const char *kInvalidId = "Invalid sample ID.";
constexpr const char *kNoInstance = "No sound instance for specified sample ID.";

SamplePlayObserver *gPlayObserver = nullptr;

} // namespace

void SetSamplePlayObserver(SamplePlayObserver *observer) {
    gPlayObserver = observer;
}

void SetSoundAppHooks(SoundAppHooks *hooks) {
    gHooks = hooks;
}

SoundAppHooks *GetSoundAppHooks() {
    return gHooks;
}

bool AppHasFocus() {
    return !gHooks || gHooks->HasFocus();
}

ScopedManagerLock::ScopedManagerLock(KSysLock &held) : lock(held) {
    lock.acquire();
}

ScopedManagerLock::~ScopedManagerLock() {
    lock.release();
}

MusicSoundBase::MusicSoundBase() : baseSound(std::make_unique<KSound>()) {}

MusicSoundBase::~MusicSoundBase() = default;

SoundManager::SoundManager() : lock(std::make_unique<KSysLock>()) {}

SoundManager::~SoundManager() {
    for (int id = 0; id < kSlots; ++id)
        ReleaseSample(id);
}

// The pointer belongs to the slot and dies with the next ReleaseSample or LoadSample of that id,
// so callers use it while they hold the lock.
KSound *SoundManager::Checked(int id, const char *operation) {
    if (!ValidSampleId(id)) {
        Warn(operation, kInvalidId);
        return nullptr;
    }
    KSound *sound = slots[id].sound.get();
    if (!sound) Warn(operation, kNoInstance);
    return sound;
}

KSound *SoundManager::GetSample(int id) {
    return ValidSampleId(id) ? slots[id].sound.get() : nullptr;
}

// A sample already loaded under the same path string is shared and keeps its volume; the argument
// counts for a new load alone. Gives -1 when the load fails or no slot is free.
int SoundManager::FindOrLoadSample(const std::wstring &path, int volume) {
    ScopedManagerLock guard(*lock);
    for (int id = 0; id < kSlots; ++id)
        if (slots[id].sound && slots[id].path == path) return id;
    // Filling from the top down leaves the low ids, which the sound-effect table takes from its
    // line numbers, for last; slot 0 is not handed out here.
    for (int id = kSlots - 1; id >= 1; --id)
        if (!slots[id].sound) return LoadSample(id, path, volume) ? id : -1;
    return -1;
}

bool SoundManager::LoadSample(int id, const std::wstring &path, int volume) {
    if (!ValidSampleId(id)) {
        Warn("LoadSample", kInvalidId);
        return false;
    }
    volume = std::clamp(volume, 0, 100);
    ReleaseSample(id);
    ScopedManagerLock guard(*lock);
    Slot &slot = slots[id];
    slot.sound = std::make_unique<KSound>();
    // Loads are refused while the sound system is suspended: a load in the background resumes it.
    KSound::resumeAll();
    const std::string narrow = NarrowString(path);
    // Tries the name as given, then with .ogg, then with .wav, and stops at the first that loads:
    // "misc/click" may end up playing misc/click.ogg.
    const bool loaded = slot.sound->loadSample(narrow.c_str(), volume) ||
                        slot.sound->loadSample((narrow + ".ogg").c_str(), volume) ||
                        slot.sound->loadSample((narrow + ".wav").c_str(), volume);
    if (!AppHasFocus()) KSound::suspendAll();
    if (!loaded) {
        slot.sound.reset();
        return false;
    }
    // Keeps the path without an extension added above, since FindOrLoadSample compares it with the
    // caller's string.
    slot.path = path;
    slot.initialVolume = slot.currentVolume = volume;
    return true;
}

void SoundManager::ReleaseAllSamples() {
    for (int id = 0; id < kSlots; ++id)
        ReleaseSample(id);
}

void SoundManager::ReleaseSample(int id) {
    if (!ValidSampleId(id)) return;
    ScopedManagerLock guard(*lock);
    // The loop entry points at the KSound deleted below; left in place, the next Update would use
    // a dangling pointer. Delayed plays go by id and stay queued, so they apply to whatever the
    // slot holds when they fall due.
    looping.erase(id);
    Slot &slot = slots[id];
    if (slot.sound) {
        slot.sound->stopSample();
        slot.sound->release();
        slot.sound.reset();
    }
    slot.path.clear();
    slot.initialVolume = 0;
    slot.fadeLevel = 0;
    slot.currentVolume = 0;
}

// Drops the call while too few Updates have passed since the last play: with an interval of 5 and
// a play at tick 100, tick 105 is still refused and tick 106 plays. Restarts by a loop count as
// plays too.
void SoundManager::PlaySample(int id, int minimumInterval) {
    const auto last = lastPlay.find(id);
    if (last != lastPlay.end() && tick - last->second <= minimumInterval) return;
    PlaySample(id);
}

void SoundManager::PlaySample(int id) {
    if (gPlayObserver) gPlayObserver->OnSamplePlay(id);
    ScopedManagerLock guard(*lock);
    KSound *sound = Checked(id, "PlaySample");
    if (!sound) return;
    sound->playSample();
    lastPlay[id] = tick;
}

void SoundManager::PlaySampleDelayed(int id, int delay) {
    ScopedManagerLock guard(*lock);
    delayedPlays.push_back({id, delay});
}

void SoundManager::SetSampleVolume(int id, int volume) {
    ScopedManagerLock guard(*lock);
    KSound *sound = Checked(id, "SetSampleVolume");
    if (!sound) return;
    slots[id].currentVolume = std::clamp(volume, 0, 100);
    sound->setVolume(slots[id].currentVolume);
}

void SoundManager::IncSampleVolume(int id, int delta) {
    ScopedManagerLock guard(*lock);
    KSound *sound = Checked(id, "IncSampleVolume");
    if (!sound) return;
    slots[id].currentVolume = std::clamp(slots[id].currentVolume + delta, 0, 100);
    sound->setVolume(slots[id].currentVolume);
}

void SoundManager::SetSamplePanning(int id, int pan) {
    ScopedManagerLock guard(*lock);
    if (KSound *sound = Checked(id, "SetSamplePanning")) sound->setPan(std::clamp(pan, -100, 100));
}

void SoundManager::SetSamplePitch(int id, int pitch) {
    ScopedManagerLock guard(*lock);
    if (KSound *sound = Checked(id, "SetSamplePitch")) sound->setPitch(pitch);
}

int SoundManager::GetInitialSampleVolume(int id) {
    ScopedManagerLock guard(*lock);
    return Checked(id, "GetInitialSampleVolume") ? slots[id].initialVolume : 0;
}

int SoundManager::GetCurrentSampleVolume(int id) {
    ScopedManagerLock guard(*lock);
    return Checked(id, "GetCurrentSampleVolume") ? slots[id].currentVolume : 0;
}

// Both samples must be loaded now; the second is checked again when its turn comes. The delay
// counts only Updates that find the first sample silent: with 3, the second starts in the third
// such Update.
void SoundManager::PlaySamplesChained(int firstId, int secondId, int delay) {
    ScopedManagerLock guard(*lock);
    if (!ValidSampleId(firstId) || !ValidSampleId(secondId)) {
        Warn("PlaySamplesChained", kInvalidId);
        return;
    }
    if (!slots[firstId].sound || !slots[secondId].sound) {
        Warn("PlaySamplesChained", kNoInstance);
        return;
    }
    PlaySample(firstId);
    chains.push_back({firstId, secondId, delay, slots[firstId].sound.get()});
}

// A looping sample keeps its entry here, so UpdateLooping starts it again once it is silent; end
// the loop with StopLoopingSample first to keep it quiet.
void SoundManager::StopSample(int id) {
    ScopedManagerLock guard(*lock);
    if (KSound *sound = Checked(id, "StopSample")) sound->stopSample();
}

void SoundManager::StopAllSamples() {
    ScopedManagerLock guard(*lock);
    for (int id = kSlots - 1; id >= 0; --id)
        if (slots[id].sound) StopSample(id);
}

void SoundManager::FadeOutAllLoopingSamples() {
    ScopedManagerLock guard(*lock);
    for (auto &entry : looping)
        entry.second.speed = -10.0f;
}

int SoundManager::GetFreeSampleId() {
    ScopedManagerLock guard(*lock);
    for (int id = kSlots - 1; id >= 0; --id)
        if (!slots[id].sound) return id;
    return -1;
}

void SoundManager::PauseSample(int id, bool pause) {
    ScopedManagerLock guard(*lock);
    if (KSound *sound = Checked(id, "PauseSample")) sound->pause(pause);
}

bool SoundManager::IsSamplePlaying(int id) {
    ScopedManagerLock guard(*lock);
    KSound *sound = Checked(id, "IsSamplePlaying");
    return sound && sound->isPlaying();
}

void SoundManager::LoopSample(int id, float fadeInSpeed) {
    if (gPlayObserver) gPlayObserver->OnSamplePlay(id);
    // A loop that is still fading out also counts, so a new request is ignored until that fade has
    // removed the entry.
    if (looping.count(id)) return;
    // A negative speed is how an entry marks a fade-out, so callers may pass only 0 (the slot's
    // volume at once) or a rise per Update.
    if (fadeInSpeed < 0) {
        Warn("LoopSample", "Fade out speed is < 0.");
        return;
    }
    if (!ValidSampleId(id)) return;
    ScopedManagerLock guard(*lock);
    Slot &slot = slots[id];
    if (!slot.sound) {
        Warn("LoopSample", kNoInstance);
        return;
    }
    if (fadeInSpeed == 0) {
        slot.sound->setVolume(slot.currentVolume);
    } else {
        slot.fadeLevel = 0;
        slot.sound->setVolume(0);
    }
    slot.sound->playSample();
    looping[id] = {slot.sound.get(), fadeInSpeed};
}

// Ends only the restarting: the current run plays on to its end.
void SoundManager::StopLoopingSample(int id) {
    ScopedManagerLock guard(*lock);
    looping.erase(id);
}

void SoundManager::MuteLoopingSamples(bool mute) {
    ScopedManagerLock guard(*lock);
    // Mutes nest: after two calls with true, the first false changes nothing and the second brings
    // the volumes back. Surplus calls with false leave the count at 0.
    muteCount = std::max(0, muteCount + (mute ? 1 : -1));
    if (!mute && muteCount != 0) return;
    for (auto &[id, entry] : looping)
        entry.sample->setVolume(mute ? 0 : slots[id].currentVolume);
}

void SoundManager::PauseLoopingSamples(bool pause) {
    ScopedManagerLock guard(*lock);
    for (auto &entry : looping)
        entry.second.sample->pause(pause);
}

void SoundManager::PauseAllSamples(bool pause) {
    ScopedManagerLock guard(*lock);
    for (Slot &slot : slots)
        if (slot.sound && (!pause || slot.sound->isPlaying())) slot.sound->pause(pause);
}

void SoundManager::FadeOutLoopingSample(int id, float speed) {
    ScopedManagerLock guard(*lock);
    const auto entry = looping.find(id);
    if (entry == looping.end()) {
        Warn("FadeOutLoopingSample", "Trying to fade out a not looping sample.");
        return;
    }
    if (speed < 0) {
        Warn("FadeOutLoopingSample", "Fade out speed is < 0.");
        return;
    }
    // The fade starts from the slot's volume and falls by the speed in each Update: from 25 with
    // speed 10 the levels are 15 and 5, and the third Update goes below 0 and drops the loop.
    slots[id].fadeLevel = static_cast<float>(slots[id].currentVolume);
    entry->second.speed = -speed;
}

void SoundManager::SetSampleVolumeDelayed(int id, int delay, int volume) {
    ScopedManagerLock guard(*lock);
    delayedVolumes.push_back({id, delay, volume});
}

void SoundManager::Update() {
    ScopedManagerLock guard(*lock);
    ++tick;

    for (size_t i = 0; i < delayedPlays.size();) {
        // Compared before it is lowered: a delay of 0 plays in the next Update, a delay of 2 in
        // the third.
        if (delayedPlays[i].countdown-- != 0) {
            ++i;
            continue;
        }
        const int id = delayedPlays[i].id;
        delayedPlays.erase(delayedPlays.begin() + static_cast<long>(i));
        // Checked first because PlaySample tells the observer before it looks at the slot.
        if (Checked(id, "Update")) PlaySample(id);
    }

    for (size_t i = 0; i < delayedVolumes.size();) {
        if (delayedVolumes[i].countdown-- != 0) {
            ++i;
            continue;
        }
        const DelayedVolume entry = delayedVolumes[i];
        delayedVolumes.erase(delayedVolumes.begin() + static_cast<long>(i));
        if (KSound *sound = Checked(entry.id, "Update")) sound->setVolume(std::clamp(entry.volume, 0, 100));
    }

    for (size_t i = 0; i < chains.size();) {
        Chain &chain = chains[i];
        // The first sample is compared with the slot's, never dereferenced on its own: the slot may have
        // been released since the chain was made.
        KSound *first = ValidSampleId(chain.firstId) ? slots[chain.firstId].sound.get() : nullptr;
        const bool firstPlaying = first && first == chain.firstSample && first->isPlaying();
        if (!firstPlaying && --chain.countdown == 0) {
            const int second = chain.secondId;
            chains.erase(chains.begin() + static_cast<long>(i));
            if (Checked(second, "Update")) PlaySample(second);
            continue;
        }
        ++i;
    }

    UpdateLooping();
}

void SoundManager::UpdateLooping() {
    for (auto it = looping.begin(); it != looping.end(); ++it) {
        const int id = it->first;
        Looping &entry = it->second;
        Slot &slot = slots[id];
        if (entry.speed != 0) {
            slot.fadeLevel += entry.speed;
            bool fadedOut = false, fadedIn = false;
            if (slot.fadeLevel < 0) {
                slot.fadeLevel = 0;
                fadedOut = true;
            } else if (static_cast<int>(slot.fadeLevel) > slot.currentVolume) {
                // A rise ends only once it passes the volume: with volume 80 and speed 10, eight
                // Updates set 10 to 80, and the ninth, at 90, is cut back to 80 and ends the fade.
                slot.fadeLevel = static_cast<float>(slot.currentVolume);
                fadedIn = true;
            }
            entry.sample->setVolume(static_cast<int>(slot.fadeLevel));
            if (fadedOut) {
                // The sample is not stopped: it ends silently and is not restarted.
                looping.erase(it);
                // The erase has invalidated the iterator, so the pass ends here; loops with higher
                // ids wait for the next Update.
                return;
            }
            if (fadedIn) {
                entry.speed = 0;
                return;
            }
        }
        if (!entry.sample->isPlaying()) PlaySample(id);
    }
}

} // namespace Mire
