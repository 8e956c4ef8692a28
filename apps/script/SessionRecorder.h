// Turns a played session (touches of one finger in design points, background and foreground, each
// with the game time it came at) into a headless script that replays it. Waits are counted in
// whole steps of the replay's clock, so rounding never adds up over a long session.
#pragma once

#include <string>
#include <vector>

#include "Script.h"

namespace velmora {

class SessionRecorder {
 public:
  explicit SessionRecorder(double step = 1.0 / 60.0) : _step(step) {}

  // `kind` is Down, Move, Up, Background or Foreground; x and y matter for touches only.
  void record(CommandKind kind, float x, float y, double gameTime);
  // The session ended at `gameTime`: a last wait lets the final touches reach the game on replay.
  void finish(double gameTime);

  const std::vector<Command>& commands() const { return _commands; }
  // The script text, one command a line, after a comment saying what it is.
  std::string script() const;

 private:
  void waitUntil(double gameTime);

  double _step;
  long long _lastStep = 0;
  std::vector<Command> _commands;
};

// Writes `text` to `path` through a temporary file and a rename, so a failed write leaves no
// half-written script. Returns false with `error` set when it cannot.
bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error);

}  // namespace velmora
