// The engine's one log sink. The game writes printf-style debug lines with log(); engine errors
// go to the same sink through logError(), prefixed with "error: ". Hosts may redirect the sink
// (the headless runner records every line); by default, and while no engine runs, lines go to
// standard error. The sink belongs to the running engine (base/BaseState.h) and goes with it.
#pragma once

#include <functional>
#include <string>

namespace vel {

enum class LogLevel { Debug, Error };

using LogSink = std::function<void(LogLevel, const std::string&)>;

// Replaces the sink; an empty function restores the default (standard error).
void setLogSink(LogSink sink);

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The non-fatal check: logs "Assert failed: <condition>", then an error line naming the file,
// function and line, and carries on.
void checkFailed(const char* condition, const char* file, const char* function, int line);

}  // namespace vel

#define VEL_CHECK(cond)                                                   \
  do {                                                                    \
    if (!(cond)) ::vel::checkFailed(#cond, __FILE__, __func__, __LINE__); \
  } while (0)
