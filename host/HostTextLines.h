// Text broken into lines of a given width in columns, for the system's message box, which shows each
// line of its text as one line however wide it is. Pure functions, any thread; texts are UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace Host {

// Columns the text takes on one line: two for a wide (East Asian) character, none for a combining mark
// (which a font draws on the character before it), one for any other character, and one for a byte that
// is not part of a UTF-8 character.
size_t TextColumns(const std::string &text);

// The text with a newline wherever a line would take more than the columns (at least 2). A line ends at
// its last space that leaves it within them, and that space becomes the newline. A word longer than a
// line is broken after its last separator ('/' or '\\') that fits, or failing one after its last
// character that fits, and there a newline is inserted. The text's own newlines stay and nothing else
// changes, so the text comes back when each newline that took a space's place is made a space again and
// each inserted one is dropped. A character is never split, nor parted from the combining marks after
// it (a space with marks on it is no place to break). Time and memory grow linearly with the text.
std::string BreakIntoLines(const std::string &text, size_t columns);

} // namespace Host
