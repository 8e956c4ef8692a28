/*
 * Stamps, splits and stores event lines, and formats the values and texts they carry. Counting
 * reads the kind back out of the stored text, so it relies on the layout that adding writes.
 */
#include "EventLog.h"

#include <cstdio>
#include <cstring>

namespace velmora {

void EventLog::add(const std::string& kind, const std::string& what) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.3f", _clock());
  size_t pos = 0;
  do {
    size_t end = what.find('\n', pos);
    if (end == std::string::npos) end = what.size();
    std::string piece = what.substr(pos, end - pos);
    if (!piece.empty() && piece.back() == '\r') piece.pop_back();
    // Blank lines inside a text are dropped, so "a\n\nb" gives two events, but a wholly empty text
    // still gives one.
    if (!piece.empty() || what.empty()) {
      _lines.push_back(std::string(stamp) + ' ' + kind + ' ' + piece);
      if (_mirror) _mirror(_lines.back());
    }
    pos = end + 1;
  } while (pos < what.size());
}

int EventLog::count(const std::string& kind) const {
  int n = 0;
  for (const auto& line : _lines) {
    auto first = line.find(' ');
    // The trailing space keeps a kind from matching a longer one that starts with it.
    if (first != std::string::npos && line.compare(first + 1, kind.size() + 1, kind + ' ') == 0) ++n;
  }
  return n;
}

std::string EventLog::text() const {
  std::string out;
  for (const auto& line : _lines) out += line + '\n';
  return out;
}

std::string formatLevel(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", value);
  std::string s = buf;
  while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  // A tiny negative such as -0.0001 prints as -0.000 and is trimmed to -0.0.
  if (s == "-0.0") s = "0.0";
  return s;
}

std::string escapeField(const std::string& text, const char* separators) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch == '\\') {
      out += "\\\\";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else {
      // strchr also finds the terminator, so a NUL must be ruled out first.
      if (ch != '\0' && std::strchr(separators, ch)) out += '\\';
      out += ch;
    }
  }
  return out;
}

}  // namespace velmora
