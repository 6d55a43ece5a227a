/*
 * Turns a vertex animation from XML into little-endian .vao bytes, and such bytes back into a
 * record, with a VaoFileData carrying the data between the steps. A compile reads and depth-sorts
 * the source, splits the markers off for version 1.1, encodes, and only then touches the target
 * file. The source reader, the encoder and the decoder share one size computation, which holds the
 * counts against the size cap before arrays are sized from them. The split has to come between
 * reading and encoding, because a 1.1 encode needs one marker array per frame.
 */
#include "objects/VertexAnimFile.h"

#include "host/HostFiles.h"
#include "host/HostUtf8.h"
#include "platform/KMiscTools.h"
#include "platform/MireString.h"
#include "platform/MireXmlParser.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Mire {

namespace {

constexpr char kVersionTag[] = "VERSION:1.1";
constexpr size_t kVersionTagSize = 11;
// Four integers and four floats of 4 bytes each, then the texture field: 32 + 50 = 82. The version
// tag is counted apart.
constexpr size_t kHeaderSize = 82;
constexpr size_t kTextureFieldSize = 50;
// Three corner indices, smoothing group and material make 20 bytes, six texture coordinates 24
// more.
constexpr size_t kFaceSize = 44;
// Corners whose truncated z is at or below this count as markers: -100.7 gives -100 and is one,
// -99.9 gives -99 and is not.
constexpr int32_t kMarkerDepth = -100;

void ShowError(const std::wstring &text) {
    KMiscTools::showMessageBoxW(L"Error", text.c_str());
}

bool IsVersion11(const std::wstring &version) {
    return version == L"1.1";
}

// The identifier a corner's depth stands for: z truncated toward zero.
int32_t DepthId(float z) {
    // Casting a float outside the int32 range is undefined, so such depths saturate. The test is
    // negated so that NaN lands here too; NaN < 0 is false, so it becomes INT32_MAX and never
    // counts as a marker.
    if (!(z > -2147483648.0f && z < 2147483648.0f)) return z < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(z);
}

// ---- numbers of the source, read the way "%d" and "%f" read them: leading blanks, a sign, the longest
// number that fits; no number leaves the field as it was.

std::string NumberText(const std::wstring &text) {
    std::string narrow;
    size_t i = 0;
    while (i < text.size() && IsWhitespace(text[i]))
        ++i;
    for (; i < text.size() && text[i] < 0x80; ++i)
        narrow.push_back(static_cast<char>(text[i]));
    return narrow;
}

enum class Scan { kNone, kNumber, kOutOfRange };

// The number of the attribute, read by std::from_chars into value; out of range, value is unchanged.
template <class T> Scan ScanNumber(const XMLElement &element, const wchar_t *name, T &value, bool &negative) {
    const auto it = element.attributes.find(name);
    if (it == element.attributes.end()) return Scan::kNone;
    const std::string text = NumberText(it->second);
    // std::from_chars takes a minus but no plus sign, so a leading plus is stepped over.
    const char *first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    negative = !text.empty() && text[0] == '-';
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
    else
        result = std::from_chars(first, text.data() + text.size(), value);
    // Trailing text is no error, so "12px" reads as 12, and an integer field takes 12 from "12.7".
    if (result.ec == std::errc::invalid_argument || first == result.ptr) return Scan::kNone;
    return result.ec == std::errc::result_out_of_range ? Scan::kOutOfRange : Scan::kNumber;
}

void ScanInt(const XMLElement &element, const wchar_t *name, int32_t &field) {
    int32_t value = 0;
    bool negative = false;
    const Scan scan = ScanNumber(element, name, value, negative);
    // Out of range saturates rather than wraps, so a huge count is refused as huge.
    if (scan == Scan::kOutOfRange) value = negative ? INT32_MIN : INT32_MAX;
    if (scan != Scan::kNone) field = value;
}

void ScanFloat(const XMLElement &element, const wchar_t *name, float &field) {
    double value = 0;
    bool negative = false;
    // Parsed as double so that 1e39, too large for a float but not for a double, still arrives as
    // a number and is turned infinite at the end.
    const Scan scan = ScanNumber(element, name, value, negative);
    if (scan == Scan::kNone) return;
    // As "%f" reads: too large is infinite, too small is zero.
    const double huge = negative ? -HUGE_VAL : HUGE_VAL;
    if (scan == Scan::kOutOfRange) {
        const std::wstring &text = element.attributes.at(name);
        // from_chars reports both ends of the range alike; the exponent's sign separates them, so
        // 1e-400 gives 0 and 1e400 infinity.
        value = text.find(L"e-") != std::wstring::npos || text.find(L"E-") != std::wstring::npos ? 0.0 : huge;
    }
    field = std::fabs(value) > double(FLT_MAX) ? float(negative ? -HUGE_VALF : HUGE_VALF) : float(value);
}

// ---- little-endian bytes

void PutU32(std::vector<uint8_t> &out, uint32_t value) {
    // Low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutI32(std::vector<uint8_t> &out, int32_t value) {
    PutU32(out, static_cast<uint32_t>(value));
}

void PutF32(std::vector<uint8_t> &out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

// A cursor over bytes it does not own. U32 and Take advance without a bounds check, so whoever
// uses it first compares Left() or the whole file size with what will be read.
class ByteReader {
public:
    ByteReader(const uint8_t *bytes, size_t size) : p(bytes), end(bytes + size) {}
    uint32_t U32() {
        const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        p += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        const uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    const uint8_t *Take(size_t n) {
        const uint8_t *at = p;
        p += n;
        return at;
    }
    size_t Left() const { return static_cast<size_t>(end - p); }

private:
    const uint8_t *p;
    const uint8_t *end;
};

// Every frame needs bytes of its own behind it: its corners, or in version 1.1 its alpha. A version 1.0
// mesh without corners has none, so a frame count above one would be a count that nothing in the file
// backs (and a few bytes could ask for billions of frames).
bool FramesBacked(bool v11, int32_t frames, int32_t vertices) {
    return v11 || vertices > 0 || frames <= 1;
}
constexpr char kUnbackedFrames[] = "the frame count has no bytes behind it";

// The size of a file with these counts; 0 when it would exceed the cap (or the counts are negative, or
// the frames have no bytes behind them).
uint64_t FileSizeFor(bool v11, int32_t faces, int32_t frames, int32_t vertices, int32_t markers) {
    // Zero can serve as the refusal because a real file is never smaller than its 82-byte header.
    if (faces < 0 || frames < 0 || vertices < 0 || markers < 0 || !FramesBacked(v11, frames, vertices))
        return 0;
    // Each count below 2^31, so every product below fits in 64 bits.
    const uint64_t f = uint64_t(faces), n = uint64_t(frames), v = uint64_t(vertices), m = uint64_t(markers);
    uint64_t size = kHeaderSize + kFaceSize * f;
    // 12 x n x v could pass 64 bits, so the cap is divided before the product is formed: with 10
    // frames at most 22369621 / 10 = 2236962 corners pass.
    if (n && v > kMaxVaoFileBytes / 12 / n) return 0;
    size += 12 * n * v;
    if (v11) {
        if (n && m > kMaxVaoFileBytes / 12 / n) return 0;
        // The tag, an alpha per frame, the marker count and a point per marker and frame. One
        // face, two frames and no markers: 82 + 44 + 72 = 198 for the mesh, plus 11 + 8 + 4 makes
        // 221.
        size += kVersionTagSize + 4 * n + 4 + 12 * n * m;
    }
    return size <= kMaxVaoFileBytes ? size : 0;
}

// Writes the fields in the order DecodeVertexAnimationFile reads them, so a change here needs the
// same change there. The texture text must be shorter than its field; the encoder checks that
// before calling.
void PutHeader(std::vector<uint8_t> &out, const VaoFileData &data, int32_t faces, int32_t vertices,
               const std::string &texture) {
    PutI32(out, data.framesPerSecond);
    PutI32(out, faces);
    PutI32(out, data.frameCount);
    PutI32(out, vertices);
    PutF32(out, data.xCenter);
    PutF32(out, data.yCenter);
    PutF32(out, data.sizeX);
    PutF32(out, data.sizeY);
    const size_t at = out.size();
    out.resize(at + kTextureFieldSize, 0);
    std::memcpy(out.data() + at, texture.data(), texture.size());
}

} // namespace

VaoFileData::~VaoFileData() = default;

// clear() alone would keep the capacity, hence the shrink requests. The counts afterwards no
// longer describe the arrays, so the record has to be refilled before it is encoded or split.
void VaoFileData::FreeArrays() {
    frames.clear();
    frames.shrink_to_fit();
    faces.clear();
    faces.shrink_to_fit();
    alphas.clear();
    alphas.shrink_to_fit();
    markerPositions.clear();
    markerPositions.shrink_to_fit();
}

// ---------------------------------------------------------------------------------------------------
// Source

bool ReadVertexAnimationSource(const std::wstring &path, VaoFileData &data) {
    // One pass over the start elements copies numbers into flat arrays sized from the announced
    // counts; the totals are then checked, the triangles sorted, and the markers looked up last,
    // on the sorted corners. Attributes the source lacks leave the caller's values in data, so
    // pass a fresh record.
    XMLParser parser;
    if (!parser.OpenFile(path)) {
        ShowError(L"Can't find vertex animation " + path + L" file");
        return false;
    }
    const std::wstring kMismatch = L"Vertex animation " + path + L" doesn't hold what its counts announce";

    std::vector<float> coords;  // 2 per corner
    std::vector<float> corners; // frames x vertices x 3, one array
    size_t coordCount = 0, cornerCount = 0, alphaCount = 0;
    bool haveCounts = false, overflow = false;
    XMLElement element;
    while (parser.NextElement(&element)) {
        if (element.type != XMLElement::TYPE_START) continue;
        const std::wstring &section = element.section, &name = element.value;
        if (section.empty() && name == L"animation") {
            if (haveCounts) {
                overflow = true; // a second animation would resize what the first one filled
                break;
            }
            haveCounts = true;
            data.version = XMLElement::GetAttribute(&element, L"version", L"1.0");
            ScanInt(element, L"frames_count", data.frameCount);
            ScanInt(element, L"fps", data.framesPerSecond);
            ScanInt(element, L"numFaces", data.faceCount);
            if (XMLElement::HasAttribute(&element, L"texture_name"))
                data.textureName = XMLElement::GetAttribute(&element, L"texture_name");
            // Widened first, since three times a large face count passes INT32_MAX: 715827883
            // faces would need 2147483649 corners.
            const int64_t vertices = int64_t(data.faceCount) * 3;
            // Checked before the arrays below are allocated. The size is taken as for version 1.1
            // whatever the source says, so a 1.0 source with several frames and no faces gets past
            // here and is refused by the encoder.
            if (data.frameCount < 1 || data.faceCount < 0 || vertices > INT32_MAX ||
                !FileSizeFor(true, data.faceCount, data.frameCount, int32_t(vertices), 0)) {
                ShowError(kMismatch);
                return false;
            }
            data.vertexCount = int32_t(vertices);
            coords.assign(size_t(data.vertexCount) * 2, 0.0f);
            corners.assign(size_t(data.frameCount) * size_t(data.vertexCount) * 3, 0.0f);
            data.alphas.assign(size_t(data.frameCount), 1.0f);
        } else if (section == L"animation/texture_coords" && name == L"coord") {
            if (coordCount * 2 + 2 > coords.size()) {
                overflow = true;
                break;
            }
            ScanFloat(element, L"u", coords[coordCount * 2]);
            ScanFloat(element, L"v", coords[coordCount * 2 + 1]);
            ++coordCount;
        } else if (section == L"animation" && name == L"world_center_object") {
            ScanFloat(element, L"xCenter", data.xCenter);
            ScanFloat(element, L"yCenter", data.yCenter);
            ScanFloat(element, L"sizeX", data.sizeX);
            ScanFloat(element, L"sizeY", data.sizeY);
        } else if (section == L"animation" && name == L"frame") {
            if (alphaCount >= data.alphas.size()) {
                overflow = true;
                break;
            }
            float alpha = 1.0f;
            ScanFloat(element, L"alpha", alpha);
            data.alphas[alphaCount++] = alpha;
        } else if (section == L"animation/frame" && name == L"vertex") {
            if (cornerCount * 3 + 3 > corners.size()) {
                overflow = true;
                break;
            }
            // Corners are counted on across frames, so position in the source alone places them:
            // corner c of frame f starts at float (f x vertexCount + c) x 3.
            float *c = &corners[cornerCount * 3];
            c[2] = 0.0f;
            ScanFloat(element, L"x", c[0]);
            ScanFloat(element, L"y", c[1]);
            ScanFloat(element, L"z", c[2]);
            ++cornerCount;
        }
    }
    // A source that stops short or runs on would leave corners at zero or drop some: either way the
    // mesh is not what was exported.
    const size_t vertices = size_t(data.vertexCount);
    if (overflow || parser.HasFailed() || !haveCounts || coordCount != vertices ||
        cornerCount != vertices * size_t(data.frameCount) || alphaCount != size_t(data.frameCount)) {
        ShowError(kMismatch);
        data.FreeArrays();
        return false;
    }
    // A warning only: the animation is still read and the call still succeeds.
    if (data.textureName.empty()) ShowError(L"Vertex animation " + path + L" have not texture file");

    // Depth sort of frame 0's triangles, exactly as the exporter's consumers expect: a bubble pass swaps
    // a pair as soon as one corner of the later triangle lies deeper than the same corner of the earlier.
    const size_t faces = size_t(data.faceCount);
    // order[i] is the source triangle now at place i. The sort moves only frame 0, and this list
    // carries the result to the other frames and the texture coordinates.
    std::vector<int32_t> order(faces);
    for (size_t i = 0; i < faces; ++i)
        order[i] = int32_t(i);
    float *frame0 = corners.data();
    // At most faces - 1 passes. The bound matters because the comparison is not a consistent
    // order: depths (0, 5, 5) and (1, 4, 9) swap whichever comes first, so such a pair may never
    // settle, and std::sort could not be given this rule.
    for (size_t pass = 0; pass + 1 < faces; ++pass) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < faces; ++i) {
            float *a = frame0 + i * 9, *b = a + 9;
            for (int k = 0; k < 3; ++k) {
                if (b[k * 3 + 2] < a[k * 3 + 2]) {
                    std::swap_ranges(a, a + 9, b);
                    std::swap(order[i], order[i + 1]);
                    swapped = true;
                    break;
                }
            }
        }
        // A pass without swaps leaves the list as it is for every later pass too.
        if (!swapped) break;
    }
    data.frames.assign(size_t(data.frameCount), {});
    for (size_t f = 0; f < size_t(data.frameCount); ++f) {
        const float *src = corners.data() + f * vertices * 3;
        std::vector<float> &dst = data.frames[f];
        // Frame 0 was sorted in place; applying order to it again would scramble it.
        if (f == 0) {
            dst.assign(src, src + vertices * 3);
            continue;
        }
        dst.resize(vertices * 3);
        // Puts each triangle where frame 0 has it, so face i means the same triangle in each
        // frame. With order[0] = 2, floats 18 to 26 of the frame come first.
        for (size_t i = 0; i < faces; ++i)
            std::copy_n(src + size_t(order[i]) * 9, 9, dst.data() + i * 9);
    }
    data.faces.assign(faces, KModelFace{});
    for (size_t i = 0; i < faces; ++i) {
        KModelFace &face = data.faces[i];
        for (int k = 0; k < 3; ++k)
            face.vertex[k] = int32_t(i * 3) + k;
        face.smoothingGroup = 0;
        face.material = 0;
        // The texture coordinates follow their triangle: with order[0] = 2, face 0 takes floats 12
        // to 17.
        std::copy_n(coords.data() + size_t(order[i]) * 6, 6, face.st);
    }

    // Markers: each is represented by its corner with the greatest y in frame 0 (the first on ties),
    // listed in the order of their first corners.
    data.markerCount = 0;
    data.markerCornerCount = 0;
    data.markerCorners.clear();
    const std::vector<float> &first = data.frames[0];
    for (size_t c = 0; c < vertices; ++c) {
        const int32_t id = DepthId(first[c * 3 + 2]);
        if (id > kMarkerDepth) continue;
        // Counts each corner at marker depth, also those that join a known marker, because the
        // split uses it as the number of corners to cut.
        ++data.markerCornerCount;
        bool found = false;
        for (int32_t &rep : data.markerCorners) {
            if (DepthId(first[size_t(rep) * 3 + 2]) != id) continue;
            // Strictly greater keeps the earlier corner on equal heights: y of 5, 9, 9 in corners
            // 0 to 2 leaves corner 1. The new corner has the same identifier, so later lookups
            // still match.
            if (first[c * 3 + 1] > first[size_t(rep) * 3 + 1]) rep = int32_t(c);
            found = true;
            break;
        }
        if (!found) {
            data.markerCorners.push_back(int32_t(c));
            ++data.markerCount;
        }
    }
    return true;
}

// Copies the representative corners out of the frames, cuts the first k corners and k / 3 faces,
// and renumbers what stays. Both checks come before the first change, so a refusal leaves data as
// it was. Call it once per record: a second call would find no listed corners and replace the
// tracks with empty ones.
bool SplitVertexAnimationMarkers(VaoFileData &data) {
    const int32_t k = data.markerCornerCount;
    // With three corners per face this holds only when k is a multiple of 3: 12 corners, 4 faces
    // and k = 4 give 8 against 9.
    if (data.vertexCount - k != (data.faceCount - k / 3) * 3) return false;
    // The sort only promises marker triangles first when every marker corner of frame 0 lies below every
    // drawn one at the same corner; anything else would cut drawn triangles or draw marker ones.
    if (!data.frames.empty()) {
        const std::vector<float> &first = data.frames[0];
        for (int32_t c = 0; c < data.vertexCount; ++c)
            if ((DepthId(first[size_t(c) * 3 + 2]) <= kMarkerDepth) != (c < k)) return false;
    }
    const size_t skipFaces = size_t(k / 3), skipFloats = size_t(k) * 3;
    std::vector<std::vector<float>> markers(data.frames.size());
    for (size_t f = 0; f < data.frames.size(); ++f) {
        std::vector<float> &corners = data.frames[f];
        // Taken before the erase below, since the representatives are numbered in the uncut
        // corners.
        for (int32_t rep : data.markerCorners)
            markers[f].insert(markers[f].end(), corners.begin() + size_t(rep) * 3,
                              corners.begin() + size_t(rep) * 3 + 3);
        corners.erase(corners.begin(), corners.begin() + std::ptrdiff_t(skipFloats));
    }
    data.faces.erase(data.faces.begin(), data.faces.begin() + std::ptrdiff_t(skipFaces));
    // The first face kept named corner k, which is now corner 0, so the indices move down by k.
    for (KModelFace &face : data.faces)
        for (int32_t &v : face.vertex)
            v -= k;
    data.faceCount -= k / 3;
    data.vertexCount -= k;
    data.markerPositions = std::move(markers);
    // The listed corners are gone from the mesh; markerCount stays, because the encoder writes it.
    data.markerCornerCount = 0;
    data.markerCorners.clear();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// .vao bytes

bool EncodeVertexAnimationFile(const VaoFileData &data, std::vector<uint8_t> &bytes, std::string &error) {
    // The checks run to the end before the first byte is written, so a refusal leaves bytes empty.
    // The writing below relies on them and tests nothing itself.
    bytes.clear();
    const bool v11 = IsVersion11(data.version);
    const size_t n = size_t(data.frameCount), v = size_t(data.vertexCount);
    const int32_t markers = v11 ? data.markerCount : 0;
    const uint64_t size = FileSizeFor(v11, data.faceCount, data.frameCount, data.vertexCount, markers);
    if (!size) {
        error = FramesBacked(v11, data.frameCount, data.vertexCount) ? "the counts are negative or too large"
                                                                     : kUnbackedFrames;
        return false;
    }
    if (int64_t(data.vertexCount) != int64_t(data.faceCount) * 3 ||
        data.faces.size() != size_t(data.faceCount) || data.frames.size() != n ||
        (v11 && (data.alphas.size() != n || data.markerPositions.size() != n))) {
        error = "the counts don't match the arrays";
        return false;
    }
    for (size_t f = 0; f < n; ++f)
        if (data.frames[f].size() != v * 3 ||
            (v11 && data.markerPositions[f].size() != size_t(markers) * 3)) {
            error = "the counts don't match the arrays";
            return false;
        }
    const std::string texture = NarrowString(data.textureName);
    // 49 characters and a zero fill the field. A name that narrows to nothing is refused instead
    // of being stored as no name, and an inner zero would cut the name on reading.
    if (texture.size() >= kTextureFieldSize || (texture.empty() && !data.textureName.empty()) ||
        texture.find('\0') != std::string::npos) {
        error = "the texture name doesn't fit in 49 characters";
        return false;
    }
    bytes.reserve(size_t(size));
    if (v11) bytes.insert(bytes.end(), kVersionTag, kVersionTag + kVersionTagSize);
    PutHeader(bytes, data, data.faceCount, data.vertexCount, texture);
    for (const KModelFace &face : data.faces) {
        for (int32_t index : face.vertex)
            PutI32(bytes, index);
        PutI32(bytes, face.smoothingGroup);
        PutI32(bytes, face.material);
        for (float st : face.st)
            PutF32(bytes, st);
    }
    for (const std::vector<float> &corners : data.frames)
        for (float value : corners)
            PutF32(bytes, value);
    if (v11) {
        for (float alpha : data.alphas)
            PutF32(bytes, alpha);
        // The decoder looks for this count right after the alphas, before it knows the file's full
        // size.
        PutI32(bytes, markers);
        for (const std::vector<float> &positions : data.markerPositions)
            for (float value : positions)
                PutF32(bytes, value);
    }
    return true;
}

// Checks the counts against the actual size before sizing arrays from them, then reads straight
// through. On failure the arrays are left empty, while the scalar fields may already hold values
// from the refused bytes.
bool DecodeVertexAnimationFile(const uint8_t *bytes, size_t size, VaoFileData &data, std::string &error) {
    data.FreeArrays();
    if (size > kMaxVaoFileBytes) {
        error = "the file is too large";
        return false;
    }
    const bool v11 = size >= kVersionTagSize && std::memcmp(bytes, kVersionTag, kVersionTagSize) == 0;
    ByteReader in(bytes, size);
    if (v11) in.Take(kVersionTagSize);
    if (in.Left() < kHeaderSize) {
        error = "the file ends inside its header";
        return false;
    }
    data.version = v11 ? L"1.1" : L"1.0";
    data.framesPerSecond = in.I32();
    data.faceCount = in.I32();
    data.frameCount = in.I32();
    data.vertexCount = in.I32();
    data.xCenter = in.F32();
    data.yCenter = in.F32();
    data.sizeX = in.F32();
    data.sizeY = in.F32();
    const uint8_t *name = in.Take(kTextureFieldSize);
    const void *zero = std::memchr(name, 0, kTextureFieldSize);
    if (!zero) {
        error = "the texture name has no end";
        return false;
    }
    data.textureName = WidenString(
        std::string(reinterpret_cast<const char *>(name), static_cast<const uint8_t *>(zero) - name));
    if (data.faceCount < 0 || data.frameCount < 1 ||
        int64_t(data.vertexCount) != int64_t(data.faceCount) * 3) {
        error = "the counts are impossible";
        return false;
    }
    if (!FramesBacked(v11, data.frameCount, data.vertexCount)) {
        error = kUnbackedFrames;
        return false;
    }
    const size_t n = size_t(data.frameCount), v = size_t(data.vertexCount), f = size_t(data.faceCount);
    const uint64_t meshSize = FileSizeFor(false, data.faceCount, data.frameCount, data.vertexCount, 0);
    // Version 1.1 has the marker count after the mesh and the alphas; the whole size follows from it.
    int32_t markers = 0;
    if (v11) {
        // Makes sure the bytes up to and including the marker count exist. A mesh size of 0 is
        // tested first, as subtracting the header from it would wrap around.
        if (!meshSize || in.Left() < meshSize - kHeaderSize + 4 * n + 4) {
            error = "the file is shorter than its counts";
            return false;
        }
        // A second reader fetches the count ahead of time while in stays at the faces. For one
        // face and two frames it lies at 11 + 198 + 8 = 217.
        ByteReader peek(bytes + kVersionTagSize + meshSize + 4 * n, 4);
        markers = peek.I32();
    }
    // An exact match is what keeps the unchecked reads below within the buffer. A negative marker
    // count gives 0 here and is refused.
    const uint64_t expected = FileSizeFor(v11, data.faceCount, data.frameCount, data.vertexCount, markers);
    if (!expected || expected != size) {
        error = !expected || expected > size ? "the file is shorter than its counts"
                                             : "the file is longer than its counts";
        return false;
    }
    data.faces.resize(f);
    for (KModelFace &face : data.faces) {
        for (int32_t &index : face.vertex) {
            index = in.I32();
            // Indices come from the file, and one outside the frame's corners would point past the
            // arrays of whoever uses them.
            if (index < 0 || index >= data.vertexCount) {
                error = "a face names a corner that doesn't exist";
                data.FreeArrays();
                return false;
            }
        }
        face.smoothingGroup = in.I32();
        face.material = in.I32();
        for (float &st : face.st)
            st = in.F32();
    }
    data.frames.assign(n, {});
    for (std::vector<float> &corners : data.frames) {
        corners.resize(v * 3);
        for (float &value : corners)
            value = in.F32();
    }
    data.alphas.assign(n, 1.0f);
    data.markerCount = markers;
    if (v11) {
        for (float &alpha : data.alphas)
            alpha = in.F32();
        // Steps over the marker count, which was read ahead above.
        in.I32();
        data.markerPositions.assign(n, {});
        for (std::vector<float> &positions : data.markerPositions) {
            positions.resize(size_t(markers) * 3);
            for (float &value : positions)
                value = in.F32();
        }
    }
    return true;
}

bool ReadVertexAnimationFile(const std::wstring &path, VaoFileData &data) {
    std::vector<uint8_t> bytes;
    const std::string file = Host::WideToUtf8(path);
    const int64_t size = Host::FileSize(file);
    std::string error;
    // Asked before loading, so an oversized file is not pulled into memory. The decoder repeats
    // the test for callers that hand it bytes directly.
    if (size > int64_t(kMaxVaoFileBytes)) {
        ShowError(L"Vertex animation " + path + L" is damaged: the file is too large");
        return false;
    }
    if (size < 0 || !Host::ReadWholeFile(file, bytes)) {
        ShowError(L"Cant open vertex animation: " + path + L".bin");
        return false;
    }
    if (!DecodeVertexAnimationFile(bytes.data(), bytes.size(), data, error)) {
        ShowError(L"Vertex animation " + path + L" is damaged: " + WidenString(error));
        return false;
    }
    return true;
}

void CompileVertexAnimation(const std::wstring &path) {
    const std::wstring source = path + L".xml", target = path + L".vao";
    VaoFileData data;
    if (!ReadVertexAnimationSource(source, data)) return;
    // Only version 1.1 has tracks for the markers; in other versions their triangles stay in the
    // mesh.
    if (IsVersion11(data.version) && !SplitVertexAnimationMarkers(data)) {
        ShowError(L"Error in file: " + source + L" at export VAO\n\rMay be skewed faces on Z coord");
        return;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!EncodeVertexAnimationFile(data, bytes, error)) {
        ShowError(L"Error in file: " + source + L" at export VAO\n\r" + WidenString(error));
        return;
    }
    // Written beside the old file and renamed over it, so a refused or interrupted compile keeps it.
    if (!Host::WriteWholeFileAtomic(Host::WideToUtf8(target), bytes.data(), bytes.size(), false))
        ShowError(L"Cant save compiled bin file: " + target);
}

} // namespace Mire
