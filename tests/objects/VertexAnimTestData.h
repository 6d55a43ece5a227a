// Vertex animations for tests, written as .vao files with the system's own writer: a quad (two
// triangles) around the animation's centre whose corners move from frame to frame, with a texture and
// optional marker tracks. Header only: the scene tests use it too.
#pragma once

#include "objects/VertexAnimFile.h"
#include "tests/support/FrameReference.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace MireTest {

struct VaoDesc {
    int frames = 10;
    int fps = 25;
    float xCenter = 512, yCenter = 384, sizeX = 200, sizeY = 100;
    std::string texture = "tex.png";
    std::vector<float> alphas; // empty: opaque
    // One z per frame for each marker; the marker sits at (frame, 10 x its index) in every frame.
    std::vector<std::vector<float>> markerZ;
    // Shrink of the quad's right edge per frame, in pixels, so frames (and mirroring) tell themselves apart.
    float shrinkPerFrame = 0;
};

inline Mire::VaoFileData MakeVao(const VaoDesc &d) {
    Mire::VaoFileData v;
    v.version = L"1.1";
    v.framesPerSecond = d.fps;
    v.frameCount = d.frames;
    v.faceCount = 2;
    v.vertexCount = 6;
    v.xCenter = d.xCenter, v.yCenter = d.yCenter, v.sizeX = d.sizeX, v.sizeY = d.sizeY;
    v.textureName = std::wstring(d.texture.begin(), d.texture.end());
    // Corners of the quad in the mesh's own units (y up), texture coordinates with v down.
    const float st[2][6] = {{0, 0, 0, 1, 1, 1}, {0, 0, 1, 1, 1, 0}};
    const int corner[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int f = 0; f < 2; ++f) {
        KModelFace face{};
        for (int k = 0; k < 3; ++k)
            face.vertex[k] = f * 3 + k;
        std::copy(st[f], st[f] + 6, face.st);
        v.faces.push_back(face);
    }
    for (int frame = 0; frame < d.frames; ++frame) {
        const float hw = d.sizeX / 2, hh = d.sizeY / 2, right = hw - d.shrinkPerFrame * float(frame);
        const float quad[4][2] = {{-hw, hh}, {-hw, -hh}, {right, -hh}, {right, hh}};
        std::vector<float> corners;
        for (const auto &tri : corner)
            for (int k : tri)
                corners.insert(corners.end(), {quad[k][0], quad[k][1], 0.0f});
        v.frames.push_back(corners);
        v.alphas.push_back(size_t(frame) < d.alphas.size() ? d.alphas[size_t(frame)] : 1.0f);
        std::vector<float> markers;
        for (size_t m = 0; m < d.markerZ.size(); ++m)
            markers.insert(markers.end(), {float(frame), 10.0f * float(m), d.markerZ[m][size_t(frame)]});
        v.markerPositions.push_back(markers);
    }
    v.markerCount = int32_t(d.markerZ.size());
    return v;
}

inline void WriteVao(const std::string &path, const VaoDesc &desc) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(Mire::EncodeVertexAnimationFile(MakeVao(desc), bytes, error)) << error;
    ASSERT_TRUE(WriteFileBytes(path, std::string(bytes.begin(), bytes.end())));
}

// A 64 x 64 opaque texture of smooth ramps that meet themselves at the edges (red across, green down,
// blue steady), so that renderers sampling half a texel apart, and repeating it at the edges, agree.
inline void WriteTexture(const std::string &path) {
    WritePng(path, 64, 64, true, [](int x, int y) -> uint32_t {
        const uint32_t r = uint32_t(40 + 6 * std::abs(x - 32)), g = uint32_t(40 + 6 * std::abs(y - 32));
        return 0xFF000000u | 0x900000u | g << 8 | r;
    });
}

// Runs in a fresh temporary folder as the working directory and goes back afterwards.
class InTempFolder {
public:
    InTempFolder() : path(MakeTempDir("cwd")) {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) previous = buffer;
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
    ~InTempFolder() { EXPECT_EQ(chdir(previous.c_str()), 0); }
    const std::string &Path() const { return path; }

private:
    std::string path, previous;
};

} // namespace MireTest
