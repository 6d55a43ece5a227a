/*
 * Opens a font as one of two faces behind the KTextFace interface: a KText drawn from glyph pages
 * when the path ends in xml, otherwise a KTrueText outline. OpenFont picks the face, and for XML
 * first runs ParseXMLFile, which fills the metrics, the page images and glyphTable. The KText gets
 * none of that until the first GetFace, which hands it over once; the measuring methods all go
 * through GetFace for this reason. The image manager and the double resolution switch are shared
 * by all fonts and have to be set before a font is opened.
 */
#include "media/MireFont.h"

#include "media/KTrueText.h"
#include "media/MireImage.h"
#include "media/MireImageCache.h"
#include "platform/KLog.h"
#include "platform/KResource.h"
#include "platform/MireString.h"
#include "platform/MireXmlParser.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace Mire {

namespace {

// Not owned. While it is null, ParseXMLFile skips the Plane elements, so a font opened then gets
// its glyph records but no pages.
ImageManager *gPageImages = nullptr;
bool gDoubleResolution = false;

// An integer as "%d" reads one: blanks, a sign, the digits up to the first other character. False (value
// untouched) without a digit.
bool ScanInt(const std::wstring &text, int32_t &value) {
    size_t i = 0;
    while (i < text.size() && IsWhitespace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    long long magnitude = 0;
    size_t digits = 0;
    // The cap at 2^32 is applied per digit, so a long run of digits can't overflow, and it still
    // lies beyond the int32 range for the clamp below: "99999999999" gives INT_MAX, "-99999999999"
    // INT_MIN.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i, ++digits)
        magnitude = std::min<long long>(magnitude * 10 + (text[i] - L'0'), 1LL << 32);
    if (digits == 0) return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    value = int32_t(std::clamp<long long>(signedValue, INT_MIN, INT_MAX));
    return true;
}

// 32-bit arithmetic of values read from files wraps instead of overflowing.
int32_t Wrap(int64_t value) {
    // Going through uint32_t keeps the low 32 bits: 2147483647 + 2 becomes -2147483647.
    return int32_t(uint32_t(uint64_t(value)));
}

// A missing attribute or one without digits leaves the field alone, so whatever the caller put
// there serves as the default.
void ReadInt(const XMLElement &element, const wchar_t *name, int32_t &field) {
    const auto found = element.attributes.find(name);
    if (found != element.attributes.end()) ScanInt(found->second, field);
}

// A decimal of the data files (',' accepted for '.'); anything else, or nothing, reads as 0.
float ReadDecimal(const XMLElement &element, const wchar_t *name) {
    const auto found = element.attributes.find(name);
    float value = 0;
    if (found == element.attributes.end() || !ParseFloat(found->second, value)) return 0;
    return value;
}

// The first UTF-16 code unit of the text, 0 for an empty one.
uint32_t FirstCodeUnit(const std::wstring &text) {
    if (text.empty()) return 0;
    const uint32_t c = uint32_t(text[0]);
    // Where wchar_t has 32 bits, a character above 0xFFFF is reduced to its high surrogate:
    // 0x1F600 gives 0xD800 + (0xF600 >> 10) = 0xD83D.
    return c > 0xFFFF ? 0xD800 + ((c - 0x10000) >> 10) : c;
}

} // namespace

void MireFont::SetImageManager(ImageManager *images) {
    gPageImages = images;
}

ImageManager *MireFont::GetImageManager() {
    return gPageImages;
}

void MireFont::SetDoubleResolution(bool on) {
    gDoubleResolution = on;
}

MireFont::MireFont() = default;

MireFont::MireFont(std::wstring fontPath) {
    OpenFont(fontPath);
}

MireFont::MireFont(const MireFont &other)
    : kerning(other.kerning), path(other.path), name(other.name), style(other.style), size(other.size),
      ascent(other.ascent), descent(other.descent), lineSpacingOffset(other.lineSpacingOffset),
      height(other.height), extraLineSpacing(other.extraLineSpacing) {
    // A glyph page font is copied without parsing its file again. glyphArray is left out, as
    // GetFace builds each font its own from glyphTable. Any other font, including one without a
    // face, is opened anew from its path.
    if (dynamic_cast<KText *>(other.face.get())) {
        for (int page = 0; page < 8; ++page)
            pages[page] = other.pages[page];
        glyphTable = other.glyphTable;
        face = std::make_unique<KText>();
    } else {
        OpenFont(other.path);
    }
}

MireFont::~MireFont() = default;

bool MireFont::IsOpen() const {
    if (!face) return false;
    // A KTrueText exists even if its file didn't load, so it has to be asked; a KText is only made
    // once its XML has been parsed, or as a copy of such a face.
    const auto *outline = dynamic_cast<const KTrueText *>(face.get());
    return !outline || outline->isLoaded();
}

void MireFont::ResetMetrics() {
    ascent = descent = lineSpacingOffset = height = extraLineSpacing = kerning = 0;
    size = 12;
    prepared = false;
    // The face goes before glyphArray because GetFace gave it a pointer into that array.
    face.reset();
    glyphArray.reset();
}

void MireFont::ReleasePages() {
    for (auto &page : pages)
        page.Release();
}

MireImage *MireFont::GetPage(int page) const {
    return page >= 0 && page < 8 ? pages[page].Get() : nullptr;
}

bool MireFont::OpenFont(const std::string &narrowPath) {
    return OpenFont(WidenString(narrowPath));
}

bool MireFont::OpenFont(const std::wstring &fontPath) {
    face.reset();
    ReleasePages();
    path = fontPath;
    if (ToLower(GetFileExtension(path)) == L"xml") {
        if (gDoubleResolution) {
            // The file is read here only to learn whether the @2x variant exists. If it does, path
            // changes to it, so pages are also looked up beside that variant.
            const std::wstring doubled = GetFileDir(path, true) + GetFileName(path, true) + L"@2x.xml";
            std::vector<unsigned char> bytes;
            if (KResource::loadWholeFileW(doubled.c_str(), bytes)) path = doubled;
        }
        // On failure the font is left without a face, and IsOpen reports false.
        if (!ParseXMLFile(path)) return false;
        face = std::make_unique<KText>();
    } else {
        // True is returned below whether or not the outline loaded; IsOpen tells the difference.
        face = std::make_unique<KTrueText>(NarrowString(path).c_str());
    }
    prepared = false;
    return true;
}

// The caller guarantees an id of 0 to 7 and a set image manager; neither is checked here. The path
// is tried as written first.
bool MireFont::LoadPage(int32_t id, const std::wstring &pagePath, const std::wstring &xmlPath) {
    pages[id].Release();
    pages[id] = gPageImages->GetSharedImage(pagePath, L"", nullptr, true);
    // Then beside the glyph table being read, which need not be the file the font was opened with.
    if (!pages[id].Get())
        pages[id] = gPageImages->GetSharedImage(GetFileDir(xmlPath, true) + pagePath, L"", nullptr, true);
    if (pages[id].Get()) return true;
    pages[id].Release();
    KLog::write("Mire::MireFont::ParseXMLFile :XML Font Loading Error:Could not load Glyph Page: %s",
                NarrowString(pagePath).c_str());
    return false;
}

bool MireFont::ParseXMLFile(const std::wstring &xmlPath) {
    XMLParser parser;
    if (!parser.OpenFile(xmlPath)) return false;
    XMLElement element;
    // Plane and Char elements count only inside ImagePlanes and FontTable; the end tags switch
    // these flags off again.
    bool inPlanes = false, inTable = false;
    while (parser.NextElement(&element)) {
        if (element.type == XMLElement::TYPE_END) {
            if (element.value == L"ImagePlanes") inPlanes = false;
            if (element.value == L"FontTable") inTable = false;
            continue;
        }
        if (element.type != XMLElement::TYPE_START) continue;
        const std::wstring &tag = element.value;
        if (tag == L"GlyphFont") {
            // The "-" default has no digits, so without an ascent attribute the old ascent stays
            // and the 2 is not added.
            if (ScanInt(XMLElement::GetAttribute(&element, L"ascent", L"-"), ascent))
                ascent = Wrap(int64_t(ascent) + 2);
            ReadInt(element, L"descent", descent);
            ReadInt(element, L"kerning", kerning);
            ReadInt(element, L"size", size);
            if (XMLElement::HasAttribute(&element, L"style"))
                style = XMLElement::GetAttribute(&element, L"style");
            if (XMLElement::HasAttribute(&element, L"name"))
                name = XMLElement::GetAttribute(&element, L"name");
            ReadInt(element, L"height", height);
            // Must follow the reads of height and descent, and uses the ascent already raised by
            // 2: height 20, ascent 14 and descent 4 give 20 - 16 - 4 = 0.
            lineSpacingOffset = Wrap(int64_t(height) - ascent - descent);
        } else if (tag == L"ImagePlanes") {
            inPlanes = true;
        } else if (tag == L"FontTable") {
            inTable = true;
        } else if (tag == L"Plane" && inPlanes) {
            // Stays -1 when the attribute is missing or unreadable, which the range check then
            // skips.
            int32_t id = -1;
            ReadInt(element, L"id", id);
            if (id < 0 || id > 7 || !gPageImages) continue;
            std::wstring pagePath = XMLElement::GetAttribute(&element, L"path");
            // Drops a four-character extension, "page0.png" becoming "page0"; shorter paths become
            // empty. One page that can't be loaded fails the whole font.
            pagePath.resize(pagePath.size() >= 4 ? pagePath.size() - 4 : 0);
            if (!LoadPage(id, pagePath, xmlPath)) return false;
        } else if (tag == L"Char" && inTable) {
            // Zeroed, so a Char without graphic_id refers to page 0.
            KTextGlyph glyph{};
            glyph.code = FirstCodeUnit(XMLElement::GetAttribute(&element, L"code"));
            // A record of code 0 would end the glyph array and lose every later glyph.
            if (glyph.code == 0) {
                KLog::write("Mire::MireFont::ParseXMLFile : Warning : Char without code skipped in %s",
                            NarrowString(xmlPath).c_str());
                continue;
            }
            ReadInt(element, L"graphic_id", glyph.page);
            glyph.left = ReadDecimal(element, L"sx1");
            glyph.top = ReadDecimal(element, L"sy1");
            glyph.right = ReadDecimal(element, L"sx2");
            glyph.bottom = ReadDecimal(element, L"sy2");
            glyph.advance = ReadDecimal(element, L"advance");
            glyph.xOffset = ReadDecimal(element, L"x_offset");
            glyph.yOffset = ReadDecimal(element, L"y_offset");
            glyphTable.push_back(glyph);
        }
    }
    // The loop also ends when the parser gives up, so what was read before an error stays in the
    // fields although the result is false.
    return !parser.HasFailed();
}

KTextFace *MireFont::GetFace() {
    if (prepared) return face.get();
    // Set even when there is no face; OpenFont and ResetMetrics clear it, so a new face is
    // prepared again.
    prepared = true;
    if (auto *text = dynamic_cast<KText *>(face.get())) {
        for (int page = 0; page < 8; ++page)
            if (MireImage *picture = pages[page].Get()) text->setPageGraphic(page, picture->GetKGraphic());
        // Kept as a member because the face receives a bare pointer to it.
        glyphArray = std::make_unique<KTextGlyph[]>(glyphTable.size() + 1); // zeroed: the last record ends it
        std::copy(glyphTable.begin(), glyphTable.end(), glyphArray.get());
        text->setGlyphTable(glyphArray.get());
        for (int page = 0; page < 8; ++page)
            text->setPageKerning(page, float(kerning));
        text->setLineSpacing(float(extraLineSpacing));
    }
    return face.get();
}

// Applies to outline fonts only; for a glyph page font it returns false and leaves size unchanged.
bool MireFont::SetPixelHeight(int32_t value) {
    auto *outline = dynamic_cast<KTrueText *>(face.get());
    if (!outline) return false;
    size = value;
    outline->setSize(value);
    return true;
}

int32_t MireFont::GetHeight() {
    KTextFace *active = GetFace();
    return active ? std::max(height, int32_t(active->getHeight())) : height;
}

void MireFont::SetKerning(int32_t value) {
    kerning = value;
    // Before preparation storing the value is enough, since GetFace passes it on; afterwards the
    // face has to be told page by page.
    if (auto *text = dynamic_cast<KText *>(face.get()); text && prepared)
        for (int page = 0; page < 8; ++page)
            text->setPageKerning(page, float(value));
}

int32_t MireFont::GetLineGap() {
    KTextFace *active = GetFace();
    // Only an outline face contributes its own spacing; a KText was given extraLineSpacing in
    // GetFace.
    if (dynamic_cast<KTrueText *>(active))
        return std::max(extraLineSpacing, KTextTruncate(active->getLineSpacing()));
    return extraLineSpacing;
}

int32_t MireFont::GetLineHeight() {
    KTextFace *active = GetFace();
    const int32_t own = GetHeight() + extraLineSpacing;
    if (!active) return own;
    // Height and spacing are added before truncating so that their fractions count together: 12.6
    // + 0.6 gives 13, not 12.
    return std::max(own, KTextTruncate(double(active->getHeight()) + active->getLineSpacing()));
}

int32_t MireFont::StringWidth(const std::wstring &text) {
    KTextFace *active = GetFace();
    if (!active) return -1;
    // A wide string holds one code point per element: the face reads it as such.
    return KTextTruncate(active->getStringWidth(text.c_str(), 0, 1, K_TEXT_UTF32));
}

int32_t MireFont::CharWidth(wchar_t c) {
    KTextFace *active = GetFace();
    if (!active) return -1;
    // The first record with this code and a valid page wins, and its advance is cut: 7.2 gives 7.
    // Without such a record, and for outline fonts, the face's width is rounded up instead: 7.2
    // gives 8.
    if (dynamic_cast<KText *>(active))
        for (const KTextGlyph &glyph : glyphTable)
            if (glyph.code == uint32_t(c) && glyph.page >= 0 && glyph.page < 8)
                return KTextTruncate(glyph.advance);
    return KTextTruncate(std::ceil(active->getCharWidth(uint32_t(c), 0)));
}

} // namespace Mire
