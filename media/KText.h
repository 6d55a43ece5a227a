// The engine's font faces. KTextFace measures and draws lines and boxes of text in any of the text
// encodings; KText is its bitmap-font form: glyph rectangles cut from up to eight page pictures and drawn
// as quads through one vertex batch shared by every face. The owner of a KText (a framework font) keeps its
// glyph records and page pictures alive as long as the face. Main thread only.
#pragma once

#include "platform/KObjectBase.h"
#include "platform/KTextLayout.h"

#include <cstdint>
#include <memory>
#include <vector>

class KBatch;
class KGraphic;

// One glyph of a bitmap font, ten 32-bit fields. A glyph array ends with a record whose code is 0.
struct KTextGlyph {
    uint32_t code;
    float left, top, right, bottom; // corners in the page picture, right and bottom inclusive
    float advance;
    float height;
    int32_t page; // 0..7; a glyph on any other page is treated as missing
    float xOffset, yOffset;
};

// A measured value truncated toward zero, held to the 32-bit range (NaN gives 0): glyph tables come from
// files, and their numbers may be anything.
int32_t KTextTruncate(double value);

// Character to glyph index: one table of 2048 entries (1 + index, 0 for none) per block of 2048
// characters present, found by a short linear search over the blocks.
class KTextGlyphIndex {
public:
    KTextGlyphIndex();
    ~KTextGlyphIndex();
    void clear();
    // A later add for the same code replaces the earlier one.
    void add(uint32_t code, long index);
    long find(uint32_t code) const; // -1 when absent
    long blockCount() const { return long(keys_.size()); }

private:
    std::vector<uint32_t> keys_;
    std::vector<std::unique_ptr<int32_t[]>> tables_;
};

class KTextFace : public KObjectBase, public KTextLayoutFace {
public:
    KTextFace();
    ~KTextFace() override;

    virtual long getDefaultEncoding() = 0;
    virtual long getHeight() = 0;
    float getStringWidth(const void *text, float spacing, float scale, long encoding) override;
    virtual float getStringWidthN(const void *text, long count, float spacing, float scale);
    float getCharWidth(uint32_t c, float spacing) override;
    float getCharXOffset(uint32_t c) override;
    virtual void setColor(float red, float green, float blue, float alpha);
    virtual void setTextColor(float red, float green, float blue, float alpha);
    virtual void setAlpha(float alpha);
    virtual void setBlendMode(long mode);
    virtual void drawNumberFromLeft(long value, int x, int y, float spacing);
    void drawStringFromLeft(const void *text, int x, int y, float spacing, long encoding = -1) override;
    virtual void drawNumberFromRight(long value, int x, int y, float spacing);
    virtual void drawStringFromRight(const void *text, int x, int y, float spacing);
    virtual void drawNumberCentered(long value, int x1, int x2, int y, float spacing);
    virtual void drawStringCentered(const void *text, int x1, int x2, int y, float spacing);
    void drawStringClipped(const void *text, int clipLeft, int clipTop, int clipRight, int clipBottom,
                           int xOffset, int yOffset, float spacing, long cursorIndex,
                           KTextCursorCallback callback, void *callbackData, long encoding = -1) override;
    virtual bool getCharPosition(const void *text, int x, int ignored, int xOffset, float spacing, long index,
                                 int *outLeft, int *outRight, long encoding = -1);
    virtual long hitTestChar(const void *text, int x, int ignored, int xOffset, float spacing, int pointX,
                             bool clamp, long encoding = -1);
    virtual void drawNumberScaled(long value, float x, float y, float spacing, float scale);
    virtual void drawStringScaled(const void *text, float x, float y, float spacing, float scale,
                                  long encoding = -1);
    virtual void drawNumberFromRightF(long value, float x, float y, float spacing);
    virtual void drawStringFromRightF(const void *text, float x, float y, float spacing);
    virtual void drawNumberCenteredF(long value, float x1, float x2, float y, float spacing);
    virtual void drawStringCenteredF(const void *text, float x1, float x2, float y, float spacing);
    virtual void drawStringClippedF(const void *text, float clipLeft, float clipTop, float clipRight,
                                    float clipBottom, float xOffset, float yOffset, float spacing,
                                    long cursorIndex, KTextCursorCallback callback, void *callbackData,
                                    long encoding = -1);
    bool getCharPositionF(const void *text, float x, float ignored, float xOffset, float spacing, long index,
                          float *outLeft, float *outRight, long encoding = -1) override;
    long hitTestCharF(const void *text, float x, float ignored, float xOffset, float spacing, float pointX,
                      bool clamp, long encoding = -1) override;
    virtual bool hasGlyph(uint32_t c) = 0;
    virtual float getLineSpacing() { return lineSpacing_; }
    virtual void setLineSpacing(float spacing) { lineSpacing_ = spacing; }
    void setExtraSpaceWidth(float width) override { extraSpaceWidth_ = width; }

    // Text boxes, laid out by the line layout in the default encoding. Alignment: 0 left, 1 right,
    // 2 centred, 3..5 justified. A negative line height stands for getHeight.
    virtual void drawMultiline(const void *text, int left, int right, int top, long alignment, float spacing,
                               float lineHeight = -1);
    virtual long measureMultiline(const void *text, int left, int right, int top, long alignment,
                                  float spacing, float lineHeight = -1);
    virtual long getMultilineHeight(const void *text, int left, int right, int top, long alignment,
                                    float spacing, float lineHeight = -1);
    virtual void drawMultilineClipped(const void *text, int left, int top, int right, int bottom,
                                      long alignment, int xOffset, int yOffset, float spacing,
                                      float lineHeight, long cursorIndex, KTextCursorCallback callback,
                                      void *callbackData);
    virtual bool getMultilineCharPosition(const void *text, int left, int top, int right, int bottom,
                                          long alignment, int xOffset, int yOffset, float spacing,
                                          float lineHeight, long index, int *outLeft, int *outTop,
                                          int *outRight, int *outBottom);
    virtual long hitTestMultiline(const void *text, int left, int top, int right, int bottom, long alignment,
                                  int xOffset, int yOffset, float spacing, float lineHeight, int pointX,
                                  int pointY);

    float getAlpha() const { return alpha_; }
    long getBlendMode() const { return blendMode_; }
    const float *getColor() const { return color_; }
    float getExtraSpaceWidth() const { return extraSpaceWidth_; }

    // The batch every face draws through; made for the renderer of the run when first needed (none
    // while no window was asked for) and made again for the next window once a closing window released
    // it. useTextBatch puts another batch in its place (the caller keeps
    // ownership of it; null goes back to the one made here).
    static KBatch *textBatch();
    static void useTextBatch(KBatch *batch);

protected:
    // A glyph as the shared line walks see it.
    struct GlyphPlace {
        float sx0, sy0, sx1, sy1; // source rectangle, right and bottom exclusive
        float advance;
        float penOffset; // moves the pen before every glyph but a line's first
        float drawX;     // shifts the drawn glyph without moving the pen
        float drawY;
        float kerning; // added after the glyph
        int page;
    };
    // False for a character without glyph: it draws nothing and advances nothing.
    virtual bool placeGlyph(uint32_t c, GlyphPlace &place) = 0;
    // True when the face has something to measure with; prepares what is pending first.
    virtual bool ready() = 0;
    virtual KGraphic *pagePicture(int page) = 0;
    // The page's picture when it is already made (a face may make its pages when first drawn); null
    // otherwise. What a look applies to.
    virtual KGraphic *madePage(int page) { return pagePicture(page); }
    // Outline faces draw glyphs unscaled in scaled lines, and their hit spans take the spacing.
    bool outlineRules_ = false;

    // Hands the face's colour and blend mode to one page (null is ignored).
    void applyLook(KGraphic *page);

    float alpha_ = 1;
    long blendMode_ = 1;
    float color_[4] = {1, 1, 1, 1};
    float extraSpaceWidth_ = 0;
    float lineSpacing_ = 0;

private:
    struct Walk;
    void drawLine(const void *text, float x, float y, float spacing, float scale, bool snap, long encoding);
    void drawFromRight(const void *text, float x, float y, float spacing, bool snap);
    void drawClipped(const void *text, float clipLeft, float clipTop, float clipRight, float clipBottom,
                     float xOffset, float yOffset, float spacing, long cursorIndex,
                     KTextCursorCallback callback, void *callbackData, bool snap, long encoding);
    bool charPosition(const void *text, float x, float xOffset, float spacing, long index, bool snap,
                      float &left, float &right, long encoding);
    long hitTest(const void *text, float x, float xOffset, float spacing, float pointX, bool clamp, bool snap,
                 long encoding);
    float layout(const void *text, float left, float top, float right, float bottom, long alignment,
                 int xOffset, int yOffset, float spacing, float lineHeight, long mode, long &charIndex,
                 KTextCursorCallback callback, void *callbackData, KTextLayoutPlaces &places);
    long resolve(long encoding) { return encoding == -1 ? getDefaultEncoding() : encoding; }
};

class KText : public KTextFace, public KTextLayout {
public:
    KText();
    ~KText() override;

    // The array must outlive the face (or be replaced first); null removes it.
    void setGlyphTable(const KTextGlyph *glyphs);
    // Pages outside 0..7 are ignored; the picture stays the caller's.
    void setPageGraphic(long page, KGraphic *picture);
    void setPageKerning(long page, float kerning);
    long findGlyph(uint32_t c);

    long getDefaultEncoding() override { return defaultEncoding; }
    long getHeight() override;
    bool hasGlyph(uint32_t c) override { return findGlyph(c) >= 0; }

    // Process-wide: the encoding of operations given -1 or none (starts 8-bit), and whether glyphs come
    // from their own pages with their offsets (else all from page 0, offsets ignored).
    static long defaultEncoding;
    static bool pageAndOffsetMode;

protected:
    bool placeGlyph(uint32_t c, GlyphPlace &place) override;
    bool ready() override { return glyphs_ != nullptr; }
    KGraphic *pagePicture(int page) override;

private:
    const KTextGlyph *glyphs_ = nullptr;
    KTextGlyphIndex index_;
    KGraphic *pages_[8] = {};
    float pageKerning_[8] = {};
};
