// Values and records of the software device: results, pixel formats, pipeline states, lights and the
// records that describe a device to create. Shared by every header of host/softdevice/.
// All colours are 32-bit A R G B (A in bits 24-31, B in bits 0-7) unless a field says otherwise.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace Host {

// Result of a device call. Values are the device's own; callers log them as hexadecimal numbers.
enum class SoftResult : uint32_t {
    Ok = 0,
    InvalidCall = 0x8E5D0001,      // bad argument, unsupported format or size, wrong call order
    NotAvailable = 0x8E5D0002,     // the format, depth format or flavour is not offered
    OutOfVideoMemory = 0x8E5D0003, // the video-memory budget is used up (default pool)
    DeviceLost = 0x8E5D0004,       // the device is lost and cannot be reset yet
    DeviceNotReset = 0x8E5D0005,   // the device is lost and can be reset now
};

inline uint32_t ResultCode(SoftResult r) {
    return static_cast<uint32_t>(r);
}

// The two libraries the device stands in for.
enum class SoftFlavour { Nine, Eight };

// Pixel formats of surfaces and textures. There is no 24-bit format: every texel is 2 or 4 bytes.
enum class SoftFormat : uint8_t {
    A8R8G8B8,
    X8R8G8B8, // the top byte is ignored; it reads back as 0xFF from rendered surfaces
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
};
constexpr int kSoftFormatCount = 6;

inline int FormatBytes(SoftFormat f) {
    return f == SoftFormat::A8R8G8B8 || f == SoftFormat::X8R8G8B8 ? 4 : 2;
}
inline bool FormatHasAlpha(SoftFormat f) {
    return f == SoftFormat::A8R8G8B8 || f == SoftFormat::A1R5G5B5 || f == SoftFormat::A4R4G4B4;
}
inline uint32_t FormatBit(SoftFormat f) {
    return 1u << static_cast<unsigned>(f);
}

// Depth-buffer formats. The device keeps depth as 32-bit floats whatever the format; the format only
// decides what is offered and reported. D15S1, D24S8 and D24X4S4 are never offered.
enum class SoftDepthFormat : uint8_t { D16, D15S1, D24X8, D32, D24S8, D24X4S4 };

// Where a resource lives. Managed resources survive a device reset; default-pool resources are lost
// with the device and must be released before a reset succeeds; system-memory ones are plain copies.
enum class SoftPool : uint8_t { Default, Managed, SystemMemory };

enum class SoftPrimitive : uint8_t {
    PointList,
    LineList,
    LineStrip,
    TriangleList,
    TriangleStrip,
    TriangleFan
};

// Vertex layout flags. A vertex holds, in this order: position (3 floats x y z, or 4 floats x y z rhw
// when pre-transformed: screen pixels with centres at integer coordinates), normal (3 floats), diffuse
// colour (32-bit ARGB), then 0, 1 or 2 texture coordinate pairs (2 floats each).
enum SoftVertexFlags : uint32_t {
    kVertexPosition = 1u << 0,    // x y z, transformed by world, view, projection and the viewport
    kVertexTransformed = 1u << 1, // x y z rhw, already in screen pixels
    kVertexNormal = 1u << 2,
    kVertexDiffuse = 1u << 3,
    kVertexTex1 = 1u << 4,
    kVertexTex2 = 1u << 5,
};
// Size in bytes of one vertex of a layout; 0 when the layout names no position or both kinds.
uint32_t VertexStride(uint32_t layout);

enum class SoftCompare : uint8_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class SoftCull : uint8_t { None, Clockwise, CounterClockwise }; // winding as seen on screen, y down
enum class SoftBlend : uint8_t {
    Zero,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
    SrcAlphaSat,
};
enum class SoftFilter : uint8_t { None, Point, Linear }; // None as a mip filter: level 0 only
enum class SoftAddress : uint8_t { Wrap, Mirror, Clamp };

// Texture-stage operations and arguments of the fixed-function combiner.
enum class SoftStageOp : uint8_t {
    Disable,
    SelectArg1,
    SelectArg2,
    Modulate,
    Modulate2x,
    Modulate4x,
    Add,
    AddSigned,
    Subtract,
    BlendDiffuseAlpha,
    BlendTextureAlpha,
    BlendCurrentAlpha,
};
enum SoftStageArg : uint8_t {
    kArgDiffuse = 0,
    kArgCurrent = 1, // the previous stage's result; the diffuse colour at stage 0
    kArgTexture = 2,
    kArgFactor = 3,            // the texture factor of the render state
    kArgComplement = 0x10,     // 1 - value
    kArgAlphaReplicate = 0x20, // the value's alpha in all four channels
};

enum class SoftTransformKind : uint8_t { World, View, Projection };

// A 4x4 float matrix, row vectors (a point is multiplied on the left), rows stored one after another.
struct SoftMatrix {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct SoftColorF {
    float r = 0, g = 0, b = 0, a = 0;
};

enum class SoftLightKind : uint8_t { Point, Directional };
// A light in world space. Attenuation of a point light is 1 / (a0 + a1 d + a2 d^2) within range.
struct SoftLight {
    SoftLightKind kind = SoftLightKind::Directional;
    SoftColorF diffuse, specular, ambient;
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 1}; // the way the light travels
    float range = 1e30f;
    float attenuation0 = 1, attenuation1 = 0, attenuation2 = 0;
};

struct SoftMaterial {
    SoftColorF diffuse{1, 1, 1, 1}, ambient{1, 1, 1, 1}, specular{1, 1, 1, 1}, emissive{0, 0, 0, 0};
    float power = 0;
};

// Drawing area of the current render target, pixels; depth is mapped to minZ..maxZ.
struct SoftViewport {
    int x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
};

struct SoftRect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
};

// Pipeline state. Every field may be changed at any time between draws; the next draw reads it.
// A device reset puts every field back to these values.
struct SoftRenderState {
    bool blendEnable = false;
    SoftBlend srcBlend = SoftBlend::One;
    SoftBlend destBlend = SoftBlend::Zero;
    bool alphaTestEnable = false;
    uint8_t alphaRef = 0;
    SoftCompare alphaFunc = SoftCompare::Always;
    bool depthEnable = false;
    bool depthWrite = true;
    SoftCompare depthFunc = SoftCompare::LessEqual;
    SoftCull cull = SoftCull::CounterClockwise;
    bool lighting = false;
    uint32_t ambient = 0;    // ARGB ambient light of lit draws
    bool colorVertex = true; // a vertex diffuse colour replaces the material diffuse colour when lit
    bool specularEnable = false;
    bool dither = false; // accepted and ignored
    uint32_t textureFactor = 0xFFFFFFFF;

    bool operator==(const SoftRenderState &) const = default;
};

// One texture stage: how the texture is sampled and how its colour is combined. A texture argument
// with no texture bound reads as opaque white. After a reset stage 0 modulates texture and diffuse
// (colour and alpha) and stage 1 is disabled with texture coordinate set 1.
struct SoftStageState {
    SoftStageOp colorOp = SoftStageOp::Disable;
    uint8_t colorArg1 = kArgTexture, colorArg2 = kArgCurrent;
    SoftStageOp alphaOp = SoftStageOp::Disable;
    uint8_t alphaArg1 = kArgTexture, alphaArg2 = kArgCurrent;
    uint8_t texCoordIndex = 0;
    SoftFilter magFilter = SoftFilter::Point, minFilter = SoftFilter::Point, mipFilter = SoftFilter::None;
    SoftAddress addressU = SoftAddress::Wrap, addressV = SoftAddress::Wrap;

    bool operator==(const SoftStageState &) const = default;
};

// What the device offers. The defaults describe the device; tests may override them process-wide
// (SoftLibrary::OverrideCapabilities) to exercise a renderer's choices.
struct SoftCapabilities {
    int maxTextureWidth = 4096, maxTextureHeight = 4096;
    bool squareOnly = false;     // textures must be square
    bool powerOfTwoOnly = false; // texture sides must be powers of two
    bool alphaCompareGreaterEqual = true;
    uint32_t vertexProcessingCaps = 1;        // non-zero: transform and lighting are offered
    uint32_t textureFormats = 0x3F;           // FormatBit() of every texture format offered
    uint32_t renderTargetFormats = 0x3F;      // FormatBit() of every render-target format offered
    uint64_t videoMemoryBytes = 512ull << 20; // budget shared by default-pool and managed resources
};

struct SoftDisplayMode {
    int width = 0, height = 0, refreshRate = 60;
    SoftFormat format = SoftFormat::X8R8G8B8;
};

struct SoftAdapterInfo {
    char description[128] = {};
    uint32_t vendorId = 0, deviceId = 0, subsystemId = 0;
};

// What a device is created and reset with.
struct SoftPresentParams {
    int width = 0, height = 0;                // back buffer, pixels
    SoftFormat format = SoftFormat::X8R8G8B8; // back buffer
    bool windowed = true;
    bool autoDepth = false; // a depth buffer of the back-buffer size
    SoftDepthFormat depthFormat = SoftDepthFormat::D16;
    bool vsync = true;            // present waits for the vertical blank when it can
    SDL_Window *window = nullptr; // where present shows the back buffer; null: nowhere
};

enum class SoftDeviceStatus { Ok, Lost, NotReset };

} // namespace Host
