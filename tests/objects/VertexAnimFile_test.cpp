// The vertex-animation formats: XML source, compiler and .vao reader.
#include "objects/VertexAnimFile.h"

#include "tests/objects/VertexAnimBoxLog.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using Mire::VaoFileData;
using MireTest::BoxLog;

namespace {

// Exercises the path of a vertex animation from XML text to binary file and back to memory. A
// Source describes a small animation and can be made to lie about its counts; the fixture writes
// it into a temporary folder, compiles it and reads the result. Checks look at raw bytes, at the
// decoded data and, through a box log, at what was reported. The file must be written before it is
// compiled, and compiled before it is read. Expected values follow from the corner numbers the
// helpers generate, so changing a helper changes many tests.
struct Corner {
    float x, y, z;
};

// An XML source: frames of corners (3 per triangle), one alpha per frame (negative: attribute left out).
struct Source {
    std::string version; // empty: no attribute
    std::string texture = "door.png";
    int fps = 25;
    int announcedFrames = -1, announcedFaces = -1; // -1: the real counts
    std::vector<std::vector<Corner>> frames;
    std::vector<float> alphas;
    bool withZ = true;
    // Shift the number of coordinates away from one per corner, to build sources the reader must
    // refuse.
    int extraCoords = 0, missingCoords = 0;

    // Corner and face counts come from frame 0 alone, so the frames are expected to be equally
    // long. Without frames both are 0.
    std::string Xml() const {
        const size_t corners = frames.empty() ? 0 : frames[0].size();
        std::ostringstream x;
        x << "<animation";
        if (!version.empty()) x << " version=\"" << version << "\"";
        x << " frames_count=\"" << (announcedFrames >= 0 ? announcedFrames : int(frames.size())) << "\"";
        x << " fps=\"" << fps << "\" numFaces=\"" << (announcedFaces >= 0 ? announcedFaces : int(corners / 3))
          << "\"";
        if (!texture.empty()) x << " texture_name=\"" << texture << "\"";
        x << ">\n<texture_coords>\n";
        // The missing count is added on the left because subtracting it from an unsigned total
        // could wrap round. Steps of 0.125 are exact in binary, which lets tests compare
        // coordinates with plain equality.
        for (size_t i = 0; i + missingCoords < corners + extraCoords; ++i)
            x << "<coord u=\"" << i * 0.125 << "\" v=\"" << 1 - i * 0.125 << "\"/>\n";
        x << "</texture_coords>\n<world_center_object xCenter=\"512\" yCenter=\"384.5\" sizeX=\"200\" "
             "sizeY=\"100\"/>\n";
        for (size_t f = 0; f < frames.size(); ++f) {
            x << "<frame";
            // The attribute is left out both for a negative alpha and for a frame beyond the end
            // of the list.
            if (f < alphas.size() && alphas[f] >= 0) x << " alpha=\"" << alphas[f] << "\"";
            x << ">\n";
            for (const Corner &c : frames[f]) {
                x << "<vertex x=\"" << c.x << "\" y=\"" << c.y << "\"";
                if (withZ) x << " z=\"" << c.z << "\"";
                x << "/>\n";
            }
            x << "</frame>\n";
        }
        x << "</animation>\n";
        return x.str();
    }
};

// A triangle of three corners at one depth, told apart by x.
void Tri(std::vector<Corner> &frame, float x, float z, float y = 0) {
    // The middle corner stands one unit higher in y than the other two. The marker test relies on
    // that to know which corner represents a marker.
    frame.push_back({x, y, z});
    frame.push_back({x + 1, y + 1, z});
    frame.push_back({x + 2, y, z});
}

// Widens character by character, which is right for plain ASCII paths only.
std::wstring Wide(const std::string &s) {
    return std::wstring(s.begin(), s.end());
}

class VaoFiles : public ::testing::Test {
protected:
    std::string dir = MireTest::MakeTempDir("vao");
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    std::string base = dir + "/door";

    void WriteSource(const Source &source) {
        // A failed ASSERT here leaves only this helper; the test itself goes on.
        ASSERT_TRUE(MireTest::WriteFileBytes(base + ".xml", source.Xml()));
    }
    void Compile() { Mire::CompileVertexAnimation(Wide(base)); }
    std::string Vao() const { return MireTest::ReadFileBytes(base + ".vao"); }
    // An empty file counts as absent too.
    bool VaoExists() const { return MireTest::ReadFileBytes(base + ".vao").size() > 0; }
    bool Read(VaoFileData &data) { return Mire::ReadVertexAnimationFile(Wide(base + ".vao"), data); }
};

int32_t I32At(const std::string &bytes, size_t at) {
    int32_t v;
    // Copied rather than read through a cast pointer, because offsets such as 82 or 11 + 4 aren't
    // aligned for a four-byte value.
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}
float F32At(const std::string &bytes, size_t at) {
    float v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Reading a file and writing what was read gives the same bytes back.
void ExpectByteExactRoundTrip(const std::string &file) {
    VaoFileData data;
    std::string error;
    ASSERT_TRUE(Mire::DecodeVertexAnimationFile(reinterpret_cast<const uint8_t *>(file.data()), file.size(),
                                                data, error))
        << error;
    std::vector<uint8_t> again;
    ASSERT_TRUE(Mire::EncodeVertexAnimationFile(data, again, error)) << error;
    // Comparing whole files also covers bytes no other check looks at, such as those behind the
    // end of the texture name.
    EXPECT_EQ(std::string(again.begin(), again.end()), file);
}

} // namespace

TEST_F(VaoFiles, VersionOneLayoutHasMeshOnlyAndReadsWithOpaqueFramesAndNoMarkers) {
    Source s; // no version attribute
    s.frames.resize(2);
    Tri(s.frames[0], 0, 5);
    Tri(s.frames[0], 10, 5);
    Tri(s.frames[1], 20, 5);
    Tri(s.frames[1], 30, 5);
    s.alphas = {0.5f, 0.25f}; // not stored by version 1.0
    WriteSource(s);
    BoxLog boxes;
    Compile();
    EXPECT_EQ(boxes.Any(), 0);
    const std::string file = Vao();
    // 82 header bytes (eight four-byte fields and 50 for the name), 44 for each of two faces, and
    // 12 for each of six corners in two frames: 82 + 88 + 144 = 314.
    ASSERT_EQ(file.size(), 82u + 2 * 44 + 2 * 6 * 12);
    EXPECT_EQ(I32At(file, 0), 25);
    EXPECT_EQ(I32At(file, 4), 2); // faces
    EXPECT_EQ(I32At(file, 8), 2); // frames
    EXPECT_EQ(I32At(file, 12), 6);
    EXPECT_EQ(F32At(file, 16), 512.0f);
    EXPECT_EQ(F32At(file, 20), 384.5f);
    EXPECT_EQ(F32At(file, 24), 200.0f);
    EXPECT_EQ(F32At(file, 28), 100.0f);
    // Building the string from a pointer stops at the first zero byte, so this also needs the name
    // to be terminated inside its field.
    EXPECT_EQ(std::string(file.data() + 32), "door.png");
    // Face 1: corners 3, 4, 5, the two zero fields, then its texture coordinates.
    EXPECT_EQ(I32At(file, 82 + 44), 3);
    EXPECT_EQ(I32At(file, 82 + 44 + 8), 5);
    EXPECT_EQ(I32At(file, 82 + 44 + 12), 0);
    EXPECT_EQ(I32At(file, 82 + 44 + 16), 0);
    // The coordinates start 20 bytes into the face, after three corner numbers and two zero
    // fields. Corner 3 was written with u = 3 x 0.125 = 0.375.
    EXPECT_EQ(F32At(file, 82 + 44 + 20), 3 * 0.125f);
    // Second frame's first corner.
    EXPECT_EQ(F32At(file, 82 + 88 + 6 * 12), 20.0f);
    ExpectByteExactRoundTrip(file);

    VaoFileData data;
    ASSERT_TRUE(Read(data));
    EXPECT_EQ(data.version, L"1.0");
    EXPECT_EQ(data.textureName, L"door.png");
    EXPECT_EQ(data.alphas, (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(data.markerCount, 0);
    ASSERT_EQ(data.frames.size(), 2u);
    // A frame is a flat list of x, y, z, so index 9 is the x of corner 3, the start of the second
    // triangle.
    EXPECT_EQ(data.frames[1][3 * 3], 30.0f);
}

TEST_F(VaoFiles, VersionOneOneSplitsMarkersOffAndKeepsAlphas) {
    Source s;
    s.version = "1.1";
    s.frames.resize(2);
    for (int f = 0; f < 2; ++f) {
        std::vector<Corner> &fr = s.frames[size_t(f)];
        Tri(fr, 100 + f, -200, 7); // marker -200, y 7 and 8
        Tri(fr, 0 + f, 3);         // drawn
        Tri(fr, 200 + f, -200, 9); // marker -200 again, y 9 and 10: its middle corner represents it
        Tri(fr, 300 + f, -300, 1); // marker -300
        Tri(fr, 50 + f, 1);        // drawn
    }
    s.alphas = {0.75f, -1}; // the second frame's alpha is left out: 1.0
    WriteSource(s);
    BoxLog boxes;
    Compile();
    EXPECT_EQ(boxes.Any(), 0);
    const std::string file = Vao();
    ASSERT_EQ(file.substr(0, 11), "VERSION:1.1");
    // In a 1.1 file the 11 characters of the tag come first, and the header fields keep their
    // order behind them.
    EXPECT_EQ(I32At(file, 11 + 4), 2); // two drawn faces of five
    EXPECT_EQ(I32At(file, 11 + 12), 6);
    // Done for this version as well, since here alphas and markers must survive the trip too.
    ExpectByteExactRoundTrip(file);

    VaoFileData data;
    ASSERT_TRUE(Read(data));
    EXPECT_EQ(data.version, L"1.1");
    EXPECT_EQ(data.faceCount, 2);
    EXPECT_EQ(data.alphas, (std::vector<float>{0.75f, 1.0f}));
    // The drawn triangles count from the first drawn corner; the deeper one (z 1) comes first.
    EXPECT_EQ(data.faces[0].vertex[0], 0);
    EXPECT_EQ(data.faces[1].vertex[2], 5);
    EXPECT_EQ(data.frames[0][2], 1.0f);
    EXPECT_EQ(data.frames[0][0], 50.0f);
    EXPECT_EQ(data.frames[1][0], 51.0f); // later frames follow frame 0's order
    // Sorting puts -300 first, so the markers are -300, then -200 (its highest corner).
    ASSERT_EQ(data.markerCount, 2);
    ASSERT_EQ(data.markerPositions.size(), 2u);
    // Three floats for each marker. The triangles at -200 have their middle corners at y 8 and y
    // 10; the higher one wins, giving 201, 10, -200.
    EXPECT_EQ(data.markerPositions[0], (std::vector<float>{301, 2, -300, 201, 10, -200}));
    EXPECT_EQ(data.markerPositions[1], (std::vector<float>{302, 2, -300, 202, 10, -200}));
}

TEST_F(VaoFiles, DepthSortMovesTexturesAndLaterFramesWithTheTriangles) {
    Source s;
    s.frames.resize(2);
    Tri(s.frames[0], 0, 9);
    Tri(s.frames[0], 10, 4);
    Tri(s.frames[0], 20, 6);
    Tri(s.frames[1], 100, 0);
    Tri(s.frames[1], 110, 0);
    Tri(s.frames[1], 120, 0);
    WriteSource(s);
    VaoFileData data;
    // Calls the source reader directly, which shows that the sorting happens there and not while
    // the file is written.
    ASSERT_TRUE(Mire::ReadVertexAnimationSource(Wide(base + ".xml"), data));
    // z 4, 6, 9: source triangles 1, 2, 0.
    EXPECT_EQ(data.frames[0][0], 10.0f);
    EXPECT_EQ(data.frames[0][9], 20.0f);
    EXPECT_EQ(data.frames[0][18], 0.0f);
    // All depths in frame 1 are 0, so only the order found in frame 0 can have put 110 first.
    EXPECT_EQ(data.frames[1][0], 110.0f);
    EXPECT_EQ(data.frames[1][18], 100.0f);
    // The triangle now in front was second in the source, so its first coordinate is number 3, or
    // 0.375.
    EXPECT_EQ(data.faces[0].st[0], 3 * 0.125f);
    EXPECT_EQ(data.faces[2].st[0], 0.0f);
    // Corner numbers follow the new places: the third triangle starts at corner 6 although its
    // data came first in the source.
    EXPECT_EQ(data.faces[2].vertex[0], 6);

    // Without any z nothing moves.
    s.withZ = false;
    WriteSource(s);
    VaoFileData flat;
    ASSERT_TRUE(Mire::ReadVertexAnimationSource(Wide(base + ".xml"), flat));
    EXPECT_EQ(flat.frames[0][0], 0.0f);
    EXPECT_EQ(flat.frames[0][9], 10.0f);
    // A vertex without z is read as depth 0, and triangles of equal depth keep their source order.
    EXPECT_EQ(flat.frames[0][2], 0.0f);
}

TEST_F(VaoFiles, RefusedSourcesLeaveTheOldFileAndNoNewOne) {
    struct Case {
        const char *name;
        // Applied to a good source of two frames with two triangles each, so a case changes only
        // what it is about.
        std::function<void(Source &)> damage;
        std::string text; // the box text after the source path
    };
    const std::string xml = base + ".xml";
    const std::string counts = "Vertex animation " + xml + " doesn't hold what its counts announce";
    // The long name has 46 + 4 = 50 characters, one more than fits beside the terminating zero in
    // a 50-byte field. The last case has two frames without corners, which would take no bytes in
    // the file.
    const std::vector<Case> cases = {
        {"skewed marker corner",
         [](Source &s) {
             s.version = "1.1";
             s.frames[0][0].z = -150;
         },
         "Error in file: " + xml + " at export VAO\n\rMay be skewed faces on Z coord"},
        {"fewer frames than announced", [](Source &s) { s.announcedFrames = 3; }, counts},
        {"more frames than announced", [](Source &s) { s.announcedFrames = 1; }, counts},
        {"more faces announced than vertices given", [](Source &s) { s.announcedFaces = 3; }, counts},
        {"a coordinate missing", [](Source &s) { s.missingCoords = 1; }, counts},
        {"a coordinate too many", [](Source &s) { s.extraCoords = 1; }, counts},
        {"negative count", [](Source &s) { s.announcedFaces = 0, s.announcedFrames = 0; }, counts},
        {"texture name of 50 characters", [](Source &s) { s.texture = std::string(46, 't') + ".png"; },
         "Error in file: " + xml + " at export VAO\n\rthe texture name doesn't fit in 49 characters"},
        {"version 1.0 frames of no faces", [](Source &s) { s.frames.assign(2, {}); },
         "Error in file: " + xml + " at export VAO\n\rthe frame count has no bytes behind it"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Source s;
        s.frames.resize(2);
        Tri(s.frames[0], 0, 0);
        Tri(s.frames[0], 10, 0);
        Tri(s.frames[1], 0, 0);
        Tri(s.frames[1], 10, 0);
        c.damage(s);
        WriteSource(s);
        // Any recognisable content will do; the point is that a refused compile leaves it
        // untouched.
        ASSERT_TRUE(MireTest::WriteFileBytes(base + ".vao", "good old file"));
        {
            // The braces end this log before the next one opens, as each object redirects the one
            // engine log to its own file.
            BoxLog boxes;
            Compile();
            EXPECT_EQ(boxes.Shown("Error", c.text), 1);
        }
        EXPECT_EQ(Vao(), "good old file");
        // The second run starts without a file, to show that a refusal doesn't leave a partly
        // written one.
        std::remove((base + ".vao").c_str());
        {
            BoxLog boxes;
            Compile();
            EXPECT_EQ(boxes.Any(), 1);
        }
        EXPECT_FALSE(VaoExists());
    }
}

TEST_F(VaoFiles, SourceProblemsThatAreOnlyReported) {
    Source s;
    s.texture.clear();
    s.frames.resize(1);
    Tri(s.frames[0], 0, 0);
    WriteSource(s);
    {
        BoxLog boxes;
        Compile();
        EXPECT_EQ(boxes.Shown("Error", "Vertex animation " + base + ".xml have not texture file"), 1);
    }
    // A missing texture name is reported but doesn't stop the compile, unlike the refusals above.
    EXPECT_TRUE(VaoExists()); // compiled all the same
    {
        BoxLog boxes;
        Mire::CompileVertexAnimation(Wide(dir + "/missing"));
        EXPECT_EQ(boxes.Shown("Error", "Can't find vertex animation " + dir + "/missing.xml file"), 1);
    }
}

TEST_F(VaoFiles, DamagedFilesAreRefusedWithTheBox) {
    for (const char *version : {"1.0", "1.1"}) {
        SCOPED_TRACE(version);
        Source s;
        s.version = version;
        s.frames.resize(2);
        // Depth -500 makes this triangle a marker in version 1.1, so the cuts below also pass
        // through marker data there.
        Tri(s.frames[0], 0, -500);
        Tri(s.frames[0], 10, 0);
        Tri(s.frames[1], 0, -500);
        Tri(s.frames[1], 10, 0);
        WriteSource(s);
        Compile();
        const std::string good = Vao();
        ASSERT_FALSE(good.empty());
        const std::string vao = base + ".vao";
        // Every cut short of the whole file, and one byte too many.
        for (size_t cut = 0; cut <= good.size(); ++cut) {
            const std::string bytes = cut < good.size() ? good.substr(0, cut) : good + '\0';
            ASSERT_TRUE(MireTest::WriteFileBytes(vao, bytes));
            BoxLog boxes;
            VaoFileData data;
            EXPECT_FALSE(Read(data)) << cut;
            // Exactly one box for each damaged file, wherever the data breaks off.
            EXPECT_EQ(boxes.Any(), 1);
            if (cut == good.size()) {
                EXPECT_EQ(boxes.Shown("Error", "Vertex animation " + vao +
                                                   " is damaged: the file is longer than its counts"),
                          1);
            }
        }
        // A face that names a corner beyond the frame.
        std::string bad = good;
        const size_t face = (std::string(version) == "1.1" ? 11 : 0) + 82;
        // The source has two triangles of three corners, so valid numbers end at 5 at most and 6
        // lies outside in both versions.
        const int32_t far = 6;
        std::memcpy(&bad[face], &far, 4);
        ASSERT_TRUE(MireTest::WriteFileBytes(vao, bad));
        BoxLog boxes;
        VaoFileData data;
        EXPECT_FALSE(Read(data));
        EXPECT_EQ(boxes.Shown("Error", "Vertex animation " + vao +
                                           " is damaged: a face names a corner that doesn't exist"),
                  1);
    }
    BoxLog boxes;
    VaoFileData data;
    EXPECT_FALSE(Mire::ReadVertexAnimationFile(Wide(dir + "/none.vao"), data));
    // The message names the path with ".bin" added, not the path that was passed in.
    EXPECT_EQ(boxes.Shown("Error", "Cant open vertex animation: " + dir + "/none.vao.bin"), 1);

    // A version 1.0 header of no faces: its frames carry no bytes, so only one frame is believed. The
    // 82 bytes of a count of 0x52010000 frames would otherwise ask for billions of frame records.
    std::string empty(82, '\0');
    for (const int32_t frames : {1, 2, 0x52010000}) {
        SCOPED_TRACE(frames);
        // Offset 8 holds the frame count in a 1.0 header; the other fields stay zero.
        std::memcpy(&empty[8], &frames, 4);
        const std::string vao = dir + "/empty.vao";
        ASSERT_TRUE(MireTest::WriteFileBytes(vao, empty));
        BoxLog emptyBoxes;
        VaoFileData emptyData;
        EXPECT_EQ(Mire::ReadVertexAnimationFile(Wide(vao), emptyData), frames == 1);
        EXPECT_EQ(emptyBoxes.Shown("Error", "Vertex animation " + vao +
                                                " is damaged: the frame count has no bytes behind it"),
                  frames == 1 ? 0 : 1);
    }
}

TEST_F(VaoFiles, FileNotStartingWithTheVersionTextIsReadAsVersionOne) {
    Source s;
    s.version = "1.1";
    s.frames.resize(1);
    Tri(s.frames[0], 0, 0);
    WriteSource(s);
    Compile();
    std::string file = Vao();
    file[0] = 'v'; // "version:1.1" is not the tag: the file is a version 1.0 file of wrong counts
    std::string error;
    VaoFileData data;
    // Read as version 1.0, the bytes "ION:" fall where the face count belongs, far more faces than
    // the file can hold.
    EXPECT_FALSE(Mire::DecodeVertexAnimationFile(reinterpret_cast<const uint8_t *>(file.data()), file.size(),
                                                 data, error));
    // The same mesh without the tag, alphas and markers is a good 1.0 file.
    const std::string plain = Vao().substr(11, 82 + 44 + 9 * 4);
    // The piece passed in is 82 + 44 + 36 = 162 bytes: header, one face and three corners of 12
    // bytes. It is cut from the file on disk, which still has its intact tag.
    ASSERT_TRUE(Mire::DecodeVertexAnimationFile(reinterpret_cast<const uint8_t *>(plain.data()), plain.size(),
                                                data, error))
        << error;
    EXPECT_EQ(data.version, L"1.0");
    EXPECT_EQ(data.frameCount, 1);
    EXPECT_EQ(data.alphas, std::vector<float>{1.0f});
}
