// A vertex batch: many small textured or coloured primitives of one picture drawn with one draw call, or a
// static 3D mesh. One interface with a variant per renderer (made by KFactory for the renderer of the run);
// the geometry every variant shares (quad corners, texture coordinates, colours) is worked out here and
// the variants only store vertices in their own format. Main thread only.
#pragma once

#include "platform/KObjectListable.h"

#include <cstdint>

class KGraphic;

// Batch kinds given to reserveVertices.
enum KBatchKind : int { K_BATCH_DYNTL = 0, K_BATCH_DYNL = 1, K_BATCH_STAT3D = 2 };

// One vertex of a triangle as the callers give it: screen position, depth and homogeneous w, texture
// coordinate (already divided by the texel scales) and colour.
struct KBatchVertex {
    float x, y, z, w;
    float u, v;
    float r, g, b, a;
};

class KBatch : public KObjectListable {
public:
    KBatch() = default;
    ~KBatch() override = default;

    virtual bool reserveQuads(int quads);
    virtual bool reserveVertices(int count, int kind) = 0;
    virtual void freeBuffer() = 0;
    virtual void beginQuads(KGraphic *picture);
    virtual void flushQuads() = 0;
    virtual void addTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g,
                             float b, float a);
    virtual void addRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
    virtual void drawImageRect(float sx0, float sy0, float sx1, float sy1, float x, float y, bool flipX,
                               bool flipY);
    virtual void drawImageAlphaEx(float sx0, float sy0, float sx1, float sy1, float x, float y, float angle,
                                  float scale, float alpha, bool flipX, bool flipY, float centreX,
                                  float centreY);
    virtual void addImageStretch(float sx0, float sy0, float sx1, float sy1, float x, float y, float scale,
                                 float alpha, float centreX, float centreY);
    virtual void drawImageQuad(float s1, float t1, float s2, float t2, float s3, float t3, float s4, float t4,
                               float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                               float y4);
    virtual void addQuadEx(float s1, float t1, float s2, float t2, float s3, float t3, float x1, float y1,
                           float z1, float w1, float x2, float y2, float z2, float w2, float x3, float y3,
                           float z3, float w3);
    virtual void addQuadColored(float s1, float t1, float s2, float t2, float s3, float t3, float x1,
                                float y1, float z1, float w1, float i1, float x2, float y2, float z2,
                                float w2, float i2, float x3, float y3, float z3, float w3, float i3);
    virtual void addQuadColoredEx(float s1, float t1, float s2, float t2, float s3, float t3, float x1,
                                  float y1, float z1, float w1, float r1, float g1, float b1, float x2,
                                  float y2, float z2, float w2, float r2, float g2, float b2, float x3,
                                  float y3, float z3, float w3, float r3, float g3, float b3);
    virtual void beginVertexUpdate() = 0;
    virtual void setVertex3D(int index, float x, float y, float z, float nx, float ny, float nz, float u,
                             float v) = 0;
    virtual void endVertexUpdate() = 0;
    virtual void drawVertices3D(int first, int count, KGraphic *picture) = 0;
    virtual bool wasBufferLost() { return false; }

    int getCapacity() const { return capacity_; }
    int getKind() const { return kind_; }
    // False once the renderer released the batch's vertex storage (a window closed); reserve again.
    bool hasVertexStorage() const { return hasStorage(); }
    bool isBegun() const { return begun_; }

    // The arithmetic shared by the variants.

    // Corners (top-left, top-right, bottom-right, bottom-left as x, y pairs) of the source rectangle's
    // size placed at (x, y), scaled about the pivot (x + w / 2 + centreX, y + h / 2 + centreY), then
    // turned by angle degrees (counter-clockwise on screen) about the centre of the scaled rectangle.
    static void transformedCorners(float sx0, float sy0, float sx1, float sy1, float x, float y, float angle,
                                   float scale, float centreX, float centreY, float out[8]);
    // A perspective corner is usable when its w is finite and not 0 (1 / w would be infinite).
    static bool perspectiveUsable(const KBatchVertex v[3]);
    // 0xAARRGGBB from components 0..1, each times 255 and truncated.
    static uint32_t packColor(float r, float g, float b, float a);
    // Slot of vertex index in a store that keeps every triangle's corners in reverse order.
    static int reversedTriangleSlot(int index) { return 3 * (index / 3) + 2 - index % 3; }
    // Cuts a 3D draw range to the storage; false when nothing is left to draw.
    static bool clampDrawRange(int &first, int &count, int capacity);

protected:
    // Stores one quad (corners top-left, top-right, bottom-right, bottom-left; texture coordinates in the
    // same order) in one colour. Called only while begun.
    virtual void storeQuad(const float xy[8], const float uv[8], const float rgba[4]) = 0;
    // Stores one triangle; perspective corners carry z and w, flat ones z 0 and w 1.
    virtual void storeTriangle(const KBatchVertex v[3], bool perspective) = 0;
    // The Direct3D variants add nothing for an invisible flat triangle or rectangle.
    virtual bool dropsInvisible() const { return false; }
    // The batch has vertex storage (beginQuads refuses a batch without).
    virtual bool hasStorage() const = 0;
    // Clears the variant's pending counts; beginQuads calls it before marking the batch begun.
    virtual void clearPending() = 0;
    // The picture's draw colour, with its alpha times alpha.
    void drawColour(float alpha, float rgba[4]) const;

    int capacity_ = 0;
    int kind_ = -1;
    bool begun_ = false;
    KGraphic *picture_ = nullptr;
    float texelScaleX_ = 1, texelScaleY_ = 1;

private:
    void addPerspective(const float st[6], KBatchVertex v[3]);
    void texturedQuad(float sx0, float sy0, float sx1, float sy1, const float xy[8], bool flipX, bool flipY,
                      float alpha);
};
