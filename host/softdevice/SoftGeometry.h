// Vertex processing of the software device: the transform, lighting, clipping and projection of a draw's
// vertices and the assembly of its primitives into what the rasteriser draws. SoftDevice gathers what a
// draw reads once (Setup, Lighting); the processing itself reads nothing else, so it runs on any thread,
// at once or later in the bands.
#pragma once

#include "host/softdevice/SoftRaster.h"

namespace Host::SoftGeometry {

// Everything lighting needs, gathered once per draw. Lighting is done in world space.
struct Lighting {
    SoftMatrix world;
    float normalMatrix[9] = {};
    float eye[3] = {};
    SoftLight lights[8];
    int count = 0;
    SoftMaterial material;
    float ambient[3] = {};
    bool specular = false, colorVertex = true;
};

// What the vertex processing of one draw reads besides its vertices and lighting.
struct Setup {
    // Byte offsets of the vertex layout's parts.
    bool transformed = false, hasNormal = false, hasDiffuse = false;
    uint32_t normal = 0, diffuse = 0, tex = 0;
    int texSets = 0;
    SoftMatrix wvp; // world * view * projection
    SoftViewport viewport;
    float guard = 1; // guard band of the clipper, in viewports
};

// The setup of a draw with the vertex layout, transforms (world, view, projection) and viewport, and its
// lighting when the render state turns lighting on.
Setup MakeSetup(uint32_t layout, const SoftMatrix transforms[3], const SoftViewport &viewport);
void MakeLighting(const SoftMatrix transforms[3], const SoftRenderState &state, const SoftLight lights[8],
                  const bool lightOn[8], const SoftMaterial &material, Lighting &out);

// Receives a draw's primitives in order, in screen space and clipped to the guard band.
class Sink {
public:
    virtual void triangle(const SoftRaster::Vertex &a, const SoftRaster::Vertex &b, const SoftRaster::Vertex &c) = 0;
    // Two consecutive triangles that may be drawn together (SoftRaster::MakePair); false when they are to
    // come as two triangles instead.
    virtual bool pair(const SoftRaster::Vertex *const first[3], const SoftRaster::Vertex *const second[3]) = 0;
    virtual void line(const SoftRaster::Vertex &a, const SoftRaster::Vertex &b) = 0;
    virtual void point(const SoftRaster::Vertex &a) = 0;

protected:
    ~Sink() = default;
};

// A draw's primitives are assembled in runs of this many: two consecutive triangles are tried together
// only within a run, so a draw processed run by run, in any order or on any thread, gives the same
// primitives.
constexpr uint32_t kRun = 64;

// Vertices a draw of `count` primitives reads.
uint32_t VertexCount(SoftPrimitive primitive, uint32_t count);

// Processes the primitives first .. first + count - 1 (within one run) of a draw whose vertex 0 is at
// `vertices`, `stride` bytes apart. `lighting` is null for an unlit draw.
void Process(const Setup &setup, const Lighting *lighting, SoftPrimitive primitive, uint32_t first,
             uint32_t count, const uint8_t *vertices, uint32_t stride, Sink &sink);

} // namespace Host::SoftGeometry
