/*
 * Keeps the journal in game variables: a state for each note id, a count of arrivals and a note id
 * for each arrival index. AddNote writes the index, the count and then the state, and
 * GetAddedNotes reads the list back, dropping entries that do not fit. State changes go out
 * through Notify to the listener set, which, like the animation flag, is shared by the whole
 * process.
 */
#include "gameui/Journal.h"

#include "framework/MireProfile.h"
#include "gameui/JournalContent.h"
#include "media/MireSfxTable.h"
#include "platform/MireString.h"

#include <algorithm>
#include <set>
#include <vector>

namespace Mire {

namespace {

std::set<JournalSystem::JournalSystemListener *> gListeners;
bool gNoteAnimation = true;

std::wstring NumberedKey(const char *format, int number) {
    return WidenString(FormatString(format, number));
}

// A listener may remove itself (or another) while it is told.
void Notify(void (JournalSystem::JournalSystemListener::*operation)()) {
    // The copy keeps the loop valid when the set changes, and the membership check skips a
    // listener that an earlier one removed.
    const std::vector<JournalSystem::JournalSystemListener *> snapshot(gListeners.begin(), gListeners.end());
    for (JournalSystem::JournalSystemListener *listener : snapshot)
        if (gListeners.count(listener)) (listener->*operation)();
}

} // namespace

int Journal::GetNoteState(int noteId) {
    return GetGameVarInt(NumberedKey("JOURNAL_NOTE_%d", noteId), 0);
}

void Journal::SetNoteState(int noteId, int state) {
    SetGameVarInt(NumberedKey("JOURNAL_NOTE_%d", noteId), state);
    Notify(&JournalSystem::JournalSystemListener::OnNoteStatesChanged);
}

// The profile's check value covers only the low 16 bits of a number, so a damaged file can claim
// any count: the journal never holds more notes than it has.
int Journal::GetAddedNotesCount() {
    return std::clamp(GetGameVarInt(L"JOURNAL_ADDED_NOTES_COUNT", 0), 0, JournalContent::kNoteCount);
}

std::vector<int> Journal::GetAddedNotes() {
    std::vector<int> notes;
    std::vector<bool> seen(JournalContent::kNoteCount, false);
    const int count = GetAddedNotesCount();
    for (int i = 0; i < count; ++i) {
        const int note = GetNoteByAddIndex(i);
        // A count of 4 with stored ids 5, 5, 80, 7 gives 5, 7: the repeat and the id out of range
        // are skipped.
        if (note < 0 || note >= JournalContent::kNoteCount || seen[size_t(note)]) continue;
        seen[size_t(note)] = true;
        notes.push_back(note);
    }
    return notes;
}

int Journal::GetNoteByAddIndex(int index) {
    return GetGameVarInt(NumberedKey("JOURNAL_NOTE_BY_ADD_INDEX_%d", index), 0);
}

void Journal::SetNoteByAddIndex(int index, int noteId) {
    SetGameVarInt(NumberedKey("JOURNAL_NOTE_BY_ADD_INDEX_%d", index), noteId);
}

void Journal::AddNote(int noteId, bool playSound) {
    // Set before any notification, so that a listener asking IsNoteAnimationEnabled gets the
    // answer for this note.
    gNoteAnimation = playSound;
    if (GetNoteState(noteId) == kNoteAbsent) {
        if (playSound) PlaySfx("misc/note_add");
        const int count = GetAddedNotesCount();
        SetNoteByAddIndex(count, noteId);
        SetGameVarInt(L"JOURNAL_ADDED_NOTES_COUNT", count + 1);
        // Comes after the list and the count because it already notifies: a listener reading
        // GetAddedNotes then finds the new note.
        SetNoteState(noteId, kNoteNew);
        Notify(&JournalSystem::JournalSystemListener::OnNoteAdded);
    }
    gNoteAnimation = true;
}

void Journal::MarkNoteNew(int noteId) {
    if (GetNoteState(noteId) == kNoteAbsent) return;
    gNoteAnimation = true;
    PlaySfx("misc/note_add");
    SetNoteState(noteId, kNoteNew);
    Notify(&JournalSystem::JournalSystemListener::OnNoteAdded);
}

void Journal::AddListener(JournalSystem::JournalSystemListener *listener) {
    gListeners.insert(listener);
}

void Journal::RemoveListener(JournalSystem::JournalSystemListener *listener) {
    gListeners.erase(listener);
}

void Journal::SetNoteAnimationEnabled(bool on) {
    gNoteAnimation = on;
}

bool Journal::IsNoteAnimationEnabled() {
    return gNoteAnimation;
}

} // namespace Mire
