/*
 * Draws and measures text made of glyph rectangles cut from page pictures. A text is decoded one
 * character at a time, placeGlyph turns each character into a source rectangle and pen distances,
 * and the line operations walk a pen over them, sending quads to a shared batch that is flushed
 * whenever the page changes. Drawing, measuring, cursor placing and hit testing each repeat that
 * pen walk, so a change to the pen rules in one has to be weighed in the others. Text boxes go to
 * KTextLayout, and KText supplies glyphs from a table of records.
 */
#include "media/KText.h"

#include "platform/KBatch.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

long KText::defaultEncoding = K_TEXT_8BIT;
// Read by placeGlyph for each character: while false, glyphs come from page 0 and their own
// offsets are ignored.
bool KText::pageAndOffsetMode = false;

namespace {

// Codes covered by one table of KTextGlyphIndex. Code 19968 falls in block 9 (19968 / 2048) at
// slot 1536.
constexpr long kBlockSize = 2048;

// The batch made here for the renderer of the run, and the one in use. The own batch is not deleted at
// exit, since static destruction may already have taken the renderer's lists.
KBatch *gOwnBatch = nullptr;
int gOwnBatchRenderer = -1;
KBatch *gUsedBatch = nullptr;

// The renderer type is noted even when no batch could be made; textBatch tries again then, because
// gOwnBatch is still null.
KBatch *MakeOwnBatch() {
    KBatch *batch = KFactory::createKBatch();
    if (batch) batch->reserveQuads(200);
    gOwnBatchRenderer = KFactory::getRendererType();
    return batch;
}

// A closing window releases the storage of every batch of its device, ours included, and the next
// window may even use another renderer: a batch that can't begin any more is replaced by one made for
// the current window. Returns true when the batch was replaced.
bool RenewReleasedBatch(KBatch *&batch) {
    // A batch given through useTextBatch belongs to its caller and is never replaced here.
    if (batch != gOwnBatch || gUsedBatch) return false;
    delete gOwnBatch;
    gOwnBatch = MakeOwnBatch();
    batch = gOwnBatch;
    return batch != nullptr;
}

// The nearest integer, halves upward.
float Snap(float x) {
    // 2.5 gives 3 and -2.5 gives -2: floor makes the remainder positive for negative values too,
    // so halves go the same way on both sides of zero.
    const float whole = std::floor(x);
    return x - whole >= 0.5f ? whole + 1 : whole;
}

// Forward reading of a text in one encoding; 0 at its end (and for a null text).
struct Reader {
    long encoding;
    const void *text;
    long index = 0;
    uint32_t next() { return text ? KTextCodec::decodeChar(encoding, text, index, true) : 0; }
};

// The page a line is drawing from: the batch is flushed when the page changes and at the end.
struct PageRun {
    KBatch *batch;
    int page = -1;
    bool drawable = false; // the page has a picture

    // The picture is asked for only when the page changes, after the previous page's quads went out (a
    // face may render a page when it is first asked for).
    template <class PictureOf> void select(int wanted, PictureOf pictureOf) {
        // A page without a picture is remembered as well, so a run of its characters asks for the
        // picture once. With no batch nothing is selected and drawable stays false, which keeps
        // the callers from adding quads.
        if (wanted == page || !batch) return;
        end();
        page = wanted;
        KGraphic *picture = pictureOf(wanted);
        drawable = picture != nullptr;
        if (drawable) begin(picture);
    }
    // Draws again from the current page after something else was drawn.
    void restart(KGraphic *picture) {
        if (batch && drawable) begin(picture);
    }
    void begin(KGraphic *picture) {
        batch->beginQuads(picture);
        // The batch is held by reference in RenewReleasedBatch, so a replacement also becomes the
        // batch of this run and later quads go to it.
        if (!batch->isBegun() && RenewReleasedBatch(batch)) batch->beginQuads(picture);
    }
    void flush() {
        if (batch && page >= 0 && drawable) batch->flushQuads();
    }
    // Forgetting the page makes the next select begin again, even for the same page.
    void end() {
        flush();
        page = -1;
        drawable = false;
    }
};

// "%ld" of the value, at most 15 characters, encoded in the given encoding with a zero unit after it.
struct NumberText {
    // 68 bytes: room for 15 characters of up to four bytes and a zero unit. The array starts
    // zeroed, so the terminator is there for any unit size.
    uint32_t units[16 * 4 / sizeof(uint32_t) + 1] = {};

    NumberText(long value, long encoding) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%ld", value);
        // A 16-digit value such as 1234567890123456 loses its last digit here; the limit keeps the
        // text within units.
        digits[15] = 0;
        long count = 0;
        for (const char *c = digits; *c; ++c)
            KTextCodec::encodeChar(count, uint32_t(uint8_t(*c)), encoding, units);
    }
};

} // namespace

// Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. NaN gives 0, and values beyond
// the int32_t range stop at its ends (1e10 gives 2147483647), because converting them directly
// would be undefined.
int32_t KTextTruncate(double value) {
    if (!(value == value)) return 0;
    return int32_t(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// ---- KTextGlyphIndex

KTextGlyphIndex::KTextGlyphIndex() = default;
KTextGlyphIndex::~KTextGlyphIndex() = default;

void KTextGlyphIndex::clear() {
    keys_.clear();
    tables_.clear();
}

// Tables are made only for blocks that hold a glyph, so a few codes spread over a wide range stay
// cheap. Adding a code again replaces its earlier index, which setGlyphTable relies on.
void KTextGlyphIndex::add(uint32_t code, long index) {
    const uint32_t key = code / kBlockSize;
    size_t block = 0;
    while (block < keys_.size() && keys_[block] != key)
        ++block;
    if (block == keys_.size()) {
        keys_.push_back(key);
        tables_.push_back(std::make_unique<int32_t[]>(kBlockSize)); // zeroed
    }
    // Stored one higher than given, so that the zero of a fresh table means "no glyph": index 4 is
    // kept as 5, and find takes the 1 off again, giving -1 for an empty slot.
    tables_[block][code % kBlockSize] = int32_t(index + 1);
}

long KTextGlyphIndex::find(uint32_t code) const {
    const uint32_t key = code / kBlockSize;
    for (size_t block = 0; block < keys_.size(); ++block)
        if (keys_[block] == key) return long(tables_[block][code % kBlockSize]) - 1;
    return -1;
}

// ---- KTextFace: the line operations shared by the bitmap and outline faces

KTextFace::KTextFace() = default;
KTextFace::~KTextFace() = default;

// A batch set by useTextBatch has priority and is returned as it is. Otherwise the own batch is
// made on first use, and remade or given storage again when the window has changed. The result is
// null when no batch could be made.
KBatch *KTextFace::textBatch() {
    // A window of another renderer can't draw the pages through a batch of the previous one.
    if (!gUsedBatch && (!gOwnBatch || gOwnBatchRenderer != KFactory::getRendererType())) {
        delete gOwnBatch;
        gOwnBatch = MakeOwnBatch();
    }
    // A window that closed took the batch's storage with it; text drawn in the next window needs it back.
    if (!gUsedBatch && gOwnBatch && !gOwnBatch->hasVertexStorage()) gOwnBatch->reserveQuads(200);
    return gUsedBatch ? gUsedBatch : gOwnBatch;
}

// The pointer is kept, not the batch: it must stay alive until another call replaces it. Null goes
// back to the own batch.
void KTextFace::useTextBatch(KBatch *batch) {
    gUsedBatch = batch;
}

void KTextFace::applyLook(KGraphic *page) {
    if (!page) return;
    page->setDrawColor(color_[0], color_[1], color_[2], color_[3]);
    page->setBlendMode(int(blendMode_));
}

// The color lives in the page pictures, so it is pushed to those already made; applyLook skips the
// null ones. Pictures that KText gets later receive it in setPageGraphic.
void KTextFace::setColor(float red, float green, float blue, float alpha) {
    color_[0] = red;
    color_[1] = green;
    color_[2] = blue;
    color_[3] = alpha;
    for (int page = 0; page < 8; ++page)
        applyLook(madePage(page));
}

void KTextFace::setTextColor(float red, float green, float blue, float alpha) {
    setColor(red, green, blue, alpha);
}

void KTextFace::setAlpha(float alpha) {
    // Unlike the color, this is handed over with each quad, so no page needs an update.
    alpha_ = alpha;
}

void KTextFace::setBlendMode(long mode) {
    blendMode_ = mode;
    for (int page = 0; page < 8; ++page)
        applyLook(madePage(page));
}

// Sums what the pen would travel. With advances 10 and 12, spacing 1, no kerning and a pen offset
// of 2 on the second character, the sum is 11 + 2 + 13 = 26, and a scale of 2 makes it 52. Spacing
// is counted after the last character too, and extraSpaceWidth_ is not part of the sum.
float KTextFace::getStringWidth(const void *text, float spacing, float scale, long encoding) {
    if (!ready()) return 0;
    Reader reader{resolve(encoding), text};
    float sum = 0;
    GlyphPlace g;
    for (long i = 0;; ++i) {
        const uint32_t c = reader.next();
        if (c == 0) break;
        if (!placeGlyph(c, g)) continue;
        // The first character's offset is left out, as in drawLine, where the text starts exactly
        // at x.
        if (i > 0) sum += g.penOffset;
        sum += spacing + g.advance + g.kerning;
    }
    return sum * scale;
}

float KTextFace::getStringWidthN(const void *text, long count, float spacing, float scale) {
    if (!ready()) return 0;
    Reader reader{getDefaultEncoding(), text};
    float sum = 0;
    GlyphPlace g;
    // count is in decoded characters, not bytes, and includes those without a glyph. A text that
    // ends earlier ends the sum.
    for (long i = 0; i < count; ++i) {
        const uint32_t c = reader.next();
        if (c == 0) break;
        if (!placeGlyph(c, g)) continue;
        if (i > 0) sum += g.penOffset;
        sum += spacing + g.advance + g.kerning;
    }
    return sum * scale;
}

// Includes the pen offset, so for the first character of a line this can differ from what
// getStringWidth counts.
float KTextFace::getCharWidth(uint32_t c, float spacing) {
    GlyphPlace g;
    if (c == 0 || !ready() || !placeGlyph(c, g)) return 0;
    return g.advance + spacing + g.kerning + g.penOffset;
}

float KTextFace::getCharXOffset(uint32_t c) {
    GlyphPlace g;
    if (!ready() || !placeGlyph(c, g)) return 0;
    return g.penOffset;
}

// With outlineRules_ only the distances between glyphs follow scale and the glyphs are drawn at
// size 1; otherwise both are scaled.
void KTextFace::drawLine(const void *text, float x, float y, float spacing, float scale, bool snap,
                         long encoding) {
    if (!ready()) return;
    const bool scaleGlyphs = !outlineRules_;
    const float glyphScale = scaleGlyphs ? scale : 1;
    Reader reader{encoding, text};
    PageRun run{textBatch()};
    float pen = x;
    GlyphPlace g;
    for (long i = 0;; ++i) {
        const uint32_t c = reader.next();
        if (c == 0) break;
        // A character without a glyph takes no room, but it still counts in i, so the one after it
        // gets its pen offset even if nothing was drawn before.
        if (!placeGlyph(c, g)) continue;
        run.select(g.page, [this](int p) { return pagePicture(p); });
        if (i > 0) pen += g.penOffset * scale;
        // Only the drawn position is rounded while the pen keeps its fraction, so errors don't add
        // up: advances of 10.4 from 0 are drawn at 0, 10, 21 and 31.
        const float drawX = (snap ? Snap(pen) : pen) + g.drawX * glyphScale;
        const float drawY = y + g.drawY * glyphScale;
        if (run.drawable) {
            if (scaleGlyphs && !snap)
                run.batch->addImageStretch(g.sx0, g.sy0, g.sx1, g.sy1, drawX, drawY, scale, alpha_,
                                           -(g.sx1 - g.sx0) / 2, -(g.sy1 - g.sy0) / 2);
            else
                run.batch->addImageStretch(g.sx0, g.sy0, g.sx1, g.sy1, drawX, drawY, 1, alpha_, 0, 0);
        }
        // The pen moves even when the page has no picture, which leaves a gap of the right width.
        pen += (g.advance + spacing + g.kerning) * scale;
        if (c == ' ') pen += extraSpaceWidth_ * scale;
    }
    run.end();
}

void KTextFace::drawStringFromLeft(const void *text, int x, int y, float spacing, long encoding) {
    drawLine(text, float(x), float(y), spacing, 1, true, resolve(encoding));
}

void KTextFace::drawStringScaled(const void *text, float x, float y, float spacing, float scale,
                                 long encoding) {
    drawLine(text, x, y, spacing, scale, false, resolve(encoding));
}

// The decoder reads forward only, so the characters are collected first and then placed from the
// last to the first. With x 100, spacing 1 and advances 10 and 12, the last glyph is drawn at 87
// and the first at 76. Snapping rounds down here, not to the nearest pixel.
void KTextFace::drawFromRight(const void *text, float x, float y, float spacing, bool snap) {
    if (!ready()) return;
    std::vector<uint32_t> chars;
    Reader reader{getDefaultEncoding(), text};
    while (const uint32_t c = reader.next())
        chars.push_back(c);
    PageRun run{textBatch()};
    float pen = x;
    GlyphPlace g;
    for (size_t i = chars.size(); i-- > 0;) {
        if (!placeGlyph(chars[i], g)) continue;
        run.select(g.page, [this](int p) { return pagePicture(p); });
        pen -= g.advance + spacing + g.kerning;
        if (run.drawable)
            run.batch->addImageStretch(g.sx0, g.sy0, g.sx1, g.sy1, (snap ? std::floor(pen) : pen) + g.drawX,
                                       y + g.drawY, 1, alpha_, 0, 0);
        // Taken off after drawing, since the offset lies to the left of its own glyph and so
        // pushes the preceding ones further left.
        pen -= g.penOffset;
    }
    run.end();
}

void KTextFace::drawStringFromRight(const void *text, int x, int y, float spacing) {
    drawFromRight(text, float(x), float(y), spacing, true);
}

void KTextFace::drawStringFromRightF(const void *text, float x, float y, float spacing) {
    drawFromRight(text, x, y, spacing, false);
}

// The integer halving drops the fraction: width 50 between 0 and 101 starts at 25. A text wider
// than the range sticks out on both sides, so width 130 between 0 and 100 starts at -15.
void KTextFace::drawStringCentered(const void *text, int x1, int x2, int y, float spacing) {
    const int width = KTextTruncate(getStringWidth(text, spacing, 1, getDefaultEncoding()));
    drawStringFromLeft(text, x1 + (x2 - x1 - width) / 2, y, spacing, getDefaultEncoding());
}

// Keeps the half pixel that the integer form drops (25.5 for width 50 between 0 and 101), so it
// draws through the unsnapped path at scale 1.
void KTextFace::drawStringCenteredF(const void *text, float x1, float x2, float y, float spacing) {
    const float width = getStringWidth(text, spacing, 1, getDefaultEncoding());
    drawStringScaled(text, x1 + (x2 - x1 - width) * 0.5f, y, spacing, 1, getDefaultEncoding());
}

void KTextFace::drawNumberFromLeft(long value, int x, int y, float spacing) {
    // The temporary NumberText lives until the whole call has returned, so its units stay valid
    // while they are drawn.
    drawStringFromLeft(NumberText(value, getDefaultEncoding()).units, x, y, spacing, getDefaultEncoding());
}

void KTextFace::drawNumberFromRight(long value, int x, int y, float spacing) {
    // The digits must be in the default encoding, because drawStringFromRight takes no encoding
    // and reads its text in that one.
    drawStringFromRight(NumberText(value, getDefaultEncoding()).units, x, y, spacing);
}

void KTextFace::drawNumberCentered(long value, int x1, int x2, int y, float spacing) {
    drawStringCentered(NumberText(value, getDefaultEncoding()).units, x1, x2, y, spacing);
}

void KTextFace::drawNumberScaled(long value, float x, float y, float spacing, float scale) {
    drawStringScaled(NumberText(value, getDefaultEncoding()).units, x, y, spacing, scale,
                     getDefaultEncoding());
}

void KTextFace::drawNumberFromRightF(long value, float x, float y, float spacing) {
    drawStringFromRightF(NumberText(value, getDefaultEncoding()).units, x, y, spacing);
}

void KTextFace::drawNumberCenteredF(long value, float x1, float x2, float y, float spacing) {
    drawStringCenteredF(NumberText(value, getDefaultEncoding()).units, x1, x2, y, spacing);
}

// Draws one line cut to a rectangle and reports the character at cursorIndex to the callback in
// three stages: 0 before its glyph is drawn, 1 right after it, and 2 once the whole line is out. A
// cursor under the text can thus be drawn in stage 0 and one over it in stage 1 or 2.
void KTextFace::drawClipped(const void *text, float clipLeft, float clipTop, float clipRight,
                            float clipBottom, float xOffset, float yOffset, float spacing, long cursorIndex,
                            KTextCursorCallback callback, void *callbackData, bool snap, long encoding) {
    if (!ready()) return;
    // A reversed rectangle becomes an empty one at its left or top edge, so the cuts below never
    // work with a negative size.
    if (clipRight < clipLeft) clipRight = clipLeft;
    if (clipBottom < clipTop) clipBottom = clipTop;
    std::vector<uint32_t> chars;
    Reader reader{encoding, text};
    while (const uint32_t c = reader.next())
        chars.push_back(c);
    const long count = long(chars.size());

    PageRun run{textBatch()};
    float pen = clipLeft + xOffset;
    const float rowTop = clipTop + yOffset;
    bool cursorMade = false;
    float box[4] = {};
    GlyphPlace g;
    // One step past the text: the end stands for a space that is never drawn but can carry the cursor.
    for (long i = 0; i <= count; ++i) {
        const bool atEnd = i == count;
        // In a face without a space glyph the end step is skipped, and a cursor at the end gets no
        // callback.
        if (!placeGlyph(atEnd ? uint32_t(' ') : chars[size_t(i)], g)) continue;
        // The end is never drawn, so it must not switch pages and flush for nothing.
        if (!atEnd) run.select(g.page, [this](int p) { return pagePicture(p); });
        if (i > 0) pen += g.penOffset;
        float x = (snap ? Snap(pen) : pen) + g.drawX;
        // The line stops at the first glyph that starts at or past the right edge. A cursor
        // further on is not reported, not even in stage 2.
        if (x >= clipRight) break;

        float sx0 = g.sx0, sy0 = g.sy0;
        float w = g.sx1 - g.sx0, h = g.sy1 - g.sy0;
        float top = rowTop + g.drawY;
        bool visible = x + w > clipLeft;
        if (visible) {
            // The right cut comes first, while x is still the uncut position. A glyph at 95 with
            // width 30 in a clip of 100 to 110 gets width 15 here, then 10 with x at 100, and its
            // source starts 5 further right.
            if (x + w > clipRight) w = clipRight - x;
            if (x < clipLeft) {
                sx0 += clipLeft - x;
                w -= clipLeft - x;
                x = clipLeft;
            }
        }
        // A glyph outside vertically is not drawn, but the loop goes on: the pen still has to
        // advance and the cursor may still be due.
        if (top + h <= clipTop || top >= clipBottom) {
            visible = false;
        } else {
            if (top + h > clipBottom) h = clipBottom - top;
            if (top < clipTop) {
                sy0 += clipTop - top;
                h -= clipTop - top;
                top = clipTop;
            }
        }
        const auto draw = [&] {
            if (visible && !atEnd && run.drawable)
                run.batch->addImageStretch(sx0, sy0, sx0 + w, sy0 + h, x, top, 1, alpha_, 0, 0);
        };

        if (i == cursorIndex && callback) {
            cursorMade = true;
            box[0] = x;
            box[1] = std::max(rowTop, clipTop);
            // A glyph wholly left of the clip gets a box of no width. The box spans the height of
            // the row within the clip, not that of the glyph.
            box[2] = x + (x + w > clipLeft ? w : 0);
            box[3] = std::min(rowTop + float(getHeight()), clipBottom);
            if (atEnd) {
                // No glyph follows, so the run can close before both stages.
                run.end();
                callback(this, callbackData, 0, box[0], box[1], box[2], box[3]);
                callback(this, callbackData, 1, box[0], box[1], box[2], box[3]);
            } else {
                // Quads waiting in the batch have to go out before the callback draws, or the
                // earlier glyphs would land over its drawing.
                run.flush();
                callback(this, callbackData, 0, box[0], box[1], box[2], box[3]);
                // The callback may have drawn with the same batch, so it is begun again on the
                // current page before the glyph is added.
                run.restart(pagePicture(run.page));
                draw();
                // The glyph goes out before whatever the callback draws over it.
                run.flush();
                callback(this, callbackData, 1, box[0], box[1], box[2], box[3]);
                run.restart(pagePicture(run.page));
            }
        } else {
            draw();
        }

        pen += g.advance + spacing + g.kerning;
        if (!atEnd && chars[size_t(i)] == ' ') pen += extraSpaceWidth_;
    }
    // Stage 2 comes after the last flush, so what it draws lies over the whole line.
    run.end();
    if (cursorMade) callback(this, callbackData, 2, box[0], box[1], box[2], box[3]);
}

void KTextFace::drawStringClipped(const void *text, int clipLeft, int clipTop, int clipRight, int clipBottom,
                                  int xOffset, int yOffset, float spacing, long cursorIndex,
                                  KTextCursorCallback callback, void *callbackData, long encoding) {
    drawClipped(text, float(clipLeft), float(clipTop), float(clipRight), float(clipBottom), float(xOffset),
                float(yOffset), spacing, cursorIndex, callback, callbackData, true, resolve(encoding));
}

void KTextFace::drawStringClippedF(const void *text, float clipLeft, float clipTop, float clipRight,
                                   float clipBottom, float xOffset, float yOffset, float spacing,
                                   long cursorIndex, KTextCursorCallback callback, void *callbackData,
                                   long encoding) {
    drawClipped(text, clipLeft, clipTop, clipRight, clipBottom, xOffset, yOffset, spacing, cursorIndex,
                callback, callbackData, false, resolve(encoding));
}

// Finds the horizontal extent of the character at index by walking the pen up to it. An index past
// the end, a negative one, or one whose character has no glyph returns false with both edges at x.
bool KTextFace::charPosition(const void *text, float x, float xOffset, float spacing, long index, bool snap,
                             float &left, float &right, long encoding) {
    left = right = x;
    if (!ready()) return false;
    Reader reader{encoding, text};
    float pen = x + xOffset;
    GlyphPlace g;
    for (long i = 0;; ++i) {
        const uint32_t c = reader.next();
        // The end of the text counts as a space at index count.
        if (!placeGlyph(c == 0 ? uint32_t(' ') : c, g)) {
            if (c == 0) return false;
            continue;
        }
        if (i > 0) pen += g.penOffset;
        if (i == index) {
            left = snap ? Snap(pen) : pen;
            // The snapped width is the whole part of the advance: pen 10.6 and advance 7.8 give 11
            // to 18.
            right = snap ? left + std::trunc(g.advance) : left + g.advance;
            return true;
        }
        if (c == 0) return false;
        pen += g.advance + spacing + g.kerning;
        if (c == ' ') pen += extraSpaceWidth_;
    }
}

bool KTextFace::getCharPosition(const void *text, int x, int, int xOffset, float spacing, long index,
                                int *outLeft, int *outRight, long encoding) {
    float left, right;
    const bool found =
        charPosition(text, float(x), float(xOffset), spacing, index, true, left, right, resolve(encoding));
    // Written even when nothing was found; both are then x.
    if (outLeft) *outLeft = KTextTruncate(left);
    if (outRight) *outRight = KTextTruncate(right);
    return found;
}

bool KTextFace::getCharPositionF(const void *text, float x, float, float xOffset, float spacing, long index,
                                 float *outLeft, float *outRight, long encoding) {
    float left, right;
    const bool found = charPosition(text, x, xOffset, spacing, index, false, left, right, resolve(encoding));
    if (outLeft) *outLeft = left;
    if (outRight) *outRight = right;
    return found;
}

// Returns the index of the character whose span holds pointX, where the start belongs to the span
// and the end doesn't. With clamp a point before the text gives 0 and one that no span holds gives
// the character count; without it both give -1.
long KTextFace::hitTest(const void *text, float x, float xOffset, float spacing, float pointX, bool clamp,
                        bool snap, long encoding) {
    // Without a ready face the loop only counts characters, so clamp still has a count to return.
    const bool haveFace = ready();
    Reader reader{encoding, text};
    float pen = x + xOffset;
    if (clamp && pointX < pen) return 0;
    GlyphPlace g;
    long i = 0;
    for (;; ++i) {
        const uint32_t c = reader.next();
        const uint32_t shown = c == 0 ? uint32_t(' ') : c; // the end stands for a space at index count
        if (haveFace && placeGlyph(shown, g)) {
            if (i > 0) pen += g.penOffset;
            const float start = snap ? Snap(pen) : pen;
            float end = start + g.advance;
            // Here the room after a glyph belongs to it: start 10, advance 8 and spacing 2 take
            // points from 10 up to 20, where the other rules stop at 18. Negative spacing doesn't
            // shorten the span.
            if (outlineRules_) {
                if (spacing > 0) end += spacing;
                if (shown == ' ' && extraSpaceWidth_ > 0) end += extraSpaceWidth_;
            }
            if (pointX >= start && pointX < end) return i;
            pen += g.advance + spacing + g.kerning;
            if (shown == ' ') pen += extraSpaceWidth_;
        }
        if (c == 0) break;
    }
    return clamp ? i : -1;
}

long KTextFace::hitTestChar(const void *text, int x, int, int xOffset, float spacing, int pointX, bool clamp,
                            long encoding) {
    return hitTest(text, float(x), float(xOffset), spacing, float(pointX), clamp, true, resolve(encoding));
}

long KTextFace::hitTestCharF(const void *text, float x, float, float xOffset, float spacing, float pointX,
                             bool clamp, long encoding) {
    return hitTest(text, x, xOffset, spacing, pointX, clamp, false, resolve(encoding));
}

// ---- text boxes

float KTextFace::layout(const void *text, float left, float top, float right, float bottom, long alignment,
                        int xOffset, int yOffset, float spacing, float lineHeight, long mode, long &charIndex,
                        KTextCursorCallback callback, void *callbackData, KTextLayoutPlaces &places) {
    // A negative line height asks for the face's own; zero is passed on as given.
    if (lineHeight < 0) lineHeight = float(getHeight());
    return KTextLayout::layoutLines(this, getDefaultEncoding(), text, left, top, right, bottom, alignment,
                                    xOffset, yOffset, spacing, lineHeight, lineSpacing_, mode, charIndex,
                                    callback, callbackData, places);
}

void KTextFace::drawMultiline(const void *text, int left, int right, int top, long alignment, float spacing,
                              float lineHeight) {
    if (!ready()) return;
    long index = -1;
    KTextLayoutPlaces places;
    layout(text, float(left), float(top), float(right), 0, alignment, 0, 0, spacing, lineHeight,
           KTextLayout::MODE_DRAW, index, nullptr, nullptr, places);
}

long KTextFace::measureMultiline(const void *text, int left, int right, int top, long alignment,
                                 float spacing, float lineHeight) {
    if (!ready()) return 0;
    long index = -1;
    KTextLayoutPlaces places;
    // The layout's result is truncated as it stands; getMultilineHeight differs in subtracting
    // top, so a result of 160 with top 100 gives 60 there.
    return KTextTruncate(layout(text, float(left), float(top), float(right), 0, alignment, 0, 0, spacing,
                                lineHeight, KTextLayout::MODE_MEASURE, index, nullptr, nullptr, places));
}

long KTextFace::getMultilineHeight(const void *text, int left, int right, int top, long alignment,
                                   float spacing, float lineHeight) {
    if (!ready()) return 0;
    long index = -1;
    KTextLayoutPlaces places;
    return long(
               KTextTruncate(layout(text, float(left), float(top), float(right), 0, alignment, 0, 0, spacing,
                                    lineHeight, KTextLayout::MODE_LAYOUT, index, nullptr, nullptr, places))) -
           top;
}

void KTextFace::drawMultilineClipped(const void *text, int left, int top, int right, int bottom,
                                     long alignment, int xOffset, int yOffset, float spacing,
                                     float lineHeight, long cursorIndex, KTextCursorCallback callback,
                                     void *callbackData) {
    if (!ready()) return;
    KTextLayoutPlaces places;
    // cursorIndex is this method's own copy, so whatever the layout writes to it doesn't reach the
    // caller.
    layout(text, float(left), float(top), float(right), float(bottom), alignment, xOffset, yOffset, spacing,
           lineHeight, KTextLayout::MODE_CLIPPED, cursorIndex, callback, callbackData, places);
}

bool KTextFace::getMultilineCharPosition(const void *text, int left, int top, int right, int bottom,
                                         long alignment, int xOffset, int yOffset, float spacing,
                                         float lineHeight, long index, int *outLeft, int *outTop,
                                         int *outRight, int *outBottom) {
    if (!ready()) return false;
    KTextLayoutPlaces places;
    layout(text, float(left), float(top), float(right), float(bottom), alignment, xOffset, yOffset, spacing,
           lineHeight, KTextLayout::MODE_POSITION, index, nullptr, nullptr, places);
    // When the character isn't found the outputs stay untouched, unlike in getCharPosition.
    if (!places.found) return false;
    if (outLeft) *outLeft = KTextTruncate(places.left);
    if (outTop) *outTop = KTextTruncate(places.top);
    if (outRight) *outRight = KTextTruncate(places.right);
    if (outBottom) *outBottom = KTextTruncate(places.bottom);
    return true;
}

long KTextFace::hitTestMultiline(const void *text, int left, int top, int right, int bottom, long alignment,
                                 int xOffset, int yOffset, float spacing, float lineHeight, int pointX,
                                 int pointY) {
    if (!ready()) return -1;
    long index = -1;
    KTextLayoutPlaces places;
    // The point goes in through places and the answer comes back in index, which stays -1 unless
    // the layout sets it.
    places.left = float(pointX);
    places.top = float(pointY);
    layout(text, float(left), float(top), float(right), float(bottom), alignment, xOffset, yOffset, spacing,
           lineHeight, KTextLayout::MODE_HIT_TEST, index, nullptr, nullptr, places);
    return index;
}

// ---- KText

KText::KText() = default;

KText::~KText() = default;

// The table ends with a record of code 0. Only its pointer is kept, so the records must outlive
// their use here; null removes the table, after which no character has a glyph.
void KText::setGlyphTable(const KTextGlyph *glyphs) {
    index_.clear();
    glyphs_ = glyphs;
    if (!glyphs) return;
    long count = 0;
    while (glyphs[count].code != 0)
        ++count;
    // From the last record to the first, so that the first of several records for one code wins. A glyph
    // whose page is not one of the eight is left out: there is no picture it could come from.
    for (long i = count; i-- > 0;)
        if (glyphs[i].page >= 0 && glyphs[i].page < 8) index_.add(glyphs[i].code, i);
}

void KText::setPageGraphic(long page, KGraphic *picture) {
    if (page < 0 || page >= 8) return;
    pages_[page] = picture;
    if (!picture) return;
    // The picture may arrive after setColor or setBlendMode, so it gets the current look now. The
    // textBatch call prepares the batch before the first text is drawn.
    applyLook(picture);
    textBatch();
}

void KText::setPageKerning(long page, float kerning) {
    if (page >= 0 && page < 8) pageKerning_[page] = kerning;
}

long KText::findGlyph(uint32_t c) {
    return glyphs_ ? index_.find(c) : -1;
}

long KText::getHeight() {
    // The first record's height stands for the whole face.
    return glyphs_ ? KTextTruncate(glyphs_[0].height) : 0;
}

KGraphic *KText::pagePicture(int page) {
    return page >= 0 && page < 8 ? pages_[page] : nullptr;
}

// Fills place from the glyph's record; without a record it returns false and leaves place as it
// was.
bool KText::placeGlyph(uint32_t c, GlyphPlace &place) {
    const long index = findGlyph(c);
    if (index < 0) return false;
    const KTextGlyph &g = glyphs_[index];
    const bool own = pageAndOffsetMode;
    place.sx0 = g.left;
    place.sy0 = g.top;
    // The table's right and bottom are the last pixels inside the glyph, and the batch gets the
    // edges after them: left 10 and right 17 become 10 to 18, a width of 8.
    place.sx1 = g.right + 1;
    place.sy1 = g.bottom + 1;
    place.advance = g.advance;
    place.page = own ? g.page : 0;
    // The horizontal offset moves the pen and so shifts the following characters too, while the
    // vertical one below moves only this glyph.
    place.penOffset = own ? g.xOffset : 0;
    place.drawX = 0;
    place.drawY = own ? g.yOffset : 0;
    // Needs place.page set first. The page is within the eight entries, since setGlyphTable leaves
    // out records with any other page.
    place.kerning = pageKerning_[place.page];
    return true;
}
