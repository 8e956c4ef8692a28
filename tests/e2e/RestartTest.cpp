// One process, two games: the built-in tour played, the engine torn down, and the tour played again
// gives the events and frames of the first run, which is what a fresh process gives. A host that
// starts and stops the engine inside one process (a phone's app) depends on it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BuiltInTour.h"
#include "Runner.h"
#include "app/GameApplication.h"
#include "base/Ref.h"
#include "core/EngineState.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Restart, TheTourPlayedAgainAfterATeardownIsTheFirstRunByteForByte) {
  velmora::Script tour;
  for (const auto& part : velmora::builtInTour())
    ASSERT_FALSE(tour.append(part.text, std::string(part.name)));
  const fs::path root = fs::path(::testing::TempDir()) / ("velmora-restart-" + std::to_string(::getpid()));
  const int64_t refsBefore = vel::Ref::liveCount();
  auto play = [&](const std::string& name) {
    velmora::RunOptions options;
    options.assetDir = VELMORA_ASSET_DIR;
    options.outDir = (root / name).string();
    std::string error;
    auto summary = velmora::runScript(
        tour, options, [] { return std::make_unique<GameApplication>(); }, error);
    EXPECT_TRUE(summary) << error;
    EXPECT_FALSE(vel::EngineState::running()) << "the run's host took its engine with it";
    EXPECT_EQ(vel::Ref::liveCount(), refsBefore) << "nothing of the engine outlives it";
    return summary ? summary->shots : 0;
  };
  const int shots = play("first");
  ASSERT_GT(shots, 10);
  ASSERT_EQ(play("second"), shots);

  EXPECT_EQ(bytesOf(root / "second" / "events.log"), bytesOf(root / "first" / "events.log"));
  int compared = 0;
  for (const auto& shot : fs::directory_iterator(root / "first" / "shots")) {
    const fs::path again = root / "second" / "shots" / shot.path().filename();
    EXPECT_EQ(bytesOf(again), bytesOf(shot.path())) << shot.path().filename();
    ++compared;
  }
  EXPECT_EQ(compared, shots);
  fs::remove_all(root);
}

}  // namespace
