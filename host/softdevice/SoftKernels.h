// Row kernels of the software device's rasteriser: blending, tinting, fills and copies of runs of ARGB
// pixels. Each has an SSE2 form and, where the processor has them, AVX2 and AVX-512 forms chosen at
// start-up (the AVX-512 ones for the blends, bilinear samples and video rows); all give the same pixels to the bit.
// Used by SoftRaster and the texture store; callable from any thread.
#pragma once

#include <cstdint>

namespace Host::SoftKernels {

// Blend factors the kernels handle: 0, 1, source alpha and one less source alpha.
enum Factor { kZero, kOne, kSrcAlpha, kInvSrcAlpha, kFactorCount };

// dst = src * S + dst * D | forced, per channel, rounded as a * b / 255 and saturated. A pixel whose
// mask entry is 0 keeps its value; the masked form reads the mask, the other writes every pixel.
using BlendFn = void (*)(uint32_t *dst, const uint32_t *src, const uint32_t *mask, int n, uint32_t forced);
BlendFn Blend(Factor s, Factor d, bool masked);
// As Blend with no mask, the source first modulated by `tint` channel by channel (a * b / 255).
using TintBlendFn = void (*)(uint32_t *dst, const uint32_t *src, int n, uint32_t tint, uint32_t forced);
TintBlendFn TintBlend(Factor s, Factor d);

// As Blend with no mask, a pixel whose source alpha is below `threshold` keeping its value: the alpha
// test and the blend in one pass.
using AlphaBlendFn = void (*)(uint32_t *dst, const uint32_t *src, int n, uint32_t threshold, uint32_t forced);
AlphaBlendFn AlphaTestBlend(Factor s, Factor d);

// dst = src modulated by colour, channel by channel.
void Modulate(const uint32_t *src, uint32_t *dst, int n, uint32_t color);
void Fill(uint32_t *dst, int n, uint32_t value);
void FillFloat(float *dst, int n, float value);
// dst = src with the first and third bytes of each pixel swapped: RGBA bytes as a picture file holds them
// become the device's ARGB words. Textures are stored through it. src and dst are the same or apart.
void SwapRedBlue(const uint32_t *src, uint32_t *dst, int n);
// Index of the first pixel x of row, from <= x < to, whose alpha (the high byte) is 0 while one of its
// eight neighbours' is not: row x - 1 and x + 1 of this row and x - 1 to x + 1 of the rows above and below
// (null where there is none), all width pixels long; to when there is none.
int FindClearBesideOpaque(const uint32_t *above, const uint32_t *row, const uint32_t *below, int width, int from,
                          int to);

// Bilinear samples of a run stepping through a level in 16.16 fixed point (U, V: the tap position less
// half a texel, plus 1/512 texel for rounding; dU, dV: the step a pixel). Samples from the start of the
// run, four pixels at a time, while all four pixels' 2x2 blocks lie inside the level in each direction
// that is not clamped; returns how many pixels it sampled (0 where there is no wide form). Weights and
// clamping as the per-pixel sampler gives them.
int BilinearInside(const uint32_t *bits, int w, int h, int32_t U, int32_t V, int32_t dU, int32_t dV, int n,
                   uint32_t *out, bool clampU, bool clampV);

// Bilinear samples of a row of a rectangle: pixel k blends texels c0[k] and c1[k] of the rows row0 and
// row1 at weight cw[k] (0..255) across and wy down. Samples four pixels at a time from the start and
// returns how many it sampled (0 where there is no wide form).
int BilinearColumns(const uint32_t *row0, const uint32_t *row1, const int *c0, const int *c1, const int *cw,
                    uint32_t wy, int n, uint32_t *out);

// Bilinear samples of a run stepping one texel a pixel with the same weights throughout: pixel k blends
// texels k and k + 1 of the rows row0 and row1 at weight wx across and wy down (0..255). Reads texels
// 0..n of each row. The same pixels as the other bilinear forms.
void BilinearStep(const uint32_t *row0, const uint32_t *row1, uint32_t wx, uint32_t wy, int n, uint32_t *out);

// Rows of video pixels (red, green, blue in bytes 0-2, 0 in byte 3) from n luma samples and the row's
// chroma samples, pixel k taking chroma sample k >> shift (shift 0 or 1). Each part is the luma plus the
// chroma terms ((c - 128) x step + 32768) >> 16, clamped to 0..255: red adds Cr's at 113443, blue Cb's at
// 113508, green takes away Cb's at 22020 and Cr's at 45744. luma into out and, unless null, luma2 into
// out2: two rows that take the same chroma samples (the two luma rows a vertically halved chroma row
// serves), the terms worked out once.
void VideoRows(const uint8_t *luma, const uint8_t *luma2, const uint8_t *cb, const uint8_t *cr, int shift, int n,
               uint32_t *out, uint32_t *out2);

// Whether the wide forms (AVX2, and AVX-512 where the processor has it) are in use. Tests switch them
// off to compare them with the SSE2 forms; they cannot be switched on where the processor lacks AVX2.
// Returns the setting now in force. Set before drawing.
bool UseWide(bool on);
bool WideInUse();

} // namespace Host::SoftKernels
