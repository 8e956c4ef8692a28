#include "AndroidEngine.h"

#include <android/log.h>

#include "AndroidEntry.h"
#include "base/Log.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/EngineState.h"
#include "core/View.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"

namespace vel {

namespace {
constexpr const char* kTag = "velmora";
}

AndroidEngine::AndroidEngine(ANativeActivity* activity) : _activity(activity), _bridge(activity) {}

void AndroidEngine::launch() {
  _engine = std::make_unique<EngineState>();
  std::string writable = _activity->internalDataPath ? _activity->internalDataPath : "";
  if (writable.empty() || writable.back() != '/') writable += '/';
  _files = std::make_unique<AssetFileService>(_activity->assetManager, writable);
  Services::install({_files.get(), &_images, &_fonts, &_plists, nullptr, &_bridge});
  setLogSink([](LogLevel level, const std::string& line) {
    __android_log_print(level == LogLevel::Error ? ANDROID_LOG_ERROR : ANDROID_LOG_DEBUG, kTag, "%s",
                        line.c_str());
  });
  vel_android_app_init(attachThread(_activity));
  Application* app = Application::getInstance();
  // The frame is letterboxed into the window by the host, drawn at the window's pixels once its
  // size is known (windowSized).
  View* view = View::createWithFrameSize("android", {});
  view->setScreenPixels(float(_windowW), float(_windowH));
  Director::getInstance()->setView(view);
  Director::getInstance()->setFrameBackend(_backend);
  if (!app) return;
  app->initSurfaceAttributes();
  app->applicationDidFinishLaunching();
}

void AndroidEngine::background() {
  // A paused app is where the system takes GL contexts back: the render textures (a half-scrubbed
  // face) are kept in memory first.
  if (_backend && _engine) Renderer::getInstance().bringDownAll();
  if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void AndroidEngine::drawWith(FrameBackend* backend) {
  _backend = backend;
  if (_engine) Director::getInstance()->setFrameBackend(backend);
}

void AndroidEngine::foreground() {
  if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void AndroidEngine::step(float dt) { Director::getInstance()->step(dt); }

const Image& AndroidEngine::frame() { return Director::getInstance()->render(); }

void AndroidEngine::end() {
  _engine.reset();
  if (_activity->vm) _activity->vm->DetachCurrentThread();
  _files.reset();
}

void AndroidEngine::lifecycle(const std::string& what) {
  __android_log_print(ANDROID_LOG_DEBUG, kTag, "activity: %s", what.c_str());
}

// The frame covers as many of the window's pixels as the letterbox gives it, so lines and text are
// as sharp as the screen; the game itself still sees design points.
void AndroidEngine::windowSized(int width, int height) {
  _windowW = width;
  _windowH = height;
  if (View* view = _engine ? Director::getInstance()->getView() : nullptr)
    view->setScreenPixels(float(width), float(height));
}

void AndroidEngine::lowMemory() { TextureCache::getInstance()->removeUnusedTextures(); }

}  // namespace vel
