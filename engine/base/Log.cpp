/*
 * Formats printf-style calls into one string, then hands it to the running engine's sink, or to
 * standard error when no sink is set. The newline is added only on the standard error path.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "base/BaseState.h"

namespace vel {

namespace {

void emit(LogLevel level, const std::string& line) {
  // current() instead of get(), so logging before start-up or after teardown does not abort.
  BaseState* state = BaseState::current();
  if (state && state->logSink) {
    state->logSink(level, line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

std::string vformat(const char* format, va_list args) {
  va_list copy;
  // Measuring consumes a va_list, so it runs on a copy and args stays fresh for the second pass.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) return format;
  // One extra byte for the terminator: "abc" gives n = 3 and a 4-byte buffer.
  std::vector<char> buf(size_t(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), format, args);
  return std::string(buf.data(), size_t(n));
}

}  // namespace

void setLogSink(LogSink s) { BaseState::get().logSink = std::move(s); }

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = vformat(format, args);
  va_end(args);
  emit(LogLevel::Debug, line);
}

void logError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = vformat(format, args);
  va_end(args);
  emit(LogLevel::Error, "error: " + line);
}

void checkFailed(const char* condition, const char* file, const char* function, int line) {
  log("Assert failed: %s", condition);
  logError("%s function:%s line:%d", file, function, line);
}

}  // namespace vel
