// The headless script: one command a line, `#` starts a comment, coordinates in design points
// (origin bottom left, y up). The desktop's --record writes it and velmora-headless plays it, so
// both sides share this one parser and writer.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

enum class CommandKind { Wait, Tap, Down, Move, Up, Drag, Shot, Background, Foreground };

// Fingers of down, move and up are numbered from 1 (the default) to this.
inline constexpr int kMaxFingers = 10;

struct Command {
  CommandKind kind = CommandKind::Wait;
  float x1 = 0.f, y1 = 0.f;  // tap, down, move, up, and the start of a drag
  float x2 = 0.f, y2 = 0.f;  // the end of a drag
  float seconds = 0.f;       // wait, drag
  int finger = 1;            // down, move, up: which finger, 1 to kMaxFingers
  std::string name;          // shot
  // The file it came from, for messages: one copy shared by all of a file's commands, so a long
  // path does not cost memory with every line.
  std::shared_ptr<const std::string> source;
  int line = 0;
  const std::string& file() const;
};

struct ScriptError {
  std::string source;
  int line = 0;
  std::string message;
  // "FILE:LINE: message", the one line a user sees.
  std::string describe() const;
};

// Longest wait or drag one command may ask for; a typo such as "wait 1e9" would otherwise hang the
// runner for years.
inline constexpr float kMaxCommandSeconds = 3600.f;

class Script {
 public:
  // Parses one file's text and appends its commands. On the first malformed line it stops and
  // returns the error; the commands added so far are dropped, so nothing of a bad file plays.
  std::optional<ScriptError> append(std::string_view text, const std::string& source);

  const std::vector<Command>& commands() const { return _commands; }

 private:
  std::vector<Command> _commands;
  // Name to the file and line where first used; a map, as a long script of shots made a list
  // quadratic.
  std::map<std::string, std::pair<std::shared_ptr<const std::string>, int>> _shotNames;
};

// One command as a script line ("tap 384 512", "wait 0.25"), which parses back to the same command.
std::string formatCommand(const Command& command);

// A number the way the script writes it: at most three decimals, no trailing zeros ("0.25", "384").
std::string formatNumber(double value);

// Safe as a file name on every system: letters, digits, '_', '-' and '.', not starting with '.'.
bool isSafeShotName(std::string_view name);

}  // namespace velmora
