/*
 * Turns a text table of sound names and options into entries and plays them by name through the
 * application's sample manager. LoadSfxTable fills the table; the samples are loaded later, one
 * per LoadNextSfx call or on first play, and ReleaseIdleSfx gives them back while the entries
 * stay. Names are upper-cased on reading and on lookup, so callers may use any case, save for the
 * set given to StopAllSfxExcept. While gVideoPlaying is set or sound is not running, Playable
 * finds no entry and the calls built on it have no effect.
 */
#include "media/MireSfxTable.h"

#include "host/HostFiles.h"
#include "media/KSound.h"
#include "media/MireMusicManager.h"
#include "media/MireSoundManager.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace Mire {

bool gVideoPlaying = false;
bool &gMoviePlaying = gVideoPlaying;

namespace {

constexpr size_t kLineChars = 511; // longer lines continue as a new line
constexpr int kMaxSfxId = 1023;

struct SfxTable {
    std::map<std::string, SfxEntry> entries;
    // Must be declared after entries, whose end it starts from, and set anew whenever entries is
    // cleared, which invalidates it.
    std::map<std::string, SfxEntry>::iterator next = entries.end();
    int lineCounter = 0; // hands out sample ids; never reset
    std::set<std::string> paused;
};

SfxTable &Table() {
    static SfxTable table;
    return table;
}

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The decimal number at the start of text (sign, digits, fraction, exponent); false when none is there.
bool LeadingNumber(const std::string &text, float &value) {
    size_t i = 0;
    double sign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? -1 : 1;
    double number = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true)
        number = number * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true, scale /= 10)
            number += (text[i] - '0') * scale;
    }
    if (!digits) return false;
    // Only a capital E is looked for, as ReadLine upper-cases the text. -1.5E2 gives -150, while
    // in 12E the letter is ignored and 12 remains.
    if (i < text.size() && text[i] == 'E') {
        size_t j = i + 1;
        int expSign = 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) expSign = text[j++] == '-' ? -1 : 1;
        int exponent = 0;
        bool expDigits = false;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j, expDigits = true)
            exponent = std::min(exponent * 10 + (text[j] - '0'), 400);
        if (expDigits) number *= std::pow(10.0, expSign * exponent);
    }
    value = static_cast<float>(sign * number);
    return true;
}

// The value after the first occurrence of the option's letter, up to the next blank. An option that is
// missing, or whose letter is followed by something that is not a number, keeps its default.
float OptionValue(const std::string &options, char letter, float fallback) {
    const size_t at = options.find(letter);
    if (at == std::string::npos) return fallback;
    // The number must follow its letter directly: V80 gives 80, but V 80 leaves an empty text and
    // so the default.
    const size_t end = options.find_first_of(" \t", at + 1);
    float value = 0;
    return LeadingNumber(options.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1),
                         value)
               ? value
               : fallback;
}

// Stores the first word as the name and reads the rest as options. Blank lines use up no id; a
// repeated name does, and replaces the whole earlier entry.
void ReadLine(SfxTable &table, std::string line) {
    line = ToUpper(line);
    size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    if (start == line.size() || std::all_of(line.begin() + static_cast<long>(start), line.end(), Blank))
        return;
    size_t end = start;
    while (end < line.size() && !Blank(line[end]))
        ++end;
    const std::string name = line.substr(start, end - start);
    while (end < line.size() && (line[end] == ' ' || line[end] == '\t'))
        ++end;
    const std::string options = line.substr(end);

    SfxEntry entry;
    entry.volume = OptionValue(options, 'V', 100);
    // Maps 0 to 100 onto -100 to 100: the default 50 becomes 0 and P75 becomes 50.
    entry.pan = (OptionValue(options, 'P', 50) - 50) * 2;
    entry.musicLevel = OptionValue(options, 'M', -1);
    entry.musicHold = OptionValue(options, 'T', -1);
    entry.sampleId = table.lineCounter++;
    if (table.lineCounter > kMaxSfxId) {
        const std::string text = FormatString("too many sounds in sounds.ini file(max %i)", kMaxSfxId);
        KMiscTools::showMessageBox("error", text.c_str());
    }
    table.entries[name] = entry;
}

bool EffectsOff() {
    return gVideoPlaying || !gSoundRunning;
}

SoundManager *Samples() {
    SoundAppHooks *hooks = GetSoundAppHooks();
    return hooks ? hooks->GetSoundManager() : nullptr;
}

MusicManager *Music() {
    SoundAppHooks *hooks = GetSoundAppHooks();
    return hooks ? hooks->GetMusicManager() : nullptr;
}

std::wstring FileOf(const std::string &name) {
    return L"Res/Sounds/Sfx/" + ToLowerAscii(WidenString(name));
}

// The entry of a name when effects are on and the sample manager exists.
SfxEntry *Playable(const std::string &name, SoundManager *&samples) {
    samples = Samples();
    if (EffectsOff() || !samples) return nullptr;
    auto it = Table().entries.find(ToUpper(name));
    return it == Table().entries.end() ? nullptr : &it->second;
}

// Loads the sample on first use. A failed load leaves the flag false, so the next use tries again.
bool EnsureLoaded(SoundManager &samples, const std::string &name, SfxEntry &entry) {
    if (!entry.loaded)
        entry.loaded =
            samples.LoadSample(entry.sampleId, FileOf(ToUpper(name)), static_cast<int>(entry.volume));
    return entry.loaded;
}

// Both options must be above 0; missing ones are -1, and M0 counts as no lowering rather than as
// silence.
bool Lowers(const SfxEntry &entry) {
    return entry.musicLevel > 0 && entry.musicHold > 0;
}

} // namespace

// Replaces the table, unless effects are off, when the old one stays. An unreadable file leaves it
// empty. Sample ids go on counting from the previous table, so new entries do not repeat the ids
// of the entries dropped here.
void LoadSfxTable(const char *path) {
    if (EffectsOff()) return;
    SfxTable &table = Table();
    table.entries.clear();
    table.next = table.entries.end();
    std::vector<uint8_t> bytes;
    if (!Host::ReadWholeFile(path, bytes)) return;
    std::string line;
    for (uint8_t byte : bytes) {
        line.push_back(static_cast<char>(byte));
        if (byte == '\n' || line.size() == kLineChars) {
            ReadLine(table, line);
            line.clear();
        }
    }
    if (!line.empty()) ReadLine(table, line);
    // Taken after all insertions, so that LoadNextSfx starts at the first name in sorted order.
    table.next = table.entries.begin();
}

// Starts the ids at 0 again, which LoadSfxTable does not; loaded samples are not released here.
void ResetSfxTable() {
    SfxTable &table = Table();
    table.entries.clear();
    table.next = table.entries.end();
    table.lineCounter = 0;
    table.paused.clear();
}

// Handles one entry per call. True means that a step was made, even when the file failed to load,
// so a loop goes on to the next name.
bool LoadNextSfx() {
    SfxTable &table = Table();
    SoundManager *samples = Samples();
    // Without sound nothing can load: report the end, so that a loading loop finishes.
    if (EffectsOff() || !samples || table.next == table.entries.end()) return false;
    const std::string name = table.next->first;
    if (!EnsureLoaded(*samples, name, table.next->second))
        KMiscTools::showMessageBox("Error", ("Can't load " + name).c_str());
    ++table.next;
    return true;
}

void PlaySfx(const std::string &name) {
    SoundManager *samples = nullptr;
    SfxEntry *entry = Playable(name, samples);
    if (!entry) return;
    if (Lowers(*entry))
        if (MusicManager *music = Music()) {
            const int musicVolume = GetSoundAppHooks()->GetMusicVolume();
            // The level is a percentage of the music volume, multiplied before the division
            // because the integers would otherwise give 0: volume 80 with M40 T1.5 gives 80 * 40 /
            // 100 = 32 for 150 steps, then 80 again.
            music->LowerCurrentStream(musicVolume * static_cast<int>(entry->musicLevel) / 100, musicVolume,
                                      static_cast<int>(entry->musicHold * 100));
        }
    if (!EnsureLoaded(*samples, name, *entry)) return;
    samples->SetSamplePanning(entry->sampleId, static_cast<int>(entry->pan));
    samples->SetSampleVolume(entry->sampleId, static_cast<int>(entry->volume));
    samples->PlaySample(entry->sampleId);
}

void LoopSfx(const std::string &name, float fadeInSpeed) {
    SoundManager *samples = nullptr;
    SfxEntry *entry = Playable(name, samples);
    if (!entry) return;
    if (Lowers(*entry))
        if (MusicManager *music = Music())
            music->LowerCurrentStream(static_cast<int>(entry->musicLevel), 100,
                                      static_cast<int>(entry->musicHold * 100));
    if (!EnsureLoaded(*samples, name, *entry)) return;
    samples->SetSamplePanning(entry->sampleId, static_cast<int>(entry->pan));
    samples->SetSampleVolume(entry->sampleId, static_cast<int>(entry->volume));
    samples->LoopSample(entry->sampleId, fadeInSpeed);
}

void FadeOutSfx(const std::string &name, float speed) {
    SoundManager *samples = nullptr;
    if (SfxEntry *entry = Playable(name, samples)) samples->FadeOutLoopingSample(entry->sampleId, speed);
}

bool StopSfx(const std::string &name) {
    SoundManager *samples = nullptr;
    SfxEntry *entry = Playable(name, samples);
    if (!entry || !entry->loaded) return false;
    const bool playing = samples->IsSamplePlaying(entry->sampleId);
    samples->StopSample(entry->sampleId);
    return playing;
}

// Null hands the stop to the sample manager as a whole; a set limits it to loaded table entries
// whose upper-case name is not in the set.
void StopAllSfxExcept(const std::set<std::string> *upperCaseNames) {
    SoundManager *samples = Samples();
    if (EffectsOff() || !samples) return;
    if (!upperCaseNames) {
        samples->StopAllSamples();
        return;
    }
    for (auto &[name, entry] : Table().entries)
        if (entry.loaded && !upperCaseNames->count(name)) samples->StopSample(entry.sampleId);
}

bool IsSfxPlaying(const std::string &name) {
    // Must come before Playable, which finds nothing while effects are off and would turn the
    // answer into false.
    if (EffectsOff()) return true;
    SoundManager *samples = nullptr;
    SfxEntry *entry = Playable(name, samples);
    return entry && entry->loaded && samples->IsSamplePlaying(entry->sampleId);
}

// Works while effects are off too, as it does not go through Playable. The entry keeps its id, and
// the next play loads the sample again.
void ReleaseIdleSfx() {
    SoundManager *samples = Samples();
    if (!samples) return;
    for (auto &[name, entry] : Table().entries) {
        if (!entry.loaded || samples->IsSamplePlaying(entry.sampleId)) continue;
        samples->ReleaseSample(entry.sampleId);
        entry.loaded = false;
    }
}

void PauseSfx(const std::string &name, bool pause) {
    SoundManager *samples = nullptr;
    SfxEntry *entry = Playable(name, samples);
    if (entry && entry->loaded) samples->PauseSample(entry->sampleId, pause);
}

void PauseAllSfx(bool pause) {
    SfxTable &table = Table();
    SoundManager *samples = Samples();
    if (!pause) {
        for (const std::string &name : table.paused)
            PauseSfx(name, false);
        return;
    }
    table.paused.clear();
    if (!samples) return;
    for (auto &[name, entry] : table.entries) {
        if (!entry.loaded || !samples->IsSamplePlaying(entry.sampleId)) continue;
        // Remembers just the sounds that were playing, so that the resume leaves others alone.
        // Names are kept rather than iterators, so the set outlives a table reload, and PauseSfx
        // skips names it can't find.
        table.paused.insert(name);
        PauseSfx(name, true);
    }
}

// Answers even while effects are off. The pointer holds until LoadSfxTable or ResetSfxTable clears
// the entries.
const SfxEntry *FindSfx(const std::string &name) {
    const auto it = Table().entries.find(ToUpper(name));
    return it == Table().entries.end() ? nullptr : &it->second;
}

} // namespace Mire
