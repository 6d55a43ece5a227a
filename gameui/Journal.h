// Mire::Journal: the registry of the journal's notes (ids 0..72): which the player has, in which order
// they arrived and which are unread, kept in game variables of the current profile, and the
// process-wide set of listeners (the journal buttons) told of every change. Owns no scene objects; main
// thread only.
#pragma once

#include <vector>

namespace Mire {

class JournalSystem {
public:
    class JournalSystemListener {
    public:
        virtual ~JournalSystemListener() = default;
        virtual void OnNoteStatesChanged() {}
        // A note arrived, new or made new again.
        virtual void OnNoteAdded() {}
    };
};

class Journal {
public:
    enum NoteState : int { kNoteAbsent = 0, kNoteNew = 1, kNoteRead = 2 };

    static int GetNoteState(int noteId);
    static void SetNoteState(int noteId, int state);
    static int GetAddedNotesCount();
    // The notes in their order of arrival: each note of the journal once, whatever the profile says.
    static std::vector<int> GetAddedNotes();
    static int GetNoteByAddIndex(int index);
    static void SetNoteByAddIndex(int index, int noteId);
    // Adds a note once; a note already in the journal changes nothing.
    static void AddNote(int noteId, bool playSound);
    // Makes a note of the journal new again; nothing for a note not in it.
    static void MarkNoteNew(int noteId);
    // Listeners are not owned; a second insertion of one changes nothing.
    static void AddListener(JournalSystem::JournalSystemListener *listener);
    static void RemoveListener(JournalSystem::JournalSystemListener *listener);
    // Off only while a note is added without sound: the journal button leaves its letter fall out.
    static void SetNoteAnimationEnabled(bool on);
    static bool IsNoteAnimationEnabled();
};

} // namespace Mire
