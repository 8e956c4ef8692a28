#include "Runner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "EventLog.h"
#include "EventRecorders.h"
#include "HeadlessHost.h"
#include "SceneName.h"
#include "ShotWriter.h"
#include "base/AssetProblem.h"
#include "native/NativeFileService.h"
#include "render/ImageSaveQueue.h"
#include "scene/Scene.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

bool makeFolder(const fs::path& dir, std::string& error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    error = "cannot create the folder " + dir.string() + (ec ? ": " + ec.message() : "");
    return false;
  }
  return true;
}

// Removes the plain files an earlier run left in one of the runner's own folders (only those
// ending in `extension` when one is given), so the folder shows this run alone.
void clearEarlierRun(const fs::path& dir, const std::string& extension) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::error_code kind;
    if (entry.is_symlink(kind) || !entry.is_regular_file(kind)) continue;
    if (!extension.empty() && entry.path().extension() != extension) continue;
    fs::remove(entry.path(), kind);
  }
}

bool canWriteInto(const fs::path& dir) {
  return vel::writeProblem((dir / ".velmora-write-check").string()).empty();
}

}  // namespace

std::optional<RunSummary> runScript(const Script& script, const RunOptions& options,
                                    const AppFactory& makeApp, std::string& error) {
  std::error_code ec;
  fs::path out = fs::absolute(options.outDir, ec).lexically_normal();
  // A writable folder given by the caller is the player's own: it is used as it stands.
  const bool ownWritable = options.writableDir.empty();
  RunSummary summary;
  fs::path shotsDir = out / "shots",
           writableDir =
               ownWritable ? out / "writable" : fs::absolute(options.writableDir, ec).lexically_normal();
  // The earlier run's files are cleared from the runner's own folders; through a link that would
  // empty a folder the output does not name.
  for (const fs::path& own : {shotsDir, writableDir}) {
    if ((own == shotsDir || ownWritable) && fs::is_symlink(fs::symlink_status(own, ec))) {
      error = "the output folder " + own.string() + " is a link; give a folder of its own";
      return std::nullopt;
    }
  }
  if (!makeFolder(shotsDir, error)) return std::nullopt;
  if (!canWriteInto(out) || !canWriteInto(shotsDir)) {
    error = "cannot write into the output folder " + out.string();
    return std::nullopt;
  }
  // The runner's own folder must take the photos; a player's folder that refuses them is played
  // against as it stands, as the window does, and the game's own failed saves show.
  std::string writableTrouble;
  if (ownWritable) {
    if (!makeFolder(writableDir, error) || !canWriteInto(writableDir)) {
      if (error.empty()) error = "cannot write into the writable folder " + writableDir.string();
      return std::nullopt;
    }
  } else if (std::string why = vel::folderWriteProblem(writableDir.string()); !why.empty()) {
    writableTrouble = "cannot write into the writable folder " + writableDir.string() + " (" + why +
                      "); photos will not be saved";
  }
  clearEarlierRun(shotsDir, ".png");
  if (ownWritable) clearEarlierRun(writableDir, "");

  const float dt = float(options.dt);
  // The host's clock stamps everything: its recorded calls and every line of the log.
  std::string writablePath = writableDir.string();
  if (writablePath.empty() || writablePath.back() != '/') writablePath += '/';
  vel::HeadlessHost host({options.assetDir, writablePath, dt});
  EventLog log([&host] { return host.now(); });
  summary.outDir = out.string();
  summary.warning = writableTrouble;
  // The log is written as it grows under a temporary name, so a run the game crashes leaves
  // what led up to it there, and events.log itself only ever appears whole.
  const fs::path logPath = out / "events.log", partPath = out / "events.log.part";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> part(std::fopen(partPath.c_str(), "wb"), &std::fclose);
  if (!part) {
    error = "cannot write " + partPath.string();
    return std::nullopt;
  }
  log.setMirror([f = part.get()](const std::string& line) {
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    std::fflush(f);
  });

  host.audio().setObserver([&log](const vel::AudioCall& c) { log.add("audio", audioEventText(c)); });
  host.bridge().setObserver([&log, writablePath](const vel::BridgeCall& c) {
    log.add("bridge", bridgeEventText(c, writablePath));
  });
  FileEventRecorder files(*vel::Services::get().files, log);
  const vel::ScopedServices recorded({.files = &files});
  // The runner's own shots go past the recorder: they are no file of the game's.
  const vel::Services& inner = recorded.previous();
  // Lines from the shot writer's threads (a shot that cannot be written) go to standard error:
  // the log holds the game's own lines, in the game's order, and the run fails for a lost shot.
  const std::thread::id gameThread = std::this_thread::get_id();
  vel::setLogSink([&log, gameThread](vel::LogLevel, const std::string& line) {
    if (std::this_thread::get_id() == gameThread)
      log.add("log", line);
    else
      std::fprintf(stderr, "velmora-headless: %s\n", line.c_str());
  });
  vel::Director* director = vel::Director::getInstance();
  director->setSceneObserver([&](vel::Scene* scene) {
    log.add("scene", sceneName(scene));
    ++summary.scenes;
  });

  host.setStepObserver(options.afterStep);
  host.launch(makeApp());

  // Shots are encoded and written beside the game; each one's line goes into the log when it is
  // taken, and comes out again should it turn out to be lost.
  const unsigned cores = std::thread::hardware_concurrency();
  ShotWriter shots(*inner.images, *inner.files, int(std::clamp(cores, 2u, 4u)) - 1);
  struct PendingShot {
    std::string path, source;
    int line;
    size_t logLine;
  };
  std::vector<PendingShot> taken;

  // Every event of a step is stamped with the time that step reaches; the host draws the frame
  // that carries out a save the step queued.
  bool inputWaiting = false;  // touches queued since the last step
  auto step = [&] {
    inputWaiting = false;
    host.step();
  };
  auto stepsFor = [dt](float seconds) { return int64_t(std::llround(double(seconds) / double(dt))); };

  for (const Command& c : script.commands()) {
    switch (c.kind) {
      case CommandKind::Wait:
        for (int64_t i = stepsFor(c.seconds); i > 0; --i) step();
        break;
      case CommandKind::Tap:
        host.press(c.x1, c.y1);
        inputWaiting = true;
        break;
      case CommandKind::Down:
        host.down(c.x1, c.y1);
        inputWaiting = true;
        break;
      case CommandKind::Move:
        host.move(c.x1, c.y1);
        inputWaiting = true;
        break;
      case CommandKind::Up:
        host.up(c.x1, c.y1);
        inputWaiting = true;
        break;
      case CommandKind::Drag:
        host.slide(c.x1, c.y1, c.x2, c.y2, c.seconds);
        inputWaiting = true;
        break;
      case CommandKind::Shot: {
        std::string path = (shotsDir / (c.name + ".png")).string();
        taken.push_back({path, c.source, c.line, log.lines().size()});
        log.add("shot", c.name);
        shots.write(host.frame(), path, int(taken.size() - 1));
        break;
      }
      case CommandKind::Background:
        host.background();
        break;
      case CommandKind::Foreground:
        host.foreground();
        break;
    }
  }

  // A script that ends on a touch (a tap's release, say) still has it reach the game.
  if (inputWaiting) step();

  std::vector<size_t> lostLines;
  for (int lost : shots.finish()) {
    const PendingShot& p = taken[size_t(lost)];
    std::fprintf(stderr, "velmora-headless: %s:%d: could not write %s\n", p.source.c_str(), p.line,
                 p.path.c_str());
    lostLines.push_back(p.logLine);
    ++summary.lostShots;
  }
  summary.shots = int(taken.size()) - summary.lostShots;

  director->setSceneObserver({});
  vel::setLogSink({});
  host.audio().setObserver({});
  host.bridge().setObserver({});

  summary.assetProblems = vel::assetProblemCount();
  if (!options.readsPath.empty()) {
    std::ofstream reads(options.readsPath, std::ios::binary | std::ios::trunc);
    for (const std::string& name : files.assetsRead()) reads << name << '\n';
    if (!reads.flush()) {
      error = "cannot write " + options.readsPath;
      return std::nullopt;
    }
  }
  log.setMirror({});
  bool written = !std::ferror(part.get()) && std::fclose(part.release()) == 0;
  if (written && !lostLines.empty()) {
    // The log as it would have been had the lost shots never been asked for.
    std::ofstream again(partPath, std::ios::binary | std::ios::trunc);
    for (size_t i = 0, k = 0; i < log.lines().size(); ++i) {
      if (k < lostLines.size() && lostLines[k] == i) {
        ++k;
        continue;
      }
      again << log.lines()[i] << '\n';
    }
    written = static_cast<bool>(again.flush());
  }
  summary.files = log.count("file");
  summary.events = int(log.lines().size() - lostLines.size());
  std::error_code renamed;
  if (written) fs::rename(partPath, logPath, renamed);
  if (!written || renamed) {
    error = "cannot write " + logPath.string();
    return std::nullopt;
  }
  return summary;
}

std::string describe(const RunSummary& s) {
  auto count = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  return count(s.scenes, "scene", "scenes") + " visited, " + count(s.shots, "shot", "shots") + ", " +
         count(s.files, "file", "files") + ", " + count(s.events, "event", "events") + "; output in " +
         s.outDir + "/";
}

}  // namespace velmora
