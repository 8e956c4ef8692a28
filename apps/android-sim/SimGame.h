// The game as the simulator runs it inside the Android host: a headless run (the fixed step, the
// recording audio and bridge, events.log and the shots, as velmora-headless writes them) that the
// host launches, steps, sends to the background and ends. Every lifecycle callback the host
// handled becomes an events.log line of the kind "android".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HostedGame.h"
#include "Runner.h"

namespace velmora {

class SimGame final : public vel::HostedGame {
 public:
  SimGame(RunOptions options, AppFactory makeApp)
      : _options(std::move(options)), _makeApp(std::move(makeApp)) {}

  void launch() override;
  void background() override;
  void foreground() override;
  void step(float dt) override;
  const vel::Image& frame() override;
  void render() override;
  void drawWith(vel::FrameBackend* backend) override;
  void end() override;
  void lifecycle(const std::string& what) override;

  // On the game thread, while the run is on.
  Run* run() { return _run.get(); }
  // After end(): the run's summary, or nullopt with error() saying why.
  const std::optional<RunSummary>& summary() const { return _summary; }
  const std::string& error() const { return _error; }

 private:
  RunOptions _options;
  AppFactory _makeApp;
  std::unique_ptr<Run> _run;
  std::vector<std::string> _early;  // callbacks before the launch, noted once the log exists
  std::optional<RunSummary> _summary;
  std::string _error;
  vel::Image _none;
  vel::FrameBackend* _backend = nullptr;
};

}  // namespace velmora
