// The effect files of the particle library (".ptc"): a small line-based text format of our own,
// described in docs/particles.md. The reader turns the bytes of one file into emitter descriptions and
// refuses anything malformed with the line and the reason; it never trusts a count or a size in the
// file. Pure functions, any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Host::Particles {

// Limits of one file; larger files and counts are refused, never cut.
constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxEmitters = 32;
constexpr size_t kMaxTypes = 8; // particle types of one emitter
constexpr size_t kMaxNameLength = 128;

// One kind of particle of an emitter. Angles in degrees (0 up the screen, 90 to the right), lengths
// in scene units, times in seconds, colours 0xAARRGGBB.
struct ParticleType {
    std::string texture; // file in the texture folder
    int frameSize = 32;  // side of the texture's frame in the atlas, in pixels
    bool additive = false;
    float rate = 10; // births per second
    float life = 1, lifeVariation = 0;
    float areaWidth = 0, areaHeight = 0;
    float direction = 0, spread = 360;
    float speed = 50, speedVariation = 0;
    float gravityX = 0, gravityY = 0;
    float sizeStart = 16, sizeEnd = 16;
    float spin = 0, spinVariation = 0;
    uint32_t colorStart = 0xFFFFFFFFu, colorEnd = 0x00FFFFFFu;
};

struct EmitterDescription {
    std::string name;
    float x = 0, y = 0, z = 0;
    float duration = 1;  // one cycle of emission
    bool loop = true;    // the file's own loop setting
    float interval1 = 0; // how far a developed start runs ahead
    float scale = 1;
    std::vector<ParticleType> types;
};

struct EffectFile {
    std::vector<EmitterDescription> emitters;
};

// The reason given for a file larger than kMaxFileBytes.
std::string TooLargeError();

// False with error = "line N: reason" (or a reason about the whole file) when the bytes are not a
// valid effect file; out is then left empty.
bool ParseEffectFile(const uint8_t *data, size_t size, EffectFile &out, std::string &error);

// A texture name is a relative path below the texture folder: letters, digits, '_', '-', '.', ' ' and
// '/' between components, no empty, "." or ".." component.
bool IsSafeTextureName(const std::string &name);

} // namespace Host::Particles
