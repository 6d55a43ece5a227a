// The software device's rasteriser: screen-space triangles, screen-aligned rectangles, lines and
// points, shaded by the fixed-function texture stages and written with alpha test, depth test and
// blending. Used only by SoftDevice (and its bands), which transforms, lights and clips before calling
// it. Any thread; every row's pixels depend only on the primitive and that row, never on where the clip
// rectangle starts, so drawing a target band by band gives the same pixels as drawing it whole.
#pragma once

#include "host/softdevice/SoftTypes.h"

namespace Host::SoftRaster {

// A vertex in screen space: pixel centres at integer coordinates, z in 0..1, rhw = 1 / w.
// Colours are 0..255 per channel.
struct Vertex {
    float x, y, z, rhw;
    float c[4]; // diffuse r g b a
    float s[3]; // specular r g b
    float t[4]; // u0 v0 u1 v1
};

constexpr int kMaxLevels = 16;

struct TextureView {
    int levels = 0; // 0: no texture
    const uint32_t *bits[kMaxLevels] = {};
    int w[kMaxLevels] = {}, h[kMaxLevels] = {};

    // Only the levels in use count: what lies beyond them is never read.
    bool operator==(const TextureView &o) const {
        if (levels != o.levels) return false;
        for (int l = 0; l < levels; ++l)
            if (bits[l] != o.bits[l] || w[l] != o.w[l] || h[l] != o.h[l]) return false;
        return true;
    }
};

// Everything a draw reads, gathered once per draw call.
struct Context {
    uint32_t *color = nullptr; // render target, width x height ARGB, rows packed
    int width = 0, height = 0;
    uint32_t forcedAlpha = 0;
    float *depth = nullptr;                                       // depth buffer, or null
    int depthPitch = 0;                                           // floats from one depth row to the next
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0; // right and bottom exclusive
    SoftRenderState rs;
    SoftStageState stage[2];
    TextureView tex[2];
    bool stage1 = false;   // stage 1 takes part
    bool specular = false; // vertices carry a specular colour to add
    bool fastPaths = true;

    bool operator==(const Context &) const = default;
};

void DrawTriangle(const Context &ctx, const Vertex &a, const Vertex &b, const Vertex &c);
// A convex quad, corners in order, whose attributes lie on the plane through its first three corners.
void DrawQuad(const Context &ctx, const Vertex q[4]);

// A screen-aligned rectangle as the rectangle path draws it.
struct Rect {
    int x0, x1, y0, y1;             // pixels, exclusive ends, clipped
    float left, top, width, height; // snapped edges
    float u0, u1, v0, v1;           // texture coordinates at the left/right and top/bottom edges
    uint32_t color, specularColor;
    float z;
};
// What DrawQuadPair answers for a rectangle, drawing nothing: where it answers true, `visible` says
// whether there is anything to draw and `r` is the rectangle to give DrawRect with the same context.
bool MakeQuadPair(const Context &ctx, const Vertex *const first[3], const Vertex *const second[3], Rect &r,
                  bool &visible);
// Draws the rows top..bottom-1 of the rectangle (cut to its own rows).
void DrawRect(const Context &ctx, const Rect &r, int top, int bottom);
// Asks for the target's pixels of the first rows DrawRect will draw with the same arguments, so that a
// caller about to draw other primitives first has them on their way.
void WantRect(const Context &ctx, const Rect &r, int top, int bottom);

// How two consecutive triangles of a draw are drawn together (fast paths on): as a screen-aligned
// rectangle that the rectangle path draws exactly as the triangles would be, or as one convex quad
// when they share an edge and their attributes lie on one plane (one run a row instead of two; the same
// pixels, colours within a step or two of bilinear sampling, so only where nothing but a bilinear
// texture and the blend act on them).
struct Pair {
    enum Kind : uint8_t { Nothing, Rectangle, Quad } kind = Nothing; // Nothing: nothing to draw
    Rect rect;
    Vertex quad[4];
};
// False (nothing to do) when the pair must be drawn as two triangles.
bool MakePair(const Context &ctx, const Vertex *const first[3], const Vertex *const second[3], Pair &out);
// Draws the pair as MakePair answers; false (drawing nothing) where it answers false.
bool DrawQuadPair(const Context &ctx, const Vertex *const first[3], const Vertex *const second[3]);

void DrawLine(const Context &ctx, const Vertex &a, const Vertex &b);
void DrawPoint(const Context &ctx, const Vertex &a);

// Fills the rectangle of a colour surface (rows of `width` pixels) with colour | forcedAlpha.
void FillColor(uint32_t *pixels, int width, const SoftRect &r, uint32_t color);
void FillDepth(float *depth, int width, const SoftRect &r, float z);

} // namespace Host::SoftRaster
