// Mire::JournalContent: what each of the journal's 73 notes shows on its page, in the order the journal
// window builds it. Positions are in left-page coordinates; the window moves them onto the page it
// builds. Plain data, read-only, no scene objects.
#pragma once

#include <vector>

namespace Mire {

// One subtitle of a movie replay: an empty key is a pause without subtitle; the cue comes at cueTime
// seconds (-1: at the phrase's end).
struct JournalPhrase {
    const char *key;
    float duration;
    float cueTime;
};

struct JournalMovieContent {
    const char *movieFile;
    const char *soundTrack;
    // Movie rectangle: centre and size.
    float x, y, width, height;
    std::vector<JournalPhrase> phrases;
};

struct JournalPageElement {
    enum Kind { kTitle, kText, kPicture, kMovie };
    Kind kind = kTitle;
    // Text key, picture image id or movie preview image id.
    const char *id = "";
    // Centre (a title's x is its offset from the page origin), width, height (pictures).
    float x = 0, y = 0, width = 0, height = 0;
    // Text style; no font means "FONT_Arial18" with line spacing 2 and the default colour.
    const char *font = nullptr;
    float fontSize = 0;
    bool hasColor = false;
    int red = 0, green = 0, blue = 0;
    float rotation = 0;
    // 0: the font's own.
    float lineSpacing = 0;
    // Object layer of a picture; -1 keeps the element's own.
    int layer = -1;
    const JournalMovieContent *movie = nullptr;
};

class JournalContent {
public:
    static constexpr int kNoteCount = 73;
    // The page of the note; empty outside 0..72.
    static const std::vector<JournalPageElement> &GetNotePage(int noteId);
    // The voice of a replayed movie's subtitle key, or null for a key without one.
    static const char *GetMovieVoice(const char *phraseKey);
};

} // namespace Mire
