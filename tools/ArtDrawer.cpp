// Drawing the placeholder data tree's files from their readable description (mire-datagen's form): pictures,
// the bitmap font, collision masks, sounds and clips. Everything it writes depends only on the
// description and the font files, so two drawings give the same bytes.
#include "tools/ArtDrawer.h"

#include "host/HostFiles.h"
#include "platform/KImage.h"
#include "tests/media/TheoraClips.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace MireTools {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Not premultiplied: r, g and b keep their full value whatever a is, and Blend relies on that. The
// default is fully transparent, so a new Canvas starts with nothing on it.
struct Colour {
    double r = 0, g = 0, b = 0, a = 0; // 0..1
};

// A fault in the description or in writing its files: the drawing stops, and Draw reports it.
struct Failure {
    std::string message;
};

// Unwinds from any depth to Draw, which hands the message to its caller. `where` names a
// description line, a file or a font, so the message alone has to lead to the fault.
[[noreturn]] void Fail(const std::string &where, const std::string &what) {
    throw Failure{where + ": " + what};
}

bool WriteFile(const std::string &path, const void *data, size_t size) {
    return Host::WriteWholeFileAtomic(path, data, size, true);
}

// ---------------------------------------------------------------------------------------------------
// Pictures

class Canvas {
public:
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}

    // Blends a colour over one pixel with the given coverage (0..1).
    void Blend(int x, int y, const Colour &c, double coverage) {
        // Pixels off the canvas are dropped here, so text and gradients may run over an edge
        // without clipping of their own.
        if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) return;
        Colour &d = pixels[static_cast<size_t>(y) * width + x];
        const double a = c.a * std::min(coverage, 1.0);
        // Source-over with straight alpha. White at coverage 0.5 over opaque black gives a = 0.5,
        // outA = 1 and r = 0.5; over an empty pixel it gives outA = 0.5 and r = 0.5 / 0.5 = 1, so
        // soft edges keep the full colour and only their alpha drops.
        const double outA = a + d.a * (1 - a);
        // Nothing visible on either side: the divisions below would be by zero.
        if (outA <= 0) return;
        d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
        d.a = outA;
    }

    // Fills every pixel of the box whose 4 x 4 sample points fall inside the shape, with partial
    // coverage on the edges.
    template <typename Inside>
    void Shape(double x0, double y0, double x1, double y1, const Colour &c, Inside inside) {
        // The box only limits which pixels are tried, and inside decides. It is rounded outwards
        // so that no touched pixel is missed; an extra column or row gets 0 hits, which Blend
        // ignores. The clip to the canvas also bounds the fill statement, whose inside accepts
        // every point.
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
        const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
        const int ix1 = std::min(width - 1, static_cast<int>(std::ceil(x1)));
        const int iy1 = std::min(height - 1, static_cast<int>(std::ceil(y1)));
        for (int y = iy0; y <= iy1; ++y) {
            for (int x = ix0; x <= ix1; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)) ++hits;
                // The samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel each way. A shape covering
                // its left half takes 2 of 4 columns in 4 rows, 8 hits, so coverage 0.5.
                Blend(x, y, c, hits / 16.0);
            }
        }
    }

    // Shape of the box (x0, y0)-(x1, y1) less the box (ix0, iy0)-(ix1, iy1) (edges from inclusive, to
    // exclusive): rectangles and frames. A sample point is in a box when its column's and its row's
    // samples are, so a pixel's hits are counted per column and row, the same hits Shape finds.
    void Boxes(double x0, double y0, double x1, double y1, double ix0, double iy0, double ix1, double iy1,
               const Colour &c) {
        // The same rounding and clipping as in Shape, which keeps the two in step pixel for pixel.
        const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
        const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
        const int px1 = std::min(width - 1, static_cast<int>(std::ceil(x1)));
        const int py1 = std::min(height - 1, static_cast<int>(std::ceil(y1)));
        // A box wholly beside the canvas leaves an empty range, whose negative length must not
        // become a vector's size.
        if (px1 < px0) return;
        std::vector<int> outer(static_cast<size_t>(px1 - px0 + 1)), inner(outer.size());
        for (int x = px0; x <= px1; ++x) {
            outer[static_cast<size_t>(x - px0)] = Samples(x, x0, x1);
            // The hole is cut down to the outer box, so its hits are among the outer ones and the
            // difference below can't go negative. A hole turned inside out, or the empty one a
            // rectangle passes, counts no samples.
            inner[static_cast<size_t>(x - px0)] = Samples(x, std::max(x0, ix0), std::min(x1, ix1));
        }
        for (int y = py0; y <= py1; ++y) {
            const int rowOuter = Samples(y, y0, y1);
            const int rowInner = Samples(y, std::max(y0, iy0), std::min(y1, iy1));
            for (int x = px0; x <= px1; ++x) {
                const size_t i = static_cast<size_t>(x - px0);
                // Hits of a box are columns times rows. With an outer edge at x = 2.5, pixel 2 has
                // 2 of its 4 sample columns inside, so in a full row it gets 2 * 4 = 8 hits and
                // coverage 0.5. Where the hole covers 2 columns and 4 rows of a full pixel, 16 - 8
                // leaves the same.
                Blend(x, y, c, (outer[i] * rowOuter - inner[i] * rowInner) / 16.0);
            }
        }
    }

    // PNG, or JPEG for a path ending in ".jpg".
    std::vector<uint8_t> Encode(const std::string &path) const {
        KImage image;
        uint32_t *buffer = KImage::allocPixels(width, height);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const Colour &p = pixels[i];
            // Rounds to the nearest step, with out-of-range values clamped first: 0.5 * 255 =
            // 127.5 becomes 128.
            auto byte = [](double v) {
                return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            // Red goes in the lowest byte and alpha in the highest, which on a little-endian
            // machine is the order R, G, B, A in memory.
            buffer[i] = byte(p.r) | byte(p.g) << 8 | byte(p.b) << 16 | byte(p.a) << 24;
        }
        image.adopt(width, height, true, buffer);
        unsigned char *data = nullptr;
        size_t size = 0;
        // Every name that isn't taken for a JPEG becomes a PNG. Only the name matters here, no
        // file is opened: MakeGlyphFont passes a bare ".png".
        const KImageFormat format =
            KImage::getFormatFromName(path.c_str()) == K_IMAGE_JPG ? K_IMAGE_JPG : K_IMAGE_PNG;
        // An empty result is the only sign of failure, so callers test for it before writing.
        if (!KImage::encodeToMemory(format, &data, &size, &image)) return {};
        std::vector<uint8_t> bytes(data, data + size);
        // The encoder's buffer belongs to this method once it returns, and is released after the
        // copy.
        delete[] data;
        return bytes;
    }

    int width, height;
    std::vector<Colour> pixels;

private:
    // Of the 4 sample points across pixel p, those from `from` on and before `to`.
    static int Samples(int p, double from, double to) {
        int n = 0;
        for (int s = 0; s < 4; ++s) {
            // These must stay the sample points of Shape, or frames and curved shapes would get
            // different edges.
            const double at = p + (s + 0.5) / 4;
            // Half-open, so boxes that meet share no sample: of pixel 2, a box ending at 2.5 takes
            // two samples and one starting at 2.5 takes the other two.
            n += at >= from && at < to;
        }
        return n;
    }
};

// The sign tells on which side of the line from a to b the point p lies, and zero means on the
// line.
double Cross(double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// p holds three corners as x, y pairs. A point is inside when it isn't on different sides of two
// edges, so the corners may come in either turning order, and points on an edge count as inside.
bool InTriangle(const double *p, double x, double y) {
    const double d1 = Cross(p[0], p[1], p[2], p[3], x, y);
    const double d2 = Cross(p[2], p[3], p[4], p[5], x, y);
    const double d3 = Cross(p[4], p[5], p[0], p[1], x, y);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// The corners' bounding box is enough for Shape, since no inside point lies beyond it.
void DrawTriangle(Canvas &canvas, const double *p, const Colour &c) {
    const double x0 = std::min({p[0], p[2], p[4]}), x1 = std::max({p[0], p[2], p[4]});
    const double y0 = std::min({p[1], p[3], p[5]}), y1 = std::max({p[1], p[3], p[5]});
    canvas.Shape(x0, y0, x1, y1, c, [&](double x, double y) { return InTriangle(p, x, y); });
}

// A point belongs to the line when its nearest point on the segment is at most half the width
// away, which gives round ends reaching half a width past both ends; the box is widened by the
// same amount.
void DrawLine(Canvas &canvas, double ax, double ay, double bx, double by, double width, const Colour &c) {
    const double half = width / 2;
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    canvas.Shape(std::min(ax, bx) - half, std::min(ay, by) - half, std::max(ax, bx) + half,
                 std::max(ay, by) + half, c, [&](double x, double y) {
                     // t is the place of the nearest point along the segment, 0 at a and 1 at b.
                     // For (0,0)-(10,0) of width 4, the point (12,0) has t = 1.2, clamped to 1,
                     // and lies 2 away: just inside. A segment of no length would divide by zero,
                     // so t stays 0 and a round dot is drawn.
                     double t = length2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / length2 : 0;
                     t = std::clamp(t, 0.0, 1.0);
                     const double ex = ax + t * dx - x, ey = ay + t * dy - y;
                     return ex * ex + ey * ey <= half * half;
                 });
}

bool InEllipse(double cx, double cy, double rx, double ry, double x, double y) {
    // Besides guarding the divisions, this makes a ring thicker than its radius come out filled:
    // its inner ellipse contains nothing.
    if (rx <= 0 || ry <= 0) return false;
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1;
}

// FreeType faces by file name, opened from the font folder once.
class Faces {
public:
    explicit Faces(std::string folder) : dir(std::move(folder)) {
        if (FT_Init_FreeType(&library) != 0) Fail("FreeType", "cannot start");
    }
    // The faces go before the library, because FT_Done_FreeType destroys the faces it still has
    // and releasing them afterwards would touch freed memory.
    ~Faces() {
        for (auto &entry : faces)
            FT_Done_Face(entry.second);
        FT_Done_FreeType(library);
    }
    // A copy would release the same FreeType handles a second time.
    Faces(const Faces &) = delete;
    Faces &operator=(const Faces &) = delete;

    // The handle stays owned by this object. There is one face per file name, whatever the size,
    // so asking for the same font at another size also changes the handle given out before: draw
    // with it before the next Get.
    FT_Face Get(const std::string &name, int pixelSize) {
        auto found = faces.find(name);
        if (found == faces.end()) {
            const std::string path = dir + "/" + name;
            FT_Face face = nullptr;
            if (FT_New_Face(library, path.c_str(), 0, &face) != 0) Fail(path, "cannot open the font");
            found = faces.emplace(name, face).first;
        }
        // Set on every call, since the cached face still has the size of its last user. A width of
        // 0 means the same as the height.
        FT_Set_Pixel_Sizes(found->second, 0, static_cast<FT_UInt>(pixelSize));
        return found->second;
    }

private:
    std::string dir;
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> faces;
};

// Width in pixels of a line of text (sum of the advances).
int TextWidth(FT_Face face, const std::string &text) {
    // Has to add up exactly as DrawText moves its pen, with the same rounding for each glyph and
    // the same skipping of characters that won't load, or centred and right-aligned text would be
    // off.
    int width = 0;
    for (unsigned char ch : text) {
        // Advances are in 64ths of a pixel and are cut to whole pixels glyph by glyph: 650 gives
        // 10.
        if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>(face->glyph->advance.x >> 6);
    }
    return width;
}

void DrawText(Canvas &canvas, FT_Face face, int x, int baseline, const std::string &align,
              const std::string &text, const Colour &c) {
    // x is the middle of the text for "centre" and its right edge for "right"; any other word
    // leaves it as the left end.
    if (align == "centre")
        x -= TextWidth(face, text) / 2;
    else if (align == "right")
        x -= TextWidth(face, text);
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) continue;
        // The slot belongs to the face and is overwritten by the next load, so each glyph is
        // blended before the loop goes on.
        const FT_GlyphSlot g = face->glyph;
        // bitmap_top counts upwards from the baseline while the canvas counts downwards, so it is
        // subtracted. Rows are pitch bytes apart, which can be more than the width, and each byte
        // is a coverage from 0 to 255.
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col)
                canvas.Blend(x + g->bitmap_left + static_cast<int>(col),
                             baseline - g->bitmap_top + static_cast<int>(row), c,
                             g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0);
        x += static_cast<int>(g->advance.x >> 6);
    }
}

// ---------------------------------------------------------------------------------------------------
// Bitmap font

std::string XmlAttr(const std::string &text) {
    // The glyph table needs this for its own characters: the printable ASCII range contains all
    // five that are escaped here.
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// Lays the printable ASCII characters out in rows on one page and writes the "GlyphFont" table that
// names each one's rectangle (right and bottom inclusive), advance and offsets from the pen position.
void MakeGlyphFont(Faces &faces, const std::string &outDir, const std::string &xmlPath,
                   const std::string &pagePath, const std::string &planePath, const std::string &faceName,
                   int size, int pageW, int pageH, const std::string &name) {
    FT_Face face = faces.Get(faceName, size);
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    // The descender is negative below the baseline. The shift rounds down before the sign is
    // turned, so -250 64ths become -4 and then 4, and a partly used row still has its place.
    const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    const int height = static_cast<int>(face->size->metrics.height >> 6);
    Canvas page(pageW, pageH);
    std::ostringstream chars;
    // Starting at 1 leaves an empty border pixel at the left and the top of the page.
    int penX = 1, penY = 1;
    // Two empty rows between lines keep glyphs from touching those above and below.
    const int rowHeight = ascent + descent + 2;
    // 32 to 126: the space up to the tilde.
    for (int code = 32; code < 127; ++code) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0)
            Fail(faceName, "missing glyph");
        const FT_GlyphSlot g = face->glyph;
        // The space has an empty bitmap; a width of 1 keeps its rectangle valid, as the right edge
        // is inclusive and would otherwise fall left of the left one.
        const int w = std::max(1, static_cast<int>(g->bitmap.width));
        // Leaves at least one column free at the right. On a page 64 wide, a glyph 10 wide still
        // fits at 53, where it ends at column 62; at 54 it moves to the next row.
        if (penX + w + 1 > pageW) {
            penX = 1;
            penY += rowHeight;
        }
        if (penY + rowHeight > pageH) Fail(pagePath, "page too small for the glyphs");
        // The glyph's box is a full line high, so every glyph shares the baseline at ascent.
        const int top = penY;
        // Always white, with the glyph's shape in the alpha alone. Rows are placed from the shared
        // baseline, so y_offset can be 0 for every character in the table.
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col)
                page.Blend(penX + static_cast<int>(col), top + ascent - g->bitmap_top + static_cast<int>(row),
                           Colour{1, 1, 1, 1}, g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0);
        const std::string character(1, static_cast<char>(code));
        // With penX = 1 and w = 7 the rectangle runs from sx1 = 1 to sx2 = 7. The bitmap is stored
        // from its own left edge, so x_offset carries the bearing that was left out.
        chars << "    <Char code=\"" << XmlAttr(character) << "\" graphic_id=\"0\" sx1=\"" << penX
              << "\" sy1=\"" << top << "\" sx2=\"" << penX + w - 1 << "\" sy2=\""
              << top + ascent + descent - 1 << "\" advance=\"" << (g->advance.x >> 6) << "\" x_offset=\""
              << g->bitmap_left << "\" y_offset=\"0\"/>\n";
        // Two empty columns separate neighbours in a row.
        penX += w + 2;
    }
    const std::vector<uint8_t> png = page.Encode(".png");
    if (png.empty() || !WriteFile(outDir + "/" + pagePath, png.data(), png.size()))
        Fail(pagePath, "cannot write");

    // The page's two names are separate: pagePath is where it was written below outDir, planePath
    // is what the table calls it.
    std::ostringstream xml;
    // "ascent" is stored two less than the face's: the reader adds 2 back.
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        << "<GlyphFont name=\"" << XmlAttr(name) << "\" style=\"Regular\" size=\"" << size << "\" ascent=\""
        << ascent - 2 << "\" descent=\"" << descent << "\" height=\"" << height << "\" kerning=\"0\">\n"
        << "  <ImagePlanes>\n    <Plane id=\"0\" path=\"" << XmlAttr(planePath) << "\"/>\n  </ImagePlanes>\n"
        << "  <FontTable>\n"
        << chars.str() << "  </FontTable>\n</GlyphFont>\n";
    const std::string text = xml.str();
    if (!WriteFile(outDir + "/" + xmlPath, text.data(), text.size())) Fail(xmlPath, "cannot write");
}

// ---------------------------------------------------------------------------------------------------
// Collision masks and sounds

void MakeMask(const std::string &path, int cols, int rows) {
    // An 8-byte header, the columns and then the rows as little-endian 32-bit numbers, followed by
    // one byte for each cell.
    std::vector<uint8_t> bytes(8 + static_cast<size_t>(cols) * rows);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(cols) >> (8 * i));
        bytes[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(rows) >> (8 * i));
    }
    size_t at = 8;
    // Cell (x, y) lands at 8 + x * rows + y, and is 1 when its centre lies in the ellipse that
    // fills the mask. In a 4 x 4 mask the corner's centre gives 0.75² + 0.75² = 1.125, so it is 0,
    // while its neighbour gives 0.0625 + 0.5625 and is 1.
    for (int x = 0; x < cols; ++x) // column by column
        for (int y = 0; y < rows; ++y)
            bytes[at++] = InEllipse(cols / 2.0, rows / 2.0, cols / 2.0, rows / 2.0, x + 0.5, y + 0.5) ? 1 : 0;
    if (!WriteFile(path, bytes.data(), bytes.size())) Fail(path, "cannot write");
}

// Writes the low byte first whatever the machine's own order: 22050 in 4 bytes is 22 56 00 00 in
// hexadecimal.
void PutLe(std::vector<uint8_t> &out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void MakeWav(const std::string &path, int ms, double hz, double endHz, double volume) {
    const int rate = 22050;
    // Rounds down: 250 ms make 5512 frames. The product is an int, so ms must not go above 97391.
    const int frames = rate * ms / 1000;
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of headers follow, then 2 for each
    // frame. For 5512 frames that is 11060.
    PutLe(out, 36 + frames * 2, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, 1, 2); // mono
    PutLe(out, rate, 4);
    // Bytes per second, then bytes per frame and bits per sample: all three follow from 16-bit
    // mono and must change together.
    PutLe(out, rate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, frames * 2, 4);
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / frames;
        // The phase is summed step by step, so the pitch can slide from hz to endHz without a jump
        // in the wave.
        phase += 2 * kPi * (hz + (endHz - hz) * t) / rate;
        // Rises over the first 40 frames, under 2 ms, and falls with the square of the time left
        // (a quarter at the middle), so the sound neither starts nor ends with a click.
        const double envelope = std::min(1.0, i / 40.0) * (1 - t) * (1 - t);
        // Sine and envelope stay within 1, so a volume from 0 to 1 keeps the sample in 16 bits.
        const auto sample = static_cast<int16_t>(std::lround(std::sin(phase) * envelope * volume * 32767));
        PutLe(out, static_cast<uint16_t>(sample), 2);
    }
    if (!WriteFile(path, out.data(), out.size())) Fail(path, "cannot write");
}

// Builds a whole Ogg Vorbis stream in memory: the headers first, then the tones in chunks, each
// pushed through the encoder by drain, then the end mark. MakeOgv needs the bytes rather than a
// file, to mux them with its video.
std::string EncodeOgg(int ms, const std::vector<double> &tones, double volume, int channels, int rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.1f) != 0)
        Fail("ogg", "the encoder refuses the format");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Mirethorne placeholder");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4d495245); // a fixed serial number keeps the file the same every run
    std::vector<uint8_t> out;
    // Moves finished pages to out. With all set, a page that isn't full is forced out too;
    // otherwise packets wait until a page fills.
    auto flushPages = [&](bool all) {
        ogg_page page;
        while (all ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.insert(out.end(), page.header, page.header + page.header_len);
            out.insert(out.end(), page.body, page.body + page.body_len);
        }
    };
    // A decoder needs these three packets, in this order, before any sound. They are flushed so
    // that the audio starts on a page of its own, as Vorbis in Ogg requires.
    ogg_packet header, commentPacket, codebook;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    flushPages(true);

    // Multiplied in 64 bits, so a long sound at a high rate doesn't overflow before the division.
    const int frames = static_cast<int>(static_cast<long long>(rate) * ms / 1000);
    const int chunk = 1024;
    // Must run after every vorbis_analysis_wrote: it takes each block the encoder has ready,
    // encodes it, and passes the packets through the bitrate manager to the stream.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                flushPages(false);
            }
        }
    };
    for (int done = 0; done < frames; done += chunk) {
        const int n = std::min(chunk, frames - done);
        // The buffer is libvorbis's own, with one array per channel; vorbis_analysis_wrote then
        // tells how many of its frames were filled.
        float **buffer = vorbis_analysis_buffer(&dsp, n);
        for (int i = 0; i < n; ++i) {
            const int f = done + i;
            // Time comes from the frame's place in the whole sound, so the wave runs on smoothly
            // over chunk borders.
            const double t = static_cast<double>(f) / rate;
            // Ramps of 50 ms at both ends. A sound shorter than 100 ms never reaches full volume:
            // 40 ms at 22050 Hz has 882 frames, and its middle gets 441 / 1102.5 = 0.4.
            const double fade = std::min({1.0, f / (0.05 * rate), (frames - f) / (0.05 * rate)});
            double v = 0;
            for (double hz : tones)
                v += std::sin(2 * kPi * hz * t);
            // Dividing by the number of tones keeps the mix within the volume however many there
            // are. The list must hold at least one.
            v = v / static_cast<double>(tones.size()) * volume * fade;
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = static_cast<float>(v);
        }
        vorbis_analysis_wrote(&dsp, n);
        drain();
    }
    // Zero frames mark the end of the sound; the drain after it collects what the encoder still
    // held back, and the last flush writes the unfilled page.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    flushPages(true);
    ogg_stream_clear(&stream);
    // The block and the analysis state go before the info they were set up from.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::string(out.begin(), out.end());
}

void MakeOgg(const std::string &path, int ms, const std::vector<double> &tones, double volume, int channels,
             int rate) {
    const std::string bytes = EncodeOgg(ms, tones, volume, channels, rate);
    if (!WriteFile(path, bytes.data(), bytes.size())) Fail(path, "cannot write");
}

// A Theora clip of moving shapes with a Vorbis tone as long as the clip, in one Ogg file.
void MakeOgv(const std::string &path, int width, int height, int frames, int fps, double hz, double volume) {
    VideoTest::ClipRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.frames = frames;
    recipe.fpsNumerator = fps;
    const std::string video = VideoTest::MakeClip(recipe);
    // The length is cut to whole milliseconds: 50 frames at 24 a second give a tone of 2083 ms.
    const std::string sound = EncodeOgg(frames * 1000 / fps, {hz}, volume, 1, 22050);
    const std::string clip = VideoTest::MuxOgg(video, sound);
    if (!WriteFile(path, clip.data(), clip.size())) Fail(path, "cannot write");
}

// ---------------------------------------------------------------------------------------------------
// The description

Colour ParseColour(const std::string &text, const std::string &where) {
    // Six digits mean an opaque colour, and eight end with the alpha: "#ff800080" is full red,
    // about half green, no blue and about half opaque.
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length is checked first because sscanf stops after the digits it wants and would let
    // anything follow them.
    const bool ok = text.size() == 7   ? std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3
                    : text.size() == 9 ? std::sscanf(text.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4
                                       : false;
    if (!ok) Fail(where, "bad colour " + text);
    return Colour{r / 255.0, g / 255.0, b / 255.0, a / 255.0};
}

// The line from its word number `first` on, as written (blanks between the words kept).
std::string RestOfLine(const std::string &line, int first) {
    // For "text 10 20 12 left a.ttf #ffffff Two  words" and first = 7 this gives "Two  words",
    // both blanks kept. A line with fewer words gives an empty string.
    std::istringstream rest(line);
    std::string skip;
    for (int i = 0; i < first; ++i)
        rest >> skip;
    std::string text;
    std::getline(rest, text);
    const size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

class Generator {
public:
    // The map of drawn files is held by reference and must outlive the generator.
    Generator(std::string fontDir, std::string outDir, const std::map<std::string, std::string> &drawnFiles)
        : faces(std::move(fontDir)), out(std::move(outDir)), drawn(drawnFiles) {}

    // The files of a description drawn before below dir, by their key.
    static void Reuse(const std::string &description, const std::string &dir,
                      std::map<std::string, std::string> &drawn) {
        // Nothing is looked up on disk here: Take checks the file when it wants it. When two
        // outputs have the same key, the first one entered stays.
        for (const Output &output : Outputs(description))
            if (!output.key.empty()) drawn.emplace(output.key, dir + "/" + output.path);
    }

    // Handles the outputs in the order of the description. One that an earlier drawing already
    // made is taken over whole; for the others each statement runs with `where` set to its line,
    // for the error messages.
    void Run(const std::string &description) {
        for (const Output &output : Outputs(description)) {
            if (Take(output)) continue;
            for (const auto &[number, words] : output.statements) {
                where = "line " + std::to_string(number);
                Statement(words.first, words.second);
            }
        }
        // Only "end" clears the canvas, so one still here was never written.
        if (canvas) Fail(where, "picture without end");
    }

private:
    using Words = std::pair<std::vector<std::string>, std::string>; // a statement's words and its line

    // What one run of statements makes: a picture from "picture" to its "end", or one statement. path
    // and key are set when it writes one file alone: key then holds everything its bytes depend on
    // (the statements as written, with the path replaced by the file's format).
    struct Output {
        std::vector<std::pair<int, Words>> statements; // by line number
        std::string path, key;
    };

    // Splits the description without drawing or refusing anything: faulty statements go through as
    // they are, for Statement to report with their line.
    static std::vector<Output> Outputs(const std::string &description) {
        std::vector<Output> outputs;
        bool inPicture = false, nested = false;
        std::istringstream lines(description);
        std::string line;
        // Blank and comment lines are counted too, so the numbers match the description as an
        // editor shows it.
        for (int number = 1; std::getline(lines, line); ++number) {
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string word; words >> word;)
                w.push_back(word);
            if (w.empty() || w[0][0] == '#') continue;
            const std::string &op = w[0];
            // Outside a picture every statement starts an output; inside one they all join the
            // output that "picture" opened.
            if (!inPicture) outputs.emplace_back();
            Output &output = outputs.back();
            const bool ownFile = op == "mask" || op == "wav" || op == "ogg" || op == "ogv";
            if (op == "picture" && !inPicture && w.size() > 1) {
                inPicture = true;
                output.path = w[1];
                // The format stays in the key because the name chooses it: "picture a.png 64 32"
                // gives "picture png 64 32", so the same drawing under another PNG name matches,
                // and one named as a JPEG doesn't.
                const bool jpeg = KImage::getFormatFromName(w[1].c_str()) == K_IMAGE_JPG;
                output.key = std::string("picture ") + (jpeg ? "jpg" : "png");
                for (size_t i = 2; i < w.size(); ++i)
                    output.key += " " + w[i];
                output.key += "\n";
            } else if (inPicture) {
                // Blanks inside a statement may matter (a text's words): the line is kept as written.
                output.key += line.substr(line.find_first_not_of(" \t")) + "\n";
                nested = nested || op == "picture"; // refused when it is drawn
                if (op == "end") {
                    // Without a key it can't be taken from an earlier drawing, so it reaches
                    // Statement and is refused there.
                    if (nested) output.key.clear();
                    inPicture = nested = false;
                }
            } else if (ownFile && w.size() > 1) {
                // "wav a.wav 200 440 220 0.5" gets the key "wav 200 440 220 0.5". A glyphfont
                // statement writes two files, so it has no key and is drawn each time.
                output.path = w[1];
                output.key = op;
                for (size_t i = 2; i < w.size(); ++i)
                    output.key += " " + w[i];
            }
            // op refers into w, which is emptied here, so nothing may read op after this.
            output.statements.emplace_back(number, Words{std::move(w), line});
        }
        // A picture without its end is drawn, to be refused.
        if (inPicture) outputs.back().key.clear();
        return outputs;
    }

    // Links (or copies) the file that the same statements made before; false when there is none.
    bool Take(const Output &output) {
        namespace fs = std::filesystem;
        // No key: the output writes several files, or has to be run so that its fault is reported.
        if (output.key.empty()) return false;
        const auto found = drawn.find(output.key);
        if (found == drawn.end()) return false;
        const fs::path from = found->second, to = out + "/" + output.path;
        std::error_code error;
        // The earlier drawing may have been deleted or moved since its description was read.
        if (!fs::is_regular_file(from, error)) return false;
        // Already the same file, as when drawing into the folder it came from or after an earlier
        // link. Going on would remove it below and leave nothing to link to.
        if (fs::equivalent(from, to, error)) return true;
        fs::create_directories(to.parent_path(), error);
        // A file there may itself be a link: it is replaced, never written through.
        fs::remove(to, error);
        error.clear();
        fs::create_hard_link(from, to, error);
        if (error) {
            // A hard link can't cross file systems, for one; a copy serves as well.
            error.clear();
            fs::copy_file(from, to, error);
        }
        // False isn't an error: Run then draws the output itself.
        return !error;
    }

    double Num(const std::vector<std::string> &w, size_t i) {
        if (i >= w.size()) Fail(where, "missing value");
        char *end = nullptr;
        const double v = std::strtod(w[i].c_str(), &end);
        // strtod stops at the first character that isn't part of the number, so "12px" is refused
        // rather than read as 12.
        if (!end || *end) Fail(where, "bad number " + w[i]);
        return v;
    }
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3.
    int Int(const std::vector<std::string> &w, size_t i) { return static_cast<int>(std::lround(Num(w, i))); }
    Colour Col(const std::vector<std::string> &w, size_t i) {
        if (i >= w.size()) Fail(where, "missing colour");
        return ParseColour(w[i], where);
    }
    // Every drawing statement gets its canvas here, which is what refuses one placed before
    // "picture" or after "end".
    Canvas &Pic() {
        if (!canvas) Fail(where, "drawing outside a picture");
        return *canvas;
    }

    // Numbers and colours that are missing fail with the line; a missing path, font or alignment
    // makes at() throw instead, which Draw reports as a bad statement.
    void Statement(const std::vector<std::string> &w, const std::string &line) {
        const std::string &op = w[0];
        if (op == "picture") {
            if (canvas) Fail(where, "picture inside a picture");
            // Kept until "end", when the picture is encoded and written.
            picturePath = w.at(1);
            canvas = std::make_unique<Canvas>(Int(w, 2), Int(w, 3));
        } else if (op == "end") {
            const std::vector<uint8_t> png = Pic().Encode(picturePath);
            if (png.empty() || !WriteFile(out + "/" + picturePath, png.data(), png.size()))
                Fail(picturePath, "cannot write");
            // Lets the next picture begin, and tells Run that this one was finished.
            canvas.reset();
        } else if (op == "fill") {
            // Blended like any other shape, so a translucent fill tints what is already there.
            Canvas &c = Pic();
            c.Shape(0, 0, c.width, c.height, Col(w, 1), [](double, double) { return true; });
        } else if (op == "vgradient") {
            const int x = Int(w, 1), y = Int(w, 2), width = Int(w, 3), h = Int(w, 4);
            const Colour top = Col(w, 5), bottom = Col(w, 6);
            for (int row = 0; row < h; ++row) {
                // Divided by h - 1 so that the last row is exactly the bottom colour: 5 rows get
                // 0, 0.25, 0.5, 0.75 and 1. A single row takes the top colour.
                const double t = h > 1 ? static_cast<double>(row) / (h - 1) : 0;
                const Colour c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                               top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
                for (int col = 0; col < width; ++col)
                    Pic().Blend(x + col, y + row, c, 1);
            }
        } else if (op == "rect") {
            const double x = Num(w, 1), y = Num(w, 2), x1 = x + Num(w, 3), y1 = y + Num(w, 4);
            // The hole of no size counts no samples, so the whole box is filled.
            Pic().Boxes(x, y, x1, y1, 0, 0, 0, 0, Col(w, 5));
        } else if (op == "frame") {
            const double x = Num(w, 1), y = Num(w, 2), x1 = x + Num(w, 3), y1 = y + Num(w, 4), t = Num(w, 5);
            // The border lies inside the given box. When t is half the width or height or more,
            // the hole closes and the box is solid.
            Pic().Boxes(x, y, x1, y1, x + t, y + t, x1 - t, y1 - t, Col(w, 6));
        } else if (op == "ellipse") {
            const double cx = Num(w, 1), cy = Num(w, 2), rx = Num(w, 3), ry = Num(w, 4);
            Pic().Shape(cx - rx, cy - ry, cx + rx, cy + ry, Col(w, 5),
                        [&](double x, double y) { return InEllipse(cx, cy, rx, ry, x, y); });
        } else if (op == "ring") {
            // The band between the ellipse and one smaller by t on each radius, so the ring too
            // stays inside its outer size.
            const double cx = Num(w, 1), cy = Num(w, 2), rx = Num(w, 3), ry = Num(w, 4), t = Num(w, 5);
            Pic().Shape(cx - rx, cy - ry, cx + rx, cy + ry, Col(w, 6), [&](double x, double y) {
                return InEllipse(cx, cy, rx, ry, x, y) && !InEllipse(cx, cy, rx - t, ry - t, x, y);
            });
        } else if (op == "line") {
            DrawLine(Pic(), Num(w, 1), Num(w, 2), Num(w, 3), Num(w, 4), Num(w, 5), Col(w, 6));
        } else if (op == "triangle") {
            const double p[6] = {Num(w, 1), Num(w, 2), Num(w, 3), Num(w, 4), Num(w, 5), Num(w, 6)};
            DrawTriangle(Pic(), p, Col(w, 7));
        } else if (op == "arrow") {
            // Centred on (cx, cy), with the angle in degrees: 0 points right and 90 points up.
            const double cx = Num(w, 1), cy = Num(w, 2), length = Num(w, 3), angle = Num(w, 4) * kPi / 180;
            const Colour c = Col(w, 5);
            const double dx = std::cos(angle), dy = -std::sin(angle); // y grows downwards
            const double tipX = cx + dx * length / 2, tipY = cy + dy * length / 2;
            // At (50, 50) with length 100 and angle 0 the tip is (100, 50) and the head's base
            // (55, 50). The shaft is 18 wide and runs from (0, 50) to that base; the head's
            // corners are (55, 77) and (55, 23).
            const double head = length * 0.45;
            const double baseX = tipX - dx * head, baseY = tipY - dy * head;
            DrawLine(Pic(), cx - dx * length / 2, cy - dy * length / 2, baseX, baseY, length * 0.18, c);
            const double p[6] = {tipX,
                                 tipY,
                                 baseX - dy * head * 0.6,
                                 baseY + dx * head * 0.6,
                                 baseX + dy * head * 0.6,
                                 baseY - dx * head * 0.6};
            DrawTriangle(Pic(), p, c);
        } else if (op == "text") {
            // The text itself starts at word 7 and is cut from the line as written, since
            // splitting into words would lose its blanks.
            DrawText(Pic(), faces.Get(w.at(5), Int(w, 3)), Int(w, 1), Int(w, 2), w.at(4), RestOfLine(line, 7),
                     Col(w, 6));
        } else if (op == "glyphfont") {
            MakeGlyphFont(faces, out, w.at(1), w.at(2), w.at(3), w.at(4), Int(w, 5), Int(w, 6), Int(w, 7),
                          RestOfLine(line, 8));
        } else if (op == "mask") {
            MakeMask(out + "/" + w.at(1), Int(w, 2), Int(w, 3));
        } else if (op == "wav") {
            MakeWav(out + "/" + w.at(1), Int(w, 2), Num(w, 3), Num(w, 4), Num(w, 5));
        } else if (op == "ogg") {
            std::vector<double> tones;
            // Tones are joined by plus signs: "440+660" gives a chord of two.
            std::istringstream list(w.at(3));
            for (std::string hz; std::getline(list, hz, '+');)
                tones.push_back(std::strtod(hz.c_str(), nullptr));
            MakeOgg(out + "/" + w.at(1), Int(w, 2), tones, Num(w, 4), Int(w, 5), Int(w, 6));
        } else if (op == "ogv") {
            MakeOgv(out + "/" + w.at(1), Int(w, 2), Int(w, 3), Int(w, 4), Int(w, 5), Num(w, 6), Num(w, 7));
        } else {
            Fail(where, "unknown statement " + op);
        }
    }

    Faces faces;
    std::string out;
    std::string where;
    std::string picturePath;
    // Set only between "picture" and its "end".
    std::unique_ptr<Canvas> canvas;
    const std::map<std::string, std::string> &drawn; // files made before, by their key
};

} // namespace

// Can be called for several earlier drawings, whose files gather in one map; where two made the
// same thing, the one added first is used.
bool DrawnFiles::Add(const std::string &descriptionPath, const std::string &dir, std::string &error) {
    std::vector<uint8_t> bytes;
    if (!Host::ReadWholeFile(descriptionPath, bytes)) {
        error = descriptionPath + ": cannot read";
        return false;
    }
    Generator::Reuse(std::string(bytes.begin(), bytes.end()), dir, byKey);
    return true;
}

bool Draw(const std::string &description, const std::string &fontDir, const std::string &outDir,
          const DrawnFiles &drawn, std::string &error) {
    // Covers the constructor as well, as Faces fails there when FreeType won't start. After a
    // failure, files already written stay where they are.
    try {
        Generator generator(fontDir, outDir, drawn.byKey);
        generator.Run(description);
        return true;
    } catch (const Failure &failure) {
        error = failure.message;
    } catch (const std::exception &failure) {
        // A statement short of its words.
        error = std::string("bad statement: ") + failure.what();
    }
    return false;
}

} // namespace MireTools
