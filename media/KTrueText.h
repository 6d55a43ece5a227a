// The font face of outline fonts (TrueType and whatever else FreeType opens). When the face gets its size,
// every character of one process-wide glyph set is placed on at most eight pages; a page's picture is
// rendered when a glyph on it is first drawn (a face sized several times before it draws renders its
// pages once). From then on it draws like a bitmap face, quad by quad through the shared text batch, and
// characters outside the set draw as the replacement character U+FFFD. Owned by its framework font. Main
// thread only.
#pragma once

#include "media/KText.h"

#include <cstdint>
#include <memory>
#include <vector>

struct FT_FaceRec_;

// Where the bytes of font files are kept from one face to the next beyond the faces' own lives (a
// process that starts the game again and again, as the scene tests do): a face asks it before it reads
// its file, and hands it what it read. None is installed by default: each face reads its file.
class KFontFileShare {
public:
    virtual ~KFontFileShare() = default;
    // The bytes kept for the file, unchanged since; null when none are.
    virtual std::shared_ptr<const std::vector<unsigned char>> find(const char *path) = 0;
    virtual void keep(const char *path, std::shared_ptr<const std::vector<unsigned char>> bytes) = 0;
};

class KTrueText : public KTextFace {
public:
    // Null opens nothing: the face then measures 0 and draws nothing.
    explicit KTrueText(const char *path = nullptr);
    ~KTrueText() override;
    KTrueText(const KTrueText &) = delete;
    KTrueText &operator=(const KTrueText &) = delete;

    // Builds the glyph set every face renders: U+FFFD and U+0020..U+007F, then the characters of the
    // zero-terminated UTF-16 text in order of first appearance, up to 2048 in all (false when some were
    // dropped). Must run before the first face is made; a face made earlier keeps the built-in set
    // (U+FFFD and U+0020..U+00FF) with an 8-bit default encoding.
    static bool buildGlyphSet(const char16_t *text);
    static long glyphSetSize(); // -1 until a set was built
    // The encoding of operations given -1 or none.
    static long defaultEncoding;

    // The process's share of font files (null: none, the default).
    static void setFontFileShare(KFontFileShare *share);

    bool loadFontFile(const char *path);
    // True once a font file has been opened as a face.
    bool isLoaded() const { return face_ != nullptr; }
    // Point size at 96 dpi (at least one point); places the glyphs for it.
    void setSize(long size);
    // The index of the glyph drawn for the character: its own, or the replacement glyph's.
    long findGlyph(uint32_t c);

    long getDefaultEncoding() override { return defaultEncoding; }
    long getHeight() override;
    bool hasGlyph(uint32_t c) override;

    // What the last rendering made (for tests and diagnostics).
    long getPageCount() const { return pageCount_; }
    long getRenderedGlyphCount() const { return glyphCount_; }
    long getPageSide() const { return pageSide_; }
    KGraphic *getPage(int page) { return pagePicture(page); }

protected:
    bool placeGlyph(uint32_t c, GlyphPlace &place) override;
    bool ready() override;
    KGraphic *pagePicture(int page) override;
    KGraphic *madePage(int page) override;

private:
    struct Glyph {
        int32_t code;
        float left, top, right, bottom; // right and bottom exclusive
        float advance;
        int32_t page;
        float xOffset, yOffset;
    };

    // Places the glyph set at the face's size; the pages' pictures go, to be rendered when drawn.
    void renderGlyphs();
    void renderPage(int page);
    void closeFace();
    // The line height of the current size in whole pixels, plus the rise.
    long lineHeight() const;
    FT_FaceRec_ *face_ = nullptr;
    int faceGeneration_ = 0;        // of the library instance that opened the face
    std::shared_ptr<const std::vector<unsigned char>> fontBytes_; // the font file, which the face reads from
    bool sizeSet_ = false;
    bool needsRender_ = true;
    long renderedSize_ = 0; // nominal size of the pages in 26.6 points, 0 before any rendering
    long askedSize_ = 0;
    long rise_ = 0;
    long pageCount_ = 0;
    long pageSide_ = 0;
    std::unique_ptr<KGraphic> pages_[8];
    bool pageRendered_[8] = {}; // tried, whether or not a picture came of it
    long glyphCount_ = 0;
    std::unique_ptr<Glyph[]> glyphs_;
    long capacity_ = 0; // records allocated for the glyph set, plus one
    long replacementIndex_ = -1;
    KTextGlyphIndex index_;
    char name_[260] = {};
};
