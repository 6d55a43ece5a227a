// Row kernels of the software device. The AVX2 and AVX-512 forms are compiled for those instruction
// sets function by function (target attributes), so the rest of the program runs on any x86-64; which
// form runs is decided once from what the processor reports. Every form rounds a * b / 255 the same
// way, ((a b + 128) + ((a b + 128) >> 8)) >> 8, computed as the high half of (a b + 128) * 257, so the
// forms agree pixel for pixel with each other and with the scalar tails.
#include "host/softdevice/SoftKernels.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Guards the vector forms here and the choice between them in the public functions below. Without
// it the plain forms take over the names of the SSE ones.
#define MIRE_SOFT_X86 1
// Functions with this attribute may be called only once the processor is known to have AVX2; the
// public functions check Current() first.
#define MIRE_AVX2 __attribute__((target("avx2")))
#endif

namespace Host::SoftKernels {
namespace {

// ---- Scalar: tails and the reference the vector forms follow ------------------------------------------

inline uint32_t Mul255(uint32_t a, uint32_t b) {
    // Gives a * b / 255 rounded to nearest for a and b in 0..255. 200 x 128 is 25600, t is 25728,
    // and (25728 + 100) >> 8 = 100. A factor of 255 gives the other value back unchanged, and the
    // blends rely on that.
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// One side of the blend equation for one channel: v times the factor F, with a the source pixel's
// alpha. F is a template argument, so the choice is made at compile time and costs nothing per
// pixel.
template <int F> inline uint32_t TermScalar(uint32_t v, uint32_t a) {
    if constexpr (F == kZero)
        return 0;
    else if constexpr (F == kOne)
        return v;
    else if constexpr (F == kSrcAlpha)
        return Mul255(v, a);
    else
        return Mul255(v, 255 - a);
}

// Multiplies two pixels channel by channel, alpha included, with 255 standing for one: a tint of
// 0xFFFFFFFF leaves the pixel as it is.
inline uint32_t ModulatePixel(uint32_t x, uint32_t y) {
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8)
        out |= Mul255((x >> s) & 255, (y >> s) & 255) << s;
    return out;
}

// Alpha goes through the same factors as the colours. With source alpha and its inverse, a source
// channel of 200 at alpha 128 over 100 gives 100 + 50 = 150. Other factors can sum to more than
// 255, so the sum is clamped.
template <int S, int D> inline uint32_t BlendPixel(uint32_t s, uint32_t d) {
    if constexpr (S == kOne && D == kZero) return s;
    const uint32_t a = s >> 24;
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8)
        out |= std::min(255u, TermScalar<S>((s >> sh) & 255, a) + TermScalar<D>((d >> sh) & 255, a)) << sh;
    return out;
}

// Source factors whose fully transparent source leaves the destination as it is.
template <int S, int D> constexpr bool kSkipsTransparent = S == kSrcAlpha && (D == kInvSrcAlpha || D == kOne);
// ... and whose fully opaque source replaces it.
template <int S, int D> constexpr bool kOpaqueReplaces = S == kSrcAlpha && D == kInvSrcAlpha;

// The form the vector versions have to match. A pixel that is masked out or skipped as transparent
// keeps its old value entirely, so forced is not or'ed into it either.
template <int S, int D, bool M>
void BlendScalar(uint32_t *dst, const uint32_t *src, const uint32_t *mask, int n, uint32_t forced) {
    for (int i = 0; i < n; ++i) {
        // M is tested first, so an unmasked blend does not read mask, which may then be null.
        if (M && !mask[i]) continue;
        if (kSkipsTransparent<S, D> && (src[i] >> 24) == 0) continue;
        dst[i] = BlendPixel<S, D>(src[i], dst[i]) | forced;
    }
}

template <int S, int D>
void AlphaBlendScalar(uint32_t *dst, const uint32_t *src, int n, uint32_t threshold, uint32_t forced) {
    for (int i = 0; i < n; ++i) {
        // The threshold is in alpha steps of 0..255 and a source equal to it passes. A threshold
        // of 0 lets everything through to the transparency test below.
        if ((src[i] >> 24) < threshold) continue;
        if (kSkipsTransparent<S, D> && (src[i] >> 24) == 0) continue;
        dst[i] = BlendPixel<S, D>(src[i], dst[i]) | forced;
    }
}

// a (256 - w) + b w over 256 for each channel of two texels, weight w of b in 0..255.
inline uint32_t LerpChannels(uint32_t a, uint32_t b, uint32_t w) {
    // Each step truncates. Weight 0 gives a exactly, but 255 does not quite reach b: from 0 to 255
    // it gives 65025 >> 8 = 254.
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8)
        out |= ((((a >> sh) & 255) * (256 - w) + ((b >> sh) & 255) * w) >> 8) << sh;
    return out;
}

// One pair of weights serves the whole row, so this suits samples exactly one texel apart. Both
// rows are read up to index n, one texel more than is written. Blending down before across matters
// because each blend truncates; the other order could differ in the last bit.
void BilinearStepScalar(const uint32_t *row0, const uint32_t *row1, uint32_t wx, uint32_t wy, int n,
                        uint32_t *out) {
    for (int i = 0; i < n; ++i)
        out[i] =
            LerpChannels(LerpChannels(row0[i], row1[i], wy), LerpChannels(row0[i + 1], row1[i + 1], wy), wx);
}

#if defined(MIRE_SOFT_X86)

// ---- SSE2: four pixels a step -------------------------------------------------------------------------

inline __m128i Mul255x4(__m128i a, __m128i b) {
    // Works on 16-bit channels. The largest sum, 255 x 255 + 128 = 65153, still fits in 16
    // unsigned bits, and the high half of t x 257 equals (t + (t >> 8)) >> 8, so this gives what
    // Mul255 gives.
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128)), _mm_set1_epi16(257));
}
// Expects two pixels widened to 16-bit channels and spreads each one's alpha, the fourth word of
// its 64-bit half, over all four of its channels.
inline __m128i AlphaOf4(__m128i p16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, 0xFF), 0xFF);
}
template <int F> inline __m128i Term4(__m128i v, __m128i a) {
    if constexpr (F == kZero)
        return _mm_setzero_si128();
    else if constexpr (F == kOne)
        return v;
    else if constexpr (F == kSrcAlpha)
        return Mul255x4(v, a);
    else
        return Mul255x4(v, _mm_sub_epi16(_mm_set1_epi16(255), a));
}
// The two terms can add up to 510. The sum is left as it is in 16 bits, and the saturating pack in
// Blend4 does the clamping that BlendPixel does with std::min.
template <int S, int D> inline __m128i BlendHalf4(__m128i s, __m128i d) {
    const __m128i a = AlphaOf4(s);
    return _mm_add_epi16(Term4<S>(s, a), Term4<D>(d, a));
}
// tint16 is the tint widened to 16-bit channels and repeated for both pixels of a register, which
// its callers prepare once per row.
inline __m128i Tint4(__m128i s, __m128i tint16) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(Mul255x4(_mm_unpacklo_epi8(s, zero), tint16),
                            Mul255x4(_mm_unpackhi_epi8(s, zero), tint16));
}

// One step of four pixels: false when the destination is to be left as it is.
template <int S, int D> inline bool Blend4(__m128i s, __m128i d, __m128i &r) {
    const __m128i zero = _mm_setzero_si128();
    if constexpr (kSkipsTransparent<S, D>) {
        const __m128i alpha = _mm_srli_epi32(s, 24);
        // With four clear pixels the blend would give the destination back, so the caller can go
        // on without a store.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return false;
        if constexpr (kOpaqueReplaces<S, D>) {
            // Four opaque pixels replace the destination exactly, as multiplying by 255 changes
            // nothing and the inverse alpha is 0. A step that mixes alphas takes the full path and
            // comes to the same values.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {
                r = s;
                return true;
            }
        }
    }
    if constexpr (S == kOne && D == kZero) {
        r = s;
    } else {
        // Widens the pixels to 16 bits in a low and a high half, blends both and packs them back
        // in order, clamping at 255.
        r = _mm_packus_epi16(BlendHalf4<S, D>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                             BlendHalf4<S, D>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    }
    return true;
}

// Where the source factors skip clear source pixels, a step that was not skipped whole keeps the clear
// pixels in it as they were too, forced alpha and all, as a skipped step and the scalar forms do.
template <int S, int D> inline __m128i KeepClear4(__m128i s, __m128i d, __m128i r) {
    // Needed only when forced is not zero, which is when the callers use it. Without forced bits,
    // blending a clear pixel already gives the destination back: 0 plus d x 255 / 255, or 0 plus
    // d.
    if constexpr (kSkipsTransparent<S, D>) {
        const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_setzero_si128());
        return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r));
    }
    return r;
}

// Blends a row of n pixels four at a time and leaves the last 0 to 3 to BlendScalar. The mask is
// used bit by bit here but as zero or not zero in the scalar form, so a mask word has to be 0 or
// all ones for both to agree.
template <int S, int D, bool M>
void BlendSse(uint32_t *dst, const uint32_t *src, const uint32_t *mask, int n, uint32_t forced) {
    const __m128i forcedV = _mm_set1_epi32(static_cast<int>(forced));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + i));
        __m128i r;
        if (!Blend4<S, D>(s, d, r)) continue;
        r = _mm_or_si128(r, forcedV);
        // Has to come after forcedV was or'ed in, since it puts the old destination back over the
        // forced bits in clear pixels.
        if (forced) r = KeepClear4<S, D>(s, d, r);
        if constexpr (M) {
            const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i *>(mask + i));
            r = _mm_or_si128(_mm_and_si128(m, r), _mm_andnot_si128(m, d));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), r);
    }
    // mask may be null when M is false, so it is not advanced then.
    BlendScalar<S, D, M>(dst + i, src + i, M ? mask + i : nullptr, n - i, forced);
}

// The tint goes onto the source before the blend, so it is the tinted alpha that decides whether a
// pixel is skipped: a tint with alpha 0 leaves the row alone under the factors that skip
// transparent sources.
template <int S, int D> void TintBlendSse(uint32_t *dst, const uint32_t *src, int n, uint32_t tint, uint32_t forced) {
    const __m128i forcedV = _mm_set1_epi32(static_cast<int>(forced));
    const __m128i tint16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint)), _mm_setzero_si128());
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = Tint4(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i)), tint16);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + i));
        __m128i r;
        if (!Blend4<S, D>(s, d, r)) continue;
        r = _mm_or_si128(r, forcedV);
        if (forced) r = KeepClear4<S, D>(s, d, r);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), r);
    }
    // The leftover pixels repeat the vector step one by one: tint, skip, blend, then the forced
    // bits.
    for (; i < n; ++i) {
        const uint32_t s = ModulatePixel(src[i], tint);
        if (kSkipsTransparent<S, D> && (s >> 24) == 0) continue;
        dst[i] = BlendPixel<S, D>(s, dst[i]) | forced;
    }
}

// As BlendSse with no mask, a source whose alpha is below `threshold` leaving the destination as it is.
template <int S, int D>
void AlphaBlendSse(uint32_t *dst, const uint32_t *src, int n, uint32_t threshold, uint32_t forced) {
    const __m128i forcedV = _mm_set1_epi32(static_cast<int>(forced));
    // SSE2 compares signed lanes for greater than but not for greater or equal, so the limit is
    // lowered by one: alpha > 127 is alpha >= 128. A threshold of 0 becomes -1 and lets every
    // alpha pass.
    const __m128i below = _mm_set1_epi32(static_cast<int>(threshold) - 1);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        const __m128i pass = _mm_cmpgt_epi32(_mm_srli_epi32(s, 24), below);
        // No pixel of the step passes, so the destination need not even be loaded.
        if (_mm_movemask_epi8(pass) == 0) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + i));
        __m128i r;
        if (!Blend4<S, D>(s, d, r)) continue;
        r = _mm_or_si128(r, forcedV);
        if (forced) r = KeepClear4<S, D>(s, d, r);
        // Pixels below the threshold get their old value back whole, forced bits included.
        r = _mm_or_si128(_mm_and_si128(pass, r), _mm_andnot_si128(pass, d));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), r);
    }
    AlphaBlendScalar<S, D>(dst + i, src + i, n - i, threshold, forced);
}

// Down the columns, then across, on the 16-bit channels of two texels a register: a 256 + (b - a) w.
inline __m128i LerpDown(__m128i top, __m128i bottom, __m128i w) {
    // The difference may be negative and the product may wrap, but the true result lies between 0
    // and 255 x 256 = 65280, so the low 16 bits are right in the end. From 200 to 100 at weight
    // 64: 51200 - 6400 = 44800, and 44800 >> 8 = 175.
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_slli_epi16(top, 8), _mm_mullo_epi16(_mm_sub_epi16(bottom, top), w)), 8);
}

// Takes four pixels a step with unaligned loads at i and i + 1. The last such load ends at index n
// of the row, the same extra texel the scalar form reads, so rows need n + 1 readable texels.
void BilinearStepSse(const uint32_t *row0, const uint32_t *row1, uint32_t wx, uint32_t wy, int n,
                     uint32_t *out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wxv = _mm_set1_epi16(static_cast<short>(wx)), wyv = _mm_set1_epi16(static_cast<short>(wy));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row0 + i));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row0 + i + 1));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row1 + i));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row1 + i + 1));
        // Four registers hold the texels of each pixel's 2x2 block: a0 and b0 the left column, a1
        // and b1 the right one. The two inner blends go down the columns and the outer one goes
        // across.
        const __m128i lo =
            LerpDown(LerpDown(_mm_unpacklo_epi8(a0, zero), _mm_unpacklo_epi8(b0, zero), wyv),
                     LerpDown(_mm_unpacklo_epi8(a1, zero), _mm_unpacklo_epi8(b1, zero), wyv), wxv);
        const __m128i hi =
            LerpDown(LerpDown(_mm_unpackhi_epi8(a0, zero), _mm_unpackhi_epi8(b0, zero), wyv),
                     LerpDown(_mm_unpackhi_epi8(a1, zero), _mm_unpackhi_epi8(b1, zero), wyv), wxv);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(lo, hi));
    }
    BilinearStepScalar(row0 + i, row1 + i, wx, wy, n - i, out + i);
}

// Each step loads its pixels before it stores to the same positions, so src and dst may be the
// same row.
void ModulateSse(const uint32_t *src, uint32_t *dst, int n, uint32_t color) {
    const __m128i tint16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), _mm_setzero_si128());
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i),
                         Tint4(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i)), tint16));
    for (; i < n; ++i)
        dst[i] = ModulatePixel(src[i], color);
}

void FillSse(uint32_t *dst, int n, uint32_t value) {
    std::fill(dst, dst + n, value);
}
void FillFloatSse(float *dst, int n, float value) {
    std::fill(dst, dst + n, value);
}

// ---- AVX2: eight pixels a step ------------------------------------------------------------------------

MIRE_AVX2 inline __m256i Mul255x8(__m256i a, __m256i b) {
    // The same sum as Mul255x4 on sixteen channels. The product wraps no more than it does there,
    // since a x b + 128 stays within 16 unsigned bits.
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128)),
                              _mm256_set1_epi16(257));
}
// The shuffles act on each 128-bit lane separately, so this serves four widened pixels at once,
// each with its own alpha.
MIRE_AVX2 inline __m256i AlphaOf8(__m256i p16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p16, 0xFF), 0xFF);
}
template <int F> MIRE_AVX2 inline __m256i Term8(__m256i v, __m256i a) {
    if constexpr (F == kZero)
        return _mm256_setzero_si256();
    else if constexpr (F == kOne)
        return v;
    else if constexpr (F == kSrcAlpha)
        return Mul255x8(v, a);
    else
        return Mul255x8(v, _mm256_sub_epi16(_mm256_set1_epi16(255), a));
}
template <int S, int D> MIRE_AVX2 inline __m256i BlendHalf8(__m256i s, __m256i d) {
    const __m256i a = AlphaOf8(s);
    return _mm256_add_epi16(Term8<S>(s, a), Term8<D>(d, a));
}
// The unpacks interleave within 128-bit lanes and the pack joins within them too, so the two undo
// each other and the pixels stay in order.
MIRE_AVX2 inline __m256i Tint8(__m256i s, __m256i tint16) {
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(Mul255x8(_mm256_unpacklo_epi8(s, zero), tint16),
                               Mul255x8(_mm256_unpackhi_epi8(s, zero), tint16));
}
// The rules of Blend4 for eight pixels. The tests compare with -1 because a full 32-byte mask sets
// all 32 bits of the int.
template <int S, int D> MIRE_AVX2 inline bool Blend8(__m256i s, __m256i d, __m256i &r) {
    const __m256i zero = _mm256_setzero_si256();
    if constexpr (kSkipsTransparent<S, D>) {
        const __m256i alpha = _mm256_srli_epi32(s, 24);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) return false;
        if constexpr (kOpaqueReplaces<S, D>) {
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255))) == -1) {
                r = s;
                return true;
            }
        }
    }
    if constexpr (S == kOne && D == kZero) {
        r = s;
    } else {
        r = _mm256_packus_epi16(
            BlendHalf8<S, D>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
            BlendHalf8<S, D>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
    }
    return true;
}

template <int S, int D> MIRE_AVX2 inline __m256i KeepClear8(__m256i s, __m256i d, __m256i r) {
    // Takes d where the source alpha is zero and r elsewhere. The comparison gives whole lanes of
    // ones or zeros, so the byte-wise blend moves whole pixels.
    if constexpr (kSkipsTransparent<S, D>)
        return _mm256_blendv_epi8(r, d, _mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), _mm256_setzero_si256()));
    return r;
}

// What is left after the eights goes to BlendSse and from there to BlendScalar: a row of 15 is
// done as 8, 4 and 3 pixels. That works out only because the three forms agree bit for bit.
template <int S, int D, bool M>
MIRE_AVX2 void BlendAvx(uint32_t *dst, const uint32_t *src, const uint32_t *mask, int n, uint32_t forced) {
    const __m256i forcedV = _mm256_set1_epi32(static_cast<int>(forced));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dst + i));
        __m256i r;
        if (!Blend8<S, D>(s, d, r)) continue;
        r = _mm256_or_si256(r, forcedV);
        if (forced) r = KeepClear8<S, D>(s, d, r);
        if constexpr (M) {
            const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(mask + i));
            // This blend looks at the top bit of each mask byte, which is one more reason for mask
            // words to be 0 or all ones.
            r = _mm256_blendv_epi8(d, r, m);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), r);
    }
    _mm256_zeroupper(); // the tail runs legacy SSE code, which stalls on dirty upper halves
    if (i < n) BlendSse<S, D, M>(dst + i, src + i, M ? mask + i : nullptr, n - i, forced);
}

// Tints and blends eight pixels a step, with the tint widened once up front. The rest of the row
// gets the plain tint colour, as TintBlendSse widens it for its own registers.
template <int S, int D>
MIRE_AVX2 void TintBlendAvx(uint32_t *dst, const uint32_t *src, int n, uint32_t tint, uint32_t forced) {
    const __m256i forcedV = _mm256_set1_epi32(static_cast<int>(forced));
    const __m256i tint16 =
        _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(tint)), _mm256_setzero_si256());
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = Tint8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i)), tint16);
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dst + i));
        __m256i r;
        if (!Blend8<S, D>(s, d, r)) continue;
        r = _mm256_or_si256(r, forcedV);
        if (forced) r = KeepClear8<S, D>(s, d, r);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), r);
    }
    _mm256_zeroupper();
    if (i < n) TintBlendSse<S, D>(dst + i, src + i, n - i, tint, forced);
}

// The alpha test and the blend in one pass. pass decides per pixel whether the result or the old
// destination is stored, after KeepClear8 has dealt with clear pixels that pass a threshold of 0.
template <int S, int D>
MIRE_AVX2 void AlphaBlendAvx(uint32_t *dst, const uint32_t *src, int n, uint32_t threshold, uint32_t forced) {
    const __m256i forcedV = _mm256_set1_epi32(static_cast<int>(forced));
    const __m256i below = _mm256_set1_epi32(static_cast<int>(threshold) - 1);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
        const __m256i pass = _mm256_cmpgt_epi32(_mm256_srli_epi32(s, 24), below);
        if (_mm256_movemask_epi8(pass) == 0) continue;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dst + i));
        __m256i r;
        if (!Blend8<S, D>(s, d, r)) continue;
        r = _mm256_or_si256(r, forcedV);
        if (forced) r = KeepClear8<S, D>(s, d, r);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), _mm256_blendv_epi8(d, r, pass));
    }
    _mm256_zeroupper();
    if (i < n) AlphaBlendSse<S, D>(dst + i, src + i, n - i, threshold, forced);
}

MIRE_AVX2 inline __m256i LerpDown8(__m256i top, __m256i bottom, __m256i w) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_slli_epi16(top, 8), _mm256_mullo_epi16(_mm256_sub_epi16(bottom, top), w)), 8);
}

// The AVX2 form of BilinearStepSse. Its loads at i + 1 also end at index n of the rows, so it asks
// for no more readable texels than the narrower forms.
MIRE_AVX2 void BilinearStepAvx(const uint32_t *row0, const uint32_t *row1, uint32_t wx, uint32_t wy, int n,
                               uint32_t *out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i wxv = _mm256_set1_epi16(static_cast<short>(wx)),
                  wyv = _mm256_set1_epi16(static_cast<short>(wy));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row0 + i));
        const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row0 + i + 1));
        const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row1 + i));
        const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row1 + i + 1));
        // The low and high halves are taken within each 128-bit lane, and the pack at the end of
        // the step puts them back the same way, so no permute is needed.
        const __m256i lo =
            LerpDown8(LerpDown8(_mm256_unpacklo_epi8(a0, zero), _mm256_unpacklo_epi8(b0, zero), wyv),
                      LerpDown8(_mm256_unpacklo_epi8(a1, zero), _mm256_unpacklo_epi8(b1, zero), wyv), wxv);
        const __m256i hi =
            LerpDown8(LerpDown8(_mm256_unpackhi_epi8(a0, zero), _mm256_unpackhi_epi8(b0, zero), wyv),
                      LerpDown8(_mm256_unpackhi_epi8(a1, zero), _mm256_unpackhi_epi8(b1, zero), wyv), wxv);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), _mm256_packus_epi16(lo, hi));
    }
    _mm256_zeroupper();
    if (i < n) BilinearStepSse(row0 + i, row1 + i, wx, wy, n - i, out + i);
}

// Multiplies eight pixels a step by one colour. As in the SSE form, loading before storing lets
// src and dst be the same row.
MIRE_AVX2 void ModulateAvx(const uint32_t *src, uint32_t *dst, int n, uint32_t color) {
    const __m256i tint16 =
        _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)), _mm256_setzero_si256());
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i),
                            Tint8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i)), tint16));
    _mm256_zeroupper();
    if (i < n) ModulateSse(src + i, dst + i, n - i, color);
}

MIRE_AVX2 void FillAvx(uint32_t *dst, int n, uint32_t value) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), v);
    for (; i < n; ++i)
        dst[i] = value;
}
MIRE_AVX2 void FillFloatAvx(float *dst, int n, float value) {
    const __m256 v = _mm256_set1_ps(value);
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps(dst + i, v);
    for (; i < n; ++i)
        dst[i] = value;
}

// ---- AVX-512: sixteen pixels a step --------------------------------------------------------------------

// GCC 12 takes the undefined inputs some AVX-512 intrinsics pass to their builtins for uninitialised
// values of ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#define MIRE_AVX512 __attribute__((target("avx512f,avx512bw")))

// Thirty-two channels at a time. Byte and word operations on 512-bit registers belong to
// AVX-512BW, which is why MIRE_AVX512 names it besides the base set.
MIRE_AVX512 inline __m512i Mul255x16(__m512i a, __m512i b) {
    return _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(a, b), _mm512_set1_epi16(128)),
                              _mm512_set1_epi16(257));
}
template <int F> MIRE_AVX512 inline __m512i Term16(__m512i v, __m512i a) {
    if constexpr (F == kZero)
        return _mm512_setzero_si512();
    else if constexpr (F == kOne)
        return v;
    else if constexpr (F == kSrcAlpha)
        return Mul255x16(v, a);
    else
        return Mul255x16(v, _mm512_sub_epi16(_mm512_set1_epi16(255), a));
}
template <int S, int D> MIRE_AVX512 inline __m512i BlendHalf16(__m512i s, __m512i d) {
    // Spreads each pixel's alpha over its four channels, as AlphaOf8 does.
    const __m512i a = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(s, 0xFF), 0xFF);
    return _mm512_add_epi16(Term16<S>(s, a), Term16<D>(d, a));
}
MIRE_AVX512 inline __m512i Tint16(__m512i s, __m512i tint16) {
    const __m512i zero = _mm512_setzero_si512();
    return _mm512_packus_epi16(Mul255x16(_mm512_unpacklo_epi8(s, zero), tint16),
                               Mul255x16(_mm512_unpackhi_epi8(s, zero), tint16));
}
// As Blend8, sixteen pixels.
template <int S, int D> MIRE_AVX512 inline bool Blend16(__m512i s, __m512i d, __m512i &r) {
    const __m512i zero = _mm512_setzero_si512();
    if constexpr (kSkipsTransparent<S, D>) {
        const __m512i alphaBits = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
        // Tests the alpha bits in place instead of shifting them down. A result mask of 0 means
        // that all sixteen pixels are clear.
        if (_mm512_test_epi32_mask(s, alphaBits) == 0) return false;
        if constexpr (kOpaqueReplaces<S, D>) {
            // The lanes past the end of a row were loaded as 0, so a partial last step does not
            // take this shortcut. Its opaque pixels go through the full blend, which gives the
            // source back as well.
            if (_mm512_cmpeq_epi32_mask(_mm512_and_si512(s, alphaBits), alphaBits) == 0xFFFF) {
                r = s;
                return true;
            }
        }
    }
    if constexpr (S == kOne && D == kZero) {
        r = s;
    } else {
        r = _mm512_packus_epi16(
            BlendHalf16<S, D>(_mm512_unpacklo_epi8(s, zero), _mm512_unpacklo_epi8(d, zero)),
            BlendHalf16<S, D>(_mm512_unpackhi_epi8(s, zero), _mm512_unpackhi_epi8(d, zero)));
    }
    return true;
}

template <int S, int D> MIRE_AVX512 inline __m512i KeepClear16(__m512i s, __m512i d, __m512i r) {
    // The mask selects the pixels whose alpha is not zero. They take r, and the others keep d.
    if constexpr (kSkipsTransparent<S, D>)
        return _mm512_mask_mov_epi32(d, _mm512_test_epi32_mask(s, _mm512_set1_epi32(static_cast<int>(0xFF000000u))), r);
    return r;
}

// The pixels of a sixteen-pixel step that a row of n pixels still has from i: all sixteen, or the last
// few of the row. The AVX-512 forms take a row's last pixels in one step of masked loads and stores
// (lanes past the row read as 0 and are not written), rather than handing them to narrower forms.
MIRE_AVX512 inline __mmask16 StepLanes(int i, int n) {
    // With n = 20 and i = 16 this gives (1 << 4) - 1, the lowest four lanes. Callers ask only
    // while i < n, so at least one lane is set.
    return n - i >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << (n - i)) - 1);
}

template <int S, int D, bool M>
MIRE_AVX512 void BlendAvx512(uint32_t *dst, const uint32_t *src, const uint32_t *mask, int n, uint32_t forced) {
    const __m512i forcedV = _mm512_set1_epi32(static_cast<int>(forced));
    // i may run past n in the last step, as lanes limits what is loaded and stored. There is no
    // tail loop after it.
    for (int i = 0; i < n; i += 16) {
        const __mmask16 lanes = StepLanes(i, n);
        const __m512i s = _mm512_maskz_loadu_epi32(lanes, src + i);
        const __m512i d = _mm512_maskz_loadu_epi32(lanes, dst + i);
        __m512i r;
        if (!Blend16<S, D>(s, d, r)) continue;
        r = _mm512_or_si512(r, forcedV);
        if (forced) r = KeepClear16<S, D>(s, d, r);
        if constexpr (M) {
            const __m512i m = _mm512_maskz_loadu_epi32(lanes, mask + i);
            // A mask word counts when any of its bits is set, as in the scalar form.
            r = _mm512_mask_blend_epi32(_mm512_test_epi32_mask(m, m), d, r);
        }
        _mm512_mask_storeu_epi32(dst + i, lanes, r);
    }
}

// The alpha that the skip tests see is the tinted one. Lanes past the row are 0 before the tint
// and stay 0 after it, so they count as clear and are not stored.
template <int S, int D>
MIRE_AVX512 void TintBlendAvx512(uint32_t *dst, const uint32_t *src, int n, uint32_t tint, uint32_t forced) {
    const __m512i forcedV = _mm512_set1_epi32(static_cast<int>(forced));
    const __m512i tint16 = _mm512_unpacklo_epi8(_mm512_set1_epi32(static_cast<int>(tint)), _mm512_setzero_si512());
    for (int i = 0; i < n; i += 16) {
        const __mmask16 lanes = StepLanes(i, n);
        const __m512i s = Tint16(_mm512_maskz_loadu_epi32(lanes, src + i), tint16);
        const __m512i d = _mm512_maskz_loadu_epi32(lanes, dst + i);
        __m512i r;
        if (!Blend16<S, D>(s, d, r)) continue;
        r = _mm512_or_si512(r, forcedV);
        if (forced) r = KeepClear16<S, D>(s, d, r);
        _mm512_mask_storeu_epi32(dst + i, lanes, r);
    }
}

template <int S, int D>
MIRE_AVX512 void AlphaBlendAvx512(uint32_t *dst, const uint32_t *src, int n, uint32_t threshold,
                                  uint32_t forced) {
    const __m512i forcedV = _mm512_set1_epi32(static_cast<int>(forced));
    const __m512i below = _mm512_set1_epi32(static_cast<int>(threshold) - 1);
    for (int i = 0; i < n; i += 16) {
        const __mmask16 lanes = StepLanes(i, n);
        const __m512i s = _mm512_maskz_loadu_epi32(lanes, src + i);
        // The comparison is limited to lanes, so pixels past the row cannot pass, even with a
        // threshold of 0.
        const __mmask16 pass = _mm512_mask_cmpgt_epi32_mask(lanes, _mm512_srli_epi32(s, 24), below);
        if (pass == 0) continue;
        const __m512i d = _mm512_maskz_loadu_epi32(lanes, dst + i);
        __m512i r;
        if (!Blend16<S, D>(s, d, r)) continue;
        r = _mm512_or_si512(r, forcedV);
        if (forced) r = KeepClear16<S, D>(s, d, r);
        // pass serves as the store mask: it keeps pixels that failed the test and those past the
        // row untouched, so d need not be merged in first.
        _mm512_mask_storeu_epi32(dst + i, pass, r);
    }
}

// Bilinear samples blend the 2x2 blocks down the columns and then across, a (256 - w) + b w computed as
// a 256 + (b - a) w, exact in 16 bits.

// Four bilinear samples: `top` and `bottom` hold each pixel's texel pair of the upper and lower row
// (one 64-bit lane a pixel), wx and wy its weights (0..256, one 32-bit lane a pixel).
MIRE_AVX2 __attribute__((always_inline)) inline __m128i BilinearMath(__m256i top, __m256i bottom, __m128i wx,
                                                                      __m128i wy) {
    // Copies each weight into both 16-bit halves of its lane, so that one 32-bit permute can
    // spread it over all channels of a pixel.
    const __m256i wx16 = _mm256_castsi128_si256(_mm_or_si128(wx, _mm_slli_epi32(wx, 16)));
    const __m256i wy16 = _mm256_castsi128_si256(_mm_or_si128(wy, _mm_slli_epi32(wy, 16)));
    const __m256i zero = _mm256_setzero_si256();
    __m256i result[2];
    for (int half = 0; half < 2; ++half) {
        // half 0: pixels 0 and 2 (low bytes of each lane), half 1: pixels 1 and 3.
        const __m256i t = half ? _mm256_unpackhi_epi8(top, zero) : _mm256_unpacklo_epi8(top, zero);
        const __m256i b = half ? _mm256_unpackhi_epi8(bottom, zero) : _mm256_unpacklo_epi8(bottom, zero);
        // Within this half the low lane holds pixel 0 or 1 and the high lane pixel 2 or 3, so each
        // lane gets the weight of its own pixel.
        const __m256i idx = half ? _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3) : _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
        const __m256i wyv = _mm256_permutevar8x32_epi32(wy16, idx), wxv = _mm256_permutevar8x32_epi32(wx16, idx);
        const __m256i col = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_slli_epi16(t, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, t), wyv)), 8);
        // col has a pixel's left texel in the low eight bytes of the lane and its right one in the
        // high eight. The shift brings the right one down beside the left for the blend across;
        // the high half of the result is not used.
        const __m256i next = _mm256_srli_si256(col, 8);
        result[half] = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_slli_epi16(col, 8), _mm256_mullo_epi16(_mm256_sub_epi16(next, col), wxv)), 8);
    }
    // Bytes 0-3 of each lane: pixel 0 | 2 from half 0 and, at bytes 8-11, pixel 1 | 3 from half 1.
    const __m256i packed = _mm256_packus_epi16(result[0], result[1]);
    // Each lane holds a pixel, four unused bytes, a pixel and four more unused bytes. Picking
    // dwords 0, 2, 4 and 6 puts pixels 0 to 3 side by side in the low half.
    const __m256i ordered = _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    return _mm256_castsi256_si128(ordered);
}

// The texel pairs at row + k[a] and row + k[b], one 64-bit lane each.
MIRE_AVX2 inline __m128i TwoPairs(const uint32_t *row, int32_t a, int32_t b) {
    // Each 64-bit load takes two neighbouring texels, so columns a + 1 and b + 1 must be readable
    // too.
    const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(row + a));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lo), reinterpret_cast<const double *>(row + b)));
}

// a (256 - w) + b w, 16-bit lanes, exact: one step of the bilinear blend.
MIRE_AVX2 __attribute__((always_inline)) inline __m256i Toward(__m256i a, __m256i b, __m256i w) {
    // Weight 256 gives a x 256 + (b - a) x 256 = b x 256, so b comes out exactly. The clamped
    // edges depend on that.
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), w)), 8);
}

// The pixels `pixel` | `pixel` + 2 of a pair of rows of texel pairs (the low or high half of each lane),
// blended down the columns at their own weights.
template <bool High>
MIRE_AVX2 __attribute__((always_inline)) inline __m256i Down(__m256i top, __m256i bottom, __m256i wy16, int pixel) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i t = High ? _mm256_unpackhi_epi8(top, zero) : _mm256_unpacklo_epi8(top, zero);
    const __m256i b = High ? _mm256_unpackhi_epi8(bottom, zero) : _mm256_unpacklo_epi8(bottom, zero);
    // The low lane takes the weight of pixel `pixel` and the high lane that of the pixel two
    // further on, matching the order in which the texel pairs were loaded.
    const __m256i lanes = _mm256_setr_epi32(pixel, pixel, pixel, pixel, pixel + 2, pixel + 2, pixel + 2, pixel + 2);
    return Toward(t, b, _mm256_permutevar8x32_epi32(wy16, lanes));
}

// Eight bilinear samples at tap positions u, v (16.16, one 32-bit lane a pixel), with the arithmetic of
// BilinearMath: down the columns, then across. False (nothing written) when one of them leaves the level
// in a direction that is not clamped.
MIRE_AVX2 __attribute__((always_inline)) inline bool BilinearEight(const uint32_t *bits, int w, __m256i u, __m256i v,
                                                                    __m256i maxX, __m256i maxY, bool clampU,
                                                                    bool clampV, __m256i &result) {
    const __m256i zero = _mm256_setzero_si256(), byte = _mm256_set1_epi32(255), full = _mm256_set1_epi32(256);
    // The arithmetic shift rounds down, so a position just left of texel 0 gives column -1 and not
    // 0. The next eight bits of the fraction are the weight: 0x00028000 is column 2 at weight 128.
    __m256i x0 = _mm256_srai_epi32(u, 16), y0 = _mm256_srai_epi32(v, 16);
    __m256i wx = _mm256_and_si256(_mm256_srli_epi32(u, 8), byte), wy = _mm256_and_si256(_mm256_srli_epi32(v, 8), byte);
    // maxX and maxY are the last column and row that still have a neighbour to the right or below,
    // width - 2 and height - 2.
    const __m256i belowX = _mm256_cmpgt_epi32(zero, x0), aboveX = _mm256_cmpgt_epi32(x0, maxX);
    const __m256i belowY = _mm256_cmpgt_epi32(zero, y0), aboveY = _mm256_cmpgt_epi32(y0, maxY);
    __m256i outside = zero;
    if (clampU) {
        // Clamping moves a block back into the level and fixes its weight to match. In a row of 4
        // texels, column 5 becomes column 2 at weight 256, which is texel 3 alone. Anything left
        // of 0 becomes column 0 at weight 0, which is texel 0 alone.
        x0 = _mm256_min_epi32(_mm256_max_epi32(x0, zero), maxX);
        wx = _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(belowX, aboveX), wx), _mm256_and_si256(aboveX, full));
    } else {
        outside = _mm256_or_si256(belowX, aboveX);
    }
    if (clampV) {
        y0 = _mm256_min_epi32(_mm256_max_epi32(y0, zero), maxY);
        wy = _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(belowY, aboveY), wy), _mm256_and_si256(aboveY, full));
    } else {
        outside = _mm256_or_si256(outside, _mm256_or_si256(belowY, aboveY));
    }
    // One sample outside turns down the whole step. The test comes before any texel is read, so no
    // address outside the level is loaded.
    if (!_mm256_testz_si256(outside, outside)) return false;
    alignas(32) int32_t at[8];
    // Rows lie w texels apart with no padding between them, which is also how below finds the
    // second row.
    _mm256_store_si256(reinterpret_cast<__m256i *>(at), _mm256_add_epi32(_mm256_mullo_epi32(y0, _mm256_set1_epi32(w)), x0));
    const uint32_t *below = bits + w;
    // Pixels 0 | 2, 1 | 3, 4 | 6 and 5 | 7 of the upper and lower rows, one 128-bit lane a pixel.
    const __m256i top02 = _mm256_setr_m128i(TwoPairs(bits, at[0], at[1]), TwoPairs(bits, at[2], at[3]));
    const __m256i top46 = _mm256_setr_m128i(TwoPairs(bits, at[4], at[5]), TwoPairs(bits, at[6], at[7]));
    const __m256i bot02 = _mm256_setr_m128i(TwoPairs(below, at[0], at[1]), TwoPairs(below, at[2], at[3]));
    const __m256i bot46 = _mm256_setr_m128i(TwoPairs(below, at[4], at[5]), TwoPairs(below, at[6], at[7]));
    // The weights are doubled into both 16-bit halves, as in BilinearMath, for the permutes in
    // Down and in the blends across.
    const __m256i wy16 = _mm256_or_si256(wy, _mm256_slli_epi32(wy, 16));
    const __m256i wx16 = _mm256_or_si256(wx, _mm256_slli_epi32(wx, 16));
    // Each 128-bit lane: one pixel's left and right texel, four 16-bit channels each.
    const __m256i c0 = Down<false>(top02, bot02, wy16, 0), c1 = Down<true>(top02, bot02, wy16, 1);
    const __m256i c4 = Down<false>(top46, bot46, wy16, 4), c5 = Down<true>(top46, bot46, wy16, 5);
    // Left and right columns of pixels 0 1 | 2 3 and 4 5 | 6 7, then across.
    const __m256i across03 = Toward(_mm256_unpacklo_epi64(c0, c1), _mm256_unpackhi_epi64(c0, c1),
                                  _mm256_permutevar8x32_epi32(wx16, _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3)));
    const __m256i across47 = Toward(_mm256_unpacklo_epi64(c4, c5), _mm256_unpackhi_epi64(c4, c5),
                                  _mm256_permutevar8x32_epi32(wx16, _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7)));
    // Lanes: 0 1 4 5 | 2 3 6 7.
    result = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(across03, across47), _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
    return true;
}

// Samples a run of n pixels whose position starts at U, V and moves by dU, dV a pixel, all in
// 16.16. Returns how many pixels from the start were written. A step with a sample outside an
// unclamped side ends the run before that step, even if some of its pixels were inside, and the
// caller has to go on from the returned index.
MIRE_AVX2 int BilinearInsideAvx(const uint32_t *bits, int w, int h, int32_t U, int32_t V, int32_t dU, int32_t dV,
                                int n, uint32_t *out, bool clampU, bool clampV) {
    // A 2x2 block needs two columns and two rows. A smaller level is left to the caller, and maxX
    // and maxY below are then at least 0.
    if (w < 2 || h < 2 || n < 1) return 0;
    const __m256i maxX = _mm256_set1_epi32(w - 2), maxY = _mm256_set1_epi32(h - 2);
    const __m256i step = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // The lanes start at positions 0 to 7 of the run, and each full step then moves them all on by
    // eight pixels.
    __m256i u = _mm256_add_epi32(_mm256_set1_epi32(U), _mm256_mullo_epi32(step, _mm256_set1_epi32(dU)));
    __m256i v = _mm256_add_epi32(_mm256_set1_epi32(V), _mm256_mullo_epi32(step, _mm256_set1_epi32(dV)));
    // Eight steps, wrapping as the lanes do (a run that long stays in range).
    const __m256i du8 = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dU) << 3));
    const __m256i dv8 = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dV) << 3));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i r;
        if (!BilinearEight(bits, w, u, v, maxX, maxY, clampU, clampV, r)) return i;
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), r);
        u = _mm256_add_epi32(u, du8);
        v = _mm256_add_epi32(v, dv8);
    }
    if (i < n) {
        // The last few: the lanes past the run repeat its first pixel, which is inside when it is.
        const __m256i past = _mm256_cmpgt_epi32(_mm256_add_epi32(step, _mm256_set1_epi32(i)), _mm256_set1_epi32(n - 1));
        // Permuting with zeros spreads lane 0, the first pixel still to do, over the register, and
        // the blend puts it into the lanes past the end. Their real positions could lie outside
        // the level and make BilinearEight refuse pixels that are fine.
        u = _mm256_blendv_epi8(u, _mm256_permutevar8x32_epi32(u, _mm256_setzero_si256()), past);
        v = _mm256_blendv_epi8(v, _mm256_permutevar8x32_epi32(v, _mm256_setzero_si256()), past);
        __m256i r;
        if (!BilinearEight(bits, w, u, v, maxX, maxY, clampU, clampV, r)) return i;
        alignas(32) uint32_t last[8];
        _mm256_store_si256(reinterpret_cast<__m256i *>(last), r);
        // Goes through a buffer, since storing the whole vector would write past out[n - 1].
        for (int k = 0; i < n; ++i, ++k)
            out[i] = last[k];
    }
    return i;
}

// Sixteen bilinear samples, as BilinearEight gives each of them. Each 128-bit lane of a row's texels
// holds two pixels' texel pairs: 0 1 | 2 3 | 4 5 | 6 7, and 8 9 | ... in the second register.
MIRE_AVX512 inline __m512i FourPairs(const uint32_t *row, const int32_t *at) {
    // at holds eight texel indices, and the pairs are placed in the same order as in
    // BilinearEight, two pixels to a 128-bit lane.
    const __m512i lo = _mm512_castsi256_si512(_mm256_setr_m128i(TwoPairs(row, at[0], at[1]), TwoPairs(row, at[2], at[3])));
    return _mm512_inserti64x4(lo, _mm256_setr_m128i(TwoPairs(row, at[4], at[5]), TwoPairs(row, at[6], at[7])), 1);
}
MIRE_AVX512 __attribute__((always_inline)) inline __m512i Toward16(__m512i a, __m512i b, __m512i w) {
    // The 16-bit blend of Toward with its exact ends: weight 0 gives a and weight 256 gives b.
    return _mm512_srli_epi16(_mm512_add_epi16(_mm512_slli_epi16(a, 8), _mm512_mullo_epi16(_mm512_sub_epi16(b, a), w)), 8);
}
// Pixels 2k (High false) or 2k + 1 of lane k of a pair of rows, blended down the columns at their weights
// (weights of pixels `base` + 0 .. 7 in dwords `base` ..).
template <bool High>
MIRE_AVX512 __attribute__((always_inline)) inline __m512i Down16(__m512i top, __m512i bottom, __m512i wy16, int base) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i t = High ? _mm512_unpackhi_epi8(top, zero) : _mm512_unpacklo_epi8(top, zero);
    const __m512i b = High ? _mm512_unpackhi_epi8(bottom, zero) : _mm512_unpacklo_epi8(bottom, zero);
    const int p = base + (High ? 1 : 0);
    // Lane k needs the weight of pixel p + 2k, spread over its four dwords. For the second
    // register base is 8, so the High half takes pixels 9, 11, 13 and 15.
    const __m512i lanes = _mm512_setr_epi32(p, p, p, p, p + 2, p + 2, p + 2, p + 2, p + 4, p + 4, p + 4, p + 4, p + 6,
                                            p + 6, p + 6, p + 6);
    return Toward16(t, b, _mm512_permutexvar_epi32(lanes, wy16));
}
// Returns false with result untouched when a sample leaves the level on a side that is not
// clamped. Otherwise the 2x2 blocks are fetched, blended down by Down16 and then across by
// Toward16, and the pixels are put back in order.
MIRE_AVX512 __attribute__((always_inline)) inline bool BilinearSixteen(const uint32_t *bits, int w, __m512i u, __m512i v,
                                                                       __m512i maxX, __m512i maxY, bool clampU,
                                                                       bool clampV, __m512i &result) {
    const __m512i zero = _mm512_setzero_si512(), byte = _mm512_set1_epi32(255), full = _mm512_set1_epi32(256);
    __m512i x0 = _mm512_srai_epi32(u, 16), y0 = _mm512_srai_epi32(v, 16);
    __m512i wx = _mm512_and_si512(_mm512_srli_epi32(u, 8), byte), wy = _mm512_and_si512(_mm512_srli_epi32(v, 8), byte);
    const __mmask16 belowX = _mm512_cmpgt_epi32_mask(zero, x0), aboveX = _mm512_cmpgt_epi32_mask(x0, maxX);
    const __mmask16 belowY = _mm512_cmpgt_epi32_mask(zero, y0), aboveY = _mm512_cmpgt_epi32_mask(y0, maxY);
    __mmask16 outside = 0;
    if (clampU) {
        x0 = _mm512_min_epi32(_mm512_max_epi32(x0, zero), maxX);
        // The weight becomes 0 below the first column and 256 above the last. The two masks cannot
        // both be set for a pixel, as maxX is not negative, so the order of the two moves does not
        // matter.
        wx = _mm512_mask_mov_epi32(_mm512_mask_mov_epi32(wx, belowX, zero), aboveX, full);
    } else {
        outside = static_cast<__mmask16>(belowX | aboveX);
    }
    if (clampV) {
        y0 = _mm512_min_epi32(_mm512_max_epi32(y0, zero), maxY);
        wy = _mm512_mask_mov_epi32(_mm512_mask_mov_epi32(wy, belowY, zero), aboveY, full);
    } else {
        outside = static_cast<__mmask16>(outside | belowY | aboveY);
    }
    // Has to stay ahead of the texel loads: the indices worked out below are inside the level only
    // once this has passed or the sides were clamped.
    if (outside) return false;
    alignas(64) int32_t at[16];
    // The indices go through memory because the texel pairs are fetched with ordinary 64-bit
    // loads, two to a 128-bit lane.
    _mm512_store_si512(at, _mm512_add_epi32(_mm512_mullo_epi32(y0, _mm512_set1_epi32(w)), x0));
    const uint32_t *below = bits + w;
    const __m512i top0 = FourPairs(bits, at), top8 = FourPairs(bits, at + 8);
    const __m512i bot0 = FourPairs(below, at), bot8 = FourPairs(below, at + 8);
    const __m512i wy16 = _mm512_or_si512(wy, _mm512_slli_epi32(wy, 16));
    const __m512i wx16 = _mm512_or_si512(wx, _mm512_slli_epi32(wx, 16));
    // Lane k: one pixel's left and right texel; c0 pixels 0 2 4 6, c1 1 3 5 7, c8 8 10 12 14, c9 9 11 13 15.
    const __m512i c0 = Down16<false>(top0, bot0, wy16, 0), c1 = Down16<true>(top0, bot0, wy16, 0);
    const __m512i c8 = Down16<false>(top8, bot8, wy16, 8), c9 = Down16<true>(top8, bot8, wy16, 8);
    // The low unpack collects the left texels of pixels 2k and 2k + 1 and the high unpack their
    // right ones. Each weight appears in two neighbouring dwords, which covers the four channels
    // of its pixel.
    const __m512i across0 = Toward16(_mm512_unpacklo_epi64(c0, c1), _mm512_unpackhi_epi64(c0, c1),
                                     _mm512_permutexvar_epi32(_mm512_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7), wx16));
    const __m512i across8 = Toward16(_mm512_unpacklo_epi64(c8, c9), _mm512_unpackhi_epi64(c8, c9),
                                     _mm512_permutexvar_epi32(_mm512_setr_epi32(8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15), wx16));
    // Lane k: pixels 2k, 2k + 1, 8 + 2k, 9 + 2k.
    result = _mm512_permutexvar_epi32(_mm512_setr_epi32(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15),
                                      _mm512_packus_epi16(across0, across8));
    return true;
}

// The contract of BilinearInsideAvx: the return value is the number of pixels written from the
// start. Sixteen are tried at a time first, and a refused step is tried again in eights, so the
// run can get closer to the level's edge before it stops.
MIRE_AVX512 int BilinearInsideAvx512(const uint32_t *bits, int w, int h, int32_t U, int32_t V, int32_t dU, int32_t dV,
                                     int n, uint32_t *out, bool clampU, bool clampV) {
    if (w < 2 || h < 2 || n < 1) return 0;
    const __m512i maxX = _mm512_set1_epi32(w - 2), maxY = _mm512_set1_epi32(h - 2);
    const __m512i step = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m512i u = _mm512_add_epi32(_mm512_set1_epi32(U), _mm512_mullo_epi32(step, _mm512_set1_epi32(dU)));
    __m512i v = _mm512_add_epi32(_mm512_set1_epi32(V), _mm512_mullo_epi32(step, _mm512_set1_epi32(dV)));
    const __m512i du16 = _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dU) << 4));
    const __m512i dv16 = _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dV) << 4));
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        __m512i r;
        // Leaves i at the refused step with at least sixteen pixels still to do. That is how the
        // test after the loop tells this case from a short remainder.
        if (!BilinearSixteen(bits, w, u, v, maxX, maxY, clampU, clampV, r)) break;
        _mm512_storeu_si512(out + i, r);
        u = _mm512_add_epi32(u, du16);
        v = _mm512_add_epi32(v, dv16);
    }
    // Entered only with 1 to 15 pixels left: a run of 40 does two full steps and finishes its last
    // 8 here. After a refused full step, i + 16 is not beyond n and this is passed over.
    if (i < n && i + 16 > n) {
        // The last few in one step: the lanes past the run repeat its first pixel, which is inside when
        // the others are.
        const __mmask16 lanes = StepLanes(i, n);
        const __m512i firstU = _mm512_broadcastd_epi32(_mm512_castsi512_si128(u));
        const __m512i firstV = _mm512_broadcastd_epi32(_mm512_castsi512_si128(v));
        __m512i r;
        if (BilinearSixteen(bits, w, _mm512_mask_blend_epi32(lanes, firstU, u), _mm512_mask_blend_epi32(lanes, firstV, v),
                            maxX, maxY, clampU, clampV, r)) {
            // Just the pixels of the run are stored; the lanes that repeat the first one are
            // dropped.
            _mm512_mask_storeu_epi32(out + i, lanes, r);
            return n;
        }
    }
    // The rest, and a step that left the level, eight at a time (positions wrap as the lanes do).
    const int32_t Ui = static_cast<int32_t>(static_cast<uint32_t>(U) + static_cast<uint32_t>(dU) * static_cast<uint32_t>(i));
    const int32_t Vi = static_cast<int32_t>(static_cast<uint32_t>(V) + static_cast<uint32_t>(dV) * static_cast<uint32_t>(i));
    // The narrower form counts from its own start, so the pixels already done are added to its
    // result.
    return i + (i < n ? BilinearInsideAvx(bits, w, h, Ui, Vi, dU, dV, n - i, out + i, clampU, clampV) : 0);
}

// The texel pairs of columns c0[i + k], c1[i + k] of a row, one 64-bit lane each.
MIRE_AVX2 inline __m256i ColumnPairs(const uint32_t *row, const int *c0, const int *c1, int i) {
    // The two columns of a pixel need not be neighbours, so the texels are read one by one and no
    // column beyond those named is touched. With c0 and c1 both on the last column, a row can end
    // exactly there.
    return _mm256_setr_epi32(static_cast<int>(row[c0[i]]), static_cast<int>(row[c1[i]]), static_cast<int>(row[c0[i + 1]]),
                             static_cast<int>(row[c1[i + 1]]), static_cast<int>(row[c0[i + 2]]),
                             static_cast<int>(row[c1[i + 2]]), static_cast<int>(row[c0[i + 3]]),
                             static_cast<int>(row[c1[i + 3]]));
}

// Four pixels at a time from texel columns: pixel k blends columns c0[k] and c1[k] of the two rows at
// weight cw[k] across and wy down.
MIRE_AVX2 int BilinearColumnsAvx(const uint32_t *row0, const uint32_t *row1, const int *c0, const int *c1,
                                 const int *cw, uint32_t wy, int n, uint32_t *out) {
    // The weight down is shared by the row, while each pixel has its own weight across in cw.
    const __m128i wyv = _mm_set1_epi32(static_cast<int>(wy));
    int i = 0;
    // Stops at the last whole group of four and returns how far it came: with n = 10 it writes 8
    // pixels, and the last two are the caller's.
    for (; i + 4 <= n; i += 4) {
        const __m128i wx = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cw + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), BilinearMath(ColumnPairs(row0, c0, c1, i), ColumnPairs(row1, c0, c1, i), wx, wyv));
    }
    return i;
}

#pragma GCC diagnostic pop

// One row of a function table: K with source factor S and the four destination factors. The tables
// are indexed with the Factor values themselves, so the order here has to follow their numbers,
// and a new factor needs a new entry in each row and table.
#define MIRE_BLEND_ROW(K, S, M) {K<S, kZero, M>, K<S, kOne, M>, K<S, kSrcAlpha, M>, K<S, kInvSrcAlpha, M>}
#define MIRE_BLEND_TABLE(K, M)                                                                               \
    {MIRE_BLEND_ROW(K, kZero, M), MIRE_BLEND_ROW(K, kOne, M), MIRE_BLEND_ROW(K, kSrcAlpha, M),               \
     MIRE_BLEND_ROW(K, kInvSrcAlpha, M)}
// The same for templates that take just the two factors. The tables of the tint blends and the
// alpha-tested blends are both built from it.
#define MIRE_TINT_ROW(K, S) {K<S, kZero>, K<S, kOne>, K<S, kSrcAlpha>, K<S, kInvSrcAlpha>}
#define MIRE_TINT_TABLE(K)                                                                                   \
    {MIRE_TINT_ROW(K, kZero), MIRE_TINT_ROW(K, kOne), MIRE_TINT_ROW(K, kSrcAlpha), MIRE_TINT_ROW(K, kInvSrcAlpha)}

// The first index is the masked flag used as a number: 0 for the forms without a mask, 1 for those
// with one. The other two are the source and the destination factor.
constexpr BlendFn kSseBlend[2][4][4] = {MIRE_BLEND_TABLE(BlendSse, false), MIRE_BLEND_TABLE(BlendSse, true)};
constexpr BlendFn kAvxBlend[2][4][4] = {MIRE_BLEND_TABLE(BlendAvx, false), MIRE_BLEND_TABLE(BlendAvx, true)};
constexpr TintBlendFn kSseTint[4][4] = MIRE_TINT_TABLE(TintBlendSse);
constexpr TintBlendFn kAvxTint[4][4] = MIRE_TINT_TABLE(TintBlendAvx);
constexpr BlendFn kAvx512Blend[2][4][4] = {MIRE_BLEND_TABLE(BlendAvx512, false), MIRE_BLEND_TABLE(BlendAvx512, true)};
constexpr TintBlendFn kAvx512Tint[4][4] = MIRE_TINT_TABLE(TintBlendAvx512);
// Naming the templates here instantiates all sixteen factor pairs for each instruction set, so
// choosing a blend at run time is a table lookup.
constexpr AlphaBlendFn kSseAlphaBlend[4][4] = MIRE_TINT_TABLE(AlphaBlendSse);
constexpr AlphaBlendFn kAvxAlphaBlend[4][4] = MIRE_TINT_TABLE(AlphaBlendAvx);
constexpr AlphaBlendFn kAvx512AlphaBlend[4][4] = MIRE_TINT_TABLE(AlphaBlendAvx512);

bool CpuHasAvx2() {
    // Makes the processor query below valid even if this runs during static initialisation, before
    // the runtime has set it up by itself.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
bool CpuHasAvx512() {
    __builtin_cpu_init();
    // Both sets have to be there, since MIRE_AVX512 lets the compiler use either in the functions
    // it marks.
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

#else // not x86: the scalar forms only

// Adapts BlendScalar to the name used in the tables below. There is no vector step, so the whole
// row takes the path that is a tail elsewhere.
template <int S, int D, bool M>
void BlendPlain(uint32_t *dst, const uint32_t *src, const uint32_t *mask, int n, uint32_t forced) {
    BlendScalar<S, D, M>(dst, src, mask, n, forced);
}
// Equals the tail loop of TintBlendSse, run over the whole row: the tinted alpha decides about
// skipping.
template <int S, int D> void TintBlendPlain(uint32_t *dst, const uint32_t *src, int n, uint32_t tint, uint32_t forced) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = ModulatePixel(src[i], tint);
        if (kSkipsTransparent<S, D> && (s >> 24) == 0) continue;
        dst[i] = BlendPixel<S, D>(s, dst[i]) | forced;
    }
}
#define MIRE_BLEND_ROW(K, S, M) {K<S, kZero, M>, K<S, kOne, M>, K<S, kSrcAlpha, M>, K<S, kInvSrcAlpha, M>}
#define MIRE_TINT_ROW(K, S) {K<S, kZero>, K<S, kOne>, K<S, kSrcAlpha>, K<S, kInvSrcAlpha>}
// The tables and functions of this branch keep the Sse names, so the public functions below end in
// the same calls on either kind of processor.
constexpr BlendFn kSseBlend[2][4][4] = {
    {MIRE_BLEND_ROW(BlendPlain, kZero, false), MIRE_BLEND_ROW(BlendPlain, kOne, false),
     MIRE_BLEND_ROW(BlendPlain, kSrcAlpha, false), MIRE_BLEND_ROW(BlendPlain, kInvSrcAlpha, false)},
    {MIRE_BLEND_ROW(BlendPlain, kZero, true), MIRE_BLEND_ROW(BlendPlain, kOne, true),
     MIRE_BLEND_ROW(BlendPlain, kSrcAlpha, true), MIRE_BLEND_ROW(BlendPlain, kInvSrcAlpha, true)}};
constexpr TintBlendFn kSseTint[4][4] = {MIRE_TINT_ROW(TintBlendPlain, kZero), MIRE_TINT_ROW(TintBlendPlain, kOne),
                                        MIRE_TINT_ROW(TintBlendPlain, kSrcAlpha),
                                        MIRE_TINT_ROW(TintBlendPlain, kInvSrcAlpha)};
// AlphaBlendScalar already has the signature of the table, so it needs no wrapper.
constexpr AlphaBlendFn kSseAlphaBlend[4][4] = {
    MIRE_TINT_ROW(AlphaBlendScalar, kZero), MIRE_TINT_ROW(AlphaBlendScalar, kOne),
    MIRE_TINT_ROW(AlphaBlendScalar, kSrcAlpha), MIRE_TINT_ROW(AlphaBlendScalar, kInvSrcAlpha)};
void ModulateSse(const uint32_t *src, uint32_t *dst, int n, uint32_t color) {
    for (int i = 0; i < n; ++i)
        dst[i] = ModulatePixel(src[i], color);
}
void FillSse(uint32_t *dst, int n, uint32_t value) {
    std::fill(dst, dst + n, value);
}
void FillFloatSse(float *dst, int n, float value) {
    std::fill(dst, dst + n, value);
}
void BilinearStepSse(const uint32_t *row0, const uint32_t *row1, uint32_t wx, uint32_t wy, int n,
                     uint32_t *out) {
    BilinearStepScalar(row0, row1, wx, wy, n, out);
}
// With both answers false, Forms starts narrow and UseWide cannot turn the wide forms on.
bool CpuHasAvx2() {
    return false;
}
bool CpuHasAvx512() {
    return false;
}

#endif

// Which forms are in use. widest is set only together with wide, both at the start and in UseWide,
// so a function without an AVX-512 form may test wide alone.
struct Forms {
    bool wide = false;    // AVX2
    bool widest = false;  // AVX-512 (blends, samples, video rows) where the processor has it and wide is on
};
Forms &Current() {
    // Filled in on the first call, and the language makes that happen once even if several threads
    // arrive together. Of the functions here, only UseWide changes it afterwards.
    static Forms forms{CpuHasAvx2(), CpuHasAvx2() && CpuHasAvx512()};
    return forms;
}

} // namespace

// Gives the function for a pair of factors, so a caller can look it up once and use it for many
// rows. A pointer already taken stays with its form when UseWide is called later. The forms agree
// pixel for pixel, so the choice affects speed and not the picture.
BlendFn Blend(Factor s, Factor d, bool masked) {
#if defined(MIRE_SOFT_X86)
    if (Current().widest) return kAvx512Blend[masked][s][d];
    if (Current().wide) return kAvxBlend[masked][s][d];
#endif
    return kSseBlend[masked][s][d];
}

// The widest form in use is tried first. The factors index the table directly and have to be one
// of the four that the table lists.
TintBlendFn TintBlend(Factor s, Factor d) {
#if defined(MIRE_SOFT_X86)
    if (Current().widest) return kAvx512Tint[s][d];
    if (Current().wide) return kAvxTint[s][d];
#endif
    return kSseTint[s][d];
}

// The threshold is an argument of the returned function and not part of the choice, so one lookup
// serves any reference value.
AlphaBlendFn AlphaTestBlend(Factor s, Factor d) {
#if defined(MIRE_SOFT_X86)
    if (Current().widest) return kAvx512AlphaBlend[s][d];
    if (Current().wide) return kAvxAlphaBlend[s][d];
#endif
    return kSseAlphaBlend[s][d];
}

// There is no AVX-512 form of this, so processors that have it use the AVX2 one.
void Modulate(const uint32_t *src, uint32_t *dst, int n, uint32_t color) {
#if defined(MIRE_SOFT_X86)
    if (Current().wide) return ModulateAvx(src, dst, n, color);
#endif
    ModulateSse(src, dst, n, color);
}

// Returns the number of pixels written from the start of out, which may be anything from 0 to n.
// The caller has to sample the rest itself, and on processors without a wide form that is the
// whole run.
int BilinearInside(const uint32_t *bits, int w, int h, int32_t U, int32_t V, int32_t dU, int32_t dV, int n,
                   uint32_t *out, bool clampU, bool clampV) {
#if defined(MIRE_SOFT_X86)
    if (Current().widest) return BilinearInsideAvx512(bits, w, h, U, V, dU, dV, n, out, clampU, clampV);
    if (Current().wide) return BilinearInsideAvx(bits, w, h, U, V, dU, dV, n, out, clampU, clampV);
#endif
    (void)bits, (void)w, (void)h, (void)U, (void)V, (void)dU, (void)dV, (void)n, (void)out, (void)clampU, (void)clampV;
    return 0;
}

// Unlike BilinearInside and BilinearColumns this finishes the whole row in every form, as the
// tails go down to the scalar code.
void BilinearStep(const uint32_t *row0, const uint32_t *row1, uint32_t wx, uint32_t wy, int n,
                  uint32_t *out) {
#if defined(MIRE_SOFT_X86)
    if (Current().wide) return BilinearStepAvx(row0, row1, wx, wy, n, out);
#endif
    BilinearStepSse(row0, row1, wx, wy, n, out);
}

// As with BilinearInside, the result says how many pixels are done. The wide form does whole
// groups of four and the others none, so the caller always needs a loop for the rest.
int BilinearColumns(const uint32_t *row0, const uint32_t *row1, const int *c0, const int *c1, const int *cw,
                    uint32_t wy, int n, uint32_t *out) {
#if defined(MIRE_SOFT_X86)
    if (Current().wide) return BilinearColumnsAvx(row0, row1, c0, c1, cw, wy, n, out);
#endif
    (void)row0, (void)row1, (void)c0, (void)c1, (void)cw, (void)wy, (void)n, (void)out;
    return 0;
}

void Fill(uint32_t *dst, int n, uint32_t value) {
#if defined(MIRE_SOFT_X86)
    if (Current().wide) return FillAvx(dst, n, value);
#endif
    FillSse(dst, n, value);
}

void FillFloat(float *dst, int n, float value) {
#if defined(MIRE_SOFT_X86)
    if (Current().wide) return FillFloatAvx(dst, n, value);
#endif
    FillFloatSse(dst, n, value);
}

// ---- Video rows -------------------------------------------------------------------------------------------
// The chroma terms in 16-bit lanes: with step = k x 65536 + b (b within a 16-bit lane), the term is
// k (c - 128) plus the high half of (c - 128) b rounded up when the low half reaches 32768 (when the low
// half, read as signed, is negative) -- exactly the 32-bit ((c - 128) step + 32768) >> 16.
namespace {

// Factors in 16.16 fixed point, so 113443 stands for about 1.731. The vector forms split each into
// a whole number and a remainder that must fit a signed 16-bit lane; changing one may call for
// another whole number in VideoTerms.
constexpr int32_t kRedFromCr = 113443, kBlueFromCb = 113508, kGreenFromCb = 22020, kGreenFromCr = 45744;

// Adding 32768 before the shift rounds to nearest. A Cr sample of 228 gives 100 x 113443 + 32768 =
// 11377068 for red, and the shift leaves 173. The largest products are around 14.5 million and fit
// easily.
inline int32_t VideoTerm(int32_t c, int32_t step) {
    return ((c - 128) * step + 32768) >> 16;
}
inline uint32_t VideoClamp(int32_t v) {
    return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Rows luma and luma2 (null: none) take the same chroma samples: the terms are worked out once for both.
void VideoRowsScalar(const uint8_t *luma, const uint8_t *luma2, const uint8_t *cb, const uint8_t *cr, int shift,
                     int n, uint32_t *out, uint32_t *out2) {
    // A shift of 1 lets two neighbouring pixels share a chroma sample, and 0 gives each pixel its
    // own. Pixels come out with red in the lowest byte, then green and blue, and a top byte of 0.
    for (int x = 0; x < n; ++x) {
        const int32_t b = cb[x >> shift], r = cr[x >> shift];
        const int32_t red = VideoTerm(r, kRedFromCr), blue = VideoTerm(b, kBlueFromCb);
        const int32_t green = VideoTerm(b, kGreenFromCb) + VideoTerm(r, kGreenFromCr);
        for (int row = 0; row < 2; ++row) {
            // Without a second luma row, out2 is not touched and may be null.
            if (row == 1 && !luma2) break;
            const int32_t l = (row ? luma2 : luma)[x];
            (row ? out2 : out)[x] =
                VideoClamp(l + red) | VideoClamp(l - green) << 8 | VideoClamp(l + blue) << 16;
        }
    }
}

#if defined(MIRE_SOFT_X86)

// A vector form: Widen loads the form's count of samples (luma or chroma) as 16-bit lanes; InOrder takes
// the results of a lane-by-lane unpack (low: the first half of each 128-bit lane, high: the second) and
// gives them back in order, first half and second half; Store writes a vector of pixels.
// - VideoTerm: one chroma term of the samples' differences from 128; VideoTerms: the red, green and blue
//   terms (green as the amount added).
// - VideoPixels: the form's count of pixels from their luma and terms. The packs and unpacks work within
//   128-bit lanes; the saturating packs clamp as VideoClamp does.
// - VideoTwice: each term twice, in order (for chroma halved across).
#define MIRE_VIDEO_FORM(Suffix, Attributes, Vector, mm, Widen, InOrder, Store, W)                            \
    template <int K, int32_t Step> Attributes inline Vector VideoTerm##Suffix(Vector d) {                    \
        constexpr int16_t low = int16_t(Step - K * 65536);                                                   \
        static_assert(Step - K * 65536 == low);                                                              \
        const Vector m = mm##_set1_epi16(low);                                                               \
        Vector t = mm##_sub_epi16(mm##_mulhi_epi16(d, m), mm##_srai_epi16(mm##_mullo_epi16(d, m), 15));      \
        for (int i = 0; i < K; ++i)                                                                          \
            t = mm##_add_epi16(t, d);                                                                        \
        return t;                                                                                            \
    }                                                                                                        \
    Attributes inline void VideoTerms##Suffix(const uint8_t *cb, const uint8_t *cr, Vector &red, Vector &green, \
                                              Vector &blue) {                                                \
        const Vector half = mm##_set1_epi16(128);                                                            \
        const Vector db = mm##_sub_epi16(Widen(cb), half), dr = mm##_sub_epi16(Widen(cr), half);             \
        red = VideoTerm##Suffix<2, kRedFromCr>(dr);                                                          \
        blue = VideoTerm##Suffix<2, kBlueFromCb>(db);                                                        \
        green = mm##_sub_epi16(mm##_set1_epi16(0), mm##_add_epi16(VideoTerm##Suffix<0, kGreenFromCb>(db),    \
                                                                  VideoTerm##Suffix<1, kGreenFromCr>(dr)));  \
    }                                                                                                        \
    Attributes inline void VideoPixels##Suffix(const uint8_t *luma, Vector red, Vector green, Vector blue,   \
                                               uint32_t *out) {                                              \
        const Vector l = Widen(luma);                                                                        \
        const Vector rb = mm##_packus_epi16(mm##_add_epi16(l, red), mm##_add_epi16(l, blue));                \
        const Vector g0 = mm##_packus_epi16(mm##_add_epi16(l, green), mm##_set1_epi16(0));                   \
        const Vector rg = mm##_unpacklo_epi8(rb, g0), b0 = mm##_unpackhi_epi8(rb, g0);                       \
        Vector first, second;                                                                                \
        InOrder(mm##_unpacklo_epi16(rg, b0), mm##_unpackhi_epi16(rg, b0), first, second);                    \
        Store(out, first);                                                                                   \
        Store(out + W / 2, second);                                                                          \
    }                                                                                                        \
    Attributes inline void VideoTwice##Suffix(Vector t, Vector &first, Vector &second) {                     \
        InOrder(mm##_unpacklo_epi16(t, t), mm##_unpackhi_epi16(t, t), first, second);                        \
    }

inline __m128i VideoWidenSse(const uint8_t *c) {
    // Reads eight bytes and no more, so a step does not run past samples that the row has.
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(c)), _mm_setzero_si128());
}
inline void VideoInOrderSse(__m128i low, __m128i high, __m128i &first, __m128i &second) {
    // An SSE register is a single 128-bit lane, so the unpacked halves are in order already.
    first = low;
    second = high;
}
inline void VideoStoreSse(uint32_t *out, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), v);
}
// SSE2 needs no target attribute, hence the empty argument. Red's factor splits into 2 x 65536 -
// 17629. For a Cr of 228 the difference is 100, and 100 x -17629 = -1762900 has the high half -27
// and the low half 6572, which does not round up; with 2 x 100 added that is 173, as VideoTerm
// gives.
MIRE_VIDEO_FORM(Sse, , __m128i, _mm, VideoWidenSse, VideoInOrderSse, VideoStoreSse, 8)

MIRE_AVX2 inline __m256i VideoWidenAvx(const uint8_t *c) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(c)));
}
MIRE_AVX2 inline void VideoInOrderAvx(__m256i low, __m256i high, __m256i &first, __m256i &second) {
    // 0x20 joins the low lanes of both inputs and 0x31 the high lanes. This undoes the lane-wise
    // unpack and leaves pixels 0 to 7 in first and 8 to 15 in second.
    first = _mm256_permute2x128_si256(low, high, 0x20);
    second = _mm256_permute2x128_si256(low, high, 0x31);
}
MIRE_AVX2 inline void VideoStoreAvx(uint32_t *out, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), v);
}
// Sixteen samples a step. Each InOrder result is eight pixels, so VideoPixels stores two vectors,
// the second W / 2 = 8 pixels further on.
MIRE_VIDEO_FORM(Avx, MIRE_AVX2, __m256i, _mm256, VideoWidenAvx, VideoInOrderAvx, VideoStoreAvx, 16)

#pragma GCC diagnostic push // as for the blends' AVX-512 forms above
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

MIRE_AVX512 inline __m512i VideoWidenAvx512(const uint8_t *c) {
    // Widens 32 bytes straight into order across the whole register, unlike an unpack, which would
    // work within lanes.
    return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(c)));
}
MIRE_AVX512 inline void VideoInOrderAvx512(__m512i low, __m512i high, __m512i &first, __m512i &second) {
    // Indices from 8 up pick from high. Taking two 64-bit parts at a time gives lane 0 of low,
    // lane 0 of high, lane 1 of low and lane 1 of high; second does the same with lanes 2 and 3.
    first = _mm512_permutex2var_epi64(low, _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11), high);
    second = _mm512_permutex2var_epi64(low, _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15), high);
}
MIRE_AVX512 inline void VideoStoreAvx512(uint32_t *out, __m512i v) {
    _mm512_storeu_si512(out, v);
}
// Thirty-two samples a step, from the same macro as the other two forms, so the arithmetic cannot
// drift apart between them.
MIRE_VIDEO_FORM(Avx512, MIRE_AVX512, __m512i, _mm512, VideoWidenAvx512, VideoInOrderAvx512, VideoStoreAvx512, 32)

// A form's rows: W chroma samples a step, serving W pixels (shift 0) or 2 W (shift 1) of each row; the
// rest by the next narrower form.
#define MIRE_VIDEO_ROWS(Name, Attributes, Vector, W, Terms, Pixels, Twice, Rest)                             \
    Attributes void Name(const uint8_t *luma, const uint8_t *luma2, const uint8_t *cb, const uint8_t *cr,     \
                         int shift, int n, uint32_t *out, uint32_t *out2) {                                  \
        int x = 0;                                                                                           \
        Vector r, g, b, r0, r1, g0, g1, b0, b1;                                                              \
        for (; x + (W << shift) <= n; x += W << shift) {                                                     \
            Terms(cb + (x >> shift), cr + (x >> shift), r, g, b);                                            \
            if (shift == 0) {                                                                                \
                Pixels(luma + x, r, g, b, out + x);                                                          \
                if (luma2) Pixels(luma2 + x, r, g, b, out2 + x);                                             \
                continue;                                                                                    \
            }                                                                                                \
            Twice(r, r0, r1);                                                                                \
            Twice(g, g0, g1);                                                                                \
            Twice(b, b0, b1);                                                                                \
            Pixels(luma + x, r0, g0, b0, out + x);                                                           \
            Pixels(luma + x + W, r1, g1, b1, out + x + W);                                                   \
            if (!luma2) continue;                                                                            \
            Pixels(luma2 + x, r0, g0, b0, out2 + x);                                                         \
            Pixels(luma2 + x + W, r1, g1, b1, out2 + x + W);                                                 \
        }                                                                                                    \
        Rest(luma + x, luma2 ? luma2 + x : nullptr, cb + (x >> shift), cr + (x >> shift), shift, n - x,      \
             out + x, out2 ? out2 + x : nullptr);                                                            \
    }
MIRE_VIDEO_ROWS(VideoRowsSse, , __m128i, 8, VideoTermsSse, VideoPixelsSse, VideoTwiceSse, VideoRowsScalar)
MIRE_VIDEO_ROWS(VideoRowsAvx, MIRE_AVX2, __m256i, 16, VideoTermsAvx, VideoPixelsAvx, VideoTwiceAvx, VideoRowsSse)
MIRE_VIDEO_ROWS(VideoRowsAvx512, MIRE_AVX512, __m512i, 32, VideoTermsAvx512, VideoPixelsAvx512, VideoTwiceAvx512,
                VideoRowsAvx)
#undef MIRE_VIDEO_ROWS
#undef MIRE_VIDEO_FORM
#pragma GCC diagnostic pop

#endif

} // namespace

// Converts one luma row, or two that share their chroma, of n pixels. Each form does its whole
// steps and hands on the rest. With shift 1 and n = 45, the 64-pixel step does not fit, AVX2 does
// 32, the 16-pixel SSE step does not fit either, and the scalar loop does the last 13 from chroma
// sample 16 on. Steps at shift 1 cover an even number of pixels, so the handover falls between two
// chroma samples.
void VideoRows(const uint8_t *luma, const uint8_t *luma2, const uint8_t *cb, const uint8_t *cr, int shift, int n,
               uint32_t *out, uint32_t *out2) {
#if defined(MIRE_SOFT_X86)
    if (Current().widest) return VideoRowsAvx512(luma, luma2, cb, cr, shift, n, out, out2);
    if (Current().wide) return VideoRowsAvx(luma, luma2, cb, cr, shift, n, out, out2);
    VideoRowsSse(luma, luma2, cb, cr, shift, n, out, out2);
#else
    VideoRowsScalar(luma, luma2, cb, cr, shift, n, out, out2);
#endif
}

// Turns the wide forms on or off and returns what is now in use, so asking for them on a processor
// without AVX2 gives false. widest is worked out from the new value of wide and has to be set
// after it.
bool UseWide(bool on) {
    Current().wide = on && CpuHasAvx2();
    Current().widest = Current().wide && CpuHasAvx512();
    return Current().wide;
}

bool WideInUse() {
    return Current().wide;
}


// ---- Texture uploads --------------------------------------------------------------------------------------
// Whole vectors at a time, so that a build with checked memory accesses checks a vector, not a pixel.
namespace {

// Trades bits 0-7 with bits 16-23 and leaves alpha and green in place: 0x11223344 becomes
// 0x11443322. Doing it twice gives the pixel back, so the same function converts either way.
inline uint32_t SwapPixel(uint32_t p) {
    return (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
}

// Handles the last pixels of the vector forms and whole rows where there are none.
void SwapRedBlueScalar(const uint32_t *src, uint32_t *dst, int n) {
    for (int i = 0; i < n; ++i)
        dst[i] = SwapPixel(src[i]);
}

// Alpha bits of the picture pixel c of r, 0 outside the row.
inline uint32_t AlphaAt(const uint32_t *r, int width, int c) {
    return c >= 0 && c < width ? r[c] & 0xFF000000u : 0;
}

// Looks in from .. to - 1 for the first pixel with alpha 0 that has a neighbour whose alpha is not
// 0, and returns to when there is none. Opaque here means any alpha above zero. width bounds the
// neighbours, so a pixel at the edge of the range still sees those beyond it in the row.
int FindClearBesideOpaqueScalar(const uint32_t *up, const uint32_t *row, const uint32_t *down, int width, int from,
                                int to) {
    for (int x = from; x < to; ++x) {
        if (row[x] >> 24 != 0) continue;
        uint32_t near = AlphaAt(row, width, x - 1) | AlphaAt(row, width, x + 1);
        // Takes the three pixels above and the three below; the two at the sides are already in
        // near.
        for (int c = x - 1; c <= x + 1; ++c)
            near |= AlphaAt(up, width, c) | AlphaAt(down, width, c);
        if (near) return x;
    }
    return to;
}

#if defined(MIRE_SOFT_X86)

// Does with masks and shifts what SwapPixel does, since SSE2 has no byte shuffle. Loads come
// before the stores of a step, so a row may be converted in place.
void SwapRedBlueSse(const uint32_t *src, uint32_t *dst, int n) {
    const __m128i keep = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        const __m128i red = _mm_slli_epi32(_mm_and_si128(p, low), 16);
        const __m128i blue = _mm_and_si128(_mm_srli_epi32(p, 16), low);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i),
                         _mm_or_si128(_mm_and_si128(p, keep), _mm_or_si128(red, blue)));
    }
    SwapRedBlueScalar(src + i, dst + i, n - i);
}

MIRE_AVX2 void SwapRedBlueAvx(const uint32_t *src, uint32_t *dst, int n) {
    // Bytes 0 and 2 of every word trade places; the shuffle works within each 128-bit half.
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6,
                                           5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    int i = 0;
    // Two vectors a round, then at most one more, which leaves fewer than eight pixels for the
    // scalar form.
    for (; i + 16 <= n; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), _mm256_shuffle_epi8(a, order));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i + 8), _mm256_shuffle_epi8(b, order));
    }
    if (i + 8 <= n) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), _mm256_shuffle_epi8(a, order));
        i += 8;
    }
    SwapRedBlueScalar(src + i, dst + i, n - i);
}

// The vector forms take the pixels x whose neighbours x - 1 and x + 1 lie in the row, the step's first and
// last included, and leave the rest to the narrower form. A pixel is wanted when it is clear and the alpha
// of its eight neighbours, or'ed together, is not.
inline __m128i LoadSse(const uint32_t *p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

// Or's together the eight neighbours of four pixels at once. It reads from one pixel before the
// step to one after it in all three rows, so the caller must have checked that both exist.
inline __m128i NearSse(const uint32_t *up, const uint32_t *row, const uint32_t *down) {
    const __m128i ends = _mm_or_si128(LoadSse(row - 1), LoadSse(row + 1));
    const __m128i above = _mm_or_si128(_mm_or_si128(LoadSse(up - 1), LoadSse(up)), LoadSse(up + 1));
    const __m128i below = _mm_or_si128(_mm_or_si128(LoadSse(down - 1), LoadSse(down)), LoadSse(down + 1));
    return _mm_or_si128(ends, _mm_or_si128(above, below));
}

int FindClearBesideOpaqueSse(const uint32_t *up, const uint32_t *row, const uint32_t *down, int width, int from,
                             int to) {
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u)), zero = _mm_setzero_si128();
    int x = from;
    // Pixel 0 has no left neighbour in the row and reading it would step outside, so the scalar
    // form takes it. That form returns 0 for a hit and 1, its end, for none.
    if (x == 0 && x < to) {
        if (FindClearBesideOpaqueScalar(up, row, down, width, 0, 1) == 0) return 0;
        x = 1;
    }
    // The strict comparison with width leaves room for the right neighbour of the step's last
    // pixel. With a width of 9, a step may start at 1 and at 4 but not at 5.
    for (; x + 4 < width && x + 4 <= to; x += 4) {
        // Most pictures are mostly opaque: the neighbours are looked at only beside a clear pixel.
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(LoadSse(row + x), alpha), zero);
        if (_mm_movemask_ps(_mm_castsi128_ps(clear)) == 0) continue;
        const __m128i lonely =
            _mm_cmpeq_epi32(_mm_and_si128(NearSse(up + x, row + x, down + x), alpha), zero);
        // A pixel is wanted when it is clear and not lonely. The mask has one bit a pixel with the
        // first pixel lowest, so counting trailing zeros gives the first hit, the one the scalar
        // form would find.
        const int wanted = _mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(lonely, clear)));
        if (wanted) return x + __builtin_ctz(unsigned(wanted));
    }
    // Finishes the last few pixels, including the one at the right edge of the row, where AlphaAt
    // supplies 0 for the missing neighbours.
    return FindClearBesideOpaqueScalar(up, row, down, width, x, to);
}

MIRE_AVX2 __attribute__((always_inline)) inline __m256i LoadAvx(const uint32_t *p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

// The same neighbourhood for eight pixels: it touches x - 1 to x + 8 of each row.
MIRE_AVX2 __attribute__((always_inline)) inline __m256i NearAvx(const uint32_t *up, const uint32_t *row,
                                                                 const uint32_t *down) {
    const __m256i ends = _mm256_or_si256(LoadAvx(row - 1), LoadAvx(row + 1));
    const __m256i above = _mm256_or_si256(_mm256_or_si256(LoadAvx(up - 1), LoadAvx(up)), LoadAvx(up + 1));
    const __m256i below = _mm256_or_si256(_mm256_or_si256(LoadAvx(down - 1), LoadAvx(down)), LoadAvx(down + 1));
    return _mm256_or_si256(ends, _mm256_or_si256(above, below));
}

MIRE_AVX2 int FindClearBesideOpaqueAvx(const uint32_t *up, const uint32_t *row, const uint32_t *down, int width,
                                       int from, int to) {
    const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u)), zero = _mm256_setzero_si256();
    int x = from;
    if (x == 0 && x < to) {
        if (FindClearBesideOpaqueScalar(up, row, down, width, 0, 1) == 0) return 0;
        x = 1;
    }
    // The bounds follow the SSE form with eight in place of four, so the right neighbour at x + 8
    // is still in the row.
    for (; x + 8 < width && x + 8 <= to; x += 8) {
        const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(LoadAvx(row + x), alpha), zero);
        // Goes on at once when no pixel of the step is clear, which saves the eight neighbour
        // loads on opaque parts.
        if (_mm256_testz_si256(clear, clear)) continue;
        const __m256i lonely =
            _mm256_cmpeq_epi32(_mm256_and_si256(NearAvx(up + x, row + x, down + x), alpha), zero);
        const int wanted = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(lonely, clear)));
        if (wanted) return x + __builtin_ctz(unsigned(wanted));
    }
    // x is past 0 here unless the range was empty, so the SSE form does not test pixel 0 again. It
    // then does a step of four if one fits and leaves the rest to the scalar form.
    return FindClearBesideOpaqueSse(up, row, down, width, x, to);
}

#endif

} // namespace

// Every form handles the whole row, so there is no remainder for the caller, and src may equal
// dst.
void SwapRedBlue(const uint32_t *src, uint32_t *dst, int n) {
#if defined(MIRE_SOFT_X86)
    if (Current().wide) return SwapRedBlueAvx(src, dst, n);
    SwapRedBlueSse(src, dst, n);
#else
    SwapRedBlueScalar(src, dst, n);
#endif
}

// Searches one row of a picture for a transparent pixel that touches one that is not. above and
// below may be null at the picture's top and bottom. The result is the pixel's index, or to when
// there is none, so a caller can search on from the index after a hit.
int FindClearBesideOpaque(const uint32_t *above, const uint32_t *row, const uint32_t *below, int width, int from,
                          int to) {
    // A row that isn't there has no opaque pixel to offer: the row itself stands in for it, as its own
    // neighbours are looked at anyway and the pixel in question is clear.
    const uint32_t *up = above ? above : row, *down = below ? below : row;
#if defined(MIRE_SOFT_X86)
    if (Current().wide) return FindClearBesideOpaqueAvx(up, row, down, width, from, to);
    return FindClearBesideOpaqueSse(up, row, down, width, from, to);
#else
    return FindClearBesideOpaqueScalar(up, row, down, width, from, to);
#endif
}

} // namespace Host::SoftKernels
