#include "Runner.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <typeinfo>

#include "EventLog.h"
#include "EventRecorders.h"
#include "HeadlessHost.h"
#include "render/ImageSaveQueue.h"
#include "scene/Scene.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// A scene is named by the class of the layer it holds, without namespaces ("LoadingScreen").
std::string layerClassName(vel::Scene* scene) {
  if (!scene) return "none";
  vel::Node* subject = scene;
  if (!scene->getChildren().empty()) subject = scene->getChildren().front();
  const char* raw = typeid(*subject).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : raw;
  std::free(demangled);
  if (name.find('<') == std::string::npos) {
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  }
  return name;
}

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
  fs::path probe = dir / ".velmora-write-check";
  bool ok = static_cast<bool>(std::ofstream(probe) << "ok");
  std::error_code ec;
  fs::remove(probe, ec);
  return ok;
}

}  // namespace

struct Run::State {
  fs::path out, shotsDir, writableDir, logPath, partPath;
  float dt = 1.f / 60.f;
  uint64_t steps = 0;
  double clock = 0.0;
  bool inputWaiting = false;  // touches queued since the last step
  EventLog log{[this] { return clock; }};
  RunSummary summary;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> part{nullptr, &std::fclose};
  std::unique_ptr<vel::HeadlessHost> host;
  vel::Services inner;
  std::unique_ptr<AudioEventRecorder> audio;
  std::unique_ptr<BridgeEventRecorder> bridge;
  std::unique_ptr<FileEventRecorder> files;
  bool finished = false;

  // Every event of a step is stamped with the time that step reaches. A save the game queued is
  // carried out by the frame a window would draw right after that step.
  void step() {
    inputWaiting = false;
    clock = double(steps + 1) * double(dt);
    host->step();
    ++steps;
    if (vel::queuedImageSaves() > 0) host->frame();
  }
  void restore() {
    vel::Director::getInstance()->setSceneObserver({});
    vel::setLogSink({});
    vel::Services::install(inner);
  }
};

std::unique_ptr<Run> Run::start(const RunOptions& options, const AppFactory& makeApp, std::string& error) {
  auto state = std::make_unique<State>();
  State& st = *state;
  std::error_code ec;
  st.out = fs::absolute(options.outDir, ec).lexically_normal();
  st.shotsDir = st.out / "shots";
  st.writableDir = st.out / "writable";
  // The earlier run's files are cleared from these two; through a link that would empty a folder
  // the output does not name.
  for (const fs::path& own : {st.shotsDir, st.writableDir}) {
    if (fs::is_symlink(fs::symlink_status(own, ec))) {
      error = "the output folder " + own.string() + " is a link; give a folder of its own";
      return nullptr;
    }
  }
  if (!makeFolder(st.shotsDir, error) || !makeFolder(st.writableDir, error)) return nullptr;
  if (!canWriteInto(st.out) || !canWriteInto(st.shotsDir) || !canWriteInto(st.writableDir)) {
    error = "cannot write into the output folder " + st.out.string();
    return nullptr;
  }
  clearEarlierRun(st.shotsDir, ".png");
  clearEarlierRun(st.writableDir, "");

  st.dt = float(options.dt);
  st.summary.outDir = st.out.string();
  // The log is written as it grows under a temporary name, so a run the game crashes leaves
  // what led up to it there, and events.log itself only ever appears whole.
  st.logPath = st.out / "events.log";
  st.partPath = st.out / "events.log.part";
  st.part.reset(std::fopen(st.partPath.c_str(), "wb"));
  if (!st.part) {
    error = "cannot write " + st.partPath.string();
    return nullptr;
  }
  st.log.setMirror([f = st.part.get()](const std::string& line) {
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    std::fflush(f);
  });

  st.host = std::make_unique<vel::HeadlessHost>(
      vel::HeadlessConfig{options.assetDir, st.writableDir.string() + "/", st.dt});
  st.inner = vel::Services::get();
  st.audio = std::make_unique<AudioEventRecorder>(*st.inner.audio, st.log);
  st.bridge = std::make_unique<BridgeEventRecorder>(*st.inner.bridge, st.log);
  st.files = std::make_unique<FileEventRecorder>(*st.inner.files, st.log);
  vel::Services recorded = st.inner;
  recorded.audio = st.audio.get();
  recorded.bridge = st.bridge.get();
  recorded.files = st.files.get();
  vel::Services::install(recorded);
  vel::setLogSink([&st](vel::LogLevel, const std::string& line) { st.log.add("log", line); });
  vel::Director::getInstance()->setSceneObserver([&st](vel::Scene* scene) {
    st.log.add("scene", layerClassName(scene));
    ++st.summary.scenes;
  });

  st.host->launch(makeApp());
  return std::unique_ptr<Run>(new Run(std::move(state)));
}

Run::Run(std::unique_ptr<State> state) : _state(std::move(state)) {}

Run::~Run() {
  if (!_state->finished) _state->restore();
}

void Run::steps(int64_t count) {
  for (; count > 0; --count) _state->step();
}

vel::HeadlessHost& Run::host() { return *_state->host; }

double Run::dt() const { return _state->dt; }

void expandCommand(const Command& c, double dt, const std::function<void(const Action&)>& out) {
  using K = Action::Kind;
  auto stepsFor = [dt](float seconds) { return int64_t(std::llround(double(seconds) / dt)); };
  switch (c.kind) {
    case CommandKind::Wait:
      out({K::Steps, 0.f, 0.f, stepsFor(c.seconds)});
      break;
    case CommandKind::Tap:
      out({K::Down, c.x1, c.y1});
      out({K::Steps, 0.f, 0.f, 1});
      out({K::Up, c.x1, c.y1});
      break;
    case CommandKind::Down:
      out({K::Down, c.x1, c.y1});
      break;
    case CommandKind::Move:
      out({K::Move, c.x1, c.y1});
      break;
    case CommandKind::Up:
      out({K::Up, c.x1, c.y1});
      break;
    case CommandKind::Drag: {
      int64_t n = std::max<int64_t>(1, stepsFor(c.seconds));
      out({K::Down, c.x1, c.y1});
      for (int64_t i = 1; i <= n; ++i) {
        out({K::Steps, 0.f, 0.f, 1});
        float f = float(i) / float(n);
        out({K::Move, c.x1 + (c.x2 - c.x1) * f, c.y1 + (c.y2 - c.y1) * f});
      }
      out({K::Up, c.x2, c.y2});
      break;
    }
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

void Run::play(const Command& c) {
  State& st = *_state;
  vel::HeadlessHost& host = *st.host;
  expandCommand(c, st.dt, [&](const Action& a) {
    switch (a.kind) {
      case Action::Kind::Down:
        host.down(a.x, a.y);
        st.inputWaiting = true;
        break;
      case Action::Kind::Move:
        host.move(a.x, a.y);
        st.inputWaiting = true;
        break;
      case Action::Kind::Up:
        host.up(a.x, a.y);
        st.inputWaiting = true;
        break;
      case Action::Kind::Steps:
        steps(a.steps);
        break;
      case Action::Kind::Shot:
        shot(c.name, c.source, c.line);
        break;
      case Action::Kind::Background:
        host.background();
        break;
      case Action::Kind::Foreground:
        host.foreground();
        break;
    }
  });
}

bool Run::shot(const std::string& name, const std::string& source, int line) {
  State& st = *_state;
  const vel::Image& frame = st.host->frame();
  std::string path = (st.shotsDir / (name + ".png")).string();
  auto png = st.inner.images->encodePng(frame);
  if (png && st.inner.files->writeFileAtomic(path, *png)) {
    st.log.add("shot", name);
    ++st.summary.shots;
    return true;
  }
  ++st.summary.lostShots;
  std::fprintf(stderr, "velmora-headless: %s:%d: could not write %s\n", source.c_str(), line, path.c_str());
  return false;
}

std::optional<RunSummary> Run::finish(std::string& error) {
  State& st = *_state;
  // A script that ends on a touch (a tap's release, say) still has it reach the game.
  if (st.inputWaiting) st.step();
  st.restore();
  st.finished = true;

  st.summary.files = st.log.count("file");
  st.summary.events = int(st.log.lines().size());
  st.log.setMirror({});
  bool written = !std::ferror(st.part.get()) && std::fclose(st.part.release()) == 0;
  std::error_code renamed;
  if (written) fs::rename(st.partPath, st.logPath, renamed);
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
  for (const Command& c : script.commands()) run->play(c);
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
