#include "Runner.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "EventLog.h"
#include "EventRecorders.h"
#include "HeadlessHost.h"
#include "SceneName.h"
#include "ShotWriter.h"
#include "base/AssetProblem.h"
#include "portable/SafeFile.h"
#include "portable/WriteProbe.h"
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

void expandCommand(const Command& c, float dt, const std::function<void(const Action&)>& out) {
  using K = Action::Kind;
  // A tap and a drag are the host's press and slide, touch by touch.
  auto touches = [&out](const vel::TouchStep& s) {
    switch (s.kind) {
      case vel::TouchStep::Kind::Down:
        return out({K::Down, s.x, s.y});
      case vel::TouchStep::Kind::Move:
        return out({K::Move, s.x, s.y});
      case vel::TouchStep::Kind::Up:
        return out({K::Up, s.x, s.y});
      case vel::TouchStep::Kind::Step:
        return out({K::Steps, 0.f, 0.f, 1});
    }
  };
  switch (c.kind) {
    case CommandKind::Wait:
      out({K::Steps, 0.f, 0.f, int64_t(std::llround(double(c.seconds) / double(dt)))});
      break;
    case CommandKind::Tap:
      vel::pressSteps(c.x1, c.y1, touches);
      break;
    case CommandKind::Down:
      out({K::Down, c.x1, c.y1, 0, c.finger});
      break;
    case CommandKind::Move:
      out({K::Move, c.x1, c.y1, 0, c.finger});
      break;
    case CommandKind::Up:
      out({K::Up, c.x1, c.y1, 0, c.finger});
      break;
    case CommandKind::Drag:
      vel::slideSteps(c.x1, c.y1, c.x2, c.y2, c.seconds, dt, touches);
      break;
    case CommandKind::Shot:
      out({K::Shot});
      break;
    case CommandKind::Background:
      out({K::Background});
      break;
    case CommandKind::Foreground:
      out({K::Foreground});
      break;
  }
}

struct Run::State {
  fs::path out, shotsDir, writableDir, logPath, partPath;
  std::string readsPath;      // where the names of the assets read go at the end, or empty
  bool inputWaiting = false;  // touches queued since the last step
  RunSummary summary;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> part{nullptr, &std::fclose};
  // The host's clock stamps everything: its recorded calls and every line of the log.
  std::unique_ptr<vel::HeadlessHost> host;
  EventLog log{[this] { return host->now(); }};
  std::unique_ptr<FileEventRecorder> files;
  std::unique_ptr<vel::ScopedServices> recorded;
  // Shots are encoded and written beside the game; each one's line goes into the log when it is
  // taken, and comes out again should it turn out to be lost.
  std::unique_ptr<ShotWriter> shots;
  struct PendingShot {
    std::string path;
    std::shared_ptr<const std::string> source;  // shared by the shots of one file
    int line;
    size_t logLine;
  };
  std::vector<PendingShot> taken;
  bool finished = false;
  std::function<bool()> stopRequested;

  // Every event of a step is stamped with the time that step reaches; the host draws the frame
  // that carries out a save the step queued.
  void step() {
    inputWaiting = false;
    host->step();
  }
  void restore() {
    vel::Director::getInstance()->setSceneObserver({});
    vel::setLogSink({});
    host->audio().setObserver({});
    host->bridge().setObserver({});
  }
};

std::unique_ptr<Run> Run::start(const RunOptions& options, const AppFactory& makeApp, std::string& error) {
  auto state = std::make_unique<State>();
  State& st = *state;
  std::error_code ec;
  st.out = fs::absolute(options.outDir, ec).lexically_normal();
  st.readsPath = options.readsPath;
  st.stopRequested = options.stopRequested;
  // A writable folder given by the caller is the player's own: it is used as it stands.
  const bool ownWritable = options.writableDir.empty();
  st.shotsDir = st.out / "shots";
  st.writableDir =
      ownWritable ? st.out / "writable" : fs::absolute(options.writableDir, ec).lexically_normal();
  // The earlier run's files are cleared from the runner's own folders; through a link that would
  // empty a folder the output does not name.
  for (const fs::path& own : {st.shotsDir, st.writableDir}) {
    if ((own == st.shotsDir || ownWritable) && fs::is_symlink(fs::symlink_status(own, ec))) {
      error = "the output folder " + own.string() + " is a link; give a folder of its own";
      return nullptr;
    }
  }
  if (!makeFolder(st.shotsDir, error)) return nullptr;
  if (!canWriteInto(st.out) || !canWriteInto(st.shotsDir)) {
    error = "cannot write into the output folder " + st.out.string();
    return nullptr;
  }
  // The runner's own folder must take the photos; a player's folder that refuses them is played
  // against as it stands, as the window does, and the game's own failed saves show.
  std::string writableTrouble;
  if (ownWritable) {
    if (!makeFolder(st.writableDir, error) || !canWriteInto(st.writableDir)) {
      if (error.empty()) error = "cannot write into the writable folder " + st.writableDir.string();
      return nullptr;
    }
  } else if (std::string why = vel::folderWriteProblem(st.writableDir.string()); !why.empty()) {
    writableTrouble = "cannot write into the writable folder " + st.writableDir.string() + " (" + why +
                      "); photos will not be saved";
  }
  clearEarlierRun(st.shotsDir, ".png");
  if (ownWritable) clearEarlierRun(st.writableDir, "");

  std::string writablePath = st.writableDir.string();
  if (writablePath.empty() || writablePath.back() != '/') writablePath += '/';
  vel::HeadlessConfig config{options.assetDir, writablePath, float(options.dt)};
  config.platform = options.platform;
  config.pixelScale = options.scale;
  st.host = std::make_unique<vel::HeadlessHost>(config);
  st.summary.outDir = st.out.string();
  st.summary.warning = writableTrouble;
  // The log is written as it grows under a temporary name, so a run the game crashes leaves
  // what led up to it there, and events.log itself only ever appears whole.
  st.logPath = st.out / "events.log";
  st.partPath = st.out / "events.log.part";
  // Made afresh: what stands at the name (a link, say) is removed, never written through.
  ::unlink(st.partPath.c_str());
  if (const int fd = vel::createNewFile(st.partPath.string()); fd >= 0) {
    st.part.reset(::fdopen(fd, "w"));
    if (!st.part) ::close(fd);
  }
  if (!st.part) {
    error = "cannot write " + st.partPath.string();
    return nullptr;
  }
  st.log.setMirror([f = st.part.get()](const std::string& line) {
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    std::fflush(f);
  });

  EventLog& log = st.log;
  st.host->audio().setObserver([&log](const vel::AudioCall& c) { log.add("audio", audioEventText(c)); });
  st.host->bridge().setObserver([&log, writablePath](const vel::BridgeCall& c) {
    log.add("bridge", bridgeEventText(c, writablePath));
  });
  st.files = std::make_unique<FileEventRecorder>(*vel::Services::get().files, log);
  st.recorded = std::make_unique<vel::ScopedServices>(vel::Services{.files = st.files.get()});
  // Lines from the shot writer's threads (a shot that cannot be written) go to standard error:
  // the log holds the game's own lines, in the game's order, and the run fails for a lost shot.
  const std::thread::id gameThread = std::this_thread::get_id();
  vel::setLogSink([&log, gameThread](vel::LogLevel, const std::string& line) {
    if (std::this_thread::get_id() == gameThread)
      log.add("log", line);
    else
      std::fprintf(stderr, "velmora-headless: %s\n", line.c_str());
  });
  vel::Director::getInstance()->setSceneObserver([&st](vel::Scene* scene) {
    st.log.add("scene", sceneName(scene));
    ++st.summary.scenes;
  });

  st.host->setSavesBetweenFrames(options.savesBetweenFrames);
  st.host->setStepObserver(options.afterStep);
  st.host->setFrameBackend(options.frameBackend, options.frameEveryStep);
  st.host->launch(makeApp());

  // The runner's own shots go past the recorder: they are no file of the game's.
  const vel::Services& inner = st.recorded->previous();
  // Shots are encoded as they are taken; one thread is enough to keep the disk off the game's.
  const int threads = options.shotThreads >= 0 ? options.shotThreads : 1;
  st.shots = std::make_unique<ShotWriter>(*inner.files, threads);
  return std::unique_ptr<Run>(new Run(std::move(state)));
}

Run::Run(std::unique_ptr<State> state) : _state(std::move(state)) {}

Run::~Run() {
  if (!_state->finished) {
    _state->shots->finish();
    _state->restore();
  }
}

bool Run::stopped() {
  State& st = *_state;
  if (!st.summary.stoppedEarly && st.stopRequested && st.stopRequested()) st.summary.stoppedEarly = true;
  return st.summary.stoppedEarly;
}

void Run::steps(int64_t count) {
  for (; count > 0 && !stopped(); --count) _state->step();
}

vel::HeadlessHost& Run::host() { return *_state->host; }

void Run::note(const std::string& kind, const std::string& what) {
  _state->host->writeQueuedSaves();
  _state->log.add(kind, what);
}

float Run::dt() const { return _state->host->dt(); }

void Run::play(const Command& c) {
  if (stopped()) return;
  State& st = *_state;
  vel::HeadlessHost& host = *st.host;
  expandCommand(c, host.dt(), [&](const Action& a) {
    switch (a.kind) {
      // The host numbers its fingers from 0.
      case Action::Kind::Down:
        host.down(a.x, a.y, a.finger - 1);
        st.inputWaiting = true;
        break;
      case Action::Kind::Move:
        host.move(a.x, a.y, a.finger - 1);
        st.inputWaiting = true;
        break;
      case Action::Kind::Up:
        host.up(a.x, a.y, a.finger - 1);
        st.inputWaiting = true;
        break;
      case Action::Kind::Steps:
        steps(a.steps);
        break;
      case Action::Kind::Shot:
        shot(c.name, c.file(), c.line);
        break;
      case Action::Kind::Background:
        host.writeQueuedSaves();
        host.background();
        break;
      case Action::Kind::Foreground:
        host.writeQueuedSaves();
        host.foreground();
        break;
    }
  });
}

void Run::shot(const std::string& name, const std::string& source, int line) {
  State& st = *_state;
  st.host->writeQueuedSaves();
  std::string path = (st.shotsDir / (name + ".png")).string();
  if (st.taken.empty() || *st.taken.back().source != source)
    st.taken.push_back({path, std::make_shared<const std::string>(source), line, st.log.lines().size()});
  else
    st.taken.push_back({path, st.taken.back().source, line, st.log.lines().size()});
  st.log.add("shot", name);
  st.shots->write(st.host->frame(), path, int(st.taken.size() - 1));
}

std::optional<RunSummary> Run::finish(std::string& error) {
  State& st = *_state;
  // A script that ends on a touch (a tap's release, say) still has it reach the game.
  if (st.inputWaiting) st.step();
  st.host->writeQueuedSaves();

  std::vector<size_t> lostLines;
  for (int lost : st.shots->finish()) {
    const State::PendingShot& p = st.taken[size_t(lost)];
    std::fprintf(stderr, "velmora-headless: %s:%d: could not write %s\n", p.source->c_str(), p.line,
                 p.path.c_str());
    lostLines.push_back(p.logLine);
    ++st.summary.lostShots;
  }
  st.summary.shots = int(st.taken.size()) - st.summary.lostShots;
  st.restore();
  st.finished = true;

  st.summary.assetProblems = vel::assetProblemCount();
  if (!st.readsPath.empty()) {
    std::string reads;
    for (const std::string& name : st.files->assetsRead()) reads += name + '\n';
    if (const int failure = vel::writeFileSafely(st.readsPath, reads.data(), reads.size())) {
      error = "cannot write " + st.readsPath + ": " + std::strerror(failure);
      return std::nullopt;
    }
  }
  st.log.setMirror({});
  bool written = !std::ferror(st.part.get()) && std::fclose(st.part.release()) == 0;
  std::error_code renamed;
  if (written && !lostLines.empty()) {
    // The log as it would have been had the lost shots never been asked for.
    std::string again;
    for (size_t i = 0, k = 0; i < st.log.lines().size(); ++i) {
      if (k < lostLines.size() && lostLines[k] == i) {
        ++k;
        continue;
      }
      again += st.log.lines()[i] + '\n';
    }
    written = vel::writeFileSafely(st.logPath.string(), again.data(), again.size()) == 0;
    if (written) fs::remove(st.partPath, renamed);
  } else if (written) {
    fs::rename(st.partPath, st.logPath, renamed);
  }
  st.summary.files = st.log.count("file");
  st.summary.events = int(st.log.lines().size() - lostLines.size());
  if (!written || renamed) {
    error = "cannot write " + st.logPath.string();
    return std::nullopt;
  }
  return st.summary;
}

std::optional<RunSummary> runScript(const Script& script, const RunOptions& options,
                                    const AppFactory& makeApp, std::string& error) {
  auto run = Run::start(options, makeApp, error);
  if (!run) return std::nullopt;
  for (const Command& c : script.commands()) {
    if (run->stopped()) break;
    run->play(c);
  }
  return run->finish(error);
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
