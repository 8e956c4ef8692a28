/*
 * Turns a program's arguments into a CommandLine ready to run, and a finished run's summary into
 * messages and an exit status. readCommandLine works in three stages: it checks the options one by
 * one, loads the script from the given file or the built-in tour, then examines the asset folder.
 * The first problem ends it with a message and a status, before anything is played. reportRun
 * comes after the run and ranks what went wrong into one status.
 */
#include "CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "BuiltInTour.h"
#include "portable/StopSignals.h"

namespace velmora {

namespace {

constexpr int kBadUsage = 2;
constexpr uintmax_t kMaxScriptBytes = 16u << 20;

// Used as a printf format whose single %s takes the program's name, so a literal percent sign
// added to this text must be written %%.
const char* kUsage =
    "usage: %s [--script FILE] [--out DIR] [--writable DIR] [--assets DIR] [--dt SECONDS]\n"
    "       [--scale S] [--renderer software|gl] [--gl-counts FILE]\n"
    "  --script FILE   the script to play (default: the built-in tour)\n"
    "  --out DIR       where events.log, shots/ and writable/ go (default: ./tour); the PNG files\n"
    "                  in DIR/shots/ and the files in DIR/writable/ from an earlier run are replaced;\n"
    "                  should the game crash, DIR/events.log.part holds the events up to the crash\n"
    "  --writable DIR  the game's writable folder, used as it stands and nothing in it cleared (a\n"
    "                  player's folder, photos and all); default: OUT/writable/, emptied first\n"
    "  --assets DIR    the asset folder (default: the build's); one that cannot be read, has no\n"
    "                  MANIFEST or lacks most of the files it lists is an error\n"
    "  --reads FILE    writes the names of the assets the run read into FILE, one a line\n"
    "  --dt SECONDS    the fixed step, 0.001 to 1 (default: 1/60)\n"
    "  --scale S       frame pixels per design point, 0.25 to 4 (default 1): shots of S x 768 by\n"
    "                  S x 1024, drawn with the 2 x pictures from S = 1.5; the events are the same\n"
    "  --renderer R    software (the default) draws the shots on the CPU; gl draws every frame with\n"
    "                  GL ES 2 offscreen (EGL) and writes the shots read back from it, or says once\n"
    "                  that no GL context can be made and draws with software\n"
    "  --gl-counts FILE  with gl: one line a step of what the GPU was asked for:\n"
    "                  STEP SCENE draws QUADS UPLOADS TEXTURE_BYTES VERTEX_BYTES FRAMEBUFFER_SWITCHES\n"
    "                  READBACKS\n"
    "Script lines: wait S | tap X Y | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 S |\n"
    "              shot NAME | background | foreground   (# starts a comment; design points)\n";

int usageError(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  std::fprintf(stderr, kUsage, program);
  return kBadUsage;
}

// Reads the script from a file, a pipe or a terminal alike (`--script <(...)`), never more than a
// script could sensibly hold.
bool readScript(const std::string& path, std::string& text, std::string& error) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    error = "cannot read the script " + path + ": no such file";
    return false;
  }
  // Opening a folder as a stream can succeed on some systems and fail only at the first read, so
  // it is told apart here.
  if (std::filesystem::is_directory(status)) {
    error = "cannot read the script " + path + ": it is a folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the script " + path;
    return false;
  }
  text.clear();
  char chunk[65536];
  // The last read usually comes up short and fails, yet still delivers bytes, which gcount
  // reveals. A 70,000-byte file gives 65,536, then a failed read with 4,464 that are still
  // appended, then a failed read with none, which ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, size_t(in.gcount()));
    // Checked after each chunk because a pipe has no size to ask for beforehand; an endless one
    // stops here, at most one chunk past the limit.
    if (text.size() > kMaxScriptBytes) {
      error = "the script " + path + " is too large to be a script";
      return false;
    }
  }
  // Reaching the end sets the eof and fail bits, which is normal; the bad bit alone marks a real
  // read error.
  if (in.bad()) {
    error = "cannot read the script " + path;
    return false;
  }
  return true;
}

// Why `dir` is no asset pack a run could show anything of, or empty when it is one: a folder that
// cannot be read, one without the MANIFEST every pack carries, or one that lacks most of the
// files its MANIFEST lists. A few damaged or missing files are the game's to cope with.
std::string packProblem(const std::string& dir) {
  namespace fs = std::filesystem;
  // Each reason is worded to follow "the asset folder DIR" in the caller's message.
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return "does not exist";
  fs::directory_iterator entries(dir, ec);
  if (ec) return "cannot be read (" + ec.message() + ")";
  if (entries == fs::directory_iterator()) return "is empty";
  std::ifstream manifest(fs::path(dir) / "MANIFEST", std::ios::binary);
  if (!manifest) return "holds no MANIFEST, so it is no Velmora asset pack";
  int listed = 0, missing = 0;
  for (std::string line; std::getline(manifest, line);) {
    if (line.empty() || line.front() == '#') continue;
    const std::string name = line.substr(0, line.find('\t'));
    ++listed;
    // Opening proves the file can be read, and the regular-file test catches a folder of that
    // name, which may open as well.
    std::ifstream file(fs::path(dir) / name, std::ios::binary);
    if (!file || !fs::is_regular_file(fs::path(dir) / name, ec)) ++missing;
  }
  if (listed == 0) return "has a MANIFEST that lists no files";
  // Strictly more than half: with 10 files listed, 5 missing still pass and 6 are refused.
  if (missing * 2 > listed)
    return "cannot give " + std::to_string(missing) + " of the " + std::to_string(listed) +
           " files its MANIFEST lists";
  return {};
}

}  // namespace

// `out` is filled as the arguments are read, so it is complete only when nullopt comes back. An
// option given twice keeps its last value.
std::optional<int> readCommandLine(int argc, char** argv, const char* program,
                                   const std::string& defaultAssets, CommandLine& out) {
  std::string scriptPath;
  RunOptions& options = out.options;
  options.assetDir = defaultAssets;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf(kUsage, program);
      return 0;
    }
    // Unknown names are refused before a value is looked for, so a misspelt last option is not
    // reported as lacking one. The final else below relies on this list: whatever no branch names
    // is taken as --dt, so a new option needs both an entry here and its own branch.
    if (arg != "--script" && arg != "--out" && arg != "--writable" && arg != "--assets" && arg != "--dt" &&
        arg != "--reads" && arg != "--scale" && arg != "--renderer" && arg != "--gl-counts")
      return usageError(program, "unknown option " + arg);
    if (i + 1 >= argc) return usageError(program, arg + " needs a value");
    std::string value = argv[++i];
    if (arg == "--script") {
      // Empty would otherwise fall back to the built-in tour, playing what was not asked for.
      if (value.empty()) return usageError(program, "--script needs a file");
      scriptPath = value;
    } else if (arg == "--out") {
      options.outDir = value;
    } else if (arg == "--writable") {
      if (value.empty()) return usageError(program, "--writable needs a folder");
      options.writableDir = value;
    } else if (arg == "--assets") {
      options.assetDir = value;
    } else if (arg == "--reads") {
      options.readsPath = value;
    } else if (arg == "--scale") {
      double scale = 0;
      // from_chars ignores the locale and stops at the first character it can't use, so comparing
      // `end` with the end of the value refuses "2x". It also accepts "nan", which would slip
      // through both range comparisons, hence isfinite.
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), scale);
      if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(scale) || scale < 0.25 ||
          scale > 4)
        return usageError(program, "--scale needs a number from 0.25 to 4, not \"" + value + "\"");
      options.scale = float(scale);
    } else if (arg == "--renderer") {
      if (value != "software" && value != "gl")
        return usageError(program, "--renderer is software or gl, not \"" + value + "\"");
      out.renderer = value;
    } else if (arg == "--gl-counts") {
      out.countsPath = value;
    } else {
      double dt = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), dt);
      // The same whole-value test as for --scale. The lower bound also keeps the step above zero,
      // as expandCommand divides by it: a wait of 2 seconds at 0.001 becomes 2000 steps.
      if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(dt) || dt < 0.001 ||
          dt > 1)
        return usageError(program, "--dt needs a number of seconds from 0.001 to 1, not \"" + value + "\"");
      options.dt = dt;
    }
  }
  if (options.outDir.empty()) return usageError(program, "--out needs a folder");

  std::optional<ScriptError> bad;
  if (scriptPath.empty()) {
    for (const auto& part : builtInTour())
      if ((bad = out.script.append(part.text, std::string(part.name)))) break;
  } else {
    std::string text, error;
    if (!readScript(scriptPath, text, error)) {
      std::fprintf(stderr, "%s: %s\n", program, error.c_str());
      return kBadUsage;
    }
    bad = out.script.append(text, scriptPath);
  }
  if (bad) {
    std::fprintf(stderr, "%s: %s\n", program, bad->describe().c_str());
    return kBadUsage;
  }

  // A run without its pictures and sounds would play placeholders and silence and look like a pass.
  if (std::string why = packProblem(options.assetDir); !why.empty()) {
    std::fprintf(stderr, "%s: the asset folder %s %s\n", program, options.assetDir.c_str(), why.c_str());
    return kBadUsage;
  }
  return std::nullopt;
}

// The order of the checks decides the status: a lost shot returns 1 before an early stop is looked
// at, so a run with both gives 1 and not the signal's status. The warning and the asset problems
// are printed but leave the status alone.
int reportRun(const char* program, const std::optional<RunSummary>& summary, const std::string& error) {
  if (!summary) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 1;
  }
  if (!summary->warning.empty()) std::fprintf(stderr, "%s: %s\n", program, summary->warning.c_str());
  std::printf("%s: %s\n", program, describe(*summary).c_str());
  if (summary->assetProblems > 0)
    std::fprintf(stderr, "%s: %d asset problem%s; see events.log\n", program, summary->assetProblems,
                 summary->assetProblems == 1 ? "" : "s");
  if (summary->lostShots > 0) {
    std::fprintf(stderr, "%s: %d shot(s) could not be written\n", program, summary->lostShots);
    return 1;
  }
  if (summary->stoppedEarly) {
    std::fprintf(stderr, "%s: stopped by signal %d; what played so far is written\n", program,
                 vel::stopSignal());
    // The shell's convention for a program ended by a signal: SIGINT, number 2, gives 130.
    return 128 + vel::stopSignal();
  }
  return 0;
}

}  // namespace velmora
