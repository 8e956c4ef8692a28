// The headless host: runs the game without a window, at a fixed step, for tests and scripted
// runs. Every run of the same input gives the same steps, calls and frames.
//
// It installs the native files, pictures, fonts and property lists (or those of the backend it
// runs in: the browser's) plus the recording audio and bridge, captures every log line, makes a
// view and drives the scene manager. Touch
// helpers take design points (origin bottom left, y up); each call queues the event, which is
// dispatched by the next step. Each host owns the engine while it lives (core/EngineState.h), so
// there is one host at a time, and a host made after another sees nothing of the one before.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingAudio.h"
#include "RecordingBridge.h"
#include "base/Image.h"
#include "base/Log.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/EngineState.h"
#include "core/Transition.h"
#include "render/FrameBackend.h"
#include "scene/Scene.h"
#include "services/Services.h"

namespace vel {

struct HeadlessConfig {
  std::string assetDir;
  std::string writableDir;
  float dt = 1.f / 60.f;
  // The drawing surface in pixels; empty (the usual case) makes it the game's design area.
  Size frameSize{};
  // Frame pixels per design point (core/View.h, setPixelScale).
  float pixelScale = 1.f;
  // Files, pictures, fonts and property lists of the host's own backend (the browser's); slots
  // left null take the native ones where that backend is built.
  Services platform{};
};

// One touch event or one step: what press and slide are made of, in design points, for a driver
// that carries them out itself (the browser's test driver sends the touches as real pointer events).
struct TouchStep {
  enum class Kind { Down, Move, Up, Step };
  Kind kind = Kind::Step;
  float x = 0.f, y = 0.f;
};
using TouchSteps = std::function<void(const TouchStep&)>;
// press: down, one step, up.
void pressSteps(float x, float y, const TouchSteps& out);
// slide: down; then, one a step, moves along the straight line for `seconds` of steps of `dt` (the
// last at the far end); up.
void slideSteps(float x1, float y1, float x2, float y2, float seconds, float dt, const TouchSteps& out);

struct LogLine {
  double time = 0.0;
  LogLevel level = LogLevel::Debug;
  std::string text;
};

class HeadlessHost {
 public:
  explicit HeadlessHost(HeadlessConfig config);
  // Tears the engine down (core/EngineState.h), then lets the app go.
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // Runs initSurfaceAttributes, then applicationDidFinishLaunching; returns its result.
  bool launch(std::unique_ptr<Application> app);
  Application* app() const { return _app.get(); }

  // One step of dt; when the step queued picture saves, a frame is drawn so they are written, as
  // a host drawing every frame would.
  void step();
  // Called at the end of every step (tests that look at each frame).
  void setStepObserver(std::function<void()> observer) { _stepObserver = std::move(observer); }
  // Steps until at least `seconds` more have passed (whole steps).
  void advance(float seconds);
  void steps(int count);
  // Time stepped so far and the number of steps. Recorded calls and log lines carry the time of the
  // step they came in (n * dt for step n; launch is at 0).
  double now() const { return _now; }
  uint64_t stepCount() const { return _steps; }
  float dt() const { return _config.dt; }

  // Touches in design points, finger 0 unless given. down/move/up only queue the event.
  void down(float x, float y, intptr_t id = 0);
  void move(float x, float y, intptr_t id = 0);
  void up(float x, float y, intptr_t id = 0);
  void cancel(float x, float y, intptr_t id = 0);
  // What a tap and a drag are (pressSteps, slideSteps), for the tests and the script runner alike.
  // press and slide leave their last event queued: it reaches the game with the next step,
  // whatever comes next.
  void press(float x, float y);
  void slide(float x1, float y1, float x2, float y2, float seconds);
  // Carries out one touch event or step.
  void apply(const TouchStep& step);
  // press or slide, then the step that delivers the release.
  void tap(float x, float y);
  void drag(float x1, float y1, float x2, float y2, float seconds);

  // Picture saves encoded between frames by the host's driver (core/Director.h): each step first
  // writes the saves still waiting, so the files and their log lines come where a frame writing
  // them would put them. writeQueuedSaves() writes them at once (a shot, the end of a run).
  void setSavesBetweenFrames(bool on);
  void writeQueuedSaves();

  // Calls the app's lifecycle hooks.
  void background();
  void foreground();

  Scene* runningScene() const;
  // The scene the game sees: the running scene, or the incoming scene of a running transition.
  Scene* currentScene() const;
  // The current scene's first child as T, or null.
  template <class T>
  T* layer() const {
    Scene* scene = currentScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front().get());
  }

  RecordingAudio& audio() { return _audio; }
  RecordingBridge& bridge() { return _bridge; }
  const std::vector<LogLine>& logLines() const { return _log; }
  // Whether any log line contains the text.
  bool logContains(const std::string& text) const;
  void clearLog() { _log.clear(); }

  // Renders a frame and returns it.
  const Image& frame();
  // Draws through `backend` (render/FrameBackend.h) from now on, a frame after every step as a
  // window would (or, without everyStep, only when a frame is asked for); frame() reads its pixels
  // back. Null draws with the software renderer again. The backend must outlive the host or be
  // taken away first.
  void setFrameBackend(FrameBackend* backend, bool everyStep = true);
  const HeadlessConfig& config() const { return _config; }

 private:
  HeadlessConfig _config;
  std::unique_ptr<EngineState> _engine;
  std::function<void()> _stepObserver;
  double _now = 0.0;
  uint64_t _steps = 0;
  RecordingAudio _audio;
  RecordingBridge _bridge;
  std::vector<LogLine> _log;
  std::unique_ptr<Application> _app;
  FrameBackend* _backend = nullptr;
  bool _backendEveryStep = true;
  Image _backendFrame;             // the backend's last frame, read back
  bool _backendFrameRead = false;  // and it shows the frame drawn last
};

}  // namespace vel
