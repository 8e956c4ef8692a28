// SSE2 helpers shared by the row kernels and the per-pixel path. Internal to engine/render.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace vel::raster {

// round(x / 255), exact for x <= 65025, in 16-bit and 32-bit lanes.
inline __m128i div255x8(__m128i x) {
  const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
inline __m128i div255x32(__m128i x) {
  const __m128i t = _mm_add_epi32(x, _mm_set1_epi32(128));
  return _mm_srli_epi32(_mm_add_epi32(t, _mm_srli_epi32(t, 8)), 8);
}
// Truncates four floats to integers, all of them finite and well inside the int range. The web
// build's _mm_cvttps_epi32 goes lane by lane through lrint, many times slower than the one
// instruction WebAssembly has for it.
inline __m128i truncToInt32(__m128 x) {
#if defined(__wasm_simd128__)
  return wasm_i32x4_trunc_sat_f32x4(x);
#else
  return _mm_cvttps_epi32(x);
#endif
}
inline __m128i alphas16(__m128i px16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

}  // namespace vel::raster

#endif
