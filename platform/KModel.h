// A small animated 3D mesh: several frames of vertex positions sharing one face list and one material,
// with per-smoothing-group vertex normals, uploaded once into a static vertex batch of the current
// renderer and drawn one frame at a time by a KStage. Filled and owned by the scene layer's animation
// objects (which derive from it); main thread only.
#pragma once

#include "platform/KObjectBase.h"

#include <cstdint>
#include <vector>

class KBatch;
class KGraphic;
class KWindow;

// One triangle as KModel::create takes it (44 bytes): three vertex indexes, the smoothing group
// (0..3, -1 for none), the material index (0) and the texture coordinates (s, t) of its three corners.
struct KModelFace {
    int32_t vertex[3];
    int32_t smoothingGroup;
    int32_t material;
    float st[6];
};
static_assert(sizeof(KModelFace) == 44, "face records are 44 bytes");

// The material as KModel::create takes it. The leading bytes belong to the caller and are never read.
// The picture (null for none) is drawn on the mesh; the model sets pictureOwned on its own copy when
// it made the picture itself.
struct KModelMaterial {
    uint8_t callerData[776];
    uint8_t twoSided;
    uint8_t transparent;
    uint8_t reserved[2];
    float color[3];
    uint8_t pictureOwned;
    uint8_t reserved2[3];
    KGraphic *picture;
};

// A stretch of consecutive faces of one material: vertices first .. first + count - 1 of a frame.
struct KModelRun {
    int firstVertex;
    int vertexCount;
    int material;
};

class KModel : public KObjectBase {
public:
    static constexpr int kSmoothingGroups = 4;

    KModel() = default;
    ~KModel() override;
    KModel(const KModel &) = delete;
    KModel &operator=(const KModel &) = delete;

    // Draws frame trunc(frame), clamped to 0 .. frame count - 1, refilling the vertex batch first when
    // it doesn't exist yet or its device buffer was lost.
    virtual void render(KWindow *window, float frame);

    // Replaces the whole model. positions: frameCount arrays of vertexCount x 3 floats; faces: faceCount
    // records; materials: the first record is used. Faces with a vertex or material index outside the
    // model are dropped and smoothing groups outside -1..3 become -1, each logged.
    void create(int frameCount, int vertexCount, const float *const *positions, int faceCount,
                const KModelFace *faces, const KModelMaterial *materials);

    int getFrameCount() const { return frameCount_; }
    int getVertexCount() const { return vertexCount_; }
    // Faces after preparation: the valid faces, their two-sided copies, in drawing order.
    int getFaceCount() const { return static_cast<int>(faces_.size()); }
    const KModelFace *getFaces() const { return faces_.data(); }
    const KModelMaterial &getMaterial() const { return material_; }
    int getRunCount() const { return static_cast<int>(runs_.size()); }
    const KModelRun &getRun(int index) const { return runs_[index]; }
    // Vertex count x 3 floats: the normal of smoothing group 0..3 at every vertex of the frame.
    const float *getGroupNormals(int frame, int group) const;
    // Face count x 9 floats: the normals of the three corners of every face of the frame.
    const float *getCornerNormals(int frame) const;
    // Position (3), normal (3) and texture coordinate (2) of one corner of a face in a frame, as the
    // vertex batch receives it.
    void getVertex(int frame, int face, int corner, float out[8]) const;

protected:
    // A subclass that animates the vertices itself (the vertex-animation model) rewrites frames_ and
    // refills the batch with fillVertexBuffer.
    struct Frame {
        std::vector<float> positions;                      // vertex count x 3
        std::vector<float> groupNormals[kSmoothingGroups]; // vertex count x 3 each
        std::vector<float> faceNormals;                    // face count x 3
        std::vector<float> cornerNormals;                  // face count x 9
    };

    void release();
    void computeNormals(Frame &frame) const;
    void appendTwoSidedCopies();
    void sortFacesAndMakeRuns();
    void fillVertexBuffer();

    int frameCount_ = 0, vertexCount_ = 0;
    std::vector<Frame> frames_;
    std::vector<KModelFace> faces_;
    KModelMaterial material_{};
    std::vector<KModelRun> runs_;
    KBatch *batch_ = nullptr;
    bool batchFailed_ = false;
};
