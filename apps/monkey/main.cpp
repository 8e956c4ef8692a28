// velmora-monkey: random play over the whole game (see Monkey.h), with a report of the scenes it
// visited, the time spent in each, memory and frame times. Exit status 0 when every promise held,
// 1 when one did not (the report says which), 2 on bad usage; a crash or a hang stops it on the
// spot. The seed, count and mix replay a run exactly.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Monkey.h"
#include "app/GameApplication.h"

namespace {

// The defaults quoted in this text are typed by hand. The values that apply come from
// MonkeyOptions, MonkeyMix and the first lines of main, so a changed default has to be changed
// here too.
const char* kUsage =
    "usage: velmora-monkey [--count N] [--seed S] [--mix NAME=W,...] [--assets DIR] [--out DIR]\n"
    "                      [--frame-every N] [--max-share F] [--check-flat] [--quiet] [--trace]\n"
    "  --count N        events to play (touches down, moved, lifted, cancelled; background and\n"
    "                   foreground), default 100000\n"
    "  --seed S         the random seed, default 1\n"
    "  --mix ...        gesture weights over the defaults: tap=30,face=12,tool=15,grid=8,fling=5,\n"
    "                   two=5,camera=3,life=3,wait=8, and fade=50 (percent of the ways out that tap\n"
    "                   through the fade)\n"
    "  --assets DIR     the asset folder (default: the build's)\n"
    "  --out DIR        the game's writable folder goes in DIR/writable (default: ./monkey)\n"
    "  --frame-every N  draw and time a frame every N steps (default 10)\n"
    "  --max-share F    fail when one scene takes more than this share of the play time (0.5)\n"
    "  --check-flat     fail when memory, a frame's CPU time or a scene's node count grows over the run\n"
    "  --trace          say on stderr each scene the run enters, with its time and event number\n";

// Hands back the exit status, so main can leave with a single return usage(...). The message goes
// to stderr, while the text asked for with --help goes to stdout.
int usage(const std::string& message) {
  std::fprintf(stderr, "velmora-monkey: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// Accepts the text only when the number uses all of it: for "10x" the parse stops at the x, end is
// short of the last character, and the result is false. Empty text, a leading plus and a value too
// large for T fail as well, and so does "-1" when T is unsigned.
template <class T>
bool number(const std::string& text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  velmora::MonkeyOptions options;
  options.assetDir = VELMORA_ASSET_DIR;
  // Kept apart from the options because two paths are derived from it after the loop, once the
  // last --out has been read.
  std::string out = "monkey";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return std::fputs(kUsage, stdout), 0;
    // The switches without a value have to be handled before the check for a following argument
    // below; otherwise a closing --quiet would be refused for lacking a value.
    if (arg == "--check-flat") {
      options.checkFlat = true;
      continue;
    }
    if (arg == "--quiet") {
      options.quiet = true;
      continue;
    }
    if (arg == "--trace") {
      options.trace = true;
      continue;
    }
    if (i + 1 >= argc) return usage(arg + " needs a value");
    std::string value = argv[++i];
    std::string error;
    if (arg == "--count") {
      if (!number(value, options.count) || options.count == 0)
        return usage("--count needs a whole number above 0");
    } else if (arg == "--seed") {
      if (!number(value, options.seed)) return usage("--seed needs a whole number");
    } else if (arg == "--mix") {
      if (!velmora::parseMix(value, options.mix, error)) return usage(error);
    } else if (arg == "--assets") {
      options.assetDir = value;
    } else if (arg == "--out") {
      out = value;
    } else if (arg == "--frame-every") {
      if (!number(value, options.frameEvery) || options.frameEvery < 1)
        return usage("--frame-every needs 1 or more");
    } else if (arg == "--max-share") {
      // The range test is written as a negated "inside" so that "nan", which from_chars accepts
      // for a double, is refused: every comparison with it is false.
      if (!number(value, options.maxShare) || !(options.maxShare > 0 && options.maxShare <= 1))
        return usage("--max-share needs a number above 0, at most 1");
    } else {
      return usage("unknown option " + arg);
    }
  }
  std::error_code ec;
  // With an error code passed in, is_directory answers false for a path it cannot examine instead
  // of throwing, so that case ends in the usage message too.
  if (!std::filesystem::is_directory(options.assetDir, ec) || std::filesystem::is_empty(options.assetDir, ec))
    return usage("the asset folder " + options.assetDir + " is missing or empty");
  std::filesystem::path writable = std::filesystem::path(out) / "writable";
  // The error code is not looked at here, since the next line tests what matters: whether the
  // folder is there, newly made or left from an earlier run.
  std::filesystem::create_directories(writable, ec);
  if (!std::filesystem::is_directory(writable, ec)) return usage("cannot create " + writable.string());
  // path::string() adds no separator after "writable", and MonkeyOptions wants one at the end, so
  // it is appended. Run from /home with --out run, this gives /home/run/writable/ and the outDir
  // below becomes /home/run.
  options.writableDir = std::filesystem::absolute(writable).string() + "/";
  options.outDir = std::filesystem::absolute(out).string();

  // Goes to stderr so that stdout carries just the report and its FAIL lines. The casts make the
  // arguments match %llu on platforms where uint64_t is unsigned long.
  std::fprintf(stderr, "velmora-monkey: seed %llu, %llu events\n",
               static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(options.count));
  // Every launch is a new game, whose shared variables start at 0 again (GameApplication).
  velmora::MonkeyReport report =
      velmora::runMonkey(options, [] { return std::make_unique<GameApplication>(); });
  std::fputs(report.describe().c_str(), stdout);
  for (const auto& failure : report.failures) std::printf("FAIL: %s\n", failure.c_str());
  return report.failures.empty() ? 0 : 1;
}
