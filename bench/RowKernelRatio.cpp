// velmora-row-ratio: the renderer's row kernels timed against their plain C++ forms, as ratios
// (how many times faster the wide kernel is). Under an emulator (qemu running the arm64 build)
// only the ratio means anything. Plain C++ timing, so it builds wherever the engine does.
//   velmora-row-ratio [ROUNDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "render/raster/RowKernels.h"

namespace {

using namespace vel;
constexpr int kWidth = 768;  // a row of the frame

// Total wall time of all the rounds, not the time of one. The clock is steady, so a change of the
// system time can't bend the result.
template <class Fn>
double seconds(int rounds, Fn&& run) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes seconds, scalar first, but prints the wide time first. 0.012 scalar and 0.003 wide print
// as 3.000 ms, scalar 12.000 ms, x4.00; a ratio below 1 means the wide form is slower.
void report(const char* name, const char* wideName, double scalar, double wide) {
  std::printf("%-28s %-6s %8.3f ms  scalar %8.3f ms  x%.2f\n", name, wideName, wide * 1e3, scalar * 1e3,
              scalar / wide);
}

}  // namespace

int main(int argc, char** argv) {
  // Text that isn't a number reads as 0 and is raised to one round, so the ratios never come from
  // an empty loop.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
  // A fixed seed gives the same rows on every run, so results can be compared between runs.
  std::mt19937 rng(7);
  std::vector<uint8_t> src(kWidth * 4), dst(kWidth * 4), work(kWidth * 4);
  for (auto& b : src) b = uint8_t(rng());
  for (auto& b : dst) b = uint8_t(rng());
  std::vector<uint16_t> h0(kWidth * 4), h1(kWidth * 4);
  for (auto& v : h0) v = uint16_t(rng() % 65281);
  for (auto& v : h1) v = uint16_t(rng() % 65281);
#if defined(__aarch64__)
  // Both branches declare the same names, so everything below is written once for either
  // instruction set.
  const char* wideName = "NEON";
  const rows::RowFn normal = rows::blendNormalNeon, erase = rows::eraseAlphaNeon;
  const rows::OpacityRowFn fading = rows::blendNormalOpacityNeon;
  const rows::ScaleFn scale = rows::scaleByOpacityNeon;
  const rows::DownFn down = rows::filterDownNeon;
  const rows::EraseDownFn eraseDown = rows::eraseFilteredAlphaNeon;
#else
  const char* wideName = "SSE2";
  const rows::RowFn normal = rows::blendNormalSse2, erase = rows::eraseAlphaSse2;
  const rows::OpacityRowFn fading = rows::blendNormalOpacitySse2;
  const rows::ScaleFn scale = rows::scaleByOpacitySse2;
  const rows::DownFn down = rows::filterDownSse2;
  const rows::EraseDownFn eraseDown = rows::eraseFilteredAlphaSse2;
#endif
  // The normal blend's pointer stands for the whole set: when it is null, nothing is timed and the
  // program still ends with success.
  if (!normal) {
    std::printf("velmora-row-ratio: this build has no wide kernels\n");
    return 0;
  }
  // The kernel blends in place, so each round starts again from dst. The copy is timed on both
  // sides and pulls the ratio towards 1: a copy of 1 with kernels of 9 and 2 gives 10 / 3, not 9 /
  // 2.
  auto row = [&](rows::RowFn fn) {
    return seconds(rounds, [&] {
      work = dst;
      fn(work.data(), src.data(), kWidth);
    });
  };
  auto fade = [&](rows::OpacityRowFn fn) {
    return seconds(rounds, [&] {
      work = dst;
      fn(work.data(), src.data(), kWidth, 180);
    });
  };
  std::printf("%d rounds of a %d-pixel row\n", rounds, kWidth);
  report("normal blend", wideName, row(rows::blendNormalScalar), row(normal));
  report("brush erase", wideName, row(rows::eraseAlphaScalar), row(erase));
  report("normal blend at opacity", wideName, fade(rows::blendNormalOpacityScalar), fade(fading));
  // Scaling in place without the fresh copy would darken the row round after round.
  report("fade of a filtered row", wideName,
         seconds(rounds, [&] { work = src, rows::scaleByOpacityScalar(work.data(), kWidth, 180); }),
         seconds(rounds, [&] { work = src, scale(work.data(), kWidth, 180); }));
  // The length passed is the full 768 * 4 = 3072 values of h0 and h1, where the blends above take
  // 768 pixels.
  report("filter down", wideName,
         seconds(rounds, [&] { rows::filterDownScalar(h0.data(), h1.data(), 77, kWidth * 4, work.data()); }),
         seconds(rounds, [&] { down(h0.data(), h1.data(), 77, kWidth * 4, work.data()); }));
  report("filtered brush erase", wideName,
         seconds(rounds,
                 [&] {
                   work = dst;
                   rows::eraseFilteredAlphaScalar(work.data(), h0.data(), h1.data(), 77, kWidth);
                 }),
         seconds(rounds, [&] {
           work = dst;
           eraseDown(work.data(), h0.data(), h1.data(), 77, kWidth);
         }));
  // The wide side calls the general entry point rather than a kernel chosen above, so its time
  // includes that call's own choice. Neither side resets work: each round fills over the last
  // one's result.
  report("fill (dispatched)", wideName,
         seconds(rounds,
                 [&] {
                   const uint8_t c[4] = {10, 20, 30, 128};
                   rows::fillNormalScalar(work.data(), c, kWidth);
                 }),
         seconds(rounds, [&] {
           const uint8_t c[4] = {10, 20, 30, 128};
           rows::fillNormal(work.data(), c, kWidth);
         }));
  return 0;
}
