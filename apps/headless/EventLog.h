// The runner's events.log: one line per thing a player would have seen or heard, oldest first,
// "TIME KIND WHAT" with TIME in seconds since launch and three decimals.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velmora {

class EventLog {
 public:
  // `clock` gives the game time in seconds that every new line is stamped with.
  explicit EventLog(std::function<double()> clock) : _clock(std::move(clock)) {}

  // Adds "TIME KIND WHAT"; a WHAT of several lines becomes one event per line, so the log stays
  // one event a line whatever the game prints.
  void add(const std::string& kind, const std::string& what);

  // Also hands each new line (without its '\n') to `mirror` as it is added.
  void setMirror(std::function<void(const std::string&)> mirror) { _mirror = std::move(mirror); }

  const std::vector<std::string>& lines() const { return _lines; }
  int count(const std::string& kind) const;
  // The whole log, each line ended by '\n'.
  std::string text() const;

 private:
  std::function<double()> _clock;
  std::function<void(const std::string&)> _mirror;
  std::vector<std::string> _lines;
};

// "0.5", "1.0", "0.25": a value with at least one decimal, as the audio lines write volumes.
std::string formatLevel(double value);

// A text the game passed on, made to fit one event line: a backslash, a line feed and a carriage
// return are written \\, \n and \r, and each of `separators` gets a backslash before it, so no
// text can end its line early, forge another event or shift a field.
std::string escapeField(const std::string& text, const char* separators = "");

}  // namespace velmora
