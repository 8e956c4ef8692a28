/*
 * Each input first goes through waitUntil(), which fills the gap since the previous one with wait
 * commands, and then record() appends the input itself; finish() adds only the closing gap. The
 * calls share the command list and the count of steps already covered, so inputs must come in time
 * order.
 */
#include "SessionRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "portable/SafeFile.h"

namespace velmora {

void SessionRecorder::waitUntil(double gameTime) {
  // Rounds the time since the start, not the gap: with 60 steps a second, 0.26 s is 15.6 and
  // becomes step 16. A time at or before the last step adds no wait.
  long long at = std::llround(std::max(0.0, gameTime) / _step);
  // A long pause (a game left in the background overnight) becomes several waits, each short
  // enough for the script's limit.
  const long long most = std::max(1LL, (long long)(double(kMaxCommandSeconds) / _step));
  while (at > _lastStep) {
    long long steps = std::min(most, at - _lastStep);
    Command wait;
    wait.kind = CommandKind::Wait;
    wait.seconds = float(double(steps) * _step);
    _commands.push_back(wait);
    _lastStep += steps;
  }
}

void SessionRecorder::finish(double gameTime) { waitUntil(gameTime); }

void SessionRecorder::record(CommandKind kind, float x, float y, double gameTime) {
  waitUntil(gameTime);
  Command c;
  c.kind = kind;
  if (kind == CommandKind::Down || kind == CommandKind::Move || kind == CommandKind::Up) {
    c.x1 = x;
    c.y1 = y;
  }
  _commands.push_back(c);
}

std::string SessionRecorder::script() const {
  std::string text = "# A session recorded by velmora; play it with velmora-headless --script FILE\n";
  for (const auto& c : _commands) text += formatCommand(c) + '\n';
  return text;
}

bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error) {
  if (const int failure = vel::writeFileSafely(path, text.data(), text.size()); failure != 0) {
    error = "cannot write " + path + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

}  // namespace velmora
