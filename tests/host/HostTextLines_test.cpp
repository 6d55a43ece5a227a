// The system's message box shows each line of its text as one line however wide: the text is broken
// into lines of a width in columns, at spaces, inside a word longer than a line at its separators, and
// anywhere as a last resort, without losing anything, splitting a character or parting it from its marks.
#include "host/HostSystem.h"
#include "host/HostTextLines.h"
#include "host/HostUtf8.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Columns of the one character.
size_t ColumnsOf(char32_t character) {
    return Host::TextColumns(Host::WideToUtf8(std::wstring(1, static_cast<wchar_t>(character))));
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
        {"e\u0301", 1},                  // a letter and its combining accent
        {"\u05E9\u05C1\u05B8", 1},       // a Hebrew letter with two points
        {"\u304B\u3099", 2},             // a kana with its combining voiced mark, inside a wide block
    };
    for (const auto &c : cases)
        EXPECT_EQ(Host::TextColumns(c.text), c.columns) << c.text;
}

// One character of each block East Asian Width calls wide or full-width, narrow ones just beside them,
// and combining marks, which a font draws on the character before them.
TEST(HostTextLines, ColumnsOfEachWideBlockAndOfMarks) {
    const struct {
        char32_t character;
        size_t columns;
        const char *what;
    } cases[] = {
        {0x1100, 2, "Hangul leading consonant"},
        {0x1160, 1, "Hangul vowel, after the wide consonants"},
        {0x231A, 2, "watch"},
        {0x2329, 2, "left-pointing angle bracket"},
        {0x23E9, 2, "fast-forward button"},
        {0x23F0, 2, "alarm clock"},
        {0x23F1, 1, "stopwatch, narrow"},
        {0x23F3, 2, "hourglass with flowing sand"},
        {0x25FD, 2, "white medium small square"},
        {0x2614, 2, "umbrella with rain drops"},
        {0x2648, 2, "Aries"},
        {0x267F, 2, "wheelchair symbol"},
        {0x2693, 2, "anchor"},
        {0x26A1, 2, "high voltage"},
        {0x26AA, 2, "medium white circle"},
        {0x26BD, 2, "soccer ball"},
        {0x26C4, 2, "snowman without snow"},
        {0x26CE, 2, "Ophiuchus"},
        {0x26D4, 2, "no entry"},
        {0x26EA, 2, "church"},
        {0x26F2, 2, "fountain"},
        {0x26F5, 2, "sailboat"},
        {0x26FA, 2, "tent"},
        {0x26FD, 2, "fuel pump"},
        {0x2705, 2, "check mark button"},
        {0x270A, 2, "raised fist"},
        {0x2728, 2, "sparkles"},
        {0x274C, 2, "cross mark"},
        {0x274E, 2, "cross mark button"},
        {0x2753, 2, "question mark ornament"},
        {0x2757, 2, "exclamation mark symbol"},
        {0x2795, 2, "heavy plus sign"},
        {0x27B0, 2, "curly loop"},
        {0x27BF, 2, "double curly loop"},
        {0x2B1B, 2, "black large square"},
        {0x2B50, 2, "white medium star"},
        {0x2B55, 2, "heavy large circle"},
        {0x2E80, 2, "CJK radical"},
        {0x3000, 2, "ideographic space"},
        {0x3042, 2, "hiragana a"},
        {0x30A2, 2, "katakana a"},
        {0x3400, 2, "CJK extension A"},
        {0x4E2D, 2, "CJK ideograph"},
        {0xA000, 2, "Yi syllable"},
        {0xA960, 2, "Hangul Jamo Extended-A"},
        {0xA984, 1, "Javanese letter, past Hangul Jamo Extended-A"},
        {0xAC00, 2, "Hangul syllable ga"},
        {0xD7A3, 2, "last Hangul syllable"},
        {0xF900, 2, "CJK compatibility ideograph"},
        {0xFE10, 2, "vertical comma"},
        {0xFE70, 1, "Arabic form, past the small forms"},
        {0xFE30, 2, "CJK compatibility form"},
        {0xFE50, 2, "small comma"},
        {0xFE6B, 2, "small commercial at"},
        {0xFF01, 2, "full-width exclamation mark"},
        {0xFF21, 2, "full-width A"},
        {0xFF60, 2, "full-width right white parenthesis"},
        {0xFF61, 1, "halfwidth ideographic full stop"},
        {0xFF71, 1, "halfwidth katakana a"},
        {0xFF9F, 1, "halfwidth katakana semi-voiced mark"},
        {0xFFE0, 2, "full-width cent sign"},
        {0xFFE8, 1, "halfwidth forms light vertical"},
        {0x16FE0, 2, "Tangut iteration mark"},
        {0x17000, 2, "Tangut ideograph"},
        {0x18800, 2, "Tangut component"},
        {0x18B00, 2, "Khitan small script character"},
        {0x18D00, 2, "Tangut supplement ideograph"},
        {0x1AFF0, 2, "katakana minnan tone"},
        {0x1B001, 2, "hentaigana"},
        {0x1B132, 2, "small kana extension"},
        {0x1B170, 2, "Nushu character"},
        {0x1F004, 2, "mahjong tile red dragon"},
        {0x1F0CF, 2, "playing card black joker"},
        {0x1F18E, 2, "negative squared AB"},
        {0x1F191, 2, "squared CL"},
        {0x1F200, 2, "square hiragana hoka"},
        {0x1F300, 2, "cyclone"},
        {0x1F600, 2, "grinning face"},
        {0x1F680, 2, "rocket"},
        {0x1F7E0, 2, "large orange circle"},
        {0x1F7F0, 2, "heavy equals sign"},
        {0x1F90C, 2, "pinched fingers"},
        {0x1FA70, 2, "ballet shoes"},
        {0x20000, 2, "CJK extension B"},
        {0x30000, 2, "CJK extension G"},
        {0x0300, 0, "combining grave accent"},
        {0x0489, 0, "combining Cyrillic millions sign (enclosing)"},
        {0x0941, 0, "Devanagari vowel sign u"},
        {0x1AB0, 0, "combining doubled circumflex accent"},
        {0x1DC0, 0, "combining dotted grave accent"},
        {0x200D, 0, "zero-width joiner"},
        {0x20D0, 0, "combining left harpoon above"},
        {0x20DD, 0, "combining enclosing circle"},
        {0xFE0F, 0, "variation selector 16"},
        {0xFE20, 0, "combining ligature left half"},
        {0xE0100, 0, "variation selector 17"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColumnsOf(c.character), c.columns) << c.what;
}

// Both ends of each range of characters East Asian Width calls wide or full-width (the blocks of them
// whole where the block holds little else), and the characters just outside: narrow, unless a mark or
// in the next wide range. A range cut short at either end fails here.
TEST(HostTextLines, ColumnsAtBothEndsOfEachWideRange) {
    const struct {
        char32_t first, last;
        size_t before, after; // columns of first - 1 and of last + 1
        const char *what;
    } cases[] = {
        {0x1100, 0x115F, 1, 1, "Hangul leading consonants"},
        {0x231A, 0x231B, 1, 1, "watch, hourglass"},
        {0x2329, 0x232A, 1, 1, "angle brackets"},
        {0x23E9, 0x23EC, 1, 1, "fast buttons"},
        {0x23F0, 0x23F0, 1, 1, "alarm clock"},
        {0x23F3, 0x23F3, 1, 1, "hourglass with flowing sand"},
        {0x25FD, 0x25FE, 1, 1, "medium small squares"},
        {0x2614, 0x2615, 1, 1, "umbrella with rain drops, hot beverage"},
        {0x2648, 0x2653, 1, 1, "zodiac signs"},
        {0x267F, 0x267F, 1, 1, "wheelchair symbol"},
        {0x2693, 0x2693, 1, 1, "anchor"},
        {0x26A1, 0x26A1, 1, 1, "high voltage"},
        {0x26AA, 0x26AB, 1, 1, "medium circles"},
        {0x26BD, 0x26BE, 1, 1, "soccer ball, baseball"},
        {0x26C4, 0x26C5, 1, 1, "snowman, sun behind cloud"},
        {0x26CE, 0x26CE, 1, 1, "Ophiuchus"},
        {0x26D4, 0x26D4, 1, 1, "no entry"},
        {0x26EA, 0x26EA, 1, 1, "church"},
        {0x26F2, 0x26F3, 1, 1, "fountain, flag in hole"},
        {0x26F5, 0x26F5, 1, 1, "sailboat"},
        {0x26FA, 0x26FA, 1, 1, "tent"},
        {0x26FD, 0x26FD, 1, 1, "fuel pump"},
        {0x2705, 0x2705, 1, 1, "check mark button"},
        {0x270A, 0x270B, 1, 1, "raised fist, raised hand"},
        {0x2728, 0x2728, 1, 1, "sparkles"},
        {0x274C, 0x274C, 1, 1, "cross mark"},
        {0x274E, 0x274E, 1, 1, "cross mark button"},
        {0x2753, 0x2755, 1, 1, "question and exclamation ornaments"},
        {0x2757, 0x2757, 1, 1, "exclamation mark symbol"},
        {0x2795, 0x2797, 1, 1, "heavy plus, minus, division"},
        {0x27B0, 0x27B0, 1, 1, "curly loop"},
        {0x27BF, 0x27BF, 1, 1, "double curly loop"},
        {0x2B1B, 0x2B1C, 1, 1, "large squares"},
        {0x2B50, 0x2B50, 1, 1, "white medium star"},
        {0x2B55, 0x2B55, 1, 1, "heavy large circle"},
        {0x2E80, 0x303E, 1, 1, "CJK radicals to CJK symbols and punctuation"},
        {0x3041, 0x33FF, 1, 2, "hiragana to CJK compatibility"},
        {0x3400, 0x4DBF, 2, 1, "CJK extension A"},
        {0x4E00, 0x9FFF, 1, 2, "CJK unified ideographs"},
        {0xA000, 0xA4CF, 2, 1, "Yi syllables and radicals"},
        {0xA960, 0xA97C, 1, 1, "Hangul Jamo Extended-A"},
        {0xAC00, 0xD7A3, 1, 1, "Hangul syllables"},
        {0xF900, 0xFAFF, 1, 1, "CJK compatibility ideographs"},
        {0xFE10, 0xFE19, 0, 1, "vertical forms, after the variation selectors"},
        {0xFE30, 0xFE4F, 0, 2, "CJK compatibility forms, after the combining half marks"},
        {0xFE50, 0xFE6B, 2, 1, "small form variants"},
        {0xFF00, 0xFF60, 1, 1, "full-width forms"},
        {0xFFE0, 0xFFE6, 1, 1, "full-width signs"},
        {0x16FE0, 0x16FFF, 1, 2, "ideographic symbols and punctuation"},
        {0x17000, 0x18AFF, 2, 2, "Tangut and its components"},
        {0x18B00, 0x18CFF, 2, 2, "Khitan small script"},
        {0x18D00, 0x18D08, 2, 1, "Tangut supplement"},
        {0x1AFF0, 0x1B16F, 1, 2, "kana extensions and supplement"},
        {0x1B170, 0x1B2FF, 2, 1, "Nushu"},
        {0x1F004, 0x1F004, 1, 1, "mahjong tile red dragon"},
        {0x1F0CF, 0x1F0CF, 1, 1, "playing card black joker"},
        {0x1F18E, 0x1F18E, 1, 1, "negative squared AB"},
        {0x1F191, 0x1F19A, 1, 1, "squared CL to squared VS"},
        {0x1F200, 0x1F2FF, 1, 2, "enclosed ideographic supplement"},
        {0x1F300, 0x1F64F, 2, 1, "miscellaneous symbols and pictographs, emoticons"},
        {0x1F680, 0x1F6FF, 1, 1, "transport and map symbols"},
        {0x1F7E0, 0x1F7EB, 1, 1, "large coloured circles and squares"},
        {0x1F7F0, 0x1F7F0, 1, 1, "heavy equals sign"},
        {0x1F900, 0x1F9FF, 1, 1, "supplemental symbols and pictographs"},
        {0x1FA70, 0x1FAFF, 1, 1, "symbols and pictographs extended-A"},
        {0x20000, 0x3FFFD, 1, 1, "the supplementary and tertiary ideographic planes"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ColumnsOf(c.first), 2u) << c.what << ": first";
        EXPECT_EQ(ColumnsOf(c.last), 2u) << c.what << ": last";
        EXPECT_EQ(ColumnsOf(c.first - 1), c.before) << c.what << ": before the first";
        EXPECT_EQ(ColumnsOf(c.last + 1), c.after) << c.what << ": after the last";
    }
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
        {"and the line after it", "abcdefghij klmnopqrstu", "abcdefghij\nklmnopqrst\nu"},
        {"a space that starts a line doesn't end it", "abcdefghij  klmnopqrstu",
         "abcdefghij\n klmnopqrs\ntu"},
        {"the text's own newlines stay", "one two three\n\nfour", "one two\nthree\n\nfour"},
        {"a run of spaces", "ab            cd", "ab        \n   cd"},
        {"a path at its separators", "saved to '/home/player/saves/slot1.sav'",
         "saved to\n'/home/\nplayer/\nsaves/\nslot1.sav'"},
        {"backslashes", "C:\\Users\\player\\Saves\\slot_one.sav",
         "C:\\Users\\\nplayer\\\nSaves\\\nslot_one.s\nav"},
        {"a separator that starts the line doesn't end it", "/abcdefghijklmn", "/abcdefghi\njklmn"},
        {"nor one that starts a later line", "abcdefgh /ijklmnopqrs", "abcdefgh\n/ijklmnopq\nrs"},
        {"a separator past the line's last space ends the next", "ab cd/efghijklmn", "ab\ncd/\nefghijklmn"},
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

// A letter and the combining marks after it are one character on screen: a line never ends between
// them, and the marks take no columns.
TEST(HostTextLines, MarksStayOnTheirLettersLine) {
    std::string accented;
    for (int i = 0; i < 60; ++i)
        accented += "e\u0301";
    const struct {
        const char *name;
        std::string text;
        size_t columns;
        std::string broken;
    } cases[] = {
        {"marks on the line's last letter", "abcdefghij\u0301\u0323klm", 10, "abcdefghij\u0301\u0323\nklm"},
        {"sixty accented letters fill a line", accented, 60, accented},
        {"a line past them", accented + "x", 60, accented + "\nx"},
        {"at a space", "one tw\u00F6\u0301 three", 10, "one tw\u00F6\u0301\nthree"},
        {"a variation selector on an emoji", "abcdefgh\U0001F600\uFE0Fx", 10, "abcdefgh\U0001F600\uFE0F\nx"},
        {"a mark on a separator", "abcdefgh/\u20E5ijk", 10, "abcdefgh/\u20E5\nijk"},
        {"a mark on a space is no place to break", "abcdefgh \u0301xyz", 10, "abcdefgh \u0301x\nyz"},
        {"a mark with no letter before it", "\u0301abcdefghijk", 10, "\u0301abcdefghij\nk"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string broken = Host::BreakIntoLines(c.text, c.columns);
        EXPECT_EQ(broken, c.broken);
        ExpectFitsAndKeepsTheText(c.text, broken, c.columns);
    }
}

// A megabyte in one line, however it breaks, comes back as its lines, each as full as it may be. Were each
// line counted again from its start to the text's end, as once, this would take minutes.
TEST(HostTextLines, AMegabyteBreaksIntoItsLines) {
    const struct {
        const char *name;
        std::string piece;
        std::string between; // what joins the pieces; a space becomes the newline
        size_t perLine;      // pieces on a line of 60 columns
    } cases[] = {
        {"one long word", "a", "", 60},
        {"a long path", "folder/", "", 8},
        {"words", "word", " ", 12},
        {"wide characters", "\u4E2D", "", 30},
        {"letters with marks", "e\u0301", "", 60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string line = c.piece;
        for (size_t i = 1; i < c.perLine; ++i)
            line += c.between + c.piece;
        std::string text, lines;
        while (text.size() < (1u << 20)) {
            text += (text.empty() ? "" : c.between) + line;
            lines += (lines.empty() ? "" : "\n") + line;
        }
        const std::string broken = Host::BreakIntoLines(text, 60);
        const auto differ = std::mismatch(broken.begin(), broken.end(), lines.begin(), lines.end());
        EXPECT_TRUE(differ.first == broken.end() && differ.second == lines.end())
            << "differs at byte " << differ.first - broken.begin() << " of " << broken.size() << ", not "
            << lines.size() << ": \"" << std::string(differ.first, broken.end()).substr(0, 80) << "\"";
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
