#include "HeadlessHost.h"

#include <cmath>

#include "core/EngineState.h"
#include "core/View.h"
#include "render/ImageSaveQueue.h"
#include "services/Services.h"

#ifdef VEL_HEADLESS_NATIVE
#include "native/NativeServices.h"
#elif defined(VEL_HEADLESS_PORTABLE)
#include "PortableServices.h"
#endif

namespace vel {

namespace {
constexpr const char* kViewName = "headless";
}

HeadlessHost::HeadlessHost(HeadlessConfig config)
    : _config(std::move(config)),
      // Nothing of an earlier host (scenes, saves, faces, sink, services) reaches this one.
      _engine(std::make_unique<EngineState>()),
      _audio([this] { return _now; }),
      _bridge([this] { return _now; }) {
#ifdef VEL_HEADLESS_NATIVE
  Services services = nativeServices(_config.assetDir, _config.writableDir);
#elif defined(VEL_HEADLESS_PORTABLE)
  Services services = portableServices(_config.assetDir, _config.writableDir);
#else
  Services services;
#endif
  const Services& own = _config.platform;
  if (own.files) services.files = own.files;
  if (own.images) services.images = own.images;
  if (own.fonts) services.fonts = own.fonts;
  if (own.plists) services.plists = own.plists;
  services.audio = &_audio;
  services.bridge = &_bridge;
  Services::install(services);
  setLogSink([this](LogLevel level, const std::string& line) { _log.push_back({_now, level, line}); });
  View* view = View::createWithFrameSize(kViewName, _config.frameSize);
  view->setPixelScale(_config.pixelScale);
  Director::getInstance()->setView(view);
}

HeadlessHost::~HeadlessHost() {
  _engine.reset();
  // The app's destructor may log; with the engine gone that reaches standard error, not this
  // host's record.
  _app.reset();
}

bool HeadlessHost::launch(std::unique_ptr<Application> app) {
  _app = std::move(app);
  if (!_app) return false;
  _app->initSurfaceAttributes();
  return _app->applicationDidFinishLaunching();
}

void HeadlessHost::step() {
  // Saves waiting from the last step belong to it: written before the clock moves on.
  if (Director::getInstance()->savesBetweenFrames()) writeQueuedSaves();
  // Calls made during step n are stamped n * dt, the time that step reaches. The host's clock runs
  // even while the animation is stopped, like a wall clock.
  ++_steps;
  _now = double(_steps) * double(_config.dt);
  Director::getInstance()->step(_config.dt);
  // A real host draws every frame and so writes the saves queued in the step; without a frame a
  // screenshot would never reach the disk.
  if (_backend && _backendEveryStep) {
    Director::getInstance()->render();
    _backendFrameRead = _backendFrameRead && Director::getInstance()->lastDamage().empty();
  } else if (queuedImageSaves() > 0) {
    Director::getInstance()->render();
  }
  if (_stepObserver) _stepObserver();
}

void HeadlessHost::setSavesBetweenFrames(bool on) { Director::getInstance()->setSavesBetweenFrames(on); }

void HeadlessHost::writeQueuedSaves() { Director::getInstance()->writeQueuedSaves(); }

void HeadlessHost::steps(int count) {
  for (int i = 0; i < count; ++i) step();
}

void HeadlessHost::advance(float seconds) {
  double target = _now + double(seconds) - 1e-9;
  while (_now < target) step();
}

namespace {
View* view() { return Director::getInstance()->getView(); }
}  // namespace

void HeadlessHost::down(float x, float y, intptr_t id) {
  if (View* v = view()) v->handleTouchBeginDesign(id, {x, y});
}
void HeadlessHost::move(float x, float y, intptr_t id) {
  if (View* v = view()) v->handleTouchMoveDesign(id, {x, y});
}
void HeadlessHost::up(float x, float y, intptr_t id) {
  if (View* v = view()) v->handleTouchEndDesign(id, {x, y});
}
void HeadlessHost::cancel(float x, float y, intptr_t id) {
  if (View* v = view()) v->handleTouchCancelDesign(id, {x, y});
}

void pressSteps(float x, float y, const TouchSteps& out) {
  out({TouchStep::Kind::Down, x, y});
  out({TouchStep::Kind::Step});
  out({TouchStep::Kind::Up, x, y});
}

void slideSteps(float x1, float y1, float x2, float y2, float seconds, float dt, const TouchSteps& out) {
  out({TouchStep::Kind::Down, x1, y1});
  const int64_t n = std::max<int64_t>(1, std::llround(double(seconds) / double(dt)));
  for (int64_t i = 1; i <= n; ++i) {
    out({TouchStep::Kind::Step});
    float f = float(i) / float(n);
    out({TouchStep::Kind::Move, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f});
  }
  out({TouchStep::Kind::Up, x2, y2});
}

void HeadlessHost::apply(const TouchStep& s) {
  switch (s.kind) {
    case TouchStep::Kind::Down:
      down(s.x, s.y);
      break;
    case TouchStep::Kind::Move:
      move(s.x, s.y);
      break;
    case TouchStep::Kind::Up:
      up(s.x, s.y);
      break;
    case TouchStep::Kind::Step:
      step();
      break;
  }
}

void HeadlessHost::press(float x, float y) {
  pressSteps(x, y, [this](const TouchStep& s) { apply(s); });
}

void HeadlessHost::slide(float x1, float y1, float x2, float y2, float seconds) {
  slideSteps(x1, y1, x2, y2, seconds, _config.dt, [this](const TouchStep& s) { apply(s); });
}

void HeadlessHost::tap(float x, float y) {
  press(x, y);
  step();
}

void HeadlessHost::drag(float x1, float y1, float x2, float y2, float seconds) {
  slide(x1, y1, x2, y2, seconds);
  step();
}

void HeadlessHost::background() {
  if (_app) _app->applicationDidEnterBackground();
}

void HeadlessHost::foreground() {
  if (_app) _app->applicationWillEnterForeground();
}

Scene* HeadlessHost::runningScene() const { return Director::getInstance()->getRunningScene(); }

Scene* HeadlessHost::currentScene() const { return innerScene(Director::getInstance()->getRunningScene()); }

bool HeadlessHost::logContains(const std::string& text) const {
  for (const LogLine& l : _log)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

const Image& HeadlessHost::frame() {
  Director* director = Director::getInstance();
  const Image& drawn = director->render();
  if (!_backend || director->getFrameBackend() != _backend) return drawn;
  // Read back only when the frame changed since: a settled screen asks the GPU for nothing.
  if (!_backendFrameRead || !director->lastDamage().empty()) {
    _backendFrameRead = _backend->readBack(_backendFrame);
    if (!_backendFrameRead) _backendFrame = Image();
  }
  return _backendFrame;
}

void HeadlessHost::setFrameBackend(FrameBackend* backend, bool everyStep) {
  _backend = backend;
  _backendEveryStep = everyStep;
  _backendFrameRead = false;
  Director::getInstance()->setFrameBackend(backend);
}

}  // namespace vel
