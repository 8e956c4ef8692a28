/*
 * Formats each message as printf would and appends it to one process-wide list that tests read
 * back.
 */
#include <android/log.h>

#include <cstdarg>
#include <cstdio>

#include "AndroidLogRecord.h"

std::vector<AndroidLogLine>& androidLogLines() {
  static std::vector<AndroidLogLine> lines;
  return lines;
}

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  // Measuring the length uses up an argument list, so the writing pass needs its own.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, fmt, args);
  va_end(args);
  androidLogLines().push_back({prio, tag ? tag : "", text});
  return length;
}
