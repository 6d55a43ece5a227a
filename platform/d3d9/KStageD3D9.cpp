/*
 * Translates the game's 3D pass into render states, transforms, lights and materials of the
 * software device. A pass opens with beginPass3D, sets matrices and lighting in between, and
 * closes with endPass3D, which puts back the flat-drawing states. Everything is kept in the device
 * passed in, so each call in a pass has to name the same one.
 */
#include "platform/d3d9/KStageD3D9.h"

#include "host/softdevice/SoftDevice.h"
#include "platform/KBatch.h"
#include "platform/KWindow.h"

#include <cfloat>
#include <cmath>

using Host::SoftColorF;
using Host::SoftCull;
using Host::SoftDevice;
using Host::SoftMaterial;
using Host::SoftMatrix;

namespace {

// Diffuse the colour, ambient and specular white, no emission.
SoftMaterial Material(float r, float g, float b, float a) {
    SoftMaterial m;
    m.diffuse = SoftColorF{r, g, b, a};
    m.ambient = SoftColorF{1, 1, 1, 1};
    m.specular = SoftColorF{1, 1, 1, 1};
    m.emissive = SoftColorF{0, 0, 0, 0};
    m.power = 0;
    return m;
}

} // namespace

void KStageD3D9::beginPass3D(SoftDevice &device, bool clearDepth, bool depthWrite, int cullMode) {
    Host::SoftRenderState &rs = device.renderState();
    rs.depthEnable = true;
    rs.depthWrite = depthWrite;
    // Any value other than 1 or 2 draws both sides of each triangle.
    rs.cull = cullMode == 1   ? SoftCull::Clockwise
              : cullMode == 2 ? SoftCull::CounterClockwise
                              : SoftCull::None;
    // Only depth is cleared, to the far value 1; a device without a depth surface skips it.
    if (clearDepth && device.depthSurface()) device.clear(nullptr, 0, false, true, 0, 1.0f);
}

void KStageD3D9::setMatrix(SoftDevice &device, int kind, const float matrix[16]) {
    SoftMatrix m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = matrix[i];
    switch (kind) {
    // Row 3 gains -0.5 times row 0 plus 0.5 times row 1. With a 640x480 orthographic projection,
    // m[0] = 2/640 and m[5] = 2/480, so x moves by -1/640 and y by +1/480: half a pixel each.
    case 0:
        // T x m with T the translation (-0.5, +0.5, 0): for row vectors only the last row changes.
        for (int c = 0; c < 4; ++c)
            m.m[12 + c] += -0.5f * matrix[c] + 0.5f * matrix[4 + c];
        device.setTransform(Host::SoftTransformKind::Projection, m);
        break;
    case 1:
        device.setTransform(Host::SoftTransformKind::View, m);
        break;
    case 2:
        device.setTransform(Host::SoftTransformKind::World, m);
        break;
    default:
        break;
    }
}

// Also resets the material to white, so setMaterialColor has to come after this call or its colour
// is lost.
void KStageD3D9::setAmbientLight(SoftDevice &device, float r, float g, float b, float a) {
    device.renderState().lighting = true;
    device.renderState().ambient = KBatch::packColor(r, g, b, a);
    device.setMaterial(Material(1, 1, 1, 1));
}

void KStageD3D9::setLight(SoftDevice &device, int index, const KLight *light) {
    if (index < 0 || index > 7) return;
    if (!light) {
        device.enableLight(index, false);
        return;
    }
    Host::SoftLight l;
    l.kind = light->type == 1 ? Host::SoftLightKind::Directional : Host::SoftLightKind::Point;
    l.diffuse = SoftColorF{light->color[0], light->color[1], light->color[2], light->color[3]};
    l.specular = SoftColorF{1, 1, 1, 1};
    l.ambient = SoftColorF{0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        l.position[i] = light->position[i];
        // The record names the direction towards the light; the device wants the way the light travels.
        l.direction[i] = -light->direction[i];
    }
    // The largest range whose square still fits in a float, so distance alone doesn't cut the
    // light off.
    l.range = std::sqrt(FLT_MAX);
    l.attenuation0 = light->attenuation[0];
    l.attenuation1 = light->attenuation[1];
    l.attenuation2 = light->attenuation[2];
    device.setLight(index, l);
    device.enableLight(index, true);
    device.renderState().lighting = true;
}

void KStageD3D9::setMaterialColor(SoftDevice &device, float r, float g, float b, float a) {
    device.setMaterial(Material(r, g, b, a));
}

// Transforms and the enabled state of each light stay as the pass left them; only the lighting
// switch goes off.
void KStageD3D9::endPass3D(SoftDevice &device) {
    Host::SoftRenderState &rs = device.renderState();
    rs.depthEnable = false;
    rs.depthWrite = false;
    rs.cull = SoftCull::None;
    rs.lighting = false;
    rs.ambient = 0;
    device.setMaterial(Material(1, 1, 1, 1));
}
