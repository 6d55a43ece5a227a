// Multi-line text layout shared by the bitmap-font and outline-font faces: splits a text into
// paragraphs and lines, breaks at spaces (or anywhere once East Asian text shows up), keeps listed
// punctuation from starting a line, aligns, justifies, and draws, measures or hit-tests each line
// through the face. Stateless apart from the paragraph buffer and the line-start symbol table.
#pragma once

#include "platform/KTextEncoding.h"

class KTextFace;

// Cursor hook of a clipped line: phase 0 before the cursor character is drawn, 1 after it, 2 once
// after the whole line; the box is the cursor character's visible rectangle.
typedef void (*KTextCursorCallback)(KTextFace *face, void *data, long phase, float left, float top,
                                    float right, float bottom);

// The operations of a font face that the layout calls back into. KTextFace derives from it.
// Texts are in the given encoding and end with a zero unit; the layout hands lines over as UTF-32.
class KTextLayoutFace {
public:
    virtual ~KTextLayoutFace() = default;
    virtual float getStringWidth(const void *text, float spacing, float scale, long encoding) = 0;
    virtual float getCharWidth(uint32_t c, float spacing) = 0;
    virtual float getCharXOffset(uint32_t c) = 0;
    virtual void drawStringFromLeft(const void *text, int x, int y, float spacing, long encoding) = 0;
    virtual void drawStringClipped(const void *text, int clipLeft, int clipTop, int clipRight, int clipBottom,
                                   int xOffset, int yOffset, float spacing, long cursorIndex,
                                   KTextCursorCallback callback, void *callbackData, long encoding) = 0;
    virtual bool getCharPositionF(const void *text, float x, float ignored, float xOffset, float spacing,
                                  long index, float *outLeft, float *outRight, long encoding) = 0;
    virtual long hitTestCharF(const void *text, float x, float ignored, float xOffset, float spacing,
                              float pointX, bool clamp, long encoding) = 0;
    virtual void setExtraSpaceWidth(float width) = 0; // added after every space when drawing
};

// Mode 4 reads the query point from (left, top). Mode 3 fills the caret's left and right (from the
// face), the line's top and bottom relative to the box's top (the line's offset plus the y offset),
// and sets found.
struct KTextLayoutPlaces {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool found = false;
};

class KTextLayout : public KTextCodec {
public:
    enum Alignment {
        ALIGN_LEFT = 0,
        ALIGN_RIGHT = 1,
        ALIGN_CENTER = 2,
        ALIGN_JUSTIFY = 3,             // justified at spaces
        ALIGN_JUSTIFY_ANYWHERE = 4,    // justified, lines may break between any two characters
        ALIGN_JUSTIFY_KEEP_SPACES = 5, // as 4, and spaces at a break stay where they are
    };
    enum Mode {
        MODE_LAYOUT = 0,   // result: the bottom of the text
        MODE_DRAW = 1,     // drawStringFromLeft per line
        MODE_CLIPPED = 2,  // drawStringClipped per line meeting the box, with the cursor at charIndex
        MODE_POSITION = 3, // caret rectangle of charIndex into places
        MODE_HIT_TEST = 4, // charIndex = character under the point; result 0 on a hit
        MODE_MEASURE = 5,  // result: the width of the widest line
    };

    static float layoutLines(KTextLayoutFace *face, long encoding, const void *text, float leftX, float topY,
                             float rightX, float bottomY, long alignment, int xOffset, int yOffset,
                             float spacing, float lineHeight, float lineSpacing, long mode, long &charIndex,
                             KTextCursorCallback callback, void *callbackData, KTextLayoutPlaces &places);

    // The characters that may not begin a line (at most 256 kept); a table of 0 characters turns
    // the rule off.
    static void setLineStartSymbols(const uint32_t *symbols, long count);
};
