// The vertex batch of the OpenGL renderer: quads that join the pictures' vertex
// stream at each flush (KGraphicGL), triangles in client-side arrays drawn with
// one glDrawArrays per flush, and static 3D meshes in a vertex buffer object
// when the driver has them. Made by KFactory for renderer type 1; main thread
// only.
#pragma once

#include "platform/KBatch.h"

#include <vector>

class KBatchGL : public KBatch {
public:
    KBatchGL();
    ~KBatchGL() override;

    bool reserveVertices(int count, int kind) override;
    void freeBuffer() override;
    void flushQuads() override;
    void beginVertexUpdate() override;
    void setVertex3D(int index, float x, float y, float z, float nx, float ny, float nz, float u,
                     float v) override;
    void endVertexUpdate() override;
    void drawVertices3D(int first, int count, KGraphic *picture) override;

    // The window closes: every OpenGL batch frees its storage.
    static void freeAllBuffers();

protected:
    void storeQuad(const float xy[8], const float uv[8], const float rgba[4]) override;
    void storeTriangle(const KBatchVertex v[3], bool perspective) override;
    bool hasStorage() const override { return !positions_.empty() || !mesh_.empty(); }
    void clearPending() override { quadVertices_ = triangleVertices_ = 0; }

private:
    // Flushes when the other primitive is pending or the arrays are full, then
    // begins again.
    void makeRoom(bool quads, int vertices);

    std::vector<float> positions_; // 4 floats a vertex
    std::vector<float> texcoords_; // 2 floats a vertex
    std::vector<float> colours_;   // 4 floats a vertex
    std::vector<float> mesh_;      // kind 2: x y z nx ny nz u v
    unsigned buffer_ = 0;          // kind 2 vertex buffer object
    int quadVertices_ = 0, triangleVertices_ = 0;
    bool updateOpen_ = false;
};
