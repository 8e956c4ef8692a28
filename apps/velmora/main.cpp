// velmora: the game in a desktop window. Exits with 3 when no window can open, so ./play can fall
// back to the headless tour.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SdlHost.h"
#include "SessionRecorder.h"
#include "app/GameApplication.h"
#include "native/NativeFileService.h"
#include "portable/SafeFile.h"

namespace {

constexpr int kBadUsage = 2;
constexpr int kNoWindow = 3;

const char* kUsage =
    "usage: velmora [--assets DIR] [--writable DIR] [--record FILE] [--size WxH] [--renderer gl|software]\n"
    "  --assets DIR     the asset folder (default: the build's)\n"
    "  --writable DIR   where the game saves its photos (default: $XDG_DATA_HOME/velmora/,\n"
    "                   else ~/.local/share/velmora/)\n"
    "  --record FILE    write the session as a script for velmora-headless --script FILE\n"
    "  --size WxH       the window's first size in pixels (default: 3:4, fitting the screen)\n"
    "  --renderer R     gl (the default) draws with the GPU where a GL context can be made, else\n"
    "                   says so and draws with software; software draws every frame on the CPU\n"
    "Esc or closing the window quits.\n";

// Returns the exit code, so main() can report the mistake and leave in one statement.
int usageError(const std::string& message) {
  std::fprintf(stderr, "velmora: %s\n%s", message.c_str(), kUsage);
  return kBadUsage;
}

// Tries XDG_DATA_HOME, then HOME, then the temporary folder; `sharedTemp` is true only for the
// last, which tells main() to check that the folder is private. The user id in that name keeps the
// folders of different users apart.
std::string defaultWritableFolder(bool& sharedTemp) {
  sharedTemp = false;
  namespace fs = std::filesystem;
  // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return (fs::path(xdg) / "velmora/").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local/share/velmora/").string();
  // No home: a folder of this user's own in the shared temporary folder, where anyone may have
  // made one first; main() makes it private or refuses it.
  sharedTemp = true;
  std::error_code ec;
  return (fs::temp_directory_path(ec) / ("velmora-" + std::to_string(::geteuid()) + "/")).string();
}

// The trailing %c catches leftovers: "1280x720" fills two fields and passes, "1280x720p" fills
// three and is refused. Both sides must lie between 64 and 16384. `w` and `h` may be changed even
// when the result is false, so the caller must not go on with them.
bool parseSize(const std::string& text, int& w, int& h) {
  char extra = 0;
  return std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) == 2 && w >= 64 && h >= 64 && w <= 16384 &&
         h <= 16384;
}

}  // namespace

int main(int argc, char** argv) {
  vel::SdlHostConfig config;
  config.assetDir = VELMORA_ASSET_DIR;
  config.designSize = GameApplication::designSize();
  bool fallback = false;  // the writable folder is one in the shared temporary folder
  config.writableDir = defaultWritableFolder(fallback);
  std::string recordPath;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Unknown names are refused before a value is looked for, so a mistyped last option is
    // reported as unknown. It also lets the final branch below take whatever is left as --size; a
    // new option needs adding both here and there.
    if (arg != "--assets" && arg != "--writable" && arg != "--record" && arg != "--size" &&
        arg != "--renderer")
      return usageError("unknown option " + arg);
    if (i + 1 >= argc) return usageError(arg + " needs a value");
    std::string value = argv[++i];
    if (value.empty()) return usageError(arg + " needs a value");
    if (arg == "--assets") {
      config.assetDir = value;
    } else if (arg == "--writable") {
      config.writableDir = value;
      // A folder the user named is not held to the private-folder check, even when it lies in the
      // temporary folder.
      fallback = false;
    } else if (arg == "--record") {
      recordPath = value;
    } else if (arg == "--renderer") {
      if (value != "gl" && value != "software")
        return usageError("--renderer is gl or software, not \"" + value + "\"");
      config.gpu = value == "gl";
    } else if (!parseSize(value, config.windowWidth, config.windowHeight)) {
      return usageError("--size needs WIDTHxHEIGHT in pixels, such as 1280x720, not \"" + value + "\"");
    }
  }
  if (config.writableDir.back() != '/') config.writableDir += '/';

  std::error_code ec;
  // With `ec` passed, a failed lookup gives false instead of throwing, so it ends in the same
  // warning and the game still starts.
  if (!std::filesystem::is_directory(config.assetDir, ec))
    std::fprintf(stderr,
                 "velmora: the asset folder %s does not exist; pictures will be placeholders and sounds "
                 "silent\n",
                 config.assetDir.c_str());
  std::string problem;
  // The privacy check comes first, and the write check runs only if it found nothing. It gets the
  // path without its final slash: "/tmp/velmora-1000/" is passed as "/tmp/velmora-1000". Either
  // problem only costs the photos.
  if (fallback)
    problem = vel::privateFolderProblem(config.writableDir.substr(0, config.writableDir.size() - 1));
  if (problem.empty()) problem = vel::folderWriteProblem(config.writableDir);
  if (!problem.empty())
    std::fprintf(stderr, "velmora: cannot write into the folder %s (%s); photos will not be saved\n",
                 config.writableDir.c_str(), problem.c_str());

  // Say now, not after the session, if the recording could not be kept.
  std::string error;
  if (!recordPath.empty() && !(problem = vel::writeProblem(recordPath)).empty()) {
    std::fprintf(stderr, "velmora: cannot write %s (%s); the session will not be recorded\n",
                 recordPath.c_str(), problem.c_str());
    // An empty path is what turns recording off: the observer and the final write below both test
    // it, and the game is played as usual.
    recordPath.clear();
  }

  vel::SdlHost host(config);
  if (!host.open()) return kNoWindow;
  std::printf("velmora: drawing with %s\n", host.rendererName());
  // Standard output is held back in a buffer when it goes to a pipe or file; without the flush
  // this line could appear only after the session.
  std::fflush(stdout);
  velmora::SessionRecorder recorder;
  if (!recordPath.empty()) {
    // The observer holds a reference to `recorder`, not a copy, so the recorder must stay alive
    // while the host runs; script() later reads what was gathered through it.
    host.setInputObserver([&recorder](const vel::HostInput& in) {
      using K = vel::HostInput::Kind;
      // Quitting has no script command of its own; it becomes the closing wait.
      if (in.kind == K::Quit) return recorder.finish(in.gameTime);
      // The last branch takes every kind not named before it, so a kind added to HostInput would
      // be recorded as Foreground unless it gets its own case here.
      velmora::CommandKind kind = in.kind == K::Down         ? velmora::CommandKind::Down
                                  : in.kind == K::Move       ? velmora::CommandKind::Move
                                  : in.kind == K::Up         ? velmora::CommandKind::Up
                                  : in.kind == K::Background ? velmora::CommandKind::Background
                                                             : velmora::CommandKind::Foreground;
      recorder.record(kind, in.point.x, in.point.y, in.gameTime);
    });
  }
  host.run(std::make_unique<GameApplication>());

  if (!recordPath.empty()) {
    // The script is built and written once, after run() returns; until then the session exists
    // only in memory. A failed write makes the exit code 1, apart from 2 for bad usage and 3 for
    // no window.
    if (!velmora::writeFileAtomically(recordPath, recorder.script(), error)) {
      std::fprintf(stderr, "velmora: %s\n", error.c_str());
      return 1;
    }
    std::printf("velmora: the session is recorded in %s\n", recordPath.c_str());
  }
  return 0;
}
