/*
 * Checks how text is broken into lines, aligned, justified, measured and hit-tested, using a fake
 * face with simple widths so that expected positions can be worked out by hand. A test sets the
 * index or places it needs in a Layout and calls run, which passes the text to
 * KTextLayout::layoutLines. That calls back into FixedFace for widths and drawing, and the face
 * records the lines it is given. The tests then compare these lines, the returned number and the
 * updated index and places. Recorded lines are not cleared between runs, so each run here has its
 * own Layout.
 */
#include "platform/KTextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fixed-width face: every character is 10 pixels wide plus the spacing, 'i' is 5.
class FixedFace : public KTextLayoutFace {
public:
    // Keeps the extra space in force when the line was drawn, since the layout sets the face's
    // value back to 0 at its end.
    struct Line {
        std::u32string text;
        int x;
        int y;
        float spacing;
        float extraSpace;
    };
    std::vector<Line> lines;
    float extraSpace = 0;
    // Starts at -2, which is no character index, and is overwritten by each clipped line, so the
    // last one drawn decides it.
    long lastCursor = -2;

    static float Advance(uint32_t c) { return c == 0 ? 0 : c == 'i' ? 5 : 10; }

    // Spacing is added after every character, the last one included, and extraSpace is left out,
    // so widening the spaces doesn't change a measured width.
    float getStringWidth(const void *text, float spacing, float scale, long encoding) override {
        EXPECT_EQ(encoding, K_TEXT_UTF32);
        float sum = 0;
        for (const uint32_t *p = static_cast<const uint32_t *>(text); *p; ++p)
            sum += Advance(*p) + spacing;
        return sum * scale;
    }
    float getCharWidth(uint32_t c, float spacing) override { return c ? Advance(c) + spacing : 0; }
    float getCharXOffset(uint32_t) override { return 0; }
    void drawStringFromLeft(const void *text, int x, int y, float spacing, long) override {
        // The text is copied up to its zero, so the record doesn't depend on the caller's buffer
        // afterwards.
        lines.push_back({static_cast<const char32_t *>(text), x, y, spacing, extraSpace});
    }
    void drawStringClipped(const void *text, int clipLeft, int, int, int, int, int yOffset, float spacing,
                           long cursorIndex, KTextCursorCallback, void *, long) override {
        lines.push_back({static_cast<const char32_t *>(text), clipLeft, yOffset, spacing, extraSpace});
        lastCursor = cursorIndex;
    }
    bool getCharPositionF(const void *text, float x, float, float xOffset, float spacing, long index,
                          float *left, float *right, long) override {
        float pen = x + xOffset;
        long i = 0;
        for (const uint32_t *p = static_cast<const uint32_t *>(text);; ++p, ++i) {
            // Tested before the terminator, so the index just past the last character is valid and
            // gets a width of 10: in "ab", index 2 spans 20 to 30. Index 3 fails and leaves left
            // and right untouched.
            if (i == index) {
                *left = pen;
                *right = pen + (*p ? Advance(*p) : 10);
                return true;
            }
            if (!*p) return false;
            pen += Advance(*p) + spacing;
        }
    }
    long hitTestCharF(const void *text, float x, float, float xOffset, float spacing, float pointX,
                      bool clamp, long) override {
        float pen = x + xOffset;
        long i = 0;
        for (const uint32_t *p = static_cast<const uint32_t *>(text); *p; ++p, ++i) {
            // The right edge belongs to the next character, so in "ef" a point at 10 hits 'f'. A
            // point in the spacing or outside the text hits nothing; with clamp it then gives the
            // text's length, even when it lies left of the start.
            if (pointX >= pen && pointX < pen + Advance(*p)) return i;
            pen += Advance(*p) + spacing;
        }
        return clamp ? i : -1;
    }
    void setExtraSpaceWidth(float width) override { extraSpace = width; }
};

struct Layout {
    FixedFace face;
    long index = 0;
    KTextLayoutPlaces places;
    float result = 0;

    Layout &run(const std::u32string &text, float width, long alignment, long mode = KTextLayout::MODE_DRAW,
                float bottom = 1000) {
        // The box starts at 0, 0. Lines are 20 high with 5 between them, so their tops are 25
        // apart. index and places are read as well as written, depending on the mode.
        result = KTextLayout::layoutLines(&face, K_TEXT_UTF32, text.c_str(), 0, 0, width, bottom, alignment,
                                          0, 0, 0, 20, 5, mode, index, nullptr, nullptr, places);
        return *this;
    }
    std::vector<std::u32string> texts() const {
        std::vector<std::u32string> out;
        for (const auto &l : face.lines)
            out.push_back(l.text);
        return out;
    }
};

using Lines = std::vector<std::u32string>;

struct BreakCase {
    const char *name;
    std::u32string text;
    float width;
    long alignment;
    Lines lines;
};

TEST(KTextLayout, BreaksLines) {
    // In the first case "ab cd" takes 50 and its space 60, so 'e' no longer fits and the space is
    // dropped. With alignment 5 the space stays at the end of the line when it fits, and at width
    // 50 it moves to the next line.
    const BreakCase cases[] = {
        {"spaces are dropped at a break", U"ab cd ef", 60, 0, {U"ab cd", U"ef"}},
        {"alignment 5 keeps them", U"ab cd ef", 60, 5, {U"ab cd ", U"ef"}},
        {"alignment 5 starts a line with a space", U"ab cd ef", 50, 5, {U"ab cd", U" ef"}},
        {"a long first word keeps its paragraph", U"abcdefgh ij", 30, 0, {U"abcdefgh ij"}},
        {"narrower than one character", U"abc\nde", 5, 4, {U"abc", U"de"}},
        {"break-anywhere from alignment 4", U"abcdefg", 40, 4, {U"abcd", U"efg"}},
        {"a typographic apostrophe turns on break-anywhere",
         U"don\u2019tstopnow",
         50,
         0,
         {U"don\u2019t", U"stopn", U"ow"}},
        {"Latin text alone does not", U"dontstopnow", 50, 0, {U"dontstopnow"}},
        {"Japanese breaks anywhere",
         U"\u3042\u3044\u3046\u3048\u3002\u304B\u304D",
         40,
         0,
         {U"\u3042\u3044\u3046\u3048", U"\u3002\u304B\u304D"}},
        {"two line feeds give an empty line", U"a\n\nb", 100, 0, {U"a", U"", U"b"}},
        {"a final line feed gives one more line", U"a\n", 100, 0, {U"a", U""}},
        {"control characters and the mark are left out", U"a\tb\r\uFEFFc", 100, 0, {U"abc"}},
        {"an empty text is one empty line", U"", 100, 0, {U""}},
        {"leading spaces on the first line", U"  abcdef", 30, 0, {U"", U"abcdef"}},
    };
    for (const auto &c : cases) {
        Layout layout;
        layout.run(c.text, c.width, c.alignment);
        EXPECT_EQ(layout.texts(), c.lines) << c.name;
        // Empty lines take up their 25 pixels too.
        for (size_t i = 0; i < layout.face.lines.size(); ++i)
            EXPECT_EQ(layout.face.lines[i].y, int(i) * 25) << c.name;
    }
}

TEST(KTextLayout, ListedPunctuationTakesThePreviousCharacterAlong) {
    const uint32_t fullStop = 0x3002;
    KTextLayout::setLineStartSymbols(&fullStop, 1);
    Layout layout;
    layout.run(U"\u3042\u3044\u3046\u3048\u3002\u304B\u304D", 40, 0);
    // The symbol list belongs to no single layout, so it is cleared before the checks to keep it
    // from affecting other tests.
    KTextLayout::setLineStartSymbols(nullptr, 0);
    // Four characters fill the 40 pixels and the full stop would start the next line, so the
    // fourth character moves down with it.
    EXPECT_EQ(layout.texts(), (Lines{U"\u3042\u3044\u3046", U"\u3048\u3002\u304B\u304D"}));
}

TEST(KTextLayout, AlignsAndRoundsToWholePixels) {
    Layout right;
    right.run(U"abc", 100, 1);
    EXPECT_EQ(right.face.lines.at(0).x, 70);
    Layout centred;
    centred.run(U"abi", 100, 2); // 25 wide: 37.5 becomes 38
    EXPECT_EQ(centred.face.lines.at(0).x, 38);
    Layout centred2;
    centred2.run(U"abcdi", 100, 2); // 45 wide: 27.5 becomes 28
    EXPECT_EQ(centred2.face.lines.at(0).x, 28);
}

TEST(KTextLayout, JustifiesAllButTheLastLine) {
    Layout spaces;
    spaces.run(U"ab cd ef gh", 70, 3);
    ASSERT_EQ(spaces.texts(), (Lines{U"ab cd", U"ef gh"}));
    // "ab cd ef" would need 80, so the line breaks after "cd".
    EXPECT_FLOAT_EQ(spaces.face.lines[0].extraSpace, 20); // 50 wide + one space widened by 20 = 70
    EXPECT_FLOAT_EQ(spaces.face.lines[1].extraSpace, 0);
    EXPECT_EQ(spaces.face.extraSpace, 0); // set back after the layout

    Layout anywhere;
    anywhere.run(U"abcdef", 45, 4);
    ASSERT_EQ(anywhere.texts(), (Lines{U"abcd", U"ef"}));
    // Four characters take 40 of 45, and the 5 left over are shared by the three gaps between
    // them.
    EXPECT_FLOAT_EQ(anywhere.face.lines[0].spacing, 5.0f / 3);
    EXPECT_FLOAT_EQ(anywhere.face.lines[1].spacing, 0);

    Layout oneLeft; // only one character follows the line: not justified
    oneLeft.run(U"abcde", 45, 4);
    ASSERT_EQ(oneLeft.texts(), (Lines{U"abcd", U"e"}));
    EXPECT_FLOAT_EQ(oneLeft.face.lines[0].spacing, 0);

    Layout trailing; // a last line ending in two spaces is justified
    trailing.run(U"a b  ", 100, 3);
    ASSERT_EQ(trailing.texts(), (Lines{U"a b"}));
    // The trailing spaces are not drawn. "a b" is 30 wide, so its one space takes the other 70.
    EXPECT_FLOAT_EQ(trailing.face.lines[0].extraSpace, 70);
}

TEST(KTextLayout, ResultsOfTheModes) {
    Layout height;
    height.run(U"ab cd ef", 60, 0, KTextLayout::MODE_LAYOUT);
    EXPECT_FLOAT_EQ(height.result, 45); // two lines of 20 with 5 between
    EXPECT_TRUE(height.face.lines.empty());

    Layout measure;
    measure.run(U"abc\nabcdef\ni", 1000, 0, KTextLayout::MODE_MEASURE);
    EXPECT_FLOAT_EQ(measure.result, 60);

    Layout hit;
    // In this mode places holds the point to look up: x = 12 falls in the second character of its
    // line, which spans 10 to 20.
    hit.places.left = 12;
    hit.places.top = 30; // second line: band 25..50
    hit.run(U"ab cd ef", 60, 0, KTextLayout::MODE_HIT_TEST);
    EXPECT_FLOAT_EQ(hit.result, 0);
    EXPECT_EQ(hit.index, 7); // 'f': the line starts at character 6

    // A point below the text leaves the index alone and returns the height of the text, where a
    // hit returns 0.
    Layout miss;
    miss.index = 3;
    miss.places.top = 500;
    miss.run(U"ab cd ef", 60, 0, KTextLayout::MODE_HIT_TEST);
    EXPECT_EQ(miss.index, 3);
    EXPECT_FLOAT_EQ(miss.result, 45);

    Layout caret;
    // The line feed counts as a character: 'a' is 0, the line feed 2, 'w' 3.
    caret.index = 4; // 'x' of the second paragraph
    caret.run(U"ab\nwxyz", 100, 0, KTextLayout::MODE_POSITION);
    EXPECT_TRUE(caret.places.found);
    EXPECT_FLOAT_EQ(caret.places.left, 10);
    EXPECT_FLOAT_EQ(caret.places.right, 20);
    EXPECT_FLOAT_EQ(caret.places.top, 25);
    EXPECT_FLOAT_EQ(caret.places.bottom, 45);
    // The caret's line top is relative to the box, whatever the box's own top.
    struct CaretCase {
        float top;
        int yOffset;
        float lineTop;
    } caretCases[] = {{0, 0, 25}, {100, 0, 25}, {100, -7, 18}, {-30, 4, 29}};
    // Only yOffset moves the result: 25 - 7 = 18 with the box top at 100.
    for (const CaretCase &c : caretCases) {
        FixedFace face;
        long index = 4;
        KTextLayoutPlaces places;
        KTextLayout::layoutLines(&face, K_TEXT_UTF32, U"ab\nwxyz", 0, c.top, 100, c.top + 1000, 0, 0,
                                 c.yOffset, 0, 20, 5, KTextLayout::MODE_POSITION, index, nullptr, nullptr,
                                 places);
        ASSERT_TRUE(places.found) << c.top;
        EXPECT_FLOAT_EQ(places.top, c.lineTop) << c.top;
        EXPECT_FLOAT_EQ(places.bottom, c.lineTop + 20) << c.top;
    }

    Layout clipped; // only lines meeting the box are drawn; the cursor lands in its own line
    clipped.index = 7;
    clipped.run(U"ab cd ef\ngh", 60, 0, KTextLayout::MODE_CLIPPED, 40);
    // The box ends at 40. "ef" spans 25 to 45 and is still drawn though it is cut off; "gh" would
    // start at 50 and is skipped.
    EXPECT_EQ(clipped.texts(), (Lines{U"ab cd", U"ef"}));
    // Character 7 of the text, less the 6 before "ef".
    EXPECT_EQ(clipped.face.lastCursor, 1);
}

TEST(KTextLayout, LongParagraphsKeepEveryCharacter) {
    // 5000 characters take 50000 pixels, far below the width of 1e6, so nothing may split or
    // shorten the line.
    const std::u32string text(5000, U'm');
    Layout layout;
    layout.run(text, 1e6f, 0, KTextLayout::MODE_DRAW);
    ASSERT_EQ(layout.face.lines.size(), 1u);
    EXPECT_EQ(layout.face.lines[0].text.size(), 5000u);
}

TEST(KTextLayout, DecodesTheTextsEncoding) {
    FixedFace face;
    long index = 0;
    KTextLayoutPlaces places;
    // Called directly because Layout::run passes UTF-32. The euro sign is three bytes here but
    // must reach the face as one UTF-32 character.
    KTextLayout::layoutLines(&face, K_TEXT_UTF8, "ab\xE2\x82\xAC\ncd", 0, 0, 100, 100, 0, 0, 0, 0, 10, 0,
                             KTextLayout::MODE_DRAW, index, nullptr, nullptr, places);
    ASSERT_EQ(face.lines.size(), 2u);
    EXPECT_EQ(face.lines[0].text, U"ab\u20AC");
    EXPECT_EQ(face.lines[1].text, U"cd");
}

} // namespace
