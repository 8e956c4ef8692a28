// Row kernels for pictures copied at integer offsets with white tint and full opacity: the
// hot loops of every frame. Each gives exactly the result of the general blend (Renderer.h).
// blendNormal and eraseAlpha run the widest variant the processor has (AVX2, SSE2, plain C++);
// every variant is exported so tests can check each one. A variant this build or processor
// lacks is null.
#pragma once

#include <cstdint>

namespace vel::rows {

using RowFn = void (*)(uint8_t* dst, const uint8_t* src, int n);

bool hasAvx2();

// Normal blend (SrcAlpha, OneMinusSrcAlpha), all channels written. n pixels, RGBA8.
void blendNormal(uint8_t* dst, const uint8_t* src, int n);
void blendNormalScalar(uint8_t* dst, const uint8_t* src, int n);
extern const RowFn blendNormalSse2, blendNormalAvx2;

// Normal blend with the picture's alpha scaled by opacity (0..255), all channels written: the
// source is pm = round(round(c · a / 255) · opacity / 255), sa = round(a · opacity / 255).
void blendNormalOpacity(uint8_t* dst, const uint8_t* src, int n, uint32_t opacity);
void blendNormalOpacityScalar(uint8_t* dst, const uint8_t* src, int n, uint32_t opacity);

// Brush erase (Zero, OneMinusSrcAlpha) with only alpha written: da = da · (1 − sa).
void eraseAlpha(uint8_t* dst, const uint8_t* src, int n);
void eraseAlphaScalar(uint8_t* dst, const uint8_t* src, int n);
extern const RowFn eraseAlphaSse2, eraseAlphaAvx2;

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
// Down two such rows, as pixels holding only alpha:
// out[j] = (((256 − wy) · h0[j] + wy · h1[j] + 32768) >> 16) << 24.
using AlphaDownFn = void (*)(const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n, uint32_t* out);
void filterAlphaDown(const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n, uint32_t* out);
void filterAlphaDownScalar(const uint16_t* h0, const uint16_t* h1, uint32_t wy, int n, uint32_t* out);
extern const AlphaDownFn filterAlphaDownSse2, filterAlphaDownAvx2;
// The same down pass for pictures drawn scaled with all four channels, one byte per value:
// out[i] = ((256 − wy) · h0[i] + wy · h1[i] + 32768) >> 16.
using DownFn = void (*)(const uint16_t* h0, const uint16_t* h1, uint32_t wy, int m, uint8_t* out);
void filterDown(const uint16_t* h0, const uint16_t* h1, uint32_t wy, int m, uint8_t* out);
void filterDownScalar(const uint16_t* h0, const uint16_t* h1, uint32_t wy, int m, uint8_t* out);
extern const DownFn filterDownSse2, filterDownAvx2;

// Normal blend of one colour, given premultiplied (pm r, g, b, alpha), over n pixels (fills and
// the fade curtain).
void fillNormal(uint8_t* dst, const uint8_t pmColour[4], int n);
void fillNormalScalar(uint8_t* dst, const uint8_t pmColour[4], int n);

}  // namespace vel::rows
