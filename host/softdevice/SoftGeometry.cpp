// Vertex processing of the software device. Each run of a draw transforms (and lights) only the vertices
// its primitives read, so runs are independent of one another.
#include "host/softdevice/SoftGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Host::SoftGeometry {

using SoftRaster::Vertex;

namespace {

// The matrices are row-major and act on row vectors from the left, as Light and Process apply
// them, so Multiply(a, b) does a first and b after it. World, view and projection therefore go in
// in that order.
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
    // The cutoff is on the determinant itself, so a very small scale falls under it as well: a
    // uniform 1e-7 gives about 1e-21. out is not written then, and MakeLighting fills in a
    // fallback.
    if (std::fabs(det) < 1e-20f) return false;
    const float k = 1.0f / det;
    // The cofactors go down transposed, times 1 / det: B belongs to row 0, column 1 and lands in
    // out[3], row 1, column 0.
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
    // A zero vector stays zero instead of turning into NaNs, so a zero normal gives Light a dot
    // product of 0 and no diffuse or specular share.
    if (len > 0)
        for (int i = 0; i < 3; ++i)
            v[i] /= len;
}
float Dot(const float a[3], const float b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Lights one vertex in world space: sums what the lights give, then scales the sums by the
// material. pos is in model space, and normal and vertexDiffuse may be null. vertexDiffuse is in
// 0..1, while outC and outS come out in 0..255, the range UnpackColor gives.
void Light(const Lighting &L, const float pos[3], const float *normal, const float *vertexDiffuse,
           float outC[4], float outS[3]) {
    const SoftMatrix &w = L.world;
    float P[3], N[3] = {0, 0, 0};
    for (int j = 0; j < 3; ++j)
        P[j] = pos[0] * w.m[j] + pos[1] * w.m[4 + j] + pos[2] * w.m[8 + j] + w.m[12 + j];
    // Without a normal N stays zero, ndl below is 0, and the vertex gets emissive and ambient
    // light only.
    if (normal) {
        for (int j = 0; j < 3; ++j)
            N[j] = normal[0] * L.normalMatrix[j] + normal[1] * L.normalMatrix[3 + j] +
                   normal[2] * L.normalMatrix[6 + j];
        Normalize(N);
    }
    const SoftColorF &md = L.material.diffuse;
    // The vertex colour takes the place of the material's diffuse colour, alpha included, when
    // there is one and colorVertex is on. The ambient, emissive and specular colours stay the
    // material's.
    const float dm[4] = {vertexDiffuse && L.colorVertex ? vertexDiffuse[0] : md.r,
                         vertexDiffuse && L.colorVertex ? vertexDiffuse[1] : md.g,
                         vertexDiffuse && L.colorVertex ? vertexDiffuse[2] : md.b,
                         vertexDiffuse && L.colorVertex ? vertexDiffuse[3] : md.a};
    float amb[3] = {L.ambient[0], L.ambient[1], L.ambient[2]}, dif[3] = {0, 0, 0}, spe[3] = {0, 0, 0};
    for (int i = 0; i < L.count; ++i) {
        const SoftLight &li = L.lights[i];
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
            // Past its range a light is left out altogether, its ambient share included.
            if (d > li.range) continue;
            if (d > 0)
                for (int j = 0; j < 3; ++j)
                    dir[j] /= d;
            const float denom = li.attenuation0 + li.attenuation1 * d + li.attenuation2 * d * d;
            // With attenuations 1, 0.1 and 0 a light at distance 10 gives 1 / 2 = 0.5. A
            // denominator that is negative or close to zero gives the fixed 1e6 instead of a sign
            // change or a division by zero.
            att = denom > 1e-6f ? 1.0f / denom : 1e6f;
        }
        amb[0] += li.ambient.r * att;
        amb[1] += li.ambient.g * att;
        amb[2] += li.ambient.b * att;
        const float ndl = Dot(N, dir);
        // The ambient share is already added, so a light behind the surface still gives that much.
        if (ndl <= 0) continue;
        dif[0] += li.diffuse.r * ndl * att;
        dif[1] += li.diffuse.g * ndl * att;
        dif[2] += li.diffuse.b * ndl * att;
        if (L.specular) {
            float toEye[3] = {L.eye[0] - P[0], L.eye[1] - P[1], L.eye[2] - P[2]};
            Normalize(toEye);
            float half[3] = {dir[0] + toEye[0], dir[1] + toEye[1], dir[2] + toEye[2]};
            Normalize(half);
            // The max keeps pow away from a negative base, which gives NaN for a fractional power.
            const float f = std::pow(std::max(0.0f, Dot(N, half)), L.material.power) * att;
            spe[0] += li.specular.r * f;
            spe[1] += li.specular.g * f;
            spe[2] += li.specular.b * f;
        }
    }
    const SoftMaterial &m = L.material;
    const float ma[3] = {m.ambient.r, m.ambient.g, m.ambient.b},
                me[3] = {m.emissive.r, m.emissive.g, m.emissive.b};
    const float ms[3] = {m.specular.r, m.specular.g, m.specular.b};
    for (int j = 0; j < 3; ++j) {
        // The sums are clamped here and not light by light. Specular stays a separate output and
        // is not added to the colour.
        outC[j] = std::clamp(me[j] + ma[j] * amb[j] + dm[j] * dif[j], 0.0f, 1.0f) * 255.0f;
        outS[j] = L.specular ? std::clamp(ms[j] * spe[j], 0.0f, 1.0f) * 255.0f : 0.0f;
    }
    outC[3] = std::clamp(dm[3], 0.0f, 1.0f) * 255.0f;
}

// A vertex in clip space with its attributes (colour, specular, texture coordinates), all floats so
// that clipping interpolates them alike.
struct ClipVertex {
    // Mix walks these members as one flat run of 15 floats starting at p, so a new member has to
    // be made of floats and leave no padding.
    float p[4];
    float c[4], s[3], t[4];
};
constexpr int kClipPlanes = 7;

// Zero or more is inside. The guard widens the four side planes but not the depth planes: with
// guard 2 and w 1, x = -1.5 gives 0.5 on plane 2 and is kept, although it lies left of the
// viewport.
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
        // Keeps w above zero, so that Project neither divides by zero nor mirrors points behind
        // the eye.
        return w - 1e-6f;
    }
}

// The planes a vertex lies outside of, one bit each in PlaneDistance's order, computed the same way.
uint8_t Outcode(const ClipVertex &v, float guard) {
    const float x = v.p[0], y = v.p[1], z = v.p[2], w = v.p[3], gw = guard * w;
#if defined(__SSE2__)
    // The seven distances in two vectors and their signs at once: the same sums, so the same bits.
    const __m128 low = _mm_add_ps(_mm_set_ps(-x, x, w, z), _mm_set_ps(gw, gw, -z, 0.0f));
    // _mm_set_ps names the highest lane first, so low holds planes 0 to 3 and high planes 4 to 6
    // from lane 0 up. The top lane of high is 0 + 0, which leaves bit 7 of the outcode clear.
    const __m128 high = _mm_add_ps(_mm_set_ps(0.0f, w, -y, y), _mm_set_ps(0.0f, -1e-6f, gw, gw));
    const __m128 zero = _mm_setzero_ps();
    return static_cast<uint8_t>(_mm_movemask_ps(_mm_cmplt_ps(low, zero)) |
                                _mm_movemask_ps(_mm_cmplt_ps(high, zero)) << 4);
#else
    return static_cast<uint8_t>((z < 0) | (w - z < 0) << 1 | (x + gw < 0) << 2 | (gw - x < 0) << 3 |
                                (y + gw < 0) << 4 | (gw - y < 0) << 5 | (w - 1e-6f < 0) << 6);
#endif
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
    // A plane adds at most one vertex to a convex polygon, so a triangle ends with no more than 3
    // + 7 = 10. poly needs the same room as tmp, since tmp is copied back over it.
    ClipVertex tmp[16];
    for (int plane = 0; plane < kClipPlanes && n > 0; ++plane) {
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const ClipVertex &a = poly[i], &b = poly[(i + 1) % n];
            const float da = PlaneDistance(a, plane, guard), db = PlaneDistance(b, plane, guard);
            if (da >= 0) tmp[m++] = a;
            // An edge that crosses the plane adds its crossing point: da = 3 and db = -1 give t =
            // 0.75, three quarters of the way to b. The ends lie on different sides here, so da -
            // db is not zero.
            if ((da >= 0) != (db >= 0) && m < 16) tmp[m++] = Mix(a, b, da / (da - db));
        }
        n = std::min(m, 16);
        std::copy(tmp, tmp + n, poly);
    }
    return n;
}

// Written straight into its place: a vertex built aside and copied over stalls on the partial stores.
void Project(const ClipVertex &c, const SoftViewport &vp, Vertex &v) {
    // w has to be above zero, which the last clip plane sees to. x / w from -1 to 1 spans the
    // viewport, so 0 lands on 320 for a width of 640 at vp.x = 0. y is turned over because screen
    // y grows downwards. The attributes are copied undivided.
    const float rhw = 1.0f / c.p[3];
    v.x = static_cast<float>(vp.x) + (c.p[0] * rhw + 1.0f) * static_cast<float>(vp.width) * 0.5f;
    v.y = static_cast<float>(vp.y) + (1.0f - c.p[1] * rhw) * static_cast<float>(vp.height) * 0.5f;
    v.z = vp.minZ + c.p[2] * rhw * (vp.maxZ - vp.minZ);
    v.rhw = rhw;
    std::memcpy(v.c, c.c, sizeof v.c);
    std::memcpy(v.s, c.s, sizeof v.s);
    std::memcpy(v.t, c.t, sizeof v.t);
}
Vertex Project(const ClipVertex &c, const SoftViewport &vp) {
    Vertex v;
    Project(c, vp, v);
    return v;
}

// The vertices of triangle k of a list, strip or fan; strips keep one winding throughout.
void TriangleIndices(SoftPrimitive p, uint32_t k, uint32_t idx[3]) {
    if (p == SoftPrimitive::TriangleList) {
        idx[0] = 3 * k, idx[1] = 3 * k + 1, idx[2] = 3 * k + 2;
    } else if (p == SoftPrimitive::TriangleStrip) {
        // Odd triangles swap their first two vertices: k = 1 gives 2, 1, 3, where 1, 2, 3 would
        // turn the other way.
        if (k & 1)
            idx[0] = k + 1, idx[1] = k, idx[2] = k + 2;
        else
            idx[0] = k, idx[1] = k + 1, idx[2] = k + 2;
    } else {
        idx[0] = 0, idx[1] = k + 1, idx[2] = k + 2;
    }
}

// Splits a 0xAARRGGBB colour into red, green, blue and alpha floats in 0..255; the lighting code
// divides by 255 itself.
void UnpackColor(uint32_t c, float out[4]) {
    out[0] = static_cast<float>((c >> 16) & 255);
    out[1] = static_cast<float>((c >> 8) & 255);
    out[2] = static_cast<float>(c & 255);
    out[3] = static_cast<float>(c >> 24);
}

} // namespace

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

Setup MakeSetup(uint32_t layout, const SoftMatrix transforms[3], const SoftViewport &viewport) {
    Setup s;
    s.transformed = layout & kVertexTransformed;
    // The parts of a vertex follow one another without gaps. An untransformed vertex with a
    // normal, a diffuse colour and one texture set has them at 12, 24 and 28; a transformed
    // position takes 16 bytes, as it carries rhw too.
    uint32_t off = s.transformed ? 16 : 12;
    s.hasNormal = layout & kVertexNormal;
    if (s.hasNormal) {
        s.normal = off;
        off += 12;
    }
    s.hasDiffuse = layout & kVertexDiffuse;
    if (s.hasDiffuse) {
        s.diffuse = off;
        off += 4;
    }
    s.tex = off;
    s.texSets = (layout & kVertexTex2) ? 2 : ((layout & kVertexTex1) ? 1 : 0);
    s.viewport = viewport;
    if (!s.transformed) {
        // Most draws of a scene share their transforms: the last product is kept (per thread, as draws
        // are made on the device's thread) and used again while they stay the same.
        struct Product {
            SoftMatrix of[3];
            SoftMatrix wvp;
            bool made = false;
        };
        static thread_local Product last;
        // The comparison is byte by byte, so matrices that differ merely in the sign of a zero
        // cost a new product and nothing else.
        if (!last.made || std::memcmp(last.of, transforms, sizeof last.of) != 0) {
            std::memcpy(last.of, transforms, sizeof last.of);
            last.wvp = Multiply(Multiply(transforms[0], transforms[1]), transforms[2]);
            last.made = true;
        }
        s.wvp = last.wvp;
        // The band reaches about 15000 pixels from the viewport's centre along its longer side:
        // 1920 x 1080 gives 15.625, and 15.625 x 960 = 15000. The lower bound of 1 keeps it from
        // cutting inside a very large viewport.
        s.guard = std::max(1.0f, 30000.0f / static_cast<float>(std::max(viewport.width, viewport.height)));
    }
    return s;
}

void MakeLighting(const SoftMatrix transforms[3], const SoftRenderState &state, const SoftLight lights[8],
                  const bool lightOn[8], const SoftMaterial &material, Lighting &lighting) {
    lighting.world = transforms[0];
    // A world matrix that flattens its model has no inverse. Its own 3x3 then stands in, and Light
    // normalises the result either way.
    if (!Inverse3(transforms[0], lighting.normalMatrix))
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                lighting.normalMatrix[r * 3 + c] = transforms[0].m[r * 4 + c];
    else {
        // Normals go through the inverse transpose: for row vectors, n' = n * transpose(inverse).
        float t[9];
        // Transposing in place would overwrite elements that are still to be read.
        std::copy(lighting.normalMatrix, lighting.normalMatrix + 9, t);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                lighting.normalMatrix[r * 3 + c] = t[c * 3 + r];
    }
    float viewInv[9];
    const SoftMatrix &view = transforms[1];
    // The view takes the eye to the origin, eye * R + T = 0, so the eye is -T * inverse(R). A view
    // that just moves by (0, 0, 5) gives (0, 0, -5).
    if (Inverse3(view, viewInv)) {
        for (int j = 0; j < 3; ++j)
            lighting.eye[j] =
                -(view.m[12] * viewInv[j] + view.m[13] * viewInv[3 + j] + view.m[14] * viewInv[6 + j]);
    } else {
        lighting.eye[0] = lighting.eye[1] = lighting.eye[2] = 0;
    }
    lighting.count = 0;
    // Lights that are on are packed to the front in their order, so Light needs just the count.
    for (int i = 0; i < 8; ++i)
        if (lightOn[i]) lighting.lights[lighting.count++] = lights[i];
    lighting.material = material;
    float amb[4];
    UnpackColor(state.ambient, amb);
    for (int j = 0; j < 3; ++j)
        lighting.ambient[j] = amb[j] / 255.0f;
    lighting.specular = state.specularEnable;
    lighting.colorVertex = state.colorVertex;
}

void Process(const Setup &setup, const Lighting *lighting, SoftPrimitive primitive, uint32_t first,
             uint32_t count, const uint8_t *base, uint32_t stride, Sink &sink) {
    // The vertices the run reads: lo .. hi - 1, and vertex 0 ahead of them for a fan.
    const bool fan = primitive == SoftPrimitive::TriangleFan;
    const uint32_t perPrimitive =
        primitive == SoftPrimitive::TriangleList ? 3 : (primitive == SoftPrimitive::LineList ? 2 : 1);
    // A fan run with first 64 and count 64 has lo = 65, hi = 65 + 66 - 1 = 130 and 66 slots with
    // vertex 0. The same run of a list has lo = 192 and hi = 384.
    const uint32_t lo = first * perPrimitive + (fan ? 1 : 0);
    const uint32_t hi = lo + VertexCount(primitive, count) - (fan ? 1 : 0);
    const uint32_t slots = hi - lo + (fan ? 1 : 0);
    // Slot of vertex i: a fan keeps vertex 0 in slot 0.
    const uint32_t shift = fan ? 1 : 0;
    auto slot = [&](uint32_t i) { return fan && i == 0 ? 0 : i - lo + shift; };

    auto fetchAttributes = [&](const uint8_t *src, float c[4], float s[3], float t[4]) {
        // A vertex without a diffuse part counts as opaque white.
        uint32_t diffuse = 0xFFFFFFFFu;
        if (setup.hasDiffuse) std::memcpy(&diffuse, src + setup.diffuse, 4);
        UnpackColor(diffuse, c);
        s[0] = s[1] = s[2] = 0;
        t[0] = t[1] = t[2] = t[3] = 0;
        if (setup.texSets > 0) std::memcpy(t, src + setup.tex, static_cast<size_t>(setup.texSets) * 8);
        // A single texture set doubles as the second one.
        if (setup.texSets == 1) t[2] = t[0], t[3] = t[1];
    };

    // Kept per thread, so runs reuse the memory without sharing it. Old contents stay behind: clip
    // and codes are filled for untransformed vertices only, and a screen slot only when its vertex
    // was projected. Ask accepted before reading screen, and read codes and clip only after it
    // said no.
    static thread_local std::vector<Vertex> screen;
    static thread_local std::vector<ClipVertex> clip;
    static thread_local std::vector<uint8_t> codes;
    screen.resize(slots);
    const float guard = setup.guard;
    auto vertexAt = [&](uint32_t k) {
        const uint32_t i = fan ? (k == 0 ? 0 : lo + k - 1) : lo + k;
        return base + static_cast<size_t>(i) * stride;
    };
    if (setup.transformed) {
        for (uint32_t k = 0; k < slots; ++k) {
            const uint8_t *src = vertexAt(k);
            Vertex &v = screen[k];
            // Copies x, y, z and rhw as one block, so these members of Vertex have to stay
            // together in that order.
            std::memcpy(&v.x, src, 16);
            fetchAttributes(src, v.c, v.s, v.t);
        }
    } else {
        clip.resize(slots);
        codes.resize(slots);
        const SoftMatrix &wvp = setup.wvp;
        for (uint32_t k = 0; k < slots; ++k) {
            const uint8_t *src = vertexAt(k);
            float pos[3];
            std::memcpy(pos, src, 12);
            ClipVertex &cv = clip[k];
            for (int j = 0; j < 4; ++j)
                cv.p[j] = pos[0] * wvp.m[j] + pos[1] * wvp.m[4 + j] + pos[2] * wvp.m[8 + j] + wvp.m[12 + j];
            fetchAttributes(src, cv.c, cv.s, cv.t);
            if (lighting) {
                float normal[3];
                if (setup.hasNormal) std::memcpy(normal, src + setup.normal, 12);
                float vd[4];
                for (int j = 0; j < 4; ++j)
                    vd[j] = cv.c[j] / 255.0f;
                Light(*lighting, pos, setup.hasNormal ? normal : nullptr, setup.hasDiffuse ? vd : nullptr, cv.c,
                      cv.s);
            }
            codes[k] = Outcode(cv, guard);
            // A vertex outside some plane may have a w of zero or less, so it is projected only
            // after clipping.
            if (codes[k] == 0) Project(cv, setup.viewport, screen[k]);
        }
    }
    auto accepted = [&](uint32_t s) { return setup.transformed || codes[s] == 0; };

    switch (primitive) {
    case SoftPrimitive::PointList:
        for (uint32_t i = lo; i < hi; ++i)
            if (accepted(slot(i))) sink.point(screen[slot(i)]);
        break;
    case SoftPrimitive::LineList:
    case SoftPrimitive::LineStrip:
        for (uint32_t k = first; k < first + count; ++k) {
            const uint32_t a = slot(primitive == SoftPrimitive::LineList ? 2 * k : k), b = a + 1;
            if (accepted(a) && accepted(b)) {
                sink.line(screen[a], screen[b]);
                continue;
            }
            // Both ends lie beyond the same plane, so no part of the line can be inside.
            if (codes[a] & codes[b]) continue;
            ClipVertex ca = clip[a], cb = clip[b];
            bool visible = true;
            // Moves the end that is outside onto the plane, and measures anew for each plane
            // because an end may have moved. With da = -1 and db = 3 the first end goes -1 / -4 =
            // 0.25 of the way to the second.
            for (int p = 0; p < kClipPlanes && visible; ++p) {
                const float da = PlaneDistance(ca, p, guard), db = PlaneDistance(cb, p, guard);
                if (da < 0 && db < 0)
                    visible = false;
                else if (da < 0)
                    ca = Mix(ca, cb, da / (da - db));
                else if (db < 0)
                    cb = Mix(ca, cb, da / (da - db));
            }
            if (visible) sink.line(Project(ca, setup.viewport), Project(cb, setup.viewport));
        }
        break;
    default:
        for (uint32_t k = first; k < first + count;) {
            uint32_t i0[3];
            TriangleIndices(primitive, k, i0);
            for (uint32_t &i : i0)
                i = slot(i);
            const bool in0 = accepted(i0[0]) && accepted(i0[1]) && accepted(i0[2]);
            if (in0 && k + 1 < first + count) {
                uint32_t i1[3];
                TriangleIndices(primitive, k + 1, i1);
                for (uint32_t &i : i1)
                    i = slot(i);
                if (accepted(i1[0]) && accepted(i1[1]) && accepted(i1[2])) {
                    const Vertex *t0[3] = {&screen[i0[0]], &screen[i0[1]], &screen[i0[2]]};
                    const Vertex *t1[3] = {&screen[i1[0]], &screen[i1[1]], &screen[i1[2]]};
                    // When the sink refuses, k moves on by one triangle only, so the second of
                    // these two may still pair with the one after it.
                    if (sink.pair(t0, t1)) {
                        k += 2;
                        continue;
                    }
                }
            }
            ++k;
            if (in0) {
                sink.triangle(screen[i0[0]], screen[i0[1]], screen[i0[2]]);
                continue;
            }
            if (codes[i0[0]] & codes[i0[1]] & codes[i0[2]]) continue;
            ClipVertex poly[16] = {clip[i0[0]], clip[i0[1]], clip[i0[2]]};
            const int m = ClipPolygon(poly, 3, guard);
            // What is left is convex and is drawn as a fan from its first vertex: five vertices
            // give triangles 0 1 2, 0 2 3 and 0 3 4.
            if (m < 3) continue;
            Vertex pieces[16];
            for (int j = 0; j < m; ++j)
                Project(poly[j], setup.viewport, pieces[j]);
            for (int j = 1; j + 1 < m; ++j)
                sink.triangle(pieces[0], pieces[j], pieces[j + 1]);
        }
        break;
    }
}

} // namespace Host::SoftGeometry
