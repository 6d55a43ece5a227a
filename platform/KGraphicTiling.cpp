/*
 * Cuts a picture into pieces spread over textures, sizes and fills those textures, and works out
 * which parts of which pieces draw a rectangle or a triangle of the picture. The plan records tie
 * the steps together: sizing, the rectangle walk and the cover all read the same piece array and
 * count. preparedTexelRect gives the exact area prepareTexels writes, in the form
 * clearTexelsOutside takes to zero the rest. Nothing is kept between calls, and results go into
 * arrays whose room the caller must provide.
 */
#include "platform/KGraphicTiling.h"

#include "host/softdevice/SoftKernels.h"

#include <algorithm>
#include <cstring>

namespace {

// The 800x600 background is cut so that texture 1 holds three regions, each with a border texel of
// the right colour: pieces overlap by one pixel and pieces 4 and 6 repeat the top rows of 3 and 5.
const KTileRecord kPlan800x600[] = {
    {0, 0, 512, 512, 0, 0, 0},         {0, 511, 512, 600, 1, 0, 0},
    {511, 0, 800, 422, 1, 0, 90},      {511, 421, 733, 600, 1, 290, 91},
    {511, 421, 733, 422, 1, 290, 90},  {732, 421, 800, 600, 1, 290, 272},
    {732, 421, 800, 422, 1, 290, 271}, {0, 0, 0, 0, 0, 0, 0},
};

// Regular grid plans: every cell in a texture of its own, at texel (0, 0).
int gridPlan(uint32_t width, uint32_t height, uint32_t cellW, uint32_t cellH, KTileRecord *out) {
    // Cells run row by row, and the last column and row are cut to the picture: 1024x768 with 512
    // cells gives four pieces, the lower two 512x256.
    int n = 0;
    for (uint32_t y = 0; y < height; y += cellH) {
        for (uint32_t x = 0; x < width; x += cellW) {
            out[n] = {float(x),
                      float(y),
                      float(std::min(x + cellW, width)),
                      float(std::min(y + cellH, height)),
                      uint32_t(n),
                      0,
                      0};
            ++n;
        }
    }
    // The all-zero record has x1 equal to x0, which is what stops copyTilePlan. It needs one
    // record of room beyond the n that are counted.
    out[n] = {};
    return n;
}

int twoPieces(const KTileRecord &a, const KTileRecord &b, KTileRecord *out) {
    out[0] = a;
    out[1] = b;
    out[2] = {};
    return 2;
}

int onePiece(uint32_t width, uint32_t height, KTileRecord *out) {
    out[0] = {0, 0, float(width), float(height), 0, 0, 0};
    out[1] = {};
    return 1;
}

} // namespace

int computeTilePlan(uint32_t w, uint32_t h, KTileRecord *out) {
    if (w == 800 && h == 600) {
        // Eight records are written but seven returned, since the table's last one is the end
        // record.
        std::memcpy(out, kPlan800x600, sizeof(kPlan800x600));
        return 7;
    }
    if (w == 1024 && h == 768) return gridPlan(w, h, 512, 512, out);
    if (w == 2048 && h == 2048) return gridPlan(w, h, 1024, 1024, out);
    if (w == 2048 && h == 4096) return gridPlan(w, h, 1024, 1024, out);
    if (w == 4096) {
        if (h == 4096 || h == 2048) return gridPlan(w, h, 1024, 1024, out);
        return onePiece(w, h, out);
    }
    // 1280x720 becomes a 1024x720 piece and a 256x720 piece. The exact sizes above must be tested
    // first, or 2048 and 1024 wide pictures with grid plans could be caught by a later rule.
    if (w > 1024 && w <= 2048 && h <= 1024)
        return twoPieces({0, 0, 1024, float(h), 0, 0, 0}, {1024, 0, float(w), float(h), 1, 0, 0}, out);
    if (w <= 1024 && h > 1024 && h <= 2048)
        return twoPieces({0, 0, float(w), 1024, 0, 0, 0}, {0, 1024, float(w), float(h), 1, 0, 0}, out);
    // Small pictures end here, and so do those above 1024 both ways without a grid of their own,
    // such as 1600x1200.
    return onePiece(w, h, out);
}

int copyTilePlan(const KTileRecord *plan, KTileRecord *out) {
    int n = 0;
    // The count is tested first, so a plan with no end record is never read past kMaxTiles. The
    // end record isn't copied, so the returned count is the only mark of where out stops.
    while (n < kMaxTiles && plan[n].x1 > plan[n].x0) {
        out[n] = plan[n];
        ++n;
    }
    return n;
}

int countPlanTextures(const KTileRecord *pieces, int count) {
    int textures = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t index = pieces[i].textureIndex;
        // Compared unsigned, before the cast, so a huge index is skipped instead of turning
        // negative. Gaps count too: indices 0 and 2 give 3 textures.
        if (index < uint32_t(kMaxTiles - 1)) textures = std::max(textures, int(index) + 1);
    }
    return textures;
}

void neededTextureSize(const KTileRecord *pieces, int count, uint32_t texture, int &width, int &height) {
    float w = 0, h = 0;
    for (int i = 0; i < count; ++i) {
        const KTileRecord &p = pieces[i];
        if (p.textureIndex != texture) continue;
        // The piece's texel offset counts as well as its size. In the 800x600 plan, texture 1 gets
        // its width 512 from 733 - 511 + 290 and its height 512 from 422 - 0 + 90.
        w = std::max(w, p.x1 - p.x0 + p.tx);
        h = std::max(h, p.y1 - p.y0 + p.ty);
    }
    // A hostile plan may ask for anything; the largest power of two we count to is 2^30.
    width = int(std::clamp(w, 0.0f, 1073741824.0f));
    // The limit comes before the cast because converting a float beyond the int range is
    // undefined.
    height = int(std::clamp(h, 0.0f, 1073741824.0f));
}

uint32_t nextPowerOfTwo(uint32_t n) {
    uint32_t p = 1u << 30;
    // Halves while the half still holds n: 600 stops at 1024, as 512 is too small. An n above 2^30
    // gets 2^30.
    while (p > 1 && (p >> 1) >= n)
        p >>= 1;
    return p;
}

void planTextureSize(int needWidth, int needHeight, bool squareOnly, int &width, int &height) {
    // Raising to 64 also removes negative needs before they become unsigned. A need of 222x270
    // gives 256x512, or 512x512 when square.
    const uint32_t w = std::max(needWidth, 64), h = std::max(needHeight, 64);
    if (squareOnly) {
        width = height = int(nextPowerOfTwo(std::max(w, h)));
    } else {
        width = int(nextPowerOfTwo(w));
        height = int(nextPowerOfTwo(h));
    }
}

void wholeTextureSize(int pictureWidth, int pictureHeight, bool squareOnly, bool mipmaps, int &width,
                      int &height) {
    // A negative size counts as 0 and ends up as a side of 1. A 640x480 picture gets 1024x512, or
    // 1024x1024 with squareOnly or mipmaps.
    const uint32_t w = uint32_t(std::max(pictureWidth, 0)), h = uint32_t(std::max(pictureHeight, 0));
    if (squareOnly || mipmaps) {
        width = height = int(nextPowerOfTwo(std::max(w, h)));
    } else {
        width = int(nextPowerOfTwo(w));
        height = int(nextPowerOfTwo(h));
    }
}

namespace {

// Stored alpha of a picture pixel: the mask's green byte when there is a mask.
inline uint32_t storedAlpha(const KTexelSource &s, int index) {
    return s.mask ? (s.mask[index] >> 8) & 0xFF : s.pixels[index] >> 24;
}

// The colour an invisible pixel borrows from an opaque neighbour, so that linear filtering along a
// shape's edge does not pull in black; -1 when no neighbour is opaque.
int spreadSource(const KTexelSource &s, int x, int y) {
    const int w = s.width, h = s.height;
    // Any stored alpha above zero counts as opaque here, even 1.
    auto opaque = [&](int px, int py) { return storedAlpha(s, py * w + px) != 0; };
    int found = -1;
    if (y > 0) {
        if (opaque(x, y - 1))
            found = (y - 1) * w + x;
        else if (x > 0 && opaque(x - 1, y - 1))
            found = (y - 1) * w + x - 1;
        else if (x < w - 1 && opaque(x + 1, y - 1))
            found = (y - 1) * w + x + 1;
    }
    if (y < h - 1) {
        // The pixel straight below replaces whatever the row above gave, while the lower diagonals
        // count only if that row gave nothing. Left and right come last. Changing this order
        // changes the borrowed colours.
        if (opaque(x, y + 1))
            found = (y + 1) * w + x;
        else if (found < 0) {
            if (x > 0 && opaque(x - 1, y + 1))
                found = (y + 1) * w + x - 1;
            else if (x < w - 1 && opaque(x + 1, y + 1))
                found = (y + 1) * w + x + 1;
        }
    }
    if (found < 0) {
        if (x > 0 && opaque(x - 1, y))
            found = y * w + x - 1;
        else if (x < w - 1 && opaque(x + 1, y))
            found = y * w + x + 1;
    }
    return found;
}

} // namespace

KTexelRect preparedTexelRect(const KTexelSource &src, int x0, int y0, int x1, int y1, int destWidth,
                             int destHeight, int tx, int ty) {
    // Picture pixel (x, y) lands on texel (x - x0 + tx, y - y0 + ty); keep both inside their buffers.
    const int64_t dx = int64_t(tx) - x0, dy = int64_t(ty) - y0;
    // Column -dx is the one landing on texel 0, and destWidth - dx the one landing just past the
    // row. With x0 = 511, tx = 0 and destWidth = 256, columns 511 to 766 remain. The sums are
    // 64-bit so that extreme arguments can't overflow.
    const int64_t xs = std::max<int64_t>({x0, 0, -dx}), ys = std::max<int64_t>({y0, 0, -dy});
    const int64_t xe = std::min<int64_t>({x1, src.width, destWidth - dx});
    const int64_t ye = std::min<int64_t>({y1, src.height, destHeight - dy});
    if (xs >= xe || ys >= ye) return {};
    return {int(xs + dx), int(ys + dy), int(xe + dx), int(ye + dy)};
}

void clearTexelsOutside(uint32_t *dest, int width, int height, const KTexelRect *rects, int count) {
    struct Span {
        int left, right;
    };
    Span spans[kMaxTiles];
    // Keeps the fixed spans array large enough, as each rectangle adds at most one span to a row.
    // The rectangles must already lie inside dest, as those from preparedTexelRect do, because
    // nothing here cuts them.
    count = std::min(count, kMaxTiles);
    for (int y = 0; y < height; ++y) {
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const KTexelRect &r = rects[i];
            if (r.left < r.right && r.top <= y && y < r.bottom) spans[n++] = {r.left, r.right};
        }
        // Sorted by left edge, the spans can be swept once, with x as the first texel not yet
        // dealt with. In a row of 10, spans 2-5 and 4-8 clear texels 0-1 and 8-9; taking the
        // maximum below keeps an overlapped or nested span from moving x back.
        std::sort(spans, spans + n, [](const Span &a, const Span &b) { return a.left < b.left; });
        uint32_t *row = dest + size_t(y) * size_t(width);
        int x = 0;
        for (int i = 0; i < n; ++i) {
            if (spans[i].left > x) std::memset(row + x, 0, size_t(spans[i].left - x) * 4);
            x = std::max(x, spans[i].right);
        }
        if (x < width) std::memset(row + x, 0, size_t(width - x) * 4);
    }
}

void prepareTexels(const KTexelSource &src, int x0, int y0, int x1, int y1, uint32_t *dest, int destWidth,
                   int destHeight, int tx, int ty, bool argb) {
    const KTexelRect to = preparedTexelRect(src, x0, y0, x1, y1, destWidth, destHeight, tx, ty);
    // Testing one axis is enough, since preparedTexelRect returns all zeros when either axis is
    // empty.
    if (to.left >= to.right) return;
    const int64_t dx = int64_t(tx) - x0, dy = int64_t(ty) - y0;
    const int xs = int(to.left - dx), xe = int(to.right - dx), ys = int(to.top - dy), ye = int(to.bottom - dy);
    const auto order = [argb](uint32_t rgba) {
        // Swaps the lowest and third bytes and leaves alpha and green in place: 0x80112233 becomes
        // 0x80332211.
        return argb ? (rgba & 0xFF00FF00u) | (rgba & 0xFFu) << 16 | (rgba >> 16 & 0xFFu) : rgba;
    };
    // Without a mask or a key a pixel keeps its own alpha: the row is copied whole and only its invisible
    // pixels are visited again, to borrow a neighbour's colour.
    const bool ownAlpha = !src.mask && !src.colorKey;
    for (int y = ys; y < ye; ++y) {
        uint32_t *row = dest + size_t(y + dy) * size_t(destWidth);
        const uint32_t *in = src.pixels + size_t(y) * size_t(src.width);
        if (!src.alpha || ownAlpha) {
            if (argb)
                Host::SoftKernels::SwapRedBlue(in + xs, row + xs + dx, xe - xs);
            else
                std::memcpy(row + xs + dx, in + xs, size_t(xe - xs) * 4);
            // Without src.alpha the mask and the colour key play no part, and the source's alpha
            // byte is copied as it is.
            if (!src.alpha) continue;
        }
        // Neighbours are read from the source, never from dest, so the order of the pixels doesn't
        // matter and a borrowed colour travels just one pixel.
        const auto prepare = [&](int x) {
            const uint32_t pixel = in[x];
            const int index = y * src.width + x;
            uint32_t alpha = storedAlpha(src, index);
            // Tested after the mask, so a pixel of the key colour turns clear even where the mask
            // is opaque.
            if (src.colorKey && (pixel & 0xFFFFFF) == src.key) alpha = 0;
            uint32_t colour = pixel & 0xFFFFFF;
            if (alpha == 0) {
                const int from = spreadSource(src, x, y);
                if (from >= 0) colour = src.pixels[from] & 0xFFFFFF;
            }
            row[x + dx] = order(colour | (alpha << 24));
        };
        if (ownAlpha) {
            // A clear pixel with no opaque neighbour keeps its colour, as copied: only the others are visited.
            const uint32_t *above = y > 0 ? in - src.width : nullptr;
            // A row beyond the picture's edge is passed as null, matching the y limits in
            // spreadSource.
            const uint32_t *below = y + 1 < src.height ? in + src.width : nullptr;
            const auto next = [&](int from) {
                return Host::SoftKernels::FindClearBesideOpaque(above, in, below, src.width, from, xe);
            };
            for (int x = next(xs); x < xe; x = next(x + 1))
                prepare(x);
        } else {
            for (int x = xs; x < xe; ++x)
                prepare(x);
        }
    }
}

// Starts at the top-left corner, finds the piece holding the point (x, y), and steps right by that
// piece's width, then down by the smallest height met. For the whole 800x600 picture the rows
// start at y = 0, 422 and 512, and the parts come from records 0, 2, 3, 5 and 1. Record 2 is
// entered at x = 512, one pixel past its left edge, so its texX is 1.
int walkTiledRect(const KTileRecord *pieces, int count, float sx0, float sy0, float sx1, float sy1,
                  bool flipX, bool flipY, KTilePart *out) {
    bool drawn[kMaxTiles] = {};
    count = std::min(count, kMaxTiles);
    int parts = 0;
    float y = sy0;
    while (y < sy1) {
        // Starts above the full height, so a row that meets no piece ends the walk.
        float rowStep = (sy1 - sy0) + 1;
        float x = sx0;
        while (x < sx1) {
            bool met = false;
            for (int i = 0; i < count; ++i) {
                const KTileRecord &p = pieces[i];
                if (!(p.x0 <= x && x < p.x1 && p.y0 <= y && y < p.y1)) continue;
                const float w = std::min(p.x1, sx1) - x;
                const float h = std::min(p.y1, sy1) - y;
                // x moves on inside this loop, so it may already be at sx1 when a later piece
                // holds it; that piece then has width 0 and isn't drawn.
                if (w > 0) {
                    met = true;
                    // A piece taller than its row is met again lower down. Its first part already
                    // reached its full height, so it now only moves x along. This also keeps the
                    // output within one part a piece.
                    if (!drawn[i]) {
                        KTilePart &part = out[parts++];
                        part.piece = i;
                        part.textureIndex = p.textureIndex;
                        part.texX = x - p.x0 + p.tx;
                        part.texY = y - p.y0 + p.ty;
                        part.width = w;
                        part.height = h;
                        // A flip mirrors the part's place within the rectangle: in a source 100
                        // wide, a part 30 wide at 0 moves to 70.
                        part.offsetX = flipX ? (sx1 - sx0) - (x - sx0) - w : x - sx0;
                        part.offsetY = flipY ? (sy1 - sy0) - (y - sy0) - h : y - sy0;
                        drawn[i] = true;
                    }
                }
                x += w;
                rowStep = std::min(rowStep, h);
            }
            // Nothing holds this point, so the rest of the row is given up; otherwise x would
            // never advance.
            if (!met) x = sx1;
        }
        if (!(rowStep > 0)) break;
        y += rowStep;
    }
    return parts;
}

int coverPictureWithTiles(int count, const KTileRecord *pieces, float width, float height, KTileRecord *out) {
    if (!(height > 0)) return 0;
    KTilePart parts[kMaxTiles];
    const int n = walkTiledRect(pieces, count, 0, 0, width, height, false, false, parts);
    for (int i = 0; i < n; ++i) {
        const KTilePart &part = parts[i];
        const KTileRecord &piece = pieces[part.piece];
        // The right and bottom edges stay those of the piece, not cut to width and height. The
        // output must not be the pieces array itself, since parts don't come in record order and a
        // record would be overwritten before it is read.
        out[i] = {part.offsetX, part.offsetY, piece.x1, piece.y1, part.textureIndex, part.texX, part.texY};
    }
    return n;
}

namespace {

struct ClipVertex {
    float u, v;
};

// Keeps the part of every triangle on the inner side of one border, in place; returns the new count.
template <typename Inside, typename Cut> int clipPass(ClipVertex *tris, int count, Inside inside, Cut cut) {
    // Each pass can at most double the triangles, so the four borders turn one into at most 16,
    // which is kMaxClippedTriangles.
    ClipVertex result[kMaxClippedTriangles * 3];
    int n = 0;
    for (int t = 0; t < count; ++t) {
        const ClipVertex *v = tris + t * 3;
        bool in[3];
        int inCount = 0;
        for (int k = 0; k < 3; ++k)
            inCount += (in[k] = inside(v[k]));
        if (inCount == 3) {
            std::copy(v, v + 3, result + n * 3);
            ++n;
        } else if (inCount == 1) {
            const int a = in[0] ? 0 : in[1] ? 1 : 2;
            const ClipVertex &p = v[a], &q = v[(a + 1) % 3], &r = v[(a + 2) % 3];
            result[n * 3] = p;
            result[n * 3 + 1] = cut(p, q);
            result[n * 3 + 2] = cut(p, r);
            ++n;
        } else if (inCount == 2) {
            const int a = !in[0] ? 0 : !in[1] ? 1 : 2; // the vertex outside
            const ClipVertex &o = v[a], &q = v[(a + 1) % 3], &r = v[(a + 2) % 3];
            // The part left is a quadrilateral, split into two triangles with the winding kept.
            // Cutting (0,0) (4,0) (0,4) at v <= 2 gives (0,2) (0,0) (4,0) and (0,2) (4,0) (2,2).
            const ClipVertex oq = cut(q, o), or_ = cut(r, o);
            result[n * 3] = oq;
            result[n * 3 + 1] = q;
            result[n * 3 + 2] = r;
            result[n * 3 + 3] = oq;
            result[n * 3 + 4] = r;
            result[n * 3 + 5] = or_;
            n += 2;
        }
    }
    // Copied back only at the end, because a triangle that yields two would overwrite ones not yet
    // read.
    std::copy(result, result + n * 3, tris);
    return n;
}

} // namespace

int clipTriangleToRect(float u1, float v1, float u2, float v2, float u3, float v3, float x0, float y0,
                       float x1, float y1, float *out) {
    ClipVertex tris[kMaxClippedTriangles * 3] = {{u1, v1}, {u2, v2}, {u3, v3}};
    int n = 1;
    // Cuts edge (a, b) where it crosses the line coordinate == border; a and b lie on different sides.
    auto cutV = [](float border) {
        return [border](const ClipVertex &a, const ClipVertex &b) {
            // The divisor can't be zero, as the ends lie on different sides. The border itself is
            // stored, not a computed value, so rounding can't put the cut point outside it.
            const float t = (border - a.v) / (b.v - a.v);
            return ClipVertex{a.u + (b.u - a.u) * t, border};
        };
    };
    auto cutU = [](float border) {
        return [border](const ClipVertex &a, const ClipVertex &b) {
            const float t = (border - a.u) / (b.u - a.u);
            return ClipVertex{border, a.v + (b.v - a.v) * t};
        };
    };
    n = clipPass(
        tris, n, [&](const ClipVertex &p) { return p.v >= y0; }, cutV(y0));
    n = clipPass(
        tris, n, [&](const ClipVertex &p) { return p.v <= y1; }, cutV(y1));
    n = clipPass(
        tris, n, [&](const ClipVertex &p) { return p.u >= x0; }, cutU(x0));
    n = clipPass(
        tris, n, [&](const ClipVertex &p) { return p.u <= x1; }, cutU(x1));
    for (int i = 0; i < n * 3; ++i) {
        out[i * 2] = tris[i].u;
        out[i * 2 + 1] = tris[i].v;
    }
    return n;
}

float triangleTwiceArea(const float *uv) {
    // The sign follows the winding, and corners on one line give 0. For (0,0) (4,0) (0,4) the
    // result is 16, twice the area of 8.
    return uv[0] * (uv[3] - uv[5]) + uv[2] * (uv[5] - uv[1]) + uv[4] * (uv[1] - uv[3]);
}

void interpolateTriangle(float d, const float *uv, float u, float v, const float *xy, float &x, float &y) {
    const float u1 = uv[0], v1 = uv[1], u2 = uv[2], v2 = uv[3], u3 = uv[4], v3 = uv[5];
    // d must be nonzero and keep its sign, so that either winding gives the same weights. With the
    // corners (0,0) (4,0) (0,4) and d = 16, the point (1,1) gets the weights 0.5, 0.25 and 0.25.
    const float l1 = (u * (v2 - v3) + v * (u3 - u2) + u2 * v3 - u3 * v2) / d;
    const float l2 = (u * (v3 - v1) + v * (u1 - u3) + u3 * v1 - u1 * v3) / d;
    const float l3 = (u * (v1 - v2) + v * (u2 - u1) + u1 * v2 - u2 * v1) / d;
    x = l1 * xy[0] + l2 * xy[2] + l3 * xy[4];
    y = l1 * xy[1] + l2 * xy[3] + l3 * xy[5];
}
