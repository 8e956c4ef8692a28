/*
 * Turns script text into a list of commands and turns commands back into text. Script::append cuts
 * the text into lines and words, looks the first word up in the kSyntax table, and lets
 * readArguments check the rest and fill a Command. The first problem stops the reading and comes
 * back as a ScriptError with its source and line, and the script then stays as it was before the
 * call. Shot names are remembered between calls, so texts appended one after another cannot reuse
 * a name. formatCommand goes the other way, using the same table for the command word.
 */
#include "Script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velmora {

namespace {

// One row of the grammar. The value of numbers may not exceed 5, the size of the array
// readArguments collects them in.
struct Syntax {
  const char* word;
  CommandKind kind;
  int numbers;          // how many numbers follow the word
  const char* usage;    // shown when the count is wrong
  bool finger = false;  // a finger number may follow the numbers
};

// A new command needs a row here, and a case in both readArguments and formatCommand if it carries
// values. The 0 for shot is not consulted, because readArguments deals with its name before it
// counts numbers. The first row doubles as the fallback of syntaxOf.
constexpr Syntax kSyntax[] = {
    {"wait", CommandKind::Wait, 1, "wait S"},
    {"tap", CommandKind::Tap, 2, "tap X Y"},
    {"down", CommandKind::Down, 2, "down X Y [FINGER]", true},
    {"move", CommandKind::Move, 2, "move X Y [FINGER]", true},
    {"up", CommandKind::Up, 2, "up X Y [FINGER]", true},
    {"drag", CommandKind::Drag, 5, "drag X1 Y1 X2 Y2 S"},
    {"shot", CommandKind::Shot, 0, "shot NAME"},
    {"background", CommandKind::Background, 0, "background"},
    {"foreground", CommandKind::Foreground, 0, "foreground"},
};

// Touches far outside the screen are legal (the game parks sprites there), but not absurd ones.
constexpr float kMaxCoordinate = 1.0e6f;

// The words are views into the line, not copies, so they are good only while the script text is
// alive. Runs of blanks and tabs count as one gap, and a blank line gives an empty list.
std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The grammar std::from_chars reads (an optional minus, digits with an optional point, an optional
// exponent), checked by hand: the browser build's C++ library has no floating-point from_chars.
bool isPlainNumber(std::string_view w) {
  auto digitsFrom = [&w](size_t& i) {
    size_t start = i;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i;
    return i - start;
  };
  size_t i = (!w.empty() && w[0] == '-') ? 1 : 0;
  size_t digits = digitsFrom(i);
  // Digits on both sides of the point are added up, so "5." and ".5" pass while "." and "-" fail
  // on the zero count below.
  if (i < w.size() && w[i] == '.') digits += digitsFrom(++i);
  if (digits == 0) return false;
  if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
    // The exponent is read with a separate index, and i moves on only if digits follow. For "1e"
    // or "1e+" i stays at the e, so the final comparison with the size fails.
    size_t j = i + 1;
    if (j < w.size() && (w[j] == '+' || w[j] == '-')) ++j;
    if (digitsFrom(j) > 0) i = j;
  }
  return i == w.size();
}

// The grammar check has to come first, because strtof alone would also take "inf", "nan", "0x10",
// leading spaces and a number followed by junk. The view is copied into a string since strtof
// needs a terminating zero.
std::optional<float> parseNumber(std::string_view word) {
  if (!isPlainNumber(word)) return std::nullopt;
  // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
  // otherwise make a good number fail. "1e99" is refused this way, being too large for a float.
  errno = 0;
  const float value = std::strtof(std::string(word).c_str(), nullptr);
  if (errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A word echoed in a message, with control bytes shown as '?' so junk cannot garble the terminal,
// and cut short when long.
std::string shown(std::string_view word) {
  std::string out;
  for (char ch : word.substr(0, 40)) out += (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ? '?' : ch;
  if (word.size() > 40) out += "...";
  return out;
}

// The match is exact and case-sensitive: "Tap" is an unknown command. The result points into the
// static table, so it stays valid.
const Syntax* findSyntax(std::string_view word) {
  for (const auto& s : kSyntax)
    if (word == s.word) return &s;
  return nullptr;
}

const Syntax& syntaxOf(CommandKind kind) {
  for (const auto& s : kSyntax)
    if (s.kind == kind) return s;
  return kSyntax[0];
}

// Fills `command` from the words after the command word, or says what is wrong.
std::optional<std::string> readArguments(const Syntax& syntax, const std::vector<std::string_view>& words,
                                         Command& command) {
  // words[0] is the command word itself, so the caller must pass at least one word; append skips
  // empty lines before it gets here.
  size_t given = words.size() - 1;
  if (syntax.kind == CommandKind::Shot) {
    if (given != 1) return "expected \"shot NAME\"";
    if (!isSafeShotName(words[1]))
      return "shot name \"" + shown(words[1]) +
             "\" may hold only letters, digits, '_', '-' and '.', and not start with '.'";
    command.name = std::string(words[1]);
    return std::nullopt;
  }
  // One word beyond the required numbers is read as a finger, but only for commands that allow it:
  // "down 10 20 2" has given = 3 against numbers = 2. For tap the same extra word is a count
  // error.
  const bool fingerGiven = syntax.finger && given == size_t(syntax.numbers) + 1;
  if (given != size_t(syntax.numbers) && !fingerGiven) {
    return "expected \"" + std::string(syntax.usage) + "\" (" + std::to_string(syntax.numbers) +
           (syntax.numbers == 1 ? " number" : " numbers") + (syntax.finger ? " and maybe a finger" : "") +
           "), got " + std::to_string(given);
  }
  if (fingerGiven) {
    const std::string_view word = words.back();
    // At most two digits and no leading zero, so atoi cannot overflow, and "01", "+1" and "1.0"
    // are refused. Anything that fails here becomes finger 0, which the range check below turns
    // into the error.
    const bool digits = !word.empty() && word.size() <= 2 &&
                        word.find_first_not_of("0123456789") == std::string_view::npos && word[0] != '0';
    const int finger = digits ? std::atoi(std::string(word).c_str()) : 0;
    if (finger < 1 || finger > kMaxFingers) {
      std::string problem = "the finger \"";
      problem += shown(word);
      problem += "\" is not a whole number from 1 to ";
      problem += std::to_string(kMaxFingers);
      return problem;
    }
    command.finger = finger;
    // Takes the finger out of the count, so the loop below reads only the coordinates.
    given -= 1;
  }
  float v[5] = {};
  for (size_t i = 0; i < given; ++i) {
    auto n = parseNumber(words[i + 1]);
    if (!n) return "\"" + shown(words[i + 1]) + "\" is not a number";
    v[i] = *n;
  }
  switch (syntax.kind) {
    case CommandKind::Wait:
      command.seconds = v[0];
      break;
    case CommandKind::Drag:
      command.x1 = v[0], command.y1 = v[1], command.x2 = v[2], command.y2 = v[3], command.seconds = v[4];
      break;
    case CommandKind::Tap:
    case CommandKind::Down:
    case CommandKind::Move:
    case CommandKind::Up:
      command.x1 = v[0], command.y1 = v[1];
      break;
    default:
      break;
  }
  // Zero seconds and exactly kMaxCommandSeconds are both accepted.
  if (syntax.kind == CommandKind::Wait || syntax.kind == CommandKind::Drag) {
    if (command.seconds < 0.f) return "the time " + formatNumber(command.seconds) + " is negative";
    if (command.seconds > kMaxCommandSeconds)
      return "the time " + formatNumber(command.seconds) + " is longer than " +
             formatNumber(kMaxCommandSeconds) + " seconds";
  }
  for (float c : {command.x1, command.y1, command.x2, command.y2})
    if (std::fabs(c) > kMaxCoordinate) return "the coordinate " + formatNumber(c) + " is far off the screen";
  return std::nullopt;
}

}  // namespace

std::string ScriptError::describe() const { return source + ":" + std::to_string(line) + ": " + message; }

// A command without a source yields a static empty string, so the returned reference never points
// at a temporary.
const std::string& Command::file() const {
  static const std::string none;
  return source ? *source : none;
}

std::optional<ScriptError> Script::append(std::string_view text, const std::string& source) {
  std::vector<Command> added;
  auto names = _shotNames;
  // One shared string serves all commands and shot names of this text, and it lives on in them
  // after the call.
  const auto file = std::make_shared<const std::string>(source);
  int lineNumber = 0;
  size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // a byte-order mark some editors write
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    // A comment may begin anywhere in a line, even inside a word: "wait 1#2" reads as "wait 1".
    // Cutting it first also drops a carriage return behind the comment; the next step removes one
    // that ends a line without a comment.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto words = splitWords(line);
    if (words.empty()) continue;

    auto fail = [&](std::string message) { return ScriptError{source, lineNumber, std::move(message)}; };
    const Syntax* syntax = findSyntax(words[0]);
    if (!syntax) return fail("unknown command \"" + shown(words[0]) + "\"");
    Command command;
    command.kind = syntax->kind;
    command.source = file;
    command.line = lineNumber;
    if (auto problem = readArguments(*syntax, words, command)) return fail(*problem);
    if (command.kind == CommandKind::Shot) {
      // A second shot of the same name would overwrite the first frame without a word.
      if (auto taken = names.find(command.name); taken != names.end())
        return fail("shot \"" + taken->first + "\" is already taken at " + *taken->second.first + ":" +
                    std::to_string(taken->second.second));
      // Entered in the working copy at once, so a repeat further down the same text is caught as
      // well as one from an earlier append.
      names.emplace(command.name, std::make_pair(file, lineNumber));
    }
    added.push_back(std::move(command));
    if (end == text.size()) break;
  }
  _commands.insert(_commands.end(), added.begin(), added.end());
  _shotNames = std::move(names);
  return std::nullopt;
}

// Rounds to three decimals and trims: 1.5 becomes "1.500", then "1.5". The zeros of 100 survive
// because trimming "100.000" stops at the point, which is removed next. -0.0001 prints as
// "-0.000", shrinks to "-0" and ends as "0".
std::string formatNumber(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", value);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// Writes the command in the form append reads, with numbers rounded to thousandths by
// formatNumber, so finer detail is lost. Finger 1 is left out: a touch at 10, 20 gives "down 10
// 20", and with finger 2 "down 10 20 2".
std::string formatCommand(const Command& c) {
  std::string s = syntaxOf(c.kind).word;
  auto add = [&](double v) { s += ' ' + formatNumber(v); };
  switch (c.kind) {
    case CommandKind::Wait:
      add(c.seconds);
      break;
    case CommandKind::Tap:
      add(c.x1), add(c.y1);
      break;
    case CommandKind::Down:
    case CommandKind::Move:
    case CommandKind::Up:
      add(c.x1), add(c.y1);
      if (c.finger != 1) s += ' ' + std::to_string(c.finger);
      break;
    case CommandKind::Drag:
      add(c.x1), add(c.y1), add(c.x2), add(c.y2), add(c.seconds);
      break;
    case CommandKind::Shot:
      s += ' ' + c.name;
      break;
    case CommandKind::Background:
    case CommandKind::Foreground:
      break;
  }
  return s;
}

// The permitted characters include no slash, backslash or space, so a name stays a single word and
// cannot lead into another folder; the ban on a leading point also rules out "." and "..". Letters
// outside ASCII are refused, and 100 characters is the longest name accepted.
bool isSafeShotName(std::string_view name) {
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  for (char ch : name) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
              ch == '-' || ch == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace velmora
