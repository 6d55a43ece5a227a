// Rasteriser of the software device. Triangles are walked row by row with exact fixed-point edge tests
// (8 sub-pixel bits, top-left fill rule, pixel centres at integer coordinates); each row is shaded in
// chunks through one back end (texture stages, alpha test, depth, blend) that the rectangle fast path
// shares, so the two paths write the same pixels.
#include "host/softdevice/SoftRaster.h"

#include "host/softdevice/SoftKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Host::SoftRaster {
namespace {

constexpr int kChunk = 256;
constexpr int kSub = 256; // sub-pixel steps per pixel

// Rows of small primitives (sprites, particles, a rotated picture's rows) each read a short run of the
// target that is seldom still in the nearest caches, and the blend waits for it: the run this many rows
// further down is asked for ahead, so that it is on its way while the rows before it are blended.
constexpr int kAheadRows = 4;
// Only the start of a long run is asked for: the processor fetches the rest as the row reads it.
constexpr int kAheadLines = 6;

// Asks for the cache lines of pixels x0 .. x1 - 1 of row y of the target, to be written.
inline void WantRow(const Context &ctx, int y, int x0, int x1) {
    const uint32_t *row = ctx.color + static_cast<size_t>(y) * ctx.width;
    const uintptr_t from = reinterpret_cast<uintptr_t>(row + x0) & ~uintptr_t{63};
    const uintptr_t to = reinterpret_cast<uintptr_t>(row + x1);
    for (uintptr_t at = from, end = std::min(to, from + kAheadLines * 64); at < end; at += 64)
        __builtin_prefetch(reinterpret_cast<const void *>(at), 1);
}

// a * b / 255, rounded to nearest, for a, b in 0..255.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}
inline uint32_t Channel(uint32_t c, int shift) {
    return (c >> shift) & 255u;
}

uint32_t ModulatePixel(uint32_t x, uint32_t y) {
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8)
        out |= Mul255(Channel(x, s), Channel(y, s)) << s;
    return out;
}

uint32_t AddSaturateRgb(uint32_t x, uint32_t y) {
    uint32_t out = x & 0xFF000000u;
    for (int s = 0; s < 24; s += 8)
        out |= std::min(255u, Channel(x, s) + Channel(y, s)) << s;
    return out;
}

// Floor of f as an int; NaN and values beyond +-1e9 are pinned to the range.
inline int FloorToInt(float f) {
    if (!(f > -1.0e9f)) f = -1.0e9f;
    if (f > 1.0e9f) f = 1.0e9f;
    const int i = static_cast<int>(f);
    return i - (f < static_cast<float>(i));
}

inline int64_t FloorDiv(int64_t a, int64_t b) { // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
inline int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

// std::lrint without the library call it compiles to: the processor's conversion rounds as lrint does,
// by the rounding mode in force.
inline long RoundToLong(double v) {
#if defined(__x86_64__) && defined(__SSE2__)
    return _mm_cvtsd_si64(_mm_set_sd(v));
#else
    return std::lrint(v);
#endif
}

inline int Snap(float f) {
    return static_cast<int>(RoundToLong(static_cast<double>(f) * kSub));
}

inline bool Compare(SoftCompare func, float value, float reference) {
    switch (func) {
    case SoftCompare::Never:
        return false;
    case SoftCompare::Less:
        return value < reference;
    case SoftCompare::Equal:
        return value == reference;
    case SoftCompare::LessEqual:
        return value <= reference;
    case SoftCompare::Greater:
        return value > reference;
    case SoftCompare::NotEqual:
        return value != reference;
    case SoftCompare::GreaterEqual:
        return value >= reference;
    case SoftCompare::Always:
        return true;
    }
    return true;
}

uint32_t PackColor(const float *c) {
    auto q = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return q(c[3]) << 24 | q(c[0]) << 16 | q(c[1]) << 8 | q(c[2]);
}

// ---- Texture sampling -------------------------------------------------------------------------------

inline int Address(int i, int size, SoftAddress mode) {
    if (static_cast<unsigned>(i) < static_cast<unsigned>(size)) return i;
    switch (mode) {
    case SoftAddress::Wrap:
        i %= size;
        return i < 0 ? i + size : i;
    case SoftAddress::Mirror: {
        const int period = 2 * size;
        i %= period;
        if (i < 0) i += period;
        return i < size ? i : period - 1 - i;
    }
    case SoftAddress::Clamp:
        break;
    }
    return i < 0 ? 0 : size - 1;
}

// Linear blend of two ARGB texels, weight w of b in 0..256.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t iw = 256 - w;
    const uint32_t rb = (((a & 0xFF00FFu) * iw + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    const uint32_t ag = (((a >> 8) & 0xFF00FFu) * iw + ((b >> 8) & 0xFF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

// Bilinear blend of the texels a0, a1 (upper row) and b0, b1 (lower row), weights of the second of
// each pair 0..255: first down the columns, then across, every path alike so that they agree.
#if defined(__SSE2__)
inline uint32_t Bilinear(__m128i top, __m128i bottom, uint32_t wx, uint32_t wy) {
    // a (256 - w) + b w taken as a 256 + (b - a) w: the same value, exact in 16 bits, one product less.
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(top, zero), b = _mm_unpacklo_epi8(bottom, zero);
    const __m128i col = _mm_srli_epi16(
        _mm_add_epi16(_mm_slli_epi16(t, 8), _mm_mullo_epi16(_mm_sub_epi16(b, t), _mm_set1_epi16(static_cast<short>(wy)))),
        8);
    const __m128i next = _mm_srli_si128(col, 8);
    const __m128i sum = _mm_srli_epi16(
        _mm_add_epi16(_mm_slli_epi16(col, 8),
                      _mm_mullo_epi16(_mm_sub_epi16(next, col), _mm_set1_epi16(static_cast<short>(wx)))),
        8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
}
inline uint32_t Bilinear4(uint32_t a0, uint32_t a1, uint32_t b0, uint32_t b1, uint32_t wx, uint32_t wy) {
    return Bilinear(_mm_set_epi32(0, 0, static_cast<int>(a1), static_cast<int>(a0)),
                    _mm_set_epi32(0, 0, static_cast<int>(b1), static_cast<int>(b0)), wx, wy);
}
// The 2x2 block whose upper-left texel is a[0], lower row at b.
inline uint32_t BilinearBlock(const uint32_t *a, const uint32_t *b, uint32_t wx, uint32_t wy) {
    return Bilinear(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(a)),
                    _mm_loadl_epi64(reinterpret_cast<const __m128i *>(b)), wx, wy);
}
#else
inline uint32_t Bilinear4(uint32_t a0, uint32_t a1, uint32_t b0, uint32_t b1, uint32_t wx, uint32_t wy) {
    return Lerp(Lerp(a0, b0, wy), Lerp(a1, b1, wy), wx);
}
inline uint32_t BilinearBlock(const uint32_t *a, const uint32_t *b, uint32_t wx, uint32_t wy) {
    return Bilinear4(a[0], a[1], b[0], b[1], wx, wy);
}
#endif

struct Level {
    const uint32_t *bits;
    int w, h;
};

// Where a filter tap falls: first texel, second texel and the weight of the second (0..255).
struct Tap {
    int i0, i1, w;
};

// Tap position in 1/256 texels: the sample point less half a texel, rounded.
inline int TapFixed(float coord, int size) {
    float f = coord * static_cast<float>(size);
    if (!(f > -4.0e6f)) f = -4.0e6f;
    if (f > 4.0e6f) f = 4.0e6f;
    return FloorToInt(f * 256.0f - 127.5f);
}
inline Tap LinearTap(float coord, int size, SoftAddress mode) {
    const int x = TapFixed(coord, size);
    const int i = x >> 8;
    return {Address(i, size, mode), Address(i + 1, size, mode), x & 255};
}
inline int NearestTap(float coord, int size, SoftAddress mode) {
    float f = coord * static_cast<float>(size);
    if (!(f > -4.0e6f)) f = -4.0e6f;
    if (f > 4.0e6f) f = 4.0e6f;
    return Address(FloorToInt(f), size, mode);
}

// The bilinear sample whose top-left texel is (x0, y0) with weights wx, wy (0..255): texels inside the
// level need no addressing, the ones on its edges wrap, mirror or clamp.
inline uint32_t BilinearTap(const Level &lv, int x0, int y0, uint32_t wx, uint32_t wy, SoftAddress au,
                            SoftAddress av) {
    const int w = lv.w, h = lv.h;
    if (static_cast<unsigned>(x0) < static_cast<unsigned>(w - 1) &&
        static_cast<unsigned>(y0) < static_cast<unsigned>(h - 1)) {
        const uint32_t *p = lv.bits + static_cast<size_t>(y0) * w + x0;
        return BilinearBlock(p, p + w, wx, wy);
    }
    const int xa = Address(x0, w, au), xb = Address(x0 + 1, w, au);
    const uint32_t *r0 = lv.bits + static_cast<size_t>(Address(y0, h, av)) * w;
    const uint32_t *r1 = lv.bits + static_cast<size_t>(Address(y0 + 1, h, av)) * w;
    return Bilinear4(r0[xa], r0[xb], r1[xa], r1[xb], wx, wy);
}

void SampleLevel(const Level &lv, SoftFilter filter, SoftAddress au, SoftAddress av, const float *u,
                 const float *v, int n, uint32_t *out) {
    const int w = lv.w, h = lv.h;
    if (filter == SoftFilter::Linear) {
        for (int i = 0; i < n; ++i) {
            const int fx = TapFixed(u[i], w), fy = TapFixed(v[i], h);
            const int x0 = fx >> 8, y0 = fy >> 8;
            const uint32_t wx = static_cast<uint32_t>(fx & 255), wy = static_cast<uint32_t>(fy & 255);
            out[i] = BilinearTap(lv, x0, y0, wx, wy, au, av);
        }
    } else {
        for (int i = 0; i < n; ++i)
            out[i] = lv.bits[static_cast<size_t>(NearestTap(v[i], h, av)) * w + NearestTap(u[i], w, au)];
    }
}

// Texels x0, x0 + step, ... of row y0 of the level, wrapped, mirrored or clamped where they leave it: the
// samples of a run whose taps all fall on texel centres (bilinear weights of zero) or of a point-filtered
// run stepping whole texels. Points straight into the level where the run reads one of its rows forwards,
// else writes `out`.
const uint32_t *TexelRun(const Level &lv, SoftAddress au, SoftAddress av, int x0, int step, int y0, int n,
                         uint32_t *out) {
    const int w = lv.w, h = lv.h;
    const uint32_t *row = lv.bits + static_cast<size_t>(Address(y0, h, av)) * w;
    const int64_t last = static_cast<int64_t>(x0) + static_cast<int64_t>(step) * (n - 1);
    if (x0 >= 0 && x0 < w && last >= 0 && last < w) {
        if (step == 1) return row + x0;
        for (int i = 0; i < n; ++i)
            out[i] = row[x0 + step * i];
        return out;
    }
    for (int i = 0; i < n; ++i)
        out[i] = row[Address(x0 + step * i, w, au)];
    return out;
}

// Samples a run whose texture coordinates change linearly along it: u = u0 + du * i. Steps through
// the texels in 16.16 fixed point; returns where the samples are (`out`, or the level itself where the
// run copies a row of it), null (nothing sampled) when the run goes beyond that range. With `runs`,
// runs that step whole texels along a row with no weights are read as texel runs.
const uint32_t *SampleLevelAffine(const Level &lv, SoftFilter filter, SoftAddress au, SoftAddress av,
                                  float u0, float du, float v0, float dv, int n, uint32_t *out, bool runs) {
    const int w = lv.w, h = lv.h;
    const float half = filter == SoftFilter::Linear ? 0.5f : 0.0f;
    const float fu = (u0 * static_cast<float>(w) - half) * 65536.0f;
    const float fv = (v0 * static_cast<float>(h) - half) * 65536.0f;
    const float su = du * static_cast<float>(w) * 65536.0f, sv = dv * static_cast<float>(h) * 65536.0f;
    const float endU = fu + su * static_cast<float>(n), endV = fv + sv * static_cast<float>(n);
    constexpr float kLimit = 1.0e9f;
    if (!(std::fabs(fu) < kLimit && std::fabs(fv) < kLimit && std::fabs(endU) < kLimit &&
          std::fabs(endV) < kLimit))
        return nullptr;
    int32_t U = static_cast<int32_t>(RoundToLong(fu)), V = static_cast<int32_t>(RoundToLong(fv));
    const int32_t dU = static_cast<int32_t>(RoundToLong(su)), dV = static_cast<int32_t>(RoundToLong(sv));
    if (filter == SoftFilter::Linear) {
        U += 128; // to the nearest 1/256 texel, as the per-pixel taps round
        V += 128;
        // Steps of whole texels along a row with both weights 0 at the start stay at 0: every sample is
        // its first texel (a picture drawn at its own size on whole pixels).
        if (runs && dV == 0 && (V & 0xFF00) == 0 && (dU & 0xFFFF) == 0 && (U & 0xFF00) == 0)
            return TexelRun(lv, au, av, U >> 16, dU >> 16, V >> 16, n, out);
        // A texel a pixel along a row, inside the level: the same weights throughout.
        if (runs && dV == 0 && dU == 65536) {
            const int x0 = U >> 16, y0 = V >> 16;
            if (x0 >= 0 && x0 + n < w && y0 >= 0 && y0 + 1 < h) {
                const uint32_t *row = lv.bits + static_cast<size_t>(y0) * w + x0;
                SoftKernels::BilinearStep(row, row + w, static_cast<uint32_t>(U >> 8) & 255,
                                          static_cast<uint32_t>(V >> 8) & 255, n, out);
                return out;
            }
        }
        for (int i = 0; i < n; ++i, U += dU, V += dV) {
            if ((i & 3) == 0) {
                const int done = SoftKernels::BilinearInside(lv.bits, w, h, U, V, dU, dV, n - i, out + i,
                                                             au == SoftAddress::Clamp, av == SoftAddress::Clamp);
                if (done > 0) {
                    i += done;
                    U += dU * done;
                    V += dV * done;
                    if (i >= n) break;
                }
            }
            const int x0 = U >> 16, y0 = V >> 16;
            const uint32_t wx = static_cast<uint32_t>(U >> 8) & 255, wy = static_cast<uint32_t>(V >> 8) & 255;
            out[i] = BilinearTap(lv, x0, y0, wx, wy, au, av);
        }
    } else {
        if (runs && dV == 0 && (dU & 0xFFFF) == 0)
            return TexelRun(lv, au, av, U >> 16, dU >> 16, V >> 16, n, out);
        for (int i = 0; i < n; ++i, U += dU, V += dV) {
            const int x = U >> 16, y = V >> 16;
            if (static_cast<unsigned>(x) < static_cast<unsigned>(w) &&
                static_cast<unsigned>(y) < static_cast<unsigned>(h))
                out[i] = lv.bits[static_cast<size_t>(y) * w + x];
            else
                out[i] = lv.bits[static_cast<size_t>(Address(y, h, av)) * w + Address(x, w, au)];
        }
    }
    return out;
}

// The level or levels a footprint of `lod` (log2 of texels per pixel at level 0) samples.
struct LevelChoice {
    int level0 = 0, level1 = 0, weight1 = 0; // weight of level1, 0..256
    SoftFilter filter = SoftFilter::Point;
};

LevelChoice ChooseLevel(const TextureView &tv, const SoftStageState &st, float lod) {
    LevelChoice c;
    if (!(lod > 0.0f)) {
        c.filter = st.magFilter;
        return c;
    }
    c.filter = st.minFilter;
    const int last = tv.levels - 1;
    if (st.mipFilter == SoftFilter::Point) {
        c.level0 = c.level1 = std::min(last, FloorToInt(lod + 0.5f));
    } else if (st.mipFilter == SoftFilter::Linear) {
        const int l = std::min(last, FloorToInt(lod));
        c.level0 = l;
        c.level1 = std::min(last, l + 1);
        if (c.level1 != l) c.weight1 = static_cast<int>((lod - static_cast<float>(l)) * 256.0f + 0.5f);
    }
    if (c.filter == SoftFilter::None) c.filter = SoftFilter::Point;
    return c;
}

bool NeedsLod(const TextureView &tv, const SoftStageState &st) {
    return st.minFilter != st.magFilter || (tv.levels > 1 && st.mipFilter != SoftFilter::None);
}

// As SampleStage for a run with linear texture coordinates: where the samples are (`out`, or the
// texture's level itself), null when it must be sampled per pixel.
const uint32_t *SampleStageAffine(const Context &ctx, int stage, float u0, float du, float v0, float dv,
                                  int n, float lod, uint32_t *out) {
    const TextureView &tv = ctx.tex[stage];
    const SoftStageState &st = ctx.stage[stage];
    const LevelChoice c = ChooseLevel(tv, st, lod);
    const Level l0{tv.bits[c.level0], tv.w[c.level0], tv.h[c.level0]};
    const uint32_t *first =
        SampleLevelAffine(l0, c.filter, st.addressU, st.addressV, u0, du, v0, dv, n, out, ctx.fastPaths);
    if (!first || c.weight1 == 0) return first;
    uint32_t second[kChunk];
    const Level l1{tv.bits[c.level1], tv.w[c.level1], tv.h[c.level1]};
    const uint32_t *next =
        SampleLevelAffine(l1, c.filter, st.addressU, st.addressV, u0, du, v0, dv, n, second, ctx.fastPaths);
    if (!next) return nullptr;
    for (int i = 0; i < n; ++i)
        out[i] = Lerp(first[i], next[i], static_cast<uint32_t>(c.weight1));
    return out;
}

void SampleStage(const Context &ctx, int stage, const float *u, const float *v, int n, float lod,
                 uint32_t *out) {
    const TextureView &tv = ctx.tex[stage];
    const SoftStageState &st = ctx.stage[stage];
    const LevelChoice c = ChooseLevel(tv, st, lod);
    const Level l0{tv.bits[c.level0], tv.w[c.level0], tv.h[c.level0]};
    SampleLevel(l0, c.filter, st.addressU, st.addressV, u, v, n, out);
    if (c.weight1 > 0) {
        uint32_t second[kChunk];
        const Level l1{tv.bits[c.level1], tv.w[c.level1], tv.h[c.level1]};
        SampleLevel(l1, c.filter, st.addressU, st.addressV, u, v, n, second);
        for (int i = 0; i < n; ++i)
            out[i] = Lerp(out[i], second[i], static_cast<uint32_t>(c.weight1));
    }
}

// ---- Texture stages ---------------------------------------------------------------------------------

uint32_t StageArg(uint8_t arg, uint32_t diffuse, uint32_t current, uint32_t texture, uint32_t factor) {
    uint32_t v = current;
    switch (arg & 0x0F) {
    case kArgDiffuse:
        v = diffuse;
        break;
    case kArgCurrent:
        v = current;
        break;
    case kArgTexture:
        v = texture;
        break;
    case kArgFactor:
        v = factor;
        break;
    default:
        break;
    }
    if (arg & kArgAlphaReplicate) v = (v >> 24) * 0x01010101u;
    if (arg & kArgComplement) v = ~v;
    return v;
}

uint32_t StageChannel(SoftStageOp op, uint32_t x, uint32_t y, uint32_t blendAlpha) {
    switch (op) {
    case SoftStageOp::Disable:
    case SoftStageOp::SelectArg1:
        return x;
    case SoftStageOp::SelectArg2:
        return y;
    case SoftStageOp::Modulate:
        return Mul255(x, y);
    case SoftStageOp::Modulate2x:
        return std::min(255u, 2 * Mul255(x, y));
    case SoftStageOp::Modulate4x:
        return std::min(255u, 4 * Mul255(x, y));
    case SoftStageOp::Add:
        return std::min(255u, x + y);
    case SoftStageOp::AddSigned:
        return static_cast<uint32_t>(std::clamp(static_cast<int>(x + y) - 128, 0, 255));
    case SoftStageOp::Subtract:
        return x > y ? x - y : 0;
    case SoftStageOp::BlendDiffuseAlpha:
    case SoftStageOp::BlendTextureAlpha:
    case SoftStageOp::BlendCurrentAlpha:
        return Mul255(x, blendAlpha) + Mul255(y, 255 - blendAlpha);
    }
    return x;
}

uint32_t RunStage(const SoftStageState &st, uint32_t diffuse, uint32_t current, uint32_t texture,
                  uint32_t factor) {
    auto blendAlpha = [&](SoftStageOp op) {
        if (op == SoftStageOp::BlendDiffuseAlpha) return diffuse >> 24;
        if (op == SoftStageOp::BlendTextureAlpha) return texture >> 24;
        return current >> 24;
    };
    const uint32_t c1 = StageArg(st.colorArg1, diffuse, current, texture, factor);
    const uint32_t c2 = StageArg(st.colorArg2, diffuse, current, texture, factor);
    const uint32_t ba = blendAlpha(st.colorOp);
    uint32_t out = 0;
    for (int s = 0; s < 24; s += 8)
        out |= StageChannel(st.colorOp, Channel(c1, s), Channel(c2, s), ba) << s;
    uint32_t alpha = current >> 24;
    if (st.alphaOp != SoftStageOp::Disable) {
        const uint32_t a1 = StageArg(st.alphaArg1, diffuse, current, texture, factor) >> 24;
        const uint32_t a2 = StageArg(st.alphaArg2, diffuse, current, texture, factor) >> 24;
        alpha = StageChannel(st.alphaOp, a1, a2, blendAlpha(st.alphaOp));
    }
    return out | alpha << 24;
}

bool IsTextureOrDiffusePair(uint8_t a, uint8_t b) {
    const bool aTex = a == kArgTexture, bTex = b == kArgTexture;
    const bool aCol = a == kArgCurrent || a == kArgDiffuse, bCol = b == kArgCurrent || b == kArgDiffuse;
    return (aTex && bCol) || (bTex && aCol);
}
// Stage 0 modulating the texture by the diffuse colour (alpha modulated too, or taken from the texture).
// Sets the colour to modulate by (alpha 255 when the texture's alpha is kept).
bool IsModulate(const SoftStageState &st, uint32_t diffuse, uint32_t &by) {
    if (st.colorOp != SoftStageOp::Modulate || !IsTextureOrDiffusePair(st.colorArg1, st.colorArg2))
        return false;
    if (st.alphaOp == SoftStageOp::Modulate && IsTextureOrDiffusePair(st.alphaArg1, st.alphaArg2)) {
        by = diffuse;
        return true;
    }
    if ((st.alphaOp == SoftStageOp::SelectArg1 && st.alphaArg1 == kArgTexture) ||
        (st.alphaOp == SoftStageOp::SelectArg2 && st.alphaArg2 == kArgTexture)) {
        by = diffuse | 0xFF000000u;
        return true;
    }
    return false;
}

// ---- Blending ---------------------------------------------------------------------------------------

uint32_t BlendFactor(SoftBlend f, uint32_t s, uint32_t d, int shift) {
    const uint32_t sa = s >> 24, da = d >> 24;
    switch (f) {
    case SoftBlend::Zero:
        return 0;
    case SoftBlend::One:
        return 255;
    case SoftBlend::SrcColor:
        return Channel(s, shift);
    case SoftBlend::InvSrcColor:
        return 255 - Channel(s, shift);
    case SoftBlend::SrcAlpha:
        return sa;
    case SoftBlend::InvSrcAlpha:
        return 255 - sa;
    case SoftBlend::DestAlpha:
        return da;
    case SoftBlend::InvDestAlpha:
        return 255 - da;
    case SoftBlend::DestColor:
        return Channel(d, shift);
    case SoftBlend::InvDestColor:
        return 255 - Channel(d, shift);
    case SoftBlend::SrcAlphaSat:
        return shift == 24 ? 255 : std::min(sa, 255 - da);
    }
    return 255;
}

uint32_t BlendPixel(SoftBlend sf, SoftBlend df, uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        const uint32_t v = Mul255(Channel(s, sh), BlendFactor(sf, s, d, sh)) +
                           Mul255(Channel(d, sh), BlendFactor(df, s, d, sh));
        out |= std::min(255u, v) << sh;
    }
    return out;
}

void BlendScalar(const Context &ctx, uint32_t *dst, const uint32_t *src, const uint32_t *mask, int n) {
    const SoftBlend sf = ctx.rs.srcBlend, df = ctx.rs.destBlend;
    for (int i = 0; i < n; ++i)
        if (!mask || mask[i]) dst[i] = BlendPixel(sf, df, src[i], dst[i]) | ctx.forcedAlpha;
}

// The factors the row kernels handle: 0, 1, source alpha and its inverse; -1 for the others.
int KernelFactor(SoftBlend b) {
    switch (b) {
    case SoftBlend::Zero:
        return SoftKernels::kZero;
    case SoftBlend::One:
        return SoftKernels::kOne;
    case SoftBlend::SrcAlpha:
        return SoftKernels::kSrcAlpha;
    case SoftBlend::InvSrcAlpha:
        return SoftKernels::kInvSrcAlpha;
    default:
        return -1;
    }
}

// The kernel factors of the context's blend (one and zero where blending is off); false where the kernels
// don't have them.
bool KernelFactors(const Context &ctx, SoftKernels::Factor &s, SoftKernels::Factor &d) {
    const bool blend = ctx.rs.blendEnable;
    const int ks = KernelFactor(blend ? ctx.rs.srcBlend : SoftBlend::One);
    const int kd = KernelFactor(blend ? ctx.rs.destBlend : SoftBlend::Zero);
    if (ks < 0 || kd < 0) return false;
    s = SoftKernels::Factor(ks);
    d = SoftKernels::Factor(kd);
    return true;
}

// The alpha test of a run: mask entries ~0 where the source's alpha passes; the count that pass. Greater
// and GreaterEqual, the functions pictures use, come down to one threshold on the alphas, in a loop the
// compiler vectorises.
int AlphaTest(SoftCompare func, uint8_t reference, const uint32_t *src, uint32_t *mask, int n) {
    int passed = 0;
    if (func == SoftCompare::GreaterEqual || func == SoftCompare::Greater) {
        const uint32_t threshold = uint32_t{reference} + (func == SoftCompare::Greater ? 1u : 0u);
        for (int i = 0; i < n; ++i) {
            const uint32_t ok = (src[i] >> 24) >= threshold ? ~0u : 0u;
            mask[i] = ok;
            passed += static_cast<int>(ok & 1u);
        }
        return passed;
    }
    for (int i = 0; i < n; ++i) {
        const bool ok = Compare(func, static_cast<float>(src[i] >> 24), static_cast<float>(reference));
        mask[i] = ok ? ~0u : 0u;
        passed += ok;
    }
    return passed;
}

void WriteSpan(const Context &ctx, uint32_t *dst, const uint32_t *src, const uint32_t *mask, int n) {
    SoftBlend sf = SoftBlend::One, df = SoftBlend::Zero;
    if (ctx.rs.blendEnable) {
        sf = ctx.rs.srcBlend;
        df = ctx.rs.destBlend;
    }
    if (sf == SoftBlend::One && df == SoftBlend::Zero && !mask && !ctx.forcedAlpha) {
        std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        return;
    }
    const int ks = KernelFactor(sf), kd = KernelFactor(df);
    if (ks >= 0 && kd >= 0) {
        SoftKernels::Blend(SoftKernels::Factor(ks), SoftKernels::Factor(kd), mask != nullptr)(dst, src, mask, n,
                                                                                              ctx.forcedAlpha);
        return;
    }
    Context opaque = ctx;
    opaque.rs.srcBlend = sf;
    opaque.rs.destBlend = df;
    BlendScalar(opaque, dst, src, mask, n);
}

// ---- The shared back end ----------------------------------------------------------------------------

// One run of at most kChunk pixels of a row, with what the front end (triangle, rectangle, line) found.
struct Span {
    int y, x, n;
    const uint32_t *tex[2] = {nullptr, nullptr}; // sampled texels per pixel; null: no texture (white)
    const uint32_t *diffuseArr = nullptr;        // per-pixel diffuse, or null for `diffuse`
    uint32_t diffuse = 0xFFFFFFFFu;
    const uint32_t *specular = nullptr; // per-pixel specular to add, or null
    float z = 0, dz = 0;
};

void Fill(uint32_t *buf, int n, uint32_t v) {
    std::fill(buf, buf + n, v);
}

void ShadeWrite(const Context &ctx, const Span &sp) {
    const int n = sp.n;
    uint32_t buf[kChunk];
    const uint32_t *src = buf;
    const SoftStageState &s0 = ctx.stage[0];
    const bool s0on = s0.colorOp != SoftStageOp::Disable;
    const uint32_t factor = ctx.rs.textureFactor;
    uint32_t by = 0;
    const bool alphaTest = ctx.rs.alphaTestEnable && ctx.rs.alphaFunc != SoftCompare::Always;
    const bool depthTest = ctx.rs.depthEnable && ctx.depth;
    if (s0on && sp.tex[0] && !sp.diffuseArr && !ctx.stage1 && !sp.specular && !alphaTest && !depthTest &&
        IsModulate(s0, sp.diffuse, by) && by != 0xFFFFFFFFu) {
        // Tinted texels straight into the blend, one pass over the row.
        SoftKernels::Factor ks, kd;
        if (KernelFactors(ctx, ks, kd)) {
            SoftKernels::TintBlend(ks, kd)(ctx.color + static_cast<size_t>(sp.y) * ctx.width + sp.x,
                                           sp.tex[0], n, by, ctx.forcedAlpha);
            return;
        }
    }
    if (!s0on) {
        if (sp.diffuseArr)
            src = sp.diffuseArr;
        else
            Fill(buf, n, sp.diffuse);
    } else if (!sp.diffuseArr && IsModulate(s0, sp.diffuse, by)) {
        if (!sp.tex[0])
            Fill(buf, n, ModulatePixel(0xFFFFFFFFu, by));
        else if (by == 0xFFFFFFFFu)
            src = sp.tex[0];
        else
            SoftKernels::Modulate(sp.tex[0], buf, n, by);
    } else {
        for (int i = 0; i < n; ++i) {
            const uint32_t d = sp.diffuseArr ? sp.diffuseArr[i] : sp.diffuse;
            buf[i] = RunStage(s0, d, d, sp.tex[0] ? sp.tex[0][i] : 0xFFFFFFFFu, factor);
        }
    }
    if (ctx.stage1 && s0on) {
        for (int i = 0; i < n; ++i) {
            const uint32_t d = sp.diffuseArr ? sp.diffuseArr[i] : sp.diffuse;
            buf[i] = RunStage(ctx.stage[1], d, src[i], sp.tex[1] ? sp.tex[1][i] : 0xFFFFFFFFu, factor);
        }
        src = buf;
    }
    if (sp.specular) {
        for (int i = 0; i < n; ++i)
            buf[i] = AddSaturateRgb(src[i], sp.specular[i]);
        src = buf;
    }

    // The alpha test pictures use (a threshold) and a blend the kernels have: one pass, no mask.
    SoftKernels::Factor ks, kd;
    if (alphaTest && !depthTest && ctx.fastPaths &&
        (ctx.rs.alphaFunc == SoftCompare::GreaterEqual || ctx.rs.alphaFunc == SoftCompare::Greater) &&
        KernelFactors(ctx, ks, kd)) {
        const uint32_t threshold =
            uint32_t{ctx.rs.alphaRef} + (ctx.rs.alphaFunc == SoftCompare::Greater ? 1u : 0u);
        SoftKernels::AlphaTestBlend(ks, kd)(ctx.color + static_cast<size_t>(sp.y) * ctx.width + sp.x, src, n,
                                            threshold, ctx.forcedAlpha);
        return;
    }
    uint32_t maskBuf[kChunk];
    const uint32_t *mask = nullptr;
    int passed = n;
    if (alphaTest) {
        passed = AlphaTest(ctx.rs.alphaFunc, ctx.rs.alphaRef, src, maskBuf, n);
        mask = maskBuf;
    }
    if (depthTest) {
        float *zrow = ctx.depth + static_cast<size_t>(sp.y) * ctx.depthPitch + sp.x;
        const bool write = ctx.rs.depthWrite;
        passed = 0;
        for (int i = 0; i < n; ++i) {
            if (mask && !maskBuf[i]) continue;
            const float z = sp.z + sp.dz * static_cast<float>(i);
            const bool ok = Compare(ctx.rs.depthFunc, z, zrow[i]);
            if (ok && write) zrow[i] = z;
            maskBuf[i] = ok ? ~0u : 0u;
            passed += ok;
        }
        mask = maskBuf;
    }
    if (passed == 0) return;
    if (passed == n) mask = nullptr;
    WriteSpan(ctx, ctx.color + static_cast<size_t>(sp.y) * ctx.width + sp.x, src, mask, n);
}

bool StageSamples(const Context &ctx, int stage) {
    if (stage == 1 && !ctx.stage1) return false;
    return ctx.stage[stage].colorOp != SoftStageOp::Disable && ctx.tex[stage].levels > 0;
}

int CoordSet(const Context &ctx, int stage) {
    return std::min<int>(ctx.stage[stage].texCoordIndex, 1);
}

// How the runs of a rectangle or a one-coloured triangle reach the target when nothing but the blend acts
// per pixel: the texels, tinted or not, go straight through one kernel, chosen once for the primitive
// rather than by ShadeWrite for every run. `kind` 0: through ShadeWrite.
struct RowPlan {
    int kind = 0; // 1 copy, 2 blend, 3 tinted blend
    uint32_t tint = 0;
    SoftKernels::BlendFn blend = nullptr;
    SoftKernels::TintBlendFn tinted = nullptr;

    // One row of n texels through the plan's kernel (kind 1 to 3).
    void Write(const Context &ctx, uint32_t *dst, const uint32_t *src, int n) const {
        if (kind == 1)
            std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        else if (kind == 2)
            blend(dst, src, nullptr, n, ctx.forcedAlpha);
        else
            tinted(dst, src, n, tint, ctx.forcedAlpha);
    }
};

RowPlan PlanRows(const Context &ctx, uint32_t diffuse, bool specular) {
    RowPlan plan;
    const SoftStageState &s0 = ctx.stage[0];
    if (s0.colorOp == SoftStageOp::Disable || ctx.stage1 || specular) return plan;
    if (ctx.rs.alphaTestEnable && ctx.rs.alphaFunc != SoftCompare::Always) return plan;
    if (ctx.rs.depthEnable && ctx.depth) return plan;
    uint32_t by = 0;
    if (!IsModulate(s0, diffuse, by)) return plan;
    SoftKernels::Factor ks, kd;
    if (!KernelFactors(ctx, ks, kd)) return plan;
    plan.tint = by;
    if (by != 0xFFFFFFFFu) {
        plan.kind = 3;
        plan.tinted = SoftKernels::TintBlend(ks, kd);
    } else if (ks == SoftKernels::kOne && kd == SoftKernels::kZero && !ctx.forcedAlpha) {
        plan.kind = 1;
    } else {
        plan.kind = 2;
        plan.blend = SoftKernels::Blend(ks, kd, false);
    }
    return plan;
}

// ---- Triangles --------------------------------------------------------------------------------------

struct Plane {
    float a = 0, dx = 0, dy = 0; // value at the reference point and its slopes
};

struct TriSetup {
    float x0, y0;
    bool persp;
    Plane z, q;
    Plane c[4], s[3], t[4];
    bool constColor;
    uint32_t color, specularColor;
    RowPlan plan; // for one-coloured triangles
    float lod[2];
    bool perSpanLod[2];

    float At(const Plane &p, float x, float y) const { return p.a + p.dx * (x - x0) + p.dy * (y - y0); }
};

Plane MakePlane(float a0, float a1, float a2, float ex1, float ey1, float ex2, float ey2, float invArea) {
    Plane p;
    p.a = a0;
    p.dx = ((a1 - a0) * ey2 - (a2 - a0) * ey1) * invArea;
    p.dy = ((a2 - a0) * ex1 - (a1 - a0) * ex2) * invArea;
    return p;
}

float LodFromDerivatives(float dudx, float dvdx, float dudy, float dvdy) {
    const float rho = std::max(dudx * dudx + dvdx * dvdx, dudy * dudy + dvdy * dvdy);
    return rho > 0 ? 0.5f * std::log2(rho) : -100.0f;
}

void ShadeTriangleRow(const Context &ctx, const TriSetup &ts, int y, int xl, int xr) {
    const float fy = static_cast<float>(y);
    float u[2][kChunk], v[2][kChunk];
    uint32_t texels[2][kChunk], colors[kChunk], speculars[kChunk];
    for (int x = xl; x <= xr; x += kChunk) {
        const int n = std::min(kChunk, xr - x + 1);
        const float fx = static_cast<float>(x);
        Span sp;
        sp.y = y;
        sp.x = x;
        sp.n = n;
        sp.z = ts.At(ts.z, fx, fy);
        sp.dz = ts.z.dx;
        float qv[kChunk];
        if (ts.persp) {
            const float q0 = ts.At(ts.q, fx, fy);
            for (int i = 0; i < n; ++i) {
                const float q = q0 + ts.q.dx * static_cast<float>(i);
                qv[i] = q != 0 ? 1.0f / q : 0.0f;
            }
        }
        auto eval = [&](const Plane &p, float *out) {
            const float a = ts.At(p, fx, fy);
            if (ts.persp) {
                for (int i = 0; i < n; ++i)
                    out[i] = (a + p.dx * static_cast<float>(i)) * qv[i];
            } else {
                for (int i = 0; i < n; ++i)
                    out[i] = a + p.dx * static_cast<float>(i);
            }
        };
        for (int st = 0; st < 2; ++st) {
            if (!StageSamples(ctx, st)) continue;
            const int set = CoordSet(ctx, st);
            sp.tex[st] = texels[st];
            if (!ts.persp) {
                const Plane &pu = ts.t[set * 2], &pv = ts.t[set * 2 + 1];
                if (const uint32_t *got =
                        SampleStageAffine(ctx, st, ts.At(pu, fx, fy), pu.dx, ts.At(pv, fx, fy), pv.dx, n,
                                          ts.lod[st], texels[st])) {
                    sp.tex[st] = got;
                    continue;
                }
            }
            eval(ts.t[set * 2], u[st]);
            eval(ts.t[set * 2 + 1], v[st]);
            float lod = ts.lod[st];
            if (ts.perSpanLod[st]) {
                // Derivatives of u = U / Q at the middle of the run.
                const float mx = fx + static_cast<float>(n) * 0.5f;
                const float q = ts.At(ts.q, mx, fy);
                const Plane &pu = ts.t[set * 2], &pv = ts.t[set * 2 + 1];
                const float uu = ts.At(pu, mx, fy) / q, vv = ts.At(pv, mx, fy) / q;
                const TextureView &tv = ctx.tex[st];
                const float w = static_cast<float>(tv.w[0]), h = static_cast<float>(tv.h[0]);
                lod = LodFromDerivatives((pu.dx - uu * ts.q.dx) / q * w, (pv.dx - vv * ts.q.dx) / q * h,
                                         (pu.dy - uu * ts.q.dy) / q * w, (pv.dy - vv * ts.q.dy) / q * h);
            }
            SampleStage(ctx, st, u[st], v[st], n, lod, texels[st]);
        }
        if (ts.plan.kind != 0 && sp.tex[0]) {
            ts.plan.Write(ctx, ctx.color + static_cast<size_t>(y) * ctx.width + x, sp.tex[0], n);
            continue;
        }
        if (ts.constColor) {
            sp.diffuse = ts.color;
            if (ctx.specular && ts.specularColor) {
                Fill(speculars, n, ts.specularColor);
                sp.specular = speculars;
            }
        } else {
            float ch[4][kChunk];
            for (int k = 0; k < 4; ++k)
                eval(ts.c[k], ch[k]);
            for (int i = 0; i < n; ++i) {
                const float c[4] = {ch[0][i], ch[1][i], ch[2][i], ch[3][i]};
                colors[i] = PackColor(c);
            }
            sp.diffuseArr = colors;
            if (ctx.specular) {
                for (int k = 0; k < 3; ++k)
                    eval(ts.s[k], ch[k]);
                for (int i = 0; i < n; ++i) {
                    const float c[4] = {ch[0][i], ch[1][i], ch[2][i], 0};
                    speculars[i] = PackColor(c);
                }
                sp.specular = speculars;
            }
        }
        ShadeWrite(ctx, sp);
    }
}

// As ShadeTriangleRow for a triangle with no perspective whose plan sends its texels straight through
// one kernel: each run of the row sampled and written, nothing else worked out.
void PlannedTriangleRow(const Context &ctx, const TriSetup &ts, int y, int xl, int xr) {
    const float fy = static_cast<float>(y);
    const int set = CoordSet(ctx, 0);
    const Plane &pu = ts.t[set * 2], &pv = ts.t[set * 2 + 1];
    uint32_t *target = ctx.color + static_cast<size_t>(y) * ctx.width;
    uint32_t texels[kChunk];
    for (int x = xl; x <= xr; x += kChunk) {
        const int n = std::min(kChunk, xr - x + 1);
        const float fx = static_cast<float>(x);
        if (const uint32_t *got =
                SampleStageAffine(ctx, 0, ts.At(pu, fx, fy), pu.dx, ts.At(pv, fx, fy), pv.dx, n, ts.lod[0], texels))
            ts.plan.Write(ctx, target + x, got, n);
        else
            ShadeTriangleRow(ctx, ts, y, x, x + n - 1);
    }
}

struct Edge {
    int64_t dx, dy, x0, y0;
    int64_t bias;
};

} // namespace

namespace {

// Draws a convex polygon of three or four corners (in order, either winding) whose attributes lie on one
// plane, taken through its first three corners once they wind clockwise. Each row is one run between the
// polygon's edges.
void DrawConvex(const Context &ctx, const Vertex *const corners[], int n) {
    const Vertex *v[4];
    int64_t X[4], Y[4];
    for (int i = 0; i < n; ++i) {
        v[i] = corners[i];
        if (!(std::fabs(v[i]->x) < 1.0e6f && std::fabs(v[i]->y) < 1.0e6f)) return;
        X[i] = Snap(v[i]->x);
        Y[i] = Snap(v[i]->y);
    }
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (area == 0) return;
    // Positive area: clockwise on a y-down screen.
    if (ctx.rs.cull == SoftCull::Clockwise && area > 0) return;
    if (ctx.rs.cull == SoftCull::CounterClockwise && area < 0) return;
    if (area < 0) {
        // The other way round, keeping the first corner.
        for (int i = 1, j = n - 1; i < j; ++i, --j) {
            std::swap(v[i], v[j]);
            std::swap(X[i], X[j]);
            std::swap(Y[i], Y[j]);
        }
        area = -area;
    }

    int64_t minY = Y[0], maxY = Y[0], minX = X[0], maxX = X[0];
    for (int i = 1; i < n; ++i) {
        minY = std::min(minY, Y[i]);
        maxY = std::max(maxY, Y[i]);
        minX = std::min(minX, X[i]);
        maxX = std::max(maxX, X[i]);
    }
    const int yStart = static_cast<int>(std::max<int64_t>(ctx.clipTop, CeilDiv(minY, kSub)));
    const int yEnd = static_cast<int>(std::min<int64_t>(ctx.clipBottom - 1, FloorDiv(maxY, kSub)));
    const int xMin = static_cast<int>(std::max<int64_t>(ctx.clipLeft, CeilDiv(minX, kSub)));
    const int xMax = static_cast<int>(std::min<int64_t>(ctx.clipRight - 1, FloorDiv(maxX, kSub)));
    if (yStart > yEnd || xMin > xMax) return;

    Edge e[4];
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        e[i].dx = X[j] - X[i];
        e[i].dy = Y[j] - Y[i];
        e[i].x0 = X[i];
        e[i].y0 = Y[i];
        const bool topLeft = (e[i].dy == 0 && e[i].dx > 0) || e[i].dy < 0;
        e[i].bias = topLeft ? 0 : 1;
    }

    TriSetup ts;
    float fx[3], fy[3];
    for (int i = 0; i < 3; ++i) {
        fx[i] = static_cast<float>(X[i]) / kSub;
        fy[i] = static_cast<float>(Y[i]) / kSub;
    }
    ts.x0 = fx[0];
    ts.y0 = fy[0];
    const float ex1 = fx[1] - fx[0], ey1 = fy[1] - fy[0], ex2 = fx[2] - fx[0], ey2 = fy[2] - fy[0];
    const float invArea = 1.0f / (ex1 * ey2 - ex2 * ey1);
    auto plane = [&](float a0, float a1, float a2) {
        return MakePlane(a0, a1, a2, ex1, ey1, ex2, ey2, invArea);
    };
    const float r0 = v[0]->rhw;
    ts.persp = std::fabs(v[1]->rhw - r0) > 1e-6f * std::fabs(r0) ||
               std::fabs(v[2]->rhw - r0) > 1e-6f * std::fabs(r0);
    const float w[3] = {ts.persp ? v[0]->rhw : 1.0f, ts.persp ? v[1]->rhw : 1.0f,
                        ts.persp ? v[2]->rhw : 1.0f};
    ts.z = plane(v[0]->z, v[1]->z, v[2]->z);
    ts.q = plane(w[0], w[1], w[2]);
    for (int k = 0; k < 4; ++k)
        ts.t[k] = plane(v[0]->t[k] * w[0], v[1]->t[k] * w[1], v[2]->t[k] * w[2]);
    ts.constColor = std::memcmp(v[0]->c, v[1]->c, sizeof v[0]->c) == 0 &&
                    std::memcmp(v[0]->c, v[2]->c, sizeof v[0]->c) == 0 &&
                    std::memcmp(v[0]->s, v[1]->s, sizeof v[0]->s) == 0 &&
                    std::memcmp(v[0]->s, v[2]->s, sizeof v[0]->s) == 0;
    if (ts.constColor) {
        ts.color = PackColor(v[0]->c);
        const float sc[4] = {v[0]->s[0], v[0]->s[1], v[0]->s[2], 0};
        ts.specularColor = PackColor(sc);
        if (ctx.fastPaths && StageSamples(ctx, 0))
            ts.plan = PlanRows(ctx, ts.color, ctx.specular && ts.specularColor);
    } else {
        for (int k = 0; k < 4; ++k)
            ts.c[k] = plane(v[0]->c[k] * w[0], v[1]->c[k] * w[1], v[2]->c[k] * w[2]);
        for (int k = 0; k < 3; ++k)
            ts.s[k] = plane(v[0]->s[k] * w[0], v[1]->s[k] * w[1], v[2]->s[k] * w[2]);
    }
    for (int st = 0; st < 2; ++st) {
        ts.lod[st] = 0;
        ts.perSpanLod[st] = false;
        if (!StageSamples(ctx, st) || !NeedsLod(ctx.tex[st], ctx.stage[st])) continue;
        if (ts.persp) {
            ts.perSpanLod[st] = true;
            continue;
        }
        const int set = CoordSet(ctx, st);
        const float tw = static_cast<float>(ctx.tex[st].w[0]), th = static_cast<float>(ctx.tex[st].h[0]);
        ts.lod[st] = LodFromDerivatives(ts.t[set * 2].dx * tw, ts.t[set * 2 + 1].dx * th,
                                        ts.t[set * 2].dy * tw, ts.t[set * 2 + 1].dy * th);
    }

    // Each edge bounds the row by floor((c - bias) / (|dy| kSub)), c = dx (py - y0) + dy x0 growing by
    // dx kSub a row: the quotient and remainder are stepped, so rows need no division and give exactly
    // what dividing would. Edges going up bound the row on the left, edges going down on the right; a
    // horizontal edge leaves no pixel of a row whose c is below its bias.
    struct Walk {
        int64_t q, r, dq, dr, d;
        void Step() {
            q += dq;
            r += dr;
            const bool carry = r >= d;
            q += carry;
            r -= carry ? d : 0;
        }
    };
    struct Flat {
        int64_t c, dc, bias;
    };
    Walk left[4], right[4];
    Flat flat[4];
    int lefts = 0, rights = 0, flats = 0;
    const int64_t py0 = static_cast<int64_t>(yStart) * kSub;
    for (int i = 0; i < n; ++i) {
        const Edge &ed = e[i];
        const int64_t c = ed.dx * (py0 - ed.y0) + ed.dy * ed.x0, dc = ed.dx * kSub;
        if (ed.dy == 0) {
            flat[flats++] = {c, dc, ed.bias};
            continue;
        }
        Walk &w = ed.dy < 0 ? left[lefts++] : right[rights++];
        w.d = (ed.dy < 0 ? -ed.dy : ed.dy) * kSub;
        w.q = FloorDiv(c - ed.bias, w.d);
        w.r = c - ed.bias - w.q * w.d;
        w.dq = FloorDiv(dc, w.d);
        w.dr = dc - w.dq * w.d;
    }
    // A one-coloured affine triangle whose texels go straight through one kernel: its rows skip the
    // general shading.
    const bool planned = ts.plan.kind != 0 && !ts.persp;
    for (int y = yStart; y <= yEnd; ++y) {
        int64_t lo = xMin, hi = xMax;
        bool empty = false;
        for (int k = 0; k < flats; ++k) {
            empty |= flat[k].c < flat[k].bias;
            flat[k].c += flat[k].dc;
        }
        for (int k = 0; k < lefts; ++k) {
            lo = std::max(lo, -left[k].q);
            left[k].Step();
        }
        for (int k = 0; k < rights; ++k) {
            hi = std::min(hi, right[k].q);
            right[k].Step();
        }
        if (empty || lo > hi) continue;
        // The row further down spans about as much as this one.
        if (y + kAheadRows <= yEnd) WantRow(ctx, y + kAheadRows, static_cast<int>(lo), static_cast<int>(hi) + 1);
        if (planned)
            PlannedTriangleRow(ctx, ts, y, static_cast<int>(lo), static_cast<int>(hi));
        else
            ShadeTriangleRow(ctx, ts, y, static_cast<int>(lo), static_cast<int>(hi));
    }
}

} // namespace

void DrawTriangle(const Context &ctx, const Vertex &a, const Vertex &b, const Vertex &c) {
    const Vertex *const v[3] = {&a, &b, &c};
    DrawConvex(ctx, v, 3);
}

void DrawQuad(const Context &ctx, const Vertex q[4]) {
    const Vertex *const v[4] = {&q[0], &q[1], &q[2], &q[3]};
    DrawConvex(ctx, v, 4);
}

// ---- Screen-aligned rectangles ----------------------------------------------------------------------

namespace {

float RectLod(const Context &ctx, const Rect &r) {
    const TextureView &tv = ctx.tex[0];
    if (!NeedsLod(tv, ctx.stage[0])) return 0;
    const float du = std::fabs(r.u1 - r.u0) / r.width * static_cast<float>(tv.w[0]);
    const float dv = std::fabs(r.v1 - r.v0) / r.height * static_cast<float>(tv.h[0]);
    return LodFromDerivatives(du, 0, 0, dv);
}

// NearestTap of the rows y .. y + m - 1 of a rectangle whose texture coordinate is v0 + dv (row - top),
// four rows a step where SSE2 is there: the same arithmetic in the same order, so the same taps.
void NearestRows(float v0, float dv, float top, int y, int m, int size, SoftAddress mode, int *out) {
    int k = 0;
#if defined(__SSE2__)
    const __m128 v0v = _mm_set1_ps(v0), dvv = _mm_set1_ps(dv), topv = _mm_set1_ps(top);
    const __m128 sizev = _mm_set1_ps(static_cast<float>(size));
    const __m128 lo = _mm_set1_ps(-4.0e6f), hi = _mm_set1_ps(4.0e6f);
    for (; k + 4 <= m; k += 4) {
        const __m128 row = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(y + k), _mm_setr_epi32(0, 1, 2, 3)));
        const __m128 v = _mm_add_ps(v0v, _mm_mul_ps(dvv, _mm_sub_ps(row, topv)));
        // max gives its second operand for a NaN, as NearestTap pins a NaN to the low end.
        const __m128 f = _mm_min_ps(_mm_max_ps(_mm_mul_ps(v, sizev), lo), hi);
        const __m128i t = _mm_cvttps_epi32(f);
        const __m128i floor = _mm_add_epi32(t, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(t), f)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + k), floor);
        for (int j = 0; j < 4; ++j)
            out[k + j] = Address(out[k + j], size, mode);
    }
#endif
    for (; k < m; ++k)
        out[k] = NearestTap(v0 + dv * (static_cast<float>(y + k) - top), size, mode);
}

// A linear tap that falls on a texel centre samples one texel; say so, so rows can be copied.
Tap Settle(Tap t) {
    return t.w == 0 ? Tap{t.i0, t.i0, 0} : t;
}

// The texel columns a rectangle's pixels sample. Rectangles of one batch usually share them (same size,
// same texture coordinates, same sub-pixel offset), so the last sets are kept and reused (ColumnSets).
struct Columns {
    // What the columns depend on.
    float u0 = 0, du = 0, offset = 0;
    int n = -1, size = 0;
    bool linear = false;
    SoftAddress mode = SoftAddress::Wrap;
    // The columns.
    std::vector<int> first, second, weight;
    bool blends = false;    // some column blends two texels
    bool contiguous = false; // consecutive texels: rows are read in place
    bool step = false;       // consecutive texels, one weight, and the texel after the last in the level

    bool Matches(float u0_, float du_, float offset_, int n_, int size_, bool linear_, SoftAddress mode_) const {
        return n_ == n && u0_ == u0 && du_ == du && offset_ == offset && size_ == size && linear_ == linear &&
               mode_ == mode;
    }
    void Make(float u0_, float du_, float offset_, int n_, int size_, bool linear_, SoftAddress mode_) {
        u0 = u0_, du = du_, offset = offset_, n = n_, size = size_, linear = linear_, mode = mode_;
        first.resize(static_cast<size_t>(n));
        second.resize(static_cast<size_t>(n));
        weight.resize(static_cast<size_t>(n));
        blends = false;
        for (int i = 0; i < n; ++i) {
            const float u = u0 + du * (static_cast<float>(i) + offset);
            if (linear) {
                const Tap t = Settle(LinearTap(u, size, mode));
                first[i] = t.i0;
                second[i] = t.i1;
                weight[i] = t.w;
                blends = blends || t.w != 0;
            } else {
                first[i] = NearestTap(u, size, mode);
            }
        }
        contiguous = !blends;
        for (int i = 1; i < n && contiguous; ++i)
            contiguous = first[i] == first[0] + i;
        // The pixels of a picture drawn at its own size between texel centres all blend a texel with the
        // next at one weight.
        step = linear && n > 0 && first[0] >= 0 && first[0] + n < size;
        for (int i = 0; i < n && step; ++i)
            step = first[i] == first[0] + i && weight[i] == weight[0] &&
                   (weight[0] == 0 || second[i] == first[i] + 1);
    }
};

// The last few sets of columns a thread made. A band draws the pieces of a tiled backdrop one after
// another, and the next band the same pieces again: with one set kept, every piece would make its
// columns anew in every band.
struct ColumnSets {
    static constexpr int kSets = 4;
    Columns sets[kSets];
    int next = 0;

    const Columns &Get(float u0, float du, float offset, int n, int size, bool linear, SoftAddress mode) {
        for (const Columns &c : sets)
            if (c.Matches(u0, du, offset, n, size, linear, mode)) return c;
        Columns &c = sets[next];
        next = (next + 1) % kSets;
        c.Make(u0, du, offset, n, size, linear, mode);
        return c;
    }
};

void DrawRectRows(const Context &ctx, const Rect &r, int top, int bottom) {
    const int n = r.x1 - r.x0;
    const bool textured = StageSamples(ctx, 0);
    static thread_local ColumnSets columnSets;
    static const Columns kNoColumns;
    const Columns *chosen = &kNoColumns;
    const uint32_t *bits = nullptr;
    int tw = 0, th = 0;
    bool linear = false; // the chosen level is filtered linearly
    const SoftStageState &st = ctx.stage[0];
    if (textured) {
        const TextureView &tv = ctx.tex[0];
        const LevelChoice c = ChooseLevel(tv, st, RectLod(ctx, r));
        bits = tv.bits[c.level0];
        tw = tv.w[c.level0];
        th = tv.h[c.level0];
        linear = c.filter == SoftFilter::Linear;
        chosen = &columnSets.Get(r.u0, (r.u1 - r.u0) / r.width, static_cast<float>(r.x0) - r.left, n, tw, linear,
                                 st.addressU);
    }
    const Columns &cols = *chosen;
    const bool specular = ctx.specular && r.specularColor;
    const RowPlan plan = textured ? PlanRows(ctx, r.color, specular) : RowPlan{};
    const float dv = (r.v1 - r.v0) / r.height;
    const int yFrom = std::max(r.y0, top), yTo = std::min(r.y1, bottom);
    if (textured && !linear && plan.kind != 0 && cols.contiguous) {
        // Texels straight through one kernel a row: the rows' texel rows are found first, apart from
        // the kernels, so that finding them does not wait on the rows written before.
        const uint32_t *from = bits + cols.first[0];
        int texelRow[64];
        for (int y = yFrom; y < yTo; y += 64) {
            const int m = std::min(64, yTo - y);
            NearestRows(r.v0, dv, r.top, y, m, th, st.addressV, texelRow);
            for (int k = 0; k < m; ++k) {
                if (y + k + kAheadRows < yTo) WantRow(ctx, y + k + kAheadRows, r.x0, r.x1);
                plan.Write(ctx, ctx.color + static_cast<size_t>(y + k) * ctx.width + r.x0,
                           from + static_cast<size_t>(texelRow[k]) * tw, n);
            }
        }
        return;
    }
    uint32_t texels[kChunk], speculars[kChunk];
    for (int y = yFrom; y < yTo; ++y) {
        const uint32_t *row0 = nullptr, *row1 = nullptr;
        int wy = 0;
        if (textured) {
            const float v = r.v0 + dv * (static_cast<float>(y) - r.top);
            if (linear) {
                const Tap t = Settle(LinearTap(v, th, st.addressV));
                row0 = bits + static_cast<size_t>(t.i0) * tw;
                row1 = bits + static_cast<size_t>(t.i1) * tw;
                wy = t.w;
            } else {
                row0 = bits + static_cast<size_t>(NearestTap(v, th, st.addressV)) * tw;
            }
        }
        uint32_t *target = ctx.color + static_cast<size_t>(y) * ctx.width;
        if (y + kAheadRows < yTo) WantRow(ctx, y + kAheadRows, r.x0, r.x1);
        if (plan.kind != 0 && cols.contiguous && wy == 0) {
            plan.Write(ctx, target + r.x0, row0 + cols.first[0], n);
            continue;
        }
        for (int x = r.x0; x < r.x1; x += kChunk) {
            const int m = std::min(kChunk, r.x1 - x);
            const int off = x - r.x0;
            Span sp;
            sp.y = y;
            sp.x = x;
            sp.n = m;
            sp.diffuse = r.color;
            sp.z = r.z;
            if (specular) {
                Fill(speculars, m, r.specularColor);
                sp.specular = speculars;
            }
            if (textured) {
                if (cols.step && (cols.blends || wy != 0) && ctx.fastPaths) {
                    SoftKernels::BilinearStep(row0 + cols.first[off], row1 + cols.first[off],
                                              static_cast<uint32_t>(cols.weight[0]),
                                              static_cast<uint32_t>(wy), m, texels);
                    sp.tex[0] = texels;
                } else if (cols.blends || wy != 0) {
                    // Only a linear filter blends texels, so the columns carry second texels and weights.
                    const int *c0 = cols.first.data() + off, *c1 = cols.second.data() + off;
                    const int *cw = cols.weight.data() + off;
                    for (int i = SoftKernels::BilinearColumns(row0, row1, c0, c1, cw, static_cast<uint32_t>(wy), m, texels);
                         i < m; ++i) {
                        texels[i] = Bilinear4(row0[c0[i]], row0[c1[i]], row1[c0[i]], row1[c1[i]],
                                              static_cast<uint32_t>(cw[i]), static_cast<uint32_t>(wy));
                    }
                    sp.tex[0] = texels;
                } else if (cols.contiguous) {
                    sp.tex[0] = row0 + cols.first[0] + off;
                } else {
                    for (int i = 0; i < m; ++i)
                        texels[i] = row0[cols.first[off + i]];
                    sp.tex[0] = texels;
                }
            }
            if (plan.kind != 0 && sp.tex[0] != nullptr) {
                plan.Write(ctx, target + x, sp.tex[0], m);
                continue;
            }
            ShadeWrite(ctx, sp);
        }
    }
}

} // namespace

bool MakeQuadPair(const Context &ctx, const Vertex *const first[3], const Vertex *const second[3], Rect &r,
                  bool &visible) {
    visible = false;
    if (!ctx.fastPaths || ctx.stage1) return false;
    const Vertex *all[6] = {first[0], first[1], first[2], second[0], second[1], second[2]};
    const Vertex *corner[4];
    int cornerCount = 0, index[6];
    for (int i = 0; i < 6; ++i) {
        int found = -1;
        for (int k = 0; k < cornerCount; ++k) {
            if (corner[k]->x == all[i]->x && corner[k]->y == all[i]->y) {
                if (std::memcmp(corner[k], all[i], sizeof(Vertex)) != 0) return false;
                found = k;
                break;
            }
        }
        if (found < 0) {
            if (cornerCount == 4) return false;
            found = cornerCount;
            corner[cornerCount++] = all[i];
        }
        index[i] = found;
    }
    if (cornerCount != 4) return false;
    // Each triangle uses three different corners and the two share a diagonal.
    if (index[0] == index[1] || index[1] == index[2] || index[0] == index[2]) return false;
    if (index[3] == index[4] || index[4] == index[5] || index[3] == index[5]) return false;
    int shared[2], sharedCount = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 3; j < 6; ++j)
            if (index[i] == index[j] && sharedCount < 2) shared[sharedCount++] = index[i];
    if (sharedCount != 2) return false;
    const Vertex &d0 = *corner[shared[0]], &d1 = *corner[shared[1]];
    if (d0.x == d1.x || d0.y == d1.y) return false;
    const float xa = std::min(d0.x, d1.x), xb = std::max(d0.x, d1.x);
    const float ya = std::min(d0.y, d1.y), yb = std::max(d0.y, d1.y);
    const Vertex *tl = nullptr, *tr = nullptr, *bl = nullptr, *br = nullptr;
    for (const Vertex *c : corner) {
        if (c->x != xa && c->x != xb) return false;
        if (c->y != ya && c->y != yb) return false;
        (c->x == xa ? (c->y == ya ? tl : bl) : (c->y == ya ? tr : br)) = c;
    }
    if (!tl || !tr || !bl || !br) return false;
    for (const Vertex *c : corner) {
        if (c->rhw != tl->rhw) return false;
        if (std::memcmp(c->c, tl->c, sizeof tl->c) != 0 || std::memcmp(c->s, tl->s, sizeof tl->s) != 0)
            return false;
        if ((ctx.rs.depthEnable) && c->z != tl->z) return false;
    }
    const bool textured = StageSamples(ctx, 0);
    const int set = textured ? CoordSet(ctx, 0) : 0;
    const int ui = set * 2, vi = set * 2 + 1;
    if (textured) {
        if (tl->t[ui] != bl->t[ui] || tr->t[ui] != br->t[ui]) return false;
        if (tl->t[vi] != tr->t[vi] || bl->t[vi] != br->t[vi]) return false;
    }
    // Winding: both triangles must agree, and culling removes both or neither.
    auto wind = [](const Vertex *const t[3]) {
        const double a = (static_cast<double>(t[1]->x) - t[0]->x) * (static_cast<double>(t[2]->y) - t[0]->y) -
                         (static_cast<double>(t[2]->x) - t[0]->x) * (static_cast<double>(t[1]->y) - t[0]->y);
        return a > 0 ? 1 : (a < 0 ? -1 : 0);
    };
    const int w0 = wind(first), w1 = wind(second);
    if (w0 != w1 || w0 == 0) return false;
    if ((ctx.rs.cull == SoftCull::Clockwise && w0 > 0) ||
        (ctx.rs.cull == SoftCull::CounterClockwise && w0 < 0))
        return true;
    if (!(std::fabs(xa) < 1.0e6f && std::fabs(xb) < 1.0e6f && std::fabs(ya) < 1.0e6f &&
          std::fabs(yb) < 1.0e6f))
        return true;

    const int64_t XA = Snap(xa), XB = Snap(xb), YA = Snap(ya), YB = Snap(yb);
    if (XA == XB || YA == YB) return true;
    r.x0 = static_cast<int>(std::max<int64_t>(ctx.clipLeft, CeilDiv(XA, kSub)));
    r.x1 = static_cast<int>(std::min<int64_t>(ctx.clipRight, CeilDiv(XB, kSub)));
    r.y0 = static_cast<int>(std::max<int64_t>(ctx.clipTop, CeilDiv(YA, kSub)));
    r.y1 = static_cast<int>(std::min<int64_t>(ctx.clipBottom, CeilDiv(YB, kSub)));
    if (r.x0 >= r.x1 || r.y0 >= r.y1) return true;
    r.left = static_cast<float>(XA) / kSub;
    r.top = static_cast<float>(YA) / kSub;
    r.width = static_cast<float>(XB - XA) / kSub;
    r.height = static_cast<float>(YB - YA) / kSub;
    r.u0 = tl->t[ui];
    r.u1 = tr->t[ui];
    r.v0 = tl->t[vi];
    r.v1 = bl->t[vi];
    r.color = PackColor(tl->c);
    const float sc[4] = {tl->s[0], tl->s[1], tl->s[2], 0};
    r.specularColor = PackColor(sc);
    r.z = tl->z;
    // Blending two mip levels is left to the triangle path.
    if (textured && ChooseLevel(ctx.tex[0], ctx.stage[0], RectLod(ctx, r)).weight1 > 0) return false;
    visible = true;
    return true;
}

namespace {

// Twice the signed area of the snapped triangle a b c: positive clockwise on a y-down screen.
int64_t Winding(const int64_t *X, const int64_t *Y, int a, int b, int c) {
    return (X[b] - X[a]) * (Y[c] - Y[a]) - (X[c] - X[a]) * (Y[b] - Y[a]);
}

// The two triangles as one convex quad in `out` (corners in order), when they share an edge, wind the
// same way, make a strictly convex quad, carry one colour and no perspective, and the fourth corner's
// depth and texture coordinates lie on the plane of the first triangle (to within what two sub-pixel
// steps of its position change them). Each row is then one run instead of two, and the quad's edges
// cover exactly the pixels the two triangles cover.
bool MakeQuad(const Vertex *const first[3], const Vertex *const second[3], Vertex out[4]) {
    int inFirst[3], extra = -1, sharedCount = 0;
    for (int j = 0; j < 3; ++j) {
        inFirst[j] = -1;
        for (int i = 0; i < 3 && inFirst[j] < 0; ++i)
            if (std::memcmp(second[j], first[i], sizeof(Vertex)) == 0) inFirst[j] = i;
        if (inFirst[j] < 0)
            extra = j;
        else
            ++sharedCount;
    }
    if (sharedCount != 2 || extra < 0) return false;
    const int a = inFirst[(extra + 1) % 3], b = inFirst[(extra + 2) % 3];
    if (a == b) return false;
    // The shared edge is first[e] -> first[e + 1]; the extra corner goes between them.
    int e = 0;
    while (!((a == e && b == (e + 1) % 3) || (b == e && a == (e + 1) % 3)))
        ++e;
    const Vertex *q[4] = {first[e], second[extra], first[(e + 1) % 3], first[(e + 2) % 3]};
    for (const Vertex *v : q) {
        if (!(std::fabs(v->x) < 1.0e6f && std::fabs(v->y) < 1.0e6f)) return false;
        if (v->rhw != q[0]->rhw || std::memcmp(v->c, q[0]->c, sizeof v->c) != 0 ||
            std::memcmp(v->s, q[0]->s, sizeof v->s) != 0)
            return false;
    }
    int64_t X[4], Y[4];
    for (int i = 0; i < 4; ++i) {
        X[i] = Snap(q[i]->x);
        Y[i] = Snap(q[i]->y);
    }
    // A pixel centre right on an end of the shared edge may belong to the triangles otherwise than to
    // the quad's edges; such pairs stay triangles.
    for (int i : {0, 2})
        if (X[i] % kSub == 0 && Y[i] % kSub == 0) return false;
    const int64_t w0 = Winding(X, Y, 0, 1, 2);
    for (int i = 1; i < 4; ++i) {
        const int64_t w = Winding(X, Y, i, (i + 1) % 4, (i + 2) % 4);
        if (w == 0 || (w > 0) != (w0 > 0)) return false;
    }
    const int64_t sX[3] = {Snap(second[0]->x), Snap(second[1]->x), Snap(second[2]->x)};
    const int64_t sY[3] = {Snap(second[0]->y), Snap(second[1]->y), Snap(second[2]->y)};
    if ((Winding(sX, sY, 0, 1, 2) > 0) != (w0 > 0)) return false;
    // The plane through corners 0, 2 and 3 (the first triangle) at corner 1.
    const double x0 = static_cast<double>(X[0]) / kSub, y0 = static_cast<double>(Y[0]) / kSub;
    const double ex1 = static_cast<double>(X[2]) / kSub - x0, ey1 = static_cast<double>(Y[2]) / kSub - y0;
    const double ex2 = static_cast<double>(X[3]) / kSub - x0, ey2 = static_cast<double>(Y[3]) / kSub - y0;
    const double px = static_cast<double>(X[1]) / kSub - x0, py = static_cast<double>(Y[1]) / kSub - y0;
    const double inv = 1.0 / (ex1 * ey2 - ex2 * ey1);
    auto onPlane = [&](float a0, float a1, float a2, float at) {
        const double dx = ((a1 - a0) * ey2 - (a2 - a0) * ey1) * inv, dy = ((a2 - a0) * ex1 - (a1 - a0) * ex2) * inv;
        const double predicted = a0 + dx * px + dy * py;
        return std::fabs(predicted - at) <= (std::fabs(dx) + std::fabs(dy)) * (2.0 / kSub) + 1e-6 * (std::fabs(at) + 1);
    };
    if (!onPlane(q[0]->z, q[2]->z, q[3]->z, q[1]->z)) return false;
    for (int k = 0; k < 4; ++k)
        if (!onPlane(q[0]->t[k], q[2]->t[k], q[3]->t[k], q[1]->t[k])) return false;
    for (int i = 0; i < 4; ++i)
        out[i] = *q[i];
    return true;
}

} // namespace

bool MakePair(const Context &ctx, const Vertex *const first[3], const Vertex *const second[3], Pair &out) {
    out.kind = Pair::Nothing;
    if (!ctx.fastPaths) return false;
    bool visible = false;
    if (MakeQuadPair(ctx, first, second, out.rect, visible)) {
        if (visible) out.kind = Pair::Rectangle;
        return true;
    }
    // The quad samples by the plane of its first triangle, which differs from the second's own in the last
    // bits. That moves a bilinear sample by a step at most; it could flip a nearest texel, a mip level, an
    // alpha or depth test, so those stay with the triangles.
    const SoftStageState &s0 = ctx.stage[0];
    const bool textured = StageSamples(ctx, 0);
    if (ctx.stage1 || (ctx.rs.alphaTestEnable && ctx.rs.alphaFunc != SoftCompare::Always) ||
        (ctx.rs.depthEnable && ctx.depth))
        return false;
    if (textured && (s0.magFilter != SoftFilter::Linear || s0.minFilter != SoftFilter::Linear ||
                     (ctx.tex[0].levels > 1 && s0.mipFilter != SoftFilter::None)))
        return false;
    if (!MakeQuad(first, second, out.quad)) return false;
    out.kind = Pair::Quad;
    return true;
}

bool DrawQuadPair(const Context &ctx, const Vertex *const first[3], const Vertex *const second[3]) {
    Pair p;
    if (!MakePair(ctx, first, second, p)) return false;
    if (p.kind == Pair::Rectangle)
        DrawRectRows(ctx, p.rect, p.rect.y0, p.rect.y1);
    else if (p.kind == Pair::Quad)
        DrawQuad(ctx, p.quad);
    return true;
}

void DrawRect(const Context &ctx, const Rect &r, int top, int bottom) {
    DrawRectRows(ctx, r, top, bottom);
}

void WantRect(const Context &ctx, const Rect &r, int top, int bottom) {
    const int from = std::max(r.y0, top), to = std::min({r.y1, bottom, from + kAheadRows});
    for (int y = from; y < to; ++y)
        WantRow(ctx, y, r.x0, r.x1);
}

// ---- Lines and points -------------------------------------------------------------------------------

namespace {

void ShadePixel(const Context &ctx, int x, int y, const Vertex &p) {
    if (x < ctx.clipLeft || x >= ctx.clipRight || y < ctx.clipTop || y >= ctx.clipBottom) return;
    Span sp;
    sp.y = y;
    sp.x = x;
    sp.n = 1;
    sp.z = p.z;
    sp.diffuse = PackColor(p.c);
    uint32_t texels[2][1], specularTexel[1];
    for (int st = 0; st < 2; ++st) {
        if (!StageSamples(ctx, st)) continue;
        const int set = CoordSet(ctx, st);
        SampleStage(ctx, st, &p.t[set * 2], &p.t[set * 2 + 1], 1, 0, texels[st]);
        sp.tex[st] = texels[st];
    }
    if (ctx.specular) {
        const float sc[4] = {p.s[0], p.s[1], p.s[2], 0};
        specularTexel[0] = PackColor(sc);
        sp.specular = specularTexel;
    }
    ShadeWrite(ctx, sp);
}

Vertex Mix(const Vertex &a, const Vertex &b, float t) {
    Vertex r;
    const float *pa = &a.x, *pb = &b.x;
    float *pr = &r.x;
    for (size_t i = 0; i < sizeof(Vertex) / sizeof(float); ++i)
        pr[i] = pa[i] + (pb[i] - pa[i]) * t;
    return r;
}

} // namespace

void DrawLine(const Context &ctx, const Vertex &a, const Vertex &b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    if (!(std::fabs(a.x) < 1.0e6f && std::fabs(a.y) < 1.0e6f && std::fabs(b.x) < 1.0e6f &&
          std::fabs(b.y) < 1.0e6f))
        return;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float len = xMajor ? dx : dy;
    if (len == 0) return;
    // The pixels whose centres lie on [start, end) of the major axis, so joined lines share no pixel.
    const float s0 = xMajor ? a.x : a.y, s1 = xMajor ? b.x : b.y;
    const int step = len > 0 ? 1 : -1;
    const int first = len > 0 ? FloorToInt(s0) + (static_cast<float>(FloorToInt(s0)) < s0)
                              : FloorToInt(s0) - (static_cast<float>(FloorToInt(s0)) == s0);
    for (int i = first; len > 0 ? static_cast<float>(i) < s1 : static_cast<float>(i) > s1; i += step) {
        const float t = (static_cast<float>(i) - s0) / len;
        const Vertex p = Mix(a, b, t);
        const int minor = FloorToInt((xMajor ? p.y : p.x) + 0.5f);
        ShadePixel(ctx, xMajor ? i : minor, xMajor ? minor : i, p);
    }
}

void DrawPoint(const Context &ctx, const Vertex &a) {
    if (!(std::fabs(a.x) < 1.0e6f && std::fabs(a.y) < 1.0e6f)) return;
    ShadePixel(ctx, FloorToInt(a.x + 0.5f), FloorToInt(a.y + 0.5f), a);
}

void FillColor(uint32_t *pixels, int width, const SoftRect &r, uint32_t color) {
    for (int y = r.top; y < r.bottom; ++y)
        SoftKernels::Fill(pixels + static_cast<size_t>(y) * width + r.left, r.right - r.left, color);
}

void FillDepth(float *depth, int width, const SoftRect &r, float z) {
    for (int y = r.top; y < r.bottom; ++y)
        SoftKernels::FillFloat(depth + static_cast<size_t>(y) * width + r.left, r.right - r.left, z);
}

} // namespace Host::SoftRaster
