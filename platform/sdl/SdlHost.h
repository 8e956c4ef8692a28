// The desktop host: a resizable window that shows the game's design area whole, scaled to
// fit with bars on the other axis, turns the mouse and touch screens into touches, plays sound
// through SDL2_mixer and shows the bridge's notices over the game.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/Types.h"
#include "core/Application.h"

namespace vel {

struct SdlHostConfig {
  std::string assetDir;
  std::string writableDir;
  // The game's design size (the app hands it over); the window opens in its proportions.
  Size designSize;
  // Window size in pixels; 0 opens in the design's proportions, fitting the screen.
  int windowWidth = 0;
  int windowHeight = 0;
  // Draw with the GPU (GL ES 2, platform/gl/GlBackend.h) when a GL context can be made; otherwise,
  // or when false, the software renderer's frame is shown through SDL's renderer.
  bool gpu = true;
};

// What the player did, for a recording of the session. Touches are those of the first finger
// (or the mouse), in design points. gameTime is the session's clock: the time the game was
// stepped, plus the time spent in the background. Quit comes last, when the player leaves.
struct HostInput {
  enum class Kind { Down, Move, Up, Background, Foreground, Quit };
  Kind kind = Kind::Down;
  Vec2 point;
  double gameTime = 0.0;
};

class SdlHost {
 public:
  explicit SdlHost(SdlHostConfig config);
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Opens the window titled "Velmora"; false, after one line on standard error, when it cannot.
  // Asked for the GPU and given none, it says so once and draws with software.
  bool open();
  // "gl" or "software", once open.
  const char* rendererName() const;
  // Launches the app and plays until Esc, the window's close button or SIGINT/SIGTERM.
  void run(std::unique_ptr<Application> app);

  void setInputObserver(std::function<void(const HostInput&)> observer) { _observer = std::move(observer); }

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
  SdlHostConfig _config;
  std::function<void(const HostInput&)> _observer;
};

}  // namespace vel
