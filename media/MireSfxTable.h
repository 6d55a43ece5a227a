// The sound-effect table of sounds.ini: effect names ("misc/click") mapped to sample-manager slots with a
// volume, a pan and an optional lowering of the music while the effect plays. Read once at start-up;
// effects load on first use or one by one ahead of time. Main thread; state is process-wide.
#pragma once

#include <set>
#include <string>

namespace Mire {

struct SfxEntry {
    float volume = 100;    // V, 0..100
    float pan = 0;         // (P - 50) * 2
    float musicLevel = -1; // M: the music's volume in percent while the effect plays; -1 none
    float musicHold = -1;  // T: seconds the music stays lowered; -1 none
    int sampleId = 0;      // the number of the effect's non-blank line
    bool loaded = false;
};

// Set while a journal or bonus-content video plays: effects are held (most functions below do nothing,
// IsSfxPlaying answers true). gMoviePlaying is the same flag.
extern bool gVideoPlaying;
extern bool &gMoviePlaying;

void LoadSfxTable(const char *path = "res/resdb/sounds.ini");
// Forgets the table and hands out sample ids from the start again: only for a new, empty sample manager
// (an application made anew in the same process), as reloading keeps the ids the loaded samples hold.
void ResetSfxTable();
bool LoadNextSfx();
void PlaySfx(const std::string &name);
void LoopSfx(const std::string &name, float fadeInSpeed);
void FadeOutSfx(const std::string &name, float speed);
bool StopSfx(const std::string &name);
void StopAllSfxExcept(const std::set<std::string> *upperCaseNames);
bool IsSfxPlaying(const std::string &name);
void ReleaseIdleSfx();
void PauseSfx(const std::string &name, bool pause);
void PauseAllSfx(bool pause);

// The entry of a name (any case); null when the table lacks it.
const SfxEntry *FindSfx(const std::string &name);

} // namespace Mire
