// The framework's font: a bitmap font read from its "GlyphFont" XML glyph table (metrics, up to eight page
// pictures from the image cache, glyph rectangles) and drawn through a KText face, or an outline font file
// drawn through a KTrueText face. Fonts are normally owned by the font cache (MireFontCache.h) and shared
// through counted references; the face is prepared at the first measurement. Main thread only.
#pragma once

#include "media/KText.h"
#include "media/MireSharedItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mire {

class ImageManager;
class MireImage;

class MireFont {
public:
    MireFont();
    // Opens the file; the font exists (without face) even when that fails.
    explicit MireFont(std::wstring path);
    // True when the font's file was read: a glyph table that parsed, or an outline font that opened.
    bool IsOpen() const;
    MireFont(const MireFont &other);
    MireFont &operator=(const MireFont &) = delete;

    virtual void ResetMetrics();
    virtual bool ParseXMLFile(const std::wstring &path);
    virtual ~MireFont();
    virtual bool OpenFont(const std::string &path);
    // A path ending in ".xml" (any case) is a bitmap font, anything else an outline font.
    virtual bool OpenFont(const std::wstring &path);
    virtual bool OpenFontEx(const std::wstring &, const std::wstring &) { return false; }
    // Only outline fonts change size; false for any other face.
    virtual bool SetPixelHeight(int32_t size);
    virtual int32_t GetAscent() { return ascent; }
    virtual int32_t GetLineSpacingOffset() { return lineSpacingOffset; }
    virtual int32_t GetDescent() { return descent; }
    virtual int32_t GetHeight();
    virtual int32_t GetKerning() { return kerning; }
    // The extra advance after every character; reaches a prepared bitmap face's pages at once.
    virtual void SetKerning(int32_t value);
    virtual int32_t GetLineGap();
    virtual int32_t GetLineHeight();
    // -1 without face.
    virtual int32_t StringWidth(const std::wstring &text);
    // -1 without face, 0 for a character the font can't show.
    virtual int32_t CharWidth(wchar_t c);
    virtual int32_t CharWidthKern(wchar_t, wchar_t) { return kerning; }
    virtual std::wstring GetName() { return name; }
    virtual std::wstring GetStyle() { return style; }
    virtual int32_t GetPointSize() { return size; }
    virtual void SetPointSize(int32_t value) { size = value; }
    virtual void DrawStub(int, int, int, int, int, int) {}
    virtual MireFont *Duplicate() { return new MireFont(*this); }
    // Prepares the face once and returns it; null when the font could not be opened.
    virtual KTextFace *GetFace();

    // The character spacing of the text code: the kerning under another name.
    int32_t GetCharSpacing() { return GetKerning(); }
    void SetCharSpacing(int32_t value) { SetKerning(value); }

    std::wstring GetPath() const { return path; }
    const std::vector<KTextGlyph> &GetGlyphTable() const { return glyphTable; }
    MireImage *GetPage(int page) const;

    // Process-wide: the image cache that page pictures come from (none: pages are not loaded), and the
    // double-resolution switch that makes "@2x.xml" files preferred (off; nothing turns it on).
    static void SetImageManager(ImageManager *images);
    static ImageManager *GetImageManager();
    static void SetDoubleResolution(bool on);

private:
    std::unique_ptr<KTextFace> face;
    SharedItemRef<MireImage> pages[8];
    bool prepared = false;
    int32_t kerning = 0;
    std::wstring path;
    std::wstring name;
    std::wstring style;
    int32_t size = 12;
    std::vector<KTextGlyph> glyphTable;
    std::unique_ptr<KTextGlyph[]> glyphArray;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t lineSpacingOffset = 0;
    int32_t height = 0;
    int32_t extraLineSpacing = 0;

    bool LoadPage(int32_t id, const std::wstring &pagePath, const std::wstring &xmlPath);
    void ReleasePages();
};

} // namespace Mire
