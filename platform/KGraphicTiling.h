// Texture tiling shared by every renderer's picture: the plans that cut a picture into pieces spread over
// several textures, texture sizing, texel preparation (colour key, colour spreading, mask alpha), the
// piece-by-piece walk that draws a rectangle of a tiled picture, and the clipping of textured triangles
// along piece borders. Pure functions; the renderer picture classes own the textures.
#pragma once

#include <cstdint>

// One piece of a tile plan: the picture rectangle (x0, y0)-(x1, y1), x1 and y1 exclusive, stored in
// texture textureIndex with the picture pixel (x0, y0) at texel (tx, ty). Plans are kept in this
// exact seven-field layout; a caller's plan ends at the first record whose x1 is not above its x0.
struct KTileRecord {
    float x0, y0, x1, y1;
    uint32_t textureIndex;
    float tx, ty;
};
static_assert(sizeof(KTileRecord) == 28, "tile records are seven 4-byte fields");

// Most pieces, and most textures, a picture has.
constexpr int kMaxTiles = 32;

// Fills out (room for kMaxTiles records) with the plan for a picture of this size; returns the count.
int computeTilePlan(uint32_t width, uint32_t height, KTileRecord *out);

// Copies a caller's plan (up to its end record, at most kMaxTiles) into out; returns the count.
int copyTilePlan(const KTileRecord *plan, KTileRecord *out);

// Number of textures a plan uses: one more than the largest texture index below kMaxTiles - 1.
int countPlanTextures(const KTileRecord *pieces, int count);

// Texels the pieces stored in texture `texture` need, as the largest (x1 - x0 + tx) by (y1 - y0 + ty).
void neededTextureSize(const KTileRecord *pieces, int count, uint32_t texture, int &width, int &height);

// Smallest power of two not below n, counting down from 2^30; 1 for n <= 1.
uint32_t nextPowerOfTwo(uint32_t n);

// Texture size for a plan's texture holding `need` texels: powers of two, at least 64 each way,
// square of the larger side when the device needs square textures.
void planTextureSize(int needWidth, int needHeight, bool squareOnly, int &width, int &height);
// Texture size for a picture stored whole (no minimum); square when squareOnly or with mipmaps.
void wholeTextureSize(int pictureWidth, int pictureHeight, bool squareOnly, bool mipmaps, int &width,
                      int &height);
// Render-target textures follow the plan rule (at least 64, square when needed).
inline void renderTargetTextureSize(int width, int height, bool squareOnly, int &texWidth, int &texHeight) {
    planTextureSize(width, height, squareOnly, texWidth, texHeight);
}

// Source pixels for texel preparation, in the picture layout (red in the low byte of each word).
struct KTexelSource {
    const uint32_t *pixels = nullptr; // width x height, rows from the top
    const uint32_t *mask = nullptr;   // same size or null; its green byte becomes the alpha
    int width = 0, height = 0;
    bool alpha = false;    // texels carry alpha: colour key, spreading and mask apply
    bool colorKey = false; // texels whose low 24 bits equal key become transparent
    uint32_t key = 0;
};

// Prepares the picture rectangle (x0, y0)-(x1, y1) into dest (destWidth x destHeight words) at texel
// (tx, ty). The rectangle is cut to the picture, and texels outside dest are left out. The words are
// RGBA as the picture's, or with argb the device's order (alpha, red, green, blue from the high byte).
void prepareTexels(const KTexelSource &src, int x0, int y0, int x1, int y1, uint32_t *dest, int destWidth,
                   int destHeight, int tx, int ty, bool argb = false);

// Texels (left, top)-(right, bottom), right and bottom exclusive; empty when right <= left.
struct KTexelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// The texels prepareTexels writes, every one of them, for the same arguments.
KTexelRect preparedTexelRect(const KTexelSource &src, int x0, int y0, int x1, int y1, int destWidth,
                             int destHeight, int tx, int ty);
// Zeroes every texel of dest (width x height words) that none of the count rectangles holds.
void clearTexelsOutside(uint32_t *dest, int width, int height, const KTexelRect *rects, int count);

// Largest texture side the shared upload asks a renderer for; a plan that needs more leaves that
// texture empty.
constexpr int kMaxTextureSide = 16384;

// One part of a tiled picture drawn by the piece walk.
struct KTilePart {
    int piece; // index of the piece in the plan
    uint32_t textureIndex;
    float texX, texY;       // texel of the part's top-left picture pixel
    float width, height;    // in picture pixels (and texels)
    float offsetX, offsetY; // position relative to the source rectangle's top-left corner, flips applied
};

// Walks the pieces over the source rectangle (sx0, sy0)-(sx1, sy1) (sx0 and sy0 already at least 0)
// and writes each part to draw once, at most kMaxTiles of them; returns the number written.
int walkTiledRect(const KTileRecord *pieces, int count, float sx0, float sy0, float sx1, float sy1,
                  bool flipX, bool flipY, KTilePart *out);

// Covers a W x H picture with non-overlapping rectangles, one record per part:
// (x, y, piece x1, piece y1, texture, texel x, texel y). Returns the number written (at most kMaxTiles).
int coverPictureWithTiles(int count, const KTileRecord *pieces, float width, float height, KTileRecord *out);

// Clips the triangle (u1, v1)-(u2, v2)-(u3, v3) to the rectangle (x0, y0)-(x1, y1), borders inside.
// Writes six floats a triangle to out (room for kMaxClippedTriangles); returns the triangle count.
constexpr int kMaxClippedTriangles = 16;
int clipTriangleToRect(float u1, float v1, float u2, float v2, float u3, float v3, float x0, float y0,
                       float x1, float y1, float *out);

// Maps the picture point (u, v) inside the triangle with picture corners uv[6] to the screen through the
// barycentric weights of the corners' screen positions xy[6]. twiceArea is the triangle's D.
void interpolateTriangle(float twiceArea, const float *uv, float u, float v, const float *xy, float &x,
                         float &y);
// D = u1 (v2 - v3) + u2 (v3 - v1) + u3 (v1 - v2) for the picture corners uv[6].
float triangleTwiceArea(const float *uv);
