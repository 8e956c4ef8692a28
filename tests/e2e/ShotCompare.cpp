// Holds one renderer's shots to another's: for every PNG of the first folder, the same name in
// the second, the same size, a mean difference of at most 1.5 levels in each channel and at least
// 99 % of pixels with every channel within 8 levels. Prints each shot's figures, the worst first.
// Usage: e2e_shot_compare REFERENCE_DIR OTHER_DIR
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "native/PngReader.h"

namespace fs = std::filesystem;

namespace {

constexpr double kMaxMean = 1.5;
constexpr double kMinWithin = 0.99;
constexpr int kNear = 8;

struct Figures {
  std::string name;
  double mean[4] = {};  // mean absolute difference a channel
  double within = 0;    // share of pixels with every channel within kNear
  int worst = 0;        // the largest difference of any channel
  std::string problem;  // set when the shots cannot be compared
  double worstMean() const { return *std::max_element(mean, mean + 4); }
  bool passes() const { return problem.empty() && worstMean() <= kMaxMean && within >= kMinWithin; }
};

std::optional<vel::Image> readShot(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  vel::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return vel::readPngFast(bytes, 16384);
}

Figures compare(const fs::path& a, const fs::path& b) {
  Figures f;
  f.name = a.filename().string();
  auto x = readShot(a), y = readShot(b);
  if (!x || !y) {
    f.problem = !x ? "unreadable reference" : (fs::exists(b) ? "unreadable" : "missing");
    return f;
  }
  if (x->width != y->width || x->height != y->height) {
    f.problem = "sizes differ";
    return f;
  }
  long long sums[4] = {}, near = 0;
  const size_t n = size_t(x->width) * size_t(x->height);
  for (size_t i = 0; i < n; ++i) {
    bool close = true;
    for (int c = 0; c < 4; ++c) {
      const int d = std::abs(int(x->pixels[i * 4 + c]) - int(y->pixels[i * 4 + c]));
      sums[c] += d;
      f.worst = std::max(f.worst, d);
      close = close && d <= kNear;
    }
    near += close;
  }
  for (int c = 0; c < 4; ++c) f.mean[c] = n ? double(sums[c]) / double(n) : 0.0;
  f.within = n ? double(near) / double(n) : 1.0;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: e2e_shot_compare REFERENCE_DIR OTHER_DIR\n");
    return 2;
  }
  std::vector<Figures> all;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(argv[1], ec))
    if (entry.path().extension() == ".png")
      all.push_back(compare(entry.path(), fs::path(argv[2]) / entry.path().filename()));
  if (all.empty()) {
    std::fprintf(stderr, "e2e_shot_compare: no shots in %s\n", argv[1]);
    return 1;
  }
  std::sort(all.begin(), all.end(), [](const Figures& p, const Figures& q) {
    return p.problem.empty() == q.problem.empty() ? p.within < q.within : !p.problem.empty();
  });
  int failed = 0;
  double worstMean = 0, worstWithin = 1;
  for (const Figures& f : all) {
    if (!f.problem.empty())
      std::printf("FAIL %-32s %s\n", f.name.c_str(), f.problem.c_str());
    else
      std::printf("%s %-32s mean r %.3f g %.3f b %.3f a %.3f  within %d: %.4f%%  largest %d\n",
                  f.passes() ? "ok  " : "FAIL", f.name.c_str(), f.mean[0], f.mean[1], f.mean[2], f.mean[3],
                  kNear, 100.0 * f.within, f.worst);
    failed += !f.passes();
    if (f.problem.empty()) {
      worstMean = std::max(worstMean, f.worstMean());
      worstWithin = std::min(worstWithin, f.within);
    }
  }
  std::printf("%zu shots, %d beyond the figures; worst channel mean %.3f, fewest pixels within %d: %.4f%%\n",
              all.size(), failed, worstMean, kNear, 100.0 * worstWithin);
  return failed ? 1 : 0;
}
