// The whole built-in tour, frame by frame: every frame drawn only where something changed is
// byte for byte the frame drawn whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BuiltInTour.h"
#include "Runner.h"
#include "app/GameApplication.h"
#include "core/Director.h"

namespace {

// A sanitizer build draws about ten times slower; there every fourth frame is drawn whole and
// compared, and the frames between go on from the tracked ones alone, as they do in play.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kCompareEvery = 4;
#else
constexpr int kCompareEvery = 1;
#endif

TEST(DamageTour, EveryFrameDrawnWhereItChangedIsTheWholeFrame) {
  velmora::Script tour;
  for (const auto& part : velmora::builtInTour())
    ASSERT_FALSE(tour.append(part.text, std::string(part.name)));
  int frames = 0, wrong = 0, partial = 0;
  std::string firstWrong;
  std::vector<uint8_t> tracked;
  velmora::RunOptions options;
  options.assetDir = VELMORA_ASSET_DIR;
  // A folder of this process's own: a release and a sanitizer run may play the tour at once.
  options.outDir =
      (std::filesystem::path(::testing::TempDir()) / ("velmora-damage-tour-" + std::to_string(::getpid())))
          .string();
  options.afterStep = [&] {
    vel::Director* director = vel::Director::getInstance();
    tracked = director->render().pixels;
    const long long damaged = [&] {
      long long n = 0;
      for (const vel::PixelBox& b : director->lastDamage()) n += b.area();
      return n;
    }();
    if (damaged < 768LL * 1024) ++partial;
    ++frames;
    if (frames % kCompareEvery != 0) return;
    director->setDamageTracking(false);
    const vel::Image& whole = director->render();
    director->setDamageTracking(true);
    if (whole.pixels != tracked && wrong++ == 0) firstWrong = "frame " + std::to_string(frames);
  };
  std::string error;
  auto summary = velmora::runScript(
      tour, options, [] { return std::make_unique<GameApplication>(); }, error);
  ASSERT_TRUE(summary) << error;
  EXPECT_GT(frames, 1000);
  EXPECT_EQ(wrong, 0) << "first at " << firstWrong;
  EXPECT_GT(partial, frames / 2) << "most frames change only in part";
  std::filesystem::remove_all(options.outDir);
}

}  // namespace
