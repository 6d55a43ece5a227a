#include "media/KTrueText.h"

#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KLog.h"
#include "platform/KMiscTools.h"
#include "platform/KResource.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

long KTrueText::defaultEncoding = K_TEXT_8BIT;

namespace {

constexpr size_t kMaxGlyphSet = 2048;
constexpr FT_F26Dot6 kDefaultSize = 12 * 64;

// The library instance of every face, released at platform shut-down. Faces still open then are closed
// by the library's release; the generation tells their owners not to close them again.
FT_Library gLibrary = nullptr;
int gLibraryGeneration = 0;
KFontFileShare *gFontFileShare = nullptr;

void ReleaseLibrary() {
    if (!gLibrary) return;
    FT_Done_FreeType(gLibrary);
    gLibrary = nullptr;
    ++gLibraryGeneration;
}

bool OpenLibrary() {
    if (gLibrary) return true;
    if (FT_Init_FreeType(&gLibrary) != 0) {
        gLibrary = nullptr;
        return false;
    }
    KMiscTools::addShutdownHook(ReleaseLibrary);
    return true;
}

// The glyph set, ascending; empty with gSetBuilt false until built.
std::vector<uint32_t> gGlyphSet;
bool gSetBuilt = false;

void StartGlyphSet(uint32_t last, std::unordered_set<uint32_t> *marked) {
    gGlyphSet.clear();
    gGlyphSet.push_back(0xFFFD);
    for (uint32_t c = 0x20; c <= last; ++c)
        gGlyphSet.push_back(c);
    if (marked) marked->insert(gGlyphSet.begin(), gGlyphSet.end());
}

void FinishGlyphSet() {
    std::sort(gGlyphSet.begin(), gGlyphSet.end());
    gSetBuilt = true;
}

} // namespace

bool KTrueText::buildGlyphSet(const char16_t *text) {
    // The characters already in the set (a set, not a flag for every code point: that would be 136 KB of
    // fresh memory to clear on every call).
    std::unordered_set<uint32_t> marked;
    StartGlyphSet(0x7F, &marked);
    bool kept = true;
    long index = 0;
    while (text) {
        const uint32_t c = KTextCodec::decodeChar(K_TEXT_UTF16, text, index, true);
        if (c == 0) break;
        if (c < 0x20 || c > 0x10FFFF || c == 0xFEFF || c == 0xFFFD || marked.count(c)) continue;
        if (gGlyphSet.size() >= kMaxGlyphSet) {
            kept = false;
            continue;
        }
        gGlyphSet.push_back(c);
        marked.insert(c);
    }
    defaultEncoding = K_TEXT_UTF16;
    FinishGlyphSet();
    return kept;
}

long KTrueText::glyphSetSize() {
    return gSetBuilt ? long(gGlyphSet.size()) : -1;
}

KTrueText::KTrueText(const char *path) {
    outlineRules_ = true;
    textBatch();
    OpenLibrary();
    if (!gSetBuilt) {
        StartGlyphSet(0xFF, nullptr);
        FinishGlyphSet();
        defaultEncoding = K_TEXT_8BIT;
    }
    capacity_ = long(gGlyphSet.size()) + 1;
    glyphs_ = std::make_unique<Glyph[]>(size_t(capacity_));
    if (path) loadFontFile(path);
}

KTrueText::~KTrueText() {
    closeFace();
}

void KTrueText::closeFace() {
    if (face_ && gLibrary && faceGeneration_ == gLibraryGeneration) FT_Done_Face(face_);
    face_ = nullptr;
    // The face read from these bytes is gone (closed here, or by the library that went first).
    fontBytes_.reset();
}

void KTrueText::setFontFileShare(KFontFileShare *share) {
    gFontFileShare = share;
}

bool KTrueText::loadFontFile(const char *path) {
    closeFace();
    sizeSet_ = false;
    needsRender_ = true;
    if (!path || !OpenLibrary()) return false;
    // The whole file is read once: the glyph outlines and their index lie far apart in it, and the
    // library, reading from a stream, went back and forth between them for every glyph it rendered.
    fontBytes_ = gFontFileShare ? gFontFileShare->find(path) : nullptr;
    if (!fontBytes_) {
        std::vector<unsigned char> bytes;
        if (!KResource::loadWholeFile(path, bytes) || bytes.empty()) return false;
        fontBytes_ = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
        if (gFontFileShare) gFontFileShare->keep(path, fontBytes_);
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(gLibrary, fontBytes_->data(), FT_Long(fontBytes_->size()), 0, &face) != 0) {
        closeFace();
        return false;
    }
    face_ = face;
    faceGeneration_ = gLibraryGeneration;
    std::strncpy(name_, path, sizeof name_ - 1);
    name_[sizeof name_ - 1] = 0;
    return true;
}

long KTrueText::lineHeight() const {
    if (!face_ || !face_->size) return 0;
    return long(face_->size->metrics.height >> 6) + rise_;
}

void KTrueText::setSize(long size) {
    if (!face_) return;
    const long before = lineHeight();
    const FT_F26Dot6 nominal = size > 0 && size < 0x10000 ? FT_F26Dot6(size) * 64 : size > 0 ? 0x400000 : 64;
    if (FT_Set_Char_Size(face_, nominal, nominal, 96, 96) != 0) return;
    sizeSet_ = true;
    askedSize_ = long(nominal);
    // Pages of another size are stale even when the line height happens to stay the same.
    if (lineHeight() != before || askedSize_ != renderedSize_) {
        needsRender_ = true;
        renderGlyphs();
    }
}

bool KTrueText::ready() {
    if (!face_) return false;
    if (needsRender_) renderGlyphs();
    return true;
}

long KTrueText::getHeight() {
    return ready() ? lineHeight() : 0;
}

long KTrueText::findGlyph(uint32_t c) {
    if (glyphCount_ == 0 || c == 0xFEFF) return -1;
    const long index = index_.find(c);
    return index >= 0 ? index : replacementIndex_;
}

bool KTrueText::hasGlyph(uint32_t c) {
    return ready() && findGlyph(c) >= 0;
}

KGraphic *KTrueText::pagePicture(int page) {
    if (!ready() || page < 0 || page >= pageCount_) return nullptr;
    if (!pageRendered_[page]) renderPage(page);
    return pages_[page].get();
}

KGraphic *KTrueText::madePage(int page) {
    return page >= 0 && page < pageCount_ ? pages_[page].get() : nullptr;
}

bool KTrueText::placeGlyph(uint32_t c, GlyphPlace &place) {
    const long index = findGlyph(c);
    if (index < 0) return false;
    const Glyph &g = glyphs_[size_t(index)];
    place.sx0 = g.left;
    place.sy0 = g.top;
    place.sx1 = g.right + 1;
    place.sy1 = g.bottom + 1;
    place.advance = g.advance;
    place.penOffset = 0;
    place.drawX = g.xOffset;
    place.drawY = g.yOffset;
    place.kerning = 0;
    place.page = g.page;
    return true;
}

namespace {

// Loads and renders one glyph; both passes use the same settings, so the drawing pass copies exactly the
// bitmaps the placing pass measured.
bool RenderGlyph(FT_Face face, uint32_t code) {
    const FT_UInt glyph = face->charmap ? FT_Get_Char_Index(face, code) : FT_UInt(code);
    return FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0;
}

// Coverage becomes white with that alpha; a 1-bit bitmap gives opaque or transparent white.
void CopyBitmap(const FT_Bitmap &bitmap, int width, int height, uint32_t *page, long side, int left, int top) {
    const int w = std::min(int(bitmap.width), width), h = std::min(int(bitmap.rows), height);
    for (int y = 0; y < h; ++y) {
        const unsigned char *row = bitmap.buffer + long(y) * bitmap.pitch;
        uint32_t *out = page + size_t((top + y) * side + left);
        for (int x = 0; x < w; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                out[x] = uint32_t(row[x]) << 24 | 0xFFFFFFu;
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFFFFu : 0x00FFFFFFu;
        }
    }
}

} // namespace

void KTrueText::renderGlyphs() {
    needsRender_ = false;
    for (auto &page : pages_)
        page.reset();
    std::fill(std::begin(pageRendered_), std::end(pageRendered_), false);
    pageCount_ = 0;
    glyphCount_ = 0;
    replacementIndex_ = -1;
    index_.clear();
    if (!face_) return;
    if (!sizeSet_) FT_Set_Char_Size(face_, kDefaultSize, kDefaultSize, 96, 96);
    renderedSize_ = sizeSet_ ? askedSize_ : long(kDefaultSize);
    const long ascent = long(face_->size->metrics.ascender >> 6);
    rise_ = 0;
    const long edge = lineHeight() < 20 ? 256 : 512;

    // Placing pass: rows left to right, pages of edge x edge, at most eight.
    long x = 2, y = 2, rowHeight = 0, page = 0, needed = 4;
    for (uint32_t code : gGlyphSet) {
        if (glyphCount_ >= capacity_ - 1) break;
        if (!RenderGlyph(face_, code)) continue;
        const FT_GlyphSlot slot = face_->glyph;
        const long width = long(slot->bitmap.width), rows = long(slot->bitmap.rows);
        // A bitmap larger than a page could never be placed: the character goes as if it failed to load.
        if (width > edge - 4 || rows > edge - 4) continue;
        if (edge < x + width + 2) {
            x = 2;
            y += rowHeight + 2;
        }
        if (edge < y + rowHeight) {
            if (page + 1 > 7) {
                KLog::write(
                    "KTrueText: %s: maximum graphics per font reached, some characters will be missing, "
                    "WARNING.",
                    name_);
                break;
            }
            ++page;
            x = 2;
            y = 2;
            rowHeight = 0;
        }
        Glyph &g = glyphs_[size_t(glyphCount_++)];
        g.code = int32_t(code);
        g.left = float(x);
        g.top = float(y);
        g.right = float(x + width);
        g.bottom = float(y + rows);
        g.advance = float(slot->advance.x >> 6);
        g.page = int32_t(page);
        g.xOffset = float(slot->bitmap_left);
        g.yOffset = float(ascent - slot->bitmap_top);
        if (rowHeight < rows) rowHeight = rows + 5;
        x += width + 2;
        needed = std::max({needed, x, y + rows + 2});
        if (slot->bitmap_top - ascent > rise_) rise_ = slot->bitmap_top - ascent;
    }
    glyphs_[size_t(glyphCount_)] = Glyph{};
    if (rise_ > 0)
        for (long i = 0; i < glyphCount_; ++i)
            glyphs_[size_t(i)].yOffset += float(rise_);

    // Every page is side x side.
    long side = 4;
    while (side < needed)
        side *= 2;
    pageSide_ = side;
    pageCount_ = glyphCount_ > 0 ? page + 1 : 0;

    for (long i = glyphCount_; i-- > 0;)
        index_.add(uint32_t(glyphs_[size_t(i)].code), i);
    replacementIndex_ = index_.find(0xFFFD);
}

// Renders the glyphs placed on one page into its picture, as the face's size placed them.
void KTrueText::renderPage(int page) {
    pageRendered_[page] = true;
    // A face the library closed at shut-down renders nothing.
    if (!face_ || faceGeneration_ != gLibraryGeneration) return;
    const long side = pageSide_;
    // The picture keeps this memory as its copy of the page.
    std::vector<uint32_t> buffer(size_t(side * side));
    for (long i = 0; i < glyphCount_; ++i) {
        const Glyph &g = glyphs_[size_t(i)];
        if (g.page != page) continue;
        if (RenderGlyph(face_, uint32_t(g.code)))
            CopyBitmap(face_->glyph->bitmap, int(g.right - g.left), int(g.bottom - g.top), buffer.data(),
                       side, int(g.left), int(g.top));
    }
    KGraphic *picture = KFactory::createKGraphic();
    if (picture) {
        picture->createFromPixels(std::move(buffer), int(side), int(side), true, true, false, nullptr);
        picture->setTextureFiltering(true);
        applyLook(picture);
    }
    pages_[page].reset(picture);
}
