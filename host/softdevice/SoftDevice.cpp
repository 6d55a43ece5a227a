// The software device: resources, state, vertex processing (transform, lighting, clipping), loss and
// reset, presentation. Pixels are the rasteriser's business (SoftRaster).
#include "host/softdevice/SoftDevice.h"

#include "host/softdevice/SoftBands.h"
#include "host/softdevice/SoftDeviceShared.h"
#include "host/softdevice/SoftPixelShader.h"
#include "host/softdevice/SoftPresenter.h"
#include "host/softdevice/SoftRaster.h"
#include "host/softdevice/SoftSurface.h"
#include "host/softdevice/SoftVertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Host {

using SoftRaster::Vertex;

uint32_t VertexStride(uint32_t layout) {
    const bool position = layout & kVertexPosition, transformed = layout & kVertexTransformed;
    if (position == transformed) return 0;
    uint32_t size = position ? 12 : 16;
    if (layout & kVertexNormal) size += 12;
    if (layout & kVertexDiffuse) size += 4;
    if (layout & kVertexTex2)
        size += 16;
    else if (layout & kVertexTex1)
        size += 8;
    return size;
}

namespace {

constexpr int kMaxShaderConstants = 32;

bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

int FullChain(int w, int h) {
    int n = 1;
    while (w > 1 || h > 1) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        ++n;
    }
    return n;
}

SoftMatrix Multiply(const SoftMatrix &a, const SoftMatrix &b) {
    SoftMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[i * 4 + k] * b.m[k * 4 + j];
            r.m[i * 4 + j] = s;
        }
    return r;
}

// Inverse of the upper 3x3 of a 4x4 matrix; false when it is singular.
bool Inverse3(const SoftMatrix &m, float out[9]) {
    const float a = m.m[0], b = m.m[1], c = m.m[2], d = m.m[4], e = m.m[5], f = m.m[6], g = m.m[8],
                h = m.m[9], i = m.m[10];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-20f) return false;
    const float k = 1.0f / det;
    out[0] = A * k;
    out[1] = -(b * i - c * h) * k;
    out[2] = (b * f - c * e) * k;
    out[3] = B * k;
    out[4] = (a * i - c * g) * k;
    out[5] = -(a * f - c * d) * k;
    out[6] = C * k;
    out[7] = -(a * h - b * g) * k;
    out[8] = (a * e - b * d) * k;
    return true;
}

void Normalize(float v[3]) {
    const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 0)
        for (int i = 0; i < 3; ++i)
            v[i] /= len;
}
float Dot(const float a[3], const float b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

struct Layout {
    bool transformed = false, hasNormal = false, hasDiffuse = false;
    uint32_t normal = 0, diffuse = 0, tex = 0;
    int texSets = 0;
};

Layout MakeLayout(uint32_t flags) {
    Layout l;
    l.transformed = flags & kVertexTransformed;
    uint32_t off = l.transformed ? 16 : 12;
    l.hasNormal = flags & kVertexNormal;
    if (l.hasNormal) {
        l.normal = off;
        off += 12;
    }
    l.hasDiffuse = flags & kVertexDiffuse;
    if (l.hasDiffuse) {
        l.diffuse = off;
        off += 4;
    }
    l.tex = off;
    l.texSets = (flags & kVertexTex2) ? 2 : ((flags & kVertexTex1) ? 1 : 0);
    return l;
}

// Everything lighting needs, gathered once per draw. Lighting is done in world space.
struct Lighting {
    SoftMatrix world;
    float normalMatrix[9];
    float eye[3];
    const SoftLight *lights[8];
    int count = 0;
    SoftMaterial mat;
    float ambient[3];
    bool specular = false, colorVertex = true;
};

void Light(const Lighting &L, const float pos[3], const float *normal, const float *vertexDiffuse,
           float outC[4], float outS[3]) {
    const SoftMatrix &w = L.world;
    float P[3], N[3] = {0, 0, 0};
    for (int j = 0; j < 3; ++j)
        P[j] = pos[0] * w.m[j] + pos[1] * w.m[4 + j] + pos[2] * w.m[8 + j] + w.m[12 + j];
    if (normal) {
        for (int j = 0; j < 3; ++j)
            N[j] = normal[0] * L.normalMatrix[j] + normal[1] * L.normalMatrix[3 + j] +
                   normal[2] * L.normalMatrix[6 + j];
        Normalize(N);
    }
    const SoftColorF &md = L.mat.diffuse;
    const float dm[4] = {vertexDiffuse && L.colorVertex ? vertexDiffuse[0] : md.r,
                         vertexDiffuse && L.colorVertex ? vertexDiffuse[1] : md.g,
                         vertexDiffuse && L.colorVertex ? vertexDiffuse[2] : md.b,
                         vertexDiffuse && L.colorVertex ? vertexDiffuse[3] : md.a};
    float amb[3] = {L.ambient[0], L.ambient[1], L.ambient[2]}, dif[3] = {0, 0, 0}, spe[3] = {0, 0, 0};
    for (int i = 0; i < L.count; ++i) {
        const SoftLight &li = *L.lights[i];
        float dir[3];
        float att = 1;
        if (li.kind == SoftLightKind::Directional) {
            for (int j = 0; j < 3; ++j)
                dir[j] = -li.direction[j];
            Normalize(dir);
        } else {
            for (int j = 0; j < 3; ++j)
                dir[j] = li.position[j] - P[j];
            const float d = std::sqrt(Dot(dir, dir));
            if (d > li.range) continue;
            if (d > 0)
                for (int j = 0; j < 3; ++j)
                    dir[j] /= d;
            const float denom = li.attenuation0 + li.attenuation1 * d + li.attenuation2 * d * d;
            att = denom > 1e-6f ? 1.0f / denom : 1e6f;
        }
        amb[0] += li.ambient.r * att;
        amb[1] += li.ambient.g * att;
        amb[2] += li.ambient.b * att;
        const float ndl = Dot(N, dir);
        if (ndl <= 0) continue;
        dif[0] += li.diffuse.r * ndl * att;
        dif[1] += li.diffuse.g * ndl * att;
        dif[2] += li.diffuse.b * ndl * att;
        if (L.specular) {
            float toEye[3] = {L.eye[0] - P[0], L.eye[1] - P[1], L.eye[2] - P[2]};
            Normalize(toEye);
            float half[3] = {dir[0] + toEye[0], dir[1] + toEye[1], dir[2] + toEye[2]};
            Normalize(half);
            const float f = std::pow(std::max(0.0f, Dot(N, half)), L.mat.power) * att;
            spe[0] += li.specular.r * f;
            spe[1] += li.specular.g * f;
            spe[2] += li.specular.b * f;
        }
    }
    const SoftMaterial &m = L.mat;
    const float ma[3] = {m.ambient.r, m.ambient.g, m.ambient.b},
                me[3] = {m.emissive.r, m.emissive.g, m.emissive.b};
    const float ms[3] = {m.specular.r, m.specular.g, m.specular.b};
    for (int j = 0; j < 3; ++j) {
        outC[j] = std::clamp(me[j] + ma[j] * amb[j] + dm[j] * dif[j], 0.0f, 1.0f) * 255.0f;
        outS[j] = L.specular ? std::clamp(ms[j] * spe[j], 0.0f, 1.0f) * 255.0f : 0.0f;
    }
    outC[3] = std::clamp(dm[3], 0.0f, 1.0f) * 255.0f;
}

// A vertex in clip space with its attributes (colour, specular, texture coordinates), all floats so
// that clipping interpolates them alike.
struct ClipVertex {
    float p[4];
    float c[4], s[3], t[4];
};
constexpr int kClipPlanes = 7;

float PlaneDistance(const ClipVertex &v, int plane, float guard) {
    const float x = v.p[0], y = v.p[1], z = v.p[2], w = v.p[3];
    switch (plane) {
    case 0:
        return z;
    case 1:
        return w - z;
    case 2:
        return x + guard * w;
    case 3:
        return guard * w - x;
    case 4:
        return y + guard * w;
    case 5:
        return guard * w - y;
    default:
        return w - 1e-6f;
    }
}

// The planes a vertex lies outside of, one bit each in PlaneDistance's order, computed the same way.
uint8_t Outcode(const ClipVertex &v, float guard) {
    const float x = v.p[0], y = v.p[1], z = v.p[2], w = v.p[3], gw = guard * w;
    return static_cast<uint8_t>((z < 0) | (w - z < 0) << 1 | (x + gw < 0) << 2 | (gw - x < 0) << 3 |
                                (y + gw < 0) << 4 | (gw - y < 0) << 5 | (w - 1e-6f < 0) << 6);
}

ClipVertex Mix(const ClipVertex &a, const ClipVertex &b, float t) {
    ClipVertex r;
    const float *pa = a.p, *pb = b.p;
    float *pr = r.p;
    for (size_t i = 0; i < sizeof(ClipVertex) / sizeof(float); ++i)
        pr[i] = pa[i] + (pb[i] - pa[i]) * t;
    return r;
}

// Sutherland-Hodgman against every clip plane; returns the vertex count left in `poly`.
int ClipPolygon(ClipVertex *poly, int n, float guard) {
    ClipVertex tmp[16];
    for (int plane = 0; plane < kClipPlanes && n > 0; ++plane) {
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const ClipVertex &a = poly[i], &b = poly[(i + 1) % n];
            const float da = PlaneDistance(a, plane, guard), db = PlaneDistance(b, plane, guard);
            if (da >= 0) tmp[m++] = a;
            if ((da >= 0) != (db >= 0) && m < 16) tmp[m++] = Mix(a, b, da / (da - db));
        }
        n = std::min(m, 16);
        std::copy(tmp, tmp + n, poly);
    }
    return n;
}

Vertex Project(const ClipVertex &c, const SoftViewport &vp) {
    Vertex v;
    const float rhw = 1.0f / c.p[3];
    v.x = static_cast<float>(vp.x) + (c.p[0] * rhw + 1.0f) * static_cast<float>(vp.width) * 0.5f;
    v.y = static_cast<float>(vp.y) + (1.0f - c.p[1] * rhw) * static_cast<float>(vp.height) * 0.5f;
    v.z = vp.minZ + c.p[2] * rhw * (vp.maxZ - vp.minZ);
    v.rhw = rhw;
    std::memcpy(v.c, c.c, sizeof v.c);
    std::memcpy(v.s, c.s, sizeof v.s);
    std::memcpy(v.t, c.t, sizeof v.t);
    return v;
}

uint32_t VertexCount(SoftPrimitive p, uint32_t count) {
    switch (p) {
    case SoftPrimitive::PointList:
        return count;
    case SoftPrimitive::LineList:
        return count * 2;
    case SoftPrimitive::LineStrip:
        return count + 1;
    case SoftPrimitive::TriangleList:
        return count * 3;
    case SoftPrimitive::TriangleStrip:
    case SoftPrimitive::TriangleFan:
        return count + 2;
    }
    return 0;
}

// The vertices of triangle k of a list, strip or fan; strips keep one winding throughout.
void TriangleIndices(SoftPrimitive p, uint32_t k, uint32_t idx[3]) {
    if (p == SoftPrimitive::TriangleList) {
        idx[0] = 3 * k, idx[1] = 3 * k + 1, idx[2] = 3 * k + 2;
    } else if (p == SoftPrimitive::TriangleStrip) {
        if (k & 1)
            idx[0] = k + 1, idx[1] = k, idx[2] = k + 2;
        else
            idx[0] = k, idx[1] = k + 1, idx[2] = k + 2;
    } else {
        idx[0] = 0, idx[1] = k + 1, idx[2] = k + 2;
    }
}

void UnpackColor(uint32_t c, float out[4]) {
    out[0] = static_cast<float>((c >> 16) & 255);
    out[1] = static_cast<float>((c >> 8) & 255);
    out[2] = static_cast<float>(c & 255);
    out[3] = static_cast<float>(c >> 24);
}

SoftRect Intersect(const SoftRect &a, const SoftRect &b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

} // namespace

SoftDevice::SoftDevice(SoftFlavour flavour, const SoftCapabilities &caps, const SoftPresentParams &params)
    : flavour_(flavour), caps_(caps), params_(params), shared_(std::make_shared<SoftDeviceShared>()),
      shaderConstants_(kMaxShaderConstants * 4, 0.0f) {
    shared_->budget = caps.videoMemoryBytes;
    makeBuffers(params);
    resetState();
}

SoftDevice::~SoftDevice() {
    runBands();
    shared_->bands = nullptr;
    // Resources that outlive the device report themselves lost.
    ++shared_->lossCount;
}

void SoftDevice::setDrawThreads(int n) {
    runBands();
    shared_->bands = nullptr;
    bands_.reset();
    if (n > 1) {
        bands_ = std::make_unique<SoftBands>(n);
        shared_->bands = bands_.get();
    }
}

int SoftDevice::drawThreads() const {
    return bands_ ? bands_->threads() : 1;
}

void SoftDevice::runBands() {
    if (bands_) bands_->run();
}

SoftResult SoftDevice::makeBuffers(const SoftPresentParams &params) {
    backBuffer_ = std::make_shared<SoftSurface>(shared_, SoftPool::Default, params.width, params.height,
                                                params.format, true);
    autoDepth_.reset();
    if (params.autoDepth)
        autoDepth_ = std::make_shared<SoftSurface>(shared_, SoftPool::Default, params.width, params.height,
                                                   params.depthFormat);
    return SoftResult::Ok;
}

void SoftDevice::resetState() {
    state_ = SoftRenderState{};
    stages_[0] = SoftStageState{};
    // Stage 0 modulates texture and diffuse colour and alpha; with no texture the diffuse colour passes.
    stages_[0].colorOp = SoftStageOp::Modulate;
    stages_[0].alphaOp = SoftStageOp::Modulate;
    stages_[1] = SoftStageState{};
    stages_[1].texCoordIndex = 1;
    textures_[0].reset();
    textures_[1].reset();
    shader_.reset();
    std::fill(shaderConstants_.begin(), shaderConstants_.end(), 0.0f);
    for (SoftMatrix &m : transforms_)
        m = SoftMatrix{};
    material_ = SoftMaterial{};
    for (int i = 0; i < 8; ++i) {
        lights_[i] = SoftLight{};
        lightOn_[i] = false;
    }
    layout_ = kVertexPosition | kVertexDiffuse | kVertexTex1;
    target_ = backBuffer_;
    depth_ = autoDepth_;
    viewport_ = SoftViewport{0, 0, params_.width, params_.height, 0, 1};
    inScene_ = false;
}

uint64_t SoftDevice::availableTextureMemory() const {
    return shared_->budget > shared_->used ? shared_->budget - shared_->used : 0;
}

SoftResult SoftDevice::createTexture(int width, int height, int levels, SoftFormat format, SoftPool pool,
                                     bool renderTarget, std::shared_ptr<SoftTexture> &out) {
    out.reset();
    if (width < 1 || height < 1 || width > caps_.maxTextureWidth || height > caps_.maxTextureHeight ||
        levels < 0)
        return SoftResult::InvalidCall;
    if (caps_.powerOfTwoOnly && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)))
        return SoftResult::InvalidCall;
    if (caps_.squareOnly && width != height) return SoftResult::InvalidCall;
    const uint32_t offered = renderTarget ? caps_.renderTargetFormats : caps_.textureFormats;
    if (!(offered & FormatBit(format))) return SoftResult::NotAvailable;
    if (renderTarget && (pool != SoftPool::Default || levels > 1)) return SoftResult::InvalidCall;
    const int chain = FullChain(width, height);
    if (levels == 0 || levels > chain) levels = renderTarget ? 1 : chain;
    if (levels > SoftRaster::kMaxLevels) levels = SoftRaster::kMaxLevels;
    size_t bytes = 0;
    for (int i = 0, w = width, h = height; i < levels; ++i, w = std::max(1, w / 2), h = std::max(1, h / 2))
        bytes += SurfaceBytes(w, h, format);
    if (pool == SoftPool::Default && !shared_->Fits(bytes)) return SoftResult::OutOfVideoMemory;
    out = std::make_shared<SoftTexture>(shared_, pool, width, height, levels, format, renderTarget);
    return SoftResult::Ok;
}

SoftResult SoftDevice::createSystemSurface(int width, int height, SoftFormat format,
                                           std::shared_ptr<SoftSurface> &out) {
    out.reset();
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return SoftResult::InvalidCall;
    out = std::make_shared<SoftSurface>(shared_, SoftPool::SystemMemory, width, height, format, false);
    return SoftResult::Ok;
}

SoftResult SoftDevice::createDepthSurface(int width, int height, SoftDepthFormat format,
                                          std::shared_ptr<SoftSurface> &out) {
    out.reset();
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return SoftResult::InvalidCall;
    if (format != SoftDepthFormat::D16 && format != SoftDepthFormat::D24X8 && format != SoftDepthFormat::D32)
        return SoftResult::NotAvailable;
    const size_t bytes = static_cast<size_t>(width) * height * (format == SoftDepthFormat::D16 ? 2 : 4);
    if (!shared_->Fits(bytes)) return SoftResult::OutOfVideoMemory;
    out = std::make_shared<SoftSurface>(shared_, SoftPool::Default, width, height, format);
    return SoftResult::Ok;
}

SoftResult SoftDevice::createVertexBuffer(size_t bytes, SoftPool pool,
                                          std::shared_ptr<SoftVertexBuffer> &out) {
    out.reset();
    if (bytes == 0 || bytes > (256u << 20)) return SoftResult::InvalidCall;
    if (pool == SoftPool::Default && !shared_->Fits(bytes)) return SoftResult::OutOfVideoMemory;
    out = std::make_shared<SoftVertexBuffer>(shared_, pool, bytes);
    return SoftResult::Ok;
}

SoftResult SoftDevice::createPixelShader(const uint32_t *tokens, size_t count,
                                         std::shared_ptr<SoftPixelShader> &out) {
    out.reset();
    if (!tokens || count == 0) return SoftResult::InvalidCall;
    out = std::make_shared<SoftPixelShader>(shared_, tokens, count);
    return SoftResult::Ok;
}

SoftResult SoftDevice::setRenderTarget(std::shared_ptr<SoftSurface> surface) {
    if (!surface || !surface->isRenderTarget() || surface->isDepth() || surface->isLost())
        return SoftResult::InvalidCall;
    // What was drawn into the old target may be sampled from now on.
    runBands();
    target_ = std::move(surface);
    viewport_ = SoftViewport{0, 0, target_->width(), target_->height(), 0, 1};
    return SoftResult::Ok;
}

SoftResult SoftDevice::setDepthSurface(std::shared_ptr<SoftSurface> surface) {
    if (surface && !surface->isDepth()) return SoftResult::InvalidCall;
    depth_ = std::move(surface);
    return SoftResult::Ok;
}

SoftResult SoftDevice::setViewport(const SoftViewport &vp) {
    if (!target_ || vp.width <= 0 || vp.height <= 0 || vp.x < 0 || vp.y < 0 ||
        vp.x + vp.width > target_->width() || vp.y + vp.height > target_->height())
        return SoftResult::InvalidCall;
    viewport_ = vp;
    return SoftResult::Ok;
}

SoftResult SoftDevice::setTexture(int stage, std::shared_ptr<SoftTexture> texture) {
    if (stage < 0 || stage > 1) return SoftResult::InvalidCall;
    textures_[stage] = std::move(texture);
    return SoftResult::Ok;
}

SoftResult SoftDevice::setLight(int index, const SoftLight &light) {
    if (index < 0 || index >= 8) return SoftResult::InvalidCall;
    lights_[index] = light;
    return SoftResult::Ok;
}

SoftResult SoftDevice::enableLight(int index, bool on) {
    if (index < 0 || index >= 8) return SoftResult::InvalidCall;
    lightOn_[index] = on;
    return SoftResult::Ok;
}

SoftResult SoftDevice::setVertexLayout(uint32_t layout) {
    if (VertexStride(layout) == 0) return SoftResult::InvalidCall;
    layout_ = layout;
    return SoftResult::Ok;
}

SoftResult SoftDevice::setPixelShaderConstant(int index, const float value[4]) {
    if (index < 0 || index >= kMaxShaderConstants || !value) return SoftResult::InvalidCall;
    std::copy(value, value + 4, shaderConstants_.begin() + index * 4);
    return SoftResult::Ok;
}

SoftResult SoftDevice::beginScene() {
    if (inScene_) return SoftResult::InvalidCall;
    inScene_ = true;
    return SoftResult::Ok;
}

SoftResult SoftDevice::endScene() {
    if (!inScene_) return SoftResult::InvalidCall;
    runBands();
    inScene_ = false;
    return SoftResult::Ok;
}

SoftResult SoftDevice::clear(const SoftRect *rects, int count, bool target, bool depth, uint32_t color,
                             float z) {
    if (depth && !depth_) return SoftResult::InvalidCall;
    if (loss_ != Loss::None || !target_ || target_->isLost()) return SoftResult::Ok;
    const SoftRect area =
        Intersect({viewport_.x, viewport_.y, viewport_.x + viewport_.width, viewport_.y + viewport_.height},
                  {0, 0, target_->width(), target_->height()});
    const int n = (rects && count > 0) ? count : 1;
    for (int i = 0; i < n; ++i) {
        const SoftRect r = (rects && count > 0) ? Intersect(rects[i], area) : area;
        if (r.left >= r.right || r.top >= r.bottom) continue;
        if (target) {
            const uint32_t c = color | target_->forcedAlpha();
            if (bands_)
                bands_->fillColor(target_->argb(), target_->width(), target_->height(), r, c, target_);
            else
                SoftRaster::FillColor(target_->argb(), target_->width(), r, c);
        }
        if (depth && !depth_->isLost()) {
            const SoftRect d = Intersect(r, {0, 0, depth_->width(), depth_->height()});
            const float value = std::clamp(z, 0.0f, 1.0f);
            if (d.left < d.right && d.top < d.bottom) {
                if (bands_)
                    bands_->fillDepth(depth_->depth(), depth_->width(), depth_->height(), d, value, depth_);
                else
                    SoftRaster::FillDepth(depth_->depth(), depth_->width(), d, value);
            }
        }
    }
    return SoftResult::Ok;
}

SoftResult SoftDevice::draw(SoftPrimitive primitive, uint32_t primitiveCount, const void *vertices,
                            uint32_t stride) {
    if (!inScene_ || !vertices || stride < VertexStride(layout_)) return SoftResult::InvalidCall;
    if (primitiveCount == 0 || loss_ != Loss::None) return SoftResult::Ok;
    return drawVertices(primitive, primitiveCount, static_cast<const uint8_t *>(vertices), stride);
}

SoftResult SoftDevice::drawBuffer(SoftPrimitive primitive, const SoftVertexBuffer &buffer,
                                  uint32_t firstVertex, uint32_t primitiveCount) {
    const uint32_t stride = VertexStride(layout_);
    if (!inScene_ || buffer.isLocked()) return SoftResult::InvalidCall;
    const uint64_t end =
        (static_cast<uint64_t>(firstVertex) + VertexCount(primitive, primitiveCount)) * stride;
    if (end > buffer.size()) return SoftResult::InvalidCall;
    if (primitiveCount == 0 || loss_ != Loss::None || buffer.isLost()) return SoftResult::Ok;
    return drawVertices(primitive, primitiveCount, buffer.data() + static_cast<size_t>(firstVertex) * stride,
                        stride);
}

SoftResult SoftDevice::drawVertices(SoftPrimitive primitive, uint32_t count, const uint8_t *base,
                                    uint32_t stride) {
    if (!target_ || target_->isLost()) return SoftResult::Ok;
    SoftRaster::Context ctx;
    ctx.color = target_->argb();
    ctx.width = target_->width();
    ctx.height = target_->height();
    ctx.forcedAlpha = target_->forcedAlpha();
    if (depth_ && !depth_->isLost() && depth_->width() >= ctx.width && depth_->height() >= ctx.height) {
        ctx.depth = depth_->depth();
        ctx.depthPitch = depth_->width();
    }
    ctx.clipLeft = std::max(0, viewport_.x);
    ctx.clipTop = std::max(0, viewport_.y);
    ctx.clipRight = std::min(ctx.width, viewport_.x + viewport_.width);
    ctx.clipBottom = std::min(ctx.height, viewport_.y + viewport_.height);
    if (ctx.clipLeft >= ctx.clipRight || ctx.clipTop >= ctx.clipBottom) return SoftResult::Ok;
    ctx.rs = state_;
    ctx.stage[0] = stages_[0];
    ctx.stage[1] = stages_[1];
    ctx.stage1 = stages_[0].colorOp != SoftStageOp::Disable && stages_[1].colorOp != SoftStageOp::Disable;
    for (int st = 0; st < 2; ++st) {
        const SoftTexture *tex = textures_[st].get();
        if (!tex || stages_[st].colorOp == SoftStageOp::Disable || (st == 1 && !ctx.stage1)) continue;
        if (tex->isLost()) return SoftResult::Ok;
        SoftRaster::TextureView &tv = ctx.tex[st];
        tv.levels = tex->levelCount();
        for (int l = 0; l < tv.levels; ++l) {
            const std::shared_ptr<SoftSurface> s = tex->level(l);
            tv.bits[l] = s->argb();
            tv.w[l] = s->width();
            tv.h[l] = s->height();
        }
    }
    ctx.specular = state_.lighting && state_.specularEnable;
    ctx.fastPaths = fastPaths_;
    // Banded, the primitives are recorded and drawn later. A draw that samples a render target is drawn
    // at once, after what came before it, since it may read what the bands are still to draw.
    SoftBands *bands = bands_.get();
    if (bands) {
        bool samplesTarget = false;
        for (int st = 0; st < 2; ++st)
            samplesTarget = samplesTarget || (ctx.tex[st].levels > 0 && textures_[st]->isRenderTarget());
        if (samplesTarget) {
            bands->run();
            bands = nullptr;
        } else {
            bands->context(ctx, {target_, ctx.depth ? depth_ : nullptr, ctx.tex[0].levels ? textures_[0] : nullptr,
                                 ctx.tex[1].levels ? textures_[1] : nullptr});
        }
    }
    auto triangle = [&](const Vertex &a, const Vertex &b, const Vertex &c) {
        if (bands)
            bands->triangle(a, b, c);
        else
            SoftRaster::DrawTriangle(ctx, a, b, c);
    };
    auto line = [&](const Vertex &a, const Vertex &b) {
        if (bands)
            bands->line(a, b);
        else
            SoftRaster::DrawLine(ctx, a, b);
    };

    const Layout layout = MakeLayout(layout_);
    const uint32_t n = VertexCount(primitive, count);
    auto fetchAttributes = [&](const uint8_t *src, float c[4], float s[3], float t[4]) {
        uint32_t diffuse = 0xFFFFFFFFu;
        if (layout.hasDiffuse) std::memcpy(&diffuse, src + layout.diffuse, 4);
        UnpackColor(diffuse, c);
        s[0] = s[1] = s[2] = 0;
        t[0] = t[1] = t[2] = t[3] = 0;
        if (layout.texSets > 0) std::memcpy(t, src + layout.tex, static_cast<size_t>(layout.texSets) * 8);
        if (layout.texSets == 1) t[2] = t[0], t[3] = t[1];
    };

    static thread_local std::vector<Vertex> screen;
    static thread_local std::vector<ClipVertex> clip;
    static thread_local std::vector<uint8_t> codes;
    screen.resize(n);
    float guard = 1;
    if (layout.transformed) {
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t *src = base + static_cast<size_t>(i) * stride;
            Vertex &v = screen[i];
            std::memcpy(&v.x, src, 16);
            fetchAttributes(src, v.c, v.s, v.t);
        }
    } else {
        clip.resize(n);
        codes.resize(n);
        const SoftMatrix wvp = Multiply(Multiply(transforms_[0], transforms_[1]), transforms_[2]);
        Lighting lighting;
        if (state_.lighting) {
            lighting.world = transforms_[0];
            if (!Inverse3(transforms_[0], lighting.normalMatrix))
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        lighting.normalMatrix[r * 3 + c] = transforms_[0].m[r * 4 + c];
            else {
                // Normals go through the inverse transpose: for row vectors, n' = n * transpose(inverse).
                float t[9];
                std::copy(lighting.normalMatrix, lighting.normalMatrix + 9, t);
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        lighting.normalMatrix[r * 3 + c] = t[c * 3 + r];
            }
            float viewInv[9];
            const SoftMatrix &view = transforms_[1];
            if (Inverse3(view, viewInv)) {
                for (int j = 0; j < 3; ++j)
                    lighting.eye[j] = -(view.m[12] * viewInv[j] + view.m[13] * viewInv[3 + j] +
                                        view.m[14] * viewInv[6 + j]);
            } else {
                lighting.eye[0] = lighting.eye[1] = lighting.eye[2] = 0;
            }
            for (int i = 0; i < 8; ++i)
                if (lightOn_[i]) lighting.lights[lighting.count++] = &lights_[i];
            lighting.mat = material_;
            float amb[4];
            UnpackColor(state_.ambient, amb);
            for (int j = 0; j < 3; ++j)
                lighting.ambient[j] = amb[j] / 255.0f;
            lighting.specular = state_.specularEnable;
            lighting.colorVertex = state_.colorVertex;
        }
        guard = std::max(1.0f, 30000.0f / static_cast<float>(std::max(viewport_.width, viewport_.height)));
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t *src = base + static_cast<size_t>(i) * stride;
            float pos[3];
            std::memcpy(pos, src, 12);
            ClipVertex &cv = clip[i];
            for (int j = 0; j < 4; ++j)
                cv.p[j] = pos[0] * wvp.m[j] + pos[1] * wvp.m[4 + j] + pos[2] * wvp.m[8 + j] + wvp.m[12 + j];
            fetchAttributes(src, cv.c, cv.s, cv.t);
            if (state_.lighting) {
                float normal[3];
                if (layout.hasNormal) std::memcpy(normal, src + layout.normal, 12);
                float vd[4];
                for (int j = 0; j < 4; ++j)
                    vd[j] = cv.c[j] / 255.0f;
                Light(lighting, pos, layout.hasNormal ? normal : nullptr, layout.hasDiffuse ? vd : nullptr,
                      cv.c, cv.s);
            }
            codes[i] = Outcode(cv, guard);
            if (codes[i] == 0) screen[i] = Project(cv, viewport_);
        }
    }
    auto accepted = [&](uint32_t i) { return layout.transformed || codes[i] == 0; };

    switch (primitive) {
    case SoftPrimitive::PointList:
        for (uint32_t i = 0; i < n; ++i) {
            if (!accepted(i)) continue;
            if (bands)
                bands->point(screen[i]);
            else
                SoftRaster::DrawPoint(ctx, screen[i]);
        }
        break;
    case SoftPrimitive::LineList:
    case SoftPrimitive::LineStrip:
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t a = primitive == SoftPrimitive::LineList ? 2 * k : k, b = a + 1;
            if (accepted(a) && accepted(b)) {
                line(screen[a], screen[b]);
                continue;
            }
            if (codes[a] & codes[b]) continue;
            ClipVertex ca = clip[a], cb = clip[b];
            bool visible = true;
            for (int p = 0; p < kClipPlanes && visible; ++p) {
                const float da = PlaneDistance(ca, p, guard), db = PlaneDistance(cb, p, guard);
                if (da < 0 && db < 0)
                    visible = false;
                else if (da < 0)
                    ca = Mix(ca, cb, da / (da - db));
                else if (db < 0)
                    cb = Mix(ca, cb, da / (da - db));
            }
            if (visible) line(Project(ca, viewport_), Project(cb, viewport_));
        }
        break;
    default:
        for (uint32_t k = 0; k < count;) {
            uint32_t i0[3];
            TriangleIndices(primitive, k, i0);
            const bool in0 = accepted(i0[0]) && accepted(i0[1]) && accepted(i0[2]);
            if (in0 && k + 1 < count) {
                uint32_t i1[3];
                TriangleIndices(primitive, k + 1, i1);
                if (accepted(i1[0]) && accepted(i1[1]) && accepted(i1[2])) {
                    const Vertex *t0[3] = {&screen[i0[0]], &screen[i0[1]], &screen[i0[2]]};
                    const Vertex *t1[3] = {&screen[i1[0]], &screen[i1[1]], &screen[i1[2]]};
                    if (bands ? bands->quadPair(t0, t1) : SoftRaster::DrawQuadPair(ctx, t0, t1)) {
                        k += 2;
                        continue;
                    }
                }
            }
            ++k;
            if (in0) {
                triangle(screen[i0[0]], screen[i0[1]], screen[i0[2]]);
                continue;
            }
            if (codes[i0[0]] & codes[i0[1]] & codes[i0[2]]) continue;
            ClipVertex poly[16] = {clip[i0[0]], clip[i0[1]], clip[i0[2]]};
            const int m = ClipPolygon(poly, 3, guard);
            if (m < 3) continue;
            Vertex fan[16];
            for (int j = 0; j < m; ++j)
                fan[j] = Project(poly[j], viewport_);
            for (int j = 1; j + 1 < m; ++j)
                triangle(fan[0], fan[j], fan[j + 1]);
        }
        break;
    }
    return SoftResult::Ok;
}

SoftResult SoftDevice::copyRenderTarget(const SoftSurface &source, SoftSurface &destination) {
    if (!source.isRenderTarget() || destination.pool() != SoftPool::SystemMemory)
        return SoftResult::InvalidCall;
    if (loss_ != Loss::None || source.isLost()) return SoftResult::DeviceLost;
    runBands();
    return destination.copyPixelsFrom(source);
}

SoftResult SoftDevice::present() {
    if (inScene_) return SoftResult::InvalidCall;
    if (loss_ != Loss::None) return SoftResult::DeviceLost;
    runBands();
    if (!params_.window) return SoftResult::Ok;
    if (!presenter_) presenter_ = std::make_unique<SoftPresenter>();
    presenter_->show(params_.window, backBuffer_->argb(), backBuffer_->width(), backBuffer_->height(),
                     params_.vsync);
    return SoftResult::Ok;
}

SoftResult SoftDevice::status() {
    switch (loss_) {
    case Loss::None:
        return SoftResult::Ok;
    case Loss::Lost:
        if (lostChecks_ > 0) {
            --lostChecks_;
            return SoftResult::DeviceLost;
        }
        loss_ = Loss::NotReset;
        return SoftResult::DeviceNotReset;
    case Loss::NotReset:
        return SoftResult::DeviceNotReset;
    }
    return SoftResult::Ok;
}

void SoftDevice::provokeLoss(int lostChecks) {
    runBands();
    ++shared_->lossCount;
    lostChecks_ = std::max(0, lostChecks);
    loss_ = lostChecks_ > 0 ? Loss::Lost : Loss::NotReset;
}

SoftResult SoftDevice::reset(const SoftPresentParams &params) {
    runBands();
    if (loss_ == Loss::Lost) return SoftResult::DeviceLost;
    SoftPresentParams p = params;
    if ((p.width <= 0 || p.height <= 0) && p.window) {
        // The window's size, as at creation.
        p.width = params_.window == p.window ? params_.width : p.width;
        p.height = params_.window == p.window ? params_.height : p.height;
    }
    if (p.width <= 0 || p.height <= 0 || p.width > 16384 || p.height > 16384) {
        loss_ = Loss::NotReset;
        return SoftResult::InvalidCall;
    }
    if (!(caps_.renderTargetFormats & FormatBit(p.format)) ||
        (p.autoDepth && p.depthFormat != SoftDepthFormat::D16 && p.depthFormat != SoftDepthFormat::D24X8 &&
         p.depthFormat != SoftDepthFormat::D32)) {
        loss_ = Loss::NotReset;
        return SoftResult::NotAvailable;
    }
    // The device's own bindings never block a reset; the caller's references do.
    inScene_ = false;
    target_.reset();
    depth_.reset();
    textures_[0].reset();
    textures_[1].reset();
    shader_.reset();
    const int own = (backBuffer_ ? 1 : 0) + (autoDepth_ ? 1 : 0);
    const bool held = shared_->liveDefault > own || backBuffer_.use_count() > 1 ||
                      (autoDepth_ && autoDepth_.use_count() > 1);
    if (held) {
        loss_ = Loss::NotReset;
        return SoftResult::InvalidCall;
    }
    backBuffer_.reset();
    autoDepth_.reset();
    params_ = p;
    makeBuffers(p);
    resetState();
    loss_ = Loss::None;
    lostChecks_ = 0;
    ++resets_;
    return SoftResult::Ok;
}

} // namespace Host
