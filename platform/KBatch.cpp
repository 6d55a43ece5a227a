/*
 * Turns the drawing calls of a batch into corner positions, texture coordinates and colours, and
 * hands them to the storeQuad or storeTriangle of the renderer's variant. beginQuads must come
 * first: it fixes the picture and its texel scales for what follows, and until it succeeds the
 * drawing calls store nothing. The stored primitives reach the screen through the variant's
 * flushQuads.
 */
#include "platform/KBatch.h"

#include "platform/KGraphic.h"

#include <cmath>

bool KBatch::reserveQuads(int quads) {
    // A quad is stored as two separate triangles, so 100 quads need 600 vertices.
    return reserveVertices(quads * 6, K_BATCH_DYNL);
}

void KBatch::beginQuads(KGraphic *picture) {
    // A refused call leaves the state as it was, so a batch that wasn't begun stays that way.
    if (!picture || !hasStorage()) return;
    picture_ = picture;
    texelScaleX_ = picture->getTexelScaleX();
    texelScaleY_ = picture->getTexelScaleY();
    clearPending();
    begun_ = true;
}

void KBatch::drawColour(float alpha, float rgba[4]) const {
    static const float white[4] = {1, 1, 1, 1};
    // The addQuad calls ask for the colour before begun_ is checked, so there may be no picture
    // yet.
    const float *c = picture_ ? picture_->getDrawColor() : white;
    rgba[0] = c[0];
    rgba[1] = c[1];
    rgba[2] = c[2];
    rgba[3] = c[3] * alpha;
}

// The colour is used as given, without the picture's draw colour. All three corners share texture
// coordinate (0, 0), so the triangle takes its texture from that single point of the picture.
void KBatch::addTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g,
                         float b, float a) {
    if (!begun_ || (a <= 0 && dropsInvisible())) return;
    const KBatchVertex v[3] = {
        {x1, y1, 0, 1, 0, 0, r, g, b, a}, {x2, y2, 0, 1, 0, 0, r, g, b, a}, {x3, y3, 0, 1, 0, 0, r, g, b, a}};
    storeTriangle(v, false);
}

void KBatch::addRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (!begun_ || (a <= 0 && dropsInvisible())) return;
    const float xy[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
    const float uv[8] = {};
    const float rgba[4] = {r, g, b, a};
    storeQuad(xy, uv, rgba);
}

void KBatch::texturedQuad(float sx0, float sy0, float sx1, float sy1, const float xy[8], bool flipX,
                          bool flipY, float alpha) {
    // Source positions are divided by the texel scales: with a scale of 256, a source from 64 to
    // 128 becomes 0.25 to 0.5.
    float u0 = sx0 / texelScaleX_, u1 = sx1 / texelScaleX_;
    float v0 = sy0 / texelScaleY_, v1 = sy1 / texelScaleY_;
    // Swapping the texture edges mirrors the image inside its rectangle; the corners on screen
    // stay where they are.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    float rgba[4];
    drawColour(alpha, rgba);
    storeQuad(xy, uv, rgba);
}

void KBatch::drawImageRect(float sx0, float sy0, float sx1, float sy1, float x, float y, bool flipX,
                           bool flipY) {
    if (!begun_) return;
    const float w = sx1 - sx0, h = sy1 - sy0;
    const float xy[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    texturedQuad(sx0, sy0, sx1, sy1, xy, flipX, flipY, 1);
}

void KBatch::transformedCorners(float sx0, float sy0, float sx1, float sy1, float x, float y, float angle,
                                float scale, float centreX, float centreY, float out[8]) {
    const float w = sx1 - sx0, h = sy1 - sy0;
    // The pivot may lie off the middle. For a width of 100 at x = 10 with centreX = -50 it is the
    // left edge, 10: at scale 2 the left side stays at 10 and the right side moves to 210. With
    // centreX = 0 the pivot is 60 and the sides go to -40 and 160.
    const float px = x + w / 2 + centreX, py = y + h / 2 + centreY;
    // Scaled about the pivot.
    const float left = px + (x - px) * scale, top = py + (y - py) * scale;
    const float right = px + (x + w - px) * scale, bottom = py + (y + h - py) * scale;
    const float corners[8] = {left, top, right, top, right, bottom, left, bottom};
    // Turned about the middle of the scaled rectangle; y grows downwards, so a positive angle that turns
    // counter-clockwise on screen is a clockwise turn in these coordinates.
    const float mx = (left + right) / 2, my = (top + bottom) / 2;
    const float radians = angle * 3.1415927f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    for (int i = 0; i < 4; ++i) {
        // At 90 degrees a point 50 to the right of the middle (dx = 50, dy = 0) lands at my - 50,
        // straight above it.
        const float dx = corners[i * 2] - mx, dy = corners[i * 2 + 1] - my;
        out[i * 2] = mx + dx * c + dy * s;
        out[i * 2 + 1] = my - dx * s + dy * c;
    }
}

void KBatch::drawImageAlphaEx(float sx0, float sy0, float sx1, float sy1, float x, float y, float angle,
                              float scale, float alpha, bool flipX, bool flipY, float centreX,
                              float centreY) {
    // A negative scale would throw the corners to the other side of the pivot, so it adds nothing,
    // just like 0.
    if (!begun_ || scale <= 0 || alpha <= 0) return;
    float xy[8];
    transformedCorners(sx0, sy0, sx1, sy1, x, y, angle, scale, centreX, centreY, xy);
    texturedQuad(sx0, sy0, sx1, sy1, xy, flipX, flipY, alpha);
}

void KBatch::addImageStretch(float sx0, float sy0, float sx1, float sy1, float x, float y, float scale,
                             float alpha, float centreX, float centreY) {
    if (!begun_ || scale <= 0 || alpha <= 0) return;
    float xy[8];
    transformedCorners(sx0, sy0, sx1, sy1, x, y, 0, scale, centreX, centreY, xy);
    texturedQuad(sx0, sy0, sx1, sy1, xy, false, false, alpha);
}

// The corners may form any shape but must come in storeQuad's order, going round from the top
// left, because the variant splits the quad into triangles by that order.
void KBatch::drawImageQuad(float s1, float t1, float s2, float t2, float s3, float t3, float s4, float t4,
                           float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    if (!begun_) return;
    const float xy[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
    const float uv[8] = {s1 / texelScaleX_, t1 / texelScaleY_, s2 / texelScaleX_, t2 / texelScaleY_,
                         s3 / texelScaleX_, t3 / texelScaleY_, s4 / texelScaleX_, t4 / texelScaleY_};
    float rgba[4];
    drawColour(1, rgba);
    storeQuad(xy, uv, rgba);
}

bool KBatch::perspectiveUsable(const KBatchVertex v[3]) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(v[i].w) || v[i].w == 0) return false;
    return true;
}

// Completes the caller's vertices with their texture coordinates, then stores them. The three
// addQuad calls end here, which is why they need no begun_ check of their own.
void KBatch::addPerspective(const float st[6], KBatchVertex v[3]) {
    if (!begun_) return;
    for (int i = 0; i < 3; ++i) {
        v[i].u = st[i * 2] / texelScaleX_;
        v[i].v = st[i * 2 + 1] / texelScaleY_;
    }
    // A corner at w = 0 lies at infinity: its triangle can't be drawn.
    if (!perspectiveUsable(v)) return;
    storeTriangle(v, true);
}

// Adds one triangle, not a quad: three corners, all in the picture's draw colour.
void KBatch::addQuadEx(float s1, float t1, float s2, float t2, float s3, float t3, float x1, float y1,
                       float z1, float w1, float x2, float y2, float z2, float w2, float x3, float y3,
                       float z3, float w3) {
    float c[4];
    drawColour(1, c);
    const float st[6] = {s1, t1, s2, t2, s3, t3};
    KBatchVertex v[3] = {{x1, y1, z1, w1, 0, 0, c[0], c[1], c[2], c[3]},
                         {x2, y2, z2, w2, 0, 0, c[0], c[1], c[2], c[3]},
                         {x3, y3, z3, w3, 0, 0, c[0], c[1], c[2], c[3]}};
    addPerspective(st, v);
}

// i1 to i3 are brightness factors per corner. They scale red, green and blue but not alpha: a draw
// colour red of 0.8 with i1 = 0.5 gives 0.4.
void KBatch::addQuadColored(float s1, float t1, float s2, float t2, float s3, float t3, float x1, float y1,
                            float z1, float w1, float i1, float x2, float y2, float z2, float w2, float i2,
                            float x3, float y3, float z3, float w3, float i3) {
    float c[4];
    drawColour(1, c);
    const float st[6] = {s1, t1, s2, t2, s3, t3};
    KBatchVertex v[3] = {{x1, y1, z1, w1, 0, 0, c[0] * i1, c[1] * i1, c[2] * i1, c[3]},
                         {x2, y2, z2, w2, 0, 0, c[0] * i2, c[1] * i2, c[2] * i2, c[3]},
                         {x3, y3, z3, w3, 0, 0, c[0] * i3, c[1] * i3, c[2] * i3, c[3]}};
    addPerspective(st, v);
}

// As addQuadColored, but with a separate factor for each colour component of a corner.
void KBatch::addQuadColoredEx(float s1, float t1, float s2, float t2, float s3, float t3, float x1, float y1,
                              float z1, float w1, float r1, float g1, float b1, float x2, float y2, float z2,
                              float w2, float r2, float g2, float b2, float x3, float y3, float z3, float w3,
                              float r3, float g3, float b3) {
    float c[4];
    drawColour(1, c);
    const float st[6] = {s1, t1, s2, t2, s3, t3};
    KBatchVertex v[3] = {{x1, y1, z1, w1, 0, 0, c[0] * r1, c[1] * g1, c[2] * b1, c[3]},
                         {x2, y2, z2, w2, 0, 0, c[0] * r2, c[1] * g2, c[2] * b2, c[3]},
                         {x3, y3, z3, w3, 0, 0, c[0] * r3, c[1] * g3, c[2] * b3, c[3]}};
    addPerspective(st, v);
}

uint32_t KBatch::packColor(float r, float g, float b, float a) {
    // Clamping comes before the conversion because a negative float has no defined unsigned value.
    // A NaN ends as 255, since fmin returns its other operand. For example (1, 0.5, 0, 1) packs to
    // 0xFFFF7F00, as 127.5 is cut to 127.
    auto byte = [](float f) { return uint32_t(std::fmax(0.0f, std::fmin(1.0f, f)) * 255.0f); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

bool KBatch::clampDrawRange(int &first, int &count, int capacity) {
    // A negative start moves to 0 without shortening count.
    if (first < 0) first = 0;
    if (first >= capacity) return false;
    // Comparing with the remaining room avoids the sum first + count, which could overflow. With a
    // capacity of 100, first 90 and count 30 leave 10.
    if (count > capacity - first) count = capacity - first;
    return count >= 1;
}
