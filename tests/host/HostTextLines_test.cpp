// The system's message box shows each line of its text as one line however wide: the text is broken
// into lines of a width in columns, at spaces, inside a word longer than a line at its separators, and
// anywhere as a last resort, without losing anything or splitting a character.
#include "host/HostSystem.h"
#include "host/HostTextLines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Whether the broken text is the text with newlines that took the place of spaces or were inserted, and
// nothing else: walking both, a newline of the broken text matches the text's own newline or a space,
// or else it was inserted (never before a space, which the break would have taken instead).
bool GivesTheTextBack(const std::string &text, const std::string &broken) {
    size_t i = 0;
    for (const char c : broken) {
        if (i < text.size() && (c == text[i] || (c == '\n' && text[i] == ' ')))
            ++i;
        else if (c != '\n' || (i < text.size() && text[i] == ' '))
            return false;
    }
    return i == text.size();
}

// Every line within the columns, and the text given back.
void ExpectFitsAndKeepsTheText(const std::string &text, const std::string &broken, size_t columns) {
    for (const std::string &line : Lines(broken))
        EXPECT_LE(Host::TextColumns(line), columns) << "\"" << line << "\"";
    EXPECT_TRUE(GivesTheTextBack(text, broken)) << broken;
}

TEST(HostTextLines, ColumnsCountCharactersAndWideOnesTwice) {
    const struct {
        const char *text;
        size_t columns;
    } cases[] = {
        {"", 0},
        {"abc /x", 6},
        {"\xC3\xA9t\xC3\xA9", 3},        // "été": two-byte characters
        {"\xE4\xB8\xAD\xE6\x96\x87", 4}, // two CJK ideographs
        {"\xF0\x9F\x98\x80!", 3},        // an emoji of four bytes
        {"a\xFF\xC3z", 4},               // bytes that are no UTF-8 character
    };
    for (const auto &c : cases)
        EXPECT_EQ(Host::TextColumns(c.text), c.columns) << c.text;
}

TEST(HostTextLines, BreaksAtSpacesThenSeparatorsThenAnywhere) {
    const struct {
        const char *name;
        std::string text;
        std::string broken; // at 10 columns
    } cases[] = {
        {"empty", "", ""},
        {"fits", "one two", "one two"},
        {"exactly a line", "abcdefghij", "abcdefghij"},
        {"at the last space that fits", "one two three four", "one two\nthree four"},
        {"a space just past the line", "abcdefghij klm", "abcdefghij\nklm"},
        {"the text's own newlines stay", "one two three\n\nfour", "one two\nthree\n\nfour"},
        {"a run of spaces", "ab            cd", "ab        \n   cd"},
        {"a path at its separators", "saved to '/home/player/saves/slot1.sav'",
         "saved to\n'/home/\nplayer/\nsaves/\nslot1.sav'"},
        {"backslashes", "C:\\Users\\player\\Saves\\slot_one.sav",
         "C:\\Users\\\nplayer\\\nSaves\\\nslot_one.s\nav"},
        {"a separator that starts the line doesn't end it", "/abcdefghijklmn", "/abcdefghi\njklmn"},
        {"a word without separators", "abcdefghijklmnopqrstuvwxyz", "abcdefghij\nklmnopqrst\nuvwxyz"},
        {"two-byte characters",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9\xC3"
         "\xA9"},
        {"wide characters take two columns",
         "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87",
         "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\n\xE6\x96\x87\xE4\xB8\xAD\xE6\x96"
         "\x87"},
        {"a wide character that would straddle the line", "abcdefghi\xE4\xB8\xAD", "abcdefghi\n\xE4\xB8\xAD"},
        {"bytes that are no character", "abcdefghi\xFF\xFEz", "abcdefghi\xFF\n\xFEz"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string broken = Host::BreakIntoLines(c.text, 10);
        EXPECT_EQ(broken, c.broken);
        ExpectFitsAndKeepsTheText(c.text, broken, 10);
    }
}

// The game's own boxes with the paths of a player's files, at the system box's width.
TEST(HostTextLines, TheGamesBoxesWithPathsFitTheSystemBox) {
    const std::string folder = "/home/player/.local/share/Quibworks/VeilOfQuorn_Mirethorne_ce/1.0";
    const std::string texts[] = {
        "The game could not be saved to '" + folder +
            "/users/User_1_Slot_4.xml'. Your previous save is kept; the game tries again at the next save.",
        "The saved game in '" + folder +
            "/users/User_1.xml' is damaged, and its backup could not restore it. "
            "It was moved to '" +
            folder +
            "/users/removed/1-20260312-101500'; this part of the game starts again from its beginning.",
    };
    for (const std::string &text : texts) {
        const std::string broken = Host::BreakIntoLines(text, Host::kMessageBoxColumns);
        EXPECT_GT(Lines(broken).size(), 2u);
        ExpectFitsAndKeepsTheText(text, broken, Host::kMessageBoxColumns);
    }
}

} // namespace
