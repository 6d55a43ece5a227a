// Vertex animations on disk: the XML source that artists export, the binary .vao file the game reads,
// and the compiler between them. A VaoFileData is the working record of one animation while it is
// compiled or read; the vertex-animation manager owns one only for the moment it builds a model.
// Main thread only (the error boxes).
#pragma once

#include "platform/KModel.h" // KModelFace: a .vao face record has the same 44-byte layout

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Mire {

class VaoFileData {
public:
    VaoFileData() = default;
    ~VaoFileData();
    VaoFileData(const VaoFileData &) = default;
    VaoFileData &operator=(const VaoFileData &) = default;

    // Frees faces, corners, alphas and marker positions; counts and names stay.
    void FreeArrays();

    int32_t framesPerSecond = 0;
    int32_t faceCount = 0;
    int32_t frameCount = 0;
    int32_t vertexCount = 0; // corners per frame, 3 x faceCount: triangles share no corner
    // frameCount arrays of vertexCount (x, y, z) triples.
    std::vector<std::vector<float>> frames;
    // faceCount records: face i joins corners 3i, 3i+1, 3i+2; the two middle fields are 0.
    std::vector<KModelFace> faces;
    float xCenter = 0, yCenter = 0, sizeX = 0, sizeY = 0;
    std::wstring textureName;
    std::wstring version;
    std::vector<float> alphas; // one per frame, 1.0 opaque
    int32_t markerCount = 0;
    // frameCount arrays of markerCount (x, y, z) triples; filled by the file reader and by the
    // compiler's marker split, never by the source reader.
    std::vector<std::vector<float>> markerPositions;
    // Source form only: corners of frame 0 at marker depth, and one representative corner per marker.
    int32_t markerCornerCount = 0;
    std::vector<int32_t> markerCorners;
};

// Largest .vao file (and compiled source) accepted: a scene's meshes are a few hundred kilobytes.
constexpr size_t kMaxVaoFileBytes = size_t(256) << 20;

// Reads path + ".xml" and writes path + ".vao". The .vao file is replaced only when the source was read
// whole and compiled; any refusal is shown in an error box and leaves the old file as it was.
void CompileVertexAnimation(const std::wstring &path);

// Reads an XML source (path with extension) into source form: triangles depth-sorted on frame 0,
// marker corners found. False, after an error box, when it can't be opened or its elements don't match
// its counts.
bool ReadVertexAnimationSource(const std::wstring &path, VaoFileData &data);

// Reads a .vao file (path with extension). False, after an error box, when it can't be opened or its
// counts don't match its size.
bool ReadVertexAnimationFile(const std::wstring &path, VaoFileData &data);

// The bytes of a .vao file, without any box: false with a reason in error. The fuzz target and the
// file reader go through it.
bool DecodeVertexAnimationFile(const uint8_t *bytes, size_t size, VaoFileData &data, std::string &error);

// The bytes of a .vao file of data in file form (markers split off): version "1.1" writes alphas and
// marker tracks, any other version only the mesh. False when the counts don't match the arrays or the
// texture name doesn't fit the header.
bool EncodeVertexAnimationFile(const VaoFileData &data, std::vector<uint8_t> &bytes, std::string &error);

// Turns a source-form version 1.1 record into file form: the marker triangles, which the depth sort put
// first, leave the mesh and their representative corners become the marker tracks. False when the
// marker corners are not whole triangles at the front of the mesh.
bool SplitVertexAnimationMarkers(VaoFileData &data);

} // namespace Mire
