// Row kernels for pictures copied at integer offsets with white tint and full opacity: the
// hot loops of every frame. Each gives exactly the result of the general blend (Renderer.h).
// blendNormal and eraseAlpha run the widest variant the processor has (AVX2, SSE2, plain C++;
// NEON on arm64, in RowKernelsNeon.cpp); every variant is exported so tests can check each one.
// A variant this build or processor lacks is null.
#pragma once

#include <cstdint>

namespace vel::rows {

using RowFn = void (*)(uint8_t* dst, const uint8_t* src, int n);

bool hasAvx2();

// Normal blend (SrcAlpha, OneMinusSrcAlpha), all channels written. n pixels, RGBA8.
void blendNormal(uint8_t* dst, const uint8_t* src, int n);
void blendNormalScalar(uint8_t* dst, const uint8_t* src, int n);
extern const RowFn blendNormalSse2, blendNormalAvx2, blendNormalNeon;

// Normal blend of a row whose every texel is opaque: the texels themselves (pm = c, sa = 255), a
// copy.
void copyOpaque(uint8_t* dst, const uint8_t* src, int n);

// Normal blend with the picture's alpha scaled by opacity (0..255), all channels written: the
// source is pm = round(round(c · a / 255) · opacity / 255), sa = round(a · opacity / 255).
// Clear texels leave the target alone at any opacity, and are skipped.
using OpacityRowFn = void (*)(uint8_t* dst, const uint8_t* src, int n, uint32_t opacity);
void blendNormalOpacity(uint8_t* dst, const uint8_t* src, int n, uint32_t opacity);
void blendNormalOpacityScalar(uint8_t* dst, const uint8_t* src, int n, uint32_t opacity);
extern const OpacityRowFn blendNormalOpacitySse2, blendNormalOpacityAvx2, blendNormalOpacityNeon;

// n premultiplied pixels (pm r, g, b, alpha) faded by opacity (0..255), every value
// round(v · opacity / 255): the white-tinted fade of a source the scaled path filtered.
using ScaleFn = void (*)(uint8_t* px, int n, uint32_t opacity);
void scaleByOpacity(uint8_t* px, int n, uint32_t opacity);
void scaleByOpacityScalar(uint8_t* px, int n, uint32_t opacity);
extern const ScaleFn scaleByOpacitySse2, scaleByOpacityNeon;

// The same for a tinted fade: colour round(round(pm · tint / 255) · opacity / 255), alpha
// round(a · opacity / 255); tint holds r, g, b in 0..255 (particles changing colour as they fade).
using TintFn = void (*)(uint8_t* px, int n, uint32_t opacity, const uint32_t tint[3]);
void tintByOpacity(uint8_t* px, int n, uint32_t opacity, const uint32_t tint[3]);
void tintByOpacityScalar(uint8_t* px, int n, uint32_t opacity, const uint32_t tint[3]);
extern const TintFn tintByOpacitySse2, tintByOpacityNeon;

// Brush erase (Zero, OneMinusSrcAlpha) with only alpha written: da = da · (1 − sa).
void eraseAlpha(uint8_t* dst, const uint8_t* src, int n);
void eraseAlphaScalar(uint8_t* dst, const uint8_t* src, int n);
extern const RowFn eraseAlphaSse2, eraseAlphaAvx2, eraseAlphaNeon;

// Additive (SrcAlpha, One), all channels written.
void blendAdditive(uint8_t* dst, const uint8_t* src, int n);
void blendAdditiveScalar(uint8_t* dst, const uint8_t* src, int n);

// The same two blends for sources already premultiplied (pm r, g, b, alpha), as the scaled path
// filters them: normal c = pm + d(1 − sa); additive c = min(1, pm + d).
void blendNormalPremultiplied(uint8_t* dst, const uint8_t* src, int n);
void blendNormalPremultipliedScalar(uint8_t* dst, const uint8_t* src, int n);
void blendAdditivePremultiplied(uint8_t* dst, const uint8_t* src, int n);
void blendAdditivePremultipliedScalar(uint8_t* dst, const uint8_t* src, int n);

// The brush erase drawn scaled filters the brush's alpha in two passes (exactly the general
// path's bilinear sums, split). Across one texel row:
// h[j] = (256 − wx) · t[ix[j]] + wx · t[ix[j] + 1], with weights[j] = wx << 16 | (256 − wx); t is
// read four bytes at a time, so three bytes past the last texel must be readable.
using AlphaAcrossFn = void (*)(const uint8_t* t, const int32_t* ix, const uint32_t* weights, int n,
                               uint16_t* h);
void filterAlphaAcross(const uint8_t* t, const int32_t* ix, const uint32_t* weights, int n, uint16_t* h);
void filterAlphaAcrossScalar(const uint8_t* t, const int32_t* ix, const uint32_t* weights, int n,
                             uint16_t* h);
extern const AlphaAcrossFn filterAlphaAcrossAvx2;
// The same pass by byte shuffles, for columns whose texels lie close together (enlarging, mild
// shrinks): planAlphaAcross prepares it once per draw, for groups of eight columns. starts[g] is
// the first texel group g reads, or −1 where its texels span more than 16 (those columns take the
// plain pass); masks holds 32 bytes a group. t is read 16 bytes at a time from each start.
void planAlphaAcross(const int32_t* ix, int n, int32_t* starts, uint8_t* masks);
using AlphaAcrossShuffledFn = void (*)(const uint8_t* t, const int32_t* ix, const uint32_t* weights,
                                       const int32_t* starts, const uint8_t* masks, int n, uint16_t* h);
extern const AlphaAcrossShuffledFn filterAlphaAcrossShuffledAvx2;
// Down two such rows and erase with the result, in one pass: for each column
// sa = ((256 − wy) · h0[j] + wy · h1[j] + 32768) >> 16, and the pixel's alpha da becomes
// round(da · (255 − sa) / 255); its colour is left as it is.
using EraseDownFn = void (*)(uint8_t* dst, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n);
void eraseFilteredAlpha(uint8_t* dst, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n);
void eraseFilteredAlphaScalar(uint8_t* dst, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n);
extern const EraseDownFn eraseFilteredAlphaSse2, eraseFilteredAlphaAvx2, eraseFilteredAlphaNeon;
// The same down pass for pictures drawn scaled with all four channels, one byte per value:
// out[i] = ((256 − wy) · h0[i] + wy · h1[i] + 32768) >> 16.
using DownFn = void (*)(const uint16_t* h0, const uint16_t* h1, uint32_t wy, int m, uint8_t* out);
void filterDown(const uint16_t* h0, const uint16_t* h1, uint32_t wy, int m, uint8_t* out);
void filterDownScalar(const uint16_t* h0, const uint16_t* h1, uint32_t wy, int m, uint8_t* out);
extern const DownFn filterDownSse2, filterDownAvx2, filterDownNeon;

// The scaled path's pass across for premultiplied texels, four channels a column: column j reads
// texel ix[j] of t (four bytes each) and the next one, h[4j + c] = (256 − wx) · q0[c] + wx · q1[c]
// with weights[j] = wx << 16 | (256 − wx). The AVX2 variant reads 16 bytes from each texel ix[j],
// so eight bytes past the pair must be readable.
using RgbaAcrossFn = void (*)(const uint8_t* t, const int32_t* ix, const uint32_t* weights, int n,
                              uint16_t* h);
void filterRgbaAcrossScalar(const uint8_t* t, const int32_t* ix, const uint32_t* weights, int n, uint16_t* h);
extern const RgbaAcrossFn filterRgbaAcrossAvx2;

// The scaled normal blend's last three passes in one, for four channels a column: each value
// v = ((256 − wy) · h0[i] + wy · h1[i] + 32768) >> 16 as filterDown gives it, faded and tinted as
// tintByOpacity does (colour round(round(v · tint / 255) · opacity / 255), alpha
// round(a · opacity / 255); tint 255 and opacity 255 leave v as it is), then blended as
// blendNormalPremultiplied does. n pixels.
using DownBlendFn = void (*)(uint8_t* dst, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n,
                             uint32_t opacity, const uint32_t tint[3]);
void blendNormalFilteredDown(uint8_t* dst, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n,
                             uint32_t opacity, const uint32_t tint[3]);
void blendNormalFilteredDownScalar(uint8_t* dst, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n,
                                   uint32_t opacity, const uint32_t tint[3]);
extern const DownBlendFn blendNormalFilteredDownAvx2;
// The same three passes with the additive blend last (blendAdditivePremultiplied): particles.
void blendAdditiveFilteredDown(uint8_t* dst, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n,
                               uint32_t opacity, const uint32_t tint[3]);
void blendAdditiveFilteredDownScalar(uint8_t* dst, const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n,
                                     uint32_t opacity, const uint32_t tint[3]);
extern const DownBlendFn blendAdditiveFilteredDownAvx2;

// A turned picture, tinted (r, g, b in 0..255) and faded by opacity (255 and white: neither), with
// the normal blend or the additive: n pixels (eight a step, the last few through a mask) whose four
// taps all lie inside the picture, pixel k sampled at (us + k · du, vs + k · dv), 16.16 texel coordinates
// less half a texel (so that their whole parts name the upper-left tap), taken modulo 2^32. texels are the
// picture's as stored, or already premultiplied (q = round(c · a / 255)) with 32 bytes readable
// past the last texel; width is the picture's, in texels; it and the height are below 32768. Exactly the
// bilinear rule, tint, fade and blend of Renderer.h.
using TurnedFn = void (*)(uint8_t* dst, const uint8_t* texels, bool premultiplied, int width, uint32_t us,
                          uint32_t vs, uint32_t du, uint32_t dv, int n, uint32_t opacity,
                          const uint32_t tint[3], bool additive);
extern const TurnedFn blendTurnedAvx2;

// Normal blend of one colour, given premultiplied (pm r, g, b, alpha), over n pixels (fills and
// the fade curtain).
void fillNormal(uint8_t* dst, const uint8_t pmColour[4], int n);
void fillNormalScalar(uint8_t* dst, const uint8_t pmColour[4], int n);

}  // namespace vel::rows
