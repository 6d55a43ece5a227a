// Models without a renderer: validation of malformed input (dropped faces, clamped smoothing groups and
// their log lines), normals per smoothing group, two-sided copies and the order of the faces, and the
// warning of a model whose vertex batch can't be made.
#include "platform/KFactory.h"
#include "platform/KLog.h"
#include "platform/KModel.h"
#include "tests/platform/LogTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class ModelLog {
public:
    ModelLog() : path(MireTest::MakeTempDir("log") + "/log.txt") {
        KLog::open(MireTest::WidePath(path).c_str(), "model", "test");
    }
    std::vector<std::string> modelLines() const {
        std::vector<std::string> lines;
        for (const std::string &line : MireTest::LogMessages(MireTest::ReadFileBytes(path)))
            if (line.rfind("Model: ", 0) == 0) lines.push_back(line);
        return lines;
    }
    std::string path;
};

KModelFace Face(int v0, int v1, int v2, int group, int material = 0) {
    return KModelFace{{v0, v1, v2}, group, material, {0, 0, 1, 0, 0, 1}};
}

KModelMaterial Material(bool twoSided = false, bool transparent = false) {
    KModelMaterial m{};
    m.twoSided = twoSided;
    m.transparent = transparent;
    m.color[0] = m.color[1] = m.color[2] = 1;
    return m;
}

void ExpectVec(const float *v, float x, float y, float z) {
    EXPECT_NEAR(v[0], x, 1e-5f);
    EXPECT_NEAR(v[1], y, 1e-5f);
    EXPECT_NEAR(v[2], z, 1e-5f);
}

const KModelMaterial plain = Material(), twoSided = Material(true);

// Four vertexes of a square in the z = 0 plane and an apex in front of it (towards -z).
const float kSquareAndApex[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5f, 0.5f, -1};

TEST(Model, MalformedFacesAreDroppedAndBadGroupsCleared) {
    ModelLog log;
    const float *frames[] = {kSquareAndApex};
    const KModelFace faces[] = {
        Face(0, 1, 2, 0),                          // kept
        Face(0, 5, 2, 0),                          // vertex past the end
        Face(-1, 1, 2, 0),                         // negative vertex
        Face(0, 1, 2, 0, 1), Face(0, 1, 2, 0, -3), // materials that don't exist
        Face(0, 2, 3, 4),                          // group too high: kept without smoothing
        Face(2, 3, 4, -2),                         // group too low: the same
        Face(1, 2, 4, 3),                          // the highest group is valid
    };
    KModel model;
    model.create(1, 5, frames, 8, faces, &plain);
    ASSERT_EQ(model.getFaceCount(), 4);
    const int expectedGroups[] = {0, -1, -1, 3};
    const int expectedFirst[] = {0, 0, 2, 1};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(model.getFaces()[j].smoothingGroup, expectedGroups[j]) << j;
        EXPECT_EQ(model.getFaces()[j].vertex[0], expectedFirst[j]) << j;
    }
    // Before any window of this process chose a renderer, the model also can't get a vertex batch (when
    // the whole executable runs in one process, earlier tests have chosen one).
    const bool noRenderer = KFactory::getRendererType() < 0;
    std::vector<std::string> expected = {
        "Model: 4 of 8 faces refer to a vertex or material that doesn't exist, dropped, WARNING",
        "Model: 2 faces have a smoothing group outside -1..3, drawn unsmoothed, WARNING",
    };
    if (noRenderer)
        expected.push_back("Model: failed to allocate vertex buffer, nothing will be drawn, WARNING");
    EXPECT_EQ(log.modelLines(), expected);
    EXPECT_EQ(model.getRunCount(), 1);
    EXPECT_EQ(model.getRun(0).vertexCount, 12);
    // Rendering a model without a window draws nothing and doesn't log again.
    model.render(nullptr, 0);
    EXPECT_EQ(log.modelLines().size(), expected.size());
}

TEST(Model, MissingArraysLeaveAnEmptyModel) {
    ModelLog log;
    const float *frames[] = {kSquareAndApex, nullptr};
    const KModelFace faces[] = {Face(0, 1, 2, 0)};
    KModel model;
    model.create(2, 5, frames, 1, faces, &plain);
    EXPECT_EQ(model.getFrameCount(), 0);
    EXPECT_EQ(model.getFaceCount(), 0);
    model.create(0, 5, frames, 1, faces, &plain);
    model.create(1, 5, frames, 1, faces, nullptr);
    EXPECT_EQ(model.getFaceCount(), 0);
    const std::vector<std::string> expected = {
        "Model: frame 1 has no vertex positions, nothing will be drawn, WARNING",
        "Model: no frames, vertexes or material given, nothing will be drawn, WARNING",
        "Model: no frames, vertexes or material given, nothing will be drawn, WARNING",
    };
    EXPECT_EQ(log.modelLines(), expected);
}

TEST(Model, NormalsPerSmoothingGroup) {
    // A pyramid: two side faces smoothed together in group 1, one side face in group 2 that shares
    // vertexes with them, and one flat face.
    const float *frames[] = {kSquareAndApex};
    const KModelFace faces[] = {
        Face(1, 4, 0, 1), // bottom side
        Face(2, 4, 1, 1), // right side
        Face(3, 4, 2, 2), // top side, its own group
        Face(0, 4, 3, -1),
    };
    KModel model;
    model.create(1, 5, frames, 4, faces, &plain);
    const float s = 1 / std::sqrt(5.0f);
    // Face normal = normalize((P0 - P1) x (P2 - P1)); for the bottom side (1,0,0) (0.5,0.5,-1) (0,0,0)
    // that is (0, -2, -1) / sqrt5: outwards and towards the viewer at -z.
    const float bottom[3] = {0, -2 * s, -s}, right[3] = {2 * s, 0, -s}, top[3] = {0, 2 * s, -s},
                left[3] = {-2 * s, 0, -s};
    const float *corners = model.getCornerNormals(0);
    ASSERT_NE(corners, nullptr);
    // Vertex 1 is shared by the two group-1 faces: the normalized mean of their normals.
    float shared[3] = {bottom[0] + right[0], bottom[1] + right[1], bottom[2] + right[2]};
    const float len = std::sqrt(shared[0] * shared[0] + shared[1] * shared[1] + shared[2] * shared[2]);
    for (float &c : shared)
        c /= len;
    ExpectVec(corners + 0 * 9 + 0 * 3, shared[0], shared[1], shared[2]); // face 0 corner 0: vertex 1
    ExpectVec(corners + 1 * 9 + 2 * 3, shared[0], shared[1], shared[2]); // face 1 corner 2: vertex 1
    // Vertex 0 is in only one group-1 face: that face's own normal.
    ExpectVec(corners + 0 * 9 + 2 * 3, bottom[0], bottom[1], bottom[2]);
    // The apex in group 1 averages both group-1 faces; in group 2 it is the top face's alone.
    ExpectVec(model.getGroupNormals(0, 1) + 4 * 3, shared[0], shared[1], shared[2]);
    ExpectVec(model.getGroupNormals(0, 2) + 4 * 3, top[0], top[1], top[2]);
    ExpectVec(corners + 2 * 9 + 2 * 3, top[0], top[1], top[2]); // vertex 2 in group 2: not smoothed with 1
    ExpectVec(corners + 1 * 9 + 0 * 3, right[0], right[1], right[2]); // vertex 2 in group 1
    // Groups a vertex isn't in stay zero.
    ExpectVec(model.getGroupNormals(0, 0) + 4 * 3, 0, 0, 0);
    ExpectVec(model.getGroupNormals(0, 3) + 0 * 3, 0, 0, 0);
    // The face without a group takes its face normal at every corner.
    for (int k = 0; k < 3; ++k)
        ExpectVec(corners + 3 * 9 + k * 3, left[0], left[1], left[2]);
    // The vertex stream carries the same normals with the positions and texture coordinates.
    float v[8];
    model.getVertex(0, 1, 2, v);
    ExpectVec(v, 1, 0, 0);
    ExpectVec(v + 3, shared[0], shared[1], shared[2]);
    EXPECT_EQ(v[6], 0);
    EXPECT_EQ(v[7], 1);
    // A degenerate face has a zero normal rather than a division by zero.
    const KModelFace flat[] = {Face(0, 0, 1, -1)};
    model.create(1, 5, frames, 1, flat, &plain);
    ExpectVec(model.getCornerNormals(0), 0, 0, 0);
}

TEST(Model, NormalsFollowEveryFrame) {
    // The same triangle facing -z in frame 0 and -x in frame 1.
    const float frame0[] = {0, 1, 0, 0, 0, 0, 1, 0, 0};
    const float frame1[] = {0, 1, 0, 0, 0, 0, 0, 0, -1};
    const float *frames[] = {frame0, frame1};
    const KModelFace faces[] = {Face(0, 1, 2, 0)};
    KModel model;
    model.create(2, 3, frames, 1, faces, &plain);
    ExpectVec(model.getCornerNormals(0), 0, 0, -1);
    ExpectVec(model.getCornerNormals(1), -1, 0, 0);
    EXPECT_EQ(model.getCornerNormals(2), nullptr);
}

TEST(Model, TwoSidedFacesGetReversedCopiesWithNegatedNormals) {
    const float *frames[] = {kSquareAndApex};
    KModelFace faces[] = {Face(1, 4, 0, 1), Face(2, 4, 1, 1)};
    faces[0].st[0] = 0.25f;
    faces[0].st[1] = 0.5f;
    KModel model;
    model.create(1, 5, frames, 2, faces, &twoSided);
    ASSERT_EQ(model.getFaceCount(), 4);
    const KModelFace &copy = model.getFaces()[2];
    EXPECT_EQ(copy.vertex[0], 0);
    EXPECT_EQ(copy.vertex[1], 4);
    EXPECT_EQ(copy.vertex[2], 1);
    // Corner 2 of the copy is corner 0 of the original, texture coordinates included.
    EXPECT_EQ(copy.st[4], 0.25f);
    EXPECT_EQ(copy.st[5], 0.5f);
    EXPECT_EQ(copy.st[0], 0.0f);
    EXPECT_EQ(copy.st[1], 1.0f);
    const float *n = model.getCornerNormals(0);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(n[2 * 9 + k * 3 + i], -n[0 * 9 + (2 - k) * 3 + i]);
    ASSERT_EQ(model.getRunCount(), 1);
    EXPECT_EQ(model.getRun(0).firstVertex, 0);
    EXPECT_EQ(model.getRun(0).vertexCount, 12);
}

// The vertex-animation model moves vertices itself and refills the batch from its own frames.
class MovingModel : public KModel {
public:
    void moveVertex(int frame, int vertex, float x, float y, float z) {
        Frame &f = frames_[static_cast<size_t>(frame)];
        float *p = &f.positions[static_cast<size_t>(vertex) * 3];
        p[0] = x, p[1] = y, p[2] = z;
        computeNormals(f);
        fillVertexBuffer();
    }
};

TEST(Model, SubclassRewritesFramesAndRefills) {
    const float *frames[] = {kSquareAndApex};
    const KModelFace faces[] = {Face(0, 1, 2, 0)};
    MovingModel model;
    model.create(1, 5, frames, 1, faces, &plain);
    ExpectVec(model.getGroupNormals(0, 0), 0, 0, -1);
    // Lifting vertex 2 out of the plane tilts the face; the normal follows the new position.
    model.moveVertex(0, 2, 1, 0, 1);
    float v[8];
    model.getVertex(0, 0, 2, v);
    EXPECT_FLOAT_EQ(v[2], 1.0f);
    ExpectVec(model.getGroupNormals(0, 0), 0, 1, 0);
}

} // namespace
